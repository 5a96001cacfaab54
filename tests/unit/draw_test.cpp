// The DRAW walk and the face renderer, pixel by pixel: argument rules (missing, mistyped and
// unknown values), every command's effect at chosen points, and a face tree rendered into an
// image with its colour, DRAW block, edge, text and children.
#include "graphics/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/context.h"
#include "core/series.h"
#include "graphics/face_image.h"
#include "graphics/image.h"
#include "graphics/raster.h"
#include "syntax/loader.h"

namespace {

using Px = std::vector<int>;
const Px kBlack{0, 0, 0, 0}, kWhite{255, 255, 255, 0}, kRed{255, 0, 0, 0}, kGreen{0, 255, 0, 0}, kBlue{0, 0, 255, 0};

Px At(const ImageBuffer* img, int x, int y) {
  const uint8_t* p = img->pixels + (size_t(y) * size_t(img->width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

struct DrawTest : testing::Test {
  void SetUp() override { ResetRasterState(); }
  void TearDown() override { ResetRasterState(); }

  // Runs a command block (source text) on a new w × h image; `images` replace the cells at the
  // given positions of the block (DRAW takes image values, which have no source form).
  ImageBuffer* Draw(int w, int h, const char* commands, std::vector<std::pair<int, Value>> images = {}) {
    Value img, block;
    MakeImage(&img, w, h);
    LoadText(&block, commands);
    for (auto& [at, v] : images) block.series->cells[at] = v;
    RunDraw(img, block);
    return img.image;
  }
};

// A small image of distinct colours, row by row.
Value Swatch(int w, int h, std::vector<Px> colours) {
  Value v;
  MakeImage(&v, w, h);
  for (int i = 0; i < w * h; ++i)
    for (int k = 0; k < 4; ++k) v.image->pixels[i * 4 + k] = uint8_t(colours[size_t(i)][size_t(k)]);
  return v;
}

int Painted(const ImageBuffer* img) {
  int n = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) n += At(img, x, y) != kBlack;
  return n;
}

}  // namespace

TEST_F(DrawTest, MistypedArgumentsAbandonTheCommandAndAreProcessedNext) {
  // The triangle finds `box` where its third pair should be: no triangle, then the box.
  ImageBuffer* a = Draw(10, 10, "triangle 1x1 8x1 box 2x2 5x5");
  for (auto [x, y] : {std::pair{2, 2}, {5, 2}, {5, 5}, {2, 5}, {3, 2}}) EXPECT_EQ(At(a, x, y), kWhite) << x << "," << y;
  EXPECT_EQ(At(a, 3, 3), kBlack);
  EXPECT_EQ(At(a, 7, 1), kBlack);
  EXPECT_EQ(Painted(a), 12);
  // A tuple where translate wants a pair: translate is abandoned, the tuple passed over.
  ImageBuffer* b = Draw(6, 6, "translate 255.0.0 box 0x0 2x2");
  EXPECT_EQ(At(b, 0, 0), kWhite);
  EXPECT_EQ(At(b, 2, 2), kWhite);
  // Unknown words and non-words are passed over one at a time; command names ignore case.
  ImageBuffer* c = Draw(6, 6, "foo 12 \"x\" [box 0x0 5x5] BOX 1x1 3x3");
  EXPECT_EQ(At(c, 1, 1), kWhite);
  EXPECT_EQ(At(c, 3, 3), kWhite);
  EXPECT_EQ(At(c, 0, 0), kBlack);
  EXPECT_EQ(Painted(c), 8);
  // A required argument missing at the end ends the run quietly.
  for (const char* cut : {"pen", "fill-pen", "line", "polygon 1x1 2x2", "image", "text 0x0", "translate", "rotate",
                          "line-width", "font", "color", "anti-alias", "line-cap"}) {
    std::string text = std::string("box 1x1 3x3 ") + cut;
    EXPECT_EQ(Painted(Draw(6, 6, text.c_str())), 8) << cut;
  }
}

TEST_F(DrawTest, PenFillAndColourSettings) {
  // pen none: the pen is off, yet the aliased box outline is still painted, in white.
  ImageBuffer* a = Draw(12, 12, "pen 255.0.0 pen none box 2x2 10x10");
  EXPECT_EQ(At(a, 2, 2), kWhite);
  EXPECT_EQ(At(a, 10, 6), kWhite);
  EXPECT_EQ(At(a, 6, 6), kBlack);
  // A pen value that is no tuple gives a black pen.
  ImageBuffer* b = Draw(5, 5, "color 0.0.255 pen red box 1x1 3x3");
  EXPECT_EQ(At(b, 1, 1), kBlack);
  EXPECT_EQ(At(b, 0, 0), kBlue);
  EXPECT_EQ(At(b, 2, 2), kBlue);
  // fill-pen of no colour fills in black (and switches filling on).
  ImageBuffer* c = Draw(10, 10, "color 255.255.0 fill-pen none box 2x2 8x8");
  EXPECT_EQ(At(c, 5, 5), kBlack);
  EXPECT_EQ(At(c, 2, 2), kWhite);
  EXPECT_EQ(At(c, 0, 0), (Px{255, 255, 0, 0}));
  // color of a non-tuple paints black; flood uses the fill colour once filling is on, else the pen.
  EXPECT_EQ(At(Draw(3, 3, "color 9.9.9 color 5"), 1, 1), kBlack);
  EXPECT_EQ(At(Draw(3, 3, "pen 0.255.0 flood"), 2, 2), kGreen);
  EXPECT_EQ(At(Draw(3, 3, "pen 0.255.0 fill-pen 255.0.0 flood"), 0, 0), kRed);
  // emboss of a uniform image: the kernel sums to 0, leaving 127 everywhere.
  EXPECT_EQ(At(Draw(4, 4, "color 200.10.10 emboss"), 1, 2), (Px{127, 127, 127, 0}));
}

TEST_F(DrawTest, TransformCommands) {
  // scale 0.5 sets both factors to its whole part 0: the box collapses to the translation point.
  ImageBuffer* a = Draw(12, 12, "translate 5x5 scale 0.5 fill-pen 255.0.0 box 0x0 9x9");
  EXPECT_EQ(At(a, 5, 5), kWhite);
  EXPECT_EQ(Painted(a), 1);
  // translate replaces the translation, it does not add.
  ImageBuffer* b = Draw(20, 20, "translate 10x10 translate 5x5 box 0x0 2x2");
  EXPECT_EQ(At(b, 5, 5), kWhite);
  EXPECT_EQ(At(b, 7, 7), kWhite);
  EXPECT_EQ(At(b, 15, 15), kBlack);
  // push and pop save and restore the translation; reset goes back to the start transform.
  ImageBuffer* c = Draw(10, 10, "translate 5x5 push translate 0x0 pop box 0x0 1x1");
  EXPECT_EQ(At(c, 5, 5), kWhite);
  EXPECT_EQ(At(c, 0, 0), kBlack);
  ImageBuffer* d = Draw(10, 10, "translate 5x5 push reset pop box 0x0 1x1");
  EXPECT_EQ(At(d, 0, 0), kWhite);  // reset emptied the stack, so pop restored nothing
  EXPECT_EQ(At(d, 5, 5), kBlack);
  // scale with a pair scales each axis; anything else sets 1.
  ImageBuffer* e = Draw(10, 10, "scale 2x3 box 1x1 2x2 scale red box 0x0 0x0");
  EXPECT_EQ(At(e, 2, 3), kWhite);
  EXPECT_EQ(At(e, 4, 6), kWhite);
  EXPECT_EQ(At(e, 0, 0), kWhite);
  // The clip corners are A and A + B, inclusive, and are not transformed.
  ImageBuffer* f = Draw(8, 8, "translate 1x1 clip 2x2 3x3 color 255.0.0");
  EXPECT_EQ(At(f, 2, 2), kRed);
  EXPECT_EQ(At(f, 5, 5), kRed);
  for (auto [x, y] : {std::pair{1, 1}, {6, 6}, {6, 2}, {2, 6}}) EXPECT_EQ(At(f, x, y), kBlack) << x << "," << y;
  // The clip holds for anti-aliased fills too.
  ImageBuffer* g = Draw(8, 8, "clip 2x2 3x3 fill-pen 255.0.0 pen 255.0.0 polygon 0x0 7x0 7x7 0x7");
  EXPECT_EQ(At(g, 3, 3), kRed);
  EXPECT_EQ(Painted(g), 16);
}

TEST_F(DrawTest, ImagesKeepTheirOrientationAndIgnoreTransparency) {
  Value red = Swatch(2, 2, {kRed, kRed, kRed, kRed});
  // rotate 45 moves the offset 10x10 to (0, 14) but the image stays upright.
  ImageBuffer* a = Draw(20, 20, "rotate 45 image _ 10x10", {{3, red}});
  for (auto [x, y] : {std::pair{0, 14}, {1, 14}, {0, 15}, {1, 15}}) EXPECT_EQ(At(a, x, y), kRed) << x << "," << y;
  EXPECT_EQ(Painted(a), 4);
  // A size pair stretches nearest-neighbour; transparency is ignored.
  Value four = Swatch(2, 2, {kRed, kGreen, kBlue, {9, 9, 9, 255}});
  ImageBuffer* b = Draw(6, 6, "image _ 1x1 4x4", {{1, four}});
  EXPECT_EQ(At(b, 1, 1), kRed);
  EXPECT_EQ(At(b, 2, 2), kRed);
  EXPECT_EQ(At(b, 3, 1), kGreen);
  EXPECT_EQ(At(b, 1, 3), kBlue);
  EXPECT_EQ(At(b, 4, 4), (Px{9, 9, 9, 0}));
  EXPECT_EQ(At(b, 5, 5), kBlack);
  // Without a size (or with a zero component) the image's size times the scale.
  ImageBuffer* c = Draw(8, 8, "scale 2 image _ 1x1 0x0", {{3, red}});
  EXPECT_EQ(At(c, 2, 2), kRed);
  EXPECT_EQ(At(c, 5, 5), kRed);
  EXPECT_EQ(At(c, 6, 6), kBlack);
  EXPECT_EQ(Painted(c), 16);
  // A non-image abandons the command: the pair after it is passed over and box runs.
  ImageBuffer* d = Draw(6, 6, "image 3x3 box 0x0 1x1");
  EXPECT_EQ(At(d, 0, 0), kWhite);
  EXPECT_EQ(Painted(d), 4);
}

TEST_F(DrawTest, LinesStrokesAndDashes) {
  // A white anti-aliased diagonal on black: the band |x - y| <= 0.71 covers 91% of a diagonal
  // pixel and a quarter of its neighbours.
  ImageBuffer* a = Draw(20, 20, "line 0x0 19x19");
  EXPECT_NEAR(At(a, 10, 10)[0], 233, 2);
  EXPECT_NEAR(At(a, 10, 11)[0], 64, 2);
  EXPECT_EQ(At(a, 0, 19), kBlack);
  EXPECT_EQ(At(a, 19, 0), kBlack);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      Px p = At(a, x, y);
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 0) << x << "," << y;
    }
  // With the pen off nothing is stroked; aliased lines ignore the pen flag.
  EXPECT_EQ(Painted(Draw(20, 10, "pen none line 0x5 19x5")), 0);
  EXPECT_EQ(At(Draw(20, 10, "pen none anti-alias off line 0x5 19x5"), 10, 5), kWhite);
  // Aliased line width 2 is 3 pixels thick; anti-aliased width 2 half-covers the outer rows.
  ImageBuffer* b = Draw(16, 10, "anti-alias false line-width 2 line 2x5 12x5");
  EXPECT_EQ(At(b, 7, 4), kWhite);
  EXPECT_EQ(At(b, 7, 6), kWhite);
  EXPECT_EQ(At(b, 7, 7), kBlack);
  ImageBuffer* c = Draw(16, 10, "anti-alias 12 line-width 2.9 line 2x5 12x5");
  EXPECT_NEAR(At(c, 7, 4)[0], 128, 1);
  EXPECT_EQ(At(c, 7, 5), kWhite);
  // Caps: square extends each end by half the width, butt stops at the end points.
  ImageBuffer* butt = Draw(16, 10, "line-width 3 line 5x5 10x5");
  ImageBuffer* square = Draw(16, 10, "line-cap square line-width 3 line 5x5 10x5");
  ImageBuffer* round = Draw(16, 10, "line-cap round line-width 3 line 5x5 10x5");
  EXPECT_EQ(At(butt, 4, 5), kBlack);
  EXPECT_NEAR(At(butt, 5, 5)[0], 128, 1);
  EXPECT_EQ(At(square, 4, 5), kWhite);
  EXPECT_EQ(At(square, 11, 5), kWhite);
  EXPECT_GT(At(round, 4, 5)[0], 0);
  EXPECT_LT(At(round, 4, 5)[0], 255);
  // A dash pattern without a gap colour draws a solid stroke ...
  ImageBuffer* d = Draw(20, 10, "line-pattern 4 2 line 0x5 19x5");
  for (int x = 1; x <= 18; ++x) EXPECT_EQ(At(d, x, 5), kWhite) << x;
  // ... and with one, on pieces in the pen colour and gaps in the second colour.
  ImageBuffer* e = Draw(20, 10, "pen 255.0.0 0.0.255 line-pattern 4 2 line 0x5 19x5");
  for (int x : {1, 2, 3, 7, 8, 9, 13, 14, 15}) EXPECT_EQ(At(e, x, 5), kRed) << x;
  for (int x : {5, 11, 17}) EXPECT_EQ(At(e, x, 5), kBlue) << x;
  EXPECT_EQ(At(e, 8, 4), kBlack);
  // line-pattern none, and a later pen without a second colour, both give solid strokes again.
  for (const char* solid : {"pen 255.0.0 0.0.255 line-pattern 4 2 line-pattern none line 0x5 19x5",
                            "pen 255.0.0 0.0.255 line-pattern 4 2 pen 255.0.0 line 0x5 19x5"}) {
    ImageBuffer* f = Draw(20, 10, solid);
    EXPECT_EQ(At(f, 5, 5), kRed) << solid;
  }
  // A pattern without a positive length has nothing to alternate: the stroke is solid, at once.
  for (const char* empty : {"line-pattern 0 0", "line-pattern 0", "line-pattern -3 0 0"}) {
    std::string commands = std::string("pen 255.0.0 0.0.255 ") + empty + " line 0x5 19x5 line 0x8 19x8";
    ImageBuffer* g = Draw(20, 10, commands.c_str());
    for (int x = 1; x <= 18; ++x) {
      EXPECT_EQ(At(g, x, 5), kRed) << empty << " " << x;
      EXPECT_EQ(At(g, x, 8), kRed) << empty << " " << x;
    }
  }
}

TEST_F(DrawTest, ShapesFillAndOutline) {
  // A filled circle is outlined in the fill colour, never the pen colour.
  ImageBuffer* a = Draw(21, 21, "pen 255.0.0 fill-pen 0.0.255 circle 10x10 5");
  int edge = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      Px p = At(a, x, y);
      EXPECT_EQ(p[0], 0) << x << "," << y;
      edge += p[2] > 0 && p[2] < 255;
    }
  EXPECT_EQ(At(a, 10, 10), kBlue);
  EXPECT_EQ(At(a, 14, 10), kBlue);
  EXPECT_GT(edge, 0);
  // Unfilled, the outline is in the pen colour and the inside stays black.
  ImageBuffer* b = Draw(21, 21, "pen 255.0.0 ellipse 10x10 5x3");
  EXPECT_EQ(At(b, 10, 10), kBlack);
  EXPECT_GT(At(b, 15, 10)[0], 100);
  EXPECT_EQ(At(b, 10, 5), kBlack);  // y radius 3: nothing 5 rows above the centre
  // Aliased: span end points in the pen colour, the spans in the fill colour.
  ImageBuffer* c = Draw(21, 21, "anti-alias off fill-pen 0.0.255 pen 255.0.0 circle 10x10 5");
  EXPECT_EQ(At(c, 10, 10), kBlue);
  for (auto [x, y] : {std::pair{15, 10}, {5, 10}, {10, 5}, {10, 15}, {14, 7}})
    EXPECT_EQ(At(c, x, y), kRed) << x << "," << y;
  EXPECT_EQ(At(c, 16, 10), kBlack);
  // box fills with the scanline fill and outlines in the pen colour and width.
  ImageBuffer* d = Draw(12, 12, "fill-pen 0.255.0 line-width 3 box 3x3 8x8");
  EXPECT_EQ(At(d, 5, 5), kGreen);
  EXPECT_EQ(At(d, 2, 2), kWhite);
  EXPECT_EQ(At(d, 4, 6), kWhite);
  EXPECT_EQ(At(d, 1, 1), kBlack);
  // polygon and triangle: filled, then a closed stroke.
  ImageBuffer* e = Draw(12, 12, "fill-pen 0.255.0 pen 255.0.0 polygon 1x1 10x1 10x10 1x10");
  EXPECT_EQ(At(e, 5, 5), kGreen);
  EXPECT_NEAR(At(e, 1, 5)[0], 255, 1);
  EXPECT_EQ(At(e, 0, 0), kBlack);
  EXPECT_EQ(At(Draw(12, 12, "fill-pen 0.255.0 triangle 1x1 10x1 1x10"), 3, 3), kGreen);
  // arc: from the start angle through the sweep; closed adds the centre and fills a slice.
  ImageBuffer* f = Draw(21, 21, "arc 10x10 5 0 90");
  EXPECT_GT(At(f, 15, 10)[0], 0);
  EXPECT_GT(At(f, 10, 15)[0], 0);
  EXPECT_EQ(At(f, 5, 10), kBlack);
  EXPECT_EQ(At(f, 12, 12), kBlack);
  ImageBuffer* g = Draw(21, 21, "fill-pen 255.0.0 pen 255.0.0 arc 10x10 5 0 90 closed");
  EXPECT_EQ(At(g, 12, 12), kRed);
  EXPECT_EQ(At(g, 8, 8), kBlack);
}

TEST_F(DrawTest, CurvesAndSplines) {
  // A quadratic Bézier of three points passes its middle sample (10, 10) and not its control.
  for (const char* quad : {"curve 0x0 10x20 20x0", "curve 12 0x0 10x20 20x0"}) {
    ImageBuffer* a = Draw(21, 21, quad);
    EXPECT_GT(At(a, 10, 10)[0], 200) << quad;
    EXPECT_EQ(At(a, 10, 14), kBlack) << quad;
  }
  // A cubic Bézier of four points: at t = 1/2 it is at (10, 15).
  ImageBuffer* b = Draw(21, 21, "curve 0x0 0x20 20x20 20x0");
  EXPECT_GT(At(b, 10, 15)[0], 200);
  EXPECT_EQ(At(b, 10, 10), kBlack);
  // Closed curves are filled when filling is on.
  ImageBuffer* c = Draw(20, 20, "fill-pen 255.0.0 curve closed 2x2 17x2 17x17 2x17");
  EXPECT_EQ(At(c, 10, 10), kRed);
  EXPECT_EQ(At(c, 0, 0), kBlack);
  ImageBuffer* d = Draw(20, 20, "fill-pen 255.0.0 spline 'closed 2x2 17x2 17x17 2x17");
  EXPECT_EQ(At(d, 10, 10), kRed);
  // An open curve is never filled; an open spline starts at its first point.
  EXPECT_EQ(At(Draw(20, 20, "fill-pen 255.0.0 curve 2x2 17x2 17x17 2x17"), 10, 10), kBlack);
  ImageBuffer* e = Draw(20, 20, "spline 0x10 10x0 19x10");
  EXPECT_GT(At(e, 0, 10)[0], 0);
  EXPECT_EQ(At(e, 10, 10), kBlack);
}

TEST_F(DrawTest, GradientAndText) {
  ImageBuffer* a = Draw(2, 3, "gradient 0x1 0.0.0 255.255.255");
  EXPECT_EQ(At(a, 1, 0), kBlack);
  EXPECT_EQ(At(a, 0, 1), (Px{127, 127, 127, 0}));
  EXPECT_EQ(At(a, 1, 2), kWhite);
  // One colour: the second is the fill colour; none: the pen and fill colours.
  for (const char* g : {"fill-pen 0.0.255 gradient 255.0.0", "pen 255.0.0 fill-pen 0.0.255 gradient"}) {
    ImageBuffer* b = Draw(1, 3, g);
    EXPECT_EQ(At(b, 0, 0), kRed) << g;
    EXPECT_EQ(At(b, 0, 1), (Px{128, 0, 127, 0})) << g;
    EXPECT_EQ(At(b, 0, 2), kBlue) << g;
  }
  // The gradient paints every pixel, whatever the clip.
  EXPECT_EQ(At(Draw(3, 3, "clip 0x0 0x0 gradient 9.9.9 9.9.9"), 2, 2), (Px{9, 9, 9, 0}));

  // "!" is a bar in the third glyph column, rows 0 to 4, and a dot in row 6.
  auto bang = [](ImageBuffer* img, int x0, int s, const Px& ink) {
    for (int r = 0; r < 8; ++r) {
      bool set = r <= 4 || r == 6;
      for (int k = 0; k < s; ++k) {
        EXPECT_EQ(At(img, x0 + 2 * s, r * s + k), set ? ink : kBlack) << r;
        EXPECT_EQ(At(img, x0 + 2 * s + s - 1, r * s + k), set ? ink : kBlack) << r;
      }
    }
    EXPECT_EQ(At(img, x0 + 2 * s - 1, 0), kBlack);
    EXPECT_EQ(At(img, x0 + 3 * s, 0), kBlack);
  };
  bang(Draw(16, 16, "text 0x0 \"!\""), 0, 1, kWhite);
  bang(Draw(32, 16, "font 18 text 10x0 \"!\""), 10, 2, kWhite);
  bang(Draw(32, 16, "scale 2 text 5x0 \"!\""), 10, 2, kWhite);
  bang(Draw(32, 16, "font [size: 18] text 10x0 \"!\""), 10, 2, kWhite);
  bang(Draw(16, 16, "font 4 fill-pen 255.0.0 text center top 3x0 \"!\" [layout] box 15x15 15x15"), 3, 1, kRed);
}

namespace {

// A face object with the given fields.
Value Face(std::vector<std::pair<const char*, Value>> fields) {
  Context* ctx = NewContext(nullptr);
  for (auto& [name, v] : fields) ContextAppend(ctx, Intern(name), v);
  Value face;
  return *MakeObject(&face, ctx);
}

Value Pair(int64_t x, int64_t y) {
  Value v;
  return *MakePair(&v, x, y);
}
Value Tuple(int r, int g, int b) {
  Value v;
  return *MakeTuple(&v, r, g, b, -1);
}
Value Str(const char* s) {
  Value v;
  return *MakeString(&v, s);
}
Value Int(int64_t n) {
  Value v;
  return *MakeInteger(&v, n);
}
Value Loaded(const char* text) {
  Value v;
  return *LoadText(&v, text);
}

}  // namespace

TEST_F(DrawTest, FaceTreeRendersLayersInOrder) {
  Value child = Face({{"offset", Pair(5, 5)}, {"size", Pair(4, 4)}, {"color", Tuple(0, 255, 0)}});
  Value clear = Face({{"offset", Pair(30, 20)}, {"size", Pair(20, 20)}});  // no colour: transparent
  Value pane;
  MakeBlock(&pane);
  AppendValue(pane.series, child);
  AppendValue(pane.series, clear);
  Value face = Face({
      {"size", Pair(40, 30)},
      {"color", Tuple(0, 0, 255)},
      {"effect", Loaded("draw [anti-alias off fill-pen 255.255.255 box 30x3 33x6]")},
      {"edge", Face({{"color", Tuple(255, 0, 0)}, {"size", Pair(2, 2)}})},
      {"text", Str("!")},
      {"font", Face({{"size", Int(12)}, {"color", Tuple(255, 255, 0)}})},
      {"pane", pane},
  });
  Value out;
  FaceToImage(&out, face);
  ASSERT_EQ(out.type, T_IMAGE);
  const ImageBuffer* img = out.image;
  ASSERT_EQ(img->width, 40);
  ASSERT_EQ(img->height, 30);
  const Px yellow{255, 255, 0, 0};
  EXPECT_EQ(At(img, 20, 20), kBlue);  // colour
  EXPECT_EQ(At(img, 31, 4), kWhite);  // DRAW block
  for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {0, 15}, {20, 29}, {39, 3}})
    EXPECT_EQ(At(img, x, y), kRed) << x << "," << y;
  EXPECT_EQ(At(img, 1, 1), kBlue);  // the edge is one pixel whatever its size
  // "!" at scale 1 centred: x = (40 - 6) / 2 = 17, column 2; y = (30 - 8) / 2 = 11.
  for (int r : {0, 1, 2, 3, 4, 6}) EXPECT_EQ(At(img, 19, 11 + r), yellow) << r;
  EXPECT_EQ(At(img, 19, 16), kBlue);
  EXPECT_EQ(At(img, 18, 11), kBlue);
  // Children on top, at their offsets; a child with no colour lets the parent show through.
  EXPECT_EQ(At(img, 5, 5), kGreen);
  EXPECT_EQ(At(img, 8, 8), kGreen);
  EXPECT_EQ(At(img, 9, 9), kBlue);
  EXPECT_EQ(At(img, 35, 25), kBlue);

  // A face with neither colour nor image is fully transparent; without a size it is 1 × 1.
  FaceToImage(&out, Face({{"size", Pair(3, 2)}}));
  EXPECT_EQ(out.image->width, 3);
  EXPECT_EQ(At(out.image, 2, 1), (Px{0, 0, 0, 255}));
  // A clip left on by an earlier DRAW run does not cut into a face's text.
  g_raster.clipOn = true;
  FaceToImage(&out, Face({{"size", Pair(6, 8)}, {"text", Str("!")}}));
  EXPECT_EQ(At(out.image, 2, 0), kBlack);
  EXPECT_EQ(At(out.image, 2, 6), kBlack);
  EXPECT_EQ(At(out.image, 2, 7), (Px{0, 0, 0, 255}));
  FaceToImage(&out, Face({}));
  EXPECT_EQ(out.image->width * out.image->height, 1);
  FaceToImage(&out, Int(3));
  EXPECT_EQ(out.type, T_NONE);
}

TEST_F(DrawTest, FaceImagesTakeTheirSizeEffectsAndCrop) {
  Value sixteen = Swatch(16, 16, std::vector<Px>(256, kRed));
  Value out;
  FaceToImage(&out, Face({{"size", Pair(0, 0)}, {"image", sixteen}}));
  EXPECT_EQ(out.image->width, 16);
  EXPECT_EQ(out.image->height, 16);
  EXPECT_EQ(At(out.image, 15, 15), kRed);
  // Stretched to the face size; effects run first.
  Value two = Swatch(2, 1, {kRed, kBlue});
  FaceToImage(&out, Face({{"size", Pair(4, 2)}, {"image", two}, {"effect", Loaded("flip")}}));
  EXPECT_EQ(At(out.image, 0, 0), kBlue);
  EXPECT_EQ(At(out.image, 1, 1), kBlue);
  EXPECT_EQ(At(out.image, 2, 0), kRed);
  // crop: the image at minus the crop offset, at its own size; the rest stays transparent.
  FaceToImage(&out, Face({{"size", Pair(4, 2)}, {"image", two}, {"effect", Loaded("crop 1x0")}}));
  EXPECT_EQ(At(out.image, 0, 0), kBlue);
  EXPECT_EQ(At(out.image, 1, 0), (Px{0, 0, 0, 255}));
}

TEST_F(DrawTest, FaceNestingStopsNineLevelsDown) {
  // Faces at depths 0 to 10, each one pixel further in; odd depths red, even blue.
  Value chain;
  MakeNone(&chain);
  for (int depth = 10; depth >= 0; --depth)
    chain = Face({{"offset", Pair(depth ? 1 : 0, depth ? 1 : 0)},
                  {"size", Pair(20, 20)},
                  {"color", depth % 2 ? Tuple(255, 0, 0) : Tuple(0, 0, 255)},
                  {"pane", chain}});
  Value out;
  FaceToImage(&out, chain);
  EXPECT_EQ(At(out.image, 8, 8), kBlue);   // depth 8
  EXPECT_EQ(At(out.image, 9, 9), kRed);    // depth 9
  EXPECT_EQ(At(out.image, 10, 10), kRed);  // depth 10 is not rendered
}
