QUIRB [title: "image values: make image!, mold and paths"]

; each line: the molded result, or "error" and the error's id
show: func [code /local r] [
    r: try code
    either error? r [print ["error" get in disarm r 'id]] [print mold :r]
]

; make image! from every kind of spec
show [make image! 2x1]
show [make image! 0x-3]
show [make image! 2]
show [make image! [2x1 255.0.0]]
show [make image! [1x2 1.2.3.4]]
show [make image! [1 10.20.30 200]]
show [make image! [2x1 none 7]]
show [make image! [2x1 1.2.3.4 300]]
show [make image! []]
show [make image! "x"]
show [make image! 3.5]
show [make image! 100000x100000]

; an image spec gives that same image
a: make image! 2x1
b: make image! a
b/1: 9.8.7
print a/1

; paths: size, width, height, pixels by number from the first pixel
img: make image! [3x2 10.20.30]
print [img/size img/width img/height img/1 img/6]
img/2: 1.2.3
img/3: 4.5.6.7
img/4: 99
img/7: 1.1.1
img/0: 1.1.1
print [img/2 img/3 img/4]
print [type? img image? img image? 3x2]
show [img/0]
show [img/7]
show [img/depth]
k: "x"
show [img/:k]
n: 5
print img/:n
