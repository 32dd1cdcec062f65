// Every text of the battle screen fits its box on a small screen and on a
// tall one: the instruments while the fleets fight (ships named as long as
// a player may name them), the ship inspector, the admit-defeat
// question, the result and the statistics; a survival battle's score
// and result; and a challenge's result with the message to its author
// (typed as long as the field takes it, too).
#include "battle/BattleLauncher.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/hud/BattleHud.h"
#include "battle/hud/GUI_Comms.h"
#include "battle/hud/GUI_BattleModuleStats.h"
#include "battle/hud/GUI_LeaveBattle.h"
#include "battle/hud/GUI_PostMortem.h"
#include "battle/hud/GUI_ShipInspector.h"
#include "battle/hud/GUI_StatsBrowser.h"
#include "battle/hud/GUI_SurvivalPostMortem.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/FramePacer.h"
#include "engine/GSafeFile.h"
#include "gui/GUI_ButtonTab.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "prep/GUI_RandomShipName.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_Race.h"
#include "engine/LibText.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_ShipModule.h"
#include "sim/modules/SIM_TargetedModule.h"
#include "support/TextFitGame.h"

#include <algorithm>
#include <string>

namespace {

class TextFitBattle : public TextFitGame {
protected:
    void TearDown() override
    {
        GUI_BattleGUI::GetInstance().SetInjectedFrameTime(-1.0f);
        TextFitGame::TearDown();
    }

    // The sample fleet of a scenario with each ship named as long as
    // renaming lets a player name a ship, in wide letters (short on the walk
    // at default widths), told apart by a two-digit number at its end.
    static std::string Longest() { return PlayersName(GUI_RandomShipName::kMaxNameLength - 3); }
    std::string PlayersNamedFleet(const std::string& sampleFile)
    {
        const std::string longest = Longest();
        m_check.AllowCut(longest);
        std::string text;
        EXPECT_TRUE(ReadWholeFile(sampleFile, text)) << sampleFile;
        std::string out;
        int number = 10;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            out += (line.rfind("name =", 0) == 0 ? "name = " + longest + " " + std::to_string(number++) : line) + "\n";
            at = end + 1;
        }
        const std::string path = m_user->Path() + "/longnames.txt";
        EXPECT_TRUE(WriteFileAtomically(path, out));
        return path;
    }

    // Runs the battle at top speed until one of the player's ships is on
    // the field and its first turret weapon has fired: the fleets have met.
    // Every frame is a display frame of battle time, whatever the machine
    // (on the wall clock a fast build draws 650 frames while the ships are
    // still warping in). The limit is two minutes of battle at that speed.
    static bool RunUntilFighting()
    {
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        gui.SetInjectedFrameTime(static_cast<float>(FramePacer::kFrameMs));
        gui.battleSpeed = 4.0f;
        for (int i = 0; i < 4500 && !SIM_Battle::GetInstance().IsEnded() && !FightingShip(); ++i)
            Frames(1);
        return FightingShip() != nullptr;
    }

    static SIM_Ship* FightingShip()
    {
        const SIM_Fleet* fleet = SIM_Battle::GetInstance().GetPlayerFleet();
        if (fleet)
            for (SIM_Ship* ship : fleet->GetLiveShips())
                if (ship->state == SIM_Ship::ACTIVE && !ship->IsFighter() && !ship->GetTurretWeapons().empty() &&
                    ship->GetTurretWeapons().front()->GetStatistics().shotsFired > 0)
                    return ship;
        return nullptr;
    }

    // Every line the crew may say, with the race's widest crew name, spoken
    // by a ship named as long as a player may name it: three at a time (the
    // radio shows the two before the current one), each whole.
    void ExpectBattleMessagesFit()
    {
        GUI_Comms* comms = GUI_Comms::GetOpen();
        ASSERT_NE(comms, nullptr);
        SIM_Ship* speaker = FightingShip();
        ASSERT_NE(speaker, nullptr);
        const SIM_Race* race = SIM_Battle::GetInstance().GetPlayerRace();
        ASSERT_NE(race, nullptr);
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", GUI_Comms::kFontSize);
        std::string crew;
        for (const std::string& name : race->GetCrew())
            if (text.GetTextWidth(name) > text.GetTextWidth(crew))
                crew = name;
        const SIM_CommsManager& radio = SIM_CommsManager::GetInstance();
        std::vector<std::string> lines = radio.GetGenericPool();
        for (int id = 0; id < SIM_CommsManager::COM_COUNT; ++id)
            lines.insert(lines.end(), radio.GetPool(id).begin(), radio.GetPool(id).end());
        ASSERT_GE(lines.size(), 40u);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string line = SIM_CommsManager::WithCrewName(lines[i], crew);
            comms->Show(line, speaker);
            comms->Advance(GUI_Comms::kMsPerCharacter * static_cast<float>(line.size() + 1));
            if (i % 3 == 2 || i + 1 == lines.size()) {
                RestMouse();
                ExpectFits("battle messages, up to " + line);
            }
        }
    }

    // The text was laid out, whole, in the frame checked last.
    bool Shown(const std::string& text) const
    {
        for (const TextFitCheck::Recorded& recorded : m_check.Texts())
            if (recorded.text == text)
                return true;
        return false;
    }
};

} // namespace

TEST_P(TextFitBattle, InstrumentsResultAndStatistics)
{
    BattleLaunchRequest request;
    request.scenario = "scenario1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, PlayersNamedFleet("data/sample deployment/deployed.txt")));
    DropAllLessons();
    ASSERT_TRUE(RunUntilFighting()) << "no ship of the player fired within two minutes of battle";
    RestMouse();
    ExpectFits("battle");
    ExpectShows(Longest(), "battle");
    ExpectBattleMessagesFit();

    PressKey(SDL_SCANCODE_P);
    SIM_Ship* ship = FightingShip();
    ASSERT_NE(ship, nullptr);
    SIM_TargetedModule* weapon = ship->GetTurretWeapons().front();
    BattleHud::PickedShip(ship, weapon);
    Frames(1);
    ExpectFits("ship inspector");
    ExpectShows(Longest(), "ship inspector");
    // The inspector and the weapon's statistics were drawn in that frame.
    EXPECT_EQ(GUI_ShipInspector::GetInspectedShip(), ship);
    const GUI_BattleModuleStats* stats = GUI_BattleModuleStats::GetOpen();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetModule(), weapon);
    EXPECT_TRUE(Shown(stats->GetTitle())) << stats->GetTitle();
    for (int row = 0; row < GUI_BattleModuleStats::kRows; ++row) {
        EXPECT_TRUE(Shown(stats->GetLabel(row))) << stats->GetLabel(row);
        EXPECT_TRUE(Shown(stats->GetValue(row))) << stats->GetValue(row);
    }
    EXPECT_NE(stats->GetValue(0), "0") << "the weapon has fired";

    // The statistics of every module our content ships, each name shown
    // whole (wrapped or not) in the window beside the inspector.
    ASSERT_GE(SIM_ShipModuleType::GetList().size(), 40u);
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        const std::string name = GetString(type->GetGuiName().c_str());
        SIM_ShipModule module(type);
        module.SetShip(ship);
        GUI_BattleModuleStats::Open(&module);
        Frames(1);
        ExpectFits("statistics of " + name);
        bool whole = false;
        for (const TextFitCheck::Recorded& recorded : m_check.Texts()) {
            std::string shown = recorded.text;
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            whole = whole || shown == name;
        }
        EXPECT_TRUE(whole) << name << " is not shown whole";
        GUI_BattleModuleStats::Close();
        Frames(1);
    }
    GUI_BattleModuleStats::Open(weapon);

    const GUI_LeaveBattle* leave = GUI_LeaveBattle::GetOpen();
    ASSERT_NE(leave, nullptr);
    Click(*leave->GetButton());
    ExpectFits("admit defeat question");
    CloseModals();

    // The battle won: the result with its points, then the statistics.
    SIM_Battle::GetInstance().SetLost(SIM_Battle::WON);
    SIM_Battle::GetInstance().EndBattle();
    Frames(2);
    GUI_PostMortem* report = GUI_PostMortem::GetOpen();
    ASSERT_NE(report, nullptr);
    RestMouse();
    ExpectFits("result");
    ExpectShows(Longest(), "result");
    Click(*report->GetViewStatsButton());
    ASSERT_NE(GUI_StatsBrowser::GetOpen(), nullptr);
    RestMouse();
    ExpectFits("statistics");
}

TEST_P(TextFitBattle, SurvivalScoreAndResult)
{
    BattleLaunchRequest request;
    request.scenario = "survival1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, PlayersNamedFleet("data/sample deployment/survival1.txt")));
    DropAllLessons();
    ASSERT_TRUE(RunUntilFighting()) << "no ship of the player fired within two minutes of battle";
    RestMouse();
    ExpectFits("survival battle");
    ExpectShows(Longest(), "survival battle");

    SIM_Battle::GetInstance().SetLost(SIM_Battle::LOST);
    SIM_Battle::GetInstance().EndBattle();
    Frames(2);
    ASSERT_NE(GUI_SurvivalPostMortem::GetOpen(), nullptr);
    RestMouse();
    ExpectFits("survival result");
    ExpectShows(Longest(), "survival result");
}

TEST_P(TextFitBattle, AChallengesResultWithItsMessage)
{
    BattleLaunchRequest request;
    request.scenario = "scenario1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet));
    DropAllLessons();
    Frames(1);
    // Fought as a challenge (offline: its report fails at once), won.
    SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    ASSERT_NE(scenario, nullptr);
    struct Restore {
        SIM_Scenario* scenario;
        std::string author;
        ~Restore()
        {
            scenario->SetChallengeFleet(false);
            scenario->SetStringMember(author);
        }
    } restore{scenario, scenario->GetStringMember()};
    scenario->SetChallengeFleet(true);
    scenario->SetStringMember("Bob");
    SIM_Battle::GetInstance().SetLost(SIM_Battle::WON);
    SIM_Battle::GetInstance().EndBattle();
    Frames(2);
    const GUI_PostMortem* report = GUI_PostMortem::GetOpen();
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetMessageWindow(), nullptr);
    RestMouse();
    ExpectFits("challenge result");
    EXPECT_EQ(m_check.FieldsFilled(), 1) << "the message was not checked full";
}

INSTANTIATE_TEXT_FIT_SIZES(TextFitBattle);
