// Paths: selecting into objects, series, files, pairs, tuples, dates, times, images and structs,
// calling functions with refinements, and setting through set-paths.
#pragma once
#include "core/value.h"

// path!: evaluates the path; a function at its head (or in an object field) is called with
// arguments gathered from the block after the path.
Value* EvalPath(Value* result, const Value& path, const Value& block, int32_t* pos);
// get-path!: the same walk without calls and without errors for missing fields.
Value* GetPath(Value* result, const Value& path);
// set-path!: assigns the value at the path's target.
void SetPath(const Value& path, const Value& value);

// Types whose paths are served by other parts of the system (images, structs).
struct PathHandler {
  // Selects by the element into result; returns false when the element is not handled.
  Value* (*select)(Value* result, const Value& container, const Value& element);
  // Sets the element of the container (held in the cell *holder) to the value.
  void (*assign)(Value* holder, const Value& element, const Value& value);
};
void RegisterPathHandler(int type, PathHandler handler);
