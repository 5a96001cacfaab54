QUIRB [title: "draw: targets, value arguments and the walk"]
px: func [img xy] [pick img xy/y * img/size/x + xy/x + 1]
; a pair makes a new opaque black image; the diagonal is white and anti-aliased
img: draw 20x20 [line 0x0 19x19]
probe reduce [img/size px img 0x19 px img 19x0 (first px img 10x10) > 200 (px img 5x5) = px img 15x15]
; sizes below 1 become 1; other targets come back unchanged
small: draw 0x-5 []
probe reduce [small/size draw "text" [box 0x0 3x3] draw none [line 0x0 1x1]]
; an image is drawn into in place
i: make image! 4x4
probe reduce [same? i draw i [color 255.0.0] px i 1x1]
; none values: the pen goes off (the box outline is still painted, in white), and the fill-pen
; becomes black
probe reduce [
    px draw 12x12 reduce ['pen none 'box 2x2 10x10] 2x2
    px draw 10x10 reduce ['color 255.255.0 'fill-pen none 'box 2x2 8x8] 5x5
]
; an image value, placed at the rotated offset but not rotated
red: make image! reduce [2x2 255.0.0]
r: draw 20x20 compose [rotate 45 image (red) 10x10]
probe reduce [px r 0x14 px r 1x15 px r 2x14 px r 0x13 px r 0x16]
; font takes an integer, a block with size:, or a word naming an object with a size
big: make object! [size: 18]
b: draw 32x16 [font big text 10x0 "!"]
probe reduce [px b 14x0 px b 15x9 px b 14x10 px b 14x12 px b 13x0]
; the walk starts at the block's position
probe reduce [px draw 4x4 next [box 0x0 3x3] 0x0 px draw 4x4 [box 0x0 3x3] 0x0]
; a triangle short of a pair gives way to the box that follows
t: draw 10x10 [triangle 1x1 8x1 box 2x2 5x5]
probe reduce [px t 2x2 px t 7x1 px t 3x3]
