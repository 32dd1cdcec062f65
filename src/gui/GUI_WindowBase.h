#pragma once
#include "engine/GChangeCount.h"
#include "engine/GLifetime.h"
#include "engine/GRect.h"
#include "gui/GUIButtonList.h"

#include <memory>
#include <vector>

// Base of every window, panel and dialog: a button list with owned child
// windows, a visible flag, click swallowing, raise-on-click, mouse claiming
// and dragging. Windows never delete themselves from inside a click; they ask
// the window manager (CloseWindow / QueueDelete), which frees them once no
// list walk is running.
class GUI_WindowBase : public GUIButtonList {
public:
    GUI_WindowBase() = default;
    ~GUI_WindowBase() override;

    bool OnLeftClick(float x, float y) override;
    void Draw() override;
    void AddButton(GUI_ButtonBase* button) override;
    void Update() override;
    // Its buttons and its child windows' buttons.
    void ClearHover() override;
    virtual void OnKeyDown(int key);
    // A character typed while this window holds the keyboard.
    virtual void OnTypedChar(char) {}
    virtual bool OnRightClick(float x, float y);
    virtual bool IsModal() const { return false; }
    // A modal window that takes every key while it is on top (nothing closes
    // it by Escape; its owner does).
    virtual bool HoldsKeys() const { return false; }
    // Escape while this is the top modal window: true when the window acted
    // on it itself (its closing must carry out a choice); false, the
    // default, lets the window manager close it.
    virtual bool TakeEscape() { return false; }
    // Drawn after every dialog, whatever its place in the z-order.
    virtual bool StaysOnTop() const { return false; }
    // A thing in a world view (a planet on the campaign map) moves with the
    // view: it holds no place on screen that a lesson could keep free.
    virtual bool MovesWithItsView() const { return false; }
    // Takes clicks all over (a scroll bar's track): one control however far
    // it reaches, never a panel whose bare part a lesson may stand on.
    virtual bool IsOneControl() const { return false; }
    // A notice that floats over whatever screen is beneath it, part of no
    // screen's layout (the new-messages envelope). It asks where it would
    // rest on a screen of that size (WantedRest) and the window manager
    // tells it where it rests (RestAt): there, or the nearest place that
    // covers no control of the screen, of another window or a lesson
    // (GUI_WindowManager::PlaceNotices).
    virtual bool FloatsOverScreen() const { return false; }
    virtual GRect WantedRest(int /*screenW*/, int /*screenH*/) const { return GRect{left, top, right, bottom}; }
    virtual void RestAt(const GRect& /*place*/) {}
    virtual void OnDragEnd() {}
    virtual void OnWheelUp();
    virtual void OnWheelDown();
    virtual void StartDrag();

    // The window shows this thing: once it is gone the window manager hides
    // the window, calls OnSubjectGone and closes it, before any update, draw,
    // click or key reaches it again. A window may follow several things; what
    // a pane (child window) follows closes the window it sits in, so a pane
    // never leaves its owner's lists behind its back.
    void Follow(const GLifetime& subject) { m_subjects.push_back(subject.Token()); }
    template <typename T>
    void Follow(const GWatch<T>& subject)
    {
        m_subjects.push_back(subject.Token());
    }
    // Before the window is rebuilt for another subject.
    void StopFollowing() { m_subjects.clear(); }
    // True once anything it or one of its panes follows is gone.
    bool HasLostSubject() const;
    // Called once, as the window closes for a lost subject: what its closing
    // would do to the model is done here without the subject.
    virtual void OnSubjectGone() {}

    // The window shows what this counts (the running campaign): after each
    // change, by whatever route, the window manager calls OnSubjectChanged
    // once, before any update, draw, click or key reaches the window again,
    // so an open window never shows what is no longer so. Only windows in
    // the manager's lists are told; a window refreshes its own panes.
    void FollowChanges(const GChangeCount& changes) { m_changes.push_back({changes.Token(), changes.Get()}); }
    // True while a followed count has moved on since the window was last told.
    bool HasChangedSubject() const;
    // Shows the subject as it is now (rows, texts, buttons made again).
    virtual void OnSubjectChanged() {}

    void AddChild(GUI_WindowBase* child);
    void RemoveChild(GUI_WindowBase* child);
    void DeleteChildren();
    void DrawChildren();
    bool IsMouseOver() const;
    // The pointer is over this window and it may answer it (the window
    // manager's MayHover): what a row or icon asks before it lights, shows
    // the hand or a tooltip, or plays its hover sound.
    bool HasPointer() const;
    // Starts a drag when the left button goes down over the window, and
    // follows the pointer while it is dragged.
    void UpdateDrag();
    // While dragged: goes where the pointer is, or ends the drag (OnDragEnd)
    // once the button is up. The window manager runs it for the window the
    // pointer carries whatever stands under the pointer, so a carried
    // window never stays behind where another window has the pointer.
    void FollowPointer();
    // Ends its drag (OnDragEnd, which reads where the pointer let it go).
    // The cursor holder calls it for the window it carries.
    void EndDrag();

    const std::vector<GUI_WindowBase*>& GetChildren() const { return m_childWindows; }
    GUI_WindowBase* GetParent() const { return m_parent; }
    bool IsDragging() const { return m_dragging; }
    bool IsInTopLevelList() const { return m_inTopLevelList; }
    bool IsInModalList() const { return m_inModalList; }

    bool draggable = false;
    bool visible = true;
    // Marks the mouse as over a window while it is inside, so that windows
    // and buttons underneath do not hover.
    bool claimsMouse = true;
    // A click inside that nothing took is still reported as taken.
    bool swallowsClicks = true;
    bool raisesOnClick = true;
    // Escape closes it while it is the topmost such window. Dialogs and
    // menus do; a dialog that is part of its screen, or whose closing must
    // be a choice, turns it off and says why.
    bool closesOnEscape = false;
    // Opened by its screen on its own when something the player began ends
    // (a planet's window as the map's zoom onto it ends): the window
    // manager's moment when that began (GUI_WindowManager::GetMoment), 0
    // for none. It joins the order where it would have stood had it opened
    // then: behind the windows Escape closes that were opened or raised
    // since (a shipyard opened during the zoom, the windows a loaded
    // campaign reopens), and behind the open dialogs Escape closes, drawn in
    // front of a plain window anyway. A click raises it as usual.
    uint64_t opensAsOf = 0;

protected:
    // The child at (l, t, r, b), drawn, updated and clicked with this window.
    template <typename T>
    T* PlaceChild(T* child, int l, int t, int r, int b)
    {
        child->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
        AddChild(child);
        AddChildElement(child);
        return child;
    }

    bool m_dragging = false;
    float m_dragOffsetX = 0.0f;
    float m_dragOffsetY = 0.0f;
    std::vector<GUI_WindowBase*> m_childWindows;

private:
    friend class GUI_WindowManager;
    GUI_WindowBase* m_parent = nullptr;
    std::vector<std::weak_ptr<const void>> m_subjects;
    struct FollowedChanges {
        std::weak_ptr<const uint64_t> count;
        uint64_t seen = 0;
    };
    std::vector<FollowedChanges> m_changes;
    uint64_t m_toldInSweep = 0;
    // What a notice's resting place was found for, so that it is looked for
    // again only when the screen, its size, the windows or the wish change.
    struct Rest {
        bool known = false;
        GRect wanted;
        int screenW = 0, screenH = 0;
        const void* screen = nullptr;
        unsigned changes = 0;
    } m_rest;
    // Marks every followed change as told.
    void TakeChanges();
    bool m_inTopLevelList = false;
    bool m_inModalList = false;
    // Where the window manager last placed it in front of the others (see
    // GUI_WindowManager::FrontRank); kept here so that every control's
    // hover question costs no walk of the manager's lists.
    int m_frontRank = -1;
    // The manager's moment when it was last opened or raised (opensAsOf).
    uint64_t m_placedAt = 0;
};
