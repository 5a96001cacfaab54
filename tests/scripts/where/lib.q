QUIRB [Title: "helpers"]

twice: func [n] [
    if n = 0 [
        n: n / n
    ]
    n * 2
]
