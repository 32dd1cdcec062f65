// The battle mini-map on maps of every shape, at the screen sizes a player
// picks: the real battle screen drawn through OpenGL (offscreen) over a copy
// of scenario1 made very tall, very wide and square, and over every shipped
// scenario. The window and its speed buttons stay on the screen, clear of
// the score box and of every other window, the plot keeps the map's
// proportions, and a click beside the window reaches the battlefield.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../sim/ShippedBattleWorld.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_ShipDrawLists.h"
#include "battle/hud/BattleHud.h"
#include "battle/hud/GUI_MiniMap.h"
#include "battle/hud/GUI_Score.h"
#include "battle/hud/GUI_TopStrip.h"
#include "battle/hud/GUI_TopStripButton.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Scenario.h"
#include "support/GLTestContext.h"
#include "support/GameText.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

struct Screen {
    int width, height;
};

struct Shape {
    const char* name;
    float width, height;
};

template <typename A, typename B>
bool Overlap(const A& a, const B& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

template <typename R>
bool OnScreen(const R& r, const Screen& s)
{
    return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height && r.left < r.right &&
           r.top < r.bottom;
}

class GLMiniMapRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of scenario1 and its enemy fleets, its map size changed:
        // the shipped files stay as they are.
        fs::create_directories(m_content.File("data/deployments"));
        fs::copy(std::string(QLM_SOURCE_DIR) + "/data/deployments/scenario1",
                 m_content.File("data/deployments/scenario1_shape"), fs::copy_options::recursive);
        m_scenario1 = ReadFileText(std::string(QLM_SOURCE_DIR) + "/data/scenarios/scenario1.txt");
        ASSERT_FALSE(m_scenario1.empty());
    }
    void TearDown() override
    {
        GUI_BattleGUI::GetInstance().SetInjectedFrameTime(-1.0f);
        CloseScreen();
        m_copy.reset();
    }

    // scenario1 with the map size given, read from the copy.
    SIM_Scenario* ShapedCopy(const Shape& shape)
    {
        std::string text = m_scenario1;
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"name", "scenario1_shape"},
                                         {"mapsizex", std::to_string(static_cast<int>(shape.width))},
                                         {"mapsizey", std::to_string(static_cast<int>(shape.height))}}) {
            const size_t at = text.find("\n" + key + " =");
            if (at == std::string::npos)
                return nullptr;
            const size_t end = text.find('\n', at + 1);
            text.replace(at + 1, end - at - 1, key + " = " + value);
        }
        m_copy.reset();
        m_copy = std::make_unique<SIM_Scenario>();
        if (!m_copy->Load(m_content.Write("data/scenarios/scenario1_shape.txt", text)))
            return nullptr;
        return m_copy.get();
    }

    void OpenScreen(const Screen& screen)
    {
        ASSERT_NO_FATAL_FAILURE(m_gl.Open("mini-map", screen.width, screen.height));
        m_open = true;
        ASSERT_NO_FATAL_FAILURE(m_text.Open(QLM_GAME_DIR, false));
        m_textOpen = true;
        D3DEngine::GetInstance().ClearTextureFolders();
        D3DEngine::GetInstance().LoadTextureFolder(std::string(QLM_GAME_DIR) + "/data/bitmaps");
        CInput& input = CInput::GetInstance();
        input.Init();
        input.SetInputBlocked(false);
        GUI_Map::GetInstance().SetScreenSize(screen.width, screen.height);
        GUI_BattleGUI::GetInstance().SetInjectedFrameTime(33.0f);
    }
    void EndBattle()
    {
        BattleHud::CloseAll();
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
        SIM_Battle::GetInstance().Clear();
        GUI_ShipDrawLists::GetInstance().Clear();
        SIM_BattleClock::GetInstance().ResetForBattle();
    }
    void CloseScreen()
    {
        EndBattle();
        GUI_Map::GetInstance().SetScreenSize(0, 0);
        if (m_textOpen)
            m_text.Close();
        m_textOpen = false;
        if (m_open)
            m_gl.Close();
        m_open = false;
    }

    // The battle on the scenario, entered and paused, and one frame of it.
    std::vector<uint8_t> EnterAndDraw(SIM_Scenario* scenario, const Screen& screen)
    {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(StartBattleFromDeploymentFile(scenario, "data/sample deployment/deployed.txt",
                                                  SIM_Scenario::EASY));
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        gui.Enter();
        if (!gui.paused)
            gui.TogglePauseState();
        D3DEngine& engine = D3DEngine::GetInstance();
        engine.ClearAndBeginScene();
        gui.Render();
        engine.EndScene();
        EXPECT_TRUE(engine.GetDevice()->ReadPixels(0, 0, 0, screen.width, screen.height, rgba));
        engine.Flip();
        return rgba;
    }

    // Everything the mini-map promises, on the frame drawn.
    void CheckMiniMap(const Shape& shape, const Screen& screen, const std::vector<uint8_t>& rgba, bool shipped)
    {
        const GUI_MiniMap* map = GUI_MiniMap::GetOpen();
        ASSERT_NE(map, nullptr);
        const GUI_TopStrip* strip = GUI_TopStrip::GetOpen();
        ASSERT_NE(strip, nullptr);
        auto pixel = [&](int x, int y) {
            return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)) * 4];
        };

        // On the screen, on its bottom edge, with every button of the strip.
        EXPECT_TRUE(OnScreen(*map, screen)) << map->left << "," << map->top << " " << map->right << "," << map->bottom;
        EXPECT_EQ(map->bottom, screen.height);
        for (int b = 0; b < GUI_TopStrip::kButtons; ++b)
            EXPECT_TRUE(OnScreen(*strip->GetButton(b), screen)) << "strip button " << b;
        for (int b : {GUI_TopStrip::SLOWER, GUI_TopStrip::PAUSE, GUI_TopStrip::FASTER}) {
            const GUI_TopStripButton& button = *strip->GetButton(b);
            EXPECT_TRUE(button.left >= map->left && button.right <= map->right && button.top >= map->top &&
                        button.bottom <= map->bottom)
                << "speed button " << b << " on the mini-map's top edge";
        }

        // Clear of the score box and of every other window.
        const GUI_ScoreWindow& score = GUI_Score::GetInstance().GetBox(0);
        EXPECT_FALSE(Overlap(*map, score)) << "the score box at its bottom " << score.bottom << ", the map's top "
                                           << map->top;
        for (const GUI_WindowBase* window : GUI_WindowManager::GetInstance().GetTopLevelWindows()) {
            if (window != map && window->visible) {
                EXPECT_FALSE(Overlap(*map, *window)) << typeid(*window).name() << " at " << window->left << ","
                                                     << window->top << " " << window->right << "," << window->bottom;
            }
        }

        // The plot in the map's proportions, as large as the room lets it
        // be: the full width, or the full height up to the windows above.
        const float plotW = map->GetPlotWidth(), plotH = map->GetPlotHeight();
        EXPECT_NEAR(plotW / plotH, shape.width / shape.height, shape.width / shape.height * 1e-4f);
        EXPECT_LE(plotW, GUI_MiniMap::kPlotWidth + 1e-3f);
        const GRect plot = map->GetPlot();
        EXPECT_TRUE(plot.left >= map->left && plot.right <= map->right && plot.top >= map->top &&
                    plot.bottom <= map->bottom);
        EXPECT_LE(static_cast<float>(plot.left) + plotW, static_cast<float>(plot.right));
        EXPECT_LE(static_cast<float>(plot.top) + plotH, static_cast<float>(plot.bottom));
        const int ceiling = BattleHud::MiniMapCeiling(screen.height);
        EXPECT_TRUE(plotW >= GUI_MiniMap::kPlotWidth - 1e-3f || map->top == ceiling)
            << "plot " << plotW << " x " << plotH << ", the window's top " << map->top << ", room up to " << ceiling;
        if (shipped) {
            // Every shipped map fits at the full width, as designed.
            EXPECT_FLOAT_EQ(plotW, GUI_MiniMap::kPlotWidth);
            EXPECT_EQ(map->height, static_cast<int>(shape.height / shape.width * GUI_MiniMap::kPlotWidth) + 40);
        }
        // A place on the map lands on the plot at one scale in both
        // directions: the far corner at the plot's far corner.
        const float scale = map->GetScale();
        EXPECT_NEAR(shape.width * scale, plotW, 0.01f);
        EXPECT_NEAR(shape.height * scale, plotH, 0.01f);

        // What the player sees: the speed caption's letters on the screen and
        // the score box's banner uncovered.
        const GRect label = map->GetSpeedLabel();
        int lit = 0;
        for (int y = std::max(0, label.top); y < std::min(screen.height, label.bottom); ++y)
            for (int x = std::max(0, label.left); x < std::min(screen.width, label.right); ++x) {
                const uint8_t* p = pixel(x, y);
                lit += p[0] > 150 && p[1] > 120 ? 1 : 0;
            }
        EXPECT_GT(lit, 20) << "the speed caption shows";
        int banner = 0;
        for (int y = score.top; y < score.bottom; ++y)
            for (int x = score.left; x < score.right; ++x) {
                const uint8_t* p = pixel(x, y);
                banner += (p[1] > p[0] + 40 && p[1] > p[2] + 40) || (p[0] > p[1] + 40 && p[0] > p[2] + 40) ? 1 : 0;
            }
        EXPECT_GT(banner, 200) << "the score box's banner shows";

        // A click beside the window reaches the battlefield (the camera's
        // drag starts, its centre stays); one on the plot is the mini-map's.
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        GUI_Map& camera = GUI_Map::GetInstance();
        const struct {
            float x, y;
        } beside[] = {{80.0f, 400.0f}, {80.0f, static_cast<float>(map->top - 6)},
                      {static_cast<float>(map->right + 40), static_cast<float>(screen.height - 150)}};
        for (const auto& at : beside) {
            const float cx = CameraCentre[0], cy = CameraCentre[1];
            camera.drag.Cancel();
            ClickAt(at.x, at.y);
            EXPECT_TRUE(camera.drag.IsHeld()) << "a click at " << at.x << "," << at.y << " reaches the battlefield";
            EXPECT_EQ(CameraCentre[0], cx);
            EXPECT_EQ(CameraCentre[1], cy);
            camera.drag.Cancel();
        }
        (void)gui;
        camera.drag.Cancel();
        ClickAt(static_cast<float>(plot.left) + plotW / 2.0f, static_cast<float>(plot.top) + plotH / 2.0f);
        EXPECT_FALSE(camera.drag.IsHeld()) << "a click on the plot is the mini-map's";
    }

    static void ClickAt(float x, float y)
    {
        CInput& input = CInput::GetInstance();
        input.SetCursorPosition(x, y);
        input.Poll();
        GUI_BattleGUI::GetInstance().OnLeftClick();
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    }

    ShippedBattleWorld m_world;
    TempDir m_content;
    std::string m_scenario1;
    std::unique_ptr<SIM_Scenario> m_copy;
    GLTestContext m_gl;
    GameText m_text;
    bool m_open = false;
    bool m_textOpen = false;
};

TEST_F(GLMiniMapRoom, EveryMapShapeKeepsTheMiniMapOnTheScreenInItsProportions)
{
    const Shape copies[] = {
        {"scenario1 made tall", 2400.0f, 14400.0f}, {"very tall", 100.0f, 100000.0f},
        {"very wide", 100000.0f, 100.0f},           {"wide", 14400.0f, 2400.0f},
        {"square", 2400.0f, 2400.0f},
    };
    for (const Screen screen : {Screen{1024, 768}, Screen{1280, 800}, Screen{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ASSERT_NO_FATAL_FAILURE(OpenScreen(screen));
        for (const Shape& shape : copies) {
            SCOPED_TRACE(shape.name);
            SIM_Scenario* scenario = ShapedCopy(shape);
            ASSERT_NE(scenario, nullptr);
            const std::vector<uint8_t> frame = EnterAndDraw(scenario, screen);
            ASSERT_FALSE(frame.empty());
            CheckMiniMap(shape, screen, frame, false);
            EndBattle();
        }
        m_copy.reset();
        std::vector<std::string> shipped;
        for (const SIM_Scenario* scenario : SIM_Scenario::GetList())
            shipped.push_back(scenario->name);
        ASSERT_GE(shipped.size(), 6u);
        for (const std::string& name : shipped) {
            SCOPED_TRACE(name);
            SIM_Scenario* scenario = SIM_Scenario::FindByName(name);
            ASSERT_NE(scenario, nullptr);
            const Shape shape{name.c_str(), scenario->GetMapSizeX(), scenario->GetMapSizeY()};
            const std::vector<uint8_t> frame = EnterAndDraw(scenario, screen);
            ASSERT_FALSE(frame.empty());
            CheckMiniMap(shape, screen, frame, true);
            EndBattle();
        }
        CloseScreen();
    }
}

} // namespace
