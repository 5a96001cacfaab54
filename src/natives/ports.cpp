// Port natives: open, close, read-io, write-io, get-modes, set-modes and wait (update is the shared
// do-nothing entry of the OS natives). The port model itself lives in src/net/.
#include <cmath>

#include "core/context.h"
#include "core/series.h"
#include "eval/natives.h"
#include "net/port_dispatch.h"
#include "net/port_io.h"
#include "net/port_object.h"
#include "net/sockets.h"
#include "net/wait.h"

namespace {

// open: spec /binary /string /direct /seek /new /read /write /no-wait /lines /with ...
enum OpenSlot {
  kOpenBinary = 1,
  kOpenString = 2,
  kOpenDirect = 3,
  kOpenSeek = 4,
  kOpenNew = 5,
  kOpenRead = 6,
  kOpenWrite = 7,
  kOpenNoWait = 8,
  kOpenLines = 9
};

// A byte count argument: integers as they are, decimals cut toward zero, anything else 0.
int64_t CountOf(const Value& v) {
  if (v.type == T_INTEGER) return v.integer;
  if (v.type == T_DECIMAL && std::isfinite(v.decimal)) return int64_t(v.decimal);
  return 0;
}

// The value a mode word is set to: a word stands for what it refers to.
bool ModeValue(const Value& v) {
  if (v.type != T_WORD) return IsTruthy(v);
  Value word = v;
  const Value* found = LookupWord(&word);
  return found && IsTruthy(*found);
}

}  // namespace

Value* N_open(Value* result, Value* args, int count) {
  if (g_protocolPorts.open) {
    if (Value* r = g_protocolPorts.open(result, args, count)) return r;
  }
  OpenFlags flags;
  flags.binary = RefUsed(args, count, kOpenBinary);
  flags.string = RefUsed(args, count, kOpenString);
  flags.direct = RefUsed(args, count, kOpenDirect);
  flags.seek = RefUsed(args, count, kOpenSeek);
  flags.isNew = RefUsed(args, count, kOpenNew);
  flags.read = RefUsed(args, count, kOpenRead);
  flags.write = RefUsed(args, count, kOpenWrite);
  flags.noWait = RefUsed(args, count, kOpenNoWait);
  flags.lines = RefUsed(args, count, kOpenLines);
  OpenPort(result, args[0], flags);
  if (result->type == T_NONE) NewGenericPortObject(result);
  return result;
}

Value* N_close(Value* result, Value* args, int) {
  if (PortStream* s = StreamOf(args[0]))
    ClosePortStream(args[0], s);
  else if (g_protocolPorts.close)
    g_protocolPorts.close(args[0]);
  return MakeNone(result);
}

Value* N_read_io(Value* result, Value* args, int) {
  PortStream* s = StreamOf(args[0]);
  return MakeInteger(result, s ? ReadIo(args[0], s, args[1], CountOf(args[2])) : 0);
}

Value* N_write_io(Value* result, Value* args, int) {
  PortStream* s = StreamOf(args[0]);
  return MakeInteger(result, s ? WriteIo(args[0], s, args[1], CountOf(args[2])) : 0);
}

Value* N_set_modes(Value* result, Value* args, int) {
  PortStream* s = StreamOf(args[0]);
  const Value& modes = args[1];
  if (modes.type == T_BLOCK) {
    const Value* cells = CellsAt(modes);
    int32_t n = RemainingLength(modes);
    for (int32_t i = 0; i < n; ++i) {
      if (cells[i].type != T_WORD && cells[i].type != T_SET_WORD) continue;
      bool on = i + 1 < n && ModeValue(cells[i + 1]);
      SetSocketMode(s, SymName(cells[i].sym), on);
      ++i;
    }
  }
  *result = args[0];
  return result;
}

Value* N_get_modes(Value* result, Value* args, int) {
  PortStream* s = StreamOf(args[0]);
  const Value& modes = args[1];
  bool known;
  if (IsAnyWord(modes.type)) return MakeLogic(result, GetSocketMode(s, SymName(modes.sym), &known));
  MakeBlock(result, 8);
  if (modes.type != T_BLOCK) return result;
  Series* out = result->series;
  const Value* cells = CellsAt(modes);
  for (int32_t i = 0, n = RemainingLength(modes); i < n; ++i) {
    if (!IsAnyWord(cells[i].type)) continue;
    bool on = GetSocketMode(s, SymName(cells[i].sym), &known);
    if (!known) continue;
    Value name, flag;
    AppendValue(out, *MakeWord(&name, T_SET_WORD, cells[i].sym));
    AppendValue(out, *MakeLogic(&flag, on));
  }
  return result;
}

Value* N_wait(Value* result, Value* args, int count) { return WaitOn(result, args[0], RefUsed(args, count, 1)); }
