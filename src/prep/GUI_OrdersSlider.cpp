/*
 * A slider for one order parameter keeps its position as 0..1 in m_value and converts on the way
 * in and out: FLOAT maps it linearly onto minimum..maximum, and PERCENTAGE uses it as it is.
 * Layout derives the bar rectangle from the window rect and must run before the knob position or
 * hit tests are used, so OnLeftClick and Draw both call it first. A press on the knob starts a
 * GUI_Drag. Its callback, and Update while the drag is held, move the value through DragTo, while
 * a press on the bar jumps straight there. Each change made by the player calls onChange if it is
 * set.
 */
#include "prep/GUI_OrdersSlider.h"

#include "app/APP_UsageMetrics.h"
#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"

#include <algorithm>

// The drag callback subtracts the offset the knob was grabbed at, so the knob does not jump to
// centre on the pointer.
GUI_OrdersSlider::GUI_OrdersSlider(const std::string& label, float minimum, float maximum,
                                   const std::string& kindText)
    : m_label(label), m_minimum(minimum), m_maximum(maximum), m_kind(ParseKind(kindText)),
      m_drag([this](float x, float) { DragTo(x - m_knobOffset); })
{
    m_knob.SetTexture("gui_dragbutton.dds");
    m_knob.SetSize(kKnobSize, kKnobSize);
    m_barSprite.SetTexture("gui_sliderbar.dds");
}

// Only the exact texts FLOAT and PERCENTAGE are recognised.
int GUI_OrdersSlider::ParseKind(const std::string& kindText)
{
    if (kindText == "FLOAT")
        return FLOAT;
    if (kindText == "PERCENTAGE")
        return PERCENTAGE;
    LOG_ERROR("Failed to parse behavior slider type");
    return FLOAT;
}

void GUI_OrdersSlider::SetValue(float v)
{
    // A PERCENTAGE value is already a position. For FLOAT, range 10..50 and value 20 give
    // (20-10)/40 = 0.25. An empty range gives 0.
    if (m_kind == PERCENTAGE) {
        m_value = v;
    } else {
        const float span = m_maximum - m_minimum;
        m_value = span != 0.0f ? (v - m_minimum) / span : 0.0f;
    }
    // Values outside the range are pinned to the bar ends.
    m_value = std::clamp(m_value, 0.0f, 1.0f);
}

// Takes the position directly, without ClampToRange, so here a PERCENTAGE is held only to 0..1.
void GUI_OrdersSlider::SetPosition(float position)
{
    m_value = std::clamp(position, 0.0f, 1.0f);
}

float GUI_OrdersSlider::GetParameterValue() const
{
    if (m_kind == PERCENTAGE)
        return m_value;
    // The inverse of SetValue: 0.25 on 10..50 gives 20.
    return m_minimum + (m_maximum - m_minimum) * m_value;
}

std::string GUI_OrdersSlider::GetValueText() const
{
    // A position of 0.35 shows as 35%, and FLOAT shows whole units.
    if (m_kind == PERCENTAGE)
        return StrFormat("%.0f%%", static_cast<double>(m_value * 100.0f));
    return StrFormat("%.0f", static_cast<double>(GetParameterValue()));
}

void GUI_OrdersSlider::ClampToRange()
{
    // A percentage is a share: its limits are the type's own.
    if (m_kind == PERCENTAGE && m_minimum <= m_maximum)
        m_value = std::clamp(m_value, std::max(0.0f, m_minimum), std::min(1.0f, m_maximum));
    // A percentage with range 0.2..0.8 keeps the knob between those positions, and a reversed
    // range skips that limit. Every kind is then kept on the bar.
    m_value = std::clamp(m_value, 0.0f, 1.0f);
}

void GUI_OrdersSlider::Layout()
{
    // The bar leaves 16 px on the left and 66 on the right. A 282-wide window gives a 200-px bar
    // centred 116 px in and 29 px below the top.
    const float barWidth = static_cast<float>(width - 82);
    const float cx = static_cast<float>(left) + 16.0f + barWidth / 2.0f;
    const float cy = static_cast<float>(top) + 29.0f;
    m_barSprite.SetSize(barWidth, 8.0f);
    m_barSprite.PlaceCentred(cx, cy);
    // This integer rect, not the sprite, is what hit tests and the knob position use.
    m_bar = {static_cast<int>(cx - barWidth / 2.0f), static_cast<int>(cy - 4.0f),
             static_cast<int>(cx + barWidth / 2.0f), static_cast<int>(cy + 4.0f)};
    m_knob.PlaceCentred(GetKnobX(), cy);
}

float GUI_OrdersSlider::GetKnobX() const
{
    return static_cast<float>(m_bar.left) + static_cast<float>(m_bar.Width()) * m_value;
}

void GUI_OrdersSlider::DragTo(float x)
{
    const float w = static_cast<float>(m_bar.Width());
    // A zero-width bar, before Layout or in a window 82 px wide or less, leaves the value
    // unchanged.
    if (w <= 0.0f)
        return;
    const float clampedX = std::clamp(x, static_cast<float>(m_bar.left), static_cast<float>(m_bar.right));
    // A pointer at 150 on a bar from 100 to 300 gives 0.25.
    m_value = (clampedX - static_cast<float>(m_bar.left)) / w;
    ClampToRange();
    if (onChange)
        onChange(this);
}

bool GUI_OrdersSlider::OnLeftClick(float x, float y)
{
    // Laid out first so the bar matches the current rect.
    Layout();
    const float knobX = GetKnobX(), knobY = static_cast<float>(m_bar.top + m_bar.bottom) / 2.0f;
    const float half = kKnobSize / 2.0f;
    // The knob's hit box is kKnobSize square around its centre. It is tested before the bar, so
    // grabbing the knob wins where the two overlap.
    if (x >= knobX - half && x <= knobX + half && y >= knobY - half && y <= knobY + half) {
        m_drag.Begin();
        // The grab offset is kept so the drag moves the knob by the pointer's motion.
        m_knobOffset = x - knobX;
        APP_UsageMetrics::GetInstance().SetEventFlag("ordersliderdrag");
        return true;
    }
    // The bar's hit area reaches 4 px above and below it.
    if (x >= static_cast<float>(m_bar.left) && x <= static_cast<float>(m_bar.right) &&
        y >= static_cast<float>(m_bar.top) - 4.0f && y <= static_cast<float>(m_bar.bottom) + 4.0f) {
        // max(1, ...) keeps the division defined for an empty bar.
        const float t = (x - static_cast<float>(m_bar.left)) / static_cast<float>(std::max(1, m_bar.Width()));
        // The click position is turned into parameter units and back through SetValue.
        SetValue(m_kind == PERCENTAGE ? t : m_minimum + (m_maximum - m_minimum) * t);
        // A click lands where a drag to the same point would.
        ClampToRange();
        APP_UsageMetrics::GetInstance().SetEventFlag("ordersliderclickset");
        if (onChange)
            onChange(this);
        return true;
    }
    // Any other click goes to the base window.
    return GUI_WindowBase::OnLeftClick(x, y);
}

void GUI_OrdersSlider::Update()
{
    // Let go, the knob ends where the button went up (GUI_Drag).
    if (m_drag.Hold())
        DragTo(CInput::GetInstance().GetMouseX() - m_knobOffset);
    GUI_WindowBase::Update();
}

void GUI_OrdersSlider::Draw()
{
    if (!visible)
        return;
    Layout();
    DrawPreloadedFrame(GUI_PreloadedTextures::kHighlightBlack, 8.0f, 0.2f, static_cast<float>(left),
                       static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
    m_barSprite.Draw();
    m_knob.Draw();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    text.SetText(TEXT_ALIGN_LEFT, GetString(m_label.c_str()), static_cast<float>(left), static_cast<float>(top) - 2.0f,
                 0xFFFFFFFFu, static_cast<float>(width));
    // The value text is right-aligned in the window's lower right.
    text.SetText(TEXT_ALIGN_RIGHT, GetValueText(), static_cast<float>(right) - 110.0f,
                 static_cast<float>(bottom) - 24.0f, 0xFFFFFFFFu, 105.0f);
    text.Render(-1);
    DrawChildren();
}
