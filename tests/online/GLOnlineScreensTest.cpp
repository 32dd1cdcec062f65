// The online screens through the real window and OpenGL, against the game's
// own server, reached with the mouse: what other players and the server
// wrote stays inside its row, column and window on screen.
#include "battle/BattleLauncher.h"
#include "battle/hud/GUI_PostMortem.h"
#include "engine/APP_ContentPackage.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "frontend/FrontendGame.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CheckButton.h"
#include "gui/GUI_SubtleTextButton.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "online/GUI_ChallengeDetailsHistory.h"
#include "online/GUI_ChallengeHistory.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_ChallengeListClientWindow.h"
#include "online/GUI_ChallengeListWindow.h"
#include "online/GUI_ChallengeStrip.h"
#include "online/GUI_ColumnSortButton.h"
#include "online/GUI_Inbox.h"
#include "online/GUI_LoginNameWindow.h"
#include "online/GUI_LoginScreen.h"
#include "online/GUI_NewChallengeEntry.h"
#include "online/GUI_OnlineMessage.h"
#include "online/OnlineJob.h"
#include "online/SIM_ChallengeDatabase.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Scenario.h"
#include "support/ImageCompare.h"
#include "support/LocalChallengeServer.h"
#include "support/TempDir.h"
#include "support/TextFitCheck.h"
#include "support/WindowInput.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

class GLOnlineScreens : public WindowedFrontendGame {
protected:
    void SetUp() override
    {
        FrontendGame::SetUp();
        ASSERT_TRUE(local.Start());
        GetInternet().SetServerUrl(local.Url());
        WriteFileAtomically(UserPath("web/qlmcdu"), "Ann");
    }
    void TearDown() override
    {
        Game::GetInstance().SetMode(15);
        Frames(1);
        OnlineJob::JoinAll();
        GetInternet().SetServerUrl("");
    }
    static std::string UserPath(const std::string& name) { return Game::GetInstance().GetUserPath(Game::USER) + "/" + name; }
    static void Settle()
    {
        OnlineJob::JoinAll();
        SettleTransition();
        Frames(2);
    }
    // What the window shows now (saved as a PNG too when QLM_IMAGE_OUT names a folder).
    static TextureData Shot(const char* name)
    {
        TextureData picture = Screenshot(Game::GetInstance().GetUserPath(Game::USER));
        EXPECT_FALSE(picture.levels.empty());
        if (const char* out = std::getenv("QLM_IMAGE_OUT"); out && !picture.levels.empty()) {
            std::vector<uint8_t> rgba = picture.levels[0];
            for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                std::swap(rgba[i], rgba[i + 2]);
            SavePng(std::string(out) + "/online_" + name + ".png", picture.width, picture.height, rgba);
        }
        return picture;
    }
    // No text crosses the line x: nothing bright in the few pixels around it.
    static int LitAcross(const TextureData& picture, int x, int top, int bottom)
    {
        return CountLit(picture, x - 1, top + 1, x + 3, bottom - 1, 200);
    }

    LocalChallengeServer local;
};

} // namespace

TEST_F(GLOnlineScreens, WordsFromOtherPlayersStayInsideTheirRowsAndColumns)
{
    // A long message, and a challenge whose texts are wider than its columns.
    std::string text;
    for (int i = 0; text.size() < 1500; ++i)
        text += "word" + std::to_string(i) + " ";
    WriteFileAtomically(local.DataFile("messages.txt"), "##,1,2026-12-07,Ann,Bob,\"" + text + "\"\n");
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    db.SetFolder(UserPath("web/challenges"));
    db.Clear();
    WriteFileAtomically(db.GetPath(), "##,7,Bob,all,\"taunt\",0,123456,100000,1.00,2.00,"
                                      "\"The Very Long Nebula of Forgotten Fleets and Broken Moons\",2010-12-25,"
                                      "\"federation\",\n");
    WriteFileAtomically(local.DataFile("history/7.txt"),
                        "##,2026-12-07," + std::string(40, 'N') + ",Victory\n##,2026-12-08,Cid,Attempt\n");
    for (const char* filter : GUI_ChallengeListWindow::kFilterOptions)
        SIM_Options::GetInstance().SetValue(filter, 1.0f);

    // The online menu, then Messages with the mouse.
    Game::GetInstance().SetMode(GUI_LoginScreen::kModeId);
    Settle();
    Click(*GUI_LoginScreen::GetInstance().GetMessagesButton());
    Settle();
    GUI_Inbox* inbox = GUI_Inbox::GetOpen();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->GetRows().size(), 1u);
    const GUI_OnlineMessage* row = inbox->GetRows()[0];
    const TextureData messages = Shot("inbox");
    const int textLeft = row->left + 2 + 2 * GUI_OnlineMessage::kColumnWidth;
    EXPECT_GT(CountLit(messages, textLeft, row->top, row->right, row->bottom, 200), 200) << "the message is there";
    EXPECT_EQ(CountLit(messages, textLeft, row->bottom + 1, row->right, row->bottom + 3 * GUI_OnlineMessage::kHeight, 200),
              0)
        << "and nothing of it below its row";

    // On to the challenges with the mouse: no column's text runs into the next.
    Click(*inbox->GetChallengesButton());
    Settle();
    ASSERT_EQ(Game::GetInstance().GetModeId(), GUI_ChallengeList::kModeId);
    GUI_ChallengeListClientWindow* list = GUI_ChallengeList::GetInstance().GetWindow()->GetClient();
    ASSERT_EQ(list->GetRows().size(), 1u);
    const TextureData challenges = Shot("challenges");
    for (int c = 0; c + 1 < GUI_ChallengeListClientWindow::kHeaders; ++c) {
        const GUI_ColumnSortButton* header = list->GetHeader(c);
        EXPECT_EQ(LitAcross(challenges, header->right, header->top, header->bottom), 0) << header->GetTitle();
    }
    const GUI_ChallengeStrip* strip = list->GetRows()[0];
    int x = strip->left;
    for (int c = 0; c < 8; ++c) {
        x += GUI_ChallengeStrip::kWidths[c];
        // Past the id, whose column the sender's name shares.
        if (c >= 2) {
            EXPECT_EQ(LitAcross(challenges, x - 1, strip->top, strip->bottom), 0) << "after column " << c;
        }
    }

    // The challenge's history, with the mouse.
    Click(*strip->GetHistoryButton());
    Settle();
    GUI_ChallengeHistory* history = GUI_ChallengeHistory::GetOpen();
    ASSERT_NE(history, nullptr);
    GUI_ChallengeDetailsHistory* table = history->GetTable();
    ASSERT_EQ(table->GetItems().size(), 2u);
    const TextureData fights = Shot("history");
    GUI_ChallengeHistoryEntry* first = table->GetRows()[0];
    EXPECT_GT(CountLit(fights, first->left, first->top, first->right, first->bottom, 200), 100);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(LitAcross(fights, first->GetColumn(c).right, first->top, first->bottom), 0) << "column " << c;
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_ChallengeHistory::GetOpen(), nullptr);
}

TEST_F(GLOnlineScreens, TheServersRefusalWrapsInsideTheNameWindow)
{
    // A server that refuses every name at length.
    LoopbackHttpServer refusing;
    std::string reason = "That name cannot be taken:";
    for (int i = 0; reason.size() < 700; ++i)
        reason += " reason" + std::to_string(i);
    refusing.server.Get("/quillomar/server/setusername.php", [&reason](const httplib::Request&, httplib::Response& res) {
        res.set_content("response,false\nmessage," + reason + "\n", "text/plain");
    });
    ASSERT_TRUE(refusing.Start());
    GetInternet().SetServerUrl(refusing.Url());
    Game::GetInstance().SetMode(GUI_LoginScreen::kModeId);
    Settle();
    GUI_LoginNameWindow* name = GUI_LoginScreen::GetInstance().GetNameWindow();
    ASSERT_NE(name, nullptr);
    Click(*name->GetEntry());
    ::TypeText("Zed");
    ASSERT_EQ(name->GetEntry()->GetText().substr(name->GetEntry()->GetText().size() - 3), "Zed");
    const TextureData before = Shot("name_before");
    Click(*name->GetSubmitButton());
    Settle();
    ASSERT_EQ(name->GetStatusText(), reason);
    const TextureData after = Shot("name_refused");
    // The words show inside the window, under the entry...
    EXPECT_GT(CountLit(after, name->left, name->GetEntry()->bottom + 2, name->right, name->clientBottom, 120),
              CountLit(before, name->left, name->GetEntry()->bottom + 2, name->right, name->clientBottom, 120) + 500);
    // ...and not a pixel beside or below it changed.
    auto changed = [&](int l, int t, int r, int b) {
        int n = 0;
        for (int y = std::max(0, t); y < std::min(after.height, b); ++y)
            for (int x = std::max(0, l); x < std::min(after.width, r); ++x) {
                int r1, g1, b1, r2, g2, b2;
                PixelAt(before, x, y, r1, g1, b1);
                PixelAt(after, x, y, r2, g2, b2);
                n += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 30;
            }
        return n;
    };
    EXPECT_EQ(changed(name->right + 1, name->top, after.width, name->bottom + 20), 0);
    EXPECT_EQ(changed(name->left, name->bottom + 1, name->right, name->bottom + 20), 0);
    GetInternet().SetServerUrl(local.Url());
}

namespace {
// The text of the frame last checked that reads `words`, however it was
// wrapped onto lines (null when none does).
const TextFitCheck::Recorded* FindWords(const TextFitCheck& check, const std::string& words)
{
    for (const TextFitCheck::Recorded& r : check.Texts()) {
        std::string read = r.text;
        std::replace(read.begin(), read.end(), '\n', ' ');
        if (read.find(words) != std::string::npos)
            return &r;
    }
    return nullptr;
}
} // namespace

// What the challenges screen says is so: an empty list says whether other
// boxes would show challenges or the server holds none for the player, the
// Messages button offers reading (the screen sends nothing), and the post
// dialog says what Submit waits for while it is grey.
TEST_F(GLOnlineScreens, TheChallengeScreensTextsSayWhatIsSo)
{
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    db.SetFolder(UserPath("web/challenges"));
    db.Clear();
    WriteFileAtomically(db.GetPath(), "");
    for (const char* filter : GUI_ChallengeListWindow::kFilterOptions)
        SIM_Options::GetInstance().SetValue(filter, 1.0f);
    Game::GetInstance().SetMode(GUI_ChallengeList::kModeId);
    Settle();
    GUI_ChallengeListWindow* window = GUI_ChallengeList::GetInstance().GetWindow();
    ASSERT_NE(window, nullptr);
    Click(*window->GetRefreshButton());
    Settle();
    GUI_ChallengeListClientWindow* list = window->GetClient();
    EXPECT_TRUE(list->GetRows().empty());
    EXPECT_EQ(list->GetStatusKey(), "CHALLENGES_NONE_ON_SERVER") << "every box ticked, the server has none";
    TextFitCheck check;
    ExpectTextsFit(check, "the empty challenge list");
    EXPECT_NE(FindWords(check, GetString("CHALLENGES_NONE_ON_SERVER")), nullptr);
    EXPECT_EQ(FindWords(check, GetString("CHALLENGES_NONE")), nullptr);

    // The Messages button's tooltip, shown as the pointer rests on it.
    const GUI_ButtonText* messages = window->GetMessagesButton();
    MoveMouse((messages->left + messages->right) / 2, (messages->top + messages->bottom) / 2);
    Frames(70);
    ExpectTextsFit(check, "the Messages button's tooltip");
    const TextFitCheck::Recorded* tip = FindWords(check, GetString("CHALLENGES_MESSAGES_TOOLTIP"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text.find("send"), std::string::npos) << tip->text;
    MoveMouse(5, 5);

    // A new challenge to nobody yet: Submit is grey and the status says why.
    SIM_DeployedFleet fleet;
    GUI_NewChallengeEntry::SetSource(&fleet, SIM_Scenario::GetFirst());
    GUI_NewChallengeEntry* post = GUI_NewChallengeEntry::OpenNewChallenge();
    Frames(2);
    EXPECT_FALSE(post->GetSubmitButton()->enabled);
    ExpectTextsFit(check, "the post dialog without a receiver");
    EXPECT_EQ(FindWords(check, GetString("CHALLENGE_STATUS_WAITING")), nullptr);
    const TextFitCheck::Recorded* waiting = FindWords(check, post->GetStatus());
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(post->GetStatus().find(GetString("CHALLENGE_ALL")), std::string::npos) << post->GetStatus();
    // A receiver typed: Submit lights and the status says it is ready.
    Click(*post->GetReceiverEntry());
    ::TypeText("Bob");
    Frames(2);
    EXPECT_TRUE(post->GetSubmitButton()->enabled);
    ExpectTextsFit(check, "the post dialog with a receiver");
    EXPECT_NE(FindWords(check, GetString("CHALLENGE_STATUS_WAITING")), nullptr);
    GUI_NewChallengeEntry::Close();
    GUI_NewChallengeEntry::SetSource(nullptr, nullptr);
    Frames(1);
}

// With the base package and two more installed, the post window offers a
// box for each of the two (never for the base package, which every
// challenge needs), ticked, clear of SUBMIT; a box unticked with the mouse
// leaves its package out of the file the server gets, and the base package
// stays in. Once the server holds the challenge, its receiver and taunt
// stay on screen, greyed: what was posted, no longer to be typed into.
TEST_F(GLOnlineScreens, ThePostWindowOffersEveryPackageButTheBaseAndShowsWhatWasPostedGreyed)
{
    TempDir content;
    content.Write("data/packages/base.pkg", "[config]\nname = base\nuiname = Quillomar\n");
    content.Write("data/packages/maps.pkg", "[config]\nname = qlm_maps\nuiname = Frontier Maps\n");
    content.Write("data/packages/ships.pkg", "[config]\nname = qlm_ships\nuiname = Extra Ships\n");
    APP_ContentPackage& packages = APP_ContentPackage::GetInstance();
    {
        ScopedChdir cd(content.Path());
        packages.Load();
    }
    // The game's own packages again at the end, read where the game reads them.
    struct Reload {
        ~Reload() { APP_ContentPackage::GetInstance().Load(); }
    } reload;
    ASSERT_EQ(packages.GetPackages().size(), 3u);

    SIM_DeployedFleet fleet;
    GUI_NewChallengeEntry::SetSource(&fleet, SIM_Scenario::GetFirst());
    GUI_NewChallengeEntry* post = GUI_NewChallengeEntry::OpenNewChallenge();
    Frames(2);
    EXPECT_EQ(post->height, GUI_NewChallengeEntry::kBoxesTop + 2 * GUI_NewChallengeEntry::kBoxHeight);
    EXPECT_EQ(post->height, 338);
    const std::vector<GUI_CheckButton*> boxes = post->GetPackageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    std::set<std::string> labels;
    const GUI_ButtonText* submit = post->GetSubmitButton();
    for (const GUI_CheckButton* box : boxes) {
        labels.insert(box->GetLabel());
        EXPECT_TRUE(box->ticked);
        EXPECT_LE(box->bottom, submit->top) << box->GetLabel() << " reaches over SUBMIT";
        EXPECT_GE(box->left, post->left);
        EXPECT_LE(box->bottom, post->clientBottom);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"Frontier Maps", "Extra Ships"})) << "no box for the base package";
    const GUI_CheckButton* ships = boxes[0]->GetLabel() == "Extra Ships" ? boxes[0] : boxes[1];
    const GUI_CheckButton* maps = ships == boxes[0] ? boxes[1] : boxes[0];
    // The ticks as drawn.
    const TextureData ticked = Shot("post_packages");
    const GRect shipsBox{ships->left + 20, ships->top + 4, ships->left + 54, ships->top + 38};
    const GRect mapsBox{maps->left + 20, maps->top + 4, maps->left + 54, maps->top + 38};

    // "Extra Ships" unticked with the mouse: its tick goes, the other stays.
    ClickAt(ships->left + 37, ships->top + 21);
    MoveMouse(5, 5);
    Frames(2);
    EXPECT_FALSE(ships->ticked);
    EXPECT_TRUE(maps->ticked);
    const TextureData unticked = Shot("post_package_unticked");
    auto differ = [](const TextureData& a, const TextureData& b, const GRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                int r1, g1, b1, r2, g2, b2;
                PixelAt(a, x, y, r1, g1, b1);
                PixelAt(b, x, y, r2, g2, b2);
                n += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 30;
            }
        return n;
    };
    EXPECT_GT(differ(ticked, unticked, shipsBox), 20) << "the tick is gone from the screen";
    EXPECT_EQ(differ(ticked, unticked, mapsBox), 0);

    // A receiver typed and SUBMIT pressed: the file the server holds
    // requires the base package and the ticked one only.
    Click(*post->GetReceiverEntry());
    ::TypeText("Bob");
    MoveMouse(5, 5);
    Frames(2);
    // SUBMIT lit below the boxes, its label whole.
    ASSERT_TRUE(submit->enabled);
    const TextureData ready = Shot("post_ready");
    EXPECT_GT(CountLit(ready, submit->left, submit->top, submit->right, submit->bottom, 200), 20);
    Click(*submit);
    Settle();
    ASSERT_TRUE(post->IsPosted()) << post->GetStatus();
    const std::string id = post->GetGrantedId();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(local.DataFile("challenges/" + id + ".qlm"), bytes));
    std::vector<std::string> required;
    ASSERT_TRUE(SIM_ChallengeFile::ReadPackages(bytes, required));
    EXPECT_EQ(required, (std::vector<std::string>{APP_ContentPackage::kBaseName, "qlm_maps"}));

    // The receiver and the taunt as posted, greyed: nothing of either as
    // bright as an editable field's text, and their words still there.
    MoveMouse(5, 5);
    Frames(2);
    const TextureData posted = Shot("post_posted");
    const int grey = static_cast<int>(GUI_TextEditWindow::kDisabledTextColour & 0xFFu);
    for (const GUI_TextEditWindow* field : {post->GetReceiverEntry(), post->GetTauntEntry()}) {
        EXPECT_FALSE(field->enabled);
        const GRect inside{field->left + 2, field->top + 2, field->right - 2, field->bottom - 2};
        EXPECT_EQ(CountLit(posted, inside.left, inside.top, inside.right, inside.bottom, grey + 0x10), 0);
        EXPECT_GT(CountLit(posted, inside.left, inside.top, inside.right, inside.bottom, grey - 0x10), 30)
            << "the field's text is drawn";
    }
    GUI_NewChallengeEntry::Close();
    GUI_NewChallengeEntry::SetSource(nullptr, nullptr);
    Frames(1);
}

// After the server refused a name, the name field keeps the keyboard with
// the refused name selected: what the player types next replaces it, on
// screen, without a click on the field.
TEST_F(GLOnlineScreens, ARefusedNameKeepsTheKeyboardForTheNextOne)
{
    LoopbackHttpServer refusing;
    refusing.server.Get("/quillomar/server/setusername.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("response,false\nmessage,That name is taken\n", "text/plain");
    });
    ASSERT_TRUE(refusing.Start());
    GetInternet().SetServerUrl(refusing.Url());
    Game::GetInstance().SetMode(GUI_LoginScreen::kModeId);
    Settle();
    GUI_LoginNameWindow* name = GUI_LoginScreen::GetInstance().GetNameWindow();
    ASSERT_NE(name, nullptr);
    GUI_TextEditWindow* entry = name->GetEntry();
    Click(*entry);
    ::TypeText("Zed");
    const std::string refused = entry->GetText();
    Click(*name->GetSubmitButton());
    Settle();
    ASSERT_EQ(name->GetStatusText(), "That name is taken");
    EXPECT_TRUE(entry->IsEditing());
    EXPECT_TRUE(entry->IsAllSelected());
    MoveMouse(5, 5);
    Frames(2);
    const TextureData before = Shot("name_taken");
    ::TypeText("Kai");
    Frames(2);
    EXPECT_EQ(entry->GetText(), "Kai") << "the keys went to the field, over the refused " << refused;
    const TextureData after = Shot("name_retyped");
    // The field shows the new name: its pixels changed, and nothing else's.
    int changed = 0, elsewhere = 0;
    for (int y = name->top; y < name->bottom; ++y)
        for (int x = name->left; x < name->right; ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(before, x, y, r1, g1, b1);
            PixelAt(after, x, y, r2, g2, b2);
            const bool moved = std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 30;
            const bool inEntry = x >= entry->left && x < entry->right && y >= entry->top && y < entry->bottom;
            (inEntry ? changed : elsewhere) += moved;
        }
    EXPECT_GT(changed, 40);
    EXPECT_EQ(elsewhere, 0);
    GetInternet().SetServerUrl(local.Url());
}

// A won challenge earns no unlock points: its report shows none, and the
// lesson that opens with the report, which tells what a won battle earns,
// says on screen that a challenge earns none.
TEST_F(GLOnlineScreens, AWonChallengesReportAndItsLessonTellOfNoUnlockPoints)
{
    BattleLaunchRequest request;
    request.scenario = "scenario1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, "data/sample deployment/deployed.txt"));
    DropAllLessons();
    Frames(5);
    SIM_Scenario* scenario = SIM_Battle::GetInstance().GetScenario();
    ASSERT_NE(scenario, nullptr);
    scenario->SetChallengeFleet(true);
    // A new player's lessons: the report's comes with it.
    GUI_Tutorial::GetInstance().Load();
    SIM_Battle::GetInstance().Victory();
    Frames(2);
    scenario->SetChallengeFleet(false);
    ASSERT_NE(GUI_PostMortem::GetOpen(), nullptr);
    EXPECT_EQ(SIM_Battle::GetInstance().GetPointsEarned(), 0);
    GUI_TutorialWindow* lesson = GUI_TutorialWindow::GetFirst();
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(lesson->GetLessonName(), "POSTMORTEM");
    TextFitCheck check;
    ExpectTextsFit(check, "a won challenge's report and its lesson");
    const std::string label = GetString("POSTMORTEM_UNLOCKED");
    for (const TextFitCheck::Recorded& r : check.Texts())
        EXPECT_NE(r.text, label) << "the report shows no points";
    // The lesson speaks of the points a report shows, and of a challenge's.
    const std::string& said = lesson->GetBodyText();
    EXPECT_NE(said.find("unlock points the report shows"), std::string::npos) << said;
    EXPECT_NE(FindWords(check, "An online challenge or a scenario of your own earns none."), nullptr) << said;
    DropAllLessons();
}

// The longest id a challenge may have keeps to the id's column, cut: beyond
// that column its row is drawn as a row with a one-figure id is, pixel for
// pixel, the sender centred over the SENDER column (which covers the id's)
// above the id and the receiver below it. The pointer resting on the id
// shows it whole in its tooltip.
TEST_F(GLOnlineScreens, ALongIdKeepsToItsColumnAndShowsWholeInItsTooltip)
{
    const std::string id = std::string(32, '7') + std::string(32, '4');
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    db.SetFolder(UserPath("web/challenges"));
    db.Clear();
    auto row = [](const std::string& rowId) {
        return "##," + rowId + ",Bob,Ann,\"taunt\",1,2,3,1.00,2.00,\"Arena\",2026-12-01,\"federation\",\n";
    };
    ASSERT_TRUE(WriteFileAtomically(db.GetPath(), row(id) + row("7")));
    for (const char* filter : GUI_ChallengeListWindow::kFilterOptions)
        SIM_Options::GetInstance().SetValue(filter, 1.0f);
    // The list as the last visit kept it.
    GetInternet().SetServerUrl("");
    Game::GetInstance().SetMode(GUI_ChallengeList::kModeId);
    Settle();
    GUI_ChallengeListClientWindow* list = GUI_ChallengeList::GetInstance().GetWindow()->GetClient();
    ASSERT_EQ(list->GetRows().size(), 2u);
    const GUI_ChallengeStrip* longRow = list->GetRows()[0];
    const GUI_ChallengeStrip* shortRow = list->GetRows()[1];
    ASSERT_EQ(longRow->GetRecord()->id, id);
    MoveMouse(5, 5);
    Frames(2);
    const TextureData shown = Shot("long_id");

    // Right of the id's column, in the columns the whole id would reach
    // (SENDER, TAUNT and MAP), the two rows' texts light the same pixels
    // (the grid behind the rows differs, and with it the glyphs' soft
    // edges).
    const int idRight = longRow->left + GUI_ChallengeStrip::kWidths[0];
    const int mapRight = idRight + GUI_ChallengeStrip::kWidths[1] + GUI_ChallengeStrip::kWidths[2] +
                         GUI_ChallengeStrip::kWidths[3];
    const int dy = shortRow->top - longRow->top;
    int differ = 0, lit = 0;
    for (int y = longRow->top; y < longRow->bottom; ++y)
        for (int x = idRight; x < mapRight; ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(shown, x, y, r1, g1, b1);
            PixelAt(shown, x, y + dy, r2, g2, b2);
            const int a = std::max({r1, g1, b1}), b = std::max({r2, g2, b2});
            differ += (a >= 160 && b < 80) || (b >= 160 && a < 80);
            lit += a >= 160;
        }
    EXPECT_GT(lit, 500) << "the row's texts";
    EXPECT_EQ(differ, 0) << "the long id's row differs from the short one's right of the id";
    // The id is drawn in its column, between the names.
    EXPECT_GT(CountLit(shown, longRow->left, longRow->top + 13, idRight, longRow->top + 29, 120), 10);
    // The names centred over the SENDER column, as the short id's row has them.
    const int namesMiddle = longRow->left + (GUI_ChallengeStrip::kWidths[0] + GUI_ChallengeStrip::kWidths[1]) / 2;
    auto inkMiddle = [&](int top, int bottom) {
        long sum = 0, n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = longRow->left; x < longRow->left + GUI_ChallengeStrip::kWidths[0] + GUI_ChallengeStrip::kWidths[1];
                 ++x) {
                int r, g, b;
                PixelAt(shown, x, y, r, g, b);
                if (std::max({r, g, b}) >= 200) {
                    sum += x;
                    ++n;
                }
            }
        return n > 10 ? static_cast<int>(sum / n) : -1;
    };
    EXPECT_NEAR(inkMiddle(longRow->top, longRow->top + 13), namesMiddle, 4) << "the sender";
    EXPECT_NEAR(inkMiddle(longRow->top + 29, longRow->bottom), namesMiddle, 4) << "the receiver";

    // The pointer rested on the id: its tooltip holds it whole, on screen.
    const int mx = longRow->left + 20, my = longRow->top + 24;
    MoveMouse(mx, my);
    Frames(2 * GUI_ButtonBase::kTooltipDelay);
    const TextureData rested = Shot("long_id_tooltip");
    TextFitCheck check;
    check.AllowCut(id);
    ExpectTextsFit(check, "a long id's row with its tooltip");
    // (Wrapped to the tooltip's width: no blank to break it at.)
    auto whole = [&](const TextFitCheck::Recorded& r) {
        std::string joined = r.text;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        return joined == id;
    };
    EXPECT_NE(std::find_if(check.Texts().begin(), check.Texts().end(), whole), check.Texts().end())
        << "the whole id is shown";

    int changed = 0;
    for (int y = std::max(0, my - 60); y < std::min(rested.height, my + 60); ++y)
        for (int x = longRow->left; x < std::min(rested.width, mx + 700); ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(shown, x, y, r1, g1, b1);
            PixelAt(rested, x, y, r2, g2, b2);
            changed += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 30;
        }
    EXPECT_GT(changed, 500) << "the tooltip is drawn by the pointer";
    MoveMouse(5, 5);
    Frames(2);
}
