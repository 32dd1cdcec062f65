/*
 * Shows the edited design's armour, shield, resistance and hitpoint totals in four strips, with
 * the hull's bonus descriptions in a scrolled list below them. It appears either as a floating
 * modal dialog or docked between the module details and blueprint panels. One instance is tracked
 * in g_stats: Create deletes any previous one, the constructor registers itself, and Toggle and
 * the destructor clear it, so GetOpen and RefreshOpen reach only the live panel. Refresh copies
 * figures and bonus texts from the designer's current design and sizes the scroller. Draw lays the
 * floating panel out again and paints only the bonus lines at the scroller's position.
 */
#include "prep/GUI_DesignStats.h"

#include "engine/GDebugLog.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ShipBlueprint.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummaryStrip.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

namespace {
// The single open panel, or null. The constructor sets it; Toggle and that instance's destructor
// clear it.
GUI_DesignStats* g_stats = nullptr;
// Label keys indexed like m_strips, so entry i must name the figure whose enum value is i.
const char* const kKeys[GUI_DesignStats::FIGURE_COUNT] = {"DESIGN_STATS_ARMOR", "DESIGN_STATS_SHIELD",
                                                           "DESIGN_STATS_RESIST", "DESIGN_STATS_HITPOINTS"};
} // namespace

GUI_DesignStats* GUI_DesignStats::GetOpen()
{
    return g_stats;
}

GUI_DesignStats* GUI_DesignStats::Create(bool floating)
{
    // The old panel's destructor clears g_stats before the new constructor sets it again.
    delete g_stats;
    return new GUI_DesignStats(floating);
}

void GUI_DesignStats::Toggle()
{
    if (g_stats) {
        // Clearing g_stats before closing means GetOpen and RefreshOpen stop finding this panel at
        // once, and its destructor leaves the pointer alone.
        GUI_DesignStats* open = g_stats;
        g_stats = nullptr;
        open->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(open);
        return;
    }
    // Opening through Toggle always gives the floating variant.
    Create(true);
}

void GUI_DesignStats::RefreshOpen()
{
    if (g_stats)
        g_stats->Refresh();
}

GUI_DesignStats::GUI_DesignStats(bool floating) : GUI_Dialog(floating), m_floating(floating)
{
    // Docked on a tall screen it is a panel of the designer; floating it is a
    // dialog like any other.
    closesOnEscape = floating;
    g_stats = this;
    SetTitleKey("SHIP_DESIGN_STATS_TITLE");
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        m_strips[i] = new GUI_ShipDesignSummaryStrip(kKeys[i], true);
        AddChild(m_strips[i]);
    }
    m_scroller = new GUI_ScrollingWindow();
    AddChild(m_scroller);
    if (m_floating) {
        SetSize(600.0f, 170.0f);
        Centre();
        GUI_WindowManager::GetInstance().BringToFront(this);
        GUI_WindowManager::GetInstance().AddModal(this);
    } else {
        const GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen();
        const GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen();
        // The docked panel starts under the module details panel, or at the designer's origin and
        // the top of the screen when that panel is absent. It reaches the blueprint's right edge,
        // or is 1024 wide without a blueprint.
        const float l = details ? static_cast<float>(details->left) : GUI_ShipDesignGUI::GetInstance().GetOriginX();
        const float t = details ? static_cast<float>(details->bottom) : 0.0f;
        const float r = blueprint ? static_cast<float>(blueprint->right) : l + 1024.0f;
        SetRect(l, t, r, t + kFixedHeight);
        SetFrameTexture("border_depth.dds");
    }
    // Place comes after the rect is final, because it derives every child's position from the
    // client rect.
    Place();
    Refresh();
}

GUI_DesignStats::~GUI_DesignStats()
{
    if (g_stats == this)
        g_stats = nullptr;
}

void GUI_DesignStats::Place()
{
    SetClientRect();
    // Two columns of two figures, the bonus list under them.
    const int colW = (clientRight - clientLeft - 26) / 2;
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        // i%2 picks the column and i/2 the row, so figures 0 and 1 share the top row and 2 and 3
        // sit 20 px lower.
        const int l = clientLeft + 13 + (i % 2) * (colW + 13);
        const int t = clientTop + 2 + (i / 2) * 20;
        m_strips[i]->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(l + colW),
                             static_cast<float>(t + 18));
    }
    // The bonus area starts below both strip rows (44 px) and is three 20 px lines tall.
    m_bonusRect = GRect{clientLeft + 13, clientTop + 44, clientRight - 13, clientTop + 44 + 3 * 20};
    // The scroller is a 15 px bar along the bonus area's right edge.
    m_scroller->SetRect(static_cast<float>(m_bonusRect.right - 15), static_cast<float>(m_bonusRect.top),
                        static_cast<float>(m_bonusRect.right), static_cast<float>(m_bonusRect.bottom));
}

void GUI_DesignStats::Refresh()
{
    // Without a blueprint open nothing is updated, and the last values stay shown.
    if (!GUI_ShipBlueprint::GetOpen())
        return;
    const SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    QLM_ASSERT(design != nullptr);
    if (!design || !design->GetHull())
        return;
    m_strips[SHIELD]->value = StrFormat("%.2f", static_cast<double>(design->GetTotalShieldPoints()));
    m_strips[RESIST]->value = StrFormat("%.2f", static_cast<double>(design->GetShieldResistance()));
    m_strips[ARMOUR]->value = StrFormat("%.2f", static_cast<double>(design->GetTotalArmour()));
    m_strips[HITPOINTS]->value = StrFormat("%.2f", static_cast<double>(design->GetTotalHitpoints()));
    m_bonuses.clear();
    const SIM_ShipHull& hull = *design->GetHull();
    for (const SIM_ShipHull::Bonus& bonus : hull.GetBonuses())
        m_bonuses.push_back(hull.GetBonusDescription(bonus));
    const int total = static_cast<int>(m_bonuses.size());
    m_scroller->contentSize = static_cast<float>(total);
    m_scroller->visibleSize = static_cast<float>(kVisibleBonuses);
    // With T bonuses and V visible lines, maximum is T-V, or 0 when they fit. Clamping position
    // keeps a shorter list, after the design changes, from starting past its end.
    m_scroller->maximum = std::max(0, total - kVisibleBonuses);
    m_scroller->position = std::min(m_scroller->position, m_scroller->maximum);
    m_scroller->visible = total > kVisibleBonuses;
}

void GUI_DesignStats::Draw()
{
    if (!visible)
        return;
    if (m_floating) {
        // The floating window may be dragged by its title.
        Place();
    }
    GUI_Dialog::Draw();
    // Only these three strips get the translucent fill; the resist strip is drawn without one.
    for (int i : {ARMOUR, HITPOINTS, SHIELD})
        designer::FillRect(m_strips[i]->left, m_strips[i]->top, m_strips[i]->right, m_strips[i]->bottom, 0x33FFFFFFu);
    designer::FillRect(m_bonusRect.left, m_bonusRect.top, m_bonusRect.right, m_bonusRect.bottom, 0x33FFFFFFu);
    float y = static_cast<float>(m_bonusRect.top);
    // Draws at most kVisibleBonuses lines from the scroller position, each 20 px below the last.
    for (size_t i = static_cast<size_t>(m_scroller->position);
         i < m_bonuses.size() && i < static_cast<size_t>(m_scroller->position + kVisibleBonuses); ++i) {
        designer::DrawText(m_bonuses[i], static_cast<float>(m_bonusRect.left + 10), y);
        y += 20.0f;
    }
    // Children come last, so the strips and scroller are painted over the fills.
    DrawChildren();
}
