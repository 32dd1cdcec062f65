// Campaign battles settled: damage cut into priced items, losses carried back
// into the fleets, won, lost and retreated results, and captures joining a
// fleet, with the save on disk after each.
#include <gtest/gtest.h>

#include "CampaignTestWorld.h"

#include "campaign/sim/GUI_DamageDescGenerator.h"
#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignBattleBridge.h"
#include "campaign/sim/SIM_CampaignBattleOutcome.h"
#include "campaign/sim/SIM_CampaignBattlePreparation.h"
#include "campaign/sim/SIM_CampaignCaptureManager.h"
#include "campaign/sim/SIM_CampaignEnemiesDB.h"
#include "campaign/sim/SIM_CampaignEnemyFleet.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignScreenHooks.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignShipyard.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/GDebugLog.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"

namespace {

class CampaignBattle : public ::testing::Test {
protected:
    CampaignTestWorld world;
    // The campaign progress and the battle manager are singletons, so their state outlives each
    // fixture object. TearDown clears the battle manager so that pending or current battles from
    // one test never reach the next.
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    SIM_CampaignBattleManager& bm = SIM_CampaignBattleManager::GetInstance();

    void SetUp() override
    {
        // CreateNew followed by Load gives every test a save folder on disk. Several tests check
        // files in it or reload from it.
        ASSERT_TRUE(progress.CreateNew("war", "federation"));
        ASSERT_TRUE(progress.Load("war"));
        // Later tests check these values. A won conquest freezes the planet's AI for 3 turns, and
        // a repelled attack freezes it for 2. A repair multiplier of 0 leaves every damage item at
        // the floor cost of 10.
        CampaignTestWorld::SetOptions("ai_new_conquered_attack_freeze = 3\nai_attack_spam_freeze = 2\n"
                                      "ai_homeworld_spam_freeze = 5\nrepair_cost_multiplier = 0\n");
    }
    // Only the battle manager is reset here; the progress singleton is replaced by the next test's
    // CreateNew and Load.
    void TearDown() override { bm.Clear(); }

    // The ship gets a fresh ID and its module states are created before its integrity is
    // recalculated, so it starts at full integrity (kept->integrity is expected to be 1.0 later).
    // The caller owns it until a fleet takes it.
    SIM_CampaignShip* Escort()
    {
        auto* s = new SIM_CampaignShip();
        s->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
        s->id = SIM_CampaignShip::GetNextFreeID();
        s->name = "Escort";
        s->InitModuleStates();
        s->RecalculateIntegrity();
        return s;
    }
    // The fleet is added to the campaign before it is placed, so later saves and loads find it.
    // The fixture tests always ask for at least one ship.
    SIM_CampaignFleet* Fleet(SIM_CampaignEncounter* at, int ships)
    {
        auto* f = new SIM_CampaignFleet();
        for (int i = 0; i < ships; ++i)
            f->AddShip(Escort());
        progress.AddFleet(f);
        f->guiName = "F";
        f->SetLocation(at);
        return f;
    }
    // Builds one battle result for a ship or craft: hull integrity 0.6 and a single engine module
    // in slot 0 at the given integrity. Squadrons are reported by repeating the same id, one
    // result per craft.
    static SIM_BattleShipResult Hit(int id, bool destroyed, float engineIntegrity)
    {
        SIM_BattleShipResult r;
        r.shipId = id;
        r.destroyed = destroyed;
        r.design = "fed_ai_escort";
        r.name = "Taken";
        r.hullIntegrity = 0.6f;
        r.modules.push_back({0, "frigate_engine", engineIntegrity, 100.0f, 40.0f, 20.0f});
        return r;
    }
    // An enemy fleet cached at the planet, as the preparation leaves it.
    SIM_CampaignEnemyFleet* Enemy(SIM_PendingBattle* b, int encounterId)
    {
        SIM_DeployedFleet deployed;
        for (int id : {1, 2}) {
            auto s = std::make_shared<SIM_DeployedShip>();
            s->design = "fed_ai_escort";
            s->shipId = id;
            EXPECT_TRUE(deployed.AddShip(s));
        }
        b->enemyFleet = progress.GetEnemiesDB().AddFleet(encounterId, "pool_kor_a1", deployed);
        return b->enemyFleet;
    }
};

TEST_F(CampaignBattle, LostHitPointsBecomeItemsThatAddUpAndCostAtLeastTen)
{
    SIM_CampaignShip* s = Escort();
    SIM_CampaignModuleState& engine = *s->FindModuleBySlot(0);
    GUI_DamageDescGenerator& gen = GUI_DamageDescGenerator::GetInstance();
    // At full integrity nothing has been lost, so no damage items are made.
    gen.Describe(engine, 1.0f);
    EXPECT_TRUE(engine.damage.empty());
    // With 50 hit points, integrity 0.94 means 0.06 × 50 = 3 points lost. Those 3 points are cut
    // into items of at least 1 point each, and their damage sums back to 3.
    gen.Describe(engine, 0.94f); // 3 of 50 hit points
    ASSERT_FALSE(engine.damage.empty());
    float total = 0.0f;
    for (const auto& d : engine.damage) {
        EXPECT_GE(d.damage, 1.0f - 1e-4f);
        EXPECT_EQ(d.repairCost, 10); // no multiplier: the floor
        EXPECT_FALSE(gen.GetText(d.description).empty()) << d.description;
        total += d.damage;
    }
    EXPECT_NEAR(total, 3.0f, 1e-4f);
    const size_t items = engine.damage.size();
    // Describing the same integrity again adds nothing, so only newly lost points produce items.
    gen.Describe(engine, 0.94f); // already described
    EXPECT_EQ(engine.damage.size(), items);
    // One call never repeats a description while its pool lasts.
    gen.Describe(engine, 0.0f);
    for (size_t i = items + 1; i < engine.damage.size(); ++i)
        EXPECT_NE(engine.damage[i].description, engine.damage[i - 1].description);
    delete s;
}

TEST_F(CampaignBattle, LossesRemoveDestroyedShipsAndKeepUnmatchedOnes)
{
    SIM_CampaignFleet* f = Fleet(world.Planet("Aldra"), 3);
    SIM_CampaignShip* hit = f->GetShips()[0];
    SIM_CampaignShip* lost = f->GetShips()[1];
    SIM_CampaignShip* kept = f->GetShips()[2];
    const int lostId = lost->id;
    // Built, so its log is on disk for the loss to remove.
    lost->log->AddConstructionEntry(world.Planet("Aldra"));
    ASSERT_TRUE(progress.Save());
    const std::string lostLog = lost->log->GetPath();
    ASSERT_TRUE(FileExists(lostLog));

    SIM_CampaignBattleOutcome outcome;
    // The kept ship has no result, so it counts as not deployed. ApplyBattleLosses must leave it
    // unchanged rather than treating the missing result as a loss.
    outcome.playerShips = {Hit(hit->id, false, 0.5f), Hit(lostId, true, 0.0f)};
    // Expected results: the destroyed ship leaves the fleet, the registry and the disk, and adds
    // one to ships_destroyed. The damaged ship takes the engine integrity from its result and gets
    // one BATTLE log entry.
    f->ApplyBattleLosses(outcome);
    ASSERT_EQ(f->GetShips().size(), 2u);
    EXPECT_EQ(f->GetShips()[0], hit);
    EXPECT_EQ(f->GetShips()[1], kept);
    EXPECT_FALSE(FileExists(lostLog));
    EXPECT_EQ(SIM_CampaignShip::FindByID(lostId), nullptr);
    EXPECT_EQ(progress.GetStats().Find("ships_destroyed")->count, 1);
    EXPECT_FLOAT_EQ(hit->FindModuleBySlot(0)->integrity, 0.5f);
    EXPECT_LT(hit->integrity, 1.0f);
    ASSERT_EQ(hit->log->GetEntries().size(), 1u);
    EXPECT_EQ(hit->log->GetEntries()[0].kind, SIM_CampaignShipsLog::BATTLE);
    EXPECT_NE(hit->log->GetEntries()[0].text.find("100"), std::string::npos);
    EXPECT_FLOAT_EQ(kept->integrity, 1.0f); // not deployed: untouched
    EXPECT_TRUE(kept->log->GetEntries().empty());
    // The surviving cost counts both remaining ships, the undeployed one included: 2 × the escort
    // design cost.
    EXPECT_FLOAT_EQ(f->survivingCost, 2.0f * hit->design->GetCost());
}

TEST_F(CampaignBattle, ASquadronCountsItsCraftAndGoesWhenNoneAreLeft)
{
    auto* squadron = new SIM_CampaignShip();
    squadron->SetDesign(SIM_ShipDesign::Find("fed_ai_interceptor"));
    ASSERT_TRUE(squadron->design && squadron->design->IsFighter());
    squadron->id = SIM_CampaignShip::GetNextFreeID();
    // A fighter design with quantity 3 is one fleet entry that stands for three craft.
    squadron->quantity = 3;
    auto* f = new SIM_CampaignFleet();
    f->AddShip(squadron);
    progress.AddFleet(f);
    f->SetLocation(world.Planet("Aldra"));
    ASSERT_TRUE(progress.Save());
    const std::string logFile = squadron->log->GetPath();

    SIM_CampaignBattleOutcome outcome;
    // Three results share the squadron's id, one per craft. Two were destroyed, so quantity goes
    // from 3 to 1 and ships_destroyed reaches 2. The surviving craft's 0.9 engine leaves the
    // squadron's integrity at 1.0, and the single log entry mentions the 2 lost.
    outcome.playerShips = {Hit(squadron->id, true, 0.0f), Hit(squadron->id, false, 0.9f),
                           Hit(squadron->id, true, 0.0f)};
    f->ApplyBattleLosses(outcome);
    ASSERT_EQ(f->GetShips().size(), 1u);
    EXPECT_EQ(squadron->quantity, 1);
    EXPECT_FLOAT_EQ(squadron->integrity, 1.0f);
    EXPECT_EQ(progress.GetStats().Find("ships_destroyed")->count, 2);
    ASSERT_EQ(squadron->log->GetEntries().size(), 1u);
    EXPECT_NE(squadron->log->GetEntries()[0].text.find("2"), std::string::npos);
    ASSERT_TRUE(progress.Save());
    EXPECT_TRUE(FileExists(logFile));

    // The last craft falls. Only then does the squadron leave the fleet, its log file get deleted
    // and ships_destroyed reach 3, and the now empty fleet can delete itself.
    outcome.playerShips = {Hit(squadron->id, true, 0.0f)};
    f->ApplyBattleLosses(outcome);
    EXPECT_TRUE(f->GetShips().empty());
    EXPECT_FALSE(FileExists(logFile));
    EXPECT_EQ(progress.GetStats().Find("ships_destroyed")->count, 3);
    EXPECT_TRUE(f->DeleteIfEmpty());
}

TEST_F(CampaignBattle, ABattleWithNobodyToFightWaitsAgainUncounted)
{
    // Offline, and the repository's pool names fleets whose files are not here.
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    SIM_CampaignFleet* f = Fleet(world.Planet("Aldra"), 1);
    f->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, f);
    // BeginBattle clears the fleet's attacking flag. The test then checks that a failed
    // preparation sets it back.
    ASSERT_TRUE(bm.BeginBattle(beskar));
    EXPECT_FALSE(f->attacking);
    SIM_Scenario battle{SIM_Scenario::Unlisted{}};
    SIM_CampaignBattlePreparation prep;
    // Prepare finds no opponent, so the battle is put back among the pending ones. It is not
    // counted in battles_fought, and no opponent name is left on the planet.
    EXPECT_FALSE(prep.Prepare(battle));
    EXPECT_EQ(bm.GetCurrent(), nullptr);
    ASSERT_EQ(bm.GetPending().size(), 1u);
    EXPECT_EQ(bm.GetPending()[0]->encounter, beskar);
    EXPECT_TRUE(f->attacking) << "the fleet still waits to attack";
    EXPECT_EQ(progress.GetStats().Find("battles_fought"), nullptr);
    EXPECT_TRUE(beskar->opponentName.empty());
}

TEST_F(CampaignBattle, AWonConquestTakesThePlanetAndItsCapturesJoinTheFleet)
{
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    SIM_CampaignFleet* f = Fleet(world.Planet("Aldra"), 1);
    f->origin = world.Planet("Aldra");
    f->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, f);
    // BeginBattle moves the battle out of the pending list and makes it current.
    SIM_PendingBattle* b = bm.BeginBattle(beskar);
    ASSERT_TRUE(b);
    EXPECT_TRUE(bm.GetPending().empty());
    Enemy(b, beskar->encounterId);

    SIM_CampaignBattleOutcome outcome;
    outcome.playerShips = {Hit(f->GetShips()[0]->id, false, 0.8f)};
    // Enemy ship 1 is destroyed and ship 2 survives at half engine integrity. The survivor becomes
    // the capture checked below.
    outcome.enemyShips = {Hit(1, true, 0.0f), Hit(2, false, 0.5f)};
    // Winning a conquest clears the current battle, hands the planet to the player with the 3-turn
    // freeze from the options, and drops the planet's enemy fleet from the database. No Prepare
    // call was made, so battles_fought stays absent while battles_won and enemy_ships_destroyed
    // rise.
    bm.ApplyBattleResult(true, outcome);
    EXPECT_EQ(bm.GetCurrent(), nullptr);
    EXPECT_EQ(beskar->territory, SIM_CampaignEncounter::PLAYER);
    EXPECT_EQ(beskar->ai->freezeTurns, 3);
    EXPECT_EQ(progress.GetEnemiesDB().Find(beskar->encounterId), nullptr);
    EXPECT_EQ(progress.GetStats().Find("battles_won")->count, 1);
    EXPECT_EQ(progress.GetStats().Find("battles_fought"), nullptr) << "only a prepared battle counts as fought";
    EXPECT_EQ(progress.GetStats().Find("enemy_ships_destroyed")->count, 1);

    SIM_CampaignCaptureManager& captures = SIM_CampaignCaptureManager::GetInstance();
    ASSERT_EQ(captures.GetWaiting().size(), 1u);
    const int capturedId = captures.GetWaiting()[0]->id;
    // The capture keeps the damage it took, so its engine stays below full integrity.
    EXPECT_LT(captures.GetWaiting()[0]->FindModuleBySlot(0)->integrity, 1.0f);
    // The open windows counting the fleet's ships follow: the campaign notes the change.
    const uint64_t changes = progress.GetChanges().Get();
    // Adding the capture must raise the campaign's change counter, which the fleet's open windows
    // follow. The capture joins the fleet as its second ship, with a CAPTURED log entry, and adds
    // one to ships_captured.
    captures.AddCapturedShipToFleet();
    EXPECT_GT(progress.GetChanges().Get(), changes);
    ASSERT_EQ(f->GetShips().size(), 2u);
    EXPECT_EQ(f->GetShips()[1]->id, capturedId);
    EXPECT_EQ(f->GetShips()[1]->log->GetEntries().back().kind, SIM_CampaignShipsLog::CAPTURED);
    EXPECT_EQ(progress.GetStats().Find("ships_captured")->count, 1);
    // On disk already.
    ASSERT_TRUE(progress.Load("war"));
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    EXPECT_EQ(progress.GetFleets()[0]->GetShips().size(), 2u);
    EXPECT_EQ(beskar->territory, SIM_CampaignEncounter::PLAYER);
}

TEST_F(CampaignBattle, ARepelledAttackLowersThreatAndALostOneLosesEverything)
{
    SIM_CampaignEncounter* caelum = world.Planet("Caelum");
    caelum->territory = SIM_CampaignEncounter::PLAYER;
    SIM_CampaignFleet* f = Fleet(caelum, 2);
    caelum->ai->threat.value = 0.6f;
    // An AI attack becomes a pending battle only at ProcessEndOfTurn. Caelum's fleet is listed as
    // its defender.
    bm.AddAIAttack(caelum, world.Planet("Fennix"));
    bm.ProcessEndOfTurn();
    SIM_PendingBattle* b = bm.BeginBattle(caelum);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->fleets.size(), 1u);
    // An empty outcome means nobody was deployed and nobody was lost. Winning lowers threat from
    // 0.6 to 0.35, which is 0.25 less, and sets the 2-turn freeze from the options.
    bm.ApplyBattleResult(true, SIM_CampaignBattleOutcome{});
    EXPECT_FLOAT_EQ(caelum->ai->threat.value, 0.35f);
    EXPECT_EQ(caelum->ai->freezeTurns, 2);
    EXPECT_EQ(caelum->territory, SIM_CampaignEncounter::PLAYER);
    EXPECT_EQ(f->GetShips().size(), 2u); // nobody deployed, nobody lost

    // The next attack is lost: the defenders are gone, the enemy stays.
    bm.AddAIAttack(caelum, world.Planet("Fennix"));
    bm.ProcessEndOfTurn();
    b = bm.BeginBattle(caelum);
    ASSERT_TRUE(b);
    // The enemy fleet is stored under Fennix's encounter id.
    SIM_CampaignEnemyFleet* enemy = Enemy(b, world.Planet("Fennix")->encounterId);
    SIM_CampaignBattleOutcome outcome;
    outcome.enemyShips = {Hit(1, true, 0.0f), Hit(2, false, 0.4f)};
    // Losing a defence deletes the defending fleet and gives the planet to the enemy. The
    // attacking enemy fleet is moved to Caelum's encounter id. Ship 1 is left at quantity 0, and
    // ship 2 keeps one damage record at its 0.4 integrity.
    bm.ApplyBattleResult(false, outcome);
    EXPECT_TRUE(progress.GetFleets().empty());
    EXPECT_EQ(caelum->territory, SIM_CampaignEncounter::ENEMY);
    EXPECT_EQ(enemy->encounterId, caelum->encounterId);
    EXPECT_EQ(enemy->FindShip(1)->quantity, 0);
    ASSERT_EQ(enemy->FindShip(2)->damage.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->FindShip(2)->damage[0].integrity, 0.4f);
    EXPECT_EQ(progress.GetStats().Find("battles_lost")->count, 1);
    // The reload shows that the loss, the enemy ownership and the moved enemy fleet were all
    // saved.
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_TRUE(progress.GetFleets().empty());
    EXPECT_EQ(caelum->territory, SIM_CampaignEncounter::ENEMY);
    ASSERT_NE(progress.GetEnemiesDB().Find(caelum->encounterId), nullptr);
}

TEST_F(CampaignBattle, RetreatsGoBackWhereTheyCameFromOrHoldTheirPlace)
{
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    SIM_CampaignEncounter* xandar = world.Planet("Xandar");
    SIM_CampaignFleet* back = Fleet(aldra, 1);
    back->origin = aldra;
    back->SetLocation(world.Planet("Beskar"));
    bm.AddPlayerAttack(world.Planet("Beskar"), back);
    // HasRetreatDestination needs a current battle, so it is false before BeginBattle.
    EXPECT_FALSE(bm.HasRetreatDestination()) << "no battle being fought";
    ASSERT_TRUE(bm.BeginBattle(world.Planet("Beskar")));
    EXPECT_TRUE(bm.HasRetreatDestination());
    // A fleet with an origin retreats there and forgets the origin. The planet stays with the
    // enemy.
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    EXPECT_EQ(back->location, aldra);
    EXPECT_EQ(back->origin, nullptr);
    EXPECT_EQ(world.Planet("Beskar")->territory, SIM_CampaignEncounter::ENEMY);

    // Xandar has no neighbour of ours and the fleet no origin.
    SIM_CampaignFleet* stuck = Fleet(xandar, 1);
    bm.AddPlayerAttack(xandar, stuck);
    ASSERT_TRUE(bm.BeginBattle(xandar));
    // Xandar has no player-owned neighbour and the fleet has no origin, so there is no
    // destination.
    EXPECT_FALSE(bm.HasRetreatDestination()); // the Retreat button stays shut
    // A retreat without a destination leaves the fleet in place, but fleets_retreated still counts
    // it. That brings the count to 2.
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    EXPECT_EQ(stuck->location, xandar);
    EXPECT_EQ(progress.GetStats().Find("fleets_retreated")->count, 2);
    // No origin, but a neighbour of ours: somewhere to go.
    aldra->territory = SIM_CampaignEncounter::PLAYER;
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    ASSERT_TRUE(beskar->IsLinkedTo(aldra));
    SIM_CampaignFleet* lone = Fleet(beskar, 1);
    bm.AddPlayerAttack(beskar, lone);
    ASSERT_TRUE(bm.BeginBattle(beskar));
    EXPECT_TRUE(bm.HasRetreatDestination());
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    EXPECT_EQ(lone->location, aldra);
    ASSERT_TRUE(progress.Load("war"));
    // After the reload all three fleets are saved where they went.
    EXPECT_EQ(progress.GetFleets().size(), 3u);
}

TEST_F(CampaignBattle, AnAttackOrderedThisTurnIsInEverySaveWithTheFleetsSplitOffIt)
{
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    // The drop on the map: the fleet stands on the planet at once, the battle waits.
    SIM_CampaignFleet* f = Fleet(aldra, 2);
    f->origin = aldra;
    f->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, f);
    // A ship split off there (which saves) is in the battle too.
    SIM_CampaignFleet* split = f->GetShips()[1]->DetachToNewFleet();
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(bm.GetPending().size(), 1u);
    EXPECT_EQ(bm.GetPending()[0]->fleets.size(), 2u);
    EXPECT_EQ(split->origin, aldra);
    // A ship built at home saves again.
    auto* yardFleet = new SIM_CampaignFleet();
    progress.AddFleet(yardFleet);
    yardFleet->SetLocation(aldra);
    // Building a ship also saves, so the attack must still be in that later save.
    ASSERT_NE(SIM_CampaignShipyard::Build(aldra, yardFleet, SIM_ShipDesign::Find("fed_ai_escort"), 1), nullptr);
    const int fleetId = f->id, splitId = split->id;

    // Quit and load: the battle still waits with both fleets.
    bm.Clear();
    ASSERT_TRUE(progress.Load("war"));
    ASSERT_EQ(bm.GetPending().size(), 1u);
    const SIM_PendingBattle& b = *bm.GetPending()[0];
    EXPECT_EQ(b.encounter, beskar);
    EXPECT_EQ(b.kind, SIM_PendingBattle::PLAYER_ATTACK);
    ASSERT_EQ(b.fleets.size(), 2u);
    EXPECT_EQ(b.fleets[0]->id, fleetId);
    EXPECT_EQ(b.fleets[1]->id, splitId);
    // The reloaded first fleet is still marked as attacking, so it keeps waiting for its battle.
    EXPECT_TRUE(b.fleets[0]->attacking);
    // Both still know the way home.
    ASSERT_TRUE(bm.BeginBattle(beskar));
    // Both fleets return to Aldra, which shows that each one's origin survived the reload.
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    EXPECT_EQ(progress.FindFleet(fleetId)->location, aldra);
    EXPECT_EQ(progress.FindFleet(splitId)->location, aldra);
    // Settled, the attack is gone from the save.
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_TRUE(bm.GetPending().empty());

    // A saved attack whose fleet is not on the planet is passed over.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(progress.GetSaveFolder() + "/progress.txt", text));
    const size_t attacks = text.find("[attacks]\n");
    ASSERT_NE(attacks, std::string::npos);
    // "[attacks]\n" is 10 characters long, so the made-up attack line goes right after the header.
    // It uses the same encounter, fleet and origin layout as AttacksText, with -1 in the origin
    // place. The fleet now stands on Aldra, not Beskar, so Load must drop the line and leave the
    // fleet where it is.
    text.insert(attacks + 10, StrFormat("0 = %d,%d,-1\n", beskar->encounterId, fleetId));
    ASSERT_TRUE(WriteFileAtomically(progress.GetSaveFolder() + "/progress.txt", text));
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_TRUE(bm.GetPending().empty());
    EXPECT_EQ(progress.FindFleet(fleetId)->location, aldra);
}

TEST_F(CampaignBattle, AWonAttackForgetsTheWayBackSoALaterDefenceNeverFallsOnEnemyGround)
{
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    ASSERT_TRUE(beskar->IsLinkedTo(aldra));
    SIM_CampaignFleet* f = Fleet(aldra, 1);
    f->origin = aldra;
    f->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, f);
    ASSERT_TRUE(bm.BeginBattle(beskar));
    // Winning clears the fleet's origin. A later retreat therefore cannot send it back to Aldra
    // after the enemy has taken that planet.
    bm.ApplyBattleResult(true, SIM_CampaignBattleOutcome{});
    ASSERT_EQ(beskar->territory, SIM_CampaignEncounter::PLAYER);
    EXPECT_EQ(f->origin, nullptr);

    // The enemy takes the old planet and then strikes at the new one: with
    // no planet of ours beside it, the defence has nowhere to fall back to.
    aldra->territory = SIM_CampaignEncounter::ENEMY;
    // Beskar's neighbours are all made the enemy's, so there is no player-owned planet beside it
    // to fall back to.
    for (SIM_CampaignEncounter* n : beskar->neighbours)
        n->territory = SIM_CampaignEncounter::ENEMY;
    bm.AddAIAttack(beskar, aldra);
    bm.ProcessEndOfTurn();
    ASSERT_TRUE(bm.BeginBattle(beskar));
    EXPECT_FALSE(bm.HasRetreatDestination());
    // With no origin and no destination, the retreat keeps the fleet on Beskar.
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    EXPECT_EQ(f->location, beskar) << "a retreat never lands on the enemy's planet";
}

TEST_F(CampaignBattle, AnEnemySquadronThatLostCraftComesBackWithItsSurvivors)
{
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    SIM_CampaignFleet* f = Fleet(world.Planet("Aldra"), 1);
    f->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, f);
    SIM_PendingBattle* b = bm.BeginBattle(beskar);
    ASSERT_TRUE(b);
    // A ship (1), a squadron of four (3) and a squadron of two (4).
    SIM_DeployedFleet challenge;
    // Quantities above 1 use the fighter design, so ids 3 and 4 are squadrons of 4 and 2 craft,
    // and id 1 is a single escort.
    for (const auto& [id, quantity] : {std::pair{1, 1}, std::pair{3, 4}, std::pair{4, 2}}) {
        auto s = std::make_shared<SIM_DeployedShip>();
        s->design = quantity > 1 ? "fed_ai_interceptor" : "fed_ai_escort";
        s->shipId = id;
        s->quantity = quantity;
        ASSERT_TRUE(challenge.AddShip(s));
    }
    SIM_CampaignEnemyFleet* enemy = progress.GetEnemiesDB().AddFleet(beskar->encounterId, "pool_kor_a1", challenge);
    b->enemyFleet = enemy;
    // One craft of the four falls first, three come through; both of the two fall.
    SIM_CampaignBattleOutcome outcome;
    // Results are one per craft, in order. Id 3 loses its first craft, and the three that follow
    // survive. Id 4 loses both craft, and id 1 survives at 0.9.
    outcome.enemyShips = {Hit(1, false, 0.9f), Hit(3, true, 0.0f), Hit(3, false, 0.5f), Hit(3, false, 1.0f),
                          Hit(3, false, 0.7f), Hit(4, true, 0.0f), Hit(4, true, 0.0f)};
    // Even a lost battle updates the enemy fleet. Squadron 3 drops to quantity 3 and keeps, as its
    // one damage record, the 0.5 of the first surviving result. Squadron 4 drops to 0.
    bm.ApplyBattleResult(false, outcome);
    EXPECT_EQ(enemy->FindShip(1)->quantity, 1);
    EXPECT_EQ(enemy->FindShip(3)->quantity, 3);
    EXPECT_EQ(enemy->FindShip(4)->quantity, 0);
    ASSERT_EQ(enemy->FindShip(3)->damage.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->FindShip(3)->damage[0].integrity, 0.5f) << "the first survivor's damage";

    // Loaded again and met again: the squadron flies with three, the lost
    // one stays away.
    ASSERT_TRUE(progress.Load("war"));
    // A pending battle is built by hand around the saved enemy fleet, with reusedFleet set.
    // BuildEnemyFleet should then use the stored quantities rather than the full challenge.
    SIM_PendingBattle again;
    again.encounter = beskar;
    again.reusedFleet = true;
    again.enemyFleet = progress.GetEnemiesDB().Find(beskar->encounterId);
    ASSERT_NE(again.enemyFleet, nullptr);
    EXPECT_EQ(again.enemyFleet->FindShip(3)->quantity, 3);
    SIM_DeployedFleet met;
    // The challenge still lists three entries. The built fleet keeps ship 1 and squadron 3 with
    // its three survivors, and leaves out squadron 4, which has no craft left.
    ASSERT_TRUE(SIM_CampaignBattleBridge::BuildEnemyFleet(again, challenge, "pool_kor_a1", met));
    ASSERT_EQ(met.GetShips().size(), 2u);
    ASSERT_NE(met.FindShip(1), nullptr);
    EXPECT_EQ(met.FindShip(1)->quantity, 1);
    ASSERT_NE(met.FindShip(3), nullptr);
    EXPECT_EQ(met.FindShip(3)->quantity, 3);
    EXPECT_EQ(met.FindShip(4), nullptr);
}

TEST_F(CampaignBattle, AGameClosedAtATurnsEndOffersItsBattlesAgainOnLoad)
{
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    SIM_CampaignEncounter* caelum = world.Planet("Caelum");
    SIM_CampaignEncounter* dorvan = world.Planet("Dorvan");
    SIM_CampaignEncounter* fennix = world.Planet("Fennix");
    caelum->territory = SIM_CampaignEncounter::PLAYER;
    dorvan->territory = SIM_CampaignEncounter::PLAYER;
    const int defenderId = Fleet(caelum, 1)->id;
    SIM_CampaignFleet* attacker = Fleet(aldra, 1);
    attacker->origin = aldra;
    attacker->SetLocation(beskar);
    bm.AddPlayerAttack(beskar, attacker);
    // A save during the turn keeps the attack, but no turn's end.
    ASSERT_TRUE(progress.Save());
    bm.Clear();
    ASSERT_TRUE(progress.Load("war"));
    // A save taken during the turn keeps the attack but opens no turn end.
    EXPECT_FALSE(bm.IsTurnEndOpen());
    ASSERT_EQ(bm.GetPending().size(), 1u);

    // The turn ends: Caelum is attacked and defended, Dorvan falls.
    bm.AddAIAttack(caelum, fennix);
    bm.AddAIAttack(dorvan, fennix);
    // With a futile-attack threshold of 0, both AI attacks become battles. After ProcessEndOfTurn,
    // three battles are pending: the player's attack on Beskar, an AI attack on Caelum defended by
    // its fleet, and an AI conquest of Dorvan, which has no fleet and already counts as the
    // enemy's.
    CampaignTestWorld::SetOptions("futile_attacks_threshold = 0\n");
    bm.ProcessEndOfTurn();
    EXPECT_TRUE(bm.IsTurnEndOpen());
    ASSERT_EQ(bm.GetPending().size(), 3u);
    // The Caelum battle is being fought when the game closes: the last save
    // (the deployment's) holds it with the others.
    ASSERT_TRUE(bm.BeginBattle(caelum));
    ASSERT_TRUE(progress.Save());
    bm.Clear();
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_TRUE(bm.IsTurnEndOpen());
    ASSERT_EQ(bm.GetPending().size(), 3u);
    EXPECT_EQ(bm.GetCurrent(), nullptr);
    const auto at = [&](const SIM_CampaignEncounter* e) -> const SIM_PendingBattle* {
        for (const auto& p : bm.GetPending())
            if (p->encounter->encounterId == e->encounterId)
                return p.get();
        return nullptr;
    };
    ASSERT_NE(at(beskar), nullptr);
    EXPECT_EQ(at(beskar)->kind, SIM_PendingBattle::PLAYER_ATTACK);
    ASSERT_NE(at(caelum), nullptr);
    EXPECT_EQ(at(caelum)->kind, SIM_PendingBattle::AI_ATTACK);
    EXPECT_EQ(at(caelum)->source, fennix);
    ASSERT_EQ(at(caelum)->fleets.size(), 1u);
    EXPECT_EQ(at(caelum)->fleets[0]->id, defenderId);
    ASSERT_NE(at(dorvan), nullptr);
    EXPECT_EQ(at(dorvan)->kind, SIM_PendingBattle::AI_CONQUEST);
    EXPECT_EQ(dorvan->territory, SIM_CampaignEncounter::ENEMY);

    // Every battle settled and the report left: the next load is an ordinary
    // turn, without the report just read, though nothing else saved since.
    ASSERT_TRUE(bm.BeginBattle(caelum));
    bm.ApplyBattleResult(true, SIM_CampaignBattleOutcome{});
    ASSERT_TRUE(bm.BeginBattle(beskar));
    bm.ApplyPlayerRetreat(SIM_CampaignBattleOutcome{});
    aldra->loyalty.value = 0.5f;
    // Reasoned changes are saved with the open turn end, so the report can be shown again after a
    // reload.
    AddReasonedChange(0.1f, "reported", true, aldra->loyalty);
    AddReasonedChange(-0.1f, "feared", false, aldra->ai->threat);
    ASSERT_TRUE(progress.Save());
    std::string text;
    ASSERT_TRUE(ReadWholeFile(progress.GetSaveFolder() + "/progress.txt", text));
    ASSERT_NE(text.find("reported"), std::string::npos) << "the report waits in the save";
    EXPECT_EQ(bm.GetFoughtThisTurnEnd(), 2);
    EXPECT_NE(text.find("\nfought = 2\n"), std::string::npos) << "with the battles fought from it";
    // Finishing the turn end drops the remaining Dorvan conquest and resets the fought counter. It
    // clears every reason of change and saves at once, without the turnend section or any "changed
    // = " line.
    bm.FinishTurnEnd();
    EXPECT_FALSE(bm.IsTurnEndOpen());
    EXPECT_TRUE(bm.GetPending().empty());
    EXPECT_EQ(bm.GetFoughtThisTurnEnd(), 0);
    EXPECT_TRUE(aldra->loyalty.changes.empty());
    ASSERT_TRUE(ReadWholeFile(progress.GetSaveFolder() + "/progress.txt", text));
    EXPECT_EQ(text.find("[turnend]"), std::string::npos) << text;
    EXPECT_EQ(text.find("changed = "), std::string::npos) << text;
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_FALSE(bm.IsTurnEndOpen());
    EXPECT_TRUE(bm.GetPending().empty());
    for (const SIM_CampaignEncounter* e : world.campaign->GetEncounters()) {
        EXPECT_FALSE(e->loyalty.changed);
        EXPECT_TRUE(e->loyalty.changes.empty());
        EXPECT_FALSE(e->ai->threat.changed);
        EXPECT_TRUE(e->ai->threat.changes.empty());
    }
    // 0.5 + 0.1 = 0.6. Finishing removes the reasons but keeps the value they produced.
    EXPECT_FLOAT_EQ(aldra->loyalty.value, 0.6f) << "the value stays, only its reasons go";

    // Damaged lines are passed over, with one log line for them all.
    const int errors = GDebugLog::GetInstance().GetErrorCount();
    // Where the save writes it: before its [end].
    const size_t end = text.rfind("\n[end]\n");
    ASSERT_NE(end, std::string::npos);
    // The turnend section opens the turn end with one battle already fought and four battle lines.
    // Only the first, an AI battle at Caelum from Fennix, is expected back. The other three must
    // be dropped with exactly one error logged for all of them.
    ASSERT_TRUE(WriteFileAtomically(progress.GetSaveFolder() + "/progress.txt",
                                    text.substr(0, end) +
                                        StrFormat("\n[turnend]\nopen = 1\nfought = 1\nbattle0 = 1,%d,%d\nbattle1 = 0,%d,%d\n"
                                                  "battle2 = 1,%d,%d\nbattle3 = 1,-5,%d\n",
                                                  caelum->encounterId, fennix->encounterId, caelum->encounterId,
                                                  fennix->encounterId, fennix->encounterId, fennix->encounterId,
                                                  fennix->encounterId) +
                                        text.substr(end)));
    ASSERT_TRUE(progress.Load("war"));
    EXPECT_TRUE(bm.IsTurnEndOpen());
    ASSERT_EQ(bm.GetPending().size(), 1u);
    EXPECT_EQ(bm.GetPending()[0]->encounter, caelum);
    EXPECT_EQ(bm.GetFoughtThisTurnEnd(), 1) << "a battle fought before the game closed";
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errors + 1);
}

// A fleet that goes while its battle is being prepared or fought (merged,
// scrapped) leaves that battle as well as the pending ones, so the next save
// never names it.
TEST_F(CampaignBattle, AFleetThatGoesLeavesTheBattleBeingFoughtToo)
{
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    SIM_CampaignFleet* gone = Fleet(aldra, 1);
    SIM_CampaignFleet* stays = Fleet(aldra, 1);
    for (SIM_CampaignFleet* f : {gone, stays}) {
        f->origin = aldra;
        f->SetLocation(beskar);
        bm.AddPlayerAttack(beskar, f);
    }
    SIM_PendingBattle* b = bm.BeginBattle(beskar);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->fleets.size(), 2u);
    // AttacksText writes one line per attacking fleet: encounter, fleet and origin encounter ids.
    const std::string goneLine = StrFormat("%d,%d,%d", beskar->encounterId, gone->id, aldra->encounterId);
    const std::string staysLine = StrFormat("%d,%d,%d", beskar->encounterId, stays->id, aldra->encounterId);
    ASSERT_NE(bm.AttacksText().find(goneLine), std::string::npos);
    SIM_CampaignShip* last = gone->GetShips()[0];
    gone->RemoveShip(last);
    delete last;
    // Deleting the emptied fleet must remove it from the current battle as well as from the saved
    // attack text. The other fleet keeps both its place and its line.
    ASSERT_TRUE(gone->DeleteIfEmpty());
    ASSERT_EQ(bm.GetCurrent(), b);
    EXPECT_EQ(b->fleets, std::vector<SIM_CampaignFleet*>{stays});
    const std::string attacks = bm.AttacksText();
    EXPECT_EQ(attacks.find(goneLine), std::string::npos);
    EXPECT_NE(attacks.find(staysLine), std::string::npos);
    // Saving after the fleet is gone must not write it into the attack lines.
    progress.Save();
}

} // namespace
