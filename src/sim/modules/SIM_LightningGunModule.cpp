/*
 * Runs an arc weapon whose hit or miss is settled the moment it fires and then shown for a while.
 * Fire rolls the hit and either deals damage at once or picks a scattered miss point, then sets
 * arcDuration and starts the shot sound. Update then advances arcTimer, ends the arc after
 * arcDuration, fades alpha in and out and flickers through eight frames. ArcEnd gives where the
 * drawn arc ends each frame. While an arc shows autoTarget is off so the target stays, and one
 * sound channel per gun is tracked so sounds can be cut per gun, per ship or for all listed guns.
 */
#include "sim/modules/SIM_LightningGunModule.h"

#include <algorithm>
#include <cmath>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_Shield.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_GunProjectiles.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDegToRad = 0.017453292f;

GInstanceList<SIM_LightningGunModule>& Instances()
{
    // Never destroyed, for the same reason as the other weapon lists.
    static auto* list = new GInstanceList<SIM_LightningGunModule>();
    return *list;
}

float WrapAboveOne(float v)
{
    return v > 1.0f ? v - 1.0f : v;
}

} // namespace

SIM_LightningGunModule::SIM_LightningGunModule(const SIM_ShipModuleType* moduleType, SIM_ShipOrders* shipOrders)
    : SIM_TargetedModule(moduleType, shipOrders)
{
    if (moduleType) {
        beamDuration = moduleType->GetConfigFloat("beam_duration", 0.0f);
        texture = moduleType->GetConfigString("texture");
        damage = moduleType->GetConfigFloat("damage", 0.0f);
        sound = moduleType->GetConfigString("sound");
        soundVolume = moduleType->GetConfigFloat("soundvolume", 0.0f);
        beamWidth = moduleType->GetConfigFloat("beamwidth", 0.0f);
    }
    // The fade is a quarter of the beam, at most 100: beam_duration 300 gives 75, and 1000 gives
    // 100.
    fadeTime = std::min(beamDuration * 0.25f, 100.0f);
    arcDuration = beamDuration;
    Instances().Add(this);
}

SIM_LightningGunModule::~SIM_LightningGunModule()
{
    StopSound();
    Instances().Remove(this);
}

const std::vector<SIM_LightningGunModule*>& SIM_LightningGunModule::GetAll()
{
    return Instances().Items();
}

void SIM_LightningGunModule::PostBuildInit()
{
    SIM_TargetedModule::PostBuildInit();
    CreateTurretSprite();
}

void SIM_LightningGunModule::OnDestroyed()
{
    SIM_TargetedModule::OnDestroyed();
    StopSound();
}

void SIM_LightningGunModule::StopSound()
{
    // kNoChannel marks a gun with nothing sounding, so stopping twice does nothing more.
    if (soundChannel == kNoChannel)
        return;
    SIM_GunProjectiles::StopSound(soundChannel);
    soundChannel = kNoChannel;
}

void SIM_LightningGunModule::StopAllSounds()
{
    for (SIM_LightningGunModule* gun : Instances())
        gun->StopSound();
}

void SIM_LightningGunModule::StopSoundsOfShip(const SIM_Ship* dying)
{
    for (SIM_LightningGunModule* gun : Instances())
        if (gun->ship == dying)
            gun->StopSound();
}

void SIM_LightningGunModule::ForgetAllSounds()
{
    // Drops each handle without stopping it, so no later StopSound reaches those channels.
    for (SIM_LightningGunModule* gun : Instances())
        gun->soundChannel = kNoChannel;
}

void SIM_LightningGunModule::Fire()
{
    // One arc at a time: the reload waits for the present one to end.
    if (arcActive)
        return;
    SIM_TargetedModule::Fire();
    RecordShot();
    arcTimer = 0.0f;
    flickerTimer = 0.0f;
    flickerFrame = 0;
    // Set before the target check, which undoes both when there is no target.
    arcActive = true;
    autoTarget = false; // keep the target while the arc shows
    if (!target) {
        arcActive = false;
        autoTarget = true;
        return;
    }

    const float p = HitChance(target);
    hit = RandomFloat() < p;
    if (!hit) {
        missPoint = Point{aimPoint.x + RandomRange(-kMissSpread, kMissSpread),
                          aimPoint.y + RandomRange(-kMissSpread, kMissSpread)};
        // A miss shows a half-length arc wandering near a point up to kMissSpread off the aim
        // point on each axis.
        arcDuration = beamDuration * 0.5f;
        wanderPhase1 = RandomRangeAlt(0.0f, 1.0f);
        wanderPhase2 = RandomRangeAlt(0.0f, 1.0f);
        RecordMiss(damage);
        NoteMiss(target);
    } else {
        const Point pos = GetWorldPos();
        // AngleBetweenPoints gives degrees with 0 toward negative y, so sin and -cos give the push
        // direction from gun to target.
        const float a = AngleBetweenPoints(pos.x, pos.y, target->x, target->y) * kDegToRad;
        float dx = std::sin(a), dy = -std::cos(a);
        NormaliseVector2(dx, dy);
        const float d = DistanceBetweenPoints(pos.x, pos.y, target->x, target->y);
        // Damage is scaled by RangeFactor of the gun-to-target distance.
        target->TakeHit(this, RangeFactor(d) * damage, armourPenetration, shieldPenetration, targetPoint, false, dx,
                        dy);
        ClearMisses(target);
        arcDuration = beamDuration;
        ShowShieldHit();
        RecordHit();
    }

    // A shot that is still sounding is cut off by the next.
    StopSound();
    const Point pos = GetWorldPos();
    soundChannel = SIM_GunProjectiles::PlayShotSound(sound, soundVolume, pos.x, pos.y);
}

void SIM_LightningGunModule::ShowShieldHit()
{
    if (!SIM_GunProjectiles::HasBubble(target))
        return;
    const Point pos = GetWorldPos();
    float crossing[2] = {0.0f, 0.0f};
    // The shield effect sits where the line from gun to aim point enters the bubble; with no
    // crossing there is none, and the blast shows only when the shield is penetrated.
    if (!SegmentIntersectsCircle(SIM_GunProjectiles::BubbleRadius(target), target->x, target->y, pos.x, pos.y,
                                 aimPoint.x, aimPoint.y, crossing))
        return;
    shieldCrossing = Point{crossing[0], crossing[1]};
    SIM_BattleEffects& effects = SIM_BattleEffects::Get();
    if (target->GetShield()->IsPenetrated(shieldPenetration))
        effects.ProjectileShieldBlast(target, crossing[0], crossing[1]);
    effects.ProjectileHitPosition(target, crossing[0], crossing[1]);
}

SIM_ShipModule::Point SIM_LightningGunModule::ArcEnd(float fromX, float fromY) const
{
    if (!hit) {
        // Progress through the arc, 0 to 1, plus a fixed phase per axis, wrapped once: f 0.7 with
        // phase 0.5 gives 0.2. Over one arc each axis runs one full sine cycle, so the end drifts
        // up to kWander around missPoint.
        const float f = arcDuration > 0.0f ? std::clamp(arcTimer / arcDuration, 0.0f, 1.0f) : 0.0f;
        const float a = WrapAboveOne(f + wanderPhase1);
        const float b = WrapAboveOne(f + wanderPhase2);
        return Point{missPoint.x + kWander * std::sin(a * kTwoPi), missPoint.y + kWander * std::sin(b * kTwoPi)};
    }
    // A hit ends on the target's aimed point, or on the bubble's edge as seen from the given start
    // when the target has a bubble.
    const Point end = target ? SIM_GunProjectiles::AimPointOnMap(target, targetPoint) : aimPoint;
    if (!target || !SIM_GunProjectiles::HasBubble(target))
        return end;
    float crossing[2] = {0.0f, 0.0f};
    if (!SegmentIntersectsCircle(SIM_GunProjectiles::BubbleRadius(target), target->x, target->y, fromX, fromY, end.x,
                                 end.y, crossing)) {
        LOG_ERROR_ONCE("Intersect code went wrong");
        return end;
    }
    return Point{crossing[0], crossing[1]};
}

void SIM_LightningGunModule::AdvanceFlicker(float frameTime)
{
    flickerTimer += frameTime;
    if (flickerTimer > kFlickerTime) {
        // Cycles 0 to 7, one step per kFlickerTime.
        flickerFrame = (flickerFrame + 1) % 8;
        flickerTimer = 0.0f;
    }
}

void SIM_LightningGunModule::UpdateAlpha()
{
    const float t = arcTimer;
    // Alpha rises over fadeTime, holds, then falls over the last fadeTime: arcDuration 300 and
    // fadeTime 75 give 0.4 at t 30, 1 at t 150 and 0.4 at t 270. A miss halves arcDuration but not
    // fadeTime, so a missed arc is at most all fade in and fade out.
    if (fadeTime <= 0.0f)
        alpha = 1.0f;
    else if (t < fadeTime)
        alpha = t / fadeTime;
    else if (t <= arcDuration - fadeTime)
        alpha = 1.0f;
    else
        alpha = 1.0f - (t - (arcDuration - fadeTime)) / fadeTime;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void SIM_LightningGunModule::Update()
{
    SIM_TargetedModule::Update();
    const float frameTime = SIM_BattleClock::GetInstance().scaledFrameTime;
    if (arcActive) {
        // The arc's timer runs even while the ship is hidden, so an arc still ends on time.
        arcTimer += frameTime;
        if (arcTimer > arcDuration) {
            arcActive = false;
            autoTarget = true;
            StopSound();
        }
        // Also runs on the frame the arc ends.
        AimTurrets();
        UpdateAlpha();
    }
    if (!ship || !SIM_GunProjectiles::IsShipVisible(ship))
        return;
    // Between arcs the aim point follows the target's chosen point; while an arc shows it is left
    // where the shot put it.
    if (!arcActive || !target) {
        if (target && targetPoint)
            aimPoint = SIM_GunProjectiles::AimPointOnMap(target, targetPoint);
        return;
    }
    AdvanceFlicker(frameTime);
}
