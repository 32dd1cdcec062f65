/*
 * Tests SIM_Fleet, which turns a deployed-fleet description into ships, fighter squadrons and
 * strength totals, and SIM_FighterSquadron, which places its members and picks a leader. Each test
 * links a player and an enemy fleet as opponents, fills a SIM_DeployedFleet from shipped designs,
 * and builds only the enemy from it. The second argument of BuildFromDeployment decides whether
 * the ships join the ShipUpdateScheduler. Later tests set ship fields such as state, position or
 * deadFlag directly, then call OnShipKilled, Reassess or UpdateClassPresence to make the fleet
 * recompute.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedBattleWorld.h"
#include "engine/RandomTables.h"
#include "sim/SIM_FighterSquadron.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/ShipUpdateScheduler.h"
#include "support/ExpectedAssertions.h"

namespace {
class FleetTest : public ::testing::Test {
protected:
    // The random tables are set up before any fleet is built.
    void SetUp() override { InitRandomTables(); }
    void TearDown() override
    {
        // Fleets go before the content they were built from.
        player.reset();
        enemy.reset();
        // The scheduler and removal queue are process-wide, so they are emptied to keep ships from
        // one test out of the next.
        ShipUpdateScheduler::GetInstance().Clear();
        GetRemovalQueue().clear();
    }

    // Links the two fleets as each other's opponent before either is built.
    void MakePair()
    {
        player = std::make_unique<SIM_Fleet>();
        enemy = std::make_unique<SIM_Fleet>();
        player->SetOpponent(enemy.get());
        enemy->SetOpponent(player.get());
    }

    // Declared before the fleets, so it is destroyed after them, matching the order TearDown
    // keeps.
    ShippedBattleWorld world;
    std::unique_ptr<SIM_Fleet> player;
    std::unique_ptr<SIM_Fleet> enemy;
};
} // namespace

TEST_F(FleetTest, SingleRecordsBuildShipsWithTotals)
{
    SIM_DeployedFleet deployed;
    // The last argument is the ship id the built ship keeps, checked as 7 below.
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 500, 600, 1, 7));
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_battlecruiser", 800, 300, 1, 8));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);

    ASSERT_EQ(enemy->GetAllShips().size(), 2u);
    EXPECT_TRUE(enemy->GetSquadrons().empty());
    // Ships keep deployment order, so index 0 is the gunboat.
    const SIM_Ship* gunboat = enemy->GetAllShips()[0];
    EXPECT_EQ(gunboat->shipId, 7);
    EXPECT_FLOAT_EQ(gunboat->x, 500.0f);
    EXPECT_FLOAT_EQ(gunboat->y, 600.0f);
    EXPECT_EQ(gunboat->fleet, enemy.get());
    EXPECT_GT(gunboat->startingHitPoints, 0.0f);

    const float sum = enemy->GetAllShips()[0]->startingHitPoints + enemy->GetAllShips()[1]->startingHitPoints;
    // Before any damage, starting and current strength both equal the summed starting hit points.
    EXPECT_FLOAT_EQ(enemy->GetStartingStrength(), sum);
    EXPECT_FLOAT_EQ(enemy->GetCurrentStrength(), sum);
    EXPECT_FLOAT_EQ(enemy->GetTotalCost(), deployed.GetTotalCost());
    ASSERT_NE(enemy->GetRace(), nullptr);
    EXPECT_EQ(enemy->GetRace()->GetName(), "korrath");
    // The battlecruiser, second in order, is the strongest ship.
    EXPECT_EQ(enemy->GetStrongestShip(), enemy->GetAllShips()[1]);
    // Not asked to: the scheduler stays empty.
    EXPECT_TRUE(ShipUpdateScheduler::GetInstance().GetBucket(0).ships.empty());
}

TEST_F(FleetTest, QuantityFiveMakesASquadronOnATwoColumnGrid)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 1000, 1000, 5));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);

    ASSERT_EQ(enemy->GetSquadrons().size(), 1u);
    const SIM_FighterSquadron* squadron = enemy->GetSquadrons()[0];
    ASSERT_EQ(squadron->GetMembers().size(), 5u);
    EXPECT_EQ(squadron->GetLeader(), squadron->GetMembers()[0]);
    // Worked example: cell = 27, so the first cell centre is 1000 - 27 + 13.5 = 986.5 on both
    // axes; member i goes in column i % 2 and row i / 2, so five members fill three rows.
    const float cell = 18.0f * 1.5f; // fighter hull size 18
    const float firstX = 1000.0f - cell + cell * 0.5f;
    const float firstY = firstX;
    for (size_t i = 0; i < 5; ++i) {
        const SIM_Ship* s = squadron->GetMembers()[i];
        EXPECT_EQ(s->squadron, squadron);
        const float cx = firstX + cell * static_cast<float>(i % 2);
        const float cy = firstY + cell * static_cast<float>(i / 2);
        // Jitter stays within half a cell of the cell centre.
        EXPECT_LE(std::fabs(s->x - cx), cell * 0.5f + 0.001f) << i;
        EXPECT_LE(std::fabs(s->y - cy), cell * 0.5f + 0.001f) << i;
    }
}

TEST_F(FleetTest, QuantityOneIsNotASquadron)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 100, 100, 1));
    MakePair();
    // True here, so the built ship is placed in scheduler bucket 0.
    enemy->BuildFromDeployment(deployed, true);
    EXPECT_TRUE(enemy->GetSquadrons().empty());
    EXPECT_EQ(enemy->GetAllShips()[0]->squadron, nullptr);
    // Asked to: the ship joins the scheduler.
    EXPECT_EQ(ShipUpdateScheduler::GetInstance().GetBucket(0).ships.size(), 1u);
}

TEST_F(FleetTest, StickTogetherFillsSixteenSlotsOnly)
{
    SIM_DeployedFleet deployed;
    auto record = std::make_shared<SIM_DeployedShip>();
    record->design = "kor_ai_interceptor";
    record->x = 1200;
    record->y = 900;
    record->quantity = 20;
    record->shipId = 1;
    // STICKTOGETHER with spacing 40 gives the squadron a formation; only 16 of the 20 fighters get
    // slots.
    record->orders.AddOrder("STICKTOGETHER", 40.0f, 0.0f);
    ASSERT_TRUE(deployed.AddShip(record));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);

    ASSERT_EQ(enemy->GetSquadrons().size(), 1u);
    SIM_FighterSquadron* squadron = enemy->GetSquadrons()[0];
    ASSERT_TRUE(squadron->HasFormation());
    // Slot 8 sits at (-40, 120) and slot 15 at (-80, 160), multiples of the spacing of 40.
    EXPECT_FLOAT_EQ(squadron->GetSlot(8).x, -40.0f);
    EXPECT_FLOAT_EQ(squadron->GetSlot(8).y, 120.0f);
    EXPECT_FLOAT_EQ(squadron->GetSlot(15).x, -80.0f);
    EXPECT_FLOAT_EQ(squadron->GetSlot(15).y, 160.0f);
    int owned = 0;
    // Counts occupied slots over all kSlots; exactly 16 are owned even though there are 20
    // fighters.
    for (int i = 0; i < SIM_FighterSquadron::kSlots; ++i)
        owned += squadron->GetSlotOwner(i) ? 1 : 0;
    EXPECT_EQ(owned, 16);
    EXPECT_EQ(squadron->GetSlotOwner(0), squadron->GetLeader());
    // Slot owners sit at their offset (jitter at most 2) behind the leader.
    const SIM_Ship* leader = squadron->GetLeader();
    const SIM_Ship* second = squadron->GetSlotOwner(1);
    ASSERT_NE(second, nullptr);
    float wx = 0, wy = 0;
    // Converts the member's formation offset to world space through the leader's sine and cosine;
    // the member should stand exactly there.
    leader->LocalToWorld(second->formationOffsetX, second->formationOffsetY, leader->sine, leader->cosine, wx, wy);
    EXPECT_NEAR(second->x, wx, 0.01f);
    EXPECT_NEAR(second->y, wy, 0.01f);
    EXPECT_NEAR(second->formationOffsetX, 40.0f, 2.0f);
}

TEST_F(FleetTest, NewLeaderIsTheEligibleMemberNearestTheCentre)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 0, 0, 3));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);
    SIM_FighterSquadron* squadron = enemy->GetSquadrons()[0];
    auto& m = squadron->GetMembers();
    m[0]->x = 0; m[0]->y = 0;
    m[1]->x = 100; m[1]->y = 0;
    m[2]->x = 300; m[2]->y = 0;
    // A set deadFlag makes the member ineligible to lead.
    m[0]->deadFlag = 1;
    squadron->Reassess();
    // Centroid of the two eligible members is 200: both are 100 away, the
    // first one found keeps it.
    EXPECT_EQ(squadron->GetLeader(), m[1]);
    m[1]->deadFlag = 1;
    m[2]->deadFlag = 1;
    squadron->Reassess();
    // With no eligible member left, the leader becomes null.
    EXPECT_EQ(squadron->GetLeader(), nullptr);
}

TEST_F(FleetTest, AHullHitOnTheLeaderHandsTheLeadOverAtOnce)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 0, 0, 3));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);
    SIM_FighterSquadron* squadron = enemy->GetSquadrons()[0];
    auto& m = squadron->GetMembers();
    ASSERT_EQ(squadron->GetLeader(), m[0]);
    // Small hits the armour soaks up leave the lead where it is; the first
    // that reaches the modules hands it over.
    bool hullHit = false;
    // Hits one point at a time, up to 10000 times, and stops at the first hit TakeHit reports as
    // true.
    for (int i = 0; i < 10000 && !hullHit; ++i) {
        hullHit = m[0]->TakeHit(nullptr, 1.0f, 1000.0f, 1000.0f, nullptr, true, 0.0f, 1.0f);
        if (!hullHit) {
            ASSERT_EQ(squadron->GetLeader(), m[0]);
        }
    }
    ASSERT_TRUE(hullHit);
    // The leader is still alive, so the handover comes from the hull hit and not from a death.
    ASSERT_FALSE(m[0]->IsDead());
    EXPECT_NE(squadron->GetLeader(), m[0]);
    EXPECT_NE(squadron->GetLeader(), nullptr);
}

TEST_F(FleetTest, UnknownDesignRecordIsSkipped)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 10, 10));
    // A record whose design went away after the fleet was read.
    auto ghost = std::make_shared<SIM_DeployedShip>();
    ghost->design = "kor_ai_gunboat";
    ASSERT_TRUE(deployed.AddShip(ghost));
    // The design is valid when AddShip checks it and renamed afterwards, so BuildFromDeployment
    // meets an unknown design, reports it once and builds only the gunboat.
    ghost->design = "no_such_design";
    MakePair();
    ExpectedAssertions ghostReported;
    enemy->BuildFromDeployment(deployed, false);
    EXPECT_EQ(ghostReported.Count(), 1);
    EXPECT_EQ(enemy->GetAllShips().size(), 1u);
}

TEST_F(FleetTest, BeatenBelowTenPercentNotAtTen)
{
    SIM_DeployedFleet deployed;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 100.0f * static_cast<float>(i), 100));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);
    auto& ships = enemy->GetAllShips();
    // With ten equal gunboats, destroying nine leaves a strength fraction of 0.1.
    for (int i = 0; i < 9; ++i)
        ships[static_cast<size_t>(i)]->state = SIM_Ship::DESTROYED;
    // OnShipKilled recomputes current strength from the ships' states.
    enemy->OnShipKilled();
    EXPECT_NEAR(enemy->GetStrengthFraction(), 0.1f, 1e-5f);
    // One ship in ten left holds exactly a tenth: not beaten yet.
    EXPECT_FALSE(enemy->IsBeaten());
    ships[9]->state = SIM_Ship::DESTROYED;
    enemy->OnShipKilled();
    EXPECT_TRUE(enemy->IsBeaten());
    EXPECT_FLOAT_EQ(enemy->GetCurrentStrength(), 0.0f);
}

TEST_F(FleetTest, NoStartingStrengthCountsAsBeatenNotNaN)
{
    MakePair();
    // An empty fleet has zero starting strength; the fraction is 0 rather than 0/0, and the fleet
    // counts as beaten.
    enemy->OnShipKilled();
    EXPECT_TRUE(enemy->IsBeaten());
    EXPECT_FLOAT_EQ(enemy->GetStrengthFraction(), 0.0f);
    // With no ships at all, HasOnlyFighters is true.
    EXPECT_TRUE(enemy->HasOnlyFighters());
    EXPECT_EQ(enemy->GetStrongestShip(), nullptr);
}

TEST_F(FleetTest, OnlyFightersIgnoresDestroyedShips)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 10, 10));
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 50, 50, 2));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);
    EXPECT_FALSE(enemy->HasOnlyFighters());
    enemy->GetAllShips()[0]->state = SIM_Ship::DESTROYED;
    // Destroying the gunboat leaves only fighters among the ships still counted.
    EXPECT_TRUE(enemy->HasOnlyFighters());
}

TEST_F(FleetTest, ClassPresenceTracksActiveShipsAndTellsTheOpponent)
{
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 10, 10));
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_interceptor", 50, 50));
    MakePair();
    enemy->BuildFromDeployment(deployed, false);
    for (SIM_Ship* s : enemy->GetAllShips())
        s->state = SIM_Ship::ACTIVE;
    enemy->UpdateClassPresence();
    // The two active ships give classes 1 and 2; classes 0 and 7 are absent.
    EXPECT_TRUE(enemy->HasClass(1));
    EXPECT_TRUE(enemy->HasClass(2));
    EXPECT_FALSE(enemy->HasClass(0));
    EXPECT_FALSE(enemy->HasClass(7));
    // A retreated ship no longer counts toward class presence.
    enemy->GetAllShips()[1]->state = SIM_Ship::RETREATED;
    enemy->UpdateClassPresence();
    EXPECT_FALSE(enemy->HasClass(2));
}

TEST_F(FleetTest, LiveShipListsHaveNoDuplicates)
{
    MakePair();
    SIM_DeployedFleet deployed;
    ASSERT_TRUE(ShippedBattleWorld::Add(deployed, "kor_ai_gunboat", 10, 10));
    enemy->BuildFromDeployment(deployed, false);
    SIM_Ship* s = enemy->GetAllShips()[0];
    enemy->AddLiveShip(s);
    // The list holds one entry after AddLiveShip, so the ship is not listed twice.
    EXPECT_EQ(enemy->GetLiveShips().size(), 1u);
    enemy->RemoveLiveShip(s);
    // Removing a ship that is no longer live is harmless, and removal from the live list leaves
    // the full ship list unchanged.
    enemy->RemoveLiveShip(s);
    EXPECT_TRUE(enemy->GetLiveShips().empty());
    EXPECT_EQ(enemy->GetAllShips().size(), 1u);
}
