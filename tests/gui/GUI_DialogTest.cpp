/*
 * Tests dialog windows: confirm questions, messages, title bars, frame textures and dialogs with
 * child panes, all driven through the window manager singleton. AskYesNo and ShowMessage each keep
 * at most one open instance, reached through GetOpen. Clicks go in through ClickAt from the shared
 * fixture and close windows by queueing them, so some tests need UpdateFrame or
 * DeleteQueuedWindows before they can see a window gone. Callbacks record into file-scope globals,
 * which ConfirmTest resets before each test. Text sizes are checked by setting the same font on
 * the LibText singleton and measuring again.
 */
#include "DialogTestFixture.h"

#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Dialog.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_ScrollingWindow.h"

#include <algorithm>
#include <array>

namespace {

// Holds every argument the answer callback receives, in order, so a test can check both how often
// it ran and with what; the Yes tests expect exactly one 0.
std::vector<std::intptr_t> g_answers;
void Answer(std::intptr_t argument)
{
    g_answers.push_back(argument);
}
int g_resumes = 0;
// Counts battle resumes; the argument is ignored because only the number of calls matters.
void Resume(std::intptr_t)
{
    ++g_resumes;
}

// Adds resetting of the two callback globals to the shared fixture, since they are file-scope and
// would otherwise carry over from one test to the next.
class ConfirmTest : public DialogTest {
protected:
    // The base SetUp runs first, so the globals are cleared once the GUI is ready.
    void SetUp() override
    {
        DialogTest::SetUp();
        g_answers.clear();
        g_resumes = 0;
    }
    // The update pass of a frame, which also ends with the deferred deletions.
    static void UpdateFrame() { GUI_WindowManager::GetInstance().UpdateWindows(); }
};

// Counts every left click it is handed, with no hit test of its own, so a count of zero shows a
// click never reached it.
class CountingWindow : public GUI_WindowBase {
public:
    bool OnLeftClick(float x, float y) override
    {
        ++clicks;
        return GUI_WindowBase::OnLeftClick(x, y);
    }
    int clicks = 0;
};

// Counts the clicks that land inside it.
class HitCounter : public GUI_WindowBase {
public:
    bool OnLeftClick(float x, float y) override
    {
        // Only clicks passing Contains are counted; the placement test relies on this to show that
        // x equal to right falls outside while right minus 1 falls inside.
        hits += Contains(x, y) ? 1 : 0;
        return GUI_WindowBase::OnLeftClick(x, y);
    }
    int hits = 0;
};

// A dialog with a pane of its own and the client area's scroll bar.
class PanelDialog : public GUI_Dialog {
public:
    // The client edges are read just after SetClientRect, so the pane is placed in the client area
    // of the 100,100 to 500,400 rectangle: a 100 by 50 box inset 10 from its top-left corner.
    PanelDialog() : GUI_Dialog(false)
    {
        SetRect(100, 100, 500, 400);
        SetClientRect();
        pane = PlaceChild(new HitCounter(), clientLeft + 10, clientTop + 10, clientLeft + 110, clientTop + 60);
        bar = AddClientScrollBar();
    }
    HitCounter* pane = nullptr;
    GUI_ScrollingWindow* bar = nullptr;
};

// A one-line question gives a 400-wide box whose height is one wrapped line at width 348 plus 110,
// centred on the screen, modal and on top of the modal stack.
TEST_F(ConfirmTest, OneLineQuestionIsCentredWithButtonsAlongTheBottom)
{
    AskYesNo("Quit?", "TITLE", Answer, false);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(dialog, nullptr);
    // LibText holds one current font, so the test sets the dialog's font before measuring;
    // otherwise the height would come from whatever font was set last.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const int lineHeight = text.GetWrappedTextHeight("Quit?", 348);
    EXPECT_EQ(dialog->width, 400);
    EXPECT_EQ(dialog->height, lineHeight + 110);
    EXPECT_EQ(dialog->left, kScreenW / 2 - 200);
    EXPECT_EQ(dialog->top, kScreenH / 2 - dialog->height / 2);
    EXPECT_EQ(dialog->GetTitle(), "TITLE");
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(GUI_WindowManager::GetInstance().GetTopModal(), dialog);

    GUI_ButtonText* no = dialog->GetNoButton();
    GUI_ButtonText* yes = dialog->GetYesButton();
    // No sits 20 in from the left and Yes 10 in from the right, both 20 high with their bottoms 10
    // above the dialog's, and the client area stops 40 above the bottom.
    EXPECT_EQ(no->height, 20);
    EXPECT_EQ(no->bottom, dialog->bottom - 10);
    EXPECT_EQ(yes->bottom, dialog->bottom - 10);
    EXPECT_LT(no->right, yes->left);
    EXPECT_EQ(no->left, dialog->left + 20);
    EXPECT_EQ(yes->right, dialog->right - 10);
    EXPECT_EQ(dialog->clientBottom, dialog->bottom - 40);
    EXPECT_EQ(dialog->clientLeft, dialog->left + 16);
}

TEST_F(ConfirmTest, LongQuestionGrowsTheDialog)
{
    // Three 40-character words joined by spaces; the dialog must end up taller than two lines of
    // text plus the 110 frame, so the wrapping reaches at least three lines.
    const std::string question(40, 'w');
    AskYesNo((question + " " + question + " " + question).c_str(), "T", Answer, false);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(dialog, nullptr);
    LibText::GetInstance().SetFont("zekton16.dds", 16.0f);
    EXPECT_GT(dialog->height, LibText::GetInstance().GetWrappedTextHeight("w", 348) * 2 + 110);
}

TEST_F(ConfirmTest, ModalDialogSwallowsClicksMeantForWindowsBelow)
{
    // A window covering the whole screen under the dialog; a click at 5,5 misses the centred
    // dialog but must still be consumed without reaching this window.
    CountingWindow below;
    below.SetRect(0, 0, kScreenW, kScreenH);
    GUI_WindowManager::GetInstance().AddWindow(&below);
    AskYesNo("Q", "T", Answer, false);
    EXPECT_TRUE(ClickAt(5, 5));
    EXPECT_EQ(below.clicks, 0);
    EXPECT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
}

TEST_F(ConfirmTest, YesRunsTheAnswerOnceEvenWhenClickedTwiceInOneFrame)
{
    AskYesNo("Q", "T", Answer, false);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    // Both clicks hit the centre of Yes, and the second one lands after the first has already
    // answered.
    const float x = CentreX(*dialog->GetYesButton());
    const float y = CentreY(*dialog->GetYesButton());
    EXPECT_TRUE(ClickAt(x, y));
    // The second click of the frame finds the question answered and gone.
    ClickAt(x, y);
    EXPECT_EQ(g_answers, (std::vector<std::intptr_t>{0}));
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    // Only the update pass removes the deleted dialog, so the top-level list and the delete queue
    // are checked after it.
    UpdateFrame();
    EXPECT_TRUE(GUI_WindowManager::GetInstance().GetTopLevelWindows().empty());
    EXPECT_EQ(GUI_WindowManager::GetInstance().GetQueuedCount(), 0u);
}

TEST_F(ConfirmTest, AnswerPressedDirectlyTwiceStillRunsOnceAndTheDialogGoesDeferred)
{
    AskYesNo("Q", "T", Answer, false);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    GUI_ButtonText* yes = dialog->GetYesButton();
    // Pressing the button directly skips click dispatch; the dialog is only queued, so a second
    // Press on the same button still runs, but answers nothing.
    yes->Press();
    // Still alive until the manager's deferred pass: the button survives its own press.
    EXPECT_TRUE(GUI_WindowManager::GetInstance().IsQueuedForDelete(dialog));
    yes->Press();
    EXPECT_EQ(g_answers.size(), 1u);
    GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    EXPECT_TRUE(GUI_WindowManager::GetInstance().GetTopLevelWindows().empty());
}

TEST_F(ConfirmTest, YesWithFadeRunsTheAnswerAfterTheFade)
{
    // With the fade flag set, Yes starts the fader instead of answering; the test moves the clock
    // 150 forward, draws the fader and only then runs its pending callback, which gives the single
    // 0.
    AskYesNo("Q", "T", Answer, true);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    ClickAt(CentreX(*dialog->GetYesButton()), CentreY(*dialog->GetYesButton()));
    EXPECT_TRUE(g_answers.empty());
    EXPECT_TRUE(GUI_Fader::GetInstance().IsFading());
    m_clock.Advance(150.0);
    GUI_Fader::GetInstance().Draw();
    GUI_Fader::GetInstance().RunPendingCallback();
    EXPECT_EQ(g_answers, (std::vector<std::intptr_t>{0}));
}

TEST_F(ConfirmTest, NoNeverAnswersAndResumesABattleThatAsked)
{
    AskYesNo("Q", "T", Answer, false);
    // Marked after the question is asked, in the same order every test here uses.
    GUI_ConfirmDialog::SetOpenedFromBattle(Resume);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    const float x = CentreX(*dialog->GetNoButton());
    const float y = CentreY(*dialog->GetNoButton());
    // Two clicks on No: the answer never runs, the battle resumes once and the battle mark is
    // cleared.
    ClickAt(x, y);
    ClickAt(x, y);
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(g_resumes, 1);
    EXPECT_FALSE(GUI_ConfirmDialog::IsOpenedFromBattle());
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
}

TEST_F(ConfirmTest, CloseButtonAndEscapeCloseWithoutAnswering)
{
    AskYesNo("Q", "T", Answer, false);
    GUI_ConfirmDialog::SetOpenedFromBattle(Resume);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    dialog->Draw();  // places the close button
    GUI_CloseButton* close = dialog->GetCloseButton();
    ASSERT_NE(close, nullptr);
    // The close button is 28 wide with its right edge 8 inside the dialog's.
    EXPECT_EQ(close->right, dialog->right - 8);
    EXPECT_EQ(close->width, 28);
    ClickAt(CentreX(*close), CentreY(*close));
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(g_resumes, 1) << "closed unanswered, the battle gets its state back as with no";
    EXPECT_FALSE(GUI_ConfirmDialog::IsOpenedFromBattle());

    // A second question, this time not marked from the battle, closed through the manager's top
    // modal: no answer, and the resume count stays at 1.
    AskYesNo("Q", "T", Answer, false);
    EXPECT_FALSE(GUI_ConfirmDialog::IsOpenedFromBattle());
    EXPECT_TRUE(GUI_WindowManager::GetInstance().CloseTopModal());
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_TRUE(g_answers.empty());
    EXPECT_EQ(g_resumes, 1) << "a question not from the battle resumes nothing";
}

// Asking again while a question is open leaves one top-level window, holding the second question.
TEST_F(ConfirmTest, NewQuestionReplacesTheOpenOne)
{
    AskYesNo("First", "T", Answer, false);
    AskYesNo("Second", "T", Answer, false);
    GUI_ConfirmDialog* dialog = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetQuestion(), "Second");
    EXPECT_EQ(GUI_WindowManager::GetInstance().GetTopLevelWindows().size(), 1u);
}

TEST_F(ConfirmTest, AnswerMayAskTheNextQuestion)
{
    // Static, so the captureless lambda can use it without capturing; it is reset by hand because
    // a static keeps its value if the test runs again.
    static int asked = 0;
    asked = 0;
    // The answer opens a new question while the first dialog is still handling its click.
    AskYesNo("Q", "T", [](std::intptr_t) {
        ++asked;
        AskYesNo("Again?", "T", Answer, false);
    }, false);
    GUI_ConfirmDialog* first = GUI_ConfirmDialog::GetOpen();
    ClickAt(CentreX(*first->GetYesButton()), CentreY(*first->GetYesButton()));
    EXPECT_EQ(asked, 1);
    GUI_ConfirmDialog* second = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetQuestion(), "Again?");
    // After the update pass only the second dialog is left, so the first one's deferred deletion
    // does not take the new question with it.
    UpdateFrame();
    EXPECT_EQ(GUI_WindowManager::GetInstance().GetTopLevelWindows().size(), 1u);
}

TEST_F(ConfirmTest, ShowMessageTwiceKeepsOneWithTheSecondText)
{
    ShowMessage("one", "T");
    ShowMessage("two", "T");
    ASSERT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_Message::GetOpen()->GetText(), "two");
    EXPECT_EQ(GUI_WindowManager::GetInstance().GetTopLevelWindows().size(), 1u);
    GUI_Message* message = GUI_Message::GetOpen();
    LibText::GetInstance().SetFont("zekton16.dds", 16.0f);
    // A message is 400 wide and as high as its wrapped text at width 348 plus 80.
    EXPECT_EQ(message->height, LibText::GetInstance().GetWrappedTextHeight("two", 348) + 80);
    EXPECT_EQ(message->width, 400);
    EXPECT_TRUE(GUI_WindowManager::GetInstance().CloseTopModal());
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);
}

// However long the text (a server's words), the box stays on the 768-high
// screen with its close button, the text cut to the lines that fit and
// ending in "..."; the close button closes it.
TEST_F(ConfirmTest, AMessageLongerThanTheScreenIsCutToTheBoxAndClosesByItsButton)
{
    // Appends numbered words until the text has at least 2000 characters, far more than fits on
    // screen.
    std::string words;
    for (int i = 0; words.size() < 2000; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string notice = "A newer version is out.\n\n" + words;
    ShowMessage(notice, "T");
    GUI_Message* message = GUI_Message::GetOpen();
    ASSERT_NE(message, nullptr);
    // GetText keeps the full text, while GetShownText is the cut version that is drawn.
    EXPECT_EQ(message->GetText(), notice) << "the text itself is kept";
    EXPECT_GE(message->top, GUI_Message::kScreenMargin);
    EXPECT_LE(message->bottom, kScreenH - GUI_Message::kScreenMargin);
    // MaxHeight leaves kScreenMargin free above and below.
    EXPECT_EQ(GUI_Message::MaxHeight(kScreenH), kScreenH - 2 * GUI_Message::kScreenMargin);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const std::string& shown = message->GetShownText();
    // The shown text carries its line breaks itself, so its lines are the newlines plus one.
    const int lines = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
    const int lineHeight = text.GetWrappedTextHeight("x", 348);
    // As many lines as fit: one more would not.
    EXPECT_EQ(message->height, lines * lineHeight + GUI_Message::kFrameHeight);
    EXPECT_GT((lines + 1) * lineHeight + GUI_Message::kFrameHeight, GUI_Message::MaxHeight(kScreenH));
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(shown.rfind("A newer version is out.", 0), 0u);
    // Glyphs are counted without spaces and newlines, and that count may not exceed kMaxGlyphs.
    EXPECT_LE(std::count_if(shown.begin(), shown.end(), [](char c) { return c != ' ' && c != '\n'; }),
              static_cast<long>(GUI_Message::kMaxGlyphs));
    // Every shown line fits the 348-pixel text width on its own, so drawing it adds no further
    // wrapping.
    for (std::istringstream in(shown); std::getline(in, words);)
        EXPECT_LE(text.GetTextWidth(words), 348) << words;
    message->Draw(); // places the close button
    const GUI_CloseButton* close = message->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->top, 0);
    EXPECT_LE(close->bottom, kScreenH);
    ClickAt((close->left + close->right) / 2, (close->top + close->bottom) / 2);
    // The close click only queues the message, and the update pass removes it.
    UpdateFrame();
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);

    // A short text is shown whole, the box as high as it needs.
    ShowMessage("two", "T");
    EXPECT_EQ(GUI_Message::GetOpen()->GetShownText(), "two");
}

TEST_F(DialogTest, ALongTitleTakesTwoSmallerLinesAndOnlyTooLongAOneIsCutWithDots)
{
    LibText& text = LibText::GetInstance();
    // 200 wide: the bar may be 160, its text 120.
    GUI_Dialog dialog(false);
    dialog.SetRect(100, 100, 300, 300);
    const std::string two = "Federation Support Frigate 6";
    text.SetFont("cwfont20.dds", GUI_TitleBar::kFontSize);
    // At the full title size the title is wider than the 120 allowed, which forces the two-line
    // layout.
    ASSERT_GT(text.GetTextWidth(two), 120);
    dialog.SetTitle(two);
    const GUI_TitleBar& bar = dialog.GetTitleBar();
    // The largest size whose two lines keep every word whole.
    const float size = bar.GetTextSize();
    ASSERT_GE(size, GUI_TitleBar::kSmallestSize);
    ASSERT_LE(size, GUI_TitleBar::kTwoLineSize);
    text.SetFont("cwfont20.dds", size);
    // The bar's text is the title wrapped at 120 with the chosen size's font, in exactly two
    // lines.
    EXPECT_EQ(bar.GetText(), text.GetWrappedText(two, 120));
    EXPECT_EQ(std::count(bar.GetText().begin(), bar.GetText().end(), '\n'), 1);
    EXPECT_LE(text.GetTextWidth(bar.GetText()), 120);
    // The bar is 40 wider than its text, 20 on each side.
    EXPECT_EQ(bar.GetBarWidth(), static_cast<float>(text.GetTextWidth(bar.GetText()) + 40));
    // The two lines, the first's advance and the second's height, stand
    // between 3 below the bar's top and its underline 35 below it.
    const auto clearOfUnderline = [&](float s) {
        text.SetFont("cwfont20.dds", s);
        // One line's height plus the size stands for the second line's height plus the first
        // line's advance; 35 minus 3 leaves 32.
        return static_cast<float>(text.GetWrappedTextHeight("x", 1000)) + s <= 32.0f;
    };
    // The smallest size is allowed even when it would cross the underline.
    EXPECT_TRUE(size == GUI_TitleBar::kSmallestSize || clearOfUnderline(size));
    // One size up must fail: it wraps to more than two lines, breaks inside a word (the lines
    // joined with spaces differ from the title), or crosses the underline.
    if (size < GUI_TitleBar::kTwoLineSize) {
        text.SetFont("cwfont20.dds", size + 1.0f);
        std::string larger = text.GetWrappedText(two, 120);
        const bool moreLines = std::count(larger.begin(), larger.end(), '\n') > 1;
        std::replace(larger.begin(), larger.end(), '\n', ' ');
        EXPECT_TRUE(moreLines || larger != two || !clearOfUnderline(size + 1.0f)) << "a size larger would have fitted";
    }

    // Too long even for two lines at the smallest size: cut there with dots.
    dialog.SetTitle("A very long title that cannot possibly fit in the bar however small");
    const std::string& shown = bar.GetText();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // A title too long for two lines falls to the smallest size, still two lines and at most 120
    // wide.
    EXPECT_EQ(bar.GetTextSize(), GUI_TitleBar::kSmallestSize);
    text.SetFont("cwfont20.dds", GUI_TitleBar::kSmallestSize);
    EXPECT_LE(text.GetTextWidth(shown), 120);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
}

// A dialog widens for a name as far as half the screen, never narrower
// than its usual width.
TEST_F(DialogTest, AWindowWidensForANameUpToHalfTheScreen)
{
    // The name's width is capped at half the screen but never goes below the usual width: 200
    // gives 300, 400 gives 400, anything past half the screen gives half.
    EXPECT_FLOAT_EQ(GUI_Dialog::WidthForName(300.0f, 200.0f), 300.0f);
    EXPECT_FLOAT_EQ(GUI_Dialog::WidthForName(300.0f, 400.0f), 400.0f);
    EXPECT_FLOAT_EQ(GUI_Dialog::WidthForName(300.0f, kScreenW / 2.0f), kScreenW / 2.0f);
    EXPECT_FLOAT_EQ(GUI_Dialog::WidthForName(300.0f, kScreenW / 2.0f + 1.0f), kScreenW / 2.0f);
    // The usual width is kept even when the name asks for more than it.
    EXPECT_FLOAT_EQ(GUI_Dialog::WidthForName(600.0f, 900.0f), 600.0f) << "the usual width stands";
}

// A title that fits stays whole at size 20, and the bar is its width plus 40.
TEST_F(DialogTest, ShortTitleKeepsItsTextAndBarFollowsIt)
{
    GUI_Dialog dialog(false);
    dialog.SetRect(100, 100, 500, 300);
    dialog.SetTitle("Hi");
    LibText::GetInstance().SetFont("cwfont20.dds", 20.0f);
    EXPECT_EQ(dialog.GetTitleBar().GetText(), "Hi");
    EXPECT_EQ(dialog.GetTitleBar().GetBarWidth(),
              static_cast<float>(LibText::GetInstance().GetTextWidth("Hi") + 40));
}

TEST_F(DialogTest, DraggedOnlyByTheTitleBarAndOnlyWithATitle)
{
    GUI_Dialog dialog(false);
    dialog.draggable = true;
    dialog.SetRect(100, 100, 500, 400);
    // y 110 lies in the band a title bar would cover, yet with no title there is nothing to drag
    // by.
    MoveMouse(200, 110);
    dialog.StartDrag();
    EXPECT_FALSE(dialog.IsDragging());

    dialog.SetTitle("Drag me");
    // With a title, y 300 is in the body and does not start a drag, while y 110 does.
    MoveMouse(200, 300);
    dialog.StartDrag();
    EXPECT_FALSE(dialog.IsDragging());
    MoveMouse(200, 110);
    dialog.StartDrag();
    EXPECT_TRUE(dialog.IsDragging());
    // Clears the cursor's dragged window before this stack dialog goes out of scope.
    GUI_Cursor::GetInstance().ClearDraggedWindow();
}

TEST_F(DialogTest, MovingKeepsTheTitleBarOnTop)
{
    GUI_Dialog dialog(false);
    dialog.SetRect(100, 100, 500, 400);
    // MoveTo takes the title bar along to the new top-left corner.
    dialog.MoveTo(10, 20);
    EXPECT_EQ(dialog.GetTitleBar().left, 10);
    EXPECT_EQ(dialog.GetTitleBar().top, 20);
    dialog.SetSize(400, 300);
    // Centring a 400-wide dialog puts its left at half the screen minus 200, with the bar still on
    // its top edge.
    dialog.Centre();
    EXPECT_EQ(dialog.left, kScreenW / 2 - 200);
    EXPECT_EQ(dialog.GetTitleBar().top, dialog.top);
}

TEST_F(DialogTest, FrameTextureNameReplacesBackgroundAndBorder)
{
    // Looks up the handle for a texture name and counts the recorded draws that use it; a zero
    // handle counts nothing.
    auto countTexture = [this](const char* name) {
        const TextureHandle t = D3DEngine::GetInstance().FindTexture(name);
        int n = 0;
        for (const auto& draw : m_device->GetDraws())
            n += (t != 0 && draw.texture == t) ? 1 : 0;
        return n;
    };
    // Frame textures of our own, so that draws can be told apart.
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    m_files.Write("data/bitmaps/border_depth.dds", WriteDdsBGRA(16, 16, pixels.data()));
    m_files.Write("data/bitmaps/special.dds", WriteDdsBGRA(16, 16, pixels.data()));
    m_files.Write("data/bitmaps/box_background.jpg", std::string());

    GUI_Dialog dialog(false);
    dialog.SetRect(100, 100, 500, 400);
    m_device->ClearDraws();
    dialog.Draw();
    // The default frame draws eight quads with border_depth.dds.
    EXPECT_EQ(countTexture("border_depth.dds"), 8);
    EXPECT_EQ(countTexture("special.dds"), 0);

    // With its own frame texture set, the dialog draws its eight frame quads with that texture and
    // nothing else.
    dialog.SetFrameTexture("special.dds");
    m_device->ClearDraws();
    dialog.Draw();
    EXPECT_EQ(countTexture("border_depth.dds"), 0);
    EXPECT_EQ(countTexture("special.dds"), 8);
    // No background quad: only the frame's eight.
    EXPECT_EQ(m_device->GetDraws().size(), 8u);
}

} // namespace

// Checks the pane and the scroll bar placed in the client area, their order among the children,
// and that they move with the dialog.
TEST_F(DialogTest, PlacedChildrenSitWhereAskedMoveWithTheDialogAndTakeItsClicks)
{
    PanelDialog dialog;
    const int cl = dialog.clientLeft, ct = dialog.clientTop, cr = dialog.clientRight, cb = dialog.clientBottom;
    const HitCounter& pane = *dialog.pane;
    const GUI_ScrollingWindow& bar = *dialog.bar;
    using Rect = std::array<int, 4>;
    EXPECT_EQ((Rect{pane.left, pane.top, pane.right, pane.bottom}), (Rect{cl + 10, ct + 10, cl + 110, ct + 60}));
    // The client scroll bar is 15 wide, 5 in from the client area's right edge, and runs 5 in from
    // its top and bottom.
    EXPECT_EQ((Rect{bar.left, bar.top, bar.right, bar.bottom}), (Rect{cr - 20, ct + 5, cr - 5, cb - 5}));
    EXPECT_EQ(dialog.GetChildren(), (std::vector<GUI_WindowBase*>{dialog.pane, dialog.bar}));
    EXPECT_EQ(pane.GetParent(), &dialog);

    // Moving 30 right and 40 down shifts every child by the same amount: pane left cl plus 40, bar
    // bottom cb plus 35.
    dialog.MoveTo(static_cast<float>(dialog.left + 30), static_cast<float>(dialog.top + 40));
    EXPECT_EQ(pane.left, cl + 40);
    EXPECT_EQ(pane.top, ct + 50);
    EXPECT_EQ(bar.right, cr + 25);
    EXPECT_EQ(bar.bottom, cb + 35);
    // A click one pixel inside the pane's bottom-right corner hits it, while one on x equal to
    // right does not, so right is exclusive.
    ClickAt(static_cast<float>(pane.right - 1), static_cast<float>(pane.bottom - 1));
    EXPECT_EQ(pane.hits, 1);
    ClickAt(static_cast<float>(pane.right), static_cast<float>(pane.bottom - 1));
    EXPECT_EQ(pane.hits, 1);
}
