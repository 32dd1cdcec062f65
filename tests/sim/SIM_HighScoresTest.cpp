#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Unlockable.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace {
std::vector<SIM_HighScores::ScenarioInfo> SampleScenarios()
{
    return {
        {"first_contact", 0, ""},
        {"survival_one", 1, ""},
        {"tutorial_basics", 2, ""},
        {"second_wave", 0, "first_contact"},
    };
}

const char* const kScores =
    "\n[first_contact]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 1\nbeaten_hard = 0\n"
    "highest_honor_easy = 0\nhighest_honor_medium = 42\nhighest_honor_hard = 0\n"
    "\n[my tutorial two]\nbeaten_easy = 1\n"
    "\n[lonely survival]\nsurvival = 0\n";

// A record without its last value (highest_honor_hard).
const char* const kRecordA = "\n[a]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 0\nbeaten_hard = 0\n"
                             "highest_honor_easy = 100\nhighest_honor_medium = 0\n";
} // namespace

TEST(SIM_HighScores, MissingFilesAreSeededFromTheScenarioList)
{
    TempDir dir;
    SIM_HighScores scores(dir.Path());
    EXPECT_TRUE(scores.GetRecords().empty());
    EXPECT_FALSE(FileExists(scores.ScoresPath())) << "no list, nothing to seed";

    scores.SetScenarioProvider(SampleScenarios);
    scores.Load();
    ASSERT_EQ(scores.GetRecords().size(), 4u);
    EXPECT_TRUE(scores.GetRecords()[1]->survival);
    EXPECT_TRUE(scores.GetRecords()[2]->tutorial);
    EXPECT_FALSE(scores.GetRecords()[0]->tutorial);
    std::string text = dir.Read("sc.dat");
    EXPECT_EQ(text.rfind("\n[first_contact]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 0\n"
                         "beaten_hard = 0\nhighest_honor_easy = 0\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n",
                         0),
              0u);
    EXPECT_EQ(scores.GetPoints(), 0);
    EXPECT_TRUE(scores.GetUnlockedItems().empty());
}

TEST(SIM_HighScores, ReadsFlagsAndTutorialByName)
{
    TempDir dir;
    dir.Write("sc.dat", kScores);
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 3u);
    const SIM_ScenarioScore& first = *scores.GetRecords()[0];
    EXPECT_TRUE(first.beaten[1]);
    EXPECT_FALSE(first.beaten[0]);
    EXPECT_EQ(first.highestHonour[1], 42);
    EXPECT_TRUE(scores.GetRecords()[1]->tutorial);
    EXPECT_FALSE(scores.GetRecords()[1]->survival);
    EXPECT_FALSE(scores.GetRecords()[2]->survival) << "an explicit key beats the name";
    EXPECT_TRUE(scores.AnyScenarioBeaten());
}

TEST(SIM_HighScores, TutorialWinsDoNotCountAsBeaten)
{
    TempDir dir;
    dir.Write("sc.dat", "\n[training tutorial]\nbeaten_easy = 1\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_FALSE(scores.AnyScenarioBeaten());
}

TEST(SIM_HighScores, AvailabilityNeedsAnEasyWin)
{
    TempDir dir;
    dir.Write("sc.dat", kScores);
    SIM_HighScores scores(dir.Path());
    scores.SetScenarioProvider(SampleScenarios);
    EXPECT_FALSE(scores.IsScenarioAvailable("second_wave")) << "won only on medium";
    EXPECT_TRUE(scores.IsScenarioAvailable("first_contact"));
    EXPECT_TRUE(scores.IsAvailableAfter(""));
    EXPECT_FALSE(scores.IsAvailableAfter("never_recorded"));
    scores.GetScenarioRecord("first_contact")->beaten[0] = true;
    EXPECT_TRUE(scores.IsScenarioAvailable("second_wave"));
}

TEST(SIM_HighScores, NewRecordRewritesScoresAtOnce)
{
    TempDir dir;
    dir.Write("sc.dat", kScores);
    SIM_HighScores scores(dir.Path());
    SIM_ScenarioScore* created = scores.GetScenarioRecord("fresh_battle");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->scenarioName, "fresh_battle");
    EXPECT_FALSE(created->tutorial);
    EXPECT_NE(dir.Read("sc.dat").find("\n[fresh_battle]\ntutorial = 0\n"), std::string::npos);
    EXPECT_EQ(scores.GetScenarioRecord("fresh_battle"), created);
    EXPECT_EQ(scores.GetRecords().size(), 4u);

    SIM_HighScores again(dir.Path());
    ASSERT_EQ(again.GetRecords().size(), 4u);
    EXPECT_EQ(again.GetRecords()[0]->highestHonour[1], 42);
    EXPECT_TRUE(again.GetRecords()[1]->tutorial) << "the name rule became an explicit key";
}

// A survival scenario's best score is kept in its record, written after the
// honour keys once there is one; files without the key (every older file)
// and values below 0 read as 0, and a record without a best writes no key.
TEST(SIM_HighScores, TheBestSurvivalScoreIsKeptAndReadBack)
{
    TempDir dir;
    dir.Write("sc.dat", std::string(kScores) + "\n[waves]\nsurvival = 1\nbest_survival_score = 2622\n"
                                               "\n[broken]\nsurvival = 1\nbest_survival_score = -5\n");
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 5u);
    EXPECT_EQ(scores.GetRecords()[0]->bestSurvivalScore, 0);
    EXPECT_EQ(scores.GetRecords()[3]->bestSurvivalScore, 2622);
    EXPECT_EQ(scores.GetRecords()[4]->bestSurvivalScore, 0);

    scores.GetRecords()[2]->bestSurvivalScore = 1;
    ASSERT_TRUE(scores.SaveHighScores());
    const std::string text = dir.Read("sc.dat");
    EXPECT_NE(text.find("highest_honor_hard = 0\nbest_survival_score = 2622\n"), std::string::npos);
    EXPECT_NE(text.find("[lonely survival]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 0\n"
                        "beaten_hard = 0\nhighest_honor_easy = 0\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n"
                        "best_survival_score = 1\n"),
              std::string::npos);
    EXPECT_EQ(text.find("best_survival_score = 0"), std::string::npos);
    EXPECT_EQ(text.find("best_survival_score = -"), std::string::npos);
    SIM_HighScores again(dir.Path());
    EXPECT_EQ(again.GetRecords()[2]->bestSurvivalScore, 1);
    EXPECT_EQ(again.GetRecords()[3]->bestSurvivalScore, 2622);
}

TEST(SIM_HighScores, BracketsAndLineEndsInNamesAreSanitised)
{
    TempDir dir;
    SIM_HighScores scores(dir.Path());
    SIM_ScenarioScore* r = scores.GetScenarioRecord("odd]name\n[injected]");
    r->beaten[0] = true;
    scores.SaveHighScores();
    SIM_HighScores again(dir.Path());
    ASSERT_EQ(again.GetRecords().size(), 1u);
    EXPECT_EQ(again.GetRecords()[0]->scenarioName, "odd_name__injected_");
    EXPECT_TRUE(again.GetRecords()[0]->beaten[0]);
    EXPECT_TRUE(again.IsAvailableAfter("odd]name\n[injected]"));

    // A name is kept to its first 255 bytes, found by the whole name too.
    const std::string longName = std::string(255, 'l') + "[tail]";
    again.GetScenarioRecord(longName)->beaten[0] = true;
    ASSERT_TRUE(again.SaveHighScores());
    EXPECT_NE(dir.Read("sc.dat").find("\n[" + std::string(255, 'l') + "]\n"), std::string::npos);
    SIM_HighScores third(dir.Path());
    ASSERT_EQ(third.GetRecords().size(), 2u);
    EXPECT_TRUE(third.IsAvailableAfter(longName));
    EXPECT_FALSE(third.IsAvailableAfter(std::string(254, 'l')));

    // Sections the game would store otherwise read under the stored name:
    // the first of a name holds it.
    dir.Write("sc.dat", "\n[x[y]\nbeaten_easy = 1\n\n[x_y]\nbeaten_hard = 1\n");
    ScopedErrorLog log;
    SIM_HighScores fourth(dir.Path());
    ASSERT_EQ(fourth.GetRecords().size(), 1u);
    EXPECT_EQ(fourth.GetRecords()[0]->scenarioName, "x_y");
    EXPECT_TRUE(fourth.IsAvailableAfter("x[y"));
    EXPECT_FALSE(fourth.GetRecords()[0]->beaten[2]);
    EXPECT_EQ(log.Count(dir.Path() + "/sc.dat: 1 repeated scenario sections ignored (the first: [x_y])"), 1)
        << log.Text();
}

TEST(SIM_HighScores, DuplicateSectionsKeepTheFirst)
{
    TempDir dir;
    dir.Write("sc.dat", "[a]\nbeaten_hard = 1\n[a]\nbeaten_easy = 1\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_EQ(scores.GetRecords().size(), 1u);
}

TEST(SIM_HighScores, SpendingExactlyThePointsLeavesZero)
{
    TempDir dir;
    dir.Write("unl.dat", "[unlocks]\nhull_cruiser\n[points]\npoints = 150\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_TRUE(scores.IsUnlocked("hull_cruiser"));
    EXPECT_FALSE(scores.IsUnlocked("hull_cruise"));
    EXPECT_EQ(scores.GetPoints(), 150);
    EXPECT_TRUE(scores.SpendUnlockPoints(150, "race_empire"));
    EXPECT_EQ(scores.GetPoints(), 0);
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\nhull_cruiser\nrace_empire\n[points]\npoints = 0\n");
}

TEST(SIM_HighScores, RefusedSpendingChangesNothing)
{
    TempDir dir;
    dir.Write("unl.dat", "[unlocks]\nhull_cruiser\n[points]\npoints = 100\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_FALSE(scores.SpendUnlockPoints(101, "module_laser"));
    EXPECT_FALSE(scores.SpendUnlockPoints(50, "hull_cruiser")) << "already unlocked";
    ScopedErrorLog log;
    EXPECT_FALSE(scores.SpendUnlockPoints(-20, "module_gift"));
    EXPECT_EQ(log.Count("Refused unlock of [module_gift] at a negative cost -20"), 1);
    EXPECT_FALSE(scores.SpendUnlockPoints(10, "evil = 1\n[points]"));
    EXPECT_FALSE(scores.SpendUnlockPoints(10, "a=b"));
    EXPECT_FALSE(scores.SpendUnlockPoints(10, "/comment"));
    EXPECT_EQ(scores.GetPoints(), 100);
    EXPECT_EQ(scores.GetUnlockedItems().size(), 1u);
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\nhull_cruiser\n[points]\npoints = 100\n");
}

// A free item (a mod's, whose cost is 0 or not given) is bought for
// nothing, with no points at all: the price is at most what is held.
TEST(SIM_HighScores, AFreeItemUnlocksWithoutPoints)
{
    TempDir dir;
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 0\n");
    SIM_HighScores scores(dir.Path());
    ScopedErrorLog log;
    EXPECT_TRUE(scores.SpendUnlockPoints(0, "module_free"));
    EXPECT_TRUE(scores.IsUnlocked("module_free"));
    EXPECT_EQ(scores.GetPoints(), 0);
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\nmodule_free\n[points]\npoints = 0\n");
    EXPECT_FALSE(scores.SpendUnlockPoints(0, "module_free")) << "already unlocked";
    EXPECT_EQ(log.Count("Refused unlock"), 0);
}

TEST(SIM_HighScores, PointsAreAddedAndSaved)
{
    TempDir dir;
    SIM_HighScores scores(dir.Path());
    scores.AddPoints(75);
    scores.AddPoints(-100);
    EXPECT_EQ(scores.GetPoints(), 0);
    scores.AddPoints(30);
    SIM_HighScores again(dir.Path());
    EXPECT_EQ(again.GetPoints(), 30);
}

TEST(SIM_HighScores, AWinPaysOnlyItsImprovementOnTheBestHonourWithoutWrapping)
{
    TempDir dir;
    dir.Write("sc.dat", std::string(kRecordA) + "highest_honor_hard = 2147483647\n");
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 50\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_EQ(scores.RecordWin("a", 0, true, 100), 0) << "the same budget left earns nothing";
    EXPECT_TRUE(scores.GetScenarioRecord("a")->beaten[0]);
    EXPECT_EQ(scores.GetPoints(), 50);
    EXPECT_EQ(scores.RecordWin("a", 0, true, 101), 1);
    EXPECT_EQ(scores.GetPoints(), 51);
    EXPECT_EQ(scores.RecordWin("a", 0, false, 5000), 0) << "a win that earns nothing";
    EXPECT_EQ(scores.GetScenarioRecord("a")->highestHonour[0], 101) << "nor raises the best honour";
    EXPECT_EQ(scores.RecordWin("a", 1, true, -1000000), 0) << "over budget";
    EXPECT_TRUE(scores.GetScenarioRecord("a")->beaten[1]);
    EXPECT_EQ(scores.RecordWin("a", 2, true, 5000000000LL), 0) << "at the top already";
    EXPECT_EQ(scores.RecordWin("a", 0, true, 5000000000LL), INT_MAX - 101) << "held to the int range";
    EXPECT_EQ(scores.GetPoints(), INT_MAX - 50);
    SIM_HighScores again(dir.Path());
    EXPECT_EQ(again.GetPoints(), INT_MAX - 50);
    EXPECT_EQ(again.GetScenarioRecord("a")->highestHonour[0], INT_MAX);
    EXPECT_TRUE(again.GetScenarioRecord("a")->beaten[1]);
}

// A stop or failure at each step of a win's two saves: SaveStepsTest.
TEST(SIM_HighScores, AWinUnlDatCouldNotTakeIsOwedInTheScoresAndPaidOnceAtTheNextStart)
{
    TempDir dir;
    dir.Write("sc.dat", std::string(kRecordA) + "highest_honor_hard = 0\n");
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 50\n");
    GSafeFile::InjectReadFailure(dir.File("unl.dat"), EIO);
    SIM_HighScores refused(dir.Path());
    GSafeFile::InjectReadFailure(dir.File("unl.dat"), 0);
    // unl.dat is kept as found now: no save of it goes in this run. sc.dat
    // keeps the earlier honour, and the win's as owed.
    EXPECT_EQ(refused.RecordWin("a", 0, true, 3022), 2922);
    EXPECT_EQ(refused.GetPoints(), 2922);
    EXPECT_NE(dir.Read("sc.dat").find("highest_honor_easy = 100\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n"
                                      "owed_honor_easy = 3022\n"),
              std::string::npos);
    GSafeFile::ForgetRefusedFiles();
    {
        // unl.dat still unreadable at the next start: the win stays owed, and is said so.
        GSafeFile::InjectReadFailure(dir.File("unl.dat"), EIO);
        ScopedErrorLog stillOwed;
        SIM_HighScores unreadable(dir.Path());
        GSafeFile::InjectReadFailure(dir.File("unl.dat"), 0);
        EXPECT_EQ(stillOwed.Count("/sc.dat: 1 win whose points " + dir.Path() +
                                  "/unl.dat could not take when won, still owed until it can be saved"),
                  1)
            << stillOwed.Text();
        EXPECT_NE(dir.Read("sc.dat").find("owed_honor_easy = 3022\n"), std::string::npos);
        GSafeFile::ForgetRefusedFiles();
    }
    ScopedErrorLog log;
    for (int start = 0; start < 2; ++start) {
        SIM_HighScores after(dir.Path());
        EXPECT_EQ(after.GetScenarioRecord("a")->highestHonour[0], 3022);
        EXPECT_EQ(after.GetPoints(), 2972) << "paid once";
        EXPECT_EQ(after.RecordWin("a", 0, true, 3022), 0);
    }
    EXPECT_EQ(log.Count("/sc.dat: 1 win whose points " + dir.Path() + "/unl.dat could not take when won, paid now"), 1);
    EXPECT_EQ(dir.Read("sc.dat").find("owed"), std::string::npos);

    // Two wins of one scenario waiting for sc.dat, as earlier builds wrote
    // them (a section each, one name) and as this one does: both are paid.
    for (const char* wins : {"[won a]\ndifficulty = 0\nhonour = 3022\n[won a]\ndifficulty = 1\nhonour = 2922\n",
                             "[won a]\ndifficulty = 0\nhonour = 3022\ndifficulty = 1\nhonour = 2922\n"}) {
        dir.Write("sc.dat", std::string(kRecordA) + "highest_honor_hard = 0\n");
        dir.Write("unl.dat", std::string("[unlocks]\n[points]\npoints = 5894\n") + wins);
        SIM_HighScores both(dir.Path());
        EXPECT_EQ(both.GetScenarioRecord("a")->highestHonour[0], 3022) << wins;
        EXPECT_EQ(both.GetScenarioRecord("a")->highestHonour[1], 2922) << wins;
        EXPECT_NE(dir.Read("sc.dat").find("beaten_medium = 1\n"), std::string::npos) << wins;
        EXPECT_EQ(log.Count("given"), 0) << log.Text();
    }
}

// The list of items is held to what the writer writes of it; the points
// and a win after it are read wherever they stand.
TEST(SIM_HighScores, AnUnlockFileOfMillionsOfItemsKeepsTheFirstTenThousandAndItsPointsAndWins)
{
    TempDir dir;
    dir.Write("sc.dat", std::string(kRecordA) + "highest_honor_hard = 0\n");
    std::string text = "[unlocks]\n";
    for (int i = 0; i < 200000; ++i)
        text += "item" + std::to_string(i) + "\n";
    dir.Write("unl.dat", text + "[points]\npoints = 5000\n[won a]\ndifficulty = 1\nhonour = 700\n");
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetUnlockedItems().size(), SIM_HighScores::kMaxUnlockedItems);
    EXPECT_EQ(scores.GetUnlockedItems().back(), "item9999");
    EXPECT_EQ(log.Count(dir.Path() + "/unl.dat: 190000 unlocked items past the first 10000 left out (damaged)"), 1);
    EXPECT_EQ(scores.GetPoints(), 5000);
    EXPECT_TRUE(scores.GetScenarioRecord("a")->beaten[1]);
    EXPECT_EQ(scores.GetScenarioRecord("a")->highestHonour[1], 700);
    EXPECT_EQ(log.Count("1 win paid in"), 1);
    EXPECT_EQ(log.Lines(), 2) << log.Text();
    // Exactly at the bound: everything is kept, nothing said.
    text = "[unlocks]\n";
    for (int i = 0; i < 10000; ++i)
        text += "item" + std::to_string(i) + "\n";
    dir.Write("unl.dat", text + "[points]\npoints = 7\n");
    SIM_HighScores whole(dir.Path());
    EXPECT_EQ(whole.GetUnlockedItems().size(), 10000u);
    EXPECT_EQ(whole.GetUnlockedItems().back(), "item9999");
    EXPECT_EQ(whole.GetPoints(), 7);
    EXPECT_EQ(log.Lines(), 2) << log.Text();
}

// A full list (only a damaged file makes one) makes room for a purchase with
// its oldest item the game does not offer, or refuses it with the points kept.
TEST(SIM_HighScores, AFullUnlockListMakesRoomOnlyWithAnItemTheGameDoesNotOffer)
{
    TempDir dir;
    std::string text = "[unlocks]\n";
    for (size_t i = 0; i < SIM_HighScores::kMaxUnlockedItems; ++i)
        text += "item" + std::to_string(i) + "\n";
    dir.Write("unl.dat", text + "[points]\npoints = 100\n");
    const int owner = 0;
    std::vector<std::unique_ptr<SIM_Unlockable>> offered;
    auto offer = [&](const std::string& name) {
        offered.push_back(std::make_unique<SIM_Unlockable>());
        offered.back()->Init(name, SIM_Unlockable::HULL, &owner);
    };
    offer("item0");
    offer("item2");
    ScopedErrorLog log;
    {
        SIM_HighScores scores(dir.Path());
        EXPECT_TRUE(scores.SpendUnlockPoints(10, "bought"));
        EXPECT_EQ(log.Count(dir.Path() + "/unl.dat: unlocked item [item1], not one the game offers, left out to "
                                         "keep the list within 10000"),
                  1)
            << log.Text();
    }
    SIM_HighScores again(dir.Path());
    ASSERT_EQ(again.GetUnlockedItems().size(), 10000u);
    EXPECT_EQ(again.GetUnlockedItems()[0], "item0");
    EXPECT_EQ(again.GetUnlockedItems()[1], "item2");
    EXPECT_EQ(again.GetUnlockedItems().back(), "bought");
    EXPECT_EQ(again.GetPoints(), 90);
    EXPECT_EQ(log.Lines(), 1) << log.Text();

    // Every item offered: the purchase is refused, nothing spent.
    offered.clear();
    for (const std::string& item : again.GetUnlockedItems())
        offer(item);
    EXPECT_FALSE(again.SpendUnlockPoints(10, "another"));
    EXPECT_EQ(log.Count("Refused unlock of [another]: " + dir.Path() + "/unl.dat holds 10000 items, the most it keeps"),
              1);
    EXPECT_EQ(again.GetPoints(), 90);
    EXPECT_EQ(SIM_HighScores(dir.Path()).GetPoints(), 90);
    EXPECT_FALSE(again.IsUnlocked("another"));
}

// A damaged win record is told once with its file and record, left out, and
// gone from unl.dat after that start; one whose name the game stores
// otherwise is recorded under the stored name once, and settles there.
TEST(SIM_HighScores, DamagedWinRecordsAreToldOnceAndSettleInOneStart)
{
    struct Case {
        std::string record;
        std::string told; // after the path of unl.dat
    };
    const std::vector<Case> damaged = {
        {"[won a]\n", " [won a] difficulty: missing (damaged), the win record is left out"},
        {"[won a]\ndifficulty = 1\n", " [won a] honour: missing (damaged), the win record is left out"},
        {"[won a]\nhonour = 5\n", " [won a] difficulty: missing (damaged), the win record is left out"},
        {"[won a]\ndifficulty = 3\nhonour = 5\n",
         " [won a] difficulty = 3: out of range 0..2 (damaged), the win record is left out"},
        {"[won a]\ndifficulty = 0\nhonour = nan\n",
         " [won a] honour = nan: not a whole number (damaged), the win record is left out"},
        {"[won a]\ndifficulty = 0\nhonour = -1\n",
         " [won a] honour = -1: out of range 0..2147483647 (damaged), the win record is left out"},
        {"[won ]\ndifficulty = 0\nhonour = 5\n", " [won ]: a win record without its scenario (damaged), left out"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.record);
        TempDir dir;
        dir.Write("sc.dat", std::string(kRecordA) + "highest_honor_hard = 0\n");
        dir.Write("unl.dat", "[unlocks]\nitem\n[points]\npoints = 50\n" + c.record);
        ScopedErrorLog log;
        {
            SIM_HighScores scores(dir.Path());
            EXPECT_EQ(log.Count(dir.Path() + "/unl.dat" + c.told), 1) << log.Text();
            EXPECT_EQ(log.Lines(), 2) << log.Text() << "with the line setting the file aside";
            EXPECT_FALSE(scores.GetScenarioRecord("a")->IsBeatenAtAll());
            EXPECT_EQ(scores.GetRecords().size(), 1u);
        }
        EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\nitem\n[points]\npoints = 50\n");
        EXPECT_EQ(dir.Read("unl.dat.refused"), "[unlocks]\nitem\n[points]\npoints = 50\n" + c.record);
        SIM_HighScores again(dir.Path());
        EXPECT_EQ(again.GetPoints(), 50);
        EXPECT_EQ(log.Lines(), 2) << log.Text();
    }
    const std::vector<std::pair<std::string, std::string>> renamed = {
        {"[won a[b]\ndifficulty = 2\nhonour = 5\n", "a_b"},
        // (A lone CR is a line end, no character of a name.)
        {"[won c\x01" "d]e]\ndifficulty = 2\nhonour = 5\n", "c\x01" "d_e"},
        {"[won " + std::string(300, 'n') + "]\ndifficulty = 2\nhonour = 5\n", std::string(255, 'n')},
    };
    for (const auto& [record, stored] : renamed) {
        SCOPED_TRACE(stored);
        TempDir dir;
        dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 50\n" + record);
        ScopedErrorLog log;
        for (int start = 0; start < 3; ++start) {
            SIM_HighScores scores(dir.Path());
            ASSERT_EQ(scores.GetRecords().size(), 1u);
            EXPECT_EQ(scores.GetRecords()[0]->scenarioName, stored);
            EXPECT_TRUE(scores.GetRecords()[0]->beaten[2]);
            EXPECT_EQ(scores.GetRecords()[0]->highestHonour[2], 5);
            EXPECT_EQ(log.Count("1 win paid in"), 1) << "start " << start;
            EXPECT_EQ(log.Lines(), 1) << log.Text();
        }
    }
}

// A win's honour is the budget left: one restored above its scenario's fleet
// cost limit (a forged file) is held to the limit, told once for each file,
// whether it stands in sc.dat or in a win record of unl.dat; at the limit it
// is kept without a word, and a scenario the game does not know keeps it.
TEST(SIM_HighScores, ARestoredHonourIsHeldToItsScenariosCostLimit)
{
    const auto scenarios = [] {
        return std::vector<SIM_HighScores::ScenarioInfo>{{"scenario1", 0, "", 1500}, {"scenario2", 0, "", 0}};
    };
    const auto record = [](const std::string& name, int easy, int medium) {
        return "\n[" + name + "]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 1\nbeaten_hard = 0\n" +
               "highest_honor_easy = " + std::to_string(easy) + "\nhighest_honor_medium = " + std::to_string(medium) +
               "\nhighest_honor_hard = 0\n";
    };
    TempDir empty;
    TempDir dir;
    // One beyond the int range too ("1e99"): told once, as above its limit.
    std::string forged = record("scenario1", 1500, 0) + record("scenario2", 1, 0) + record("other", 99999, 0);
    forged.replace(forged.find("highest_honor_medium = 0"), 24, "highest_honor_medium = 1e99");
    dir.Write("sc.dat", forged);
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 10\n");
    ScopedErrorLog log;
    SIM_HighScores scores(empty.Path());
    scores.SetScenarioProvider(scenarios);
    scores.Reload(dir.Path());
    EXPECT_EQ(scores.GetScenarioRecord("scenario1")->highestHonour[0], 1500);
    EXPECT_EQ(scores.GetScenarioRecord("scenario1")->highestHonour[1], 1500);
    EXPECT_EQ(scores.GetScenarioRecord("scenario2")->highestHonour[0], 0);
    EXPECT_EQ(scores.GetScenarioRecord("other")->highestHonour[0], 99999);
    EXPECT_EQ(log.Count(dir.Path() + "/sc.dat: 2 honours above their scenario's fleet cost limit held to it (the "
                                     "first: [scenario1] highest_honor_medium)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1) << log.Text();

    // The forged win record of the issue: paid already, so the points stay.
    dir.Write("sc.dat", record("scenario1", 0, 0));
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 10\n[won scenario1]\ndifficulty = 0\nhonour = 2147483647\n"
                         "[won other]\ndifficulty = 1\nhonour = 2147483647\n");
    scores.Reload(dir.Path());
    EXPECT_EQ(scores.GetScenarioRecord("scenario1")->highestHonour[0], 1500);
    EXPECT_EQ(scores.GetScenarioRecord("other")->highestHonour[1], 2147483647);
    EXPECT_EQ(scores.GetPoints(), 10);
    EXPECT_EQ(log.Count("2 wins paid in"), 1) << log.Text();
    EXPECT_EQ(log.Count(dir.Path() + "/unl.dat: 1 win records' honour above their scenario's fleet cost limit held "
                                     "to it (the first: [won scenario1])"),
              1)
        << log.Text();
    EXPECT_NE(dir.Read("sc.dat").find("highest_honor_easy = 1500\n"), std::string::npos);
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\n[points]\npoints = 10\n") << "settled in one start";
    scores.Reload(dir.Path());
    EXPECT_EQ(log.Lines(), 3) << log.Text();
}

// Lines ended by a lone CR are read: the win survives the next rewrite.
TEST(SIM_HighScores, LinesEndedByALoneCarriageReturnAreReadAndKeptThroughTheNextWin)
{
    TempDir dir;
    dir.Write("sc.dat", "\r[scenario2]\rtutorial = 0\rsurvival = 0\rbeaten_easy = 1\rbeaten_medium = 0\r"
                        "beaten_hard = 0\rhighest_honor_easy = 700\rhighest_honor_medium = 0\rhighest_honor_hard = 0\r");
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    scores.RecordWin("scenario1", 0, true, 300);
    SIM_HighScores again(dir.Path());
    EXPECT_TRUE(again.GetScenarioRecord("scenario2")->beaten[0]);
    EXPECT_EQ(again.GetScenarioRecord("scenario2")->highestHonour[0], 700);
    EXPECT_EQ(log.Lines(), 0) << log.Text() << "nothing told, nor set aside";
}

// unl.dat keeps items by their names and its points: what the next save
// would not write again (lines outside its parts, keys [points] does not
// have, item lines that are paths, hold control characters or were cut from
// a megabyte line) is told at the load, once a kind with the count, and what
// the player has is kept.
TEST(SIM_HighScores, WhatUnlocksWouldLoseAtTheNextSaveIsToldAtTheLoad)
{
    TempDir dir;
    std::string text = "a stray line\n[unlocks]\nfedhull\n../../etc/passwd\nmod\x1b[31m\n" +
                       std::string(10u << 20, 'x') + "\n" + std::string(254, 'a') + "\n" + std::string(255, 'b') +
                       "\nbigcannon = 1\n[points]\npoints = 5\n";
    for (int i = 0; i < 200000; ++i)
        text += "k" + std::to_string(i) + " = 1\n";
    dir.Write("unl.dat", text + "[junk]\na = 1\n");
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    const std::vector<std::string> kept = {"fedhull", std::string(254, 'a'), "bigcannon"};
    EXPECT_EQ(scores.GetUnlockedItems(), kept);
    EXPECT_EQ(scores.GetPoints(), 5);
    const std::string path = dir.Path() + "/unl.dat";
    EXPECT_EQ(log.Count(path + ": 3 lines outside [unlocks], [points] and the win records left out (damaged)"), 1);
    EXPECT_EQ(log.Count(path + ": 4 unlocked items whose names no item has (a path, control characters, or cut "
                               "from a longer line) left out (the first: \"../../etc/passwd\")"),
              1);
    EXPECT_EQ(log.Count(path + ": 1 unlocked items with a value after their name, kept without it"), 1);
    EXPECT_EQ(log.Count(path + " [points]: 190001 lines past the first 10000 left out (damaged)"), 1);
    EXPECT_EQ(log.Count(path + " [points]: 9999 keys the game does not know, left out (the first: \"k0\")"), 1);
    EXPECT_EQ(log.Lines(), 5) << log.Text().substr(0, 2000);
    scores.AddPoints(1);
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\nfedhull\n" + std::string(254, 'a') + "\nbigcannon\n[points]\npoints = 6\n");
    EXPECT_EQ(dir.Read("unl.dat.refused"), text + "[junk]\na = 1\n") << "kept aside before the save, in one line";
    SIM_HighScores again(dir.Path());
    EXPECT_EQ(again.GetUnlockedItems(), kept);
    EXPECT_EQ(log.Lines(), 6);
    // Nor can such a name be bought.
    EXPECT_FALSE(again.SpendUnlockPoints(1, "../x"));
    EXPECT_FALSE(again.SpendUnlockPoints(1, "a\x7f"));
    EXPECT_TRUE(again.SpendUnlockPoints(1, std::string(254, 'c')));
}

// A NUL inside an item's line is told as in every other section (the item
// read up to it); items that no race, hull or module loaded now is named (a
// mod's, uninstalled) are told once with their count and stay in the list
// and in the file, for when the mod comes back.
TEST(SIM_HighScores, ANulInAnItemLineAndItemsNothingOffersAreToldOnceAndKept)
{
    TempDir dir;
    const std::string items = "[unlocks]\ncruiser_plasma\nmod_hull\nmod_race\n";
    dir.Write("unl.dat", "[unlocks]\ncruiser_plas" + std::string(1, '\0') + "ma\ncruiser_plasma\nmod_hull\nmod_race\n"
                         "[points]\npoints = 5\n");
    SIM_Unlockable plasma, offered;
    plasma.Init("cruiser_plasma", SIM_Unlockable::MODULE_TYPE, &plasma);
    offered.Init("cruiser_plas", SIM_Unlockable::MODULE_TYPE, &offered);
    const std::string path = dir.File("unl.dat");
    {
        ScopedErrorLog log;
        SIM_HighScores scores(dir.Path());
        EXPECT_EQ(scores.GetUnlockedItems(),
                  (std::vector<std::string>{"cruiser_plas", "cruiser_plasma", "mod_hull", "mod_race"}));
        EXPECT_EQ(log.Count(path + " [unlocks]: 1 lines hold a NUL byte, each read up to it (the first: "
                                   "\"cruiser_plas\")"),
                  1)
            << log.Text();
        scores.TellItemsNotOffered();
        EXPECT_EQ(log.Count(path + ": 2 unlocked items that no race, hull or module here is named, kept for when "
                                   "their content is back (the first: \"mod_hull\")"),
                  1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 2) << log.Text();
        scores.AddPoints(1);
    }
    EXPECT_EQ(dir.Read("unl.dat"), "[unlocks]\ncruiser_plas\n" + items.substr(10) + "[points]\npoints = 6\n");
    // Read back whole, nothing is told of the items but that they wait.
    ScopedErrorLog log;
    SIM_HighScores again(dir.Path());
    again.TellItemsNotOffered();
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}

// A scores file at its cap: a new record leaves out the one a later start
// can best do without (empty, of a scenario not offered, oldest first), so
// that every win reads back; the records of the run are never left out.
TEST(SIM_HighScores, AFullScoresFileLeavesOutWhatALaterStartCanBestDoWithout)
{
    TempDir dir;
    const std::string won = "\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
                            "highest_honor_easy = 9\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n";
    const std::string empty = "\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 0\nbeaten_hard = 0\n"
                              "highest_honor_easy = 0\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n";
    // r1 and r3 are offered; r1 and r2 are empty.
    std::string text;
    for (size_t i = 0; i < SIM_HighScores::kMaxScenarioRecords; ++i)
        text += "\n[r" + std::to_string(i) + "]" + (i == 1 || i == 2 ? empty : won);
    dir.Write("sc.dat", text);
    const auto offered = [] {
        return std::vector<SIM_HighScores::ScenarioInfo>{{"r1", 0, ""}, {"r3", 0, ""}, {"r5", 0, ""}};
    };
    const auto has = [](const SIM_HighScores& s, const std::string& name) {
        for (const auto& r : s.GetRecords())
            if (r->scenarioName == name)
                return true;
        return false;
    };
    ScopedErrorLog log;
    {
        SIM_HighScores scores(dir.Path());
        scores.SetScenarioProvider(offered);
        ASSERT_EQ(scores.GetRecords().size(), SIM_HighScores::kMaxScenarioRecords);
        EXPECT_TRUE(scores.GetScenarioRecord("r5")->beaten[0]);
        EXPECT_EQ(log.Lines(), 0) << "at the cap nothing is left out";
        // Left out in turn: r2 (empty, not offered), r1 (empty, offered), r0
        // (a win, not offered), r4 (r3 and r5 offered; r5 is used in the run).
        for (int n = 0; n < 3; ++n)
            scores.GetScenarioRecord("new" + std::to_string(n));
        EXPECT_EQ(scores.RecordWin("new3", 1, true, 40), 40);
        for (const char* told : {"1 scenario records left out, 0 of them", "2 scenario records left out, 0 of them",
                                 "3 scenario records left out, 1 of them", "4 scenario records left out, 2 of them"})
            EXPECT_EQ(log.Count(dir.Path() + "/sc.dat: " + std::string(told) + " with results (the file keeps 100000"),
                      1)
                << told << log.Text();
        EXPECT_EQ(log.Lines(), 4) << log.Text();
    }
    SIM_HighScores again(dir.Path());
    ASSERT_EQ(again.GetRecords().size(), SIM_HighScores::kMaxScenarioRecords);
    EXPECT_EQ(again.GetPoints(), 40);
    for (const char* name : {"new0", "new1", "new2", "new3", "r3", "r5", "r6", "r99999"})
        EXPECT_TRUE(has(again, name)) << name;
    for (const char* name : {"r0", "r1", "r2", "r4"})
        EXPECT_FALSE(has(again, name)) << name;
    EXPECT_TRUE(again.GetRecords().back()->beaten[1]);
    EXPECT_EQ(again.GetRecords().back()->highestHonour[1], 40);
    EXPECT_EQ(log.Lines(), 4) << "read back whole: " << log.Text();
}

TEST(SIM_HighScores, UnwritableFolderIsReportedNotFatal)
{
    TempDir dir;
    SIM_HighScores scores(dir.File("no_such_folder"));
    SIM_ScenarioScore* r = scores.GetScenarioRecord("x");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(scores.SaveHighScores());
    EXPECT_FALSE(scores.SaveUnlocks());
    EXPECT_EQ(scores.GetRecords().size(), 1u);
}

TEST(SIM_HighScores, TenThousandScenariosLoadInOrderWithTheirOwnValues)
{
    TempDir dir;
    ScopedErrorLog log;
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "\n[s" + std::to_string(i) + "]\ntutorial = 0\nsurvival = " + std::to_string(i % 2) +
                "\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = " + std::to_string(i % 3 == 0) +
                "\nhighest_honor_easy = " + std::to_string(i) + "\nhighest_honor_medium = 0\nhighest_honor_hard = 7\n";
    text += "\n[s17]\nhighest_honor_easy = 99999\n"; // a repeated block adds nothing
    dir.Write("sc.dat", text);
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 10000u);
    for (int i : {0, 1, 17, 5003, 9999}) {
        const SIM_ScenarioScore& r = *scores.GetRecords()[size_t(i)];
        EXPECT_EQ(r.scenarioName, "s" + std::to_string(i));
        EXPECT_EQ(r.survival, i % 2 == 1);
        EXPECT_EQ(r.beaten[2], i % 3 == 0);
        EXPECT_EQ(r.highestHonour[0], i);
        EXPECT_EQ(r.highestHonour[2], 7);
    }
    EXPECT_EQ(log.Count(scores.ScoresPath() + ": 1 repeated scenario sections ignored (the first: [s17])"), 1);
    EXPECT_EQ(log.Lines(), 1);
}

// A scores file past any install's scenarios keeps the first hundred
// thousand, and what it rewrites loads back whole at the next start.
TEST(SIM_HighScores, AScoresFileOfMillionsOfSectionsKeepsAHundredThousand)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 100001; ++i)
        text += "[scenario" + std::to_string(i) + "]\nhighest_honor_easy = " + std::to_string(i) + "\n";
    text += "[scenario7]\nsurvival = 1\n[scenario7]\n"; // repeats of a kept one are counted, not left out
    dir.Write("sc.dat", text);
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 100000u);
    EXPECT_EQ(scores.GetRecords().back()->scenarioName, "scenario99999");
    EXPECT_EQ(scores.GetRecords().back()->highestHonour[0], 99999);
    EXPECT_TRUE(scores.GetRecords()[7]->survival);
    const std::string path = scores.ScoresPath();
    EXPECT_EQ(log.Count(path + ": 2 lines past the first 100000 scenario sections or 1200000 lines left out (damaged)"), 1)
        << log.Text();
    EXPECT_EQ(log.Count(path + ": 2 repeated scenario sections ignored (the first: [scenario7])"), 1) << log.Text();
    EXPECT_EQ(log.Count(path + ": 100000 scenario records incomplete"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 3) << log.Text();
    ASSERT_TRUE(scores.SaveHighScores());
    const std::string rewritten = dir.Read("sc.dat");
    EXPECT_LT(rewritten.size(), kMaxReadFileBytes / 3);
    // Kept aside in one line; then, exactly at the bound, nothing is said.
    SIM_HighScores again(dir.Path());
    ASSERT_EQ(again.GetRecords().size(), 100000u);
    EXPECT_EQ(again.GetRecords().back()->highestHonour[0], 99999);
    EXPECT_EQ(log.Lines(), 4) << log.Text();
    EXPECT_EQ(dir.Read("sc.dat"), rewritten);
}

TEST(SIM_HighScores, GarbageOrCutOffFilesAreLoggedWithTheirName)
{
    TempDir dir;
    ScopedErrorLog log;
    // Junk without a line end: told as damaged, not also as cut inside a value it never read.
    dir.Write("sc.dat", "\x89PNG\x01\x02 no sections here");
    dir.Write("unl.dat", "[unlocks]\nfed_laser\n");
    SIM_HighScores scores(dir.Path());
    EXPECT_TRUE(scores.GetRecords().empty());
    EXPECT_EQ(scores.GetPoints(), 0);
    EXPECT_EQ(scores.GetUnlockedItems(), std::vector<std::string>{"fed_laser"});
    EXPECT_EQ(log.Count(scores.ScoresPath() + " holds no scenario sections"), 1);
    EXPECT_EQ(log.Count(scores.UnlocksPath() + " has no points"), 1);
    EXPECT_EQ(log.Count("cut off inside its last line"), 0) << log.Text();

    // Cut off inside the second record: both kept, the loss said once.
    dir.Write("sc.dat", "\n[a]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
                        "highest_honor_easy = 3\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n"
                        "\n[b]\ntutorial = 0\nsurvival = 0\nbeaten_ea");
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 12\n");
    scores.Load();
    ASSERT_EQ(scores.GetRecords().size(), 2u);
    EXPECT_EQ(scores.GetRecords()[0]->highestHonour[0], 3);
    EXPECT_EQ(scores.GetPoints(), 12);
    EXPECT_EQ(log.Count(scores.ScoresPath() + ": 1 scenario records incomplete"), 1);
    EXPECT_EQ(log.Lines(), 3);
}

// A flag is 0 or 1. Any other value ("-1", "2", a NUL before its digit) is
// read as the key's default, the conservative reading (not beaten; a
// tutorial or survival only by the record's name), told once for the file
// with the count, and written back as read.
TEST(SIM_HighScores, AFlagNeitherZeroNorOneIsReadAsItsDefaultAndToldOnce)
{
    TempDir dir;
    const std::string minusOnes = "tutorial = -1\nsurvival = -1\nbeaten_easy = -1\nbeaten_medium = -1\n"
                                  "beaten_hard = -1\nhighest_honor_easy = -1\nhighest_honor_medium = -1\n"
                                  "highest_honor_hard = -1\n";
    dir.Write("sc.dat", "\n[tutorial1]\n" + minusOnes + "\n[survival2]\n" + minusOnes +
                            "\n[scenario3]\ntutorial = 0\nsurvival = 1\nbeaten_easy = 1\nbeaten_medium = 0\n"
                            "beaten_hard = 2\nhighest_honor_easy = 5\nhighest_honor_medium = 0\n"
                            "highest_honor_hard = 0\n");
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 3u);
    const SIM_ScenarioScore& tutorial = *scores.GetRecords()[0];
    const SIM_ScenarioScore& survival = *scores.GetRecords()[1];
    const SIM_ScenarioScore& third = *scores.GetRecords()[2];
    EXPECT_TRUE(tutorial.tutorial);
    EXPECT_FALSE(tutorial.survival);
    EXPECT_FALSE(survival.tutorial);
    EXPECT_TRUE(survival.survival);
    for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d) {
        EXPECT_FALSE(tutorial.beaten[d]) << d;
        EXPECT_FALSE(survival.beaten[d]) << d;
    }
    EXPECT_TRUE(third.survival);
    EXPECT_TRUE(third.beaten[0]);
    EXPECT_FALSE(third.beaten[2]) << "2 is no flag";
    EXPECT_EQ(log.Count(scores.ScoresPath() + ": 11 flags neither 0 nor 1, read as their defaults (the first: "
                                              "[tutorial1] tutorial = -1)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("flags neither"), 1);
    scores.SaveHighScores();
    const std::string saved = dir.Read("sc.dat");
    EXPECT_NE(saved.find("[tutorial1]\ntutorial = 1\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = 0\n"
                         "beaten_hard = 0\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("[survival2]\ntutorial = 0\nsurvival = 1\nbeaten_easy = 0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[scenario3]\ntutorial = 0\nsurvival = 1\nbeaten_easy = 1\nbeaten_medium = 0\n"
                         "beaten_hard = 0\n"),
              std::string::npos)
        << saved;

    // A NUL before the digit: the line is told as cut by it, and the flag
    // read as its default, not as the 0 that was left of it.
    dir.Write("sc.dat", "\n[tutorial1]\ntutorial = " + std::string(1, '\0') + "0\nsurvival = 0\nbeaten_easy = 1" +
                            std::string(1, '\0') + "junk\nbeaten_medium = 0\nbeaten_hard = 0\n"
                            "highest_honor_easy = 0\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n");
    ScopedErrorLog nul;
    scores.Load();
    ASSERT_EQ(scores.GetRecords().size(), 1u);
    EXPECT_TRUE(scores.GetRecords()[0]->tutorial);
    EXPECT_TRUE(scores.GetRecords()[0]->beaten[0]) << "read up to the NUL";
    EXPECT_EQ(nul.Count(scores.ScoresPath() + " [tutorial1]: 2 lines hold a NUL byte, each read up to it (the "
                                              "first: \"tutorial\")"),
              1)
        << nul.Text();
    EXPECT_EQ(nul.Lines(), 1) << nul.Text();
    scores.SaveHighScores();
    EXPECT_NE(dir.Read("sc.dat").find("[tutorial1]\ntutorial = 1\nsurvival = 0\nbeaten_easy = 1\n"), std::string::npos)
        << dir.Read("sc.dat");

    // A NUL before a win's flag, the win kept in unl.dat: put back, and told
    // once, by the NUL's line, not again as a save stopped between the two.
    dir.Write("sc.dat", "\n[scenario3]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 0\nbeaten_medium = " +
                            std::string(1, '\0') + "1\nbeaten_hard = 0\nhighest_honor_easy = 0\n"
                            "highest_honor_medium = 0\nhighest_honor_hard = 0\n");
    dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 700\n[won scenario3]\ndifficulty = 1\nhonour = 700\n");
    ScopedErrorLog win;
    scores.Load();
    ASSERT_EQ(scores.GetRecords().size(), 1u);
    EXPECT_TRUE(scores.GetRecords()[0]->beaten[1]);
    EXPECT_EQ(scores.GetRecords()[0]->highestHonour[1], 700);
    EXPECT_EQ(win.Count(scores.ScoresPath() + " [scenario3]: 1 lines hold a NUL byte"), 1) << win.Text();
    EXPECT_EQ(win.Lines(), 2) << win.Text();
}

// A sc.dat found empty or garbage is told as damaged once: the wins unl.dat
// puts back into it are not told again as a stop between the two saves.
TEST(SIM_HighScores, ADamagedScoresFileIsToldOnceWhenUnlocksPutItsWinsBack)
{
    for (const std::string& damaged : {std::string("\x89PNG\x01\x02 no sections here\n"), std::string("\n")}) {
        SCOPED_TRACE(damaged);
        TempDir dir;
        dir.Write("sc.dat", damaged);
        dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 50\n[won a]\ndifficulty = 1\nhonour = 40\n");
        ScopedErrorLog log;
        SIM_HighScores scores(dir.Path());
        const SIM_ScenarioScore* a = scores.GetScenarioRecord("a");
        EXPECT_TRUE(a->beaten[1]);
        EXPECT_EQ(a->highestHonour[1], 40);
        EXPECT_EQ(scores.GetPoints(), 50);
        // Garbage is kept aside too, in a line naming both its names.
        EXPECT_EQ(log.Count(scores.ScoresPath()), damaged.size() > 1 ? 3 : 1) << log.Text();
        EXPECT_EQ(log.Count("a save stopped"), 0) << log.Text();
        EXPECT_NE(dir.Read("sc.dat").find("[a]\n"), std::string::npos);
    }
}

TEST(SIM_HighScores, ScenarioNamesAStoredRecordCannotHoldAreToldOnce)
{
    TempDir dir;
    ScopedErrorLog log;
    // Cut to what a record holds, a bracket made '_': read as they will be stored, and said once.
    const std::string longName(1000, 'Z');
    dir.Write("sc.dat", "[" + longName + "]\nbeaten_easy = 1\n[a[b]\nbeaten_easy = 1\n");
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 2u);
    EXPECT_EQ(scores.GetRecords()[0]->scenarioName, std::string(SIM_HighScores::kMaxScenarioName, 'Z'));
    EXPECT_EQ(scores.GetRecords()[1]->scenarioName, "a_b");
    EXPECT_EQ(log.Count(scores.ScoresPath() + ": 2 scenario names too long or holding characters a name cannot, "
                                              "read as they will be stored (the first: [ZZZZ"),
              1)
        << log.Text();
    // Written as stored, they read back without a word about their names.
    scores.SaveHighScores();
    ScopedErrorLog again;
    SIM_HighScores reread(dir.Path());
    EXPECT_EQ(again.Count("scenario names"), 0) << again.Text();
}

TEST(SIM_HighScores, DamagedValuesAndFilesAreToldWithFileSectionAndKey)
{
    const std::string record = "\n[a]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
                               "highest_honor_easy = 3\nhighest_honor_medium = 0\nhighest_honor_hard = ";
    struct Case {
        std::string scores;
        std::string unlocks;
        std::string told; // after the file's path
        int honour;       // the last value of [a], -1 when there is no record
        int points;
    };
    const std::vector<Case> cases = {
        {record + "12\n", "[unlocks]\n[points]\npoints = 12\n", "", 12, 12},
        {record + "nan\n", "[unlocks]\n[points]\npoints = 1\n", "sc.dat [a] highest_honor_hard = nan: not a whole number, 0 used", 0, 1},
        {record + "../../../etc/passwd\n", "[unlocks]\n[points]\npoints = 1\n",
         "sc.dat [a] highest_honor_hard = ../../../etc/passwd: not a whole number, 0 used", 0, 1},
        {record + "99999999999\n", "[unlocks]\n[points]\npoints = 1\n",
         "sc.dat [a] highest_honor_hard = 99999999999: out of range 0..2147483647, 2147483647 used", INT_MAX, 1},
        // An honour is a budget left over: never below 0, so no win's
        // improvement on it can wrap.
        {record + "-1\n", "[unlocks]\n[points]\npoints = 1\n",
         "sc.dat [a] highest_honor_hard = -1: out of range 0..2147483647, 0 used", 0, 1},
        {record + "-2147483648\n", "[unlocks]\n[points]\npoints = 1\n",
         "sc.dat [a] highest_honor_hard = -2147483648: out of range 0..2147483647, 0 used", 0, 1},
        {record + "2147483647\n", "[unlocks]\n[points]\npoints = 1\n", "", INT_MAX, 1},
        {record + "0\n", "[unlocks]\n[points]\npoints = 1\n", "", 0, 1},
        // Cut inside its last value: "12" lost its "2".
        {record + "1", "[unlocks]\n[points]\npoints = 1\n", "sc.dat: cut off inside its last line", 1, 1},
        {"", "[unlocks]\n[points]\npoints = 1\n", "sc.dat is empty (damaged)", -1, 1},
        {"  \n\n", "[unlocks]\n[points]\npoints = 1\n", "sc.dat is empty (damaged)", -1, 1},
        {record + "12\n", "[unlocks]\n[points]\npoints = 1e20\n",
         "unl.dat [points] points = 1e20: out of range 0..2147483647, 2147483647 used", 12, INT_MAX},
        {record + "12\n", "[unlocks]\n[points]\npoints = -2147483648\n",
         "unl.dat [points] points = -2147483648: out of range 0..2147483647, 0 used", 12, 0},
        {record + "12\n", "[unlocks]\n[points]\npoints = nan\n",
         "unl.dat [points] points = nan: not a whole number, 0 used", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        TempDir dir;
        dir.Write("sc.dat", c.scores);
        dir.Write("unl.dat", c.unlocks);
        ScopedErrorLog log;
        SIM_HighScores scores(dir.Path());
        scores.SetScenarioProvider(SampleScenarios);
        scores.Load();
        if (c.told.empty()) {
            EXPECT_EQ(log.Lines(), 0);
        } else {
            EXPECT_EQ(log.Count(dir.Path() + "/" + c.told), 2) << "once for each load";
            EXPECT_EQ(log.Lines(), 2);
        }
        EXPECT_EQ(scores.GetPoints(), c.points);
        const SIM_ScenarioScore* a = nullptr;
        for (const auto& r : scores.GetRecords())
            if (r->scenarioName == "a")
                a = r.get();
        if (c.honour < 0) {
            // The list starts afresh in memory; the file is written at the next save only.
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(scores.GetRecords().size(), SampleScenarios().size());
            EXPECT_EQ(dir.Read("sc.dat"), c.scores);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->highestHonour[2], c.honour);
        EXPECT_EQ(a->highestHonour[0], 3);
    }
}

// One section of millions of keys: held only up to the file's line bound,
// so memory stays a small part of what the whole file would take.
TEST(SIM_HighScores, ASectionOfMillionsOfKeysIsHeldOnlyUpToTheLineBound)
{
    TempDir dir;
    std::string text = "[a]\nhighest_honor_easy = 5\n";
    for (int i = 0; i < 1300000; ++i)
        text += "k" + std::to_string(i) + " = 1\n";
    dir.Write("sc.dat", text);
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 1u);
    EXPECT_EQ(scores.GetRecords()[0]->highestHonour[0], 5);
    EXPECT_EQ(log.Count(scores.ScoresPath() +
                        ": 100002 lines past the first 100000 scenario sections or 1200000 lines left out (damaged)"),
              1)
        << log.Text();
}

TEST(SIM_HighScores, AHundredThousandBadSectionsAreToldInAFewLinesNamingTheFile)
{
    TempDir dir;
    const std::string values = "\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
                               "highest_honor_easy = 12\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n";
    std::string text = "\n[kept]" + values;
    for (int i = 0; i < 100000; ++i)
        text += i % 2 ? "[kept]\n" : "[b" + std::to_string(i) + "]\nsurvival = nan" + values;
    dir.Write("sc.dat", text);
    ScopedErrorLog log;
    SIM_HighScores scores(dir.Path());
    ASSERT_EQ(scores.GetRecords().size(), 50001u);
    EXPECT_EQ(scores.GetRecords()[0]->highestHonour[0], 12);
    const std::string path = scores.ScoresPath();
    EXPECT_EQ(log.Count(path + ": 50000 repeated scenario sections ignored (the first: [kept])"), 1) << log.Text();
    // The bad flags in one line with their count.
    const size_t shown = GLogFileTally::kShownPerPlace;
    EXPECT_EQ(log.Count(path + ": 50000 flags neither 0 nor 1, read as their defaults (the first: [b0] survival = "
                               "nan)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("survival = nan"), 1) << log.Text();
    // Each bad section gives survival twice: that is told the same way.
    EXPECT_EQ(log.Count(path + " [b0]: 1 keys not read, left out: 1 given again after their first"), 1) << log.Text();
    EXPECT_EQ(log.Count(path + ": " + std::to_string(50000 - shown) + " more such lines left out of the log (the "
                                      "first: \"[b0]: 1 keys not read"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [kept]"), 0) << "the repeated section is told once, above: " << log.Text();
    // The repeated sections, the flags, and the keys given again: the first
    // few whole and the rest in one count.
    EXPECT_EQ(log.Lines(), static_cast<int>(shown + 3)) << log.Text();
    EXPECT_EQ(log.Count(path), static_cast<int>(shown + 3)) << log.Text();
    EXPECT_LT(log.Text().size(), 2048u);
}
