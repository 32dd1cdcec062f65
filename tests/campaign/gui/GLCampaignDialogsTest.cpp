// The first campaign dialogs a player meets, through the real window at the
// smallest screen the game picks and a wide one: the new campaign's name,
// proposed selected so that typing replaces it; and a short-named ship's
// details (the window at its usual width), whose buttons keep their labels
// clear of their end caps.
#include "CampaignTestFleet.h"
#include "CampaignWindowRoad.h"

#include "campaign/gui/GUI_CampaignDesignDetails.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignModuleIcon.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/sim/SIM_Campaign.h"
#include "engine/APP_UserFolders.h"
#include "support/ButtonPixels.h"
#include "support/WindowSizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class GLCampaignDialogs : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        m_play = std::make_unique<WindowedGame>(
            AtWindowSize(GetParam(), {.seed = 23, .unheldFrames = true, .noLessons = true}));
        ASSERT_TRUE(m_play->Started());
        Settle();
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), GetParam().width);
    }
    void TearDown() override
    {
        if (Game::GetInstance().GetModeId() == GUI_Campaign::kModeId) {
            GUI_Campaign::QuitCampaignToMenu();
            Settle();
        }
        m_play.reset();
    }
    // A new campaign of that name, opened from the title, and a fleet of
    // its own at the home planet; null when either is missing.
    SIM_CampaignFleet* HomeFleet(const char* campaign)
    {
        GUI_CampaignMap* map = CreateCampaignFromTitle(campaign);
        SIM_CampaignEncounter* home = map ? map->GetCampaign()->GetHomeworldEncounter() : nullptr;
        return home ? MakeTestFleet(home, nullptr) : nullptr;
    }

    std::unique_ptr<WindowedGame> m_play;
};

// Pixels of the rectangle in the selection's blue.
int SelectionBlue(const TextureData& shot, const GUI_BaseElement& e)
{
    int blue = 0;
    for (int y = e.top; y < e.bottom; ++y)
        for (int x = e.left; x < e.right; ++x) {
            int r, g, b;
            PixelAt(shot, x, y, r, g, b);
            blue += std::abs(r - 0x3A) < 8 && std::abs(g - 0x6E) < 8 && std::abs(b - 0xA5) < 8;
        }
    return blue;
}

} // namespace

// The loader proposes "default" as the save dialogs propose a name: shown
// selected, the keys its own at once; typing "road" makes a campaign named
// "road" and none named "default".
TEST_P(GLCampaignDialogs, TheNewCampaignsNameIsProposedSelectedAndTypingReplacesIt)
{
    ClickCentre(GUI_MainMenu::GetInstance().GetCampaignButton());
    GUI_CampaignLoader* loader = GUI_CampaignLoader::GetOpen();
    ASSERT_NE(loader, nullptr);
    GUI_TextEditWindow* field = loader->GetNameField();
    EXPECT_EQ(field->GetText(), "default");
    EXPECT_TRUE(field->IsAllSelected());
    EXPECT_GT(SelectionBlue(Screenshot(m_play->UserDir()), *field), 100) << "the proposed name is not shown selected";
    TypeText("road");
    EXPECT_EQ(field->GetText(), "road");
    EXPECT_EQ(SelectionBlue(Screenshot(m_play->UserDir()), *field), 0);
    ClickCentre(loader->GetCreateButton());
    Settle();
    ASSERT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kModeId);
    const std::string saves = APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_PROGRESS);
    EXPECT_TRUE(std::filesystem::is_directory(saves + "/road"));
    EXPECT_FALSE(std::filesystem::exists(saves + "/default"));
    EXPECT_FALSE(std::filesystem::exists(saves + "/defaultroad"));
}

// A ship named "Io", its details opened from its fleet's window as a player
// opens them: the window at its usual width unless its row of buttons
// needs more, every label drawn (white ink in its button) and none over
// its button's end caps.
TEST_P(GLCampaignDialogs, AShortNamedShipsButtonsKeepTheirLabelsOffTheirEndCaps)
{
    SIM_CampaignFleet* fleet = HomeFleet("rows");
    ASSERT_NE(fleet, nullptr);
    AddTestShip(fleet, "fed_ai_escort", "Io");
    RunGameFrames(2);
    const int width = D3DEngine::GetInstance().GetScreenWidth();
    const int height = D3DEngine::GetInstance().GetScreenHeight();
    WheelIn(width / 2, height / 2, 6);
    ASSERT_NE(FleetIconOf(fleet), nullptr);
    ClickCentre(FleetIconOf(fleet));
    RunGameFrames(2);
    GUI_CampaignFleetDetails* window = GUI_CampaignFleetDetails::FindForFleet(fleet);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->GetIcons().empty());
    ClickCentre(window->GetIcons()[0]);
    RunGameFrames(2);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::GetOpen();
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->GetShip()->name, "Io");

    std::vector<GUI_ButtonText*> row{details->GetScrapButton(), details->GetRenameButton(), details->GetLogButton()};
    EXPECT_EQ(details->width, std::max(262, 32 + GUI_ButtonText::RowWidthToFit(row)));
    const TextureData shot = Screenshot(m_play->UserDir());
    const PixelReader pixel = [&shot](int x, int y, int& r, int& g, int& b) { PixelAt(shot, x, y, r, g, b); };
    for (const GUI_ButtonText* button : row) {
        const GRect skin = button->GetSkinBox();
        EXPECT_EQ(LabelInkOverEndCaps(pixel, skin), 0) << "\"" << button->GetText() << "\" stands over its end caps";
        EXPECT_GT(LabelInk(pixel, skin), 20) << "\"" << button->GetText() << "\" is not drawn";
        EXPECT_TRUE(button->left >= details->left && button->right <= details->right);
    }
}

// A ship with a name too long for the title bar on a large hull (25 module
// records, five rows): the window widens as far as a name widens a window,
// and its cells no further than keeps it whole on the screen, title and
// close button above, its grid above its buttons, each label drawn.
TEST_P(GLCampaignDialogs, ALongNamedLargeShipsDetailsStandWholeOnTheScreen)
{
    SIM_CampaignFleet* fleet = HomeFleet("large");
    ASSERT_NE(fleet, nullptr);
    SIM_CampaignShip* ship =
        AddTestShip(fleet, "fed_ai_battlecruiser", "The Indomitable and Everlasting Spirit of the Outer Colonies");
    while (ship->modules.size() < 25)
        ship->modules.push_back(std::make_unique<SIM_CampaignModuleState>(*ship->modules[0]));
    RunGameFrames(2);
    GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::Open(ship);
    ASSERT_NE(details, nullptr);
    RunGameFrames(2);
    const int width = D3DEngine::GetInstance().GetScreenWidth();
    const int height = D3DEngine::GetInstance().GetScreenHeight();
    EXPECT_GE(details->width, 480) << "the name widens the window";
    EXPECT_GE(details->left, 0);
    EXPECT_GE(details->top, 0);
    EXPECT_LE(details->right, width);
    EXPECT_LE(details->bottom, height);
    const std::vector<GUI_CampaignModuleIcon*>& icons = details->GetDetails()->GetModuleIcons();
    ASSERT_EQ(icons.size(), 25u);
    std::vector<GUI_ButtonText*> row{details->GetScrapButton(), details->GetRenameButton(), details->GetLogButton()};
    for (const GUI_CampaignModuleIcon* icon : icons) {
        EXPECT_EQ(icon->width, icon->height);
        EXPECT_LE(icon->bottom, row[0]->top) << "the grid reaches the buttons";
        EXPECT_GE(icon->left, details->clientLeft);
        EXPECT_LE(icon->right, details->clientRight);
    }
    const TextureData shot = Screenshot(m_play->UserDir());
    const PixelReader pixel = [&shot](int x, int y, int& r, int& g, int& b) { PixelAt(shot, x, y, r, g, b); };
    for (const GUI_ButtonText* button : row) {
        EXPECT_GT(LabelInk(pixel, button->GetSkinBox()), 20) << "\"" << button->GetText() << "\" is not drawn";
        EXPECT_LE(button->bottom, height);
    }
    GUI_CampaignShipDetails::CloseOpen();
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLCampaignDialogs, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 800}),
                         WindowSizeName);
