/*
 * Builds a battle ship from its design, moves it each frame, resolves hits and handles its death
 * or retreat. BuildFromDesign creates the modules through the module factory and sorts them into
 * typed lists. The shield, armour, engine, scanner and booster modules then feed RecalculateStats,
 * which sets mass, speed, turning and health. Each frame, FrameStep steers and moves the ship by
 * its state, Update runs the per-frame modules and Think runs the thinking modules. A hit passes
 * through the shield, then one armour plate, then random modules; when every module's hitpoints
 * are gone the ship starts dying, and Kill queues its removal and detonates it. Ships share a
 * global ship list, the live-ship list, the removal queue and the battle singleton. SetFleet must
 * come before BuildFromDesign, because ApplyInitialState reads isPlayerShip.
 */
#include "sim/SIM_Ship.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/GDebugLog.h"
#include "engine/GRandom.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CollisionAvoider.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_DamageFeedbackSink.h"
#include "sim/SIM_FighterSquadron.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Prefetch.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_Shield.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipDestroyedSink.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/SIM_ShipVisual.h"
#include "sim/SIM_StatsDatabase.h"
#include "sim/SIM_SurvivalMode.h"
#include "sim/ShipUpdateScheduler.h"
#include "sim/modules/SIM_ArmourModule.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_CarrierModule.h"
#include "sim/modules/SIM_RepairModule.h"
#include "sim/modules/SIM_TractorModule.h"
#include "sim/modules/SIM_EngineModule.h"
#include "sim/modules/SIM_LightningGunModule.h"
#include "sim/modules/SIM_Limpet.h"
#include "sim/modules/SIM_Missile.h"
#include "sim/modules/SIM_ModuleFactory.h"
#include "sim/modules/SIM_ShieldModule.h"
#include "sim/modules/SIM_StaticModule.h"
#include "sim/modules/SIM_TacticalModule.h"
#include "sim/modules/SIM_TargetedModule.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Process divides the frame time by this to get k, the factor for turning, speed change and
// impulses: a frame time of 12 gives k = 1 and 6 gives k = 0.5.
constexpr float kFrameUnit = 12.0f;
// Share of an impulse lost per unit of k: at k = 1 an impulse keeps 96% of its length each frame.
constexpr float kImpulseDecay = 0.04f;
// Impulses shorter than this are dropped from the list, so decayed pushes don't linger forever.
constexpr float kImpulseMinLength = 0.002f;
// A push whose weight-scaled strength is below this is never added (see ApplyImpulse).
constexpr float kMinImpulse = 0.01f;
constexpr float kShockwaveRangeSq = 65536.0f; // 256 map units
// Chance that a shot whose penetration is below the armour average still gets past the deflection
// check in ArmourStage.
constexpr float kDeflectionLeak = 0.03f;
// Used as both armour and shield penetration for detonation hits, which also skip the shield.
constexpr float kDetonationPenetration = 900.0f;
// The design keeps no blast value of its own: a wreck releases this share of
// its design's hitpoints on the ships around it.
constexpr float kDetonationShare = 0.25f;
// A retreating ship turns to this heading, and Process starts the jump once the angle is within 10
// degrees of it (260 to 280).
constexpr float kRetreatHeading = 270.0f;
// Caps the random picks in DamageModules, so a ship whose modules all sit at zero hitpoints cannot
// loop forever.
constexpr int kMaxModulePicks = 10000;

std::vector<SIM_Ship*>& ShipList()
{
    // Never destroyed: ships and modules leave it in their destructors, also
    // when the battle frees them at exit after the other statics are gone.
    static auto* list = new std::vector<SIM_Ship*>();
    return *list;
}

float FrameTime()
{
    // Every step in this file uses the battle clock's scaled frame time, so slowed or sped-up
    // battles move ships, timers and decay alike.
    return SIM_BattleClock::GetInstance().scaledFrameTime;
}

size_t PickIndex(size_t count)
{
    // Treats QlmRand() as a fraction of 32768 and scales it to count: with count 4 and a roll of
    // 20000, 2.44 gives index 2. The clamp keeps a rounded result from reaching count; count must
    // not be zero, or count - 1 wraps.
    const size_t index = static_cast<size_t>(QlmRand() / 32768.0f * static_cast<float>(count));
    return std::min(index, count - 1);
}

// The module joins the typed list when it is of that kind.
template <typename T>
void AddIfKind(SIM_ShipModule* module, std::vector<T*>& list)
{
    // The runtime cast runs once per module per list when the module is added, never per frame.
    if (auto* typed = dynamic_cast<T*>(module))
        list.push_back(typed);
}

} // namespace

// ---- construction -------------------------------------------------------

SIM_Ship::SIM_Ship()
{
    // Ships start ACTIVE; ApplyInitialState may move player and survival ships OFF_FIELD.
    state = ACTIVE;
    throttle = 1.0f;
    acceleration = 0.025f;
    drag = 0.0f;
    visual = SIM_ShipVisual::Create(this);
    // Registration here is undone in the destructor, and FindById and the attacker cleanup walk
    // this list.
    ShipList().push_back(this);
}

SIM_Ship::~SIM_Ship()
{
    // Limpets outlive no ship they stick to.
    for (SIM_Limpet* limpet : limpets)
        limpet->ForgetTarget(this);
    // Each limpet has been told to forget this ship before the list is cleared, so none keeps a
    // pointer to it.
    limpets.clear();
    // The ship leaves every global list, the scheduler, its fleet and the comms manager before any
    // of its parts are freed.
    std::erase(ShipList(), this);
    std::erase(GetLiveShips(), this);
    std::erase(GetRemovalQueue(), this);
    ShipUpdateScheduler::GetInstance().RemoveShip(this);
    if (fleet)
        fleet->RemoveLiveShip(this);
    SIM_CommsManager::GetInstance().ForgetShip(this);
    // Ships go together with their battle; only the attacker lists are read
    // while the others are torn down.
    for (SIM_Ship* other : ShipList())
        std::erase(other->attackers, this);

    // The shield holds pointers to the shield modules (see BuildModules), so it is released before
    // the modules are deleted.
    collisionAvoider.reset();
    shield.reset();
    // The ship owns its modules; every typed list below only points into them and is cleared
    // afterwards.
    for (SIM_ShipModule* module : modules)
        delete module;
    modules.clear();
    perFrameModules.clear();
    armourModules.clear();
    repairModules.clear();
    carrierModules.clear();
    engineModules.clear();
    scannerModules.clear();
    boosterModules.clear();
    ecmShieldModules.clear();
    thinkingModules.clear();
    painters.clear();
    radiation.reset();
    turretWeapons.clear();
    cloaks.clear();
    tacticalModule = nullptr;
    visual.reset();
    // Balances the AddUser call made in BuildFromDesign.
    if (design)
        design->RemoveUser();
}

void SIM_Ship::SetFleet(SIM_Fleet* newFleet)
{
    // In builds where the assert does nothing, a null fleet is simply ignored.
    QLM_ASSERT(newFleet != nullptr);
    if (!newFleet)
        return;
    fleet = newFleet;
    fleet->AddLiveShip(this);
    GetLiveShips().push_back(this);
    // BuildFromDesign's ApplyInitialState reads this flag, so the fleet must be set before the
    // ship is built.
    isPlayerShip = (fleet == SIM_Battle::GetInstance().GetPlayerFleet()) ? 1 : 0;
}

SIM_Shield* SIM_Ship::GetOrCreateShield()
{
    // Ships without shield modules keep a null shield, and every caller checks for it.
    if (!shield)
        shield = std::make_unique<SIM_Shield>(this);
    return shield.get();
}

void SIM_Ship::BuildFromDesign(SIM_ShipDesign* newDesign, std::unique_ptr<SIM_ShipOrders> newOrders)
{
    QLM_ASSERT(newDesign != nullptr);
    // A ship is built only once: a second call, or a null design, changes nothing.
    if (!newDesign || design)
        return;
    design = newDesign;
    design->AddUser();
    // The ship owns the orders; without any, it gets default orders.
    orders = newOrders ? std::move(newOrders) : std::make_unique<SIM_ShipOrders>();

    const SIM_ShipHull* hull = design->GetHull();
    QLM_ASSERT(hull != nullptr);
    if (hull) {
        hullSize = hull->GetWidth();
        hullSecondSize = hull->GetHeight();
        for (const SIM_ShipHull::Target& target : hull->GetTargets())
            targetPoints.push_back({target.x, target.y});
    }
    // At least one aim point always exists, so NextTargetPoint never indexes an empty list.
    if (targetPoints.empty())
        targetPoints.push_back({0.0f, 0.0f});
    radius = std::max(hullSize, hullSecondSize);

    // Fighters get no collision avoider, so Process moves them along their heading alone.
    if (!IsFighter())
        collisionAvoider = std::make_unique<SIM_CollisionAvoider>(this);

    healthFraction = 1.0f;
    speed = 0.0f;
    destinationX = x;
    destinationY = y;
    maxSpeed = 0.0f;
    angle = 0.0f;
    sine = 0.0f;
    cosine = 1.0f;
    // A bit pattern no computed angle matches, so the first SteerAngle recomputes sine and cosine.
    trigAngleBits = ~0u;

    std::unique_ptr<SIM_TacticalModule> tactical = SIM_ModuleFactory::CreateTactical();
    tacticalModule = tactical.get();
    // The tactical module is the first module. Slot -1 gives it no hull offset, and it is left out
    // of the per-frame list.
    AddModule(tactical.release(), -1, false);
    // Called after AddModule so the module already knows its ship.
    tacticalModule->ReadOrders(orders.get());

    BuildModules();

    // Looked up after the modules exist; the race stays null without a hull.
    race = hull ? SIM_Race::Find(hull->GetRaceName(), false) : nullptr;
    // Its hull names a race no race file gives (a file left out, a name
    // changed): told once with the hull's file; the battle then refuses.
    if (hull && !race)
        LOG_ERROR_ONCE(hull->GetFileName() + " [config] racename = " + hull->GetRaceName().substr(0, 40) +
                       ": no race file gives that race, its ships have none");

    // Each pass runs over all modules before the next begins, so hull bonuses, scenario rules and
    // stacking all see every module already initialised and attached.
    for (SIM_ShipModule* module : modules)
        module->PostBuildInit();
    visual->BuildAttachments();
    for (SIM_ShipModule* module : modules)
        module->ApplyHullBonus();
    for (SIM_ShipModule* module : modules)
        module->ApplyScenarioRules();
    for (SIM_ShipModule* module : modules)
        module->ApplyStackEffectiveness();

    if (shield && !shield->modules.empty()) {
        shield->state = SIM_Shield::UP;
        // Zeroed before Recalculate, then set to what Recalculate produced, so the shield starts
        // full with stability equal to its points.
        shield->startingPoints = 0.0f;
        shield->Recalculate();
        shield->startingPoints = shield->currentPoints;
        shield->stability = shield->currentPoints;
        // A shield that starts with no points reads as empty, not as a division by 0.
        shield->strengthFraction = shield->startingPoints > 0.0f ? 1.0f : 0.0f;
        visual->SetShieldEffect(shield->IsUp());
    }

    // Overwrites the hitpoints summed by AddModule with a fresh total; that total becomes the base
    // for healthFraction.
    RecalculateStats();
    startingHitPoints = currentHitPoints;
    healthFraction = startingHitPoints > 0.0f ? std::clamp(currentHitPoints / startingHitPoints, 0.0f, 1.0f) : 0.0f;

    // Runs last, once modules, shield and stats are complete.
    ApplyInitialState();
}

void SIM_Ship::BuildModules()
{
    for (const SIM_ShipDesign::FittedModule& fitted : design->GetModules()) {
        // Fitted entries without a module type, or ones the factory cannot build, are skipped
        // without error.
        if (!fitted.moduleType)
            continue;
        SIM_ModuleFactory::Built built = SIM_ModuleFactory::Create(fitted.moduleType, orders.get());
        if (!built.module)
            continue;
        SIM_ShipModule* module = built.module.release();
        // A shield module joins both the shield and the ship's own module lists.
        if (auto* shieldModule = dynamic_cast<SIM_ShieldModule*>(module))
            GetOrCreateShield()->AddModule(shieldModule);
        AddModule(module, fitted.slotIndex, built.perFrame);
    }
}

void SIM_Ship::ApplyInitialState()
{
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    // Player ships (and every ship of a survival battle) warp in later.
    if (battle.IsSurvival() || isPlayerShip)
        state = OFF_FIELD;
    // A ship that stays ACTIVE warps in right away and lights its beams here.
    if (state == ACTIVE) {
        visual->StartWarpEffect();
        // No warp-in will end for this ship to light its structural beams.
        visual->ActivateTractorBeams();
    }
}

void SIM_Ship::AddModule(SIM_ShipModule* module, int slotIndex, bool perFrame)
{
    if (!module)
        return;
    module->SetShip(this);
    const SIM_ShipHull* hull = design ? design->GetHull() : nullptr;
    // Only a module in a real hull slot gets an offset; the tactical module (slot -1) and ships
    // without a hull get none.
    const SIM_ShipHull::Slot* slot = (hull && slotIndex >= 0) ? hull->GetSlot(slotIndex) : nullptr;
    if (slot) {
        module->SetOffset(slot->x, slot->y);
        std::vector<SIM_ShipModule::Point> turrets;
        for (const SIM_ShipHull::Point& p : slot->turretPoints) {
            // Turret points beyond kMaxTurretPoints are dropped.
            if (turrets.size() >= SIM_ShipHull::kMaxTurretPoints)
                break;
            turrets.push_back({p.x, p.y});
        }
        module->SetTurretOffsets(turrets);
    }
    modules.push_back(module);
    // The typed lists, in module order, serve every later question about a
    // kind of module: no cast in the frame or on a hit.
    AddIfKind(module, cloaks);
    AddIfKind(module, armourModules);
    AddIfKind(module, repairModules);
    AddIfKind(module, carrierModules);
    AddIfKind(module, engineModules);
    AddIfKind(module, scannerModules);
    AddIfKind(module, boosterModules);
    AddIfKind(module, ecmShieldModules);
    // Think runs only the modules in this list, and Update only those in the per-frame list.
    if (module->Thinks())
        thinkingModules.push_back(module);
    // A running sum during building; RecalculateStats replaces it.
    currentHitPoints += module->hitpoints;
    if (perFrame)
        perFrameModules.push_back(module);
}

void SIM_Ship::AddTargetedModule(SIM_TargetedModule* module)
{
    // No duplicates. SetAngle, Think, RecalculateStats and UpdateClassTargets all walk this list.
    if (module && std::find(turretWeapons.begin(), turretWeapons.end(), module) == turretWeapons.end())
        turretWeapons.push_back(module);
}

// ---- queries ------------------------------------------------------------

const SIM_ShipHull* SIM_Ship::GetHull() const
{
    return design ? design->GetHull() : nullptr;
}

int SIM_Ship::GetHullClass() const
{
    const SIM_ShipHull* hull = GetHull();
    // A ship with no design or hull reports UNKNOWN_CLASS, so it is never taken for a fighter.
    return hull ? hull->GetClass() : SIM_ShipHull::UNKNOWN_CLASS;
}

bool SIM_Ship::IsFighter() const
{
    return GetHullClass() == SIM_ShipHull::FIGHTER;
}

bool SIM_Ship::IsEnemy() const
{
    // Any ship not marked as the player's counts as an enemy, including one whose fleet is not yet
    // set.
    return isPlayerShip == 0;
}

const std::vector<SIM_Ship*>& SIM_Ship::GetAllShips()
{
    return ShipList();
}

SIM_Ship* SIM_Ship::FindById(int id, const SIM_Fleet* inFleet)
{
    for (SIM_Ship* ship : ShipList()) {
        // Both fleet and id must match; a miss is logged only once.
        if (ship->fleet == inFleet && ship->shipId == id)
            return ship;
    }
    LOG_ERROR_ONCE("Failed to find ship by ID");
    return nullptr;
}

SIM_Ship* SIM_Ship::FindShipByIdInVector(int id, const std::vector<SIM_Ship*>& ships)
{
    for (SIM_Ship* ship : ships) {
        if (ship && ship->shipId == id)
            return ship;
    }
    return nullptr;
}

const SIM_ShipModule::Point* SIM_Ship::NextTargetPoint()
{
    // Guards ships whose list was never filled by BuildFromDesign.
    if (targetPoints.empty())
        targetPoints.push_back({0.0f, 0.0f});
    // Round robin: with 3 points and nextTargetPoint 2, this returns point 2 and the next call
    // returns point 0. The pointer stays valid only while targetPoints is unchanged.
    const SIM_ShipModule::Point* point = &targetPoints[nextTargetPoint % targetPoints.size()];
    nextTargetPoint = (nextTargetPoint + 1) % targetPoints.size();
    return point;
}

const SIM_ShipHull::Target& SIM_Ship::DamageLocationAt(const SIM_ShipModule::Point* point) const
{
    // Aim points are the hull's damage locations in hull order; a point from
    // elsewhere takes the nearest location.
    static const SIM_ShipHull::Target kNone;
    const SIM_ShipHull* hull = GetHull();
    if (!hull || hull->GetTargets().empty())
        return kNone;
    const auto& targets = hull->GetTargets();
    // The pointer is one of this ship's aim points only if it lies inside its vector. Its index is
    // then also the hull target's index, because the points were copied in hull order.
    if (point && !targetPoints.empty() && point >= targetPoints.data() &&
        point < targetPoints.data() + targetPoints.size()) {
        const size_t index = static_cast<size_t>(point - targetPoints.data());
        if (index < targets.size())
            return targets[index];
    }
    // A null point is measured from the hull origin; on ties the earlier target wins.
    const float px = point ? point->x : 0.0f, py = point ? point->y : 0.0f;
    size_t best = 0;
    float bestD = DistanceSquared(px, py, targets[0].x, targets[0].y);
    for (size_t i = 1; i < targets.size(); ++i) {
        const float d = DistanceSquared(px, py, targets[i].x, targets[i].y);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return targets[best];
}

SIM_Ship* SIM_Ship::FindSquadronMate() const
{
    if (!squadron)
        return nullptr;
    for (SIM_Ship* member : squadron->GetMembers()) {
        // Returns the first living member that is not this ship.
        if (member && member != this && !member->IsDead())
            return member;
    }
    return nullptr;
}

bool SIM_Ship::HasWeaponTargeting(const SIM_Ship* target) const
{
    return std::any_of(turretWeapons.begin(), turretWeapons.end(),
                       [target](const SIM_TargetedModule* w) { return w->GetTarget() == target; });
}

// ---- heading and movement -----------------------------------------------

void SIM_Ship::SetAngle(float newAngle)
{
    const bool changed = newAngle != angle;
    angle = newAngle;
    // Stores the bit pattern so SteerAngle's cache check matches the new angle.
    trigAngleBits = std::bit_cast<uint32_t>(angle);
    sine = std::sin(angle * kDegToRad);
    cosine = std::cos(angle * kDegToRad);
    // Trig is refreshed on every call; the turrets are reset only when the heading really changed.
    if (!changed)
        return;
    for (SIM_TargetedModule* weapon : turretWeapons) {
        // Every turret of every targeted weapon snaps to the new heading.
        for (float& turretAngle : weapon->turretAngles)
            turretAngle = newAngle;
    }
}

void SIM_Ship::FrameStep()
{
    const float frameTime = FrameTime();
    // ACTIVE ships age, move and update shield and layer. DYING ships still move and play their
    // destruction. OFF_FIELD ships move on only once a retreat jump is armed. Any other state does
    // nothing here.
    if (state == ACTIVE) {
        shipClock += frameTime;
        timeSinceFired += frameTime;
        Process();
        if (shield)
            shield->Update(frameTime);
        // Most ships have no layer change waiting: no call.
        if (visual->pendingLayer != visual->currentLayer)
            visual->ApplyPendingLayer();
    } else if (state == DYING) {
        Process();
        visual->UpdateDestruction();
    } else if (state == OFF_FIELD && warpOutArmed) {
        warpOutTime += frameTime;
        // After kWarpOutDuration of armed warp-out time, the ship becomes RETREATED.
        if (warpOutTime > kWarpOutDuration)
            CompleteRetreatJump();
    }
}

void SIM_Ship::Process()
{
    const float frameTime = FrameTime();
    // k scales this frame's turning, speed change and impulse movement against kFrameUnit.
    const float k = frameTime / kFrameUnit;
    const bool retreating = tacticalModule && tacticalModule->GetMode() == kTacticalRetreat;
    const float turnStep = TurnStep(k);

    // Squadron members keep station on their leader between thinks.
    if (squadron && tacticalModule && tacticalModule->stickTogether && !tacticalModule->formation) {
        SIM_Ship* leader = squadron->GetLeader();
        if (leader && leader != this && !leader->IsDead()) {
            const SIM_FighterSquadron::Offset offset = squadron->GetMemberOffset(this);
            leader->LocalToWorld(offset.x, offset.y, leader->sine, leader->cosine, destinationX, destinationY);
            hasDestination = 1;
        }
    }

    if (collisionAvoider)
        collisionAvoider->Update(frameTime);

    bool steering = false;
    float steerX = 0.0f, steerY = 0.0f;
    // An explicit destination wins over the tactical module's move target.
    if (hasDestination) {
        steering = true;
        steerX = destinationX;
        steerY = destinationY;
    } else if (tacticalModule && tacticalModule->GetMoveTarget()) {
        steering = true;
        steerX = tacticalModule->GetMoveTarget()->x;
        steerY = tacticalModule->GetMoveTarget()->y;
    }
    // With nothing to steer for, the ship keeps its heading.
    float desired = angle;
    if (retreating)
        desired = kRetreatHeading;
    else if (steering)
        desired = HeadingTowards(steerX, steerY, turnStep, sine, cosine, trigAngleBits);

    SteerAngle(desired, turnStep);
    UpdateSpeed(k);
    DecayImpulses(k);

    // Checked every frame while retreating, so a jump blocked by drag or ECM is tried again later.
    if (retreating && angle > 260.0f && angle < 280.0f)
        StartRetreatJump();

    const float step = speed * k;
    // A ship less than one step from its destination lands on it instead of overshooting and
    // circling. The early return also skips the collision blend and impulses for that frame.
    // Fighters and retreating ships never snap.
    if (steering && !retreating && !IsFighter() && DistanceSquared(x, y, steerX, steerY) < step * step) {
        x = steerX;
        y = steerY;
        return;
    }

    // Heading 0 moves toward negative y and 90 toward positive x.
    float moveX = sine * step;
    float moveY = -cosine * step;
    // Blends the avoidance direction by weight w: with w = 0.25 a quarter of the step follows the
    // avoider and three quarters follow the heading.
    if (collisionAvoider) {
        const float w = collisionAvoider->GetWeight();
        moveX = w * step * collisionAvoider->GetDirectionX() + (1.0f - w) * moveX;
        moveY = w * step * collisionAvoider->GetDirectionY() + (1.0f - w) * moveY;
    }
    // Impulses add to movement whatever the speed, so even a stopped ship gets pushed.
    for (const Impulse& impulse : impulses) {
        moveX += k * impulse.x;
        moveY += k * impulse.y;
    }
    x += moveX;
    y += moveY;
}

float SIM_Ship::TurnStep(float k) const
{
    // Below half throttle a ship still turns at half rate: with throttle 0.2, turnRate 4 and k = 1
    // it turns 2 degrees.
    const float rateFactor = std::max(throttle, 0.5f);
    return turnRate * k * rateFactor;
}

void SIM_Ship::SteerAngle(float desired, float turnStep)
{
    angle = TurnTowards(angle, desired, turnStep);
    // Turning keeps the turrets where they aim; only the heading is cached.
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    // The trig cache is skipped when the angle bits did not change.
    if (bits == trigAngleBits)
        return;
    trigAngleBits = bits;
    sine = std::sin(angle * kDegToRad);
    cosine = std::cos(angle * kDegToRad);
}

void SIM_Ship::UpdateSpeed(float k)
{
    // Below the target the ship gains acceleration * k, stopping at the target. Above it, the ship
    // loses the same amount, never going below zero.
    const float target = maxSpeed * throttle;
    if (speed < target)
        speed = std::min(speed + acceleration * k, target);
    else if (speed > target)
        speed = std::max(speed - acceleration * k, 0.0f);
}

void SIM_Ship::DecayImpulses(float k)
{
    // Most ships carry none.
    if (impulses.empty())
        return;
    // A very long frame must not flip an impulse round.
    const float decay = std::min(k * kImpulseDecay, 1.0f);
    // At k = 1, an impulse of 1.0 becomes 0.96.
    for (Impulse& impulse : impulses) {
        impulse.x -= impulse.x * decay;
        impulse.y -= impulse.y * decay;
    }
    // Impulses shorter than kImpulseMinLength are removed.
    impulses.erase(std::remove_if(impulses.begin(), impulses.end(),
                                  [](const Impulse& i) {
                                      return i.x * i.x + i.y * i.y < kImpulseMinLength * kImpulseMinLength;
                                  }),
                   impulses.end());
}

void SIM_Ship::ApplyImpulse(float angleDegrees, float strength)
{
    // Designs always weigh something; a weightless one would fly off.
    float weight = design ? design->GetWeight() : 0.0f;
    if (!(weight > 0.0f))
        weight = 1.0f;
    // Heavier designs are pushed less: strength 10 on weight 50 gives 0.1.
    const float m = strength * 0.5f / weight;
    // Also rejects NaN, since every comparison with it is false.
    if (!(m >= kMinImpulse))
        return;
    // Uses the same direction convention as Process: sine for x, minus cosine for y.
    impulses.push_back({std::sin(angleDegrees * kDegToRad) * m, -std::cos(angleDegrees * kDegToRad) * m});
}

void ApplyShockwaveToShips(float strength, float x, float y)
{
    // Copy: a push may not change the list, but the list is global.
    const std::vector<SIM_Ship*> ships = GetLiveShips();
    for (SIM_Ship* ship : ships) {
        const float d2 = DistanceSquared(x, y, ship->x, ship->y);
        // The range is 256 units, checked on squared distance.
        if (d2 > kShockwaveRangeSq)
            continue;
        // Falloff is linear in squared distance: at 128 units, d2 = 16384 gives 0.75.
        const float falloff = std::clamp(1.0f - d2 / kShockwaveRangeSq, 0.0f, 1.0f);
        const float size = ship->hullSize * 0.0625f;
        // size is hullSize / 16. A hull of 64 gives 4, so strength 1 at falloff 0.75 gives 0.75,
        // above 0.7, and shakes off its limpets. Bigger hulls need stronger blasts.
        if (size > 0.0f && falloff * strength * 4.0f / size > 0.7f)
            ship->DetachLimpets();
        // Every player ship in range is told, however weak the push.
        if (ship->isPlayerShip)
            SIM_CommsManager::GetInstance().AddMessage(SIM_CommsManager::COM_SHOCKEDBYFORCE, 0.2f, ship);
        // Each ship is pushed away from the blast centre.
        ship->ApplyImpulse(AngleBetweenPoints(x, y, ship->x, ship->y), strength * falloff);
    }
}

// ---- per-frame and periodic work ------------------------------------------

void SIM_Ship::PrefetchStepParts() const
{
    // Only cache hints ahead of FrameStep; the offsets reach further into each object.
    PrefetchObject(visual.get());
    PrefetchObject(shield.get(), 64);
    PrefetchObject(collisionAvoider.get(), 128);
    PrefetchObject(tacticalModule, 192);
}

void SIM_Ship::PrefetchModuleList() const
{
    PrefetchObject(perFrameModules.data());
}

void SIM_Ship::PrefetchUpdateParts() const
{
    PrefetchObject(visual.get());
    const size_t count = std::min<size_t>(perFrameModules.size(), 2);
    // Fetches the first two per-frame modules, the ones Update reaches before its own lookahead
    // takes over.
    for (size_t i = 0; i < count; ++i)
        PrefetchObject(perFrameModules[i], kModuleFrameBytes);
}

void SIM_Ship::Update()
{
    // Dead ships run no modules, DYING ones included.
    if (IsDead())
        return;
    // Modules are separate objects: the one after next is fetched while this
    // one works.
    SIM_ShipModule* const* modulesToRun = perFrameModules.data();
    const size_t count = perFrameModules.size();
    // Module 1 is fetched before the loop and module i + 2 inside it, so each module from index 1
    // on is fetched ahead once.
    if (count > 1)
        PrefetchObject(modulesToRun[1], kModuleFrameBytes);
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 < count)
            PrefetchObject(modulesToRun[i + 2], kModuleFrameBytes);
        modulesToRun[i]->Update();
    }
    if (ecmShocked) {
        // The ECM shock counts down only here, and its sound stops when time runs out.
        ecmShockTimeLeft -= FrameTime();
        if (ecmShockTimeLeft <= 0.0f) {
            ecmShocked = 0;
            visual->StopSound();
        }
    }
}

void SIM_Ship::Think()
{
    // Modules think only while the ship is ACTIVE and the module is enabled; cloaking clears that
    // flag.
    if (state == ACTIVE) {
        for (SIM_ShipModule* module : thinkingModules) {
            if (module->enabled)
                module->Think();
        }
        if (radiation)
            radiation->Step();
    }
    // engaged is recomputed in every state: it is set only when some weapon has a target in range.
    const bool inRange = std::any_of(turretWeapons.begin(), turretWeapons.end(), [](const SIM_TargetedModule* w) {
        return w->GetTarget() != nullptr && w->IsInRange();
    });
    engaged = inRange ? 1 : 0;
    weaponsInRange = engaged;
}

void SIM_Ship::RecalculateStats()
{
    float totalMass = 0.0f, hitPoints = 0.0f, totalThrust = 0.0f;
    float maxArmour = 0.0f, armour = 0.0f, scanner = 0.0f, boost = 0.0f;
    bool hasWorkingWeapon = false;
    // Each sum runs in module order, as one walk over every module would.
    for (const SIM_ShipModule* module : modules) {
        totalMass += module->weight;
        hitPoints += module->hitpoints;
        // Armed means at least one module of the weapons category still has health.
        if (!hasWorkingWeapon && module->health > 0.0f && module->type &&
            module->type->GetCategory() == SIM_ShipModuleType::WEAPONS)
            hasWorkingWeapon = true;
    }
    for (const SIM_EngineModule* engine : engineModules)
        totalThrust += engine->currentThrust;
    for (const SIM_ArmourModule* plate : armourModules) {
        maxArmour += plate->maxArmour;
        armour += plate->armour;
    }
    // A wrecked scanner sees nothing (a booster's share already falls with its health).
    for (const SIM_PDScannerModule* pd : scannerModules)
        if (pd->health > 0.0f)
            scanner += pd->value * pd->efficiency;
    for (const SIM_TargetBoosterModule* booster : boosterModules)
        boost += booster->value * booster->efficiency * booster->health;
    mass = totalMass;
    currentHitPoints = hitPoints;
    thrust = totalThrust;
    armourTotal = maxArmour;
    armourSum = armour;
    scannerAccuracyTotal = scanner;
    targetBoostTotal = boost;
    armed = hasWorkingWeapon ? 1.0f : 0.0f;

    // Averages armour over all modules, not just plates: two plates of 30 on a six-module ship
    // give 10. TakeHit compares penetration with this value.
    armourAverage = modules.empty() ? 0.0f : armourSum / static_cast<float>(modules.size());
    armourFraction = armourTotal > 0.0f ? armourSum / armourTotal : 0.0f;
    if (startingHitPoints > 0.0f)
        healthFraction = std::clamp(currentHitPoints / startingHitPoints, 0.0f, 1.0f);

    // Floors keep maxSpeed and turnRate finite for ships without engines or weight.
    if (thrust <= 0.0f)
        thrust = 0.125f;
    if (mass <= 0.0f)
        mass = 1.0f;
    // Limpet weight is added after the floor, so it always slows the ship.
    mass += carriedLimpetWeight;

    const SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    const float engineMultiplier = scenario ? scenario->GetEngineSpeedMultiplier() : 1.0f;
    // Thrust 100 on mass 50 gives maxSpeed 2, acceleration 0.01 and turnRate 1 (1.5 for a
    // fighter).
    maxSpeed = thrust / mass * engineMultiplier;
    acceleration = maxSpeed / 200.0f;
    turnRate = thrust / mass * 0.5f;
    if (IsFighter())
        turnRate *= 1.5f;
    // Drag cuts top speed only: drag 1 stops the ship, while turning is untouched.
    if (drag > 0.0f)
        maxSpeed *= 1.0f - drag;
    for (SIM_TargetedModule* weapon : turretWeapons)
        weapon->ApplyRangeBoost(targetBoostTotal);
}

// ---- hits -----------------------------------------------------------------

void SIM_Ship::PostComms(int messageId, float priority) const
{
    // Only player ships post messages; the cast suits the manager's non-const parameter.
    if (isPlayerShip)
        SIM_CommsManager::GetInstance().AddMessage(messageId, priority, const_cast<SIM_Ship*>(this));
}

void SIM_Ship::ShowDamageText(const SIM_DamageEvent& event, float hullDamage, float hitX, float hitY, bool lucky)
{
    // With no hull damage, the raw hit damage is shown instead.
    visual->ShowDamageText(hullDamage > 0.0f ? hullDamage : event.damage);
    SIM_DamageFeedbackSink::Add(this, hullDamage, event.armourAbsorbed, event.shieldAbsorbed, lucky, hitX, hitY);
}

void SIM_Ship::NotifySquadronDamaged()
{
    if (squadron)
        squadron->Reassess();
}

bool SIM_Ship::TakeHit(SIM_ShipModule* weapon, float damage, float armourPenetration, float shieldPenetration,
                       const SIM_ShipModule::Point* hitPosition, bool ignoreShield, float directionX,
                       float directionY)
{
    // Zero, negative and NaN damage do nothing.
    if (!(damage > 0.0f))
        return false;
    SIM_Ship* attacker = weapon ? weapon->GetShip() : nullptr;
    const float hitX = hitPosition ? hitPosition->x : 0.0f;
    const float hitY = hitPosition ? hitPosition->y : 0.0f;

    ++stats.hitsTaken;
    stats.damageTaken += damage;
    hasBeenAttacked = 1;
    SIM_DamageEvent event;
    event.weapon = weapon ? weapon->GetType() : nullptr;
    event.target = this;
    event.attacker = attacker;
    event.damage = damage;
    event.flag = 1;

    // Whatever the hit did, the weapon's statistics hear of it on the way out.
    struct Credit {
        SIM_ShipModule* weapon;
        const SIM_DamageEvent& event;
        ~Credit()
        {
            if (!weapon)
                return;
            if (event.shieldAbsorbed > 0.0f)
                weapon->AddDamageStat(SIM_ModuleStatistics::DAMAGE_SHIELD, event.shieldAbsorbed);
            if (event.armourAbsorbed > 0.0f)
                weapon->AddDamageStat(SIM_ModuleStatistics::DAMAGE_ARMOUR, event.armourAbsorbed);
            if (event.moduleDamage > 0.0f)
                weapon->AddDamageStat(SIM_ModuleStatistics::DAMAGE_HULL, event.moduleDamage);
        }
    } credit{weapon, event};

    if (shield && !ignoreShield) {
        // Detonations pass ignoreShield and skip this stage.
        damage = shield->Absorb(&event, attacker, damage, shieldPenetration);
        if (damage <= 0.0f) {
            // A whole block was counted by the shield itself.
            if (event.shieldBlocked <= 0.0f) {
                if (attacker)
                    ++attacker->stats.hitsBlockedByShields;
                ++stats.hitsStoppedByOwnShield;
            }
            SIM_StatsDatabase::GetInstance().RecordEvent(event);
            ShowDamageText(event, 0.0f, hitX, hitY);
            return false;
        }
    }

    // A hit interrupts repairs.
    for (SIM_RepairModule* repair : repairModules)
        repair->ResetPeaceTimer();

    // A shot too weak for the armour that got through anyway was lucky.
    bool lucky = false;
    if (!armourModules.empty() && damage > 0.0f) {
        // A shot below the armour average that still passes ArmourStage got through on the 3%
        // chance.
        lucky = armourPenetration < armourAverage;
        // A deflected hit ends here without recalculating stats, since no armour was spent.
        if (ArmourStage(attacker, event, damage, armourPenetration, hitX, hitY))
            return false;
    }

    if (damage <= 0.0f) {
        ++stats.hitsAbsorbedByArmour;
        if (attacker)
            ++attacker->stats.hitsAbsorbedByArmourAsAttacker;
        // Armour was spent, so the stats are recalculated.
        RecalculateStats();
        SIM_StatsDatabase::GetInstance().RecordEvent(event);
        ShowDamageText(event, 0.0f, hitX, hitY, lucky);
        return false;
    }

    PostComms(IsFighter() ? SIM_CommsManager::COM_TAKINGHULLDAMAGE_FIGHTER
                          : SIM_CommsManager::COM_TAKINGHULLDAMAGE_NONFIGHTER,
              0.4f);
    // Returns only what the modules' hitpoints actually lost, which can be less than damage.
    const float moduleDamage = DamageModules(damage);
    ++stats.hullHitsTaken;
    stats.hullDamageTaken += moduleDamage;
    if (attacker)
        ++attacker->stats.hullHitsDealt;

    ShowDamageText(event, damage, hitX, hitY, lucky);
    event.moduleDamage = moduleDamage;
    SIM_StatsDatabase::GetInstance().RecordEvent(event);
    if (!IsDead()) {
        RecalculateStats();
        if (moduleDamage > 0.0f) {
            visual->ShowHullDamage(hitX, hitY, moduleDamage);
            visual->ShowHitEffects(DamageLocationAt(hitPosition), moduleDamage, directionX, directionY);
        }
    } else if (attacker) {
        // A ship killed by this hit lets its attacker report the kill.
        attacker->PostComms(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f);
    }
    if (moduleDamage > 0.0f)
        NotifySquadronDamaged();
    return true;
}

bool SIM_Ship::ArmourStage(SIM_Ship* attacker, SIM_DamageEvent& event, float& damage, float armourPenetration,
                           float hitX, float hitY)
{
    // Shots whose penetration is below the average are deflected 97% of the time.
    if (armourPenetration < armourAverage && !RandomChance(kDeflectionLeak)) {
        visual->ShowArmourSpark(hitX, hitY);
        ++stats.hitsDeflectedByOwnArmour;
        // A deflected hit clears the flag TakeHit set at its start.
        hasBeenAttacked = 0;
        if (attacker) {
            ++attacker->stats.hitsDeflectedByArmour;
            attacker->PostComms(SIM_CommsManager::COM_ARMORTOOSTRONG, 0.3f);
        }
        event.armourDeflected = damage;
        SIM_StatsDatabase::GetInstance().RecordEvent(event);
        damage = 0.0f;
        return true;
    }
    // One random plate absorbs up to its armour: damage 50 on a plate of 20 absorbs 20, and 30
    // goes on to the modules.
    SIM_ArmourModule* plate = armourModules[PickIndex(armourModules.size())];
    const float absorbed = std::max(0.0f, std::min(damage, plate->armour));
    if (absorbed > 0.0f)
        plate->TakeDamage(absorbed);
    event.armourAbsorbed += absorbed;
    stats.armourDamageTaken += absorbed;
    damage -= absorbed;
    if (damage <= 0.0f) {
        damage = 0.0f;
        visual->ShowArmourSpark(hitX, hitY);
    }
    return false;
}

float SIM_Ship::DamageModules(float damage)
{
    float done = 0.0f;
    // Wrecked modules are picked too; the cap only guards a ship whose
    // modules can't be picked at all.
    for (int picks = 0; damage > 0.0f && !IsDead() && !modules.empty() && picks < kMaxModulePicks; ++picks) {
        // Picks are random, and modules at zero hitpoints still use up a pick.
        SIM_ShipModule* module = modules[PickIndex(modules.size())];
        const float hitPoints = module->hitpoints;
        if (hitPoints <= 0.0f)
            continue;
        // The module receives the whole remaining damage. Only its hitpoints are counted as done,
        // and the rest carries on: 50 on a 30-hp module counts 30 and leaves 20.
        module->TakeDamage(damage);
        done += std::min(damage, hitPoints);
        damage = damage > hitPoints ? damage - hitPoints : 0.0f;
        // Checked after each pick, so the loop stops as soon as the ship starts dying.
        CheckAlive();
    }
    if (!IsDead() && damage > 0.0f)
        CheckAlive();
    return done;
}

bool SIM_Ship::CheckAlive()
{
    // Already dying or dead ships report false without starting to die again.
    if (IsDead())
        return false;
    float hitPoints = 0.0f;
    for (const SIM_ShipModule* module : modules)
        hitPoints += module->hitpoints;
    // The ship lives while the summed module hitpoints are above zero.
    if (hitPoints > 0.0f)
        return true;
    StartDying();
    return false;
}

// ---- death and leaving ----------------------------------------------------

void SIM_Ship::StartDying()
{
    // Marks the ship dead and DYING; FrameStep keeps moving it while its destruction plays.
    // Removal is left to Kill.
    deadFlag = 1;
    state = DYING;
    visual->destructionClock = 0.0f;
    visual->StopSound();
    StopLoopingSounds();
    // Holds on other ships (tractors, support beams, paint) end with the ship.
    for (SIM_ShipModule* module : modules)
        module->ReleaseHolds();
    ReleaseLimpets();
    if (IsFighter()) {
        // A dying fighter reports only when its squadron has a living member left to hear it.
        if (FindSquadronMate())
            PostComms(SIM_CommsManager::COM_WINGMANKILLED, 0.7f);
    } else {
        PostComms(SIM_CommsManager::COM_ABOUTTOEXPLODE, 0.99f);
    }
    if (squadron)
        squadron->Reassess();
}

void SIM_Ship::Kill()
{
    // DESTROYED makes Kill safe to call again.
    if (state == DESTROYED)
        return;
    healthFraction = 0.0f;
    deadFlag = 1;
    ReleaseLimpets();
    // Removal is queued rather than done here, so the ship outlives this call.
    QueueShipRemoval(this);
    state = DESTROYED;
    if (fleet)
        fleet->OnShipKilled();
    visual->DeleteShipEmmiters();
    collisionAvoider.reset();
    SIM_ShipDestroyedSink::Tell(*this);
    SIM_Battle& battle = SIM_Battle::GetInstance();
    battle.ResetTimeSinceLastKill();
    // A survival score is the cost of the enemy ships destroyed.
    if (battle.IsSurvival() && fleet && fleet == battle.GetEnemyFleet() && design)
        SIM_SurvivalMode::GetInstance().AddScore(design->GetCost());
    // Only non-fighters explode.
    if (!IsFighter())
        Detonate();
    if (fleet)
        fleet->UpdateClassPresence();
}

void SIM_Ship::Detonate()
{
    const float r = hullSize;
    // No blast without a hull size or a design.
    if (!(r > 0.0f) || !design)
        return;
    const float r2 = r * r;
    const float blast = design->GetHitpoints() * kDetonationShare;
    // Works on a copy, so hits that kill victims don't disturb the loop.
    const std::vector<SIM_Ship*> ships = GetLiveShips();
    for (SIM_Ship* victim : ships) {
        // Fighters, docked ships, dead ships and the wreck itself are spared.
        if (victim == this || victim->IsDead() || victim->IsFighter() || victim->docked)
            continue;
        const float d2 = DistanceSquared(x, y, victim->x, victim->y);
        if (d2 > r2)
            continue;
        // Cosine falloff over squared distance: halfway in squared terms (0.5) gives cos(0.785),
        // about 0.71 of the blast.
        float damage = blast * std::cos(d2 / r2 * 1.5707963f);
        if (victim->GetHullClass() == SIM_ShipHull::FRIGATE)
            damage *= 0.5f;
        float dx = victim->x - x;
        float dy = victim->y - y;
        NormaliseVector2(dx, dy);
        // No weapon, so no statistics are credited; the shield is ignored.
        victim->TakeHit(nullptr, damage, kDetonationPenetration, kDetonationPenetration,
                        victim->NextTargetPoint(), true, dx, dy);
        SIM_DamageFeedbackSink::NoteShockwave(victim);
        if (victim->startingHitPoints > 0.0f)
            victim->PostComms(SIM_CommsManager::COM_HITBYSHIPDETONATION, damage / victim->startingHitPoints);
    }
}

void SIM_Ship::StartRetreatJump()
{
    // Tractored (any drag) or ECM-shocked ships cannot jump; Process tries again while the heading
    // stays in the window.
    if (drag != 0.0f || ecmShocked)
        return;
    // OFF_FIELD with warpOutArmed makes FrameStep count the warp-out time.
    state = OFF_FIELD;
    warpOutArmed = 1;
    warpOutTime = 0.0f;
    visual->ArmWarpOut();
    PostComms(SIM_CommsManager::COM_RETREATING, 0.66f);
}

void SIM_Ship::CompleteRetreatJump()
{
    warpOutArmed = 0;
    warpOutTime = 0.0f;
    // RETREATED ships are out of the battle but not dead; their holds on other ships end here.
    state = RETREATED;
    speed = 0.0f;
    StopLoopingSounds();
    for (SIM_ShipModule* module : modules)
        module->ReleaseHolds();
    if (fleet)
        fleet->UpdateClassPresence();
}

void SIM_Ship::ApplyHullDamage(float damage)
{
    if (!(damage > 0.0f) || IsDead())
        return;
    // Skips shield, armour and hit statistics, hitting modules directly.
    DamageModules(damage);
    if (!IsDead())
        RecalculateStats();
}

void SIM_Ship::StopLoopingSounds()
{
    SIM_BeamWeaponModule::StopSoundsOfShip(this);
    SIM_LightningGunModule::StopSoundsOfShip(this);
    SIM_TractorModule::StopSoundsOfShip(this);
}

SIM_RadiationManager* SIM_Ship::GetRadiationManager()
{
    if (!radiation)
        radiation = std::make_unique<SIM_RadiationManager>(this);
    return radiation.get();
}

void SIM_Ship::AddPainter(SIM_ShipModule* painter)
{
    if (painter && std::find(painters.begin(), painters.end(), painter) == painters.end())
        painters.push_back(painter);
    // painterCount always mirrors the list size; duplicates are ignored.
    painterCount = static_cast<int>(painters.size());
}

void SIM_Ship::RemovePainter(SIM_ShipModule* painter)
{
    std::erase(painters, painter);
    painterCount = static_cast<int>(painters.size());
}

// ---- effects from other ships --------------------------------------------

void SIM_Ship::UpdateClassTargets()
{
    const SIM_Fleet* opponent = fleet ? fleet->GetOpponent() : nullptr;
    bool found = false;
    // Checks hull classes 0 to 2. Weapons prefer a class only if some ordered class is present in
    // the opposing fleet.
    for (int hullClass = 0; hullClass < 3 && !found; ++hullClass) {
        if (orders && orders->HasAttackOrderForClass(hullClass) && opponent && opponent->HasClass(hullClass))
            found = true;
    }
    for (SIM_TargetedModule* weapon : turretWeapons)
        weapon->SetClassPreference(found);
}

void SIM_Ship::AddAttacker(SIM_Ship* attacker)
{
    // One entry per weapon that chose this ship: three guns on it weigh three times.
    if (attacker)
        attackers.push_back(attacker);
    RecalculateThreat();
}

void SIM_Ship::RemoveAttacker(SIM_Ship* attacker)
{
    // The entry of the one weapon that looked away; the attacker's others stay.
    const auto it = std::find(attackers.begin(), attackers.end(), attacker);
    if (it != attackers.end())
        attackers.erase(it);
    RecalculateThreat();
}

void SIM_Ship::RecalculateThreat()
{
    float sum = 0.0f;
    for (const SIM_Ship* attacker : attackers)
        sum += attacker->startingHitPoints;
    // Threat is the attackers' starting hitpoints over this ship's own: two entries of a 300-hp
    // attacker against a 200-hp ship give 3.0.
    threatRatio = startingHitPoints > 0.0f ? sum / startingHitPoints : 0.0f;
}

void SIM_Ship::RecomputeDrag()
{
    float hold = 0.0f;
    for (const TractorHold& t : tractors)
        hold += t.strength * (t.module ? t.module->efficiency : 1.0f);
    // Drag uses the mass of the last recalculation, limpets included: strength 20 at efficiency
    // 0.5 on mass 50 gives 0.2. Stats are then recalculated with the new drag.
    drag = mass > 0.0f ? std::clamp(hold / mass, 0.0f, 1.0f) : 0.0f;
    RecalculateStats();
    if (squadron)
        squadron->Reassess();
}

void SIM_Ship::AddTractor(SIM_ShipModule* tractor, float strength)
{
    tractors.push_back({tractor, strength});
    RecomputeDrag();
    if (IsFighter())
        PostComms(SIM_CommsManager::COM_CAUGHTINTRACTOR, 0.7f);
}

void SIM_Ship::RemoveTractor(SIM_ShipModule* tractor)
{
    QLM_ASSERT(tractor != nullptr);
    tractors.erase(std::remove_if(tractors.begin(), tractors.end(),
                                  [tractor](const TractorHold& t) { return t.module == tractor; }),
                   tractors.end());
    RecomputeDrag();
}

void SIM_Ship::AttachLimpetWeight(float weight)
{
    // Negative weights add nothing.
    carriedLimpetWeight += std::max(0.0f, weight);
    RecalculateStats();
    // Only squadron ships reassess and report a limpet.
    if (squadron) {
        squadron->Reassess();
        PostComms(SIM_CommsManager::COM_LIMPETATTACHED, 0.59f);
    }
}

void SIM_Ship::DetachLimpets()
{
    std::vector<SIM_Limpet*> loose;
    // The list is emptied before any limpet is told, so calls back into this ship see no limpets.
    loose.swap(limpets);
    for (SIM_Limpet* limpet : loose)
        limpet->ShakeLoose();
    // When no weight was carried, stats stay as they are.
    if (carriedLimpetWeight == 0.0f)
        return;
    carriedLimpetWeight = 0.0f;
    RecalculateStats();
}

// ---- missiles and limpets ----

void SIM_Ship::AttachLimpet(SIM_Limpet* limpet)
{
    QLM_ASSERT(limpet != nullptr);
    if (!limpet)
        return;
    limpets.push_back(limpet);
    AttachLimpetWeight(limpet->GetWeight());
}

void SIM_Ship::RemoveLimpet(SIM_Limpet* limpet)
{
    const auto it = std::find(limpets.begin(), limpets.end(), limpet);
    if (it == limpets.end())
        return;
    limpets.erase(it);
    carriedLimpetWeight = std::max(0.0f, carriedLimpetWeight - limpet->GetWeight());
    // A dead ship's stats are left alone.
    if (!IsDead())
        RecalculateStats();
}

void SIM_Ship::ReleaseLimpets()
{
    std::vector<SIM_Limpet*> freed;
    freed.swap(limpets);
    for (SIM_Limpet* limpet : freed)
        limpet->Release();
    // Stats are not recalculated here; it runs on dying and destroyed ships.
    carriedLimpetWeight = 0.0f;
}

SIM_Missile* SIM_Ship::FindNearestEnemyMissile() const
{
    return SIM_Missile::FindNearestEnemy(this);
}

void SIM_Ship::AddRadiationDose(float damage, float decay)
{
    GetRadiationManager()->AddRadiation(damage, decay);
}

void SIM_Ship::ApplyECMShock(float duration, float power)
{
    if (IsDead())
        return;
    float strength = 0.0f;
    // A wrecked shield module resists nothing.
    for (const SIM_ECMShieldModule* ecm : ecmShieldModules)
        if (ecm->health > 0.0f)
            strength += ecm->value * ecm->efficiency;
    // Shock chance is power over resistance once resistance exceeds 1: power 0.6 against 3 gives
    // 20%. It is clamped to 2%..100%, so even a strong shield never fully protects.
    float p = strength > 1.0f ? power / strength : power;
    p = p < 0.02f ? 0.02f : std::min(p, 1.0f);
    if (RandomFloat() > p)
        return;
    ecmShockTimeLeft = duration;
    ecmShocked = 1;
    visual->ShowECMShock();
    PostComms(SIM_CommsManager::COM_ECMSHOCKED, 0.64f);
}

void SIM_Ship::SuspendModulesForCloak()
{
    for (SIM_ShipModule* module : modules) {
        // Only modules that were enabled are recorded, so ReenableCloakedModules restores just
        // those. A second call records nothing new.
        if (module->cloakSensitive && module->enabled) {
            module->enabled = 0;
            cloakSuspended.push_back(module);
        }
    }
}

void SIM_Ship::ReenableCloakedModules()
{
    for (SIM_ShipModule* module : cloakSuspended)
        module->enabled = 1;
    // The list is cleared so the next cloak starts fresh.
    cloakSuspended.clear();
}
