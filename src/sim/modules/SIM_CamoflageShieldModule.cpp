#include "sim/modules/SIM_CamoflageShieldModule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GIniFile.h"
#include "engine/RandomTables.h"
#include "engine/StrFormat.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_TacticalModule.h"
#include "sim/modules/SIM_TargetedModule.h"

namespace {

// The ship has something to shoot at: a weapon's target in range, or a ship
// within a weapon's reach that its target choice would take. The second
// matters while the cloak holds that choice: a hidden ship still sees an
// enemy come near, and a ship that has just destroyed its target does not
// hide before its weapons have looked for the next.
bool HasSomethingToShootAt(const SIM_Ship* ship)
{
    const std::vector<SIM_TargetedModule*>& weapons = ship->GetTurretWeapons();
    if (ship->weaponsInRange != 0 ||
        std::any_of(weapons.begin(), weapons.end(), [](const SIM_TargetedModule* w) { return w->IsInRange(); }))
        return true;
    return std::any_of(weapons.begin(), weapons.end(),
                       [](const SIM_TargetedModule* w) { return w->CouldChooseTarget(); });
}

bool IsWithdrawing(const SIM_Ship* ship)
{
    return ship->tacticalModule && ship->tacticalModule->GetMode() == SIM_TacticalModule::WITHDRAW;
}

float Shimmer(float f)
{
    return std::clamp(std::sin(f * 3.1415927f), 0.0f, 1.0f);
}

} // namespace

SIM_CamoflageShieldModule::SIM_CamoflageShieldModule(const SIM_ShipModuleType* moduleType)
    : SIM_ShipModule(moduleType)
{
    if (moduleType) {
        maxCloakPower = moduleType->GetConfigFloat("max_cloak_power", 0.0f);
        rechargeRate = moduleType->GetConfigFloat("cloak_rechargerate", 0.0f);
        consumptionRate = moduleType->GetConfigFloat("cloak_consumptionrate", 0.0f);
    }
    // Ships of one fleet start with different charges so they don't cloak together.
    cloakPower = maxCloakPower * RandomFloat();
}

void SIM_CamoflageShieldModule::HoldNumbers(GIniFile& config, ContentHold& hold)
{
    float charge = config.GetFloat("max_cloak_power", 0.0f);
    float fill = config.GetFloat("cloak_rechargerate", 0.0f);
    float spend = config.GetFloat("cloak_consumptionrate", 0.0f);
    const auto use = [&](const char* key, float& value, float used, const std::string& why) {
        hold.Note(key, config.HasKey(key) ? config.GetString(key) : "none",
                  why + ", " + StrFormat("%g", used) + " used");
        value = used;
        SetContentNumber(config, key, used);
    };
    // Each number is held given the ones before it: only the times matter,
    // so the charge is no more than the unit the rates are counted in.
    if (!(charge > 0.0f))
        use("max_cloak_power", charge, kLeastCharge, "no charge to hide on");
    const float refill = RefillSeconds(charge, fill);
    if (!(fill > 0.0f))
        use("cloak_rechargerate", fill, charge / (kMaxRefillSeconds * 1000.0f), "never fills");
    else if (refill > kMaxRefillSeconds)
        use("cloak_rechargerate", fill, charge / (kMaxRefillSeconds * 1000.0f),
            StrFormat("fills in %.4g s, more than %g", refill, kMaxRefillSeconds));
    else if (refill < kMinRefillSeconds)
        use("cloak_rechargerate", fill, charge / (kMinRefillSeconds * 1000.0f),
            StrFormat("fills in %.4g s, before its weapons can choose a target in sight (%g s)", refill,
                      kMinRefillSeconds));
    if (!(spend > 0.0f))
        use("cloak_consumptionrate", spend, fill, "never runs out");
    else if (spend < fill)
        use("cloak_consumptionrate", spend, fill,
            StrFormat("hides for %.4g s, longer than the %.4g s it takes to fill", HiddenSeconds(charge, spend),
                      RefillSeconds(charge, fill)));
}

void SIM_CamoflageShieldModule::ApplyScenarioRules()
{
    if (IsKindDisabled(CLOAK_INOPERABLE))
        enabled = 0;
}

void SIM_CamoflageShieldModule::Think()
{
    if (!enabled || !ship)
        return;
    if (health <= 0.0f) {
        // A wrecked cloak hides nothing: a ship under it fades back in from
        // where it stands, and no new cloak starts.
        if (cloakState == FADING_OUT) {
            cloakState = FADING_IN;
            fadeTimer = std::max(kFadeTime - fadeTimer, 0.0f);
        } else if (cloakState == CLOAKED) {
            cloakState = FADING_IN;
            fadeTimer = 0.0f;
        }
        return;
    }
    if (cloakState == VISIBLE) {
        if (cloakPower < maxCloakPower)
            return;
        const bool stayVisible =
            ship->healthFraction >= 0.25f && !IsWithdrawing(ship) && HasSomethingToShootAt(ship);
        if (stayVisible)
            return;
        cloakState = FADING_OUT;
        fadeTimer = 0.0f;
        ship->SuspendModulesForCloak();
    } else if (cloakState == CLOAKED) {
        if (ship->healthFraction > 0.25f && !IsWithdrawing(ship) && HasSomethingToShootAt(ship)) {
            cloakState = FADING_IN;
            fadeTimer = 0.0f;
        }
    }
}

void SIM_CamoflageShieldModule::Update()
{
    Advance(SIM_BattleClock::GetInstance().scaledFrameTime);
}

float SIM_CamoflageShieldModule::FadeFraction(float frameTime)
{
    fadeTimer += frameTime;
    return fadeTimer / kFadeTime;
}

void SIM_CamoflageShieldModule::Advance(float t)
{
    if (!enabled)
        return;
    switch (cloakState) {
    case FADING_OUT: {
        float f = FadeFraction(t);
        if (f >= 1.0f) {
            cloakState = CLOAKED;
            f = 1.0f;
        }
        visibility = 1.0f - 0.9f * f;
        shimmer = Shimmer(f);
        break;
    }
    case CLOAKED:
        cloakPower -= t * consumptionRate;
        visibility = 0.1f;
        if (cloakPower <= 0.0f) {
            cloakState = FADING_IN;
            fadeTimer = 0.0f;
        }
        break;
    case FADING_IN: {
        float f = FadeFraction(t);
        if (f >= 1.0f) {
            cloakState = VISIBLE;
            f = 1.0f;
            if (ship)
                ship->ReenableCloakedModules();
        }
        visibility = 0.9f * f + 0.1f;
        shimmer = Shimmer(f);
        break;
    }
    default:
        if (health > 0.0f)
            cloakPower = std::min(cloakPower + t * rechargeRate, maxCloakPower);
        visibility = 1.0f;
        break;
    }
}
