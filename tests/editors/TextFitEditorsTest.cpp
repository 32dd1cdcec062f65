// Every text of the editors fits its box on a small screen and on a tall
// one: the hull editor on every shipped hull with each of its panels, and
// the scenario editor with its anomaly picker and file dialogs.
#include "editors/GUI_AnomalyEditor.h"
#include "editors/GUI_AnomalyPicker.h"
#include "editors/GUI_DamageEditor.h"
#include "editors/GUI_EngineEditor.h"
#include "editors/GUI_LightEditor.h"
#include "editors/GUI_HullEditor.h"
#include "editors/GUI_ScenarioEditor.h"
#include "editors/GUI_EditorsSupplyList.h"
#include "editors/GUI_ScenarioEditorWindow.h"
#include "frontend/GUI_SupplyLimitEditor.h"
#include "gui/GUI_ScrollingWindow.h"
#include "frontend/GUI_MainMenu.h"
#include "gui/GUI_ButtonText.h"
#include "sim/SIM_ShipHull.h"
#include "support/TextFitGame.h"

#include <string>

namespace {

class TextFitEditors : public TextFitGame {
protected:
    TextFitEditors() { m_editor = true; }

    // The panel's first item chosen as the player chooses it; false for a
    // panel that has no choosing (or no item).
    static bool SelectFirstItem(GUI_EditorBase& panel)
    {
        constexpr float left = GUI_EditorBase::kViewLeft, top = GUI_EditorBase::kViewTop;
        if (auto* glows = dynamic_cast<GUI_EngineEditor*>(&panel); glows && !glows->GetGlows().empty()) {
            glows->OnViewLeftClick(left + 2.0f * glows->GetGlows()[0].x, top + 2.0f * glows->GetGlows()[0].y);
            glows->StepDrag(0.0f, 0.0f, false);
            return glows->GetSelected() == 0;
        }
        if (auto* lights = dynamic_cast<GUI_LightEditor*>(&panel); lights && !lights->GetLights().empty()) {
            lights->OnViewLeftClick(left + lights->GetLights()[0].x, top + lights->GetLights()[0].y);
            lights->StepDrag(0.0f, 0.0f, false);
            return lights->GetSelected() == 0;
        }
        if (auto* damage = dynamic_cast<GUI_DamageEditor*>(&panel)) {
            for (auto& p : damage->GetPoints()) {
                if (!p.hasRect)
                    continue;
                damage->SetMode(GUI_DamageEditor::SELECT);
                damage->OnViewLeftClick(left + (p.left + p.right) * 256.0f, top + (p.top + p.bottom) * 256.0f);
                // Its type's name shows beside "Temporary:".
                while (damage->GetSelected() >= 0 && !damage->GetPoints()[damage->GetSelected()].hasType)
                    damage->CycleType();
                return damage->GetSelected() >= 0;
            }
        }
        return false;
    }
};

} // namespace

TEST_P(TextFitEditors, HullEditor)
{
    Click(*GUI_MainMenu::GetInstance().GetHullEditorButton());
    for (int i = 0; i < 400 && Game::GetInstance().GetModeId() != 8; ++i)
        Frames(1);
    ASSERT_EQ(Game::GetInstance().GetModeId(), 8);
    SettleTransition();
    DropAllLessons();
    RestMouse();
    ExpectFits("hull editor");
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    for (SIM_ShipHull* hull : SIM_ShipHull::GetList()) {
        ASSERT_TRUE(editor.SetHull(hull));
        for (int panel = 0; panel < GUI_HullEditor::kSubEditorCount; ++panel) {
            editor.SelectSubEditor(panel);
            Frames(1);
            const std::string where = "hull editor on " + hull->GetName() + ", panel " + std::to_string(panel);
            ExpectFits(where);
            // With an item chosen a panel shows more: sliders and values.
            if (SelectFirstItem(*editor.GetSubEditor(panel))) {
                RestMouse();
                ExpectFits(where + " with an item chosen");
            }
        }
    }
}

TEST_P(TextFitEditors, ScenarioEditor)
{
    Game::GetInstance().SetMode(GUI_ScenarioEditor::kModeId);
    SettleTransition();
    DropAllLessons();
    GUI_ScenarioEditorWindow* window = GUI_ScenarioEditorWindow::GetOpen();
    ASSERT_NE(window, nullptr);
    RestMouse();
    ExpectFits("scenario editor");
    Click(*window->GetAnomalyEditor()->GetAddButton());
    ASSERT_NE(GUI_AnomalyPicker::GetOpen(), nullptr);
    RestMouse();
    ExpectFits("anomaly picker");
    // Added, an anomaly shows in the list with its delete button.
    Click(*GUI_AnomalyPicker::GetOpen()->GetStrips().front()->GetAddButton());
    Frames(1);
    ASSERT_FALSE(window->GetAnomalyEditor()->GetStrips().empty());
    RestMouse();
    ExpectFits("scenario editor with an anomaly");
    CloseModals();
    Click(*window->GetSaveButton());
    RestMouse();
    ExpectFits("save scenario");
    CloseModals();
    Click(*window->GetLoadButton());
    RestMouse();
    ExpectFits("load scenario");
    CloseModals();
    // Every module's name in the supply limits, page by page, beside "No limit".
    Click(*window->GetSupplyList()->GetEditButton());
    GUI_SupplyLimitEditor* supplies = GUI_SupplyLimitEditor::GetOpen();
    ASSERT_NE(supplies, nullptr);
    GUI_ScrollingWindow* bar = supplies->GetScrollBar();
    for (int page = 0; page <= bar->maximum; ++page) {
        bar->position = page;
        bar->changed = true;
        Frames(1);
        ASSERT_FALSE(supplies->GetStrips().empty());
        RestMouse();
        ExpectFits("supply limits, row " + std::to_string(page));
    }
    CloseModals();
}

INSTANTIATE_TEXT_FIT_SIZES(TextFitEditors);
