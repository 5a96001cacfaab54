QUIRB [Title: "Series access on images: pixels as tuples"]
img: make image! 2x2
; the length is the pixel count wherever the position is
print [length? img length? next img index? tail img tail? tail img mold first img]
; pick and poke count from the first pixel; a three-part tuple leaves the fourth byte 0
print [mold poke img 2 1.2.3 mold pick img 2 mold second img mold poke img 4 7 mold pick img 4]
print [mold poke img 5 0 mold poke img 0 0 mold poke img 1 "x" mold poke img 1 9.8.7.6 mold first img]
print [mold pick next img 1 mold first tail img mold last img length? tail img mold first skip img 3]
