QUIRB [title: "Native controls: button, field, area, check box and radio buttons"]

show-text: func [face] [print [face/style mold face/text]]
win: make face [
    text: "Controls" offset: 40x40 size: 300x220
    pane: reduce [
        make face [style: 'button text: "Push" offset: 10x10 size: 80x24 action: [print "pushed"]]
        make face [
            style: 'field text: "" offset: 10x40 size: 150x24
            action: func [face value] [print ["entered" mold face/text mold value]]
        ]
        make face [style: 'area text: "" offset: 10x70 size: 150x60]
        make face [style: 'check text: "Check" offset: 10x140 size: 120x24 state: true action: [print "check"]]
        make face [style: 'radio text: "One" offset: 170x10 size: 100x24 action: [print "one"]]
        make face [style: 'radio text: "Two" offset: 170x40 size: 100x24 action: [print "two"]]
        make face [
            style: 'button text: "Report" offset: 170x140 size: 100x24
            action: [foreach f win/pane [print [f/style mold f/text mold f/data]]]
        ]
    ]
]
view win
print "closed"
