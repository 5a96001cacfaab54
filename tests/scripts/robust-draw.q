QUIRB [title: "Robustness: DRAW with coordinates far outside the image"]
; Aliased lines whose end points lie a billion pixels away paint exactly the pixels of the image
; the whole line would paint, and take no longer than a short line does.

show: func [label commands /local img row] [
    img: draw 8x8 append copy [anti-alias off pen 255.0.0] commands
    print label
    repeat y 8 [
        row: copy ""
        repeat x 8 [append row either 255.0.0.0 = pick img y - 1 * 8 + x ["#"] ["."]]
        print row
    ]
]
show "a line along the top row to x = 2000000000" [line 0x0 2000000000x0]
show "a diagonal from -1000000000 to 1000000000" [line -1000000000x-1000000000 1000000000x1000000000]
show "a vertical line from y = -2000000000" [line 3x-2000000000 3x2000000000]
show "a line that passes below the image" [line -2000000000x100 2000000000x100]
show "a billion-wide line above the image" [line-width 1000000000 line -2000000000x-5 2000000000x-5]
show "a box with one corner far away" [line-width 2 box 2x2 20x2000000000]
