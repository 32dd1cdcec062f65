// A custom scenario made with the mouse through the real window: the editor
// from the main menu, a backdrop, the cost slider dragged to its top, the
// stars box, an anomaly from the picker, Deploy; then one ship in the zone,
// FIGHT, and the battle against the enemy the scenario was given.
#include "app/Game.h"
#include "battle/GUI_BattleGUI.h"
#include "editors/GUI_AnomalyEditor.h"
#include "editors/GUI_AnomalyPicker.h"
#include "editors/GUI_EditorOptions.h"
#include "editors/GUI_MapPicker.h"
#include "editors/GUI_ScenarioEditorWindow.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "frontend/GUI_MainMenu.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CheckButton.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_TextEditWindow.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentZone.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Scenario.h"
#include "support/PickedDesign.h"
#include "support/TextFitCheck.h"
#include "support/WindowInput.h"
#include "support/WindowRoad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Reads a whole file into a string for the find checks after Deploy; whether the read worked is
// not checked here, and those checks print the text they searched when they fail.
std::string ReadText(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

} // namespace

TEST(GLScenarioEditor, ACustomScenarioMadeWithTheMouseIsDeployedAndFought)
{
    // The first test runs the game in a real window with seed 7 and a battleFrameMs of 16, and
    // every step is a mouse or key event sent to it.
    WindowedGame play({.seed = 7, .battleFrameMs = 16.0f});
    ASSERT_TRUE(play.Started());
    const std::string& user = play.UserDir();
    Game& game = Game::GetInstance();
    SettleScreens();

    ClickCentre(GUI_MainMenu::GetInstance().GetScenarioEditorButton());
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), 13);
    GUI_ScenarioEditorWindow* window = GUI_ScenarioEditorWindow::GetOpen();
    ASSERT_NE(window, nullptr);
    // The window and its panels are drawn over the backdrop.
    const TextureData first = Screenshot(user);
    // The window's box must hold more than 500 pixels past the brightness of 200, so its panels
    // were drawn and not just laid out.
    EXPECT_GT(CountLit(first, window->left, window->top, window->right, window->bottom, 200), 500);

    // The last backdrop of the list.
    GUI_MapPicker* maps = window->GetMapPicker();
    // back() on an empty vector is undefined, so the strip list is asserted non-empty first.
    ASSERT_FALSE(maps->GetStrips().empty());
    const GUI_MapPickerStrip* strip = maps->GetStrips().back();
    // The file name is copied before the click, so it can be matched against the selection and
    // later against the saved "backdrop = " line.
    const std::string backdrop = strip->GetFile();
    ClickCentre(strip);
    EXPECT_EQ(maps->GetSelectedBackdrop(), backdrop);

    // The cost knob dragged past the end of its track: the top cost.
    GUI_EditorOptions* options = window->GetOptions();
    const GUI_OptionsSlider* cost = options->GetCostSlider();
    const int kx = static_cast<int>(cost->GetKnobX()), ky = static_cast<int>(cost->GetKnobY());
    MoveMouse(kx, ky);
    // The knob is pressed where it is drawn, moved 40 pixels past the track's right end and
    // released there; a cost of exactly 100000 shows the value stops at the track's top rather
    // than running on with the mouse.
    SetMouseButton(kx, ky, true);
    MoveMouse(cost->right + 40, ky);
    SetMouseButton(cost->right + 40, ky, false);
    EXPECT_EQ(options->GetCost(), 100000);
    const GUI_CheckButton* stars = options->GetStarsBox();
    ClickAt(stars->left + 37, stars->top + 21);
    EXPECT_TRUE(options->HasStars());

    // An anomaly from the picker: the engine multiplier, second in its list.
    ClickCentre(window->GetAnomalyEditor()->GetAddButton());
    GUI_AnomalyPicker* picker = GUI_AnomalyPicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    // Index 1 needs at least two strips, so this is asserted before the second strip's add button
    // is used.
    ASSERT_GE(picker->GetStrips().size(), 2u);
    ClickCentre(picker->GetStrips()[1]->GetAddButton());
    // Two frames run before the picker is checked as closed and the new strip counted.
    RunGameFrames(2);
    EXPECT_EQ(GUI_AnomalyPicker::GetOpen(), nullptr);
    ASSERT_EQ(window->GetAnomalyEditor()->GetStrips().size(), 1u);
    const TextureData edited = Screenshot(user);
    const GUI_AnomalyStrip* anomaly = window->GetAnomalyEditor()->GetStrips()[0];
    // The strip's rightmost 110 pixels are left out of the count; only its part to the left of
    // them must show lit text.
    EXPECT_GT(CountLit(edited, anomaly->left, anomaly->top, anomaly->right - 110, anomaly->bottom, 200), 30);

    // Deploy replaces the window (it reads the file back) and leaves it.
    ClickCentre(window->GetDeployButton());
    // The pointer is dropped because Deploy replaces the window, and nothing below may use it.
    window = nullptr;
    SettleScreens();
    ASSERT_EQ(game.GetModeId(), 2);
    const std::string file = ReadText(user + "/custom_scenarios/Custom Map.txt");
    // Each check keeps its trailing newline, so a longer value such as 1000000 cannot pass as a
    // match for "fleetcostlimit = 100000".
    EXPECT_NE(file.find("fleetcostlimit = 100000\n"), std::string::npos) << file;
    EXPECT_NE(file.find("starfield = 1\n"), std::string::npos) << file;
    // The added anomaly is saved at its picker's start value, 1.00.
    EXPECT_NE(file.find("ENGINE_SPEED_MULTIPLIER,1.00\n"), std::string::npos) << file;
    EXPECT_NE(file.find("backdrop = " + backdrop + "\n"), std::string::npos) << file;

    GUI_DeploymentGUI& deployment = GUI_DeploymentGUI::GetInstance();
    ASSERT_NE(deployment.GetScenario(), nullptr);
    EXPECT_TRUE(deployment.GetScenario()->IsCustom());
    ASSERT_NE(deployment.GetEnemyFleet(), nullptr);
    const size_t enemies = deployment.GetEnemyFleet()->GetShips().size();
    EXPECT_GT(enemies, 0u);
    const GUI_ShipIcon* design = FirstBuyableWarship();
    ASSERT_NE(design, nullptr);
    const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    ClickCentre(design);
    // The zone's centre uses integer halves: a zone from 100 to 301 gives 200.
    ClickAt((zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2);
    ASSERT_EQ(deployment.GetPlayerFleet()->GetShips().size(), 1u);
    // FIGHT is enabled once the single ship is placed; the test stops here if it is not.
    ASSERT_TRUE(deployment.GetFightButton()->enabled);
    ClickCentre(deployment.GetFightButton());
    ASSERT_EQ(game.GetModeId(), 9);
    // Space moves on from the screen FIGHT opened to the one where the battle has started.
    PressKey(SDL_SCANCODE_SPACE);
    ASSERT_EQ(game.GetModeId(), 0);
    SIM_Battle& battle = SIM_Battle::GetInstance();
    ASSERT_TRUE(battle.IsStarted());
    // The battle holds the very scenario object the deployment screen read, compared as pointers.
    EXPECT_EQ(battle.GetScenario(), deployment.GetScenario());
    ASSERT_NE(battle.GetEnemyFleet(), nullptr);
    EXPECT_FALSE(battle.GetEnemyFleet()->GetAllShips().empty());
    RunGameFrames(30);
    EXPECT_FALSE(battle.IsEnded());
    const TextureData fighting = Screenshot(user);
    // Any lit picture passes this looser check: more than 2000 pixels past a brightness of 60
    // anywhere on screen.
    EXPECT_GT(CountLit(fighting, 0, 0, fighting.width, fighting.height, 60), 2000);
}

// Save with a blank name says why nothing was saved; an anomaly added at
// the picker's start (its multiplier at 1.0) says it changes nothing, and
// the picker names the figure it scales, not a weakening it does not make.
TEST(GLScenarioEditor, ABlankSaveAndADefaultMultiplierSayWhatTheyDo)
{
    WindowedGame play({.seed = 7, .noLessons = true});
    ASSERT_TRUE(play.Started());
    SettleScreens();
    ClickCentre(GUI_MainMenu::GetInstance().GetScenarioEditorButton());
    SettleScreens();
    GUI_ScenarioEditorWindow* window = GUI_ScenarioEditorWindow::GetOpen();
    ASSERT_NE(window, nullptr);

    ClickCentre(window->GetSaveButton());
    GUI_SaveFileDialog* save = GUI_SaveFileDialog::GetOpen();
    ASSERT_NE(save, nullptr);
    // The default name comes up wholly selected, so a single Backspace empties it; the empty name
    // is asserted because the rest of the test depends on it.
    EXPECT_EQ(save->GetTextField()->GetText(), "myscenario");
    EXPECT_TRUE(save->GetTextField()->IsAllSelected());
    PressKey(SDL_SCANCODE_BACKSPACE);
    ASSERT_EQ(save->GetTextField()->GetText(), "");
    ClickCentre(save->GetSaveButton());
    GUI_Message* told = GUI_Message::GetOpen();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->GetText(), GetString("NAME_BLANK_TEXT"));
    const TextureData shown = Screenshot(play.UserDir());
    EXPECT_GT(CountLit(shown, told->clientLeft, told->clientTop, told->clientRight, told->clientBottom, 200), 100);
    // The refusal leaves the same dialog open, so the player can type a name without opening it
    // again.
    EXPECT_EQ(GUI_SaveFileDialog::GetOpen(), save);
    // A blank name would give the file ".txt" in custom_scenarios; none may exist.
    EXPECT_FALSE(std::filesystem::exists(play.UserDir() + "/custom_scenarios/.txt"));
    ClickCentre(told->GetCloseButton());
    // The message is closed before the dialog, and the dialog is asserted gone before the anomaly
    // picker is opened.
    ClickCentre(save->GetCloseButton());
    ASSERT_EQ(GUI_SaveFileDialog::GetOpen(), nullptr);

    ClickCentre(window->GetAnomalyEditor()->GetAddButton());
    GUI_AnomalyPicker* picker = GUI_AnomalyPicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->GetStrips().empty());
    GUI_AnomalyPickerStrip* shields = picker->GetStrips()[0];
    // The first strip must be the shield multiplier, since the text checks below look for its
    // string.
    ASSERT_EQ(shields->GetCandidate().keyword, "SHIELD_STRENGTH_MULTIPLIER");
    TextFitCheck check;
    // ExpectTextsFit records the texts drawn into check; Find gives null for a text that was not
    // drawn.
    ExpectTextsFit(check, "the anomaly picker");
    EXPECT_NE(check.Find(GetString("UI_SHIELD_STRENGTH_MULTIPLIER")), nullptr);
    EXPECT_EQ(check.Find("Weaken"), nullptr);
    EXPECT_NE(check.Find("100%"), nullptr);
    ClickCentre(shields->GetAddButton());
    RunGameFrames(2);
    ASSERT_EQ(window->GetAnomalyEditor()->GetStrips().size(), 1u);
    ExpectTextsFit(check, "the anomaly added at its start");
    const TextFitCheck::Recorded* description = check.Find(GetString("UI_SHIELD_STRENGTH_MULTIPLIER"));
    ASSERT_NE(description, nullptr);
    std::string read = description->text; // as wrapped on the strip
    // The strip wraps its description with newlines; turning each one into a space lets it equal
    // GetDescription's single line, as long as wrapping only breaks at spaces.
    std::replace(read.begin(), read.end(), '\n', ' ');
    EXPECT_EQ(read, window->GetAnomalyEditor()->GetStrips()[0]->GetDescription());
    EXPECT_NE(read.find("100%"), std::string::npos) << read;
    EXPECT_NE(read.find("changes nothing"), std::string::npos) << read;
    // At 1.0 the description must not speak of a change by 0%.
    EXPECT_EQ(check.Find("by 0%"), nullptr);
}
