/*
 * Drives one weapon on a ship: it picks an enemy ship to shoot, counts reload, fires when the
 * target is within its range band, aims the turrets, and keeps miss tallies and shot statistics.
 * The constructor reads ranges and timing from the module type's config, scaling the maximum and
 * optimum ranges by the scenario. SetShip must come before PostBuildInit and CreateTurretSprite,
 * since both do nothing without a ship. PostBuildInit then caches the order flags and the enemy
 * fleet. Think re-chooses the target on a timer and when the target dies, while Update advances
 * reload each frame and calls Fire. The target, its chosen target point and the target's attacker
 * list are kept in step by ChooseTarget.
 */
#include "sim/modules/SIM_TargetedModule.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/GDebugLog.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_ModuleStatsSink.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipGrid.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/SIM_StatsDatabase.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"

namespace {

// Without a scenario the factor is 1, so configured ranges stay as they are.
float WeaponRangeMultiplier()
{
    const SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    return scenario ? scenario->GetWeaponRangeMultiplier() : 1.0f;
}

float FrameTime()
{
    return SIM_BattleClock::GetInstance().scaledFrameTime;
}

float BattleClock()
{
    return SIM_BattleClock::GetInstance().battleTime;
}

// Only the fully CLOAKED state counts, and whether the cloak is enabled is not checked here.
bool IsFullyCloaked(const SIM_Ship* ship)
{
    for (const SIM_CamoflageShieldModule* cloak : ship->GetCloaks())
        if (cloak->GetCloakState() == SIM_CamoflageShieldModule::CLOAKED)
            return true;
    return false;
}

// The target choice weighs every candidate by it: inlined there.
[[gnu::always_inline]] inline float HitChanceOf(float trackingSpeed, const SIM_Ship* candidate)
{
    // Returns a value from 0 to 1. For example, with tracking 4, candidate speed 1 and hull size
    // 128, c is 1 - 1/4 = 0.75 and s is 0.5, giving 0.75 * 0.75 = 0.5625. A ship faster than the
    // tracking speed keeps c at 0.02, and the cloak cut is not applied to it.
    if (!candidate)
        return 0.0f;
    float c = 0.02f;
    if (candidate->speed <= trackingSpeed) {
        // A turret that cannot turn still hits a ship that is not moving.
        c = trackingSpeed > 0.0f ? 1.0f - candidate->speed / trackingSpeed : 1.0f;
        if (IsFullyCloaked(candidate))
            c *= 0.25f;
    }
    // A hull of 256 or more counts as full size. A hull of size 0 halves the chance.
    const float s = std::clamp(candidate->hullSize / 256.0f, 0.0f, 1.0f);
    return c * (0.5f + 0.5f * s);
}

} // namespace

// Only the maximum and optimum ranges take the scenario multiplier; the minimum range, intervals
// and penetrations are used as configured. Without a module type, every value keeps its default.
SIM_TargetedModule::SIM_TargetedModule(const SIM_ShipModuleType* moduleType, SIM_ShipOrders* shipOrders)
    : SIM_ShipModule(moduleType), orders(shipOrders)
{
    const float rangeMultiplier = WeaponRangeMultiplier();
    if (moduleType) {
        maxRange = moduleType->GetConfigFloat("max_range", 0.0f) * rangeMultiplier;
        minRange = moduleType->GetConfigFloat("min_range", 0.0f);
        optimumRange = moduleType->GetConfigFloat("optimum_range", 0.0f) * rangeMultiplier;
        fireInterval = moduleType->GetConfigFloat("fire_interval", 0.0f);
        trackingSpeed = moduleType->GetConfigFloat("tracking_speed", 0.0f);
        shieldPenetration = moduleType->GetConfigFloat("shield_penetration", 0.0f);
        armourPenetration = moduleType->GetConfigFloat("armour_penetration", 0.0f);
        turretSize = moduleType->GetConfigFloat("turretsize", 0.0f);
        // Salvo fire is switched on by the presence of the salvo_size key alone, whatever its
        // value.
        if (moduleType->GetConfig().HasKey("salvo_size")) {
            hasSalvo = true;
            salvoInterval = moduleType->GetConfigFloat("salvo_interval", 0.0f);
            salvoSize = GetTypeInt("salvo_size");
            salvoCount = 0;
        }
    }
    // The unboosted values are kept so that ApplyRangeBoost and SetBaseRange recompute maxRange
    // from a base rather than compounding boosts.
    baseTrackingSpeed = trackingSpeed;
    baseMaxRange = maxRange;
    // Squared ranges are compared with squared distances in MayTarget and Update, so no root is
    // taken. They must be refreshed whenever maxRange changes.
    maxRangeSq = maxRange * maxRange;
    minRangeSq = minRange * minRange;
    // Random phases so the weapons of one fleet don't all choose in one frame.
    retargetTimer = RandomFloat() * kRetargetInterval;
    missExpiryTimer = RandomFloat() * kRetargetInterval;
    // The reload also starts at a random point, so the first shots of a fleet are spread out.
    reloadProgress = RandomRange(0.0f, fireInterval);
    currentInterval = fireInterval;
    cloakSensitive = 1;
}

SIM_TargetedModule::~SIM_TargetedModule() = default;

void SIM_TargetedModule::SetShip(SIM_Ship* owner)
{
    ship = owner;
    if (ship)
        ship->AddTargetedModule(this);
}

void SIM_TargetedModule::PostBuildInit()
{
    if (!orders || !ship)
        return;
    // The enemy is whatever fleet opposes the ship's own. Every target search returns early while
    // this is null.
    enemyFleet = ship->fleet ? ship->fleet->GetOpponent() : nullptr;
    QLM_ASSERT(enemyFleet != nullptr);
    coOperative = orders->HasOrder("CO_OPERATIVE");
    vulture = orders->HasOrder("VULTURE");
    rescuer = orders->HasOrder("RESCUER");
    retaliate = orders->HasOrder("RETALIATE");
    protective = orders->HasOrder("PROTECTIVE");
    // The missile flag adds a painter term to the score and decides which build of the search
    // ChooseTarget uses.
    isMissile = type && type->GetClassName() == "SIM_MissileModule";
    shieldDisruptor = false;
    if (isMissile)
        shieldDisruptor = std::string(type->GetConfigString("warhead")) == "SHIELD_DISRUPTOR";
    attackFighters = orders->HasOrder("ATTACK_FIGHTERS");
    attackFrigates = orders->HasOrder("ATTACK_FRIGATES");
    attackCruisers = orders->HasOrder("ATTACK_CRUISERS");
}

void SIM_TargetedModule::CreateTurretSprite()
{
    if (!type || !ship)
        return;
    // Fighters get no turret sprite, and neither does a hull that cannot be found.
    const SIM_ShipHull* hull = ship->GetHull();
    if (!hull || hull->GetClass() == SIM_ShipHull::FIGHTER)
        return;
    // A module without turrets (a fixed emitter) has nothing to map.
    if (!*type->GetConfigString("turret_sprite"))
        return;
    // A ship without its race was told when it was built.
    const SIM_Race* race = SIM_Race::Find(hull->GetRaceName(), false);
    if (!race)
        return;
    turretSprite = race->GetTurretMapping(type->GetConfigString("turret_sprite"));
    damagedTurretSprite = turretSprite;
}

// While the ship is ECM-shocked, neither timer advances. ChooseTarget resets retargetTimer, except
// when the ship is docked or has no enemy fleet; in those cases the choice is retried on every
// Think.
void SIM_TargetedModule::Think()
{
    if (!ship || ship->ecmShocked)
        return;
    const float step = GetThinkStep();
    retargetTimer += step;
    // The first pass honours class preference and priorities. If it finds nothing, a second pass
    // accepts any class.
    if (retargetTimer > kRetargetInterval && autoTarget) {
        ChooseTarget(false);
        if (!target)
            ChooseTarget(true);
    }
    // A dead target is replaced at once instead of waiting for the timer.
    if (target && target->IsDead())
        RetargetAfterLoss();
    missExpiryTimer += step;
    if (missExpiryTimer > kRetargetInterval) {
        missExpiryTimer = 0.0f;
        ExpireMisses();
    }
}

void SIM_TargetedModule::RetargetAfterLoss()
{
    target = nullptr;
    targetPoint = nullptr;
    ChooseTarget(false);
    if (!target)
        ChooseTarget(true);
}

// Fighters are skipped whenever ignoresFighters is set. The other classes are skipped only under
// preference when their ATTACK_ order is absent. So with preference on and no ATTACK_ orders at
// all, every known class is skipped and only the any-class pass can find a target.
bool SIM_TargetedModule::SkipByClass(int hullClass, bool usePreference) const
{
    switch (hullClass) {
    case SIM_ShipHull::FIGHTER:
        return ignoresFighters || (usePreference && !attackFighters);
    case SIM_ShipHull::FRIGATE:
        return usePreference && !attackFrigates;
    case SIM_ShipHull::CRUISER:
        return usePreference && !attackCruisers;
    default:
        return false;
    }
}

// Only the target choice below scores, a candidate at a time: inlined there.
// kOrders false: the caller has seen that none of the orders' terms apply,
// so their tests drop out of the per-candidate work.
template <bool kOrders>
[[gnu::always_inline]] inline float SIM_TargetedModule::ScoreCandidate(SIM_Ship* candidate, int hullClass,
                                                                      bool anyClass, float priority) const
{
    // Example in the orders-free build: threatRatio 2, under four misses, armed, with a hit chance
    // of 0.5625 gives 1 + 0.5625 = 1.5625. A class priority of 2 then makes it 3.125.
    float score = candidate->threatRatio > 10.0f ? 0.75f : 1.0f;
    if (CountMisses(candidate) > 3)
        score -= 0.5f;
    if (hullClass == SIM_ShipHull::FIGHTER) {
        // Held, whether or not the beam slows it (a modded beam may weigh 0).
        if (candidate->IsHeldByTractor())
            score += 1.0f;
        if (candidate->carriedLimpetWeight > 0.0f)
            score += 1.0f;
    }
    if (kOrders && coOperative)
        score += std::min(candidate->threatRatio * 0.125f, 0.5f);
    if (kOrders && vulture)
        score += (1.0f - candidate->healthFraction) * 0.5f;
    if (kOrders && rescuer)
        score += (1.0f - std::min(candidate->timeSinceFired, 2000.0f) / 2000.0f) * 0.5f;
    if (kOrders && retaliate && candidate->HasWeaponTargeting(ship))
        score += 0.5f;
    if (kOrders && isMissile && candidate->painterCount > 0)
        score += 1.0f;
    // Vultures are the only weapons that do not lose score for an unarmed ship.
    if (!(kOrders && vulture) && candidate->armed <= 0.0f)
        score -= 0.5f;
    score += HitChanceOf(trackingSpeed, candidate);
    // In the any-class pass the priorities are ignored, so only the raw score decides.
    if (!anyClass)
        score *= priority;
    return score;
}

// Both searches for a target ask it of every ship they visit: inlined there.
[[gnu::always_inline]] inline bool SIM_TargetedModule::MayTarget(const SIM_Ship* candidate, const Point& from,
                                                                bool usePreference) const
{
    if (!candidate)
        return false;
    // Range first: most of the ships a search visits are out of reach, and
    // every test here is free of side effects.
    const float d2 = DistanceSquared(from.x, from.y, candidate->x, candidate->y);
    if (d2 < minRangeSq || d2 > maxRangeSq)
        return false;
    // Both boundaries of the band count as in range here, while Update needs the distance to be
    // strictly inside it.
    if (candidate->docked || candidate->IsDead())
        return false;
    if (candidate->state == SIM_Ship::OFF_FIELD || candidate->state == SIM_Ship::RETREATED)
        return false;
    if (SkipByClass(candidate->GetHullClass(), usePreference))
        return false;
    // Shield-disrupting missiles take only ships that have a shield.
    return !(shieldDisruptor && !candidate->GetShield());
}

// Applies the same test as the search, without class preference and without scoring or changing
// any state. It also rejects a destroyed module or a docked ship.
bool SIM_TargetedModule::CouldChooseTarget() const
{
    if (!enemyFleet || !ship || ship->docked || health <= 0.0f)
        return false;
    const Point pos = GetWorldPos();
    bool found = false;
    SIM_ShipGrid::VisitNear(enemyFleet, pos.x, pos.y, std::sqrt(maxRangeSq) * 1.001f + 1.0f,
                            [&](SIM_Ship* candidate, int) { found = found || MayTarget(candidate, pos, false); });
    return found;
}

// Leaves target, targetPoint and the attacker lists consistent: the ship is removed from the old
// target's list and added to the new one's.
void SIM_TargetedModule::ChooseTarget(bool anyClass)
{
    if (!enemyFleet || !ship)
        return;
    if (ship->docked) {
        // Out of the fight: its entry in the target's attacker list goes too.
        if (target)
            target->RemoveAttacker(ship);
        target = nullptr;
        targetPoint = nullptr;
        return;
    }
    SIM_Ship* previous = target;
    SIM_Ship* best = nullptr;
    // Starting at -1 means a candidate must score above -1 to be taken, so a priority that drives
    // scores to -1 or lower excludes a class entirely.
    float bestScore = -1.0f;
    int bestOrder = 0;
    const Point pos = GetWorldPos();
    const bool usePreference = classPreference && !anyClass;

    // The orders do not change during a choice: their priority per hull
    // class is looked up once, not once a candidate.
    float priority[SIM_ShipHull::FIGHTER + 1] = {1.0f, 1.0f, 1.0f};
    if (!anyClass && orders) {
        for (int c = 0; c <= SIM_ShipHull::FIGHTER; ++c)
            priority[c] = orders->GetAttackPriorityForClass(c);
    }
    // Hull classes outside the known range are weighted by the priority the orders give for class
    // -1.
    const float otherPriority = (!anyClass && orders) ? orders->GetAttackPriorityForClass(-1) : 1.0f;

    // The walk comes in two builds: one for weapons whose orders add terms
    // to the score, one for the many whose orders add none.
    auto walk = [&](auto withOrders) {
        auto consider = [&](SIM_Ship* candidate, int order) {
            if (!MayTarget(candidate, pos, usePreference))
                return;
            const int hullClass = candidate->GetHullClass();
            const bool known = hullClass >= 0 && hullClass <= SIM_ShipHull::FIGHTER;
            const float score = ScoreCandidate<decltype(withOrders)::value>(
                candidate, hullClass, anyClass, known ? priority[hullClass] : otherPriority);
            // Ties keep the ship the fleet lists first. Most candidates score
            // below the best so far and leave at the first test.
            if (score >= bestScore && (score > bestScore || (best && order < bestOrder))) {
                bestScore = score;
                best = candidate;
                bestOrder = order;
            }
        };
        // Only the cells within range; the slack covers rounding of the root.
        SIM_ShipGrid::VisitNear(enemyFleet, pos.x, pos.y, std::sqrt(maxRangeSq) * 1.001f + 1.0f, consider);
    };
    // The five flags are exactly those that ScoreCandidate tests when kOrders is true. With none
    // of them set, both builds give the same scores.
    if (coOperative || vulture || rescuer || retaliate || isMissile)
        walk(std::true_type{});
    else
        walk(std::false_type{});

    // The timer restarts even when nothing was found, so an empty search waits a full interval
    // before trying again.
    retargetTimer = 0.0f;
    target = best;
    // If the choice is unchanged, the attacker list and the current target point are left alone.
    if (best == previous)
        return;
    if (previous) {
        previous->RemoveAttacker(ship);
        // Only the previous target's threat is recalculated here; the new target simply gains an
        // attacker.
        previous->RecalculateThreat();
    }
    if (best) {
        best->AddAttacker(ship);
        targetPoint = best->NextTargetPoint();
    } else {
        targetPoint = nullptr;
    }
}

float SIM_TargetedModule::HitChance(const SIM_Ship* candidate) const
{
    return HitChanceOf(trackingSpeed, candidate);
}

// Gives a factor from 0.5 to 1 that peaks at the optimum range. For example, with optimum 100 and
// max 300: distance 50 gives 0.75, 100 gives 1, 200 gives 0.75, and 300 or more gives 0.5. With no
// optimum the factor is always 1.
float SIM_TargetedModule::RangeFactor(float distance) const
{
    if (optimumRange <= 0.0f)
        return 1.0f;
    if (distance <= optimumRange)
        return 0.5f + 0.5f * std::clamp(distance / optimumRange, 0.0f, 1.0f);
    const float span = maxRange - optimumRange;
    // No band beyond the optimum: anything past it is at the far end.
    const float f = span > 0.0f ? std::clamp((distance - optimumRange) / span, 0.0f, 1.0f) : 1.0f;
    return 1.0f - 0.5f * f;
}

// Any enabled cloak that is not fully VISIBLE hides the ship, so partial cloak states count as
// hidden.
bool SIM_TargetedModule::IsOwnShipVisible() const
{
    if (!ship)
        return false;
    for (const SIM_CamoflageShieldModule* cloak : ship->GetCloaks())
        if (cloak->IsEnabled() && cloak->GetCloakState() != SIM_CamoflageShieldModule::VISIBLE)
            return false;
    return true;
}

// Also stops a battle from a campaign once it has ended, and stops on a zero frame time.
bool SIM_TargetedModule::CanAct(float frameTime) const
{
    if (!ship || health <= 0.0f || ship->ecmShocked)
        return false;
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    if (battle.IsFromCampaign() && battle.IsEnded())
        return false;
    return frameTime > 0.0f;
}

// Runs only for a destroyed module with a pending timer. This is why Update calls it before
// CanAct, which rejects health at or below 0. On expiry, each turret's angle is stored relative to
// the ship, wrapped once into the range 0 to 360. For example, a turret at 10 on a ship at 350
// gives -340, which becomes 20.
void SIM_TargetedModule::SettleTurrets(float frameTime)
{
    if (health > 0.0f || turretSettleTimer <= 0.0f)
        return;
    turretSettleTimer -= frameTime * 0.001f;
    if (turretSettleTimer > 0.0f)
        return;
    const float shipAngle = ship ? ship->angle : 0.0f;
    for (int k = 0; k < kMaxTurrets; ++k) {
        float a = turretAngles[k] - shipAngle;
        if (a < 0.0f)
            a += 360.0f;
        else if (a >= 360.0f)
            a -= 360.0f;
        turretRelativeAngles[k] = a;
    }
    turretSettleTimer = 0.0f;
}

void SIM_TargetedModule::Update()
{
    const float frameTime = FrameTime();
    SettleTurrets(frameTime);
    if (!CanAct(frameTime))
        return;
    // Reload builds only while the module can act, and even when there is no target.
    reloadProgress += frameTime;
    inRange = false;
    if (!target)
        return;
    if (target->IsDead()) {
        target = nullptr;
        targetPoint = nullptr;
        return;
    }
    // CanAct has seen the ship.
    const Point pos = ship->PlaceOnMap(offsetX, offsetY);
    const float d2 = DistanceSquared(pos.x, pos.y, target->x, target->y);
    // Example: an interval of 1000 at health 0.5 needs 1000 + 2 * 1000 * 0.5 = 2000 of progress;
    // at full health it needs 1000.
    if (minRangeSq < d2 && d2 < maxRangeSq) {
        inRange = true;
        reloadTime = currentInterval + 2.0f * currentInterval * (1.0f - health);
        if (reloadProgress > reloadTime)
            Fire();
    }
}

// Gives the reload progress toward the damage-adjusted reload time, from 0 to 1. Without a target,
// or before Update has set a reload time, it is 0.
float SIM_TargetedModule::ChargeFraction() const
{
    if (!target || reloadTime <= 0.0f)
        return 0.0f;
    return std::clamp(reloadProgress / reloadTime, 0.0f, 1.0f);
}

void SIM_TargetedModule::Fire()
{
    reloadProgress = 0.0f;
    turretFlash[0] = 0.0f;
    ++shotsBegun;
    if (target) {
        targetPoint = target->NextTargetPoint();
        const float lx = targetPoint ? targetPoint->x : 0.0f;
        const float ly = targetPoint ? targetPoint->y : 0.0f;
        // Without a target point, the aim falls on the target's local origin, turned into world
        // space by the target's own rotation.
        target->LocalToWorld(lx, ly, target->sine, target->cosine, aimPoint.x, aimPoint.y);
    }
    if (ship)
        ship->timeSinceFired = 0.0f;
    // For example, with a salvo size of 3, shots one and two are each followed by fireInterval.
    // The third is followed by salvoInterval times 0.8 to 1.2, and the count restarts.
    if (!hasSalvo) {
        currentInterval = RandomRangeAlt(0.8f, 1.2f) * fireInterval;
    } else {
        ++salvoCount;
        if (salvoCount < salvoSize) {
            currentInterval = fireInterval;
        } else {
            currentInterval = RandomRangeAlt(0.8f, 1.2f) * salvoInterval;
            salvoCount = 0;
        }
    }
    AimTurrets();
    if (ship && target)
        ship->GetStats().NoteFiredAt(target);
}

void SIM_TargetedModule::AimTurrets()
{
    const Point& aim = GetTurretAim();
    // A module without turret offsets keeps a single angle taken from the module's own position.
    if (turretOffsets.empty()) {
        const Point pos = GetWorldPos();
        turretAngles[0] = AngleBetweenPoints(pos.x, pos.y, aim.x, aim.y);
        return;
    }
    // Offsets beyond kMaxTurrets are neither aimed nor hit-tested.
    const size_t n = std::min(turretOffsets.size(), static_cast<size_t>(kMaxTurrets));
    for (size_t i = 0; i < n; ++i) {
        const Point p = GetTurretWorldPos(i);
        turretAngles[i] = AngleBetweenPoints(p.x, p.y, aim.x, aim.y);
    }
}

// Tests a square of side turretSize around each turret. A zero or negative size never matches.
bool SIM_TargetedModule::IsMouseOverTurret(float worldX, float worldY) const
{
    const float half = turretSize * 0.5f;
    auto under = [&](const Point& p) { return std::fabs(worldX - p.x) <= half && std::fabs(worldY - p.y) <= half; };
    if (turretOffsets.empty())
        return half > 0.0f && under(GetWorldPos());
    if (!(half > 0.0f))
        return false;
    const size_t n = std::min(turretOffsets.size(), static_cast<size_t>(kMaxTurrets));
    for (size_t i = 0; i < n; ++i)
        if (under(GetTurretWorldPos(i)))
            return true;
    return false;
}

// Treats the boost as a fraction: 0.25 turns a base of 400 into 500. Negative or non-finite values
// count as 0, and only the maximum range changes.
void SIM_TargetedModule::ApplyRangeBoost(float boost)
{
    if (!std::isfinite(boost) || boost < 0.0f)
        boost = 0.0f;
    if (boost == appliedBoost)
        return;
    appliedBoost = boost;
    maxRange = baseMaxRange * (1.0f + boost);
    maxRangeSq = maxRange * maxRange;
}

// Keeps the current boost, so a new base of 200 with boost 0.5 gives a maximum range of 300.
void SIM_TargetedModule::SetBaseRange(float range)
{
    baseMaxRange = range;
    maxRange = range * (1.0f + appliedBoost);
    maxRangeSq = maxRange * maxRange;
}

void SIM_TargetedModule::Render(float /*size*/)
{
    // The battle view draws the turrets: turned toward aimPoint at the
    // tracking speed, with the race's working and wrecked pictures.
}

// Counts one shot for this module, for its ship and for the current target, then reports the
// change to the stats sink.
void SIM_TargetedModule::RecordShot()
{
    statistics->entries.push_back({SIM_ModuleStatistics::SHOT, 0.0f, BattleClock()});
    ++statistics->shotsFired;
    if (ship)
        ++ship->GetStats().shotsFired;
    if (target)
        ++target->GetStats().shotsReceived;
    SIM_ModuleStatsSink::Changed(this);
}

// The miss is logged both to the battle's stats database, with its damage value, and to this
// module's own entries.
void SIM_TargetedModule::RecordMiss(float value)
{
    SIM_DamageEvent event;
    event.weapon = type;
    event.target = target;
    event.attacker = ship;
    event.damage = value;
    SIM_StatsDatabase::GetInstance().RecordEvent(event, BattleClock());
    statistics->entries.push_back({SIM_ModuleStatistics::MISS, value, BattleClock()});
    if (ship)
        ++ship->GetStats().misses;
}

void SIM_TargetedModule::RecordHit()
{
    statistics->entries.push_back({SIM_ModuleStatistics::HIT, 0.0f, BattleClock()});
    ++statistics->shotsHit;
    if (ship)
        ++ship->GetStats().hitsLanded;
    SIM_ModuleStatsSink::Changed(this);
}

void SIM_TargetedModule::NoteMiss(SIM_Ship* victim)
{
    for (MissRecord& r : missTally) {
        if (r.target == victim) {
            ++r.count;
            r.lastMissTime = BattleClock();
            return;
        }
    }
    missTally.push_back({1, BattleClock(), victim});
}

void SIM_TargetedModule::ClearMisses(const SIM_Ship* victim)
{
    missTally.remove_if([victim](const MissRecord& r) { return r.target == victim; });
}

int SIM_TargetedModule::CountMisses(const SIM_Ship* victim) const
{
    for (const MissRecord& r : missTally)
        if (r.target == victim)
            return r.count;
    return 0;
}

void SIM_TargetedModule::ExpireMisses()
{
    if (missTally.empty())
        return;
    const float now = BattleClock();
    // Drops victims whose last miss is older than kMissExpiry, so a ship missed often regains its
    // full score after a quiet spell.
    missTally.remove_if([now](const MissRecord& r) { return r.lastMissTime < now - kMissExpiry; });
}

// Saves the current target and target point with the shot, so FireTurret later uses the point
// chosen when the shot was queued. Nothing is queued without both.
void SIM_TargetedModule::AddShotRecord(int value, float lifetime)
{
    if (!target || !targetPoint)
        return;
    shotRecords.push_back({value, target, targetPoint, lifetime, 0.0f});
}

// Each record's elapsed time grows by the frame time. Records that have passed their lifetime are
// copied out, erased, and then fired in queue order.
void SIM_TargetedModule::AdvanceShotRecords()
{
    const float frameTime = FrameTime();
    std::vector<ShotRecord> due;
    for (auto it = shotRecords.begin(); it != shotRecords.end();) {
        it->elapsed += frameTime;
        if (it->elapsed > it->lifetime) {
            due.push_back(*it);
            it = shotRecords.erase(it);
        } else {
            ++it;
        }
    }
    // Fired after the list is settled: a turret shot may queue new records.
    for (const ShotRecord& record : due)
        FireTurret(record);
}
