/*
 * Runs the single deployment screen, where the player places a scenario's ships on a map before a
 * battle, or where the AI fleet of a scenario is edited and saved. Open and PrepareAfterBattle set
 * the scenario, editing flag, return mode and fought fleet on the shared instance. Enter then
 * reads the fleet from one file, builds the picker, summary bar and icons, and loads the enemy
 * fleet; Leave closes every popup and window it opened. Edits raise
 * GUI_DeploymentTools::fleetChanged, which decides whether loading, changing difficulty or leaving
 * must first ask. RefreshAfterFleetChange recomputes the picker, the supply strips and the FIGHT
 * and post buttons from a fresh SIM_FleetLimits, and StartBattleFromDeployment hands copies of
 * both fleets to the battle.
 */
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_MissionSummary.h"

#include "app/APP_SaveNotice.h"
#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "engine/APP_UserFolders.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "frontend/GUI_LoadingScreen.h"
#include "frontend/GUI_SupplyLimits.h"
#include "online/GUI_NewChallengeEntry.h"
#include "online/SIM_Server.h"
#include "sim/SIM_ChallengeFile.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_ContentSave.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_RCMenuBase.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_DeploymentAIIcon.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentDesignPicker.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_FleetSummaryBar.h"
#include "prep/GUI_ModulePopup.h"
#include "prep/GUI_RandomShipName.h"
#include "prep/GUI_SquadronSize.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_DeploymentFile.h"
#include "sim/SIM_FleetLimits.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "sim/SIM_SurvivalMode.h"

#include <algorithm>
#include <cctype>

namespace {
// Each id is passed to OnButton as the callback argument; EASY, MEDIUM and HARD are consecutive,
// so id - EASY gives difficulty levels 0 to 2.
enum ButtonId { FIGHT = 0, EASY, MEDIUM, HARD, POST_CHALLENGE, GO_BACK };

// True while either shift key is down; it gates the group-order keys and the wheel rotation used
// when editing the AI fleet.
bool ShiftHeld()
{
    const CInput& input = CInput::GetInstance();
    return input.IsKeyDown(KEY_LSHIFT) || input.IsKeyDown(KEY_RSHIFT);
}

// Root of the player's deployments; GetSaveFolder adds the sanitised scenario name below it.
std::string UserFolder()
{
    return APP_UserFolders::GetInstance().Get(APP_UserFolders::DEPLOYMENTS);
}

// The data folder the scenario was read from: its path up to "/scenarios".
std::string DataRoot(const SIM_Scenario& scenario)
{
    // For a path "mods/x/scenarios/a.txt", rfind finds the last "/scenarios" and the result is
    // "mods/x"; a path without that part falls back to "data".
    const std::string& path = scenario.GetFilePath();
    const size_t at = path.rfind("/scenarios");
    return at == std::string::npos ? std::string("data") : path.substr(0, at);
}

// Both tables are indexed by difficulty level 0 to 2; ChooseDifficulty and SetDeploymentDifficulty
// check the range before indexing.
const char* const kDifficultyFiles[3] = {"aifleet_easy", "aifleet_medium", "aifleet_hard"};
const char* const kDifficultyEvents[3] = {"setdiffeasy", "setdiffmedium", "setdiffhard"};
} // namespace

// A function-local static gives one screen, built on first use; the static button and dialog
// callbacks reach all their state through it.
GUI_DeploymentGUI& GUI_DeploymentGUI::GetInstance()
{
    static GUI_DeploymentGUI instance;
    return instance;
}

// Textures are set once here; Enter sizes and places them for the current screen resolution.
GUI_DeploymentGUI::GUI_DeploymentGUI()
{
    m_backdrop.SetTexture("menu_backdrop.jpg");
    m_panel.SetTexture("box_background.jpg");
    m_bottomStrip.SetTexture("box_background.jpg");
    struct Def {
        ButtonId id;
        const char* key;
        const char* tooltip;
    };
    const Def defs[] = {
        {FIGHT, "GUI_DEPLOYMENT_FIGHT", "GUI_DEPLOYMENT_FIGHT_TOOLTIP"},
        {EASY, "SCENARIO_DIFFICULTY_EASY", "DIFFICULTY_EASY_TOOLTIP"},
        {MEDIUM, "SCENARIO_DIFFICULTY_MEDIUM", "DIFFICULTY_MEDIUM_TOOLTIP"},
        {HARD, "SCENARIO_DIFFICULTY_HARD", "DIFFICULTY_HARD_TOOLTIP"},
        {POST_CHALLENGE, "POST_CHALLENGE", "CONFIGURE_SCENARIO_CHALLENGE_TOOLTIP"},
        {GO_BACK, "DEPLOYMENT_GOBACK", "DEPLOYMENT_GOBACK_TOOLTIP"},
    };
    // Buttons are created in the order of defs and each is kept in a member pointer by its id, so
    // LayOutButtons and Enter can reach them directly.
    for (const Def& d : defs) {
        auto* button = new GUI_ButtonText(d.key, OnButton, d.id);
        button->SetTooltipString(GetString(d.tooltip));
        m_buttons.AddButton(button);
        switch (d.id) {
        case FIGHT: m_fight = button; break;
        case EASY: m_difficulty[0] = button; break;
        case MEDIUM: m_difficulty[1] = button; break;
        case HARD: m_difficulty[2] = button; break;
        case POST_CHALLENGE: m_postChallenge = button; break;
        case GO_BACK: m_goBack = button; break;
        }
    }
    m_fight->SetName("fightbattle");
    // Reads MAP_MYSTERY1 to MAP_MYSTERY3; DrawInformationLines shows them in place of the enemy
    // fleet when it is hidden.
    for (int i = 0; i < 3; ++i)
        m_mystery[i] = GetString(("MAP_MYSTERY" + std::to_string(i + 1)).c_str());
}

// Removes the icons of both fleets.
GUI_DeploymentGUI::~GUI_DeploymentGUI()
{
    DeleteAllDeploymentIcons();
    DeleteEnemyIcons();
}

// Clearing m_fleetFought makes Enter read the temp or deployed file rather than a fought fleet;
// the mode switch comes last, after the state is set.
void GUI_DeploymentGUI::Open(SIM_Scenario* scenario, bool editingAIFleet, int returnMode)
{
    GUI_DeploymentGUI& screen = GetInstance();
    screen.SetScenario(scenario);
    screen.SetEditingAIFleet(editingAIFleet);
    screen.SetReturnMode(returnMode);
    screen.m_fleetFought.clear();
    Game::GetInstance().SetMode(kModeId);
}

// Unlike Open, this does not switch mode; Enter reads the fought file first, unless the AI fleet
// is being edited, and clears it.
void GUI_DeploymentGUI::PrepareAfterBattle(SIM_Scenario* scenario, const std::string& fleetFile, int returnMode)
{
    GUI_DeploymentGUI& screen = GetInstance();
    screen.SetScenario(scenario);
    screen.SetEditingAIFleet(false);
    screen.SetReturnMode(returnMode);
    screen.m_fleetFought = fleetFile;
}

// Skips challenge fleets and returns the first scenario the high scores report as available; when
// none is, the list's first scenario is returned.
SIM_Scenario* GUI_DeploymentGUI::FirstPlayableScenario()
{
    for (SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        if (scenario->IsChallengeFleet())
            continue;
        if (SIM_HighScores::GetInstance().IsScenarioAvailable(scenario->GetName()))
            return scenario;
    }
    return SIM_Scenario::GetFirst();
}

void GUI_DeploymentGUI::OnButton(std::intptr_t id)
{
    GUI_DeploymentGUI& screen = GetInstance();
    switch (id) {
    case FIGHT: screen.OnFightBattle(); break;
    case EASY:
    case MEDIUM:
    // EASY (1) gives level 0 and HARD (3) gives level 2.
    case HARD: screen.ChooseDifficulty(static_cast<int>(id - EASY)); break;
    case POST_CHALLENGE:
        // The file is written from the fleet: positions come from the icons.
        screen.WriteDeploymentFile(screen.GetTempDeploymentPath());
        GUI_NewChallengeEntry::OpenNewChallenge();
        break;
    case GO_BACK: screen.GoBack(); break;
    default: break;
    }
}

// All buttons share a 20-pixel row 32 pixels above the bottom edge. Example with w = 1280: half =
// 640, so the difficulty buttons span 490–590, 590–690 and 690–790, and FIGHT spans 1066–1216.
void GUI_DeploymentGUI::LayOutButtons(int w, int h)
{
    const float top = static_cast<float>(h - 32), bottom = top + 20.0f;
    const int half = w / 2;
    m_fight->SetRect(static_cast<float>(w - 214), top, static_cast<float>(w - 64), bottom);
    m_difficulty[0]->SetRect(static_cast<float>(half - 150), top, static_cast<float>(half - 50), bottom);
    m_difficulty[1]->SetRect(static_cast<float>(half - 50), top, static_cast<float>(half + 50), bottom);
    m_difficulty[2]->SetRect(static_cast<float>(half + 50), top, static_cast<float>(half + 150), bottom);
    m_postChallenge->SetRect(200.0f, top, 300.0f, bottom);
    m_goBack->SetRect(32.0f, top, 172.0f, bottom);
}

// ---------------------------------------------------------------------------
// Entering and leaving

std::string GUI_DeploymentGUI::GetTempDeploymentPath() const
{
    // Empty without a scenario; DeleteTempDeployment checks for the empty path before touching the
    // disk.
    return m_scenario ? GetDeploymentFilePath(m_scenario->GetName(), kTempFile) : std::string();
}

std::string GUI_DeploymentGUI::GetDeployedPath() const
{
    return m_scenario ? GetDeploymentFilePath(m_scenario->GetName(), kDeployedFile) : std::string();
}

// When the AI fleet is edited, the folder sits beside the scenario's data, under its unsanitised
// name. Player fleets go to a per-scenario user folder under a sanitised name. The trailing slash
// lets callers append a file name directly.
std::string GUI_DeploymentGUI::GetSaveFolder() const
{
    if (!m_scenario)
        return std::string();
    if (m_editingAIFleet)
        return DataRoot(*m_scenario) + "/deployments/" + m_scenario->GetName() + "/";
    return UserFolder() + "/" + SanitiseFileName(m_scenario->GetName()) + "/";
}

std::string GUI_DeploymentGUI::GetLoadPattern() const
{
    return GetSaveFolder() + "*.txt";
}

// Removes the file only when there is a scenario and the file exists.
void GUI_DeploymentGUI::DeleteTempDeployment() const
{
    const std::string path = GetTempDeploymentPath();
    if (!path.empty() && FileExists(path))
        std::remove(path.c_str());
}

void GUI_DeploymentGUI::ProvideSampleDeployment() const
{
    // The scenario's shipped sample sits among the player's deployments, so
    // the load dialog offers a fleet that fits from the first visit on.
    const std::string sample = "data/sample deployment/" + m_scenario->GetName() + ".txt";
    // The copy is never overwritten once present, and nothing happens when the scenario ships no
    // sample. m_scenario is dereferenced without a check, so callers must have a scenario; Enter
    // calls this only after its null check.
    const std::string copy = GetSaveFolder() + kSampleFile;
    if (FileExists(copy) || !FileExists(sample))
        return;
    EnsureDirectoryExists(GetSaveFolder());
    CopyFileTo(sample, copy, false);
}

// Layout comes first, then the fleet is read, then the windows and icons are built; the fleet must
// exist before CreateDeploymentIcons and RefreshAfterFleetChange.
void GUI_DeploymentGUI::Enter()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const int w = engine.GetScreenWidth(), h = engine.GetScreenHeight();
    m_backdrop.SetSize(static_cast<float>(w), static_cast<float>(h));
    // s is the largest map side that fits both the height above the 45-pixel strip and the width
    // left after 373 pixels. Example with 1280×720: s = min(675, 907) = 675, so the area is 1048
    // wide, spanning 116–1164, with its bottom at 675.
    const float s = std::min(static_cast<float>(h - 45), static_cast<float>(w - 373));
    m_area = {static_cast<int>(static_cast<float>(w / 2) - (s + 373.0f) / 2.0f), 0,
              static_cast<int>(static_cast<float>(w / 2) + (s + 373.0f) / 2.0f), h - 45};
    m_buttons.SetRect(static_cast<float>(m_area.left), 0.0f, static_cast<float>(m_area.right),
                      static_cast<float>(h));
    LayOutButtons(w, h);

    // The assertion flags a missing scenario, and the check below still handles it at run time.
    QLM_ASSERT(m_scenario);
    if (!m_scenario) {
        // Nothing to deploy for: back where the player came from.
        Game::GetInstance().SetMode(m_returnMode == kModeId ? 15 : m_returnMode);
        return;
    }
    GUI_DeploymentMap::GetInstance().SetScenario(m_scenario);
    OpenDeploymentControlPanel(m_area.left, 0);
    // The enemy of a survival battle is its first wave: the waves are read
    // before anything asks for the wave's fleet.
    if (m_scenario->GetType() == SIM_Scenario::SURVIVAL)
        SIM_SurvivalMode::GetInstance().LoadWaves(m_scenario->GetSurvivalWavesPath());

    // Each entry starts from a new fleet object; the previous one and its ships are released here.
    m_playerFleet = std::make_unique<SIM_DeployedFleet>();
    if (!m_editingAIFleet)
        ProvideSampleDeployment();
    // Source priority for the player: the fleet just fought, else the temp file if it exists, else
    // the deployed file. When editing the AI fleet, the scenario's enemy fleet file is the source.
    if (!m_editingAIFleet && !m_fleetFought.empty()) {
        m_enteredFrom = m_fleetFought;
    } else if (!m_editingAIFleet) {
        const std::string temp = GetTempDeploymentPath();
        m_enteredFrom = FileExists(temp) ? temp : GetDeployedPath();
    } else {
        m_enteredFrom = m_scenario->GetEnemyFleetPath();
    }
    ReadFleetFile(*m_playerFleet, m_enteredFrom, m_editingAIFleet);
    // Starts as the file read; Save later proposes its name when the AI fleet is edited.
    m_editedPath = m_enteredFrom;
    // Cleared so a later Open-free entry does not read the fought fleet again.
    m_fleetFought.clear();

    // A freshly read fleet counts as unchanged, so leaving asks nothing until it is edited.
    GUI_DeploymentTools::GetInstance().fleetChanged = false;
    GUI_DeploymentTools::GetInstance().CancelPick();
    m_ghostDesign = nullptr;

    // An old picker or summary bar from a previous entry is closed through the window manager
    // before its replacement is made.
    if (m_picker)
        GUI_WindowManager::GetInstance().CloseWindow(m_picker);
    m_picker = new GUI_DeploymentDesignPicker(GetDeploymentControlPanelRight(), h);
    // The map is laid out to the right of the picker's right edge.
    GUI_DeploymentMap::GetInstance().Layout(m_picker->right, w, h);
    GUI_DeploymentZone::GetInstance().SetFromScenario(*m_scenario, m_editingAIFleet);

    if (m_summaryBar)
        GUI_WindowManager::GetInstance().CloseWindow(m_summaryBar);
    m_summaryBar = new GUI_FleetSummaryBar();
    m_playerFleet->SetFleetName("deployed");

    DeleteAllDeploymentIcons();
    CreateDeploymentIcons(*m_playerFleet);
    // Only a player deployment shows an enemy; editing the AI fleet clears any enemy fleet and
    // icons.
    if (!m_editingAIFleet) {
        LoadEnemyFleet();
    } else {
        m_enemyFleet.reset();
        DeleteEnemyIcons();
    }
    // The first icon starts selected, with its details open.
    if (!GetDeploymentIcons().empty()) {
        GUI_DeploymentIcon* first = GetDeploymentIcons().front();
        first->selected = true;
        GUI_DeploymentDetails::Open(first->GetShip());
    }
    m_bottomStrip.SetSize(static_cast<float>(w), 45.0f);
    // The strip uses 45/1024 of the texture's height, matching its 45-pixel screen height instead
    // of stretching the whole image.
    m_bottomStrip.SetUV(0.0f, 0.0f, 1.0f, 45.0f / 1024.0f);
    m_bottomStrip.PlaceCentred(static_cast<float>(w / 2), static_cast<float>(h - 22));

    // Difficulty buttons are shown and enabled together; MarkDifficultyButtons then disables the
    // level already in force.
    const bool showDifficulty = m_scenario->TakesChosenDifficulty();
    for (GUI_ButtonText* button : m_difficulty) {
        button->visible = showDifficulty;
        button->enabled = showDifficulty;
    }
    MarkDifficultyButtons();
    // A battle of the game's own fleets, whose difficulty is chosen, may be posted.
    m_postChallenge->visible = showDifficulty && !m_editingAIFleet;
    // Without a server the button stays off and says why (UpdateFightButton).
    m_postChallenge->enabled = false;

    const float areaW = static_cast<float>(m_area.Width()), areaH = static_cast<float>(m_area.Height());
    m_panel.SetSize(areaW, areaH);
    // The same matching of texels to pixels as the strip, clamped to 1 when the area is larger
    // than 1024 pixels.
    m_panel.SetUV(0.0f, 0.0f, std::clamp(areaW / 1024.0f, 0.0f, 1.0f), std::clamp(areaH / 1024.0f, 0.0f, 1.0f));
    m_panel.PlaceCentred(static_cast<float>(w / 2), areaH / 2.0f);

    // Sets the picker, the supply strips and the FIGHT and post buttons for the loaded fleet,
    // provided the game already reports this screen's mode.
    RefreshAfterFleetChange();
    GUI_Tutorial::GetInstance().LaunchTutorial("CHANGEDEPLOYMENT1");
    APP_UsageMetrics::GetInstance().SetEventFlag("depscreenactivated");
}

// Every popup this screen can open is closed, and the icons are deleted; the fleet objects
// themselves are kept.
void GUI_DeploymentGUI::Leave()
{
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen())
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    GUI_BehaviourPicker::CloseOpen();
    GUI_BehaviourEditor::CloseOpen();
    GUI_ModulePopup::CloseOpen();
    GUI_SupplyLimits::Close();
    CloseMissionSummary();
    GUI_SquadronSize::CloseOpen();
    GUI_RandomShipName::CloseOpen();
    GUI_DeploymentTools::GetInstance().CancelPick();
    GUI_DeploymentDetails::Close();
    GUI_DeploymentDetails::CloseShipDetails();
    CloseDeploymentControlPanel();
    DeleteAllDeploymentIcons();
    // Through the window manager: Leave may run inside a click on the picker
    // (new design, change race), which must not delete it under its feet.
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    if (m_summaryBar)
        windows.CloseWindow(m_summaryBar);
    // Pointers are cleared so the next Enter does not close these windows a second time.
    m_summaryBar = nullptr;
    if (m_picker)
        windows.CloseWindow(m_picker);
    m_picker = nullptr;
    m_ghostDesign = nullptr;
}

// Always starts with no enemy fleet or icons. It stays that way when there is no scenario, when
// the challenge read last is for another scenario, or when the fleet file is missing.
void GUI_DeploymentGUI::LoadEnemyFleet()
{
    DeleteEnemyIcons();
    m_enemyFleet.reset();
    if (!m_scenario)
        return;
    if (m_scenario->IsChallengeFleet()) {
        // The challenge read last holds the enemy, already turned to face us.
        const SIM_ChallengeFile& challenge = SIM_ChallengeFile::GetInstance();
        // Only a challenge whose id matches this scenario's is used.
        if (!challenge.GetFleetRead() || challenge.GetChallengeId() != m_scenario->GetChallengeId())
            return;
        m_enemyFleet = std::make_unique<SIM_DeployedFleet>();
        m_enemyFleet->CopyFrom(*challenge.GetFleetRead());
        CreateEnemyFleetIcons(*m_enemyFleet);
        return;
    }
    const std::string path = m_scenario->GetEnemyFleetPath();
    if (!FileExists(path))
        return;
    m_enemyFleet = std::make_unique<SIM_DeployedFleet>();
    // The enemy is read with the AI rules, checked against the map only.
    ReadFleetFile(*m_enemyFleet, path, true);
    CreateEnemyFleetIcons(*m_enemyFleet);
}

void GUI_DeploymentGUI::LoadDeploymentFile(const std::string& path)
{
    if (!m_playerFleet || !m_scenario)
        return;
    // Read aside: a file that gives no fleet leaves the one on the map as it
    // was, and says why on screen, not only in the log.
    SIM_DeployedFleet loaded;
    // Read with the rules for the current mode: AI rules when editing the AI fleet, player rules
    // otherwise.
    ReadFleetFile(loaded, path, m_editingAIFleet);
    if (const std::string& fault = loaded.GetLoadFault(); !fault.empty()) {
        ShowMessage(LoadRefusedText(path, fault), "DEPLOYMENT_LOAD_TITLE");
        return;
    }
    ReplacePlayerFleet(std::move(loaded), path);
}

void GUI_DeploymentGUI::ReadFleetFile(SIM_DeployedFleet& fleet, const std::string& path, bool aiFleet) const
{
    // Never without the scenario: a ship whose place did not read stands
    // where the battle will put it, not in the map's corner.
    fleet.Load(path, m_scenario, false,
               aiFleet ? SIM_DeployedFleet::Rules::MAP_ONLY : SIM_DeployedFleet::Rules::MAP_AND_BANS);
}

// Icons and the details window go first, so none is left showing a ship of the replaced fleet. The
// new fleet then counts as unchanged and is the edited path.
void GUI_DeploymentGUI::ReplacePlayerFleet(SIM_DeployedFleet&& fleet, const std::string& path)
{
    DeleteAllDeploymentIcons();
    GUI_DeploymentDetails::Close();
    *m_playerFleet = std::move(fleet);
    m_editedPath = path;
    m_playerFleet->SetFleetName("deployed");
    CreateDeploymentIcons(*m_playerFleet);
    GUI_DeploymentTools::GetInstance().fleetChanged = false;
    RefreshAfterFleetChange();
}

// Produces "failed text\nfile name\nReason." with the reason's first letter raised. Example: path
// "a/b/x.txt" and reason "bad line" give "…\nx.txt\nBad line.". Both callers pass only non-empty
// reasons, since reason[0] is read.
std::string GUI_DeploymentGUI::LoadRefusedText(const std::string& path, const std::string& reason)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return std::string(GetString("DEPLOYMENT_LOAD_FAILED")) + "\n" + EscapeControlCharacters(name) + "\n" +
           static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0]))) + reason.substr(1) + ".";
}

// Asks only when there are unsaved changes; the path waits in m_pendingLoad until the answer
// arrives.
void GUI_DeploymentGUI::LoadDeploymentFileAsking(const std::string& path)
{
    if (!GUI_DeploymentTools::GetInstance().fleetChanged) {
        LoadDeploymentFile(path);
        return;
    }
    m_pendingLoad = path;
    AskYesNo("DEPLOYMENT_LOAD_CONFIRM_MESSAGE", "DEPLOYMENT_QUIT_CONFIRM_TITLE", LoadAnswered, false);
}

// The argument is unused. The pending path is copied and cleared before loading, so a second call
// finds nothing left to load.
void GUI_DeploymentGUI::LoadAnswered(std::intptr_t)
{
    GUI_DeploymentGUI& screen = GetInstance();
    const std::string path = screen.m_pendingLoad;
    screen.m_pendingLoad.clear();
    if (!path.empty())
        screen.LoadDeploymentFile(path);
}

// Although const, this writes each icon's map position into its ship before returning the ships;
// icons without a ship are skipped.
std::vector<SIM_DeployedShip*> GUI_DeploymentGUI::PlacedShips() const
{
    std::vector<SIM_DeployedShip*> ships;
    for (GUI_DeploymentIcon* icon : GetDeploymentIcons()) {
        if (!icon->GetShip())
            continue;
        // The record holds the icon's snapped map position.
        icon->GetShip()->x = icon->mapX;
        icon->GetShip()->y = icon->mapY;
        ships.push_back(icon->GetShip());
    }
    return ships;
}

bool GUI_DeploymentGUI::WriteDeploymentFile(const std::string& path) const
{
    // Delegates to the free function with an empty first argument and the ships carrying their
    // icon positions.
    return ::WriteDeploymentFile(path, std::string(), PlacedShips());
}

bool GUI_DeploymentGUI::SaveDeploymentAs(const std::string& name)
{
    // The name is a file name inside the folder, never a path out of it.
    const bool safe = !name.empty() && name.find('/') == std::string::npos &&
                      name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
                      SanitiseFileName(name, 200) == name;
    // The path is built even for a refused name, but it is written only when the name passed the
    // check.
    const std::string path = GetSaveFolder() + name + ".txt";
    if (safe && m_editingAIFleet) {
        // The AI fleet is saved through GUI_ContentSave, which reports the outcome itself, so a
        // failure here only returns false.
        const bool saved = GUI_ContentSave::SaveAndTell(path, FormatDeploymentFile(std::string(), PlacedShips())).saved;
        if (!saved)
            return false;
    } else if (!safe || !WriteDeploymentFile(path)) {
        // Marked as reported before this screen shows its own failure message.
        APP_SaveNotice::GetInstance().MarkReported();
        ShowMessage(GetString("DEPLOYMENT_SAVE_FAILED"), "DEPLOYMENT_SAVE_TITLE");
        return false;
    }
    // After a successful save, the file becomes the edited path and the fleet counts as unchanged.
    m_editedPath = path;
    GUI_DeploymentTools::GetInstance().fleetChanged = false;
    RefreshAfterFleetChange();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    // A lesson waiting for FIGHTBATTLE starts once the fleet has been saved.
    if (tutorial.IsWaitingFor("FIGHTBATTLE"))
        tutorial.LaunchTutorial("FIGHTBATTLE");
    return true;
}

std::string GUI_DeploymentGUI::GetProposedSaveName() const
{
    // Player saves always propose kDeployedName; when editing the AI fleet, the name of the file
    // it came from is proposed, if there is one.
    if (!m_editingAIFleet || m_editedPath.empty())
        return kDeployedName;
    return GUI_FilePicker::NameFromPath(m_editedPath);
}

GUI_GameModeBase::LeaveQuestion GUI_DeploymentGUI::GetLeaveQuestion() const
{
    // An empty question means there is nothing to ask, and callers leave at once.
    if (!GUI_DeploymentTools::GetInstance().fleetChanged)
        return {};
    return {"DEPLOYMENT_QUIT_CONFIRM_MESSAGE", "DEPLOYMENT_QUIT_CONFIRM_TITLE", "DEPLOYMENT_CLOSE_CONFIRM_MESSAGE"};
}

void GUI_DeploymentGUI::GoBack()
{
    // Going back throws the placed fleet away as Escape does: asked alike.
    if (const LeaveQuestion question = GetLeaveQuestion())
        AskYesNo(question.textKey, question.titleKey, GoBackAnswered, false);
    else
        LeaveToReturnMode();
}

void GUI_DeploymentGUI::GoBackAnswered(std::intptr_t)
{
    GetInstance().LeaveToReturnMode();
}

void GUI_DeploymentGUI::LeaveToReturnMode()
{
    // The temp file is removed so the next Enter reads the deployed file rather than this
    // session's leftovers.
    DeleteTempDeployment();
    Game::GetInstance().SetMode(m_returnMode);
}

void GUI_DeploymentGUI::QuitAnswered(std::intptr_t)
{
    QuitToScenarioChoice();
}

void GUI_DeploymentGUI::Quit()
{
    if (const LeaveQuestion question = GetLeaveQuestion())
        AskYesNo(question.textKey, question.titleKey, QuitAnswered, false);
    else
        QuitToScenarioChoice();
}

void GUI_DeploymentGUI::QuitToScenarioChoice()
{
    GetInstance().DeleteTempDeployment();
    // Straight there: Escape is the quick way out, Back the one that wipes.
    Game::GetInstance().SetMode(3, false);
}

// ---------------------------------------------------------------------------
// Limits, difficulty and FIGHT

int GUI_DeploymentGUI::DifficultyCostLimit() const
{
    if (!m_scenario || !m_playerFleet)
        return 0;
    return SIM_FleetLimits(*m_scenario, *m_playerFleet, m_editingAIFleet).CostLimit();
}

int GUI_DeploymentGUI::GetAvailability(const SIM_ShipDesign* design) const
{
    // Without a scenario or fleet, no design is available.
    if (!m_scenario || !m_playerFleet)
        return SIM_FleetLimits::NOT_ALLOWED;
    return SIM_FleetLimits(*m_scenario, *m_playerFleet, m_editingAIFleet).GetAvailability(design);
}

bool GUI_DeploymentGUI::IsShortOfSupplies(const SIM_ShipDesign* design) const
{
    if (!m_scenario || !m_playerFleet)
        return false;
    return SIM_FleetLimits(*m_scenario, *m_playerFleet, m_editingAIFleet).IsShortOfSupplies(design);
}

// The checks run in order: fleet limits, then an empty fleet, then an order still waiting, and
// only then the normal tooltip. FIGHT is enabled exactly when the key is still the normal tooltip.
void GUI_DeploymentGUI::UpdateFightButton()
{
    if (!m_scenario || !m_playerFleet)
        return;
    const SIM_FleetLimits limits(*m_scenario, *m_playerFleet, m_editingAIFleet);
    const int code = limits.CheckFleet();
    // A grey FIGHT says why, as every refused control does: the limit
    // broken, the empty fleet, or the order still waiting for its ship (a
    // battle started then would lose that order unseen).
    if (code != SIM_FleetLimits::AVAILABLE)
        m_fightTooltipKey = SIM_FleetLimits::FightTooltipKey(code);
    else if (m_playerFleet->GetShips().empty())
        m_fightTooltipKey = "GUI_DEPLOYMENT_FIGHT_NOSHIPS";
    else if (const char* waiting = GUI_DeploymentTools::GetInstance().FightWaitReason())
        m_fightTooltipKey = waiting;
    else
        m_fightTooltipKey = "GUI_DEPLOYMENT_FIGHT_TOOLTIP";
    const bool mayFight = m_fightTooltipKey == "GUI_DEPLOYMENT_FIGHT_TOOLTIP";
    m_fight->enabled = mayFight;
    // A fleet that could fight can be posted, where there is a server to
    // take it and a name to post it as, as every post button asks; the post
    // button then says the same reason when it is grey.
    SIM_Server& server = SIM_Server::GetInstance();
    const bool online = server.IsOnline();
    const char* noName = server.PostNeedsNameReason();
    // Posting also needs the button to be visible, which Enter allows only for a player battle
    // with a chosen difficulty.
    m_postChallenge->enabled = m_postChallenge->visible && mayFight && online && !noName;
    // The fleet's reason, but an empty fleet is one to post, not to fight.
    const std::string postKey = !online    ? "ONLINE_NO_SERVER"
                                : noName   ? noName
                                : mayFight ? ""
                                : m_fightTooltipKey == "GUI_DEPLOYMENT_FIGHT_NOSHIPS" ? "GUI_DEPLOYMENT_POST_NOSHIPS"
                                                                                        : m_fightTooltipKey;
    // A custom challenge is deployed to be posted; the post button stays as
    // the fleet's checks left it.
    if (m_scenario->IsCustomChallenge()) {
        m_fight->enabled = false;
        m_fightTooltipKey = "GUI_DEPLOYMENT_FIGHT_CUSTOMCHALLENGE";
    }
    // A grey button shows its reason in place of its tooltip.
    if (m_fightTooltipKey != m_shownFightTooltip) {
        m_fight->SetDisabledReason(m_fight->enabled ? "" : m_fightTooltipKey.c_str());
        m_shownFightTooltip = m_fightTooltipKey;
    }
    if (postKey != m_shownPostTooltip) {
        m_postChallenge->SetDisabledReason(postKey.c_str());
        m_shownPostTooltip = postKey;
    }
}

void GUI_DeploymentGUI::RefreshAfterFleetChange()
{
    // Does nothing unless the game is in this screen's mode, so calls made while another mode runs
    // touch no windows.
    if (Game::GetInstance().GetModeId() != kModeId)
        return;
    if (m_picker)
        m_picker->RefreshShipIconAvailability();
    GUI_SupplyLimits::RefreshStrips();
    UpdateFightButton();
}

void GUI_DeploymentGUI::MarkDifficultyButtons()
{
    // Level 0 without a scenario. Example with level 1: EASY and HARD are enabled, and MEDIUM is
    // disabled and marked chosen. Hidden buttons keep their enabled state and are never marked
    // chosen.
    const int level = m_scenario ? m_scenario->GetDifficulty() : 0;
    // The current level cannot be chosen again, but reads as the one chosen.
    for (int i = 0; i < 3; ++i) {
        if (m_difficulty[i]->visible)
            m_difficulty[i]->enabled = i != level;
        m_difficulty[i]->chosen = m_difficulty[i]->visible && i == level;
    }
}

void GUI_DeploymentGUI::SetDeploymentDifficulty(int level)
{
    // Out-of-range levels are ignored before any index or tutorial call.
    if (!m_scenario || level < 0 || level > 2)
        return;
    GUI_Tutorial::GetInstance().LaunchTutorial("CHANGED_DIFFICULTY");
    m_scenario->SetDifficulty(level);
    MarkDifficultyButtons();
    // For the player, the level goes to the options and to every scenario, and the enemy fleet is
    // reloaded for it; the player's own fleet stays.
    if (!m_editingAIFleet) {
        // The player's choice stands for every battle, in this run and the next.
        SIM_Options::GetInstance().SetDifficulty(level);
        SIM_Scenario::ApplyChosenDifficulty(level);
        LoadEnemyFleet();
        return;
    }
    if (!m_playerFleet)
        return;
    // Example: with data root "data", scenario "alpha" and level 2, the path is
    // "data/deployments/alpha/aifleet_hard.txt".
    const std::string path =
        DataRoot(*m_scenario) + "/deployments/" + m_scenario->GetName() + "/" + kDifficultyFiles[level] + ".txt";
    // The difficulty lit owns the fleet on the map, the limit and the name
    // Save proposes: a file that gives no fleet is an empty map to fill and
    // save under its name, never the last difficulty's fleet left in place.
    // One not made yet needs no word; one that could not be read the save
    // notice tells (and its save is refused); a damaged one is told here.
    SIM_DeployedFleet loaded;
    ReadFleetFile(loaded, path, true);
    // The fault is copied before the fleet is moved away.
    const std::string fault = loaded.GetLoadFault();
    ReplacePlayerFleet(std::move(loaded), path);
    // No message for a file not yet made, or for one the safe-file layer refused when read; any
    // other fault is shown.
    if (!fault.empty() && fault != "no such file" && !GSafeFile::WasRefusedWhenRead(path))
        ShowMessage(LoadRefusedText(path, fault), "DEPLOYMENT_LOAD_TITLE");
}

void GUI_DeploymentGUI::DifficultyAnswered(std::intptr_t)
{
    GUI_DeploymentGUI& screen = GetInstance();
    // Uses the level stored by ChooseDifficulty before it asked.
    screen.SetDeploymentDifficulty(screen.m_pendingDifficulty);
}

void GUI_DeploymentGUI::ChooseDifficulty(int level)
{
    if (level < 0 || level > 2)
        return;
    // The metrics flag is set even if the player later declines the change.
    APP_UsageMetrics::GetInstance().SetEventFlag(kDifficultyEvents[level]);
    // The AI fleet on screen would be replaced by the other difficulty's:
    // unsaved work is not thrown away without asking.
    if (m_editingAIFleet && GUI_DeploymentTools::GetInstance().fleetChanged) {
        m_pendingDifficulty = level;
        AskYesNo("DEPLOYMENT_DIFFICULTY_CONFIRM_MESSAGE", "DEPLOYMENT_QUIT_CONFIRM_TITLE", DifficultyAnswered,
                 false);
        return;
    }
    SetDeploymentDifficulty(level);
}

void GUI_DeploymentGUI::FightAnyway(std::intptr_t)
{
    GetInstance().StartBattleFromDeployment();
}

void GUI_DeploymentGUI::OnFightBattle()
{
    // First: the battle's own lessons open once it starts.
    GUI_TutorialWindow::CloseAll();
    // Does nothing when editing the AI fleet; a fleet with disabled modules asks before the battle
    // starts.
    if (!m_editingAIFleet && m_scenario && m_playerFleet) {
        if (m_playerFleet->HasDisabledModules(m_scenario))
            AskYesNo("INOPERABLE_FLEET_TEXT", "INOPERABLE_FLEET_TITLE", FightAnyway, false);
        else
            StartBattleFromDeployment();
    }
}

bool GUI_DeploymentGUI::StartBattleFromDeployment()
{
    if (!m_scenario || !m_playerFleet)
        return false;
    // The placed fleet goes to the temp file, which Enter prefers over the deployed file when no
    // fought fleet is given.
    if (IsDeploymentControlPanelOpen())
        WriteDeploymentFile(GetTempDeploymentPath());
    GUI_Sounds::GetInstance().PlayGuiSound(4);
    SIM_Battle& battle = SIM_Battle::GetInstance();
    // The battle keeps the fleets it was given until the next one.
    static SIM_DeployedFleet s_player;
    static SIM_DeployedFleet s_enemy;
    battle.Clear();
    s_player.CopyFrom(*m_playerFleet);
    // Cleared first, so a scenario without an enemy fleet gets an empty enemy rather than the last
    // battle's.
    s_enemy.Clear();
    if (m_enemyFleet)
        s_enemy.CopyFrom(*m_enemyFleet);
    battle.SetSetUpProgress(&GUI_LoadingScreen::GetInstance());
    // On failure the screen stays and a message explains; the counter and the mode change happen
    // only on success.
    if (!battle.Start(m_scenario, &s_player, &s_enemy, false)) {
        ShowMessage(GetString("GUI_DEPLOYMENT_BATTLE_FAILED"), "GUI_DEPLOYMENT_FIGHT");
        return false;
    }
    ++m_battlesStarted;
    Game::GetInstance().SetMode(9);
    return true;
}

// ---------------------------------------------------------------------------
// Placing

void GUI_DeploymentGUI::PlaceShip(const SIM_ShipDesign* design, float x, float y)
{
    ClearDeploymentSelection();
    QLM_ASSERT(design);
    if (!design || !m_playerFleet || !m_scenario)
        return;
    // The new ship faces 270° in the AI fleet and 90° otherwise. Its id is one above the highest,
    // so it is unique within the fleet. Its quantity is the largest squadron the limits allow.
    auto ship = std::make_shared<SIM_DeployedShip>();
    ship->name = SIM_ShipNameGenerator::GetInstance().GenerateName(design->GetHull());
    ship->angle = m_editingAIFleet ? 270.0f : 90.0f;
    ship->design = design->GetName();
    ship->x = 0.0f;
    ship->y = 0.0f;
    ship->orders.SetDefaults(design);
    ship->shipId = m_playerFleet->GetHighestShipId() + 1;
    ship->quantity = SIM_FleetLimits(*m_scenario, *m_playerFleet, m_editingAIFleet).LargestSquadron(design);
    // If the fleet refuses the ship, no icon is made and nothing counts as changed.
    if (!m_playerFleet->AddShip(ship))
        return;

    auto* icon = new GUI_DeploymentIcon(GUI_DeploymentIcon::DEPLOYMENT_SCREEN);
    icon->SetDeployedShip(ship);
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    // The click's screen coordinates are turned into map coordinates before the icon is placed.
    icon->SetMapPosition(map.ScreenToMapX(x), map.ScreenToMapY(y));
    icon->ScreenToMap();
    const CInput& input = CInput::GetInstance();
    SelectDeploymentIcon(icon, input.GetMouseX(), input.GetMouseY());
    icon->newlyPlaced = true;
    SortDeploymentIcons();
    GUI_DeploymentTools::GetInstance().MarkFleetChanged();
}

void GUI_DeploymentGUI::BeginPlacingGhost(const SIM_ShipDesign* design)
{
    // Stored before the checks, so passing nullptr clears the ghost. A design without a hull is
    // stored, but the ghost sprite is not changed.
    m_ghostDesign = design;
    if (!design || !design->GetHull())
        return;
    const float scale = GUI_DeploymentMap::GetInstance().GetScale();
    // Fighters are drawn four times larger than their hull's size at the map's scale.
    const float factor = design->IsFighter() ? 4.0f : 1.0f;
    m_ghost.SetTexture(design->GetHull()->GetSprite());
    m_ghost.SetSize(design->GetHull()->GetWidth() * scale * factor, design->GetHull()->GetHeight() * scale * factor);
    m_ghost.SetColour(0x40FFFFFFu);
    m_ghost.SetAngle(90.0f);
}

// Angles wrap into 0–360: 5 − 9 = −4 becomes 356, and 355 + 9 = 364 becomes 4. A zero delta
// changes nothing and marks nothing.
void GUI_DeploymentGUI::RotateSelectedShips(float delta)
{
    bool turned = false;
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons()) {
        SIM_DeployedShip* ship = icon->GetShip();
        if (!ship || delta == 0.0f)
            continue;
        ship->angle += delta;
        if (ship->angle < 0.0f)
            ship->angle += 360.0f;
        if (ship->angle > 360.0f)
            ship->angle -= 360.0f;
        turned = true;
    }
    if (turned)
        GUI_DeploymentTools::GetInstance().MarkFleetChanged();
}

void GUI_DeploymentGUI::RemoveOrderFromSelected(const std::string& orderName)
{
    bool removed = false;
    // Only ships that actually carry the order are touched, and the fleet is marked changed only
    // if one did.
    for (GUI_DeploymentIcon* icon : GetSelectedDeploymentIcons()) {
        if (!icon->GetShip() || !icon->GetShip()->orders.HasOrder(orderName))
            continue;
        icon->GetShip()->orders.RemoveOrder(orderName);
        removed = true;
    }
    if (removed)
        GUI_DeploymentTools::GetInstance().MarkFleetChanged();
}

void GUI_DeploymentGUI::RemoveShipFromFleet(const SIM_DeployedShip* ship)
{
    // Only the fleet record is removed; icons are left as they are.
    if (m_playerFleet && ship)
        m_playerFleet->RemoveShip(ship);
}

// ---------------------------------------------------------------------------
// The frame

bool GUI_DeploymentGUI::IsEnemyHidden() const
{
    // The enemy is hidden only for a player deployment of a survival scenario, or one set to HARD.
    return m_scenario && !m_editingAIFleet &&
           (m_scenario->GetType() == SIM_Scenario::SURVIVAL || m_scenario->GetDifficulty() == SIM_Scenario::HARD);
}

void GUI_DeploymentGUI::DrawInformationLines()
{
    const GRect& map = GUI_DeploymentMap::GetInstance().GetRect();
    LibText& text = LibText::GetInstance();
    text.SetFont("cwfont20.dds", 20.0f);
    // Three lines, 20 pixels apart, starting 35 pixels above the map's vertical centre, in a
    // 200-pixel column at its right edge.
    const float y = static_cast<float>(map.top + map.bottom) / 2.0f - 35.0f;
    for (int i = 0; i < 3; ++i)
        text.SetText(TEXT_ALIGN_LEFT, m_mystery[i], static_cast<float>(map.right - 200),
                     y + 20.0f * static_cast<float>(i), 0xFFFFC8C8u, 200.0f);
    text.Render(-1);
}

void GUI_DeploymentGUI::Render()
{
    // Without a scenario or fleet, only the shared interface is drawn.
    if (!m_scenario || !m_playerFleet) {
        DrawInterfaceTail();
        return;
    }
    D3DEngine& engine = D3DEngine::GetInstance();
    m_backdrop.PlaceCentred(static_cast<float>(engine.GetScreenWidth()) / 2.0f,
                            static_cast<float>(engine.GetScreenHeight()) / 2.0f);
    m_backdrop.Draw();
    m_panel.Draw();
    DrawNamedFrame("border_depth.dds", 32.0f, 1.0f, static_cast<float>(m_area.left), static_cast<float>(m_area.top),
                   static_cast<float>(m_area.right), static_cast<float>(m_area.bottom));
    m_bottomStrip.Draw();
    GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    const CInput& input = CInput::GetInstance();
    // The band follows the mouse before anything is drawn, so the selection shown matches this
    // frame.
    FollowDeploymentSelectionBand();
    map.Draw();
    GUI_DeploymentZone::GetInstance().Draw();
    DrawDeploymentIcons();
    // Either the mystery lines or the enemy icons are drawn, never both.
    if (IsEnemyHidden())
        DrawInformationLines();
    else
        DrawEnemyDeploymentIcons();
    DrawDeploymentSelection();
    m_buttons.DrawButtons();
    // The ship being dragged and the ghost go over every window: a ship
    // taken from the picker is seen leaving it.
    DrawInterfaceTail();
    // Drawn after the interface tail, so the dragged ship and the ghost lie over every window.
    DrawDraggedDeploymentIcon();
    if (m_ghostDesign) {
        m_ghost.PlaceCentred(input.GetMouseX(), input.GetMouseY());
        m_ghost.Draw();
    }
}

void GUI_DeploymentGUI::Update()
{
    GUI_WindowManager::GetInstance().UpdateWindows();
    m_buttons.Update();
}

void GUI_DeploymentGUI::LetGoDrags()
{
    // The base class releases its drags first, then any dragged icon is dropped.
    GUI_GameModeBase::LetGoDrags();
    LetGoDraggedDeploymentIcon();
}

void GUI_DeploymentGUI::OnLeftClick()
{
    const CInput& input = CInput::GetInstance();
    const float x = input.GetMouseX(), y = input.GetMouseY();
    // A ship carried from the picker is put down where the player clicks.
    GUI_DeploymentIcon* current = GetCurrentDeploymentIcon();
    // A carried ship is dropped and the click ends there; windows, map and buttons never see it.
    if (current && current->carried) {
        current->UpdateIcon();
        DropDraggedDeploymentIcons();
        return;
    }
    // A click on a window is the window's, whatever waits on the map (a
    // lesson's OK is never taken for the ship an order waits for).
    if (GUI_WindowManager::GetInstance().DispatchClick())
        return;
    GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    // The tools take the map click first; only when they decline does the map handle it. A
    // selection box starts only when the click picked no icon.
    if (map.Contains(x, y) && !GUI_DeploymentTools::GetInstance().TakeMapClick(x, y)) {
        OnDeploymentMapClick(x, y);
        if (!GetCurrentDeploymentIcon())
            map.BeginSelectionBox(x, y);
    }
    m_buttons.ClickButtons();
}

void GUI_DeploymentGUI::OnRightClick()
{
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    // Any open context menu closes before the click is handled.
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen())
        windows.CloseWindow(menu);
    GUI_DeploymentIcon* current = GetCurrentDeploymentIcon();
    // A carried ship is deleted at once instead of being placed.
    if (current && current->carried) {
        // Changed its mind: the carried ship goes back.
        QueueDeploymentIconDeletion(current);
        ProcessPendingIconDeletions();
    } else if (!current && !windows.IsModalOpen()) {
        // Under a dialog the map's ships offer no menu.
        const CInput& input = CInput::GetInstance();
        OnDeploymentMapRightClick(input.GetMouseX(), input.GetMouseY());
    }
    windows.DispatchRightClick();
    // Every right click also drops the ghost.
    m_ghostDesign = nullptr;
}

void GUI_DeploymentGUI::OnKeyDown(int code)
{
    // A focused text field takes its keys: typing never reaches the map.
    if (keyboardFocus) {
        GUI_GameModeBase::OnKeyDown(code);
        if (code != KEY_ESCAPE)
            return;
    }
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    if (windows.IsModalOpen()) {
        if (code == KEY_ESCAPE)
            windows.CloseTopModal();
        return;
    }
    if (keyboardFocus)
        return;
    switch (code) {
    // Escape leaves for the scenario choice, asking first when the fleet has unsaved changes; E, F
    // and C apply group orders only with Shift held.
    case KEY_ESCAPE: Quit(); break;
    case KEY_E:
        if (ShiftHeld())
            GUI_DeploymentTools::GetInstance().ApplyGroupOrder("ESCORT");
        break;
    case KEY_F:
        if (ShiftHeld())
            GUI_DeploymentTools::GetInstance().ApplyGroupOrder("FORMATION");
        break;
    case KEY_C:
        if (ShiftHeld())
            GUI_DeploymentTools::GetInstance().ApplyGroupOrder("CO_OPERATIVE");
        break;
    case KEY_DELETE: DeleteSelectedDeploymentIcons(); break;
    default: break;
    }
}

void GUI_DeploymentGUI::OnWheelUp()
{
    // Shift with the wheel turns the selection 9° at a time only when editing the AI fleet; wheel
    // up turns by −9°.
    if (m_editingAIFleet && ShiftHeld()) {
        RotateSelectedShips(-9.0f);
        return;
    }
    // With the supply list open the wheel belongs to the windows (the list
    // scrolls under the mouse), not to the design picker.
    if (GUI_SupplyLimits::GetOpen()) {
        GUI_WindowManager::GetInstance().DispatchWheelUp();
        return;
    }
    // The picker scrolls one step per wheel notch: up by −1, down by +1.
    if (m_picker)
        m_picker->ScrollBy(-1);
}

void GUI_DeploymentGUI::OnWheelDown()
{
    if (m_editingAIFleet && ShiftHeld()) {
        RotateSelectedShips(9.0f);
        return;
    }
    if (GUI_SupplyLimits::GetOpen()) {
        GUI_WindowManager::GetInstance().DispatchWheelDown();
        return;
    }
    if (m_picker)
        m_picker->ScrollBy(1);
}

void GUI_DeploymentGUI::ListOwnControls(std::vector<const GUIButtonList*>& lists) const
{
    // Adds only this screen's own button row to the lists.
    lists.push_back(&m_buttons);
}
