// The hull editor through the real window and OpenGL: every sub-editor shown
// over the hull picture, and a slot moved with the mouse and saved.
#include "HullEditorFixture.h"

#include "editors/GUI_DamageEditor.h"
#include "editors/GUI_EngineEditor.h"
#include "editors/GUI_LightEditor.h"
#include "editors/GUI_ModuleEditor.h"
#include "engine/GContentFile.h"
#include "engine/GHashTable.h"
#include "engine/D3DEngine.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "prep/GUI_HullPicker.h"
#include "frontend/GUI_MainMenu.h"
#include "support/ButtonPixels.h"
#include "support/ContentSaveTold.h"
#include "support/ImageCompare.h"

#include <algorithm>
#include <cerrno>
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

    // How many label pixels stand over the end caps of these buttons.
    static int LabelInkOverCaps(const Picture& shot, const std::vector<GUI_ButtonBase*>& buttons, std::string& which)
    {
        const PixelReader pixel = [&shot](int x, int y, int& r, int& g, int& b) {
            const uint8_t* p = shot.At(std::clamp(x, 0, shot.width - 1), std::clamp(y, 0, shot.height - 1));
            r = p[0];
            g = p[1];
            b = p[2];
        };
        int ink = 0;
        for (const GUI_ButtonBase* button : buttons) {
            const auto* text = dynamic_cast<const GUI_ButtonText*>(button);
            if (!text || !text->visible)
                continue;
            const int over = LabelInkOverEndCaps(pixel, text->GetSkinBox());
            if (over > 0)
                which += " \"" + text->GetText() + "\"";
            ink += over;
        }
        return ink;
    }
};

} // namespace

// No label stands over its button's end caps: the main menu's row with the
// hull editor's button too, on the narrowest screen, the editor's own
// buttons and every sub-editor's panel, each with an item chosen, as the
// player sees them.
TEST_F(GLHullEditor, NoLabelStandsOverItsButtonsEndCaps)
{
    std::string which;
    GUI_MainMenu& menu = GUI_MainMenu::GetInstance();
    ASSERT_NE(menu.GetHullEditorButton(), nullptr);
    const Picture title = Capture("main_menu");
    const std::vector<GUI_ButtonBase*> row(menu.GetRow().begin(), menu.GetRow().end());
    EXPECT_EQ(LabelInkOverCaps(title, row, which), 0) << "main menu:" << which;
    // Some label was looked at: the row's white ink is there.
    int lit = 0;
    for (const GUI_ButtonBase* b : row)
        for (int x = b->left; x < b->right; ++x)
            lit += title.At(x, (b->top + b->bottom) / 2)[0] > 160;
    EXPECT_GT(lit, 50);

    OpenEditor();
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    const Picture own = Capture("buttons");
    which.clear();
    EXPECT_EQ(LabelInkOverCaps(own, editor.GetButtons().GetButtons(), which), 0) << which;
    for (int i = 0; i < GUI_HullEditor::kSubEditorCount; ++i) {
        ClickAt(95, 360 + 30 * i);
        GUI_EditorBase& panel = *editor.GetSubEditor(i);
        // The damage points' type shows once one is chosen: it is drawn too.
        if (auto* damage = dynamic_cast<GUI_DamageEditor*>(&panel)) {
            damage->SetMode(GUI_DamageEditor::SELECT);
            ClickAt(200 + 256 - 32, 100 + 256 - 32);
            EXPECT_GE(damage->GetSelected(), 0);
        }
        which.clear();
        const Picture shot = Capture(std::string("panel_") + panel.SectionName());
        EXPECT_EQ(LabelInkOverCaps(shot, panel.GetButtons(), which), 0) << panel.SectionName() << ":" << which;
    }
}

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

// A new slot is put on the hull, clear of the others; dragged off the hull
// it stops at the picture's edge. Save writes the hull where the game reads
// it and says so: the file it replaced kept once beside it, a slot never
// moved named, and a content folder that cannot be written (an installed
// game's) told as such, with nothing written.
TEST_F(GLHullEditor, SlotsStayOnTheHullAndSaveSaysWhatItWroteAndKept)
{
    OpenEditor();
    GContentFile::ForgetBackups();
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    ClickAt(95, 390); // the slots selector
    auto* slots = static_cast<GUI_ModuleEditor*>(editor.GetSubEditor(GUI_HullEditor::MODULES));
    ASSERT_EQ(slots->GetSlots().size(), 2u);
    const Picture before = Capture("slots_before_new");

    ClickAt(824, 150); // "New slot"
    ASSERT_EQ(slots->GetSlots().size(), 3u);
    const GUI_ModuleEditor::Slot& added = slots->GetSlots()[2];
    EXPECT_EQ(slots->GetSelected(), 2);
    // The free place nearest the centre: the centre and the ring around it
    // hold slot 1 (256, 256); two half-slot steps up and left are clear.
    EXPECT_FLOAT_EQ(added.x, 188.0f);
    EXPECT_FLOAT_EQ(added.y, 188.0f);
    const Picture placed = Capture("slots_new");
    EXPECT_GT(placed.CountChanged(before, 200 + 188 - 34, 100 + 188 - 34, 200 + 188 + 34, 100 + 188 + 34), 40)
        << "the new slot shows on the hull";

    // Dragged far past the hull's corner onto the screen: it stops with its
    // whole square on the picture.
    MoveMouse(388, 288);
    PressLeft(true);
    for (int step = 1; step <= 6; ++step)
        MoveMouse(388 + (1010 - 388) * step / 6, 288 + (740 - 288) * step / 6);
    PressLeft(false);
    Frames(1);
    EXPECT_FLOAT_EQ(slots->GetSlots()[2].x, GUI_ModuleEditor::kSlotMax);
    EXPECT_FLOAT_EQ(slots->GetSlots()[2].y, GUI_ModuleEditor::kSlotMax);
    const Picture dragged = Capture("slots_dragged");
    EXPECT_GT(dragged.CountChanged(placed, 712 - 68, 612 - 68, 712, 612), 40) << "drawn in the hull's corner";
    EXPECT_EQ(dragged.CountChanged(placed, 724, 612, 1024, 768), 0) << "nothing drawn off the hull";

    // Saved: the slot on the hull, the shipped text kept beside the file.
    ClickAt(342, 43);
    EXPECT_NE(FileText().find("2 = 239.00,239.00,STANDARD,\n"), std::string::npos) << FileText();
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(m_path + ".bak", kept));
    EXPECT_EQ(kept, kEditorHullText);
    GUI_Message* told = GUI_Message::GetOpen();
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->GetText().find(m_path), std::string::npos) << told->GetText();
    EXPECT_NE(told->GetText().find("editor_test_hull.txt.bak"), std::string::npos) << told->GetText();
    const Picture saved = Capture("slots_saved");
    int lit = 0;
    for (int y = told->clientTop; y < told->clientBottom; ++y)
        for (int x = told->clientLeft; x < told->clientRight; ++x)
            lit += saved.At(x, y)[0] > 200 && saved.At(x, y)[1] > 200 && saved.At(x, y)[2] > 200;
    EXPECT_GT(lit, 200) << "the message is drawn";
    Click(*told->GetCloseButton());
    ASSERT_EQ(GUI_Message::GetOpen(), nullptr);

    // A slot added and saved unmoved is named; the run's copy stays the first.
    ClickAt(824, 150);
    ClickAt(342, 43);
    told = GUI_Message::GetOpen();
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->GetText().find("Slot 3 "), std::string::npos) << told->GetText();
    EXPECT_EQ(told->GetText().find(".bak"), std::string::npos) << told->GetText();
    ASSERT_TRUE(ReadWholeFile(m_path + ".bak", kept));
    EXPECT_EQ(kept, kEditorHullText);
    Click(*told->GetCloseButton());

    // A content folder that refuses writing: said, and the file as it was.
    const std::string lastSaved = FileText();
    ClickAt(824, 150);
    GSafeFile::InjectFailure(EACCES);
    ClickAt(342, 43);
    GSafeFile::InjectFailure(0);
    told = GUI_Message::GetOpen();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->GetText(), FolderLockedText(m_path, EACCES));
    EXPECT_EQ(FileText(), lastSaved);
    Click(*told->GetCloseButton());
}

// The hull editor is no designer: its Load hull opens the picker without
// the designer's lesson, which stays for the player's own visit.
TEST_F(GLHullEditor, LoadHullShowsNoneOfThePlayersLessons)
{
    OpenEditor();
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    ASSERT_NE(tutorial.FindPending("HULLPICKER"), nullptr);
    ClickAt(132, 43); // "Load hull"
    Frames(1);
    ASSERT_NE(GUI_HullPicker::GetOpen(), nullptr);
    EXPECT_EQ(GUI_TutorialWindow::GetFirst(), nullptr);
    EXPECT_NE(tutorial.FindPending("HULLPICKER"), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_HullPicker::GetOpen(), nullptr);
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
