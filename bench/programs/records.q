QUIRB [title: "records"]
totals: make hash! 32
count: 0 best-amount: 0.0 best-item: none
foreach line next read/lines %data/records.txt [
    set [id item city qty price] parse/all line ";"
    id: to integer! id qty: to integer! qty price: to decimal! price
    amount: qty * price
    either total: select totals city [
        total/1: total/1 + qty
        total/2: total/2 + amount
    ][
        append totals reduce [city reduce [qty amount]]
    ]
    count: count + 1
    if amount > best-amount [best-amount: amount best-item: rejoin [id "/" item]]
]
sort/skip totals 2
out: reduce [count best-item round/to best-amount 0.01]
foreach [city total] totals [repend out [city total/1 round/to total/2 0.01]]
print out
