/*
 * Runs the campaign screen: one full-screen map window, reached through Get, which owns the planet
 * and wormhole views, the decoration and both control panels. The camera is the focus in map units
 * plus the zoom in pixels per map unit. Every move ends in CameraChanged, which clamps the focus
 * to the map, derives the origin and refreshes the planet views. Each Draw first moves the camera
 * from keys, screen edges, the drag and the zoomer. It then draws the ground layers, then the
 * world clipped to the view, then the panels.
 */
#include "campaign/gui/GUI_CampaignMap.h"

#include "app/Game.h"
#include "app/GUI_GameModeBase.h"
#include "campaign/gui/GUI_CampaignAttackArrow.h"
#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignMapStars.h"
#include "campaign/gui/GUI_CampaignWormhole.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/gui/GUI_HexPattern.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_PlayerFleetIcon.h"
#include "campaign/gui/GUI_Territory.h"
#include "campaign/gui/GUI_WormholeTraffic.h"
#include "campaign/sim/SIM_Campaign.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/LibText.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_LCARS_TextBlock.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace {
// The one live map: the constructor sets it, and the destructor clears it only if it still names
// that map.
GUI_CampaignMap* g_map = nullptr;
}

GUI_CampaignMap* GUI_CampaignMap::Get()
{
    return g_map;
}

GUI_CampaignMap* GUI_CampaignMap::Create(SIM_Campaign* campaign)
{
    // The old map goes first, so that one map exists at a time; the new one registers itself in
    // its constructor.
    Destroy();
    return new GUI_CampaignMap(campaign);
}

void GUI_CampaignMap::Destroy()
{
    delete g_map;
    g_map = nullptr;
}

GUI_CampaignMap::GUI_CampaignMap(SIM_Campaign* campaign) : m_campaign(campaign)
{
    g_map = this;
    D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth();
    const int h = engine.GetScreenHeight();
    SetRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    m_keyTimer.Start();
    // The widest view shows kMapUnitsAcross units across the screen: at 1280 pixels, zoom and
    // minZoom are both 1.28 pixels per unit.
    minZoom = zoom = static_cast<float>(w) / kMapUnitsAcross;
    focusX = campaign ? campaign->mapSizeX * 0.5f : 0.0f;
    focusY = campaign ? campaign->mapSizeY * 0.5f : 0.0f;
    // The view starts as the whole window, whose edges SetRect has just set.
    viewLeft = left;
    viewTop = top;
    viewRight = right;
    viewBottom = bottom;
    // A new campaign opens on the player's own planet, not on the middle of
    // the map where it may be out of sight; a saved view replaces this later.
    if (const SIM_CampaignEncounter* home = FirstViewEncounter()) {
        focusX = EncounterX(home);
        focusY = EncounterY(home);
        ClampFocus();
    }
    UpdateViewOrigin();
    m_zoomer = std::make_unique<GUI_MapZoomer>(*this);

    m_background.SetTexture("campaign_map.jpg");
    m_background.SetSize(static_cast<float>(w), static_cast<float>(h));
    m_background.SetColour(0xFFFFFFFFu);
    m_background.PlaceCentred(w * 0.5f, h * 0.5f);
    // The texture is sampled from UV 0 to screen/1024, capped at 1: a 1280x720 screen uses its
    // full width and 720/1024 of its height.
    m_background.SetUV(0.0f, 0.0f, std::min(w / 1024.0f, 1.0f), std::min(h / 1024.0f, 1.0f));

    m_hex = std::make_unique<GUI_HexPattern>();
    m_stars = std::make_unique<GUI_CampaignMapStars>();
    // Decoration in the upper corners, below the top panel: it lies under the
    // planets, fleets and windows, so it never hides what they show. The
    // right one starts half a cycle on, so the two do not type in step.
    const int glyphTop = 45 + kGlyphBlockGap;
    const int glyphWidth = GUI_LCARS_TextBlock::kPitch * kGlyphBlockColumns;
    const int glyphHeight = GUI_LCARS_TextBlock::kPitch * GUI_LCARS_TextBlock::kLines;
    m_glyphBlocks.push_back(std::make_unique<GUI_LCARS_TextBlock>(0.0f, kGlyphBlockGap, glyphTop, glyphWidth,
                                                                  glyphHeight, nullptr, 1));
    m_glyphBlocks.push_back(std::make_unique<GUI_LCARS_TextBlock>(0.5f, w - kGlyphBlockGap - glyphWidth, glyphTop,
                                                                  glyphWidth, glyphHeight, nullptr, 2));
    GUI_WindowManager::GetInstance().RemoveWindow(this);
    GUI_WindowManager::GetInstance().AddWindow(this);

    const int centre = w / 2;
    m_bottom = new GUI_CampaignControlPanelBttm();
    // The bottom panel is 640 wide and 50 tall, centred on the bottom edge; the top panel is 810
    // wide and 45 tall, centred on the top edge.
    m_bottom->SetRect(static_cast<float>(centre - 320), static_cast<float>(h - 50), static_cast<float>(centre + 320),
                      static_cast<float>(h));
    m_bottom->CreateButtons();
    AddChild(m_bottom);
    m_top = new GUI_CampaignControlPanelTop();
    m_top->SetRect(static_cast<float>(centre - 405), 0.0f, static_cast<float>(centre + 405), 45.0f);
    m_top->Layout();
    AddChild(m_top);

    BuildContents();
    m_frameTimer.Start();
    // The first CameraChanged runs once the views exist, so they are clamped and refreshed from
    // the start.
    maxZoom = kMaxZoom;
    CameraChanged();
}

std::vector<GUI_LCARS_TextBlock*> GUI_CampaignMap::GetGlyphBlocks() const
{
    std::vector<GUI_LCARS_TextBlock*> out;
    for (const auto& block : m_glyphBlocks)
        out.push_back(block.get());
    return out;
}

GUI_CampaignMap::~GUI_CampaignMap()
{
    // A fleet icon in the air goes with its planet.
    GUI_PlayerFleetIcon::ForgetDragged();
    // The views are freed here. g_map is cleared only when it still names this map, so a newer map
    // stays registered.
    DeleteContents();
    if (g_map == this)
        g_map = nullptr;
}

void GUI_CampaignMap::DeleteContents()
{
    // The two lists own the views: each view is freed and its list emptied, so BuildContents can
    // run again.
    for (GUI_Encounter* e : m_encounters)
        delete e;
    m_encounters.clear();
    for (GUI_CampaignWormhole* w : m_wormholes)
        delete w;
    m_wormholes.clear();
}

void GUI_CampaignMap::BuildContents()
{
    QLM_ASSERT(m_campaign);
    DeleteContents();
    // QLM_ASSERT flags a null campaign, and this check still leaves the map empty in that case.
    if (!m_campaign)
        return;
    // One wormhole view per linked pair, added before the planets.
    for (const auto& link : m_campaign->GetWormholeLinks()) {
        auto* w = new GUI_CampaignWormhole(link.first, link.second);
        m_wormholes.push_back(w);
        AddChild(w);
    }
    for (SIM_CampaignEncounter* e : m_campaign->GetEncounters()) {
        auto* view = new GUI_Encounter(e);
        AddChild(view);
        m_encounters.push_back(view);
    }
    // Territory colours are recomputed once every view exists.
    GUI_Territory::RefreshAllColours();
}

float GUI_CampaignMap::EncounterX(const SIM_CampaignEncounter* e) const
{
    // mapPosition is a fraction of the map: 0.25 on a 2000-unit-wide map gives x = 500; without a
    // campaign the result is 0.
    return e->mapPosition[0] * (m_campaign ? m_campaign->mapSizeX : 0.0f);
}

float GUI_CampaignMap::EncounterY(const SIM_CampaignEncounter* e) const
{
    return e->mapPosition[1] * (m_campaign ? m_campaign->mapSizeY : 0.0f);
}

const SIM_CampaignEncounter* GUI_CampaignMap::FirstViewEncounter() const
{
    if (!m_campaign)
        return nullptr;
    if (const SIM_CampaignEncounter* home = m_campaign->GetHomeworldEncounter())
        return home;
    for (const SIM_CampaignEncounter* e : m_campaign->GetEncounters())
        if (e->territory == SIM_CampaignEncounter::PLAYER)
            return e;
    return nullptr;
}

int GUI_CampaignMap::FreeTop() const
{
    // The free band starts at the top panel's bottom edge, or at the view's top if that is lower.
    return m_top ? std::max(viewTop, m_top->bottom) : viewTop;
}

int GUI_CampaignMap::FreeBottom() const
{
    return m_bottom ? std::min(viewBottom, m_bottom->top) : viewBottom;
}

float GUI_CampaignMap::ToScreenX(float mapX) const
{
    // The focus lands on the view's centre: with focus 500, zoom 2 and a view from 0 to 1280, map
    // x 600 maps to (600 - 500) * 2 + 640 = 840.
    return (mapX - focusX) * zoom + (viewLeft + viewRight) * 0.5f;
}

float GUI_CampaignMap::ToScreenY(float mapY) const
{
    return (mapY - focusY) * zoom + (viewTop + viewBottom) * 0.5f;
}

int GUI_CampaignMap::GetZoomerState() const
{
    return m_zoomer ? m_zoomer->state : GUI_MapZoomer::IDLE;
}

void GUI_CampaignMap::ClampFocus()
{
    if (!m_campaign || zoom <= 0.0f)
        return;
    // hw and hh are half the view in map units, and the focus keeps that far from each edge so the
    // view stays on the map. A 1280-pixel view at zoom 1.28 gives hw 500, which pins focusX to 500
    // on a 1000-unit map.
    const float hw = ViewWidth() / zoom * 0.5f;
    const float hh = ViewHeight() / zoom * 0.5f;
    if (focusX < hw)
        focusX = hw;
    if (focusY < hh)
        focusY = hh;
    if (focusX > m_campaign->mapSizeX - hw)
        focusX = m_campaign->mapSizeX - hw;
    if (focusY > m_campaign->mapSizeY - hh)
        focusY = m_campaign->mapSizeY - hh;
    // On a map shorter than the view the two bounds cross; the focus is then centred vertically
    // rather than left on the lower bound.
    if (m_campaign->mapSizeY - hh < hh)
        focusY = m_campaign->mapSizeY * 0.5f;
}

void GUI_CampaignMap::UpdateViewOrigin()
{
    if (zoom <= 0.0f)
        return;
    // The origin is the map point at the view's top left: the focus less half the view in map
    // units.
    originX = focusX - ViewWidth() / zoom * 0.5f;
    originY = focusY - ViewHeight() / zoom * 0.5f;
}

void GUI_CampaignMap::CameraChanged()
{
    ClampFocus();
    UpdateViewOrigin();
    GUI_Encounter::RefreshAll();
}

void GUI_CampaignMap::ScrollBy(float dx, float dy)
{
    focusX += dx;
    focusY += dy;
    CameraChanged();
}

void GUI_CampaignMap::ZoomInBy(float amount)
{
    // The close view is nearer than any zoom: nothing to add there.
    if (m_zoomer && m_zoomer->state != GUI_MapZoomer::IDLE)
        return;
    // Capped at maxZoom; CameraChanged then re-clamps the focus, since a nearer zoom leaves a
    // smaller half-view.
    zoom = std::min(zoom + amount, maxZoom);
    CameraChanged();
}

void GUI_CampaignMap::ZoomOutBy(float amount)
{
    // A planet's close view holds the camera on the planet: every control
    // that zooms out (the button, the wheel, Page Down) leaves it, as a click
    // on the map does, rather than move a camera the close view puts back.
    // While a zoom runs, it has the camera.
    if (m_zoomer && m_zoomer->state != GUI_MapZoomer::IDLE) {
        m_zoomer->ZoomOut();
        return;
    }
    // Never below minZoom, where the whole map width spans the screen.
    zoom = std::max(zoom - amount, minZoom);
    CameraChanged();
}

void GUI_CampaignMap::HoldZoom(bool in)
{
    // The step scales with frame time, so holding a button zooms at one rate at any frame rate: a
    // 16 ms frame adds 0.048.
    const float amount = FrameMs() * kHoldZoomPerMs;
    if (in)
        ZoomInBy(amount);
    else
        ZoomOutBy(amount);
}

void GUI_CampaignMap::ZoomToRect(float l, float t, float r, float b)
{
    // A rectangle without width has no zoom: the camera stays as it is.
    if (!(r - l > 0.0f))
        return;
    originX = l;
    originY = t;
    // The rectangle's width fills the window's width, and its centre becomes the focus.
    zoom = static_cast<float>(width) / (r - l);
    // A view as wide as the widest zoom comes back from its edges a rounding
    // off it; taken as the limit it is, Zoom out shows grey there.
    if (std::fabs(zoom - minZoom) <= minZoom * 1e-5f)
        zoom = minZoom;
    focusX = (l + r) * 0.5f;
    focusY = (t + b) * 0.5f;
    CameraChanged();
}

void GUI_CampaignMap::OnWheelUp()
{
    ZoomInBy(kWheelStep);
}

void GUI_CampaignMap::OnWheelDown()
{
    ZoomOutBy(kWheelStep);
}

float GUI_CampaignMap::FrameMs() const
{
    return m_frameMsOverride >= 0.0f ? m_frameMsOverride : m_frameTimer.GetLastElapsedMs();
}

void GUI_CampaignMap::ScrollByKeys()
{
    m_scrolledByKeys = false;
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    if (windows.IsModalOpen())
        return;
    // A text field with the keyboard takes the letters: typing a name never scrolls.
    if (GUI_GameModeBase* mode = Game::GetInstance().GetMode(); mode && mode->keyboardFocus)
        return;
    const CInput& input = CInput::GetInstance();
    // The step is kScrollPixels screen pixels expressed in map units, so a key moves the view the
    // same distance on screen at any zoom: at zoom 2 it is 1.75 units a frame.
    const float step = kScrollPixels / zoom;
    struct KeyStep {
        int a, b;
        float dx, dy;
    };
    const KeyStep steps[] = {{KEY_W, KEY_UP, 0.0f, -step},
                             {KEY_S, KEY_DOWN, 0.0f, step},
                             {KEY_A, KEY_LEFT, -step, 0.0f},
                             {KEY_D, KEY_RIGHT, step, 0.0f}};
    // Each direction is tested on its own, so opposite keys held together scroll both ways and
    // cancel out.
    for (const KeyStep& s : steps) {
        if (input.IsKeyDown(s.a) || input.IsKeyDown(s.b)) {
            ScrollBy(s.dx, s.dy);
            m_scrolledByKeys = true;
        }
    }
    m_keyTimer.Update();
    // The zoom grows with the time since the last check, capped so that a long pause does not
    // jump: 100 ms counts as 36, giving 0.036. Page Up wins when both keys are held.
    const float amount = std::min(m_keyTimer.GetLastElapsedMs(), kKeyZoomMaxMs) * kKeyZoomPerMs;
    if (input.IsKeyDown(KEY_PRIOR))
        ZoomInBy(amount);
    else if (input.IsKeyDown(KEY_NEXT))
        ZoomOutBy(amount);
}

void GUI_CampaignMap::ScrollAtEdges()
{
    // When keys scrolled this frame, the edges do not add to it.
    if (m_scrolledByKeys)
        return;
    // A fleet carried towards a planet out of sight takes the map along: as
    // it nears an edge of what shows between the bars, the map scrolls that
    // way, so the planet comes into view under it.
    if (const GUI_PlayerFleetIcon* carried = GUI_PlayerFleetIcon::GetDragged(); carried && carried->IsDragging()) {
        const float step = kScrollPixels / zoom;
        // The carried icon's rectangle, not the pointer, is tested. Vertically the band is
        // measured from the panels' inner edges, and horizontally from the view's.
        const float dx = carried->left < viewLeft + kEdgeBand ? -step : carried->right > viewRight - kEdgeBand ? step : 0.0f;
        const float dy = carried->top < FreeTop() + kEdgeBand          ? -step
                         : carried->bottom > FreeBottom() - kEdgeBand ? step
                                                                       : 0.0f;
        if (dx != 0.0f || dy != 0.0f)
            ScrollBy(dx, dy);
        // While an icon is carried, the pointer's own edge scroll does not run.
        return;
    }
    const CInput& input = CInput::GetInstance();
    const float x = input.GetMouseX();
    const float y = input.GetMouseY();
    if (x < viewLeft || x >= viewRight || y < viewTop || y >= viewBottom)
        return;
    const float step = kScrollPixels / zoom;
    // Each band scrolls on its own, so a corner scrolls both ways in one frame.
    if (x < viewLeft + kEdgeBand)
        ScrollBy(-step, 0.0f);
    if (x > viewRight - kEdgeBand)
        ScrollBy(step, 0.0f);
    if (y < viewTop + kEdgeBand)
        ScrollBy(0.0f, -step);
    if (y > viewBottom - kEdgeBand)
        ScrollBy(0.0f, step);
}

void GUI_CampaignMap::PanTo(float pointerX, float pointerY)
{
    // The focus at the press, moved back by the pointer's travel in map units: a drag 100 pixels
    // right at zoom 2 moves the focus 50 units left, so the ground follows the pointer.
    focusX = m_dragFocusX + (m_dragMouseX - pointerX) / zoom;
    focusY = m_dragFocusY + (m_dragMouseY - pointerY) / zoom;
    CameraChanged();
}

bool GUI_CampaignMap::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    // Visible children get the click first, and the first one that takes it ends it.
    for (size_t i = 0; i < m_childWindows.size(); ++i)
        if (m_childWindows[i]->visible && m_childWindows[i]->OnLeftClick(x, y))
            return true;
    // A press inside the view starts a pan, remembering the pointer and the focus that PanTo works
    // from.
    if (x >= viewLeft && x < viewRight && y >= viewTop && y < viewBottom) {
        m_drag.Begin();
        m_dragMouseX = x;
        m_dragMouseY = y;
        m_dragFocusX = focusX;
        m_dragFocusY = focusY;
    }
    // Any click the children did not take leaves a close view, and the map claims every such
    // click.
    m_zoomer->ZoomOut();
    return true;
}

GUI_Encounter* GUI_CampaignMap::FindHighlightedEncounterUnderMouse() const
{
    for (GUI_Encounter* e : m_encounters)
        if (e->selectable && e->IsMouseOverPlanet())
            return e;
    return nullptr;
}

bool GUI_CampaignMap::IsIconOverEncounter(GUI_PlayerFleetIcon* icon)
{
    QLM_ASSERT(icon);
    if (!icon)
        return false;
    for (GUI_Encounter* e : m_encounters)
        if (e->DropFleet(icon))
            return true;
    return false;
}

GUI_Encounter* GUI_CampaignMap::FindView(const SIM_CampaignEncounter* e) const
{
    if (!e)
        return nullptr;
    for (GUI_Encounter* v : m_encounters)
        if (v->GetEncounter() == e)
            return v;
    return nullptr;
}

void GUI_CampaignMap::HighlightMoveTargets(const SIM_CampaignEncounter* from)
{
    for (GUI_Encounter* v : m_encounters) {
        const SIM_CampaignEncounter* e = v->GetEncounter();
        // A planet is reachable if it is the start or linked to it, and every planet is reachable
        // with no start; only with a start do reachable planets light up.
        const bool reachable = !from || e == from || e->IsLinkedTo(from);
        v->SetSelectable(reachable);
        v->highlight = from && reachable;
    }
    for (GUI_CampaignWormhole* w : m_wormholes)
        w->bright = !from || w->GetA() == from || w->GetB() == from;
}

void GUI_CampaignMap::Draw()
{
    if (!visible)
        return;
    m_frameTimer.Update();
    // Camera input runs in a fixed order: keys, then edges (which defer to keys), the pan and the
    // zoomer. CameraChanged then settles whatever they left.
    ScrollByKeys();
    ScrollAtEdges();
    // Let go, the pan ends where the button went up (GUI_Drag).
    if (m_drag.Hold())
        PanTo(CInput::GetInstance().GetMouseX(), CInput::GetInstance().GetMouseY());
    m_zoomer->Update();
    CameraChanged();

    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetNormalBlend();
    {
        // The space between the planets, their lanes and the arrows along
        // them are the map's ground; the planets, their icons and the fleets
        // are its figures.
        const TextLayoutRecorder::Ground space;
        m_background.Draw();
        m_stars->DrawAll(*this);
        m_hex->Draw(*this);
        for (const auto& block : m_glyphBlocks)
            block->Draw();
        if (show[LAYER_TERRITORIES])
            GUI_Territory::DrawAll();
    }
    // World layers are clipped to the view; the viewport goes back to the full screen afterwards
    // for the panels.
    engine.SetViewport(viewLeft, viewTop, viewRight, viewBottom);
    {
        // The planets' names go where the camera takes them.
        const TextLayoutRecorder::Scope world(typeid(GUI_Encounter), static_cast<int>(viewLeft),
                                              static_cast<int>(viewTop), static_cast<int>(viewRight),
                                              static_cast<int>(viewBottom), true);
        {
            const TextLayoutRecorder::Ground lanes;
            GUI_CampaignWormhole::DrawAll();
            DrawWormholeTraffic(*this);
            GUI_CampaignAttackArrow::GetInstance().DrawAll(*this);
        }
        GUI_Encounter::DrawAll();
    }
    engine.SetViewport(0, 0, engine.GetScreenWidth(), engine.GetScreenHeight());
    if (m_bottom)
        m_bottom->Draw();
    if (m_top)
        m_top->Draw();
    DrawButtons();
    LibText::GetInstance().Render();
    // The timer restarts after drawing, so the next Update measures from the end of this draw.
    m_frameTimer.Start();
}
