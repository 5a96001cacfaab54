; try gives an error value; disarm turns it into an object of its fields.
e: disarm try [undefined-word-here]
print [e/code e/type e/id e/arg1 type? e/arg1 e/arg2 e/arg3]
print mold e/near
; attempt gives none on failure and the value on success.
print [attempt [undefined-word-here] attempt [1 + 1]]
; catch and throw, also from inside a function.
print catch [throw 5 6]
thrower: func [v] [throw v print "not here"]
print catch [thrower "thrown" "after"]
; throw with no catch raises no-catch.
e: disarm try [throw 1]
print [e/code e/id e/arg1]
; An error raised inside a function called under try, and code after it.
g: func [] [undefined-in-g 1]
print type? try [g]
; Recursion deeper than the stack can hold is an error, not a crash.
overflow: func [n] [overflow n + 1]
e: disarm try [overflow 1]
print [e/code e/id]
; return and exit end the function only.
r: func [] [do [do [return 5]] 6]
print r
ex: func [] [exit 1]
print mold ex
; Scripts make errors with make error! and raise them with do.
print mold make error! "boom"
e: disarm try [do make error! "boom"]
print [e/code e/type e/id e/arg2]
e: disarm try [cause-error 'script 'invalid-arg "thing"]
print [e/code e/id e/arg1]
e: disarm try [do make error! [math zero-divide]]
print [e/code e/type e/id]
print [assert [1 = 1] error? try [assert [1 = 2]]]
print "last line"
break
print "not printed: break at the top stops the script"
