// Content files made hostile in a copy of the data folder: every number held
// to what it means and told once with its file, section and key, a win never
// paying more than its scenario's budget, and each damaged file named.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/GUI_ExplosionConfig.h"
#include "engine/APP_InstallList.h"
#include "engine/GHttpClient.h"
#include "battle/GUI_ParticleConfig.h"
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
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Relative paths, so they resolve inside the copied data folder while m_chdir holds the working
// folder there; a test that rewrites one of these files damages only the copy.
const char* const kLaser = "data/modules/frigate_laser.txt";
const char* const kFrigate = "data/hulls/federation/fed_frigate.txt";
const char* const kSampleFleet = "data/sample deployment/deployed.txt";

// A copy of the game's data folder, the working folder while the test runs.
class HostileContent : public ::testing::Test {
protected:
    // Members are built before this body runs, so the working folder has already moved into
    // m_game; the copy's source and destination are spelled out in full, so neither depends on
    // that move.
    HostileContent()
    {
        fs::copy(std::string(QLM_SOURCE_DIR) + "/data", m_game.File("data"), fs::copy_options::recursive);
    }
    // Runs before the members are destroyed, so the error log still captures while content is
    // freed and the battle clock singleton is reset for the next test.
    ~HostileContent() override
    {
        SIM_HeadlessBattle::FreeContent();
        SIM_BattleClock::GetInstance().ResetForBattle();
    }

    // The value of "key = ..." in the file's [config] section replaced.
    void Poison(const std::string& file, const std::string& key, const std::string& value)
    {
        // Only the first line in the whole text that begins with exactly "key = " (single spaces)
        // is matched, whatever its section; a key on the file's very first line has no newline
        // before it and is not found.
        std::string text = ReadFileText(file);
        const size_t at = text.find("\n" + key + " = ");
        // ASSERT_* in a void helper only returns from it, so the caller goes on with an unpoisoned
        // file; gtest still marks the test failed.
        ASSERT_NE(at, std::string::npos) << file << " " << key;
        // If the matched line is the last one and has no newline, end is npos and the huge length
        // below is clamped by replace to the end of the text.
        const size_t end = text.find('\n', at + 1);
        // Starts one past the newline and stops before the next one, so only that line changes:
        // "\ncost = 10\n" becomes "\ncost = -1\n".
        text.replace(at + 1, end - at - 1, key + " = " + value);
        WriteFileText(file, text);
    }

    // Every value of [config] that is one number (every stat of a module).
    void PoisonEveryNumber(const std::string& file, const std::string& value)
    {
        // Rebuilt line by line, so the rewritten file always ends with a newline even if the
        // original did not.
        std::istringstream in(ReadFileText(file));
        std::string text, line;
        bool config = false;
        while (std::getline(in, line)) {
            // Any line starting with '[' opens a section; only a header exactly "[config]" turns
            // replacement on, and the next header turns it off again.
            if (!line.empty() && line[0] == '[')
                config = line == "[config]";
            const size_t eq = line.find(" = ");
            if (config && eq != std::string::npos) {
                const std::string v = line.substr(eq + 3);
                char* end = nullptr;
                // strtod also takes forms such as "nan" or "1e30", so such values count as numbers
                // and are replaced too.
                std::strtod(v.c_str(), &end);
                // The whole value must parse: an empty value, text such as "STANDARD", or a value
                // followed by '\r' leaves end short of the terminator and the line unchanged.
                if (end != v.c_str() && *end == '\0')
                    line = line.substr(0, eq + 3) + value;
            }
            text += line + "\n";
        }
        WriteFileText(file, text);
    }

    // Marks every enemy ship destroyed, tells the fleet, then runs one frame so the battle can
    // settle its outcome from that state.
    static void DestroyEnemy()
    {
        SIM_Fleet* fleet = SIM_Battle::GetInstance().GetEnemyFleet();
        for (SIM_Ship* ship : fleet->GetAllShips())
            ship->state = SIM_Ship::DESTROYED;
        fleet->OnShipKilled();
        SIM_HeadlessBattle::Frame(10.0f);
    }

    // Builds a single-ship entry whose name is its design name. The id is one past the current
    // count, so ids run 1, 2, ... in order of adding. The result is AddShip's, and the tests take
    // false to mean the design could not be deployed.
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

    // The temporary game folder holding the copied data; m_chdir below uses its path, so it must
    // be declared first.
    TempDir m_game;
    // High scores go to their own folder, so score files never mix with the content copy.
    TempDir m_scores;
    ScopedChdir m_chdir{m_game.Path()};
    // Collects error log lines so tests can count the messages they expect.
    ScopedErrorLog m_log;
};
} // namespace

// Five keys times four values gives twenty rounds, each with one poisoned key and both files
// otherwise as shipped.
TEST_F(HostileContent, ModuleAndHullNumbersAreToldOnceAndAWinPaysWithinItsBudget)
{
    struct Place {
        const char* file;
        const char* key;
    };
    // Costs, a health and a count of a module; the hull's cost and its power.
    const Place places[] = {{kLaser, "cost"},      {kLaser, "hitpoints"},     {kLaser, "crew_required"},
                            {kFrigate, "cost"},    {kFrigate, "powerproduced"}};
    // A negative number, the lowest 32-bit int, a value that is no number, and one far past any
    // sensible range.
    const char* const values[] = {"-1", "-2147483648", "nan", "1e30"};
    const std::string laser = ReadFileText(kLaser), frigate = ReadFileText(kFrigate);
    for (const Place& place : places)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(place.file) + " " + place.key + " = " + value);
            // Both files are restored every round, so a key poisoned in an earlier round never
            // carries over.
            WriteFileText(kLaser, laser);
            WriteFileText(kFrigate, frigate);
            Poison(place.file, place.key, value);
            // Stops at the opening parenthesis, so the range and the replacement value told after
            // it are not pinned here.
            const std::string told = std::string(place.file) + " [config]: 1 values outside what they mean, held to it: " +
                                     place.key + " = " + value + " (";
            // The log runs across all rounds, so only the growth since this point is counted.
            const int before = m_log.Count(told);
            {
                // Scoped so the battle is gone before the count below and before the next round
                // rewrites the files.
                SIM_HeadlessBattle battle(m_scores.Path());
                SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
                ASSERT_NE(scenario, nullptr);
                const int limit = scenario->GetFleetCostLimit();
                // A zero limit would let the upper bounds below pass for any payout of zero.
                ASSERT_GT(limit, 0);
                // Every loaded module type is checked, not only the laser, so a poisoned value
                // must not leak into any other type.
                for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
                    EXPECT_GE(type->GetCost(), 0.0f) << type->GetName();
                    EXPECT_GE(type->GetHitpoints(), 0.0f) << type->GetName();
                    EXPECT_GE(type->GetCrewRequired(), 0) << type->GetName();
                }
                // The frigate's designs: a count beyond what the crew can man leaves them unusable.
                SIM_DeployedFleet player, enemy;
                // If the frigate design cannot be deployed (for example with a crew count far past
                // what the hull can man), the win checks are skipped and only the logging check
                // below applies.
                if (Add(player, "fed_ai_gunboat", 300, 300)) {
                    ASSERT_TRUE(Add(enemy, "kor_ai_escort", 2000, 300));
                    ASSERT_TRUE(battle.StartCustom(scenario, player, enemy, 1));
                    DestroyEnemy();
                    // DestroyEnemy must have ended the battle as a win, or the score checks would
                    // test nothing.
                    ASSERT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::WON);
                    const SIM_ScenarioScore* record = battle.GetScores().GetScenarioRecord("scenario1");
                    ASSERT_NE(record, nullptr);
                    // The recorded honour, the points of this battle and the running total must
                    // all stay within the budget, whatever the poisoned value did to costs.
                    EXPECT_GE(record->highestHonour[0], 0);
                    EXPECT_LE(record->highestHonour[0], limit);
                    EXPECT_LE(SIM_Battle::GetInstance().GetPointsEarned(), limit);
                    EXPECT_LE(battle.GetScores().GetPoints(), limit);
                }
            }
            // Exactly one new line per round: loading told the value once, not again for each
            // ship, design or frame.
            EXPECT_EQ(m_log.Count(told) - before, 1) << m_log.Text();
        }
}

TEST_F(HostileContent, EveryNumberOfAModuleNegativeNeitherEndsTheBattleNorPays)
{
    // Every number in the laser's [config] becomes the lowest 32-bit int.
    PoisonEveryNumber(kLaser, "-2147483648");
    SIM_HeadlessBattle battle(m_scores.Path());
    // All held values of the file share a single log line.
    EXPECT_EQ(m_log.Count("frigate_laser.txt [config]: "), 1) << "one line for the file";
    // Damage is held to 0 because it lies outside the range 0..1000000.
    EXPECT_EQ(m_log.Count(" damage = -2147483648 (out of range 0..1000000, 0 used)"), 1);
    EXPECT_EQ(m_log.Count(" fire_interval = -2147483648 (out of range"), 1);
    // Uses the shipped sample fleet instead of built fleets, so the poisoned laser is fitted as
    // the content gives it.
    ASSERT_TRUE(battle.Start("scenario1", kSampleFleet, 0, 1));
    // The fleets start a map apart: a second in, no side can have lost.
    for (int i = 0; i < 100; ++i)
        SIM_HeadlessBattle::Frame(10.0f);
    // With damage held to 0 and the fleets still apart, nothing may have ended the battle.
    EXPECT_FALSE(SIM_Battle::GetInstance().IsEnded());
    // No win, so no points.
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
        // A new battle each round on the same headless battle object, whose scores carry over
        // between rounds.
        ASSERT_TRUE(battle.StartCustom(scenario, player, enemy, 1));
        DestroyEnemy();
        ASSERT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::WON);
        // A negative cost still records the honour as exactly the budget, neither above it nor
        // below zero.
        EXPECT_EQ(battle.GetScores().GetScenarioRecord("scenario1")->highestHonour[0], limit) << cost;
        // After both rounds the total is still the budget, so the second win added nothing over
        // the first.
        EXPECT_EQ(battle.GetScores().GetPoints(), limit) << "the whole budget, once";
    }
}

TEST_F(HostileContent, DamagedBehaviourTablesAreToldWithTheirFile)
{
    const char* const told = "data/behaviors.csv: no behaviour rows (empty or damaged)";
    // 4096 bytes from a fixed seed, so every run writes the same content.
    std::string random(4096, '\0');
    GRandom r(7);
    for (char& c : random) {
        c = static_cast<char>(r.NextU32() & 0xFF);
        // No byte can be '#', so whatever the random bytes hold, no line can open a row.
        if (c == '#') // only rows starting with it are read
            c = 'x';
    }
    // An empty file first, then the random one, each loaded and looked up in turn.
    for (const std::string& text : {std::string(), random}) {
        WriteFileText(SIM_BehaviourType::kFileName, text);
        SIM_BehaviourType::LoadAll();
        EXPECT_TRUE(SIM_BehaviourType::GetList().empty());
        // Each look-up loads the empty table again: still one line.
        EXPECT_EQ(SIM_BehaviourType::Find("ATTACK_FIGHTERS"), nullptr);
        EXPECT_EQ(SIM_BehaviourType::Find("ATTACK_FIGHTERS"), nullptr);
    }
    // One line over both contents and every load and look-up: the same damage is not told again.
    EXPECT_EQ(m_log.Count(told), 1);
    // The failed look-up is told once across all four look-ups.
    EXPECT_EQ(m_log.Count("Failed to find AI Behaviour Type ATTACK_FIGHTERS in data/behaviors.csv"), 1);

    const std::string low = "-2147483648";
    // Seventeen columns: eleven leading fields, then six numbers at the lowest 32-bit int for the
    // two minimums, maximums and defaults.
    WriteFileText(SIM_BehaviourType::kFileName, "#,ATTACK_FIGHTERS,A,B,1,1,0,C,D,PERCENTAGE,FLOAT," + low + "," + low + "," +
                                                low + "," + low + "," + low + "," + low + "\n");
    SIM_BehaviourType::LoadAll();
    ASSERT_EQ(SIM_BehaviourType::GetList().size(), 1u);
    const SIM_BehaviourType& type = *SIM_BehaviourType::GetList()[0];
    // Each of the six numbers is held to 0.
    for (float v : {type.min1, type.max1, type.min2, type.max2, type.default1, type.default2})
        EXPECT_EQ(v, 0.0f);
    // Each column gets its own log line, naming the row, the column and the range 0..1000000.
    for (const char* column : {"min 1", "max 1", "min 2", "max 2", "default 1", "default 2"})
        EXPECT_EQ(m_log.Count(std::string("data/behaviors.csv [ATTACK_FIGHTERS]: 1 values outside what they mean, "
                                          "held to it: ") +
                              column + " = " + low + " (out of range 0..1000000, 0 used)"),
                  1)
            << column;
    // The behaviour list is shared across tests, so it is emptied here.
    SIM_BehaviourType::FreeAll();
}

TEST_F(HostileContent, DamagedShipNameListsAreToldOnceWithTheirFile)
{
    const std::string list = "data/shipnames/federation.txt";
    std::string random(4096, '\0');
    // A different fixed seed; here every byte value, '#' included, can appear.
    GRandom r(11);
    for (char& c : random)
        c = static_cast<char>(r.NextU32() & 0xFF);
    for (const std::string& text : {std::string(), random}) {
        WriteFileText(list, text);
        // Read again for every fleet: told once.
        SIM_ShipNameGenerator::GetInstance().LoadAll();
        SIM_ShipNameGenerator::GetInstance().LoadAll();
        // A name is still given even when the file holds none.
        EXPECT_FALSE(SIM_ShipNameGenerator::GetInstance().PickName("federation").empty());
    }
    // One line over two contents and four loads.
    EXPECT_EQ(m_log.Count(list + " [names]: no names (empty or damaged)"), 1);

    // No newline after the last name: the file counts as cut inside its last line.
    WriteFileText(list, "[names]\nResolute\nVigil");
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    // Told once over the two loads.
    EXPECT_EQ(m_log.Count(list + ": cut off inside its last line"), 1);
    WriteFileText(list, "[names]\nResolute\nVigilant\n");
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    // Still one, so a list ending in a newline adds no line.
    EXPECT_EQ(m_log.Count(list + ": cut off inside its last line"), 1) << "a whole list is no damage";
    SIM_ShipNameGenerator::GetInstance().Clear();
}

TEST_F(HostileContent, AnEmptyEnemyFleetFileIsNamed)
{
    SIM_HeadlessBattle battle(m_scores.Path());
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    // The enemy fleet file emptied below is the one the scenario names once its difficulty is set
    // to EASY.
    scenario->SetDifficulty(SIM_Scenario::EASY);
    const std::string path = scenario->GetEnemyFleetPath();
    ASSERT_FALSE(path.empty());
    WriteFileText(path, "");
    // The battle is refused, not started with an empty side.
    EXPECT_FALSE(battle.Start("scenario1", kSampleFleet, 0, 1));
    // The refusal names both the scenario and the emptied file.
    EXPECT_EQ(m_log.Count("Battle refused: the enemy fleet has no ships (scenario1): " + path), 1) << m_log.Text();
}

TEST_F(HostileContent, ScenarioFilesCutOrNotFilesAreToldWithTheirName)
{
    const std::string file = "data/scenarios/scenario1.txt";
    const std::string whole = ReadFileText(file);
    {
        // Cut inside the last line of the file.
        WriteFileText(file, whole.substr(0, whole.size() - 3));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        // A file cut short still loads.
        EXPECT_TRUE(s.Load(file));
        EXPECT_EQ(m_log.Count(file + ": cut off inside its last line"), 1);
        // The cut lost only part of the last line, so no key of [config] counts as missing.
        EXPECT_EQ(m_log.Count(file + " [config]"), 0) << "every key of [config] is there";
    }
    {
        // Cut inside [config], in a key.
        WriteFileText(file, whole.substr(0, whole.find("mapsizey") + 4));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        // Two, because the count covers the whole log and the first block already logged one line.
        EXPECT_EQ(m_log.Count(file + ": cut off inside its last line"), 2);
    }
    {
        // Cut before its name.
        WriteFileText(file, whole.substr(0, whole.find("name =")));
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        // Load still returns true, and the missing name is told on its own line.
        EXPECT_EQ(m_log.Count(file + " [config] name: missing (cut or damaged)"), 1);
    }
    {
        // A whole file is no damage.
        WriteFileText(file, whole);
        const int lines = m_log.Lines();
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        EXPECT_TRUE(s.Load(file));
        // No new log line of any kind for the whole file.
        EXPECT_EQ(m_log.Lines(), lines);
    }
    const std::string fifo = m_game.File("data/scenarios/fifo.txt");
    // A named pipe: opening it for reading would wait for a writer.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = m_game.File("data/scenarios/zero.txt");
    // A link to a device that never ends, so reading it to its end would never finish.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        SIM_Scenario s{SIM_Scenario::Unlisted{}};
        // Both must be refused before any read; either one would otherwise hang the test.
        EXPECT_FALSE(s.Load(path)) << "never read nor waited on";
        EXPECT_EQ(m_log.Count("Missing scenario file: " + path + " (not a regular file"), 1);
    }
    // The list leaves them out as their lines say: no nameless row to fight.
    SIM_Scenario::LoadAll();
    for (const SIM_Scenario* listed : SIM_Scenario::GetList())
        EXPECT_NE(listed->GetName(), "") << listed->GetFilePath();
    // Counted across the whole log, so any matching lines from the two direct loads above count
    // too.
    EXPECT_EQ(m_log.Count("(not a regular file, left out)"), 4) << m_log.Text();
    SIM_Scenario s{SIM_Scenario::Unlisted{}};
    EXPECT_FALSE(s.Load("data/scenarios/none.txt"));
    // A file that does not exist is refused with its own message, its path followed by a colon.
    EXPECT_EQ(m_log.Count("Missing scenario file: data/scenarios/none.txt:"), 1) << m_log.Text();
}

TEST_F(HostileContent, RaceAndExplosionNumbersAreHeld)
{
    // The lowest 32-bit int in the race's escape pod id and in an explosion radius.
    Poison("data/races/federation.txt", "escapepodid", "-2147483648");
    Poison("data/explosions/exp_small.txt", "VisibleCheckRadius", "-2147483648");
    SIM_Race::LoadAll();
    const SIM_Race* race = SIM_Race::Find("federation");
    ASSERT_NE(race, nullptr);
    // Held to 0, the low end of the range 0..3 told below.
    EXPECT_EQ(race->GetEscapePodId(), 0);
    LoadExplosionConfigs();
    GUI_ExplosionConfig* explosion = FindExplosionConfig("exp_small");
    ASSERT_NE(explosion, nullptr);
    // The radius is held to 0 as well.
    EXPECT_EQ(explosion->VisibleCheckRadius, 0.0f);
    EXPECT_EQ(m_log.Count("data/races/federation.txt [config]: 1 values outside what they mean, held to it: "
                          "escapepodid = -2147483648 (out of range 0..3, 0 used)"),
              1);
    EXPECT_EQ(m_log.Count("data/explosions/exp_small.txt [config]: 1 values outside what they mean, held to it: "
                          "VisibleCheckRadius = -2147483648 (out of range"),
              1);
    // Both loaders keep shared state, so each is emptied.
    ClearExplosionConfigs();
    SIM_Race::FreeAll();
}

TEST_F(HostileContent, AStringTableLineOfTenMegabytesIsToldOnce)
{
    std::string text = ReadFileText("data/strings.ini");
    // A value of 10 MiB (10 << 20 = 10,485,760 bytes) on a new line after the existing text.
    text += "LONG_TEXT = " + std::string(10u << 20, 'a') + "\n";
    WriteFileText("data/strings.ini", text);
    GetStringTable().LoadSection("data/strings.ini", false);
    // The value is cut to kMaxValue characters, not rejected.
    EXPECT_EQ(strlen(GetString("LONG_TEXT")), GHashTable::kMaxValue);
    // One line names the file and the section.
    EXPECT_EQ(m_log.Count("data/strings.ini [strings]: 1 texts or keys longer than"), 1);
    // Cleared, loaded again with the long line still present, then cleared, so no table state
    // outlives the test.
    GetStringTable().Reset();
    GetStringTable().LoadSection("data/strings.ini", false);
    GetStringTable().Reset();
}

// A mod's texts that begin with digits and signs are texts: read as written,
// byte for byte, and nothing told; only the numbers of each kind's table are
// held.
TEST_F(HostileContent, AModsTextsThatBeginWithNumbersStandAsWritten)
{
    // The mod lives in the temporary game folder, outside data, and is reached only through the
    // install list.
    const std::string mod = m_game.File("mod");
    fs::create_directories(mod + "/data/modules");
    fs::create_directories(mod + "/data/hulls/modrace");
    fs::create_directories(mod + "/data/races");
    // Each text value begins with a digit or a sign, or looks like a number, such as "1e30.dds".
    WriteFileText(mod + "/data/modules/mod_engine.txt",
              "[config]\nname = 1st_engine\nguiname = -2 engines in one\nclassname = SIM_EngineModule\n"
              "icon = 3d_engine.dds\ndescription = -15 percent slower turns\nrestricted = +5 hulls only\n"
              "turret_sprite = 9mm\nsound = -1.ogg\nslot_type = STANDARD\ncategory = ENGINES\nsize = FRIGATE\n"
              "cost = 12\nweight = 3\nhitpoints = 40\nthrust = 50\n"
              "[dataitems]\nitem0 = thrust,DECIMAL\n");
    WriteFileText(mod + "/data/hulls/modrace/mod_hull.txt",
              "[config]\nname = 2nd_hull\nguiname = -7 hull\nsprite = 1e30.dds\ndamagetexture = -3.dds\n"
              "hulktexture = +4.dds\nclassname = frigate\nracename = 7race\nwidth = 70\nheight = 70\ncost = 90\n"
              "[slots]\n0 = 128,128,STANDARD\n");
    WriteFileText(mod + "/data/races/modrace.txt",
              "[config]\nname = 7race\nguiname = -1 race\ndescription = +15 percent of them\nmusic = -1.ogg\n"
              "logo = 2.dds\ndefaultnames = 3names\nshield = -5.dds\nlockable = 1\nunlock_texture = 1.dds\n"
              "[crew]\n0 = 4th Officer\n");
    // Entries in this folder point the loaders at extra content folders.
    fs::create_directories("data/installs");
    WriteFileText("data/installs/mod.txt", "[config]\npath = " + mod + "\n");
    // The install list is loaded first, then races, modules and hulls, so each loader sees the
    // mod.
    APP_InstallList::GetInstance().Load();
    SIM_Race::LoadAll();
    SIM_ShipModuleType::LoadAll();
    SIM_ShipHull::LoadAll();

    const SIM_ShipModuleType* module = SIM_ShipModuleType::Find("1st_engine");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetGuiName(), "-2 engines in one");
    EXPECT_EQ(module->GetIconName(), "3d_engine.dds");
    EXPECT_EQ(module->GetDescription(), "-15 percent slower turns");
    EXPECT_EQ(module->GetRestricted(), "+5 hulls only");
    EXPECT_STREQ(module->GetConfigString("turret_sprite"), "9mm");
    EXPECT_STREQ(module->GetConfigString("sound"), "-1.ogg");
    // A number is still read as a number beside those texts.
    EXPECT_EQ(module->GetConfigFloat("thrust"), 50.0f);
    const SIM_ShipHull* hull = SIM_ShipHull::Find("2nd_hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetGuiName(), "-7 hull");
    EXPECT_EQ(hull->GetSprite(), "1e30.dds");
    EXPECT_EQ(hull->GetDamageTexture(), "-3.dds");
    EXPECT_EQ(hull->GetHulkTexture(), "+4.dds");
    EXPECT_EQ(hull->GetRaceName(), "7race");
    EXPECT_EQ(hull->GetWidth(), 70.0f);
    const SIM_Race* race = SIM_Race::Find("7race");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetGuiName(), "-1 race");
    EXPECT_EQ(race->GetDescription(), "+15 percent of them");
    EXPECT_EQ(race->GetMusic(), "-1.ogg");
    EXPECT_EQ(race->GetLogo(), "2.dds");
    EXPECT_EQ(race->GetDefaultNames(), "3names");
    EXPECT_EQ(race->GetShield(), "-5.dds");
    // No log line names the mod's path: none of its texts was held as a number.
    EXPECT_EQ(m_log.Count(mod), 0) << "nothing of the mod is told: " << m_log.Text();

    // Without the entry the install list reloads without the mod, so later loads no longer see it.
    fs::remove("data/installs/mod.txt");
    APP_InstallList::GetInstance().Load();
    SIM_ShipHull::FreeAll();
    SIM_ShipModuleType::FreeAll();
    SIM_Race::FreeAll();
}

// 200,000 keys that no reader of its kind knows, in a file of each content
// kind: one line for the file, naming it and the count, whatever the kind.
TEST_F(HostileContent, KeysNoReaderKnowsAreToldOncePerFileWithTheirCount)
{
    // Keys written as "k0=1", "k1=1" and so on, with no spaces around '='.
    constexpr int kKeys = 200000;
    std::string keys;
    for (int i = 0; i < kKeys; ++i)
        keys += "k" + std::to_string(i) + "=1\n";
    // The keys right below a section's header (a new section at the end when it is not there).
    auto into = [&keys](const std::string& file, const std::string& header) {
        std::string text = ReadFileText(file);
        const size_t at = text.find(header + "\n");
        if (at == std::string::npos)
            text += "\n" + header + "\n" + keys;
        else
            text.insert(at + header.size() + 1, keys);
        WriteFileText(file, text);
    };
    // The shared tail of the line for module, hull, race, explosion and particle files; scenarios
    // say the keys are kept rather than left out.
    const std::string many = ": 200000 keys not read, left out: 200000 the game does not know (the first: \"k0\")";
    struct Kind {
        std::string file;
        std::string header;
        std::function<void()> load;
        std::string told;
    };
    const Kind kinds[] = {
        {kLaser, "[config]", [] { SIM_ShipModuleType::LoadAll(); }, std::string(kLaser) + " [config]" + many},
        {kFrigate, "[config]", [] { SIM_ShipHull::FreeAll(); SIM_ShipHull::LoadAll(); },
         std::string(kFrigate) + " [config]" + many},
        {"data/races/federation.txt", "[config]", [] { SIM_Race::FreeAll(); SIM_Race::LoadAll(); },
         "data/races/federation.txt [config]" + many},
        {"data/scenarios/scenario1.txt", "[config]", [] { SIM_Scenario::LoadAll(); },
         "data/scenarios/scenario1.txt [config]: 200000 keys not read, kept as they stand: 200000 the game does not "
         "know (the first: \"k0\")"},
        {"data/explosions/exp_small.txt", "[config]", [] { LoadExplosionConfigs(); },
         "data/explosions/exp_small.txt [config]" + many},
        {"data/particleconfigs/smallexp2_smoke.txt", "[config]", [] { LoadParticleConfigs(); },
         "data/particleconfigs/smallexp2_smoke.txt [config]" + many},
        {"data/strings.ini", "[notes]", [] { GetStringTable().LoadSection("data/strings.ini", false); },
         "data/strings.ini: 200001 lines not read, left out: 200001 outside [strings] (the first: [notes])"},
        {"data/shipnames/federation.txt", "[notes]", [] { SIM_ShipNameGenerator::GetInstance().LoadAll(); },
         "data/shipnames/federation.txt: 200001 lines outside [names] (the first: [notes]), not read"},
        {"data/server.ini", "[server]", [] { GHttpClient().LoadConfig("data/server.ini"); },
         "data/server.ini [server]: 200000 keys the game does not know, left out (the first: \"k0\")"},
    };
    // Each kind has its file changed and is loaded in turn, with the growth of the log measured
    // from just before its load.
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        into(kind.file, kind.header);
        const int before = m_log.Lines();
        kind.load();
        // Only the first 3000 characters of the log are shown, so a failure does not print a huge
        // log.
        EXPECT_EQ(m_log.Count(kind.told), 1) << m_log.Text().substr(0, 3000);
        // The file's path appears on one line only, so no key was told on a line of its own.
        EXPECT_EQ(m_log.Count(kind.file), 1) << "told once, in one line";
        // The load added exactly one log line.
        EXPECT_EQ(m_log.Lines() - before, 1);
    }
    // A behaviour row's columns past its last.
    std::string rows = ReadFileText(SIM_BehaviourType::kFileName);
    // Each line that begins with '#' after a newline gets ",extra" before its own newline, or at
    // the text's end if it is the last line. The inserted text holds no "\n#", so the search moves
    // on to the next row.
    for (size_t at = rows.find("\n#"); at != std::string::npos; at = rows.find("\n#", at + 1)) {
        const size_t end = rows.find('\n', at + 1);
        rows.insert(end == std::string::npos ? rows.size() : end, ",extra");
    }
    WriteFileText(SIM_BehaviourType::kFileName, rows);
    SIM_BehaviourType::LoadAll();
    // The expected count is the number of rows loaded, so every row that was read must have
    // carried the extra column.
    EXPECT_EQ(m_log.Count(std::string(SIM_BehaviourType::kFileName) + ": " +
                          std::to_string(SIM_BehaviourType::GetList().size()) +
                          " rows with more than 17 columns, the rest of each not read (the first: ATTACK_FIGHTERS)"),
              1)
        << m_log.Text().substr(0, 3000);
    // Every loader used above keeps shared state, so each is emptied here.
    SIM_BehaviourType::FreeAll();
    ClearExplosionConfigs();
    ClearParticleConfigs();
    GetStringTable().Reset();
    SIM_ShipNameGenerator::GetInstance().Clear();
}

// A behaviour table with a line of ten megabytes keeps every row but that
// line, told once with the file and the count; an explosion file cut in half
// (inside its emitters, or before them) is named once, and a whole one is not.
TEST_F(HostileContent, ALongTableLineAndACutExplosionAreToldWithTheirFile)
{
    const std::string table = ReadFileText(SIM_BehaviourType::kFileName);
    // Three added lines: a row of over 10 MiB, a line of exactly kMaxLineBytes '#' characters
    // ending in "\r\n", and a line of spaces one byte past the bound.
    WriteFileText(SIM_BehaviourType::kFileName, table + "#," + std::string(10u << 20, 'x') + "\n" +
                                                std::string(GSpreadsheet::kMaxLineBytes, '#') + "\r\n" +
                                                std::string(GSpreadsheet::kMaxLineBytes + 1, ' ') + "\n");
    SIM_BehaviourType::LoadAll();
    // The line at the bound is kept, so with its CR/LF ending left out it fits. The two longer
    // lines are dropped, leaving the thirteen shipped rows plus that one.
    EXPECT_EQ(SIM_BehaviourType::GetList().size(), 14u) << "13 rows and the one at the bound";
    // The count (2) and the bound (16384 bytes) are given in one line.
    EXPECT_EQ(m_log.Count("data/behaviors.csv: 2 lines longer than 16384 bytes left out (damaged)"), 1) << m_log.Text();
    SIM_BehaviourType::FreeAll();

    const std::string small = ReadFileText("data/explosions/exp_small.txt");
    // The last three characters of the small explosion are dropped.
    WriteFileText("data/explosions/exp_small.txt", small.substr(0, small.size() - 3));
    const std::string fighter = ReadFileText("data/explosions/exp_fighter.txt");
    // The section header is spelled as the content files spell it.
    const size_t emitters = fighter.find("[emmiters]");
    ASSERT_NE(emitters, std::string::npos);
    // The fighter explosion is cut right before its emitters section.
    WriteFileText("data/explosions/exp_fighter.txt", fighter.substr(0, emitters));
    const int before = m_log.Lines();
    LoadExplosionConfigs();
    // Loaded twice, and here each load tells its damage again, unlike the once-only messages
    // above.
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
    // Exactly four new lines: two per load, one for each damaged file.
    EXPECT_EQ(m_log.Lines(), before + 4) << m_log.Text();
    ClearExplosionConfigs();
}

// A race whose name is a path is no race: told with its file and left out.
// A hull that names the race then gives ships without one, told once with
// the hull's file, and the battle that needs them is refused without the
// assertions it made before.
TEST_F(HostileContent, ARaceNamedByAPathIsToldWithItsFileAndItsBattleRefusedWithoutAssertions)
{
    // The race's name becomes a relative path.
    Poison("data/races/korrath.txt", "name", "../../races/korrath");
    SIM_HeadlessBattle battle(m_scores.Path());
    EXPECT_EQ(SIM_Race::Find("../../races/korrath", false), nullptr);
    // The race is left out at load, and its file is named with the key and value.
    EXPECT_EQ(m_log.Count("data/races/korrath.txt [config] name = ../../races/korrath: not a race's name (empty, a "
                          "path or a control character), the race left out"),
              1)
        << m_log.Text();
    // The scenario's AI fleet is korrath's.
    EXPECT_FALSE(battle.Start("scenario1", kSampleFleet, 0, 1));
    // The hull still names korrath, now missing, so that is told once with the hull's file.
    EXPECT_EQ(m_log.Count("data/hulls/korrath/kor_frigate.txt [config] racename = korrath: no race file gives that "
                          "race, its ships have none"),
              1)
        << m_log.Text();
    // The start is refused with the scenario named.
    EXPECT_EQ(m_log.Count("Battle refused: a side has no ships or no race (scenario1)"), 1) << m_log.Text();
    // No assertion failure reaches the log on the way to that refusal.
    EXPECT_EQ(m_log.Count("Assertion failure"), 0) << m_log.Text();
}
