QUIRB [title: "bitsets: building them from specs, ranges, membership"]

probe charset [#"a" - #"c"]
probe charset [a - c]
probe charset [#"c" - #"a"]
probe charset [#"a" -]
probe charset [- #"a" -]
probe charset "abc"
probe charset next "ab"
probe charset as-string #{E941}
probe charset [#{E9} #"^@"]
probe charset reduce [next #{4142}]
probe charset reduce [next "ab" charset "z"]
probe charset [#"0" - #"9" #"A" - #"F" "_" x]
probe charset 5
probe complement charset ""

; membership through find
digits: charset "0123456789"
probe find "a1b" digits
probe find/tail "ab12" digits
probe find/last "1a2b" digits
probe find/part "ab1" digits 2
probe find/match "ab1" digits
probe find "abc" digits
probe find tail "123" digits
probe find/reverse tail "1a2b" digits
