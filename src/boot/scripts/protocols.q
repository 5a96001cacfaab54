QUIRB [
    title: "QUIRB Internet Protocols"
    purpose: {Network helpers and the mail functions built on the protocol clients: Internet dates,
        header and address parsing, importing messages, and send and resend through the SMTP port.}
]

cp: copy*: :copy

net-error: func [
    "Raises a network (access) error with a message."
    info [string! block!] "The message, or a block formed into one"
][
    cause-error 'access 'protocol form info
]

net-utils: make object! [
    net-log: func [
        "Prints a network trace line when net-watch is true; returns the data."
        data "What to log"
        /send "Marks data going out"
        /recv "Marks data coming in"
    ][
        if net-watch [
            print ["net-log:" either send [">"] [either recv ["<"] ["-"]] either block? :data [form :data] [:data]]
        ]
        :data
    ]
    url-parser: make object! [
        parse-url: func [
            {Splits a URL into an object of scheme, user, pass, host, port-id, path and target.
            Credentials are percent-decoded; path is the directory part and target the file.}
            url [url! string!]
            /local text mark authority rest creds result slash
        ][
            text: form url
            unless mark: find text "://" [return none]
            result: make object! [
                scheme: to word! copy/part text mark
                user: pass: host: port-id: path: target: none
            ]
            rest: skip mark 3
            authority: copy/part rest any [find rest "/" tail rest]
            rest: skip rest length? authority
            if creds: find/last authority "@" [
                result/user: copy/part authority creds
                authority: next creds
                if mark: find result/user ":" [
                    result/pass: dehex copy next mark
                    clear mark
                ]
                result/user: dehex result/user
            ]
            either mark: find authority ":" [
                result/host: copy/part authority mark
                result/port-id: attempt [to integer! next mark]
            ][
                result/host: copy authority
            ]
            unless empty? rest [
                rest: next rest
                either slash: find/last rest "/" [
                    result/path: copy/part rest next slash
                    result/target: copy next slash
                ][
                    result/target: copy rest
                ]
                if empty? result/target [result/target: none]
                if all [result/path empty? result/path] [result/path: none]
            ]
            result
        ]
    ]
]

to-itime: func [
    "Returns an Internet time text: hours, minutes and seconds of two digits each."
    time [time!]
    /local pad
][
    pad: func [n] [n: form n either 1 = length? n [join "0" n] [n]]
    rejoin [pad time/hour ":" pad time/minute ":" pad to integer! time/second]
]

to-idate: func [
    {Returns an Internet date text, as mail headers write dates: "Tue, 15 Nov 1994 08:12:31 +0100".}
    date [date!]
    /local zone pad
][
    pad: func [n] [n: form n either 1 = length? n [join "0" n] [n]]
    zone: any [date/zone 0:00]
    rejoin [
        pick ["Mon" "Tue" "Wed" "Thu" "Fri" "Sat" "Sun"] date/weekday ", "
        pad date/day " "
        pick ["Jan" "Feb" "Mar" "Apr" "May" "Jun" "Jul" "Aug" "Sep" "Oct" "Nov" "Dec"] date/month " "
        date/year " "
        to-itime any [date/time 0:00] " "
        either zone < 0:00 ["-"] ["+"]
        pad abs zone/hour
        pad abs zone/minute
    ]
]

set-net: func [
    {Network set-up: [from-email smtp-host pop-host proxy-host proxy-port proxy-type
    esmtp-user esmtp-pass]. Values that are none or missing are left as they are.}
    settings [block!]
    /local item
][
    settings: reduce settings
    if item: pick settings 1 [system/user/email: item]
    if item: pick settings 2 [system/schemes/default/host: form item]
    if item: pick settings 3 [system/schemes/pop/host: form item]
    if item: pick settings 4 [system/schemes/default/proxy/host: form item]
    if item: pick settings 5 [system/schemes/default/proxy/port-id: item]
    if item: pick settings 6 [system/schemes/default/proxy/type: item]
    if item: pick settings 7 [system/schemes/esmtp/user: form item]
    if item: pick settings 8 [system/schemes/esmtp/pass: form item]
    none
]

; PARSE rules for the header of a mail message, with CR LF already turned into LF. They fill
; header-rules/fields with pairs of a name and a value text; a line that starts with a space or a
; tab continues the value before it.
header-rules: make object! [
    fields: none
    name: value: none
    name-chars: charset [#"A" - #"Z" #"a" - #"z" #"0" - #"9" "-_."]
    blank: charset " ^-"
    field: [
        copy name some name-chars any blank ":" copy value to newline newline
        (append fields reduce [name trim any [value copy ""]])
        any [
            some blank copy value to newline newline
            (append last fields join " " trim any [value copy ""])
        ]
    ]
    rules: [any [field | thru newline]]
    parse-header: func [
        "Returns a block of name and value texts from the header lines."
        text [string!]
    ][
        fields: copy []
        text: deline text
        if all [not empty? text newline <> last text] [text: join text newline]
        parse/all text rules
        fields
    ]
]

parse-header-date: func [
    {Parses an Internet date text ("Tue, 15 Nov 1994 08:12:31 +0100", with or without the day
    name and the seconds, a two-digit year, or a zone name such as GMT or EST) into a date!.
    Returns none when the text is no such date.}
    data [string!]
    /local parts part separators token day month year time zone zones sign date
][
    zones: ["UT" 0:00 "UTC" 0:00 "GMT" 0:00 "Z" 0:00 "EST" -5:00 "EDT" -4:00 "CST" -6:00 "CDT" -5:00
        "MST" -7:00 "MDT" -6:00 "PST" -8:00 "PDT" -7:00]
    separators: charset " ^-,^M^/"
    token: complement charset " ^-,^M^/()"
    parts: copy []
    ; Words and numbers, without the separators and any comment in parentheses.
    parse/all data [
        any [
            some separators
            | "(" [thru ")" | to end]
            | copy part some token (append parts part)
            | skip
        ]
    ]
    if all [not empty? parts not find "0123456789" first first parts] [remove parts]
    if any [4 > length? parts 5 < length? parts] [return none]
    set [day month year time zone] parts
    attempt [
        month: index? find ["Jan" "Feb" "Mar" "Apr" "May" "Jun" "Jul" "Aug" "Sep" "Oct" "Nov" "Dec"] month
        day: to integer! day
        if all [2 >= length? year (to integer! year) < 50] [year: join "20" year]
        year: to integer! year
        if year < 100 [year: year + 1900]
        unless find time ":" [return none]
        time: to time! time
        zone: either zone [
            either find "+-" first zone [
                sign: either #"-" = first zone [-1] [1]
                zone: next zone
                sign * to time! rejoin [copy/part zone 2 ":" copy/part skip zone 2 2]
            ][
                select zones uppercase zone
            ]
        ][0:00]
        date: make date! reduce [day month year]
        date/time: time
        date/zone: any [zone 0:00]
        date
    ]
]

Root-Protocol: make object! [
    scheme: port-id: port-flags: none
    open-check: close-check: write-check: none
    init: func [
        "Fills a port object's fields from a URL or a spec block."
        port [object!] spec [url! block!]
        /local parts
    ][
        either url? spec [
            if parts: net-utils/url-parser/parse-url spec [
                foreach word [scheme user pass host port-id path target] [
                    if in port word [set in port word get in parts word]
                ]
            ]
        ][
            foreach [word value] spec [
                if all [set-word? word in port to word! word] [set in port to word! word value]
            ]
        ]
        port
    ]
    open: close: read: write: func [
        "Protocol clients are built in: open and use the port natively."
        port
    ][
        net-error ["no script handler for" port/scheme]
    ]
]

; PARSE rules for a list of mail addresses ("Name" <a@b.c>, d@e.f (Comment), Group: g@h.i;).
; mail-list-rules/addresses receives the addresses found.
mail-list-rules: make object! [
    addresses: none
    item: none
    blank: charset " ^-^M^/"
    atom: complement charset {^- ^M^/,<>()"[];:}
    quoted: complement charset {"\}
    keep: func [text] [
        if all [text find text "@"] [append addresses to email! trim copy text]
    ]
    rules: [
        any [
            some blank
            | {"} any [{\} skip | quoted] {"}
            | "(" thru ")"
            | "<" copy item to ">" skip (keep item)
            | copy item some atom (keep item)
            | skip
        ]
    ]
]

parse-email-addrs: func [
    {Returns a block of the e-mail addresses found in a header text such as
    "Joe <joe@example.com>, ann@example.com (Ann)".}
    text [string!]
][
    mail-list-rules/addresses: copy []
    parse/all text mail-list-rules/rules
    mail-list-rules/addresses
]

import-email: func [
    {Makes an object of a mail message's header fields (from the system/standard/email prototype,
    plus any other fields the message has) and its content. To, CC, BCC, From and Reply-To become
    blocks of email! addresses; the other fields are texts.}
    message [string!] "The whole message: header lines, an empty line, then the content"
    /local text split header body spec fields name value word known
][
    text: deline copy message
    either split: find text "^/^/" [
        header: copy/part text next split
        body: copy skip split 2
    ][
        header: text
        body: copy ""
    ]
    fields: header-rules/parse-header header
    known: make system/standard/email []
    foreach word words-of known [set in known word none]
    spec: copy []
    foreach [name value] fields [
        word: to word! name
        either word: in known word [
            either get word [
                if find [to cc bcc] word [set word rejoin [get word ", " value]]
            ][
                set word value
            ]
        ][
            unless find spec to set-word! name [append spec reduce [to set-word! name value]]
        ]
    ]
    known: make known spec
    foreach word [to cc bcc from reply-to] [
        if string? get in known word [set in known word parse-email-addrs get in known word]
    ]
    known/content: body
    known
]

; ---- sending mail ----

mail-utils: make object! [
    one-line: func [
        "A header value on one line: a line break in a value would start a header line of its own."
        value
        /local out
    ][
        either block? value [
            out: copy ""
            foreach item value [
                unless empty? out [append out ", "]
                append out form item
            ]
        ][
            out: either date? value [to-idate value] [form value]
        ]
        replace/all replace/all out "^M" " " "^/" " "
    ]
    header-text: func [
        "The header object as header lines, fields in order; none fields and the content left out."
        header [object!]
        /local out value
    ][
        out: copy ""
        foreach word words-of header [
            value: get in header word
            if all [value not find [content self] word any [string? value block? value scalar? value any-string? value]] [
                append out rejoin [form word ": " one-line value newline]
            ]
        ]
        out
    ]
    merge: func [
        "The header with the fields of another object that are not none (added when it lacks them)."
        header [object!] fields [object!]
        /local spec value
    ][
        spec: copy []
        foreach word words-of fields [
            value: get in fields word
            if all [value not find [self content] word] [
                either in header word [set in header word value] [append spec reduce [to set-word! word value]]
            ]
        ]
        either empty? spec [header] [make header spec]
    ]
    first-line: func [
        "The first line of a text (at most 60 characters), for a subject."
        text [string!]
        /local line
    ][
        line: trim copy/part text any [find text newline tail text]
        if 60 < length? line [line: copy/part line 60]
        line
    ]
    address-list: func [
        "The addresses of an email!, a text, or a block of them."
        value
        /local out
    ][
        out: copy []
        foreach item either block? value [reduce value] [reduce [value]] [
            case [
                email? item [append out item]
                any [string? item url? item] [append out parse-email-addrs form item]
            ]
        ]
        out
    ]
    ; A failed transaction closes the mail connection itself before its error arrives here.
    deliver: func [
        "Opens the SMTP port with the defaults of system/schemes, sends one mail, closes the port."
        from [email! string!] recipients [block!] text [string!]
        /local port
    ][
        if empty? recipients [net-error "no recipient address"]
        port: open [scheme: 'esmtp]
        unless port/host [net-error "no SMTP server: set one with set-net"]
        insert port reduce [from recipients text]
        close port
    ]
]

send: func [
    {Sends a message to an address, or to each address of a block (one message each unless /only),
    through the SMTP server of set-net (system/schemes/default/host).}
    address [email! block!] "An address or a block of addresses"
    message "The text of the message; its first line is the subject unless one is given"
    /only "Sends one message to all addresses"
    /header "Uses your own header object"
    header-obj [object!] "The header (fields as in system/standard/email)"
    /attach "Attaches files"
    files [file! block!] "Files, or [name data] blocks, to attach"
    /subject "Sets the subject"
    subj "The subject"
    /show "Shows all recipients in the To field"
    /local addresses from head text boundary to-field
][
    addresses: mail-utils/address-list address
    if empty? addresses [net-error "send: no recipient address"]
    from: any [all [header header-obj/from] system/user/email]
    if block? from [from: first from]
    if string? from [from: first parse-email-addrs from]
    unless any [email? from string? from] [net-error "send: no sender address (set one with set-net)"]
    text: either string? message [copy message] [mold message]
    head: make system/standard/email []
    if header [head: mail-utils/merge head header-obj]
    head/From: any [head/From from]
    if subject [head/Subject: subj]
    unless head/Subject [head/Subject: mail-utils/first-line text]
    unless head/Date [head/Date: to-idate now]
    if attach [
        ; Base64 lines hold no "-", so only the text could hold the boundary: it depends on the text.
        boundary: rejoin ["--QUIRB-part-" checksum text "-" random 1000000000]
        head/MIME-Version: "1.0"
        head/Content-Type: rejoin [{multipart/mixed; boundary="} boundary {"}]
        text: build-attach-body text either block? files [files] [reduce [files]] boundary
    ]
    either only [
        head/To: either show [addresses] ["undisclosed-recipients:;"]
        mail-utils/deliver from addresses rejoin [mail-utils/header-text head newline text]
    ][
        foreach to-field addresses [
            head/To: either show [addresses] [to-field]
            mail-utils/deliver from reduce [to-field] rejoin [mail-utils/header-text head newline text]
        ]
    ]
    exit
]

resend: func [
    "Relays a whole message (text, or an object from import-email) to other addresses."
    to [email! block!] "An address or a block of addresses"
    from [email!] "The sender of the envelope"
    message [string! object!] "The message to pass on"
][
    if object? message [
        message: rejoin [mail-utils/header-text message newline any [message/content ""]]
    ]
    mail-utils/deliver from mail-utils/address-list to message
    exit
]

build-attach-body: func [
    {Returns a multipart MIME body: the text, then each file Base64-encoded.}
    body [string!] "The text of the message"
    files [block!] "Files, or [name data] blocks"
    boundary [string!] "The boundary between the parts"
    /local out name data encoded
][
    out: rejoin [
        "This is a multi-part message in MIME format." newline newline
        "--" boundary newline
        "Content-Type: text/plain; charset=us-ascii" newline newline
        body newline
    ]
    foreach file files [
        either block? file [
            name: form first file
            data: second file
        ][
            name: form second split-path file
            data: read/binary file
        ]
        if string? data [data: to binary! data]
        encoded: enbase data
        append out rejoin [
            "--" boundary newline
            {Content-Type: application/octet-stream; name="} name {"} newline
            "Content-Transfer-Encoding: base64" newline
            {Content-Disposition: attachment; filename="} name {"} newline newline
        ]
        while [not empty? encoded] [
            append out copy/part encoded 76
            append out newline
            encoded: skip encoded 76
        ]
    ]
    append out rejoin ["--" boundary "--" newline]
    out
]

read-net: func [
    "Reads a resource from the network as binary; none when it cannot be had."
    url [url!]
    /progress "Calls a function with the total and received sizes when done"
    callback [function! none!]
    /local data
][
    data: attempt [read/binary url]
    if all [progress :callback data] [callback length? data length? data]
    data
]

system/network/host: any [attempt [read dns://] ""]
system/network/host-address: 0.0.0.0
system/standard/email: make object! [
    To: CC: BCC: From: Reply-To: Date: Subject: Return-Path: Organization: Message-Id: Comment: none
    X-QUIRB: "QUIRB 2 clone"
    MIME-Version: Content-Type: Content: none
]
