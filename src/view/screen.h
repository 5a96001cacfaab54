// The screen as View sees it before any window exists.
#pragma once

// The primary screen's size in pixels; false (and zeros) without a display.
bool QueryScreenSize(int* width, int* height);
