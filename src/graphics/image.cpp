// image! values: buffers, make image!, mold, pixel access for the series natives, image paths
// and conversion to bytes.
#include "graphics/image.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "eval/path.h"
#include "syntax/mold.h"

// Sizes below 1 are raised to 1 before the limit test, so 0 × 0 gives a 1 × 1 buffer. Each side is
// checked against kMaxImagePixels before the product, so width * height stays at most 2^56 and
// cannot overflow int64.
ImageBuffer* NewImageBuffer(int64_t width, int64_t height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels) return nullptr;
  size_t bytes = size_t(width * height) * 4;
  auto* img = static_cast<ImageBuffer*>(GcAlloc(sizeof(ImageBuffer)));
  if (!img) return nullptr;
  img->pixels = static_cast<uint8_t*>(GcAllocAtomic(bytes));
  if (!img->pixels) return nullptr;
  // Zero-filling makes every pixel opaque black, because a transparency byte of 0 means opaque.
  std::memset(img->pixels, 0, bytes);
  img->width = int32_t(width);
  img->height = int32_t(height);
  return img;
}

ImageBuffer* CopyImageBuffer(const ImageBuffer* src) {
  if (!src || !src->pixels) return nullptr;
  ImageBuffer* img = NewImageBuffer(src->width, src->height);
  // The copy has its own pixel storage, so later writes to it leave src unchanged.
  if (img) std::memcpy(img->pixels, src->pixels, size_t(src->width) * size_t(src->height) * 4);
  return img;
}

Value* MakeImageValue(Value* out, ImageBuffer* buffer) {
  ClearCell(out)->type = T_IMAGE;
  out->image = buffer;
  return out;
}

Value* MakeImage(Value* out, int64_t width, int64_t height) {
  ImageBuffer* img = NewImageBuffer(width, height);
  // Every null from NewImageBuffer, whether from the size limit or from allocation, is reported as
  // out-of-memory.
  if (!img) RaiseError("out-of-memory");
  return MakeImageValue(out, img);
}

// ---- pixel access ----

int64_t ImagePixelCount(const Value& image) {
  const ImageBuffer* img = PixelsOf(image);
  return img ? int64_t(img->width) * img->height : 0;
}

Value* PickImagePixel(Value* out, const Value& image, int64_t n) {
  // The count is 0 for an image without pixels, so image.image is dereferenced only when it has
  // pixel storage.
  if (n < 0 || n >= ImagePixelCount(image)) return MakeNone(out);
  return MakeTupleBytes(out, image.image->pixels + n * 4, 4);
}

bool PokeImagePixel(const Value& image, int64_t n, const Value& v) {
  if (n < 0 || n >= ImagePixelCount(image)) return false;
  uint8_t* p = image.image->pixels + n * 4;
  if (v.type == T_TUPLE) {
    // Missing components become 0; for example, the two-component tuple 1.2 gives bytes 1, 2, 0
    // and transparency 0, which is opaque.
    for (int i = 0; i < 3; ++i) p[i] = i < v.len ? v.tuple[i] : 0;
    p[3] = v.len >= 4 ? v.tuple[3] : 0;
    return true;
  }
  if (v.type == T_INTEGER) {
    // Only the low byte is kept: the integer 300 gives grey 44.44.44, opaque.
    p[0] = p[1] = p[2] = uint8_t(v.integer & 0xFF);
    p[3] = 0;
    return true;
  }
  return false;
}

// ---- make image! ----

Value* MakeImageFromSpec(Value* out, const Value& spec) {
  switch (spec.type) {
    case T_PAIR: return MakeImage(out, spec.pair.x, spec.pair.y);
    case T_INTEGER: return MakeImage(out, spec.integer, spec.integer);
    // The value is copied, so both cells point at the same buffer, and writes through either are
    // seen by both.
    case T_IMAGE: *out = spec; return out;
    case T_BLOCK: break;
    default: return MakeImage(out, 1, 1);
  }
  const Value* items = CellsAt(spec);
  int32_t count = RemainingLength(spec);
  int64_t w = 1, h = 1;
  // The first item gives the size; without a pair or integer there, the image is 1 × 1.
  if (count > 0 && items[0].type == T_PAIR)
    w = items[0].pair.x, h = items[0].pair.y;
  else if (count > 0 && items[0].type == T_INTEGER)
    w = h = items[0].integer;
  MakeImage(out, w, h);
  uint8_t fill[4] = {0, 0, 0, 0};
  if (count > 1 && items[1].type == T_TUPLE) {
    const Value& c = items[1];
    for (int i = 0; i < 3; ++i) fill[i] = i < c.len ? c.tuple[i] : 0;
    // Only a four-component tuple sets the transparency byte; a three-component one leaves it 0,
    // which is opaque.
    if (c.len == 4) fill[3] = c.tuple[3];
  }
  if (count > 2 && items[2].type == T_INTEGER) {
    // The third item overrides the tuple's fourth component and is clamped: -5 gives 0, and 300
    // gives 255.
    int64_t a = items[2].integer;
    fill[3] = uint8_t(a < 0 ? 0 : (a > 255 ? 255 : a));
  }
  ImageBuffer* img = out->image;
  size_t n = size_t(img->width) * size_t(img->height);
  // The fill is skipped when all four bytes are zero, since the new buffer is already zero-filled.
  if (fill[0] | fill[1] | fill[2] | fill[3])
    for (size_t i = 0; i < n; ++i) std::memcpy(img->pixels + i * 4, fill, 4);
  return out;
}

// ---- mold ----

void WriteImage(Series* out, const Value& image) {
  static const char hex[] = "0123456789ABCDEF";
  const ImageBuffer* img = PixelsOf(image);
  if (!img) {
    AppendText(out, "make image! []");
    return;
  }
  char head[64];
  std::snprintf(head, sizeof head, "make image! [%dx%d #{", img->width, img->height);
  AppendText(out, head);
  size_t n = size_t(img->width) * size_t(img->height);
  // Space is reserved for six hex digits per pixel plus about one newline per ten pixels, with
  // some slack for the closing text.
  EnsureCapacity(out, int64_t(out->length) + int64_t(n) * 6 + n / 10 + 8);
  bool anyTransparency = false;
  for (size_t i = 0; i < n; ++i) {
    // A newline comes before pixels 0, 10, 20 and so on, so each line holds ten pixels.
    if (i % 10 == 0) AppendByte(out, '\n');
    const uint8_t* p = img->pixels + i * 4;
    for (int k = 0; k < 3; ++k) {
      AppendByte(out, uint8_t(hex[p[k] >> 4]));
      AppendByte(out, uint8_t(hex[p[k] & 15]));
    }
    anyTransparency |= p[3] != 0;
  }
  AppendText(out, "\n}");
  // The transparency block is written only when some pixel's byte is nonzero, so a fully opaque
  // image molds with its colour bytes alone.
  if (anyTransparency) {
    AppendText(out, " #{");
    for (size_t i = 0; i < n; ++i) {
      if (i % 10 == 0) AppendByte(out, '\n');
      uint8_t t = img->pixels[i * 4 + 3];
      AppendByte(out, uint8_t(hex[t >> 4]));
      AppendByte(out, uint8_t(hex[t & 15]));
    }
    AppendText(out, "\n}");
  }
  AppendByte(out, ']');
}

// ---- to binary! ----

Value* ImageToBinary(Value* out, const Value& image) {
  int64_t n = ImagePixelCount(image);
  Series* s = NewSeries(SK_BYTES, n * 4);
  // p stays null for an image without pixels, and in that case the loop never runs.
  const uint8_t* p = n ? image.image->pixels : nullptr;
  for (int64_t i = 0; i < n; ++i, p += 4) {
    uint8_t* q = s->bytes + i * 4;
    // Bytes 0 and 2 are exchanged: a pixel stored as red, green, blue, transparency comes out as
    // blue, green, red, transparency.
    q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
  }
  s->length = int32_t(n * 4);
  s->bytes[s->length] = 0;
  return MakeSeriesValue(out, T_BINARY, s);
}

// ---- paths: img/3, img/size, img/width, img/height; img/3: tuple ----

namespace {

bool IsName(const Value& e, const char* name) { return SymCanon(e.sym) == SymCanon(Intern(name)); }

Value* SelectImage(Value* result, const Value& image, const Value& e) {
  if (e.type == T_INTEGER) {
    // Path indexes are 1-based, so img/1 is pixel 0. Unlike PickImagePixel, an index out of range
    // raises an error instead of giving none.
    if (e.integer < 1 || e.integer > ImagePixelCount(image)) RaiseError("out-of-range");
    return PickImagePixel(result, image, e.integer - 1);
  }
  if (e.type == T_WORD) {
    const ImageBuffer* img = PixelsOf(image);
    // An image without pixels reports a size of 0 × 0.
    int64_t w = img ? img->width : 0, h = img ? img->height : 0;
    if (IsName(e, "size")) return MakePair(result, w, h);
    if (IsName(e, "width")) return MakeInteger(result, w);
    if (IsName(e, "height")) return MakeInteger(result, h);
    RaiseError("no-field", SymName(e.sym));
  }
  RaiseError("invalid-path", "path");
}

void AssignImage(Value* holder, const Value& e, const Value& v) {
  // Only an integer path with a tuple value writes anything. An out-of-range index is ignored
  // without an error, because PokeImagePixel's result is dropped.
  if (e.type == T_INTEGER && v.type == T_TUPLE) PokeImagePixel(*holder, e.integer - 1, v);
}

// The handler is registered during static initialisation, by running the lambda once.
const bool g_imagePathsRegistered = [] {
  RegisterPathHandler(T_IMAGE, PathHandler{SelectImage, AssignImage});
  return true;
}();

}  // namespace
