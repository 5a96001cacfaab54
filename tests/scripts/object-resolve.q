QUIRB [title: "resolve: copying fields between objects by name"]

x: 99
t: make object! [a: none b: 5 c: none]
s: make object! [a: 1 b: 2 extra: 3]
; only the target's own fields are set, and only those that are none (all of them with /all)
probe same? t resolve t s
probe words-of t
probe reduce [t/a t/b t/c]
resolve/all t s
probe reduce [t/a t/b t/c]
probe words-of t
; /only: of the words listed, those that both objects have
t: make object! [a: none x: none]
resolve/only t s [a extra x]
probe words-of t
probe reduce [t/a t/x]
probe in s 'x
