/*
 * Builds a comparison table of ship module types. Each type is measured into named figures, mostly
 * rates per second, and every type is then set against the other types of the same slot size.
 * Targets are snapshots of every loaded ship design that has a hull. Weapons and turrets are
 * measured against each target through hit, shield, armour and point-defence shares; other modules
 * report their own config keys. Compare marks which types dominate an entry and which figures the
 * entry leads outright, per slot or per credit. CompareLoadedContent runs the whole chain over the
 * loaded module list.
 */
#include "ModuleWorth.h"

#include <algorithm>

#include "ModuleEffect.h"

#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"

namespace {

// The battle's own constants (SIM_Ship, SIM_SmartBombModule).
constexpr float kDeflectionLeak = 0.03f;
// MeasureWeapon multiplies this by sb_trigger_percentage to give the missile kills per fire
// interval.
constexpr float kSmartBombTrigger = 3.0f;
// SIM_PointDefenceModule's kill chance: tracking against the missile's speed.
constexpr float kPointDefenceSpeedFactor = 30.0f;
constexpr float kMinKillChance = 0.05f;
// SIM_ECMBeamModule's chance that a lock scrambles its missile.
constexpr float kScrambleChance = 0.75f;
// PointDefenceShare clamps each turret's kill chance per shot between kMinKillChance and this
// value. It also uses this value as the chance when the missile speed is zero or less.
constexpr float kMaxKillChance = 0.95f;

// Converts an amount per interval in milliseconds into an amount per second: 5 every 500 ms gives
// 10. A zero or negative interval gives 0, so a type without fire_interval reports no rate.
float PerSecond(float amount, float intervalMs)
{
    return intervalMs > 0.0f ? amount * 1000.0f / intervalMs : 0.0f;
}

// Damage a shot does, and what else a weapon class does, per second.
void MeasureWeapon(const SIM_ShipModuleType& t, const std::vector<ModuleWorth::Target>& targets,
                   std::map<std::string, float>& f)
{
    // Absent config keys read as 0, so every rate below falls to 0 through PerSecond when
    // fire_interval is missing.
    const std::string& c = t.GetClassName();
    const float interval = t.GetConfigFloat("fire_interval", 0.0f);
    const float tracking = t.GetConfigFloat("tracking_speed", 0.0f);
    const float damage = t.GetConfigFloat("damage", 0.0f);
    const std::string warhead = t.GetConfigString("warhead");
    f["range"] = t.GetConfigFloat("max_range", 0.0f);
    // A zero or missing min_range marks the weapon as able to fire at point blank. This figure is
    // only ever 1 or absent.
    if (t.GetConfigFloat("min_range", 0.0f) <= 0.0f)
        f["point blank"] = 1.0f;

    // What its class and warhead act on, as the designer shows it: damage
    // done, or a shield drained.
    if (t.ReadsKey("damage")) {
        const float shieldPen = t.GetConfigFloat("shield_penetration", 0.0f);
        const float armourPen = t.GetConfigFloat("armour_penetration", 0.0f);
        // Guided missiles meet the target's point defence; decoys draw its fire.
        const bool shotDown = c == "SIM_MissileModule" && t.GetConfigFloat("has_decoys", 0.0f) <= 0.0f;
        // A radiation hit that reaches the modules burns on afterwards, as
        // the battle burns it: its hull damage counts the burn too.
        const float burn = ModuleEffect::HasRadiation(t) ? ModuleEffect::MeasureBurn(t).total : 0.0f;
        // Ratio that folds the burn into each hull figure: damage 20 with a burn of 10 gives 1.5.
        // With no damage the ratio stays 1 and the burn is not added.
        const float hullPerHit = damage > 0.0f ? (damage + burn) / damage : 1.0f;
        for (const ModuleWorth::Target& target : targets) {
            // Expected damage per second on this target is the raw rate times the chance to hit.
            // Damage 10 every 500 ms is 20 per second, and a hit chance of 0.5 lands 10.
            float landed = PerSecond(damage, interval) * ModuleWorth::HitChance(tracking, target);
            // Missiles without decoys keep only the share that passes every point-defence turret
            // on the target.
            if (shotDown)
                landed *= ModuleWorth::PointDefenceShare(t.GetConfigFloat("missilespeed", 0.0f), target);
            // Shield figures exist only for shielded targets, and ShieldShare makes each one all
            // or nothing by penetration.
            if (target.shieldResistance > 0.0f)
                f["shield of " + target.name] = landed * ModuleWorth::ShieldShare(shieldPen, target);
            // When penetration is below the target's average armour, only kDeflectionLeak passes,
            // so 20 landed becomes 0.6.
            f["hull of " + target.name] = landed * ModuleWorth::ArmourShare(armourPen, target) * hullPerHit;
        }
        // The burn also gets its own rate, which does not depend on any target.
        if (burn > 0.0f)
            f["radiation burn"] = PerSecond(burn, interval);
    } else if (t.ReadsKey("shield_drain")) {
        // Drains the shield whatever its resistance.
        for (const ModuleWorth::Target& target : targets)
            if (target.shieldResistance > 0.0f)
                f["shield of " + target.name] = PerSecond(t.GetFigure("shield_drain"), interval) *
                                                ModuleWorth::HitChance(tracking, target) *
                                                ModuleWorth::PointDefenceShare(t.GetConfigFloat("missilespeed", 0.0f), target);
    } else if (warhead == "DUMMY") {
        // A decoy launcher counts one lure per fire interval.
        f["lures"] = PerSecond(1.0f, interval);
    }

    // Stun per second is ecm_strength times shock_duration per shot, scaled down by 1000. Strength
    // 2, duration 500 and interval 1000 give 1.
    const float stun = PerSecond(t.GetConfigFloat("ecm_strength", 0.0f) * t.GetConfigFloat("shock_duration", 0.0f),
                                 interval) / 1000.0f;
    // Shock modules report the stun as an area figure. Any other class with a positive stun
    // reports plain stun.
    if (c == "SIM_ECMShockModule")
        f["stun around"] = stun;
    else if (stun > 0.0f)
        f["stun"] = stun;
    // Scrambles per second are measured against the fastest loaded missile, the hardest case for
    // the beam.
    if (c == "SIM_ECMBeamModule")
        f["scramble"] = PerSecond(ModuleWorth::ScrambleShare(t.GetConfigFloat("beam_duration", 0.0f),
                                                             t.GetConfigFloat("max_range", 0.0f),
                                                             ModuleWorth::FastestMissileSpeed()),
                                  interval);
    // Speed taken from the heaviest fighter (limpets seek fighters), per
    // limpet a second.
    if (c == "SIM_LimpetLauncher")
        if (const SIM_ShipDesign* fighter = ModuleEffect::HeaviestDesign(SIM_ShipHull::FIGHTER))
            f["slow"] = PerSecond(1.0f - ModuleEffect::SpeedKeptWithLimpet(t, *fighter), interval);
    // Counts one missile kill per shot.
    if (c == "SIM_PointDefenseModule")
        f["missile kills"] = PerSecond(1.0f, interval);
    if (c == "SIM_SmartBombModule") {
        // Kills per interval scale kSmartBombTrigger by sb_trigger_percentage. The raw percentage
        // is also kept as a figure of its own.
        f["missile kills"] = PerSecond(kSmartBombTrigger * t.GetConfigFloat("sb_trigger_percentage", 0.0f), interval);
        f["missile salvo"] = t.GetConfigFloat("sb_trigger_percentage", 0.0f);
    }
    if (c == "SIM_TargetPainterModule")
        f["paint"] = t.GetConfigFloat("beam_duration", 0.0f) / std::max(interval, 1.0f);
    // Speed taken from the heaviest frigate it holds, and for how long.
    if (c == "SIM_TractorModule") {
        if (const SIM_ShipDesign* frigate = ModuleEffect::HeaviestDesign(SIM_ShipHull::FRIGATE))
            f["hold"] = 1.0f - ModuleEffect::SpeedKeptHeld(t, *frigate);
        // Hold time is beampower over powerusage, divided by 1000. It is skipped when usage is
        // zero or less, so there is never a division by it.
        const float usage = t.GetConfigFloat("powerusage", 0.0f);
        if (usage > 0.0f)
            f["hold time"] = t.GetConfigFloat("beampower", 0.0f) / usage / 1000.0f;
    }
    if (c == "SIM_ShieldSupportBeam")
        f["shield support"] = t.GetConfigFloat("ssb_rechargerate", 0.0f);
    // Only these three anti-missile classes list their tracking as a figure.
    if (c == "SIM_PointDefenseModule" || c == "SIM_SmartBombModule" || c == "SIM_ECMBeamModule")
        f["tracking"] = tracking;
}

// Modules that act on their own ship: the keys of their files that say how
// much (some lower-is-better ones negated).
void MeasureOwnShip(const SIM_ShipModuleType& t, std::map<std::string, float>& f)
{
    // A config key and the sign it is stored with. A sign of -1 turns a lower-is-better value into
    // a bigger-is-better figure, so Dominates and Compare can treat every figure the same way.
    struct Key {
        const char* key;
        float sign;
    };
    static const Key kKeys[] = {
        {"maxdamageabsorbable", 1.0f}, {"shieldpoints", 1.0f},       {"resistance", 1.0f},
        {"recharge_rate", 1.0f},       {"thrust", 1.0f},             {"powerproduced", 1.0f},
        {"crewsupply", 1.0f},          {"repair_rate", 1.0f},        {"maxrepairsupplies", 1.0f},
        {"peace_interval", -1.0f},     {"scanner_accuracy", 1.0f},   {"targetboost", 1.0f},
    };
    for (const Key& k : kKeys) {
        const char* text = t.GetConfigString(k.key);
        // Only keys with non-empty text become figures. An absent key is left out rather than
        // stored as 0.
        if (text && *text)
            f[k.key] = k.sign * t.GetConfigFloat(k.key, 0.0f);
    }
    const std::string& c = t.GetClassName();
    // Armour's own hit points soak hits too; a lighter engine is a faster ship.
    if (c == "SIM_ArmourModule")
        f["hitpoints"] = t.GetHitpoints();
    // The weight is negated so that a lighter engine scores higher.
    if (c == "SIM_EngineModule")
        f["lightness"] = -t.GetWeight();
    if (c == "SIM_RepairModule" || c == "SIM_CarrierModule") {
        const std::string kind = t.GetConfigString("repair_type");
        f["repairs armour"] = 1.0f;
        // Both classes repair armour. Unless repair_type names armour alone, in either spelling,
        // they also repair modules, and an empty repair_type counts as both.
        if (kind != "ARMOR" && kind != "ARMOUR")
            f["repairs modules"] = 1.0f;
    }
    if (c == "SIM_CarrierModule")
        f["docks fighters"] = 1.0f;
    // A cloak and an ECM shield by what they do in battle: the seconds the
    // ship hides and the share of them out of a whole cycle (fading out and
    // in, hidden, filling again); the share of shocks one shield turns away.
    if (c == "SIM_CamoflageShieldModule") {
        const ModuleEffect::Cloak cloak = ModuleEffect::MeasureCloak(t);
        f["seconds hidden"] = cloak.hiddenSeconds;
        const float fades = 2.0f * SIM_CamoflageShieldModule::kFadeTime / 1000.0f;
        // A cycle is the hidden time plus the recharge time plus one fade out and one fade in.
        // Hidden 10 and recharge 8 with fades of 2 give a share of 0.5.
        const float cycle = cloak.hiddenSeconds + cloak.rechargeSeconds + fades;
        f["share hidden"] = cycle > 0.0f ? cloak.hiddenSeconds / cycle : 0.0f;
    }
    if (c == "SIM_ECMShieldModule") {
        const float power = ModuleEffect::StrongestShockPower();
        const float unshielded = ModuleEffect::ShockShareUnshielded(power);
        // Compares the strongest loaded shock with and without this shield. If 0.8 of shocks land
        // unshielded and 0.2 land with the shield, 0.75 are resisted. The figure is skipped when
        // none land unshielded, so there is no division by zero.
        if (unshielded > 0.0f)
            f["shocks resisted"] = 1.0f - ModuleEffect::ShockShareWithShield(t, power) / unshielded;
    }
}

} // namespace

// Snapshots a design as a weapon target. It takes the hull class and width (0 without a hull), the
// shield resistance only if the design has shield points, the average armour per module, the
// speed, and the tracking, range and interval of each point-defence turret.
ModuleWorth::Target ModuleWorth::TargetOf(const SIM_ShipDesign& design)
{
    Target t;
    t.name = design.GetName();
    const SIM_ShipHull* hull = design.GetHull();
    t.hullClass = hull ? hull->GetClass() : 0;
    t.width = hull ? hull->GetWidth() : 0.0f;
    t.shieldResistance = design.GetTotalShieldPoints() > 0.0f ? design.GetShieldResistance() : 0.0f;
    // The ship spreads its armour over every module it carries, the
    // tactical module included.
    int modules = 1;
    for (const SIM_ShipDesign::FittedModule& m : design.GetModules())
        if (m.moduleType)
            ++modules;
    // With three fitted modules the count is 4, so 400 armour averages 100.
    t.armourAverage = design.GetTotalArmour() / static_cast<float>(modules);
    t.speed = design.GetSpeed();
    for (const SIM_ShipDesign::FittedModule& m : design.GetModules())
        if (m.moduleType && m.moduleType->GetClassName() == "SIM_PointDefenseModule")
            t.pointDefence.push_back({m.moduleType->GetConfigFloat("tracking_speed", 0.0f),
                                      m.moduleType->GetConfigFloat("max_range", 0.0f),
                                      m.moduleType->GetConfigFloat("fire_interval", 0.0f)});
    return t;
}

// A target faster than the tracking speed is hit 2% of the time. Otherwise the chance falls from 1
// at rest to 0 at the tracking speed. Width, capped at 256, then scales the chance between half
// and full. Tracking 100, speed 25 and width 128 give 0.75 × 0.75 = 0.5625.
float ModuleWorth::HitChance(float trackingSpeed, const Target& target)
{
    float c = 0.02f;
    if (target.speed <= trackingSpeed)
        c = trackingSpeed > 0.0f ? 1.0f - target.speed / trackingSpeed : 1.0f;
    const float s = std::clamp(target.width / 256.0f, 0.0f, 1.0f);
    return c * (0.5f + 0.5f * s);
}

// All or nothing: a penetration at or above the target's resistance passes the whole shot.
float ModuleWorth::ShieldShare(float shieldPenetration, const Target& target)
{
    return shieldPenetration < target.shieldResistance ? 0.0f : 1.0f;
}

// A penetration below the average armour per module passes only kDeflectionLeak of the damage.
float ModuleWorth::ArmourShare(float armourPenetration, const Target& target)
{
    return armourPenetration < target.armourAverage ? kDeflectionLeak : 1.0f;
}

float ModuleWorth::PointDefenceShare(float missileSpeed, const Target& target)
{
    float through = 1.0f;
    for (const Target::PointDefence& pd : target.pointDefence) {
        const float against = missileSpeed * kPointDefenceSpeedFactor;
        const float kill = std::clamp(against > 0.0f ? pd.tracking / against : kMaxKillChance, kMinKillChance,
                                      kMaxKillChance);
        // Shots while the missile crosses the turret's range, at least one.
        const float crossing = missileSpeed > 0.0f ? pd.range / missileSpeed : 0.0f;
        const int shots = std::max(1, pd.interval > 0.0f ? static_cast<int>(crossing / pd.interval) : 1);
        for (int i = 0; i < shots; ++i)
            through *= 1.0f - kill;
    }
    return through;
}

// The share of the range the missile covers during the beam is lost, and what remains is scaled by
// kScrambleChance. Duration 2, speed 100 and range 400 give 0.75 × 0.5 = 0.375. A range that is
// zero, negative or NaN gives 0.
float ModuleWorth::ScrambleShare(float beamDuration, float range, float missileSpeed)
{
    if (!(range > 0.0f))
        return 0.0f;
    return kScrambleChance * std::clamp(1.0f - beamDuration * missileSpeed / range, 0.0f, 1.0f);
}

// Returns the highest missilespeed among the loaded SIM_MissileModule types, or 0 if there are
// none.
float ModuleWorth::FastestMissileSpeed()
{
    float fastest = 0.0f;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
        if (type->GetClassName() == "SIM_MissileModule")
            fastest = std::max(fastest, type->GetConfigFloat("missilespeed", 0.0f));
    return fastest;
}

// Types in a turret slot or the weapons category are measured as weapons against the targets.
// Every other type reports its own-ship figures.
ModuleWorth::Entry ModuleWorth::Measure(const SIM_ShipModuleType& type, const std::vector<Target>& targets)
{
    Entry e;
    e.name = type.GetName();
    e.className = type.GetClassName();
    e.size = type.GetSize();
    e.category = type.GetCategory();
    e.cost = type.GetCost();
    if (type.GetSlotType() == SIM_ShipModuleType::TURRET || type.GetCategory() == SIM_ShipModuleType::WEAPONS)
        MeasureWeapon(type, targets, e.figures);
    else
        MeasureOwnShip(type, e.figures);
    return e;
}

// True when b matches a at the same size, costs no more, is at least as good in every figure of a,
// and is strictly better somewhere, either cheaper or with a larger figure. A missing figure
// counts as 0. Identical entries never dominate each other.
bool ModuleWorth::Dominates(const Entry& b, const Entry& a)
{
    if (b.size != a.size || b.cost > a.cost)
        return false;
    bool better = b.cost < a.cost;
    for (const auto& [name, value] : a.figures) {
        auto it = b.figures.find(name);
        const float theirs = it == b.figures.end() ? 0.0f : it->second;
        if (theirs < value)
            return false;
    }
    for (const auto& [name, value] : b.figures) {
        auto it = a.figures.find(name);
        const float mine = it == a.figures.end() ? 0.0f : it->second;
        if (value > mine)
            better = true;
    }
    return better;
}

// Damage figures are the per-target names, which Compare restricts by range.
bool ModuleWorth::IsDamageFigure(const std::string& name)
{
    return name.rfind("hull of ", 0) == 0 || name.rfind("shield of ", 0) == 0;
}

// Each entry is checked against every other entry. For each entry it records who dominates it, and
// which positive figures it strictly leads among the types of its size, both by value and by value
// per credit.
std::vector<ModuleWorth::Row> ModuleWorth::Compare(const std::vector<Entry>& entries)
{
    auto figure = [](const Entry& e, const std::string& name) {
        auto it = e.figures.find(name);
        return it == e.figures.end() ? 0.0f : it->second;
    };
    std::vector<Row> rows;
    for (const Entry& a : entries) {
        Row row;
        row.entry = a;
        for (const Entry& b : entries)
            if (&a != &b && Dominates(b, a))
                row.dominatedBy.push_back(b.name);
        const float reach = figure(a, "range");
        for (const auto& [name, value] : a.figures) {
            if (value <= 0.0f)
                continue;
            // A type with no cost is never best per credit.
            bool perCredit = a.cost > 0.0f;
            bool perSlot = true;
            for (const Entry& b : entries) {
                if (&a == &b || b.size != a.size)
                    continue;
                // A damage figure only competes with types that reach at least as far, so a longer
                // gun is not beaten by a shorter gun's damage.
                if (IsDamageFigure(name) && figure(b, "range") < reach)
                    continue;
                // A tie leads nowhere: only the one best type is the choice.
                const float theirs = figure(b, name);
                if (theirs >= value)
                    perSlot = false;
                // Rivals with no cost are skipped here. 10 at cost 5 is 2 per credit and loses to
                // 6 at cost 2, which is 3 per credit.
                if (b.cost > 0.0f && theirs / b.cost >= value / a.cost)
                    perCredit = false;
            }
            if (perCredit)
                row.bestPerCredit.push_back(name);
            if (perSlot)
                row.bestPerSlot.push_back(name);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ModuleWorth::Target> ModuleWorth::LoadedTargets()
{
    std::vector<Target> targets;
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList())
        if (design->GetHull())
            targets.push_back(TargetOf(*design));
    return targets;
}

std::vector<ModuleWorth::Row> ModuleWorth::CompareLoadedContent()
{
    const std::vector<Target> targets = LoadedTargets();
    std::vector<Entry> entries;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        // Types with a positive hidden value are left out of the table, both as rows and as
        // rivals.
        if (type->GetConfigFloat("hidden", 0.0f) > 0.0f)
            continue;
        entries.push_back(Measure(*type, targets));
    }
    return Compare(entries);
}
