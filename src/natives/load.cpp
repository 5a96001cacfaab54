// Loading and doing: load and do on text, binaries, blocks, files and functions.
#include <sys/stat.h>

#include <string>

#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "graphics/image.h"
#include "natives/files.h"
#include "natives/library.h"
#include "net/protocols.h"
#include "net/sound.h"
#include "syntax/loader.h"

namespace {

// A loaded block of exactly one value gives that value.
Value* Unwrap(Value* result) {
  if (result->type == T_BLOCK && result->series->length == 1) *result = result->series->cells[0];
  return result;
}

// The host path of a file! (relative to the script base directory). A path the host cannot be
// given (it holds a zero byte) is reported as a file that cannot be opened.
std::string HostPath(const Value& file) {
  std::string path = LocalPath(file);
  if (!UsableHostPath(path)) RaiseError("cannot-open", path.c_str());
  return path;
}

}  // namespace

Value* N_load(Value* result, Value* args, int count) {
  const Value& source = args[0];
  if (RefUsed(args, count, 3) && (source.type == T_STRING || source.type == T_FILE))
    return LoadLibraryValue(result, source);  // load/library
  switch (source.type) {
    case T_STRING:
    case T_BINARY:
      if (source.type == T_BINARY) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(TextAt(source));
        if (LooksLikeImage(bytes, size_t(RemainingLength(source))) &&
            DecodeImage(result, bytes, size_t(RemainingLength(source)))->type == T_IMAGE)
          return result;
        if (WaveToSound(result, bytes, size_t(RemainingLength(source)))) return result;
      }
      LoadText(result, std::string(TextAt(source), size_t(RemainingLength(source))).c_str());
      return Unwrap(result);
    case T_FILE: {
      std::string path = HostPath(source);
      // A directory gives its listing (or cannot-open without a trailing separator).
      if (ReadDirectoryTarget(result, path)) return result;
      if (LoadImageFile(result, path.c_str())) return result;
      if (LoadWaveFile(result, path.c_str())) return result;
      LoadFile(result, path.c_str());
      return Unwrap(result);
    }
    case T_URL: {
      // The resource is read as text, then taken like binary data: image, sound or source.
      Value text;
      if (!ReadUrlText(&text, source)) return MakeNone(result);
      Value data;
      MakeBinary(&data, TextAt(text), size_t(RemainingLength(text)));
      return N_load(result, &data, 1);
    }
    default:
      *result = source;
      return result;
  }
}

Value* N_do(Value* result, Value* args, int) {
  Value v = args[0];
  switch (v.type) {
    case T_STRING: {
      Value block;
      LoadText(&block, std::string(TextAt(v), size_t(RemainingLength(v))).c_str());
      return DoBlock(result, block);
    }
    case T_BLOCK:
    case T_PAREN: return DoBlock(result, v);
    case T_FILE: {
      Value block;
      std::string path = HostPath(v);
      // The host opens a directory like a file; there is no script in it to load.
      struct stat st;
      if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RaiseError("cannot-open", FullHostPath(path).c_str());
      LoadFile(&block, path.c_str());
      return DoBlock(result, block);
    }
    case T_FUNCTION:
    case T_NATIVE:
    case T_ROUTINE: return CallWithArgs(result, v.func, nullptr, 0);
    case T_ERROR: RaiseErrorValue(v.error);
    default:
      *result = v;
      return result;
  }
}
