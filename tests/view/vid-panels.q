QUIRB [title: "Panels"]

; Sub-layouts: a panel with a colour of its own and a group box with a caption and a panel inside.
; Their faces are real controls; radio buttons form groups by their of-word or, without one, by
; their pane; hide takes single faces and whole panels off the screen and show brings them back.
report: does [print ["report" get-face s1 get-face s2 get-face c1 get-face c2 get-face a1]]
view layout [
    across
    p1: panel 230.210.170 [
        s1: radio-line "Small" 100x24 [print "small"]
        s2: radio-line "Large" 100x24 [print "large"]
        b1: btn "Inner" 80x24 [print ["inner" mold f1/text]]
        f1: field 120x24
    ]
    g1: group-box "Colour" [
        c1: radio-line "Red" 100x24 of 'colour [print "red"]
        c2: radio-line "Blue" 100x24 of 'colour [print "blue"]
        p2: panel [a1: radio-line "Cyan" 100x24 of 'colour [print "cyan"]]
    ]
    return
    btn "Report" 80x24 [report]
    btn "Hide" 80x24 [hide b1 hide p2 print "hidden"]
    btn "Show" 80x24 [show b1 show p2 print "shown"]
    btn "Set" 80x24 [set-face c2 true print "set"]
]
print ["closed" p1/size g1/size c1/offset a1/parent-face/offset same? a1/parent-face p2]
