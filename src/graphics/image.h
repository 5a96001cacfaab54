// Images: the pixel buffer behind image! values, the image! value operations the rest of the
// interpreter calls (make, mold, pixel access, paths, conversion to bytes), decoding image files
// and writing PNG files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value.h"

struct Series;

// width × height pixels, rows top to bottom, four bytes each: red, green, blue, transparency
// (0 opaque, 255 fully transparent). A new buffer is zero-filled: opaque black.
struct ImageBuffer {
  int32_t width;
  int32_t height;
  uint8_t* pixels;  // width * height * 4 bytes (collected, pointer-free)
};

// The largest image made anywhere (1 GiB of pixels); larger requests are refused rather than
// letting a damaged file header or a typo exhaust the machine.
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;

// A new zero-filled buffer; sizes below 1 become 1. Null when the size is above kMaxImagePixels
// or the memory cannot be had.
ImageBuffer* NewImageBuffer(int64_t width, int64_t height);
// A new buffer with the same size and pixels; null when src has no pixels or memory runs out.
ImageBuffer* CopyImageBuffer(const ImageBuffer* src);

// An image! cell over a new blank buffer (sizes below 1 become 1); raises "out-of-memory" when the
// size is beyond kMaxImagePixels.
Value* MakeImage(Value* out, int64_t width, int64_t height);
// An image! cell over an existing buffer, at position 0.
Value* MakeImageValue(Value* out, ImageBuffer* buffer);

// The buffer of an image! value when it has pixel storage, else null.
inline ImageBuffer* PixelsOf(const Value& v) {
  return v.type == T_IMAGE && v.image && v.image->pixels ? v.image : nullptr;
}
inline uint8_t* PixelAt(ImageBuffer* img, int x, int y) {
  return img->pixels + (size_t(y) * size_t(img->width) + size_t(x)) * 4;
}

// ---- series-like access (pick, poke, length?, first ...; positions count pixels) ----

// Width × height, or 0 for an image without pixel storage.
int64_t ImagePixelCount(const Value& image);
// Pixel n (0-based, from the first pixel, ignoring the value's position) as a 4-component tuple
// of its bytes in memory order; none when n is outside the image.
Value* PickImagePixel(Value* out, const Value& image, int64_t n);
// Writes pixel n (0-based, from the first pixel): a tuple sets the first three bytes from its
// first three components and the fourth from its fourth (0 for a 3-component tuple); an integer
// sets the first three bytes to its low byte and the fourth to 0. False, and nothing changed, for
// any other value or an n outside the image.
bool PokeImagePixel(const Value& image, int64_t n, const Value& v);

// ---- conversions ----

// make image! from a spec: a pair (blank image of that size), an integer n (n × n), an image
// (that same image), a block [size colour amount]; anything else a blank 1 × 1 image.
Value* MakeImageFromSpec(Value* out, const Value& spec);
// Molded text of an image ("make image! [WxH #{...}]" with the transparency bytes when any is set).
void WriteImage(Series* out, const Value& image);
// to binary!: every pixel as four bytes, with the first and third stored bytes exchanged.
Value* ImageToBinary(Value* out, const Value& image);

// ---- image files ----

// True when DecodeImage could make an image of the bytes (a decodable file of a known format,
// or a recognised header).
bool LooksLikeImage(const uint8_t* data, size_t length);
// Decodes PNG, JPEG, BMP, GIF (first frame), PSD or TGA data into a new image!. Data that does not
// decode but starts with a recognised GIF, PNG, BMP or JPEG header gives a blank image of the
// declared size. Anything else gives none.
Value* DecodeImage(Value* out, const uint8_t* data, size_t length);
ImageBuffer* DecodeImageBuffer(const uint8_t* data, size_t length);  // null instead of none
// Reads a whole file and decodes it when it is an image; false (and *out untouched) when the file
// cannot be read or is no image.
bool LoadImageFile(Value* out, const char* path);

// A PNG file image of the buffer: 8-bit RGBA, one IDAT chunk. False when compression fails.
bool EncodePng(const ImageBuffer& image, std::string* png);
// Writes the buffer as a PNG file the way save writes files (an old file stays whole when the new
// one cannot be written); false, with the errno of what failed in *error, when it is not written.
bool SaveImagePng(const char* path, const ImageBuffer& image, int* error = nullptr);
// Whether save writes a file of that name as PNG: the name ends in ".png", in any case.
bool HasPngSuffix(std::string_view name);
