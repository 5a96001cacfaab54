// Windows and the face tree: which faces get a top-level window (the faces of the screen face's
// pane) and which a child control (their direct children), showing, rebuilding, syncing and
// repositioning controls, running control actions, closing windows, unview, and the fonts of
// faces. Window records live for the whole run; control records are remade with their window's
// controls.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/context.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "view/host_gtk.h"
#include "view/view.h"

// ShowOneWindow pushes each new record at the head, and nothing in this file unlinks one, so
// records of destroyed windows stay in the list with a null window.
WindowEntry* g_windowList = nullptr;
// Set when a window is created. Cleared when OnWindowDestroyed or showing the screen face finds no
// window open, and by unview with the all switch.
bool g_viewRunning = false;
int g_paintDepth = 0;
int g_modalDepth = 0;

namespace {

// Bounds how deep parent links are written and controls are built. ControlShown allows one level
// more and InvalidateAround three more, so cyclic or very deep panes stop.
constexpr int kParentDepth = 9;
// Windows and controls are kept to sizes and positions the window system can take.
constexpr int64_t kMaxExtent = 32767;

// Shows and hides the child windows of a window as their faces (and panels) say.
void RefreshShown(WindowEntry* e);
// Repaints whatever draws a face that has no child window of its own.
void InvalidateAround(const Value& face);

// Clamps in 64 bits before narrowing, so out-of-range values saturate instead of wrapping:
// Clamp(100000, 20, 32767) gives 32767.
int Clamp(int64_t v, int64_t lo, int64_t hi) { return int(std::clamp(v, lo, hi)); }

// Leaves the outputs untouched when the field is missing or is not a pair, so callers preset their
// defaults before calling.
bool PairOf(const Value& face, const char* name, int64_t* x, int64_t* y) {
  const Value* v = FaceFieldOfType(face, name, T_PAIR);
  if (!v) return false;
  *x = v->pair.x;
  *y = v->pair.y;
  return true;
}

// The client size a window face asks for.
void WantedSize(const Value& face, int* w, int* h) {
  // For example, a size of 10x5000 gives 20x5000, and a face with no size pair gets 400x300.
  int64_t x, y;
  if (PairOf(face, "size", &x, &y)) {
    *w = Clamp(x, 20, kMaxExtent);
    *h = Clamp(y, 20, kMaxExtent);
  } else {
    *w = 400;
    *h = 300;
  }
}

// Writes parent-face into the face and into everything in its pane, which may be one object or a
// block of them. RebuildControls starts at depth 1, so faces nested past depth 9 get no link.
// InvalidateAround climbs these links.
void SetParentLinks(const Value& face, const Value& parent, int depth) {
  if (face.type != T_OBJECT || depth > kParentDepth) return;
  SetFaceField(face, "parent-face", parent);
  const Value* pane = FaceField(face, "pane");
  if (!pane) return;
  if (pane->type == T_OBJECT) {
    SetParentLinks(*pane, face, depth + 1);
  } else if (pane->type == T_BLOCK) {
    Value block = *pane;
    for (int32_t i = 0; i < RemainingLength(block); ++i) SetParentLinks(CellsAt(block)[i], face, depth + 1);
  }
}

// A missing field counts as false.
bool Truthy(const Value* v) { return v && IsTruthy(*v); }

// Detaches the list before walking it, then destroys each widget and frees each font. The records
// themselves are not freed here.
void FreeControls(WindowEntry* e) {
  ControlEntry* c = e->controls;
  e->controls = nullptr;
  for (; c; c = c->next) {
    if (c->widget) HostDestroyControl(c->widget);
    c->widget = nullptr;
    HostFreeFont(c->font);
    c->font = nullptr;
  }
}

// Offset defaults to 0x0 and size to 100x24. A given size below 2 is raised to 2, so a size of
// -5x30 gives 2x30. Positions clamp to plus or minus 32767.
void ControlGeometry(const Value& face, int* x, int* y, int* w, int* h) {
  int64_t px = 0, py = 0, sx = 100, sy = 24;
  PairOf(face, "offset", &px, &py);
  if (PairOf(face, "size", &sx, &sy)) {
    sx = std::max<int64_t>(sx, 2);
    sy = std::max<int64_t>(sy, 2);
  }
  *x = Clamp(px, -kMaxExtent, kMaxExtent);
  *y = Clamp(py, -kMaxExtent, kMaxExtent);
  *w = Clamp(sx, 2, kMaxExtent);
  *h = Clamp(sy, 2, kMaxExtent);
}

// Radio buttons with the same of-word are one group in their window; the others are grouped by
// the pane they are in.
uintptr_t RadioGroup(const Value& face, const Value& container) {
  // A word key is the canonical symbol shifted left with the low bit set, and a pane key is the
  // container object's address. Radios sharing an of-word therefore share a key wherever they sit.
  const Value* related = FaceField(face, "related");
  if (related && IsAnyWord(related->type)) return (uintptr_t(SymCanon(related->sym)) << 1) | 1;
  return reinterpret_cast<uintptr_t>(container.object);
}

// Appends records through tail in pane order: each panel comes before its own faces, which get the
// panel as container. The loop stops as soon as the window is gone, and at depths past 9.
void AddControls(WindowEntry* e, const Value& container, ControlEntry* panel, ControlEntry*** tail, int depth) {
  const Value* pane = FaceFieldOfType(container, "pane", T_BLOCK);
  if (!pane || depth > kParentDepth) return;
  Value block = *pane;
  for (int32_t i = 0; i < RemainingLength(block) && e->window; ++i) {
    Value child = CellsAt(block)[i];
    if (child.type != T_OBJECT) continue;
    auto* c = GcNew<ControlEntry>();
    c->kind = ControlKindOf(child);
    c->face = child;
    c->owner = e;
    c->container = panel;
    **tail = c;
    *tail = &c->next;
    c->font = MakeFaceFont(child);
    // A panel gets a font but no widget. Its faces are added right after it.
    if (c->kind == CK_PANEL) {
      AddControls(e, child, c, tail, depth + 1);
      continue;
    }
    int x, y, w, h;
    ControlRect(c, &x, &y, &w, &h);
    // Only native kinds get the face text. Radios get a group key and other kinds get 0. The last
    // argument says whether the control and every panel around it are shown.
    c->widget = HostCreateControl(e->window, c, c->kind, x, y, w, h, IsNativeKind(c->kind) ? FaceText(child) : "",
                                  c->font, c->kind == CK_RADIO ? RadioGroup(child, container) : 0, ControlShown(c));
    // Two-state controls start checked when either data or state is truthy.
    if (IsTwoStateKind(c->kind))
      HostSetChecked(c->widget, Truthy(FaceField(child, "data")) || Truthy(FaceField(child, "state")));
  }
}

// The text lives in a static string so the pointer outlives the call. Each call overwrites it, so
// only one result is valid at a time.
const char* TraceText(const Value& face) {
  static std::string text;
  text = FaceText(face);
  return text.empty() ? "?" : text.c_str();
}

}  // namespace

// HostInit fills in why when it fails, and that reason goes into the cannot-open error.
void RequireDisplay() {
  std::string why;
  if (!HostInit(&why)) RaiseError("cannot-open", "display", why.c_str());
}

// The title is cut to 511 bytes, whatever the face text's length.
std::string WindowTitle(const Value& face) {
  std::string text = FaceText(face);
  std::string title = text.empty() ? "QUIRB" : "QUIRB - " + text;
  if (title.size() > 511) title.resize(511);
  return title;
}

namespace {

// Text is laid out with glyph widths measured from Liberation Sans (and the fixed pitch of
// Liberation Mono), so the faces scripts name by their usual names are drawn with those: any
// other face the system would put in their place is wider or narrower than the layout.
std::string DrawnFontName(std::string name) {
  // The match is exact after lower-casing. "Arial" maps to Liberation Sans, but "Arial Bold" is
  // passed through unchanged.
  std::string key;
  for (char ch : name) key += char(std::tolower(static_cast<unsigned char>(ch)));
  static const std::pair<const char*, const char*> kFaces[] = {
      {"arial", "Liberation Sans"},       {"helvetica", "Liberation Sans"},
      {"sans-serif", "Liberation Sans"},  {"sans", "Liberation Sans"},
      {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
      {"monospace", "Liberation Mono"},   {"mono", "Liberation Mono"},
      {"fixed", "Liberation Mono"},       {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},      {"serif", "Liberation Serif"},
  };
  for (const auto& [alias, real] : kFaces)
    if (key == alias) return real;
  return name;
}

}  // namespace

// Gives null until the host is ready. Defaults are Arial (drawn as Liberation Sans) at 12. Sizes
// clamp to 6..1000 and names are cut to 127 bytes. The style field may be one word or a block of
// words, and words other than bold, italic and underline are ignored.
HostFont* MakeFaceFont(const Value& face) {
  if (!HostReady()) return nullptr;
  int size = 12;
  std::string name = "Arial";
  bool bold = false, italic = false, underline = false;
  if (const Value* font = FaceFieldOfType(face, "font", T_OBJECT)) {
    if (const Value* s = FaceFieldOfType(*font, "size", T_INTEGER)) size = Clamp(s->integer, 6, 1000);
    if (const Value* n = FaceFieldOfType(*font, "name", T_STRING)) {
      name = std::string(TextView(*n));
      if (name.size() > 127) name.resize(127);
    }
    auto style = [&](const Value& w) {
      if (!IsAnyWord(w.type)) return;
      if (SameName(w.sym, Intern("bold"))) bold = true;
      if (SameName(w.sym, Intern("italic"))) italic = true;
      if (SameName(w.sym, Intern("underline"))) underline = true;
    };
    if (const Value* st = FaceField(*font, "style")) {
      if (st->type == T_BLOCK) {
        for (int32_t i = 0, n = RemainingLength(*st); i < n; ++i) style(CellsAt(*st)[i]);
      } else {
        style(*st);
      }
    }
  }
  return HostMakeFont(DrawnFontName(name).c_str(), size, bold, italic, underline);
}

// ---- lookups ----

WindowEntry* FindWindowEntry(const Value& face) {
  // Compares by object identity and returns the first match, which is the newest record.
  for (WindowEntry* e = g_windowList; e; e = e->next)
    if (SameObject(e->face, face)) return e;
  return nullptr;
}

// Scans every window's controls in turn, so the cost grows with the total number of controls. The
// first match wins.
ControlEntry* FindControlEntry(const Value& face) {
  for (WindowEntry* e = g_windowList; e; e = e->next)
    for (ControlEntry* c = e->controls; c; c = c->next)
      if (SameObject(c->face, face)) return c;
  return nullptr;
}

bool AnyWindowOpen() {
  for (WindowEntry* e = g_windowList; e; e = e->next)
    if (e->window) return true;
  return false;
}

// ---- destroying ----

void DestroyWindowOf(WindowEntry* e) {
  // HostDestroyWindow may already have reported the destruction through OnWindowDestroyed, which
  // clears e->window. The second check runs the cleanup only when it did not, so it happens once.
  if (!e->window) return;
  HostDestroyWindow(e->window);
  if (e->window) OnWindowDestroyed(e);
}

// The child widgets die with the window, so they are only forgotten by the host, not destroyed.
// Dropping the list keeps later lookups from reaching these records. Closing the last window
// clears the running flag.
void OnWindowDestroyed(WindowEntry* e) {
  if (!e) return;
  e->window = nullptr;
  // The window's children go with it: cut their links so that nothing reaches these records.
  for (ControlEntry* c = e->controls; c; c = c->next) {
    HostForgetControl(c->widget);
    c->widget = nullptr;
    HostFreeFont(c->font);
    c->font = nullptr;
  }
  e->controls = nullptr;
  if (!AnyWindowOpen()) g_viewRunning = false;
}

// A window is stale when its face is not in the screen pane. With no screen pane at all, every
// open window counts as stale.
void DestroyStaleWindows() {
  bool hasPane = ScreenPane() != nullptr;
  for (WindowEntry* e = g_windowList; e; e = e->next) {
    if (!e->window || (hasPane && InScreenPane(e->face))) continue;
    if (ViewDebug()) {
      // Standard output is flushed first so that buffered traces appear before this message on
      // standard error.
      std::fflush(stdout);
      std::fprintf(stderr, "[view] destroy stale window\n");
    }
    DestroyWindowOf(e);
  }
}

// ---- showing ----

void ShowFace(const Value& face) {
  // Blocks of faces recurse here, and CheckStack bounds that recursion.
  CheckStack();
  if (face.type == T_BLOCK) {
    Value block = face;
    for (int32_t i = 0; i < RemainingLength(block); ++i) ShowFace(CellsAt(block)[i]);
    return;
  }
  if (face.type != T_OBJECT) return;
  // A face that hide took away comes back.
  if (const Value* shown = FaceFieldOfType(face, "show?", T_LOGIC); shown && !shown->integer) {
    Value on;
    SetFaceField(face, "show?", *MakeLogic(&on, true));
    if (ControlEntry* c = FindControlEntry(face)) RefreshShown(c->owner);
  }
  Value* screen = ScreenFace();
  // Showing the screen face syncs every window: windows whose faces left the pane close, then each
  // object in the pane gets its window shown or updated.
  if (screen && SameObject(*screen, face)) {
    DestroyStaleWindows();
    if (!AnyWindowOpen()) g_viewRunning = false;
    if (Value* pane = ScreenPane()) {
      Value block = *pane;
      for (int32_t i = 0; i < RemainingLength(block); ++i) {
        Value w = CellsAt(block)[i];
        if (w.type == T_OBJECT) ShowOneWindow(w);
      }
    }
    return;
  }
  // Any other face in the screen pane is a top-level window of its own.
  if (InScreenPane(face)) {
    ShowOneWindow(face);
    return;
  }
  // A child face: its control, when it has one, takes the new text and is redrawn.
  ViewTrace("[show] child face\n");
  ControlEntry* c = FindControlEntry(face);
  Value focal = FocalFace();
  bool match = SameObject(focal, face);
  if (ViewDebug()) {
    std::string style = FaceStyle(focal);
    ViewTrace("[show] entry=%p owner=%p hwnd=%p kind=%d focal-style=%s match=%d\n", static_cast<void*>(c),
              c ? static_cast<void*>(c->owner) : nullptr, c ? TraceId(c->widget) : nullptr, c ? c->kind : -1,
              style.empty() ? "?" : style.c_str(), match ? 1 : 0);
  }
  // A face with no control record is drawn by an ancestor, so repainting that ancestor shows the
  // change.
  if (!c) {
    // A face drawn inside another one's canvas: that canvas shows the change.
    InvalidateAround(face);
    return;
  }
  if (c->widget) {
    if (IsNativeKind(c->kind)) HostSetControlText(c->widget, FaceText(face));
    HostInvalidateControl(c->widget);
    // Only edit controls take the keyboard focus, and only when this face is the focal face.
    if (match && IsEditKind(c->kind) && c->widget) {
      HostFocusControl(c->widget);
      ViewTrace("[focus] hwnd=%p top=%p focus=%p active=%p\n", TraceId(c->widget),
                c->owner ? TraceId(c->owner->window) : nullptr,
                HostControlHasFocus(c->widget) ? TraceId(c->widget) : nullptr,
                c->owner ? TraceId(c->owner->window) : nullptr);
    }
  } else if (c->owner && c->owner->window) {
    // A record without a widget, such as a panel or a control whose window went away, makes the
    // whole window rebuild its controls. That frees c, so nothing may use it afterwards.
    RebuildControls(c->owner);
  }
}

// Reuses the face's record or creates one. A new window opens at the face's offset (60x60 by
// default). The client area is resized to the wanted size when it differs, a hidden window whose
// face is shown again is reactivated, and then the controls are rebuilt.
void ShowOneWindow(const Value& face) {
  int w, h;
  WantedSize(face, &w, &h);
  WindowEntry* e = FindWindowEntry(face);
  if (!e) {
    e = GcNew<WindowEntry>();
    e->face = face;
    e->next = g_windowList;
    g_windowList = e;
  }
  if (ViewDebug()) {
    const Value* text = FaceFieldOfType(face, "text", T_STRING);
    std::string shown = text ? std::string(TextView(*text)) : "(none)";
    ViewTrace("[view] Show_One_Window text=%s size=%dx%d hwnd=%p\n", shown.c_str(), w, h, TraceId(e->window));
  }
  if (!e->window) {
    RequireDisplay();
    int64_t x = 60, y = 60;
    PairOf(face, "offset", &x, &y);
    e->window = HostCreateWindow(e, Clamp(x, -kMaxExtent, kMaxExtent), Clamp(y, -kMaxExtent, kMaxExtent), w, h,
                                 WindowTitle(face).c_str());
    g_viewRunning = true;
    HostPostActivate(e->window);
  }
  int cw, ch;
  HostClientSize(e->window, &cw, &ch);
  if (cw != w || ch != h) HostResizeClient(e->window, w, h);
  // Hidden by hide or unview, and shown again.
  if (HostWindowHidden(e->window) && FaceShown(face)) HostPostActivate(e->window);
  RebuildControls(e);
  // The window can be gone after the rebuild, and the timer is only set on a live one.
  if (!e->window) return;
  int64_t period = TreeTimerPeriod(face);
  ViewTrace("[rate] ms=%d\n", int(std::min<int64_t>(period, INT32_MAX)));
  // A period of 0 or less turns the timer off, and others clamp to 10..60000 ms: a period of 5
  // runs every 10 ms.
  HostSetTimer(e->window, period > 0 ? int(std::clamp<int64_t>(period, 10, 60000)) : 0);
}

// The title is refreshed from the face text. Parent links are written before the controls are
// built, so faces reached through them are already linked to their containers.
void RebuildControls(WindowEntry* e) {
  if (e->window) HostSetTitle(e->window, WindowTitle(e->face).c_str());
  FreeControls(e);
  if (!e->window) return;
  if (const Value* pane = FaceFieldOfType(e->face, "pane", T_BLOCK)) {
    Value block = *pane;
    for (int32_t i = 0; i < RemainingLength(block); ++i) SetParentLinks(CellsAt(block)[i], e->face, 1);
  }
  ControlEntry** tail = &e->controls;
  Value window = e->face;
  AddControls(e, window, nullptr, &tail, 1);
  if (e->window) HostInvalidateWindow(e->window);
}

// Copies what the user changed back into the faces: edit text (at most 4095 characters) into text,
// and check state into data as a logic. RunControlAction calls this first so actions see current
// input.
void SyncControls(WindowEntry* e) {
  if (!e) return;
  for (ControlEntry* c = e->controls; c; c = c->next) {
    if (!c->widget) continue;
    Value v;
    if (IsEditKind(c->kind)) {
      std::string text = HostControlText(c->widget, 4095);
      SetFaceField(c->face, "text", *MakeStringOfType(&v, T_STRING, text.data(), text.size()));
    } else if (IsTwoStateKind(c->kind)) {
      SetFaceField(c->face, "data", *MakeLogic(&v, HostChecked(c->widget)));
    }
  }
}

// Geometry is traced before widgetless entries are skipped, so panels appear in the trace too.
void RepositionControls(WindowEntry* e) {
  if (!e) return;
  for (ControlEntry* c = e->controls; c; c = c->next) {
    int x, y, w, h;
    ControlGeometry(c->face, &x, &y, &w, &h);
    ViewTrace("[repos] %s %d,%d %dx%d\n", TraceText(c->face), x, y, w, h);
    if (!c->widget) continue;
    ControlRect(c, &x, &y, &w, &h);
    HostMoveControl(c->widget, x, y, w, h);
    HostInvalidateControl(c->widget);
  }
  if (e->window) HostInvalidateWindow(e->window);
}

// Recurses through the panels around a control. Example: a panel at 10x10 sized 100x50 holding a
// face at 90x5 sized 30x20 gives x=100 and y=15. The width becomes min(30, 10+100-100) = 10 and
// the height min(20, 45) = 20.
void ControlRect(const ControlEntry* c, int* x, int* y, int* w, int* h) {
  ControlGeometry(c->face, x, y, w, h);
  // The area that can hold it: the window's client area, or its panel's.
  int ax = 0, ay = 0, aw = 400, ah = 300;
  // The area is a panel's own rectangle, or else the window face's size, replaced by the real
  // client size when that exceeds 10 pixels (default 400x300).
  if (c->container) {
    ControlRect(c->container, &ax, &ay, &aw, &ah);
  } else if (c->owner) {
    int64_t sx, sy;
    if (PairOf(c->owner->face, "size", &sx, &sy)) aw = Clamp(sx, 0, kMaxExtent), ah = Clamp(sy, 0, kMaxExtent);
    int cw = 0, ch = 0;
    if (c->owner->window) HostClientSize(c->owner->window, &cw, &ch);
    if (cw > 10) aw = cw;
    if (ch > 10) ah = ch;
  }
  if (c->container) {
    // Inside a panel a face is placed from the panel's corner and cut off at its edges.
    *x = Clamp(int64_t(*x) + ax, -kMaxExtent, kMaxExtent);
    *y = Clamp(int64_t(*y) + ay, -kMaxExtent, kMaxExtent);
    *w = std::max(2, std::min(*w, ax + aw - *x));
    *h = std::max(2, std::min(*h, ay + ah - *y));
  } else {
    *w = std::min(*w, aw);
    *h = std::min(*h, ah);
  }
}

// Follows container links outward, stopping after 11 records, and is false as soon as one face is
// not shown.
bool ControlShown(const ControlEntry* c) {
  for (int depth = 0; c && depth <= kParentDepth + 1; c = c->container, ++depth)
    if (!FaceShown(c->face)) return false;
  return true;
}

// Order matters. Sync first so the action sees the widgets' state, then close windows the action
// removed from the screen pane, and reposition only when this window survived.
void RunControlAction(ControlEntry* c) {
  WindowEntry* e = c->owner;
  SyncControls(e);
  RunFaceAction(c->face);
  // The action may have taken its window (or others) off the screen.
  DestroyStaleWindows();
  if (e && e->window) {
    ViewTrace("[action] reposition\n");
    RepositionControls(e);
  }
}

namespace {

// Every control of the window is shown or hidden by ControlShown, and the window repaints so panel
// areas follow.
void RefreshShown(WindowEntry* e) {
  if (!e || !e->window) return;
  for (ControlEntry* c = e->controls; c; c = c->next) HostShowControl(c->widget, ControlShown(c));
  HostInvalidateWindow(e->window);
}

// Climbs parent-face links for at most 12 steps. The first ancestor with a window or control
// record is repainted; for a panel with no widget, that means its owner window. A face with no
// links does nothing.
void InvalidateAround(const Value& face) {
  Value f = face;
  for (int step = 0; step < kParentDepth + 3; ++step) {
    const Value* parent = FaceFieldOfType(f, "parent-face", T_OBJECT);
    if (!parent) return;
    f = *parent;
    if (WindowEntry* e = FindWindowEntry(f)) {
      if (e->window) HostInvalidateWindow(e->window);
      return;
    }
    if (ControlEntry* c = FindControlEntry(f)) {
      if (c->widget)
        HostInvalidateControl(c->widget);
      else if (c->owner && c->owner->window)
        HostInvalidateWindow(c->owner->window);
      return;
    }
  }
}

}  // namespace

// Marks the face with show? false. An open window face is then hidden by the host with its record
// kept, a face with a control makes its window refresh visibility, and any other face repaints its
// ancestor.
void HideFace(const Value& face) {
  if (face.type == T_BLOCK) {
    Value block = face;
    for (int32_t i = 0; i < RemainingLength(block); ++i) HideFace(CellsAt(block)[i]);
    return;
  }
  if (face.type != T_OBJECT) return;
  Value off;
  SetFaceField(face, "show?", *MakeLogic(&off, false));
  if (WindowEntry* e = FindWindowEntry(face); e && e->window) {
    HostPostHide(e->window);
  } else if (ControlEntry* c = FindControlEntry(face)) {
    RefreshShown(c->owner);
  } else {
    InvalidateAround(face);
  }
}

// ---- unview ----

void Unview(const Value* args, int count) {
  if (ViewDebug()) {
    std::string line = "[unview] n=" + std::to_string(count);
    for (int i = 0; i < count; ++i) line += " arg" + std::to_string(i) + "=" + std::to_string(int(args[i].type));
    ViewTrace("%s\n", line.c_str());
  }
  const Value* target = nullptr;
  bool all = false;
  // The first object argument is the target, and any true logic sets the all switch. A target
  // takes precedence over all.
  for (int i = 0; i < count; ++i) {
    if (args[i].type == T_OBJECT && !target) target = &args[i];
    if (args[i].type == T_LOGIC && args[i].integer) all = true;
  }
  Value* pane = ScreenPane();
  if (target) {
    Value face = *target;
    if (pane) {
      ViewTrace("[unview] pane len=%d target=%p\n", int(RemainingLength(*pane)), static_cast<void*>(face.object));
      for (int32_t i = 0, n = RemainingLength(*pane); i < n; ++i) {
        if (SameObject(CellsAt(*pane)[i], face)) {
          // The pane block may start past its series head, so the series position is the block's
          // index plus the offset found. Only the first matching entry is removed.
          RemoveAt(pane->series, ClampedIndex(*pane) + i, 1);
          ViewTrace("[unview] removed child %d\n", int(i));
          break;
        }
      }
    }
    if (ViewDebug()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "[unview] target=%p", static_cast<void*>(face.object));
      std::string line = buf;
      for (WindowEntry* e = g_windowList; e; e = e->next) {
        std::snprintf(buf, sizeof buf, " win=%p/%p", static_cast<void*>(e->face.object), TraceId(e->window));
        line += buf;
      }
      ViewTrace("%s\n", line.c_str());
    }
    // Unview hides the target's window rather than destroying it. The record and window stay, and
    // ShowOneWindow can reactivate it later.
    for (WindowEntry* e = g_windowList; e; e = e->next) {
      if (e->window && SameObject(e->face, face)) {
        ViewTrace("[unview] hiding win %p\n", TraceId(e->window));
        HostPostHide(e->window);
      }
    }
    return;
  }
  if (all) {
    // With the all switch, every pane entry from the block's index on is removed and every window
    // is destroyed.
    if (pane) RemoveAt(pane->series, ClampedIndex(*pane), RemainingLength(*pane));
    for (WindowEntry* e = g_windowList; e; e = e->next) DestroyWindowOf(e);
    g_viewRunning = false;
    return;
  }
  // With neither a target nor all, only the last pane entry is removed, and only when the pane
  // holds more than one. A pane of three faces drops the third, and a pane of one is left alone.
  if (pane && RemainingLength(*pane) > 1) {
    int32_t last = ClampedIndex(*pane) + RemainingLength(*pane) - 1;
    Value face = pane->series->cells[last];
    RemoveAt(pane->series, last, 1);
    if (face.type == T_OBJECT)
      if (WindowEntry* e = FindWindowEntry(face); e && e->window) HostPostHide(e->window);
  }
}
