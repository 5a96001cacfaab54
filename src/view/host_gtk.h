// The window system as View sees it: top-level windows with a fixed-position client area, native
// child controls, canvases, timers, the event pump, fonts, painting primitives and the modal
// dialogs. host_gtk.cpp implements it on GTK 3 (text with Pango, drawing with cairo) and is the
// only file that calls them; everything the host reports goes back through the On* callbacks of
// view/view.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HostWindow;
struct HostWidget;
struct HostFont;
struct HostPaint;
struct WindowEntry;
struct ControlEntry;
struct ImageBuffer;

struct HostColor {
  uint8_t r, g, b;
};

// ---- start-up ----
// Initialises the toolkit on first use (never at start-up); false, with the reason, when no
// display can be opened. Later calls answer from the first.
bool HostInit(std::string* why);
bool HostReady();

// ---- top-level windows ----
HostWindow* HostCreateWindow(WindowEntry* owner, int x, int y, int width, int height, const char* title);
void HostDestroyWindow(HostWindow* w);
void HostSetTitle(HostWindow* w, const char* title);
// The client area's size as last known (the size asked for until the window system reports one).
void HostClientSize(HostWindow* w, int* width, int* height);
void HostResizeClient(HostWindow* w, int width, int height);
void HostInvalidateWindow(HostWindow* w);
// Asks, for the next turn of the pump, that the window be raised, activated and focused.
void HostPostActivate(HostWindow* w);
// Asks, for the next turn of the pump, that the window be hidden.
void HostPostHide(HostWindow* w);
// Whether the window is hidden or about to be (until the next HostPostActivate).
bool HostWindowHidden(HostWindow* w);
// Timer 1 of the window: a period in milliseconds, 0 to stop it.
void HostSetTimer(HostWindow* w, int milliseconds);
// The pointer position in the window's client area.
void HostPointerPosition(HostWindow* w, int* x, int* y);
// The control whose widget has the keyboard focus in this window, or null.
ControlEntry* HostFocusedControl(HostWindow* w);

// ---- child controls ----
// kind: a ControlKind; canvases are drawing areas painted through OnCanvasPaint. Radio buttons
// of the window with the same group number are one group.
HostWidget* HostCreateControl(HostWindow* w, ControlEntry* owner, int kind, int x, int y, int width, int height,
                              const std::string& text, HostFont* font, uintptr_t group, bool shown);
void HostDestroyControl(HostWidget* c);
// Cuts the link from a widget to its control record (the window is going, and the record with it).
void HostForgetControl(HostWidget* c);
void HostSetControlText(HostWidget* c, const std::string& text);
// The text of an entry or text view, at most maxBytes bytes.
std::string HostControlText(HostWidget* c, size_t maxBytes);
void HostSetChecked(HostWidget* c, bool checked);
bool HostChecked(HostWidget* c);
void HostMoveControl(HostWidget* c, int x, int y, int width, int height);
void HostShowControl(HostWidget* c, bool shown);
void HostInvalidateControl(HostWidget* c);
// Raises and activates the control's window and gives the control the keyboard focus.
void HostFocusControl(HostWidget* c);
bool HostControlHasFocus(HostWidget* c);
// The top-left corner of the control in its window's client area.
void HostControlOrigin(HostWidget* c, int* x, int* y);

// ---- fonts ----
HostFont* HostMakeFont(const char* name, int pixelSize, bool bold, bool italic, bool underline);
void HostFreeFont(HostFont* f);
// Height plus external leading of the font, in pixels.
int HostFontLineHeight(HostFont* f);

// ---- painting (only inside the paint callbacks) ----
void HostFillRect(HostPaint* p, int x, int y, int width, int height, HostColor c);
// A one-pixel outline whose pixels run from (x, y) to (x + width - 1, y + height - 1).
void HostFrameRect(HostPaint* p, int x, int y, int width, int height, HostColor c);
// A filled polygon with a one-pixel outline, in whole pixels.
void HostPolygon(HostPaint* p, const int* xy, int points, HostColor c);
// The image composited with its per-pixel transparency, stretched to the rectangle.
void HostDrawImage(HostPaint* p, const ImageBuffer* img, int x, int y, int width, int height);
// Copies of the image at its own size from (0, 0) across and down until width and height are covered.
void HostTileImage(HostPaint* p, const ImageBuffer* img, int width, int height);
// One line of text with its top-left corner at (x, y), with a transparent background.
void HostDrawText(HostPaint* p, HostFont* f, std::string_view text, int x, int y, HostColor c);
// One line of text centred in a rectangle.
void HostDrawTextCentred(HostPaint* p, HostFont* f, std::string_view text, int x, int y, int width, int height,
                         HostColor c);
// The right and bottom edges of what can still be seen of the painting, in its current origin.
void HostVisibleExtent(HostPaint* p, int* right, int* bottom);
// Saves the painting state, moves the origin by (dx, dy) and clips to (0, 0, width, height) there.
void HostPushOrigin(HostPaint* p, int dx, int dy, int width, int height);
void HostPopOrigin(HostPaint* p);

// ---- the pump ----
// Handles everything already queued, then returns.
void HostPumpOnce();
// Handles events for that many milliseconds.
void HostPumpFor(int milliseconds);
// Blocks until something has been handled.
void HostWaitAndHandle();

// ---- modal dialogs ----
void HostAlert(const std::string& text);
struct FileDialogSpec {
  std::string title;
  std::string directory;
  std::string file;
  std::vector<std::string> filterNames;
  std::vector<std::string> filterPatterns;  // each may hold several patterns separated by ";"
  bool multiple;
  bool save;
};
// Runs the open or save dialog; false on cancel. The chosen files are full paths.
bool HostFileDialog(const FileDialogSpec& spec, std::vector<std::string>* chosen);

// ---- reaching the module ----
// GTK and everything it pulls in are linked into a module beside the executable (quirb-gtk.so),
// loaded the first time View needs it, so that start-up does not pay for them. The program reaches
// the operations above through this table, which the module hands out (HostInit and HostReady
// first, then every operation of this list).
#define HOST_OPERATIONS(X) \
  X(HostWindow*, HostCreateWindow, (WindowEntry* owner, int x, int y, int width, int height, const char* title), (owner, x, y, width, height, title)) \
  X(void, HostDestroyWindow, (HostWindow* w), (w)) \
  X(void, HostSetTitle, (HostWindow* w, const char* title), (w, title)) \
  X(void, HostClientSize, (HostWindow* w, int* width, int* height), (w, width, height)) \
  X(void, HostResizeClient, (HostWindow* w, int width, int height), (w, width, height)) \
  X(void, HostInvalidateWindow, (HostWindow* w), (w)) \
  X(void, HostPostActivate, (HostWindow* w), (w)) \
  X(void, HostPostHide, (HostWindow* w), (w)) \
  X(bool, HostWindowHidden, (HostWindow* w), (w)) \
  X(void, HostSetTimer, (HostWindow* w, int milliseconds), (w, milliseconds)) \
  X(void, HostPointerPosition, (HostWindow* w, int* x, int* y), (w, x, y)) \
  X(ControlEntry*, HostFocusedControl, (HostWindow* w), (w)) \
  X(HostWidget*, HostCreateControl, (HostWindow* w, ControlEntry* owner, int kind, int x, int y, int width, int height, const std::string& text, HostFont* font, uintptr_t group, bool shown), (w, owner, kind, x, y, width, height, text, font, group, shown)) \
  X(void, HostDestroyControl, (HostWidget* c), (c)) \
  X(void, HostForgetControl, (HostWidget* c), (c)) \
  X(void, HostSetControlText, (HostWidget* c, const std::string& text), (c, text)) \
  X(std::string, HostControlText, (HostWidget* c, size_t maxBytes), (c, maxBytes)) \
  X(void, HostSetChecked, (HostWidget* c, bool checked), (c, checked)) \
  X(bool, HostChecked, (HostWidget* c), (c)) \
  X(void, HostMoveControl, (HostWidget* c, int x, int y, int width, int height), (c, x, y, width, height)) \
  X(void, HostShowControl, (HostWidget* c, bool shown), (c, shown)) \
  X(void, HostInvalidateControl, (HostWidget* c), (c)) \
  X(void, HostFocusControl, (HostWidget* c), (c)) \
  X(bool, HostControlHasFocus, (HostWidget* c), (c)) \
  X(void, HostControlOrigin, (HostWidget* c, int* x, int* y), (c, x, y)) \
  X(HostFont*, HostMakeFont, (const char* name, int pixelSize, bool bold, bool italic, bool underline), (name, pixelSize, bold, italic, underline)) \
  X(void, HostFreeFont, (HostFont* f), (f)) \
  X(int, HostFontLineHeight, (HostFont* f), (f)) \
  X(void, HostFillRect, (HostPaint* p, int x, int y, int width, int height, HostColor c), (p, x, y, width, height, c)) \
  X(void, HostFrameRect, (HostPaint* p, int x, int y, int width, int height, HostColor c), (p, x, y, width, height, c)) \
  X(void, HostPolygon, (HostPaint* p, const int* xy, int points, HostColor c), (p, xy, points, c)) \
  X(void, HostDrawImage, (HostPaint* p, const ImageBuffer* img, int x, int y, int width, int height), (p, img, x, y, width, height)) \
  X(void, HostTileImage, (HostPaint* p, const ImageBuffer* img, int width, int height), (p, img, width, height)) \
  X(void, HostDrawText, (HostPaint* p, HostFont* f, std::string_view text, int x, int y, HostColor c), (p, f, text, x, y, c)) \
  X(void, HostDrawTextCentred, (HostPaint* p, HostFont* f, std::string_view text, int x, int y, int width, int height, HostColor c), (p, f, text, x, y, width, height, c)) \
  X(void, HostVisibleExtent, (HostPaint* p, int* right, int* bottom), (p, right, bottom)) \
  X(void, HostPushOrigin, (HostPaint* p, int dx, int dy, int width, int height), (p, dx, dy, width, height)) \
  X(void, HostPopOrigin, (HostPaint* p), (p)) \
  X(void, HostPumpOnce, (), ()) \
  X(void, HostPumpFor, (int milliseconds), (milliseconds)) \
  X(void, HostWaitAndHandle, (), ()) \
  X(void, HostAlert, (const std::string& text), (text)) \
  X(bool, HostFileDialog, (const FileDialogSpec& spec, std::vector<std::string>* chosen), (spec, chosen))

struct HostTable {
  bool (*init)(std::string* why);
  bool (*ready)();
#define HOST_TABLE_ENTRY(ret, name, params, args) ret(*name) params;
  HOST_OPERATIONS(HOST_TABLE_ENTRY)
#undef HOST_TABLE_ENTRY
};

// Exported by the module.
extern "C" const HostTable* QuirbHostTable();
