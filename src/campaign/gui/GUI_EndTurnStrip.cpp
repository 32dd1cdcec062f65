/*
 * Builds and draws one planet's strip in the end-of-turn report: its icon, its name and a row for
 * each loyalty or threat change. The constructor collects the changes into lines and colours
 * through BuildLines and AddLines. WrapLines can then break those lines into rows that fit a given
 * width, and the strip's height follows the row count through NaturalHeight. Draw reads the inner
 * rectangle, the icon's place and the text column that Layout sets.
 */
#include "campaign/gui/GUI_EndTurnStrip.h"

#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"

#include <algorithm>

GUI_EndTurnStrip::GUI_EndTurnStrip(SIM_CampaignEncounter* encounter) : m_encounter(encounter)
{
    QLM_ASSERT(encounter && encounter->ai);
    swallowsClicks = false;
    raisesOnClick = false;
    m_icon.SetTexture(encounter ? encounter->GetIcon() : std::string());
    m_icon.SetSize(48.0f, 48.0f);
    m_loyaltyLabel = GetString("ENDTURN_LOYALTY");
    m_threatLabel = GetString("ENDTURN_THREAT");
    BuildLines();
}

int GUI_EndTurnStrip::NaturalHeight(int rows)
{
    // With no rows or one row the strip keeps its 62 minimum (27 + 18 = 45), while two rows need
    // 27 + 36 = 63.
    return std::max(62, 27 + 18 * rows);
}

// A strip 300 wide leaves 300 - 71 = 229 for the text.
int GUI_EndTurnStrip::TextRoom(int stripWidth)
{
    // Inset 2 each side, icon 5 + 48, gap 10, and 4 clear of the right edge.
    return stripWidth - 4 - 5 - 48 - 10 - 4;
}

std::string GUI_EndTurnStrip::LineText(const std::string& label, float change, const std::string& reason)
{
    // The change is a fraction, so 0.05 prints as "+5.00%". Only a rise gets the added plus sign,
    // because a fall already carries its own minus and zero prints as "0.00%".
    return StrFormat(change > 0.0f ? "%s +%.2f%% %s" : "%s %.2f%% %s", label.c_str(), change * 100.0f, reason.c_str());
}

void GUI_EndTurnStrip::AddLines(const SIM_ReasonedValue& value, const std::string& label, bool loyalty)
{
    // An unchanged value adds nothing, whatever its list of changes holds.
    if (!value.changed)
        return;
    for (const SIM_ReasonedChange& c : value.changes) {
        // The report opens again after each battle fought from it: a reason
        // is told as it reads now (a fleet lost there, a planet taken).
        const std::string reason = loyalty && m_encounter ? m_encounter->LoyaltyReasonNow(c.reason) : c.reason;
        m_lines.push_back(LineText(label, c.amount, reason));
        // m_lines and m_colours grow together, so they stay index-aligned for WrapLines.
        m_colours.push_back(c.flag ? kGoodColour : kBadColour);
    }
}

void GUI_EndTurnStrip::BuildLines()
{
    // Cleared first, so building again does not repeat the lines.
    m_lines.clear();
    m_colours.clear();
    if (m_encounter) {
        AddLines(m_encounter->loyalty, m_loyaltyLabel, true);
        if (m_encounter->ai)
            AddLines(m_encounter->ai->threat, m_threatLabel, false);
    }
    // Until WrapLines runs, each line is one row.
    m_rows = m_lines;
    m_rowColours = m_colours;
    m_height = NaturalHeight(static_cast<int>(m_rows.size()));
}

void GUI_EndTurnStrip::WrapLines(int stripWidth)
{
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const int room = TextRoom(stripWidth);
    m_rows.clear();
    m_rowColours.clear();
    std::string wrapped;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text.WrapText(m_lines[i], room, wrapped);
        size_t begin = 0;
        while (begin < wrapped.size()) {
            size_t end = wrapped.find('\n', begin);
            if (end == std::string::npos)
                end = wrapped.size();
            m_rows.push_back(wrapped.substr(begin, end - begin));
            m_rowColours.push_back(m_colours[i]);
            // Stepping past the newline ends the loop after the last piece, where end is the
            // string's size.
            begin = end + 1;
        }
        // Without a font nothing wraps; the line stays whole.
        if (wrapped.empty()) {
            m_rows.push_back(m_lines[i]);
            m_rowColours.push_back(m_colours[i]);
        }
    }
    m_height = NaturalHeight(static_cast<int>(m_rows.size()));
}

void GUI_EndTurnStrip::Layout()
{
    // The icon's centre sits 5 + 24 inside the inner box, and the text starts 10 past its right
    // edge. That is 2 + 5 + 48 + 10 from the strip's left, the same inset TextRoom takes off.
    m_inner = GRect{left + 2, top + 2, right - 2, bottom - 2};
    const float cx = static_cast<float>(m_inner.left + 5 + 24);
    m_icon.PlaceCentred(cx, static_cast<float>(m_inner.top + 5 + 24));
    m_textX = cx + 24.0f + 10.0f;
}

void GUI_EndTurnStrip::Draw()
{
    if (!visible || !m_encounter)
        return;
    D3DEngine::GetInstance().FillRect(m_inner, 0x40FFFFFFu);
    m_icon.Draw();
    LibText& text = LibText::GetInstance();
    text.SetText(TEXT_ALIGN_LEFT, GetString(m_encounter->GetGuiName().c_str()), m_textX,
                 static_cast<float>(m_inner.top), 0xFFFFFFFFu, 0.0f);
    // The name takes the first 18-pixel line and each row follows 18 lower, the spacing
    // NaturalHeight counts per row.
    float y = static_cast<float>(m_inner.top + 18);
    for (size_t i = 0; i < m_rows.size(); ++i, y += 18.0f)
        text.SetText(TEXT_ALIGN_LEFT, m_rows[i], m_textX, y, m_rowColours[i], 0.0f);
}
