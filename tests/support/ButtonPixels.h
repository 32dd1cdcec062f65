#pragma once
// A text button's end caps as a screenshot shows them: the skin's caps, with
// their marks five and six pixels in from each end, are drawn in dark blues
// and cyan, a label in white.
#include "engine/GRect.h"

#include <functional>

// One pixel's red, green and blue.
using PixelReader = std::function<void(int x, int y, int& red, int& green, int& blue)>;

// The pixels of label-white ink over a button's end caps (the first and last
// kCapMarks columns of its skin, its whole height): 0 for a label that keeps
// clear of them.
int LabelInkOverEndCaps(const PixelReader& pixel, const GRect& skin);
// The pixels of label-white ink anywhere in a button's skin: a drawn label
// has some.
int LabelInk(const PixelReader& pixel, const GRect& skin);
constexpr int kCapMarks = 8;
