QUIRB [Title: "Environment variables and the natives with fixed answers"]

name: "QUIRB_OS_ENV_TEST_VAR"
probe get-env name
probe set-env name "some value"
probe get-env name
set-env name none
probe get-env name
set-env name ""
probe get-env name
; Both texts are formed: words, numbers and files give their plain text.
set-env 'QUIRB_OS_ENV_WORD 12
probe get-env "QUIRB_OS_ENV_WORD"
probe get-env 'QUIRB_OS_ENV_WORD
set-env %QUIRB_OS_ENV_FILE %a/b
probe get-env "QUIRB_OS_ENV_FILE"
; A zero byte cannot be handed to the host: it would name another variable.
set-env join name "^@x" "cut"
probe get-env name
probe get-env join name "^@x"
probe list-env

cases: [
    [script? %x.q]
    [input?]
    [connected?]
    [secure [file allow]]
    [protect 'a]
    [unprotect [a b]]
    [encloak "secret" "key"]
    [decloak #{0102} 5]
    [update 1]
    [access-os 'pid]
    [browse http://127.0.0.1/]
    [set-browser-path %browser]
    [do-browser "code"]
    [create-link %x]
    [stats]
    [recycle]
    [trace true]
    [run none]
]
foreach c cases [print [mold c "==" mold do c]]
s: "keep"
print same? s encloak s "k"
