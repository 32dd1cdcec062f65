#include "gui/GUI_TutorialWindow.h"

#include "app/APP_UsageMetrics.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_LessonPlacement.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_WindowManager.h"
#include "gui/SimScript.h"
#include "gui/TutorialDefinition.h"

#include <algorithm>

namespace {

std::vector<GUI_TutorialWindow*>& OpenList()
{
    static auto* list = new std::vector<GUI_TutorialWindow*>();
    return *list;
}

void Unlist(const GUI_TutorialWindow* window)
{
    auto& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// A chain of lessons that open each other from their open scripts ends here.
constexpr int kMaxScriptRounds = 16;

// Listens to the frame in which a lesson is placed or looked at again.
GUI_LessonPlacement::Drawn& FrameHeard()
{
    // Never destroyed: scopes opened while it listened tell it when they close.
    static auto* drawn = new GUI_LessonPlacement::Drawn();
    return *drawn;
}

bool s_inputSeen = false;
unsigned s_windowChanges = 0;

// The modal window in front, lessons left out: what a lesson opened now is about.
const GUI_WindowBase* DialogInFront()
{
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    const std::vector<GUI_WindowBase*>& modal = manager.GetModalWindows();
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (*it && (*it)->visible && !dynamic_cast<const GUI_TutorialWindow*>(*it) && !manager.IsQueuedForDelete(*it))
            return *it;
    return nullptr;
}

} // namespace

const std::vector<GUI_TutorialWindow*>& GUI_TutorialWindow::GetOpenWindows()
{
    return OpenList();
}

int GUI_TutorialWindow::RoomAskedOf(const GUI_WindowBase* dialog, int listWidth)
{
    for (const GUI_TutorialWindow* lesson : OpenList()) {
        if (!dialog || lesson->m_subject != dialog)
            continue;
        int least = 0;
        for (const GUI_LessonPlacement::Shape& shape : lesson->m_shapes)
            if (shape.w <= listWidth && (least == 0 || shape.h < least))
                least = shape.h;
        return least > 0 ? least + kRoomMargin : 0;
    }
    return 0;
}

GUI_TutorialWindow* GUI_TutorialWindow::GetFirst()
{
    return OpenList().empty() ? nullptr : OpenList().front();
}

int GUI_TutorialWindow::HeightFor(const std::string& text, int width)
{
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kFontSize);
    const int textHeight = std::max(kMinTextHeight, lib.GetWrappedTextHeight(text, width - (kWidth - kTextWidth)));
    return textHeight + kTitleAndMargins;
}

std::vector<GUI_LessonPlacement::Shape> GUI_TutorialWindow::ShapesFor(const std::string& title,
                                                                      const std::string& text)
{
    std::vector<GUI_LessonPlacement::Shape> shapes;
    const int titleWidth = GUI_TitleBar::WidthForOneLine(title);
    for (const int width : kShapeWidths)
        if (width == kWidth || width >= titleWidth)
            shapes.push_back({width, HeightFor(text, width)});
    return shapes;
}

GUI_TutorialWindow* GUI_TutorialWindow::Open(TutorialDefinition* definition, const std::string& moment)
{
    QLM_ASSERT(definition);
    if (!definition)
        return nullptr;
    definition->shown = true;
    CloseAll();
    return new GUI_TutorialWindow(definition, moment);
}

void GUI_TutorialWindow::CloseAll()
{
    while (!OpenList().empty())
        OpenList().front()->Close();
}

bool GUI_TutorialWindow::CloseFirst()
{
    GUI_TutorialWindow* first = GetFirst();
    if (!first)
        return false;
    OnOk(reinterpret_cast<std::intptr_t>(first));
    return true;
}

bool GUI_TutorialWindow::DismissFirst()
{
    GUI_TutorialWindow* first = GetFirst();
    if (!first)
        return false;
    first->Close();
    return true;
}

void GUI_TutorialWindow::OnOk(std::intptr_t argument)
{
    auto* window = reinterpret_cast<GUI_TutorialWindow*>(argument);
    if (!window || std::find(OpenList().begin(), OpenList().end(), window) == OpenList().end())
        return;
    const std::string script = window->m_closeScript;
    window->Close();
    GUI_Tutorial::GetInstance().ResumeBattleAfterLesson();
    if (!script.empty())
        SimScript::GetInstance().Run(script);
}

void GUI_TutorialWindow::NoteInput()
{
    s_inputSeen = true;
}

void GUI_TutorialWindow::NoteWindowGone(const GUI_WindowBase* window)
{
    for (GUI_TutorialWindow* lesson : OpenList())
        if (lesson->m_subject == window)
            lesson->m_subject = nullptr; // m_subjectKnown stays: it has gone
}

void GUI_TutorialWindow::RunPendingScripts()
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    // Windows closed since the last frame go first, with their names and
    // buttons, so that a script finds only what is on screen.
    manager.DeleteQueuedWindows();
    for (int round = 0; round < kMaxScriptRounds; ++round) {
        GUI_TutorialWindow* next = nullptr;
        for (GUI_TutorialWindow* window : OpenList()) {
            if (window->m_scriptPending) {
                next = window;
                break;
            }
        }
        if (!next)
            break;
        next->m_scriptPending = false;
        // The script may close this window: nothing of it is touched after
        // but for this: still open, it stands clear of what it framed too,
        // and of all the frame draws (placed again as it is drawn).
        if (next->RunOpenScript() &&
            std::find(OpenList().begin(), OpenList().end(), next) != OpenList().end()) {
            next->m_framing = !GUI_TutorialHighlighter::GetInstance().GetFrames().empty();
            next->m_waitLeft = GUI_Tutorial::GetInstance().GetWaitFor();
            next->PlaceClearOfControls();
            next->m_look = Look::PLACE;
            next->m_subject = DialogInFront();
            next->m_subjectKnown = next->m_subject != nullptr;
        }
        manager.DeleteQueuedWindows();
    }
    // A frame whose control went with its panel goes too, before any lesson
    // is placed beside it or draws it.
    GUI_TutorialHighlighter::GetInstance().DropGone();
    const bool changed = s_inputSeen || manager.GetChangeCount() != s_windowChanges;
    s_inputSeen = false;
    // From the last: a lesson whose subject has gone leaves the list.
    for (size_t i = OpenList().size(); i-- > 0;)
        if (i < OpenList().size())
            OpenList()[i]->Watch(changed);
    s_windowChanges = manager.GetChangeCount();
    // The frame about to be drawn is heard only for a lesson that looks.
    GUI_LessonPlacement::Drawn& heard = FrameHeard();
    const GUI_TutorialWindow* looking = nullptr;
    for (const GUI_TutorialWindow* window : OpenList())
        if (!looking && window->m_look != Look::NONE)
            looking = window;
    const D3DEngine& engine = D3DEngine::GetInstance();
    if (looking)
        heard.Listen(engine.GetScreenWidth(), engine.GetScreenHeight(), looking->width, looking->height);
    else
        heard.Stop();
}

void GUI_TutorialWindow::Watch(bool screenChanged)
{
    if (m_subjectKnown) {
        const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        const std::vector<GUI_WindowBase*>& modal = manager.GetModalWindows();
        // The dialog it spoke of has gone: so does the lesson, as Escape
        // takes it (no close script), rather than stay over what is there now.
        const bool gone = !m_subject || std::find(modal.begin(), modal.end(), m_subject) == modal.end() ||
                          !m_subject->visible || manager.IsQueuedForDelete(m_subject);
        if (gone) {
            Close();
            GUI_TutorialHighlighter::GetInstance().CancelHighlight();
            GUI_Tutorial::GetInstance().ResumeBattleAfterLesson();
            return;
        }
    }
    // What it framed has all gone (its frames went with it): the lesson
    // would speak of nothing on screen.
    if (m_framing && !m_scriptPending && GUI_TutorialHighlighter::GetInstance().GetFrames().empty()) {
        StepBack();
        return;
    }
    if (screenChanged && m_look == Look::NONE && !m_scriptPending)
        m_look = Look::CHECK;
}

void GUI_TutorialWindow::StepBack()
{
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    Close();
    GUI_TutorialHighlighter::GetInstance().CancelHighlight();
    tutorial.ResumeBattleAfterLesson();
    tutorial.ReturnToPending(m_definition);
    if (!m_moment.empty() && tutorial.GetWaitFor() == m_waitLeft)
        tutorial.SetWaitFor(m_moment);
}

bool GUI_TutorialWindow::RunOpenScript()
{
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    const GUI_TutorialHighlighter& highlighter = GUI_TutorialHighlighter::GetInstance();
    for (const std::string& control : SimScript::ControlsNamedIn(m_openScript)) {
        if (highlighter.CanPointAt(control))
            continue;
        tutorial.NoteSkipped(m_lessonName, control);
        StepBack();
        return false;
    }
    if (!m_openScript.empty())
        SimScript::GetInstance().Run(std::string(m_openScript));
    return true;
}

GUI_TutorialWindow::GUI_TutorialWindow(TutorialDefinition* definition, const std::string& moment)
    : GUI_Dialog(false), m_definition(definition), m_moment(moment),
      m_waitLeft(GUI_Tutorial::GetInstance().GetWaitFor())
{
    OpenList().push_back(this);
    // Escape reaches lessons, oldest first (DismissFirst), before any window
    // but one holding the input (GUI_WindowManager::CloseHeldWindow).
    closesOnEscape = false;
    GUI_Tutorial::GetInstance().PauseBattleForTutorial();
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    if (definition->modal) {
        m_modal = true;
        manager.AddModal(this);
    }
    manager.RemoveWindow(this);
    manager.AddWindow(this);
    manager.BringToFront(this);

    m_lessonName = definition->name;
    m_bodyText = definition->text;
    m_closeScript = definition->closeScript;
    m_openScript = definition->openScript;
    SetName(m_lessonName);

    const D3DEngine& engine = D3DEngine::GetInstance();
    const int screenW = engine.GetScreenWidth(), screenH = engine.GetScreenHeight();
    m_shapes = ShapesFor(definition->title, m_bodyText);
    const int h = m_shapes.front().h;
    SetSize(static_cast<float>(kWidth), static_cast<float>(h));
    int x = static_cast<int>(definition->x);
    int y = static_cast<int>(definition->y);
    if (definition->x == -1.0f)
        x = screenW / 2 - kWidth / 2;
    if (definition->y == -1.0f)
        y = screenH / 2 - h / 2;
    // A lesson placed for a larger screen still shows whole, OK button
    // included, and clear of the screen's controls.
    m_wantedX = x;
    m_wantedY = y;
    PlaceClearOfControls();
    SetTitle(definition->title);

    if (definition->hasOkButton) {
        bottomMargin = 40.0f;
        m_okButton = new GUI_ButtonText("TUTORIAL_WINDOW_OK", &GUI_TutorialWindow::OnOk,
                                        reinterpret_cast<std::intptr_t>(this));
        m_okButton->SetTooltip("TUTORIAL_WINDOW_OK_TOOLTIP", 60);
        AddButton(m_okButton);
        PlaceOkButton();
        m_okButton->SetName("tutorialbutton");
    }
    SetClientRect();
    m_scriptPending = true;
    APP_UsageMetrics::GetInstance().SetEventFlag("tutwin_" + m_lessonName);
}

GUI_TutorialWindow::~GUI_TutorialWindow()
{
    Unlist(this);
}

void GUI_TutorialWindow::Close()
{
    Unlist(this);
    m_scriptPending = false;
    visible = false;
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    manager.RemoveModal(this);
    manager.QueueDelete(this);
}

void GUI_TutorialWindow::PlaceClearOfControls(const GUI_LessonPlacement::Drawn* drawn)
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    const GRect place =
        GUI_LessonPlacement::Place(m_wantedX, m_wantedY, m_shapes, GUI_LessonPlacement::ScreenNow(this, drawn),
                                   engine.GetScreenWidth(), engine.GetScreenHeight());
    SetSize(static_cast<float>(place.right - place.left), static_cast<float>(place.bottom - place.top));
    MoveTo(static_cast<float>(place.left), static_cast<float>(place.top));
    SetClientRect();
    PlaceOkButton();
}

void GUI_TutorialWindow::PlaceOkButton()
{
    if (m_okButton)
        m_okButton->SetRect(static_cast<float>(left + 20), static_cast<float>(bottom - 30),
                            static_cast<float>(right - 20), static_cast<float>(bottom - 10));
}

bool GUI_TutorialWindow::OnLeftClick(float x, float y)
{
    const bool taken = GUI_Dialog::OnLeftClick(x, y);
    return m_modal || taken;
}

void GUI_TutorialWindow::Draw()
{
    if (!visible)
        return;
    // Everything beneath has been drawn by now: the lesson takes its place
    // clear of it (or, looked at again, moves only when it stands over
    // something now) before it draws itself.
    GUI_LessonPlacement::Drawn& heard = FrameHeard();
    if (m_look != Look::NONE && heard.IsListening()) {
        const Look look = m_look;
        m_look = Look::NONE;
        bool covers = look == Look::PLACE;
        if (!covers) {
            const GUI_LessonPlacement::Tiers tiers =
                GUI_LessonPlacement::TiersOf(GUI_LessonPlacement::ScreenNow(this, &heard));
            const GRect here{left, top, right, bottom};
            covers = std::any_of(tiers.strict.begin(), tiers.strict.end(),
                                 [&](const GRect& c) { return GUI_LessonPlacement::Overlap(here, c); });
        }
        if (covers)
            PlaceClearOfControls(&heard);
        heard.Stop();
    }
    D3DEngine& engine = D3DEngine::GetInstance();
    if (m_modal) {
        engine.SetNormalBlend();
        engine.FillRect(GRect{0, 0, engine.GetScreenWidth(), engine.GetScreenHeight()}, kOverlayColour);
    }
    GUI_TutorialHighlighter::GetInstance().Draw();
    PlaceOkButton();
    GUI_Dialog::Draw();
    DrawClientText(m_interlace, m_bodyText);
    if (m_modal)
        GUI_WindowManager::GetInstance().SetMouseOverWindow(this);
}
