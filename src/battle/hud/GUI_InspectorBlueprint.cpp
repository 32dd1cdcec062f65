/*
 * An inspector panel that shows a ship's hull sprite stretched over its whole rect inside a dialog
 * frame. It lightens itself and shows the ship's name as a tooltip while hovered. A click centres
 * the battle camera on the ship.
 */
#include "battle/hud/GUI_InspectorBlueprint.h"

#include "battle/hud/BattleHud.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tooltip.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipHull.h"

namespace {
constexpr float kPanelCorner = 16.0f;
constexpr uint32_t kHoverFill = 0x20FFFFFFu;
} // namespace

GUI_InspectorBlueprint::GUI_InspectorBlueprint(SIM_Ship* ship, float l, float t, float r, float b) : m_ship(ship)
{
    SetRect(l, t, r, b);
    const SIM_ShipHull* hull = ship ? ship->GetHull() : nullptr;
    if (hull)
        m_sprite.SetTexture(hull->GetSprite());
    // The sprite is sized and placed once here, so it fills the rect given to the constructor.
    m_sprite.SetSize(r - l, b - t);
    m_sprite.PlaceCentred((l + r) / 2.0f, (t + b) / 2.0f);
    m_tooltip = new GUI_Tooltip(ship ? ship->name : std::string(), 30);
}

GUI_InspectorBlueprint::~GUI_InspectorBlueprint()
{
    delete m_tooltip;
}

bool GUI_InspectorBlueprint::OnLeftClick(float x, float y)
{
    // Without a ship the click is refused, so it can pass to other windows.
    if (!visible || !Contains(x, y) || !m_ship)
        return false;
    BattleHud::CentreCameraOn(*m_ship);
    return true;
}

void GUI_InspectorBlueprint::Draw()
{
    const auto l = static_cast<float>(left), t = static_cast<float>(top);
    const auto r = static_cast<float>(right), b = static_cast<float>(bottom);
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, kPanelCorner, 1.0f, l, t, r, b);
    // Drawn after the frame and before the hover fill and sprite, so the sprite stays on top of
    // both.
    m_lines.Draw(GRect{left, top, right, bottom});
    if (HasPointer()) {
        D3DEngine::GetInstance().FillRect(GRect{left, top, right, bottom}, kHoverFill);
        m_tooltip->ShowFor(GUI_Tooltip::RectOf(*this));
    }
    m_sprite.Draw();
    m_tooltip->Draw();
}
