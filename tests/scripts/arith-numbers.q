QUIRB [Title: "Arithmetic on integers and decimals"]
err: func [b /local e] [e: disarm try b print [e/id mold e/arg1 mold e/arg2]]
most: subtract -9223372036854775807 1

; integers wrap silently
probe add 1 2
probe 7 - 10
probe multiply 6 7
probe add 9223372036854775807 1
probe multiply 4611686018427387904 2
probe subtract most 1
probe divide most -1
probe remainder most -1

; divide gives an integer only when exact
probe divide 6 3
probe divide 7 2
probe divide -7 2
probe divide 6 2.0
probe divide 1 4
probe remainder -7 2
probe remainder 7 -2
probe remainder 7.5 2
nan: remainder 1.0 0
print [decimal? nan nan = nan]
probe power 2 3
probe power 2 -1
probe power 2.0 0.5
probe 1 + 2.5
probe 0.1 + 0.2
probe 2.5 * 2
probe 2 + 3 * 4
probe 2 ** 10
probe 7 // 3

; errors
err [divide 1 0]
err [remainder 1 0]
err [divide 1.0 0]
err [divide 1 0.0]
err [1 / 0]
err [add "a" 1]
err [add 1 "a"]
err [subtract none 1]
err [power 2 "x"]
err [multiply 1 now]
err [add [1] [2]]
