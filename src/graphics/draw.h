// The DRAW dialect: a block of commands (words followed by positional arguments) that paints
// vector shapes, gradients, images and bitmap text into an image through the raster engine. The
// draw native, the face painters and the face-to-image conversion run it.
#pragma once
#include "core/value.h"

// Runs the commands (a block, from its position) into the target image in place. Pen, fill,
// width and font settings start afresh; the raster state is reset at the start and its
// transform, clip, anti-alias and cap settings stay in effect after the run. Nothing is drawn
// when the target is not an image with pixels or the commands are not a block.
void RunDraw(const Value& target, const Value& commands);

// Resets the transform, the clip, the anti-alias flag and the line cap of the raster state, as
// the face painters do around a DRAW run.
void ResetDrawGeometry();

// The DRAW block of a face's effect: in an effect block of at least two values, the first word
// `draw` followed by a block, or by a word, get-word or lit-word whose value is a block; for an
// effect object, its field `draw` when that holds a block. False when there is none.
bool FindDrawBlock(const Value& effect, Value* block);
