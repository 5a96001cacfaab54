; The face prototype, system/view and the View natives that need no window.
print [face/size face/offset mold face/pane face/color face/edge/size face/font/name face/font/size face/font/align]
print [face/para/origin face/para/tabs face/para/wrap? mold words-of face/feel face/show? face/face-flags]
print [font-serif font-sans-serif font-fixed same? face system/standard/face]
print [system/view/screen-size system/view/screen-offset mold system/view/screen-gob mold system/view/focal-face]
print mold words-of system/view/line-info

; face text access
f: make object! [a: 1]
print [mold get-face make face [text: "abc"] mold get-face make face [] mold get-face 12 mold get-face f]
print [set-face f "new" mold f/text set-face 12 "x"]
print [same? hide f f]

; unview without windows only changes the screen face's pane
w1: make face [text: "1"]
w2: make face [text: "2"]
w3: make face [text: "3"]
pane: system/view/screen-face/pane
append pane reduce [w1 w2 w3]
unview
print [length? pane same? last pane w2]
unview/only w1
print [length? pane same? first pane w2]
unview
print length? pane
unview/all
print length? pane

; init-view-system keeps what is there and makes system/view when it is missing
init-view-system
print [system/view/screen-size same? system/view/screen-face/pane pane]
saved: system/view
system/view: none
init-view-system
print [object? system/view system/view/screen-face/size mold system/view/screen-face/pane system/view/screen-size]
print [mold system/view/screen-gob system/view/screen-offset mold words-of system/view/line-info]
system/view: saved

; faces that are not windows show nothing
show make face []
show []
print "done"
