/*
 * Builds the window that shows one challenge, and the data panel inside it. Open closes any window
 * already open and opens a new one on a copy of the record. The constructor places each child from
 * the rect of the one before it: data panel, retaliations, thumbnail, history, then the buttons.
 * Fight either reads the challenge into a new scenario kept in g_scenarios and opens the
 * deployment screen, or, for a file not on disk, starts a download that Poll takes in before
 * calling Fight again. Failures are kept as a string key plus its text, and Draw shows them beside
 * the buttons.
 */
#include "online/GUI_ChallengeDetails.h"

#include "app/Game.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "online/GUI_ChallengeDetailsHistory.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/GUI_ChallengeStrip.h"
#include "online/GUI_ChallengeThumbnail.h"
#include "online/GUI_Rating.h"
#include "online/GUI_RetaliationsList.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_Server.h"
#include "prep/GUI_DeploymentGUI.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_Scenario.h"

namespace {
// Every challenge read this run: the battle and its result windows may still
// point at an earlier one, so none is freed before exit.
std::vector<std::unique_ptr<SIM_Scenario>> g_scenarios;
} // namespace

// --- Data panel -------------------------------------------------------------

GUI_ChallengeDetailsData::GUI_ChallengeDetailsData()
{
    raisesOnClick = false;
}

GUI_ChallengeDetailsData::~GUI_ChallengeDetailsData()
{
    // The tooltip is owned by this panel alone, so it is freed here by hand.
    delete m_tauntTooltip;
}

// Example with the 300-high panel the window makes: 300 - 57 - 4 - 9 * 17 = 86 pixels of room, and
// 86 / 17 gives 5 lines. A panel too short for even one line still gets one.
int GUI_ChallengeDetailsData::TauntLinesFor(int panelHeight)
{
    // The taunt's row grows by whole lines; the other rows take one each.
    const int room = panelHeight - kEnjoymentLabel - kGapAboveRatings - (kRows - 1) * kRowHeight;
    return std::max(1, room / kRowHeight);
}

void GUI_ChallengeDetailsData::SetChallenge(const SIM_ChallengeRecord& r)
{
    // The keys line up index for index with the values below, so index 2 (kTauntRow) is the taunt
    // in both.
    static const char* kKeys[kRows] = {"CHALLENGE_DETAILS_FROM",    "CHALLENGE_DETAILS_TO",
                                       "CHALLENGE_LIST_TAUNT",      "CHALLENGE_LIST_MAP",
                                       "CHALLENGE_LIST_RACE",       "CHALLENGE_LIST_DATE",
                                       "CHALLENGE_DETAILS_VICTORIES", "CHALLENGE_DETAILS_ACCEPTANCES",
                                       "CHALLENGE_DETAILS_QLMID",   "CHALLENGE_DETAILS_PARENT"};
    const std::string values[kRows] = {r.sender,
                                       r.receiver,
                                       r.taunt,
                                       r.map,
                                       GUI_ChallengeStrip::RaceText(r.race),
                                       GUI_ChallengeStrip::FormatDate(r.day, r.month, r.year),
                                       std::to_string(r.timesBeaten),
                                       std::to_string(r.attempts),
                                       r.id,
                                       r.parentId};
    // Measured in the font the panel is drawn in. The taunt wraps in its
    // column into the lines above the ratings, the rows after it moving
    // down; every other value keeps to its one line, a name from the server
    // cut to fit.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // Values start 160 to the right of the panel's left edge and stop 10 short of its right edge.
    // In the 350-wide panel that leaves 180 pixels.
    const int valueWidth = right - 10 - (left + 160);
    for (int i = 0; i < kRows; ++i) {
        m_labels[i] = std::string(GetString(kKeys[i])) + ":";
        // The taunt gets the lines TauntLinesFor allows at this panel's height, and every other
        // row gets one line. The rect must already be set before this call, because both widths
        // come from it.
        m_values[i] = text.FitText(values[i], valueWidth, i == kTauntRow ? TauntLinesFor(bottom - top) : 1);
    }
    // SetChallenge may run again, so any earlier tooltip is freed before a new one is decided.
    delete m_tauntTooltip;
    m_tauntTooltip = nullptr;
    // A tooltip is made only when the fitted taunt differs from the whole taunt wrapped to the
    // same width, that is, when fitting cut it.
    if (m_values[kTauntRow] != text.GetWrappedText(r.taunt, valueWidth))
        m_tauntTooltip = new GUI_Tooltip(r.taunt, 30);
    m_enjoyment = new GUI_Rating(GUI_Rating::ENJOYMENT);
    m_enjoyment->SetValue(r.rating);
    m_difficulty = new GUI_Rating(GUI_Rating::DIFFICULTY);
    m_difficulty->SetValue(r.difficulty);
    AddChild(m_enjoyment);
    AddChild(m_difficulty);
    // The rating bars sit beside their labels. Enjoyment spans bottom-55 to bottom-35, and its
    // label's top is at bottom-57 (kEnjoymentLabel). Difficulty spans bottom-33 to bottom-13, and
    // its label's top is at bottom-35 (kDifficultyLabel).
    m_enjoyment->SetRect(static_cast<float>(left + 200), static_cast<float>(bottom - 55), static_cast<float>(right - 10),
                         static_cast<float>(bottom - 35));
    m_difficulty->SetRect(static_cast<float>(left + 200), static_cast<float>(bottom - 33),
                          static_cast<float>(right - 10), static_cast<float>(bottom - 13));
    m_enjoymentLabel = GetString("CHALLENGE_DETAILS_ENJOYMENT");
    m_difficultyLabel = GetString("CHALLENGE_DETAILS_DIFFICULTY");
}

void GUI_ChallengeDetailsData::Draw()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const GRect area{left, top, right, bottom};
    engine.FillRect(area, 0x80000000u);
    m_interlace.Draw(area);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    int y = top;
    const int valueWidth = right - 10 - (left + 160);
    for (int i = 0; i < kRows; ++i) {
        // The taunt's row is as tall as its wrapped text, never less than one row. The rows after
        // it move down by that height.
        const int h = i == kTauntRow ? std::max(kRowHeight, text.GetWrappedTextHeight(m_values[i], valueWidth))
                                     : kRowHeight;
        // The bands are kept for the tooltip's hit test below and for GetRowRect.
        m_rowRects[i] = GRect{left + 2, y, right - 2, y + h};
        // Odd and even rows get two shades of translucent white, so neighbouring rows stand apart.
        engine.FillRect(m_rowRects[i], i % 2 ? 0x14FFFFFFu : 0x0AFFFFFFu);
        text.SetText(TEXT_ALIGN_LEFT, m_labels[i], static_cast<float>(left + 10), static_cast<float>(y), 0xFFB0C4DEu,
                     0.0f);
        text.SetText(TEXT_ALIGN_LEFT, m_values[i], static_cast<float>(left + 160), static_cast<float>(y), 0xFFFFFFFFu,
                     static_cast<float>(valueWidth));
        y += h;
    }
    text.SetText(TEXT_ALIGN_LEFT, m_enjoymentLabel, static_cast<float>(left + 10),
                 static_cast<float>(bottom - kEnjoymentLabel), 0xFFB0C4DEu, 0.0f);
    text.SetText(TEXT_ALIGN_LEFT, m_difficultyLabel, static_cast<float>(left + 10),
                 static_cast<float>(bottom - kDifficultyLabel), 0xFFB0C4DEu, 0.0f);
    DrawChildren();
    // The whole of a cut taunt while the pointer rests on it, and only
    // while the panel has the pointer.
    if (!m_tauntTooltip || !HasPointer())
        return;
    const CInput& input = CInput::GetInstance();
    const GRect& row = m_rowRects[kTauntRow];
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    // The test includes the left and top edges and excludes the right and bottom ones, so a point
    // on the border between two rows counts for one row only.
    if (mx >= static_cast<float>(row.left) && mx < static_cast<float>(row.right) && my >= static_cast<float>(row.top) &&
        my < static_cast<float>(row.bottom)) {
        m_tauntTooltip->CheckShowTime(row);
        m_tauntTooltip->Draw();
    }
}

// --- The window -------------------------------------------------------------

GUI_ChallengeDetails* GUI_ChallengeDetails::Open(const SIM_ChallengeRecord* record)
{
    QLM_ASSERT(record);
    // The window already open is closed before the null check. So Open with a null record still
    // closes it, and then returns null.
    CloseOpen();
    if (!record)
        return nullptr;
    return SetOpen(new GUI_ChallengeDetails(*record));
}

void GUI_ChallengeDetails::Close()
{
    CloseOpen();
}

SIM_Scenario* GUI_ChallengeDetails::GetChallengeScenario()
{
    // The scenario pushed last is the one being fought. Before any fight this returns null.
    return g_scenarios.empty() ? nullptr : g_scenarios.back().get();
}

GUI_ChallengeDetails::GUI_ChallengeDetails(const SIM_ChallengeRecord& record) : GUI_Dialog(true), m_record(record)
{
    sideMargin = 12.0f;
    // The children below are placed from the client rect, so that rect is set after the size and
    // the centring.
    SetSize(1024.0f, 684.0f);
    Centre();
    SetClientRect();
    SetTitle(std::string(GetString("CHALLENGE_DETAILS_TITLE")) + " (" + record.id + ")");
    GUI_WindowManager::GetInstance().AddModal(this);

    m_data = new GUI_ChallengeDetailsData();
    // The data panel takes a fixed 350 by 300 at the client area's top left. Its rect is set
    // before SetChallenge, which measures widths and taunt lines from it.
    m_data->SetRect(static_cast<float>(clientLeft), static_cast<float>(clientTop), static_cast<float>(clientLeft + 350),
                    static_cast<float>(clientTop + 300));
    m_data->SetChallenge(m_record);
    AddChild(m_data);

    m_retaliations = new GUI_RetaliationsList();
    // The retaliations list fills the client area from 5 below the data panel down to the client
    // area's bottom.
    m_retaliations->SetRect(static_cast<float>(clientLeft), static_cast<float>(m_data->bottom + 5),
                            static_cast<float>(clientRight), static_cast<float>(clientBottom));
    m_retaliations->SetChallenge(m_record.id);
    AddChild(m_retaliations);

    m_thumbnail = new GUI_ChallengeThumbnail();
    // The thumbnail is 266 wide, 10 right of the data panel and as tall as it. The history panel
    // takes the rest of that band out to the client area's right edge.
    m_thumbnail->SetRect(static_cast<float>(m_data->right + 10), static_cast<float>(clientTop),
                         static_cast<float>(m_data->right + 276), static_cast<float>(m_data->bottom));
    m_thumbnail->SetChallenge(m_record.id);
    AddChild(m_thumbnail);

    m_history = new GUI_ChallengeDetailsHistory();
    m_history->SetRect(static_cast<float>(m_thumbnail->right + 10), static_cast<float>(clientTop),
                       static_cast<float>(clientRight), static_cast<float>(m_data->bottom));
    AddChild(m_history);
    // SetChallenge places the history's headers and scroll bar from its rect, so it runs after
    // SetRect.
    m_history->SetChallenge(m_record.id);

    // Whether the file is on disk picks the button's label and decides whether Fight downloads
    // first.
    m_fileOnDisk = SIM_ChallengeDatabase::GetInstance().IsLocal(m_record);
    m_fight = new GUI_ButtonText(m_fileOnDisk ? "CHALLENGE_BUTTON_FIGHT" : "CHALLENGE_BUTTON_DOWNLOAD", OnFight, 0);
    m_fight->SetTooltip("TOOLTIP_CHALLENGE_ACCEPT");
    m_fight->SetName("CHALLENGE_DETAILS_FIGHT");
    // Both buttons sit on one line, 8 below the top of the retaliations list: Fight at right-400
    // to right-210, Delete at right-200 to right-10.
    const float buttonTop = static_cast<float>(m_retaliations->top + 8);
    m_fight->SetRect(static_cast<float>(right - 400), buttonTop, static_cast<float>(right - 210), buttonTop + 20.0f);
    AddButton(m_fight);
    const std::string me = SIM_Server::GetInstance().GetUserName();
    // Delete is offered only when the signed-in user's name equals the record's sender or
    // receiver.
    if (me == m_record.sender || me == m_record.receiver) {
        m_delete = new GUI_ButtonText("CHALLENGE_BUTTON_DELETE", OnDelete, 0);
        m_delete->SetTooltip("TOOLTIP_CHALLENGE_DELETE");
        m_delete->SetRect(static_cast<float>(right - 200), buttonTop, static_cast<float>(right - 10),
                          buttonTop + 20.0f);
        AddButton(m_delete);
    }
    // Draw draws the buttons itself, after the children, so they show over the panels.
    drawButtons = false;
    GUI_Tutorial::GetInstance().LaunchTutorial("CHALLENGE_DETAILS");
}

GUI_ChallengeDetails::~GUI_ChallengeDetails()
{
    // A download nobody will take in needs no box.
    if (m_job)
        GUI_PleaseWait::Close();
    // This clears the one-open slot if it still points at this window.
    ForgetIfOpen(this);
}

void GUI_ChallengeDetails::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawChildren();
    DrawButtons();
    LibText& text = LibText::GetInstance();
    if (!m_statusKey.empty())
        text.SetText(TEXT_ALIGN_LEFT, m_statusText,
                     static_cast<float>(clientLeft + 250), static_cast<float>(m_retaliations->top + 8), 0xFFFF6060u,
                     static_cast<float>(right - 420 - (clientLeft + 250)));
    text.Render(-1);
}

bool GUI_ChallengeDetails::Fight()
{
    // The id is copied so the job's function holds its own value and does not reach back into this
    // window.
    const std::string id = m_record.id;
    if (id.empty()) {
        LOG_ERROR("File ID for challenge is empty");
        return false;
    }
    // Only one download at a time: pressing again while one runs does nothing.
    if (m_job)
        return false;
    if (!m_fileOnDisk) {
        m_job = GUI_PleaseWait::StartJob(
            [id](SIM_Server& server, std::string& why) { return server.DownloadChallenge(id, &why); });
        // Poll runs at once, so a job already finished when it starts is taken in now and not on
        // the list screen's next update.
        Poll();
        return false;
    }
    SIM_ChallengeFile& file = SIM_ChallengeFile::GetInstance();
    if (!file.HasRequiredContent(id)) {
        // The missing content's description follows the message after a space.
        SetStatus("CHALLENGE_MISSING_CONTENT", " " + file.GetMissingContent(id));
        return false;
    }
    auto scenario = std::make_unique<SIM_Scenario>(SIM_Scenario::Unlisted{});
    scenario->SetChallengeFleet(true);
    scenario->SetChallengeFile(id);
    // A scenario that fails to read is dropped here and never added to g_scenarios.
    if (!file.Read(*scenario, id)) {
        SetStatus("CHALLENGE_UNREADABLE");
        return false;
    }
    g_scenarios.push_back(std::move(scenario));
    // The switch leaves this screen, which closes this window after the click.
    GUI_DeploymentGUI::Open(g_scenarios.back().get(), false, GUI_ChallengeList::kModeId);
    return true;
}

void GUI_ChallengeDetails::Poll()
{
    bool ok = false, cancelled = false;
    std::string text;
    // This is read before FinishJob, which is handed m_job itself.
    const bool unanswered = m_job && m_job->WasUnanswered();
    if (!GUI_PleaseWait::FinishJob(m_job, ok, text, cancelled))
        return;
    if (!ok) {
        // The challenge by its id and file, and why: the player's message
        // says only that it failed.
        const std::string which = m_record.id + " (" + SIM_ChallengeFile::ChallengePath(m_record.id) + ")";
        // A server that did not answer is logged only at debug level. A cancel is not logged. Any
        // other failure is an error, with the server's reason when there is one.
        if (unanswered)
            LOG_DEBUG("Failed to download Challenge File " + which + ": the game server did not answer");
        else if (!cancelled)
            LOG_ERROR("Failed to download Challenge File " + which + ": " + (text.empty() ? "no reason given" : text));
        // Cancel wins over everything else. Otherwise the message depends on whether the server is
        // online now: download failed when it is, no server when it is not.
        SetStatus(cancelled                             ? "ONLINE_CANCELLED"
                  : SIM_Server::GetInstance().IsOnline() ? "CHALLENGE_DOWNLOAD_FAILED"
                                                         : "ONLINE_NO_SERVER");
        return;
    }
    m_fileOnDisk = true;
    // From here the button fights directly, as a file on disk would.
    m_fight->SetTextKey("CHALLENGE_BUTTON_FIGHT");
    // Download goes on to the fight in one press.
    Fight();
}

void GUI_ChallengeDetails::SetStatus(const char* key, const std::string& extra)
{
    m_statusKey = key;
    m_statusText = GetString(key) + extra;
}

void GUI_ChallengeDetails::Delete()
{
    // The window closes whether or not the server agrees; the list screen
    // waits for the answer and drops the row when it says yes.
    GUI_ChallengeList::GetInstance().StartDelete(m_record.id);
    Close();
}

void GUI_ChallengeDetails::OnFight(std::intptr_t)
{
    // Button callbacks are static, so they find the window through GetOpen. With no window open, a
    // click does nothing.
    if (GUI_ChallengeDetails* open = GetOpen())
        open->Fight();
}

void GUI_ChallengeDetails::OnDelete(std::intptr_t)
{
    if (GUI_ChallengeDetails* open = GetOpen())
        open->Delete();
}
