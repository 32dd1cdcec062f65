/*
 * Repeats the icon button's callback on every draw while a press is held, and cancels the hold
 * once the mouse leaves the button.
 */
#include "gui/GUI_IconHoldButton.h"

#include "engine/CInput.h"

void GUI_IconHoldButton::Press()
{
    GUI_IconButton::Press();
    m_hold.Begin();
}

void GUI_IconHoldButton::Draw()
{
    if (m_hold.Hold()) {
        const CInput& input = CInput::GetInstance();
        if (!Contains(input.GetMouseX(), input.GetMouseY()))
            m_hold.Cancel();
        else if (enabled && callback)
            callback(argument);
    }
    GUI_IconButton::Draw();
}
