/*
 * Runs a battle without its view on the shared battle, clock, statistics and survival singletons,
 * then reads its results back. The constructor loads content and hands the battle pointers to this
 * object's scores and metrics; the destructor clears the battle, takes those pointers back and
 * frees the content. Start or StartCustom seeds and starts a battle, and Run or Frame steps it.
 * CollectTotals, CollectWeaponClassTotals, CollectModuleClassTotals and Summary then read the
 * result from the fleets' ships, their module statistics and the statistics database's damage
 * events.
 */
#include "sim/SIM_HeadlessBattle.h"

#include <map>

#include "engine/GDebugLog.h"
#include "engine/GRandom.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_FleetLimits.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "sim/SIM_StatsDatabase.h"
#include "sim/SIM_SurvivalMode.h"

SIM_HeadlessBattle::SIM_HeadlessBattle(const std::string& scoresFolder)
    : m_scores(scoresFolder)
{
    // LoadContent frees whatever content was loaded before, clearing the battle first, so each
    // instance starts from freshly read content.
    LoadContent();
    SIM_Battle& battle = SIM_Battle::GetInstance();
    // The battle keeps these pointers to members of this object until the destructor sets them
    // back to null.
    battle.SetHighScores(&m_scores);
    battle.SetUsageMetrics(&m_metrics);
    SIM_BattleClock::GetInstance().ResetForBattle();
}

SIM_HeadlessBattle::~SIM_HeadlessBattle()
{
    SIM_Battle& battle = SIM_Battle::GetInstance();
    battle.Clear();
    battle.SetHighScores(nullptr);
    battle.SetUsageMetrics(nullptr);
    FreeContent();
    SIM_BattleClock::GetInstance().ResetForBattle();
}

void SIM_HeadlessBattle::LoadContent()
{
    FreeContent();
    LoadBattleContent();
    SIM_ShipNameGenerator::GetInstance().LoadAll();
}

void SIM_HeadlessBattle::FreeContent()
{
    // Ships point at designs and module types: the battle goes first.
    SIM_Battle::GetInstance().Clear();
    FreeBattleContent();
    SIM_ShipNameGenerator::GetInstance().Clear();
}

bool SIM_HeadlessBattle::Start(const std::string& scenarioName, const std::string& playerFleetFile,
                               int difficulty, uint64_t seed, std::string* refused)
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName(scenarioName);
    if (!scenario)
        return false;
    // Left empty when refused is null, so no cost, pilot or supply check is passed on.
    BattleFleetCheck fits;
    if (refused) {
        refused->clear();
        // The lambda captures the refused pointer, the scenario pointer and the difficulty by
        // value. It writes RefusalOf's text into *refused and accepts the fleet only when that
        // text is empty.
        fits = [=](const SIM_DeployedFleet& read) {
            *refused = SIM_FleetLimits::RefusalOf(*scenario, read, difficulty);
            return refused->empty();
        };
    }
    return StartSeededBattleFromDeploymentFile(scenario, playerFleetFile, difficulty, seed, fits);
}

bool SIM_HeadlessBattle::StartCustom(SIM_Scenario* scenario, SIM_DeployedFleet& player, SIM_DeployedFleet& enemy,
                                     uint64_t seed)
{
    // The seed and the clock reset come before the battle starts, so two runs from the same seed
    // begin alike.
    SeedBattle(seed);
    SIM_BattleClock::GetInstance().ResetForBattle();
    return SIM_Battle::GetInstance().Start(scenario, &player, &enemy, true);
}

void SIM_HeadlessBattle::Frame(float scaledMs)
{
    RunHeadlessBattleFrame(scaledMs);
}

bool SIM_HeadlessBattle::Run(float scaledMs, float maxBattleMs)
{
    SIM_Battle& battle = SIM_Battle::GetInstance();
    // A battle that has not started, or a frame time that is zero, negative or NaN (the negated
    // comparison also catches NaN), is not stepped; the current end state is returned.
    if (!battle.IsStarted() || !(scaledMs > 0.0f))
        return battle.IsEnded();
    // The time is checked before each frame, so the last frame can carry battle time past
    // maxBattleMs.
    while (!battle.IsEnded() && BattleTime() < maxBattleMs)
        RunHeadlessBattleFrame(scaledMs);
    return battle.IsEnded();
}

float SIM_HeadlessBattle::BattleTime()
{
    return SIM_BattleClock::GetInstance().battleTime;
}

SIM_HeadlessBattle::Totals SIM_HeadlessBattle::CollectTotals()
{
    Totals totals;
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    const SIM_Fleet* fleets[2] = {battle.GetPlayerFleet(), battle.GetEnemyFleet()};
    // Maps an attacker to its side by its fleet pointer. A null ship, a ship without a fleet or a
    // ship of neither fleet gives -1, and its events are skipped.
    auto sideOf = [&](const SIM_Ship* ship) {
        if (!ship || !ship->fleet)
            return -1;
        return ship->fleet == fleets[0] ? 0 : (ship->fleet == fleets[1] ? 1 : -1);
    };
    for (int side = 0; side < 2; ++side) {
        if (!fleets[side])
            continue;
        for (const SIM_Ship* ship : fleets[side]->GetAllShips()) {
            // Every ship of the fleet is counted, dead or alive, so shipsLost is always at most
            // ships.
            ++totals.ships[side];
            if (ship->IsDead())
                ++totals.shipsLost[side];
            totals.shots[side] += ship->GetStats().shotsFired;
            totals.hits[side] += ship->GetStats().hitsLanded;
        }
    }
    for (const SIM_DamageEvent& e : SIM_StatsDatabase::GetInstance().GetEvents()) {
        const int side = sideOf(e.attacker);
        if (side < 0 || e.flag != 1)
            continue;
        // Example: an event absorbing 5 by shields and 3 by armour with 2 module damage adds 10 to
        // damageDealt and 2 to hullDamageDealt.
        totals.damageDealt[side] += e.shieldAbsorbed + e.armourAbsorbed + e.moduleDamage;
        totals.hullDamageDealt[side] += e.moduleDamage;
    }
    return totals;
}

std::vector<SIM_HeadlessBattle::WeaponClassTotals> SIM_HeadlessBattle::CollectWeaponClassTotals()
{
    std::map<std::string, WeaponClassTotals> byClass;
    auto entry = [&byClass](const SIM_ShipModuleType* weapon) -> WeaponClassTotals& {
        // A null weapon is filed under "detonation".
        const std::string name = weapon ? weapon->GetClassName() : std::string("detonation");
        WeaponClassTotals& totals = byClass[name];
        totals.className = name;
        return totals;
    };
    std::map<const SIM_Ship*, const SIM_ShipModuleType*> lastHullHit;
    for (const SIM_DamageEvent& e : SIM_StatsDatabase::GetInstance().GetEvents()) {
        if (e.flag != 1 || !e.target)
            continue;
        // Hits are counted only for events that have a weapon, so "detonation" can gain kills but
        // never hits.
        if (e.weapon)
            ++entry(e.weapon).hits;
        // Events are read in order, so a later hull hit replaces an earlier one. For example, a
        // laser hull hit followed by a missile hull hit on a ship now dead gives the kill to the
        // missile's class; hits that stop at shields or armour change nothing.
        if (e.moduleDamage > 0.0f)
            lastHullHit[e.target] = e.weapon;
    }
    // A dead ship that no event damaged in its modules gives no kill.
    for (const auto& [target, weapon] : lastHullHit) {
        if (target->IsDead())
            ++entry(weapon).kills;
    }
    std::vector<WeaponClassTotals> result;
    // std::map keeps its keys in order, so the list comes out sorted by class name.
    for (const auto& [name, totals] : byClass)
        result.push_back(totals);
    return result;
}

std::vector<SIM_HeadlessBattle::ModuleClassTotals> SIM_HeadlessBattle::CollectModuleClassTotals()
{
    std::map<std::string, ModuleClassTotals> byClass;
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()}) {
        if (!fleet)
            continue;
        for (const SIM_Ship* ship : fleet->GetAllShips())
            for (const SIM_ShipModule* module : ship->GetModules()) {
                const SIM_ShipModuleType* type = module->GetType();
                int shots = 0, hits = 0;
                for (const SIM_ModuleStatistics::Entry& e : module->GetStatistics().entries) {
                    shots += e.kind == SIM_ModuleStatistics::SHOT ? 1 : 0;
                    hits += e.kind == SIM_ModuleStatistics::HIT ? 1 : 0;
                }
                // A module that never fired is left out even if its statistics hold hits.
                if (!type || shots == 0)
                    continue;
                ModuleClassTotals& totals = byClass[type->GetClassName()];
                totals.className = type->GetClassName();
                totals.shots += shots;
                totals.hits += hits;
            }
    }
    std::vector<ModuleClassTotals> result;
    for (const auto& [name, totals] : byClass)
        result.push_back(totals);
    return result;
}

const char* SIM_HeadlessBattle::OutcomeName()
{
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    if (!battle.IsEnded())
        return "unfinished";
    // Any result other than WON or RETREATED reads as "lost".
    switch (battle.GetLost()) {
    case SIM_Battle::WON:
        return "won";
    case SIM_Battle::RETREATED:
        return "retreated";
    default:
        return "lost";
    }
}

std::string SIM_HeadlessBattle::Summary()
{
    std::string text = StrFormat("outcome: %s\n", OutcomeName());
    // Battle time is kept in milliseconds; 12500 prints as "12.50 s".
    text += StrFormat("battle time: %.2f s\n", BattleTime() / 1000.0f);
    const Totals t = CollectTotals();
    const char* sides[2] = {"player", "enemy"};
    for (int s = 0; s < 2; ++s)
        text += StrFormat("%s: ships lost %d of %d, damage dealt %.1f (hull %.1f), shots %d, hits %d\n", sides[s],
                          t.shipsLost[s], t.ships[s], t.damageDealt[s], t.hullDamageDealt[s], t.shots[s], t.hits[s]);
    const SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    // The survival line is printed only for a survival scenario.
    if (scenario && scenario->GetType() == SIM_Scenario::SURVIVAL) {
        const SIM_SurvivalMode& survival = SIM_SurvivalMode::GetInstance();
        text += StrFormat("survival: score %d, waves arrived %d\n", static_cast<int>(survival.GetScore()),
                          survival.GetWavesSent());
    }
    for (const WeaponClassTotals& w : CollectWeaponClassTotals())
        text += StrFormat("weapon %s: hits %d, kills %d\n", w.className.c_str(), w.hits, w.kills);
    for (const ModuleClassTotals& m : CollectModuleClassTotals())
        text += StrFormat("module %s: shots %d, hits %d\n", m.className.c_str(), m.shots, m.hits);
    return text;
}
