#pragma once

class GUIButtonList;
class GUI_ButtonBase;
class GUI_WindowBase;

#include <vector>

// Base of every screen. The frame calls Update and Render on the current
// mode; the input manager sends it keys, clicks and wheel turns.
class GUI_GameModeBase {
public:
    GUI_GameModeBase();
    GUI_GameModeBase(const GUI_GameModeBase&) = delete;
    GUI_GameModeBase& operator=(const GUI_GameModeBase&) = delete;
    virtual ~GUI_GameModeBase();

    virtual void Render() {}
    virtual void OnKeyDown(int code);
    virtual void Update() {}
    virtual void OnLeftClick() {}
    virtual void OnRightClick() {}
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void OnWheelUp() {}
    virtual void OnWheelDown() {}
    // The left button was let go and pressed again before a frame saw it up:
    // whatever a drag carries is put down where it was let go, before the
    // press is handled (a drag ends only where it is dropped): the cursor's
    // window and every held GUI_Drag (sliders, scroll thumbs, map pans, the
    // editors' points). A screen adds the drags it keeps itself.
    virtual void LetGoDrags();

    // The end every screen's render shares: the window manager's windows, the
    // queued tooltips, then the dragged window on top. Game::Frame draws it
    // after Render (the transition and fade follow), so no screen can forget
    // it. The battle keeps its tooltips above a dragged window.
    static void DrawInterfaceTail(bool tooltipsOnTop = false);
    // A screen that must draw the tail at its own point in the frame (the
    // battle, between its layers) says so and calls DrawInterfaceTail itself.
    virtual bool DrawsOwnInterfaceTail() const { return false; }
    // Work left until the frame is drawn whole, the transition too (the
    // screen fade excepted): what it changes shows from the next frame on,
    // so no window is drawn half before and half after it.
    virtual void AfterFrameDrawn() {}
    // True when this frame's Render will replace every pixel of the back
    // buffer before drawing on it, so the frame need not clear it first.
    virtual bool CoversBackBuffer() const { return false; }
    // One small piece of work for the time the frame hold has to spare;
    // false when there is none (the hold then sleeps).
    virtual bool DoIdleWork() { return false; }

    // What a screen asks before its way out throws work away (string keys
    // of the question and its title); both null while nothing would be lost.
    // Closing the game's window asks too, but closing the window quits the
    // game: it asks the quit question (a generic one where the screen names
    // none), never the screen's "leave" one.
    struct LeaveQuestion {
        const char* textKey = nullptr;
        const char* titleKey = nullptr;
        const char* quitTextKey = nullptr;
        explicit operator bool() const { return textKey != nullptr; }
    };
    virtual LeaveQuestion GetLeaveQuestion() const { return {}; }

    // False on a screen that edits the game's content (the editors): the
    // player's lessons are not shown there (GUI_Tutorial).
    virtual bool TakesLessons() const { return true; }

    // The button lists and windows the screen draws itself, outside the
    // window manager (a screen that is itself a button list or window is
    // walked as such): for what must know every control on screen, the
    // placement of lessons.
    virtual void ListOwnControls(std::vector<const GUIButtonList*>& lists) const { (void)lists; }
    // The screen that holds the button among its own controls (above); null
    // when none does (a window's button). Such a button is on show only
    // while its screen is: a screen left keeps its buttons for its return.
    static const GUI_GameModeBase* HolderOf(const GUI_ButtonBase& button);

    // The window that receives keys (a text field makes itself this window).
    GUI_WindowBase* keyboardFocus = nullptr;
};
