// Collector glue: every interpreter heap object is allocated here, so the collector sees it.
#pragma once
#include <gc/gc.h>
#include <gc/gc_allocator.h>

#include <cstddef>
#include <vector>

// Raises "out-of-memory": the heap could not grow.
[[noreturn]] void GcOutOfMemory();

// Memory that may hold pointers to other collected objects (cleared by the collector).
inline void* GcAlloc(size_t n) {
  void* p = GC_MALLOC(n);
  if (!p && n) GcOutOfMemory();
  return p;
}
// Memory that holds bytes only (text, binaries, pixels); not cleared.
inline void* GcAllocAtomic(size_t n) {
  void* p = GC_MALLOC_ATOMIC(n);
  if (!p && n) GcOutOfMemory();
  return p;
}

template <class T>
T* GcNew() {
  return static_cast<T*>(GcAlloc(sizeof(T)));
}

// A vector whose storage the collector scans; use it for anything holding Values or pointers.
template <class T>
using GcVector = std::vector<T, gc_allocator<T>>;

// Starts the collector; call once from main before anything else.
void GcStart();

// Stack size of the interpreter thread; the evaluator's nesting limits are chosen to fit in it. A
// plain recursive function takes under a kilobyte a level, so this holds well over a hundred
// thousand levels, while runaway recursion reaches stack-overflow within a fraction of a second
// (a larger stack only makes failing slower: every page of it is touched on the way).
// The address sanitizer cannot clean up after an exception thrown more than 64 MB below the top of
// a stack, so sanitizer builds use a smaller one.
#if defined(__SANITIZE_ADDRESS__)
#define QUIRB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // how clang says it
#define QUIRB_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef QUIRB_ADDRESS_SANITIZER
constexpr size_t kInterpreterStackBytes = size_t(60) << 20;
#else
constexpr size_t kInterpreterStackBytes = size_t(64) << 20;
#endif

// Runs fn on a new thread with the interpreter's large stack (registered with the collector, so
// its stack is scanned) and returns what fn returned.
int RunOnLargeStack(int (*fn)(void*), void* arg);
