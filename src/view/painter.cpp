// The face painter: window backgrounds, owner-drawn push buttons, and canvases with their layers
// in a fixed order (window background, colour, gradient, arrow, DRAW block, edge, image, text,
// then the nested faces). Images and DRAW output are our own ImageBuffers composited with their
// transparency; text is wrapped and aligned with the estimated glyph widths and drawn with a real
// font. Every paint recomputes the whole canvas from the face tree.
#include <algorithm>
#include <cmath>

#include "core/context.h"
#include "core/series.h"
#include "graphics/draw.h"
#include "graphics/effects.h"
#include "graphics/image.h"
#include "syntax/mold.h"
#include "view/host_gtk.h"
#include "view/text_metrics.h"
#include "view/view.h"

namespace {

// PaintLayers paints a face's pane only while g_paintDepth is below this, so faces nested more
// deeply than this are not drawn.
constexpr int kMaxPaintDepth = 11;
// Upper bound on the row numbers a function-valued pane is called with. Painting stops earlier at
// the first call that fails or returns something other than an object.
constexpr int kMaxPaneRows = 600;
constexpr HostColor kBackground{224, 224, 224};
constexpr HostColor kEdge{110, 121, 130};
constexpr HostColor kBlack{0, 0, 0};

// The first tuple byte is read as red. A two-byte tuple gets blue 0 and a one-byte tuple gets
// green and blue 0.
HostColor ColorOf(const Value& t) {
  return {t.tuple[0], t.len > 1 ? t.tuple[1] : uint8_t(0), t.len > 2 ? t.tuple[2] : uint8_t(0)};
}

bool TupleField(const Value& obj, const char* name, HostColor* c) {
  const Value* v = FaceFieldOfType(obj, name, T_TUPLE);
  if (v) *c = ColorOf(*v);
  return v != nullptr;
}

bool IsWordNamed(const Value& v, const char* name) { return v.type == T_WORD && SameName(v.sym, Intern(name)); }

double NumberOf(const Value& v) { return v.type == T_INTEGER ? double(v.integer) : v.decimal; }

// Linear blend from a (u = 0) to b (u = 255), clamped to a byte. For example a = 0, b = 255 and u
// = 128 give 32640 / 255 = 128.
uint8_t Mix(int a, int b, int64_t u) { return uint8_t(std::clamp<int64_t>((a * (255 - u) + b * u) / 255, 0, 255)); }

// A gradient word followed by an optional pair and two tuples, from position i of the cells;
// on success i is left on the second tuple.
bool ReadGradient(const Value* cells, int32_t n, int32_t* i, HostColor* c1, HostColor* c2) {
  int32_t j = *i + 1;
  // The optional pair is stepped over and its value is not used.
  if (j < n && cells[j].type == T_PAIR) ++j;
  if (j + 1 < n && cells[j].type == T_TUPLE && cells[j + 1].type == T_TUPLE) {
    *c1 = ColorOf(cells[j]);
    *c2 = ColorOf(cells[j + 1]);
    *i = j + 1;
    return true;
  }
  return false;
}

// What the canvas painter notes from an effect block.
struct EffectNotes {
  bool fit = false, tile = false, emboss = false;
  bool gradient = false;
  HostColor g1{}, g2{};
  bool arrow = false;
  HostColor arrowColor = kBlack;
  double arrowScale = 0.7;
  double arrowAngle = 0;
};

// The cells are read left to right, and words this painter does not know are ignored. A missing
// effect or one that is not a block yields the defaults: no gradient, no arrow, scale 0.7 and
// angle 0.
EffectNotes ScanEffect(const Value* effect) {
  EffectNotes notes;
  if (!effect || effect->type != T_BLOCK) return notes;
  const Value* cells = CellsAt(*effect);
  int32_t n = RemainingLength(*effect);
  for (int32_t i = 0; i < n; ++i) {
    const Value& v = cells[i];
    if (v.type != T_WORD) continue;
    if (IsWordNamed(v, "fit")) {
      notes.fit = true;
    } else if (IsWordNamed(v, "tile") || IsWordNamed(v, "tile-view")) {
      notes.tile = true;
    } else if (IsWordNamed(v, "emboss")) {
      notes.emboss = true;
    } else if (IsWordNamed(v, "colorize")) {
      // Skips the cell after colorize, so that argument is never read as a word here.
      ++i;
    } else if (IsWordNamed(v, "gradient")) {
      HostColor a, b;
      // Only the first well-formed gradient is kept. Later ones are still consumed so their tuples
      // are not rescanned.
      if (ReadGradient(cells, n, &i, &a, &b) && !notes.gradient) {
        notes.gradient = true;
        notes.g1 = a;
        notes.g2 = b;
      }
    } else if (IsWordNamed(v, "arrow")) {
      notes.arrow = true;
      if (i + 1 < n && cells[i + 1].type == T_TUPLE) notes.arrowColor = ColorOf(cells[++i]);
      if (i + 1 < n && IsNumber(cells[i + 1].type)) {
        double s = NumberOf(cells[++i]);
        // A scale above 1 is read as a percentage: 70 becomes 0.7, while 0.5 stays 0.5.
        notes.arrowScale = s > 1 ? s / 100 : s;
      }
      // The rotate word is consumed only together with a number after it. Without the number,
      // rotate is left for the next pass, where it is ignored.
      if (i + 2 < n && IsWordNamed(cells[i + 1], "rotate") && IsNumber(cells[i + 2].type)) {
        notes.arrowAngle = NumberOf(cells[i + 2]);
        i += 2;
      }
    }
  }
  return notes;
}

// Row i gets u = (firstRow + i) * 255 / divisor. With divisor 100 and firstRow 40, row 10 gets u =
// 127, about half way. A divisor of 0 paints every row in c1.
void PaintRows(HostPaint* p, int width, int rows, HostColor c1, HostColor c2, int64_t firstRow, int64_t divisor) {
  for (int i = 0; i < rows; ++i) {
    int64_t u = divisor > 0 ? ((firstRow + i) * 255) / divisor : 0;
    HostColor c{Mix(c1.r, c2.r, u), Mix(c1.g, c2.g, u), Mix(c1.b, c2.b, u)};
    HostFillRect(p, 0, i, width, 1, c);
  }
}

void PaintArrow(HostPaint* p, const EffectNotes& notes, int w, int h) {
  // The corners describe an arrow pointing up, in units of half the scaled short side. They are
  // rotated by the angle in degrees and centred on the face. With w = 100, h = 60 and scale 0.7, s
  // is 21, so the unrotated tip lands at (50, 11). Coordinates are clamped before the int
  // conversion.
  static const double corners[7][2] = {{-0.2, 0.9}, {0.2, 0.9},    {0.2, -0.15}, {0.5, -0.15},
                                       {0.0, -0.9}, {-0.5, -0.15}, {-0.2, -0.15}};
  double s = std::min(w, h) * notes.arrowScale * 0.5;
  double a = notes.arrowAngle * M_PI / 180.0;
  double ca = std::cos(a), sa = std::sin(a);
  int xy[14];
  for (int k = 0; k < 7; ++k) {
    double x = corners[k][0] * s, y = corners[k][1] * s;
    double rx = x * ca - y * sa, ry = x * sa + y * ca;
    xy[2 * k] = int(std::lround(std::clamp(rx + w / 2, -1e9, 1e9)));
    xy[2 * k + 1] = int(std::lround(std::clamp(ry + h / 2, -1e9, 1e9)));
  }
  HostPolygon(p, xy, 7, notes.arrowColor);
}

void PaintDrawLayer(HostPaint* p, const Value* effect, int w, int h) {
  Value block;
  if (!effect || !FindDrawBlock(*effect, &block) || w <= 0 || h <= 0) return;
  // Only the part that can be seen is drawn: the layer starts at the face's corner either way,
  // and a large nested face costs no more than its canvas.
  int right, bottom;
  HostVisibleExtent(p, &right, &bottom);
  w = std::min(w, right);
  h = std::min(h, bottom);
  if (w <= 0 || h <= 0) return;
  ImageBuffer* img = NewImageBuffer(w, h);
  if (!img) return;
  // Every pixel's alpha byte is set to 255 before the DRAW block runs, so the canvas it draws on
  // starts fully opaque.
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) img->pixels[i * 4 + 3] = 255;
  Value target;
  MakeImageValue(&target, img);
  RunDraw(target, block);
  ResetDrawGeometry();
  HostDrawImage(p, img, 0, 0, w, h);
}

void PaintImageLayer(HostPaint* p, const Value& face, const EffectNotes& notes, int w, int h) {
  const Value* image = FaceFieldOfType(face, "image", T_IMAGE);
  if (!image || !PixelsOf(*image)) return;
  Value source = *image;
  // Emboss works on a copy, so the image held in the face keeps its own pixels.
  if (notes.emboss) {
    ImageBuffer* copy = CopyImageBuffer(image->image);
    if (!copy) return;
    EmbossImage(copy);
    MakeImageValue(&source, copy);
  }
  Value effect;
  MakeNone(&effect);
  if (const Value* e = FaceField(face, "effect")) effect = *e;
  const ImageBuffer* img = ApplyEffects(source, effect);
  // When ApplyEffects gives no buffer, the image is drawn without its effects.
  if (!img) img = source.image;
  int64_t cx, cy;
  // Placement is chosen in this order: a crop offset draws at the negated offset at natural size,
  // then tile, then fit, then an image larger than the face on either axis is centred at natural
  // size. Any other image is drawn over the whole face.
  if (EffectCropOffset(effect, &cx, &cy)) {
    HostDrawImage(p, img, int(std::clamp<int64_t>(-cx, -1000000000, 1000000000)),
                  int(std::clamp<int64_t>(-cy, -1000000000, 1000000000)), img->width, img->height);
  } else if (notes.tile) {
    HostTileImage(p, img, w, h);
  } else if (notes.fit) {
    HostDrawImage(p, img, 0, 0, w, h);
  } else if (img->width > w || img->height > h) {
    // An image wider or taller than the face is centred, so its overflow is cut on both sides. A
    // 200×100 image in a 100×100 face is drawn at (-50, 0).
    HostDrawImage(p, img, (w - img->width) / 2, (h - img->height) / 2, img->width, img->height);
  } else {
    HostDrawImage(p, img, 0, 0, w, h);
  }
}

void PaintText(const Value& face, HostFont* font, HostPaint* p, int w, int h) {
  std::string text = FaceText(face);
  if (text.empty()) return;
  HostColor colour = kBlack, shadowColour;
  int64_t sx = 0, sy = 0;
  if (const Value* f = FaceFieldOfType(face, "font", T_OBJECT)) {
    TupleField(*f, "color", &colour);
    if (const Value* sh = FaceFieldOfType(*f, "shadow", T_PAIR)) sx = sh->pair.x, sy = sh->pair.y;
  }
  // The shadow uses a quarter of each channel of the text colour. Text colour 200,100,40 gives a
  // shadow of 50,25,10.
  shadowColour = {uint8_t(colour.r / 4), uint8_t(colour.g / 4), uint8_t(colour.b / 4)};
  bool shadow = sx != 0 || sy != 0;
  std::vector<TextLine> lines = LayoutFaceText(face, text, w, h, HostFontLineHeight(font));
  int right, bottom;
  HostVisibleExtent(p, &right, &bottom);
  for (const TextLine& line : lines) {
    if (line.y + std::min<int64_t>(sy, 0) > bottom) break;  // lines go down the face: the rest cannot be seen
    for (const TextSegment& seg : line.segments) {
      int x = int(std::clamp<int64_t>(seg.x, -1000000000, 1000000000));
      int y = int(std::clamp<int64_t>(line.y, -1000000000, 1000000000));
      // The shadow goes first so the text is drawn over it.
      if (shadow) HostDrawText(p, font, seg.text, x + int(sx), y + int(sy), shadowColour);
      HostDrawText(p, font, seg.text, x, y, colour);
    }
  }
}

void PaintNested(const Value& face, ControlEntry* parent, HostPaint* p);

void PaintChildren(const Value& face, ControlEntry* c, HostPaint* p) {
  const Value* pane = FaceField(face, "pane");
  if (!pane) return;
  if (pane->type == T_BLOCK) {
    // The length is read again on each pass, so if painting a nested face shortens the block, the
    // loop stops at its new end.
    Value block = *pane;
    for (int32_t i = 0; i < RemainingLength(block); ++i) PaintNested(CellsAt(block)[i], c, p);
  } else if (pane->type == T_OBJECT) {
    PaintNested(*pane, c, p);
  } else if (pane->type == T_FUNCTION || pane->type == T_NATIVE) {
    Value fn = *pane;
    // Rows are asked for as 1, 2, 3 and so on. Each object returned is painted like a nested face.
    for (int n = 1; n <= kMaxPaneRows; ++n) {
      Value arg, row;
      bool ok = CallPaneFunction(fn, face, *MakeInteger(&arg, n), &row);
      if (ViewDebug()) {
        const Value* size = FaceField(row, "size");
        const Value* off = FaceField(row, "offset");
        ViewTrace("[pane-draw] id=%d ok=%d type=%d text=%s size=%s off=%s\n", n, ok ? 1 : 0, int(row.type),
                  FaceText(row).c_str(), size ? MoldText(*size).c_str() : "none",
                  off ? MoldText(*off).c_str() : "none");
      }
      if (!ok || row.type != T_OBJECT) break;
      PaintNested(row, c, p);
    }
  }
}

void PaintNested(const Value& face, ControlEntry* parent, HostPaint* p) {
  if (face.type != T_OBJECT) return;
  if (ViewDebug()) {
    const Value* pane = FaceField(face, "pane");
    const Value* size = FaceField(face, "size");
    const Value* off = FaceField(face, "offset");
    ViewTrace("[child-draw] depth=%d text=%s pane=%d size=%s off=%s\n", g_paintDepth, FaceText(face).c_str(),
              pane ? int(pane->type) : 0, size ? MoldText(*size).c_str() : "none",
              off ? MoldText(*off).c_str() : "none");
  }
  // A face is skipped when it is hidden, when its size is missing or not positive, or when its
  // offset starts at or past the parent's size. Negative offsets are kept. Width and height are
  // capped at 32767.
  auto visible = [&](int64_t* ox, int64_t* oy, int64_t* w, int64_t* h) {
    if (!FaceShown(face)) return false;
    const Value* size = FaceFieldOfType(face, "size", T_PAIR);
    if (!size || size->pair.x <= 0 || size->pair.y <= 0) return false;
    const Value* off = FaceFieldOfType(face, "offset", T_PAIR);
    *ox = off ? off->pair.x : 0;
    *oy = off ? off->pair.y : 0;
    if (const Value* ps = FaceFieldOfType(parent->face, "size", T_PAIR))
      if (*ox >= ps->pair.x || *oy >= ps->pair.y) return false;
    *w = std::min<int64_t>(size->pair.x, 32767);
    *h = std::min<int64_t>(size->pair.y, 32767);
    return true;
  };
  int64_t ox, oy, w, h;
  if (!visible(&ox, &oy, &w, &h)) return;
  Value args[3], ignored;
  args[0] = face;
  MakeWord(&args[1], T_WORD, "draw");
  MakeInteger(&args[2], 0);
  // The redraw feel gets the face, the word draw and 0. Its result is discarded.
  CallFeel(face, "redraw", args, 3, &ignored);
  if (!visible(&ox, &oy, &w, &h)) return;  // the redraw feel may have changed the face
  // The nested face is painted through a temporary canvas entry that borrows the parent's widget
  // and owner. Its font belongs to this call and is freed below.
  ControlEntry nested{};
  nested.kind = CK_CANVAS;
  nested.face = face;
  nested.widget = parent->widget;
  nested.owner = parent->owner;
  nested.font = MakeFaceFont(face);
  HostPushOrigin(p, int(std::clamp<int64_t>(ox, -1000000000, 1000000000)),
                 int(std::clamp<int64_t>(oy, -1000000000, 1000000000)), int(w), int(h));
  // A depth above 0 makes PaintCanvas skip the window background and the panels, so a nested face
  // paints only its own layers over what its parent has already drawn.
  ++g_paintDepth;
  PaintCanvas(&nested, p, int(w), int(h));
  --g_paintDepth;
  HostPopOrigin(p);
  HostFreeFont(nested.font);
}

}  // namespace

// Only the first gradient in the effect block counts. Dividing by totalHeight - 1 while starting
// at firstRow makes a strip of rows continue the gradient of the whole client area. A strip from
// row 100 in a window 201 high starts at u = 127. With no gradient, the face colour or the default
// grey fills the strip.
void PaintWindowBackground(const Value& face, HostPaint* p, int firstRow, int width, int rows, int totalHeight) {
  const Value* effect = FaceFieldOfType(face, "effect", T_BLOCK);
  if (effect && rows > 0) {
    const Value* cells = CellsAt(*effect);
    int32_t n = RemainingLength(*effect);
    for (int32_t i = 0; i < n; ++i) {
      HostColor c1, c2;
      if (IsWordNamed(cells[i], "gradient") && ReadGradient(cells, n, &i, &c1, &c2)) {
        PaintRows(p, width, rows, c1, c2, firstRow, std::max(1, totalHeight - 1));
        return;
      }
    }
  }
  HostColor c = kBackground;
  TupleField(face, "color", &c);
  HostFillRect(p, 0, 0, width, rows, c);
}

namespace {

// The face's own layers, from its colour to its text, and then the faces of its pane.
void PaintLayers(ControlEntry* c, HostPaint* p, int w, int h, bool children) {
  Value face = c->face;
  const Value* effectField = FaceField(face, "effect");
  Value effect;
  MakeNone(&effect);
  if (effectField) effect = *effectField;
  EffectNotes notes = ScanEffect(&effect);
  HostColor colour;
  if (TupleField(face, "color", &colour)) HostFillRect(p, 0, 0, w, h, colour);
  // Dividing by h - 1 makes the last row reach g2 exactly. A face one row high is filled with g1.
  if (notes.gradient && h > 0) PaintRows(p, w, h, notes.g1, notes.g2, 0, h == 1 ? 0 : h - 1);
  if (notes.arrow) PaintArrow(p, notes, w, h);
  PaintDrawLayer(p, &effect, w, h);
  if (const Value* edge = FaceFieldOfType(face, "edge", T_OBJECT)) {
    const Value* size = FaceFieldOfType(*edge, "size", T_PAIR);
    if (size && (size->pair.x > 0 || size->pair.y > 0)) {
      HostColor ec = kEdge;
      TupleField(*edge, "color", &ec);
      // The edge is a frame inset by one pixel, drawn when either edge size is positive. The size
      // only switches it on; it does not set its thickness.
      HostFrameRect(p, 1, 1, w - 2, h - 2, ec);
    }
  }
  PaintImageLayer(p, face, notes, w, h);
  // Only canvas and panel entries get text here. Buttons draw their own caption in PaintButton.
  if (c->kind == CK_CANVAS || c->kind == CK_PANEL) PaintText(face, c->font, p, w, h);
  if (children && g_paintDepth < kMaxPaintDepth) PaintChildren(face, c, p);
}

}  // namespace

void PaintPanel(ControlEntry* c, HostPaint* p, int w, int h) {
  // PaintLayers is told not to paint the pane, and the depth is raised while the panel's own
  // layers are painted.
  ++g_paintDepth;
  PaintLayers(c, p, w, h, false);
  --g_paintDepth;
}

void PaintCanvas(ControlEntry* c, HostPaint* p, int w, int h) {
  // Only a top-level canvas, at depth 0, repaints what lies under it. Nested faces are drawn onto
  // their parent's canvas.
  if (g_paintDepth == 0) {
    // What lies under the canvas: the window's background (a gradient goes on through it), and
    // the panels it is in.
    WindowEntry* e = c->owner;
    if (e && e->window) {
      int cx = 0, cy = 0, cw = 0, ch = 0;
      // The canvas's position comes from its widget or, with no widget, from the vertical face
      // offset only. That row is where its slice of the window gradient starts.
      if (c->widget) {
        HostControlOrigin(c->widget, &cx, &cy);
      } else if (const Value* off = FaceFieldOfType(c->face, "offset", T_PAIR)) {
        cy = int(std::clamp<int64_t>(off->pair.y, -32767, 32767));
      }
      HostClientSize(e->window, &cw, &ch);
      PaintWindowBackground(e->face, p, cy, w, h, ch);
      std::vector<ControlEntry*> panels;
      // The chain of containers is followed for at most 16 levels.
      for (ControlEntry* k = c->container; k && panels.size() < 16; k = k->container) panels.push_back(k);
      // The containers are painted outermost first, each shifted by the canvas's own origin. A
      // panel at (10, 20) under a canvas at (30, 50) is painted at (-20, -30).
      for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        int px, py, pw, ph;
        ControlRect(*it, &px, &py, &pw, &ph);
        HostPushOrigin(p, px - cx, py - cy, pw, ph);
        PaintPanel(*it, p, pw, ph);
        HostPopOrigin(p);
      }
    } else {
      // Without a window, the default grey is the only background.
      HostFillRect(p, 0, 0, w, h, kBackground);
    }
  }
  PaintLayers(c, p, w, h, true);
}

void PaintButton(ControlEntry* c, HostPaint* p, int w, int h, bool pressed, bool disabled) {
  const Value& face = c->face;
  // These defaults are what the edge-colour formulas give for kEdge: (110 + 765) / 4 = 218 and 110
  // / 2 = 55, and likewise for green and blue.
  HostColor body{212, 208, 200}, frame = kEdge, light{218, 221, 223}, dark{55, 60, 65}, text = kBlack;
  TupleField(face, "color", &body);
  if (const Value* edge = FaceFieldOfType(face, "edge", T_OBJECT)) {
    if (TupleField(*edge, "color", &frame)) {
      // The light bevel is three quarters of the way from the frame colour to white, and the dark
      // bevel is half the frame colour.
      light = {uint8_t((frame.r + 765) / 4), uint8_t((frame.g + 765) / 4), uint8_t((frame.b + 765) / 4)};
      dark = {uint8_t(frame.r / 2), uint8_t(frame.g / 2), uint8_t(frame.b / 2)};
    }
  }
  if (const Value* font = FaceFieldOfType(face, "font", T_OBJECT)) TupleField(*font, "color", &text);
  // Disabled takes precedence over pressed. Disabled grey text is 120,120,120 and the body is
  // darkened to two thirds. Pressed darkens the body to three quarters.
  if (disabled) {
    text = {120, 120, 120};
    body = {uint8_t(body.r * 2 / 3), uint8_t(body.g * 2 / 3), uint8_t(body.b * 2 / 3)};
  } else if (pressed) {
    body = {uint8_t(body.r * 3 / 4), uint8_t(body.g * 3 / 4), uint8_t(body.b * 3 / 4)};
  }
  HostFillRect(p, 0, 0, w, h, body);
  HostFrameRect(p, 0, 0, w, h, frame);
  // The bevel lies inside the one-pixel frame: light along the top and left, dark along the bottom
  // and right.
  HostFillRect(p, 1, 1, w - 2, 1, light);
  HostFillRect(p, 1, 1, 1, h - 2, light);
  HostFillRect(p, 1, h - 2, w - 2, 1, dark);
  HostFillRect(p, w - 2, 1, 1, h - 2, dark);
  std::string caption = FaceText(face);
  // The caption is centred in the face inset by 3 pixels at the sides and 1 at top and bottom.
  if (!caption.empty()) HostDrawTextCentred(p, c->font, caption, 3, 1, w - 6, h - 2, text);
}

// ---- text layout ----

namespace {
// One byte of a paragraph. Text is laid out a byte at a time.
struct Cell {
  size_t pos;  // byte in the paragraph
  bool tab;
  bool space;
  int64_t full;  // the glyph's estimated width; for a tab, the jump to its stop
};

// Width of cells [s, i] given the width of [s, i - 1].
int64_t Grow(int64_t width, const Cell& c, bool first) {
  // Each glyph after the first on a run adds two pixels less than its width, with a floor of 0.
  // Two 7-pixel glyphs measure 7 + 5 = 12. A tab adds its full jump.
  if (c.tab) return width + c.full;
  return width + (first ? c.full : std::max<int64_t>(0, c.full - 2));
}
}  // namespace

std::vector<TextLine> LayoutFaceText(const Value& face, std::string_view text, int w, int h, int lineHeight) {
  // Without a para object there are no origin or margins, tab stops every 40 pixels, and no
  // wrapping.
  int64_t ox = 0, oy = 0, mx = 0, my = 0, tabs = 40;
  bool wrap = false;
  if (const Value* para = FaceFieldOfType(face, "para", T_OBJECT)) {
    // A para object brings 2-pixel origin and margins and turns wrapping on, unless wrap? says
    // otherwise.
    ox = oy = mx = my = 2;
    if (const Value* v = FaceFieldOfType(*para, "origin", T_PAIR)) ox = v->pair.x, oy = v->pair.y;
    if (const Value* v = FaceFieldOfType(*para, "margin", T_PAIR)) mx = v->pair.x, my = v->pair.y;
    if (const Value* v = FaceFieldOfType(*para, "tabs", T_INTEGER); v && v->integer > 0)
      tabs = std::min<int64_t>(v->integer, int64_t(1) << 30);
    wrap = true;
    if (const Value* v = FaceFieldOfType(*para, "wrap?", T_LOGIC)) wrap = v->integer != 0;
  }
  int align = 0, valign = 0;
  if (const Value* font = FaceFieldOfType(face, "font", T_OBJECT)) {
    if (const Value* a = FaceField(*font, "align"))
      align = IsWordNamed(*a, "center") ? 1 : IsWordNamed(*a, "right") ? 2 : 0;
    if (const Value* v = FaceField(*font, "valign"))
      valign = IsWordNamed(*v, "middle") ? 1 : IsWordNamed(*v, "bottom") ? 2 : 0;
  }
  // The line height is at least 6 pixels and the wrap width at least 8. The wrap width is the face
  // width less the origin and right margin: w = 100 with both at 2 gives 96.
  int64_t lh = std::max(6, lineHeight);
  int64_t avail = std::max<int64_t>(8, int64_t(w) - ox - mx);
  FaceFont ff = FaceFontOf(face);

  std::vector<std::vector<Cell>> paragraphs;
  std::vector<std::string_view> texts;
  std::vector<std::pair<size_t, std::pair<size_t, size_t>>> lines;  // paragraph, [s, e)

  size_t start = 0;
  // Each line feed ends a paragraph, and a trailing carriage return is dropped from each
  // paragraph.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view para = text.substr(start, nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    // Cells, with each tab jumping to its stop.
    std::vector<Cell> cells;
    int64_t x = 0;
    for (size_t i = 0; i < para.size(); ++i) {
      unsigned char ch = static_cast<unsigned char>(para[i]);
      Cell c{i, ch == '\t', ch == ' ' || ch == '\t', 0};
      if (c.tab) {
        // A tab jumps to the next multiple of the tab width, measured from the paragraph start. At
        // x = 13 with stops every 40, it adds 27.
        c.full = (x / tabs + 1) * tabs - x;
      } else {
        c.full = EstimatedCharWidth(ch, ff);
        // A space whose estimate is under 1 pixel counts as 4.
        if (ch == ' ' && c.full < 1) c.full = 4;
      }
      x = Grow(x, c, cells.empty());
      cells.push_back(c);
    }
    size_t p = paragraphs.size();
    paragraphs.push_back(cells);
    texts.push_back(para);
    size_t n = cells.size(), s = 0;
    // An empty paragraph still takes one line, so blank lines keep their height.
    if (n == 0) lines.push_back({p, {0, 0}});
    while (s < n) {
      if (!wrap) {
        lines.push_back({p, {s, n}});
        break;
      }
      int64_t width = 0;
      size_t lastSpace = SIZE_MAX, brk = SIZE_MAX;
      // Widths are summed from the line start until one passes the wrap width, remembering the
      // last space or tab seen before that point.
      for (size_t i = s; i < n; ++i) {
        width = Grow(width, cells[i], i == s);
        if (width > avail) {
          // The break goes at the last space after the line start, else at the cell that
          // overflowed. A first cell wider than the line gets a line to itself, so each pass moves
          // forward by at least one cell.
          if (lastSpace != SIZE_MAX && lastSpace > s)
            brk = lastSpace;
          else if (i > s)
            brk = i;
          else
            brk = s + 1;
          break;
        }
        if (cells[i].space) lastSpace = i;
      }
      if (brk == SIZE_MAX) {
        lines.push_back({p, {s, n}});
        break;
      }
      lines.push_back({p, {s, brk}});
      // Spaces and tabs at a break start no new line and are dropped from the next one.
      s = brk;
      while (s < n && cells[s].space) ++s;
    }
    if (nl >= text.size()) break;
    start = nl + 1;
    if (start == text.size()) break;  // a final line feed adds no line
  }

  int64_t block = lh * int64_t(lines.size());
  int64_t y = oy;
  // Middle centres the block of lines between the origin and the bottom margin. Bottom puts it
  // against the bottom margin. Neither lifts text above the origin when the lines do not fit.
  if (valign == 1) y = std::max(oy, oy + (int64_t(h) - oy - my - block) / 2);
  if (valign == 2) y = std::max(oy, int64_t(h) - my - block);

  std::vector<TextLine> out;
  for (const auto& [p, range] : lines) {
    const std::vector<Cell>& cells = paragraphs[p];
    std::string_view para = texts[p];
    TextLine line{y, 0, {}};
    int64_t width = 0;
    TextSegment seg{0, {}};
    // A tab ends the current segment and starts the next at the tab's stop. Each segment's x is
    // the width laid out before its first glyph.
    for (size_t i = range.first; i < range.second; ++i) {
      const Cell& c = cells[i];
      if (c.tab) {
        if (!seg.text.empty()) line.segments.push_back(seg);
        width = Grow(width, c, i == range.first);
        seg = TextSegment{width, {}};
        continue;
      }
      if (seg.text.empty()) seg.x = width;
      seg.text += para[c.pos];
      width = Grow(width, c, i == range.first);
    }
    if (!seg.text.empty()) line.segments.push_back(seg);
    line.width = width;
    int64_t x = ox;
    // Alignment uses the wrap width, so centred text is placed within w less the origin and
    // margin. Tab stops move with the line.
    if (align == 1) x = ox + (avail - width) / 2;
    if (align == 2) x = ox + avail - width;
    for (TextSegment& s : line.segments) s.x += x;
    out.push_back(std::move(line));
    y += lh;
  }
  return out;
}
