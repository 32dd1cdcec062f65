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

// One thing being dragged, made fresh for each run.
struct Dragged {
    std::function<bool(float, float)> press;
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

struct Outcome {
    Value atRelease, atEnd;
    float other = 0.0f;
};

class DragsTest : public BattleHudTest {
protected:
    // Press at grab, move, let go at release; then press another slider and
    // drag it. seen: a frame sees the button up before that press, with the
    // pointer already on the other slider.
    static Outcome Drag(const Dragged& a, float gx, float gy, float mx, float my, float rx, float ry, bool seen)
    {
        CInput& input = CInput::GetInstance();
        GUI_OptionsSlider other("", 1.0f, nullptr);
        other.SetRect(600.0f, 560.0f, 800.0f, 600.0f); // knob at (790, 590)
        const auto frame = [&] {
            input.Poll();
            a.frame();
            other.Draw();
        };
        input.SetCursorPosition(gx, gy);
        input.HandleMouseMessage(MouseMessage::LeftDown);
        EXPECT_TRUE(a.press(gx, gy));
        frame();
        input.SetCursorPosition(mx, my);
        frame();
        input.SetCursorPosition(rx, ry);
        input.HandleMouseMessage(MouseMessage::LeftUp);
        input.SetCursorPosition(790.0f, 590.0f);
        if (seen)
            frame();
        input.HandleMouseMessage(MouseMessage::LeftDown);
        EXPECT_TRUE(other.OnLeftClick(790.0f, 590.0f));
        Outcome run;
        run.atRelease = a.value();
        frame();
        input.SetCursorPosition(655.0f, 590.0f);
        frame();
        frame();
        input.HandleMouseMessage(MouseMessage::LeftUp);
        frame();
        run.atEnd = a.value();
        run.other = other.value;
        return run;
    }
};

TEST_F(DragsTest, EveryDragEndsWhereItIsLetGoWhateverIsPressedNext)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    Screen screen;
    CInput::GetInstance().SetListener(&screen);
    GUI_Map& camera = GUI_Map::GetInstance();
    const struct {
        const char* kind;
        std::function<Dragged()> make;
        float gx, gy, mx, my, rx, ry;
    } rows[] = {
        {"options slider",
         [] {
             auto s = std::make_shared<GUI_OptionsSlider>("", 0.5f, nullptr);
             s->SetRect(100.0f, 100.0f, 300.0f, 140.0f);
             return Dragged{[s](float x, float y) { return s->OnLeftClick(x, y); }, [s] { s->Draw(); },
                            [s] { return Value{s->value, 0.0f}; }, s};
         },
         200, 130, 250, 130, 155, 130},
        {"order slider",
         [] {
             auto s = std::make_shared<GUI_OrdersSlider>("X", 0.0f, 1.0f, "PERCENTAGE");
             s->SetRect(100.0f, 200.0f, 400.0f, 250.0f); // bar 116..334 at 229
             return Dragged{[s](float x, float y) { return s->OnLeftClick(x, y); }, [s] { s->Update(); },
                            [s] { return Value{s->GetPosition(), 0.0f}; }, s};
         },
         116, 229, 300, 229, 170.5f, 229},
        {"scroll thumb",
         [] {
             auto s = std::make_shared<GUI_ScrollingWindow>();
             s->SetRect(40.0f, 300.0f, 56.0f, 500.0f);
             s->contentSize = 100.0f;
             s->visibleSize = 10.0f;
             s->maximum = 90;
             s->Layout();
             return Dragged{[s](float x, float y) { return !s->OnLeftClick(x, y) && s->IsDraggingThumb(); },
                            [s] { s->Layout(); }, [s] { return Value{static_cast<float>(s->position), 0.0f}; }, s};
         },
         48, 324.4f, 48, 450, 48, 400},
        {"fleet overlay thumb",
         [] {
             GUI_FleetOverlay::Open(150 + 286); // three entries, two shown, thumb 120..160
             GUI_FleetOverlay::ScrollDown();     // thumb 140..180
             GUI_FleetOverlay* o = GUI_FleetOverlay::GetOpen();
             return Dragged{[o](float x, float y) { return o->OnLeftClick(x, y) && o->IsDraggingThumb(); },
                            [o] { o->DragThumb(); }, [o] { return Value{static_cast<float>(o->GetOffset()), 0.0f}; },
                            nullptr};
         },
         14, 145, 14, 60, 14, 100},
        {"mini-map view",
         [&camera] {
             BattleHud::OpenLiveWindows(camera.mapWidth, camera.mapHeight, kScreenW, kScreenH, false);
             camera.SetCentre(0.0f, 0.0f);
             camera.ClampCamera();
             GUI_MiniMap* m = GUI_MiniMap::GetOpen();
             m->Draw();
             return Dragged{[m](float x, float y) { return m->OnLeftClick(x, y) && m->IsDragging(); },
                            [m] { m->Draw(); }, [&camera] { return Value{camera.centreX, camera.centreY}; }, nullptr};
         },
         0, 0, 20, 10, 14, 18},
        {"battle map pan",
         [&camera] {
             camera.SetCentre(1000.0f, 1000.0f);
             return Dragged{[&camera](float, float) { return camera.StartDrag(); }, [&camera] { camera.Draw(); },
                            [&camera] { return Value{camera.centreX, camera.centreY}; }, nullptr};
         },
         500, 400, 540, 420, 520, 450},
        {"campaign map pan",
         [] {
             auto campaign = std::make_shared<SIM_Campaign>();
             campaign->mapSizeX = 4000.0f;
             campaign->mapSizeY = 3000.0f;
             auto m = std::make_shared<GUI_CampaignMap>(campaign.get());
             return Dragged{[m](float x, float y) { return m->OnLeftClick(x, y) && m->IsDraggingMap(); },
                            [m] { m->Draw(); }, [m] { return Value{m->focusX, m->focusY}; },
                            std::make_shared<std::pair<decltype(campaign), decltype(m)>>(campaign, m)};
         },
         500, 400, 540, 420, 520, 450},
        {"light editor's light",
         [] {
             auto e = std::make_shared<GUI_LightEditor>();
             e->ReadValues({"50,50,0,4,0"}); // at (300, 200) on the screen
             return Dragged{[e](float x, float y) {
                                e->OnViewLeftClick(x, y);
                                return e->GetLights()[0].dragging;
                            },
                            [e] { e->DrawItems(); },
                            [e] { return Value{e->GetLights()[0].x, e->GetLights()[0].y}; }, e};
         },
         300, 200, 340, 240, 320, 260},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        float gx = row.gx, gy = row.gy;
        Dragged seenOne = row.make();
        if (std::string(row.kind) == "mini-map view") {
            const GRect view = GUI_MiniMap::GetOpen()->ComputeViewRect();
            gx = static_cast<float>(view.left + 2);
            gy = static_cast<float>(view.top + 2);
        }
        const Value start = seenOne.value();
        const Outcome seen = Drag(seenOne, gx, gy, gx + row.mx - row.gx, gy + row.my - row.gy, gx + row.rx - row.gx,
                              gy + row.ry - row.gy, true);
        seenOne = {};
        BattleHud::CloseLiveWindows();
        const Outcome unseen = Drag(row.make(), gx, gy, gx + row.mx - row.gx, gy + row.my - row.gy,
                                gx + row.rx - row.gx, gy + row.ry - row.gy, false);
        BattleHud::CloseLiveWindows();
        EXPECT_NE(seen.atEnd, start) << "the drag moved it";
        EXPECT_EQ(unseen.atRelease, seen.atEnd) << "put down where it was let go";
        EXPECT_EQ(unseen.atEnd, seen.atEnd) << "and not moved by the next drag";
        EXPECT_FLOAT_EQ(unseen.other, 0.25f) << "the next drag moves its own";
        EXPECT_EQ(GUI_Drag::HeldCount(), 0);
    }
    CInput::GetInstance().SetListener(nullptr);
}
} // namespace
