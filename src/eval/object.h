// Objects: contexts wrapped in object! cells, made by evaluating a spec block with the new
// context current; cloning copies a prototype's fields and re-creates its functions.
#pragma once
#include "core/context.h"
#include "core/value.h"

// make object! spec (proto null) or make proto spec: a new object whose parent is the current
// context, self first, then the prototype's fields, then the spec's set-words.
Value* MakeObjectFromSpec(Value* result, Context* proto, const Value& spec);
