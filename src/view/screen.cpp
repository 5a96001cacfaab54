// The screen size reported to View before any window exists. It asks the X server directly, so
// that start-up never initialises the toolkit; without a display there is no size to report.
#include "view/screen.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool QueryScreenSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  // The connection stays open: were it the server's only client, closing it would make the
  // server reset just when View connects for its first window.
  static Display* display = XOpenDisplay(name);
  if (!display) return false;
  int screen = DefaultScreen(display);
  *width = DisplayWidth(display, screen);
  *height = DisplayHeight(display, screen);
  return true;
}
