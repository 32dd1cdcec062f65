/*
 * A dialog that edits one order kind's numbers for the selected deployed ships. Open closes any
 * open editor and sends attack orders to the range editor; otherwise it builds this one.
 * BuildControls seeds the sliders from the order of the ship in the details window and records
 * where they started. Layout runs on every Draw and at the start of OK: it places the controls
 * and, for a ship-linked order, enables OK only while the target's icon is alive. OK writes the
 * values into the order on each selected ship, Delete removes the order, and SetTarget leaves the
 * modal stack for a map pick until Update sees the pick end. The static button callbacks reach the
 * instance through GetOpen.
 */
#include "prep/GUI_BehaviourEditor.h"

#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_OrdersSlider.h"
#include "prep/GUI_RangeBehaviorEditor.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipOrder.h"

namespace {
bool OnDeploymentScreen()
{
    return Game::GetInstance().GetModeId() == GUI_DeploymentGUI::kModeId;
}
} // namespace

bool GUI_BehaviourEditor::IsRangeType(const std::string& name)
{
    return name == "ATTACK_FIGHTERS" || name == "ATTACK_FRIGATES" || name == "ATTACK_CRUISERS";
}

void GUI_BehaviourEditor::Open(const SIM_BehaviourType* type)
{
    // A null type stops at the assert in checked builds and returns quietly otherwise.
    QLM_ASSERT(type);
    if (!type)
        return;
    // Any editor already open is closed before the new one is made; the constructor then registers
    // the new one with SetOpen.
    CloseOpen();
    // Opening an order only shows it: the fleet changes with what OK or a
    // pick change.
    if (OnDeploymentScreen())
        GUI_DeploymentGUI::GetInstance().RefreshAfterFleetChange();
    if (IsRangeType(type->name)) {
        GUI_RangeBehaviorEditor::OpenRange(type);
    } else {
        // No pointer is kept here: the constructor registers the editor with SetOpen and the
        // window manager, and the callbacks reach it through GetOpen.
        auto* editor = new GUI_BehaviourEditor(type);
        editor->BuildControls();
    }
    // Launched for both the range editor and this one.
    GUI_Tutorial::GetInstance().LaunchTutorial("BEHAVIOR_EDITOR");
}

GUI_BehaviourEditor::GUI_BehaviourEditor(const SIM_BehaviourType* type) : GUI_Dialog(true), m_type(type)
{
    // Registered first, so GetOpen already finds this editor during the rest of its setup.
    SetOpen(this);
    // The client area is the dialog, below its title strip.
    sideMargin = 0.0f;
    bottomMargin = 0.0f;
    CentreDialog(*this, kWidth, kHeight);
    SetTitle(GetString(type->displayText.c_str()));
    m_description = GetString(type->secondText.c_str());
    SetName("BEHAVIOR_EDITOR");
    // Draw calls DrawButtons itself after the scan-line panel, which would otherwise cover the
    // buttons.
    drawButtons = false;
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    windows.BringToFront(this);
    windows.AddModal(this);
}

GUI_BehaviourEditor::~GUI_BehaviourEditor()
{
    // Unregisters, so GetOpen never hands out a destroyed editor.
    ForgetIfOpen(this);
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    // Closing while the tutorial waits for the details to close clears that wait and moves it on
    // to ADDORDER.
    if (tutorial.IsWaitingFor("CLOSEORDERDETAILS")) {
        tutorial.SetWaitFor("");
        tutorial.LaunchTutorial("ADDORDER");
    }
}

void GUI_BehaviourEditor::BuildControls()
{
    // BuildControls may run more than once: old children and buttons go first, so a rebuild never
    // duplicates controls.
    DeleteChildren();
    for (GUI_ButtonText* button : {m_ok, m_delete, m_setTarget})
        if (button)
            DeleteButton(button);
    m_ok = new GUI_ButtonText("BEHAVIOUR_OK", OnOK, 0);
    m_ok->SetTooltip(GetString("BEHAVIOUR_OK_TOOLTIP"));
    AddButton(m_ok);
    m_delete = new GUI_ButtonText("BEHAVIOUR_DELETE", OnDelete, 0);
    m_delete->SetTooltip(GetString("BEHAVIOUR_DELETE_TOOLTIP"));
    AddButton(m_delete);
    m_slider1 = m_slider2 = nullptr;
    m_setTarget = nullptr;
    SIM_DeployedShip* ship = GUI_DeploymentDetails::GetShown();
    const SIM_ShipOrder* order = ship ? ship->orders.GetOrder(m_type->name) : nullptr;
    m_ship = GWatch<SIM_DeployedShip>(ship);
    m_order = GWatch<SIM_ShipOrder>(ship ? ship->orders.GetOrder(m_type->name) : nullptr);
    // The old follows are dropped before the new ship and order are followed, so a rebuild stops
    // watching a ship no longer shown.
    StopFollowing();
    FollowPlacedShip(*this, ship);
    if (order)
        Follow(m_order);
    // With no order the sliders start at 0.
    if (m_type->usesFloat1) {
        m_slider1 = new GUI_OrdersSlider(m_type->thirdText, m_type->min1, m_type->max1, m_type->kind1);
        m_slider1->SetValue(order ? order->float1 : 0.0f);
        AddChild(m_slider1);
    }
    if (m_type->usesFloat2) {
        m_slider2 = new GUI_OrdersSlider(m_type->fourthText, m_type->min2, m_type->max2, m_type->kind2);
        m_slider2->SetValue(order ? order->float2 : 0.0f);
        AddChild(m_slider2);
    }
    // Recorded after SetValue, so each position is the slider's position for that starting value;
    // OK compares against these.
    m_started = {order != nullptr, order ? order->float1 : 0.0f, order ? order->float2 : 0.0f,
                 m_slider1 ? m_slider1->GetPosition() : 0.0f, m_slider2 ? m_slider2->GetPosition() : 0.0f};
    if (m_type->shipLinked) {
        m_setTarget = new GUI_ButtonText("BEHAVIOR_SETTARGET", OnSetTarget, 0);
        m_setTarget->SetTooltip(GetString("BEHAVIOR_SETTARGET_TOOLTIP"));
        AddButton(m_setTarget);
    }
    m_targetName.clear();
    Layout();
}

void GUI_BehaviourEditor::Layout()
{
    SetClientRect();
    const int centre = (clientLeft + clientRight) / 2;
    const auto place = [](GUI_BaseElement* e, int l, int t, int r, int b) {
        if (e)
            e->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    };
    place(m_ok, centre + 10, clientBottom - 24, clientRight - 10, clientBottom - 4);
    place(m_delete, clientLeft + 10, clientBottom - 24, centre - 10, clientBottom - 4);
    place(m_setTarget, clientLeft + 10, clientBottom - 50, centre - 10, clientBottom - 30);
    int y = clientTop + 70;
    if (m_slider1) {
        place(m_slider1, clientLeft + 10, y, clientRight - 10, y + 40);
        y += 50;
    }
    place(m_slider2, clientLeft + 10, y, clientRight - 10, y + 40);
    m_targetBox = {centre, clientBottom - 50, clientRight - 10, clientBottom - 30};
    // Before BuildControls m_ok is null, and only the placement above is done.
    if (!m_type->shipLinked || !m_ok)
        return;
    // A target that has left the fleet counts as none: OK waits for a new one.
    m_targetName.clear();
    // Looked up among the placed ships, which both deployment screens share.
    const SIM_DeployedShip* target = nullptr;
    const SIM_ShipOrder* order = m_order.Get();
    // A shipId of -1 means no target was set.
    if (order && order->shipId != -1)
        if (const GUI_DeploymentIcon* icon = FindDeploymentIconByShipId(order->shipId);
            icon && !icon->lifetime.HasEnded())
            target = icon->GetShip();
    if (target) {
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", 16.0f);
        // The name is cut to 255 characters, then fitted to the box less 10 pixels, matching the
        // 5-pixel inset Draw uses.
        m_targetName = text.FitText(target->name.substr(0, 255), m_targetBox.Width() - 10, 1);
    }
    m_ok->enabled = target != nullptr;
    m_ok->SetDisabledReason("BEHAVIOUR_OK_NO_TARGET_TOOLTIP");
}

void GUI_BehaviourEditor::Draw()
{
    if (!visible)
        return;
    // Laid out every frame, so the position, the target name and OK's state follow a pick as it
    // happens.
    Layout();
    GUI_Dialog::Draw();
    // The panel covers the title strip too: the title goes on top again.
    DrawPanelWithScanLines(m_interlace, GRect{left, top, right, bottom});
    DrawTitleBar();
    DrawButtons();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    if (m_type->shipLinked) {
        D3DEngine::GetInstance().DrawRectFrame(m_targetBox, 0xFF808080u);
        if (!m_targetName.empty())
            text.SetText(TEXT_ALIGN_LEFT, m_targetName, static_cast<float>(m_targetBox.left + 5),
                         static_cast<float>(m_targetBox.top), 0xFFFFFFFFu,
                         static_cast<float>(m_targetBox.Width() - 10));
    }
    const int w = clientRight - clientLeft - 20;
    // Wrapped to the client width less 10 pixels on each side: a 400-wide client gives 380.
    text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(m_description, w), static_cast<float>(clientLeft + 10),
                 static_cast<float>(clientTop + 10), 0xFFFFFFFFu, static_cast<float>(w));
    text.Render(-1);
}

void GUI_BehaviourEditor::Update()
{
    // Once the pick is over, the editor takes the input back exactly once.
    if (m_asideForPick && !GUI_DeploymentTools::GetInstance().IsPicking()) {
        m_asideForPick = false;
        GUI_WindowManager::GetInstance().AddModal(this);
    }
    GUI_Dialog::Update();
}

void GUI_BehaviourEditor::OK()
{
    Layout();
    // Laid out first, so OK's state reflects the target as it is now. A disabled OK does nothing,
    // even when OK is called directly.
    if (m_ok && !m_ok->enabled)
        return;
    // A slider left where it started gives back the order's own value, not
    // that value through the slider's position and back.
    const auto valueOf = [this](const GUI_OrdersSlider* slider, float startPosition, float startValue) {
        if (!slider)
            return startValue;
        // If the order held 0.37 and the slider was not moved, 0.37 is written back exactly. Once
        // the slider is moved, or when there was no order, the slider's value is used.
        return m_started.fromOrder && slider->GetPosition() == startPosition ? startValue
                                                                             : slider->GetParameterValue();
    };
    const float value1 = valueOf(m_slider1, m_started.position1, m_started.value1);
    const float value2 = valueOf(m_slider2, m_started.position2, m_started.value2);
    bool changed = false;
    // Every selected ship carrying this order is updated, not only the one in the details window;
    // ships without it are skipped.
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons()) {
        SIM_ShipOrder* order = icon->GetShip() ? icon->GetShip()->orders.GetOrder(m_type->name) : nullptr;
        if (!order)
            continue;
        // A number the editor shows no slider for is the order's own (an
        // escort's distance), kept as it is.
        const float float1 = m_slider1 ? value1 : order->float1;
        const float float2 = m_slider2 ? value2 : order->float2;
        // Unchanged orders are skipped, so changed reports only real edits.
        if (order->float1 == float1 && order->float2 == float2)
            continue;
        icon->GetShip()->orders.SetNumbers(*order, float1, float2);
        changed = true;
    }
    // OK on what was there already is no change of the fleet.
    if (changed)
        GUI_DeploymentTools::GetInstance().MarkFleetChanged();
    // Closes only when this editor is the registered one.
    if (GetOpen() == this)
        CloseOpen();
}

void GUI_BehaviourEditor::Delete()
{
    GUI_DeploymentGUI::GetInstance().RemoveOrderFromSelected(m_type->name);
    if (GetOpen() == this)
        CloseOpen();
}

void GUI_BehaviourEditor::SetTarget()
{
    GUI_DeploymentTools::GetInstance().StartPick(m_type);
    // The ship is picked on the map, and a window holding the input would
    // take that click: the editor holds it again once the pick is over.
    GUI_WindowManager::GetInstance().RemoveModal(this);
    m_asideForPick = true;
    const D3DEngine& engine = D3DEngine::GetInstance();
    // Docked at the left edge while the AI fleet is edited, otherwise at the right, and centred
    // vertically: a 400x300 dialog on 1920x1080 sits at x 1520, y 390.
    const int x = GUI_DeploymentGUI::GetInstance().IsEditingAIFleet() ? 0 : engine.GetScreenWidth() - width;
    // Runs inside the set-target button's click: the controls stay as they
    // are (Layout follows the move and the target each frame).
    MoveTo(static_cast<float>(x), static_cast<float>(engine.GetScreenHeight() / 2 - height / 2));
    Layout();
}

void GUI_BehaviourEditor::OnOK(std::intptr_t)
{
    // Each callback ignores its argument and acts on the registered editor, doing nothing when
    // none is open.
    if (GUI_BehaviourEditor* open = GetOpen())
        open->OK();
}

void GUI_BehaviourEditor::OnDelete(std::intptr_t)
{
    if (GUI_BehaviourEditor* open = GetOpen())
        open->Delete();
}

void GUI_BehaviourEditor::OnSetTarget(std::intptr_t)
{
    if (GUI_BehaviourEditor* open = GetOpen())
        open->SetTarget();
}
