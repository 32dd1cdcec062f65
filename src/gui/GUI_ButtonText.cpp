/*
 * Draws a labelled button on a three-slice skin, and lays rows of such buttons out. A label is
 * looked up in the string table, measured in the 16-point zekton font, and drawn centred over the
 * skin, whose caps keep their width while the middle stretches. Draw picks the skin and tint from
 * chosen, enabled and hover, then draws the label, then queues the tooltip. A dialog widens to
 * RowWidthToFit, and PlaceRow then splits the span it gets through ShareRow, by the labels'
 * widths.
 */
#include "gui/GUI_ButtonText.h"

#include <algorithm>

#include "engine/GHashTable.h"
#include "engine/LibText.h"

namespace {
// Caps are drawn this wide whatever the button's width; only the middle slice stretches.
constexpr float kCapWidth = 32.0f;
// The label's top is placed this far above the rectangle's vertical centre.
constexpr float kLabelRaise = 13.0f;
} // namespace

GUI_ButtonText::GUI_ButtonText(const char* textKey, GUI_Callback cb, std::intptr_t arg) : GUI_ButtonBase(cb, arg)
{
    // A null key is looked up as the empty string.
    m_text = GetString(textKey ? textKey : "");
    m_normal.SetTexture("textbutton.dds");
    m_hover.SetTexture("textbutton_h.dds");
    // Width 0 here: DrawSkin sets each slice's size before it draws it.
    m_normal.SetSize(0.0f, kSkinHeight);
    m_hover.SetSize(0.0f, kSkinHeight);
}

GUI_ButtonText* GUI_ButtonText::GUI_ButtonTextFromString(const std::string& textKey, GUI_Callback cb,
                                                         std::intptr_t arg)
{
    auto* button = new GUI_ButtonText(textKey.c_str(), cb, arg);
    // The label is looked up from the key just as for any button; only the flushing differs.
    button->m_flushLabel = true;
    return button;
}

int GUI_ButtonText::GetLabelWidth() const
{
    LibText& text = LibText::GetInstance();
    // Before the font is found the width is 0, so WidthToFit then gives just the padding, 2 *
    // kLabelPad = 32.
    if (!text.FindFont("zekton16.dds"))
        return 0;
    text.SetFont("zekton16.dds", 16.0f);
    return text.GetTextWidth(m_text);
}

std::vector<float> GUI_ButtonText::ShareRow(const std::vector<int>& labelWidths, float span, float gap, float pad)
{
    const size_t n = labelWidths.size();
    if (n == 0)
        return {};
    // Example: labels 60, 80 and 100, span 400, gap 10, pad 16 give room 380 and share 126.67.
    // Since 100 + 32 > 126.67, extra = (380 - 240) / 3 = 46.67 and the widths are 106.67, 126.67
    // and 146.67, summing to 380.
    const float room = span - gap * static_cast<float>(n - 1);
    const float share = room / static_cast<float>(n);
    float labels = 0.0f;
    bool allFit = true;
    for (int w : labelWidths) {
        labels += static_cast<float>(w);
        // One label that does not fit its share with padding switches the whole row to label-based
        // widths.
        allFit = allFit && static_cast<float>(w) + 2.0f * pad <= share;
    }
    if (allFit)
        return std::vector<float>(n, share);
    const float extra = (room - labels) / static_cast<float>(n);
    std::vector<float> widths;
    for (int w : labelWidths)
        widths.push_back(static_cast<float>(w) + extra);
    return widths;
}

int GUI_ButtonText::RowWidthToFit(const std::vector<GUI_ButtonText*>& row)
{
    // The guard keeps row.size() - 1 from wrapping on an empty row. Two labels of 50 and 70 need
    // 10 + 82 + 102 = 194.
    int needed = row.empty() ? 0 : static_cast<int>(kRowGap) * static_cast<int>(row.size() - 1);
    for (const GUI_ButtonText* button : row)
        needed += button->WidthToFit(0);
    return needed;
}

void GUI_ButtonText::PlaceRow(const std::vector<GUI_ButtonText*>& row, float left, float right, float top, float bottom)
{
    std::vector<int> labels;
    for (const GUI_ButtonText* button : row)
        labels.push_back(button->GetLabelWidth());
    // The fit test uses kLabelPad for every button, whatever its own LabelPad().
    const std::vector<float> widths = ShareRow(labels, right - left, kRowGap, static_cast<float>(kLabelPad));
    float x = left;
    for (size_t i = 0; i < row.size(); ++i) {
        // Buttons go left to right in row order; each x is the last one's width plus kRowGap on,
        // so the row ends at right when the widths sum to the room.
        row[i]->SetRect(x, top, x + widths[i], bottom);
        x += widths[i] + kRowGap;
    }
}

void GUI_ButtonText::SetTextKey(const char* key)
{
    m_text = GetString(key ? key : "");
}

CTexturedSprite& GUI_ButtonText::PickSkin()
{
    // Only hover == 1 picks the hover skin.
    return hover == 1 ? m_hover : m_normal;
}

void GUI_ButtonText::Draw()
{
    // chosen wins over enabled: a chosen button draws the hover skin untinted even while disabled,
    // and a disabled unchosen one draws the normal skin tinted 0xFF808080.
    if (chosen)
        DrawSkin(m_hover, 0xFFFFFFFFu);
    else if (enabled)
        DrawSkin(PickSkin(), 0xFFFFFFFFu);
    else
        DrawSkin(m_normal, 0xFF808080u);
    DrawLabel();
    QueueTooltip();
}

GRect GUI_ButtonText::GetSkinBox() const
{
    // centre2 is twice the centre, which keeps the rounding in ints. For top 10 and bottom 31,
    // centre2 = 41 and the box runs from min(10, 3) = 3 to max(31, 38) = 38; a rectangle is only
    // ever grown to the skin, never cut.
    const int centre2 = top + bottom;
    const int half = static_cast<int>(kSkinHeight) / 2;
    return GRect{left, std::min(top, centre2 / 2 - half), right, std::max(bottom, (centre2 + 1) / 2 + half)};
}

GRect GUI_ButtonText::GetTextBox() const
{
    GRect box = GetSkinBox();
    // LabelPad() is virtual: a tab's box is inset by 8 at each end, a plain button's by 16.
    box.left += LabelPad();
    box.right -= LabelPad();
    return box;
}

void GUI_ButtonText::DrawSkin(CTexturedSprite& skin, uint32_t colour)
{
    const float centreY = static_cast<float>(top + bottom) / 2.0f;
    const float w = static_cast<float>(width);
    const float middle = w - 2.0f * kCapWidth;
    // One sprite draws all three slices, so its size, UV and place are set again before each Draw.
    skin.SetColour(colour);

    skin.SetSize(kCapWidth, kSkinHeight);
    skin.SetUV(0.0f, 0.0f, 0.25f, 1.0f);
    skin.PlaceCentred(static_cast<float>(left) + kCapWidth / 2.0f, centreY);
    skin.Draw();

    // A button no wider than its caps has no middle at all.
    if (middle > 0.0f) {
        skin.SetSize(middle, kSkinHeight);
        skin.SetUV(0.5f, 0.0f, 0.75f, 1.0f);
        skin.PlaceCentred(static_cast<float>(left) + kCapWidth + middle / 2.0f, centreY);
        skin.Draw();
    }

    skin.SetSize(kCapWidth, kSkinHeight);
    skin.SetUV(0.75f, 0.0f, 1.0f, 1.0f);
    // The right cap is placed from left + width, so it overlaps the left cap on a button narrower
    // than 64.
    skin.PlaceCentred(static_cast<float>(left) + w - kCapWidth / 2.0f, centreY);
    skin.Draw();
}

void GUI_ButtonText::DrawLabel()
{
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The faint alpha goes to exactly the buttons IsGrey reports.
    const uint32_t alpha = enabled || chosen ? 255u : 64u;
    const float centreY = static_cast<float>(top + bottom) / 2.0f;
    // The label is centred over the whole width from left, not over the text box.
    text.SetText(TEXT_ALIGN_CENTRE, m_text, static_cast<float>(left), centreY - kLabelRaise, (alpha << 24) | 0xFFFFFFu,
                 static_cast<float>(width));
    if (m_flushLabel)
        text.Render(-1);
}
