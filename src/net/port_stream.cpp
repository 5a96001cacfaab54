// The stream records of ports and the handle table behind the __sys field. Records live in a
// table the collector scans; a port object that becomes garbage without being closed gives its
// socket or file back through a finaliser (a backstop: scripts release streams with close).
#include "net/port_stream.h"

#include "core/series.h"

#include "core/errors.h"

#include <unistd.h>

#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/context.h"
#include "core/gc.h"

namespace {

using HandleTable = std::unordered_map<int64_t, PortStream*, std::hash<int64_t>, std::equal_to<int64_t>,
                                       gc_allocator<std::pair<const int64_t, PortStream*>>>;

// In static storage, which the collector scans; its nodes are collected memory.
HandleTable& Table() {
  static HandleTable table;
  return table;
}

int64_t g_nextHandle = 1;

// Streams whose last port object was collected. Finalisers run inside allocations, where the
// handle table may be half-way through an update, so they only note the stream here and the
// table is tidied at the next open.
std::vector<PortStream*>& Collected() {
  static std::vector<PortStream*> list;
  return list;
}

void OnPortObjectCollected(void*, void* data) {
  auto* s = static_cast<PortStream*>(data);
  if (--s->objects <= 0) Collected().push_back(s);
}

void DrainCollected() {
  std::vector<PortStream*> done;
  done.swap(Collected());
  for (PortStream* s : done) {
    if (s->objects > 0) continue;  // taken up again by another object since
    ReleaseOsResources(s);
    Table().erase(s->handle);
  }
}

// Registers the finaliser that counts this context as a holder of the stream, once per context.
void Watch(Context* ctx, PortStream* s) {
  GC_finalization_proc old = nullptr;
  void* oldData = nullptr;
  GC_register_finalizer_no_order(ctx, OnPortObjectCollected, s, &old, &oldData);
  if (old == OnPortObjectCollected) {
    if (oldData == s) return;  // already counted
    auto* previous = static_cast<PortStream*>(oldData);
    if (--previous->objects <= 0) Collected().push_back(previous);
  } else if (old) {
    // Someone else's finaliser: leave it in place and do without the backstop.
    GC_register_finalizer_no_order(ctx, old, oldData, nullptr, nullptr);
    return;
  }
  ++s->objects;
}

}  // namespace

PortStream* NewPortStream(int32_t kind) {
  DrainCollected();
  PortStream* s = GcNew<PortStream>();
  s->handle = g_nextHandle++;
  s->kind = kind;
  s->socket = -1;
  s->timeout = kDefaultPortTimeout;
  Table()[s->handle] = s;
  return s;
}

PortStream* StreamOfHandle(int64_t handle) {
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second;
}

PortStream* StreamOf(const Value& v) {
  if (v.type != T_OBJECT || !v.object) return nullptr;
  static const Sym sys = Intern("__sys");
  const Value* field = ContextFind(v.object, sys);
  if (!field || field->type != T_INTEGER) return nullptr;
  PortStream* s = StreamOfHandle(field->integer);
  // A copy of a port (make port [...]) holds the handle too: it keeps the stream alive as well.
  if (s && v.object->id != s->ownerId) Watch(v.object, s);
  return s;
}

void AdoptPortObject(PortStream* s, const Value& port) {
  s->ownerId = port.object->id;
  Watch(port.object, s);
}

void ReleaseOsResources(PortStream* s) {
  if (s->socket >= 0) {
    ::close(s->socket);
    s->socket = -1;
  }
  if (s->file) {
    std::fclose(s->file);
    s->file = nullptr;
  }
  s->listening = s->connected = false;
}

void BufferAppend(PortStream* s, const void* data, size_t n) {
  if (n == 0) return;
  int64_t needed = int64_t(s->count) + int64_t(n);
  if (needed > kMaxSeriesLength) RaiseError("out-of-memory");
  if (needed > s->capacity) {
    int64_t cap = s->capacity > 0 ? s->capacity : 4096;
    while (cap < needed) cap *= 2;
    if (cap > kMaxSeriesLength) cap = kMaxSeriesLength;
    auto* fresh = static_cast<uint8_t*>(GcAllocAtomic(size_t(cap)));
    if (s->count) std::memcpy(fresh, s->buffer, size_t(s->count));
    s->buffer = fresh;
    s->capacity = int32_t(cap);
  }
  std::memcpy(s->buffer + s->count, data, n);
  s->count += int32_t(n);
}

void BufferConsume(PortStream* s, int32_t n) {
  if (n >= s->count) {
    s->count = 0;
    return;
  }
  std::memmove(s->buffer, s->buffer + n, size_t(s->count - n));
  s->count -= n;
}

void BufferClear(PortStream* s) {
  s->buffer = nullptr;
  s->count = s->capacity = 0;
}
