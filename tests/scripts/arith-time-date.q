QUIRB [Title: "Arithmetic on times and dates"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; time with time: nanoseconds past a second carry into the seconds
probe add 0:00:01.6 0:00:01.6
probe (add 0:00:01.6 0:00:01.6) = 0:00:03.2
probe subtract 0:00:01.2 0:00:01.6
probe subtract 1:00 0:00:00.5
probe divide 1:00 0:30
probe divide 1:00 0:40
; time with number: whole seconds added, fraction kept
probe add 1:00 30
probe add 1:00:00.5 1.5
probe subtract 1:00 60
probe add 30 1:00
probe add -0:00:00.5 1
probe multiply 0:00:01 1.5
probe multiply 1:30 2
probe multiply 2 1:30
probe multiply -0:00:01.5 2
probe divide 1:00 4
probe divide 0:00:01 3
probe divide 0:00:01 -3
err [divide 1:00 0:00]
err [divide 1:00 0]
err [subtract 30 1:00]
err [multiply 1:00 1:00]
err [remainder 1:00 2]
err [power 1:00 2.0]
err [add 1:00 "a"]
err [divide 2 1:00]

; date with integer: days
probe add 31-Dec-2020 1
probe add 1 31-Dec-2020
probe subtract 1-Mar-2020 1
probe add 28-Feb-2000 1
probe subtract 1-Mar-2000 1-Jan-1970
probe subtract 31-Dec-1969 1-Jan-1970
probe subtract 1-Jan-2021 31-Dec-2020
probe subtract 31-Dec-2020/23:00 1-Jan-2021/1:00+5:00
probe add 1-Jan-2021/10:00+2:00 3
; date with time: across midnight in both directions, zone kept
probe add 31-Dec-2020/23:59:59 0:00:01
probe subtract 1-Jan-2021/0:00 0:00:01
probe add 1-Jan-2021/10:00+2:00 48:00
probe subtract 1-Jan-2021/10:00 72:00
probe subtract 1-Jan-2021/10:00 24:00
probe add 1:00 1-Jan-2021/23:30
probe add 1-Jan-2021/12:00 0:00:00.7
err [add 1-Jan-2021 1:00]
err [subtract 1-Jan-2021 1:00]
err [multiply 1-Jan-2021 2]
err [subtract 5 1-Jan-2021]
err [add 1-Jan-2021 1-Jan-2021]
err [multiply 1-Jan-2021/10:00 1:00]
err [subtract 1:00 1-Jan-2021/10:00]
err [add 1-Jan-2021 1.5]
