// Every text of the online screens fits its box on a small screen and on
// a tall one: with the game's own server answering, the online menu with its
// news, the messages screen, the wait for the server and the count of new
// messages; offline, the challenge list with a challenge on every shipped
// map and race (one with the longest id), a challenge's details and
// history, and a new challenge (its taunt typed as long as the field takes
// it, too). Players are named as long as the game takes their names, and
// taunt as long as the post window lets them, in wide letters.
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "online/GUI_ChallengeDetails.h"
#include "online/GUI_ChallengeHistory.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_ChallengeListClientWindow.h"
#include "online/GUI_ChallengeListWindow.h"
#include "online/GUI_ChallengeStrip.h"
#include "online/GUI_Inbox.h"
#include "online/GUI_LoginNameWindow.h"
#include "online/GUI_LoginScreen.h"
#include "online/GUI_NewChallengeEntry.h"
#include "online/GUI_OnlineMessagePopup.h"
#include "online/GUI_OnlineMessagesScreen.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineCalendar.h"
#include "online/OnlineJob.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_ChallengeRecord.h"
#include "platform/IClock.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "support/LocalChallengeServer.h"
#include "support/TextFitGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::time_t kNoon = 1796644800; // 2026-12-07 12:00 UTC

class TextFitOnline : public TextFitGame {
protected:
    void SetUp() override
    {
        TextFitGame::SetUp();
        ASSERT_TRUE(m_server.Start());
        GetInternet().SetServerUrl(m_server.Url());
        OnlineCalendar::SetNowForTests(kNoon);
        const std::string user = Game::GetInstance().GetUserPath(Game::USER);
        // The player's name as long as the name window takes it.
        m_check.AllowCut(Me());
        ASSERT_TRUE(WriteFileAtomically(user + "/web/qlmcdu", Me()));
        SIM_ChallengeDatabase::GetInstance().SetFolder(user + "/web/challenges");
        SIM_Options& options = SIM_Options::GetInstance();
        options.SetValue("CHALLENGES_SHOWLOCAL", 1.0f);
        options.SetValue("CHALLENGES_SHOWPERSONAL", 1.0f);
        options.SetValue("CHALLENGES_SHOWPOSTED", 1.0f);
        options.SetValue("CHALLENGES_SHOWALL", 1.0f);
    }
    void TearDown() override
    {
        Game::GetInstance().SetMode(15);
        Frames(1);
        OnlineJob::JoinAll();
        GetInternet().SetServerUrl("");
        OnlineCalendar::SetNowForTests(0);
        TextFitGame::TearDown();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            OnlineJob::JoinAll();
            Frames(1);
        }
    }

    static std::string Me() { return PlayersName(GUI_LoginNameWindow::kMaxName); }
    // Another player's name as long as the list's reader takes it.
    static std::string Rival() { return "X" + PlayersName(SIM_ChallengeRecord::kMaxName - 1); }

    // The longest id the list's reader takes.
    static std::string LongId() { return std::string(64, '7'); }
    // A taunt as long as the post window takes, in words of wide letters.
    static std::string LongTaunt()
    {
        std::string taunt;
        while (taunt.size() < static_cast<size_t>(GUI_NewChallengeEntry::kMaxTaunt))
            taunt += "WMmwWMmw ";
        taunt.resize(static_cast<size_t>(GUI_NewChallengeEntry::kMaxTaunt));
        return taunt;
    }
    // A challenge on every shipped map for every race, in the list's own
    // format: sent by the player to all, and by a rival to the player; the
    // first has the longest id.
    std::string EveryMapAndRace()
    {
        m_check.AllowCut(Rival());
        m_check.AllowCut(LongId());
        m_check.AllowCut(LongTaunt());
        // As the list's taunt column takes it before fitting it.
        m_check.AllowCut(GUI_ChallengeStrip::ShortTaunt(LongTaunt()));
        std::string text;
        int id = 100;
        for (const SIM_Scenario* scenario : SIM_Scenario::GetList())
            for (const SIM_Race* race : SIM_Race::GetList()) {
                const bool mine = id % 2 == 0;
                const std::string shownId = id == 100 ? LongId() : std::to_string(id);
                ++id;
                text += "##," + shownId + "," + (mine ? Me() + ",all" : Rival() + "," + Me()) +
                        ",\"" + LongTaunt() + "\",0,3,12,1.00,2.00,\"" + scenario->GetName() + "\",2026-12-7,\"" +
                        race->GetName() + "\",\n";
            }
        return text;
    }

    LocalChallengeServer m_server;
    ManualClock m_clock{1000.0}; // outlives every window shown with it
};

} // namespace

TEST_P(TextFitOnline, MenuNewsAndMessages)
{
    Game::GetInstance().SetMode(GUI_LoginScreen::kModeId);
    Settle();
    SettleTransition();
    RestMouse();
    ExpectFits("online menu");
    ExpectShows(Me(), "online menu");
    Game::GetInstance().SetMode(GUI_OnlineMessagesScreen::kModeId);
    Settle();
    SettleTransition();
    RestMouse();
    ExpectFits("messages");
    // What shows over any screen: the wait for the server, and the count of
    // new messages (three figures) rising from the corner.
    GUI_PleaseWait::Open();
    Frames(1);
    ExpectFits("please wait");
    GUI_PleaseWait::Close();
    ASSERT_NE(GUI_OnlineMessagePopup::Show(999, &m_clock), nullptr);
    m_clock.Advance(GUI_OnlineMessagePopup::kRiseMs);
    Frames(1);
    ExpectFits("new messages");
    GUI_OnlineMessagePopup::Close();
}

TEST_P(TextFitOnline, ChallengesTheirDetailsAndANewOne)
{
    // The list as the last visit kept it, with no server to refresh it.
    GetInternet().SetServerUrl("");
    SIM_ChallengeDatabase& db = SIM_ChallengeDatabase::GetInstance();
    db.Clear();
    ASSERT_TRUE(WriteFileAtomically(db.GetPath(), EveryMapAndRace()));
    Game::GetInstance().SetMode(GUI_ChallengeList::kModeId);
    Settle();
    SettleTransition();
    RestMouse();
    ExpectFits("challenge list");
    ExpectShows(Me(), "challenge list", 2);
    ExpectShows(Rival(), "challenge list");
    GUI_ChallengeListWindow* window = GUI_ChallengeList::GetInstance().GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->GetClient()->GetRows().empty()) << db.GetRecords().size() << " records";
    // The details and history of one the player sent and of one a rival sent.
    std::vector<const SIM_ChallengeRecord*> opened;
    for (const GUI_ChallengeStrip* row : window->GetClient()->GetRows()) {
        const SIM_ChallengeRecord* record = row->GetRecord();
        if (!std::any_of(opened.begin(), opened.end(),
                         [&](const SIM_ChallengeRecord* o) { return o->sender == record->sender; }))
            opened.push_back(record);
    }
    ASSERT_EQ(opened.size(), 2u);
    for (const SIM_ChallengeRecord* record : opened) {
        const std::string from = record->sender == Me() ? " of the player's" : " of a rival's";
        GUI_ChallengeDetails::Open(record);
        Settle();
        RestMouse();
        ExpectFits("challenge details" + from);
        ExpectShows(record->sender, "challenge details" + from);
        ExpectShows(LongTaunt(), "challenge details" + from);
        CloseModals();
        GUI_ChallengeHistory::Open(record->id);
        Settle();
        RestMouse();
        ExpectFits("challenge history" + from);
        CloseModals();
    }
    GUI_NewChallengeEntry::OpenNewChallenge();
    Settle();
    RestMouse();
    ExpectFits("new challenge");
    EXPECT_EQ(m_check.FieldsFilled(), 1) << "the taunt was not checked full";
    CloseModals();
}

INSTANTIATE_TEXT_FIT_SIZES(TextFitOnline);
