// The hook through which series access reaches the streams of ports, which it does not own. Each
// pointer is null until the port model installs it.
#pragma once

#include "core/value.h"

// first, pick and length? of a port object: each returns null when it leaves the port to the
// plain object rules.
struct PortAccess {
  Value* (*first)(Value* result, const Value& port);
  Value* (*pick)(Value* result, const Value& port, const Value& index);
  Value* (*length)(Value* result, const Value& port);
};
extern PortAccess g_portAccess;
