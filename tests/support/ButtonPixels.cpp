#include "support/ButtonPixels.h"

#include <algorithm>

namespace {
// Brighter on every channel than any colour of the skin (its lit cyan has a
// red of 143): a label's white.
constexpr int kLabelWhite = 160;
} // namespace

int LabelInkOverEndCaps(const PixelReader& pixel, const GRect& skin)
{
    int ink = 0;
    for (int y = skin.top; y < skin.bottom; ++y) {
        for (int x : {skin.left, skin.right - kCapMarks}) {
            for (int end = x + kCapMarks; x < end; ++x) {
                int r = 0, g = 0, b = 0;
                pixel(x, y, r, g, b);
                ink += std::min({r, g, b}) > kLabelWhite;
            }
        }
    }
    return ink;
}

int LabelInk(const PixelReader& pixel, const GRect& skin)
{
    int ink = 0;
    for (int y = skin.top; y < skin.bottom; ++y)
        for (int x = skin.left; x < skin.right; ++x) {
            int r = 0, g = 0, b = 0;
            pixel(x, y, r, g, b);
            ink += std::min({r, g, b}) > kLabelWhite;
        }
    return ink;
}
