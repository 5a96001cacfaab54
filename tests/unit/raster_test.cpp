// The raster engine, pixel by pixel: thick line widths, the anti-aliased stroke's half-covered
// end pixels, non-zero winding without double blending, the clip, dashes and the pen, bitmap
// text, scanline fills, blits and the transform.
#include "graphics/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// White sets all three colour bytes to 255, so reading the first byte alone is enough to tell
// whether a white pixel was fully painted; red and blue differ by channel in the dash rows.
const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

// Returns all four bytes as ints so that EXPECT_EQ compares vectors and prints readable numbers.
// The fourth byte behaves as transparency in these tests: 0 is opaque and 255 is fully
// transparent.
std::vector<int> Px(ImageBuffer* img, int x, int y) {
  const uint8_t* p = PixelAt(img, x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Reads byte 0 only; with white or red ink this is the coverage of the pixel (255 full, 128 half,
// 0 untouched).
int Red(ImageBuffer* img, int x, int y) { return PixelAt(img, x, y)[0]; }

// The raster settings live in the global g_raster (clip, pen, dashes, caps, transform, state
// stack), so the fixture resets them before and after each test. Tests that loop over cases also
// reset inside the loop.
struct RasterTest : testing::Test {
  void SetUp() override { ResetRasterState(); }
  void TearDown() override { ResetRasterState(); }
};

// The painted pixels of an image as a set of "x,y" strings (any non-black pixel).
std::vector<std::string> Painted(ImageBuffer* img) {
  // Pixels are collected row by row, y outer and x inner, so the result is in row-major order; the
  // exact-order comparisons below depend on this.
  std::vector<std::string> out;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const uint8_t* p = PixelAt(img, x, y);
      // Any non-zero byte counts, including the fourth, so a pixel whose transparency byte alone
      // changed is reported as painted.
      if (p[0] | p[1] | p[2] | p[3]) out.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  return out;
}

std::vector<DPoint> Centres(std::vector<std::pair<double, double>> pts) {
  std::vector<DPoint> out;
  // With the reset transform, TransformToReal maps (x, y) to (x + 0.5, y + 0.5), so each integer
  // point lands on a pixel centre.
  for (auto [x, y] : pts) out.push_back(TransformToReal(x, y));
  return out;
}

}  // namespace

TEST_F(RasterTest, ThickLineWidths) {
  struct Case {
    int width, thickness;
  } cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 5}, {5, 5}, {0, 1}, {-4, 1}};
  for (const Case& c : cases) {
    ImageBuffer* img = NewImageBuffer(20, 20);
    ThickLine(img, 3, 10, 13, 10, kWhite, c.width);
    // h is the half thickness. The pen is a square, so the 11-pixel line from x = 3 to 13 grows h
    // pixels at each end as well as h rows above and below. For width 4: thickness 5, h = 2,
    // columns 1..15 and rows 8..12, so 15 × 5 = 75 painted pixels.
    int h = c.thickness / 2, column = 0;
    for (int y = 0; y < 20; ++y) column += Red(img, 8, y) == 255;
    EXPECT_EQ(column, c.thickness) << "width " << c.width;
    EXPECT_EQ(Painted(img).size(), size_t((11 + 2 * h) * c.thickness)) << "width " << c.width;
    // The opposite corners of the stretched box are reached, which shows the pen is square rather
    // than round.
    EXPECT_EQ(Red(img, 3 - h, 10 - h), 255);
    EXPECT_EQ(Red(img, 13 + h, 10 + h), 255);
    // A thick line is drawn opaque: the fourth byte stays 0.
    EXPECT_EQ(Px(img, 8, 10), (std::vector<int>{255, 255, 255, 0}));
  }
}

TEST_F(RasterTest, ThickLineFollowsBresenhamInEitherDirection) {
  // The steep pixel list is the shallow one with x and y swapped, so a steep line must step along
  // y.
  const std::vector<std::string> shallow = {"0,0", "1,0", "2,1", "3,1", "4,1", "5,2", "6,2"};
  const std::vector<std::string> steep = {"0,0", "0,1", "1,2", "1,3", "1,4", "2,5", "2,6"};
  ImageBuffer* a = NewImageBuffer(8, 8);
  ThickLine(a, 0, 0, 6, 2, kWhite, 1);
  EXPECT_EQ(Painted(a), shallow);
  ImageBuffer* b = NewImageBuffer(8, 8);
  // Swapping the endpoints must choose exactly the same pixels.
  ThickLine(b, 6, 2, 0, 0, kWhite, 1);
  EXPECT_EQ(Painted(b), shallow);
  ImageBuffer* c = NewImageBuffer(8, 8);
  ThickLine(c, 2, 6, 0, 0, kWhite, 1);
  std::vector<std::string> got = Painted(c);
  // Both sides are sorted, so this comparison checks only the set of pixels and not the order in
  // which they are listed.
  std::sort(got.begin(), got.end());
  std::vector<std::string> want = steep;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  // Far outside the image: nothing, and no time spent walking it.
  ImageBuffer* d = NewImageBuffer(8, 8);
  // A width of 3 centred on y = −5 covers rows −6..−4, which are all above the image.
  ThickLine(d, -1000000000, -5, 1000000000, -5, kWhite, 3);
  EXPECT_TRUE(Painted(d).empty());
}

TEST_F(RasterTest, AntiAliasedStrokeHalfCoversItsEndPixels) {
  ImageBuffer* img = NewImageBuffer(16, 12);
  // Running from (0.5, 5.5) to (10.5, 5.5), the stroke covers exactly half of pixel 0 and half of
  // pixel 10. With butt ends that gives 0.5 × 255 = 127.5, which rounds to 128.
  std::vector<DPoint> pts = Centres({{0, 5}, {10, 5}});
  StrokePolyline(img, pts.data(), 2, 1, kWhite, false);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      // Every row except 5 must stay untouched. Pixels 1..9 are fully covered, and pixel 11 onward
      // stays 0.
      int expected = y != 5 ? 0 : (x == 0 || x == 10) ? 128 : (x <= 9 ? 255 : 0);
      EXPECT_EQ(Px(img, x, y), (std::vector<int>{expected, expected, expected, 0})) << x << "," << y;
    }
}

TEST_F(RasterTest, CoverageMakesTransparentPixelsOpaque) {
  ImageBuffer* img = NewImageBuffer(4, 1);
  // Every pixel starts fully transparent (fourth byte 255).
  for (int i = 0; i < 4; ++i) img->pixels[i * 4 + 3] = 255;
  // The polygon covers pixel 0 fully and half of pixel 1 (x from 1 to 1.5).
  DPoint half[4] = {{0, 0}, {1.5, 0}, {1.5, 1}, {0, 1}};
  FillPolygon(img, half, 4, kRed);
  EXPECT_EQ(Px(img, 0, 0), (std::vector<int>{255, 0, 0, 0}));
  // Half coverage yields red 128 and halves the transparency from 255 to 128, so coverage also
  // counts towards opacity.
  EXPECT_EQ(Px(img, 1, 0), (std::vector<int>{128, 0, 0, 128}));
  // Pixel 2 is outside the polygon and keeps its starting transparency.
  EXPECT_EQ(Px(img, 2, 0), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(RasterTest, NonZeroWindingFillsOverlapsOnce) {
  // The same square traced twice (winding 2): its half-covered border must come out half bright,
  // as it would had the square been traced once.
  ImageBuffer* img = NewImageBuffer(10, 10);
  DPoint twice[8] = {{2.5, 2.5}, {7.5, 2.5}, {7.5, 7.5}, {2.5, 7.5}, {2.5, 2.5}, {7.5, 2.5}, {7.5, 7.5}, {2.5, 7.5}};
  FillPolygon(img, twice, 8, kWhite);
  // The square spans 2.5..7.5, so pixels 3..6 are fully inside and pixels 2 and 7 half inside. A
  // corner pixel such as (2, 2) expects 0.5 × 0.5 × 255 = 63.75, which rounds to 64.
  auto weight = [](int i) { return i >= 3 && i <= 6 ? 1.0 : (i == 2 || i == 7 ? 0.5 : 0.0); };
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      int expected = int(std::round(weight(x) * weight(y) * 255));
      EXPECT_EQ(Red(img, x, y), expected) << x << "," << y;
    }

  // A five-pointed star drawn as one crossing path: its centre (winding 2) is filled.
  ImageBuffer* star = NewImageBuffer(50, 50);
  DPoint pts[5];
  for (int i = 0; i < 5; ++i) {
    // Each vertex sits 144° after the previous one on a circle of radius 20 around (25, 25). This
    // visits every second point of a pentagon and traces a self-crossing star.
    double a = (-90 + 144 * i) * M_PI / 180;
    pts[i] = {25 + 20 * std::cos(a), 25 + 20 * std::sin(a)};
  }
  FillPolygon(star, pts, 5, kWhite);
  EXPECT_EQ(Red(star, 24, 24), 255);
  EXPECT_EQ(Red(star, 25, 25), 255);
  // The top vertex is at (25, 5), so (25, 10) lies inside the tip.
  EXPECT_EQ(Red(star, 25, 10), 255);  // inside the top point (winding 1)
  EXPECT_EQ(Red(star, 1, 1), 0);
}

TEST_F(RasterTest, ClipKeepsEveryOutsidePixel) {
  using Draw = std::function<void(ImageBuffer*)>;
  struct Case {
    const char* what;
    Draw draw;
    // Marks a case whose shape covers the whole clip rectangle, so all 11 × 11 = 121 inside pixels
    // must be full white.
    bool fillsClip;
  } cases[] = {
      {"put pixel",
       [](ImageBuffer* i) {
         // The diagonal passes through the clip from (10, 10) to (20, 20) and outside it
         // everywhere else.
         for (int k = 0; k < 32; ++k) PutPixel(i, k, k, kWhite);
       },
       false},
      {"thick line", [](ImageBuffer* i) { ThickLine(i, 0, 15, 31, 15, kWhite, 9); }, false},
      {"scanline fill",
       [](ImageBuffer* i) {
         IPoint box[4] = {{-5, -5}, {40, -5}, {40, 40}, {-5, 40}};
         ScanlineFill(i, box, 4, kWhite);
       },
       true},
      {"bitmap text", [](ImageBuffer* i) { BitmapText(i, 0, 8, "HHHHHH", 2, kWhite); }, false},
      {"fill polygon",
       [](ImageBuffer* i) {
         DPoint box[4] = {{-5.3, -5}, {40, -5.7}, {40, 40}, {-5, 40.2}};
         FillPolygon(i, box, 4, kWhite);
       },
       true},
      {"stroke",
       [](ImageBuffer* i) {
         // Round caps and a closed polyline (the final true) make the stroke reach in every
         // direction around its corners.
         g_raster.lineCap = CAP_ROUND;
         std::vector<DPoint> pts = Centres({{0, 0}, {31, 31}, {0, 31}});
         StrokePolyline(i, pts.data(), 3, 7.5, kWhite, true);
       },
       false},
  };
  for (const Case& c : cases) {
    // Reset per case, because the stroke case changes lineCap and that setting would otherwise
    // carry over to later cases.
    ResetRasterState();
    g_raster.clipOn = true;
    // The clip bounds are inclusive on both ends: columns and rows 10..20.
    g_raster.clipX1 = g_raster.clipY1 = 10;
    g_raster.clipX2 = g_raster.clipY2 = 20;
    ImageBuffer* img = NewImageBuffer(32, 32);
    c.draw(img);
    int inside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        bool in = x >= 10 && x <= 20 && y >= 10 && y <= 20;
        if (!in) {
          // Outside the clip, all four bytes must stay 0, including the transparency byte.
          EXPECT_EQ(Px(img, x, y), (std::vector<int>{0, 0, 0, 0})) << c.what << " at " << x << "," << y;
        }
        // Only fully painted inside pixels are counted. Anti-aliased edges at the clip border are
        // not counted.
        inside += in && Red(img, x, y) == 255;
      }
    EXPECT_GT(inside, 0) << c.what;
    if (c.fillsClip) {
      EXPECT_EQ(inside, 121) << c.what;
    }
  }
}

TEST_F(RasterTest, DashesPenAndGapColour) {
  // Each call builds a fresh image with a 4-on, 2-off dash pattern and blue as the gap colour.
  // penOn, dashCount and gapSet choose which of these settings apply.
  auto stroke = [](bool penOn, int dashes, bool gap) {
    ResetRasterState();
    g_raster.penOn = penOn;
    g_raster.dashCount = dashes;
    g_raster.dashes[0] = 4;
    g_raster.dashes[1] = 2;
    g_raster.gapSet = gap;
    g_raster.gap = kBlue;
    ImageBuffer* img = NewImageBuffer(16, 8);
    // Runs from x = 0.5 to 12.5 on row 5, so the stroke is 12 pixels long and half covers pixels 0
    // and 12.
    std::vector<DPoint> pts = Centres({{0, 5}, {12, 5}});
    StrokePolyline(img, pts.data(), 2, 1, kRed, false);
    std::string row;
    for (int x = 0; x < 16; ++x) {
      std::vector<int> p = Px(img, x, 5);
      // Records row 5 as "r.g.b" triples; the transparency byte is left out.
      row += std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + " ";
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16 && y != 5; ++x) EXPECT_EQ(Px(img, x, y), (std::vector<int>{0, 0, 0, 0}));
    return row;
  };
  const std::string solid =
      "128.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 255.0.0 "
      "255.0.0 255.0.0 128.0.0 0.0.0 0.0.0 0.0.0 ";
  // With no dashes, the pen draws the plain stroke.
  EXPECT_EQ(stroke(true, 0, false), solid);
  EXPECT_EQ(stroke(true, 2, false), solid);  // dashes without a gap colour: solid
  // On pieces [0.5, 4.5) and [6.5, 10.5), off pieces [4.5, 6.5) and [10.5, 12.5); the gaps are
  // composited first, then the dashes over them.
  EXPECT_EQ(stroke(true, 2, true),
            "128.0.0 255.0.0 255.0.0 255.0.0 128.0.64 0.0.255 128.0.64 255.0.0 255.0.0 255.0.0 "
            "128.0.64 0.0.255 0.0.128 0.0.0 0.0.0 0.0.0 ");
  // Sixteen untouched pixels.
  std::string black;
  for (int i = 0; i < 16; ++i) black += "0.0.0 ";
  EXPECT_EQ(stroke(false, 0, false), black);  // pen off, no dashes: nothing
  // With the pen off, only the gaps are drawn. Pixel 4 is half gap, so 0.5 × 255 gives blue 128.
  // Pixel 5 is a whole gap, so it gets full blue.
  EXPECT_EQ(stroke(false, 2, true),
            "0.0.0 0.0.0 0.0.0 0.0.0 0.0.128 0.0.255 0.0.128 0.0.0 0.0.0 0.0.0 "
            "0.0.128 0.0.255 0.0.128 0.0.0 0.0.0 0.0.0 ");
}

TEST_F(RasterTest, ZeroLengthStrokesAndDegenerateShapes) {
  auto dot = [](int cap) {
    ResetRasterState();
    g_raster.lineCap = cap;
    ImageBuffer* img = NewImageBuffer(21, 21);
    // A single point at the centre of pixel (10, 10) is stroked with width 4.
    DPoint p = TransformToReal(10, 10);
    StrokePolyline(img, &p, 1, 4, kWhite, false);
    return img;
  };
  for (int cap : {CAP_BUTT, CAP_SQUARE}) {
    // Covering 8.5..12.5, pixel 8 is half covered (128). Pixel (8, 8) is covered a quarter (0.25 ×
    // 255 = 63.75, rounded to 64), and pixel 7 is untouched.
    ImageBuffer* img = dot(cap);  // a 4 × 4 square centred on (10.5, 10.5)
    EXPECT_EQ(Red(img, 10, 10), 255);
    EXPECT_EQ(Red(img, 9, 11), 255);
    EXPECT_EQ(Red(img, 8, 10), 128);
    EXPECT_EQ(Red(img, 8, 8), 64);
    EXPECT_EQ(Red(img, 7, 10), 0);
  }
  ImageBuffer* round = dot(CAP_ROUND);  // a disc of radius 2
  EXPECT_EQ(Red(round, 10, 10), 255);
  // The nearest point of pixel (8, 8) is 1.5 away on each axis, which is √4.5 ≈ 2.12 from the
  // centre, beyond the radius 2. So the round cap leaves it untouched while the square caps cover
  // it.
  EXPECT_EQ(Red(round, 8, 8), 0);
  EXPECT_GT(Red(round, 8, 10), 0);

  ImageBuffer* img = NewImageBuffer(8, 8);
  DPoint two[2] = {{1, 1}, {6, 6}};
  // A two-point polygon, a 0.005-wide stroke and a zero-point stroke are all expected to paint
  // nothing.
  FillPolygon(img, two, 2, kWhite);
  StrokePolyline(img, two, 2, 0.005, kWhite, false);
  StrokePolyline(img, two, 0, 3, kWhite, false);
  EXPECT_TRUE(Painted(img).empty());
}

TEST_F(RasterTest, BitmapText) {
  const uint8_t bang[8] = {32, 32, 32, 32, 32, 0, 32, 0};
  // The table starts at character 32, so index 1 is "!". Each byte is one glyph row, with the
  // leftmost pixel in the high bit.
  EXPECT_EQ(std::vector<uint8_t>(GlyphFont8x8[1], GlyphFont8x8[1] + 8), std::vector<uint8_t>(bang, bang + 8));

  // "A" at scale 2: every glyph bit is a 2 × 2 block, nothing else is touched.
  ImageBuffer* img = NewImageBuffer(40, 40);
  BitmapText(img, 3, 4, "A", 2, kWhite);
  const uint8_t* a = GlyphFont8x8['A' - 32];
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // c and r are the glyph column and row behind each pixel at scale 2. Division truncates
      // toward zero, so x = 2 would also give c = 0; the x >= 3 test excludes such pixels.
      int c = (x - 3) / 2, r = (y - 4) / 2;
      bool set = x >= 3 && y >= 4 && c < 8 && r < 8 && (a[r] & (0x80 >> c));
      EXPECT_EQ(Red(img, x, y), set ? 255 : 0) << x << "," << y;
    }

  // Advance 6·s, line feeds 9·s down and back to the start; other characters only advance.
  auto same = [](std::function<void(ImageBuffer*)> one, std::function<void(ImageBuffer*)> other) {
    ImageBuffer* p = NewImageBuffer(60, 60);
    ImageBuffer* q = NewImageBuffer(60, 60);
    one(p);
    other(q);
    // Both drawings must paint the same pixels, and at least one pixel, so two empty images do not
    // count as equal.
    return Painted(p) == Painted(q) && !Painted(p).empty();
  };
  EXPECT_TRUE(same([](ImageBuffer* i) { BitmapText(i, 1, 1, "AB", 2, kWhite); },
                   [](ImageBuffer* i) {
                     BitmapText(i, 1, 1, "A", 2, kWhite);
                     // At scale 2, "B" starts 6 × 2 = 12 to the right, at x = 13.
                     BitmapText(i, 13, 1, "B", 2, kWhite);
                   }));
  EXPECT_TRUE(same([](ImageBuffer* i) { BitmapText(i, 5, 2, "x\ny", 1, kWhite); },
                   [](ImageBuffer* i) {
                     BitmapText(i, 5, 2, "x", 1, kWhite);
                     // At scale 1, the line feed moves 9 down (2 + 9 = 11) and back to x = 5.
                     BitmapText(i, 5, 11, "y", 1, kWhite);
                   }));
  EXPECT_TRUE(same([](ImageBuffer* i) { BitmapText(i, 0, 0, "\t\xC8Q", 1, kWhite); },
                   [](ImageBuffer* i) { BitmapText(i, 12, 0, "Q", 1, kWhite); }));
  EXPECT_TRUE(same([](ImageBuffer* i) { BitmapText(i, 0, 0, "M", 0, kWhite); },
                   [](ImageBuffer* i) { BitmapText(i, 0, 0, "M", 1, kWhite); }));
  EXPECT_TRUE(same([](ImageBuffer* i) { BitmapText(i, 0, 0, "M", 50, kWhite); },
                   [](ImageBuffer* i) { BitmapText(i, 0, 0, "M", 8, kWhite); }));
}

TEST_F(RasterTest, ScanlineFillSpans) {
  // A box fills its top row through the row above its bottom edge, both end columns included.
  ImageBuffer* box = NewImageBuffer(12, 10);
  IPoint corners[4] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
  // The top edge (y = 2) is filled but the bottom edge (y = 6) is not, giving rows 2..5 and
  // columns 2..8 inclusive.
  ScanlineFill(box, corners, 4, kWhite);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Red(box, x, y), x >= 2 && x <= 8 && y >= 2 && y <= 5 ? 255 : 0);

  // Crossings are rounded half away from zero: x = 5 - y/2 gives 5 5 4 4 3 3 2 2 1 1.
  ImageBuffer* tri = NewImageBuffer(12, 12);
  IPoint t[3] = {{0, 0}, {5, 0}, {0, 10}};
  ScanlineFill(tri, t, 3, kWhite);
  const int last[10] = {5, 5, 4, 4, 3, 3, 2, 2, 1, 1};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Red(tri, x, y), y < 10 && x <= last[y] ? 255 : 0) << x << "," << y;
}

TEST_F(RasterTest, BlitCompositesAndScales) {
  ImageBuffer* src = NewImageBuffer(2, 1);
  uint8_t* s = src->pixels;
  s[0] = 255, s[1] = 0, s[2] = 0, s[3] = 0;    // opaque red
  s[4] = 0, s[5] = 255, s[6] = 0, s[7] = 255;  // fully transparent green: skipped

  ImageBuffer* dst = NewImageBuffer(4, 2);
  // Width and height 0 mean the source's own size. The red pixel lands at (1, 0), and the
  // transparent green pixel that would land at (2, 0) is skipped.
  Blit(dst, src, 1, 0, 0, 0);  // natural size
  EXPECT_EQ(Painted(dst), (std::vector<std::string>{"1,0"}));
  EXPECT_EQ(Px(dst, 1, 0), (std::vector<int>{255, 0, 0, 0}));

  ImageBuffer* wide = NewImageBuffer(4, 2);
  Blit(wide, src, 0, 0, 4, 2);  // source column j·2/4, row i·1/2
  // Columns 0 and 1 both read source column 0 (red), and columns 2 and 3 read the transparent
  // green, which is skipped. Both rows read source row 0.
  EXPECT_EQ(Painted(wide), (std::vector<std::string>{"0,0", "1,0", "0,1", "1,1"}));

  // Partial transparency mixes all four bytes: o = 1 - 102/255 = 0.6.
  ImageBuffer* one = NewImageBuffer(1, 1);
  uint8_t* o = one->pixels;
  o[0] = 200, o[1] = 100, o[2] = 0, o[3] = 102;
  ImageBuffer* grey = NewImageBuffer(3, 3);
  for (int i = 0; i < 9; ++i) grey->pixels[i * 4] = grey->pixels[i * 4 + 1] = grey->pixels[i * 4 + 2] = 50;
  for (int i = 0; i < 9; ++i) grey->pixels[i * 4 + 3] = 200;
  g_raster.clipOn = true;  // the clip does not apply to blits
  // The clip is set to the single pixel (0, 0), yet the blit at (2, 2) still lands.
  g_raster.clipX1 = g_raster.clipX2 = g_raster.clipY1 = g_raster.clipY2 = 0;
  Blit(grey, one, 2, 2, 0, 0);
  // Each byte is mixed as 0.6 × source + 0.4 × destination: red 120 + 20 = 140, green 60 + 20 =
  // 80, blue 0 + 20 = 20, and transparency 61.2 + 80 = 141.2, which rounds to 141.
  EXPECT_EQ(Px(grey, 2, 2), (std::vector<int>{140, 80, 20, 141}));
  EXPECT_EQ(Px(grey, 1, 1), (std::vector<int>{50, 50, 50, 200}));

  // Hanging off the top-left corner: only the overlapping part lands.
  ImageBuffer* quad = NewImageBuffer(2, 2);
  // Red bytes are 10, 20, 30 and 40 with transparency 0. Only the last one, source (1, 1), can
  // land on the image.
  for (int i = 0; i < 4; ++i) quad->pixels[i * 4] = uint8_t(10 * (i + 1));
  ImageBuffer* corner = NewImageBuffer(3, 3);
  Blit(corner, quad, -1, -1, 0, 0);
  EXPECT_EQ(Painted(corner), (std::vector<std::string>{"0,0"}));
  EXPECT_EQ(Red(corner, 0, 0), 40);
}

TEST_F(RasterTest, TransformAndStateStack) {
  DPoint c = TransformToReal(0, 0);
  // The real transform puts integer coordinates on pixel centres by adding one half.
  EXPECT_EQ(c.x, 0.5);
  EXPECT_EQ(c.y, 0.5);
  g_raster.sx = g_raster.sy = 0.5;
  IPoint h = TransformToInt(3, -3);  // 1.5 and -1.5 round away from zero
  EXPECT_EQ(h.x, 2);
  EXPECT_EQ(h.y, -2);
  ResetRasterState();
  // A 90° turn maps (1, 2) to (−2, 1). Adding the translation (10, 20) gives (8, 21).
  g_raster.tx = 10, g_raster.ty = 20, g_raster.angle = 90;  // clockwise on screen
  IPoint r = TransformToInt(1, 2);
  EXPECT_EQ(r.x, 8);
  EXPECT_EQ(r.y, 21);

  ResetRasterState();
  // The loop pushes kRasterStackDepth + 1 states, with tx equal to the loop index each time. The
  // final push, made with tx = kRasterStackDepth, finds the stack full.
  for (int i = 0; i <= kRasterStackDepth; ++i) {
    g_raster.tx = i;
    PushRasterState();  // the 33rd push is ignored
  }
  g_raster.tx = 99;
  g_raster.clipOn = true;
  // The pop restores the whole top state, so tx goes back to kRasterStackDepth − 1. clipOn is set
  // back to false, since clipOn was never set while pushing.
  PopRasterState();
  EXPECT_EQ(g_raster.tx, kRasterStackDepth - 1);
  EXPECT_FALSE(g_raster.clipOn);
  // Extra pops on an empty stack leave things unchanged: the state from the first push (tx = 0)
  // remains, at depth 0.
  for (int i = 0; i < 40; ++i) PopRasterState();
  EXPECT_EQ(g_raster.tx, 0);
  EXPECT_EQ(g_raster.depth, 0);
}
