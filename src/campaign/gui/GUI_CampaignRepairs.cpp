/*
 * Runs the repair yard dialog for one fleet, showing one damaged ship at a time; it is modal and
 * kept the only one open through GUI_OneOpen. A dry dock object built from the fleet lists the
 * damaged ships and carries out and charges the repairs. The dialog shows the ship at m_position
 * through the blueprint, the hull and armour gauges, the repair list and a header line with its
 * name. Repairs asked for by a list row or an icon menu only set m_showAgain. The ship is then
 * shown again at the next Update or Draw, because showing it rebuilds the list and would delete
 * the row whose click is still running. The dock is closed on closing, on destruction and when the
 * fleet goes.
 */
#include "campaign/gui/GUI_CampaignRepairs.h"

#include "campaign/gui/GUI_CampaignRepairBlueprint.h"
#include "campaign/gui/GUI_CampaignRepairIcon.h"
#include "campaign/gui/GUI_CampaignRepairList.h"
#include "campaign/gui/GUI_CampaignRepairSounds.h"
#include "campaign/gui/GUI_RepairStatus.h"
#include "campaign/sim/SIM_CampaignDryDock.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GRect.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_ShipDesign.h"

#include <algorithm>

namespace {
// The header's text keeps this far in from either end, clear of the
// previous and next buttons (10 to 40 in).
constexpr int kHeaderButtonsRoom = 45;

// Makes an icon button over the given rectangle with a tooltip and attaches it to the owner both
// as a child element and as a button. Its callback data is 0, so the callbacks find the dialog
// through GetOpen.
GUI_IconButton* AddShipButton(GUI_WindowBase* owner, GUI_Callback callback, const char* texture, const char* lit,
                              const char* tooltip, int l, int t, int r, int b)
{
    auto* button = new GUI_IconButton(callback, 0, texture, lit);
    button->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    button->SetTooltip(tooltip, 60);
    button->SetOwner(owner);
    owner->AddChildElement(button);
    owner->AddButton(button);
    return button;
}
} // namespace

void GUI_CampaignRepairs::CloseOpen()
{
    // Any repair menu is closed before the dialog, whether or not a dialog is open.
    GUI_RepairIconRCMenu::Close();
    // The logs and the save get the visit now: the window may be deleted
    // after the fleets are gone.
    if (GUI_CampaignRepairs* open = GetOpen())
        open->m_dock->Close();
    GUI_OneOpen<GUI_CampaignRepairs>::CloseOpen();
}

GUI_CampaignRepairs* GUI_CampaignRepairs::Open(SIM_CampaignFleet* fleet)
{
    QLM_ASSERT(fleet);
    // Any open dialog closes even when this call then opens nothing.
    CloseOpen();
    // A fleet without damage has nothing to show.
    if (!fleet || SIM_CampaignDryDock::DamagedShips(fleet).empty())
        return nullptr;
    return new GUI_CampaignRepairs(fleet);
}

GUI_CampaignRepairs::GUI_CampaignRepairs(SIM_CampaignFleet* fleet)
    : GUI_Dialog(true), m_fleet(fleet), m_dock(std::make_unique<SIM_CampaignDryDock>(fleet))
{
    // Registered as the one open dialog, then set to follow the fleet and the campaign's changes,
    // which reach OnSubjectGone and OnSubjectChanged.
    SetOpen(this);
    Follow(m_fleet);
    FollowChanges(SIM_CampaignProgress::GetInstance().GetChanges());
    CentreDialog(*this, kWidth, kHeight);
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_WindowManager::GetInstance().AddModal(this);
    SetTitleKey("GUI_CAMPAIGN_REPAIRS_TITLE");
    const int cl = clientLeft, ct = clientTop, cr = clientRight, cb = clientBottom;
    m_headerLeft = cl;
    m_headerTop = ct;
    m_headerRight = cl + 528;
    m_headerBottom = ct + 30;
    // The blueprint is 528 square. The armour and hull gauges are 20 pixels tall each, 5 pixels
    // apart below it.
    const int bpTop = m_headerBottom + 5, bpBottom = m_headerBottom + 533;
    m_blueprint = PlaceChild(new GUI_CampaignRepairBlueprint(), cl, bpTop, cl + 528, bpBottom);
    m_armourBar = PlaceChild(new GUI_RepairStatus(GUI_RepairStatus::ARMOUR), cl, bpBottom + 5, cl + 528, bpBottom + 25);
    m_hullBar = PlaceChild(new GUI_RepairStatus(GUI_RepairStatus::HULL), cl, bpBottom + 30, cl + 528, bpBottom + 50);
    // The list is 511 = 7 rows of 73 pixels tall and ends 60 pixels above the client foot, leaving
    // room for the repair-all button 10 pixels below it.
    const int listLeft = cl + 528 + 10, listTop = cb - 60 - 511, listBottom = cb - 60;
    m_list = PlaceChild(new GUI_CampaignRepairList(), listLeft, listTop, cr, listBottom);
    // Each arrow carries the key of what it does.
    m_previous = AddShipButton(this, OnPreviousShip, "gui_scrollleft.dds", "gui_scrollleft_h.dds",
                               "DRYDOCK_PREV_SHIP_TOOLTIP", m_headerLeft + 10, m_headerTop + 2, m_headerLeft + 40,
                               m_headerBottom - 2);
    m_next = AddShipButton(this, OnNextShip, "gui_scrollright.dds", "gui_scrollright_h.dds",
                           "DRYDOCK_NEXT_SHIP_TOOLTIP", m_headerRight - 40, m_headerTop + 2, m_headerRight - 10,
                           m_headerBottom - 2);
    m_repairAll = new GUI_ButtonText("CAMPAIGN_REPAIRALL", OnRepairAll, 0);
    m_repairAll->SetRect(static_cast<float>(listLeft), static_cast<float>(listBottom + 10), static_cast<float>(cr),
                         static_cast<float>(listBottom + 30));
    m_repairAll->SetTooltip("CAMPAIGN_REPAIRALL_TOOLTIP", 60);
    m_repairAll->SetOwner(this);
    AddChildElement(m_repairAll);
    AddButton(m_repairAll);
    m_previous->SetName("CampaignRepairsPrevious");
    m_next->SetName("CampaignRepairsNext");
    m_repairAll->SetName("CampaignRepairAll");

    QLM_ASSERT(m_dock->GetShipCount() > 0);
    // Starts at the first damaged ship, matching m_position 0.
    if (m_dock->GetShipCount() > 0)
        ShowShip(m_dock->GetShip(0));
    UpdateShipButtons();
    m_sounds = std::make_unique<GUI_CampaignRepairSounds>();
    GUI_Tutorial::GetInstance().LaunchTutorial("CAMPAIGN_REPAIRS");
}

GUI_CampaignRepairs::~GUI_CampaignRepairs()
{
    m_sounds.reset();
    GUI_RepairIconRCMenu::Close();
    // The logs get their lines now, and the save with them.
    m_dock->Close();
    ForgetIfOpen(this);
}

void GUI_CampaignRepairs::OnSubjectGone()
{
    GUI_RepairIconRCMenu::Close();
    m_dock->Close();
}

void GUI_CampaignRepairs::OnSubjectChanged()
{
    m_showAgain = true;
    UpdateShipButtons();
}

void GUI_CampaignRepairs::ShowShip(SIM_CampaignShip* ship)
{
    QLM_ASSERT(ship);
    if (!ship)
        return;
    m_shown = GWatch<SIM_CampaignShip>(ship);
    m_showAgain = false;
    m_blueprint->ShowShip(ship);
    m_list->Rebuild(ship);
    m_hullBar->SetValue(ship->integrity);
    m_armourBar->SetValue(ship->armourIntegrity);
    // One line between the previous and next buttons: a long name is cut
    // before the design's, and the two together if need be.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const std::string design = StrFormat(" (%s)", ship->design ? ship->design->GetGuiName().c_str() : "");
    // 528 - 2 * 45 = 438 pixels. The name gets at least 438 / 3 = 146 of them, and more when the
    // design's text is short; then name and design together are fitted to 438.
    const int room = m_headerRight - m_headerLeft - 2 * kHeaderButtonsRoom;
    const std::string name = text.FitText(ship->name, std::max(room / 3, room - text.GetTextWidth(design)), 1);
    m_header = text.FitText(name + design, room, 1);
    UpdateRepairAll();
}

void GUI_CampaignRepairs::UpdateRepairAll()
{
    const SIM_CampaignShip* shown = GetShownShip();
    // An undamaged ship totals 0 and gets the undamaged reason. Otherwise the button is enabled
    // only when cash covers the total, and only then does its label show the price.
    const int total = shown ? SIM_CampaignDryDock::RepairAllCost(*shown) : 0;
    if (total > 0 && total <= SIM_CampaignProgress::GetInstance().cash) {
        m_repairAll->enabled = true;
        m_repairAll->SetTextString(
            StrFormat("%s (%s)", GetString("CAMPAIGN_REPAIRALL"), FormatMoney(total).c_str()));
    } else {
        m_repairAll->enabled = false;
        m_repairAll->SetTextKey("CAMPAIGN_REPAIRALL");
    }
    m_repairAll->SetDisabledReason(total > 0 ? "REPAIR_NO_CASH_TOOLTIP" : "REPAIR_SHIP_UNDAMAGED_TOOLTIP");
}

void GUI_CampaignRepairs::UpdateShipButtons()
{
    const size_t count = m_dock->GetShipCount();
    // Both reasons are set every time, but they show only while a button is disabled.
    m_previous->enabled = m_position > 0;
    m_next->enabled = m_position + 1 < count;
    m_previous->SetDisabledReason("DRYDOCK_FIRST_SHIP_TOOLTIP");
    m_next->SetDisabledReason("DRYDOCK_LAST_SHIP_TOOLTIP");
}

void GUI_CampaignRepairs::OnPreviousShip(std::intptr_t)
{
    GUI_CampaignRepairs* self = GetOpen();
    // The callbacks carry no data, so the open dialog is looked up. At the first ship nothing
    // happens.
    if (!self || self->m_position == 0)
        return;
    --self->m_position;
    if (SIM_CampaignShip* ship = self->m_dock->GetShip(self->m_position))
        self->ShowShip(ship);
    self->UpdateShipButtons();
}

void GUI_CampaignRepairs::OnNextShip(std::intptr_t)
{
    GUI_CampaignRepairs* self = GetOpen();
    if (!self || self->m_position + 1 >= self->m_dock->GetShipCount())
        return;
    ++self->m_position;
    if (SIM_CampaignShip* ship = self->m_dock->GetShip(self->m_position))
        self->ShowShip(ship);
    self->UpdateShipButtons();
}

void GUI_CampaignRepairs::OnRepairAll(std::intptr_t)
{
    GUI_CampaignRepairs* self = GetOpen();
    SIM_CampaignShip* shown = self ? self->GetShownShip() : nullptr;
    QLM_ASSERT(shown);
    if (!shown)
        return;
    // The weld sound plays only when the dock reports a charge above 0. The ship is shown again at
    // once because this button belongs to the dialog, not to a list row that Rebuild deletes.
    if (self->m_dock->RepairAll(*shown) > 0)
        GUI_CampaignRepairSounds::PlayWeld();
    self->ShowShip(shown);
}

void GUI_CampaignRepairs::RepairEntry(SIM_CampaignModuleState& module, size_t entry)
{
    SIM_CampaignShip* shown = GetShownShip();
    // A module not on the shown ship is ignored, and only a repair the dock reports as done goes
    // on to AfterRepair.
    if (shown && module.ship == shown && m_dock->RepairEntry(*shown, module, entry))
        AfterRepair();
}

void GUI_CampaignRepairs::RepairModule(SIM_CampaignModuleState& module)
{
    SIM_CampaignShip* shown = GetShownShip();
    if (shown && module.ship == shown && m_dock->RepairModule(*shown, module))
        AfterRepair();
}

void GUI_CampaignRepairs::AfterRepair()
{
    GUI_CampaignRepairSounds::PlayWeld();
    // The list item or icon whose click brought us here is still running:
    // the ship is shown again at the next update.
    m_showAgain = true;
    if (const SIM_CampaignShip* shown = GetShownShip()) {
        // The gauges change now; the list, the header and the ship buttons wait for the next
        // showing.
        m_hullBar->SetValue(shown->integrity);
        m_armourBar->SetValue(shown->armourIntegrity);
    }
    UpdateRepairAll();
}

void GUI_CampaignRepairs::Update()
{
    // The ship is shown again before the children update. The hovered icon is cleared before the
    // base update, so only an icon still under the pointer claims it this frame.
    if (m_showAgain && GetShownShip())
        ShowShip(GetShownShip());
    GUI_CampaignRepairIcon::ClearHovered();
    GUI_Dialog::Update();
}

void GUI_CampaignRepairs::Draw()
{
    if (!visible)
        return;
    // Also done here, so a repair made after this frame's Update is shown before anything is
    // drawn.
    if (m_showAgain && GetShownShip())
        ShowShip(GetShownShip());
    if (m_sounds)
        m_sounds->Update();
    // At the smaller screens the dialog leaves a lesson about it no place
    // but the foot of its list (the blueprint's figures fill its half).
    m_list->SetRoomBelow(GUI_TutorialWindow::RoomAskedOf(this, m_list->width - 20));
    // The base draw skips the buttons, so they are drawn after the header and children, on top of
    // both.
    drawButtons = false;
    GUI_Dialog::Draw();
    // The header moves with a dragged dialog.
    m_headerLeft = clientLeft;
    m_headerTop = clientTop;
    m_headerRight = clientLeft + 528;
    m_headerBottom = clientTop + 30;
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 8.0f, 1.0f, static_cast<float>(m_headerLeft),
                       static_cast<float>(m_headerTop), static_cast<float>(m_headerRight),
                       static_cast<float>(m_headerBottom));
    m_interlace.DrawOver(GRect{m_headerLeft, m_headerTop, m_headerRight, m_headerBottom});
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    text.SetText(TEXT_ALIGN_CENTRE, m_header, static_cast<float>(m_headerLeft), static_cast<float>(m_headerTop + 6),
                 0xFFFFFFFFu, static_cast<float>(m_headerRight - m_headerLeft));
    DrawChildren();
    DrawButtons();
    text.Render();
}
