QUIRB [
    title: "Panels example"
    purpose: "A settings window laid out in panels and group boxes."
]

; A panel is a sub-layout placed as one face: its faces go below each other from its corner,
; and it is as big as they are unless it is given a size. A group box adds a frame and a caption.
view layout [
    across
    panel 220.228.240 [
        origin 8x8
        h3 "Account"
        across
        label "Name" 50 user: field 160 "guest"
        return
        label "Mail" 50 mail: field 160
    ]
    group-box "Options" [
        sound: check-line "Sound"
        autosave: check-line "Save every minute" true
        tog "Light" "Dark" [print ["theme" pick ["light" "dark"] not value]]
    ]
    return
    panel [
        across
        btn-enter "Apply" [
            print ["user" mold user/text "mail" mold mail/text "sound" get-face sound "autosave" get-face autosave]
        ]
        btn-cancel "Close" [unview/all]
    ]
]
