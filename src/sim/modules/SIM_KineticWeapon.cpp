/*
 * Runs a projectile gun that keeps a fixed pool of shells. Fire shoots the first turret at once
 * with a tracked shell. The other turrets fire later through FireTurret when their shot record is
 * due, with untracked shots that give only sound and flash. A tracked shot that wins its hit roll
 * takes the first free pool slot, and highWater bounds the slots UpdateShells walks. Update
 * expires shot records and runs the muzzle flash timers, and every instance is listed for GetAll.
 */
#include "sim/modules/SIM_KineticWeapon.h"

#include <algorithm>
#include <limits>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "engine/RandomTables.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_GunProjectiles.h"

namespace {

GInstanceList<SIM_KineticWeapon>& Instances()
{
    // Never destroyed, for the same reason as the other weapon lists.
    static auto* list = new GInstanceList<SIM_KineticWeapon>();
    return *list;
}

} // namespace

SIM_KineticWeapon::SIM_KineticWeapon(const SIM_ShipModuleType* moduleType, SIM_ShipOrders* shipOrders)
    : SIM_TargetedModule(moduleType, shipOrders)
{
    float speed = 0.0f;
    if (moduleType) {
        sound = moduleType->GetConfigString("sound");
        soundVolume = moduleType->GetConfigFloat("soundvolume", 0.0f);
        damage = moduleType->GetConfigFloat("damage", 0.0f);
        speed = moduleType->GetConfigFloat("speed", 0.0f);
        blastTexture = moduleType->GetConfigString("blasttexture");
    }
    // Every shell carries the weapon's stats as they stand when it is built; speed is kept only in
    // the shells.
    for (SIM_KineticShell& shell : shells) {
        shell.weapon = this;
        shell.speed = speed;
        shell.damage = damage;
        shell.armourPenetration = armourPenetration;
        shell.shieldPenetration = shieldPenetration;
    }
    // The flash shows while a turret's timer is within the fire interval:
    // turrets that have not fired start past any interval, not at 1000 ms,
    // or slow guns would flash at the start of every battle.
    for (float& timer : turretFlash)
        timer = std::numeric_limits<float>::max();
    Instances().Add(this);
}

SIM_KineticWeapon::~SIM_KineticWeapon()
{
    Instances().Remove(this);
}

const std::vector<SIM_KineticWeapon*>& SIM_KineticWeapon::GetAll()
{
    return Instances().Items();
}

void SIM_KineticWeapon::PostBuildInit()
{
    SIM_TargetedModule::PostBuildInit();
    CreateTurretSprite();
    // The pool scan starts empty for the battle.
    highWater = 0;
}

void SIM_KineticWeapon::Fire()
{
    SIM_TargetedModule::Fire();
    RecordShot();
    flashFrameTimer = 0.0f;
    turretFlash[0] = 0.0f;
    streakCells[0] = static_cast<int>(RandomRange(0.0f, 8.0f));
    const Point from = SIM_GunProjectiles::QueueSalvo(*this);
    // Only the first turret's shot is tracked, so only it can hit.
    LaunchShell(true, from.x, from.y);
    for (size_t i = 1; i < SIM_GunProjectiles::TurretsUsed(*this); ++i)
        streakCells[i] = static_cast<int>(RandomFloat() * 8.0f);
}

void SIM_KineticWeapon::FireTurret(const ShotRecord& record)
{
    // Shots that are not due yet are dropped.
    if (!SIM_GunProjectiles::IsTurretShotDue(*this, record))
        return;
    const Point from = GetTurretWorldPos(static_cast<size_t>(record.value));
    // Untracked: LaunchShell plays the sound and returns without using a shell.
    LaunchShell(false, from.x, from.y);
    turretFlash[record.value] = 0.0f;
}

bool SIM_KineticWeapon::LaunchShell(bool tracked, float x, float y)
{
    // The sound plays even when there is no target or the roll misses.
    SIM_GunProjectiles::PlayShotSound(sound, soundVolume, x, y);
    if (!tracked || !target)
        return false;
    const float distance = DistanceBetweenPoints(x, y, aimPoint.x, aimPoint.y);
    if (!RandomChance(HitChance(target))) {
        RecordMiss(damage);
        NoteMiss(target);
        return false;
    }
    // The first free slot wins; highWater becomes one past the highest slot ever used, so slot 3
    // makes it 4, and it does not shrink until PostBuildInit.
    for (int i = 0; i < kPoolSize; ++i) {
        if (shells[i].live)
            continue;
        shells[i].Launch(target, targetPoint, distance, x, y);
        highWater = std::max(highWater, i + 1);
        return true;
    }
    // A full pool drops the hit and counts it in lostShots.
    ++lostShots;
    LOG_DEBUG("Not enough shells");
    return false;
}

void SIM_KineticWeapon::UpdateShells()
{
    for (int i = 0; i < highWater; ++i)
        if (shells[i].live)
            shells[i].Update();
}

int SIM_KineticWeapon::CountLive() const
{
    int live = 0;
    // Walks the whole pool, not just up to highWater.
    for (const SIM_KineticShell& shell : shells)
        live += shell.live ? 1 : 0;
    return live;
}

void SIM_KineticWeapon::AdvanceMuzzle(float frameTime)
{
    flashFrameTimer += frameTime;
    // Flash frames toggle every kFlashFrameTime of battle time.
    if (flashFrameTimer > kFlashFrameTime) {
        flashFrameTimer = 0.0f;
        for (int& frame : flashFrames)
            frame ^= 1;
    }
    // At least one turret's timer runs even when TurretsUsed is 0.
    const size_t turrets = std::max(SIM_GunProjectiles::TurretsUsed(*this), static_cast<size_t>(1));
    for (size_t i = 0; i < turrets; ++i)
        if (turretFlash[i] <= fireInterval)
            turretFlash[i] += frameTime;
}

void SIM_KineticWeapon::Update()
{
    SIM_TargetedModule::Update();
    if (!ship || !SIM_GunProjectiles::IsShipVisible(ship))
        return;
    // Shot records expire only while the weapon works at all, and the muzzle timers run only for
    // guns with a turret.
    if (efficiency > 0.0f)
        ExpireShotRecords();
    if (turretSize > 0.0f)
        AdvanceMuzzle(SIM_BattleClock::GetInstance().scaledFrameTime);
}
