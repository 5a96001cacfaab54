QUIRB [title: "Timers: every timed face of a window ticks at the window's period"]

ticks: make block! 10
timer-feel: make object! [
    redraw: detect: over: none
    engage: func [face action event] [
        if action = 'time [
            append ticks face/text
            if 10 = length? ticks [
                print [mold ticks same? event/face face same? event/window face event/offset]
                unview/all
            ]
        ]
    ]
]
win: make face [
    text: "Timers" offset: 40x40 size: 200x100
    pane: reduce [
        make face [text: "a" rate: 10 size: 50x50 feel: timer-feel]
        make face [text: "b" rate: 0:0:0.5 offset: 60x0 size: 50x50 feel: timer-feel]
        make face [text: "untimed" offset: 120x0 size: 50x50 feel: timer-feel]
    ]
]
view win
print "closed"
