// Events and feel dispatch: event objects, feel and action calls under their own traps, the key
// table and keyboard shortcuts, mouse input with the hit test through nested and iterated panes,
// timer ticks, resize and close, native control notifications, and the pump that wait drives.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <thread>
#include <unordered_map>

#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "net/wait.h"
#include "syntax/mold.h"
#include "view/host_gtk.h"
#include "view/view.h"

namespace {

// Turns window-system callbacks into script events and runs them without letting errors unwind
// into the host. Each handler builds an event object and sends it to a face's feel (detect,
// engage, pop-detect) or runs its action, under RunTrapped or Guarded. Mouse input finds where the
// canvas sits in the window, then hit-tests down through object panes, block panes and pane
// functions; a press records a grab, so moves and the release go to the same face. Timer ticks and
// keyboard shortcuts walk the same face tree, and the pump at the end drives the host loop for
// wait.
constexpr int kTreeDepth = 13;
// The hit test gives up at depth 9 (depths 0 to 8 are searched), while tree walks stop only past
// depth 13.
constexpr int kHitDepth = 9;
// At most this many offsets are summed when climbing parent-face from a canvas to its window.
constexpr int kOffsetSteps = 12;

// The canvas that last asked to hear when the pointer leaves it.
ControlEntry* g_leaveTracked = nullptr;

// From a press to its release the face that was pressed keeps the pointer: it hears every move
// and the release, with the point local to it (the canvas point minus the shift that the hit test
// of the press found).
struct Grab {
  // Null when nothing is grabbed; down and up clear it, and a press sets it again.
  ControlEntry* canvas;
  Value face;
  // Canvas-local point minus face-local point at the press, subtracted from later points.
  int64_t dx, dy;
} g_grab{};

// Runs script code from an event. Its errors stop at this boundary (nothing unwinds into the
// window system), a throw without a catch inside it is an error, and a pending break or exit does
// not leak into the code that was waiting.
template <class Body>
bool RunTrapped(Body&& body, bool action) {
  ContextGuard context;
  // The destructor restores the caller's catch depth and exit state on every way out, an escaping
  // exception included.
  struct Saved {
    int catchDepth = g_catchDepth, exitState = g_exitState;
    ~Saved() {
      g_catchDepth = catchDepth;
      g_exitState = exitState;
    }
  } saved;
  // With no catch open inside the body, a throw with no catch of its own reaches this function and
  // is reported as no-catch.
  g_catchDepth = 0;
  g_exitState = EXIT_NONE;
  bool ok = true;
  // Action errors go to stdout and event errors to stderr, each after flushing stdout so the order
  // of output holds; either one makes the call return false.
  auto report = [&](const char* id, const char* arg) {
    std::fflush(stdout);
    if (action) {
      std::printf("** View action error: %s %s\n", id, arg);
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "** View event error: %s %s\n", id, arg);
    }
    ok = false;
  };
  // Only these three kinds are caught here; anything else passes on to the caller, where Guarded
  // catches the rest.
  try {
    TrapGuard trap;
    body();
  } catch (const ScriptError&) {
    const ErrorInfo& e = LastError();
    report(e.id.empty() ? "?" : e.id.c_str(), e.arg1.c_str());
  } catch (const ThrowSignal&) {
    report("no-catch", "");
  } catch (const std::bad_alloc&) {
    report("out-of-memory", "");
  }
  return ok;
}

// Null unless the field is a function or native with a function record, so callers can call it
// without checking.
const Value* CallableField(const Value& obj, const char* name) {
  const Value* v = FaceField(obj, name);
  return v && (v->type == T_FUNCTION || v->type == T_NATIVE) && v->func ? v : nullptr;
}

// Calls a function with up to n leading arguments (as many as it takes).
void CallWith(Value* result, const Value& fn, const Value* args, int n) {
  // Surplus arguments are dropped: a one-argument action passed face and none gets only the face.
  FunctionRecord* f = fn.func;
  CallWithArgs(result, f, args, std::min(n, int(f->argCount)));
}

// type is a word; time and value start as none; shift, control and alt come from the modifier
// bits; double-click is always false here.
Value* MakeEvent(Value* out, const char* type, const Value& offset, const Value& key, const Value& face,
                 const Value& window, int mods) {
  Context* ctx = NewContext(g_global, 12);
  Value v, none;
  MakeNone(&none);
  auto add = [&](const char* name, const Value& value) { ContextAppend(ctx, Intern(name), value); };
  add("type", *MakeWord(&v, T_WORD, type));
  add("time", none);
  add("offset", offset);
  add("key", key);
  add("face", face);
  add("window", window);
  add("value", none);
  add("shift", *MakeLogic(&v, (mods & MOD_SHIFT) != 0));
  add("control", *MakeLogic(&v, (mods & MOD_CTRL) != 0));
  add("alt", *MakeLogic(&v, (mods & MOD_ALT) != 0));
  add("double-click", *MakeLogic(&v, false));
  return MakeObject(out, ctx);
}

// A detect call: true when the event was consumed (a non-object result, or an error).
bool Detect(const Value& face, const Value& event) {
  // A face with no feel object or no detect function never consumes. A detect that returns an
  // object passes the event on.
  Value args[2] = {face, event}, result;
  FeelResult r = CallFeel(face, "detect", args, 2, &result);
  if (r == FEEL_SKIPPED) return false;
  return r == FEEL_ERROR || result.type != T_OBJECT;
}

// True only when an engage function exists and ran without error; its result is ignored.
bool Engage(const Value& face, const char* action, const Value& event) {
  Value args[3], result;
  args[0] = face;
  MakeWord(&args[1], T_WORD, action);
  args[2] = event;
  return CallFeel(face, "engage", args, 3, &result) == FEEL_DONE;
}

// A char keycode matches a char key with the same code; a word or lit-word keycode matches a word
// key by name.
bool KeyMatches(const Value& code, const Value& key) {
  if (code.type == T_CHAR && key.type == T_CHAR) return code.integer == key.integer;
  if ((code.type == T_WORD || code.type == T_LIT_WORD) && key.type == T_WORD) return SameName(code.sym, key.sym);
  return false;
}

// Guards a callback from the window system: whatever goes wrong is reported here.
template <class Body>
void Guarded(Body&& body) {
  // Catches every exception, unlike RunTrapped, so nothing passes back through a window-system
  // callback.
  try {
    TrapGuard trap;
    body();
  } catch (const ScriptError&) {
    const ErrorInfo& e = LastError();
    std::fflush(stdout);
    std::fprintf(stderr, "** View event error: %s %s\n", e.id.empty() ? "?" : e.id.c_str(), e.arg1.c_str());
  } catch (...) {
    std::fflush(stdout);
    std::fprintf(stderr, "** View event error: ? \n");
  }
}

std::string PairText(const Value* v) { return v && v->type == T_PAIR ? MoldText(*v) : std::string("none"); }

}  // namespace

// ---- calls into script code ----

void RunFaceAction(const Value& face) {
  // The action is held in a local for the call; a face without an action field does nothing.
  Value action;
  if (const Value* a = FaceField(face, "action"))
    action = *a;
  else
    return;
  // A block is evaluated; a function gets the face and none, as many as it takes. Both report as
  // action errors.
  if (action.type == T_BLOCK) {
    RunTrapped(
        [&] {
          Value result;
          DoBlock(&result, action);
        },
        true);
  } else if ((action.type == T_FUNCTION || action.type == T_NATIVE) && action.func) {
    RunTrapped(
        [&] {
          Value args[2], result;
          args[0] = face;
          MakeNone(&args[1]);
          CallWith(&result, action, args, 2);
        },
        true);
  }
}

// result is none unless the call succeeds. Skipped when there is no feel object or no callable
// field of that name, error when the trapped call failed.
FeelResult CallFeel(const Value& face, const char* name, const Value* args, int n, Value* result) {
  MakeNone(result);
  const Value* feel = FaceFieldOfType(face, "feel", T_OBJECT);
  if (!feel) return FEEL_SKIPPED;
  const Value* fn = CallableField(*feel, name);
  if (!fn) return FEEL_SKIPPED;
  Value callee = *fn;
  Value out;
  MakeNone(&out);
  bool ok = RunTrapped([&] { CallWith(&out, callee, args, n); }, false);
  if (!ok) return FEEL_ERROR;
  *result = out;
  return FEEL_DONE;
}

// Same contract as CallFeel, but for a function value already in hand; false on a trapped error.
bool CallPaneFunction(const Value& fn, const Value& face, const Value& arg, Value* result) {
  MakeNone(result);
  Value out;
  MakeNone(&out);
  Value args[2] = {face, arg};
  bool ok = RunTrapped([&] { CallWith(&out, fn, args, 2); }, false);
  if (ok) *result = out;
  return ok;
}

// ---- timers ----

int64_t FaceTimerPeriod(const Value& face) {
  // The tick period in milliseconds, 0 when there is no timer. An integer rate is ticks per
  // second: 10 gives 100 and 3 gives 333. A zero or negative rate gives 50.
  const Value* rate = FaceField(face, "rate");
  if (!rate) return 0;
  switch (rate->type) {
    case T_INTEGER:
      // A rate above 1000 still ticks, at the fastest period.
      return rate->integer > 0 ? std::max<int64_t>(1, 1000 / rate->integer) : 50;
    case T_DECIMAL: {
      // 0.5 gives 2000; zero, negative or NaN gives 50, and huge periods are capped at 9e15 so the
      // conversion cannot overflow.
      double x = rate->decimal;
      if (!(x > 0)) return 50;
      double ms = 1000.0 / x;
      return ms >= 9.0e15 ? int64_t(9.0e15) : std::max<int64_t>(1, int64_t(ms));
    }
    case T_TIME: {
      // A time is the period itself: 1.5 seconds gives 1500; zero or negative gives 50.
      int64_t ms = rate->time.secs * 1000 + rate->time.nanos / 1000000;
      if (rate->time.secs < 0 || (rate->time.secs == 0 && rate->time.nanos <= 0)) return 50;
      return std::max<int64_t>(1, ms);
    }
    default: return 0;
  }
}

namespace {
// Faces already walked, with the shallowest depth they were reached at: a face reached again no
// shallower has nothing new below it, so shared and cyclic panes cost one walk each.
using Walked = std::unordered_map<Context*, int>;

// Example: a face first reached at depth 3 is walked; reached again at 5 it is skipped; reached at
// 2 it is walked again and 2 is recorded. Faces are keyed by their context.
bool FirstVisit(Walked& walked, const Value& face, int depth) {
  auto [it, added] = walked.try_emplace(face.object, depth);
  if (added) return true;
  if (it->second <= depth) return false;
  it->second = depth;
  return true;
}

// The smallest positive period anywhere in the tree, or 0. A face with 100 whose pane has 50 gives
// 50.
int64_t TreePeriod(const Value& face, int depth, Walked& walked) {
  if (face.type != T_OBJECT || depth > kTreeDepth || !FirstVisit(walked, face, depth)) return 0;
  int64_t best = FaceTimerPeriod(face);
  auto take = [&](int64_t p) {
    if (p > 0 && (best == 0 || p < best)) best = p;
  };
  const Value* pane = FaceField(face, "pane");
  if (pane && pane->type == T_OBJECT) {
    take(TreePeriod(*pane, depth + 1, walked));
  } else if (pane && pane->type == T_BLOCK) {
    Value block = *pane;
    for (int32_t i = 0; i < RemainingLength(block); ++i) take(TreePeriod(CellsAt(block)[i], depth + 1, walked));
  }
  return best;
}

// Engages time on every face with a rate on each call, whatever that face's own period. It keeps
// no walked set, so a shared face ticks once per path to it.
void TickTree(WindowEntry* e, const Value& face, int depth) {
  if (face.type != T_OBJECT || depth > kTreeDepth || !e->window) return;
  int64_t period = FaceTimerPeriod(face);
  if (period > 0) {
    Value event, offset, none;
    MakeNone(&none);
    MakeEvent(&event, "time", *MakePair(&offset, 0, 0), none, face, face, 0);
    if (ViewDebug()) {
      const Value* feel = FaceFieldOfType(face, "feel", T_OBJECT);
      const Value* engage = feel ? FaceField(*feel, "engage") : nullptr;
      ViewTrace("[time] depth=%d rate=%d feel=%s\n", depth, int(std::min<int64_t>(period, INT32_MAX)),
                engage ? DatatypeName(engage->type) : "none!");
    }
    Engage(face, "time", event);
  }
  const Value* pane = FaceField(face, "pane");
  if (pane && pane->type == T_OBJECT) {
    TickTree(e, *pane, depth + 1);
  } else if (pane && pane->type == T_BLOCK) {
    Value block = *pane;
    // The window is checked again after each child, since an engage may close it.
    for (int32_t i = 0; i < RemainingLength(block) && e->window; ++i) TickTree(e, CellsAt(block)[i], depth + 1);
  }
}
}  // namespace

int64_t TreeTimerPeriod(const Value& face) {
  // A fresh walked set on each call, so a change to the tree since the last call is seen.
  Walked walked;
  return TreePeriod(face, 0, walked);
}

// ---- keys ----

Value* MapKey(Value* out, int vk, bool ctrl) {
  // Codes 112 to 123 become the words f1 to f12. With control, 65 to 90 become chars 1 to 26 (67
  // gives 3), and any other code above 64 gives none.
  MakeNone(out);
  static const char* const fkeys[12] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  if (vk >= 112 && vk <= 123) return MakeWord(out, T_WORD, fkeys[vk - 112]);
  if (ctrl) {
    if (vk >= 65 && vk <= 90) return MakeChar(out, vk - 64);
    if (vk > 64) return out;
  }
  // 8, 9, 13 and 27 become chars of the same code, a few codes become named words, and all else is
  // none.
  switch (vk) {
    case 8:
    case 9:
    case 13:
    case 27: return MakeChar(out, vk);
    case 33: return MakeWord(out, T_WORD, "page-up");
    case 34: return MakeWord(out, T_WORD, "page-down");
    case 35: return MakeWord(out, T_WORD, "end");
    case 36: return MakeWord(out, T_WORD, "home");
    case 37: return MakeWord(out, T_WORD, "left");
    case 38: return MakeWord(out, T_WORD, "up");
    case 39: return MakeWord(out, T_WORD, "right");
    case 40: return MakeWord(out, T_WORD, "down");
    case 45: return MakeWord(out, T_WORD, "insert");
    case 46: return MakeWord(out, T_WORD, "delete");
    default: return out;
  }
}

namespace {
// Pre-order search: the face's own keycode (one value or a block of values) first, then its pane.
// Block panes are searched in order and the first match wins.
bool FindKey(const Value& face, const Value& key, int depth, Value* found, Walked& walked) {
  if (face.type != T_OBJECT || depth > kTreeDepth || !FirstVisit(walked, face, depth)) return false;
  if (const Value* code = FaceField(face, "keycode")) {
    bool hit = KeyMatches(*code, key);
    if (code->type == T_BLOCK)
      for (int32_t i = 0, n = RemainingLength(*code); i < n && !hit; ++i) hit = KeyMatches(CellsAt(*code)[i], key);
    if (hit) {
      *found = face;
      return true;
    }
  }
  const Value* pane = FaceField(face, "pane");
  if (pane && pane->type == T_OBJECT) return FindKey(*pane, key, depth + 1, found, walked);
  if (pane && pane->type == T_BLOCK) {
    Value block = *pane;
    for (int32_t i = 0; i < RemainingLength(block); ++i)
      if (FindKey(CellsAt(block)[i], key, depth + 1, found, walked)) return true;
  }
  return false;
}
}  // namespace

// Fresh walked set per search; depth is where the search starts counting toward kTreeDepth.
bool FindKeyFace(const Value& face, const Value& key, int depth, Value* found) {
  Walked walked;
  return FindKey(face, key, depth, found, walked);
}

// Returns true when the key was used. Enter in a focused field of this window runs the field's
// action. Otherwise the window's detect sees the key first, then a face with a matching keycode
// runs its action.
bool OnKeyDown(WindowEntry* e, int vk, int mods) {
  if (!e || !e->window) return false;
  bool consumed = false;
  Guarded([&] {
    Value key;
    MapKey(&key, vk, (mods & MOD_CTRL) != 0);
    if (ViewDebug()) {
      std::string shown = key.type == T_CHAR ? "char" : key.type == T_WORD ? SymName(key.sym) : "none";
      ViewTrace("[key] vk=%u ctrl=%d key=%s\n", unsigned(vk), (mods & MOD_CTRL) ? 1 : 0, shown.c_str());
    }
    // Keys that map to none are left to the window system.
    if (key.type == T_NONE) return;
    SyncControls(e);
    if (key.type == T_CHAR && key.integer == 13) {
      ControlEntry* focused = HostFocusedControl(e->window);
      if (focused && focused->owner == e && focused->kind == CK_FIELD) {
        RunControlAction(focused);
        consumed = true;
        return;
      }
    }
    if (ViewDebug()) {
      for (ControlEntry* c = e->controls; c; c = c->next) {
        if (!IsEditKind(c->kind)) continue;
        const Value* text = FaceFieldOfType(c->face, "text", T_STRING);
        std::string shown = text ? std::string(TextView(*text)) : "(non-string)";
        ViewTrace("[key] sync %s hwnd=%p focus=%p len=%d text=%s\n", c->kind == CK_AREA ? "area" : "field",
                  TraceId(c->widget), HostControlHasFocus(c->widget) ? TraceId(c->widget) : nullptr,
                  text ? int(RemainingLength(*text)) : 0, shown.c_str());
      }
    }
    // The event's offset is the pointer position in the window, not a caret position.
    int px, py;
    HostPointerPosition(e->window, &px, &py);
    Value window = e->face, event, offset;
    MakeEvent(&event, "key", *MakePair(&offset, px, py), key, window, window, mods);
    if (Detect(window, event)) {
      ViewTrace("[key] handled by window detect\n");
      consumed = true;
      return;
    }
    ViewTrace("[key] not handled\n");
    // Enter in a text area starts a new line there; it is no shortcut.
    if (key.type == T_CHAR && key.integer == 13)
      if (ControlEntry* focused = HostFocusedControl(e->window); focused && focused->kind == CK_AREA) return;
    // Controls are repositioned only if the action left the window open.
    Value target;
    if (!FindKeyFace(window, key, 0, &target)) return;
    RunFaceAction(target);
    if (e->window) RepositionControls(e);
    consumed = true;
  });
  return consumed;
}

// ---- mouse ----

bool HitTest(const Value& face, int64_t* x, int64_t* y, int depth, Value* found) {
  // x and y come in within face's frame and, on a hit, leave local to the face found. Block panes
  // are scanned last to first, so the face drawn on top wins. A point 30,40 over a child at 10,10
  // of size 50x50 goes on as 20,30.
  if (face.type != T_OBJECT || depth >= kHitDepth) return false;
  CheckStack();
  const Value* pane = FaceField(face, "pane");
  if (!pane) return false;
  auto inside = [&](const Value& f, int64_t* lx, int64_t* ly) {
    const Value* size = FaceFieldOfType(f, "size", T_PAIR);
    // A face without a size pair, or one not shown, cannot be hit.
    if (!size || !FaceShown(f)) return false;
    const Value* off = FaceFieldOfType(f, "offset", T_PAIR);
    int64_t ox = off ? off->pair.x : 0, oy = off ? off->pair.y : 0;
    if (*x < ox || *y < oy || *x >= ox + size->pair.x || *y >= oy + size->pair.y) return false;
    *lx = *x - ox;
    *ly = *y - oy;
    return true;
  };
  auto descend = [&](const Value& f, int64_t lx, int64_t ly) {
    *x = lx;
    *y = ly;
    // When nothing deeper holds the point, the child itself is the target; a hit on a child is
    // always a hit.
    if (!HitTest(f, x, y, depth + 1, found)) *found = f;
    return true;
  };
  if (pane->type == T_BLOCK) {
    Value block = *pane;
    for (int32_t i = RemainingLength(block) - 1; i >= 0; --i) {
      // Skips indexes past the block's current length, should it have shrunk since the loop began.
      if (i >= RemainingLength(block)) continue;
      Value f = CellsAt(block)[i];
      int64_t lx, ly;
      if (f.type == T_OBJECT && inside(f, &lx, &ly)) return descend(f, lx, ly);
    }
    return false;
  }
  if (pane->type == T_OBJECT) {
    Value f = *pane;
    int64_t lx, ly;
    // An object pane is only hit-tested when it has an offset pair.
    if (FaceFieldOfType(f, "offset", T_PAIR) && inside(f, &lx, &ly)) return descend(f, lx, ly);
    return false;
  }
  // The pane function is called with the point and must return a positive integer id, then called
  // with that id for a row face. The point is shifted by the row's offset: 5,47 with a row at 0,40
  // gives 5,7. The row's size is not checked.
  if (pane->type == T_FUNCTION || pane->type == T_NATIVE) {
    Value fn = *pane, point, id;
    MakePair(&point, *x, *y);
    bool ok = CallPaneFunction(fn, face, point, &id);
    if (ViewDebug())
      ViewTrace("[pane-hit] face=%s xy=%lld,%lld id=%s\n", FaceText(face).c_str(), (long long)*x, (long long)*y,
                ok ? MoldText(id).c_str() : "ERR");
    if (!ok || id.type != T_INTEGER || id.integer <= 0) return false;
    Value row;
    ok = CallPaneFunction(fn, face, id, &row);
    if (ViewDebug())
      ViewTrace("[pane-row] id=%lld ok=%d text=%s\n", (long long)id.integer, ok ? 1 : 0,
                row.type == T_OBJECT ? FaceText(row).c_str() : "");
    if (!ok || row.type != T_OBJECT) return false;
    const Value* off = FaceFieldOfType(row, "offset", T_PAIR);
    return descend(row, *x - (off ? off->pair.x : 0), *y - (off ? off->pair.y : 0));
  }
  return false;
}

void OnCanvasMouse(ControlEntry* c, MouseAction action, int wx, int wy, int mods, int detail) {
  if (!c) return;
  WindowEntry* e = c->owner;
  if (!e || !e->window) return;
  // Hovering makes this canvas the one whose leaving is heard.
  if (action == MOUSE_OVER && c != g_leaveTracked) g_leaveTracked = c;
  if (action == MOUSE_AWAY) {
    // Only a canvas that asked to hear of it; it asks again when the pointer comes back.
    if (c != g_leaveTracked) return;
    g_leaveTracked = nullptr;
  }
  // The grab is read before down and up clear it. A press always hit-tests afresh; moves and the
  // release on the grabbing canvas go to the grabbed face.
  Grab grab = g_grab;
  bool grabbed = grab.canvas == c && (action == MOUSE_OVER || action == MOUSE_UP);
  if (action == MOUSE_DOWN || action == MOUSE_UP) g_grab = Grab{};
  Guarded([&] {
    SyncControls(e);
    Value window = e->face;
    // Where the canvas face sits in the window: its offset and those of its containers.
    int64_t ox = 0, oy = 0;
    Value f = c->face;
    // Example: a canvas at 10,20 inside a panel at 100,0 sums to 110,20, so window point 150,50
    // becomes 40,30.
    for (int step = 0; step < kOffsetSteps; ++step) {
      if (SameObject(f, window)) break;
      if (const Value* off = FaceFieldOfType(f, "offset", T_PAIR)) ox += off->pair.x, oy += off->pair.y;
      const Value* parent = FaceField(f, "parent-face");
      if (!parent || parent->type != T_OBJECT) break;
      f = *parent;
    }
    int64_t x = wx - ox, y = wy - oy;
    static const char* const words[] = {"down", "up", "over", "away", "scroll-line"};
    // action indexes this table, so it must lie in 0 to 4, in the table's order.
    const char* word = words[action];
    Value target;
    int64_t hx = x, hy = y;
    if (grabbed) {
      target = grab.face;
      x -= grab.dx;
      y -= grab.dy;
    } else if (HitTest(c->face, &hx, &hy, 0, &target)) {
      // Grab shift: canvas point 40,30 local 15,5 stores 25,25, and a later move to 50,30 reaches
      // the face as 25,5.
      if (action == MOUSE_DOWN) g_grab = Grab{c, target, x - hx, y - hy};
      x = hx;
      y = hy;
    } else {
      // Nothing was hit: the canvas face itself takes the event and the grab, with no shift.
      target = c->face;
      if (action == MOUSE_DOWN) g_grab = Grab{c, target, 0, 0};
    }
    if (ViewDebug()) {
      const Value* pane = FaceField(target, "pane");
      ViewTrace("[hit-target] text=%s pane=%d size=%s off=%s xy=%lld,%lld\n", FaceText(target).c_str(),
                pane ? int(pane->type) : 0, PairText(FaceField(target, "size")).c_str(),
                PairText(FaceField(target, "offset")).c_str(), (long long)x, (long long)y);
      ViewTrace("[mouse] act=%s target=%s local=%lld,%lld\n", word, FaceText(target).c_str(), (long long)x,
                (long long)y);
    }
    Value event, offset, none;
    MakeNone(&none);
    // The wheel tells how far it turned, in lines.
    if (action == MOUSE_WHEEL)
      MakePair(&offset, 0, detail);
    else
      MakePair(&offset, x, y);
    MakeEvent(&event, word, offset, none, target, window, mods);
    bool engaged = Engage(target, word, event);
    // A release that engage did not take counts as a click when it lies within the target's size,
    // or when the target has no size.
    if (!engaged && action == MOUSE_UP) {
      // A click: released where it was pressed.
      const Value* size = FaceFieldOfType(target, "size", T_PAIR);
      bool inside = !size || (x >= 0 && y >= 0 && x < size->pair.x && y < size->pair.y);
      if (inside) RunFaceAction(target);
      if (e->window) RepositionControls(e);
    } else if ((action == MOUSE_UP || action == MOUSE_DOWN) && e->window) {
      RepositionControls(e);
    }
    // The canvas is marked for repaint after every mouse event.
    if (c->widget) HostInvalidateControl(c->widget);
  });
  // Released outside the canvas: the pointer has left it, now that the drag is over.
  if (action == MOUSE_UP && detail == 1 && g_leaveTracked == c) OnCanvasMouse(c, MOUSE_AWAY, wx, wy, mods, 0);
}

namespace {
// The newest pop-up (a face of the screen's pane whose feel has pop-detect), or none.
bool NewestPopup(Value* popup) {
  // Scans the screen pane from its end, so the most recently added pop-up is found first.
  Value* pane = ScreenPane();
  if (!pane) return false;
  for (int32_t i = RemainingLength(*pane) - 1; i >= 0; --i) {
    const Value& f = CellsAt(*pane)[i];
    const Value* feel = FaceFieldOfType(f, "feel", T_OBJECT);
    if (feel && FaceField(*feel, "pop-detect")) {
      *popup = f;
      return true;
    }
  }
  return false;
}

// Tells the newest pop-up that the user turned to something else; its pop-detect function may
// close it.
void PopupAway(WindowEntry* e, bool fromPopup) {
  if (!e || !e->window) return;
  Guarded([&] {
    Value popup;
    // A press in a window reaches only a pop-up other than that window; losing focus reaches the
    // pop-up only when it is this window.
    if (!NewestPopup(&popup) || SameObject(popup, e->face) != fromPopup) return;
    Value event, offset, none, args[2], result;
    MakeNone(&none);
    MakeEvent(&event, "away", *MakePair(&offset, 0, 0), none, popup, popup, 0);
    args[0] = popup;
    args[1] = event;
    CallFeel(popup, "pop-detect", args, 2, &result);
  });
}
}  // namespace

void OnWindowPress(WindowEntry* e) { PopupAway(e, false); }

void OnWindowFocusOut(WindowEntry* e) { PopupAway(e, true); }

// ---- timers, resize, close, controls ----

void OnTimer(WindowEntry* e) {
  // Ticks are dropped while a modal wait is running.
  if (!e || !e->window || g_modalDepth > 0) return;
  Guarded([&] {
    ViewTrace("[timer] wp=%u\n", 1u);
    Value face = e->face;
    TickTree(e, face, 0);
  });
}

namespace {
bool AllowsResize(const Value& face) {
  const Value* options = FaceField(face, "options");
  if (!options) return false;
  Sym resize = Intern("resize");
  if (options->type == T_WORD) return SameName(options->sym, resize);
  if (options->type == T_BLOCK) {
    for (int32_t i = 0, n = RemainingLength(*options); i < n; ++i) {
      const Value& v = CellsAt(*options)[i];
      if ((v.type == T_WORD || v.type == T_LIT_WORD) && SameName(v.sym, resize)) return true;
    }
  }
  return false;
}
}  // namespace

void OnResize(WindowEntry* e, int w, int h) {
  // Ignored unless the window's options name resize and the size is at least 2x2. inResize stops a
  // resize caused by the rebuild from entering here again.
  if (!e || !e->window || e->inResize || w < 2 || h < 2 || !AllowsResize(e->face)) return;
  e->inResize = true;
  Guarded([&] {
    Value size, event, none;
    MakeNone(&none);
    // The new size is stored before detect runs, so detect sees it; the rebuild follows whatever
    // detect returns.
    SetFaceField(e->face, "size", *MakePair(&size, w, h));
    Value window = e->face;
    MakeEvent(&event, "resize", size, none, window, window, 0);
    Detect(window, event);
    RebuildControls(e);
  });
  e->inResize = false;
}

// A detect that consumes the close keeps the window open. Otherwise the window leaves the screen
// pane, the screen is shown again, and the window is destroyed.
void OnCloseRequest(WindowEntry* e) {
  if (!e || !e->window) return;
  Guarded([&] {
    SyncControls(e);
    Value window = e->face, event, offset, none;
    MakeNone(&none);
    MakeEvent(&event, "close", *MakePair(&offset, 0, 0), none, window, window, 0);
    if (Detect(window, event)) return;
    // Detect may already have closed the window.
    if (!e->window) return;
    Value* pane = ScreenPane();
    if (pane && InScreenPane(window)) {
      for (int32_t i = 0, n = RemainingLength(*pane); i < n; ++i) {
        if (SameObject(CellsAt(*pane)[i], window)) {
          // i counts from the block's own position, so the series index adds that position.
          RemoveAt(pane->series, ClampedIndex(*pane) + i, 1);
          break;
        }
      }
      if (Value* screen = ScreenFace()) ShowFace(*screen);
    }
    if (e->window) DestroyWindowOf(e);
  });
}

void OnControlClicked(ControlEntry* c) {
  if (!c || !c->owner || !c->owner->window) return;
  Guarded([&] { RunControlAction(c); });
}

void OnEditFocus(ControlEntry* c) {
  // Does nothing when there is no screen face.
  if (!c || !ScreenFace()) return;
  Guarded([&] { SetFocalFace(c->face); });
}

void OnWindowPaint(WindowEntry* e, HostPaint* p, int w, int h) {
  if (!e) return;
  Guarded([&] {
    PaintWindowBackground(e->face, p, 0, w, h, h);
    // Panels have no child window: they are part of the window's background.
    for (ControlEntry* c = e->controls; c; c = c->next) {
      if (c->kind != CK_PANEL || !ControlShown(c)) continue;
      int x, y, cw, ch;
      ControlRect(c, &x, &y, &cw, &ch);
      HostPushOrigin(p, x, y, cw, ch);
      PaintPanel(c, p, cw, ch);
      HostPopOrigin(p);
    }
  });
}

void OnCanvasPaint(ControlEntry* c, HostPaint* p, int w, int h) {
  if (!c) return;
  // The canvas paints from depth zero. Guarded catches every exception, so the outer depth is
  // always restored.
  int depth = g_paintDepth;
  g_paintDepth = 0;
  Guarded([&] { PaintCanvas(c, p, w, h); });
  g_paintDepth = depth;
}

void OnButtonPaint(ControlEntry* c, HostPaint* p, int w, int h, bool pressed, bool disabled) {
  if (!c) return;
  Guarded([&] { PaintButton(c, p, w, h, pressed, disabled); });
}

// ---- the pump ----

void RunUntilClosed() {
  // Returns at once with the running flag cleared when no window is open.
  if (!AnyWindowOpen()) {
    g_viewRunning = false;
    return;
  }
  g_viewRunning = true;
  for (;;) {
    HostPumpOnce();
    // A handler may clear the running flag during a pump to stop the loop.
    if (!g_viewRunning) break;
    if (!AnyWindowOpen()) {
      g_viewRunning = false;
      break;
    }
    HostWaitAndHandle();
  }
}

// 0 handles pending events once, a positive value pumps for that many milliseconds, and a negative
// value runs until every window is closed. Without a host only the sleep happens.
void ViewPump(int milliseconds) {
  if (!HostReady()) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  if (milliseconds == 0)
    HostPumpOnce();
  else if (milliseconds > 0)
    HostPumpFor(milliseconds);
  else
    RunUntilClosed();
}

// Waits on the newest pop-up, or else on the top face of a screen pane holding at least two. False
// when there is nothing to wait for; true once that face leaves the pane, the pane empties or no
// window is open.
bool ViewModalWait() {
  Value* pane = ScreenPane();
  if (!pane) return false;
  Value face;
  MakeNone(&face);
  if (!NewestPopup(&face)) {
    if (RemainingLength(*pane) < 2) return false;
    face = CellsAt(*pane)[RemainingLength(*pane) - 1];
    if (face.type != T_OBJECT) return false;
  }
  for (;;) {
    if (!AnyWindowOpen()) return true;
    Value* now = ScreenPane();
    if (!now || RemainingLength(*now) == 0 || !InScreenPane(face)) return true;
    ViewPump(10);
  }
}

namespace {
bool AnyWindowHook() { return AnyWindowOpen(); }

// The constructor of this static object installs the pump, the open-window test and the modal wait
// as the wait hooks.
struct InstallViewWait {
  InstallViewWait() { g_viewWait = {ViewPump, AnyWindowHook, ViewModalWait}; }
} installViewWait;
}  // namespace
