#include "gui/GUI_WindowManager.h"

#include "app/Game.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_LessonPlacement.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowBase.h"

#include <algorithm>

namespace {

void EraseAll(std::vector<GUI_WindowBase*>& list, const GUI_WindowBase* window)
{
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// Ranks of a window that is in no list of the manager, and of no window.
constexpr int kScreenWindowRank = -1;
constexpr int kNoWindowRank = -2;
// Rank steps between the layers: plain windows, dialogs and menus, windows
// holding the input, what stays on top. Far more than windows ever open.
constexpr int kLayerStep = 1 << 20;
enum Layer { PLAIN = 0, DIALOG = 1, HELD = 2, ON_TOP = 3, kLayers };

bool Overlap(const GUI_WindowBase& a, const GUI_WindowBase& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

GUI_WindowManager& GUI_WindowManager::GetInstance()
{
    // Never destroyed: screens are singletons too, and their windows may leave
    // the manager's lists at exit after it would otherwise be gone.
    static GUI_WindowManager* instance = new GUI_WindowManager();
    return *instance;
}

GUI_WindowManager::BusyScope::~BusyScope()
{
    if (--m_manager.m_busyDepth == 0)
        m_manager.DeleteQueuedWindows();
}

bool GUI_WindowManager::IsListed(const std::vector<GUI_WindowBase*>& list, const GUI_WindowBase* window) const
{
    return std::find(list.begin(), list.end(), window) != list.end();
}

bool GUI_WindowManager::IsLive(const std::vector<GUI_WindowBase*>& list, const GUI_WindowBase* window) const
{
    // A window deleted during a walk has left the list; a queued one is on its way out.
    return IsListed(list, window) && !IsQueuedForDelete(window);
}

void GUI_WindowManager::AddWindow(GUI_WindowBase* window)
{
    if (!window)
        return;
    if (!IsListed(m_topLevel, window))
        ++m_changes;
    EraseAll(m_topLevel, window);
    auto at = m_topLevel.end();
    // Where it would stand had it opened at its moment: behind what Escape
    // closes that came since, and behind the dialogs drawn in front of it.
    if (window->opensAsOf > 0)
        at = std::find_if(m_topLevel.begin(), m_topLevel.end(), [this, window](const GUI_WindowBase* w) {
            return w->closesOnEscape && !IsQueuedForDelete(w) &&
                   (w->m_placedAt > window->opensAsOf || (w->IsModal() && !window->IsModal()));
        });
    m_topLevel.insert(at, window);
    window->m_placedAt = ++m_moment;
    window->m_inTopLevelList = true;
    LiftCompanions(window);
    Renumber();
}

void GUI_WindowManager::BringToFront(GUI_WindowBase* window)
{
    if (!window)
        return;
    EraseAll(m_topLevel, window);
    m_topLevel.push_back(window);
    window->m_placedAt = ++m_moment;
    LiftCompanions(window);
    Renumber();
}

void GUI_WindowManager::KeepInFront(GUI_WindowBase* companion, GUI_WindowBase* owner)
{
    if (!companion)
        return;
    std::erase_if(m_owners, [companion](const auto& pair) { return pair.first == companion; });
    // Never a ring: a window does not belong to one that belongs to it.
    for (const GUI_WindowBase* w = owner; w; w = GetOwnerOf(w))
        if (w == companion)
            owner = nullptr;
    if (!owner)
        return Renumber();
    m_owners.emplace_back(companion, owner);
    const auto at = [this](const GUI_WindowBase* w) { return std::find(m_topLevel.begin(), m_topLevel.end(), w); };
    if (at(owner) != m_topLevel.end() && at(companion) < at(owner)) {
        EraseAll(m_topLevel, companion);
        m_topLevel.push_back(companion);
        companion->m_placedAt = ++m_moment;
        LiftCompanions(companion);
    }
    Renumber();
}

GUI_WindowBase* GUI_WindowManager::GetOwnerOf(const GUI_WindowBase* companion) const
{
    for (const auto& [c, owner] : m_owners)
        if (c == companion)
            return owner;
    return nullptr;
}

void GUI_WindowManager::LiftCompanions(const GUI_WindowBase* owner)
{
    std::vector<GUI_WindowBase*> lifted;
    for (GUI_WindowBase* w : m_topLevel)
        if (GetOwnerOf(w) == owner)
            lifted.push_back(w);
    for (GUI_WindowBase* w : lifted) {
        EraseAll(m_topLevel, w);
        m_topLevel.push_back(w);
        w->m_placedAt = ++m_moment;
    }
    for (const GUI_WindowBase* w : lifted)
        LiftCompanions(w);
}

void GUI_WindowManager::RaiseIfListed(GUI_WindowBase* window)
{
    if (IsListed(m_topLevel, window))
        BringToFront(window);
}

void GUI_WindowManager::RemoveWindow(GUI_WindowBase* window)
{
    if (!window)
        return;
    if (IsListed(m_topLevel, window))
        ++m_changes;
    EraseAll(m_topLevel, window);
    window->m_inTopLevelList = false;
    window->m_frontRank = kScreenWindowRank;
    Renumber();
}

void GUI_WindowManager::AddModal(GUI_WindowBase* window)
{
    if (!window || IsListed(m_modal, window))
        return;
    window->m_inModalList = true;
    m_modal.push_back(window);
    ++m_changes;
    Renumber();
}

void GUI_WindowManager::RemoveModal(GUI_WindowBase* window)
{
    if (!window)
        return;
    if (IsListed(m_modal, window))
        ++m_changes;
    EraseAll(m_modal, window);
    window->m_inModalList = false;
    window->m_frontRank = kScreenWindowRank;
    Renumber();
}

void GUI_WindowManager::QueueDelete(GUI_WindowBase* window)
{
    if (!window || IsQueuedForDelete(window))
        return;
    m_deleteQueue.push_back(window);
    ++m_changes;
    // A queued window no longer holds the input.
    Renumber();
}

bool GUI_WindowManager::IsQueuedForDelete(const GUI_WindowBase* window) const
{
    return std::find(m_deleteQueue.begin(), m_deleteQueue.end(), window) != m_deleteQueue.end();
}

void GUI_WindowManager::CloseWindow(GUI_WindowBase* window)
{
    if (!window)
        return;
    QueueDelete(window);
    if (m_busyDepth == 0)
        DeleteQueuedWindows();
}

void GUI_WindowManager::DeleteQueuedWindows()
{
    // A destructor may queue or delete further windows; each one leaves the
    // queue itself (ForgetWindow), so the queue is re-read every step.
    if (m_deleting || m_busyDepth > 0)
        return;
    m_deleting = true;
    while (!m_deleteQueue.empty()) {
        GUI_WindowBase* window = m_deleteQueue.front();
        m_deleteQueue.erase(m_deleteQueue.begin());
        delete window;
    }
    m_deleting = false;
}

void GUI_WindowManager::ForgetWindow(GUI_WindowBase* window)
{
    if (IsListed(m_topLevel, window) || IsListed(m_modal, window))
        ++m_changes;
    EraseAll(m_deleteQueue, window);
    EraseAll(m_topLevel, window);
    EraseAll(m_modal, window);
    EraseAll(m_frontOrder, window);
    std::erase_if(m_owners, [window](const auto& pair) { return pair.first == window || pair.second == window; });
    if (m_windowUnderMouse == window)
        m_windowUnderMouse = nullptr;
    Renumber();
}

void GUI_WindowManager::Renumber()
{
    const bool held = HasModalList();
    auto ownLayer = [held](const GUI_WindowBase* w) {
        if (w->StaysOnTop())
            return ON_TOP;
        if (held && w->m_inModalList)
            return HELD;
        return w->IsModal() ? DIALOG : PLAIN;
    };
    // A companion of a dialog is drawn with the dialogs, in front of it.
    auto layerOf = [&](const GUI_WindowBase* w) {
        Layer layer = ownLayer(w);
        for (const GUI_WindowBase* owner = GetOwnerOf(w); owner && layer == PLAIN; owner = GetOwnerOf(owner))
            if (ownLayer(owner) == DIALOG)
                layer = DIALOG;
        return layer;
    };
    m_frontOrder.clear();
    for (int layer = 0; layer < kLayers; ++layer) {
        int index = 0;
        for (GUI_WindowBase* w : m_topLevel) {
            if (layerOf(w) != layer)
                continue;
            w->m_frontRank = layer * kLayerStep + index++;
            m_frontOrder.push_back(w);
        }
        // Windows holding the input from outside the z-order, above the
        // listed ones, the last added in front.
        if (layer == HELD)
            for (GUI_WindowBase* w : m_modal)
                if (!w->m_inTopLevelList)
                    w->m_frontRank = held ? layer * kLayerStep + index++ : kScreenWindowRank;
    }
}

int GUI_WindowManager::FrontRank(const GUI_WindowBase* window) const
{
    if (!window)
        return kNoWindowRank;
    // A pane stands where the window it sits in stands.
    for (const GUI_WindowBase* w = window; w; w = w->GetParent())
        if (w->m_inTopLevelList || w->m_inModalList)
            return w->m_frontRank;
    return kScreenWindowRank;
}

void GUI_WindowManager::CloseWindowsWithoutSubject()
{
    // Deleted when the sweep ends (or the walk around it): a window's going
    // may close others, and each pass looks again from the start.
    BusyScope busy(*this);
    for (;;) {
        GUI_WindowBase* lost = nullptr;
        for (size_t i = 0; i < m_topLevel.size() && !lost; ++i)
            if (!IsQueuedForDelete(m_topLevel[i]) && m_topLevel[i]->HasLostSubject())
                lost = m_topLevel[i];
        for (size_t i = 0; i < m_modal.size() && !lost; ++i)
            if (!IsQueuedForDelete(m_modal[i]) && m_modal[i]->HasLostSubject())
                lost = m_modal[i];
        if (!lost)
            return;
        lost->visible = false;
        QueueDelete(lost);
        lost->OnSubjectGone();
    }
}

void GUI_WindowManager::RefreshWindowsWithChangedSubject()
{
    // A refresh may open, raise or close windows: each pass looks again from
    // the start. A window is told at most once a sweep: one whose refresh
    // changed what it follows hears of it at the next sweep, not in a loop.
    const uint64_t sweep = ++m_changeSweep;
    BusyScope busy(*this);
    const auto due = [&](const GUI_WindowBase* w) {
        return w->m_toldInSweep != sweep && !IsQueuedForDelete(w) && w->HasChangedSubject();
    };
    for (;;) {
        GUI_WindowBase* changed = nullptr;
        for (size_t i = 0; i < m_topLevel.size() && !changed; ++i)
            if (due(m_topLevel[i]))
                changed = m_topLevel[i];
        for (size_t i = 0; i < m_modal.size() && !changed; ++i)
            if (due(m_modal[i]))
                changed = m_modal[i];
        if (!changed)
            return;
        changed->m_toldInSweep = sweep;
        changed->TakeChanges();
        changed->OnSubjectChanged();
    }
}

void GUI_WindowManager::FollowSubjects()
{
    CloseWindowsWithoutSubject();
    RefreshWindowsWithChangedSubject();
}

bool GUI_WindowManager::HasModalList() const
{
    for (GUI_WindowBase* window : m_modal) {
        if (!IsQueuedForDelete(window))
            return true;
    }
    return false;
}

bool GUI_WindowManager::IsModalOpen() const
{
    return GetTopModal() != nullptr;
}

GUI_WindowBase* GUI_WindowManager::GetTopModal() const
{
    for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend(); ++it) {
        if ((*it)->IsModal() && !IsQueuedForDelete(*it))
            return *it;
    }
    // A window that holds the input without being in the z-order.
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it) {
        if (!IsQueuedForDelete(*it))
            return *it;
    }
    return nullptr;
}

bool GUI_WindowManager::IsClosableNow(const GUI_WindowBase* window, bool heldOnly) const
{
    if (!window->closesOnEscape || IsQueuedForDelete(window))
        return false;
    if (heldOnly && !window->m_inModalList)
        return false;
    return window->visible || window->m_inModalList;
}

GUI_WindowBase* GUI_WindowManager::GetTopClosable() const
{
    // While windows hold the input the others wait behind them, out of
    // reach: one of those holding it goes first, where Escape closes one.
    for (const bool heldOnly : {true, false}) {
        if (heldOnly && !HasModalList())
            continue;
        for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend(); ++it) {
            GUI_WindowBase* window = *it;
            if (!IsClosableNow(window, heldOnly))
                continue;
            // Never one the player sees partly hidden by another that Escape closes.
            bool hidden = false;
            for (const GUI_WindowBase* other : m_topLevel)
                hidden = hidden || (other != window && other->m_frontRank > window->m_frontRank &&
                                    IsClosableNow(other, heldOnly) && Overlap(*other, *window));
            if (!hidden)
                return window;
        }
        for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it) {
            if ((*it)->closesOnEscape && !IsQueuedForDelete(*it) && !IsListed(m_topLevel, *it))
                return *it;
        }
    }
    return nullptr;
}

bool GUI_WindowManager::CloseTopModal()
{
    FollowSubjects();
    GUI_WindowBase* window = GetTopClosable();
    if (!window)
        return false;
    if (!window->TakeEscape())
        CloseWindow(window);
    return true;
}

bool GUI_WindowManager::CloseHeldWindow()
{
    FollowSubjects();
    if (!HasModalList())
        return false;
    Renumber();
    GUI_WindowBase* window = GetTopClosable();
    if (!window || !window->m_inModalList)
        return false;
    for (const GUI_WindowBase* other : m_modal)
        if (other != window && !IsQueuedForDelete(other) && !other->closesOnEscape &&
            FrontRank(other) > FrontRank(window))
            return false;
    if (!window->TakeEscape())
        CloseWindow(window);
    return true;
}

void GUI_WindowManager::SetMouseOverWindow(GUI_WindowBase* window)
{
    // A claim from behind the window that has the pointer changes nothing;
    // the window a pane sits in claims after it, at the same rank.
    if (m_mouseOverWindow && m_windowUnderMouse && FrontRank(m_windowUnderMouse) > FrontRank(window))
        return;
    m_mouseOverWindow = true;
    m_windowUnderMouse = window;
}

void GUI_WindowManager::ClearMouseOver()
{
    m_mouseOverWindow = false;
    m_windowUnderMouse = nullptr;
}

bool GUI_WindowManager::IsCovered(const GUI_WindowBase* window) const
{
    if (!m_mouseOverWindow)
        return false;
    // Windows claim after their children, so a claim by the window or one it
    // sits in was made with the pointer over it and nothing in front.
    for (const GUI_WindowBase* w = window; w; w = w->GetParent())
        if (w == m_windowUnderMouse)
            return false;
    // Only what stands in front covers: a claim by another pane of the same
    // window, or by a window gone since, still does.
    return !m_windowUnderMouse || FrontRank(m_windowUnderMouse) >= FrontRank(window);
}

bool GUI_WindowManager::MayHover(const GUI_WindowBase* window) const
{
    if (IsCovered(window))
        return false;
    if (!HasModalList())
        return true;
    // Held input: only a modal window (clicks reach each of them) and what
    // stays on top of them (the lessons) may answer the pointer.
    for (const GUI_WindowBase* w = window; w; w = w->GetParent())
        if ((w->m_inModalList && !IsQueuedForDelete(w)) || w->StaysOnTop())
            return true;
    return false;
}

void GUI_WindowManager::PlaceNotices()
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    const void* screen = Game::GetInstance().GetMode();
    for (GUI_WindowBase* window : m_topLevel) {
        if (!window || !window->FloatsOverScreen() || IsQueuedForDelete(window))
            continue;
        const GRect wanted = window->WantedRest(w, h);
        GUI_WindowBase::Rest& rest = window->m_rest;
        if (rest.known && rest.wanted.left == wanted.left && rest.wanted.top == wanted.top &&
            rest.wanted.right == wanted.right && rest.wanted.bottom == wanted.bottom && rest.screenW == w &&
            rest.screenH == h && rest.screen == screen && rest.changes == m_changes)
            continue;
        rest = {true, wanted, w, h, screen, m_changes};
        GUI_LessonPlacement::Screen now = GUI_LessonPlacement::ScreenNow(window);
        // A lesson's frames draw it to what they frame; a notice only keeps
        // off them, and off the lessons up, which the search leaves out.
        now.controls.insert(now.controls.end(), now.framed.begin(), now.framed.end());
        now.framed.clear();
        for (const std::vector<GUI_WindowBase*>* list : {&m_topLevel, &m_modal})
            for (const GUI_WindowBase* other : *list)
                if (other && other != window && other->visible && !IsQueuedForDelete(other) &&
                    dynamic_cast<const GUI_TutorialWindow*>(other))
                    now.controls.push_back(GRect{other->left, other->top, other->right, other->bottom});
        // The notice with its gap all round is placed; the gap stays free.
        const int g = kNoticeGap;
        const GRect around = GUI_LessonPlacement::Place(wanted.left - g, wanted.top - g, wanted.Width() + 2 * g,
                                                        wanted.Height() + 2 * g, now, w, h);
        window->RestAt(GRect{around.left + g, around.top + g, around.right - g, around.bottom - g});
    }
}

GRect GUI_WindowManager::OnScreen(const GRect& window, int screenW, int screenH)
{
    const int w = window.right - window.left, h = window.bottom - window.top;
    const int x = std::max(0, std::min(window.left, screenW - w));
    const int y = std::max(0, std::min(window.top, screenH - h));
    return GRect{x, y, x + w, y + h};
}

void GUI_WindowManager::KeepWindowsOnScreen()
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    if (w <= 0 || h <= 0)
        return;
    const auto keep = [&](GUI_WindowBase* window) {
        if (!window->visible || window->MovesWithItsView() || window->FloatsOverScreen())
            return;
        const GRect now{window->left, window->top, window->right, window->bottom};
        const GRect kept = OnScreen(now, w, h);
        if (kept.left != now.left || kept.top != now.top)
            window->MoveTo(static_cast<float>(kept.left), static_cast<float>(kept.top));
    };
    for (GUI_WindowBase* window : m_topLevel)
        keep(window);
    for (GUI_WindowBase* window : m_modal)
        if (!window->m_inTopLevelList)
            keep(window);
}

void GUI_WindowManager::UpdateWindows()
{
    FollowSubjects();
    PlaceNotices();
    KeepWindowsOnScreen();
    {
        BusyScope busy(*this);
        ClearMouseOver();
        Renumber();
        if (HasModalList()) {
            const std::vector<GUI_WindowBase*> modal = m_modal;
            for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
                if (IsLive(m_modal, *it))
                    (*it)->Update();
            }
            // The rest wait behind the modal windows, none of them lit.
            for (GUI_WindowBase* window : m_topLevel)
                if (!IsListed(m_modal, window))
                    window->ClearHover();
        } else {
            // From the window in front back, so that the first to claim the
            // pointer is the one the player sees under it.
            const std::vector<GUI_WindowBase*> windows = m_frontOrder;
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                if (IsLive(m_topLevel, *it))
                    (*it)->Update();
            }
        }
        // What the pointer carries goes with it over every window: a window
        // covered where the pointer is (by a bar of its own screen, by a
        // window in front) skips its update, and would leave it behind.
        if (GUI_WindowBase* carried = GUI_Cursor::GetInstance().GetDraggedWindow())
            carried->FollowPointer();
    }
}

void GUI_WindowManager::DrawWindows()
{
    FollowSubjects();
    PlaceNotices();
    KeepWindowsOnScreen();
    BusyScope busy(*this);
    Renumber();
    const GUI_WindowBase* dragged = GUI_Cursor::GetInstance().GetDraggedWindow();
    // In the order the clicks and the hover take them, the one in front
    // last: plain windows (and the screen's bars on them), then dialogs and
    // menus, then the windows holding the input, then what stays on top,
    // each in z-order. So a dialog is never drawn under a plain window or a
    // bar, nor a window holding the input under a dialog raised after it,
    // and the window a click reaches is the one the player sees there.
    const std::vector<GUI_WindowBase*> windows = m_frontOrder;
    for (GUI_WindowBase* window : windows) {
        if (!IsLive(m_topLevel, window) || !window->visible || window == dragged)
            continue;
        const TextLayoutRecorder::Scope layer(*window, true);
        window->Draw();
    }
}

bool GUI_WindowManager::DispatchClick()
{
    return DispatchButton(&GUI_WindowBase::OnLeftClick);
}

bool GUI_WindowManager::DispatchRightClick()
{
    return DispatchButton(&GUI_WindowBase::OnRightClick);
}

bool GUI_WindowManager::DispatchButton(bool (GUI_WindowBase::*handler)(float, float))
{
    const CInput& input = CInput::GetInstance();
    // The screen fade blocks input until its callback has run.
    if (input.IsInputBlocked())
        return true;
    FollowSubjects();
    const float x = input.GetMouseX();
    const float y = input.GetMouseY();
    BusyScope busy(*this);
    Renumber();
    // What is drawn over everything (the lessons) is clicked first: a lesson
    // opened over a modal dialog can still be read and dismissed.
    const std::vector<GUI_WindowBase*> onTop = m_topLevel;
    for (auto it = onTop.rbegin(); it != onTop.rend(); ++it) {
        if (IsLive(m_topLevel, *it) && (*it)->visible && (*it)->StaysOnTop() && ((*it)->*handler)(x, y))
            return true;
    }
    // A modal window swallows every click, taken or not.
    if (HasModalList()) {
        const std::vector<GUI_WindowBase*> modal = m_modal;
        for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
            if (IsLive(m_modal, *it) && ((*it)->*handler)(x, y))
                break;
        }
        return true;
    }
    // The window drawn in front takes it, as it took the hover.
    const std::vector<GUI_WindowBase*> windows = m_frontOrder;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (IsLive(m_topLevel, *it) && ((*it)->*handler)(x, y))
            return true;
    }
    return false;
}

void GUI_WindowManager::DispatchWheelUp()
{
    DispatchWheel(true);
}

void GUI_WindowManager::DispatchWheelDown()
{
    DispatchWheel(false);
}

void GUI_WindowManager::DispatchWheel(bool up)
{
    FollowSubjects();
    const CInput& input = CInput::GetInstance();
    const float x = input.GetMouseX();
    const float y = input.GetMouseY();
    BusyScope busy(*this);
    GUI_WindowBase* target = nullptr;
    if (HasModalList()) {
        // The window that holds the input is the last one that took it.
        for (auto it = m_modal.rbegin(); it != m_modal.rend() && !target; ++it) {
            if (!IsQueuedForDelete(*it))
                target = *it;
        }
    } else {
        for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend() && !target; ++it) {
            GUI_WindowBase* window = *it;
            if (window->visible && window->IsModal() && !IsQueuedForDelete(window) && window->Contains(x, y))
                target = window;
        }
        for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend() && !target; ++it) {
            GUI_WindowBase* window = *it;
            if (window->visible && !IsQueuedForDelete(window) && window->Contains(x, y))
                target = window;
        }
    }
    if (!target)
        return;
    if (up)
        target->OnWheelUp();
    else
        target->OnWheelDown();
}
