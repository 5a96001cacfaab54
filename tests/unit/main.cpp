// Unit test entry: the tests run on the interpreter's large-stack thread, as the program does.
#include <gtest/gtest.h>

#include "core/gc.h"

int main(int argc, char** argv) {
  GcStart();
  testing::InitGoogleTest(&argc, argv);
  return RunOnLargeStack([](void*) { return RUN_ALL_TESTS(); }, nullptr);
}
