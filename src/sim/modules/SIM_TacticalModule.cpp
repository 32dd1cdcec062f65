/*
 * Decides where a ship goes and how hard it drives, by writing its destination, hasDestination and
 * throttle. ReadOrders and RefreshOrders turn the fleet's orders into flags, class priorities and
 * the enemy fleet. Think advances the timers, then either follows a formation leader or, every
 * evaluateInterval, picks a mode from health, weapons and enemies. It then runs that mode's step:
 * attack planning, holding, withdrawing to the deployment zone, flying to a carrier to dock, or
 * retreating. Mode changes pass through SetMode, except DOCKED and Undock's ATTACK, which are set
 * directly.
 */
#include "sim/modules/SIM_TacticalModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GDebugLog.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_BattleArea.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_FighterSquadron.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipGrid.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipOrder.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/SIM_ShipVisual.h"
#include "sim/modules/SIM_CarrierModule.h"

namespace {

// Degrees to radians (pi / 180). AngleBetweenPoints and RandomRange angles are in degrees and are
// turned into radians before sin and cos.
constexpr float kDegToRad = 0.01745329238474369f;
constexpr float kArrivedSq = 1024.0f; // within 32 units
// AttackThink replans once moveTimer passes this, even when the ship has not reached its
// destination.
constexpr float kPlanInterval = 2000.0f;
// Bounds on the docking reach in ReturnThink. For example, a reach of speed * frameStep * 4 = 12
// is raised to 20, and one of 40 is cut to 32.
constexpr float kDockReachMin = 20.0f;
constexpr float kDockReachMax = 32.0f;

// Null, dead, off-field and retreated ships all count as absent, both as targets and as carriers.
bool IsOnField(const SIM_Ship* s)
{
    return s && !s->IsDead() && s->state != SIM_Ship::OFF_FIELD && s->state != SIM_Ship::RETREATED;
}

void PostComms(SIM_Ship* ship, int id, float priority)
{
    // Only player ships produce comms messages; calls for other ships do nothing.
    if (ship && ship->isPlayerShip)
        SIM_CommsManager::GetInstance().AddMessage(id, priority, ship);
}

// Clamp that survives an inverted range (a map smaller than the margin).
float SafeClamp(float v, float lo, float hi)
{
    // For example, a 50-wide map with a 30 margin gives lo 30 and hi 20, so the point is placed at
    // the midpoint, 25.
    if (hi < lo)
        return (lo + hi) * 0.5f;
    return std::clamp(v, lo, hi);
}

} // namespace

SIM_TacticalModule::SIM_TacticalModule(const SIM_ShipModuleType* moduleType) : SIM_ShipModule(moduleType) {}

void SIM_TacticalModule::ReadOrders(SIM_ShipOrders* newOrders)
{
    // Each ship starts at a random point, up to 3000, in its move and evaluate cycles.
    moveTimer = RandomFloat() * 3000.0f;
    evaluateTimer = RandomFloat() * 3000.0f;
    orders = newOrders;
    QLM_ASSERT(orders != nullptr);
    engageRange = 0.0f;
    moveTarget = nullptr;
    // Stays null for a ship with no fleet; Think and RefreshOrders look it up again later.
    enemyFleet = (ship && ship->fleet) ? ship->fleet->GetOpponent() : nullptr;
    isFighter = ship && ship->GetHullClass() == SIM_ShipHull::FIGHTER;
    // Past the assert, null orders leave all order flags at their previous values.
    if (!orders)
        return;
    attackFighters = orders->HasOrder("ATTACK_FIGHTERS");
    attackFrigates = orders->HasOrder("ATTACK_FRIGATES");
    attackCruisers = orders->HasOrder("ATTACK_CRUISERS");
    keepMoving = orders->HasOrder("KEEPMOVING");
    vulture = orders->HasOrder("VULTURE");
    // Sticking together needs a squadron; without one the order is ignored.
    stickTogether = orders->HasOrder("STICKTOGETHER") && ship && ship->squadron;
}

void SIM_TacticalModule::RefreshOrders()
{
    if (!orders || !ship)
        return;
    if (ship->fleet)
        enemyFleet = ship->fleet->GetOpponent();
    orders->ApplyTacticalChecks(ship);
    formation = orders->HasOrder("FORMATION");
    for (int c = 0; c < 3; ++c)
        attackPriority[c] = orders->HasAttackOrderForClass(c) ? orders->GetAttackPriorityForClass(c) : 0.0f;
    stickTogether = orders->HasOrder("STICKTOGETHER") && ship->squadron;
}

void SIM_TacticalModule::CheckWeaponsDestroyed()
{
    if (!ship)
        return;
    bool anyWeapon = false;
    bool anyWorking = false;
    for (const SIM_ShipModule* m : ship->GetModules()) {
        if (!m->IsWeapon())
            continue;
        anyWeapon = true;
        if (m->GetHealth() > 0.0f)
            anyWorking = true;
    }
    // A ship with no weapon modules at all keeps its previous weaponsGone value; it never becomes
    // "weapons destroyed".
    if (anyWeapon)
        weaponsGone = !anyWorking;
    // Weapons repaired (in a carrier's bay) may be lost, and told, again.
    if (!weaponsGone)
        weaponsGoneTold = false;
}

bool SIM_TacticalModule::EnemyShipsLeft() const
{
    if (!enemyFleet)
        return false;
    // Ships still waiting to warp in count: a fleet that saw none at its first
    // think would otherwise withdraw for the whole battle.
    for (const SIM_Ship* s : enemyFleet->GetLiveShips())
        if (!s->IsDead())
            return true;
    return false;
}

void SIM_TacticalModule::Think()
{
    // A docked ship does nothing here until Undock changes its mode.
    if (!ship || mode == DOCKED)
        return;
    if (!enemyFleet && ship->fleet)
        enemyFleet = ship->fleet->GetOpponent();
    const float step = GetThinkStep();
    moveTimer += step;
    // In formation the mode is never re-evaluated; FormationThink checks the general retreat
    // itself.
    if (formation) {
        FormationThink();
        return;
    }
    evaluateTimer += step;
    if (evaluateTimer > evaluateInterval) {
        EvaluateMode();
        // The timer is reset to zero rather than reduced by the interval, so any overshoot is
        // dropped.
        evaluateTimer = 0.0f;
    }
    switch (mode) {
    case ATTACK:
        AttackThink();
        break;
    case HOLD:
        HoldThink();
        break;
    case WITHDRAW:
        ZoneThink();
        break;
    case RETURN:
        ReturnThink();
        break;
    case RETREAT:
        ship->throttle = 1.0f;
        break;
    default:
        break;
    }
}

void SIM_TacticalModule::EvaluateMode()
{
    if (!ship)
        return;
    if (SIM_BattleClock::GetInstance().generalRetreat && ship->isPlayerShip) {
        SetMode(RETREAT);
        return;
    }
    if (!weaponsGone && EnemyShipsLeft()) {
        // Without orders the level is -1, and a level of zero or less keeps the current mode.
        // Otherwise the damage taken decides: with level 0.6, a ship at 0.5 health (damage 0.5)
        // attacks, and one at 0.3 health (damage 0.7) returns to a carrier or withdraws.
        const float r = orders ? orders->GetCautiousLevel() : -1.0f;
        if (r <= 0.0f)
            return;
        if (1.0f - ship->healthFraction < r)
            SetMode(ATTACK);
        else
            SetMode(isFighter && FindCarrier() ? RETURN : WITHDRAW);
        return;
    }
    // A ship already withdrawing says nothing new; one returning to its
    // carrier says it, once: it evaluates every 200 ms on its way there.
    if (weaponsGone && mode != WITHDRAW && !weaponsGoneTold) {
        PostComms(ship, SIM_CommsManager::COM_RETREATWEAPONSDESTROYED, 0.9f);
        weaponsGoneTold = true;
    }
    // Reached when weapons are gone or no enemies remain. FindCarrier also stores the carrier that
    // RETURN then flies to.
    SetMode(isFighter && FindCarrier() ? RETURN : WITHDRAW);
}

void SIM_TacticalModule::SetMode(int newMode)
{
    // EnterMode's side effects (replanning, comms, new destinations) happen only on a real change
    // of mode.
    if (newMode == mode)
        return;
    mode = newMode;
    EnterMode(newMode);
}

void SIM_TacticalModule::EnterMode(int newMode)
{
    // ship must be non-null here; every caller has already checked it.
    switch (newMode) {
    case ATTACK:
        ship->throttle = 1.0f;
        AttackPlan();
        moveTimer = 0.0f;
        break;
    case WITHDRAW:
        // Clearing the target makes a later ATTACK search afresh, instead of keeping the old ship.
        moveTarget = nullptr;
        HeadForDeploymentZone();
        break;
    case RETURN:
        if (ship->GetVisual())
            ship->GetVisual()->docking = 0.0f;
        if (SIM_Ship* carrier = FindCarrier()) {
            SetDestination(carrier->x, carrier->y, 1.0f);
            PostComms(ship, SIM_CommsManager::COM_HEADINGFORCARRIER, 0.42f);
        }
        break;
    case RETREAT:
        ship->throttle = 1.0f;
        break;
    default:
        break;
    }
}

void SIM_TacticalModule::SetDestination(float x, float y, float throttle)
{
    ship->destinationX = x;
    ship->destinationY = y;
    ship->hasDestination = 1;
    ship->throttle = throttle;
}

void SIM_TacticalModule::Stop()
{
    ship->throttle = 0.0f;
    ship->hasDestination = 0;
}

void SIM_TacticalModule::HeadForDeploymentZone()
{
    if (!ship->fleet) {
        Stop();
        return;
    }
    const SIM_Fleet::Zone& z = ship->fleet->GetZone();
    // Zone edges may be stored in either order, so they are sorted first. Clamping gives the
    // nearest point of the zone: a ship at x 500 with a zone from 100 to 300 heads for x 300, and
    // a ship already inside gets its own position.
    const float left = static_cast<float>(std::min(z.left, z.right));
    const float right = static_cast<float>(std::max(z.left, z.right));
    const float top = static_cast<float>(std::min(z.top, z.bottom));
    const float bottom = static_cast<float>(std::max(z.top, z.bottom));
    SetDestination(std::clamp(ship->x, left, right), std::clamp(ship->y, top, bottom), 1.0f);
}

void SIM_TacticalModule::RandomPointInZone(float& x, float& y) const
{
    const SIM_Fleet::Zone& z = ship->fleet->GetZone();
    // Uses the raw zone edges and needs ship->fleet, which ZoneThink checks first.
    x = RandomRange(static_cast<float>(z.left), static_cast<float>(z.right));
    y = RandomRange(static_cast<float>(z.top), static_cast<float>(z.bottom));
}

void SIM_TacticalModule::HoldThink()
{
    // Fighters in HOLD are not stopped and keep their current course.
    if (!isFighter)
        Stop();
}

void SIM_TacticalModule::ZoneThink()
{
    const float d2 = DistanceSquared(ship->x, ship->y, ship->destinationX, ship->destinationY);
    if (!isFighter) {
        if (d2 < kArrivedSq)
            Stop();
        return;
    }
    // Fighters with nowhere to land circle over their own zone.
    ship->throttle = 0.25f;
    if ((d2 < kArrivedSq || moveTimer > 3000.0f) && ship->fleet) {
        float x = 0.0f, y = 0.0f;
        RandomPointInZone(x, y);
        ship->destinationX = x;
        ship->destinationY = y;
        ship->hasDestination = 1;
        moveTimer = 0.0f;
    }
}

bool SIM_TacticalModule::HasCarrierModule(const SIM_Ship* candidate) const
{
    if (!candidate)
        return false;
    // Only a usable bay makes a ship a carrier.
    for (const SIM_CarrierModule* bay : candidate->GetCarrierModules())
        if (bay->IsUsable())
            return true;
    return false;
}

void SIM_TacticalModule::Undock()
{
    // Out of the bay the ship decides afresh; a settled mind attacks.
    mode = ATTACK;
    planned = false;
    moveTimer = kPlanInterval + 1.0f;
    EvaluateMode();
}

SIM_Ship* SIM_TacticalModule::FindCarrier()
{
    // Cleared first, so a failed search leaves no carrier. Only fighters look, and the nearest
    // carrier by squared distance wins.
    carrierShip = nullptr;
    if (!isFighter || !ship->fleet)
        return nullptr;
    float best = kNoTargetCost;
    for (SIM_Ship* s : ship->fleet->GetLiveShips()) {
        if (s == ship || !IsOnField(s) || !HasCarrierModule(s))
            continue;
        const float d2 = DistanceSquared(ship->x, ship->y, s->x, s->y);
        if (d2 < best) {
            best = d2;
            carrierShip = s;
        }
    }
    return carrierShip;
}

void SIM_TacticalModule::ReturnThink()
{
    // The stored carrier is dropped when it dies or loses its last usable bay. With no other
    // carrier the fighter withdraws.
    if (!carrierShip || carrierShip->IsDead() || !HasCarrierModule(carrierShip)) {
        if (!FindCarrier()) {
            SetMode(WITHDRAW);
            return;
        }
    }
    float bayX = carrierShip->x, bayY = carrierShip->y;
    for (const SIM_CarrierModule* bay : carrierShip->GetCarrierModules()) {
        if (bay->IsUsable()) {
            const Point p = bay->GetWorldPos();
            bayX = p.x;
            bayY = p.y;
            break;
        }
    }
    SetDestination(bayX, bayY, 1.0f);

    // The reach grows with how far the ship moves per frame, so a fast fighter does not pass the
    // bay between checks.
    const float reach = std::clamp(ship->speed * SIM_BattleClock::GetInstance().frameStep * 4.0f, kDockReachMin,
                                   kDockReachMax);
    if (DistanceSquared(ship->x, ship->y, bayX, bayY) >= reach * reach)
        return;
    SIM_CarrierModule* best = nullptr;
    float bestScore = 0.0f;
    for (SIM_CarrierModule* bay : carrierShip->GetCarrierModules()) {
        if (!(bay->GetSupplies() > 0.0f))
            continue;
        // Each docked ship lowers a bay's score by 0.1, capped at 1. A full-health bay with 3
        // docked scores 0.7 and loses to a bay at 0.8 health with none. Bays without supplies are
        // skipped, and on a tie the first bay stays.
        const float score = bay->GetHealth() - std::min(static_cast<float>(bay->GetDocked().size()) * 0.1f, 1.0f);
        if (!best || score > bestScore) {
            best = bay;
            bestScore = score;
        }
    }
    if (!best) {
        SetMode(WITHDRAW);
        return;
    }
    // DOCKED is set without EnterMode; from here Think returns at once until Undock.
    mode = DOCKED;
    best->Dock(ship);
    PostComms(ship, SIM_CommsManager::COM_DOCKINGFORREPAIRS, 0.45f);
}

void SIM_TacticalModule::FormationThink()
{
    if (SIM_BattleClock::GetInstance().generalRetreat && ship->isPlayerShip) {
        SetMode(RETREAT);
        ship->throttle = 1.0f;
        return;
    }
    const SIM_ShipOrder* order = orders ? orders->GetOrder("FORMATION") : nullptr;
    SIM_Ship* leader = order ? order->targetShip : nullptr;
    // Without a leader, formation is switched off, and the next Think runs the normal evaluation.
    // RefreshOrders may switch it back on from the orders.
    if (!leader || leader->IsDead() || leader == ship) {
        // Without a leader the ship fights on its own.
        formation = false;
        return;
    }
    // The order's offset is added to the leader's position in world axes and is not turned by the
    // leader's heading.
    float x = leader->x + order->float1;
    float y = leader->y + order->float2;
    ClampIntoMap(x, y);
    ship->destinationX = x;
    ship->destinationY = y;
    ship->hasDestination = 1;
    const float toDest = AngleBetweenPoints(ship->x, ship->y, x, y);
    // Facing more than 90 degrees away, the ship turns before moving. Otherwise throttle is the
    // squared distance over the squared radius: radius 20 at distance 10 gives 100 / 400 = 0.25,
    // and any distance past the radius gives full throttle.
    if (AngleDifference(ship->angle, toDest) <= 90.0f) {
        const float r2 = ship->radius * ship->radius;
        const float d2 = DistanceSquared(ship->x, ship->y, x, y);
        ship->throttle = r2 > 0.0f ? std::clamp(d2 / r2, 0.0f, 1.0f) : 1.0f;
    } else {
        ship->throttle = 0.0f; // turn first
    }
}

void SIM_TacticalModule::AttackThink()
{
    // With no enemies left, the mode is re-evaluated at once instead of waiting for the timer.
    if (!EnemyShipsLeft()) {
        EvaluateMode();
        return;
    }
    SIM_Ship* leader = ship->squadron ? ship->squadron->GetLeader() : nullptr;
    // A squadron member holds its offset from the leader, turned by the leader's sine and cosine,
    // and does no target planning of its own.
    if (stickTogether && !formation && leader && leader != ship && !leader->IsDead()) {
        const SIM_FighterSquadron::Offset o = ship->squadron->GetMemberOffset(ship);
        float x = 0.0f, y = 0.0f;
        leader->LocalToWorld(o.x, o.y, leader->sine, leader->cosine, x, y);
        SetDestination(x, y, 1.0f);
        return;
    }
    const float d2 = DistanceSquared(ship->x, ship->y, ship->destinationX, ship->destinationY);
    if (d2 < kArrivedSq || moveTimer > kPlanInterval)
        AttackPlan();
}

SIM_Ship* SIM_TacticalModule::FindMoveTarget(bool withPreference) const
{
    if (!enemyFleet)
        return nullptr;
    // Orders that want no class leave nothing to look for.
    if (withPreference && !attackCruisers && !attackFrigates && !attackFighters)
        return nullptr;
    SIM_Ship* best = nullptr;
    float bestCost = kNoTargetCost;
    int bestOrder = 0;
    // The cheapest ship; between equals the one the fleet lists first.
    auto consider = [&](SIM_Ship* s, int order) {
        if (!IsOnField(s))
            return;
        const int c = s->GetHullClass();
        if (withPreference) {
            const bool wanted = (c == 0 && attackCruisers) || (c == 1 && attackFrigates) || (c == 2 && attackFighters);
            if (!wanted)
                return;
        }
        // Cost is the squared distance times (2 - priority): priority 1 gives d2 and priority 0
        // gives 2 * d2. An unarmed ship costs double unless the orders say VULTURE. For example,
        // d2 10000 at priority 0.5 costs 15000, or 30000 if unarmed.
        const float priority = (c >= 0 && c < 3) ? attackPriority[c] : 0.0f;
        const float d2 = DistanceSquared(ship->x, ship->y, s->x, s->y);
        float cost = d2 + d2 * (1.0f - priority);
        if (!vulture && s->armed <= 0.0f)
            cost *= 2.0f;
        if (cost < bestCost || (best && cost == bestCost && order < bestOrder)) {
            bestCost = cost;
            best = s;
            bestOrder = order;
        }
    };

    // The cost is at least the squared distance times the smallest class
    // factor, so the nearest cells settle the search once that bound passes
    // the best cost found (with a margin for rounding).
    float leastFactor = 2.0f;
    for (float priority : attackPriority)
        leastFactor = std::min(leastFactor, 2.0f - priority);
    const float bound = leastFactor * 0.999f;
    SIM_ShipGrid::VisitNearestFirst(enemyFleet, ship->x, ship->y, consider, [&](float d2) {
        // Doubling for unarmed ships only raises costs, so the bound stays a lower limit. A
        // priority of 2 or more makes leastFactor zero or less, and then every cell is visited.
        // For example, leastFactor 1 and best cost 40000 stop the search at cells past d2 40040.
        return leastFactor > 0.0f && d2 * bound > bestCost;
    });
    return best;
}

void SIM_TacticalModule::AttackPlan()
{
    // The current target is kept while it is on the field and the orders still give its class a
    // positive priority. Otherwise preferred classes are searched first, then any class.
    const bool keep = IsOnField(moveTarget) && orders && orders->GetAttackPriorityForClass(moveTarget->GetHullClass()) > 0.0f;
    if (!keep) {
        SIM_Ship* previous = moveTarget;
        // If no target is found, engageRange stays 100 and closeRange keeps its old value.
        engageRange = 100.0f;
        moveTarget = FindMoveTarget(true);
        if (!moveTarget)
            moveTarget = FindMoveTarget(false);
        if (moveTarget) {
            // Without orders the range is 300, and closeRange is always half the engage range.
            engageRange = orders ? orders->GetAttackRangeForClass(moveTarget->GetHullClass()) : 300.0f;
            closeRange = engageRange * 0.5f;
            if (moveTarget != previous)
                PostComms(ship, SIM_CommsManager::COM_TARGETSELECTED, 0.1f);
        }
    }
    if (!moveTarget) {
        Stop();
        return;
    }

    const float d = DistanceBetweenPoints(ship->x, ship->y, moveTarget->x, moveTarget->y);
    const float a = AngleBetweenPoints(ship->x, ship->y, moveTarget->x, moveTarget->y) * kDegToRad;
    const float dirX = std::sin(a);
    // An angle of 0 points along negative y: 90 degrees gives a direction of (1, 0).
    const float dirY = -std::cos(a);
    float x = ship->x;
    float y = ship->y;
    // Beyond engage range, the ship moves along the line to stop at closeRange: d 500, engage 300
    // and close 150 give a 350 move, leaving it 150 away.
    if (d > engageRange) {
        x += dirX * (d - closeRange);
        y += dirY * (d - closeRange);
        SetDestination(x, y, 1.0f);
    } else if (d <= closeRange) {
        // Inside close range it backs off by at least 33: at d 100 with close 150 it moves back
        // 50, and at d 140 it moves back 33.
        const float back = std::min(d - closeRange, -33.0f);
        x += dirX * back;
        y += dirY * back;
        SetDestination(x, y, 1.0f);
    } else if (isFighter) {
        // Between the two ranges, fighters pick a random point on the ring from closeRange to
        // engageRange around the target.
        const float angle = RandomRange(0.0f, 360.0f) * kDegToRad;
        const float dist = RandomRange(closeRange, engageRange);
        x = moveTarget->x + std::sin(angle) * dist;
        y = moveTarget->y - std::cos(angle) * dist;
        SetDestination(x, y, 1.0f);
    } else if (keepMoving) {
        x += RandomRange(-100.0f, 100.0f);
        y += RandomRange(-100.0f, 100.0f);
        const float dx = x - moveTarget->x;
        const float dy = y - moveTarget->y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // The jittered point is pulled back into the band along its bearing: 400 from the target
        // with engage 300 is moved to 300. A point exactly on the target keeps its position.
        const float pull = dist > engageRange ? engageRange : (dist < closeRange ? closeRange : dist);
        if (dist > 0.0f && pull != dist) {
            x = moveTarget->x + dx / dist * pull;
            y = moveTarget->y + dy / dist * pull;
        }
        SetDestination(x, y, 1.0f);
    } else {
        // Ships that are neither fighters nor under KEEPMOVING hold still while in the band.
        Stop();
    }

    // Stop clears hasDestination, so only a destination that was set is moved for an escort and
    // clamped into the map.
    if (ship->hasDestination) {
        x = ship->destinationX;
        y = ship->destinationY;
        ApplyEscort(x, y);
        ClampIntoMap(x, y);
        ship->destinationX = x;
        ship->destinationY = y;
    }
    // Resetting moveTimer gives the plan a full kPlanInterval before AttackThink replans, unless
    // the ship arrives first.
    planned = true;
    moveTimer = 0.0f;
}

void SIM_TacticalModule::ApplyEscort(float& destX, float& destY)
{
    const SIM_ShipOrder* escort = orders ? orders->GetOrder("ESCORT") : nullptr;
    const SIM_Ship* escorted = escort ? escort->targetShip : nullptr;
    if (!escorted || escorted->IsDead())
        return;
    // The destination moves to the escorted ship's side facing the plan, at the order's distance.
    // Fighters use half that distance plus a random offset of the same size: with 200 they end up
    // to 200 away.
    float distance = escort->float1;
    float dx = destX - escorted->x;
    float dy = destY - escorted->y;
    NormaliseVector2(dx, dy);
    if (isFighter) {
        distance *= 0.5f;
        const float angle = RandomRange(0.0f, 360.0f) * kDegToRad;
        destX = escorted->x + dx * distance + std::sin(angle) * distance;
        destY = escorted->y + dy * distance - std::cos(angle) * distance;
        return;
    }
    destX = escorted->x + dx * distance;
    destY = escorted->y + dy * distance;
}

void SIM_TacticalModule::ClampIntoMap(float& x, float& y) const
{
    const SIM_BattleArea& map = SIM_BattleArea::Get();
    // Before a map is set up there is nothing to clamp into.
    if (map.MapWidth() <= 0.0f || map.MapHeight() <= 0.0f)
        return;
    // The ship's hull size is the margin, so destinations stay at least that far from every edge.
    const float m = ship ? ship->hullSize : 0.0f;
    x = SafeClamp(x, m, map.MapWidth() - m);
    y = SafeClamp(y, m, map.MapHeight() - m);
}
