/*
 * Tests SIM_FleetLimits, which judges a deployed fleet against a scenario's cost, pilot and supply
 * limits, and BattleLauncher, which refuses battles loaded from files that break those limits or
 * cannot be read. Each test starts from a fixture fleet of one frigate and three fighters with
 * generous limits, then tightens one limit at a time to its exact boundary. A fresh
 * SIM_FleetLimits is built after each scenario change rather than reused. The file-based tests
 * change a shipped scenario in place and set its limits back before asserting.
 */
#include "sim/SIM_FleetLimits.h"

#include "battle/BattleLauncher.h"
#include "sim/ShippedBattleWorld.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Fixture fleet: one frigate at (200, 400) and three fighters at (300, 400), with a cost limit of
// 100000 and a pilot limit of 100, so no limit is reached until a test lowers one.
class FleetLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frigate = SIM_ShipDesign::Find("fed_sample_frigate");
        fighter = SIM_ShipDesign::Find("fed_sample_fighter");
        ASSERT_NE(frigate, nullptr);
        ASSERT_NE(fighter, nullptr);
        // The fighter must report itself as a fighter, because the squadron test below expects
        // LargestSquadron to give more than one only for fighters.
        ASSERT_TRUE(fighter->IsFighter());
        ASSERT_GT(frigate->GetCost(), 1.0f);
        ASSERT_TRUE(ShippedBattleWorld::Add(fleet, "fed_sample_frigate", 200, 400));
        ASSERT_TRUE(ShippedBattleWorld::Add(fleet, "fed_sample_fighter", 300, 400, 3));
        scenario.SetFleetCostLimit(100000);
        scenario.SetPilotLimit(100);
    }
    // Truncates the float total to an int for the integer limit setters; the first test checks
    // that the costs are whole, so nothing is lost.
    int Cost() const { return static_cast<int>(fleet.GetTotalCost()); }

    ShippedBattleWorld world;
    SIM_Scenario scenario;
    SIM_DeployedFleet fleet;
    const SIM_ShipDesign* frigate = nullptr;
    const SIM_ShipDesign* fighter = nullptr;
};

} // namespace

TEST_F(FleetLimitsTest, AvailabilityIsTestedCostPilotsScenarioThenSupplies)
{
    // exact is the total cost the fleet would reach with one more frigate; a limit equal to it
    // must still allow the frigate, and one less must not.
    const int exact = static_cast<int>(fleet.GetTotalCost() + frigate->GetCost());
    // If the sum had a fraction, truncation would put exact below the true total and the boundary
    // checks would fail for the wrong reason.
    ASSERT_EQ(static_cast<float>(exact), fleet.GetTotalCost() + frigate->GetCost()) << "costs are whole numbers";
    scenario.SetFleetCostLimit(exact);
    // Leaves room for exactly one more pilot, so only the cost limit can decide the next checks.
    scenario.SetPilotLimit(fleet.GetTotalShips() + 1);
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(frigate), SIM_FleetLimits::AVAILABLE);

    scenario.SetFleetCostLimit(exact - 1);
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(frigate), SIM_FleetLimits::TOO_EXPENSIVE);
    // Both over: the cost is named first.
    scenario.SetPilotLimit(fleet.GetTotalShips());
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(frigate), SIM_FleetLimits::TOO_EXPENSIVE);
    scenario.SetFleetCostLimit(exact);
    // With cost back at the boundary, only the pilot limit fails, which shows the two codes are
    // separate and that cost is checked before pilots.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(frigate), SIM_FleetLimits::TOO_MANY_PILOTS);

    // A supply limit of 0 for a module the design carries: short of supplies,
    // unless the scenario forbids the design outright (code 4 comes first).
    scenario.SetPilotLimit(100);
    scenario.SetSupplyLimit(frigate->GetModules().front().typeName, 0);
    EXPECT_TRUE(SIM_FleetLimits(scenario, fleet).IsShortOfSupplies(frigate));
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(frigate), SIM_FleetLimits::SHORT_OF_SUPPLIES);
    scenario.AddAnomaly(SIM_Anomaly("FIGHTERS_INOPERABLE", 0.0f, false));
    scenario.SetSupplyLimit(fighter->GetModules().front().typeName, 0);
    // Both the anomaly and the zero supply limit for the fighter's module would refuse it; the
    // result is NOT_ALLOWED.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).GetAvailability(fighter), SIM_FleetLimits::NOT_ALLOWED);

    // The room left counts what the fleet already carries.
    scenario.ClearSupplyLimits();
    // Supply limits and anomalies are cleared so the supply limit set below is the only one that
    // can fail.
    scenario.ClearAnomalies();
    const std::string type = frigate->GetModules().front().typeName;
    const int need = frigate->CountModulesByTypeName(type);
    // Worked example: if the fleet already carries 3 of this module and the frigate needs 2, a
    // limit of 5 fits and 4 leaves it short.
    scenario.SetSupplyLimit(type, fleet.CountModuleType(type) + need);
    EXPECT_FALSE(SIM_FleetLimits(scenario, fleet).IsShortOfSupplies(frigate));
    scenario.SetSupplyLimit(type, fleet.CountModuleType(type) + need - 1);
    EXPECT_TRUE(SIM_FleetLimits(scenario, fleet).IsShortOfSupplies(frigate));
}

TEST_F(FleetLimitsTest, FightIsRefusedAboveALimitAndTheLastFailureNamesIt)
{
    scenario.SetFleetCostLimit(Cost());
    scenario.SetPilotLimit(fleet.GetTotalShips());
    // Exactly at both limits: the fleet may fight.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).CheckFleet(), SIM_FleetLimits::AVAILABLE);
    // FightTooltipKey maps each result code, 0 to 3, to the text key for the fight button.
    EXPECT_STREQ(SIM_FleetLimits::FightTooltipKey(0), "GUI_DEPLOYMENT_FIGHT_TOOLTIP");

    scenario.SetFleetCostLimit(Cost() - 1);
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).CheckFleet(), SIM_FleetLimits::TOO_EXPENSIVE);
    EXPECT_STREQ(SIM_FleetLimits::FightTooltipKey(1), "GUI_DEPLOYMENT_FIGHT_TOOEXPENSIVE");
    scenario.SetPilotLimit(fleet.GetTotalShips() - 1);
    // Cost is still one over but pilots are now over too, and CheckFleet reports TOO_MANY_PILOTS:
    // when several limits fail, the later check decides.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).CheckFleet(), SIM_FleetLimits::TOO_MANY_PILOTS);
    EXPECT_STREQ(SIM_FleetLimits::FightTooltipKey(2), "GUI_DEPLOYMENT_FIGHT_TOOMANYPILOTS");
    const std::string type = frigate->GetModules().front().typeName;
    scenario.SetSupplyLimit(type, fleet.CountModuleType(type) - 1);
    // A supply limit one below what the fleet carries overrides the pilot result.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).CheckFleet(), SIM_FleetLimits::SHORT_OF_SUPPLIES);
    EXPECT_STREQ(SIM_FleetLimits::FightTooltipKey(3), "GUI_DEPLOYMENT_FIGHT_TOOMANYSUPPLIES");
    // Raising the supply limit back to what the fleet carries removes only that failure, so the
    // pilot result comes back; GetAvailability, by contrast, names the first failing limit.
    scenario.SetSupplyLimit(type, fleet.CountModuleType(type));
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).CheckFleet(), SIM_FleetLimits::TOO_MANY_PILOTS);
}

TEST_F(FleetLimitsTest, EditedAIFleetsGetTenAndTwentyPercentMoreBudgetTruncated)
{
    scenario.SetFleetCostLimit(1000);
    const int expected[3] = {1000, 1100, 1200};
    // With editing on, the cost limit grows by 0%, 10% and 20% for difficulty levels 0, 1 and 2;
    // with editing off the scenario's limit stands.
    for (int level = 0; level < 3; ++level) {
        scenario.SetDifficulty(level);
        EXPECT_EQ(SIM_FleetLimits(scenario, fleet, true).CostLimit(), expected[level]);
        EXPECT_EQ(SIM_FleetLimits(scenario, fleet, false).CostLimit(), 1000);
    }
    scenario.SetFleetCostLimit(999);
    scenario.SetDifficulty(SIM_Scenario::MEDIUM);
    // 999 * 1.1 = 1098.9, truncated to 1098 rather than rounded to 1099.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet, true).CostLimit(), 1098);
}

TEST_F(FleetLimitsTest, ASquadronIsAsLargeAsCostAndPilotsAllow)
{
    const float c = fighter->GetCost();
    // Room for 3 pilots and 5 fighters' cost: 3.
    scenario.SetPilotLimit(fleet.GetTotalShips() + 3);
    // The float total is truncated to an int; with whole costs this is exact, so the limit leaves
    // room for exactly five fighters.
    scenario.SetFleetCostLimit(static_cast<int>(fleet.GetTotalCost() + 5.0f * c));
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).LargestSquadron(fighter), 3);
    // Cost for exactly 4 (<= holds at the limit).
    scenario.SetPilotLimit(fleet.GetTotalShips() + 10);
    scenario.SetFleetCostLimit(static_cast<int>(fleet.GetTotalCost() + 4.0f * c));
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).LargestSquadron(fighter), 4);
    scenario.SetFleetCostLimit(100000);
    scenario.SetPilotLimit(1000);
    // Limits far above need still cap the squadron at 16.
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).LargestSquadron(fighter), 16);
    // No room at all still gives one; other hulls are always one.
    scenario.SetFleetCostLimit(0);
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).LargestSquadron(fighter), 1);
    EXPECT_EQ(SIM_FleetLimits(scenario, fleet).LargestSquadron(frigate), 1);
}

TEST_F(FleetLimitsTest, ABattleFromAFileIsRefusedOverTheLimitsWithTheReason)
{
    // The shipped scenario is shared, so each limit changed below is set back before the next
    // check.
    SIM_Scenario* shipped = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(shipped, nullptr);
    const std::string sample = "data/sample deployment/deployed.txt";
    // An empty string from CheckFleetFile means the sample fleet passes.
    EXPECT_EQ(BattleLauncher::CheckFleetFile(shipped, sample, SIM_Scenario::EASY), "");

    const int saved = shipped->GetFleetCostLimit();
    shipped->SetFleetCostLimit(10);
    // With a cost limit of 10, the refusal text must name that limit.
    const std::string refused = BattleLauncher::CheckFleetFile(shipped, sample, SIM_Scenario::HARD);
    shipped->SetFleetCostLimit(saved);
    EXPECT_NE(refused.find("over the limit of 10"), std::string::npos) << refused;
    // A missing file also gives a non-empty reason.
    EXPECT_NE(BattleLauncher::CheckFleetFile(shipped, "no such file.txt", 0), "");

    BattleLaunchRequest request;
    ASSERT_TRUE(BattleLauncher::ParseRequest("scenario1", request));
    shipped->SetPilotLimit(1);
    std::string error;
    // Launch must refuse with a pilot limit of 1, put a reason mentioning pilots into error, and
    // leave the battle unstarted.
    EXPECT_FALSE(BattleLauncher::Launch(request, sample, &error));
    shipped->SetPilotLimit(20);
    EXPECT_NE(error.find("pilots"), std::string::npos) << error;
    EXPECT_FALSE(SIM_Battle::GetInstance().IsStarted());
}

// What a battle from the command line cannot start on is said once, for
// what it is, in the log and in the line for the terminal alike: an unknown
// scenario shown as every refused value is (its first 80 characters, no
// control byte), a fleet file that is not there as no such file, random
// bytes as no deployment, one that holds no ship as that. The log is never
// sent to itself.
TEST_F(FleetLimitsTest, ABattleThatCannotStartSaysWhyOnceWithTheValueShownSafely)
{
    // Expected display: the first 10 characters plus 70 'x' make the first 80 characters, followed
    // by an ellipsis; the remaining 'x' are cut.
    const std::string shown = "?]0;pwned?" + std::string(70, 'x') + "...";
    {
        ScopedErrorLog log;
        BattleLaunchRequest request;
        request.scenario = "\x1b]0;pwned\x07" + std::string(200, 'x');
        std::string error;
        EXPECT_FALSE(BattleLauncher::Launch(request, "", &error));
        // The terminal line and the log line carry the same shortened value.
        EXPECT_EQ(error, "No such scenario for --battle: " + shown);
        EXPECT_EQ(log.Count("Failed to locate scenario:[ " + shown + " ]"), 1) << log.Text();
        // Exactly one log line shows the failure is reported once, not once by each layer it
        // passes through.
        EXPECT_EQ(log.Lines(), 1) << log.Text();
    }
    BattleLaunchRequest request;
    ASSERT_TRUE(BattleLauncher::ParseRequest("scenario1", request));
    const TempDir dir;
    // empty.txt has a config section but no ship; noise.txt holds 20 bytes of non-text content
    // with no section header.
    dir.Write("empty.txt", "[config]\nfleetname = Nobody\n");
    dir.Write("noise.txt", std::string("\x89PNG\r\n\x1a\n\x01\x02\x03 no fleet", 20));
    // Each case pairs a fleet file with the single log line its refusal must write.
    const struct {
        std::string file, line;
    } cases[] = {
        {dir.File("gone.txt"), "Player fleet: no such file: " + dir.File("gone.txt")},
        {dir.File("noise.txt"),
         dir.File("noise.txt") + ": no [config] or ship section, not a deployment (damaged): no ship read"},
        {dir.File("empty.txt"), "Player fleet holds no ship that can fight here: " + dir.File("empty.txt")},
    };
    for (const auto& c : cases) {
        ScopedErrorLog log;
        std::string error;
        EXPECT_FALSE(BattleLauncher::Launch(request, c.file, &error));
        EXPECT_EQ(log.Count(c.line), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        // The error must name the file itself rather than send the user elsewhere with "see".
        EXPECT_EQ(error.find("see "), std::string::npos) << error;
        EXPECT_FALSE(SIM_Battle::GetInstance().IsStarted());
    }
    std::string error;
    EXPECT_FALSE(BattleLauncher::Launch(request, dir.File("noise.txt"), &error));
    // For noise.txt the terminal line is shorter than its log line, while for a missing file both
    // lines match.
    EXPECT_EQ(error, "Player fleet: not a deployment (damaged): " + dir.File("noise.txt"));
    EXPECT_FALSE(BattleLauncher::Launch(request, dir.File("gone.txt"), &error));
    EXPECT_EQ(error, "Player fleet: no such file: " + dir.File("gone.txt"));
}

TEST_F(FleetLimitsTest, EveryScenarioShipsASampleDeploymentWithinItsLimits)
{
    int checked = 0;
    for (SIM_Scenario* s : SIM_Scenario::GetList()) {
        // A scenario with no file path is the fixture's own, not a shipped one.
        if (s->GetFilePath().empty())
            continue; // the fixture's own
        ++checked;
        // Each shipped scenario must have a sample deployment named after it.
        const std::string sample = "data/sample deployment/" + s->GetName() + ".txt";
        SIM_DeployedFleet sampleFleet;
        ASSERT_TRUE(sampleFleet.LoadForRace(sample, s, std::string())) << sample;
        EXPECT_FALSE(sampleFleet.GetShips().empty()) << sample;
        EXPECT_EQ(SIM_FleetLimits(*s, sampleFleet).CheckFleet(), SIM_FleetLimits::AVAILABLE) << sample;
    }
    // At least six scenarios must be checked, so an empty or mostly skipped list cannot pass.
    EXPECT_GE(checked, 6);
}
