QUIRB [Title: "Binaries molded in the base of system/options/binary-base"]
b48: #{000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F}
b49: #{000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F30}
b96: #{000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F}
; No binary-base field after start-up: hexadecimal.
probe #{616263}
system/options: make system/options [binary-base: 64]
probe #{616263}
probe next #{616263}
probe form #{616263}
probe #{}
; Up to 64 characters stay on one line; longer encodings are broken every 64 characters.
probe b48
probe b49
probe b96
; The molded text reads back as the same bytes.
probe b49 = load mold b49
system/options/binary-base: 2
probe #{61FF}
system/options/binary-base: 16
probe #{616263}
; Any other value means hexadecimal.
system/options/binary-base: 8
probe #{616263}
system/options/binary-base: "64"
probe #{616263}
system/options/binary-base: 64.0
probe #{616263}
