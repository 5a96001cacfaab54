QUIRB [
    title: "Word reference dump"
    purpose: {Writes every word of the global context, with its help text, as tab-separated
        records for tools/reference.py to lay out.}
]

; Records, one a line, fields separated by tabs; texts are written as hexadecimal bytes so that
; they stay on one line and keep every character:
;   word NAME TYPE KIND      a word; KIND is native, op, function or value
;   doc TEXT                 the function's description
;   arg NAME TYPES TEXT      an argument (TYPES molded, or none)
;   ref NAME TEXT            a refinement
;   refarg NAME TYPES TEXT   an argument of the refinement before it
;   value TEXT               a value that is not a function, molded (objects: their field names)

; The word list is taken before this script defines anything of its own.
reference-words: words-of system/words

emit: func [fields [block!] /local line] [
    line: copy ""
    foreach field fields [
        unless empty? line [append line tab]
        append line either string? :field [enbase/base field 16] [form :field]
    ]
    print line
]

describe-function: func [
    "Emits the spec of a function as help reads it: description, arguments, refinements."
    name value
    /local kind entry in-refinement flush
][
    kind: case [op? :value ['op] native? :value ['native] true ['function]]
    emit reduce ['word form name mold type? :value form kind]
    entry: none
    in-refinement: false
    ; An argument's types and text follow it; they are emitted when the next item starts.
    flush: does [if entry [emit entry entry: none]]
    foreach item spec-of :value [
        case [
            refinement? :item [
                flush
                if item = /local [break]
                in-refinement: true
                entry: reduce ['ref mold item ""]
            ]
            any [word? :item lit-word? :item get-word? :item] [
                flush
                entry: reduce [either in-refinement ['refarg] ['arg] mold :item "none" ""]
            ]
            block? :item [if all [entry entry/1 <> 'ref] [poke entry 3 mold item]]
            string? :item [
                either entry [poke entry length? entry item] [emit reduce ['doc item]]
            ]
        ]
    ]
    flush
]

foreach name reference-words [
    value: get/any name
    either any-function? :value [
        describe-function name :value
    ][
        emit reduce ['word form name mold type? get/any name "value"]
        emit reduce ['value case [
            object? :value [mold words-of value]
            unset? get/any name ["unset"]
            true [mold :value]
        ]]
    ]
]
