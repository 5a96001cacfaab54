QUIRB [title: "Looks"]

; How the styles look on the default backdrop: every text style's text fits the face measured for
; it, every style's text stands out from what is behind it, a label's text is level with the
; text of the field beside it, toggles are buttons that stay pressed while on, a text list shows
; each item once, and an area's text keeps clear of its frame.

; Contrast as the web's accessibility guidelines reckon it; 4.5 is their minimum for body text.
channel: func [c] [c: c / 255 either c <= 0.03928 [c / 12.92] [power c + 0.055 / 1.055 2.4]]
luminance: func [c] [(0.2126 * channel c/1) + (0.7152 * channel c/2) + (0.0722 * channel c/3)]
contrast: func [a b /local la lb] [
    la: luminance a lb: luminance b
    (0.05 + max la lb) / (0.05 + min la lb)
]
; Field, area, check box and radio button texts are drawn by the toolkit in its own colours.
low: copy []
foreach [name proto] svv/vid-styles [
    if all [object? proto/font not find [field area check check-line radio radio-line] name] [
        if 4.5 > contrast any [proto/font/color black] any [proto/color svvc/window] [append low name]
    ]
]
print ["low contrast:" either empty? low ["none"] [mold low]]

lay: layout [
    t1: text "informing window"
    t2: text "Plain text"
    t3: title "Title"
    t4: banner "Banner"
    t5: vtext "vtext"
    t6: h2 "Heading two"
    t7: label "Label"
    t8: btn "Caption"
    t9: tt "fixed pitch"
    lb: label "Name"
    fd: field "Name" 150x24
    tg: toggle "Off" "On" [print ["toggle" value]]
    lst: text-list 200x80 "Wide" "Wide" "other" "i" "j" "k"
    ar: area 200x60 "Wide"
]
; Each text face ends at x = 300, so the test knows where to look for text cut off at the edge.
foreach [f y] reduce [t1 10 t2 40 t3 70 t4 110 t5 150 t6 180 t7 210 t8 245 t9 280] [
    f/offset: as-pair 300 - f/size/x y
]
lb/offset: 20x320 fd/offset: 120x320 tg/offset: 320x320
lst/offset: 320x10 ar/offset: 320x110
lay/size: 560x360
print ["sizes" t7/size lb/size tg/size]
view lay
