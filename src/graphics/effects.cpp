// The effect pipeline over face images, emboss, the crop lookup and the RGB/HSV conversions.
// Effects change red, green and blue only, except key, which sets transparency.
#include "graphics/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/series.h"

namespace {

// Compares canonical symbols, interning the name again on every call.
bool IsWord(const Value& v, const char* name) { return v.type == T_WORD && SymCanon(v.sym) == SymCanon(Intern(name)); }

// NaN gives 0, and values beyond about ±9.2e18 saturate to the int64 limits. Everything else
// truncates toward zero.
int64_t WholePart(double d) {
  if (!(d == d)) return 0;
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return int64_t(d);
}

// An integer, or a decimal's whole part; `otherwise` for anything else.
int64_t NumberOr(const Value& v, int64_t otherwise) {
  if (v.type == T_INTEGER) return v.integer;
  if (v.type == T_DECIMAL) return WholePart(v.decimal);
  return otherwise;
}

uint8_t Clamp255(int64_t v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

size_t PixelCount(const ImageBuffer* img) { return size_t(img->width) * size_t(img->height); }

// Swaps 4-byte pixels from both ends of each row toward the middle; an odd width leaves the middle
// column in place.
void FlipHorizontal(ImageBuffer* img) {
  for (int y = 0; y < img->height; ++y)
    for (int a = 0, b = img->width - 1; a < b; ++a, --b) {
      uint8_t t[4];
      std::memcpy(t, PixelAt(img, a, y), 4);
      std::memcpy(PixelAt(img, a, y), PixelAt(img, b, y), 4);
      std::memcpy(PixelAt(img, b, y), t, 4);
    }
}

// Swaps whole rows from the top and bottom through one row buffer. If that buffer cannot be
// allocated, the image is left unflipped.
void FlipVertical(ImageBuffer* img) {
  size_t row = size_t(img->width) * 4;
  uint8_t* t = static_cast<uint8_t*>(std::malloc(row));
  if (!t) return;
  for (int a = 0, b = img->height - 1; a < b; ++a, --b) {
    std::memcpy(t, PixelAt(img, 0, a), row);
    std::memcpy(PixelAt(img, 0, a), PixelAt(img, 0, b), row);
    std::memcpy(PixelAt(img, 0, b), t, row);
  }
  std::free(t);
}

// 90 degrees clockwise: a height × width image where source (x, y) lands on (height - 1 - y, x).
ImageBuffer* QuarterTurn(ImageBuffer* src) {
  // Returns null when the new buffer cannot be made.
  ImageBuffer* dst = NewImageBuffer(src->height, src->width);
  if (!dst) return nullptr;
  for (int y = 0; y < src->height; ++y)
    for (int x = 0; x < src->width; ++x) std::memcpy(PixelAt(dst, src->height - 1 - y, x), PixelAt(src, x, y), 4);
  return dst;
}

// 3 × 3 convolution of red, green and blue read from a copy; neighbours outside the image are the
// nearest edge pixels; the sum divided (toward zero) by the divisor, plus the bias, limited to
// 0 .. 255.
void Convolve(ImageBuffer* img, const int kernel[9], int divisor, int bias) {
  // Reading from a copy stops pixels that are already written from feeding later sums. If the copy
  // fails, nothing changes.
  ImageBuffer* src = CopyImageBuffer(img);
  if (!src) return;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int ky = -1; ky <= 1; ++ky)
        for (int kx = -1; kx <= 1; ++kx) {
          int k = kernel[(ky + 1) * 3 + kx + 1];
          if (!k) continue;
          int nx = std::clamp(x + kx, 0, img->width - 1), ny = std::clamp(y + ky, 0, img->height - 1);
          const uint8_t* p = PixelAt(src, nx, ny);
          for (int c = 0; c < 3; ++c) sum[c] += k * p[c];
        }
      uint8_t* d = PixelAt(img, x, y);
      for (int c = 0; c < 3; ++c) d[c] = Clamp255(sum[c] / divisor + bias);
    }
}

// Blur averages the centre and its four neighbours over 5. Sharpen's weights sum to 4 with divisor
// 4, so flat areas keep their value. Emboss's weights sum to 0, so flat areas become the bias.
constexpr int kBlur[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
constexpr int kSharpen[9] = {0, -1, 0, -1, 8, -1, 0, -1, 0};
constexpr int kEmboss[9] = {-1, -1, 0, -1, 0, 1, 0, 1, 1};

template <typename Fn>
void EachPixel(ImageBuffer* img, Fn fn) {
  size_t n = PixelCount(img);
  for (size_t i = 0; i < n; ++i) fn(img->pixels + i * 4);
}

// If none of these words appears anywhere in the effect block, ApplyEffects makes no copy and
// returns null.
const char* const kPipelineWords[] = {"flip",     "rotate", "invert",  "grayscale", "key",
                                      "colorize", "blur",   "sharpen", "luma",      "multiply"};

bool NamesAnEffect(const Value* items, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    for (const char* w : kPipelineWords)
      if (IsWord(items[i], w)) return true;
  return false;
}

}  // namespace

void EmbossImage(ImageBuffer* img) {
  // Bias 127 turns flat areas mid grey.
  if (img && img->pixels) Convolve(img, kEmboss, 1, 127);
}

// The words are applied in order to a fresh copy, and any other value is skipped one at a time.
// Returns null when there is no image, no block or no effect word.
ImageBuffer* ApplyEffects(const Value& image, const Value& effect) {
  if (effect.type != T_BLOCK || !PixelsOf(image)) return nullptr;
  const Value* items = CellsAt(effect);
  const int32_t count = RemainingLength(effect);
  if (!NamesAnEffect(items, count)) return nullptr;
  ImageBuffer* img = CopyImageBuffer(image.image);
  if (!img) return nullptr;
  for (int32_t i = 0; i < count;) {
    const Value& w = items[i++];
    bool more = i < count;
    const Value* next = more ? &items[i] : nullptr;
    if (IsWord(w, "flip")) {
      // A pair picks the axes: a nonzero x mirrors left–right and a nonzero y top–bottom. flip
      // without a pair mirrors left–right.
      if (next && next->type == T_PAIR) {
        ++i;
        if (next->pair.x != 0) FlipHorizontal(img);
        if (next->pair.y != 0) FlipVertical(img);
      } else {
        FlipHorizontal(img);
      }
    } else if (IsWord(w, "rotate")) {
      if (!next) break;
      ++i;
      int64_t n = NumberOr(*next, 0);
      // Rounds to the nearest quarter turn: 100 gives 1 turn, 135 gives 2, and −90 becomes 270,
      // giving 3.
      int turns = int((((n % 360) + 360) % 360 + 45) / 90 % 4);
      for (int t = 0; t < turns; ++t) {
        ImageBuffer* turned = QuarterTurn(img);
        // If a turn cannot be allocated, the image turned so far is returned and the remaining
        // effects are skipped.
        if (!turned) return img;
        img = turned;
      }
    } else if (IsWord(w, "invert")) {
      EachPixel(img, [](uint8_t* p) { p[0] = 255 - p[0], p[1] = 255 - p[1], p[2] = 255 - p[2]; });
    } else if (IsWord(w, "blur")) {
      Convolve(img, kBlur, 5, 0);
    } else if (IsWord(w, "sharpen")) {
      Convolve(img, kSharpen, 4, 0);
    } else if (IsWord(w, "luma")) {
      if (!next) break;
      ++i;
      // The amount is added to each channel, which is then limited to 0..255.
      int64_t n = std::clamp<int64_t>(NumberOr(*next, 0), -256, 256);
      EachPixel(img, [n](uint8_t* p) {
        for (int c = 0; c < 3; ++c) p[c] = Clamp255(p[c] + n);
      });
    } else if (IsWord(w, "multiply")) {
      if (!next) break;
      ++i;
      if (next->type == T_TUPLE) {
        int m[3];
        for (int c = 0; c < 3; ++c) m[c] = c < next->len ? next->tuple[c] : 0;
        EachPixel(img, [&m](uint8_t* p) {
          for (int c = 0; c < 3; ++c) {
            int v = p[c] * m[c];
            // 128 is the unit factor: channel 100 times 64 gives 50. Products above 32767 saturate
            // to 255. A non-tuple argument is consumed and ignored.
            p[c] = uint8_t(v > 32767 ? 255 : v / 128);
          }
        });
      }
    } else if (IsWord(w, "grayscale")) {
      // Integer weights of 30, 59 and 11 percent, so pure red 255 gives 76.
      EachPixel(img, [](uint8_t* p) { p[0] = p[1] = p[2] = uint8_t((30 * p[0] + 59 * p[1] + 11 * p[2]) / 100); });
    } else if (IsWord(w, "key")) {
      if (!next) break;
      // Only an exact red, green and blue match is keyed. A non-tuple after key is left in place
      // and read next.
      if (next->type == T_TUPLE) {
        ++i;
        uint8_t k[3];
        for (int c = 0; c < 3; ++c) k[c] = c < next->len ? next->tuple[c] : 0;
        EachPixel(img, [&k](uint8_t* p) {
          if (p[0] == k[0] && p[1] == k[1] && p[2] == k[2]) p[3] = 255;
        });
      }
    } else if (IsWord(w, "colorize")) {
      // Needs a tuple plus one more value; without both, only the word is skipped. The second
      // value is the strength (128 when it is not a number, limited to 0..255) and is consumed
      // either way. Strength 128 with tint 255 over channel 0 gives 128.
      if (i + 1 >= count || next->type != T_TUPLE) continue;
      const Value& t = *next;
      int64_t a = std::clamp<int64_t>(NumberOr(items[i + 1], 128), 0, 255);
      i += 2;
      int tc[3];
      for (int c = 0; c < 3; ++c) tc[c] = c < t.len ? t.tuple[c] : 0;
      EachPixel(img, [&tc, a](uint8_t* p) {
        for (int c = 0; c < 3; ++c) p[c] = uint8_t((tc[c] * a + p[c] * (255 - a)) / 255);
      });
    }
  }
  return img;
}

bool EffectCropOffset(const Value& effect, int64_t* x, int64_t* y) {
  if (effect.type != T_BLOCK) return false;
  const Value* items = CellsAt(effect);
  const int32_t count = RemainingLength(effect);
  // The first crop followed by a pair wins. A crop followed by anything else is passed over.
  for (int32_t i = 0; i + 1 < count; ++i)
    if (IsWord(items[i], "crop") && items[i + 1].type == T_PAIR) {
      *x = items[i + 1].pair.x;
      *y = items[i + 1].pair.y;
      return true;
    }
  return false;
}

void RgbToHsv(const uint8_t rgb[3], uint8_t hsv[3]) {
  double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
  double s = max == 0 ? 0 : d / max;
  double h = 0;
  if (d > 0) {
    if (max == r)
      h = 60 * (g - b) / d;
    else if (max == g)
      h = 60 * ((b - r) / d + 2);
    else
      h = 60 * ((r - g) / d + 4);
    if (h < 0) h += 360;
    // A nonzero-saturation hue of 0 degrees is stored as 360, so pure red gets hue 255. A grey,
    // where d is 0, keeps hue 0.
    if (h == 0) h = 360;
  }
  hsv[0] = Clamp255(int64_t(h * 255 / 360));
  // The small bias stops a product that lands just below a whole number from truncating one lower.
  hsv[1] = Clamp255(int64_t(s * 255 + 0.0001));
  hsv[2] = Clamp255(int64_t(max * 255 + 0.0001));
}

void HsvToRgb(const uint8_t hsv[3], uint8_t rgb[3]) {
  double v = hsv[2] / 255.0;
  double c = v * hsv[1] / 255.0;
  // Hue 255 maps back to 360 degrees. That falls in the last sector with x 0, so it returns red,
  // matching RgbToHsv.
  double h = hsv[0] * 360.0 / 255.0;
  double x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1));
  double m = v - c;
  double r, g, b;
  if (h < 60)
    r = c, g = x, b = 0;
  else if (h < 120)
    r = x, g = c, b = 0;
  else if (h < 180)
    r = 0, g = c, b = x;
  else if (h < 240)
    r = 0, g = x, b = c;
  else if (h < 300)
    r = x, g = 0, b = c;
  else
    r = c, g = 0, b = x;
  // Rounds each channel to nearest and limits it to 0..255.
  rgb[0] = Clamp255(int64_t((r + m) * 255 + 0.5));
  rgb[1] = Clamp255(int64_t((g + m) * 255 + 0.5));
  rgb[2] = Clamp255(int64_t((b + m) * 255 + 0.5));
}
