/*
 * One clickable row for a weapon type in the range editor it was given: the weapon's icon, its
 * name with a count that AddOne raises, and its range. A click passes the weapon's effective range
 * to the editor but returns false, so the editor also handles the click. The tooltip is made once
 * here and is shown only while the pointer is over the row.
 */
#include "prep/GUI_WeaponRangeStrip.h"

#include "app/GUI_Sounds.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tooltip.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_RangeBehaviorEditor.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"

GUI_WeaponRangeStrip::GUI_WeaponRangeStrip(const SIM_ShipModuleType* type, const SIM_ShipDesign* design,
                                           float rangeMultiplier, GUI_RangeBehaviorEditor* editor)
    : m_type(type), m_editor(editor)
{
    QLM_ASSERT(type);
    if (!type)
        return;
    designer::SetModuleIcon(m_icon, type, design ? design->GetHull() : nullptr);
    m_icon.SetSize(38.0f, 38.0f);
    const float base = type->GetConfigFloat("max_range");
    m_range = base;
    // With a multiplier, the text shows the base range and then the effective one: base 500 at 1.2
    // reads "500.00 (600.00)". m_range, which a click sends, is 600.
    if (rangeMultiplier == 1.0f) {
        m_rangeText = StrFormat("%s:  %.2f", GetString("WEAPON_RANGE"), static_cast<double>(base));
    } else {
        m_range = base * rangeMultiplier;
        m_rangeText = StrFormat("%s:  %.2f (%.2f)", GetString("WEAPON_RANGE"), static_cast<double>(base),
                                static_cast<double>(m_range));
    }
    m_tooltip = new GUI_Tooltip(GetString("WEAPON_RANGE_SET_TOOLTIP"), 30);
    BuildNameText();
}

GUI_WeaponRangeStrip::~GUI_WeaponRangeStrip()
{
    delete m_tooltip;
}

void GUI_WeaponRangeStrip::AddOne()
{
    ++m_count;
    BuildNameText();
}

void GUI_WeaponRangeStrip::BuildNameText()
{
    m_nameText = StrFormat("%s (x%d)", GetString(m_type->GetGuiName().c_str()), m_count);
}

bool GUI_WeaponRangeStrip::OnLeftClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    if (m_editor)
        m_editor->SetRange(m_range);
    GUI_Sounds::GetInstance().PlayGuiSound(5);
    // Not taken: the editor still sees the click.
    return false;
}

void GUI_WeaponRangeStrip::Draw()
{
    if (!visible)
        return;
    const bool over = HasPointer();
    // The hover sound plays only on the frame the pointer enters, tracked through m_wasOver.
    if (over && !m_wasOver)
        GUI_Sounds::GetInstance().PlayGuiSound(2);
    m_wasOver = over;
    DrawPreloadedFrame(GUI_PreloadedTextures::kHighlight, 8.0f, over ? 0.25f : 0.125f, static_cast<float>(left),
                       static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
    m_icon.PlaceCentred(static_cast<float>(left) + 23.0f, static_cast<float>(top + bottom) / 2.0f);
    m_icon.Draw();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // Text starts past the icon: its centre at 23, plus half its 38-pixel width, 19, plus a
    // 10-pixel gap puts it 52 pixels from the left edge. The range line sits 18 pixels under the
    // name.
    const float x = static_cast<float>(left) + 23.0f + 19.0f + 10.0f;
    const float w = static_cast<float>(right) - x;
    text.SetText(TEXT_ALIGN_LEFT, m_nameText, x, static_cast<float>(top) + 1.0f, 0xFFFFFFFFu, w);
    text.SetText(TEXT_ALIGN_LEFT, m_rangeText, x, static_cast<float>(top) + 19.0f, 0xFFFFFFFFu, w);
    if (m_tooltip && over) {
        m_tooltip->CheckShowTime(*this);
        m_tooltip->Draw();
    }
}
