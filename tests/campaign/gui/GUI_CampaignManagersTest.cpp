// The fleet, income and recruitment managers, the conquest news and the
// campaign's ending dialogs, on the whole game started headless with a new
// campaign open and used with the mouse.
#include "CampaignScreenGame.h"

#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignDefeat.h"
#include "campaign/gui/GUI_CampaignDesignDetails.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_CampaignFleetManagerStrip.h"
#include "campaign/gui/GUI_CampaignIncomeStrip.h"
#include "campaign/gui/GUI_CampaignStats.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/gui/GUI_CampaignShipSummary.h"
#include "campaign/gui/GUI_CampaignVictory.h"
#include "campaign/gui/GUI_FleetRename.h"
#include "campaign/gui/GUI_ConquestDetails.h"
#include "campaign/gui/GUI_EndTurn.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/sim/SIM_CampaignBattleOutcome.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_ScrollButton.h"
#include "gui/GUI_ScrollingWindow.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <regex>

namespace {

// Fixture for every test here: each one starts a fresh campaign saved as "managertest", then keeps
// the campaign map and the player's homeworld for the test body. The ASSERTs in SetUp stop the
// test before its body runs if either is missing.
class CampaignManagers : public CampaignScreenGame {
protected:
    void SetUp() override
    {
        // The base setup has to run first, because StartCampaign and GUI_CampaignMap::Get need the
        // game it brings up.
        CampaignScreenGame::SetUp();
        StartCampaign("managertest");
        map = GUI_CampaignMap::Get();
        ASSERT_NE(map, nullptr);
        home = Homeworld();
        ASSERT_NE(home, nullptr);
    }
    // Runs after every test, including the one that quits and reopens the campaign partway
    // through.
    void TearDown() override { Quit(); }

    // A shipped design whose hull is of the class.
    static SIM_ShipDesign* DesignOfClass(int hullClass)
    {
        // Names are tried in this fixed order and the first match wins. A name with no design, or
        // a design with no hull, is skipped, and the result is null when no listed design has the
        // class.
        for (const char* name : {"fed_ai_battlecruiser", "fed_ai_escort", "fed_ai_gunboat", "fed_ai_interceptor",
                                 "fed_ai_bomber", "fed_ai_striker", "fed_ai_raider", "fed_ai_carrier"}) {
            SIM_ShipDesign* d = SIM_ShipDesign::Find(name);
            if (d && d->GetHull() && d->GetHull()->GetClass() == hullClass)
                return d;
        }
        return nullptr;
    }

    // Each ship is given the next free id and its design before InitModuleStates runs, then handed
    // to the fleet. No pointer is kept here, and a count of zero adds nothing.
    static void AddShips(SIM_CampaignFleet* fleet, SIM_ShipDesign* design, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* ship = new SIM_CampaignShip();
            ship->SetDesign(design);
            ship->id = SIM_CampaignShip::GetNextFreeID();
            ship->InitModuleStates();
            fleet->AddShip(ship);
        }
    }

    // Index 0 opens the fleet manager, 1 the income manager and 2 the recruitment manager, as the
    // tests below use them.
    GUI_IconButton* ManagerButton(int i) const { return map->GetBottomPanel()->GetManagerButton(i); }

    // Both pointers are set in SetUp; the reload test points map at the reopened campaign's map.
    GUI_CampaignMap* map = nullptr;
    SIM_CampaignEncounter* home = nullptr;
};

TEST_F(CampaignManagers, FleetRowsCountTheirClassesAndLeadToTheFleet)
{
    // Classes 0 and 2 are the first and third counts of the row's second text, shown as CR and Fi;
    // class 1 is the FR count in the middle.
    SIM_ShipDesign* cruiser = DesignOfClass(0);
    SIM_ShipDesign* fighter = DesignOfClass(2);
    ASSERT_NE(cruiser, nullptr);
    ASSERT_NE(fighter, nullptr);
    SIM_CampaignFleet* mixed = AddFleet(home, nullptr);
    AddShips(mixed, cruiser, 3);
    AddShips(mixed, fighter, 2);
    mixed->guiName = "Mixed Fleet";
    // Only a fleet with ships gets a row, so the manager below holds exactly one strip.
    AddFleet(home, nullptr); // no ships: no row

    Click(*ManagerButton(0));
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetStrips().size(), 1u);
    const auto* row = static_cast<const GUI_CampaignFleetManagerStrip*>(manager->GetStrips()[0].get());
    EXPECT_EQ(row->GetFleet(), mixed);
    EXPECT_EQ(row->GetFirstText(), "Mixed Fleet");
    // Counts always appear in class order 0, 1, 2, with zero shown for a class the fleet lacks.
    EXPECT_EQ(row->GetSecondText(), "CRx3 FRx0 Fix2");
    EXPECT_EQ(row->GetPlaceName(), GetString(home->GetGuiName().c_str()));
    EXPECT_EQ(manager->width, GUI_CampaignManagerWindow::kWidth);
    // One row's height plus a fixed 46 and 16 for the window's frame and margins.
    EXPECT_EQ(manager->height, GUI_CampaignManagerWindow::kRowHeight + 46 + 16);

    // The row takes the map to the fleet's planet and opens the fleet.
    Click(*row);
    // A zoomer that is no longer idle means the map has started moving toward the fleet's planet.
    EXPECT_NE(map->GetZoomer().state, GUI_MapZoomer::IDLE);
    EXPECT_NE(GUI_CampaignFleetDetails::FindForFleet(mixed), nullptr);

    // The button again closes it.
    Click(*ManagerButton(0));
    // The manager button toggles: a second click closes the window it opened.
    EXPECT_EQ(GUI_CampaignFleetManager::GetOpen(), nullptr);
}

TEST_F(CampaignManagers, TheOpenFleetManagerFollowsARenameADeletedFleetAndAMerge)
{
    // A, B and C each hold at least one ship, since all three get rows below.
    SIM_CampaignFleet* a = AddFleet(home);
    SIM_CampaignFleet* b = AddFleet(home);
    SIM_CampaignFleet* c = AddFleet(home);
    AddTestShip(c, "fed_ai_escort", "Two");
    b->guiName = "Second Fleet";
    c->guiName = "Third Fleet";
    Click(*ManagerButton(0));
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    // Searches the current strips on every call, because merges and deletions below drop rows.
    // Returns null when the fleet has no row.
    const auto rowOf = [&](const SIM_CampaignFleet* fleet) -> const GUI_CampaignFleetManagerStrip* {
        for (const auto& strip : manager->GetStrips())
            if (auto* row = dynamic_cast<const GUI_CampaignFleetManagerStrip*>(strip.get()); row && row->GetFleet() == fleet)
                return row;
        return nullptr;
    };
    ASSERT_EQ(manager->GetStrips().size(), 3u);
    // The escort's class is read from its hull rather than assumed, so counts() puts the figure in
    // the right slot. If escortClass were 1, counts(3) would give "CRx0 FRx3 Fix0".
    const int escortClass = SIM_ShipDesign::Find("fed_ai_escort")->GetHull()->GetClass();
    const auto counts = [&](int escorts) {
        int n[3] = {0, 0, 0};
        n[escortClass] = escorts;
        return StrFormat("CRx%d FRx%d Fix%d", n[0], n[1], n[2]);
    };

    // Renamed through the fleet's window, as long as the field takes: the
    // row says so at once, cut to the room the planet's name leaves it.
    GUI_CampaignFleetDetails* window = GUI_CampaignFleetDetails::ShowForFleet(a);
    // One frame lays the window out so its rename button has a place to click.
    Frames(1);
    Click(*window->GetRenameButton());
    ASSERT_NE(GUI_FleetRename::GetOpen(), nullptr);
    // It opens to be typed in, the old name selected so that typing replaces it.
    EXPECT_TRUE(GUI_FleetRename::GetOpen()->GetField()->IsEditing());
    EXPECT_TRUE(GUI_FleetRename::GetOpen()->GetField()->IsAllSelected());
    EXPECT_EQ(GUI_FleetRename::GetOpen()->GetField()->GetText(), a->GetName());
    const std::string typed = "The Unbroken Line Of The Outer Wormhole Watch Reserve";
    // A 53-character name is far longer than the row can show, so the truncation checks below must
    // find a cut name.
    ASSERT_EQ(typed.size(), 53u);
    GUI_FleetRename::GetOpen()->GetField()->SetText(typed);
    Click(*GUI_FleetRename::GetOpen()->GetOkButton());
    Frames(1);
    const GUI_CampaignFleetManagerStrip* row = rowOf(a);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetFirstText(), typed);
    const std::string& shown = row->GetShownFirstText();
    // The shown name is a prefix of the typed name with "..." replacing its tail; the full name is
    // still kept as the first text.
    ASSERT_LT(shown.size(), typed.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(typed.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    LibText& text = LibText::GetInstance();
    // Measures with the strip's own font and size so the widths match what the row draws.
    text.SetFont(GUI_CampaignManagerStrip::kFont, GUI_CampaignManagerStrip::kFontSize);
    // The planet's name must end at or before the row's right edge; only the fleet's name gives
    // way.
    EXPECT_LE(row->left + row->GetPlaceLeft() + text.GetTextWidth(row->GetPlaceName()), row->right)
        << "the planet's name stays in the row";
    // The place column starts beyond the cut name's width, so the two never overlap.
    EXPECT_GT(row->GetPlaceLeft(), text.GetTextWidth(shown));
    PressKey(SDL_SCANCODE_ESCAPE);
    Frames(1);

    // B's last ship dropped on C's window: B goes, and its row; C counts three.
    GUI_CampaignFleetDetails* wb = GUI_CampaignFleetDetails::ShowForFleet(b);
    GUI_CampaignFleetDetails* wc = GUI_CampaignFleetDetails::ShowForFleet(c);
    // The two windows are set far apart so that the drop point lands on C's window and not on B's.
    wb->MoveTo(20.0f, 300.0f);
    wc->MoveTo(560.0f, 300.0f);
    Frames(1);
    const GUI_CampaignShipIcon* tile = wb->GetIcons()[0];
    // Drags from the centre of B's only ship icon to a point 60 pixels in from C's lower-right
    // corner.
    Drag((tile->left + tile->right) * 0.5f, (tile->top + tile->bottom) * 0.5f, static_cast<float>(wc->right - 60),
         static_cast<float>(wc->bottom - 60));
    // Two frames let the drop be applied and the manager rebuild its rows.
    Frames(2);
    ASSERT_EQ(c->GetShips().size(), 3u);
    // Emptying B removes the fleet, so only rows for A and C remain.
    EXPECT_EQ(manager->GetStrips().size(), 2u);
    ASSERT_NE(rowOf(c), nullptr);
    EXPECT_EQ(rowOf(c)->GetSecondText(), counts(3));
    // Fleet windows are closed so the map's fleet icons can be dragged next.
    GUI_CampaignFleetDetails::CloseAll();
    Frames(1);

    // C's map icon dropped on A's: one fleet, one row, four escorts.
    GUI_PlayerFleetIcon* from = FleetIconOf(c);
    GUI_PlayerFleetIcon* onto = FleetIconOf(a);
    ASSERT_TRUE(from && onto);
    Drag((from->left + from->right) * 0.5f, (from->top + from->bottom) * 0.5f, (onto->left + onto->right) * 0.5f,
         (onto->top + onto->bottom) * 0.5f, 2);
    Frames(2);
    ASSERT_EQ(a->GetShips().size(), 4u);
    // The merge leaves A as the one fleet with ships, so a single row remains.
    ASSERT_EQ(manager->GetStrips().size(), 1u);
    ASSERT_NE(rowOf(a), nullptr);
    EXPECT_EQ(rowOf(a)->GetSecondText(), counts(4));
    GUI_CampaignFleetManager::CloseOpen();
    Frames(1);
}

TEST_F(CampaignManagers, APlanetTakenInBattleCountsInTheIncomeAtOnceAsAReloadCountsIt)
{
    // A planet of the enemy with a factory, once ours and still loyal in part.
    SIM_CampaignEncounter* prize = nullptr;
    // Takes the first encounter not held by the player that has a factory paying at least 50 per
    // turn; the !prize test keeps later matches from replacing it.
    for (SIM_CampaignEncounter* e : map->GetCampaign()->GetEncounters())
        for (const auto& f : e->facilities)
            if (!prize && e->territory != SIM_CampaignEncounter::PLAYER && f && f->GetType() &&
                f->GetType()->facilityClass == SIM_CampaignFacilityType::FACTORY &&
                f->GetType()->attributes.GetValue("cash_per_turn") >= 50.0f)
                prize = e;
    ASSERT_NE(prize, nullptr);
    prize->loyalty.value = 0.6f;
    const int prizeId = prize->encounterId;
    // Reads the income counter's text from the top panel, so the comparisons below are between
    // strings and not numbers.
    const auto income = [] {
        return GUI_CampaignControlPanelTop::GetOpen()->Get(GUI_CampaignCounter::INCOME)->GetValue();
    };
    const std::string before = income();

    // Attacked and won: the counter on the map counts its factory at once.
    SIM_CampaignFleet* fleet = AddFleet(home);
    // Order matters: the attack is sent first, the battle begins at the prize, then a win is
    // applied with a default outcome.
    SendTestAttack(fleet, prize);
    SIM_CampaignBattleManager& battles = SIM_CampaignBattleManager::GetInstance();
    ASSERT_TRUE(battles.BeginBattle(prize));
    battles.ApplyBattleResult(true, SIM_CampaignBattleOutcome{});
    Frames(2);
    ASSERT_EQ(prize->territory, SIM_CampaignEncounter::PLAYER);
    const std::string after = income();
    // Only a change is checked; the exact amount depends on the factory and loyalty found above.
    EXPECT_NE(after, before);

    // What the save gives when it is opened again.
    GUI_EndTurn::CloseOpen();
    // Quitting and reopening by the same campaign name shows what the saved campaign holds.
    Quit();
    ASSERT_TRUE(GUI_Campaign::OpenCampaign("managertest"));
    SettleTransition();
    Frames(2);
    // The old map pointer belongs to the game that was quit, so the fixture field is fetched
    // again.
    map = GUI_CampaignMap::Get();
    // The prize is looked up again by its id, because the earlier encounter pointer is from the
    // game that was quit.
    ASSERT_EQ(SIM_CampaignEncounter::FindByID(prizeId)->territory, SIM_CampaignEncounter::PLAYER);
    // After the reload the counter must read the same text it showed right after the battle.
    EXPECT_EQ(income(), after);
}

TEST_F(CampaignManagers, OnlyTheRowsThatFitAreShownAndTheScrollBarMovesThem)
{
    const int fit = GUI_CampaignManagerWindow::RowsThatFit(kHeight);
    // Fifty pixels per row after 100 pixels for the frame; for a height of 720 this gives (720 -
    // 100) / 50 = 12 rows.
    ASSERT_EQ(fit, (kHeight - 100) / 50);
    // Two fleets more than fit, so two rows must wait off screen.
    for (int i = 0; i < fit + 2; ++i)
        AddFleet(home);
    GUI_CampaignFleetManager::Open();
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetStrips().size(), static_cast<size_t>(fit + 2));
    // Only the rows that fit are attached; the bar's maximum equals the two rows left over.
    EXPECT_EQ(manager->GetAttachedCount(), fit);
    EXPECT_EQ(manager->GetScrollBar()->maximum, 2);
    // The window holds the rows shown and stays on the screen.
    EXPECT_EQ(manager->height, fit * GUI_CampaignManagerWindow::kRowHeight + 46 + 16);
    EXPECT_LE(manager->bottom, kHeight);
    const GUI_CampaignManagerStrip* first = manager->GetStrips()[0].get();
    const GUI_CampaignManagerStrip* second = manager->GetStrips()[1].get();
    // An attached row has the manager as its parent, and a row out of view has none.
    EXPECT_EQ(first->GetParent(), manager);
    EXPECT_EQ(manager->GetStrips()[static_cast<size_t>(fit)]->GetParent(), nullptr);

    Frames(1); // the arrows are placed when the bar is drawn
    Click(*manager->GetScrollBar()->GetDownArrow());
    Frames(1);
    // One step down detaches the first row and moves the second to the top of the client area,
    // keeping the attached count at fit.
    EXPECT_EQ(manager->GetScrollBar()->position, 1);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), manager);
    EXPECT_EQ(second->top, manager->clientTop);
    EXPECT_EQ(manager->GetAttachedCount(), fit);

    // Scrolled to the end, a rename refreshes every row: the player keeps
    // his place, with the same row on top.
    Click(*manager->GetScrollBar()->GetDownArrow());
    Frames(1);
    ASSERT_EQ(manager->GetScrollBar()->position, 2);
    const auto* third = static_cast<const GUI_CampaignFleetManagerStrip*>(manager->GetStrips()[2].get());
    SIM_CampaignFleet* renamed = third->GetFleet();
    // Opened directly rather than through a fleet window, so only the manager's refresh is
    // checked.
    GUI_FleetRename::Open(renamed);
    ASSERT_NE(GUI_FleetRename::GetOpen(), nullptr);
    GUI_FleetRename::GetOpen()->GetField()->SetText("Kept In Place");
    Click(*GUI_FleetRename::GetOpen()->GetOkButton());
    Frames(1);
    ASSERT_EQ(renamed->guiName, "Kept In Place");
    EXPECT_EQ(manager->GetScrollBar()->position, 2);
    EXPECT_EQ(manager->GetScrollBar()->maximum, 2);
    ASSERT_EQ(manager->GetStrips().size(), static_cast<size_t>(fit + 2));
    // After the refresh the strips keep their order: index 2 still holds the renamed fleet and
    // stays on top.
    const auto* top = static_cast<const GUI_CampaignFleetManagerStrip*>(manager->GetStrips()[2].get());
    EXPECT_EQ(top->GetFleet(), renamed);
    EXPECT_EQ(top->GetParent(), manager);
    EXPECT_EQ(top->top, manager->clientTop);
    // Rows above the scroll position stay detached after the refresh.
    EXPECT_EQ(manager->GetStrips()[1]->GetParent(), nullptr);

    // A move refreshes every row as well, and the place is kept.
    SIM_CampaignEncounter* elsewhere = nullptr;
    // Takes the first encounter that is not the homeworld as the fleet's new location.
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll())
        if (e != home && !elsewhere)
            elsewhere = e;
    ASSERT_NE(elsewhere, nullptr);
    // Moving the fleet in the first strip changes its row, which makes the manager refresh.
    static_cast<const GUI_CampaignFleetManagerStrip*>(manager->GetStrips()[0].get())->GetFleet()->SetLocation(elsewhere);
    Frames(1);
    EXPECT_EQ(manager->GetScrollBar()->position, 2);
    EXPECT_EQ(static_cast<const GUI_CampaignFleetManagerStrip*>(manager->GetStrips()[2].get())->GetParent(), manager);

    GUI_CampaignFleetManager::CloseOpen();
    Frames(1);
}

TEST_F(CampaignManagers, FacilityRowsShowTheExpectedAmountAndLoyalty)
{
    // A factory on a planet made the player's, half loyal.
    SIM_CampaignFacility* factory = nullptr;
    // Takes the first factory found on any planet, whoever holds it.
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll())
        for (const auto& f : e->facilities)
            if (!factory && f->GetType() && f->GetType()->facilityClass == SIM_CampaignFacilityType::FACTORY)
                factory = f.get();
    ASSERT_NE(factory, nullptr);
    SIM_CampaignEncounter* planet = factory->GetEncounter();
    // Only the factory's planet belongs to the player, so the income window has that planet's
    // facilities to list.
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll())
        e->territory = e == planet ? SIM_CampaignEncounter::PLAYER : SIM_CampaignEncounter::ENEMY;
    planet->loyalty.value = 0.5f;
    SIM_CampaignFacilityType* type = factory->GetType();
    // A copy of the type's attributes, put back after the yield checks so other code sees the
    // shipped values.
    const GAttributeList shipped = type->attributes;
    type->attributes.Clear();
    // With loyalty 0.5 the row should show 3000 * 0.5 = 1500, written "1,500 CR (50%)".
    type->attributes.SetValue("cash_per_turn", 3000.0f);

    Click(*ManagerButton(1));
    GUI_IncomeManager* income = GUI_IncomeManager::GetOpen();
    ASSERT_NE(income, nullptr);
    const GUI_CampaignManagerStrip* row = nullptr;
    for (const auto& s : income->GetStrips())
        if (static_cast<const GUI_CampaignIncomeStrip*>(s.get())->GetFacility() == factory)
            row = s.get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetFigure(), "1,500 CR (50%)");
    EXPECT_EQ(row->GetSecondText(), GetString("INCOME_STRIP_INCOME"));
    EXPECT_EQ(row->GetFirstText(), GetString(type->guiName.c_str()));

    // A yield past what whole credits can count shows the most that is paid.
    type->attributes.Clear();
    // 1e20 credits is past what an int holds, so the figure is capped at 2,147,483,647.
    type->attributes.SetValue("cash_per_turn", 1e20f);
    planet->loyalty.value = 1.0f;
    // The first click closes the open window and the second reopens it, so its rows are built from
    // the new yield.
    Click(*ManagerButton(1));
    Click(*ManagerButton(1));
    ASSERT_NE(GUI_IncomeManager::GetOpen(), nullptr);
    row = nullptr;
    for (const auto& s : GUI_IncomeManager::GetOpen()->GetStrips())
        if (static_cast<const GUI_CampaignIncomeStrip*>(s.get())->GetFacility() == factory)
            row = s.get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetFigure(), "2,147,483,647 CR (100%)");
    type->attributes = shipped;

    // No planet at all: no factory, and the window keeps one row's height.
    Click(*ManagerButton(1));
    planet->territory = SIM_CampaignEncounter::ENEMY;
    Click(*ManagerButton(1));
    income = GUI_IncomeManager::GetOpen();
    ASSERT_NE(income, nullptr);
    EXPECT_TRUE(income->GetStrips().empty());
    // An empty income window still keeps the height of one row.
    EXPECT_EQ(income->height, GUI_CampaignManagerWindow::kRowHeight + 46 + 16);

    // Academies only in the recruitment window.
    Click(*ManagerButton(2));
    ASSERT_NE(GUI_RecruitmentManager::GetOpen(), nullptr);
    for (const auto& s : GUI_RecruitmentManager::GetOpen()->GetStrips())
        EXPECT_EQ(static_cast<const GUI_CampaignIncomeStrip*>(s.get())->GetFacility()->GetType()->facilityClass,
                  SIM_CampaignFacilityType::ACADEMY);
}

TEST_F(CampaignManagers, ConquestNewsNamesThePlanetAndSixDigitCasualties)
{
    // These fixed pairs give the bounds of the count, 211000 to 894933, always six digits; the
    // news text below is checked against them.
    EXPECT_EQ(GUI_ConquestDetails::CasualtyCount(0, 0), 211000);
    EXPECT_EQ(GUI_ConquestDetails::CasualtyCount(32767, 32767), 894933);
    EXPECT_EQ(GUI_ConquestDetails::CasualtyCount(32767, 0), 211933);
    EXPECT_EQ(GUI_ConquestDetails::CasualtyCount(0, 32767), 894000);
    EXPECT_EQ(GUI_ConquestDetails::CasualtyCount(16384, 16384), 553467);

    // at(0) throws if the homeworld has no neighbour.
    SIM_CampaignEncounter* planet = home->neighbours.at(0);
    GUI_ConquestDetails* news = GUI_ConquestDetails::Open(planet);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->width, GUI_ConquestDetails::kWidth);
    EXPECT_EQ(news->GetTitle(), GetString("CONQUEST_TITLE"));
    const std::string& text = news->GetMessage();
    EXPECT_NE(text.find(GetString(planet->GetGuiName().c_str())), std::string::npos) << text;
    std::smatch m;
    // Finds a six-digit figure written with a thousands comma, then rebuilds it as a number to
    // check its range.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("([0-9]{3}),([0-9]{3})"))) << text;
    const int count = std::stoi(m[1].str()) * 1000 + std::stoi(m[2].str());
    EXPECT_GE(count, 211000);
    EXPECT_LE(count, 894933);
    // No '<' remains, so no markup is left in the message text.
    EXPECT_EQ(text.find('<'), std::string::npos);
    // Its close button is the way out.
    ASSERT_NE(news->GetCloseButton(), nullptr);
    // One frame places the close button before it is clicked.
    Frames(1);
    Click(*news->GetCloseButton());
    Frames(1);
    EXPECT_EQ(GUI_ConquestDetails::GetOpen(), nullptr);
}

TEST_F(CampaignManagers, VictoryAndDefeatShowTheirTextsAndTheFiguresBelow)
{
    GUI_CampaignVictory* victory = GUI_CampaignVictory::Open();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->GetTitle(), GetString("CAMPAIGN_VICTORY_TITLE"));
    EXPECT_EQ(victory->GetMessage(), GetString("CAMPAIGN_VICTORY_MESSAGE"));
    EXPECT_EQ(victory->width, 800);
    EXPECT_EQ(victory->height, 400);
    // The bottom 44 pixels hold the button row, below the client area.
    EXPECT_EQ(victory->clientBottom, victory->bottom - 44);
    EXPECT_EQ(victory->GetMessageRect().top, victory->clientTop + 5);
    // The message takes client rows 5 to 80; the statistics fill the rest of the client area.
    EXPECT_EQ(victory->GetMessageRect().bottom, victory->clientTop + 80);
    EXPECT_EQ(victory->GetStats()->top, victory->clientTop + 80);
    EXPECT_EQ(victory->GetStats()->bottom, victory->clientBottom);
    EXPECT_EQ(victory->GetStats()->GetParent(), victory);
    // The continue button sits 12 pixels below the client area and 120 pixels in from its left.
    EXPECT_EQ(victory->GetContinueButton()->top, victory->clientBottom + 12);
    EXPECT_EQ(victory->GetContinueButton()->left, victory->clientLeft + 120);
    // No close button: the dialog is modal and is left through its continue button.
    EXPECT_EQ(victory->GetCloseButton(), nullptr);
    EXPECT_TRUE(GUI_WindowManager::GetInstance().IsModalOpen());

    GUI_CampaignDefeat* defeat = GUI_CampaignDefeat::Open();
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->GetMessage(), GetString("CAMPAIGN_DEFEAT_MESSAGE"));
    // Defeat places its statistics at 90 where victory uses 80.
    EXPECT_EQ(defeat->GetStats()->top, defeat->clientTop + 90);
    // Opening one again replaces it.
    EXPECT_EQ(GUI_CampaignVictory::GetOpen(), victory);
    // A second Open replaces the first; the earlier pointer is not used after this.
    GUI_CampaignVictory* again = GUI_CampaignVictory::Open();
    EXPECT_EQ(GUI_CampaignVictory::GetOpen(), again);
    GUI_CampaignVictory::CloseOpen();
    GUI_CampaignDefeat::CloseOpen();
    Frames(1);
}

} // namespace

TEST_F(CampaignManagers, ARenamedShipsWindowNamesItInItsTitleAndInItsSummaryRow)
{
    SIM_ShipDesign* cruiser = DesignOfClass(0);
    ASSERT_NE(cruiser, nullptr);
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    AddShips(fleet, cruiser, 1);
    SIM_CampaignShip* ship = fleet->GetShips().at(0);
    ship->name = "Old Name";
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(ship);
    ASSERT_NE(details, nullptr);
    // The summary row's title shows the ship's own name.
    EXPECT_EQ(details->GetDetails()->GetSummary()->GetTitle(), "Old Name");

    // Ships are renamed through the same dialog that fleets use.
    Click(*details->GetRenameButton());
    ASSERT_NE(GUI_FleetRename::GetOpen(), nullptr);
    GUI_FleetRename::GetOpen()->GetField()->SetText("New Name");
    Click(*GUI_FleetRename::GetOpen()->GetOkButton());
    // Checked with no frame in between: the name, the title and the summary all change at the
    // click.
    EXPECT_EQ(ship->name, "New Name");
    EXPECT_EQ(details->GetTitle(), "New Name");
    EXPECT_EQ(details->GetDetails()->GetSummary()->GetTitle(), "New Name");
}

TEST_F(CampaignManagers, AManagerWithNoRowSaysWhyInsteadOfOpeningEmpty)
{
    // A new campaign has no fleet yet.
    Click(*ManagerButton(0));
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->GetStrips().empty());
    // Whole, on its lines: nothing cut.
    std::string joined = manager->GetEmptyText();
    // Turning the line breaks back into spaces must give the whole string, so wrapping only
    // swapped spaces and cut nothing.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, GetString("CAMPAIGN_FLEET_MANAGER_NONE"));
    {
        // Inside the window, on at most two lines.
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", 16.0f);
        // A wrap width of 10000 adds no breaks, so this is the height of the text's own lines plus
        // an 8-pixel margin.
        EXPECT_LE(text.GetWrappedTextHeight(manager->GetEmptyText(), 10000) + 8, manager->clientBottom - manager->clientTop);
        // The text is split at its first line break. With no break, find gives npos, so both
        // pieces are the whole string: substr(0, npos) is everything, and npos + 1 wraps to 0.
        for (const std::string& line : {manager->GetEmptyText().substr(0, manager->GetEmptyText().find('\n')),
                                        manager->GetEmptyText().substr(manager->GetEmptyText().find('\n') + 1)})
            EXPECT_LE(text.GetTextWidth(line) + 16, manager->clientRight - manager->clientLeft) << line;
    }

    // A fleet built: the line gives way to its row.
    SIM_CampaignFleet* fleet = AddFleet(home, nullptr);
    AddShips(fleet, DesignOfClass(0), 1);
    // Refreshed by hand, since no frame runs before the checks.
    manager->Refresh();
    EXPECT_EQ(manager->GetStrips().size(), 1u);
    // Once a row exists the empty text is cleared.
    EXPECT_EQ(manager->GetEmptyText(), "");
}
