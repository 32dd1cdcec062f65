/*
 * A modal dialog where the player rates the current challenge for difficulty and enjoyment with
 * two rating pickers before submitting. The constructor sizes and centres the dialog, places
 * Submit at the bottom centre and the pickers in the client area, then registers the dialog as
 * modal. Submit is enabled only while both pickers hold a rating above zero, and UpdateSubmit
 * re-evaluates this on every Draw. OnSubmit finds the open dialog through GetOpen and sends the
 * ratings through the installed sender, or hands them to the open post-mortem report to send. Then
 * it closes the dialog.
 */
#include "battle/hud/GUI_RateChallenge.h"

#include "battle/hud/GUI_PostMortem.h"
#include "battle/hud/GUI_RatingPicker.h"
#include "battle/hud/HudWindow.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_Scenario.h"

namespace {
// The sender shared by all dialogs. While it is null, the open post-mortem report sends the rating
// instead.
GUI_RateChallenge::Sender g_sender = nullptr;
} // namespace

void GUI_RateChallenge::SetSender(Sender sender)
{
    g_sender = sender;
}

GUI_RateChallenge::GUI_RateChallenge() : GUI_Dialog(true)
{
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Centre();
    // The stars start under the title bar, not on it.
    sideMargin = bottomMargin = 0.0f;
    SetClientRect();
    drawButtons = false;
    // Submit is 130 px wide, centred on this x, and sits 17 to 37 px above the bottom edge.
    const int centre = (left + right) / 2;
    m_submit = new GUI_ButtonText("SUBMIT_RATING", OnSubmit, 0);
    m_submit->SetRect(static_cast<float>(centre - 65), static_cast<float>(bottom - 37), static_cast<float>(centre + 65),
                      static_cast<float>(bottom - 17));
    AddButton(m_submit);
    AddChildElement(m_submit);
    m_difficulty = new GUI_RatingPicker();
    // Each picker is 180 px wide, placed 10 px and 52 px below the client top. Draw puts its label
    // 220 px in from the client left, beside it.
    m_difficulty->SetRect(static_cast<float>(clientLeft + 20), static_cast<float>(clientTop + 10),
                          static_cast<float>(clientLeft + 200), static_cast<float>(clientTop + 42));
    m_enjoyment = new GUI_RatingPicker();
    m_enjoyment->SetRect(static_cast<float>(clientLeft + 20), static_cast<float>(clientTop + 52),
                         static_cast<float>(clientLeft + 200), static_cast<float>(clientTop + 86));
    for (GUI_RatingPicker* picker : {m_difficulty, m_enjoyment}) {
        AddChild(picker);
        AddChildElement(picker);
    }
    m_difficultyLabel = GetString("RATECHALLENGE_DIFFICULTY");
    m_enjoymentLabel = GetString("RATECHALLENGE_ENJOYMENT");
    // Registered as modal only once every child is built and placed.
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_WindowManager::GetInstance().AddModal(this);
    SetTitleKey("RATECHALLENGE_TITLE");
    // Sets Submit's first state from the pickers' starting ratings.
    UpdateSubmit();
}

GUI_RateChallenge::~GUI_RateChallenge() = default;

void GUI_RateChallenge::UpdateSubmit()
{
    m_submit->enabled = m_difficulty->rating > 0 && m_enjoyment->rating > 0;
    m_submit->SetDisabledReason("SUBMIT_RATING_UNRATED_TOOLTIP");
}

void GUI_RateChallenge::OnSubmit(std::intptr_t)
{
    // The callback ignores its argument and finds the dialog through GetOpen. It does nothing if
    // no dialog is open or either rating is still unset.
    GUI_RateChallenge* open = GetOpen();
    if (!open || open->m_difficulty->rating <= 0 || open->m_enjoyment->rating <= 0)
        return;
    const SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    // With no scenario, the id is empty, and the ratings still go out with it.
    const std::string id = scenario ? scenario->GetChallengeId() : std::string();
    const int difficulty = open->m_difficulty->rating, enjoyment = open->m_enjoyment->rating;
    GUI_PostMortem* report = GUI_PostMortem::GetOpen();
    if (g_sender) {
        // The sender's result reaches the report only if one is open. Otherwise it is dropped.
        const bool sent = g_sender(id, difficulty, enjoyment);
        if (report)
            report->OnRatingSent(sent);
    } else if (report) {
        report->StartRating(id, difficulty, enjoyment);
    }
    // Closes whenever the guard passed, even if sending failed.
    Close();
}

void GUI_RateChallenge::Draw()
{
    if (!visible)
        return;
    // Re-evaluated every frame, since the pickers change their ratings through their own clicks.
    UpdateSubmit();
    GUI_Dialog::Draw();
    DrawDialogClientPanel(*this, m_interlace);
    const auto cl = static_cast<float>(clientLeft);
    const auto ct = static_cast<float>(clientTop);
    DrawButtons();
    DrawChildren();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    text.SetText(TEXT_ALIGN_LEFT, m_difficultyLabel, cl + 220.0f, ct + 20.0f, 0xFFFFFFFFu, 0.0f);
    text.SetText(TEXT_ALIGN_LEFT, m_enjoymentLabel, cl + 220.0f, ct + 62.0f, 0xFFFFFFFFu, 0.0f);
    text.Render(-1);
}
