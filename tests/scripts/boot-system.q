; The system object after start-up.
probe system/version
probe system/product
print system/script/title
probe words-of system/options
print same? :system/words/print :print
probe system/build
probe system/core
probe type? system/standard
; The re-registered natives keep the table's layouts.
print [round 2.5 round -2.5 round/even 2.5 round/to 7.3 0.5 round/to 17 5]
; A face made from the prototype.
f: make face [text: "hi"]
print [f/size f/offset f/color f/font/size f/text]
print [object? system/view object? system/view/screen-face system/view/screen-face/size]
; Words defined by the boot scripts.
print [on off zero mold null view? link? found? none found? 0]
print [sign? -5 sign? 0 sign? 3.5 mod -7 3 modulo 7 -3]
print [mold collect-words/set [a: 1 b c: [d: 2]] mold collect-words/deep/set [a: 1 b c: [d: 2]]]
print mold array/initial [2 3] 0
print mold extract [a 1 b 2 c 3] 2
print mold map-each x [1 2 3] [x * 10]
t: [1 2 3 4]
print [take t mold t mold take/part t 2 mold t take/last t mold t]
n: 5 ++ n -- n -- n print n
print [also 1 2 quote (1 + 2)]
print mold funct [x] [y: x + 1 y * 2]
