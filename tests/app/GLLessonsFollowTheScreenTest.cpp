// Lessons that follow what happens on their screen, in the real window at
// the smallest screen the game picks and a wide one, proved by the picture:
// - a lesson moved by the details changing under it (a refused drag of a
//   module) stands clear of the details, and where the screen has room,
//   hides nothing beside it;
// - a lesson goes with the panel of the control it frames, and comes back
//   with it;
// - the squadron lesson shows for squadrons that could merge, never for a
//   fleet of two cruisers;
// - the comparison laid out shorter for a lesson keeps the clicked module's
//   red bar among its rows.
#include "campaign/gui/CampaignScreenGame.h"

#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "platform/IClock.h"
#include "prep/GUI_DataItem.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ModulePicker.h"
#include "prep/GUI_ModulePickerIcon.h"
#include "prep/GUI_ModuleStatComparison.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/LessonPixels.h"
#include "support/WindowInput.h"
#include "support/WindowSizes.h"
#include "support/WindowedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace {

// Pixels of the area that two pictures show differently.
int Differing(const TextureData& a, const TextureData& b, const GRect& area)
{
    return DifferingPixels(a, b, area, 60);
}

class GLLessonsFollowTheScreen : public CampaignScreenGame, public ::testing::WithParamInterface<WindowSize> {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        m_user = std::make_unique<TempDir>();
        StartWindowedGame(m_user->Path(), GetParam().width, GetParam().height);
        ASSERT_TRUE(s_started);
        ASSERT_EQ(GetParam().width, D3DEngine::GetInstance().GetScreenWidth());
        Game::GetInstance().GetFramePacer().SetClock(&m_unheld);
        // Frames pulse by this clock, held at full white once a quarter in.
        GUI_TutorialHighlighter::GetInstance().SetClock(&m_pulse);
        SettleTransition();
        // The lessons pending, as for a new player.
        GUI_Tutorial::GetInstance().Load();
    }
    void TearDown() override
    {
        if (s_started) {
            DropAllLessons();
            while (GUI_WindowManager::GetInstance().CloseTopModal()) {
            }
            Game::GetInstance().SetMode(15);
            Frames(1);
        }
        GUI_TutorialHighlighter::GetInstance().SetClock(nullptr);
        Game::GetInstance().GetFramePacer().SetClock(nullptr);
        StopGame();
        delete s_cwd;
        s_cwd = nullptr;
    }

    // The picture of the screen with the open lesson up and with it hidden
    // (its frames go with it).
    static std::pair<TextureData, TextureData> WithAndWithoutTheLesson()
    {
        GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
        const TextureData with = NextFramePicture();
        if (lesson)
            lesson->visible = false;
        const TextureData without = NextFramePicture();
        if (lesson)
            lesson->visible = true;
        Frames(1);
        return {with, without};
    }
    static std::string Lesson()
    {
        const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
        return lesson ? lesson->GetLessonName() : std::string();
    }

    std::unique_ptr<TempDir> m_user;
    LeapingClock m_unheld;
    ManualClock m_pulse;
};

// "Ship design" up over the designer; the cruiser laser dragged from the
// list and let go on no slot: the details now show the laser's figures,
// and the lesson, looked at again, stands clear of every text and figure
// the details draw. Where the screen has room (the larger screens) it hides
// nothing at all; at 1024 x 768 the designer with the new player's cruiser
// leaves no place clear of every slot and figure, and the lesson keeps to
// the lower part of the hull's picture, over a slot or two, which it names
// and which the player reaches again with one click on OK.
class GLLessonsFollowTheDesigner : public GLLessonsFollowTheScreen {};

TEST_P(GLLessonsFollowTheDesigner, ALessonMovedByTheDetailsChangingHidesNoneOfThem)
{
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
    SettleTransition();
    Frames(2);
    ASSERT_EQ(Lesson(), "SHIPDESIGN");
    const GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    const GUI_ModulePickerIcon* laser = nullptr;
    for (const GUI_ModulePickerIcon* icon : picker->GetIcons())
        if (icon->visible && icon->GetModuleType() && icon->GetModuleType()->GetName() == "cruiser_laser")
            laser = icon;
    ASSERT_NE(laser, nullptr) << "the cruiser laser is not in the list";
    const GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen();
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details->GetModule(), laser->GetModuleType()) << "the details show the laser already";
    // Let go over the design's summary, where no slot takes it.
    const int fromX = (laser->left + laser->right) / 2, fromY = (laser->top + laser->bottom) / 2;
    const int toX = GetParam().width - 60, toY = 40;
    Drag(static_cast<float>(fromX), static_cast<float>(fromY), static_cast<float>(toX), static_cast<float>(toY));
    Frames(3);
    ASSERT_EQ(details->GetModule(), laser->GetModuleType()) << "the details did not change";
    GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(Lesson(), "SHIPDESIGN");
    const GRect at{lesson->left, lesson->top, lesson->right, lesson->bottom};
    // What the details draw, heard with the lesson hidden: their name,
    // description and every figure's label and value.
    lesson->visible = false;
    GUI_LessonPlacement::Drawn heard;
    heard.Listen(GetParam().width, GetParam().height, lesson->width, lesson->height);
    Frames(1);
    heard.Stop();
    lesson->visible = true;
    Frames(1);
    int texts = 0;
    for (const GUI_LessonPlacement::Drawn::Source& drawn : heard.ShownWithSources()) {
        if (drawn.what.find("GUI_ModuleDetails") == std::string::npos &&
            drawn.what.find("GUI_DataItem") == std::string::npos)
            continue;
        ++texts;
        EXPECT_FALSE(GUI_LessonPlacement::Overlap(at, drawn.rect))
            << "over " << drawn.what << " of the details at " << drawn.rect.left << "," << drawn.rect.top;
    }
    EXPECT_GE(texts, 2 * static_cast<int>(details->GetRows().size())) << "the details' texts were not heard";
    for (const GUI_DataItem* row : details->GetRows())
        EXPECT_FALSE(GUI_LessonPlacement::Overlap(at, GRect{row->left, row->top, row->right, row->bottom}))
            << "over a figure of the details at " << row->left << "," << row->top;
    if (GetParam().width > 1024) {
        const TextureData picture = NextFramePicture();
        EXPECT_GT(ExpectNothingHiddenBeside(*lesson, picture, Frames, [] { return NextFramePicture(); }), 0);
    }
}

// "Standing orders", opened by the click on a ship placed high in the zone,
// frames ADD ORDER in the ship's order column and stands beside it, off the
// ship; a click on the empty map closes the column: the lesson goes with
// its frame, unread, and the next click on a ship brings it back, framing
// ADD ORDER again.
TEST_P(GLLessonsFollowTheScreen, ALessonGoesWithThePanelOfItsControlAndComesBackWithIt)
{
    GUI_DeploymentGUI::Open(SIM_Scenario::FindByName("scenario1"), false, 15);
    SettleTransition();
    DropAllLessons();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Load();
    GUI_DeploymentGUI& deployment = GUI_DeploymentGUI::GetInstance();
    const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    deployment.PlaceShip(SIM_ShipDesign::Find("fed_sample_frigate"), static_cast<float>(zone.left + zone.right) / 2.0f,
                         static_cast<float>(zone.top + (zone.bottom - zone.top) / 4));
    DropDraggedDeploymentIcons();
    ProcessPendingIconDeletions();
    Frames(1);
    ASSERT_FALSE(GetDeploymentIcons().empty());
    const GUI_DeploymentIcon* icon = GetDeploymentIcons().back();
    // As the tutorial has it: the lesson comes with the click on the ship.
    tutorial.SetWaitFor("SELECTSHIP");
    ClickAt((icon->left + icon->right) / 2, (icon->top + icon->bottom) / 2);
    Frames(1);
    ASSERT_TRUE(GUI_DeploymentDetails::IsOpen());
    Frames(2);
    m_pulse.Advance(250.0);
    Frames(1);
    ASSERT_EQ(Lesson(), "SHIPDETAILS");
    const auto& frames = GUI_TutorialHighlighter::GetInstance().GetFrames();
    ASSERT_EQ(frames.size(), 1u);
    const GRect framed = frames.front().rect;
    // Beside ADD ORDER: the zone's shade and the ship's range rings are map,
    // not figures, so nothing shown keeps it further off than its own height.
    const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    const GRect stood{lesson->left, lesson->top, lesson->right, lesson->bottom};
    {
        const int gapX = std::max({0, framed.left - lesson->right, lesson->left - framed.right});
        const int gapY = std::max({0, framed.top - lesson->bottom, lesson->top - framed.bottom});
        EXPECT_LT(std::hypot(gapX, gapY), static_cast<double>(lesson->height))
            << "the lesson stands " << gapX << "," << gapY << " px from ADD ORDER";
        // The ship, held over every window as it was clicked, shows beneath
        // them once let go: the lesson keeps off it there.
        EXPECT_FALSE(GUI_LessonPlacement::Overlap(stood, GRect{icon->left, icon->top, icon->right, icon->bottom}))
            << "the lesson hides the ship it speaks of at " << icon->left << "," << icon->top;
    }
    const GRect topBar{framed.left, framed.top, framed.right, framed.top + GUI_TutorialHighlighter::kBarThickness};
    // The frame shows while its control does: hiding the lesson takes it away.
    auto [with, without] = WithAndWithoutTheLesson();
    EXPECT_GT(Differing(with, without, topBar), topBar.Width()) << "no frame round ADD ORDER";
    const int lessonShown = Differing(with, without, stood);
    ASSERT_GT(lessonShown, stood.Width() * stood.Height() / 4) << "the lesson is not drawn";

    // The empty map near its top right corner, far from every ship and
    // from the lesson: the column closes.
    const GRect map = GUI_DeploymentMap::GetInstance().GetRect();
    const int emptyX = map.right - 40, emptyY = map.top + 60;
    for (const GUI_DeploymentIcon* ship : GetDeploymentIcons())
        ASSERT_GT(std::hypot((ship->left + ship->right) / 2 - emptyX, (ship->top + ship->bottom) / 2 - emptyY), 60.0);
    ASSERT_FALSE(GUI_LessonPlacement::Overlap(stood, GRect{emptyX - 1, emptyY - 1, emptyX + 1, emptyY + 1}));
    ClickAt(emptyX, emptyY);
    Frames(2);
    ASSERT_FALSE(GUI_DeploymentDetails::IsOpen());
    EXPECT_EQ(Lesson(), "") << "the lesson stayed with its panel gone";
    EXPECT_TRUE(GUI_TutorialHighlighter::GetInstance().GetFrames().empty());
    const TextureData after = NextFramePicture();
    // No white bar is left pulsing on the spot where ADD ORDER was.
    EXPECT_LT(CountLit(after, topBar.left, topBar.top, topBar.right, topBar.bottom, 250), topBar.Width() / 2)
        << "a frame is left on the empty spot";
    // Where it stood the screen shows what it shows without the lesson (the
    // column it stood beside has gone, so not all of it is as before).
    EXPECT_GT(Differing(after, with, stood) * 2, lessonShown) << "the lesson is still drawn where it stood";
    EXPECT_TRUE(tutorial.IsWaitingFor("SELECTSHIP")) << "its moment is not awaited again";
    EXPECT_NE(tutorial.FindPending("SHIPDETAILS"), nullptr);

    // The ship clicked again: the column, the lesson and its frame are back.
    ClickAt((icon->left + icon->right) / 2, (icon->top + icon->bottom) / 2);
    Frames(3);
    ASSERT_TRUE(GUI_DeploymentDetails::IsOpen());
    m_pulse.Advance(250.0);
    Frames(1);
    ASSERT_EQ(Lesson(), "SHIPDETAILS");
    ASSERT_EQ(GUI_TutorialHighlighter::GetInstance().GetFrames().size(), 1u);
    const GRect again = GUI_TutorialHighlighter::GetInstance().GetFrames().front().rect;
    const GRect againBar{again.left, again.top, again.right, again.top + GUI_TutorialHighlighter::kBarThickness};
    auto [back, backWithout] = WithAndWithoutTheLesson();
    EXPECT_GT(Differing(back, backWithout, againBar), againBar.Width()) << "no frame round ADD ORDER again";
    const GUI_TutorialWindow* returned = GUI_TutorialWindow::GetFirst();
    const GRect now{returned->left, returned->top, returned->right, returned->bottom};
    EXPECT_GT(Differing(back, backWithout, now), now.Width() * now.Height() / 4) << "the lesson is not drawn again";
}

// The fleet window's own lesson seen, the squadron lesson comes for two
// squadrons of one fighter design and draws itself; for two cruisers of one
// design none opens, and the place the squadron lesson takes shows nothing
// of one.
TEST_P(GLLessonsFollowTheScreen, TheSquadronLessonShowsOnlyOverSquadronsThatCouldMerge)
{
    StartCampaign("squadrons");
    DropAllLessons();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Load();
    ASSERT_TRUE(tutorial.LaunchTutorial("CAMPAIGN_FLEET_DETAILS"));
    GUI_TutorialWindow::CloseAll();
    Frames(1);
    struct Seen {
        std::string lesson;
        GRect at;
        TextureData with, without;
    };
    auto open = [&](const char* design, int quantity) {
        SIM_CampaignFleet* fleet = AddFleet(Homeworld(), nullptr);
        AddTestShip(fleet, design, "One")->quantity = quantity;
        AddTestShip(fleet, design, "Two")->quantity = quantity;
        GUI_CampaignFleetDetails::ShowForFleet(fleet);
        Frames(2);
        Seen seen;
        seen.lesson = Lesson();
        if (const GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst())
            seen.at = GRect{lesson->left, lesson->top, lesson->right, lesson->bottom};
        std::tie(seen.with, seen.without) = WithAndWithoutTheLesson();
        GUI_TutorialWindow::CloseAll();
        GUI_CampaignFleetDetails::CloseAll();
        Frames(1);
        return seen;
    };
    const Seen cruisers = open("fed_sample_cruiser", 1);
    EXPECT_EQ(cruisers.lesson, "") << "a lesson over two cruisers";
    const Seen fighters = open("fed_sample_fighter", 8);
    ASSERT_EQ(fighters.lesson, "CAMPAIGN_MERGE_FIGHTERS");
    const int lessonPixels = Differing(fighters.with, fighters.without, fighters.at);
    EXPECT_GT(lessonPixels, 1000) << "no lesson drawn over two squadrons that could merge";
    // Where it stood, the cruisers' two pictures differ only by what moves
    // by itself (a lesson there would differ as much as the fighters' do).
    EXPECT_LT(Differing(cruisers.with, cruisers.without, fighters.at) * 10, lessonPixels)
        << "something like a lesson drawn over two cruisers";
}

// A designer lesson made to wait for the comparison (as a modder's may):
// the comparison opens for the module whose row is lowest in its list, the
// lesson comes with it and the rows end early to give it room; the clicked
// module's red bar is still among the rows on screen.
TEST_P(GLLessonsFollowTheScreen, TheClickedModuleStaysInSightWhenTheComparisonMakesRoomForALesson)
{
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
    SettleTransition();
    DropAllLessons();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Load();
    Frames(1);
    // Of every module and figure, the comparison whose clicked module comes last.
    SIM_ShipModuleType* type = nullptr;
    const SIM_ShipModuleType::DataItem* item = nullptr;
    size_t longest = 0;
    for (SIM_ShipModuleType* candidate : SIM_ShipModuleType::GetList())
        for (const SIM_ShipModuleType::DataItem& data : candidate->GetDataItems()) {
            const auto entries = GUI_ModuleStatComparison::BuildEntries(candidate->GetSize(), data.statName);
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].type == candidate && i + 1 == entries.size() && entries.size() > longest) {
                    longest = entries.size();
                    type = candidate;
                    item = &data;
                }
        }
    ASSERT_NE(type, nullptr);
    tutorial.SetWaitFor("SHOWMODULECOMPARISON");
    GUI_ModuleStatComparison* comparison = GUI_ModuleStatComparison::Open(type, item->statName, item->kind, item->multiplier);
    ASSERT_NE(comparison, nullptr);
    Frames(3);
    ASSERT_EQ(Lesson(), "SHIPDESIGN6");
    ASSERT_EQ(GUI_TutorialWindow::GetFirst()->GetSubject(), comparison);
    const int current = comparison->GetCurrentIndex();
    const int offset = comparison->GetOffset();
    ASSERT_LT(comparison->GetVisibleRows(), static_cast<int>(comparison->GetEntries().size()))
        << "every row fits: nothing to scroll";
    EXPECT_GE(current, offset);
    EXPECT_LT(current, offset + comparison->GetVisibleRows()) << "the clicked module is below the last row";
    // Its bar shows red on screen, at its row's place.
    const TextureData picture = NextFramePicture();
    const int rowTop = comparison->clientTop + 2 + (current - offset) * GUI_ModuleStatComparison::kRowHeight;
    int red = 0;
    for (int y = rowTop + 4; y < rowTop + GUI_ModuleStatComparison::kRowHeight - 4; ++y)
        for (int x = comparison->clientLeft + 6; x < comparison->clientLeft + 40; ++x) {
            int r, g, b;
            PixelAt(picture, x, y, r, g, b);
            red += r > g + 60 && r > b + 60 ? 1 : 0;
        }
    EXPECT_GT(red, 100) << "no red bar at the clicked module's row";
    // And the lesson, at the foot, hides none of the rows.
    EXPECT_GT(ExpectNothingHiddenBeside(*GUI_TutorialWindow::GetFirst(), picture, Frames, [] { return NextFramePicture(); }), 0);
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLLessonsFollowTheScreen,
                         ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 800}), WindowSizeName);
INSTANTIATE_TEST_SUITE_P(GLWindow, GLLessonsFollowTheDesigner,
                         ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 800}, WindowSize{1280, 1024}),
                         WindowSizeName);

} // namespace
