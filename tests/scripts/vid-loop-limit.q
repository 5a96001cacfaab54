; The desktop loads with every loop stopped before its first round, and layout places faces
; without needing a loop.
print [length? svv/vid-styles function? :layout function? :request]
lay: layout [across button "a" field text "aa" return check-line "aa"]
print [lay/pane/1/offset lay/pane/2/offset lay/pane/3/offset lay/pane/3/size lay/pane/4/offset lay/pane/4/size lay/size]
