// Online play against a server that misbehaves: answers far too large,
// garbage, error pages, redirects and no answer at all. The frames keep
// coming while a request waits, the player can cancel it, every failure is
// one line in the error log and nothing oversized stays on disk.
#include "engine/GFileHelpers.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "frontend/FrontendGame.h"
#include "gui/GUI_ButtonText.h"
#include "online/GUI_ChallengeList.h"
#include "online/GUI_ChallengeListClientWindow.h"
#include "online/GUI_ChallengeListWindow.h"
#include "online/GUI_PleaseWait.h"
#include "online/OnlineJob.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_OnlineMessageManager.h"
#include "online/SIM_Server.h"
#include "support/ErrorLog.h"
#include "support/LoopbackHttpServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {
// Builds one challenge-list line in which only the id varies, so which answer a record came from
// can be told by its id alone; Line("4") is what the slow answer would give, so an id "4" in the
// list would mean that answer got through.
std::string Line(const std::string& id)
{
    return "##," + id + ",Bob,all,\"taunt " + id + "\",0,1,2,1.00,2.00,\"Arena\",2009-1-1,\"federation\",\n";
}

// Far more than any cap: the sender stops when the client hangs up.
constexpr size_t kFlood = 64u * 1024 * 1024;

// Runs a loopback server whose list, message and news routes all go through Answer, so one SetMode
// turns the whole server hostile at once; every test starts from a user folder whose challenge
// list holds the single record "1".
class HostileServer : public FrontendGame {
protected:
    void SetUp() override
    {
        FrontendGame::SetUp();
        auto& s = server.server;
        s.Get("/quillomar/server/getmychaldemo.php", [this](const httplib::Request&, httplib::Response& res) {
            Answer(res);
        });
        s.Get("/quillomar/server/getmymessages.php", [this](const httplib::Request&, httplib::Response& res) {
            Answer(res);
        });
        s.Get("/quillomar/server/news.txt", [this](const httplib::Request&, httplib::Response& res) { Answer(res); });
        // The redirect target answers with a well-formed line "666", so a client that followed the
        // redirect would show that id next to "1", "2", "3".
        s.Get("/quillomar/server/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Line("666"), "text/plain");
        });
        // A thumbnail that says how large it is: refused before a byte is kept.
        s.Get("/quillomar/server/thumbnails/big.jpg", [](const httplib::Request&, httplib::Response& res) {
            // The declared length of 300 MiB arrives before the body, so the client can refuse the
            // thumbnail from the length alone; each call writes at most 64 KiB of 0xFF bytes.
            res.set_content_provider(300u * 1024 * 1024, "image/jpeg",
                                     [](size_t, size_t length, httplib::DataSink& sink) {
                                         std::string block(std::min<size_t>(length, 65536), '\xFF');
                                         return sink.write(block.data(), block.size());
                                     });
        });
        // The body is exactly 30 bytes of HTML, the size the flood test expects the log to name
        // for junk.qlm.
        s.Get("/quillomar/server/challenges/junk.qlm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>no challenge here</html>", "text/html");
        });
        // SetUp asserts here, so a server that cannot start ends the test before any request is
        // aimed at it.
        ASSERT_TRUE(server.Start());
        GetInternet().SetServerUrl(server.Url());
        user = Game::GetInstance().GetUserPath(Game::USER);
        SIM_Server::GetInstance().SetUserFolder(user);
        SIM_ChallengeDatabase::GetInstance().SetFolder(user + "/web/challenges");
        EnsureDirectoryExists(user + "/web/challenges");
        // This one-line list is the baseline each test compares against after a failed refresh.
        ASSERT_TRUE(WriteFileAtomically(user + "/web/challenges/challengelist.txt", Line("1")));
    }
    void TearDown() override
    {
        // Opens the gate first: a handler blocked in slow mode would otherwise hold a server
        // thread for up to 20 s, delaying the join and Stop below.
        Release();
        Game::GetInstance().SetMode(15);
        Frames(1);
        // Waits for the workers before the server URL and user folder are cleared, so no job runs
        // against a stopped server or an unset folder.
        OnlineJob::JoinAll();
        GetInternet().SetServerUrl("");
        SIM_Server::GetInstance().SetUserFolder("");
        server.Stop();
    }

    void Answer(httplib::Response& res)
    {
        // Counts every request on arrival, even one never answered; set against answered, this
        // separates "reached the server" from "got a reply".
        ++requests;
        // Handlers run on server threads while the test thread calls SetMode, so the mode is read
        // under the lock.
        const std::string mode = Mode();
        if (mode == "flood") {
            // No length given: only the client's cap ends it.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The stream ends on its own after kFlood bytes, so even a client without a cap
                // gets an end.
                if (offset >= kFlood) {
                    sink.done();
                    return true;
                }
                std::string block;
                for (int i = 0; i < 512; ++i)
                    block += Line(std::to_string(offset + static_cast<size_t>(i) + 1000));
                return sink.write(block.data(), block.size());
            });
        } else if (mode == "garbage") {
            // About 20,000 lines of roughly 20 bytes each come to some 400 KB, far under the 4 MiB
            // list cap, so only parsing rejects these lines; of everything sent, only the closing
            // lines "2" and "3" are well formed.
            std::string text = "<html>\n";
            for (int i = 0; i < 20000; ++i)
                text += "##garbage " + std::to_string(i) + ",,,,,\n";
            text += "##,x y,Bob,all,\"bad id\",0,0,0,1,1,\"m\",2009-1-1,\"r\",\n";      // not a file name
            text += "##,7,Bob,all,\"t\",zero,0,0,1,1,\"m\",2009-1-1,\"r\",\n";         // a count that is no number
            text += "##,8,Bob,all,\"t\",0,0,0,9.5,1,\"m\",2009-1-1,\"r\",\n";          // more than five stars
            text += "##,9,Bob,all,\"t\",0,0,0,1,1,\"m\",2009-1-1,\"r\",,extra\n";      // a field too many
            text += "##,10,,all,\"t\",0,0,0,1,1,\"m\",2009-1-1,\"r\",\n";              // no sender
            text += Line("2") + Line("3");
            res.set_content(text, "text/plain");
        } else if (mode == "slow") {
            // The handler blocks on the gate, and answered rises only after the wait, so answered
            // staying 0 proves the client gave up before any reply.
            std::unique_lock<std::mutex> lock(gateMutex);
            // Bounded: a test that never opens the gate still ends.
            gate.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen; });
            ++answered;
            res.set_content(Line("4"), "text/plain");
        } else if (mode == "500") {
            // The body is a well-formed line "5", so only the status can keep it out of the list.
            res.status = 500;
            res.set_content(Line("5"), "text/html");
        } else if (mode == "redirect") {
            res.set_redirect("/quillomar/server/elsewhere");
        }
    }
    std::string Mode()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        return mode;
    }
    void SetMode(const std::string& m)
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        mode = m;
    }
    // The flag is set under the lock and the notify follows it, so a waiter either sees the flag
    // set or is already waiting when the notify comes.
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(gateMutex);
            gateOpen = true;
        }
        gate.notify_all();
    }

    static GUI_ChallengeListClientWindow* OpenList()
    {
        // Switches to the list screen and runs two frames so its window exists; the result is null
        // when it does not, which each test asserts against.
        Game::GetInstance().SetMode(GUI_ChallengeList::kModeId);
        Frames(2);
        GUI_ChallengeListWindow* w = GUI_ChallengeList::GetInstance().GetWindow();
        return w ? w->GetClient() : nullptr;
    }
    // Frames until the refresh is over; bounded, so a stuck request fails the test.
    static bool Settle(GUI_ChallengeListClientWindow& list)
    {
        // At most 3000 frames with a 2 ms sleep after each: at least 6 s of budget, with the
        // sleeps leaving time for worker threads.
        for (int i = 0; i < 3000 && list.IsRefreshing(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !list.IsRefreshing();
    }
    // Keeps the database's order, so the comparisons with ordered vectors also check record order.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const SIM_ChallengeRecord* r : SIM_ChallengeDatabase::GetInstance().GetRecords())
            ids.push_back(r->id);
        return ids;
    }
    // The largest file under the user's web folder (0 when there is none).
    uintmax_t LargestWebFile() const
    {
        // The error_code overload turns a missing web folder into 0 instead of an exception.
        uintmax_t largest = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(user + "/web", ec))
            if (e.is_regular_file())
                largest = std::max(largest, e.file_size());
        return largest;
    }
    int LeftoverParts() const
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(user + "/web", ec)) {
            const std::string name = e.path().filename().string();
            // Counts any name holding GSafeFile's temporary mark, beginning with "tmp" or
            // containing ".download"; any such file is a partial write left on disk.
            n += name.find(GSafeFile::kTemporaryMark) != std::string::npos || name.rfind("tmp", 0) == 0 ||
                 name.find(".download") != std::string::npos;
        }
        return n;
    }

    LoopbackHttpServer server;
    std::string user;
    // Guards gateOpen and mode alike, as both are read on server threads and set on the test
    // thread.
    std::mutex gateMutex;
    std::condition_variable gate;
    bool gateOpen = false;
    std::string mode;
    // Atomic because the server threads increment these while the test thread reads them.
    std::atomic<int> requests{0};
    std::atomic<int> answered{0};
};
} // namespace

TEST_F(HostileServer, AFloodStopsAtItsCapWithOneMessageAndLeavesNothingBehind)
{
    GUI_ChallengeListClientWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    SetMode("flood");
    {
        ScopedErrorLog log;
        list->Reload(true);
        ASSERT_TRUE(Settle(*list));
        // 4194304 bytes is 4 MiB, the cap on the challenge list.
        EXPECT_EQ(log.Count("answer larger than 4194304 bytes refused"), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1) << "one failure, one line: " << log.Text();
    }
    EXPECT_EQ(list->GetStatusKey(), "ONLINE_NO_ANSWER");
    EXPECT_EQ(Ids(), std::vector<std::string>{"1"}) << "the player's list stays as it was";
    EXPECT_EQ(LeftoverParts(), 0);
    // The seeded list is one short line, so anything near the flood's size would be far over 4096
    // bytes.
    EXPECT_LT(LargestWebFile(), 4096u);

    // Messages and news: their own, smaller caps.
    {
        ScopedErrorLog log;
        SIM_OnlineMessageManager messages(user + "/web/oldmessages.txt");
        ASSERT_TRUE(messages.StartDownload());
        // The download runs as a job, so it is joined before Poll looks at the result.
        OnlineJob::JoinAll();
        EXPECT_FALSE(messages.Poll());
        EXPECT_TRUE(messages.GetAll().empty());
        // 2097152 bytes is 2 MiB, the cap on messages.
        EXPECT_EQ(log.Count("answer larger than 2097152 bytes refused"), 1) << log.Text();
        // A separate SIM_Server on its own client returns each download's result directly, with no
        // list screen involved.
        GHttpClient http;
        http.SetServerUrl(server.Url());
        SIM_Server srv(&http);
        srv.SetUserFolder(user);
        EXPECT_FALSE(srv.DownloadNews(user + "/web/news.txt"));
        // 65536 bytes is 64 KiB, the cap on news.
        EXPECT_EQ(log.Count("answer larger than 65536 bytes refused"), 1) << log.Text();
        // Told its length, a 300 MB thumbnail is refused before anything is written.
        EXPECT_FALSE(srv.DownloadThumbnail("big"));
        // 524288 bytes is 512 KiB, the cap on thumbnails.
        EXPECT_EQ(log.Count("answer larger than 524288 bytes refused"), 1) << log.Text();
        // A whole answer that is no challenge is not kept either, and says
        // which and why.
        EXPECT_FALSE(srv.DownloadChallenge("junk"));
        EXPECT_EQ(log.Count("SIM_SERVER: Download QLM file failed, /quillomar/server/challenges/junk.qlm into " + user +
                            "/web/challenges/junk.qlm: it is no challenge file (30 bytes; its package count is out "
                            "of range)"),
                  1)
            << log.Text();
    }
    EXPECT_FALSE(std::filesystem::exists(user + "/web/challengedata/big.jpg"));
    EXPECT_FALSE(std::filesystem::exists(user + "/web/challenges/junk.qlm"));
    EXPECT_EQ(LeftoverParts(), 0);
    EXPECT_LT(LargestWebFile(), 4096u);
}

TEST_F(HostileServer, GarbageLinesAreNoChallengesAndErrorPagesAndRedirectsChangeNothing)
{
    GUI_ChallengeListClientWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    SetMode("garbage");
    list->Reload(true);
    ASSERT_TRUE(Settle(*list));
    EXPECT_EQ(list->GetStatusKey(), "CHALLENGES_REFRESHED");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "2", "3"})) << "only whole, well-formed lines count";
    // The saved file is the records written back with ToLine, not the server's raw text.
    EXPECT_EQ(UserFile("web/challenges/challengelist.txt"),
              SIM_ChallengeRecord(Line("1")).ToLine() + SIM_ChallengeRecord(Line("2")).ToLine() +
                  SIM_ChallengeRecord(Line("3")).ToLine());

    // Both bad answers leave the same trace: one log line, ONLINE_NO_ANSWER and the list
    // unchanged.
    for (const char* bad : {"500", "redirect"}) {
        SetMode(bad);
        ScopedErrorLog log;
        list->Reload(true);
        ASSERT_TRUE(Settle(*list));
        EXPECT_EQ(list->GetStatusKey(), "ONLINE_NO_ANSWER") << bad;
        EXPECT_EQ(log.Lines(), 1) << bad << ": " << log.Text();
        EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "2", "3"})) << bad;
    }
    EXPECT_EQ(LeftoverParts(), 0);
}

TEST_F(HostileServer, ASilentServerHoldsNoFrameAndThePlayerCancelsTheWait)
{
    GUI_ChallengeListClientWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    SetMode("slow");
    list->Reload(true);
    // The server holds the answer until the gate opens: frames go on meanwhile.
    Frames(30);
    EXPECT_TRUE(list->IsRefreshing());
    GUI_PleaseWait* wait = GUI_PleaseWait::GetOpen();
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(wait->GetCancelButton(), nullptr);
    EXPECT_GE(wait->GetCancelButton()->top, wait->GetCellRect(0).bottom) << "Cancel sits under the light";
    // The player's click reaches Cancel through the screen.
    Click(*wait->GetCancelButton());
    Frames(1);
    EXPECT_FALSE(GUI_PleaseWait::IsOpen()) << "the box goes at the click";
    ASSERT_TRUE(Settle(*list));
    EXPECT_EQ(answered.load(), 0) << "the request stopped before the server ever answered";
    EXPECT_EQ(list->GetStatusKey(), "ONLINE_CANCELLED") << "the list says it was cancelled, as every online screen does";
    EXPECT_EQ(Ids(), std::vector<std::string>{"1"});
    // Frees the handler still blocked at the gate, so it does not hold its thread until the 20 s
    // bound.
    Release();
}

TEST_F(HostileServer, QuittingStopsTheRequestInFlightAndEveryOneAfter)
{
    SetMode("slow");
    SIM_OnlineMessageManager messages(user + "/web/oldmessages.txt");
    ASSERT_TRUE(messages.StartDownload());
    // Waits up to about 2 s for the request to reach the server before cancelling it.
    for (int i = 0; i < 2000 && requests.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(requests.load(), 1);
    // Cancels the request in flight; the join then shows its worker ends without the answer.
    GHttpClient::CancelAll();
    OnlineJob::JoinAll();
    EXPECT_EQ(answered.load(), 0) << "the worker ended without waiting for the answer";
    EXPECT_FALSE(messages.Poll());

    // A job begun as the game quits never reaches the server: the exit
    // would wait for it.
    Release();
    SetMode("garbage");
    GUI_ChallengeListClientWindow* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->Reload(true);
    ASSERT_TRUE(Settle(*list));
    // The count stays 1: after CancelAll the new refresh never reaches the server, even with the
    // gate open.
    EXPECT_EQ(requests.load(), 1);
    EXPECT_NE(list->GetStatusKey(), "CHALLENGES_REFRESHED");

    // (A game that goes on after this is a test's alone.)
    GHttpClient::ResumeAfterCancelAllForTest();
    list->Reload(true);
    ASSERT_TRUE(Settle(*list));
    EXPECT_EQ(list->GetStatusKey(), "CHALLENGES_REFRESHED");
}
