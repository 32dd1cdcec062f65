#include "gui/GUI_LessonPlacement.h"

#include "app/Game.h"
#include "app/GUI_GameModeBase.h"
#include "engine/D3DEngine.h"
#include "gui/GUIButtonList.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>

namespace {

struct Walk {
    const GUI_WindowBase* lesson;
    int screenW, screenH;
    GUI_LessonPlacement::Screen found;
    std::set<const void*> seen;

    bool OnScreen(const GRect& r) const
    {
        return r.left < r.right && r.top < r.bottom && r.right > 0 && r.bottom > 0 && r.left < screenW &&
               r.top < screenH && !GUI_LessonPlacement::IsBackdrop(r, screenW, screenH);
    }
    void Buttons(const GUIButtonList& list)
    {
        for (const GUI_ButtonBase* button : list.GetButtons())
            if (button && button->visible) {
                const GRect r{button->left, button->top, button->right, button->bottom};
                if (OnScreen(r))
                    (button->GetName().empty() ? found.controls : found.spoken).push_back(r);
            }
    }
    // A window's own area (unless it is the screen), its buttons and its
    // inner windows; nothing of a thing that moves with its view. A window
    // is a panel when it is larger than the lesson, holds controls of its
    // own, bears no name a lesson could speak of, and is neither a modal
    // dialog nor inside one.
    void Window(const GUI_WindowBase& window, bool area, bool inModal = false)
    {
        if (!window.visible || &window == lesson || dynamic_cast<const GUI_TutorialWindow*>(&window) ||
            window.MovesWithItsView() || !seen.insert(&window).second)
            return;
        inModal = inModal || window.IsModal();
        const GRect r{window.left, window.top, window.right, window.bottom};
        if (area && OnScreen(r)) {
            const bool holds = !window.GetButtons().empty() || !window.GetChildren().empty();
            const bool larger = lesson && static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top) >
                                              static_cast<int64_t>(lesson->width) * lesson->height;
            if (!window.GetName().empty() || (holds && larger && inModal))
                found.spoken.push_back(r);
            else if (!holds || !larger)
                found.controls.push_back(r);
            else
                found.panels.push_back(r);
        }
        Buttons(window);
        for (const GUI_WindowBase* child : window.GetChildren())
            if (child)
                Window(*child, true, inModal);
    }
    void List(const GUIButtonList& list)
    {
        if (const auto* window = dynamic_cast<const GUI_WindowBase*>(&list))
            Window(*window, true);
        else
            Buttons(list);
    }
};

int64_t Covered(const GRect& a, const std::vector<GRect>& controls)
{
    int64_t area = 0;
    for (const GRect& c : controls)
        if (GUI_LessonPlacement::Overlap(a, c))
            area += static_cast<int64_t>(std::min(a.right, c.right) - std::max(a.left, c.left)) *
                    (std::min(a.bottom, c.bottom) - std::max(a.top, c.top));
    return area;
}

bool Free(const GRect& a, const std::vector<GRect>& controls)
{
    for (const GRect& c : controls)
        if (GUI_LessonPlacement::Overlap(a, c))
            return false;
    return true;
}

// Where a side may stand along one axis: the wanted place, both screen
// edges, and flush against either side of each control.
std::vector<int> Stops(int wanted, int size, int screen, const std::vector<GRect>& controls, bool across)
{
    const int last = std::max(0, screen - size);
    std::vector<int> stops{std::clamp(wanted, 0, last), 0, last};
    for (const GRect& c : controls) {
        const int low = across ? c.left : c.top, high = across ? c.right : c.bottom;
        stops.push_back(std::clamp(high, 0, last));
        stops.push_back(std::clamp(low - size, 0, last));
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

} // namespace

GUI_LessonPlacement::Screen GUI_LessonPlacement::ScreenNow(const GUI_WindowBase* lesson)
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    Walk walk{lesson, engine.GetScreenWidth(), engine.GetScreenHeight(), {}, {}};
    if (GUI_GameModeBase* mode = Game::GetInstance().GetMode()) {
        // The screen itself is no control; what it holds is.
        if (const auto* window = dynamic_cast<const GUI_WindowBase*>(mode))
            walk.Window(*window, false);
        else if (const auto* list = dynamic_cast<const GUIButtonList*>(mode))
            walk.Buttons(*list);
        std::vector<const GUIButtonList*> own;
        mode->ListOwnControls(own);
        for (const GUIButtonList* list : own)
            if (list)
                walk.List(*list);
    }
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    for (const std::vector<GUI_WindowBase*>* windows : {&manager.GetTopLevelWindows(), &manager.GetModalWindows()})
        for (const GUI_WindowBase* window : *windows)
            if (window && !manager.IsQueuedForDelete(window))
                walk.Window(*window, true);
    for (const GUI_TutorialHighlighter::Frame& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
        if (frame.rect.left < frame.rect.right && frame.rect.top < frame.rect.bottom)
            walk.found.framed.push_back(frame.rect);
    return walk.found;
}

GRect GUI_LessonPlacement::Place(int x, int y, int w, int h, const Screen& screen, int screenW, int screenH)
{
    x = std::clamp(x, 0, std::max(0, screenW - w));
    y = std::clamp(y, 0, std::max(0, screenH - h));
    const GRect wanted{x, y, x + w, y + h};
    std::vector<GRect> hard = screen.controls;
    hard.insert(hard.end(), screen.spoken.begin(), screen.spoken.end());
    hard.insert(hard.end(), screen.framed.begin(), screen.framed.end());
    std::vector<GRect> all = hard;
    all.insert(all.end(), screen.panels.begin(), screen.panels.end());
    const std::vector<int> xs = Stops(x, w, screenW, all, true);
    const std::vector<int> ys = Stops(y, h, screenH, all, false);
    auto distance = [&](int cx, int cy) {
        return static_cast<int64_t>(cx - x) * (cx - x) + static_cast<int64_t>(cy - y) * (cy - y);
    };
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    // The nearest place free of them; a place no nearer than the best so
    // far is dismissed by its distance alone.
    auto nearestFree = [&](const std::vector<GRect>& obstacles, GRect& out) {
        if (Free(wanted, obstacles)) {
            out = wanted;
            return true;
        }
        int64_t best = kNone;
        for (int cx : xs)
            for (int cy : ys) {
                const int64_t d = distance(cx, cy);
                if (d >= best)
                    continue;
                const GRect r{cx, cy, cx + w, cy + h};
                if (Free(r, obstacles)) {
                    out = r;
                    best = d;
                }
            }
        return best != kNone;
    };
    GRect place = wanted;
    if (nearestFree(all, place) || nearestFree(hard, place))
        return place;
    // Crowded: off the controls as far as may be, no further onto what a
    // lesson may speak of than its row's place is.
    bool anyFramesFree = false;
    for (int cx : xs)
        for (int cy : ys)
            anyFramesFree = anyFramesFree || Free(GRect{cx, cy, cx + w, cy + h}, screen.framed);
    auto count = [](const GRect& r, const std::vector<GRect>& of) {
        int64_t n = 0;
        for (const GRect& c : of)
            n += Overlap(r, c) ? 1 : 0;
        return n;
    };
    // No place may cover a part of a spoken window that the wanted place
    // leaves free.
    auto morePointedAt = [&](const GRect& r) {
        for (const GRect& c : screen.spoken) {
            if (!Overlap(r, c))
                continue;
            if (!Overlap(wanted, c))
                return true;
            const GRect inR{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                            std::min(r.bottom, c.bottom)};
            const GRect inWanted{std::max(wanted.left, c.left), std::max(wanted.top, c.top),
                                 std::min(wanted.right, c.right), std::min(wanted.bottom, c.bottom)};
            if (inR.left < inWanted.left || inR.top < inWanted.top || inR.right > inWanted.right ||
                inR.bottom > inWanted.bottom)
                return true;
        }
        return false;
    };
    bool found = false;
    std::tuple<int64_t, int64_t, int64_t> best;
    for (int cx : xs)
        for (int cy : ys) {
            const GRect r{cx, cy, cx + w, cy + h};
            if ((anyFramesFree && !Free(r, screen.framed)) || morePointedAt(r))
                continue;
            const auto cost = std::make_tuple(count(r, screen.controls), Covered(r, screen.controls), distance(cx, cy));
            if (!found || cost < best) {
                found = true;
                best = cost;
                place = r;
            }
        }
    return place;
}
