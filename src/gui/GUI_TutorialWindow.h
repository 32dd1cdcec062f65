#pragma once
#include "gui/GUI_Dialog.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_LessonPlacement.h"

#include <cstdint>
#include <string>
#include <vector>

class GUI_ButtonText;
struct TutorialDefinition;

// A lesson on screen: title, word-wrapped text and, when the lesson asks for
// it, an OK button. A modal lesson dims the screen and takes every click; any
// lesson pauses a running battle. Its open script runs once the window is
// complete (the frame after it opens, before anything draws), so a script
// may launch or close lessons, its own included. OK and Enter run the close
// script after the window is gone; Escape and a new lesson drop it without.
// A lesson speaks of what it frames: once the last control it frames is gone
// or hidden (a panel closed) it steps back, as one whose control is missing
// as it opens does: it closes without its close script, is unseen again, and
// the player action that brought it is awaited again, so that it comes back
// with what it speaks of.
class GUI_TutorialWindow : public GUI_Dialog {
public:
    static constexpr int kWidth = 400;
    static constexpr int kTextWidth = 348;
    static constexpr int kMinTextHeight = 80;
    // Above and below the text: the title bar, the OK button, the margins.
    static constexpr int kTitleAndMargins = 42 + 35 + 20;
    // The least height of a lesson, whatever its text: a screen that leaves
    // a band this high (and 200 pixels wide) free has room for one.
    static constexpr int kLeastHeight = kMinTextHeight + kTitleAndMargins;
    static constexpr float kFontSize = 16.0f;
    static constexpr uint32_t kOverlayColour = 0x802020C8u;

    // Closes every open lesson (no close scripts), then opens this one;
    // `moment` is the player action that brought it, "" for none.
    static GUI_TutorialWindow* Open(TutorialDefinition* definition, const std::string& moment = std::string());
    static void CloseAll();
    // Enter: acknowledges the oldest lesson as its OK button does; false
    // when none is open.
    static bool CloseFirst();
    // Escape: closes the oldest lesson without its close script.
    static bool DismissFirst();
    static void OnOk(std::intptr_t window);
    // Runs the open scripts of lessons opened since the last call; a lesson
    // whose script points at a control that is not there is skipped. The
    // shell calls it every frame after the screen's update.
    static void RunPendingScripts();
    // A click, a key or the wheel: what the screen shows may have changed,
    // so the next frame looks again whether the lesson still stands clear.
    static void NoteInput();
    // Called as any window goes: a lesson whose subject it was closes with
    // it at the next frame.
    static void NoteWindowGone(const GUI_WindowBase* window);
    // The room a dialog gives a lesson about it at the foot of its list, where
    // the screen around the dialog leaves the lesson no place of its own: the
    // height of the lesson's lowest shape no wider than the list, and a
    // margin; 0 while no lesson about the dialog is open.
    static int RoomAskedOf(const GUI_WindowBase* dialog, int listWidth);
    static constexpr int kRoomMargin = 8;
    static const std::vector<GUI_TutorialWindow*>& GetOpenWindows();
    static GUI_TutorialWindow* GetFirst();
    // The window height for a body text in a window of that width.
    static int HeightFor(const std::string& text, int width = kWidth);
    // The shapes a lesson may take where its own does not fit between the
    // controls: its own first, then narrower and wider ones, none so narrow
    // that the title leaves its one line or the text runs to a column.
    static constexpr int kShapeWidths[] = {kWidth, 360, 320, 280, 240, 200, 480, 560, 640, 720, 800};
    static std::vector<GUI_LessonPlacement::Shape> ShapesFor(const std::string& title, const std::string& text);

    ~GUI_TutorialWindow() override;

    bool OnLeftClick(float x, float y) override;
    void Draw() override;
    bool IsModal() const override { return m_modal; }
    bool StaysOnTop() const override { return true; }

    const std::string& GetLessonName() const { return m_lessonName; }
    // The dialog the lesson is about: the modal window in front when it
    // opened (null: none).
    const GUI_WindowBase* GetSubject() const { return m_subject; }
    const std::string& GetBodyText() const { return m_bodyText; }
    GUI_ButtonText* GetOkButton() const { return m_okButton; }
    bool IsScriptPending() const { return m_scriptPending; }
    // The lesson framed something when its open script had run.
    bool IsFraming() const { return m_framing; }

private:
    GUI_TutorialWindow(TutorialDefinition* definition, const std::string& moment);
    // Off the open list and hidden at once; freed by the window manager once
    // no click or draw is walking its lists.
    void Close();
    void PlaceOkButton();
    // At the row's place, or the nearest one that leaves every control of
    // the screen free (see GUI_LessonPlacement); with what the frame drew
    // beneath it when given, every text and figure too.
    void PlaceClearOfControls(const GUI_LessonPlacement::Drawn* drawn = nullptr);
    // Where the lesson is looked at again as the frame draws it.
    enum class Look { NONE, CHECK, PLACE };
    // Closes the lesson (no close script) when its subject has gone; asks
    // for a look when windows came or went or the player acted.
    void Watch(bool screenChanged);
    // False when the script names a control that is not on screen.
    bool RunOpenScript();
    // Closes the lesson unread (no close script): unseen again, its moment
    // awaited again unless the player has been asked for something else since.
    void StepBack();

    const TutorialDefinition* m_definition;
    std::string m_lessonName;
    std::string m_bodyText;
    std::string m_closeScript;
    std::string m_openScript;
    GUI_ButtonText* m_okButton = nullptr;
    GUI_Interlace m_interlace;
    bool m_modal = false;
    bool m_scriptPending = false;
    int m_wantedX = 0; // the row's place on this screen
    std::vector<GUI_LessonPlacement::Shape> m_shapes;
    int m_wantedY = 0;
    Look m_look = Look::NONE;
    bool m_subjectKnown = false;
    std::string m_moment;   // the action that brought the lesson ("" for none)
    std::string m_waitLeft; // what was awaited once the lesson had opened
    bool m_framing = false;
    const GUI_WindowBase* m_subject = nullptr; // never read through once gone
};
