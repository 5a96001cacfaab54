// make for datatypes whose values other parts of the system own (routines, structs, libraries):
// they register a maker, which receives make's argument cells (the type first).
#pragma once
#include "core/value.h"

using MakerFn = Value* (*)(Value* result, Value* args, int count);
void RegisterMaker(int type, MakerFn fn);
