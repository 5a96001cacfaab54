QUIRB [title: "Keys: the key table, the window's detect, shortcuts and Enter in fields"]

field: make face [
    style: 'field text: "" offset: 10x10 size: 150x24
    action: func [face value] [print ["field action" mold face/text]]
]
win: make face [
    text: "Keys" offset: 40x40 size: 300x120
    feel: make object! [
        redraw: over: engage: none
        detect: func [face event] [
            if event/type = 'key [print ["key" mold event/key event/control event/shift same? face event/face]]
            ; Backspace and Escape stop here; every other key goes on.
            if find [#"^H" #"^["] event/key [return none]
            event
        ]
    ]
    pane: reduce [
        field
        make face [
            style: 'button text: "Shortcut" offset: 10x40 size: 100x24 keycode: [#"^E" f7]
            action: [print "shortcut"]
        ]
        make face [style: 'button text: "Report" offset: 10x70 size: 100x24 action: [print ["report" mold field/text]]]
    ]
]
view win
print "closed"
