QUIRB [title: "to image! of a face tree: colour, DRAW block, edge, text and children"]
px: func [img xy] [pick img xy/y * img/size/x + xy/x + 1]
panel: make object! [
    size: 40x30 color: 0.0.255 image: none
    effect: [draw [anti-alias off fill-pen 255.255.255 box 30x3 33x6]]
    edge: make object! [color: 255.0.0 size: 2x2]
    text: "!" font: make object! [size: 12 color: 255.255.0]
    pane: reduce [
        make object! [offset: 5x5 size: 4x4 color: 0.255.0]
        make object! [offset: 30x20 size: 20x20]          ; no colour: transparent
    ]
]
img: to image! panel
probe img/size
; layers: colour, DRAW block, then the one-pixel edge over them
probe reduce [px img 20x20 px img 31x4 px img 0x0 px img 39x29 px img 0x15 px img 1x1]
; "!" centred at scale 1: x = (40 - 6) / 2 = 17 (glyph column 2), y = (30 - 8) / 2 = 11
probe reduce [px img 19x11 px img 19x15 px img 19x16 px img 19x17 px img 18x11]
; children at their offsets; the parent shows through a child without colour
probe reduce [px img 5x5 px img 8x8 px img 9x9 px img 35x25]
; text from a block: one line per string, 9 pixels apart, each centred on its own
; (20x30, black by default: y = (30 - 8) / 2 = 11; "!" at x = 7, "!!" at x = 4 on row 29)
lines: to image! make object! [size: 20x30 text: ["!" 5 "!!"]]
probe reduce [px lines 9x11 px lines 9x17 px lines 9x20 px lines 6x29 px lines 8x29 px lines 12x29]
; no colour and no image: fully transparent; a 0x0 face takes its image's size
probe px to image! make object! [size: 3x2] 2x1
pic: to image! make object! [size: 0x0 image: make image! reduce [16x16 0.255.0]]
probe reduce [pic/size px pic 15x15]
; the draw block may be named by a word
shape: [pen 255.0.0 box 1x1 2x2]
named: to image! make object! [size: 4x4 effect: [draw shape]]
probe reduce [px named 1x1 px named 0x0]
