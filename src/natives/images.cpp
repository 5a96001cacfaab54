// Image natives: the colour-space conversions rgb-to-hsv and hsv-to-rgb.
#include "eval/natives.h"
#include "graphics/effects.h"

namespace {

// The first three components of a tuple (missing ones read as 0).
void FirstThree(const Value& t, uint8_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = i < t.len ? t.tuple[i] : 0;
}

}  // namespace

Value* N_rgb_to_hsv(Value* result, Value* args, int) {
  if (args[0].type != T_TUPLE) return *result = args[0], result;
  uint8_t rgb[3], hsv[3];
  FirstThree(args[0], rgb);
  RgbToHsv(rgb, hsv);
  return MakeTupleBytes(result, hsv, 3);
}

Value* N_hsv_to_rgb(Value* result, Value* args, int) {
  if (args[0].type != T_TUPLE) return *result = args[0], result;
  uint8_t hsv[3], rgb[3];
  FirstThree(args[0], hsv);
  HsvToRgb(hsv, rgb);
  return MakeTupleBytes(result, rgb, 3);
}
