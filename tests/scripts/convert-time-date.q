QUIRB [title: "to time! and to date!, the date-from-block rule and its failures"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]

; time
probe to time! 1:30
probe to time! "1:30:15"
probe to time! "  2:00 trailing"
probe to time! next "x3:00"
probe to time! "abc"
probe to time! "12"
probe to time! 90
probe to time! 1.5
probe to time! -1.5
probe to time! 3661.25
probe to-time none
probe to time! 1-Jan-2000

; date: a date, loaded text, a day number, or a block
probe to date! 1-Jan-2000/10:00
probe to date! "5-May-2021 rest"
probe to date! "nothing"
probe to date! 0
probe to date! 365
probe to date! -1
probe to date! 1:00
probe to date! [2020 2 30]
probe to date! [30 4 2021]
probe to date! [31 4 2021]
probe to date! [1 1 2020 10:00 2:00]
probe to date! [1 1 2020 10:00]
probe to date! [1 1 2020 10:00:30 -5:30]
probe to date! [99 1 5]
probe to date! [100 1 5]
probe to date! [2020.6 2 1.4]
probe to date! ["x" 3 2000]
probe to-date next [0 1 1 2000]
probe to date! first [(2 2 2002)]
; blocks that are no date
err [to date! [1 13 2020]]
err [to date! [1 0 2020]]
err [to date! [1 "x" 2020]]
err [to date! [1 1 10000]]
err [to date! [1 1 -1]]
err [to date! [1 1]]
err [to date! [1 1 2020 10:00 2:00 1]]
err [to date! [1 1 2020 "10:00"]]
err [to date! [1 1 2020 10:00 2]]
err [to date! []]
