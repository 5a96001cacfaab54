// The raster engine: software drawing into ImageBuffers. Aliased pixels, thick lines and
// scanline fills; anti-aliased polygon fills and strokes (coverage with 32 sub-scanlines per
// row, non-zero winding); the 8 × 8 bitmap font; alpha blits. Every call reads the one global
// RasterState for the transform, the clip and the stroke settings, so drawing is not re-entrant.
#pragma once
#include <cstdint>
#include <string_view>

#include "graphics/image.h"

struct Rgb {
  uint8_t r, g, b;
};

enum LineCap : int { CAP_BUTT = 0, CAP_SQUARE = 1, CAP_ROUND = 2 };

constexpr int kMaxDashes = 8;
constexpr int kRasterStackDepth = 32;

struct RasterState {
  double tx = 0, ty = 0;  // translation, added after scaling and rotation
  double sx = 1, sy = 1;  // scale factors, applied first
  double angle = 0;       // rotation in degrees; positive turns clockwise on screen
  bool clipOn = false;
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;  // inclusive, in image pixels
  bool antiAlias = true;
  bool penOn = true;
  int lineCap = CAP_BUTT;
  int dashCount = 0;
  double dashes[kMaxDashes] = {};  // alternating on and off lengths
  bool gapSet = false;
  Rgb gap = {0, 0, 0};  // colour of the off pieces of a dashed stroke
  struct Saved {
    double tx, ty, sx, sy, angle;
    bool clipOn;
    int clipX1, clipY1, clipX2, clipY2;
  };
  Saved stack[kRasterStackDepth];
  int depth = 0;
};

extern RasterState g_raster;

// Back to the start values (identity transform, no clip, anti-aliasing and pen on, butt caps,
// no dashes, no gap colour, empty stack).
void ResetRasterState();
// Saves translation, scale, angle and clip (ignored when the stack is full); restores the last
// saved entry (nothing when the stack is empty).
void PushRasterState();
void PopRasterState();

struct IPoint {
  int x, y;
};
struct DPoint {
  double x, y;
};

// The transform applied to a point, rounded half away from zero (aliased paths) or moved to the
// pixel centre (anti-aliased paths).
IPoint TransformToInt(double x, double y);
DPoint TransformToReal(double x, double y);

// An opaque write; skipped outside the image and, when the clip is on, outside the clip.
void PutPixel(ImageBuffer* img, int x, int y, Rgb c);
// Bresenham line painted with a square of side 2·(max(width, 1) / 2) + 1 at every point.
void ThickLine(ImageBuffer* img, int x0, int y0, int x1, int y1, Rgb c, int width);
// Aliased even-odd fill of an integer polygon, both end pixels of each span included.
void ScanlineFill(ImageBuffer* img, const IPoint* pts, int n, Rgb c);
// Text in the bitmap font: s × s blocks per glyph bit (s limited to 1 .. 8), 6·s advance, line
// feeds move down 9·s and back to x.
void BitmapText(ImageBuffer* img, int x, int y, std::string_view text, int scale, Rgb c);
// Anti-aliased fill, non-zero winding; fewer than 3 points draw nothing.
void FillPolygon(ImageBuffer* img, const DPoint* pts, int n, Rgb c);
// Anti-aliased stroke with the state's cap, pen flag, dashes and gap colour.
void StrokePolyline(ImageBuffer* img, const DPoint* pts, int n, double width, Rgb c, bool closed);
// Alpha-composited, nearest-neighbour scaled copy of src at (x, y) in a w × h box (w or h below 1:
// the source size). The clip does not apply.
void Blit(ImageBuffer* dst, const ImageBuffer* src, int x, int y, int w, int h);

// 95 glyphs for the characters 32 to 126, one byte per row from the top, bit 7 leftmost.
extern const uint8_t GlyphFont8x8[95][8];
