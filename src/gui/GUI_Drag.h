#pragma once
#include <functional>

// One drag held from a press until the left button is let go: a slider's
// knob, a scroll thumb, a panned map, an editor's point. Its owner says how
// it follows the pointer (each frame, while Hold() is true) and how it ends
// (letGo, at the pointer where the button was let go). Every held drag is
// known here, so that a release no frame saw (the next press came in the
// same frame, GUI_GameModeBase::LetGoDrags) ends each of them where it was
// let go before that press, and the press drags only its own thing.
class GUI_Drag {
public:
    // letGo runs once, while the drag is still held, with the pointer where
    // the button was let go; it ends what the drag carries there.
    explicit GUI_Drag(std::function<void(float x, float y)> letGo);
    ~GUI_Drag();
    GUI_Drag(const GUI_Drag&) = delete;
    // A drag belongs to its owner (its letGo reaches that owner): an owner
    // assigned anew, as a fresh battle's camera, holds no drag.
    GUI_Drag& operator=(const GUI_Drag&)
    {
        Cancel();
        return *this;
    }

    // Held from now on (again: no second entry).
    void Begin();
    // Ends it without a letting go (nothing left to drag, the screen left).
    void Cancel();
    bool IsHeld() const { return m_held; }
    // Once a frame: true while the button holds the drag; once it is up, the
    // drag is let go and this is false.
    bool Hold();
    // Lets the drag go where the button went up (a drag the button was
    // never held for ends where it stands).
    void LetGo();

    // The left button was let go and pressed again before a frame saw it
    // up: every held drag is let go where it was let go.
    static void LetGoAll();
    static int HeldCount();

private:
    std::function<void(float, float)> m_letGo;
    bool m_held = false;
    unsigned m_letGosBefore = 0; // the input's let-go count when it began
};
