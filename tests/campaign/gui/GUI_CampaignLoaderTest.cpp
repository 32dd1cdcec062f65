// The campaign loader, the names it takes, the screen's memory file and the
// way back to the menu, on the whole game started headless.
#include "CampaignScreenGame.h"

#include "app/GUI_Sounds.h"
#include "engine/APP_UserFolders.h"
#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignLoaderStrip.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "campaign/gui/GUI_CampaignUIMemory.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_ScrollingWindow.h"
#include "platform/IClock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cmath>
#include <sstream>
#include <ctime>

namespace {

class CampaignLoader : public CampaignScreenGame {
protected:
    static std::string Root()
    {
        return APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_PROGRESS);
    }
    // After a question over the loader closes, typing goes on in its name field.
    static void ExpectNameFieldTyping(GUI_CampaignLoader& loader)
    {
        EXPECT_TRUE(loader.GetNameField()->IsEditing());
        EXPECT_EQ(Game::GetInstance().GetMode()->keyboardFocus, loader.GetNameField());
    }
    void TearDown() override
    {
        if (GUI_CampaignMap::Get())
            Quit();
        GUI_CampaignLoader::Close();
        while (GUI_WindowManager::GetInstance().CloseTopModal()) {
        }
        Frames(1);
    }
};

TEST(CampaignNames, UnsafeNamesAreRefused)
{
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a\\b", "tab\there", "bell\a", "/abs"})
        EXPECT_FALSE(GUI_Campaign::IsAcceptableName(bad)) << bad;
    EXPECT_FALSE(GUI_Campaign::IsAcceptableName(std::string(33, 'x')));
    for (const char* good : {"test", "default", "my campaign", "a.b", "x"})
        EXPECT_TRUE(GUI_Campaign::IsAcceptableName(good)) << good;
    EXPECT_TRUE(GUI_Campaign::IsAcceptableName(std::string(32, 'x')));
    EXPECT_TRUE(GUI_Campaign::SaveFolderFor("..").empty());

    std::tm t{};
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_year = 126;
    EXPECT_EQ(GUI_CampaignLoaderStrip::FormatTimeStamp(t), "07:05      03/09/2026");
}

TEST_F(CampaignLoader, CreatingStartsAtTurnZeroAndAnOldNameIsReplacedOnlyAfterAsking)
{
    StartCampaign("alpha");
    ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().turn, 0);
    SIM_CampaignProgress::GetInstance().turn = 7;
    ASSERT_TRUE(SIM_CampaignProgress::GetInstance().Save());
    Quit();
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kMainMenu);
    // Nothing of the campaign is left pointing at its planets.
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().GetCampaign(), nullptr);
    EXPECT_TRUE(SIM_CampaignProgress::GetInstance().GetFleets().empty());
    EXPECT_EQ(GUI_Campaign::GetInstance().GetDefinition(), nullptr);

    // The same name again: a question first, "no" keeps the old campaign.
    GUI_CampaignLoader* loader = GUI_CampaignLoader::Open();
    ASSERT_EQ(loader->GetStrips().size(), 1u);
    EXPECT_EQ(loader->GetStrips()[0]->GetFolderName(), "alpha");
    EXPECT_FALSE(loader->GetStrips()[0]->GetTimeStamp().empty());
    loader->GetNameField()->SetText("alpha");
    Click(*loader->GetCreateButton());
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    Click(*GUI_ConfirmDialog::GetOpen()->GetNoButton());
    Frames(1);
    ExpectNameFieldTyping(*loader);
    GIniFile config;
    ASSERT_TRUE(config.Load("config", (Root() + "/alpha/progress.txt").c_str()));
    EXPECT_EQ(config.GetInt("turn"), 7);
    // "yes" replaces it with a new one at turn 0.
    Click(*loader->GetCreateButton());
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    Click(*GUI_ConfirmDialog::GetOpen()->GetYesButton());
    SettleTransition();
    Frames(2);
    ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().turn, 0);
    EXPECT_EQ(GUI_CampaignLoader::GetOpen(), nullptr);
}

TEST_F(CampaignLoader, RefusedNamesAndUnwritableSavesOpenNothing)
{
    GUI_CampaignLoader* loader = GUI_CampaignLoader::Open();
    loader->GetNameField()->SetText("");
    Click(*loader->GetCreateButton());
    EXPECT_EQ(GUI_CampaignLoader::GetOpen(), loader) << "an empty name does nothing";
    loader->GetNameField()->SetText("../escape");
    Click(*loader->GetCreateButton());
    EXPECT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_FALSE(FolderExists(Root() + "/../escape"));
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kMainMenu);
    while (GUI_WindowManager::GetInstance().GetTopModal() != loader && GUI_WindowManager::GetInstance().CloseTopModal()) {
    }

    // A save that cannot be written (the saves' folder is a file here):
    // reported, and no empty campaign opens.
    const std::string aside = Root() + ".aside";
    EnsureDirectoryExists(Root());
    ASSERT_EQ(rename(Root().c_str(), aside.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(Root(), "not a folder"));
    loader->GetNameField()->SetText("locked");
    Click(*loader->GetCreateButton());
    EXPECT_NE(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignMap::Get(), nullptr);
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kMainMenu);
    EXPECT_NE(GUI_CampaignLoader::GetOpen(), nullptr);
    ASSERT_EQ(remove(Root().c_str()), 0);
    ASSERT_EQ(rename(aside.c_str(), Root().c_str()), 0);
}

TEST_F(CampaignLoader, DeleteRemovesOnlyThatCampaignAndTheListScrollsByFiftyPixelRows)
{
    GFileList old(false);
    old.FindFolders(Root() + "/*");
    for (const std::string& name : old.names)
        ASSERT_TRUE(DeleteFolderTree(Root() + "/" + name));
    for (const char* name : {"c1", "c2", "c3", "c4", "c5", "c6", "c7"})
        ASSERT_TRUE(GUI_Campaign::CreateCampaignSave(name));
    GUI_CampaignLoader* loader = GUI_CampaignLoader::Open();
    ASSERT_EQ(loader->GetStrips().size(), 7u);
    int shown = 0;
    for (const GUI_CampaignLoaderStrip* s : loader->GetStrips())
        shown += s->visible;
    EXPECT_EQ(shown, 6) << "300 pixels hold six rows of 50";
    EXPECT_EQ(loader->GetStrips()[1]->top - loader->GetStrips()[0]->top, 50);
    loader->GetScrollBar()->position = 1;
    loader->GetScrollBar()->changed = true;
    Frames(1);
    EXPECT_TRUE(loader->GetStrips()[6]->visible);
    EXPECT_FALSE(loader->GetStrips()[0]->visible);

    GUI_CampaignLoaderStrip* victim = loader->GetStrips()[6];
    EXPECT_EQ(victim->GetFolderName(), "c7");
    // The blast that tells the deletion is the first use of its sound.
    const GUI_SoundBank* bank = GUI_Sounds::GetInstance().GetBank(GUI_Sounds::BANK_INTERFACE);
    EXPECT_STREQ(GUI_CampaignLoaderStrip::kDeletedSound, "data/sounds/explosion_impact_frigate1.ogg");
    EXPECT_EQ(bank->FindCached("explosion_impact_frigate1.ogg", false), nullptr);
    Click(*victim->GetDeleteButton());
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    Click(*GUI_ConfirmDialog::GetOpen()->GetYesButton());
    Frames(2);
    ExpectNameFieldTyping(*loader);
    EXPECT_FALSE(FolderExists(Root() + "/c7"));
    EXPECT_NE(bank->FindCached("explosion_impact_frigate1.ogg", false), nullptr) << "a blast, not a click";
    EXPECT_TRUE(FolderExists(Root() + "/c6"));
    EXPECT_EQ(loader->GetStrips().size(), 6u);
    // Only a folder directly inside the campaign saves may be deleted.
    EXPECT_FALSE(GUI_Campaign::IsCampaignFolder(Root()));
    EXPECT_FALSE(GUI_Campaign::IsCampaignFolder(Root() + "/c1/fleets"));
    EXPECT_TRUE(GUI_Campaign::IsCampaignFolder(Root() + "/c1"));
}

TEST_F(CampaignLoader, TheMapComesBackAsItWasLeftAndOutOfRangeValuesAreBroughtBack)
{
    StartCampaign("memory");
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    ASSERT_NE(map, nullptr);
    // Away from where a new campaign opens, so that only the memory can bring it back.
    map->zoom = 2.5f;
    map->ScrollBy(300.0f, -120.0f);
    const float fx = map->focusX, fy = map->focusY;
    Quit();
    GIniFile ui;
    ASSERT_TRUE(ui.Load("ui", (Root() + "/memory/camp_ui.txt").c_str()));
    EXPECT_NEAR(ui.GetFloat("mapzoom", 0.0f), 2.5f, 1e-4f);
    EXPECT_STREQ(ui.GetString("zoomencname"), "");

    ASSERT_TRUE(GUI_Campaign::OpenCampaign("memory"));
    SettleTransition();
    map = GUI_CampaignMap::Get();
    ASSERT_NE(map, nullptr);
    EXPECT_NEAR(map->zoom, 2.5f, 1e-4f);
    EXPECT_NEAR(map->focusX, fx, 1e-2f);
    EXPECT_NEAR(map->focusY, fy, 1e-2f);

    // Zoomed in on a planet: it reopens on it without the animation.
    ManualClock clock;
    map->GetZoomer().SetClock(&clock);
    map->GetZoomer().ZoomTo(map->FindView(Homeworld()));
    clock.Advance(600.0);
    Frames(1);
    ASSERT_EQ(map->GetZoomer().state, GUI_MapZoomer::ZOOMED_IN);
    const float closeUp = map->zoom;
    Quit();
    ASSERT_TRUE(GUI_Campaign::OpenCampaign("memory"));
    Frames(2);
    map = GUI_CampaignMap::Get();
    EXPECT_EQ(map->GetZoomer().state, GUI_MapZoomer::ZOOMED_IN);
    EXPECT_NEAR(map->zoom, closeUp, 1e-3f);

    // Values the game never writes are brought back into range.
    map->GetZoomer().state = GUI_MapZoomer::IDLE;
    ApplyCampaignUIMemory("[ui]\nmapfocusx = nan\nmapfocusy = -99999\nmapzoom = 0\n");
    EXPECT_TRUE(std::isfinite(map->focusX));
    EXPECT_FLOAT_EQ(map->zoom, map->minZoom);
    EXPECT_GE(map->originY, 0.0f);
    float x = -50.0f, y = 5000.0f;
    ClampOntoScreen(x, y, 300.0f, 200.0f, 1280.0f, 800.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 600.0f);
}

// The screen's memory is a file of the save like the others: each kind of
// damage (garbage, cut, NULs, given twice, numbers or flags the game never
// writes, too large, a link) is told once in a line naming it, though the
// screen reads it twice on the way in; the map keeps its own view where the
// file gives none, a window whose flag is no flag stays closed, and the
// next save writes the game's own file, or moves what could not be read
// aside (kept).
TEST_F(CampaignLoader, ADamagedMemoryIsToldOnceWithItsFileAndTheGamesOwnIsWrittenBack)
{
    StartCampaign("scarred");
    const std::string path = SIM_CampaignProgress::GetInstance().GetSaveFolder() + "/camp_ui.txt";
    // Away from where the campaign opens, with the income manager open.
    GUI_CampaignMap::Get()->zoom = 2.5f;
    GUI_CampaignMap::Get()->ScrollBy(300.0f, -120.0f);
    GUI_IncomeManager::Open();
    Quit();
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(path, whole));
    ASSERT_NE(whole.find("bincome = 1\n"), std::string::npos) << whole;
    // Where the map opens by itself, with no memory.
    std::remove(path.c_str());
    ASSERT_TRUE(GUI_Campaign::OpenCampaign("scarred"));
    SettleTransition();
    const float ownX = GUI_CampaignMap::Get()->focusX, ownZoom = GUI_CampaignMap::Get()->zoom;
    ASSERT_GT(std::fabs(ownZoom - 2.5f), 0.1f);
    Quit();
    GIniFile read;
    ASSERT_TRUE(read.LoadFromText("ui", whole));
    const size_t uiKeys = read.GetEntryCount();

    const std::string nul(1, '\0');
    auto with = [&](const std::string& key, const std::string& value) {
        std::string text = whole;
        const size_t at = text.find("\n" + key + " = ") + 1;
        text.replace(at, text.find('\n', at) - at, key + " = " + value);
        return text;
    };
    struct Case {
        std::string name;
        std::string text; // empty: made by the case's own step
        std::string told; // after the path
        bool ownView;     // the map keeps where it opens by itself
        bool incomeOpen;
    };
    const std::string noUi = ": no [ui] section (empty or damaged), the map keeps its own view and no window opens again";
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n\x01\x02 not a memory\n", noUi, true, false},
        {"empty", "", noUi, true, false},
        {"cut", whole.substr(0, whole.find("bship = ") + 4), ": cut off inside its last line, read as it stands",
         false, true},
        {"NULs", with("mapfocusy", nul + "7"),
         " [ui]: 1 lines hold a NUL byte, each read up to it (the first: \"mapfocusy\")", false, true},
        {"twice", whole + whole,
         StrFormat(": %zu keys not read, left out: %zu given again after their first, which alone is read (the "
                   "first: \"mapfocusx\")",
                   uiKeys, uiKeys),
         false, true},
        {"not finite", with("mapfocusx", "nan") ,
         " [ui]: 1 values not numbers as the game writes them (nan, text), the screen's own kept where none could "
         "be read (the first: mapfocusx = nan)",
         false, true},
        {"control byte", with("mapfocusy", "12\x1b[2J"),
         " [ui]: 1 values not numbers as the game writes them (nan, text), the screen's own kept where none could "
         "be read (the first: mapfocusy = 12",
         false, true},
        {"flags", with("bincome", "1e308"),
         " [ui]: 1 window flags neither 0 nor 1, those windows left closed (the first: bincome = 1e308)", false,
         false},
        {"too large", "", StrFormat(" is now %s.refused", path.c_str()), true, false},
        {"link", "", StrFormat(" is now %s.refused", path.c_str()), true, false},
    };
    TempDir elsewhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((path + ".refused").c_str());
        std::remove(path.c_str());
        if (c.name == "too large") {
            ASSERT_TRUE(WriteFileAtomically(path, whole));
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxSaveFileBytes + 1)), 0);
        } else if (c.name == "link") {
            elsewhere.Write("memory.txt", whole);
            ASSERT_EQ(symlink(elsewhere.File("memory.txt").c_str(), path.c_str()), 0);
        } else {
            ASSERT_TRUE(WriteFileAtomically(path, c.text));
        }
        const size_t before = UserFile("debug/errors.txt").size();
        ASSERT_TRUE(GUI_Campaign::OpenCampaign("scarred"));
        SettleTransition();
        Frames(2);
        const std::string told = UserFile("debug/errors.txt").substr(before);
        size_t lines = 0;
        std::istringstream each(told);
        for (std::string line; std::getline(each, line);)
            lines += line.find(path) != std::string::npos;
        EXPECT_EQ(lines, 1u) << told;
        EXPECT_NE(told.find(path + c.told), std::string::npos) << told;
        EXPECT_EQ(told.find('\x1b'), std::string::npos) << "no control byte reaches the log";
        // What was set aside is told in a message too.
        if (GUI_Message* message = GUI_Message::GetOpen()) {
            message->visible = false;
            GUI_WindowManager::GetInstance().CloseWindow(message);
            GUI_WindowManager::GetInstance().DeleteQueuedWindows();
        }
        GUI_CampaignMap* map = GUI_CampaignMap::Get();
        ASSERT_NE(map, nullptr);
        if (c.ownView) {
            EXPECT_FLOAT_EQ(map->focusX, ownX);
            EXPECT_FLOAT_EQ(map->zoom, ownZoom);
        } else {
            EXPECT_NEAR(map->zoom, 2.5f, 1e-3f);
        }
        EXPECT_EQ(GUI_IncomeManager::GetOpen() != nullptr, c.incomeOpen);
        Quit();
        // The game's own file in its place, each key once, and what could
        // not be read kept beside it.
        std::string back;
        ASSERT_TRUE(ReadWholeFile(path, back));
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(back.find('\0'), std::string::npos);
        EXPECT_EQ(back.find("[ui]\nmapfocusx = "), 0u) << back;
        EXPECT_NE(back.find("\n[fleetdetails]\n"), std::string::npos) << back;
        EXPECT_EQ(back.find("mapfocusx", 10), std::string::npos) << back;
        EXPECT_NE(back.find(c.incomeOpen ? "\nbincome = 1\n" : "\nbincome = 0\n"), std::string::npos) << back;
        // And a file read only in part (lines left out, not values read as
        // something else) kept aside before the save wrote over it.
        const bool setAside = c.name == "too large" || c.name == "link" || c.name == "garbage" || c.name == "NULs" ||
                              c.name == "twice";
        EXPECT_EQ(lstat((path + ".refused").c_str(), &st) == 0, setAside);
        if (c.name == "link") {
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
    }
    std::string untouched;
    ASSERT_TRUE(ReadWholeFile(elsewhere.File("memory.txt"), untouched));
    EXPECT_EQ(untouched, whole) << "nothing written where the link led";
}

TEST_F(CampaignLoader, ACampaignLoadedFromTheListStartsEvenWhateverThePreviousOneWasSetTo)
{
    // Only these two in the list, each in view.
    GFileList old(false);
    old.FindFolders(Root() + "/*");
    for (const std::string& name : old.names)
        ASSERT_TRUE(DeleteFolderTree(Root() + "/" + name));
    StartCampaign("steep");
    ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
    // Half of a ten-turn plan played with one planet held: the turn's end
    // eases the AI well below 1.
    GetCampaignOptions().LoadFromText("config", "[config]\ndiff_game_length = 10\ndiff_min_adjuster = 0.5\n"
                                                "diff_max_adjuster = 2\n");
    SIM_CampaignProgress::GetInstance().turn = 5;
    Click(*GUI_CampaignMap::Get()->GetBottomPanel()->GetNextTurnButton());
    SettleTransition();
    Frames(2);
    SIM_CampaignBattleManager& battles = SIM_CampaignBattleManager::GetInstance();
    EXPECT_LT(battles.difficultyMultiplier, 0.9f);
    Quit();

    StartCampaign("level");
    Quit();
    GUI_CampaignLoader* loader = GUI_CampaignLoader::Open();
    GUI_CampaignLoaderStrip* strip = nullptr;
    for (GUI_CampaignLoaderStrip* s : loader->GetStrips())
        if (s->GetFolderName() == "level")
            strip = s;
    ASSERT_NE(strip, nullptr);
    Click(*strip->GetLoadButton());
    SettleTransition();
    Frames(2);
    ASSERT_NE(GUI_CampaignMap::Get(), nullptr);
    EXPECT_FLOAT_EQ(battles.difficultyMultiplier, 1.0f);
    ReloadCampaignOptions();
}

TEST_F(CampaignLoader, AFocusedFieldTakesTheKeysAndTheDefinitionKeyNeedsTheEditor)
{
    StartCampaign("keys");
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    ASSERT_NE(map, nullptr);
    map->zoom = 3.0f;
    map->CameraChanged();
    const float fx = map->focusX;
    auto* field = new GUI_TextEditWindow("", 20);
    field->SetRect(100, 100, 300, 120);
    map->AddChild(field);
    Click(*field);
    ASSERT_EQ(GUI_Campaign::GetInstance().keyboardFocus, field);
    auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow());
    ASSERT_NE(headless, nullptr);
    headless->InjectKey(SDL_SCANCODE_D, true);
    headless->InjectText("d");
    Frames(5);
    headless->InjectKey(SDL_SCANCODE_D, false);
    Frames(1);
    EXPECT_FLOAT_EQ(map->focusX, fx) << "typing a name never scrolls the map";
    EXPECT_EQ(field->GetText(), "d");
    // Shift pressed and let go within one frame: the capital is the one typed.
    headless->InjectKey(SDL_SCANCODE_LSHIFT, true);
    headless->InjectKey(SDL_SCANCODE_A, true);
    headless->InjectText("A");
    headless->InjectKey(SDL_SCANCODE_A, false);
    headless->InjectKey(SDL_SCANCODE_LSHIFT, false);
    for (const char* c : {"u", "d", "i", "t"})
        headless->InjectText(c);
    Frames(1);
    EXPECT_EQ(field->GetText(), "dAudit");
    field->EndEditing();
    GUI_Campaign::GetInstance().keyboardFocus = nullptr;
    headless->InjectKey(SDL_SCANCODE_D, true);
    Frames(3);
    headless->InjectKey(SDL_SCANCODE_D, false);
    Frames(1);
    EXPECT_GT(map->focusX, fx);

    // H writes the definition only in an editor session.
    const std::string file = GUI_Campaign::GetInstance().GetDefinition()->fileName;
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_FALSE(Game::GetInstance().IsEditorEnabled());
    PressKey(SDL_SCANCODE_H);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

} // namespace
