// The shipyard, the planet's facility panels, fleet windows with their ship
// tiles and the ship dialogs, used headless through the real game with the
// mouse as the player uses them.
#include "CampaignScreenGame.h"

#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignDesignDetails.h"
#include "campaign/gui/GUI_CampaignDesignIcon.h"
#include "campaign/gui/GUI_CampaignDesignPicker.h"
#include "campaign/gui/GUI_CampaignFacility.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignModuleIcon.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/gui/GUI_CampaignShipSummary.h"
#include "campaign/gui/GUI_CampaignSquadronSize.h"
#include "campaign/gui/GUI_CampaignStats.h"
#include "campaign/gui/GUI_CampaignUIMemory.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_EndTurn.h"
#include "campaign/gui/GUI_FleetRename.h"
#include "campaign/gui/GUI_ScrapShip.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/gui/GUI_ShipyardQuantity.h"
#include "prep/GUI_DeploymentShipDetails.h"
#include "frontend/GUI_OptionsSlider.h"
#include "engine/LibText.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/gui/GUI_ShipsLog.h"
#include "campaign/sim/SIM_CampaignBattleManager.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "campaign/sim/SIM_CampaignShipyard.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/D3DEngine.h"
#include "engine/GFileList.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_ModuleIconRCMenu.h"
#include "prep/GUI_ModulePopup.h"
#include "campaign/gui/GUI_CampaignRefit.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "engine/APP_UserFolders.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/ErrorLog.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// Fixture for every test here: each one starts a fresh campaign named "yardtest" and keeps its
// homeworld in home. TearDown quits the game after each test. The helpers are static and read the
// campaign through SIM_CampaignProgress::GetInstance, so they only work while a campaign runs.
class Shipyard : public CampaignScreenGame {
protected:
    // The base setup runs first, then the campaign is started, and only then is the homeworld
    // looked up. The ASSERT stops the test here when the campaign has no homeworld, so no test
    // body runs with a null home.
    void SetUp() override
    {
        CampaignScreenGame::SetUp();
        StartCampaign("yardtest");
        home = Homeworld();
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override { Quit(); }

    // Searches the facility panels of the open encounter-details window and returns the first
    // whose facility type has the given class. It returns null when no details window is open or
    // when no panel matches. Callers open the details and run a frame before calling it.
    static GUI_CampaignFacility* PanelOfClass(int facilityClass)
    {
        GUI_EncounterDetails* details = GUI_EncounterDetails::GetOpen();
        if (!details)
            return nullptr;
        for (GUI_CampaignFacility* p : details->GetFacilityPanels())
            if (p->GetFacility()->GetType()->facilityClass == facilityClass)
                return p;
        return nullptr;
    }

    // Counts every fleet in the campaign, not only the homeworld's. The tests compare this count
    // before and after an action to see whether a fleet was made or removed.
    static size_t FleetCount() { return SIM_CampaignProgress::GetInstance().GetFleets().size(); }

    // Builds a ship straight into the sim, so no cash or crew is spent. The design is looked up by
    // its file name. The id comes from GetNextFreeID, and the name "Tile" is what the rename test
    // expects to find in the field. The quantity is the squadron size for fighters and 1 for other
    // ships. InitModuleStates runs once the design is set, before the ship joins the fleet.
    static SIM_CampaignShip* AddShip(SIM_CampaignFleet* fleet, const char* design, int quantity)
    {
        auto* ship = new SIM_CampaignShip();
        ship->SetDesign(SIM_ShipDesign::Find(design));
        ship->id = SIM_CampaignShip::GetNextFreeID();
        ship->name = "Tile";
        ship->quantity = quantity;
        ship->InitModuleStates();
        fleet->AddShip(ship);
        return ship;
    }

    // Writes the midpoint of an element's rectangle as floats, used as the press or release point
    // for drags and mouse moves. For example, left 100 and right 164 give x = 132.
    static void Centre(const GUI_BaseElement& e, float& x, float& y)
    {
        x = (e.left + e.right) * 0.5f;
        y = (e.top + e.bottom) * 0.5f;
    }

    // Set in SetUp. The tests rely on it being player territory with a shipyard, since its yard
    // panel's button is expected enabled.
    SIM_CampaignEncounter* home = nullptr;
};

TEST_F(Shipyard, ANewcomerBuildsAShipAtTheHomeShipyardAndKeepsTheFleet)
{
    ShowEncounterDetails(home);
    // One frame lets the details window lay out its facility panels before PanelOfClass looks
    // through them.
    Frames(1);
    GUI_CampaignFacility* yard = PanelOfClass(SIM_CampaignFacilityType::SHIPYARD);
    ASSERT_NE(yard, nullptr);
    ASSERT_TRUE(yard->GetButton()->enabled);
    // The count is taken before the click because opening the yard from its panel creates the
    // fleet it builds into: one more fleet, still without ships.
    const size_t fleets = FleetCount();
    Click(*yard->GetButton());
    GUI_Shipyard* shipyard = GUI_Shipyard::GetOpen();
    ASSERT_NE(shipyard, nullptr);
    SIM_CampaignFleet* fleet = shipyard->GetFleet();
    EXPECT_EQ(FleetCount(), fleets + 1);
    EXPECT_TRUE(fleet->GetShips().empty());
    // The yard names the fleet it builds: new until it holds a ship.
    EXPECT_EQ(shipyard->GetFleetLine(), std::string(GetString("CAMP_SHIPYARD_INTO_NEW")) + " " + fleet->GetName());
    // The race's designs are listed behind the new-design icon, the first chosen.
    GUI_CampaignDesignPicker* picker = shipyard->GetPicker();
    // The picker lists the race's designs. Its first icon is the new-design tile, which carries no
    // design.
    ASSERT_FALSE(picker->GetDesigns().empty());
    EXPECT_TRUE(picker->GetIcons().front()->IsNewDesign());
    EXPECT_EQ(shipyard->GetSelectedDesign(), picker->GetDesigns().front());

    // Choose the cruiser by its tile and build it.
    GUI_CampaignDesignIcon* cruiserIcon = nullptr;
    // The null check skips the new-design tile. If several designs have a class-0 hull, the last
    // one in the list is kept.
    for (GUI_CampaignDesignIcon* icon : picker->GetIcons())
        if (icon->GetDesign() && icon->GetDesign()->GetHull()->GetClass() == 0)
            cruiserIcon = icon;
    ASSERT_NE(cruiserIcon, nullptr);
    SIM_ShipDesign* cruiser = cruiserIcon->GetDesign();
    Click(*cruiserIcon);
    ASSERT_EQ(shipyard->GetSelectedDesign(), cruiser);
    // A single cruiser hides the quantity panel; the fighter test below shows it appearing for a
    // squadron.
    EXPECT_FALSE(shipyard->GetQuantityPanel()->visible);
    ASSERT_TRUE(shipyard->GetBuildButton()->enabled);
    // Cash and crew are read just before Build, so each drop is exactly one cruiser: its cost
    // truncated to int, and its crew requirement.
    const int cash = SIM_CampaignProgress::GetInstance().cash;
    const int crew = SIM_CampaignProgress::GetInstance().crew;
    Click(*shipyard->GetBuildButton());
    ASSERT_EQ(fleet->GetShips().size(), 1u);
    EXPECT_EQ(fleet->GetShips()[0]->design, cruiser);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().cash, cash - static_cast<int>(cruiser->GetCost()));
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().crew, crew - cruiser->GetCrewRequired());
    // A frame passes before the fleet line is checked again; the line now says "into" this fleet
    // rather than "into new".
    Frames(1);
    EXPECT_EQ(shipyard->GetFleetLine(), std::string(GetString("CAMP_SHIPYARD_INTO")) + " " + fleet->GetName());

    // Closing keeps the fleet that got a ship.
    Click(*shipyard->GetCloseButton());
    Frames(1);
    EXPECT_EQ(GUI_Shipyard::GetOpen(), nullptr);
    EXPECT_EQ(FleetCount(), fleets + 1);
    EXPECT_NE(SIM_CampaignProgress::GetInstance().FindFleet(fleet->id), nullptr);

    // The button toggles: pressed twice, the yard closes and no empty fleet remains.
    ShowEncounterDetails(home);
    Frames(1);
    yard = PanelOfClass(SIM_CampaignFacilityType::SHIPYARD);
    Click(*yard->GetButton());
    ASSERT_NE(GUI_Shipyard::GetOpen(), nullptr);
    EXPECT_EQ(FleetCount(), fleets + 2);
    Click(*yard->GetButton());
    Frames(1);
    EXPECT_EQ(GUI_Shipyard::GetOpen(), nullptr);
    EXPECT_EQ(FleetCount(), fleets + 1);
    CloseEncounterDetails();
}

TEST_F(Shipyard, ASquadronCostsPerFighterAndNeedsOneCrewEach)
{
    // With a null second argument, AddFleet gives a fleet with no ships here: after one build
    // below it holds exactly one.
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    GUI_Shipyard* yard = GUI_Shipyard::Open(home, fleet);
    SIM_ShipDesign* fighter = SIM_ShipDesign::Find("fed_sample_fighter");
    ASSERT_NE(fighter, nullptr);
    // Choosing a fighter shows the quantity panel, and the build quantity starts at a full
    // squadron of 16.
    yard->SelectDesign(fighter);
    ASSERT_TRUE(yard->GetQuantityPanel()->visible);
    EXPECT_EQ(GUI_Shipyard::GetBuildQuantity(), 16);
    GUI_CampaignShipSummary* summary = yard->GetDetails()->GetSummary();
    // The summary is titled with the design's display name; the second check guards that the two
    // names differ, so the first one proves something.
    EXPECT_EQ(summary->GetTitle(), fighter->GetGuiName()) << "its display name, not its file's";
    EXPECT_NE(summary->GetTitle(), fighter->GetName());
    // One crew per fighter: 16 fighters show "16".
    EXPECT_EQ(summary->GetCrewText(), "16");
    EXPECT_EQ(summary->GetCostText(), GUI_CampaignShipSummary::CostText(fighter->GetCost(), 16, true));
    // Squadron form: 45 CR × 16 = 720, shown as "45 CR ( X 16 = 720 CR)". Single form: 1234.9 is
    // truncated to 1,234, with a thousands comma.
    EXPECT_EQ(GUI_CampaignShipSummary::CostText(45.0f, 16, true), "45 CR ( X 16 = 720 CR)");
    EXPECT_EQ(GUI_CampaignShipSummary::CostText(1234.9f, 16, false), "1,234 CR");
    // One frame lays out the summary before its text is measured.
    Frames(1);
    {
        // The squadron's sum keeps clear of its "Cost" label, smaller but
        // still readable; a single ship's cost stays at full size.
        LibText& text = LibText::GetInstance();
        // Measures with the font and size the summary uses. The label's right edge is the
        // summary's left + 10 padding + the label's width.
        text.SetFont("zekton16.dds", GUI_CampaignShipSummary::kFontSize);
        const int labelRight = summary->left + 10 + text.GetTextWidth(GetString("CAMP_SUM_COST"));
        // Precondition: at full size the squadron sum would overrun the label. Without it, the
        // shrink checks below would pass trivially.
        ASSERT_GT(labelRight + GUI_CampaignShipSummary::kLabelGap + text.GetTextWidth(summary->GetCostText()),
                  summary->right - 10)
            << "at full size the sum would reach the label";
        // The shrunk size lies between kMinFontSize and kFontSize, and at that size label, gap and
        // sum fit inside right − 10.
        const float size = summary->GetCostSize();
        EXPECT_LT(size, GUI_CampaignShipSummary::kFontSize);
        EXPECT_GE(size, GUI_CampaignShipSummary::kMinFontSize);
        text.SetFont("zekton16.dds", size);
        EXPECT_LE(labelRight + GUI_CampaignShipSummary::kLabelGap + text.GetTextWidth(summary->GetCostText()),
                  summary->right - 10);
        // The caption stands left of the slider, clear of the knob at its left end.
        GUI_ShipyardQuantity* panel = yard->GetQuantityPanel();
        // The caption is the slider's label followed by the quantity in brackets, here " (16)".
        text.SetFont("zekton16.dds", GUI_ShipyardQuantity::kFontSize);
        EXPECT_EQ(panel->GetCaption(), GetString("GUI_SQUADRON_SLIDER") + std::string(" (16)"));
        const int captionRight = panel->left + GUI_ShipyardQuantity::kCaptionLeft + text.GetTextWidth(panel->GetCaption());
        // The knob is centred on the track's left end at value 0 and extends half its size past
        // it, so the caption has to end left of that point.
        EXPECT_LT(captionRight, panel->GetSlider()->GetTrack().left - GUI_OptionsSlider::kKnobSize / 2);
        EXPECT_LE(panel->GetSlider()->GetTrack().right, panel->right);
        // The knob stays vertically inside the panel at both edges.
        EXPECT_GE(panel->GetSlider()->GetKnobY() - GUI_OptionsSlider::kKnobSize / 2, panel->top);
        EXPECT_LE(panel->GetSlider()->GetKnobY() + GUI_OptionsSlider::kKnobSize / 2, panel->bottom);
        // A cruiser brings the cost text back to full size. The fighter is then chosen again so
        // the rest of the test concerns the squadron.
        SIM_ShipDesign* cruiser = SIM_ShipDesign::Find("fed_sample_cruiser");
        ASSERT_NE(cruiser, nullptr);
        yard->SelectDesign(cruiser);
        Frames(1);
        EXPECT_EQ(summary->GetCostSize(), GUI_CampaignShipSummary::kFontSize);
        yard->SelectDesign(fighter);
        Frames(1);
    }

    // Crew for 15 fighters but not 16: refused for crew, then the slider's left end builds one.
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // Progress is changed directly, so the state is recomputed by the explicit UpdateBuildButton
    // call. 15 crew is short of the 16 a full squadron needs, so the result is NO_CREW.
    progress.crew = 15;
    yard->UpdateBuildButton();
    EXPECT_EQ(yard->GetBuildState(), GUI_Shipyard::NO_CREW);
    EXPECT_FALSE(yard->GetBuildButton()->enabled);
    // Slider mapping as checked: 0 gives 1, 1 gives 16, and 0.99 gives 15, so just below the top
    // the count rounds down.
    EXPECT_EQ(GUI_ShipyardQuantity::QuantityFromSlider(0.0f), 1);
    EXPECT_EQ(GUI_ShipyardQuantity::QuantityFromSlider(1.0f), 16);
    EXPECT_EQ(GUI_ShipyardQuantity::QuantityFromSlider(0.99f), 15);
    // With the slider at its left end the build quantity is 1. That fits within 15 crew, so Build
    // is enabled, and building takes one crew: 15 becomes 14.
    yard->GetQuantityPanel()->SetSliderValue(0.0f);
    EXPECT_EQ(GUI_Shipyard::GetBuildQuantity(), 1);
    EXPECT_TRUE(yard->GetBuildButton()->enabled);
    Click(*yard->GetBuildButton());
    ASSERT_EQ(fleet->GetShips().size(), 1u);
    EXPECT_EQ(fleet->GetShips()[0]->quantity, 1);
    EXPECT_EQ(progress.crew, 14);

    // The fleet sent off while the yard stays open: Build gives it no ship
    // and the button says why.
    ASSERT_TRUE(yard->GetBuildButton()->enabled);
    ASSERT_FALSE(home->neighbours.empty());
    fleet->SetLocation(home->neighbours.front());
    const int cash = progress.cash;
    Click(*yard->GetBuildButton());
    EXPECT_EQ(fleet->GetShips().size(), 1u);
    EXPECT_EQ(progress.cash, cash);
    EXPECT_EQ(yard->GetBuildState(), SIM_CampaignShipyard::FLEET_AWAY);
    EXPECT_FALSE(yard->GetBuildButton()->enabled);
    ASSERT_NE(yard->GetBuildButton()->GetTooltip(), nullptr);
    EXPECT_EQ(yard->GetBuildButton()->GetTooltip()->GetLines().front(), GetString("SHIPYARD_FLEETAWAY_TOOLTIP"));
    // The fleet is put back so that the next check concerns only cash and crew.
    fleet->SetLocation(home);

    // Too little of both: the cash is named.
    progress.cash = 0;
    progress.crew = 0;
    yard->UpdateBuildButton();
    EXPECT_EQ(yard->GetBuildState(), GUI_Shipyard::NO_CASH);
    // The fleet now holds a ship, so closing the yard leaves it in the campaign.
    GUI_Shipyard::CloseOpen();
    Frames(1);
    // Opened for a fleet that has ships, the yard never deletes it.
    EXPECT_NE(SIM_CampaignProgress::GetInstance().FindFleet(fleet->id), nullptr);
}

TEST_F(Shipyard, DesignIconsGiveTheLastFailingReasonAndAFighterYardRefusesCruisers)
{
    using Icon = GUI_CampaignDesignIcon;
    // StateFor is checked case by case. With the last argument true, cash 99 against a cost of 100
    // gives NO_CASH. When the crew argument drops to 4 as well, the icon reports NO_CREW, the
    // later of the two failing checks. With the last argument false, WRONG_CLASS wins even with no
    // cash and no crew.
    EXPECT_EQ(Icon::StateFor(100.0f, 5, false, 1, 100, 5, true), Icon::BUILDABLE);
    EXPECT_EQ(Icon::StateFor(100.0f, 5, false, 1, 99, 5, true), Icon::NO_CASH);
    EXPECT_EQ(Icon::StateFor(100.0f, 5, false, 1, 99, 4, true), Icon::NO_CREW);
    EXPECT_EQ(Icon::StateFor(100.0f, 5, false, 1, 0, 0, false), Icon::WRONG_CLASS);
    // Affordable once, not as a squadron of 16.
    EXPECT_EQ(Icon::StateFor(50.0f, 1, true, 16, 799, 16, true), Icon::NO_CASH);
    EXPECT_EQ(Icon::StateFor(50.0f, 99, true, 16, 800, 16, true), Icon::BUILDABLE);

    // Picks an encounter that has a "shipyardc" facility and cannot build hull class 0. The last
    // such encounter in GetAll order is used.
    SIM_CampaignEncounter* fighterYard = nullptr;
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll())
        if (e->HasFacilityOfType("shipyardc") && !e->CanBuildClass(0))
            fighterYard = e;
    ASSERT_NE(fighterYard, nullptr);
    SIM_CampaignFleet* fleet = AddFleet(fighterYard, nullptr);
    // The id is kept because the fleet may be removed when the yard closes, and FindFleet by id is
    // how that is checked.
    const int fleetId = fleet->id;
    GUI_Shipyard* yard = GUI_Shipyard::Open(fighterYard, fleet);
    yard->SelectDesign(SIM_ShipDesign::Find("fed_sample_cruiser"));
    EXPECT_FALSE(yard->GetBuildButton()->enabled);
    EXPECT_EQ(yard->GetBuildState(), 3);
    bool cruiserRefused = false;
    // The cruiser's tile is marked refused, with WRONG_CLASS as its state.
    for (GUI_CampaignDesignIcon* icon : yard->GetPicker()->GetIcons())
        if (icon->GetDesign() && icon->GetDesign()->GetHull()->GetClass() == 0)
            cruiserRefused = icon->GetState() == Icon::WRONG_CLASS && icon->IsRefused();
    EXPECT_TRUE(cruiserRefused);
    GUI_Shipyard::CloseOpen();
    Frames(1);
    // The yard closed while its fleet was empty, so the fleet is removed.
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(fleetId), nullptr);
    // Capacity jumps from 3 to 5 when the width is one pixel over three 64-wide cells.
    EXPECT_EQ(GUI_CampaignDesignPicker::CellCapacity(64 * 3), 3);
    EXPECT_EQ(GUI_CampaignDesignPicker::CellCapacity(64 * 3 + 1), 5);
}

TEST_F(Shipyard, FacilityPanelsEnableByTerritoryAndNeed)
{
    // "shipyardc" lists only fighters. "shipyarda" lists fighter, frigate and cruiser, joined by
    // commas without spaces.
    EXPECT_EQ(GUI_CampaignFacility::ShipyardClassesText("shipyardc"), GetString("FACILITY_REPAIR_FIGHTER"));
    EXPECT_EQ(GUI_CampaignFacility::ShipyardClassesText("shipyarda"),
              std::string(GetString("FACILITY_REPAIR_FIGHTER")) + "," + GetString("FACILITY_REPAIR_FRIGATE") + "," +
                  GetString("FACILITY_REPAIR_CRUISER"));
    // A value wider than the room beside its label shrinks to fit, down to 10.
    EXPECT_FLOAT_EQ(GUI_CampaignFacility::ValueFontSize(190, 190), 16.0f);
    EXPECT_FLOAT_EQ(GUI_CampaignFacility::ValueFontSize(240, 180), 12.0f);
    EXPECT_FLOAT_EQ(GUI_CampaignFacility::ValueFontSize(400, 100), 10.0f);
    EXPECT_FLOAT_EQ(GUI_CampaignFacility::ValueFontSize(0, -5), 16.0f);
    // Every facility of every encounter gets a panel built on the stack around its sim facility,
    // outside any window.
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll()) {
        for (const auto& f : e->facilities) {
            GUI_CampaignFacility panel(f.get());
            const int cls = f->GetType()->facilityClass;
            if (cls == SIM_CampaignFacilityType::SHIPYARD) {
                // A shipyard's button is enabled exactly where the encounter is the player's
                // territory. A repair yard's is off at campaign start. Other facilities have no
                // button at all.
                EXPECT_EQ(panel.GetButton()->enabled, e->territory == SIM_CampaignEncounter::PLAYER) << e->name;
            } else if (cls == SIM_CampaignFacilityType::REPAIRYARD) {
                EXPECT_FALSE(panel.GetButton()->enabled) << "no fleet needs repair yet";
            } else {
                EXPECT_EQ(panel.GetButton(), nullptr);
            }
        }
    }
}

TEST_F(Shipyard, NextTurnClosesTheYardFirstSoItsEmptyFleetIsNeitherSavedNorShown)
{
    const size_t before = FleetCount();
    // Opening the yard this way adds one empty fleet.
    ASSERT_NE(GUI_Shipyard::OpenWithNewFleet(home), nullptr);
    ASSERT_EQ(FleetCount(), before + 1);
    Frames(1);
    // Next turn is pressed through the bottom panel. SettleTransition and two frames let the turn
    // finish and its save be written.
    Click(*GUI_CampaignMap::Get()->GetBottomPanel()->GetNextTurnButton());
    SettleTransition();
    Frames(2);
    // The turn counter reads 1 after the press.
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().turn, 1);
    EXPECT_EQ(GUI_Shipyard::GetOpen(), nullptr);
    // The yard is closed and its empty fleet removed before the save, so the save holds one fleet
    // file per fleet that existed before the yard opened.
    EXPECT_EQ(FleetCount(), before);
    // The turn's save holds no fleet file for it.
    GFileList files;
    files.FindFiles(SIM_CampaignProgress::GetInstance().GetSaveFolder() + "/fleets/*.txt");
    EXPECT_EQ(files.names.size(), before);
    // No empty fleet is left at home after the turn.
    for (const SIM_CampaignFleet* f : home->fleets)
        EXPECT_FALSE(f->GetShips().empty());
    // The end-turn window that the turn opened is closed before the test ends.
    GUI_EndTurn::CloseOpen();
    Frames(1);
}

TEST_F(Shipyard, FleetWindowsSizeByShipsAndCascade)
{
    // The checked heights fit 88 plus 64 per row of seven tiles. 7 ships make one row (152) and 8
    // make two (216). 43 ships would need seven rows, but the height stops at 472, which is six
    // rows, so 200 ships get the same height.
    EXPECT_EQ(GUI_CampaignFleetDetails::HeightFor(0), 88);
    EXPECT_EQ(GUI_CampaignFleetDetails::HeightFor(7), 152);
    EXPECT_EQ(GUI_CampaignFleetDetails::HeightFor(8), 216);
    EXPECT_EQ(GUI_CampaignFleetDetails::HeightFor(43), 472);
    EXPECT_EQ(GUI_CampaignFleetDetails::HeightFor(200), 472);
    // 43 frigates: seven rows of seven, six of them shown, which leaves one row to scroll (maximum
    // 1). AddFleet(home) without the null argument gives a fleet that already has a ship.
    SIM_CampaignFleet* big = AddFleet(home, nullptr);
    for (int i = 0; i < 43; ++i)
        AddShip(big, "fed_sample_frigate", 1);
    SIM_CampaignFleet* small = AddFleet(home);
    GUI_CampaignFleetDetails* first = GUI_CampaignFleetDetails::ShowForFleet(big);
    EXPECT_EQ(first->height, 472);
    EXPECT_EQ(first->GetRowsShown(), 6);
    EXPECT_EQ(first->GetScrollBar()->maximum, 1);
    EXPECT_TRUE(first->GetScrollBar()->visible);
    GUI_CampaignFleetDetails* second = GUI_CampaignFleetDetails::ShowForFleet(small);
    // A second fleet window cascades 50 right and 50 down from the first.
    EXPECT_EQ(second->left, first->left + 50);
    EXPECT_EQ(second->top, first->top + 50);
    // Showing a fleet that already has a window returns that window rather than opening another.
    EXPECT_EQ(GUI_CampaignFleetDetails::ShowForFleet(big), first);
    // Scrolled one row: the first tile shown is the eighth ship.
    first->GetScrollBar()->ScrollDown();
    Frames(1);
    const auto& icons = first->GetIcons();
    ASSERT_EQ(icons.size(), 43u);
    EXPECT_EQ(icons[7]->GetParent(), first);
    EXPECT_EQ(icons[6]->GetParent(), nullptr);
    // A home planet with a shipyard offers building. Build closes the
    // fleet's window; the yard it opens names that fleet.
    EXPECT_TRUE(first->GetBuildButton()->enabled);
    Click(*first->GetBuildButton());
    Frames(1);
    GUI_Shipyard* yard = GUI_Shipyard::GetOpen();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->GetFleet(), big);
    EXPECT_EQ(GUI_CampaignFleetDetails::FindForFleet(big), nullptr);
    EXPECT_EQ(yard->GetFleetLine(), std::string(GetString("CAMP_SHIPYARD_INTO")) + " " + big->GetName());
    GUI_Shipyard::CloseOpen();
    GUI_CampaignFleetDetails::CloseAll();
    Frames(1);
}

TEST_F(Shipyard, FighterSquadronsMergeUpToSixteenAndOtherwiseShowTheirDetails)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    SIM_CampaignShip* ten = AddShip(fleet, "fed_sample_fighter", 10);
    SIM_CampaignShip* seven = AddShip(fleet, "fed_sample_fighter", 7);
    SIM_CampaignShip* six = AddShip(fleet, "fed_sample_fighter", 6);
    GUI_CampaignFleetDetails* window = GUI_CampaignFleetDetails::ShowForFleet(fleet);
    Frames(1);
    float fx, fy, tx, ty;
    Centre(*window->GetIcons()[0], fx, fy);
    Centre(*window->GetIcons()[1], tx, ty);
    // 10 + 7 would exceed a squadron of 16, so nothing merges. The drag ends as a click on the
    // dragged tile and opens that ship's details.
    Drag(fx, fy, tx, ty);
    EXPECT_EQ(fleet->GetShips().size(), 3u) << "10 + 7 is more than a squadron";
    EXPECT_EQ(seven->quantity, 7);
    ASSERT_NE(GUI_CampaignShipDetails::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen()->GetShip(), ten);
    GUI_CampaignShipDetails::CloseOpen();
    Frames(1);
    // Tiles are read again after the frame. 10 dropped on 6 makes exactly 16: the target keeps the
    // fighters and the dragged ship is gone, leaving 2 ships. shipCount counts fighters: 7 + 16 =
    // 23.
    Centre(*window->GetIcons()[0], fx, fy);
    Centre(*window->GetIcons()[2], tx, ty);
    Drag(fx, fy, tx, ty);
    ASSERT_EQ(fleet->GetShips().size(), 2u);
    EXPECT_EQ(six->quantity, 16);
    EXPECT_EQ(fleet->shipCount, 23);
    GUI_CampaignFleetDetails::CloseAll();
    // 16 + 7 is over 16, so the two remaining squadrons cannot merge.
    EXPECT_TRUE(GUI_CampaignFleetDetails::CanMerge(six, seven) == false);
}

TEST_F(Shipyard, ShipsMoveBetweenFleetsAndSplitOffAndEmptiedFleetsGo)
{
    // Each fleet starts with one ship, which is why B holds two after the move.
    SIM_CampaignFleet* a = AddFleet(home);
    SIM_CampaignFleet* b = AddFleet(home);
    const int aId = a->id;
    GUI_CampaignFleetDetails* wa = GUI_CampaignFleetDetails::ShowForFleet(a);
    GUI_CampaignFleetDetails* wb = GUI_CampaignFleetDetails::ShowForFleet(b);
    Frames(1);
    // A's only ship onto B's window: it moves and A goes with its window.
    float fx, fy;
    Centre(*wa->GetIcons()[0], fx, fy);
    // The drop point lies inside B's window, near its bottom-right corner.
    Drag(fx, fy, static_cast<float>(wb->right - 40), static_cast<float>(wb->bottom - 60));
    // Two frames: the drop is handled, and A's window closes afterwards.
    Frames(2);
    EXPECT_EQ(b->GetShips().size(), 2u);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(aId), nullptr);
    EXPECT_EQ(GUI_CampaignFleetDetails::GetAll().size(), 1u);

    // Dragged out of every window, a ship becomes a fleet of its own.
    const size_t fleets = FleetCount();
    // Tile 1 is the ship that just moved in. Dropped at (60, 60), outside every window, it forms a
    // new fleet at the same location, whose window is added last.
    Centre(*wb->GetIcons()[1], fx, fy);
    Drag(fx, fy, 60.0f, 60.0f);
    Frames(2);
    EXPECT_EQ(b->GetShips().size(), 1u);
    EXPECT_EQ(FleetCount(), fleets + 1);
    ASSERT_EQ(GUI_CampaignFleetDetails::GetAll().size(), 2u);
    SIM_CampaignFleet* split = GUI_CampaignFleetDetails::GetAll().back()->GetFleet();
    ASSERT_NE(split, nullptr);
    EXPECT_NE(split, b);
    EXPECT_EQ(split->location, home);

    // The last ship split off: its old fleet goes instead of lingering empty.
    const int bId = b->id;
    // The split's window is closed so that B's window is the only one the next drop could land on.
    GUI_CampaignFleetDetails::CloseForFleet(split);
    Frames(1);
    // B's last ship dragged out: one fleet is made and B is removed, so the count stays at fleets
    // + 1.
    Centre(*wb->GetIcons()[0], fx, fy);
    Drag(fx, fy, 60.0f, 60.0f);
    Frames(2);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(bId), nullptr);
    EXPECT_EQ(FleetCount(), fleets + 1);
    GUI_CampaignFleetDetails::CloseAll();
}

TEST_F(Shipyard, AFleetAPendingBattleCountsOnKeepsItsLastShip)
{
    // The enemy neighbour is the target of a player attack led by this fleet.
    SIM_CampaignEncounter* enemy = EnemyNeighbour(home);
    ASSERT_NE(enemy, nullptr);
    SIM_CampaignFleet* attacker = AddFleet(home);
    SIM_CampaignBattleManager::GetInstance().AddPlayerAttack(enemy, attacker);
    // While that attack is pending, the fleet may not lose a ship, so dragging its only ship out
    // below neither moves it nor makes a fleet.
    EXPECT_FALSE(GUI_CampaignFleetDetails::MayTakeShipFrom(attacker));
    GUI_CampaignFleetDetails* w = GUI_CampaignFleetDetails::ShowForFleet(attacker);
    Frames(1);
    const size_t fleets = FleetCount();
    float fx, fy;
    Centre(*w->GetIcons()[0], fx, fy);
    Drag(fx, fy, 60.0f, 60.0f);
    Frames(2);
    EXPECT_EQ(attacker->GetShips().size(), 1u);
    EXPECT_EQ(FleetCount(), fleets);
    // Nor can it be scrapped.
    EXPECT_FALSE(GUI_ScrapShip::Scrap(attacker->GetShips()[0]));
    EXPECT_EQ(attacker->GetShips().size(), 1u);
    GUI_CampaignFleetDetails::CloseAll();
    // The battle manager is read through GetInstance, so the pending attack is cleared here before
    // the test ends.
    SIM_CampaignBattleManager::GetInstance().Clear();
}

TEST_F(Shipyard, ScrappingPaysAQuarterByIntegrityAndClosesItsWindows)
{
    // A quarter of the cost, scaled by integrity and truncated. 0.5 × 1000 / 4 = 125. 0.999 × 1000
    // / 4 = 249.75, giving 249. 1.0 × 40 / 4 = 10. Integrity 0 gives 0.
    EXPECT_EQ(GUI_ScrapShip::ScrapValue(0.5f, 1000.0f), 125);
    EXPECT_EQ(GUI_ScrapShip::ScrapValue(0.999f, 1000.0f), 249);
    EXPECT_EQ(GUI_ScrapShip::ScrapValue(1.0f, 40.0f), 10);
    EXPECT_EQ(GUI_ScrapShip::ScrapValue(0.0f, 1000.0f), 0);
    SIM_CampaignFleet* fleet = AddFleet(home);
    const int id = fleet->id;
    SIM_CampaignShip* ship = fleet->GetShips()[0];
    // Fleet window, ship details and log are all opened so that one scrap can be seen to close
    // each of them.
    GUI_CampaignFleetDetails::ShowForFleet(fleet);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(ship);
    GUI_ShipsLog::Open(ship);
    Frames(1);
    const int cash = SIM_CampaignProgress::GetInstance().cash;
    const int value = GUI_ScrapShip::ScrapValue(ship->integrity, ship->design->GetCost());
    Click(*details->GetScrapButton());
    GUI_ScrapShip* scrap = GUI_ScrapShip::GetOpen();
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->GetScrapValue(), value);
    // Row 1 of the scrap dialog shows the design by its display name.
    EXPECT_EQ(scrap->GetRowValue(1), ship->design->GetGuiName()) << "the design by its display name";
    Click(*scrap->GetOkButton());
    Frames(1);
    // Cash rises by the value. The log, details and scrap dialog are closed at once, and the
    // fleet, having lost its only ship, is removed.
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().cash, cash + value);
    EXPECT_EQ(GUI_ShipsLog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen(), nullptr);
    EXPECT_EQ(GUI_ScrapShip::GetOpen(), nullptr);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(id), nullptr);
    // In the same frame the fleet window may still be listed while queued for closing; after one
    // more frame it is gone.
    EXPECT_TRUE(GUI_CampaignFleetDetails::GetAll().empty() ||
                GUI_WindowManager::GetInstance().GetQueuedCount() > 0);
    Frames(1);
    EXPECT_TRUE(GUI_CampaignFleetDetails::GetAll().empty());
    // The campaign stats count one scrapped ship under "ships_scrapped".
    const SIM_CampaignStats::Entry* scrapped = SIM_CampaignProgress::GetInstance().GetStats().Find("ships_scrapped");
    ASSERT_NE(scrapped, nullptr);
    EXPECT_EQ(scrapped->count, 1);
}

// A wreck (integrity 0) is worth 0 CR: it is scrapped all the same, without
// a payment and without an assertion report, which is for broken invariants.
TEST_F(Shipyard, AWreckIsScrappedForNothingAndNoFaultIsReported)
{
    SIM_CampaignFleet* fleet = AddFleet(home);
    SIM_CampaignShip* wreck = AddShip(fleet, "fed_sample_frigate", 1);
    // Integrity 0 makes the ship's scrap value 0.
    wreck->integrity = 0.0f;
    const size_t ships = fleet->GetShips().size();
    // Error-log output is captured for the rest of the test, so the assertion-failure count can be
    // read at the end.
    ScopedErrorLog log;
    const int cash = SIM_CampaignProgress::GetInstance().cash;
    GUI_ScrapShip::Open(wreck);
    GUI_ScrapShip* scrap = GUI_ScrapShip::GetOpen();
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->GetScrapValue(), 0);
    Click(*scrap->GetOkButton());
    Frames(1);
    // The ship is removed even though it earns nothing, and cash stays the same.
    EXPECT_EQ(fleet->GetShips().size(), ships - 1);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().cash, cash);
    EXPECT_EQ(log.Count("Assertion failure"), 0) << log.Text();
}

TEST_F(Shipyard, ShipDetailsLogAndMenusHaveTheirSizes)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    SIM_CampaignShip* frigate = AddShip(fleet, "fed_sample_frigate", 1);
    SIM_CampaignShip* fighter = AddShip(fleet, "fed_sample_fighter", 9);
    // Twelve more cells add 3 rows of 44 pixels at the default width.
    EXPECT_EQ(GUI_CampaignShipDetails::HeightFor(12) - GUI_CampaignShipDetails::HeightFor(0), 3 * 44);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(frigate);
    // 16 + 230 + 16, or as its buttons need: each holds its label clear of
    // its caps, side by side 10 apart across the client width.
    const std::vector<GUI_ButtonText*> row{details->GetScrapButton(), details->GetRenameButton(),
                                           details->GetLogButton()};
    // The width the three buttons need, each fitted to its label and set 10 apart. The ASSERT
    // ensures the row exceeds 230, so the widening case is the one tested.
    const int rowWidth = GUI_ButtonText::RowWidthToFit(row);
    ASSERT_GT(rowWidth, 230) << "the labels fit thirds of the usual width: the row no longer widens it";
    // The window is 262 wide (16 + 230 + 16) unless the button row plus 16 on each side needs
    // more.
    EXPECT_EQ(details->width, std::max(262, 32 + rowWidth));
    // Each button is exactly its fitted width, its bottom 8 above the window's, and 10 clear of
    // the one before.
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->WidthToFit(row[i]->width), row[i]->width) << row[i]->GetText();
        EXPECT_EQ(row[i]->bottom, details->bottom - 8);
        if (i > 0) {
            EXPECT_EQ(row[i]->left, row[i - 1]->right + 10);
        }
    }
    // The row starts at the client left and ends within 2 pixels of the client right.
    EXPECT_EQ(row.front()->left, details->clientLeft);
    EXPECT_LE(row.back()->right, details->clientRight);
    EXPECT_GE(row.back()->right, details->clientRight - 2);
    // At a client width of 280, the same twelve cells add 3 rows of 54.
    EXPECT_EQ(GUI_CampaignShipDetails::HeightFor(12, 280) - GUI_CampaignShipDetails::HeightFor(0, 280), 3 * 54);
    // The grid's square cells end above the buttons, however wide the window
    // and however many module records the ship holds: each button's centre
    // takes its click.
    auto gridAboveButtons = [&](GUI_CampaignShipDetails* shown, const std::string& what) {
        const int cells = GUI_CampaignDesignDetails::CellsShown(*shown->GetShip()->design, shown->GetShip());
        EXPECT_EQ(shown->height, GUI_CampaignShipDetails::HeightFor(cells, shown->clientRight - shown->clientLeft))
            << what;
        EXPECT_EQ(static_cast<int>(shown->GetDetails()->GetModuleIcons().size()), cells) << what;
        for (const GUI_CampaignModuleIcon* icon : shown->GetDetails()->GetModuleIcons()) {
            EXPECT_EQ(icon->width, icon->height) << what;
            EXPECT_LE(icon->bottom, shown->clientBottom) << what;
        }
        for (GUI_ButtonText* button : {shown->GetScrapButton(), shown->GetRenameButton(), shown->GetLogButton()}) {
            Click(*button);
            EXPECT_EQ(GUI_CampaignShipDetails::GetOpen(), shown) << what << ": " << button->GetText();
            EXPECT_TRUE(GUI_FleetRename::GetOpen() || GUI_ScrapShip::GetOpen() || GUI_ShipsLog::GetOpen())
                << what << ": " << button->GetText() << " opened nothing";
            GUI_FleetRename::CloseOpen();
            GUI_ScrapShip::CloseOpen();
            GUI_ShipsLog::CloseOpen();
            Frames(1);
        }
    };
    const int modules = static_cast<int>(frigate->modules.size());
    gridAboveButtons(details, "as built");
    // As built, the ship's module records match its design, and the grid shows CellCount of that
    // number.
    EXPECT_EQ(static_cast<int>(details->GetDetails()->GetModuleIcons().size()),
              GUI_CampaignDesignDetails::CellCount(modules, true));
    GUI_CampaignShipDetails::CloseOpen();
    // Its design saved over since with fewer modules: every record shown,
    // in as many rows as they need.
    const int designModules = static_cast<int>(frigate->design->GetModules().size());
    ASSERT_EQ(modules, designModules);
    // Seven copies of the first record give the ship more records than its design has, and the
    // grid grows to show all of them.
    for (int i = 0; i < 7; ++i)
        frigate->modules.push_back(std::make_unique<SIM_CampaignModuleState>(*frigate->modules[0]));
    EXPECT_EQ(GUI_CampaignDesignDetails::CellsShown(*frigate->design, frigate),
              GUI_CampaignDesignDetails::CellCount(designModules + 7, true));
    gridAboveButtons(GUI_CampaignShipDetails::Open(frigate), "seven records more than its design");
    GUI_CampaignShipDetails::CloseOpen();
    // With more modules: the design's rows, the missing ones empty.
    frigate->modules.resize(3);
    EXPECT_EQ(GUI_CampaignDesignDetails::CellsShown(*frigate->design, frigate),
              GUI_CampaignDesignDetails::CellCount(designModules, true));
    gridAboveButtons(GUI_CampaignShipDetails::Open(frigate), "three records");
    GUI_CampaignShipDetails::CloseOpen();
    // The second argument changes the cell count for the same 7 modules: 10 with it true, 25 with
    // it false.
    EXPECT_EQ(GUI_CampaignDesignDetails::CellCount(7, true), 10);
    EXPECT_EQ(GUI_CampaignDesignDetails::CellCount(7, false), 25);
    GUI_CampaignShipDetails::CloseOpen();

    // The log: two rows make 182 pixels, nine make 362 and scroll by four.
    EXPECT_EQ(GUI_ShipsLog::HeightFor(2), 182);
    EXPECT_EQ(GUI_ShipsLog::HeightFor(9), 362);
    for (int i = 0; i < 8; ++i)
        frigate->log->AddRepairEntry(10.0f, 0.5f);
    frigate->log->AddConstructionEntry(home);
    GUI_ShipsLog* log = GUI_ShipsLog::Open(frigate);
    EXPECT_EQ(log->height, 362);
    EXPECT_EQ(log->GetRowsShown(), 5);
    EXPECT_EQ(log->GetScrollBar()->maximum, 4);
    // The log's title contains the ship's name.
    EXPECT_NE(log->GetTitle().find(frigate->name), std::string::npos);
    float cell[4];
    // IconCell fills the four floats passed to it for a log entry kind.
    GUI_ShipsLogEntry::IconCell(SIM_CampaignShipsLog::CONSTRUCTION, cell);
    EXPECT_FLOAT_EQ(cell[0], 0.0f);
    EXPECT_FLOAT_EQ(cell[2], 0.25f);
    GUI_ShipsLogEntry::IconCell(SIM_CampaignShipsLog::CAPTURED, cell);
    EXPECT_FLOAT_EQ(cell[1], 0.5f);
    EXPECT_FLOAT_EQ(cell[3], 1.0f);
    GUI_ShipsLog::CloseOpen();

    // The health bar: 0.375 of 40 pixels is 15 green.
    EXPECT_EQ(GUI_CampaignHealthBar::SplitX(100, 140, 0.375f), 115);
    // The menu keeps on screen, and offers the squadron size to fighters only.
    float x = 0.0f, y = 0.0f;
    // In open space the menu sits 16 right of and 27 above the pointer: 500 becomes 516, 300
    // becomes 273. Near the bottom it is held at the screen height minus its height. Near the
    // right edge it is held at 1280 − 150, and at the top 5 − 27 is held at 0.
    GUI_CampaignShipRCMenu::PlaceFor(500.0f, 300.0f, 1280, 800, x, y);
    EXPECT_EQ(x, 516.0f);
    EXPECT_EQ(y, 273.0f);
    GUI_CampaignShipRCMenu::PlaceFor(500.0f, 790.0f, 1280, 800, x, y);
    EXPECT_EQ(y, 800.0f - GUI_CampaignShipRCMenu::kHeight);
    GUI_CampaignShipRCMenu::PlaceFor(1270.0f, 5.0f, 1280, 800, x, y);
    EXPECT_EQ(x, 1280.0f - 150.0f);
    EXPECT_EQ(y, 0.0f);
    // The tiles are built on the stack only to feed the menus; the quantity text is 9 for the
    // squadron and 1 for the frigate.
    GUI_CampaignShipIcon frigateIcon(frigate);
    GUI_CampaignShipIcon fighterIcon(fighter);
    EXPECT_EQ(fighterIcon.GetQuantityText(), "9");
    EXPECT_EQ(frigateIcon.GetQuantityText(), "1");
    // The squadron-size row is disabled for a ship that is not a fighter.
    auto* frigateMenu = new GUI_CampaignShipRCMenu(&frigateIcon);
    EXPECT_FALSE(frigateMenu->GetQuantityRow()->enabled);
    // The second row lies wholly inside the menu.
    EXPECT_LE(frigateMenu->GetQuantityRow()->bottom, frigateMenu->bottom);
    // The menus are created with new and closed through the window manager, not deleted here.
    GUI_WindowManager::GetInstance().CloseWindow(frigateMenu);
    auto* fighterMenu = new GUI_CampaignShipRCMenu(&fighterIcon);
    EXPECT_TRUE(fighterMenu->GetQuantityRow()->enabled);
    // Clicking the row opens the squadron-size dialog, capped at the squadron's current 9.
    Click(*fighterMenu->GetQuantityRow());
    GUI_CampaignSquadronSize* size = GUI_CampaignSquadronSize::GetOpen();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetCap(), 9);
    // The deployment's squadron dialog: its title, the labelled slider 10
    // under the client top, the count under it.
    EXPECT_EQ(size->GetTitle(), GetString("GUI_SQUADRON_SIZE_TITLE"));
    EXPECT_EQ(size->GetSlider()->GetLabel(), GetString("GUI_SQUADRON_SLIDER"));
    EXPECT_EQ(size->GetSlider()->top, size->clientTop + 10);
    EXPECT_EQ(size->GetSlider()->bottom, size->clientTop + 50);
    EXPECT_EQ(size->GetValueText(), "9");
    // The slider's top end leaves the squadron at 9, and its bottom end shrinks it to 1.
    size->SetSliderValue(1.0f);
    EXPECT_EQ(fighter->quantity, 9) << "a squadron never grows for free";
    size->SetSliderValue(0.0f);
    EXPECT_EQ(fighter->quantity, 1);
    EXPECT_EQ(size->GetValueText(), "1");
    GUI_CampaignSquadronSize::CloseOpen();
    Frames(1);
}

TEST_F(Shipyard, RenamingAFleetDropsWhatWouldBreakTheSave)
{
    SIM_CampaignFleet* fleet = AddFleet(home);
    GUI_FleetRename* rename = GUI_FleetRename::Open(fleet);
    // An empty name disables OK.
    rename->GetField()->SetText("");
    Frames(1);
    EXPECT_FALSE(rename->GetOkButton()->enabled);
    // The save is read as ini text, with "[" heading sections and "=" splitting keys from values.
    // The name is stored without "[", "=" and the newline, so "[Home]=\nGuard" becomes
    // "Home]Guard".
    rename->GetField()->SetText("[Home]=\nGuard");
    Frames(1);
    ASSERT_TRUE(rename->GetOkButton()->enabled);
    Click(*rename->GetOkButton());
    EXPECT_EQ(fleet->GetName(), "Home]Guard");
    EXPECT_EQ(GUI_FleetRename::GetOpen(), nullptr);
}

TEST_F(Shipyard, StatisticsMultiplyTheCountersByTheirFactors)
{
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // Counters and the turn are set before the stats object is built. The first object is scoped,
    // and a second is built after battles_won changes, so each one reads the counts as they stand
    // when it is made.
    progress.GetStats().AddToStat("battles_fought", 5);
    progress.GetStats().AddToStat("enemy_ships_destroyed", 3);
    progress.turn = 12;
    {
        GUI_CampaignStats stats;
        EXPECT_EQ(stats.GetValue(4), "0") << "no battle won";
        EXPECT_EQ(stats.GetValue(13), "0");
        EXPECT_EQ(stats.GetValue(18), "36,275");
        EXPECT_EQ(stats.GetValue(15), "55");
        EXPECT_EQ(stats.GetValue(19), "75");
        EXPECT_EQ(stats.GetValue(11), "96");
        EXPECT_EQ(stats.GetValue(9), "12");
        EXPECT_EQ(stats.GetValue(14), "132");
    }
    progress.GetStats().AddToStat("battles_won", 1000);
    GUI_CampaignStats stats;
    EXPECT_EQ(stats.GetValue(13), "2,422,000");
    EXPECT_EQ(stats.GetValue(10), "8,000");
    EXPECT_EQ(stats.GetValue(17), "228,000");
    // Row labels come from the string table.
    EXPECT_EQ(stats.GetLabel(0), GetString("CAMP_STAT_BATTLES_FOUGHT"));
}

TEST_F(Shipyard, TheClassFiltersHideAndShowTheirHullClass)
{
    GUI_Shipyard* yard = GUI_Shipyard::OpenWithNewFleet(home);
    ASSERT_NE(yard, nullptr);
    Frames(1);
    GUI_CampaignDesignPicker* picker = yard->GetPicker();
    // Counts the listed designs whose hull has the given class.
    const auto countOf = [picker](int cls) {
        return std::count_if(picker->GetDesigns().begin(), picker->GetDesigns().end(),
                             [cls](const SIM_ShipDesign* d) { return d->GetHull()->GetClass() == cls; });
    };
    const size_t all = picker->GetDesigns().size();
    const auto fighters = countOf(2);
    ASSERT_GT(fighters, 0);
    ASSERT_GT(countOf(0), 0);
    // Each design's hull is a flat silhouette; the new-design picture is not.
    auto* device = dynamic_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice());
    ASSERT_NE(device, nullptr);
    device->ClearDraws();
    Frames(1);
    const auto flat = std::count_if(device->GetDraws().begin(), device->GetDraws().end(),
                                    [](const HeadlessGraphicsDevice::DrawRecord& d) { return d.flatColour; });
    EXPECT_EQ(static_cast<size_t>(flat), picker->GetIcons().size() - 1);
    // Filter button 2 lies inside the picker and above the first tile.
    GUI_FilterButton* fighterButton = picker->GetFilterButton(2);
    // The buttons lie inside the picker, above the first tile.
    EXPECT_GE(fighterButton->left, picker->left);
    EXPECT_GE(fighterButton->top, picker->top);
    EXPECT_LE(fighterButton->bottom, picker->GetIcons().front()->top);
    // A click turns the fighter filter off and drops every class-2 design from the list.
    Click(*fighterButton);
    EXPECT_FALSE(picker->GetFilter(2));
    EXPECT_FALSE(fighterButton->on);
    EXPECT_EQ(countOf(2), 0);
    EXPECT_EQ(picker->GetDesigns().size(), all - static_cast<size_t>(fighters));
    // Class 0 is filtered out too, while class 1 stays on.
    Click(*picker->GetFilterButton(0));
    EXPECT_EQ(countOf(0), 0);
    EXPECT_TRUE(picker->GetFilterButton(1)->on);
    // The yard shows the first design the list shows, and with every class
    // filtered out none: nothing unlisted is shown or built.
    ASSERT_NE(yard->GetSelectedDesign(), nullptr);
    EXPECT_EQ(yard->GetSelectedDesign(), picker->GetDesigns().front());
    Click(*picker->GetFilterButton(1));
    EXPECT_TRUE(picker->GetDesigns().empty());
    EXPECT_EQ(yard->GetSelectedDesign(), nullptr);
    EXPECT_FALSE(yard->GetBuildButton()->enabled);
    Frames(1);
    // All three classes are turned back on: the full list returns and the first design is selected
    // again.
    Click(*picker->GetFilterButton(1));
    Click(*fighterButton);
    Click(*picker->GetFilterButton(0));
    EXPECT_EQ(picker->GetDesigns().size(), all);
    EXPECT_EQ(yard->GetSelectedDesign(), picker->GetDesigns().front());
    EXPECT_TRUE(fighterButton->on);
    // Closed without a ship: its fleet goes, and the window showing it first.
    SIM_CampaignFleet* empty = yard->GetFleet();
    const int emptyId = empty->id;
    ASSERT_NE(GUI_CampaignFleetDetails::ShowForFleet(empty), nullptr);
    Click(*yard->GetCloseButton());
    Frames(1);
    EXPECT_EQ(GUI_CampaignFleetDetails::FindForFleet(empty), nullptr);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(emptyId), nullptr);
}

TEST_F(Shipyard, AShipsDetailsAreWideEnoughForItsNameOnOneLine)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    SIM_CampaignShip* ship = AddShip(fleet, "fed_sample_frigate", 1);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(ship);
    // Precondition: the short name fits in 262, so the usual width applies.
    ASSERT_LT(GUI_TitleBar::WidthForOneLine(ship->name), 262);
    const int usual = std::max(262, 32 + GUI_ButtonText::RowWidthToFit({details->GetScrapButton(),
                                                                        details->GetRenameButton(),
                                                                        details->GetLogButton()}));
    EXPECT_EQ(details->width, usual) << "16 + 230 + 16, or as its buttons need, for a short name";
    // A captured ship keeps the name its fleet gave it.
    ship->name = "Federation Support Frigate 6";
    details = GUI_CampaignShipDetails::Open(ship);
    ASSERT_GT(GUI_TitleBar::WidthForOneLine(ship->name), usual);
    EXPECT_EQ(details->width, GUI_TitleBar::WidthForOneLine(ship->name));
    EXPECT_EQ(details->GetTitleBar().GetText(), ship->name);
    EXPECT_EQ(details->GetTitleBar().GetTextSize(), GUI_TitleBar::kFontSize);
    GUI_CampaignShipDetails::CloseOpen();
    Frames(1);
}

TEST_F(Shipyard, AShipIsRenamedFromItsDetailsWithoutWhatWouldBreakTheSave)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    SIM_CampaignShip* ship = AddShip(fleet, "fed_sample_frigate", 1);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(ship);
    // The log is opened so that its title can be seen to follow the rename.
    GUI_ShipsLog::Open(ship);
    Frames(1);
    ASSERT_TRUE(details->GetRenameButton()->enabled);
    Click(*details->GetRenameButton());
    GUI_FleetRename* rename = GUI_FleetRename::GetOpen();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetShip(), ship);
    // The field starts with the ship's current name, "Tile", set by AddShip.
    EXPECT_EQ(rename->GetField()->GetText(), "Tile");
    EXPECT_EQ(rename->GetTitle(), GetString("CAMPAIGN_SHIP_RENAME_TITLE"));
    // The random button fills the field with a name.
    Click(*rename->GetRandomButton());
    EXPECT_FALSE(rename->GetField()->GetText().empty()) << "the hull's name lists give a name";
    // Spaces around the name are trimmed, and "[", "=", the control character, the tab and the
    // newline are dropped, leaving "Vale]Star".
    rename->GetField()->SetText(" [Vale]=\x01\tStar\n ");
    Frames(1);
    Click(*rename->GetOkButton());
    EXPECT_EQ(ship->name, "Vale]Star");
    // Renaming a ship leaves its fleet's name alone.
    EXPECT_EQ(fleet->GetName(), "First Fleet") << "the fleet keeps its name";
    EXPECT_EQ(details->GetTitle(), "Vale]Star");
    // The campaign was saved with the new name.
    bool saved = false;
    // Every file under the save folder is searched for the new name, since the rename saves the
    // campaign.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(SIM_CampaignProgress::GetInstance().GetSaveFolder())) {
        std::string text;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), text))
            saved = saved || text.find("Vale]Star") != std::string::npos;
    }
    EXPECT_TRUE(saved);
    ASSERT_NE(GUI_ShipsLog::GetOpen(), nullptr);
    EXPECT_NE(GUI_ShipsLog::GetOpen()->GetTitle().find("Vale]Star"), std::string::npos);
    // The dialog closed itself through the window manager, after its click.
    EXPECT_EQ(GUI_FleetRename::GetOpen(), nullptr);
    Frames(1);
    // Closing the rename dialog leaves the details window open: it is not queued for deletion even
    // after a frame.
    EXPECT_FALSE(GUI_WindowManager::GetInstance().IsQueuedForDelete(details));
    GUI_CampaignShipDetails::CloseOpen();
    GUI_ShipsLog::CloseOpen();
    Frames(1);
}

TEST_F(Shipyard, AModuleIconStaysLitWhileItsPopupShowsAndHullsAreSilhouettes)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    SIM_CampaignShip* frigate = AddShip(fleet, "fed_sample_frigate", 1);
    AddShip(fleet, "fed_sample_fighter", 4);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(frigate);
    Frames(1);
    // Only cells with a module type are fitted; empty cells have none.
    std::vector<GUI_CampaignModuleIcon*> fitted;
    for (GUI_CampaignModuleIcon* icon : details->GetDetails()->GetModuleIcons())
        if (icon->GetModuleType())
            fitted.push_back(icon);
    ASSERT_GE(fitted.size(), 2u);
    // Every fitted module shows a picture the game has, turrets included.
    bool turret = false;
    for (const GUI_CampaignModuleIcon* icon : fitted) {
        int w = 0, h = 0;
        turret = turret || icon->GetModuleType()->GetSlotType() == SIM_ShipModuleType::TURRET;
        EXPECT_TRUE(D3DEngine::GetInstance().GetTextureSize(icon->GetPicture().GetTextureName(), w, h))
            << icon->GetModuleType()->GetName();
    }
    EXPECT_TRUE(turret);
    // Clicking a module opens its popup. With the mouse moved away to (2, 2), that icon stays lit
    // and the others do not.
    Click(*fitted[1]);
    GUI_ModulePopup* popup = GUI_ModulePopup::GetOpen();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetModuleType(), fitted[1]->GetModuleType());
    MoveMouse(2, 2);
    Frames(1);
    EXPECT_TRUE(fitted[1]->IsLit()) << "lit for its popup, the mouse elsewhere";
    EXPECT_FALSE(fitted[0]->IsLit());
    // A right click on a module names it beside the pointer.
    GUI_ModulePopup::CloseOpen();
    Frames(1);
    float mx, my;
    Centre(*fitted[0], mx, my);
    // The right click is injected as a press and release only when the window is headless.
    // Otherwise no menu opens and the ASSERT below fails.
    MoveMouse(static_cast<int>(mx), static_cast<int>(my));
    if (auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow())) {
        headless->InjectMouseButton(MouseButton::Right, true);
        headless->InjectMouseButton(MouseButton::Right, false);
    }
    Frames(2);
    auto* caption = dynamic_cast<GUI_ModuleIconRCMenu*>(GUI_RCMenuBase::GetOpen());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetModuleType(), fitted[0]->GetModuleType());
    // The caption menu sits 16 pixels right of the pointer.
    EXPECT_EQ(caption->left, static_cast<int>(mx) + 16);
    // Names are shown in words, never as their text keys.
    const std::string name = GetString(fitted[0]->GetModuleType()->GetGuiName().c_str());
    EXPECT_NE(name, fitted[0]->GetModuleType()->GetGuiName());
    EXPECT_EQ(caption->GetCaption(), name);
    ASSERT_NE(fitted[0]->GetTooltip(), nullptr);
    EXPECT_EQ(fitted[0]->GetTooltip()->GetLines().front(), name);
    GUI_WindowManager::GetInstance().CloseWindow(caption);
    // The popup is reopened, then the details are closed beneath it: the popup stays, but it is no
    // longer open for any icon.
    Click(*fitted[1]);
    ASSERT_NE(GUI_ModulePopup::GetOpen(), nullptr);
    // The details go: the popup stays, lit for nothing.
    GUI_CampaignShipDetails::CloseOpen();
    Frames(1);
    ASSERT_NE(GUI_ModulePopup::GetOpen(), nullptr);
    EXPECT_FALSE(GUI_ModulePopup::IsOpenFor(nullptr));
    GUI_ModulePopup::CloseOpen();
    Frames(1);

    // Tiles draw their hulls in flat colour, and only the hulls.
    auto* device = dynamic_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice());
    ASSERT_NE(device, nullptr);
    GUI_CampaignFleetDetails::ShowForFleet(fleet);
    device->ClearDraws();
    Frames(1);
    int flat = 0;
    for (const HeadlessGraphicsDevice::DrawRecord& d : device->GetDraws())
        if (d.flatColour) {
            ++flat;
            EXPECT_NE(d.texture, 0u);
        }
    EXPECT_EQ(flat, 2);
    EXPECT_FALSE(device->GetState().FlatColour()) << "the next drawing is in colour again";
    GUI_CampaignFleetDetails::CloseAll();
    Frames(1);
}

TEST_F(Shipyard, WindowsOpenWhenLeftComeBackWhenTheCampaignIsOpenedAgain)
{
    SIM_CampaignFleet* first = AddFleet(home, nullptr);
    SIM_CampaignShip* ship = AddShip(first, "fed_sample_frigate", 1);
    SIM_CampaignFleet* second = AddFleet(home);
    const int firstId = first->id, secondId = second->id, shipId = ship->id;
    // Fleet windows, ship details, log and income window are each moved to a known spot so that
    // the saved positions can be checked.
    GUI_CampaignFleetDetails::ShowForFleet(first)->MoveTo(100.0f, 120.0f);
    GUI_CampaignFleetDetails::ShowForFleet(second)->MoveTo(640.0f, 300.0f);
    GUI_CampaignShipDetails::Open(ship)->MoveTo(40.0f, 60.0f);
    GUI_ShipsLog::Open(ship)->MoveTo(300.0f, 200.0f);
    // The yard opens with a new, empty fleet. Its id is recorded in the UI file even though the
    // fleet itself is not kept.
    GUI_Shipyard* yard = GUI_Shipyard::OpenWithNewFleet(home);
    const int yardFleetId = yard->GetFleet()->id;
    GUI_IncomeManager::Open();
    GUI_IncomeManager::GetOpen()->MoveTo(700.0f, 90.0f);
    Frames(1);
    // Save followed by Quit writes camp_ui.txt into the save folder.
    const std::string file = SIM_CampaignProgress::GetInstance().GetSaveFolder() + "/camp_ui.txt";
    SIM_CampaignProgress::GetInstance().Save();
    Quit();
    // The yard's empty fleet went with it.
    GIniFile ui;
    ASSERT_TRUE(ui.Load("ui", file.c_str()));
    // Flags, ids and positions as saved. The log's x is written as a whole number, "300", and the
    // income window's x with four decimals, "700.0000".
    EXPECT_EQ(ui.GetInt("bshipyard"), 1);
    EXPECT_EQ(ui.GetInt("shipyard_fleet"), yardFleetId);
    EXPECT_EQ(ui.GetInt("shipid"), shipId);
    EXPECT_STREQ(ui.GetString("logx"), "300");
    EXPECT_EQ(ui.GetInt("bincome"), 1);
    EXPECT_EQ(ui.GetInt("brecruit"), 0);
    EXPECT_STREQ(ui.GetString("incomeposx"), "700.0000");
    // The order they stood in, from the back: the ship's details and log
    // over the fleet windows they were opened from, the yard over those.
    EXPECT_STREQ(ui.GetString("stacking"),
                 StrFormat("fleetdetails:%d,fleetdetails:%d,ship,log,shipyard,income", firstId, secondId).c_str());
    // Each fleet window is stored in the fleetdetails section as "id,x,y", in order.
    GIniFile windows;
    ASSERT_TRUE(windows.Load("fleetdetails", file.c_str()));
    ASSERT_EQ(windows.GetEntryCount(), 2u);
    EXPECT_EQ(windows.GetValueAt(1), StrFormat("%d,640,300", secondId));

    // Reopening the campaign restores the fleet windows, ship details, log and income window at
    // their places.
    ASSERT_TRUE(GUI_Campaign::OpenCampaign("yardtest"));
    SettleTransition();
    Frames(1);
    const auto& open = GUI_CampaignFleetDetails::GetAll();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->GetFleet()->id, firstId);
    EXPECT_EQ(open[1]->GetFleet()->id, secondId);
    EXPECT_EQ(open[1]->left, 640);
    EXPECT_EQ(open[1]->top, 300);
    ASSERT_NE(GUI_CampaignShipDetails::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen()->GetShip()->id, shipId);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen()->left, 40);
    ASSERT_NE(GUI_ShipsLog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_ShipsLog::GetOpen()->top, 200);
    ASSERT_NE(GUI_IncomeManager::GetOpen(), nullptr);
    EXPECT_EQ(GUI_IncomeManager::GetOpen()->top, 90);
    {
        // They come back in the order they stood: the ship's details over
        // the fleet windows again, not under them.
        const auto& stack = GUI_WindowManager::GetInstance().GetTopLevelWindows();
        // The index in the top-level list: a lower index stands further back.
        const auto at = [&](const GUI_WindowBase* w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
        EXPECT_LT(at(open[0]), at(open[1]));
        EXPECT_LT(at(open[1]), at(GUI_CampaignShipDetails::GetOpen()));
        EXPECT_LT(at(GUI_CampaignShipDetails::GetOpen()), at(GUI_ShipsLog::GetOpen()));
        EXPECT_LT(at(GUI_ShipsLog::GetOpen()), at(GUI_Shipyard::GetOpen()));
        EXPECT_LT(at(GUI_Shipyard::GetOpen()), at(GUI_IncomeManager::GetOpen()));
    }
    EXPECT_EQ(GUI_RecruitmentManager::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignFleetManager::GetOpen(), nullptr);
    GUI_IncomeManager::CloseOpen();
    // The yard's fleet is gone: it opens again into a new, empty one, once.
    GUI_Shipyard* again = GUI_Shipyard::GetOpen();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetEncounter(), Homeworld());
    EXPECT_TRUE(again->GetFleet()->GetShips().empty());
    size_t emptyFleets = 0;
    for (const SIM_CampaignFleet* f : SIM_CampaignProgress::GetInstance().GetFleets())
        emptyFleets += f->GetShips().empty() ? 1 : 0;
    EXPECT_EQ(emptyFleets, 1u);

    // A scrapped ship is not shown again; a window off a smaller screen comes back onto it.
    GUI_CampaignShipDetails::CloseOpen();
    GUI_CampaignFleetDetails::CloseAll();
    Frames(1);
    // Ship id 987654 matches no ship here, so no details open. The fleet window saved at x 5000, y
    // −40 is pulled back so its right edge meets the screen width and its top is 0.
    ApplyCampaignUIMemory(StrFormat("[ui]\nbship = 1\nshipid = 987654\n\n[fleetdetails]\n0 = %d,5000,-40\n", firstId));
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen(), nullptr);
    ASSERT_EQ(open.size(), 1u);
    const D3DEngine& engine = D3DEngine::GetInstance();
    EXPECT_EQ(open[0]->right, engine.GetScreenWidth());
    EXPECT_EQ(open[0]->top, 0);
    GUI_CampaignFleetDetails::CloseAll();
    GUI_Shipyard::CloseOpen();
    GUI_ShipsLog::CloseOpen();
    Frames(1);

    // All four remembered: recruitment, then the shipyard, the income and
    // the fleet manager, each over the one before.
    ApplyCampaignUIMemory(StrFormat("[ui]\nbrecruit = 1\nbincome = 1\nbfleet = 1\nbshipyard = 1\nshipyard_enc = %d\n"
                                    "shipyard_fleet = %d\n",
                                    Homeworld()->encounterId, firstId));
    const auto& stack = GUI_WindowManager::GetInstance().GetTopLevelWindows();
    // A missing window gives −1, so the ASSERT on the recruitment index catches its absence.
    const auto place = [&](const GUI_WindowBase* w) {
        return w ? std::find(stack.begin(), stack.end(), w) - stack.begin() : -1;
    };
    ASSERT_NE(GUI_Shipyard::GetOpen(), nullptr);
    const auto recruit = place(GUI_RecruitmentManager::GetOpen()), yardAt = place(GUI_Shipyard::GetOpen()),
               income = place(GUI_IncomeManager::GetOpen()), fleets = place(GUI_CampaignFleetManager::GetOpen());
    ASSERT_GE(recruit, 0);
    EXPECT_LT(recruit, yardAt);
    EXPECT_LT(yardAt, income);
    EXPECT_LT(income, fleets);
    GUI_RecruitmentManager::CloseOpen();
    GUI_IncomeManager::CloseOpen();
    GUI_CampaignFleetManager::CloseOpen();
    GUI_Shipyard::CloseOpen();
    Frames(1);
}

TEST_F(Shipyard, ADesignSavedFromTheCampaignIsTheOneItsFleetsGoOnWith)
{
    // A design of the player's that a fleet builds to, in no saved campaign yet.
    const std::string path = APP_UserFolders::GetInstance().Get(APP_UserFolders::SHIPS) + "/relinked.txt";
    std::string text;
    ASSERT_TRUE(ReadWholeFile("data/sampleships/fed_sample_frigate.txt", text));
    text.replace(text.find("fed_sample_frigate"), std::string("fed_sample_frigate").size(), "relinked");
    text.erase(text.find("7 = frigate_pointdefence,")); // its last slot empty
    ASSERT_TRUE(WriteFileAtomically(path, text));
    // Designs are reloaded so that "relinked" can be found.
    SIM_ShipDesign::FreeLoaded();
    SIM_ShipDesign::LoadAll();
    SIM_CampaignFleet* fleet = AddFleet(home);
    SIM_CampaignShip* ship = AddShip(fleet, "relinked", 1);
    ASSERT_NE(ship->design, nullptr);
    ASSERT_EQ(ship->design->GetModuleInSlot(7), nullptr);
    // Totals are recomputed so the cost before the edit is known.
    fleet->RecalculateTotals();
    const float cost = fleet->totalCost;

    // The designer, entered from the campaign, saves it with armour in its last slot.
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_CAMPAIGN);
    SettleTransition();
    GUI_ShipDesignSummary::LoadDesignByFileName(path);
    GUI_ShipDesignGUI& designer = GUI_ShipDesignGUI::GetInstance();
    ASSERT_NE(designer.GetDesign(), nullptr);
    SIM_ShipModuleType* armour = SIM_ShipModuleType::Find("frigate_armour");
    ASSERT_NE(armour, nullptr);
    // Armour goes into the empty slot 7 and the design is saved under the same name. No refit
    // dialog opens, because no saved campaign builds this design.
    designer.GetDesign()->AddModule(armour, 7);
    GUI_ShipDesignSummary::SaveDesignAs("relinked");
    EXPECT_EQ(GUI_CampaignRefit::GetOpen(), nullptr) << "no saved campaign builds to it";

    // The fleet's ship is on the design as saved, and its totals with it.
    ASSERT_NE(ship->design, nullptr);
    // The ship now points at the design as found by name after the save. Slot 7 is filled, and the
    // fleet's total cost rises by the armour's cost.
    EXPECT_EQ(ship->design, SIM_ShipDesign::Find("relinked"));
    ASSERT_NE(ship->design->GetModuleInSlot(7), nullptr);
    EXPECT_EQ(ship->design->GetModuleInSlot(7)->GetName(), "frigate_armour");
    EXPECT_FLOAT_EQ(fleet->totalCost, cost + armour->GetCost());
    designer.LeaveShipDesigner();
    SettleTransition();
    // The design file is removed so it is not loaded by later tests.
    std::remove(path.c_str());
}

} // namespace

TEST_F(Shipyard, DesignANewShipStartsTheDesignerFromTheDesignChosenInTheYard)
{
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    GUI_Shipyard* yard = GUI_Shipyard::Open(home, fleet);
    GUI_CampaignDesignPicker* picker = yard->GetPicker();
    ASSERT_GE(picker->GetDesigns().size(), 2u);
    // Not the first design, which the designer shows by itself.
    SIM_ShipDesign* chosen = picker->GetDesigns().back();
    ASSERT_NE(chosen, picker->GetDesigns().front());
    GUI_Shipyard::SelectDesignInOpen(chosen);
    ASSERT_EQ(yard->GetSelectedDesign(), chosen);
    GUI_CampaignDesignIcon* newDesign = picker->GetIcons().front();
    ASSERT_TRUE(newDesign->IsNewDesign());
    // The new-design tile switches the game to the designer once the transition settles. The
    // design it shows has the chosen hull, display name and module count.
    Click(*newDesign);
    SettleTransition();
    Frames(1);
    ASSERT_EQ(Game::GetInstance().GetModeId(), GUI_ShipDesignGUI::kModeId);
    const SIM_ShipDesign* shown = GUI_ShipDesignGUI::GetInstance().GetDesign();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetHull(), chosen->GetHull());
    EXPECT_EQ(shown->GetGuiName(), chosen->GetGuiName());
    EXPECT_EQ(shown->GetModules().size(), chosen->GetModules().size());
    // Back to the map, as the exit button leads.
    GUI_ShipDesignGUI::GetInstance().LeaveShipDesigner();
    SettleTransition();
    Frames(2);
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kModeId);
}

// A ship's figures as the yard's table and the deployment's box show them:
// a name always stands for one figure, so where the two screens show
// different numbers for one design they name them apart. The yard and the
// designer's stats show the hit points with the hull's bonus and the armour
// stacked; the box shows the modules' own hit points and the armour spread
// over every module. Each number is the design's own computation of it.
TEST_F(Shipyard, AShipsFiguresKeepOneNameEachAcrossTheScreens)
{
    // A shipped design whose hull raises its hit points, with armour plates.
    SIM_ShipDesign* design = nullptr;
    // Finds the first listed design with a hull, some armour, and module hit points that differ
    // from its total hit points at two decimals, so the two screens' hit-point figures differ.
    for (SIM_ShipDesign* d : SIM_ShipDesign::GetList())
        if (!design && d->GetHull() && d->GetTotalArmour() > 0.0f &&
            StrFormat("%.2f", d->GetModuleHitpoints()) != StrFormat("%.2f", d->GetTotalHitpoints()))
            design = d;
    ASSERT_NE(design, nullptr);

    // Maps each label to the number first shown under it. A label met again must show the same
    // number.
    std::map<std::string, std::string> named; // name -> the number shown under it
    const auto shown = [&](const std::string& name, const std::string& value, const char* where) {
        // emplace leaves the existing entry alone when the name is already present, so fresh is
        // false and the values are compared.
        const auto [it, fresh] = named.emplace(name, value);
        EXPECT_TRUE(fresh || it->second == value)
            << "\"" << name << "\" reads " << it->second << " and, in " << where << ", " << value;
    };
    GUI_Shipyard* yard = GUI_Shipyard::Open(home, AddFleet(home, nullptr));
    ASSERT_NE(yard, nullptr);
    yard->SelectDesign(design);
    Frames(1);
    const GUI_CampaignShipSummary* table = yard->GetDetails()->GetSummary();
    using Row = GUI_CampaignShipSummary::Row;
    // Each table value is the design's own total, formatted to two decimals.
    EXPECT_EQ(table->GetValue(Row::HIT_POINTS), StrFormat("%.2f", design->GetTotalHitpoints()));
    EXPECT_EQ(table->GetValue(Row::ARMOUR), StrFormat("%.2f", design->GetTotalArmour()));
    EXPECT_EQ(table->GetValue(Row::SHIELDS), StrFormat("%.2f", design->GetTotalShieldPoints()));
    for (int row : {Row::HIT_POINTS, Row::ARMOUR, Row::SHIELDS})
        shown(table->GetLabel(row), table->GetValue(row), "the shipyard");
    const std::string hitPoints = table->GetLabel(Row::HIT_POINTS), armour = table->GetLabel(Row::ARMOUR),
                      shields = table->GetLabel(Row::SHIELDS);
    GUI_Shipyard::CloseOpen();

    // The deployment's box, rows " [name: value] ".
    auto* box = new GUI_DeploymentShipDetails(0, 0);
    box->SetDesign(design);
    // The box's defence holds the total shields, the armour per module and the modules' own hit
    // points.
    const GUI_DeploymentShipDetails::Defence d = box->GetDefence();
    EXPECT_EQ(d.shields, design->GetTotalShieldPoints());
    EXPECT_EQ(d.armour, design->GetArmourPerModule());
    EXPECT_EQ(d.hitpoints, design->GetModuleHitpoints());
    ASSERT_EQ(box->GetRows().size(), 3u);
    // Its picture's tooltip says what each of its names counts, in its order.
    const std::vector<std::string>& told = box->GetFiguresTooltip().GetLines();
    ASSERT_EQ(told.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string& row = box->GetRows()[i];
        // A row " [Hull: 12.00] " gives the name "Hull", between "[" and the last ":", and the
        // value "12.00", from two past the colon up to the last "]".
        const size_t open = row.find('['), colon = row.rfind(':'), close = row.rfind(']');
        ASSERT_TRUE(open != std::string::npos && colon != std::string::npos && close != std::string::npos) << row;
        const std::string name = row.substr(open + 1, colon - open - 1);
        shown(name, row.substr(colon + 2, close - colon - 2), "the deployment");
        // Tooltip line i begins with row i's name and a colon.
        EXPECT_EQ(told[i].rfind(name + ":", 0), 0u) << told[i];
    }
    GUI_WindowManager::GetInstance().CloseWindow(box);

    // The designer's stats name the yard's figures as the yard does.
    EXPECT_EQ(GetString("DESIGN_STATS_HITPOINTS"), hitPoints);
    EXPECT_EQ(GetString("DESIGN_STATS_ARMOR"), armour);
    EXPECT_EQ(GetString("DESIGN_STATS_SHIELD"), shields);
    // Five names for the five figures the two screens show.
    EXPECT_EQ(named.size(), 5u);
}
