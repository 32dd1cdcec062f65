/*
 * Tests the file picker and the open and save dialogs built on it, against real files in a
 * temporary designs folder. Each test starts a headless 1024 by 768 engine, text and input, then
 * drives the dialogs either directly or through mouse clicks dispatched by the window manager.
 * ClickOn flushes deferred deletions after each click, so a dialog that closed is gone by the next
 * step. Results reach the tests through callbacks that fill m_received, through files on disk, and
 * through the GetOpen accessors of the confirm, message and dialog singletons. TearDown closes
 * whatever is left and checks that no modal or file dialog survives.
 */
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GFileHelpers.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_FilePickerItem.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_NameRule.h"
#include "gui/GUI_OpenFileDialog.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless device stands in for real graphics, so layout and draws run without a
        // window.
        ASSERT_TRUE(D3DEngine::GetInstance().Init(std::make_unique<HeadlessGraphicsDevice>(1024, 768)));
        LibText::GetInstance().Init();
        CInput::GetInstance().Init();
        // Input is unblocked because clicks are dispatched through the input state the tests set.
        CInput::GetInstance().SetInputBlocked(false);
        // The picker patterns and all save targets are under this folder, which is created before
        // any test writes into it.
        m_folder = m_dir.Path() + "/designs/";
        EnsureDirectoryExists(m_folder);
    }
    void TearDown() override
    {
        GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        // Closes from the back of the list; the loop only ends because each close takes the window
        // out of the top-level list.
        while (!manager.GetTopLevelWindows().empty())
            manager.CloseWindow(manager.GetTopLevelWindows().back());
        manager.DeleteQueuedWindows();
        // Checked after the flush, so a dialog left open by a test shows up here as a failure.
        EXPECT_TRUE(manager.GetModalWindows().empty());
        EXPECT_EQ(nullptr, GUI_OpenFileDialog::GetOpen());
        EXPECT_EQ(nullptr, GUI_SaveFileDialog::GetOpen());
        LibText::GetInstance().Shutdown();
        D3DEngine::GetInstance().Release();
    }

    // Writes a file under designs/ and returns the path that m_dir.Write gives back.
    std::string Make(const std::string& name, const std::string& contents = "x")
    {
        return m_dir.Write("designs/" + name, contents);
    }

    // Polling after setting the position makes the new cursor position the one the next dispatched
    // click uses.
    static void MoveMouse(float x, float y)
    {
        CInput::GetInstance().SetCursorPosition(x, y);
        CInput::GetInstance().Poll();
    }
    // Clicks at the element's centre; for left 100 and right 201 the x is 150.5, since the sum is
    // divided as a float.
    static void ClickOn(GUI_BaseElement* element)
    {
        const float x = static_cast<float>(element->left + element->right) / 2.0f;
        const float y = static_cast<float>(element->top + element->bottom) / 2.0f;
        MoveMouse(x, y);
        GUI_WindowManager::GetInstance().DispatchClick();
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    }

    TempDir m_dir;
    std::string m_folder;
    std::vector<std::string> m_received;
};

TEST_F(FileDialogsTest, TwentyFilesShowNineSortedRowsAndScrollByOne)
{
    // Files are created in reverse and in mixed case (ship00 to ship09, then Ship10 to Ship19), so
    // the order checked below has to come from a case-insensitive sort; other.ini is left out by
    // the *.txt pattern.
    for (int i = 19; i >= 0; --i)
        Make((i < 10 ? "ship0" : "Ship") + std::to_string(i) + ".txt");
    Make("other.ini");
    GUI_FilePicker picker(m_folder + "*.txt");
    // 218 high leaves room for nine 24-pixel rows below the 2-pixel inset.
    picker.SetRect(100, 100, 600, 318);
    picker.Layout();

    ASSERT_EQ(20u, picker.GetFiles().size());
    EXPECT_EQ(9, picker.GetVisibleRows());
    ASSERT_EQ(9u, picker.GetRows().size());
    // Twenty files minus nine visible rows gives a scroll maximum of 11.
    EXPECT_EQ(11, picker.GetScrollBar()->maximum);
    EXPECT_EQ(m_folder + "ship00.txt", picker.GetFiles().front());
    for (size_t i = 1; i < picker.GetRows().size(); ++i)
        EXPECT_LT(ToLowerString(picker.GetRows()[i - 1]->GetName()), ToLowerString(picker.GetRows()[i]->GetName()));
    // Rows sit on a 24-pixel pitch left of the scroll bar.
    EXPECT_EQ(102, picker.GetRows()[1]->left);
    EXPECT_EQ(100 + 2 + 24, picker.GetRows()[1]->top);
    EXPECT_EQ(picker.GetScrollBar()->left - 2, picker.GetRows()[1]->right);
    // The top row is selected.
    EXPECT_TRUE(picker.GetRows()[0]->selected);
    EXPECT_EQ(m_folder + "ship00.txt", picker.GetSelectedPath());
    EXPECT_EQ("ship00", picker.GetSelectedName());

    // Scrolling moves the list one file, and Draw refills the rows; the selection follows the new
    // top row, ship01.
    picker.GetScrollBar()->ScrollDown();
    picker.Draw();
    EXPECT_EQ(m_folder + "ship01.txt", picker.GetRows()[0]->GetPath());
    EXPECT_EQ(m_folder + "ship01.txt", picker.GetSelectedPath());
    EXPECT_TRUE(picker.GetRows()[0]->selected);
}

TEST_F(FileDialogsTest, NamesLoseFolderAndEverythingFromTheFirstDot)
{
    // The folder is dropped up to the last slash, so the dot in "b.c" does not count, and the name
    // ends at the first dot of what is left; a name starting with a dot becomes empty.
    EXPECT_EQ("fleet", GUI_FilePicker::NameFromPath("a/b.c/fleet.v2.txt"));
    EXPECT_EQ("plain", GUI_FilePicker::NameFromPath("plain"));
    EXPECT_EQ("", GUI_FilePicker::NameFromPath("dir/.hidden"));
}

TEST_F(FileDialogsTest, ClickingAFileInTheSaveDialogCopiesItsNameIntoTheField)
{
    Make("alpha.txt");
    Make("beta.v1.txt");
    // The last argument is the name proposed in the field.
    GUI_SaveFileDialog* dialog = ShowSaveFileDialog(m_folder, ".txt", "SAVE_TITLE", nullptr, "typed");
    EXPECT_EQ("typed", dialog->GetTextField()->GetText());
    // Saving starts with nothing selected.
    for (GUI_FilePickerItem* row : dialog->GetPicker()->GetRows())
        EXPECT_FALSE(row->selected);
    GUI_FilePickerItem* beta = dialog->GetPicker()->GetRows().at(1);
    // Clicks on the row, not on its delete button.
    MoveMouse(static_cast<float>(beta->left + 20), static_cast<float>(beta->top + 10));
    GUI_WindowManager::GetInstance().DispatchClick();
    // The field gets the row's name cut at its first dot, while the picker keeps the full path.
    EXPECT_EQ("beta", dialog->GetTextField()->GetText());
    EXPECT_TRUE(beta->selected);
    EXPECT_FALSE(dialog->GetPicker()->GetRows()[0]->selected);
    EXPECT_EQ(m_folder + "beta.v1.txt", dialog->GetPicker()->GetSelectedPath());
}

TEST_F(FileDialogsTest, HidingTheGamesOwnFilesKeepsTheSaveDialogUnlitAndTheOpenDialogsTopRowLit)
{
    Make("_temp.txt");
    Make("alpha.txt");
    Make("beta.txt");
    GUI_SaveFileDialog* save = ShowSaveFileDialog(m_folder, ".txt", "SAVE_TITLE", nullptr, "typed");
    // Hiding names that start with "_" removes _temp from the rows, so alpha becomes the top row.
    save->GetPicker()->HideNamesStartingWith("_");
    ASSERT_EQ(2u, save->GetPicker()->GetRows().size());
    EXPECT_EQ("alpha", save->GetPicker()->GetRows()[0]->GetName());
    // No row is lit: none stands for the name the dialog saves under.
    for (GUI_FilePickerItem* row : save->GetPicker()->GetRows())
        EXPECT_FALSE(row->selected) << row->GetName();
    // With nothing lit, the save dialog reports no selected path and the field keeps what was
    // proposed.
    EXPECT_EQ("", save->GetPicker()->GetSelectedPath());
    EXPECT_EQ("typed", save->GetTextField()->GetText());
    // A click still lights its row and fills the field.
    GUI_FilePickerItem* beta = save->GetPicker()->GetRows()[1];
    MoveMouse(static_cast<float>(beta->left + 20), static_cast<float>(beta->top + 10));
    GUI_WindowManager::GetInstance().DispatchClick();
    EXPECT_TRUE(beta->selected);
    EXPECT_EQ("beta", save->GetTextField()->GetText());
    GUI_WindowManager::GetInstance().CloseTopModal();
    GUI_WindowManager::GetInstance().DeleteQueuedWindows();

    // The open dialog opens the top file when nothing else was clicked.
    GUI_OpenFileDialog* open = ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", nullptr);
    open->GetPicker()->HideNamesStartingWith("_");
    ASSERT_FALSE(open->GetPicker()->GetRows().empty());
    // The open dialog lights its top visible row, alpha, not the hidden _temp.
    EXPECT_TRUE(open->GetPicker()->GetRows()[0]->selected);
    EXPECT_EQ(m_folder + "alpha.txt", open->GetPicker()->GetSelectedPath());
}

TEST_F(FileDialogsTest, OverwriteIsAskedExactlyWhenTheWrittenPathExists)
{
    Make("Alpha.txt", "keep");
    GUI_SaveFileDialog* dialog = ShowSaveFileDialog(
        m_folder, ".txt", "SAVE_TITLE", [this](const std::string& name) { m_received.push_back(name); return name; }, "Alpha");

    // An existing file: the question comes first; no leaves everything alone.
    ClickOn(dialog->GetSaveButton());
    ASSERT_NE(nullptr, GUI_ConfirmDialog::GetOpen());
    EXPECT_TRUE(m_received.empty());
    ClickOn(GUI_ConfirmDialog::GetOpen()->GetNoButton());
    EXPECT_EQ(dialog, GUI_SaveFileDialog::GetOpen());
    EXPECT_TRUE(m_received.empty());
    // After No the file still holds its old contents and the save dialog stays open.
    EXPECT_EQ("keep", m_dir.Read("designs/Alpha.txt"));

    // Yes: the callback once, with the bare name, and the dialog is gone.
    ClickOn(dialog->GetSaveButton());
    ASSERT_NE(nullptr, GUI_ConfirmDialog::GetOpen());
    ClickOn(GUI_ConfirmDialog::GetOpen()->GetYesButton());
    // After Yes the callback runs once with the bare name, without folder or extension, and every
    // modal window is closed.
    EXPECT_EQ((std::vector<std::string>{"Alpha"}), m_received);
    EXPECT_EQ(nullptr, GUI_SaveFileDialog::GetOpen());
    EXPECT_TRUE(GUI_WindowManager::GetInstance().GetModalWindows().empty());
}

// The existing file is Alpha.txt while the name asked for is alpha, so no overwrite question comes
// up and the save goes through at once.
TEST_F(FileDialogsTest, ANameThatDiffersOnlyInCaseIsANewFile)
{
    Make("Alpha.txt");
    GUI_SaveFileDialog* dialog = ShowSaveFileDialog(
        m_folder, ".txt", "SAVE_TITLE", [this](const std::string& name) { m_received.push_back(name); return name; }, "alpha");
    ClickOn(dialog->GetSaveButton());
    EXPECT_EQ(nullptr, GUI_ConfirmDialog::GetOpen());
    EXPECT_EQ((std::vector<std::string>{"alpha"}), m_received);
    EXPECT_EQ(nullptr, GUI_SaveFileDialog::GetOpen());
}

TEST_F(FileDialogsTest, TypedNamesAreMadeSafeBeforeAnyFileIsLookedAt)
{
    Make("escape.txt");
    GUI_SaveFileDialog* dialog = ShowSaveFileDialog(
        m_folder, ".txt", "SAVE_TITLE", [this](const std::string& name) { m_received.push_back(name); return name; },
        "../../etc/passwd");
    // The target stays inside the folder: it starts with it, has no slash after it and contains no
    // "..".
    const std::string target = dialog->GetTargetPath();
    EXPECT_EQ(0u, target.rfind(m_folder, 0));
    EXPECT_EQ(std::string::npos, target.substr(m_folder.size()).find('/'));
    EXPECT_EQ(std::string::npos, target.find(".."));
    ClickOn(dialog->GetSaveButton());
    ASSERT_EQ(1u, m_received.size());
    EXPECT_EQ(std::string::npos, m_received[0].find('/'));
    EXPECT_EQ(std::string::npos, m_received[0].find(".."));
}

TEST_F(FileDialogsTest, ABlankNameSavesNothingAndSaysWhy)
{
    GUI_SaveFileDialog* dialog = ShowSaveFileDialog(
        m_folder, ".txt", "SAVE_TITLE", [this](const std::string& name) { m_received.push_back(name); return name; }, "   ");
    ClickOn(dialog->GetSaveButton());
    EXPECT_TRUE(m_received.empty());
    ASSERT_NE(GUI_Message::GetOpen(), nullptr);
    // The message uses the NAME_BLANK strings, and the save dialog stays open for a new name.
    EXPECT_EQ(GUI_Message::GetOpen()->GetText(), GetString("NAME_BLANK_TEXT"));
    EXPECT_EQ(GUI_Message::GetOpen()->GetTitleKey(), "NAME_BLANK_TITLE");
    GUI_WindowManager::GetInstance().CloseWindow(GUI_Message::GetOpen());
    GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    EXPECT_EQ(dialog, GUI_SaveFileDialog::GetOpen());
}

// A name saved in another form than the field showed, or after the field
// left out what was typed, is told with the name it took; one that went in
// as shown, or a save that wrote nothing, tells nothing.
TEST_F(FileDialogsTest, ANameSavedInAnotherFormIsTold)
{
    // Loads the real strings so that messages contain actual texts; the destructor below resets
    // the table even when an ASSERT leaves the test early.
    GetStringTable().LoadSection(std::string(QLM_SOURCE_DIR) + "/data/strings.ini", false);
    struct ForgetStrings {
        ~ForgetStrings() { GetStringTable().Reset(); }
    } forget;
    // Types each character through OnTypedChar; the received names show that typing replaces the
    // proposed name rather than adding to it.
    auto saveAs = [this](const std::string& typed, std::function<std::string(const std::string&)> callback) {
        GUI_SaveFileDialog* dialog = ShowSaveFileDialog(m_folder, ".txt", "SAVE_TITLE", std::move(callback), "proposed");
        for (char c : typed)
            dialog->GetTextField()->OnTypedChar(c);
        ClickOn(dialog->GetSaveButton());
    };
    // Returns the open message's text, or an empty string when no message is open.
    auto told = []() { return GUI_Message::GetOpen() ? GUI_Message::GetOpen()->GetText() : std::string(); };
    auto close = []() {
        if (GUI_Message* message = GUI_Message::GetOpen())
            GUI_WindowManager::GetInstance().CloseWindow(message);
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    };
    auto keep = [this](const std::string& name) { m_received.push_back(name); return name; };

    // The field shows "....evilx" after leaving out the slashes, and the save goes through as
    // "__evilx"; the message quotes all three parts.
    saveAs("../../evil/x", keep);
    ASSERT_EQ(m_received, std::vector<std::string>{"__evilx"});
    EXPECT_EQ(told(), GUI_NameRule::SavedAsText("....evilx", "/", "__evilx"));
    EXPECT_NE(told().find("\"__evilx\""), std::string::npos) << told();
    EXPECT_NE(told().find("\"....evilx\""), std::string::npos) << told();
    EXPECT_NE(told().find("\"/\""), std::string::npos) << told();
    close();

    // A name saved exactly as the field shows it opens no message.
    saveAs("plain", keep);
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);
    // The caller's own form of the name (a design drops what it cannot hold).
    saveAs("mk.2", [](const std::string&) { return std::string("mk2"); });
    EXPECT_EQ(told(), GUI_NameRule::SavedAsText("mk.2", "", "mk2"));
    close();
    // Nothing saved (the caller told its own failure): nothing more.
    saveAs("a/b", [](const std::string&) {
        ShowMessage("could not write", "SAVE_TITLE");
        return std::string();
    });
    EXPECT_EQ(told(), "could not write");
    close();
    // A message the save opened (what it wrote) keeps its words after the name's.
    saveAs("c/d", [](const std::string& name) {
        ShowMessage("wrote it", "CONTENT_SAVED_TITLE");
        return name;
    });
    EXPECT_EQ(told(), GUI_NameRule::SavedAsText("cd", "/", "cd") + "\n\nwrote it");
    EXPECT_EQ(GUI_Message::GetOpen()->GetTitleKey(), "CONTENT_SAVED_TITLE");
    close();

    // The texts themselves: nothing, the name alone, and each part.
    EXPECT_EQ(GUI_NameRule::SavedAsText("same", "", "same"), "");
    const std::string leftOut = GUI_NameRule::SavedAsText("same", "/:", "same");
    // The first "same" is directly followed by a quote and a period, so the name appears once, and
    // the left-out characters are listed in quotes separated by commas.
    EXPECT_EQ(leftOut.find("same\"."), leftOut.find("same")) << leftOut;
    EXPECT_NE(leftOut.find("\"/\", \":\""), std::string::npos) << leftOut;
    // Since the name did not change, none of the changed-name text appears.
    EXPECT_EQ(leftOut.find(std::string(GetString("NAME_CHANGED_TEXT")).substr(0, 10)), std::string::npos) << leftOut;
}

TEST_F(FileDialogsTest, OpenHandsOnTheSelectedPathAndClosesAfterItsOwnClick)
{
    Make("one.txt");
    Make("two.txt");
    // The callback gets the full path of the selected row, the top file one.txt, and the dialog
    // has already stopped counting as open when it runs.
    GUI_OpenFileDialog* dialog = ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", [this](const std::string& path) {
        m_received.push_back(path);
        // By now the dialog no longer counts as open.
        EXPECT_EQ(nullptr, GUI_OpenFileDialog::GetOpen());
    });
    EXPECT_TRUE(GUI_WindowManager::GetInstance().IsModalOpen());
    ClickOn(dialog->GetOpenButton());
    EXPECT_EQ((std::vector<std::string>{m_folder + "one.txt"}), m_received);
    EXPECT_EQ(nullptr, GUI_OpenFileDialog::GetOpen());
    EXPECT_TRUE(GUI_WindowManager::GetInstance().GetTopLevelWindows().empty());
}

TEST_F(FileDialogsTest, OpeningAnotherDialogReplacesTheFirst)
{
    ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", nullptr);
    // The second dialog replaces the first, and only one modal window remains.
    GUI_OpenFileDialog* second = ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", nullptr);
    EXPECT_EQ(second, GUI_OpenFileDialog::GetOpen());
    EXPECT_EQ(1u, GUI_WindowManager::GetInstance().GetModalWindows().size());
    // An empty folder has nothing to open: the dialog stays.
    ClickOn(second->GetOpenButton());
    EXPECT_EQ(second, GUI_OpenFileDialog::GetOpen());
}

TEST_F(FileDialogsTest, DeletingAskedFirstAndTheLastFileLeavesAnEmptyPicker)
{
    Make("only.txt");
    GUI_OpenFileDialog* dialog = ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", nullptr);
    GUI_FilePicker* picker = dialog->GetPicker();
    ASSERT_EQ(1u, picker->GetRows().size());

    // AskDelete takes the row pointer as an intptr_t, the same argument type the confirm callbacks
    // use.
    GUI_FilePickerItem::AskDelete(reinterpret_cast<std::intptr_t>(picker->GetRows()[0]));
    ASSERT_NE(nullptr, GUI_ConfirmDialog::GetOpen());
    ClickOn(GUI_ConfirmDialog::GetOpen()->GetNoButton());
    // No keeps the file; Yes below deletes it and the picker empties its files, rows, scroll range
    // and selection.
    EXPECT_TRUE(FileExists(m_folder + "only.txt"));

    GUI_FilePickerItem::AskDelete(reinterpret_cast<std::intptr_t>(picker->GetRows()[0]));
    ClickOn(GUI_ConfirmDialog::GetOpen()->GetYesButton());
    EXPECT_FALSE(FileExists(m_folder + "only.txt"));
    EXPECT_TRUE(picker->GetFiles().empty());
    EXPECT_TRUE(picker->GetRows().empty());
    EXPECT_EQ(0, picker->GetScrollBar()->maximum);
    EXPECT_EQ("", picker->GetSelectedPath());
}

TEST_F(FileDialogsTest, DeletionNeverLeavesThePickersFolder)
{
    Make("keep.txt");
    const std::string outside = m_dir.Write("outside.txt", "x");
    m_dir.Write("designs/sub/inner.txt", "x");
    GUI_FilePicker picker(m_folder + "*.txt");
    picker.SetRect(0, 0, 400, 218);
    picker.Layout();
    // Deletion refuses a path outside the folder, one that climbs out with "..", and one in a
    // subfolder, and leaves those files on disk.
    EXPECT_FALSE(picker.DeleteListedFile(outside));
    EXPECT_FALSE(picker.DeleteListedFile(m_folder + "../outside.txt"));
    EXPECT_FALSE(picker.DeleteListedFile(m_folder + "sub/inner.txt"));
    EXPECT_TRUE(FileExists(outside));
    EXPECT_TRUE(FileExists(m_folder + "sub/inner.txt"));
    // Only a file the picker lists directly is deleted.
    EXPECT_TRUE(picker.DeleteListedFile(m_folder + "keep.txt"));
    EXPECT_FALSE(FileExists(m_folder + "keep.txt"));
}

TEST_F(FileDialogsTest, AQuestionOutlivingItsPickerDeletesNothing)
{
    Make("survivor.txt");
    GUI_OpenFileDialog* dialog = ShowOpenFileDialog(m_folder + "*.txt", "OPEN_TITLE", nullptr);
    GUI_FilePickerItem::AskDelete(reinterpret_cast<std::intptr_t>(dialog->GetPicker()->GetRows()[0]));
    GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
    ASSERT_NE(nullptr, question);
    // Closing the picker's dialog clears the pending delete request, so a later Yes deletes
    // nothing.
    GUI_WindowManager::GetInstance().CloseWindow(dialog);
    EXPECT_EQ(nullptr, GUI_FilePicker::GetDeleteRequestPicker());
    ClickOn(question->GetYesButton());
    EXPECT_TRUE(FileExists(m_folder + "survivor.txt"));
}

} // namespace
