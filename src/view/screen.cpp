// The screen size reported to View before any window exists.
#include "view/screen.h"

bool QueryScreenSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  return false;
}
