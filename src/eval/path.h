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
  // Selects the element (a get-word already replaced by its value, a lit-word made a word) from
  // the container into result, raising "no-field", "out-of-range" or "invalid-path" as a path!
  // does. A get-path keeps the container when the selection raises.
  Value* (*select)(Value* result, const Value& container, const Value& element);
  // The last step of a set-path: sets the element of the container to the value. The first
  // argument is the cell that holds the container (a variable or an object field) when the walk
  // knows it, else a copy of the container.
  void (*assign)(Value* holder, const Value& element, const Value& value);
};
// Only image! and struct! consult their handlers; struct! ones see word! elements only.
void RegisterPathHandler(int type, PathHandler handler);
