QUIRB [Title: "compress and decompress"]
; Streams made by another zlib: a stored block, a fixed-Huffman block, a dynamic-Huffman block,
; and three blocks (dynamic, an empty stored block from a flush, then a fixed final one).
stored: #{7801013300CCFF5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732ED49E1270}
fixed: #{78010B0CF50C725228484CCE2E5628CF2F4A29D651C82BCD4D4A2D2A5648CC4B51282E29CACC4B2F56C8CC2BC95748CAC9072AD30300D49E1270}
dynamic: #{780105C1310D00000083306D846306F0AF65ED0C1842218184B864E2006BB5A9AC35C859B0AD60C15AA34938ADB0666B29AAE4866D521585980C9081B92DA80310852CF3}
three: #{780104C1310D00000083306D846306F0AF65ED0C1842218184B864E2006BB5A9AC35C859B0AD60C15AA34938ADB0666B29AAE4866D521585980C9081B92DA8030000FFFF5304003D992D14}
probe decompress stored
probe decompress fixed
probe decompress dynamic
probe decompress three
probe type? decompress stored
probe decompress next stored
; The trailer is not read and the second header byte is not checked.
probe decompress #{7801013300CCFF5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732E}
probe decompress #{7801013300CCFF5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732E00000000FFFF}
probe decompress #{78FF013300CCFF5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732ED49E1270}
probe decompress #{7801010000FFFF}
; Failures give none: wrong first byte, too short, no blocks, a bad block type, a stored length
; that does not match its complement, truncated blocks.
probe decompress #{6801013300CCFF5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732ED49E1270}
probe decompress #{}
probe decompress #{78}
probe decompress #{7801}
probe decompress #{7801070000}
probe decompress #{7801013300CCFE5155495242207061636B7320776F7264732C206E756D6265727320616E6420737472696E677320696E746F20626C6F636B732ED49E1270}
probe decompress #{7801013300CCFF5155495242207061636B7320}
probe decompress #{780105C1310D00000083306D846306F0AF65ED0C1842218184B864E200}
probe decompress #{780104C1310D00000083306D846306F0AF65ED0C1842218184B864E2006BB5A9AC35C859B0AD60C15AA34938ADB0666B29AAE4866D521585980C9081B92DA8030000FFFF}
; Anything but a binary is returned as it is.
probe decompress "abc"
probe decompress 5
; compress: a zlib stream at level 6 and the length as four little-endian bytes.
probe compress ""
probe compress "hello"
probe compress next "xhello"
probe compress next #{7868656C6C6F}
probe compress "QUIRB packs words, numbers and strings into blocks."
probe compress 5
probe compress [a b]
probe compress %hello
; Round trips, through output of more than one kilobyte and with bytes of any value.
probe decompress compress ""
probe decompress compress "hello"
probe as-binary decompress compress #{00FF0041}
big: copy "" loop 600 [append big "abc"]
probe big = decompress compress big
probe length? decompress compress big
