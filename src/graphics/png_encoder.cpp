// Writing PNG files: 8-bit RGBA, unfiltered scanlines deflated into a single IDAT chunk.
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "graphics/image.h"
#include "natives/files.h"

namespace {

void PutBe32(std::string* out, uint32_t v) {
  // Bytes are written most significant first, as PNG's big-endian fields require.
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out->append(b, 4);
}

// Length, type, data and the CRC-32 of type and data.
void PutChunk(std::string* out, const char* type, const uint8_t* data, size_t length) {
  // The length counts only the data. The CRC covers the type and data bytes, from start to the
  // current end.
  PutBe32(out, uint32_t(length));
  size_t start = out->size();
  out->append(type, 4);
  if (length) out->append(reinterpret_cast<const char*>(data), length);
  // crc32 with a null buffer returns zlib's initial CRC value.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out->data() + start), out->size() - start);
  PutBe32(out, uint32_t(crc));
}

}  // namespace

bool EncodePng(const ImageBuffer& image, std::string* png) {
  if (!image.pixels || image.width < 1 || image.height < 1) return false;
  const size_t w = size_t(image.width), h = size_t(image.height);
  // Each scanline is one filter byte followed by four bytes per pixel; a 3-pixel row takes 13
  // bytes.
  const size_t stride = 1 + w * 4;
  std::vector<uint8_t> raw(stride * h);
  for (size_t y = 0; y < h; ++y) {
    uint8_t* row = raw.data() + y * stride;
    row[0] = 0;  // filter type None
    const uint8_t* src = image.pixels + y * w * 4;
    for (size_t x = 0; x < w; ++x) {
      uint8_t* d = row + 1 + x * 4;
      d[0] = src[x * 4], d[1] = src[x * 4 + 1], d[2] = src[x * 4 + 2];
      // PNG alpha is opacity, the inverse of the buffer's transparency: a stored 0 (opaque)
      // becomes 255, and 255 becomes 0.
      d[3] = uint8_t(255 - src[x * 4 + 3]);
    }
  }
  // compressBound gives the worst-case size. compress2 then lowers packedLength to the real
  // compressed length, which is the length the IDAT chunk uses.
  uLongf packedLength = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedLength);
  if (compress2(packed.data(), &packedLength, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;

  png->clear();
  png->append("\x89PNG\r\n\x1a\n", 8);
  uint8_t header[13];
  for (int i = 0; i < 4; ++i) {
    // Width fills header bytes 0 to 3 and height fills bytes 4 to 7, most significant byte first.
    header[i] = uint8_t(uint32_t(image.width) >> (24 - 8 * i));
    header[4 + i] = uint8_t(uint32_t(image.height) >> (24 - 8 * i));
  }
  header[8] = 8;   // bits per channel
  header[9] = 6;   // colour type: RGB with alpha
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering
  header[12] = 0;  // not interlaced
  PutChunk(png, "IHDR", header, sizeof header);
  PutChunk(png, "IDAT", packed.data(), packedLength);
  PutChunk(png, "IEND", nullptr, 0);
  return true;
}

bool SaveImagePng(const char* path, const ImageBuffer& image, int* error) {
  std::string png;
  // A failure to encode is reported as ENOMEM. Otherwise, WriteFileWhole's result becomes the
  // error code, and 0 means the file was written.
  int failed = EncodePng(image, &png) ? WriteFileWhole(path, png) : ENOMEM;
  if (error) *error = failed;
  return failed == 0;
}

bool HasPngSuffix(std::string_view name) {
  // A name shorter than four characters cannot end in ".png"; "A.PNG" matches, but "png" does not.
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'p' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'n' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 'g';
}
