#pragma once
// Whether anything is drawn over a window, by the pixels that reach the
// screen: the window as the frame draws it against the window drawn last of
// all, after everything the frame draws.
#include "engine/GRect.h"

#include <vector>

class GUI_WindowBase;

// Pixels of the window's rectangle (within the screen, less its outermost
// pixels) that something drawn after it covers in an ordinary frame: they
// change when the window is drawn last instead. Pixels that change between two ordinary frames by
// themselves (scan lines, a typing glyph block behind a see-through edge)
// and those inside `mayCover` (what may stand in front of it) are not
// counted. Runs three frames.
int PixelsDrawnOver(GUI_WindowBase& window, const std::vector<GRect>& mayCover = {});
