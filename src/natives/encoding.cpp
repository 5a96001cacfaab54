// Encodings, checksums and compression: enbase, debase, checksum, compress, decompress.
// The digests live in digest.cpp; deflate and inflate are zlib's. Apart from checksum's argument
// checks nothing here raises: bad input gives an empty result, the value unchanged, or none.
#include "natives/encoding.h"

#include <zlib.h>

#include "core/errors.h"
#include "core/series.h"
#include "eval/natives.h"
#include "natives/digest.h"
#include "syntax/base_encoding.h"

namespace {

// The base named by an enbase/debase call: the third cell when it is an integer, else 64. Any
// integer other than 2 and 16 means base 64.
int RequestedBase(const Value* args, int count) {
  if (count < 3 || args[2].type != T_INTEGER) return 64;
  if (args[2].integer == 2 || args[2].integer == 16) return int(args[2].integer);
  return 64;
}

struct ByteSpan {
  const uint8_t* data;
  size_t length;
};

// The bytes of a string-like value from its position to its tail.
ByteSpan FromPosition(const Value& v) { return {v.series->bytes + ClampedIndex(v), size_t(RemainingLength(v))}; }

// The types checksum takes its data and keys from.
bool IsChecksumInput(const Value& v) { return v.type == T_BINARY || IsAnyString(v.type); }

[[noreturn]] void ExpectArg(const char* argument, const char* types) {
  LastError().expectedTypes = types;
  RaiseError("expect-arg", "checksum", argument);
}

// Releases a zlib stream however the call ends.
struct InflateGuard {
  z_stream* stream;
  ~InflateGuard() { inflateEnd(stream); }
};
struct DeflateGuard {
  z_stream* stream;
  ~DeflateGuard() { deflateEnd(stream); }
};

}  // namespace

// ---- enbase and debase ----

Value* N_enbase(Value* result, Value* args, int count) {
  const Value& v = args[0];
  ByteSpan in{nullptr, 0};
  if (v.type == T_STRING)
    in = FromPosition(v);
  else if (v.type == T_BINARY)
    in = {v.series->bytes, size_t(v.series->length)};  // the whole series
  int base = RequestedBase(args, count);
  int64_t estimate = int64_t(in.length) * (base == 2 ? 8 : 2) + 4;
  Series* out = NewSeries(SK_TEXT, estimate < kMaxSeriesLength ? estimate : kMaxSeriesLength);
  if (in.length > 0) EncodeBase(in.data, in.length, base, out);
  return MakeSeriesValue(result, T_STRING, out);
}

Value* N_debase(Value* result, Value* args, int count) {
  const Value& v = args[0];
  ByteSpan in{nullptr, 0};
  if (v.type == T_STRING) in = FromPosition(v);
  Series* out = NewSeries(SK_BYTES, int64_t(in.length / 2) + 1);
  if (in.length > 0) DecodeBase(in.data, in.length, RequestedBase(args, count), out);
  return MakeSeriesValue(result, T_BINARY, out);
}

// ---- checksum ----

Value* N_checksum(Value* result, Value* args, int count) {
  enum { DATA, TCP, SECURE, HASH, SIZE, METHOD, WORD, KEY, KEY_VALUE };
  const Value& data = args[DATA];
  if (!IsChecksumInput(data)) ExpectArg("data", "any-string!");
  bool secure = RefUsed(args, count, SECURE);
  bool useMethod = RefUsed(args, count, METHOD);
  bool md5 = false;
  if (useMethod) {
    const Value& word = args[WORD];
    if (word.type != T_WORD && word.type != T_LIT_WORD) ExpectArg("word", "word!");
    if (SameName(word.sym, Intern("md5")))
      md5 = true;
    else if (!SameName(word.sym, Intern("sha1")))
      RaiseError("invalid-arg", SymName(word.sym));
  }
  ByteSpan in = FromPosition(data);

  if (RefUsed(args, count, KEY)) {
    const Value& keyValue = args[KEY_VALUE];
    if (!IsChecksumInput(keyValue)) ExpectArg("key-value", "any-string!");
    ByteSpan key = FromPosition(keyValue);
    uint8_t digest[kSha1Size];
    size_t n = 0;
    HmacDigest(!(md5 && !secure), key.data, key.length, in.data, in.length, digest, &n);
    return MakeBinary(result, digest, n);
  }
  if (secure || useMethod) {
    uint8_t digest[kSha1Size];
    if (md5) {
      Md5Digest(in.data, in.length, digest);
      return MakeBinary(result, digest, kMd5Size);
    }
    Sha1Digest(in.data, in.length, digest);
    return MakeBinary(result, digest, kSha1Size);
  }
  if (RefUsed(args, count, TCP)) return MakeInteger(result, TcpChecksum(in.data, in.length));
  if (RefUsed(args, count, HASH)) {
    const Value& size = args[SIZE];
    if (size.type != T_INTEGER) ExpectArg("size", "integer!");
    uint32_t hash = StringHash(in.data, in.length);
    return MakeInteger(result, size.integer > 1 ? int64_t(uint64_t(hash) % uint64_t(size.integer)) : 0);
  }
  return MakeInteger(result, Crc24(in.data, in.length));
}

// ---- compress and decompress ----

bool CompressBytes(const uint8_t* bytes, size_t n, Series* out) {
  if (n > uint64_t(kMaxSeriesLength)) return false;
  // zlib's bound for one-call deflate of n bytes, and four bytes for the length trailer.
  uint64_t bound = n + n / 4096 + n / 16384 + n / (uint64_t(1) << 25) + 13;
  if (bound + 4 > uint64_t(kMaxSeriesLength)) return false;
  z_stream zs{};
  if (deflateInit(&zs, 6) != Z_OK) return false;
  DeflateGuard guard{&zs};
  EnsureCapacity(out, out->length + int64_t(bound) + 4);
  zs.next_in = const_cast<Bytef*>(bytes);
  zs.avail_in = uInt(n);
  zs.next_out = out->bytes + out->length;
  zs.avail_out = uInt(bound);
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) return false;
  out->length += int32_t(zs.total_out);
  uint8_t trailer[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  AppendBytes(out, trailer, 4);
  return true;
}

bool InflateBytes(const uint8_t* bytes, size_t n, Series* out) {
  if (n < 2 || bytes[0] != 0x78) return false;
  // The second header byte is not checked; the deflate blocks follow it, and whatever comes after
  // the final block (the Adler-32 sum, the length trailer) is not read.
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return false;
  InflateGuard guard{&zs};
  zs.next_in = const_cast<Bytef*>(bytes + 2);
  zs.avail_in = uInt(n - 2);
  for (;;) {
    if (out->capacity - out->length == 0) {
      if (out->capacity >= kMaxSeriesLength) return false;  // the output could not be held
      EnsureCapacity(out, int64_t(out->capacity) + 1);
    }
    zs.next_out = out->bytes + out->length;
    zs.avail_out = uInt(out->capacity - out->length);
    int status = inflate(&zs, Z_NO_FLUSH);
    out->length = int32_t(zs.next_out - out->bytes);
    out->bytes[out->length] = 0;
    if (status == Z_STREAM_END) return true;
    // Bad data or no memory; or room left over, meaning the input ran out before the final block.
    if (status != Z_OK && status != Z_BUF_ERROR) return false;
    if (zs.avail_out != 0) return false;
  }
}

Value* N_compress(Value* result, Value* args, int) {
  const Value& v = args[0];
  ByteSpan in;
  if (v.type == T_STRING)
    in = FromPosition(v);
  else if (v.type == T_BINARY)
    in = {v.series->bytes, size_t(v.series->length)};  // the whole series
  else {
    *result = v;  // anything else passes through
    return result;
  }
  Series* out = NewSeries(SK_BYTES, 16);
  if (!CompressBytes(in.data, in.length, out)) return MakeNone(result);
  return MakeSeriesValue(result, T_BINARY, out);
}

Value* N_decompress(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type != T_BINARY) {
    *result = v;
    return result;
  }
  Series* out = NewSeries(SK_TEXT, 1024);
  if (!InflateBytes(v.series->bytes, size_t(v.series->length), out)) return MakeNone(result);
  return MakeSeriesValue(result, T_STRING, out);
}
