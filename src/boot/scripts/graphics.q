QUIRB [
    title: "Graphics"
    purpose: "Font names and the face prototype."
]

; Fontconfig maps these names to metric-compatible faces on this system.
font-serif: "times"
font-sans-serif: "arial"
font-fixed: "courier new"

face: make object! [
    type: 'face
    offset: 0x0
    size: 100x100
    span: none
    pane: none
    text: none
    color: 200.200.200
    image: none
    effect: none
    data: none
    edge: make object! [color: 200.200.200 image: none effect: none size: 2x2]
    font: make object! [
        name: font-sans-serif style: none size: 12 color: 0.0.0 offset: 2x2 space: 0x0
        align: 'center valign: 'center shadow: none
    ]
    para: make object! [origin: 2x2 margin: 2x2 indent: 0x0 tabs: 40 wrap?: true scroll: 0x0]
    feel: make object! [redraw: none detect: none over: none engage: none]
    saved-area: none
    rate: none
    show?: true
    options: none
    parent-face: none
    old-offset: none
    old-size: none
    line-list: none
    changes: none
    face-flags: 0
    action: none
]
system/standard/face: face
