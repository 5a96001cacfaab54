QUIRB [title: "Canvas example"]
do %../../examples/canvas.q
