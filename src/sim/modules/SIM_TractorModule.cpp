/*
 * Runs a tractor beam that holds one enemy ship at a time. While idle, Think recharges the beam
 * power and, once it is full, looks for a ship to grab at each grab interval. While holding, Think
 * drains the power and lets go when the held ship dies, the power runs out, the ship leaves range
 * or the module is wrecked; Update only turns the turrets and moves the beam's end and texture
 * each frame. A grab registers the module with the ship through AddTractor, and every release goes
 * back through RemoveTractor. Each live tractor sits in one shared list, so the static calls can
 * stop or forget the looping sounds of many at once.
 */
#include "sim/modules/SIM_TractorModule.h"

#include <algorithm>
#include <cmath>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipGrid.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_SoundSink.h"
#include "sim/SIM_ShipModuleType.h"

namespace {

GInstanceList<SIM_TractorModule>& Instances()
{
    // Never destroyed: modules leave it in their destructors, also at exit.
    static auto* list = new GInstanceList<SIM_TractorModule>();
    return *list;
}

} // namespace

// The range is kept squared so that the distance checks need no square root, and the power starts
// full, so the first grab waits only for the grab interval.
SIM_TractorModule::SIM_TractorModule(const SIM_ShipModuleType* moduleType, SIM_ShipOrders* shipOrders)
    : SIM_TargetedModule(moduleType, shipOrders)
{
    if (moduleType) {
        beamWeight = moduleType->GetConfigFloat("beamweight", 0.0f);
        maxBeamPower = moduleType->GetConfigFloat("beampower", 0.0f);
        powerUsage = moduleType->GetConfigFloat("powerusage", 0.0f);
        powerRecharge = moduleType->GetConfigFloat("powerrecharge", 0.0f);
        const float range = moduleType->GetConfigFloat("range", 0.0f);
        rangeSq = range * range;
        SetBaseRange(range);
    }
    beamPower = maxBeamPower;
    Instances().Add(this);
}

SIM_TractorModule::~SIM_TractorModule()
{
    // The held ship may already be gone with the battle: only the sound stops.
    StopSound();
    Instances().Remove(this);
}

const std::vector<SIM_TractorModule*>& SIM_TractorModule::GetInstances()
{
    return Instances().Items();
}

void SIM_TractorModule::PostBuildInit()
{
    SIM_TargetedModule::PostBuildInit();
    CreateTurretSprite();
    // Left null when the ship has no fleet, and TryGrab then returns at once.
    enemyShips = (ship && ship->fleet) ? ship->fleet->GetOpponent() : nullptr;
}

void SIM_TractorModule::ApplyScenarioRules()
{
    if (IsKindDisabled(TRACTOR_INOPERABLE))
        enabled = 0;
}

float SIM_TractorModule::ChargeFraction() const
{
    // The negated test sends a zero, negative or NaN maximum to zero rather than dividing by it.
    if (!(maxBeamPower > 0.0f))
        return 0.0f;
    return std::clamp(beamPower / maxBeamPower, 0.0f, 1.0f);
}

void SIM_TractorModule::Think()
{
    if (!ship)
        return;
    const float dt = GetThinkStep();
    if (tractorState == IDLE) {
        // A wrecked tractor neither charges nor grabs.
        if (ship->ecmShocked || health <= 0.0f)
            return;
        // Charging comes first: the grab timer only counts once the power is full.
        if (beamPower >= maxBeamPower) {
            grabTimer += dt;
            if (grabTimer > kGrabInterval) {
                grabTimer = 0.0f;
                TryGrab();
            }
        } else {
            beamPower = std::min(beamPower + powerRecharge * dt, maxBeamPower);
        }
        return;
    }
    // A holding state with no target goes back to idle directly, since there is no ship to call
    // RemoveTractor on.
    QLM_ASSERT(target != nullptr);
    if (!target) {
        tractorState = IDLE;
        return;
    }
    // The power drains before the checks, so a think that empties it also releases in that same
    // step.
    beamPower -= powerUsage * dt;
    if (target->IsDead()) {
        Release();
    } else if (beamPower <= 0.0f) {
        beamPower = 0.0f;
        Release();
    } else if (DistanceSquared(target->x, target->y, ship->x, ship->y) > rangeSq || health <= 0.0f) {
        Release();
    }
}

void SIM_TractorModule::TryGrab()
{
    if (target) {
        target->RemoveTractor(this);
        target = nullptr;
        targetPoint = nullptr;
    }
    if (!enemyShips || !ship)
        return;
    SIM_Ship* best = nullptr;
    // Only scores below twice the squared range are taken. For example, a free non-fighter at 0.6
    // of the squared range scores 1.2 and qualifies, but a held non-fighter at 0.3 scores 2.4 and
    // is never picked.
    float bestScore = 2.0f * rangeSq;
    int bestOrder = 0;
    auto consider = [&](SIM_Ship* candidate, int order) {
        // Dying and destroyed ships are past holding.
        if (!candidate || candidate->docked || candidate->IsDead())
            return;
        if (candidate->state == SIM_Ship::OFF_FIELD || candidate->state == SIM_Ship::RETREATED)
            return;
        const float d2 = DistanceSquared(ship->x, ship->y, candidate->x, candidate->y);
        if (d2 > rangeSq)
            return;
        float score = d2;
        if (candidate->IsHeldByTractor())
            score *= 4.0f;
        if (candidate->GetHullClass() != SIM_ShipHull::FIGHTER)
            score *= 2.0f;
        // The lowest wins; between equals the ship the fleet lists first.
        if (score < bestScore || (best && score == bestScore && order < bestOrder)) {
            best = candidate;
            bestScore = score;
            bestOrder = order;
        }
    };
    // The radius is padded a little, so rounding in the square root cannot drop a ship at the very
    // edge; the exact squared test in the lambda still decides.
    SIM_ShipGrid::VisitNear(enemyShips, ship->x, ship->y, std::sqrt(rangeSq) * 1.001f + 1.0f, consider);
    if (!best)
        return;
    tractorState = HOLDING;
    target = best;
    targetPoint = best->NextTargetPoint();
    best->AddTractor(this, beamWeight);
    textureScroll = 0.0f;
    // Set here so that the beam has an end before the first Update after the grab.
    beamEnd = {best->x, best->y};
    StartSound();
    if (ship->isPlayerShip)
        SIM_CommsManager::GetInstance().AddMessage(SIM_CommsManager::COM_TRACTORATTACHED, 0.4f, ship);
}

void SIM_TractorModule::Release()
{
    // With no target this does nothing, so a second call costs nothing. Resetting the grab timer
    // makes the next grab wait a full interval.
    if (!target)
        return;
    target->RemoveTractor(this);
    grabTimer = 0.0f;
    tractorState = IDLE;
    target = nullptr;
    targetPoint = nullptr;
    StopSound();
}

void SIM_TractorModule::Update()
{
    if (!enabled || tractorState != HOLDING || !target)
        return;
    aimPoint = {target->x, target->y};
    AimTurrets();
    beamEnd = aimPoint;
    // The beam texture crawls along once a second.
    textureScroll += SIM_BattleClock::GetInstance().scaledFrameTime;
    // fmod keeps the scroll under 1000 even after a long frame: 2300 becomes 300.
    if (textureScroll > 1000.0f)
        textureScroll = std::fmod(textureScroll, 1000.0f);
}

void SIM_TractorModule::OnDestroyed()
{
    SIM_TargetedModule::OnDestroyed();
    // The grip itself goes at the next think; the hum stops now.
    StopSound();
}

void SIM_TractorModule::StartSound()
{
    // Each tractor has one channel, so a second start while it plays does nothing.
    if (soundChannel != kNoChannel)
        return;
    SIM_SoundSink* sounds = SIM_BattleClock::GetInstance().GetSounds();
    // When the sound is skipped the channel stays at kNoChannel, and StopSound then has nothing to
    // stop.
    if (!sounds || sounds->IsPlayedTooOften(kSound))
        return;
    const float volume = sounds->GetEffectsVolume() * sounds->GetMasterVolume();
    soundChannel = sounds->PlaySound3D(kSound, sounds->GetBank(SIM_SoundSink::BANK_WEAPONS), volume, true,
                                       kSoundMinDistance, ship->x, ship->y);
    sounds->RememberRecent(kSound);
}

void SIM_TractorModule::StopSound()
{
    if (soundChannel == kNoChannel)
        return;
    if (SIM_SoundSink* sounds = SIM_BattleClock::GetInstance().GetSounds())
        sounds->StopChannel(soundChannel);
    // The handle is cleared even when there is no sink.
    soundChannel = kNoChannel;
}

void SIM_TractorModule::StopSoundsOfShip(const SIM_Ship* dying)
{
    for (SIM_TractorModule* tractor : Instances())
        if (tractor->ship == dying)
            tractor->StopSound();
}

void SIM_TractorModule::StopAllSounds()
{
    for (SIM_TractorModule* tractor : Instances())
        tractor->StopSound();
}

void SIM_TractorModule::ForgetAllSounds()
{
    // Only the handles are dropped, and the sink is never called, so a later StartSound plays
    // anew.
    for (SIM_TractorModule* tractor : Instances())
        tractor->soundChannel = kNoChannel;
}
