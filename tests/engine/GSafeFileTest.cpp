#include "engine/GSafeFile.h"

#include "engine/StrFormat.h"
#include "support/ErrorLog.h"
#include "support/HostileLogPlace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            names.insert(std::filesystem::relative(e.path(), folder).string());
    return names;
}

struct Failure {
    std::string path;
    std::string reason;
};
} // namespace

TEST(GSafeFile, AFullDiskKeepsTheOldFileAndEveryFailureIsLoggedWithItsReason)
{
    TempDir dir;
    ScopedErrorLog log;
    std::vector<Failure> heard;
    GSafeFile::SetFailureListener([&](const std::string& p, const std::string& r) { heard.push_back({p, r}); });
    const std::string path = dir.File("prefs.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));

    GSafeFile::InjectFailure(ENOSPC);
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &reason));
    GSafeFile::InjectFailure(0);
    EXPECT_EQ(reason, strerror(ENOSPC));
    EXPECT_EQ(dir.Read("prefs.ini"), "old");
    EXPECT_EQ(FilesBelow(dir.Path()), std::set<std::string>{"prefs.ini"}) << "no temporary is left behind";
    EXPECT_EQ(log.Count("Cannot save " + path + ": " + strerror(ENOSPC)), 1);

    // A folder that cannot take the temporary fails before a byte is written.
    EXPECT_FALSE(WriteFileAtomically(dir.File("gone/sc.dat"), "x", &reason));
    EXPECT_EQ(reason, strerror(ENOENT));
    EXPECT_EQ(log.Count("Cannot save " + dir.File("gone/sc.dat")), 1);

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].path, path);
    EXPECT_EQ(heard[0].reason, strerror(ENOSPC));
    GSafeFile::SetFailureListener(nullptr);

    // Once the disk has room again, writes succeed and nothing more is logged.
    EXPECT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(log.Lines(), 2);

    // A saver's own words lead the one line, the file and reason in it.
    GSafeFile::InjectFailure(EACCES);
    EXPECT_FALSE(WriteFileAtomically(path, "newer", nullptr, "Failed to save the prefs"));
    GSafeFile::InjectFailure(0);
    EXPECT_EQ(log.Count("Failed to save the prefs (Cannot save " + path + ": " + strerror(EACCES) + ")"), 1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 3);
    GSafeFile::ForgetRefusedFiles();
}

// The start-up clean-up removes the game's own temporaries and leftovers, an
// earlier version's only beside a file the game writes; each removal is told.
TEST(GSafeFile, OnlyOurOwnStaleTemporariesAreRemovedAndEachIsTold)
{
    TempDir dir;
    ScopedErrorLog log;
    for (const char* name : {"config.txt", "web/answer.txt", "deployments/a/deployed.txt", "report", "video.mp4"})
        dir.Write(name, "whole");
    GSafeFile::WrittenFolder folder;
    folder.path = dir.Path();
    folder.depth = 2;
    folder.ownFiles = {"config.txt", "*.txt"};
    folder.downloads = true;
    folder.leftover = [](const std::string& path) { return path.ends_with(".left"); };
    const std::vector<std::string> stale = {"prefs.ini.qlmtmp-Ab12Cd", "deployments/a/x.qlmtmp-ZZ09zz",
                                            "config.txt.tmpAb12Cd", "web/answer.txt.part9x9x9x", "web/a.left"};
    for (const std::string& name : stale)
        dir.Write(name, "half written");
    SetFileAge(dir.File("web/a.left"), GSafeFile::kClearlyOldSeconds + 60);
    std::filesystem::create_directory(dir.File("album"));
    const std::set<std::string> kept = {
        "config.txt", "web/answer.txt", "deployments/a/deployed.txt", "report", "video.mp4",
        "report.tmp2024ab",                 // "report" is no file the game writes
        "video.mp4.partABCDEF",             // nor "video.mp4"
        "notes/thesis.tmp2024ab",           // no "thesis" beside it
        "album.tmp123456",                  // a folder is no file it stands for
        "a.txt.tmpABCDEFG", "b.txt.tmp12-456", "config.txt.tmp12345", // not six letters or digits
        ".qlmtmp-123456",                   // no name before the mark
        "deployments/a/b/y.qlmtmp-abcdef",  // below the depth asked for
    };
    for (const std::string& name : kept)
        if (!std::filesystem::exists(dir.File(name)))
            dir.Write(name, "keep");
    // A link is not followed, nor removed.
    ASSERT_EQ(symlink(dir.File("config.txt").c_str(), dir.File("link.qlmtmp-abcdef").c_str()), 0);
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 5);
    EXPECT_EQ(FilesBelow(dir.Path()), kept);
    struct stat st;
    EXPECT_EQ(lstat(dir.File("link.qlmtmp-abcdef").c_str(), &st), 0);
    for (const std::string& name : stale)
        EXPECT_EQ(log.Count("Removed the temporary file of a save or download that was stopped: " + dir.File(name)), 1)
            << log.Text();
    EXPECT_EQ(log.Lines(), 5);
    // Where no download went, an earlier ".part" is the player's too.
    dir.Write("web/answer.txt.part9x9x9x", "whose?");
    folder.downloads = false;
    folder.depth = 3;
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 1) << "the one below the depth";
    EXPECT_TRUE(std::filesystem::exists(dir.File("web/answer.txt.part9x9x9x")));
    folder.path = dir.File("missing");
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 0);

    // Every writer of the game names its temporaries so.
    std::string temp = GSafeFile::TemporaryTemplate(dir.File("sc.dat"));
    const int fd = mkstemp(temp.data());
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(GSafeFile::IsTemporaryName(std::filesystem::path(temp).filename().string())) << temp;
}

// A temporary is another running copy's while its writer holds its lock:
// a start sharing the folder leaves it, and that copy's save lands. What a
// kill leaves, with no writer, goes.
TEST(GSafeFile, ATemporaryStillBeingWrittenIsLeftToItsWriter)
{
    TempDir dir;
    ScopedErrorLog log;
    GSafeFile::WrittenFolder folder;
    folder.path = dir.Path();
    folder.ownFiles = {"install.ini", "sc.dat"};
    GSafeFile::StopAfterRenamesForTest(0);
    GSafeFile killed(dir.File("sc.dat"));
    killed.Write("[scenario1]\n");
    EXPECT_FALSE(killed.Commit());
    GSafeFile::StopAfterRenamesForTest(-1);
    GSafeFile writing(dir.File("install.ini"));
    ASSERT_TRUE(writing.Write("[install]\n"));
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 1) << "the killed save's alone";
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_TRUE(writing.Commit());
    EXPECT_EQ(dir.Read("install.ini"), "[install]\n");
    EXPECT_EQ(FilesBelow(dir.Path()), (std::set<std::string>{"install.ini"}));

    // A temporary a clean-up took before its writer's lock, or holds, is made anew.
    std::string temp = GSafeFile::TemporaryTemplate(dir.File("sc.dat"));
    int fd = mkstemp(temp.data());
    ASSERT_EQ(unlink(temp.c_str()), 0);
    EXPECT_EQ(GSafeFile::LockTemporary(fd, AT_FDCWD, temp.c_str()), GSafeFile::kTaken);
    close(fd);
    temp = GSafeFile::TemporaryTemplate(dir.File("sc.dat"));
    fd = mkstemp(temp.data());
    const int cleaner = open(temp.c_str(), O_RDONLY);
    ASSERT_EQ(flock(cleaner, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(GSafeFile::LockTemporary(fd, AT_FDCWD, temp.c_str()), GSafeFile::kTaken);
    close(cleaner);
    const int held = GSafeFile::LockTemporary(fd, AT_FDCWD, temp.c_str());
    EXPECT_GE(held, 0);
    close(fd);
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 0) << "locked past its writer's close";
    close(held);
    EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 1);

    // Where no lock can be taken, a temporary goes only when clearly old
    // (its writer's, still at work, stays), and that is said once.
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(strerror(error));
        ScopedErrorLog told;
        GSafeFile::FailLocksForTest(error);
        GSafeFile unlocked(dir.File("install.ini"));
        ASSERT_TRUE(unlocked.Write("[again]\n"));
        const std::string old = dir.Write("sc.dat.qlmtmp-old001", "x"), recent = dir.Write("sc.dat.qlmtmp-new001", "x");
        SetFileAge(old, GSafeFile::kClearlyOldSeconds + 60);
        SetFileAge(recent, GSafeFile::kClearlyOldSeconds - 60);
        EXPECT_EQ(GSafeFile::RemoveStaleTemporaries(folder), 1);
        EXPECT_TRUE(std::filesystem::exists(recent));
        EXPECT_TRUE(unlocked.Commit());
        std::filesystem::remove(recent);
        EXPECT_EQ(told.Count(StrFormat("Files cannot be locked in %s (%s)", dir.Path().c_str(), strerror(error))), 1)
            << told.Text();
        EXPECT_EQ(told.Lines(), 2) << told.Text();
    }
    GSafeFile::FailLocksForTest(0);
    EXPECT_EQ(FilesBelow(dir.Path()), (std::set<std::string>{"install.ini"}));
}

// A damaged file goes aside under the first free name, taken in the rename
// itself; with every name taken it is kept, and its save fails.
TEST(GSafeFile, ADamagedFileIsSetAsideUnderTheFirstFreeNameOrKeptWhenNoneIsFree)
{
    for (const int taken : {0, 1, GSafeFile::kSetAsideNames - 1, GSafeFile::kSetAsideNames}) {
        SCOPED_TRACE(taken);
        TempDir dir;
        ScopedErrorLog log;
        const std::string path = dir.Write("sc.dat", "damaged");
        auto aside = [](int n) { return "sc.dat.refused" + (n == 1 ? std::string() : std::to_string(n)); };
        for (int n = 1; n <= taken; ++n)
            dir.Write(aside(n), "older");
        LOG_DAMAGED(path, path + ": damaged");
        const bool free = taken < GSafeFile::kSetAsideNames;
        EXPECT_EQ(WriteFileAtomically(path, "new"), free);
        EXPECT_EQ(dir.Read("sc.dat"), free ? "new" : "damaged");
        EXPECT_EQ(dir.Read(aside(taken)), taken ? "older" : "");
        EXPECT_EQ(FilesBelow(dir.Path()).size(), static_cast<size_t>(taken + 1 + free));
        if (free) {
            EXPECT_EQ(dir.Read(aside(taken + 1)), "damaged");
        }
        EXPECT_EQ(log.Count(StrFormat("every name from %s.refused to %s.refused999 is taken", path.c_str(),
                                      path.c_str())),
                  free ? 0 : 1);
        EXPECT_EQ(log.Count("Cannot save " + path + ": kept as it was found, since it could not be set aside"),
                  free ? 0 : 1);
        GSafeFile::ForgetRefusedFiles();
    }
}

TEST(GSafeFile, OnlyRegularFilesWithinTheCapAreReadAndEachRefusalIsLoggedOnce)
{
    TempDir dir;
    ScopedErrorLog log;
    std::string text = "left over";
    const std::string exact = dir.Write("exact.ini", std::string(16, 'a'));
    EXPECT_TRUE(ReadWholeFile(exact, text, 16));
    EXPECT_EQ(text, std::string(16, 'a'));
    EXPECT_FALSE(ReadWholeFile(exact, text, 15));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(log.Count("larger than a file of its kind can be (at most 15 bytes) : " + exact), 1);

    // Missing is quiet: the caller knows whether that is an error.
    EXPECT_FALSE(ReadWholeFile(dir.File("missing.ini"), text));
    EXPECT_EQ(log.Lines(), 1);

    // A folder, a FIFO (never waited on), and a link to an endless device.
    std::filesystem::create_directory(dir.File("folder.ini"));
    ASSERT_EQ(mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.ini"));
    for (const char* name : {"folder.ini", "fifo.ini", "zero.ini"}) {
        EXPECT_FALSE(ReadWholeFile(dir.File(name), text)) << name;
        EXPECT_EQ(log.Count(dir.File(name)), 1) << name;
    }
    EXPECT_EQ(log.Count("a folder, not a file"), 1);
    EXPECT_EQ(log.Count("not a regular file"), 2);

    // A link to a regular file reads as that file.
    std::filesystem::create_symlink(exact, dir.File("link.ini"));
    EXPECT_TRUE(ReadWholeFile(dir.File("link.ini"), text));
    EXPECT_EQ(text.size(), 16u);
}

TEST(GSafeFile, AFileThereButRefusedWhenReadIsKeptAsFoundUntilItIsGone)
{
    TempDir dir;
    ScopedErrorLog log;
    std::vector<Failure> refused, failed;
    GSafeFile::SetRefusalListener([&](const std::string& p, const std::string& r) { refused.push_back({p, r}); });
    GSafeFile::SetFailureListener([&](const std::string& p, const std::string& r) { failed.push_back({p, r}); });
    const std::string longer = dir.Write("sc.dat", std::string(17, 's'));
    const std::string failing = dir.Write("unl.dat", "[points]\npoints = 5000\n");
    const std::string folder = dir.File("um.ini");
    std::filesystem::create_directory(folder);
    GSafeFile::InjectReadFailure(failing, EIO);

    // Missing, read and refused are told apart, and errno says why.
    std::string text;
    errno = 0;
    EXPECT_TRUE(ReadWholeFile(dir.File("none.ini"), text).IsMissing());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(ReadWholeFile(longer, text, 17).kind, FileRead::READ);
    struct Case {
        std::string path;
        size_t cap;
        int error;
        const char* reason;
    };
    for (const Case& c : {Case{longer, 16, EFBIG, "larger than a file of its kind can be (at most 16 bytes)"},
                          Case{failing, 64, EIO, "could not be read (Input/output error)"},
                          Case{folder, 64, EISDIR, "a folder, not a file"}}) {
        for (int again = 0; again < 2; ++again) {
            const FileRead read = ReadWholeFile(c.path, text, c.cap);
            EXPECT_TRUE(read.IsRefused()) << c.path;
            EXPECT_FALSE(read);
            EXPECT_EQ(errno, c.error) << c.path;
            EXPECT_TRUE(text.empty());
        }
        // Logged and told once, however often it is read.
        EXPECT_EQ(log.Count(std::string("File refused, ") + c.reason + " : " + c.path), 1) << c.path;
        EXPECT_EQ(GSafeFile::ReasonNotToReplace(c.path), "kept as it was found, since it could not be read");
    }
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[1].path, failing);
    EXPECT_EQ(refused[1].reason, "could not be read (Input/output error)");
    EXPECT_EQ(log.Count("File too large"), 0) << "a read error is not reported as a size";

    // No write replaces them; each failure is told with the reason.
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(longer, "new", &reason));
    EXPECT_EQ(reason, "kept as it was found, since it could not be read");
    EXPECT_FALSE(WriteFileAtomically(failing, "new"));
    EXPECT_FALSE(WriteFileAtomically(folder, "new"));
    GSafeFile::InjectReadFailure(failing, 0); // to look at it here; the game still keeps it
    EXPECT_EQ(dir.Read("sc.dat"), std::string(17, 's'));
    EXPECT_EQ(dir.Read("unl.dat"), "[points]\npoints = 5000\n");
    EXPECT_FALSE(WriteFileAtomically(failing, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(failed.size(), 4u);
    EXPECT_EQ(FilesBelow(dir.Path()), (std::set<std::string>{"sc.dat", "unl.dat"})) << "no temporary is left";

    // A FIFO or a folder nobody read is not replaced either.
    ASSERT_EQ(mkfifo(dir.File("prefs.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("met.ini"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("prefs.ini"), "x", &reason));
    EXPECT_EQ(reason, "something that is not a file is in its place");
    EXPECT_FALSE(WriteFileAtomically(dir.File("met.ini"), "x", &reason));
    EXPECT_EQ(reason, "a folder is in its place");
    struct stat st;
    ASSERT_EQ(lstat(dir.File("prefs.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Once the player removes the file, the game may write a new one; the same
    // path spelled another way is the same file.
    ASSERT_TRUE(std::filesystem::remove(longer));
    EXPECT_TRUE(GSafeFile::WasRefusedWhenRead(dir.Path() + "/./sc.dat"));
    EXPECT_TRUE(WriteFileAtomically(dir.Path() + "//sc.dat", "new"));
    EXPECT_EQ(dir.Read("sc.dat"), "new");
    EXPECT_FALSE(GSafeFile::WasRefusedWhenRead(longer));

    GSafeFile::SetRefusalListener(nullptr);
    GSafeFile::SetFailureListener(nullptr);
    GSafeFile::ForgetRefusedFiles();
}

TEST(GSafeFile, ALogIsOpenedOnlyAsTheFolderOwnRegularFileAndEmptiedOnlyThen)
{
    TempDir dir;
    const std::string path = dir.Write("debug/run.txt", "last run\n");
    FILE* appended = OpenLogFile(path, true);
    ASSERT_NE(appended, nullptr);
    fputs("more\n", appended);
    fclose(appended);
    EXPECT_EQ(dir.Read("debug/run.txt"), "last run\nmore\n");
    FILE* fresh = OpenLogFile(path, false);
    ASSERT_NE(fresh, nullptr);
    fputs("new\n", fresh);
    fclose(fresh);
    EXPECT_EQ(dir.Read("debug/run.txt"), "new\n");

    // A second name for a file elsewhere is written through as surely as a link.
    HostileLogPlace hostile;
    const std::string other = dir.Write("elsewhere.txt", "not the log's\n");
    std::filesystem::remove(path);
    std::filesystem::create_hard_link(other, path);
    bool refused = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenLogFile(path, false, &refused), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Log refused, linked elsewhere too: " + path + "; the game goes on without it\n");
    EXPECT_TRUE(refused);
    EXPECT_EQ(dir.Read("elsewhere.txt"), "not the log's\n");

    for (HostileLogPlace::Form form : HostileLogPlace::kForms) {
        SCOPED_TRACE(HostileLogPlace::Name(form));
        hostile.Make(path, form);
        refused = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenLogFile(path, form == HostileLogPlace::FIFO, &refused), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Log refused"), std::string::npos);
        EXPECT_TRUE(refused);
        EXPECT_TRUE(hostile.Untouched());
    }

    // A folder in its place may be gone by the next line, as a full disk may
    // have room: not refused, and nothing said.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenLogFile(path, true, &refused), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(refused);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A UTF-8 byte-order mark before a text is no part of it for any reader of
// text; a file read byte for byte keeps it. Only one, and only first.
TEST(GSafeFile, ATextReadLeavesOutAByteOrderMarkAndABytesReadKeepsIt)
{
    TempDir dir;
    const std::string marked = dir.Write("marked.ini", "\xEF\xBB\xBF[ship0]\nname = A\n");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(marked, text));
    EXPECT_EQ(text, "[ship0]\nname = A\n");
    ASSERT_TRUE(ReadFileBytes(marked, text));
    EXPECT_EQ(text, "\xEF\xBB\xBF[ship0]\nname = A\n");
    const std::string twice = dir.Write("twice.ini", "\xEF\xBB\xBF\xEF\xBB\xBFx");
    ASSERT_TRUE(ReadWholeFile(twice, text));
    EXPECT_EQ(text, "\xEF\xBB\xBFx");
    const std::string inside = dir.Write("inside.ini", "a\xEF\xBB\xBF");
    ASSERT_TRUE(ReadWholeFile(inside, text));
    EXPECT_EQ(text, "a\xEF\xBB\xBF");
    const std::string part = dir.Write("part.ini", "\xEF\xBB[x]");
    ASSERT_TRUE(ReadWholeFile(part, text));
    EXPECT_EQ(text, "\xEF\xBB[x]");
}
