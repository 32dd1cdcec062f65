// The texts a player makes as long as the game lets them be, and the
// content's longest anomaly lines, each in its box on every screen size the
// text-fit walks cover: a deployment file named with the 200 characters a
// save keeps (its row clear of its delete button, the chosen name clear of
// Open), a design named longer than the loader's name box, and the mission
// summary of every scenario; and again with the names short, the windows at
// their default widths. A player's name may end in "..." to fit; the content
// never does.
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_FilePickerItem.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_OpenFileDialog.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_TextEditWindow.h"
#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DesignLoader.h"
#include "prep/GUI_MissionSummary.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "support/TextFitGame.h"

#include <string>

namespace {

class TextFitPlayersTexts : public TextFitGame {
protected:
    // The row's name was drawn, cut to end in "...", and clear of its
    // delete button.
    void ExpectRowCut(const GUI_FilePickerItem& row, const std::string& where)
    {
        const std::string& shown = row.GetShownName();
        ASSERT_GT(shown.size(), 3u) << where;
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << where;
        const TextFitCheck::Recorded* drawn = m_check.Find(shown);
        ASSERT_NE(drawn, nullptr) << where << ": the row's name is not drawn";
        ASSERT_FALSE(drawn->laid.lines.empty());
        EXPECT_LT(drawn->laid.lines.back().right, static_cast<float>(row.GetDeleteButton()->left)) << where;
    }
};

} // namespace

TEST_P(TextFitPlayersTexts, DeploymentFilesNamedAsLongAsASaveKeeps)
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName("supply1");
    ASSERT_NE(scenario, nullptr);
    GUI_DeploymentGUI::Open(scenario, false, 15);
    SettleTransition();
    DropAllLessons();
    const std::string longName = PlayersName(GUI_SaveFileDialog::kMaxNameLength);
    const std::string folder = GUI_DeploymentGUI::GetInstance().GetSaveFolder();
    ASSERT_TRUE(WriteFileAtomically(folder + longName + ".txt", "[fleet]\n"));
    ASSERT_TRUE(WriteFileAtomically(folder + "Ann.txt", "[fleet]\n"));
    m_check.AllowCut(longName);

    GUI_DeploymentControlPanel::OpenLoadDeploymentDialog();
    Frames(1);
    GUI_OpenFileDialog* open = GUI_OpenFileDialog::GetOpen();
    ASSERT_NE(open, nullptr);
    const GUI_FilePickerItem* longRow = nullptr;
    for (const GUI_FilePickerItem* row : open->GetPicker()->GetRows())
        if (row->GetName() == longName)
            longRow = row;
    ASSERT_NE(longRow, nullptr);
    Click(*longRow);
    RestMouse();
    ASSERT_EQ(open->GetPicker()->GetSelectedName(), longName);
    ExpectFits("load deployment, the long name chosen");
    // The chosen name in its box, cut when long, and clear of Open.
    const std::string& chosen = open->GetShownName();
    if (AtLongestNames()) {
        ExpectRowCut(*longRow, "load deployment");
        ASSERT_GT(chosen.size(), 3u);
        EXPECT_EQ(chosen.substr(chosen.size() - 3), "...");
    }
    const TextFitCheck::Recorded* box = nullptr;
    for (const TextFitCheck::Recorded& r : m_check.Texts())
        if (r.text == chosen && (!box || r.laid.y > box->laid.y))
            box = &r;
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->laid.lines.back().right, static_cast<float>(open->GetOpenButton()->left));
    // The short one whole.
    EXPECT_NE(m_check.Find("Ann"), nullptr);
    CloseModals();

    GUI_DeploymentControlPanel::OpenSaveDeploymentDialog();
    Frames(1);
    GUI_SaveFileDialog* save = GUI_SaveFileDialog::GetOpen();
    ASSERT_NE(save, nullptr);
    save->GetTextField()->SetText(longName);
    RestMouse();
    ExpectFits("save deployment, the long name typed");
    for (const GUI_FilePickerItem* row : save->GetPicker()->GetRows())
        if (row->GetName() == longName && AtLongestNames())
            ExpectRowCut(*row, "save deployment");
    CloseModals();
}

TEST_P(TextFitPlayersTexts, ADesignNamedLongerThanTheLoadersNameBox)
{
    Game::GetInstance().SetMode(15);
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
    SettleTransition();
    DropAllLessons();
    // The first sample the loader lists, named as a player may name a design.
    SIM_ShipDesign* design = nullptr;
    for (SIM_ShipDesign* d : SIM_ShipDesign::GetList())
        if (!design && d->GetFileName().find("sampleships") != std::string::npos)
            design = d;
    ASSERT_NE(design, nullptr);
    const std::string before = design->GetGuiName();
    const std::string longName = PlayersName(120);
    design->SetGuiName(longName);
    m_check.AllowCut(longName);
    GUI_ShipDesignSummary::OpenLoadDesignDialog();
    GUI_DesignLoader* loader = GUI_DesignLoader::GetOpen();
    ASSERT_NE(loader, nullptr);
    size_t row = 0;
    while (row < loader->GetRows().size() && loader->GetRows()[row].design != design)
        ++row;
    ASSERT_LT(row, loader->GetRows().size());
    loader->Select(row);
    Frames(1);
    RestMouse();
    ExpectFits("design loader, the long name chosen");
    const std::string& shown = loader->GetRows()[row].boxName;
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    EXPECT_LE(text.GetTextWidth(shown), loader->NameBoxRoom());
    if (AtLongestNames()) {
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        // Cut only as far as it must.
        EXPECT_GT(text.GetTextWidth(longName.substr(0, shown.size() - 2) + "..."), loader->NameBoxRoom());
    } else {
        EXPECT_EQ(shown, longName) << "a short name is shown whole";
    }
    EXPECT_NE(m_check.Find(shown), nullptr) << "the chosen name is not drawn";
    CloseModals();
    design->SetGuiName(before);
}

TEST_P(TextFitPlayersTexts, EveryScenariosMissionSummary)
{
    SIM_Scenario* first = SIM_Scenario::FindByName("supply1");
    ASSERT_NE(first, nullptr);
    GUI_DeploymentGUI::Open(first, false, 15);
    SettleTransition();
    DropAllLessons();
    int withAnomalies = 0;
    for (const SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        OpenMissionSummary(*scenario);
        Frames(1);
        RestMouse();
        ExpectFits("mission summary of " + scenario->name);
        withAnomalies += scenario->GetAnomalies().empty() ? 0 : 1;
        CloseMissionSummary();
        Frames(1);
    }
    EXPECT_GT(withAnomalies, 0);
}

INSTANTIATE_TEXT_FIT_SIZES(TextFitPlayersTexts);
