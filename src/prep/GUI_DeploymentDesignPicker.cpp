/*
 * Lists ship designs as icons in a column beside the deployment map. Three toggle buttons filter
 * the list by hull class 0–2, and a scroll bar appears when the icons overflow. Rebuild deletes
 * every icon and makes new ones from the design list for the current race and side, then calls
 * Layout. Layout stacks the change-race and new-design buttons, then the filter row, then design
 * icons from m_firstRow for as many as fit, and records the placed ones in m_visible. Clicks,
 * updates and drawing reach only m_visible. One picker is tracked through g_picker.
 */
#include "prep/GUI_DeploymentDesignPicker.h"

#include "app/GUI_Sounds.h"
#include "engine/GHashTable.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_ShipIcon.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

namespace {
// The open picker, or null; the static OnFilter callback and AnyShipIconAvailable reach it only
// through this pointer.
GUI_DeploymentDesignPicker* g_picker = nullptr;
const char* const kFilterTooltips[3] = {"DESIGN_FILTER_CRUISER_TOOLTIP", "DESIGN_FILTER_FRIGATE_TOOLTIP",
                                        "DESIGN_FILTER_FIGHTER_TOOLTIP"};
// Columns of "filterbuttons.dds" by class: cruiser, frigate, fighter.
const float kFilterColumn[3] = {0.65625f, 0.328125f, 0.0f};
// One cell's width and height in the texture's UV space. The first row holds the on image and the
// second row the off image.
constexpr float kFilterCell = 0.328125f;
} // namespace

GUI_FilterButton::GUI_FilterButton(int cls) : GUI_ButtonBase(nullptr, cls), hullClass(cls)
{
    m_on.SetTexture("filterbuttons.dds");
    m_off.SetTexture("filterbuttons.dds");
    // cls indexes three-entry tables without a check, so it must be 0, 1 or 2.
    const float u = kFilterColumn[cls];
    m_on.SetUV(u, 0.0f, u + kFilterCell, kFilterCell);
    m_off.SetUV(u, kFilterCell, u + kFilterCell, 2.0f * kFilterCell);
    SetTooltipString(GetString(kFilterTooltips[cls]));
}

void GUI_FilterButton::Draw()
{
    // The sprite is resized and re-centred on every draw, so a new rect from Layout takes effect
    // without further calls.
    CTexturedSprite& sprite = on ? m_on : m_off;
    sprite.SetSize(static_cast<float>(width), static_cast<float>(height));
    sprite.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + bottom) / 2.0f);
    sprite.Draw();
    if (IsLit())
        DrawSpriteLit(sprite);
    QueueTooltip();
}

GUI_DeploymentDesignPicker* GUI_DeploymentDesignPicker::GetOpen()
{
    return g_picker;
}

GUI_DeploymentDesignPicker::GUI_DeploymentDesignPicker(int x, int screenHeight)
{
    g_picker = this;
    // The picker spans from the top of the screen to 45 pixels above its bottom.
    SetRect(static_cast<float>(x), 0.0f, static_cast<float>(x + kWidth), static_cast<float>(screenHeight - 45));
    SetName("DESIGN_PICKER");
    for (int cls = 0; cls < 3; ++cls) {
        m_filters[cls] = new GUI_FilterButton(cls);
        // Every filter button shares the static OnFilter callback.
        m_filters[cls]->callback = OnFilter;
        AddButton(m_filters[cls]);
    }
    m_scroll = new GUI_ScrollingWindow();
    m_scroll->SetRect(static_cast<float>(right - 15), static_cast<float>(top + 5), static_cast<float>(right - 4),
                      static_cast<float>(bottom - 5));
    AddChild(m_scroll);
    // This must follow the filter buttons' creation, because Layout sets their rects without a
    // null check.
    Rebuild();
    GUI_WindowManager::GetInstance().BringToFront(this);
}

GUI_DeploymentDesignPicker::~GUI_DeploymentDesignPicker()
{
    // DeleteChildren removes the scroll window. The icons are never added as children, so
    // DeleteIcons frees them separately.
    DeleteChildren();
    DeleteIcons();
    if (g_picker == this)
        g_picker = nullptr;
}

void GUI_DeploymentDesignPicker::DeleteIcons()
{
    // The picker owns m_icons and the two special buttons. m_visible only borrows the same
    // pointers, so it is cleared, not deleted.
    for (GUI_ShipIcon* icon : m_icons)
        delete icon;
    m_icons.clear();
    m_visible.clear();
    delete m_newDesign;
    delete m_changeRace;
    m_newDesign = nullptr;
    m_changeRace = nullptr;
}

void GUI_DeploymentDesignPicker::Rebuild()
{
    DeleteIcons();
    const GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    // For the AI fleet the enemy race is used, and a design is kept only when IsPlayerDesign
    // differs from editingAI. That gives player designs for the player's fleet and the other
    // designs for the AI's.
    const bool editingAI = screen.IsEditingAIFleet();
    std::string race = SIM_Options::GetInstance().GetRaceName();
    if (editingAI && screen.GetScenario())
        race = screen.GetScenario()->GetEnemyRace();
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
        const SIM_ShipHull* hull = design->GetHull();
        if (!hull || hull->GetRaceName() != race || design->IsPlayerDesign() == editingAI)
            continue;
        const int cls = hull->GetClass();
        // Hull classes outside 0–2 are never listed, and a class whose filter is off is skipped.
        if (cls < 0 || cls > 2 || !m_filterOn[cls])
            continue;
        m_icons.push_back(new GUI_ShipIcon(GUI_ShipIcon::DESIGN, design));
    }
    // The change-race button exists only with two or more selectable races; the new-design button
    // is always made.
    if (SIM_Race::CountSelectableRaces() >= 2)
        m_changeRace = new GUI_ShipIcon(GUI_ShipIcon::CHANGE_RACE, nullptr);
    m_newDesign = new GUI_ShipIcon(GUI_ShipIcon::NEW_DESIGN, nullptr);
    Layout();
}

void GUI_DeploymentDesignPicker::Layout()
{
    m_visible.clear();
    int x = left + 5, y = top + 5;
    // Either button may be null, and each present one takes one icon height at the top.
    for (GUI_ShipIcon* button : {m_changeRace, m_newDesign}) {
        if (!button)
            continue;
        button->SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kIconSide),
                        static_cast<float>(y + kIconSide));
        m_visible.push_back(button);
        y += kIconSide;
    }
    // The three filter buttons sit side by side in one row under the special buttons.
    for (int cls = 0; cls < 3; ++cls) {
        const int fx = x + cls * kFilterSide;
        m_filters[cls]->SetRect(static_cast<float>(fx), static_cast<float>(y), static_cast<float>(fx + kFilterSide),
                                static_cast<float>(y + kFilterSide));
    }
    y += kFilterSide;
    // Rows that fit below the buttons, and how far the list can scroll.
    int capacity = 0;
    // Counts rows whose bottom stays strictly above the picker's bottom. For example, with rows 40
    // high starting at 100 and a bottom of 260, rows at 100, 140 and 180 fit, but 220 does not
    // because 260 is not below 260, giving a capacity of 3.
    for (int rowY = y; rowY + kIconSide < bottom; rowY += kIconSide)
        ++capacity;
    // m_maxRow is the last first row that still fills the space: 10 icons with capacity 3 give 7.
    // The clamp keeps m_firstRow valid after a rebuild shrinks the list.
    m_maxRow = std::max(0, static_cast<int>(m_icons.size()) - capacity);
    m_firstRow = std::clamp(m_firstRow, 0, m_maxRow);
    for (size_t i = static_cast<size_t>(m_firstRow); i < m_icons.size(); ++i) {
        // Uses the same test as the capacity loop, so at most capacity icons are placed.
        if (y + kIconSide >= bottom)
            break;
        m_icons[i]->SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kIconSide),
                            static_cast<float>(y + kIconSide));
        m_visible.push_back(m_icons[i]);
        y += kIconSide;
    }
    if (m_scroll) {
        // The bar works in rows and is hidden when everything fits. changed is cleared so Draw
        // does not read these values back as a user scroll.
        m_scroll->maximum = m_maxRow;
        m_scroll->position = m_firstRow;
        m_scroll->contentSize = static_cast<float>(m_icons.size());
        m_scroll->visibleSize = static_cast<float>(capacity);
        m_scroll->visible = m_maxRow > 0;
        m_scroll->changed = false;
    }
}

void GUI_DeploymentDesignPicker::OnFilter(std::intptr_t hullClass)
{
    if (g_picker)
        g_picker->ToggleFilter(static_cast<int>(hullClass));
}

void GUI_DeploymentDesignPicker::ToggleFilter(int hullClass)
{
    if (hullClass < 0 || hullClass > 2)
        return;
    m_filterOn[hullClass] = !m_filterOn[hullClass];
    for (GUI_FilterButton* button : m_filters)
        button->on = m_filterOn[button->hullClass];
    // The list's contents change, so the view returns to the first row.
    m_firstRow = 0;
    Rebuild();
}

void GUI_DeploymentDesignPicker::ScrollBy(int rows)
{
    const int next = std::clamp(m_firstRow + rows, 0, m_maxRow);
    // At either end nothing moves, and no sound plays.
    if (next == m_firstRow)
        return;
    m_firstRow = next;
    GUI_Sounds::GetInstance().PlayGuiSound(0);
    Layout();
}

void GUI_DeploymentDesignPicker::RefreshShipIconAvailability()
{
    for (GUI_ShipIcon* icon : m_icons)
        icon->RefreshAvailability();
}

bool GUI_DeploymentDesignPicker::OnLeftClick(float x, float y)
{
    // Clicks outside the picker return false so other windows can take them.
    if (!visible || !Contains(x, y))
        return false;
    if (m_scroll && m_scroll->visible && m_scroll->OnLeftClick(x, y))
        return true;
    if (ClickButtons())
        return true;
    for (GUI_ShipIcon* icon : m_visible)
        if (icon->OnLeftClick(x, y))
            return true;
    // Any click inside is consumed, even one that hits no icon.
    return true;
}

bool GUI_DeploymentDesignPicker::OnRightClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    for (GUI_ShipIcon* icon : m_visible)
        if (icon->OnRightClick(x, y))
            return true;
    return true;
}

void GUI_DeploymentDesignPicker::Update()
{
    GUI_WindowBase::Update();
    // When the pointer is elsewhere, hover is cleared instead of updating icons.
    if (!HasPointer()) {
        ClearHover();
        return;
    }
    for (GUI_ShipIcon* icon : m_visible)
        icon->Update();
}

void GUI_DeploymentDesignPicker::ClearHover()
{
    GUI_WindowBase::ClearHover();
    // Icons scrolled out of sight too, so none comes back lit.
    for (GUI_ShipIcon* icon : m_icons)
        icon->ClearHover();
    for (GUI_ShipIcon* button : {m_changeRace, m_newDesign})
        if (button)
            button->ClearHover();
}

void GUI_DeploymentDesignPicker::Draw()
{
    if (!visible)
        return;
    // A drag on the scroll bar is picked up here, and the icons are laid out again before they are
    // drawn.
    if (m_scroll && m_scroll->changed) {
        m_firstRow = m_scroll->position;
        Layout();
    }
    DrawNamedFrame("border_depth.dds", 15.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    for (GUI_ShipIcon* icon : m_visible)
        icon->Draw();
    DrawButtons();
    DrawChildren();
}

// False when no picker is open; otherwise true as soon as one icon from GetDesignIcons reports
// that it is available.
bool AnyShipIconAvailable()
{
    if (!g_picker)
        return false;
    for (const GUI_ShipIcon* icon : g_picker->GetDesignIcons())
        if (icon->IsAvailable())
            return true;
    return false;
}
