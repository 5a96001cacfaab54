QUIRB [title: "Debug"]

; With Q2_VIEW_DEBUG on, windows open and events run as usual, with their traces on standard
; output.
view layout [button "Go" [print "pressed" unview/all]]
print "closed"
