QUIRB [
    title: "Form example"
    purpose: "A form with fields and buttons that prints what was entered."
]

print-entry: does [print ["Name:" mold name/text "E-mail:" mold email/text]]
view layout [
    h2 "Sign up"
    across
    label "Name:" 60 name: field [focus email]
    return
    label "E-mail:" 60 email: field [print-entry]
    return
    btn-enter "Submit" [print-entry]
    btn "Clear" [clear-face name clear-face email focus name]
    btn-cancel "Quit" [unview/all]
]
print "Goodbye"
