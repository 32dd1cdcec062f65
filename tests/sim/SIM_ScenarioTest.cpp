/*
 * Exercises SIM_Scenario: reading a scenario file's [config], [variables] and [terrain] sections
 * into getters with their defaults and clamps, deriving enemy fleet paths from where the file
 * lies, saving and re-reading, and the static list that LoadAll and FindByName fill. The fixture
 * empties that list before and after each test and gives each test a temporary directory. Tests
 * that use the list first change into that directory, because the list is read from the relative
 * folder data/scenarios. Anomaly descriptions are checked against a string table written by the
 * test. The last tests load the shipped content from the source tree and check its maps, zones and
 * the files it names.
 */
#include "sim/SIM_Scenario.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_ChallengeFile.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
// Sets every config key. Its variables are a flag with no number, a multiplier, two supply limits
// with the _sl_ prefix (one fractional, one zero) and one keyword the game does not know. Its AI
// zone starts at x = -5, which is off the map, and its terrain has two lines.
const char* kFullScenario =
    "[config]\n"
    "gui_id = 7\n"
    "backdrop = back.dds\n"
    "icon = icon.dds\n"
    "name = abc\n"
    "guiname = SCENARIO_ABC\n"
    "mapsizex = 2000.5\n"
    "mapsizey = 1500\n"
    "starfield = 1\n"
    "fleetcostlimit = 4000\n"
    "pilotlimit = 20\n"
    "enemyrace = korrath\n"
    "shader = fog.fx\n"
    "size = SCENARIO_SIZE_MEDIUM\n"
    "unlocked_after = tutorial1\n"
    "type = SURVIVAL\n"
    "asteroidcount = 40\n"
    "asteroidtopx = 0.4\n"
    "asteroidbottomx = 0.6\n"
    "lightningintensity = 0.5\n"
    "lightninginterval = 3000\n"
    "player_deployment = 10,20,300,400\n"
    "ai_deployment = -5,20,1900,1400\n"
    "music = battle2.ogg\n"
    "[variables]\n"
    "SHIELDS_INOPERABLE\n"
    "ENGINE_SPEED_MULTIPLIER,0.75\n"
    "_sl_laser,2.9\n"
    "NOT_A_THING,3\n"
    "_sl_missile,0\n"
    "[terrain]\n"
    "planet = 100,200,0.5,planet.dds,0,0,0,1,1,300,300,1,0\n"
    "moon = 900,900,1.2,moon.dds,0,0,0,1,1,50,50,0,0\n";

class ScenarioFiles : public ::testing::Test {
protected:
    // Emptying the static list on both sides keeps one test's LoadAll or FindByName results from
    // reaching the next test.
    void SetUp() override { SIM_Scenario::FreeAll(); }
    void TearDown() override { SIM_Scenario::FreeAll(); }
    TempDir m_dir;
};

// Compares a chosen set of getters. Anomalies and supply limits are compared element by element
// and in order. The ASSERT on each size ends the helper before it indexes past the shorter list,
// but it does not end the calling test.
void ExpectSameScenario(const SIM_Scenario& a, const SIM_Scenario& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetGuiName(), b.GetGuiName());
    EXPECT_EQ(a.GetGuiId(), b.GetGuiId());
    EXPECT_FLOAT_EQ(a.GetMapSizeX(), b.GetMapSizeX());
    EXPECT_FLOAT_EQ(a.GetMapSizeY(), b.GetMapSizeY());
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetEnemyRace(), b.GetEnemyRace());
    EXPECT_EQ(a.GetUnlockedAfter(), b.GetUnlockedAfter());
    EXPECT_EQ(a.GetAsteroidCount(), b.GetAsteroidCount());
    EXPECT_FLOAT_EQ(a.GetAsteroidTopX(), b.GetAsteroidTopX());
    EXPECT_FLOAT_EQ(a.GetLightningInterval(), b.GetLightningInterval());
    EXPECT_EQ(a.GetPlayerDeployment().right, b.GetPlayerDeployment().right);
    EXPECT_EQ(a.GetAIDeployment().left, b.GetAIDeployment().left);
    EXPECT_EQ(a.GetTerrainLines(), b.GetTerrainLines());
    ASSERT_EQ(a.GetAnomalies().size(), b.GetAnomalies().size());
    for (size_t i = 0; i < a.GetAnomalies().size(); ++i) {
        EXPECT_EQ(a.GetAnomalies()[i].keyword, b.GetAnomalies()[i].keyword);
        EXPECT_EQ(a.GetAnomalies()[i].hasAmount, b.GetAnomalies()[i].hasAmount);
        EXPECT_FLOAT_EQ(a.GetAnomalies()[i].amount, b.GetAnomalies()[i].amount);
    }
    ASSERT_EQ(a.GetSupplyLimits().size(), b.GetSupplyLimits().size());
    for (size_t i = 0; i < a.GetSupplyLimits().size(); ++i) {
        EXPECT_EQ(a.GetSupplyLimits()[i].moduleType, b.GetSupplyLimits()[i].moduleType);
        EXPECT_EQ(a.GetSupplyLimits()[i].limit, b.GetSupplyLimits()[i].limit);
    }
}
} // namespace

TEST_F(ScenarioFiles, ReadsConfigVariablesAndTerrain)
{
    std::string path = m_dir.Write("data/scenarios/abc.txt", kFullScenario);
    SIM_Scenario s;
    // The debug log is one process-wide object, so the test checks how many errors were added, not
    // the total.
    const int errorsBefore = GDebugLog::GetInstance().GetErrorCount();
    ASSERT_TRUE(s.Load(path));
    // The unknown variable, the zone off the map and the key kept unread: once each.
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errorsBefore + 3);
    EXPECT_EQ(s.GetName(), "abc");
    EXPECT_EQ(s.GetGuiId(), 7);
    EXPECT_FLOAT_EQ(s.GetMapSizeX(), 2000.5f);
    EXPECT_TRUE(s.HasStarfield());
    EXPECT_EQ(s.GetType(), SIM_Scenario::SURVIVAL);
    // The -5 in ai_deployment is clamped to 0 so that the zone lies on the map.
    EXPECT_EQ(s.GetAIDeployment().left, 0) << "a zone lies on the map";
    EXPECT_EQ(s.GetPlayerDeployment().bottom, 400);
    EXPECT_TRUE(s.HasAsteroids());
    EXPECT_EQ(s.GetAsteroidCount(), 40);
    EXPECT_FLOAT_EQ(s.GetLightningIntensity(), 0.5f);
    ASSERT_EQ(s.GetTerrainLines().size(), 2u);
    // Only the value after "=" is kept for a terrain line; the key (planet, moon) is dropped.
    EXPECT_EQ(s.GetTerrainLines()[1], "900,900,1.2,moon.dds,0,0,0,1,1,50,50,0,0");
    // All five variable lines are kept as raw text, the unknown one included, even though only two
    // become anomalies and two become supply limits.
    EXPECT_EQ(s.GetVariableLines().size(), 5u);
}

TEST_F(ScenarioFiles, FlagWithoutNumberAndSupplyLimitsTruncate)
{
    SIM_Scenario s;
    ASSERT_TRUE(s.Load(m_dir.Write("data/scenarios/abc.txt", kFullScenario)));
    EXPECT_TRUE(s.GetAnomalyFlag(SIM_Anomaly::SHIELDS_INOPERABLE));
    EXPECT_FALSE(s.GetAnomalyFlag(SIM_Anomaly::CLOAK_INOPERABLE));
    // A multiplier keyword is never a flag, and here it is absent as well, so the flag query gives
    // false; the matching getter below falls back to 1.0.
    EXPECT_FALSE(s.GetAnomalyFlag(SIM_Anomaly::SHIELD_STRENGTH_MULTIPLIER)); // not a flag
    ASSERT_EQ(s.GetAnomalies().size(), 2u);
    EXPECT_EQ(s.GetAnomalies()[0].keyword, "SHIELDS_INOPERABLE");
    EXPECT_FALSE(s.GetAnomalies()[0].hasAmount);
    EXPECT_TRUE(s.GetAnomalies()[1].hasAmount);
    EXPECT_FLOAT_EQ(s.GetEngineSpeedMultiplier(), 0.75f);
    EXPECT_FLOAT_EQ(s.GetShieldStrengthMultiplier(), 1.0f);
    EXPECT_TRUE(s.HasAnomalies());
    // 2.9 is truncated to 2. A limit of 0 is a real limit, kept apart from -1, which means no
    // entry. Lookup is case-sensitive, so "Laser" gives -1.
    EXPECT_EQ(s.GetSupplyLimit("laser"), 2);
    EXPECT_EQ(s.GetSupplyLimit("missile"), 0);
    EXPECT_EQ(s.GetSupplyLimit("Laser"), -1);
    EXPECT_EQ(s.GetSupplyLimit("torpedo"), -1);
}

TEST_F(ScenarioFiles, TypeWordsAndMissingRace)
{
    SIM_Scenario a, b, c;
    const std::string map = "mapsizex = 100\nmapsizey = 100\n";
    ASSERT_TRUE(a.Load(m_dir.Write("a.txt", "[config]\nname = a\n" + map)));
    // A type word the game does not know falls back to SKIRMISH, the same as no type key. A
    // missing enemyrace gives federation, and missing asteroid or lightning keys turn those
    // features off.
    ASSERT_TRUE(b.Load(m_dir.Write("b.txt", "[config]\nname = b\ntype = WHATEVER\n" + map)));
    ASSERT_TRUE(c.Load(m_dir.Write("c.txt", "[config]\nname = c\ntype = TUTORIAL\n" + map)));
    EXPECT_EQ(a.GetType(), SIM_Scenario::SKIRMISH);
    EXPECT_EQ(a.GetTypeText(), "SKIRMISH");
    EXPECT_EQ(b.GetType(), SIM_Scenario::SKIRMISH);
    EXPECT_EQ(c.GetType(), SIM_Scenario::TUTORIAL);
    EXPECT_EQ(a.GetEnemyRace(), "federation");
    EXPECT_FALSE(a.HasAsteroids());
    EXPECT_FALSE(a.HasLightning());
}

TEST_F(ScenarioFiles, AMapWithoutSizeIsRefusedAndLeftOutOfTheList)
{
    {
        SIM_Scenario s;
        // Load still succeeds for a map that cannot be played. HasPlayableMap wants both sizes
        // above zero: x = 0 fails, a missing y fails, and 0.5 by 0.5 passes.
        ASSERT_TRUE(s.Load(m_dir.Write("flat.txt", "[config]\nname = flat\nmapsizex = 0\nmapsizey = 1500\n")));
        EXPECT_FALSE(s.HasPlayableMap());
        ASSERT_TRUE(s.Load(m_dir.Write("thin.txt", "[config]\nname = thin\nmapsizex = 2000\n")));
        EXPECT_FALSE(s.HasPlayableMap());
        ASSERT_TRUE(s.Load(m_dir.Write("ok.txt", "[config]\nname = ok\nmapsizex = 0.5\nmapsizey = 0.5\n")));
        EXPECT_TRUE(s.HasPlayableMap());
    }
    // LoadAll leaves out the unplayable flat scenario, so only good is listed.
    m_dir.Write("data/scenarios/flat.txt", "[config]\nname = flat\nmapsizex = 0\nmapsizey = 1500\n");
    m_dir.Write("data/scenarios/good.txt", "[config]\nname = good\nmapsizex = 10\nmapsizey = 10\n");
    ScopedChdir cd(m_dir.Path());
    SIM_Scenario::LoadAll();
    EXPECT_EQ(SIM_Scenario::FindByName("flat"), nullptr);
    EXPECT_NE(SIM_Scenario::FindByName("good"), nullptr);
    EXPECT_EQ(SIM_Scenario::GetList().size(), 1u);
}

TEST_F(ScenarioFiles, MissingFileLeavesAnEmptyScenario)
{
    SIM_Scenario s;
    // A failed load leaves the defaults: an empty name and gui id 0.
    EXPECT_FALSE(s.Load(m_dir.File("nope.txt")));
    EXPECT_EQ(s.GetName(), "");
    EXPECT_EQ(s.GetGuiId(), 0);
}

TEST_F(ScenarioFiles, EnemyFleetPaths)
{
    SIM_Scenario survival;
    ASSERT_TRUE(survival.Load(m_dir.Write("data/scenarios/abc.txt", kFullScenario)));
    // For data/scenarios/abc.txt the deployments folder is the sibling data/deployments, then a
    // subfolder named abc, then the wave file. Survival waves are listed in waves.txt in that same
    // subfolder.
    EXPECT_EQ(survival.GetEnemyFleetPath("wave1.txt"), m_dir.Path() + "/data/deployments/abc/wave1.txt");
    EXPECT_EQ(survival.GetSurvivalWavesPath(), m_dir.Path() + "/data/deployments/abc/waves.txt");
    // A wave name can't climb out of the scenario's folder.
    EXPECT_EQ(survival.GetEnemyFleetPath("../../x.txt").find(".."), std::string::npos);

    SIM_Scenario skirmish;
    ASSERT_TRUE(skirmish.Load(m_dir.Write("data/scenarios/def.txt", "[config]\nname = def\n")));
    // With no difficulty set, the fleet file is aifleet_easy.txt; SetDifficulty changes only the
    // suffix.
    EXPECT_EQ(skirmish.GetEnemyFleetPath(), m_dir.Path() + "/data/deployments/def/aifleet_easy.txt");
    skirmish.SetDifficulty(SIM_Scenario::MEDIUM);
    EXPECT_EQ(skirmish.GetEnemyFleetPath(), m_dir.Path() + "/data/deployments/def/aifleet_medium.txt");
    skirmish.SetDifficulty(SIM_Scenario::HARD);
    EXPECT_EQ(skirmish.GetEnemyFleetPath(), m_dir.Path() + "/data/deployments/def/aifleet_hard.txt");

    // Custom scenarios and survival scenarios outside a "scenarios" folder.
    SIM_Scenario custom;
    // Both files contain kFullScenario, whose name key is abc, yet the subfolders are mine and
    // loose: the folder follows the file's own name. custom_scenarios maps to custom_deployments,
    // and a folder without "scenarios" in it gets a deployments subfolder of its own.
    ASSERT_TRUE(custom.Load(m_dir.Write("user/custom_scenarios/mine.txt", kFullScenario)));
    EXPECT_EQ(custom.GetEnemyFleetPath("w.txt"), m_dir.Path() + "/user/custom_deployments/mine/w.txt");
    SIM_Scenario loose;
    ASSERT_TRUE(loose.Load(m_dir.Write("elsewhere/loose.txt", kFullScenario)));
    EXPECT_EQ(loose.GetEnemyFleetPath("w.txt"), m_dir.Path() + "/elsewhere/deployments/loose/w.txt");

    // A scenario name is made safe before it names a folder.
    SIM_Scenario evil;
    ASSERT_TRUE(evil.Load(m_dir.Write("data/scenarios/evil.txt", "[config]\nname = ../../etc\n")));
    std::string path = evil.GetEnemyFleetPath();
    EXPECT_EQ(path.find(".."), std::string::npos);
    // rfind with a start position of 0 is a starts-with test, so the path must stay under
    // data/deployments/.
    EXPECT_EQ(path.rfind(m_dir.Path() + "/data/deployments/", 0), 0u);
}

TEST_F(ScenarioFiles, WriterKeepsEveryKeyAndRoundTrips)
{
    SIM_Scenario original;
    ASSERT_TRUE(original.Load(m_dir.Write("data/scenarios/abc.txt", kFullScenario)));
    std::string out1 = m_dir.File("out1.txt");
    // The saved text checked below shows integers written plainly (40) and floats written with
    // four decimals (3000.0000).
    ASSERT_TRUE(original.Save(out1));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(out1, text));
    EXPECT_NE(text.find("asteroidcount = 40"), std::string::npos);
    EXPECT_NE(text.find("lightninginterval = 3000.0000"), std::string::npos);
    EXPECT_NE(text.find("music = battle2.ogg"), std::string::npos);
    EXPECT_NE(text.find("[terrain]\nplanet = 100,200"), std::string::npos);
    // A flag variable is written alone on its line, with no amount.
    EXPECT_NE(text.find("\nSHIELDS_INOPERABLE\n"), std::string::npos);

    SIM_Scenario reread;
    ASSERT_TRUE(reread.Load(out1));
    ExpectSameScenario(original, reread);

    // Writing what was read gives the same bytes again.
    std::string out2 = m_dir.File("out2.txt");
    ASSERT_TRUE(reread.Save(out2));
    std::string text2;
    ASSERT_TRUE(ReadWholeFile(out2, text2));
    // After one load and save the text is stable, so a second save gives the same bytes.
    EXPECT_EQ(text, text2);
}

TEST_F(ScenarioFiles, BothVariableFormatsReadBackTheSame)
{
    SIM_Scenario original;
    ASSERT_TRUE(original.Load(m_dir.Write("data/scenarios/abc.txt", kFullScenario)));

    // FormatVariables drops the unknown NOT_A_THING, writes _sl_laser as its truncated 2, and
    // keeps the order of the rest.
    original.FormatVariables();
    EXPECT_EQ(original.GetVariableLines(),
              (std::vector<std::string>{"SHIELDS_INOPERABLE", "ENGINE_SPEED_MULTIPLIER,0.75", "_sl_laser,2",
                                        "_sl_missile,0"}));
    ASSERT_TRUE(original.Save(m_dir.File("plain.txt")));

    // The editor format gives every anomaly an amount with two decimals, flags included, and
    // reading it back still gives a flag.
    original.FormatVariablesForEditor();
    EXPECT_EQ(original.GetVariableLines()[0], "SHIELDS_INOPERABLE,0.00");
    ASSERT_TRUE(original.Save(m_dir.File("editor.txt")));

    SIM_Scenario plain, editor;
    ASSERT_TRUE(plain.Load(m_dir.File("plain.txt")));
    ASSERT_TRUE(editor.Load(m_dir.File("editor.txt")));
    ExpectSameScenario(plain, editor);
    // The original still matches, because the unknown keyword was never one of its anomalies.
    ExpectSameScenario(original, plain);
}

TEST_F(ScenarioFiles, SaveReportsFailure)
{
    SIM_Scenario s;
    ASSERT_TRUE(s.Load(m_dir.Write("a.txt", kFullScenario)));
    m_dir.Write("blocker", "a file, not a folder");
    // Save fails, rather than creating folders, when a parent in the path is a file or does not
    // exist.
    EXPECT_FALSE(s.Save(m_dir.File("blocker/out.txt")));
    EXPECT_FALSE(s.Save(m_dir.File("no/such/folder/out.txt")));
}

TEST_F(ScenarioFiles, ListIsSortedStablyAndSearchable)
{
    const std::string map = "mapsizex = 100\nmapsizey = 100\n";
    // The gui ids 20, 10, 20 and -3 sort in ascending order to d, b, a, c. a and c tie on 20 and
    // keep the order in which they were read.
    m_dir.Write("data/scenarios/a.txt", "[config]\nname = a\ngui_id = 20\n" + map);
    m_dir.Write("data/scenarios/b.txt", "[config]\nname = b\ngui_id = 10\n" + map);
    m_dir.Write("data/scenarios/c.txt", "[config]\nname = c\ngui_id = 20\n" + map);
    m_dir.Write("data/scenarios/d.txt", "[config]\nname = d\ngui_id = -3\n" + map);
    ScopedChdir cd(m_dir.Path());
    // No LoadAll is called here; the first FindByName on the emptied list loads it.
    ASSERT_NE(SIM_Scenario::FindByName("a"), nullptr);
    const auto& list = SIM_Scenario::GetList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->GetName(), "d");
    EXPECT_EQ(list[1]->GetName(), "b");
    EXPECT_EQ(list[2]->GetName(), "a");
    EXPECT_EQ(list[3]->GetName(), "c");
    EXPECT_EQ(SIM_Scenario::FindByName("A"), nullptr);
    // A scenario marked as a challenge fleet is passed over by GetFirst, so b comes first instead
    // of d.
    list[0]->SetChallengeFleet(true);
    EXPECT_EQ(SIM_Scenario::GetFirst()->GetName(), "b");
}

// A multiplier's text says the share it keeps; the share shown as 100%
// changes nothing and says so, and one above it says it raises the figure.
TEST_F(ScenarioFiles, AnomalyTextsShowTheShareAMultiplierKeeps)
{
    std::string strings = m_dir.Write("strings.ini",
                                      "[strings]\nUI_ENGINE_SPEED_MULTIPLIER=Engine speed\n"
                                      "ANOMALYDESC_ENGINE_SPEED_MULTIPLIER=Engines at <AMOUNT>%, <AMOUNT>%\n"
                                      "ANOMALYDESC_UNCHANGED=<NAME> unchanged at 100%\n"
                                      "ANOMALYDESC_RAISED=<NAME> up to <AMOUNT>%\n"
                                      "ANOMALYDESC_SHIELDS_INOPERABLE=No shields <AMOUNT>\n");
    GetStringTable().LoadSection(strings, false);
    // The table is built after the string section is loaded, because keyword names such as "Engine
    // speed" come from the UI_ strings.
    BuildAnomalyTable();
    EXPECT_EQ(FindAnomalyKeyword("ENGINE_SPEED_MULTIPLIER"), "Engine speed");
    EXPECT_EQ(FindAnomalyKeyword("NOT_A_KEYWORD"), "");
    auto engines = [](float amount) { return GetAnomalyDescription(SIM_Anomaly("ENGINE_SPEED_MULTIPLIER", amount, true)); };
    // The amount is shown as a rounded percentage wherever <AMOUNT> appears. 0.994 gives 99.4,
    // which rounds to 99. 0.996 gives 99.6, which rounds to 100, and 100 uses the UNCHANGED
    // template. 1.5 gives 150, which uses the RAISED template, with <NAME> filled from
    // UI_ENGINE_SPEED_MULTIPLIER.
    EXPECT_EQ(engines(0.75f), "Engines at 75%, 75%");
    EXPECT_EQ(engines(0.0f), "Engines at 0%, 0%");
    EXPECT_EQ(engines(0.994f), "Engines at 99%, 99%");
    EXPECT_EQ(engines(0.996f), "Engine speed unchanged at 100%");
    EXPECT_EQ(engines(1.0f), "Engine speed unchanged at 100%");
    EXPECT_EQ(engines(1.5f), "Engine speed up to 150%");
    // An anomaly with no amount leaves <AMOUNT> in the text as written.
    EXPECT_EQ(GetAnomalyDescription(SIM_Anomaly("SHIELDS_INOPERABLE", 0.0f, false)), "No shields <AMOUNT>");
}

// This test does not use the fixture, so it empties the list itself at the start and at the end.
TEST(SIM_ScenarioContent, ShippedScenariosLoadWithSaneMapsAndZones)
{
    SIM_Scenario::FreeAll();
    ScopedChdir cd(QLM_SOURCE_DIR);
    const int errorsBefore = GDebugLog::GetInstance().GetErrorCount();
    SIM_Scenario::LoadAll();
    // The shipped scenarios must load without adding a single error.
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errorsBefore);
    for (const char* name : {"tutorial1", "scenario1", "scenario2", "survival1", "nebula1", "supply1"}) {
        SIM_Scenario* s = SIM_Scenario::FindByName(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->GetMapSizeX(), 0.0f);
        // Each zone must be non-empty and lie within 0 to the map size on both axes.
        for (const SIM_Scenario::Zone& z : {s->GetPlayerDeployment(), s->GetAIDeployment()}) {
            EXPECT_LT(z.left, z.right) << name;
            EXPECT_LT(z.top, z.bottom) << name;
            EXPECT_GE(z.left, 0) << name;
            EXPECT_LE(z.right, s->GetMapSizeX()) << name;
            EXPECT_LE(z.bottom, s->GetMapSizeY()) << name;
        }
        if (s->GetType() != SIM_Scenario::SURVIVAL) {
            // Each of the difficulty values 0 to 2 must have its fleet file. Difficulty is set
            // back to 0 afterwards because these scenarios are shared list objects.
            for (int d = 0; d < 3; ++d) {
                s->SetDifficulty(d);
                EXPECT_TRUE(FileExists(s->GetEnemyFleetPath())) << s->GetEnemyFleetPath();
            }
            s->SetDifficulty(0);
        }
    }
    EXPECT_EQ(SIM_Scenario::GetFirst()->GetName(), "tutorial1");
    EXPECT_EQ(SIM_Scenario::FindByName("tutorial1")->GetType(), SIM_Scenario::TUTORIAL);
    EXPECT_EQ(SIM_Scenario::FindByName("scenario2")->GetUnlockedAfter(), "scenario1");
    EXPECT_TRUE(SIM_Scenario::FindByName("nebula1")->HasAnomalies());
    EXPECT_FALSE(SIM_Scenario::FindByName("supply1")->GetSupplyLimits().empty());
    for (const SIM_Scenario::SupplyLimit& limit : SIM_Scenario::FindByName("supply1")->GetSupplyLimits())
        EXPECT_TRUE(FileExists("data/modules/" + limit.moduleType + ".txt")) << limit.moduleType;
    SIM_Scenario* survival = SIM_Scenario::FindByName("survival1");
    EXPECT_EQ(survival->GetType(), SIM_Scenario::SURVIVAL);
    EXPECT_TRUE(FileExists(survival->GetSurvivalWavesPath()));
    GIniFile waves;
    ASSERT_TRUE(waves.Load("waves", survival->GetSurvivalWavesPath().c_str()));
    ASSERT_GE(waves.GetEntryCount(), 1u);
    for (size_t i = 0; i < waves.GetEntryCount(); ++i) {
        // Each entry in the [waves] section names a fleet file in the text before its first comma.
        std::string wave = waves.GetValueAt(i).substr(0, waves.GetValueAt(i).find(','));
        EXPECT_TRUE(FileExists(survival->GetEnemyFleetPath(wave))) << wave;
    }
    SIM_Scenario::FreeAll();
}

TEST_F(ScenarioFiles, AMapBeyondWhatAChallengeCarriesIsBoundedWithALineNamingTheKey)
{
    ScopedErrorLog log;
    SIM_Scenario s;
    const std::string path = m_dir.Write("huge.txt", "[config]\nname = huge\nmapsizex = 1e38\nmapsizey = 100000\n");
    ASSERT_TRUE(s.Load(path));
    // 1e38 is held to SIM_ChallengeFile::kMaxMapSize, while 100000 is kept as it is.
    EXPECT_FLOAT_EQ(s.GetMapSizeX(), SIM_ChallengeFile::kMaxMapSize);
    EXPECT_FLOAT_EQ(s.GetMapSizeY(), 100000.0f); // the bound itself is a map
    // One summary line is written per section, giving the count and the first offending key with
    // its value; mapsizey, being in range, is not named.
    EXPECT_EQ(log.Count(path + " [config]: 1 values outside what they mean, held to it: mapsizex = 1e38 (out of range"),
              1);
    EXPECT_EQ(log.Count("mapsizey"), 0);
}
