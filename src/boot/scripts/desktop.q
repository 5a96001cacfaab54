QUIRB [
    title: "View Desktop"
    purpose: {Colours, face helpers, face access, popups and requesters, the layout dialect
        (system/view/vid with its styles and feels) and the desktop.}
]

; This script runs at every start, so it only defines things: no loops, no windows, no files.
; Style prototypes are made once here; layout clones them per face.

; ---- named colours ----
black: 0.0.0 coal: 64.64.64 gray: 128.128.128 pewter: 170.170.170 silver: 192.192.192
snow: 240.240.240 white: 255.255.255 blue: 0.0.255 green: 0.255.0 cyan: 0.255.255
red: 255.0.0 yellow: 255.255.0 magenta: 255.0.255 navy: 0.0.128 leaf: 0.128.0 teal: 0.128.128
maroon: 128.0.0 olive: 128.128.0 purple: 128.0.128 orange: 255.150.10 oldrab: 72.72.16
brown: 139.69.19 coffee: 76.26.0 sienna: 160.82.45 crimson: 220.20.60 violet: 72.0.90
brick: 178.34.34 pink: 255.164.200 gold: 255.205.40 tan: 222.184.135 beige: 255.228.196
ivory: 255.255.240 linen: 250.240.230 khaki: 179.179.126 wheat: 245.222.129 aqua: 40.100.130
forest: 0.48.0 water: 80.108.142 papaya: 255.80.37 sky: 164.200.255 mint: 100.136.116
yello: 255.240.120 base-color: 200.200.200 quirb-blue: 38.58.108 quirb-tan: 142.128.110

; ---- face geometry ----
screen-offset?: func [
    "Returns the offset of a face on the screen (its window's offset included)."
    face [object!] /local xy
][
    xy: face/offset
    while [object? face: face/parent-face] [xy: xy + face/offset]
    xy
]
win-offset?: func [
    "Returns the offset of a face within its window."
    face [object!] /local xy
][
    xy: 0x0
    while [object? face/parent-face] [xy: xy + face/offset face: face/parent-face]
    xy
]
span?: func [
    "Returns a block of the top-left and bottom-right corners that the faces span."
    pane [block!] /local lo hi face
][
    lo: 1000000x1000000 hi: 0x0
    foreach face pane [
        if object? face [lo: min lo face/offset hi: max hi face/offset + face/size]
    ]
    reduce [lo hi]
]
confine: func [
    "Returns the offset that keeps a face of that size inside the area from origin to margin."
    offset [pair!] size [pair!] origin [pair!] margin [pair!]
][
    max origin min offset margin - size
]
inside?: func ["Returns TRUE when both coordinates of p1 are at least those of p2." p1 [pair!] p2 [pair!]] [
    to-logic all [p1/x >= p2/x p1/y >= p2/y]
]
outside?: func ["Returns TRUE when both coordinates of p1 are at most those of p2." p1 [pair!] p2 [pair!]] [
    to-logic all [p1/x <= p2/x p1/y <= p2/y]
]
within?: func [
    "Returns TRUE when the point lies inside the box at offset with size."
    point [pair!] offset [pair!] size [pair!]
][
    to-logic all [point/x >= offset/x point/y >= offset/y point/x < (offset/x + size/x) point/y < (offset/y + size/y)]
]
brightness?: func ["Returns the brightness of a colour, 0 to 1." color [tuple!]] [
    (color/1 * 0.3 + (color/2 * 0.59) + (color/3 * 0.11)) / 255
]
overlap?: func ["Returns TRUE when two faces overlap." f1 [object!] f2 [object!]] [
    to-logic all [
        f1/offset/x < (f2/offset/x + f2/size/x) f2/offset/x < (f1/offset/x + f1/size/x)
        f1/offset/y < (f2/offset/y + f2/size/y) f2/offset/y < (f1/offset/y + f1/size/y)
    ]
]
edge-size?: func ["Returns the total size of a face's edge (both sides)." face [object!]] [
    either all [object? face/edge pair? face/edge/size] [face/edge/size * 2] [0x0]
]
viewed?: func ["Returns TRUE when the face is a window on the screen." face [object!]] [
    found? find-same system/view/screen-face/pane face
]
find-same: func [
    "Returns the position of that very object in a block, or none."
    series [block!] value /local here
][
    here: series
    while [here: find here :value] [
        if same? first here :value [return here]
        here: next here
    ]
    none
]

; ---- event functions ----
; Window faces made by layout run these, newest first, on every event their detect feel gets
; (keys, resize, close); a function that returns none consumes the event.
insert-event-func: func [
    "Adds a function [face event] to the event handlers of layout windows; returns it."
    funct [block! function!]
][
    if block? :funct [funct: func [face event] funct]
    insert head system/view/vid/event-funcs :funct
    :funct
]
remove-event-func: func ["Removes an event handler function." funct [function!] /local here] [
    if here: find-same system/view/vid/event-funcs :funct [remove here]
    none
]
find-window: func ["Returns the window face that holds the face." face [object!]] [
    while [object? face/parent-face] [face: face/parent-face]
    face
]
in-window?: func ["Returns TRUE when the face is inside the window face." window [object!] face [object!]] [
    same? window find-window face
]

center-face: func [
    "Centres a face on the screen, or over another face (a window: on the screen over it)."
    face [object!] /with parent [object!]
][
    either with [
        face/offset: max 0x0 parent/size - face/size / 2
        if viewed? parent [face/offset: face/offset + parent/offset]
    ][
        face/offset: max 0x0 system/view/screen-face/size - face/size / 2
    ]
    face
]

; ---- flags ----
flag-face: func ["Adds a flag word to a face." face [object!] 'flag [word!]] [
    either all [find first face 'flags block? face/flags] [
        unless find face/flags flag [face/flags: append copy face/flags flag]
    ][
        set in face 'flags reduce [flag]
    ]
    face
]
deflag-face: func ["Removes a flag word from a face." face [object!] 'flag [word!] /local here] [
    if all [find first face 'flags block? face/flags here: find face/flags flag] [
        face/flags: head remove at copy face/flags index? here
    ]
    face
]
flag-face?: func ["Returns TRUE when the face has the flag." face [object!] 'flag [word!]] [
    to-logic all [find first face 'flags block? face/flags find face/flags flag]
]

; ---- doing faces ----
do-face: func ["Runs a face's action with a value." face [object!] value /local f] [
    f: all [find first face 'action get in face 'action]
    case [
        any-function? :f [f face :value]
        block? :f [do f]
    ]
]
do-face-alt: func ["Runs a face's alternate action with a value." face [object!] value /local f] [
    f: all [find first face 'alt-action get in face 'alt-action]
    case [
        any-function? :f [f face :value]
        block? :f [do f]
        true [do-face face :value]
    ]
]
find-key-face: func [
    "Returns the face in the tree whose keycode matches the key, or none."
    face [object!] keycode /local code found f
][
    if all [find first face 'keycode code: face/keycode] [
        ; characters match exactly, words without regard to case
        if any [
            all [char? code char? keycode strict-equal? code keycode]
            all [any-word? code word? keycode code = keycode]
            all [block? code either char? keycode [find/case code keycode] [find code keycode]]
        ] [return face]
    ]
    case [
        object? face/pane [find-key-face face/pane keycode]
        block? face/pane [
            foreach f face/pane [if all [object? f found: find-key-face f keycode] [return found]]
            none
        ]
    ]
]
dump-face: func ["Prints a face's style, offset, size and text." face [object!] /local style] [
    style: all [find first face 'style face/style]
    print [
        "Style:" any [style 'face] "Offset:" face/offset "Size:" face/size
        "Text:" either string? face/text [mold copy/part face/text 20] ["none"]
    ]
    face
]
dump-pane: func ["Prints the faces of a pane, one line each." face [object!] /local f] [
    either block? face/pane [foreach f face/pane [if object? f [dump-face f]]] [
        if object? face/pane [dump-face face/pane]
    ]
    face
]
clear-fields: func ["Clears the text of every field and area in a window face." window [object!] /local face] [
    if block? window/pane [
        foreach face window/pane [
            if all [object? face find [field area] svv/style-of face] [clear-face/no-show face]
        ]
    ]
    show window
    window
]

; ---- text editing and focus ----
; Fields and areas are native edit controls that do their own editing, so the editing feel is
; the plain face feel: faces that keep it stay native, a face given another feel is drawn.
ctx-text: context [
    edit: face/feel
    swipe: face/feel
    hilight-text: func ["Selects text (kept for compatibility)." face begin end] [none]
    unlight-text: func ["Clears the text selection (kept for compatibility)."] [none]
    hilight-all: func ["Selects all text (kept for compatibility)." face] [none]
]
focus: func ["Gives a face the keyboard focus." face [object!] /no-show] [
    system/view/focal-face: face
    if string? face/text [system/view/caret: tail face/text]
    unless no-show [show face]
    face
]
unfocus: func ["Takes the keyboard focus away from any face."] [
    system/view/focal-face: none
    system/view/caret: none
]

; ---- face access ----
; Each style family has an access object: how its value is read, set, cleared and reset, and
; what its faces do once their facets are applied.
ctx-access: context [
    face: context [
        init-face*: none
        click*: none
        get-face*: func [face] [face/text]
        set-face*: func [face value] [face/text: either any-string? :value [value] [all [:value form :value]]]
        clear-face*: func [face] [face/text: copy ""]
        reset-face*: func [face] [face/text: copy ""]
    ]
    text: make face [init-face*: func [face] [svv/auto-size face 0x0]]
    ; as high as a field or button at least, so that its text sits level with theirs
    label: make text [
        init-face*: func [face] [
            svv/auto-size face 0x0
            face/size: max face/size as-pair face/size/x 24
        ]
    ]
    button: make text [init-face*: func [face] [svv/auto-size face 16x0]]
    image: make face [
        init-face*: func [face] [svv/image-size face]
        get-face*: func [face] [face/image]
        set-face*: func [face value] [face/image: value]
        clear-face*: func [face] [face/image: none]
        reset-face*: func [face] [face/image: none]
    ]
    anim: make image [
        init-face*: func [face] [
            if all [block? face/images not empty? face/images] [face/data: 1 face/image: first face/images]
            svv/image-size face
        ]
    ]
    field: make face [
        init-face*: func [face] [face/text: either none? face/text [copy ""] [form face/text]]
        set-face*: func [face value] [face/text: either none? :value [copy ""] [form :value]]
    ]
    toggle: make face [
        init-face*: func [face] [
            face/data: to-logic face/data
            if all [block? face/texts 1 < length? face/texts] [face/text: pick face/texts either face/data [2] [1]]
            svv/auto-size face 24x0
        ]
        click*: func [face] [
            if all [block? face/texts 1 < length? face/texts] [
                face/text: pick face/texts either face/data [2] [1]
                show face
            ]
        ]
        get-face*: func [face] [face/data]
        set-face*: func [face value] [
            value: to-logic :value
            if value <> face/data [face/data: value click* face svv/refresh-native face]
        ]
        clear-face*: func [face] [set-face* face false]
        reset-face*: func [face] [set-face* face false]
    ]
    radio: make toggle [
        ; Choosing a radio button clears the others of its group: those of its window with the
        ; same of-word, or, without one, those of its pane that have none either.
        set-face*: func [face value /local f] [
            value: to-logic :value
            if value [
                foreach f svv/radio-group face [if not same? f face [f/data: false]]
            ]
            if value <> face/data [face/data: value svv/refresh-native face]
        ]
    ]
    slider: make face [
        init-face*: func [face] [
            face/data: svv/unit face/data
            face/pane: reduce [make svv/dragger [feel: face/feel parent-face: face]]
            svv/place-dragger face
        ]
        get-face*: func [face] [face/data]
        set-face*: func [face value] [face/data: svv/unit :value svv/place-dragger face]
        clear-face*: func [face] [set-face* face 0]
        reset-face*: func [face] [set-face* face 0]
    ]
    progress: make slider [
        init-face*: func [face] [
            face/data: svv/unit face/data
            face/pane: reduce [make svv/bar [color: any [pick face/colors 2 svvc/bar] parent-face: face]]
            svv/place-bar face
        ]
        set-face*: func [face value] [face/data: svv/unit :value svv/place-bar face]
    ]
    text-list: make face [
        init-face*: func [face] [
            if all [block? face/texts none? face/data] [face/data: face/texts]
            face/data: either block? face/data [face/data] [copy []]
            ; the items are drawn by the rows: the list's own text would show under the first one
            face/text: none
            face/picked: copy []
            face/sn: 0
            svv/build-list face
        ]
        get-face*: func [face] [all [block? face/picked pick face/picked 1]]
        set-face*: func [face value] [
            case [
                block? :value [face/data: value face/picked: copy [] face/sn: 0 svv/build-list face]
                integer? :value [face/picked: either value: pick face/data value [reduce [value]] [copy []]]
                none? :value [face/picked: copy []]
                true [face/picked: either find face/data value [reduce [value]] [copy []]]
            ]
            svv/fill-list face
        ]
        clear-face*: func [face] [set-face* face none]
        reset-face*: func [face] [face/sn: 0 set-face* face none]
    ]
    ; The chosen position is kept in index: a rotary is a native radio button, whose data the
    ; natives set to its check state.
    choice: make face [
        init-face*: func [face] [
            face/texts: either block? face/texts [face/texts] [copy []]
            face/index: max 1 min length? face/texts either integer? face/data [face/data] [1]
            face/text: pick face/texts face/index
            if 'choice = face/style [svv/choice-arrow face]
        ]
        get-face*: func [face] [face/text]
        set-face*: func [face value /local here] [
            if integer? :value [value: pick face/texts value]
            if here: find face/texts value [face/index: index? here face/text: first here]
        ]
        clear-face*: func [face] [set-face* face 1]
        reset-face*: func [face] [set-face* face 1]
    ]
    rotary: make choice [
        click*: func [face] [
            if not empty? face/texts [
                face/index: either face/index < length? face/texts [face/index + 1] [1]
                face/text: pick face/texts face/index
                show face
            ]
        ]
    ]
    led: make face [
        init-face*: func [face] [
            face/data: to-logic face/data
            face/colors: reduce [any [pick face/colors 1 svvc/led-on] any [pick face/colors 2 svvc/led-off]]
            face/color: pick face/colors either face/data [1] [2]
        ]
        get-face*: func [face] [face/data]
        set-face*: func [face value] [face/data: to-logic :value init-face* face]
        clear-face*: func [face] [set-face* face false]
        reset-face*: func [face] [set-face* face false]
    ]
    arrow: make face [
        init-face*: func [face] [
            face/effect: compose [
                arrow (any [pick face/colors 2 0.0.0]) rotate (
                    any [select [up 0 right 90 down 180 left 270] face/data 0]
                )
            ]
        ]
        get-face*: func [face] [face/data]
        set-face*: func [face value] [face/data: value init-face* face]
    ]
]
get-face: func ["Returns the value a face holds (text, state, position or choice)." face /local acc] [
    if not object? :face [return none]
    either acc: svv/access-of face [acc/get-face* face] [all [find first face 'text get in face 'text]]
]
set-face: func [
    "Sets the value a face holds and shows it; returns the value."
    face value
    /no-show "Changes the face without showing it"
    /local acc
][
    if not object? :face [return :value]
    either acc: svv/access-of face [acc/set-face* face :value] [set in face 'text :value]
    unless no-show [show face]
    :value
]
clear-face: func ["Clears the value a face holds and shows it." face [object!] /no-show /local acc] [
    either acc: svv/access-of face [acc/clear-face* face] [if find first face 'text [face/text: copy ""]]
    unless no-show [show face]
    face
]
reset-face: func ["Resets a face to its starting value and shows it." face [object!] /no-show /local acc] [
    either acc: svv/access-of face [acc/reset-face* face] [if find first face 'text [face/text: copy ""]]
    unless no-show [show face]
    face
]

; ---- scrolling and resizing ----
scroll-para: func [
    "Scrolls a text face to a position (0 to 1) of its text, or to the value of a slider face."
    tf [object!] sf [object! number!] /local value total room
][
    value: either object? sf [any [sf/data 0]] [sf]
    total: second size-text make tf [size: as-pair tf/size/x -1]
    room: tf/size/y - 4
    tf/para: make tf/para [
        scroll: as-pair 0 negate to-integer (max 0 total - room) * min 1 max 0 value
        origin: as-pair 2 2 + scroll/y
    ]
    show tf
    tf/para/scroll
]
scroll-face: func [
    "Scrolls the pane of a face to an offset."
    face [object!] offset [pair!] /x "Only across" /y "Only down" /no-show /local f sub
][
    f: either block? face/pane [face/pane] [reduce [face/pane]]
    foreach sub f [
        if object? sub [
            sub/offset: case [
                x [as-pair offset/x sub/offset/y]
                y [as-pair sub/offset/x offset/y]
                true [offset]
            ]
        ]
    ]
    unless no-show [show face]
    face
]
resize-face: func [
    "Changes the size of a face."
    face [object!] size [pair! number!] /x "Only the width" /y "Only the height" /no-show
][
    if number? size [size: as-pair size size]
    face/size: case [
        x [as-pair size/x face/size/y]
        y [as-pair face/size/x size/y]
        true [size]
    ]
    unless no-show [show face]
    face
]

; ---- the network cache (read-net itself belongs to the protocols) ----
path-thru: func ["Returns the cache file of a URL." url [url!] /local text host] [
    text: form url
    if text: find/tail text "://" [
        host: copy/part text any [find text "/" tail text]
        text: any [find text "/" "/"]
        if #"/" = last text [text: join text "index"]
        return to-file rejoin [view-root "public/" host text]
    ]
    to-file rejoin [view-root "public/" form url]
]
exists-thru?: func ["Returns TRUE when the URL has a cached copy." url [url! file!] /check info] [
    exists? either file? url [url] [path-thru url]
]
read-thru: func [
    "Reads a URL through the cache: the cached copy when there is one, else from the network."
    url [url! file!]
    /progress callback [function! none!] "Called with the total and received sizes"
    /update "Reads from the network even when cached"
    /expand "Decompresses the data"
    /check info "Accepted for compatibility"
    /to-local-file file [file! string!] "Also saves the data to this file"
    /local path data
][
    if file? url [return attempt [read/binary url]]
    path: path-thru url
    either all [not update exists? path] [data: read/binary path] [
        data: either progress [read-net/progress url :callback] [read-net url]
        if data [
            attempt [make-dir/deep first split-path path]
            attempt [write/binary path data]
        ]
    ]
    if all [data expand] [data: any [attempt [decompress data] data]]
    if all [data to-local-file] [write/binary to-file file data]
    data
]
load-thru: func [
    "Loads a URL through the cache; none when it cannot be read."
    url [url! file!] /update /binary "Returns the bytes" /to-local-file file [file! string!] /all /expand
    /check info /local data
][
    data: either update [read-thru/update url] [read-thru url]
    if expand [data: any [attempt [decompress data] data]]
    if to-local-file [write/binary to-file file data]
    either any [binary none? data] [data] [attempt [load data]]
]
do-thru: func ["Evaluates a script read through the cache." url [url! file!] /args arg /update /check info /boot /local code] [
    code: either update [load-thru/update url] [load-thru url]
    if none? code [return none]
    do code
]
launch-thru: func ["Launches a script read through the cache." url [url! file!] /update /check info /local path] [
    if url? url [either update [read-thru/update url] [read-thru url] path: path-thru url]
    launch any [path url]
]
request-download: func [
    "Downloads a URL into the cache (or a file) and returns its data, none on failure."
    url [url!] /to local-file [file!]
][
    either to [read-thru/update/to-local-file url local-file] [read-thru/update url]
]

; ---- colours, feels and the layout dialect ----
svvc: context [
    window: base-color
    text: black
    button: 44.80.132
    btn: 212.208.200
    field: 240.240.240
    track: 160.160.160
    bar: 44.80.132
    select: 44.80.132
    frame: 110.121.130
    led-on: 0.220.0
    led-off: 70.70.70
]

svvf: context [
    window: make face/feel [
        detect: func [face event] [
            if empty? system/view/vid/event-funcs [return event]
            system/view/vid/run-event-funcs face event
        ]
    ]
    slider: make face/feel [engage: func [face action event] [system/view/vid/slide face action event]]
    list: make face/feel [
        engage: func [face action event] [
            if all [action = 'away object? face/sld] [face/sld/state: none]
            if action = 'scroll-line [system/view/vid/scroll-list face event/offset/y]
        ]
    ]
    list-row: make face/feel [
        engage: func [face action event] [
            if action = 'down [system/view/vid/pick-row face]
            if action = 'scroll-line [system/view/vid/scroll-list face/parent-face event/offset/y]
        ]
    ]
    choice: make face/feel [engage: func [face action event] [if action = 'up [system/view/vid/choose face]]]
    led: make face/feel [
        engage: func [face action event] [
            if action = 'up [set-face face not face/data do-face face face/data]
        ]
    ]
    anim: make face/feel [
        engage: func [face action event] [if action = 'time [system/view/vid/next-frame face]]
    ]
]

svv: system/view/vid: context [
    vid-feel: svvf
    vid-colors: svvc
    event-funcs: make block! 4
    verbose: false

    ; Words of the dialect other than style names.
    vid-words: [
        across below return pad space origin at guide tab tabs indent size backcolor backeffect
        do style styles
    ]
    fail-rule: [end skip]

    vid-face: make face [
        style: 'face
        var: none
        alt-action: none
        colors: none
        texts: none
        images: none
        file: none
        keycode: none
        related: none
        access: ctx-access/face
        init: none
        flags: none
        user-data: none
        state: none
        size: 100x100
        color: none
        edge: none
    ]

    ; shared font, paragraph and edge objects; facets that change one give the face its own copy
    font-text: make face/font [align: 'left valign: 'top]
    font-tt: make font-text [name: font-fixed]
    ; Every style is readable on the window's light backdrop: dark text on it, or light text on a
    ; dark backdrop of the face's own. A label's text lines up with the text of the field or
    ; button beside it (both are centred in a 24-pixel row).
    font-label: make font-text [style: 'bold valign: 'middle]
    font-vtext: make font-text [color: white shadow: 1x1]
    font-title: make font-text [size: 24 style: 'bold align: 'center]
    font-banner: make font-text [size: 24 style: 'bold color: white shadow: 2x2]
    font-group: make font-text [style: 'bold color: quirb-blue]
    font-center: make face/font [align: 'center valign: 'middle]
    font-button: make font-center [color: white style: 'bold]
    font-left: make font-text [valign: 'middle]
    font-select: make font-text [color: white]
    font-icon: make face/font [align: 'center valign: 'bottom]
    para-text: make face/para [origin: 2x2 margin: 2x2 wrap?: true]
    para-line: make face/para [origin: 2x2 margin: 2x2 wrap?: false]
    edge-frame: make face/edge [color: svvc/frame size: 2x2]
    edge-thin: make face/edge [color: coal size: 1x1]

    window-face: make vid-face [
        style: 'window size: 100x100 offset: 0x0 color: svvc/window font: none para: none
        feel: svvf/window styles: none access: none
    ]
    dragger: make vid-face [style: 'dragger color: svvc/btn edge: edge-frame font: none para: none]
    bar: make vid-face [style: 'bar offset: 2x2 size: 0x0 font: none para: none]
    list-row: make vid-face [
        style: 'list-row font: font-text para: para-line feel: svvf/list-row access: none
    ]

    ; ---- the standard style sheet: name and prototype (stylize/master puts new ones in front) ----
    vid-styles: make block! 100
    def: func [name [word!] base [object!] spec [block!] /local f] [
        f: make base spec
        f/style: name
        insert tail vid-styles reduce [name f]
        f
    ]
    s-face: def 'face vid-face []
    def 'blank-face vid-face [font: none para: none text: none]
    def 'box vid-face [font: font-center]
    s-image: def 'image vid-face [size: -1x-1 font: font-center effect: [fit] access: ctx-access/image]
    def 'backdrop s-image [flags: [backdrop]]
    def 'icon s-image [size: 64x64 font: font-icon]
    def 'anim s-image [rate: 4 feel: svvf/anim access: ctx-access/anim]
    s-text: def 'text vid-face [size: -1x-1 font: font-text para: para-text flags: [text] access: ctx-access/text]
    def 'txt s-text []
    s-tt: def 'tt s-text [font: font-tt]
    def 'code s-tt [font: make font-tt [style: 'bold]]
    def 'label s-text [font: font-label access: ctx-access/label]
    def 'vtext s-text [font: font-vtext color: coal]
    def 'title s-text [font: font-title]
    def 'h1 s-text [font: make font-text [size: 20 style: 'bold]]
    def 'h2 s-text [font: make font-text [size: 16 style: 'bold]]
    def 'h3 s-text [font: make font-text [size: 14 style: 'bold]]
    def 'h4 s-text [font: make font-text [size: 12 style: 'bold]]
    def 'banner s-text [font: font-banner color: quirb-blue]
    s-button: def 'button vid-face [
        size: 100x24 color: svvc/button edge: edge-frame font: font-button flags: [button]
        access: ctx-access/button
    ]
    s-btn: def 'btn s-button [size: -1x24 color: svvc/btn font: font-center]
    def 'btn-enter s-btn [keycode: #"^M"]
    def 'btn-cancel s-btn [keycode: #"^["]
    def 'btn-help s-btn [size: 24x24 text: "?" keycode: 'f1]
    ; toggles are buttons that stay pressed while on; check boxes are marks beside their text
    s-toggle: def 'toggle vid-face [
        size: 100x24 data: false color: svvc/btn edge: edge-frame font: font-center flags: [check]
        access: ctx-access/toggle
    ]
    def 'tog s-toggle [size: -1x24]
    s-check: def 'check s-toggle [size: 16x16 color: none edge: none font: font-text]
    def 'check-line s-check [size: -1x24]
    s-radio: def 'radio s-check [access: ctx-access/radio flags: [radio]]
    def 'radio-line s-radio [size: -1x24]
    s-field: def 'field vid-face [
        size: 200x24 text: "" color: svvc/field edge: edge-frame font: font-left para: para-line
        flags: [field input] access: ctx-access/field
    ]
    def 'area s-field [size: 400x150 font: font-text para: para-text]
    s-slider: def 'slider vid-face [
        size: 16x200 data: 0 color: svvc/track edge: edge-frame feel: svvf/slider font: none para: none
        flags: [slider] access: ctx-access/slider ratio: none
    ]
    def 'scroller s-slider []
    def 'progress vid-face [
        size: 200x16 data: 0 color: svvc/field edge: edge-frame font: none para: none
        access: ctx-access/progress
    ]
    def 'text-list vid-face [
        size: 200x150 color: svvc/field edge: edge-frame font: font-text para: para-line
        feel: svvf/list access: ctx-access/text-list
        picked: none sn: 0 lines: none sld: none
    ]
    s-choice: def 'choice vid-face [
        size: 200x24 color: svvc/btn edge: edge-frame font: font-left para: para-line feel: svvf/choice
        data: none index: 1 access: ctx-access/choice
    ]
    def 'rotary s-choice [feel: face/feel effect: none font: font-center access: ctx-access/rotary]
    def 'led vid-face [size: 12x12 data: false edge: edge-thin feel: svvf/led access: ctx-access/led]
    def 'arrow vid-face [
        size: 20x20 data: 'up color: svvc/btn edge: edge-frame font: none flags: [arrow]
        access: ctx-access/arrow
    ]
    def 'key vid-face [size: 0x0 font: none para: none flags: [key]]
    ; sub-layouts: the block after a panel lays out its faces, from the panel's corner (a group box
    ; puts a frame and its caption around them); inner is where they start, outer the room left
    ; beyond them (none: as much as the sub-layout's origin)
    s-panel: def 'panel vid-face [
        size: -1x-1 color: none edge: none font: none para: none text: none flags: [panel]
        inner: 0x0 outer: none
    ]
    def 'group-box s-panel [
        edge: make edge-frame [size: 1x1] font: font-group para: make para-line [origin: 8x4]
        inner: 10x10 outer: 10x10
    ]
    def 'sensor vid-face [size: 20x20 font: none para: none]

    ; ---- helpers of the dialect ----
    style-of: func [face] [all [find first face 'style face/style]]
    access-of: func [
        "The access object of a face: its own, else that of the standard style its style word names."
        face /local acc proto
    ][
        if all [find first face 'access object? acc: get in face 'access] [return acc]
        all [
            word? proto: style-of face
            object? proto: select vid-styles proto
            proto/access
        ]
    ]
    get-style: func [name locals list] [
        any [select locals name all [block? list select list name] select vid-styles name]
    ]
    terminator?: func [w locals list] [to-logic any [find vid-words w get-style w locals list]]
    to-xy: func [v] [either pair? v [v] [as-pair v v]]
    unit: func [v] [either number? :v [min 1.0 max 0.0 to-decimal v] [0.0]]
    vid-error: func [what] [cause-error 'script 'invalid-arg what]
    ; made below at the top level (see there)
    make-action: user-do: user-make: user-value?: user-get: user-set: none
    word-value: func [w] [either all [word? :w user-value? w] [user-get w] [:w]]
    load-image: func [file /local img] [
        img: attempt [load file]
        if not image? img [vid-error join "not an image: " mold file]
        img
    ]
    image-size: func [face /local sz] [
        sz: face/size
        if any [sz/x < 0 sz/y < 0] [
            face/size: either image? face/image [
                as-pair either sz/x < 0 [face/image/size/x] [sz/x] either sz/y < 0 [face/image/size/y] [sz/y]
            ][
                as-pair either sz/x < 0 [100] [sz/x] either sz/y < 0 [100] [sz/y]
            ]
        ]
    ]

    ; What every action made from a block does first: the click behaviour of the face's style when
    ; a control was clicked, then the face's value when none was passed.
    act: func [face value /local acc f] [
        if none? :value [
            if all [acc: access-of face f: get in acc 'click*] [f face]
            value: get-face face
        ]
        :value
    ]

    run-event-funcs: func [face event /local f] [
        foreach f copy event-funcs [
            event: f face event
            if not object? :event [return none]
        ]
        event
    ]

    ; Sizes marked -1 in a style are measured from the text; extra is room beside the text.
    auto-size: func [face extra /local sz pad ts] [
        sz: face/size
        if all [sz/x >= 0 sz/y >= 0] [exit]
        pad: 0x0
        if object? face/para [
            if pair? face/para/origin [pad: pad + face/para/origin]
            if pair? face/para/margin [pad: pad + face/para/margin]
        ]
        if sz/x < 0 [
            face/size: -1x100
            ts: size-text face
            ; The estimate overlaps glyphs by two pixels; bold and fixed-pitch text drawn with
            ; the real font needs that room back.
            if all [object? face/font string? face/text any [
                face/font/style = 'bold all [block? face/font/style find face/font/style 'bold]
                all [string? face/font/name any [find face/font/name "courier" find face/font/name "mono"]]
            ]] [ts: ts + as-pair 2 * length? face/text 0]
            sz: as-pair ts/x + pad/x + extra/x sz/y
            if extra/x > 0 [sz: as-pair max sz/x 24 + extra/x sz/y]
        ]
        if sz/y < 0 [
            face/size: as-pair sz/x 100
            ts: size-text face
            sz: as-pair sz/x ts/y + pad/y + extra/y
        ]
        face/size: sz
    ]

    refresh-native: func [face /local win] [
        if not object? face/parent-face [exit]
        win: find-window face
        if viewed? win [show win]
    ]
    related-of: func [face] [all [in face 'related word? get in face 'related face/related]]
    radio?: func [face] [to-logic all [object? face find [radio radio-line] style-of face]]
    radio-group: func [face /local out] [
        out: copy []
        either related-of face [
            collect-radios find-window face face/related true out
        ][
            if object? face/parent-face [collect-radios face/parent-face none false out]
        ]
        out
    ]
    collect-radios: func [container related deep out /local f] [
        if block? container/pane [
            foreach f container/pane [
                if object? f [
                    if all [radio? f equal? related related-of f] [append out f]
                    if deep [collect-radios f related deep out]
                ]
            ]
        ]
        out
    ]

    ; sliders and scrollers: a dragger face inside the track
    horizontal?: func [face] [face/size/x > face/size/y]
    knob: func [face /local len] [
        either horizontal? face [
            len: either number? get in face 'ratio [to-integer face/ratio * (face/size/x - 4)] [face/size/y]
            as-pair max 8 min len face/size/x - 4 face/size/y - 4
        ][
            len: either number? get in face 'ratio [to-integer face/ratio * (face/size/y - 4)] [face/size/x]
            as-pair face/size/x - 4 max 8 min len face/size/y - 4
        ]
    ]
    place-dragger: func [face /local d k] [
        d: first face/pane
        d/size: k: knob face
        d/offset: either horizontal? face [
            as-pair 2 + to-integer face/size/x - 4 - k/x * face/data 2
        ][
            as-pair 2 2 + to-integer face/size/y - 4 - k/y * face/data
        ]
    ]
    slide: func [face action event /local sl pos k v] [
        either 'dragger = style-of face [sl: face/parent-face pos: event/offset + face/offset] [
            sl: face pos: event/offset
        ]
        if not object? sl [exit]
        ; the wheel scrolls the list the scroller belongs to, or moves the slider a twentieth
        if action = 'scroll-line [
            either all [object? sl/parent-face 'text-list = style-of sl/parent-face] [
                scroll-list sl/parent-face event/offset/y
            ][
                v: unit sl/data + (event/offset/y / 20)
                if v <> sl/data [sl/data: v place-dragger sl do-face sl v]
            ]
            exit
        ]
        switch action [
            down [sl/state: true]
            away [sl/state: none exit]
            up [if not sl/state [exit] sl/state: none]
            over [if not sl/state [exit]]
        ]
        k: knob sl
        v: either horizontal? sl [
            (pos/x - 2 - (k/x / 2)) / max 1 sl/size/x - 4 - k/x
        ][
            (pos/y - 2 - (k/y / 2)) / max 1 sl/size/y - 4 - k/y
        ]
        v: unit v
        if v <> sl/data [
            sl/data: v
            place-dragger sl
            do-face sl v
        ]
    ]
    place-bar: func [face /local b] [
        b: first face/pane
        b/offset: 2x2
        b/size: either horizontal? face [
            as-pair to-integer face/size/x - 4 * face/data face/size/y - 4
        ][
            b/offset: as-pair 2 face/size/y - 2 - to-integer face/size/y - 4 * face/data
            as-pair face/size/x - 4 to-integer face/size/y - 4 * face/data
        ]
    ]

    ; text lists: rows of text faces, with a scroller when the items do not fit
    row-height: func [face] [2 + second size-text make list-row [font: face/font text: "Xg" size: -1x100]]
    build-list: func [face /local h n w i] [
        h: row-height face
        n: max 1 to-integer face/size/y - 4 / h
        w: face/size/x - 4
        face/sld: none
        if n < length? face/data [
            w: w - 16
            face/sld: make get-style 'scroller [] [] [
                offset: as-pair face/size/x - 18 2
                size: as-pair 16 face/size/y - 4
                parent-face: face
                ratio: n / length? face/data
                data: 0
                action: func [face value /local list] [
                    list: face/parent-face
                    list/sn: to-integer 0.5 + (value * max 0 (length? list/data) - length? list/lines)
                    fill-list list
                ]
            ]
            face/sld/access/init-face* face/sld
        ]
        face/lines: make block! n
        repeat i n [
            append face/lines make list-row [
                offset: as-pair 2 i - 1 * h + 2
                size: as-pair w h
                parent-face: face
            ]
        ]
        face/pane: copy face/lines
        if face/sld [append face/pane face/sld]
        fill-list face
    ]
    fill-list: func [face /local i item row] [
        i: 0
        foreach row face/lines [
            i: i + 1
            item: pick face/data face/sn + i
            row/user-data: face/sn + i
            row/text: all [item form item]
            either all [item find face/picked item] [row/color: svvc/select row/font: font-select] [
                row/color: none row/font: face/font
            ]
        ]
    ]
    ; the first item shown (0 based), kept within the list, with the scroller following it
    list-to: func [list sn /local most] [
        most: max 0 (length? list/data) - length? list/lines
        list/sn: max 0 min most sn
        if object? list/sld [
            list/sld/data: either most > 0 [list/sn / most] [0]
            place-dragger list/sld
        ]
        fill-list list
    ]
    scroll-list: func [list lines] [
        if not all [object? list block? list/lines] [exit]
        list-to list list/sn + lines
        show list
    ]
    pick-row: func [row /local list item] [
        list: row/parent-face
        if not object? list [exit]
        if item: pick list/data row/user-data [
            list/picked: reduce [item]
            fill-list list
            do-face list item
        ]
    ]

    ; panels: the faces of the sub-layout go into the panel's pane, placed from its corner; the
    ; panel is as big as they are (with its margins) unless it was given a size
    lay-panel: func [face spec styles list /local sub org hi f] [
        org: face/inner
        if all [string? face/text object? face/font] [
            org: as-pair org/x org/y + second size-text make face [size: -1x-1]
        ]
        sub: layout/parent/origin/styles spec [color: none effect: none] org append copy styles any [list []]
        face/pane: sub/pane
        hi: org
        foreach f face/pane [
            if object? f [
                f/parent-face: face
                hi: max hi f/offset + f/size
            ]
        ]
        if sub/color [face/color: sub/color]
        if sub/effect [face/effect: sub/effect]
        hi: either face/outer [hi + face/outer] [sub/size]
        face/size: as-pair either face/size/x < 0 [hi/x] [face/size/x] either face/size/y < 0 [hi/y] [face/size/y]
    ]

    ; choices: a list of the choices in a popup under the face
    choice-arrow: func [face /local x y] [
        x: face/size/x - 14
        y: to-integer face/size/y / 2
        face/effect: compose/deep [
            draw [pen 0.0.0 fill-pen 0.0.0 polygon (as-pair x y - 2) (as-pair x + 8 y - 2) (as-pair x + 4 y + 2)]
        ]
    ]
    ; the list opens with the current choice picked and in sight; Escape or a click anywhere else
    ; closes it without a choice
    choose: func [face /local lay chosen lst] [
        if empty? face/texts [exit]
        chosen: none
        lay: layout/tight compose/only [
            text-list (as-pair face/size/x 4 + ((row-height face) * min 12 length? face/texts))
                data (face/texts) [chosen: value hide-popup]
        ]
        lst: first lay/pane
        lst/picked: reduce [face/text]
        list-to lst (index? any [find lst/data face/text lst/data]) - length? lst/lines
        lay/text: "Choose"
        show-popup/at/away lay (screen-offset? face) + as-pair 0 face/size/y
        wait []
        if chosen [
            set-face face chosen
            do-face face chosen
        ]
    ]

    next-frame: func [face] [
        if all [block? face/images not empty? face/images] [
            face/data: 1 + ((any [face/data 0]) // length? face/images)
            face/image: pick face/images face/data
            show face
        ]
    ]
]

; Layout runs code of its caller: action blocks, do blocks, with specs, feels, words naming
; values. These helpers are made here at the top level so that the caller's words are looked up
; from the global words and never meet the locals of layout or the fields of the VID context.
svv/make-action: func [vid-block] [
    either block? :vid-block [
        func [face value] compose [value: system/view/vid/act face :value (vid-block)]
    ][
        :vid-block
    ]
]
svv/user-do: func [vid-block] [do vid-block]
svv/user-make: func [vid-proto vid-spec] [make vid-proto vid-spec]
svv/user-value?: func [vid-word] [value? vid-word]
svv/user-get: func [vid-word] [get vid-word]
svv/user-set: func [vid-word vid-value] [set vid-word :vid-value]

; ---- the layout dialect ----
layout: func [
    "Returns a window face built from a block of styles with their facets and layout words."
    specs [block!] "The layout"
    /size pane-size [pair!] "Size of the window (else it fits its faces)"
    /offset where [pair!] "Offset of the window"
    /parent new [object! word! block!] "Face, style or spec block the window face is made from"
    /origin pos [pair!] "Where placing starts (20x20 unless given)"
    /styles list [block!] "A style sheet (made by stylize) to use besides the standard one"
    /keep "Accepted for compatibility: the window always keeps its styles"
    /tight "No margin and no space between faces"
    /local win here dir org spc tab-size ret line-max max-off var face proto w v name rule
        local-styles defining strs tups blks imgs fstyles backdrop-face acc flags
        face-rule facet apply-value finish
][
    ; Everything a face's facets can be: one value at a time.
    apply-value: [
        switch/default type?/word :v [
            string! [append strs v]
            pair! [face/size: v]
            integer! [face/size: as-pair v face/size/y]
            decimal! [face/data: v]
            tuple! [append tups v]
            block! [append/only blks v]
            function! native! [append blks :v]
            file! url! [append imgs svv/load-image v face/file: v]
            image! [append imgs v]
            char! [face/keycode: v]
            logic! [face/data: v]
            lit-word! [face/keycode: to-word v]
            time! [face/rate: v]
            none! []
        ][
            svv/vid-error join "unexpected value in facets: " mold :v
        ]
    ]
    facet: [
        'edge set v [block! | word!] (
            v: svv/word-value v
            face/edge: either block? v [svv/user-make any [face/edge svv/edge-frame] v] [v]
        )
        | 'font set v [block! | word!] (
            v: svv/word-value v
            face/font: either block? v [svv/user-make any [face/font svv/font-text] v] [v]
        )
        | 'para set v [block! | word!] (
            v: svv/word-value v
            face/para: either block? v [svv/user-make any [face/para svv/para-text] v] [v]
        )
        | 'feel set v [block! | word!] (
            v: svv/word-value v
            face/feel: either block? v [svv/user-make any [face/feel svvf/window] v] [v]
        )
        | 'effect set v [block! | word!] (
            v: svv/word-value v
            face/effect: either block? v [copy/deep v] [all [v reduce [v]]]
        )
        | 'with set v block! (face: svv/user-make face v)
        | 'rate set v [integer! | decimal! | time! | word!] (face/rate: svv/word-value v)
        | 'data set v skip (face/data: either block? :v [copy :v] [svv/word-value :v])
        | 'keycode set v [char! | word! | lit-word! | block!] (face/keycode: either lit-word? v [to-word v] [v])
        | 'colors set v block! (face/colors: copy v)
        | 'texts set v block! (face/texts: copy v)
        | 'of set v [word! | lit-word!] (face/related: to-word v)
        | 'font-size set v integer! (face/font: make any [face/font svv/font-text] [] face/font/size: v)
        | 'font-name set v string! (face/font: make any [face/font svv/font-text] [] face/font/name: v)
        | 'font-color set v [tuple! | word!] (
            face/font: make any [face/font svv/font-text] [] face/font/color: svv/word-value v
        )
        | set w ['bold | 'italic | 'underline] (append fstyles w)
        | set w ['left | 'center | 'right] (
            either find flags 'arrow [face/data: w] [
                face/font: make any [face/font svv/font-text] [] face/font/align: w
            ]
        )
        | set w ['up | 'down] (if find flags 'arrow [face/data: w])
        | set w ['top | 'middle | 'bottom] (
            face/font: make any [face/font svv/font-text] [] face/font/valign: w
        )
        | 'wrap (face/para: make any [face/para svv/para-text] [] face/para/wrap?: true)
        | 'no-wrap (face/para: make any [face/para svv/para-text] [] face/para/wrap?: false)
        | set w word! (rule: either svv/terminator? w local-styles list [svv/fail-rule] [[]]) rule (
            if not svv/user-value? w [svv/vid-error join "unknown word in layout: " mold w]
            v: svv/user-get w
            if any [word? :v native? :v] [svv/vid-error join "unexpected word in facets: " mold w]
            do apply-value
        )
        | set v [
            string! | pair! | integer! | decimal! | tuple! | block! | file! | url! | image! | char!
            | logic! | lit-word! | time! | function! | native!
        ] (do apply-value)
    ]
    finish: [
        if not empty? imgs [face/image: first imgs face/images: imgs]
        if not empty? strs [face/texts: strs face/text: copy first strs]
        if not empty? tups [
            face/colors: tups
            either find flags 'text [
                face/font: make any [face/font svv/font-text] []
                face/font/color: first tups
                if 1 < length? tups [face/color: second tups]
            ][
                face/color: first tups
                if 1 < length? tups [
                    face/font: make any [face/font svv/font-text] []
                    face/font/color: second tups
                ]
            ]
        ]
        if not empty? fstyles [
            face/font: make any [face/font svv/font-text] []
            face/font/style: either 1 = length? fstyles [first fstyles] [fstyles]
        ]
        ; a panel's first block is its layout
        if all [not defining find flags 'panel] [
            svv/lay-panel face either empty? blks [copy []] [first blks] local-styles list
            if not empty? blks [remove blks]
        ]
        if not empty? blks [
            face/action: svv/make-action first blks
            if 1 < length? blks [face/alt-action: svv/make-action second blks]
        ]
        either defining [
            poke local-styles 2 face
        ][
            acc: svv/access-of face
            face/parent-face: win
            if all [object? acc none? get in face 'action get in acc 'click*] [face/action: svv/make-action []]
            if all [object? acc any-function? get in acc 'init-face*] [acc/init-face* face]
            if block? get in face 'init [svv/user-do bind/copy face/init face]
            if var [svv/user-set var face face/var: to-word var var: none]
            case [
                find flags 'backdrop [
                    either image? face/image [
                        backdrop-face: face
                        face/offset: 0x0
                        append win/pane face
                    ][
                        if face/color [win/color: face/color]
                        if all [block? face/effect find face/effect 'gradient] [win/effect: face/effect]
                    ]
                ]
                find flags 'key [face/offset: -10x-10 append win/pane face]
                true [
                    face/offset: here
                    max-off: max max-off face/offset + face/size
                    line-max: max line-max face/offset + face/size
                    either dir = 'across [
                        here: as-pair here/x + face/size/x + spc/x here/y
                    ][
                        here: as-pair here/x here/y + face/size/y + spc/y
                    ]
                    append win/pane face
                ]
            ]
        ]
    ]
    face-rule: [
        (
            face: make proto []
            flags: any [face/flags []]
            strs: copy [] tups: copy [] blks: copy [] imgs: copy [] fstyles: copy []
        )
        any facet
        (flags: any [face/flags []] do finish)
    ]

    local-styles: copy []
    win: make any [
        all [object? new new]
        all [word? new svv/get-style new local-styles list]
        svv/window-face
    ] either block? new [new] [[]]
    win/pane: copy []
    win/style: 'window
    org: either origin [pos] [either tight [0x0] [20x20]]
    spc: either tight [0x0] [8x8]
    tab-size: 100x100
    here: ret: line-max: org
    max-off: 0x0
    dir: 'below
    var: backdrop-face: none
    if not parse specs [any [
        'across (dir: 'across)
        | 'below (dir: 'below)
        | 'return (
            here: either dir = 'across [
                as-pair ret/x spc/y + max here/y line-max/y
            ][
                as-pair spc/x + (max here/x line-max/x) ret/y
            ]
            line-max: here
        )
        | 'pad set v [integer! | pair!] (
            here: here + either pair? v [v] [either dir = 'across [as-pair v 0] [as-pair 0 v]]
        )
        | 'space set v [integer! | pair!] (spc: svv/to-xy v)
        | 'origin set v [integer! | pair!] (org: here: ret: line-max: svv/to-xy v)
        | 'at set v pair! (here: v)
        | 'guide opt [set v pair! (here: v)] (ret: line-max: here)
        | 'tab (
            here: either dir = 'across [
                as-pair org/x + (tab-size/x * (1 + to-integer here/x - org/x / tab-size/x)) here/y
            ][
                as-pair here/x org/y + (tab-size/y * (1 + to-integer here/y - org/y / tab-size/y))
            ]
        )
        | 'tabs set v [integer! | pair!] (tab-size: max 1x1 svv/to-xy v)
        | 'indent set v [integer! | pair!] (here: here + either pair? v [v] [as-pair v 0])
        | 'size set v pair! (pane-size: v size: true)
        | 'backcolor set v [tuple! | word!] (win/color: svv/word-value v)
        | 'backeffect set v [block! | word!] (win/effect: svv/word-value v)
        | 'do set v block! (svv/user-do v)
        | 'styles set v [block! | word!] (insert local-styles svv/word-value v)
        | 'style set name word! set w word! (
            proto: svv/get-style w local-styles list
            if not object? proto [svv/vid-error join "unknown style: " mold w]
            ; the name ends the definition's facets: it is known from here on
            insert local-styles reduce [name proto]
            defining: true
        ) face-rule
        | set var set-word!
        | set w word! (
            proto: svv/get-style w local-styles list
            rule: either object? proto [[]] [svv/fail-rule]
            defining: false
        ) rule face-rule
        | set v skip (
            svv/vid-error either word? :v [join "unknown word in layout: " mold v] [
                join "misplaced value in layout: " mold :v
            ]
        )
    ]] [svv/vid-error "layout could not be read"]
    win/size: either size [pane-size] [max-off + org]
    if backdrop-face [backdrop-face/size: win/size]
    if offset [win/offset: where]
    win/styles: local-styles
    win
]

stylize: func [
    "Returns a style sheet of new styles, each a name: followed by an existing style and facets."
    specs [block!]
    /master "Puts the new styles in front of the standard style sheet as well"
    /styles list [block!] "Styles the new ones may be made from; they are added to it"
    /local out v sheet
][
    out: make block! 2 * length? specs
    parse specs [any [
        set v set-word! (insert tail out reduce ['style to-word v])
        | set v skip (insert/only tail out :v)
    ]]
    sheet: get in either styles [layout/styles out list] [layout out] 'styles
    if master [insert head svv/vid-styles sheet]
    if styles [insert head list sheet]
    sheet
]

; ---- popups ----
show-popup: func [
    "Opens a window face as a popup: wait [] returns once it is closed again."
    face [object!]
    /window win [object!] "The window it belongs to (centred over it)"
    /at xy [pair!] "Screen offset of the popup"
    /away "Closes it on Escape, and when the user clicks another window or leaves it"
    /local pane err
][
    pane: system/view/screen-face/pane
    face/feel: make any [face/feel svvf/window] [pop-detect: none]
    if away [
        face/feel: make face/feel [
            pop-detect: func [face event] [hide-popup/only face none]
            detect: func [face event] [
                either all [event/type = 'key event/key = #"^["] [hide-popup/only face none] [event]
            ]
        ]
    ]
    face/offset: case [
        at [xy]
        all [win: any [win all [not empty? pane last pane]] object? win pair? win/offset] [
            max 0x0 win/offset + (win/size - face/size / 2)
        ]
        true [max 0x0 system/view/screen-face/size - face/size / 2]
    ]
    if none? face/text [face/text: copy "Request"]
    unless find-same pane face [append pane face]
    system/view/pop-face: face
    append system/view/pop-list face
    ; Without a display nothing may stay behind in the screen's pane.
    if error? err: try [show face] [hide-popup/only face do err]
    face
]
hide-popup: func [
    "Closes the newest popup (or the given one)."
    /only face [object!] /timeout "Accepted for compatibility" /local list here
][
    list: system/view/pop-list
    face: any [face last list]
    if not object? face [return none]
    if here: find-same list face [remove here]
    system/view/pop-face: last list
    unview/only face
    none
]
inform: func [
    "Shows a face as a popup window and waits until it is closed."
    panel [object!]
    /offset where [pair!] "Screen offset"
    /title ttl [string!] "Window title"
    /timeout time [number! time!] "Closes it after that long"
][
    if title [panel/text: copy ttl]
    either offset [show-popup/at panel where] [show-popup panel]
    either timeout [
        wait time
        if find-same system/view/screen-face/pane panel [hide-popup/only panel]
    ][
        wait []
    ]
    none
]

; ---- requesters ----
request: func [
    "Asks a question: true for Yes or OK, false for No, none for Cancel or closing."
    str [string! block! object! none!] "The question, or a block of it and up to three button texts"
    /offset xy [pair!]
    /ok "Only an OK button"
    /only "Same as /ok"
    /confirm "Yes and No buttons"
    /type icon [word!] "Accepted for compatibility: info, alert, help, stop"
    /timeout time [number! time!]
    /local lay texts result message
][
    if object? str [str: get-face str]
    texts: case [
        block? str [next str]
        any [ok only] [["OK"]]
        confirm [["Yes" "No"]]
        true [["Yes" "No" "Cancel"]]
    ]
    message: form any [either block? str [first str] [str] ""]
    result: none
    lay: copy [across]
    if not empty? message [append lay compose [txt 300 (message) return]]
    if pick texts 1 [append lay compose [btn-enter (texts/1) 80 [result: true hide-popup]]]
    if pick texts 2 [append lay compose [btn (texts/2) 80 [result: false hide-popup]]]
    if pick texts 3 [append lay compose [btn-cancel (texts/3) 80 [hide-popup]]]
    lay: layout lay
    lay/text: copy "Request"
    either offset [inform/offset lay xy] [
        either timeout [inform/timeout lay time] [inform lay]
    ]
    result
]
request-text: func [
    "Asks for a line of text; returns it, or none when cancelled."
    /offset xy [pair!]
    /title title-text [string!] "Prompt and window title"
    /default str [string!] "Starting text"
    /local lay fld result
][
    result: none
    lay: layout compose [
        txt 300 (any [title-text "Enter text below:"])
        fld: field 300 (any [str ""]) [result: copy value hide-popup]
        across
        btn-enter "OK" 80 [result: copy fld/text hide-popup]
        btn-cancel "Cancel" 80 [hide-popup]
    ]
    lay/text: copy any [title-text "Request"]
    either offset [show-popup/at lay xy] [show-popup lay]
    focus fld
    wait []
    result
]
request-dir: func [
    "Asks for the name of a directory; returns it as a directory file, or none."
    /title ttl [string!] /dir where [file!] /local text
][
    text: request-text/title/default any [ttl "Directory:"] form any [where what-dir]
    all [text not empty? text dirize to-file text]
]
req-file: func [
    "Asks for a file with the file requester; returns the file or none."
    /title ttl [string!] /filter filt [string! block!] /save
][
    case [
        all [title save] [request-file/only/title/save ttl]
        title [request-file/only/title ttl]
        save [request-file/only/save]
        true [request-file/only]
    ]
]
req-dir: :request-dir
req-funcs: context [
    request: get in system/words 'request
    request-text: get in system/words 'request-text
    request-dir: get in system/words 'request-dir
    request-file: get in system/words 'request-file
    inform: get in system/words 'inform
    alert: get in system/words 'alert
]

; ---- stock images, made when first asked for ----
load-stock: func [
    "Returns a stock image by name: arrow, check, dot, info, help, stop, file, folder, logo."
    name [word!] /block size [pair!] /local img spec
][
    if img: select svv/stock-images name [return img]
    spec: select [
        arrow [pen 0.0.0 fill-pen 0.0.0 polygon 4x6 20x6 12x18]
        check [pen 0.128.0 line-width 3 line 4x12 10x18 20x5]
        dot [pen 0.0.0 fill-pen 0.0.0 circle 12x12 5]
        info [pen 0.0.128 fill-pen 0.0.128 circle 12x12 10 pen 255.255.255 line-width 2 line 12x10 12x18 line 12x6 12x7]
        help [pen 0.96.0 fill-pen 0.96.0 circle 12x12 10 pen 255.255.255 line-width 2 line 9x8 15x8 15x12 12x14 12x15 line 12x18 12x19]
        stop [pen 200.0.0 fill-pen 200.0.0 circle 12x12 10 pen 255.255.255 line-width 3 line 7x12 17x12]
        file [pen 0.0.0 fill-pen 255.255.255 polygon 5x2 15x2 19x6 19x22 5x22 line 15x2 15x6 19x6]
        folder [pen 0.0.0 fill-pen 230.190.80 polygon 2x6 9x6 11x8 22x8 22x20 2x20]
        logo [pen 38.58.108 fill-pen 38.58.108 box 0x0 23x23 pen 255.255.255 line-width 2 circle 11x11 6 line 14x14 19x19]
    ] name
    if not spec [return none]
    img: draw make image! [24x24 255.255.255.255] spec
    repend svv/stock-images [name img]
    img
]
load-stock-block: func ["Returns a block of stock images." names [block!] /local out name] [
    out: make block! length? names
    foreach name names [append out load-stock name]
    out
]
svv/stock-images: make block! 16

; ---- odds and ends of the desktop ----
alive?: func ["Returns TRUE (kept for compatibility)."] [true]
dbug: func ["Prints a debug message when system/view/debug is on." msg] [
    if system/view/debug [print ["dbug:" either string? :msg [msg] [mold :msg]]]
]
user-prefs: make object! [
    name: none
    email: none
    smtp: none
    pop: none
    home: view-root
    window-color: base-color
    button-color: svvc/button
    text-color: svvc/text
    skin: 'standard
]
ctx-prefs: context [
    file: %user-prefs.q
    load-prefs: func ["Reads the saved preferences, when there are any."] [
        if exists? view-root/:file [
            attempt [user-prefs: make user-prefs load view-root/:file]
        ]
        apply-prefs
        user-prefs
    ]
    save-prefs: func ["Saves the preferences."] [save view-root/:file third user-prefs]
    apply-prefs: func ["Puts the colour settings of the preferences into the styles."] [
        if tuple? user-prefs/window-color [svvc/window: svv/window-face/color: user-prefs/window-color]
        if tuple? user-prefs/button-color [svvc/button: user-prefs/button-color]
        if tuple? user-prefs/text-color [svvc/text: user-prefs/text-color]
        svvc
    ]
]
link-relative-path: func ["Returns a file relative to view-root when it is below it." file [file!] /local rest] [
    either rest: find/match file view-root [to-file rest] [file]
]
view-window: func [
    "Shows a window: waits for it when no other window is open, else opens it beside them."
    lay [object!]
][
    either empty? system/view/screen-face/pane [view lay] [view/new lay]
]
ctx-edit: context [
    editor: func ["Edits a file or a text in a window." what [file! string! none!] /local file lay text-area] [
        file: all [file? what what]
        lay: layout compose [
            text-area: area 500x300 (either file [any [attempt [read file] copy ""]] [any [what copy ""]])
            across
            btn "Save" [if file [write file text-area/text]]
            btn "Close" [unview/only lay]
        ]
        lay/text: either file [form file] [copy "Editor"]
        view-window lay
        text-area/text
    ]
]
editor: get in ctx-edit 'editor
ctx-emailer: context [
    emailer: func [
        "Opens a window to write and send an e-mail."
        /to address [email!] /subject subj [string!] /local lay f-to f-subject f-body
    ][
        lay: layout compose [
            across
            label "To:" tab f-to: field (either to [form address] [copy ""]) return
            label "Subject:" tab f-subject: field (any [subj copy ""]) return
            f-body: area 400x200 return
            btn "Send" [
                either attempt [send/subject to-email f-to/text f-body/text f-subject/text true] [
                    unview/only lay
                ][
                    alert "The mail could not be sent."
                ]
            ]
            btn "Cancel" [unview/only lay]
        ]
        lay/text: copy "E-mail"
        view-window lay
    ]
]
suffix-map: [
    %.q desktop-do %.r desktop-do %.txt desktop-edit %.text desktop-edit %.html desktop-browse
    %.htm desktop-browse %.png desktop-image %.jpg desktop-image %.jpeg desktop-image %.gif desktop-image
    %.bmp desktop-image
]
ctx-desktop: context [
    folder: none
    list: none
    where: none
    lay: none
    files: func [dir /local out f] [
        out: copy []
        foreach f any [attempt [read dir] []] [append out form f]
        sort out
    ]
    open-file: func [name /local file how] [
        file: folder/:name
        if dir? file [go file exit]
        how: select suffix-map suffix? file
        switch/default how [
            desktop-do [launch file]
            desktop-edit [editor file]
            desktop-browse [browse file]
            desktop-image [
                view/new layout compose [image (load file) btn "Close" [unview/only face/parent-face]]
            ]
        ][
            editor file
        ]
    ]
    go: func [dir] [
        folder: dirize clean-path dir
        set-face list files folder
        set-face where form folder
    ]
    show-desktop: func [dir] [
        folder: dirize clean-path dir
        lay: layout compose/only [
            h2 "Desktop"
            where: text 300 (form folder)
            list: text-list 300x240 data (files folder)
            across
            btn "Open" [if get-face list [open-file get-face list]]
            btn "Up" [go first split-path head remove back tail copy folder]
            btn "Refresh" [go folder]
            btn "Close" [unview/only lay]
        ]
        lay/text: copy "Desktop"
        view-window lay
    ]
]
desktop: func ["Opens the desktop: the files of a folder, to open, run or edit." /dir where [file!]] [
    ctx-desktop/show-desktop any [where what-dir]
]
