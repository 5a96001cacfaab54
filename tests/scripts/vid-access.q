; Reading and setting what faces hold (get-face, set-face, clear-face, reset-face), without a
; display: faces that are not shown are only changed. Actions get the face and its value.
lay: layout [
    fld: field "start"
    txt: text "label"
    chk: check
    tg: tog "Off" "On"
    r1: radio true
    r2: radio
    sld: slider 16x200
    prg: progress 200x16
    lst: text-list 100x100 data ["a" "b" "c"]
    ch: choice "x" "y" "z"
    rot: rotary "p" "q"
    lmp: led
    arr: arrow
    img: image
]
print ["field" mold get-face fld mold set-face fld 12 mold fld/text]
set-face fld none
print [mold fld/text mold get-face clear-face fld]
print ["text" mold get-face txt set-face txt 5 mold txt/text]
print ["check" get-face chk set-face chk 1 get-face chk get-face clear-face chk]
print ["toggle" get-face tg tg/text set-face tg true tg/text get-face reset-face tg tg/text]
set-face r2 true
print ["radio" get-face r1 get-face r2]
set-face sld 0.25
print ["slider" get-face sld sld/pane/1/offset sld/pane/1/size set-face sld 2 get-face sld set-face sld -1 get-face sld]
set-face prg 0.5
print ["progress" get-face prg prg/pane/1/size set-face prg "junk" get-face prg]
print ["list" mold get-face lst length? lst/lines mold set-face lst "b" mold get-face lst mold lst/picked]
set-face lst 3
print [mold get-face lst mold lst/lines/3/text lst/lines/3/color]
set-face lst ["u" "v"]
print [mold get-face lst mold lst/lines/1/text mold lst/lines/3/text]
print ["choice" get-face ch set-face ch "z" get-face ch set-face ch 2 get-face ch get-face clear-face ch]
print ["led" get-face lmp lmp/color set-face lmp true lmp/color]
print ["arrow" get-face arr set-face arr 'down mold arr/effect]
i: make image! 3x3
print ["image" none? get-face img same? i set-face img i same? i get-face img]
; faces made without layout, and values that are not faces
plain: make face [text: "plain"]
made: make face [style: 'check data: true]
print [get-face plain get-face made none? get-face 12 set-face 12 "x"]

; a block action becomes a function of face and value; the value is the face's when none is given
lay: layout [
    b: button "press" [print ["action" mold face/text mold value]] [print ["alt" mold value]]
    r: rotary "one" "two" "three" [print ["rotary" value]]
    c: check-line "tick" true [print ["check" value]]
]
do-face b none
do-face b 42
do-face-alt b 7
r/action r none
r/action r none
r/action r none
do-face c none
print [function? get in b 'alt-action mold b/keycode]
; a face without an alternate action does its action instead
do-face-alt c none

; an animation steps through its images on each timer tick
a-img: make image! 2x2 b-img: make image! 3x3
lay: layout [an: anim a-img b-img rate 5]
print [an/rate length? an/images same? an/image a-img an/size]
svv/next-frame an
print [same? an/image b-img]
svv/next-frame an
print [same? an/image a-img]
