// The DRAW dialect's walk: commands are looked up by name and read their arguments from the
// values that follow. A required argument missing at the end of the block ends the run; a value
// of the wrong type abandons the command and is itself processed next. Pen, fill, width and font
// settings live in the run; the transform, clip, anti-alias, cap, dash and gap settings live in
// the raster engine's global state.
#include "graphics/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/context.h"
#include "core/series.h"
#include "graphics/effects.h"
#include "graphics/raster.h"

namespace {

// Command ids the walk dispatches on. CMD_NONE marks any value that is not a command word, and
// Step passes over such values without reading arguments.
enum Command {
  CMD_NONE,
  CMD_PEN,
  CMD_FILL_PEN,
  CMD_LINE_WIDTH,
  CMD_COLOR,
  CMD_FLOOD,
  CMD_EMBOSS,
  CMD_LINE,
  CMD_BOX,
  CMD_TRIANGLE,
  CMD_POLYGON,
  CMD_CIRCLE,
  CMD_ELLIPSE,
  CMD_CURVE,
  CMD_SPLINE,
  CMD_IMAGE,
  CMD_GRADIENT,
  CMD_TEXT,
  CMD_FONT,
  CMD_TRANSLATE,
  CMD_SCALE,
  CMD_ROTATE,
  CMD_SKEW,
  CMD_CLIP,
  CMD_PUSH,
  CMD_POP,
  CMD_RESET,
  CMD_ANTI_ALIAS,
  CMD_LINE_CAP,
  CMD_LINE_JOIN,
  CMD_LINE_PATTERN,
  CMD_ARC,
};

struct CommandName {
  const char* name;
  Command command;
};

// Spelling-to-command table. CommandOf scans it in order and stops at the first canonical match,
// so each spelling should appear once.
constexpr CommandName kCommands[] = {
    {"pen", CMD_PEN},
    {"fill-pen", CMD_FILL_PEN},
    {"line-width", CMD_LINE_WIDTH},
    {"color", CMD_COLOR},
    {"flood", CMD_FLOOD},
    {"emboss", CMD_EMBOSS},
    {"line", CMD_LINE},
    {"box", CMD_BOX},
    {"triangle", CMD_TRIANGLE},
    {"polygon", CMD_POLYGON},
    {"circle", CMD_CIRCLE},
    {"ellipse", CMD_ELLIPSE},
    {"curve", CMD_CURVE},
    {"spline", CMD_SPLINE},
    {"image", CMD_IMAGE},
    {"gradient", CMD_GRADIENT},
    {"text", CMD_TEXT},
    {"font", CMD_FONT},
    {"translate", CMD_TRANSLATE},
    {"scale", CMD_SCALE},
    {"rotate", CMD_ROTATE},
    {"skew", CMD_SKEW},
    {"clip", CMD_CLIP},
    {"push", CMD_PUSH},
    {"pop", CMD_POP},
    {"reset", CMD_RESET},
    {"anti-alias", CMD_ANTI_ALIAS},
    {"line-cap", CMD_LINE_CAP},
    {"line-join", CMD_LINE_JOIN},
    {"line-pattern", CMD_LINE_PATTERN},
    {"arc", CMD_ARC},
};
// Entry count of kCommands, which also sizes the cached canonical symbols in CommandOf.
constexpr int kCommandCount = int(sizeof kCommands / sizeof kCommands[0]);

// Interns the spelling and returns its canonical symbol. Every comparison in this file uses this
// form, so any two words SymCanon maps to the same symbol compare equal.
Sym Canon(const char* name) { return SymCanon(Intern(name)); }

// True only for a word! whose canonical symbol equals canon; set-words, get-words and lit-words
// fail.
bool IsWordNamed(const Value& v, Sym canon) { return v.type == T_WORD && SymCanon(v.sym) == canon; }

// Finds a word's command by a linear scan over canonical symbols. A non-word, or a word that is
// not in the table, gives CMD_NONE.
Command CommandOf(const Value& v) {
  if (v.type != T_WORD) return CMD_NONE;
  // Interned on the first call and cached here, parallel to kCommands by index, so later calls
  // only compare symbols.
  static Sym canons[kCommandCount];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < kCommandCount; ++i) canons[i] = Canon(kCommands[i].name);
    ready = true;
  }
  Sym c = SymCanon(v.sym);
  for (int i = 0; i < kCommandCount; ++i)
    if (canons[i] == c) return kCommands[i].command;
  return CMD_NONE;
}

// The names the walk compares with, interned once.
struct Names {
  // Built once, on the first call of N, through its function-local static.
  Sym none = Canon("none"), closed = Canon("closed"), off = Canon("off"), falseWord = Canon("false");
  Sym round = Canon("round"), square = Canon("square"), projecting = Canon("projecting"), size = Canon("size");
  Sym align[6] = {Canon("center"), Canon("right"), Canon("middle"), Canon("top"), Canon("bottom"), Canon("left")};
};
const Names& N() {
  static const Names names;
  return names;
}

// Starting pen and fill colour of a run. Pen uses black for a value that is neither a tuple nor
// none.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// A tuple's first three components as a colour (missing ones 0); black for anything else.
Rgb ColorOf(const Value& v) {
  // Worked example: the two-component tuple 10.20 gives r 10, g 20, b 0.
  if (v.type != T_TUPLE) return kBlack;
  return {v.tuple[0], v.len > 1 ? v.tuple[1] : uint8_t(0), v.len > 2 ? v.tuple[2] : uint8_t(0)};
}

// none, as a value or as the word.
bool IsNoneLike(const Value& v) { return v.type == T_NONE || IsWordNamed(v, N().none); }

// One-type predicates passed to Need, Optional and the inline checks below.
bool IsPair(const Value& v) { return v.type == T_PAIR; }
bool IsNum(const Value& v) { return IsNumber(v.type); }
bool IsImage(const Value& v) { return v.type == T_IMAGE; }
bool IsText(const Value& v) { return IsAnyString(v.type); }

// Sizes and radii read from user values are kept inside this bound, so that products and
// conversions to integers cannot overflow; anything that large is far outside every image.
constexpr double kBigCoord = 1e15;

// NaN, the only value unequal to itself, becomes 0. Infinities and anything beyond ±kBigCoord are
// clamped to that bound.
double Bounded(double d) {
  if (!(d == d)) return 0;
  return std::clamp(d, -kBigCoord, kBigCoord);
}

// A decimal's whole part (toward zero), bounded.
int64_t WholePart(double d) { return int64_t(Bounded(d)); }

// An integer, or a decimal's whole part.
int64_t NumberWhole(const Value& v) { return v.type == T_INTEGER ? v.integer : WholePart(v.decimal); }
// Integers pass unchanged; decimals keep their fraction but are bounded.
double NumberReal(const Value& v) { return v.type == T_INTEGER ? double(v.integer) : Bounded(v.decimal); }

// Limits to half the int32 range, so the sum of two clamped values (as Clip computes the far
// corner) still fits an int.
int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// Rounds half away from zero.
int64_t RoundHalfAway(double d) { return int64_t(std::round(Bounded(d))); }

// With clipping off every point passes. Otherwise the rectangle is inclusive on all four edges.
bool InClip(int64_t x, int64_t y) {
  const RasterState& s = g_raster;
  return !s.clipOn || (x >= s.clipX1 && x <= s.clipX2 && y >= s.clipY1 && y <= s.clipY2);
}

// Every pixel inside the clip, opaque.
void PaintAll(ImageBuffer* img, Rgb c) {
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      if (InClip(x, y)) {
        uint8_t* p = PixelAt(img, x, y);
        // Pixels are written directly with no transform, so COLOR and FLOOD cover the clip area
        // whatever translate or scale is in effect.
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 0;
      }
}

// Restores an identity transform, no clip, anti-aliasing on and butt caps. Only with emptyStack is
// depth also set to 0, which RESET does and ResetDrawGeometry does not. Dash pattern, gap colour
// and pen settings are left alone.
void ResetGeometry(bool emptyStack) {
  RasterState& s = g_raster;
  s.tx = s.ty = 0;
  s.sx = s.sy = 1;
  s.angle = 0;
  s.clipOn = false;
  s.clipX1 = s.clipY1 = s.clipX2 = s.clipY2 = 0;
  s.antiAlias = true;
  s.lineCap = CAP_BUTT;
  if (emptyStack) s.depth = 0;
}

// ---- curve sampling ----

constexpr int kCurveSamples = 24;  // per piece; the end point is added once at the end

// Midpoint of two points. Spline pieces start and end at midpoints between neighbouring points.
DPoint Mid(DPoint a, DPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Quadratic Bézier from a to b with c as control point. t 0 gives a, t 1 gives b, and t 0.5 gives
// a/4 + c/2 + b/4.
DPoint Quadratic(DPoint a, DPoint c, DPoint b, double t) {
  double u = 1 - t;
  return {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// Cubic Bézier over p[0]..p[3] with Bernstein weights, which sum to 1 for every t.
DPoint Cubic(const DPoint* p, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

// Uniform Catmull-Rom segment running from p1 at t 0 to p2 at t 1, with p0 and p3 shaping its
// tangents. At t 0 the formula reduces to 0.5 · 2·p1.
DPoint CatmullRom(DPoint p0, DPoint p1, DPoint p2, DPoint p3, double t) {
  double t2 = t * t, t3 = t2 * t;
  auto axis = [&](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// The sample points of a curve or spline through (already transformed) points, n >= 2.
std::vector<DPoint> SampleCurve(bool spline, bool closed, const std::vector<DPoint>& p) {
  const long n = long(p.size());
  std::vector<DPoint> out;
  // An open curve of exactly 3 or 4 points is one quadratic or cubic Bézier, with its middle
  // points as controls. It is sampled at kCurveSamples + 1 evenly spaced t values including both
  // ends, so it passes only through the first and last points.
  if (!spline && !closed && (n == 3 || n == 4)) {
    for (int i = 0; i <= kCurveSamples; ++i) {
      double t = double(i) / kCurveSamples;
      out.push_back(n == 3 ? Quadratic(p[0], p[1], p[2], t) : Cubic(p.data(), t));
    }
    return out;
  }
  // Index modulo n that stays non-negative, e.g. wrap(-1) with n 4 gives 3.
  auto wrap = [n](long j) { return size_t(((j % n) + n) % n); };
  if (spline) {
    // A quadratic piece per point, from the midpoint before it to the midpoint after it.
    for (long i = 0; i < n; ++i) {
      DPoint from, to;
      if (closed) {
        from = Mid(p[wrap(i - 1)], p[size_t(i)]);
        to = Mid(p[size_t(i)], p[wrap(i + 1)]);
      } else {
        from = i == 0 ? p[0] : Mid(p[size_t(i - 1)], p[size_t(i)]);
        to = i == n - 1 ? p[size_t(n - 1)] : Mid(p[size_t(i)], p[size_t(i + 1)]);
      }
      // Each piece contributes t from 0 up to but not including 1, because the next piece starts
      // where this one ends.
      for (int k = 0; k < kCurveSamples; ++k)
        out.push_back(Quadratic(from, p[size_t(i)], to, double(k) / kCurveSamples));
    }
    // The single closing sample. For a closed spline this is mid(p[n-1], p[0]), which is also
    // where the first piece began.
    out.push_back(closed ? Mid(p[size_t(n - 1)], p[0]) : p[size_t(n - 1)]);
    return out;
  }
  // Catmull-Rom through the points; an open curve reflects its missing outer neighbours.
  auto at = [&](long j) -> DPoint {
    // Closed curves wrap their neighbours. An open curve reflects them instead: the point before
    // p[0] is 2·p[0] − p[1], so p[0] (0,0) with p[1] (10,0) gives (−10,0).
    if (closed) return p[wrap(j)];
    if (j < 0) return {2 * p[0].x - p[1].x, 2 * p[0].y - p[1].y};
    if (j >= n) return {2 * p[size_t(n - 1)].x - p[size_t(n - 2)].x, 2 * p[size_t(n - 1)].y - p[size_t(n - 2)].y};
    return p[size_t(j)];
  };
  // A closed curve adds the segment from the last point back to the first. Four points give 3 open
  // or 4 closed segments, each with kCurveSamples samples, plus one final point.
  long segments = closed ? n : n - 1;
  for (long s = 0; s < segments; ++s)
    for (int k = 0; k < kCurveSamples; ++k)
      out.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), double(k) / kCurveSamples));
  out.push_back(closed ? p[0] : p[size_t(n - 1)]);
  return out;
}

// ---- the run ----

struct Run {
  // Target image, set by RunDraw before the first Step.
  ImageBuffer* img;
  // The command block's cells from its position, with their count. pos indexes the next unread
  // cell, and every reader below advances it.
  const Value* items;
  int32_t count;
  int32_t pos = 0;
  // RunDraw's loop stops as soon as this is set.
  bool ended = false;  // a required argument was missing at the end of the block

  // Fill paints only after FILL-PEN has set fillOn, and nothing in the walk clears fillOn again.
  Rgb pen = kWhite;
  Rgb fill = kWhite;
  bool fillOn = false;
  // Kept as whole numbers. Width and ThickWidth bound the width at use, and Text bounds the font
  // size.
  int64_t lineWidth = 1;
  int64_t fontSize = 12;

  // Peek is valid only while More is true.
  bool More() const { return pos < count; }
  const Value& Peek() const { return items[pos]; }

  // A required argument of any type; null (and the run ends) at the end of the block.
  const Value* Take() {
    if (pos >= count) {
      ended = true;
      return nullptr;
    }
    return &items[pos++];
  }
  // A required argument of one kind; null at the end (the run ends) or when the next value is of
  // another kind (left for the walk).
  const Value* Need(bool (*ok)(const Value&)) {
    if (pos >= count) {
      ended = true;
      return nullptr;
    }
    // A wrong-typed value is not consumed, so Step reads it next as a possible command word.
    return ok(items[pos]) ? &items[pos++] : nullptr;
  }
  // An optional argument of one kind; null when the next value is not of that kind.
  const Value* Optional(bool (*ok)(const Value&)) { return pos < count && ok(items[pos]) ? &items[pos++] : nullptr; }

  // Consecutive pairs, at most `most`; false unless at least `least` were found.
  bool Pairs(size_t least, size_t most, std::vector<DPoint>* out) {
    // Reads pairs as doubles, stopping at the first non-pair, at the end of the block, or after
    // most. With least 3 and the values 1x1 2x2 box, it consumes the two pairs, returns false and
    // leaves box for the walk.
    while (out->size() < most && pos < count && items[pos].type == T_PAIR) {
      out->push_back({double(items[pos].pair.x), double(items[pos].pair.y)});
      ++pos;
    }
    if (out->size() >= least) return true;
    // Running out of values before reaching least ends the run. A non-pair ends only this command,
    // and the pairs already read stay consumed.
    if (pos >= count) ended = true;
    return false;
  }

  void Step();
  void Pen();
  void Line();
  void Box();
  void Shape(size_t least, size_t most);
  void Ellipse();
  void Curve(bool spline);
  void Image();
  void Gradient();
  void Text();
  void Font();
  void Clip();
  void AntiAlias();
  void LinePattern();
  void Arc();

  // The width as a double within ±1000000 for StrokePolyline. ThickWidth is the int form passed to
  // ThickLine on the aliased paths.
  double Width() const { return double(std::clamp<int64_t>(lineWidth, -1000000, 1000000)); }
  int ThickWidth() const { return ClampInt(lineWidth); }
  // Fill colour once FILL-PEN has been given, else the pen. FLOOD, the anti-aliased ellipse
  // outline and text use it.
  Rgb ShapeColor() const { return fillOn ? fill : pen; }
};

// Maps each point through TransformToReal in order; the result has the same count.
std::vector<DPoint> ToReal(const std::vector<DPoint>& pts) {
  std::vector<DPoint> out;
  out.reserve(pts.size());
  for (DPoint p : pts) out.push_back(TransformToReal(p.x, p.y));
  return out;
}

// Consumes exactly one value, then dispatches on it. Values that are not command words are skipped
// one at a time, so stray values between commands do not stop the run.
void Run::Step() {
  const Value& v = items[pos++];
  RasterState& s = g_raster;
  switch (CommandOf(v)) {
    case CMD_NONE: return;  // passed over
    case CMD_PEN: return Pen();
    case CMD_FILL_PEN:
      // Any value turns filling on; a non-tuple gives black through ColorOf.
      if (const Value* c = Take()) fill = ColorOf(*c), fillOn = true;
      return;
    case CMD_LINE_WIDTH:
      // A non-number resets the width to 1. Decimals drop their fraction, so 2.7 gives 2.
      if (const Value* w = Take()) lineWidth = IsNum(*w) ? NumberWhole(*w) : 1;
      return;
    case CMD_COLOR:
      if (const Value* c = Take()) PaintAll(img, ColorOf(*c));
      return;
    case CMD_FLOOD: return PaintAll(img, ShapeColor());
    case CMD_EMBOSS: return EmbossImage(img);
    case CMD_LINE: return Line();
    case CMD_BOX: return Box();
    case CMD_TRIANGLE: return Shape(3, 3);
    case CMD_POLYGON: return Shape(3, SIZE_MAX);
    case CMD_CIRCLE:
    case CMD_ELLIPSE: return Ellipse();
    case CMD_CURVE: return Curve(false);
    case CMD_SPLINE: return Curve(true);
    case CMD_IMAGE: return Image();
    case CMD_GRADIENT: return Gradient();
    case CMD_TEXT: return Text();
    case CMD_FONT: return Font();
    case CMD_TRANSLATE:
      // Needs a pair. Any other value is left for the walk and the offset stays unchanged.
      if (const Value* p = Need(IsPair)) s.tx = Bounded(double(p->pair.x)), s.ty = Bounded(double(p->pair.y));
      return;
    case CMD_SCALE:
      // A pair sets each axis separately. A number sets both axes to its whole part, so 0.5 gives
      // 0. Any other value restores 1, and the value is consumed in every case.
      if (const Value* f = Take()) {
        if (f->type == T_PAIR)
          s.sx = Bounded(double(f->pair.x)), s.sy = Bounded(double(f->pair.y));
        else if (IsNum(*f))
          s.sx = s.sy = Bounded(double(NumberWhole(*f)));
        else
          s.sx = s.sy = 1;
      }
      return;
    case CMD_ROTATE:
      // Whole degrees modulo 360 with C++ remainder signs, so −450 gives −90.
      if (const Value* a = Need(IsNum)) s.angle = double(NumberWhole(*a) % 360);
      return;
    // Consumes one value of any type and changes nothing.
    case CMD_SKEW: Take(); return;
    case CMD_CLIP: return Clip();
    case CMD_PUSH: return PushRasterState();
    case CMD_POP: return PopRasterState();
    // Unlike ResetDrawGeometry, RESET also sets depth to 0.
    case CMD_RESET: return ResetGeometry(true);
    case CMD_ANTI_ALIAS: return AntiAlias();
    case CMD_LINE_CAP:
      if (const Value* w = Need([](const Value& x) { return x.type == T_WORD; })) {
        Sym c = SymCanon(w->sym);
        // round gives round caps, square or projecting give square caps, and any other word gives
        // butt caps.
        s.lineCap = c == N().round ? CAP_ROUND : (c == N().square || c == N().projecting ? CAP_SQUARE : CAP_BUTT);
      }
      return;
    // Consumes a word and changes nothing.
    case CMD_LINE_JOIN: Need([](const Value& x) { return x.type == T_WORD; }); return;
    case CMD_LINE_PATTERN: return LinePattern();
    case CMD_ARC: return Arc();
  }
}

// A tuple sets the pen and none (value or word) clears penOn. Any other value gives a black pen.
// An optional second tuple sets the gap colour.
void Run::Pen() {
  RasterState& s = g_raster;
  const Value* v = Take();
  if (!v) return;
  if (v->type == T_TUPLE)
    pen = ColorOf(*v), s.penOn = true;
  else if (IsNoneLike(*v))
    pen = kWhite, s.penOn = false;
  else
    pen = kBlack, s.penOn = true;
  // The second colour paints the gaps of dashed strokes.
  if (More() && Peek().type == T_TUPLE) {
    s.gap = ColorOf(items[pos++]);
    s.gapSet = true;
  } else {
    // A none in the second place is consumed. Without a second tuple, gapSet is cleared either
    // way.
    if (More() && IsNoneLike(Peek())) ++pos;
    s.gapSet = false;
  }
}

// Needs at least one pair. When anti-aliased, draws one open polyline through all the points; when
// aliased, draws one ThickLine per consecutive pair, so a single point draws nothing.
void Run::Line() {
  std::vector<DPoint> pts;
  if (!Pairs(1, SIZE_MAX, &pts)) return;
  if (g_raster.antiAlias) {
    std::vector<DPoint> real = ToReal(pts);
    StrokePolyline(img, real.data(), int(real.size()), Width(), pen, false);
    return;
  }
  for (size_t i = 1; i < pts.size(); ++i) {
    IPoint a = TransformToInt(pts[i - 1].x, pts[i - 1].y), b = TransformToInt(pts[i].x, pts[i].y);
    ThickLine(img, a.x, a.y, b.x, b.y, pen, ThickWidth());
  }
}

// Both corners default to 0x0. BOX 10x20 spans from the origin to (10,20), and BOX alone collapses
// at the origin. Each corner is transformed on its own, then the box is filled if fillOn and
// outlined with ThickLine whatever the anti-alias setting.
void Run::Box() {
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (const Value* a = Optional(IsPair)) {
    x1 = a->pair.x, y1 = a->pair.y;
    if (const Value* b = Optional(IsPair)) x2 = b->pair.x, y2 = b->pair.y;
  }
  IPoint c[4] = {TransformToInt(double(x1), double(y1)), TransformToInt(double(x2), double(y1)),
                 TransformToInt(double(x2), double(y2)), TransformToInt(double(x1), double(y2))};
  if (fillOn) ScanlineFill(img, c, 4, fill);
  for (int i = 0; i < 4; ++i) ThickLine(img, c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y, pen, ThickWidth());
}

// TRIANGLE takes exactly three pairs and leaves a fourth for the walk. POLYGON takes three or
// more. The shape is filled when fillOn, then stroked closed in the pen colour.
void Run::Shape(size_t least, size_t most) {
  std::vector<DPoint> pts;
  if (!Pairs(least, most, &pts)) return;
  std::vector<DPoint> real = ToReal(pts);
  if (fillOn) FillPolygon(img, real.data(), int(real.size()), fill);
  StrokePolyline(img, real.data(), int(real.size()), Width(), pen, true);
}

// CIRCLE and ELLIPSE share this path: an optional centre pair, then an optional radius given as a
// number or as an x/y pair, each defaulting to 0.
void Run::Ellipse() {
  double cx = 0, cy = 0, rx = 0, ry = 0;
  if (const Value* c = Optional(IsPair)) cx = double(c->pair.x), cy = double(c->pair.y);
  if (const Value* r = Optional([](const Value& x) { return x.type == T_PAIR || IsNumber(x.type); })) {
    if (r->type == T_PAIR)
      rx = double(r->pair.x), ry = double(r->pair.y);
    else
      rx = ry = double(NumberWhole(*r));
  }
  const RasterState& s = g_raster;
  // The radii are multiplied by the absolute scale factors, while the centre goes through the
  // transform on its own.
  rx = Bounded(std::fabs(rx * std::fabs(s.sx)));
  ry = Bounded(std::fabs(ry * std::fabs(s.sy)));
  if (s.antiAlias) {
    DPoint centre = TransformToReal(cx, cy);
    // Vertex count is twice the larger radius, kept within 32..720. Radius 50 gives 100 vertices,
    // and radius 5 gives 32.
    int n = int(std::clamp<double>(std::floor(2 * std::max(rx, ry)), 32, 720));
    std::vector<DPoint> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      double a = 2 * M_PI * i / n;
      pts[size_t(i)] = {centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
    }
    if (fillOn) FillPolygon(img, pts.data(), n, fill);
    // The outline is never dashed.
    RasterState& rs = g_raster;
    // dashCount is saved and restored, so a LINE-PATTERN setting still applies to later commands.
    int dashes = rs.dashCount;
    rs.dashCount = 0;
    // The outline uses ShapeColor, so a filled ellipse is outlined in its fill colour.
    StrokePolyline(img, pts.data(), n, Width(), ShapeColor(), true);
    rs.dashCount = dashes;
    return;
  }
  // Aliased: whole radii, filled row spans and a one-pixel outline of span end points.
  IPoint c = TransformToInt(cx, cy);
  // Radii are truncated toward zero, so 7.9 gives 7.
  const int64_t wx = int64_t(rx), wy = int64_t(ry);
  auto rowHalf = [&](int64_t dy) {
    // Half-width of the row dy from the centre: wx·sqrt(1 − dy²/wy²), truncated. With wx = wy = 10
    // and dy 6 it is 8. With wy 0 only row 0 is visited, at full width wx.
    return wy == 0 ? wx : int64_t(wx * std::sqrt(std::max(0.0, 1 - double(dy) * dy / (double(wy) * wy))));
  };
  auto colHalf = [&](int64_t dx) {
    return wx == 0 ? wy : int64_t(wy * std::sqrt(std::max(0.0, 1 - double(dx) * dx / (double(wx) * wx))));
  };
  // Only rows and columns inside the image are visited, so a huge radius cannot loop over rows
  // that are off the image.
  const int64_t dyFirst = std::max<int64_t>(-wy, -int64_t(c.y)),
                dyLast = std::min<int64_t>(wy, img->height - 1 - int64_t(c.y));
  const int64_t dxFirst = std::max<int64_t>(-wx, -int64_t(c.x)),
                dxLast = std::min<int64_t>(wx, img->width - 1 - int64_t(c.x));
  if (fillOn)
    for (int64_t dy = dyFirst; dy <= dyLast; ++dy) {
      int64_t h = rowHalf(dy);
      int64_t from = std::max<int64_t>(c.x - h, 0), to = std::min<int64_t>(c.x + h, img->width - 1);
      for (int64_t x = from; x <= to; ++x) PutPixel(img, int(x), int(c.y + dy), fill);
    }
  auto put = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < img->width && y < img->height) PutPixel(img, int(x), int(y), pen);
  };
  // Marks the ends of each row span and the ends of each column span, so both the steep and the
  // flat parts of the outline get pixels. put drops points outside the image.
  for (int64_t dy = dyFirst; dy <= dyLast; ++dy) {
    int64_t h = rowHalf(dy);
    put(c.x - h, c.y + dy), put(c.x + h, c.y + dy);
  }
  for (int64_t dx = dxFirst; dx <= dxLast; ++dx) {
    int64_t h = colHalf(dx);
    put(c.x + dx, c.y - h), put(c.x + dx, c.y + h);
  }
}

void Run::Curve(bool spline) {
  bool closed = false;
  // closed may be written as a word or a lit-word. An integer sample count may follow; the
  // sampling always uses kCurveSamples.
  if (More() && (Peek().type == T_WORD || Peek().type == T_LIT_WORD) && SymCanon(Peek().sym) == N().closed) {
    closed = true;
    ++pos;
  }
  Optional([](const Value& x) { return x.type == T_INTEGER; });  // a sample count, not used
  std::vector<DPoint> pts;
  if (!Pairs(2, SIZE_MAX, &pts)) return;
  // Points are transformed before sampling, and at least two pairs are needed. Only a closed curve
  // is filled.
  std::vector<DPoint> samples = SampleCurve(spline, closed, ToReal(pts));
  if (closed && fillOn) FillPolygon(img, samples.data(), int(samples.size()), fill);
  StrokePolyline(img, samples.data(), int(samples.size()), Width(), pen, false);
}

void Run::Image() {
  // A value that is not an image ends this command and is read next by the walk. An optional
  // position pair may follow, then an optional size pair.
  const Value* v = Need(IsImage);
  if (!v) return;
  int64_t ox = 0, oy = 0, w = 0, h = 0;
  if (const Value* at = Optional(IsPair)) {
    ox = at->pair.x, oy = at->pair.y;
    if (const Value* size = Optional(IsPair)) w = size->pair.x, h = size->pair.y;
  }
  const ImageBuffer* src = PixelsOf(*v);
  if (!src) return;
  if (src == img || src->pixels == img->pixels) {  // drawing an image into itself reads a copy
    src = CopyImageBuffer(src);
    if (!src) return;
  }
  const RasterState& s = g_raster;
  // A size of 0 takes the source size times the absolute scale, falling back to the source size
  // when that is below 1. A 40-pixel-wide image at scale 0.5 gives 20; at scale 0 it gives 0, then
  // 40.
  if (w == 0) w = WholePart(src->width * std::fabs(s.sx));
  if (h == 0) h = WholePart(src->height * std::fabs(s.sy));
  if (w < 1) w = src->width;
  if (h < 1) h = src->height;
  IPoint at = TransformToInt(double(ox), double(oy));
  // Only the rows and columns that land inside the target are visited.
  int64_t i0 = std::max<int64_t>(0, -int64_t(at.y)), i1 = std::min<int64_t>(h, int64_t(img->height) - at.y);
  int64_t j0 = std::max<int64_t>(0, -int64_t(at.x)), j1 = std::min<int64_t>(w, int64_t(img->width) - at.x);
  for (int64_t i = i0; i < i1; ++i) {
    // Nearest-neighbour scaling: target row i reads source row i·srcHeight/h, truncated. h 20 from
    // a 40-row source reads rows 0, 2, 4 and so on.
    int64_t sy = int64_t(double(i) * src->height / double(h));
    for (int64_t j = j0; j < j1; ++j) {
      int64_t sx = int64_t(double(j) * src->width / double(w));
      const uint8_t* p = src->pixels + (size_t(sy) * size_t(src->width) + size_t(sx)) * 4;
      // The source's fourth byte is not read.
      PutPixel(img, int(at.x + j), int(at.y + i), Rgb{p[0], p[1], p[2]});
    }
  }
}

// Writes every pixel directly, with no clip test. The colours default to the pen and the fill.
void Run::Gradient() {
  Optional(IsPair);  // the direction is not used: gradients run top to bottom
  Rgb a = pen, b = fill;
  // A word that names a command is never taken for a colour.
  auto colour = [this]() { return More() && CommandOf(Peek()) == CMD_NONE; };
  if (colour()) {
    // Any value that is not a command word is taken, and a non-tuple becomes black through
    // ColorOf.
    a = ColorOf(items[pos++]);
    if (colour()) b = ColorOf(items[pos++]);
  }
  const int64_t height = img->height;
  for (int64_t y = 0; y < height; ++y) {
    // Blend weight runs from 0 at the top row to 255 at the bottom. With height 3 the weights are
    // 0, 127 and 255, so the middle row of a black-to-white gradient is 127. A single row gets the
    // first colour.
    int64_t u = height == 1 ? 0 : y * 255 / (height - 1);
    Rgb c{uint8_t((a.r * (255 - u) + b.r * u) / 255), uint8_t((a.g * (255 - u) + b.g * u) / 255),
          uint8_t((a.b * (255 - u) + b.b * u) / 255)};
    for (int x = 0; x < img->width; ++x) {
      uint8_t* p = PixelAt(img, x, int(y));
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 0;
    }
  }
}

void Run::Text() {
  auto isAlign = [](const Value& x) {
    if (x.type != T_WORD) return false;
    for (Sym a : N().align)
      if (SymCanon(x.sym) == a) return true;
    return false;
  };
  while (More() && isAlign(Peek())) ++pos;
  double x = 0, y = 0;
  if (const Value* at = Optional(IsPair)) x = double(at->pair.x), y = double(at->pair.y);
  const Value* text = Need(IsText);
  if (!text) return;
  Optional([](const Value& b) { return b.type == T_BLOCK; });  // layout options, not used
  IPoint p = TransformToInt(x, y);
  int64_t size = std::clamp<int64_t>(fontSize, -1000, 1000);
  // Base bitmap scale is (size + 4)/9, at least 1; sizes up to 4 give 1. Size 12 gives 1, 14 gives
  // 2 and 24 gives 3. The result is then multiplied by |sx|, rounded and limited to 0..64.
  int64_t base = size > 4 ? std::max<int64_t>(1, (size + 4) / 9) : 1;
  int64_t scale = RoundHalfAway(double(base) * std::fabs(g_raster.sx));
  BitmapText(img, p.x, p.y, TextView(*text), int(std::clamp<int64_t>(scale, 0, 64)), ShapeColor());
}

// An integer sets the size. In a block, the first size: followed by an integer wins. A word is
// looked up, and if it names an object with an integer size field, that field is used. Any other
// value is consumed and ignored.
void Run::Font() {
  const Value* v = Take();
  if (!v) return;
  if (v->type == T_INTEGER) {
    fontSize = v->integer;
  } else if (v->type == T_BLOCK) {
    const Value* cells = CellsAt(*v);
    int32_t n = RemainingLength(*v);
    for (int32_t i = 0; i + 1 < n; ++i)
      if (cells[i].type == T_SET_WORD && SymCanon(cells[i].sym) == N().size && cells[i + 1].type == T_INTEGER) {
        fontSize = cells[i + 1].integer;
        break;
      }
  } else if (v->type == T_WORD) {
    // LookupWord takes a non-const pointer, so a copy is passed.
    Value word = *v;
    const Value* font = LookupWord(&word);
    if (font && font->type == T_OBJECT && font->object)
      if (const Value* size = ContextFind(font->object, Intern("size")); size && size->type == T_INTEGER)
        fontSize = size->integer;
  }
}

// The second pair is a size added to the first corner: clip 10x10 20x5 covers x 10..30 and y
// 10..15, inclusive. Clipping is turned on in every case, and corners that are not given keep
// their previous values.
void Run::Clip() {
  RasterState& s = g_raster;
  if (const Value* a = Optional(IsPair)) {
    s.clipX1 = ClampInt(a->pair.x), s.clipY1 = ClampInt(a->pair.y);
    if (const Value* b = Optional(IsPair)) {
      s.clipX2 = ClampInt(int64_t(s.clipX1) + ClampInt(b->pair.x));
      s.clipY2 = ClampInt(int64_t(s.clipY1) + ClampInt(b->pair.y));
    }
  }
  s.clipOn = true;
}

// At the end of the block the run ends. The words off, false and none turn anti-aliasing off, and
// any other word turns it on. A logic! value sets it directly, and any other type is left for the
// walk with the flag unchanged.
void Run::AntiAlias() {
  if (!More()) {
    ended = true;
    return;
  }
  const Value& v = Peek();
  if (v.type == T_WORD) {
    Sym c = SymCanon(v.sym);
    g_raster.antiAlias = !(c == N().off || c == N().falseWord || c == N().none);
    ++pos;
  } else if (v.type == T_LOGIC) {
    g_raster.antiAlias = v.integer != 0;
    ++pos;
  }
}

void Run::LinePattern() {
  RasterState& s = g_raster;
  // The pattern is cleared first, so none or an empty pattern turns dashing off. Negative lengths
  // become 0. Numbers beyond kMaxDashes are left for the walk, which skips them as non-commands.
  s.dashCount = 0;
  if (More() && IsNoneLike(Peek())) {
    ++pos;
    return;
  }
  while (s.dashCount < kMaxDashes && More() && IsNum(Peek())) {
    double d = NumberReal(items[pos++]);
    s.dashes[s.dashCount++] = d < 0 ? 0 : d;
  }
}

// Centre, radius, start angle and sweep in degrees, all optional with 0 defaults, followed by an
// optional closed.
void Run::Arc() {
  double cx = 0, cy = 0, rx = 0, ry = 0, start = 0, sweep = 0;
  if (const Value* c = Optional(IsPair)) cx = double(c->pair.x), cy = double(c->pair.y);
  if (const Value* r = Optional([](const Value& x) { return x.type == T_PAIR || IsNumber(x.type); })) {
    if (r->type == T_PAIR)
      rx = double(r->pair.x), ry = double(r->pair.y);
    else
      rx = ry = NumberReal(*r);
  }
  if (const Value* a = Optional(IsNum)) {
    start = NumberReal(*a);
    if (const Value* b = Optional(IsNum)) sweep = NumberReal(*b);
  }
  bool closed = false;
  if (More() && (Peek().type == T_WORD || Peek().type == T_LIT_WORD) && SymCanon(Peek().sym) == N().closed) {
    closed = true;
    ++pos;
  }
  // One segment per 2 degrees of sweep, kept within 8..720. A sweep of 90 gives 45 segments and 46
  // points; a sweep of 0 gives 8 segments, all at the start point.
  int n = int(std::clamp<double>(std::floor(std::fabs(sweep) / 2), 8, 720));
  std::vector<DPoint> pts;
  pts.reserve(size_t(n) + 2);
  for (int i = 0; i <= n; ++i) {
    double a = (start + sweep * i / n) * M_PI / 180;
    pts.push_back(TransformToReal(cx + Bounded(rx * std::cos(a)), cy + Bounded(ry * std::sin(a))));
  }
  // Points are computed before the transform is applied. closed adds the centre, turning the arc
  // into a pie slice that is stroked as a closed outline.
  if (closed) pts.push_back(TransformToReal(cx, cy));
  if (fillOn) FillPolygon(img, pts.data(), int(pts.size()), fill);
  StrokePolyline(img, pts.data(), int(pts.size()), Width(), pen, closed);
}

}  // namespace

// Leaves depth as it is.
void ResetDrawGeometry() { ResetGeometry(false); }

void RunDraw(const Value& target, const Value& commands) {
  ImageBuffer* img = PixelsOf(target);
  if (!img || !IsAnyBlock(commands.type)) return;
  ResetRasterState();
  Run run;
  run.img = img;
  run.items = CellsAt(commands);
  // Counted from the block's position, so a block positioned past its head runs only its tail.
  run.count = RemainingLength(commands);
  while (run.pos < run.count && !run.ended) run.Step();
}

// For an object, only the draw field is consulted. In a block, the first draw word whose successor
// is a block, or resolves to one, wins; a draw followed by anything else is skipped and the scan
// continues.
bool FindDrawBlock(const Value& effect, Value* block) {
  if (effect.type == T_OBJECT && effect.object) {
    const Value* v = ContextFind(effect.object, Intern("draw"));
    if (!v || v->type != T_BLOCK) return false;
    *block = *v;
    return true;
  }
  if (effect.type != T_BLOCK) return false;
  const Value* items = CellsAt(effect);
  const int32_t count = RemainingLength(effect);
  const Sym draw = Canon("draw");
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (!IsWordNamed(items[i], draw)) continue;
    // Copied because LookupWord takes a non-const pointer.
    Value next = items[i + 1];
    if (next.type == T_BLOCK) {
      *block = next;
      return true;
    }
    if (next.type == T_WORD || next.type == T_GET_WORD || next.type == T_LIT_WORD) {
      const Value* v = LookupWord(&next);
      if (v && v->type == T_BLOCK) {
        *block = *v;
        return true;
      }
    }
  }
  return false;
}
