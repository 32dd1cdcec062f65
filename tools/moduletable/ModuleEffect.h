#pragma once
// What a module type does in a battle, in what a player sees: seconds hidden,
// a shock's chance, hit points burnt, speed kept. Each figure is measured by
// running the battle's own code (the module as the factory builds it, on a
// ship built from a loaded design where the ship matters), not by a formula
// of our own, so a number in a module file is judged by what it does. The
// content check holds every shipped module to these figures and the module
// table rates modules by them.
#include <string>

class SIM_ShipDesign;
class SIM_ShipModuleType;

class ModuleEffect {
public:
    // A cloak from full power: the time its ship is drawn at its lowest
    // visibility, and the time the cloak takes to fill again from empty.
    struct Cloak {
        float hiddenSeconds = 0.0f;
        float rechargeSeconds = 0.0f;
    };
    static Cloak MeasureCloak(const SIM_ShipModuleType& cloak);

    // The share of shocks of this power that land on a ship carrying one such
    // ECM shield (1 when the shield makes no difference), and on a ship
    // without one; over one full round of the combat random table.
    static float ShockShareWithShield(const SIM_ShipModuleType& ecmShield, float shockPower);
    static float ShockShareUnshielded(float shockPower);
    // The strongest shock a loaded module deals (ECM shock beams and ECM missiles).
    static float StrongestShockPower();

    // One radiation hit: the hit points it burns, over how many thinks and
    // how many seconds of battle time. Zero for a weapon without radiation.
    struct Burn {
        int steps = 0;
        float seconds = 0.0f;
        float total = 0.0f;
    };
    static Burn MeasureBurn(const SIM_ShipModuleType& weapon);
    static bool HasRadiation(const SIM_ShipModuleType& weapon);

    // The share of its top speed a ship of that design keeps while one such
    // tractor holds it, or while one limpet of that launcher clings to it.
    static float SpeedKeptHeld(const SIM_ShipModuleType& tractor, const SIM_ShipDesign& design);
    static float SpeedKeptWithLimpet(const SIM_ShipModuleType& launcher, const SIM_ShipDesign& design);
    // The loaded design of that hull class that weighs the most: it feels a
    // pull or a limpet least. Null when there is none.
    static const SIM_ShipDesign* HeaviestDesign(int hullClass);

    // What a launcher's missile does where it lands, by the battle's own
    // detonation, on a ship of the sturdiest design with a shield and armour:
    // per landing, over a few on the one ship, the hit points its armour and
    // modules take, the points and the stability its shield loses, and the share of
    // landings that stun it or that its armour turns away. Each landing
    // meets the shield up with the resistance given (down when below 0) and
    // armour that turns away piercing below `armour`; the missile pierces by
    // the changes more than its file says. The combat tables start afresh,
    // so the figures do not depend on what ran before.
    struct Landing {
        float shieldResistance = -1.0f;
        float armour = 0.0f;
        float shieldPiercingChange = 0.0f;
        float armourPiercingChange = 0.0f;
    };
    struct WarheadHit {
        float hull = 0.0f;
        float shieldPoints = 0.0f;
        float stability = 0.0f;
        float stunned = 0.0f;
        float deflected = 0.0f;
    };
    static WarheadHit MeasureWarheadHit(const SIM_ShipModuleType& launcher, const Landing& landing);

    // Seconds a shield generator takes to fill from empty, think by think.
    static float ShieldFillSeconds(const SIM_ShipModuleType& shield);
};
