/*
 * Lays out and draws the deployment battle map. Layout or SetArea sets the scale (screen pixels
 * per world unit, taken from the map height) and passes a centre point to PlaceBackdrop.
 * PlaceBackdrop sizes the backdrop sprite, derives the map and frame rectangles from it, and
 * rebuilds the grid. The header's MapToScreen and ScreenToMap conversions depend on that scale and
 * rectangle. Draw paints the backdrop, then the grid as one additive line list, then the rubber
 * band's frame. The band starts in BeginSelectionBox, moves each frame in UpdateSelectionBox, and
 * ends in LetGoSelectionBox, which selects the icons inside its final rectangle.
 */
#include "prep/GUI_DeploymentMap.h"

#include "engine/D3DEngine.h"
#include "engine/TextLayoutRecorder.h"
#include "engine/GDebugLog.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentZone.h"
#include "sim/SIM_Scenario.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kGridColour = 0x1020FF20u;
constexpr uint32_t kTint = 0xFF808080u;
} // namespace

GUI_DeploymentMap& GUI_DeploymentMap::GetInstance()
{
    // A function-local static, built on the first call and shared by every caller.
    static GUI_DeploymentMap instance;
    return instance;
}

void GUI_DeploymentMap::Layout(int pickerRight, int screenWidth, int screenHeight)
{
    QLM_ASSERT(m_scenario);
    // A missing scenario or a zero or negative map size leaves the previous layout untouched,
    // which also avoids dividing by zero.
    if (!m_scenario || m_scenario->GetMapSizeX() <= 0.0f || m_scenario->GetMapSizeY() <= 0.0f)
        return;
    const float worldW = m_scenario->GetMapSizeX();
    const float worldH = m_scenario->GetMapSizeY();
    // The height fills the screen less 61 px, and the width follows the map's aspect. With
    // screenHeight 1080 and a 4000 x 3000 world, height is 1019, scale is 0.3397 and width is
    // 1358. A screenWidth of 1920 with pickerRight 320 gives room min(1595, 1584) = 1584, so the
    // width fits.
    int height = static_cast<int>(static_cast<float>(screenHeight) - 61.0f);
    float scale = static_cast<float>(height) / worldH;
    int width = static_cast<int>(scale * worldW);
    // At most the room right of the design picker, less the frame's 8
    // pixels either side: where the picker stands further right (a screen of
    // little height, 1280 x 800) the map and its notices would otherwise run
    // past the screen's right edge.
    const int room = std::min(screenWidth - 325, screenWidth - pickerRight - 16);
    if (width > room) {
        // When the width is too wide, it is capped and the height shrinks to keep the aspect: a
        // room of 944 on a 4000 x 3000 world gives a height of 708.
        width = room;
        height = static_cast<int>(static_cast<float>(width) * worldH / worldW);
    }
    // The scale is recomputed from the final, truncated height so that both axes share it.
    m_scale = static_cast<float>(height) / worldH;
    m_backdrop.SetSize(static_cast<float>(width), static_cast<float>(height));
    // The centre is chosen so the map's left edge sits 8 px right of the picker and its top edge 8
    // px below the screen top.
    PlaceBackdrop(static_cast<float>(pickerRight) + 8.0f + static_cast<float>(width) / 2.0f,
                  static_cast<float>(height) / 2.0f + 8.0f);
}

void GUI_DeploymentMap::SetArea(int left, int top, int right, int bottom)
{
    if (!m_scenario || m_scenario->GetMapSizeY() <= 0.0f)
        return;
    // Here the scale comes from the rectangle's height alone; the width is taken as given.
    m_scale = static_cast<float>(bottom - top) / m_scenario->GetMapSizeY();
    m_backdrop.SetSize(static_cast<float>(right - left), static_cast<float>(bottom - top));
    PlaceBackdrop(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + bottom) / 2.0f);
}

void GUI_DeploymentMap::PlaceBackdrop(float centreX, float centreY)
{
    // m_scenario must be set before this runs; both callers return before reaching here when it is
    // null.
    m_backdrop.SetTexture(m_scenario->GetBackdrop());
    m_backdrop.SetColour(kTint);
    m_backdrop.PlaceCentred(centreX, centreY);
    const float w = m_backdrop.GetWidth(), h = m_backdrop.GetHeight();
    m_rect = {static_cast<int>(centreX - w / 2.0f), static_cast<int>(centreY - h / 2.0f),
              static_cast<int>(centreX + w / 2.0f), static_cast<int>(centreY + h / 2.0f)};
    // The frame extends the map rectangle by 8 px on every side.
    m_frame = {m_rect.left - 8, m_rect.top - 8, m_rect.right + 8, m_rect.bottom + 8};
    // The grid is rebuilt on every placement because its spacing follows the scale.
    BuildGrid();
}

void GUI_DeploymentMap::BuildGrid()
{
    m_grid.clear();
    // The spacing in pixels is the grid size times the scale: with a 96-unit grid and scale 0.34
    // that is about 32.6 px. Below 1 px no grid is built.
    const float step = GUI_DeploymentZone::kGridSize * m_scale;
    if (step < 1.0f)
        return;
    const float w = static_cast<float>(m_rect.Width()), h = static_cast<float>(m_rect.Height());
    auto line = [this](float x1, float y1, float x2, float y2) {
        m_grid.push_back({x1, y1, 0.0f, 1.0f, kGridColour, 0.0f, 0.0f});
        m_grid.push_back({x2, y2, 0.0f, 1.0f, kGridColour, 0.0f, 0.0f});
    };
    // Centred: the spare width is shared by both edges.
    const int nx = static_cast<int>(w / step);
    for (float x = static_cast<float>(m_rect.left) + (w - static_cast<float>(nx) * step) / 2.0f;
         x < static_cast<float>(m_rect.right); x += step)
        line(x, static_cast<float>(m_rect.top), x, static_cast<float>(m_rect.bottom));
    const int ny = static_cast<int>(h / step);
    for (float y = static_cast<float>(m_rect.top) + (h - static_cast<float>(ny) * step) / 2.0f;
         y < static_cast<float>(m_rect.bottom); y += step)
        line(static_cast<float>(m_rect.left), y, static_cast<float>(m_rect.right), y);
}

bool GUI_DeploymentMap::Contains(float x, float y) const
{
    // The test is half-open: the right and bottom edges fall outside the map.
    return x >= static_cast<float>(m_rect.left) && x < static_cast<float>(m_rect.right) &&
           y >= static_cast<float>(m_rect.top) && y < static_cast<float>(m_rect.bottom);
}

void GUI_DeploymentMap::Draw()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    {
        // The open map, where the ships stand.
        const TextLayoutRecorder::Ground space;
        m_backdrop.Draw();
        // The grid is skipped when there is no device; each line is a pair of vertices, which is
        // why GetGridLineCount halves the vertex count.
        if (!m_grid.empty() && engine.GetDevice()) {
            // One line list for the whole grid.
            engine.SetAdditiveBlend();
            engine.SetTexture(0);
            engine.DrawPrimitives(PrimitiveType::LineList, m_grid.data(), m_grid.size());
            engine.SetNormalBlend();
        }
    }
    // The band frame is drawn after the scope above closes, on top of the map.
    if (m_selectionVisible)
        engine.DrawRectFrame(m_selectionRect, 0xFFFFFFFFu);
}

void GUI_DeploymentMap::BeginSelectionBox(float mouseX, float mouseY)
{
    // A second start while a band is active, or a start off the map, is ignored.
    if (m_selecting || !Contains(mouseX, mouseY))
        return;
    m_startX = m_endX = mouseX;
    m_startY = m_endY = mouseY;
    m_selecting = true;
    m_selectionVisible = false;
    // The band stays hidden until the pointer moves past kBandMinMove.
    m_selectionRect = {0, 0, 1, 1};
    m_band.Begin();
}

void GUI_DeploymentMap::LetGoSelectionBox(float x, float y)
{
    if (!m_selecting)
        return;
    // A final update with the button up ends the band; the rectangle computed at the let-go point
    // is then used for selection.
    UpdateSelectionBox(x, y, false);
    SelectDeploymentIconsInRect(m_selectionRect.left, m_selectionRect.top, m_selectionRect.right,
                                m_selectionRect.bottom);
}

void GUI_DeploymentMap::UpdateSelectionBox(float mouseX, float mouseY, bool leftButtonDown)
{
    if (!m_selecting)
        return;
    // The end point is clamped only at the map's right and bottom edges.
    m_endX = std::min(mouseX, static_cast<float>(m_rect.right));
    m_endY = std::min(mouseY, static_cast<float>(m_rect.bottom));
    m_selectionRect = {static_cast<int>(std::min(m_startX, m_endX)), static_cast<int>(std::min(m_startY, m_endY)),
                       static_cast<int>(std::max(m_startX, m_endX)), static_cast<int>(std::max(m_startY, m_endY))};
    // With the button up, the band ends and hides, but the rectangle just computed is kept for the
    // caller.
    if (!leftButtonDown) {
        m_selecting = false;
        m_selectionVisible = false;
        return;
    }
    // The band shows only once the pointer has moved more than 3 px on either axis, so a 2 px
    // jitter keeps it hidden.
    if (std::fabs(m_endX - m_startX) > kBandMinMove || std::fabs(m_endY - m_startY) > kBandMinMove)
        m_selectionVisible = true;
}
