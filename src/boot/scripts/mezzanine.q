QUIRB [
    title: "QUIRB Mezzanine Extensions"
    purpose: "Helpers for the console user: help, reflection, text and markup utilities."
]

; ---- reflection ----

words-of: func [
    "Returns the words of an object, or the spec of a function."
    value
][
    case [
        object? :value [copy next first value]
        any-function? :value [first :value]
        true [copy []]
    ]
]
values-of: func [
    "Returns the values of an object's words."
    value
][
    either object? :value [copy next second value] [copy []]
]
body-of: func [
    "Returns the fields of an object as set-words and values, or the body of a function."
    value
][
    case [
        object? :value [third value]
        function? :value [second :value]
        true [copy []]
    ]
]
spec-of: func [
    "Returns the spec block of a function."
    value
][
    either any-function? :value [first :value] [copy []]
]
types-of: func [
    "Returns a block of the argument types of a function, one entry (a block or none) per argument."
    value [any-function!]
    /local spec types arg
][
    types: copy []
    spec: first :value
    arg: false
    foreach item spec [
        case [
            refinement? :item [break]
            any [word? :item lit-word? :item get-word? :item] [
                if arg [append types none]
                arg: true
            ]
            all [arg block? :item] [append/only types item arg: false]
        ]
    ]
    if arg [append types none]
    types
]
title-of: func [
    "Returns the title of a function (its doc string), an object (its title field) or a script header."
    value
][
    case [
        any-function? :value [either string? pick first :value 1 [first first :value] [none]]
        object? :value [all [in value 'title get in value 'title]]
        block? :value [select value first [title:]]
        true [none]
    ]
]
reflect: func [
    "Returns information about a value: 'spec, 'body, 'words, 'values, 'types or 'title."
    value field [word!]
][
    switch field [
        spec [spec-of :value]
        body [body-of :value]
        words [words-of :value]
        values [values-of :value]
        types [types-of :value]
        title [title-of :value]
    ]
]

; ---- help ----

dump-obj: func [
    "Returns a block of lines describing the fields of an object."
    obj [object!]
    /match "Include only fields whose name contains the text" pat [string!]
    /local out value text
][
    out: copy []
    foreach word words-of obj [
        if any [not match find form word pat] [
            value: get in obj word
            text: either any-function? :value [
                any [title-of :value ""]
            ][
                mold :value
            ]
            if 48 < length? text [text: join copy/part text 45 "..."]
            append out rejoin ["    " form word " " mold type? :value " " text]
        ]
    ]
    out
]
help: func [
    "Prints information about words and values."
    :word "A word (not evaluated); nothing prints this help"
    /local value spec doc args refs current entry line kind arg-line
][
    if any [unset? get/any 'word none? :word] [
        print "QUIRB 2 clone -- help"
        print "  help word        show information about a word"
        print "  help             this message"
        print "  Type  help print  to try it."
        exit
    ]
    if path? :word [word: first :word]
    unless word? :word [print mold :word exit]
    unless value? word [print rejoin [form word ": undefined"] exit]
    value: get word
    unless any-function? :value [
        print rejoin [form word " is a " mold type? :value " value: " mold :value]
        exit
    ]
    ; Arguments are [name types doc]; refinements are [name doc arguments].
    spec: first :value
    doc: none
    args: copy []
    refs: copy []
    current: none
    foreach item spec [
        case [
            refinement? :item [
                if item = /local [break]
                current: reduce [item none copy []]
                append/only refs current
            ]
            any [word? :item lit-word? :item get-word? :item] [
                entry: reduce [item none none]
                either empty? refs [append/only args entry] [append/only third last refs entry]
                current: entry
            ]
            block? :item [
                if all [current not refinement? first current] [poke current 2 item]
            ]
            string? :item [
                case [
                    none? current [doc: item]
                    refinement? first current [poke current 2 item]
                    true [poke current 3 item]
                ]
            ]
        ]
    ]
    arg-line: func [entry] [
        rejoin [
            form first entry
            either third entry [join " -- " third entry] [""]
            either second entry [rejoin [" (Type: " form second entry ")"]] [""]
        ]
    ]
    line: form word
    foreach entry args [append line join " " form first entry]
    foreach ref refs [
        append line join " /" form first ref
        foreach entry third ref [append line join " " form first entry]
    ]
    print "USAGE:"
    print join tab line
    print ""
    print "DESCRIPTION:"
    if doc [print join tab doc]
    kind: either native? :value ["native"] ["function"]
    print rejoin [tab form word " is a " kind " value."]
    unless empty? args [
        print ""
        print "ARGUMENTS:"
        foreach entry args [print join tab arg-line entry]
    ]
    unless empty? refs [
        print ""
        print "REFINEMENTS:"
        foreach ref refs [
            print rejoin [tab mold first ref either second ref [join " -- " second ref] [""]]
            foreach entry third ref [print join join tab tab arg-line entry]
        ]
    ]
    exit
]
?: :help
what: func [
    "Prints the functions defined in the global context, with their descriptions."
    /local names value
][
    names: copy []
    foreach word words-of system/words [
        if all [value? word any-function? get word not find names word] [append names word]
    ]
    foreach word sort names [
        value: get word
        print rejoin [form word tab any [title-of :value ""]]
    ]
    exit
]
source: func [
    "Prints the source code of a word's value."
    'word [word!]
    /local value
][
    value: get word
    print rejoin [
        form word ": "
        case [
            native? :value [rejoin ["native " mold first :value]]
            any-function? :value [mold :value]
            true [mold :value]
        ]
    ]
    exit
]
about: func ["Information about the interpreter."] [
    print rejoin ["QUIRB 2 clone -- " system/version " (" system/build ")"]
]
usage: func ["Prints command-line arguments."] [
    print {Usage: quirb-view [options] [script]
  -s file   run script
  -q        quiet
  --do code run code
  -v        show the version
  -h        show this help}
]
upgrade: func ["Checks for a newer version (none is offered by this build)."] [
    print "This build offers no upgrades."
]

; ---- timing ----

delta-time: func [
    "Returns the time it takes to evaluate the block."
    block [block!]
    /local start
][
    start: now/time/precise
    do block
    now/time/precise - start
]
dt: :delta-time
speed?: func [
    "Returns a rough measure of evaluation speed: simple loop rounds per second."
    /local start n
][
    n: 0
    start: now/time/precise
    loop 100000 [n: n + 1]
    to integer! 100000 / max 0.001 to decimal! now/time/precise - start
]

; ---- text ----

ascii?: func [
    "Returns TRUE when every character of the text is below 128."
    text [any-string! binary! char!]
][
    if char? text [return text < #"^(80)"]
    foreach c text [if 127 < to integer! c [return false]]
    true
]
latin1?: func [
    "Returns TRUE when every character of the text fits Latin-1 (always, for 8-bit text)."
    text [any-string! binary! char!]
][
    true
]
utf?: func [
    "Returns the UTF encoding named by the text's byte order mark: 8, 16, -16, 32, -32, or 0 for none."
    data [any-string! binary!]
][
    data: as-binary data
    case [
        find/match data #{EFBBBF} [8]
        find/match data #{0000FEFF} [32]
        find/match data #{FFFE0000} [-32]
        find/match data #{FEFF} [16]
        find/match data #{FFFE} [-16]
        true [0]
    ]
]
invalid-utf?: func [
    "Returns the position of the first invalid UTF-8 sequence, or none."
    data [any-string! binary!]
    /local bin b n
][
    bin: as-binary data
    while [not tail? bin] [
        b: first bin
        n: case [
            b < 128 [0]
            b < 192 [return bin]
            b < 224 [1]
            b < 240 [2]
            b < 248 [3]
            true [return bin]
        ]
        if n >= length? bin [return bin]
        loop n [
            bin: next bin
            b: first bin
            if any [b < 128 b > 191] [return back bin]
        ]
        bin: next bin
    ]
    none
]
deline: func [
    "Converts CR LF and lone CR line terminators to LF."
    text [any-string!]
    /lines "Returns a block of the lines instead"
][
    text: copy text
    replace/all text "^M^/" "^/"
    replace/all text "^M" "^/"
    either lines [parse/all text "^/"] [text]
]
enline: func [
    "Converts line terminators to the host's (LF on this system)."
    series [any-string! block!]
][
    either block? series [
        series: copy series
        forall series [change series deline first series]
        head series
    ][
        deline series
    ]
]

; ---- markup and CGI ----

build-tag: func [
    "Generates a tag from a block of words and values."
    values [block!]
    /local tag value
][
    tag: make string! 64
    foreach item reduce values [
        case [
            word? :item [append tag join " " form item]
            refinement? :item [append tag join " " form item]
            true [append tag rejoin [{="} form :item {"}]]
        ]
    ]
    to tag! trim tag
]
build-markup: func [
    "Returns the text with every <%code%> replaced by the formed value of the code."
    content [string! file! url!]
    /quiet "Do not show errors in the output"
    /local out start stop code value
][
    unless string? content [content: read content]
    out: make string! length? content
    while [start: find content "<%"] [
        append out copy/part content start
        stop: find start "%>"
        unless stop [content: start break]
        code: copy/part skip start 2 stop
        value: try [do code]
        either error? :value [
            unless quiet [append out rejoin ["***ERROR " mold disarm :value]]
        ][
            unless unset? get/any 'value [append out form :value]
        ]
        content: skip stop 2
    ]
    append out content
]
decode-cgi: func [
    "Converts CGI argument text (name=value&...) into a block of set-words and strings."
    args [any-string! none!]
    /local out name value
][
    out: copy []
    unless args [return out]
    foreach pair parse/all args "&" [
        either value: find pair "=" [
            name: copy/part pair value
            value: dehex replace/all copy next value "+" " "
        ][
            name: pair
            value: copy ""
        ]
        unless empty? name [append out reduce [to set-word! dehex name value]]
    ]
    out
]
read-cgi: func [
    "Reads CGI form data: the query string of a GET request, or standard input for POST."
    /local data
][
    data: get-env "QUERY_STRING"
    if all [get-env "REQUEST_METHOD" "POST" = get-env "REQUEST_METHOD"] [data: input]
    any [data copy ""]
]

; ---- user preferences ----

write-user: func [
    "Writes the user settings file (user.q in the home directory)."
    /local home
][
    home: get-env "HOME"
    if home [save join to-quirb-file dirize home %user.q reduce ['set-user-name system/user/name]]
]
save-user: :write-user
set-user-name: func [
    "Sets the user's name and e-mail address in system/user."
    name [string! none!]
][
    system/user/name: name
]
link-app?: func ["Returns TRUE when running as a linked application (never here)."] [false]
link?: false
protect-system: func ["Protects the system words (kept for compatibility)."] [none]

; ---- XML ----

xml-language: context [
    errors: copy []
]
parse-xml: func [
    "Parses XML text into a nested block: each element is [name attributes content]."
    code [string!]
    /local root stack here name attrs text rest close value
][
    root: reduce ['document none copy []]
    stack: reduce [root]
    text: copy ""
    while [not tail? code] [
        either #"<" = first code [
            unless empty? trim copy text [append last last stack copy text]
            text: copy ""
            close: find code ">"
            unless close [break]
            here: copy/part next code close
            code: next close
            case [
                #"/" = first here [
                    if 1 < length? stack [remove back tail stack]
                ]
                any [#"?" = first here #"!" = first here] []
                true [
                    value: #"/" = last here
                    if value [remove back tail here]
                    rest: parse here none
                    name: first rest
                    attrs: none
                    foreach item next rest [
                        if find item "=" [
                            unless attrs [attrs: copy []]
                            append attrs copy/part item find item "="
                            append attrs trim/with copy next find item "=" {"'}
                        ]
                    ]
                    here: reduce [name attrs either value [none] [copy []]]
                    append/only last last stack here
                    unless value [append/only stack here]
                ]
            ]
        ][
            append text first code
            code: next code
        ]
    ]
    unless empty? trim copy text [append last last stack text]
    root
]

; ---- compatibility datatypes ----

map!: block!
map?: :block?
to-map: func ["Converts a value to a map (a block of keys and values)." value] [to block! :value]
get-path!: get-path!
to-get-path: func ["Converts a value to a get-path." value] [to get-path! :value]
typeset!: block!
typeset?: :block?
to-typeset: func ["Converts a value to a typeset (a block of datatypes)." value] [to block! :value]
any-path!: path!
any-object!: object!
any-object?: func ["Returns TRUE for objects and ports." value] [object? :value]
scalar!: reduce [integer! decimal! char! pair! tuple! money! time! date! logic! none!]
scalar?: func ["Returns TRUE for values that hold no series or context." value] [
    found? find scalar! type? :value
]
immediate!: reduce [none! logic! integer! decimal! char! pair! tuple! money! time! date! datatype! word! set-word! get-word! lit-word! refinement!]
internal!: reduce [unset! end!]

; ---- assertions and version strings ----

assert: func [
    "Raises an error when any of the conditions is not true."
    conditions [block!]
][
    foreach result reduce conditions [
        unless :result [cause-error 'script 'assert-failed mold conditions]
    ]
    true
]
cvs-date: func [
    "Returns the date of a version-control $Date$ text."
    text [string!]
    /local d
][
    d: parse/all text " "
    all [d: find d "$Date:" attempt [to date! replace/all copy second d "/" "-"]]
]
cvs-version: func [
    "Returns the version of a version-control $Revision$ text as a tuple."
    text [string!]
    /local v
][
    v: parse/all text " "
    all [v: find v "$Revision:" attempt [to tuple! second v]]
]
do-boot: func [
    "Runs a script named at start-up."
    target [file! url! block!] args [any-type!] dependent [any-type!]
][
    do target
]
