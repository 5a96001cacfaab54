QUIRB [
    title: "Canvas example"
    purpose: "A drawing canvas: drag the mouse to draw lines with DRAW."
]

last-point: none
strokes: 0
use-pen: func [color] [append canvas/effect/draw reduce ['pen color]]
view layout [
    h3 "Draw with the mouse"
    canvas: box 300x200 white edge [size: 1x1 color: black] effect [draw [pen 0.0.0 line-width 3]] feel [
        engage: func [face action event] [
            switch action [
                down [last-point: event/offset strokes: strokes + 1]
                over [
                    if last-point [
                        append face/effect/draw reduce ['line last-point event/offset]
                        last-point: event/offset
                        show face
                    ]
                ]
                up [last-point: none]
                away [last-point: none]
            ]
        ]
    ]
    across
    btn "Black" [use-pen black]
    btn "Red" [use-pen red]
    btn "Clear" [clear skip canvas/effect/draw 4 show canvas print "cleared"]
    btn "Quit" [print ["strokes" strokes] unview/all]
]
