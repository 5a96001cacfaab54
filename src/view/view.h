// The View layer's shared state and internal operations: the window list, the control records of
// each window, face field access, the screen and focal faces, and the operations that the window,
// event, painting and requester files call on one another. Only host_gtk.cpp talks to GTK; the
// rest of View works on the host's opaque handles declared in view/host_gtk.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

struct HostWindow;
struct HostWidget;
struct HostFont;
struct HostPaint;
struct WindowEntry;

// What kind of child window a face gets, by its style word: the faces of a window's pane, and
// those of the panels among them.
enum ControlKind : int {
  CK_CANVAS = 0,
  CK_BUTTON = 1,  // owner-drawn push button
  CK_FIELD = 2,   // single-line entry
  CK_AREA = 3,    // multi-line text view
  CK_CHECK = 4,
  CK_RADIO = 5,
  CK_SLIDER = 6,    // a canvas that draws no text
  CK_PROGRESS = 7,  // a canvas that draws no text
  CK_TOGGLE = 8,    // owner-drawn two-state button: pressed while on
  // A sub-layout: no child window of its own. It is painted with the window's background, and
  // its faces get child windows of their own, as the window's faces do.
  CK_PANEL = 9,
};
inline bool IsNativeKind(int kind) { return (kind >= CK_BUTTON && kind <= CK_RADIO) || kind == CK_TOGGLE; }
inline bool IsEditKind(int kind) { return kind == CK_FIELD || kind == CK_AREA; }
inline bool IsCanvasKind(int kind) { return !IsNativeKind(kind) && kind != CK_PANEL; }
inline bool IsTwoStateKind(int kind) { return kind == CK_CHECK || kind == CK_RADIO || kind == CK_TOGGLE; }

// One per object in a window face's pane (and in the panes of its panels, after their panel);
// rebuilt whenever the window's controls are.
struct ControlEntry {
  int kind;
  Value face;
  HostWidget* widget;  // null once the widget is gone, and for panels
  HostFont* font;
  WindowEntry* owner;
  ControlEntry* container;  // the panel the face is in, or null for a face of the window's pane
  ControlEntry* next;
};

// One per window face that was ever shown; never freed, reused when the face is shown again.
struct WindowEntry {
  Value face;
  HostWindow* window;  // null once destroyed
  ControlEntry* controls;
  bool inResize;
  WindowEntry* next;
};

// ---- process-wide state ----
extern WindowEntry* g_windowList;  // newest first
extern bool g_viewRunning;
extern int g_paintDepth;
extern int g_modalDepth;

// Q2_VIEW_DEBUG, read once.
bool ViewDebug();
// A debug trace on standard output (flushed), only while debugging is on.
void ViewTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A host handle as traces show it. Traces never call into the host: they run before the window
// system is started, and when it cannot be.
inline const void* TraceId(const void* handle) { return handle; }

// ---- faces ----
// A field of an object (case-insensitive); null when the value is no object or lacks the field.
Value* FaceField(const Value& face, const char* name);
const Value* FaceFieldOfType(const Value& face, const char* name, int type);
// Sets a field, adding it when it is missing; nothing for a non-object.
void SetFaceField(const Value& face, const char* name, const Value& v);
bool SameObject(const Value& a, const Value& b);
// The face's text: none or unset gives "", any string from its index, anything else formed (at
// most 511 characters).
std::string FaceText(const Value& face);
std::string ValueText(const Value& v);
// The style word of a face, lower-cased; "" when it has none.
std::string FaceStyle(const Value& face);
int ControlKindOf(const Value& face);
// False for a face that hide took off the screen (its show? is false) or whose visible? is false.
bool FaceShown(const Value& face);

// system/view, its screen face and the screen face's pane (null when missing or mistyped).
Value* ViewObject();
Value* ScreenFace();
Value* ScreenPane();  // a block, or null
bool InScreenPane(const Value& face);
// The focal face: system/view/focal-face, screen-face/focal-face, the global focal-face.
Value FocalFace();
void SetFocalFace(const Value& face);

// ---- windows (windows.cpp) ----
WindowEntry* FindWindowEntry(const Value& face);
WindowEntry* FindWindowEntryOf(HostWindow* w);
ControlEntry* FindControlEntry(const Value& face);
bool AnyWindowOpen();
void ShowFace(const Value& face);
void ShowOneWindow(const Value& face);
void RebuildControls(WindowEntry* e);
void SyncControls(WindowEntry* e);
void RepositionControls(WindowEntry* e);
// Where a control sits in its window's client area and how much of it can be seen there (its
// panels cut it off).
void ControlRect(const ControlEntry* c, int* x, int* y, int* w, int* h);
// Whether a control and the panels around it are all shown.
bool ControlShown(const ControlEntry* c);
// hide: takes a face off the screen, keeping its place in its pane; show brings it back.
void HideFace(const Value& face);
// Runs the action of a native control's face (button click, check or radio click, Enter in a
// field), then closes windows whose faces left the screen pane.
void RunControlAction(ControlEntry* c);
void DestroyWindowOf(WindowEntry* e);
void DestroyStaleWindows();
// The title of a window face: "QUIRB - text", or "QUIRB" when the text is empty.
std::string WindowTitle(const Value& face);
// Makes the font of a face's font object; the default when there is none.
HostFont* MakeFaceFont(const Value& face);
// unview with its arguments (each an object target or a logic all switch).
void Unview(const Value* args, int count);
// Raises a clear error when no display can be opened.
void RequireDisplay();

// ---- events (events.cpp) ----
// Runs a face's action: a block is evaluated, a function gets the face and none; errors are
// printed as View action errors.
void RunFaceAction(const Value& face);
// Calls a feel function of a face under its own trap (errors are printed as View event errors).
// The result is written to *result (none unless the call completed).
enum FeelResult { FEEL_SKIPPED, FEEL_DONE, FEEL_ERROR };
FeelResult CallFeel(const Value& face, const char* name, const Value* args, int n, Value* result);
// Calls an iterated pane function under its own trap; false when it raised an error.
bool CallPaneFunction(const Value& fn, const Value& face, const Value& arg, Value* result);
int64_t FaceTimerPeriod(const Value& face);
int64_t TreeTimerPeriod(const Value& face);
// The key value of a virtual-key code (Win32 numbering, as the host maps keys), none when the
// key produces no event.
Value* MapKey(Value* out, int vk, bool ctrl);
// Finds the face in a window face's tree whose keycode matches the key.
bool FindKeyFace(const Value& face, const Value& key, int depth, Value* found);
// Hit test below a face; the point is updated to be local to the face found.
bool HitTest(const Value& face, int64_t* x, int64_t* y, int depth, Value* found);
void ViewPump(int milliseconds);
bool ViewModalWait();
void RunUntilClosed();

// ---- painting (painter.cpp) ----
// Face text laid out with the estimated glyph widths: each line's segments (split where tabs
// jumped to their stops) with their positions relative to the face.
struct TextSegment {
  int64_t x;
  std::string text;
};
struct TextLine {
  int64_t y;
  int64_t width;
  std::vector<TextSegment> segments;
};
std::vector<TextLine> LayoutFaceText(const Value& face, std::string_view text, int w, int h, int lineHeight);
void PaintWindowBackground(const Value& face, HostPaint* p, int firstRow, int width, int rows, int totalHeight);
void PaintCanvas(ControlEntry* c, HostPaint* p, int w, int h);
// A panel's own layers (no window background below, no faces of its pane above).
void PaintPanel(ControlEntry* c, HostPaint* p, int w, int h);
void PaintButton(ControlEntry* c, HostPaint* p, int w, int h, bool pressed, bool disabled);

// ---- callbacks from the host (never throw) ----
enum MouseAction { MOUSE_DOWN, MOUSE_UP, MOUSE_OVER, MOUSE_AWAY, MOUSE_WHEEL };
enum Modifiers { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };
void OnWindowDestroyed(WindowEntry* e);
void OnWindowPaint(WindowEntry* e, HostPaint* p, int w, int h);
void OnCanvasPaint(ControlEntry* c, HostPaint* p, int w, int h);
void OnButtonPaint(ControlEntry* c, HostPaint* p, int w, int h, bool pressed, bool disabled);
// Mouse input over a canvas; (wx, wy) is the pointer in the window's client area. After a press
// the canvas hears every move and the release, wherever the pointer is: detail is 1 for a release
// outside the canvas, and the lines turned for the wheel (positive down).
void OnCanvasMouse(ControlEntry* c, MouseAction action, int wx, int wy, int mods, int detail);
// A mouse button went down somewhere in a window (before the control there hears of it).
void OnWindowPress(WindowEntry* e);
void OnWindowFocusOut(WindowEntry* e);
// A key press in a window; true when it was consumed (not passed on to the focused control).
bool OnKeyDown(WindowEntry* e, int vk, int mods);
void OnTimer(WindowEntry* e);
void OnResize(WindowEntry* e, int w, int h);
void OnCloseRequest(WindowEntry* e);
void OnControlClicked(ControlEntry* c);
void OnEditFocus(ControlEntry* c);
