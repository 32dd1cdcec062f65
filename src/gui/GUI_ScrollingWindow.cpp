/*
 * Draws and drives a vertical scroll bar made of two arrow buttons, a track and a thumb sprite,
 * with a position kept between 0 and maximum. Layout recomputes the arrow rects, the thumb's size
 * and place, and the two page areas from contentSize, visibleSize and position. It runs before
 * every click test and every draw. A left click goes first to the buttons, then to a page area for
 * a one-step scroll, and then to the thumb, which starts a drag. During the drag GUI_Drag calls
 * ThumbTo, which turns the pointer's y into a position. The public changed flag is set whenever
 * the position actually moves.
 */
#include "gui/GUI_ScrollingWindow.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_ScrollButton.h"

#include <algorithm>
#include <cmath>

namespace {

// The point is truncated to integers; the right and bottom edges are outside.
bool InRect(const GRect& r, float x, float y)
{
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

} // namespace

// The drag callback passes only the pointer's y to ThumbTo.
GUI_ScrollingWindow::GUI_ScrollingWindow() : m_drag([this](float, float y) { ThumbTo(y); })
{
    m_up = new GUI_ScrollButton(GUI_ScrollButton::kUp, "gui_scrollup.dds", "gui_scrollup_h.dds");
    m_down = new GUI_ScrollButton(GUI_ScrollButton::kDown, "gui_scrolldown.dds", "gui_scrolldown_h.dds");
    AddButton(m_up);
    AddButton(m_down);
}

void GUI_ScrollingWindow::ScrollUp()
{
    // Each step moves one unit within 0..maximum, and the click sounds only when the position
    // moved.
    if (position - 1 < 0)
        return;
    --position;
    changed = true;
    GUI_ScrollButton::PlayScrollClick();
}

void GUI_ScrollingWindow::ScrollDown()
{
    if (position + 1 > maximum)
        return;
    ++position;
    changed = true;
    GUI_ScrollButton::PlayScrollClick();
}

void GUI_ScrollingWindow::SetPosition(int newPosition)
{
    // Flooring the upper bound at 0 keeps the clamp's range valid when maximum is negative.
    const int clamped = std::clamp(newPosition, 0, std::max(0, maximum));
    if (clamped != position) {
        position = clamped;
        changed = true;
    }
}

void GUI_ScrollingWindow::DragThumb()
{
    // Let go, the thumb ends where the button went up (GUI_Drag).
    if (m_drag.Hold())
        ThumbTo(CInput::GetInstance().GetMouseY());
}

void GUI_ScrollingWindow::ThumbTo(float pointerY)
{
    const float w = static_cast<float>(width);
    const float track = static_cast<float>(height) - 2.0f * w;
    // Nothing to scroll or no track to drag along: the drag has no meaning.
    if (contentSize <= 0.0f || track <= 0.0f) {
        m_drag.Cancel();
        return;
    }
    const float low = static_cast<float>(top) + w;
    // The upper bound is never below the lower, so the clamp stays valid when the thumb fills the
    // track.
    const float high = std::max(low, static_cast<float>(bottom) - w - m_thumb.GetHeight());
    const float y = std::clamp(pointerY - m_dragOffset, low, high);
    // Width 16, height 200 and top 0 give a track of 168 and low 16; a pointer 100 below the
    // offset gives 84/168 = 0.5, and contentSize 40 yields position 20.
    const float fraction = (y - low) / track;
    SetPosition(static_cast<int>(fraction * contentSize));
}

void GUI_ScrollingWindow::Layout()
{
    DragThumb();
    const float w = static_cast<float>(width);
    m_up->SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                  static_cast<float>(top) + w);
    m_down->SetRect(static_cast<float>(left), static_cast<float>(bottom) - w, static_cast<float>(right),
                    static_cast<float>(bottom));
    const float track = static_cast<float>(height) - 2.0f * w;
    if (contentSize <= 0.0f || track <= 0.0f) {
        m_pageUp = GRect{};
        m_pageDown = GRect{};
        m_thumbLength = 0.0f;
        m_thumb.SetSize(0.0f, 0.0f);
        return;
    }
    // Visible 10 of content 40 on a 168 track gives a thumb of 42; the sprite is drawn 4 shorter
    // but never below kMinThumbHeight.
    const float ratio = std::min(1.0f, std::max(0.0f, visibleSize) / contentSize);
    m_thumbLength = track * ratio;
    m_thumb.SetSize(std::max(0.0f, w - 4.0f), std::max(kMinThumbHeight, m_thumbLength - 4.0f));
    const float trackTop = static_cast<float>(top) + w;
    // Position 20 of 40 puts the centre at 16 + 84 + 21 = 121.
    const float centreY = trackTop + track * (static_cast<float>(position) / contentSize) + m_thumbLength / 2.0f;
    m_thumb.PlaceCentred(static_cast<float>(right) - w / 2.0f, centreY);
    const int trackBottom = bottom - width;
    // Page-up runs from the track's top to the thumb's centre, and page-down from the thumb's
    // lower edge to the track's bottom; both stop at the track's bottom.
    m_pageUp = GRect{left, top + width, right, std::min(trackBottom, static_cast<int>(centreY))};
    const int thumbLower = static_cast<int>(centreY + m_thumb.GetHeight() / 2.0f);
    m_pageDown = GRect{left, std::min(trackBottom, thumbLower), right, trackBottom};
}

bool GUI_ScrollingWindow::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    if (ClickButtons())
        return true;
    // Laid out again so the hit tests use the current values.
    Layout();
    if (InRect(m_pageUp, x, y)) {
        ScrollUp();
        return true;
    }
    if (InRect(m_pageDown, x, y)) {
        ScrollDown();
        return true;
    }
    if (contentSize > 0.0f && m_thumb.HitTest(x, y)) {
        m_drag.Begin();
        // ThumbTo subtracts this offset from later pointer positions, so the thumb does not jump
        // to the pointer.
        m_dragOffset = y - (m_thumb.m_vertices[0].y + m_thumb.m_vertices[3].y) / 2.0f;
    }
    return false;
}

void GUI_ScrollingWindow::Draw()
{
    if (!visible)
        return;
    Layout();
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.FillRect(GRect{left, top + width, right, bottom - width}, kTrackColour);
    DrawButtons();
    if (contentSize <= 0.0f || m_thumbLength <= 0.0f)
        return;
    const CInput& input = CInput::GetInstance();
    const bool over = m_thumb.HitTest(input.GetMouseX(), input.GetMouseY());
    m_thumb.SetColour(over ? kThumbHoverColour : kThumbColour);
    engine.SetTexture(0);
    m_thumb.Draw();
}
