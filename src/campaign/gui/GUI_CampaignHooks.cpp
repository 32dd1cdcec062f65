/*
 * Passes each request the campaign model makes through the screen-hook interface on to the
 * campaign screen's windows. Most hooks look up an open window or view and do nothing when there
 * is none. CloseTurnWindows lands any zoom and saves the screen's memory, but only when the map
 * exists, and then runs CloseMapWindows. CloseMapWindows closes the map's windows, clears the
 * attack arrows and flags every encounter view dirty without writing the memory.
 */
#include "campaign/gui/GUI_CampaignHooks.h"

#include "app/Game.h"
#include "app/GUI_Sounds.h"
#include "campaign/gui/GUI_Campaign.h"
#include "campaign/gui/GUI_CampaignAttackArrow.h"
#include "campaign/gui/GUI_CampaignCaptureManager.h"
#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignDeployment.h"
#include "campaign/gui/GUI_CampaignEndDialog.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignWindows.h"
#include "campaign/gui/GUI_EndTurn.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_CampaignUIMemory.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_PlayerFleetIcon.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "engine/GHashTable.h"
#include "gui/GUI_Message.h"

void GUI_CampaignHooks::UpdateCashCounter()
{
    // GetOpen gives null when no top panel is shown, and then nothing is updated; cash and income
    // are always updated together.
    if (GUI_CampaignControlPanelTop* top = GUI_CampaignControlPanelTop::GetOpen()) {
        top->Get(GUI_CampaignCounter::CASH)->UpdateText();
        top->Get(GUI_CampaignCounter::INCOME)->UpdateText();
    }
}

void GUI_CampaignHooks::UpdateCrewCounter()
{
    // Crew and recruitment change together, so both counters are updated in one call, and only
    // while the top panel is open.
    if (GUI_CampaignControlPanelTop* top = GUI_CampaignControlPanelTop::GetOpen()) {
        top->Get(GUI_CampaignCounter::CREW)->UpdateText();
        top->Get(GUI_CampaignCounter::RECRUITMENT)->UpdateText();
    }
}

void GUI_CampaignHooks::RefreshFleetIcons()
{
    GUI_PlayerFleetIcon::RefreshAll();
}

void GUI_CampaignHooks::RefreshEncounterView(SIM_CampaignEncounter* encounter)
{
    // This only sets the view's dirty flag. An encounter with no view on the map is skipped.
    if (GUI_Encounter* view = GUI_Encounter::Find(encounter))
        view->dirty = true;
}

void GUI_CampaignHooks::PlayInterfaceSound()
{
    GUI_Sounds::GetInstance().PlayGuiSound(0);
}

void GUI_CampaignHooks::CloseShipyard()
{
    GUI_Shipyard::CloseOpen();
}

void GUI_CampaignHooks::CloseTurnWindows()
{
    // The turn is saved by now: the screen's memory goes with it, a zoom
    // under way (or restored by a load) as it will end.
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get()) {
        // The zoom lands before the memory is saved, so the saved state holds where the zoom ends.
        map->GetZoomer().LandWithoutWindow();
        SaveCampaignUIMemory();
    }
    CloseMapWindows();
}

void GUI_CampaignHooks::CloseMapWindows()
{
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
        map->GetZoomer().LandWithoutWindow();
    CloseEncounterDetails();
    CloseCampaignWindows();
    GUI_CampaignAttackArrow::GetInstance().ClearArrows();
    // After the windows and arrows are cleared, every encounter view is flagged dirty and then all
    // tooltips are refreshed.
    for (GUI_Encounter* view : GUI_Encounter::GetAll())
        view->dirty = true;
    GUI_Encounter::RefreshAllTooltips();
}

void GUI_CampaignHooks::ReturnToCampaignScreen()
{
    // The mode is set only when it differs, so an active campaign screen is not entered again.
    if (Game::GetInstance().GetModeId() != GUI_Campaign::kModeId)
        Game::GetInstance().SetMode(GUI_Campaign::kModeId);
}

// The key is looked up in the string table before it is shown under the campaign message title.
void GUI_CampaignHooks::ShowMessage(const std::string& key)
{
    ::ShowMessage(GetString(key.c_str()), "CAMPAIGN_MESSAGE_TITLE");
}

void GUI_CampaignHooks::ShowFleetDetails(SIM_CampaignFleet* fleet)
{
    GUI_CampaignFleetDetails::ShowForFleet(fleet);
}

void GUI_CampaignHooks::OpenEndTurnDialog()
{
    GUI_EndTurn::Open();
}

void GUI_CampaignHooks::OpenCapturesDialog()
{
    GUI_CampaignCaptureManager::Open();
}
