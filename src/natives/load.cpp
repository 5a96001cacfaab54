// Loading and doing: load and do on text, binaries, blocks, files and functions.
#include <string>

#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "graphics/image.h"
#include "syntax/loader.h"

namespace {

// A loaded block of exactly one value gives that value.
Value* Unwrap(Value* result) {
  if (result->type == T_BLOCK && result->series->length == 1) *result = result->series->cells[0];
  return result;
}

std::string PathText(const Value& file) { return std::string(TextAt(file), size_t(RemainingLength(file))); }

}  // namespace

Value* N_load(Value* result, Value* args, int) {
  const Value& source = args[0];
  switch (source.type) {
    case T_STRING:
    case T_BINARY:
      if (source.type == T_BINARY) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(TextAt(source));
        if (LooksLikeImage(bytes, size_t(RemainingLength(source))) &&
            DecodeImage(result, bytes, size_t(RemainingLength(source)))->type == T_IMAGE)
          return result;
      }
      LoadText(result, std::string(TextAt(source), size_t(RemainingLength(source))).c_str());
      return Unwrap(result);
    case T_FILE:
      if (LoadImageFile(result, PathText(source).c_str())) return result;
      LoadFile(result, PathText(source).c_str());
      return Unwrap(result);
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
      LoadFile(&block, PathText(v).c_str());
      return DoBlock(result, block);
    }
    case T_FUNCTION:
    case T_NATIVE:
    case T_ROUTINE: return CallWithArgs(result, v.func, nullptr, 0);
    default:
      *result = v;
      return result;
  }
}
