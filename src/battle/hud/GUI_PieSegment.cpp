/*
 * Draws one slice of a pie chart and shows a tooltip for it. Angles run clockwise from straight
 * up, in whole degrees, on screen coordinates where y grows downward. The constructor builds a
 * triangle fan with a centre vertex and one rim vertex per degree. AppendTriangles turns that fan
 * into a triangle list that the pie draws in one batch with its sibling slices. Update uses
 * IsUnder, a radius test followed by an angle test, to decide when the tooltip's show timer runs.
 */
#include "battle/hud/GUI_PieSegment.h"

#include <cmath>

#include "engine/CInput.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "gui/GUI_Tooltip.h"

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr int kTooltipDelay = 60;
} // namespace

GUI_PieSegment::GUI_PieSegment(int startDegrees, int endDegrees, uint32_t argb, const char* labelKey, float radius,
                               float cx, float cy)
    : m_start(startDegrees), m_end(endDegrees), m_radius(radius), m_cx(cx), m_cy(cy)
{
    swallowsClicks = false;
    raisesOnClick = false;
    claimsMouse = false;
    SetRect(cx - radius, cy - radius, cx + radius, cy + radius);
    // An empty or reversed range hides the segment and builds neither a fan nor a tooltip.
    if (m_start >= m_end) {
        visible = false;
        return;
    }
    // One rim vertex per degree, both ends included, plus the centre: 0 to 90 degrees gives 91 + 1
    // = 92 vertices.
    m_fanCount = m_end - m_start + 2;
    m_fan.reserve(static_cast<size_t>(m_fanCount));
    m_fan.push_back(ScreenVertex{cx, cy, 0.0f, 1.0f, argb, 0.0f, 0.0f});
    for (int a = m_start; a <= m_end; ++a) {
        const float r = static_cast<float>(a) * kDegToRad;
        m_fan.push_back(ScreenVertex{cx + radius * std::sin(r), cy - radius * std::cos(r), 0.0f, 1.0f, argb, 0.0f, 0.0f});
    }
    // For example, a 90 degree slice is 90 / 360 * 100 = 25.00% in the tooltip.
    const float share = static_cast<float>(m_end - m_start) / 360.0f * 100.0f;
    m_tooltip = new GUI_Tooltip(StrFormat("%s (%.2f%%)", GetString(labelKey ? labelKey : ""), share), kTooltipDelay);
}

GUI_PieSegment::~GUI_PieSegment()
{
    delete m_tooltip;
}

float GUI_PieSegment::AngleOf(float dx, float dy)
{
    // Swapping the arguments to atan2(dx, -dy) measures clockwise from up, matching the fan: a
    // point straight above gives 0 and one straight to the right gives 90.
    float a = std::atan2(dx, -dy) / kDegToRad;
    return a < 0.0f ? a + 360.0f : a;
}

bool GUI_PieSegment::IsUnder(float x, float y) const
{
    const float dx = x - m_cx;
    const float dy = y - m_cy;
    if (dx * dx + dy * dy > m_radius * m_radius)
        return false;
    const float a = AngleOf(dx, dy);
    // Both comparisons are strict, so a point exactly on a boundary belongs to neither
    // neighbouring slice.
    return a > static_cast<float>(m_start) && a < static_cast<float>(m_end);
}

void GUI_PieSegment::AppendTriangles(std::vector<ScreenVertex>& out) const
{
    // 92 fan vertices give i = 1 to 90, which is 90 triangles, one per degree.
    for (int i = 1; i + 1 < m_fanCount; ++i) {
        out.push_back(m_fan[0]);
        out.push_back(m_fan[static_cast<size_t>(i)]);
        out.push_back(m_fan[static_cast<size_t>(i) + 1]);
    }
}

void GUI_PieSegment::Update()
{
    const CInput& input = CInput::GetInstance();
    if (m_tooltip && IsUnder(input.GetMouseX(), input.GetMouseY())) {
        m_tooltip->CheckShowTime(*this);
    }
    GUI_WindowBase::Update();
}

void GUI_PieSegment::Draw()
{
    // The fan itself is drawn by the pie in one batch with its siblings.
    if (m_tooltip)
        m_tooltip->Draw();
}
