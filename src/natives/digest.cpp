// MD5, SHA-1 and HMAC written from their published definitions, plus the small checksums of
// checksum: the 24-bit CRC, the Internet checksum and the case-folding lookup2 string hash.
#include "natives/digest.h"

#include <cstring>

namespace {

// Rotates left by n bits. Every call in this file passes n from 1 to 30, so neither shift reaches
// 32.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Both digests consume 64-byte blocks and finish with the same padding: a 1 bit, zeros, and the
// message length in bits (little-endian for MD5, big-endian for SHA-1).
struct BlockHasher {
  // Holds the partial block between Update calls; only the first `used` bytes are meaningful.
  uint8_t block[64];
  size_t used = 0;
  // Counts every byte passed to Update, padding included. Pad reads it before adding its own
  // bytes, so the encoded length covers the message alone.
  uint64_t total = 0;
  virtual void Compress(const uint8_t* b) = 0;
  virtual ~BlockHasher() = default;

  // Input may arrive in any number of pieces with the same result. For example, with used 60 and n
  // 10, the first pass takes 4 bytes and compresses; the rest start a new block with used 6.
  void Update(const uint8_t* p, size_t n) {
    total += n;
    while (n > 0) {
      size_t take = 64 - used < n ? 64 - used : n;
      std::memcpy(block + used, p, take);
      used += take;
      p += take;
      n -= take;
      if (used == 64) {
        Compress(block);
        used = 0;
      }
    }
  }

  // Must be called once, after the last message byte. For example, a 55-byte message gets 0x80 at
  // offset 55, making used 56, then 8 length bytes. A 56-byte message reaches 57 with 0x80, and
  // its zeros run through one compressed block to offset 56 of the next.
  void Pad(bool bigEndianLength) {
    uint64_t bits = total * 8;
    uint8_t one = 0x80;
    Update(&one, 1);
    uint8_t zero = 0;
    while (used != 56) Update(&zero, 1);
    uint8_t len[8];
    // The big-endian form puts the top byte first (shift 56 for len[0]); the little-endian form
    // puts the low byte first (shift 0).
    for (int i = 0; i < 8; ++i) len[i] = uint8_t(bits >> (bigEndianLength ? 56 - 8 * i : 8 * i));
    Update(len, 8);
  }
};

// h is the running state, updated by each Compress. Final appends the padding, so it must be the
// last call on an object.
struct Md5 : BlockHasher {
  uint32_t h[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

  void Compress(const uint8_t* b) override {
    // K[i] is the integer part of |sin(i + 1)| * 2^32.
    static const uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    uint32_t m[16];
    // Reads the block as sixteen little-endian words.
    for (int i = 0; i < 16; ++i)
      m[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
             uint32_t(b[4 * i + 3]) << 24;
    // bb stands for the second register because b already names the block.
    uint32_t a = h[0], bb = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      // Four rounds of 16 steps, each picking a mixing function f and a message word g. For
      // example, step 20 is in round 1 with g = (5*20+1) % 16 = 5, and its shift is S[1][0] = 5.
      switch (i / 16) {
        case 0: f = (bb & c) | (~bb & d), g = i; break;
        case 1: f = (d & bb) | (~d & c), g = (5 * i + 1) % 16; break;
        case 2: f = bb ^ c ^ d, g = (3 * i + 5) % 16; break;
        default: f = c ^ (bb | ~d), g = (7 * i) % 16; break;
      }
      // Shifts the registers one place along (d to a, c to d, bb to c); t saves d before it is
      // overwritten.
      uint32_t t = d;
      d = c;
      c = bb;
      bb = bb + Rotl(a + f + K[i] + m[g], S[i / 16][i % 4]);
      a = t;
    }
    // Adds the block's result into the state rather than replacing it.
    h[0] += a, h[1] += bb, h[2] += c, h[3] += d;
  }

  void Final(uint8_t out[kMd5Size]) {
    Pad(false);
    // Byte i is bits 8*(i%4) of word i/4, so each state word comes out low byte first.
    for (int i = 0; i < 16; ++i) out[i] = uint8_t(h[i / 4] >> (8 * (i % 4)));
  }
};

struct Sha1 : BlockHasher {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

  void Compress(const uint8_t* b) override {
    // The 80-word schedule: the block's sixteen big-endian words, then words each derived from
    // four earlier ones.
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(b[4 * i]) << 24 | uint32_t(b[4 * i + 1]) << 16 | uint32_t(b[4 * i + 2]) << 8 | b[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], bb = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      // f and k change every 20 steps; steps 20-39 and 60-79 share the XOR function but differ in
      // k.
      if (i < 20)
        f = (bb & c) | (~bb & d), k = 0x5A827999;
      else if (i < 40)
        f = bb ^ c ^ d, k = 0x6ED9EBA1;
      else if (i < 60)
        f = (bb & c) | (bb & d) | (c & d), k = 0x8F1BBCDC;
      else
        f = bb ^ c ^ d, k = 0xCA62C1D6;
      // The new a is computed from the old registers before any of them shift down one place.
      uint32_t t = Rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = Rotl(bb, 30);
      bb = a;
      a = t;
    }
    h[0] += a, h[1] += bb, h[2] += c, h[3] += d, h[4] += e;
  }

  void Final(uint8_t out[kSha1Size]) {
    Pad(true);
    // Byte i is word i/4 taken top byte first; for example, byte 5 is h[1] >> 24.
    for (int i = 0; i < 20; ++i) out[i] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
  }
};

// Inner or outer HMAC pass: H((key XOR pad) || message).
void PaddedHash(bool useSha1, const uint8_t keyBlock[64], uint8_t pad, const uint8_t* p, size_t n, uint8_t* out) {
  // out must hold 20 bytes for SHA-1 and 16 for MD5. Zero bytes past the key become plain pad
  // bytes after the XOR.
  uint8_t padded[64];
  for (int i = 0; i < 64; ++i) padded[i] = keyBlock[i] ^ pad;
  if (useSha1) {
    Sha1 s;
    s.Update(padded, 64);
    s.Update(p, n);
    s.Final(out);
  } else {
    Md5 m;
    m.Update(padded, 64);
    m.Update(p, n);
    m.Final(out);
  }
}

// The CRC table, built on first use and kept: entry i is the remainder of i * 2^16 under the
// polynomial, most significant bit first.
const uint32_t* CrcTable() {
  static uint32_t table[256];
  static bool built = false;
  if (!built) {
    for (uint32_t i = 0; i < 256; ++i) {
      // d is the remainder so far; e carries the byte in bits 16-23. Each of the 8 rounds tests
      // bit 23 of their XOR, then shifts both, masking d back to 24 bits.
      uint32_t d = 0, e = i << 16;
      for (int round = 0; round < 8; ++round) {
        bool high = ((d ^ e) & 0x800000) != 0;
        d = (d << 1) & 0xFFFFFF;
        if (high) d ^= 0x864CFB;
        e <<= 1;
      }
      table[i] = d;
    }
    built = true;
  }
  return table;
}

// Letters to upper case: a-z, the accented lower-case letters 224-254 (except 247, the division
// sign), and four more code-page pairs above 127 (154, 157, 158 and 255).
const uint8_t* UpperTable() {
  static uint8_t table[256];
  static bool built = false;
  if (!built) {
    // Starts as the identity, so digits, punctuation and all bytes not changed below fold to
    // themselves.
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    for (int i = 'a'; i <= 'z'; ++i) table[i] = uint8_t(i - 32);
    for (int i = 224; i <= 254; ++i)
      if (i != 247) table[i] = uint8_t(i - 32);
    table[154] = 138;
    table[157] = 141;
    table[158] = 142;
    table[255] = 159;
    built = true;
  }
  return table;
}

// Scrambles the three words in place. StringHash calls it after each 12-byte block and once after
// the tail.
inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= b, a -= c, a ^= c >> 13;
  b -= c, b -= a, b ^= a << 8;
  c -= a, c -= b, c ^= b >> 13;
  a -= b, a -= c, a ^= c >> 12;
  b -= c, b -= a, b ^= a << 16;
  c -= a, c -= b, c ^= b >> 5;
  a -= b, a -= c, a ^= c >> 3;
  b -= c, b -= a, b ^= a << 10;
  c -= a, c -= b, c ^= b >> 15;
}

}  // namespace

void Md5Digest(const uint8_t* bytes, size_t n, uint8_t out[kMd5Size]) {
  Md5 m;
  m.Update(bytes, n);
  m.Final(out);
}

void Sha1Digest(const uint8_t* bytes, size_t n, uint8_t out[kSha1Size]) {
  Sha1 s;
  s.Update(bytes, n);
  s.Final(out);
}

void HmacDigest(bool useSha1, const uint8_t* key, size_t keyLength, const uint8_t* data, size_t dataLength,
                uint8_t* out, size_t* outLength) {
  size_t size = useSha1 ? kSha1Size : kMd5Size;
  // Zero-filled, so short and empty keys are padded with zeros; a long key's digest fills only its
  // first 16 or 20 bytes.
  uint8_t keyBlock[64] = {0};
  if (keyLength > 64) {  // a long key is replaced by its digest
    if (useSha1)
      Sha1Digest(key, keyLength, keyBlock);
    else
      Md5Digest(key, keyLength, keyBlock);
  } else if (keyLength > 0) {
    std::memcpy(keyBlock, key, keyLength);
  }
  // Sized for the larger digest so that either algorithm fits.
  uint8_t inner[kSha1Size];
  // 0x36 and 0x5C are HMAC's inner and outer pad bytes. The outer pass hashes only the `size`
  // bytes of the inner digest.
  PaddedHash(useSha1, keyBlock, 0x36, data, dataLength, inner);
  PaddedHash(useSha1, keyBlock, 0x5C, inner, size, out);
  *outLength = size;
}

uint32_t Crc24(const uint8_t* bytes, size_t n) {
  // Returns before bytes[0] is read, so empty input is never dereferenced.
  if (n == 0) return 0;
  const uint32_t* table = CrcTable();
  // For example, n = 3 with a first byte of 0x41 seeds h with 0x44.
  uint32_t h = uint32_t((n + bytes[0]) & 0xFFFFFF);
  // The top byte of h XORed with the next input byte selects the table entry; h shifts up 8 and is
  // masked to 24 bits.
  for (size_t i = 0; i < n; ++i) h = ((h << 8) & 0xFFFFFF) ^ table[((h >> 16) ^ bytes[i]) & 0xFF];
  return h;
}

uint32_t TcpChecksum(const uint8_t* bytes, size_t n) {
  uint64_t sum = 0;
  size_t i = 0;
  // Pairs are big-endian: bytes 0x12 0x34 add 0x1234.
  for (; i + 1 < n; i += 2) sum += uint32_t(bytes[i]) << 8 | bytes[i + 1];
  // An odd last byte is added in the low position; for example, [0x01] sums to 1.
  if (i < n) sum += bytes[i];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return uint32_t(~sum & 0xFFFF);
}

uint32_t StringHash(const uint8_t* bytes, size_t n) {
  const uint8_t* up = UpperTable();
  uint32_t a = 0x9E3779B9, b = a, c = a;
  // Reads four bytes little-endian after passing each through the upper-case table, so "a" and "A"
  // feed the same word.
  auto word = [&](const uint8_t* p) {
    return uint32_t(up[p[0]]) | uint32_t(up[p[1]]) << 8 | uint32_t(up[p[2]]) << 16 | uint32_t(up[p[3]]) << 24;
  };
  size_t at = 0;
  // at never passes n, so the unsigned difference cannot wrap; the loop leaves 0 to 11 bytes.
  for (; n - at >= 12; at += 12) {
    a += word(bytes + at);
    b += word(bytes + at + 4);
    c += word(bytes + at + 8);
    Mix(a, b, c);
  }
  c += uint32_t(n);
  size_t r = n - at;
  uint32_t k[11] = {0};
  // For example, a tail "xyz" gives k[0] 'Z', k[1] 'Y', k[2] 'X'; rows 0-2 of place add them at
  // bits 0, 8 and 16 of a.
  for (size_t i = 0; i < r; ++i) k[i] = up[bytes[n - 1 - i]];  // k[0] is the last byte
  // Where each remaining byte lands: c's low byte is left to the length.
  static const struct {
    int target;  // 0 a, 1 b, 2 c
    int shift;
  } place[11] = {{0, 0}, {0, 8}, {0, 16}, {0, 24}, {1, 0}, {1, 8}, {1, 16}, {1, 24}, {2, 8}, {2, 16}, {2, 24}};
  uint32_t* regs[3] = {&a, &b, &c};
  // Adds each tail byte at its place; the loop stops at r, so unused rows contribute nothing.
  for (size_t i = 0; i < r; ++i) *regs[place[i].target] += k[i] << place[i].shift;
  Mix(a, b, c);
  return c;
}
