QUIRB [Title: "Equality and identity"]

; case matters for strings and chars, not for words
print ["abc" = "ABC" "abc" = "abc" #"a" = #"A" 'abc = 'ABC 'abc == 'ABC]
; integers and decimals meet only when not strict
print [1 = 1.0 1 == 1.0 1 != 1.0 1 !== 1.0 1 <> 1 strict-not-equal? 1 1]
print [[1 "a"] = [1.0 "a"] [1 "a"] == [1.0 "a"] [1 [2 "x"]] = [1.0 [2.0 "x"]] [1 [2]] == [1 [2.0]]]
; other types never meet
print [$1 = 1 %a = "a" "a" = #"a" 1 = 1x1 none = false]
; series compare from their positions
print ["abc" = next "xabc" #{0102} = #{0102} #{0102} = #{0103} [1 2] = next [0 1 2]]
; tuples: same length and bytes
print [1.2.3 = 1.2.3 1.2.3 = 1.2.3.0 1.2.3.4 = 1.2.3.4]
; times by length, dates by instant (time of day, zone, no fraction)
print [0:00:03.2 = add 0:00:01.6 0:00:01.6 1:00 = 1:00:00.5 -0:00:00.5 = subtract 0:00:00.5 0:00:01]
print [1-Jan-2020/10:00+2:00 = 1-Jan-2020/8:00 1-Jan-2020 = 1-Jan-2020/0:00 1-Jan-2020/0:00:00.5 = 1-Jan-2020/0:00]
print [1-Jan-2020/1:00+2:00 = 31-Dec-2019/23:00 1-Jan-2020/10:00 = 1-Jan-2020/10:00+1:00]
; not-a-number is never equal
n: square-root -1
print [n = n n <> n]
; references: identical payload
o: make object! [a: 1]
print [o = o o = make object! [a: 1] integer! = integer! block! = series! true = true none = none]

; same?: the same series at the same index, else strict equality
s: "abc"
print ["abc" =? "abc" s =? s same? s next s same? s head next s same? next s next s]
b: [1 2]
print [same? b b same? b copy b same? b next b]
print [same? 1 1 same? 1 1.0 same? 'a 'A same? 1x2 1x2 same? "a" 'a]
