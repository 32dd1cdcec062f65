// The local challenge list: its line format, the merge with the server's
// list, and that nothing a failed refresh brings costs the player the list.
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_Server.h"
#include "sim/SIM_ChallengeFile.h"
#include "support/ErrorLog.h"
#include "support/LocalChallengeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace {
std::string Line(const std::string& id, const std::string& sender, int beaten, int attempts, const std::string& date,
                 const std::string& parent = "")
{
    return "##," + id + "," + sender + ",all,\"taunt of " + id + "\",0," + std::to_string(beaten) + "," +
           std::to_string(attempts) + ",1.50,2.00,\"Arena\"," + date + ",\"federation\"," + parent + "\n";
}
} // namespace

TEST(SIM_ChallengeRecord, ALineReadsBackAsItWasWritten)
{
    SIM_ChallengeRecord r("##,17,Ann,Bob,\"hello, you\",1,3,120000,2.25,4.75,\"Deep Space\",209-3-7,\"federation\",12\r\n");
    EXPECT_EQ(r.id, "17");
    EXPECT_EQ(r.sender, "Ann");
    EXPECT_EQ(r.receiver, "Bob");
    EXPECT_EQ(r.taunt, "hello, you");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.timesBeaten, 3);
    EXPECT_EQ(r.attempts, 120000);
    EXPECT_FLOAT_EQ(r.difficulty, 2.25f);
    EXPECT_FLOAT_EQ(r.rating, 4.75f);
    EXPECT_EQ(r.map, "Deep Space");
    EXPECT_EQ(r.race, "federation");
    EXPECT_EQ(r.parentId, "12");
    EXPECT_EQ(r.localState, SIM_ChallengeRecord::kUnknown);
    EXPECT_EQ(std::make_tuple(r.year, r.month, r.day), std::make_tuple(9, 3, 7));
    EXPECT_EQ(r.ToLine(), "##,17,Ann,Bob,\"hello, you\",1,3,120000,2.25,4.75,\"Deep Space\",209-3-7,\"federation\",12\n");

    // The server writes the century and leading zeros; the date is the same.
    SIM_ChallengeRecord server(Line("1", "Ann", 0, 0, "2009-03-07"));
    EXPECT_EQ(std::make_tuple(server.year, server.month, server.day), std::make_tuple(9, 3, 7));
    // Nothing typed by a player can add a field or a line.
    SIM_ChallengeRecord typed;
    typed.id = "5";
    typed.sender = "a,b";
    typed.taunt = "say \"hi\"\n##,6,evil";
    SIM_ChallengeRecord back(typed.ToLine());
    EXPECT_EQ(back.sender, "a;b");
    EXPECT_EQ(back.taunt, "say 'hi''##,6,evil");
    EXPECT_EQ(back.id, "5");
}

TEST(SIM_ChallengeDatabase, TheMergeTakesCountsForKnownIdsAndAppendsNewOnes)
{
    TempDir dir;
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    dir.Write("challengelist.txt", Line("2", "Ann", 1, 4, "2009-1-2") + Line("5", "Cid", 0, 0, "2010-6-1"));
    db.Load();
    ASSERT_EQ(db.GetRecords().size(), 2u);

    // The server: new counts for 2 (with other texts), 5 gone, 8 new twice,
    // and lines that are no records (an error page).
    db.MergeText("<html><body>oops</body></html>\n" + Line("8", "Dan", 0, 1, "2011-2-2") +
                 "##,2,Zed,Zed,\"changed\",1,9,30,4.00,5.00,\"Other\",2012-12-12,\"\",\n" + "\n" +
                 Line("8", "Dan", 2, 7, "2011-2-2"),
                 "server list");
    const auto& records = db.GetRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->id, "2");
    EXPECT_EQ(records[0]->sender, "Ann") << "the local texts stay";
    EXPECT_EQ(records[0]->taunt, "taunt of 2");
    EXPECT_EQ(records[0]->year, 9);
    EXPECT_EQ(records[0]->timesBeaten, 9);
    EXPECT_EQ(records[0]->attempts, 30);
    EXPECT_TRUE(records[0]->flag);
    EXPECT_FLOAT_EQ(records[0]->difficulty, 4.0f);
    EXPECT_FLOAT_EQ(records[0]->rating, 5.0f);
    EXPECT_EQ(records[1]->id, "5") << "a challenge the server no longer lists stays";
    EXPECT_EQ(records[2]->id, "8");
    EXPECT_EQ(records[2]->attempts, 7) << "the second line of a new id updates the first";

    SIM_ChallengeDatabase reread;
    reread.SetFolder(dir.Path());
    reread.Load();
    ASSERT_EQ(reread.GetRecords().size(), 3u);
    EXPECT_EQ(reread.GetRecords()[0]->ToLine(), records[0]->ToLine());
    EXPECT_EQ(dir.Read("challengelist.txt").find("oops"), std::string::npos);
}

TEST(SIM_ChallengeDatabase, ARefreshWithoutAnAnswerKeepsTheList)
{
    TempDir dir;
    const std::string before = Line("2", "Ann", 1, 4, "2009-1-2");
    dir.Write("challengelist.txt", before);
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());

    LoopbackSocket closed(false);
    GHttpClient client;
    client.SetServerUrl(closed.Url());
    SIM_Server down(&client);
    EXPECT_FALSE(db.DownloadAndMerge(down));
    EXPECT_EQ(dir.Read("challengelist.txt"), before);
    EXPECT_EQ(db.GetRecords().size(), 1u);

    GHttpClient offline;
    SIM_Server none(&offline);
    EXPECT_FALSE(db.DownloadAndMerge(none));
    EXPECT_EQ(dir.Read("challengelist.txt"), before);

    // With the server up the list grows by what it holds.
    LocalChallengeServer local;
    ASSERT_TRUE(local.Start());
    GHttpClient http;
    http.SetServerUrl(local.Url());
    SIM_Server up(&http);
    up.SetIdentity("Eve", "9");
    ASSERT_TRUE(up.AddChallenge("all", "hi", "Arena", ""));
    EXPECT_TRUE(db.DownloadAndMerge(up));
    ASSERT_EQ(db.GetRecords().size(), 2u);
    EXPECT_EQ(db.GetRecords()[1]->sender, "Eve");
    EXPECT_EQ(dir.Read("challengelist.txt").find(SIM_ChallengeRecord(before).ToLine()), 0u);
}

TEST(SIM_ChallengeDatabase, DeletingNeedsTheServersYesAndTheRecord)
{
    LocalChallengeServer local;
    ASSERT_TRUE(local.Start());
    GHttpClient http;
    http.SetServerUrl(local.Url());
    SIM_Server eve(&http);
    eve.SetIdentity("Eve", "9");
    ASSERT_TRUE(eve.AddChallenge("all", "one", "Arena", ""));
    ASSERT_TRUE(eve.AddChallenge("all", "two", "Arena", ""));

    TempDir dir;
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    ASSERT_TRUE(db.DownloadAndMerge(eve));
    ASSERT_EQ(db.GetRecords().size(), 2u);

    GHttpClient http2;
    http2.SetServerUrl(local.Url());
    SIM_Server bob(&http2);
    bob.SetIdentity("Bob", "3");
    EXPECT_FALSE(db.DeleteChallenge(bob, "1")) << "only its sender or receiver may";
    EXPECT_EQ(db.GetRecords().size(), 2u);

    EXPECT_TRUE(db.DeleteChallenge(eve, "1"));
    ASSERT_EQ(db.GetRecords().size(), 1u);
    EXPECT_EQ(db.GetRecords()[0]->id, "2");
    EXPECT_EQ(dir.Read("challengelist.txt").find("##,1,"), std::string::npos);
    // The server agreed to delete 2 but the list has lost it meanwhile.
    db.Clear();
    dir.Write("challengelist.txt", "");
    EXPECT_FALSE(db.DeleteChallenge(eve, "2"));
}

TEST(SIM_ChallengeRecord, BeingOnDiskIsLookedAtOnceAndOnlyForPlainIds)
{
    TempDir dir;
    SIM_ChallengeRecord r(Line("4", "Ann", 0, 0, "2009-1-1"));
    EXPECT_FALSE(r.IsLocal(dir.Path()));
    dir.Write("4.qlm", "x");
    EXPECT_FALSE(r.IsLocal(dir.Path())) << "the first answer stays";
    EXPECT_TRUE(SIM_ChallengeRecord(Line("4", "Ann", 0, 0, "2009-1-1")).IsLocal(dir.Path()));
    dir.Write("x.qlm", "x");
    SIM_ChallengeRecord odd;
    odd.id = "../" + dir.Path().substr(dir.Path().rfind('/') + 1) + "/x";
    EXPECT_FALSE(odd.IsLocal(dir.Path()));
}

// What keeps a "##" line from being a challenge, field by field at each
// bound: the first wrong field is named.
TEST(SIM_ChallengeRecord, ALineThatIsNoChallengeSaysWhy)
{
    const auto with = [](const std::string& taunt, const std::string& sender = "Ann") {
        return "##,4," + sender + ",all,\"" + taunt + "\",0,1,2,1.00,5.00,\"Arena\",2009-1-1,\"federation\",\n";
    };
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("hello")), "");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("")), "") << "a taunt may be empty";
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("go \x1b[2J away")), "a control byte (27) in its taunt");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("\x1f")), "a control byte (31) in its taunt");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("\x7f")), "a control byte (127) in its taunt");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with(" ~")), "") << "blank and tilde are text";
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with(std::string(SIM_ChallengeRecord::kMaxTauntText, 'a'))), "");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with(std::string(SIM_ChallengeRecord::kMaxTauntText + 1, 'a'))),
              "a taunt longer than 1024 bytes");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("hi", "")), "no sender");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("hi", "A\tB")), "a control byte (9) in its sender");
    // A NUL is a control byte too, not the line's end: the fields after it
    // are still counted, and the field that holds it is named.
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with(std::string("go\0away", 7))), "a control byte (0) in its taunt");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong(with("hi", std::string("A\0nn", 4))), "a control byte (0) in its sender");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong("##,4" + std::string(1, '\0') +
                                               ",Ann,all,\"t\",0,1,2,1.00,5.00,\"Arena\",2009-1-1,\"r\",\n"),
              "a control byte (0) in its id");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong("##,4,Ann,all,\"t\",0,1,2,1.00,5.00,\"Arena\",2009-1-1,\"r\"\n"),
              "13 fields, not 14");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong("##,4,Ann,all,\"t\",0,1,2,1.00,5.00,\"Arena\",2009-1-1,\"r\",,x\n"),
              "more than 14 fields");
    EXPECT_EQ(SIM_ChallengeRecord::WhatIsWrong("##,4,Ann,all,\"t\",0,1,2,1.00,5.01,\"Arena\",2009-1-1,\"r\",\n"),
              "ratings that are not 0 to 5 stars");
    EXPECT_TRUE(SIM_ChallengeRecord::IsWellFormed(with("hello")));
    EXPECT_FALSE(SIM_ChallengeRecord::IsWellFormed(with("\x1b")));
}

// A list whose lines are no challenges (an escape in a taunt, a line past
// the longest) keeps its good records and says once, naming the list, how
// many it left out and why the first.
TEST(SIM_ChallengeDatabase, LinesThatAreNoChallengesAreLeftOutAndToldOncePerList)
{
    TempDir dir;
    std::string text = Line("1", "Ann", 0, 0, "2009-1-1");
    for (int i = 0; i < 1000; ++i)
        text += "##,x" + std::to_string(i) + ",Bob,all,\"owned \x1b]0;title\x07\",0,0,0,1.00,1.00,\"m\",2009-1-1,\"r\",\n";
    text += "##," + std::string(SIM_ChallengeDatabase::kMaxLine, 'a') + "\n";
    text += Line("2", "Cid", 0, 0, "2009-1-2");
    dir.Write("challengelist.txt", text);
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    {
        ScopedErrorLog log;
        db.Load();
        ASSERT_EQ(db.GetRecords().size(), 2u);
        EXPECT_EQ(db.GetRecords()[1]->id, "2");
        EXPECT_EQ(log.Count(dir.File("challengelist.txt") +
                            ": 1001 challenge lines are no challenge, left out (the first has a control byte (27) in "
                            "its taunt)"),
                  1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
        EXPECT_EQ(log.Text().find('\x1b'), std::string::npos);
    }
    // The server's list is named as the server's; a line too long first is
    // told so. The merge's save keeps the file as it was aside first.
    {
        ScopedErrorLog log;
        db.MergeText("##," + std::string(SIM_ChallengeDatabase::kMaxLine, 'a') + "\n" + text, "the server's list");
        EXPECT_EQ(db.GetRecords().size(), 2u);
        EXPECT_EQ(log.Count("the server's list: 1002 challenge lines are no challenge, left out (the first has more "
                            "than 8192 bytes)"),
                  1)
            << log.Text();
        EXPECT_EQ(dir.Read("challengelist.txt.refused"), text);
        EXPECT_EQ(log.Lines(), 2) << log.Text();
    }
    // What the merge saved reads back without a line.
    ScopedErrorLog log;
    SIM_ChallengeDatabase reread;
    reread.SetFolder(dir.Path());
    reread.Load();
    EXPECT_EQ(reread.GetRecords().size(), 2u);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

// A fight the server counted is counted in the list and its file; a count
// stops at the nine digits a list line holds, so the line still reads back.
TEST(SIM_ChallengeDatabase, AFightCountedStaysWithinWhatALineHolds)
{
    TempDir dir;
    dir.Write("challengelist.txt", Line("4", "Eve", 0, 0, "2026-12-7") +
                                       Line("5", "Eve", SIM_ChallengeRecord::kMaxCount - 1,
                                            SIM_ChallengeRecord::kMaxCount, "2026-12-7"));
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    EXPECT_TRUE(db.CountFight("4", false));
    EXPECT_TRUE(db.CountFight("4", true));
    EXPECT_FALSE(db.CountFight("6", false)) << "not in the list";
    EXPECT_TRUE(db.CountFight("5", true));
    EXPECT_TRUE(db.CountFight("5", true));
    EXPECT_TRUE(db.CountFight("5", false));
    SIM_ChallengeDatabase reread;
    reread.SetFolder(dir.Path());
    reread.Load();
    ASSERT_EQ(reread.GetRecords().size(), 2u) << dir.Read("challengelist.txt");
    EXPECT_EQ(reread.GetRecords()[0]->timesBeaten, 1);
    EXPECT_EQ(reread.GetRecords()[0]->attempts, 1);
    EXPECT_EQ(reread.GetRecords()[1]->timesBeaten, SIM_ChallengeRecord::kMaxCount);
    EXPECT_EQ(reread.GetRecords()[1]->attempts, SIM_ChallengeRecord::kMaxCount);
}

namespace {
// A challenge with every field at the longest a list keeps.
std::unique_ptr<SIM_ChallengeRecord> Longest(int n)
{
    auto r = std::make_unique<SIM_ChallengeRecord>();
    const std::string number = std::to_string(n);
    r->id = std::string(SIM_ChallengeFile::kMaxIdLength - number.size(), 'i') + number;
    r->parentId = std::string(SIM_ChallengeFile::kMaxIdLength, 'p');
    r->sender = std::string(SIM_ChallengeRecord::kMaxName, 's');
    r->receiver = std::string(SIM_ChallengeRecord::kMaxName, 'r');
    r->map = std::string(SIM_ChallengeRecord::kMaxName, 'm');
    r->race = std::string(SIM_ChallengeRecord::kMaxName, 'f');
    r->taunt = std::string(SIM_ChallengeRecord::kMaxTauntText - number.size() - 2, 't') + ", " + number;
    r->flag = true;
    r->attempts = r->timesBeaten = SIM_ChallengeRecord::kMaxCount;
    r->difficulty = r->rating = SIM_ChallengeRecord::kMaxStars;
    r->year = SIM_ChallengeRecord::kMaxYear;
    r->month = SIM_ChallengeRecord::kMaxMonth;
    r->day = SIM_ChallengeRecord::kMaxDay;
    return r;
}
} // namespace

// The list the game writes at its bound, every field at its longest, is
// past the download cap and reads back whole without a word; one byte more
// is no list of ours: refused, told once and kept as it was found, by the
// read and by a later save.
TEST(SIM_ChallengeDatabase, TheLongestListTheGameWritesReadsBackAndALongerFileIsKept)
{
    TempDir dir;
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    SIM_ChallengeDatabase::Records records;
    for (int i = 0; i < static_cast<int>(SIM_ChallengeDatabase::kMaxRecords); ++i)
        records.push_back(Longest(i));
    ASSERT_TRUE(SIM_ChallengeRecord::IsWellFormed(records.back()->ToLine())) << records.back()->ToLine();
    db.MergeRecords(std::move(records));
    const std::string path = dir.File("challengelist.txt");
    const std::string written = dir.Read("challengelist.txt");
    ASSERT_EQ(written.size(), SIM_ChallengeDatabase::MaxListFileBytes());
    ASSERT_GT(written.size(), static_cast<size_t>(GHttpClient::MaxBytes(GHttpClient::Kind::LIST)));
    {
        ScopedErrorLog log;
        SIM_ChallengeDatabase reread;
        reread.SetFolder(dir.Path());
        reread.Load();
        ASSERT_EQ(reread.GetRecords().size(), SIM_ChallengeDatabase::kMaxRecords);
        for (size_t i = 0; i < db.GetRecords().size(); ++i)
            ASSERT_EQ(reread.GetRecords()[i]->ToLine(), db.GetRecords()[i]->ToLine()) << i;
        EXPECT_EQ(reread.GetRecords().back()->taunt, db.GetRecords().back()->taunt);
        EXPECT_EQ(log.Lines(), 0) << log.Text();
        EXPECT_EQ(dir.Read("challengelist.txt"), written);
    }

    const std::string longer = written + "\n";
    ASSERT_TRUE(WriteFileAtomically(path, longer));
    {
        ScopedErrorLog log;
        for (int run = 0; run < 2; ++run) {
            SIM_ChallengeDatabase reread;
            reread.SetFolder(dir.Path());
            reread.Load();
            EXPECT_TRUE(reread.GetRecords().empty());
            // A refresh then keeps what the server sent in memory only.
            reread.MergeText(Line("7", "Ann", 0, 0, "2009-1-1"), "the server's list");
            EXPECT_EQ(reread.GetRecords().size(), 1u);
        }
        EXPECT_EQ(log.Count(StrFormat("File refused, larger than a file of its kind can be (at most %zu bytes) : %s",
                                      SIM_ChallengeDatabase::MaxListFileBytes(), path.c_str())),
                  1)
            << log.Text().substr(0, 2000);
        EXPECT_EQ(dir.Read("challengelist.txt"), longer) << "kept as it was found";
    }
    GSafeFile::ForgetRefusedFiles();
}

// The challenge server's way (tools/qlmserver): a list of 2,400 challenges
// with long taunts downloaded and merged, then a list of 2,400 others: the
// list saved is larger than one download may be, and the next start reads
// it whole and keeps it.
TEST(SIM_ChallengeDatabase, ListsMergedFromTheServerPastTheDownloadCapAreReadBackWhole)
{
    constexpr int kBatch = 2400;
    TempDir user;
    SIM_ChallengeDatabase db;
    db.SetFolder(user.Path());
    for (int batch = 0; batch < 2; ++batch) {
        TempDir data;
        std::string list;
        for (int i = 0; i < kBatch; ++i) {
            auto r = Longest(batch * kBatch + i);
            r->taunt.resize(SIM_ChallengeRecord::kMaxTauntText / 2);
            list += r->ToLine();
        }
        ASSERT_LT(list.size(), static_cast<size_t>(GHttpClient::MaxBytes(GHttpClient::Kind::LIST)));
        data.Write("challengelist.txt", list);
        ChallengeServer server(data.Path());
        LoopbackHttpServer http;
        server.Register(http.server);
        ASSERT_TRUE(http.Start());
        GHttpClient client;
        client.SetServerUrl(http.Url());
        SIM_Server online(&client);
        ASSERT_TRUE(db.DownloadAndMerge(online));
        EXPECT_EQ(db.GetRecords().size(), static_cast<size_t>((batch + 1) * kBatch));
    }
    const std::string saved = user.Read("challengelist.txt");
    ASSERT_GT(saved.size(), static_cast<size_t>(GHttpClient::MaxBytes(GHttpClient::Kind::LIST)));

    ScopedErrorLog log;
    SIM_ChallengeDatabase next;
    next.SetFolder(user.Path());
    next.Load();
    ASSERT_EQ(next.GetRecords().size(), static_cast<size_t>(2 * kBatch));
    EXPECT_EQ(next.GetRecords().back()->ToLine(), db.GetRecords().back()->ToLine());
    EXPECT_EQ(log.Lines(), 0) << log.Text();
    EXPECT_EQ(user.Read("challengelist.txt"), saved);
}

// Whatever stands where the list belongs, reading it says so once, with the
// file, keeps what a list of ours would keep, and leaves it as it was; a
// link is not followed but set aside, kept, under a name of its own.
TEST(SIM_ChallengeDatabase, ADamagedListIsToldOnceAndLeftAsItWasFound)
{
    namespace fs = std::filesystem;
    const std::string good = Line("1", "Ann", 0, 0, "2009-1-1") + Line("2", "Bob", 1, 2, "2009-1-2");
    std::string noise(4096, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random() % 256);
    // Nothing in it happens to start a challenge line.
    std::replace(noise.begin(), noise.end(), '#', '+');
    std::string tooMany;
    for (size_t i = 0; i <= SIM_ChallengeDatabase::kMaxRecords; ++i)
        tooMany += Line(std::to_string(i), "Ann", 0, 0, "2009-1-1");
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::string told; // in the one line, which names the file
        std::vector<std::string> ids; // kept, in order (of a long list, its first and last)
        size_t kept = ids.size();
    };
    const auto written = [](const std::string& text) {
        return [text](const std::string& path) { ASSERT_TRUE(WriteFileAtomically(path, text)); };
    };
    const std::string stray = " lines that are no challenge line (no \"##\" first) left out";
    const Case cases[] = {
        {"random bytes", written(noise), stray, {}},
        {"NULs", written(std::string(4096, '\0')), ": 1" + stray, {}},
        {"garbage among its lines", written(good + "<html>oops</html>\n\n"),
         ": 1" + stray + " (the first: \"<html>oops</html>\")", {"1", "2"}},
        {"given twice", written(good + good),
         ": 2 challenges not read, left out: 2 given again after their first, which alone is read (the first: "
         "\"1\")",
         {"1", "2"}},
        {"more than a list keeps", written(tooMany),
         StrFormat(": 1 older challenges before the newest %zu left out", SIM_ChallengeDatabase::kMaxRecords),
         {"1", std::to_string(SIM_ChallengeDatabase::kMaxRecords)}, SIM_ChallengeDatabase::kMaxRecords},
        {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "Set aside, a link, not followed : ", {}},
        {"a folder", [](const std::string& path) { fs::create_directory(path); },
         "File refused, a folder, not a file : ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("challengelist.txt");
        c.make(path);
        const auto kind = fs::symlink_status(path).type();
        const std::string bytes = kind == fs::file_type::regular ? dir.Read("challengelist.txt") : "";
        ScopedErrorLog log;
        SIM_ChallengeDatabase db;
        db.SetFolder(dir.Path());
        db.Load();
        EXPECT_EQ(log.Count(c.told), 1) << log.Text().substr(0, 2000);
        const bool link = kind == fs::file_type::symlink;
        EXPECT_EQ(log.Count(path), link ? 2 : 1) << log.Text().substr(0, 2000);
        EXPECT_EQ(log.Lines(), 1) << log.Text().substr(0, 2000);
        std::vector<std::string> ids;
        for (const SIM_ChallengeRecord* r : db.GetRecords())
            ids.push_back(r->id);
        EXPECT_EQ(ids.size(), c.kept);
        if (ids.size() > 2 && c.ids.size() == 2)
            ids.erase(ids.begin() + 1, ids.end() - 1);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(fs::symlink_status(link ? path + ".refused" : path).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(dir.Read("challengelist.txt"), bytes);
        }
    }
    GSafeFile::ForgetRefusedFiles();
}

// A list that is a link is never followed, nor replaced without a word: the
// first read tells it once and sets the link aside; the refresh that follows
// writes a list of the game's own in its place, and what the link pointed to
// is left as it was.
TEST(SIM_ChallengeDatabase, AListThatIsALinkIsToldOnceAndSetAsideNotFollowedNorReplaced)
{
    namespace fs = std::filesystem;
    TempDir dir, elsewhere;
    const std::string theirs = Line("9", "Eve", 0, 0, "2009-1-9");
    elsewhere.Write("list.txt", theirs);
    const std::string path = dir.File("challengelist.txt");
    fs::create_symlink(elsewhere.File("list.txt"), path);
    ScopedErrorLog log;
    SIM_ChallengeDatabase db;
    db.SetFolder(dir.Path());
    db.Load();
    EXPECT_TRUE(db.GetRecords().empty()) << "the link was followed";
    EXPECT_EQ(log.Count("Set aside, a link, not followed : " + path + " is now " + path + ".refused"), 1)
        << log.Text();
    for (int refresh = 0; refresh < 2; ++refresh) {
        db.MergeText(Line("1", "Ann", 0, 0, "2009-1-1"), "server");
        db.Load();
    }
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
    EXPECT_EQ(dir.Read("challengelist.txt").rfind("##,1,Ann,", 0), 0u) << dir.Read("challengelist.txt");
    EXPECT_EQ(fs::symlink_status(path + ".refused").type(), fs::file_type::symlink);
    EXPECT_EQ(elsewhere.Read("list.txt"), theirs);
    GSafeFile::ForgetRefusedFiles();
}
