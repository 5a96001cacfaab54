QUIRB [Title: "checksum: MD5, SHA-1 and HMAC"]
; MD5 test suite of RFC 1321.
probe checksum/method "" 'md5
probe checksum/method "a" 'md5
probe checksum/method "abc" 'md5
probe checksum/method "message digest" 'md5
probe checksum/method "abcdefghijklmnopqrstuvwxyz" 'md5
probe checksum/method "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789" 'md5
probe checksum/method "12345678901234567890123456789012345678901234567890123456789012345678901234567890" 'md5
; SHA-1 tests of RFC 3174 (the 640-byte one is the fourth test's input).
probe checksum/method "abc" 'sha1
probe checksum/secure "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"
probe checksum/secure {0123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567012345670123456701234567}
; The method name ignores case and may be a lit-word; /secure alone is SHA-1, and with
; method md5 (no key) still MD5.
probe checksum/method "abc" 'MD5
probe checksum/method "abc" first ['sha1]
probe checksum/secure "abc"
probe checksum/secure/method "abc" 'md5
; Data of every string type and binaries, from their position.
probe checksum/method next "xabc" 'md5
probe checksum/method next #{78616263} 'md5
probe checksum/method %abc 'md5
probe checksum/method #abc 'md5
probe checksum/method <abc> 'md5
; HMAC test cases 1 to 7 of RFC 2202 (keys for MD5 differ in cases 1 and 3).
probe checksum/key "Hi There" #{0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B}
probe checksum/key/method "Hi There" #{0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B} 'md5
probe checksum/key "what do ya want for nothing?" "Jefe"
probe checksum/key/method "what do ya want for nothing?" "Jefe" 'md5
probe checksum/key/method "what do ya want for nothing?" "Jefe" 'sha1
probe checksum/key/method/secure "what do ya want for nothing?" "Jefe" 'md5
probe checksum/key/method "what do ya want for nothing?" next "xJefe" 'md5
dd: #{DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD}
probe checksum/key dd #{AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA}
probe checksum/key/method dd #{AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA} 'md5
cd: #{CDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCD}
key25: #{0102030405060708090A0B0C0D0E0F10111213141516171819}
probe checksum/key cd key25
probe checksum/key/method cd key25 'md5
; Keys longer than a block are hashed first.
long-key: #{AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA}
probe checksum/key "Test Using Larger Than Block-Size Key - Hash Key First" long-key
probe checksum/key/method "Test Using Larger Than Block-Size Key - Hash Key First" long-key 'md5
probe checksum/key "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data" long-key
probe checksum/key/method "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data" long-key 'md5
; Argument errors: the data is checked first, then the method, then the key.
report: func [block /local e] [e: disarm try block print [e/id e/arg1 e/arg2]]
report [checksum 5]
report [checksum/method 5 'crc32]
report [checksum/method "abc" 'crc32]
report [checksum/method "abc" "md5"]
report [checksum/key/method "abc" 5 'crc32]
report [checksum/key "abc" 5]
report [checksum/key "abc" [1]]
