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
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <typeinfo>
#include <utility>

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
            const bool holds =
                !window.IsOneControl() && (!window.GetButtons().empty() || !window.GetChildren().empty());
            const bool larger = lesson && GUI_LessonPlacement::LargerThanLesson(r.Width(), r.Height(), lesson->width, lesson->height);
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

// Which parts of the screen a set of rectangles covers, answering "is this
// place free of them all" at once however many there are (a screen's texts
// and figures run to hundreds). The screen is cut only where a rectangle
// starts or ends: a cell between two such cuts is covered whole or not at
// all, so a few hundred rectangles make a grid of a few hundred cells each
// way rather than one of every pixel (6 MB at 1024 x 768, built up to four
// times for each lesson placed).
class Coverage {
public:
    Coverage(int w, int h) : m_w(std::max(0, w)), m_h(std::max(0, h)) {}
    void Build(const std::vector<GRect>& rects)
    {
        m_xs.assign({0, m_w});
        m_ys.assign({0, m_h});
        for (const GRect& r : rects) {
            const GRect c = Clamped(r);
            if (c.left >= c.right || c.top >= c.bottom)
                continue;
            m_xs.insert(m_xs.end(), {c.left, c.right});
            m_ys.insert(m_ys.end(), {c.top, c.bottom});
        }
        Cuts(m_xs);
        Cuts(m_ys);
        const size_t across = m_xs.size(), down = m_ys.size();
        m_stride = across;
        // Corner marks at the cuts, summed into how many rectangles cover
        // each cell...
        m_count.assign(across * down, 0);
        for (const GRect& r : rects) {
            const GRect c = Clamped(r);
            if (c.left >= c.right || c.top >= c.bottom)
                continue;
            const size_t l = CutAt(m_xs, c.left), rt = CutAt(m_xs, c.right);
            const size_t t = CutAt(m_ys, c.top), b = CutAt(m_ys, c.bottom);
            ++m_count[At(l, t)];
            --m_count[At(rt, t)];
            --m_count[At(l, b)];
            ++m_count[At(rt, b)];
        }
        for (size_t y = 0; y + 1 < down; ++y)
            for (size_t x = 0; x + 1 < across; ++x)
                m_count[At(x, y)] += (x > 0 ? m_count[At(x - 1, y)] : 0) + (y > 0 ? m_count[At(x, y - 1)] : 0) -
                                     (x > 0 && y > 0 ? m_count[At(x - 1, y - 1)] : 0);
        // ...then the covered cells counted over every box of cells from
        // the corner.
        m_sum.assign(across * down, 0);
        for (size_t y = 0; y + 1 < down; ++y)
            for (size_t x = 0; x + 1 < across; ++x)
                m_sum[At(x + 1, y + 1)] = (m_count[At(x, y)] > 0 ? 1 : 0) + m_sum[At(x, y + 1)] +
                                          m_sum[At(x + 1, y)] - m_sum[At(x, y)];
    }
    bool Free(const GRect& r) const
    {
        const GRect c = Clamped(r);
        if (c.left >= c.right || c.top >= c.bottom)
            return true;
        // The cells the place reaches into: from the one holding its first
        // pixel to the last that starts before its end.
        const size_t l = CellOf(m_xs, c.left), rt = CutBefore(m_xs, c.right);
        const size_t t = CellOf(m_ys, c.top), b = CutBefore(m_ys, c.bottom);
        return m_sum[At(rt, b)] - m_sum[At(l, b)] - m_sum[At(rt, t)] + m_sum[At(l, t)] == 0;
    }

private:
    GRect Clamped(const GRect& r) const
    {
        return GRect{std::clamp(r.left, 0, m_w), std::clamp(r.top, 0, m_h), std::clamp(r.right, 0, m_w),
                     std::clamp(r.bottom, 0, m_h)};
    }
    static void Cuts(std::vector<int>& cuts)
    {
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    // The index of a cut that is there.
    static size_t CutAt(const std::vector<int>& cuts, int v)
    {
        return static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), v) - cuts.begin());
    }
    // The cell holding pixel v (0 <= v < the screen's side).
    static size_t CellOf(const std::vector<int>& cuts, int v)
    {
        return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), v) - cuts.begin()) - 1;
    }
    // How many cells start before v.
    static size_t CutBefore(const std::vector<int>& cuts, int v)
    {
        return static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), v) - cuts.begin());
    }
    size_t At(size_t x, size_t y) const { return y * m_stride + x; }
    int m_w, m_h;
    size_t m_stride = 0;
    std::vector<int> m_xs, m_ys;
    std::vector<int32_t> m_count;
    std::vector<int32_t> m_sum;
};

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

bool Inside(const GRect& inner, const GRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void GUI_LessonPlacement::Drawn::Listen(int screenW, int screenH, int lessonW, int lessonH)
{
    if (TextLayoutRecorder::Active() != this) {
        m_previous = TextLayoutRecorder::Active();
        TextLayoutRecorder::Install(this);
    }
    m_listening = true;
    m_wantsTexts = true;
    m_wantsPictures = true;
    m_screenW = screenW;
    m_screenH = screenH;
    m_lessonW = lessonW;
    m_lessonH = lessonH;
    m_ground = 0;
    m_pastLesson = false;
    m_open.clear();
    m_items.clear();
    m_panels.clear();
}

void GUI_LessonPlacement::Drawn::Stop()
{
    m_listening = false;
    m_wantsTexts = false;
    m_wantsPictures = false;
    // A recorder installed over this one since stays (and puts this one
    // back when it stops, which then goes when it stops or goes itself).
    if (TextLayoutRecorder::Active() == this)
        TextLayoutRecorder::Install(m_previous == this ? nullptr : m_previous);
}

std::vector<GRect> GUI_LessonPlacement::Drawn::Shown() const
{
    std::vector<GRect> shown;
    for (const Item& item : m_items) {
        bool hidden = false;
        for (size_t p = item.order; p < m_panels.size() && !hidden; ++p)
            hidden = Inside(item.rect, m_panels[p]);
        if (!hidden)
            shown.push_back(item.rect);
    }
    return shown;
}

std::vector<GUI_LessonPlacement::Drawn::Source> GUI_LessonPlacement::Drawn::ShownWithSources() const
{
    std::vector<Source> shown;
    for (const Item& item : m_items) {
        bool hidden = false;
        for (size_t p = item.order; p < m_panels.size() && !hidden; ++p)
            hidden = Inside(item.rect, m_panels[p]);
        if (!hidden)
            shown.push_back({item.rect, std::string(item.what) + " in " + (item.in ? item.in->name() : "the screen")});
    }
    return shown;
}

void GUI_LessonPlacement::Drawn::Add(GRect r, const char* what)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_screenW);
    r.bottom = std::min(r.bottom, m_screenH);
    if (r.left < r.right && r.top < r.bottom)
        m_items.push_back({r, m_panels.size(), what, m_open.empty() ? nullptr : m_open.back().kind});
}

void GUI_LessonPlacement::Drawn::OnText(const Text& text)
{
    if (m_listening && m_ground == 0 && !m_pastLesson && (text.colour >> 24) != 0)
        for (const Line& line : text.lines)
            Add(GRect{static_cast<int>(std::floor(line.left)), static_cast<int>(std::floor(line.top)),
                      static_cast<int>(std::ceil(line.right)), static_cast<int>(std::ceil(line.bottom))},
                "text");
    if (Forwards() && m_previous->WantsTexts())
        m_previous->OnText(text);
}

void GUI_LessonPlacement::Drawn::OnCut(const std::string& original, const std::string& shown)
{
    if (Forwards())
        m_previous->OnCut(original, shown);
}

void GUI_LessonPlacement::Drawn::OnEnterBox(const Box& box)
{
    if (m_listening) {
        const bool lesson = box.kind && *box.kind == typeid(GUI_TutorialWindow);
        m_open.push_back({GRect{box.left, box.top, box.right, box.bottom}, box.kind, box.topLevel, false});
        // What is drawn from the first lesson on (the lesson, the tooltips
        // over it) is not beneath it.
        m_pastLesson = m_pastLesson || lesson;
    }
    if (Forwards())
        m_previous->OnEnterBox(box);
}

void GUI_LessonPlacement::Drawn::OnLeaveBox()
{
    if (!m_open.empty())
        m_open.pop_back();
    if (Forwards())
        m_previous->OnLeaveBox();
}

void GUI_LessonPlacement::Drawn::OnPicture(float left, float top, float right, float bottom, bool line)
{
    if (Forwards() && m_previous->WantsPictures())
        m_previous->OnPicture(left, top, right, bottom, line);
    Hear(left, top, right, bottom, line, line ? "line" : "picture");
}

void GUI_LessonPlacement::Drawn::Hear(float left, float top, float right, float bottom, bool line, const char* what)
{
    if (!m_listening || m_pastLesson || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return;
    // A line covers its pixels either side of where it runs.
    const float pad = line ? 1.0f : 0.0f;
    const GRect r{static_cast<int>(std::floor(left - pad)), static_cast<int>(std::floor(top - pad)),
                  static_cast<int>(std::ceil(right + pad)), static_cast<int>(std::ceil(bottom + pad))};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    const bool backdrop = IsBackdrop(r, m_screenW, m_screenH);
    const GRect within = m_open.empty() ? GRect{0, 0, m_screenW, m_screenH} : m_open.back().rect;
    const bool spans = r.Width() * 4 >= within.Width() * 3 || r.Height() * 4 >= within.Height() * 3;
    const bool background =
        !line && spans && (m_open.empty() || LargerThanLesson(within.Width(), within.Height(), m_lessonW, m_lessonH));
    if (m_ground == 0 && !background && !backdrop) {
        Add(r, what);
        return;
    }
    // A window's own panel, however much of the screen it spans (the repair
    // yard's, nearly all of a small screen's): what was drawn before under
    // it is hidden.
    if (!m_open.empty() && !m_open.back().painted && r.Width() * 10 >= within.Width() * 9 &&
        r.Height() * 10 >= within.Height() * 9) {
        m_open.back().painted = true;
        m_panels.push_back(within);
    }
}

void GUI_LessonPlacement::Drawn::OnFrame(float left, float top, float right, float bottom)
{
    if (Forwards() && m_previous->WantsPictures())
        m_previous->OnFrame(left, top, right, bottom);
    if (!m_listening || m_pastLesson || m_ground > 0 || !(right > left) || !(bottom > top) ||
        !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom) ||
        LargerThanLesson(static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top)),
                         m_lessonW, m_lessonH))
        return;
    Hear(left, top, right, bottom, false, "frame");
}

void GUI_LessonPlacement::Drawn::OnFigure(float left, float top, float right, float bottom)
{
    if (Forwards() && m_previous->WantsPictures())
        m_previous->OnFigure(left, top, right, bottom);
    if (!m_listening || m_pastLesson || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return;
    Add(GRect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
              static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))},
        "figure");
}

void GUI_LessonPlacement::Drawn::OnEnterGround()
{
    ++m_ground;
}

void GUI_LessonPlacement::Drawn::OnLeaveGround()
{
    if (m_ground > 0)
        --m_ground;
}

GUI_LessonPlacement::Screen GUI_LessonPlacement::ScreenNow(const GUI_WindowBase* lesson, const Drawn* drawn)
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
    if (drawn) {
        walk.found.drawn = drawn->Shown();
        // What a modal dialog's panel covers of the screen beneath is out of
        // sight.
        std::vector<GRect> opaque;
        for (const GUI_WindowBase* window : manager.GetModalWindows()) {
            if (!window || !window->visible || window == lesson || dynamic_cast<const GUI_TutorialWindow*>(window) ||
                manager.IsQueuedForDelete(window))
                continue;
            const GRect r{window->left, window->top, window->right, window->bottom};
            for (const GRect& panel : drawn->Panels())
                if (panel.left == r.left && panel.top == r.top && panel.right == r.right && panel.bottom == r.bottom)
                    opaque.push_back(r);
        }
        std::vector<GRect>& beneath = walk.found.beneath;
        beneath.erase(std::remove_if(beneath.begin(), beneath.end(),
                                     [&](const GRect& c) {
                                         return std::any_of(opaque.begin(), opaque.end(),
                                                            [&](const GRect& o) { return Inside(c, o); });
                                     }),
                      beneath.end());
    }
    return walk.found;
}

GUI_LessonPlacement::Tiers GUI_LessonPlacement::TiersOf(const Screen& screen)
{
    Tiers t;
    t.strict = screen.controls;
    t.strict.insert(t.strict.end(), screen.spoken.begin(), screen.spoken.end());
    t.strict.insert(t.strict.end(), screen.framed.begin(), screen.framed.end());
    t.strict.insert(t.strict.end(), screen.beneath.begin(), screen.beneath.end());
    t.strict.insert(t.strict.end(), screen.drawn.begin(), screen.drawn.end());
    t.dialogs = t.strict;
    t.dialogs.insert(t.dialogs.end(), screen.dialogAreas.begin(), screen.dialogAreas.end());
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
    const std::vector<GRect>&strict = tiers.strict, &dialogs = tiers.dialogs, &hard = tiers.hard, &all = tiers.all;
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
    // How far a place is from the wanted centre (doubled).
    auto fromWanted = [&](const GRect& r) {
        const int64_t dx = static_cast<int64_t>(r.left) + r.right - centreX;
        const int64_t dy = static_cast<int64_t>(r.top) + r.bottom - centreY;
        return dx * dx + dy * dy;
    };
    // How far a place is from what the lessons frame: the gap between them.
    auto fromFrames = [&](const GRect& r) {
        int64_t gap = screen.framed.empty() ? 0 : std::numeric_limits<int64_t>::max();
        for (const GRect& f : screen.framed) {
            const int64_t gx = std::max({0, f.left - r.right, r.left - f.right});
            const int64_t gy = std::max({0, f.top - r.bottom, r.top - f.bottom});
            gap = std::min(gap, gx * gx + gy * gy);
        }
        return gap;
    };
    // Which larger windows' bare parts a place free of what is shown covers:
    // 0 none, 1 the screen's panels, 2 named windows, 3 modal dialogs.
    auto barePartsCovered = [&](const GRect& r) {
        if (!Free(r, screen.dialogAreas))
            return 3;
        if (!Free(r, screen.spokenAreas))
            return 2;
        return Free(r, screen.panels) ? 0 : 1;
    };
    // Nearer is less: a lesson that frames something first beside it, the
    // fewer bare parts covered among places as near; then the wanted centre.
    using Distance = std::tuple<int64_t, int, int64_t>;
    constexpr Distance kNone{std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max(),
                             std::numeric_limits<int64_t>::max()};
    // The first shape at its nearest place free of them; else, of the
    // others, the one whose free place is nearest (the earlier on a tie). A
    // place no nearer than the best so far is dismissed by its distance.
    Coverage coverage(screenW, screenH);
    auto nearestFree = [&](const std::vector<GRect>& obstacles, auto&& distance, GRect& out) {
        coverage.Build(obstacles);
        Distance best = kNone;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            auto consider = [&](const GRect& r) {
                const Distance d = distance(r);
                if (d < best && coverage.Free(r)) {
                    out = r;
                    best = d;
                }
            };
            consider(c.wanted);
            for (int cx : c.xs)
                for (int cy : c.ys)
                    consider(GRect{cx, cy, cx + c.shape.w, cy + c.shape.h});
            if (i == 0 && best != kNone)
                return true;
        }
        return best != kNone;
    };
    GRect place = candidates.front().wanted;
    if (!screen.framed.empty()) {
        // Beside what it frames: nearness comes before the bare parts of the
        // larger windows, which a place as near but free of them beats.
        if (nearestFree(strict, [&](const GRect& r) { return Distance{fromFrames(r), barePartsCovered(r), fromWanted(r)}; },
                        place))
            return place;
    } else {
        auto wanted = [&](const GRect& r) { return Distance{0, 0, fromWanted(r)}; };
        if (nearestFree(all, wanted, place) || nearestFree(hard, wanted, place) ||
            nearestFree(dialogs, wanted, place) || nearestFree(strict, wanted, place))
            return place;
    }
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
    std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t> best;
    for (const Candidate& c : candidates)
        for (int cx : c.xs)
            for (int cy : c.ys) {
                const GRect r{cx, cy, cx + c.shape.w, cy + c.shape.h};
                if ((anyFramesFree && !Free(r, screen.framed)) || morePointedAt(r, c.wanted))
                    continue;
                const auto cost = std::make_tuple(count(r, screen.controls) + count(r, screen.beneath),
                                                  count(r, screen.drawn),
                                                  Covered(r, screen.controls) + Covered(r, screen.beneath) +
                                                      Covered(r, screen.drawn),
                                                  fromFrames(r), fromWanted(r));
                if (!found || cost < best) {
                    found = true;
                    best = cost;
                    place = r;
                }
            }
    return place;
}
