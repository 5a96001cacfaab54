// Digests at block boundaries, the compressed-data framing against zlib's own inflater, and
// random input thrown at the decoders (they must neither crash nor overrun).
#include "natives/encoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "core/series.h"
#include "natives/digest.h"
#include "syntax/base_encoding.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const uint8_t* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += digits[p[i] >> 4], s += digits[p[i] & 15];
  return s;
}

std::string Md5Hex(const Bytes& b) {
  uint8_t out[kMd5Size];
  Md5Digest(b.data(), b.size(), out);
  return Hex(out, kMd5Size);
}

std::string Sha1Hex(const Bytes& b) {
  uint8_t out[kSha1Size];
  Sha1Digest(b.data(), b.size(), out);
  return Hex(out, kSha1Size);
}

std::string HmacHex(bool sha1, const Bytes& key, const Bytes& data) {
  uint8_t out[kSha1Size];
  size_t n = 0;
  HmacDigest(sha1, key.data(), key.size(), data.data(), data.size(), out, &n);
  return Hex(out, n);
}

Bytes Counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i);
  return b;
}

Bytes Random(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

Bytes Contents(const Series* s) { return Bytes(s->bytes, s->bytes + s->length); }

// Inflates with zlib's own uncompress, which also checks the Adler-32 sum.
bool ZlibUncompress(const uint8_t* p, size_t n, size_t expected, Bytes* out) {
  out->assign(expected + 1, 0);
  uLongf length = uLongf(out->size());
  if (uncompress(out->data(), &length, p, uLong(n)) != Z_OK) return false;
  out->resize(length);
  return true;
}

}  // namespace

TEST(Digest, LongMessagesAndPaddingBoundaries) {
  // One million "a": the third SHA-1 test of RFC 3174, and the same input for MD5.
  Bytes million(1000000, 'a');
  EXPECT_EQ(Sha1Hex(million), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  EXPECT_EQ(Md5Hex(million), "7707d6ae4e027c70eea2a935c2296f21");
  // Lengths around the 56-byte point where the length field spills into another block.
  struct Case {
    size_t n;
    const char* md5;
    const char* sha1;
  } cases[] = {
      {55, "6912ee65fff2d9f9ce2508cddf8bcda0", "8ae2d46729cfe68ff927af5eec9c7d1b66d65ac2"},
      {56, "51fdd1acda72405dfdfa03fcb85896d7", "636e2ec698dac903498e648bd2f3af641d3c88cb"},
      {63, "48a6295221902e8e0938f773a7185e72", "6d942da0c4392b123528f2905c713a3ce28364bd"},
      {64, "b2d3f56bc197fd985d5965079b5e7148", "c6138d514ffa2135bfce0ed0b8fac65669917ec7"},
      {65, "8bd7053801c768420faf816fadba971c", "69bd728ad6e13cd76ff19751fde427b00e395746"},
      {119, "1c772251899a7ff007400b888d6b2042", "41c89d06001bab4ab78736b44efe7ce18ce6ae08"},
      {120, "b7ba1efc6022e9ed272f00b8831e26e6", "d3dbd653bd8597b7475321b60a36891278e6a04a"},
      {128, "37eff01866ba3f538421b30b7cbefcac", "e6434bc401f98603d7eda504790c98c67385d535"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5Hex(Counting(c.n)), c.md5) << c.n;
    EXPECT_EQ(Sha1Hex(Counting(c.n)), c.sha1) << c.n;
  }
}

TEST(Digest, HmacKeyEdges) {
  // An empty key, and a key of exactly one block (used as it is, not hashed).
  EXPECT_EQ(HmacHex(true, {}, {}), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
  EXPECT_EQ(HmacHex(false, {}, {}), "74e6f7298a9c2d168935f58c001bad88");
  Bytes data = {'d', 'a', 't', 'a'};
  EXPECT_EQ(HmacHex(true, Counting(64), data), "8a4b939f5bcab3e08928c4332213aa8a2d4f66d8");
  EXPECT_EQ(HmacHex(false, Counting(64), data), "0f382bb2af9eb4cdc43fdc415f4e945b");
}

TEST(Compress, OutputIsAZlibStreamAndLengthTrailer) {
  std::mt19937 rng(11);
  Bytes repetitive;
  for (int i = 0; i < 5000; ++i) repetitive.push_back(uint8_t("abcabcabd"[i % 9]));
  const Bytes inputs[] = {{}, {'h', 'e', 'l', 'l', 'o'}, repetitive, Random(rng, 100000), Bytes(300000, 0)};
  for (const Bytes& in : inputs) {
    Series* out = NewSeries(SK_BYTES, 16);
    ASSERT_TRUE(CompressBytes(in.data(), in.size(), out));
    Bytes packed = Contents(out);
    ASSERT_GE(packed.size(), 4u + 8u);
    size_t n = packed.size() - 4;
    EXPECT_EQ(packed[0], 0x78);
    uint32_t trailer = uint32_t(packed[n]) | uint32_t(packed[n + 1]) << 8 | uint32_t(packed[n + 2]) << 16 |
                       uint32_t(packed[n + 3]) << 24;
    EXPECT_EQ(trailer, in.size());
    Bytes back;
    ASSERT_TRUE(ZlibUncompress(packed.data(), n, in.size(), &back)) << in.size();
    EXPECT_EQ(back, in);
    // And our own inflater reads it back, trailer included.
    Series* text = NewSeries(SK_TEXT, 16);
    ASSERT_TRUE(InflateBytes(packed.data(), packed.size(), text));
    EXPECT_EQ(Contents(text), in);
    EXPECT_EQ(text->bytes[text->length], 0);  // text series keep their zero after the tail
  }
}

TEST(Compress, InflatesWhatZlibWritesAtEveryLevel) {
  std::mt19937 rng(5);
  Bytes text;
  for (int i = 0; i < 20000; ++i) text.push_back(uint8_t("the quick brown fox "[rng() % 20]));
  for (int level = 0; level <= 9; ++level) {
    Bytes packed(compressBound(uLong(text.size())));
    uLongf n = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &n, text.data(), uLong(text.size()), level), Z_OK);
    Series* out = NewSeries(SK_TEXT, 16);
    ASSERT_TRUE(InflateBytes(packed.data(), n, out)) << level;
    EXPECT_EQ(Contents(out), text) << level;
  }
}

// Random bytes, and valid streams with bytes changed or cut off: never a crash or an overrun, and
// success only for data that starts with the right header byte.
TEST(Fuzz, Decompress) {
  std::mt19937 rng(1234);
  Bytes seedText;
  for (int i = 0; i < 2000; ++i) seedText.push_back(uint8_t("ACGT acgt QUIRB"[rng() % 15]));
  Bytes valid(compressBound(uLong(seedText.size())));
  uLongf validLength = uLongf(valid.size());
  ASSERT_EQ(compress2(valid.data(), &validLength, seedText.data(), uLong(seedText.size()), 6), Z_OK);
  valid.resize(validLength);
  for (int round = 0; round < 4000; ++round) {
    Bytes in;
    switch (round % 3) {
      case 0:
        in = Random(rng, rng() % 200);
        if (!in.empty() && rng() % 2) in[0] = 0x78;
        break;
      case 1:
        in = valid;
        for (int k = 1 + int(rng() % 4); k > 0; --k) in[rng() % in.size()] ^= uint8_t(1 + rng() % 255);
        break;
      default: in.assign(valid.begin(), valid.begin() + long(rng() % valid.size())); break;
    }
    Series* out = NewSeries(SK_TEXT, 16);
    bool ok = InflateBytes(in.data(), in.size(), out);
    if (!ok) continue;
    ASSERT_FALSE(in.size() < 2 || in[0] != 0x78);
    ASSERT_EQ(out->bytes[out->length], 0);
  }
  // Cutting a valid stream anywhere before its final block ends always fails.
  for (size_t cut = 0; cut + 4 < valid.size(); cut += 7) {
    Series* out = NewSeries(SK_TEXT, 16);
    EXPECT_FALSE(InflateBytes(valid.data(), cut, out)) << cut;
  }
}

TEST(Fuzz, DebaseAndRoundTrips) {
  std::mt19937 rng(99);
  const int bases[] = {2, 16, 64, 7};  // 7 reads as base 64
  for (int round = 0; round < 3000; ++round) {
    int base = bases[round % 4];
    // Random text: digits of the base mixed with anything else.
    std::string text;
    size_t n = rng() % 120;
    for (size_t i = 0; i < n; ++i) {
      if (rng() % 4 == 0)
        text += char(rng());
      else
        text += "01AZaz09+/=fF"[rng() % 13];
    }
    Series* out = NewSeries(SK_BYTES, 4);
    DecodeBase(reinterpret_cast<const uint8_t*>(text.data()), text.size(), base, out);
    size_t limit = base == 16 ? n / 2 : base == 2 ? n / 8 : n * 6 / 8;
    ASSERT_LE(size_t(out->length), limit);
    ASSERT_EQ(out->bytes[out->length], 0);
    // Encoding any bytes and decoding the text gives the bytes back.
    Bytes bytes = Random(rng, rng() % 70);
    Series* encoded = NewSeries(SK_TEXT, 4);
    EncodeBase(bytes.data(), bytes.size(), base, encoded);
    size_t expectedLength = base == 16 ? bytes.size() * 2 : base == 2 ? bytes.size() * 8 : (bytes.size() + 2) / 3 * 4;
    ASSERT_EQ(size_t(encoded->length), expectedLength);
    Series* decoded = NewSeries(SK_BYTES, 4);
    DecodeBase(encoded->bytes, size_t(encoded->length), base, decoded);
    ASSERT_EQ(Contents(decoded), bytes);
  }
}
