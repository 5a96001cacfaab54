QUIRB [
    title: "Slider example"
    purpose: "A slider driving a progress bar."
]

percent: func [value] [join to-integer 0.5 + (100 * value) "%"]
view layout [
    h3 "Volume"
    volume: slider 200x16 [
        set-face level value
        set-face shown percent value
        print ["volume" percent value]
    ]
    level: progress 200x16
    shown: text "0%" 60
    across
    btn "Half" [set-face volume 0.5 set-face level 0.5 set-face shown percent 0.5]
    btn "Done" [print ["final" percent get-face level] unview/all]
]
