/*
 * Draws one row with a label and a value. A row is either filled from a module type's key,
 * formatted by its data type and clickable to open the stat comparison, or set from plain text.
 * Both setters reset m_shownWidth to -1, so the next Draw runs FitLabel, which shrinks and then
 * cuts the label to the room the value leaves. Draw runs it again whenever the width changes. The
 * row owns its tooltip and replaces it each time it is set. AddModuleDataItem and AddTextDataItem
 * create a row and fill it.
 */
#include "prep/GUI_DataItem.h"

#include "engine/CInput.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_ModuleStatComparison.h"
#include "sim/SIM_ShipModuleType.h"

#include <cstdlib>

GUI_DataItem::GUI_DataItem()
{
    SetName("GUI_DATAITEM");
    // The row neither swallows clicks nor raises itself when clicked.
    swallowsClicks = false;
    raisesOnClick = false;
}

GUI_DataItem::~GUI_DataItem()
{
    delete m_tooltip;
}

std::string GUI_DataItem::FormatValue(const SIM_ShipModuleType& type, const std::string& key, int dataType,
                                      float multiplier)
{
    // Derived figures come from GetFigure rather than the config. The multiplier applies only for
    // DECIMAL_MULT, and INTEGER truncates toward zero. Example: a figure of 2.5 with multiplier 2
    // gives FigureText(5.0) as DECIMAL_MULT, and "2" as INTEGER.
    if (SIM_ShipModuleType::IsDerivedFigure(key)) {
        const double figure = static_cast<double>(type.GetFigure(key)) *
                              (dataType == SIM_ShipModuleType::DECIMAL_MULT ? static_cast<double>(multiplier) : 1.0);
        return dataType == SIM_ShipModuleType::INTEGER ? StrFormat("%d", static_cast<int>(figure)) : FigureText(figure);
    }
    const GIniFile& config = type.GetConfig();
    const char* raw = config.GetString(key.c_str());
    // Other keys are read as text from the module's config and parsed by data type. atoi gives 0
    // for text that is not a number, so INTEGER shows "0" and BOOL shows false. Unknown data types
    // return the text unchanged.
    switch (dataType) {
    case SIM_ShipModuleType::INTEGER:
        return StrFormat("%d", std::atoi(raw));
    case SIM_ShipModuleType::STRING:
        return raw;
    case SIM_ShipModuleType::DECIMAL:
        return FigureText(StrToDecimal(raw, nullptr));
    case SIM_ShipModuleType::BOOL:
        return GetString(std::atoi(raw) != 0 ? "MODULE_DETAILS_BOOL_TRUE" : "MODULE_DETAILS_BOOL_FALSE");
    case SIM_ShipModuleType::DECIMAL_MULT:
        return FigureText(StrToDecimal(raw, nullptr) * static_cast<double>(multiplier));
    default:
        return raw;
    }
}

void GUI_DataItem::SetFromModuleData(SIM_ShipModuleType* type, const std::string& key, int dataType, float multiplier)
{
    m_type = type;
    m_key = key;
    m_dataType = dataType;
    m_multiplier = multiplier;
    m_shownWidth = -1;
    // With no type the value is empty, and the row does not react to clicks, because OnLeftClick
    // needs m_type.
    m_value = type ? FormatValue(*type, key, dataType, multiplier) : std::string();
    // Label and tooltip keys are built from the upper-cased key. Example: key "range" gives
    // MODULE_DATA_RANGE and MOD_RANGE_TOOLTIP.
    const std::string upper = ToUpperString(key);
    m_label = designer::Text("MODULE_DATA_" + upper);
    delete m_tooltip;
    m_tooltip = new GUI_Tooltip(designer::Text("MOD_" + upper + "_TOOLTIP"), 30);
}

void GUI_DataItem::SetText(const std::string& label, const std::string& value, const std::string& tooltip)
{
    m_label = label;
    m_value = value;
    m_shownWidth = -1;
    delete m_tooltip;
    // An empty tooltip string leaves the row with no tooltip at all.
    m_tooltip = tooltip.empty() ? nullptr : new GUI_Tooltip(tooltip, 30);
}

bool GUI_DataItem::OnLeftClick(float x, float y)
{
    if (!m_type || !Contains(x, y))
        return false;
    GUI_ModuleStatComparison::Open(m_type, m_key, m_dataType, m_multiplier);
    return true;
}

void GUI_DataItem::Update()
{
    // The tooltip timer and cursor are handled only while the pointer is over the row. The hand
    // cursor shows only on module rows, which are the clickable ones.
    if (HasPointer()) {
        if (m_tooltip)
            m_tooltip->CheckShowTime(*this);
        if (m_type)
            GUI_Cursor::GetInstance().SetHand();
    }
    GUI_WindowBase::Update();
}

void GUI_DataItem::FitLabel()
{
    // The width is recorded first, so when the font is missing the row counts as fitted. The label
    // is then drawn uncut at 16 until the width changes.
    m_shownWidth = width;
    m_shownLabel = m_label;
    m_shownSize = 16.0f;
    LibText& text = LibText::GetInstance();
    if (!text.FindFont("zekton16.dds"))
        return;
    text.SetFont("zekton16.dds", 16.0f);
    // Label at 10 from the left, value at 5 from the right, 4 between them.
    const int room = width - 19 - text.GetTextWidth(m_value);
    // A long label ("Maximum range" beside a long value) is read smaller rather than cut;
    // only below the smallest readable size is it cut.
    while (m_shownSize > kSmallestLabelSize && text.MeasureText(m_label, m_shownSize) > room)
        m_shownSize -= 1.0f;
    // Example: width 200 and a value 40 wide leave room 141. A label measuring 160 at size 16
    // loses one point per step until it fits or reaches 12, and FitText then cuts whatever still
    // overflows.
    text.SetFont("zekton16.dds", m_shownSize);
    m_shownLabel = text.FitText(m_label, room, 1);
}

void GUI_DataItem::Draw()
{
    if (!visible)
        return;
    // A faint fill marks the row under the pointer.
    if (HasPointer())
        designer::FillRect(left, top, right, bottom, 0x20FFFFFFu);
    // Fitting runs only when the width differs from the one last fitted, including the -1 set by
    // the setters.
    if (m_shownWidth != width)
        FitLabel();
    // A smaller label stays centred on the row.
    designer::DrawText(m_shownLabel, static_cast<float>(left + 10), static_cast<float>(top - 3) + (16.0f - m_shownSize) * 0.5f,
                       0xFFFFFFFFu, m_shownSize);
    designer::DrawTextRight(m_value, static_cast<float>(right - 5), static_cast<float>(top - 3));
    if (m_tooltip)
        m_tooltip->Draw();
}

GUI_DataItem* AddModuleDataItem(SIM_ShipModuleType* type, const std::string& key, int dataType, float multiplier)
{
    auto* row = new GUI_DataItem();
    row->SetFromModuleData(type, key, dataType, multiplier);
    return row;
}

GUI_DataItem* AddTextDataItem(const std::string& label, const std::string& value, const std::string& tooltip)
{
    auto* row = new GUI_DataItem();
    row->SetText(label, value, tooltip);
    return row;
}
