// Content files made hostile in a copy of the data folder: every number held
// to what it means and told once with its file, section and key, a win never
// paying more than its scenario's budget, and each damaged file named.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/GUI_ExplosionConfig.h"
#include "engine/GHashTable.h"
#include "engine/GSpreadsheet.h"
#include "engine/GRandom.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_HeadlessBattle.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

const char* const kLaser = "data/modules/frigate_laser.txt";
const char* const kFrigate = "data/hulls/federation/fed_frigate.txt";
const char* const kSampleFleet = "data/sample deployment/deployed.txt";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the game's data folder, the working folder while the test runs.
class HostileContent : public ::testing::Test {
protected:
    HostileContent()
    {
        fs::copy(std::string(QLM_SOURCE_DIR) + "/data", m_game.File("data"), fs::copy_options::recursive);
    }
    ~HostileContent() override
    {
        SIM_HeadlessBattle::FreeContent();
        SIM_BattleClock::GetInstance().ResetForBattle();
    }

    // The value of "key = ..." in the file's [config] section replaced.
    void Poison(const std::string& file, const std::string& key, const std::string& value)
    {
        std::string text = ReadText(file);
        const size_t at = text.find("\n" + key + " = ");
        ASSERT_NE(at, std::string::npos) << file << " " << key;
        const size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, key + " = " + value);
        WriteText(file, text);
    }

    // Every value of [config] that is one number (every stat of a module).
    void PoisonEveryNumber(const std::string& file, const std::string& value)
    {
        std::istringstream in(ReadText(file));
        std::string text, line;
        bool config = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[')
                config = line == "[config]";
            const size_t eq = line.find(" = ");
            if (config && eq != std::string::npos) {
                const std::string v = line.substr(eq + 3);
                char* end = nullptr;
                std::strtod(v.c_str(), &end);
                if (end != v.c_str() && *end == '\0')
                    line = line.substr(0, eq + 3) + value;
            }
            text += line + "\n";
        }
        WriteText(file, text);
    }

    static void DestroyEnemy()
    {
        SIM_Fleet* fleet = SIM_Battle::GetInstance().GetEnemyFleet();
        for (SIM_Ship* ship : fleet->GetAllShips())
            ship->state = SIM_Ship::DESTROYED;
        fleet->OnShipKilled();
        SIM_HeadlessBattle::Frame(10.0f);
    }

    static bool Add(SIM_DeployedFleet& fleet, const std::string& design, float x, float y)
    {
        auto ship = std::make_shared<SIM_DeployedShip>();
        ship->design = design;
        ship->name = design;
        ship->x = x;
        ship->y = y;
        ship->quantity = 1;
        ship->shipId = static_cast<int>(fleet.GetShips().size()) + 1;
        return fleet.AddShip(ship);
    }

    TempDir m_game;
    TempDir m_scores;
    ScopedChdir m_chdir{m_game.Path()};
    ScopedErrorLog m_log;
};
} // namespace

TEST_F(HostileContent, ModuleAndHullNumbersAreToldOnceAndAWinPaysWithinItsBudget)
{
    struct Place {
        const char* file;
        const char* key;
    };
    // Costs, a health and a count of a module; the hull's cost and its power.
    const Place places[] = {{kLaser, "cost"},      {kLaser, "hitpoints"},     {kLaser, "crew_required"},
                            {kFrigate, "cost"},    {kFrigate, "powerproduced"}};
    const char* const values[] = {"-1", "-2147483648", "nan", "1e30"};
    const std::string laser = ReadText(kLaser), frigate = ReadText(kFrigate);
    for (const Place& place : places)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(place.file) + " " + place.key + " = " + value);
            WriteText(kLaser, laser);
            WriteText(kFrigate, frigate);
            Poison(place.file, place.key, value);
            const std::string told = std::string(place.file) + " [config] " + place.key + " = " + value + ": ";
            const int before = m_log.Count(told);
            {
                SIM_HeadlessBattle battle(m_scores.Path());
                SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
                ASSERT_NE(scenario, nullptr);
                const int limit = scenario->GetFleetCostLimit();
                ASSERT_GT(limit, 0);
                for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
                    EXPECT_GE(type->GetCost(), 0.0f) << type->GetName();
                    EXPECT_GE(type->GetHitpoints(), 0.0f) << type->GetName();
                    EXPECT_GE(type->GetCrewRequired(), 0) << type->GetName();
                }
                // The frigate's designs: a count beyond what the crew can man leaves them unusable.
                SIM_DeployedFleet player, enemy;
                if (Add(player, "fed_ai_gunboat", 300, 300)) {
                    ASSERT_TRUE(Add(enemy, "kor_ai_escort", 2000, 300));
                    ASSERT_TRUE(battle.StartCustom(scenario, player, enemy, 1));
                    DestroyEnemy();
                    ASSERT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::WON);
                    const SIM_ScenarioScore* record = battle.GetScores().GetScenarioRecord("scenario1");
                    ASSERT_NE(record, nullptr);
                    EXPECT_GE(record->highestHonour[0], 0);
                    EXPECT_LE(record->highestHonour[0], limit);
                    EXPECT_LE(SIM_Battle::GetInstance().GetPointsEarned(), limit);
                    EXPECT_LE(battle.GetScores().GetPoints(), limit);
                }
            }
            EXPECT_EQ(m_log.Count(told) - before, 1) << m_log.Text();
        }
}

TEST_F(HostileContent, EveryNumberOfAModuleNegativeNeitherEndsTheBattleNorPays)
{
    PoisonEveryNumber(kLaser, "-2147483648");
    SIM_HeadlessBattle battle(m_scores.Path());
    EXPECT_EQ(m_log.Count("frigate_laser.txt [config] damage = -2147483648: out of range 0..1000000, 0 used"), 1);
    EXPECT_EQ(m_log.Count("frigate_laser.txt [config] fire_interval = -2147483648: out of range"), 1);
    ASSERT_TRUE(battle.Start("scenario1", kSampleFleet, 0, 1));
    // The fleets start a map apart: a second in, no side can have lost.
    for (int i = 0; i < 100; ++i)
        SIM_HeadlessBattle::Frame(10.0f);
    EXPECT_FALSE(SIM_Battle::GetInstance().IsEnded());
    EXPECT_EQ(battle.GetScores().GetPoints(), 0);
}

TEST_F(HostileContent, AWinNeverPaysMoreThanItsScenariosBudget)
{
    SIM_HeadlessBattle battle(m_scores.Path());
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    const int limit = scenario->GetFleetCostLimit();
    // A cost no reader lets through now, as a design could still come to hold it.
    for (float cost : {-1.0f, -1e9f}) {
        SIM_ShipDesign* design = SIM_ShipDesign::Find("fed_ai_gunboat");
        ASSERT_NE(design, nullptr);
        design->SetCost(cost);
        SIM_DeployedFleet player, enemy;
        ASSERT_TRUE(Add(player, "fed_ai_gunboat", 300, 300));
        ASSERT_TRUE(Add(enemy, "kor_ai_escort", 2000, 300));
        ASSERT_TRUE(battle.StartCustom(scenario, player, enemy, 1));
        DestroyEnemy();
        ASSERT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::WON);
        EXPECT_EQ(battle.GetScores().GetScenarioRecord("scenario1")->highestHonour[0], limit) << cost;
        EXPECT_EQ(battle.GetScores().GetPoints(), limit) << "the whole budget, once";
    }
}

TEST_F(HostileContent, DamagedBehaviourTablesAreToldWithTheirFile)
{
    const char* const told = "data/behaviors.csv: no behaviour rows (empty or damaged)";
    std::string random(4096, '\0');
    GRandom r(7);
    for (char& c : random) {
        c = static_cast<char>(r.NextU32() & 0xFF);
        if (c == '#') // only rows starting with it are read
            c = 'x';
    }
    for (const std::string& text : {std::string(), random}) {
        WriteText(SIM_BehaviourType::kFileName, text);
        SIM_BehaviourType::LoadAll();
        EXPECT_TRUE(SIM_BehaviourType::GetList().empty());
        // Each look-up loads the empty table again: still one line.
        EXPECT_EQ(SIM_BehaviourType::Find("ATTACK_FIGHTERS"), nullptr);
        EXPECT_EQ(SIM_BehaviourType::Find("ATTACK_FIGHTERS"), nullptr);
    }
    EXPECT_EQ(m_log.Count(told), 1);
    EXPECT_EQ(m_log.Count("Failed to find AI Behaviour Type ATTACK_FIGHTERS in data/behaviors.csv"), 1);

    const std::string low = "-2147483648";
    WriteText(SIM_BehaviourType::kFileName, "#,ATTACK_FIGHTERS,A,B,1,1,0,C,D,PERCENTAGE,FLOAT," + low + "," + low + "," +
                                                low + "," + low + "," + low + "," + low + "\n");
    SIM_BehaviourType::LoadAll();
    ASSERT_EQ(SIM_BehaviourType::GetList().size(), 1u);
    const SIM_BehaviourType& type = *SIM_BehaviourType::GetList()[0];
    for (float v : {type.min1, type.max1, type.min2, type.max2, type.default1, type.default2})
        EXPECT_EQ(v, 0.0f);
    for (const char* column : {"min 1", "max 1", "min 2", "max 2", "default 1", "default 2"})
        EXPECT_EQ(m_log.Count(std::string("data/behaviors.csv [ATTACK_FIGHTERS] ") + column + " = " + low +
                              ": out of range 0..1000000, 0 used"),
                  1)
            << column;
    SIM_BehaviourType::FreeAll();
}

TEST_F(HostileContent, DamagedShipNameListsAreToldOnceWithTheirFile)
{
    const std::string list = "data/shipnames/federation.txt";
    std::string random(4096, '\0');
    GRandom r(11);
    for (char& c : random)
        c = static_cast<char>(r.NextU32() & 0xFF);
    for (const std::string& text : {std::string(), random}) {
        WriteText(list, text);
        // Read again for every fleet: told once.
        SIM_ShipNameGenerator::GetInstance().LoadAll();
        SIM_ShipNameGenerator::GetInstance().LoadAll();
        EXPECT_FALSE(SIM_ShipNameGenerator::GetInstance().PickName("federation").empty());
    }
    EXPECT_EQ(m_log.Count(list + " [names]: no names (empty or damaged)"), 1);

    WriteText(list, "[names]\nResolute\nVigil");
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    EXPECT_EQ(m_log.Count(list + ": cut off inside its last line"), 1);
    WriteText(list, "[names]\nResolute\nVigilant\n");
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    EXPECT_EQ(m_log.Count(list + ": cut off inside its last line"), 1) << "a whole list is no damage";
    SIM_ShipNameGenerator::GetInstance().Clear();
}

TEST_F(HostileContent, AnEmptyEnemyFleetFileIsNamed)
{
    SIM_HeadlessBattle battle(m_scores.Path());
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    scenario->SetDifficulty(SIM_Scenario::EASY);
    const std::string path = scenario->GetEnemyFleetPath();
    ASSERT_FALSE(path.empty());
    WriteText(path, "");
    EXPECT_FALSE(battle.Start("scenario1", kSampleFleet, 0, 1));
    EXPECT_EQ(m_log.Count("Battle refused: the enemy fleet has no ships (scenario1): " + path), 1) << m_log.Text();
}

TEST_F(HostileContent, ScenarioFilesCutOrNotFilesAreToldWithTheirName)
{
    const std::string file = "data/scenarios/scenario1.txt";
    const std::string whole = ReadText(file);
    {
        // Cut inside the last line of the file.
        WriteText(file, whole.substr(0, whole.size() - 3));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        EXPECT_EQ(m_log.Count(file + ": cut off inside its last line"), 1);
        EXPECT_EQ(m_log.Count(file + " [config]"), 0) << "every key of [config] is there";
    }
    {
        // Cut inside [config], in a key.
        WriteText(file, whole.substr(0, whole.find("mapsizey") + 4));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        EXPECT_EQ(m_log.Count(file + ": cut off inside its last line"), 2);
    }
    {
        // Cut before its name.
        WriteText(file, whole.substr(0, whole.find("name =")));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        EXPECT_EQ(m_log.Count(file + " [config] name: missing (cut or damaged)"), 1);
    }
    {
        // A whole file is no damage.
        WriteText(file, whole);
        const int lines = m_log.Lines();
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        EXPECT_EQ(m_log.Lines(), lines);
    }
    const std::string fifo = m_game.File("data/scenarios/fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = m_game.File("data/scenarios/zero.txt");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_FALSE(s.Load(path)) << "never read nor waited on";
        EXPECT_EQ(m_log.Count("Missing scenario file: " + path + " (not a regular file"), 1);
    }
    SIM_Scenario s{SIM_Scenario::Unlisted{}};
    EXPECT_FALSE(s.Load("data/scenarios/none.txt"));
    EXPECT_EQ(m_log.Count("Missing scenario file: data/scenarios/none.txt:"), 1) << m_log.Text();
}

TEST_F(HostileContent, RaceAndExplosionNumbersAreHeld)
{
    Poison("data/races/federation.txt", "escapepodid", "-2147483648");
    Poison("data/explosions/exp_small.txt", "VisibleCheckRadius", "-2147483648");
    SIM_Race::LoadAll();
    const SIM_Race* race = SIM_Race::Find("federation");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetEscapePodId(), 0);
    LoadExplosionConfigs();
    GUI_ExplosionConfig* explosion = FindExplosionConfig("exp_small");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->VisibleCheckRadius, 0.0f);
    EXPECT_EQ(m_log.Count("data/races/federation.txt [config] escapepodid = -2147483648: out of range"), 1);
    EXPECT_EQ(m_log.Count("data/explosions/exp_small.txt [config] VisibleCheckRadius = -2147483648: out of range"), 1);
    ClearExplosionConfigs();
    SIM_Race::FreeAll();
}

TEST_F(HostileContent, AStringTableLineOfTenMegabytesIsToldOnce)
{
    std::string text = ReadText("data/strings.ini");
    text += "LONG_TEXT = " + std::string(10u << 20, 'a') + "\n";
    WriteText("data/strings.ini", text);
    GetStringTable().LoadSection("data/strings.ini", false);
    EXPECT_EQ(strlen(GetString("LONG_TEXT")), GHashTable::kMaxValue);
    EXPECT_EQ(m_log.Count("data/strings.ini [strings]: 1 texts or keys longer than"), 1);
    GetStringTable().Reset();
    GetStringTable().LoadSection("data/strings.ini", false);
    GetStringTable().Reset();
}

// A behaviour table with a line of ten megabytes keeps every row but that
// line, told once with the file and the count; an explosion file cut in half
// (inside its emitters, or before them) is named once, and a whole one is not.
TEST_F(HostileContent, ALongTableLineAndACutExplosionAreToldWithTheirFile)
{
    const std::string table = ReadText(SIM_BehaviourType::kFileName);
    WriteText(SIM_BehaviourType::kFileName, table + "#," + std::string(10u << 20, 'x') + "\n" +
                                                std::string(GSpreadsheet::kMaxLineBytes, '#') + "\r\n" +
                                                std::string(GSpreadsheet::kMaxLineBytes + 1, ' ') + "\n");
    SIM_BehaviourType::LoadAll();
    EXPECT_EQ(SIM_BehaviourType::GetList().size(), 14u) << "13 rows and the one at the bound";
    EXPECT_EQ(m_log.Count("data/behaviors.csv: 2 lines longer than 16384 bytes left out (damaged)"), 1) << m_log.Text();
    SIM_BehaviourType::FreeAll();

    const std::string small = ReadText("data/explosions/exp_small.txt");
    WriteText("data/explosions/exp_small.txt", small.substr(0, small.size() - 3));
    const std::string fighter = ReadText("data/explosions/exp_fighter.txt");
    const size_t emitters = fighter.find("[emmiters]");
    ASSERT_NE(emitters, std::string::npos);
    WriteText("data/explosions/exp_fighter.txt", fighter.substr(0, emitters));
    const int before = m_log.Lines();
    LoadExplosionConfigs();
    LoadExplosionConfigs();
    EXPECT_NE(FindExplosionConfig("exp_small"), nullptr) << "its emitters but the cut one are kept";
    EXPECT_EQ(m_log.Count("data/explosions/exp_small.txt: cut off inside its last line, its last value read as it "
                          "stands"),
              2)
        << "once a load";
    EXPECT_EQ(m_log.Count("data/explosions/exp_fighter.txt [emmiters]: no emitters (cut or damaged), the explosion "
                          "exp_fighter shows nothing"),
              2)
        << m_log.Text();
    EXPECT_EQ(m_log.Lines(), before + 4) << m_log.Text();
    ClearExplosionConfigs();
}
