QUIRB [Title: "Components of scalars, objects and functions"]

; pairs: x and y
print [first 1x2 second 1x2 mold third 1x2 pick 1x2 true pick 1x2 false mold pick 1x2 3 mold last 1x2]
; tuples: components as integers
print [first 1.2.3 third 1.2.3 mold fourth 1.2.3 fourth 1.2.3.4 mold pick 1.2.3 0 last 1.2.3.4 tenth 1.2.3.4.5.6.7.8.9.10]
print [length? 1.2.3 length? 1.2.3.4 length? 1.2.3.4.5]
; times: hours, minutes, seconds with the fraction
print [first 10:20:30 second 10:20:30 third 10:20:30.5 mold fourth 10:20:30 pick 10:20:30 3 third 1:00]
print [first -1:30 second -1:30 first 100:00 pick 10:20:30 1]
; dates: year, month, day
d: 29-Feb-2000
print [first d second d third d mold fourth d pick 31-Dec-1969 1 mold pick d 4 mold last d]
; immediate values are not changed by poke: it answers what pick answers
print [poke 1.2.3 2 9 poke 1x2 2 5 poke 10:20:30 1 5 poke d 2 7 mold poke 5 1 1 mold poke 1x2 3 0]
; lengths and indexes of other values
print [length? 1:00 length? $1 length? 5 index? 1x2 length? :print length? func [a] [a]]

; objects: first the words with self, second the object and values, third the body
o: make object! [a: 1 b: "x"]
print [length? o mold first o mold next second o same? o first second o mold third o mold fourth o]
print [mold pick o 'b mold pick o 'B mold pick o 'zz mold pick o 1 get second first o]

; functions: the spec and the body
f: func [x] [x + 1]
print [mold first :f mold second :f mold third :f block? first :print mold second :print]
