// Every window the screens open, found by pressing every control of each
// screen and of each window so opened (not listed by hand, so a new window
// cannot be missed), is held to the two rules every window obeys:
// - covered controls are inert: with the window's corner over a control
//   that shows the hand or plays its hover sound, the pointer there gets
//   the arrow and no sound; while the window holds the input, no control
//   beneath it answers the pointer anywhere;
// - the first Escape closes the window on top and nothing behind it, unless
//   the window says it is part of its screen.
#include "campaign/gui/CampaignScreenGame.h"

#include "app/GUI_Sounds.h"
#include "battle/BattleLauncher.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "frontend/GUI_MainMenu.h"
#include "frontend/GUI_ScenarioDetails.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Dialog.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowBase.h"
#include "online/GUI_LoginScreen.h"
#include "online/OnlineJob.h"
#include "engine/GHttpClient.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "sim/SIM_Scenario.h"

#include <cxxabi.h>

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

enum class Screen {
    TITLE,
    SCENARIOS,
    // The scenario details beside the list, of each kind of scenario whose
    // details open windows of their own.
    SUPPLY_DETAILS,
    NEBULA_DETAILS,
    SURVIVAL_DETAILS,
    DEPLOYMENT,
    // The placed ship's order column beside the map.
    DEPLOYMENT_ORDERS,
    DESIGNER,
    CAMPAIGN,
    // The homeworld's shipyard open over the map.
    CAMPAIGN_SHIPYARD,
    BATTLE,
    ONLINE,
    OPTIONS
};

const char* ScreenName(Screen screen)
{
    switch (screen) {
    case Screen::TITLE: return "title";
    case Screen::SCENARIOS: return "scenario choice";
    case Screen::SUPPLY_DETAILS: return "details of supply1";
    case Screen::NEBULA_DETAILS: return "details of nebula1";
    case Screen::SURVIVAL_DETAILS: return "details of survival1";
    case Screen::DEPLOYMENT: return "deployment";
    case Screen::DEPLOYMENT_ORDERS: return "deployment orders";
    case Screen::CAMPAIGN_SHIPYARD: return "campaign shipyard";
    case Screen::BATTLE: return "battle";
    case Screen::DESIGNER: return "ship designer";
    case Screen::CAMPAIGN: return "campaign map";
    case Screen::ONLINE: return "online menu";
    case Screen::OPTIONS: return "options";
    }
    return "?";
}

std::string KindOf(const GUI_BaseElement* element)
{
    const char* mangled = typeid(*element).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

struct Point {
    int x;
    int y;
    std::string what; // the kind of control there, for messages
    bool held = false; // it belongs to a window that holds the input too
};

bool Inside(const GUI_BaseElement& e, int x, int y)
{
    return x >= e.left && x < e.right && y >= e.top && y < e.bottom;
}

class WindowWalk : public CampaignScreenGame, public ::testing::WithParamInterface<Screen> {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // Controls of a window that opens others are found on a grid this fine,
    // so that rows it draws itself are met too.
    static constexpr int kGridStep = 24;
    // The window's own corner put over a control: its frame, not a control.
    static constexpr int kCorner = 6;

    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        m_user = std::make_unique<TempDir>();
        StartGame(true, m_user->Path(), kWidth, kHeight);
        ASSERT_TRUE(s_started);
        SettleTransition();
        Rest();
    }
    void TearDown() override
    {
        if (s_started) {
            CloseEverything();
            OnlineJob::JoinAll();
            Game::GetInstance().SetMode(15);
            Frames(1);
        }
        StopGame();
        delete s_cwd;
        s_cwd = nullptr;
    }

    static void Rest() { MoveMouse(kWidth - 1, 0); }
    static int Sounds() { return GUI_Sounds::GetInstance().GetInterfaceSoundsPlayed(); }
    static int Cursor() { return GUI_Cursor::GetInstance().GetKind(); }

    static void CloseEverything()
    {
        DropAllLessons();
        while (GUI_WindowManager::GetInstance().CloseTopModal()) {
        }
        Frames(1);
    }

    void Reach(Screen screen)
    {
        CloseEverything();
        Game& game = Game::GetInstance();
        game.SetMode(15);
        SettleTransition();
        switch (screen) {
        case Screen::TITLE: break;
        case Screen::SCENARIOS:
        case Screen::SUPPLY_DETAILS:
        case Screen::NEBULA_DETAILS:
        case Screen::SURVIVAL_DETAILS:
            Click(*GUI_MainMenu::GetInstance().GetBattleButton());
            SettleTransition();
            SettleRows();
            if (screen != Screen::SCENARIOS) {
                const char* name = screen == Screen::SUPPLY_DETAILS   ? "supply1"
                                   : screen == Screen::NEBULA_DETAILS ? "nebula1"
                                                                      : "survival1";
                ASSERT_NE(SIM_Scenario::FindByName(name), nullptr);
                GUI_ScenarioDetails::Open(SIM_Scenario::FindByName(name));
                Frames(2);
            }
            break;
        case Screen::DEPLOYMENT:
        case Screen::DEPLOYMENT_ORDERS: {
            SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
            ASSERT_NE(scenario, nullptr);
            GUI_DeploymentGUI::Open(scenario, false, 15);
            SettleTransition();
            CloseEverything();
            const GRect zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
            GUI_DeploymentGUI::GetInstance().PlaceShip(SIM_ShipDesign::Find("fed_sample_frigate"),
                                                       static_cast<float>(zone.left + zone.right) / 2.0f,
                                                       static_cast<float>(zone.top + zone.bottom) / 2.0f);
            DropDraggedDeploymentIcons();
            ProcessPendingIconDeletions();
            Frames(1);
            if (screen == Screen::DEPLOYMENT_ORDERS) {
                CloseEverything();
                ASSERT_FALSE(GetDeploymentIcons().empty());
                GUI_DeploymentDetails::Open(GetDeploymentIcons().front()->GetShip());
                Frames(1);
            }
            break;
        }
        case Screen::DESIGNER:
            GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_MAIN_MENU);
            SettleTransition();
            CloseEverything();
            GUI_ShipDesignGUI::GetInstance().LoadDesign(SIM_ShipDesign::Find("fed_sample_frigate"));
            // One design of the player's own, which the loader offers to delete.
            GUI_ShipDesignSummary::SaveDesignAs("Walk Design");
            CloseEverything();
            Frames(1);
            break;
        case Screen::CAMPAIGN:
        case Screen::CAMPAIGN_SHIPYARD: {
            StartCampaign("walk");
            DropAllLessons();
            SIM_CampaignFleet* fleet = AddFleet(Homeworld());
            AddTestShip(fleet, "fed_sample_fighter", "Wasp");
            Frames(2);
            if (screen == Screen::CAMPAIGN_SHIPYARD) {
                ASSERT_NE(GUI_Shipyard::Open(Homeworld(), fleet), nullptr);
                Frames(2);
            }
            break;
        }
        case Screen::BATTLE: {
            BattleLaunchRequest request;
            request.scenario = "scenario1";
            request.seed = 5;
            ASSERT_TRUE(BattleLauncher::Launch(request, "data/sample deployment/deployed.txt"));
            DropAllLessons();
            Frames(5);
            break;
        }
        case Screen::ONLINE:
            GetInternet().SetServerUrl("");
            game.SetMode(GUI_LoginScreen::kModeId);
            Frames(2);
            break;
        case Screen::OPTIONS:
            Click(*GUI_MainMenu::GetInstance().GetOptionsButton());
            SettleTransition();
            break;
        }
        DropAllLessons();
        m_mode = game.GetModeId();
        Rest();
        Frames(1);
    }

    // What a player can press: the screen's own buttons and those of every
    // shown window and its panes, and the rows and icons among the panes
    // (lessons aside), in a fixed order.
    static bool OnScreen(const GUI_BaseElement& e)
    {
        return e.width > 0 && e.height > 0 && e.left >= 0 && e.top >= 0 && e.right <= kWidth && e.bottom <= kHeight;
    }
    static void CollectButtons(const GUIButtonList& list, std::vector<GUI_BaseElement*>& out)
    {
        for (GUI_ButtonBase* b : list.GetButtons())
            if (b->visible && b->enabled && OnScreen(*b))
                out.push_back(b);
    }
    static void CollectTree(const GUI_WindowBase& window, std::vector<GUI_BaseElement*>& out)
    {
        if (!window.visible)
            return;
        CollectButtons(window, out);
        for (GUI_WindowBase* child : window.GetChildren()) {
            if (child->visible && child->GetChildren().empty() && child->GetButtons().empty() && OnScreen(*child) &&
                !dynamic_cast<GUI_ScrollingWindow*>(child))
                out.push_back(child);
            CollectTree(*child, out);
        }
    }
    static bool IsLesson(const GUI_WindowBase* w) { return dynamic_cast<const GUI_TutorialWindow*>(w) != nullptr; }
    static std::vector<GUI_BaseElement*> ScreenButtons()
    {
        std::vector<GUI_BaseElement*> out;
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        if (auto* window = dynamic_cast<GUI_WindowBase*>(mode))
            CollectTree(*window, out);
        else if (auto* list = dynamic_cast<GUIButtonList*>(mode))
            CollectButtons(*list, out);
        for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows())
            if (!IsLesson(w))
                CollectTree(*w, out);
        // The manual starts a program of the desktop.
        out.erase(std::remove(out.begin(), out.end(), GUI_MainMenu::GetInstance().GetManualButton()), out.end());
        return out;
    }
    static std::vector<GUI_BaseElement*> WindowButtons(const GUI_WindowBase& window)
    {
        std::vector<GUI_BaseElement*> out;
        CollectTree(window, out);
        return out;
    }

    // The centre of every control and pane shown, and where `fine` is given,
    // a grid over it.
    static void CollectPoints(bool held, const GUI_WindowBase& w, std::vector<Point>& out)
    {
        if (!w.visible)
            return;
        for (const GUI_ButtonBase* b : w.GetButtons())
            if (b->visible)
                out.push_back({(b->left + b->right) / 2, (b->top + b->bottom) / 2, KindOf(b), held});
        for (const GUI_WindowBase* child : w.GetChildren()) {
            if (child->visible)
                out.push_back({(child->left + child->right) / 2, (child->top + child->bottom) / 2, KindOf(child), held});
            CollectPoints(held, *child, out);
        }
    }
    static std::vector<Point> Candidates(const GUI_WindowBase* fine)
    {
        std::vector<Point> out;
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        if (auto* window = dynamic_cast<GUI_WindowBase*>(mode)) {
            CollectPoints(false, *window, out);
        } else if (auto* list = dynamic_cast<GUIButtonList*>(mode)) {
            for (const GUI_ButtonBase* b : list->GetButtons())
                if (b->visible)
                    out.push_back({(b->left + b->right) / 2, (b->top + b->bottom) / 2, KindOf(b), false});
        }
        for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows())
            if (!IsLesson(w) && w->visible)
                CollectPoints(w->IsInModalList(), *w, out);
        if (fine)
            for (int y = fine->top + kGridStep / 2; y < fine->bottom; y += kGridStep)
                for (int x = fine->left + kGridStep / 2; x < fine->right; x += kGridStep)
                    out.push_back({x, y, KindOf(fine) + " (a row it draws)", fine->IsInModalList()});
        std::vector<Point> kept;
        for (const Point& p : out)
            if (p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight && p.y > 1)
                kept.push_back(p);
        return kept;
    }

    // The points where the pointer, come from the corner, gets the hand or
    // a hover sound: the controls that answer it now.
    static std::vector<Point> Answering(const GUI_WindowBase* fine)
    {
        std::vector<Point> live;
        for (const Point& p : Candidates(fine)) {
            Rest();
            const int before = Sounds();
            MoveMouse(p.x, p.y);
            if (Cursor() == GUI_Cursor::kHand || Sounds() != before)
                live.push_back(p);
        }
        Rest();
        return live;
    }

    static std::vector<GUI_WindowBase*> Windows()
    {
        std::vector<GUI_WindowBase*> out;
        for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows())
            if (!IsLesson(w))
                out.push_back(w);
        return out;
    }
    static bool Listed(const GUI_WindowBase* w)
    {
        const auto& list = GUI_WindowManager::GetInstance().GetTopLevelWindows();
        return std::find(list.begin(), list.end(), w) != list.end() &&
               !GUI_WindowManager::GetInstance().IsQueuedForDelete(w);
    }

    // Presses a button; returns the window it opened on top (null: none, or
    // the screen changed, which `left` then says).
    GUI_WindowBase* Press(GUI_BaseElement* button, const std::vector<GUI_WindowBase*>& before, bool& left)
    {
        Click(*button);
        // A button that fades the screen first acts when the fade is over.
        for (int k = 0; k < 2000 && (CInput::GetInstance().IsInputBlocked() || GUI_Transition::GetInstance().IsActive());
             ++k) {
            Frames(1);
            SDL_Delay(1);
        }
        SettleTransition();
        Frames(2);
        DropAllLessons();
        left = Game::GetInstance().GetModeId() != m_mode;
        if (left)
            return nullptr;
        GUI_WindowBase* top = nullptr;
        for (GUI_WindowBase* w : Windows())
            if (std::find(before.begin(), before.end(), w) == before.end() && w->visible)
                top = w;
        Rest();
        return top;
    }

    // The two rules for the window just opened over `beneath` (the controls
    // that answered the pointer before it opened).
    void Check(GUI_WindowBase* window, const std::vector<Point>& beneath, const std::string& where)
    {
        const std::string name = where + " > " + KindOf(window);
        ++m_windows;
        std::cout << name << (window->IsInModalList() ? " (holds the input)" : "") << std::endl;
        // Held input: nothing beneath answers, wherever the pointer is (a
        // window that holds the input too is reached by clicks, and may).
        if (window->IsInModalList()) {
            // Another window that holds the input is reached by clicks, and
            // may answer the pointer.
            auto held = [&](const Point& p) {
                for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetModalWindows())
                    if (w->visible && Inside(*w, p.x, p.y))
                        return true;
                return false;
            };
            for (const Point& p : beneath) {
                if (p.held || held(p))
                    continue;
                Rest();
                const int sounds = Sounds();
                MoveMouse(p.x, p.y);
                ++m_probes;
                EXPECT_NE(GUI_Cursor::kHand, Cursor()) << name << ": hand over " << p.what << " at " << p.x << ","
                                                       << p.y << " while it holds the input";
                EXPECT_EQ(sounds, Sounds()) << name << ": " << p.what << " played its sound beneath it";
            }
        }
        // Its corner put over each control beneath it.
        const int homeX = window->left, homeY = window->top;
        GUI_BaseElement home;
        home.SetRect(static_cast<float>(window->left), static_cast<float>(window->top),
                     static_cast<float>(window->right), static_cast<float>(window->bottom));
        for (const Point& p : beneath) {
            if (Inside(home, p.x, p.y))
                continue; // what the window itself has there would answer
            window->MoveTo(static_cast<float>(p.x - kCorner), static_cast<float>(p.y - kCorner));
            Rest();
            const int sounds = Sounds();
            MoveMouse(p.x, p.y);
            if (!Inside(*window, p.x, p.y) || !Listed(window))
                continue; // the window keeps its own place
            ++m_probes;
            EXPECT_NE(GUI_Cursor::kHand, Cursor())
                << name << ": hand through its corner from " << p.what << " at " << p.x << "," << p.y;
            EXPECT_EQ(sounds, Sounds()) << name << ": " << p.what << " at " << p.x << "," << p.y
                                        << " played its sound under it";
        }
        if (Listed(window))
            window->MoveTo(static_cast<float>(homeX), static_cast<float>(homeY));
        Rest();
    }

    // Escape closes the window on top and nothing behind it; a window that
    // is part of its screen says so and is put away by hand.
    void CheckEscape(GUI_WindowBase* window, const std::string& where)
    {
        const std::string name = where + " > " + KindOf(window);
        if (!Listed(window))
            return;
        if (!window->closesOnEscape) {
            std::cout << name << ": part of its screen, Escape is the screen's" << std::endl;
            // The dialogs that say so, each with its reason where it is made;
            // any other dialog closes on Escape.
            static const std::set<std::string> partOfTheirScreen = {
                "GUI_ScenarioDetails", "GUI_EndTurn",         "GUI_CampaignDeployment", "GUI_StatsBrowser",
                "GUI_ScenarioEditorWindow", "GUI_RaceSelector", "GUI_UnlockWindow",     "GUI_SupplyLimits",
                "GUI_ModuleDetails",   "GUI_ModulePicker",    "GUI_ShipBlueprint",      "GUI_ShipDesignSummary",
                "GUI_DesignStats",     "GUI_ChallengeListWindow", "GUI_LoginNameWindow", "GUI_InternetNews",
                "GUI_Inbox"};
            if (dynamic_cast<GUI_Dialog*>(window)) {
                EXPECT_TRUE(partOfTheirScreen.count(KindOf(window))) << name << ": a dialog that Escape does not close";
            }
            m_kept.insert(KindOf(window));
            GUI_WindowManager::GetInstance().CloseWindow(window);
            Frames(1);
            return;
        }
        GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        // What the walk's own clicks opened over it (a row picked moves the
        // map to a planet and shows it) is put away first.
        for (int k = 0; k < 8 && manager.GetTopClosable() && manager.GetTopClosable() != window; ++k) {
            manager.CloseWindow(manager.GetTopClosable());
            Frames(1);
        }
        const GUI_WindowBase* top = manager.GetTopClosable();
        ASSERT_EQ(window, top) << name << " is not the one Escape closes, " << (top ? KindOf(top) : "none") << " is";
        std::vector<GUI_WindowBase*> behind;
        std::vector<std::string> kinds;
        for (GUI_WindowBase* w : Windows())
            if (w != window) {
                behind.push_back(w);
                kinds.push_back(KindOf(w));
            }
        PressKey(SDL_SCANCODE_ESCAPE);
        Frames(1);
        ++m_escapes;
        EXPECT_FALSE(Listed(window)) << name << ": still open after Escape";
        EXPECT_EQ(m_mode, Game::GetInstance().GetModeId()) << name << ": Escape left the screen";
        for (size_t k = 0; k < behind.size(); ++k)
            EXPECT_TRUE(Listed(behind[k])) << name << ": Escape closed " << kinds[k] << " behind it";
        for (GUI_WindowBase* w : Windows())
            EXPECT_NE(behind.end(), std::find(behind.begin(), behind.end(), w))
                << name << ": Escape opened " << KindOf(w) << " instead of closing it";
    }

    // Every control of the screen pressed in turn; each window it opens is
    // checked, and so is each window that window's controls open.
    void Walk(Screen screen)
    {
        Reach(screen);
        if (HasFatalFailure())
            return;
        const std::string where = ScreenName(screen);
        const size_t count = ScreenButtons().size();
        // The screen as reached: what answers the pointer on it.
        const std::vector<Point> beneath = Answering(nullptr);
        for (size_t i = 0; i < count; ++i) {
            std::vector<GUI_BaseElement*> buttons = ScreenButtons();
            if (i >= buttons.size())
                break;
            std::vector<GUI_WindowBase*> before = Windows();
            bool left = false;
            GUI_WindowBase* window = Press(buttons[i], before, left);
            if (left || !window) {
                if (left)
                    Reach(screen);
                else
                    CloseEverything();
                continue;
            }
            // Each kind of window is walked once from each place (a list's
            // rows open the same window for each row).
            if (m_walked.insert(where + " > " + KindOf(window)).second) {
                Check(window, beneath, where);
                WalkWindow(screen, i, window, before, where + " > " + KindOf(window));
            }
            window = ReopenIfGone(screen, i, window, before);
            if (window)
                CheckEscape(window, where);
            // Back to the screen as reached, for the next control.
            if (Game::GetInstance().GetModeId() != m_mode || Windows() != before)
                Reach(screen);
        }
        EXPECT_GT(count, 0u) << where << ": nothing to press";
        RecordProperty("windows", m_windows);
        std::cout << where << ": " << m_windows << " windows, " << m_probes << " covered controls, " << m_escapes
                  << " closed by Escape; part of the screen:";
        for (const std::string& kind : m_kept)
            std::cout << " " << kind;
        std::cout << std::endl;
    }

    // The window as a player uses it: the first row it draws that answers
    // the pointer is picked (buttons that act on a pick come alive). What
    // the pick opens is put away.
    void PickFirstRow(GUI_WindowBase& window, const std::vector<Point>& answering)
    {
        const std::vector<GUI_BaseElement*> buttons = WindowButtons(window);
        for (const Point& p : answering) {
            if (!Inside(window, p.x, p.y))
                continue;
            bool onButton = false;
            for (const GUI_BaseElement* b : buttons)
                onButton = onButton || Inside(*b, p.x, p.y);
            if (onButton)
                continue;
            const std::vector<GUI_WindowBase*> before = Windows();
            ClickAt(p.x, p.y);
            Frames(1);
            for (GUI_WindowBase* w : Windows())
                if (std::find(before.begin(), before.end(), w) == before.end())
                    GUI_WindowManager::GetInstance().CloseWindow(w);
            Rest();
            return;
        }
    }

    // The screen's control `i` pressed again when its window has gone;
    // `before` becomes the screen's windows of the new visit.
    GUI_WindowBase* ReopenIfGone(Screen screen, size_t i, GUI_WindowBase* window, std::vector<GUI_WindowBase*>& before)
    {
        if (Listed(window) && Game::GetInstance().GetModeId() == m_mode)
            return window;
        Reach(screen);
        std::vector<GUI_BaseElement*> buttons = ScreenButtons();
        if (i >= buttons.size())
            return nullptr;
        before = Windows();
        bool left = false;
        return Press(buttons[i], before, left);
    }

    void WalkWindow(Screen screen, size_t opener, GUI_WindowBase* window, std::vector<GUI_WindowBase*>& before,
                    const std::string& where)
    {
        // A question's answers carry out its choice (leave the game, delete
        // a file); they open no window of their own to walk.
        if (dynamic_cast<GUI_ConfirmDialog*>(window) || dynamic_cast<GUI_Message*>(window))
            return;
        const size_t count = WindowButtons(*window).size();
        // The window as opened: what answers the pointer on it and beneath.
        const std::vector<Point> beneath = count ? Answering(window) : std::vector<Point>{};
        for (size_t j = 0; j < count; ++j) {
            window = ReopenIfGone(screen, opener, window, before);
            if (!window)
                return;
            PickFirstRow(*window, beneath);
            if (!Listed(window))
                return;
            std::vector<GUI_BaseElement*> buttons = WindowButtons(*window);
            if (j >= buttons.size())
                return;
            const std::vector<GUI_WindowBase*> under = Windows();
            bool left = false;
            GUI_WindowBase* inner = Press(buttons[j], under, left);
            if (left || !inner)
                continue;
            if (m_walked.insert(where + " > " + KindOf(inner)).second)
                Check(inner, beneath, where);
            CheckEscape(inner, where);
            if (Listed(inner))
                GUI_WindowManager::GetInstance().CloseWindow(inner);
            Frames(1);
        }
    }

    std::unique_ptr<TempDir> m_user;
    int m_mode = 0;
    int m_windows = 0;
    int m_probes = 0;
    int m_escapes = 0;
    std::set<std::string> m_kept;
    std::set<std::string> m_walked;
};

} // namespace

TEST_P(WindowWalk, EveryWindowOpenedOverItsScreenCoversAndEscapeClosesItAlone)
{
    Walk(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowWalk,
                         ::testing::Values(Screen::TITLE, Screen::SCENARIOS, Screen::SUPPLY_DETAILS,
                                           Screen::NEBULA_DETAILS, Screen::SURVIVAL_DETAILS, Screen::DEPLOYMENT,
                                           Screen::DEPLOYMENT_ORDERS, Screen::DESIGNER, Screen::CAMPAIGN,
                                           Screen::CAMPAIGN_SHIPYARD, Screen::BATTLE, Screen::ONLINE,
                                           Screen::OPTIONS),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = ScreenName(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
