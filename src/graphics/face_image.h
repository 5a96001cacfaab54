// Rendering a face tree into an image without any window: colour, image with effects, DRAW
// block, edge, text in the raster engine's bitmap font, then the faces of the pane on top.
#pragma once
#include "core/value.h"

// A new image! of the face (an object) and its children; none for any other value. Raises
// "out-of-memory" when the face's size is beyond the largest image.
Value* FaceToImage(Value* out, const Value& face);
