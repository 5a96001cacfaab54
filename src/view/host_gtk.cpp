// View's window system on GTK 3: top-level windows whose client area is a GtkLayout (children at
// fixed positions, no size request of its own, so a window keeps the size its face asks for),
// native controls, drawing areas for canvases, timers, the pump, Pango fonts, cairo painting and
// the modal dialogs. GTK is initialised on first use only. Every callback into View goes through
// the On* functions, which never let an exception unwind into GTK.
#include "view/host_gtk.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "core/host_module.h"
#include "graphics/image.h"
#include "view/view.h"

// Made by HostCreateWindow, listed in g_liveWindows and freed only by WindowDestroyed. Posted work
// and public calls check Live first, because the pointer may outlive the window.
struct HostWindow {
  GtkWidget* window;
  GtkWidget* layout;
  // Per radio group, a hidden radio button that is active while no visible one of the group is.
  std::map<uintptr_t, GtkWidget*> radioLeaders;
  // The View entry passed back with every On* callback for this window.
  WindowEntry* owner;
  // GLib source id of the repeating timer, 0 when none runs; timerMs is the period it was started
  // with.
  guint timer;
  int timerMs;
  int width, height;  // client size as last known
  bool resizePosted;
  bool hidden;  // hidden, or a hide is posted
  // Unique per window, from g_windowSerial. A Posted request whose serial differs belongs to an
  // earlier window at the same address and is dropped.
  uint64_t serial;
};

// Created by HostCreateControl and freed by ControlDestroyed when outer is destroyed, either
// directly or together with its window.
struct HostWidget {
  GtkWidget* outer;  // what sits in the layout
  GtkWidget* inner;  // the entry, text view, button or drawing area itself
  // Per-control provider holding the font's CSS. It is null when no font was given or the kind is
  // not native, and it is unreferenced on destroy.
  GtkCssProvider* css;
  // Set to null by HostForgetControl; ControlDestroyed then leaves the entry alone.
  ControlEntry* owner;
  HostWindow* window;
  GtkWidget* radioLeader;  // the leader of a radio button's group
  int kind;
  // Position in the window's client area, kept so ToClient can turn canvas event positions into
  // client positions.
  int x, y;
  bool dragging;  // the left button went down here and is still held
  double wheel;   // smooth scrolling not yet a whole line
};

// The same family, size, weight and style twice over: a Pango description for painting and a CSS
// rule for native controls.
struct HostFont {
  PangoFontDescription* desc;
  bool underline;
  std::string css;
  int lineHeight;  // -1 until measured
};

// Wraps the cairo context of one draw callback; it is valid only while that callback runs.
struct HostPaint {
  cairo_t* cr;
};

namespace {

int g_initState = 0;  // 0 not tried, 1 ready, -1 failed
std::string g_initWhy;
// Windows made and not yet destroyed. Live tests membership before any HostWindow pointer that may
// be stale is used.
std::set<HostWindow*> g_liveWindows;
uint64_t g_windowSerial = 0;
// A counter, not a flag, so a suppression nested inside another still ends at the right place.
int g_suppressClicks = 0;  // programmatic check changes emit "clicked" too; those are not the user's

// ---- text: the interpreter's strings are bytes; GTK wants UTF-8 ----

std::string ToUtf8(std::string_view text) {
  // Valid UTF-8 passes through unchanged. Otherwise each byte is read as Latin-1: 0xE9 becomes
  // 0xC3 0xA9.
  if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(text);
  std::string out;  // not UTF-8: read as Latin-1
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    // NUL bytes are dropped, since the result goes to GTK as a C string and would be cut there.
    if (c == 0) continue;
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ---- keys: GDK key values to the virtual-key numbering the key table of View is written in ----

int VirtualKey(guint keyval) {
  // Letters are compared in upper case, so a and A both give 65. Only the main-row digits map to
  // digits; keypad digits fall to the default.
  guint upper = gdk_keyval_to_upper(keyval);
  if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return int('A' + (upper - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return int('0' + (keyval - GDK_KEY_0));
  // F1 to F12 become 112 to 123.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return 112 + int(keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_BackSpace: return 8;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return 9;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return 13;
    case GDK_KEY_Escape: return 27;
    case GDK_KEY_space: return 32;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return 33;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return 34;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return 35;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return 36;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return 37;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return 38;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return 39;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return 40;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert: return 45;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return 46;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return 16;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return 17;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return 18;
    default: return 0xFF;  // some other key, above the letters
  }
}

int ModifiersOf(guint state) {
  int m = 0;
  // Only Shift, Control and Alt (MOD1) are carried; other modifier bits are ignored.
  if (state & GDK_SHIFT_MASK) m |= MOD_SHIFT;
  if (state & GDK_CONTROL_MASK) m |= MOD_CTRL;
  if (state & GDK_MOD1_MASK) m |= MOD_ALT;
  return m;
}

bool Live(HostWindow* w) { return w && g_liveWindows.count(w) != 0; }

// A request for a later turn of the pump, valid only while the same window lives.
struct Posted {
  HostWindow* window;
  uint64_t serial;
};

gboolean PostedActivate(gpointer data) {
  auto* p = static_cast<Posted*>(data);
  // Acts only if the window still lives and is the same one the request was posted for. If no
  // child holds focus, the window itself takes it.
  if (Live(p->window) && p->window->serial == p->serial) {
    HostWindow* w = p->window;
    gtk_window_present(GTK_WINDOW(w->window));
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w->window));
    if (!focus) gtk_widget_grab_focus(w->window);
    // Traces the window pointer as both handle and foreground, and again as active only when GTK
    // reports the window active.
    if (ViewDebug())
      ViewTrace("[activate] hwnd=%p fg=%p act=%p\n", static_cast<void*>(w), static_cast<void*>(w),
                static_cast<void*>(gtk_window_is_active(GTK_WINDOW(w->window)) ? w : nullptr));
  }
  // The request is freed whether or not it acted; returning G_SOURCE_REMOVE makes the idle run
  // once.
  delete p;
  return G_SOURCE_REMOVE;
}

gboolean PostedHide(gpointer data) {
  auto* p = static_cast<Posted*>(data);
  // hidden is read again at run time: a HostPostActivate made after the hide clears it, so the
  // hide is skipped and the later request wins.
  if (Live(p->window) && p->window->serial == p->serial && p->window->hidden) gtk_widget_hide(p->window->window);
  delete p;
  return G_SOURCE_REMOVE;
}

// ---- window signals ----

gboolean WindowDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  OnCloseRequest(w->owner);
  return TRUE;  // View decides whether the window goes
}

void WindowDestroyed(GtkWidget*, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  // The Live check makes a second destroy signal for the same window do nothing.
  if (!Live(w)) return;
  g_liveWindows.erase(w);
  // The timer goes before the window is freed, so TimerTick never receives a freed pointer.
  if (w->timer) g_source_remove(w->timer);
  w->timer = 0;
  for (auto& [group, leader] : w->radioLeaders) {
    // Leaders were ref-sunk when made and never put in the layout, so each needs both the destroy
    // and the unref.
    gtk_widget_destroy(leader);
    g_object_unref(leader);
  }
  w->radioLeaders.clear();
  // View hears of the destruction while the HostWindow still exists; nothing may keep the pointer
  // afterwards.
  OnWindowDestroyed(w->owner);
  delete w;
}

gboolean WindowFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  OnWindowFocusOut(static_cast<HostWindow*>(data)->owner);
  // FALSE lets GTK go on with its own focus-out handling.
  return FALSE;
}

// Every event passes here first: a press of a mouse button in one of View's windows is told to
// View before the widget under the pointer handles it (pop-ups close when the user clicks outside).
void HostEvent(GdkEvent* ev, gpointer) {
  if (ev->type == GDK_BUTTON_PRESS) {
    if (GtkWidget* widget = gtk_get_event_widget(ev)) {
      // Only toplevels tagged quirb-window are View's; a press in a dialog finds no tag and is not
      // reported.
      auto* w = static_cast<HostWindow*>(g_object_get_data(G_OBJECT(gtk_widget_get_toplevel(widget)), "quirb-window"));
      if (Live(w)) OnWindowPress(w->owner);
    }
  }
  // Every event, reported or not, is then dispatched as GTK would without this handler.
  gtk_main_do_event(ev);
}

gboolean WindowKey(GtkWidget*, GdkEventKey* ev, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  // TRUE when View used the key, so GTK neither moves focus nor activates a widget with it.
  return OnKeyDown(w->owner, VirtualKey(ev->keyval), ModifiersOf(ev->state)) ? TRUE : FALSE;
}

gboolean LayoutDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  HostPaint p{cr};
  // save and restore keep View's clip, transform and source from leaking into the drawing of the
  // children.
  cairo_save(cr);
  OnWindowPaint(w->owner, &p, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  cairo_restore(cr);
  return FALSE;  // the children are drawn on top
}

gboolean PostedResize(gpointer data) {
  auto* p = static_cast<Posted*>(data);
  if (Live(p->window) && p->window->serial == p->serial) {
    HostWindow* w = p->window;
    // Cleared before OnResize, so a size change during the callback can post a new report.
    w->resizePosted = false;
    // Reports the latest size only: allocations of 300x200 and then 320x240 before the idle runs
    // give one OnResize with 320x240.
    OnResize(w->owner, w->width, w->height);
  }
  delete p;
  return G_SOURCE_REMOVE;
}

// A new client size is reported from the next turn of the pump: controls cannot be rebuilt
// while the layout is being allocated.
void LayoutAllocated(GtkWidget*, GdkRectangle* a, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  // A size already recorded is not reported again. This includes the size from creation or from
  // HostResizeClient, so View's own resizes are not echoed back.
  if (a->width == w->width && a->height == w->height) return;
  w->width = a->width;
  w->height = a->height;
  if (!w->resizePosted) {
    w->resizePosted = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, PostedResize, new Posted{w, w->serial}, nullptr);
  }
}

gboolean TimerTick(gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  OnTimer(w->owner);
  // Keeps firing until HostSetTimer or WindowDestroyed removes the source.
  return G_SOURCE_CONTINUE;
}

// ---- control signals ----

void ControlDestroyed(GtkWidget*, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  // Clears the entry's pointer only if it still names this widget, so an entry that already holds
  // a newer widget keeps it.
  if (c->owner && c->owner->widget == c) c->owner->widget = nullptr;
  if (c->css) g_object_unref(c->css);
  delete c;
}

void ControlClicked(GtkButton* button, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  // Clicks emitted while a control is built, or while HostSetChecked runs, are not reported.
  if (g_suppressClicks) return;
  // Selecting a radio button also "clicks" the one it turns off; only the chosen one acts.
  if (c->kind == CK_RADIO && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) return;
  OnControlClicked(c->owner);
}

gboolean EditFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  OnEditFocus(static_cast<HostWidget*>(data)->owner);
  return FALSE;
}

gboolean ButtonDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  HostPaint p{cr};
  GtkStateFlags state = gtk_widget_get_state_flags(widget);
  cairo_save(cr);
  // A toggle button that is on stays pressed.
  bool pressed = (state & (GTK_STATE_FLAG_ACTIVE | GTK_STATE_FLAG_CHECKED)) != 0;
  OnButtonPaint(c->owner, &p, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget), pressed,
                !gtk_widget_is_sensitive(widget));
  cairo_restore(cr);
  return TRUE;  // owner-drawn: nothing of the theme's button is drawn
}

gboolean CanvasDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  HostPaint p{cr};
  cairo_save(cr);
  OnCanvasPaint(c->owner, &p, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  cairo_restore(cr);
  // TRUE stops any other handler from drawing over the canvas.
  return TRUE;
}

// The pointer in the window's client area from a position in the canvas.
void ToClient(HostWidget* c, double ex, double ey, int* x, int* y) {
  *x = c->x + int(std::floor(ex));
  *y = c->y + int(std::floor(ey));
}

bool InsideCanvas(GtkWidget* widget, double ex, double ey) {
  // Half-open on each axis: on a canvas 100 wide, x 99.9 is inside and x 100 is outside.
  return ex >= 0 && ey >= 0 && ex < gtk_widget_get_allocated_width(widget) &&
         ey < gtk_widget_get_allocated_height(widget);
}

// A press keeps the pointer until the button is released (the implicit grab of the press): the
// canvas hears every move and the release wherever they happen, and hears that the pointer has
// left it only once the drag is over.
gboolean CanvasButton(GtkWidget* widget, GdkEventButton* ev, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  // Buttons other than the first are swallowed without being reported.
  if (ev->button != 1) return TRUE;
  int x, y;
  ToClient(c, ev->x, ev->y, &x, &y);
  if (ev->type == GDK_BUTTON_PRESS) {
    c->dragging = true;
    OnCanvasMouse(c->owner, MOUSE_DOWN, x, y, ModifiersOf(ev->state), 0);
  } else if (ev->type == GDK_BUTTON_RELEASE && c->dragging) {
    c->dragging = false;
    // The last argument is 1 when the button comes up outside the canvas, 0 inside.
    OnCanvasMouse(c->owner, MOUSE_UP, x, y, ModifiersOf(ev->state), InsideCanvas(widget, ev->x, ev->y) ? 0 : 1);
  }
  return TRUE;
}

gboolean CanvasMotion(GtkWidget* widget, GdkEventMotion* ev, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  // Moves outside the canvas reach View only during a drag, when the grab delivers them here.
  if (!c->dragging && !InsideCanvas(widget, ev->x, ev->y)) return TRUE;
  int x, y;
  ToClient(c, ev->x, ev->y, &x, &y);
  OnCanvasMouse(c->owner, MOUSE_OVER, x, y, ModifiersOf(ev->state), 0);
  return TRUE;
}

gboolean CanvasLeave(GtkWidget*, GdkEventCrossing* ev, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  // Crossings caused by grabs and ungrabs are ignored. A leave during a drag is held back,
  // matching the comment on CanvasButton.
  if (ev->mode != GDK_CROSSING_NORMAL || c->dragging) return TRUE;
  int x, y;
  ToClient(c, ev->x, ev->y, &x, &y);
  OnCanvasMouse(c->owner, MOUSE_AWAY, x, y, ModifiersOf(ev->state), 0);
  return TRUE;
}

// Every move reaches the canvas, each in its turn: a move held back for merging with the next one
// would otherwise wait, in a drag, until the release.
void CanvasRealized(GtkWidget* widget, gpointer) {
  gdk_window_set_event_compression(gtk_widget_get_window(widget), FALSE);
}

// The wheel, in lines: positive turns towards the user (down the text).
gboolean CanvasScroll(GtkWidget*, GdkEventScroll* ev, gpointer data) {
  auto* c = static_cast<HostWidget*>(data);
  int lines = 0;
  if (ev->direction == GDK_SCROLL_UP) lines = -1;
  if (ev->direction == GDK_SCROLL_DOWN) lines = 1;
  if (ev->direction == GDK_SCROLL_SMOOTH) {
    // Notches come as deltas of one; several merged into one event (a fast turn, a busy
    // program) must give as many lines, and a touchpad's fractions add up to lines.
    c->wheel += ev->delta_y;
    // int truncates toward zero, so the remainder keeps its sign. Deltas of 0.4 three times give
    // one line at 1.2 and keep 0.2; a single -0.5 gives no line yet.
    lines = int(c->wheel);
    c->wheel -= lines;
  }
  if (lines == 0) return TRUE;
  int x, y;
  ToClient(c, ev->x, ev->y, &x, &y);
  OnCanvasMouse(c->owner, MOUSE_WHEEL, x, y, ModifiersOf(ev->state), lines);
  return TRUE;
}

void ApplyCss(GtkWidget* widget, gpointer provider) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // Recurses into children, so the label inside a check or radio button gets the font too.
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), ApplyCss, provider);
}

// Native controls keep the size their face gives them: no theme minimum, padding or margin
// beyond a thin inset for text.
const char* kBaseCss =
    ".quirb-control { min-height: 0; min-width: 0; margin: 0; }\n"
    "entry.quirb-control { padding: 0 3px; }\n"
    "button.quirb-control { padding: 0; border-width: 0; }\n"
    "checkbutton.quirb-control, radiobutton.quirb-control { padding: 0 2px; }\n"
    "scrolledwindow.quirb-control { padding: 0; }\n";

void InstallBaseCss() {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kBaseCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference to the provider.
  g_object_unref(css);
}

GtkWindow* ActiveWindow() {
  GtkWindow* any = nullptr;
  GList* list = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* l = list; l; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    // Only visible, ordinary toplevels count. An active one is preferred, otherwise the first
    // visible one in the list; null when there is none, and dialogs then open without a parent.
    if (!gtk_widget_get_visible(GTK_WIDGET(w)) || gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL) continue;
    if (gtk_window_is_active(w)) found = w;
    if (!any) any = w;
  }
  g_list_free(list);
  return found ? found : any;
}

}  // namespace

// ---- start-up ----

bool HostInit(std::string* why) {
  // GTK is tried only once; the outcome and its reason are kept, and later calls repeat them.
  if (g_initState == 0) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // With both variables missing or empty, this fails without calling into GTK.
    if ((!x || !*x) && (!wl || !*wl)) {
      g_initState = -1;
      g_initWhy = "no display (DISPLAY is not set)";
    } else {
      // Numbers keep being read and written with "." whatever the user's locale.
      gtk_disable_setlocale();
      if (gtk_init_check(nullptr, nullptr)) {
        g_initState = 1;
        InstallBaseCss();
        // From here on, every event passes through HostEvent before normal dispatch.
        gdk_event_handler_set(HostEvent, nullptr, nullptr);
      } else {
        g_initState = -1;
        // Names the X display if one is set, otherwise the Wayland one.
        g_initWhy = std::string("cannot open display ") + (x && *x ? x : wl);
      }
    }
  }
  // why is written only on failure, and only when the caller gave one.
  if (g_initState < 0 && why) *why = g_initWhy;
  return g_initState > 0;
}

bool HostReady() { return g_initState > 0; }

// ---- windows ----

HostWindow* HostCreateWindow(WindowEntry* owner, int x, int y, int width, int height, const char* title) {
  auto* w = new HostWindow{};
  w->owner = owner;
  w->width = width;
  w->height = height;
  w->serial = ++g_windowSerial;
  // Made live before any signal can fire, so every handler connected below sees Live true.
  g_liveWindows.insert(w);
  w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(w->window), ToUtf8(title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(w->window), width, height);
  gtk_window_move(GTK_WINDOW(w->window), x, y);
  w->layout = gtk_layout_new(nullptr, nullptr);
  // A 1x1 request keeps the layout from imposing a minimum size, so the window can be as small as
  // its face asks.
  gtk_widget_set_size_request(w->layout, 1, 1);
  gtk_container_add(GTK_CONTAINER(w->window), w->layout);
  g_signal_connect(w->window, "delete-event", G_CALLBACK(WindowDelete), w);
  g_signal_connect(w->window, "destroy", G_CALLBACK(WindowDestroyed), w);
  g_signal_connect(w->window, "key-press-event", G_CALLBACK(WindowKey), w);
  g_signal_connect(w->window, "focus-out-event", G_CALLBACK(WindowFocusOut), w);
  // The tag HostEvent uses to tell View's windows from others.
  g_object_set_data(G_OBJECT(w->window), "quirb-window", w);
  g_signal_connect(w->layout, "draw", G_CALLBACK(LayoutDraw), w);
  g_signal_connect(w->layout, "size-allocate", G_CALLBACK(LayoutAllocated), w);
  gtk_widget_show_all(w->window);
  return w;
}

void HostDestroyWindow(HostWindow* w) {
  // The destroy signal runs WindowDestroyed, which frees w; the pointer must not be used after
  // this call.
  if (Live(w)) gtk_widget_destroy(w->window);
}

void HostSetTitle(HostWindow* w, const char* title) {
  if (Live(w)) gtk_window_set_title(GTK_WINDOW(w->window), ToUtf8(title).c_str());
}

// The size last recorded, by allocation, creation or HostResizeClient, rather than a fresh query;
// a null window gives 0x0.
void HostClientSize(HostWindow* w, int* width, int* height) {
  *width = w ? w->width : 0;
  *height = w ? w->height : 0;
}

void HostResizeClient(HostWindow* w, int width, int height) {
  if (!Live(w)) return;
  // Recorded at once, so HostClientSize answers with the new size straight away and the matching
  // allocation posts no resize.
  w->width = width;
  w->height = height;
  gtk_window_resize(GTK_WINDOW(w->window), width, height);
}

void HostInvalidateWindow(HostWindow* w) {
  if (Live(w)) gtk_widget_queue_draw(w->window);
}

void HostPostActivate(HostWindow* w) {
  if (!Live(w)) return;
  // Cleared at once, so HostWindowHidden reads false immediately and any PostedHide still pending
  // is skipped.
  w->hidden = false;
  g_idle_add_full(G_PRIORITY_DEFAULT, PostedActivate, new Posted{w, w->serial}, nullptr);
}

void HostPostHide(HostWindow* w) {
  if (!Live(w)) return;
  // Marked at once, while the widget hides on a later turn of the pump; HostWindowHidden already
  // reads true.
  w->hidden = true;
  g_idle_add_full(G_PRIORITY_DEFAULT, PostedHide, new Posted{w, w->serial}, nullptr);
}

bool HostWindowHidden(HostWindow* w) { return Live(w) && w->hidden; }

void HostSetTimer(HostWindow* w, int milliseconds) {
  if (!Live(w)) return;
  // Asking again for the same period leaves the running timer and its phase untouched. A period of
  // 0 or less only stops the timer.
  if (w->timer && w->timerMs == milliseconds) return;
  if (w->timer) g_source_remove(w->timer);
  w->timer = 0;
  w->timerMs = milliseconds;
  if (milliseconds > 0) w->timer = g_timeout_add(guint(milliseconds), TimerTick, w);
}

void HostPointerPosition(HostWindow* w, int* x, int* y) {
  *x = *y = 0;
  if (!Live(w)) return;
  // The layout's bin window, so the position is in client coordinates, the same space controls are
  // placed in.
  GdkWindow* gw = gtk_layout_get_bin_window(GTK_LAYOUT(w->layout));
  if (!gw) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gw));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  // The position stays 0,0 when there is no window, seat or pointer.
  if (pointer) gdk_window_get_device_position(gw, pointer, x, y, nullptr);
}

ControlEntry* HostFocusedControl(HostWindow* w) {
  if (!Live(w)) return nullptr;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w->window));
  if (!focus) return nullptr;
  // Only the inner widgets of controls carry the tag; focus on any other widget gives null.
  auto* c = static_cast<HostWidget*>(g_object_get_data(G_OBJECT(focus), "quirb-control"));
  return c ? c->owner : nullptr;
}

// ---- controls ----

HostWidget* HostCreateControl(HostWindow* w, ControlEntry* owner, int kind, int x, int y, int width, int height,
                              const std::string& text, HostFont* font, uintptr_t group, bool shown) {
  if (!Live(w)) return nullptr;
  auto* c = new HostWidget{};
  c->owner = owner;
  c->window = w;
  c->kind = kind;
  c->x = x;
  c->y = y;
  std::string utf8 = ToUtf8(text);
  ++g_suppressClicks;
  switch (kind) {
    case CK_BUTTON:
    case CK_TOGGLE:
      // Toggle buttons are owner-drawn like push buttons; ButtonDraw shows them pressed while on.
      c->inner = c->outer = kind == CK_TOGGLE ? gtk_toggle_button_new() : gtk_button_new();
      g_signal_connect(c->inner, "draw", G_CALLBACK(ButtonDraw), c);
      g_signal_connect(c->inner, "clicked", G_CALLBACK(ControlClicked), c);
      break;
    case CK_FIELD:
      c->inner = c->outer = gtk_entry_new();
      // A width of one character keeps the entry's natural width from going past the size request.
      gtk_entry_set_width_chars(GTK_ENTRY(c->inner), 1);
      gtk_entry_set_text(GTK_ENTRY(c->inner), utf8.c_str());
      g_signal_connect(c->inner, "focus-in-event", G_CALLBACK(EditFocusIn), c);
      break;
    case CK_AREA: {
      c->outer = gtk_scrolled_window_new(nullptr, nullptr);
      // Only a vertical scrollbar, always present; the text wraps, so nothing needs a horizontal
      // one.
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(c->outer), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(c->outer), GTK_SHADOW_IN);
      c->inner = gtk_text_view_new();
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(c->inner), GTK_WRAP_WORD_CHAR);
      // The text keeps clear of the frame, as a field's does.
      gtk_text_view_set_left_margin(GTK_TEXT_VIEW(c->inner), 4);
      gtk_text_view_set_right_margin(GTK_TEXT_VIEW(c->inner), 4);
      gtk_text_view_set_top_margin(GTK_TEXT_VIEW(c->inner), 2);
      gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(c->inner), 2);
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c->inner)), utf8.c_str(), -1);
      gtk_container_add(GTK_CONTAINER(c->outer), c->inner);
      g_signal_connect(c->inner, "focus-in-event", G_CALLBACK(EditFocusIn), c);
      break;
    }
    case CK_CHECK:
      c->inner = c->outer = gtk_check_button_new_with_label(utf8.c_str());
      g_signal_connect(c->inner, "clicked", G_CALLBACK(ControlClicked), c);
      break;
    case CK_RADIO: {
      // One hidden leader per group, made on the group's first radio. It is ref-sunk and never
      // placed, so the window owns it until WindowDestroyed.
      GtkWidget*& leader = w->radioLeaders[group];
      if (!leader) {
        leader = gtk_radio_button_new(nullptr);
        g_object_ref_sink(leader);
      }
      c->radioLeader = leader;
      // A new button joins its group unchosen: whichever button was chosen before stays so.
      GtkWidget* chosen = leader;
      for (GSList* g = gtk_radio_button_get_group(GTK_RADIO_BUTTON(leader)); g; g = g->next)
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(g->data))) chosen = GTK_WIDGET(g->data);
      c->inner = c->outer = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(leader), utf8.c_str());
      // Makes the member that was on before active again, or the hidden leader if none was, so the
      // new button starts off. In a new group, no visible button is on.
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(chosen), TRUE);
      g_signal_connect(c->inner, "clicked", G_CALLBACK(ControlClicked), c);
      break;
    }
    default:
      c->inner = c->outer = gtk_drawing_area_new();
      gtk_widget_add_events(c->inner, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                          GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
      g_signal_connect(c->inner, "draw", G_CALLBACK(CanvasDraw), c);
      g_signal_connect(c->inner, "button-press-event", G_CALLBACK(CanvasButton), c);
      g_signal_connect(c->inner, "button-release-event", G_CALLBACK(CanvasButton), c);
      g_signal_connect(c->inner, "motion-notify-event", G_CALLBACK(CanvasMotion), c);
      g_signal_connect(c->inner, "leave-notify-event", G_CALLBACK(CanvasLeave), c);
      g_signal_connect(c->inner, "scroll-event", G_CALLBACK(CanvasScroll), c);
      g_signal_connect(c->inner, "realize", G_CALLBACK(CanvasRealized), nullptr);
      break;
  }
  --g_suppressClicks;
  // The tag HostFocusedControl reads to map a focused widget back to its entry.
  g_object_set_data(G_OBJECT(c->inner), "quirb-control", c);
  gtk_style_context_add_class(gtk_widget_get_style_context(c->outer), "quirb-control");
  // Only native kinds take the font CSS; canvases and owner-drawn buttons paint their text through
  // Pango.
  if (font && IsNativeKind(kind)) {
    c->css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(c->css, font->css.c_str(), -1, nullptr);
    ApplyCss(c->outer, c->css);
  }
  // Frees the HostWidget when outer is destroyed, either by HostDestroyControl or together with
  // the window.
  g_signal_connect(c->outer, "destroy", G_CALLBACK(ControlDestroyed), c);
  // With the base CSS removing theme minimums, this request fixes the control at its face's size.
  gtk_widget_set_size_request(c->outer, width, height);
  gtk_layout_put(GTK_LAYOUT(w->layout), c->outer, x, y);
  gtk_widget_show_all(c->outer);
  // Everything is shown first and then the outer widget hidden, so the children become visible
  // whenever the control is later shown.
  if (!shown) gtk_widget_hide(c->outer);
  return c;
}

void HostDestroyControl(HostWidget* c) {
  // Destroying outer runs ControlDestroyed, which frees c.
  if (c) gtk_widget_destroy(c->outer);
}

void HostForgetControl(HostWidget* c) {
  // The widget lives on, but later callbacks pass a null owner and ControlDestroyed leaves the
  // entry alone.
  if (c) c->owner = nullptr;
}

void HostSetControlText(HostWidget* c, const std::string& text) {
  if (!c) return;
  std::string utf8 = ToUtf8(text);
  switch (c->kind) {
    case CK_FIELD: gtk_entry_set_text(GTK_ENTRY(c->inner), utf8.c_str()); break;
    case CK_AREA: gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(c->inner)), utf8.c_str(), -1); break;
    case CK_CHECK:
    case CK_RADIO: gtk_button_set_label(GTK_BUTTON(c->inner), utf8.c_str()); break;
    default: break;  // owner-drawn buttons and canvases draw their face's text themselves
  }
}

std::string HostControlText(HostWidget* c, size_t maxBytes) {
  if (!c) return {};
  std::string text;
  // Only fields and areas hold text; every other kind returns empty.
  if (c->kind == CK_FIELD) {
    text = gtk_entry_get_text(GTK_ENTRY(c->inner));
  } else if (c->kind == CK_AREA) {
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(c->inner));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    text = t;
    g_free(t);
  }
  if (text.size() > maxBytes) {
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // whole characters only
    text.resize(n);
  }
  return text;
}

namespace {
bool TwoState(int kind) { return kind == CK_CHECK || kind == CK_RADIO || kind == CK_TOGGLE; }
}  // namespace

void HostSetChecked(HostWidget* c, bool checked) {
  if (!c || !TwoState(c->kind)) return;
  ++g_suppressClicks;
  // A radio cannot be turned off directly: a chosen one is cleared by activating the hidden
  // leader, leaving no visible button on. Asking an unchosen radio to turn off does nothing.
  if (checked)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->inner), TRUE);
  else if (c->kind != CK_RADIO)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->inner), FALSE);
  else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->inner)))
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->radioLeader), TRUE);
  --g_suppressClicks;
}

bool HostChecked(HostWidget* c) {
  return c && TwoState(c->kind) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->inner));
}

void HostShowControl(HostWidget* c, bool shown) {
  if (!c) return;
  if (shown)
    gtk_widget_show(c->outer);
  else
    gtk_widget_hide(c->outer);
}

void HostMoveControl(HostWidget* c, int x, int y, int width, int height) {
  if (!c) return;
  c->x = x;
  c->y = y;
  gtk_widget_set_size_request(c->outer, width, height);
  // c->x and c->y follow the move, so later canvas events map to the new place.
  gtk_layout_move(GTK_LAYOUT(c->window->layout), c->outer, x, y);
}

void HostInvalidateControl(HostWidget* c) {
  if (c) gtk_widget_queue_draw(c->outer);
}

void HostFocusControl(HostWidget* c) {
  if (!c) return;
  // The window is brought forward first, so the focus grab lands in a window the user can see.
  gtk_window_present(GTK_WINDOW(c->window->window));
  gtk_widget_grab_focus(c->inner);
}

bool HostControlHasFocus(HostWidget* c) { return c && gtk_widget_is_focus(c->inner); }

void HostControlOrigin(HostWidget* c, int* x, int* y) {
  *x = c ? c->x : 0;
  *y = c ? c->y : 0;
}

// ---- fonts ----

HostFont* HostMakeFont(const char* name, int pixelSize, bool bold, bool italic, bool underline) {
  auto* f = new HostFont{};
  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, name);
  // The absolute size is in Pango units, pixels times PANGO_SCALE: 12 px becomes 12288.
  pango_font_description_set_absolute_size(f->desc, double(pixelSize) * PANGO_SCALE);
  pango_font_description_set_weight(f->desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(f->desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  f->underline = underline;
  f->lineHeight = -1;
  std::string family;  // as a CSS string: without quotes, escapes, braces or control characters
  // Characters that could break out of the quoted CSS string are dropped, so a family name
  // containing a quote or a brace loses those characters.
  for (const char* p = name; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F && !std::strchr("\"\\{};", *p)) family += *p;
  f->css = "* { font-family: \"" + ToUtf8(family) + "\"; font-size: " + std::to_string(pixelSize) +
           "px; font-weight: " + (bold ? "bold" : "normal") + "; font-style: " + (italic ? "italic" : "normal") + "; }";
  // Underline applies only to text-bearing parts, not to frames or backgrounds.
  if (underline) f->css += " label, entry, text { text-decoration-line: underline; }";
  return f;
}

void HostFreeFont(HostFont* f) {
  if (!f) return;
  pango_font_description_free(f->desc);
  delete f;
}

int HostFontLineHeight(HostFont* f) {
  if (!f) return 0;
  // Measured on first use and cached. Ascent and descent are each rounded up: 11.2 and 2.6 px give
  // 12 + 3 = 15.
  if (f->lineHeight < 0) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    PangoFontMetrics* m = pango_context_get_metrics(ctx, f->desc, nullptr);
    int ascent = pango_font_metrics_get_ascent(m), descent = pango_font_metrics_get_descent(m);
    f->lineHeight = PANGO_PIXELS_CEIL(ascent) + PANGO_PIXELS_CEIL(descent);
    pango_font_metrics_unref(m);
    g_object_unref(ctx);
  }
  return f->lineHeight;
}

// ---- painting ----

namespace {
// Channels of 0 to 255 are scaled to cairo's 0 to 1.
void SetColor(cairo_t* cr, HostColor c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

PangoLayout* TextLayout(cairo_t* cr, HostFont* f, std::string_view text) {
  // The caller owns the returned layout and must unref it.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  if (f) pango_layout_set_font_description(layout, f->desc);
  std::string utf8 = ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), int(utf8.size()));
  if (f && f->underline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  return layout;
}
}  // namespace

void HostFillRect(HostPaint* p, int x, int y, int width, int height, HostColor c) {
  if (width <= 0 || height <= 0) return;
  SetColor(p->cr, c);
  cairo_rectangle(p->cr, x, y, width, height);
  cairo_fill(p->cr);
}

void HostFrameRect(HostPaint* p, int x, int y, int width, int height, HostColor c) {
  if (width <= 0 || height <= 0) return;
  // Four one-pixel strips lying inside the rectangle, so the frame covers exactly width by height;
  // corner pixels are painted twice.
  HostFillRect(p, x, y, width, 1, c);
  HostFillRect(p, x, y + height - 1, width, 1, c);
  HostFillRect(p, x, y, 1, height, c);
  HostFillRect(p, x + width - 1, y, 1, height, c);
}

void HostPolygon(HostPaint* p, const int* xy, int points, HostColor c) {
  // Fewer than two points draws nothing.
  if (points < 2) return;
  cairo_t* cr = p->cr;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetColor(cr, c);
  // Points are shifted to pixel centres and antialiasing is off, so the fill plus the one-pixel
  // stroke cover the outline's pixels crisply.
  cairo_move_to(cr, xy[0] + 0.5, xy[1] + 0.5);
  for (int i = 1; i < points; ++i) cairo_line_to(cr, xy[2 * i] + 0.5, xy[2 * i + 1] + 0.5);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {
// A cairo surface of the image: premultiplied, with the transparency byte turned into alpha.
cairo_surface_t* ImageSurface(const ImageBuffer* img) {
  // Null for an empty image or a surface that failed; callers then draw nothing.
  if (!img || !img->pixels || img->width < 1 || img->height < 1) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img->width, img->height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < img->height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(data + size_t(row) * size_t(stride));
    const uint8_t* in = img->pixels + size_t(row) * size_t(img->width) * 4;
    for (int col = 0; col < img->width; ++col, in += 4) {
      // The fourth byte is transparency, so 0 is opaque. Transparency 128 gives alpha 127, and red
      // 200 premultiplies to 200*127/255 = 99.
      uint32_t a = 255u - in[3];
      uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
      out[col] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo the pixels were written directly, after the flush before the writes.
  cairo_surface_mark_dirty(s);
  return s;
}
}  // namespace

void HostDrawImage(HostPaint* p, const ImageBuffer* img, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* s = ImageSurface(img);
  if (!s) return;
  cairo_t* cr = p->cr;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  bool same = width == img->width && height == img->height;
  // Scaling only when the sizes differ; same-size images use nearest filtering, so their pixels
  // stay exact.
  if (!same) cairo_scale(cr, double(width) / img->width, double(height) / img->height);
  cairo_set_source_surface(cr, s, 0, 0);
  // PAD repeats the edge pixels, so a scaled image does not fade at its borders.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), same ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void HostTileImage(HostPaint* p, const ImageBuffer* img, int width, int height) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* s = ImageSurface(img);
  if (!s) return;
  cairo_t* cr = p->cr;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  // Tiles from the origin of the current coordinates, so HostPushOrigin decides where the tiles
  // start.
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void HostDrawText(HostPaint* p, HostFont* f, std::string_view text, int x, int y, HostColor c) {
  if (text.empty()) return;
  PangoLayout* layout = TextLayout(p->cr, f, text);
  SetColor(p->cr, c);
  // y is the top of the text's layout box, not its baseline.
  cairo_move_to(p->cr, x, y);
  pango_cairo_show_layout(p->cr, layout);
  g_object_unref(layout);
}

void HostDrawTextCentred(HostPaint* p, HostFont* f, std::string_view text, int x, int y, int width, int height,
                         HostColor c) {
  if (text.empty()) return;
  PangoLayout* layout = TextLayout(p->cr, f, text);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  int tw, th;
  pango_layout_get_pixel_size(layout, &tw, &th);
  cairo_save(p->cr);
  cairo_rectangle(p->cr, x, y, width, height);
  cairo_clip(p->cr);
  SetColor(p->cr, c);
  // Integer centring: a box 100 wide and text 41 wide start at 29. Text wider than the box gets a
  // negative offset, and the clip trims both sides.
  cairo_move_to(p->cr, x + (width - tw) / 2, y + (height - th) / 2);
  pango_cairo_show_layout(p->cr, layout);
  cairo_restore(p->cr);
  g_object_unref(layout);
}

// Each push must be matched by HostPopOrigin on the same paint, since both share cairo's save
// stack.
void HostPushOrigin(HostPaint* p, int dx, int dy, int width, int height) {
  cairo_save(p->cr);
  cairo_translate(p->cr, dx, dy);
  cairo_rectangle(p->cr, 0, 0, width, height);
  cairo_clip(p->cr);
}

void HostPopOrigin(HostPaint* p) { cairo_restore(p->cr); }

void HostVisibleExtent(HostPaint* p, int* right, int* bottom) {
  double x1, y1, x2, y2;
  // Clip extents are in current user space, so after HostPushOrigin they are relative to the
  // pushed origin. They are clamped to fit an int.
  cairo_clip_extents(p->cr, &x1, &y1, &x2, &y2);
  *right = int(std::clamp(std::ceil(x2), -1.0e9, 1.0e9));
  *bottom = int(std::clamp(std::ceil(y2), -1.0e9, 1.0e9));
}

// ---- the pump ----

void HostPumpOnce() {
  if (!HostReady()) return;
  // Bounded, so a source that is always ready cannot keep the caller here for ever.
  for (int i = 0; i < 100000 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

namespace {
gboolean SetFlag(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}
}  // namespace

void HostPumpFor(int milliseconds) {
  if (!HostReady()) return;
  if (milliseconds <= 0) {
    HostPumpOnce();
    return;
  }
  bool done = false;
  // done stays on the stack safely: the loop cannot end until the one-shot timeout has fired and
  // removed itself.
  g_timeout_add(guint(milliseconds), SetFlag, &done);
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

void HostWaitAndHandle() {
  // Blocks until at least one source is handled.
  if (HostReady()) g_main_context_iteration(nullptr, TRUE);
}

// ---- dialogs ----

void HostAlert(const std::string& text) {
  GtkWindow* parent = ActiveWindow();
  GtkWidget* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), "QUIRB/View");
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  // The dialog's destruction is processed before control returns to View.
  HostPumpOnce();
}

namespace {
std::string Trimmed(const std::string& s) {
  // Trims spaces and tabs; an all-blank string gives empty.
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

bool HostFileDialog(const FileDialogSpec& spec, std::vector<std::string>* chosen) {
  GtkWindow* parent = ActiveWindow();
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      ToUtf8(spec.title).c_str(), parent, spec.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, spec.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Several files may be picked only when opening.
  gtk_file_chooser_set_select_multiple(chooser, spec.multiple && !spec.save);
  if (spec.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // Names and patterns are paired by index, only as far as the shorter list goes.
  for (size_t i = 0; i < spec.filterNames.size() && i < spec.filterPatterns.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, ToUtf8(spec.filterNames[i]).c_str());
    std::string patterns = spec.filterPatterns[i];
    size_t start = 0;
    for (;;) {
      // Splits on semicolons: "*.txt; *.md;" gives "*.txt" and "*.md", and the empty piece after
      // the last semicolon is skipped.
      size_t end = patterns.find(';', start);
      std::string one = Trimmed(patterns.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (one == "*.*") one = "*";  // every file, as the pattern means on the other platform
      if (!one.empty()) gtk_file_filter_add_pattern(filter, one.c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
  std::string dir = spec.directory;
  if (!dir.empty()) {
    // The directory is made absolute against the current directory. It is kept for joining a
    // relative file name even when it is not an existing folder.
    char* abs = g_canonicalize_filename(dir.c_str(), nullptr);
    if (g_file_test(abs, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, abs);
    dir = abs;
    g_free(abs);
  }
  if (!spec.file.empty()) {
    // An absolute file, or no directory, is used as given; otherwise it is joined under the
    // directory.
    std::string path = spec.file[0] == '/' || dir.empty() ? spec.file : dir + "/" + spec.file;
    if (spec.save) {
      gchar* folder = g_path_get_dirname(path.c_str());
      if (g_file_test(folder, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, folder);
      g_free(folder);
      gchar* base = g_path_get_basename(spec.file.c_str());
      gtk_file_chooser_set_current_name(chooser, base);
      g_free(base);
    } else if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
      gtk_file_chooser_set_filename(chooser, path.c_str());
    }
  }
  bool ok = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
  if (ok) {
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* l = files; l; l = l->next) {
      // Each name is copied into chosen before its GLib string is freed.
      chosen->push_back(static_cast<char*>(l->data));
      g_free(l->data);
    }
    g_slist_free(files);
    // Accepting with no file picked counts as cancelling.
    ok = !chosen->empty();
  }
  gtk_widget_destroy(dialog);
  HostPumpOnce();
  return ok;
}

// ---- the module's entry point ----

QUIRB_MODULE_EXPORT const HostTable* QuirbHostTable() {
  // Init and readiness come first, then every operation in the order HOST_OPERATIONS lists them.
  // The table is static, so the pointer stays valid for the rest of the run.
  static const HostTable table = {
      HostInit,
      HostReady,
#define HOST_TABLE_VALUE(ret, name, params, args) name,
      HOST_OPERATIONS(HOST_TABLE_VALUE)
#undef HOST_TABLE_VALUE
  };
  return &table;
}
