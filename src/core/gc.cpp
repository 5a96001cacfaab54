// Collector start-up and the large-stack interpreter thread.
#include "core/gc.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

void GcStart() {
  GC_INIT();
  GC_allow_register_threads();
}

namespace {
struct ThreadCall {
  int (*fn)(void*);
  void* arg;
  int result;
};

void* ThreadMain(void* p) {
  auto* call = static_cast<ThreadCall*>(p);
  call->result = call->fn(call->arg);
  return nullptr;
}
}  // namespace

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
