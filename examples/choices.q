QUIRB [
    title: "Choices example"
    purpose: "Check boxes and a group of radio buttons."
]

size-of: does [
    case [
        get-face small ['small]
        get-face medium ['medium]
        get-face large ['large]
        true ['none]
    ]
]
view layout [
    h3 "Pizza order"
    across
    cheese: check-line "Extra cheese" [print ["cheese" value]]
    olives: check-line "Olives" [print ["olives" value]]
    return
    small: radio-line "Small" true [print "small"]
    medium: radio-line "Medium" [print "medium"]
    large: radio-line "Large" [print "large"]
    return
    btn "Order" [print ["order:" size-of "cheese" get-face cheese "olives" get-face olives]]
    btn "Reset" [reset-face cheese reset-face olives set-face small true print "reset"]
    btn "Close" [unview/all]
]
