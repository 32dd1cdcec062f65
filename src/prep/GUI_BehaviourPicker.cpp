/*
 * Shows a modal dialog that lists the behaviours that can still be added to one ship's orders, and
 * adds the chosen one. Open closes any picker already open and constructs a new one, which
 * registers itself through SetOpen, so the static OnAdd button callback reaches it through
 * GetOpen. FillStrips builds one GUI_BehaviourPickerStrip for each eligible behaviour type in the
 * left half of the client area, and the first of them becomes m_selected. Draw writes the selected
 * type's description in the right half. AddSelectedOrder gives the order to the shown ship and to
 * every other selected icon's ship, then calls CloseOpen.
 */
#include "prep/GUI_BehaviourPicker.h"

#include "app/APP_UsageMetrics.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_BehaviourPickerStrip.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentTools.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipOrders.h"

namespace {
} // namespace

void GUI_BehaviourPicker::Open(SIM_ShipOrders* orders)
{
    // CloseOpen runs before the null check, so even a call with null orders ends with whatever
    // picker was open closed.
    CloseOpen();
    QLM_ASSERT(orders);
    if (!orders)
        return;
    // The new object is not stored here: the constructor registers it with SetOpen, and OnAdd
    // finds it through GetOpen.
    new GUI_BehaviourPicker(orders);
}

GUI_BehaviourPicker::GUI_BehaviourPicker(SIM_ShipOrders* orders) : GUI_Dialog(true), m_orders(orders)
{
    SetOpen(this);
    // Finds the deployment icon whose ship owns these very orders, compared by the address of its
    // orders member, and passes that ship to FollowPlacedShip.
    for (GUI_DeploymentIcon* icon : GetDeploymentIcons())
        if (icon->GetShip() && &icon->GetShip()->orders == orders)
            FollowPlacedShip(*this, icon->GetShip());
    CentreDialog(*this, kWidth, kHeight);
    SetTitleKey("BEHAVIOR_PICKER_TITLE");
    SetClientRect();
    // Splits the client area in half, with the list on the left and the description on the right,
    // each inset 5 from the centre and the edges. Example: clientLeft 0 and clientRight 400 give
    // centre 200, a list from 5 to 195 and a description from 205 to 395. The bottom 30 is kept
    // for the Add button, which takes the bottom 20 of it.
    const int centre = (clientLeft + clientRight) / 2;
    m_listArea = {clientLeft + 5, clientTop, centre - 5, clientBottom - 30};
    m_descriptionArea = {centre + 5, clientTop, clientRight - 5, clientBottom - 30};
    m_add = new GUI_ButtonText("BEHAVIOUR_ADDNEW", OnAdd, 0);
    m_add->SetRect(static_cast<float>(clientLeft + 5), static_cast<float>(clientBottom - 20),
                   static_cast<float>(clientRight - 5), static_cast<float>(clientBottom));
    AddButton(m_add);
    m_add->SetName("BEHAVIOR_PICKER_ADD");
    // Must come after SetClientRect, because FillStrips places its strips from clientTop down and
    // stops near clientBottom.
    FillStrips();
    SetName("BEHAVIOR_PICKER");
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    windows.BringToFront(this);
    windows.AddModal(this);

    // Squadrons get their own follow-up once the picker has been explained.
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    // The squadron lesson needs the picker lesson to have been shown already and the ship in the
    // details panel to have a fighter design. The picker lesson is then launched on every opening.
    const SIM_DeployedShip* shown = GUI_DeploymentDetails::GetShown();
    const SIM_ShipDesign* shownDesign = shown ? SIM_ShipDesign::Find(shown->design) : nullptr;
    if (tutorial.HasBeenShown("BEHAVIOR_PICKER") && shownDesign && shownDesign->IsFighter())
        tutorial.LaunchTutorial("BEHAVIOR_STICKTOGETHER");
    tutorial.LaunchTutorial("BEHAVIOR_PICKER");
    APP_UsageMetrics::GetInstance().SetEventFlag("orderpicker");
}

GUI_BehaviourPicker::~GUI_BehaviourPicker()
{
    // Drops the single-open registration if it points at this picker, so GetOpen cannot return a
    // destroyed dialog.
    ForgetIfOpen(this);
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    if (tutorial.IsWaitingFor("CLOSEBEHAVIORPICKER")) {
        // The wait is cleared only when the tutorial was waiting for this close; any other wait is
        // left as it was.
        tutorial.SetWaitFor("");
        // An order added here may still wait for its ship: the next lesson
        // comes once that is picked, so its OK is never taken for the pick.
        GUI_DeploymentTools::GetInstance().LaunchLessonAfterPick("SAVEDEPLOYMENT");
    }
}

void GUI_BehaviourPicker::ClearStrips()
{
    // Each strip is detached before it is deleted, so the dialog's child list keeps no dangling
    // pointer. m_selected pointed into these strips, so it is reset below.
    for (GUI_BehaviourPickerStrip* strip : m_strips) {
        RemoveChild(strip);
        delete strip;
    }
    m_strips.clear();
    m_selected = nullptr;
}

void GUI_BehaviourPicker::FillStrips()
{
    ClearStrips();
    // Behaviour types are loaded on first use, whenever the list is found empty.
    if (SIM_BehaviourType::GetList().empty())
        SIM_BehaviourType::LoadAll();
    const SIM_DeployedShip* ship = GUI_DeploymentDetails::GetShown();
    QLM_ASSERT(ship);
    const SIM_ShipDesign* design = ship ? SIM_ShipDesign::Find(ship->design) : nullptr;
    QLM_ASSERT(design);
    if (!design)
        return;
    const bool fighter = design->IsFighter();
    const int centre = (clientLeft + clientRight) / 2;
    int y = clientTop + 5;
    for (const SIM_BehaviourType* type : SIM_BehaviourType::GetList()) {
        // Squadrons always move; larger ships have no squadron to stick to.
        if (fighter ? type->name == "KEEPMOVING" : type->name == "STICKTOGETHER")
            continue;
        // Behaviours the orders already hold are left out, so a behaviour is never offered twice.
        if (m_orders->HasOrder(type->name))
            continue;
        // Rows are 25 high on a 30 pitch, starting 5 below clientTop; extra types are dropped, not
        // scrolled. Example: clientTop 0 and clientBottom 300 give rows at 5, 35, up to 215; y
        // then reaches 245, which equals 300 - 55, and the loop stops after 8 rows.
        if (y >= clientBottom - 55)
            break;
        auto* strip = new GUI_BehaviourPickerStrip(type, this);
        strip->SetRect(static_cast<float>(clientLeft + 10), static_cast<float>(y), static_cast<float>(centre - 10),
                       static_cast<float>(y + 25));
        AddChild(strip);
        m_strips.push_back(strip);
        // The first strip added becomes the default selection, so Add is enabled whenever the list
        // has any row.
        if (!m_selected)
            m_selected = strip;
        y += 30;
    }
}

// A static button callback whose argument is unused. It acts on the registered open picker and
// does nothing when no picker is open.
void GUI_BehaviourPicker::OnAdd(std::intptr_t)
{
    if (GUI_BehaviourPicker* open = GetOpen())
        open->AddSelectedOrder();
}

void GUI_BehaviourPicker::AddSelectedOrder()
{
    // Nothing is added unless a strip is selected and that strip carries a type.
    if (!m_selected || !m_selected->GetType())
        return;
    SIM_DeployedShip* ship = GUI_DeploymentDetails::GetShown();
    QLM_ASSERT(ship);
    if (!ship)
        return;
    const SIM_BehaviourType* type = m_selected->GetType();
    // New orders start from the type's two default values.
    ship->orders.AddOrder(type->name, type->default1, type->default2);
    APP_UsageMetrics::GetInstance().SetEventFlag("order_add_" + type->name);
    // Every other selected icon's ship gets the same order. The shown ship is skipped because it
    // already has the order from the line above.
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons())
        if (icon->GetShip() && icon->GetShip() != ship)
            icon->GetShip()->orders.AddOrder(type->name, type->default1, type->default2);
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    // A ship-linked behaviour still has to be given its ship, so the deployment tools start a pick
    // for this type.
    if (type->shipLinked)
        tools.StartPick(type);
    tools.MarkFleetChanged();
    // Nothing in this method touches the picker's members after CloseOpen.
    CloseOpen();
}

void GUI_BehaviourPicker::Draw()
{
    if (!visible)
        return;
    // Add is enabled only while a strip is selected. The disabled-reason text is set on every
    // frame either way.
    if (m_add) {
        m_add->enabled = m_selected != nullptr;
        m_add->SetDisabledReason("BEHAVIOUR_ADD_NONE_TOOLTIP");
    }
    // Drawing order is the dialog frame, then both panels, then the strips over the list panel,
    // then the description. Text is queued with SetText and drawn in the single Render call at the
    // end.
    GUI_Dialog::Draw();
    DrawPanelWithScanLines(m_listLines, m_listArea);
    DrawPanelWithScanLines(m_descriptionLines, m_descriptionArea);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    if (m_selected && m_selected->GetType()) {
        const int w = m_descriptionArea.Width() - 10;
        // The description is wrapped to the description panel's width less 5 on each side.
        text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(GetString(m_selected->GetType()->secondText.c_str()), w),
                     static_cast<float>(m_descriptionArea.left + 5), static_cast<float>(m_descriptionArea.top + 5),
                     0xFFFFFFFFu, static_cast<float>(w));
    }
    text.Render(-1);
}
