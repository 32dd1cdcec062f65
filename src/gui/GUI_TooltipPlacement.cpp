#include "gui/GUI_TooltipPlacement.h"

#include "app/Game.h"
#include "app/GUI_GameModeBase.h"
#include "engine/D3DEngine.h"
#include "gui/GUIButtonList.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

enum class Side { BELOW, ABOVE, RIGHT, LEFT };
constexpr Side kSides[] = {Side::BELOW, Side::ABOVE, Side::RIGHT, Side::LEFT};

bool Contains(const GRect& outer, const GRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

struct Gatherer {
    int screenW = 0, screenH = 0;
    GUI_TooltipPlacement::Controls& out;

    bool Shown(const GRect& r) const
    {
        return r.left < r.right && r.top < r.bottom && r.right > 0 && r.bottom > 0 && r.left < screenW &&
               r.top < screenH;
    }
    // Spanning three quarters of the screen each way: where things are, not one of them.
    bool Backdrop(const GRect& r) const { return r.Width() * 4 > screenW * 3 && r.Height() * 4 > screenH * 3; }
    void Add(const GRect& r, std::vector<GRect>& to) const
    {
        if (Shown(r) && !Backdrop(r))
            to.push_back(r);
    }
    void Buttons(const GUIButtonList& list, std::vector<GRect>& to) const
    {
        for (const GUI_ButtonBase* b : list.GetButtons())
            if (b && b->visible)
                Add(b->GetSkinBox(), to);
    }
    void Window(const GUI_WindowBase& window)
    {
        // What moves with a world view (a planet) holds no place a tooltip
        // could keep free: the view slides under it.
        if (!window.visible || window.MovesWithItsView())
            return;
        if (dynamic_cast<const GUI_TutorialWindow*>(&window)) {
            Buttons(window, out.lessons);
            return;
        }
        Buttons(window, out.others);
        for (const GUI_WindowBase* child : window.GetChildren()) {
            if (!child || !child->visible)
                continue;
            // A pane with nothing inside to press is one control itself.
            if ((child->GetChildren().empty() && child->GetButtons().empty()) || child->IsOneControl() ||
                dynamic_cast<const GUI_ScrollingWindow*>(child))
                Add(GRect{child->left, child->top, child->right, child->bottom}, out.others);
            Window(*child);
        }
    }
};

// The value in [lo, hi] nearest `want` that no blocked span [first, second]
// holds; false when every value is blocked. Sorts `blocked`.
bool NearestFree(int lo, int hi, int want, std::vector<std::pair<int, int>>& blocked, int& out)
{
    if (lo > hi)
        return false;
    std::sort(blocked.begin(), blocked.end());
    bool found = false;
    long best = LONG_MAX;
    auto consider = [&](int from, int to) {
        const int v = std::clamp(want, from, to);
        const long d = std::labs(static_cast<long>(v) - want);
        if (d < best) {
            best = d;
            out = v;
            found = true;
        }
    };
    int from = lo;
    for (const auto& [a, b] : blocked) {
        if (b < from)
            continue;
        if (a > hi)
            break;
        if (a > from)
            consider(from, a - 1);
        from = b + 1;
        if (from > hi)
            break;
    }
    if (from <= hi)
        consider(from, hi);
    return found;
}

// The frame's top-left corner on one side at one distance, nearest the
// side's middle, clear of `a` and `b`; false when there is none.
bool PlaceOnSide(Side side, int gap, const GRect& owner, int fw, int fh, const std::vector<GRect>* a,
                 const std::vector<GRect>* b, int screenW, int screenH, int& fx, int& fy)
{
    static std::vector<std::pair<int, int>> blocked;
    blocked.clear();
    const bool across = side == Side::BELOW || side == Side::ABOVE;
    if (across) {
        fy = side == Side::BELOW ? owner.bottom + gap : owner.top - gap - fh;
        if (fy < 0 || fy + fh > screenH)
            return false;
    } else {
        fx = side == Side::RIGHT ? owner.right + gap : owner.left - gap - fw;
        if (fx < 0 || fx + fw > screenW)
            return false;
    }
    for (const std::vector<GRect>* list : {a, b})
        for (size_t i = 0; list && i < list->size(); ++i) {
            const GRect& o = (*list)[i];
            if (across && o.top < fy + fh && o.bottom > fy)
                blocked.emplace_back(o.left - fw + 1, o.right - 1);
            else if (!across && o.left < fx + fw && o.right > fx)
                blocked.emplace_back(o.top - fh + 1, o.bottom - 1);
        }
    // Along the side, the frame keeps overlapping the control's span.
    int v = 0;
    if (across) {
        const int want = (owner.left + owner.right - fw) / 2;
        if (!NearestFree(std::max(0, owner.left - fw + 1), std::min(screenW - fw, owner.right - 1), want, blocked, v))
            return false;
        fx = v;
    } else {
        const int want = (owner.top + owner.bottom - fh) / 2;
        if (!NearestFree(std::max(0, owner.top - fh + 1), std::min(screenH - fh, owner.bottom - 1), want, blocked, v))
            return false;
        fy = v;
    }
    return true;
}

} // namespace

void GUI_TooltipPlacement::ControlsNow(const GRect& owner, Controls& out)
{
    out.lessons.clear();
    out.others.clear();
    Gatherer gather{0, 0, out};
    const D3DEngine& engine = D3DEngine::GetInstance();
    gather.screenW = engine.GetScreenWidth();
    gather.screenH = engine.GetScreenHeight();
    GUI_GameModeBase* mode = Game::GetInstance().GetMode();
    if (const auto* window = dynamic_cast<const GUI_WindowBase*>(mode))
        gather.Window(*window);
    else if (const auto* list = dynamic_cast<const GUIButtonList*>(mode))
        gather.Buttons(*list, out.others);
    for (const GUI_WindowBase* window : GUI_WindowManager::GetInstance().GetTopLevelWindows())
        if (window)
            gather.Window(*window);
    // The owner, and what holds it (the zone a ship stands in), are no
    // neighbours of its tooltip.
    for (std::vector<GRect>* list : {&out.lessons, &out.others})
        list->erase(
            std::remove_if(list->begin(), list->end(), [&owner](const GRect& r) { return Contains(r, owner); }),
            list->end());
}

GRect GUI_TooltipPlacement::Place(const GRect& owner, int w, int h, const Controls& controls, int screenW,
                                  int screenH, int pointerX, int pointerY)
{
    const int fw = w + 2 * kFrame, fh = h + 2 * kFrame;
    // Clear of everything; else of the lessons' buttons; else of the owner alone.
    const std::vector<GRect>* tiers[3][2] = {
        {&controls.lessons, &controls.others}, {&controls.lessons, nullptr}, {nullptr, nullptr}};
    for (const auto& tier : tiers)
        for (Side side : kSides)
            // As near the control as it goes: sliding along its side comes
            // before moving off it (past a neighbour, it would seem that one's).
            for (int gap = kNear; gap <= kFar; ++gap) {
                int fx = 0, fy = 0;
                if (PlaceOnSide(side, gap, owner, fw, fh, tier[0], tier[1], screenW, screenH, fx, fy))
                    return GRect{fx + kFrame, fy + kFrame, fx + kFrame + w, fy + kFrame + h};
            }
    // No room beside the control: beside the pointer, on the screen.
    int x = pointerX + 30;
    if (x + w + kFrame > screenW)
        x = pointerX - 30 - w;
    int y = pointerY + 16;
    if (y + h + kFrame > screenH)
        y = pointerY - 16 - h;
    x = std::max(kFrame, std::min(x, screenW - kFrame - w));
    y = std::max(kFrame, std::min(y, screenH - kFrame - h));
    return GRect{x, y, x + w, y + h};
}

bool GUI_TooltipPlacement::HasRoomBeside(const GRect& owner, int w, int h, int screenW, int screenH)
{
    const int fw = w + 2 * kFrame, fh = h + 2 * kFrame;
    for (Side side : kSides) {
        int fx = 0, fy = 0;
        if (PlaceOnSide(side, kNear, owner, fw, fh, nullptr, nullptr, screenW, screenH, fx, fy))
            return true;
    }
    return false;
}
