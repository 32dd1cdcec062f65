#include "gui/GUI_Drag.h"

#include "engine/CInput.h"

#include <algorithm>
#include <vector>

namespace {
// The drags held now: one or two at a time, looked at only on a release.
// Never destroyed: a screen's singleton may end holding a drag at exit.
std::vector<GUI_Drag*>& Held()
{
    static auto* held = new std::vector<GUI_Drag*>;
    return *held;
}

void Forget(GUI_Drag* drag)
{
    std::vector<GUI_Drag*>& held = Held();
    held.erase(std::remove(held.begin(), held.end(), drag), held.end());
}
} // namespace

GUI_Drag::GUI_Drag(std::function<void(float x, float y)> letGo) : m_letGo(std::move(letGo)) {}

GUI_Drag::~GUI_Drag()
{
    if (m_held)
        Forget(this);
}

void GUI_Drag::Begin()
{
    if (m_held)
        return;
    m_held = true;
    m_letGosBefore = CInput::GetInstance().GetLetGoCount();
    Held().push_back(this);
}

void GUI_Drag::Cancel()
{
    if (!m_held)
        return;
    m_held = false;
    Forget(this);
}

bool GUI_Drag::Hold()
{
    if (!m_held)
        return false;
    if (CInput::GetInstance().IsLeftButtonDown())
        return true;
    LetGo();
    return false;
}

void GUI_Drag::LetGo()
{
    if (!m_held)
        return;
    // Out of the list first: what the owner does on letting go may start or
    // end other drags.
    Forget(this);
    // Where the button went up: the pointer may have moved on before this
    // frame. A drag the button never held (a click sent without a press)
    // has no such place and ends where it stands.
    const CInput& input = CInput::GetInstance();
    if (m_letGo && !input.IsLeftButtonDown() && input.GetLetGoCount() != m_letGosBefore)
        m_letGo(input.GetLetGoX(), input.GetLetGoY());
    m_held = false;
}

void GUI_Drag::LetGoAll()
{
    while (!Held().empty())
        Held().back()->LetGo();
}

int GUI_Drag::HeldCount()
{
    return static_cast<int>(Held().size());
}
