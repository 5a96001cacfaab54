// The raster engine's drawing operations and its global state. Aliased operations write pixels
// directly; anti-aliased ones accumulate coverage in a float buffer over the shape's bounding box
// and composite it once, so the overlapping pieces of one shape never blend twice.
#include "graphics/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The one state object that every drawing call reads for its transform, clip, pen, caps and
// dashes; there is no per-image or per-call state.
RasterState g_raster;

// Assigning a default-built state also sets depth back to 0, so every saved entry is dropped along
// with the settings.
void ResetRasterState() { g_raster = RasterState(); }

void PushRasterState() {
  RasterState& s = g_raster;
  // When depth already equals kRasterStackDepth (32), nothing is saved, so the matching pop
  // restores the entry below instead.
  if (s.depth >= kRasterStackDepth) return;
  // Pen, cap, dash, gap and anti-alias settings are not part of an entry, so a later pop leaves
  // whatever values they hold at that time.
  s.stack[s.depth++] = {s.tx, s.ty, s.sx, s.sy, s.angle, s.clipOn, s.clipX1, s.clipY1, s.clipX2, s.clipY2};
}

void PopRasterState() {
  RasterState& s = g_raster;
  if (s.depth <= 0) return;
  // depth counts the entries, so the top one sits at depth − 1; the pre-decrement both finds it
  // and removes it.
  const RasterState::Saved& e = s.stack[--s.depth];
  s.tx = e.tx, s.ty = e.ty, s.sx = e.sx, s.sy = e.sy, s.angle = e.angle;
  s.clipOn = e.clipOn, s.clipX1 = e.clipX1, s.clipY1 = e.clipY1, s.clipX2 = e.clipX2, s.clipY2 = e.clipY2;
}

namespace {

// Integer coordinates stay far enough from the int limits that sums and differences cannot wrap.
constexpr double kCoordLimit = double(1 << 30);

int ToInt(double d) {
  // d == d fails only for NaN, which becomes 0; infinities and huge values are clamped to ±2^30 on
  // the next line.
  if (!(d == d)) return 0;
  return int(std::clamp(d, -kCoordLimit, kCoordLimit));
}

// Rounds half away from zero.
int RoundToInt(double d) { return ToInt(std::round(d)); }

// Rounds first, then clamps: 255.6 gives 256 and then 255, and −0.4 gives 0.
uint8_t RoundByte(double d) { return uint8_t(std::clamp(std::lround(d), 0L, 255L)); }

// Scales first, then rotates by angle degrees, then translates. With sx = 2, angle = 90 and the
// point (1, 0): xs = 2, cos ≈ 0, sin = 1, so the result is (tx, 2 + ty).
DPoint Transform(double x, double y) {
  const RasterState& s = g_raster;
  double a = s.angle * M_PI / 180.0;
  double c = std::cos(a), n = std::sin(a);
  double xs = x * s.sx, ys = y * s.sy;
  return {c * xs - n * ys + s.tx, n * xs + c * ys + s.ty};
}

bool InClip(int x, int y) {
  const RasterState& s = g_raster;
  // Both clip edges are inclusive, so clipX1 == clipX2 still admits one column.
  return !s.clipOn || (x >= s.clipX1 && x <= s.clipX2 && y >= s.clipY1 && y <= s.clipY2);
}

// ---- coverage ----

constexpr int kSubScanlines = 32;

// A row-major width × height grid whose cell (0, 0) is image pixel (x0, y0). Each sub-scanline
// adds at most 1/32 to a cell, so one fully covered polygon sums to 1; pieces that overlap in the
// same buffer can sum to more.
struct CoverageBuffer {
  int x0 = 0, y0 = 0, width = 1, height = 1;
  std::vector<float> cover;
};

// One axis of the buffer's box: [floor(lo - r), ceil(hi + r)) limited to the image and the clip,
// at least one pixel.
void BoxAxis(double lo, double hi, double r, int size, bool clip, int c1, int c2, int* start, int* count) {
  // With lo = 2.3, hi = 5.7 and r = 0: a = 2 and b = 6, so start is 2 and count is 4. The clip
  // bound is c2 + 1 because clip edges are inclusive while the box end is exclusive.
  double a = std::floor(lo - r), b = std::ceil(hi + r);
  a = std::clamp(a, 0.0, double(size));
  b = std::clamp(b, 0.0, double(size));
  if (clip) {
    a = std::clamp(a, double(c1), double(c2) + 1);
    b = std::clamp(b, double(c1), double(c2) + 1);
  }
  *start = int(a);
  *count = std::max(1, int(b) - int(a));
}

// Returns false for no points or any non-finite coordinate, and every caller then draws nothing.
// margin widens the box beyond the points for strokes.
bool MakeCoverage(CoverageBuffer* cov, const ImageBuffer* img, const DPoint* pts, int n, double margin) {
  if (n <= 0) return false;
  double minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
    minx = std::min(minx, pts[i].x), maxx = std::max(maxx, pts[i].x);
    miny = std::min(miny, pts[i].y), maxy = std::max(maxy, pts[i].y);
  }
  const RasterState& s = g_raster;
  BoxAxis(minx, maxx, margin, img->width, s.clipOn, s.clipX1, s.clipX2, &cov->x0, &cov->width);
  BoxAxis(miny, maxy, margin, img->height, s.clipOn, s.clipY1, s.clipY2, &cov->y0, &cov->height);
  // Each call resets every cell to zero, whatever the buffer held before.
  cov->cover.assign(size_t(cov->width) * size_t(cov->height), 0.0f);
  return true;
}

// Where one edge meets a sub-scanline; dir is +1 when the edge runs toward larger y and −1 when it
// runs toward smaller y.
struct Crossing {
  double x;
  int dir;
};

// Adds the coverage of [xa, xb) on one sub-scanline of buffer row `row`.
void AddSpan(CoverageBuffer* cov, int row, double xa, double xb) {
  // Written as a negation so that a NaN end also leaves without adding anything.
  if (!(xb > xa)) return;
  double lo = std::max(std::floor(xa), double(cov->x0));
  // Visits the columns the span touches: for xa = 2.25 and xb = 4.5 that is columns 2 to 4, with
  // overlaps 0.75, 1 and 0.5, each divided by 32.
  double hi = std::min(std::ceil(xb) - 1, double(cov->x0 + cov->width - 1));
  if (lo > hi) return;
  float* line = cov->cover.data() + size_t(row) * size_t(cov->width);
  for (int m = int(lo); m <= int(hi); ++m) {
    double overlap = std::min(xb, double(m) + 1) - std::max(xa, double(m));
    if (overlap > 0) line[m - cov->x0] += float(overlap / kSubScanlines);
  }
}

// Accumulates one closed polygon by the non-zero winding rule.
void AccumulatePolygon(CoverageBuffer* cov, const DPoint* p, int n) {
  // The edge from the last point back to the first is included, so callers pass open point lists.
  if (n < 3) return;
  double miny = p[0].y, maxy = p[0].y;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
    miny = std::min(miny, p[i].y), maxy = std::max(maxy, p[i].y);
  }
  // Rows outside the buffer are skipped, and buffer row r is image row y0 + r.
  double first = std::max(double(cov->y0), std::floor(miny));
  double last = std::min(double(cov->y0 + cov->height - 1), std::ceil(maxy));
  if (first > last) return;
  std::vector<Crossing> xs;
  xs.reserve(size_t(n));
  for (int i = int(first); i <= int(last); ++i) {
    for (int k = 0; k < kSubScanlines; ++k) {
      // Samples each row at 32 evenly spaced heights centred in their strips, from i + 1/64 to i +
      // 63/64.
      double y = i + (k + 0.5) / kSubScanlines;
      xs.clear();
      for (int j = 0; j < n; ++j) {
        const DPoint& a = p[j];
        const DPoint& b = p[j + 1 < n ? j + 1 : 0];
        // The half-open test counts a vertex lying on the sample line for only one of its two
        // edges. Horizontal edges fail both comparisons, so the division on the next line never
        // has a zero denominator.
        if (!((a.y <= y && y < b.y) || (b.y <= y && y < a.y))) continue;
        Crossing c{a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1};
        auto at = xs.end();  // insertion keeps the crossings sorted by x
        while (at != xs.begin() && (at - 1)->x > c.x) --at;
        xs.insert(at, c);
      }
      // A span opens when the winding leaves 0 and closes when it returns to 0. For two
      // overlapping squares drawn the same way round, the dirs +1, +1, −1, −1 give windings 1, 2,
      // 1, 0, so one span covers both and the overlap is added only once.
      int winding = 0;
      double start = 0;
      for (const Crossing& c : xs) {
        int before = winding;
        winding += c.dir;
        if (before == 0 && winding != 0)
          start = c.x;
        else if (before != 0 && winding == 0)
          AddSpan(cov, i - cov->y0, start, c.x);
      }
    }
  }
}

// Blends each pixel toward color by its coverage. Byte 3 falls toward 0, the value PutPixel
// writes, so full coverage gives the same bytes as an opaque write.
void Composite(ImageBuffer* img, const CoverageBuffer& cov, Rgb color) {
  for (int j = 0; j < cov.height; ++j) {
    int y = cov.y0 + j;
    if (y < 0 || y >= img->height) continue;
    for (int i = 0; i < cov.width; ++i) {
      double c = cov.cover[size_t(j) * size_t(cov.width) + size_t(i)];
      if (!(c > 0)) continue;
      // The cap keeps the blend weight within [0, 1] where overlapping pieces summed above 1.
      if (c > 1) c = 1;
      int x = cov.x0 + i;
      // Still needed because a box clamped away from the image keeps one cell, which may sit at x
      // = width or y = height.
      if (x < 0 || x >= img->width || !InClip(x, y)) continue;
      uint8_t* p = PixelAt(img, x, y);
      p[0] = RoundByte((1 - c) * p[0] + c * color.r);
      p[1] = RoundByte((1 - c) * p[1] + c * color.g);
      p[2] = RoundByte((1 - c) * p[2] + c * color.b);
      p[3] = RoundByte((1 - c) * p[3]);
    }
  }
}

constexpr int kCircleCorners = 48;

// Approximates the disc by a regular 48-gon whose corners lie on the circle.
void AccumulateCircle(CoverageBuffer* cov, DPoint c, double r) {
  DPoint pts[kCircleCorners];
  for (int i = 0; i < kCircleCorners; ++i) {
    double a = 2 * M_PI * i / kCircleCorners;
    pts[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  AccumulatePolygon(cov, pts, kCircleCorners);
}

void StrokeSegment(CoverageBuffer* cov, DPoint a, DPoint b, double w, int cap) {
  // Widths below 0.01, and NaN, add nothing.
  if (!(w >= 0.01)) return;
  double hw = w / 2;
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = std::hypot(dx, dy);
  // A zero-length segment becomes a disc of radius w / 2 for round caps, and otherwise an
  // axis-aligned square of side w, for butt caps as well as square caps.
  if (length < 1e-9) {
    if (cap == CAP_ROUND) {
      AccumulateCircle(cov, a, hw);
    } else {
      DPoint square[4] = {{a.x - hw, a.y - hw}, {a.x + hw, a.y - hw}, {a.x + hw, a.y + hw}, {a.x - hw, a.y + hw}};
      AccumulatePolygon(cov, square, 4);
    }
    return;
  }
  double ux = dx / length, uy = dy / length;
  // Square caps lengthen the segment by half the width at both ends before the body is built.
  if (cap == CAP_SQUARE) {
    a = {a.x - ux * hw, a.y - uy * hw};
    b = {b.x + ux * hw, b.y + uy * hw};
  }
  // (nx, ny) is the unit normal scaled to half the width. For a = (0, 0), b = (10, 0) and w = 4: u
  // = (1, 0), n = (0, 2), giving the corners (0, 2), (10, 2), (10, −2) and (0, −2).
  double nx = -uy * hw, ny = ux * hw;
  DPoint quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  AccumulatePolygon(cov, quad, 4);
  // The discs overlap the body, and Composite caps the summed coverage at 1.
  if (cap == CAP_ROUND) {
    AccumulateCircle(cov, a, hw);
    AccumulateCircle(cov, b, hw);
  }
}

// Dash pieces of one stroke are bounded, so a pattern of near-zero lengths cannot stall drawing.
constexpr long kMaxDashPieces = 1L << 20;

double DashLength(int i) {
  double d = g_raster.dashes[i];
  // A non-positive length becomes 1e−6 so that the dash walk still moves forward; kMaxDashPieces
  // bounds the total.
  return d > 0 ? d : 1e-6;
}

// A pattern whose every length is zero has no extent to walk: it strokes as a solid line.
bool DashesHaveLength() {
  for (int i = 0; i < g_raster.dashCount; ++i)
    if (g_raster.dashes[i] > 0) return true;
  return false;
}

}  // namespace

IPoint TransformToInt(double x, double y) {
  DPoint p = Transform(x, y);
  return {RoundToInt(p.x), RoundToInt(p.y)};
}

DPoint TransformToReal(double x, double y) {
  DPoint p = Transform(x, y);
  // Coverage treats pixel m as the span [m, m + 1), so adding 0.5 puts a point at the centre of
  // its pixel.
  return {p.x + 0.5, p.y + 0.5};
}

void PutPixel(ImageBuffer* img, int x, int y, Rgb c) {
  // Null images, out-of-range coordinates and clipped pixels are ignored without notice.
  if (!img || !img->pixels || x < 0 || y < 0 || x >= img->width || y >= img->height || !InClip(x, y)) return;
  uint8_t* p = PixelAt(img, x, y);
  // Byte 3 is written as 0, the value Composite and Blit treat as fully opaque.
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 0;
}

namespace {

// Bresenham's minor-axis steps after i major-axis steps: the k that keeps the error term
// 2·minor − major + 2·minor·i − 2·major·k within (2·minor − 2·major, 2·minor], that is
// ceil((2·minor·i − major) / (2·major)). It lets a line start where it meets the image.
int64_t MinorSteps(int64_t i, int64_t major, int64_t minor) {
  // major is 0 only for a single-point line, which has no minor steps.
  if (major == 0) return 0;
  // Worked with major = 4 and minor = 2: i = 1 gives num = 0 and k = 0; i = 2 gives num = 4 and
  // den = 8, rounded up to k = 1, matching a full walk. Terms reach about 2^65, so they need 128
  // bits.
  __int128 num = __int128(2) * minor * i - major, den = __int128(2) * major;
  __int128 q = num / den;  // truncated toward zero: the ceiling for negative quotients
  // Only a positive inexact quotient needs rounding up; truncation already gives the ceiling
  // otherwise.
  if (num > 0 && num % den != 0) ++q;
  return int64_t(q);
}

// The first step in [lo, hi] where a predicate that turns true and stays true holds; hi + 1 if none.
template <typename Pred>
int64_t FirstStep(int64_t lo, int64_t hi, Pred pred) {
  while (lo <= hi) {
    // This midpoint form cannot overflow for large bounds. The predicate must be false for a
    // prefix and true for the rest of the range.
    int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace

void ThickLine(ImageBuffer* img, int x0, int y0, int x1, int y1, Rgb c, int width) {
  if (!img || !img->pixels) return;
  // Half the square's side: widths of 1 or less give h = 0, one pixel, and width 4 gives h = 2, a
  // 5 × 5 square.
  int h = std::max(width, 1) / 2;
  // Nothing to do when the painted band misses the image entirely.
  if (std::max(x0, x1) + int64_t(h) < 0 || std::min(x0, x1) - int64_t(h) >= img->width ||
      std::max(y0, y1) + int64_t(h) < 0 || std::min(y0, y1) - int64_t(h) >= img->height)
    return;
  // Returns true once a square covered the whole image: later ones can only repaint it.
  auto plot = [&](int64_t x, int64_t y) {
    // The square is cut to the image here, and PutPixel still applies the clip.
    int64_t xa = std::max<int64_t>(x - h, 0), xb = std::min<int64_t>(x + h, img->width - 1);
    int64_t ya = std::max<int64_t>(y - h, 0), yb = std::min<int64_t>(y + h, img->height - 1);
    for (int64_t py = ya; py <= yb; ++py)
      for (int64_t px = xa; px <= xb; ++px) PutPixel(img, int(px), int(py), c);
    return xa == 0 && ya == 0 && xb == img->width - 1 && yb == img->height - 1;
  };
  // One Bresenham walk along the longer (major) axis. End points may lie far outside the image,
  // so only the steps whose square can reach it are walked, starting in the state the walk from
  // the first end point would have there.
  int64_t dx = std::llabs(int64_t(x1) - x0), dy = std::llabs(int64_t(y1) - y0);
  // The end points are widened to 64 bits first, so differences between any two ints fit.
  int64_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t ma0 = xMajor ? x0 : y0, mi0 = xMajor ? y0 : x0;
  const int64_t sma = xMajor ? sx : sy, smi = xMajor ? sy : sx;
  // The last major-axis coordinate whose square still reaches the image; −h is the first.
  const int64_t maLast = (xMajor ? img->width : img->height) - 1 + h;
  const int64_t miLast = (xMajor ? img->height : img->width) - 1 + h;
  // Step i lies at ma0 + sma·i. With width 100, h = 0, x0 = −50 and x1 = 200, this gives lo = 50
  // and hi = 149, so x runs from 0 to 99.
  int64_t lo = 0, hi = major;
  if (sma > 0)
    lo = std::max(lo, -h - ma0), hi = std::min(hi, maLast - ma0);
  else
    lo = std::max(lo, ma0 - maLast), hi = std::min(hi, ma0 + h);
  // The minor coordinate only moves in the smi direction as i grows, so FirstStep's binary search
  // applies to it.
  auto minorAt = [&](int64_t i) { return mi0 + smi * MinorSteps(i, major, minor); };
  if (smi > 0) {
    // Finds the first step whose minor coordinate reaches −h and the last one that is still at
    // most miLast.
    lo = FirstStep(lo, hi, [&](int64_t i) { return minorAt(i) >= -h; });
    hi = FirstStep(lo, hi, [&](int64_t i) { return minorAt(i) > miLast; }) - 1;
  } else {
    lo = FirstStep(lo, hi, [&](int64_t i) { return minorAt(i) <= miLast; });
    hi = FirstStep(lo, hi, [&](int64_t i) { return minorAt(i) < -h; }) - 1;
  }
  // The band crosses the image's major range only where its minor coordinate lies outside the
  // image.
  if (lo > hi) return;
  int64_t k = MinorSteps(lo, major, minor);
  int64_t ma = ma0 + sma * lo, mi = mi0 + smi * k;
  // Rebuilds the error term a full walk would hold at step lo, the formula MinorSteps solves.
  // Because k is chosen to keep it within (2·minor − 2·major, 2·minor], it fits in 64 bits.
  int64_t err = int64_t(__int128(2) * minor - major + __int128(2) * minor * lo - __int128(2) * major * k);
  for (int64_t i = lo; i <= hi; ++i) {
    // For a y-major line the major coordinate is y, so the arguments swap.
    if (xMajor ? plot(ma, mi) : plot(mi, ma)) return;
    if (err > 0) mi += smi, err -= 2 * major;
    err += 2 * minor;
    ma += sma;
  }
}

void ScanlineFill(ImageBuffer* img, const IPoint* pts, int n, Rgb c) {
  if (!img || !img->pixels || n <= 0) return;
  int miny = pts[0].y, maxy = pts[0].y;
  for (int i = 0; i < n; ++i) miny = std::min(miny, pts[i].y), maxy = std::max(maxy, pts[i].y);
  // Crossings beyond 64 on one row are not collected.
  constexpr int kMaxCrossings = 64;
  // Rows are limited to the image. Because of the half-open edge test, the row at the greatest y
  // gets no crossings.
  for (int y = std::max(0, miny); y <= std::min(img->height - 1, maxy); ++y) {
    int xs[kMaxCrossings];
    int count = 0;
    for (int j = 0; j < n && count < kMaxCrossings; ++j) {
      const IPoint& a = pts[j];
      const IPoint& b = pts[j + 1 < n ? j + 1 : 0];
      if (!((a.y <= y && y < b.y) || (b.y <= y && y < a.y))) continue;
      // With a = (0, 0), b = (10, 4) and y = 1: x = 2.5, rounded to 3.
      xs[count++] = RoundToInt(a.x + (double(b.x) - a.x) * (double(y) - a.y) / (double(b.y) - a.y));
    }
    // After sorting, crossings pair up as 0–1, 2–3 and so on; an odd last crossing is left
    // unpaired.
    std::sort(xs, xs + count);
    for (int k = 0; k + 1 < count; k += 2)
      for (int x = std::max(xs[k], 0); x <= std::min(xs[k + 1], img->width - 1); ++x) PutPixel(img, x, y, c);
  }
}

void BitmapText(ImageBuffer* img, int x, int y, std::string_view text, int scale, Rgb c) {
  if (!img || !img->pixels) return;
  // s is limited to 1 .. 8; with s = 2 each glyph covers 16 × 16 pixels and the cursor advances
  // 12.
  int s = std::clamp(scale, 1, 8);
  // 64-bit cursors, so many advances along one long line cannot overflow.
  int64_t cx = x, cy = y;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      cy += 9 * s, cx = x;
      continue;
    }
    // Characters outside 32 .. 126 and glyphs lying wholly off the image are not drawn, but the
    // advance below still applies to them.
    if (ch >= 32 && ch <= 126 && cx < img->width && cy < img->height && cx + 8 * s > 0 && cy + 8 * s > 0) {
      const uint8_t* glyph = GlyphFont8x8[ch - 32];
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col) {
          // Bit 7 is column 0.
          if (!(glyph[r] & (0x80 >> col))) continue;
          for (int by = 0; by < s; ++by)
            for (int bx = 0; bx < s; ++bx) PutPixel(img, int(cx + col * s + bx), int(cy + r * s + by), c);
        }
    }
    cx += 6 * s;
  }
}

void FillPolygon(ImageBuffer* img, const DPoint* pts, int n, Rgb c) {
  if (!img || !img->pixels || n < 3) return;
  CoverageBuffer cov;
  // A margin of 0 gives the polygon's own bounds as the box.
  if (!MakeCoverage(&cov, img, pts, n, 0)) return;
  AccumulatePolygon(&cov, pts, n);
  Composite(img, cov, c);
}

void StrokePolyline(ImageBuffer* img, const DPoint* pts, int n, double width, Rgb c, bool closed) {
  if (!img || !img->pixels || n <= 0 || !(width >= 0.01)) return;
  const RasterState& s = g_raster;
  // A square cap's far corner lies at most (w/2)·√2 ≈ 0.707·w from its end point along each axis,
  // so 0.75·w covers it; the extra 1 allows for pixel rounding.
  double margin = 0.75 * width + 1;
  int segments = closed ? n : n - 1;
  // Dashing needs a pattern, a gap colour and at least one positive length; otherwise the stroke
  // is solid.
  if (s.dashCount > 0 && s.gapSet && DashesHaveLength()) {
    // On and off pieces go into separate buffers, so each colour blends once and the pen colour
    // lands on top.
    CoverageBuffer on, off;
    if (!MakeCoverage(&on, img, pts, n, margin) || !MakeCoverage(&off, img, pts, n, margin)) return;
    int dash = 0;
    // The pattern restarts at its first length on every call; left and drawing carry the phase
    // across corners.
    double left = DashLength(0);
    bool drawing = true;
    long pieces = 0;
    for (int i = 0; i < segments && pieces < kMaxDashPieces; ++i) {
      DPoint a = pts[i], b = pts[i + 1 < n ? i + 1 : 0];
      double length = std::hypot(b.x - a.x, b.y - a.y);
      if (length < 1e-9) continue;
      double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
      for (double pos = 0; pos < length && pieces < kMaxDashPieces; ++pieces) {
        // With dashes {3, 2} and a segment of length 7: on 0–3, off 3–5, then on 5–7, with 1 left
        // over for the next segment.
        double take = std::min(left, length - pos);
        DPoint from{a.x + ux * pos, a.y + uy * pos}, to{a.x + ux * (pos + take), a.y + uy * (pos + take)};
        // Dash pieces always use butt caps, whatever lineCap holds.
        StrokeSegment(drawing ? &on : &off, from, to, width, CAP_BUTT);
        pos += take;
        left -= take;
        if (left <= 0) {
          dash = (dash + 1) % s.dashCount;
          left = DashLength(dash);
          drawing = !drawing;
        }
      }
    }
    // The gap colour is drawn even when the pen is off; only the on pieces depend on penOn.
    Composite(img, off, s.gap);
    if (s.penOn) Composite(img, on, c);
    return;
  }
  if (!s.penOn) return;
  CoverageBuffer cov;
  if (!MakeCoverage(&cov, img, pts, n, margin)) return;
  // A single point gives a dot shaped by the cap.
  if (n == 1) {
    StrokeSegment(&cov, pts[0], pts[0], width, s.lineCap);
  } else {
    // Corners form only where the segment bodies and caps overlap; no join shape is added.
    for (int i = 1; i < n; ++i) StrokeSegment(&cov, pts[i - 1], pts[i], width, s.lineCap);
    if (closed) StrokeSegment(&cov, pts[n - 1], pts[0], width, s.lineCap);
  }
  Composite(img, cov, c);
}

void Blit(ImageBuffer* dst, const ImageBuffer* src, int x, int y, int w, int h) {
  if (!dst || !dst->pixels || !src || !src->pixels) return;
  if (w < 1) w = src->width;
  if (h < 1) h = src->height;
  // Keeps only the box rows that land inside dst. With y = −3, h = 10 and a dst height of 5: rows
  // 3 and 4, which are dst rows 0 and 1.
  int64_t i0 = std::max<int64_t>(0, -int64_t(y)), i1 = std::min<int64_t>(h, int64_t(dst->height) - y);
  int64_t j0 = std::max<int64_t>(0, -int64_t(x)), j1 = std::min<int64_t>(w, int64_t(dst->width) - x);
  for (int64_t i = i0; i < i1; ++i) {
    // Nearest-neighbour: with 4 source rows and h = 8, box row 5 reads source row 2.
    int64_t sy = i * src->height / h;
    for (int64_t j = j0; j < j1; ++j) {
      int64_t sx = j * src->width / w;
      const uint8_t* s = src->pixels + (size_t(sy) * size_t(src->width) + size_t(sx)) * 4;
      // Byte 3 holds transparency (0 is opaque), so o is the source's opacity, and fully
      // transparent pixels are skipped.
      double o = 1 - s[3] / 255.0;
      if (o <= 0) continue;
      uint8_t* d = PixelAt(dst, int(x + j), int(y + i));
      // All four bytes are blended, the transparency byte included.
      for (int k = 0; k < 4; ++k) d[k] = RoundByte(o * s[k] + (1 - o) * d[k]);
    }
  }
}
