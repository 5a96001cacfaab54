QUIRB [title: "paths into images"]
img: make image! 3x2
probe reduce [img/size img/width img/height]
img/2: 1.2.3.4
img/3: 9.8.7
probe reduce [img/2 img/3]
; out of range or a bad value: nothing happens
img/7: 5.5.5.5
img/1: "x"
probe img/size
; get-paths select like paths but keep the image where a path would fail
probe :img/width
probe type? :img/99
probe type? :img/nosuch
