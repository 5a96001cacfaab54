// Decoding image files: PNG, JPEG, BMP, GIF, PSD and TGA through stb_image, and the header-only
// fallback that gives a blank image of the declared size for data that does not decode.
#include <stb/stb_image.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/image.h"

namespace {

bool StartsWith(const uint8_t* data, size_t length, const char* magic, size_t n) {
  return length >= n && std::memcmp(data, magic, n) == 0;
}

// stb_image also reads Radiance HDR, Softimage PIC and binary PNM; those are not image files
// here, so data with their signatures never reaches it.
bool IsOtherStbFormat(const uint8_t* data, size_t length) {
  return StartsWith(data, length, "#?RADIANCE\n", 11) || StartsWith(data, length, "#?RGBE\n", 7) ||
         StartsWith(data, length, "\x53\x80\xF6\x34", 4) || StartsWith(data, length, "P5", 2) ||
         StartsWith(data, length, "P6", 2);
}

bool StbUsable(const uint8_t* data, size_t length) {
  return length > 0 && length <= size_t(INT_MAX) && !IsOtherStbFormat(data, length);
}

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }

// The size a recognised header declares, for data the decoder could not read.
bool DeclaredSize(const uint8_t* p, size_t n, int64_t* w, int64_t* h) {
  if (n > 10 && StartsWith(p, n, "GIF8", 4)) {
    *w = Le16(p + 6), *h = Le16(p + 8);
    return true;
  }
  if (n >= 25 && StartsWith(p, n, "\x89PNG", 4)) {
    *w = Be32(p + 16), *h = Be32(p + 20);
    return true;
  }
  if (n > 26 && StartsWith(p, n, "BM", 2)) {
    *w = int32_t(Le32(p + 18));
    *h = int32_t(Le32(p + 22));
    if (*h < 0) *h = -*h;
    return true;
  }
  if (n > 4 && p[0] == 0xFF && p[1] == 0xD8) {
    size_t i = 2;
    while (i + 9 < n) {
      if (p[i] != 0xFF) {
        ++i;
      } else if (p[i + 1] >= 0xC0 && p[i + 1] <= 0xC3) {
        *h = Be16(p + i + 5), *w = Be16(p + i + 7);
        return true;
      } else {
        uint32_t segment = Be16(p + i + 2);
        if (segment < 2) break;
        i += 2 + segment;
      }
    }
  }
  return false;
}

// A declared size the fallback can honour: sizes below 1 are raised to 1, absurd ones refused.
// A blank image made from a few header bytes is held to 16 M pixels (64 MB), so that a tiny file
// cannot make the program allocate a gigabyte.
constexpr int64_t kMaxFallbackPixels = int64_t(1) << 24;
bool FitsFallback(int64_t w, int64_t h) {
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  return w <= kMaxFallbackPixels && h <= kMaxFallbackPixels && w * h <= kMaxFallbackPixels;
}

// Whether data starting with these bytes can be an image: a known signature, or a header stb_image
// accepts on its own (TGA has no signature).
bool MayStartAnImage(const uint8_t* p, size_t n) {
  if (StartsWith(p, n, "\x89PNG", 4) || StartsWith(p, n, "GIF8", 4) || StartsWith(p, n, "BM", 2) ||
      StartsWith(p, n, "\xFF\xD8", 2) || StartsWith(p, n, "8BPS", 4))
    return true;
  int w, h, channels;
  return StbUsable(p, n) && stbi_info_from_memory(p, int(n), &w, &h, &channels);
}

}  // namespace

ImageBuffer* DecodeImageBuffer(const uint8_t* data, size_t length) {
  if (!data) return nullptr;
  if (StbUsable(data, length)) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, int(length), &w, &h, &channels, 4);
    if (rgba) {
      ImageBuffer* img = w > 0 && h > 0 ? NewImageBuffer(w, h) : nullptr;
      if (img) {
        size_t n = size_t(w) * size_t(h);
        for (size_t i = 0; i < n; ++i) {
          const stbi_uc* s = rgba + i * 4;
          uint8_t* d = img->pixels + i * 4;
          if (s[3] == 0) {
            d[3] = 255;  // fully transparent pixels carry no colour
            continue;
          }
          d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = uint8_t(255 - s[3]);
        }
      }
      stbi_image_free(rgba);
      return img;
    }
  }
  int64_t w, h;
  if (DeclaredSize(data, length, &w, &h) && FitsFallback(w, h)) return NewImageBuffer(w, h);
  return nullptr;
}

bool LooksLikeImage(const uint8_t* data, size_t length) {
  if (!data) return false;
  int w, h, channels;
  if (StbUsable(data, length) && stbi_info_from_memory(data, int(length), &w, &h, &channels) && w > 0 && h > 0)
    return true;
  int64_t dw, dh;
  return DeclaredSize(data, length, &dw, &dh) && FitsFallback(dw, dh);
}

Value* DecodeImage(Value* out, const uint8_t* data, size_t length) {
  ImageBuffer* img = DecodeImageBuffer(data, length);
  return img ? MakeImageValue(out, img) : MakeNone(out);
}

bool LoadImageFile(Value* out, const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  // Most files loaded are scripts: their first bytes settle it without reading the rest.
  uint8_t head[64];
  size_t headLength = std::fread(head, 1, sizeof head, f);
  if (!MayStartAnImage(head, headLength)) {
    std::fclose(f);
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(head), headLength);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!LooksLikeImage(data, bytes.size())) return false;
  ImageBuffer* img = DecodeImageBuffer(data, bytes.size());
  if (!img) return false;
  MakeImageValue(out, img);
  return true;
}
