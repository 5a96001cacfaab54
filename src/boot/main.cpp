// Program entry: starts the collector, then runs everything on the large-stack interpreter thread.
#include <cstdio>

#include "boot/entry.h"
#include "core/gc.h"

namespace {
struct Args {
  int argc;
  char** argv;
};
int Interpret(void* p) {
  auto* a = static_cast<Args*>(p);
  return RunEntry(a->argc, a->argv);
}
}  // namespace

int main(int argc, char** argv) {
  GcStart();
  Args args{argc, argv};
  int status = RunOnLargeStack(Interpret, &args);
  std::fflush(stdout);
  return status;
}
