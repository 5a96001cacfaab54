; Without a display, View fails cleanly where it needs windows and everything else goes on.
print system/view/screen-face/size
win: make face [text: "W" size: 100x100]
append system/view/screen-face/pane win
e: disarm try [show system/view/screen-face]
print [e/id e/arg1]
e: disarm try [alert "hello"]
print [e/id e/arg1]
print [mold request-file mold request-file/only local-request-file ["t" "b" %. [] [] [] true false]]
; no window is open: waiting on the GUI returns at once
wait []
do-events
print mold wait 0
remove find system/view/screen-face/pane win
show system/view/screen-face
print "still running"
