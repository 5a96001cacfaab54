// The framing of compressed data, shared by compress, decompress and their tests: a zlib stream
// (deflate level 6) followed by the uncompressed length as four little-endian bytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct Series;

// Appends the zlib stream of the bytes and the length trailer to a byte series. False when
// deflate cannot finish in one call into its bound (the series may then hold a partial stream).
bool CompressBytes(const uint8_t* bytes, size_t n, Series* out);
// Appends the inflated deflate blocks of a zlib stream to a series. The first byte must be 0x78;
// the second is skipped and nothing after the final block is read. False for any failure
// (wrong header, bad or truncated data, output too large to hold).
bool InflateBytes(const uint8_t* bytes, size_t n, Series* out);
