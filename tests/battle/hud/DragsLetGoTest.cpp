// Every kind of drag ends where the button is let go, also when the next
// press comes in the same frame, before any frame saw the button up.
#include "BattleHudFixture.h"

#include <functional>
#include <utility>

#include "app/GUI_GameModeBase.h"
#include "battle/hud/GUI_FleetOverlay.h"
#include "battle/hud/GUI_MiniMap.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/sim/SIM_Campaign.h"
#include "editors/GUI_LightEditor.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_Drag.h"
#include "gui/GUI_ScrollingWindow.h"
#include "prep/GUI_OrdersSlider.h"

namespace {
using Value = std::pair<float, float>;
struct Point {
    float x, y;
};

// One thing dragged, made fresh for each run; owner keeps it alive.
struct Dragged {
    std::function<void(float, float)> press;
    std::function<void()> frame;
    std::function<Value()> value;
    std::shared_ptr<void> owner;
};

// The screen's share of a press: a release no frame saw lets the drags go.
struct Screen : CInputListener {
    GUI_GameModeBase mode;
    void OnKeyPress(int) override {}
    void OnLeftLetGo() override { mode.LetGoDrags(); }
};

// Press at g, move to m, let go at r; then press another slider's knob and
// drag it. seen: a frame sees the button up first, the pointer already on
// that knob. Gives the value at that press and at the end, and the other's.
std::tuple<Value, Value, float> Drag(const Dragged& a, Point g, Point m, Point r, bool seen)
{
    // The input singleton is shared by the dragged item, the other slider and the screen listener,
    // so every step goes through it in the order a real mouse would.
    CInput& input = CInput::GetInstance();
    // Starts at 1.0, so its final 0.25 can only come from its own drag in this run.
    GUI_OptionsSlider other("", 1.0f, nullptr);
    other.SetRect(600.0f, 560.0f, 800.0f, 600.0f); // knob at (790, 590)
    // One frame moves the cursor, polls the input, then updates the dragged item before drawing
    // the other slider.
    const auto frame = [&](float x, float y) {
        input.SetCursorPosition(x, y);
        input.Poll();
        a.frame();
        other.Draw();
    };
    input.SetCursorPosition(g.x, g.y);
    input.HandleMouseMessage(MouseMessage::LeftDown);
    a.press(g.x, g.y);
    // Every kind must take exactly one held drag on its press, or the later count of zero would
    // prove nothing.
    EXPECT_EQ(GUI_Drag::HeldCount(), 1);
    frame(m.x, m.y);
    input.SetCursorPosition(r.x, r.y);
    input.HandleMouseMessage(MouseMessage::LeftUp);
    // In the seen case, one frame polls with the button up before the next press. In the other
    // case, LeftUp and LeftDown both arrive between frames, and only the listener's let-go can end
    // the drag.
    if (seen)
        frame(790.0f, 590.0f);
    input.SetCursorPosition(790.0f, 590.0f);
    input.HandleMouseMessage(MouseMessage::LeftDown);
    // The press must land on the other knob and be taken by it, not swallowed by the first drag.
    EXPECT_TRUE(other.OnLeftClick(790.0f, 590.0f));
    // Read before any frame runs, so it shows where the first drag was put down, not where a later
    // frame moved it.
    const Value atPress = a.value();
    // Moves the knob from 790 to 655. A first drag still held would follow the cursor here too.
    frame(655.0f, 590.0f);
    input.HandleMouseMessage(MouseMessage::LeftUp);
    // A second frame after the release, so the let-go is polled before the values are read.
    frame(655.0f, 590.0f);
    return {atPress, a.value(), other.value};
}

// Wraps a widget whose press is OnLeftClick and whose per-frame call is the given member. The
// shared pointer is kept in owner and in the lambdas, so the widget lives as long as the Dragged.
template <typename W>
Dragged Widget(std::shared_ptr<W> w, void (W::*frame)(), std::function<Value()> value)
{
    return {[w](float x, float y) { w->OnLeftClick(x, y); }, [w, frame] { (*w.*frame)(); }, std::move(value), w};
}
} // namespace

TEST_F(BattleHudTest, EveryDragEndsWhereItIsLetGoWhateverIsPressedNext)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    Screen screen;
    CInput::GetInstance().SetListener(&screen);
    GUI_Map& camera = GUI_Map::GetInstance();
    // Used as the value for both camera rows, which compare the camera centre before and after the
    // drag.
    const auto centre = [&camera] { return Value{camera.centreX, camera.centreY}; };
    const struct {
        const char* kind;
        std::function<Dragged()> make;
        Point grab, move, release;
    } rows[] = {
        {"options slider",
         [] {
             auto s = std::make_shared<GUI_OptionsSlider>("", 0.5f, nullptr);
             s->SetRect(100.0f, 100.0f, 300.0f, 140.0f);
             return Widget(s, &GUI_OptionsSlider::Draw, [s] { return Value{s->value, 0}; });
         },
         {200, 130}, {250, 130}, {155, 130}},
        {"order slider",
         [] {
             auto s = std::make_shared<GUI_OrdersSlider>("X", 0.0f, 1.0f, "PERCENTAGE");
             s->SetRect(100.0f, 200.0f, 400.0f, 250.0f); // bar 116..334 at 229
             return Widget(s, &GUI_OrdersSlider::Update, [s] { return Value{s->GetPosition(), 0}; });
         },
         {116, 229}, {300, 229}, {170, 229}},
        {"scroll thumb",
         [] {
             auto s = std::make_shared<GUI_ScrollingWindow>();
             s->SetRect(40.0f, 300.0f, 56.0f, 500.0f); // thumb 318..331
             s->contentSize = 100.0f;
             s->visibleSize = 10.0f;
             s->maximum = 90;
             return Widget(s, &GUI_ScrollingWindow::Layout, [s] { return Value{float(s->position), 0}; });
         },
         {48, 324}, {48, 450}, {48, 400}},
        {"fleet overlay thumb",
         [] {
             GUI_FleetOverlay::Open(150 + 286); // three entries, two shown
             GUI_FleetOverlay::ScrollDown();     // thumb 140..180
             GUI_FleetOverlay* o = GUI_FleetOverlay::GetOpen();
             // Owner stays null: the overlay is reached through GetOpen, and CloseLiveWindows ends
             // it between runs.
             return Dragged{[o](float x, float y) { o->OnLeftClick(x, y); }, [o] { o->DragThumb(); },
                            [o] { return Value{float(o->GetOffset()), 0}; }, nullptr};
         },
         {14, 145}, {14, 60}, {14, 100}},
        {"mini-map view",
         [&] {
             BattleHud::OpenLiveWindows(camera.mapWidth, camera.mapHeight, kScreenW, kScreenH, false);
             camera.SetCentre(0.0f, 0.0f);
             camera.ClampCamera();
             GUI_MiniMap* m = GUI_MiniMap::GetOpen();
             m->Draw();
             return Dragged{[m](float x, float y) { m->OnLeftClick(x, y); }, [m] { m->Draw(); }, centre, nullptr};
         },
         {0, 0}, {20, 10}, {14, 18}}, // from the view's corner
        {"battle map pan",
         [&] {
             camera.SetCentre(1000.0f, 1000.0f);
             return Dragged{[&camera](float, float) { camera.StartDrag(); }, [&camera] { camera.Draw(); }, centre,
                            nullptr};
         },
         {500, 400}, {540, 420}, {520, 450}},
        {"campaign map pan",
         [] {
             auto campaign = std::make_shared<SIM_Campaign>();
             campaign->mapSizeX = 4000.0f;
             campaign->mapSizeY = 3000.0f;
             auto m = std::make_shared<GUI_CampaignMap>(campaign.get());
             Dragged d = Widget(m, &GUI_CampaignMap::Draw, [m] { return Value{m->focusX, m->focusY}; });
             // Keeps the campaign alive with the map, which was given only its raw pointer.
             d.owner = std::make_shared<std::pair<decltype(campaign), decltype(m)>>(campaign, m);
             return d;
         },
         {500, 400}, {540, 420}, {520, 450}},
        {"light editor's light",
         [] {
             auto e = std::make_shared<GUI_LightEditor>();
             e->ReadValues({"50,50,0,4,0"}); // at (300, 200) on the screen
             return Dragged{[e](float x, float y) { e->OnViewLeftClick(x, y); }, [e] { e->DrawItems(); },
                            [e] { return Value{e->GetLights()[0].x, e->GetLights()[0].y}; }, e};
         },
         {300, 200}, {340, 240}, {320, 260}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Dragged seenOne = row.make();
        Point at = row.grab;
        // The mini-map's view rectangle depends on the camera, so its grab point is set to 2
        // pixels inside the view's top-left corner. Move and release keep their offsets from grab:
        // with the view at (L, T), move {20, 10} becomes (L + 22, T + 12). For every other row, at
        // equals grab and from returns the points unchanged.
        if (GUI_MiniMap::GetOpen()) {
            const GRect view = GUI_MiniMap::GetOpen()->ComputeViewRect();
            at = {static_cast<float>(view.left + 2), static_cast<float>(view.top + 2)};
        }
        const auto from = [&](Point p) { return Point{at.x + p.x - row.grab.x, at.y + p.y - row.grab.y}; };
        const Value start = seenOne.value();
        const auto [seenAtPress, seenEnd, seenOther] = Drag(seenOne, at, from(row.move), from(row.release), true);
        // Drops the first run's item and its owner before the second run builds a fresh one.
        seenOne = {};
        BattleHud::CloseLiveWindows();
        // The second run is the unseen case: the next press comes before any frame saw the button
        // up.
        const auto [atPress, end, other] = Drag(row.make(), at, from(row.move), from(row.release), false);
        BattleHud::CloseLiveWindows();
        EXPECT_NE(seenEnd, start) << "the drag moved it";
        // Compares the unseen run's value at the next press with where the seen run ended. Both
        // runs must put the item down at the release point.
        EXPECT_EQ(atPress, seenEnd) << "put down where it was let go";
        EXPECT_EQ(end, seenEnd) << "and not moved by the next drag";
        EXPECT_FLOAT_EQ(other, 0.25f) << "the next drag moves its own";
        // Both runs must leave no drag held, whether the release was polled or only signalled
        // through the listener.
        EXPECT_EQ(GUI_Drag::HeldCount(), 0);
    }
    // Unhooks the local screen so the input singleton does not keep a pointer to it after the test
    // returns.
    CInput::GetInstance().SetListener(nullptr);
}
