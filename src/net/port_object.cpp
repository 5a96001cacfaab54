// Port objects, their state sub-objects, the generic object of other schemes, and the reading
// of port specs.
#include "net/port_object.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/context.h"
#include "core/series.h"
#include "eval/object.h"
#include "syntax/mold.h"

namespace {

// Identifies each port state: 172 plus four times this counter, which grows by one per port.
int64_t g_portSerial = 0;

// A new object holding only self, made in the current context as make object! makes one.
Context* NewBareObject(Value* out, int32_t capacity) {
  // The object is made in g_current and holds only self until fields are appended.
  Context* ctx = NewContext(g_current, capacity);
  MakeObject(out, ctx);
  ContextAppend(ctx, SelfSymbol(), *out);
  return ctx;
}

std::string Cut(std::string text, size_t limit) {
  // Used to cap the lengths of the spec's parts.
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The text of a string-like value from its position, or of a tuple as it is formed.
bool TextOfValue(const Value& v, std::string* out) {
  if (IsAnyString(v.type)) {
    *out = std::string(TextView(v));
    return true;
  }
  if (v.type == T_TUPLE) {
    *out = MoldText(v, false);
    return true;
  }
  return false;
}

bool WordName(const Value& v, std::string* out) {
  if (IsAnyWord(v.type)) {
    *out = SymName(v.sym);
    return true;
  }
  // Strings are also accepted as names, so scheme: "tcp" works like scheme: 'tcp.
  if (IsAnyString(v.type)) return TextOfValue(v, out);
  return false;
}

void ParseUrl(const std::string& text, PortSpec* out) {
  out->isUrl = true;
  out->urlText = text;
  size_t mark = text.find("://");
  // Text without "://" keeps only isUrl and urlText.
  if (mark == std::string::npos) return;
  // A scheme of 16 characters or more is left empty.
  if (mark < 16) out->scheme = text.substr(0, mark);
  std::string rest = text.substr(mark + 3);
  // The authority ends at the first slash; the path keeps that slash.
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) {
    out->path = rest.substr(slash);
    out->hasPath = true;
  }
  size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    std::string credentials = authority.substr(0, at);
    authority = authority.substr(at + 1);
    // The first colon splits user from pass; with no colon there is a user and no pass.
    size_t colon = credentials.find(':');
    out->user = credentials.substr(0, colon);
    out->hasUser = true;
    if (colon != std::string::npos) {
      out->pass = credentials.substr(colon + 1);
      out->hasPass = true;
    }
  }
  // Only the leading digits after the colon count: "h:80x" gives 80, and "h:" gives 0.
  size_t colon = authority.find(':');
  out->host = authority.substr(0, colon);
  if (colon != std::string::npos) {
    int64_t port = 0;
    for (size_t i = colon + 1; i < authority.size() && authority[i] >= '0' && authority[i] <= '9'; ++i) {
      port = port * 10 + (authority[i] - '0');
      // The loop stops once the value passes 0x7FFFFFFF.
      if (port > 0x7FFFFFFF) break;
    }
    out->portId = port;
  }
}

void TakeTarget(const Value& v, PortSpec* out) {
  if (!IsAnyString(v.type)) return;
  out->target = std::string(TextView(v));
  out->hasTarget = true;
  // targetIsFile records whether the target came as a file! rather than another string type.
  out->targetIsFile = v.type == T_FILE;
}

// One named part of a block or object spec.
void TakePart(const char* name, const Value& v, PortSpec* out) {
  std::string text;
  // Part names match without regard to case; unknown names are ignored.
  if (!strcasecmp(name, "scheme")) {
    if (WordName(v, &text)) out->scheme = text;
  } else if (!strcasecmp(name, "host")) {
    if (TextOfValue(v, &text)) out->host = text;
  } else if (!strcasecmp(name, "port-id")) {
    // A port-id that is not an integer! is ignored.
    if (v.type == T_INTEGER) out->portId = v.integer;
  } else if (!strcasecmp(name, "user")) {
    if (TextOfValue(v, &text)) out->user = text, out->hasUser = true;
  } else if (!strcasecmp(name, "pass")) {
    if (TextOfValue(v, &text)) out->pass = text, out->hasPass = true;
  } else if (!strcasecmp(name, "path")) {
    if (IsAnyString(v.type)) out->path = std::string(TextView(v)), out->hasPath = true;
  } else if (!strcasecmp(name, "target")) {
    TakeTarget(v, out);
  }
}

}  // namespace

void ParsePortSpec(const Value& spec, PortSpec* out) {
  *out = PortSpec();
  switch (spec.type) {
    case T_URL: ParseUrl(std::string(TextView(spec)), out); break;
    case T_BLOCK: {
      const Value* cells = CellsAt(spec);
      int32_t n = RemainingLength(spec);
      for (int32_t i = 0; i < n; ++i) {
        // Only a set-word followed by a value counts; the value is skipped after being taken.
        // Traced: [host: "h" 5 port-id: 80] gives host "h" and port-id 80, and the stray 5 is
        // passed over.
        if (cells[i].type != T_SET_WORD || i + 1 >= n) continue;
        TakePart(SymName(cells[i].sym), cells[i + 1], out);
        ++i;
      }
      break;
    }
    case T_OBJECT: {
      static const char* const names[] = {"scheme", "host", "port-id", "user", "pass", "path", "target"};
      for (const char* name : names) {
        if (const Value* v = FieldOf(spec, name)) TakePart(name, *v, out);
      }
      // An object with a target but no scheme is a file spec.
      if (out->hasTarget && out->scheme.empty()) out->scheme = "file";
      break;
    }
    case T_FILE:
    case T_STRING:
      TakeTarget(spec, out);
      // A file or string value names a file to open.
      out->scheme = "file";
      break;
    default: break;
  }
  // Caps: 250 for the host, 120 for user and pass, 2040 for path and target.
  out->host = Cut(out->host, 250);
  out->user = Cut(out->user, 120);
  out->pass = Cut(out->pass, 120);
  out->path = Cut(out->path, 2040);
  out->target = Cut(out->target, 2040);
}

void ResolveScheme(PortSpec* spec) {
  if (!spec->scheme.empty()) return;
  // Traced: host "h" with no scheme gives tcp; port-id 8080 alone gives tcp; neither gives file.
  spec->scheme = (!spec->host.empty() || spec->portId > 0) ? "tcp" : "file";
}

bool SchemeIs(const PortSpec& spec, const char* name) { return !strcasecmp(spec.scheme.c_str(), name); }

std::string JoinPathTarget(const PortSpec& spec) {
  if (!spec.hasTarget) return spec.path;
  // The target is used on its own when there is no path, or when it starts with a slash.
  if (!spec.hasPath || spec.path.empty() || (!spec.target.empty() && spec.target[0] == '/')) return spec.target;
  std::string joined = spec.path;
  // Traced: "/tmp" with "a" gives "/tmp/a", "/tmp/" with "a" gives "/tmp/a", and any path with
  // target "/x" gives "/x".
  if (joined.back() != '/' && !spec.target.empty()) joined += '/';
  return joined + spec.target;
}

const char* PortKindName(int32_t kind) {
  switch (kind) {
    case PORT_TCP: return "tcp";
    case PORT_UDP: return "udp";
    case PORT_FILE: return "file";
    // Every kind not listed is named console.
    default: return "console";
  }
}

Value* NewPortObject(Value* out, PortStream* s) {
  Context* ctx = NewBareObject(out, 64);
  Value none, kind;
  MakeNone(&none);
  MakeWord(&kind, T_WORD, PortKindName(s->kind));
  // Every field in kPortFields starts as none before scheme and rts-cts are set.
  for (const char* name : kPortFields) ContextAppend(ctx, Intern(name), none);
  Value flag;
  ContextSet(ctx, Intern("scheme"), kind);
  ContextSet(ctx, Intern("rts-cts"), *MakeLogic(&flag, true));
  // __port marks the object as a port; __kind and __sys hold the kind word and the stream's
  // handle.
  ContextAppend(ctx, Intern("__port"), flag);
  ContextAppend(ctx, Intern("__kind"), kind);
  Value handle;
  ContextAppend(ctx, Intern("__sys"), *MakeInteger(&handle, s->handle));
  AdoptPortObject(s, *out);
  return out;
}

Value* NewGenericPortObject(Value* out) {
  Context* ctx = NewBareObject(out, 8);
  Value none;
  MakeNone(&none);
  // A generic port object has only feel, spec, state and data, all none.
  for (const char* name : {"feel", "spec", "state", "data"}) ContextAppend(ctx, Intern(name), none);
  return out;
}

Value* FieldOf(const Value& object, const char* name) {
  // Anything that is not an object gives null, and so does a missing field.
  if (object.type != T_OBJECT || !object.object) return nullptr;
  return ContextFind(object.object, Intern(name));
}

void SetField(const Value& object, const char* name, const Value& v) {
  // On a non-object this does nothing.
  if (object.type == T_OBJECT && object.object) ContextSet(object.object, Intern(name), v);
}

void SetIntegerField(const Value& object, const char* name, int64_t n) {
  Value v;
  SetField(object, name, *MakeInteger(&v, n));
}

void SetStringField(const Value& object, const char* name, const std::string& text) {
  Value v;
  SetField(object, name, *MakeStringOfType(&v, T_STRING, text.data(), text.size()));
}

Value* AddressTuple(Value* out, const char* text) {
  uint8_t parts[4] = {0, 0, 0, 0};
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (*p < '0' || *p > '9') break;
    unsigned n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + unsigned(*p++ - '0');
    parts[i] = uint8_t(n);
    if (*p != '.') break;
    ++p;
  }
  return MakeTupleBytes(out, parts, 4);
}

void SetAddressField(const Value& object, const char* name, const char* text) {
  Value v;
  SetField(object, name, *AddressTuple(&v, text));
}

void MakePortState(const Value& port, int64_t flags, int64_t func, const char* with, int64_t num, int64_t miscThird) {
  Value state;
  Context* ctx = NewBareObject(&state, 16);
  Value v, misc, empty;
  ContextAppend(ctx, Intern("flags"), *MakeInteger(&v, flags));
  MakeBlock(&misc, 3);
  // The misc block holds the serial-based integer, an empty block and miscThird.
  AppendValue(misc.series, *MakeInteger(&v, 172 + 4 * g_portSerial++));
  AppendValue(misc.series, *MakeBlock(&empty, 1));
  AppendValue(misc.series, *MakeInteger(&v, miscThird));
  ContextAppend(ctx, Intern("misc"), misc);
  ContextAppend(ctx, Intern("tail"), *MakeInteger(&v, 0));
  ContextAppend(ctx, Intern("num"), *MakeInteger(&v, num));
  ContextAppend(ctx, Intern("with"), *MakeString(&v, with));
  ContextAppend(ctx, Intern("custom"), *MakeNone(&v));
  ContextAppend(ctx, Intern("index"), *MakeInteger(&v, 0));
  ContextAppend(ctx, Intern("func"), *MakeInteger(&v, func));
  ContextAppend(ctx, Intern("fpos"), *MakeInteger(&v, 0));
  ContextAppend(ctx, Intern("inBuffer"), *MakeNone(&v));
  ContextAppend(ctx, Intern("outBuffer"), *MakeNone(&v));
  // The new state replaces whatever the port's state field held.
  SetField(port, "state", state);
}

Value* PortStateField(const Value& port, const char* name) {
  Value* state = FieldOf(port, "state");
  if (!state || state->type != T_OBJECT) return nullptr;
  return FieldOf(*state, name);
}

void RefreshTimeout(const Value& port, PortStream* s) {
  // A missing timeout field, or one of another type, leaves s->timeout unchanged.
  const Value* t = FieldOf(port, "timeout");
  if (!t) return;
  double ms;
  switch (t->type) {
    // Seconds become milliseconds: 2 gives 2000, 2.5 gives 2500, and a time adds its nanoseconds.
    case T_INTEGER: ms = double(t->integer) * 1000.0; break;
    case T_DECIMAL: ms = t->decimal * 1000.0; break;
    case T_TIME: ms = double(t->time.secs) * 1000.0 + t->time.nanos / 1e6; break;
    default: return;
  }
  // A NaN compares unequal to itself, so it is dropped here.
  if (!(ms == ms)) return;  // not a number
  // Clamped so the conversion to int32_t stays in range.
  if (ms > 2147483647.0) ms = 2147483647.0;
  if (ms < -2147483648.0) ms = -2147483648.0;
  s->timeout = int32_t(ms);
}
