/*
 * Places, selects, drags and deletes the ship icons on the deployment map, for both the deployment
 * screen and the campaign deployment. Each icon holds a shared deployed ship and keeps its
 * position twice, on the map and on screen, writing map moves back into the ship. Every icon joins
 * a file-wide list when built, and the file-level pointers to the dragged and last clicked icon
 * are cleared when that icon dies. A left press selects icons and arms them to drag; UpdateIcon,
 * run while drawing, moves them with the pointer, snaps them to a free grid point and drops them
 * when the button goes up. Deletions are only queued, and the icons are freed after the frame's
 * drawing loops by ProcessPendingIconDeletions.
 */
#include "prep/GUI_DeploymentIcon.h"

#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/TextHelpers.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_RCMenuBase.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_DeployedShipModuleIcon.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIconRCMenu.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentShipDetails.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_RandomShipName.h"
#include "prep/GUI_RangeBehaviorEditor.h"
#include "prep/GUI_SquadronSize.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cmath>

// Each index is a cell of a 4x4 grid read row by row, and its value is the rank of the squadron
// member drawn there; SquadronCells skips ranks at or above the quantity. A squadron of 3
// therefore fills indexes 9, 5 and 6 (ranks 0, 1, 2).
const int GUI_DeploymentIcon::kSquadronLayout[16] = {12, 4, 6, 13, 8, 1, 2, 10, 9, 0, 3, 11, 14, 5, 7, 15};

namespace {
// Every live icon: the constructor adds it and the destructor removes it. Drawing and hit tests
// follow this list's order, which SortDeploymentIcons groups by texture.
GInstanceList<GUI_DeploymentIcon> g_icons;
// Icons queued for deletion; they are still in g_icons and still drawn until
// ProcessPendingIconDeletions frees them.
GInstanceList<GUI_DeploymentIcon> g_pending;
// The icon that was pressed; it decides when the whole dragged group drops, and
// DrawDeploymentIcons skips it so that DrawDraggedDeploymentIcon can draw it on its own.
GUI_DeploymentIcon* g_current = nullptr;
// Lets a double click count only when both clicks hit the same icon; a click off every ship clears
// it.
GUI_DeploymentIcon* g_lastClicked = nullptr;
// The details window showed a ship now waiting to be deleted: another ship
// takes its place once the deletions are done.
bool g_detailsLostShip = false;
// Hooks the campaign deployment sets; while they are null the campaign cases do nothing.
CampaignIconRemoved g_campaignRemoved = nullptr;
CampaignPickerContains g_campaignPicker = nullptr;

bool CtrlHeld()
{
    const CInput& input = CInput::GetInstance();
    return input.IsKeyDown(KEY_LCONTROL) || input.IsKeyDown(KEY_RCONTROL);
}

void PlayGui(int index)
{
    GUI_Sounds::GetInstance().PlayGuiSound(index);
}

// The campaign deployment keeps no unsaved fleet of its own.
void MarkFleetChanged(const GUI_DeploymentIcon* icon)
{
    if (icon->owner == GUI_DeploymentIcon::DEPLOYMENT_SCREEN)
        GUI_DeploymentTools::GetInstance().MarkFleetChanged();
}

// The larger side of the hull before the map scale, or 0 without a design or hull, so such an icon
// falls back to the minimum size.
float HullSize(const SIM_ShipDesign* design)
{
    const SIM_ShipHull* hull = design ? design->GetHull() : nullptr;
    return hull ? std::max(hull->GetWidth(), hull->GetHeight()) : 0.0f;
}
} // namespace

// The owner is fixed for the icon's life and decides whether fleet changes, tutorial events and
// the picker test apply.
GUI_DeploymentIcon::GUI_DeploymentIcon(int ownerScreen) : owner(ownerScreen)
{
    SetName("deploymenticon");
    g_icons.Add(this);
}

// Clears every file-level reference to this icon so that no list or pointer outlives it; the ship
// itself is only released with the shared pointer.
GUI_DeploymentIcon::~GUI_DeploymentIcon()
{
    delete m_tooltip;
    g_icons.Remove(this);
    g_pending.Remove(this);
    if (g_current == this)
        g_current = nullptr;
    if (g_lastClicked == this)
        g_lastClicked = nullptr;
}

// The design has to be found before the circles, the position and the tooltip are built, because
// all three read it. Without a design or hull the current texture name is kept.
void GUI_DeploymentIcon::SetDeployedShip(std::shared_ptr<SIM_DeployedShip> ship)
{
    QLM_ASSERT(ship);
    if (!ship)
        return;
    m_ship = std::move(ship);
    m_design = SIM_ShipDesign::Find(m_ship->design);
    QLM_ASSERT(m_design);
    if (m_design && m_design->GetHull())
        textureName = m_design->GetHull()->GetSprite();
    m_sprite.SetTexture(textureName);
    // For example, scale 0.5 and a 20x30 hull give a 15 pixel sprite, while a tiny hull still gets
    // 4.
    const float side = std::max(4.0f, GUI_DeploymentMap::GetInstance().GetScale() * HullSize(m_design));
    m_sprite.SetSize(side, side);
    m_sprite.SetColour(0xFFC8FFC8u);
    BuildRangeCircles();
    SetMapPosition(m_ship->x, m_ship->y);
    BuildTooltip();
}

// One circle per fitted module whose max_range is non-zero. The radius is map scale × range × the
// scenario's multiplier (1 without a scenario), so scale 0.1, range 800 and multiplier 1.5 give a
// radius of 120 and a 240 pixel sprite.
void GUI_DeploymentIcon::BuildRangeCircles()
{
    m_circles.clear();
    if (!m_design)
        return;
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    const SIM_Scenario* scenario = map.GetScenario();
    const float multiplier = scenario ? scenario->GetWeaponRangeMultiplier() : 1.0f;
    for (const SIM_ShipDesign::FittedModule& module : m_design->GetModules()) {
        const float range = module.moduleType ? module.moduleType->GetConfigFloat("max_range") : 0.0f;
        if (range == 0.0f)
            continue;
        auto circle = std::make_unique<RangeCircle>();
        circle->radius = map.GetScale() * range * multiplier;
        circle->slotIndex = module.slotIndex;
        circle->module = &module;
        circle->sprite.SetTexture("deployment_range.dds");
        circle->sprite.SetSize(2.0f * circle->radius, 2.0f * circle->radius);
        circle->sprite.SetColour(0x10FFFFFFu);
        m_circles.push_back(std::move(circle));
    }
}

// The text is "ship name (design name)", and it uses the raw design string when the design was not
// found. No ship means no tooltip.
void GUI_DeploymentIcon::BuildTooltip()
{
    delete m_tooltip;
    m_tooltip = nullptr;
    if (!m_ship)
        return;
    const std::string designName = m_design ? m_design->GetGuiName() : m_ship->design;
    m_tooltip = new GUI_Tooltip(m_ship->name + " (" + designName + ")", 30);
}

// Any quantity other than 1 counts as a squadron, whose box is 4 cells a side, one cell being
// scale × hull × kSquadronCell. A single ship is at least kMinSize.
float GUI_DeploymentIcon::ElementSize() const
{
    const float scale = GUI_DeploymentMap::GetInstance().GetScale();
    if (m_ship && m_ship->quantity != 1)
        return 4.0f * scale * HullSize(m_design) * kSquadronCell;
    return std::max(kMinSize, scale * HullSize(m_design));
}

// Derives the screen centre from the map point, then places the box's top-left corner so that the
// icon stays centred on that point.
void GUI_DeploymentIcon::SetMapPosition(float x, float y)
{
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    mapX = x;
    mapY = y;
    screenX = map.MapToScreenX(x);
    screenY = map.MapToScreenY(y);
    const float size = ElementSize();
    SetSize(size, size);
    MoveTo(screenX - static_cast<float>(width / 2), screenY - static_cast<float>(height / 2));
}

// Writes the position into the shared ship as well, so the fleet, and the deployment file written
// from it, see the move.
void GUI_DeploymentIcon::ScreenToMap()
{
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    mapX = map.ScreenToMapX(screenX);
    mapY = map.ScreenToMapY(screenY);
    if (m_ship) {
        m_ship->x = mapX;
        m_ship->y = mapY;
    }
}

// The whole box must lie inside the zone, so the centre must stay half a size from each edge: a
// zone from 100 to 300 and a width of 40 allow centres from 120 to 280.
bool GUI_DeploymentIcon::IsInsideZone() const
{
    const GRect& zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    const int halfW = width / 2, halfH = height / 2;
    return static_cast<float>(zone.left + halfW) <= screenX && screenX <= static_cast<float>(zone.right - halfW) &&
           static_cast<float>(zone.top + halfH) <= screenY && screenY <= static_cast<float>(zone.bottom - halfH);
}

// Returns RGB only; DrawShape puts the alpha above it. Being outside the zone overrides both
// selection and picking.
uint32_t GUI_DeploymentIcon::StateColour() const
{
    if (!IsInsideZone())
        return 0xFFC8C8u;
    const CInput& input = CInput::GetInstance();
    const bool picking = GUI_DeploymentTools::GetInstance().pickMode == 1 &&
                         Contains(input.GetMouseX(), input.GetMouseY());
    if (selected || picking)
        return 0xFFFFFFu;
    return 0xC8FFC8u;
}

// The result is indexed by rank and holds the screen centre of each member's cell, on a 4x4 grid
// centred on the icon. Quantities are clamped to 0..16. With a cell of 10 and screenX 200, the
// left edge is 180 and column 1's centre is 195.
std::vector<std::pair<int, int>> GUI_DeploymentIcon::SquadronCells() const
{
    std::vector<std::pair<int, int>> cells;
    const int quantity = m_ship ? m_ship->quantity : 1;
    const float cell = GUI_DeploymentMap::GetInstance().GetScale() * HullSize(m_design) * kSquadronCell;
    const float l = screenX - 2.0f * cell, t = screenY - 2.0f * cell;
    cells.resize(static_cast<size_t>(std::clamp(quantity, 0, 16)));
    for (int i = 0; i < 16; ++i) {
        const int rank = kSquadronLayout[i];
        if (rank >= quantity)
            continue;
        const int column = i % 4, row = i / 4;
        cells[static_cast<size_t>(rank)] = {static_cast<int>(l + cell / 2.0f + static_cast<float>(column) * cell),
                                            static_cast<int>(t + cell / 2.0f + static_cast<float>(row) * cell)};
    }
    return cells;
}

// Does nothing while another icon is dragging. While an order waits for its target, the click only
// picks this ship.
bool GUI_DeploymentIcon::OnLeftClick(float x, float y)
{
    if ((g_current && g_current->dragging) || !Contains(x, y))
        return false;
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    if (tools.pickMode == 1) {
        tools.Pick(this);
        PlayGui(4);
        return true;
    }
    PlayGui(0);
    GUI_Tutorial::GetInstance().ReportEvent("SELECTSHIP", "SHIPDETAILS");
    bool deselected = false;
    // Without Ctrl an unselected icon replaces the selection and with Ctrl it joins it; Ctrl on a
    // selected icon deselects it and closes the details window if it shows this ship.
    if (!selected) {
        GUI_DeploymentDetails::Open(m_ship.get());
        if (!CtrlHeld()) {
            ClearDeploymentSelection();
            // ClearDeploymentSelection closes the details window, so it is opened again for this
            // ship.
            GUI_DeploymentDetails::Open(m_ship.get());
        }
    } else if (CtrlHeld()) {
        selected = false;
        deselected = true;
        if (GUI_DeploymentDetails::GetShown() == m_ship.get())
            GUI_DeploymentDetails::Close();
    }
    // A double click on the icon clicked last selects every ship of its design instead of starting
    // a drag.
    if (!deselected && CInput::GetInstance().IsDoubleClick() && g_lastClicked == this && m_ship) {
        SelectDeploymentIconsOfDesign(m_ship->design);
        return true;
    }
    if (!deselected)
        SelectDeploymentIcon(this, x, y);
    g_lastClicked = this;
    return true;
}

// Runs each frame from Draw. An icon that is not dragging only shows its tooltip and the hand
// cursor, and only when no right-click menu is open and the windows allow hovering.
void GUI_DeploymentIcon::UpdateIcon()
{
    ScreenToMap();
    const CInput& input = CInput::GetInstance();
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    if (!dragging) {
        if (!GUI_RCMenuBase::GetOpen() && GUI_WindowManager::GetInstance().MayHover(nullptr) && Contains(mx, my)) {
            if (m_tooltip) {
                m_tooltip->CheckShowTime(*this);
            }
            GUI_Cursor::GetInstance().SetHand();
        }
        return;
    }
    // A ship pressed only to see its orders stays where it stands, off the
    // grid too; once the pointer moves it is dragged (a new ship always is).
    if (!dragMoved && !newlyPlaced && mx == pressX && my == pressY) {
        SetSize(ElementSize(), ElementSize());
        MoveTo(screenX - static_cast<float>(width / 2), screenY - static_cast<float>(height / 2));
        if (!input.IsLeftButtonDown() && g_current == this)
            DropDraggedDeploymentIcons();
        return;
    }
    // The new position is the pointer minus the press offset. Snap then moves it to a grid point
    // that the callback reports free, meaning no icon outside the drag rounds to it. Icons dragged
    // together do not block each other.
    dragMoved = true;
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    // The map position before this frame's move, which is handed to Snap.
    const GUI_DeploymentZone::Point previous{mapX, mapY};
    screenX = mx - dragOffsetX;
    screenY = my - dragOffsetY;
    ScreenToMap();
    const GUI_DeploymentZone::Point snapped =
        GUI_DeploymentZone::GetInstance().Snap(mapX, mapY, previous, [this](int x, int y) {
            for (const GUI_DeploymentIcon* other : g_icons) {
                if (other == this || other->dragging)
                    continue;
                if (static_cast<int>(std::lround(other->mapX)) == x && static_cast<int>(std::lround(other->mapY)) == y)
                    return true;
            }
            return false;
        });
    // The snapped point is converted back to screen, and ScreenToMap stores it in the ship in
    // place of the unsnapped one.
    screenX = map.MapToScreenX(snapped.x);
    screenY = map.MapToScreenY(snapped.y);
    ScreenToMap();
    SetSize(ElementSize(), ElementSize());
    MoveTo(screenX - static_cast<float>(width / 2), screenY - static_cast<float>(height / 2));

    // Only the pressed icon's release drops the group; a carried icon no longer drops on release.
    if (!input.IsLeftButtonDown() && g_current == this && !carried) {
        // A new ship let go where it was picked up waits for a click on the map.
        GUI_DeploymentDesignPicker* picker = GUI_DeploymentDesignPicker::GetOpen();
        const bool overPicker = owner == DEPLOYMENT_SCREEN ? picker && picker->Contains(mx, my)
                                : owner == CAMPAIGN_DEPLOYMENT ? g_campaignPicker && g_campaignPicker(mx, my)
                                                               : false;
        if (newlyPlaced && overPicker) {
            carried = true;
            return;
        }
        DropDraggedDeploymentIcons();
    }
}

// An icon dropped outside the zone is queued for deletion, which removes a moved ship from the
// fleet and discards a new one.
void GUI_DeploymentIcon::Drop()
{
    dragging = false;
    carried = false;
    if (!IsInsideZone()) {
        QueueDeploymentIconDeletion(this);
        newlyPlaced = false;
        return;
    }
    // Moved, as the deployment file would tell.
    if (RoundToInt(mapX) != RoundToInt(dragFromMapX) || RoundToInt(mapY) != RoundToInt(dragFromMapY))
        MarkFleetChanged(this);
    // Sound and lessons only for a new ship on the deployment screen.
    if (newlyPlaced && owner == DEPLOYMENT_SCREEN) {
        PlayGui(4);
        GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
        if (tutorial.IsWaitingFor("DRAGSHIP"))
            tutorial.ReportEvent("DRAGSHIP", "ADDED_NEW_SHIP");
        else if (APP_UsageMetrics::GetInstance().GetEventCount("depscreenactivated") == 2)
            tutorial.LaunchTutorial("DEPICON_RCMENU");
        if (tutorial.IsWaitingFor("HITBUDGET") && !AnyShipIconAvailable())
            tutorial.ReportEvent("HITBUDGET", "BUDGET_REACHED");
    }
    newlyPlaced = false;
}

// Puts the alpha into the top byte, so 255 with StateColour's RGB gives 0xFF followed by that RGB.
// Resizing the box on every draw keeps hit tests in step with the map scale.
void GUI_DeploymentIcon::DrawShape(int alphaValue)
{
    alpha = alphaValue;
    if (!m_ship)
        return;
    const uint32_t colour = (static_cast<uint32_t>(alphaValue) << 24) | StateColour();
    m_sprite.SetColour(colour);
    m_sprite.SetAngle(m_ship->angle);
    const float scale = GUI_DeploymentMap::GetInstance().GetScale();
    if (m_ship->quantity == 1) {
        const float side = std::max(kMinSize, scale * HullSize(m_design));
        SetSize(side, side);
        MoveTo(screenX - static_cast<float>(width / 2), screenY - static_cast<float>(height / 2));
        m_sprite.SetSize(side, side);
        m_sprite.PlaceCentred(screenX, screenY);
        m_sprite.Draw();
        return;
    }
    // A squadron's box is 4 cells a side, and each member gets a sprite at least 4 pixels wide,
    // drawn at its cell.
    const float cell = scale * HullSize(m_design) * kSquadronCell;
    SetSize(4.0f * cell, 4.0f * cell);
    MoveTo(screenX - static_cast<float>(width / 2), screenY - static_cast<float>(height / 2));
    m_sprite.SetSize(std::max(4.0f, scale * HullSize(m_design)), std::max(4.0f, scale * HullSize(m_design)));
    for (const auto& [x, y] : SquadronCells()) {
        m_sprite.PlaceCentred(static_cast<float>(x), static_cast<float>(y));
        m_sprite.Draw();
    }
}

bool GUI_DeploymentIcon::IsCircleLit(const RangeCircle& circle) const
{
    // A design's module: the circles of its type on the ship whose orders
    // are shown, not on every ship of the design.
    if (const SIM_ShipModuleType* type = GUI_DeployedShipModuleIcon::GetHoveredType())
        return circle.module && circle.module->moduleType == type && m_ship &&
               GUI_DeploymentDetails::GetShown() == m_ship.get();
    // A campaign ship's module: only on that ship's own icon.
    const int index = GUI_DeployedShipModuleIcon::GetHoveredModuleIndex();
    const GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen();
    return index >= 0 && circle.slotIndex == index && m_ship && box && box->GetCampaignShip() &&
           box->GetCampaignShip()->id == m_ship->shipId;
}

void GUI_DeploymentIcon::DrawRangeCircles()
{
    const GRect& clip = GUI_DeploymentMap::GetInstance().GetRect();
    // Faint guides on the map around the ship, not figures: a lesson may
    // stand across them.
    const TextLayoutRecorder::Ground guides;
    for (const auto& circle : m_circles) {
        // Resized and recentred on every draw, so the circles follow both drags and the map scale.
        circle->sprite.SetColour(IsCircleLit(*circle) ? 0x80FFFFFFu : 0x10FFFFFFu);
        circle->sprite.SetSize(2.0f * circle->radius, 2.0f * circle->radius);
        circle->sprite.PlaceCentred(screenX, screenY);
        circle->sprite.DrawClipped(clip);
    }
}

void GUI_DeploymentIcon::Draw()
{
    // Updates before drawing, so a drag shows this frame's position, or the drop if the button
    // went up.
    UpdateIcon();
    DrawShape(255);
    if (m_tooltip)
        m_tooltip->Draw();
}

// ---------------------------------------------------------------------------
// The icon list

const std::vector<GUI_DeploymentIcon*>& GetDeploymentIcons()
{
    return g_icons.Items();
}

GUI_DeploymentIcon* GetCurrentDeploymentIcon()
{
    return g_current;
}

GUI_DeploymentIcon* GetLastClickedDeploymentIcon()
{
    return g_lastClicked;
}

// A ship whose design is not found gets no icon but stays in the fleet. Icons are owned by the
// list and freed by the deletion functions.
void CreateDeploymentIcons(SIM_DeployedFleet& fleet)
{
    for (const SIM_DeployedFleet::ShipPtr& ship : fleet.GetShips()) {
        if (!SIM_ShipDesign::Find(ship->design))
            continue;
        auto* icon = new GUI_DeploymentIcon(GUI_DeploymentIcon::DEPLOYMENT_SCREEN);
        icon->SetDeployedShip(ship);
    }
    SortDeploymentIcons();
}

// Arms every selected icon to drag from the same press. Each keeps its offset from the pointer, so
// the group moves rigidly: a press at (100,100) on an icon at (130,90) gives an offset of
// (-30,10), and with the pointer at (150,100) the icon sits at (180,90).
void SelectDeploymentIcon(GUI_DeploymentIcon* icon, float x, float y)
{
    if (!icon)
        return;
    g_current = icon;
    if (!icon->selected && !GUI_DeploymentDetails::IsOpen())
        GUI_DeploymentDetails::Open(icon->GetShip());
    icon->selected = true;
    for (GUI_DeploymentIcon* each : g_icons) {
        if (!each->selected)
            continue;
        each->dragging = true;
        each->dragOffsetX = x - each->screenX;
        each->dragOffsetY = y - each->screenY;
        each->pressX = x;
        each->pressY = y;
        // The drag start, which Drop compares against to decide whether the fleet changed.
        each->dragFromMapX = each->mapX;
        each->dragFromMapY = each->mapY;
        each->dragMoved = false;
    }
}

void ClearDeploymentSelection()
{
    for (GUI_DeploymentIcon* icon : g_icons)
        icon->selected = false;
    GUI_DeploymentDetails::Close();
}

// The first match in list order is the ship shown in the details window.
void SelectDeploymentIconsOfDesign(const std::string& designName)
{
    ClearDeploymentSelection();
    for (GUI_DeploymentIcon* icon : g_icons) {
        if (!icon->GetShip() || icon->GetShip()->design != designName)
            continue;
        icon->selected = true;
        if (!GUI_DeploymentDetails::IsOpen())
            GUI_DeploymentDetails::Open(icon->GetShip());
    }
}

void SelectDeploymentIconsCarrying(const std::string& moduleType)
{
    ClearDeploymentSelection();
    for (GUI_DeploymentIcon* icon : g_icons) {
        const SIM_ShipDesign* design = icon->GetShip() ? SIM_ShipDesign::Find(icon->GetShip()->design) : nullptr;
        // A ship whose design is missing, or that carries no module of that type, is skipped.
        if (!design || design->CountModulesByTypeName(moduleType) < 1)
            continue;
        icon->selected = true;
        if (!GUI_DeploymentDetails::IsOpen())
            GUI_DeploymentDetails::Open(icon->GetShip());
    }
}

// Returns the first icon in list order with that id, or null.
GUI_DeploymentIcon* FindDeploymentIconByShipId(int shipId)
{
    for (GUI_DeploymentIcon* icon : g_icons)
        if (icon->GetShip() && icon->GetShip()->shipId == shipId)
            return icon;
    return nullptr;
}

GUI_DeploymentIcon* FindDeploymentIconOf(const SIM_DeployedShip* ship)
{
    for (GUI_DeploymentIcon* icon : g_icons)
        if (ship && icon->GetShip() == ship)
            return icon;
    return nullptr;
}

// The window follows both the ship and its icon; ending the icon's lifetime, as
// QueueDeploymentIconDeletion does, closes it.
void FollowPlacedShip(GUI_WindowBase& window, const SIM_DeployedShip* ship)
{
    if (!ship)
        return;
    window.Follow(ship->lifetime);
    if (const GUI_DeploymentIcon* icon = FindDeploymentIconOf(ship))
        window.Follow(icon->lifetime);
}

std::vector<GUI_DeploymentIcon*> GetSelectedDeploymentIcons()
{
    std::vector<GUI_DeploymentIcon*> out;
    for (GUI_DeploymentIcon* icon : g_icons)
        if (icon->selected)
            out.push_back(icon);
    return out;
}

// Only the icon whose centre is nearest the click, within 999 pixels, is tried, and its
// OnLeftClick still needs the point inside it. The current icon is left out unless an order is
// waiting for its target.
bool OnDeploymentMapClick(float x, float y)
{
    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    GUI_DeploymentIcon* best = nullptr;
    float bestDistance = 999.0f;
    // While an order waits for its ship any ship may be picked, the current
    // one included.
    const bool picking = GUI_DeploymentTools::GetInstance().pickMode == 1;
    for (GUI_DeploymentIcon* icon : g_icons) {
        if (icon == g_current && !picking)
            continue;
        const float cx = static_cast<float>(icon->left + icon->right) / 2.0f;
        const float cy = static_cast<float>(icon->top + icon->bottom) / 2.0f;
        const float d = std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y));
        if (d < bestDistance) {
            bestDistance = d;
            best = icon;
        }
    }
    if (best && best->OnLeftClick(x, y)) {
        screen.ClearPlacingGhost();
        return true;
    }
    g_lastClicked = nullptr;
    if (GUI_DeploymentTools::GetInstance().pickMode == 1) {
        // Off every ship: an order still without its ship is dropped, one
        // aimed at a ship already keeps it.
        for (GUI_DeploymentIcon* icon : g_icons) {
            if (!icon->selected || !icon->GetShip())
                continue;
            const size_t before = icon->GetShip()->orders.GetOrders().size();
            icon->GetShip()->orders.RemoveUntargetedShipOrders();
            if (icon->GetShip()->orders.GetOrders().size() != before)
                MarkFleetChanged(icon);
        }
    } else {
        ClearDeploymentSelection();
    }
    // A click on empty map places the design waiting to be placed, but only while GetAvailability
    // returns 0 for it; otherwise that design is cleared.
    const SIM_ShipDesign* ghost = screen.GetPlacingGhost();
    if (ghost && screen.GetAvailability(ghost) == 0) {
        screen.PlaceShip(ghost, x, y);
        return true;
    }
    screen.ClearPlacingGhost();
    return false;
}

void OnDeploymentMapRightClick(float x, float y)
{
    // The first icon in list order that contains the point gets the menu.
    for (GUI_DeploymentIcon* icon : g_icons) {
        if (icon->Contains(x, y)) {
            OpenDeploymentIconMenu(icon);
            return;
        }
    }
}

void SetCampaignIconRemovedHandler(CampaignIconRemoved handler)
{
    g_campaignRemoved = handler;
}

void SetCampaignPickerArea(CampaignPickerContains contains)
{
    g_campaignPicker = contains;
}

// A duplicate request is ignored. The icon stays listed, and keeps its ship through the shared
// pointer, until ProcessPendingIconDeletions frees it.
void QueueDeploymentIconDeletion(GUI_DeploymentIcon* icon)
{
    if (!icon || g_pending.Contains(icon))
        return;
    g_pending.Add(icon);
    // The dialogs that work on the placed ship (naming, squadron size, its
    // menu, the order picker and editor) follow the icon and close now.
    icon->lifetime.End();
    icon->selected = false;
    icon->dragging = false;
    // Other ships' orders aimed at this ship are removed before it leaves the fleet.
    if (SIM_DeployedShip* ship = icon->GetShip()) {
        for (GUI_DeploymentIcon* other : g_icons)
            if (other != icon && other->GetShip())
                other->GetShip()->orders.RemoveOrdersTargeting(*ship);
    }
    if (icon->owner == GUI_DeploymentIcon::CAMPAIGN_DEPLOYMENT && g_campaignRemoved)
        g_campaignRemoved(icon);
    if (icon->owner == GUI_DeploymentIcon::DEPLOYMENT_SCREEN) {
        GUI_DeploymentGUI::GetInstance().RemoveShipFromFleet(icon->GetShip());
        if (GUI_DeploymentDetails::GetShown() == icon->GetShip()) {
            GUI_DeploymentDetails::Close();
            // Remembered, so that once the deletions are done another ship can fill the details
            // window.
            g_detailsLostShip = true;
        }
    }
    if (g_current == icon)
        g_current = nullptr;
    MarkFleetChanged(icon);
}

void DeleteSelectedDeploymentIcons()
{
    // Works on a copy of the selection, so clearing flags while queueing does not skip any icon.
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons())
        QueueDeploymentIconDeletion(icon);
}

void ProcessPendingIconDeletions()
{
    // One sound per batch of deletions, however many icons it holds.
    if (g_pending.empty())
        return;
    PlayGui(6);
    bool detailsShowedOne = g_detailsLostShip;
    g_detailsLostShip = false;
    // Copies and clears the queue before deleting, because each destructor also removes its icon
    // from g_pending.
    const std::vector<GUI_DeploymentIcon*> pending = g_pending.Items();
    g_pending.Clear();
    for (GUI_DeploymentIcon* icon : pending) {
        if (GUI_DeploymentDetails::GetShown() == icon->GetShip())
            detailsShowedOne = true;
        delete icon;
    }
    // If the details window showed a deleted ship, it shows the first remaining icon's ship
    // instead.
    if (detailsShowedOne && !g_icons.empty()) {
        g_icons.front()->selected = true;
        GUI_DeploymentDetails::Open(g_icons.front()->GetShip());
    }
    if (g_icons.size() > 1)
        SortDeploymentIcons();
}

// Unlike the queued path, this removes nothing from the fleet, plays no sound and reopens no
// details window; the ships are detached before their icons are deleted.
void DeleteAllDeploymentIcons()
{
    const std::vector<GUI_DeploymentIcon*> all = g_icons.Items();
    for (GUI_DeploymentIcon* icon : all) {
        icon->DetachShip();
        delete icon;
    }
    g_icons.Clear();
    g_pending.Clear();
    g_detailsLostShip = false;
    g_current = nullptr;
    g_lastClicked = nullptr;
}

// A stable sort, so ships sharing a texture keep their relative order and are drawn together.
void SortDeploymentIcons()
{
    g_icons.StableSort([](const GUI_DeploymentIcon* a, const GUI_DeploymentIcon* b) {
        return a->textureName < b->textureName;
    });
}

void DropDraggedDeploymentIcons()
{
    // A held ship is drawn over every window and lands beneath them from
    // the next frame: the lessons look again there, where it now shows.
    if (g_current)
        GUI_TutorialWindow::NoteInput();
    // g_current is cleared before any drop, so the loop ends the drag for the whole group.
    g_current = nullptr;
    const std::vector<GUI_DeploymentIcon*> all = g_icons.Items();
    for (GUI_DeploymentIcon* icon : all)
        if (icon->dragging)
            icon->Drop();
}

// Draw order: order lines from each ship to the icon of every target it aims at, then range
// circles for selected ships, the range preview, and the flat pass and textured pass described
// below. Queued deletions run last.
void DrawDeploymentIcons()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    for (GUI_DeploymentIcon* icon : g_icons) {
        if (!icon->GetShip())
            continue;
        for (const auto& order : icon->GetShip()->orders.GetOrders()) {
            if (order->shipId == -1)
                continue;
            const GUI_DeploymentIcon* target = FindDeploymentIconByShipId(order->shipId);
            if (target)
                engine.DrawLine(static_cast<float>(icon->left + icon->right) / 2.0f,
                                static_cast<float>(icon->top + icon->bottom) / 2.0f,
                                static_cast<float>(target->left + target->right) / 2.0f,
                                static_cast<float>(target->top + target->bottom) / 2.0f, 0xFFFFFFFFu);
        }
    }
    for (GUI_DeploymentIcon* icon : g_icons)
        if (icon->selected && icon->GetShip())
            icon->DrawRangeCircles();
    // Under the ships, on every screen that places them.
    GUI_RangeBehaviorEditor::DrawRangePreview();
    // Each hull as a silhouette in its state's colour, then its picture
    // over it at half strength, so the colour still shows through.
    const std::vector<GUI_DeploymentIcon*> all = g_icons.Items();
    engine.SetFlatColour(true);
    // Works on a copy, because Draw runs UpdateIcon, which may drop icons and queue them for
    // deletion.
    for (GUI_DeploymentIcon* icon : all)
        if (icon != g_current)
            icon->Draw();
    engine.SetFlatColour(false);
    for (GUI_DeploymentIcon* icon : all)
        if (icon != g_current)
            icon->DrawShape(GUI_DeploymentIcon::kTexturedAlpha);
    ProcessPendingIconDeletions();
}

namespace {
// Icons as their flat shape in their state's colour, opaque.
template <class Icons>
void DrawFlatShapes(const Icons& icons)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetFlatColour(true);
    for (GUI_DeploymentIcon* icon : icons)
        icon->DrawShape(255);
    engine.SetFlatColour(false);
}
} // namespace

// UpdateIcon may drop the icon and clear g_current, hence the second check.
void DrawDraggedDeploymentIcon()
{
    if (g_current) {
        g_current->UpdateIcon();
        if (g_current)
            DrawFlatShapes(std::initializer_list<GUI_DeploymentIcon*>{g_current});
    }
    ProcessPendingIconDeletions();
}

// On release this runs the update that drops the group and frees any icon dropped outside the
// zone.
void LetGoDraggedDeploymentIcon()
{
    if (g_current && g_current->dragging) {
        g_current->UpdateIcon();
        ProcessPendingIconDeletions();
    }
}

void DrawDeploymentIconsPlain()
{
    // Every icon at full alpha, the dragged one included, with no order lines or circles.
    DrawFlatShapes(g_icons);
}

void FollowDeploymentSelectionBand()
{
    GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    if (!map.IsSelecting())
        return;
    // Let go, the band has ended where the button went up (GUI_Drag).
    const bool held = map.HoldSelectionBox();
    if (!map.IsSelecting())
        return;
    const CInput& input = CInput::GetInstance();
    map.UpdateSelectionBox(input.GetMouseX(), input.GetMouseY(), held);
    const GRect& band = map.GetSelectionRect();
    // The band reselects icons on every frame, so the selection follows the band as it grows or
    // shrinks.
    SelectDeploymentIconsInRect(band.left, band.top, band.right, band.bottom);
}

// An icon counts when its centre lies inside the band, edges included. A band holding no icon
// returns false and leaves the selection as it was.
bool SelectDeploymentIconsInRect(int l, int t, int r, int b)
{
    std::vector<GUI_DeploymentIcon*> inside;
    for (GUI_DeploymentIcon* icon : g_icons) {
        const int cx = static_cast<int>(std::lround(static_cast<float>(icon->left + icon->right) / 2.0f));
        const int cy = static_cast<int>(std::lround(static_cast<float>(icon->top + icon->bottom) / 2.0f));
        if (cx >= l && cx <= r && cy >= t && cy <= b)
            inside.push_back(icon);
    }
    if (inside.empty())
        return false;
    for (GUI_DeploymentIcon* icon : g_icons)
        icon->selected = false;
    for (GUI_DeploymentIcon* icon : inside) {
        // The details window opens for the first icon inside when it is not already open.
        if (!GUI_DeploymentDetails::IsOpen())
            GUI_DeploymentDetails::Open(icon->GetShip());
        icon->selected = true;
    }
    return true;
}
