; With Q2_VIEW_DEBUG on and no display, View traces what it tries and fails cleanly.
e: disarm try [view/new layout [text "x" 30x10]]
print [e/id e/arg1]
print length? system/view/screen-face/pane
unview/all
print "done"
