// Collector start-up and the large-stack interpreter thread.
#include "core/gc.h"

#include "core/errors.h"
#include "core/stack.h"

#include <pthread.h>

#include <cstdint>

#include <cstdio>
#include <cstdlib>

// The heap starts at this size: programs that allocate steadily reach their working size without
// a series of tiny collections on the way, while a small program stays small (the collector
// touches the pages it hands out, so a larger start shows in every program's resident size).
constexpr size_t kInitialHeapBytes = size_t(4) << 20;

void GcStart() {
  GC_INIT();
  GC_allow_register_threads();
  if (!std::getenv("GC_INITIAL_HEAP_SIZE")) GC_expand_hp(kInitialHeapBytes);
}

namespace {
struct ThreadCall {
  int (*fn)(void*);
  void* arg;
  int result;
};

// Room left below the limit for what runs after the check (natives, the C library, printing).
constexpr size_t kStackReserve = size_t(8) << 20;

void* ThreadMain(void* p) {
  char base;
  g_stackLimit = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(&base) - (kInterpreterStackBytes - kStackReserve));
  auto* call = static_cast<ThreadCall*>(p);
  call->result = call->fn(call->arg);
  return nullptr;
}
}  // namespace

char* g_stackLimit = nullptr;

void GcOutOfMemory() { RaiseError("out-of-memory"); }

void RaiseStackOverflow() {
  // Give the handlers that run while unwinding their room back.
  char* saved = g_stackLimit;
  g_stackLimit = nullptr;
  struct Restore {
    char* limit;
    ~Restore() { g_stackLimit = limit; }
  } restore{saved};
  RaiseError("stack-overflow");
}

int RunOnLargeStack(int (*fn)(void*), void* arg) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kInterpreterStackBytes);
  ThreadCall call{fn, arg, 0};
  pthread_t thread;
  if (GC_pthread_create(&thread, &attr, ThreadMain, &call) != 0) {
    std::fprintf(stderr, "cannot start the interpreter thread\n");
    std::exit(1);
  }
  pthread_attr_destroy(&attr);
  GC_pthread_join(thread, nullptr);
  return call.result;
}
