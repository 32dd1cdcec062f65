/*
 * Builds one manager-list row for a facility. The row shows its type's picture and name, a crew or
 * cash label, and the current yield with the planet's loyalty as a percentage. The yield is
 * refreshed on the facility before it is read.
 */
#include "campaign/gui/GUI_CampaignIncomeStrip.h"

#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ContentFiles.h"

#include <algorithm>

namespace {
// "encounter_icons.dds" holds the facility pictures, 16 in a row.
constexpr int kIconFrames = 16;
} // namespace

GUI_CampaignIncomeStrip::GUI_CampaignIncomeStrip(SIM_CampaignFacility* facility, bool recruits)
    : GUI_CampaignManagerStrip(facility->GetEncounter()), m_facility(facility)
{
    const SIM_CampaignFacilityType* type = facility->GetType();
    m_icon.SetTexture("encounter_icons.dds");
    // The id is clamped into the 16 frames: an iconId of 20 shows frame 15, and a facility with no
    // type shows frame 0.
    m_icon.SetFrame(std::clamp(type ? type->iconId : 0, 0, kIconFrames - 1), kIconFrames);
    m_first = type ? GetString(type->guiName.c_str()) : std::string();
    float amount = 0.0f;
    if (recruits) {
        // The current value is updated before it is read, so the figure reflects the facility now.
        facility->UpdateCurrentCrew();
        amount = facility->GetCurrentCrew();
    } else {
        facility->UpdateCurrentCash();
        amount = facility->GetCurrentCash();
    }
    m_second = GetString(recruits ? "RECRUIT_STRIP_RECRUITS" : "INCOME_STRIP_INCOME");
    const SIM_CampaignEncounter* planet = facility->GetEncounter();
    // loyalty.value is a fraction: 0.85 becomes 85 and is printed as "(85%)" by %.0f. Without a
    // planet, 0% is shown.
    const float loyalty = planet ? planet->loyalty.value * 100.0f : 0.0f;
    // The yield times the planet's loyalty, cut to whole credits as it is paid.
    const long long whole = TruncateToInt(amount);
    const std::string figure = recruits ? FormatThousands(whole) : FormatMoney(whole);
    m_figure = StrFormat("%s (%.0f%%)", figure.c_str(), loyalty);
}
