#include "sim/modules/SIM_ModuleFactory.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_ArmourModule.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_BulletWeaponModule.h"
#include "sim/modules/SIM_CarrierModule.h"
#include "sim/modules/SIM_RepairModule.h"
#include "sim/modules/SIM_ShieldSupportBeam.h"
#include "sim/modules/SIM_TargetPainterModule.h"
#include "sim/modules/SIM_TractorModule.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_ECMBeamModule.h"
#include "sim/modules/SIM_ECMShockModule.h"
#include "sim/modules/SIM_EngineModule.h"
#include "sim/modules/SIM_KineticWeapon.h"
#include "sim/modules/SIM_LightningGunModule.h"
#include "sim/modules/SIM_LimpetLauncherModule.h"
#include "sim/modules/SIM_Missile.h"
#include "sim/modules/SIM_MissileModule.h"
#include "sim/modules/SIM_PlasmaLauncherModule.h"
#include "sim/modules/SIM_PointDefenceModule.h"
#include "sim/modules/SIM_PowerModule.h"
#include "sim/modules/SIM_SmartBombModule.h"
#include "sim/modules/SIM_ShieldModule.h"
#include "sim/modules/SIM_StaticModule.h"
#include "sim/modules/SIM_TacticalModule.h"

namespace {

using KeyList = std::vector<std::string_view>;

// Every type: its price, weight, hitpoints, power and crew in the design's
// totals, its unlock price and its stacking share in battle.
const KeyList kEveryType = {"cost",          "weight",         "hitpoints", "powerconsumed", "crew_required",
                            "unlockcost",    "stack_effectiveness"};

KeyList Join(std::initializer_list<KeyList> parts)
{
    KeyList all;
    for (const KeyList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct ClassKeys {
    std::string_view className;
    KeyList keys;
};

// The keys each class acts on, beside the type's own. Kept with the factory
// so that a class added there is given its keys here.
const std::vector<ClassKeys>& ClassKeyTable()
{
    static const std::vector<ClassKeys> table = [] {
        // A module that chooses an enemy ship and acts on it on its reload:
        // the band it acts in, the reload, the tracking (the hit chance its
        // choice weighs, and the turret's turn), salvos and the turret's size.
        const KeyList targeted = {"max_range", "min_range",  "fire_interval",  "tracking_speed",
                                  "turretsize", "salvo_size", "salvo_interval"};
        // A shot that lands: its damage scaled by the range factor, and how
        // far it pierces shields and armour.
        const KeyList hits = {"damage", "optimum_range", "shield_penetration", "armour_penetration"};
        return std::vector<ClassKeys>{
            {"SIM_BeamWeaponModule",
             Join({targeted, hits,
                   {"beam_duration", "firedelay", "beamwidth", "grainspeed", "has_grain", "convergence", "soundvolume"}})},
            {"SIM_BulletWeaponModule",
             Join({targeted, hits,
                   {"speed", "width", "height", "color", "payload", "soundvolume"}})},
            {"SIM_KineticWeapon", Join({targeted, hits, {"speed", "soundvolume"}})},
            {"SIM_LightningGunModule", Join({targeted, hits, {"beam_duration", "beamwidth", "soundvolume"}})},
            {"SIM_PlasmaLauncherModule",
             Join({targeted, hits,
                   {"speed", "fuel", "turnspeed", "spritesize", "style", "animationgap", "frames", "soundvolume"}})},
            // A missile's damage is the same at every distance: no range
            // factor. What its hit does is its warhead's (WarheadKeys).
            {"SIM_MissileModule",
             Join({targeted,
                   {"missilespeed", "fuel", "turnspeed", "missilewidth", "missilelength", "decoy_release_range",
                    "has_decoys", "submunitionslive", "has_flare", "has_splines", "trail_fade_time", "flareuvid",
                    "warhead", "soundvolume"}})},
            // Limpets weigh a fighter down and do no damage.
            {"SIM_LimpetLauncher",
             Join({targeted,
                   {"launch_duration", "start_launch_speed", "end_launch_speed", "limpet_weight",
                    "seek_acceleration", "max_seek_speed", "limpetsize", "drift_decelleration", "seek_range",
                    "turnspeed"}})},
            // A hit stuns; it does no damage.
            {"SIM_ECMShockModule",
             Join({targeted, {"ecm_strength", "shock_duration", "beam_duration", "beamwidth", "soundvolume"}})},
            {"SIM_TargetPainterModule", Join({targeted, {"beam_duration"}})},
            // Chooses a friend by its shield, rolling no hit: tracking only
            // turns its turret.
            {"SIM_ShieldSupportBeam",
             {"max_range", "min_range", "fire_interval", "turretsize", "salvo_size", "salvo_interval",
              "ssb_beamrate", "ssb_rechargerate", "capacitorsize", "mincaptodischarge", "pulseduration",
              "beamwidth"}},
            // These find their own targets on their own clocks: the nearest
            // enemy missile in reach (the ECM beam scrambles it with a fixed
            // chance, point defence by its tracking against the missile's
            // speed), three missiles in reach for the smart bomb, the nearest
            // ship within "range" for the tractor. Where no hit chance is
            // rolled, the tracking speed only turns the turret as it is
            // drawn: it decides nothing the module does.
            {"SIM_ECMBeamModule", {"max_range", "turretsize", "beam_width", "beam_duration", "soundvolume"}},
            {"SIM_PointDefenseModule",
             {"max_range", "fire_interval", "tracking_speed", "turretsize", "beam_duration", "beam_width"}},
            {"SIM_SmartBombModule", {"max_range", "fire_interval", "sb_trigger_percentage", "soundvolume"}},
            {"SIM_TractorModule", {"range", "beamweight", "beampower", "powerusage", "powerrecharge", "turretsize"}},
            {"SIM_EngineModule", {"thrust"}},
            {"SIM_PowerModule", {"powerproduced"}},
            {"SIM_ArmourModule", {"maxdamageabsorbable"}},
            {"SIM_ShieldModule", {"shieldpoints", "resistance", "recharge_rate"}},
            {"SIM_CamoflageShieldModule", {"max_cloak_power", "cloak_rechargerate", "cloak_consumptionrate"}},
            {"SIM_RepairModule", {"peace_interval", "repair_rate", "maxrepairsupplies", "repair_type"}},
            {"SIM_CarrierModule", {"repair_rate", "maxrepairsupplies"}},
            {"SIM_CrewModule", {"crewsupply"}},
            {"SIM_PDScannerModule", {"scanner_accuracy"}},
            {"SIM_TargetBoosterModule", {"targetboost"}},
            {"SIM_ECMShieldModule", {"ecm_strength"}},
            {"SIM_TacticalModule", {}},
        };
    }();
    return table;
}

// What a missile's hit does is its warhead's (SIM_Missile::Detonate), and
// these are the keys and figures each warhead acts on as the designer's rows
// say. Every warhead also pushes the target by its "damage": a push is no
// damage done, so an ECM or decoy warhead shows none, and a disruptor, which
// drains the shield's stability by it whatever the shield resists, shows it
// as that drain ("shield_drain") and no piercing.
const KeyList& WarheadKeys(int warhead)
{
    static const KeyList hit = {"damage", "shield_penetration", "armour_penetration"};
    static const KeyList radiation = Join({hit, {"radiation_damage", "radiation_decay"}});
    static const KeyList drain = {"shield_drain"};
    static const KeyList shock = {"shock_duration", "ecm_strength"};
    static const KeyList none;
    switch (warhead) {
    case SIM_Missile::EXPLOSIVE:
        return hit;
    case SIM_Missile::RADIATION:
        return radiation;
    case SIM_Missile::SHIELD_DISRUPTOR:
        return drain;
    case SIM_Missile::ECMSHOCK:
        return shock;
    default:
        return none;
    }
}

// The keys a module acts on for what it carries: a missile's warhead, a
// bullet's radiation payload (SIM_BulletWeaponModule).
const KeyList& PayloadKeys(std::string_view className, const GIniFile& config)
{
    static const KeyList radiation = {"radiation_damage", "radiation_decay"};
    static const KeyList none;
    if (className == "SIM_MissileModule") {
        int warhead = SIM_Missile::EXPLOSIVE;
        SIM_Missile::WarheadNamed(config.GetString("warhead"), warhead);
        return WarheadKeys(warhead);
    }
    if (className == "SIM_BulletWeaponModule" && std::string_view(config.GetString("payload")) == "RADIATION")
        return radiation;
    return none;
}

bool Lists(const KeyList& keys, std::string_view key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const ClassKeys* FindClassKeys(std::string_view className)
{
    for (const ClassKeys& entry : ClassKeyTable())
        if (entry.className == className)
            return &entry;
    return nullptr;
}

std::unique_ptr<SIM_ShipModule> BuildKnown(const SIM_ShipModuleType* type, SIM_ShipOrders* orders,
                                           bool& perFrame)
{
    const std::string& c = type->GetClassName();
    perFrame = false;
    if (c == "SIM_BeamWeaponModule") {
        perFrame = true;
        return std::make_unique<SIM_BeamWeaponModule>(type, orders);
    }
    // Guns
    if (c == "SIM_BulletWeaponModule") {
        perFrame = true;
        return std::make_unique<SIM_BulletWeaponModule>(type, orders);
    }
    if (c == "SIM_KineticWeapon") {
        perFrame = true;
        return std::make_unique<SIM_KineticWeapon>(type, orders);
    }
    if (c == "SIM_LightningGunModule") {
        perFrame = true;
        return std::make_unique<SIM_LightningGunModule>(type, orders);
    }
    if (c == "SIM_PlasmaLauncherModule") {
        perFrame = true;
        return std::make_unique<SIM_PlasmaLauncherModule>(type, orders);
    }
    if (c == "SIM_EngineModule")
        return std::make_unique<SIM_EngineModule>(type);
    // Missiles, limpets, point defence, ECM, smart bombs: all act every frame.
    perFrame = true;
    if (c == "SIM_MissileModule")
        return std::make_unique<SIM_MissileModule>(type, orders);
    if (c == "SIM_LimpetLauncher")
        return std::make_unique<SIM_LimpetLauncherModule>(type, orders);
    if (c == "SIM_PointDefenseModule")
        return std::make_unique<SIM_PointDefenceModule>(type, orders);
    if (c == "SIM_ECMBeamModule")
        return std::make_unique<SIM_ECMBeamModule>(type, orders);
    if (c == "SIM_ECMShockModule")
        return std::make_unique<SIM_ECMShockModule>(type, orders);
    if (c == "SIM_SmartBombModule")
        return std::make_unique<SIM_SmartBombModule>(type, orders);
    perFrame = false;
    if (c == "SIM_TargetBoosterModule")
        return std::make_unique<SIM_TargetBoosterModule>(type);
    if (c == "SIM_PDScannerModule")
        return std::make_unique<SIM_PDScannerModule>(type);
    if (c == "SIM_ECMShieldModule")
        return std::make_unique<SIM_ECMShieldModule>(type);
    if (c == "SIM_ShieldModule")
        return std::make_unique<SIM_ShieldModule>(type);
    if (c == "SIM_CrewModule")
        return std::make_unique<SIM_CrewModule>(type);
    if (c == "SIM_ArmourModule")
        return std::make_unique<SIM_ArmourModule>(type);
    if (c == "SIM_CamoflageShieldModule") {
        perFrame = true;
        return std::make_unique<SIM_CamoflageShieldModule>(type);
    }
    if (c == "SIM_PowerModule")
        return std::make_unique<SIM_PowerModule>(type);
    // Support, tractors, repair, carriers
    if (c == "SIM_TractorModule") {
        perFrame = true;
        return std::make_unique<SIM_TractorModule>(type, orders);
    }
    if (c == "SIM_CarrierModule")
        return std::make_unique<SIM_CarrierModule>(type);
    if (c == "SIM_ShieldSupportBeam") {
        perFrame = true;
        return std::make_unique<SIM_ShieldSupportBeam>(type, orders);
    }
    if (c == "SIM_TargetPainterModule") {
        perFrame = true;
        return std::make_unique<SIM_TargetPainterModule>(type, orders);
    }
    if (c == "SIM_RepairModule")
        return std::make_unique<SIM_RepairModule>(type);
    return nullptr;
}

} // namespace

SIM_ModuleFactory::Built SIM_ModuleFactory::Create(const SIM_ShipModuleType* type, SIM_ShipOrders* orders)
{
    Built built;
    if (!type) {
        LOG_ERROR("unknown module");
        return built;
    }
    built.module = BuildKnown(type, orders, built.perFrame);
    if (built.module)
        return built;
    const std::string& c = type->GetClassName();
    LOG_ERROR("unknown module");
    LOG_DEBUG(StrFormat("Module class %s of %s has no factory entry", c.c_str(), type->GetName().c_str()));
    return built;
}

std::unique_ptr<SIM_TacticalModule> SIM_ModuleFactory::CreateTactical()
{
    const SIM_ShipModuleType* type = SIM_ShipModuleType::Find("tactical");
    // Find has reported a missing type; the ship still needs its brain.
    return std::make_unique<SIM_TacticalModule>(type);
}

bool SIM_ModuleFactory::ClassReadsKey(const std::string& className, const GIniFile& config, std::string_view key)
{
    if (Lists(kEveryType, key) || Lists(PayloadKeys(className, config), key))
        return true;
    const ClassKeys* entry = FindClassKeys(className);
    return entry && Lists(entry->keys, key);
}

void SIM_ModuleFactory::HoldClassNumbers(const std::string& className, GIniFile& config, ContentHold& hold)
{
    if (className == "SIM_CamoflageShieldModule")
        SIM_CamoflageShieldModule::HoldNumbers(config, hold);
}

bool SIM_ModuleFactory::IsKnownClass(const std::string& className)
{
    return FindClassKeys(className) != nullptr;
}
