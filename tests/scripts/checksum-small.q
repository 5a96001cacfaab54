QUIRB [Title: "checksum: the 24-bit CRC, /tcp and /hash"]
; The plain checksum is the 24-bit CRC seeded with length plus first byte; empty data gives 0.
probe checksum ""
probe checksum "a"
probe checksum "abc"
probe checksum "ABC"
probe checksum "The quick brown fox jumps over the lazy dog"
probe checksum #{000102FF}
probe checksum next "xabc"
probe checksum next #{78616263}
probe checksum %abc
probe checksum <abc>
; The Internet checksum: big-endian words, an odd last byte added as it is, carries folded.
probe checksum/tcp ""
probe checksum/tcp #{01}
probe checksum/tcp #{FF}
probe checksum/tcp "a"
probe checksum/tcp "abc"
probe checksum/tcp "hello world"
probe checksum/tcp #{000102FF}
probe checksum/tcp #{FFFFFFFF}
probe checksum/tcp #{FFFF0001}
; The string hash ignores the case of letters, accented ones included; sizes of 1 or less give 0.
probe checksum/hash "abc" 1000
probe checksum/hash "ABC" 1000
probe checksum/hash "abc" 65536
probe checksum/hash "abc" 10000000000
probe checksum/hash "hello world" 10000000000
probe checksum/hash "The quick brown fox jumps over the lazy dog" 10000000000
probe checksum/hash "" 10000000000
probe checksum/hash "abc" 1
probe checksum/hash "abc" 0
probe checksum/hash "abc" -5
probe (checksum/hash #{48656C6C6F20E974E92057FF9A} 10000000000) = checksum/hash #{48454C4C4F20C954C920779F8A} 10000000000
probe (checksum/hash #{F7} 10000000000) = checksum/hash #{D7} 10000000000
; Twelve-byte groups and a remainder.
probe checksum/hash "abcdefghijkl" 10000000000
probe checksum/hash "ABCDEFGHIJKLM" 10000000000
; A digest or /tcp takes precedence, so the size is not looked at then.
probe checksum/tcp/hash "abc" "size"
e: disarm try [checksum/hash "abc" "size"]
print [e/id e/arg1 e/arg2]
