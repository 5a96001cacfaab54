QUIRB [title: "Input"]

; The wheel scrolls text lists and areas; Enter in an area starts a new line even with an Enter
; button in the window; the choice pop-up shows the current choice and closes on Escape and on a
; click elsewhere, without choosing.
area-text: copy "top line"
loop 40 [append area-text newline]
append area-text "last"
view layout [
    at 20x20 lst: text-list 150x84 data ["one" "two" "three" "four" "five" "six" "seven" "eight"]
    at 20x120 ar: area 200x80 area-text
    at 240x20 ch: choice 120x24 "Red" "Green" "Blue" [print ["chose" value]]
    at 240x60 btn-enter "OK" 80x24 [print "enter button"]
    at 240x100 btn "Probe" 80x24 [print ["sn" lst/sn "area" mold find/last ar/text "last" "choice" ch/text]]
]
print "closed"
