// wait: the one place where the interpreter blocks, on ports, on time and on the GUI at once.
// Socket waits are cut into 200-millisecond slices so that the GUI keeps being pumped.
#pragma once
#include "core/value.h"

// What wait needs of the View. The View installs these; while a pointer is null, pumping for
// n milliseconds is a plain sleep, no window exists and there is no modal wait.
struct ViewWaitHooks {
  // Handles GUI messages for that many milliseconds: 0 handles what is queued and returns, -1
  // runs until no window is left open.
  void (*pump)(int milliseconds);
  bool (*anyWindow)();
  // wait []: waits for a pop-up face (or a second window) to leave the screen; false when there
  // is none and the wait is not handled.
  bool (*modalWait)();
};
extern ViewWaitHooks g_viewWait;

// wait value, with /all giving a block of every ready port.
Value* WaitOn(Value* result, const Value& value, bool all);
