// Fuzz target: the DRAW walk over random command blocks into a small image. The first two bytes
// give the image's width and height (1 to 64); the rest is the command text. The word `img` in
// the commands stands for a small image, so the image command has something to draw.
#include <string>

#include "core/series.h"
#include "graphics/draw.h"
#include "graphics/image.h"
#include "harness.h"
#include "syntax/loader.h"

void FuzzOne(const uint8_t* data, size_t size) {
  FuzzReader in{data, size};
  int width = in.Byte() % 64 + 1;
  int height = in.Byte() % 64 + 1;
  uint8_t spriteShape = in.Byte();
  Value target, commands, sprite;
  MakeImage(&target, width, height);
  MakeImage(&sprite, spriteShape % 8 + 1, spriteShape / 8 % 8 + 1);
  for (int64_t i = 0; i < ImagePixelCount(sprite); ++i) sprite.image->pixels[i * 4 + i % 4] = uint8_t(i * 37);
  LoadText(&commands, in.Rest().c_str());

  GcVector<Value> blocks;
  CollectBlocks(commands, &blocks, 1000);
  const Sym img = Intern("img");
  for (const Value& b : blocks)
    for (int32_t i = 0; i < b.series->length; ++i)
      if (b.series->cells[i].type == T_WORD && b.series->cells[i].sym == img) b.series->cells[i] = sprite;

  RunDraw(target, commands);
  // The target keeps its size and storage.
  if (!PixelsOf(target) || target.image->width != width || target.image->height != height) std::abort();
}
