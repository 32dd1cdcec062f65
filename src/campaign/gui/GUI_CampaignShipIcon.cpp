/*
 * Draws a campaign ship's tile, routes its clicks, drags and right clicks, and builds the
 * right-click menu for it. A tile that is not being dragged only queues itself in Draw.
 * DrawShipIconBatch later draws every queued tile's frame, then all hulls in flat colour, then the
 * quantity texts and health bars, and empties the queue. A file-scope selected pointer is shared
 * by the tiles, the click handler and the destructor. The menu's rows carry the ship's id rather
 * than a pointer and look the ship up again when clicked.
 */
#include "campaign/gui/GUI_CampaignShipIcon.h"

#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignSquadronSize.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GInstanceList.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

namespace {
// Set by a click through s_clickHandler or by SetSelected, and drawn lit; the destructor of that
// tile clears it.
GUI_CampaignShipIcon* g_selected = nullptr;
// Tiles queued by Draw this frame, waiting for DrawShipIconBatch; a tile being dragged never
// enters it.
GInstanceList<GUI_CampaignShipIcon> g_batch;
} // namespace

int GUI_CampaignHealthBar::SplitX(int left, int right, float value)
{
    // The value scales the bar's width and the product is truncated: left 12, right 52, value 0.75
    // gives 12 + 30 = 42.
    return left + static_cast<int>(static_cast<float>(right - left) * value);
}

void GUI_CampaignHealthBar::Draw()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetTexture(0);
    const int split = SplitX(left, right, m_value);
    engine.FillRect(GRect{left, top, split, bottom}, kIntactColour);
    engine.FillRect(GRect{split, top, right, bottom}, kDamagedColour);
    // The outline goes last, so it covers the edges of both fills.
    engine.DrawRectFrame(GRect{left, top, right, bottom}, kOutlineColour);
}

// Null by default: a click on a tile that cannot be dragged is then claimed but does nothing.
GUI_CampaignShipIcon::ClickHandler GUI_CampaignShipIcon::s_clickHandler = nullptr;

GUI_CampaignShipIcon* GUI_CampaignShipIcon::GetSelected()
{
    return g_selected;
}

void GUI_CampaignShipIcon::SetSelected(GUI_CampaignShipIcon* icon)
{
    g_selected = icon;
}

GUI_CampaignShipIcon::GUI_CampaignShipIcon(SIM_CampaignShip* ship) : m_ship(ship)
{
    QLM_ASSERT(ship);
    m_frame.SetTexture("square_box.dds");
    m_frameLit.SetTexture("square_box_h.dds");
    // Made even without a ship (at 0), so m_health is never null when DrawOverlays uses it.
    m_health = new GUI_CampaignHealthBar(ship ? ship->integrity : 0.0f);
    m_health->visible = false; // drawn with the overlays
    AddChild(m_health);
    // Without a ship the tile has no tooltip, no hull texture, an empty quantity text and keeps
    // m_hasEngines true.
    if (!ship)
        return;
    const SIM_ShipDesign* design = ship->design;
    m_tooltip = std::make_unique<GUI_Tooltip>(ship->name, 20);
    // With no design m_hasEngines keeps its default of true, so no marker is shown.
    if (design) {
        m_tooltip->AddLine(design->GetGuiName());
        if (design->GetHull())
            m_hull.SetTexture(design->GetHull()->GetSprite());
        m_hasEngines = design->CountModulesOfClass("SIM_EngineModule") >= 1;
    }
    // Integrity is a fraction shown as a rounded percent: 0.456 becomes 45.6 and prints as 46%.
    m_tooltip->AddLine(StrFormat("%s: %.0f%%", GetString("CAMPAIGN_ICON_INTEGRITY"), ship->integrity * 100.0f));
    if (!m_hasEngines) {
        m_tooltip->AddLine(GetString("CAMPAIGN_ICON_NOENGINES"));
        m_noEngines.SetTexture("noenginesicon.dds");
        m_noEngines.SetSize(12.0f, 12.0f);
    }
    // Set only here, so a later change to ship->quantity shows only on a tile built after it.
    m_quantityText = StrFormat("%d", ship->quantity);
}

GUI_CampaignShipIcon::~GUI_CampaignShipIcon()
{
    // Clearing both file-scope references keeps GetSelected and the batch from reaching a deleted
    // tile.
    if (g_selected == this)
        g_selected = nullptr;
    g_batch.Remove(this);
}

bool GUI_CampaignShipIcon::OnLeftClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    // Once the point is inside, the click is claimed in every branch, including a fixed tile with
    // no handler.
    if (!draggable && s_clickHandler) {
        g_selected = this;
        s_clickHandler(this);
    } else if (draggable) {
        // A press let go before any update saw it held starts no drag: the
        // update below takes it as the tile let go where it was taken up.
        m_pressedForClick = true;
    }
    return true;
}

bool GUI_CampaignShipIcon::OnRightClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    GUI_CampaignShipRCMenu::Open(this);
    return true;
}

void GUI_CampaignShipIcon::Update()
{
    // The tooltip's timer advances only while no right-click menu is open, the pointer is over the
    // tile and it is not being dragged.
    if (m_tooltip && !GUI_RCMenuBase::GetOpen() && HasPointer() && !m_dragging)
        m_tooltip->CheckShowTime(*this);
    GUI_WindowBase::Update();
    // A pending press is dropped by a drag under way or a hidden tile; otherwise, once the button
    // is found up, it ends in the same OnShipIconDropped call as a finished drag.
    if (m_pressedForClick && (m_dragging || !visible)) {
        m_pressedForClick = false;
    } else if (m_pressedForClick && !CInput::GetInstance().IsLeftButtonDown()) {
        m_pressedForClick = false;
        GUI_CampaignFleetDetails::OnShipIconDropped(this);
    }
}

void GUI_CampaignShipIcon::StartDrag()
{
    GUI_WindowBase::StartDrag();
    // The tile follows the mouse, not its window.
    if (GetParent())
        GetParent()->RemoveChildElement(this);
}

void GUI_CampaignShipIcon::OnDragEnd()
{
    GUI_CampaignFleetDetails::OnShipIconDropped(this);
}

void GUI_CampaignShipIcon::StopDragging()
{
    // The cursor is released only if it holds this tile, so another tile's drag is left alone.
    m_dragging = false;
    if (GUI_Cursor::GetInstance().GetDraggedWindow() == this)
        GUI_Cursor::GetInstance().ClearDraggedWindow();
}

void GUI_CampaignShipIcon::Draw()
{
    if (!visible)
        return;
    if (m_tooltip && HasPointer() && !m_dragging)
        m_tooltip->Draw();
    // Computed here and read by DrawFrame, whether at once or later in the batch.
    m_highlighted = HasPointer() || g_selected == this;
    // A dragged tile draws itself at once in the same three steps as the batch, with its tooltip
    // hidden.
    if (m_dragging) {
        DrawFrame();
        D3DEngine::GetInstance().SetFlatColour(true);
        DrawHull();
        D3DEngine::GetInstance().SetFlatColour(false);
        DrawOverlays();
        return;
    }
    g_batch.Add(this);
}

void GUI_CampaignShipIcon::DrawFrame()
{
    CTexturedSprite& frame = m_highlighted ? m_frameLit : m_frame;
    frame.SetSize(static_cast<float>(width), static_cast<float>(height));
    frame.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + bottom) / 2.0f);
    frame.Draw();
}

void GUI_CampaignShipIcon::DrawHull()
{
    // The hull is inset 12 on each side: on a 64-wide tile it is 40 square.
    const float side = static_cast<float>(width - 24);
    m_hull.SetSize(side, side);
    m_hull.SetColour(0xFFFFFFFFu);
    m_hull.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + bottom) / 2.0f);
    m_hull.Draw();
}

void GUI_CampaignShipIcon::DrawOverlays()
{
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The count goes in a 90-wide box that starts 100 left of the right edge and so ends 10 in
    // from it.
    text.SetText(1, m_quantityText, static_cast<float>(right - 100), static_cast<float>(top + 4), 0xFFFFFFFFu, 90.0f);
    // 12 in from each side and 7 high, 3 above the bottom: rows 54 to 61 of a 64-high tile.
    m_health->SetRect(static_cast<float>(left + 12), static_cast<float>(bottom - 10), static_cast<float>(right - 12),
                      static_cast<float>(bottom - 3));
    m_health->Draw();
    if (!m_hasEngines) {
        // The 12-square marker is centred 16 in from the top-left corner.
        m_noEngines.PlaceCentred(static_cast<float>(left + 16), static_cast<float>(top + 16));
        m_noEngines.Draw();
    }
}

void GUI_CampaignShipIcon::DrawShipIconBatch()
{
    for (GUI_CampaignShipIcon* icon : g_batch)
        icon->DrawFrame();
    // The hulls as white silhouettes, in one state change for all of them.
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetFlatColour(true);
    for (GUI_CampaignShipIcon* icon : g_batch)
        icon->DrawHull();
    engine.SetFlatColour(false);
    for (GUI_CampaignShipIcon* icon : g_batch)
        icon->DrawOverlays();
    // Cleared after all three sweeps, so each frame's queue holds only the tiles drawn that frame;
    // Render then flushes the quantity texts set by DrawOverlays.
    g_batch.Clear();
    LibText::GetInstance().Render();
}

void GUI_CampaignShipRCMenu::PlaceFor(float mouseX, float mouseY, int screenWidth, int screenHeight, float& x,
                                      float& y)
{
    // Both rows stay on the screen.
    PlaceBesidePointer(mouseX, mouseY, screenWidth, screenHeight, kWidth, kHeight, x, y);
}

GUI_CampaignShipRCMenu::GUI_CampaignShipRCMenu(GUI_CampaignShipIcon* icon)
{
    const CInput& input = CInput::GetInstance();
    const D3DEngine& engine = D3DEngine::GetInstance();
    float x = 0.0f, y = 0.0f;
    PlaceFor(input.GetMouseX(), input.GetMouseY(), engine.GetScreenWidth(), engine.GetScreenHeight(), x, y);
    SetRect(x, y, x + kWidth, y + kHeight);
    // The first row sits 28 below the top, as kHeight allows.
    nextRowY = top + 28;
    SIM_CampaignShip* ship = icon ? icon->GetShip() : nullptr;
    if (ship)
        Follow(ship->lifetime);
    SetCaption(ship ? ship->name : std::string());
    // The rows hold the ship's id, or -1 with no ship; a click whose id FindByID no longer finds
    // only closes the menu.
    const auto arg = static_cast<std::intptr_t>(ship ? ship->id : -1);
    auto* details = new GUI_ButtonText("CAMP_RC_SHOWDETAILS", OnShowDetails, arg);
    details->SetTooltip("CAMP_RC_SHOWDETAILS_TOOLTIP");
    AddItem(details);
    m_details = details;
    auto* quantity = new GUI_ButtonText("CAMP_RC_QUANTITY", OnQuantity, arg);
    quantity->SetTooltip("CAMP_RC_QUANTITY_TOOLTIP");
    // Enabled only when the ship, its design and its hull all exist and the hull's class is 2.
    quantity->enabled = ship && ship->design && ship->design->GetHull() && ship->design->GetHull()->GetClass() == 2;
    quantity->SetDisabledReason("CAMP_RC_QUANTITY_NOT_FIGHTER");
    AddItem(quantity);
    m_quantity = quantity;
    GUI_WindowManager::GetInstance().BringToFront(this);
}

void GUI_CampaignShipRCMenu::Open(GUI_CampaignShipIcon* icon)
{
    // Any menu already open is closed before the new one is made.
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen())
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    QLM_ASSERT(icon);
    if (icon)
        new GUI_CampaignShipRCMenu(icon);
}

namespace {
void CloseMenu()
{
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen()) {
        menu->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    }
}
} // namespace

void GUI_CampaignShipRCMenu::OnShowDetails(std::intptr_t shipId)
{
    // The menu closes first, even when the ship is no longer found.
    CloseMenu();
    if (SIM_CampaignShip* ship = SIM_CampaignShip::FindByID(static_cast<int>(shipId)))
        GUI_CampaignShipDetails::Open(ship);
}

void GUI_CampaignShipRCMenu::OnQuantity(std::intptr_t shipId)
{
    CloseMenu();
    if (SIM_CampaignShip* ship = SIM_CampaignShip::FindByID(static_cast<int>(shipId)))
        GUI_CampaignSquadronSize::Open(ship);
}
