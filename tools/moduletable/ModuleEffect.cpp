/*
 * Measures module types by running the simulation's own classes on throwaway objects. Each measure
 * builds the module through the factory, often puts it against a ship built from a loaded design
 * inside a ScratchBattle, steps the module or ship frame by frame or think by think, and reads the
 * resulting state back. Every loop stops at kGiveUpMs of battle time, so a module that never
 * finishes reports that cap rather than running forever. Shock shares depend on the shared combat
 * random table, which FillTables seeds once; MeasureWarheadHit reseeds it itself. The design
 * searches return null until designs are loaded.
 */
#include "ModuleEffect.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GRandom.h"
#include "engine/RandomTables.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/ShipUpdateScheduler.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/SIM_Shield.h"
#include "sim/modules/SIM_LimpetLauncherModule.h"
#include "sim/modules/SIM_MissileModule.h"
#include "sim/modules/SIM_ModuleFactory.h"
#include "sim/modules/SIM_ShieldModule.h"
#include "sim/modules/SIM_ShipModule.h"
#include "sim/modules/SIM_TractorModule.h"

namespace {

// The battle screen's frame at 60 frames a second, in ms of battle time.
constexpr float kFrame = 16.0f;
// The step for work done on the ship's think rather than each frame; radiation and shield filling
// advance by it.
constexpr float kThink = ShipUpdateScheduler::kThinkInterval;
// Long enough for any module that does something; a cap, not a goal.
constexpr float kGiveUpMs = 10.0f * 60.0f * 1000.0f;

// Hands over the factory's module as a T, or null when the type builds some other module class, so
// each measure can turn away a type of the wrong kind.
template <class T>
std::unique_ptr<T> Build(const SIM_ShipModuleType& type, SIM_ShipOrders& orders)
{
    SIM_ModuleFactory::Built built = SIM_ModuleFactory::Create(&type, &orders);
    if (!dynamic_cast<T*>(built.module.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(built.module.release()));
}

// Ships of loaded designs in two fleets that face each other, gone with it.
class ScratchBattle {
public:
    ScratchBattle()
    {
        // Each fleet is the other's opponent, so a ship placed in m_own has a fleet to face.
        m_own.SetOpponent(&m_other);
        m_other.SetOpponent(&m_own);
    }

    SIM_Ship* Build(const SIM_ShipDesign& design)
    {
        auto ship = std::make_unique<SIM_Ship>();
        ship->SetFleet(&m_own);
        // The design is only read; the ship counts itself among its users.
        ship->BuildFromDesign(const_cast<SIM_ShipDesign*>(&design), std::make_unique<SIM_ShipOrders>());
        ship->state = SIM_Ship::ACTIVE;
        // The returned pointer stays valid for the ScratchBattle's life even as the vector grows,
        // since only the unique_ptr moves.
        m_ships.push_back(std::move(ship));
        return m_ships.back().get();
    }

private:
    // Fleets outlive the ships that point at them.
    SIM_Fleet m_own;
    SIM_Fleet m_other;
    // Declared after the fleets so it is destroyed before them; moving it above them would reverse
    // that.
    std::vector<std::unique_ptr<SIM_Ship>> m_ships;
};

// The design with the most hit points among those that have a hull; with the flag, only designs
// with both shield points and armour above zero count. A tie keeps the earlier design, and null
// comes back when nothing qualifies.
const SIM_ShipDesign* SturdiestDesign(bool shieldedAndArmoured = false)
{
    const SIM_ShipDesign* best = nullptr;
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
        if (shieldedAndArmoured && (design->GetTotalShieldPoints() <= 0.0f || design->GetTotalArmour() <= 0.0f))
            continue;
        if (design->GetHull() && (!best || design->GetHitpoints() > best->GetHitpoints()))
            best = design;
    }
    return best;
}

// Shocks of this power that land on the ship, over one full round of the
// combat table (a round reads every entry once, wherever it starts).
float LandedShare(SIM_Ship& ship, float power)
{
    int landed = 0;
    for (int i = 0; i < kRandomTableSize; ++i) {
        // Cleared before each shock so every shock is counted on its own, and cleared after the
        // round so the ship is left unshocked.
        ship.ecmShocked = 0;
        ship.ApplyECMShock(1.0f, power);
        landed += ship.ecmShocked ? 1 : 0;
    }
    ship.ecmShocked = 0;
    return static_cast<float>(landed) / static_cast<float>(kRandomTableSize);
}

// The combat table filled once, the same for every measure of a run.
void FillTables()
{
    // Seeded only on the first call; later measures start wherever the table was left, which a
    // full round makes no difference to.
    static bool filled = false;
    if (filled)
        return;
    GRandom generator(12345);
    InitRandomTables(generator);
    filled = true;
}

} // namespace

ModuleEffect::Cloak ModuleEffect::MeasureCloak(const SIM_ShipModuleType& type)
{
    Cloak result;
    SIM_ShipOrders orders;
    std::unique_ptr<SIM_CamoflageShieldModule> cloak = Build<SIM_CamoflageShieldModule>(type, orders);
    if (!cloak)
        return result;
    // From full power the ship fades out, hides, and fades back in when the
    // power has run out.
    cloak->cloakPower = cloak->maxCloakPower;
    cloak->cloakState = SIM_CamoflageShieldModule::FADING_OUT;
    cloak->fadeTimer = 0.0f;
    float hidden = 0.0f;
    // The ship counts as hidden only for frames that end CLOAKED; at 16 ms a frame, 100 such
    // frames give 1.6 seconds. The loop ends once it is VISIBLE again, or at 600 seconds.
    for (float t = 0.0f; t < kGiveUpMs && cloak->GetCloakState() != SIM_CamoflageShieldModule::VISIBLE; t += kFrame) {
        cloak->Advance(kFrame);
        if (cloak->GetCloakState() == SIM_CamoflageShieldModule::CLOAKED)
            hidden += kFrame;
    }
    result.hiddenSeconds = hidden / 1000.0f;
    // From empty, in sight, until it could hide again.
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    cloak->cloakPower = 0.0f;
    float charging = 0.0f;
    // Counted in whole frames, so the time is rounded up to the next 16 ms.
    while (charging < kGiveUpMs && cloak->GetCloakPower() < cloak->GetMaxCloakPower()) {
        cloak->Advance(kFrame);
        charging += kFrame;
    }
    result.rechargeSeconds = charging / 1000.0f;
    return result;
}

float ModuleEffect::ShockShareWithShield(const SIM_ShipModuleType& ecmShield, float shockPower)
{
    FillTables();
    SIM_ShipOrders orders;
    SIM_ModuleFactory::Built built = SIM_ModuleFactory::Create(&ecmShield, &orders);
    // A type the factory cannot build is reported as no protection at all.
    if (!built.module)
        return 1.0f;
    SIM_Ship ship;
    // The module leaves the factory's holder and goes to the ship with the factory's per-frame
    // flag.
    ship.AddModule(built.module.release(), -1, built.perFrame);
    return LandedShare(ship, shockPower);
}

float ModuleEffect::ShockShareUnshielded(float shockPower)
{
    FillTables();
    SIM_Ship ship;
    return LandedShare(ship, shockPower);
}

float ModuleEffect::StrongestShockPower()
{
    float strongest = 0.0f;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        // A shock is either an ECM shock beam by class or a missile with an ECMSHOCK warhead; with
        // none loaded the result is 0.
        const bool shocks = type->GetClassName() == "SIM_ECMShockModule" ||
                            std::string(type->GetConfigString("warhead")) == "ECMSHOCK";
        if (shocks)
            strongest = std::max(strongest, type->GetConfigFloat("ecm_strength", 0.0f));
    }
    return strongest;
}

bool ModuleEffect::HasRadiation(const SIM_ShipModuleType& weapon)
{
    return std::string(weapon.GetConfigString("warhead")) == "RADIATION" ||
           std::string(weapon.GetConfigString("payload")) == "RADIATION";
}

ModuleEffect::Burn ModuleEffect::MeasureBurn(const SIM_ShipModuleType& weapon)
{
    Burn burn;
    const SIM_ShipDesign* design = SturdiestDesign();
    if (!HasRadiation(weapon) || !design)
        return burn;
    ScratchBattle battle;
    SIM_Ship* ship = battle.Build(*design);
    const float before = ship->currentHitPoints;
    // As a hit that reached the modules leaves it, with the weapon's numbers.
    ship->AddRadiationDose(weapon.GetConfigFloat("radiation_damage", 0.0f),
                           weapon.GetConfigFloat("radiation_decay", 0.0f));
    SIM_RadiationManager* radiation = ship->GetRadiationManager();
    // One step per think until no dose remains, or until the steps reach 600 seconds of thinks.
    while (!radiation->GetDoses().empty() && burn.steps * kThink < kGiveUpMs) {
        radiation->Step();
        ++burn.steps;
    }
    burn.seconds = burn.steps * kThink / 1000.0f;
    // The hit points lost across all steps, read from the ship itself.
    burn.total = before - ship->currentHitPoints;
    return burn;
}

ModuleEffect::WarheadHit ModuleEffect::MeasureWarheadHit(const SIM_ShipModuleType& type, const Landing& landing)
{
    constexpr int kLandings = 8;
    WarheadHit hit;
    const SIM_ShipDesign* design = SturdiestDesign(true);
    SIM_ShipOrders orders;
    std::unique_ptr<SIM_MissileModule> launcher = Build<SIM_MissileModule>(type, orders);
    if (!design || !launcher)
        return hit;
    // The same seed as FillTables, set afresh so earlier measures cannot shift where this one
    // reads the table.
    GRandom generator(12345);
    InitRandomTables(generator);
    ScratchBattle battle;
    SIM_Ship* ship = battle.Build(*design);
    SIM_Shield* shield = ship->GetShield();
    SIM_Missile& missile = launcher->missile;
    missile.ReadDefinition(launcher.get());
    missile.shieldPenetration += landing.shieldPiercingChange;
    missile.armourPenetration += landing.armourPiercingChange;
    // What the armour and the modules take, as the battle counts a hit.
    const auto taken = [ship] { return ship->GetStats().armourDamageTaken + ship->GetStats().hullDamageTaken; };
    int stunned = 0;
    const int deflectedBefore = ship->GetStats().hitsDeflectedByOwnArmour;
    // A design without a shield runs no landing at all.
    for (int i = 0; i < kLandings && shield; ++i) {
        // Each landing meets the same shield and armour.
        shield->Recalculate();
        // A negative resistance means the shield is down for every landing; stability and armour
        // are reset too, so no landing feels the one before.
        shield->state = landing.shieldResistance < 0.0f ? SIM_Shield::COLLAPSED : SIM_Shield::UP;
        shield->resistance = landing.shieldResistance;
        shield->stability = shield->startingPoints;
        ship->armourAverage = landing.armour;
        ship->ecmShocked = 0;
        // Taken after the recalculation so the difference below is this landing's loss alone.
        const float points = shield->currentPoints;
        missile.target = ship;
        missile.aimPoint = ship->NextTargetPoint();
        missile.Detonate();
        shield->Recalculate();
        hit.shieldPoints += points - shield->currentPoints;
        hit.stability += shield->startingPoints - shield->stability;
        stunned += ship->ecmShocked ? 1 : 0;
    }
    ship->ecmShocked = 0;
    // Sums over the eight landings become per-landing figures: 400 hull points taken in all gives
    // 50.
    hit.hull = taken() / kLandings;
    hit.shieldPoints /= kLandings;
    hit.stability /= kLandings;
    hit.stunned = static_cast<float>(stunned) / kLandings;
    // Deflections are counted from the ship's figure before the first landing.
    hit.deflected = static_cast<float>(ship->GetStats().hitsDeflectedByOwnArmour - deflectedBefore) / kLandings;
    return hit;
}

float ModuleEffect::SpeedKeptHeld(const SIM_ShipModuleType& tractor, const SIM_ShipDesign& design)
{
    SIM_ShipOrders orders;
    std::unique_ptr<SIM_TractorModule> beam = Build<SIM_TractorModule>(tractor, orders);
    if (!beam)
        return 1.0f;
    ScratchBattle battle;
    SIM_Ship* ship = battle.Build(design);
    const float free = ship->maxSpeed;
    ship->AddTractor(beam.get(), beam->GetBeamWeight());
    const float held = ship->maxSpeed;
    ship->RemoveTractor(beam.get());
    // With a free top speed of 120 and 90 while held, the result is 0.75; a ship that cannot move
    // reports 1.
    return free > 0.0f ? held / free : 1.0f;
}

float ModuleEffect::SpeedKeptWithLimpet(const SIM_ShipModuleType& launcher, const SIM_ShipDesign& design)
{
    SIM_ShipOrders orders;
    std::unique_ptr<SIM_LimpetLauncherModule> limpets = Build<SIM_LimpetLauncherModule>(launcher, orders);
    if (!limpets)
        return 1.0f;
    ScratchBattle battle;
    SIM_Ship* ship = battle.Build(design);
    const float free = ship->maxSpeed;
    // The limpet is never taken off: the ship goes away with the battle.
    ship->AttachLimpetWeight(limpets->limpetWeight);
    return free > 0.0f ? ship->maxSpeed / free : 1.0f;
}

const SIM_ShipDesign* ModuleEffect::HeaviestDesign(int hullClass)
{
    const SIM_ShipDesign* heaviest = nullptr;
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList())
        if (design->GetHull() && design->GetHull()->GetClass() == hullClass &&
            (!heaviest || design->GetWeight() > heaviest->GetWeight()))
            heaviest = design;
    // Ties keep the earlier design; null when no loaded design has that hull class.
    return heaviest;
}

float ModuleEffect::ShieldFillSeconds(const SIM_ShipModuleType& type)
{
    SIM_ShipOrders orders;
    std::unique_ptr<SIM_ShieldModule> shield = Build<SIM_ShieldModule>(type, orders);
    if (!shield || shield->maxPoints <= 0.0f)
        return 0.0f;
    const float step = kThink;
    // The shield is given the step by address; step stays in scope for every Think below.
    shield->SetThinkTime(&step);
    // Just above empty: a generator drained to nothing stays down.
    shield->points = shield->maxPoints * 1e-6f;
    float t = 0.0f;
    while (t < kGiveUpMs && shield->points < shield->maxPoints) {
        shield->Think();
        t += step;
    }
    // Seconds in whole thinks, or 600 when the shield never fills.
    return t / 1000.0f;
}
