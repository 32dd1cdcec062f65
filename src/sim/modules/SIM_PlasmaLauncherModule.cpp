/*
 * Owns one torpedo per launcher. Fire launches it from the module's world position at the chosen
 * target point, Update moves and animates it every frame, and damage that wrecks the launcher ends
 * its flight. Each launcher is in a static list for its lifetime, which GetAll returns.
 */
#include "sim/modules/SIM_PlasmaLauncherModule.h"

#include <algorithm>

#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_GunProjectiles.h"
#include "engine/GInstanceList.h"

namespace {

GInstanceList<SIM_PlasmaLauncherModule>& Instances()
{
    // Never destroyed, for the same reason as the other weapon lists.
    static auto* list = new GInstanceList<SIM_PlasmaLauncherModule>();
    return *list;
}

} // namespace

SIM_PlasmaLauncherModule::SIM_PlasmaLauncherModule(const SIM_ShipModuleType* moduleType,
                                                   SIM_ShipOrders* shipOrders)
    : SIM_TargetedModule(moduleType, shipOrders)
{
    if (moduleType) {
        sound = moduleType->GetConfigString("sound");
        soundVolume = moduleType->GetConfigFloat("soundvolume", 0.0f);
    }
    Instances().Add(this);
}

SIM_PlasmaLauncherModule::~SIM_PlasmaLauncherModule()
{
    Instances().Remove(this);
}

const std::vector<SIM_PlasmaLauncherModule*>& SIM_PlasmaLauncherModule::GetAll()
{
    return Instances().Items();
}

void SIM_PlasmaLauncherModule::PostBuildInit()
{
    SIM_TargetedModule::PostBuildInit();
    CreateTurretSprite();
    torpedo.ReadDefinition(this, type);
}

void SIM_PlasmaLauncherModule::Fire()
{
    // Only one torpedo flies at a time: while it is live, the call returns before the base class's
    // Fire and RecordShot run.
    if (torpedo.live)
        return;
    SIM_TargetedModule::Fire();
    RecordShot();
    // A shot with no target is still recorded; only the launch and its sound are skipped.
    if (!target)
        return;
    const Point pos = GetWorldPos();
    torpedo.Launch(target, targetPoint, pos.x, pos.y);
    SIM_GunProjectiles::PlayShotSound(sound, soundVolume, pos.x, pos.y);
}

void SIM_PlasmaLauncherModule::Update()
{
    SIM_TargetedModule::Update();
    torpedo.Update();
    torpedo.Animate(SIM_BattleClock::GetInstance().scaledFrameTime);
    // The torpedo keeps flying while its ship is unseen; only the map aim point stops being
    // refreshed.
    if (!ship || !SIM_GunProjectiles::IsShipVisible(ship))
        return;
    if (target && targetPoint)
        aimPoint = SIM_GunProjectiles::AimPointOnMap(target, targetPoint);
}

void SIM_PlasmaLauncherModule::TakeDamage(float amount)
{
    SIM_TargetedModule::TakeDamage(amount);
    // Efficiency is the share of hitpoints left, e.g. 30 of 60 gives 0.5; a zero maximum gives 0
    // instead of a division by zero.
    efficiency = maxHitpoints > 0.0f ? hitpoints / maxHitpoints : 0.0f;
    // A wrecked launcher loses its torpedo in flight.
    if (health <= 0.0f)
        torpedo.live = false;
}
