QUIRB [title: "A bar chart drawn with DRAW, checked at chosen points"]
px: func [img xy] [pick img xy/y * img/size/x + xy/x + 1]
chart: draw 60x40 [
    fill-pen 0.0.255 box 5x10 14x34     ; bars: filled, outlined in the (white) pen
    fill-pen 0.255.0 box 20x20 29x34
    fill-pen 255.0.0 box 35x5 44x34
    anti-alias off
    pen 255.255.0 line 0x35 59x35 line 2x0 2x35     ; axes, aliased, one pixel
    anti-alias on
    pen 255.0.255 line 9x10 24x20 39x5              ; trend line, anti-aliased
    text 48x0 "!"                                   ; text in the fill colour, filling being on
]
probe chart/size
; bar interiors, outline corners and the background above the bars
probe reduce [px chart 9x20 px chart 24x30 px chart 40x6]
probe reduce [px chart 5x10 px chart 14x34 px chart 20x20 px chart 35x5 px chart 44x34]
probe reduce [px chart 9x9 px chart 27x19 px chart 50x20]
; axes, and the rows beside them
probe reduce [px chart 30x35 px chart 2x20 px chart 30x36 px chart 3x20]
; the trend line between the first two bars: magenta, partly covering the pixel
p: px chart 17x15
probe reduce [p/1 = p/3 p/2 p/1 > 100 p/4]
; "!" in red: column 50, rows 0 to 4 and 6
probe reduce [px chart 50x0 px chart 50x4 px chart 50x5 px chart 50x6 px chart 49x0 px chart 51x2]
