// Fuzz target: debase and decompress on any bytes, and the round trips that must give the bytes
// back: debase of enbase in bases 2, 16 and 64, and decompress of compress. The first byte chooses
// the base and a starting position; the rest is the data.
#include <cstring>
#include <string>

#include "core/series.h"
#include "eval/natives.h"
#include "harness.h"

namespace {

Value* Call(NativeFn fn, Value* out, const Value& v, int base) {
  Value args[3];
  args[0] = v;
  MakeLogic(&args[1], base != 0);
  MakeInteger(&args[2], base);
  return fn(out, args, 3);
}

bool SameBytes(const Value& v, const std::string& bytes) {
  return (v.type == T_BINARY || v.type == T_STRING) && size_t(RemainingLength(v)) == bytes.size() &&
         std::memcmp(TextAt(v), bytes.data(), bytes.size()) == 0;
}

}  // namespace

void FuzzOne(const uint8_t* data, size_t size) {
  FuzzReader in{data, size};
  uint8_t flags = in.Byte();
  std::string bytes = in.Rest();
  static const int kBases[] = {2, 16, 64, 0, 7, -1, 85, 10};
  int base = kBases[flags & 7];

  // debase reads any text from its position; decompress takes any binary.
  Value text, binary, result;
  MakeStringOfType(&text, T_STRING, bytes.data(), bytes.size());
  if (!bytes.empty()) text.index = int32_t((flags >> 3) % bytes.size());
  CheckCells(*Call(N_debase, &result, text, base));
  MakeBinary(&binary, bytes.data(), bytes.size());
  CheckCells(*Call(N_decompress, &result, binary, 0));
  // Past the two header bytes the deflate stream itself is read.
  std::string wrapped = "\x78\x9C" + bytes;
  MakeBinary(&binary, wrapped.data(), wrapped.size());
  CheckCells(*Call(N_decompress, &result, binary, 0));

  // Round trips. enbase reads a binary from its head.
  MakeBinary(&binary, bytes.data(), bytes.size());
  Value encoded, decoded;
  Call(N_enbase, &encoded, binary, base);
  Call(N_debase, &decoded, encoded, base);
  if (!SameBytes(decoded, bytes)) std::abort();
  Value packed, unpacked;
  Call(N_compress, &packed, binary, 0);
  Call(N_decompress, &unpacked, packed, 0);
  if (!SameBytes(unpacked, bytes)) std::abort();
}
