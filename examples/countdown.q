QUIRB [
    title: "Countdown example"
    purpose: "A counter driven by a timer: counts down once a second."
]

count: 3
running: false
view layout [
    h3 "Countdown"
    counter: text "3" 100x40 font-size 24 rate 1 feel [
        engage: func [face action event] [
            if all [running action = 'time] [
                count: count - 1
                set-face face form count
                print count
                if count = 0 [running: false print "Lift off!"]
            ]
        ]
    ]
    across
    btn "Start" [running: true]
    btn "Reset" [running: false count: 3 set-face counter "3"]
    btn "Quit" [unview/all]
]
