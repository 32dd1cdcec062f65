/*
 * Tests the tactical module a ship carries: how it reads its orders, when it switches between
 * attack, withdraw, retreat and docked modes, and where it then sets the ship's destination and
 * throttle. The fixture builds ships in a ModuleTestWorld, gives each tactical module the
 * fixture's 200 ms think step and refreshes its orders before a test acts on it. Plan forces a
 * movement plan by pushing the move timer past due. EvaluateMode is called directly when only the
 * mode change is under test. The last test uses a SupportWorld and the comms singleton to count
 * radio messages, and resets the queue before and after.
 */
#include <gtest/gtest.h>

#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_ShipOrder.h"
#include "sim/modules/ModuleTestWorld.h"
#include "sim/modules/SIM_TacticalModule.h"
#include "sim/modules/SupportWorld.h"

#include <algorithm>
#include <string>

namespace {

using Tactics = SIM_TacticalModule;

class TacticalModuleTest : public ::testing::Test {
protected:
    // Builds a gunship for the test's own side. Tests pass true as the fourth argument for the
    // ships it fights. The think step is set before RefreshOrders so that orders given to Build,
    // such as CAUTIOUS or FORMATION, are read before any check.
    SIM_Ship* Gunship(float x, float y, std::unique_ptr<SIM_ShipOrders> orders = nullptr)
    {
        SIM_Ship* ship = world.Build("gunship", x, y, false, std::move(orders));
        ship->tacticalModule->SetThinkTime(&step);
        ship->tacticalModule->RefreshOrders();
        return ship;
    }

    // The order's first value is the health fraction at which the ship withdraws: with 0.5 it
    // attacks at 0.8 health and withdraws at 0.4, and with 0 it keeps attacking even at 0.05.
    static std::unique_ptr<SIM_ShipOrders> Cautious(float level)
    {
        auto orders = std::make_unique<SIM_ShipOrders>();
        orders->AddOrder("CAUTIOUS", level, 0.0f);
        return orders;
    }

    // A plan is due at the next think.
    static void Plan(SIM_Ship* ship)
    {
        // 5000 ms is beyond the 3000 ms re-pick interval the fighter test shows, so this Think
        // always plans.
        ship->tacticalModule->moveTimer = 5000.0f;
        ship->tacticalModule->Think();
    }

    ModuleTestWorld world;
    // Each Think advances the module's timers by this many milliseconds.
    float step = 200.0f;
};

// The tactical module is the ship's first module, starts in ATTACK and looks at the world's enemy
// fleet. Only the fighter design sets isFighter.
TEST_F(TacticalModuleTest, EveryShipGetsOneReadingItsOrders)
{
    SIM_Ship* ship = Gunship(0, 0);
    ASSERT_NE(ship->tacticalModule, nullptr);
    EXPECT_EQ(ship->GetModules().front(), ship->tacticalModule);
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::ATTACK);
    EXPECT_EQ(ship->tacticalModule->enemyFleet, &world.Enemy());
    EXPECT_FALSE(ship->tacticalModule->isFighter);
    EXPECT_TRUE(world.Build("fighter", 0, 0)->tacticalModule->isFighter);
}

// The enemy is built so that the attack has something to stay on.
TEST_F(TacticalModuleTest, RetreatThresholdZeroNeverRetreats)
{
    world.Build("gunship", 1500, 500, true);
    SIM_Ship* ship = Gunship(1000, 500, Cautious(0.0f));
    ship->healthFraction = 0.05f;
    ship->tacticalModule->EvaluateMode();
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::ATTACK);
}

// 0.8 is above the 0.5 threshold and keeps the attack. 0.4 is below it and withdraws.
TEST_F(TacticalModuleTest, CautiousShipWithdrawsToItsZone)
{
    world.Build("gunship", 1500, 500, true);
    SIM_Ship* ship = Gunship(1000, 500, Cautious(0.5f));
    ship->healthFraction = 0.8f;
    ship->tacticalModule->EvaluateMode();
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::ATTACK);
    ship->healthFraction = 0.4f;
    ship->tacticalModule->EvaluateMode();
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::WITHDRAW);
    // Withdrawing sets a destination at the zone's x of 200 on the ship's own y, at full throttle,
    // and leaves no ship as the move target.
    EXPECT_EQ(ship->hasDestination, 1);
    EXPECT_FLOAT_EQ(ship->destinationX, 200.0f); // nearest point of the zone
    EXPECT_FLOAT_EQ(ship->destinationY, 500.0f);
    EXPECT_FLOAT_EQ(ship->throttle, 1.0f);
    EXPECT_EQ(ship->tacticalModule->GetMoveTarget(), nullptr);
}

// The general retreat flag lives on the battle GUI singleton and is read during EvaluateMode. Only
// a ship marked as a player ship obeys it.
TEST_F(TacticalModuleTest, GeneralRetreatTakesOnlyPlayerShips)
{
    world.Build("gunship", 1500, 500, true);
    SIM_Ship* mine = Gunship(1000, 500);
    SIM_Ship* theirs = world.Build("gunship", 1600, 500, true);
    mine->isPlayerShip = 1;
    GUI_BattleGUI::GetInstance().generalRetreat = true;
    mine->tacticalModule->EvaluateMode();
    theirs->tacticalModule->EvaluateMode();
    EXPECT_EQ(mine->tacticalModule->GetMode(), Tactics::RETREAT);
    EXPECT_FLOAT_EQ(mine->throttle, 1.0f);
    EXPECT_NE(theirs->tacticalModule->GetMode(), Tactics::RETREAT);
}

TEST_F(TacticalModuleTest, LosingEveryWeaponSendsTheShipHome)
{
    world.Build("gunship", 1500, 500, true);
    // A design with no weapons at all does not count as having lost them.
    SIM_Ship* unarmed = world.Build("unarmed", 1000, 300);
    unarmed->tacticalModule->CheckWeaponsDestroyed();
    EXPECT_FALSE(unarmed->tacticalModule->AreWeaponsGone());

    SIM_Ship* ship = Gunship(1000, 500);
    // Damage of 1000 wrecks each weapon. AreWeaponsGone is true right after, with no call to
    // CheckWeaponsDestroyed.
    for (SIM_ShipModule* m : ship->GetModules())
        if (m->IsWeapon())
            m->TakeDamage(1000.0f);
    EXPECT_TRUE(ship->tacticalModule->AreWeaponsGone());
    ship->tacticalModule->EvaluateMode();
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::WITHDRAW);
}

TEST_F(TacticalModuleTest, NoEnemyLeftEndsTheAttack)
{
    // No enemy is built, so one plain Think ends the attack.
    SIM_Ship* ship = Gunship(1000, 500);
    ship->tacticalModule->Think();
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::WITHDRAW);
}

TEST_F(TacticalModuleTest, EnemiesStillWarpingInKeepTheShipOnTheAttack)
{
    SIM_Ship* enemy = world.Build("gunship", 1500, 500, true);
    // An enemy that is OFF_FIELD has not arrived yet but still counts as a reason to keep
    // attacking.
    enemy->state = SIM_Ship::OFF_FIELD;
    SIM_Ship* ship = Gunship(1000, 500);
    for (int i = 0; i < 3; ++i)
        Plan(ship);
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::ATTACK);
    // Nothing to fly at yet: it waits where it is.
    EXPECT_EQ(ship->tacticalModule->GetMoveTarget(), nullptr);
    // A plan that found nothing leaves the next one due: the arrival is
    // seen at the next think, not 2 s later, wherever it last headed.
    enemy->state = SIM_Ship::ACTIVE;
    ship->destinationX = 0.0f;
    // A plain Think is used, with no forced timer.
    ship->tacticalModule->Think();
    EXPECT_EQ(ship->tacticalModule->GetMoveTarget(), enemy);
}

TEST_F(TacticalModuleTest, ClosesToHalfItsEngageRange)
{
    // Worked numbers: the engage range is 300 and the close range is half of it, 150. The enemy is
    // at x 1000, so the ship heads for 1000 − 150 = 850 on its own line at full throttle. A plan
    // sets planned and restarts moveTimer at 0.
    SIM_Ship* enemy = world.Build("gunship", 1000, 500, true);
    SIM_Ship* ship = Gunship(0, 500);
    Plan(ship);
    EXPECT_EQ(ship->tacticalModule->GetMoveTarget(), enemy);
    EXPECT_FLOAT_EQ(ship->tacticalModule->GetEngageRange(), 300.0f);
    EXPECT_FLOAT_EQ(ship->tacticalModule->GetCloseRange(), 150.0f);
    EXPECT_EQ(ship->hasDestination, 1);
    EXPECT_NEAR(ship->destinationX, 850.0f, 0.05f);
    EXPECT_NEAR(ship->destinationY, 500.0f, 0.05f);
    EXPECT_FLOAT_EQ(ship->throttle, 1.0f);
    EXPECT_TRUE(ship->tacticalModule->planned);
    EXPECT_FLOAT_EQ(ship->tacticalModule->moveTimer, 0.0f);
}

TEST_F(TacticalModuleTest, BacksAwayAtLeastThirtyThreeUnits)
{
    // The enemy is at 100, inside the close range, so the ship backs off to 100 − 150 = −50 to
    // keep 150 between them.
    world.Build("gunship", 100, 500, true);
    SIM_Ship* ship = Gunship(0, 500);
    Plan(ship);
    EXPECT_NEAR(ship->destinationX, -50.0f, 0.05f);

    SIM_Ship* other = Gunship(0, 0);
    world.Build("gunship", 140, 0, true);
    other->tacticalModule->moveTarget = nullptr;
    other->throttle = 0.0f; // stopped in its band before the enemy closed in
    Plan(other);
    // 140 from a target at 150: backs off by the 33-unit minimum, and moves.
    EXPECT_NEAR(other->destinationX, -33.0f, 0.05f);
    EXPECT_FLOAT_EQ(other->throttle, 1.0f);
}

// A distance of exactly 300 equals the engage range and counts as inside the band: the ship gets
// no destination and stops.
TEST_F(TacticalModuleTest, TargetAtEngageRangeIsInTheBand)
{
    world.Build("gunship", 300, 500, true);
    SIM_Ship* ship = Gunship(0, 500);
    Plan(ship);
    EXPECT_EQ(ship->hasDestination, 0);
    EXPECT_FLOAT_EQ(ship->throttle, 0.0f);
}

TEST_F(TacticalModuleTest, DestinationsStayInsideTheMap)
{
    GUI_Map& map = GUI_Map::GetInstance();
    // The map is 1000 by 800, with a margin of 100. The enemy at 3000 pulls x to 1000 − 100 = 900,
    // and the ship's y of 0 is lifted to 100.
    map.mapWidth = 1000.0f;
    map.mapHeight = 800.0f;
    world.Build("gunship", 3000, 0, true);
    SIM_Ship* ship = Gunship(0, 0);
    Plan(ship);
    EXPECT_FLOAT_EQ(ship->destinationX, 900.0f); // margin: the hull size
    EXPECT_FLOAT_EQ(ship->destinationY, 100.0f);
}

TEST_F(TacticalModuleTest, FormationFollowsTheLeader)
{
    world.Build("gunship", 1500, 500, true);
    SIM_Ship* leader = Gunship(100, 100);
    auto orders = std::make_unique<SIM_ShipOrders>();
    SIM_ShipOrder* order = orders->AddOrder("FORMATION", 0.0f, 0.0f);
    ASSERT_NE(order, nullptr);
    // The order names its leader by shipId.
    order->shipId = leader->shipId;
    SIM_Ship* follower = Gunship(150, 130, std::move(orders));
    ASSERT_TRUE(follower->tacticalModule->formation);
    // The follower keeps its offset of (50, 30) from the leader. The leader moves to x 400, so the
    // follower heads for (450, 130).
    leader->x = 400.0f;
    follower->tacticalModule->Think();
    EXPECT_FLOAT_EQ(follower->destinationX, 450.0f);
    EXPECT_FLOAT_EQ(follower->destinationY, 130.0f);
    EXPECT_EQ(follower->hasDestination, 1);

    // Once the leader is dead, the next Think drops the formation.
    leader->deadFlag = 1;
    follower->tacticalModule->Think();
    EXPECT_FALSE(follower->tacticalModule->formation);
}

TEST_F(TacticalModuleTest, OrdersNamingMissingShipsAreDropped)
{
    world.Build("gunship", 1500, 500, true);
    auto orders = std::make_unique<SIM_ShipOrders>();
    // No ship has id 999. RefreshOrders inside Gunship removes the order, and the ship plans as a
    // plain attacker.
    orders->AddOrder("FORMATION", 0.0f, 0.0f)->shipId = 999;
    SIM_Ship* ship = Gunship(0, 500, std::move(orders));
    EXPECT_FALSE(ship->tacticalModule->formation);
    EXPECT_FALSE(ship->GetOrders()->HasOrder("FORMATION"));
    Plan(ship);
    EXPECT_EQ(ship->tacticalModule->GetMode(), Tactics::ATTACK);
}

TEST_F(TacticalModuleTest, FighterWithoutCarrierCirclesItsZone)
{
    world.Build("gunship", 1500, 500, true);
    auto orders = std::make_unique<SIM_ShipOrders>();
    orders->AddOrder("CAUTIOUS", 0.5f, 0.0f);
    // No carrier is built, so the withdrawing fighter has nowhere to land.
    SIM_Ship* fighter = world.Build("fighter", 100, 500, false, std::move(orders));
    fighter->tacticalModule->SetThinkTime(&step);
    fighter->tacticalModule->RefreshOrders();
    // 0.2 is below the CAUTIOUS threshold of 0.5.
    fighter->healthFraction = 0.2f;
    fighter->tacticalModule->EvaluateMode();
    EXPECT_EQ(fighter->tacticalModule->GetMode(), Tactics::WITHDRAW);
    // The fighter is put on its withdraw point with a fresh move timer, so the next Think has to
    // choose a new point to circle to.
    fighter->tacticalModule->moveTimer = 0.0f;
    fighter->x = fighter->destinationX;
    fighter->y = fighter->destinationY;
    fighter->tacticalModule->evaluateTimer = -1e9f;
    fighter->tacticalModule->Think();
    // While circling, the fighter runs at quarter throttle toward a point with x between 0 and
    // 200.
    EXPECT_FLOAT_EQ(fighter->throttle, 0.25f);
    EXPECT_GE(fighter->destinationX, 0.0f);
    EXPECT_LE(fighter->destinationX, 200.0f);
    // A new point restarts the move timer: the fighter flies to it rather than
    // choosing again at every think.
    EXPECT_FLOAT_EQ(fighter->tacticalModule->moveTimer, 0.0f);
    const float pickedX = fighter->destinationX;
    const float pickedY = fighter->destinationY;
    // Moving the fighter 100 away does not make it choose again, because its move timer is still
    // below 3000 ms.
    fighter->x = pickedX + 100.0f;
    fighter->tacticalModule->Think();
    EXPECT_FLOAT_EQ(fighter->destinationX, pickedX);
    EXPECT_FLOAT_EQ(fighter->destinationY, pickedY);
    fighter->tacticalModule->moveTimer = 3001.0f;
    fighter->tacticalModule->Think();
    EXPECT_FLOAT_EQ(fighter->tacticalModule->moveTimer, 0.0f) << "past 3000 ms it picks again";
}

TEST_F(TacticalModuleTest, AFighterLeavingItsBayAttacksEvenWithARetreatThresholdOfZero)
{
    world.Build("gunship", 1000, 500, true);
    SIM_Ship* fighter = world.Build("fighter", 100, 500); // no CAUTIOUS: the mode never changes by damage
    fighter->tacticalModule->SetThinkTime(&step);
    fighter->tacticalModule->RefreshOrders();
    fighter->tacticalModule->mode = Tactics::DOCKED;
    // Undock leaves DOCKED for ATTACK whatever the orders say.
    fighter->tacticalModule->Undock();
    EXPECT_EQ(fighter->tacticalModule->GetMode(), Tactics::ATTACK);
    fighter->tacticalModule->Think();
    EXPECT_TRUE(fighter->tacticalModule->planned) << "and makes a plan on its first think";
}

TEST_F(TacticalModuleTest, DockedShipsDoNotThink)
{
    world.Build("gunship", 1000, 500, true);
    SIM_Ship* ship = Gunship(0, 500);
    // Even a forced plan sets no destination while docked.
    ship->tacticalModule->mode = Tactics::DOCKED;
    ship->hasDestination = 0;
    Plan(ship);
    EXPECT_EQ(ship->hasDestination, 0);
}

// The weapons-lost line is held back only in mode 2 (withdrawing), and told
// once until a weapon works again.
TEST(TacticalComms, LosingEveryWeaponIsToldOnceUnlessAlreadyWithdrawing)
{
    // Comms only queues messages while the battle clock's commsOn flag is set. The queue is a
    // singleton, so it is cleared before the counts begin.
    SupportWorld world;
    world.Build("gunship", 1500, 500, true);
    world.Build("carrier", 300, 500);
    SIM_BattleClock::GetInstance().commsOn = 1;
    SIM_CommsManager& comms = SIM_CommsManager::GetInstance();
    comms.Reset();
    // Counts the weapons-destroyed messages in the queue that this ship sent.
    const auto told = [&comms](const SIM_Ship* ship) {
        const auto& queue = comms.GetQueue();
        return std::count_if(queue.begin(), queue.end(), [ship](const SIM_CommsManager::Message& m) {
            return m.id == SIM_CommsManager::COM_RETREATWEAPONSDESTROYED && m.sender == ship;
        });
    };
    // Each case starts a ship in the given mode with weaponsGone set and evaluates three times. A
    // count of 1 shows the line is told only once, not at every evaluation.
    const struct { const char* design; int mode; long toldOnce; int modeAfter; } cases[] = {
        {"fighter", Tactics::RETURN, 1, Tactics::RETURN},
        {"gunship", Tactics::WITHDRAW, 0, Tactics::WITHDRAW},
        {"gunship", Tactics::ATTACK, 1, Tactics::WITHDRAW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.design) + " in mode " + std::to_string(c.mode));
        SIM_Ship* ship = world.Build(c.design, 100, 500);
        ship->isPlayerShip = 1;
        ship->tacticalModule->mode = c.mode;
        ship->tacticalModule->weaponsGone = true;
        for (int i = 0; i < 3; ++i)
            ship->tacticalModule->EvaluateMode();
        EXPECT_EQ(told(ship), c.toldOnce);
        EXPECT_EQ(ship->tacticalModule->GetMode(), c.modeAfter);
    }
    // Each round wrecks every weapon, evaluates once, then repairs them all. The repair lets the
    // message be told again, so the total reaches 2 after the second round.
    SIM_Ship* gunship = world.Build("gunship", 100, 300);
    gunship->isPlayerShip = 1;
    for (int round = 1; round <= 2; ++round) {
        for (SIM_ShipModule* m : gunship->GetModules())
            if (m->IsWeapon())
                m->TakeDamage(1000.0f);
        // The mode is put back to ATTACK because the previous round's evaluation left the ship
        // withdrawing.
        gunship->tacticalModule->mode = Tactics::ATTACK;
        gunship->tacticalModule->EvaluateMode();
        EXPECT_EQ(told(gunship), round);
        for (SIM_ShipModule* m : gunship->GetModules())
            m->Repair(1000.0f);
    }
    // Clears the singleton queue so that these messages do not reach later tests.
    comms.Reset();
}

} // namespace
