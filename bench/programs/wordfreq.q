QUIRB [title: "wordfreq"]
letters: charset [#"a" - #"z" #"A" - #"Z"]
counts: make hash! 10000
tally: func [word /local pos] [
    either pos: find counts word [pos/2: pos/2 + 1] [append counts reduce [word 1]]
]
parse/all read %data/text.txt [
    any [copy word some letters (tally lowercase word) | skip]
]
total: 0 foreach [word n] counts [total: total + n]
sort/skip/compare/reverse counts 2 2
print [total (length? counts) / 2 copy/part counts 20]
