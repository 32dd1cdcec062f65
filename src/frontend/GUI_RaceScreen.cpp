/*
 * Runs the race selection screen. The screen is a singleton: Enter lays out its back button and
 * opens a selector dialog, and Leave closes it. The selector builds one row for each race in a
 * window over SIM_Race::GetList. Each row keeps a reference to its race, and its Select button
 * reaches the row again through the callback argument, then calls SelectRace, which stores and
 * saves the race name. The selector rebuilds its rows at the start of the Draw after the scroll
 * bar reports a change. Each row re-reads the saved race name on every draw, so only the current
 * race's row hides its button.
 */
#include "frontend/GUI_RaceScreen.h"

#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "frontend/GUI_ChooseScenario.h"
#include "frontend/GUI_MenuChrome.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"

#include <algorithm>

namespace {
} // namespace

// ---- one race ------------------------------------------------------------------

GUI_RaceDetails::GUI_RaceDetails(SIM_Race& race) : m_race(race)
{
    // The row's own address is the callback argument, and OnSelect casts it back to reach this row
    // and its race.
    m_select = new GUI_ButtonText("RACE_SELECT", OnSelect, reinterpret_cast<std::intptr_t>(this));
    m_select->SetTooltipString(GetString("RACE_SELECT_TOOLTIP"));
    AddButton(m_select);
    m_currentText = GetString("RACE_CURRENTLY_SELECTED");
    // A race still for sale in the shop cannot be chosen yet.
    if (race.IsLocked()) {
        // Clearing m_selectable keeps the button disabled in every RefreshButton and makes
        // OnSelect ignore clicks, even if the button were enabled.
        m_selectable = false;
        m_select->SetTextKey("RACE_LOCKED");
        m_select->SetTooltipString(GetString("RACE_LOCKED_TOOLTIP"));
    }
    m_background.SetTexture("box_background.jpg");
    m_logo.SetTexture(race.GetLogo());
    raisesOnClick = false;
    RefreshButton();
}

void GUI_RaceDetails::RefreshButton()
{
    // Compares the saved race name with this row's race. The current race's row hides its button,
    // and Draw writes the "currently selected" text in its place. Other rows enable the button
    // only when selectable. Draw calls this every frame, so choosing one row updates all of them.
    const bool current = SIM_Options::GetInstance().GetRaceName() == m_race.GetName();
    m_select->visible = !current;
    m_select->enabled = !current && m_selectable;
    m_select->SetDisabledReason("RACE_LOCKED_TOOLTIP");
    // The button is placed from the row's current rect, so this must run again whenever the row
    // moves; FillRows calls it after SetRect.
    m_select->SetRect(static_cast<float>(left + 20), static_cast<float>(bottom - 40), static_cast<float>(left + 180),
                      static_cast<float>(bottom - 20));
}

void GUI_RaceDetails::OnSelect(std::intptr_t row)
{
    auto* details = reinterpret_cast<GUI_RaceDetails*>(row);
    // Ignores a null argument and locked rows.
    if (details && details->m_selectable)
        GUI_RaceScreen::SelectRace(details->m_race);
}

void GUI_RaceDetails::Draw()
{
    const float w = static_cast<float>(width), l = static_cast<float>(left);
    GUI_MenuChrome::DrawPanel(m_background, GRect{left, top, right, bottom});
    // Draw order matters: the panel, then the inner frame and interlace, then the buttons, logo
    // and text on top.
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, 1.0f, static_cast<float>(m_inner.left),
                       static_cast<float>(m_inner.top), static_cast<float>(m_inner.right),
                       static_cast<float>(m_inner.bottom));
    m_interlace.Draw(m_inner);
    RefreshButton();
    LibText& text = LibText::GetInstance();
    if (!m_select->visible) {
        text.SetFont("cwfont20.dds", 20.0f);
        text.SetText(TEXT_ALIGN_CENTRE, m_currentText, l, static_cast<float>(bottom - 45), 0xFFFFFFFFu, w);
        text.Render(-1);
    }
    // The logo is centred 105 pixels in from the right edge and halfway down the row. The
    // 165-pixel sprite gets a frame 83 pixels out from its centre on each side.
    const float logoX = static_cast<float>(right - 105), logoY = static_cast<float>((top + bottom) / 2);
    m_logo.SetSize(165.0f, 165.0f);
    m_logo.PlaceCentred(logoX, logoY);
    m_logo.Draw();
    D3DEngine::GetInstance().DrawRectFrame(
        GRect{static_cast<int>(logoX) - 83, static_cast<int>(logoY) - 83, static_cast<int>(logoX) + 83,
              static_cast<int>(logoY) + 83},
        0xFF808080u);
    DrawButtons();
    text.SetFont("cwfont20.dds", 20.0f);
    text.SetText(TEXT_ALIGN_LEFT, GetString(m_race.GetGuiName().c_str()), l + 15.0f,
                 static_cast<float>(m_inner.top + 5), 0xFFFFFFFFu, 0.0f);
    text.Render(-1);
    text.SetFont("zekton16.dds", 16.0f);
    // The description wraps between the text margin and 10 pixels left of the logo frame. For
    // example, with left 0 and right 870: logoX is 765, so wrap = 765 - 83 - 10 - 15 = 657.
    const int wrap = static_cast<int>(logoX - 83.0f - 10.0f - (l + 15.0f));
    text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(GetString(m_race.GetDescription().c_str()), wrap), l + 15.0f,
                 static_cast<float>(m_inner.top + 25), 0xFFFFFFFFu, 0.0f);
    text.Render(-1);
}

// ---- the selector --------------------------------------------------------------

void GUI_RaceSelector::Open()
{
    // The previous selector is closed before a fresh one is built and handed to SetOpen.
    Close();
    SetOpen(new GUI_RaceSelector());
}

void GUI_RaceSelector::Close()
{
    CloseOpen();
}

GUI_RaceSelector::GUI_RaceSelector() : GUI_Dialog(false)
{
    // The whole content of its screen: Escape leaves the screen.
    closesOnEscape = false;
    const int H = D3DEngine::GetInstance().GetScreenHeight();
    // Screens up to 968 pixels high get 3 rows in a 665-pixel dialog; taller screens get 4 rows in
    // an 865-pixel dialog.
    m_rowsShown = H <= 968 ? 3 : 4;
    SetSize(900.0f, H <= 968 ? 665.0f : 865.0f);
    Centre();
    SetClientRect();
    SetTitleKey("RACESELECTOR_TITLE");
    // The scroll bar must exist before FillRows, which reads its position. It sits in a 20-pixel
    // strip 10 pixels in from the right, and rows stop 30 pixels short of clientRight to leave
    // room for it.
    m_scroll = new GUI_ScrollingWindow();
    m_scroll->SetRect(static_cast<float>(right - 30), static_cast<float>(clientTop), static_cast<float>(right - 10),
                      static_cast<float>(clientBottom));
    AddChild(m_scroll);
    FillRows();
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_Tutorial::GetInstance().LaunchTutorial("CHANGERACE");
    APP_UsageMetrics::GetInstance().SetEventFlag("raceselect");
}

GUI_RaceSelector::~GUI_RaceSelector()
{
    ForgetIfOpen(this);
}

// Deletes every row and builds new ones for the races from the clamped scroll position, then
// writes the sizes and position back into the scroll bar.
void GUI_RaceSelector::FillRows()
{
    for (GUI_RaceDetails* row : m_rows) {
        RemoveChild(row);
        delete row;
    }
    m_rows.clear();
    const std::vector<SIM_Race*>& races = SIM_Race::GetList();
    const int races_n = static_cast<int>(races.size());
    // The first race shown is kept in range 0 to races_n - m_rowsShown. For example, with 7 races
    // and 3 rows, position 6 becomes 4, showing races 4, 5 and 6. With 2 races, the bound is
    // max(0, -1) = 0, giving two rows.
    const int first = std::clamp(m_scroll->position, 0, std::max(0, races_n - m_rowsShown));
    for (int i = first; i < races_n && static_cast<int>(m_rows.size()) < m_rowsShown; ++i)
        m_rows.push_back(new GUI_RaceDetails(*races[static_cast<size_t>(i)]));
    const int added = static_cast<int>(m_rows.size());
    m_scroll->contentSize = static_cast<float>(races_n);
    m_scroll->visibleSize = static_cast<float>(added);
    // The maximum counts the rows actually made, and the clamped start is written back so the bar
    // matches the rows.
    m_scroll->maximum = std::max(0, races_n - added);
    m_scroll->position = first;
    for (int k = 0; k < added; ++k) {
        GUI_RaceDetails* row = m_rows[static_cast<size_t>(k)];
        // Row k starts kRowHeight * k below the client top. Its inner area is inset 10 pixels, and
        // its button is re-placed once the rect is known.
        const int t = clientTop + kRowHeight * k;
        row->SetRect(static_cast<float>(clientLeft), static_cast<float>(t), static_cast<float>(clientRight - 30),
                     static_cast<float>(t + kRowHeight));
        row->SetInner(GRect{row->left + 10, row->top + 10, row->right - 10, row->bottom - 10});
        row->RefreshButton();
        AddChild(row);
    }
}

void GUI_RaceSelector::Draw()
{
    // The flag is cleared before the rows are rebuilt, so one scroll change rebuilds them once.
    if (m_scroll->changed) {
        m_scroll->changed = false;
        FillRows();
    }
    GUI_Dialog::Draw();
    DrawChildren();
    LibText::GetInstance().Render(-1);
}

// ---- the screen ----------------------------------------------------------------

GUI_RaceScreen& GUI_RaceScreen::GetInstance()
{
    // A function-local static, built on the first call and shared by the static callbacks.
    static GUI_RaceScreen instance;
    return instance;
}

GUI_RaceScreen::GUI_RaceScreen()
{
    m_back = new GUI_ButtonText("UNLOCKSHOP_MAIN_MENU", OnBack, 0);
    m_back->SetTooltipString(GetString("UNLOCKSHOP_MAIN_MENU_TOOLTIP"));
    AddButton(m_back);
}

// The choice is saved at once, and the scenario screen's race title follows it.
void GUI_RaceScreen::SelectRace(SIM_Race& race)
{
    SIM_Options& options = SIM_Options::GetInstance();
    options.SetRaceName(race.GetName());
    options.Save();
    GUI_ChooseScenario::GetInstance().SetRaceTitle(GetString(race.GetGuiName().c_str()));
    GUI_MenuChrome::PlaySound(3);
}

void GUI_RaceScreen::OnBack(std::intptr_t)
{
    // Returns to the mode Enter stored.
    Game::GetInstance().SetMode(GetInstance().m_returnMode);
}

void GUI_RaceScreen::Enter()
{
    // Enter sets the return mode each time, before laying out the back button and opening the
    // selector.
    m_returnMode = 15;
    LayOutScreen(*m_back);
    GUI_RaceSelector::Open();
}

void GUI_RaceScreen::Leave()
{
    // Leaving the screen closes the selector with it.
    GUI_RaceSelector::Close();
}
