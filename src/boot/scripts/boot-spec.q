; Boot spec: action specs, native specs, base helpers, the system object, and four blocks kept for later.
[
[
    add: action ["Returns the result of adding two values." value1 [any-type!] value2 [any-type!]]
    subtract: action ["Returns the second value subtracted from the first." value1 [any-type!] value2 [any-type!]]
    multiply: action ["Returns the first value multiplied by the second." value1 [any-type!] value2 [any-type!]]
    divide: action ["Returns the first value divided by the second." value1 [any-type!] value2 [any-type!]]
    remainder: action ["Returns the remainder of first value divided by second." value1 [any-type!] value2 [any-type!]]
    power: action ["Returns the first number raised to the second number." number [number!] exponent [any-type!]]
    and~: action ["Returns the first value ANDed with the second." value1 [any-type!] value2 [any-type!]]
    or~: action ["Returns the first value ORed with the second." value1 [any-type!] value2 [any-type!]]
    xor~: action ["Returns the first value exclusive ORed with the second." value1 [any-type!] value2 [any-type!]]
    same?: action ["Returns TRUE if the values are identical." value1 [any-type!] value2 [any-type!]]
    equal?: action ["Returns TRUE if the values are equal." value1 [any-type!] value2 [any-type!]]
    strict-equal?: action ["Returns TRUE if the values are equal and of the same datatype." value1 [any-type!] value2 [any-type!]]
    not-equal?: action ["Returns TRUE if the values are not equal." value1 [any-type!] value2 [any-type!]]
    strict-not-equal?: action ["Returns TRUE if the values are not equal or not of the same datatype." value1 [any-type!] value2 [any-type!]]
    greater?: action ["Returns TRUE if the first value is greater than the second value." value1 [any-type!] value2 [any-type!]]
    lesser?: action ["Returns TRUE if the first value is less than the second value." value1 [any-type!] value2 [any-type!]]
    greater-or-equal?: action ["Returns TRUE if the first value is greater than or equal to the second value." value1 [any-type!] value2 [any-type!]]
    lesser-or-equal?: action ["Returns TRUE if the first value is less than or equal to the second value." value1 [any-type!] value2 [any-type!]]
    minimum: action ["Returns the lesser of the two values." value1 [any-type!] value2 [any-type!]]
    maximum: action ["Returns the greater of the two values." value1 [any-type!] value2 [any-type!]]
    negate: action ["Changes the sign of a number." number [number!]]
    complement: action ["Returns the one's complement value." value [any-type!]]
    absolute: action ["Returns the absolute value." value [any-type!]]
    random: action ["Returns a random value of the same datatype." value [any-type!] /seed /secure /only]
    odd?: action ["Returns TRUE if the number is odd." number [number!]]
    even?: action ["Returns TRUE if the number is even." number [number!]]
    negative?: action ["Returns TRUE if the number is negative." number [number!]]
    positive?: action ["Returns TRUE if the value is positive." number [number!]]
    zero?: action ["Returns TRUE if the number is zero." number [number!]]
    head: action ["Returns the series at its head." series [series! port!]]
    tail: action ["Returns the series at the position after the last value." series [series! port!]]
    head?: action ["Returns TRUE if a series is at its head." series [series! port!]]
    tail?: action ["Returns TRUE if a series is at its tail." series [series! port!]]
    next: action ["Returns the series at its next position." series [series! port!]]
    back: action ["Returns the series at its previous position." series [series! port!]]
    skip: action ["Returns the series forward or backward from the current position." series [series! port!] offset [integer!]]
    at: action ["Returns the series at the specified index." series [series! port!] index [integer! pair! decimal!]]
    index?: action ["Returns the index number of the current position in the series." series [series! port!] /xy]
    length?: action ["Returns the length of the series from the current position." series [series! port!]]
    pick: action ["Returns the value at the specified position in a series." series [series! port!] index [integer! pair! decimal!]]
    first: action ["Returns the first value of a series." series [series! port!]]
    second: action ["Returns the second value of a series." series [series! port!]]
    third: action ["Returns the third value of a series." series [series! port!]]
    fourth: action ["Returns the fourth value of a series." series [series! port!]]
    fifth: action ["Returns the fifth value of a series." series [series! port!]]
    sixth: action ["Returns the sixth value of a series." series [series! port!]]
    seventh: action ["Returns the seventh value of a series." series [series! port!]]
    eighth: action ["Returns the eighth value of a series." series [series! port!]]
    ninth: action ["Returns the ninth value of a series." series [series! port!]]
    tenth: action ["Returns the tenth value of a series." series [series! port!]]
    last: action ["Returns the last value of a series." series [series! port!]]
    path: action ["Path selection." value [any-type!] selector [any-type!]]
    find: action ["Finds a value in a series and returns the series at the start of it." series [series! port!] value [any-type!] /part range [number! series! port! pair!] /only /case /any /with wild [any-type!] /skip size [integer!] /match /tail /last /reverse]
    select: action ["Finds a value in the series and returns the value or series after it." series [series! port!] value [any-type!] /part range [number! series! port! pair!] /only /case /any /with wild [any-type!] /skip size [integer!]]
    make: action ["Constructs and returns a new value." type [any-type!] spec [any-type!]]
    to: action ["Constructs and returns a new value after conversion." type [any-type!] spec [any-type!]]
    copy: action ["Returns a copy of a value." value [any-type!] /part range [number! series! port! pair!] /deep]
    insert: action ["Inserts a value into a series and returns the series after the insert." series [series! port!] value [any-type!] /part range [number! series! port! pair!] /only /dup count [integer!]]
    remove: action ["Removes a value from a series and returns after the remove." series [series! port!] /part range [number! series! port! pair!]]
    change: action ["Changes a value in a series and returns the series after the change." series [series! port!] value [any-type!] /part range [number! series! port! pair!] /only /dup count [integer!]]
    poke: action ["Returns value after changing its data at the given index." series [series! port!] index [integer! pair! decimal!] value [any-type!]]
    clear: action ["Removes all values from the current index to the tail. Returns at tail." series [series! port!]]
    trim: action ["Removes whitespace from a string. Default removes from head and tail." series [series! port!] /head /tail /auto /lines /all /with str [string! char!]]
    sort: action ["Sorts a series." series [series! port!] /case /skip size [integer!] /compare comparator [any-type!] /part length [integer!] /all /reverse]
]
[
    alias: native ["Creates an alternate alias for a word." word [any-word! block!] name [any-type!]]
    all: native ["Shortcut AND. Evaluates and returns at the first FALSE or NONE." block [block!]]
    any: native ["Shortcut OR. Evaluates and returns the first value that is not FALSE or NONE." block [block!]]
    as-string: native ["Coerces any type of string into a string! datatype without copying it." string [string!]]
    as-binary: native ["Coerces any type of string into a binary! datatype without copying it." string [string!]]
    bind: native ["Binds words to a specified context." words [any-word! block!] known-word [any-type!] /copy]
    unbind: native ["Unbinds words from context." words [any-word! block!]]
    bound?: native ["Returns the context in which a word is bound." words [any-word! block!]]
    break: native ["Breaks out of a loop, while, until, repeat, foreach, etc." /return value [any-type!]]
    case: native ["Evaluates each condition, and when true, evaluates what follows it." block [block!] /all]
    catch: native ["Catches a throw from a block and returns its value." block [block!] /name word [any-word! block!]]
    checksum: native ["Returns a CRC or other type of checksum." data [series!] /tcp /secure /hash size [integer!] /method word [any-word! block!] /key key-value [any-string! binary!]]
    comment: native ["Ignores the argument value and returns nothing." value [any-type!]]
    debase: native ["Converts a string from a different base representation to binary." value [any-type!] /base base-value [integer!]]
    dehex: native ["Converts URL-style hex encoded (%xx) strings." value [any-type!]]
    exclude: native ["Returns the first set less the second set." set1 [series! bitset!] set2 [series! bitset!] /case /skip size [integer!]]
    difference: native ["Returns the values not in both sets." set1 [series! bitset!] set2 [series! bitset!] /case /skip size [integer!]]
    disarm: native ["Returns the error value as an object." error [error!]]
    do: native ["Evaluates a block, file, URL, function, word, or any other value." value [any-type!] /args arg [any-type!] /next]
    either: native ["If condition is TRUE, evaluates the first block, else evaluates the second." condition [any-type!] true-block [block!] false-block [block!]]
    else: native ["Kept for compatibility; does nothing." ]
    enbase: native ["Converts a string to a different base representation." value [any-type!] /base base-value [integer!]]
    exit: native ["Exits a function, returning no value." ]
    foreach: native ["Evaluates a block for each value(s) in a series." 'word [any-word! block!] data [series!] body [block!]]
    remove-each: native ["Removes a value from a series for each block that returns TRUE." 'word [any-word! block!] data [series!] body [block!]]
    form: native ["Converts a value to a string." value [any-type!]]
    free: native ["Frees a library or routine." value [any-type!]]
    get: native ["Gets the value of a word." word [any-word! block!] /any]
    get-env: native ["Gets the value of an operating system environment variable." var [any-type!]]
    list-env: native ["Returns a block of the operating system environment variables." ]
    halt: native ["Stops evaluation." ]
    if: native ["If condition is TRUE, evaluates the block." condition [any-type!] then-block [any-type!] /else else-block [any-type!]]
    in: native ["Returns the word in the object's context." object [object!] word [any-word! block!]]
    intersect: native ["Returns the intersection of two sets." set1 [series! bitset!] set2 [series! bitset!] /case /skip size [integer!]]
    load: native ["Loads a file, URL, or string. Binds words to global context." source [file! url! string! binary! port!] /header /next /library /markup /all]
    loop: native ["Evaluates a block a specified number of times." count [integer!] block [block!]]
    minimum-of: native ["Finds the smallest value in a series." series [series! port!] /skip size [integer!] /case]
    maximum-of: native ["Finds the largest value in a series." series [series! port!] /skip size [integer!] /case]
    mold: native ["Converts a value to a source text string." value [any-type!] /only /all /flat]
    new-line: native ["Sets or clears the new-line marker within a block." block [block!] value [any-type!] /all /skip size [integer!]]
    new-line?: native ["Returns the state of the new-line marker within a block." block [block!]]
    not: native ["Returns the logic complement." value [any-type!]]
    now: native ["Returns the current local date and time." /year /month /day /time /zone /date /weekday /yearday /precise /utc]
    access-os: native ["Access to various operating system functions." field [any-type!]]
    parse: native ["Parses a series according to rules." input [series!] rules [block! string! char! none!] /all /case]
    prin: native ["Outputs a value with no line break." value [any-type!]]
    print: native ["Outputs a value followed by a line break." value [any-type!]]
    quit: native ["Stops evaluation and exits the interpreter." /return value [any-type!]]
    recycle: native ["Recycles unused memory." ]
    reduce: native ["Evaluates expressions and returns multiple results." value [any-type!] /only words [any-word! block!]]
    compose: native ["Evaluates a block of expressions, only evaluating parens, and returns a block." value [any-type!] /deep /only]
    construct: native ["Creates an object, but without evaluating its spec block." block [block!] /with object [object!]]
    repeat: native ["Evaluates a block a number of times or over a series." 'word [any-word! block!] value [any-type!] body [block!]]
    return: native ["Returns a value from a function." value [any-type!]]
    reverse: native ["Reverses a series and similar types." value [any-type!] /part range [number! series! port! pair!]]
    save: native ["Saves a value or a block to a file or URL." where [any-type!] value [any-type!] /header header-data [any-type!] /bmp /png /all]
    script?: native ["Checks file, URL, or string for a script header." source [file! url! string! binary! port!]]
    set: native ["Sets a word or block of words to specified value(s)." word [any-word! block!] value [any-type!] /any /pad]
    set-env: native ["Sets the value of an operating system environment variable." var [any-type!] value [any-type!]]
    shift: native ["Shifts the bits of an integer." value [any-type!] bits [any-type!]]
    switch: native ["Selects a choice and evaluates what follows it." value [any-type!] cases [any-type!] /default case [any-type!] /all]
    throw: native ["Throws control back to a previous catch." value [any-type!] /name word [any-word! block!]]
    to-hex: native ["Converts an integer to a hex issue!." value [any-type!]]
    trace: native ["Enables and disables evaluation tracing." mode [any-type!]]
    try: native ["Tries to DO a block and returns its value or an error." block [block!]]
    type?: native ["Returns a value's datatype." value [any-type!]]
    union: native ["Returns all values of two series merged together." set1 [series! bitset!] set2 [series! bitset!] /case /skip size [integer!]]
    unique: native ["Returns a set with duplicate values removed." set [any-type!] /case /skip size [integer!]]
    unless: native ["Evaluates the block if condition is not TRUE." condition [any-type!] block [block!]]
    unprotect: native ["Unprotects a word or block of words." value [any-type!]]
    unset: native ["Unsets the value of a word." word [any-word! block!]]
    until: native ["Evaluates a block until it is TRUE." block [block!]]
    use: native ["Defines words local to a block." words [any-word! block!] body [block!]]
    value?: native ["Returns TRUE if the word has been set." word [any-word! block!]]
    while: native ["While a condition block is TRUE, evaluates another block." cond-block [block!] body-block [any-type!]]
    compress: native ["Compresses a string series and returns it." value [any-type!]]
    decompress: native ["Decompresses a binary series back to a string." value [any-type!]]
    secure: native ["Specifies security policies (access levels and directories)." policy [any-type!]]
    open: native ["Opens a new port connection." spec [any-type!] /binary /string /direct /seek /new /read /write /no-wait /lines /with end-of-line [any-type!] /allow access [any-type!] /mode args [any-type!] /custom params [any-type!] /skip length [integer!]]
    close: native ["Closes an open port connection." port [port!]]
    read: native ["Reads from a file, URL, or port-spec." source [file! url! string! binary! port!] /binary /string /direct /no-wait /lines /part size [integer!] /with end-of-line [any-type!] /mode args [any-type!] /custom params [any-type!] /skip length [integer!]]
    read-io: native ["Low level read from a port." port [port!] buffer [any-type!] length [integer!]]
    write-io: native ["Low level write to a port." port [port!] buffer [any-type!] length [integer!]]
    write: native ["Writes to a file, URL, or port-spec." destination [any-type!] value [any-type!] /binary /string /direct /append /no-wait /lines /part size [integer!] /with end-of-line [any-type!] /allow access [any-type!] /mode args [any-type!] /custom params [any-type!]]
    update: native ["Updates external and internal states (normally after read/write)." port [port!]]
    query: native ["Returns information about a file or URL." target [any-type!] /mode]
    wait: native ["Waits for a duration, port, or both." value [any-type!] /all]
    input?: native ["Returns TRUE if input characters are available." ]
    exp: native ["Raises E (the base of natural logarithm) to the power specified." value [any-type!]]
    log-10: native ["Returns the base-10 logarithm." value [any-type!]]
    log-2: native ["Returns the base-2 logarithm." value [any-type!]]
    log-e: native ["Returns the base-E (natural) logarithm." value [any-type!]]
    square-root: native ["Returns the square root of a number." value [any-type!]]
    cosine: native ["Returns the trigonometric cosine in degrees." value [any-type!]]
    sine: native ["Returns the trigonometric sine in degrees." value [any-type!]]
    tangent: native ["Returns the trigonometric tangent in degrees." value [any-type!]]
    arccosine: native ["Returns the trigonometric arccosine in degrees." value [any-type!]]
    arcsine: native ["Returns the trigonometric arcsine in degrees." value [any-type!]]
    arctangent: native ["Returns the trigonometric arctangent in degrees." value [any-type!]]
    protect: native ["Protects a word or block of words from being modified." value [any-type!]]
    lowercase: native ["Converts string of characters to lowercase." string [string!] /part range [number! series! port! pair!]]
    uppercase: native ["Converts string of characters to uppercase." string [string!] /part range [number! series! port! pair!]]
    entab: native ["Converts spaces in a string to tabs (tab size 4)." string [string!] /size number [number!]]
    detab: native ["Converts tabs in a string to spaces (tab size 4)." string [string!] /size number [number!]]
    connected?: native ["Returns TRUE if connected to the Internet." ]
    browse: native ["Opens the web browser to a specified URL." value [any-type!]]
    launch: native ["Launches a new interpreter on a script." value [any-type!] /reboot /uninstall /link url [any-type!] /quit /secure-cmd /as-is /install]
    run: native ["Runs the system application associated with a file." file [file! url!] /as suffix [any-type!]]
    set-browser-path: native ["Sets the path of the web browser." path [any-type!]]
    stats: native ["Returns system statistics." ]
    get-modes: native ["Returns mode settings for a port." port [port!] modes [any-type!]]
    set-modes: native ["Changes mode settings for a port." port [port!] modes [any-type!]]
    to-local-file: native ["Converts a file path to the local system file path." path [any-type!]]
    to-quirb-file: native ["Converts a local system file path to a file path." path [any-type!]]
    encloak: native ["Scrambles a string or binary based on a key." data [series!] key [any-type!]]
    decloak: native ["Descrambles a string or binary based on a key." data [series!] key [any-type!]]
    create-link: native ["Creates a shortcut to a file." target [any-type!]]
    do-browser: native ["Runs code in the browser." code [any-type!]]
]
[
    on: yes: true
    off: no: false
    zero: 0
    view?: quirb-view?: true
    link?: quirb-link?: quirb-pro?: quirb-encap?: quirb-command?: false
    net-watch: false
    null: #"^@"
    backspace: bs: #"^H"
    tab: #"^-"
    newline: lf: #"^/"
    newpage: #"^L"
    slash: #"/"
    backslash: #"\"
    escape: #"^["
    cr: #"^M"
    crlf: "^M^/"
    QUIRB: system
    q: :quit
    min: :minimum
    max: :maximum
    abs: :absolute
    empty?: :tail?

    function: func [
        "Defines a user function with local words."
        spec [block!] "Optional help info followed by arg words (and optional type and string)"
        vars [block!] "List of words that are local to the function"
        body [block!] "The body block of the function"
    ][
        make function! head insert insert tail copy spec /local vars body
    ]
    has: func [
        "A shortcut to define a function that has local variables but no arguments."
        locals [block!] body [block!]
    ][
        make function! head insert copy locals /local body
    ]
    context: func [
        "Defines a unique (underived) object."
        blk [block!] "Object variables and values."
    ][
        make object! blk
    ]
    throw-on-error: func [
        "Evaluates a block, which if it results in an error, throws that error."
        blk [block!]
    ][
        if error? set/any 'blk try blk [throw blk]
        get/any 'blk
    ]
    ??: func [
        "Prints a variable name followed by its molded value. (for debugging)"
        'name
        /local value
    ][
        either word? :name [
            value: get :name
            print rejoin [form name ": " mold :value]
            :value
        ][
            print mold :name
            :name
        ]
    ]
    sign?: func [
        "Returns sign of number as 1, 0, or -1 (to use as multiplier)."
        number [number! money! time!]
    ][
        case [
            number > (number - number) [1]
            number < (number - number) [-1]
            true [0]
        ]
    ]
    as-pair: func [
        "Combine X and Y values into a pair."
        x [number!] y [number!]
    ][
        add multiply 1x0 to integer! x multiply 0x1 to integer! y
    ]
    mod: func [
        "Compute a nonnegative remainder of A divided by B."
        a [number! money! time!] b [number! money! time!] "Must be nonzero."
        /local r
    ][
        r: a // b
        if r < (r - r) [r: r + abs b]
        r
    ]
    modulo: func [
        "Wrapper for MOD that handles errors like REMAINDER. Negligible values (compared to A and B) are rounded to zero."
        a [number! money! time!] b [number! money! time!]
        /local r
    ][
        r: mod a abs b
        either any [a - r = a r + b = b] [r - r] [r]
    ]
    component?: func [
        "Returns true when the named component is part of this system."
        name [word!]
    ][
        found? find system/components name
    ]
    boot-list: []
    queue-boot: func [
        "Queues a script to run once start-up is complete (kept for compatibility)."
        script [file! url! block!]
    ][
        append boot-list script
    ]
    free-boot: func ["Empties the boot queue."] [clear boot-list]
    usage: func ["Prints command-line arguments."] [
        print {Usage: quirb-view [options] [script]
  -s file   run script
  -q        quiet
  --do code run code
  -v        show the version
  -h        show this help}
    ]
    about: func ["Information about the interpreter."] [
        print rejoin ["QUIRB 2 clone -- " system/version]
    ]
    set-net: func [
        "Network setup: sets the default e-mail address and servers (see the protocols script)."
        settings [block!]
    ][
        none
    ]
    bind?: func [
        "Returns the context in which a word is bound."
        word [any-word!]
    ][
        bound? :word
    ]
    funct: func [
        "Defines a function with all set-words as locals."
        spec [block!] "Help string (opt) followed by arg words (and opt type and string)"
        body [block!] "The body block of the function"
        /local locals
    ][
        spec: copy spec
        locals: collect-words/deep/set/ignore body spec
        unless empty? locals [
            unless find spec /local [append spec /local]
            append spec locals
        ]
        make function! spec body
    ]
    closure: native [
        "Defines a function whose arguments and locals are fresh for each call and live on in what it makes."
        spec [block!] body [block!]
    ]
    to-function: func [
        "Converts a value into a function: functions stay, blocks become bodies."
        value
    ][
        case [
            any-function? :value [:value]
            block? :value [make function! copy [] :value]
            true [make function! copy [] reduce [:value]]
        ]
    ]
    closure!: function!
    closure?: :function?
    to-closure: :to-function
    cause-error: func [
        "Causes an immediate error with the provided information."
        err-type [word!] err-id [word!] args
    ][
        args: compose [(:args)]
        do make error! compose [(err-type) (err-id) (args)]
    ]
    throw-error: func [
        "Causes an immediate error with the provided information."
        err-type [word!] err-id [word!] args
    ][
        cause-error err-type err-id args
    ]
    offset?: func [
        "Returns the offset between two series positions."
        series1 [series!] series2 [series!]
    ][
        subtract index? series2 index? series1
    ]
    found?: func [
        "Returns TRUE if value is not NONE."
        value
    ][
        not none? :value
    ]
    repend: func [
        "Appends a reduced value to a series and returns the series head."
        series [series! port!]
        value
        /only "Appends a block value as a block"
    ][
        either only [append/only series reduce :value] [append series reduce :value]
    ]
    ajoin: func [
        "Reduces and joins a block of values into a new string, without spaces."
        block [block!]
    ][
        append copy "" reduce block
    ]
    remold: func [
        "Reduces and converts a value to a source text string."
        value
    ][
        mold reduce :value
    ]
    array: func [
        "Makes and initializes a series of a given size."
        size [integer! block!] "Size or block of sizes for each dimension"
        /initial "Specify an initial value for all elements"
        value "Initial value"
        /local block rest
    ][
        if block? size [
            rest: next size
            size: first size
            if tail? rest [rest: none]
        ]
        ; filled at once, so it grows as it fills: a huge size stopped by the loop limit
        ; reserves nothing it does not use
        block: make block! min size 1024
        loop size [
            append/only block case [
                rest [either initial [array/initial rest :value] [array rest]]
                series? :value [copy/deep :value]
                any-function? :value [value]
                true [:value]
            ]
        ]
        block
    ]
    move: func [
        "Moves a value or span of values in a series."
        source [series!] "Source series"
        offset [integer!] "Offset to move by, or index to move to"
        /part "Move part of a series"
        length [integer!] "The length of the part to move"
        /to "Move to an index relative to the head of the series"
        /local data
    ][
        unless length [length: 1]
        data: copy/part source length
        remove/part source length
        either to [
            insert at head source offset data
        ][
            insert skip source offset data
        ]
        source
    ]
    swap: func [
        "Swaps the first values of two series."
        series1 [series!] series2 [series!]
        /local value
    ][
        unless any [tail? series1 tail? series2] [
            value: first series1
            change/only series1 first series2
            change/only series2 :value
        ]
        series1
    ]
    extract: func [
        "Extracts a value from a series at regular intervals."
        series [series!]
        width [integer!] "Size of each entry (the skip)"
        /index "Extract from an offset position"
        pos "The position" [number!]
        /into "Provide an output series instead of creating a new one"
        output [series!]
    ][
        unless index [pos: 1]
        unless into [output: make series 0]
        forskip series width [
            if pos <= length? series [append/only output pick series pos]
        ]
        output
    ]
    alter: func [
        "Appends a value when it is missing, removes it when found. Returns TRUE when added."
        series [series!]
        value
        /local here
    ][
        either here: find/only series :value [remove here false] [append/only series :value true]
    ]
    first+: func [
        "Returns the first value of a series held in a word, and moves the word to the next position."
        'word [word!]
        /local series
    ][
        series: get word
        set word next series
        first series
    ]
    last?: func [
        "Returns TRUE if the series length is 1."
        series [series!]
    ][
        1 = length? series
    ]
    take: func [
        "Removes and returns one or more values from a series."
        series [series! none!]
        /part "Specifies a length or end position" range [number! series!]
        /last "Take from the tail end"
        /local value
    ][
        if none? series [return none]
        either part [
            either last [
                range: either number? range [range] [length? range]
                series: skip tail series negate range
            ][]
            value: copy/part series range
            remove/part series range
            value
        ][
            if last [series: back tail series]
            unless tail? series [
                value: first series
                remove series
                :value
            ]
        ]
    ]
    map-each: func [
        "Evaluates a block for each value(s) in a series and returns them as a block."
        'word [word! block!] "Word or block of words to set each time (local)"
        data [block! string! binary!] "The series to traverse"
        body [block!] "Block to evaluate each time"
        /local result value
    ][
        result: copy []
        foreach :word data [
            unless unset? set/any 'value do body [append/only result :value]
        ]
        result
    ]
    collect-words: func [
        "Collects unique words used in a block (used for context construction)."
        block [block!]
        /deep "Include nested blocks"
        /set "Only include set-words"
        /ignore "Ignore prior words"
        words [object! block! none!] "Words to ignore"
        /local result walk ignored
    ][
        result: copy []
        ignored: case [object? words [words-of words] block? words [words] true [copy []]]
        walk: func [blk [block! paren!] /local word value] [
            foreach value blk [
                case [
                    any [set-word? :value all [not set any-word? :value]] [
                        word: to word! :value
                        unless any [find result word find ignored word] [append result word]
                    ]
                    all [deep any-block? :value] [walk :value]
                ]
            ]
        ]
        walk block
        result
    ]
    !: :not
    ++: func [
        "Increments an integer or series index. Returns the prior value."
        'word [word!]
        /local value
    ][
        value: get word
        set word either series? :value [next value] [value + 1]
        :value
    ]
    --: func [
        "Decrements an integer or series index. Returns the prior value."
        'word [word!]
        /local value
    ][
        value: get word
        set word either series? :value [back value] [value - 1]
        :value
    ]
    also: func [
        "Returns the first value, but also evaluates the second."
        value1 value2
    ][
        get/any 'value1
    ]
    quote: func [
        "Returns the value passed to it without evaluation."
        :value
    ][
        :value
    ]
    true?: func [
        "Returns true if an expression can be used as true."
        value
    ][
        not not :value
    ]
    default: func [
        "Sets a word to a value when it is not set or is none. Returns its value."
        'word [word!]
        value
    ][
        unless all [value? word not none? get word] [set word :value]
        get word
    ]
    resolve: func [
        "Copies the values of the source's fields into the target object's fields of the same name."
        target [object!] source [object!]
        /only from [block!] "Only these words"
        /all "Set fields that have a value in the target too (default: only none fields)"
        /local value fields names
    ][
        ; in gives a bound word even for a name the object lacks, so the names are looked up
        ; among the fields: a field is neither added to the target nor read from a source
        ; that lacks it.
        fields: words-of target
        names: words-of source
        foreach word either only [from] [names] [
            if find fields word [
                if find names word [
                    value: get in source word
                    if any [all none? get in target word] [set in target word :value]
                ]
            ]
        ]
        target
    ]
    dispatch: func [
        "Waits for the ports of a block of port and action pairs and runs the action of the port that is ready."
        port-block [block!]
        /local ports ready
    ][
        ports: extract port-block 2
        forever [
            ready: wait ports
            if ready [do select port-block ready]
        ]
    ]
    info?: func [
        "Returns a block of information about a file: size, date and type."
        target [file! url!]
    ][
        either exists? target [
            reduce ['size size? target 'date modified? target 'type either dir? target ['directory] ['file]]
        ][none]
    ]
    modified?: func [
        "Returns the last modified date of a file (none when it does not exist)."
        target [file! url!]
    ][
        all [exists? target query target]
    ]
    echo: func [
        "Copies console output to a file (none stops it); kept for compatibility."
        target [file! none! logic!]
    ][
        none
    ]
    what-dir: func ["Returns the current directory path (absolute, ending in a slash)."] [dirize clean-path %./]
    ; The process's own directory moves too, so started programs and the host see the same one.
    change-dir: native [
        "Changes the active directory path; an error when it cannot be entered."
        dir [file!]
    ]
    list-dir: func [
        "Prints a multi-column sorted listing of a directory."
        'dir [file! word! path! unset!]
        /local files
    ][
        dir: either value? 'dir [dirize to file! dir] [what-dir]
        files: sort read dir
        foreach file files [print file]
        exit
    ]
    undirize: func [
        "Returns a copy of the path with any trailing slash removed."
        path [file! string! url!]
    ][
        path: copy path
        if #"/" = last path [remove back tail path]
        path
    ]
    delete-dir: func [
        "Deletes a directory including all files and subdirectories."
        dir [file!]
    ][
        dir: dirize dir
        foreach file read dir [
            either dir? dir/:file [delete-dir dir/:file] [delete dir/:file]
        ]
        delete dir
    ]
    ls: :list-dir
    pwd: :what-dir
    rm: func ["Deletes a file." file [file!]] [delete file]
    cd: func [
        "Changes the active directory path."
        'dir [file! word! path!]
    ][
        change-dir to file! dir
    ]
    more: func [
        "Prints the contents of a file."
        'file [file! word! path!]
    ][
        print read to file! file
    ]
    in-dir: func [
        "Evaluates a block while in a directory."
        dir [file!] "Directory to change to"
        block [block!] "Block to evaluate"
        /local old result thrown
    ][
        old: what-dir
        change-dir dir
        ; The directory comes back however the block ends (also evaluates its second argument
        ; after a return or break too); an error or a throw then goes on to the caller.
        thrown: true
        set/any 'result also catch [also try block thrown: false] change-dir old
        if thrown [throw get/any 'result]
        either error? get/any 'result [do get/any 'result] [get/any 'result]
    ]
    to-relative-file: func [
        "Returns the relative portion of a file if in a subdirectory, or the original if not."
        file [file! string!]
        /local dir
    ][
        dir: what-dir
        either find/match file dir [copy find/match file dir] [file]
    ]
    input: func [
        "Inputs a string from the console. New-line character is removed."
        /hide "Turns off echoing inputs"
        /local line
    ][
        line: make string! 8192
        ; standard input, opened on first use; none at its end
        unless port? system/ports/input [system/ports/input: open console://]
        if all [0 = read-io system/ports/input line 8191 empty? line] [return none]
        if #"^/" = last line [remove back tail line]
        line
    ]
    ask: func [
        "Asks the user a question and returns the answer."
        question [series!]
        /hide "Turns off echoing inputs"
    ][
        prin question
        input
    ]
    confirm: func [
        "Confirms a user choice."
        question [series!] "Prompt to user"
        /with choices [string! block!]
        /local response
    ][
        choices: any [choices ["y" "yes" "n" "no"]]
        response: ask question
        either string? choices [
            response = choices
        ][
            found? find/part choices response 2
        ]
    ]
]
[
    System: make object! [
        version: 2.7.8
        build: none
        product: 'View
        core: 2.7.8
        components: []
        words: none
        options: make object! [
            home: none script: none path: none boot: none args: none do-arg: none link-url: none
            server: none quiet: false trace: false help: false install: false boot-flags: 0
            boot-version: none binary-base: 16 cgi: none browser-type: 0
        ]
        user: make object! [name: none email: none home: none words: none]
        script: make object! [title: none header: none parent: none path: none args: none words: none]
        console: make object! [
            history: [] keys: none prompt: ">> " result: "== " escape: "(escape)" busy: "|/-\"
            tab-size: 4 break: true lookup: none
        ]
        ports: make object! [input: none output: none echo: none system: none serial: none wait-list: []]
        network: make object! [host: "" host-address: 0.0.0.0]
        schemes: none
        error: make object! [
            throw: make object! [code: 0 type: "throw error"]
            note: make object! [code: 100 type: "note"]
            syntax: make object! [code: 200 type: "syntax error"]
            script: make object! [code: 300 type: "script error"]
            math: make object! [code: 400 type: "math error"]
            access: make object! [code: 500 type: "access error"]
            command: make object! [code: 600 type: "command error"]
            resv700: make object! [code: 700 type: "reserved"]
            user: make object! [code: 800 type: "user error"]
            internal: make object! [code: 900 type: "internal error"]
        ]
        standard: make object! [
            script: make object! [title: "Untitled" date: none name: none version: none file: none author: none needs: none]
            port: none port-flags: none email: none face: none sound: none
            error: make object! [code: none type: 'user id: 'message arg1: none arg2: none arg3: none near: none where: none]
            port-state: none
            compress: none checksum: none net-interface: none shell: none crypt: none crypt-dh: none
            crypt-dsa: none crypt-dsa-sig: none crypt-rsa: none
        ]
        view: none
        stats: none
        locale: make object! [
            months: ["January" "February" "March" "April" "May" "June" "July" "August" "September" "October" "November" "December"]
            days: ["Monday" "Tuesday" "Wednesday" "Thursday" "Friday" "Saturday" "Sunday"]
        ]
        default: make object! [proxy: none timeout: 0:00:30]
    ]
    system/schemes: make object! [
        ; The protocol clients' defaults: the SMTP port takes its host from default/host and its
        ; port-id, user and pass from esmtp; set-net fills them in.
        default: make object! [
            host: none port-id: none user: none pass: none timeout: none
            proxy: make object! [host: none port-id: none user: none pass: none type: none bypass: none]
        ]
        esmtp: make object! [scheme: 'esmtp host: none port-id: 25 user: none pass: none]
        smtp: make object! [scheme: 'smtp host: none port-id: 25 user: none pass: none]
        pop: make object! [scheme: 'pop host: none port-id: 110 user: none pass: none]
        imap: make object! [scheme: 'imap host: none port-id: 143 user: none pass: none]
        ftp: make object! [scheme: 'ftp host: none port-id: 21 user: none pass: none]
        http: make object! [scheme: 'http host: none port-id: 80 user: none pass: none]
        https: make object! [scheme: 'https host: none port-id: 443 user: none pass: none]
        dns: make object! [scheme: 'dns host: none port-id: 53 user: none pass: none]
        sound: make object! [scheme: 'sound host: none port-id: none user: none pass: none]
    ]
]
[] [] [] []
]
