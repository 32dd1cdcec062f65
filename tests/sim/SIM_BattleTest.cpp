/*
 * Tests the battle singleton: when it refuses to start, how it lays out the two fleets, and the
 * win and loss rules. The loss rules are a stalemate once more than a minute passes and one side
 * is below half the other's strength, and an immediate loss for a fighters-only side below half.
 * It also covers scoring, challenge reports, strength sampling, seeded replay of whole headless
 * battles, and that ship-grid searches match a plain list walk. The BattleTest fixture owns a
 * ShippedBattleWorld and two deployment lists. Its helpers start a battle from those lists, mark
 * ships destroyed and step the battle by a given frame time, so each test reads as setup, step,
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShippedBattleWorld.h"
#include "sim/SIM_ChallengeReportSink.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipGrid.h"
#include "sim/SIM_StatsDatabase.h"
#include "sim/ShipUpdateScheduler.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_ArmourModule.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_ShieldModule.h"
#include "support/ExpectedAssertions.h"

namespace {
// Deployment file read as the player's side by every test that starts from a file, including the
// headless runs below.
const char* const kSampleFleet = "data/sample deployment/deployed.txt";

class BattleTest : public ::testing::Test {
protected:
    // Every test shares one battle instance, so state left by one test is what the next Start or
    // Clear has to replace.
    SIM_Battle& Battle() { return SIM_Battle::GetInstance(); }
    // EXPECT_NE only records the failure and still returns the pointer, so a missing scenario
    // reaches the caller as null, and the Start calls below refuse it.
    SIM_Scenario* Scenario(const char* name = "scenario1")
    {
        SIM_Scenario* s = SIM_Scenario::FindByName(name);
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Both sides given directly (as the campaign does), so tests choose them.
    bool StartCustom(SIM_Scenario* scenario)
    {
        return Battle().Start(scenario, &player, &enemy, true);
    }

    // Marks the first count ships of the fleet, capped at its size, as destroyed without going
    // through Kill, then tells the fleet once so it recomputes its strength. The count runs from
    // index 0, so Destroy(fleet, 2) after Destroy(fleet, 1) destroys only one more ship.
    static void Destroy(SIM_Fleet* fleet, size_t count)
    {
        for (size_t i = 0; i < count && i < fleet->GetAllShips().size(); ++i)
            fleet->GetAllShips()[i]->state = SIM_Ship::DESTROYED;
        fleet->OnShipKilled();
    }

    // One call is one battle update with the frame time given in ms;
    // KillResetsTheTimeSinceTheLastKill shows that Frame(30000) moves the time since the last kill
    // by exactly 30000.
    void Frame(float ms)
    {
        GUI_BattleGUI::GetInstance().SetFrameTime(ms);
        Battle().Update();
    }

    // Declared before the fleets, so the world is constructed before them and destroyed after
    // them.
    ShippedBattleWorld world;
    SIM_DeployedFleet player;
    SIM_DeployedFleet enemy;
};
} // namespace

// Starting from the deployment file on EASY must build both fleets, link them as each other's
// opponent, schedule every ship and leave no recorded events.
TEST_F(BattleTest, SetUpBuildsZonesFleetsAndSchedule)
{
    SIM_Scenario* scenario = Scenario();
    ASSERT_TRUE(StartBattleFromDeploymentFile(scenario, kSampleFleet, SIM_Scenario::EASY));
    SIM_Battle& b = Battle();
    EXPECT_TRUE(b.IsStarted());
    EXPECT_FALSE(b.IsEnded());
    // Before any outcome, GetLost reports LOST.
    EXPECT_EQ(b.GetLost(), SIM_Battle::LOST);

    // The player zone is the strip from x 32 to 128 with a 32 margin top and bottom; the enemy
    // zone mirrors it on the 2400-wide field, so from 2272 to 2368.
    const SIM_Fleet::Zone& pz = b.GetPlayerFleet()->GetZone();
    EXPECT_EQ(pz.left, 32);
    EXPECT_EQ(pz.top, 32);
    EXPECT_EQ(pz.right, 128);
    EXPECT_EQ(pz.bottom, 1800 - 32);
    const SIM_Fleet::Zone& ez = b.GetEnemyFleet()->GetZone();
    EXPECT_EQ(ez.left, 2400 - 128);
    EXPECT_EQ(ez.right, 2400 - 32);
    EXPECT_EQ(ez.bottom, 1800 - 32);

    // Sample fleet: two frigates and three interceptors; easy AI: one cruiser,
    // one frigate and a pair of interceptors.
    EXPECT_EQ(b.GetPlayerFleet()->GetAllShips().size(), 5u);
    EXPECT_EQ(b.GetPlayerFleet()->GetSquadrons().size(), 1u);
    EXPECT_EQ(b.GetEnemyFleet()->GetAllShips().size(), 4u);
    EXPECT_EQ(b.GetPlayerFleet()->GetOpponent(), b.GetEnemyFleet());
    EXPECT_EQ(b.GetEnemyFleet()->GetOpponent(), b.GetPlayerFleet());
    ASSERT_NE(b.GetPlayerRace(), nullptr);
    ASSERT_NE(b.GetEnemyRace(), nullptr);
    EXPECT_EQ(b.GetPlayerRace()->GetName(), "federation");
    EXPECT_EQ(b.GetEnemyRace()->GetName(), "korrath");
    EXPECT_FALSE(b.GetPlayerFleet()->IsBeaten());

    // 5 player ships plus 4 enemy ships give 9; the bucket sum and the live list must both reach
    // 9, so each ship sits in exactly one bucket.
    size_t scheduled = 0;
    for (int i = 0; i < ShipUpdateScheduler::kBuckets; ++i)
        scheduled += ShipUpdateScheduler::GetInstance().GetBucket(i).ships.size();
    EXPECT_EQ(scheduled, 9u);
    EXPECT_EQ(GetLiveShips().size(), 9u);
    EXPECT_TRUE(SIM_StatsDatabase::GetInstance().GetEvents().empty());
    EXPECT_FALSE(GUI_BattleGUI::GetInstance().generalRetreat);
}

// The hard fleet is read first and its cost and size are kept, because the next Start replaces the
// enemy fleet.
TEST_F(BattleTest, HarderDifficultiesReadTheirOwnFleet)
{
    ASSERT_TRUE(StartBattleFromDeploymentFile(Scenario(), kSampleFleet, SIM_Scenario::HARD));
    // Each difficulty reads its own fleet file: hard's has more ships and
    // costs more than easy's.
    const float hardCost = Battle().GetEnemyFleet()->GetTotalCost();
    const size_t hardShips = Battle().GetEnemyFleet()->GetAllShips().size();
    ASSERT_TRUE(StartBattleFromDeploymentFile(Scenario(), kSampleFleet, SIM_Scenario::EASY));
    EXPECT_GT(hardCost, Battle().GetEnemyFleet()->GetTotalCost());
    EXPECT_GT(hardShips, Battle().GetEnemyFleet()->GetAllShips().size());
    // Difficulty 3, an unreadable file and a null scenario must each make the start fail.
    EXPECT_FALSE(StartBattleFromDeploymentFile(Scenario(), kSampleFleet, 3));
    EXPECT_FALSE(StartBattleFromDeploymentFile(Scenario(), "data/no such fleet.txt", 0));
    EXPECT_FALSE(StartBattleFromDeploymentFile(nullptr, kSampleFleet, 0));
}

// A player ship with an empty enemy list is refused, and no fleet or live ship is left behind.
TEST_F(BattleTest, BattleWithoutEnemiesOrScenarioIsRefused)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    EXPECT_FALSE(StartCustom(Scenario()));
    EXPECT_FALSE(Battle().IsStarted());
    EXPECT_EQ(Battle().GetPlayerFleet(), nullptr);
    EXPECT_TRUE(GetLiveShips().empty());

    // A caller's fault, reported by the assertions and refused.
    ExpectedAssertions missing;
    EXPECT_FALSE(Battle().Start(nullptr, &player, &enemy, true));
    EXPECT_FALSE(Battle().Start(Scenario(), nullptr, &enemy, true));
    EXPECT_EQ(missing.Count(), 2);
    EXPECT_FALSE(Battle().IsStarted());
}

// With no player ship there is no player race, so the start is refused.
TEST_F(BattleTest, PlayerWithoutShipsHasNoRaceAndIsRefused)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    EXPECT_FALSE(StartCustom(Scenario()));
    EXPECT_FALSE(Battle().IsStarted());
    // A refused battle leaves nothing running: updates are harmless.
    Frame(100.0f);
    EXPECT_FALSE(Battle().IsEnded());
}

// When both fleets are beaten in the same update, the player wins, and the won event is counted
// once. The GUI is also reset to ship picking 1 and battle speed 1.
TEST_F(BattleTest, BothBeatenInOneFrameIsAVictory)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    Destroy(Battle().GetPlayerFleet(), 1);
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    EXPECT_TRUE(Battle().IsEnded());
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::WON);
    EXPECT_EQ(world.Metrics().GetEventCount("scenario1_won"), 1);
    EXPECT_EQ(GUI_BattleGUI::GetInstance().shipPicking, 1);
    EXPECT_FLOAT_EQ(GUI_BattleGUI::GetInstance().battleSpeed, 1.0f);
}

// A loss records the lost event, adds no points and creates a scenario record with nothing beaten.
TEST_F(BattleTest, DefeatWritesNoScores)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    Destroy(Battle().GetPlayerFleet(), 1);
    Frame(10.0f);
    EXPECT_TRUE(Battle().IsEnded());
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::LOST);
    EXPECT_EQ(world.Metrics().GetEventCount("scenario1_lost"), 1);
    EXPECT_EQ(world.Scores().GetPoints(), 0);
    const SIM_ScenarioScore* record = world.Scores().GetScenarioRecord("scenario1");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsBeatenAtAll());
    // Ended battles stay ended.
    Frame(10.0f);
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::LOST);
}

// Three player gunboats at 300, 400 and 500 on y, two of them destroyed: the player holds 1/3 of
// its strength against the enemy's 1, which is below half. So the player loses, but only after
// more than 60000 ms without a kill.
TEST_F(BattleTest, StalemateFavoursTheSideMoreThanTwiceAsStrong)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300.0f + 100.0f * static_cast<float>(i)));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    Destroy(Battle().GetPlayerFleet(), 2); // a third left against all
    // Exactly 60000 ms is still inside the minute, and the 1 ms frame that follows crosses it.
    Frame(60000.0f);
    EXPECT_FALSE(Battle().IsEnded()); // not yet more than a minute
    Frame(1.0f);
    EXPECT_TRUE(Battle().IsEnded());
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::LOST);
}

// The mirror case: the enemy is down to 1/3 against the player's 1, and a single 60001 ms frame is
// enough to end it in the player's favour.
TEST_F(BattleTest, StalemateWinForThePlayer)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300.0f + 100.0f * static_cast<float>(i)));
    ASSERT_TRUE(StartCustom(Scenario()));
    Destroy(Battle().GetEnemyFleet(), 2);
    Frame(60001.0f);
    EXPECT_TRUE(Battle().IsEnded());
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::WON);
}

// Runs once with the player weaker and once with the enemy weaker. Both sides use the same ship
// type, so one survivor out of two is exactly 0.5 against 1.
TEST_F(BattleTest, StalemateNeedsLessThanHalfExactlyHalfHoldsOn)
{
    for (bool playerWeaker : {true, false}) {
        SIM_DeployedFleet& weaker = playerWeaker ? player : enemy;
        SIM_DeployedFleet& stronger = playerWeaker ? enemy : player;
        // The deployment lists are emptied at the start of each pass so the second pass does not
        // inherit the first pass's ships.
        weaker.Clear();
        stronger.Clear();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(ShippedBattleWorld::Add(weaker, "fed_ai_gunboat", 300, 300.0f + 100.0f * static_cast<float>(i)));
        ASSERT_TRUE(ShippedBattleWorld::Add(stronger, "fed_ai_gunboat", 2000, 300));
        ASSERT_TRUE(StartCustom(Scenario()));
        SIM_Fleet* fleet = playerWeaker ? Battle().GetPlayerFleet() : Battle().GetEnemyFleet();
        Destroy(fleet, 1);
        ASSERT_FLOAT_EQ(fleet->GetStrengthFraction(), 0.5f);
        Frame(60001.0f);
        EXPECT_FALSE(Battle().IsEnded()) << "half the other side's strength is no stalemate yet";
        // A hair under half.
        SIM_Ship* survivor = fleet->GetAllShips()[1];
        // Lowering the survivor's starting hit points by one float step puts the fleet just below
        // half. OnShipKilled then makes the fleet recompute, and the minute has already run, so a
        // 1 ms frame ends the battle.
        survivor->startingHitPoints = std::nextafter(survivor->startingHitPoints, 0.0f);
        fleet->OnShipKilled();
        Frame(1.0f);
        EXPECT_TRUE(Battle().IsEnded());
        EXPECT_EQ(Battle().GetLost(), playerWeaker ? SIM_Battle::LOST : SIM_Battle::WON);
        // Clears the battle so the next pass starts from nothing.
        Battle().Clear();
    }
}

// Ten frames of 30000 ms make 300000 ms without a kill. Equal sides never qualify for a stalemate,
// and the time check confirms that the minute really passed.
TEST_F(BattleTest, EqualStrengthNeverEndsByStalemate)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "fed_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    for (int i = 0; i < 10; ++i)
        Frame(30000.0f);
    EXPECT_FALSE(Battle().IsEnded());
    EXPECT_GT(Battle().GetTimeSinceLastKill(), 60000.0f);
}

// Three interceptors against one gunboat. The player's fighters lose as soon as they fall below
// half the enemy's strength, with no minute needed: 1 and 2/3 hold on, 1/3 ends the battle in a 10
// ms frame.
TEST_F(BattleTest, FightersOnlyLoseBelowHalfTheOtherSide)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_interceptor", 300, 300.0f + 50.0f * static_cast<float>(i)));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    Frame(10.0f);
    EXPECT_FALSE(Battle().IsEnded()); // p = e = 1
    Destroy(Battle().GetPlayerFleet(), 1);
    Frame(10.0f);
    EXPECT_FALSE(Battle().IsEnded()); // 2/3 against 1
    // Index 0 is already destroyed, so this destroys only the second interceptor, leaving one of
    // three.
    Destroy(Battle().GetPlayerFleet(), 2);
    Frame(10.0f);
    EXPECT_TRUE(Battle().IsEnded()); // 1/3 against 1: no minute needed
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::LOST);
}

// Checks the fighter rule's boundary on both sides, with SCOPED_TRACE naming the pass in any
// failure. One of two fighters left is exactly 0.5 and holds on; one float step below that ends
// the battle within a 10 ms frame.
TEST_F(BattleTest, FightersOnlyEndTheBattleJustBelowHalfTheOtherSideNotAtHalf)
{
    for (bool playerFighters : {true, false}) {
        SCOPED_TRACE(playerFighters);
        SIM_DeployedFleet& fighters = playerFighters ? player : enemy;
        SIM_DeployedFleet& other = playerFighters ? enemy : player;
        fighters.Clear();
        other.Clear();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(ShippedBattleWorld::Add(fighters, "fed_ai_interceptor", 300,
                                                300.0f + 50.0f * static_cast<float>(i)));
        ASSERT_TRUE(ShippedBattleWorld::Add(other, "kor_ai_gunboat", 2000, 300));
        ASSERT_TRUE(StartCustom(Scenario()));
        SIM_Fleet* fleet = playerFighters ? Battle().GetPlayerFleet() : Battle().GetEnemyFleet();
        Destroy(fleet, 1);
        ASSERT_FLOAT_EQ(fleet->GetStrengthFraction(), 0.5f);
        Frame(10.0f);
        EXPECT_FALSE(Battle().IsEnded()) << "exactly half holds on";
        SIM_Ship* survivor = fleet->GetAllShips()[1];
        survivor->startingHitPoints = std::nextafter(survivor->startingHitPoints, 0.0f);
        fleet->OnShipKilled();
        Frame(10.0f);
        EXPECT_TRUE(Battle().IsEnded()) << "no minute of stalemate needed";
        EXPECT_EQ(Battle().GetLost(), playerFighters ? SIM_Battle::LOST : SIM_Battle::WON);
        Battle().Clear();
    }
}

// Destroying the enemy gunboat leaves only its interceptor, below half of the enemy's starting
// strength, so the fighter rule gives the player the win at once.
TEST_F(BattleTest, EnemyReducedToFightersLosesBelowHalf)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_interceptor", 2000, 600));
    ASSERT_TRUE(StartCustom(Scenario()));
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    // The fighter alone holds well under half of what the enemy started with.
    ASSERT_LT(Battle().GetEnemyFleet()->GetStrengthFraction(), 0.5f);
    EXPECT_TRUE(Battle().IsEnded());
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::WON);
}

// A win pays the scenario's cost limit minus the player fleet's cost, truncated to int. For
// example, a limit of 1000 and a fleet costing 640.5 earn 359, which also becomes highestHonour[0]
// in the scenario's record.
TEST_F(BattleTest, VictoryAwardsOnlyTheImprovementOnBudget)
{
    SIM_Scenario* scenario = Scenario();
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(scenario));
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    ASSERT_EQ(Battle().GetLost(), SIM_Battle::WON);
    const int expected = static_cast<int>(static_cast<float>(scenario->GetFleetCostLimit()) - player.GetTotalCost());
    ASSERT_GT(expected, 0);
    EXPECT_EQ(Battle().GetPointsEarned(), expected);
    EXPECT_EQ(world.Scores().GetPoints(), expected);
    SIM_ScenarioScore* record = world.Scores().GetScenarioRecord("scenario1");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->beaten[0]);
    EXPECT_FALSE(record->beaten[1]);
    EXPECT_EQ(record->highestHonour[0], expected);

    // A costlier fleet wins again: nothing earned, best score kept.
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 600));
    ASSERT_TRUE(StartCustom(scenario));
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    ASSERT_EQ(Battle().GetLost(), SIM_Battle::WON);
    EXPECT_EQ(Battle().GetPointsEarned(), 0);
    EXPECT_EQ(world.Scores().GetPoints(), expected);
    EXPECT_EQ(world.Scores().GetScenarioRecord("scenario1")->highestHonour[0], expected);
}

// The scenario object is shared by all tests, so the custom flag is reset right after the deciding
// frame. It is also reset before any ASSERT that could return early.
TEST_F(BattleTest, ACustomScenarioWonEarnsNoUnlockPoints)
{
    SIM_Scenario* scenario = Scenario();
    scenario->SetCustom(true);
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(scenario));
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    scenario->SetCustom(false);
    ASSERT_EQ(Battle().GetLost(), SIM_Battle::WON);
    // Confirms the margin is positive, so zero points can only come from the custom flag.
    ASSERT_GT(static_cast<float>(scenario->GetFleetCostLimit()) - player.GetTotalCost(), 0.0f)
        << "a shipped scenario would have paid for this win";
    EXPECT_EQ(Battle().GetPointsEarned(), 0);
    EXPECT_EQ(world.Scores().GetPoints(), 0);
    SIM_ScenarioScore* record = world.Scores().GetScenarioRecord("scenario1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->highestHonour[0], 0) << "nor does it raise the best budget a later win is measured against";
}

// A local sink collects the challenge ids passed to it, and Install makes the battle report to it.
// It is uninstalled and the scenario's challenge settings are reset at the end, because both are
// shared state.
TEST_F(BattleTest, OnlineChallengesEarnNoPointsAndReportTheirAttemptAndVictory)
{
    struct Reports : SIM_ChallengeReportSink {
        std::vector<std::string> attempts, victories;
        void ReportAttempt(const std::string& id) override { attempts.push_back(id); }
        void ReportVictory(const std::string& id) override { victories.push_back(id); }
    } reports;
    SIM_ChallengeReportSink::Install(&reports);
    SIM_Scenario* scenario = Scenario();
    scenario->SetChallengeFleet(true);
    scenario->SetChallengeFile("c42");
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    // The attempt is reported as soon as Start succeeds, before any update.
    ASSERT_TRUE(Battle().Start(scenario, &player, &enemy, false));
    EXPECT_EQ(reports.attempts, std::vector<std::string>{"c42"});
    EXPECT_TRUE(reports.victories.empty());
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(10.0f);
    EXPECT_EQ(Battle().GetLost(), SIM_Battle::WON);
    EXPECT_EQ(Battle().GetPointsEarned(), 0);
    EXPECT_EQ(world.Scores().GetPoints(), 0);
    // Reported as the battle ends, before anything the result box offers;
    // leaving the battle screen later does not report it again.
    EXPECT_EQ(reports.victories, std::vector<std::string>{"c42"});
    // Another update and an explicit RecordOutcome must leave a single victory report.
    Frame(10.0f);
    Battle().RecordOutcome();
    EXPECT_EQ(reports.victories, std::vector<std::string>{"c42"});
    SIM_ChallengeReportSink::Install(nullptr);
    scenario->SetChallengeFile("");
    scenario->SetChallengeFleet(false);
}

// The tutorial is lost here, yet after RecordOutcome its record shows it beaten at the tutorial's
// own difficulty.
TEST_F(BattleTest, TutorialCountsAsBeatenWhateverTheOutcome)
{
    SIM_Scenario* tutorial = Scenario("tutorial1");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetType(), SIM_Scenario::TUTORIAL);
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 1000, 300));
    ASSERT_TRUE(StartCustom(tutorial));
    Destroy(Battle().GetPlayerFleet(), 1);
    Frame(10.0f);
    ASSERT_EQ(Battle().GetLost(), SIM_Battle::LOST);
    Battle().RecordOutcome();
    EXPECT_TRUE(world.Scores().GetScenarioRecord("tutorial1")->beaten[tutorial->GetDifficulty()]);
}

// 600 frames of 10000/600 ms make ten seconds of battle. The bounds allow the rounding of the
// summed float frame times to cost the last sample.
TEST_F(BattleTest, TenSecondsHoldNinetyNineOrOneHundredSamples)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    for (int i = 0; i < 600; ++i)
        Frame(10000.0f / 600.0f);
    const auto& samples = SIM_StatsDatabase::GetInstance().GetSamples();
    EXPECT_GE(samples.size(), 99u);
    EXPECT_LE(samples.size(), 100u);
    // Guards the front() and back() calls below. The first sample's player strength must equal the
    // fleet's current strength truncated to uint32_t.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().playerStrength,
              static_cast<uint32_t>(Battle().GetPlayerFleet()->GetCurrentStrength()));
    EXPECT_LT(samples.front().time, samples.back().time);
}

// The enemy keeps a second ship, and after 30000 ms without a kill the counter reads exactly that.
// Kill resets it to 0 at once, without waiting for the next update.
TEST_F(BattleTest, KillResetsTheTimeSinceTheLastKillAndShipsOutliveRemoval)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_interceptor", 2000, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 900));
    ASSERT_TRUE(StartCustom(Scenario()));
    Frame(30000.0f);
    EXPECT_FLOAT_EQ(Battle().GetTimeSinceLastKill(), 30000.0f);
    SIM_Ship* victim = Battle().GetEnemyFleet()->GetAllShips()[0];
    victim->Kill();
    EXPECT_FLOAT_EQ(Battle().GetTimeSinceLastKill(), 0.0f);
    // After the next frame the victim is gone from the live list but keeps its slot at index 0 of
    // the fleet's list, in the destroyed state.
    RunHeadlessBattleFrame(10.0f);
    // Out of the world, still owned by its fleet.
    const auto& live = Battle().GetEnemyFleet()->GetLiveShips();
    EXPECT_EQ(std::count(live.begin(), live.end(), victim), 0);
    EXPECT_EQ(Battle().GetEnemyFleet()->GetAllShips()[0], victim);
    EXPECT_EQ(victim->state, static_cast<unsigned int>(SIM_Ship::DESTROYED));
}

// For example, a generator with maxPoints 1000 must recharge less than 0.25 a tick, so that 200
// ticks restore under 50, which is 5%. Ships without armour modules are not counted as light
// ships.
TEST_F(BattleTest, ShippedLasersGetThroughLightArmourAndShieldsRechargeSlowly)
{
    // Armour deflects shots whose penetration is below the ship's armour
    // average (plates over module count): lasers must beat standard fighter
    // and frigate plates, and a generator must not refill itself in one think.
    ASSERT_TRUE(StartBattleFromDeploymentFile(Scenario(), kSampleFleet, SIM_Scenario::HARD));
    std::vector<const SIM_BeamWeaponModule*> beams;
    std::vector<const SIM_Ship*> lightShips;
    for (SIM_Fleet* fleet : {Battle().GetPlayerFleet(), Battle().GetEnemyFleet()}) {
        for (const SIM_Ship* ship : fleet->GetAllShips()) {
            // Standard plates only: heavy plates are meant to stop lasers.
            const auto& plates = ship->GetArmourModules();
            const bool standard = !plates.empty() && std::all_of(plates.begin(), plates.end(), [](const auto* p) {
                const std::string& name = p->GetType()->GetName();
                return name == "fighter_armour" || name == "frigate_armour";
            });
            if (standard)
                lightShips.push_back(ship);
            for (const SIM_ShipModule* m : ship->GetModules()) {
                if (const auto* beam = dynamic_cast<const SIM_BeamWeaponModule*>(m))
                    beams.push_back(beam);
                if (const auto* gen = dynamic_cast<const SIM_ShieldModule*>(m)) {
                    EXPECT_LT(gen->rechargeRate * 200.0f, gen->maxPoints * 0.05f) << ship->name;
                }
            }
        }
    }
    ASSERT_FALSE(beams.empty());
    ASSERT_FALSE(lightShips.empty());
    for (const SIM_BeamWeaponModule* beam : beams)
        for (const SIM_Ship* ship : lightShips)
            EXPECT_GE(beam->armourPenetration, ship->armourAverage) << ship->name;
}

// ---- Whole battles on the shipped data, stepped at fixed frame times ----

namespace {
// One damage event with pointers replaced by ship keys, so events from two separate runs can be
// compared. Floats are compared exactly because a replay must reproduce every value bit for bit.
struct EventLine {
    float time;
    int target;
    int attacker;
    float damage, blocked, absorbed, deflected, armour, modules;
    bool operator==(const EventLine& o) const
    {
        return time == o.time && target == o.target && attacker == o.attacker && damage == o.damage &&
               blocked == o.blocked && absorbed == o.absorbed && deflected == o.deflected && armour == o.armour &&
               modules == o.modules;
    }
};

// Gives a ship a number that does not depend on memory addresses: its index in its fleet's full
// list, plus 1000 for the enemy. A null ship maps to -1. Keys stay distinct only while a fleet has
// fewer than 1000 ships.
int ShipKey(const SIM_Ship* ship)
{
    if (!ship)
        return -1;
    const bool enemy = ship->fleet == SIM_Battle::GetInstance().GetEnemyFleet();
    const auto& all = ship->fleet ? ship->fleet->GetAllShips() : std::vector<SIM_Ship*>();
    const auto it = std::find(all.begin(), all.end(), ship);
    return (enemy ? 1000 : 0) + static_cast<int>(it - all.begin());
}

// Everything a headless run is compared on. When the start fails, it comes back with ended false
// and no events.
struct BattleRun {
    bool ended = false;
    uint32_t lost = 0;
    float battleTime = 0.0f;
    SIM_HeadlessBattle::Totals totals;
    std::vector<EventLine> events;
};

// 1.5 frames of 16.67 ms at speed 4 (x0.4): 26.67 ms of battle time a frame.
BattleRun RunScenario(SIM_HeadlessBattle& headless, const std::string& scenario, int difficulty, uint64_t seed,
                      float limitMs)
{
    BattleRun run;
    if (!headless.Start(scenario, kSampleFleet, difficulty, seed))
        return run;
    // The frame step is 16.6666 * 4 * 0.4 = 26.67 ms, and the run is reported as ended only if the
    // battle finished within limitMs.
    run.ended = headless.Run(16.6666f * 4.0f * 0.4f, limitMs);
    run.lost = SIM_Battle::GetInstance().GetLost();
    run.battleTime = SIM_HeadlessBattle::BattleTime();
    run.totals = SIM_HeadlessBattle::CollectTotals();
    // Events are copied into EventLines only after the run, while both fleets still exist for
    // ShipKey to look up.
    for (const SIM_DamageEvent& e : SIM_StatsDatabase::GetInstance().GetEvents()) {
        run.events.push_back(EventLine{e.time, ShipKey(e.target), ShipKey(e.attacker), e.damage, e.shieldBlocked,
                                       e.shieldAbsorbed, e.armourDeflected, e.armourAbsorbed, e.moduleDamage});
    }
    return run;
}

BattleRun RunScenario1(SIM_HeadlessBattle& headless, int difficulty, uint64_t seed, float limitMs)
{
    return RunScenario(headless, "scenario1", difficulty, seed, limitMs);
}

// Fifteen minutes of battle time: far more than a fight of these fleets takes.
constexpr float kBattleLimitMs = 15.0f * 60.0f * 1000.0f;
} // namespace

// The parameter is the difficulty passed to each run.
class HeadlessBattleTest : public BattleTest, public ::testing::WithParamInterface<int> {};

// Three seeds per difficulty. Each run must end, be won or lost, have both sides shoot, and
// destroy at least one ship with over 100 points of damage reaching modules.
TEST_P(HeadlessBattleTest, Scenario1EndsWithAResult)
{
    for (uint64_t seed : {1u, 2u, 3u}) {
        const BattleRun run = RunScenario1(world.Headless(), GetParam(), seed, kBattleLimitMs);
        EXPECT_TRUE(run.ended) << "seed " << seed << " still running after " << run.battleTime << " ms";
        EXPECT_TRUE(run.lost == SIM_Battle::WON || run.lost == SIM_Battle::LOST) << "seed " << seed;
        EXPECT_FALSE(run.events.empty()) << "seed " << seed << ": nobody fired";
        // Weapons must get through shields and armour: a side lost ships to
        // damage that reached the modules.
        EXPECT_GT(run.totals.shipsLost[0] + run.totals.shipsLost[1], 0) << "seed " << seed;
        EXPECT_GT(run.totals.hullDamageDealt[0] + run.totals.hullDamageDealt[1], 100.0f) << "seed " << seed;
        EXPECT_GT(run.totals.shots[0], 0) << "seed " << seed;
        EXPECT_GT(run.totals.shots[1], 0) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, HeadlessBattleTest,
                         ::testing::Values(SIM_Scenario::EASY, SIM_Scenario::MEDIUM, SIM_Scenario::HARD));

// Covers every scenario in the list, at least six, on all three difficulties with seeds 11 and 12.
// The names are copied first, so the loop does not hold scenario pointers across the runs.
TEST_F(BattleTest, EveryShippedScenarioEndsOnEveryDifficultyAndReplaysItsSeed)
{
    std::vector<std::string> names;
    for (const SIM_Scenario* scenario : SIM_Scenario::GetList())
        names.push_back(scenario->GetName());
    ASSERT_GE(names.size(), 6u);
    for (const std::string& name : names) {
        for (int difficulty : {SIM_Scenario::EASY, SIM_Scenario::MEDIUM, SIM_Scenario::HARD}) {
            for (uint64_t seed : {11u, 12u}) {
                const BattleRun run = RunScenario(world.Headless(), name, difficulty, seed, kBattleLimitMs);
                const std::string where = name + " difficulty " + std::to_string(difficulty) + " seed " +
                                          std::to_string(seed);
                EXPECT_TRUE(run.ended) << where << " still running after " << run.battleTime << " ms";
                EXPECT_FALSE(run.events.empty()) << where << ": nobody fired";
                // Only seed 11 on HARD is run a second time, once per scenario, and it must give
                // the same result, battle time and events.
                if (seed != 11u || difficulty != SIM_Scenario::HARD)
                    continue;
                const BattleRun again = RunScenario(world.Headless(), name, difficulty, seed, kBattleLimitMs);
                EXPECT_EQ(again.lost, run.lost) << where;
                EXPECT_EQ(again.battleTime, run.battleTime) << where;
                EXPECT_TRUE(again.events == run.events) << where << " replayed differently";
            }
        }
    }
}

// The per-weapon-class totals must add up to the damage events with flag equal to 1 and a weapon
// set, and their kills to both sides' ship losses.
TEST_F(BattleTest, WeaponClassTotalsAccountForEveryHitAndEveryLoss)
{
    const BattleRun run = RunScenario1(world.Headless(), SIM_Scenario::EASY, 5, kBattleLimitMs);
    ASSERT_TRUE(run.ended);
    int hits = 0, kills = 0;
    for (const SIM_HeadlessBattle::WeaponClassTotals& w : SIM_HeadlessBattle::CollectWeaponClassTotals()) {
        EXPECT_FALSE(w.className.empty());
        hits += w.hits;
        kills += w.kills;
    }
    int weaponEvents = 0;
    for (const SIM_DamageEvent& e : SIM_StatsDatabase::GetInstance().GetEvents())
        weaponEvents += (e.flag == 1 && e.weapon) ? 1 : 0;
    EXPECT_GT(hits, 0);
    EXPECT_EQ(hits, weaponEvents);
    EXPECT_EQ(kills, run.totals.shipsLost[0] + run.totals.shipsLost[1]);
}

// Two runs of scenario1 on MEDIUM with seed 42 and the same frame steps. The ASSERT inside the
// loop stops at the first event that differs and reports its index.
TEST_F(BattleTest, SameSeedAndFramesReplayEventForEvent)
{
    const BattleRun first = RunScenario1(world.Headless(), SIM_Scenario::MEDIUM, 42, kBattleLimitMs);
    const BattleRun second = RunScenario1(world.Headless(), SIM_Scenario::MEDIUM, 42, kBattleLimitMs);
    ASSERT_FALSE(first.events.empty());
    EXPECT_EQ(first.lost, second.lost);
    EXPECT_FLOAT_EQ(first.battleTime, second.battleTime);
    ASSERT_EQ(first.events.size(), second.events.size());
    for (size_t i = 0; i < first.events.size(); ++i)
        ASSERT_TRUE(first.events[i] == second.events[i]) << "first difference at event " << i;
}

TEST_F(BattleTest, ClearFreesTheShipsAndEmptiesEveryList)
{
    // The retreat flag is set before the start so the test can check that Start clears it.
    GUI_BattleGUI::GetInstance().generalRetreat = true;
    ASSERT_TRUE(StartBattleFromDeploymentFile(Scenario(), kSampleFleet, SIM_Scenario::EASY));
    EXPECT_FALSE(GUI_BattleGUI::GetInstance().generalRetreat);
    // A default event is recorded so that Clear has a non-empty event list to empty.
    SIM_DamageEvent event;
    SIM_StatsDatabase::GetInstance().RecordEvent(event);
    Battle().Clear();
    EXPECT_FALSE(Battle().IsStarted());
    EXPECT_EQ(Battle().GetPlayerFleet(), nullptr);
    EXPECT_EQ(Battle().GetEnemyFleet(), nullptr);
    EXPECT_TRUE(GetLiveShips().empty());
    EXPECT_TRUE(SIM_Ship::GetAllShips().empty());
    EXPECT_TRUE(SIM_StatsDatabase::GetInstance().GetEvents().empty());
    for (int i = 0; i < ShipUpdateScheduler::kBuckets; ++i)
        EXPECT_TRUE(ShipUpdateScheduler::GetInstance().GetBucket(i).ships.empty());
    // Stepping a cleared battle does nothing.
    RunHeadlessBattleFrame(16.0f);
    EXPECT_FALSE(Battle().IsEnded());
}

namespace {

// Switches the ship grid off for its scope and back on when the scope ends, so searches fall back
// to walking the ship lists.
struct GridOff {
    GridOff() { SIM_ShipGrid::GetInstance().SetEnabled(false); }
    ~GridOff() { SIM_ShipGrid::GetInstance().SetEnabled(true); }
};

// Compared exactly: the grid and the list walk must lead to the same floats, not merely close
// ones.
struct Snapshot {
    std::vector<float> positions;
    std::vector<float> damage;
    bool operator==(const Snapshot& o) const { return positions == o.positions && damage == o.damage; }
};

// A crowded battle of every class on both sides, with fighter squadrons.
Snapshot RunCrowdedBattle(ShippedBattleWorld& world)
{
    static const char* const player[] = {"fed_ai_battlecruiser", "fed_ai_gunboat", "fed_ai_interceptor",
                                         "fed_ai_escort", "fed_ai_raider", "fed_ai_bomber"};
    static const char* const enemy[] = {"kor_ai_battlecruiser", "kor_ai_gunboat", "kor_ai_interceptor",
                                        "kor_ai_escort", "kor_ai_raider", "kor_ai_bomber"};
    SIM_DeployedFleet p, e;
    for (int i = 0; i < 36; ++i) {
        const float x = 30.0f * static_cast<float>(i / 9), y = 60.0f * static_cast<float>(i % 9);
        // Every fourth ship, starting at i = 2, gets 3 instead of 1 as the fifth argument, and the
        // last argument is i + 1.
        ShippedBattleWorld::Add(p, player[i % 6], 900.0f + x, 700.0f + y, i % 4 == 2 ? 3 : 1, i + 1);
        ShippedBattleWorld::Add(e, enemy[i % 6], 1500.0f - x, 700.0f + y, i % 4 == 2 ? 3 : 1, i + 1);
    }
    Snapshot out;
    // If the start fails, the empty snapshot fails the test's check on the damage count.
    if (!world.Headless().StartCustom(SIM_Scenario::FindByName("scenario2"), p, e, 11))
        return out;
    // At most 1500 frames of 13.336 ms, about 20 seconds of battle time, stopping early when the
    // battle ends.
    for (int frame = 0; frame < 1500 && !SIM_Battle::GetInstance().IsEnded(); ++frame)
        SIM_HeadlessBattle::Frame(16.67f * 0.4f * 2.0f);
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    // Each ship's x, y and state are recorded in fleet-list order, so two runs line up ship by
    // ship.
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()})
        for (const SIM_Ship* ship : fleet->GetAllShips()) {
            out.positions.push_back(ship->x);
            out.positions.push_back(ship->y);
            out.positions.push_back(static_cast<float>(ship->state));
        }
    for (const SIM_DamageEvent& event : SIM_StatsDatabase::GetInstance().GetEvents())
        out.damage.push_back(event.damage);
    // Cleared here so that the second run in the test starts from an empty battle.
    SIM_Battle::GetInstance().Clear();
    return out;
}

} // namespace

// The same crowded battle is run with the grid and then without it. More than 2000 grid searches
// in the first run and none in the second show which path each run took. The snapshots must then
// match exactly.
TEST_F(BattleTest, SearchesThroughTheShipGridChooseExactlyAsTheListWalks)
{
    SIM_ShipGrid::GetInstance().ResetSearchCount();
    const Snapshot withGrid = RunCrowdedBattle(world);
    EXPECT_GT(SIM_ShipGrid::GetInstance().GetSearchCount(), 2000) << "the grid must serve the searches";
    Snapshot walked;
    {
        GridOff off;
        SIM_ShipGrid::GetInstance().ResetSearchCount();
        walked = RunCrowdedBattle(world);
        EXPECT_EQ(SIM_ShipGrid::GetInstance().GetSearchCount(), 0);
    }
    // Checked after the grid is re-enabled, so a fight too small to prove anything fails the test.
    ASSERT_GT(withGrid.damage.size(), 100u) << "the fleets must fight";
    EXPECT_TRUE(withGrid == walked);
}

// 60 frames of 50 ms make 3000 ms of battle, which leaves at least 29 samples. The following 600
// frames, 30 seconds after the end, must add none.
TEST_F(BattleTest, StrengthSamplesStopWhenTheBattleEnds)
{
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_gunboat", 300, 300));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 2000, 300));
    ASSERT_TRUE(StartCustom(Scenario()));
    for (int i = 0; i < 60; ++i)
        Frame(50.0f);
    Destroy(Battle().GetEnemyFleet(), 1);
    Frame(50.0f);
    ASSERT_TRUE(Battle().IsEnded());
    const size_t atEnd = SIM_StatsDatabase::GetInstance().GetSamples().size();
    EXPECT_GE(atEnd, 29u);
    for (int i = 0; i < 600; ++i)
        Frame(50.0f);
    EXPECT_EQ(SIM_StatsDatabase::GetInstance().GetSamples().size(), atEnd);
}
