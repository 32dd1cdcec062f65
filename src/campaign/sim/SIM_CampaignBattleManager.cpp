/*
 * Keeps the campaign's pending battles, the one being prepared or fought, and the state of an open
 * turn end, and applies each battle's outcome to fleets, planets, statistics and the save. Attacks
 * enter through AddAIAttack and AddPlayerAttack, and ProcessEndOfTurn filters the AI's and gives
 * them defenders. BeginBattle moves one pending battle into m_current, which either goes back
 * through ReturnCurrentToPending or is used up by ApplyBattleResult or ApplyPlayerRetreat.
 * FinishTurnEnd drops conquests and closes the turn end. AttacksText and LoadAttacks carry the
 * player's attacks and an open turn end's AI battles through progress.txt, and LoadAttacks needs
 * the fleets already standing on their planets.
 */
#include "campaign/sim/SIM_CampaignBattleManager.h"

#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignArmsRace.h"
#include "campaign/sim/SIM_CampaignBattleOutcome.h"
#include "campaign/sim/SIM_CampaignCaptureManager.h"
#include "campaign/sim/SIM_CampaignDebugLog.h"
#include "campaign/sim/SIM_CampaignEnemiesDB.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/GHashTable.h"
#include "engine/GRandom.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "campaign/sim/SIM_CampaignScreenHooks.h"
#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ChallengeFile.h"

#include <algorithm>
#include <cstdio>

namespace {
// ",<challenge id>" after a battle's saved numbers, once its opponent is drawn.
std::string OpponentField(const SIM_PendingBattle& b)
{
    // While no opponent is drawn this is empty, so the saved line ends after its three numbers.
    return b.opponent.empty() ? std::string() : "," + b.opponent;
}

// Three numbers and, after them, the kept opponent of a saved battle line:
// false when the numbers are not there. An opponent that could not name a
// file is logged (file, section and key) and left out: the battle draws anew.
bool ReadBattleLine(const std::string& value, const char* section, const std::string& key, int& a, int& b, int& c,
                    std::string& opponent)
{
    int used = 0;
    // %n stores how many characters the three numbers took and is not counted as a conversion,
    // hence the test against 3. For "12,3,-1,foo", a, b and c become 12, 3 and -1 and used is 7.
    if (std::sscanf(value.c_str(), "%d,%d,%d%n", &a, &b, &c, &used) != 3)
        return false;
    opponent.clear();
    // When the numbers end the string, value[used] is the string's terminating null character, so
    // the line is accepted with no opponent.
    if (value[static_cast<size_t>(used)] != ',')
        return true;
    // Everything after that comma, trimmed, is the opponent: "foo" in the example above.
    opponent = TrimWhitespace(value.substr(static_cast<size_t>(used) + 1));
    // A rejected opponent does not reject the line: the numbers still count and only the opponent
    // is dropped.
    if (!SIM_ChallengeFile::IsSafeChallengeId(opponent)) {
        LOG_ERROR(StrFormat("progress.txt [%s] %s: the battle's opponent is no challenge id, drawn anew", section,
                            key.c_str()));
        opponent.clear();
    }
    return true;
}
} // namespace

SIM_CampaignBattleManager& SIM_CampaignBattleManager::GetInstance()
{
    // One manager for the whole program, made on first use.
    static SIM_CampaignBattleManager instance;
    return instance;
}

// A linear search that returns the first battle at that planet, or null.
SIM_PendingBattle* SIM_CampaignBattleManager::FindAt(const SIM_CampaignEncounter* encounter) const
{
    for (const auto& b : m_pending)
        if (b->encounter == encounter)
            return b.get();
    return nullptr;
}

void SIM_CampaignBattleManager::AddAIAttack(SIM_CampaignEncounter* target, SIM_CampaignEncounter* source)
{
    // A planet cannot attack itself, and a missing target or source adds nothing.
    if (!target || !source || target == source)
        return;
    // Any pending battle at the target blocks a second one there, whether it is a player's or the
    // AI's.
    if (FindAt(target)) {
        LOG_ERROR("Duplicate ai battle discovered");
        return;
    }
    auto b = std::make_unique<SIM_PendingBattle>();
    b->encounter = target;
    b->kind = SIM_PendingBattle::AI_ATTACK;
    b->source = source;
    m_pending.push_back(std::move(b));
    CampaignLog("AI Attack added from %d to %d", source->encounterId, target->encounterId);
}

void SIM_CampaignBattleManager::AddPlayerAttack(SIM_CampaignEncounter* target, SIM_CampaignFleet* fleet)
{
    if (!target || !fleet)
        return;
    // A further fleet sent to the same planet joins the battle already there, whatever its kind,
    // instead of opening another.
    if (SIM_PendingBattle* existing = FindAt(target)) {
        existing->fleets.push_back(fleet);
        return;
    }
    auto b = std::make_unique<SIM_PendingBattle>();
    b->encounter = target;
    b->kind = SIM_PendingBattle::PLAYER_ATTACK;
    b->fleets.push_back(fleet);
    m_pending.push_back(std::move(b));
    // This is the flag that RemovePendingBattle clears and ReturnCurrentToPending sets again; the
    // icon refresh shows it.
    fleet->attacking = true;
    SIM_CampaignScreenHooks::Get().RefreshFleetIcons();
    CampaignLog("Player Attack added at %d using fleet %d", target->encounterId, fleet->id);
}

std::unique_ptr<SIM_PendingBattle> SIM_CampaignBattleManager::RemovePendingBattle(const SIM_CampaignEncounter* encounter)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if ((*it)->encounter != encounter)
            continue;
        // Ownership moves out before erase, so erasing the emptied slot frees nothing.
        std::unique_ptr<SIM_PendingBattle> b = std::move(*it);
        m_pending.erase(it);
        // The fleets of a battle taken off the list no longer count as attacking, even while that
        // battle is being fought.
        for (SIM_CampaignFleet* f : b->fleets)
            f->attacking = false;
        SIM_CampaignScreenHooks::Get().RefreshFleetIcons();
        return b;
    }
    LOG_ERROR("Failed to remove pending battle");
    return nullptr;
}

float SIM_CampaignBattleManager::GetAttackStrength(const SIM_PendingBattle& battle) const
{
    // The attacked planet's AI fleet strength times the difficulty factor: a current fleet of 400
    // at a factor of 1.5 attacks with 600.
    return battle.encounter->ai->currentFleet * difficultyMultiplier;
}

void SIM_CampaignBattleManager::ProcessEndOfTurn()
{
    // The turn end counts as open even when there are no battles, so a save made now still records
    // it.
    m_turnEndOpen = true;
    m_foughtThisTurnEnd = 0;
    if (m_pending.empty())
        return;
    // A defence of 0 never makes an attack futile; equal to the threshold keeps it.
    const float threshold = CampaignOption("futile_attacks_threshold");
    // Only AI attacks can be futile. An attack of 300 on a garrison of 1000 gives a ratio of 0.3,
    // and it is dropped when the threshold is 0.5.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const std::unique_ptr<SIM_PendingBattle>& b) {
                                       if (b->kind != SIM_PendingBattle::AI_ATTACK)
                                           return false;
                                       const float defence = b->encounter->GetGarrisonStrength();
                                       if (defence <= 0.0f)
                                           return false;
                                       const float ratio = GetAttackStrength(*b) / defence;
                                       return ratio < threshold;
                                   }),
                    m_pending.end());

    // More AI attacks than the cap: the latest ones are dropped. A cap of 0
    // (option missing) leaves them all.
    const int cap = CampaignOptionInt("max_ai_attacks_per_turn");
    // The count runs over the list in order and counts only AI attacks. With a cap of 2, the third
    // AI attack added is dropped and player attacks are never touched. Futile attacks were removed
    // first, so they use up no place under the cap.
    if (cap > 0) {
        int seen = 0;
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const std::unique_ptr<SIM_PendingBattle>& b) {
                                           return b->kind == SIM_PendingBattle::AI_ATTACK && ++seen > cap;
                                       }),
                        m_pending.end());
    }

    // Defenders are assigned last, so only attacks that passed both filters take fleets or turn
    // into conquests.
    for (auto& b : m_pending)
        if (b->kind == SIM_PendingBattle::AI_ATTACK)
            AssignDefenders(*b);
}

void SIM_CampaignBattleManager::AssignDefenders(SIM_PendingBattle& b)
{
    // The planet's fleets are appended to whatever the battle's list already holds.
    if (!b.encounter->fleets.empty()) {
        for (SIM_CampaignFleet* f : b.encounter->fleets)
            b.fleets.push_back(f);
        return;
    }
    // With no fleet to defend it, the planet changes hands at once; the battle stays listed as a
    // conquest until RemoveConquests.
    b.kind = SIM_PendingBattle::AI_CONQUEST;
    b.encounter->SetTerritory(SIM_CampaignEncounter::ENEMY);
    SIM_CampaignScreenHooks::Get().RefreshEncounterView(b.encounter);
}

void SIM_CampaignBattleManager::Clear()
{
    m_pending.clear();
    m_current.reset();
    m_turnEndOpen = false;
    m_foughtThisTurnEnd = 0;
    // Not saved: another campaign, or this one loaded again, starts even
    // until its next turn ends.
    difficultyMultiplier = 1.0f;
    // Captures waiting from a fought battle belong to the campaign being cleared.
    SIM_CampaignCaptureManager::GetInstance().Clear();
}

SIM_PendingBattle* SIM_CampaignBattleManager::BeginBattle(const SIM_CampaignEncounter* encounter)
{
    // The assignment releases any previous current battle. With no battle at that planet, current
    // becomes empty and null is returned, after RemovePendingBattle logs it.
    m_current = RemovePendingBattle(encounter);
    return m_current.get();
}

void SIM_CampaignBattleManager::RemoveConquests()
{
    // Conquests already changed the planet's owner at the turn's end; here they only leave the
    // list.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [](const std::unique_ptr<SIM_PendingBattle>& b) {
                                       return b->kind == SIM_PendingBattle::AI_CONQUEST;
                                   }),
                    m_pending.end());
}

void SIM_CampaignBattleManager::FinishTurnEnd()
{
    // Conquests go before the turn end closes and before the save below is written, so that save
    // holds neither.
    RemoveConquests();
    m_turnEndOpen = false;
    m_foughtThisTurnEnd = 0;
    SIM_CampaignEncounter::ClearAllChangeLogs();
    // The save still holds the report just read: a load would show it again
    // at the top of the next one.
    SIM_CampaignProgress::GetInstance().Save();
}

void SIM_CampaignBattleManager::ReturnCurrentToPending()
{
    if (!m_current)
        return;
    // Only a player attack marked its fleets as attacking; an AI attack's defenders are left as
    // they are.
    if (m_current->kind == SIM_PendingBattle::PLAYER_ATTACK)
        for (SIM_CampaignFleet* f : m_current->fleets)
            f->attacking = true;
    // The battle goes to the back of the list, behind those not yet begun.
    m_pending.push_back(std::move(m_current));
}

void SIM_CampaignBattleManager::UpdateEnemyFleet(SIM_PendingBattle& battle, const SIM_CampaignBattleOutcome& outcome)
{
    if (!battle.enemyFleet)
        return;
    // A squadron's craft share their ship id: the entry keeps as many as
    // survived, and the damage of the first survivor.
    std::vector<int> seen;
    // Each distinct ship id is handled once, on its first craft; seen holds the ids already done.
    for (const auto& r : outcome.enemyShips) {
        if (std::find(seen.begin(), seen.end(), r.shipId) != seen.end())
            continue;
        seen.push_back(r.shipId);
        // Counts the id's craft still alive and keeps the first of them. For three craft of id 7
        // with two destroyed, alive is 1 and that craft's modules are recorded.
        int alive = 0;
        const SIM_BattleShipResult* survivor = nullptr;
        for (const auto& craft : outcome.enemyShips) {
            if (craft.shipId != r.shipId || craft.destroyed)
                continue;
            ++alive;
            if (!survivor)
                survivor = &craft;
        }
        // No craft of this id survived, so the enemy fleet's entry loses the ship.
        if (!survivor) {
            battle.enemyFleet->RecordShipDestroyed(r.shipId);
            continue;
        }
        std::vector<SIM_CampaignEnemyModuleDamage> modules;
        // Modules with a negative slot are passed over.
        for (const auto& m : survivor->modules)
            if (m.slot >= 0)
                modules.push_back({m.integrity, m.slot, m.typeName});
        battle.enemyFleet->RecordShipDamage(r.shipId, modules);
        battle.enemyFleet->RecordSurvivors(r.shipId, alive);
    }
}

void SIM_CampaignBattleManager::ApplyBattleResult(bool won, const SIM_CampaignBattleOutcome& outcome)
{
    // The battle is taken out of m_current and freed when this returns, so a second call finds
    // nothing and only logs.
    std::unique_ptr<SIM_PendingBattle> b = std::move(m_current);
    if (!b || !b->encounter) {
        LOG_ERROR("No campaign battle to apply a result to");
        return;
    }
    // Counted whatever the result; AttacksText saves it as the turn end's fought count.
    ++m_foughtThisTurnEnd;
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    SIM_CampaignStats& stats = progress.GetStats();
    SIM_CampaignEncounter* e = b->encounter;
    CampaignLog(won ? "player won battle" : "player lost battle");
    for (SIM_CampaignFleet* f : b->fleets)
        f->ApplyBattleLosses(outcome);
    SIM_CampaignArmsRace::SpreadFear(CampaignOption("ai_armsrace_fear_spread_multiplier"), won, *b);
    const int destroyed = outcome.CountEnemyDestroyed();
    if (destroyed > 0)
        stats.AddToStat("enemy_ships_destroyed", destroyed);
    SIM_CampaignCaptureManager& captures = SIM_CampaignCaptureManager::GetInstance();
    // Only a won battle with at least one fleet yields captures, and all of them go to its first
    // fleet.
    if (won && !b->fleets.empty())
        captures.CollectCaptures(b->fleets[0], outcome);
    stats.AddToStat(won ? "battles_won" : "battles_lost", 1);
    // A fought AI attack, won or lost, freezes the planet's AI attacks, using the homeworld option
    // when the planet is a homeworld.
    if (b->kind == SIM_PendingBattle::AI_ATTACK)
        e->ai->FreezeAttacks(e->homeworld ? CampaignOptionInt("ai_homeworld_spam_freeze")
                                          : CampaignOptionInt("ai_attack_spam_freeze"));
    if (won) {
        // Repelling an attack cuts the planet's AI threat by 0.25. A won battle of another kind
        // instead freezes attacks with the newly-conquered option.
        if (b->kind == SIM_PendingBattle::AI_ATTACK)
            e->ai->AddThreatChange(-0.25f, GetString("THREAT_REASON_REPELLED_ATTACK"), true);
        else
            e->ai->FreezeAttacks(CampaignOptionInt("ai_new_conquered_attack_freeze"));
        // The planet's entry in the enemies database goes, and the battle no longer points into
        // it.
        progress.GetEnemiesDB().ClearEntry(e->encounterId);
        b->enemyFleet = nullptr;
        e->SetTerritory(SIM_CampaignEncounter::PLAYER);
        // The planet is held now: a later retreat from it goes to a planet of
        // ours nearby, never back to where the attack came from.
        for (SIM_CampaignFleet* f : b->fleets)
            f->origin = nullptr;
        // Fleets that lost every ship go; the one receiving captures waits for them.
        for (SIM_CampaignFleet* f : b->fleets)
            if (f != captures.GetReceivingFleet() || !captures.HasWaiting())
                f->DeleteIfEmpty();
    } else {
        // On a loss, the enemy fleet record keeps the survivors and their damage and is tied to
        // this planet.
        UpdateEnemyFleet(*b, outcome);
        e->SetTerritory(SIM_CampaignEncounter::ENEMY);
        if (b->enemyFleet)
            b->enemyFleet->encounterId = e->encounterId;
        // Losing fleets are emptied and removed, and the battle's list is cleared so that it names
        // none of them afterwards.
        for (SIM_CampaignFleet* f : b->fleets) {
            f->ClearShips();
            f->DeleteIfEmpty();
        }
        b->fleets.clear();
    }
    SIM_CampaignScreenHooks::Get().RefreshEncounterView(e);
    // The save is written after the planet's owner and the fleets have settled, before the screen
    // changes.
    progress.Save();
    SIM_CampaignScreenHooks::Get().ReturnToCampaignScreen();
    // Waiting captures open their dialog first; otherwise the end-of-turn dialog follows.
    if (captures.HasWaiting())
        SIM_CampaignScreenHooks::Get().OpenCapturesDialog();
    else
        SIM_CampaignScreenHooks::Get().OpenEndTurnDialog();
}

SIM_CampaignEncounter* SIM_CampaignBattleManager::ChooseRetreatDestination(const SIM_PendingBattle& battle) const
{
    std::vector<SIM_CampaignEncounter*> ours;
    // The candidates are the planet's neighbours held by the player, in neighbour order.
    for (SIM_CampaignEncounter* n : battle.encounter->neighbours)
        if (n->territory == SIM_CampaignEncounter::PLAYER)
            ours.push_back(n);
    if (ours.empty())
        return nullptr;
    // The draw is scaled by 1/32768 and by the count into an index, which is clamped to the last
    // candidate. With three candidates, a draw of 16384 gives 1.5, which is index 1.
    size_t index = static_cast<size_t>(QlmRand() * (1.0 / 32768.0) * static_cast<double>(ours.size()));
    return ours[index < ours.size() ? index : ours.size() - 1];
}

bool SIM_CampaignBattleManager::HasRetreatDestination() const
{
    const SIM_PendingBattle* b = m_current.get();
    // With no battle, planet or fleet, there is nowhere to retreat to.
    if (!b || !b->encounter || b->fleets.empty())
        return false;
    const bool neighbourOfOurs =
        std::any_of(b->encounter->neighbours.begin(), b->encounter->neighbours.end(),
                    [](const SIM_CampaignEncounter* n) { return n->territory == SIM_CampaignEncounter::PLAYER; });
    // This matches ApplyPlayerRetreat's choice: a fleet goes to an origin that differs from where
    // it stands, or else to a neighbour of ours. One neighbour of ours is therefore enough for
    // every fleet.
    return neighbourOfOurs || std::all_of(b->fleets.begin(), b->fleets.end(), [](const SIM_CampaignFleet* f) {
               return f->origin && f->origin != f->location;
           });
}

void SIM_CampaignBattleManager::ApplyPlayerRetreat(const SIM_CampaignBattleOutcome& outcome)
{
    // As in ApplyBattleResult, the current battle is taken and freed on return.
    std::unique_ptr<SIM_PendingBattle> b = std::move(m_current);
    if (!b || !b->encounter) {
        LOG_ERROR("No campaign battle to retreat from");
        return;
    }
    ++m_foughtThisTurnEnd;
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    CampaignLog("Player retreated");
    for (SIM_CampaignFleet* f : b->fleets)
        f->ApplyBattleLosses(outcome);
    UpdateEnemyFleet(*b, outcome);
    progress.GetStats().AddToStat("fleets_retreated", 1);
    // Each fleet without an origin draws its own neighbour, so two such fleets may end up on
    // different planets.
    for (SIM_CampaignFleet* f : b->fleets) {
        SIM_CampaignEncounter* to = f->origin ? f->origin : ChooseRetreatDestination(*b);
        // Nowhere to go: the fleet holds where it is rather than vanish.
        if (to && to != f->location)
            f->SetLocation(to);
    }
    // A retreat loses the planet as a defeat does, and the enemy fleet record is tied to it.
    b->encounter->SetTerritory(SIM_CampaignEncounter::ENEMY);
    if (b->enemyFleet)
        b->enemyFleet->encounterId = b->encounter->encounterId;
    for (SIM_CampaignFleet* f : b->fleets) {
        // Origins are cleared after the move, and fleets that lost every ship are removed.
        f->origin = nullptr;
        f->DeleteIfEmpty();
    }
    SIM_CampaignScreenHooks::Get().RefreshEncounterView(b->encounter);
    progress.Save();
    SIM_CampaignScreenHooks::Get().ReturnToCampaignScreen();
    SIM_CampaignScreenHooks::Get().OpenEndTurnDialog();
}

void SIM_CampaignBattleManager::ForgetFleet(const SIM_CampaignFleet* fleet)
{
    // Every occurrence of the fleet is removed from each pending battle's list.
    for (auto& b : m_pending)
        b->fleets.erase(std::remove(b->fleets.begin(), b->fleets.end(), fleet), b->fleets.end());
    // The battle being prepared or fought names its fleets in the next save.
    if (m_current)
        m_current->fleets.erase(std::remove(m_current->fleets.begin(), m_current->fleets.end(), fleet),
                                m_current->fleets.end());
}

void SIM_CampaignBattleManager::JoinBattlesOf(const SIM_CampaignFleet* from, SIM_CampaignFleet* fleet)
{
    if (!from || !fleet || from == fleet)
        return;
    // Applies only to battles the source fleet is in, and the new fleet is added at most once.
    const auto joinIfThere = [&](SIM_PendingBattle* b) {
        if (!b || std::find(b->fleets.begin(), b->fleets.end(), from) == b->fleets.end())
            return;
        if (std::find(b->fleets.begin(), b->fleets.end(), fleet) == b->fleets.end())
            b->fleets.push_back(fleet);
        // In a player attack, the new fleet shares the source's origin, so a retreat sends both to
        // the same place.
        if (b->kind == SIM_PendingBattle::PLAYER_ATTACK)
            fleet->origin = from->origin;
    };
    for (auto& b : m_pending)
        joinIfThere(b.get());
    joinIfThere(m_current.get());
}

std::string SIM_CampaignBattleManager::AttacksText() const
{
    // Lines are numbered from 0 upward across the pending list and then the current battle, one
    // line per fleet. Fleet 3 attacking planet 12 with no origin and opponent foo writes "0 =
    // 12,3,-1,foo".
    std::string out = "\n[attacks]\n";
    int index = 0;
    const auto write = [&](const SIM_PendingBattle* b) {
        if (!b || b->kind != SIM_PendingBattle::PLAYER_ATTACK || !b->encounter)
            return;
        for (const SIM_CampaignFleet* f : b->fleets)
            out += StrFormat("%d = %d,%d,%d%s\n", index++, b->encounter->encounterId, f->id,
                             f->origin ? f->origin->encounterId : -1, OpponentField(*b).c_str());
    };
    for (const auto& b : m_pending)
        write(b.get());
    // The battle being prepared or fought is written too, so a save taken meanwhile keeps it.
    write(m_current.get());
    // A closed turn end writes no [turnend] section at all.
    if (!m_turnEndOpen)
        return out;
    out += "\n[turnend]\nopen = 1\n";
    // The fought count is written only when it is not zero; LoadTurnEnd takes a missing key as 0.
    if (m_foughtThisTurnEnd > 0)
        out += StrFormat("fought = %d\n", m_foughtThisTurnEnd);
    index = 0;
    const auto writeAI = [&](const SIM_PendingBattle* b) {
        // Every non-player battle that has both planets is written, conquests included, under keys
        // battle0, battle1 and so on, numbered again from 0. An AI attack from planet 5 on planet
        // 12 writes "battle0 = 1,12,5".
        if (!b || b->kind == SIM_PendingBattle::PLAYER_ATTACK || !b->encounter || !b->source)
            return;
        out += StrFormat("battle%d = %d,%d,%d%s\n", index++, b->kind, b->encounter->encounterId,
                         b->source->encounterId, OpponentField(*b).c_str());
    };
    for (const auto& b : m_pending)
        writeAI(b.get());
    writeAI(m_current.get());
    return out;
}

void SIM_CampaignBattleManager::LoadAttacks(const std::string& progressText, const std::string& path)
{
    GIniFile attacks;
    // Only the [attacks] section of the save's text is read here.
    attacks.LoadFromText("attacks", progressText);
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    for (size_t i = 0; i < attacks.GetEntryCount(); ++i) {
        const std::string& v = attacks.GetValueAt(i);
        int target = -1, fleetId = -1, origin = -1;
        std::string opponent;
        // Lines are read in saved order; a line whose three numbers do not parse is logged and
        // skipped.
        if (!ReadBattleLine(v, "attacks", attacks.GetKeyAt(i), target, fleetId, origin, opponent)) {
            LOG_DAMAGED(path, path + " [attacks]: unreadable saved attack passed over: " + v);
            continue;
        }
        SIM_CampaignEncounter* at = SIM_CampaignEncounter::FindByID(target);
        SIM_CampaignFleet* fleet = progress.FindFleet(fleetId);
        const SIM_PendingBattle* there = at ? FindAt(at) : nullptr;
        // A line is refused when its planet or fleet is unknown, when the fleet stands elsewhere,
        // or when the fleet is already in that battle, as a repeated line would be.
        if (!at || !fleet || fleet->location != at ||
            (there && std::find(there->fleets.begin(), there->fleets.end(), fleet) != there->fleets.end())) {
            LOG_DAMAGED(path, StrFormat("%s [attacks]: saved attack of fleet %d on %d does not match the fleets, "
                                        "passed over",
                                        path.c_str(), fleetId, target));
            continue;
        }
        // The origin is looked up by id; an id that matches no planet leaves it null.
        fleet->origin = SIM_CampaignEncounter::FindByID(origin);
        AddPlayerAttack(at, fleet);
        // A battle takes the opponent of its first line that carries one; once it is set, later
        // lines leave it.
        if (SIM_PendingBattle* b = FindAt(at); b && b->opponent.empty())
            b->opponent = opponent;
    }
    // AI battles are restored after the player's attacks, so a saved AI battle at a planet the
    // player attacks is refused by FindAt.
    LoadTurnEnd(progressText, path);
}

void SIM_CampaignBattleManager::LoadTurnEnd(const std::string& progressText, const std::string& path)
{
    GIniFile turnEnd;
    turnEnd.LoadFromText("turnend", progressText);
    // Anything but open = 1 leaves the turn end closed and reads none of its battles.
    m_turnEndOpen = turnEnd.GetInt("open") == 1;
    if (!m_turnEndOpen)
        return;
    // Only whether any was fought is shown: a count past the turn's battles
    // is as good as one.
    m_foughtThisTurnEnd = turnEnd.HasKey("fought") ? turnEnd.GetIntInRange("fought", 0, 1000) : 0;
    // An edited save may hold any number of lines: one log line tells of them all.
    size_t refused = 0;
    std::string firstRefused;
    for (size_t i = 0; i < turnEnd.GetEntryCount(); ++i) {
        // Every key besides open and fought is taken as a battle line, whatever its name.
        if (turnEnd.GetKeyAt(i) == "open" || turnEnd.GetKeyAt(i) == "fought")
            continue;
        const std::string& v = turnEnd.GetValueAt(i);
        int kind = -1, target = -1, source = -1;
        std::string opponent;
        SIM_CampaignEncounter* at = nullptr;
        SIM_CampaignEncounter* from = nullptr;
        // A line that does not parse leaves both planets null and is refused below with the
        // others.
        if (ReadBattleLine(v, "turnend", turnEnd.GetKeyAt(i), kind, target, source, opponent)) {
            at = SIM_CampaignEncounter::FindByID(target);
            from = SIM_CampaignEncounter::FindByID(source);
        }
        // Refused lines are those with an unknown or identical pair of planets, a kind other than
        // the two AI kinds, or a planet that already has a battle.
        if (!at || !from || at == from ||
            (kind != SIM_PendingBattle::AI_ATTACK && kind != SIM_PendingBattle::AI_CONQUEST) || FindAt(at)) {
            // Only the first refused line is kept, for the single log line after the loop.
            if (refused++ == 0)
                firstRefused = v;
            continue;
        }
        auto b = std::make_unique<SIM_PendingBattle>();
        b->encounter = at;
        b->kind = kind;
        b->source = from;
        b->opponent = opponent;
        // A restored AI attack takes the planet's present fleets; with none, it becomes a conquest
        // and the planet passes to the enemy again.
        if (kind == SIM_PendingBattle::AI_ATTACK)
            AssignDefenders(*b);
        m_pending.push_back(std::move(b));
    }
    // The first refused line is cut to 64 characters in the log.
    if (refused > 0)
        LOG_DAMAGED(path, StrFormat("%s [turnend]: %zu saved battles passed over, the first: %s", path.c_str(), refused,
                                    firstRefused.substr(0, 64).c_str()));
}
