/*
 * Draws a bar that fills in proportion to a value against its limit and blinks red while the value
 * is past it. FillFraction turns value and limit into a fraction, FillRect turns that fraction
 * into the filled part of the bar, and DrawFillBar draws the frame and then either the plain fill
 * or, over the limit, the red fill on its blink's on phase. The bar owns its tooltip, which
 * SetTooltip replaces whole and which is checked only while the pointer is over the bar.
 */
#include "gui/GUI_LimitBar.h"

#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Tooltip.h"

#include <algorithm>
#include <cmath>

namespace {
// Input updates the mouse rests on the bar before its tooltip shows.
constexpr int kTooltipDelay = 30;
// The fraction given when the limit is zero or less but the value is above it. Anything past 1
// counts as over the limit, and FillRect still draws the fill as full.
constexpr float kOverLimit = 2.0f;

// Stretches the sprite over r. A rect with no width or height draws nothing.
void DrawOver(CTexturedSprite& sprite, const GRect& r)
{
    const float w = static_cast<float>(r.right - r.left);
    const float h = static_cast<float>(r.bottom - r.top);
    if (w <= 0.0f || h <= 0.0f)
        return;
    sprite.SetSize(w, h);
    sprite.PlaceCentred(static_cast<float>(r.left) + w / 2.0f, static_cast<float>(r.top) + h / 2.0f);
    sprite.Draw();
}
} // namespace

GUI_LimitBar::GUI_LimitBar(const IClock* clock) : m_blinkTimer(clock)
{
    m_fill.SetTexture("strip_fill.jpg");
    m_overLimit.SetTexture("strip_fill_red.jpg");
    m_blinkTimer.Start();
}

GUI_LimitBar::~GUI_LimitBar()
{
    delete m_tooltip;
}

void GUI_LimitBar::SetTooltip(const std::string& text)
{
    delete m_tooltip;
    m_tooltip = new GUI_Tooltip(text, kTooltipDelay);
}

void GUI_LimitBar::Update()
{
    if (m_tooltip && HasPointer())
        m_tooltip->CheckShowTime(*this);
    GUI_WindowBase::Update();
}

// Non-finite input gives an empty bar, never a NaN fraction. A value of 150 against a limit of 100
// gives 1.5, which is over the limit; a value of 0 against a limit of 0 gives 0.
float GUI_LimitBar::FillFraction(float value, float limit)
{
    if (!std::isfinite(value) || !std::isfinite(limit))
        return 0.0f;
    if (limit <= 0.0f)
        return value > 0.0f ? kOverLimit : 0.0f;
    return value / limit;
}

GRect GUI_LimitBar::FillRect(float fraction) const
{
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    // The fill starts 3 pixels in from the left and top, stops 2 above the bottom, and spans width
    // - 5 at full. With left 10 and width 105, a fraction of 0.5 ends at 13 + 50 = 63.
    return GRect{left + 3, top + 3, static_cast<int>(static_cast<float>(left + 3) + static_cast<float>(width - 5) * f),
                 bottom - 2};
}

void GUI_LimitBar::DrawFillBarFor(float value, float limit)
{
    DrawFillBar(FillFraction(value, limit));
}

void GUI_LimitBar::DrawFillBar(float fraction)
{
    if (std::isnan(fraction))
        fraction = 0.0f;
    const GRect fill = FillRect(fraction);
    DrawNamedFrame("fillbar.dds", 8.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    // Set again only on a draw that shows the red fill, so it is false through the off phase.
    m_drewOverLimit = false;
    if (fraction <= 1.0f) {
        // Only time spent over the limit counts towards the blink.
        m_blinkTimer.Start();
        DrawOver(m_fill, fill);
    } else {
        // The time since the last over-limit draw is banked, and each whole kBlinkMs flips the
        // blink. A bank of two and a half periods flips it twice and keeps the half.
        m_blinkTimer.Update();
        m_blinkBank += m_blinkTimer.GetTotalMs();
        m_blinkTimer.Start();
        while (m_blinkBank > kBlinkMs) {
            m_blinkBank -= kBlinkMs;
            m_blinkOn = !m_blinkOn;
        }
        if (m_blinkOn) {
            DrawOver(m_overLimit, fill);
            m_drewOverLimit = true;
        }
    }
    if (m_tooltip)
        m_tooltip->Draw();
}
