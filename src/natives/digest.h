// Digests and hashes behind checksum: MD5, SHA-1, HMAC over either, the 24-bit CRC, the 16-bit
// Internet checksum and the case-insensitive string hash. Pure functions of their bytes.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kMd5Size = 16;
constexpr size_t kSha1Size = 20;

// MD5 (RFC 1321) of the bytes into 16 bytes.
void Md5Digest(const uint8_t* bytes, size_t n, uint8_t out[kMd5Size]);
// SHA-1 (FIPS 180-1) of the bytes into 20 bytes.
void Sha1Digest(const uint8_t* bytes, size_t n, uint8_t out[kSha1Size]);
// HMAC (RFC 2104) of the data under the key, with SHA-1 or MD5. Writes 20 or 16 bytes into out
// (which must hold 20) and stores the count in *outLength.
void HmacDigest(bool useSha1, const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength,
                uint8_t* out, size_t* outLength);

// The 24-bit CRC of checksum: polynomial 0x864CFB, seeded with length plus the first byte.
// 0 for no bytes.
uint32_t Crc24(const uint8_t* bytes, size_t n);
// The Internet checksum: one's complement of the folded sum of big-endian 16-bit words; an odd
// last byte is added as it is. 65535 for no bytes.
uint32_t TcpChecksum(const uint8_t* bytes, size_t n);
// The lookup2-style hash of the bytes with letters folded to upper case, so "abc" and "ABC" agree.
uint32_t StringHash(const uint8_t* bytes, size_t n);
