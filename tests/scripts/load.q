probe load "1"
probe load "1 2"
probe load ""
probe load "QUIRB [title: 1] print 1"
probe load "quirb [x] 5"
probe load "QUIRB 1"
probe load #{31203220}
do "print 3"
probe do [1 2]
f: does [10]
probe do :f
probe do 5
probe load 'word
; A stray closer ends the text.
probe load "1 ] 2"
