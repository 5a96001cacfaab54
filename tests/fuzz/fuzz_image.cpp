// Fuzz target: decoding image files (PNG, JPEG, BMP, GIF, PSD, TGA and the header-only fallback)
// and load of binary data, which also sniffs sound files. A decoded image of modest size is then
// molded and written as PNG, and that PNG must decode to the same pixels. Files that declare a
// large image are skipped: decoding one is slow and memory-bound, not a different path.
#include <stb/stb_image.h>

#include <string>

#include "core/series.h"
#include "eval/natives.h"
#include "graphics/image.h"
#include "harness.h"
#include "syntax/mold.h"

namespace {

constexpr int64_t kMaxChecked = 1 << 16;  // pixels; larger images are only decoded
constexpr int64_t kMaxDecoded = 1 << 22;  // pixels; larger files are skipped
// The collector's heap is capped, so the blank image a damaged header asks for (up to 2^28
// pixels) is refused rather than filling the machine: a refused image must give none cleanly.
constexpr size_t kMaxHeapBytes = size_t(512) << 20;

void CheckPngRoundTrip(const ImageBuffer& img) {
  std::string png;
  if (!EncodePng(img, &png)) std::abort();
  ImageBuffer* back = DecodeImageBuffer(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  if (!back || back->width != img.width || back->height != img.height) std::abort();
  for (int64_t i = 0; i < int64_t(img.width) * img.height; ++i) {
    const uint8_t* a = img.pixels + i * 4;
    const uint8_t* b = back->pixels + i * 4;
    // A fully transparent pixel keeps no colour.
    int compared = a[3] == 255 ? 3 : 0;
    for (int k = compared; k < 4; ++k)
      if (a[k] != b[k]) std::abort();
  }
}

}  // namespace

void FuzzOne(const uint8_t* data, size_t size) {
  static bool capped = false;
  if (!capped) {
    GC_set_max_heap_size(kMaxHeapBytes);
    capped = true;
  }
  int width, height, channels;
  if (size <= 1 << 24 && stbi_info_from_memory(data, int(size), &width, &height, &channels) &&
      int64_t(width) * height > kMaxDecoded)
    return;
  Value image;
  DecodeImage(&image, data, size);
  if (image.type == T_IMAGE) {
    ImageBuffer* img = PixelsOf(image);
    if (!img) std::abort();
    if (ImagePixelCount(image) <= kMaxChecked) {
      MoldText(image);
      Value bytes;
      ImageToBinary(&bytes, image);
      CheckCells(bytes);
      CheckPngRoundTrip(*img);
    }
  }
  Value source, result;
  MakeBinary(&source, data, size);
  Value args[6];
  args[0] = source;
  for (int i = 1; i < 6; ++i) MakeNone(&args[i]);
  N_load(&result, args, 6);
  CheckCells(result);
}
