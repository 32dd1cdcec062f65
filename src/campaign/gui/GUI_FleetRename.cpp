/*
 * A modal dialog that renames either a player fleet or one ship, with one such dialog open at a
 * time. Open and OpenForShip close any earlier dialog and build one for the given target. The
 * field starts with the current name and Random fills it with a generated one. OK, by the button
 * or by Enter, cleans the text, applies it, saves the campaign and closes. The static handlers act
 * on whichever dialog GetOpen returns, not on an instance they hold.
 */
#include "campaign/gui/GUI_FleetRename.h"

#include "campaign/gui/CampaignPanelDrawing.h"
#include "campaign/gui/GUI_PlayerFleetIcon.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignNames.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/GDebugLog.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipNameGenerator.h"

GUI_FleetRename* GUI_FleetRename::Open(SIM_CampaignFleet* fleet)
{
    CloseOpen();
    QLM_ASSERT(fleet);
    // A null fleet opens nothing and returns null.
    return fleet ? new GUI_FleetRename(fleet, nullptr) : nullptr;
}

GUI_FleetRename* GUI_FleetRename::OpenForShip(SIM_CampaignShip* ship)
{
    CloseOpen();
    QLM_ASSERT(ship);
    return ship ? new GUI_FleetRename(nullptr, ship) : nullptr;
}

GUI_FleetRename::GUI_FleetRename(SIM_CampaignFleet* fleet, SIM_CampaignShip* ship)
    : GUI_Dialog(true), m_fleet(fleet), m_ship(ship), m_forShip(ship != nullptr)
{
    SetOpen(this);
    if (m_forShip)
        Follow(m_ship);
    else
        Follow(m_fleet);
    bottomMargin = 35.0f;
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Centre();
    SetClientRect();
    // The field starts with the ship's name if there is a ship, else the fleet's, else nothing.
    m_field = PlaceChild(new GUI_TextEditWindow(ship ? ship->name : fleet ? fleet->GetName() : "", kMaxLength),
                         clientLeft + 10, clientTop + 10, clientRight - 10, clientTop + 30);
    const int mid = (left + right) / 2;
    const int y = clientBottom + 10;
    // Random fills the left half under the client area and OK the right, 20 apart around the
    // middle.
    m_random = AddPanelButton(this, "CAMPAIGN_CHOOSE_RANDOM", OnRandom, 0, clientLeft, y, mid - 10, y + 20);
    m_random->SetTooltip(m_forShip ? "CAMPAIGN_CHOOSE_RANDOM_SHIPNAME_TOOLTIP"
                                : "CAMPAIGN_CHOOSE_RANDOM_FLEETNAME_TOOLTIP");
    m_ok = AddPanelButton(this, "CAMPAIGN_OK", OnOK, 0, mid + 10, y, clientRight, y + 20);
    m_ok->SetTooltip(m_forShip ? "CAMPAIGN_SHIP_RENAME_OK_TOOLTIP" : "CAMPAIGN_FLEET_RENAME_OK_TOOLTIP");
    SetTitleKey(m_forShip ? "CAMPAIGN_SHIP_RENAME_TITLE" : "CAMPAIGN_FLEET_RENAME");
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_WindowManager::GetInstance().AddModal(this);
    // Opened to type a name: the keys go to the field at once, the first one
    // typed replaces the old name, and Enter is OK.
    m_field->onEnter = OnOK;
    m_field->Propose(m_field->GetText());
}

GUI_FleetRename::~GUI_FleetRename()
{
    ForgetIfOpen(this);
}

void GUI_FleetRename::OnRandom(std::intptr_t)
{
    GUI_FleetRename* open = GetOpen();
    if (!open)
        return;
    SIM_CampaignShip* ship = open->GetShip();
    // In a ship dialog with no ship to read, Random does nothing. A fleet dialog draws from the
    // fleet name list, and a ship without a design gives the generator no hull.
    if (open->m_forShip && !ship)
        return;
    open->m_field->SetText(
        ship ? SIM_ShipNameGenerator::GetInstance().GenerateName(ship->design ? ship->design->GetHull() : nullptr)
             : SIM_CampaignFleetNames::GetInstance().DrawName());
    open->m_field->EndEditing();
}

void GUI_FleetRename::OnOK(std::intptr_t)
{
    GUI_FleetRename* self = GetOpen();
    if (!self)
        return;
    const std::string name = CleanCampaignName(self->m_field->GetText());
    // A name that cleans to nothing leaves the dialog open. Draw applies the same test to disable
    // OK.
    if (name.empty())
        return;
    self->Apply(name);
    // The campaign is saved before the dialog closes.
    SIM_CampaignProgress::GetInstance().Save();
    CloseOpen();
}

void GUI_FleetRename::Apply(const std::string& name)
{
    SIM_CampaignShip* ship = GetShip();
    SIM_CampaignFleet* fleet = GetFleet();
    // A ship dialog never renames a fleet. A chosen fleet name is removed from the fleet name list
    // that Random draws from, and a ship name from the ship name generator's lists.
    if (!m_forShip && fleet) {
        fleet->guiName = name;
        SIM_CampaignFleetNames::GetInstance().RemoveName(name);
        GUI_PlayerFleetIcon::RefreshAll();
    } else if (ship) {
        ship->name = name;
        SIM_ShipNameGenerator::GetInstance().RemoveNameFromAll(name);
    } else {
        // With no target left, nothing is changed and no change is noted, though OnOK still saves
        // and closes.
        return;
    }
    // Every open window that shows the name follows the change.
    SIM_CampaignProgress::GetInstance().NoteChange();
}

void GUI_FleetRename::Draw()
{
    if (!visible)
        return;
    // The OK button is checked every frame against the field's current text.
    m_ok->enabled = !CleanCampaignName(m_field->GetText()).empty();
    m_ok->SetDisabledReason("CAMPAIGN_RENAME_EMPTY_TOOLTIP");
    // The base dialog skips its buttons here, so they are drawn after the client area and the
    // field, on top of them.
    drawButtons = false;
    GUI_Dialog::Draw();
    DrawCampaignClientArea(m_interlace, clientLeft, clientTop, clientRight, clientBottom);
    LibText::GetInstance().SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    DrawButtons();
    LibText::GetInstance().Render();
}
