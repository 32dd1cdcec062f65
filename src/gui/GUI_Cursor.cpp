/*
 * Holds the one cursor state and the dragged window. EndDrag clears the pointer before it calls
 * the window, so a call made back into it finds no drag.
 */
#include "gui/GUI_Cursor.h"

#include "engine/CInput.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_WindowBase.h"

GUI_Cursor& GUI_Cursor::GetInstance()
{
    static GUI_Cursor* instance = new GUI_Cursor();
    return *instance;
}

void GUI_Cursor::ForgetWindow(const GUI_WindowBase* window)
{
    if (m_dragged == window)
        m_dragged = nullptr;
}

void GUI_Cursor::DrawDraggedWindow()
{
    GUI_WindowBase* window = m_dragged;
    if (!window)
        return;
    {
        const TextLayoutRecorder::Scope layer(*window, true);
        window->Draw();
    }
    // Ends the drag after the window's last draw.
    if (!CInput::GetInstance().IsLeftButtonDown())
        EndDrag();
}

void GUI_Cursor::EndDrag()
{
    GUI_WindowBase* window = m_dragged;
    if (!window)
        return;
    m_dragged = nullptr;
    window->EndDrag();
}
