// What every editor saves, the game's own reader takes back with the same
// values and without an error line. Each editor is worked as the author
// works it, pushing what it places past every edge of where it may go, then
// saved and read back: every hull sub-editor (walked by its index, so a new
// one cannot be left out) on a square hull and on one twice as high as
// wide, the scenario editor and AI-fleet editing.
#include "HullEditorFixture.h"

#include "editors/GUI_AnomalyEditor.h"
#include "editors/GUI_AnomalyPicker.h"
#include "editors/GUI_DamageEditor.h"
#include "editors/GUI_EditorOptions.h"
#include "editors/GUI_EditorsSupplyList.h"
#include "editors/GUI_EngineEditor.h"
#include "editors/GUI_ExplosionEditor.h"
#include "editors/GUI_HulkEditor.h"
#include "editors/GUI_LightEditor.h"
#include "editors/GUI_MapPicker.h"
#include "editors/GUI_ModuleEditor.h"
#include "editors/GUI_ScenarioEditor.h"
#include "editors/GUI_ScenarioEditorWindow.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "frontend/GUI_OptionsSlider.h"
#include "frontend/GUI_SupplyLimitEditor.h"
#include "gui/GUI_CheckButton.h"
#include "gui/GUI_SaveFileDialog.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentMap.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_DeploymentFile.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

namespace {

// One hull size the whole test is run with: width and height are written into the hull text, and
// the name becomes the end of the test's name (for example ".../Square").
struct HullShape {
    const char* name;
    int width;
    int height;
};

// The editor tests' hull in that shape, under a name of its own, with a
// hulk entry of a tag the game does not read: an item of every section,
// each at a place the reader takes on any hull.
std::string HullText(const HullShape& shape)
{
    // Starts from the fixture's editor hull and edits it in place. Each edit below changes only
    // the first match of its text.
    std::string text = kEditorHullText;
    // If the text is missing, this records a failure that does not stop the test and leaves the
    // hull as it is, so the rest of the run still reports.
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    // The new name matches the file SetUp writes the hull to.
    replace("name = editor_test_hull\n", "name = round_trip_hull\n");
    // For "TwiceAsHighAsWide" this gives "width = 70" and "height = 140", so height and width
    // scale differently and a mix-up of the two shows.
    replace("width = 140\n", "width = " + std::to_string(shape.width) + "\n");
    replace("height = 100\n", "height = " + std::to_string(shape.height) + "\n");
    // Adds a glow item to the first hulk line next to its smoke emitter. The hulk check after the
    // save looks for this exact text to be written back unchanged.
    replace("(emit-200-200-hulk_smoke_emmiter),\n", "(emit-200-200-hulk_smoke_emmiter),(glow-100-300-engine_glow_blue),\n");
    // Keys no hull has are told at every read: this file holds none.
    replace("empty =\n", "");
    replace("quoted = \"a, b\"\n", "");
    return text;
}

// The values of a section's lines, without their "N = ".
std::vector<std::string> LineValues(const std::string& section)
{
    std::vector<std::string> values;
    // Skips the header line. With no newline at all, npos + 1 wraps to 0 and the next find fails
    // too, so nothing is returned.
    size_t at = section.find('\n') + 1; // past the header
    // Walks the text one line at a time. A last line with no newline after it is not visited.
    for (size_t end = section.find('\n', at); end != std::string::npos; at = end + 1, end = section.find('\n', at)) {
        const std::string line = section.substr(at, end - at);
        // For "0 = (emit-200-200-hulk_smoke_emmiter)" this keeps
        // "(emit-200-200-hulk_smoke_emmiter)". Lines without " = " add nothing.
        const size_t equals = line.find(" = ");
        if (equals != std::string::npos)
            values.push_back(line.substr(equals + 3));
    }
    return values;
}

// Reads the user's error log again and returns what was written after the byte offset `from`. It
// is shown as the failure message when a read logged errors. It is empty if the log did not grow.
std::string ErrorsSince(size_t from)
{
    std::string text;
    ReadWholeFile(Game::GetInstance().GetUserPath(Game::USER) + "/debug/errors.txt", text);
    return from < text.size() ? text.substr(from) : std::string();
}

// Taken just before a read, this gives the offset that ErrorsSince starts from.
size_t ErrorLogSize()
{
    std::string text;
    ReadWholeFile(Game::GetInstance().GetUserPath(Game::USER) + "/debug/errors.txt", text);
    return text.size();
}

// Runs once for each HullShape. Before any editor is touched, each run writes the shaped hull into
// the fixture's folder and reads it into m_roundTrip.
class EditorSaves : public HullEditorGame, public ::testing::WithParamInterface<HullShape> {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides m_folder, which the path below is built
        // in.
        HullEditorGame::SetUp();
        m_roundTripPath = m_folder.Path() + "/round_trip_hull.txt";
        // An ASSERT in SetUp stops this test before the body runs if the hull cannot be written or
        // read.
        ASSERT_TRUE(WriteFileAtomically(m_roundTripPath, HullText(GetParam())));
        m_roundTrip = std::make_unique<SIM_ShipHull>();
        ASSERT_TRUE(m_roundTrip->Read(m_roundTripPath));
    }
    void TearDown() override
    {
        // The base fixture is torn down first, and the hull it held is released after.
        HullEditorGame::TearDown();
        m_roundTrip.reset();
    }

    // The panel button of that label, pressed as the player does.
    static void Press(const GUI_EditorBase& panel, const char* key)
    {
        // Buttons are matched by the text they show, which is the string looked up for `key`. The
        // first match is clicked; if none matches, the failure names the key.
        for (GUI_ButtonBase* b : panel.GetButtons()) {
            auto* text = dynamic_cast<GUI_ButtonText*>(b);
            if (text && text->GetText() == GetString(key)) {
                Click(*text);
                return;
            }
        }
        ADD_FAILURE() << "no button " << key;
    }
    // A press, a move by way of the middle, and a release.
    static void Drag(int x0, int y0, int x1, int y1)
    {
        // The mouse moves to the midpoint and then the end while the button is held, so the editor
        // sees a motion between press and release. The single frame afterwards lets it handle the
        // release.
        MoveMouse(x0, y0);
        PressLeft(true);
        MoveMouse((x0 + x1) / 2, (y0 + y1) / 2);
        MoveMouse(x1, y1);
        PressLeft(false);
        Frames(1);
    }

    // The knob dragged past either end of its track.
    static void DragKnob(const GUI_OptionsSlider& slider, bool toTheRight)
    {
        // The drag starts on the knob and ends 100 pixels past the chosen end of the track. The
        // slider has to clamp, so its value must end at exactly 1 or 0.
        const int y = static_cast<int>(slider.GetKnobY());
        Drag(static_cast<int>(slider.GetKnobX()), y, toTheRight ? slider.right + 100 : slider.left - 100, y);
        EXPECT_FLOAT_EQ(slider.value, toTheRight ? 1.0f : 0.0f) << slider.GetLabel();
    }

    // The hull's sub-editors, the scenario editor, AI-fleet editing.
    void WorkEveryHullSubEditor();
    void WorkTheScenarioEditor();
    void WorkAnAIFleet();

    // The shaped hull's file, which the hull editor saves to and which is then read back.
    std::string m_roundTripPath;
    // The hull the editor works on. It is made fresh in each SetUp.
    std::unique_ptr<SIM_ShipHull> m_roundTrip;
};

// Past the picture's bottom right corner (below the panel) and its top left
// (below the top buttons), on a screen of 1280 x 800.
constexpr int kPastX = 1000, kPastY = 760;
// The top-left target for drags that must clamp at 0 on both axes.
constexpr int kBeforeX = 120, kBeforeY = 80;
// The view's corner pixels on the screen.
constexpr int kViewLeft = 200, kViewTop = 100, kViewLast = 511;

} // namespace

// The three parts run in order on the same game. An ASSERT inside one only returns from that
// helper, so the parts after it still run, each labelled by its trace.
TEST_P(EditorSaves, WhatEachEditorSavesReadsBackAsItWasMade)
{
    {
        SCOPED_TRACE("hull editor");
        WorkEveryHullSubEditor();
    }
    {
        SCOPED_TRACE("scenario editor");
        WorkTheScenarioEditor();
    }
    {
        SCOPED_TRACE("AI-fleet editing");
        WorkAnAIFleet();
    }
}

// Opens the editor on the shaped hull, works every sub-editor, saves, reads the file back with the
// game's reader, checks values in raw and world form, and then has each sub-editor write its
// section again.
void EditorSaves::WorkEveryHullSubEditor()
{
    OpenEditor();
    GUI_HullEditor& editor = GUI_HullEditor::GetInstance();
    // From here on, the editor edits m_roundTrip, so the save below writes the file this test
    // reads.
    ASSERT_TRUE(editor.SetHull(m_roundTrip.get()));
    // Used to turn view positions into the world units the reader gives.
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);

    // What the author does in each sub-editor, by the section it writes.
    const std::map<std::string, std::function<void(GUI_EditorBase&)>> work = {
        {"hulks",
         [&](GUI_EditorBase& panel) {
             // The editor's view is 512 pixels across (corners kViewLeft to kViewLeft +
             // kViewLast), so a box dragged past it must stop at 512.
             auto& hulks = static_cast<GUI_HulkEditor&>(panel);
             Press(panel, "HULLEDITOR_HULKEMMITER_HULKS");
             Drag(600, 450, kPastX, kPastY);
             ASSERT_EQ(hulks.GetBoxes().size(), 2u);
             EXPECT_EQ(std::make_tuple(hulks.GetBoxes()[1].right, hulks.GetBoxes()[1].bottom),
                       std::make_tuple(512.0f, 512.0f));
             // Two emitters are placed: one near the bottom-right corner and one inside. Both must
             // end up on the first box.
             Press(panel, "HULLEDITOR_HULKEMMITER_SMOKE");
             ClickAt(kViewLeft + 505, kViewTop + 505);
             Press(panel, "HULLEDITOR_HULKEMMITER_BLUESPARKS");
             ClickAt(kViewLeft + 150, kViewTop + 200);
             EXPECT_EQ(hulks.GetBoxes()[0].emitters.size(), 2u);
         }},
        {"slots",
         [&](GUI_EditorBase& panel) {
             // The editor is a single shared instance, so the mode and the type cycle can carry
             // over from the other hull shape's run.
             auto& slots = static_cast<GUI_ModuleEditor&>(panel);
             if (slots.GetMode() != 0) // as an earlier visit left it
                 Press(panel, "HULLEDITOR_EDITMODE");
             Press(panel, "HULLEDITOR_CREATESLOT");
             // The new slot is the third. It is dragged from where it shows in the view to past
             // the corner, then nudged right once, and it must stay at kSlotMax on both axes.
             ASSERT_EQ(slots.GetSlots().size(), 3u);
             const auto& made = slots.GetSlots()[2];
             Drag(kViewLeft + static_cast<int>(made.x), kViewTop + static_cast<int>(made.y), kPastX, kPastY);
             PressKey(SDL_SCANCODE_RIGHT);
             EXPECT_EQ(std::make_tuple(made.x, made.y),
                       std::make_tuple(GUI_ModuleEditor::kSlotMax, GUI_ModuleEditor::kSlotMax));
             Press(panel, "HULLEDITOR_TOGGLESLOT");
             Press(panel, "HULLEDITOR_EDITMODE");
             // Hardpoints are added at the view's last and first pixel, the two far corners,
             // giving this slot two.
             ClickAt(kViewLeft + kViewLast, kViewTop + kViewLast);
             ClickAt(kViewLeft, kViewTop);
             EXPECT_EQ(made.hardpoints.size(), 2u);
         }},
        {"targets",
         [&](GUI_EditorBase& panel) {
             auto& damage = static_cast<GUI_DamageEditor&>(panel);
             // Counted first, because earlier visits may already have added points.
             const size_t had = damage.GetPoints().size();
             Press(panel, "New Damage");
             Drag(600, 450, kPastX, kPastY);
             ASSERT_EQ(damage.GetPoints().size(), had + 1);
             const auto& made = damage.GetPoints().back();
             // A damage box is held as fractions of the picture, so a drag past the corner stops
             // at 1.0.
             EXPECT_EQ(std::make_tuple(made.right, made.bottom), std::make_tuple(1.0f, 1.0f));
             Press(panel, "Place Emitters");
             ClickAt(kViewLeft + 505, kViewTop + 505);
             Press(panel, "Move Offsets");
             ClickAt(kViewLeft + 505, kViewTop + 505);
             // Low on the picture: on the tall hull it is written past 256.
             EXPECT_NEAR(made.y, h * (505.0f / 512.0f - 0.5f), 1e-3f);
             Press(panel, "Select Damage");
             ClickAt(kViewLeft + 505, kViewTop + 505);
             Press(panel, "TempName"); // the type cycle goes on from an earlier visit's
             if (!made.hasType)
                 Press(panel, "TempName");
             EXPECT_TRUE(made.hasType);
         }},
        {"runninglights",
         [&](GUI_EditorBase& panel) {
             auto& lights = static_cast<GUI_LightEditor&>(panel);
             Press(panel, "New Light");
             // The new light is the second one. It is dragged from near the view's top-left to
             // past the corner and must stop at 512, 512.
             ASSERT_EQ(lights.GetLights().size(), 2u);
             Drag(kViewLeft + 8, kViewTop + 8, kPastX, kPastY);
             const auto& made = lights.GetLights()[1];
             EXPECT_EQ(std::make_tuple(made.x, made.y), std::make_tuple(512.0f, 512.0f));
             ASSERT_EQ(lights.GetSelected(), 1);
             // The sliders are pushed to their maximum. The third one must leave the light on
             // frame 3.
             Frames(1); // the sliders show for the light selected
             DragKnob(*lights.GetSlider(0), true);
             DragKnob(*lights.GetSlider(1), true);
             DragKnob(*lights.GetSlider(2), true);
             EXPECT_EQ(made.frame, 3);
         }},
        {"engineglows",
         [&](GUI_EditorBase& panel) {
             auto& engines = static_cast<GUI_EngineEditor&>(panel);
             Press(panel, "New Engine Glow");
             ASSERT_EQ(engines.GetGlows().size(), 2u);
             const auto& made = engines.GetGlows()[1];
             // New, it shows whole on the picture.
             EXPECT_LE(2.0f * made.y + made.viewHeight / 2.0f, 512.0f);
             EXPECT_LE(2.0f * made.x + made.viewWidth / 2.0f, 512.0f);
             Drag(kViewLeft + static_cast<int>(2.0f * made.x), kViewTop + static_cast<int>(2.0f * made.y), kPastX,
                  kPastY);
             // At half scale, the 512-pixel edge is 256.
             EXPECT_EQ(std::make_tuple(made.x, made.y), std::make_tuple(256.0f, 256.0f));
             // After four presses of the type cycle, the glow must have noDebris set.
             for (int i = 0; i < 4; ++i)
                 Press(panel, "Change Type");
             EXPECT_TRUE(made.noDebris);
         }},
        {"explosions",
         [&](GUI_EditorBase& panel) {
             auto& explosions = static_cast<GUI_ExplosionEditor&>(panel);
             // The first explosion point is dragged from the view's centre to above and left of
             // the picture, so both coordinates must stop at 0.
             Drag(kViewLeft + 256, kViewTop + 256, kBeforeX, kBeforeY);
             const auto& moved = explosions.GetPoints()[0];
             EXPECT_EQ(std::make_tuple(moved.x, moved.y), std::make_tuple(0.0f, 0.0f));
         }},
    };

    // Each panel's section text as it wrote it before the save. These are compared with the
    // reader's values and with the text written again after reading back.
    std::map<std::string, std::string> written;
    for (int i = 0; i < GUI_HullEditor::kSubEditorCount; ++i) {
        GUI_EditorBase* panel = editor.GetSubEditor(i);
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->SectionName());
        // The selectors are stacked 30 pixels apart, starting at y 360. For example, sub-editor 2
        // is at (95, 390).
        ClickAt(95, 360 + 30 * i); // its selector
        ASSERT_EQ(editor.GetSubEditorIndex(), i);
        const auto edit = work.find(panel->SectionName());
        if (edit == work.end()) {
            ADD_FAILURE() << "no work for the sub-editor of [" << panel->SectionName() << "]";
            continue;
        }
        edit->second(*panel);
        // Everything it placed lies where the reader takes it.
        std::vector<GUI_EditorBase::Place> places;
        // Every item the panel placed must lie where the game's reader accepts it, for this hull's
        // shape.
        panel->ListPlaces(places);
        for (const GUI_EditorBase::Place& place : places)
            EXPECT_TRUE(place.Taken()) << place.what << " at " << place.x << "," << place.y;
        // Nothing has been placed that the editor would warn about when saving.
        EXPECT_EQ(panel->SaveNotes(), "");
        panel->WriteSection(written[panel->SectionName()]);
    }

    // After the Save button, the message it shows is closed before reading.
    ClickAt(342, 43); // Save
    DismissMessage();
    // Taken after the save and before the read, so only the reader's own error lines are counted
    // and shown.
    const size_t logged = ErrorLogSize();
    const int errors = GDebugLog::GetInstance().GetErrorCount();
    auto saved = std::make_unique<SIM_ShipHull>();
    ASSERT_TRUE(saved->Read(m_roundTripPath));
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errors) << ErrorsSince(logged);

    // The reader's values are the editors': raw lines as written...
    EXPECT_EQ(saved->GetEngineGlows(), LineValues(written["engineglows"]));
    EXPECT_EQ(saved->GetRunningLights(), LineValues(written["runninglights"]));
    EXPECT_EQ(saved->GetExplosions(), LineValues(written["explosions"]));
    EXPECT_EQ(saved->GetHulks(), LineValues(written["hulks"]));
    EXPECT_NE(written["hulks"].find("(glow-100-300-engine_glow_blue),"), std::string::npos);
    // ...aim points and slots where the editors hold them, in world units.
    auto* damage = static_cast<GUI_DamageEditor*>(editor.GetSubEditor(GUI_HullEditor::DAMAGE));
    using Places = std::vector<std::pair<float, float>>;
    // Each target is listed as its aim point followed by its emitters, for both the editor and the
    // reader, so they can be compared as lists.
    std::vector<Places> editorTargets, readTargets; // each: the point, then its emitters
    for (const auto& p : damage->GetPoints()) {
        editorTargets.push_back({{p.x, p.y}});
        for (const auto& e : p.emitters)
            editorTargets.back().emplace_back(e.x, e.y);
    }
    for (const auto& t : saved->GetTargets()) {
        readTargets.push_back({{t.x, t.y}});
        for (const auto& e : t.extraPoints)
            readTargets.back().emplace_back(e.x, e.y);
    }
    // The reader shuffles its aim points for aiming.
    std::sort(editorTargets.begin(), editorTargets.end());
    std::sort(readTargets.begin(), readTargets.end());
    ASSERT_EQ(readTargets.size(), editorTargets.size());
    for (size_t i = 0; i < readTargets.size(); ++i) {
        ASSERT_EQ(readTargets[i].size(), editorTargets[i].size()) << i;
        for (size_t k = 0; k < readTargets[i].size(); ++k) {
            EXPECT_NEAR(readTargets[i][k].first, editorTargets[i][k].first, 0.01f) << i << " " << k;
            EXPECT_NEAR(readTargets[i][k].second, editorTargets[i][k].second, 0.01f) << i << " " << k;
        }
    }
    auto* slots = static_cast<GUI_ModuleEditor*>(editor.GetSubEditor(GUI_HullEditor::MODULES));
    ASSERT_EQ(saved->GetSlots().size(), slots->GetSlots().size());
    for (size_t i = 0; i < saved->GetSlots().size(); ++i) {
        const auto& read = saved->GetSlots()[i];
        const auto& held = slots->GetSlots()[i];
        // Slot lines scale both offsets by the width, turret points y by the height.
        EXPECT_NEAR(read.x, (held.x / 2.0f - 128.0f) / 256.0f * w, 0.01f) << i;
        EXPECT_NEAR(read.y, (held.y / 2.0f - 128.0f) / 256.0f * w, 0.01f) << i;
        EXPECT_EQ(read.slotType, held.type) << i;
        ASSERT_EQ(read.turretPoints.size(), held.hardpoints.size()) << i;
        for (size_t k = 0; k < read.turretPoints.size(); ++k) {
            EXPECT_NEAR(read.turretPoints[k].x, (held.hardpoints[k].x / 2.0f - 128.0f) / 256.0f * w, 0.01f);
            // Only turret y uses the height. View y of 512 gives 0.5 × 140 = 70 on the tall hull.
            EXPECT_NEAR(read.turretPoints[k].y, (held.hardpoints[k].y / 2.0f - 128.0f) / 256.0f * h, 0.01f);
        }
    }

    // And each sub-editor reads back the very lines it wrote.
    ASSERT_TRUE(editor.SetHull(saved.get()));
    for (int i = 0; i < GUI_HullEditor::kSubEditorCount; ++i) {
        std::string again;
        editor.GetSubEditor(i)->WriteSection(again);
        EXPECT_EQ(again, written[editor.GetSubEditor(i)->SectionName()]);
    }
    // `saved` is destroyed when this method returns, so the editor is pointed back at the
    // fixture's own hull.
    ASSERT_TRUE(editor.SetHull(m_hull.get()));
}

// Every slider at its far end, the backdrop last in the list, a multiplier
// at 0% and a switch, a module type limited to 100; saved with its button.
void EditorSaves::WorkTheScenarioEditor()
{
    // Removing the custom folder means the scenario read back below can only be the one this save
    // wrote.
    std::filesystem::remove_all(GUI_ScenarioEditorWindow::CustomFolder());
    Game::GetInstance().SetMode(GUI_ScenarioEditor::kModeId);
    SettleTransition();
    GUI_ScenarioEditorWindow* window = GUI_ScenarioEditorWindow::GetOpen();
    ASSERT_NE(window, nullptr);
    GUI_EditorOptions& options = *window->GetOptions();
    // Cost goes to its maximum, pilots to its minimum and size to its maximum, and the stars
    // switch is clicked.
    DragKnob(*options.GetCostSlider(), true);
    DragKnob(*options.GetPilotsSlider(), false);
    DragKnob(*options.GetSizeSlider(), true);
    Click(*options.GetStarsBox());
    ASSERT_FALSE(window->GetMapPicker()->GetStrips().empty());
    // Picks the last backdrop in the list.
    Click(*window->GetMapPicker()->GetStrips().back());

    // The first anomaly strip has a slider, which is dragged to 0 before the anomaly is added. A
    // second anomaly is then added from the last strip, giving two.
    Click(*window->GetAnomalyEditor()->GetAddButton());
    GUI_AnomalyPicker* picker = GUI_AnomalyPicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->GetStrips().front()->GetSlider(), nullptr);
    DragKnob(*picker->GetStrips().front()->GetSlider(), false);
    Click(*picker->GetStrips().front()->GetAddButton());
    Frames(1);
    Click(*window->GetAnomalyEditor()->GetAddButton());
    picker = GUI_AnomalyPicker::GetOpen();
    ASSERT_NE(picker, nullptr);
    Click(*picker->GetStrips().back()->GetAddButton());
    Frames(1);
    ASSERT_EQ(window->GetScenario()->GetAnomalies().size(), 2u);

    Click(*window->GetSupplyList()->GetEditButton());
    GUI_SupplyLimitEditor* supplies = GUI_SupplyLimitEditor::GetOpen();
    ASSERT_NE(supplies, nullptr);
    ASSERT_FALSE(supplies->GetStrips().empty());
    GUI_SupplyLimitEditorStrip& strip = *supplies->GetStrips().front();
    // Clicks the centre of the first module type's mode box, then drags its slider to the top
    // before saving the limits.
    const GRect mode = strip.GetModeBox();
    ClickAt((mode.left + mode.right) / 2, (mode.top + mode.bottom) / 2);
    DragKnob(*strip.GetSlider(), true);
    Click(*supplies->GetSaveButton());
    Frames(1);
    ASSERT_EQ(window->GetScenario()->GetSupplyLimits().size(), 1u);

    // Saves through the dialog under the name it proposes, which is the file read below.
    Click(*window->GetSaveButton());
    GUI_SaveFileDialog* save = GUI_SaveFileDialog::GetOpen();
    ASSERT_NE(save, nullptr);
    Click(*save->GetSaveButton());
    Frames(1);
    const SIM_Scenario& made = *window->GetScenario();

    const size_t logged = ErrorLogSize();
    const int errors = GDebugLog::GetInstance().GetErrorCount();
    SIM_Scenario read;
    ASSERT_TRUE(read.Load(GUI_ScenarioEditorWindow::CustomFolder() + GUI_ScenarioEditorWindow::kProposedName));
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errors) << ErrorsSince(logged);
    EXPECT_EQ(read.GetName(), made.GetName());
    EXPECT_EQ(read.GetGuiName(), made.GetGuiName());
    EXPECT_EQ(read.GetBackdrop(), window->GetMapPicker()->GetSelectedBackdrop());
    EXPECT_EQ(read.GetIcon(), made.GetIcon());
    // One size option gives both map sides.
    EXPECT_EQ(std::make_tuple(read.GetMapSizeX(), read.GetMapSizeY()),
              std::make_tuple(static_cast<float>(options.GetSize()), static_cast<float>(options.GetSize())));
    EXPECT_EQ(read.GetFleetCostLimit(), options.GetCost());
    EXPECT_EQ(read.GetPilotLimit(), options.GetPilots());
    EXPECT_EQ(read.HasStarfield(), options.GetStarsBox()->ticked);
    for (const auto& [r, m] : {std::pair{read.GetPlayerDeployment(), made.GetPlayerDeployment()},
                               std::pair{read.GetAIDeployment(), made.GetAIDeployment()}})
        EXPECT_EQ(std::make_tuple(r.left, r.top, r.right, r.bottom), std::make_tuple(m.left, m.top, m.right, m.bottom));
    ASSERT_EQ(read.GetAnomalies().size(), made.GetAnomalies().size());
    for (size_t i = 0; i < read.GetAnomalies().size(); ++i) {
        EXPECT_EQ(read.GetAnomalies()[i].keyword, made.GetAnomalies()[i].keyword);
        EXPECT_EQ(read.GetAnomalies()[i].hasAmount, made.GetAnomalies()[i].hasAmount);
        // Amounts are kept to two decimals, so half of the last digit (0.005) is the allowed
        // drift.
        EXPECT_NEAR(read.GetAnomalies()[i].amount, made.GetAnomalies()[i].amount, 0.005f); // two decimals
    }
    ASSERT_EQ(read.GetSupplyLimits().size(), made.GetSupplyLimits().size());
    for (size_t i = 0; i < read.GetSupplyLimits().size(); ++i)
        EXPECT_EQ(std::make_tuple(read.GetSupplyLimits()[i].moduleType, read.GetSupplyLimits()[i].limit),
                  std::make_tuple(made.GetSupplyLimits()[i].moduleType, made.GetSupplyLimits()[i].limit));
    // Leaves the scenario editor, and the frame lets the mode change take effect.
    Game::GetInstance().SetMode(15);
    Frames(1);
}

// The enemy fleet of a scenario, a ship added at the far corner of its zone
// and every ship turned past north; written as Save writes it. (Save itself
// writes into the game's content folder, which a test keeps out of.)
void EditorSaves::WorkAnAIFleet()
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    const SIM_ShipDesign* frigate = SIM_ShipDesign::Find("fed_sample_frigate");
    ASSERT_NE(frigate, nullptr);
    // The screen must open on the enemy side, which the ASSERT below checks.
    GUI_DeploymentGUI::Open(scenario, true, 15);
    Frames(1);
    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    ASSERT_TRUE(screen.IsEditingAIFleet());
    const SIM_Scenario::Zone zone = scenario->GetAIDeployment();
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    // Places the frigate at the zone's bottom-right corner converted to screen position, then
    // moves it one unit inside before it is dropped.
    screen.PlaceShip(frigate, map.MapToScreenX(static_cast<float>(zone.right)),
                     map.MapToScreenY(static_cast<float>(zone.bottom)));
    if (GUI_DeploymentIcon* icon = GetCurrentDeploymentIcon())
        icon->SetMapPosition(static_cast<float>(zone.right - 1), static_cast<float>(zone.bottom - 1));
    DropDraggedDeploymentIcons();
    ProcessPendingIconDeletions();
    // Every icon is selected, so the wheel turns all the ships.
    for (GUI_DeploymentIcon* icon : GetDeploymentIcons())
        icon->selected = true;
    auto* window = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow());
    window->InjectKey(SDL_SCANCODE_LSHIFT, true);
    // 45 steps of 9 degrees each, which passes one full turn while shift is held.
    for (int turn = 0; turn < 45; ++turn) { // 405 degrees
        window->InjectWheel(1);
        Frames(1);
    }
    window->InjectKey(SDL_SCANCODE_LSHIFT, false);
    Frames(1);

    const std::vector<SIM_DeployedShip*> made = screen.PlacedShips();
    ASSERT_GE(made.size(), 2u);
    TempDir folder;
    // The fleet is written by the same formatter the editor's Save uses, into a temporary folder.
    const std::string path = folder.Write("aifleet_easy.txt", FormatDeploymentFile(std::string(), made));
    const size_t logged = ErrorLogSize();
    const int errors = GDebugLog::GetInstance().GetErrorCount();
    SIM_DeployedFleet read;
    read.Load(path, nullptr, false);
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errors) << ErrorsSince(logged);
    // Ships are compared in order, with positions, angle and order floats allowed 0.01 of drift.
    ASSERT_EQ(read.GetShips().size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const SIM_DeployedShip& r = *read.GetShips()[i];
        const SIM_DeployedShip& m = *made[i];
        EXPECT_EQ(std::make_tuple(r.name, r.design, r.quantity, r.shipId),
                  std::make_tuple(m.name, m.design, m.quantity, m.shipId));
        EXPECT_NEAR(r.x, m.x, 0.01f);
        EXPECT_NEAR(r.y, m.y, 0.01f);
        EXPECT_NEAR(r.angle, m.angle, 0.01f);
        ASSERT_EQ(r.orders.GetOrders().size(), m.orders.GetOrders().size());
        for (size_t k = 0; k < r.orders.GetOrders().size(); ++k) {
            const SIM_ShipOrder &ro = *r.orders.GetOrders()[k], &mo = *m.orders.GetOrders()[k];
            EXPECT_EQ(std::make_tuple(ro.behaviour, ro.secondInt, ro.shipId),
                      std::make_tuple(mo.behaviour, mo.secondInt, mo.shipId));
            EXPECT_NEAR(ro.float1, mo.float1, 0.01f);
            EXPECT_NEAR(ro.float2, mo.float2, 0.01f);
        }
    }
    Game::GetInstance().SetMode(15);
    Frames(1);
}

// Both shapes run the whole test. The shape's name becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Hulls, EditorSaves,
                         ::testing::Values(HullShape{"Square", 100, 100}, HullShape{"TwiceAsHighAsWide", 70, 140}),
                         [](const ::testing::TestParamInfo<HullShape>& info) { return std::string(info.param.name); });
