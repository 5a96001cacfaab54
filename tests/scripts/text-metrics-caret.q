QUIRB [title: "textinfo, caret-to-offset and offset-to-caret"]
; text origin: para/origin 2x2 + font/offset 3x1 = 5x3; line height 14 at size 12
text-face: func [t] [
    make object! [
        text: t
        font: make object! [size: 12 name: "arial" offset: 3x1]
        para: make object! [origin: 2x2 margin: 2x2]
    ]
]
f: text-face "Wai^/mm"
li: make object! [start: none num-chars: none offset: none size: none]
show-line: func [line] [
    textinfo f li line
    reduce [index? li/start li/num-chars li/offset li/size]
]
; lines counted from 0; past the last line feed stays on the last line; a string of the face's
; own text gives its index; any other value means line 0
probe reduce [
    show-line 0 show-line 1 show-line 7 show-line -3 show-line at f/text 2 show-line "mm" show-line 'x
]
probe textinfo f li 0
; a line starting at the end of the text: no characters, no width
g: text-face "Wa^/"
textinfo g li 1
probe reduce [index? li/start tail? li/start same? head li/start g/text li/num-chars li/size]
; text that is no string, or a line-info that is no object: nothing is set
li/num-chars: 99
probe reduce [textinfo make object! [text: 5] li 0 li/num-chars textinfo f none 0 textinfo 5 li 0]
; without para and font objects the offset is 0x0
textinfo make object! [text: "Wa"] li 0
probe reduce [li/offset li/size]

c: text-face "Wa^/ai"
; the integer 1 is the text origin; the tail is the end of the last line
probe reduce [
    caret-to-offset c 1 caret-to-offset c 3 caret-to-offset c 4 caret-to-offset c tail c/text
    caret-to-offset c 100 caret-to-offset c -5 caret-to-offset c at c/text 2
]
probe reduce [caret-to-offset c "Wa" caret-to-offset c none caret-to-offset make object! [text: 5] 1]

; the character under a point: left of the text gives the line start, far below the last line
pos: func [xy] [index? offset-to-caret c xy]
probe reduce [pos 0x20 pos 1000x1000 pos 15x3 pos 10x3 pos 11x0 pos 100x3 pos 'x]
probe reduce [same? head offset-to-caret c 0x0 c/text offset-to-caret make object! [text: 5] 0x0 offset-to-caret make object! [] 0x0]
