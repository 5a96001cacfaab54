// Image effects: the effect-block pipeline the face painters run over a face's image (mirroring,
// quarter turns, colour changes, convolution filters, colour keying), the crop lookup, emboss,
// and the RGB/HSV conversions.
#pragma once
#include <cstdint>

#include "graphics/image.h"

// Runs the effect block over a copy of the image. Null, and the caller keeps the image as it is,
// when the effect is not a block, the image has no pixels, or the block names none of flip,
// rotate, invert, grayscale, key, colorize, blur, sharpen, luma and multiply.
ImageBuffer* ApplyEffects(const Value& image, const Value& effect);

// The offset of the first `crop` followed by a pair in an effect block; false when there is none.
bool EffectCropOffset(const Value& effect, int64_t* x, int64_t* y);

// Embosses the image in place (red, green and blue; transparency unchanged).
void EmbossImage(ImageBuffer* img);

// r.g.b to h.s.v and back, every component scaled to 0 .. 255.
void RgbToHsv(const uint8_t rgb[3], uint8_t hsv[3]);
void HsvToRgb(const uint8_t hsv[3], uint8_t rgb[3]);
