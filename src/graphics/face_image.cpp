// The software face renderer behind `to image!` of a face object. It reads the same face fields
// as the window painter but is simpler: the text is drawn centred in the bitmap font and each
// child face is rendered into its own image and blitted at its offset. Nesting stops 9 levels
// below the face converted.
#include "graphics/face_image.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/context.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/object.h"
#include "graphics/draw.h"
#include "graphics/effects.h"
#include "graphics/image.h"
#include "graphics/raster.h"

namespace {

constexpr int kMaxDepth = 9;

Rgb ColorOf(const Value& t) {
  return {t.tuple[0], t.len > 1 ? t.tuple[1] : uint8_t(0), t.len > 2 ? t.tuple[2] : uint8_t(0)};
}

void Paint(ImageBuffer* img, int x, int y, Rgb c) {
  uint8_t* p = PixelAt(img, x, y);
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 0;
}

// The face's image with its effects applied, placed in a transparent face-sized layer (at minus
// the crop offset at its own size when the effects crop, else stretched), composited on top.
void DrawFaceImage(ImageBuffer* img, const Value& face, const Value& image) {
  Value effect;
  MakeNone(&effect);
  if (const Value* e = ObjectField(face, "effect")) effect = *e;
  const ImageBuffer* src = ApplyEffects(image, effect);
  if (!src) src = image.image;
  ImageBuffer* layer = NewImageBuffer(img->width, img->height);
  if (!layer) return;
  const size_t n = size_t(layer->width) * size_t(layer->height);
  for (size_t i = 0; i < n; ++i) layer->pixels[i * 4 + 3] = 255;
  int64_t cx, cy;
  if (EffectCropOffset(effect, &cx, &cy))
    Blit(layer, src, int(std::clamp<int64_t>(-cx, INT32_MIN / 2, INT32_MAX / 2)),
         int(std::clamp<int64_t>(-cy, INT32_MIN / 2, INT32_MAX / 2)), src->width, src->height);
  else
    Blit(layer, src, 0, 0, img->width, img->height);
  Blit(img, layer, 0, 0, layer->width, layer->height);
}

// The text centred in the bitmap font; a block puts each of its strings on its own line.
void DrawFaceText(ImageBuffer* img, const Value& face, const Value& text) {
  int64_t s = 1, glyph = 8;
  Rgb colour{0, 0, 0};
  if (const Value* font = ObjectFieldOfType(face, "font", T_OBJECT)) {
    const Value* size = ObjectField(*font, "size");
    if (size && IsNumber(size->type)) {
      double d = size->type == T_INTEGER ? double(size->integer) : size->decimal;
      int64_t n = d == d ? int64_t(std::clamp(d, -1000.0, 1000.0)) : 0;
      s = n < 5 ? 1 : std::min<int64_t>((n + 4) / 9, 8);
      glyph = 8 * s;
    }
    if (const Value* c = ObjectFieldOfType(*font, "color", T_TUPLE)) colour = ColorOf(*c);
  }
  int64_t y = (int64_t(img->height) - glyph) / 2;
  if (y < -1) y = 0;
  auto line = [&](const Value& str, int64_t at) {
    std::string_view t = TextView(str);
    int64_t x = (int64_t(img->width) - int64_t(t.size()) * 6 * s) / 2;
    if (x < -1) x = 0;
    if (at > INT32_MAX / 2) return;
    BitmapText(img, int(x), int(at), t, int(s), colour);
  };
  if (text.type == T_STRING) {
    line(text, y);
    return;
  }
  const Value* items = CellsAt(text);
  const int32_t count = RemainingLength(text);
  for (int32_t i = 0; i < count; ++i)
    if (items[i].type == T_STRING) line(items[i], y + int64_t(i) * 9 * s);
}

ImageBuffer* Render(const Value& face, int depth) {
  if (depth > kMaxDepth || face.type != T_OBJECT) return nullptr;
  CheckStack();

  // 1. Size: the face's size; a face without one of positive size takes its image's size.
  const Value* image = ObjectField(face, "image");
  const ImageBuffer* pixels = image ? PixelsOf(*image) : nullptr;
  int64_t w = 1, h = 1;
  if (const Value* size = ObjectFieldOfType(face, "size", T_PAIR)) {
    w = size->pair.x, h = size->pair.y;
    if ((w < 1 || h < 1) && pixels) w = pixels->width, h = pixels->height;
  }
  Value holder;
  MakeImage(&holder, std::max<int64_t>(w, 1), std::max<int64_t>(h, 1));
  ImageBuffer* img = holder.image;
  const size_t n = size_t(img->width) * size_t(img->height);
  for (size_t i = 0; i < n; ++i) img->pixels[i * 4 + 3] = 255;

  // 2. Colour.
  if (const Value* c = ObjectFieldOfType(face, "color", T_TUPLE)) {
    Rgb colour = ColorOf(*c);
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) Paint(img, x, y, colour);
  }

  // 3. Image with effects.
  if (pixels) DrawFaceImage(img, face, *image);

  // 4. DRAW block of the effect.
  const Value* effect = ObjectField(face, "effect");
  Value block;
  if (effect && effect->type != T_NONE && effect->type != T_UNSET && FindDrawBlock(*effect, &block)) {
    ResetDrawGeometry();
    RunDraw(holder, block);
    ResetDrawGeometry();
  }

  // 5. Edge: a one-pixel border.
  if (const Value* edge = ObjectFieldOfType(face, "edge", T_OBJECT)) {
    const Value* c = ObjectFieldOfType(*edge, "color", T_TUPLE);
    const Value* size = ObjectFieldOfType(*edge, "size", T_PAIR);
    if (c && size && (size->pair.x > 0 || size->pair.y > 0)) {
      Rgb colour = ColorOf(*c);
      for (int x = 0; x < img->width; ++x) Paint(img, x, 0, colour), Paint(img, x, img->height - 1, colour);
      for (int y = 0; y < img->height; ++y) Paint(img, 0, y, colour), Paint(img, img->width - 1, y, colour);
    }
  }

  // 6. Text.
  if (const Value* text = ObjectField(face, "text"); text && (text->type == T_STRING || text->type == T_BLOCK))
    DrawFaceText(img, face, *text);

  // 7. Children, each rendered on its own and blitted at its offset.
  auto child = [&](const Value& sub) {
    ImageBuffer* part = Render(sub, depth + 1);
    if (!part) return;
    int64_t ox = 0, oy = 0;
    if (const Value* off = ObjectFieldOfType(sub, "offset", T_PAIR)) ox = off->pair.x, oy = off->pair.y;
    Blit(img, part, int(std::clamp<int64_t>(ox, INT32_MIN / 2, INT32_MAX / 2)),
         int(std::clamp<int64_t>(oy, INT32_MIN / 2, INT32_MAX / 2)), part->width, part->height);
  };
  if (const Value* field = ObjectField(face, "pane")) {
    const Value pane = *field;  // copied: nothing is held by pointer across the recursion
    if (pane.type == T_BLOCK) {
      for (int32_t i = 0; i < RemainingLength(pane); ++i) {
        Value sub = CellsAt(pane)[i];
        if (sub.type == T_OBJECT) child(sub);
      }
    } else if (pane.type == T_OBJECT) {
      child(pane);
    }
  }
  return img;
}

}  // namespace

// Stale transform and clip settings left by an earlier DRAW run must not cut into the face.
Value* FaceToImage(Value* out, const Value& face) {
  if (face.type != T_OBJECT) return MakeNone(out);
  ResetDrawGeometry();
  ImageBuffer* img = Render(face, 0);
  return img ? MakeImageValue(out, img) : MakeNone(out);
}
