/*
 * A beam weapon module. Fire rolls a hit or a miss against the target, sets how long the beam
 * lasts and, on a hit, stores the damage to apply later. Update advances the beam each frame,
 * applies that damage once DamageDelay has passed and computes the fade alpha. GetBeamSegments and
 * BeamEndPoint give what is drawn. With convergence on and several turrets, each turret's beam
 * meets at a point ahead of the ship and one beam goes on from there, with the segments growing
 * one fireDelay apart. Every instance sits in a static list, so sounds can be stopped for one
 * dying ship or for all beams.
 */
#include "sim/modules/SIM_BeamWeaponModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_BattleArea.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_Shield.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipVisual.h"
#include "sim/SIM_SoundSink.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_GunProjectiles.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDegToRad = 0.017453292f;
// Weapon sounds start fading beyond this distance.
constexpr float kSoundMinDistance = 64.0f;

GInstanceList<SIM_BeamWeaponModule>& Instances()
{
    // Never destroyed: ships and modules leave it in their destructors, also
    // when the battle frees them at exit after the other statics are gone.
    static auto* list = new GInstanceList<SIM_BeamWeaponModule>();
    return *list;
}

// Brings a non-negative value below one by whole steps, e.g. 1.3 becomes 0.3; a negative value is
// returned unchanged.
float WrapBelowOne(float v)
{
    while (v >= 1.0f)
        v -= 1.0f;
    return v;
}

} // namespace

// With a null module type every setting keeps its default, and fadeTime and grainScale are derived
// from those defaults.
SIM_BeamWeaponModule::SIM_BeamWeaponModule(const SIM_ShipModuleType* moduleType, SIM_ShipOrders* shipOrders)
    : SIM_TargetedModule(moduleType, shipOrders)
{
    if (moduleType) {
        const std::string texture = moduleType->GetConfigString("texture");
        // Every beam texture slot gets the same configured texture.
        for (std::string& t : beamTextures)
            t = texture;
        blastTexture = moduleType->GetConfigString("blasttexture");
        hasGrain = GetTypeBool("has_grain");
        if (hasGrain)
            grainTexture = moduleType->GetConfigString("grain");
        grainSpeed = moduleType->GetConfigFloat("grainspeed", 1.0f);
        beamDuration = moduleType->GetConfigFloat("beam_duration", 0.0f);
        damage = moduleType->GetConfigFloat("damage", 0.0f);
        sound = moduleType->GetConfigString("sound");
        soundVolume = moduleType->GetConfigFloat("soundvolume", 0.0f);
        beamWidth = moduleType->GetConfigFloat("beamwidth", 0.0f);
        fireDelay = moduleType->GetConfigFloat("firedelay", 0.0f);
        convergence = GetTypeBool("convergence");
    }
    // The fade is a quarter of the beam duration, capped at 100: a duration of 300 gives 75, and
    // 800 gives 100. The grain scale is the beam width over 64, so a width of 32 gives 0.5.
    fadeTime = std::min(beamDuration * 0.25f, 100.0f);
    grainScale = beamWidth * 0.015625f;
    Instances().Add(this);
}

SIM_BeamWeaponModule::~SIM_BeamWeaponModule()
{
    StopSound();
    Instances().Remove(this);
}

// Must run after the ship's modules are attached, since it scans them. If there are several cloak
// modules, the last one found is kept.
void SIM_BeamWeaponModule::PostBuildInit()
{
    SIM_TargetedModule::PostBuildInit();
    CreateTurretSprite();
    // Looked up once: every frame would cost a cast per module per beam.
    ownCloak = nullptr;
    if (ship) {
        for (const SIM_ShipModule* m : ship->GetModules())
            if (const auto* cloak = dynamic_cast<const SIM_CamoflageShieldModule*>(m))
                ownCloak = cloak;
    }
}

// The own ship counts as visible only with no cloak, a disabled cloak, or a cloak in the VISIBLE
// state. Fading and cloaked states count as hidden.
bool SIM_BeamWeaponModule::IsOwnShipVisible() const
{
    return !ownCloak || !ownCloak->IsEnabled() || ownCloak->GetCloakState() == SIM_CamoflageShieldModule::VISIBLE;
}

void SIM_BeamWeaponModule::OnDestroyed()
{
    SIM_TargetedModule::OnDestroyed();
    StopSound();
}

void SIM_BeamWeaponModule::StopAllSounds()
{
    for (SIM_BeamWeaponModule* beam : Instances())
        beam->StopSound();
}

void SIM_BeamWeaponModule::StopSoundsOfShip(const SIM_Ship* dying)
{
    for (SIM_BeamWeaponModule* beam : Instances())
        if (beam->ship == dying)
            beam->StopSound();
}

// Unlike StopAllSounds, this resets each channel id without asking the sound sink to stop
// anything, so a later StartSound begins from scratch.
void SIM_BeamWeaponModule::ForgetAllSounds()
{
    for (SIM_BeamWeaponModule* beam : Instances())
        beam->soundChannel = kNoChannel;
}

// At most one channel per module. Nothing plays when no sound is configured, one is already
// playing, there is no sink, the module is off screen by the 128 margin, or the sink reports the
// sound as played too often. The volume is config × effects × master, e.g. 0.5 × 0.8 × 1 = 0.4.
void SIM_BeamWeaponModule::StartSound()
{
    if (sound.empty() || soundChannel != kNoChannel)
        return;
    SIM_SoundSink* sounds = SIM_BattleClock::GetInstance().GetSounds();
    const Point pos = GetWorldPos();
    if (!sounds || SIM_BattleArea::Get().IsOffScreen(pos.x, pos.y, 128.0f) || sounds->IsPlayedTooOften(sound.c_str()))
        return;
    const float volume = soundVolume * sounds->GetEffectsVolume() * sounds->GetMasterVolume();
    soundChannel = sounds->PlaySound3D(sound.c_str(), sounds->GetBank(SIM_SoundSink::BANK_WEAPONS), volume, true,
                                       kSoundMinDistance, pos.x, pos.y);
    sounds->RememberRecent(sound.c_str());
}

// Calling this again does nothing, because the channel id is cleared after the first stop.
void SIM_BeamWeaponModule::StopSound()
{
    if (soundChannel == kNoChannel)
        return;
    if (SIM_SoundSink* sounds = SIM_BattleClock::GetInstance().GetSounds())
        sounds->StopChannel(soundChannel);
    soundChannel = kNoChannel;
}

// A converging beam lands only once every turret segment and the final segment have grown:
// (turrets + 1) × fireDelay. For example, 3 turrets with a delay of 50 give 200. A straight beam
// lands after one fireDelay.
float SIM_BeamWeaponModule::DamageDelay() const
{
    if (converging)
        return (static_cast<float>(GetTurretCount()) + 1.0f) * fireDelay;
    return fireDelay;
}

void SIM_BeamWeaponModule::Fire()
{
    // Until this shot decides otherwise, the turrets aim at its target.
    turretAim = nullptr;
    SIM_TargetedModule::Fire();
    RecordShot();

    // Every per-shot value is reset so that nothing from the previous beam carries into this one.
    shotDamage = 0.0f;
    flickerTime = 0.0f;
    flickerPhase = 0.0f;
    grainOffset = 0.0f;
    beamAge = 0.0f;
    hitDirection = Point{};
    shieldStops = false;
    insideShield = false;
    damagePending = false;
    damageTarget = nullptr;
    beamActive = true;
    autoTarget = false; // keep the target while the beam shows

    // With no target the shot ends at once and automatic target choice resumes.
    if (!target) {
        beamActive = false;
        autoTarget = true;
        return;
    }

    const Point pos = GetWorldPos();
    const float chance = HitChance(target);
    // The shot hits when the hit chance is greater than the random roll.
    hit = chance > RandomFloat();
    Point endPoint = aimPoint;
    if (hit) {
        const SIM_Shield* shield = target->GetShield();
        // A raised shield whose current points are at least the beam's penetration stops it. A
        // random angle within ±22 is kept for the impact.
        if (shield && shield->IsUp() && shield->currentPoints >= shieldPenetration) {
            shieldStops = true;
            shieldImpactAngle = RandomRange(-22.0f, 22.0f);
        }
        const float d = DistanceBetweenPoints(pos.x, pos.y, target->x, target->y);
        // The damage is scaled by RangeFactor of the distance from the module to the target's
        // centre.
        shotDamage = RangeFactor(d) * damage;
        const float a = AngleBetweenPoints(pos.x, pos.y, target->x, target->y) * kDegToRad;
        // The angle is in degrees, with 0 pointing along −y: 0° gives (0, −1) and 90° gives (1,
        // 0).
        hitDirection = Point{std::sin(a), -std::cos(a)};
        // A hit lasts the full beam duration; a miss lasts half of it.
        beamTime = beamDuration;
        RecordHit();
        damagePending = true;
        damageTarget = target;
        // The hull-local aim point is kept so the damage and the drawn beam stay on that point
        // while the target moves.
        damageAimPoint = targetPoint;
        insideShield = SIM_GunProjectiles::IsInsideShield(target, pos.x, pos.y);
    } else {
        // A miss lands up to 16 units from the target point in the target's own frame and is then
        // turned into world coordinates. With no target point, the target's origin is used.
        const float lx = (targetPoint ? targetPoint->x : 0.0f) + RandomRange(-16.0f, 16.0f);
        const float ly = (targetPoint ? targetPoint->y : 0.0f) + RandomRange(-16.0f, 16.0f);
        target->LocalToWorld(lx, ly, target->sine, target->cosine, missPoint.x, missPoint.y);
        beamTime = beamDuration * 0.5f;
        missPhaseX = RandomFloat();
        missPhaseY = RandomFloat();
        RecordMiss(damage);
        NoteMiss(target);
        endPoint = missPoint;
    }

    // Convergence is decided against the true end of the beam, which is the miss point on a miss.
    DecideConvergence(endPoint);
    if (converging) {
        // The beam is lengthened by one fireDelay per turret so the staggered segments have time
        // to grow. For example, a duration of 400 with 3 turrets and a delay of 50 gives 550.
        beamTime += fireDelay * static_cast<float>(GetTurretCount());
        // The barrels point where their beams meet, not past it at the target.
        turretAim = &convergePoint;
        AimTurrets();
    }
    StartSound();
}

// Converges only with convergence configured, at least two turrets, a ship and a target, the
// target more than two hull sizes away, and the target within 22.5° of the ship's heading. The
// meeting point is half a hull size from the turrets' centroid toward the end point. For example,
// turrets at (0,0) and (10,0), an end at (5,100) and a hull of 40 give a centre of (5,0), a
// direction of (0,1) and a point at (5,20).
void SIM_BeamWeaponModule::DecideConvergence(const Point& endPoint)
{
    converging = false;
    const size_t turrets = GetTurretCount();
    if (!convergence || turrets <= 1 || !ship || !target)
        return;
    const float d = DistanceBetweenPoints(ship->x, ship->y, target->x, target->y);
    const float toTarget = AngleBetweenPoints(ship->x, ship->y, target->x, target->y);
    if (d <= 2.0f * ship->hullSize || AngleDifference(ship->angle, toTarget) >= 22.5f)
        return;
    converging = true;
    Point centre;
    for (size_t i = 0; i < turrets; ++i) {
        const Point p = GetTurretWorldPos(i);
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<float>(turrets);
    centre.y /= static_cast<float>(turrets);
    float dx = endPoint.x - centre.x;
    float dy = endPoint.y - centre.y;
    NormaliseVector2(dx, dy);
    convergePoint = Point{centre.x + dx * ship->hullSize * 0.5f, centre.y + dy * ship->hullSize * 0.5f};
}

// The flicker cycles every 120 time units, and flickerPhase is its 0–1 position. The grain offset
// wraps past 250, so 260 becomes 10. Once the beam's age passes beamTime the beam ends: any
// pending damage lands, target choice resumes, the turrets aim at the target again and the sound
// stops.
void SIM_BeamWeaponModule::AdvanceBeam(float frameTime)
{
    flickerTime += frameTime;
    while (flickerTime >= 120.0f)
        flickerTime -= 120.0f;
    flickerPhase = std::min(flickerTime / 120.0f, 1.0f);
    grainOffset += grainSpeed * frameTime;
    if (grainOffset >= 250.0f || grainOffset < 0.0f)
        grainOffset = std::fmod(grainOffset, 250.0f);
    beamAge += frameTime;
    if (beamAge > beamTime) {
        // A hit still waiting lands now rather than being lost.
        if (damagePending)
            ApplyPendingDamage();
        beamActive = false;
        autoTarget = true;
        turretAim = nullptr;
        StopSound();
    }
}

// The pending flag is cleared first, so a second call in the same frame does nothing. A victim
// that is already dead takes no damage.
void SIM_BeamWeaponModule::ApplyPendingDamage()
{
    damagePending = false;
    SIM_Ship* victim = damageTarget;
    QLM_ASSERT(victim != nullptr);
    if (!victim || victim->IsDead())
        return;
    ApplyBeamDamage();
    // Armour that deflects the hit clears has-been-attacked: count it as a miss.
    if (!victim->hasBeenAttacked)
        NoteMiss(victim);
    else
        ClearMisses(victim);
    // A bubble impact is shown where the line from the module to the aim point crosses the
    // bubble's radius. This is skipped when the shooter fired from inside the shield.
    if (!insideShield && SIM_GunProjectiles::HasBubble(victim)) {
        const Point start = GetWorldPos();
        float crossing[2] = {0.0f, 0.0f};
        if (SegmentIntersectsCircle(SIM_GunProjectiles::BubbleRadius(victim), victim->x, victim->y, start.x, start.y,
                                    aimPoint.x, aimPoint.y, crossing)) {
            shieldImpactPoint = Point{crossing[0], crossing[1]};
            victim->GetVisual()->ShowShieldImpact(crossing[0], crossing[1]);
        }
    }
}

// Passes the stored shot damage, both penetrations, the hull aim point, the inside-shield flag and
// the hit direction to the target.
void SIM_BeamWeaponModule::ApplyBeamDamage()
{
    if (!damageTarget)
        return;
    // The hull aim point of this shot, in the target's own frame.
    damageTarget->TakeHit(this, shotDamage, armourPenetration, shieldPenetration, damageAimPoint, insideShield,
                          hitDirection.x, hitDirection.y);
}

void SIM_BeamWeaponModule::Update()
{
    SIM_TargetedModule::Update();
    const float frameTime = SIM_BattleClock::GetInstance().scaledFrameTime;
    if (beamActive)
        AdvanceBeam(frameTime);

    // The beam fades in over fadeTime from its start and out over the last fadeTime of its life,
    // and a zero fadeTime means full strength. With fadeTime 75 and beamTime 300, an age of 30
    // gives 0.4, and an age of 270 gives 1 − 45/75 = 0.4.
    if (beamAge < fadeTime)
        beamAlpha = fadeTime > 0.0f ? std::clamp(beamAge / fadeTime, 0.0f, 1.0f) : 1.0f;
    else if (beamAge > beamTime - fadeTime)
        beamAlpha = fadeTime > 0.0f ? std::clamp(1.0f - (beamAge - (beamTime - fadeTime)) / fadeTime, 0.0f, 1.0f)
                                    : 1.0f;
    else
        beamAlpha = 1.0f;

    // For a straight beam DamageDelay is one fireDelay, so damage lands as the beam reaches full
    // length.
    if (damagePending && beamAge >= DamageDelay())
        ApplyPendingDamage();

    // While the own ship is hidden, neither the aim point nor any effects are updated.
    if (!ship || !IsOwnShipVisible())
        return;
    // Between shots the world aim point follows the target's hull point.
    if (!beamActive && target && targetPoint)
        target->LocalToWorld(targetPoint->x, targetPoint->y, target->sine, target->cosine, aimPoint.x, aimPoint.y);
    if (beamActive && hit) {
        SIM_Ship* victim = damageTarget ? damageTarget : target;
        if (victim && !victim->IsDead())
            SIM_BattleEffects::Get().BeamPlaysOn(victim);
    }
    // Grain is drawn only on straight beams from turrets.
    grainCoverage = (beamActive && GetTurretCount() > 0 && !converging) ? 1.0f : 0.0f;
}

// A miss wobbles up to 6 units around the miss point, with separate phases on x and y. A hit ends
// on the stored hull point in world coordinates. It is cut at the bubble's edge when the target
// has a bubble and the shooter is outside it, measured from the meeting point when converging.
SIM_ShipModule::Point SIM_BeamWeaponModule::BeamEndPoint() const
{
    if (!hit) {
        const float t = beamTime > 0.0f ? beamAge / beamTime : 0.0f;
        const float p = WrapBelowOne(t + missPhaseX);
        const float q = WrapBelowOne(t + missPhaseY);
        return Point{missPoint.x + std::sin(p * kTwoPi) * 6.0f, missPoint.y + std::sin(q * kTwoPi) * 6.0f};
    }
    Point end = aimPoint;
    const SIM_Ship* victim = damageTarget ? damageTarget : target;
    // The beam stays on the hull point it hit while the target moves.
    if (victim && damageAimPoint)
        victim->LocalToWorld(damageAimPoint->x, damageAimPoint->y, victim->sine, victim->cosine, end.x, end.y);
    if (victim && SIM_GunProjectiles::HasBubble(victim) && !insideShield) {
        const Point start = converging ? convergePoint : GetWorldPos();
        float crossing[2] = {0.0f, 0.0f};
        if (SegmentIntersectsCircle(SIM_GunProjectiles::BubbleRadius(victim), victim->x, victim->y, start.x, start.y,
                                    end.x, end.y, crossing))
            end = Point{crossing[0], crossing[1]};
        else
            LOG_DEBUG("Intersect code went wrong");
    }
    return end;
}

// Returns how many segments were written, never more than maxSegments. A straight segment grows
// from 0 to 1 over the first fireDelay.
int SIM_BeamWeaponModule::GetBeamSegments(BeamSegment* out, int maxSegments) const
{
    if (!beamActive || !out || maxSegments <= 0)
        return 0;
    const Point end = BeamEndPoint();
    const float grow = fireDelay > 0.0f ? std::clamp(beamAge / fireDelay, 0.0f, 1.0f) : 1.0f;
    const size_t turrets = GetTurretCount();
    int n = 0;
    if (turrets == 0) {
        out[n++] = BeamSegment{GetWorldPos(), end, grow};
        return n;
    }
    if (!converging) {
        for (size_t i = 0; i < turrets && n < maxSegments; ++i)
            out[n++] = BeamSegment{GetTurretWorldPos(i), end, grow};
        return n;
    }
    // Turret i starts growing at i × fireDelay, and the final segment starts at turrets ×
    // fireDelay. With 2 turrets and a delay of 50, they grow over 0–50, 50–100 and 100–150; the
    // last of these is where DamageDelay puts the hit.
    for (size_t i = 0; i < turrets && n < maxSegments; ++i) {
        const float startAt = static_cast<float>(i) * fireDelay;
        const float f = fireDelay > 0.0f ? std::clamp((beamAge - startAt) / fireDelay, 0.0f, 1.0f) : 1.0f;
        out[n++] = BeamSegment{GetTurretWorldPos(i), convergePoint, f};
    }
    if (n < maxSegments) {
        const float startAt = static_cast<float>(turrets) * fireDelay;
        const float f = fireDelay > 0.0f ? std::clamp((beamAge - startAt) / fireDelay, 0.0f, 1.0f) : 1.0f;
        out[n++] = BeamSegment{convergePoint, end, f};
    }
    return n;
}
