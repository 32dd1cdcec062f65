/*
 * Runs the ship designer screen as a single game-mode object. OpenFrom records where to return to
 * and switches the mode; Enter then lays out the screen, opens the summary, module picker,
 * blueprint, module details and, on tall screens, stats panels, and loads a working copy of a
 * starting design. Edits go to that copy and set a modified flag, which makes leaving ask for
 * confirmation first. LeaveShipDesigner switches to the return mode, and Leave deletes the panels,
 * any dragged icon and the copy. Keys and clicks go first to the open windows and only then to the
 * screen's own buttons.
 */
#include "prep/GUI_ShipDesignGUI.h"

#include "app/APP_UsageMetrics.h"
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "prep/GUI_DesignStats.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ModulePicker.h"
#include "prep/GUI_ModulePickerIcon.h"
#include "prep/GUI_ShipBlueprint.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct ExitLabel {
    const char* key;
    const char* tooltip;
};

// Indexed by the return mode, which OpenFrom clamps to 0–2 to stay inside this table; entry 0 also
// supplies the labels set at construction.
const ExitLabel kExitLabels[3] = {
    {"SHIPDESIGN_MAIN_MENU", "SHIPDESIGN_MAIN_MENU_TOOLTIP"},
    {"SHIPDESIGN_DEPLOYMENT", "SHIPDESIGN_DEPLOYMENT_TOOLTIP"},
    {"CAMPAIGN_RETURN_MAP", "CAMPAIGN_RETURN_MAP_TOOLTIP"},
};

GUI_ShipDesignGUI::DeploymentReload& ReloadHook()
{
    // Stays empty until SetDeploymentReload sets it, and LeaveShipDesigner checks it before
    // calling.
    static GUI_ShipDesignGUI::DeploymentReload hook;
    return hook;
}

} // namespace

GUI_ShipDesignGUI& GUI_ShipDesignGUI::GetInstance()
{
    static GUI_ShipDesignGUI instance;
    return instance;
}

GUI_ShipDesignGUI::GUI_ShipDesignGUI()
{
    m_backdrop.SetTexture("menu_backdrop.jpg");
    m_layoutBox.SetTexture("box_background.jpg");
    m_bottomStrip.SetTexture("box_background.jpg");
    m_exitButton = new GUI_ButtonText(kExitLabels[0].key, OnExit, 0);
    m_exitButton->SetTooltip(GetString(kExitLabels[0].tooltip));
    AddButton(m_exitButton);
    APP_UsageMetrics::GetInstance().SetEventFlag("shipdesign");
}

void GUI_ShipDesignGUI::OpenFrom(int returnMode, const std::string& tempDeploymentPath)
{
    GUI_ShipDesignGUI& designer = GetInstance();
    designer.m_returnMode = std::clamp(returnMode, 0, 2);
    // Kept until leaving, when it is handed to the reload hook and the file is then deleted.
    designer.m_tempDeploymentPath = tempDeploymentPath;
    designer.m_exitButton->SetTextKey(kExitLabels[designer.m_returnMode].key);
    designer.m_exitButton->SetTooltip(GetString(kExitLabels[designer.m_returnMode].tooltip));
    // The mode switch captures the frame for the wipe.
    Game::GetInstance().SetMode(kModeId);
}

void GUI_ShipDesignGUI::SetDeploymentReload(DeploymentReload reload)
{
    ReloadHook() = std::move(reload);
}

void GUI_ShipDesignGUI::Enter()
{
    ++enterCount;
    m_entered = true;
    D3DEngine& engine = D3DEngine::GetInstance();
    m_screenW = static_cast<float>(engine.GetScreenWidth());
    m_screenH = static_cast<float>(engine.GetScreenHeight());
    m_tall = engine.GetScreenHeight() >= kTallScreen;
    const float areaHeight = m_tall ? kTallLayoutHeight : kShortLayoutHeight;
    // The layout area is centred and clamped at 0, so on a screen narrower or shorter than the
    // area it starts at the top-left corner.
    m_originX = std::max(0.0f, m_screenW / 2.0f - kLayoutWidth / 2.0f);
    m_originY = std::max(0.0f, m_screenH / 2.0f - areaHeight / 2.0f);

    m_layoutBox.SetSize(kLayoutWidth, areaHeight);
    // The texture is sampled only over the area's height out of 1024, so a short area shows the
    // top of the texture at its own scale instead of squeezing all of it.
    m_layoutBox.SetUV(0.0f, 0.0f, 1.0f, areaHeight / 1024.0f);
    m_layoutBox.PlaceCentred(m_screenW / 2.0f, m_screenH / 2.0f);

    // Order matters: the blueprint's constructor places itself under the summary, so the summary
    // opens first, and ChooseStartDesign runs before the blueprint because Create needs the
    // design.
    GUI_ShipDesignSummary::Create();
    GUI_ModulePicker::Open(m_originX, m_originY);
    ChooseStartDesign();
    GUI_ShipBlueprint::Create(m_design.get());
    GUI_ModuleDetails::Open();
    if (GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen()) {
        // The picker opened before any design was chosen, so its hull class is brought in line
        // with the design here.
        if (m_design && m_design->GetHull() && picker->hullClass != m_design->GetHull()->GetClass()) {
            picker->hullClass = m_design->GetHull()->GetClass();
            picker->BuildModuleList();
        }
    }
    GUI_ShipDesignSummary::RecalculateDesign();
    // Set after every panel is built and recalculated, so the screen always opens unmodified.
    m_modified = false;
    if (m_tall) {
        GUI_DesignStats::Create(false);
        GUI_DesignStats::RefreshOpen();
    }

    m_exitButton->SetRect(32.0f, m_screenH - 32.0f, 172.0f, m_screenH - 12.0f);
    m_bottomStrip.SetSize(m_screenW, 45.0f);
    // The strip's U range is the screen width over 1024, so the texture's scale follows the screen
    // width instead of stretching.
    m_bottomStrip.SetUV(0.0f, 0.0f, m_screenW / 1024.0f, 45.0f / 1024.0f);
    m_bottomStrip.PlaceCentred(m_screenW / 2.0f, m_screenH - 22.0f);
    GUI_Tutorial::GetInstance().LaunchTutorial("SHIPDESIGN");
}

void GUI_ShipDesignGUI::ChooseStartDesign()
{
    std::vector<SIM_ShipDesign*> designs;
    // From deployment, only the current race's designs are offered; otherwise every player design
    // that has a file.
    if (m_returnMode == RETURN_DEPLOYMENT)
        SIM_ShipDesign::GetPlayerDesignsForRace(SIM_Options::GetInstance().GetRaceName(), designs);
    else
        SIM_ShipDesign::GetPlayerDesignsWithFiles(designs);
    // Designs without a hull can't be shown, so they are dropped; the first remaining design
    // opens, or else a starter design.
    designs.erase(std::remove_if(designs.begin(), designs.end(),
                                 [](const SIM_ShipDesign* d) { return d->GetHull() == nullptr; }),
                  designs.end());
    SIM_ShipDesign* start = designs.empty() ? SIM_ShipDesign::CreateStarterDesign() : designs.front();
    if (start) {
        LoadDesign(start);
        return;
    }
    // Nothing to start from: an empty design on the first hull still lets the
    // player build one.
    m_design = SIM_ShipDesign::MakeEmptyWorkingCopy();
    if (!SIM_ShipHull::GetList().empty())
        m_design->SetHull(SIM_ShipHull::GetList().front());
    m_design->CalculateTotals();
    m_modified = false;
}

void GUI_ShipDesignGUI::LoadDesign(const SIM_ShipDesign* design)
{
    // Loading the design already being edited does nothing, so unsaved edits are kept.
    if (design == nullptr || design == m_design.get())
        return;
    // The editor always works on a copy: made in memory when the design has a hull, read again
    // from its file when it does not.
    if (design->GetHull() != nullptr)
        m_design = SIM_ShipDesign::MakeWorkingCopy(*design);
    else
        m_design = SIM_ShipDesign::ReadWorkingCopy(design->GetFileName());
    if (GUI_ShipDesignSummary* summary = GUI_ShipDesignSummary::GetOpen())
        summary->ShowDesignTotals();
    if (GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen())
        picker->BuildModuleList();
    if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen())
        blueprint->Rebuild(m_design.get());
    if (GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen())
        details->ShowDesignsFirstModule();
    GUI_DesignStats::RefreshOpen();
    m_modified = false;
}

void GUI_ShipDesignGUI::StartFromHull(SIM_ShipHull* hull)
{
    if (!m_design || hull == nullptr)
        return;
    // Modules are cleared before the hull changes, because they are matched to slots by the old
    // hull's slot indexes.
    m_design->ClearModules();
    m_design->SetHull(hull);
    // A new design, not the old one on another hull: it has no name until
    // the player gives it one (a shipped design's name would be refused at
    // Save, a player's own would be written over).
    m_design->SetGuiName(std::string());
    m_design->SetName(std::string());
    if (GUI_ShipDesignSummary* summary = GUI_ShipDesignSummary::GetOpen())
        summary->GetNameField()->SetText(std::string());
    m_modified = true;
    if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen())
        blueprint->Rebuild(m_design.get());
    GUI_ShipDesignSummary::RecalculateDesign();
    GUI_DesignStats::RefreshOpen();
    if (GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen()) {
        picker->hullClass = hull->GetClass();
        picker->BuildModuleList();
    }
    if (GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen())
        details->ShowDesignsFirstModule();
}

void GUI_ShipDesignGUI::OnExit(std::intptr_t)
{
    GetInstance().RequestLeave();
}

void GUI_ShipDesignGUI::OnLeaveConfirmed(std::intptr_t)
{
    GetInstance().LeaveShipDesigner();
}

GUI_GameModeBase::LeaveQuestion GUI_ShipDesignGUI::GetLeaveQuestion() const
{
    // An empty question means leave at once; RequestLeave tests it as a truth value.
    if (!m_modified)
        return {};
    return {"SHIP_DESIGN_CONFIRM_TEXT", "SHIP_DESIGN_CONFIRM_TITLE", "SHIP_DESIGN_QUIT_CONFIRM_TEXT"};
}

void GUI_ShipDesignGUI::RequestLeave()
{
    // With changes, leaving waits for the player's yes through OnLeaveConfirmed; without them, the
    // screen is left straight away.
    if (const LeaveQuestion question = GetLeaveQuestion())
        AskYesNo(question.textKey, question.titleKey, OnLeaveConfirmed, false);
    else
        LeaveShipDesigner();
}

void GUI_ShipDesignGUI::LeaveShipDesigner()
{
    Game& game = Game::GetInstance();
    switch (m_returnMode) {
    case RETURN_DEPLOYMENT: {
        game.SetMode(2);
        // Copied and cleared first, so a later leave can't reload or delete the same file a second
        // time.
        const std::string path = m_tempDeploymentPath;
        m_tempDeploymentPath.clear();
        if (!path.empty()) {
            if (ReloadHook())
                ReloadHook()(path);
            // Removed by its full path right after the reload: a stale copy
            // would otherwise win over the saved deployment next time.
            std::remove(path.c_str());
        }
        break;
    }
    case RETURN_CAMPAIGN:
        game.SetMode(14);
        break;
    default:
        game.SetMode(15);
        break;
    }
}

void GUI_ShipDesignGUI::Leave()
{
    // Counted even when the screen was never entered; the m_entered guard keeps a second Leave
    // from deleting the panels twice.
    ++leaveCount;
    if (!m_entered)
        return;
    m_entered = false;
    // Each GetOpen may return null, which delete ignores; the blueprint's destructor also clears
    // its own registration.
    delete GUI_ShipDesignSummary::GetOpen();
    delete GUI_ShipBlueprint::GetOpen();
    delete GUI_ModulePicker::GetOpen();
    delete GUI_ModuleDetails::GetOpen();
    delete GUI_DesignStats::GetOpen();
    // A module still being dragged when the screen closes is deleted along with it.
    if (GUI_ModulePickerIcon* dragged = GUI_ModulePickerIcon::GetDragged())
        delete dragged;
    m_design.reset();
    // Cleared because the focus may point at a field inside a panel that was just deleted.
    keyboardFocus = nullptr;
}

void GUI_ShipDesignGUI::ReloadDesignerEffect()
{
    GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen();
    // Reloads the blueprint's effect from its own file, but only when a blueprint is open and its
    // effect has a file name.
    if (blueprint && !blueprint->GetEffect().GetFileName().empty())
        blueprint->GetEffect().Load(blueprint->GetEffect().GetFileName());
}

void GUI_ShipDesignGUI::Render()
{
    // The backdrop is a square on the screen's longer side, so it covers the whole screen
    // undistorted; a 1280 by 720 screen gets a 1280-pixel square.
    const float side = std::max(m_screenW, m_screenH);
    m_backdrop.SetSize(side, side);
    m_backdrop.PlaceCentred(m_screenW / 2.0f, m_screenH / 2.0f);
    m_backdrop.Draw();
    m_layoutBox.Draw();
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    manager.UpdateWindows();
    // The screen's own buttons don't react while a modal dialog is open.
    if (!manager.IsModalOpen())
        GUIButtonList::Update();
    m_bottomStrip.Draw();
    DrawButtons();
    // Windows, the dragged icon (dropped here when the button is up) and the
    // tooltips follow in the frame's shared tail.
}

void GUI_ShipDesignGUI::OnKeyDown(int code)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    if (keyboardFocus) {
        // A text field takes the keys; Escape still closes the dialog it is
        // typed in (the save dialog opens with its name field typing).
        const bool typing = dynamic_cast<GUI_TextEditWindow*>(keyboardFocus) != nullptr;
        keyboardFocus->OnKeyDown(code);
        if (typing && code == KEY_ESCAPE && manager.IsModalOpen())
            manager.CloseTopModal();
        return;
    }
    // Without a focused field only Escape matters: it closes the top modal if one is open, and
    // otherwise asks to leave.
    if (code != KEY_ESCAPE)
        return;
    if (manager.IsModalOpen())
        manager.CloseTopModal();
    else
        RequestLeave();
}

void GUI_ShipDesignGUI::OnLeftClick()
{
    // A click taken by a window doesn't also press a screen button beneath it.
    if (GUI_WindowManager::GetInstance().DispatchClick())
        return;
    ClickButtons();
}

void GUI_ShipDesignGUI::OnRightClick()
{
    GUI_WindowManager::GetInstance().DispatchRightClick();
}

void GUI_ShipDesignGUI::OnWheelUp()
{
    GUI_WindowManager::GetInstance().DispatchWheelUp();
}

void GUI_ShipDesignGUI::OnWheelDown()
{
    GUI_WindowManager::GetInstance().DispatchWheelDown();
}
