/*
 * Runs the scenario editor screen as a single game mode instance. Each Enter makes a fresh
 * scenario named kFreshName, lays the backdrop, bottom strip and back button out to the screen
 * size, and opens the editor window on that scenario; Leave closes the window. Scenarios come from
 * MakeScenario and are owned by m_scenarios for the life of the instance. An open modal window
 * gets input first, and both the back button and Escape lead to the main menu.
 */
#include "editors/GUI_ScenarioEditor.h"

#include "app/Game.h"
#include "editors/GUI_ScenarioEditorWindow.h"
#include "engine/D3DEngine.h"
#include "frontend/GUI_MenuChrome.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "sim/SIM_Scenario.h"

namespace {
// The mode number passed to Game::SetMode for the main menu.
constexpr int kMainMenu = 15;
}

GUI_ScenarioEditor& GUI_ScenarioEditor::GetInstance()
{
    static GUI_ScenarioEditor instance;
    return instance;
}

GUI_ScenarioEditor::GUI_ScenarioEditor()
{
    m_backdrop.SetTexture("menu_backdrop.jpg");
    m_bottomStrip.SetTexture("box_background.jpg");
    m_back = new GUI_ButtonText("INTERNET_MAIN_MENU", OnBack, 0);
    m_back->SetTooltip("INTERNET_MAIN_MENU_TOOLTIP");
    m_buttons.AddButton(m_back);
}

GUI_ScenarioEditor::~GUI_ScenarioEditor() = default;

SIM_Scenario* GUI_ScenarioEditor::MakeScenario()
{
    // Every call adds one scenario and none is removed, so a pointer handed out stays valid while
    // the screen lives.
    m_scenarios.push_back(std::make_unique<SIM_Scenario>(SIM_Scenario::Unlisted{}));
    return m_scenarios.back().get();
}

void GUI_ScenarioEditor::OnBack(std::intptr_t)
{
    Game::GetInstance().SetMode(kMainMenu);
}

void GUI_ScenarioEditor::EnterForChallenge()
{
    // Enter reads this flag and clears it.
    s_nextForChallenge = true;
    Game::GetInstance().SetMode(kModeId);
}

void GUI_ScenarioEditor::Enter()
{
    ++enterCount;
    // Only the visit the challenge list asked for; the main menu's are not.
    m_forChallenge = s_nextForChallenge;
    s_nextForChallenge = false;
    // A new scenario is made on each visit, so edits from an earlier visit are not carried over.
    m_edited = MakeScenario();
    m_edited->SetName(kFreshName);
    D3DEngine& engine = D3DEngine::GetInstance();
    const float w = static_cast<float>(engine.GetScreenWidth()), h = static_cast<float>(engine.GetScreenHeight());
    m_buttons.SetRect(0.0f, 0.0f, w, h);
    // A square as wide as the screen: the picture is never stretched.
    m_backdrop.SetSize(w, w);
    // Centred this way, a square as wide as a landscape screen overflows above and below.
    m_backdrop.PlaceCentred(w / 2.0f, h / 2.0f);
    m_back->SetRect(32.0f, h - 44.0f, 232.0f, h - 12.0f);
    m_bottomStrip.SetSize(w, 45.0f);
    // Samples only the top 45/1024 of the texture vertically, matching the strip's own 45-pixel
    // height.
    m_bottomStrip.SetUV(0.0f, 0.0f, 1.0f, 45.0f / 1024.0f);
    m_bottomStrip.PlaceCentred(w / 2.0f, h - 22.0f);
    GUI_ScenarioEditorWindow::Open(m_edited);
}

void GUI_ScenarioEditor::Leave()
{
    GUI_ScenarioEditorWindow::Close();
}

void GUI_ScenarioEditor::Render()
{
    m_backdrop.Draw();
    m_bottomStrip.Draw();
    m_buttons.DrawButtons();
}

void GUI_ScenarioEditor::Update()
{
    // Behind an open picker or dialog the back button does not light up.
    GUI_MenuChrome::UpdateWindowsThenButtons(m_buttons);
}

void GUI_ScenarioEditor::OnKeyDown(int code)
{
    // A text field being typed in hears the key first; Escape still closes
    // the dialog it sits in.
    GUI_GameModeBase::OnKeyDown(code);
    // After the base handling, only Escape matters. It closes the top modal if there is one, and
    // otherwise leaves for the main menu.
    if (code != KEY_ESCAPE)
        return;
    if (GUI_WindowManager::GetInstance().IsModalOpen())
        GUI_WindowManager::GetInstance().CloseTopModal();
    else
        Game::GetInstance().SetMode(kMainMenu);
}

void GUI_ScenarioEditor::OnLeftClick()
{
    // With a modal open, the screen's buttons are skipped. Otherwise, a click that a button takes
    // goes no further.
    if (!GUI_WindowManager::GetInstance().IsModalOpen() && m_buttons.ClickButtons())
        return;
    GUI_WindowManager::GetInstance().DispatchClick();
}

void GUI_ScenarioEditor::OnWheelUp()
{
    // The wheel reaches windows only while a modal is open.
    if (GUI_WindowManager::GetInstance().IsModalOpen())
        GUI_WindowManager::GetInstance().DispatchWheelUp();
}

void GUI_ScenarioEditor::OnWheelDown()
{
    if (GUI_WindowManager::GetInstance().IsModalOpen())
        GUI_WindowManager::GetInstance().DispatchWheelDown();
}

void GUI_ScenarioEditor::ListOwnControls(std::vector<const GUIButtonList*>& lists) const
{
    lists.push_back(&m_buttons);
}
