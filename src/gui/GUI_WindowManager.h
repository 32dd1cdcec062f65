#pragma once
#include "engine/GRect.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class GUI_WindowBase;

// Holds the free-floating windows in z-order (front = bottom, back = top) and
// the windows that hold the input alone; updates, draws and feeds them mouse
// events. It does not own them, but it is the one place that deletes windows
// closed from inside a click or an update: the deletion waits until no walk of
// its lists is running.
class GUI_WindowManager {
public:
    static GUI_WindowManager& GetInstance();

    void AddWindow(GUI_WindowBase* window);
    void BringToFront(GUI_WindowBase* window);
    // Counts the openings and raisings of listed windows: a window placed
    // later has a later moment (GUI_WindowBase::opensAsOf).
    uint64_t GetMoment() const { return m_moment; }
    void RaiseIfListed(GUI_WindowBase* window);
    // `companion` belongs to `owner` (the order column to the dialog it was
    // opened beside, the ship box to the column): whatever raises the owner,
    // a click on it too, brings the companion up with it, in front of it,
    // and it is drawn in the owner's layer at least. Null owner: it belongs
    // to none. Forgotten when either window goes.
    void KeepInFront(GUI_WindowBase* companion, GUI_WindowBase* owner);
    GUI_WindowBase* GetOwnerOf(const GUI_WindowBase* companion) const;
    void RemoveWindow(GUI_WindowBase* window);
    void AddModal(GUI_WindowBase* window);
    void RemoveModal(GUI_WindowBase* window);

    // Queuing the same window twice is harmless; a queued window is hidden
    // from clicks and drawing until it goes.
    void QueueDelete(GUI_WindowBase* window);
    bool IsQueuedForDelete(const GUI_WindowBase* window) const;
    // Queues the window and, when no dispatch or update is running, deletes it
    // at once.
    void CloseWindow(GUI_WindowBase* window);
    void DeleteQueuedWindows();

    // Every listed window whose subject is gone (see
    // GUI_WindowBase::Follow) is hidden, told and closed. Updates, draws,
    // clicks, the wheel and keys start with this, so a window never acts on
    // what it showed once that is gone, whatever route removed it.
    void CloseWindowsWithoutSubject();
    // Then every listed window whose followed changes moved on (see
    // GUI_WindowBase::FollowChanges) is told once, so it shows the subject
    // as it is now.
    void RefreshWindowsWithChangedSubject();
    // Both, in that order: what updates, draws, clicks, the wheel and keys
    // start with.
    void FollowSubjects();

    bool IsModalOpen() const;
    // Escape: closes the topmost window that Escape closes (see
    // GetTopClosable), or lets it answer Escape itself (TakeEscape). False
    // when there is none: the key is then the screen's.
    bool CloseTopModal();
    // The window the first Escape closes: of the windows that close on
    // Escape (GUI_WindowBase::closesOnEscape), the one opened or raised last,
    // passing over any that another such window drawn in front of it partly
    // hides (a dialog stays in front of a plain window raised later, and
    // goes first); while windows hold the input, one of them first. A
    // modal window kept out of the z-order comes after the listed ones.
    GUI_WindowBase* GetTopClosable() const;
    // Escape's first step, before the lessons: while windows hold the input,
    // the one of them that Escape closes goes (or takes the key, TakeEscape),
    // whatever lesson stands open behind it; a question opened over a lesson
    // is answered before the lesson is touched. False when no window holds
    // the input, or when one that Escape does not close stands in front of
    // it (a lesson holding the input, drawn over everything): the key goes
    // on to the lessons, then to CloseTopModal.
    bool CloseHeldWindow();
    GUI_WindowBase* GetTopModal() const;

    void UpdateWindows();
    void DrawWindows();
    // Every notice floating over the screen (GUI_WindowBase::FloatsOverScreen)
    // rests where it asks unless it would cover, or come within kNoticeGap
    // pixels of, a control of the screen beneath, of another window or of a
    // lesson; then at the nearest place that leaves them all free (the
    // lessons' search, GUI_LessonPlacement::Place), on the screen. Looked
    // for again only when the screen, its size, the windows or the notice's
    // wish change; updates and draws start with it.
    void PlaceNotices();
    static constexpr int kNoticeGap = 6;
    // Every listed window lies on the screen: one reaching past an edge
    // (opened, grown, dragged or remembered there) is moved back in, the
    // least distance; one larger than the screen keeps its top-left corner
    // (title and close button) on it. Not what moves with a view of the
    // world (a planet) nor a notice (PlaceNotices places those). Updates and
    // draws start with it.
    void KeepWindowsOnScreen();
    // Where a window of that rectangle goes on a screen of that size.
    static GRect OnScreen(const GRect& window, int screenW, int screenH);
    bool DispatchClick();
    bool DispatchRightClick();
    void DispatchWheelUp();
    void DispatchWheelDown();

    // The mouse-over claim of this frame; cleared when the frame's window
    // update starts.
    void SetMouseOverWindow(GUI_WindowBase* window);
    bool IsMouseOverWindow() const { return m_mouseOverWindow; }
    GUI_WindowBase* GetWindowUnderMouse() const { return m_windowUnderMouse; }
    void ClearMouseOver();

    // A window in front of this one has claimed the pointer this frame. The
    // claim made by the window itself or by a window it sits in is its own;
    // a window behind it covers nothing, so a control drawn beyond its own
    // window's edge (the speed buttons on the mini-map) answers the pointer
    // wherever nothing in front of it stands.
    bool IsCovered(const GUI_WindowBase* window) const;
    // The one rule every button, list, row and icon asks before it lights,
    // shows the hand or a tooltip, or plays a hover sound: not when its
    // window is covered, nor while a modal window holds the input and its
    // window is not part of one. Null asks for what lies in no window (a
    // screen's own buttons, beneath every window).
    bool MayHover(const GUI_WindowBase* window) const;

    // How far in front the window stands, from the window it sits in: the
    // order it is drawn in (plain windows, then dialogs and menus, then what
    // stays on top, each in z-order), the windows holding the input above
    // the rest. -1 for a window of the screen's own (drawn before every
    // listed window), -2 for no window at all (a screen's own buttons).
    int FrontRank(const GUI_WindowBase* window) const;
    // The listed windows in that order, the one in front last: the order of
    // the hover update and of the clicks (from the back of it).
    const std::vector<GUI_WindowBase*>& GetFrontOrder() const { return m_frontOrder; }
    const std::vector<GUI_WindowBase*>& GetTopLevelWindows() const { return m_topLevel; }
    const std::vector<GUI_WindowBase*>& GetModalWindows() const { return m_modal; }
    size_t GetQueuedCount() const { return m_deleteQueue.size(); }
    // Grows whenever a window joins or leaves the lists (or is queued to
    // go): what stands over the screen has changed.
    unsigned GetChangeCount() const { return m_changes; }
    bool IsBusy() const { return m_busyDepth > 0; }

    // Called by a window's destructor: every trace of it goes.
    void ForgetWindow(GUI_WindowBase* window);

    // Guards a walk: deletions asked for meanwhile wait for its end.
    class BusyScope {
    public:
        explicit BusyScope(GUI_WindowManager& manager) : m_manager(manager) { ++m_manager.m_busyDepth; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        GUI_WindowManager& m_manager;
    };

private:
    GUI_WindowManager() = default;
    ~GUI_WindowManager() = default;
    GUI_WindowManager(const GUI_WindowManager&) = delete;
    GUI_WindowManager& operator=(const GUI_WindowManager&) = delete;

    bool IsListed(const std::vector<GUI_WindowBase*>& list, const GUI_WindowBase* window) const;
    // Puts the listed companions of `owner` in front of it, theirs in front
    // of them, each keeping its order among them.
    void LiftCompanions(const GUI_WindowBase* owner);
    // Ranks every listed window again; called whenever a list changes and as
    // each walk starts (a window may change between plain and dialog).
    void Renumber();
    bool IsClosableNow(const GUI_WindowBase* window, bool heldOnly) const;
    bool IsLive(const std::vector<GUI_WindowBase*>& list, const GUI_WindowBase* window) const;
    bool HasModalList() const;
    void DispatchWheel(bool up);
    bool DispatchButton(bool (GUI_WindowBase::*handler)(float, float));

    std::vector<GUI_WindowBase*> m_deleteQueue;
    std::vector<GUI_WindowBase*> m_topLevel;
    std::vector<GUI_WindowBase*> m_modal;
    std::vector<GUI_WindowBase*> m_frontOrder;
    // (companion, owner) pairs: see KeepInFront.
    std::vector<std::pair<GUI_WindowBase*, GUI_WindowBase*>> m_owners;
    GUI_WindowBase* m_windowUnderMouse = nullptr;
    bool m_mouseOverWindow = false;
    int m_busyDepth = 0;
    bool m_deleting = false;
    unsigned m_changes = 0;
    uint64_t m_changeSweep = 0;
    // Never 0: a window's opensAsOf of 0 names no moment.
    uint64_t m_moment = 1;
};
