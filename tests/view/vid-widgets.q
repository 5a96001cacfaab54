QUIRB [title: "Widgets"]

; A text list with a scroller, a choice with its popup list, a rotary, a toggle, a led, an arrow,
; keyboard shortcuts through key faces and an event function, and set-face on each of them.
report: func [face value] [print [face/style mold value]]
insert-event-func func [face event] [
    either event/key = 'f6 [print "event function" none] [event]
]
view layout [
    across
    lst: text-list 120x80 data ["one" "two" "three" "four" "five" "six" "seven"] [report face value]
    ch: choice "Red" "Green" "Blue" [report face value]
    return
    rot: rotary "A" "B" "C" [report face value]
    tg: toggle "Off" "On" [report face value]
    lamp: led [report face value]
    arrow right [print "arrow"]
    return
    btn "Report" [
        print [
            "picked" mold lst/picked "choice" mold get-face ch "rotary" mold get-face rot
            "toggle" get-face tg mold tg/text "led" get-face lamp
        ]
    ]
    key #"^S" [print "saved"]
    key 'f5 [print "refresh"]
    btn "Set" [set-face lst "five" set-face ch "Red" set-face tg false set-face lamp false]
    btn "Quit" [unview/all]
]
