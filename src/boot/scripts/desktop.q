QUIRB [
    title: "View Desktop"
    purpose: "Colours, face helpers, requesters and the layout dialect context."
]

; ---- named colours ----
black: 0.0.0 coal: 64.64.64 gray: 128.128.128 pewter: 170.170.170 silver: 192.192.192
snow: 240.240.240 white: 255.255.255 blue: 0.0.255 green: 0.255.0 cyan: 0.255.255
red: 255.0.0 yellow: 255.255.0 magenta: 255.0.255 navy: 0.0.128 leaf: 0.128.0 teal: 0.128.128
maroon: 128.0.0 olive: 128.128.0 purple: 128.0.128 orange: 255.150.10 oldrab: 72.72.16
brown: 139.69.19 coffee: 76.26.0 sienna: 160.82.45 crimson: 220.20.60 violet: 72.0.90
brick: 178.34.34 pink: 255.164.200 gold: 255.205.40 tan: 222.184.135 beige: 255.228.196
ivory: 255.255.240 linen: 250.240.230 khaki: 179.179.126 wheat: 245.222.129 aqua: 40.100.130
forest: 0.48.0 water: 80.108.142 papaya: 255.80.37 sky: 164.200.255 mint: 100.136.116
yello: 255.240.120 base-color: 200.200.200 quirb-blue: 0.96.160 quirb-green: 112.160.64

; ---- face geometry ----
screen-offset?: func ["Returns the offset of a face on the screen." face [object!] /local xy] [
    xy: face/offset
    while [face: face/parent-face] [if face/parent-face [xy: xy + face/offset]]
    xy
]
win-offset?: func ["Returns the offset of a face within its window." face [object!] /local xy] [
    xy: 0x0
    if face/parent-face [
        xy: face/offset
        while [all [face: face/parent-face face/parent-face face/parent-face/parent-face]] [xy: xy + face/offset]
    ]
    xy
]
span?: func ["Returns a block of the offset and the far corner that all the faces span." pane [block!] /local lo hi] [
    lo: 100000x100000 hi: 0x0
    foreach face pane [lo: min lo face/offset hi: max hi face/offset + face/size]
    reduce [lo hi]
]
confine: func ["Returns an offset that keeps a face of the size inside the area." offset [pair!] size [pair!] origin [pair!] margin [pair!]] [
    max origin min offset margin - size
]
inside?: func ["Returns TRUE when both coordinates of p1 are at least those of p2." p1 [pair!] p2 [pair!]] [
    all [p1/x >= p2/x p1/y >= p2/y]
]
outside?: func ["Returns TRUE when both coordinates of p1 are at most those of p2." p1 [pair!] p2 [pair!]] [
    all [p1/x <= p2/x p1/y <= p2/y]
]
within?: func ["Returns TRUE when the point lies inside the box at offset with size." point [pair!] offset [pair!] size [pair!]] [
    all [point/x >= offset/x point/y >= offset/y point/x < (offset/x + size/x) point/y < (offset/y + size/y)]
]
brightness?: func ["Returns the brightness of a colour, 0 to 1." color [tuple!]] [
    (color/1 * 0.3 + (color/2 * 0.59) + (color/3 * 0.11)) / 255
]
overlap?: func ["Returns TRUE when two faces overlap." f1 [object!] f2 [object!]] [
    all [
        f1/offset/x < (f2/offset/x + f2/size/x) f2/offset/x < (f1/offset/x + f1/size/x)
        f1/offset/y < (f2/offset/y + f2/size/y) f2/offset/y < (f1/offset/y + f1/size/y)
    ]
]
edge-size?: func ["Returns the total size of a face's edge." face [object!]] [
    either all [object? face/edge pair? face/edge/size] [face/edge/size * 2] [0x0]
]
viewed?: func ["Returns TRUE when the face is shown in a window." face [object!]] [
    found? find system/view/screen-face/pane face
]

; ---- event functions ----
insert-event-func: func ["Adds a function to the View event handlers." funct [block! function!]] [
    :funct
]
remove-event-func: func ["Removes a function from the View event handlers." funct [function!]] [none]
find-window: func ["Returns the window face that holds the face." face [object!]] [
    while [all [face/parent-face face/parent-face/type <> 'screen]] [face: face/parent-face]
    face
]
in-window?: func ["Returns TRUE when the face is inside the window face." window [object!] face [object!]] [
    window = find-window face
]

; ---- placeholders completed with the layout dialect ----
inform: scroll-para: dump-pane: dump-face: none
center-face: func ["Centres a face within another face (the screen by default)." face [object!] /with parent [object!]] [
    parent: any [parent system/view/screen-face]
    face/offset: max 0x0 parent/size - face/size / 2
    face
]
flag-face: deflag-face: flag-face?: clear-fields: none
path-thru: exists-thru?: read-thru: load-thru: do-thru: launch-thru: request-download: none
find-key-face: do-face: do-face-alt: none
ctx-text: clear-face: reset-face: scroll-face: resize-face: ctx-access: none
load-stock: load-stock-block: none
svv: svvf: svvc: req-funcs: req-file: req-dir: none
alive?: func ["Returns TRUE (kept for compatibility)."] [true]
dbug: user-prefs: suffix-map: ctx-prefs: link-relative-path: ctx-edit: editor: ctx-emailer: desktop: none
