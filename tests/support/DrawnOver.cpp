#include "support/DrawnOver.h"

#include "gui/GUI_WindowBase.h"
#include "support/LessonPixels.h"
#include "support/WindowInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// A pixel changed when its channels together moved by more than this: far
// above Mesa's rounding, far below anything drawn over another.
constexpr int kChangeLevel = 60;

bool Inside(const GRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool Differ(const TextureData& a, const TextureData& b, int x, int y)
{
    int r1, g1, b1, r2, g2, b2;
    PixelAt(a, x, y, r1, g1, b1);
    PixelAt(b, x, y, r2, g2, b2);
    return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > kChangeLevel;
}

// The next frame with the window left out of its turn and drawn at the very
// end, after all the frame draws (whatever a screen draws after its windows
// too), just before the picture is read and shown.
TextureData FrameWithTheWindowLast(GUI_WindowBase& window)
{
    window.visible = false;
    TextureData picture = NextFramePicture([&window] {
        window.visible = true;
        window.Draw();
    });
    window.visible = true;
    return picture;
}
} // namespace

int PixelsDrawnOver(GUI_WindowBase& window, const std::vector<GRect>& mayCover)
{
    const TextureData drawn = NextFramePicture();
    const TextureData last = FrameWithTheWindowLast(window);
    const TextureData again = NextFramePicture();
    if (drawn.levels.empty() || last.levels.empty() || again.levels.empty())
        return 0;
    // Its outermost pixels left out: there the frame's soft edge meets the
    // edges of what lies beside it.
    const GRect area{std::max(0, window.left + 1), std::max(0, window.top + 1), std::min(drawn.width, window.right - 1),
                     std::min(drawn.height, window.bottom - 1)};
    int covered = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (std::any_of(mayCover.begin(), mayCover.end(), [&](const GRect& r) { return Inside(r, x, y); }))
                continue;
            const bool c = !Differ(drawn, again, x, y) && Differ(drawn, last, x, y);
            covered += c ? 1 : 0;
            // QLM_TEST_DRAWN_OVER=1 lists each pixel counted, as drawn and as drawn last.
            if (c && std::getenv("QLM_TEST_DRAWN_OVER")) {
                int r1, g1, b1, r2, g2, b2;
                PixelAt(drawn, x, y, r1, g1, b1);
                PixelAt(last, x, y, r2, g2, b2);
                std::fprintf(stderr, "covered %d,%d drawn %d,%d,%d last %d,%d,%d\n", x, y, r1, g1, b1, r2, g2, b2);
            }
        }
    return covered;
}
