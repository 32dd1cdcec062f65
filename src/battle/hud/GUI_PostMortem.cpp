/*
 * Shows the modal end-of-battle report. The constructor checks once whether the battle's scenario
 * is a challenge fleet and picks one of two layouts: a taller one with a message window plus Rate
 * and Retaliate buttons, or the ordinary one with the points earned beside a padlock. Draw runs
 * every frame; it polls the rating job held in m_rateJob and resets which challenge buttons are
 * enabled. The static button callbacks have no instance, so they reach the dialog through GetOpen.
 * Retaliation results come back through a hook that also looks up the open dialog.
 */
#include "battle/hud/GUI_PostMortem.h"

#include "app/Game.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/hud/GUI_PostMortemMessage.h"
#include "battle/hud/GUI_RateChallenge.h"
#include "battle/hud/GUI_StatsBrowser.h"
#include "battle/hud/HudWindow.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Tutorial.h"
#include "online/GUI_NewChallengeEntry.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/SIM_Server.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"

#include <vector>

namespace {
constexpr float kLockSize = 24.0f;
constexpr float kFontSize = 16.0f;

// Each button is registered both as a dialog button and as a child element; FitBottomRow removes
// and re-adds it as a child element only.
GUI_ButtonText* MakeButton(GUI_PostMortem* dialog, const char* key, GUI_Callback callback, int l, int t, int r, int b)
{
    auto* button = new GUI_ButtonText(key, callback, 0);
    button->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    dialog->AddButton(button);
    dialog->AddChildElement(button);
    return button;
}
} // namespace

GUI_PostMortem::GUI_PostMortem() : GUI_Dialog(false)
{
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    const SIM_Scenario* scenario = battle.GetScenario();
    // A battle with no scenario gets the ordinary layout.
    m_challenge = scenario && scenario->IsChallengeFleet();
    SetSize(static_cast<float>(kWidth), static_cast<float>(m_challenge ? kChallengeHeight : kHeight));
    Centre();
    sideMargin = topMargin = bottomMargin = 0.0f;
    SetClientRect();
    drawButtons = false;

    const int centre = (left + right) / 2;
    // The message box runs 120 pixels down from kMessageTop; the Retaliate button sits 7 to 27
    // pixels below it.
    const int messageBottom = clientTop + kMessageTop + 120;
    if (m_challenge) {
        m_message = new GUI_PostMortemMessage(scenario->GetStringMember());
        m_message->SetRect(static_cast<float>(clientLeft + 10), static_cast<float>(clientTop + kMessageTop),
                           static_cast<float>(clientRight - 10), static_cast<float>(messageBottom));
        AddChild(m_message);
    }
    m_viewStats = MakeButton(this, "POSTMORTEM_VIEWSTATS", OnViewStats, centre + 75, bottom - 44, right - 20, bottom - 24);
    m_quit = MakeButton(this, "POSTMORTEM_QUIT_VICTORY", OnQuit, left + 20, bottom - 44, centre - 75, bottom - 24);
    // The name stays POSTMORTEM_QUIT while the text key below changes with the outcome.
    m_quit->SetName("POSTMORTEM_QUIT");
    if (m_challenge) {
        m_rate = MakeButton(this, "POSTMORTEM_RATE_CHALLENGE", OnRateChallenge, centre - 65, bottom - 44, centre + 65,
                            bottom - 24);
        m_retaliate = MakeButton(this, "POSTMORTEM_RETALIATE", OnRetaliate, centre - 110, messageBottom + 7,
                                 centre + 110, messageBottom + 27);
        m_retaliate->SetTooltip(GetString("POSTMORTEM_RETALIATE_TOOLTIP"));
    }
    GUI_WindowManager::GetInstance().BringToFront(this);

    const SIM_Race* race = battle.GetPlayerRace();
    // Only WON counts as victory; every other result is a defeat.
    m_victory = battle.GetLost() == SIM_Battle::WON;
    if (m_victory) {
        SetTitleKey("POSTMORTEM_TITLE_VICTORY");
        m_raceMessage = race ? race->GetVictoryMessages() : std::string();
        // The label names the destination: QuitMode goes to the unlock shop only after a won
        // battle that is not a challenge, so a won challenge uses the defeat label.
        m_quit->SetTextKey(m_challenge ? "POSTMORTEM_QUIT_DEFEAT" : "POSTMORTEM_QUIT_VICTORY");
    } else {
        SetTitleKey("POSTMORTEM_TITLE_DEFEAT");
        m_raceMessage = race ? race->GetDefeatMessages() : std::string();
        m_quit->SetTextKey("POSTMORTEM_QUIT_DEFEAT");
    }
    // This comes after the text keys are set, because the widths checked depend on the final
    // labels.
    FitBottomRow();
    UpdateChallengeButtons();
    m_pointsText = FormatThousands(battle.GetPointsEarned());
    if (!m_challenge) {
        m_unlockedLabel = GetString("POSTMORTEM_UNLOCKED");
        m_lock.SetTexture("module_locked.dds");
        m_lock.SetSize(kLockSize, kLockSize);
    }
    GUI_WindowManager::GetInstance().AddModal(this);
    GUI_Tutorial::GetInstance().LaunchTutorial("POSTMORTEM");
}

GUI_PostMortem::~GUI_PostMortem()
{
    // A rating request or a message send still in flight leaves the please-wait overlay open; it
    // is closed here along with the dialog.
    if (m_rateJob || (m_message && m_message->IsSending()))
        GUI_PleaseWait::Close();
}

void GUI_PostMortem::OnRatingSent(bool succeeded)
{
    if (succeeded)
        m_rated = true;
    UpdateChallengeButtons();
}

void GUI_PostMortem::StartRating(const std::string& challengeId, int difficulty, int enjoyment)
{
    // Only one rating request runs at a time; further calls are ignored while a job is held.
    if (m_rateJob)
        return;
    // The id is copied into the job's lambda, so the job does not depend on the caller's string.
    const std::string id = challengeId;
    m_rateJob = GUI_PleaseWait::StartJob([id, difficulty, enjoyment](SIM_Server& server, std::string&) {
        return server.RateChallenge(id, difficulty, enjoyment);
    });
    // This polls at once in case the job has already finished; otherwise Draw keeps polling every
    // frame.
    PollRating();
}

void GUI_PostMortem::PollRating()
{
    bool ok = false, cancelled = false;
    std::string text;
    // Once FinishJob reports the job finished, its ok flag decides whether the challenge counts as
    // rated.
    if (GUI_PleaseWait::FinishJob(m_rateJob, ok, text, cancelled))
        OnRatingSent(ok);
}

void GUI_PostMortem::OnRetaliationPosted(bool succeeded)
{
    if (succeeded)
        m_retaliated = true;
    UpdateChallengeButtons();
}

void GUI_PostMortem::FitBottomRow()
{
    // The written places hold short labels; where one needs more, the row
    // is shared by its labels across the dialog, clear of the caps.
    std::vector<GUI_ButtonText*> row{m_quit};
    if (m_rate)
        row.push_back(m_rate);
    row.push_back(m_viewStats);
    bool fit = true;
    for (GUI_ButtonText* button : row)
        fit = fit && button->WidthToFit(button->width) == button->width;
    if (fit)
        return;
    constexpr float kMargin = 20.0f;
    for (GUI_ButtonText* button : row)
        RemoveChildElement(button);
    // The buttons share the dialog's width minus 20 pixels on each side, at the first button's top
    // and bottom.
    GUI_ButtonText::PlaceRow(row, static_cast<float>(left) + kMargin, static_cast<float>(right) - kMargin,
                             static_cast<float>(row.front()->top), static_cast<float>(row.front()->bottom));
    for (GUI_ButtonText* button : row)
        AddChildElement(button);
}

void GUI_PostMortem::UpdateChallengeButtons()
{
    if (m_rate && m_rate->visible) {
        // Rate is disabled once the challenge is rated or while a request is pending; the reason
        // tooltip tells the two cases apart.
        m_rate->enabled = !m_rated && !m_rateJob;
        m_rate->SetDisabledReason(m_rated ? "POSTMORTEM_RATED_TOOLTIP" : "POSTMORTEM_RATING_TOOLTIP");
    }
    if (m_retaliate) {
        // Retaliation is offered only after a won challenge, and only until one has been posted.
        m_retaliate->enabled = !m_retaliated && m_victory;
        m_retaliate->SetDisabledReason(m_victory ? "POSTMORTEM_RETALIATED_TOOLTIP" : "POSTMORTEM_RETALIATE_LOST_TOOLTIP");
    }
}

void GUI_PostMortem::Draw()
{
    if (!visible)
        return;
    // Because polling happens here, a hidden dialog leaves its rating job unpolled.
    PollRating();
    UpdateChallengeButtons();
    GUI_Dialog::Draw();
    DrawDialogClientPanel(*this, m_interlace);
    // The panel covers the whole dialog, title strip included: the title
    // goes on top again, or it would look disabled.
    DrawTitleBar();
    DrawChildren();
    const auto cl = static_cast<float>(clientLeft);
    const auto cr = static_cast<float>(clientRight);
    DrawButtons();
    const float lockX = cr - 60.0f;
    const auto t = static_cast<float>(top);
    if (!m_challenge) {
        m_lock.PlaceCentred(lockX, t + 115.0f);
        m_lock.Draw();
    }
    const std::string& message = GetShownRaceMessage();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    text.SetText(TEXT_ALIGN_LEFT, message, static_cast<float>(left) + 20.0f, t + kRaceMessageTop, 0xFFFFFFFFu, 0.0f);
    if (!m_challenge) {
        text.SetText(TEXT_ALIGN_LEFT, m_unlockedLabel, cl + 10.0f, t + 105.0f, 0xFFFFFFFFu, 0.0f);
        // The figure ends just short of the padlock rather than under it.
        const float figureRight = lockX - kLockSize;
        // The points are right-aligned in a 200-pixel box that ends kLockSize short of the
        // padlock's centre.
        text.SetText(TEXT_ALIGN_RIGHT, m_pointsText, figureRight - 200.0f, t + 105.0f, 0xFFFFFFFFu, 200.0f);
    }
    text.Render(-1);
}

const std::string& GUI_PostMortem::GetShownRaceMessage()
{
    // The wrapped text is worked out on the first call and then reused; an empty race message is
    // never wrapped.
    if (m_wrappedMessage.empty() && !m_raceMessage.empty()) {
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", kFontSize);
        // Over a challenge's message box only its lines fit: the rest is cut with "...".
        m_wrappedMessage = m_challenge ? text.FitText(m_raceMessage, width - 40, kChallengeMessageLines)
                                       : text.GetWrappedText(m_raceMessage, width - 40);
    }
    return m_wrappedMessage;
}

bool GUI_PostMortem::TakeEscape()
{
    // Escape does what View Stats does.
    OnViewStats(0);
    return true;
}

void GUI_PostMortem::OnViewStats(std::intptr_t)
{
    Close();
    GUI_BattleGUI::GetInstance().EndBattleView();
    GUI_StatsBrowser::Open();
    GUI_Tutorial::GetInstance().LaunchTutorial("STATISTICS");
}

void GUI_PostMortem::OnQuit(std::intptr_t)
{
    // These are read before Close so they come from the open dialog; with none open, both are
    // false and QuitMode returns kDeploymentMode.
    GUI_PostMortem* open = GetOpen();
    const bool victory = open && open->m_victory;
    const bool challenge = open && open->m_challenge;
    Close();
    Game::GetInstance().SetMode(QuitMode(victory, challenge));
}

void GUI_PostMortem::OnRateChallenge(std::intptr_t)
{
    GUI_RateChallenge::Open();
}

void GUI_PostMortem::OnRetaliate(std::intptr_t)
{
    const SIM_Scenario* answered = SIM_Battle::GetInstance().GetScenario();
    // This is a guard that only logs a debug message and returns when the battle is not a
    // challenge.
    if (!answered || !answered->IsChallengeFleet()) {
        LOG_DEBUG("A retaliation needs a challenge battle");
        return;
    }
    // The button counts as used only once the answer reached the server.
    GUI_NewChallengeEntry::SetRetaliationPostedHook([](bool succeeded) {
        // The dialog is looked up when the answer arrives, so an answer after the dialog closed
        // reaches no dialog.
        if (GUI_PostMortem* open = GetOpen())
            open->OnRetaliationPosted(succeeded);
    });
    GUI_NewChallengeEntry::OpenRetaliation(answered);
}
