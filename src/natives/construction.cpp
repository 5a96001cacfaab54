// Construction: make.
#include "core/errors.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "graphics/image.h"
#include "natives/construction.h"

namespace {
MakerFn g_makers[kTypeCount];
}

void RegisterMaker(int type, MakerFn fn) { g_makers[type] = fn; }

Value* N_make(Value* result, Value* args, int count) {
  const Value& type = args[0];
  if (type.type == T_DATATYPE && g_makers[type.integer]) return g_makers[type.integer](result, args, count);
  if (type.type == T_OBJECT) return MakeObjectFromSpec(result, type.object, args[1]);
  if (type.type == T_DATATYPE) {
    switch (type.integer) {
      case T_OBJECT: return MakeObjectFromSpec(result, nullptr, args[1]);
      case T_FUNCTION: return MakeFunctionValue(result, MakeFunction(args[1], args[2]));
      case T_IMAGE: return MakeImageFromSpec(result, args[1]);
      default: break;
    }
  }
  RaiseNotImplemented();
}
