// The open campaign windows follow the campaign. With the managers, a
// fleet's window, its shipyard, a ship's window and log and the planet's
// window open, the campaign is changed by each road the screens offer (a
// squadron of sixteen bought, a merge on the map, a split, a squadron
// resized, a scrap, renames, damage and repairs, a move, Next Turn); after
// each, every window still open draws the texts that the same window opened
// afresh draws: its rows, counts, names and figures as they are now.
#include "CampaignScreenGame.h"

#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_CampaignFleetManagerStrip.h"
#include "campaign/gui/GUI_CampaignRepairs.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignSquadronSize.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_EndTurn.h"
#include "campaign/gui/GUI_FleetRename.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/gui/GUI_ScrapShip.h"
#include "campaign/gui/GUI_ShipsLog.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/sim/SIM_CampaignFleetMerger.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "gui/GUI_WindowManager.h"
#include "support/TextFitCheck.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class CampaignWindowsFollow : public CampaignScreenGame {
protected:
    void SetUp() override
    {
        CampaignScreenGame::SetUp();
        StartCampaign("followtest");
        home = Homeworld();
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override { Quit(); }

    SIM_CampaignEncounter* home = nullptr;
};

// A kind of window: the open one (or null) and how a player opens it afresh.
struct Kind {
    const char* name;
    std::function<GUI_WindowBase*()> find;
    std::function<void()> open;
    std::function<void()> close;
    // Managers stay open whatever changes, but for the end of a turn.
    bool staysOpen = false;
};

// The texts one frame draws inside the window, sorted: what the player reads there.
std::vector<std::string> TextsOf(TextFitCheck& check, const GUI_WindowBase* window)
{
    check.CheckFrame("follow");
    std::vector<std::string> texts;
    for (const TextFitCheck::Recorded& r : check.Texts())
        if (std::find(r.owners.begin(), r.owners.end(), static_cast<const void*>(window)) != r.owners.end())
            texts.push_back(r.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The row the fleet manager draws for the fleet, or null.
const GUI_CampaignFleetManagerStrip* RowOf(const SIM_CampaignFleet* fleet)
{
    const GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    if (!manager)
        return nullptr;
    for (const auto& strip : manager->GetStrips())
        if (auto* row = dynamic_cast<const GUI_CampaignFleetManagerStrip*>(strip.get()); row && row->GetFleet() == fleet)
            return row;
    return nullptr;
}

TEST_F(CampaignWindowsFollow, EveryOpenWindowShowsTheCampaignAsItIsAfterEachRoad)
{
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    progress.cash = 500000;
    progress.crew = 5000;
    SIM_ShipDesign* fighter = SIM_ShipDesign::Find("fed_sample_fighter");
    ASSERT_NE(fighter, nullptr);
    SIM_CampaignFleet* a = AddFleet(home);
    SIM_CampaignShip* flagship = a->GetShips()[0];
    SIM_CampaignShip* second = AddTestShip(a, "fed_ai_escort", "Second");
    SIM_CampaignShip* wing = AddTestShip(a, "fed_sample_fighter", "Wing");
    wing->quantity = 6;
    a->RecalculateTotals();
    SIM_CampaignFleet* b = AddFleet(home);
    b->guiName = "Reserve Fleet";
    const int aId = a->id;
    const int flagshipId = flagship->id;
    ASSERT_TRUE(progress.Save());
    const auto fleetA = [&] { return progress.FindFleet(aId); };
    const auto ship = [&] { return SIM_CampaignShip::FindByID(flagshipId); };

    std::vector<Kind> kinds = {
        {"fleet manager", [] { return GUI_CampaignFleetManager::GetOpen(); },
         [] { GUI_CampaignFleetManager::Open(); }, [] { GUI_CampaignFleetManager::CloseOpen(); }, true},
        {"income manager", [] { return GUI_IncomeManager::GetOpen(); }, [] { GUI_IncomeManager::Open(); },
         [] { GUI_IncomeManager::CloseOpen(); }, true},
        {"recruitment manager", [] { return GUI_RecruitmentManager::GetOpen(); },
         [] { GUI_RecruitmentManager::Open(); }, [] { GUI_RecruitmentManager::CloseOpen(); }, true},
        {"fleet's window", [&] { return GUI_CampaignFleetDetails::FindForFleet(fleetA()); },
         [&] { GUI_CampaignFleetDetails::ShowForFleet(fleetA()); },
         [&] { GUI_CampaignFleetDetails::CloseForFleet(fleetA()); }},
        {"shipyard", [] { return GUI_Shipyard::GetOpen(); },
         [&] {
             GUI_Shipyard::Open(home, fleetA());
             GUI_Shipyard::SelectDesignInOpen(fighter);
         },
         [] { GUI_Shipyard::CloseOpen(); }},
        {"ship's window", [] { return GUI_CampaignShipDetails::GetOpen(); },
         [&] { GUI_CampaignShipDetails::Open(ship()); }, [] { GUI_CampaignShipDetails::CloseOpen(); }},
        {"ship's log", [] { return GUI_ShipsLog::GetOpen(); }, [&] { GUI_ShipsLog::Open(ship()); },
         [] { GUI_ShipsLog::CloseOpen(); }},
        {"planet's window", [] { return GUI_EncounterDetails::GetOpen(); }, [&] { ShowEncounterDetails(home); },
         [] { CloseEncounterDetails(); }},
    };
    for (const Kind& kind : kinds)
        kind.open();
    Frames(1);
    for (const Kind& kind : kinds)
        ASSERT_NE(kind.find(), nullptr) << kind.name;
    // No pointer over a control: no tooltip or hover in what is read.
    MoveMouse(kWidth - 1, kHeight - 1);
    TextFitCheck check;

    // After a road: each window still open reads as it would opened anew
    // (which then stays open for the next road).
    const auto expectFollowed = [&](const std::string& road, bool turnEnded = false) {
        for (const Kind& kind : kinds) {
            GUI_WindowBase* open = kind.find();
            if (!open) {
                EXPECT_TRUE(!kind.staysOpen || turnEnded) << kind.name << " closed after " << road;
                continue;
            }
            const std::vector<std::string> shown = TextsOf(check, open);
            kind.close();
            Frames(1);
            ASSERT_EQ(kind.find(), nullptr) << kind.name;
            kind.open();
            GUI_WindowBase* fresh = kind.find();
            ASSERT_NE(fresh, nullptr) << kind.name << " after " << road;
            EXPECT_FALSE(shown.empty()) << kind.name << " after " << road;
            EXPECT_EQ(shown, TextsOf(check, fresh)) << kind.name << " after " << road;
        }
    };

    // Sixteen fighters bought at the yard: a new squadron in the fleet.
    ASSERT_EQ(GUI_Shipyard::GetOpen()->GetSelectedDesign(), fighter);
    ASSERT_EQ(GUI_Shipyard::GetBuildQuantity(), 16);
    ASSERT_TRUE(GUI_Shipyard::GetOpen()->GetBuildButton()->enabled);
    const std::string countsBefore = RowOf(a)->GetSecondText();
    Click(*GUI_Shipyard::GetOpen()->GetBuildButton());
    ASSERT_EQ(a->GetShips().size(), 4u);
    ASSERT_EQ(a->GetShips().back()->quantity, 16);
    Frames(1);
    ASSERT_NE(RowOf(a), nullptr);
    EXPECT_NE(RowOf(a)->GetSecondText(), countsBefore) << "the open manager counts the new squadron";
    expectFollowed("a squadron bought");

    // The reserve dropped on the fleet on the map: one fleet, one row.
    SIM_CampaignFleetMerger::SetMergePair(b, a);
    Frames(2);
    ASSERT_EQ(a->GetShips().size(), 5u);
    expectFollowed("a merge on the map");

    // A ship let go outside every fleet window: a fleet of its own.
    SIM_CampaignFleet* split = second->DetachToNewFleet();
    ASSERT_NE(split, nullptr);
    Frames(1);
    EXPECT_NE(RowOf(split), nullptr) << "the split-off fleet has its row at once";
    expectFollowed("a split");

    // A squadron made smaller.
    GUI_CampaignSquadronSize::Open(wing);
    Frames(1);
    ASSERT_NE(GUI_CampaignSquadronSize::GetOpen(), nullptr);
    GUI_CampaignSquadronSize::GetOpen()->SetSliderValue(0.0f);
    GUI_CampaignSquadronSize::CloseOpen();
    ASSERT_EQ(wing->quantity, 1);
    expectFollowed("a squadron resized");

    // The split-off fleet's only ship scrapped: the fleet goes.
    const int splitId = split->id;
    ASSERT_TRUE(GUI_ScrapShip::Scrap(second));
    ASSERT_EQ(progress.FindFleet(splitId), nullptr);
    expectFollowed("a scrap");

    // The fleet and its flagship renamed through their dialogs.
    GUI_FleetRename::Open(a);
    GUI_FleetRename::GetOpen()->GetField()->SetText("Home Guard");
    Click(*GUI_FleetRename::GetOpen()->GetOkButton());
    ASSERT_EQ(a->GetName(), "Home Guard");
    GUI_FleetRename::OpenForShip(flagship);
    GUI_FleetRename::GetOpen()->GetField()->SetText("Steadfast");
    Click(*GUI_FleetRename::GetOpen()->GetOkButton());
    ASSERT_EQ(flagship->name, "Steadfast");
    expectFollowed("renames");

    // A battle's damage on the flagship (saved as a battle's result is), then
    // repaired in the yard's dock.
    SIM_CampaignModuleState& module = *flagship->modules[0];
    module.damage.push_back({"dent", module.GetHitPoints() * 0.5f, 100});
    module.RecalculateIntegrity();
    flagship->RecalculateIntegrity();
    flagship->log->AddRepairEntry(0.0f, flagship->integrity);
    ASSERT_TRUE(progress.Save());
    expectFollowed("damage");
    GUI_CampaignRepairs* repairs = GUI_CampaignRepairs::Open(a);
    ASSERT_NE(repairs, nullptr);
    repairs->RepairEntry(module, 0);
    Frames(1);
    EXPECT_EQ(module.damage.size(), 0u);
    expectFollowed("a repair");
    GUI_CampaignRepairs::CloseOpen();
    Frames(1);
    expectFollowed("the dock closed");

    // The fleet sent against the planet next door, as a drop on it does.
    SIM_CampaignEncounter* target = EnemyNeighbour(home);
    ASSERT_NE(target, nullptr);
    a->MarkMoved();
    SendTestAttack(a, target);
    a->LogWarp(home, target);
    ASSERT_TRUE(progress.Save());
    expectFollowed("an attack ordered");

    // Next Turn: what the turn closes is closed; what stays follows.
    Click(*GUI_CampaignMap::Get()->GetBottomPanel()->GetNextTurnButton());
    SettleTransition();
    Frames(2);
    GUI_EndTurn::CloseOpen();
    Frames(1);
    EXPECT_EQ(progress.turn, 1);
    expectFollowed("Next Turn", true);
}

} // namespace
