// The deployment screen's rules with the whole game started headless:
// which fleet Enter shows, placing, snapping, dropping, selecting, the
// deployment files, the fight checks, AI-fleet editing and the loading
// screen's bar.
#include "prep/GUI_DeploymentGUI.h"

#include "app/Game.h"
#include "gui/GUI_Transition.h"
#include "online/GUI_NewChallengeEntry.h"
#include "online/SIM_Server.h"
#include "engine/GHttpClient.h"
#include "editors/GUI_ScenarioEditor.h"
#include "engine/APP_UserFolders.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "engine/QuadRunBatch.h"
#include "frontend/GUI_LoadingScreen.h"
#include "frontend/GUI_ScenarioDetails.h"
#include "frontend/GUI_SupplyLimits.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_FilePickerItem.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_OpenFileDialog.h"
#include "gui/GUI_RCMenuBase.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "prep/GUI_DeployedShipModuleIcon.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentAIIcon.h"
#include "engine/TextLayoutRecorder.h"
#include "platform/IClock.h"
#include "sim/SIM_DeployedShip.h"
#include "support/ErrorLog.h"
#include <array>
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentIconRCMenu.h"
#include "sim/SIM_DefaultOrders.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentShipDetails.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "prep/GUI_MissionSummary.h"
#include "prep/GUI_ShipIcon.h"
#include "prep/GUI_ShipIconRCMenu.h"
#include "engine/LibText.h"
#include "sim/SIM_Anomaly.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "support/ErrorLog.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipOrder.h"
#include "sim/SIM_SurvivalMode.h"
#include "support/NoLessons.h"
#include "support/TempDir.h"

#include "DeploymentTestFixture.h"
#include "support/RecordedQuads.h"
#include "support/TextFitCheck.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

namespace {

// One ship in the deployment file format the screen reads: a [shipN] section giving id, name,
// design, position, quantity and angle, closed by a blank line. Tests write it as deployed.txt or
// as the temporary deployment, so a count of one shows which file was read.
const char* kOneFrigate = "[ship0]\nshipid = 4\nname = Alpha\ndesign = fed_sample_frigate\npos = 288,384\n"
                          "quantity = 1\nangle = 90\n\n";
// Two ships with ids 1 and 2, standing 192 units apart in y. Their count of two tells this fleet
// apart from kOneFrigate's single ship once the screen has opened.
const char* kTwoShips = "[ship0]\nshipid = 1\nname = One\ndesign = fed_sample_frigate\npos = 288,384\n"
                        "quantity = 1\nangle = 90\n\n[ship1]\nshipid = 2\nname = Two\ndesign = fed_sample_support\n"
                        "pos = 288,576\nquantity = 1\nangle = 90\n\n";

} // namespace

// A battle started without the screen (the command line) comes back to it
// with the fleet that fought, once, as the menu road's FIGHT does through
// its temporary deployment, and leaves to the mode it was given; the next
// opening shows the player's own fleet again.
TEST_F(DeploymentTest, AfterABattleFromElsewhereEnterShowsTheFleetThatFoughtOnce)
{
    // Screen() returns the fixture's screen, already open with the fixture's scenario and an empty
    // fleet.
    GUI_DeploymentGUI& screen = Screen();
    TempDir elsewhere;
    // The fought fleet lies outside the deployment folder, so GetEnteredFrom equal to this path
    // shows that this file, and not a saved one, was read.
    const std::string fought = elsewhere.Write("fought.txt", kTwoShips);
    // A saved one-ship fleet also exists. Seeing two ships later proves the fought fleet won over
    // it, and seeing one proves the saved fleet came back.
    ASSERT_TRUE(WriteFileAtomically(screen.GetDeployedPath(), kOneFrigate));
    // Mode 15 is set first so that the check below shows PrepareAfterBattle only records the fleet
    // and leaves the mode alone.
    Game::GetInstance().SetMode(15);
    // The last argument, 3, is the mode that GoBack leaves to, as the check after GoBack confirms.
    GUI_DeploymentGUI::PrepareAfterBattle(scenario, fought, 3);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15) << "nothing switches yet";
    // Switching to mode 2 and running one frame is what shows the screen. The prepared fleet is
    // read at this point, not when it was prepared.
    Game::GetInstance().SetMode(2);
    Frames(1);
    EXPECT_EQ(screen.GetEnteredFrom(), fought);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 2u);
    // A fleet read from a file counts as unchanged, so leaving does not ask, and the FIGHT button
    // is enabled for the two ships.
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);
    EXPECT_TRUE(screen.GetFightButton()->enabled);
    // GoBack uses up the prepared fleet. The next switch into the screen reads deployed.txt again
    // and shows its single frigate.
    screen.GoBack();
    EXPECT_EQ(Game::GetInstance().GetModeId(), 3);
    Game::GetInstance().SetMode(2);
    Frames(1);
    EXPECT_EQ(screen.GetEnteredFrom(), screen.GetDeployedPath());
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
    // Another screen's opening forgets a fleet that was not yet shown.
    GUI_DeploymentGUI::PrepareAfterBattle(scenario, fought, 3);
    // Enter(false) is the fixture's own way of opening the screen. The check after it shows that
    // the fought file prepared just before was not the one read.
    Enter(false);
    EXPECT_EQ(screen.GetEnteredFrom(), screen.GetDeployedPath());
}

TEST_F(DeploymentTest, EnterShowsTheLastFightThenTheSavedFleetAndTheAIFleetWhenEditing)
{
    GUI_DeploymentGUI& screen = Screen();
    // The fixture leaves the game in mode 2 with nothing placed, so the fleet is empty and FIGHT
    // is disabled from the start.
    ASSERT_EQ(Game::GetInstance().GetModeId(), 2);
    EXPECT_TRUE(screen.GetPlayerFleet()->GetShips().empty());
    EXPECT_FALSE(screen.GetFightButton()->enabled);
    // The grey FIGHT says why.
    EXPECT_EQ(screen.GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_NOSHIPS");
    // One folder for every deployment of a scenario.
    EXPECT_EQ(screen.GetDeployedPath(), DeploymentFolder() + "/deployed.txt");
    // The temporary deployment shares the folder with deployed.txt. Its leading underscore keeps
    // it apart from the names a player may save.
    EXPECT_EQ(screen.GetTempDeploymentPath(), DeploymentFolder() + "/_temp_deployment.txt");
    // The save folder keeps its trailing slash, so a chosen name plus ".txt" can be appended to it
    // directly.
    EXPECT_EQ(screen.GetSaveFolder(), DeploymentFolder() + "/");

    // The scenario's sample waits in the folder, fitting the limits.
    const std::string sample = DeploymentFolder() + "/sample.txt";
    // The sample must already be in the folder when the screen opens. Loading it gives a non-empty
    // fleet within the limits, which enables FIGHT.
    ASSERT_TRUE(FileExists(sample));
    screen.LoadDeploymentFile(sample);
    EXPECT_FALSE(screen.GetPlayerFleet()->GetShips().empty());
    EXPECT_TRUE(screen.GetFightButton()->enabled);

    // Only deployed.txt exists here, so Enter reads it: one ship, with the first icon selected and
    // the details box showing that icon's ship.
    ASSERT_TRUE(WriteFileAtomically(screen.GetDeployedPath(), kOneFrigate));
    Enter(false);
    ASSERT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
    EXPECT_EQ(screen.GetEnteredFrom(), screen.GetDeployedPath());
    EXPECT_TRUE(screen.GetFightButton()->enabled);
    ASSERT_EQ(GetDeploymentIcons().size(), 1u);
    EXPECT_TRUE(GetDeploymentIcons().front()->selected);
    EXPECT_EQ(GUI_DeploymentDetails::GetShown(), GetDeploymentIcons().front()->GetShip());

    // Once the temporary deployment exists as well, it is read instead of deployed.txt: two ships,
    // entered from the temporary path, and still unchanged.
    ASSERT_TRUE(WriteFileAtomically(screen.GetTempDeploymentPath(), kTwoShips));
    Enter(false);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 2u);
    EXPECT_EQ(screen.GetEnteredFrom(), screen.GetTempDeploymentPath());
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);

    // GoBack with an unchanged fleet leaves to mode 15 and deletes the temporary file, so the next
    // Enter falls back to deployed.txt and shows one ship.
    screen.GoBack();
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);
    EXPECT_FALSE(FileExists(screen.GetTempDeploymentPath()));
    Enter(false);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
    // A player's opening also builds the enemy fleet and places its icons on the map.
    EXPECT_NE(screen.GetEnemyFleet(), nullptr);
    EXPECT_FALSE(GetEnemyDeploymentIcons().empty());

    // Enter(true) edits the AI's fleet. That fleet is read from the scenario's enemy fleet path,
    // no separate enemy fleet is shown, and the zone becomes the AI's deployment rect.
    Enter(true);
    EXPECT_EQ(screen.GetEnteredFrom(), scenario->GetEnemyFleetPath());
    EXPECT_FALSE(screen.GetPlayerFleet()->GetShips().empty());
    EXPECT_EQ(screen.GetEnemyFleet(), nullptr);
    EXPECT_TRUE(GetEnemyDeploymentIcons().empty());
    const GRect& zone = GUI_DeploymentZone::GetInstance().GetWorldRect();
    EXPECT_EQ(zone.left, scenario->GetAIDeployment().left);
    // While the AI fleet is being edited, saves go to the scenario's data folder instead of the
    // user's deployment folder.
    EXPECT_EQ(screen.GetSaveFolder(), "data/deployments/scenario1/");
}

TEST_F(DeploymentTest, APlacedShipIsNamedTurnedNumberedGivenDefaultOrdersAndAsManyFightersAsFit)
{
    GUI_DeploymentGUI& screen = Screen();
    // Place puts a design at map coordinates and returns the new icon, or nullptr when nothing was
    // placed.
    GUI_DeploymentIcon* first = Place(frigate, 288, 384);
    ASSERT_NE(first, nullptr);
    const SIM_DeployedShip* ship = first->GetShip();
    EXPECT_FALSE(ship->name.empty());
    EXPECT_EQ(ship->design, "fed_sample_frigate");
    // A player's ship faces 90 degrees. A ship placed while editing the AI fleet faces 270
    // degrees, as the end of this test shows.
    EXPECT_FLOAT_EQ(ship->angle, 90.0f);
    // Ship ids count up from 1 in the order ships are placed: this first ship gets 1 and the next
    // frigate gets 2.
    EXPECT_EQ(ship->shipId, 1);
    EXPECT_EQ(ship->quantity, 1);
    // Only the behaviour of each default order is compared, position by position, against a
    // freshly defaulted order list for the same design.
    SIM_ShipOrders defaults;
    defaults.SetDefaults(frigate);
    ASSERT_EQ(ship->orders.GetOrders().size(), defaults.GetOrders().size());
    for (size_t i = 0; i < defaults.GetOrders().size(); ++i)
        EXPECT_EQ(ship->orders.GetOrders()[i]->behaviour, defaults.GetOrders()[i]->behaviour);
    // The fleet's total cost is exactly the cost of its single frigate, so placing a ship updates
    // the total at once.
    EXPECT_FLOAT_EQ(screen.GetPlayerFleet()->GetTotalCost(), frigate->GetCost());
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    EXPECT_EQ(Place(frigate, 288, 576)->GetShip()->shipId, 2);

    const int pilots = scenario->GetPilotLimit();
    // The pilot limit is set to the ships already placed plus three. Exactly three more pilots
    // fit, and Place gives the squadron a quantity of 3.
    scenario->SetPilotLimit(screen.GetPlayerFleet()->GetTotalShips() + 3);
    GUI_DeploymentIcon* squadron = Place(fighter, 384, 768);
    // The limit is restored straight after the placement, so that later steps and tests see the
    // scenario's own value.
    scenario->SetPilotLimit(pilots);
    ASSERT_NE(squadron, nullptr);
    EXPECT_EQ(squadron->GetShip()->quantity, 3);
    // The squadron fills the grid's middle first: ranks 0, 1, 2 sit at row 2
    // column 1, row 1 column 1, row 1 column 2.
    const auto cells = squadron->SquadronCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_GT(cells[0].second, cells[1].second);
    EXPECT_EQ(cells[0].first, cells[1].first);
    EXPECT_GT(cells[2].first, cells[1].first);
    EXPECT_EQ(cells[2].second, cells[1].second);

    Enter(true);
    // After Enter(true) the zone is the AI's, so x 1920 lies inside it and the placed ship faces
    // 270 degrees.
    GUI_DeploymentIcon* enemy = Place(frigate, 1920, 384);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->GetShip()->angle, 270.0f);
}

TEST(DeploymentZone, DropsSnapToTheNearestFreeGridPointOrStay)
{
    GUI_DeploymentZone zone;
    // The cases below treat 100 as the rect's left edge and 200 as its top edge. Grid points fall
    // on multiples of 96.
    zone.SetWorldRect({100, 200, 700, 1600});
    std::vector<std::pair<int, int>> taken;
    // occupied is the callback Snap uses to test a grid point. Here a point counts as taken when
    // it is in the list.
    auto occupied = [&taken](int x, int y) {
        return std::find(taken.begin(), taken.end(), std::make_pair(x, y)) != taken.end();
    };
    // previous is where the ship stood before the drop. Snap returns it when no grid point is
    // free.
    const GUI_DeploymentZone::Point previous{500.0f, 500.0f};
    auto snap = [&](float x, float y) { return zone.Snap(x, y, previous, occupied); };

    // The nearest grid point is chosen: 290 goes to 288 (3 x 96) and 390 goes to 384 (4 x 96).
    auto p = snap(290.0f, 390.0f);
    EXPECT_FLOAT_EQ(p.x, 288.0f);
    EXPECT_FLOAT_EQ(p.y, 384.0f);
    // Taken: the first ring is searched top row, bottom row, left, right.
    taken = {{288, 384}};
    // With (288, 384) taken, the ring one step out is searched. Its top row at y 288 comes first,
    // left to right, so (192, 288) wins.
    p = snap(290.0f, 390.0f);
    EXPECT_FLOAT_EQ(p.x, 192.0f);
    EXPECT_FLOAT_EQ(p.y, 288.0f);
    // With the whole top row taken as well, the ring's bottom row at y 480 is next, again starting
    // at its left point, x 192.
    taken = {{288, 384}, {192, 288}, {288, 288}, {384, 288}};
    p = snap(290.0f, 390.0f);
    EXPECT_FLOAT_EQ(p.x, 192.0f);
    EXPECT_FLOAT_EQ(p.y, 480.0f);
    // Cells beyond the zone's edge are never free: the ring's top row lies
    // at y 192, above the zone, so its bottom row is taken.
    taken = {{288, 288}};
    // (290, 290) snaps first to (288, 288), which is taken. The ring's top row at y 192 lies above
    // the top edge of 200, so it is skipped.
    p = snap(290.0f, 290.0f);
    EXPECT_FLOAT_EQ(p.x, 192.0f);
    EXPECT_FLOAT_EQ(p.y, 384.0f);
    // Outside (or on the edge of) the zone the drop stays as it is.
    p = snap(100.0f, 500.0f);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 500.0f);
    // y 2000 lies below the bottom edge of 1600, so this drop is also returned as given.
    p = snap(50.0f, 2000.0f);
    EXPECT_FLOAT_EQ(p.x, 50.0f);
    // No free cell at all: the ship keeps its previous place.
    p = zone.Snap(290.0f, 390.0f, previous, [](int, int) { return true; });
    EXPECT_FLOAT_EQ(p.x, 500.0f);
    EXPECT_FLOAT_EQ(p.y, 500.0f);
}

TEST_F(DeploymentTest, DroppingOutsideTheZoneRemovesTheShipAndTheOrdersAimedAtIt)
{
    GUI_DeploymentGUI& screen = Screen();
    GUI_DeploymentIcon* charge = Place(frigate, 288, 384);
    GUI_DeploymentIcon* escort = Place(frigate, 288, 576);
    GUI_DeploymentIcon* third = Place(support, 480, 576);
    ASSERT_TRUE(charge && escort && third);
    // escort gets an ESCORT order aimed at charge's ship id. Removing charge should then remove
    // this order too.
    SIM_ShipOrder* order = escort->GetShip()->orders.AddOrder("ESCORT", 0.0f, 0.0f);
    ASSERT_NE(order, nullptr);
    order->shipId = charge->GetShip()->shipId;
    ASSERT_TRUE(escort->GetShip()->orders.HasOrder("ESCORT"));

    // Two selected ships let go together; only the one outside goes.
    ClearDeploymentSelection();
    // Both ships are selected and dragging, and the details box shows charge. Only charge is moved
    // outside the zone, to x -400.
    charge->selected = true;
    third->selected = true;
    GUI_DeploymentDetails::Open(charge->GetShip());
    charge->dragging = third->dragging = true;
    charge->SetMapPosition(-400.0f, 800.0f);
    // fleetChanged is cleared first, so its being set afterwards shows that the removal itself
    // marks the fleet changed.
    GUI_DeploymentTools::GetInstance().fleetChanged = false;
    // The drop only queues the icon for deletion. ProcessPendingIconDeletions removes it, so the
    // counts are checked after that call.
    DropDraggedDeploymentIcons();
    ProcessPendingIconDeletions();
    EXPECT_EQ(GetDeploymentIcons().size(), 2u);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 2u);
    // Ship id 1 belonged to charge, the first ship placed. No icon is left for it.
    EXPECT_EQ(FindDeploymentIconByShipId(1), nullptr);
    EXPECT_FALSE(escort->GetShip()->orders.HasOrder("ESCORT"));
    // The details showed the ship that went: the first one left takes over.
    EXPECT_EQ(GUI_DeploymentDetails::GetShown(), GetDeploymentIcons().front()->GetShip());
    EXPECT_TRUE(GetDeploymentIcons().front()->selected);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    // The total cost is worked out again from what is left: one frigate and one support ship.
    EXPECT_FLOAT_EQ(screen.GetPlayerFleet()->GetTotalCost(), frigate->GetCost() + support->GetCost());
}

TEST_F(DeploymentTest, CtrlAddsAndRemovesADoubleClickTakesTheWholeDesign)
{
    GUI_DeploymentIcon* a = Place(frigate, 288, 384);
    GUI_DeploymentIcon* b = Place(frigate, 288, 768);
    GUI_DeploymentIcon* c = Place(support, 576, 576);
    ASSERT_TRUE(a && b && c);
    ClearDeploymentSelection();
    // A plain click selects only the clicked ship and shows it in the details box.
    Click(a->screenX, a->screenY);
    EXPECT_TRUE(a->selected);
    EXPECT_FALSE(b->selected || c->selected);
    EXPECT_EQ(GUI_DeploymentDetails::GetShown(), a->GetShip());

    // While Ctrl is held each click toggles a ship. Clicking a, which is already selected, removes
    // it from the selection without starting a drag.
    Hold(SDL_SCANCODE_LCTRL, true);
    Click(c->screenX, c->screenY);
    EXPECT_TRUE(a->selected && c->selected);
    Click(a->screenX, a->screenY);
    EXPECT_FALSE(a->selected);
    EXPECT_FALSE(a->dragging);
    EXPECT_TRUE(c->selected);
    Hold(SDL_SCANCODE_LCTRL, false);

    // A plain click on b, then a double click (third argument true), selects every ship of b's
    // design: frigates a and b, but not support c.
    Click(b->screenX, b->screenY);
    Click(b->screenX, b->screenY, true);
    EXPECT_TRUE(a->selected && b->selected);
    EXPECT_FALSE(c->selected);
    // Clicking kept every ship where it stood.
    EXPECT_FLOAT_EQ(b->mapX, 288.0f);
    EXPECT_FLOAT_EQ(b->mapY, 768.0f);
}

TEST_F(DeploymentTest, SavedDeploymentsAreWrittenExactlyAndLoadBackAndNamesStayInTheirFolder)
{
    GUI_DeploymentGUI& screen = Screen();
    // The ship is moved to a fractional position. The file records 301,390, which shows rounding
    // to the nearest unit; truncating 300.9 would give 300.
    GUI_DeploymentIcon* icon = Place(frigate, 288.9f, 384.0f);
    ASSERT_NE(icon, nullptr);
    icon->SetMapPosition(300.9f, 390.2f); // written to the nearest whole unit
    const std::string name = icon->GetShip()->name;
    // Saving writes mine.txt into the deployment folder and clears fleetChanged.
    ASSERT_TRUE(screen.SaveDeploymentAs("mine"));
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);
    const std::string text = Read(DeploymentFolder() + "/mine.txt");
    // The expected head fixes the exact field order up to the first behaviour line. The file must
    // end in a blank line and hold no [config] section.
    const std::string head = "[ship0]\nshipid = 1\nname = " + name +
                             "\ndesign = fed_sample_frigate\npos = 301,390\nquantity = 1\nangle = 90\nbehaviour_0 = ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(text.find("[config]"), std::string::npos);

    Place(support, 480, 576);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    // Loading replaces the whole fleet. The support ship placed after saving is gone, and the
    // position reads back as the rounded 301.
    screen.LoadDeploymentFile(DeploymentFolder() + "/mine.txt");
    ASSERT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().front()->name, name);
    EXPECT_FLOAT_EQ(GetDeploymentIcons().front()->mapX, 301.0f);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);

    // A name that would leave the folder, or a write that fails: told, and
    // the fleet stays marked as changed.
    Place(support, 480, 576);
    // Each bad name (one climbing out of the folder, one with a slash, and an empty one) makes the
    // save fail, opens a message and leaves the fleet marked changed.
    for (const std::string bad : {"../escape", "a/b", ""}) {
        EXPECT_FALSE(screen.SaveDeploymentAs(bad)) << bad;
        EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
        ASSERT_NE(GUI_Message::GetOpen(), nullptr);
        // Each message is closed so that the next case's GetOpen sees only the message that case
        // raised.
        GUI_WindowManager::GetInstance().CloseWindow(GUI_Message::GetOpen());
    }
    // Nothing was written one level above the deployment folder, where "../escape" would have
    // landed.
    EXPECT_FALSE(FileExists(APP_UserFolders::GetInstance().Get(APP_UserFolders::DEPLOYMENTS) + "/escape.txt"));
    // A folder named blocked.txt stands where the file would go, so the write fails. The message
    // and the changed mark must still follow.
    std::filesystem::create_directories(DeploymentFolder() + "/blocked.txt");
    EXPECT_FALSE(screen.SaveDeploymentAs("blocked"));
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    EXPECT_NE(GUI_Message::GetOpen(), nullptr);
}

// A deployment file that gives no fleet (random bytes, gone since it was
// listed) says why on screen, in a message naming the file, as well as in
// the log, and the fleet on the map stays as it was, still unsaved.
TEST_F(DeploymentTest, ADeploymentThatGivesNoFleetSaysWhyOnScreenAndKeepsTheFleet)
{
    GUI_DeploymentGUI& screen = Screen();
    GUI_DeploymentIcon* placed = Place(frigate, 288, 384);
    ASSERT_NE(placed, nullptr);
    const SIM_DeployedShip* ship = placed->GetShip();
    const std::string noise = DeploymentFolder() + "/noise.txt";
    std::filesystem::create_directories(DeploymentFolder());
    // The file holds 20 bytes that are not a deployment. The explicit length makes the string take
    // every one of them.
    ASSERT_TRUE(WriteFileAtomically(noise, std::string("\x89PNG\r\n\x1a\n\x01\x02\x03 no fleet", 20)));
    const struct {
        std::string path, told;
    } cases[] = {{noise, "noise.txt\nNot a deployment (damaged)."},
                 {DeploymentFolder() + "/gone.txt", "gone.txt\nNo such file."}};
    for (const auto& c : cases) {
        // A fresh log each pass, so each case's line count is its own and holds at most one line.
        ScopedErrorLog log;
        screen.LoadDeploymentFile(c.path);
        ASSERT_NE(GUI_Message::GetOpen(), nullptr) << c.path;
        // The message is the failure header, a newline, the file's name, another newline and the
        // reason.
        EXPECT_EQ(GUI_Message::GetOpen()->GetText(), GetString("DEPLOYMENT_LOAD_FAILED") + std::string("\n") + c.told);
        GUI_WindowManager::GetInstance().CloseWindow(GUI_Message::GetOpen());
        EXPECT_LE(log.Lines(), 1) << log.Text();
        ASSERT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u) << c.path;
        // The same ship object is still in the fleet, so a failed load left the fleet untouched
        // rather than reading it again.
        EXPECT_EQ(screen.GetPlayerFleet()->GetShips().front().get(), ship);
        ASSERT_EQ(GetDeploymentIcons().size(), 1u);
        EXPECT_EQ(GetDeploymentIcons().front()->GetShip(), ship);
        EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    }
    // A deployment read whole opens nothing.
    screen.LoadDeploymentFile("data/sample deployment/scenario1.txt");
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);
    EXPECT_FALSE(screen.GetPlayerFleet()->GetShips().empty());
}

// Post, like every post button, wants a server to post to and an online
// name to post as: grey without either, saying which is missing.
TEST_F(DeploymentTest, PostWantsAServerAndAnOnlineName)
{
    GUI_DeploymentGUI& screen = Screen();
    ASSERT_NE(Place(frigate, 288, 384), nullptr);
    TempDir user;
    SIM_Server& server = SIM_Server::GetInstance();
    // The server's user folder points into a temporary folder, so saving a user name leaves no
    // trace outside the test.
    server.SetUserFolder(user.Path());
    // The server URL is kept so it can be put back at the end.
    const std::string url = GetInternet().GetServerUrl();
    const struct {
        bool server, named, enabled;
        const char* reason;
    } cases[] = {{false, true, false, "ONLINE_NO_SERVER"},
                 {true, false, false, "ONLINE_POST_NO_NAME"},
                 {true, true, true, ""}};
    for (const auto& c : cases) {
        // Each case either sets a server URL or empties it. Removing the web folder drops the name
        // saved by an earlier case.
        GetInternet().SetServerUrl(c.server ? "http://127.0.0.1:9" : "");
        std::filesystem::remove_all(user.Path() + "/web");
        if (c.named) {
            ASSERT_TRUE(server.SaveUserName("Ann"));
        }
        // RefreshAfterFleetChange works out the button states again, including Post.
        screen.RefreshAfterFleetChange();
        const GUI_ButtonText* post = screen.GetPostChallengeButton();
        EXPECT_EQ(post->enabled, c.enabled) << c.reason;
        // The reason's first line (a long one is wrapped).
        const std::string reason = *c.reason ? GetString(c.reason) : "";
        EXPECT_EQ(post->GetDisabledReason().empty(), reason.empty()) << c.reason;
        EXPECT_EQ(reason.rfind(post->GetDisabledReason(), 0), 0u) << post->GetDisabledReason();
    }
    GetInternet().SetServerUrl(url);
    server.SetUserFolder("");
}

// Load deployment replaces the fleet on the map: a changed one is asked
// about first, as Back and Escape ask; No keeps it, Yes loads, and an
// unchanged fleet is replaced at once. All through the mouse.
TEST_F(DeploymentTest, LoadingADeploymentOverAChangedFleetAsksFirst)
{
    GUI_DeploymentGUI& screen = Screen();
    ASSERT_NE(Place(frigate, 288, 384), nullptr);
    // mine.txt holds one frigate. The three-ship fleet built later tells a load apart from no
    // load.
    ASSERT_TRUE(screen.SaveDeploymentAs("mine"));
    // clickOn clicks the middle of an element's rectangle, so each step goes through the mouse
    // rather than a direct call.
    auto clickOn = [this](const GUI_BaseElement& e) {
        Click(static_cast<float>(e.left + e.right) / 2.0f, static_cast<float>(e.top + e.bottom) / 2.0f);
    };
    // chooseMine opens the Load dialog, clicks the "mine" row 20 pixels in from its left edge, and
    // presses Open.
    auto chooseMine = [&]() {
        ASSERT_NE(GUI_DeploymentControlPanel::GetOpen(), nullptr);
        clickOn(*GUI_DeploymentControlPanel::GetOpen()->GetLoadButton());
        GUI_OpenFileDialog* open = GUI_OpenFileDialog::GetOpen();
        ASSERT_NE(open, nullptr);
        const GUI_FilePickerItem* row = open->GetPicker()->FindRow("mine");
        ASSERT_NE(row, nullptr);
        Click(static_cast<float>(row->left + 20), static_cast<float>(row->top + row->bottom) / 2.0f);
        clickOn(*open->GetOpenButton());
    };

    // Two more ships placed by hand: the load asks, and No keeps them.
    ASSERT_NE(Place(support, 288, 576), nullptr);
    ASSERT_NE(Place(frigate, 480, 576), nullptr);
    ASSERT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside the lambda returns only
    // from the lambda.
    ASSERT_NO_FATAL_FAILURE(chooseMine());
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen()->GetQuestion(), GetString("DEPLOYMENT_LOAD_CONFIRM_MESSAGE"));
    // While the question is open, the fleet keeps all three ships.
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 3u);
    clickOn(*GUI_ConfirmDialog::GetOpen()->GetNoButton());
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 3u);
    EXPECT_EQ(GetDeploymentIcons().size(), 3u);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);

    // Yes loads the file.
    ASSERT_NO_FATAL_FAILURE(chooseMine());
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    clickOn(*GUI_ConfirmDialog::GetOpen()->GetYesButton());
    // Yes replaced the fleet with the file's single frigate, and a fleet just loaded counts as
    // unchanged.
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
    EXPECT_EQ(GetDeploymentIcons().size(), 1u);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);

    // Unchanged since: loaded at once, nothing asked.
    ASSERT_NO_FATAL_FAILURE(chooseMine());
    // fleetChanged was false, so choosing the file again loads it at once without a dialog.
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
}

// The copy of the fleet last fought with is the screen's own file: neither
// the Load nor the Save list shows it, and a saved name cannot start with
// its "_" (the screen would delete such a file).
TEST_F(DeploymentTest, TheScreensOwnTemporaryDeploymentIsNotListed)
{
    GUI_DeploymentGUI& screen = Screen();
    ASSERT_NE(Place(frigate, 288, 384), nullptr);
    ASSERT_TRUE(screen.SaveDeploymentAs("mine"));
    // Both files hold only a section header. Only their names matter to the lists.
    ASSERT_TRUE(WriteFileAtomically(screen.GetTempDeploymentPath(), "[ship0]\n"));
    ASSERT_TRUE(WriteFileAtomically(DeploymentFolder() + "/a_b.txt", "[ship0]\n"));
    auto clickOn = [this](const GUI_BaseElement& e) {
        Click(static_cast<float>(e.left + e.right) / 2.0f, static_cast<float>(e.top + e.bottom) / 2.0f);
    };
    ASSERT_NE(GUI_DeploymentControlPanel::GetOpen(), nullptr);
    clickOn(*GUI_DeploymentControlPanel::GetOpen()->GetLoadButton());
    GUI_OpenFileDialog* open = GUI_OpenFileDialog::GetOpen();
    ASSERT_NE(open, nullptr);
    std::vector<std::string> listed;
    for (const std::string& path : open->GetPicker()->GetFiles())
        listed.push_back(GUI_FilePicker::NameFromPath(path));
    auto has = [&listed](const char* name) { return std::find(listed.begin(), listed.end(), name) != listed.end(); };
    EXPECT_TRUE(has("mine"));
    EXPECT_TRUE(has("a_b")) << "a '_' inside a name is the player's";
    EXPECT_FALSE(has("_temp_deployment"));
    EXPECT_EQ(open->GetPicker()->FindRow("_temp_deployment"), nullptr);
    // The dialog is closed and one frame run, so the window manager removes it before the Save
    // button is clicked.
    GUI_WindowManager::GetInstance().CloseTopModal();
    Frames(1);

    clickOn(*GUI_DeploymentControlPanel::GetOpen()->GetSaveButton());
    GUI_SaveFileDialog* save = GUI_SaveFileDialog::GetOpen();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetPicker()->FindRow("_temp_deployment"), nullptr);
    EXPECT_NE(save->GetPicker()->FindRow("mine"), nullptr);
    // It opens with no row lit: the name it saves under is the field's.
    for (const GUI_FilePickerItem* row : save->GetPicker()->GetRows())
        EXPECT_FALSE(row->selected) << row->GetName();
    GUI_TextEditWindow* field = save->GetTextField();
    ASSERT_NE(field, nullptr);
    // The Save dialog's field starts out holding "deployed".
    EXPECT_EQ(field->GetText(), "deployed");
    // The field is emptied and focused. A '_' typed first is refused while 'x' is taken, so a name
    // cannot begin with an underscore.
    field->SetText("");
    field->BeginEditing();
    field->OnTypedChar('_');
    field->OnTypedChar('x');
    EXPECT_EQ(field->GetText(), "x");
    GUI_WindowManager::GetInstance().CloseTopModal();
    Frames(1);
}

TEST_F(DeploymentTest, InoperableModulesAreAskedAboutAndTheBattleRunsBehindTheLoadingScreen)
{
    GUI_DeploymentGUI& screen = Screen();
    // The scenario's anomalies are kept so they can be put back after the battle starts.
    const std::vector<SIM_Anomaly> anomalies = scenario->GetAnomalies();
    // The added anomaly makes FIGHT ask its question once a frigate is placed.
    scenario->AddAnomaly(SIM_Anomaly("SHIELDS_INOPERABLE", 0.0f, false));
    Place(frigate, 288, 384);
    // GetBattlesStarted counts the battles begun, so an unchanged count shows that asking did not
    // start one.
    const int before = screen.GetBattlesStarted();
    screen.OnFightBattle();
    GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetQuestion(), std::string(GetString("INOPERABLE_FLEET_TEXT")));
    EXPECT_EQ(screen.GetBattlesStarted(), before);
    // No closes the question, and after a frame the game is still in mode 2.
    question->GetNoButton()->Press();
    Frames(1);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 2);

    screen.OnFightBattle();
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    // Yes starts the battle once. The game then moves to mode 9, where the loading screen waits
    // with five steps done and a progress of 1.
    GUI_ConfirmDialog::GetOpen()->GetYesButton()->Press();
    Frames(1);
    scenario->ClearAnomalies();
    for (const SIM_Anomaly& a : anomalies)
        scenario->AddAnomaly(a);
    EXPECT_EQ(screen.GetBattlesStarted(), before + 1);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 9);
    const GUI_LoadingScreen& loading = GUI_LoadingScreen::GetInstance();
    EXPECT_EQ(loading.GetState(), GUI_LoadingScreen::WAITING);
    EXPECT_EQ(loading.GetStepCount(), 5);
    EXPECT_FLOAT_EQ(loading.GetProgress(), 1.0f);
    // Before fighting, the fleet was written to the temporary deployment, which now names the
    // frigate's design.
    EXPECT_NE(Read(screen.GetTempDeploymentPath()).find("design = fed_sample_frigate"), std::string::npos);
    // A press and release of Space leaves the waiting loading screen for mode 0.
    Hold(SDL_SCANCODE_SPACE, true);
    Hold(SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 0);
    // The battle is cleared so that later tests start without it.
    SIM_Battle::GetInstance().Clear();
}

TEST_F(DeploymentTest, EditingAnAIFleetAsksBeforeAnotherDifficultyReplacesUnsavedWork)
{
    GUI_DeploymentGUI& screen = Screen();
    Enter(true);
    SIM_DeployedFleet medium;
    // The medium file is read directly, giving the ship count the screen should show after
    // switching.
    medium.Load("data/deployments/scenario1/aifleet_medium.txt", nullptr, false);
    ASSERT_FALSE(medium.GetShips().empty());
    // At EASY the difficulty's cost limit equals the scenario's own limit.
    EXPECT_EQ(screen.DifficultyCostLimit(), scenario->GetFleetCostLimit());

    Place(frigate, 1920, 384);
    ASSERT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    const size_t edited = screen.GetPlayerFleet()->GetShips().size();
    // The edited AI fleet is unsaved, so ChooseDifficulty asks first. Until Yes, the difficulty
    // stays EASY and the edited ships stay.
    screen.ChooseDifficulty(SIM_Scenario::MEDIUM);
    GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(scenario->GetDifficulty(), SIM_Scenario::EASY);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), edited);
    question->GetYesButton()->Press();
    Frames(1);
    EXPECT_EQ(scenario->GetDifficulty(), SIM_Scenario::MEDIUM);
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), medium.GetShips().size());
    // Medium's limit is the scenario's limit times 1.1, truncated: a limit of 1005 gives 1105
    // (from 1105.5).
    EXPECT_EQ(screen.DifficultyCostLimit(), static_cast<int>(scenario->GetFleetCostLimit() * 1.1));
    // The chosen level's button is disabled, while the other levels stay enabled.
    EXPECT_FALSE(screen.GetDifficultyButton(1)->enabled);
    EXPECT_TRUE(screen.GetDifficultyButton(2)->enabled);

    // Nothing unsaved: no question.
    screen.ChooseDifficulty(SIM_Scenario::HARD);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(scenario->GetDifficulty(), SIM_Scenario::HARD);
    // While the AI fleet is being edited the enemy is not hidden. A player's opening hides it.
    EXPECT_FALSE(screen.IsEnemyHidden());
    Enter(false);
    EXPECT_TRUE(screen.IsEnemyHidden());
}

// Ships with no readable place stand in the map's middle, as in battle, by
// every road the screen reads a fleet; an AI fleet keeps the banned fighters.
TEST_F(DeploymentTest, ShipsWithoutAPlaceStandWhereTheBattlePutsThem)
{
    TempDir content;
    std::string text;
    // scenario1 is copied under the same relative path in a temporary folder, with a
    // FIGHTERS_INOPERABLE variable appended.
    ASSERT_TRUE(ReadWholeFile("data/scenarios/scenario1.txt", text));
    SIM_Scenario banning;
    ASSERT_TRUE(banning.Load(content.Write("data/scenarios/scenario1.txt", text + "\n[variables]\nFIGHTERS_INOPERABLE\n")));
    // These checks make sure the fighter really is banned and that the interceptor really is a
    // fighter. Without them, the counts below would prove nothing.
    ASSERT_FALSE(banning.IsHullClassAllowed(SIM_ShipHull::FIGHTER));
    ASSERT_EQ(SIM_ShipDesign::Find("kor_ai_interceptor")->GetHull()->GetClass(), SIM_ShipHull::FIGHTER);
    // ship0 has no pos line at all, and ship1's pos cannot be read. ship1 is a pair of the banned
    // fighters.
    const std::string unplaced = "[ship0]\nshipid = 1\nname = A\ndesign = kor_ai_escort\nquantity = 1\n\n"
                                 "[ship1]\nshipid = 2\nname = B\ndesign = kor_ai_interceptor\npos = abc\nquantity = 2\n";
    const std::string easy = content.Write("data/deployments/scenario1/aifleet_easy.txt", unplaced);
    // The medium file gets the same text, so choosing MEDIUM reads the same two ships.
    content.Write("data/deployments/scenario1/aifleet_medium.txt", unplaced);
    const float midX = banning.GetMapSizeX() / 2.0f, midY = banning.GetMapSizeY() / 2.0f;
    SIM_DeployedFleet fought;
    // Loaded with the banning scenario, the fighter is dropped, leaving one ship, and that ship
    // stands at the map's middle.
    ASSERT_TRUE(fought.Load(easy, &banning, false) && fought.GetShips().size() == 1u);
    EXPECT_TRUE(fought.GetShips()[0]->x == midX && fought.GetShips()[0]->y == midY) << "where the battle puts it";

    // expectMiddle checks the ship count and that every ship stands at the middle. Icons are
    // checked only when placed is true, for fleets drawn as the player's icons.
    const auto expectMiddle = [&](const SIM_DeployedFleet* fleet, size_t ships, bool placed, const char* road) {
        ASSERT_NE(fleet, nullptr) << road;
        EXPECT_EQ(fleet->GetShips().size(), ships) << road;
        for (const auto& ship : fleet->GetShips())
            EXPECT_TRUE(ship->x == midX && ship->y == midY) << road << ": " << ship->x << "," << ship->y;
        for (const GUI_DeploymentIcon* icon : GetDeploymentIcons())
            EXPECT_TRUE(!placed || (icon->mapX == midX && icon->mapY == midY)) << road;
    };
    // open sets mode 15 and opens the banning scenario with 15 as the return mode. The frame that
    // follows shows the screen.
    const auto open = [&](bool editing) {
        Game::GetInstance().SetMode(15);
        GUI_DeploymentGUI::Open(&banning, editing, 15);
        Frames(1);
    };
    banning.SetDifficulty(SIM_Scenario::EASY);
    open(false);
    // The enemy fleet that is shown still has two ships: an AI fleet keeps the banned fighters.
    expectMiddle(Screen().GetEnemyFleet(), 2, false, "the enemy shown");
    open(true);
    expectMiddle(Screen().GetPlayerFleet(), 2, true, "the AI fleet edited");
    Screen().ChooseDifficulty(SIM_Scenario::MEDIUM);
    expectMiddle(Screen().GetPlayerFleet(), 2, true, "another difficulty's AI fleet");
    Screen().LoadDeploymentFile(easy);
    expectMiddle(Screen().GetPlayerFleet(), 2, true, "an AI fleet loaded");

    std::filesystem::create_directories(DeploymentFolder());
    // The player's deployed.txt holds a frigate and a fighter, neither with a position. Only the
    // frigate survives the ban, hence one ship.
    ASSERT_TRUE(WriteFileAtomically(DeploymentFolder() + "/deployed.txt",
                                    "[ship0]\nshipid = 1\nname = A\ndesign = fed_sample_frigate\nquantity = 1\n\n"
                                    "[ship1]\nshipid = 2\nname = B\ndesign = fed_sample_fighter\nquantity = 1\n"));
    open(false);
    expectMiddle(Screen().GetPlayerFleet(), 1, true, "the player's deployment");
    // The game is left in mode 15, so the screen opened here does not stay up.
    Game::GetInstance().SetMode(15);
}

// A difficulty whose AI fleet was never made is an empty map to fill and
// save under its name, without a word: no load failed.
TEST_F(DeploymentTest, AnAIFleetNotMadeYetIsAnEmptyMapWithoutAMessage)
{
    GUI_DeploymentGUI& screen = Screen();
    // Renamed puts the scenario's name back in its destructor, even when an ASSERT leaves the test
    // early.
    struct Renamed {
        SIM_Scenario* s;
        std::string name;
        ~Renamed() { s->SetName(name); }
    } renamed{scenario, scenario->GetName()};
    // Under this name the test expects no AI fleet file to exist for MEDIUM.
    scenario->SetName("scenario1_no_ai_fleets");
    Enter(true);
    // Everything from here on must log nothing, as the last check requires.
    ScopedErrorLog log;
    // Placing a ship marks the fleet changed, so ChooseDifficulty asks before replacing it.
    ASSERT_NE(Place(frigate, 1920, 384), nullptr);
    screen.ChooseDifficulty(SIM_Scenario::MEDIUM);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    GUI_ConfirmDialog::GetOpen()->GetYesButton()->Press();
    Frames(1);
    EXPECT_EQ(scenario->GetDifficulty(), SIM_Scenario::MEDIUM);
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);
    EXPECT_TRUE(screen.GetPlayerFleet()->GetShips().empty());
    EXPECT_TRUE(GetDeploymentIcons().empty());
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);
    // The name offered for saving is the AI fleet file name for the difficulty now chosen.
    EXPECT_EQ(screen.GetProposedSaveName(), "aifleet_medium");
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

TEST_F(DeploymentTest, TheChosenDifficultyIsDrawnLitThoughItCannotBeChosenAgain)
{
    GUI_DeploymentGUI& screen = Screen();
    TextFitCheck texts;
    // labelAlpha checks a frame and returns the top byte (the alpha) of the recorded colour of the
    // button's label, or 0 when no label was found.
    auto labelAlpha = [&](int level) {
        texts.CheckFrame("deployment");
        const TextFitCheck::Recorded* label = texts.Find(screen.GetDifficultyButton(level)->GetText());
        return label ? label->laid.colour >> 24 : 0u;
    };
    for (int chosen : {SIM_Scenario::EASY, SIM_Scenario::MEDIUM}) {
        if (chosen != SIM_Scenario::EASY)
            screen.ChooseDifficulty(chosen);
        ASSERT_EQ(scenario->GetDifficulty(), chosen);
        for (int level = 0; level < 3; ++level) {
            // The chosen level is disabled but flagged as chosen, and its label is still drawn at
            // full alpha, 255.
            EXPECT_EQ(screen.GetDifficultyButton(level)->enabled, level != chosen) << level;
            EXPECT_EQ(screen.GetDifficultyButton(level)->chosen, level == chosen) << level;
            EXPECT_EQ(labelAlpha(level), 255u) << "level " << level << " with " << chosen << " chosen";
        }
    }
    // A button merely disabled still reads as unavailable.
    screen.GetDifficultyButton(SIM_Scenario::HARD)->enabled = false;
    // A button that is disabled and not chosen draws its label at alpha 64.
    EXPECT_EQ(labelAlpha(SIM_Scenario::HARD), 64u);
}

// The difficulty chosen is the player's: kept in config.txt (read again at
// the next start, GLDeploymentWindowTest), it is where every battle the
// player picks the difficulty of starts. Choosing the AI fleet to edit is
// not a choice of difficulty, and a survival keeps its own.
TEST_F(DeploymentTest, TheChosenDifficultyIsKeptForTheNextBattles)
{
    GUI_DeploymentGUI& screen = Screen();
    SIM_Scenario* other = SIM_Scenario::FindByName("scenario2");
    SIM_Scenario* survival = SIM_Scenario::FindByName("survival1");
    ASSERT_TRUE(other && survival);
    // scenario2 takes the player's chosen difficulty, while survival1 does not.
    ASSERT_TRUE(other->TakesChosenDifficulty());
    ASSERT_FALSE(survival->TakesChosenDifficulty());
    other->SetDifficulty(SIM_Scenario::EASY);
    survival->SetDifficulty(SIM_Scenario::EASY);
    // Choosing HARD stores it in the options, which write "DIFFICULTY = 2.00" to config.txt; HARD
    // is level 2.
    screen.ChooseDifficulty(SIM_Scenario::HARD);
    ASSERT_EQ(scenario->GetDifficulty(), SIM_Scenario::HARD);
    SIM_Options& options = SIM_Options::GetInstance();
    EXPECT_EQ(options.GetDifficulty(), SIM_Scenario::HARD);
    EXPECT_NE(Read(options.GetFilePath()).find("DIFFICULTY = 2.00"), std::string::npos);
    // Reloading the file gives HARD back, so the choice outlasts a restart.
    options.Reload(options.GetFilePath());
    EXPECT_EQ(options.GetDifficulty(), SIM_Scenario::HARD);
    // scenario2 follows the choice, while survival1 keeps its EASY.
    EXPECT_EQ(other->GetDifficulty(), SIM_Scenario::HARD);
    EXPECT_EQ(survival->GetDifficulty(), SIM_Scenario::EASY);
    Game::GetInstance().SetMode(15);
    // Opening scenario2 shows HARD lit as chosen and EASY not.
    GUI_DeploymentGUI::Open(other, false, 15);
    Frames(1);
    EXPECT_TRUE(screen.GetDifficultyButton(SIM_Scenario::HARD)->chosen);
    EXPECT_FALSE(screen.GetDifficultyButton(SIM_Scenario::EASY)->chosen);
    // Editing the AI's fleets picks a file, and leaves the choice alone.
    Game::GetInstance().SetMode(15);
    // With the AI fleet being edited, choosing MEDIUM changes only that scenario's difficulty. The
    // options and scenario2 stay at HARD.
    GUI_DeploymentGUI::Open(scenario, true, 15);
    Frames(1);
    screen.ChooseDifficulty(SIM_Scenario::MEDIUM);
    // The question appears only when there is unsaved work. If it does, Yes is pressed.
    if (GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen())
        question->GetYesButton()->Press();
    Frames(1);
    EXPECT_EQ(scenario->GetDifficulty(), SIM_Scenario::MEDIUM);
    EXPECT_EQ(options.GetDifficulty(), SIM_Scenario::HARD);
    EXPECT_EQ(other->GetDifficulty(), SIM_Scenario::HARD);
    // A damaged value reads back within the levels.
    options.SetValue(SIM_Options::kDifficultyName, 7.0f);
    EXPECT_EQ(options.GetDifficulty(), SIM_Scenario::HARD);
    options.SetValue(SIM_Options::kDifficultyName, 0.6f);
    EXPECT_EQ(options.GetDifficulty(), SIM_Scenario::MEDIUM);
    // EASY is put back in the options and in scenario2 for later tests.
    options.SetDifficulty(SIM_Scenario::EASY);
    other->SetDifficulty(SIM_Scenario::EASY);
}

TEST_F(DeploymentTest, AFocusedTextFieldTakesDeleteAndTheGroupOrderKeys)
{
    GUI_DeploymentGUI& screen = Screen();
    GUI_DeploymentIcon* icon = Place(frigate, 288, 384);
    ASSERT_NE(icon, nullptr);
    icon->selected = true;
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    const SIM_ShipOrders& orders = icon->GetShip()->orders;
    // With a text field holding keyboard focus, Shift+E and Delete go to the field. No ESCORT
    // order appears and the ship stays.
    GUI_TextEditWindow field("", 20);
    screen.keyboardFocus = &field;
    Hold(SDL_SCANCODE_LSHIFT, true);
    screen.OnKeyDown(KEY_E);
    screen.OnKeyDown(KEY_DELETE);
    ProcessPendingIconDeletions();
    EXPECT_FALSE(orders.HasOrder("ESCORT"));
    EXPECT_EQ(GetDeploymentIcons().size(), 1u);

    // Without focus, Shift+F gives the selected ship a FORMATION order and sets pickMode to 1,
    // which is then reset.
    screen.keyboardFocus = nullptr;
    screen.OnKeyDown(KEY_F);
    EXPECT_TRUE(orders.HasOrder("FORMATION"));
    EXPECT_EQ(tools.pickMode, 1);
    tools.pickMode = 0;
    Hold(SDL_SCANCODE_LSHIFT, false);
    screen.OnKeyDown(KEY_C); // without Shift: nothing
    EXPECT_FALSE(orders.HasOrder("CO_OPERATIVE"));
    // Without focus, Delete removes the selected ship once the pending deletions run.
    screen.OnKeyDown(KEY_DELETE);
    ProcessPendingIconDeletions();
    EXPECT_TRUE(GetDeploymentIcons().empty());
    EXPECT_TRUE(screen.GetPlayerFleet()->GetShips().empty());
}

TEST_F(DeploymentTest, ADesignIsDeletedOnlyAfterAskingAndNeverWhileInUse)
{
    // The tutorial deployments copied at start-up name the sample frigate.
    EXPECT_TRUE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_frigate"));
    const SIM_ShipDesign* cruiser = SIM_ShipDesign::Find("fed_sample_cruiser");
    ASSERT_NE(cruiser, nullptr);
    ASSERT_FALSE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));

    // Each menu is created with new and closed through the window manager.
    auto* used = new GUI_ShipIconRCMenu(frigate, 400, 400, 1024);
    // The frigate appears in saved deployments, so its Delete button is disabled.
    EXPECT_FALSE(used->GetDeleteButton()->enabled);
    GUI_WindowManager::GetInstance().CloseWindow(used);

    auto* free = new GUI_ShipIconRCMenu(cruiser, 400, 400, 1024);
    ASSERT_TRUE(free->GetDeleteButton()->enabled);
    free->GetDeleteButton()->Press();
    Frames(1);
    GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(question, nullptr);
    // No keeps the design: Find still returns the same object.
    question->GetNoButton()->Press();
    Frames(1);
    EXPECT_EQ(SIM_ShipDesign::Find("fed_sample_cruiser"), cruiser);

    // Yes on a sample design: it comes with the game and stays, and the
    // player is told why.
    free = new GUI_ShipIconRCMenu(cruiser, 400, 400, 1024);
    free->GetDeleteButton()->Press();
    Frames(1);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    GUI_ConfirmDialog::GetOpen()->GetYesButton()->Press();
    Frames(1);
    EXPECT_EQ(SIM_ShipDesign::Find("fed_sample_cruiser"), cruiser);
    ASSERT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_Message::GetOpen()->GetText(), GetString("DESIGN_DELETE_SAMPLE_TEXT"));
    GUI_WindowManager::GetInstance().CloseTopModal();
    Frames(1);

    // Once a cruiser is placed on the map, its menu's Delete button is disabled too.
    Place(cruiser, 288, 384);
    EXPECT_TRUE(GUI_ShipIconRCMenu::IsDesignPlaced(cruiser));
    auto* placed = new GUI_ShipIconRCMenu(cruiser, 400, 400, 1024);
    EXPECT_FALSE(placed->GetDeleteButton()->enabled);
    GUI_WindowManager::GetInstance().CloseWindow(placed);
}

TEST_F(DeploymentTest, LimitBarsAndTheLoadingBarNeverDivideByZero)
{
    GUI_DeploymentGUI& screen = Screen();
    const int limit = scenario->GetFleetCostLimit();
    const int pilots = scenario->GetPilotLimit();
    // Both limits are set to zero, so the bars are drawn against zero with no fleet.
    scenario->SetFleetCostLimit(0);
    scenario->SetPilotLimit(0);
    Frames(1);
    GUI_FleetSummaryBar* bar = screen.GetSummaryBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetCostBar()->DrewOverLimit());
    EXPECT_FALSE(bar->GetPilotsBar()->DrewOverLimit());
    // The unlock bar reads "0 CR" with zero limits.
    EXPECT_EQ(bar->GetUnlockBar()->ValueText(), "0 CR");
    Place(frigate, 288, 384);
    Frames(1);
    // The over-limit bar blinks on the wall clock: a slow frame may land in
    // its dark half, never in the plain fill.
    EXPECT_TRUE(bar->GetCostBar()->DrewOverLimit() || !bar->GetCostBar()->IsBlinkOn());
    EXPECT_FALSE(screen.GetFightButton()->enabled);
    // With both limits at zero and one ship placed, FIGHT is disabled and its tooltip key names
    // the pilots.
    EXPECT_EQ(screen.GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_TOOMANYPILOTS");
    scenario->SetFleetCostLimit(limit);
    scenario->SetPilotLimit(pilots);

    GUI_LoadingScreen::BarPart empty, filled;
    // LayOutBar takes the progress and the screen's size. Here the bar is 512 wide, centred in
    // 1280 (from 384 to 896), with its middle 36 above the bottom: 1024 - 36 = 988.
    GUI_LoadingScreen::LayOutBar(0.0f, 1280, 1024, empty, filled);
    EXPECT_EQ(filled.rect.Width(), 0);
    EXPECT_EQ(empty.rect.left, 384);
    EXPECT_EQ(empty.rect.right, 896);
    EXPECT_EQ((empty.rect.top + empty.rect.bottom) / 2, 1024 - 36);
    // At 0.5 the filled part runs from 384 to 640 (half of 512), the empty part starts at 640, and
    // the texture coordinates split at 0.5.
    GUI_LoadingScreen::LayOutBar(0.5f, 1280, 1024, empty, filled);
    EXPECT_EQ(filled.rect.left, 384);
    EXPECT_EQ(filled.rect.right, 640);
    EXPECT_EQ(empty.rect.left, 640);
    EXPECT_FLOAT_EQ(filled.u1, 0.5f);
    EXPECT_FLOAT_EQ(empty.u0, 0.5f);
    EXPECT_FLOAT_EQ(filled.v0, 0.5f);
    EXPECT_FLOAT_EQ(empty.v1, 0.5f);
    GUI_LoadingScreen::LayOutBar(1.0f, 1280, 1024, empty, filled);
    // At 1.0 the filled part takes all 512 and the empty part none.
    EXPECT_EQ(empty.rect.Width(), 0);
    EXPECT_EQ(filled.rect.Width(), 512);

    // No pictures at all: black behind the bar, and set-up goes on.
    GUI_LoadingScreen& loading = GUI_LoadingScreen::GetInstance();
    ASSERT_FALSE(loading.GetPictures().empty());
    {
        // FindPictures runs from a folder holding no pictures. ScopedChdir puts back the working
        // folder when the block ends.
        TempDir elsewhere;
        ScopedChdir away(elsewhere.Path());
        loading.FindPictures();
    }
    EXPECT_TRUE(loading.GetPictures().empty());
    // Even with no pictures, Begin picks a caption and leaves the picture empty. Finish then moves
    // to WAITING.
    loading.Begin();
    const std::string firstTip = loading.GetCaption();
    EXPECT_TRUE(loading.GetPicture().empty());
    loading.SetProgress(0.5f);
    loading.Finish();
    EXPECT_EQ(loading.GetState(), GUI_LoadingScreen::WAITING);
    loading.Begin();
    // A second Begin shows a different caption from the first.
    EXPECT_NE(loading.GetCaption(), firstTip);
    // Searched again from the original folder, the pictures come back for later tests.
    loading.FindPictures();
    EXPECT_FALSE(loading.GetPictures().empty());
}

// A lesson placed while the enemy ships wait or slide in stays clear of
// where they will stand: each is heard there, and only there, before it
// arrives, and heard no more once it has.
TEST_F(DeploymentTest, EnemyShipsOnTheirWayAreHeardWhereTheyWillStand)
{
    Enter(false);
    ASSERT_FALSE(GetEnemyDeploymentIcons().empty());
    // A copy of the first enemy ship with a quantity of 1, so that it draws a single picture.
    auto ship = std::make_shared<SIM_DeployedShip>(*GetEnemyDeploymentIcons().front()->GetShip());
    ship->quantity = 1;
    ManualClock clock;
    // The icon is built with 100.0f and the manual clock. Advancing the clock drives its state
    // from WAITING to SLIDING to ARRIVED.
    GUI_DeploymentAIIcon icon(ship, 100.0f, &clock);
    // Heard records the box of each picture laid out while it is installed.
    struct Heard final : TextLayoutRecorder {
        Heard() { m_wantsPictures = true; }
        void OnText(const Text&) override {}
        void OnCut(const std::string&, const std::string&) override {}
        void OnEnterBox(const Box&) override {}
        void OnLeaveBox() override {}
        void OnPicture(float left, float top, float right, float bottom, bool) override
        {
            boxes.push_back({left, top, right, bottom});
        }
        std::vector<std::array<float, 4>> boxes;
    } heard;
    TextLayoutRecorder::Install(&heard);
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    // The icon's final spot on screen, and half its width.
    const float x = map.MapToScreenX(ship->x), y = map.MapToScreenY(ship->y);
    const float half = icon.GetWidth() / 2.0f;
    ASSERT_GT(half, 0.0f);
    // The test looks for a box that covers the icon's width around x (within 0.01), spans y, and
    // is no wider than four half-widths, so that screen-wide boxes do not count.
    auto heardWhereItWillStand = [&] {
        for (const auto& b : heard.boxes)
            if (b[0] <= x - half + 0.01f && b[2] >= x + half - 0.01f && b[1] <= y && b[3] >= y &&
                b[2] - b[0] <= 4.0f * half)
                return true;
        return false;
    };
    icon.Draw();
    EXPECT_EQ(icon.GetState(), GUI_DeploymentAIIcon::WAITING);
    EXPECT_TRUE(heardWhereItWillStand()) << "waiting";
    heard.boxes.clear();
    // Two draws, after 150 and then 100 more on the clock, bring the icon to SLIDING.
    clock.Advance(150.0);
    icon.Draw();
    clock.Advance(100.0);
    icon.Draw();
    EXPECT_EQ(icon.GetState(), GUI_DeploymentAIIcon::SLIDING);
    EXPECT_TRUE(heardWhereItWillStand()) << "sliding";
    // A large step brings it to ARRIVED. The boxes are cleared after the first draw, so only a
    // later frame's boxes are checked.
    clock.Advance(1000.0);
    icon.Draw();
    heard.boxes.clear();
    icon.Draw();
    // The recorder is removed before the checks, so later draws do not write into this local
    // object.
    TextLayoutRecorder::Install(nullptr);
    EXPECT_EQ(icon.GetState(), GUI_DeploymentAIIcon::ARRIVED);
    for (const auto& b : heard.boxes)
        EXPECT_LE(b[2] - b[0], 4.0f * half) << "arrived: only its own picture, if any";
}

TEST(DeploymentEnemyIcons, ASquadronIsDrawnAsAGridOfSquareRootColumns)
{
    // GridCells takes a count, a centre x and y, and a spacing.
    const auto five = GUI_DeploymentAIIcon::GridCells(5, 100.0f, 100.0f, 10.0f);
    ASSERT_EQ(five.size(), 5u);
    // Two columns, three rows, the last holding one.
    EXPECT_FLOAT_EQ(five[0].first, 95.0f);
    EXPECT_FLOAT_EQ(five[0].second, 95.0f);
    EXPECT_FLOAT_EQ(five[1].first, 105.0f);
    EXPECT_FLOAT_EQ(five[2].second, 105.0f);
    EXPECT_FLOAT_EQ(five[4].first, 95.0f);
    EXPECT_FLOAT_EQ(five[4].second, 115.0f);
    // A count of a million gives only 16 cells.
    EXPECT_EQ(GUI_DeploymentAIIcon::GridCells(1000000, 0.0f, 0.0f, 10.0f).size(), 16u);
    // A single cell stands on the centre.
    const auto one = GUI_DeploymentAIIcon::GridCells(1, 40.0f, 60.0f, 10.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].first, 40.0f);
}

TEST_F(DeploymentTest, TheGhostPlacesAShipPerClickUntilTheBudgetRunsOut)
{
    GUI_DeploymentGUI& screen = Screen();
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    const int limit = scenario->GetFleetCostLimit();
    // The budget is exactly two frigates. The third click finds no room, places nothing and ends
    // the ghost.
    scenario->SetFleetCostLimit(static_cast<int>(2.0f * frigate->GetCost()));
    screen.BeginPlacingGhost(frigate);
    for (float y : {384.0f, 768.0f, 1152.0f})
        Click(map.MapToScreenX(288.0f), map.MapToScreenY(y));
    // The limit is restored before the checks, so an early ASSERT return leaves the scenario as it
    // was.
    scenario->SetFleetCostLimit(limit);
    ASSERT_EQ(screen.GetPlayerFleet()->GetShips().size(), 2u);
    EXPECT_EQ(screen.GetPlacingGhost(), nullptr);
    // Each ship stands where it was clicked, on the grid.
    EXPECT_NE(FindDeploymentIconByShipId(1), nullptr);
    EXPECT_FLOAT_EQ(FindDeploymentIconByShipId(2)->mapY, 768.0f);
}

TEST_F(DeploymentTest, FightFromTheScenarioDetailsDeploysAndBackLeadsToTheChoice)
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    // StartDeployment puts the screen into mode 2 for this scenario, with a player fleet (not the
    // AI's) and a design picker.
    GUI_ScenarioDetails::StartDeployment(scenario);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 2);
    EXPECT_EQ(Screen().GetScenario(), scenario);
    EXPECT_FALSE(Screen().IsEditingAIFleet());
    EXPECT_NE(Screen().GetDesignPicker(), nullptr);
    // Escape with nothing changed leaves at once for the scenario choice,
    // straight there: no wipe. Back wipes.
    GUI_Transition& wipe = GUI_Transition::GetInstance();
    // The wipe is reset so that IsActive reflects only what the next step started.
    wipe.Reset();
    Screen().OnKeyDown(KEY_ESCAPE);
    // Escape with nothing changed goes to mode 3 without a wipe. GoBack after a fresh start does
    // start one.
    EXPECT_EQ(Game::GetInstance().GetModeId(), 3);
    EXPECT_FALSE(wipe.IsActive());
    GUI_ScenarioDetails::StartDeployment(scenario);
    wipe.Reset();
    Screen().GoBack();
    EXPECT_TRUE(wipe.IsActive());
    wipe.Reset();
}

TEST_F(DeploymentTest, TheMissionSummaryGrowsALineForEachAnomaly)
{
    // Three anomalies are set only while the summary opens, then the originals are put back. The
    // summary keeps the lines it laid out.
    const std::vector<SIM_Anomaly> anomalies = scenario->GetAnomalies();
    scenario->ClearAnomalies();
    scenario->AddAnomaly(SIM_Anomaly("SHIELDS_INOPERABLE", 0.0f, false));
    scenario->AddAnomaly(SIM_Anomaly("ENGINES_REQUIRED", 0.0f, false));
    scenario->AddAnomaly(SIM_Anomaly("WEAPON_RANGE_MULTIPLIER", 0.8f, true));
    OpenMissionSummary(*scenario);
    scenario->ClearAnomalies();
    for (const SIM_Anomaly& a : anomalies)
        scenario->AddAnomaly(a);
    GUI_MissionSummary* summary = GUI_MissionSummary::GetOpen();
    ASSERT_NE(summary, nullptr);
    // A line each at least; a description wider than a line takes more.
    const int anomalyLines = static_cast<int>(summary->GetAnomalyLines().size());
    EXPECT_GE(anomalyLines, 3);
    // The height is 20 per line plus 120: three one-line anomalies give 180.
    EXPECT_EQ(summary->height, 20 * anomalyLines + 120);
    EXPECT_EQ(summary->width, 500);
    // It leaves the map in reach.
    EXPECT_FALSE(GUI_WindowManager::GetInstance().IsModalOpen());

    // Its client area is the dialogs' panel under scan lines: the panel's
    // 32-pixel corner at the client's top left, and a line of the client's
    // width less 4 every 3 pixels down it.
    auto& device = *static_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice());
    device.ClearDraws();
    Frames(1);
    const float cl = static_cast<float>(summary->clientLeft), ct = static_cast<float>(summary->clientTop);
    const float cr = static_cast<float>(summary->clientRight), cb = static_cast<float>(summary->clientBottom);
    // The panel's corner shows as an opaque white quad 32 wide at the client area's top left.
    const std::vector<RecordedQuad> white = RecordedQuadsOfColour(device, 0xFFFFFFFFu);
    EXPECT_TRUE(std::any_of(white.begin(), white.end(), [&](const RecordedQuad& q) {
        return std::fabs(q.left - cl) < 0.5f && std::fabs(q.top - ct) < 0.5f && std::fabs(q.Width() - 32.0f) < 0.5f;
    })) << "the client panel's corner";
    // The device keeps only the first vertices of a long run: some lines do.
    int lines = 0;
    // Scan lines show as half-alpha white quads, as wide as the client less 4 and 3 pixels tall,
    // inside the client area. At least ten must be found.
    for (const RecordedQuad& q : RecordedQuadsOfColour(device, 0x80FFFFFFu))
        if (std::fabs(q.Width() - (cr - cl - 4.0f)) < 0.5f && std::fabs((q.bottom - q.top) - 3.0f) < 0.5f &&
            q.top >= ct && q.bottom <= cb)
            ++lines;
    EXPECT_GE(lines, 10);
    // The screen behind stays in reach, Back and Fight too: leaving the
    // screen takes the summary with it instead of leaving it over the next.
    Screen().Leave();
    GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    EXPECT_EQ(GUI_MissionSummary::GetOpen(), nullptr);
}

// Storm Nebula's anomalies are longer than the summary is wide: each goes on
// over more lines inside the window, and the window grows a line for each.
TEST_F(DeploymentTest, TheMissionSummaryWrapsALongAnomalyInsideItself)
{
    const SIM_Scenario* nebula = SIM_Scenario::FindByName("nebula1");
    ASSERT_NE(nebula, nullptr);
    OpenMissionSummary(*nebula);
    GUI_MissionSummary* summary = GUI_MissionSummary::GetOpen();
    ASSERT_NE(summary, nullptr);
    LibText& text = LibText::GetInstance();
    // Widths are measured here with the font set on this line.
    text.SetFont("zekton16.dds", 16.0f);
    size_t widest = 0;
    for (const SIM_Anomaly& a : nebula->GetAnomalies())
        widest = std::max(widest, static_cast<size_t>(text.GetTextWidth(GetAnomalyDescription(a))));
    // At least one anomaly must be wider than a line, or nothing here would need wrapping.
    ASSERT_GT(widest, static_cast<size_t>(summary->LineRoom())) << "no anomaly wider than its line";
    const std::vector<std::string>& lines = summary->GetAnomalyLines();
    // Wrapping yields more lines than anomalies, none wider than LineRoom. The height still
    // follows 20 per line plus 120.
    EXPECT_GT(lines.size(), nebula->GetAnomalies().size());
    for (const std::string& line : lines)
        EXPECT_LE(text.GetTextWidth(line), summary->LineRoom()) << line;
    EXPECT_EQ(summary->height, 20 * static_cast<int>(lines.size()) + 120);
    EXPECT_EQ(summary->width, 500);
    // LineRoom is the client area's width less 20.
    EXPECT_EQ(summary->LineRoom(), summary->clientRight - summary->clientLeft - 20);
    CloseMissionSummary();
    Frames(1);
}

TEST_F(DeploymentTest, ThePickersDesignsShowTheirHullsWhiteSilhouette)
{
    GUI_DeploymentDesignPicker* picker = Screen().GetDesignPicker();
    ASSERT_NE(picker, nullptr);
    auto& device = *static_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice());
    device.ClearDraws();
    Frames(1);
    // Flat draws go out on their own: every one of them is recorded.
    std::vector<RecordedQuad> flat;
    // All flat quads in opaque white and in half-alpha white are gathered.
    for (uint32_t colour : {0xFFFFFFFFu, 0x80FFFFFFu})
        for (const RecordedQuad& q : RecordedQuadsOfColour(device, colour))
            if (q.flat)
                flat.push_back(q);
    int designs = 0, buttons = 0;
    for (const GUI_ShipIcon* icon : picker->GetVisibleIcons()) {
        const float cx = (icon->left + icon->right) * 0.5f, cy = (icon->top + icon->bottom) * 0.5f;
        // A silhouette is a flat quad centred on the icon and 4 pixels narrower than it.
        const bool silhouette = std::any_of(flat.begin(), flat.end(), [&](const RecordedQuad& q) {
            return std::fabs(q.CentreX() - cx) < 0.5f && std::fabs(q.CentreY() - cy) < 0.5f &&
                   std::fabs(q.Width() - static_cast<float>(icon->width - 4)) < 0.5f;
        });
        // Design tiles have one, while buttons must not. Both kinds must be present, so each side
        // of the rule gets checked.
        if (icon->GetKind() == GUI_ShipIcon::DESIGN) {
            EXPECT_TRUE(silhouette) << icon->GetDesign()->GetName();
            ++designs;
        } else {
            EXPECT_FALSE(silhouette) << "a button keeps its picture's colours";
            ++buttons;
        }
    }
    EXPECT_GT(designs, 0);
    EXPECT_GT(buttons, 0);
}

TEST_F(DeploymentTest, APickerTooShortForItsDesignsScrollsByWheelAndArrows)
{
    // A picker 337 pixels tall, too short to show every design, as the ASSERT below requires.
    auto* picker = new GUI_DeploymentDesignPicker(0, 45 + 5 + 2 * 64 + 21 + 2 * 64 + 10);
    const int designs = static_cast<int>(picker->GetDesignIcons().size());
    int shown = 0;
    for (const GUI_ShipIcon* icon : picker->GetVisibleIcons())
        shown += icon->GetKind() == GUI_ShipIcon::DESIGN ? 1 : 0;
    ASSERT_GT(designs, shown);
    // The furthest first row equals the hidden design count, one row per design.
    EXPECT_EQ(picker->GetMaxRow(), designs - shown);
    ASSERT_TRUE(picker->GetScrollBar()->visible);

    // Scrolling is clamped: -1 stays at row 0, and 100 stops at the last row, with the scroll bar
    // moving along.
    picker->ScrollBy(-1);
    EXPECT_EQ(picker->GetFirstRow(), 0);
    picker->ScrollBy(100);
    EXPECT_EQ(picker->GetFirstRow(), picker->GetMaxRow());
    EXPECT_EQ(picker->GetScrollBar()->position, picker->GetMaxRow());
    // ScrollUp moves only the bar. The picker takes the bar's position when it draws.
    picker->GetScrollBar()->ScrollUp();
    picker->Draw();
    EXPECT_EQ(picker->GetFirstRow(), picker->GetMaxRow() - 1);
    GUI_WindowManager::GetInstance().CloseWindow(picker);
}

TEST_F(DeploymentTest, ARubberBandOnTheMapSelectsTheShipsInsideAndShowsOnlyPastThreePixels)
{
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    GUI_DeploymentIcon* a = Place(frigate, 288, 384);
    GUI_DeploymentIcon* b = Place(frigate, 384, 480);
    GUI_DeploymentIcon* c = Place(support, 576, 1152);
    ASSERT_TRUE(a && b && c);
    ClearDeploymentSelection();
    // The press lands on map point (200, 300), changed to whole screen pixels.
    const int x0 = static_cast<int>(map.MapToScreenX(200.0f)), y0 = static_cast<int>(map.MapToScreenY(300.0f));
    Window().InjectMouseMove(x0, y0);
    Window().InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    ASSERT_TRUE(map.IsSelecting());
    // A move of 2 pixels across and 3 down does not yet show the band.
    Window().InjectMouseMove(x0 + 2, y0 + 3);
    Frames(1);
    EXPECT_FALSE(map.IsSelectionVisible());
    // The band from (200, 300) to (450, 550) encloses a at (288, 384) and b at (384, 480), but not
    // c at (576, 1152).
    Window().InjectMouseMove(static_cast<int>(map.MapToScreenX(450.0f)), static_cast<int>(map.MapToScreenY(550.0f)));
    Frames(1);
    EXPECT_TRUE(map.IsSelectionVisible());
    EXPECT_TRUE(a->selected && b->selected);
    EXPECT_FALSE(c->selected);
    // Let go as the next band is pressed in the same frame: the next band
    // starts at its own press.
    Window().InjectMouseButton(MouseButton::Left, false);
    Window().InjectMouseMove(static_cast<int>(map.MapToScreenX(500.0f)), static_cast<int>(map.MapToScreenY(1050.0f)));
    Window().InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    // The second band, from (500, 1050) to (650, 1250), encloses only c. Two frames after the
    // release the band is finished.
    Window().InjectMouseMove(static_cast<int>(map.MapToScreenX(650.0f)), static_cast<int>(map.MapToScreenY(1250.0f)));
    Frames(1);
    Window().InjectMouseButton(MouseButton::Left, false);
    Frames(2);
    EXPECT_FALSE(map.IsSelecting());
    EXPECT_TRUE(c->selected && !a->selected && !b->selected);
}

// A ship let go stays put when the next press comes in the same frame.
TEST_F(DeploymentTest, AShipLetGoStandsThereWhenTheNextPressComesInTheSameFrame)
{
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    GUI_DeploymentIcon* ship = Place(frigate, 288, 384);
    ASSERT_NE(ship, nullptr);
    const auto moveTo = [&](float x, float y) {
        Window().InjectMouseMove(static_cast<int>(map.MapToScreenX(x)), static_cast<int>(map.MapToScreenY(y)));
    };
    // A press on the ship, then a move to (480, 768) while held, starts a drag.
    moveTo(288, 384);
    Window().InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    moveTo(480, 768);
    Frames(1);
    ASSERT_TRUE(ship->dragging);
    // The release, the move to (288, 1152) and the next press all fall in one frame.
    Window().InjectMouseButton(MouseButton::Left, false);
    moveTo(288, 1152);
    Window().InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    Window().InjectMouseButton(MouseButton::Left, false);
    Frames(2);
    // The ship still exists and is no longer dragging.
    ASSERT_NE(FindDeploymentIconOf(ship->GetShip()), nullptr);
    EXPECT_FALSE(ship->dragging);
    // Rounded to whole units, it stands at (480, 768), where it was let go, and not where the next
    // press landed.
    EXPECT_TRUE(std::lround(ship->mapX) == 480 && std::lround(ship->mapY) == 768) << ship->mapX << "," << ship->mapY;
}

TEST_F(DeploymentTest, ADesignThatNoLongerFitsSaysWhyAndOpensItsDetailsInstead)
{
    GUI_DeploymentGUI& screen = Screen();
    const int limit = scenario->GetFleetCostLimit();
    // The limit is one below the frigate's cost, so the tile is unavailable.
    scenario->SetFleetCostLimit(static_cast<int>(frigate->GetCost()) - 1);
    screen.RefreshAfterFleetChange();
    const GUI_ShipIcon* icon = nullptr;
    for (const GUI_ShipIcon* each : screen.GetDesignPicker()->GetVisibleIcons())
        if (each->GetDesign() == frigate)
            icon = each;
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsAvailable());
    EXPECT_EQ(icon->GetShownCode(), 1);
    // The tooltip shrinks to one line: the design's name followed by the too-expensive note.
    ASSERT_EQ(icon->GetTooltip()->GetLines().size(), 1u);
    EXPECT_EQ(icon->GetTooltip()->GetLines()[0],
              frigate->GetGuiName() + " (" + GetString("SHIPICON_TOOEXPENSIVE") + ")");

    const float x = static_cast<float>(icon->left + icon->right) / 2.0f;
    const float y = static_cast<float>(icon->top + icon->bottom) / 2.0f;
    Window().InjectMouseMove(static_cast<int>(x), static_cast<int>(y));
    // Fifteen frames of hovering let the tooltip become visible.
    Frames(15);
    EXPECT_GT(icon->GetTooltip()->visibility, 0.0f);
    // Any open details are closed first, so the check below sees the details opened by this click.
    GUI_DeploymentDetails::CloseShipDetails();
    // Clicking the unavailable tile places nothing and shows the design's details instead.
    Click(x, y);
    scenario->SetFleetCostLimit(limit);
    EXPECT_TRUE(screen.GetPlayerFleet()->GetShips().empty());
    EXPECT_EQ(GUI_DeploymentDetails::GetShownDesign(), frigate);

    // Affordable again: the speed and cost lines come back.
    screen.RefreshAfterFleetChange();
    EXPECT_TRUE(icon->IsAvailable());
    EXPECT_EQ(icon->GetTooltip()->GetLines().size(), 3u);
}

// A design's tile clicked and let go gives a new ship carried until a click
// on the map puts it down: one rule with the campaign's deployment.
TEST_F(DeploymentTest, ADesignClickedAndLetGoIsCarriedUntilAClickOnTheMap)
{
    const GUI_ShipIcon* tile = nullptr;
    for (const GUI_ShipIcon* each : Screen().GetDesignPicker()->GetVisibleIcons())
        if (each->GetDesign() == frigate)
            tile = each;
    ASSERT_NE(tile, nullptr);
    // A click and release on the tile gives a carried icon whose ship already counts in the fleet.
    Click(static_cast<float>(tile->left + tile->right) / 2.0f, static_cast<float>(tile->top + tile->bottom) / 2.0f);
    ASSERT_NE(GetCurrentDeploymentIcon(), nullptr);
    EXPECT_TRUE(GetCurrentDeploymentIcon()->carried);
    EXPECT_EQ(Screen().GetPlayerFleet()->GetShips().size(), 1u);
    const GRect& zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    // A click 30 pixels below the top of the zone, in its horizontal middle, puts the ship down
    // inside the zone.
    Click(static_cast<float>(zone.left + zone.right) / 2.0f, static_cast<float>(zone.top + 30));
    EXPECT_EQ(GetCurrentDeploymentIcon(), nullptr);
    ASSERT_EQ(GetDeploymentIcons().size(), 1u);
    EXPECT_TRUE(GetDeploymentIcons().front()->IsInsideZone());
}

TEST_F(DeploymentTest, TheNewDesignButtonKeepsTheFleetForTheWayBack)
{
    GUI_DeploymentGUI& screen = Screen();
    Place(frigate, 288, 384);
    const GUI_ShipIcon* button = screen.GetDesignPicker()->GetNewDesignButton();
    ASSERT_NE(button, nullptr);
    // The click switches screens from inside the picker, which then goes.
    Click(static_cast<float>(button->left + button->right) / 2.0f,
          static_cast<float>(button->top + button->bottom) / 2.0f);
    // The click leads to mode 1 and closes the picker. The fleet was written to the temporary
    // deployment first.
    EXPECT_EQ(Game::GetInstance().GetModeId(), 1);
    EXPECT_EQ(GUI_DeploymentDesignPicker::GetOpen(), nullptr);
    EXPECT_NE(Read(screen.GetTempDeploymentPath()).find("design = fed_sample_frigate"), std::string::npos);
    // Opening the screen again reads that temporary file, as the checks made straight after Open
    // show.
    GUI_DeploymentGUI::Open(scenario, false, 15);
    EXPECT_EQ(screen.GetEnteredFrom(), screen.GetTempDeploymentPath());
    EXPECT_EQ(screen.GetPlayerFleet()->GetShips().size(), 1u);
}

TEST_F(DeploymentTest, ACampaignSaveNamingADesignKeepsItFromDeletion)
{
    const std::string folder = APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_PROGRESS) + "/first";
    ASSERT_FALSE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    EnsureDirectoryExists(folder);
    // A campaign fleet file with a design line naming the cruiser puts the cruiser in saved use.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets.txt", "[ship0]\ndesign = fed_sample_cruiser\n"));
    EXPECT_TRUE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    // Only a design line counts, not a name that happens to match.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets.txt", "[ship0]\nname = fed_sample_cruiser\n"));
    EXPECT_FALSE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    // Any case names it, and a file that cannot be read counts as naming it,
    // as when the designer asks before saving over a design.
    EnsureDirectoryExists(folder + "/fleets");
    // A file in the nested fleets folder that names the design in other letter case counts too.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets/fleet2.txt", "[ship0]\ndesign = FED_Sample_Cruiser\n"));
    EXPECT_TRUE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    std::filesystem::remove(folder + "/fleets/fleet2.txt");
    ASSERT_FALSE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    // Reading fleets.txt is made to fail with EIO. The design then counts as in use, and its
    // Delete button is disabled.
    GSafeFile::InjectReadFailure(folder + "/fleets.txt", EIO);
    EXPECT_TRUE(GUI_ShipIconRCMenu::IsDesignInSavedUse("fed_sample_cruiser"));
    auto* menu = new GUI_ShipIconRCMenu(SIM_ShipDesign::Find("fed_sample_cruiser"), 400, 400, 1024);
    EXPECT_FALSE(menu->GetDeleteButton()->enabled);
    GUI_WindowManager::GetInstance().CloseWindow(menu);
    // The injected failure is cleared, refused files are forgotten and the folder removed, so
    // later tests see none of this.
    GSafeFile::InjectReadFailure(folder + "/fleets.txt", 0);
    GSafeFile::ForgetRefusedFiles();
    std::filesystem::remove_all(folder);
}

TEST_F(DeploymentTest, FiltersHideHullClassesAndAllThreeOffLeaveOnlyTheButtons)
{
    GUI_DeploymentDesignPicker* picker = Screen().GetDesignPicker();
    ASSERT_NE(picker, nullptr);
    // count gives the number of shown design tiles whose hull has the given class.
    auto count = [picker](int hullClass) {
        int n = 0;
        for (const GUI_ShipIcon* icon : picker->GetDesignIcons())
            n += icon->GetDesign()->GetHull()->GetClass() == hullClass ? 1 : 0;
        return n;
    };
    ASSERT_GT(count(2), 0);
    const size_t all = picker->GetDesignIcons().size();
    // Pressing filter 2 turns it off and hides that class, while other designs stay.
    picker->GetFilterButton(2)->Press();
    EXPECT_FALSE(picker->GetFilterButton(2)->on);
    EXPECT_EQ(count(2), 0);
    EXPECT_GT(picker->GetDesignIcons().size(), 0u);
    // With all three filters off, no design tiles remain, but the new-design button is still the
    // last visible icon.
    picker->ToggleFilter(0);
    picker->ToggleFilter(1);
    EXPECT_TRUE(picker->GetDesignIcons().empty());
    ASSERT_NE(picker->GetNewDesignButton(), nullptr);
    EXPECT_EQ(picker->GetVisibleIcons().back(), picker->GetNewDesignButton());
    // Toggling all three back on restores the full count.
    for (int cls = 0; cls < 3; ++cls)
        picker->ToggleFilter(cls);
    EXPECT_EQ(picker->GetDesignIcons().size(), all);
    // Only the player's own race's player designs are offered.
    for (const GUI_ShipIcon* icon : picker->GetDesignIcons())
        EXPECT_TRUE(icon->GetDesign()->IsPlayerDesign());
}

TEST_F(DeploymentTest, ACustomChallengeIsDeployedToBePostedNotFought)
{
    // Only the challenge list's Custom button sets a challenge up.
    GUI_ScenarioEditor::EnterForChallenge();
    EXPECT_TRUE(GUI_ScenarioEditor::GetInstance().IsForChallenge());
    Game::GetInstance().SetMode(15);
    Game::GetInstance().SetMode(GUI_ScenarioEditor::kModeId);
    EXPECT_FALSE(GUI_ScenarioEditor::GetInstance().IsForChallenge());

    // For a custom challenge, FIGHT is disabled with its own tooltip key even with a ship placed.
    // Clearing the flag and refreshing enables it.
    scenario->SetCustomChallenge(true);
    Enter(false);
    ASSERT_NE(Place(frigate, 288, 384), nullptr);
    EXPECT_FALSE(Screen().GetFightButton()->enabled);
    EXPECT_EQ(Screen().GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_CUSTOMCHALLENGE");
    scenario->SetCustomChallenge(false);
    Screen().RefreshAfterFleetChange();
    EXPECT_TRUE(Screen().GetFightButton()->enabled);
    EXPECT_EQ(Screen().GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_TOOLTIP");
}

TEST_F(DeploymentTest, TheSupplyListTakesTheWheelAndLeavesWithTheScreen)
{
    const std::vector<SIM_Scenario::SupplyLimit> saved = scenario->GetSupplyLimits();
    // Every module type gets a supply limit of 3, so the supply list has a line for each type and,
    // as asserted, a scroll bar.
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
        scenario->SetSupplyLimit(type->GetName(), 3);
    Enter(false);
    DropAllLessons();
    GUI_FleetSummaryBar* bar = Screen().GetSummaryBar();
    ASSERT_TRUE(bar && bar->GetSuppliesButton());
    const GUI_ButtonText* supplies = bar->GetSuppliesButton();
    Click(static_cast<float>(supplies->left + supplies->right) / 2.0f,
          static_cast<float>(supplies->top + supplies->bottom) / 2.0f);
    GUI_SupplyLimits* list = GUI_SupplyLimits::GetOpen();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetScrollBar(), nullptr);

    // Over the list the wheel scrolls it, and the design picker stays put.
    Window().InjectMouseMove((list->left + list->right) / 2, (list->top + list->bottom) / 2);
    Frames(1);
    const int pickerRow = Screen().GetDesignPicker()->GetFirstRow();
    Screen().OnWheelDown();
    EXPECT_EQ(list->GetScrollBar()->position, 1);
    Screen().OnWheelUp();
    EXPECT_EQ(list->GetScrollBar()->position, 0);
    EXPECT_EQ(Screen().GetDesignPicker()->GetFirstRow(), pickerRow);

    // Leaving the screen's mode closes the supply list. The saved limits are put back afterwards.
    Game::GetInstance().SetMode(15);
    EXPECT_EQ(GUI_SupplyLimits::GetOpen(), nullptr);
    scenario->ClearSupplyLimits();
    for (const SIM_Scenario::SupplyLimit& entry : saved)
        scenario->SetSupplyLimit(entry.moduleType, entry.limit);
}

TEST_F(DeploymentTest, PlacedShipsDrawAsASilhouetteThenTheirPictureAtHalfStrength)
{
    ASSERT_NE(Place(frigate, 288, 384), nullptr);
    ClearDeploymentSelection();
    auto* device = dynamic_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice());
    ASSERT_NE(device, nullptr);
    device->ClearDraws();
    // Placed icons are drawn and the shared batch flushed, so every draw reaches the device.
    DrawDeploymentIcons();
    QuadRunBatch::Shared().Flush();
    // The hull drawn in the zone's green (0xC8FFC8): flat at full alpha,
    // then textured at 127 over it.
    std::vector<std::pair<bool, uint32_t>> passes;
    // Draws are matched by the low 24 bits of their first vertex's colour. The top byte gives the
    // alpha.
    for (const auto& draw : device->GetDraws())
        if (!draw.vertices.empty() && (draw.vertices[0].colour & 0xFFFFFFu) == 0xC8FFC8u)
            passes.emplace_back(draw.flatColour, draw.vertices[0].colour >> 24);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], std::make_pair(true, 255u));
    EXPECT_EQ(passes[1], std::make_pair(false, 127u));
    EXPECT_TRUE(D3DEngine::GetInstance().IsPlainState()) << "the frame goes on textured";

    // A fleet's thumbnail: the map with each ship's flat shape, no squares.
    D3DEngine& engine = D3DEngine::GetInstance();
    const GUI_DeploymentIcon* placed = GetDeploymentIcons().front();
    device->ClearDraws();
    // The thumbnail is rendered into a file in the fixture's user folder.
    GUI_NewChallengeEntry::RenderThumbnail(s_user->File("thumb.jpg"));
    // Only draws into the offscreen target count as part of the thumbnail.
    const TextureHandle offscreen = engine.FindRenderTarget("rt_offscreen1");
    ASSERT_NE(offscreen, 0u);
    size_t shapes = 0, others = 0;
    for (const auto& draw : device->GetDraws()) {
        if (draw.target != offscreen || draw.vertices.empty() || (draw.vertices[0].colour & 0xFFFFFFu) != 0xC8FFC8u)
            continue;
        // Each shape is a single quad. The average of its four corners gives its centre, which
        // must match the placed icon on screen.
        ASSERT_EQ(draw.vertices.size(), 4u);
        const float cx = 0.25f * (draw.vertices[0].x + draw.vertices[1].x + draw.vertices[2].x + draw.vertices[3].x);
        const float cy = 0.25f * (draw.vertices[0].y + draw.vertices[1].y + draw.vertices[2].y + draw.vertices[3].y);
        EXPECT_TRUE(draw.flatColour);
        EXPECT_NE(draw.texture, 0u) << "the hull's picture gives the shape";
        EXPECT_NEAR(cx, placed->screenX, 0.5f);
        EXPECT_NEAR(cy, placed->screenY, 0.5f);
        ++shapes;
    }
    // Untextured opaque quads in this green are counted, and none may appear.
    for (const RecordedQuad& q : RecordedQuadsOfColour(*device, 0xFF20E040u))
        others += q.texture == 0 ? 1 : 0;
    EXPECT_EQ(shapes, 1u);
    EXPECT_EQ(others, 0u) << "no green squares";
    EXPECT_TRUE(engine.IsPlainState());

    // A ship being dragged is drawn flat, over everything.
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftDown);
    CInput::GetInstance().Poll();
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    Screen().PlaceShip(frigate, map.MapToScreenX(288), map.MapToScreenY(768));
    GUI_DeploymentIcon* dragged = GetCurrentDeploymentIcon();
    ASSERT_NE(dragged, nullptr);
    device->ClearDraws();
    DrawDraggedDeploymentIcon();
    QuadRunBatch::Shared().Flush();
    // A flat, opaque four-corner quad centred on the dragged ship's x is searched for.
    const auto flatAt = std::find_if(device->GetDraws().begin(), device->GetDraws().end(), [&](const auto& draw) {
        return draw.flatColour && draw.vertices.size() == 4 &&
               std::fabs(0.25f * (draw.vertices[0].x + draw.vertices[1].x + draw.vertices[2].x + draw.vertices[3].x) -
                         dragged->screenX) < 0.5f &&
               (draw.vertices[0].colour >> 24) == 255u;
    });
    EXPECT_NE(flatAt, device->GetDraws().end()) << "the dragged ship's flat shape";
    EXPECT_TRUE(engine.IsPlainState());
    // The button is released and the drag dropped, so no dragged icon is left behind.
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
    CInput::GetInstance().Poll();
    DropDraggedDeploymentIcons();
    ProcessPendingIconDeletions();
}

TEST_F(DeploymentTest, BackAsksLikeEscapeWhenTheFleetChangedAndKeepsTheLastFightsFleetOnNo)
{
    // The temporary file gives one frigate on entry. A second ship placed by hand marks the fleet
    // changed.
    ASSERT_TRUE(WriteFileAtomically(Screen().GetTempDeploymentPath(), kOneFrigate));
    Enter(false);
    ASSERT_EQ(Screen().GetPlayerFleet()->GetShips().size(), 1u);
    ASSERT_NE(Place(frigate, 288, 768), nullptr);
    ASSERT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    const GUI_ButtonText* back = Screen().GetGoBackButton();
    Click(static_cast<float>(back->left + back->right) / 2.0f, static_cast<float>(back->top + back->bottom) / 2.0f);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen()->GetQuestion(), GetString("DEPLOYMENT_QUIT_CONFIRM_MESSAGE"));
    const GUI_ButtonText* no = GUI_ConfirmDialog::GetOpen()->GetNoButton();
    Click(static_cast<float>(no->left + no->right) / 2.0f, static_cast<float>(no->top + no->bottom) / 2.0f);
    // No keeps the screen's own mode, both ships and the temporary file.
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_DeploymentGUI::kModeId);
    EXPECT_EQ(Screen().GetPlayerFleet()->GetShips().size(), 2u);
    EXPECT_TRUE(FileExists(Screen().GetTempDeploymentPath()));

    // Yes goes back as before: the temporary fleet goes with it.
    Screen().GoBack();
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    const GUI_ButtonText* yes = GUI_ConfirmDialog::GetOpen()->GetYesButton();
    Click(static_cast<float>(yes->left + yes->right) / 2.0f, static_cast<float>(yes->top + yes->bottom) / 2.0f);
    EXPECT_EQ(Game::GetInstance().GetModeId(), Screen().GetReturnMode());
    EXPECT_FALSE(FileExists(Screen().GetTempDeploymentPath()));

    // Unchanged, Back goes at once.
    Enter(false);
    ASSERT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);
    Screen().GoBack();
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(Game::GetInstance().GetModeId(), Screen().GetReturnMode());
}

TEST_F(DeploymentTest, ASurvivalDeploymentReadsItsWavesAndLogsNoError)
{
    SIM_Scenario* survival = SIM_Scenario::FindByName("survival1");
    ASSERT_NE(survival, nullptr);
    // The game's log, opened again so that lines logged once are logged anew.
    GDebugLog::GetInstance().Open(APP_UserFolders::GetInstance().Get(APP_UserFolders::USER));
    const std::string errors = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER) + "/debug/errors.txt";
    const std::string before = Read(errors);
    Game::GetInstance().SetMode(15);
    GUI_DeploymentGUI::Open(survival, false, 15);
    // Two frames pass before the mode and the log are checked.
    Frames(2);
    ASSERT_EQ(Game::GetInstance().GetModeId(), GUI_DeploymentGUI::kModeId);
    EXPECT_EQ(Read(errors), before);
    // The enemy stands ready as the first wave (hidden from the player).
    EXPECT_EQ(SIM_SurvivalMode::GetInstance().GetCurrentWaveName(), "wave_patrol.txt");
    ASSERT_NE(Screen().GetEnemyFleet(), nullptr);
    EXPECT_FALSE(Screen().GetEnemyFleet()->GetShips().empty());
    EXPECT_TRUE(Screen().IsEnemyHidden());
}

TEST_F(DeploymentTest, SaveOrdersInAShipsMenuMakesThemItsDesignsDefaults)
{
    // The frigate starts with no stored default orders.
    ASSERT_EQ(SIM_DefaultOrders::FindForDesign(frigate->GetName()), nullptr);
    GUI_DeploymentIcon* icon = Place(frigate, 288, 384);
    ASSERT_NE(icon, nullptr);
    SIM_ShipOrders& orders = icon->GetShip()->orders;
    // CAUTIOUS is replaced with one carrying 0.35 as its first value, which the next frigate must
    // then inherit.
    orders.RemoveOrder("CAUTIOUS");
    orders.AddOrder("CAUTIOUS", 0.35f, 0.0f);
    OpenDeploymentIconMenu(icon);
    auto* menu = dynamic_cast<GUI_DeploymentIconRCMenu*>(GUI_RCMenuBase::GetOpen());
    ASSERT_NE(menu, nullptr);
    const GUI_ButtonText* save = menu->GetSaveOrdersButton();
    Click(static_cast<float>(save->left + save->right) / 2.0f, static_cast<float>(save->top + save->bottom) / 2.0f);
    const SIM_DefaultOrders* defaults = SIM_DefaultOrders::FindForDesign(frigate->GetName());
    ASSERT_NE(defaults, nullptr);
    // The defaults file's path comes from the defaults folder and the design's name.
    const std::string file = SIM_DefaultOrders::FilePathFor(SIM_DefaultOrders::GetFolder(), frigate->GetName());
    EXPECT_TRUE(FileExists(file));
    // The next frigate placed starts with them.
    GUI_DeploymentIcon* next = Place(frigate, 288, 576);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetShip()->orders.HasOrder("CAUTIOUS"));
    EXPECT_FLOAT_EQ(next->GetShip()->orders.GetOrder("CAUTIOUS")->float1, 0.35f);
    // The file is removed and the defaults loaded again, so later tests start without them.
    std::filesystem::remove(file);
    SIM_DefaultOrders::FreeAll();
    SIM_DefaultOrders::LoadAll();
}

TEST_F(DeploymentTest, AShipMenuMakesRoomForANameOfTwoLines)
{
    GUI_DeploymentIcon* icon = Place(fighter, 288, 384);
    ASSERT_NE(icon, nullptr);
    // The short name fits on one caption line, while the long one needs two.
    for (const char* name : {"Ace", "Federation Interceptor 3"}) {
        icon->GetShip()->name = name;
        OpenDeploymentIconMenu(icon);
        auto* menu = dynamic_cast<GUI_DeploymentIconRCMenu*>(GUI_RCMenuBase::GetOpen());
        ASSERT_NE(menu, nullptr);
        const int extra = GUI_DeploymentIconRCMenu::ExtraCaptionHeight(name);
        // The caption's line count is its newline count plus one.
        const int lines = 1 + static_cast<int>(std::count(menu->GetCaption().begin(), menu->GetCaption().end(), '\n'));
        EXPECT_EQ(lines, extra > 0 ? 2 : 1) << name;
        // The caption is drawn from the top, one line of 16 pixels and its gap
        // each: the first row starts below its last line.
        EXPECT_EQ(menu->GetRenameButton()->top, menu->top + GUI_DeploymentIconRCMenu::kFirstRow + extra) << name;
        EXPECT_GE(menu->GetRenameButton()->top, menu->top + lines * 16) << name;
        EXPECT_LE(menu->GetSquadronButton()->bottom, menu->bottom) << name;
        // The menu's height is MenuHeight(true, false) plus that same extra.
        EXPECT_EQ(menu->height, static_cast<int>(GUI_DeploymentIconRCMenu::MenuHeight(true, false)) + extra) << name;
        GUI_WindowManager::GetInstance().CloseWindow(menu);
        Frames(1);
    }
    EXPECT_EQ(GUI_DeploymentIconRCMenu::ExtraCaptionHeight("Ace"), 0);
    EXPECT_GT(GUI_DeploymentIconRCMenu::ExtraCaptionHeight("Federation Interceptor 3"), 0);
}

TEST_F(DeploymentTest, AModuleIconIsMarkedFromTheMomentTheFleetUsesTheWholeSupplyLimit)
{
    const std::vector<SIM_Scenario::SupplyLimit> saved = scenario->GetSupplyLimits();
    GUI_DeploymentIcon* icon = Place(frigate, 288, 384);
    ASSERT_NE(icon, nullptr);
    // The frigate's first module type is the one whose limit is varied.
    const std::string type = frigate->GetModules().front().moduleType->GetName();
    const int used = Screen().GetPlayerFleet()->CountModuleType(type);
    ASSERT_GT(used, 0);
    // markedWithLimit sets a single supply limit, rebuilds the details box with a click on the
    // ship, and reports whether every icon of that type is marked over the limit.
    auto markedWithLimit = [&](int limit) {
        scenario->ClearSupplyLimits();
        scenario->SetSupplyLimit(type, limit);
        // The box is built again for the ship by a click on it.
        ClearDeploymentSelection();
        GUI_DeploymentDetails::CloseShipDetails();
        Frames(1);
        Click(icon->screenX, icon->screenY);
        const GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen();
        EXPECT_NE(box, nullptr);
        int marked = 0, ofType = 0;
        for (const GUI_DeployedShipModuleIcon* module : box ? box->GetIcons() : std::vector<GUI_DeployedShipModuleIcon*>{})
            if (module->GetModuleType() && module->GetModuleType()->GetName() == type) {
                ++ofType;
                marked += module->IsOverLimit() ? 1 : 0;
            }
        EXPECT_GT(ofType, 0);
        return marked == ofType;
    };
    // If the fleet uses 2, a limit of 3 marks nothing, while limits of 2 and 1 mark every icon, so
    // reaching the limit already marks it.
    EXPECT_FALSE(markedWithLimit(used + 1));
    EXPECT_TRUE(markedWithLimit(used));
    EXPECT_TRUE(markedWithLimit(used - 1));
    // The scenario's own supply limits are put back for later tests.
    scenario->ClearSupplyLimits();
    for (const SIM_Scenario::SupplyLimit& entry : saved)
        scenario->SetSupplyLimit(entry.moduleType, entry.limit);
}
