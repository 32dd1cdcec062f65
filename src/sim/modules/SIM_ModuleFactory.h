#pragma once
#include <memory>
#include <string>
#include <string_view>

class ContentHold;
class GIniFile;
class SIM_ShipModule;
class SIM_ShipModuleType;
class SIM_ShipOrders;
class SIM_TacticalModule;

// Builds the module object for a fitted module type, by the type's class
// name. The ship owns what comes back and places it with AddModule; it
// recognises shield, armour and repair modules by their class.
class SIM_ModuleFactory {
public:
    struct Built {
        std::unique_ptr<SIM_ShipModule> module;
        bool perFrame = false; // also updated every frame
    };

    // Null module (after an error line) for a null type or an unknown class.
    static Built Create(const SIM_ShipModuleType* type, SIM_ShipOrders* orders);
    // The tactical module every ship gets, from the type "tactical"; built
    // on a blank type when that file is missing so a ship always has one.
    static std::unique_ptr<SIM_TacticalModule> CreateTactical();

    // Whether the value under a module-file key (or a figure worked out from
    // such values) takes effect for a module of the class with that [config],
    // in battle or in the design's totals, as the designer's row for it says:
    // the keys every type has, those the class acts on, and those of what it
    // carries (a missile's warhead, a bullet's payload). A key a class copies
    // but never acts on (a smart bomb's damage, an ECM missile's piercing) is
    // not read. An unknown class reads only the keys every type has. What the
    // designer shows of a module follows this.
    static bool ClassReadsKey(const std::string& className, const GIniFile& config, std::string_view key);
    // Holds the numbers of a type's [config] that the class reads together
    // (a cloak's charge and rates) to what a battle needs of them, as the
    // type is read; each move noted in `hold`. Classes without such a rule
    // are left as they are.
    static void HoldClassNumbers(const std::string& className, GIniFile& config, ContentHold& hold);
    // Whether the factory builds a module of the class.
    static bool IsKnownClass(const std::string& className);
};
