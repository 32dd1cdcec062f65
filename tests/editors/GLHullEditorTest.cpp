// The hull editor through the real window and OpenGL: every sub-editor shown
// over the hull picture, and a slot moved with the mouse and saved.
#include "HullEditorFixture.h"

#include "editors/GUI_EngineEditor.h"
#include "editors/GUI_LightEditor.h"
#include "engine/D3DEngine.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_Transition.h"
#include "support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class GLHullEditor : public HullEditorGame {
protected:
    static void SetUpTestSuite() { StartEditorGame(false); }

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
        int CountChanged(const Picture& other, int left, int top, int right, int bottom) const
        {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const uint8_t *a = At(x, y), *b = other.At(x, y);
                    n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
                }
            return n;
        }
    };

    // One frame drawn as the game draws it, read back; kept as a PNG when
    // QLM_IMAGE_OUT names a folder.
    static Picture Capture(const std::string& name)
    {
        D3DEngine& engine = D3DEngine::GetInstance();
        Picture pic;
        pic.width = engine.GetScreenWidth();
        pic.height = engine.GetScreenHeight();
        engine.ClearAndBeginScene();
        GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        mode->Render();
        GUI_GameModeBase::DrawInterfaceTail();
        GUI_Transition::GetInstance().Draw();
        engine.EndScene();
        EXPECT_TRUE(engine.GetDevice()->ReadPixels(0, 0, 0, pic.width, pic.height, pic.rgba));
        engine.Flip();
        if (const char* out = std::getenv("QLM_IMAGE_OUT"))
            SavePng(std::string(out) + "/hulleditor_" + name + ".png", pic.width, pic.height, pic.rgba);
        return pic;
    }
};

} // namespace

TEST_F(GLHullEditor, EverySubEditorOverTheHullAndASlotMovedAndSaved)
{
    OpenEditor();
    const char* names[GUI_HullEditor::kSubEditorCount] = {"hulks", "slots", "damage", "lights", "engines", "explosions"};
    std::vector<Picture> shots;
    for (int i = 0; i < GUI_HullEditor::kSubEditorCount; ++i) {
        ClickAt(95, 360 + 30 * i);
        ASSERT_EQ(GUI_HullEditor::GetInstance().GetSubEditorIndex(), i);
        shots.push_back(Capture(names[i]));
        const Picture& shot = shots.back();
        // The dark red margin around the view and its white frame.
        const uint8_t* margin = shot.At(196, 400);
        EXPECT_NEAR(margin[0], 0x20, 3);
        EXPECT_LT(margin[1] + margin[2], 8);
        int brightest = 0; // the frame line may fall a pixel either way
        for (int x = 190; x <= 193; ++x)
            brightest = std::max(brightest, shot.At(x, 400)[0] + shot.At(x, 400)[1] + shot.At(x, 400)[2]);
        EXPECT_GT(brightest, 600);
    }
    // Each panel is its own: the panel area differs from the one before.
    for (int i = 1; i < GUI_HullEditor::kSubEditorCount; ++i)
        EXPECT_GT(shots[i].CountChanged(shots[i - 1], 724, 100, 1024, 612), 200) << names[i];
    // The slots show over the hull: slot 0's square around (456, 180).
    EXPECT_GT(shots[1].CountChanged(shots[0], 422, 146, 490, 214), 40);

    MoveFirstSlotAndSave();
    EXPECT_EQ(FileText(), WithMovedSlot());
    const Picture moved = Capture("slots_moved");
    EXPECT_GT(moved.CountChanged(shots[1], 422, 146, 510, 234), 40);
}

// A light blinking every 1200 ms is three times what the interval slider
// reaches: its knob shows at the end of its track, inside the panel, the
// same pixels as a value of exactly 1 gives, not at the screen's edge.
TEST_F(GLHullEditor, AnIntervalPastTheSlidersRangeShowsItsKnobAtTheTracksEnd)
{
    OpenEditor();
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    editor.SelectSubEditor(GUI_HullEditor::LIGHTS);
    auto* lights = static_cast<GUI_LightEditor*>(editor.GetSubEditor(GUI_HullEditor::LIGHTS));
    lights->OnViewLeftClick(260.0f, 356.0f);
    ASSERT_EQ(lights->GetSelected(), 0);
    GUI_OptionsSlider* interval = lights->GetSlider(1);
    Frames(1);
    ASSERT_FLOAT_EQ(interval->value, 3.0f);
    const Picture past = Capture("lights_interval_past");
    interval->value = 1.0f;
    const Picture end = Capture("lights_interval_end");
    interval->value = 0.0f;
    const Picture start = Capture("lights_interval_start");
    interval->value = 3.0f;
    const int l = interval->left, r = interval->right, b = interval->bottom;
    // The knob's rows, from the slider to the screen's right edge (the hull
    // view left of it blinks; the value above it is the light's own).
    const int knobTop = b - 20;
    EXPECT_EQ(past.CountChanged(end, l, knobTop, past.width, b), 0) << "the knob is where a value of 1 puts it";
    EXPECT_GT(past.CountChanged(start, l, knobTop, r, b), 20) << "the knob is drawn";
}

// Each of the engine editor's six glow types shows its glow: lit in the
// middle and fading towards its square's corners, never the even white box
// of a picture the game does not have.
TEST_F(GLHullEditor, EveryEngineGlowTypeShowsAGlowNotABox)
{
    OpenEditor();
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    editor.SelectSubEditor(GUI_HullEditor::ENGINES);
    auto* engines = static_cast<GUI_EngineEditor*>(editor.GetSubEditor(GUI_HullEditor::ENGINES));
    const Picture without = Capture("engines_without");
    engines->AddGlow();
    // In the hull picture's empty corner, at screen (250, 150).
    engines->GetGlows().back().x = 25.0f;
    engines->GetGlows().back().y = 25.0f;
    constexpr int cx = 250, cy = 150;
    // How much brighter a 3 x 3 patch is than without the glow.
    const auto gain = [&](const Picture& shot, int x, int y) {
        int sum = 0;
        for (int py = y - 1; py <= y + 1; ++py)
            for (int px = x - 1; px <= x + 1; ++px)
                for (int c = 0; c < 3; ++c)
                    sum += shot.At(px, py)[c] - without.At(px, py)[c];
        return sum / 9;
    };
    for (int type = 0; type < 6; ++type) {
        const GUI_EngineEditor::Glow& glow = engines->GetGlows().back();
        ASSERT_EQ(glow.type, type);
        const Picture shot = Capture("engines_type" + std::to_string(type));
        const int centre = gain(shot, cx, cy);
        EXPECT_GT(centre, 150) << glow.texture << " is not lit";
        // Three pixels in from each corner, inside the selection's frame.
        const int hx = static_cast<int>(glow.viewWidth * 0.5f) - 3, hy = static_cast<int>(glow.viewHeight * 0.5f) - 3;
        ASSERT_GT(hx, 6);
        for (const int dx : {-hx, hx})
            for (const int dy : {-hy, hy})
                EXPECT_LT(gain(shot, cx + dx, cy + dy) * 4, centre) << glow.texture << " fills its square to the corner";
        engines->ChangeType();
    }
}
