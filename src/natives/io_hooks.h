// read, write and query serve files themselves; ports, port specs (blocks and objects)
// and URLs go to the port layer, which installs these handlers at start-up. A null handler means
// the port layer is not there and such targets give none.
#pragma once
#include "core/value.h"

struct PortIoHooks {
  // Each gets the native's argument cells unchanged.
  Value* (*read)(Value* result, Value* args, int count);
  Value* (*write)(Value* result, Value* args, int count);
  Value* (*query)(Value* result, Value* args, int count);
};
extern PortIoHooks g_portIo;
