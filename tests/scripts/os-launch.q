QUIRB [Title: "launch starts a second interpreter; run hands a text to the desktop opener"]

random/seed now/precise
tmp: rejoin [%/tmp/quirb-os-launch- random 1000000000 "/"]
make-dir tmp

; Waits until a file appears: with wait when there is one, else by polling; gives up after a
; while rather than hanging.
waits?: not error? try [wait 0]
await: func [file] [
    loop 3000 [
        if exists? file [return true]
        either waits? [wait 0.02] [loop 3000 [exists? file]]
    ]
    false
]

; The child writes what it found in its environment to a file of its own and renames it into
; place, so the file appears whole. It prints nothing but its banner, which comes before the file.
child-script: func [result] [
    partial: join result ".part"
    rejoin ["QUIRB [] write " mold partial " get-env {QUIRB_LAUNCH_VAR} rename " mold partial " " mold result]
]

; A script name with a space and shell characters arrives as one argument, untouched.
set-env "QUIRB_LAUNCH_VAR" "from parent"
child: join tmp "child one;$(x).q"
result: join tmp %result1.txt
write child child-script result
r: launch child
print ["first child:" await result mold read result mold r]

; /as-is splits the text into arguments: the quoted name is the script, the words after it are
; arguments the new interpreter ignores.
set-env "QUIRB_LAUNCH_VAR" "as-is"
child2: join tmp "second child.q"
result2: join tmp %result2.txt
write child2 child-script result2
launch/as-is rejoin [{"} child2 {" ignored words}]
print ["second child:" await result2 mold read result2]

; run: the text goes to the opener as one argument, and no shell ever sees it.
set-env "PATH" rejoin [to-local-file clean-path %os-launch-bin ":" get-env "PATH"]
log: join tmp %run.log
set-env "QUIRB_RUN_LOG" to-local-file log
run join tmp "a b;c `d`.txt"
print ["run file:" await log (read log) = rejoin ["1^/[" tmp "a b;c `d`.txt]^/"]]
delete log
run/as http://127.0.0.1/x?a=1&b=2 'html
print ["run url:" await log mold read log]
delete log
run 12
print ["run number:" await log mold read log]
foreach f reduce [log child result child2 result2 tmp] [delete f]
print ["cleaned:" exists? tmp]

; Last, so that nothing is printed after it: a new interpreter given only -i prints its banner
; and ends, as there is no script.
launch/install none
