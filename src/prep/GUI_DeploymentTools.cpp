#include "prep/GUI_DeploymentTools.h"

#include "app/Game.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipOrder.h"

GUI_DeploymentTools& GUI_DeploymentTools::GetInstance()
{
    static GUI_DeploymentTools instance;
    return instance;
}

namespace {

GUI_DeploymentTools::FightRefresh g_fightRefresh = nullptr;

// FIGHT says why it waits while a pick does, on the screen that shows it.
void RefreshFightButton()
{
    if (Game::GetInstance().GetModeId() == GUI_DeploymentGUI::kModeId)
        GUI_DeploymentGUI::GetInstance().RefreshAfterFleetChange();
    else if (g_fightRefresh)
        g_fightRefresh();
}

} // namespace

void GUI_DeploymentTools::SetFightRefresh(FightRefresh refresh)
{
    g_fightRefresh = refresh;
}

const char* GUI_DeploymentTools::FightWaitReason() const
{
    return IsPicking() ? "GUI_DEPLOYMENT_FIGHT_PICKING" : nullptr;
}

GUI_DeploymentTools::GUI_DeploymentTools() : m_prompt(std::make_unique<GUI_Tooltip>(std::string(), 0))
{
}

GUI_DeploymentTools::~GUI_DeploymentTools() = default;

void GUI_DeploymentTools::MarkFleetChanged()
{
    fleetChanged = true;
    RefreshFightButton();
}

void GUI_DeploymentTools::StartPick(const SIM_BehaviourType* behaviour)
{
    const bool was = IsPicking();
    pickBehaviour = behaviour;
    pickMode = behaviour ? 1 : 0;
    m_refusedSquadron = false;
    // What the pick is for: the order of these ships, whether it has a ship
    // yet or not.
    m_pickFor.clear();
    if (behaviour)
        for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons())
            if (icon->GetShip() && icon->GetShip()->orders.HasOrder(behaviour->name))
                m_pickFor.emplace_back(icon);
    if (was != IsPicking())
        RefreshFightButton();
}

void GUI_DeploymentTools::EndPick()
{
    const bool was = IsPicking();
    pickMode = 0;
    pickBehaviour = nullptr;
    m_pickFor.clear();
    m_refusedSquadron = false;
    if (was)
        RefreshFightButton();
    if (m_lessonAfterPick.empty())
        return;
    const std::string lesson = m_lessonAfterPick;
    m_lessonAfterPick.clear();
    GUI_Tutorial::GetInstance().LaunchTutorial(lesson);
}

void GUI_DeploymentTools::CancelPick()
{
    pickMode = 0;
    pickBehaviour = nullptr;
    m_pickFor.clear();
    m_refusedSquadron = false;
    m_lessonAfterPick.clear();
}

bool GUI_DeploymentTools::TakeMapClick(float x, float y)
{
    if (!IsPicking())
        return false;
    m_clickRefused = false;
    OnDeploymentMapClick(x, y);
    if (!m_clickRefused)
        EndPick();
    return true;
}

void GUI_DeploymentTools::LaunchLessonAfterPick(const std::string& lesson)
{
    if (IsPicking())
        m_lessonAfterPick = lesson;
    else
        GUI_Tutorial::GetInstance().LaunchTutorial(lesson);
}

void GUI_DeploymentTools::ApplyGroupOrder(const std::string& orderName)
{
    if (GUI_WindowManager::GetInstance().IsModalOpen())
        return;
    bool any = false;
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons()) {
        SIM_DeployedShip* ship = icon->GetShip();
        QLM_ASSERT(ship);
        if (!ship)
            continue;
        any = true;
        if (ship->orders.HasOrder(orderName))
            continue;
        // A new order waits for its ship; an escort keeps 100 from its charge.
        ship->orders.AddOrder(orderName, orderName == "ESCORT" ? 100.0f : 0.0f, 0.0f);
        MarkFleetChanged();
    }
    if (any && (orderName == "FORMATION" || orderName == "ESCORT"))
        StartPick(SIM_BehaviourType::Find(orderName));
}

bool GUI_DeploymentTools::ApplyPick(SIM_DeployedShip* target)
{
    QLM_ASSERT(target && pickBehaviour);
    if (!target || !pickBehaviour)
        return false;
    const std::string name = pickBehaviour->name;
    const bool group = name == "FORMATION" || name == "ESCORT";
    if (group) {
        const SIM_ShipDesign* design = SIM_ShipDesign::Find(target->design);
        // A squadron is never anyone's charge or formation leader.
        if (design && design->IsFighter())
            return false;
    }
    // Only what changes marks the fleet: the same ship picked again, or an
    // order kept as it was, is no change.
    bool changed = false;
    const auto dropUntargeted = [&changed](SIM_DeployedShip& ship) {
        const size_t before = ship.orders.GetOrders().size();
        ship.orders.RemoveUntargetedShipOrders();
        changed = changed || ship.orders.GetOrders().size() != before;
    };
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons()) {
        SIM_DeployedShip* ship = icon->GetShip();
        if (!ship)
            continue;
        if (ship == target) {
            dropUntargeted(*ship);
            continue;
        }
        const SIM_ShipOrder* back = group ? target->orders.GetOrder(name) : nullptr;
        if (back && back->shipId == ship->shipId) {
            // No ship escorts (or follows) the ship that escorts it.
            dropUntargeted(*ship);
            continue;
        }
        SIM_ShipOrder* order = ship->orders.GetOrder(name);
        if (order && order->shipId != target->shipId) {
            ship->orders.SetTarget(*order, target->shipId);
            changed = true;
        }
    }
    if (changed)
        MarkFleetChanged();
    return true;
}

void GUI_DeploymentTools::Pick(GUI_DeploymentIcon* icon)
{
    // A refused ship leaves the order waiting for one it can take, rather
    // than an order with no ship that the next save drops unseen.
    if (icon && icon->GetShip() && pickBehaviour && !ApplyPick(icon->GetShip())) {
        m_refusedSquadron = m_clickRefused = true;
        return;
    }
    EndPick();
}

void GUI_DeploymentTools::ShowPickPrompt()
{
    // What a click off every ship does: drops an order still without its
    // ship, keeps one already aimed at a ship where it was.
    const int lines = (PickHasUntargeted() ? 1 : 0) | (PickHasTargeted() ? 2 : 0) | (m_refusedSquadron ? 4 : 0);
    if (m_promptFor != pickBehaviour || m_promptLines != lines || m_prompt->GetLines().empty()) {
        m_promptFor = pickBehaviour;
        m_promptLines = lines;
        const std::string order = pickBehaviour ? GetString(pickBehaviour->displayText.c_str()) : std::string();
        m_prompt->SetText(order + ": " + GetString("DEPLOYMENT_PICK_SHIP"));
        if (lines & 1)
            m_prompt->AddLine(GetString("DEPLOYMENT_PICK_DROP"));
        if (lines & 2)
            m_prompt->AddLine(GetString("DEPLOYMENT_PICK_KEEP"));
        if (lines & 4)
            m_prompt->AddLine(GetString("DEPLOYMENT_PICK_NO_SQUADRON"));
    }
    // Shown from the first frame of the pick, as long as the pointer is on
    // the map; a ship's own tooltip there comes first.
    m_prompt->visibility = 1.0f;
    m_prompt->Draw();
}

namespace {

// The order of that kind of each ship a pick was started for that is still
// placed and selected.
template <typename Each>
void ForEachPickedOrder(const std::vector<GWatch<GUI_DeploymentIcon>>& icons, const SIM_BehaviourType* behaviour,
                        Each each)
{
    if (!behaviour)
        return;
    for (const GWatch<GUI_DeploymentIcon>& watch : icons) {
        const GUI_DeploymentIcon* icon = watch.Get();
        if (!icon || !icon->selected || !icon->GetShip())
            continue;
        if (const SIM_ShipOrder* order = icon->GetShip()->orders.GetOrder(behaviour->name))
            each(*order);
    }
}

} // namespace

bool GUI_DeploymentTools::PickStillWanted() const
{
    bool any = false;
    ForEachPickedOrder(m_pickFor, pickBehaviour, [&any](const SIM_ShipOrder&) { any = true; });
    return any;
}

bool GUI_DeploymentTools::PickHasUntargeted() const
{
    bool any = false;
    ForEachPickedOrder(m_pickFor, pickBehaviour, [&any](const SIM_ShipOrder& order) { any = any || order.shipId == -1; });
    return any;
}

bool GUI_DeploymentTools::PickHasTargeted() const
{
    bool any = false;
    ForEachPickedOrder(m_pickFor, pickBehaviour, [&any](const SIM_ShipOrder& order) { any = any || order.shipId != -1; });
    return any;
}

void DrawDeploymentSelection(const GUI_WindowBase* mapWindow)
{
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    if (!tools.IsPicking())
        return;
    // A pick whose order has gone meanwhile (deleted in its editor or row,
    // its ships deselected or removed) is over: nothing waits on the map. An
    // order that has its ship already waits as a new one does.
    if (!tools.PickStillWanted()) {
        tools.EndPick();
        return;
    }
    const CInput& input = CInput::GetInstance();
    D3DEngine& engine = D3DEngine::GetInstance();
    for (const GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons())
        engine.DrawLine(static_cast<float>(icon->left + icon->right) / 2.0f,
                        static_cast<float>(icon->top + icon->bottom) / 2.0f, input.GetMouseX(), input.GetMouseY(),
                        0xFFFF4040u);
    // Only where a click is the pick: a control of the map's own window
    // standing over the map (the campaign's FIGHT) shows its own tooltip,
    // a grey one's reason included.
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    bool onControl = false;
    if (mapWindow)
        for (const GUI_ButtonBase* button : mapWindow->GetButtons())
            onControl = onControl || (button->visible && button->Contains(mx, my));
    if (GUI_DeploymentMap::GetInstance().Contains(mx, my) && GUI_WindowManager::GetInstance().MayHover(mapWindow) &&
        !onControl)
        tools.ShowPickPrompt();
}
