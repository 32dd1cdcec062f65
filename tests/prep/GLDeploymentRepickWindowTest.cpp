// An order that already has its ship is aimed at another as a new one is,
// through the real window at the smallest screen the game picks and a wide
// one: in Border Skirmish a squadron escorts a cruiser; its order's editor
// (Pick ship) and Shift+E each start a pick that shows its prompt and its
// red line, a click on the frigate makes the frigate the charge, and the
// saved deployment names the frigate. A click off every ship keeps the
// cruiser. Looking at the fleet (a ship clicked, its order opened and
// confirmed as it was) leaves Back without a question; a ship moved asks.
#include "DeploymentWindowRoad.h"

#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourStrip.h"
#include "prep/GUI_DeploymentControlPanel.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentTools.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipOrder.h"
#include "support/WindowInput.h"
#include "support/WindowRoad.h"
#include "support/WindowSizes.h"
#include "support/WindowedGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The squadron (1) escorts the cruiser (2); the frigate (3) is free.
const char* const kFleet = "[ship0]\nshipid = 1\nname = Cinder Wing\ndesign = fed_sample_fighter\n"
                           "pos = 192,480\nquantity = 3\nangle = 90\nbehaviour_0 = ESCORT,2,100.00,0.00\n\n"
                           "[ship1]\nshipid = 2\nname = Bulwark\ndesign = fed_sample_cruiser\n"
                           "pos = 384,768\nquantity = 1\nangle = 90\n\n"
                           "[ship2]\nshipid = 3\nname = Kestrel\ndesign = fed_sample_frigate\n"
                           "pos = 384,1152\nquantity = 1\nangle = 90\n\n";

class GLDeploymentRepick : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        m_play = std::make_unique<WindowedGame>(AtWindowSize(GetParam(), {.seed = 7, .noLessons = true}));
        ASSERT_TRUE(m_play->Started());
        ASSERT_NO_FATAL_FAILURE(OpenFirstScenarioWith(kFleet));
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), GetParam().width);
        m_squadron = FindDeploymentIconByShipId(1);
        m_cruiser = FindDeploymentIconByShipId(2);
        m_frigate = FindDeploymentIconByShipId(3);
        ASSERT_TRUE(m_squadron && m_cruiser && m_frigate);
        ASSERT_EQ(Charge(), 2);
    }
    void TearDown() override { m_play.reset(); }

    int Charge() const
    {
        const SIM_ShipOrder* order = m_squadron->GetShip()->orders.GetOrder("ESCORT");
        return order ? order->shipId : -2;
    }

    static void ShiftE()
    {
        SetKey(SDL_SCANCODE_LSHIFT, true);
        SetKey(SDL_SCANCODE_E, true);
        SetKey(SDL_SCANCODE_E, false);
        SetKey(SDL_SCANCODE_LSHIFT, false);
    }

    // The pick waits as a first one does: FIGHT grey and saying why; with
    // the pointer on the empty map beside the squadron, the prompt (saying
    // that a miss keeps the cruiser) drawn beside it and the red line from
    // the squadron to it. `cover` is a window standing over the map's right
    // part (the editor moved aside), null for none: the pointer keeps off it.
    void ExpectPickShown(const GUI_WindowBase* cover)
    {
        GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
        ASSERT_TRUE(tools.IsPicking()) << "the pick ended at once";
        GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
        EXPECT_FALSE(screen.GetFightButton()->enabled);
        EXPECT_EQ(screen.GetFightTooltipKey(), "GUI_DEPLOYMENT_FIGHT_PICKING");

        const GRect& map = GUI_DeploymentMap::GetInstance().GetRect();
        const int sx = (m_squadron->left + m_squadron->right) / 2, sy = (m_squadron->top + m_squadron->bottom) / 2;
        const int clear = std::min(map.right, cover ? cover->left : GetParam().width) - 30;
        const int px = std::min(clear, sx + 260);
        ASSERT_GT(px, sx + 120) << "no room on the map right of the squadron";
        MoveMouse(px, sy);
        const TextureData shot = Screenshot(m_play->UserDir());

        // The red line, a third of the way from the squadron to the pointer.
        const int lx = sx + (px - sx) / 3;
        int red = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            int r = 0, g = 0, b = 0;
            PixelAt(shot, lx, sy + dy, r, g, b);
            if (r > 200 && g < 120 && b < 120)
                red = r;
        }
        EXPECT_GT(red, 200) << "no red line from the squadron at " << lx << "," << sy;

        // The prompt, drawn beside the pointer as tooltips are (over the
        // windows), and gone with the pointer off the map.
        const GUI_Tooltip& prompt = tools.GetPickPrompt();
        ASSERT_EQ(prompt.GetLines().size(), 2u);
        EXPECT_NE(prompt.GetLines()[0].find(GetString("DEPLOYMENT_PICK_SHIP")), std::string::npos);
        EXPECT_EQ(prompt.GetLines()[1], GetString("DEPLOYMENT_PICK_KEEP"));
        const GRect box{prompt.left, prompt.top, prompt.right, prompt.bottom};
        const bool beside = (box.left > px && box.left < px + 60) || (box.right <= px && box.right > px - 60);
        EXPECT_TRUE(beside && box.top >= sy - box.Height() && box.top <= sy)
            << "the prompt at (" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
            << ") is not beside the pointer at " << px << "," << sy;
        const int white = CountLit(shot, box.left, box.top, box.right, box.bottom, 230);
        EXPECT_GT(white, 80) << "no prompt drawn beside the pointer";
        const GUI_ButtonText* back = screen.GetGoBackButton();
        MoveMouse(back->left - 10, GetParam().height - 5);
        const TextureData offMap = Screenshot(m_play->UserDir());
        EXPECT_LT(CountLit(offMap, box.left, box.top, box.right, box.bottom, 230) * 4, white)
            << "what lit the prompt's place is not the prompt";
        EXPECT_TRUE(tools.IsPicking());
    }

    // Saved under the name offered ("deployed"), the file it replaces
    // confirmed; the text written.
    std::string Save()
    {
        ClickCentre(GUI_DeploymentControlPanel::GetOpen()->GetSaveButton());
        EXPECT_NE(GUI_SaveFileDialog::GetOpen(), nullptr);
        PressKey(SDL_SCANCODE_RETURN);
        if (GUI_ConfirmDialog* replace = GUI_ConfirmDialog::GetOpen())
            ClickCentre(replace->GetYesButton());
        EXPECT_EQ(GUI_SaveFileDialog::GetOpen(), nullptr);
        EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);
        std::string text;
        EXPECT_TRUE(ReadWholeFile(GUI_DeploymentGUI::GetInstance().GetSaveFolder() + "deployed.txt", text));
        return text;
    }

    // The order's row in the squadron's column.
    static const GUI_BehaviourStrip* EscortRow()
    {
        const GUI_DeploymentDetails* details = GUI_DeploymentDetails::GetOpen();
        if (!details)
            return nullptr;
        for (const GUI_BehaviourStrip* strip : details->GetStrips())
            if (strip->GetOrder() && strip->GetOrder()->behaviour == "ESCORT")
                return strip;
        return nullptr;
    }

    std::unique_ptr<WindowedGame> m_play;
    GUI_DeploymentIcon* m_squadron = nullptr;
    GUI_DeploymentIcon* m_cruiser = nullptr;
    GUI_DeploymentIcon* m_frigate = nullptr;
};

TEST_P(GLDeploymentRepick, TheEditorsPickShipAimsAnEscortThatHasItsShipAtAnother)
{
    ClickCentre(m_squadron);
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), m_squadron->GetShip());
    RunGameFrames(1);
    const GUI_BehaviourStrip* row = EscortRow();
    ASSERT_NE(row, nullptr);
    ClickCentre(row);
    GUI_BehaviourEditor* editor = GUI_BehaviourEditor::GetOpen();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetTargetName(), "Bulwark");
    ASSERT_NE(editor->GetSetTargetButton(), nullptr);

    ClickCentre(editor->GetSetTargetButton());
    RunGameFrames(2);
    ASSERT_EQ(GUI_BehaviourEditor::GetOpen(), editor);
    EXPECT_FALSE(editor->IsInModalList()) << "the editor holds the input through the pick";
    ASSERT_NO_FATAL_FAILURE(ExpectPickShown(editor));

    ClickCentre(m_frigate);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().IsPicking());
    EXPECT_EQ(Charge(), 3);
    RunGameFrames(1);
    ASSERT_EQ(GUI_BehaviourEditor::GetOpen(), editor);
    EXPECT_TRUE(editor->IsInModalList());
    EXPECT_EQ(editor->GetTargetName(), "Kestrel");
    ASSERT_TRUE(editor->GetOKButton()->enabled);
    ClickCentre(editor->GetOKButton());
    EXPECT_EQ(GUI_BehaviourEditor::GetOpen(), nullptr);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    EXPECT_TRUE(GUI_DeploymentGUI::GetInstance().GetFightButton()->enabled);

    const std::string saved = Save();
    EXPECT_NE(saved.find("behaviour_0 = ESCORT,3,100.00"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ESCORT,2,"), std::string::npos) << saved;
}

TEST_P(GLDeploymentRepick, ShiftEPicksAgainAndAClickOffEveryShipKeepsTheCharge)
{
    ClickCentre(m_squadron);
    ASSERT_TRUE(m_squadron->selected);
    ASSERT_FALSE(m_cruiser->selected || m_frigate->selected);

    // A click on empty map: the pick ends, the cruiser stays the charge.
    ShiftE();
    RunGameFrames(2);
    ASSERT_NO_FATAL_FAILURE(ExpectPickShown(nullptr));
    const GRect& map = GUI_DeploymentMap::GetInstance().GetRect();
    ClickAt(map.right - 20, map.top + 20);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().IsPicking());
    EXPECT_EQ(Charge(), 2);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged) << "nothing changed";

    // Again, and the frigate.
    ClickCentre(m_squadron);
    ASSERT_TRUE(m_squadron->selected);
    ShiftE();
    RunGameFrames(2);
    ASSERT_NO_FATAL_FAILURE(ExpectPickShown(nullptr));
    ClickCentre(m_frigate);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().IsPicking());
    EXPECT_EQ(Charge(), 3);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);

    const std::string saved = Save();
    EXPECT_NE(saved.find("behaviour_0 = ESCORT,3,100.00"), std::string::npos) << saved;
}

// A click on the squadron is no pick for the frigate's escort: the pick
// waits on and its prompt says why; the cruiser then clicked is the charge,
// kept at the escort's distance in the saved file. The Shift+E starting it
// is typed and let go within one frame, as a quick player does.
TEST_P(GLDeploymentRepick, ASquadronClickedLeavesThePickWaitingAndSaysWhy)
{
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    ClickCentre(m_frigate);
    ASSERT_TRUE(m_frigate->selected);
    ASSERT_FALSE(m_squadron->selected || m_cruiser->selected);
    QueueKey(SDL_SCANCODE_LSHIFT, true);
    QueueKey(SDL_SCANCODE_E, true);
    QueueKey(SDL_SCANCODE_E, false);
    QueueKey(SDL_SCANCODE_LSHIFT, false);
    RunGameFrames(2);
    ASSERT_TRUE(tools.IsPicking()) << "a Shift+E let go within a frame was lost";
    const auto escort = [this] {
        const SIM_ShipOrder* order = m_frigate->GetShip()->orders.GetOrder("ESCORT");
        return order ? order->shipId : -2;
    };
    ASSERT_EQ(escort(), -1);

    ClickCentre(m_squadron);
    EXPECT_TRUE(tools.IsPicking()) << "the squadron ended the pick";
    EXPECT_EQ(escort(), -1);
    const GRect& map = GUI_DeploymentMap::GetInstance().GetRect();
    MoveMouse(map.right - 200, map.top + 60);
    RunGameFrames(1);
    const GUI_Tooltip& prompt = tools.GetPickPrompt();
    ASSERT_FALSE(prompt.GetLines().empty());
    EXPECT_EQ(prompt.GetLines().back(), GetString("DEPLOYMENT_PICK_NO_SQUADRON"));
    // Drawn: the prompt's last line is lit.
    const TextureData shot = Screenshot(m_play->UserDir());
    const int lineHeight = (prompt.bottom - prompt.top) / static_cast<int>(prompt.GetLines().size());
    EXPECT_GT(CountLit(shot, prompt.left, prompt.bottom - lineHeight, prompt.right, prompt.bottom, 230), 40)
        << "the reason is not drawn";

    // Saved while the pick waits: the order without its ship is left out of
    // the file, and out of the frigate's column too (no row of an order gone).
    const auto escortRow = [] {
        const GUI_DeploymentDetails* details = GUI_DeploymentDetails::GetOpen();
        if (details)
            for (const GUI_BehaviourStrip* strip : details->GetStrips())
                if (strip->GetOrder() && strip->GetOrder()->behaviour == "ESCORT")
                    return true;
        return false;
    };
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), m_frigate->GetShip());
    ASSERT_TRUE(escortRow());
    const std::string first = Save();
    const size_t kestrel = first.find("name = Kestrel");
    ASSERT_NE(kestrel, std::string::npos) << first;
    EXPECT_EQ(first.find("ESCORT", kestrel), std::string::npos) << first;
    RunGameFrames(2);
    EXPECT_EQ(escort(), -2);
    EXPECT_FALSE(escortRow()) << "the column shows the order the save left out";
    EXPECT_FALSE(tools.IsPicking());

    // Again, and the cruiser: the charge, at the escort's distance.
    QueueKey(SDL_SCANCODE_LSHIFT, true);
    QueueKey(SDL_SCANCODE_E, true);
    QueueKey(SDL_SCANCODE_E, false);
    QueueKey(SDL_SCANCODE_LSHIFT, false);
    RunGameFrames(2);
    ASSERT_TRUE(tools.IsPicking());
    ClickCentre(m_cruiser);
    EXPECT_FALSE(tools.IsPicking());
    EXPECT_EQ(escort(), 2);
    const std::string saved = Save();
    const size_t frigate = saved.find("name = Kestrel");
    ASSERT_NE(frigate, std::string::npos) << saved;
    EXPECT_NE(saved.find("= ESCORT,2,100.00", frigate), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLDeploymentRepick, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 800}),
                         WindowSizeName);

// Back asks "Unsaved changes" only after a change: a ship clicked, another
// ship clicked, an order opened and confirmed unchanged leave it silent; a
// ship dragged to another place makes it ask.
TEST(GLDeploymentBackQuestion, LookingAtTheFleetAsksNothingAndAMovedShipAsks)
{
    WindowedGame play({.seed = 8, .noLessons = true});
    ASSERT_TRUE(play.Started());
    ASSERT_NO_FATAL_FAILURE(OpenFirstScenarioWith(kFleet));
    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    GUI_DeploymentIcon* squadron = FindDeploymentIconByShipId(1);
    GUI_DeploymentIcon* frigate = FindDeploymentIconByShipId(3);
    ASSERT_TRUE(squadron && frigate);
    const float frigateX = frigate->mapX, frigateY = frigate->mapY;

    ClickCentre(frigate);
    ClickCentre(squadron);
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), squadron->GetShip());
    RunGameFrames(1);
    const GUI_DeploymentDetails* details = GUI_DeploymentDetails::GetOpen();
    ASSERT_NE(details, nullptr);
    const GUI_BehaviourStrip* row = nullptr;
    for (const GUI_BehaviourStrip* strip : details->GetStrips())
        if (strip->GetOrder() && strip->GetOrder()->behaviour == "ESCORT")
            row = strip;
    ASSERT_NE(row, nullptr);
    ClickCentre(row);
    ASSERT_NE(GUI_BehaviourEditor::GetOpen(), nullptr);
    ClickCentre(GUI_BehaviourEditor::GetOpen()->GetOKButton());
    ASSERT_EQ(GUI_BehaviourEditor::GetOpen(), nullptr);
    EXPECT_FLOAT_EQ(frigate->mapX, frigateX) << "a click moved the frigate";
    EXPECT_FLOAT_EQ(frigate->mapY, frigateY);
    EXPECT_FALSE(GUI_DeploymentTools::GetInstance().fleetChanged);

    ClickCentre(screen.GetGoBackButton());
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr) << "asked after only looking";
    SettleScreens();
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);

    // Once more, and the frigate dragged one cell down the zone.
    ASSERT_NO_FATAL_FAILURE(OpenFirstScenarioWith(kFleet));
    frigate = FindDeploymentIconByShipId(3);
    ASSERT_NE(frigate, nullptr);
    const int fx = (frigate->left + frigate->right) / 2, fy = (frigate->top + frigate->bottom) / 2;
    const int down = static_cast<int>(GUI_DeploymentMap::GetInstance().GetScale() * 192.0f);
    SetMouseButton(fx, fy, true);
    for (int step = 1; step <= 4; ++step)
        MoveMouse(fx, fy + down * step / 4);
    SetMouseButton(fx, fy + down, false);
    RunGameFrames(2);
    EXPECT_GT(frigate->mapY, frigateY);
    EXPECT_TRUE(GUI_DeploymentTools::GetInstance().fleetChanged);
    ClickCentre(GUI_DeploymentGUI::GetInstance().GetGoBackButton());
    GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(question, nullptr) << "the moved ship was left without a question";
    EXPECT_EQ(question->GetQuestion(), GetString("DEPLOYMENT_QUIT_CONFIRM_MESSAGE"));
    EXPECT_GT(CountLitIn(Screenshot(play.UserDir()), *question->GetNoButton(), 200), 20);
    ClickCentre(question->GetNoButton());
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_DeploymentGUI::kModeId);
}

} // namespace
