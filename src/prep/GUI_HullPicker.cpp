/*
 * A modal dialog that lists ship hulls for either the ship designer or the hull editor. It shows a
 * scrolled list of hull names on the left, the chosen hull's figures and name in the middle, its
 * sprite on the right, and an OK button. BuildHullList fetches the order from ListHulls;
 * LayoutStrips turns the visible slice of it into clickable strips whenever the scroller moves;
 * ShowSelectedHull keeps the image, figures and OK button in step with m_selected. One picker is
 * tracked in g_hullPicker. OnOk accepts only a press from that picker, closes it and hands the
 * hull to the designer or to the hull editor, depending on mode.
 */
#include "prep/GUI_HullPicker.h"

#include "editors/GUI_HullEditor.h"

#include "app/APP_UsageMetrics.h"
#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_HullData.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_Unlockable.h"

#include <algorithm>

namespace {
GUI_HullPicker* g_hullPicker = nullptr;

// A hull without an unlockable is never locked.
bool IsHullLocked(const SIM_ShipHull* hull)
{
    return hull->GetUnlockable() && hull->GetUnlockable()->IsLocked();
}
} // namespace

bool GUI_HullPicker::IsLockedHere(const SIM_ShipHull* hull) const
{
    // The hull editor edits the content, not the player's fleet: the
    // shop's locks are not its business (it opens on a hull that may be
    // locked, and must be able to open it again).
    return m_mode != HULL_EDITOR && IsHullLocked(hull);
}

GUI_HullPicker* GUI_HullPicker::GetOpen()
{
    return g_hullPicker;
}

GUI_HullPicker* GUI_HullPicker::Open(int mode, bool allRaces)
{
    // The old picker's destructor clears g_hullPicker before the new constructor sets it.
    delete g_hullPicker;
    return new GUI_HullPicker(mode, allRaces);
}

// Hulls are grouped by race, with races ordered by descending GUI id (equal ids keep first-seen
// order). Within a race they go class 0, then 1, then 2, each in GetList order. E.g. race A (id 1)
// and race B (id 3) list all of B's hulls first.
std::vector<SIM_ShipHull*> GUI_HullPicker::ListHulls(int mode, bool allRaces, const std::string& playerRace)
{
    struct Group {
        std::string race;
        int guiId = 0;
        std::vector<SIM_ShipHull*> byClass[3];
    };
    std::vector<Group> groups;
    for (SIM_ShipHull* hull : SIM_ShipHull::GetList()) {
        const SIM_Race* race = SIM_Race::Find(hull->GetRaceName(), false);
        // Hulls whose race cannot be found are left out.
        if (!race)
            continue;
        const SIM_Unlockable* unlock = race->GetUnlockable();
        // A race counts as available in hull editor mode, when it is unlocked, or when its unlock
        // costs nothing.
        const bool available =
            mode == HULL_EDITOR || !race->IsLocked() || (unlock && unlock->GetUnlockCost() <= 0);
        // Unless allRaces is set, only the player's race is listed.
        if (!available || (!allRaces && race->GetName() != playerRace))
            continue;
        const int cls = hull->GetClass();
        // Only classes 0 to 2 fit the three byClass slots; other classes are dropped.
        if (cls < 0 || cls > 2)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.race == race->GetName(); });
        if (it == groups.end()) {
            groups.push_back(Group{race->GetName(), race->GetGuiId(), {}});
            // Points at the group just appended, so the hull below joins it.
            it = groups.end() - 1;
        }
        it->byClass[cls].push_back(hull);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.guiId > b.guiId; });
    std::vector<SIM_ShipHull*> list;
    for (const Group& g : groups)
        for (const auto& cls : g.byClass)
            list.insert(list.end(), cls.begin(), cls.end());
    return list;
}

GUI_HullPicker::GUI_HullPicker(int mode, bool allRaces) : GUI_Dialog(true), m_mode(mode), m_allRaces(allRaces)
{
    g_hullPicker = this;
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Centre();
    SetTitleKey("SHIP_DESIGN_HULLPICKER_TITLE");
    SetClientRect();
    GUI_WindowManager::GetInstance().AddModal(this);
    // Layout example with clientLeft 0: the list spans 0 to 290, the data panel 300 to 600 and
    // stops 35 px above the bottom for OK, and the 256 px image is centred at x 738 (610 to 866),
    // 128 px below the list top.
    m_list = GRect{clientLeft, clientTop, clientLeft + 290, clientBottom};
    m_dataRect = GRect{m_list.right + 10, m_list.top, m_list.right + 310, clientBottom - 35};
    const int imageCx = m_dataRect.right + 138;
    const int imageCy = m_list.top + 128;
    m_imageRect = GRect{imageCx - 128, imageCy - 128, imageCx + 128, imageCy + 128};
    m_image.SetSize(256.0f, 256.0f);
    m_image.PlaceCentred(static_cast<float>(imageCx), static_cast<float>(imageCy));
    m_lock.SetTexture("module_locked.dds");
    m_lock.SetSize(20.0f, 20.0f);
    m_okText = GetString("HULLPICKER_OK");
    m_lockedText = GetString("HULLPICKER_LOCKED");
    // The picker's own address is the callback argument, so OnOk can ignore a press from a picker
    // that is no longer the open one.
    m_ok = new GUI_ButtonText("HULLPICKER_OK", OnOk, reinterpret_cast<std::intptr_t>(this));
    m_ok->SetTooltip(GetString("HULLPICKER_OK_TOOLTIP"), 60);
    m_ok->SetRect(static_cast<float>(m_dataRect.left + 10), static_cast<float>(clientBottom - 20),
                  static_cast<float>(m_dataRect.right - 10), static_cast<float>(clientBottom));
    AddButton(m_ok);
    AddChildElement(m_ok);
    m_scroller =
        PlaceChild(new GUI_ScrollingWindow(), m_list.right - 16, m_list.top + 2, m_list.right - 2, m_list.bottom - 4);
    m_data = new GUI_HullData();
    m_data->SetRect(static_cast<float>(m_dataRect.left + 10), static_cast<float>(m_dataRect.top + kFiguresTop),
                    static_cast<float>(m_dataRect.right - 10), static_cast<float>(m_dataRect.bottom));
    AddChild(m_data);
    BuildHullList();
    SetName("HULLPICKER");
    GUI_Tutorial::GetInstance().LaunchTutorial("HULLPICKER");
    // Focus lets OnKeyDown receive arrow keys; the destructor gives focus back only if this picker
    // still holds it.
    GUI_ShipDesignGUI::GetInstance().keyboardFocus = this;
    APP_UsageMetrics::GetInstance().SetEventFlag("hullpicker");
}

GUI_HullPicker::~GUI_HullPicker()
{
    if (g_hullPicker == this)
        g_hullPicker = nullptr;
    if (GUI_ShipDesignGUI::GetInstance().keyboardFocus == this)
        GUI_ShipDesignGUI::GetInstance().keyboardFocus = nullptr;
}

void GUI_HullPicker::BuildHullList()
{
    const std::string race = SIM_Options::GetInstance().GetRaceName();
    QLM_ASSERT(!race.empty());
    m_hulls = ListHulls(m_mode, m_allRaces, race);
    m_selected = nullptr;
    // The first hull not locked here is preselected; if every hull is locked or the list is empty,
    // m_selected stays null and OK is disabled.
    for (SIM_ShipHull* hull : m_hulls) {
        if (!IsLockedHere(hull)) {
            m_selected = hull;
            break;
        }
    }
    ShowSelectedHull();
    LayoutStrips();
}

void GUI_HullPicker::ShowSelectedHull()
{
    if (!m_selected) {
        // Nothing to choose: OK must not start anything.
        m_ok->enabled = false;
        m_ok->SetDisabledReason("HULLPICKER_NONE_TOOLTIP");
        m_hullName.clear();
        return;
    }
    m_image.SetTexture(m_selected->GetSprite());
    m_hullName = GetString(m_selected->GetGuiName().c_str());
    m_data->SetHull(m_selected);
    const bool locked = IsLockedHere(m_selected);
    m_ok->enabled = !locked;
    m_ok->SetDisabledReason("HULLPICKER_LOCKED_TOOLTIP");
    m_ok->SetTextString(locked ? m_lockedText : m_okText);
}

void GUI_HullPicker::LayoutStrips()
{
    m_strips.clear();
    int y = m_list.top + 4;
    int shown = 0;
    // Strips start at the scroller position, each 20 px tall and kStripStep apart, until y reaches
    // 22 px above the list bottom; shown counts them.
    for (size_t i = static_cast<size_t>(std::max(0, m_scroller->position)); i < m_hulls.size() && y < m_list.bottom - 22;
         ++i) {
        m_strips.push_back(Strip{GRect{m_list.left + 5, y, m_list.right - 20, y + 20}, i,
                                 GetString(m_hulls[i]->GetGuiName().c_str())});
        y += kStripStep;
        ++shown;
    }
    m_scroller->contentSize = static_cast<float>(m_hulls.size());
    m_scroller->visibleSize = static_cast<float>(shown);
    // The scroll range is the hull count minus the strips that fit from the current position; the
    // scroller is hidden when that is zero.
    m_scroller->maximum = std::max(0, static_cast<int>(m_hulls.size()) - shown);
    m_scroller->visible = m_scroller->maximum > 0;
}

void GUI_HullPicker::OnOk(std::intptr_t picker)
{
    GUI_HullPicker* open = g_hullPicker;
    // Ignores the press if another picker replaced this one, nothing is selected, or the selection
    // is locked.
    if (!open || reinterpret_cast<std::intptr_t>(open) != picker || !open->m_selected || open->IsLockedHere(open->m_selected))
        return;
    // Hull and mode are read before the window closes, and only these copies are used afterwards.
    SIM_ShipHull* hull = open->m_selected;
    const int mode = open->m_mode;
    // Clearing the global first makes GetOpen return null at once and keeps the destructor from
    // touching the pointer.
    g_hullPicker = nullptr;
    open->visible = false;
    GUI_WindowManager::GetInstance().CloseWindow(open);
    if (mode == DESIGNER)
        GUI_ShipDesignGUI::GetInstance().StartFromHull(hull);
    else
        GUI_HullEditor::GetInstance().EditHull(hull->GetFileName());
}

bool GUI_HullPicker::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    for (const Strip& s : m_strips) {
        // The hit test is half-open, so a point on a strip's right or bottom edge misses it.
        if (x >= s.rect.left && x < s.rect.right && y >= s.rect.top && y < s.rect.bottom) {
            SIM_ShipHull* hull = m_hulls[s.hull];
            // A click on a locked hull is consumed without changing the selection or playing a
            // sound.
            if (!IsLockedHere(hull)) {
                m_selected = hull;
                ShowSelectedHull();
                designer::PlaySound(designer::kSoundButton);
            }
            return true;
        }
    }
    return GUI_Dialog::OnLeftClick(x, y);
}

void GUI_HullPicker::ScrollList(int step)
{
    // E.g. position 0 with step -1 clamps to 0, equal to the current position, so no relayout
    // happens.
    const int next = std::clamp(m_scroller->position + step, 0, m_scroller->maximum);
    if (next != m_scroller->position) {
        m_scroller->position = next;
        LayoutStrips();
    }
}

void GUI_HullPicker::OnKeyDown(int key)
{
    if (key == KEY_UP)
        ScrollList(-1);
    else if (key == KEY_DOWN)
        ScrollList(1);
    else if (key == KEY_ESCAPE)
        GUI_WindowManager::GetInstance().CloseWindow(this);
}

void GUI_HullPicker::Wheel(int step)
{
    // Over the figures (when they scroll) the wheel moves the bonus list;
    // anywhere else the hull list.
    const CInput& input = CInput::GetInstance();
    const float x = input.GetMouseX(), y = input.GetMouseY();
    const bool overList = x >= m_list.left && x < m_list.right && y >= m_list.top && y < m_list.bottom;
    GUI_ScrollingWindow* bonuses = m_data->GetScroller();
    // While the figures' bonus list can scroll, a wheel turn outside the hull list scrolls the
    // bonuses only over the data panel and is dropped anywhere else.
    if (bonuses && bonuses->maximum > 0 && !overList) {
        if (x >= m_dataRect.left && x < m_dataRect.right && y >= m_dataRect.top && y < m_dataRect.bottom) {
            if (step < 0)
                bonuses->ScrollUp();
            else
                bonuses->ScrollDown();
        }
        return;
    }
    ScrollList(step);
}

void GUI_HullPicker::OnWheelUp()
{
    Wheel(-1);
}

void GUI_HullPicker::OnWheelDown()
{
    Wheel(1);
}

void GUI_HullPicker::Draw()
{
    if (!visible)
        return;
    // The scroller flags its own moves, e.g. a drag, and the strips are rebuilt before drawing so
    // they match the new position.
    if (m_scroller->changed) {
        m_scroller->changed = false;
        LayoutStrips();
    }
    // The base dialog skips buttons here; they are drawn at DrawButtons after the backdrops, so OK
    // is not covered by them.
    drawButtons = false;
    GUI_Dialog::Draw();
    designer::FillRect(m_imageRect.left, m_imageRect.top, m_imageRect.right, m_imageRect.bottom, 0xFF000000u);
    if (m_selected)
        m_image.Draw();
    designer::DrawPanelBackdrop(m_dataRect);
    designer::DrawPanelBackdrop(m_list);
    m_interlace.Draw(m_list);
    DrawButtons();
    m_data->SetRect(static_cast<float>(m_dataRect.left + 10), static_cast<float>(m_dataRect.top + kFiguresTop),
                    static_cast<float>(m_dataRect.right - 10), static_cast<float>(m_dataRect.bottom));
    DrawChildren();
    const CInput& input = CInput::GetInstance();
    for (const Strip& s : m_strips) {
        const SIM_ShipHull* hull = m_hulls[s.hull];
        const bool over = input.GetMouseX() >= s.rect.left && input.GetMouseX() < s.rect.right &&
                          input.GetMouseY() >= s.rect.top && input.GetMouseY() < s.rect.bottom;
        // Hover wins over selection; a selected strip is brightest and any other strip is faint.
        designer::FillRect(s.rect.left, s.rect.top, s.rect.right, s.rect.bottom,
                           over ? 0x40FFFFFFu : (hull == m_selected ? 0x80FFFFFFu : 0x20FFFFFFu));
        const bool locked = IsLockedHere(hull);
        if (locked) {
            // The lock icon is centred 19 px in from the strip's right edge.
            m_lock.PlaceCentred(static_cast<float>(s.rect.right - 19), static_cast<float>(s.rect.top + s.rect.bottom) / 2.0f);
            m_lock.Draw();
        }
        // Locked hull names are drawn grey instead of white.
        designer::DrawText(s.name, static_cast<float>(s.rect.left + 10),
                           static_cast<float>(s.rect.top - 1), locked ? 0xFFC0C0C0u : 0xFFFFFFFFu);
    }
    // The hull name is centred across the data panel's width, 4 px below its top.
    designer::DrawTextCentred(m_hullName, static_cast<float>(m_dataRect.left), static_cast<float>(m_dataRect.Width()),
                              static_cast<float>(m_dataRect.top + 4));
}
