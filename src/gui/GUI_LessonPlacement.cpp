#include "gui/GUI_LessonPlacement.h"

#include "app/Game.h"
#include "app/GUI_GameModeBase.h"
#include "engine/D3DEngine.h"
#include "gui/GUIButtonList.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_DrawnFigures.h"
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
    const GUI_WindowBase* lesson = nullptr;
    int screenW = 0, screenH = 0;
    bool modalUp = false; // a modal dialog (not a lesson) is open
    GUI_LessonPlacement::Screen found;
    std::set<const void*> seen;

    bool OnScreen(const GRect& r) const
    {
        return r.left < r.right && r.top < r.bottom && r.right > 0 && r.bottom > 0 && r.left < screenW &&
               r.top < screenH && !GUI_LessonPlacement::IsBackdrop(r, screenW, screenH);
    }
    void Buttons(const GUIButtonList& list, bool inModal)
    {
        for (const GUI_ButtonBase* button : list.GetButtons())
            if (button && button->visible) {
                const GRect r{button->left, button->top, button->right, button->bottom};
                if (OnScreen(r))
                    Control(r, !button->GetName().empty(), inModal);
            }
    }
    void Control(const GRect& r, bool named, bool inModal)
    {
        if (modalUp && !inModal)
            found.beneath.push_back(r);
        else
            (named ? found.spoken : found.controls).push_back(r);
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
            if (holds && larger && inModal)
                found.dialogAreas.push_back(r);
            else if (holds && larger && !window.GetName().empty())
                found.spokenAreas.push_back(r);
            else if (!holds || !larger)
                Control(r, !window.GetName().empty(), inModal);
            else
                found.panels.push_back(r);
        }
        // What the window draws on its own face is read as a named element.
        if (const auto* drawn = dynamic_cast<const GUI_DrawnFigures*>(&window)) {
            std::vector<GRect> figures;
            drawn->ListFigures(figures);
            for (const GRect& f : figures)
                if (OnScreen(f))
                    Control(f, true, inModal);
        }
        Buttons(window, inModal);
        for (const GUI_WindowBase* child : window.GetChildren())
            if (child)
                Window(*child, true, inModal);
    }
    void List(const GUIButtonList& list)
    {
        if (const auto* window = dynamic_cast<const GUI_WindowBase*>(&list))
            Window(*window, true);
        else
            Buttons(list, false);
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
    Walk walk;
    walk.lesson = lesson;
    walk.screenW = engine.GetScreenWidth();
    walk.screenH = engine.GetScreenHeight();
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    for (const GUI_WindowBase* window : manager.GetModalWindows())
        walk.modalUp = walk.modalUp || (window && window->visible && window != lesson &&
                                        !dynamic_cast<const GUI_TutorialWindow*>(window) &&
                                        !manager.IsQueuedForDelete(window));
    if (GUI_GameModeBase* mode = Game::GetInstance().GetMode()) {
        // The screen itself is no control; what it holds is.
        if (const auto* window = dynamic_cast<const GUI_WindowBase*>(mode))
            walk.Window(*window, false);
        else if (const auto* list = dynamic_cast<const GUIButtonList*>(mode))
            walk.Buttons(*list, false);
        std::vector<const GUIButtonList*> own;
        mode->ListOwnControls(own);
        for (const GUIButtonList* list : own)
            if (list)
                walk.List(*list);
    }
    for (const std::vector<GUI_WindowBase*>* windows : {&manager.GetTopLevelWindows(), &manager.GetModalWindows()})
        for (const GUI_WindowBase* window : *windows)
            if (window && !manager.IsQueuedForDelete(window))
                walk.Window(*window, true);
    for (const GUI_TutorialHighlighter::Frame& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
        if (frame.rect.left < frame.rect.right && frame.rect.top < frame.rect.bottom)
            walk.found.framed.push_back(frame.rect);
    return walk.found;
}

GUI_LessonPlacement::Tiers GUI_LessonPlacement::TiersOf(const Screen& screen)
{
    Tiers t;
    t.strict = screen.controls;
    t.strict.insert(t.strict.end(), screen.spoken.begin(), screen.spoken.end());
    t.strict.insert(t.strict.end(), screen.framed.begin(), screen.framed.end());
    t.overBeneath = t.strict;
    t.overBeneath.insert(t.overBeneath.end(), screen.dialogAreas.begin(), screen.dialogAreas.end());
    t.dialogs = t.overBeneath;
    t.dialogs.insert(t.dialogs.end(), screen.beneath.begin(), screen.beneath.end());
    t.hard = t.dialogs;
    t.hard.insert(t.hard.end(), screen.spokenAreas.begin(), screen.spokenAreas.end());
    t.all = t.hard;
    t.all.insert(t.all.end(), screen.panels.begin(), screen.panels.end());
    return t;
}

GRect GUI_LessonPlacement::Place(int x, int y, int w, int h, const Screen& screen, int screenW, int screenH)
{
    return Place(x, y, std::vector<Shape>{{w, h}}, screen, screenW, screenH);
}

GRect GUI_LessonPlacement::Place(int x, int y, const std::vector<Shape>& shapes, const Screen& screen, int screenW,
                                 int screenH)
{
    if (shapes.empty())
        return GRect{x, y, x, y};
    const Tiers tiers = TiersOf(screen);
    const std::vector<GRect>&strict = tiers.strict, &overBeneath = tiers.overBeneath, &dialogs = tiers.dialogs,
                             &hard = tiers.hard, &all = tiers.all;
    std::vector<GRect> spoken = screen.spoken;
    spoken.insert(spoken.end(), screen.spokenAreas.begin(), screen.spokenAreas.end());
    spoken.insert(spoken.end(), screen.dialogAreas.begin(), screen.dialogAreas.end());
    // Every shape is wanted where the first one's centre is.
    const Shape first = shapes.front();
    const int64_t centreX = 2 * static_cast<int64_t>(std::clamp(x, 0, std::max(0, screenW - first.w))) + first.w;
    const int64_t centreY = 2 * static_cast<int64_t>(std::clamp(y, 0, std::max(0, screenH - first.h))) + first.h;
    struct Candidate {
        Shape shape;
        GRect wanted;
        std::vector<int> xs, ys;
    };
    std::vector<Candidate> candidates;
    for (const Shape& shape : shapes) {
        const int sx = std::clamp(static_cast<int>((centreX - shape.w) / 2), 0, std::max(0, screenW - shape.w));
        const int sy = std::clamp(static_cast<int>((centreY - shape.h) / 2), 0, std::max(0, screenH - shape.h));
        candidates.push_back({shape, GRect{sx, sy, sx + shape.w, sy + shape.h},
                              Stops(sx, shape.w, screenW, all, true), Stops(sy, shape.h, screenH, all, false)});
    }
    // Distance of a place's centre from the wanted centre (doubled).
    auto distance = [&](const GRect& r) {
        const int64_t dx = static_cast<int64_t>(r.left) + r.right - centreX;
        const int64_t dy = static_cast<int64_t>(r.top) + r.bottom - centreY;
        return dx * dx + dy * dy;
    };
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    // The first shape at its nearest place free of them; else, of the
    // others, the one whose free place is nearest (the earlier on a tie). A
    // place no nearer than the best so far is dismissed by its distance.
    auto nearestFree = [&](const std::vector<GRect>& obstacles, GRect& out) {
        int64_t best = kNone;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            if (Free(c.wanted, obstacles) && distance(c.wanted) < best) {
                out = c.wanted;
                best = distance(c.wanted);
            }
            for (int cx : c.xs)
                for (int cy : c.ys) {
                    const GRect r{cx, cy, cx + c.shape.w, cy + c.shape.h};
                    const int64_t d = distance(r);
                    if (d >= best)
                        continue;
                    if (Free(r, obstacles)) {
                        out = r;
                        best = d;
                    }
                }
            if (i == 0 && best != kNone)
                return true;
        }
        return best != kNone;
    };
    GRect place = candidates.front().wanted;
    if (nearestFree(all, place) || nearestFree(hard, place) || nearestFree(dialogs, place) ||
        nearestFree(overBeneath, place) || nearestFree(strict, place))
        return place;
    // Crowded: off the controls as far as may be, no further onto what a
    // lesson may speak of than its row's place is.
    bool anyFramesFree = false;
    for (const Candidate& c : candidates)
        for (int cx : c.xs)
            for (int cy : c.ys)
                anyFramesFree = anyFramesFree || Free(GRect{cx, cy, cx + c.shape.w, cy + c.shape.h}, screen.framed);
    auto count = [](const GRect& r, const std::vector<GRect>& of) {
        int64_t n = 0;
        for (const GRect& c : of)
            n += Overlap(r, c) ? 1 : 0;
        return n;
    };
    // No place may cover a part of a spoken window that the shape's wanted
    // place leaves free.
    auto morePointedAt = [&](const GRect& r, const GRect& wanted) {
        for (const GRect& c : spoken) {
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
    std::tuple<int64_t, int64_t, int64_t, int64_t> best;
    for (const Candidate& c : candidates)
        for (int cx : c.xs)
            for (int cy : c.ys) {
                const GRect r{cx, cy, cx + c.shape.w, cy + c.shape.h};
                if ((anyFramesFree && !Free(r, screen.framed)) || morePointedAt(r, c.wanted))
                    continue;
                const auto cost = std::make_tuple(count(r, screen.controls), count(r, screen.beneath),
                                                  Covered(r, screen.controls) + Covered(r, screen.beneath),
                                                  distance(r));
                if (!found || cost < best) {
                    found = true;
                    best = cost;
                    place = r;
                }
            }
    return place;
}
