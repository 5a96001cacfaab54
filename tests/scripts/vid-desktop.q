; The desktop's helpers without a display: colours, face geometry, flags, doing faces, keys,
; fields, the network cache paths, stock images, event functions, and windows that cannot open.
print [black white base-color gray quirb-blue same? svv system/view/vid same? svvf svv/vid-feel same? svvc svv/vid-colors]
print [same? ctx-text/edit face/feel alive?]

win: layout [across b1: box 10x10 b2: box 20x20 c1: box 5x5 with [offset: 0x0]]
win/offset: 100x50
c: make face [offset: 25x25 size: 20x20]
print [win-offset? b2 screen-offset? b2 same? win find-window b2 in-window? win b2 mold span? win/pane]
print [confine 90x90 20x20 0x0 100x100 inside? 5x5 2x2 outside? 5x5 2x2 within? 5x5 0x0 10x10 within? 10x5 0x0 10x10]
print [brightness? white brightness? black overlap? b1 b2 overlap? b1 c edge-size? b1 edge-size? make face []]
f: make face [size: 100x50]
print [get in center-face f 'offset get in center-face/with f make face [size: 300x300 offset: 10x10] 'offset]
resize-face b1 30x30
prin [b1/size ""]
resize-face/x b1 40
print b1/size
holder: make face [pane: make face [offset: 1x1]]
scroll-face/y holder 5x9
print holder/pane/offset

; flags, also on faces that had none
flag-face b1 busy
flag-face b1 busy
print [mold b1/flags flag-face? b1 busy flag-face? b2 busy]
deflag-face b1 busy
print [mold b1/flags flag-face? b1 busy]
plain: make face []
flag-face plain marked
print [mold plain/flags flag-face? plain marked]

; doing faces and finding them by key
do-face make face [action: [print "block action"]] none
do-face make face [action: func [f v] [print ["function action" v]]] 3
; characters match exactly, words without regard to case
keys: layout [k: key #"^S" [print "saved"] key 'F5 [] key keycode [#"b" f6] [] box]
print [same? k find-key-face keys #"^S" none? find-key-face keys #"x" object? find-key-face keys 'f5]
print [object? find-key-face keys #"b" none? find-key-face keys #"B" object? find-key-face keys 'F6]
fields: layout [f1: field "a" f2: area "b" t1: text "c"]
clear-fields fields
print [mold f1/text mold f2/text mold t1/text]
dump-face b2
dump-pane keys

; the network cache keeps files under view-root/public/host/path
print [path-thru http://example.com/a/b.txt path-thru http://example.com/ exists-thru? http://example.com/none]
print [binary? read-thru %vid-desktop.q link-relative-path %./a/b link-relative-path %/elsewhere]

; stock images are made when first asked for, then kept
i: load-stock 'check
print [i/size same? i load-stock 'check none? load-stock 'no-such-image length? load-stock-block [dot info]]

; event functions
fn: insert-event-func [event]
print [function? :fn length? svv/event-funcs]
remove-event-func :fn
print length? svv/event-funcs
system/view/debug: true
dbug "shown"
system/view/debug: false
dbug "hidden"

; without a display, windows and popups fail cleanly and leave the screen's pane as it was
foreach code [
    [view layout [button "x"]]
    [view [button "x"]]
    [request "Sure?"]
    [request-text]
    [inform layout [text "note"]]
][
    e: disarm try code
    print [e/id e/arg1 length? system/view/screen-face/pane length? system/view/pop-list]
]
