QUIRB [
    title: "Radio groups example"
    purpose: "Radio buttons in groups: by pane, and by an of-word across panels."
]

; Radio buttons in the same pane are one group. The of-word joins buttons into a group wherever
; they are in the window: here the sizes sit in two panels and are still one choice.
report: does [
    print [
        "crust" case [get-face thin ['thin] get-face thick ['thick] true ['none]]
        "size" case [get-face small ['small] get-face medium ['medium] get-face large ['large] true ['none]]
    ]
]
view layout [
    across
    group-box "Crust" [
        thin: radio-line "Thin" true
        thick: radio-line "Thick"
    ]
    group-box "Size" [
        across
        panel [small: radio-line "Small" of 'size medium: radio-line "Medium" of 'size true]
        panel [large: radio-line "Large" of 'size]
    ]
    return
    btn "Order" [report]
    btn "Close" [unview/all]
]
