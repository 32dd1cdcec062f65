/*
 * Tests radiation doses and the general retreat. A radiation dose added to a ship burns module
 * hitpoints on each Think until the dose is gone, and BurnTotal gives the same total without a
 * ship. The retreat tests start scenario1 from the sample deployment on easy, set every player
 * ship ACTIVE, and reset the retreat manager afterwards because it is one shared instance. A
 * retreat ends when every ship has jumped out, when its timer passes the limit, or at once when no
 * ship has an engine, and any ship left behind is destroyed.
 */
#include "sim/SIM_RetreatManager.h"

#include "ShippedBattleWorld.h"
#include "modules/ModuleTestWorld.h"
#include "TestDesignFile.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/modules/SIM_TacticalModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
const char* const kSampleFleet = "data/sample deployment/deployed.txt";

// Sets the frame time and then runs a single battle update at that time.
void BattleFrame(float ms)
{
    GUI_BattleGUI::GetInstance().SetFrameTime(ms);
    SIM_Battle::GetInstance().Update();
}
} // namespace

// A dose of 10 at decay 0.5 burns 5, 2.5 and 1.25 on three Thinks, 8.75 in all.
TEST(RadiationTest, ADoseBurnsHalvingEachThinkUntilBelowOne)
{
    ModuleTestWorld world;
    SIM_Ship* ship = world.Build("bigtarget", 500.0f, 500.0f);
    const float start = ModuleTestWorld::ModuleHitpoints(ship);
    SIM_RadiationManager* radiation = ship->GetRadiationManager();
    radiation->AddRadiation(10.0f, 0.5f);
    const float burns[] = {5.0f, 2.5f, 1.25f};
    float taken = 0.0f;
    for (float burn : burns) {
        ship->Think();
        taken += burn;
        EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(ship), start - taken);
    }
    // The next burn would be 0.625: the dose is gone.
    EXPECT_TRUE(radiation->GetDoses().empty());
    ship->Think();
    EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(ship), start - taken);
    // The designer's figure is the same burn; a dose of exactly 1 still burns.
    EXPECT_FLOAT_EQ(SIM_RadiationManager::BurnTotal(10.0f, 0.5f), taken);
    // 4 at 0.5 burns 2, then 1, which still burns because it is not below one, for 3 in all.
    EXPECT_FLOAT_EQ(SIM_RadiationManager::BurnTotal(4.0f, 0.5f), 3.0f);
    // Decay 1 would never shrink the dose, so it burns its whole 4 once.
    EXPECT_FLOAT_EQ(SIM_RadiationManager::BurnTotal(4.0f, 1.0f), 4.0f);
    EXPECT_NE(radiation->GetLastEffectPoint(), nullptr);

    // A dose that would never shrink burns once and goes.
    radiation->AddRadiation(4.0f, 1.0f);
    ship->Think();
    ship->Think();
    EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(ship), start - taken - 4.0f);
    EXPECT_TRUE(radiation->GetDoses().empty());

    // Damage and decay must both be above 0 for a dose to be added at all.
    const struct { float damage, decay; bool added; } doses[] = {{10.0f, 0.0f, false}, {10.0f, -0.5f, false}, {0.0f, 0.5f, false}, {10.0f, 0.01f, true}};
    for (const auto& d : doses) {
        radiation->AddRadiation(d.damage, d.decay);
        EXPECT_EQ(radiation->GetDoses().size(), d.added ? 1u : 0u) << d.damage << " decayed by " << d.decay;
        EXPECT_EQ(SIM_RadiationManager::BurnTotal(d.damage, d.decay) > 0.0f, d.added);
    }
}

// Starts a fresh battle for each test and forces every player ship ACTIVE before the retreat
// begins.
class RetreatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartBattleFromDeploymentFile(SIM_Scenario::FindByName("scenario1"), kSampleFleet,
                                                  SIM_Scenario::EASY));
        for (SIM_Ship* ship : Player().GetAllShips())
            ship->state = SIM_Ship::ACTIVE;
    }
    void TearDown() override { SIM_RetreatManager::GetInstance().Reset(); }
    SIM_Fleet& Player() { return *SIM_Battle::GetInstance().GetPlayerFleet(); }

    ShippedBattleWorld world;
};

TEST_F(RetreatTest, ShipsThatJumpOutAreRetreatedAndTheRetreatEndsWhenNoneIsLeft)
{
    SIM_RetreatManager& retreat = SIM_RetreatManager::GetInstance();
    EXPECT_FALSE(retreat.IsActive());
    // Beginning a retreat sets the GUI's general retreat flag and marks the battle's retreat as
    // under way.
    retreat.Begin();
    EXPECT_TRUE(GUI_BattleGUI::GetInstance().generalRetreat);
    EXPECT_TRUE(SIM_Battle::GetInstance().IsRetreatUnderWay());

    // A ship on the retreat heading jumps; the warp-out takes 600 ms and
    // leaves it retreated, no longer on the field.
    SIM_Ship* first = Player().GetAllShips().front();
    // Once the retreat is under way, the tactical module chooses RETREAT mode.
    first->tacticalModule->EvaluateMode();
    ASSERT_EQ(first->tacticalModule->GetMode(), SIM_TacticalModule::RETREAT);
    // Facing 270 with no drag, a single 12 ms step takes the ship off the field and arms its
    // warp-out.
    first->SetAngle(270.0f);
    first->drag = 0.0f;
    GUI_BattleGUI::GetInstance().SetFrameTime(12.0f);
    first->FrameStep();
    ASSERT_EQ(first->state, static_cast<unsigned int>(SIM_Ship::OFF_FIELD));
    ASSERT_TRUE(first->warpOutArmed);
    // 300 + 300 ms is exactly 600 ms, which is not yet past the warp-out, so one more millisecond
    // is needed to leave the ship RETREATED.
    GUI_BattleGUI::GetInstance().SetFrameTime(300.0f);
    first->FrameStep();
    first->FrameStep();
    EXPECT_EQ(first->state, static_cast<unsigned int>(SIM_Ship::OFF_FIELD));
    GUI_BattleGUI::GetInstance().SetFrameTime(1.0f);
    first->FrameStep();
    EXPECT_EQ(first->state, static_cast<unsigned int>(SIM_Ship::RETREATED));

    // Others still to go: the battle waits.
    BattleFrame(12.0f);
    EXPECT_TRUE(retreat.IsActive());
    // The remaining ships finish their jump directly, so the next frame finds nobody left to wait
    // for.
    for (SIM_Ship* ship : Player().GetAllShips())
        if (ship->state != SIM_Ship::RETREATED)
            ship->CompleteRetreatJump();
    BattleFrame(12.0f);
    EXPECT_FALSE(retreat.IsActive());
    EXPECT_TRUE(SIM_Battle::GetInstance().IsEnded());
    EXPECT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::RETREATED);
    for (const SIM_Ship* ship : Player().GetAllShips())
        EXPECT_EQ(ship->state, static_cast<unsigned int>(SIM_Ship::RETREATED)) << "nobody left behind";
}

TEST_F(RetreatTest, AfterFortyEightSecondsTheRetreatEndsAndTheShipsLeftBehindAreLost)
{
    SIM_RetreatManager& retreat = SIM_RetreatManager::GetInstance();
    retreat.Begin();
    // 48000 ms x 2.5 = 120000: not yet past the limit.
    for (int i = 0; i < 48; ++i)
        BattleFrame(1000.0f);
    // After 48 frames of 1000 ms, the timer equals the limit exactly, so the retreat is still
    // active.
    EXPECT_FLOAT_EQ(retreat.GetTimer(), SIM_RetreatManager::kTimeLimit);
    EXPECT_TRUE(retreat.IsActive());
    EXPECT_FALSE(SIM_Battle::GetInstance().IsEnded());
    // A single extra millisecond passes the limit: the retreat ends, the timer goes back to 0, and
    // every ship still on the field is destroyed.
    BattleFrame(1.0f);
    EXPECT_FALSE(retreat.IsActive());
    EXPECT_FLOAT_EQ(retreat.GetTimer(), 0.0f);
    EXPECT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::RETREATED);
    for (const SIM_Ship* ship : Player().GetAllShips()) {
        EXPECT_TRUE(ship->IsDead());
        EXPECT_EQ(ship->state, static_cast<unsigned int>(SIM_Ship::DESTROYED));
    }
    // A new battle starts with no retreat under way.
    retreat.Begin();
    ASSERT_TRUE(StartBattleFromDeploymentFile(SIM_Scenario::FindByName("scenario1"), kSampleFleet,
                                              SIM_Scenario::EASY));
    EXPECT_FALSE(retreat.IsActive());
    EXPECT_FALSE(GUI_BattleGUI::GetInstance().generalRetreat);
}

TEST_F(RetreatTest, AFleetWithoutEnginesEndsItsRetreatAtOnceAndIsLost)
{
    // The test design holds only a frigate crew module, so it has no engine.
    WriteTestDesign(world.Dir(), "t_noengine", "fed_frigate", {"frigate_crew"});
    SIM_ShipDesign* engineless = SIM_ShipDesign::Find("t_noengine");
    ASSERT_NE(engineless, nullptr);
    ASSERT_EQ(engineless->CountModulesOfClass("SIM_EngineModule"), 0);
    SIM_RetreatManager& retreat = SIM_RetreatManager::GetInstance();
    retreat.Begin();
    // With engines the fleet is waited for.
    BattleFrame(12.0f);
    EXPECT_TRUE(retreat.IsActive());
    // Nobody can leave: nobody is waited for, and everyone is lost.
    std::vector<SIM_ShipDesign*> designs;
    // Every player ship is given the engineless design, and the real designs are kept so they can
    // be put back at the end.
    for (SIM_Ship* ship : Player().GetAllShips()) {
        designs.push_back(ship->design);
        ship->design = engineless;
    }
    // With no ship able to leave, the very next frame ends the retreat and destroys every ship.
    BattleFrame(12.0f);
    EXPECT_FALSE(retreat.IsActive());
    EXPECT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::RETREATED);
    for (size_t i = 0; i < designs.size(); ++i) {
        SIM_Ship* ship = Player().GetAllShips()[i];
        EXPECT_EQ(ship->state, static_cast<unsigned int>(SIM_Ship::DESTROYED));
        ship->design = designs[i];
    }
}

TEST_F(RetreatTest, ShipsWithEnginesFlyOffTheFieldAndTheRetreatWaitsForThem)
{
    SIM_RetreatManager& retreat = SIM_RetreatManager::GetInstance();
    retreat.Begin();
    // Whole battle frames: the ships turn to the map's edge and jump out.
    float elapsed = 0.0f;
    // After the first whole frame the retreat must still be waiting for ships with engines.
    RunHeadlessBattleFrame(16.67f);
    EXPECT_TRUE(retreat.IsActive()) << "nobody was waited for";
    // The loop stops at 60 s of frames so a retreat that never ends cannot hang the test; ending
    // before 48 s shows it ended by jumps and not by the time limit.
    while (!SIM_Battle::GetInstance().IsEnded() && elapsed < 60000.0f) {
        RunHeadlessBattleFrame(16.67f);
        elapsed += 16.67f;
    }
    ASSERT_TRUE(SIM_Battle::GetInstance().IsEnded());
    EXPECT_LT(elapsed, 48000.0f) << "the retreat ran out of time";
    EXPECT_EQ(SIM_Battle::GetInstance().GetLost(), SIM_Battle::RETREATED);
    for (const SIM_Ship* ship : Player().GetAllShips())
        EXPECT_EQ(ship->state, static_cast<unsigned int>(SIM_Ship::RETREATED)) << ship->name;
}
