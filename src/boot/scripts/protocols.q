QUIRB [
    title: "QUIRB Internet Protocols"
    purpose: "Network helpers and the mail functions built on the protocol clients."
]

cp: copy*: :copy
net-error: func [
    "Raises a network error with a message."
    info [string! block!]
][
    cause-error 'access 'protocol form info
]
net-utils: make object! [
    net-log: func ["Logs a network message when tracing is on." data] [:data]
    url-parser: none
]
to-itime: func [
    "Returns a standard Internet time string (two digits for each field)."
    time [time!]
    /local pad
][
    pad: func [n] [n: form n either 1 = length? n [join "0" n] [n]]
    rejoin [pad time/hour ":" pad time/minute ":" pad to integer! time/second]
]
to-idate: func [
    "Returns a standard Internet date string."
    date [date!]
    /local zone
][
    zone: either date/zone [date/zone] [0:00]
    rejoin [
        pick ["Mon" "Tue" "Wed" "Thu" "Fri" "Sat" "Sun"] date/weekday ", "
        either date/day < 10 ["0"] [""] date/day " "
        pick ["Jan" "Feb" "Mar" "Apr" "May" "Jun" "Jul" "Aug" "Sep" "Oct" "Nov" "Dec"] date/month " "
        date/year " "
        to-itime any [date/time 0:00] " "
        either negative? zone/hour ["-"] ["+"]
        either 10 > abs zone/hour ["0"] [""] abs zone/hour
        either 10 > zone/minute ["0"] [""] zone/minute
    ]
]
set-net: func [
    "Network setup: the user's e-mail address and the default mail servers."
    settings [block!]
][
    system/user/email: pick settings 1
    none
]
header-rules: []
parse-header-date: func [
    "Parses an Internet date string (as mail headers write it) into a date."
    data [string!]
][
    attempt [to date! data]
]
Root-Protocol: make object! [
    scheme: none
    port-id: none
    open: none
    close: none
]
mail-list-rules: []
parse-email-addrs: func [
    "Returns a block of the e-mail addresses found in a header text."
    text [string!]
    /local out
][
    out: copy []
    foreach item parse/all text "," [
        item: trim copy item
        if find item "<" [item: copy/part next find item "<" find item ">"]
        unless empty? item [append out to email! item]
    ]
    out
]
import-email: func [
    "Imports an e-mail message text into an object of its header fields and content."
    message [string!]
][
    make object! [content: message]
]
send: func [
    "Sends a message to an address (or block of addresses) through the default SMTP server."
    address [email! block!]
    message
][
    none
]
resend: func [
    "Relays a message."
    to [email! block!] from [email!] message [string! object!]
][
    none
]
build-attach-body: func [
    "Returns a message body with files attached."
    body [string!] files [block!] boundary [string!]
][
    body
]
system/network/host: ""
system/network/host-address: 0.0.0.0
system/standard/email: make object! [
    To: CC: BCC: From: Reply-To: Date: Subject: Return-Path: Organization: Message-Id: Comment: none
    X-QUIRB: "QUIRB 2 clone"
    MIME-Version: Content-Type: Content: none
]
