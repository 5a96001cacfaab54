QUIRB [title: "Painting: window gradient through canvases, colour, edge, arrow, images, DRAW, text, nesting"]

plain: make face [edge: none color: none text: none]
chain: make plain [offset: 230x10 size: 40x40 color: 128.128.128]
; Faces nested 11 levels below a canvas are painted, the 12th is not.
level: chain
repeat n 12 [
    child: make plain [
        offset: 0x0 size: 40x40
        color: either n = 11 [0.255.255] [either n = 12 [255.0.255] [128.128.128]]
    ]
    level/pane: reduce [child]
    level: child
]
win: make face [
    text: "Paint" offset: 40x40 size: 300x240 effect: [gradient 0.0.0 255.255.255]
    pane: reduce [
        make plain [offset: 10x100 size: 40x40]
        make plain [offset: 60x10 size: 60x40 color: 255.0.0 edge: make object! [size: 5x5 color: 0.0.255]]
        make plain [offset: 130x10 size: 40x40 color: 0.255.0 edge: make object! [size: 0x0 color: 0.0.255]]
        make plain [offset: 180x10 size: 40x40 color: 255.255.255 effect: [arrow 255.0.0 rotate 90]]
        chain
        make plain [offset: 10x150 size: 60x60 image: make image! reduce [10x10 0.0.255]]
        make plain [offset: 80x150 size: 60x60 color: 255.255.255 image: make image! reduce [120x20 255.0.0]]
        make plain [
            offset: 150x150 size: 60x60 color: 255.255.255
            effect: [draw [pen none fill-pen 0.128.0 box 10x10 50x50]]
            pane: reduce [make plain [offset: 0x0 size: 60x60 color: 255.0.255 visible?: false]]
        ]
        make plain [
            offset: 220x150 size: 70x40 color: 255.255.255 text: "Hi"
            font: make object! [name: "arial" size: 16 color: 0.0.0 align: 'left valign: 'top]
        ]
    ]
]
view win
print "closed"
