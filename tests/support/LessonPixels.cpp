/*
 * Pixel helpers for lesson tests: they count colour differences over a clipped area, capture the
 * next frame's back buffer, and check that an open lesson covers nothing drawn near it.
 * NextFramePicture hooks the engine's before-present callback for a single frame and then clears
 * it. ExpectNothingHiddenBeside hides the lesson for one frame, records where things were drawn in
 * that frame and takes a picture. It then shows the lesson again and compares each recorded
 * rectangle between the two pictures.
 */
#include "support/LessonPixels.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_LessonPlacement.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

int DifferingPixels(const TextureData& a, const TextureData& b, const GRect& area, int threshold)
{
    int n = 0;
    // The area is clipped to the origin and to the smaller of the two pictures, so an area partly
    // off screen counts only the pixels both pictures hold.
    for (int y = std::max(0, area.top); y < std::min({area.bottom, a.height, b.height}); ++y)
        for (int x = std::max(0, area.left); x < std::min({area.right, a.width, b.width}); ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(a, x, y, r1, g1, b1);
            PixelAt(b, x, y, r2, g2, b2);
            // With threshold 120, channel changes of 50, 40 and 31 sum to 121 and count; 40 on
            // each channel sums to 120 and does not.
            n += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > threshold ? 1 : 0;
        }
    return n;
}

TextureData NextFramePicture(const std::function<void()>& lastDraw)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    std::vector<uint8_t> rgba;
    // rgba is captured by reference, so the callback must run inside this call; it is removed
    // right after the single frame.
    engine.SetBeforePresent([&] {
        if (lastDraw)
            lastDraw();
        engine.GetDevice()->ReadPixels(0, 0, 0, w, h, rgba);
    });
    RunGameFrames(1);
    engine.SetBeforePresent(nullptr);
    TextureData picture;
    // When the device read nothing back, or read the wrong size, an empty picture with no levels
    // is returned; callers test this through levels.empty().
    if (rgba.size() != static_cast<size_t>(w) * h * 4)
        return picture;
    picture.width = w;
    picture.height = h;
    // BGRA, as a screenshot is read back.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    picture.levels.push_back(std::move(rgba));
    return picture;
}

int ExpectNothingHiddenBeside(GUI_TutorialWindow& lesson, const TextureData& shown,
                              const std::function<void(int)>& frames, const std::function<TextureData()>& picture)
{
    // The lesson is hidden before the listener starts, so both the recorded frame and the
    // comparison picture show the screen without it.
    lesson.visible = false;
    GUI_LessonPlacement::Drawn heard;
    heard.Listen(shown.width, shown.height, lesson.width, lesson.height);
    frames(1);
    heard.Stop();
    const TextureData without = picture();
    lesson.visible = true;
    // One more frame with the lesson visible again, run before any failure is reported, so the
    // game is left showing it.
    frames(1);
    if (shown.levels.empty() || without.levels.empty()) {
        ADD_FAILURE() << "no picture";
        return 0;
    }
    // The drawn rectangles come from the listened frame, and the controls and spoken areas are
    // added to the same list.
    const GUI_LessonPlacement::Screen screen = GUI_LessonPlacement::ScreenNow(&lesson, &heard);
    std::vector<GRect> seen = screen.drawn;
    seen.insert(seen.end(), screen.controls.begin(), screen.controls.end());
    seen.insert(seen.end(), screen.spoken.begin(), screen.spoken.end());
    const GRect near{lesson.left - 80, lesson.top - 80, lesson.right + 80, lesson.bottom + 80};
    int checked = 0;
    for (const GRect& r : seen) {
        // Only rectangles that overlap an 80-pixel margin around the lesson are checked; those
        // under 16 square pixels are skipped.
        if (!GUI_LessonPlacement::Overlap(r, near) || r.Width() * r.Height() < 16)
            continue;
        bool framed = false;
        for (const auto& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
            framed = framed || GUI_LessonPlacement::Overlap(r, GRect{frame.rect.left - 6, frame.rect.top - 6,
                                                                        frame.rect.right + 6, frame.rect.bottom + 6});
        // What the mouse rests on lights up once nothing lies over it.
        const float mx = CInput::GetInstance().GetMouseX(), my = CInput::GetInstance().GetMouseY();
        const bool underMouse = mx >= static_cast<float>(r.left - 10) && mx < static_cast<float>(r.right + 10) &&
                                my >= static_cast<float>(r.top - 10) && my < static_cast<float>(r.bottom + 10);
        if (framed || underMouse)
            continue;
        // The area of r clipped to the picture's bounds, zero when r lies wholly off it.
        const int pixels = std::max(0, std::min(r.right, shown.width) - std::max(0, r.left)) *
                           std::max(0, std::min(r.bottom, shown.height) - std::max(0, r.top));
        const int differ = DifferingPixels(shown, without, r, 120);
        ++checked;
        // Fails when a quarter or more of the clipped pixels differ: out of 400 pixels, 100
        // differing fails and 99 pass.
        EXPECT_LT(differ * 4, pixels) << lesson.GetLessonName() << " hides what is drawn at (" << r.left << ","
                                      << r.top << ")-(" << r.right << "," << r.bottom << ")";
    }
    return checked;
}
