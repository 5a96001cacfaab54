QUIRB [title: "to for strings, binaries, blocks and the other series; sharing versus copying"]

; a conversion that returns its argument shares the series
s: "abc"  t: to string! s  append t "d"  probe s  probe same? s t
b: [1 2]  append to block! b 3  probe b
bin: #{01}  append to-binary bin #{02}  probe bin
f: %a.txt  append to file! f "x"  probe f
u: http://x.org  append to url! u "/p"  probe u
e: a@b.c  append to email! e "om"  probe e
p: to paren! b  append p 4  probe p  probe b
p2: to-paren next b  probe p2  probe index? p2
probe same? b to-hash b
; to block! of a paren is the paren's own values, as to paren! of a block is the block's
pb: next first [(0 1 2)]  append to block! pb 3  probe head pb  probe to block! pb
; every other conversion makes a new series
s: "abc"
foreach target reduce [file! url! email! issue! tag! binary! block! paren!] [
    c: to target s
    append c either target = binary! [#{7A}] ["z"]
    print [mold type? c mold c mold s]
]
i: #abc  j: to issue! i  append j "d"  probe i  probe j
g: <x>  h: to-tag g  probe g  probe h
f: %a.txt  w: to string! f  append w "!"  probe f  probe w
blk: [a b]  q: to path! blk  append q 'c  probe blk

; string: a new string of the formed text
probe to string! 12
probe to string! 1.5
; a binary gives its bytes from its position as characters, not its hexadecimal text
probe to string! #{0102}
probe to string! next #{414243}
probe to-string #{}
probe to string! [1 "a" b [c]]
probe to string! 'foo
probe to string! %a/b
probe to string! <a>
probe to string! $1.5
probe to string! none
probe to-string #"x"

; binary
probe to binary! #"A"
probe to binary! 1.2.3
probe to binary! "abc"
probe to binary! next "abc"
probe to binary! 12
probe to binary! [a b]
probe to binary! make image! [1x1 1.2.3]
probe to binary! make image! [2x1 10.20.30.40]

; block: text is loaded (a header dropped); a binary is loaded whole
probe to block! "1 two [3]"
probe to block! next "x 1 2"
probe to block! "QUIRB [title: 1] a b"
print form to block! next #{3120322033}
probe to block! 5
probe to block! first [(1 2)]
probe to block! first [a/b]
probe to block! none
probe to-list "1 2"

; paren
probe to paren! [1 2]
probe to paren! 5
probe to paren! "a b"

; file, url, email, issue, tag: the formed text
probe to file! "a b"
probe to file! next "xab"
probe to file! 12
probe to file! <t>
probe to url! "http://a.b"
probe type? to url! "http://a.b"
probe to email! "a@b.c"
probe type? to email! 'x
probe to issue! 12
probe to issue! "abc"
probe to tag! "b"
probe to tag! <a>
probe to tag! [a 1]
