QUIRB [title: "rgb-to-hsv and hsv-to-rgb"]

foreach c [255.0.0 0.255.0 0.0.255 128.128.128 0.0.0 255.255.255 10.20.30 255.0.128 255.0.0.50] [
    print [c "->" rgb-to-hsv c]
]
foreach c [0.0.128 0.255.255 85.255.255 170.255.255 255.255.255 43.255.200 128.128.128] [
    print [c "->" hsv-to-rgb c]
]
; anything but a tuple comes back unchanged
print mold reduce [rgb-to-hsv "abc" rgb-to-hsv 5 hsv-to-rgb none hsv-to-rgb 1x2]
