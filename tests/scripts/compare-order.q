QUIRB [Title: "Ordering, minimum and maximum"]

; numbers: integers exactly, anything with a decimal as wide floating point
print [1 < 2 2 < 1 1 < 1.5 2.5 > 2 1 <= 1.0 1 < 1.0 9007199254740993 > 9007199254740992]
; chars and strings by byte (case matters), words ignoring case
print [#"a" < #"b" #"B" < #"a" "B" < "a" "abc" < "abd" "ab" < "abc" "abc" < "ab"]
print ['abc < 'ABD 'B > 'a lesser? 'a 'A greater? 'a 'A]
; strings are compared whole, from their heads
print [lesser? next "ab" "b" lesser? next "zz" "b"]
; pairs by x then y; tuples byte by byte as stored
print [lesser? 1x5 2x0 lesser? 2x0 2x1 greater? 2x0 1x9 1.2.3 < 1.2.4 1.2.3 < 1.2.3.4 1.2.3 > 1.2.3.4]
; dates by instant, times by length, money by amount
print [1-Jan-2020/10:00+2:00 < 1-Jan-2020/9:00 1-Jan-2020 < 2-Jan-2020 31-Dec-2019/23:00 > 1-Jan-2020/1:00+3:00]
print [1:00 < 1:00:00.5 -1:00 < 0:00 $1 < $2 -$1 > $0]
; pairs of types without an order are neither lesser nor greater
print [lesser? %a %b greater? %a %b lesser-or-equal? %a %b greater-or-equal? %b %a]
print [lesser? 1 "a" greater? 1 "a" lesser? 1.5 "a" greater? "a" 1.5 lesser? 1 $2]

; minimum and maximum
print [maximum 1 2 minimum 1 2 maximum 2 1.5 minimum 2 1.5 maximum $1 $2 maximum 1:00 2:00]
print [maximum 1x5 3x2 minimum 1x5 3x2 maximum 1.2.3 0.5.0.9 minimum 1.2.3 0.5.0.9]
print [maximum %b %a minimum %b %a maximum "a" 1 minimum "a" 1 maximum 1 1.0 minimum 1.0 1]
print [maximum "b" "a" minimum "b" "a" maximum 1-Jan-2020 2-Jan-2020]
