// Images: the PNG encoder read back by zlib, decoding of real files of every format, the header
// fallback for truncated data, mold and byte conversion, pixel access, and the effect pipeline.
#include "graphics/image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/effects.h"
#include "helpers.h"

namespace {

// Fixtures are found relative to this source file's own directory, taken from __FILE__, so the
// tests do not depend on the working directory they are run from.
std::string FixturePath(const char* name) {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../fixtures/images/" + name;
}

// Returns an empty string when the file cannot be opened. Only the lossless-format test asserts it
// is non-empty, so elsewhere a missing fixture shows up as a failed decode. The file is read in
// 4096-byte pieces until fread yields nothing.
std::string ReadFixture(const char* name) {
  std::string bytes;
  std::FILE* f = std::fopen(FixturePath(name).c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// Views the string's storage in place, so the pointer is valid only while that string lives and is
// not changed.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Pixels are listed row by row, four bytes each: red, green, blue, then a transparency byte where
// 0 is opaque and 255 fully clear, as the PNG test below shows. Nothing ties the length of the
// list to w × h.
ImageBuffer* Image(int w, int h, std::vector<std::vector<int>> pixels) {
  ImageBuffer* img = NewImageBuffer(w, h);
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int k = 0; k < 4; ++k) img->pixels[i * 4 + k] = uint8_t(pixels[i][k]);
  return img;
}

// The row stride is width × 4 bytes, and the index is computed in size_t so it cannot overflow
// int. There is no bounds check.
std::vector<int> Px(const ImageBuffer* img, int x, int y) {
  const uint8_t* p = img->pixels + (size_t(y) * img->width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Each char goes through uint8_t before widening, so a byte such as 0xFF is not sign-extended into
// the upper bits.
uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

// The CRC-32 of the PNG standard, bit by bit, independent of the encoder's.
uint32_t BitwiseCrc(const std::string& data) {
  // Uses the reflected polynomial 0xEDB88320, with the register preset to all ones and inverted at
  // the end, one bit per inner step. It shares no table or code with the encoder it checks.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// type is the four-letter chunk name; data is the payload without its length and CRC fields.
struct Chunk {
  std::string type, data;
};

// Walks the chunks after the 8-byte signature. Each chunk takes 12 bytes of framing (length, type,
// CRC) plus its payload, and its CRC covers the type and payload only. The loop stops once fewer
// than 12 bytes remain, and the final check requires the last chunk to end exactly at the end of
// the data.
std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> chunks;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = Be32(png, at);
    Chunk c{png.substr(at + 4, 4), png.substr(at + 8, length)};
    EXPECT_EQ(Be32(png, at + 8 + length), BitwiseCrc(c.type + c.data)) << c.type;
    chunks.push_back(c);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

}  // namespace

// A 3 × 2 image must come out as exactly IHDR, one IDAT and IEND. IHDR holds width 3 and height 2
// as big-endian words, then bit depth 8, colour type 6 (RGBA), and zero compression, filter and
// interlace bytes.
TEST(PngEncoder, ChunksAndScanlinesReadBackWithZlib) {
  ImageBuffer* img =
      Image(3, 2, {{255, 0, 0, 0}, {0, 255, 0, 10}, {0, 0, 255, 255}, {1, 2, 3, 128}, {0, 0, 0, 0}, {200, 100, 50, 0}});
  std::string png;
  ASSERT_TRUE(EncodePng(*img, &png));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::vector<Chunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[0].data, std::string("\0\0\0\3\0\0\0\2\x08\x06\0\0\0", 13));
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].data, "");

  // Each row is one filter byte plus 3 × 4 sample bytes, 26 bytes in all. The 16 spare bytes let
  // an over-long stream show up as a wrong length instead of a buffer error.
  std::vector<uint8_t> raw(2 * (1 + 3 * 4) + 16);
  uLongf rawLength = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawLength, Bytes(chunks[1].data), chunks[1].data.size()), Z_OK);
  // Every row uses filter 0, and the file's alpha is 255 minus the transparency byte: 0 → 255, 10
  // → 245, 128 → 127, 255 → 0. The fully clear blue pixel keeps its colour in the file.
  const std::vector<uint8_t> expected = {0, 255, 0, 0, 255, 0, 255, 0, 245, 0,   0,   255, 0,
                                         0, 1,   2, 3, 127, 0, 0,   0, 255, 200, 100, 50,  255};
  EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.begin() + long(rawLength)), expected);

  // And back through the decoder: only the fully transparent pixel loses its colour.
  ImageBuffer* back = DecodeImageBuffer(Bytes(png), png.size());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Px(back, 0, 0), (std::vector<int>{255, 0, 0, 0}));
  EXPECT_EQ(Px(back, 1, 0), (std::vector<int>{0, 255, 0, 10}));
  // On decoding, alpha 0 becomes transparency 255 with its colour zeroed, while alpha 127 comes
  // back as exactly 128.
  EXPECT_EQ(Px(back, 2, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(Px(back, 0, 1), (std::vector<int>{1, 2, 3, 128}));
  EXPECT_EQ(Px(back, 2, 1), (std::vector<int>{200, 100, 50, 0}));
}

// Saving and loading must round-trip even a single pixel, and saving into a missing directory must
// return false.
TEST(PngEncoder, SavesFilesAndRecognisesThePngSuffix) {
  std::string path = testing::TempDir() + "image_test_save.png";
  ImageBuffer* img = Image(1, 1, {{9, 8, 7, 0}});
  ASSERT_TRUE(SaveImagePng(path.c_str(), *img));
  Value loaded;
  ASSERT_TRUE(LoadImageFile(&loaded, path.c_str()));
  EXPECT_EQ(Px(loaded.image, 0, 0), (std::vector<int>{9, 8, 7, 0}));
  std::remove(path.c_str());
  EXPECT_FALSE(SaveImagePng("/nonexistent-dir/x.png", *img));
  // The suffix match ignores case but requires the dot: ".Png" alone counts, while "png", "apng"
  // and "a.png.txt" do not.
  for (const char* yes : {"a.png", "A.PNG", ".Png", "dir/x.pNg"}) EXPECT_TRUE(HasPngSuffix(yes)) << yes;
  for (const char* no : {"png", "a.png.txt", "apng", "a.jpg", ""}) EXPECT_FALSE(HasPngSuffix(no)) << no;
}

// The same 3 × 2 picture in five container formats must decode to identical pixels, all opaque.
// Pixel i sits at column i % 3, row i / 3.
TEST(ImageDecode, LosslessFormatsGiveTheExactPixels) {
  const std::vector<std::vector<int>> expected = {{255, 0, 0, 0},     {0, 255, 0, 0}, {0, 0, 255, 0},
                                                  {255, 255, 255, 0}, {0, 0, 0, 0},   {128, 64, 32, 0}};
  for (const char* name : {"rgb3x2.png", "rgb3x2.bmp", "rgb3x2.gif", "rgb3x2.tga", "rgb3x2.psd"}) {
    std::string data = ReadFixture(name);
    ASSERT_FALSE(data.empty()) << name;
    EXPECT_TRUE(LooksLikeImage(Bytes(data), data.size())) << name;
    ImageBuffer* img = DecodeImageBuffer(Bytes(data), data.size());
    ASSERT_NE(img, nullptr) << name;
    ASSERT_EQ(img->width, 3) << name;
    ASSERT_EQ(img->height, 2) << name;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Px(img, i % 3, i / 3), expected[size_t(i)]) << name << " pixel " << i;
  }
}

// The 18-byte header sets image type 2 at byte 2, width 1 and height 2 as little-endian words at
// bytes 12 and 14, 24 bits per pixel at byte 16 and descriptor 0 at byte 17. The first stored
// pixel, FF 00 00, is blue and lands in row 1; the second, 00 00 FF, is red and lands in row 0.
TEST(ImageDecode, TgaRowsFollowTheOriginFlag) {
  // 1 × 2, 24 bits, rows stored bottom first (descriptor 0): blue is the bottom row.
  std::string bottomUp("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\2\0\x18\0", 18);
  bottomUp += std::string("\xFF\0\0\0\0\xFF", 6);  // blue-green-red byte order
  ImageBuffer* img = DecodeImageBuffer(Bytes(bottomUp), bottomUp.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Px(img, 0, 0), (std::vector<int>{255, 0, 0, 0}));
  EXPECT_EQ(Px(img, 0, 1), (std::vector<int>{0, 0, 255, 0}));
}

// Both fixtures are 16 × 8. Each channel may stray by up to 3 from the solid colour of its 8 × 8
// block, and JPEG carries no transparency, so the fourth byte must stay 0.
TEST(ImageDecode, JpegBaselineAndProgressive) {
  for (const char* name : {"blocks.jpg", "progressive.jpg"}) {
    std::string data = ReadFixture(name);
    ImageBuffer* img = DecodeImageBuffer(Bytes(data), data.size());
    ASSERT_NE(img, nullptr) << name;
    ASSERT_EQ(img->width, 16);
    ASSERT_EQ(img->height, 8);
    // Two solid 8 × 8 blocks survive the lossy coding within a few levels.
    const int left[3] = {200, 100, 50}, right[3] = {20, 40, 220};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        std::vector<int> p = Px(img, x, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[size_t(c)], x < 8 ? left[c] : right[c], 3) << name << x << "," << y;
        EXPECT_EQ(p[3], 0);
      }
  }
}

// alpha.png checks that a fully transparent source pixel comes out as transparency 255 with a
// black colour. frames.gif checks that only the first frame is decoded.
TEST(ImageDecode, AlphaBecomesTransparencyAndGifGivesItsFirstFrame) {
  std::string data = ReadFixture("alpha.png");
  ImageBuffer* img = DecodeImageBuffer(Bytes(data), data.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Px(img, 0, 0), (std::vector<int>{10, 20, 30, 0}));
  EXPECT_EQ(Px(img, 1, 0), (std::vector<int>{0, 0, 0, 255}));  // its red is dropped
  EXPECT_EQ(Px(img, 2, 0), (std::vector<int>{0, 0, 255, 127}));

  data = ReadFixture("frames.gif");
  img = DecodeImageBuffer(Bytes(data), data.size());
  ASSERT_NE(img, nullptr);
  // The product accepts any 4-pixel shape, but the loop below reads the frame as 2 × 2, all red.
  ASSERT_EQ(img->width * img->height, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Px(img, i % 2, i / 2), (std::vector<int>{255, 0, 0, 0}));
}

// A format's declared size is accepted only when at least one byte follows its size fields. PNG's
// width and height fill bytes 16–23, so 24 bytes fail and 25 pass. GIF's fill bytes 6–9, so 10
// fail and 11 pass. BMP's height ends at byte 25, so 26 fail and 27 pass. JPEG's frame header ends
// 9 bytes after its FF C0 marker, so the cut at marker + 10 is the first one accepted.
TEST(ImageDecode, TruncatedDataFallsBackToTheDeclaredSize) {
  std::string png = ReadFixture("rgb3x2.png"), gif = ReadFixture("rgb3x2.gif"), bmp = ReadFixture("rgb3x2.bmp");
  std::string jpg = ReadFixture("blocks.jpg");
  size_t sof = jpg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // A bottom-up BMP header whose height is stored negative (top-down) still gives its magnitude.
  std::string topDown = bmp.substr(0, 30);
  // Offset 22 is the BMP height; FE FF FF FF is −2 as a little-endian signed word, and the decoder
  // must report 2.
  topDown.replace(22, 4, std::string("\xFE\xFF\xFF\xFF", 4));
  std::string pngBig = png.substr(0, 30);
  // 0x3E8 is 1000 and 0x2BC is 700, written big-endian into the IHDR width and height.
  pngBig.replace(16, 8, std::string("\0\0\x03\xE8\0\0\x02\xBC", 8));  // 1000 × 700 declared
  std::string pngHuge = png.substr(0, 30);
  pngHuge.replace(16, 8, std::string("\0\x10\0\0\0\x10\0\0", 8));  // 2^20 × 2^20: refused
  // A case with w 0 must decode to none. Cases marked plainlyNoImage must also fail the quick
  // LooksLikeImage test, while the other w-0 cases leave that test unchecked.
  struct Case {
    const char* what;
    std::string data;
    int w, h;  // 0: none
    bool plainlyNoImage = false;
  } cases[] = {
      {"png 30 bytes", png.substr(0, 30), 3, 2},
      {"png 25 bytes", png.substr(0, 25), 3, 2},
      {"png 24 bytes", png.substr(0, 24), 0, 0},
      {"png large", pngBig, 1000, 700},
      {"png too large", pngHuge, 0, 0},
      {"gif 11 bytes", gif.substr(0, 11), 3, 2},
      {"gif 10 bytes", gif.substr(0, 10), 0, 0},
      {"bmp 27 bytes", bmp.substr(0, 27), 3, 2},
      {"bmp 26 bytes", bmp.substr(0, 26), 0, 0},
      {"bmp top-down", topDown, 3, 2},
      {"jpeg cut after its frame header", jpg.substr(0, sof + 10), 16, 8},
      {"jpeg cut inside its frame header", jpg.substr(0, sof + 9), 0, 0},
      {"jpeg start only", std::string("\xFF\xD8\xFF\xE0\0", 5), 0, 0, true},
      {"text", "hello, this is not an image at all", 0, 0, true},
      {"text starting BM", "BMW makes cars and this line is long enough", 0, 0, true},
      {"binary pnm", "P6 1 1 255\n\x01\x02\x03", 0, 0, true},  // a format other programs read
      {"empty", "", 0, 0, true},
  };
  // Sniffing is required to say yes only when a size is expected.
  for (const Case& c : cases) {
    if (c.w != 0) {
      EXPECT_TRUE(LooksLikeImage(Bytes(c.data), c.data.size())) << c.what;
    }
    if (c.plainlyNoImage) {
      EXPECT_FALSE(LooksLikeImage(Bytes(c.data), c.data.size())) << c.what;
    }
    Value v;
    DecodeImage(&v, Bytes(c.data), c.data.size());
    if (c.w == 0) {
      EXPECT_EQ(v.type, T_NONE) << c.what;
      continue;
    }
    ASSERT_EQ(v.type, T_IMAGE) << c.what;
    EXPECT_EQ(v.image->width, c.w) << c.what;
    EXPECT_EQ(v.image->height, c.h) << c.what;
    // A header-only decode yields a blank image in which every byte, colour and transparency
    // alike, is zero.
    size_t n = size_t(c.w) * size_t(c.h) * 4, nonZero = 0;
    for (size_t i = 0; i < n; ++i) nonZero += v.image->pixels[i] != 0;
    EXPECT_EQ(nonZero, 0u) << c.what;  // blank: opaque black
  }
}

// Colour is written as six hex digits per pixel, ten pixels per line. A second binary of
// transparency bytes, also ten per line, follows only when some pixel has nonzero transparency.
// Mold and form give the same text. For 11 × 1, the first line holds 60 digits starting with 0C,
// the second holds the last pixel's 000000, and the transparency binary holds twenty zeros then
// AB.
TEST(ImageValue, MoldWritesRowsOfTenAndTransparencyOnlyWhenSet) {
  Value v;
  MakeImageValue(&v, Image(2, 1, {{255, 0, 0, 0}, {0, 255, 16, 0}}));
  EXPECT_EQ(MoldText(v), "make image! [2x1 #{\nFF000000FF10\n}]");
  EXPECT_EQ(MoldText(v, false), "make image! [2x1 #{\nFF000000FF10\n}]");
  // The expected text relies on MakeImage giving all-zero pixels before the two bytes set below.
  MakeImage(&v, 11, 1);
  v.image->pixels[10 * 4 + 3] = 0xAB;
  v.image->pixels[0] = 0x0C;
  std::string rgb = "0C0000" + std::string(9 * 6, '0');
  std::string alpha = std::string(20, '0');
  EXPECT_EQ(MoldText(v), "make image! [11x1 #{\n" + rgb + "\n000000\n} #{\n" + alpha + "\nAB\n}]");
  Value empty;
  // A value with no buffer molds with an empty spec block.
  MakeImageValue(&empty, nullptr);
  EXPECT_EQ(MoldText(empty), "make image! []");
}

TEST(ImageValue, PixelAccessAndBytes) {
  Value v;
  MakeImageValue(&v, Image(2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
  v.index = 1;  // pixel numbers ignore the position
  EXPECT_EQ(ImagePixelCount(v), 2);
  Value t;
  EXPECT_EQ(MoldText(*PickImagePixel(&t, v, 0)), "1.2.3.4");
  EXPECT_EQ(PickImagePixel(&t, v, 2)->type, T_NONE);
  EXPECT_EQ(PickImagePixel(&t, v, -1)->type, T_NONE);
  EXPECT_TRUE(PokeImagePixel(v, 1, First("9.9.9")));
  EXPECT_EQ(Px(v.image, 1, 0), (std::vector<int>{9, 9, 9, 0}));
  EXPECT_TRUE(PokeImagePixel(v, 1, First("10.20.30.40")));
  EXPECT_EQ(Px(v.image, 1, 0), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_TRUE(PokeImagePixel(v, 0, First("258")));
  EXPECT_EQ(Px(v.image, 0, 0), (std::vector<int>{2, 2, 2, 0}));
  EXPECT_FALSE(PokeImagePixel(v, 0, First("\"x\"")));
  EXPECT_FALSE(PokeImagePixel(v, 2, First("1.1.1")));
  EXPECT_EQ(MoldText(*ImageToBinary(&t, v)), "#{020202001E140A28}");
  Value none;
  MakeNone(&none);
  EXPECT_EQ(ImagePixelCount(none), 0);
}

// Sizes of zero or below are raised to 1. A request of kMaxImagePixels × 2, or of 2^40 pixels,
// yields nullptr instead of a buffer.
TEST(ImageValue, SizesAreRaisedToOneAndLimited) {
  ImageBuffer* img = NewImageBuffer(0, -5);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 1);
  EXPECT_EQ(img->height, 1);
  EXPECT_EQ(NewImageBuffer(kMaxImagePixels, 2), nullptr);
  EXPECT_EQ(NewImageBuffer(int64_t(1) << 40, 1), nullptr);
}

// ---- effects ----

namespace {

// A 3 × 2 image of distinct colours, all opaque.
ImageBuffer* Sample() {
  return Image(
      3, 2,
      {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {100, 110, 120, 0}, {130, 140, 150, 0}, {160, 170, 180, 0}});
}

// Wraps the image in a value and passes the first value loaded from the effect text, normally a
// block.
ImageBuffer* Apply(ImageBuffer* img, const char* effect) {
  Value v;
  MakeImageValue(&v, img);
  return ApplyEffects(v, First(effect));
}

// Writes "WxH:", then red.green.blue for each pixel, adding the transparency only when it is
// nonzero, so opaque images read as three-part tuples.
std::string Pixels(const ImageBuffer* img) {
  std::string s = std::to_string(img->width) + "x" + std::to_string(img->height) + ":";
  for (int i = 0; i < img->width * img->height; ++i) {
    const uint8_t* p = img->pixels + i * 4;
    s += " " + std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]);
    if (p[3]) s += "." + std::to_string(p[3]);
  }
  return s;
}

}  // namespace

// Each of these yields nullptr rather than an image: blocks whose effects produce no new image
// here, an effect given as a bare word instead of a block, and a none in place of the image.
TEST(Effects, NothingToDoGivesNoImage) {
  Value v;
  MakeImageValue(&v, Sample());
  EXPECT_EQ(ApplyEffects(v, First("[fit]")), nullptr);
  EXPECT_EQ(ApplyEffects(v, First("[crop 1x1 tile]")), nullptr);
  EXPECT_EQ(ApplyEffects(v, First("flip")), nullptr);  // not a block
  Value none;
  MakeNone(&none);
  EXPECT_EQ(ApplyEffects(none, First("[flip]")), nullptr);
}

// flip with no pair mirrors left to right; 0x1 mirrors top to bottom and 1x1 does both. rotate
// turns clockwise by a multiple of 90: 45, 90.9 and −270 act as 90, while 44 and 360 leave the
// pixels as they were. luma adds its amount truncated toward zero, so −25.9 takes 30 to 5 and 10
// to 0. Unknown words and stray numbers are skipped, as the two cancelling flips show.
TEST(Effects, PipelineTable) {
  const std::string sample = Pixels(Sample());
  // multiply scales each channel by the tuple part over 128, truncating and limiting to 255. So 10
  // × 255 / 128 = 19, 130 × 255 / 128 → 255, and 128.128.128 changes nothing. key makes an exact
  // colour match fully transparent, and a colour one off in blue does not match. The colorize row
  // with blur shows colorize alone: red (255·128 + 10·127) / 255 truncates to 132, and no blur is
  // applied.
  struct Case {
    const char* effect;
    // A null expected value means the result must equal the untouched sample.
    const char* expected;
  } cases[] = {
      {"[flip]", "3x2: 70.80.90 40.50.60 10.20.30 160.170.180 130.140.150 100.110.120"},
      {"[flip 0x1]", "3x2: 100.110.120 130.140.150 160.170.180 10.20.30 40.50.60 70.80.90"},
      {"[flip 1x1]", "3x2: 160.170.180 130.140.150 100.110.120 70.80.90 40.50.60 10.20.30"},
      {"[flip 0x0]", nullptr},
      // A quarter turn clockwise: the bottom-left pixel comes to the top-left.
      {"[rotate 90]", "2x3: 100.110.120 10.20.30 130.140.150 40.50.60 160.170.180 70.80.90"},
      {"[rotate 45]", "2x3: 100.110.120 10.20.30 130.140.150 40.50.60 160.170.180 70.80.90"},
      {"[rotate -270]", "2x3: 100.110.120 10.20.30 130.140.150 40.50.60 160.170.180 70.80.90"},
      {"[rotate 90.9]", "2x3: 100.110.120 10.20.30 130.140.150 40.50.60 160.170.180 70.80.90"},
      {"[rotate 44]", nullptr},
      {"[rotate 180]", "3x2: 160.170.180 130.140.150 100.110.120 70.80.90 40.50.60 10.20.30"},
      {"[rotate 270]", "2x3: 70.80.90 160.170.180 40.50.60 130.140.150 10.20.30 100.110.120"},
      {"[rotate 360]", nullptr},
      {"[rotate \"x\"]", nullptr},
      {"[invert]", "3x2: 245.235.225 215.205.195 185.175.165 155.145.135 125.115.105 95.85.75"},
      {"[luma 100]", "3x2: 110.120.130 140.150.160 170.180.190 200.210.220 230.240.250 255.255.255"},
      {"[luma -25.9]", "3x2: 0.0.5 15.25.35 45.55.65 75.85.95 105.115.125 135.145.155"},
      {"[multiply 128.128.128]", nullptr},
      {"[multiply 255.128.0]", "3x2: 19.20.0 79.50.0 139.80.0 199.110.0 255.140.0 255.170.0"},
      {"[multiply 5]", nullptr},
      {"[grayscale]", "3x2: 18.18.18 48.48.48 78.78.78 108.108.108 138.138.138 168.168.168"},
      {"[key 40.50.60]", "3x2: 10.20.30 40.50.60.255 70.80.90 100.110.120 130.140.150 160.170.180"},
      {"[key 40.50.61]", nullptr},
      // colorize: (t·a + c·(255 - a)) / 255 with a = 128 when the amount is no number.
      {"[colorize 255.0.0 255]", "3x2: 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0"},
      {"[colorize 255.0.0 blur]", "3x2: 132.9.14 147.24.29 162.39.44 177.54.59 192.69.74 207.84.89"},
      {"[colorize 255.0.0]", nullptr},
      {"[colorize flip]", "3x2: 70.80.90 40.50.60 10.20.30 160.170.180 130.140.150 100.110.120"},
      // Effects apply in order, each to the result of the ones before.
      {"[invert invert rotate 90 rotate 270]", nullptr},
      {"[fit flip nonsense 12 flip]", nullptr},
      {"[key]", nullptr},
      {"[luma]", nullptr},
  };
  // Even results that are unchanged must come back as an image, unlike the cases in the test
  // above.
  for (const Case& c : cases) {
    ImageBuffer* out = Apply(Sample(), c.effect);
    ASSERT_NE(out, nullptr) << c.effect;
    EXPECT_EQ(Pixels(out), c.expected ? std::string(c.expected) : sample) << c.effect;
  }
}

// The chain must allocate a new buffer and leave the input's pixels as they were.
TEST(Effects, TheSourceImageIsNeverChanged) {
  ImageBuffer* img = Sample();
  std::string before = Pixels(img);
  ImageBuffer* out = Apply(img, "[invert flip 1x1 key 0.0.0 blur]");
  ASSERT_NE(out, nullptr);
  EXPECT_NE(out, img);
  EXPECT_EQ(Pixels(img), before);
}

// Blur averages each pixel with its four side neighbours, with edges repeating themselves. The
// spot's 100.250.5 spreads as 20.50.1 to itself and its side neighbours, while the corners stay at
// 0. Transparency is not blurred: only the centre keeps 77. Sharpen doubles the centre, clamping
// 500 to 255, and leaves the neighbours at 0.
TEST(Effects, ConvolutionsClampAtTheEdges) {
  // One bright pixel in the middle of a 3 × 3 black image.
  auto spot = [] {
    ImageBuffer* img = NewImageBuffer(3, 3);
    uint8_t* p = PixelAt(img, 1, 1);
    p[0] = 100, p[1] = 250, p[2] = 5, p[3] = 77;
    return img;
  };
  EXPECT_EQ(Pixels(Apply(spot(), "[blur]")), "3x3: 0.0.0 20.50.1 0.0.0 20.50.1 20.50.1.77 20.50.1 0.0.0 20.50.1 0.0.0");
  EXPECT_EQ(Pixels(Apply(spot(), "[sharpen]")), "3x3: 0.0.0 0.0.0 0.0.0 0.0.0 200.255.10.77 0.0.0 0.0.0 0.0.0 0.0.0");
  // An edge pixel is its own neighbour beyond the border: a uniform image stays uniform.
  ImageBuffer* flat = Image(2, 1, {{90, 90, 90, 0}, {90, 90, 90, 0}});
  EXPECT_EQ(Pixels(Apply(flat, "[blur sharpen]")), "2x1: 90.90.90 90.90.90");

  // Emboss: 127 plus the differences along the diagonal, limited to 0 .. 255.
  ImageBuffer* e = spot();
  // EmbossImage changes its argument in place. Pixels above and to the left of the spot, including
  // the top-left corner, gain the spot's channels over 127; those below and to the right lose
  // them. The other two corners stay at 127. So 127 + 250 clamps to 255 and 127 − 250 clamps to 0.
  EmbossImage(e);
  EXPECT_EQ(Pixels(e),
            "3x3: 227.255.132 227.255.132 127.127.127 227.255.132 127.127.127.77 27.0.122 "
            "127.127.127 27.0.122 27.0.122");
  ImageBuffer* uniform = Image(2, 2, {{5, 6, 7, 0}, {5, 6, 7, 0}, {5, 6, 7, 0}, {5, 6, 7, 0}});
  EmbossImage(uniform);
  EXPECT_EQ(Pixels(uniform), "2x2: 127.127.127 127.127.127 127.127.127 127.127.127");
}

// The offset comes from the first crop that is followed by a pair. "crop 3" is passed over, 5x6 is
// taken, and later crops are ignored. The result is false when no crop has a pair or the effect is
// not a block.
TEST(Effects, CropOffset) {
  int64_t x = -1, y = -1;
  EXPECT_TRUE(EffectCropOffset(First("[fit crop 3 crop 5x6 10x10 crop 1x1]"), &x, &y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_FALSE(EffectCropOffset(First("[crop]"), &x, &y));
  EXPECT_FALSE(EffectCropOffset(First("[flip 2x2]"), &x, &y));
  EXPECT_FALSE(EffectCropOffset(First("crop"), &x, &y));
}

// Each HSV part is a byte, and hue's 0–360° maps onto 0–255. Green at 120° is 85, blue at 240° is
// 170, and 255.0.128 at 330° gives 233 after truncation. Grey has saturation 0 and keeps its level
// as the value. Going back, hue 255 gives red just as hue 0 does.
TEST(Effects, HsvConversions) {
  struct Case {
    uint8_t rgb[3], hsv[3];
  } cases[] = {
      {{255, 0, 0}, {255, 255, 255}},  // a hue of exactly 0 counts as 360
      {{0, 255, 0}, {85, 255, 255}},  {{0, 0, 255}, {170, 255, 255}},   {{128, 128, 128}, {0, 0, 128}},
      {{0, 0, 0}, {0, 0, 0}},         {{255, 0, 128}, {233, 255, 255}},
  };
  for (const Case& c : cases) {
    uint8_t out[3];
    RgbToHsv(c.rgb, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(c.hsv, c.hsv + 3)) << int(c.rgb[0]);
  }
  struct Back {
    uint8_t hsv[3], rgb[3];
  } backs[] = {
      {{0, 0, 128}, {128, 128, 128}}, {{0, 255, 255}, {255, 0, 0}},   {{85, 255, 255}, {0, 255, 0}},
      {{170, 255, 255}, {0, 0, 255}}, {{255, 255, 255}, {255, 0, 0}}, {{43, 255, 200}, {198, 200, 0}},
  };
  for (const Back& b : backs) {
    uint8_t out[3];
    HsvToRgb(b.hsv, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(b.rgb, b.rgb + 3)) << int(b.hsv[0]);
  }
}
