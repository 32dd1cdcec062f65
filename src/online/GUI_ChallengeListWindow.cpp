/*
 * Builds the challenges dialog: a 1024 by 684 centred frame with Refresh, custom-scenario and
 * Messages buttons, the table client window and four filter boxes in a two-by-two grid. The filter
 * states are read from SIM_Options when the window is made and written back on each toggle. The
 * static button callbacks reach the window through g_window, which the constructor sets and the
 * destructor clears. Draw paints the frame and client area, then the table, then the buttons over
 * it, then the status line, which GetShownStatus refits only when it changes.
 */
#include "online/GUI_ChallengeListWindow.h"

#include "app/Game.h"
#include "editors/GUI_ScenarioEditor.h"
#include "sim/SIM_Options.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "frontend/GUI_MenuChrome.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CheckButton.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "online/GUI_ChallengeDetails.h"
#include "online/GUI_ChallengeListClientWindow.h"
#include "online/GUI_ChallengeList.h"

#include <algorithm>

namespace {
// The window that the static callbacks act on; it is null when none exists, and OnRefresh and
// OnFilter check for that.
GUI_ChallengeListWindow* g_window = nullptr;
}

GUI_ChallengeListWindow::GUI_ChallengeListWindow() : GUI_Dialog(false)
{
    // The challenge screen's content: Escape leaves the screen.
    closesOnEscape = false;
    g_window = this;
    SetSize(1024.0f, 684.0f);
    Centre();
    SetClientRect();
    SetTitleKey("CHALLENGELIST_TITLE");
    GUI_WindowManager::GetInstance().BringToFront(this);
    // The buttons go over the client area, which Draw paints after the frame.
    drawButtons = false;

    // Refresh sits at the bottom left; Custom and Messages stack at the right edge, 35 apart.
    m_refresh = new GUI_ButtonText("CHALLENGES_REFRESH", OnRefresh, 0);
    m_refresh->SetTooltip("TOOLTIP_CHALLENGES_REFRESH");
    m_refresh->SetRect(static_cast<float>(left + 20), static_cast<float>(bottom - 45), static_cast<float>(left + 220),
                       static_cast<float>(bottom - 25));
    AddButton(m_refresh);
    auto* custom = new GUI_ButtonText("CHALLENGES_CUSTOM", OnCustom, 0);
    custom->SetTooltip("CHALLENGES_CUSTOM_TOOLTIP");
    custom->SetRect(static_cast<float>(right - 220), static_cast<float>(bottom - 65), static_cast<float>(right - 20),
                    static_cast<float>(bottom - 45));
    AddButton(custom);
    m_messages = new GUI_ButtonText("CHALLENGES_MESSAGES", OnMessages, 0);
    m_messages->SetTooltip("CHALLENGES_MESSAGES_TOOLTIP");
    m_messages->SetRect(static_cast<float>(right - 220), static_cast<float>(bottom - 30),
                        static_cast<float>(right - 20), static_cast<float>(bottom - 10));
    AddButton(m_messages);
    GUI_Tutorial::GetInstance().LaunchTutorial("CHALLENGES");

    m_client = new GUI_ChallengeListClientWindow();
    // The table stops above the filters and buttons.
    m_client->SetRect(static_cast<float>(clientLeft), static_cast<float>(clientTop), static_cast<float>(clientRight),
                      static_cast<float>(bottom - 90));
    AddChild(m_client);
    // BuildColumns needs the client's rectangle, so it runs after SetRect; its fill runs while
    // every filter is still off.
    m_client->BuildColumns();

    static const char* kLabels[4] = {"CHALLENGE_LIST_SHOWLOCAL", "CHALLENGE_LIST_SHOWPERSONAL",
                                     "CHALLENGE_LIST_SHOWPOSTED", "CHALLENGE_LIST_SHOWALL"};
    SIM_Options& options = SIM_Options::GetInstance();
    for (int i = 0; i < 4; ++i) {
        // A stored value of 0 leaves the box unticked; any other value ticks it.
        m_client->filters[i] = options.GetValue(kFilterOptions[i]) != 0.0f;
        auto* box = new GUI_CheckButton(kLabels[i], OnFilter, i);
        box->SetTooltip((std::string(kLabels[i]) + "_TOOLTIP").c_str());
        box->ticked = m_client->filters[i];
        // Two columns 240 apart and two rows 36 apart: box 3 lands at left + 510, bottom - 45.
        const float x = static_cast<float>(left + 270 + 240 * (i % 2));
        const float y = static_cast<float>(bottom - 81 + 36 * (i / 2));
        box->SetRect(x, y, x + 240.0f, y + 30.0f);
        AddButton(box);
        m_filters[i] = box;
    }
    // Rebuilds the table now that the filters hold their stored states, since the fill in
    // BuildColumns ran with them all off.
    m_client->Reload(false);
}

GUI_ChallengeListWindow::~GUI_ChallengeListWindow()
{
    // Cleared only if it still points here, so destroying an older window after a newer one is
    // made leaves the newer one's pointer.
    if (g_window == this)
        g_window = nullptr;
}

void GUI_ChallengeListWindow::ToggleFilter(int index)
{
    // Only the four filter indices are acted on.
    if (index < 0 || index > 3)
        return;
    m_client->filters[index] = !m_client->filters[index];
    m_filters[index]->ticked = m_client->filters[index];
    // Back to the top, since the old position may lie past the records that the new filters pass.
    m_client->GetScrollBar()->position = 0;
    m_client->RebuildRows();
    SIM_Options& options = SIM_Options::GetInstance();
    options.SetValue(kFilterOptions[index], m_client->filters[index] ? 1.0f : 0.0f);
    // Written out on each toggle, not only when the window closes.
    options.Save();
}

void GUI_ChallengeListWindow::Draw()
{
    // The details window covers the list; nothing of it shows meanwhile.
    if (GUI_ChallengeDetails::GetOpen())
        return;
    GUI_Dialog::Draw();
    GUI_MenuChrome::DrawClientArea(*this, m_interlace);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    DrawButtons();
    const std::string& status = GetShownStatus();
    if (!status.empty())
        text.SetText(TEXT_ALIGN_LEFT, status, static_cast<float>(left + 20),
                     static_cast<float>(bottom - kStatusTop), 0xFFC0C0C0u, 0.0f);
    text.Render(-1);
}

const std::string& GUI_ChallengeListWindow::GetShownStatus()
{
    const std::string& status = m_client->GetStatusText();
    // The status is fitted only when its text changes; on other frames the cached result is
    // returned without measuring again.
    if (status != m_shownFrom) {
        // Above the refresh button, left of the filters.
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", 16.0f);
        // The height of one line in this font, at least 1 so the division below is never by zero.
        const int lineHeight = std::max(1, text.GetWrappedTextHeight("x", 1000));
        // The box runs from kStatusTop above the bottom down to 45 above it. A 20-high line gives
        // (88 - 45) / 20 = 2 lines, and never fewer than 1.
        m_shownStatus = text.FitText(status, kStatusWidth, std::max(1, (kStatusTop - 45) / lineHeight));
        m_shownFrom = status;
    }
    return m_shownStatus;
}

void GUI_ChallengeListWindow::OnRefresh(std::intptr_t)
{
    // Reload(true) ignores the click while a refresh is already running.
    if (g_window)
        g_window->m_client->Reload(true);
}

void GUI_ChallengeListWindow::OnCustom(std::intptr_t)
{
    GUI_ScenarioEditor::EnterForChallenge();
}

void GUI_ChallengeListWindow::OnMessages(std::intptr_t)
{
    Game::GetInstance().SetMode(12);
}

void GUI_ChallengeListWindow::OnFilter(std::intptr_t index)
{
    // The box has flipped itself; the window's flag is the one that counts.
    if (g_window) {
        // Flips the box back so that ToggleFilter's flip leaves it matching the new flag. With the
        // flag off, the click ticks the box, this unticks it, and ToggleFilter turns both the flag
        // and the box on.
        g_window->m_filters[index]->ticked = !g_window->m_filters[index]->ticked;
        g_window->ToggleFilter(static_cast<int>(index));
    }
}
