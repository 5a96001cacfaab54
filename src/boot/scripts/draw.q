QUIRB [title: "Draw System"]

draw: native [
    "Draws scalable vector graphics into an image and returns the image."
    image [image! pair!] "The image to draw into, or the size of a new opaque black image"
    commands [block!] "DRAW commands"
]
