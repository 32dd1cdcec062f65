/*
 * Squadron-size panel for the shipyard: a slider whose value maps to a count from 1 to 16, a
 * caption beside it showing that count, and a tooltip. The most recently constructed panel
 * registers itself in a file-level pointer, which GetOpen and the static slider callback both use.
 * Each slider move recomputes the count, rebuilds the caption and tells GUI_Shipyard through
 * QuantityChanged. Draw places the slider to the right of the widest possible caption and
 * remeasures only when the panel's edges move.
 */
#include "campaign/gui/GUI_ShipyardQuantity.h"

#include "campaign/gui/CampaignPanelDrawing.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"

namespace {
GUI_ShipyardQuantity* g_quantity = nullptr;
}

GUI_ShipyardQuantity* GUI_ShipyardQuantity::GetOpen()
{
    return g_quantity;
}

GUI_ShipyardQuantity::GUI_ShipyardQuantity()
{
    g_quantity = this;
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString("SHIPYARD_QUANTITY_TOOLTIP"), 30);
    m_label = GetString("GUI_SQUADRON_SLIDER");
    m_caption = StrFormat("%s (%d)", m_label.c_str(), m_quantity);
    m_slider = new GUI_OptionsSlider("", 1.0f, OnSliderMoved, 0);
    AddChild(m_slider);
}

GUI_ShipyardQuantity::~GUI_ShipyardQuantity()
{
    // Clears the registration only if no newer panel has replaced this one.
    if (g_quantity == this)
        g_quantity = nullptr;
}

int GUI_ShipyardQuantity::QuantityFromSlider(float value)
{
    // Truncating the negated product toward zero acts as 1 plus floor(15 × value) for values 0..1:
    // 0 gives 1, 0.5 gives 1 − (−7) = 8, and 1 gives 16.
    return 1 - static_cast<int>(-15.0f * value);
}

void GUI_ShipyardQuantity::SetSliderValue(float value)
{
    m_slider->value = value;
    // Runs the same path as a drag, so the count, the caption and the shipyard stay in step with
    // the new value.
    OnSliderMoved(0);
}

void GUI_ShipyardQuantity::OnSliderMoved(std::intptr_t)
{
    // Static because the slider takes a plain function; it works on the registered panel and does
    // nothing once there is none.
    GUI_ShipyardQuantity* self = g_quantity;
    if (!self)
        return;
    self->m_quantity = QuantityFromSlider(self->m_slider->value);
    self->m_caption = StrFormat("%s (%d)", self->m_label.c_str(), self->m_quantity);
    GUI_Shipyard::QuantityChanged();
}

void GUI_ShipyardQuantity::Update()
{
    GUI_WindowBase::Update();
    if (!HasPointer())
        return;
    m_tooltip->CheckShowTime(*this);
}

int GUI_ShipyardQuantity::SliderLeft() const
{
    // The caption at its widest ("(16)") keeps the track clear of it.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    const int caption = text.GetTextWidth(StrFormat("%s (%d)", m_label.c_str(), kMaxQuantity));
    return left + kCaptionLeft + caption + kCaptionGap;
}

void GUI_ShipyardQuantity::Draw()
{
    if (!visible)
        return;
    // The text measuring in SliderLeft runs only when the horizontal edges change; the slider's
    // rectangle is still set every frame.
    if (m_laidOutLeft != left || m_laidOutRight != right) {
        m_laidOutLeft = left;
        m_laidOutRight = right;
        m_sliderLeft = SliderLeft();
    }
    m_slider->SetRect(static_cast<float>(m_sliderLeft), static_cast<float>(top + 4), static_cast<float>(right - 10),
                      static_cast<float>(bottom - 4));
    DrawCampaignClientArea(m_interlace, left, top, right, bottom);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    // Beside the track, on the knob's line.
    const float y = m_slider->GetKnobY() - kFontSize * 0.6f;
    text.SetText(0, m_caption, static_cast<float>(left + kCaptionLeft), y, 0xFFFFFFFFu, 0.0f);
    text.Render();
    DrawChildren();
    if (HasPointer())
        m_tooltip->Draw();
}
