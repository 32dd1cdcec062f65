// The shipped cloak, tractor, radiation missile and ECM shield seen doing
// their job in headless battles of shipped designs from fixed seeds, as a
// player watching would see them: a raider hidden for seconds, a frigate
// slowed while a carrier holds it, a radiation hit burning think after
// think, a striker turning shocks away.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/RandomTables.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/ShippedBattleWorld.h"
#include "sim/TestDesignFile.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"

namespace {

constexpr float kFrame = 16.67f;

std::vector<SIM_Ship*> ShipsOf(const SIM_Fleet* fleet, const std::string& design)
{
    std::vector<SIM_Ship*> found;
    for (SIM_Ship* ship : fleet->GetAllShips())
        if (ship->design && ship->design->GetName() == design)
            found.push_back(ship);
    return found;
}

// What one module did over a battle, watched frame by frame.
struct Watch {
    std::function<void(float battleMs)> frame;
    std::function<std::string()> verdict; // empty when it did its job
};

struct Row {
    const char* what;
    std::vector<const char*> ours;
    std::vector<const char*> theirs;
    std::function<Watch(const SIM_Battle&)> watch;
};

// The cloak: the longest stretch the raider is drawn at 0.1.
Watch HiddenForSeconds(const SIM_Battle& battle)
{
    const std::vector<SIM_Ship*> raiders = ShipsOf(battle.GetPlayerFleet(), "fed_ai_raider");
    const SIM_Ship* raider = raiders.empty() ? nullptr : raiders.front();
    auto from = std::make_shared<float>(-1.0f);
    auto longest = std::make_shared<float>(0.0f);
    return {[=](float now) {
                const SIM_CamoflageShieldModule* cloak =
                    raider && !raider->GetCloaks().empty() ? raider->GetCloaks().front() : nullptr;
                if (cloak && !raider->IsDead() && cloak->GetCloakState() == SIM_CamoflageShieldModule::CLOAKED &&
                    cloak->GetVisibility() <= 0.1f) {
                    if (*from < 0.0f)
                        *from = now;
                    *longest = std::max(*longest, now - *from);
                } else {
                    *from = -1.0f;
                }
            },
            [=] {
                return *longest >= 5000.0f ? std::string()
                                           : "hidden at most " + std::to_string(*longest) + " ms at a time";
            }};
}

// The tractor: the share of its top speed a held frigate keeps (what its
// motion reads while held), and how long one is held.
Watch HeldFrigateSlows(const SIM_Battle& battle)
{
    const std::vector<SIM_Ship*> foes = battle.GetEnemyFleet()->GetAllShips();
    auto since = std::make_shared<std::map<const SIM_Ship*, float>>();
    auto keeps = std::make_shared<float>(1.0f);
    auto longest = std::make_shared<float>(0.0f);
    return {[=](float now) {
                for (const SIM_Ship* foe : foes) {
                    if (foe->IsDead() || foe->GetHullClass() != SIM_ShipHull::FRIGATE || !foe->IsHeldByTractor()) {
                        since->erase(foe);
                        continue;
                    }
                    since->emplace(foe, now);
                    *longest = std::max(*longest, now - (*since)[foe]);
                    *keeps = std::min(*keeps, 1.0f - foe->drag);
                }
            },
            [=] {
                return *keeps <= 0.85f && *longest >= 1000.0f
                           ? std::string()
                           : "a held frigate kept " + std::to_string(*keeps) + " of its top speed, held at most " +
                                 std::to_string(*longest) + " ms";
            }};
}

// Radiation: the burns a living enemy ship takes from one dose, and the
// longest a dose lasts.
Watch RadiationBurns(const SIM_Battle& battle)
{
    const std::vector<SIM_Ship*> foes = battle.GetEnemyFleet()->GetAllShips();
    auto since = std::make_shared<std::map<const SIM_Ship*, float>>();
    auto last = std::make_shared<std::map<const SIM_Ship*, float>>();
    auto burns = std::make_shared<int>(0);
    auto longest = std::make_shared<float>(0.0f);
    return {[=](float now) {
                for (SIM_Ship* foe : foes) {
                    const std::vector<SIM_RadiationManager::Dose>& doses = foe->GetRadiationManager()->GetDoses();
                    // A wreck thinks no more: its doses stay as they were.
                    if (doses.empty() || foe->IsDead()) {
                        since->erase(foe);
                        last->erase(foe);
                        continue;
                    }
                    since->emplace(foe, now);
                    *longest = std::max(*longest, now - (*since)[foe]);
                    // A think burnt the oldest dose and shrank it.
                    const auto seen = last->find(foe);
                    if (seen != last->end() && doses.front().amount < seen->second)
                        ++*burns;
                    (*last)[foe] = doses.front().amount;
                }
            },
            [=] {
                return *longest >= 2000.0f && *burns >= 10
                           ? std::string()
                           : std::to_string(*burns) + " burns, the longest dose lasted " + std::to_string(*longest) +
                                 " ms";
            }};
}

} // namespace

TEST(ShippedModuleEffects, EachDoesWhatItsTextSaysInABattle)
{
    const std::vector<Row> rows = {
        {"a raider's cloak hides it for seconds", {"fed_ai_raider"}, {"kor_ai_escort", "kor_ai_gunboat"},
         HiddenForSeconds},
        {"a carrier's tractor slows a frigate it holds", {"fed_ai_carrier"}, {"kor_ai_escort", "kor_ai_gunboat"},
         HeldFrigateSlows},
        {"a siege cruiser's radiation hit burns think after think", {"fed_ai_siegecruiser"},
         {"kor_ai_escort", "kor_ai_gunboat", "kor_ai_striker"}, RadiationBurns},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ShippedBattleWorld world;
        SIM_DeployedFleet player, enemy;
        float y = 900.0f;
        for (const char* design : row.ours)
            ASSERT_TRUE(ShippedBattleWorld::Add(player, design, 1000, y += 200.0f));
        y = 900.0f;
        for (const char* design : row.theirs)
            ASSERT_TRUE(ShippedBattleWorld::Add(enemy, design, 1900, y += 200.0f));
        SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario2");
        ASSERT_NE(scenario, nullptr);
        ASSERT_TRUE(world.Headless().StartCustom(scenario, player, enemy, 7));
        const SIM_Battle& battle = SIM_Battle::GetInstance();
        const Watch watch = row.watch(battle);
        for (float now = 0.0f; now < 180000.0f && !battle.IsEnded(); now += kFrame) {
            SIM_HeadlessBattle::Frame(kFrame);
            watch.frame(now);
        }
        EXPECT_EQ(watch.verdict(), "") << row.what << ", battle over after " << SIM_HeadlessBattle::BattleTime()
                                       << " ms: " << SIM_HeadlessBattle::OutcomeName();
        SIM_Battle::GetInstance().Clear();
    }
}

// The striker's one ECM shield, on the field: of a full round of the combat
// table's shocks of the ECM shock beam's strength, fewer land on it than on
// the gunboat beside it, which has none.
TEST(ShippedModuleEffects, AStrikersECMShieldTurnsShocksAway)
{
    ShippedBattleWorld world;
    SIM_DeployedFleet player, enemy;
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_escort", 1000, 1100));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_striker", 1900, 1100));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_gunboat", 1900, 1300));
    ASSERT_TRUE(world.Headless().StartCustom(SIM_Scenario::FindByName("scenario2"), player, enemy, 7));
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    const std::vector<SIM_Ship*> strikers = ShipsOf(battle.GetEnemyFleet(), "kor_ai_striker");
    const std::vector<SIM_Ship*> gunboats = ShipsOf(battle.GetEnemyFleet(), "kor_ai_gunboat");
    ASSERT_EQ(strikers.size(), 1u);
    ASSERT_EQ(gunboats.size(), 1u);
    const auto landed = [](SIM_Ship* ship) {
        int count = 0;
        for (int i = 0; i < kRandomTableSize; ++i) {
            ship->ecmShocked = 0;
            ship->ApplyECMShock(3000.0f, 0.6f);
            count += ship->ecmShocked;
        }
        ship->ecmShocked = 0;
        ship->ecmShockTimeLeft = 0.0f;
        return count;
    };
    const int onStriker = landed(strikers[0]);
    const int onGunboat = landed(gunboats[0]);
    EXPECT_NEAR(onGunboat, 600, 60) << "a shock of 0.6 lands on an unshielded ship 6 times in 10";
    EXPECT_LE(onStriker, onGunboat * 3 / 4) << "one ECM shield turns a quarter of them away or more";
    SIM_Battle::GetInstance().Clear();
}

// Three frigates against scenario2's hard fleet fight as well with the cloak
// in slot 4 as with it empty, seeds 1 to 100 each way (here the cloak wins 98
// and loses 25 ships, the empty slot 94 and 45). A cloak blind to the ships
// its weapons could take, hiding until its charge ran out, wins about 15
// fewer and loses about 53 ships more in 100 (here 84 and 84): the margins,
// 6 wins and 15 ships, are under half of that. A change of draw order
// refights every battle; resampled from 3,000 seeds each way, such a refight
// misses the margins about once in 1,700, the blind cloak meets them about
// once in 500.
TEST(ShippedModuleEffects, ThreeFrigatesFightAtLeastAsWellWithTheCloakAsWithTheSlotEmpty)
{
    ShippedBattleWorld world;
    struct Side { const char* slot4; int won = 0, lost = 0; } sides[] = {{"frigate_cloak"}, {""}};
    const float frame = SIM_BattleClock::ScaleFrame(16.67f, 1.0f);
    for (Side& side : sides) {
        const std::string design = *side.slot4 ? "slot4_cloak" : "slot4_empty";
        WriteTestDesign(world.Dir(), design, "fed_frigate",
                        {"frigate_engine", "frigate_reactor", "frigate_crew", "frigate_armour", side.slot4,
                         "frigate_pulse_cannon", "frigate_pulse_cannon", "frigate_laser"});
        std::string fleet;
        for (int i = 0; i < 3; ++i)
            fleet += StrFormat("[ship%d]\nshipid = %d\nname = Frigate %d\ndesign = %s\npos = %d,%d\nquantity = 1\n"
                               "angle = 90\n\n",
                               i, i + 1, i + 1, design.c_str(), 220 + 80 * i, 400 + 200 * i);
        const std::string file = world.Dir().Write(design + "_fleet.txt", fleet);
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            ASSERT_TRUE(world.Headless().Start("scenario2", file, 2, seed)) << design;
            world.Headless().Run(frame, 1250.0f * 1000.0f);
            side.won += std::string(SIM_HeadlessBattle::OutcomeName()) == "won" ? 1 : 0;
            side.lost += SIM_HeadlessBattle::CollectTotals().shipsLost[0];
            SIM_Battle::GetInstance().Clear();
        }
        std::cout << design << ": won " << side.won << " of 100, " << side.lost << " ships lost\n";
    }
    EXPECT_GE(sides[0].won, sides[1].won - 6);
    EXPECT_LE(sides[0].lost, sides[1].lost + 15);
}

// Raiders with a modder's cloak of no charge, never spent, still fight it out.
TEST(ShippedModuleEffects, RaidersWithAModdersCloakThatWouldNeverRunOutFightItOut)
{
    ShippedBattleWorld world;
    std::ifstream shipped(std::string(QLM_SOURCE_DIR) + "/data/modules/frigate_cloak.txt");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"name = frigate_cloak", "name = modded_cloak"},
                                   {"max_cloak_power = ", "max_cloak_power = 0\n// "},
                                   {"cloak_consumptionrate = ", "cloak_consumptionrate = 0\n// "}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    new SIM_ShipModuleType(world.Dir().Write("modded_cloak.txt", text)); // freed with the content
    WriteTestDesign(world.Dir(), "modded_raider", "fed_frigate",
                    {"frigate_engine", "frigate_reactor", "frigate_crew", "frigate_armour_heavy", "modded_cloak",
                     "frigate_lightning", "frigate_plasma", "frigate_limpet"});
    SIM_DeployedFleet player, enemy;
    ASSERT_TRUE(ShippedBattleWorld::Add(player, "modded_raider", 1000, 1100));
    ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "modded_raider", 1900, 1100));
    ASSERT_TRUE(world.Headless().StartCustom(SIM_Scenario::FindByName("scenario2"), player, enemy, 7));
    const bool ended = world.Headless().Run(kFrame, 600.0f * 1000.0f);
    EXPECT_TRUE(ended) << "after " << SIM_HeadlessBattle::BattleTime() << " ms: " << SIM_HeadlessBattle::Summary();
    SIM_Battle::GetInstance().Clear();
}
