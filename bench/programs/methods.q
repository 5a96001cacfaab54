QUIRB [title: "methods"]
account: make object! [
    owner: none balance: 0 deposits: 0 refused: 0
    deposit: func [amount] [balance: balance + amount deposits: deposits + 1]
    withdraw: func [amount] [
        either amount > balance [refused: refused + 1 false] [balance: balance - amount true]
    ]
    transfer: func [amount target] [if withdraw amount [target/deposit amount]]
]
accounts: make block! 500
repeat i 500 [append accounts make account [owner: join "acct-" i]]
seed: 1
loop 1000000 [
    seed: seed * 1103515245 + 12345 // 2147483648
    a: pick accounts seed // 500 + 1
    amount: seed // 1000
    switch seed // 3 [
        0 [a/deposit amount]
        1 [a/withdraw amount]
        2 [a/transfer amount pick accounts seed // 499 + 1]
    ]
]
balance: 0 deposits: 0 refused: 0
foreach a accounts [
    balance: balance + a/balance deposits: deposits + a/deposits refused: refused + a/refused
]
richest: first accounts
foreach a accounts [if a/balance > richest/balance [richest: a]]
print [balance deposits refused richest/owner richest/balance]
