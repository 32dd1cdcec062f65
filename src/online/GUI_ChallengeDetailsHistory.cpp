/*
 * Shows one challenge's fights as a three-column table (date, name, outcome) with sortable headers
 * and a scroll bar. SetChallenge lays out the headers and starts a server job whose worker fetches
 * and parses the history into a vector shared with this panel. Poll runs on each Draw. Once the
 * job is done, it moves that vector into m_items and sets a message for a failure or an empty
 * history. RebuildRows recreates the entry windows from the scroll position down, pads the space
 * left with empty filler rows, and sizes the scroll bar.
 */
#include "online/GUI_ChallengeDetailsHistory.h"

#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GTokenizer.h"
#include "engine/LibText.h"
#include "engine/MarkedLines.h"
#include "gui/GUI_ScrollingWindow.h"
#include "online/GUI_ColumnSortButton.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/OnlineStatus.h"
#include "online/SIM_Server.h"

#include <algorithm>

// A null item makes a filler row: its cells are framed but hold no text.
GUI_ChallengeHistoryEntry::GUI_ChallengeHistoryEntry(const SIM_ChallengeHistoryItem* item) : m_filler(item == nullptr)
{
    raisesOnClick = false;
    swallowsClicks = false;
    if (item) {
        m_full[0] = item->date;
        m_full[1] = item->name;
        m_full[2] = item->outcome;
    }
}

void GUI_ChallengeHistoryEntry::Fit()
{
    // Fitting is redone only when the row's width changes, so a Draw at the same width reuses the
    // fitted texts and sizes.
    if (m_fittedWidth == right - left)
        return;
    m_fittedWidth = right - left;
    // The columns are 94, 159 and the rest wide, with one-pixel gaps between them. These are the
    // same offsets the headers use in SetChallenge.
    const GRect cols[3] = {{left, top, left + 94, bottom}, {left + 95, top, left + 254, bottom},
                           {left + 255, top, right, bottom}};
    LibText& text = LibText::GetInstance();
    for (int i = 0; i < 3; ++i) {
        m_texts[i] = m_full[i];
        text.SetFont("zekton16.dds", kFontSize);
        // Each text starts from the full text, so a row that becomes wider gets its whole text
        // back. FitLine returns the size it settled on, between kMinFontSize and kFontSize.
        m_sizes[i] = text.FitLine(m_texts[i], cols[i].Width() - kTextInset - 2, kFontSize, kMinFontSize);
        m_columns[i] = cols[i];
    }
    text.SetFont("zekton16.dds", kFontSize);
}

void GUI_ChallengeHistoryEntry::Draw()
{
    Fit();
    D3DEngine& engine = D3DEngine::GetInstance();
    LibText& text = LibText::GetInstance();
    for (int i = 0; i < 3; ++i) {
        engine.FillRect(m_columns[i], 0x18FFFFFFu);
        engine.DrawRectFrame(m_columns[i], 0x30FFFFFFu);
        if (m_filler)
            continue;
        // The server's texts keep to their columns: smaller, then cut.
        text.SetFont("zekton16.dds", m_sizes[i]);
        text.SetText(TEXT_ALIGN_LEFT, m_texts[i], static_cast<float>(m_columns[i].left + kTextInset),
                     static_cast<float>(top) + (kFontSize - m_sizes[i]) * 0.5f, 0xFFFFFFFFu, 0.0f);
    }
    // The normal font is set again so that text drawn after this row is not at a shrunken size.
    text.SetFont("zekton16.dds", kFontSize);
}

GUI_ChallengeDetailsHistory::GUI_ChallengeDetailsHistory()
{
    raisesOnClick = false;
    m_scroll = new GUI_ScrollingWindow();
    AddChild(m_scroll);
}

GUI_ChallengeDetailsHistory::~GUI_ChallengeDetailsHistory()
{
    // The worker keeps its own share of the job and finishes into it alone.
    if (m_job)
        GUI_PleaseWait::Close();
}

// This runs on the job's worker. Each marked line is split at commas: the first field is skipped,
// then come date, name and outcome. Lines after kMaxItems are ignored.
std::vector<SIM_ChallengeHistoryItem> GUI_ChallengeDetailsHistory::ParseHistory(const std::string& text)
{
    std::vector<SIM_ChallengeHistoryItem> items;
    ForEachMarkedLine(text, kMaxLine, [&items](const std::string& line) {
        if (items.size() >= kMaxItems)
            return;
        GTokenizer t(line, ',');
        t.NextString();
        SIM_ChallengeHistoryItem item;
        item.date = t.NextString();
        item.name = t.NextString();
        item.outcome = t.NextString();
        items.push_back(item);
    });
    return items;
}

void GUI_ChallengeDetailsHistory::SetChallenge(const std::string& challengeId)
{
    m_challengeId = challengeId;
    // Each new challenge starts in date order, ascending, with no header marked.
    m_sortColumn = DATE;
    m_descending = false;
    // The scroll bar takes a 15-wide strip at the panel's right edge.
    m_scroll->SetRect(static_cast<float>(right - 17), static_cast<float>(top + 4), static_cast<float>(right - 2),
                      static_cast<float>(bottom - 8));
    const int x0 = left + 4;
    const struct {
        const char* key;
        int column, from, to;
    } defs[3] = {{"CHALLENGE_HISTORY_DATE", DATE, x0, x0 + 94},
                 {"CHALLENGE_HISTORY_NAME", NAME, x0 + 95, x0 + 254},
                 {"CHALLENGE_HISTORY_OUTCOME", OUTCOME, x0 + 255, right - 20}};
    for (const auto& d : defs) {
        // A header click sorts by that header's column. Pressing the same header again reverses
        // the order.
        auto* header = new GUI_ColumnSortButton(d.key, d.column, [this](int column) { SortByColumn(column); });
        header->SetRect(static_cast<float>(d.from), static_cast<float>(top + 2), static_cast<float>(d.to),
                        static_cast<float>(top + 22));
        AddButton(header);
        m_headers[d.column] = header;
    }
    const std::string id = challengeId;
    // The worker writes into this shared vector and not into the panel, which may be gone before
    // the job ends.
    auto parsed = std::make_shared<std::vector<SIM_ChallengeHistoryItem>>();
    m_job = GUI_PleaseWait::StartJob([id, parsed](SIM_Server& server, std::string&) {
        std::string text;
        if (!server.GetChallengeHistory(id, text))
            return false;
        *parsed = ParseHistory(text);
        return true;
    });
    m_parsed = parsed;
    Poll();
    // Until the job is taken in, the table shows filler rows.
    RebuildRows();
}

void GUI_ChallengeDetailsHistory::Poll()
{
    if (!m_job || !m_job->IsDone())
        return;
    const OnlineStatus::Kind kind = OnlineStatus::Of(*m_job);
    m_items.clear();
    // Items are taken only when the job reports no problem (NONE). Any other status leaves the
    // table empty.
    if (kind == OnlineStatus::NONE && m_parsed)
        m_items = std::move(*m_parsed);
    m_parsed.reset();
    m_job.reset();
    GUI_PleaseWait::Close();
    // A success with no items gets the empty-history message. The text is fitted to kStatusLines
    // lines within the panel, less kStatusInset on each side.
    m_statusKey = OnlineStatus::Key(kind == OnlineStatus::NONE && m_items.empty() ? OnlineStatus::EMPTY : kind, "",
                                    "CHALLENGE_HISTORY_EMPTY");
    m_statusText.clear();
    if (!m_statusKey.empty()) {
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", 16.0f);
        m_statusText = text.FitText(GetString(m_statusKey.c_str()), right - left - 2 * kStatusInset, kStatusLines);
    }
    // The file's order until a header is clicked.
    RebuildRows();
}

void GUI_ChallengeDetailsHistory::SortByColumn(int column)
{
    // The same column flips the direction, and a new column starts ascending. For example, Name,
    // then Name, then Date gives name ascending, name descending, then date ascending.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    for (GUI_ColumnSortButton* header : m_headers)
        if (header)
            header->selected = header->GetColumn() == column;
    auto key = [column](const SIM_ChallengeHistoryItem& item) -> const std::string& {
        return column == NAME ? item.name : column == OUTCOME ? item.outcome : item.date;
    };
    // Items are sorted stably by plain string comparison, then reversed for descending. A column
    // outside DATE to OUTCOME keeps the current order and may only be reversed.
    if (column >= DATE && column <= OUTCOME)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [&key](const SIM_ChallengeHistoryItem& a, const SIM_ChallengeHistoryItem& b) {
                             return key(a) < key(b);
                         });
    if (m_descending)
        std::reverse(m_items.begin(), m_items.end());
    // After a sort the list shows again from its first item.
    m_scroll->position = 0;
    RebuildRows();
}

void GUI_ChallengeDetailsHistory::DeleteRows()
{
    for (GUI_ChallengeHistoryEntry* row : m_rows) {
        // Each row is taken out of the child list before it is deleted, so the panel keeps no
        // pointer to a freed row.
        RemoveChild(row);
        delete row;
    }
    m_rows.clear();
}

void GUI_ChallengeDetailsHistory::RebuildRows()
{
    DeleteRows();
    // Rows start 24 below the top, under the headers, and step by kRowStep. They stop before
    // reaching 30 above the bottom. Items before the scroll position are skipped.
    int y = top + 24;
    int shown = 0;
    auto addRow = [&](const SIM_ChallengeHistoryItem* item) {
        auto* row = new GUI_ChallengeHistoryEntry(item);
        row->SetRect(static_cast<float>(left + 4), static_cast<float>(y), static_cast<float>(right - 20),
                     static_cast<float>(y + kRowHeight));
        AddChild(row);
        m_rows.push_back(row);
        y += kRowStep;
    };
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (static_cast<int>(i) < m_scroll->position)
            continue;
        if (y >= bottom - 30)
            break;
        addRow(&m_items[i]);
        ++shown;
    }
    // Filler rows pad to the same limit, so the table looks the same height however few items
    // there are.
    while (y < bottom - 30)
        addRow(nullptr);
    const int total = static_cast<int>(m_items.size());
    m_scroll->contentSize = static_cast<float>(total);
    m_scroll->visibleSize = static_cast<float>(shown);
    // For example, 20 items with 8 shown gives a maximum position of 12, where the last item is
    // the last row.
    m_scroll->maximum = std::max(0, total - shown);
}

void GUI_ChallengeDetailsHistory::Draw()
{
    Poll();
    // A moved scroll bar has its rows rebuilt from the new position before this frame is drawn.
    if (m_scroll->changed) {
        m_scroll->changed = false;
        RebuildRows();
    }
    const GRect area{left, top, right, bottom};
    D3DEngine::GetInstance().FillRect(area, 0x80000000u);
    m_interlace.Draw(area);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    DrawButtons();
    DrawChildren();
    if (!m_statusKey.empty())
        text.SetText(TEXT_ALIGN_CENTRE, m_statusText, static_cast<float>(left + kStatusInset),
                     static_cast<float>(top + 60), 0xFFFFC040u, static_cast<float>(right - left - 2 * kStatusInset));
    text.Render(-1);
}

void GUI_ChallengeDetailsHistory::OnWheelUp()
{
    // The wheel works only over this panel, and does not scroll past the top or, below, past the
    // maximum.
    if (!IsMouseOver() || m_scroll->position <= 0)
        return;
    m_scroll->ScrollUp(); // with its own click
}

void GUI_ChallengeDetailsHistory::OnWheelDown()
{
    if (!IsMouseOver() || m_scroll->position >= m_scroll->maximum)
        return;
    m_scroll->ScrollDown(); // with its own click
}
