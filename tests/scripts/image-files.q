QUIRB [title: "loading image files and image data"]

dir: %../fixtures/images/
png: load dir/rgb3x2.png
print mold png
; the same pixels from every lossless format
foreach name [%rgb3x2.bmp %rgb3x2.gif %rgb3x2.tga %rgb3x2.psd] [
    img: load dir/:name
    print [name type? img img/size (mold img) = (mold png)]
]
foreach name [%blocks.jpg %progressive.jpg] [
    img: load dir/:name
    print [name type? img img/size]
]
; transparency: opaque, fully transparent (colour dropped), half transparent
print mold load dir/alpha.png
; a GIF with two frames gives its first
print mold load dir/frames.gif
; a header cut short gives a black image of the declared size
print mold load dir/truncated.png
print mold load #{89504e470d0a1a0a0000000d494844520000000300000002080200000012}
; binary data that is no image is still loaded as source text
print mold load #{3120322033}
