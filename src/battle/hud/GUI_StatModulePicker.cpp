/*
 * Fills a picker with one icon per weapon type fitted on a fleet's ships, for filtering battle
 * statistics by weapon. Fill visits each ship design once and adds its weapon modules, each with a
 * tooltip of the weapon's name plus its size class when known, then calls FinishFill. IsSelected
 * answers false for a null type and otherwise asks HasObjectSelected.
 */
#include "battle/hud/GUI_StatModulePicker.h"

#include <algorithm>
#include <vector>

#include "battle/hud/ModulePicture.h"
#include "engine/GHashTable.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

namespace {
// A size not listed here returns null, and the tooltip then gets no suffix.
const char* SizeKey(int size)
{
    switch (size) {
    case SIM_ShipModuleType::CRUISER:
        return "GRAPHICON_CRUISER";
    case SIM_ShipModuleType::FRIGATE:
        return "GRAPHICON_FRIGATE";
    case SIM_ShipModuleType::FIGHTER:
        return "GRAPHICON_FIGHTER";
    default:
        return nullptr;
    }
}
} // namespace

void GUI_StatModulePicker::Fill(const SIM_Fleet* fleet)
{
    std::vector<const SIM_ShipDesign*> designs;
    if (fleet) {
        for (const SIM_Ship* ship : fleet->GetAllShips()) {
            const SIM_ShipDesign* design = ship->design;
            // Ships that share a design are handled once, through the design list.
            if (!design || std::find(designs.begin(), designs.end(), design) != designs.end())
                continue;
            designs.push_back(design);
            for (const SIM_ShipDesign::FittedModule& fitted : design->GetModules()) {
                const SIM_ShipModuleType* type = fitted.moduleType;
                if (!type || type->GetCategory() != SIM_ShipModuleType::WEAPONS || HasObjectSelected(type))
                    continue;
                // The weapon's own name first: a fleet of one hull class
                // would otherwise read "Cruiser weapon" on every icon.
                const char* key = SizeKey(type->GetSize());
                std::string tooltip = GetString(type->GetGuiName().c_str());
                if (key)
                    tooltip += std::string(" (") + GetString(key) + ")";
                // The icon's picture is looked up from both the module type and the design's hull.
                const ModulePicture picture = ModulePicture::Find(*type, design->GetHull());
                AddIcon(type, tooltip, picture.texture, picture.frame);
            }
        }
    }
    FinishFill();
}

bool GUI_StatModulePicker::IsSelected(const SIM_ShipModuleType* type) const
{
    return type && HasObjectSelected(type);
}
