#pragma once
// The whole game started headless at each of the screen sizes the text-fit
// tests cover (the smallest the game picks, 1024 x 768; a wide laptop's
// 1280 x 800; and a tall one, 1280 x 1024), one start per test, with the
// check of every text of a frame at hand. Base is the fixture whose
// helpers the test also needs (FrontendGame or one derived from it).
//
// Each walk runs twice at each size: once with the names a player or a
// server makes as long as their caps let them be, and once with short ones
// (PlayersName), so that every window the walk opens is also seen at its
// default width: a window that widens for a long name hides at its longest
// what does not fit at its usual width.
#include "frontend/FrontendGame.h"
#include "support/TextFitCheck.h"

#include <algorithm>
#include <memory>
#include <string>

struct ScreenSize {
    int width;
    int height;
    // The players' names at their longest; else short (windows at their default widths).
    bool longNames = true;
};

template <typename Base>
class TextFitGameOn : public Base, public ::testing::WithParamInterface<ScreenSize> {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        m_user = std::make_unique<TempDir>();
        Base::StartGame(true, m_user->Path(), GetParam().width, GetParam().height, m_editor);
        ASSERT_TRUE(Base::s_started);
        Base::SettleTransition();
        RestMouse();
    }
    void TearDown() override
    {
        // Leaving the screen closes its windows before the content goes.
        if (Base::s_started) {
            CloseModals();
            Game::GetInstance().SetMode(15);
            Base::Frames(1);
        }
        Base::StopGame();
        delete Base::s_cwd;
        Base::s_cwd = nullptr;
    }

    static void RightClickAt(int x, int y)
    {
        Base::MoveMouse(x, y);
        auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow());
        headless->InjectMouseButton(MouseButton::Right, true);
        headless->InjectMouseButton(MouseButton::Right, false);
        Base::Frames(2);
    }
    template <typename T>
    static void RightClick(const T& element)
    {
        RightClickAt((element.left + element.right) / 2, (element.top + element.bottom) / 2);
    }
    // The mouse rests in a corner, off every control, so no tooltip shows.
    void RestMouse() { Base::MoveMouse(GetParam().width - 1, 0); }
    static void CloseModals()
    {
        while (GUI_WindowManager::GetInstance().CloseTopModal()) {
        }
        Base::Frames(1);
    }

    // A name a player or a server made whose cap is `length` characters: on
    // the walk at the longest names as long as that, in wide letters (the
    // most room such a name may take up); on the walk at default widths a
    // short one, the start of it.
    static std::string PlayersName(size_t length)
    {
        std::string name;
        while (name.size() < length)
            name += "WMmw";
        name.resize(AtLongestNames() ? length : std::min(length, kShortName));
        return name;
    }
    static bool AtLongestNames() { return ::testing::WithParamInterface<ScreenSize>::GetParam().longNames; }
    static constexpr size_t kShortName = 4;

    // One frame checked; its faults are the test's failures.
    void ExpectFits(const std::string& where)
    {
        ExpectTextsFit(m_check, where + " at " + std::to_string(GetParam().width) + "x" +
                                    std::to_string(GetParam().height) +
                                    (AtLongestNames() ? "" : " with short names"));
    }

    // The last frame checked showed the name at least `times` times, whole
    // or cut: a walk with a long name is a walk past it.
    void ExpectShows(const std::string& name, const std::string& where, int times = 1)
    {
        EXPECT_GE(m_check.CountShowing(name), times) << where << ": the name is not shown as often";
    }

    std::unique_ptr<TempDir> m_user;
    TextFitCheck m_check;
    bool m_editor = false; // started with "-editor" (set before SetUp)
};

using TextFitGame = TextFitGameOn<FrontendGame>;

#define INSTANTIATE_TEXT_FIT_SIZES(fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Screens, fixture,                                                                \
                             ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 800},                  \
                                               ScreenSize{1280, 1024}, ScreenSize{1024, 768, false},          \
                                               ScreenSize{1280, 800, false}, ScreenSize{1280, 1024, false}),  \
                             [](const ::testing::TestParamInfo<ScreenSize>& info) {                           \
                                 return std::to_string(info.param.width) + "x" +                             \
                                        std::to_string(info.param.height) +                                  \
                                        (info.param.longNames ? "" : "_ShortNames");                         \
                             })
