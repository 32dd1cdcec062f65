// Every window the screens open, found by pressing every control of each
// screen and of each window so opened (not listed by hand, so a new window
// cannot be missed), is held to the rules every window obeys, in the real
// window at the smallest screen the game picks, a wide low one and a tall
// one, by what the screen shows:
// - a control that shows the hand lights: its picture changes, wherever it
//   stands, in front of or beside each window open; and a button is lit
//   only where the hand is: slid across, it goes dark where its click acts
//   no more;
// - a button takes the click on its label: no pane or grid of its window
//   reaches over its centre (a window's panes are offered a click first);
// - covered controls are inert: with the window's corner over a control
//   that shows the hand or plays its hover sound, the pointer there gets
//   the arrow and no sound, and what shows of the control stays unlit;
//   while the window holds the input, no control beneath it answers the
//   pointer anywhere;
// - the first Escape closes the window opened last (the one in front where
//   two overlap) and nothing behind it: it leaves the screen, the windows
//   behind stay drawn. A window that is part of its screen stays drawn.
// - a window that holds the input, opened over a lesson, takes the first
//   Escape: it leaves the screen and the lesson stays drawn; the second
//   Escape puts the lesson away.
// - a window lies whole on the screen;
// - a modal window is seen whole: nothing of a plain window or of a screen's
//   bar is drawn over it (it looks the same drawn last of all), only what
//   stands in front of it by the rule (a modal window opened after it).
// - the pointer rested on every control of each screen and window: its
//   tooltip covers neither the control (its pixels stay as they were) nor,
//   where the screen leaves a clear place beside it, a neighbouring
//   control; and a grey button says why.
#include "campaign/gui/CampaignScreenGame.h"

#include "app/GUI_Sounds.h"
#include "battle/BattleLauncher.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GSafeFile.h"
#include "engine/GTimer.h"
#include "engine/GHttpClient.h"
#include "frontend/GUI_MainMenu.h"
#include "frontend/GUI_ScenarioDetails.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Dialog.h"
#include "gui/GUI_Fader.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_TooltipPlacement.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/TutorialDefinition.h"
#include "gui/GUI_WindowBase.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_ChallengeListWindow.h"
#include "online/GUI_LoginScreen.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/OnlineJob.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentZone.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Scenario.h"
#include "support/DrawnOver.h"
#include "support/ImageCompare.h"
#include "support/WindowedGame.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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
    // Zoomed in on the homeworld, as a click on it leaves the map: the
    // planet's window open beside it.
    CAMPAIGN_PLANET,
    // The homeworld's shipyard open over the map.
    CAMPAIGN_SHIPYARD,
    BATTLE,
    ONLINE,
    // The challenge list with rows (a long id, a long taunt), as the last
    // visit kept it.
    CHALLENGES,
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
    case Screen::CAMPAIGN_PLANET: return "campaign planet";
    case Screen::CAMPAIGN_SHIPYARD: return "campaign shipyard";
    case Screen::BATTLE: return "battle";
    case Screen::DESIGNER: return "ship designer";
    case Screen::CAMPAIGN: return "campaign map";
    case Screen::ONLINE: return "online menu";
    case Screen::CHALLENGES: return "challenge list";
    case Screen::OPTIONS: return "options";
    }
    return "?";
}

struct Size {
    int width;
    int height;
};

// A long walk is cut into parts, each a test of its own (a CTest entry, a
// process): part `index` of `count` presses its share of the screen's
// controls, each part reaching the screen and finding what answers on it
// itself. The share is a run of controls in their order, or, where the
// controls whose windows cost the most stand side by side (the designer's
// file buttons, the campaign's fleet and its buttons), every count-th control from the index-th on, so that they
// fall into different parts. Every part so keeps well inside the time limit
// on a loaded machine, and parts run side by side.
struct Part {
    int index;
    int count;
    bool inTurn;
};

// The parts of each screen's walk: the screens whose windows open windows
// of their own (the module popup's comparison, the file dialogs' questions,
// a fleet's shipyard) cost the most frames.
int PartsOf(Screen screen)
{
    switch (screen) {
    case Screen::DEPLOYMENT:
    case Screen::DEPLOYMENT_ORDERS:
    case Screen::CAMPAIGN_PLANET:
    case Screen::CAMPAIGN_SHIPYARD: return 3;
    case Screen::DESIGNER: return 4;
    default: return 1;
    }
}
bool PartsTakeInTurn(Screen screen)
{
    return screen == Screen::DESIGNER || screen == Screen::CAMPAIGN_PLANET || screen == Screen::CAMPAIGN_SHIPYARD;
}

// The controls of `count` that a part presses, in order.
std::vector<size_t> ControlsOf(Part part, size_t count)
{
    std::vector<size_t> indices;
    const size_t index = static_cast<size_t>(part.index), parts = static_cast<size_t>(part.count);
    if (part.inTurn) {
        for (size_t i = index; i < count; i += parts)
            indices.push_back(i);
    } else {
        for (size_t i = count * index / parts; i < count * (index + 1) / parts; ++i)
            indices.push_back(i);
    }
    return indices;
}

using WalkParam = std::tuple<Screen, Size, Part>;

std::string KindOf(const GUI_BaseElement* element)
{
    const char* mangled = typeid(*element).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

GRect RectOf(const GUI_BaseElement& e)
{
    return {e.left, e.top, e.right, e.bottom};
}

bool Inside(const GRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool Inside(const GUI_BaseElement& e, int x, int y)
{
    return Inside(RectOf(e), x, y);
}

// A pixel has changed when its channels together moved by more than this:
// Mesa's rounding stays far below it, a highlight far above.
constexpr int kChangeLevel = 30;

// A place the pointer is put, and where what answers there shows it.
struct Point {
    int x;
    int y;
    std::string what; // the kind of control there, for messages
    bool held = false; // it belongs to a window that holds the input too
    GRect area{};      // the control's rectangle, or the band of a row its window draws
    int rank = -2;     // how far in front its window stood (GUI_WindowManager::FrontRank)
    // The row or window the control sits in, which may be what lights.
    GRect around{};
    bool button = false; // a button (its area is its own rectangle)
};

// A part of the screen as one frame showed it, read before it was shown.
struct Shot {
    GRect area{};
    std::vector<uint8_t> rgba;
    int frame = 0; // the game's frame it was read at
};

// Pixels of the area that two pictures of it show differently, by more than
// Mesa's rounding, leaving out those inside `masked` (a window in front).
int Changed(const Shot& a, const Shot& b, const GRect* masked = nullptr)
{
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 0;
    const int width = a.area.Width();
    int n = 0;
    for (int y = a.area.top; y < a.area.bottom; ++y)
        for (int x = a.area.left; x < a.area.right; ++x) {
            if (masked && Inside(*masked, x, y))
                continue;
            const size_t i = (static_cast<size_t>(y - a.area.top) * width + (x - a.area.left)) * 4;
            const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                          std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
            n += d > kChangeLevel;
        }
    return n;
}

int Counted(const GRect& area, const GRect* masked)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += !(masked && Inside(*masked, x, y));
    return n;
}

class GLWindowWalk : public CampaignScreenGame, public ::testing::WithParamInterface<WalkParam> {
protected:
    // Controls of a window that opens others are found on a grid this fine,
    // so that rows it draws itself are met too.
    static constexpr int kGridStep = 24;
    // The window's own corner put over a control: its frame, not a control.
    static constexpr int kCorner = 6;
    // A control lights when at least this many of its pixels change.
    static constexpr int kLitPixels = 4;
    // Half of a lesson frame's pulse (a second), in frames of a 60th.
    static constexpr int kHalfPulseFrames = 30;
    // The step of the pointer sliding across a button: a check box's box,
    // 34 wide, is met at least twice.
    static constexpr int kSlideStep = 16;

    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        m_size = std::get<1>(GetParam());
        m_user = std::make_unique<TempDir>();
        StartWindowedGame(m_user->Path(), m_size.width, m_size.height);
        ASSERT_TRUE(s_started);
        ASSERT_EQ(m_size.width, D3DEngine::GetInstance().GetScreenWidth());
        ASSERT_EQ(m_size.height, D3DEngine::GetInstance().GetScreenHeight());
        // No frame waits for the display: the walk runs as fast as it draws.
        Game::GetInstance().GetFramePacer().SetClock(&m_unheld);
        // Every screen wipe and fade ends on its first frame: the walk looks
        // at settled screens only, and a wipe's frames cost as much to draw
        // as any other.
        GUI_Transition::GetInstance().SetClock(&m_leapingWipe);
        GUI_Fader::GetInstance().SetClock(&m_leapingWipe);
        // The dialogs' scan-line sweep runs on the wall clock: held, a frame
        // read after a tooltip came up differs from the one before only by
        // the tooltip, however slowly a loaded machine draws.
        GUI_Interlace::HoldSweeps(true);
        // The interface's other animations (a caret's blink, a lesson frame's
        // pulse, a picture scrolling) run on the frames: two readings a few
        // frames apart see what a quiet machine shows, however slowly a
        // loaded one draws.
        GTimer::SetDefaultClock(&m_frameClock);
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
        Game::GetInstance().GetFramePacer().SetClock(nullptr);
        GUI_Transition::GetInstance().SetClock(nullptr);
        GUI_Fader::GetInstance().SetClock(nullptr);
        GUI_Interlace::HoldSweeps(false);
        GTimer::SetDefaultClock(nullptr);
        StopGame();
        delete s_cwd;
        s_cwd = nullptr;
    }

    int Width() const { return m_size.width; }
    int Height() const { return m_size.height; }
    // Where the pointer waits between probes: a corner nothing answers in.
    int RestX() const { return Width() - 1; }
    static constexpr int kRestY = 0;
    void Rest() const { MoveMouse(RestX(), kRestY); }
    static int Sounds() { return GUI_Sounds::GetInstance().GetInterfaceSoundsPlayed(); }
    static int Cursor() { return GUI_Cursor::GetInstance().GetKind(); }

    GRect Clip(GRect r) const
    {
        r.left = std::clamp(r.left, 0, Width());
        r.right = std::clamp(r.right, r.left, Width());
        r.top = std::clamp(r.top, 0, Height());
        r.bottom = std::clamp(r.bottom, r.top, Height());
        return r;
    }

    // One frame; its picture of `area` is read just before it is shown.
    Shot FrameReading(const GRect& area) const
    {
        Shot shot;
        shot.area = Clip(area);
        D3DEngine& engine = D3DEngine::GetInstance();
        engine.SetBeforePresent([&shot, &engine] {
            if (shot.area.Width() > 0 && shot.area.Height() > 0)
                engine.GetDevice()->ReadPixels(0, shot.area.left, shot.area.top, shot.area.Width(),
                                               shot.area.Height(), shot.rgba);
        });
        Frames(1);
        engine.SetBeforePresent(nullptr);
        shot.frame = Game::GetInstance().GetFrameCount();
        return shot;
    }
    // The pointer moved to (x, y) and the frame that follows read.
    Shot MoveReading(int x, int y, const GRect& area) const
    {
        PushMouseMove(x, y);
        return FrameReading(area);
    }
    Shot RestReading(const GRect& area) const { return MoveReading(RestX(), kRestY, area); }
    // The pointer put at (x, y) and left there longer than any tooltip
    // waits: the input counts the still frames as each frame's poll does,
    // without drawing them, and the frame that follows is read.
    static constexpr int kStillFrames = 2 * GUI_ButtonBase::kTooltipDelay;
    Shot RestedReading(int x, int y, const GRect& area) const
    {
        PushMouseMove(x, y);
        Frames(1);
        for (int k = 0; k < kStillFrames; ++k)
            CInput::GetInstance().UpdateMousePosition();
        return FrameReading(area);
    }
    Shot Screenful() const { return FrameReading({0, 0, Width(), Height()}); }
    // The area read again as many frames after `last` as `last` was after
    // `first`: what moves there by itself (a lesson frame's pulse, a picture
    // scrolling; the interface's clock runs on the frames) has had as long to
    // move again. Half a pulse at most: a reading kept from long before (the
    // screen read once for many points) waits no longer.
    Shot ReadingAsLongAfter(const Shot& first, const Shot& last) const
    {
        const int wait = std::clamp(last.frame - first.frame, 1, kHalfPulseFrames);
        Frames(wait - 1);
        return FrameReading(last.area);
    }

    // The frame as a picture in QLM_IMAGE_OUT, to see what a failure saw.
    void Keep(const std::string& what) const
    {
        const char* out = std::getenv("QLM_IMAGE_OUT");
        if (!out)
            return;
        const Shot shot = Screenful();
        std::string name = what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        SavePng(std::string(out) + "/walk_" + std::to_string(m_pictures++) + "_" + name.substr(0, 80) + ".png",
                shot.area.Width(), shot.area.Height(), shot.rgba);
    }

    static void CloseEverything()
    {
        DropAllLessons();
        while (GUI_WindowManager::GetInstance().CloseTopModal()) {
        }
        Frames(1);
    }

    // Frames until the map has zoomed onto the planet and its window opened:
    // the zoom's clock leaps, so it ends on its first frame.
    static bool WaitForPlanetWindow()
    {
        for (int k = 0; k < 200 && !GUI_EncounterDetails::GetOpen(); ++k)
            Frames(1);
        return GUI_EncounterDetails::GetOpen() != nullptr;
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
        case Screen::CAMPAIGN_PLANET:
        case Screen::CAMPAIGN_SHIPYARD: {
            StartCampaign("walk");
            // Every zoom (the walk's own, and those its clicks start) ends on
            // its first frame, not after 600 ms of this machine's time.
            ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
            GUI_CampaignMap::Get()->GetZoomer().SetClock(&m_leapingZoom);
            DropAllLessons();
            SIM_CampaignFleet* fleet = AddFleet(Homeworld());
            // Damaged, so that its fleet's window opens the repair yard.
            SIM_CampaignShip* wasp = AddTestShip(fleet, "fed_sample_fighter", "Wasp");
            for (const auto& module : wasp->modules)
                module->damage.push_back({"", 0.5f, 100});
            wasp->RecalculateIntegrity();
            Frames(2);
            if (screen == Screen::CAMPAIGN_PLANET) {
                GUI_CampaignMap* map = GUI_CampaignMap::Get();
                ASSERT_NE(map, nullptr);
                GUI_Encounter* home = map->FindView(Homeworld());
                ASSERT_NE(home, nullptr);
                // The screen's fade over first: the map zooms once it is shown.
                SettleTransition();
                map->GetZoomer().ZoomTo(home);
                ASSERT_TRUE(WaitForPlanetWindow())
                    << "the homeworld's window did not open (zoom state " << map->GetZoomer().state << ")";
                DropAllLessons();
            }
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
        case Screen::CHALLENGES: {
            GetInternet().SetServerUrl("");
            const std::string user = game.GetUserPath(Game::USER);
            ASSERT_TRUE(WriteFileAtomically(user + "/web/qlmcdu", "Walker"));
            SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
            db.SetFolder(user + "/web/challenges");
            // Rows of every kind a column holds: the longest id a record
            // takes, a taunt longer than its column, names and a map that
            // fill theirs, and a plain one.
            std::string rows;
            rows += "##," + std::string(64, '7') + ",Annabelle Longname,Walker,\"" + std::string(40, 'w') +
                    " taunts on and on past the end of its column and into a tooltip\",3,10,0,4.00,2.00,"
                    "\"The Very Long Nebula of Forgotten Fleets\",2026-12-01,\"federation\",\n";
            rows += "##,42,Ann,all,\"short\",0,0,0,1.00,2.00,\"Arena\",2026-12-02,\"federation\",\n";
            ASSERT_TRUE(WriteFileAtomically(db.GetPath(), rows));
            db.Clear();
            for (const char* filter : GUI_ChallengeListWindow::kFilterOptions)
                SIM_Options::GetInstance().SetValue(filter, 1.0f);
            game.SetMode(GUI_ChallengeList::kModeId);
            Frames(2);
            break;
        }
        case Screen::OPTIONS:
            Click(*GUI_MainMenu::GetInstance().GetOptionsButton());
            SettleTransition();
            break;
        }
        SettleTransition();
        DropAllLessons();
        m_mode = game.GetModeId();
        Rest();
        Frames(1);
    }

    // What a player can press: the screen's own buttons and those of every
    // shown window and its panes, and the rows and icons among the panes
    // (lessons aside), in a fixed order.
    bool OnScreen(const GUI_BaseElement& e) const
    {
        return e.width > 0 && e.height > 0 && e.left >= 0 && e.top >= 0 && e.right <= Width() &&
               e.bottom <= Height();
    }
    void CollectButtons(const GUIButtonList& list, std::vector<GUI_BaseElement*>& out) const
    {
        for (GUI_ButtonBase* b : list.GetButtons())
            if (b->visible && b->enabled && OnScreen(*b))
                out.push_back(b);
    }
    void CollectTree(const GUI_WindowBase& window, std::vector<GUI_BaseElement*>& out) const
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
    std::vector<GUI_BaseElement*> ScreenButtons() const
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
    std::vector<GUI_BaseElement*> WindowButtons(const GUI_WindowBase& window) const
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
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        for (const GUI_ButtonBase* b : w.GetButtons())
            if (b->visible)
                out.push_back({(b->left + b->right) / 2, (b->top + b->bottom) / 2, KindOf(b), held, RectOf(*b),
                               manager.FrontRank(&w), RectOf(w), true});
        for (const GUI_WindowBase* child : w.GetChildren()) {
            if (child->visible)
                out.push_back({(child->left + child->right) / 2, (child->top + child->bottom) / 2, KindOf(child), held,
                               RectOf(*child), manager.FrontRank(child), RectOf(w)});
            CollectPoints(held, *child, out);
        }
    }
    std::vector<Point> Candidates(const GUI_WindowBase* fine) const
    {
        std::vector<Point> out;
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        if (auto* window = dynamic_cast<GUI_WindowBase*>(mode)) {
            CollectPoints(false, *window, out);
        } else if (auto* list = dynamic_cast<GUIButtonList*>(mode)) {
            for (const GUI_ButtonBase* b : list->GetButtons())
                if (b->visible)
                    out.push_back({(b->left + b->right) / 2, (b->top + b->bottom) / 2, KindOf(b), false, RectOf(*b),
                                   manager.FrontRank(nullptr), GRect{}, true});
        }
        for (GUI_WindowBase* w : manager.GetTopLevelWindows())
            if (!IsLesson(w) && w->visible)
                CollectPoints(w->IsInModalList(), *w, out);
        // The grid finds what the window draws itself; a control of its
        // own is met at its centre already.
        std::vector<GRect> own;
        if (fine) {
            std::vector<GUI_BaseElement*> controls;
            CollectTree(*fine, controls);
            for (const GUI_BaseElement* e : controls)
                own.push_back(RectOf(*e));
        }
        if (fine)
            for (int y = fine->top + kGridStep / 2; y < fine->bottom; y += kGridStep)
                for (int x = fine->left + kGridStep / 2; x < fine->right; x += kGridStep) {
                    bool onControl = false;
                    for (const GRect& r : own)
                        onControl = onControl || Inside(r, x, y);
                    if (!onControl)
                        out.push_back({x, y, KindOf(fine) + " (a row it draws)", fine->IsInModalList(),
                                       {fine->left, y - kGridStep / 2, fine->right, y + kGridStep / 2},
                                       manager.FrontRank(fine)});
                }
        std::vector<Point> kept;
        for (Point& p : out) {
            p.area = Clip(p.area);
            p.around = Clip(p.around);
            if (p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height() && p.y > 1 && !(p.x == RestX() && p.y == kRestY))
                kept.push_back(p);
        }
        return kept;
    }

    // The points where the pointer, come from the corner, gets the hand or
    // a hover sound: the controls that answer it now. Each that shows the
    // hand lights: the player sees what the hand promises. With a window
    // given, its own controls and those that answered before it opened
    // (`before`) are tried; nothing else can have come alive.
    std::vector<Point> Answering(const GUI_WindowBase* window, const std::vector<Point>* before,
                                 const std::string& where)
    {
        const int firstFrame = Game::GetInstance().GetFrameCount();
        std::vector<Point> tried;
        const int rank = GUI_WindowManager::GetInstance().FrontRank(window);
        for (const Point& p : Candidates(window)) {
            bool answered = !before;
            for (size_t k = 0; before && k < before->size() && !answered; ++k)
                answered = (*before)[k].x == p.x && (*before)[k].y == p.y && (*before)[k].what == p.what;
            // What the window stands over is the window's there.
            const bool under = window && p.rank < rank && Inside(*window, p.x, p.y);
            if (p.rank == rank || (answered && !under))
                tried.push_back(p);
        }
        // The screen at rest once; then the pointer goes from point to point.
        const Shot screen = RestReading({0, 0, Width(), Height()});
        std::vector<Point> live;
        for (const Point& p : tried) {
            Shot rest;
            Crop(screen, p.area, rest);
            const int before = Sounds();
            Shot over = MoveReading(p.x, p.y, p.area);
            const bool hand = Cursor() == GUI_Cursor::kHand;
            if (!hand && Sounds() == before)
                continue;
            live.push_back(p);
            if (!hand)
                continue;
            ++m_lit;
            int changed = Changed(rest, over);
            if (changed < kLitPixels) {
                // A highlight that comes on a frame late.
                over = FrameReading(p.area);
                changed = Changed(rest, over);
            }
            if (changed < kLitPixels && p.around.Width() > 0)
                changed = LitAround(p);
            if (changed < kLitPixels)
                Keep(where + " unlit " + p.what);
            EXPECT_GE(changed, kLitPixels) << where << ": " << p.what << " at " << p.x << "," << p.y
                                           << " shows the hand but its picture does not change";
        }
        // Each button of the window (or screen) the other way round: lit only
        // where the hand is. A button is slid across once in the walk: the
        // windows opened later change nothing of where its click acts.
        for (const Point& p : tried)
            if (p.button && (!window || p.rank == rank) &&
                m_slid.insert(p.what + "@" + std::to_string(p.area.left) + "," + std::to_string(p.area.top) + "," +
                              std::to_string(p.area.right) + "," + std::to_string(p.area.bottom))
                    .second) {
                Shot rest;
                Crop(screen, p.area, rest);
                SlideAcross(p, rest, where);
            }
        Rest();
        if (std::getenv("QLM_TEST_WALK_TRACE"))
            std::cout << "answering " << where << ": " << tried.size() << " points tried, " << live.size()
                      << " answered, " << Game::GetInstance().GetFrameCount() - firstFrame << " frames" << std::endl;
        m_answerFrames += Game::GetInstance().GetFrameCount() - firstFrame;
        CheckButtonsTakeTheirClicks(window, where);
        CheckTooltips(window, where);
        return live;
    }

    // ---- A button takes the click on its label ----

    // A window's child windows are offered a click before its buttons: a
    // child that reaches over a button's centre (a grid grown past its
    // room, a pane laid over the button row) takes the button's click.
    void CheckButtonsTakeTheirClicks(const GUI_WindowBase* window, const std::string& where)
    {
        const GUI_WindowBase* root = window ? window : dynamic_cast<const GUI_WindowBase*>(Game::GetInstance().GetMode());
        if (root)
            CheckButtonsUncovered(*root, where);
    }
    void CheckButtonsUncovered(const GUI_WindowBase& w, const std::string& where)
    {
        if (!w.visible)
            return;
        for (const GUI_ButtonBase* b : w.GetButtons()) {
            if (!b->visible)
                continue;
            const int x = (b->left + b->right) / 2, y = (b->top + b->bottom) / 2;
            if (const GUI_WindowBase* over = ChildTakingClickAt(w, x, y)) {
                Keep(where + " " + KindOf(b) + " covered");
                ADD_FAILURE() << where << ": " << KindOf(b) << " \"" << ButtonText(*b) << "\" at " << x << "," << y
                              << " in " << KindOf(&w) << " lies under " << KindOf(over) << " (" << over->left << ","
                              << over->top << ")-(" << over->right << "," << over->bottom
                              << "), which takes its click first";
            }
        }
        for (const GUI_WindowBase* child : w.GetChildren())
            CheckButtonsUncovered(*child, where);
    }
    static const GUI_WindowBase* ChildTakingClickAt(const GUI_WindowBase& w, int x, int y)
    {
        for (const GUI_WindowBase* child : w.GetChildren()) {
            if (!child->visible)
                continue;
            if (const GUI_WindowBase* deeper = ChildTakingClickAt(*child, x, y))
                return deeper;
            for (const GUI_ButtonBase* b : child->GetButtons())
                if (b->visible && b->TakesClickAt(static_cast<float>(x), static_cast<float>(y)))
                    return child;
            if ((child->swallowsClicks || child->raisesOnClick) && Inside(*child, x, y))
                return child;
        }
        return nullptr;
    }
    static std::string ButtonText(const GUI_ButtonBase& b)
    {
        if (const auto* text = dynamic_cast<const GUI_ButtonText*>(&b))
            return text->GetText();
        return "";
    }

    // ---- Tooltips: beside their control, and a grey button says why ----

    // A control as the tooltips see it: a button (as far as its skin
    // reaches), or a pane with nothing in it to press (a row, an icon, a
    // planet), shown and no backdrop.
    struct Control {
        GRect rect;
        const GUI_BaseElement* element;
        int rank;
        bool lesson;
        bool held;  // in a window that holds the input
        bool moves; // moves with a world view (a planet): no neighbour to keep clear of
    };
    void CollectControls(const GUI_WindowBase& w, bool lesson, bool held, bool moves, std::vector<Control>& out) const
    {
        if (!w.visible)
            return;
        moves = moves || w.MovesWithItsView();
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        for (const GUI_ButtonBase* b : w.GetButtons())
            if (b->visible)
                out.push_back({b->GetSkinBox(), b, manager.FrontRank(&w), lesson, held, moves});
        for (const GUI_WindowBase* child : w.GetChildren()) {
            if (child->visible &&
                ((child->GetChildren().empty() && child->GetButtons().empty()) || child->IsOneControl() ||
                 dynamic_cast<const GUI_ScrollingWindow*>(child)))
                out.push_back({RectOf(*child), child, manager.FrontRank(child), lesson, held,
                               moves || child->MovesWithItsView()});
            CollectControls(*child, lesson, held, moves, out);
        }
    }
    std::vector<Control> ControlsShown() const
    {
        std::vector<Control> all;
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        if (auto* window = dynamic_cast<GUI_WindowBase*>(mode))
            CollectControls(*window, false, false, false, all);
        else if (auto* list = dynamic_cast<GUIButtonList*>(mode))
            for (const GUI_ButtonBase* b : list->GetButtons())
                if (b->visible)
                    all.push_back({b->GetSkinBox(), b, manager.FrontRank(nullptr), false, false, false});
        for (GUI_WindowBase* w : manager.GetTopLevelWindows())
            CollectControls(*w, IsLesson(w), w->IsInModalList(), false, all);
        std::vector<Control> out;
        for (const Control& c : all) {
            const GRect& r = c.rect;
            const bool backdrop = r.Width() * 4 > Width() * 3 && r.Height() * 4 > Height() * 3;
            if (r.Width() > 0 && r.Height() > 0 && r.right > 0 && r.bottom > 0 && r.left < Width() &&
                r.top < Height() && !backdrop)
                out.push_back(c);
        }
        return out;
    }
    static bool Overlaps(const GRect& a, const GRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    static bool Holds(const GRect& outer, const GRect& inner)
    {
        return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
               outer.bottom >= inner.bottom;
    }
    // Whether a frame of fw x fh has a place on the screen beside `own`
    // (4 to 120 pixels off one of its sides, along it) that meets none of
    // `others`: searched over every such place, 2 pixels apart.
    bool ClearPlaceBeside(const GRect& own, int fw, int fh, const std::vector<GRect>& others) const
    {
        auto clear = [&](const GRect& f) {
            if (f.left < 0 || f.top < 0 || f.right > Width() || f.bottom > Height() || Overlaps(f, own))
                return false;
            for (const GRect& o : others)
                if (Overlaps(f, o))
                    return false;
            return true;
        };
        for (int gap = 4; gap <= GUI_TooltipPlacement::kFarthest; gap += 2) {
            for (int x = own.left - fw + 1; x < own.right; x += 2) {
                if (clear({x, own.bottom + gap, x + fw, own.bottom + gap + fh}) ||
                    clear({x, own.top - gap - fh, x + fw, own.top - gap}))
                    return true;
            }
            for (int y = own.top - fh + 1; y < own.bottom; y += 2) {
                if (clear({own.right + gap, y, own.right + gap + fw, y + fh}) ||
                    clear({own.left - gap - fw, y, own.left - gap, y + fh}))
                    return true;
            }
        }
        return false;
    }

    // The pointer rested on each control of the window (of the screen when
    // null) that has not been met before: where a tooltip comes up, its
    // frame (as far round its box as it draws) leaves the control's pixels as they
    // were and keeps off the control, and off the controls around it and
    // the lessons' buttons wherever a clear place beside it exists; a grey
    // button's tooltip is its reason.
    void CheckTooltips(const GUI_WindowBase* window, const std::string& where)
    {
        const int firstFrame = Game::GetInstance().GetFrameCount();
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        const int rank = manager.FrontRank(window);
        const std::vector<Control> shown = ControlsShown();
        // While a window holds the input, nothing beneath it answers the pointer.
        const bool modalUp = !manager.GetModalWindows().empty();
        for (const Control& c : shown) {
            if (c.lesson || (window && c.rank != rank) || (modalUp && !c.held))
                continue;
            const GRect ownAtRest = Clip(c.rect);
            const int x = (ownAtRest.left + ownAtRest.right) / 2, y = (ownAtRest.top + ownAtRest.bottom) / 2;
            if (ownAtRest.Width() <= 0 || ownAtRest.Height() <= 0 || (x == RestX() && y == kRestY))
                continue;
            // What stands in front of it there takes the pointer.
            bool covered = false;
            for (const GUI_WindowBase* w : Windows())
                covered = covered || (w->visible && manager.FrontRank(w) > c.rank && Inside(*w, x, y));
            if (covered || !m_tipped.insert(KindOf(c.element) + "@" + std::to_string(ownAtRest.left) + "," +
                                            std::to_string(ownAtRest.top) + "," + std::to_string(ownAtRest.right) +
                                            "," + std::to_string(ownAtRest.bottom))
                                .second)
                continue;
            const auto* button = dynamic_cast<const GUI_ButtonBase*>(c.element);
            const bool grey = button && button->IsGrey();
            const std::string at = where + ": " + KindOf(c.element) + " at " + std::to_string(x) + "," +
                                   std::to_string(y);
            Rest();
            Frames(1);
            const Shot before = MoveReading(x, y, {0, 0, Width(), Height()});
            const Shot after = RestedReading(x, y, {0, 0, Width(), Height()});
            ++m_tooltipsRested;
            const GUI_Tooltip* tip = GUI_Tooltip::GetLastShown();
            // A tooltip of something else (a pick's prompt) is not this control's.
            const bool its = tip && Inside(tip->GetOwnerRect(), x, y);
            if (grey) {
                EXPECT_FALSE(button->GetDisabledReason().empty()) << at << " is grey and gives no reason";
                EXPECT_TRUE(its && tip->GetLines() == std::vector<std::string>{button->GetDisabledReason()})
                    << at << " is grey and its reason does not show on hover";
                if (!its || button->GetDisabledReason().empty())
                    Keep(at + " grey without a reason");
            }
            if (!its)
                continue;
            ++m_tooltipsShown;
            constexpr int kFrame = GUI_TooltipPlacement::kFrame;
            const GRect frame{tip->left - kFrame, tip->top - kFrame, tip->right + kFrame, tip->bottom + kFrame};
            // The controls where they stand now (a map may have scrolled
            // while the pointer rested at its edge).
            const std::vector<Control> now = ControlsShown();
            GRect own = ownAtRest;
            for (const Control& n : now)
                if (n.element == c.element)
                    own = Clip(n.rect);
            std::vector<GRect> others;
            std::vector<std::string> kinds;
            for (const Control& n : now)
                if (!n.moves && !Holds(n.rect, own) && !Holds(own, n.rect)) {
                    others.push_back(n.rect);
                    kinds.push_back(KindOf(n.element));
                }
            const bool roomBeside = ClearPlaceBeside(own, frame.Width(), frame.Height(), {});
            if (Overlaps(frame, own) && roomBeside) {
                Keep(at + " tooltip over it");
                ADD_FAILURE() << at << ": its tooltip (" << frame.left << "," << frame.top << "," << frame.right
                              << "," << frame.bottom << ") stands over it";
            }
            // Its pixels stay as the pointer left them, but for what moves
            // there by itself (a control that moved is read by its place).
            Shot a, b;
            Crop(before, own, a);
            Crop(after, own, b);
            const bool stayed = own.left == ownAtRest.left && own.top == ownAtRest.top &&
                                own.right == ownAtRest.right && own.bottom == ownAtRest.bottom;
            const int changed = Changed(a, b);
            if (stayed && changed >= kLitPixels) {
                Shot again;
                Crop(ReadingAsLongAfter(before, after), own, again);
                const bool moves = Changed(b, again) >= kLitPixels;
                if (!moves && roomBeside) {
                    Keep(at + " tooltip covers it");
                    ADD_FAILURE() << at << ": " << changed << " of its pixels changed as its tooltip came up";
                }
            }
            for (size_t k = 0; k < others.size(); ++k)
                if (Overlaps(frame, others[k]) && ClearPlaceBeside(own, frame.Width(), frame.Height(), others)) {
                    Keep(at + " tooltip over " + kinds[k]);
                    ADD_FAILURE() << at << ": its tooltip stands over " << kinds[k] << " at " << others[k].left
                                  << "," << others[k].top << " where a clear place beside it exists";
                    break;
                }
        }
        Rest();
        m_tooltipFrames += Game::GetInstance().GetFrameCount() - firstFrame;
    }

    // The pointer slid along a button's middle row, a frame at each step, as
    // a hand moves across it: where it has the hand the button lights (a
    // check box's box is met so, its middle being on its label), and
    // wherever it has just had the hand and now has none (no click acts
    // there, as on a check box's label beside its box) the button looks as
    // at rest. A light there promises a click that does nothing. What stands
    // in front of the button there is not the button's.
    void SlideAcross(const Point& p, const Shot& rest, const std::string& where)
    {
        const int rank = p.rank;
        bool hadHand = false;
        for (int x = p.area.left + kSlideStep / 2; x < p.area.right; x += kSlideStep) {
            bool covered = false;
            for (const GUI_WindowBase* w : Windows())
                covered = covered ||
                          (w->visible && GUI_WindowManager::GetInstance().FrontRank(w) > rank && Inside(*w, x, p.y));
            if (covered) {
                hadHand = false;
                continue;
            }
            Shot over = MoveReading(x, p.y, p.area);
            ++m_slides;
            const bool hand = Cursor() == GUI_Cursor::kHand;
            const bool cameFromHand = hadHand;
            hadHand = hand;
            if (hand && !cameFromHand) {
                // Where the hand first comes, the button lights (a frame late
                // at most).
                if (Changed(rest, over) < kLitPixels)
                    over = FrameReading(p.area);
                if (Changed(rest, over) < kLitPixels) {
                    const std::string at = where + ": " + p.what + " at " + std::to_string(x) + "," + std::to_string(p.y);
                    Keep(at + " unlit");
                    ADD_FAILURE() << at << " shows the hand but its picture does not change";
                    return;
                }
            }
            if (hand || !cameFromHand || Changed(rest, over) < kLitPixels)
                continue;
            // Lit, or something there moves by itself: the rest looked at again.
            const Shot again = RestReading(p.area);
            if (Changed(rest, again) >= kLitPixels)
                return;
            const std::string at = where + ": " + p.what + " at " + std::to_string(x) + "," + std::to_string(p.y);
            Keep(at + " lit without the hand");
            ADD_FAILURE() << at << ": lit where the pointer has no hand and a click does nothing ("
                          << Changed(rest, over) << " pixels changed)";
            return;
        }
    }

    // What lights may be the row or the window the control sits in (a
    // row lights under its icon). Looked at twice at rest, so that what
    // moves there by itself is not taken for it; the pixels changed under
    // the pointer beyond both rests.
    int LitAround(const Point& p) const
    {
        const Shot rest = RestReading(p.around);
        MoveReading(p.x, p.y, p.around);
        const Shot over = FrameReading(p.around);
        const Shot again = RestReading(p.around);
        if (Changed(rest, again) >= kLitPixels)
            return std::max(Changed(rest, over), kLitPixels); // it moves by itself: nothing to tell
        return std::min(Changed(rest, over), Changed(again, over));
    }

    std::vector<GUI_WindowBase*> Windows() const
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
        return PressKeeping(button, before, left, false);
    }
    // The same; with `keepLessons` a lesson open before stays (those the
    // press opens go with the rest once the game has dropped its lessons).
    GUI_WindowBase* PressKeeping(GUI_BaseElement* button, const std::vector<GUI_WindowBase*>& before, bool& left,
                                 bool keepLessons)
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
        if (!keepLessons)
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

    // Whether Escape's check over a lesson is due for the window: it holds
    // the input and Escape closes it (once a kind of window on each screen).
    bool DueOverLesson(const GUI_WindowBase* window, const std::string& where) const
    {
        return window && window->IsInModalList() && window->closesOnEscape &&
               !m_overLesson.count(where + " > " + KindOf(window));
    }

    // A lesson open, then the window opened by its control over it, as a
    // player meets a question while a lesson speaks: the first Escape is
    // the window's (it leaves the screen, the lesson stays drawn), the
    // second the lesson's. The screen stands as `before` had it, the window
    // closed again; `opener` is the control that opened it.
    void CheckEscapeOverLesson(GUI_BaseElement* opener, const std::vector<GUI_WindowBase*>& before,
                               const std::string& kind, const std::string& where)
    {
        if (!m_overLesson.insert(where + " > " + kind).second)
            return;
        const std::string name = where + " > " + kind + " over a lesson";
        static TutorialDefinition definition{"WALK_LESSON", "A lesson", -1.0f, -1.0f, true, false, "", "",
                                             "A lesson the player has not put away yet.", false};
        GUI_TutorialWindow* lesson = GUI_TutorialWindow::Open(&definition);
        ASSERT_NE(lesson, nullptr);
        Frames(2);
        // Where it stood over the control, it goes to the other half.
        const int ox = (opener->left + opener->right) / 2, oy = (opener->top + opener->bottom) / 2;
        if (Inside(*lesson, ox, oy))
            lesson->MoveTo(static_cast<float>(lesson->left),
                           static_cast<float>(oy < Height() / 2 ? Height() - lesson->height - 4 : 4));
        Frames(1);
        bool left = false;
        GUI_WindowBase* window = PressKeeping(opener, before, left, true);
        const auto& lessons = GUI_TutorialWindow::GetOpenWindows();
        const bool lessonOpen = std::find(lessons.begin(), lessons.end(), lesson) != lessons.end();
        EXPECT_FALSE(left) << name << ": the control left the screen";
        EXPECT_TRUE(window && KindOf(window) == kind && window->IsInModalList())
            << name << ": its control opened " << (window ? KindOf(window) : "nothing") << " with the lesson up";
        EXPECT_TRUE(lessonOpen) << name << ": the lesson went as the window opened";
        if (left || !window || KindOf(window) != kind || !lessonOpen) {
            DropAllLessons();
            if (window && Listed(window))
                GUI_WindowManager::GetInstance().CloseWindow(window);
            Frames(1);
            return;
        }
        ++m_overLessonEscapes;
        const GRect lessonPlace = Clip(RectOf(*lesson));
        const GRect gone = Clip(RectOf(*window));
        Rest();
        const Shot shown = Screenful();
        PressKey(SDL_SCANCODE_ESCAPE);
        const Shot after = Screenful();
        EXPECT_EQ(Game::GetInstance().GetModeId(), m_mode) << name << ": Escape left the screen";
        EXPECT_FALSE(Listed(window)) << name << ": the lesson took Escape, the window stayed";
        EXPECT_TRUE(std::find(lessons.begin(), lessons.end(), lesson) != lessons.end())
            << name << ": Escape closed the lesson behind the window";
        if (std::find(lessons.begin(), lessons.end(), lesson) != lessons.end()) {
            // The lesson is drawn as before, where it stood or where it went
            // once the window no longer asks it to keep clear; where the
            // window was and the lesson is not, the screen behind shows.
            const GRect lessonNow = Clip(RectOf(*lesson));
            Shot a, b;
            if (lessonNow.Width() == lessonPlace.Width() && lessonNow.Height() == lessonPlace.Height()) {
                Crop(shown, lessonPlace, a);
                Crop(after, lessonNow, b);
                const int total = Counted(lessonPlace, nullptr);
                const int changed = Changed(a, b);
                if (changed * 2 > total)
                    Keep(name + " lesson not drawn");
                EXPECT_LE(changed * 2, total) << name << ": the lesson is no longer drawn after Escape (" << changed
                                              << " of " << total << " pixels changed)";
            } else {
                // It took back a wider or narrower shape once the window no
                // longer asked for room: drawn where it stands now, as the
                // same screen without it shows.
                lesson->visible = false;
                const Shot bare = Screenful();
                lesson->visible = true;
                Frames(1);
                Crop(after, lessonNow, a);
                Crop(bare, lessonNow, b);
                const int total = Counted(lessonNow, nullptr);
                const int drawn = Changed(a, b);
                if (drawn * 2 < total)
                    Keep(name + " lesson not drawn");
                EXPECT_GE(drawn * 2, total) << name << ": the lesson is no longer drawn after Escape (" << drawn
                                            << " of " << total << " of its pixels differ from the screen without it)";
            }
            Crop(shown, gone, a);
            Crop(after, gone, b);
            const int around = Counted(gone, &lessonPlace);
            const int cleared = Changed(a, b, &lessonPlace);
            EXPECT_GE(cleared * 10, around) << name << ": the window stayed drawn after Escape (" << cleared
                                            << " of " << around << " pixels changed)";
            PressKey(SDL_SCANCODE_ESCAPE);
            EXPECT_TRUE(lessons.empty()) << name << ": the second Escape left the lesson up";
        }
        DropAllLessons();
        // A lesson over the battle held its clock: it runs on as before.
        GUI_Tutorial::GetInstance().ResumeBattleAfterLesson();
        Frames(1);
    }

    // The pointer at a control that the window stands over (or, while the
    // window holds the input, anywhere beneath it): no hand, no sound, and
    // what shows of the control does not light.
    void ProbeCovered(const GUI_WindowBase& window, const Point& p, const Shot& rest, const std::string& name,
                      const char* how)
    {
        const GRect cover = RectOf(window);
        const int sounds = Sounds();
        const Shot over = MoveReading(p.x, p.y, p.area);
        ++m_probes;
        const std::string where = name + ": " + p.what + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_NE(GUI_Cursor::kHand, Cursor()) << where << ": hand " << how;
        EXPECT_EQ(sounds, Sounds()) << where << ": played its sound " << how;
        if (Changed(rest, over, &cover) < kLitPixels)
            return;
        // Lit, or something there moves by itself: looked at again as long
        // after, the pointer still there, then the rest again.
        if (Changed(over, ReadingAsLongAfter(rest, over), &cover) >= kLitPixels)
            return;
        const Shot again = RestReading(p.area);
        if (Changed(rest, again, &cover) >= kLitPixels)
            return;
        Keep(where + " lit " + how);
        ADD_FAILURE() << where << ": lit " << how << " (" << Changed(rest, over, &cover) << " of "
                      << Counted(p.area, &cover) << " pixels showing changed)";
    }

    // The first row of each list shown beneath the windows holding the
    // input (a pane of controls of its own, at least three times as wide as
    // high), a point in the middle of each stretch of it as wide as the
    // grid's step: every column of the row is met.
    std::vector<Point> RowColumns() const
    {
        std::vector<Point> out;
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        std::vector<const GUI_WindowBase*> lists;
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        if (auto* own = dynamic_cast<GUI_WindowBase*>(mode))
            lists.push_back(own);
        for (const GUI_WindowBase* w : manager.GetTopLevelWindows())
            if (!IsLesson(w) && !w->IsInModalList())
                lists.push_back(w);
        std::function<void(const GUI_WindowBase&)> visit = [&](const GUI_WindowBase& parent) {
            if (!parent.visible)
                return;
            bool rowMet = false;
            for (const GUI_WindowBase* child : parent.GetChildren()) {
                const bool row = child->visible && OnScreen(*child) && child->width >= 3 * child->height &&
                                 (!child->GetButtons().empty() || !child->GetChildren().empty());
                if (row && !rowMet) {
                    rowMet = true;
                    const int y = (child->top + child->bottom) / 2;
                    for (int x = child->left + kGridStep / 2; x < child->right; x += kGridStep)
                        out.push_back({x, y, KindOf(child) + " (a column of a row)", false,
                                       Clip({x - 300, y - 250, x + 300, y + 250}), manager.FrontRank(child)});
                }
                if (!row)
                    visit(*child);
            }
        };
        for (const GUI_WindowBase* w : lists)
            visit(*w);
        return out;
    }

    // The pointer rested at a point beneath a window that holds the input:
    // nothing around it changes (no tooltip, no light), in front of the
    // window or beside it.
    void ProbeRested(const GUI_WindowBase& window, const Point& p, const std::string& name)
    {
        const GRect cover = RectOf(window);
        const Shot rest = RestReading(p.area);
        const Shot over = RestedReading(p.x, p.y, p.area);
        ++m_rests;
        if (Changed(rest, over, &cover) < kLitPixels)
            return;
        // Something there moves by itself: the rest looked at again.
        const Shot again = RestReading(p.area);
        if (Changed(rest, again, &cover) >= kLitPixels)
            return;
        const std::string where = name + ": " + p.what + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
        Keep(where + " answered a rest");
        ADD_FAILURE() << where << ": the pointer resting there changed " << Changed(rest, over, &cover)
                      << " pixels while the window holds the input";
    }

    // A modal window, as opened with the pointer at rest, looks the same
    // drawn last of all: no plain window, bar or panel of its screen stands
    // over it. Only a modal window in front of it (opened after it) or a
    // lesson may.
    void CheckSeenWhole(GUI_WindowBase& window, const std::string& name)
    {
        Rest();
        Frames(1);
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        const int rank = manager.FrontRank(&window);
        std::vector<GRect> mayCover;
        for (const GUI_WindowBase* w : manager.GetTopLevelWindows())
            if (w != &window && w->visible && manager.FrontRank(w) > rank &&
                (w->IsModal() || w->IsInModalList() || w->StaysOnTop()))
                mayCover.push_back(RectOf(*w));
        const int over = PixelsDrawnOver(window, mayCover);
        ++m_wholes;
        if (over > kLitPixels)
            Keep(name + " drawn over");
        EXPECT_LE(over, kLitPixels) << name << ": " << over << " of its pixels at (" << window.left << ","
                                    << window.top << ")-(" << window.right << "," << window.bottom
                                    << ") are covered by something drawn after it";
    }

    // The rules for the window just opened over `beneath` (the controls
    // that answered the pointer before it opened).
    void Check(GUI_WindowBase* window, const std::vector<Point>& beneath, const std::string& where)
    {
        const std::string name = where + " > " + KindOf(window);
        const int firstFrame = Game::GetInstance().GetFrameCount();
        ++m_windows;
        std::cout << name << (window->IsInModalList() ? " (holds the input)" : "") << std::endl;
        GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        // Whole on the screen: its title, close button and lowest buttons too.
        EXPECT_TRUE(window->left >= 0 && window->top >= 0 && window->right <= Width() && window->bottom <= Height())
            << name << " reaches past the screen: (" << window->left << "," << window->top << ")-(" << window->right
            << "," << window->bottom << ")";
        if (window->IsModal() || window->IsInModalList())
            CheckSeenWhole(*window, name);
        // Held input: nothing beneath answers, wherever the pointer is (a
        // window that holds the input too is reached by clicks, and may).
        if (window->IsInModalList()) {
            auto held = [&](const Point& p) {
                for (GUI_WindowBase* w : manager.GetModalWindows())
                    if (w->visible && Inside(*w, p.x, p.y))
                        return true;
                return false;
            };
            // The screen at rest once; then the pointer goes from point to point.
            const Shot screen = RestReading({0, 0, Width(), Height()});
            for (const Point& p : beneath)
                if (!p.held && !held(p)) {
                    Shot rest;
                    Crop(screen, p.area, rest);
                    ProbeCovered(*window, p, rest, name, "while the window holds the input");
                }
            // The pointer rested on each column of a row beneath: no tooltip
            // of the row's shows, nor anything else near the pointer.
            for (const Point& p : RowColumns())
                if (!held(p))
                    ProbeRested(*window, p, name);
        }
        // Its corner put over each control behind it.
        const int homeX = window->left, homeY = window->top;
        const GRect home = RectOf(*window);
        const int rank = manager.FrontRank(window);
        for (const Point& p : beneath) {
            if (Inside(home, p.x, p.y) || p.rank >= rank)
                continue; // what the window itself has there, or what stands in front of it, answers
            window->MoveTo(static_cast<float>(p.x - kCorner), static_cast<float>(p.y - kCorner));
            const Shot rest = RestReading(p.area);
            // The window keeps its own place, or its corner would take it
            // past the screen's edge (it is kept on the screen).
            if (!Inside(*window, p.x, p.y) || !Listed(window) || window->left != p.x - kCorner ||
                window->top != p.y - kCorner)
                continue;
            bool inFront = false; // a window in front of this one (a dialog over a plain window) answers there
            for (const GUI_WindowBase* w : manager.GetTopLevelWindows())
                inFront = inFront || (w != window && w->visible && manager.FrontRank(w) > rank && Inside(*w, p.x, p.y));
            if (inFront)
                continue;
            ProbeCovered(*window, p, rest, name, "under the window's corner");
        }
        if (Listed(window))
            window->MoveTo(static_cast<float>(homeX), static_cast<float>(homeY));
        Rest();
        m_coverFrames += Game::GetInstance().GetFrameCount() - firstFrame;
    }

    // Escape closes the window opened last and nothing behind it: the
    // window leaves the screen and those behind stay drawn. A window that is
    // part of its screen stays where it is, drawn, and the key goes to a
    // window behind it that Escape closes, or to the screen. `before` holds
    // the windows open before it.
    void CheckEscape(GUI_WindowBase* window, const std::vector<GUI_WindowBase*>& before, const std::string& where)
    {
        const std::string name = where + " > " + KindOf(window);
        if (!Listed(window))
            return;
        GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        // What the walk's own clicks opened over it (a row picked moves the
        // map to a planet and shows it) is put away first.
        for (GUI_WindowBase* w : Windows())
            if (w != window && std::find(before.begin(), before.end(), w) == before.end())
                manager.CloseWindow(w);
        Frames(1);
        if (!Listed(window))
            return;
        GUI_WindowBase* closed = manager.GetTopClosable();
        if (window->closesOnEscape)
            ASSERT_EQ(window, closed) << name << " is not the one Escape closes, "
                                      << (closed ? KindOf(closed) : "none") << " is";
        else
            m_kept.insert(KindOf(window));
        std::vector<GUI_WindowBase*> behind;
        std::vector<std::string> kinds;
        std::vector<GRect> places;
        for (GUI_WindowBase* w : Windows())
            if (w != closed && w->visible) {
                behind.push_back(w);
                kinds.push_back(KindOf(w));
                places.push_back(Clip(RectOf(*w)));
            }
        const GRect gone = closed ? Clip(RectOf(*closed)) : GRect{};
        const std::string goneKind = closed ? KindOf(closed) : "";
        const std::vector<GUI_WindowBase*> open = Windows();
        Rest();
        const int firstFrame = Game::GetInstance().GetFrameCount();
        const Shot shown = Screenful();
        PressKey(SDL_SCANCODE_ESCAPE);
        ++m_escapes;
        const Shot after = Screenful();
        m_escapeFrames += Game::GetInstance().GetFrameCount() - firstFrame;
        const bool stayed = Game::GetInstance().GetModeId() == m_mode;
        if (!closed && !stayed)
            return; // the screen's Escape took the player elsewhere
        EXPECT_TRUE(stayed) << name << ": Escape left the screen";
        if (!stayed)
            return;
        if (closed) {
            EXPECT_FALSE(Listed(closed)) << name << ": " << goneKind << " still open after Escape";
            // Its place shows what lies behind it now.
            const int total = Counted(gone, nullptr);
            Shot a, b;
            Crop(shown, gone, a);
            Crop(after, gone, b);
            const int changed = Changed(a, b);
            if (changed * 10 < total)
                Keep(name + " still drawn");
            EXPECT_GE(changed * 10, total) << name << ": " << goneKind << " stayed on the screen after Escape ("
                                           << changed << " of " << total << " pixels changed)";
        }
        // The windows behind stay open, and drawn where nothing came over them.
        const std::vector<GUI_WindowBase*> now = Windows();
        bool opened = false; // the screen's Escape opened a window (a question)
        for (const GUI_WindowBase* w : now)
            opened = opened || std::find(open.begin(), open.end(), w) == open.end();
        if (closed) {
            EXPECT_FALSE(opened) << name << ": Escape opened a window instead of closing " << goneKind;
        }
        for (size_t k = 0; k < behind.size(); ++k) {
            EXPECT_TRUE(Listed(behind[k])) << name << ": Escape closed " << kinds[k] << " behind it";
            if (!Listed(behind[k]) || opened)
                continue;
            Shot a, b;
            Crop(shown, places[k], a);
            Crop(after, places[k], b);
            const int total = Counted(places[k], &gone);
            const int changed = Changed(a, b, &gone);
            if (changed * 2 > total)
                Keep(name + " hid " + kinds[k]);
            EXPECT_LE(changed * 2, total) << name << ": " << kinds[k] << " is no longer drawn after Escape ("
                                          << changed << " of " << total << " pixels changed)";
        }
    }

    static void Crop(const Shot& whole, const GRect& area, Shot& out)
    {
        out.area = area;
        out.frame = whole.frame;
        out.rgba.assign(static_cast<size_t>(area.Width()) * area.Height() * 4, 0);
        const int width = whole.area.Width();
        for (int y = area.top; y < area.bottom; ++y)
            std::copy_n(whole.rgba.begin() + (static_cast<size_t>(y) * width + area.left) * 4, area.Width() * 4,
                        out.rgba.begin() + static_cast<size_t>(y - area.top) * area.Width() * 4);
    }

    // Every control of the screen pressed in turn (those of the part given);
    // each window it opens is checked, and so is each window that window's
    // controls open.
    void Walk(Screen screen, Part part)
    {
        Reach(screen);
        if (HasFatalFailure())
            return;
        const int firstFrame = Game::GetInstance().GetFrameCount();
        const std::string where = std::string(ScreenName(screen)) + " at " + std::to_string(Width()) + "x" +
                                  std::to_string(Height());
        const size_t count = ScreenButtons().size();
        if (std::getenv("QLM_TEST_WALK_TRACE")) {
            for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows()) {
                std::cout << "window " << KindOf(w) << (w->visible ? "" : " hidden") << " children "
                          << w->GetChildren().size() << " buttons " << w->GetButtons().size() << std::endl;
                for (GUI_WindowBase* c : w->GetChildren()) {
                    std::cout << "  child " << KindOf(c) << (c->visible ? "" : " hidden") << " buttons "
                              << c->GetButtons().size() << std::endl;
                    for (GUI_ButtonBase* b : c->GetButtons())
                        std::cout << "    button " << KindOf(b) << " " << b->left << "," << b->top << "," << b->right
                                  << "," << b->bottom << (b->visible ? "" : " hidden") << (b->enabled ? "" : " off")
                                  << std::endl;
                }
            }
        }
        // The screen as reached: what answers the pointer on it.
        const std::vector<Point> beneath = Answering(nullptr, nullptr, where);
        for (size_t i : ControlsOf(part, count)) {
            std::vector<GUI_BaseElement*> buttons = ScreenButtons();
            if (i >= buttons.size())
                break;
            std::vector<GUI_WindowBase*> before = Windows();
            bool left = false;
            if (std::getenv("QLM_TEST_WALK_TRACE"))
                std::cout << "of " << buttons.size() << " (count " << count << ")" << std::endl;
            if (std::getenv("QLM_TEST_WALK_TRACE"))
                std::cout << "press " << i << " " << KindOf(buttons[i]) << " at " << (buttons[i]->left + buttons[i]->right) / 2
                          << "," << (buttons[i]->top + buttons[i]->bottom) / 2 << std::endl;
            GUI_WindowBase* window = Press(buttons[i], before, left);
            if (std::getenv("QLM_TEST_WALK_TRACE"))
                std::cout << "  -> " << (left ? "left" : window ? KindOf(window) : "nothing") << std::endl;
            if (left || !window) {
                // Back to the screen as reached when the press closed a
                // window of it (or left it).
                if (left || Windows() != before)
                    Reach(screen);
                continue;
            }
            // Each kind of window is walked once from each place (a list's
            // rows open the same window for each row).
            if (m_walked.insert(where + " > " + KindOf(window)).second) {
                Check(window, beneath, where);
                WalkWindow(screen, i, window, before, beneath, where + " > " + KindOf(window));
            }
            window = ReopenIfGone(screen, i, window, before);
            const bool overLesson = DueOverLesson(window, where);
            const std::string kind = window ? KindOf(window) : "";
            if (window)
                CheckEscape(window, before, where);
            if (HasFatalFailure())
                return;
            if (overLesson && Game::GetInstance().GetModeId() == m_mode && Windows() == before) {
                const std::vector<GUI_BaseElement*> again = ScreenButtons();
                if (i < again.size())
                    CheckEscapeOverLesson(again[i], before, kind, where);
                if (HasFatalFailure())
                    return;
            }
            // Back to the screen as reached, for the next control.
            if (Game::GetInstance().GetModeId() != m_mode || Windows() != before)
                Reach(screen);
        }
        EXPECT_GT(count, 0u) << where << ": nothing to press";
        RecordProperty("windows", m_windows);
        std::cout << where << ": " << m_windows << " windows, " << m_lit << " controls lit, " << m_slides
                  << " steps across buttons, " << m_probes << " covered controls, " << m_rests << " rests on rows, "
                  << m_escapes << " Escapes, " << m_wholes << " modal windows seen whole, "
                  << Game::GetInstance().GetFrameCount() - firstFrame << " frames, "
                  << m_overLessonEscapes << " windows holding the input opened over a lesson, " << m_tooltipsRested
                  << " controls rested on, " << m_tooltipsShown << " tooltips (" << m_tooltipFrames
                  << " frames for tooltips, " << m_answerFrames
                  << " finding what answers, " << m_coverFrames << " under windows, " << m_escapeFrames
                  << " for Escape); part of the screen:";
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
                    const std::vector<Point>& screenAnswering, const std::string& where)
    {
        // The window as opened: what answers the pointer on it and beside
        // it, each lit.
        const std::vector<Point> beneath = Answering(window, &screenAnswering, where);
        // A question's answers carry out its choice (leave the game, delete
        // a file); they open no window of their own to walk.
        if (dynamic_cast<GUI_ConfirmDialog*>(window) || dynamic_cast<GUI_Message*>(window))
            return;
        const size_t count = WindowButtons(*window).size();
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
            if (m_walked.insert(where + " > " + KindOf(inner)).second) {
                Check(inner, beneath, where);
                Answering(inner, &beneath, where + " > " + KindOf(inner));
            }
            const bool overLesson = DueOverLesson(inner, where);
            const std::string kind = KindOf(inner);
            CheckEscape(inner, under, where);
            if (HasFatalFailure())
                return;
            if (Listed(inner))
                GUI_WindowManager::GetInstance().CloseWindow(inner);
            Frames(1);
            if (overLesson && Listed(window) && Game::GetInstance().GetModeId() == m_mode && Windows() == under) {
                const std::vector<GUI_BaseElement*> again = WindowButtons(*window);
                if (j < again.size())
                    CheckEscapeOverLesson(again[j], under, kind, where);
                if (HasFatalFailure())
                    return;
            }
        }
    }

    Size m_size{};
    std::unique_ptr<TempDir> m_user;
    // A 60th of a second a frame.
    class FrameClock final : public IClock {
    public:
        double NowMs() const override { return Game::GetInstance().GetFrameCount() * (1000.0 / 60.0); }
    };
    FrameClock m_frameClock;
    LeapingClock m_unheld;
    LeapingClock m_leapingZoom;
    LeapingClock m_leapingWipe;
    int m_mode = 0;
    int m_windows = 0;
    int m_lit = 0;
    int m_probes = 0;
    int m_slides = 0;
    int m_escapes = 0;
    int m_wholes = 0;
    int m_rests = 0;
    int m_answerFrames = 0;
    int m_coverFrames = 0;
    int m_escapeFrames = 0;
    mutable int m_pictures = 0;
    std::set<std::string> m_kept;
    std::set<std::string> m_walked;
    std::set<std::string> m_overLesson;
    int m_overLessonEscapes = 0;
    std::set<std::string> m_slid; // the buttons slid across, by kind and place
    std::set<std::string> m_tipped; // the controls rested on for their tooltips, by kind and place
    int m_tooltipsRested = 0;
    int m_tooltipsShown = 0;
    int m_tooltipFrames = 0;
};

} // namespace

TEST_P(GLWindowWalk, EveryWindowOpenedOverItsScreenLightsCoversAndEscapeClosesItAlone)
{
    Walk(std::get<0>(GetParam()), std::get<2>(GetParam()));
}

namespace {
// Every screen at every size, in its parts.
std::vector<WalkParam> EveryWalk()
{
    std::vector<WalkParam> walks;
    for (Screen screen :
         {Screen::TITLE, Screen::SCENARIOS, Screen::SUPPLY_DETAILS, Screen::NEBULA_DETAILS, Screen::SURVIVAL_DETAILS,
          Screen::DEPLOYMENT, Screen::DEPLOYMENT_ORDERS, Screen::DESIGNER, Screen::CAMPAIGN, Screen::CAMPAIGN_PLANET,
          Screen::CAMPAIGN_SHIPYARD, Screen::BATTLE, Screen::ONLINE, Screen::CHALLENGES, Screen::OPTIONS})
        for (Size size : {Size{1024, 768}, Size{1280, 800}, Size{1280, 1024}})
            for (int index = 0; index < PartsOf(screen); ++index)
                walks.emplace_back(screen, size, Part{index, PartsOf(screen), PartsTakeInTurn(screen)});
    return walks;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(GLScreens, GLWindowWalk, ::testing::ValuesIn(EveryWalk()),
                         [](const ::testing::TestParamInfo<WalkParam>& info) {
                             std::string name = ScreenName(std::get<0>(info.param));
                             std::replace(name.begin(), name.end(), ' ', '_');
                             const Size size = std::get<1>(info.param);
                             const Part part = std::get<2>(info.param);
                             name += "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
                             if (part.count > 1)
                                 name += "_part" + std::to_string(part.index + 1) + "of" + std::to_string(part.count);
                             return name;
                         });
