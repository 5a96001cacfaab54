// What every fuzz target shares: the collector and the language world start once, before the
// first input, and each input then runs on the interpreter's large-stack thread under an error
// trap, as console lines do. A raised script error is an ordinary outcome; only a crash, a
// sanitizer report or a hang is a finding. A target defines FuzzOne and nothing else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/gc.h"
#include "core/value.h"

// The target's work on one input. Runs on the interpreter thread with a trap installed; the
// current context, the pending exit and the raster state are reset after it.
void FuzzOne(const uint8_t* data, size_t size);

// Reads an input front to back: a few leading bytes choose options, the rest is text.
struct FuzzReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  // The next byte, 0 once the input is used up.
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // Bytes up to (not including) the next `stop` byte, which is consumed; the rest when none.
  std::string Until(uint8_t stop) {
    size_t from = at;
    while (at < size && data[at] != stop) ++at;
    std::string piece(reinterpret_cast<const char*>(data + from), at - from);
    if (at < size) ++at;
    return piece;
  }
  std::string Rest() {
    std::string piece(reinterpret_cast<const char*>(data + at), size - at);
    at = size;
    return piece;
  }
};

// Every block! and paren! reachable from v (v itself included), each series once, at most `limit`.
void CollectBlocks(const Value& v, GcVector<Value>* out, size_t limit);

// Stops the run (a finding) unless every cell reachable from v is well formed: a known type code,
// a series of the right kind with its length within its capacity and, for bytes, the zero after
// the tail, and a word's name in the name table.
void CheckCells(const Value& v);
