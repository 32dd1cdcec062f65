/*
 * Keeps one pending pair of fleets in file-level pointers until it is used or cleared.
 * SetMergePair stores the pair, and Forget drops it when either fleet is passed in. ExecuteMerge
 * moves every ship of the dropped fleet into the target, refreshes the encounter view, deletes the
 * dropped fleet if it is empty and saves progress.
 */
#include "campaign/sim/SIM_CampaignFleetMerger.h"

#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignScreenHooks.h"
#include "campaign/sim/SIM_CampaignShip.h"

#include <vector>

namespace {
SIM_CampaignFleet* g_dropped = nullptr;
SIM_CampaignFleet* g_target = nullptr;
} // namespace

void SIM_CampaignFleetMerger::SetMergePair(SIM_CampaignFleet* dropped, SIM_CampaignFleet* target)
{
    g_dropped = dropped;
    g_target = target;
}

void SIM_CampaignFleetMerger::Forget(const SIM_CampaignFleet* fleet)
{
    if (fleet == g_dropped || fleet == g_target)
        Clear();
}

void SIM_CampaignFleetMerger::Clear()
{
    g_dropped = g_target = nullptr;
}

bool SIM_CampaignFleetMerger::ExecuteMerge()
{
    if (!g_dropped || !g_target)
        return false;
    SIM_CampaignFleet* dropped = g_dropped;
    SIM_CampaignFleet* target = g_target;
    // The pair is cleared before the merge, so each pair merges at most once; another call returns
    // false until SetMergePair runs again.
    Clear();
    if (dropped == target)
        return false;
    // Loops over a copy of the ship list, so removing ships from dropped does not disturb the
    // loop.
    for (SIM_CampaignShip* s : std::vector<SIM_CampaignShip*>(dropped->GetShips())) {
        dropped->RemoveShip(s);
        target->AddShip(s);
    }
    SIM_CampaignScreenHooks& hooks = SIM_CampaignScreenHooks::Get();
    hooks.RefreshEncounterView(dropped->location);
    dropped->DeleteIfEmpty();
    SIM_CampaignProgress::GetInstance().Save();
    return true;
}
