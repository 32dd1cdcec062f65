/*
 * Shows one player fleet as a draggable icon on the campaign map and turns drags and clicks into
 * actions. Every live icon registers in one shared list, and a single module-wide pointer marks
 * the icon being dragged: StartDrag sets it, and EndDrag and the destructor clear it. While an
 * icon is dragged, Draw previews a move or attack arrow to the encounter under the mouse, and once
 * the pointer has travelled past kDragPixels it highlights the move targets. Dropping on another
 * fleet's icon at the same location queues a merge. A short press and release opens the fleet's
 * details.
 */
#include "campaign/gui/GUI_PlayerFleetIcon.h"

#include "app/GUI_Sounds.h"
#include "campaign/gui/GUI_CampaignAttackArrow.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/sim/SIM_CampaignBattleManager.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignFleetMerger.h"
#include "campaign/sim/SIM_CampaignScreenHooks.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GInstanceList.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {
// Points to the icon whose drag is in progress, or is null. It is shared by all icons, and
// OnDragEnd uses it to tell whether a drop belongs to this icon.
GUI_PlayerFleetIcon* g_dragged = nullptr;

GInstanceList<GUI_PlayerFleetIcon>& List()
{
    // The list is constructed on the first call, so it exists before the first icon adds itself.
    static GInstanceList<GUI_PlayerFleetIcon> list;
    return list;
}

float Distance(float ax, float ay, float bx, float by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}
} // namespace

GUI_PlayerFleetIcon::GUI_PlayerFleetIcon(SIM_CampaignFleet* fleet) : m_fleet(fleet)
{
    kind = FLEET;
    draggable = true;
    // A fleet with no ships gets no hull picture and draws only the small sprite.
    m_empty = !fleet || fleet->GetShips().empty();
    showLargeIcon = !m_empty;
    if (!m_empty)
        if (SIM_ShipDesign* design = fleet->GetMostExpensiveDesign(); design && design->GetHull())
            m_large.SetTexture(design->GetHull()->GetSprite());
    m_small.SetTexture("fleeticons.dds");
    m_small.SetFrame(2, 4);
    m_battleText = GetString("FLEETICON_BATTLEPENDING");
    m_movedText = GetString("FLEETICON_MOVED");
    List().Add(this);
    SetName("CAMPAIGN_FLEETICON");
    RefreshTooltip();
}

GUI_PlayerFleetIcon::~GUI_PlayerFleetIcon()
{
    // Clearing the shared pointer here keeps it from dangling after this icon is destroyed.
    if (g_dragged == this)
        g_dragged = nullptr;
    List().Remove(this);
}

GUI_PlayerFleetIcon* GUI_PlayerFleetIcon::GetDragged()
{
    return g_dragged;
}

void GUI_PlayerFleetIcon::ForgetDragged()
{
    g_dragged = nullptr;
}

const std::vector<GUI_PlayerFleetIcon*>& GUI_PlayerFleetIcon::GetAll()
{
    return List().Items();
}

void GUI_PlayerFleetIcon::RefreshAll()
{
    for (GUI_PlayerFleetIcon* icon : List())
        icon->RefreshTooltip();
}

// A fleet counts as in battle if it is attacking or appears in any pending battle. A null fleet
// never counts.
bool GUI_PlayerFleetIcon::IsInBattle(const SIM_CampaignFleet* fleet)
{
    if (!fleet)
        return false;
    if (fleet->attacking)
        return true;
    for (const auto& b : SIM_CampaignBattleManager::GetInstance().GetPending())
        if (std::find(b->fleets.begin(), b->fleets.end(), fleet) != b->fleets.end())
            return true;
    return false;
}

// Picks the frame of the 4-frame small sprite: 1 in battle, 0 once a ship has moved, 2 otherwise.
// Battle takes precedence over moved.
int GUI_PlayerFleetIcon::SmallFrame() const
{
    if (IsInBattle(GetFleet()))
        return 1;
    return GetFleet() && GetFleet()->HasMovedShip() ? 0 : 2;
}

void GUI_PlayerFleetIcon::RefreshTooltip()
{
    if (!GetFleet())
        return;
    // The tooltip is rebuilt from scratch each time, so an old status line never stays. It uses
    // the same order of precedence as SmallFrame.
    m_tooltip = std::make_unique<GUI_Tooltip>(GetFleet()->GetName(), 20);
    if (IsInBattle(GetFleet()))
        m_tooltip->AddLine(m_battleText);
    else if (GetFleet()->HasMovedShip())
        m_tooltip->AddLine(m_movedText);
}

// Only records the press. Draw decides on release whether it was a click, from how far the mouse
// moved.
bool GUI_PlayerFleetIcon::OnLeftClick(float x, float y)
{
    if (!Contains(x, y))
        return false;
    m_pressed = true;
    m_pressX = x;
    m_pressY = y;
    return true;
}

void GUI_PlayerFleetIcon::StartDrag()
{
    // No new drag starts while the cursor already carries a window.
    if (GUI_Cursor::GetInstance().GetDraggedWindow())
        return;
    g_dragged = this;
    // m_dragStarted stays false until the pointer moves more than kDragPixels from this point, so
    // a plain click never lights up move targets.
    m_dragStarted = false;
    const CInput& input = CInput::GetInstance();
    m_dragStartX = input.GetMouseX();
    m_dragStartY = input.GetMouseY();
    GUI_WindowBase::StartDrag();
    GUI_Sounds::GetInstance().PlayGuiSound(0);
}

void GUI_PlayerFleetIcon::UpdatePreview()
{
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    // A fleet that has already moved a ship this turn gets no preview arrow.
    if (!map || !GetFleet() || GetFleet()->HasMovedShip())
        return;
    GUI_Encounter* under = map->FindHighlightedEncounterUnderMouse();
    // There is no arrow to the fleet's own location. A player-owned target previews a move; any
    // other target previews an attack.
    if (!under || under->GetEncounter() == GetFleet()->location)
        return;
    GUI_CampaignAttackArrow::GetInstance().SetPreview(
        GetFleet()->location, under->GetEncounter(),
        under->IsPlayerOwned() ? GUI_CampaignAttackArrow::MOVE : GUI_CampaignAttackArrow::ATTACK);
}

void GUI_PlayerFleetIcon::Draw()
{
    const CInput& input = CInput::GetInstance();
    if (g_dragged == this && m_dragging) {
        UpdatePreview();
        if (!m_dragStarted &&
            Distance(input.GetMouseX(), input.GetMouseY(), m_dragStartX, m_dragStartY) > kDragPixels) {
            m_dragStarted = true;
            if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
                map->HighlightMoveTargets(GetFleet() ? GetFleet()->location : nullptr);
        }
    }
    D3DEngine::GetInstance().SetNormalBlend();
    m_small.SetFrame(SmallFrame(), 4);
    GUI_EncounterIcon::Draw();
    // The hull picture covers 75% of the icon box and takes the small icon's fade as its alpha;
    // for example, m_smallAlpha 0.5 truncates to an alpha byte of 127.
    if (m_smallAlpha > 0.0f && showLargeIcon && !m_large.GetTextureName().empty() && SmallShown()) {
        const float cx = (left + right) * 0.5f;
        const float cy = (top + bottom) * 0.5f;
        m_large.SetSize((right - left) * 0.75f, (bottom - top) * 0.75f);
        m_large.PlaceCentred(cx, cy);
        m_large.SetColour((static_cast<uint32_t>(m_smallAlpha * 255.0f) << 24) | 0xFFFFFFu);
        // Flat colour is switched on only around the hull draw and switched off again afterwards.
        BeforeLargeIcon();
        m_large.Draw();
        AfterLargeIcon();
    }
    // A release within kClickPixels of the press point counts as a click and opens the fleet
    // details. A longer movement is treated as a drag and does nothing here.
    if (m_pressed && !input.IsLeftButtonDown()) {
        m_pressed = false;
        if (Distance(input.GetMouseX(), input.GetMouseY(), m_pressX, m_pressY) < kClickPixels)
            SIM_CampaignScreenHooks::Get().ShowFleetDetails(GetFleet());
    }
}

void GUI_PlayerFleetIcon::BeforeLargeIcon()
{
    D3DEngine::GetInstance().SetFlatColour(true);
}

void GUI_PlayerFleetIcon::AfterLargeIcon()
{
    D3DEngine::GetInstance().SetFlatColour(false);
}

void GUI_PlayerFleetIcon::EndDrag()
{
    m_dragging = false;
    // Both the merge path and the normal drop path clear the shared pointer and the target
    // highlights through this method.
    g_dragged = nullptr;
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
        map->HighlightMoveTargets(nullptr);
}

void GUI_PlayerFleetIcon::OnDragEnd()
{
    // The cursor and the window's own drag both report the release: once is enough.
    if (g_dragged != this)
        return;
    GUI_Sounds& sounds = GUI_Sounds::GetInstance();
    sounds.PlayGuiSound(0);
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    // The first other icon under the mouse whose fleet shares this fleet's location becomes the
    // merge partner. Icons of fleets elsewhere are skipped.
    for (GUI_PlayerFleetIcon* other : List()) {
        if (other == this || !other->IsMouseOver() || !other->GetFleet() || !GetFleet())
            continue;
        if (other->GetFleet()->location != GetFleet()->location)
            continue;
        sounds.PlayGuiSound(0);
        SIM_CampaignFleetMerger::SetMergePair(GetFleet(), other->GetFleet());
        EndDrag();
        GUI_Encounter::RefreshAll();
        return;
    }
    // A fleet that has moved, cannot move, or was dropped away from any encounter only gets its
    // encounter rows refreshed. An immobile fleet also starts its tutorial.
    if (!GetFleet() || GetFleet()->HasMovedShip()) {
        GUI_Encounter::RefreshAll();
    } else if (GetFleet()->IsImmobile()) {
        GUI_Encounter::RefreshAll();
        GUI_Tutorial::GetInstance().LaunchTutorial("CAMPAIGN_FLEET_ENTIRELY_UNMOVABLE");
    } else if (!map || !map->IsIconOverEncounter(this)) {
        GUI_Encounter::RefreshAll();
    }
    // The dropped icon may belong to a planet that rebuilds its row: it is
    // only touched before that happens.
    EndDrag();
    GUI_Encounter::RefreshAll();
}
