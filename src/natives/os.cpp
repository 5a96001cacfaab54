// Leaving the interpreter: quit and halt.
#include <cstdio>
#include <cstdlib>

#include "eval/natives.h"

Value* N_quit(Value*, Value*, int) {
  std::fflush(stdout);
  std::exit(0);
}

Value* N_halt(Value*, Value*, int) {
  std::fflush(stdout);
  std::exit(0);
}
