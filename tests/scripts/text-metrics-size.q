QUIRB [title: "size-text: estimated widths, tabs, wrapping and line heights"]
font-of: func [n face-name] [make object! [size: n name: face-name]]
sized: func [t n] [size-text make object! [text: t font: font-of n "arial"]]
; width of a run: the first character in full, every later one 2 pixels narrower
probe reduce [sized "ab" 12 sized "" 12 sized "a^/b" 12 sized "Wi" 8 sized "W" 28 sized "m" 47 sized "." 18]
; sizes below the table scale row 8, sizes above it scale row 48; 0 or no font means 12
probe reduce [sized "a" 4 sized "a" 100 sized "a" 0 size-text make object! [text: "a"]]
; codes outside 32 .. 126 measure as "?"; text that is no string measures as empty
probe reduce [sized "^(7F)" 12 sized 5 12 size-text make object! [text: "A"]]
; fixed-pitch names: (7 * 12 + 6) / 12 = 7 for every character
probe reduce [
    size-text make object! [text: "ab" font: font-of 12 "Courier New"]
    size-text make object! [text: "W" font: font-of 12 "DejaVu Sans MONO"]
    size-text make object! [text: "W" font: font-of 12 "fixedsys"]
]
; tab stops: every tabs pixels, 40 unless para/tabs is a positive integer
para-of: func [t w] [make object! [tabs: t wrap?: w origin: 2x2 margin: 2x2]]
tabbed: func [t p] [size-text make object! [text: t font: font-of 12 "arial" para: p]]
probe reduce [tabbed "a^-b" none tabbed "a^-b" para-of 16 false tabbed "a^-b" para-of 0 false tabbed "a^-^-b" para-of 16 none]
; wrapping at the face width less origin and margin (50 - 4 = 46)
wrapped: func [t s w] [size-text make object! [text: t size: s font: font-of 12 "arial" para: para-of 40 w]]
probe reduce [
    wrapped "aaaa aaaa" 50x100 true   ; breaks at the space: the first line counts up to it
    wrapped "aaaaa aaa" 50x100 true   ; the space just before the breaking character
    wrapped "aaaa aaaa" 50x100 false
    wrapped "aaaa aaaa" 50x100 'yes   ; wrap? not a logic: no wrapping
    wrapped "aaaa aaaa" 8x100 true    ; a face 8 wide or less does not wrap
    wrapped "aaaaaaaa" 10x100 true    ; the wrap width is at least 16
]
