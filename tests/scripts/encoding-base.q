QUIRB [Title: "enbase and debase"]
; enbase: base 64 by default, 16 and 2 on request, any other base is 64 again.
probe enbase "abc"
probe enbase/base "abc" 16
probe enbase/base "abc" 2
probe enbase/base "abc" 8
probe enbase/base "abc" "16"
probe enbase "a"
probe enbase "ab"
probe enbase ""
probe enbase #{00FF10803F}
probe enbase/base #{00FF10803F} 16
probe enbase/base #{00FF10803F} 2
; A string is encoded from its position, a binary always from its head.
probe enbase next "xabc"
probe enbase next #{616263}
; Anything but a string or a binary gives an empty string.
probe enbase 123
probe enbase %abc
; debase: characters outside the alphabet are skipped, leftover bits dropped.
probe debase "YWJj"
probe debase "YW Jj"
probe debase "YW^/J^-j==="
probe debase "YQ=="
probe debase "YQ"
probe debase "Y"
probe debase "!!*"
probe debase "AP8Q gD8="
probe debase next "YWJj"
; Base 16: pairs, a non-digit counts as 0, an odd last character is ignored.
probe debase/base "6G" 16
probe debase/base "616" 16
probe debase/base "6a6B" 16
probe debase/base "zz41" 16
; Base 2: only 0 and 1 count, fewer than eight at the end are dropped.
probe debase/base "101" 2
probe debase/base "0110 0001 x0110001011" 2
; Other base values decode base 64; only strings are decoded.
probe debase/base "YWJj" 7
probe debase #{595742}
probe debase 5
; Encoding and decoding are inverse for every byte value in every base.
all: #{000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F808182FDFEFF}
probe all = debase enbase all
probe all = debase/base enbase/base all 16 16
probe all = debase/base enbase/base all 2 2
