QUIRB [Title: "Routines: calls into libc, libm, libz and the test library"]
libc: load/library "libc.so.6"
print [type? libc mold libc]
getenv: make routine! [name [string!] return: [string!]] libc "getenv"
print [type? :getenv mold :getenv]
print [mold getenv "QUIRB_LIBRARY_TEST" mold getenv "QUIRB_NO_SUCH_VARIABLE"]
; The test library's path comes from the environment (see library-calls.env).
lib: load/library getenv "QUIRB_TESTLIB"

; Integer arguments: low 32 bits, decimals truncated toward zero, chars by code, logic 0 or 1,
; anything else 0; the result is the sign-extended 32-bit return value.
abs: make routine! [n [integer!] return: [integer!]] libc "abs"
foreach x reduce [-5 4294967291 -2.9 #"A" true "x" none] [prin [abs x ""]]
print ""
; Text arguments: the text from its position, the formed text of other values, none as "".
strlen: make routine! ["Length of a text." s [string!] return: [integer!]] libc "strlen"
foreach x reduce ["hello" next "hello" 12345 none [a b] %file.txt] [prin [strlen x ""]]
print ""
toupper: make routine! [c [char!] return: [char!]] libc "toupper"
atoi: make routine! [s [string!] return: [integer!]] libc "atoi"
print [mold toupper #"a" mold toupper 98 mold toupper 99.9 atoi "-42" atoi 1234]

; A name without a dot is tried again with ".so"; a file! names a library too.
libz: load/library "libz"
zlib-version: make routine! [return: [string!]] libz "zlibVersion"
print type? zlib-version
libm: load/library %libm.so.6
sqrt: make routine! [x [decimal!] return: [decimal!]] libm "sqrt"
foreach x [4.0 4] [e: disarm try [sqrt x] print [e/id e/arg1]]

; The test library: numbers, up to 16 arguments, chars, logic values and texts.
add: make routine! [a [integer!] "doc" b [integer!] return: [integer!]] lib "tl_add"
print [add 2 3 add -3 1 do [add 5]]
weighted: make routine! [
    a1 [int] a2 [int] a3 [int] a4 [int] a5 [int] a6 [int] a7 [int] a8 [int] a9 [int] a10 [int]
    a11 [int] a12 [int] a13 [int] a14 [int] a15 [int] a16 [int] a17 [int] return: [long]
] lib "tl_weighted"
print [weighted 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 99]
next-char: make routine! [c [char!] return: [char!]] lib "tl_next_char"
is-upper: make routine! [c [char!] return: [logic!]] lib "tl_is_upper"
c-not: make routine! [b [logic!] return: [bool]] lib "tl_not"
print [mold next-char #"y" mold next-char 64 is-upper #"Q" is-upper #"q" c-not true c-not none c-not 5]
greet: make routine! [name [c-string] return: [string!]] lib "tl_greet"
nothing: make routine! [return: [string!]] lib "tl_nothing"
print [mold greet "world" mold nothing]
; The text itself is passed, not a copy; with no return type the result is unset.
upcase: make routine! [s [string!]] lib "tl_upcase"
s: "abc"
print type? upcase next s
print s

; Structs travel by address: the callee reads and writes their packed data.
pt: make struct! [x [integer!] y [integer!]] [3 4]
point-sum: make routine! [p [struct!] return: [integer!]] lib "tl_point_sum"
scale: make routine! [p [struct!] k [integer!]] lib "tl_scale_point"
print [point-sum pt point-sum none]
scale pt 3
print [pt/x pt/y]
describe: make routine! [r [struct!] return: [string!]] lib "tl_describe_record"
print describe make struct! [c [char!] i [integer!] d [decimal!]] #{41 01000000 0000000000000440}
mixed: make struct! [flag [logic!] pos [pair!] label [string!] mark [char!]] reduce [true 3x-4 "lbl" #"m"]
describe-mixed: make routine! [m [struct!] return: [string!]] lib "tl_describe_mixed"
print describe-mixed mixed
; A string field holds the address of the struct's own copy of the text.
named-check: make routine! [s [struct!] return: [integer!]] lib "tl_named_check"
named: make struct! [name [string!] n [integer!]] ["hello" 7]
print named-check named
src: "abc"
named/name: src
append src "def"
recycle
print named-check named
named/name: none
print named-check named
; A struct field without a spec holds the address of the other struct's data.
outer-sum: make routine! [o [struct!] return: [integer!]] lib "tl_outer_sum"
outer: make struct! [tag [integer!] inner [struct!]] [100]
print outer-sum outer
outer/inner: pt
print outer-sum outer
; Inline struct specs are embedded whole.
line-span: make routine! [l [struct!] return: [integer!]] lib "tl_line_span"
print line-span make struct! [a [struct! [x [integer!] y [integer!]]] b [struct! [x [integer!] y [integer!]]]] #{01000000 02000000 0B000000 20000000}
; Struct returns fill the routine's template, the same value for every call; null gives none,
; and so does a struct return without a spec.
make-record: make routine! [n [integer!] return: [struct! [c [char!] i [integer!] d [decimal!]]]] lib "tl_make_record"
r1: make-record 3
print mold r1
r2: make-record 4
print [r1/c r1/i r1/d]
no-record: make routine! [return: [struct! [c [char!]]]] lib "tl_no_record"
bare-record: make routine! [n [integer!] return: [struct!]] lib "tl_make_record"
print [mold no-record mold bare-record 1]

; Errors: a missing library (with and without a dot), a missing entry point, wrong arguments
; to make routine!, and routines of a library that has been freed.
foreach name ["quirb-no-such-library" "no-such.so.1" %quirb-no-such-library] [
    e: disarm try [load/library name] print [e/id e/arg1]
]
e: disarm try [make routine! [] libc "quirb_no_such_entry"]
print [e/id e/arg1]
e: disarm try [make routine! [] 5 "abs"]
print [e/id e/arg1]
e: disarm try [make routine! 5 libc "abs"]
print [e/id e/arg1]
print mold free lib
e: disarm try [add 1 2]
print [e/id e/arg1]
e: disarm try [make routine! [] lib "tl_add"]
print [e/id e/arg1]
print mold free 5
