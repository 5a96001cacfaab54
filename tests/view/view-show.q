QUIRB [title: "Showing faces: window defaults, retitling, captions, focus, unview"]

next: false
await: does [next: false until [wait 0.02 next]]
btn: make face [style: 'button text: "" offset: 10x10 size: 100x30 action: [next: true]]
fld: make face [style: 'field text: "" offset: 10x50 size: 150x24]
fld2: make face [style: 'field text: "" offset: 10x80 size: 150x24]
; A field with an effect is drawn as a canvas, not an entry.
fancy: make face [style: 'field text: "" offset: 10x110 size: 150x24 effect: [gradient 255.0.0 0.0.255] edge: none]
; A face larger than the window is cut to the window, which keeps its size.
big: make face [offset: 200x0 size: 500x500 color: 0.128.0 edge: none]
w1: make face [text: "" size: none offset: none pane: reduce [btn fld fld2 fancy big]]
tiny: make face [text: "Tiny" offset: 500x10 size: 10x5]
view/new w1
view/new tiny
print "shown"
await
print ["focal" same? system/view/focal-face fld same? focal-face fld]
btn/text: "Next"
show btn
w1/text: "Renamed"
show w1
system/view/focal-face: fld2
show fld2
await
print ["fields" mold fld/text mold fld2/text]
; Two windows: unview closes the last one; showing the screen face destroys it.
unview
print ["after unview" length? system/view/screen-face/pane]
show system/view/screen-face
; One window: unview leaves it.
unview
print ["single" length? system/view/screen-face/pane]
await
unview/all
print ["all" length? system/view/screen-face/pane]
