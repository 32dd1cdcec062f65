// A new player's first command through the real window, led by the lessons
// alone: at every step the test clicks the control the open lesson points at
// (found by the name its frame carries, through the element-name registry),
// from the title through the scenario choice and the deployment to a won
// tutorial battle and its report. Each highlighted control is photographed
// (kept in build/test/tutorial-road/) and its frame checked in the picture.
#include "app/Game.h"
#include "battle/BattleLauncher.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_Ship.h"
#include "battle/hud/GUI_TopStrip.h"
#include "battle/hud/GUI_TopStripButton.h"
#include "battle/hud/GUI_PostMortem.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "frontend/GUI_ChooseScenario.h"
#include "frontend/GUI_LoadingScreen.h"
#include "frontend/GUI_Scenario.h"
#include "gui/GUI_BaseElement.h"
#include "gui/GUI_LessonPlacement.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "platform/IClock.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_BehaviourPickerStrip.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "prep/GUI_MissionSummary.h"
#include "prep/GUI_ShipIcon.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipOrder.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/SIM_Unlockable.h"
#include "support/LessonPixels.h"
#include "support/PickedDesign.h"
#include "support/WindowInput.h"
#include "support/WindowRoad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMainMenu = 15, kScenarioChoice = 3, kDeployment = 2, kLoading = 9, kBattle = 0, kShop = 10;
constexpr int kMaxBattleFrames = 12000;
constexpr float kFrameMs = 36.0f;

std::string Lesson()
{
    const GUI_TutorialWindow* window = GUI_TutorialWindow::GetFirst();
    return window ? window->GetLessonName() : std::string();
}

std::vector<std::string> PointedNames()
{
    std::vector<std::string> names;
    for (const auto& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
        names.push_back(frame.name);
    return names;
}

// The control the lesson points at: the one its frame holds on the screen
// shown (a screen's own button of the name, built by an earlier game of the
// process or screen, waits in its screen, off the display).
const GUI_BaseElement* Pointed(const std::string& name)
{
    const GUI_BaseElement* found = nullptr;
    for (const auto& frame : GUI_TutorialHighlighter::GetInstance().GetFrames()) {
        if (frame.name != name || !frame.element || !GUI_TutorialHighlighter::IsShown(*frame.element))
            continue;
        const auto* button = dynamic_cast<const GUI_ButtonBase*>(frame.element);
        if (!found || (button && button->GetOwner()))
            found = frame.element;
    }
    if (!found)
        ADD_FAILURE() << "the lesson does not point at " << name;
    return found;
}

// A picture of the screen, kept beside the build for a person to look at.
TextureData Shot(const std::string& user, const std::string& label)
{
    const TextureData picture = Screenshot(user);
    const std::filesystem::path kept = std::filesystem::path(QLM_GAME_DIR).parent_path() / "tutorial-road";
    std::filesystem::create_directories(kept);
    for (const auto& entry : std::filesystem::directory_iterator(user))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
            std::filesystem::copy_file(entry.path(), kept / (label + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    return picture;
}

// The frame's top bar shows white over whatever lies beneath: every probe
// along it is near grey or brighter (its alpha pulses from 0 to 255; the
// test's clock holds it at full).
void ExpectFrameDrawn(const TextureData& picture, const std::string& name)
{
    bool found = false;
    for (const auto& frame : GUI_TutorialHighlighter::GetInstance().GetFrames()) {
        if (frame.name != name)
            continue;
        found = true;
        const GRect& r = frame.rect;
        int lit = 0, probes = 0;
        for (int x = r.left + 6; x < r.right - 6; x += std::max(1, (r.right - r.left) / 10)) {
            int red, green, blue;
            PixelAt(picture, x, r.top + 1, red, green, blue);
            lit += std::min({red, green, blue}) >= 200;
            ++probes;
        }
        EXPECT_EQ(lit, probes) << "the frame around " << name << " is not drawn";
    }
    EXPECT_TRUE(found) << name;
}

// The open lesson leaves the deployment's bottom buttons (EASY, MEDIUM,
// HARD, FIGHT, Back) free, and they show in the picture.
void ExpectBottomButtonsFree(const TextureData& picture)
{
    const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    ASSERT_NE(lesson, nullptr);
    const GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    std::vector<const GUI_ButtonText*> buttons = {screen.GetFightButton(), screen.GetGoBackButton()};
    for (int level = 0; level < 3; ++level)
        buttons.push_back(screen.GetDifficultyButton(level));
    for (const GUI_ButtonText* button : buttons) {
        if (!button->visible)
            continue;
        const bool overlap = lesson->left < button->right && button->left < lesson->right &&
                             lesson->top < button->bottom && button->top < lesson->bottom;
        EXPECT_FALSE(overlap) << lesson->GetLessonName() << " covers " << button->GetText();
        EXPECT_GT(CountLitIn(picture, *button, 150), 20) << button->GetText() << " under " << lesson->GetLessonName();
    }
}

} // namespace

TEST(GLTutorialRoad, ANewPlayerIsLedFromTheTitleToAWonTutorialBattle)
{
    WindowedGame play({.seed = 5, .battleFrameMs = kFrameMs, .unheldFrames = true});
    ASSERT_TRUE(play.Started());
    const std::string& user = play.UserDir();
    Game& game = Game::GetInstance();
    // Frames pulse with this clock: a quarter second in, they are at full white.
    ManualClock pulse;
    GUI_TutorialHighlighter& highlighter = GUI_TutorialHighlighter::GetInstance();
    highlighter.SetClock(&pulse);
    // Photographs the lesson at full white and checks the frames around the
    // controls it points at, and that it hides nothing beside it; the first
    // control is handed back.
    int lookedAt = 0;
    auto photograph = [&pulse, &user, &lookedAt](const std::string& label, std::initializer_list<const char*> names) {
        RunGameFrames(1);
        pulse.Advance(250.0);
        RunGameFrames(1);
        const TextureData picture = Shot(user, label);
        for (const char* name : names)
            ExpectFrameDrawn(picture, name);
        if (GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst())
            lookedAt += ExpectNothingHiddenBeside(*lesson, picture, RunGameFrames, [&] { return Screenshot(user); });
        else
            ADD_FAILURE() << "no lesson";
        return Pointed(*names.begin());
    };
    GUI_BattleGUI& battleScreen = GUI_BattleGUI::GetInstance();
    SettleScreens();

    // The title: a welcome pointing at BATTLE.
    ASSERT_EQ(game.GetModeId(), kMainMenu);
    ASSERT_EQ(Lesson(), "WELCOME");
    ClickCentre(photograph("01_title", {"MAINMENU_BATTLE"}));
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), kScenarioChoice);

    // The scenario choice points at the tutorial battle's row.
    ASSERT_EQ(Lesson(), "CHOOSEBATTLE");
    const auto* row = dynamic_cast<const GUI_Scenario*>(Pointed("scenario_tutorial1"));
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < 400 && row->GetState() != GUI_Scenario::SHOWN; ++i)
        RunGameFrames(1);
    photograph("02_scenario_choice", {"scenario_tutorial1"});
    ClickCentre(row);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "SCENARIODETAILS");
    ClickCentre(photograph("03_scenario_details", {"fightbattle"}));
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), kDeployment);

    // Deployment: the ship list and the zone; a ship is placed with two clicks.
    GUI_DeploymentGUI& deployment = GUI_DeploymentGUI::GetInstance();
    ASSERT_EQ(Lesson(), "CHANGEDEPLOYMENT1");
    const size_t shipsBefore = deployment.GetPlayerFleet()->GetShips().size();
    ASSERT_GT(shipsBefore, 0u) << "the tutorial fleet is deployed for a new player";
    ASSERT_NE(photograph("04_deployment", {"DESIGN_PICKER", "DEPLOYMENT_ZONE"}), nullptr);
    const GUI_ShipIcon* design = FirstBuyableWarship();
    ASSERT_NE(design, nullptr);
    const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    auto zoneFrame = std::find_if(highlighter.GetFrames().begin(), highlighter.GetFrames().end(),
                                  [](const auto& f) { return f.name == "DEPLOYMENT_ZONE"; });
    ASSERT_NE(zoneFrame, highlighter.GetFrames().end());
    EXPECT_EQ(zone.left, zoneFrame->rect.left);
    EXPECT_EQ(zone.bottom, zoneFrame->rect.bottom);
    ClickCentre(design);
    ClickAt((zone.left + zone.right) / 2, zone.top + zone.Height() / 8);
    ASSERT_EQ(deployment.GetPlayerFleet()->GetShips().size(), shipsBefore + 1);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "ADDED_NEW_SHIP");
    const GUI_BaseElement* placed = photograph("05_ship_placed", {"deploymenticon"});
    ExpectBottomButtonsFree(Screenshot(user));
    ClickCentre(placed);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "SHIPDETAILS");
    ClickCentre(photograph("06_ship_details", {"ADDORDER"}));
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "BEHAVIOR_PICKER");
    auto countOrders = [&deployment] {
        size_t n = 0;
        for (const auto& s : deployment.GetPlayerFleet()->GetShips())
            n += s->orders.Count();
        return n;
    };
    const size_t ordersBefore = countOrders();
    ClickCentre(photograph("07_order_picker", {"BEHAVIOR_PICKER_ADD"}));
    RunGameFrames(1);
    EXPECT_EQ(countOrders(), ordersBefore + 1);
    ASSERT_EQ(Lesson(), "SAVEDEPLOYMENT");
    const GUI_BaseElement* fight = photograph("08_ready_to_fight", {"fightbattle"});
    ExpectBottomButtonsFree(Screenshot(user));
    ASSERT_TRUE(deployment.GetFightButton()->enabled);
    EXPECT_EQ(fight, static_cast<const GUI_BaseElement*>(deployment.GetFightButton()));
    ClickCentre(fight);
    ASSERT_EQ(game.GetModeId(), kLoading);
    EXPECT_EQ(Lesson(), "");
    // The loading screen waits for a click.
    for (int i = 0; i < 200 && GUI_LoadingScreen::GetInstance().GetState() != GUI_LoadingScreen::WAITING; ++i)
        RunGameFrames(1);
    ClickAt(512, 384);
    ASSERT_EQ(game.GetModeId(), kBattle);

    // The battle stands still while the lessons talk; OK goes on.
    SettleScreens();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    ASSERT_EQ(Lesson(), "BATTLESTART_tutorial1");
    EXPECT_TRUE(battleScreen.paused);
    EXPECT_TRUE(tutorial.IsBattlePausedByTutorial());
    Shot(user, "09_battle_begins");
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    RunGameFrames(1);
    // The lesson about watching a ship waits, the battle running, until one
    // of the player's ships has warped in, and then shows it.
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(battleScreen.paused);
    int waited = 0;
    for (; waited < 3000 && Lesson() != "BATTLE_INSPECT"; ++waited)
        RunGameFrames(1);
    ASSERT_EQ(Lesson(), "BATTLE_INSPECT");
    EXPECT_GT(waited, 1);
    EXPECT_TRUE(battleScreen.paused);
    RunGameFrames(60); // the camera eases to the ship
    {
        const SIM_Fleet* fleet = SIM_Battle::GetInstance().GetPlayerFleet();
        ASSERT_NE(fleet, nullptr);
        const bool inView = std::any_of(fleet->GetAllShips().begin(), fleet->GetAllShips().end(), [](const SIM_Ship* ship) {
            return ship && !ship->IsDead() && ship->state != SIM_Ship::OFF_FIELD &&
                   !GUI_Map::GetInstance().IsOffScreen(ship->x, ship->y, -40.0f);
        });
        EXPECT_TRUE(inView) << "no ship of the player's on the field and in view";
    }
    photograph("10_watching_a_ship", {"BATTLEGUI_CAMERAMODE"});
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "BATTLE_SPEED");
    const GUI_BaseElement* faster =
        photograph("11_speed_and_pause", {"BATTLEGUI_FASTER_TOOLTIP", "BATTLEGUI_PAUSE_TOOLTIP", "BATTLEGUI_SLOWER_TOOLTIP"});
    ASSERT_NE(faster, nullptr);
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    RunGameFrames(1);
    EXPECT_EQ(Lesson(), "");
    EXPECT_FALSE(battleScreen.paused);
    EXPECT_FALSE(tutorial.IsBattlePausedByTutorial());
    for (int i = 0; i < 15 && battleScreen.battleSpeed < 3.99f; ++i)
        ClickCentre(faster);
    EXPECT_FLOAT_EQ(battleScreen.battleSpeed, 4.0f);

    int frames = 0;
    while (!GUI_PostMortem::GetOpen() && frames < kMaxBattleFrames) {
        RunGameFrames(1);
        ++frames;
    }
    ASSERT_NE(GUI_PostMortem::GetOpen(), nullptr) << "no end after " << frames << " frames";
    ASSERT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::WON);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "POSTMORTEM");
    ClickCentre(photograph("12_report", {"POSTMORTEM_QUIT"}));
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), kShop);
    EXPECT_EQ(Lesson(), "UNLOCK_SHOP");
    Shot(user, "13_unlock_shop");
    // The tutorial's win, with the one ship its lesson asks for added, buys
    // something: the fleet it leads to leaves more than the cheapest price.
    int cheapest = std::numeric_limits<int>::max();
    for (const SIM_Unlockable* item : SIM_Unlockable::GetList())
        if (item->IsLocked() && item->GetUnlockCost() > 0)
            cheapest = std::min(cheapest, item->GetUnlockCost());
    EXPECT_GE(SIM_HighScores::GetInstance().GetPoints(), cheapest);

    // The whole road is on record, and none of it shows again.
    std::string seen;
    ReadWholeFile(user + "/tutorial_seen.ini", seen);
    EXPECT_EQ(seen, "[seen]\nWELCOME\nCHOOSEBATTLE\nSCENARIODETAILS\nCHANGEDEPLOYMENT1\nADDED_NEW_SHIP\nSHIPDETAILS\n"
                    "BEHAVIOR_PICKER\nSAVEDEPLOYMENT\nBATTLESTART_tutorial1\nBATTLE_INSPECT\nBATTLE_SPEED\n"
                    "POSTMORTEM\nUNLOCK_SHOP\n");
    EXPECT_FALSE(tutorial.LaunchTutorial("CHOOSEBATTLE"));
    // Beside the lessons there was plenty to see: the look was no dead letter.
    EXPECT_GT(lookedAt, 20);

    highlighter.SetClock(nullptr);
}

// "Watching a ship" done as it says: the highlighted follow button, then a
// click on the middle of the ship it shows, then OK on it and on the next
// lesson. The battle runs on, and the view goes where the ship goes: the
// camera's centre keeps to the ship, and the screen shows its hull there.
TEST(GLTutorialRoad, TheViewFollowsTheShipPickedAsWatchingAShipSays)
{
    WindowedGame play({.seed = 5, .battleFrameMs = kFrameMs, .unheldFrames = true});
    ASSERT_TRUE(play.Started());
    SettleScreens();
    BattleLaunchRequest request;
    request.scenario = "tutorial1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet));
    SettleScreens();
    ASSERT_EQ(Lesson(), "BATTLESTART_tutorial1");
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    for (int i = 0; i < 3000 && Lesson() != "BATTLE_INSPECT"; ++i)
        RunGameFrames(1);
    ASSERT_EQ(Lesson(), "BATTLE_INSPECT");
    // The lesson stops the clock: a ship then still warping in would hang
    // half drawn where no click picks it. It comes once all have arrived.
    for (GUI_Ship* visual : GUI_Ship::GetAll())
        if (visual->GetShip() && visual->GetShip()->isPlayerShip) {
            EXPECT_FALSE(visual->IsWarpEffectRunning()) << "a ship of the player's still warping in";
        }
    RunGameFrames(30); // the camera eases to the ship

    // The ship the lesson shows: the player's ship nearest the middle of
    // the view, whole on the screen.
    GUI_Map& map = GUI_Map::GetInstance();
    const float midX = static_cast<float>(map.GetScreenWidth()) * 0.5f;
    const float midY = static_cast<float>(map.GetScreenHeight()) * 0.5f;
    GUI_Ship* shown = nullptr;
    for (GUI_Ship* visual : GUI_Ship::GetAll()) {
        const SIM_Ship* ship = visual->GetShip();
        if (!ship || !ship->isPlayerShip || ship->IsDead() || ship->state != SIM_Ship::ACTIVE ||
            map.IsOffScreen(ship->x, ship->y, -40.0f))
            continue;
        if (!shown || std::hypot(visual->screenX - midX, visual->screenY - midY) <
                          std::hypot(shown->screenX - midX, shown->screenY - midY))
            shown = visual;
    }
    ASSERT_NE(shown, nullptr) << "the lesson shows none of the player's ships";
    SIM_Ship* ship = shown->GetShip();
    const GUI_TopStrip* strip = GUI_TopStrip::GetOpen();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(PointedNames(), std::vector<std::string>{"BATTLEGUI_CAMERAMODE"});
    EXPECT_NE(GUI_TutorialWindow::GetFirst()->GetBodyText().find("click the middle of the ship"), std::string::npos);
    ClickCentre(strip->GetButton(GUI_TopStrip::CAMERA));
    ClickAt(static_cast<int>(std::lround(shown->screenX)), static_cast<int>(std::lround(shown->screenY)));
    EXPECT_EQ(Lesson(), "BATTLE_INSPECT") << "the clicks leave the lesson up";
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    ASSERT_EQ(Lesson(), "BATTLE_SPEED");
    ClickCentre(GUI_BaseElement::FindByName("tutorialbutton"));
    ASSERT_EQ(Lesson(), "");
    GUI_BattleGUI& battle = GUI_BattleGUI::GetInstance();
    ASSERT_FALSE(battle.paused);
    // Off the ship and clear of the scrolling edges, as a player's hand rests.
    MoveMouse(static_cast<int>(midX), 40);

    // The ship flies off; the view goes with it once it has left the map's
    // edge, where the camera is held.
    const float startX = ship->x, startY = ship->y;
    int frames = 0;
    while (!ship->IsDead() && std::hypot(ship->x - startX, ship->y - startY) < 600.0f && frames < 3000) {
        RunGameFrames(1);
        ++frames;
    }
    ASSERT_FALSE(ship->IsDead()) << "the ship died before it had flown far";
    ASSERT_GE(std::hypot(ship->x - startX, ship->y - startY), 600.0f) << "the ship never flew far";
    RunGameFrames(1);
    const float halfW = midX / ZoomScale, halfH = midY / ZoomScale;
    const bool heldX = ship->x < halfW || ship->x > map.mapWidth - halfW;
    const bool heldY = ship->y < halfH || ship->y > map.mapHeight - halfH;
    if (!heldX) {
        EXPECT_NEAR(CameraCentre[0], ship->x, 40.0f / ZoomScale) << "the view stayed behind the ship";
    }
    if (!heldY) {
        EXPECT_NEAR(CameraCentre[1], ship->y, 40.0f / ZoomScale) << "the view stayed behind the ship";
    }
    EXPECT_FALSE(map.IsOffScreen(ship->x, ship->y, 0.0f)) << "the ship has left the view";
    // And the picture: the ship's hull is drawn where the camera keeps it.
    const TextureData picture = Shot(play.UserDir(), "14_following_a_ship");
    const int sx = static_cast<int>(std::lround((ship->x - map.cameraX) * ZoomScale));
    const int sy = static_cast<int>(std::lround((ship->y - map.cameraY) * ZoomScale));
    const int reach = std::max(6, static_cast<int>(ZoomScale * shown->GetHullWidth() * 0.4f));
    EXPECT_GT(CountLit(picture, sx - reach, sy - reach, sx + reach, sy + reach, 120), reach)
        << "no hull drawn at (" << sx << ", " << sy << ")";
}

// The lessons' road with an order that waits for its ship, as "Pick an
// order" words it: a ship placed, a frigate clicked, Add order, Escort (or
// Formation), Add order. The screen then waits for the ship to escort and
// says so beside the pointer on the map; no lesson opens over the pick, and
// FIGHT, grey, says why. Clicks on windows meanwhile go to the windows (a
// lesson's OK, the scenario details button) and the order stays waiting. A
// click on the other frigate is the pick: the order keeps that ship, "Ready
// to fight" comes now, and FIGHT writes the order into the fleet's file.
namespace {

void PlayOrderWaitingForItsShip(const std::string& orderName, int width, int height)
{
    WindowedGame play({.seed = 5, .windowWidth = width, .windowHeight = height, .desktopWidth = width,
                       .desktopHeight = height, .battleFrameMs = kFrameMs, .unheldFrames = true});
    ASSERT_TRUE(play.Started());
    const std::string& user = play.UserDir();
    Game& game = Game::GetInstance();
    SettleScreens();
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), width);

    // Title, scenario choice and details, each lesson's highlighted control.
    ASSERT_EQ(Lesson(), "WELCOME");
    ClickCentre(Pointed("MAINMENU_BATTLE"));
    SettleScreens();
    ASSERT_EQ(Lesson(), "CHOOSEBATTLE");
    const auto* row = dynamic_cast<const GUI_Scenario*>(Pointed("scenario_tutorial1"));
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < 400 && row->GetState() != GUI_Scenario::SHOWN; ++i)
        RunGameFrames(1);
    ClickCentre(row);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "SCENARIODETAILS");
    ClickCentre(Pointed("fightbattle"));
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), kDeployment);

    // A ship placed; then the tutorial fleet's patrol frigate clicked.
    GUI_DeploymentGUI& deployment = GUI_DeploymentGUI::GetInstance();
    ASSERT_EQ(Lesson(), "CHANGEDEPLOYMENT1");
    const GUI_ShipIcon* design = FirstBuyableWarship();
    ASSERT_NE(design, nullptr);
    const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    ClickCentre(design);
    ClickAt((zone.left + zone.right) / 2, zone.top + zone.Height() / 8);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "ADDED_NEW_SHIP");
    auto iconOf = [](int shipId) {
        GUI_DeploymentIcon* icon = FindDeploymentIconByShipId(shipId);
        EXPECT_NE(icon, nullptr) << "no placed ship " << shipId;
        return icon;
    };
    GUI_DeploymentIcon* frigate = iconOf(1);
    GUI_DeploymentIcon* other = iconOf(2);
    ASSERT_TRUE(frigate && other);
    SIM_DeployedShip* ship = frigate->GetShip();
    ClickCentre(frigate);
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "SHIPDETAILS");
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), ship);
    ClickCentre(Pointed("ADDORDER"));
    RunGameFrames(1);
    ASSERT_EQ(Lesson(), "BEHAVIOR_PICKER");
    GUI_BehaviourPicker* picker = GUI_BehaviourPicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    const GUI_BehaviourPickerStrip* strip = nullptr;
    for (const GUI_BehaviourPickerStrip* s : picker->GetStrips())
        if (s->GetType() && s->GetType()->name == orderName)
            strip = s;
    ASSERT_NE(strip, nullptr) << orderName << " is not offered";
    ClickCentre(strip);
    ASSERT_EQ(picker->GetSelected(), strip);
    ClickCentre(Pointed("BEHAVIOR_PICKER_ADD"));
    RunGameFrames(1);
    ASSERT_EQ(GUI_BehaviourPicker::GetOpen(), nullptr);

    // The pick waits: no lesson over it, the order listed without its ship.
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    ASSERT_TRUE(tools.IsPicking());
    EXPECT_EQ(Lesson(), "") << "a lesson opened over the pick";
    ASSERT_NE(ship->orders.GetOrder(orderName), nullptr);
    EXPECT_EQ(ship->orders.GetOrder(orderName)->shipId, -1);
    EXPECT_FALSE(deployment.GetFightButton()->enabled);
    EXPECT_EQ(deployment.GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_PICKING");

    // On the map, the prompt stands beside the pointer: its box and lines
    // are drawn there, and gone once the pointer is off the map.
    const GRect& mapRect = GUI_DeploymentMap::GetInstance().GetRect();
    const int px = (zone.right + mapRect.right) / 2, py = mapRect.top + mapRect.Height() / 3;
    MoveMouse(px, py);
    const TextureData prompting = Screenshot(user);
    const GUI_Tooltip& prompt = tools.GetPickPrompt();
    ASSERT_EQ(prompt.GetLines().size(), 2u);
    EXPECT_NE(prompt.GetLines()[0].find(GetString("DEPLOYMENT_PICK_SHIP")), std::string::npos);
    EXPECT_EQ(prompt.GetLines()[1], GetString("DEPLOYMENT_PICK_DROP"));
    const GRect box{prompt.left, prompt.top, prompt.right, prompt.bottom};
    // Right of the pointer, or left of it near the screen's right edge.
    const bool beside = (box.left > px && box.left < px + 60) || (box.right <= px && box.right > px - 60);
    EXPECT_TRUE(beside && box.top >= py - box.Height() && box.top <= py)
        << "the prompt at (" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
        << ") is not beside the pointer at " << px << "," << py;
    const int white = CountLit(prompting, box.left, box.top, box.right, box.bottom, 230);
    EXPECT_GT(white, 80) << "no prompt drawn beside the pointer";
    MoveMouse(deployment.GetGoBackButton()->left - 10, height - 5);
    const TextureData offMap = Screenshot(user);
    EXPECT_LT(CountLit(offMap, box.left, box.top, box.right, box.bottom, 230) * 4, white)
        << "the prompt stays off the map";

    // A click on a window is the window's: a lesson's OK, then a button of
    // the summary bar, neither of them over a ship.
    ASSERT_TRUE(GUI_Tutorial::GetInstance().LaunchTutorial("DEPICON_RCMENU"));
    RunGameFrames(2);
    GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    ASSERT_NE(lesson, nullptr);
    ASSERT_NE(lesson->GetOkButton(), nullptr);
    ClickCentre(lesson->GetOkButton());
    EXPECT_EQ(GUI_TutorialWindow::GetFirst(), nullptr) << "the lesson's OK was taken for the pick";
    EXPECT_TRUE(tools.IsPicking());
    ASSERT_NE(ship->orders.GetOrder(orderName), nullptr) << "the order went with the lesson's OK";
    ClickCentre(deployment.GetSummaryBar()->GetDetailsButton());
    EXPECT_NE(GUI_MissionSummary::GetOpen(), nullptr) << "the window's button did not take the click";
    EXPECT_TRUE(tools.IsPicking());
    ASSERT_NE(ship->orders.GetOrder(orderName), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_MissionSummary::GetOpen(), nullptr);
    EXPECT_TRUE(tools.IsPicking());
    EXPECT_EQ(Lesson(), "");

    // The pick: the other frigate. The order keeps it, the lesson comes.
    const int otherId = other->GetShip()->shipId;
    ClickCentre(other);
    EXPECT_FALSE(tools.IsPicking());
    const SIM_ShipOrder* order = ship->orders.GetOrder(orderName);
    ASSERT_NE(order, nullptr) << "the pick lost the order";
    EXPECT_EQ(order->shipId, otherId);
    RunGameFrames(1);
    EXPECT_EQ(Lesson(), "SAVEDEPLOYMENT");
    EXPECT_TRUE(deployment.GetFightButton()->enabled);
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), ship);

    // FIGHT writes the fleet that goes to battle: the order and its ship.
    ClickCentre(Pointed("fightbattle"));
    ASSERT_EQ(game.GetModeId(), kLoading);
    std::string fought;
    ASSERT_TRUE(ReadWholeFile(user + "/deployments/tutorial1/_temp_deployment.txt", fought));
    const std::string section = "[ship";
    const size_t at = fought.find("shipid = 1\n");
    ASSERT_NE(at, std::string::npos) << fought;
    const size_t end = fought.find(section, at);
    const std::string record = fought.substr(at, end == std::string::npos ? std::string::npos : end - at);
    EXPECT_NE(record.find(" = " + orderName + "," + std::to_string(otherId) + ","), std::string::npos)
        << record;
}

} // namespace

TEST(GLTutorialOrderRoad, AnEscortWaitsForItsShipAndReadyToFightForThePickAt1024x768)
{
    PlayOrderWaitingForItsShip("ESCORT", 1024, 768);
}

TEST(GLTutorialOrderRoad, AnEscortWaitsForItsShipAndReadyToFightForThePickAt1280x800)
{
    PlayOrderWaitingForItsShip("ESCORT", 1280, 800);
}

TEST(GLTutorialOrderRoad, AFormationWaitsForItsShipAndReadyToFightForThePickAt1024x768)
{
    PlayOrderWaitingForItsShip("FORMATION", 1024, 768);
}

TEST(GLTutorialOrderRoad, AFormationWaitsForItsShipAndReadyToFightForThePickAt1280x800)
{
    PlayOrderWaitingForItsShip("FORMATION", 1280, 800);
}
