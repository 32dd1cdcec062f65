/*
 * Implements a window's teardown, child tree, followed-subject checks, per-frame update, dragging
 * and input routing. Destruction unhooks the window from the manager's lists, its parent, the
 * cursor and the lessons, then deletes the children it still parents. Update and left clicks reach
 * child windows before the window's own buttons, so a pane answers before the window it sits in. A
 * drag begins in Update when the button goes down over a draggable window, then FollowPointer
 * moves it each frame until the button is up, with the cursor recording the carried window.
 */
#include "gui/GUI_WindowBase.h"

#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

GUI_WindowBase::~GUI_WindowBase()
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    if (m_inTopLevelList)
        manager.RemoveWindow(this);
    if (m_parent)
        m_parent->RemoveChild(this);
    // Runs after leaving the parent and before the manager forgets this window, so each child's
    // destructor still finds this window as its parent and erases itself from m_childWindows.
    DeleteChildren();
    if (m_inModalList)
        manager.RemoveModal(this);
    // Queue, mouse-over record and drag: nothing may keep pointing at us.
    manager.ForgetWindow(this);
    GUI_Cursor::GetInstance().ForgetWindow(this);
    GUI_TutorialWindow::NoteWindowGone(this);
    m_children.clear();
}

// Any expired token counts, and panes are searched recursively, so a pane's lost subject closes
// the window it sits in.
bool GUI_WindowBase::HasLostSubject() const
{
    for (const std::weak_ptr<const void>& subject : m_subjects)
        if (subject.expired())
            return true;
    for (const GUI_WindowBase* child : m_childWindows)
        if (child->HasLostSubject())
            return true;
    return false;
}

bool GUI_WindowBase::HasChangedSubject() const
{
    // A count whose owner is gone fails lock and counts as unchanged, not as lost.
    for (const FollowedChanges& followed : m_changes)
        if (const std::shared_ptr<const uint64_t> count = followed.count.lock(); count && *count != followed.seen)
            return true;
    return false;
}

void GUI_WindowBase::TakeChanges()
{
    // Expired counts keep their old seen value.
    for (FollowedChanges& followed : m_changes)
        if (const std::shared_ptr<const uint64_t> count = followed.count.lock())
            followed.seen = *count;
}

void GUI_WindowBase::AddButton(GUI_ButtonBase* button)
{
    GUIButtonList::AddButton(button);
    if (button)
        button->SetOwner(this);
}

void GUI_WindowBase::AddChild(GUI_WindowBase* child)
{
    if (!child || child == this)
        return;
    // Re-parenting takes the child out of its old parent's list first, so it sits in only one
    // list.
    if (child->m_parent)
        child->m_parent->RemoveChild(child);
    m_childWindows.push_back(child);
    child->m_parent = this;
}

void GUI_WindowBase::RemoveChild(GUI_WindowBase* child)
{
    if (!child)
        return;
    // Another window's child is left with its parent; only this list loses it.
    if (child->m_parent == this)
        child->m_parent = nullptr;
    m_childWindows.erase(std::remove(m_childWindows.begin(), m_childWindows.end(), child), m_childWindows.end());
    RemoveChildElement(child);
}

void GUI_WindowBase::DeleteChildren()
{
    // Each child's destructor takes it out of the list.
    while (!m_childWindows.empty()) {
        GUI_WindowBase* child = m_childWindows.front();
        // A listed child whose parent is another window is only dropped, never deleted here.
        if (child->m_parent != this) {
            m_childWindows.erase(m_childWindows.begin());
            continue;
        }
        delete child;
    }
}

void GUI_WindowBase::DrawChildren()
{
    for (size_t i = 0; i < m_childWindows.size(); ++i) {
        if (m_childWindows[i]->visible) {
            const TextLayoutRecorder::Scope scope(*m_childWindows[i]);
            m_childWindows[i]->Draw();
        }
    }
}

bool GUI_WindowBase::IsMouseOver() const
{
    const CInput& input = CInput::GetInstance();
    return Contains(input.GetMouseX(), input.GetMouseY());
}

bool GUI_WindowBase::HasPointer() const
{
    return visible && IsMouseOver() && GUI_WindowManager::GetInstance().MayHover(this);
}

void GUI_WindowBase::Draw()
{
    if (visible)
        DrawButtons();
}

void GUI_WindowBase::Update()
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    // Hidden or covered at the pointer: the window and its panes lose their hover, no drag starts,
    // and it does not claim the mouse.
    if (!visible || manager.IsCovered(this)) {
        ClearHover(); // covered: nothing of ours is under the mouse
        return;
    }
    if (draggable)
        UpdateDrag();
    for (size_t i = 0; i < m_childWindows.size(); ++i)
        m_childWindows[i]->Update();
    GUIButtonList::Update();
    if (claimsMouse && IsMouseOver())
        manager.SetMouseOverWindow(this);
}

void GUI_WindowBase::ClearHover()
{
    GUIButtonList::ClearHover();
    for (GUI_WindowBase* child : m_childWindows)
        child->ClearHover();
}

void GUI_WindowBase::UpdateDrag()
{
    if (m_dragging) {
        FollowPointer();
        return;
    }
    const CInput& input = CInput::GetInstance();
    // No drag starts while the cursor carries another window.
    if (input.IsLeftButtonDown() && IsMouseOver() && !GUI_Cursor::GetInstance().GetDraggedWindow())
        StartDrag();
    if (!m_children.empty())
        PlaceChildElements();
}

void GUI_WindowBase::FollowPointer()
{
    if (!m_dragging)
        return;
    const CInput& input = CInput::GetInstance();
    if (!input.IsLeftButtonDown()) {
        EndDrag();
        GUI_Cursor& cursor = GUI_Cursor::GetInstance();
        // Cleared only when the cursor carries this window.
        if (cursor.GetDraggedWindow() == this)
            cursor.ClearDraggedWindow();
        return;
    }
    // Example: pressed at x 130 with left at 100 gives offset 30; with the pointer at 200, left
    // becomes 170 and right 170 plus width.
    left = static_cast<int>(input.GetMouseX() - m_dragOffsetX);
    top = static_cast<int>(input.GetMouseY() - m_dragOffsetY);
    right = left + width;
    bottom = top + height;
    if (!m_children.empty())
        PlaceChildElements();
}

void GUI_WindowBase::EndDrag()
{
    m_dragging = false;
    OnDragEnd();
    if (!m_children.empty())
        PlaceChildElements();
}

void GUI_WindowBase::StartDrag()
{
    GUI_Cursor& cursor = GUI_Cursor::GetInstance();
    QLM_ASSERT(cursor.GetDraggedWindow() == nullptr);
    // Where the check above lets it through, a second window never takes over a drag already
    // carried.
    if (cursor.GetDraggedWindow() && cursor.GetDraggedWindow() != this)
        return;
    const CInput& input = CInput::GetInstance();
    m_dragging = true;
    cursor.SetDraggedWindow(this);
    m_dragOffsetX = input.GetMouseX() - static_cast<float>(left);
    m_dragOffsetY = input.GetMouseY() - static_cast<float>(top);
}

bool GUI_WindowBase::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    const bool inside = Contains(x, y);
    // The window is raised before its children see the click.
    if (inside && raisesOnClick)
        GUI_WindowManager::GetInstance().RaiseIfListed(this);
    // By index: a click may add or remove child windows.
    for (size_t i = 0; i < m_childWindows.size(); ++i) {
        if (m_childWindows[i]->OnLeftClick(x, y))
            return true;
    }
    if (ClickButtons())
        return true;
    // Either flag makes a click inside count as taken even when nothing took it, so it never
    // reaches the windows behind.
    if (swallowsClicks || raisesOnClick)
        return inside;
    return false;
}

bool GUI_WindowBase::OnRightClick(float x, float y)
{
    if (!visible)
        return false;
    // Right clicks neither raise the window nor are swallowed: only a child's handler can take
    // one.
    for (size_t i = 0; i < m_childWindows.size(); ++i) {
        if (m_childWindows[i]->OnRightClick(x, y))
            return true;
    }
    return false;
}

void GUI_WindowBase::OnKeyDown(int)
{
}

void GUI_WindowBase::OnWheelUp()
{
    // Every visible child gets the wheel, wherever the pointer is.
    for (size_t i = 0; i < m_childWindows.size(); ++i) {
        if (m_childWindows[i]->visible)
            m_childWindows[i]->OnWheelUp();
    }
}

void GUI_WindowBase::OnWheelDown()
{
    for (size_t i = 0; i < m_childWindows.size(); ++i) {
        if (m_childWindows[i]->visible)
            m_childWindows[i]->OnWheelDown();
    }
}
