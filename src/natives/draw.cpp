// Graphics and text-metric natives: draw runs the DRAW dialect; size-text, textinfo,
// caret-to-offset and offset-to-caret measure face text with the estimated metrics.
#include "graphics/draw.h"

#include "eval/natives.h"
#include "graphics/image.h"
#include "view/text_metrics.h"

// draw image commands: into an image in place, or into a new opaque black image of a size.
Value* N_draw(Value* result, Value* args, int) {
  Value target = args[0];
  if (target.type == T_PAIR)
    MakeImage(&target, target.pair.x, target.pair.y);
  else if (target.type != T_IMAGE)
    return *result = args[0], result;
  RunDraw(target, args[1]);
  *result = target;
  return result;
}

Value* N_size_text(Value* result, Value* args, int) { return SizeText(result, args[0]); }

Value* N_textinfo(Value* result, Value* args, int) {
  TextInfo(args[0], args[1], args[2]);
  return MakeNone(result);
}

Value* N_caret_to_offset(Value* result, Value* args, int) { return CaretToOffset(result, args[0], args[1]); }

Value* N_offset_to_caret(Value* result, Value* args, int) { return OffsetToCaret(result, args[0], args[1]); }
