QUIRB [title: "Requesters"]

; Requesters are popups: the action that opens one waits until it is answered or closed.
view layout [
    btn "Ask" [print ["answer" mold request "Save the changes?"]]
    btn "Confirm" [print ["confirm" mold request/confirm "Really?"]]
    btn "Name" [print ["name" mold request-text/title/default "Your name:" "Bob"]]
    btn "Inform" [inform/title layout [text "Done." btn "OK" [hide-popup]] "Note" print "informed"]
    btn "Quit" [unview/all]
]
