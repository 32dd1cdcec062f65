#pragma once
#include "gui/GUI_Drag.h"
#include "gui/GUI_IconButton.h"

// An icon button whose callback repeats every drawn frame while it is held.
class GUI_IconHoldButton : public GUI_IconButton {
public:
    using GUI_IconButton::GUI_IconButton;

    void Press() override;
    void Draw() override;

    bool IsHeld() const { return m_hold.IsHeld(); }

private:
    // Let go, it repeats no more, whatever is pressed next.
    GUI_Drag m_hold{nullptr};
};
