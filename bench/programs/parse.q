QUIRB [title: "parse"]
text: make string! 11000000
repeat i 300000 [append text rejoin ["id=" i ";name=user" i ";score=" i // 100 ".5^/"]]
records: make block! 300000
digits: charset "0123456789"
foreach line parse/all text "^/" [
    if parse/all line [
        "id=" copy id some digits ";name=" copy name to ";" skip "score=" copy score to end
    ][
        append/only records reduce [to integer! id name score]
    ]
]
print [length? text length? records last last records]
