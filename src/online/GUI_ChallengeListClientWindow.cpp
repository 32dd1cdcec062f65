/*
 * Shows the challenge records as a sortable, filtered table of strips under a row of header
 * buttons, with a scroll bar at the right. BuildColumns places the headers and the scroll bar,
 * fills the record list from the database and sorts it by date. Reload(true) starts a download on
 * a worker through the please-wait box. Draw calls Poll, which merges a finished download into the
 * database, reloads, sorts newest first and sets the status line. RebuildRows makes strips only
 * for the filtered records that fit from the scroll position on, so it must run again whenever the
 * filters, the scroll position or m_records change.
 */
#include "online/GUI_ChallengeListClientWindow.h"

#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "gui/GUI_ScrollingWindow.h"
#include "online/GUI_ChallengeStrip.h"
#include "online/GUI_Rating.h"
#include "online/GUI_ColumnSortButton.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/OnlineStatus.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_Server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
// Ties a header's label key to its sort column. The array index is the column's place on screen,
// which also indexes the strip's widths. The id is the Column enum value, whose order differs:
// COL_MAP is 5 but stands fourth.
struct ColumnDef {
    int id;
    const char* key;
};
// In the order the columns stand, left to right.
const ColumnDef kColumnOrder[] = {
    {GUI_ChallengeListClientWindow::COL_ID, "CHALLENGE_LIST_ID"},
    {GUI_ChallengeListClientWindow::COL_SENDER, "CHALLENGE_LIST_SENDER"},
    {GUI_ChallengeListClientWindow::COL_TAUNT, "CHALLENGE_LIST_TAUNT"},
    {GUI_ChallengeListClientWindow::COL_MAP, "CHALLENGE_LIST_MAP"},
    {GUI_ChallengeListClientWindow::COL_RACE, "CHALLENGE_LIST_RACE"},
    {GUI_ChallengeListClientWindow::COL_DATE, "CHALLENGE_LIST_DATE"},
    {GUI_ChallengeListClientWindow::COL_BEATEN, "CHALLENGE_LIST_BEATEN"},
    {GUI_ChallengeListClientWindow::COL_ATTEMPTS, "CHALLENGE_LIST_ATTEMPTS"},
    {GUI_ChallengeListClientWindow::COL_DIFFICULTY, "CHALLENGE_LIST_DIFFICULTY"},
};

// Takes the string by value and lowers each byte; the cast to unsigned char keeps bytes above 127
// from reaching std::tolower as negative values.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

GUI_ChallengeListClientWindow::GUI_ChallengeListClientWindow()
{
    raisesOnClick = false;
    m_scroll = new GUI_ScrollingWindow();
    AddChild(m_scroll);
}

GUI_ChallengeListClientWindow::~GUI_ChallengeListClientWindow()
{
    // A refresh still running keeps its own share of the job; its list is dropped.
    if (m_job)
        GUI_PleaseWait::Close();
}

void GUI_ChallengeListClientWindow::BuildColumns()
{
    // The headers are 20 high from here; the scroll bar starts 24 below this, and RebuildRows puts
    // the first row 22 below it.
    m_headerTop = top + 5;
    m_scroll->SetRect(static_cast<float>(right - 22), static_cast<float>(m_headerTop + 24),
                      static_cast<float>(right - 5), static_cast<float>(bottom - 5));
    // Fills m_records before the sort at the end, which orders them and builds the rows.
    Reload(false);
    int x = left + 5;
    for (int i = 0; i < kHeaders; ++i) {
        const ColumnDef& c = kColumnOrder[i];
        // m_headers is indexed by the column id, not by the header's place on screen.
        auto* header = new GUI_ColumnSortButton(c.key, c.id, [this](int column) { SortByColumn(column); });
        const int w = GUI_ChallengeStrip::kWidths[i];
        header->SetRect(static_cast<float>(x), static_cast<float>(m_headerTop), static_cast<float>(x + w - 1),
                        static_cast<float>(m_headerTop + 20));
        if (c.id == COL_BEATEN || c.id == COL_ATTEMPTS)
            header->SetTooltip(c.id == COL_BEATEN ? "CHALLENGE_LIST_BEATEN_TOOLTIP" : "CHALLENGE_LIST_ATTEMPTS_TOOLTIP");
        AddButton(header);
        m_headers[c.id] = header;
        x += w;
    }
    // Clearing the sort column makes the call below start ascending, oldest first, rather than
    // flip an earlier direction.
    m_sortColumn = COL_NONE;
    m_descending = false;
    SortByColumn(COL_DATE);
}

// A strict less-than on one field. An unknown column such as COL_NONE finds every pair equal, so
// the stable sort leaves the order as it was. Dates compare year, then month, then day: day 28 of
// month 2 in year 5 comes before day 1 of month 1 in year 6.
bool GUI_ChallengeListClientWindow::LessByColumn(int column, const SIM_ChallengeRecord& a, const SIM_ChallengeRecord& b)
{
    switch (column) {
    case COL_ID: return a.id < b.id;
    case COL_SENDER: return a.sender < b.sender;
    case COL_TAUNT: return a.taunt < b.taunt;
    case COL_MAP: return a.map < b.map;
    case COL_RACE: return a.race < b.race;
    case COL_DATE:
        if (a.year != b.year)
            return a.year < b.year;
        if (a.month != b.month)
            return a.month < b.month;
        return a.day < b.day;
    case COL_BEATEN: return a.timesBeaten < b.timesBeaten;
    case COL_ATTEMPTS: return a.attempts < b.attempts;
    case COL_DIFFICULTY: return a.difficulty < b.difficulty;
    default: return false;
    }
}

void GUI_ChallengeListClientWindow::SortByColumn(int column)
{
    // The same header again reverses; another header starts ascending.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    for (GUI_ColumnSortButton* header : m_headers)
        if (header)
            header->selected = header->GetColumn() == column;
    // Sorts the pointers, not the records. The stable sort keeps ties in their earlier order, and
    // the reverse for descending then puts those ties in the opposite order.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [column](const SIM_ChallengeRecord* a, const SIM_ChallengeRecord* b) {
                         return LessByColumn(column, *a, *b);
                     });
    if (m_descending)
        std::reverse(m_records.begin(), m_records.end());
    // The rows follow the order of m_records, so they are rebuilt after each sort.
    RebuildRows();
}

void GUI_ChallengeListClientWindow::Reload(bool download)
{
    if (download) {
        // One refresh at a time; without a server the window says so at once.
        if (m_job)
            return;
        // The vector is shared between the worker and m_incoming, so if the window goes first, the
        // worker still writes into a live vector.
        auto incoming = std::make_shared<SIM_ChallengeDatabase::Records>();
        m_job = GUI_PleaseWait::StartJob([incoming](SIM_Server& server, std::string&) {
            const std::string temp = SIM_Server::MakeTempFileName();
            std::string text;
            // Each step runs only if the one before succeeded. The temp file is removed whether or
            // not the read worked, and records are parsed only on success, so a failed refresh
            // leaves incoming empty.
            const bool ok = !temp.empty() && server.GetChallengeList(temp) &&
                            SIM_ChallengeDatabase::ReadDownloadedList(temp, text);
            if (!temp.empty())
                std::remove(temp.c_str());
            if (ok)
                *incoming = SIM_ChallengeDatabase::ParseRecords(text, SIM_Server::kChallengeListPath);
            return ok;
        });
        m_incoming = incoming;
        // Takes the result at once if the job is already done; otherwise Poll in a later Draw
        // does.
        Poll();
        return;
    }
    // The copy below keeps the database's order, so callers that want a header's order sort
    // afterwards, as BuildColumns and Poll do.
    m_records.clear();
    DeleteRows();
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    if (!db.IsLoaded())
        db.Load();
    m_records = db.GetRecords();
    RebuildRows();
}

void GUI_ChallengeListClientWindow::Poll()
{
    if (!m_job || !m_job->IsDone())
        return;
    OnlineStatus::Kind kind = OnlineStatus::Of(*m_job);
    // The job is released before the merge, so from here on IsRefreshing reads false and a new
    // Reload(true) can start.
    m_job.reset();
    auto incoming = std::move(m_incoming);
    GUI_PleaseWait::Close();
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    if (kind == OnlineStatus::NONE && incoming) {
        // The merge rebuilds no record: rows made before it stay valid until rebuilt here.
        db.MergeRecords(std::move(*incoming));
    } else if (kind == OnlineStatus::NONE) {
        // A job that reports no error but left no result to take in is treated as a failure.
        kind = OnlineStatus::FAILED;
    }
    // Back to the top so the newest rows show; RebuildRows reads this position.
    m_scroll->position = 0;
    Reload(false);
    m_sortColumn = COL_DATE;
    m_descending = false;
    SortByColumn(COL_DATE); // same column: turns to newest first
    // With the scroll at the top, no rows means no record passes the filters (or none fits), so a
    // good refresh is reported as empty. m_emptyKey, used for that case, was just set by
    // RebuildRows.
    if (kind == OnlineStatus::NONE && m_rows.empty())
        kind = OnlineStatus::EMPTY;
    // A refresh that failed leaves the list as it was, and says why.
    m_statusKey = kind == OnlineStatus::NONE ? "CHALLENGES_REFRESHED" : OnlineStatus::Key(kind, "", m_emptyKey);
    m_statusText = GetString(m_statusKey.c_str());
}

void GUI_ChallengeListClientWindow::DeleteRows()
{
    // RemoveChild comes before delete so that the window's child list holds no freed strip.
    for (GUI_ChallengeStrip* row : m_rows) {
        RemoveChild(row);
        delete row;
    }
    m_rows.clear();
}

bool GUI_ChallengeListClientWindow::Shows(SIM_ChallengeRecord& record, const std::string& userName,
                                          bool everyBox) const
{
    // The parent filter applies even when everyBox is set, so a record of another parent is never
    // counted as hidden.
    if (!m_parentFilter.empty() && record.parentId != m_parentFilter)
        return false;
    // everyBox stands for all four boxes ticked; RebuildRows uses it to count the records that the
    // unticked boxes hide.
    auto ticked = [&](int box) { return everyBox || filters[box]; };
    if (ticked(SHOW_LOCAL) && SIM_ChallengeDatabase::GetInstance().IsLocal(record))
        return true;
    if (ticked(SHOW_ALL) && record.receiver == "all")
        return true;
    // Only this test ignores case: a receiver of Bob shows for player bob, but a post by Bob does
    // not count as bob's.
    if (ticked(SHOW_PERSONAL) && Lower(record.receiver) == Lower(userName))
        return true;
    return ticked(SHOW_POSTED) && record.sender == userName;
}

void GUI_ChallengeListClientWindow::RebuildRows()
{
    DeleteRows();
    const std::string userName = SIM_Server::GetInstance().GetUserName();
    int y = m_headerTop + 20 + 2;
    int total = 0, shown = 0, match = 0, hidden = 0;
    for (SIM_ChallengeRecord* record : m_records) {
        if (!Shows(*record, userName)) {
            hidden += Shows(*record, userName, true);
            continue;
        }
        ++total;
        // match is the record's index among those that pass the filters. Strips are made from the
        // scroll position on, while a whole row step still fits. With position 3 and room for 5,
        // the fourth to eighth passing records get strips.
        if (match >= m_scroll->position && y < bottom - kRowStep) {
            auto* strip = new GUI_ChallengeStrip(record);
            // The strip's star ratings are drawn later in one batch by GUI_Rating::DrawQueued in
            // Draw.
            strip->QueueRatings();
            strip->SetRect(static_cast<float>(left + 5), static_cast<float>(y), static_cast<float>(right - 42),
                           static_cast<float>(y + kRowHeight));
            AddChild(strip);
            m_rows.push_back(strip);
            y += kRowStep;
            ++shown;
        }
        ++match;
    }
    m_scroll->contentSize = static_cast<float>(total);
    m_scroll->visibleSize = static_cast<float>(shown);
    // For example, 12 passing records with 5 shown give a maximum position of 7.
    m_scroll->maximum = std::max(0, total - shown);
    // After a good refresh the line says whether the boxes ticked show any
    // row, and when none does, whether other boxes would or the server has
    // none for the player; it follows the boxes as they change (a failure's
    // line stays).
    m_emptyKey = hidden > 0 ? "CHALLENGES_NONE" : "CHALLENGES_NONE_ON_SERVER";
    const char* fresh = total > 0 ? "CHALLENGES_REFRESHED" : m_emptyKey;
    // Example: the refresh set CHALLENGES_REFRESHED, then every box is unticked. total is 0 and
    // hidden is above 0, so the line turns to CHALLENGES_NONE.
    if ((m_statusKey == "CHALLENGES_REFRESHED" || m_statusKey == "CHALLENGES_NONE" ||
         m_statusKey == "CHALLENGES_NONE_ON_SERVER") &&
        m_statusKey != fresh) {
        m_statusKey = fresh;
        m_statusText = GetString(fresh);
    }
}

void GUI_ChallengeListClientWindow::Draw()
{
    // Takes in a finished refresh before anything is drawn, so this frame already shows the merged
    // list.
    Poll();
    // A move of the scroll bar is marked by changed; the rows are rebuilt for the new position at
    // most once per frame.
    if (m_scroll->changed) {
        m_scroll->changed = false;
        RebuildRows();
    }
    DrawButtons();
    DrawChildren();
    // Every row's stars in a few runs, one texture at a time.
    GUI_Rating::DrawQueued();
}

void GUI_ChallengeListClientWindow::OnWheelUp()
{
    m_scroll->ScrollUp();
}

void GUI_ChallengeListClientWindow::OnWheelDown()
{
    m_scroll->ScrollDown();
}
