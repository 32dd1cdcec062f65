#include "battle/hud/GUI_MiniMap.h"

#include <algorithm>
#include <limits>

#include "battle/GUI_Map.h"
#include "battle/hud/HudWindow.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/Lanes4.h"
#include "engine/LibText.h"
#include "engine/QuadRunBatch.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipHull.h"

namespace {
constexpr uint32_t kFrameTint = 0xFFC8C8C8u;
constexpr uint32_t kLabelFill = 0xFF040404u;
constexpr uint32_t kPausedCaption = 0xFFFFC040u;
constexpr float kLabelFontSize = 16.0f;
constexpr float kMinLabelFontSize = 10.0f;
} // namespace

void GUI_MiniMap::Open(float mapWidth, float mapHeight, int screenHeight, int ceiling)
{
    Close();
    if (!(mapWidth > 0.0f) || !(mapHeight > 0.0f))
        return;
    new GUI_MiniMap(mapWidth, mapHeight, screenHeight, ceiling);
}

GUI_MiniMap::GUI_MiniMap(float mapWidth, float mapHeight, int screenHeight, int ceiling)
    : m_mapWidth(mapWidth), m_mapHeight(mapHeight)
{
    raisesOnClick = false;
    // The full plot width where the room allows; a taller map keeps its
    // proportions in the room's height, narrower, so that its caption and
    // speed buttons stay on the screen and it covers no other window.
    const float tallest = static_cast<float>(std::max(1, screenHeight - ceiling - kChromeHeight));
    m_plotWidth = kPlotWidth;
    m_plotHeight = mapHeight / mapWidth * kPlotWidth;
    if (m_plotHeight > tallest) {
        m_plotHeight = tallest;
        m_plotWidth = mapWidth / mapHeight * tallest;
    }
    const int windowHeight = static_cast<int>(m_plotHeight) + kChromeHeight;
    SetRect(0.0f, static_cast<float>(screenHeight - windowHeight), static_cast<float>(kWindowWidth),
            static_cast<float>(screenHeight));
    GUI_WindowManager::GetInstance().AddWindow(this);

    // A narrower plot stands in the middle of the window, its frame round it.
    const int inset = static_cast<int>((kPlotWidth - m_plotWidth) / 2.0f);
    m_plot = GRect{left + 6 + inset, top + 26, right - 6 - inset, bottom - 6};
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    PlaceBoxBackground(m_background, *this);
    m_frame.SetTexture("minimap.dds");
    m_frame.SetColour(kFrameTint);
    m_frame.SetSize(static_cast<float>(m_plot.Width() + 2), h - 30.0f);
    m_frame.PlaceCentred(static_cast<float>(left) + w / 2.0f, static_cast<float>(bottom) - 5.0f - (h - 30.0f) / 2.0f);

    m_speedLabel = GRect{left + 48, top + 3, right - 30, top + 23};
    m_caption = GetString("MINIMAP_SPEED");
    m_labelFontSize = SpeedLabelFontSize(LibText::GetInstance(), m_caption, m_speedText, GetSpeedLabelWidth());
    m_xScale = m_plotWidth / mapWidth;
    m_yScale = m_plotHeight / mapHeight;
    CreateShipIcons();
}

GUI_MiniMap::~GUI_MiniMap()
{
    for (Icon* icon : m_icons)
        delete icon;
}

void GUI_MiniMap::CreateShipIcons()
{
    for (Icon* icon : m_icons)
        delete icon;
    m_icons.clear();
    for (auto& list : m_lists)
        list.clear();
    m_remove.clear();
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    const SIM_Fleet* playerFleet = battle.GetPlayerFleet();
    m_shipsKnown = CountBattleShips();
    int next = 0;
    // The icons point at the fleets' ships: the map closes when a fleet goes.
    StopFollowing();
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()}) {
        if (!fleet)
            continue;
        Follow(fleet->lifetime);
        for (SIM_Ship* ship : fleet->GetAllShips()) {
            // Ships still to warp in get their icon now and show once they
            // are on the field; nothing else would ever make theirs.
            if (ship->state == SIM_Ship::RETREATED || ship->IsDead())
                continue;
            auto* icon = new Icon();
            icon->ship = ship;
            icon->list = next;
            uint32_t alpha = 225;
            const int hullClass = ship->GetHullClass();
            icon->halfSize = hullClass == SIM_ShipHull::CRUISER ? 2.0f : 1.0f;
            if (hullClass == SIM_ShipHull::FIGHTER)
                alpha = 160;
            const bool player = fleet == playerFleet;
            const uint32_t colour = (alpha << 24) | (player ? 0xFFFFFFu : 0x80D9FFu);
            const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
            for (int v = 0; v < 4; ++v)
                icon->quad[v] = ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, colour, uv[v][0], uv[v][1]};
            m_icons.push_back(icon);
            m_lists[next].push_back(icon);
            next = (next + 1) % kUpdateLists;
        }
    }
    m_refreshAll = true;
    m_nextList = 0;
}

void GUI_MiniMap::PlaceIcon(Icon& icon) const
{
    const float x = icon.ship->x;
    const float y = icon.ship->y;
    if (icon.ship->state == SIM_Ship::OFF_FIELD || x < 0.0f || x > m_mapWidth || y < 0.0f || y > m_mapHeight) {
        icon.visible = false;
        return;
    }
    icon.visible = true;
    icon.x = x * m_xScale + static_cast<float>(m_plot.left);
    icon.y = y * m_yScale + static_cast<float>(m_plot.top);
    const float s = icon.halfSize;
    const float corners[4][2] = {{-s, -s}, {s, -s}, {-s, s}, {s, s}};
    for (int v = 0; v < 4; ++v) {
        icon.quad[v].x = icon.x + corners[v][0];
        icon.quad[v].y = icon.y + corners[v][1];
    }
}

size_t GUI_MiniMap::CountBattleShips()
{
    // A fleet's list only grows during a battle: a new count means new ships.
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    size_t count = 0;
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()})
        if (fleet)
            count += fleet->GetAllShips().size();
    return count;
}

void GUI_MiniMap::RefreshIcons()
{
    // Ships that joined the battle (a survival wave) get theirs: the icons
    // are made again, every one of them placed at once.
    if (CountBattleShips() != m_shipsKnown)
        CreateShipIcons();
    if (m_refreshAll) {
        for (Icon* icon : m_icons)
            PlaceIcon(*icon);
        m_refreshAll = false;
        return;
    }
    for (Icon* icon : m_lists[m_nextList])
        PlaceIcon(*icon);
    m_nextList = (m_nextList + 1) % kUpdateLists;
}

float GUI_MiniMap::SpeedLabelFontSize(LibText& text, const std::string& caption, const std::string& speed,
                                      int labelWidth)
{
    // Both texts sit 5 pixels in from their edge and keep 4 between them.
    const int room = labelWidth - 14;
    text.SetFont("zekton16.dds", kLabelFontSize);
    float size = kLabelFontSize;
    while (size > kMinLabelFontSize && text.MeasureText(caption, size) + text.MeasureText(speed, size) > room)
        size -= 1.0f;
    return size;
}

void GUI_MiniMap::SetSpeedText(float speed)
{
    m_speedText = StrFormat("%.1fx", speed);
    m_labelFontSize = SpeedLabelFontSize(LibText::GetInstance(), m_caption, m_speedText, GetSpeedLabelWidth());
}

void GUI_MiniMap::ShowPauseState(bool paused)
{
    if (paused == m_showsPaused)
        return;
    m_showsPaused = paused;
    m_caption = GetString(paused ? "MINIMAP_PAUSED" : "MINIMAP_SPEED");
    m_labelFontSize = SpeedLabelFontSize(LibText::GetInstance(), m_caption, m_speedText, GetSpeedLabelWidth());
}

GRect GUI_MiniMap::ComputeViewRect() const
{
    const GUI_Map& map = GUI_Map::GetInstance();
    const float zoom = ZoomScale > 0.0f ? ZoomScale : 1.0f;
    const float l = map.cameraX * m_xScale + static_cast<float>(m_plot.left);
    const float t = map.cameraY * m_yScale + static_cast<float>(m_plot.top);
    const float w = static_cast<float>(map.GetScreenWidth()) * m_xScale / zoom;
    const float h = static_cast<float>(map.GetScreenHeight()) * m_yScale / zoom;
    return GRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(l + w), static_cast<int>(t + h)};
}

bool GUI_MiniMap::OnLeftClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    if (ClickButtons())
        return true;
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    if (px >= m_view.left && px < m_view.right && py >= m_view.top && py < m_view.bottom) {
        m_drag.Begin();
        m_grabX = x - static_cast<float>(m_view.left);
        m_grabY = y - static_cast<float>(m_view.top);
        return true;
    }
    GUI_Map& map = GUI_Map::GetInstance();
    map.SetCentre((x - static_cast<float>(m_plot.left)) / m_xScale, (y - static_cast<float>(m_plot.top)) / m_yScale);
    map.AddJumpBlur();
    return true;
}

void GUI_MiniMap::ViewTo(float pointerX, float pointerY)
{
    GUI_Map& map = GUI_Map::GetInstance();
    const int halfW = (m_view.right - m_view.left) / 2;
    const int halfH = (m_view.bottom - m_view.top) / 2;
    const float cx = ((pointerX - static_cast<float>(m_plot.left) - m_grabX) + static_cast<float>(halfW)) / m_xScale;
    const float cy = ((pointerY - static_cast<float>(m_plot.top) - m_grabY) + static_cast<float>(halfH)) / m_yScale;
    map.SetCentre(cx, cy);
    map.UpdateZoom();
    map.ClampCamera();
}

void GUI_MiniMap::Draw()
{
    // Let go, the view ends where the button went up (GUI_Drag).
    if (m_drag.Hold()) {
        const CInput& input = CInput::GetInstance();
        ViewTo(input.GetMouseX(), input.GetMouseY());
    }
    if (!visible)
        return;
    D3DEngine& engine = D3DEngine::GetInstance();
    m_background.Draw();
    DrawNamedFrame("border_depth.dds", 32.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    m_frame.Draw();

    RefreshIcons();
    engine.SetNormalBlend();
    // The icons shown, and the range of their corners for the batch, which
    // would otherwise measure all four thousand of them again: an icon's
    // first corner is its least, its last its greatest (a half size is
    // never negative), and a place not finite makes the range NaN. The
    // range is kept as {x0, y0, -x1, -y1}, every lane a least: a greatest
    // is the negated least of the negated places, exactly.
    m_shown.resize(m_icons.size());
    size_t shown = 0;
    const float inf = std::numeric_limits<float>::infinity();
    Floats4 range = Splat4(inf), finite = Splat4(0.0f);
    for (Icon* icon : m_icons) {
        if (!icon->visible)
            continue;
        if (icon->ship->IsDead() || icon->ship->state == SIM_Ship::DESTROYED) {
            m_remove.push_back(icon);
            continue;
        }
        if (icon->ship->docked)
            continue;
        const ScreenVertex& low = icon->quad[0];
        const ScreenVertex& high = icon->quad[3];
        const Floats4 corners = {low.x, low.y, -high.x, -high.y};
        finite += corners - corners;
        range = corners < range ? corners : range;
        m_shown[shown++] = icon;
    }
    float x0 = range[0];
    const float y0 = range[1], x1 = -range[2], y1 = -range[3];
    if (Bits4(finite == Splat4(0.0f)) != 0xF)
        x0 = std::numeric_limits<float>::quiet_NaN();
    // Where FillQuads would stage them in the interface's runs (the normal
    // blend stores them with z 0, as made), they are written there at once;
    // else gathered for FillQuads, plain copies into room made first (an
    // insert per icon costs a library call each, a thousand a frame in a
    // big battle).
    const size_t count = 4 * shown;
    QuadRunBatch& batch = QuadRunBatch::Shared();
    ScreenVertex* room = nullptr;
    if (engine.GetDevice() && batch.TakesDirectQuads() && engine.IsPlainState() && !engine.IsAdditive())
        room = batch.RoomToFill(false, shown, x0, y0, x1, y1);
    const bool staged = room != nullptr;
    if (!staged) {
        m_batch.resize(count);
        room = m_batch.data();
    }
    ScreenVertex* out = room;
    for (size_t k = 0; k < shown; ++k) {
        const Icon* icon = m_shown[k];
        for (int i = 0; i < 4; ++i)
            out[i] = icon->quad[i];
        out += 4;
    }
    if (!staged)
        engine.FillQuads(m_batch.data(), count);
    for (Icon* icon : m_remove) {
        auto& list = m_lists[icon->list];
        list.erase(std::remove(list.begin(), list.end(), icon), list.end());
        m_icons.erase(std::remove(m_icons.begin(), m_icons.end(), icon), m_icons.end());
        delete icon;
    }
    m_remove.clear();

    m_view = ComputeViewRect();
    engine.FillRect(m_view, kViewFill);
    engine.DrawRectFrame(m_view, kViewFrame);

    ShowPauseState(SIM_BattleClock::GetInstance().paused);
    engine.FillRect(m_speedLabel, kLabelFill);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", m_labelFontSize);
    text.SetText(TEXT_ALIGN_LEFT, m_caption, static_cast<float>(m_speedLabel.left + 5),
                 static_cast<float>(m_speedLabel.top - 3), m_showsPaused ? kPausedCaption : 0xFFFFFFFFu, 0.0f);
    text.SetText(TEXT_ALIGN_RIGHT, m_speedText, static_cast<float>(m_speedLabel.right - 105),
                 static_cast<float>(m_speedLabel.top - 3), 0xFFFFFFFFu, 100.0f);
    text.Render(-1);
    DrawButtons();
}
