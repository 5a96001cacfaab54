// wait on ports, durations and blocks of both, with the awake handlers of ready ports. Ports are
// tested for readiness in slices of at most 200 milliseconds; between slices the GUI is pumped
// once when a window is open, so windows stay responsive while a script waits on the network.
#include "net/wait.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "net/port_io.h"
#include "net/port_object.h"
#include "net/port_stream.h"
#include "net/sockets.h"

ViewWaitHooks g_viewWait = {nullptr, nullptr, nullptr};

namespace {

constexpr int kSliceMs = 200;
constexpr int kMaxWaitPorts = 64;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool AnyWindow() { return g_viewWait.anyWindow && g_viewWait.anyWindow(); }

// Pumps the GUI for a number of milliseconds (0: what is queued; -1: until no window is left);
// without a View, the time is slept away.
void PumpGui(int64_t ms) {
  if (g_viewWait.pump) {
    if (ms < 0) {
      g_viewWait.pump(-1);
      return;
    }
    do {
      int step = ms > 1000000000 ? 1000000000 : int(ms);
      g_viewWait.pump(step);
      ms -= step;
    } while (ms > 0);
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A duration in milliseconds from seconds (integer or decimal) or a time; false for other values.
bool DurationMs(const Value& v, double* ms) {
  switch (v.type) {
    case T_INTEGER: *ms = double(v.integer) * 1000.0; return true;
    case T_DECIMAL: *ms = v.decimal * 1000.0; return true;
    case T_TIME: *ms = double(v.time.secs) * 1000.0 + v.time.nanos / 1e6; return true;
    default: return false;
  }
}

int64_t ClampMs(double ms) {
  if (!(ms > 0)) return 0;
  if (ms > 9.0e15) return int64_t(9.0e15);
  return int64_t(ms);
}

struct WaitSet {
  Value ports[kMaxWaitPorts];
  PortStream* streams[kMaxWaitPorts];
  bool ready[kMaxWaitPorts];
  int n = 0;
};

// One readiness test of the whole set: files, the console, ports with bytes pending and ports
// without a socket are ready at once; the sockets of the others are tested together, for the
// slice when nothing was ready at once. The number of ready ports.
int TestReadiness(WaitSet& set, int sliceMs) {
  int sockets[kMaxWaitPorts], owners[kMaxWaitPorts];
  int k = 0, found = 0;
  for (int i = 0; i < set.n; ++i) {
    PortStream* s = set.streams[i];
    RefreshTimeout(set.ports[i], s);
    bool now = s->kind == PORT_FILE || s->kind == PORT_CONSOLE || s->count > 0 || s->socket < 0;
    set.ready[i] = now;
    if (now) {
      ++found;
    } else {
      owners[k] = i;
      sockets[k++] = s->socket;
    }
  }
  if (k == 0) return found;
  bool readable[kMaxWaitPorts];
  if (!SocketsReadable(sockets, k, found ? 0 : sliceMs, readable)) return found;
  for (int j = 0; j < k; ++j) {
    if (readable[j]) {
      set.ready[owners[j]] = true;
      ++found;
    }
  }
  return found;
}

void CallAwake(const Value& port) {
  const Value* awake = FieldOf(port, "awake");
  if (!awake || (awake->type != T_FUNCTION && awake->type != T_NATIVE) || !awake->func) return;
  FunctionRecord* f = awake->func;
  Value arg = port, ignored;
  CallWithArgs(&ignored, f, &arg, f->argCount > 0 ? 1 : 0);
}

// Waits until a port of the set is ready or, with a time-out, until it has passed (-1: never).
bool WaitForReady(WaitSet& set, int64_t timeoutMs) {
  int64_t deadline = timeoutMs >= 0 ? NowMs() + timeoutMs : 0;
  for (;;) {
    int slice = kSliceMs;
    if (timeoutMs >= 0) {
      int64_t left = deadline - NowMs();
      if (left < slice) slice = left > 0 ? int(left) : 0;
    }
    if (TestReadiness(set, slice) > 0) return true;
    if (timeoutMs >= 0 && NowMs() >= deadline) return false;
    if (AnyWindow()) PumpGui(0);
  }
}

Value* Deliver(Value* result, WaitSet& set, bool all) {
  for (int i = 0; i < set.n; ++i)
    if (set.ready[i]) CallAwake(set.ports[i]);
  if (!all) {
    for (int i = 0; i < set.n; ++i)
      if (set.ready[i]) return &(*result = set.ports[i]);
    return MakeNone(result);
  }
  MakeBlock(result, set.n);
  for (int i = 0; i < set.n; ++i)
    if (set.ready[i]) AppendValue(result->series, set.ports[i]);
  return result;
}

Value* WaitOnBlock(Value* result, const Value& block, bool all) {
  Value reduced;
  ReduceBlock(&reduced, block);
  WaitSet set;
  double totalMs = 0;
  bool hasTimeout = false;
  const Value* cells = CellsAt(reduced);
  for (int32_t i = 0, n = RemainingLength(reduced); i < n; ++i) {
    double ms;
    if (DurationMs(cells[i], &ms)) {
      totalMs += ms;
      hasTimeout = true;
    } else if (PortStream* s = StreamOf(cells[i])) {
      if (set.n < kMaxWaitPorts) {
        set.ports[set.n] = cells[i];
        set.streams[set.n++] = s;
      }
    }
  }
  if (set.n > 0) {
    if (!WaitForReady(set, hasTimeout ? ClampMs(totalMs) : -1)) return MakeNone(result);
    return Deliver(result, set, all);
  }
  if (hasTimeout) {
    PumpGui(ClampMs(totalMs));
  } else if (!(g_viewWait.modalWait && g_viewWait.modalWait())) {
    PumpGui(-1);
  }
  return MakeNone(result);
}

}  // namespace

Value* WaitOn(Value* result, const Value& value, bool all) {
  double ms;
  if (DurationMs(value, &ms)) {
    // A zero wait still handles the GUI messages already queued; a negative one does nothing.
    if (ms >= 0) PumpGui(ClampMs(ms));
    return MakeNone(result);
  }
  switch (value.type) {
    case T_NONE:
    case T_UNSET: PumpGui(0); return MakeNone(result);
    case T_BLOCK: return WaitOnBlock(result, value, all);
    case T_OBJECT: {
      if (PortStream* s = StreamOf(value)) {
        WaitSet set;
        set.ports[0] = value;
        set.streams[0] = s;
        set.n = 1;
        WaitForReady(set, -1);
        CallAwake(value);
        *result = value;
        return result;
      }
      // A port-like object without a stream (the sound port): its state holds how long it plays.
      const Value* mark = FieldOf(value, "__port");
      const Value* state = FieldOf(value, "state");
      if (mark && IsTruthy(*mark) && state && state->type == T_INTEGER && state->integer > 0) PumpGui(state->integer);
      return MakeNone(result);
    }
    default: return MakeNone(result);
  }
}
