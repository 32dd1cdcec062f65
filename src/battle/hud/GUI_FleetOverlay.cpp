/*
 * Builds and runs the fleet column at the left edge of the battle screen. Open replaces any open
 * overlay with one built from the player's fleet, and the static button callbacks act on whatever
 * overlay GetOpen returns. The constructor makes the four buttons and keeps every entry icon in
 * m_entries. Layout attaches only the slice that starts at m_offset as children, lists it in
 * m_shown, and derives m_maxOffset, the bar and the thumb from that slice. Scrolling by button or
 * by thumb drag changes m_offset and runs Layout again. Draw moves the thumb drag each frame
 * before painting.
 */
#include "battle/hud/GUI_FleetOverlay.h"

#include <algorithm>

#include "battle/hud/GUI_FleetOverlayIcon.h"
#include "battle/hud/GUI_FleetOverlayScrollButton.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GVertexBuffer.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_FighterSquadron.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipHull.h"

namespace {
constexpr uint32_t kBarFill = 0x40FFFFFFu;
constexpr uint32_t kThumbFill = 0x80FFFFFFu;
constexpr uint32_t kThumbFrame = 0xC0FFFFFFu;
using Region = GUI_FleetOverlayScrollButton::Region;
} // namespace

void GUI_FleetOverlay::Open(int screenHeight)
{
    // Closing first keeps a single overlay; the new one is not stored here because its constructor
    // registers it with the window manager.
    Close();
    new GUI_FleetOverlay(SIM_Battle::GetInstance().GetPlayerFleet(), screenHeight);
}

// The intptr_t argument lets this serve as a GUI_Callback and is ignored; with no overlay open the
// call does nothing.
void GUI_FleetOverlay::Expand(std::intptr_t)
{
    GUI_FleetOverlay* overlay = GetOpen();
    if (!overlay)
        return;
    overlay->m_expanded = true;
    // Goes through ShowScrollButtons so that up and down come back only when m_maxOffset is at
    // least 1.
    overlay->ShowScrollButtons();
    overlay->m_buttons[EXPAND]->visible = false;
    overlay->m_buttons[COLLAPSE]->visible = true;
    for (GUI_FleetOverlayIcon* entry : overlay->m_shown)
        entry->visible = true;
}

void GUI_FleetOverlay::Collapse(std::intptr_t)
{
    GUI_FleetOverlay* overlay = GetOpen();
    if (!overlay)
        return;
    overlay->m_expanded = false;
    // The scroll buttons are disabled as well as hidden, so they cannot be clicked while
    // collapsed.
    for (int id : {UP, DOWN}) {
        overlay->m_buttons[id]->visible = false;
        overlay->m_buttons[id]->enabled = false;
    }
    overlay->m_buttons[COLLAPSE]->visible = false;
    overlay->m_buttons[EXPAND]->visible = true;
    // Collapsed entries stay attached as children and are only hidden; Layout copies m_expanded
    // into each entry it places, so a scroll made while collapsed keeps them hidden.
    for (GUI_FleetOverlayIcon* entry : overlay->m_shown)
        entry->visible = false;
}

void GUI_FleetOverlay::ScrollUp(std::intptr_t)
{
    GUI_FleetOverlay* overlay = GetOpen();
    if (overlay && overlay->m_offset > 0) {
        --overlay->m_offset;
        overlay->Layout();
    }
}

void GUI_FleetOverlay::ScrollDown(std::intptr_t)
{
    GUI_FleetOverlay* overlay = GetOpen();
    // The bound comes from the last Layout, so ScrollDown stops once the final entry is in view.
    if (overlay && overlay->m_offset < overlay->m_maxOffset) {
        ++overlay->m_offset;
        overlay->Layout();
    }
}

GUI_FleetOverlay::GUI_FleetOverlay(const SIM_Fleet* fleet, int screenHeight)
{
    raisesOnClick = false;
    // Clicks between the entries reach the map.
    swallowsClicks = false;
    const GRect place = PlaceFor(screenHeight);
    SetRect(static_cast<float>(place.left), static_cast<float>(place.top), static_cast<float>(place.right),
            static_cast<float>(place.bottom));
    GUI_WindowManager::GetInstance().AddWindow(this);

    // Rows must follow the ButtonId order (UP, DOWN, EXPAND, COLLAPSE) because m_buttons is
    // indexed by that enum. Each Region picks the normal and hover parts of the shared button
    // texture; UP and DOWN use the same part for both.
    const struct {
        GUI_Callback callback;
        Region normal, hover;
    } specs[kButtons] = {
        {&ScrollUp, {0.5f, 0.0f, 1.0f, 0.25f}, {0.5f, 0.0f, 1.0f, 0.25f}},
        {&ScrollDown, {0.5f, 0.25f, 1.0f, 0.5f}, {0.5f, 0.25f, 1.0f, 0.5f}},
        {&Expand, {0.25f, 0.5f, 0.5f, 1.0f}, {0.75f, 0.5f, 1.0f, 1.0f}},
        {&Collapse, {0.0f, 0.5f, 0.25f, 1.0f}, {0.5f, 0.5f, 0.75f, 1.0f}},
    };
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i] = new GUI_FleetOverlayScrollButton(specs[i].callback, specs[i].normal, specs[i].hover);
        AddButton(m_buttons[i]);
    }

    if (fleet) {
        // Its entries show the fleet's ships: the overlay goes with the fleet.
        Follow(fleet->lifetime);
        // Fighters are left out here so that each squadron gets exactly one entry in the loop
        // below instead of one per fighter.
        for (SIM_Ship* ship : fleet->GetAllShips())
            if (ship->GetHullClass() != SIM_ShipHull::FIGHTER)
                m_entries.push_back(new GUI_FleetOverlayIcon(ship, nullptr));
        for (SIM_FighterSquadron* squadron : fleet->GetSquadrons()) {
            SIM_Ship* lead = squadron->GetLeader();
            // A squadron without a leader is shown through its first member; a squadron with
            // neither gets no entry.
            if (!lead && !squadron->GetMembers().empty())
                lead = squadron->GetMembers().front();
            if (lead)
                m_entries.push_back(new GUI_FleetOverlayIcon(lead, squadron));
        }
    }
    // The overlay starts expanded, so after Layout COLLAPSE is shown and EXPAND hidden. Both share
    // one rect, and exactly one of them is visible at a time.
    Layout();
    m_buttons[EXPAND]->visible = false;
    m_buttons[COLLAPSE]->visible = true;
}

GUI_FleetOverlay::~GUI_FleetOverlay()
{
    // Entries out of view are no children of ours: every one goes here.
    for (GUI_FleetOverlayIcon* entry : m_shown)
        RemoveChild(entry);
    // m_entries owns every icon, whether or not it is on screen.
    for (GUI_FleetOverlayIcon* entry : m_entries)
        delete entry;
}

void GUI_FleetOverlay::ShowScrollButtons()
{
    // Same test as m_scrollable, combined with the expanded state.
    const bool on = m_expanded && m_maxOffset >= 1;
    for (int id : {UP, DOWN}) {
        m_buttons[id]->visible = on;
        m_buttons[id]->enabled = on;
    }
}

void GUI_FleetOverlay::Layout()
{
    // Each Layout detaches the previous slice before attaching the new one, so an entry is never
    // added as a child twice.
    for (GUI_FleetOverlayIcon* entry : m_shown)
        RemoveChild(entry);
    m_shown.clear();

    const int h = height;
    // n, the number of whole entries that fit below the 36 px of buttons, is used only to centre
    // the column. Example: screen height 1080 gives top 90, bottom 884 and height 794; n = 758/30
    // = 25, and y0 = 90 + (758 - 750)/2 = 94.
    const int n = (h - 36) / kEntrySize;
    const int y0 = top + ((h - 36) - n * kEntrySize) / 2;
    const auto fl = static_cast<float>(left), fr = static_cast<float>(right);
    m_buttons[UP]->SetRect(fl + kBarSpace, static_cast<float>(y0), fr, static_cast<float>(y0 + 16));
    for (int id : {EXPAND, COLLAPSE})
        m_buttons[id]->SetRect(fl, static_cast<float>(y0), fl + kBarSpace, static_cast<float>(y0 + 16));

    int y = y0 + 18;
    const int limit = bottom - 62;
    const int entries = static_cast<int>(m_entries.size());
    // If not every entry fits between y and limit, the entries shift right by kBarSpace to leave
    // room for the 8 px scroll bar at the left edge. In the 1080 example, (822 - 112)/30 = 23, so
    // 30 entries move right.
    const int x = (limit - y) / kEntrySize < entries ? left + kBarSpace : left;
    for (int i = 0; i < entries; ++i) {
        // Entries above the offset are skipped. The loop places an entry while its top is above
        // limit, so the last one may reach past limit. With y = 112 and limit 822, 24 entries are
        // placed (tops 112 to 802).
        if (i < m_offset || y >= limit)
            continue;
        GUI_FleetOverlayIcon* entry = m_entries[static_cast<size_t>(i)];
        entry->SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kEntrySize),
                       static_cast<float>(y + kEntrySize));
        entry->visible = m_expanded;
        AddChild(entry);
        m_shown.push_back(entry);
        y += kEntrySize;
    }
    const int shown = static_cast<int>(m_shown.size());
    // Counted from what was actually placed. Thirty entries with 24 shown gives m_maxOffset 6, and
    // offset 6 shows entries 6 to 29.
    m_maxOffset = entries - shown;
    m_buttons[DOWN]->SetRect(fl + kBarSpace, static_cast<float>(y + 2), fr, static_cast<float>(y + 16));

    // The bar runs from the first entry's top to just below the last placed entry, so its height
    // is shown × kEntrySize.
    m_bar = GRect{left, y0 + 18, left + 8, y};
    const float barHeight = static_cast<float>(m_bar.bottom - m_bar.top);
    if (entries > 0) {
        const float thumbTop = static_cast<float>(m_bar.top) + barHeight * static_cast<float>(m_offset) /
                                                                   static_cast<float>(entries);
        // Thumb position and size are the shown fraction of the bar. With a 720 px bar, 30 entries
        // and 24 shown, the thumb is 576 px tall and moves 24 px per unit of offset.
        const float thumbHeight = barHeight * static_cast<float>(shown) / static_cast<float>(entries);
        m_thumb = GRect{m_bar.left + 1, static_cast<int>(thumbTop), m_bar.right - 1,
                        static_cast<int>(thumbTop + thumbHeight)};
    } else {
        // With no entries the bar has zero height, and the thumb collapses to an empty rect at the
        // bar top, so it cannot be hit.
        m_thumb = GRect{m_bar.left + 1, m_bar.top, m_bar.right - 1, m_bar.top};
    }
    m_scrollable = m_maxOffset > 0;
    ShowScrollButtons();
}

bool GUI_FleetOverlay::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    // A thumb hit is tested only when the thumb is drawn. Other clicks go to the base class, which
    // handles the buttons and entries, and swallowsClicks lets the rest reach the map.
    if (m_expanded && m_scrollable && x >= static_cast<float>(m_thumb.left) && x < static_cast<float>(m_thumb.right) &&
        y >= static_cast<float>(m_thumb.top) && y < static_cast<float>(m_thumb.bottom)) {
        m_drag.Begin();
        // The grab distance is kept so that ThumbTo moves the thumb by its grabbed point, not by
        // its top edge, and the thumb does not jump on the first frame.
        m_grab = y - static_cast<float>(m_thumb.top);
        return true;
    }
    return GUI_WindowBase::OnLeftClick(x, y);
}

void GUI_FleetOverlay::DragThumb()
{
    // Let go, the thumb ends where the button went up (GUI_Drag).
    if (m_drag.Hold())
        ThumbTo(CInput::GetInstance().GetMouseY());
}

void GUI_FleetOverlay::ThumbTo(float pointerY)
{
    const float barTop = static_cast<float>(m_bar.top);
    const float barHeight = static_cast<float>(m_bar.bottom - m_bar.top);
    const float thumbHeight = static_cast<float>(m_thumb.bottom - m_thumb.top);
    if (!(barHeight > 0.0f))
        return;
    // The thumb's top is clamped inside the bar. The max() guards against a thumb taller than the
    // bar.
    const float t = std::clamp(pointerY - m_grab, barTop, std::max(barTop, barTop + barHeight - thumbHeight));
    const int entries = static_cast<int>(m_entries.size());
    // The pointer's share of the bar maps to an entry index, truncated and clamped to the valid
    // offsets. In the 720 px example, 100 px below the bar top gives 100/720 × 30 = 4.16, so
    // offset 4.
    const int offset =
        std::clamp(static_cast<int>((t - barTop) / barHeight * static_cast<float>(entries)), 0, m_maxOffset);
    // Layout runs only when the offset really changes, not on every frame of the drag.
    if (offset != m_offset) {
        m_offset = offset;
        Layout();
    }
}

void GUI_FleetOverlay::Draw()
{
    // Placed before the visibility check, so a drag already in progress still follows the mouse
    // each frame.
    DragThumb();
    if (!visible)
        return;
    D3DEngine& engine = D3DEngine::GetInstance();
    if (m_expanded) {
        // The bar, thumb and icon bars are drawn with normal blending; an additive state left by
        // earlier drawing is switched off first.
        if (engine.IsAdditive())
            engine.SetNormalBlend();
        if (m_scrollable) {
            engine.FillRect(m_bar, kBarFill);
            engine.FillRect(m_thumb, kThumbFill);
            engine.DrawRectFrame(m_thumb, kThumbFrame);
        }
        GVertexBuffer& batch = GVertexBuffer::SpriteBatch();
        // All health bars go into one sprite batch on the overlay texture. The batch is flushed
        // before the hulls are drawn, so the hull sprites sit above the bars.
        batch.SetTexture(kTexture);
        for (GUI_FleetOverlayIcon* entry : m_shown)
            entry->AddBars(batch);
        batch.Flush();
        for (GUI_FleetOverlayIcon* entry : m_shown)
            entry->DrawHull();
    }
    DrawButtons();
}
