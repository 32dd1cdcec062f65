// Every lesson of every tutorial file, opened over the screen it belongs to,
// stands clear of what it talks about: the controls it frames, those its
// text names and those the player is to press next; clear of every control
// of its screen and of every text and figure the frame draws beneath it (as
// the drawing itself reports them); and clear of the windows and panels too
// wherever some shape of it finds room. No lesson is let off. A lesson that
// frames controls goes once they are all hidden, and stays while one shows.
// Checked at the smallest screen the game picks, two wide ones and a tall
// one.
#include "campaign/gui/CampaignScreenGame.h"

#include "battle/BattleLauncher.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/hud/GUI_LeaveBattle.h"
#include "battle/hud/GUI_PieChart.h"
#include "battle/hud/GUI_PostMortem.h"
#include "battle/hud/GUI_Stat_TimeGraph.h"
#include "battle/hud/GUI_StatsBrowser.h"
#include "campaign/gui/GUI_CampaignCaptureManager.h"
#include "campaign/gui/GUI_CampaignBattleManager.h"
#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "gui/GUI_IconButton.h"
#include "campaign/gui/GUI_CampaignDeployment.h"
#include "campaign/gui/GUI_CampaignDeploymentPicker.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_CampaignManagerStrip.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_CampaignRepairList.h"
#include "campaign/gui/GUI_CampaignRepairs.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/gui/GUI_EndTurn.h"
#include "campaign/gui/GUI_EndTurnLog.h"
#include "campaign/gui/GUI_EndTurnStrip.h"
#include "campaign/gui/GUI_EndTurnSummary.h"
#include "campaign/gui/GUI_PendingBattle.h"
#include "campaign/gui/GUI_ScrapShip.h"
#include "campaign/gui/GUI_CampaignDesignDetails.h"
#include "campaign/gui/GUI_CampaignDesignPicker.h"
#include "campaign/gui/GUI_CampaignShipSummary.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "frontend/GUI_ChooseScenario.h"
#include "frontend/GUI_Options.h"
#include "frontend/GUI_RaceScreen.h"
#include "frontend/GUI_UnlockShop.h"
#include "gui/GUI_ConfirmDialog.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "online/GUI_ChallengeDetails.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_ChallengeListClientWindow.h"
#include "online/GUI_ChallengeListWindow.h"
#include "online/GUI_ChallengeStrip.h"
#include "online/GUI_InternetNews.h"
#include "online/GUI_LoginNameWindow.h"
#include "online/GUI_LoginScreen.h"
#include "online/OnlineJob.h"
#include "online/SIM_ChallengeDatabase.h"
#include "sim/SIM_Battle.h"
#include "frontend/GUI_MainMenu.h"
#include "frontend/GUI_ScenarioDetails.h"
#include "frontend/GUI_SupplyLimits.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonTab.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_LessonPlacement.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/SimScript.h"
#include "gui/TutorialDefinition.h"
#include "gui/GUI_WindowBase.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_BehaviourPickerStrip.h"
#include "prep/GUI_DeploymentAIIcon.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "prep/GUI_HullPicker.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ModulePicker.h"
#include "prep/GUI_ModulePopup.h"
#include "prep/GUI_ModuleStatComparison.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/WindowedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Size {
    int width;
    int height;
};

// A screen state that lessons are raised over, reached from the title.
enum class Screen {
    TITLE,
    SCENARIOS,
    DETAILS,
    SUPPLY_DETAILS,
    DEPLOYMENT,
    SHIP_PLACED,
    SHIP_SELECTED,
    MODULE_POPUP,
    ORDER_PICKER,
    ORDER_EDITOR,
    SUPPLIES_IN_USE,
    DESIGNER,
    HULL_PICKER,
    COMPARISON,
    OPTIONS,
    RACES,
    SHOP,
    BATTLE,
    BATTLE_QUESTION,
    RESULT,
    STATISTICS,
    ONLINE_MENU,
    CHALLENGE_LIST,
    CHALLENGE_DETAILS,
    CAMPAIGN_MAP,
    FLEET_DETAILS,
    REPAIRS,
    SHIPYARD,
    SCRAP,
    CAPTURE,
    END_TURN,
    // The campaign's deployment against a neighbour whose fleet is shown,
    // our ships placed and one clicked: its order column open.
    CAMPAIGN_DEPLOYMENT,
};

// A place the lesson must leave free, by the element name a script would
// use, or picked out by the test (a scroll bar, a window's area).
struct Control {
    std::string label;
    GRect rect;
};
using Controls = std::function<std::vector<Control>()>;

struct Lesson {
    const char* name;
    Screen screen;
    // The controls a lesson frames are always checked; these are the ones
    // its text names or the player presses next, by element name.
    std::vector<std::string> named;
    Controls more = nullptr;
};

GRect RectOf(const GUI_BaseElement& e)
{
    return GRect{e.left, e.top, e.right, e.bottom};
}

std::vector<Control> Of(std::initializer_list<std::pair<const char*, const GUI_BaseElement*>> elements)
{
    std::vector<Control> controls;
    for (const auto& [label, element] : elements)
        if (element)
            controls.push_back({label, RectOf(*element)});
        else
            controls.push_back({label, GRect{}});
    return controls;
}

// EASY, MEDIUM, HARD, FIGHT and Back along the deployment screen's bottom.
std::vector<Control> BottomButtons()
{
    const GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    return Of({{"EASY", screen.GetDifficultyButton(0)},
               {"MEDIUM", screen.GetDifficultyButton(1)},
               {"HARD", screen.GetDifficultyButton(2)},
               {"FIGHT", screen.GetFightButton()},
               {"Back", screen.GetGoBackButton()}});
}

// Every visible scenario row of the choice screen.
std::vector<Control> ScenarioRows()
{
    std::vector<Control> rows;
    for (const GUI_Scenario* row : GUI_ChooseScenario::GetInstance().GetRows())
        if (row->visible && row->top < row->bottom)
            rows.push_back({"row " + row->GetName(), RectOf(*row)});
    return rows;
}

// The order picker's rows, its description and ADD: all of it below its
// title bar.
std::vector<Control> OrderPicker()
{
    std::vector<Control> controls;
    if (const GUI_BehaviourPicker* picker = GUI_BehaviourPicker::GetOpen()) {
        GRect below = RectOf(*picker);
        below.top += static_cast<int>(GUI_TitleBar::kBarHeight);
        controls.push_back({"order picker below its title", below});
        for (const GUI_BehaviourPickerStrip* strip : picker->GetStrips())
            controls.push_back({"order row", RectOf(*strip)});
    } else {
        controls.push_back({"order picker", GRect{}});
    }
    return controls;
}

std::vector<Control> StatisticsButtons()
{
    std::vector<Control> controls;
    if (const GUI_StatsBrowser* stats = GUI_StatsBrowser::GetOpen())
        for (const GUI_ButtonText* button : {stats->GetMainMenuButton(), stats->GetDeploymentButton(), stats->GetMapButton()})
            if (button && button->visible)
                controls.push_back({"statistics button", RectOf(*button)});
    return controls.empty() ? std::vector<Control>{{"statistics button", GRect{}}} : controls;
}

std::vector<Control> NextTurn()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    return Of({{"NEXT TURN", map ? map->GetBottomPanel()->GetNextTurnButton() : nullptr}});
}

// The open fleet window's buttons and ship tiles.
std::vector<Control> FleetWindow()
{
    std::vector<Control> controls;
    const GUI_CampaignFleetDetails* details = nullptr;
    for (const SIM_CampaignFleet* fleet : SIM_CampaignProgress::GetInstance().GetFleets())
        if (!details)
            details = GUI_CampaignFleetDetails::FindForFleet(fleet);
    if (!details)
        return {{"fleet window", GRect{}}};
    for (const GUI_ButtonText* button : {details->GetRepairButton(), details->GetRenameButton(), details->GetBuildButton()})
        if (button && button->visible)
            controls.push_back({"fleet button", RectOf(*button)});
    for (const GUI_CampaignShipIcon* icon : details->GetIcons())
        controls.push_back({"ship tile", RectOf(*icon)});
    return controls;
}

std::vector<Control> ModuleTabs()
{
    std::vector<Control> tabs;
    if (const GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen())
        for (int tab = 0; tab < GUI_ModulePicker::TAB_COUNT; ++tab)
            if (picker->GetTab(tab))
                tabs.push_back({"module tab " + std::to_string(tab), RectOf(*picker->GetTab(tab))});
    return tabs;
}

const std::vector<Lesson>& Lessons()
{
    static const std::vector<Lesson> lessons = {
        // The first command, in the order a new player meets it.
        {"WELCOME", Screen::TITLE, {}},
        {"CHOOSEBATTLE", Screen::SCENARIOS, {},
         [] { return Of({{"scroll bar", GUI_ChooseScenario::GetInstance().GetScrollBar()}}); }},
        {"BEATAGAIN", Screen::SCENARIOS, {}, ScenarioRows},
        {"SCENARIODETAILS", Screen::DETAILS, {"fightbattle"}, ScenarioRows},
        {"SUPPLYLIMITS_CHOOSE", Screen::SUPPLY_DETAILS, {"SCENARIO_SUPPLYLIMITS_BUTTON", "fightbattle"}},
        {"CHANGEDEPLOYMENT1", Screen::DEPLOYMENT, {}, BottomButtons},
        {"CHANGED_DIFFICULTY", Screen::DEPLOYMENT, {}, BottomButtons},
        {"ADDED_NEW_SHIP", Screen::SHIP_PLACED, {}, BottomButtons},
        {"DEPICON_RCMENU", Screen::SHIP_PLACED, {"deploymenticon"}, BottomButtons},
        {"BUDGET_REACHED", Screen::SHIP_PLACED, {"deploymenticon", "DESIGN_PICKER"}, BottomButtons},
        {"SHIPORDERS", Screen::SHIP_PLACED, {"deploymenticon"}, BottomButtons},
        {"SAVEDEPLOYMENT", Screen::SHIP_PLACED, {"savedeployment"}, BottomButtons},
        {"FIGHTBATTLE", Screen::SHIP_PLACED, {}, BottomButtons},
        {"SHIPDETAILS", Screen::SHIP_SELECTED, {"DEPLOYMENT_DETAILS"}, BottomButtons},
        {"ADDORDER", Screen::SHIP_SELECTED, {"DEPLOYMENT_DETAILS", "ADDORDER"}, BottomButtons},
        {"MODULEPOPUP", Screen::MODULE_POPUP, {},
         [] { return Of({{"module popup", GUI_ModulePopup::GetOpen()}}); }},
        {"BEHAVIOR_PICKER", Screen::ORDER_PICKER, {"BEHAVIOR_PICKER_ADD"}, OrderPicker},
        {"BEHAVIOR_STICKTOGETHER", Screen::ORDER_PICKER, {"BEHAVIOR_PICKER_ADD"}, OrderPicker},
        {"ORDERDETAILS", Screen::ORDER_EDITOR, {},
         [] {
             const GUI_BehaviourEditor* editor = GUI_BehaviourEditor::GetOpen();
             return Of({{"order OK", editor ? editor->GetOKButton() : nullptr}});
         }},
        {"BEHAVIOR_EDITOR", Screen::ORDER_EDITOR, {},
         [] {
             const GUI_BehaviourEditor* editor = GUI_BehaviourEditor::GetOpen();
             return Of({{"order OK", editor ? editor->GetOKButton() : nullptr},
                        {"order delete", editor ? editor->GetDeleteButton() : nullptr}});
         }},
        {"SUPPLYLIMITS_DEPLOY", Screen::SUPPLIES_IN_USE, {"SUPPLYLIMITS"}},
        // The designer.
        {"SHIPDESIGN", Screen::DESIGNER, {"SHIPDESIGN_MODULEPICKER", "SHIPDESIGN_SUMMARY"}},
        {"MODULE_STAT_COMPARE", Screen::DESIGNER, {"SHIPDESIGN_MODULEDETAILS", "SHIPDESIGN_MODULEPICKER"}},
        {"MODULEEFFECTIVENESS", Screen::DESIGNER, {"SHIPDESIGN_MODULEPICKER"}, ModuleTabs},
        {"SHIPDESIGN7", Screen::DESIGNER, {},
         [] {
             const GUI_ShipDesignSummary* summary = GUI_ShipDesignSummary::GetOpen();
             return Of({{"design name", summary ? summary->GetNameField() : nullptr},
                        {"design save", summary ? summary->GetSaveButton() : nullptr}});
         }},
        {"HULLPICKER", Screen::HULL_PICKER, {"HULLPICKER"}},
        {"SHIPDESIGN6", Screen::COMPARISON, {"MODULECOMPARISON_CLOSE"},
         [] {
             const GUI_ModuleStatComparison* comparison = GUI_ModuleStatComparison::GetOpen();
             return Of({{"comparison scroll bar", comparison ? comparison->GetScroller() : nullptr}});
         }},
        // The menus.
        {"OPTIONS", Screen::OPTIONS, {},
         [] {
             std::vector<Control> controls;
             for (const GUI_ButtonBase* button : GUI_Options::GetInstance().GetButtons())
                 if (button->visible)
                     controls.push_back({"options control", RectOf(*button)});
             return controls;
         }},
        {"CHANGERACE", Screen::RACES, {},
         [] {
             std::vector<Control> controls;
             if (const GUI_RaceSelector* races = GUI_RaceSelector::GetOpen())
                 for (const GUI_RaceDetails* row : races->GetRows())
                     if (row->visible && row->GetSelectButton())
                         controls.push_back({"race select", RectOf(*row->GetSelectButton())});
             return controls.empty() ? std::vector<Control>{{"race select", GRect{}}} : controls;
         }},
        {"UNLOCK_SHOP", Screen::SHOP, {},
         [] {
             const GUI_UnlockWindow* shop = GUI_UnlockWindow::GetOpen();
             std::vector<Control> controls = Of({{"unlock", shop ? shop->GetUnlockButton() : nullptr}});
             controls.push_back({"items", shop ? shop->GetIconPanel() : GRect{}});
             // The figure the lesson explains, drawn on the window's face.
             controls.push_back({"unlock points", shop ? shop->GetPointsBox() : GRect{}});
             return controls;
         }},
        // A battle, its question, its report and its figures.
        {"BATTLESTART_tutorial1", Screen::BATTLE, {}},
        {"BATTLE_INSPECT", Screen::BATTLE, {}},
        {"BATTLE_SPEED", Screen::BATTLE, {}},
        {"ECMSHOCKED", Screen::BATTLE, {}},
        {"SURVIVAL", Screen::BATTLE, {}},
        {"CAMPAIGN_RETREAT", Screen::BATTLE_QUESTION, {},
         [] {
             const GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
             return Of({{"yes", question ? question->GetYesButton() : nullptr},
                        {"no", question ? question->GetNoButton() : nullptr}});
         }},
        {"POSTMORTEM", Screen::RESULT, {}},
        {"STATISTICS", Screen::STATISTICS, {}},
        {"NEWBATTLESTATS", Screen::STATISTICS, {}, StatisticsButtons},
        // Online play.
        {"ONLINE", Screen::ONLINE_MENU, {},
         [] {
             const GUI_LoginScreen& online = GUI_LoginScreen::GetInstance();
             return Of({{"online name", online.GetNameWindow()},
                        {"news", online.GetNewsWindow()},
                        {"messages", online.GetMessagesButton()}});
         }},
        {"CHALLENGES", Screen::CHALLENGE_LIST, {},
         [] {
             std::vector<Control> rows;
             const GUI_ChallengeListWindow* window = GUI_ChallengeList::GetInstance().GetWindow();
             if (window && window->GetClient())
                 for (const GUI_ChallengeStrip* row : window->GetClient()->GetRows())
                     rows.push_back({"challenge", RectOf(*row)});
             return rows.empty() ? std::vector<Control>{{"challenge", GRect{}}} : rows;
         }},
        {"CHALLENGE_DETAILS", Screen::CHALLENGE_DETAILS, {}},
        // The campaign.
        {"CAMPAIGN_WELCOME1", Screen::CAMPAIGN_MAP, {}, NextTurn},
        {"CAMPAIGN_UNMOVABLE_FLEET_SPLIT", Screen::CAMPAIGN_MAP, {"CampaignControlBottom"}, NextTurn},
        {"CAMPAIGN_FLEET_ENTIRELY_UNMOVABLE", Screen::CAMPAIGN_MAP, {"CampaignControlBottom"}, NextTurn},
        {"CAMPAIGN_FLEET_DETAILS", Screen::FLEET_DETAILS, {}, FleetWindow},
        {"CAMPAIGN_MERGE_FIGHTERS", Screen::FLEET_DETAILS, {}, FleetWindow},
        {"CAMPAIGN_REPAIRS", Screen::REPAIRS, {"CampaignRepairAll", "CampaignRepairsNext", "CampaignRepairsPrevious"},
         [] {
             const GUI_CampaignRepairs* repairs = GUI_CampaignRepairs::GetOpen();
             return Of({{"repair list", repairs ? repairs->GetList() : nullptr}});
         }},
        {"CAMPAIGN_SHIPYARD", Screen::SHIPYARD, {"CampaignShipyardBuild"},
         [] {
             const GUI_Shipyard* yard = GUI_Shipyard::GetOpen();
             const GUI_CampaignDesignDetails* details = yard ? yard->GetDetails() : nullptr;
             return Of({{"designs", yard ? yard->GetPicker() : nullptr},
                        {"cost table", details ? details->GetSummary() : nullptr}});
         }},
        {"CAMPAIGN_SCRAP", Screen::SCRAP, {"CampaignScrapOK"},
         [] {
             const GUI_ScrapShip* scrap = GUI_ScrapShip::GetOpen();
             return Of({{"keep", scrap ? scrap->GetCancelButton() : nullptr}});
         }},
        {"CAMPAIGN_CAPTURE", Screen::CAPTURE, {"CampaignCaptureOK"}},
        {"CAMPAIGN_ENDTURN", Screen::END_TURN, {},
         [] {
             const GUI_EndTurn* report = GUI_EndTurn::GetOpen();
             std::vector<Control> controls = Of({{"continue", report ? report->GetContinueButton() : nullptr}});
             if (report)
                 for (const GUI_PendingBattle* strip : report->GetBattles()->GetStrips())
                     controls.push_back({"resolve", RectOf(*strip->GetResolveButton())});
             if (report)
                 for (const GUI_EndTurnStrip* strip : report->GetLog()->GetStrips())
                     if (strip->visible)
                         controls.push_back({"a planet's loyalty", RectOf(*strip)});
             return controls;
         }},
    };
    return lessons;
}

// The campaign's deployment: Fight, our ships and the enemy's.
std::vector<Control> CampaignDeploymentShips()
{
    std::vector<Control> controls;
    if (const GUI_CampaignDeployment* deployment = GUI_CampaignDeployment::GetOpen())
        controls.push_back({"FIGHT", RectOf(*deployment->GetFightButton())});
    for (const GUI_DeploymentIcon* ours : GetDeploymentIcons())
        controls.push_back({"our ship", RectOf(*ours)});
    for (const GUI_DeploymentAIIcon* theirs : GetEnemyDeploymentIcons())
        controls.push_back({"the enemy's ship", theirs->GetStandingRect()});
    return controls;
}

// The deployment's lessons about a placed ship's orders, which a campaign
// player may meet first in the campaign's deployment: there they keep off
// its ships, the enemy's too.
const std::vector<Lesson>& CampaignDeploymentLessons()
{
    static const std::vector<Lesson> lessons = {
        {"SHIPDETAILS", Screen::CAMPAIGN_DEPLOYMENT, {"DEPLOYMENT_DETAILS"}, CampaignDeploymentShips},
        {"ADDORDER", Screen::CAMPAIGN_DEPLOYMENT, {"DEPLOYMENT_DETAILS", "ADDORDER"}, CampaignDeploymentShips},
    };
    return lessons;
}

bool Shown(const GUI_BaseElement& e)
{
    if (const auto* window = dynamic_cast<const GUI_WindowBase*>(&e))
        return window->visible;
    if (const auto* button = dynamic_cast<const GUI_ButtonBase*>(&e))
        return button->visible;
    return true;
}

bool Overlap(const GUI_BaseElement& a, const GRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const GRect& r)
{
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

class LessonPlaces : public CampaignScreenGame, public ::testing::WithParamInterface<Size> {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        m_user = std::make_unique<TempDir>();
        StartGame(true, m_user->Path(), GetParam().width, GetParam().height);
        ASSERT_TRUE(s_started);
        SettleTransition();
        RestMouse();
    }
    void TearDown() override
    {
        if (s_started) {
            CloseEverything();
            OnlineJob::JoinAll();
            Game::GetInstance().SetMode(15);
            Frames(1);
        }
        StopGame();
        delete s_cwd;
        s_cwd = nullptr;
    }

    static void CloseLessons()
    {
        GUI_TutorialWindow::CloseAll();
        ResetTutorialRestrictions(GUI_Tutorial::GetInstance());
        Frames(1);
    }
    static void CloseEverything()
    {
        CloseLessons();
        while (GUI_WindowManager::GetInstance().CloseTopModal()) {
        }
        Frames(1);
    }

    // The game brought to the screen from wherever it stands.
    void Reach(Screen screen)
    {
        CloseEverything();
        Game& game = Game::GetInstance();
        switch (screen) {
        case Screen::TITLE:
            game.SetMode(15);
            SettleTransition();
            break;
        case Screen::SCENARIOS:
        case Screen::DETAILS:
        case Screen::SUPPLY_DETAILS:
            game.SetMode(15);
            SettleTransition();
            Click(*GUI_MainMenu::GetInstance().GetBattleButton());
            SettleTransition();
            SettleRows();
            if (screen != Screen::SCENARIOS) {
                GUI_ScenarioDetails::Open(
                    SIM_Scenario::FindByName(screen == Screen::DETAILS ? "tutorial1" : "supply1"));
                Frames(2);
            }
            break;
        case Screen::DEPLOYMENT:
        case Screen::SHIP_PLACED:
        case Screen::SHIP_SELECTED:
        case Screen::MODULE_POPUP:
        case Screen::ORDER_PICKER:
        case Screen::ORDER_EDITOR:
        case Screen::SUPPLIES_IN_USE:
            ReachDeployment(screen);
            break;
        case Screen::DESIGNER:
        case Screen::HULL_PICKER:
        case Screen::COMPARISON: {
            game.SetMode(15);
            GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
            SettleTransition();
            CloseEverything();
            GUI_ShipDesignGUI::GetInstance().LoadDesign(SIM_ShipDesign::Find("fed_sample_frigate"));
            Frames(1);
            // The details at their fullest: the module with the most figures.
            if (screen == Screen::DESIGNER)
                if (GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen()) {
                    SIM_ShipModuleType* most = nullptr;
                    for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
                        if (!most || type->GetDataItems().size() > most->GetDataItems().size())
                            most = type;
                    ASSERT_NE(most, nullptr);
                    details->SetModule(most);
                    Frames(2);
                }
            if (screen == Screen::HULL_PICKER)
                GUI_HullPicker::Open(GUI_HullPicker::DESIGNER, false);
            if (screen == Screen::COMPARISON) {
                SIM_ShipModuleType* type = SIM_ShipModuleType::GetList().front();
                const SIM_ShipModuleType::DataItem& item = type->GetDataItems().front();
                GUI_ModuleStatComparison::Open(type, item.statName, item.kind, item.multiplier);
            }
            Frames(1);
            break;
        }
        case Screen::OPTIONS:
        case Screen::RACES:
        case Screen::SHOP:
            game.SetMode(15);
            SettleTransition();
            if (screen == Screen::RACES) {
                Click(*GUI_MainMenu::GetInstance().GetBattleButton());
                SettleTransition();
                Click(*GUI_ChooseScenario::GetInstance().GetChangeRaceButton());
            } else {
                Click(screen == Screen::OPTIONS ? *GUI_MainMenu::GetInstance().GetOptionsButton()
                                                : *GUI_MainMenu::GetInstance().GetUnlocksButton());
            }
            SettleTransition();
            Frames(2);
            break;
        case Screen::BATTLE:
        case Screen::BATTLE_QUESTION:
        case Screen::RESULT:
        case Screen::STATISTICS:
            ReachBattle(screen);
            break;
        case Screen::ONLINE_MENU:
        case Screen::CHALLENGE_LIST:
        case Screen::CHALLENGE_DETAILS:
            ReachOnline(screen);
            break;
        case Screen::CAMPAIGN_MAP:
        case Screen::FLEET_DETAILS:
        case Screen::REPAIRS:
        case Screen::SHIPYARD:
        case Screen::SCRAP:
        case Screen::CAPTURE:
        case Screen::END_TURN:
        case Screen::CAMPAIGN_DEPLOYMENT:
            ReachCampaign(screen);
            break;
        }
        RestMouse();
        Frames(1);
    }

    // Where the mouse moves nothing: the top right corner, or on the
    // campaign (whose map scrolls while the mouse is at its edges) over
    // NEXT TURN.
    void RestMouse()
    {
        const GUI_CampaignMap* map = GUI_CampaignMap::Get();
        if (map && map->visible && Game::GetInstance().GetModeId() == GUI_Campaign::kModeId)
            MoveMouse((map->GetBottomPanel()->GetNextTurnButton()->left + map->GetBottomPanel()->GetNextTurnButton()->right) / 2,
                      (map->GetBottomPanel()->GetNextTurnButton()->top + map->GetBottomPanel()->GetNextTurnButton()->bottom) / 2);
        else
            MoveMouse(GetParam().width - 1, 0);
    }

    // Each from a battle of its own, started from the title.
    void ReachBattle(Screen screen)
    {
        Game::GetInstance().SetMode(15);
        SettleTransition();
        BattleLaunchRequest request;
        request.scenario = "scenario1";
        request.seed = 5;
        ASSERT_TRUE(BattleLauncher::Launch(request, "data/sample deployment/deployed.txt"));
        DropAllLessons();
        Frames(5);
        if (screen == Screen::BATTLE)
            return;
        if (screen == Screen::BATTLE_QUESTION) {
            const GUI_LeaveBattle* leave = GUI_LeaveBattle::GetOpen();
            ASSERT_NE(leave, nullptr);
            Click(*leave->GetButton());
            ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
            return;
        }
        SIM_Battle::GetInstance().SetLost(SIM_Battle::WON);
        SIM_Battle::GetInstance().EndBattle();
        Frames(2);
        ASSERT_NE(GUI_PostMortem::GetOpen(), nullptr);
        if (screen == Screen::STATISTICS) {
            Click(*GUI_PostMortem::GetOpen()->GetViewStatsButton());
            ASSERT_NE(GUI_StatsBrowser::GetOpen(), nullptr);
        }
    }

    // Offline, with one challenge held from an earlier visit.
    void ReachOnline(Screen screen)
    {
        GetInternet().SetServerUrl("");
        Game::GetInstance().SetMode(15);
        SettleTransition();
        if (screen == Screen::ONLINE_MENU) {
            Game::GetInstance().SetMode(GUI_LoginScreen::kModeId);
            Frames(2);
            return;
        }
        const std::string user = Game::GetInstance().GetUserPath(Game::USER);
        ASSERT_TRUE(WriteFileAtomically(user + "/web/qlmcdu", "Ann"));
        SIM_ChallengeDatabase& challenges = SIM_ChallengeDatabase::GetInstance();
        challenges.SetFolder(user + "/web/challenges");
        challenges.Clear();
        ASSERT_TRUE(WriteFileAtomically(challenges.GetPath(), "##,1,Bob,all,\"taunt\",0,0,0,1.00,2.00,\"Arena\","
                                                              "2009-1-1,\"federation\",\n"));
        Game::GetInstance().SetMode(GUI_ChallengeList::kModeId);
        Frames(2);
        DropAllLessons();
        const GUI_ChallengeListWindow* window = GUI_ChallengeList::GetInstance().GetWindow();
        ASSERT_TRUE(window && window->GetClient() && !window->GetClient()->GetRows().empty());
        if (screen == Screen::CHALLENGE_DETAILS) {
            ASSERT_NE(GUI_ChallengeDetails::Open(window->GetClient()->GetRows()[0]->GetRecord()), nullptr);
            Frames(2);
        }
    }

    void ReachCampaign(Screen screen)
    {
        if (!m_fleet) {
            Game::GetInstance().SetMode(15);
            SettleTransition();
            StartCampaign("lessons");
            DropAllLessons();
            m_fleet = AddFleet(Homeworld());
            AddTestShip(m_fleet, "fed_sample_fighter", "Wasp");
            AddTestShip(m_fleet, "fed_sample_fighter", "Hornet");
            Frames(2);
        }
        ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
        // Every zoom ends on its first frame; the map is back out of a
        // planet's close view for each screen.
        GUI_MapZoomer& zoomer = GUI_CampaignMap::Get()->GetZoomer();
        zoomer.SetClock(&m_leapingZoom);
        zoomer.ZoomOut();
        for (int i = 0; i < 200 && zoomer.state != GUI_MapZoomer::IDLE; ++i)
            Frames(1);
        SIM_CampaignShip* ship = m_fleet->GetShips().front();
        switch (screen) {
        case Screen::FLEET_DETAILS: GUI_CampaignFleetDetails::ShowForFleet(m_fleet); break;
        case Screen::REPAIRS: {
            // The dialog at its fullest: a ship of the design with the most
            // modules the content has, every module damaged, opened from
            // its fleet's window as the player opens it.
            const SIM_ShipDesign* most = nullptr;
            for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList())
                if (!most || design->GetModules().size() > most->GetModules().size())
                    most = design;
            ASSERT_NE(most, nullptr);
            SIM_CampaignShip* damaged = AddTestShip(m_fleet, most->GetName().c_str(), "Bulwark");
            for (const auto& module : damaged->modules)
                module->damage.push_back({"", 0.6f, 100});
            damaged->RecalculateIntegrity();
            // As a player gets there: the fleet's row in the fleet manager
            // (the map zooms onto its planet, whose window opens), a ship's
            // details, then the fleet window's Repair. The yard opens over
            // those windows, which stay open behind it.
            GUI_CampaignMap* map = GUI_CampaignMap::Get();
            Click(*map->GetBottomPanel()->GetManagerButton(0));
            const GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
            ASSERT_NE(manager, nullptr);
            ASSERT_FALSE(manager->GetStrips().empty());
            Click(*manager->GetStrips().front());
            for (int i = 0; i < 200 && !GUI_EncounterDetails::GetOpen(); ++i)
                Frames(1);
            ASSERT_NE(GUI_EncounterDetails::GetOpen(), nullptr);
            GUI_CampaignFleetDetails* fleetWindow = GUI_CampaignFleetDetails::FindForFleet(m_fleet);
            ASSERT_NE(fleetWindow, nullptr);
            ASSERT_NE(GUI_CampaignShipDetails::Open(ship), nullptr);
            Frames(1);
            ASSERT_NE(fleetWindow->GetRepairButton(), nullptr);
            ASSERT_TRUE(fleetWindow->GetRepairButton()->enabled) << "no repair yard at the homeworld";
            Click(*fleetWindow->GetRepairButton());
            Frames(1);
            ASSERT_NE(GUI_CampaignRepairs::GetOpen(), nullptr);
            ASSERT_EQ(GUI_CampaignRepairs::GetOpen()->GetShownShip(), damaged);
            break;
        }
        case Screen::SHIPYARD: GUI_Shipyard::Open(Homeworld(), m_fleet); break;
        case Screen::SCRAP: GUI_ScrapShip::Open(ship); break;
        case Screen::CAPTURE: GUI_CampaignCaptureManager::Open(); break;
        case Screen::END_TURN:
            AttackAndEndTheTurn();
            ASSERT_NE(GUI_EndTurn::GetOpen(), nullptr);
            // A turn that moved some planets' loyalty: the report's right
            // half lists them, as after most turns of a campaign.
            {
                int moved = 0;
                for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll())
                    if (moved < 3) {
                        AddReasonedChange(0.05f, "test", true, e->loyalty);
                        ++moved;
                    }
                GUI_EndTurn::CloseOpen();
                Frames(1);
                GUI_EndTurn::Open();
                ASSERT_NE(GUI_EndTurn::GetOpen(), nullptr);
                ASSERT_FALSE(GUI_EndTurn::GetOpen()->GetLog()->GetStrips().empty());
            }
            break;
        case Screen::CAMPAIGN_DEPLOYMENT: {
            // The turn's battle resolved from its report (the attack's turn
            // ended already, or ends now).
            if (!GUI_EndTurn::GetOpen())
                AttackAndEndTheTurn();
            ASSERT_NE(GUI_EndTurn::GetOpen(), nullptr);
            ASSERT_FALSE(GUI_EndTurn::GetOpen()->GetBattles()->GetStrips().empty());
            Click(*GUI_EndTurn::GetOpen()->GetBattles()->GetStrips().front()->GetResolveButton());
            for (int i = 0; i < 1000 && !GUI_CampaignDeployment::GetOpen(); ++i) {
                Frames(1);
                SDL_Delay(2);
            }
            GUI_CampaignDeployment* deployment = GUI_CampaignDeployment::GetOpen();
            ASSERT_NE(deployment, nullptr);
            ASSERT_FALSE(GetEnemyDeploymentIcons().empty()) << "the enemy's fleet is not shown";
            DropAllLessons();
            const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
            for (int n = 0; !deployment->GetPicker()->GetAvailable().empty() && n < 8; ++n) {
                const GUI_CampaignShipIcon* tile = deployment->GetPicker()->GetAvailable().front();
                DragMouse((tile->left + tile->right) / 2, (tile->top + tile->bottom) / 2,
                          (zone.left + zone.right) / 2, zone.top + 40 + 60 * n);
            }
            DropAllLessons();
            ASSERT_FALSE(GetDeploymentIcons().empty());
            const GUI_DeploymentIcon* placed = GetDeploymentIcons().front();
            ClickAt(static_cast<int>(placed->screenX), static_cast<int>(placed->screenY));
            Frames(2);
            DropAllLessons();
            ASSERT_TRUE(GUI_DeploymentDetails::IsOpen());
            break;
        }
        default: break;
        }
        Frames(2);
    }

    // The fleet sent against an enemy neighbour, then Next Turn: the turn's
    // report opens with the battle.
    void AttackAndEndTheTurn()
    {
        SendTestAttack(m_fleet, EnemyNeighbour(Homeworld()));
        Frames(2);
        Click(*GUI_CampaignMap::Get()->GetBottomPanel()->GetNextTurnButton());
        SettleTransition();
        for (int i = 0; i < 600 && !GUI_EndTurn::GetOpen(); ++i)
            Frames(1);
    }

    // Press at one point, move in steps to another, let go there.
    static void DragMouse(int fromX, int fromY, int toX, int toY)
    {
        MoveMouse(fromX, fromY);
        PressLeft(true);
        for (int i = 1; i <= 6; ++i)
            MoveMouse(fromX + (toX - fromX) * i / 6, fromY + (toY - fromY) * i / 6);
        PressLeft(false);
        Frames(2);
    }

    void ReachDeployment(Screen screen)
    {
        Game::GetInstance().SetMode(15);
        SettleTransition();
        SIM_Scenario* scenario = SIM_Scenario::FindByName(screen == Screen::SUPPLIES_IN_USE ? "supply1" : "scenario1");
        ASSERT_NE(scenario, nullptr);
        GUI_DeploymentGUI::Open(scenario, false, 15);
        SettleTransition();
        CloseEverything();
        if (screen == Screen::DEPLOYMENT)
            return;
        GUI_DeploymentGUI& deployment = GUI_DeploymentGUI::GetInstance();
        if (screen == Screen::SUPPLIES_IN_USE) {
            Click(*deployment.GetSummaryBar()->GetSuppliesButton());
            MoveMouse(GetParam().width - 1, 0);
            return;
        }
        // One frigate in the middle of the zone.
        const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
        const float x = static_cast<float>(zone.left + zone.right) / 2.0f;
        const float y = static_cast<float>(zone.top + zone.bottom) / 2.0f;
        const SIM_ShipDesign* frigate = SIM_ShipDesign::Find("fed_sample_frigate");
        deployment.PlaceShip(frigate, x, y);
        DropDraggedDeploymentIcons();
        ProcessPendingIconDeletions();
        Frames(1);
        CloseEverything();
        ASSERT_FALSE(GetDeploymentIcons().empty());
        SIM_DeployedShip* ship = GetDeploymentIcons().front()->GetShip();
        if (screen == Screen::SHIP_PLACED)
            return;
        GUI_DeploymentDetails::Open(ship);
        Frames(1);
        if (screen == Screen::MODULE_POPUP) {
            GUI_ModulePopup::Open(SIM_ShipModuleType::GetList().front(), frigate);
        } else if (screen == Screen::ORDER_PICKER) {
            GUI_BehaviourPicker::Open(&ship->orders);
        } else if (screen == Screen::ORDER_EDITOR) {
            GUI_BehaviourEditor::Open(SIM_BehaviourType::GetList().front());
        }
        Frames(1);
    }

    // Every lesson of the files over its screen.
    void WalkEveryLesson();

    // The lesson opened as its moment opens it, its frames laid, and each
    // place it must leave free checked.
    void ExpectClear(const TutorialDefinition& definition, const Lesson& lesson)
    {
        const std::string where = std::string(lesson.name) + " at " + std::to_string(GetParam().width) + "x" +
                                  std::to_string(GetParam().height);
        m_copies.push_back(definition);
        GUI_TutorialWindow::Open(&m_copies.back());
        Frames(2);
        const GUI_TutorialWindow* window = GUI_TutorialWindow::GetFirst();
        ASSERT_NE(window, nullptr) << where << ": skipped, a control it names is not on its screen";
        ASSERT_EQ(window->GetLessonName(), lesson.name) << where;
        EXPECT_LE(window->right, GetParam().width) << where;
        EXPECT_LE(window->bottom, GetParam().height) << where;
        for (const GUI_TutorialHighlighter::Frame& frame : GUI_TutorialHighlighter::GetInstance().GetFrames())
            EXPECT_FALSE(Overlap(*window, frame.rect))
                << where << ": over the framed " << frame.name << " " << Describe(frame.rect) << ", lesson at "
                << Describe(RectOf(*window));
        for (const std::string& name : lesson.named) {
            int found = 0;
            for (const GUI_BaseElement* element : GUI_BaseElement::GetNamedElements()) {
                if (element == window || element->GetName() != name || !Shown(*element) || element->right <= element->left)
                    continue;
                ++found;
                // A named panel larger than the lesson is kept free of it as
                // every panel is: what it shows always, its bare part where
                // the screen leaves no place clear of it (checked below).
                if (const auto* panel = dynamic_cast<const GUI_WindowBase*>(element);
                    panel && !panel->IsOneControl() && (!panel->GetButtons().empty() || !panel->GetChildren().empty()) &&
                    GUI_LessonPlacement::LargerThanLesson(element->width, element->height, window->width, window->height))
                    continue;
                EXPECT_FALSE(Overlap(*window, RectOf(*element)))
                    << where << ": over " << name << " " << Describe(RectOf(*element)) << ", lesson at "
                    << Describe(RectOf(*window));
            }
            EXPECT_GT(found, 0) << where << ": no " << name << " on its screen";
        }
        // A control it names or the player presses next is kept free, where
        // the screen leaves a lesson-sized margin beside it at all.
        const int w = window->right - window->left, h = window->bottom - window->top;
        auto roomBeside = [&](const GRect& r) {
            return r.left >= w || GetParam().width - r.right >= w || r.top >= h || GetParam().height - r.bottom >= h;
        };
        std::vector<Control> listed;
        if (lesson.more)
            listed = lesson.more();
        for (const Control& control : listed) {
            EXPECT_LT(control.rect.left, control.rect.right) << where << ": no " << control.label;
            // A window larger than the lesson is a panel: its bare part may
            // be stood on where the tiers below allow, what it shows never.
            const bool panel = static_cast<long long>(control.rect.Width()) * control.rect.Height() >
                               static_cast<long long>(w) * h;
            if (roomBeside(control.rect) && !panel) {
                EXPECT_FALSE(Overlap(*window, control.rect))
                    << where << ": over " << control.label << " " << Describe(control.rect) << ", lesson at "
                    << Describe(RectOf(*window));
            }
        }

        // Every control of the screen, walked from the screen and its
        // windows, and every text and figure of a frame drawn now, as the
        // drawing reports them, beneath the lesson (whose own drawing is
        // left out).
        GUI_LessonPlacement::Drawn heard;
        heard.Listen(GetParam().width, GetParam().height, w, h);
        Frames(1);
        heard.Stop();
        const GRect placedAt = RectOf(*window);
        EXPECT_EQ(Describe(placedAt), Describe(RectOf(*GUI_TutorialWindow::GetFirst())))
            << where << ": the lesson moved while nothing changed";
        const GUI_LessonPlacement::Screen screen = GUI_LessonPlacement::ScreenNow(window, &heard);
        EXPECT_FALSE(screen.drawn.empty()) << where << ": the frame drew nothing to read";
        const GUI_LessonPlacement::Tiers placed = GUI_LessonPlacement::TiersOf(screen);
        const std::vector<GRect>&strict = placed.strict, &dialogs = placed.dialogs, &hard = placed.hard,
                                 &all = placed.all;
        // The walk finds what the list above names by hand (but for the
        // windows that span the screen, whose rows and buttons it takes).
        for (const Control& control : listed) {
            if (control.rect.left >= control.rect.right ||
                GUI_LessonPlacement::IsBackdrop(control.rect, GetParam().width, GetParam().height))
                continue;
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const GRect& c) {
                return GUI_LessonPlacement::Overlap(c, control.rect);
            })) << where << ": the walk of the screen misses " << control.label << " " << Describe(control.rect);
        }
        // Clear of them all wherever the screen leaves a lesson-sized place
        // free of every one (looked for every 4 pixels); else clear of the
        // controls, texts, figures and frames, over the panels holding them,
        // wherever the screen leaves such a place; and so on.
        const std::vector<GUI_LessonPlacement::Shape> shapes =
            GUI_TutorialWindow::ShapesFor(definition.title, definition.text);
        // In one of its shapes, its text wrapped to that width.
        EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](const GUI_LessonPlacement::Shape& shape) {
            return shape.w == w && shape.h == h;
        })) << where << ": a shape of its own it may not take, " << w << "x" << h;
        auto roomFrom = [&](const std::vector<GRect>& obstacles) {
            for (const GUI_LessonPlacement::Shape& shape : shapes)
                for (int y = 0; y + shape.h <= GetParam().height; y += 4)
                    for (int x = 0; x + shape.w <= GetParam().width; x += 4)
                        if (std::none_of(obstacles.begin(), obstacles.end(), [&](const GRect& c) {
                                return GUI_LessonPlacement::Overlap(GRect{x, y, x + shape.w, y + shape.h}, c);
                            }))
                            return true;
            return false;
        };
        // Over the bare part of a panel only where every shape of it meets a
        // panel wherever it stands, of a named window only where every shape
        // meets one of those too, of a dialog only where every shape meets
        // one of those too; never over what the screen shows. A lesson that
        // frames something stands beside it first: over what shows never,
        // over bare parts wherever that brings it nearer.
        const std::vector<const std::vector<GRect>*> tiers = {&all, &hard, &dialogs, &strict};
        size_t tier = 0;
        while (tier + 1 < tiers.size() && !roomFrom(*tiers[tier]))
            ++tier;
        const bool roomSomewhere = tier == 0;
        const bool roomOverPanels = tier <= 1;
        const bool frames = !screen.framed.empty();
        for (const GRect& c : frames ? strict : *tiers[tier])
            EXPECT_FALSE(Overlap(*window, c)) << where << ": over what its screen shows " << Describe(c)
                                              << ", lesson at " << Describe(RectOf(*window));
        // Beside what it frames: no place of its shape clear of what shows
        // stands nearer to a frame, nor as near over fewer larger windows'
        // bare parts (looked for every 4 pixels).
        if (frames) {
            auto gapToFrames = [&](const GRect& r) {
                long long gap = std::numeric_limits<long long>::max();
                for (const GRect& f : screen.framed) {
                    const long long gx = std::max({0, f.left - r.right, r.left - f.right});
                    const long long gy = std::max({0, f.top - r.bottom, r.top - f.bottom});
                    gap = std::min(gap, gx * gx + gy * gy);
                }
                return gap;
            };
            auto covers = [](const GRect& r, const std::vector<GRect>& of) {
                return std::any_of(of.begin(), of.end(), [&](const GRect& c) { return GUI_LessonPlacement::Overlap(r, c); });
            };
            auto bareParts = [&](const GRect& r) {
                return covers(r, screen.dialogAreas) ? 3 : covers(r, screen.spokenAreas) ? 2 : covers(r, screen.panels) ? 1 : 0;
            };
            const long long own = gapToFrames(placedAt);
            const int ownBare = bareParts(placedAt);
            GRect better{};
            bool found = false;
            for (int y = 0; !found && y + h <= GetParam().height; y += 4)
                for (int x = 0; !found && x + w <= GetParam().width; x += 4) {
                    const GRect r{x, y, x + w, y + h};
                    const long long gap = gapToFrames(r);
                    if ((gap < own || (gap == own && bareParts(r) < ownBare)) && !covers(r, strict)) {
                        better = r;
                        found = true;
                    }
                }
            EXPECT_FALSE(found) << where << ": stands " << std::sqrt(static_cast<double>(own))
                                << " px from what it frames over " << ownBare << ", where " << Describe(better)
                                << " is nearer or as near over " << bareParts(better);
        }
        // QLM_LESSON_DUMP=1 lists where each lesson stands and what it covers.
        if (std::getenv("QLM_LESSON_DUMP")) {
            std::printf("LESSON %s room=%d overPanels=%d tier=%zu at %s\n", where.c_str(), roomSomewhere ? 1 : 0,
                        roomOverPanels ? 1 : 0, tier, Describe(RectOf(*window)).c_str());
            std::printf("   title one line: %d\n", GUI_TitleBar::WidthForOneLine(definition.title));
            for (const GUI_LessonPlacement::Shape& shape : shapes)
                std::printf("   shape %dx%d\n", shape.w, shape.h);
            for (const GRect& c : strict)
                if (Overlap(*window, c))
                    std::printf("   over %s\n", Describe(c).c_str());
            for (const GUI_LessonPlacement::Drawn::Source& c : heard.ShownWithSources())
                if (Overlap(*window, c.rect))
                    std::printf("   over the drawn %s %s\n", Describe(c.rect).c_str(), c.what.c_str());
            for (const GRect& c : screen.dialogAreas)
                if (Overlap(*window, c))
                    std::printf("   over a dialog's bare part %s\n", Describe(c).c_str());
            for (const GRect& c : screen.spokenAreas)
                if (Overlap(*window, c))
                    std::printf("   over a named window's bare part %s\n", Describe(c).c_str());
            if (std::string(std::getenv("QLM_LESSON_DUMP")) == "2") {
                for (const GRect& c : screen.controls)
                    std::printf("   control %s\n", Describe(c).c_str());
                for (const GRect& c : screen.spoken)
                    std::printf("   spoken %s\n", Describe(c).c_str());
                for (const GUI_LessonPlacement::Drawn::Source& c : heard.ShownWithSources())
                    std::printf("   drawn %s %s\n", Describe(c.rect).c_str(), c.what.c_str());
                for (const GRect& c : screen.spokenAreas)
                    std::printf("   spoken area %s\n", Describe(c).c_str());
                for (const GRect& c : screen.dialogAreas)
                    std::printf("   dialog area %s\n", Describe(c).c_str());
                for (const GRect& c : screen.panels)
                    std::printf("   panel %s\n", Describe(c).c_str());
                for (const GRect& c : screen.framed)
                    std::printf("   framed %s\n", Describe(c).c_str());
                for (const GRect& c : screen.beneath)
                    std::printf("   beneath %s\n", Describe(c).c_str());
                for (const GRect& c : heard.Panels())
                    std::printf("   heard panel %s\n", Describe(c).c_str());
            }
        }
        m_overPanels += roomOverPanels ? 1 : 0;
        m_free += roomSomewhere ? 1 : 0;
        ++m_checked;
        ExpectGoesWithWhatItFrames(where);
    }

    // A lesson speaks of what it frames: with every control it frames
    // hidden it steps back; while something it frames stays on screen (an
    // area such as the zone, a placed ship), so does the lesson.
    void ExpectGoesWithWhatItFrames(const std::string& where)
    {
        const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
        if (!lesson || !lesson->IsFraming())
            return;
        ++m_framing;
        std::vector<GUI_ButtonBase*> buttons;
        std::vector<GUI_WindowBase*> windows;
        bool allHidden = true;
        for (const GUI_TutorialHighlighter::Frame& frame : GUI_TutorialHighlighter::GetInstance().GetFrames()) {
            GUI_BaseElement* element = nullptr;
            for (GUI_BaseElement* named : GUI_BaseElement::GetNamedElements())
                if (named == frame.element)
                    element = named;
            if (auto* button = dynamic_cast<GUI_ButtonBase*>(element); button && button->visible)
                buttons.push_back(button);
            else if (auto* window = dynamic_cast<GUI_WindowBase*>(element); window && window->visible)
                windows.push_back(window);
            else
                allHidden = false;
        }
        for (GUI_ButtonBase* button : buttons)
            button->visible = false;
        for (GUI_WindowBase* window : windows)
            window->visible = false;
        Frames(2);
        const auto& open = GUI_TutorialWindow::GetOpenWindows();
        const bool stays = std::find(open.begin(), open.end(), lesson) != open.end();
        if (allHidden)
            EXPECT_FALSE(stays) << where << ": stays with nothing it frames on screen";
        else
            EXPECT_TRUE(stays) << where << ": went while something it frames is on screen";
        for (GUI_ButtonBase* button : buttons)
            button->visible = true;
        for (GUI_WindowBase* window : windows)
            window->visible = true;
        Frames(1);
    }

    std::unique_ptr<TempDir> m_user;
    std::deque<TutorialDefinition> m_copies;
    int m_checked = 0; // lessons checked, and those with room left free
    int m_free = 0;
    int m_overPanels = 0;
    int m_framing = 0; // lessons that frame something
    SIM_CampaignFleet* m_fleet = nullptr;
    LeapingClock m_leapingZoom;
};

void LessonPlaces::WalkEveryLesson()
{
    // The lessons as the game loads them, then dropped, so that no screen
    // raises one of its own while the test is reaching it.
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Load();
    std::vector<TutorialDefinition> definitions;
    // Those already shown too (the first screen's, shown as the game started).
    for (const auto* list : {&tutorial.GetPending(), &tutorial.GetShown()})
        for (const auto& definition : *list)
            definitions.push_back(*definition);
    DropAllLessons();
    ASSERT_GT(definitions.size(), 40u);
    // QLM_LESSON_TITLES="a|b" measures titles one might give lessons.
    if (const char* titles = std::getenv("QLM_LESSON_TITLES")) {
        std::stringstream list(titles);
        for (std::string title; std::getline(list, title, '|');)
            std::printf("TITLE %s: %d\n", title.c_str(), GUI_TitleBar::WidthForOneLine(title));
        for (const TutorialDefinition& definition : definitions)
            for (const GUI_LessonPlacement::Shape& shape : GUI_TutorialWindow::ShapesFor(definition.title, definition.text))
                std::printf("SHAPE %s %dx%d\n", definition.name.c_str(), shape.w, shape.h);
        return;
    }

    std::map<std::string, const Lesson*> byName;
    for (const Lesson& lesson : Lessons())
        byName[lesson.name] = &lesson;
    // Each screen reached once, its lessons in turn.
    std::map<Screen, std::vector<std::pair<const TutorialDefinition*, const Lesson*>>> byScreen;
    for (const TutorialDefinition& definition : definitions) {
        const auto found = byName.find(definition.name);
        if (found == byName.end()) {
            ADD_FAILURE() << "lesson " << definition.name << ": no screen to check it over";
            continue;
        }
        byScreen[found->second->screen].push_back({&definition, found->second});
    }
    for (const auto& [screen, lessons] : byScreen) {
        Reach(screen);
        for (const auto& [definition, lesson] : lessons) {
            ExpectClear(*definition, *lesson);
            CloseLessons();
        }
    }
    Reach(Screen::CAMPAIGN_DEPLOYMENT);
    for (const Lesson& lesson : CampaignDeploymentLessons())
        for (const TutorialDefinition& definition : definitions)
            if (definition.name == lesson.name) {
                ExpectClear(definition, lesson);
                CloseLessons();
            }
    // Most screens leave room: the check of every control is no dead letter.
    EXPECT_GT(m_free * 2, m_checked) << m_free << " of " << m_checked << " lessons had room";
    EXPECT_GT(m_overPanels * 2, m_checked) << m_overPanels << " of " << m_checked
                                               << " lessons had room over the panels";
    // The lessons that frame a control were held to going with it.
    EXPECT_GE(m_framing, 8) << "only " << m_framing << " lessons frame something";
}

TEST_P(LessonPlaces, EveryLessonLeavesWhatItTeachesFree)
{
    WalkEveryLesson();
}

// A lesson about a dialog goes with it ("Choose a hull" once the hull is
// chosen), rather than stay over what the screen shows there now; and a
// window that opens where a lesson stands sends the lesson aside.
TEST_P(LessonPlaces, ALessonClosesWithItsDialogAndStepsAsideForANewWindow)
{
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Load();
    Reach(Screen::DESIGNER);
    GUI_HullPicker* picker = GUI_HullPicker::Open(GUI_HullPicker::DESIGNER, false);
    ASSERT_NE(picker, nullptr);
    Frames(2);
    ASSERT_NE(GUI_TutorialWindow::GetFirst(), nullptr);
    ASSERT_EQ(GUI_TutorialWindow::GetFirst()->GetLessonName(), "HULLPICKER");
    EXPECT_EQ(GUI_TutorialWindow::GetFirst()->GetSubject(), picker);
    ASSERT_NE(picker->GetOkButton(), nullptr);
    Click(*picker->GetOkButton());
    Frames(2);
    EXPECT_EQ(GUI_HullPicker::GetOpen(), nullptr);
    EXPECT_TRUE(GUI_TutorialWindow::GetOpenWindows().empty()) << "the lesson stayed after its dialog";
    EXPECT_TRUE(GUI_TutorialHighlighter::GetInstance().GetFrames().empty());

    // A lesson of no dialog on the title where a question will open, then
    // the question: the lesson keeps off the question's texts and buttons.
    DropAllLessons();
    Reach(Screen::TITLE);
    AskYesNo("BATTLE_QUIT_CONFIRM_TEXT", "BATTLE_QUIT_CONFIRM_TITLE", [](std::intptr_t) {}, false);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    const GRect where = RectOf(*GUI_ConfirmDialog::GetOpen());
    CloseEverything();
    TutorialDefinition there;
    there.name = "TEST_WHERE_A_QUESTION_OPENS";
    there.title = "A lesson";
    there.x = static_cast<float>(where.left);
    there.y = static_cast<float>(where.top);
    there.hasOkButton = true;
    there.text = "Nothing in particular.";
    m_copies.push_back(there);
    GUI_TutorialWindow::Open(&m_copies.back());
    Frames(2);
    const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->GetSubject(), nullptr);
    AskYesNo("BATTLE_QUIT_CONFIRM_TEXT", "BATTLE_QUIT_CONFIRM_TITLE", [](std::intptr_t) {}, false);
    const GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(Overlap(*lesson, RectOf(*question))) << "the question opens where the lesson stands";
    Frames(2);
    ASSERT_EQ(GUI_TutorialWindow::GetFirst(), lesson) << "a window it is not about leaves the lesson up";
    GUI_LessonPlacement::Drawn heard;
    heard.Listen(GetParam().width, GetParam().height, lesson->width, lesson->height);
    Frames(1);
    heard.Stop();
    for (const GUI_ButtonText* button : {question->GetYesButton(), question->GetNoButton()})
        EXPECT_FALSE(Overlap(*lesson, RectOf(*button))) << Describe(RectOf(*lesson));
    for (const GRect& shown : heard.Shown())
        EXPECT_FALSE(Overlap(*lesson, shown)) << Describe(shown) << " under the lesson at " << Describe(RectOf(*lesson));
    CloseEverything();
}

std::string SizeName(const ::testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, LessonPlaces,
                         ::testing::Values(Size{1024, 768}, Size{1280, 800}, Size{1280, 1024}, Size{1280, 720}),
                         SizeName);

} // namespace
