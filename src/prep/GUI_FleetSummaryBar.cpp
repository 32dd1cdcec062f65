/*
 * Draws the deployment screen's top bar, centred over the deployment map. It holds a details
 * button, bars for ships against the pilot limit and cost against the difficulty cost limit, an
 * optional bar of money left under that limit, and an optional supplies button. Every bar reads
 * the player's fleet afresh from GUI_DeploymentGUI on each draw, counting a missing fleet as zero,
 * so no figures are cached between frames. Layout deletes and rebuilds all children and buttons
 * from the current scenario, so calling it again replaces them rather than adding more. The two
 * static callbacks open the mission summary and the supply-limits list.
 */
#include "prep/GUI_FleetSummaryBar.h"

#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "frontend/GUI_SupplyLimits.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_MissionSummary.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Scenario.h"

#include <algorithm>

namespace {
// Null when the deployment screen has no player fleet; each caller below falls back to zero.
const SIM_DeployedFleet* Fleet()
{
    return GUI_DeploymentGUI::GetInstance().GetPlayerFleet();
}

// Shared by the cost and pilots bars: white text, 10 px in from the bar's left, 2 px above its
// top, laid out within the bar's width.
void DrawBarText(const GUI_WindowBase& bar, const std::string& text)
{
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", 16.0f);
    lib.SetText(TEXT_ALIGN_LEFT, text, static_cast<float>(bar.left + 10), static_cast<float>(bar.top - 2),
                0xFFFFFFFFu, static_cast<float>(bar.width));
    lib.Render(-1);
}
} // namespace

GUI_FleetCostBar::GUI_FleetCostBar()
{
    label = GetString("FLEET_DESIGN_COST");
    SetTooltip(GetString("FLEETCOSTBAR_TOOLTIP"));
}

std::string GUI_FleetCostBar::Text() const
{
    const SIM_DeployedFleet* fleet = Fleet();
    // The float cost is truncated to a whole number before FormatThousands groups its digits.
    const long long cost = fleet ? static_cast<long long>(fleet->GetTotalCost()) : 0;
    // The bar has room for its label and the figure alone.
    return StrFormat("%s %s", label.c_str(), FormatThousands(cost).c_str());
}

void GUI_FleetCostBar::Draw()
{
    const SIM_DeployedFleet* fleet = Fleet();
    const float cost = fleet ? fleet->GetTotalCost() : 0.0f;
    // The fill shows the fleet cost as a share of the difficulty's cost limit.
    DrawFillBarFor(cost, static_cast<float>(GUI_DeploymentGUI::GetInstance().DifficultyCostLimit()));
    DrawBarText(*this, Text());
}

GUI_FleetPilotsBar::GUI_FleetPilotsBar()
{
    label = GetString("FLEET_DESIGN_PILOTS");
    SetTooltip(GetString("PILOTSBAR_TOOLTIP"));
}

std::string GUI_FleetPilotsBar::Text() const
{
    const SIM_DeployedFleet* fleet = Fleet();
    return StrFormat("%s: %s", label.c_str(), FormatThousands(fleet ? fleet->GetTotalShips() : 0).c_str());
}

void GUI_FleetPilotsBar::Draw()
{
    const SIM_DeployedFleet* fleet = Fleet();
    const SIM_Scenario* scenario = GUI_DeploymentGUI::GetInstance().GetScenario();
    // The limit is the scenario's pilot limit, or 0 when there is no scenario.
    DrawFillBarFor(fleet ? static_cast<float>(fleet->GetTotalShips()) : 0.0f,
                   scenario ? static_cast<float>(scenario->GetPilotLimit()) : 0.0f);
    DrawBarText(*this, Text());
}

GUI_UnlockBar::GUI_UnlockBar()
{
    m_lock.SetTexture("module_locked.dds");
    m_lock.SetSize(20.0f, 20.0f);
    m_label = GetString("UNLOCKBAR_TITLE");
    m_tooltip = new GUI_Tooltip(GetString("UNLOCKBAR_TOOLTIP"), 30);
}

GUI_UnlockBar::~GUI_UnlockBar()
{
    delete m_tooltip;
}

std::string GUI_UnlockBar::ValueText() const
{
    const SIM_DeployedFleet* fleet = Fleet();
    const int cost = fleet ? static_cast<int>(fleet->GetTotalCost()) : 0;
    // The cost is truncated to int and the remainder floored at zero, e.g. a limit of 5000 and a
    // cost of 5200 show 0 rather than -200.
    return FormatMoney(std::max(GUI_DeploymentGUI::GetInstance().DifficultyCostLimit() - cost, 0));
}

void GUI_UnlockBar::Draw()
{
    const SIM_Scenario* scenario = GUI_DeploymentGUI::GetInstance().GetScenario();
    // The bar is also hidden in tutorial scenarios, though it still exists.
    if (!visible || (scenario && scenario->GetType() == SIM_Scenario::TUTORIAL))
        return;
    // The tooltip is timed and drawn only while the pointer is over the bar.
    if (HasPointer()) {
        m_tooltip->CheckShowTime(*this);
        m_tooltip->Draw();
    }
    DrawNamedFrame("fillbar.dds", 8.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    // The lock icon is centred 10 px in from the right edge, and the value ends 12 px left of that
    // centre.
    const float lockX = static_cast<float>(right) - 10.0f;
    m_lock.PlaceCentred(lockX, static_cast<float>(top + bottom) / 2.0f);
    m_lock.Draw();
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", 16.0f);
    const float y = static_cast<float>(top) - 2.0f;
    const std::string value = ValueText();
    const float valueRight = lockX - 12.0f;
    // A narrow bar keeps the number and drops the label.
    if (static_cast<float>(left + 10 + lib.GetTextWidth(m_label) + 6 + lib.GetTextWidth(value)) <= valueRight)
        lib.SetText(TEXT_ALIGN_LEFT, m_label, static_cast<float>(left + 10), y, 0xFFFFFFFFu, 200.0f);
    // The value is right-aligned in a 200 px box whose right edge is valueRight.
    lib.SetText(TEXT_ALIGN_RIGHT, value, valueRight - 200.0f, y, 0xFFFFFFFFu, 200.0f);
    lib.Render(-1);
}

GUI_FleetSummaryBar::GUI_FleetSummaryBar()
{
    m_background.SetTexture("box_background.jpg");
    Layout();
    GUI_WindowManager::GetInstance().BringToFront(this);
}

GUI_FleetSummaryBar::~GUI_FleetSummaryBar()
{
    DeleteChildren();
}

void GUI_FleetSummaryBar::Layout()
{
    const SIM_Scenario* scenario = GUI_DeploymentGUI::GetInstance().GetScenario();
    QLM_ASSERT(scenario);
    const GRect& map = GUI_DeploymentMap::GetInstance().GetRect();
    // Centres the kWidth bar horizontally over the deployment map, at the top of the screen.
    const float x = static_cast<float>(map.left + map.right) / 2.0f - kWidth / 2.0f;
    SetRect(x, 0.0f, x + kWidth, static_cast<float>(kHeight));
    // Clearing first lets repeated layouts replace the old bars and buttons; every pointer below
    // is reassigned or reset to null.
    DeleteChildren();
    DeleteButtons();
    // Cell i spans columns kCell wide from the bar's left, shrunk by inset on both sides, with top
    // and bottom given as offsets from the bar's top. E.g. cell(2, 5, ...) gives l = left +
    // 2*kCell + 5.
    auto cell = [this](int index, float inset, float topInset, float bottomInset, float& l, float& t, float& r,
                       float& b) {
        l = static_cast<float>(left + index * kCell) + inset;
        r = static_cast<float>(left + (index + 1) * kCell) - inset;
        t = static_cast<float>(top) + topInset;
        b = static_cast<float>(top) + bottomInset;
    };
    float l, t, r, b;
    m_details = new GUI_ButtonText("DEPLOY_SCENARIO_DETAILS", OnDetails, 0);
    m_details->SetTooltipString(GetString("DEPLOY_SCENARIO_DETAILS_TOOLTIP"));
    // Button cells are 20 px tall (6 to 26); bar cells run from 4 px to 4 px short of kHeight.
    cell(0, 10.0f, 6.0f, 26.0f, l, t, r, b);
    m_details->SetRect(l, t, r, b);
    AddButton(m_details);

    m_pilots = new GUI_FleetPilotsBar();
    cell(1, 5.0f, 4.0f, static_cast<float>(kHeight - 4), l, t, r, b);
    m_pilots->SetRect(l, t, r, b);
    AddChild(m_pilots);
    m_cost = new GUI_FleetCostBar();
    cell(2, 5.0f, 4.0f, static_cast<float>(kHeight - 4), l, t, r, b);
    m_cost->SetRect(l, t, r, b);
    AddChild(m_cost);

    // The unlock bar is made only for scenarios that are neither a challenge fleet nor survival;
    // otherwise cell 3 stays empty.
    m_unlock = nullptr;
    if (scenario && !scenario->IsChallengeFleet() && scenario->GetType() != SIM_Scenario::SURVIVAL) {
        m_unlock = new GUI_UnlockBar();
        cell(3, 5.0f, 4.0f, static_cast<float>(kHeight - 4), l, t, r, b);
        m_unlock->SetRect(l, t, r, b);
        AddChild(m_unlock);
    }
    // The supplies button appears only when the scenario lists supply limits, in cell 4.
    m_supplies = nullptr;
    if (scenario && !scenario->GetSupplyLimits().empty()) {
        m_supplies = new GUI_ButtonText("DEPLOY_SCENARIO_SUPPLIES", OnSupplies, 0);
        m_supplies->SetTooltipString(GetString("DEPLOY_SCENARIO_SUPPLIES_TOOLTIP"));
        cell(4, 5.0f, 6.0f, 26.0f, l, t, r, b);
        m_supplies->SetRect(l, t, r, b);
        AddButton(m_supplies);
    }
}

void GUI_FleetSummaryBar::Draw()
{
    if (!visible)
        return;
    m_background.SetSize(static_cast<float>(width), static_cast<float>(height));
    // UVs grow with the bar's size, so a wider bar shows more of the texture instead of stretching
    // it.
    m_background.SetUV(0.0f, 0.0f, static_cast<float>(width) / 1024.0f, static_cast<float>(height) / 1024.0f);
    m_background.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + bottom) / 2.0f);
    m_background.Draw();
    DrawNamedFrame("border_depth.dds", 15.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    // Buttons are drawn after the children, so they lie on top.
    DrawChildren();
    DrawButtons();
}

void GUI_FleetSummaryBar::OnDetails(std::intptr_t)
{
    // Does nothing when the deployment screen has no scenario.
    if (const SIM_Scenario* scenario = GUI_DeploymentGUI::GetInstance().GetScenario())
        OpenMissionSummary(*scenario);
}

void GUI_FleetSummaryBar::OnSupplies(std::intptr_t)
{
    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    SIM_Scenario* scenario = screen.GetScenario();
    if (!scenario || !screen.GetPlayerFleet())
        return;
    // The list beside the map counts what the fleet carries now.
    GUI_SupplyLimits::SetFleetCounter([](const std::string& type) {
        const SIM_DeployedFleet* fleet = GUI_DeploymentGUI::GetInstance().GetPlayerFleet();
        return fleet ? fleet->CountModuleType(type) : 0;
    });
    GUI_SupplyLimits::SetStripClickHandler(SelectDeploymentIconsCarrying);
    // The list is placed at the left edge while the AI fleet is being edited.
    GUI_SupplyLimits::SetAtLeftEdge(screen.IsEditingAIFleet());
    GUI_SupplyLimits::Open(scenario, GUI_SupplyLimits::MODE_DEPLOYMENT);
}
