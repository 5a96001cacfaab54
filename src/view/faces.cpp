// Face access for View: fields read by name (a missing or mistyped field counts as not set), the
// text and style of a face, the control kind a style asks for, system/view with its screen and
// focal faces, and the Q2_VIEW_DEBUG trace switch.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/context.h"
#include "core/series.h"
#include "syntax/mold.h"
#include "view/view.h"

// The environment is read once, on the first call, and the answer is kept; setting or clearing
// Q2_VIEW_DEBUG later in the run changes nothing.
bool ViewDebug() {
  static const bool on = std::getenv("Q2_VIEW_DEBUG") != nullptr;
  return on;
}

void ViewTrace(const char* format, ...) {
  // Returns before va_start, so a disabled trace formats nothing. Each trace is flushed at once,
  // so its lines keep their order with other output even when stdout is buffered.
  if (!ViewDebug()) return;
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

// Returns a pointer into the face's own context, so callers may write through it. It gives null
// for a face that is not an object, or for a name its context lacks.
Value* FaceField(const Value& face, const char* name) {
  if (face.type != T_OBJECT || !face.object) return nullptr;
  return ContextFind(face.object, Intern(name));
}

const Value* FaceFieldOfType(const Value& face, const char* name, int type) {
  const Value* v = FaceField(face, name);
  // A field of the wrong type reads as missing: show? holding the integer 0 is not set, rather
  // than false.
  return v && v->type == type ? v : nullptr;
}

void SetFaceField(const Value& face, const char* name, const Value& v) {
  // On a face that is not an object, nothing is written and nothing is reported.
  if (face.type != T_OBJECT || !face.object) return;
  ContextSet(face.object, Intern(name), v);
}

bool SameObject(const Value& a, const Value& b) {
  // Two values whose object pointers are both null never count as the same.
  return a.type == T_OBJECT && b.type == T_OBJECT && a.object && a.object == b.object;
}

std::string ValueText(const Value& v) {
  // None and unset give empty text, so an unset text field shows nothing rather than its mold.
  if (v.type == T_NONE || v.type == T_UNSET) return {};
  // Strings and the types from T_FILE to T_TAG give their raw characters. Everything else is
  // molded and cut to 511 bytes: a block molding to 2000 bytes keeps its first 511.
  if (v.type == T_STRING || (v.type >= T_FILE && v.type <= T_TAG)) return std::string(TextView(v));
  std::string text = MoldText(v, false);
  if (text.size() > 511) text.resize(511);
  return text;
}

std::string FaceText(const Value& face) {
  const Value* text = FaceField(face, "text");
  return text ? ValueText(*text) : std::string();
}

std::string FaceStyle(const Value& face) {
  const Value* style = FaceField(face, "style");
  // Only a word of some kind counts as a style. It is lowercased, so Button and BUTTON both match
  // "button" in ControlKindOf.
  if (!style || !IsAnyWord(style->type)) return {};
  std::string name = SymName(style->sym);
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// Text faces with their own editing feel (the desktop's text context) are drawn as canvases, like
// those with an effect.
bool DrawnAsCanvas(const Value& face) {
  const Value* effect = FaceField(face, "effect");
  // Any effect other than none or unset, even a logic false, makes the face a canvas.
  if (effect && effect->type != T_NONE && effect->type != T_UNSET) return true;
  const Value* feel = FaceFieldOfType(face, "feel", T_OBJECT);
  if (!feel) return false;
  // Without a global context, an object at ctx-text, or an object edit feel in it, a face with a
  // feel keeps its native control.
  const Value* ctx = g_global ? ContextFind(g_global, Intern("ctx-text")) : nullptr;
  if (!ctx || ctx->type != T_OBJECT) return false;
  const Value* edit = FaceFieldOfType(*ctx, "edit", T_OBJECT);
  // Only a feel other than the shared text-edit feel turns a field or area into a canvas.
  return edit && !SameObject(*edit, *feel);
}

}  // namespace

int ControlKindOf(const Value& face) {
  // An unknown or missing style falls through to CK_CANVAS, so a face with no style is drawn by
  // View.
  std::string s = FaceStyle(face);
  // A rotary steps through its texts on each click: a push button, in no radio group.
  if (s == "button" || s == "btn" || s == "btn-enter" || s == "btn-cancel" || s == "btn-help" || s == "rotary")
    return CK_BUTTON;
  if (s == "field") return DrawnAsCanvas(face) ? CK_CANVAS : CK_FIELD;
  if (s == "area") return DrawnAsCanvas(face) ? CK_CANVAS : CK_AREA;
  if (s == "check" || s == "check-line" || s == "check-mark") return CK_CHECK;
  if (s == "toggle" || s == "tog") return CK_TOGGLE;
  if (s == "radio" || s == "radio-line") return CK_RADIO;
  if (s == "panel" || s == "group-box") return CK_PANEL;
  if (s == "slider" || s == "scroller") return CK_SLIDER;
  if (s == "progress") return CK_PROGRESS;
  return CK_CANVAS;
}

bool FaceShown(const Value& face) {
  for (const char* name : {"show?", "visible?"}) {
    // Both names are read, and either one holding logic false hides the face. Values of other
    // types are ignored, so they count as shown.
    const Value* v = FaceFieldOfType(face, name, T_LOGIC);
    if (v && !v->integer) return false;
  }
  return true;
}

Value* ViewObject() {
  Value* system = ContextFind(g_global, Intern("system"));
  if (!system || system->type != T_OBJECT) return nullptr;
  Value* view = FaceField(*system, "view");
  return view && view->type == T_OBJECT ? view : nullptr;
}

Value* ScreenFace() {
  Value* view = ViewObject();
  if (!view) return nullptr;
  Value* screen = FaceField(*view, "screen-face");
  return screen && screen->type == T_OBJECT ? screen : nullptr;
}

Value* ScreenPane() {
  Value* screen = ScreenFace();
  if (!screen) return nullptr;
  Value* pane = FaceField(*screen, "pane");
  return pane && pane->type == T_BLOCK ? pane : nullptr;
}

bool InScreenPane(const Value& face) {
  Value* pane = ScreenPane();
  if (!pane) return false;
  const Value* cells = CellsAt(*pane);
  // Scans from the pane's current position to its tail, matching the very same object rather than
  // an equal one.
  for (int32_t i = 0, n = RemainingLength(*pane); i < n; ++i)
    if (SameObject(cells[i], face)) return true;
  return false;
}

Value FocalFace() {
  Value none;
  MakeNone(&none);
  if (Value* view = ViewObject()) {
    // Looks first at the view's focal-face, then at the screen face's, then at the global word.
    // The first object found wins; none is returned when no source holds one.
    if (Value* f = FaceField(*view, "focal-face"); f && f->type == T_OBJECT) return *f;
    if (Value* screen = ScreenFace())
      if (Value* f = FaceField(*screen, "focal-face"); f && f->type == T_OBJECT) return *f;
  }
  if (Value* f = ContextFind(g_global, Intern("focal-face")); f && f->type == T_OBJECT) return *f;
  return none;
}

void SetFocalFace(const Value& face) {
  // Writes to all three places that FocalFace reads, so the next read returns this face whichever
  // source would answer first.
  if (Value* view = ViewObject()) SetFaceField(*view, "focal-face", face);
  if (Value* screen = ScreenFace()) SetFaceField(*screen, "focal-face", face);
  ContextSet(g_global, Intern("focal-face"), face);
}
