; The layout dialect without a display: where faces go, what their facets set, the styles, and
; the errors for what it cannot read.
places: func [spec [block!] /local lay] [
    lay: layout spec
    foreach f lay/pane [prin [f/offset f/size ""]]
    print ["|" lay/size]
]
; origin 20x20, space 8x8, below each other; the window adds the origin on the far sides too
places [box 10x10 box 20x20]
places [across box 10x10 box 10x20 return box 5x5]
places [box 10x10 box 30x10 return box 5x5]
places [origin 5x5 space 2 across box 10x10 box 10x10]
places [across pad 7 box 10x10 pad 3x4 box 10x10 below pad 6 box 1x1]
places [at 50x60 box 10x10 box 10x10]
places [across indent 5 box 10x10 tab box 10x10 tabs 40 tab box 10x10]
places [across box 10x10 guide box 10x10 return box 10x10]
places [size 300x200 box]
lay: layout/size/offset/tight [box 10x10 box 10x10] 50x50 5x6
print [lay/size lay/offset lay/pane/2/offset]
lay: layout/origin [box 10x10] 0x0
print [lay/pane/1/offset lay/size]
lay: layout [backcolor red backeffect [gradient 0x1 0.0.0 255.255.255] backdrop green box 10x10]
print [lay/color mold lay/effect length? lay/pane lay/pane/1/offset]
img4: make image! 4x4
lay: layout [backdrop img4 box 10x10]
print [lay/pane/1/style lay/pane/1/offset lay/pane/1/size lay/size]

; sizes measured from the text: "aa" at size 12 is 9 + 7 wide, one line of 14; 2x2 origin and margin
lay: layout [text "aa" text 30 "aa aa aa" btn "aa" button "aa" button 50 button 120x30 check-line "aa"]
foreach f lay/pane [prin [f/size ""]]
print ""

; facets
lay: layout [
    t1: text "x" red blue bold italic center middle
    b1: box red blue "one" "two" underline
    b2: button #"^S" font-size 20 font-name "times" font-color navy
    k1: key 'f5
    l1: led red gray
    e1: box edge [size: 3x3] para [wrap?: false] font [size: 30]
    x1: box effect [gradient 0x1 255.0.0 0.0.255] with [extra: 5 size: 7x7] rate 10 data [1 2] of 'grp
    a1: arrow left
    d1: box 0.25 on
]
print [t1/font/color t1/color mold t1/font/style t1/font/align t1/font/valign]
print [b1/color b1/font/color mold b1/text mold b1/texts b1/font/style]
print [mold b2/keycode b2/font/size b2/font/name b2/font/color mold k1/keycode l1/color mold l1/colors]
print [e1/edge/size e1/edge/color e1/para/wrap? e1/font/size]
print [mold x1/effect x1/extra x1/size x1/rate mold x1/data x1/related]
print [a1/data mold a1/effect d1/data]
; facets copy what they change: the style's own font, edge and para stay as they were
print [svv/font-text/color svv/font-text/style svv/edge-frame/size svv/para-text/wrap?]
proto: select svv/vid-styles 'text
print [proto/font/color proto/size]
; a field keeps the editing feel (a native edit control); a feel of its own makes it drawn
lay: layout [f1: field f2: field feel [engage: func [face action event] [print action]]]
print [same? f1/feel ctx-text/edit same? f2/feel ctx-text/edit function? get in f2/feel 'engage]

; names: set-words set words of the caller, bound ones in their own context
lay: layout [vid-test-name: box]
print [same? vid-test-name lay/pane/1 lay/pane/1/var]
maker: func [/local inner] [layout [inner: box 10x10] inner/size]
print [maker value? 'inner]
; words naming values are looked up where the caller's words are, not inside layout
bar: 1.2.3 name: 4.5.6
lay: layout [box bar box name]
print [lay/pane/1/color lay/pane/2/color]
lay: layout [do [print "done while laying out"] box]

; styles: local ones, stylize, and the standard sheet
lay: layout [style big button 200x40 red big "a" big "b" 150]
foreach f lay/pane [prin [f/style f/size f/color f/text ""]]
print ""
sheet: stylize [tiny: box 5x5 blue tinier: tiny 2x2]
print [length? sheet mold extract sheet 2]
lay: layout/styles [tiny tinier] sheet
foreach f lay/pane [prin [f/style f/size f/color ""]]
print ""
stylize/master [wide-btn: btn 300]
lay: layout [wide-btn "x"]
print [lay/pane/1/style lay/pane/1/size]
print [same? first svv/vid-styles 'wide-btn]

; every standard style makes a face with its own style word
styles: [
    face blank-face box image icon anim text txt tt code label vtext title h1 h2 h3 h4 banner
    button btn btn-enter btn-cancel btn-help toggle tog check check-line radio radio-line field area
    slider scroller progress text-list choice rotary led arrow key sensor
]
bad: copy []
foreach s styles [
    lay: layout reduce [s]
    if any [1 <> length? lay/pane s <> lay/pane/1/style] [append bad s]
]
print ["styles" length? styles "wrong" mold bad]
sizes: copy []
foreach s [button field area check slider progress text-list led arrow choice] [
    lay: layout reduce [s]
    repend sizes [s lay/pane/1/size]
]
print mold sizes

; panels: sub-layouts placed as one face, from their own corner, as big as their faces (a group box
; adds its frame and the caption's line) unless a size is given; their faces belong to them
lay: layout [p: panel [box 10x10 inner: box 20x20] box 5x5]
print [p/size inner/offset lay/pane/2/offset same? p inner/parent-face length? lay/pane]
lay: layout [g: group-box "G" [box 10x10] w: panel 100 [box 10x10] o: panel [origin 5x5 box 10x10] c: panel [backcolor red box 10x10]]
print [g/size g/pane/1/offset w/size o/size o/pane/1/offset c/color]
lay: layout [style my-panel panel 50x50 blue my-panel [box 10x10] my-panel [box 20x20 box 20x20]]
print [lay/pane/1/size lay/pane/1/color length? lay/pane/1/pane length? lay/pane/2/pane]

; what layout cannot read
foreach spec [
    [foo]
    ["loose"]
    [box #{00}]
    [box undefined-vid-word]
    [style x no-such-style]
    [image %no-such-file.png]
    [box bar-word: 5]
    [button with]
][
    e: disarm try [layout spec]
    print [mold spec e/id form e/arg1]
]
