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

namespace {

struct Walk {
    const GUI_WindowBase* lesson;
    int screenW, screenH;
    std::vector<GRect> controls;
    std::set<const void*> seen;

    void Add(const GRect& r)
    {
        if (r.left >= r.right || r.top >= r.bottom || r.right <= 0 || r.bottom <= 0 || r.left >= screenW ||
            r.top >= screenH || GUI_LessonPlacement::IsBackdrop(r, screenW, screenH))
            return;
        controls.push_back(r);
    }
    void Buttons(const GUIButtonList& list)
    {
        for (const GUI_ButtonBase* button : list.GetButtons())
            if (button && button->visible)
                Add(GRect{button->left, button->top, button->right, button->bottom});
    }
    // A window's own area (unless it is the screen or a backdrop), its
    // buttons and its inner windows.
    void Window(const GUI_WindowBase& window, bool area)
    {
        if (!window.visible || &window == lesson || dynamic_cast<const GUI_TutorialWindow*>(&window) ||
            !seen.insert(&window).second)
            return;
        if (area)
            Add(GRect{window.left, window.top, window.right, window.bottom});
        Buttons(window);
        for (const GUI_WindowBase* child : window.GetChildren())
            if (child)
                Window(*child, true);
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

std::vector<GRect> GUI_LessonPlacement::ScreenControls(const GUI_WindowBase* lesson)
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    Walk walk{lesson, engine.GetScreenWidth(), engine.GetScreenHeight(), {}, {}};
    if (GUI_GameModeBase* mode = Game::GetInstance().GetMode()) {
        // The screen itself is no control; what it holds is.
        if (const auto* window = dynamic_cast<const GUI_WindowBase*>(mode))
            walk.Window(*window, false);
        else if (const auto* list = dynamic_cast<const GUIButtonList*>(mode))
            walk.Buttons(*list);
    }
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    for (const std::vector<GUI_WindowBase*>* windows : {&manager.GetTopLevelWindows(), &manager.GetModalWindows()})
        for (const GUI_WindowBase* window : *windows)
            if (window && !manager.IsQueuedForDelete(window))
                walk.Window(*window, true);
    return walk.controls;
}

std::vector<GRect> GUI_LessonPlacement::Framed()
{
    std::vector<GRect> framed;
    for (const GUI_TutorialHighlighter::Frame& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
        if (frame.rect.left < frame.rect.right && frame.rect.top < frame.rect.bottom)
            framed.push_back(frame.rect);
    return framed;
}

GRect GUI_LessonPlacement::Place(int x, int y, int w, int h, const std::vector<GRect>& controls,
                                 const std::vector<GRect>& framed, int screenW, int screenH)
{
    x = std::clamp(x, 0, std::max(0, screenW - w));
    y = std::clamp(y, 0, std::max(0, screenH - h));
    const GRect wanted{x, y, x + w, y + h};
    std::vector<GRect> all = controls;
    all.insert(all.end(), framed.begin(), framed.end());
    if (Free(wanted, all))
        return wanted;
    const std::vector<int> xs = Stops(x, w, screenW, all, true);
    const std::vector<int> ys = Stops(y, h, screenH, all, false);
    auto distance = [&](int cx, int cy) {
        return static_cast<int64_t>(cx - x) * (cx - x) + static_cast<int64_t>(cy - y) * (cy - y);
    };
    // The nearest free place; a place no nearer than the best so far is
    // dismissed by its distance alone.
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    GRect best = wanted;
    int64_t bestDistance = kNone;
    for (int cx : xs)
        for (int cy : ys) {
            const int64_t d = distance(cx, cy);
            if (d >= bestDistance)
                continue;
            const GRect r{cx, cy, cx + w, cy + h};
            if (Free(r, all)) {
                best = r;
                bestDistance = d;
            }
        }
    if (bestDistance != kNone)
        return best;
    if (Free(wanted, framed))
        return wanted;
    // The least covered: of the controls among places free of the frames,
    // else of everything.
    for (const std::vector<GRect>* covering : {&controls, static_cast<const std::vector<GRect>*>(&all)}) {
        int64_t leastCovered = kNone;
        bestDistance = kNone;
        for (int cx : xs)
            for (int cy : ys) {
                const GRect r{cx, cy, cx + w, cy + h};
                if (covering == &controls && !Free(r, framed))
                    continue;
                const int64_t covered = Covered(r, *covering), d = distance(cx, cy);
                if (covered < leastCovered || (covered == leastCovered && d < bestDistance)) {
                    best = r;
                    leastCovered = covered;
                    bestDistance = d;
                }
            }
        if (leastCovered != kNone)
            return best;
    }
    return wanted;
}
