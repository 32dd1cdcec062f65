/*
 * Flies guided missiles and their decoys for a missile launcher, from launch to detonation or
 * loss. ReadDefinition or CopyDefinition fills a missile's fixed numbers, Launch resets its flight
 * and decides at once whether it will hit, and Process runs Update each frame while it is live,
 * then lets its trail fade. Update steers straight at the goal or along a jittered spline path,
 * spends fuel as distance flown, releases decoys near the goal and detonates on reaching the
 * target or its shield bubble. Live missiles are kept in a shared list that enemy ships search,
 * and ECM trackers and a point-defence claim are told when a missile goes.
 */
#include "sim/modules/SIM_Missile.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Shield.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_ECMBeamModule.h"
#include "sim/modules/SIM_GunProjectiles.h"
#include "sim/modules/SIM_MissileModule.h"
#include "sim/modules/SIM_PointDefenceModule.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
// Nothing on the battle map is further than this from anything else.
constexpr float kSearchBoundSq = 9.998e7f;

GInstanceList<SIM_Missile>& LiveList()
{
    // Never destroyed: launchers leave it in their destructors, also at exit.
    static auto* list = new GInstanceList<SIM_Missile>();
    return *list;
}

float FrameTime()
{
    return SIM_BattleClock::GetInstance().scaledFrameTime;
}

float FrameStep()
{
    return SIM_BattleClock::GetInstance().frameStep;
}

bool Flag(const SIM_ShipModuleType* type, const char* key)
{
    // Text that atoi reads as 0 counts as off.
    return std::atoi(type->GetConfigString(key)) != 0;
}

} // namespace

SIM_Missile::SIM_Missile() = default;

SIM_Missile::~SIM_Missile()
{
    LeaveLiveList();
    // Whoever still names this missile forgets it, whichever goes first.
    for (SIM_ECMBeamModule* tracker : trackers)
        tracker->ForgetMissile(this);
    if (claim)
        claim->ForgetMissile(this);
}

const std::vector<SIM_Missile*>& SIM_Missile::GetLiveMissiles()
{
    return LiveList().Items();
}

void SIM_Missile::JoinLiveList()
{
    auto& list = LiveList();
    if (!list.Contains(this))
        list.Add(this);
}

void SIM_Missile::LeaveLiveList()
{
    LiveList().Remove(this);
}

SIM_Missile* SIM_Missile::FindNearestEnemy(const SIM_Ship* ship)
{
    if (!ship)
        return nullptr;
    SIM_Missile* best = nullptr;
    // Only missiles nearer than the bound can be picked; with none, null comes back.
    float bestD2 = kSearchBoundSq;
    // The draw below does not touch the ship: what the walk reads of it is
    // read once.
    const SIM_Fleet* const ownFleet = ship->fleet;
    const float shipX = ship->x, shipY = ship->y;
    const float accuracy = ship->scannerAccuracyTotal;
    for (SIM_Missile* m : LiveList()) {
        // Missiles that are gone, and those of the ship's own fleet, are skipped.
        if (!m->live || m->launchingFleet == ownFleet)
            continue;
        // A decoy is passed over with a chance equal to the ship's scanner accuracy, drawn again
        // for each decoy on each call, so sharp scanners seldom chase decoys.
        if (m->holdHeading && accuracy > 0.0f && RandomChance(accuracy))
            continue;
        const float d2 = DistanceSquared(shipX, shipY, m->x, m->y);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = m;
        }
    }
    return best;
}

void SIM_Missile::ReadDefinition(SIM_MissileModule* owner)
{
    QLM_ASSERT(owner != nullptr);
    // Without an owner or a type nothing is read, and the missile keeps its earlier values.
    if (!owner || !owner->GetType())
        return;
    launcher = owner;
    moduleType = owner->GetType();
    const SIM_ShipModuleType* t = moduleType;
    speed = t->GetConfigFloat("missilespeed", 0.0f);
    damage = t->GetConfigFloat("damage", 0.0f);
    width = t->GetConfigFloat("missilewidth", 0.0f);
    length = t->GetConfigFloat("missilelength", 0.0f);
    fuel = t->GetConfigFloat("fuel", 0.0f);
    turnSpeed = t->GetConfigFloat("turnspeed", 0.0f);
    // A missile that cannot turn flies straight on: its file is damaged.
    if (!(turnSpeed > 0.0f))
        LOG_ERROR_ONCE(t->GetFileName() + " [config] turnspeed: a missile's turn speed must be above 0, it flies "
                                          "straight on");
    const float release = t->GetConfigFloat("decoy_release_range", 0.0f);
    // Kept squared to compare with goalDistanceSq: a range of 300 gives 90000.
    decoyReleaseRangeSq = release * release;
    hasDecoys = Flag(t, "has_decoys");
    submunitionsLive = Flag(t, "submunitionslive");
    hasFlare = Flag(t, "has_flare");
    trailMode = Flag(t, "has_splines") ? SPLINE : ROPE;
    trailFadeTime = std::max(0.0f, t->GetConfigFloat("trail_fade_time", 0.0f));
    // Penetration and the launching fleet come from the launcher, not the file.
    armourPenetration = owner->armourPenetration;
    shieldPenetration = owner->shieldPenetration;
    launchingFleet = owner->GetShip() ? owner->GetShip()->fleet : nullptr;

    // An unknown warhead name falls back to EXPLOSIVE.
    if (!WarheadNamed(t->GetConfigString("warhead"), warhead))
        LOG_ERROR("Failed to load missile warhead type");
    // Only these two warheads read their extra numbers; the others keep what they had.
    if (warhead == RADIATION) {
        radiationDamage = t->GetConfigFloat("radiation_damage", 0.0f);
        radiationDecay = t->GetConfigFloat("radiation_decay", 0.0f);
    } else if (warhead == ECMSHOCK) {
        shockDuration = t->GetConfigFloat("shock_duration", 0.0f);
        ecmStrength = t->GetConfigFloat("ecm_strength", 0.0f);
    }
}

bool SIM_Missile::WarheadNamed(std::string_view name, int& warhead)
{
    static constexpr std::string_view kNames[] = {"EXPLOSIVE", "SHIELD_DISRUPTOR", "DUMMY", "RADIATION", "ECMSHOCK"};
    // A name's position in the table is stored as the warhead, so the table's order has to match
    // the warhead constants that Detonate switches on.
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (name == kNames[i]) {
            warhead = i;
            return true;
        }
    }
    warhead = EXPLOSIVE;
    return false;
}

void SIM_Missile::CopyDefinition(const SIM_Missile& from)
{
    // Copies only the fixed numbers; flight state, home and holdHeading are left to the caller.
    launcher = from.launcher;
    moduleType = from.moduleType;
    speed = from.speed;
    damage = from.damage;
    width = from.width;
    length = from.length;
    fuel = from.fuel;
    turnSpeed = from.turnSpeed;
    decoyReleaseRangeSq = from.decoyReleaseRangeSq;
    hasDecoys = from.hasDecoys;
    submunitionsLive = from.submunitionsLive;
    hasFlare = from.hasFlare;
    trailMode = from.trailMode;
    trailFadeTime = from.trailFadeTime;
    armourPenetration = from.armourPenetration;
    shieldPenetration = from.shieldPenetration;
    launchingFleet = from.launchingFleet;
    warhead = from.warhead;
    radiationDamage = from.radiationDamage;
    radiationDecay = from.radiationDecay;
    shockDuration = from.shockDuration;
    ecmStrength = from.ecmStrength;
}

void SIM_Missile::Launch(SIM_Ship* newTarget, const SIM_ShipModule::Point* newAimPoint, float fromX, float fromY)
{
    QLM_ASSERT(newTarget != nullptr);
    if (!newTarget)
        return;
    ++flight;
    live = true;
    trailAlive = true;
    trailAge = 0.0f;
    step = 0.0f;
    fuelLeft = fuel;
    target = newTarget;
    aimPoint = newAimPoint;
    x = fromX;
    y = fromY;
    scrambled = false;
    scrambledTimer = 0.0f;
    wanderTimer = 0.0f;

    // Decoys still flying from an earlier flight of this slot are destroyed before it flies again.
    for (auto& decoy : decoys)
        if (decoy && decoy->live)
            decoy->Destroy();
    decoysReleased = false;

    // The hit is settled now: a DUMMY never hits and a painted target always is hit. Otherwise the
    // launcher's hit chance is rolled once, and with no launcher the missile misses.
    if (warhead == DUMMY)
        willHit = false;
    else if (target->painterCount > 0)
        willHit = true;
    else
        willHit = launcher && RandomChance(launcher->HitChance(target));

    // A placeholder until BuildPath or the first Update measures the real distance.
    goalDistanceSq = 9999.0f;
    JoinLiveList();
    if (home)
        home->WakeMissile();
    float ax = target->x, ay = target->y;
    if (aimPoint)
        target->LocalToWorld(aimPoint->x, aimPoint->y, target->sine, target->cosine, ax, ay);
    // Starts pointing straight at the aim point, in degrees with 0 toward negative y.
    angle = AngleBetweenPoints(x, y, ax, ay);
    claim = nullptr;
    pathDone = false;
    if (trailMode == SPLINE)
        BuildPath(ax, ay);
}

void SIM_Missile::BuildPath(float toX, float toY)
{
    pathIndex = 1;
    goalDistanceSq = DistanceSquared(x, y, toX, toY);
    // Goals nearer than 100 units get no path and are steered at directly.
    if (goalDistanceSq < 10000.0f) {
        pathDone = true;
        return;
    }
    const float d = std::sqrt(goalDistanceSq);
    const float hx = std::sin(angle * kDegToRad);
    const float hy = -std::cos(angle * kDegToRad);
    path[0] = {x, y};
    for (int k = 1; k <= 4; ++k) {
        // Four waypoints at 16.5%, 33%, 49.5% and 66% of the way along the heading, each jittered
        // up to d/12 on each axis: at d 1200 they sit 198, 396, 594 and 792 out with up to 100 of
        // jitter; the sixth point is the goal itself.
        const float along = static_cast<float>(k) * 0.165f * d;
        path[k].x = x + hx * along + (RandomFloat() * 2.0f - 1.0f) * d / 12.0f;
        path[k].y = y + hy * along + (RandomFloat() * 2.0f - 1.0f) * d / 12.0f;
    }
    path[5] = {toX, toY};
}

bool SIM_Missile::IsFree() const
{
    // A slot is reusable only when its missile is gone, its trail has faded and no
    // live-submunition decoy of it still flies.
    if (live || trailAlive)
        return false;
    if (decoysReleased && submunitionsLive)
        for (const auto& decoy : decoys)
            if (decoy && decoy->live)
                return false;
    return true;
}

void SIM_Missile::Process()
{
    if (live) {
        Update();
    } else if (trailAlive) {
        // After the missile is gone its trail lingers for trailFadeTime of battle time.
        trailAge += FrameTime();
        if (trailAge >= trailFadeTime)
            trailAlive = false;
    }
    // Decoys are processed through their parent, whether it is live or not.
    for (auto& decoy : decoys)
        if (decoy)
            decoy->Process();
}

void SIM_Missile::MoveForward()
{
    // Heading 0 moves toward negative y; step is this frame's distance.
    x += std::sin(angle * kDegToRad) * step;
    y -= std::cos(angle * kDegToRad) * step;
}

void SIM_Missile::Steer(float toX, float toY)
{
    float turn = turnSpeed * FrameStep();
    float wanted;
    // A decoy holds its own heading until it has burnt kDecoyHoldFuel of fuel, then homes like the
    // rest.
    if (holdHeading && fuel - fuelLeft < kDecoyHoldFuel) {
        wanted = decoyHeading;
    } else {
        wanted = AngleBetweenPoints(x, y, toX, toY);
        if (scrambled)
            turn *= 4.0f;
    }
    angle = TurnTowards(angle, wanted, turn);
}

void SIM_Missile::FollowPath()
{
    MoveForward();
    if (pathDone) {
        Steer(goalX, goalY);
        return;
    }
    // A waypoint within four steps counts as reached; passing the last one ends the path.
    if (DistanceSquared(x, y, path[pathIndex].x, path[pathIndex].y) < 16.0f * step * step) {
        if (++pathIndex > 5) {
            pathDone = true;
            return;
        }
    }
    float best = DistanceSquared(x, y, path[pathIndex].x, path[pathIndex].y);
    // Jumps ahead to any later waypoint that is nearer than the current one.
    for (int i = pathIndex + 1; i < kPathPoints; ++i) {
        const float d2 = DistanceSquared(x, y, path[i].x, path[i].y);
        if (d2 < best) {
            best = d2;
            pathIndex = i;
        }
    }
    // Once the goal, as measured before this frame's move, is nearer than the chosen waypoint, the
    // path is dropped and the missile homes straight in.
    if (goalDistanceSq < best) {
        pathDone = true;
        Steer(goalX, goalY);
        return;
    }
    Steer(path[pathIndex].x, path[pathIndex].y);
}

void SIM_Missile::PickWanderPoint()
{
    // A point up to 260 units off on each axis.
    wanderX = x + RandomRangeAlt(0.0f, 1.0f) * 520.0f - 260.0f;
    wanderY = y + RandomRangeAlt(0.0f, 1.0f) * 520.0f - 260.0f;
    wanderTimer = 0.0f;
}

void SIM_Missile::Update()
{
    if (!live)
        return;
    // A target that is dead, off the field or retreated takes the missile down with the explosion
    // effect.
    if (!target || target->IsDead() || target->state == SIM_Ship::OFF_FIELD ||
        target->state == SIM_Ship::RETREATED) {
        DestroyWithEffect();
        return;
    }
    const float frameTime = FrameTime();
    // Fuel is distance: each frame spends speed times frame time, so fuel 2000 at speed 0.5 lasts
    // frames adding up to 4000.
    step = speed * frameTime;
    fuelLeft -= step;
    if (fuelLeft <= 0.0f) {
        if (launcher) {
            launcher->RecordMiss(damage);
            launcher->NoteMiss(target);
        }
        DestroyWithEffect();
        return;
    }

    // A guided missile aims at the target's centre, or at its aim point turned into world space.
    if (!scrambled) {
        goalX = target->x;
        goalY = target->y;
        if (aimPoint)
            target->LocalToWorld(aimPoint->x, aimPoint->y, target->sine, target->cosine, goalX, goalY);
    } else {
        scrambledTimer += frameTime;
        // A scrambled missile dies quietly, recording a miss, after kScrambleLifetime, and picks a
        // new wander point every kWanderInterval.
        if (scrambledTimer > kScrambleLifetime) {
            if (launcher) {
                launcher->RecordMiss(damage);
                launcher->NoteMiss(target);
            }
            Destroy();
            return;
        }
        wanderTimer += frameTime;
        if (wanderTimer > kWanderInterval)
            PickWanderPoint();
        goalX = wanderX;
        goalY = wanderY;
    }
    // Measured before this frame's move, and used below for decoy release and detonation.
    goalDistanceSq = DistanceSquared(x, y, goalX, goalY);

    if (trailMode == ROPE) {
        MoveForward();
        Steer(goalX, goalY);
    } else {
        FollowPath();
    }

    if (scrambled) {
        // Reaching its wander point ends a scrambled missile too, noting a miss without recording
        // one.
        if (DistanceSquared(x, y, wanderX, wanderY) < step * step) {
            if (launcher)
                launcher->NoteMiss(target);
            Destroy();
        }
        return;
    }
    // Decoys go out once, when the goal comes within decoy_release_range.
    if (hasDecoys && !decoysReleased && goalDistanceSq < decoyReleaseRangeSq)
        ReleaseDecoys();
    if (!willHit)
        return; // circles its target until the fuel ends
    if (!SIM_GunProjectiles::HasBubble(target)) {
        // Without a bubble the missile is snapped onto the goal and detonates once goalDistanceSq
        // less one step is under kDetonateDistanceSq.
        if (goalDistanceSq - step < kDetonateDistanceSq) {
            x = goalX;
            y = goalY;
            Detonate();
            Destroy();
        }
        return;
    }
    // With a bubble, entering its radius around the target's centre sets the missile off.
    const float r = SIM_GunProjectiles::BubbleRadius(target);
    if (DistanceSquared(x, y, target->x, target->y) < r * r)
        HitShieldBubble();
}

void SIM_Missile::HitShieldBubble()
{
    // Damage is dealt before the effect; the effect sits where the line from the missile toward
    // its goal crosses the bubble, and is skipped if it does not cross.
    Detonate();
    float crossing[2] = {x, y};
    if (SegmentIntersectsCircle(SIM_GunProjectiles::BubbleRadius(target), target->x, target->y, x, y, goalX, goalY,
                                crossing)) {
        const SIM_Shield* shield = target->GetShield();
        // A disruptor always shows the blast; other warheads show it only through a penetrated
        // shield.
        const bool blast = warhead == SHIELD_DISRUPTOR || (shield && shield->IsPenetrated(shieldPenetration));
        SIM_BattleEffects::Get().MissileHitShield(target, crossing[0], crossing[1], blast);
    }
    SIM_MissileModule::PlayOneShot("data/sounds/small_explosion.ogg", 1, 1.0f, x, y);
    Destroy();
}

void SIM_Missile::Detonate()
{
    if (!target)
        return;
    float dx = std::sin(angle * kDegToRad);
    float dy = -std::cos(angle * kDegToRad);
    NormaliseVector2(dx, dy);
    SIM_ShipModule* weapon = launcher;
    // A disruptor drains the shield by damage and deals nothing to a shieldless ship; RADIATION
    // adds its dose only when TakeHit reports the hit.
    switch (warhead) {
    case EXPLOSIVE:
        target->TakeHit(weapon, damage, armourPenetration, shieldPenetration, aimPoint, false, dx, dy);
        if (launcher)
            launcher->ClearMisses(target);
        break;
    case SHIELD_DISRUPTOR:
        if (SIM_Shield* shield = target->GetShield()) {
            shield->Drain(damage);
            if (launcher)
                launcher->ClearMisses(target);
        }
        break;
    case DUMMY:
        break;
    case RADIATION:
        if (target->TakeHit(weapon, damage, armourPenetration, shieldPenetration, aimPoint, false, dx, dy))
            target->AddRadiationDose(radiationDamage, radiationDecay);
        break;
    case ECMSHOCK:
        target->ApplyECMShock(shockDuration, ecmStrength);
        break;
    default:
        break;
    }
    // Every warhead, DUMMY included, pushes the target by damage along the heading and counts as a
    // hit for the launcher.
    target->ApplyImpulse(angle, damage);
    if (launcher)
        launcher->RecordHit();
}

void SIM_Missile::Scramble()
{
    if (!live || scrambled)
        return;
    // Leaving the live list hides the missile from FindNearestEnemy; it then wanders until Update
    // ends it.
    scrambled = true;
    PickWanderPoint();
    scrambledTimer = 0.0f;
    LeaveLiveList();
    const SIM_Ship* owner = launcher ? launcher->GetShip() : nullptr;
    if (owner && owner->isPlayerShip)
        SIM_CommsManager::GetInstance().AddMessage(SIM_CommsManager::COM_OURMISSILESCRAMBLED, 0.5f,
                                                   const_cast<SIM_Ship*>(owner));
}

void SIM_Missile::AddTracker(SIM_ECMBeamModule* module)
{
    QLM_ASSERT(module != nullptr);
    if (module)
        trackers.push_back(module);
}

void SIM_Missile::RemoveTracker(const SIM_ECMBeamModule* module)
{
    trackers.erase(std::remove(trackers.begin(), trackers.end(), module), trackers.end());
}

void SIM_Missile::Destroy()
{
    live = false;
    LeaveLiveList();
    // trackers is emptied before the calls, so the walk runs over its own copy while each tracker
    // forgets this missile; claim is likewise cleared before its call.
    std::vector<SIM_ECMBeamModule*> dropped;
    dropped.swap(trackers);
    for (SIM_ECMBeamModule* tracker : dropped)
        tracker->ForgetMissile(this);
    if (claim) {
        SIM_PointDefenceModule* pd = claim;
        claim = nullptr;
        pd->ForgetMissile(this);
    }
    // Decoys that are not live submunitions die with their parent; live ones fly on.
    if (decoysReleased && !submunitionsLive)
        for (auto& decoy : decoys)
            if (decoy && decoy->live)
                decoy->Destroy();
}

void SIM_Missile::DestroyWithEffect()
{
    // Only a live missile gets the sound and effect, so a second call does nothing.
    if (!live)
        return;
    Destroy();
    SIM_MissileModule::PlayOneShot("data/sounds/explosion_missile_destroyed.ogg", 1, 0.65f, x, y);
    SIM_BattleEffects::Get().MissileExploded(x, y);
}

void SIM_Missile::ReleaseDecoys()
{
    // Set first, so a missile with no launcher or target still releases only once.
    decoysReleased = true;
    if (!launcher || !target)
        return;
    for (auto& slot : decoys) {
        if (!slot)
            slot = std::make_unique<SIM_Missile>();
        SIM_Missile& decoy = *slot;
        decoy.holdHeading = true;
        // home and holdHeading are set by hand because CopyDefinition does not carry them.
        decoy.home = home;
        // The launcher's definition, as this missile read it: no lookups by name.
        decoy.CopyDefinition(*this);
        // A decoy never releases decoys of its own.
        decoy.hasDecoys = false;
        decoy.Launch(target, target->NextTargetPoint(), x, y);
        // Launch aimed the decoy at a fresh target point. It keeps the parent's heading instead,
        // then holds a heading up to 40 degrees either side, wrapped into 0 to 360: 350 plus 30
        // gives 20.
        decoy.angle = angle;
        decoy.decoyHeading = angle + RandomFloat() * 80.0f - 40.0f;
        if (decoy.decoyHeading < 0.0f)
            decoy.decoyHeading += 360.0f;
        else if (decoy.decoyHeading >= 360.0f)
            decoy.decoyHeading -= 360.0f;
        // Decoys that are not live submunitions can never hit.
        if (!submunitionsLive)
            decoy.willHit = false;
    }
}
