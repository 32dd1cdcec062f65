// Every text of the deployment screen and the ship designer, and of every
// window they open, fits its box on a small screen and on a tall one,
// with the longest names the shipped content gives: every design placed,
// every hull, every module's popup, every kind of order. Ships are named as
// the sample fleets name them (the design's name and a two-digit number),
// but for the last, named as long as renaming lets a player name a ship.
#include "frontend/GUI_SupplyLimits.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_RCMenuBase.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentIconRCMenu.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_DesignLoader.h"
#include "prep/GUI_DesignStats.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "prep/GUI_HullPicker.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ModulePicker.h"
#include "prep/GUI_ModulePopup.h"
#include "prep/GUI_ModuleStatComparison.h"
#include "prep/GUI_RandomShipName.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "prep/GUI_ShipIcon.h"
#include "prep/GUI_ShipIconRCMenu.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/TextFitGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Adds to TextFitGame the two steps the deployment test needs: filling the zone with a fleet of
// every offered design, and finding the ship whose name is longest.
class TextFitPrep : public TextFitGame {
protected:
    // Every design the picker offers, placed in a row down the zone (the
    // longest named last) and named after its design and a two-digit number.
    void PlaceEveryDesign()
    {
        // The last ship gets a PlayersName of GUI_RandomShipName::kMaxNameLength characters, so
        // that name is allowed to be drawn cut to end in "..."; this is set before any ship is
        // placed, so every frame stepped below already accepts it.
        m_check.AllowCut(PlayersName(GUI_RandomShipName::kMaxNameLength));
        GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
        std::vector<const SIM_ShipDesign*> designs;
        // Only icons of kind DESIGN in the picker's visible list are gathered; any other kind of
        // icon is passed over.
        for (const GUI_ShipIcon* icon : GUI_DeploymentDesignPicker::GetOpen()->GetVisibleIcons())
            if (icon->GetKind() == GUI_ShipIcon::DESIGN)
                designs.push_back(icon->GetDesign());
        // The stable sort orders by name length and keeps the picker's order among names of equal
        // length, so the longest name is placed last, at the bottom of the zone.
        std::stable_sort(designs.begin(), designs.end(), [](const SIM_ShipDesign* a, const SIM_ShipDesign* b) {
            return a->GetGuiName().size() < b->GetGuiName().size();
        });
        // Repeats the shortest-named design at the front until there are 11, so the fleet always
        // has at least 11 ships; with 4 designs, the first is inserted 7 more times. An empty list
        // stays empty and places nothing.
        while (!designs.empty() && designs.size() < 11)
            designs.insert(designs.begin(), designs.front());
        const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
        const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
        for (size_t i = 0; i < designs.size(); ++i) {
            // Every ship stands at the zone's horizontal middle, and y is the centre of band i
            // when the zone's height is split into designs.size() bands: with top 100, bottom 320
            // and 11 ships, ship 0 sits at 100 + 220 * 0.5 / 11 = 110 and ship 10 at 100 + 220 *
            // 10.5 / 11 = 310.
            const float x = static_cast<float>(zone.left + (zone.right - zone.left) / 2);
            const float y = static_cast<float>(zone.top) +
                            static_cast<float>(zone.bottom - zone.top) * (static_cast<float>(i) + 0.5f) /
                                static_cast<float>(designs.size());
            screen.PlaceShip(designs[i], x, y);
            // Only when placing made a current icon is it moved to the map point under (x, y) and
            // renamed; numbering from 10 gives names like "design 10", "design 11" for the ships
            // before the last.
            if (GUI_DeploymentIcon* icon = GetCurrentDeploymentIcon()) {
                icon->SetMapPosition(map.ScreenToMapX(x), map.ScreenToMapY(y));
                // Named as the sample fleets name their ships, past the
                // ninth; the last as a player names it (PlayersName).
                icon->GetShip()->name = i + 1 < designs.size()
                                            ? designs[i]->GetGuiName() + " " + std::to_string(10 + i)
                                            : PlayersName(GUI_RandomShipName::kMaxNameLength);
            }
            // Each placement is settled, with nothing left dragged or pending deletion and one
            // frame drawn, before the next ship is placed.
            DropDraggedDeploymentIcons();
            ProcessPendingIconDeletions();
            Frames(1);
        }
    }

    // Returns the icon whose ship name has the most characters, the first found on a tie, or
    // nullptr when there are no icons; after PlaceEveryDesign this is the ship with the
    // player-length name.
    static GUI_DeploymentIcon* LongestNamed()
    {
        GUI_DeploymentIcon* longest = nullptr;
        for (GUI_DeploymentIcon* icon : GetDeploymentIcons())
            if (!longest || icon->GetShip()->name.size() > longest->GetShip()->name.size())
                longest = icon;
        return longest;
    }
};

} // namespace

TEST_P(TextFitPrep, DeploymentAndItsWindows)
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName("supply1");
    ASSERT_NE(scenario, nullptr);
    GUI_DeploymentGUI::Open(scenario, false, 15);
    SettleTransition();
    DropAllLessons();
    ExpectFits("deployment, no fleet");
    PlaceEveryDesign();
    // PlaceEveryDesign pads the fleet to 11, so fewer icons here means some placement made no
    // icon.
    ASSERT_GE(GetDeploymentIcons().size(), 11u);
    RestMouse();
    ExpectFits("deployment with a fleet");

    GUI_DeploymentIcon* longest = LongestNamed();
    GUI_DeploymentDetails::Open(longest->GetShip());
    Frames(1);
    ExpectFits("orders of " + longest->GetShip()->name);
    ExpectShows(longest->GetShip()->name, "orders");
    // Ship details are shown for every loaded design, not only those the picker offered.
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
        GUI_DeploymentDetails::OpenShipDetails(design);
        Frames(1);
        ExpectFits("ship details of " + design->GetName());
    }
    GUI_DeploymentDetails::CloseShipDetails();

    GUI_BehaviourPicker::Open(&longest->GetShip()->orders);
    Frames(1);
    ExpectFits("order picker");
    CloseModals();
    // The ship's details are opened again before each order editor, so every editor is checked
    // over the same ship however the previous CloseModals left the screen.
    for (const SIM_BehaviourType* type : SIM_BehaviourType::GetList()) {
        GUI_DeploymentDetails::Open(longest->GetShip());
        GUI_BehaviourEditor::Open(type);
        Frames(1);
        ExpectFits("order editor for " + type->GetName());
        CloseModals();
    }

    // The ship's menu, and the dialogs it opens.
    GUI_DeploymentDetails::Open(longest->GetShip());
    // The ship with the longest name is right-clicked, so the menu and the rename dialog are both
    // checked with that name.
    RightClick(*longest);
    auto* menu = dynamic_cast<GUI_DeploymentIconRCMenu*>(GUI_RCMenuBase::GetOpen());
    ASSERT_NE(menu, nullptr);
    ExpectFits("ship menu");
    ExpectShows(longest->GetShip()->name, "ship menu");
    Click(*menu->GetRenameButton());
    ExpectFits("rename");
    ExpectShows(longest->GetShip()->name, "rename");
    CloseModals();
    // Only the first icon whose ship has a quantity above 1 is tried; the squadron dialog is
    // checked only when its menu offers that button, and the loop ends after that icon either way.
    for (GUI_DeploymentIcon* icon : GetDeploymentIcons())
        if (icon->GetShip()->quantity > 1) {
            RightClick(*icon);
            if (auto* fighterMenu = dynamic_cast<GUI_DeploymentIconRCMenu*>(GUI_RCMenuBase::GetOpen());
                fighterMenu && fighterMenu->GetSquadronButton()) {
                Click(*fighterMenu->GetSquadronButton());
                ExpectFits("squadron size");
                CloseModals();
            }
            break;
        }

    // A design's menu in the picker.
    for (const GUI_ShipIcon* icon : GUI_DeploymentDesignPicker::GetOpen()->GetVisibleIcons())
        if (icon->GetKind() == GUI_ShipIcon::DESIGN) {
            RightClick(*icon);
            ExpectFits("design menu");
            CloseModals();
            break;
        }

    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    // Difficulty button 2 opens a question, which is checked and then dismissed.
    Click(*screen.GetDifficultyButton(2));
    ExpectFits("difficulty question");
    CloseModals();
    // The supplies and details buttons are checked only when the summary bar has them; the supply
    // limits are shut with their own Close rather than CloseModals.
    if (screen.GetSummaryBar()->GetSuppliesButton()) {
        Click(*screen.GetSummaryBar()->GetSuppliesButton());
        RestMouse();
        ExpectFits("supplies");
        GUI_SupplyLimits::Close();
    }
    if (screen.GetSummaryBar()->GetDetailsButton()) {
        Click(*screen.GetSummaryBar()->GetDetailsButton());
        RestMouse();
        ExpectFits("mission details");
        CloseModals();
    }
    GUI_DeploymentControlPanel::OpenSaveDeploymentDialog();
    Frames(1);
    ExpectFits("save deployment");
    CloseModals();
    GUI_DeploymentControlPanel::OpenLoadDeploymentDialog();
    Frames(1);
    ExpectFits("load deployment");
    CloseModals();
    // FIGHT over the limits asks first.
    Click(*screen.GetFightButton());
    ExpectFits("fight question");
    CloseModals();
}

TEST_P(TextFitPrep, DesignerAndItsWindows)
{
    // The same mode 15 the deployment test opens its screen with.
    Game::GetInstance().SetMode(15);
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
    SettleTransition();
    DropAllLessons();
    ExpectFits("designer");
    GUI_ShipDesignGUI& designer = GUI_ShipDesignGUI::GetInstance();

    // The hull picker is checked once with this race's hulls and once with every race's.
    for (bool allRaces : {false, true}) {
        GUI_HullPicker::Open(GUI_HullPicker::DESIGNER, allRaces);
        Frames(1);
        ExpectFits(allRaces ? "hull picker, every race" : "hull picker");
        CloseModals();
    }
    // Each shipped design, and every tab of the module picker with it.
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
        designer.LoadDesign(design);
        Frames(1);
        ExpectFits("designer with " + design->GetName());
    }
    // Tabs are numbered 0 to TAB_COUNT - 1 and each one is drawn before it is checked.
    for (int tab = 0; tab < GUI_ModulePicker::TAB_COUNT; ++tab) {
        GUI_ModulePicker::OnTab(tab);
        Frames(1);
        ExpectFits("module picker tab " + std::to_string(tab));
    }
    // Every module in the details under the picker: its description and rows.
    GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen();
    ASSERT_NE(details, nullptr);
    for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        details->SetModule(type);
        Frames(1);
        ExpectFits("module details of " + type->GetName());
    }
    // The details go back to the loaded design's first module before the figures window is toggled
    // open and then toggled shut again.
    details->ShowDesignsFirstModule();
    GUI_DesignStats::Toggle();
    Frames(1);
    ExpectFits("design figures");
    GUI_DesignStats::Toggle();

    // Every module's popup, and the comparison of each of its figures.
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        // Each popup is opened against the design left loaded by the loop above.
        GUI_ModulePopup::Open(type, designer.GetDesign());
        Frames(1);
        ExpectFits("popup of " + type->GetName());
        CloseModals();
    }
    // One comparison window per data item of each module type, opened with that item's stat name,
    // kind and multiplier.
    for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
        for (const SIM_ShipModuleType::DataItem& item : type->GetDataItems()) {
            GUI_ModuleStatComparison::Open(type, item.statName, item.kind, item.multiplier);
            Frames(1);
            ExpectFits("comparison of " + item.statName + " for " + type->GetName());
            CloseModals();
        }

    // The design loader and the save dialog are checked with the content's own names.
    GUI_ShipDesignSummary::OpenLoadDesignDialog();
    Frames(1);
    ExpectFits("design loader");
    CloseModals();
    GUI_ShipDesignSummary::OpenSaveDesignDialog();
    Frames(1);
    ExpectFits("save design");
    CloseModals();
}

// Runs both tests at every screen size the text-fit walks cover.
INSTANTIATE_TEXT_FIT_SIZES(TextFitPrep);
