/*
 * Runs the scenario editor window, of which at most one is open at a time, tracked by g_open; Open
 * closes any previous one first. The constructor lays four panels on one scenario over the client
 * area and adds Save, Load and Deploy buttons. Save copies the panels' choices into the scenario
 * and writes it to the user's custom_scenarios folder. Load reads a file into a scenario made by
 * the editor screen and reopens the window on it. Deploy saves and then loads, writes any missing
 * enemy fleet files, and opens deployment.
 */
#include "editors/GUI_ScenarioEditorWindow.h"

#include "app/APP_SaveNotice.h"
#include "editors/GUI_AnomalyEditor.h"
#include "editors/GUI_EditorOptions.h"
#include "editors/GUI_EditorsSupplyList.h"
#include "editors/GUI_MapPicker.h"
#include "editors/GUI_ScenarioEditor.h"
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "frontend/GUI_MenuChrome.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_OpenFileDialog.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentGUI.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_DeploymentFile.h"
#include "sim/SIM_Scenario.h"

namespace {
// Static handlers reach the window through this pointer. Close sets it back to null, and so does
// the destructor while the window is still the current one.
GUI_ScenarioEditorWindow* g_open = nullptr;

constexpr int kGuiId = 1000;
constexpr const char* kEnemyRace = "federation";
// The default enemy fleets stand in the enemy zone of the smallest map.
constexpr const char* kDefaultFleetFolder = "data/deployments/_custom/";
constexpr float kDefaultFleetMapSize = 1024.0f;
// The fleet loop uses each difficulty level from SIM_Scenario::EASY to HARD directly as an index
// into these three names.
const char* const kFleetFiles[3] = {"aifleet_easy.txt", "aifleet_medium.txt", "aifleet_hard.txt"};

bool EndsWithTxt(const std::string& text)
{
    // The match is case-sensitive, so "map.TXT" does not count.
    return text.size() >= 4 && text.compare(text.size() - 4, 4, ".txt") == 0;
}

// "backdrop.dds" gives "backdrop_icon.dds".
std::string IconFor(const std::string& backdrop)
{
    const size_t dot = backdrop.find_last_of('.');
    // Without a dot, "_icon" is simply appended, so "backdrop" gives "backdrop_icon".
    if (dot == std::string::npos)
        return backdrop + "_icon";
    return backdrop.substr(0, dot) + "_icon" + backdrop.substr(dot);
}
} // namespace

void GUI_ScenarioEditorWindow::Open(SIM_Scenario* scenario)
{
    Close();
    g_open = new GUI_ScenarioEditorWindow(scenario);
}

void GUI_ScenarioEditorWindow::Close()
{
    if (!g_open)
        return;
    GUI_ScenarioEditorWindow* old = g_open;
    // g_open is cleared before CloseWindow, so a destroyed window's destructor finds nothing to
    // reset. visible is dropped so the window stops drawing at once.
    g_open = nullptr;
    old->visible = false;
    GUI_WindowManager::GetInstance().CloseWindow(old);
}

GUI_ScenarioEditorWindow* GUI_ScenarioEditorWindow::GetOpen()
{
    return g_open;
}

GUI_ButtonText* GUI_ScenarioEditorWindow::MakeButton(const char* key, GUI_Callback callback, int x)
{
    auto* button = new GUI_ButtonText(key, callback, 0);
    button->SetTooltip((std::string(key) + "_TOOLTIP").c_str());
    // Buttons sit in a row 25 to 15 pixels above the window's bottom, inside the 50-pixel bottom
    // margin, each 150 pixels wide. For example, x 150 spans clientLeft+150 to clientLeft+300.
    button->SetRect(static_cast<float>(clientLeft + x), static_cast<float>(bottom - 25),
                    static_cast<float>(clientLeft + x + 150), static_cast<float>(bottom - 15));
    AddButton(button);
    return button;
}

GUI_ScenarioEditorWindow::GUI_ScenarioEditorWindow(SIM_Scenario* scenario) : GUI_Dialog(false), m_scenario(scenario)
{
    // The editor's screen itself: Escape leaves the editor.
    closesOnEscape = false;
    bottomMargin = 50.0f;
    drawButtons = false;
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Centre();
    SetClientRect();
    SetTitleKey("GUI_SCENARIO_EDITOR_TITLE");
    GUI_WindowManager::GetInstance().BringToFront(this);

    const float cl = static_cast<float>(clientLeft), ct = static_cast<float>(clientTop);
    const float cr = static_cast<float>(clientRight), cb = static_cast<float>(clientBottom);
    m_mapPicker = new GUI_MapPicker(scenario);
    // The map picker takes the top-left 390 by 200 pixels. Options sit to its right, supplies
    // below it and anomalies below the options, so each later rectangle is read off the edges of
    // children already placed.
    m_mapPicker->SetRect(cl + 10, ct + 10, cl + 400, ct + 210);
    AddChild(m_mapPicker);
    m_mapPicker->Layout();
    m_options = new GUI_EditorOptions(scenario);
    m_options->SetRect(static_cast<float>(m_mapPicker->right + 10), ct + 10, cr - 10, ct + 270);
    AddChild(m_options);
    m_options->Layout();
    m_supplies = new GUI_EditorsSupplyList(scenario);
    m_supplies->SetRect(cl + 10, static_cast<float>(m_mapPicker->bottom + 10), static_cast<float>(m_mapPicker->right),
                        cb - 10);
    AddChild(m_supplies);
    m_supplies->Layout();
    m_anomalies = new GUI_AnomalyEditor(scenario);
    m_anomalies->SetRect(static_cast<float>(m_mapPicker->right + 10), static_cast<float>(m_options->bottom + 10),
                         cr - 10, cb - 10);
    AddChild(m_anomalies);
    m_anomalies->Layout();

    m_save = MakeButton("SCENARIO_EDITOR_SAVE", OnSave, 0);
    m_load = MakeButton("SCENARIO_EDITOR_LOAD", OnLoad, 150);
    m_deploy = MakeButton("SCENARIO_EDITOR_DEPLOY", OnDeploy, 300);
}

GUI_ScenarioEditorWindow::~GUI_ScenarioEditorWindow()
{
    if (g_open == this)
        g_open = nullptr;
}

void GUI_ScenarioEditorWindow::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    GUI_MenuChrome::DrawClientArea(*this, m_interlace);
    DrawChildren();
    // Children draw over the client area and the buttons over them, and LibText renders the queued
    // text last.
    DrawButtons();
    LibText::GetInstance().Render(-1);
}

std::string GUI_ScenarioEditorWindow::CustomFolder()
{
    return APP_UserFolders::GetInstance().Get(APP_UserFolders::USER) + "/custom_scenarios/";
}

std::string GUI_ScenarioEditorWindow::CustomScenarioName(const std::string& fileName)
{
    // Only a name inside the folder: whatever path came with it is dropped.
    const size_t slash = fileName.find_last_of("/\\");
    // Both slash kinds count, so "maps/duel.txt" gives "duel" before it is cleaned and cut to
    // kMaxNameLength.
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (EndsWithTxt(name))
        name.resize(name.size() - 4);
    return SanitiseFileName(name, GUI_SaveFileDialog::kMaxNameLength);
}

bool GUI_ScenarioEditorWindow::WriteCustomScenario(const std::string& path, const std::string& name)
{
    SIM_Scenario& s = *m_scenario;
    // Every custom scenario is written as a skirmish with the same GUI id and enemy race, no
    // shader, and the custom size label.
    s.SetGuiId(kGuiId);
    s.SetName(name);
    s.SetGuiName(name);
    const std::string backdrop = m_mapPicker->GetSelectedBackdrop();
    s.SetBackdrop(backdrop);
    s.SetShader("");
    s.SetIcon(IconFor(backdrop));
    s.SetEnemyRace(kEnemyRace);
    s.SetSizeText(GetString("MAP_SIZE_CUSTOM"));
    s.SetStringMember("");
    s.SetChallengeFleet(false);
    const int size = m_options->GetSize();
    // The chosen size is used for both axes, so custom maps are square.
    s.SetMapSize(static_cast<float>(size), static_cast<float>(size));
    s.SetStarfield(m_options->HasStars());
    s.SetFleetCostLimit(m_options->GetCost());
    s.SetPilotLimit(m_options->GetPilots());
    s.SetType(SIM_Scenario::SKIRMISH);
    s.SetFilePath(path);
    s.SetCustom(true);
    const float f = static_cast<float>(size);
    // For size 1024, the player gets {10, 10, 341, 1014} and the AI gets {682, 10, 1014, 1014},
    // since 1024/3 truncates to 341 and 1024 - 341.33 truncates to 682.
    s.SetPlayerDeployment({10, 10, static_cast<int>(f / 3.0f), static_cast<int>(f - 10.0f)});
    s.SetAIDeployment({static_cast<int>(f - f / 3.0f), 10, static_cast<int>(f - 10.0f), static_cast<int>(f - 10.0f)});
    s.FormatVariablesForEditor();
    // Success rests on Save alone, and the fields set above stay on the scenario even if it fails.
    return s.Save(path);
}

void GUI_ScenarioEditorWindow::TellFailure(const char* textKey, const std::string& path)
{
    // The log has it already, from the scenario's writer or reader; the
    // player hears it here, with the file's name, not from the failed-save
    // notice as well.
    APP_SaveNotice::GetInstance().MarkReported();
    ShowMessage(std::string(GetString(textKey)) + " " + path, "SCENARIO_EDITOR_FAILED_TITLE");
}

bool GUI_ScenarioEditorWindow::SaveCustomScenarioAs(const std::string& fileName)
{
    // This is static so the dialog's callback can call it. With no open window or no scenario,
    // nothing is written.
    if (!g_open || !g_open->m_scenario)
        return false;
    const std::string name = CustomScenarioName(fileName);
    // The folder is created before writing, and only the cleaned name, not any incoming path,
    // decides where the file goes.
    EnsureDirectoryExists(CustomFolder());
    const std::string path = CustomFolder() + name + ".txt";
    if (g_open->WriteCustomScenario(path, name))
        return true;
    TellFailure("SCENARIO_EDITOR_SAVE_FAILED", path);
    return false;
}

bool GUI_ScenarioEditorWindow::LoadCustomScenario(const std::string& path)
{
    // The new scenario belongs to the editor screen and stays in its list even when loading fails.
    SIM_Scenario* scenario = GUI_ScenarioEditor::GetInstance().MakeScenario();
    if (!scenario->Load(path)) {
        TellFailure("SCENARIO_EDITOR_LOAD_FAILED", path);
        return false;
    }
    scenario->SetCustom(true);
    // Open closes the current window, so from here g_open is a new window on the loaded scenario.
    Open(scenario);
    return true;
}

bool GUI_ScenarioEditorWindow::ProvideEnemyFleets(SIM_Scenario& scenario)
{
    // The fleet path differs by difficulty, so the scenario's difficulty is switched for each
    // level and restored at the end.
    const int difficulty = scenario.GetDifficulty();
    bool ok = true;
    for (int level = SIM_Scenario::EASY; level <= SIM_Scenario::HARD; ++level) {
        scenario.SetDifficulty(level);
        const std::string path = scenario.GetEnemyFleetPath();
        // An existing fleet file is kept and not overwritten.
        if (FileExists(path))
            continue;
        SIM_DeployedFleet fleet;
        const std::string source = kDefaultFleetFolder + std::string(kFleetFiles[level]);
        if (!fleet.Load(source, nullptr, false)) {
            // One that could not be read its reader told; one not there is told here.
            if (!FileExists(source))
                LOG_ERROR("Missing enemy fleet file: " + source);
            ok = false;
            continue;
        }
        // Default fleets are laid out for a 1024 map and scaled by the map's width on both axes.
        // On a 2048 map, for example, a ship at (900, 500) moves to (1800, 1000).
        const float scale = scenario.GetMapSizeX() / kDefaultFleetMapSize;
        for (const auto& ship : fleet.GetShips()) {
            ship->x *= scale;
            ship->y *= scale;
        }
        // The write comes before && ok, so every level is still written after an earlier failure.
        ok = WriteDeploymentFile(path, fleet) && ok;
    }
    scenario.SetDifficulty(difficulty);
    return ok;
}

void GUI_ScenarioEditorWindow::OnSave(std::intptr_t)
{
    ShowSaveFileDialog(CustomFolder(), ".txt", "CUSTOM_SCENARIO_SAVE",
                       [](const std::string& name) {
                           // The dialog's callback gets the cleaned name back on success, and an
                           // empty string when the save failed.
                           return SaveCustomScenarioAs(name) ? CustomScenarioName(name) : std::string();
                       },
                       CustomScenarioName(kProposedName));
}

void GUI_ScenarioEditorWindow::OnLoad(std::intptr_t)
{
    ShowOpenFileDialog(CustomFolder() + "*.txt", "CUSTOM_SCENARIO_LOAD",
                       [](const std::string& path) { LoadCustomScenario(path); });
}

void GUI_ScenarioEditorWindow::OnDeploy(std::intptr_t)
{
    if (!g_open || !g_open->m_scenario)
        return;
    // The file name is the scenario's name plus .txt, cleaned, so deploying overwrites any custom
    // file of that name.
    const std::string name = CustomScenarioName(g_open->m_scenario->GetName() + ".txt");
    // Written first and read back: what is fought is what the file holds.
    if (!SaveCustomScenarioAs(name) || !LoadCustomScenario(CustomFolder() + name + ".txt"))
        return;
    // g_open is now the window LoadCustomScenario opened, so this is the scenario read back from
    // the file.
    SIM_Scenario* scenario = g_open->m_scenario;
    // The challenge flag comes from how the editor screen was entered.
    scenario->SetCustomChallenge(GUI_ScenarioEditor::GetInstance().IsForChallenge());
    // Without its enemy fleets the battle would have nobody to fight.
    if (!ProvideEnemyFleets(*scenario)) {
        TellFailure("SCENARIO_EDITOR_DEPLOY_FAILED", CustomFolder() + name + ".txt");
        return;
    }
    GUI_DeploymentGUI::Open(scenario, false, 3);
}
