/*
 * The survival report's dialog: the constructor sizes it to its button row, picks the body text by
 * whether the player gave up and whether an online name exists, and prepares the wrapped body and
 * formatted scores so Draw only lays out text. Posting runs in two steps: OnPostOnline starts the
 * submission and sets m_posting, then PollPost, called from each Draw, collects the outcome,
 * closes the please-wait box, and either reports failure or switches the game mode and opens the
 * high-score table. While m_posting is set, Escape and a second post do nothing.
 */
#include "battle/hud/GUI_SurvivalPostMortem.h"

#include "app/Game.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/hud/GUI_StatsBrowser.h"
#include "battle/hud/HudWindow.h"
#include "engine/GHashTable.h"
#include "frontend/GUI_HighScoreTable.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_Tutorial.h"
#include "online/GUI_PleaseWait.h"
#include "online/SIM_Server.h"
#include "online/SurvivalScorePoster.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_SurvivalMode.h"

#include <algorithm>
#include <vector>

namespace {
constexpr float kFontSize = 16.0f;
constexpr int kBodyTop = 50;
constexpr float kLineStep = 20.0f;
constexpr int kWidth = 500;
constexpr int kRowMargin = 20;
} // namespace

GUI_SurvivalPostMortem::GUI_SurvivalPostMortem() : GUI_Dialog(false)
{
    m_viewStats = new GUI_ButtonText("POSTMORTEM_VIEWSTATS", OnViewStats, 0);
    m_postOnline = new GUI_ButtonText("SURVIVAL_POSTONLINE", OnPostOnline, 0);
    // The online table is kept by name: without one there is nothing to post as.
    const char* noName = SIM_Server::GetInstance().PostNeedsNameReason();
    // True only when PostNeedsNameReason returns null; it both enables posting and selects the
    // _NO_NAME body texts below.
    const bool named = noName == nullptr;
    m_postOnline->enabled = named;
    m_postOnline->SetTooltip("SURVIVAL_POSTONLINE_TOOLTIP");
    if (noName)
        m_postOnline->SetDisabledReason(noName);
    // The way out of the battle, as the statistics offer it.
    m_mainMenu = new GUI_ButtonText("STATS_MAINMENU", OnMainMenu, 0);
    m_mainMenu->SetTooltip("STATS_MAINMENU_TOOLTIP");
    const std::vector<GUI_ButtonText*> row{m_viewStats, m_postOnline, m_mainMenu};
    // The report widens as far as its row of buttons needs.
    SetSize(static_cast<float>(std::max(kWidth, 2 * kRowMargin + GUI_ButtonText::RowWidthToFit(row))), 200.0f);
    Centre();
    sideMargin = topMargin = bottomMargin = 0.0f;
    SetClientRect();
    drawButtons = false;
    // The row uses the same side margins the width was computed from, so the fitted buttons fit
    // between them.
    GUI_ButtonText::PlaceRow(row, static_cast<float>(left + kRowMargin), static_cast<float>(right - kRowMargin),
                             static_cast<float>(bottom - 40), static_cast<float>(bottom - 20));
    for (GUI_ButtonText* button : row) {
        AddButton(button);
        AddChildElement(button);
    }
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_WindowManager::GetInstance().AddModal(this);
    SetTitleKey("SURVIVAL_POSTMORTEM_TITLE");
    // Read once and reset, so a flag set for one report does not carry over to the next report
    // opened.
    m_givenUp = s_givenUp;
    s_givenUp = false;
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    const char* bodyKey = m_givenUp ? (named ? "SURVIVAL_POSTMORTEM_TEXT_GIVEN_UP" : "SURVIVAL_POSTMORTEM_TEXT_GIVEN_UP_NO_NAME")
                                    : (named ? "SURVIVAL_POSTMORTEM_TEXT" : "SURVIVAL_POSTMORTEM_TEXT_NO_NAME");
    // Wrapped at the same box width Draw uses (width - 40), with the same font set just above, so
    // the measured height matches what is drawn.
    m_body = text.GetWrappedText(GetString(bodyKey), width - 40);
    // The score lines start 8 pixels below the body's measured height, so a longer body pushes
    // them down.
    m_scoreTop = top + kBodyTop + text.GetWrappedTextHeight(m_body, width - 40) + 8;
    m_scoreLabel = GetString("SURVIVAL_POSTMORTEM_SCORE");
    m_bestLabel = GetString("SURVIVAL_POSTMORTEM_BEST");
    m_scoreText = FormatThousands(SIM_SurvivalMode::GetInstance().GetScore());
    m_bestText = FormatThousands(SIM_Battle::GetInstance().GetBestSurvivalScore());
}

GUI_SurvivalPostMortem::~GUI_SurvivalPostMortem()
{
    if (m_posting)
        GUI_PleaseWait::Close();
}

void GUI_SurvivalPostMortem::Draw()
{
    if (!visible)
        return;
    // PollPost may close the report, so visibility is checked again before anything is drawn.
    PollPost();
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawDialogClientPanel(*this, m_interlace);
    // The panel covers the whole dialog, title strip included: the title
    // goes on top again, or it would look disabled.
    DrawTitleBar();
    DrawButtons();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    const auto l = static_cast<float>(left + 20);
    const auto boxWidth = static_cast<float>(width - 40);
    text.SetText(TEXT_ALIGN_LEFT, m_body, l, static_cast<float>(top + kBodyTop), 0xFFFFFFFFu, 0.0f);
    const auto scoreY = static_cast<float>(m_scoreTop);
    text.SetText(TEXT_ALIGN_LEFT, m_scoreLabel, l, scoreY, 0xFFFFFFFFu, 0.0f);
    // Right-aligned in a boxWidth-wide box starting at l, so the number ends at the body's right
    // edge.
    text.SetText(TEXT_ALIGN_RIGHT, m_scoreText, l, scoreY, 0xFFFFFFFFu, boxWidth);
    text.SetText(TEXT_ALIGN_LEFT, m_bestLabel, l, scoreY + kLineStep, 0xFFFFFFFFu, 0.0f);
    text.SetText(TEXT_ALIGN_RIGHT, m_bestText, l, scoreY + kLineStep, 0xFFFFFFFFu, boxWidth);
    text.Render(-1);
}

bool GUI_SurvivalPostMortem::TakeEscape()
{
    // During a post Escape does nothing, yet it still returns true so the key goes no further.
    if (!m_posting)
        OnViewStats(0);
    return true;
}

void GUI_SurvivalPostMortem::OnViewStats(std::intptr_t)
{
    Close();
    GUI_BattleGUI::GetInstance().EndBattleView();
    GUI_StatsBrowser::Open();
    GUI_Tutorial::GetInstance().LaunchTutorial("STATISTICS");
}

void GUI_SurvivalPostMortem::OnMainMenu(std::intptr_t)
{
    Close();
    GUI_BattleGUI::GetInstance().LeaveStatistics();
}

void GUI_SurvivalPostMortem::OnPostOnline(std::intptr_t)
{
    // The callback is static, so the open report is looked up; no report, a post already running
    // or a disabled button each make the click do nothing.
    GUI_SurvivalPostMortem* self = GetOpen();
    if (!self || self->m_posting || !self->m_postOnline->enabled)
        return;
    // Nowhere to post to is not a server that failed to answer.
    if (!SIM_Server::GetInstance().IsOnline()) {
        ShowMessage(GetString("ONLINE_NO_SERVER"), "SURVIVAL_POSTONLINE");
        return;
    }
    // A submission that fails to start is reported at once and m_posting stays unset, so the
    // player can try again.
    if (!SIM_SurvivalMode::GetInstance().SubmitScore()) {
        ShowMessage(GetString("SURVIVAL_POST_FAILED"), "SURVIVAL_POSTONLINE");
        return;
    }
    self->m_posting = true;
    GUI_PleaseWait::Open();
}

void GUI_SurvivalPostMortem::PollPost()
{
    bool succeeded = false;
    // Collect returns false while the post is still running, leaving m_posting set; only a
    // finished post reaches the lines below, with succeeded filled in.
    if (!m_posting || !SurvivalScorePoster::GetInstance().Collect(succeeded))
        return;
    m_posting = false;
    GUI_PleaseWait::Close();
    if (!succeeded) {
        ShowMessage(GetString("SURVIVAL_POST_FAILED"), "SURVIVAL_POSTONLINE");
        return;
    }
    // The scenario outlives the battle; the table asks the server for its scores.
    SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    Close();
    Game::GetInstance().SetMode(2);
    if (scenario)
        GUI_HighScoreTable::Open(scenario);
}
