QUIRB [
    title: "View and VID"
    purpose: "The View system object, window functions and the natives of the face layer."
]

view?: quirb-view?: true
view-root: %./

init-view-system: native ["Makes sure the View system object exists."]
show: native ["Shows a face or a block of faces, opening windows for window faces." face [object! block!]]
hide: native ["Takes a face (or each face of a block) off the screen until it is shown again." face [object! block!] /show]
size-text: native ["Returns the size of a face's text in pixels." face [object!]]
textinfo: native ["Fills a line-info object for a line of a face's text." face [object!] line-info [object!] line [number! any-string!]]
offset-to-caret: native ["Returns the text position at a pixel offset in a face." face [object!] offset [pair!]]
caret-to-offset: native ["Returns the pixel offset of a text position in a face." face [object!] offset [any-string! integer!]]
local-request-file: native ["Opens the file requester with a block of settings." parms [block!]]
rgb-to-hsv: native ["Converts an RGB colour tuple to HSV." rgb [tuple!]]
hsv-to-rgb: native ["Converts an HSV tuple to an RGB colour." hsv [tuple!]]

system/view: make object! [
    screen-face: make face [
        type: 'screen
        pane: copy []
        size: 1024x768
        color: none
        edge: none
    ]
    focal-face: none
    caret: none
    highlight-start: none
    highlight-end: none
    line-info: make object! [start: none num-chars: none offset: none size: none]
    screen-gob: none
    screen-size: 1024x768
    screen-offset: 0x0
    title-size: 24x0
    resize-border: 8x8
    no-resize-border: 2x2
    VID: none
    event-port: none
    debug: false
    pop-face: none
    pop-list: copy []
]

view: func [
    "Displays a window face (or a layout block) and waits for its events."
    view-face [object! block!]
    /new "Opens the window without waiting (also /no-wait)"
    /no-wait
    /offset xy [pair!]
    /options opts [block! word!]
    /title text [string!]
    /local pane pos err
][
    if block? view-face [view-face: layout view-face]
    if offset [view-face/offset: xy]
    if options [view-face/options: opts]
    if title [view-face/text: text]
    ; A window without a title takes the script's; one left at 0x0 opens in the screen's middle.
    if all [none? view-face/text string? system/script/title] [view-face/text: copy system/script/title]
    if all [not offset view-face/offset = 0x0 pair? view-face/size] [
        view-face/offset: max 0x0 system/view/screen-face/size - view-face/size / 2
    ]
    pane: system/view/screen-face/pane
    unless find pane view-face [append pane view-face]
    if error? err: try [show system/view/screen-face] [
        ; No window could be opened (no display): the face does not stay in the screen's pane.
        if pos: find pane view-face [remove pos]
        do err
    ]
    unless any [new no-wait] [do-events]
    view-face
]
do-events: func ["Waits for window events until no window is open."] [wait []]
unview: func [
    "Closes windows: the last one opened, one given face, or all of them."
    /all /only face [object!]
    /local pane pos
][
    pane: system/view/screen-face/pane
    either all [clear pane] [
        if pos: find pane any [face last pane] [remove pos]
    ]
    show system/view/screen-face
]
