/*
 * Tests the platform helpers: where the install config file and the user data folder are resolved
 * from HOME, XDG_CONFIG_HOME and XDG_DATA_HOME (falling back to the user database's home when HOME
 * is unusable), saving and loading the install path, percent-encoding and the bug-report mail
 * link, and starting programs detached without a shell. The environment is changed only through
 * ScopedEnv and ScopedUnset, which put it back at scope end. Log lines are counted through
 * ScopedErrorLog or read from the debug files GDebugLog writes into a temporary folder. Spawned
 * programs finish on their own time, so their output is read only once a ".done" marker appears,
 * and tests that call SetShellOpenProgram set it back to "xdg-open" before they end.
 */
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GSystem.h"
#include "support/ErrorLog.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {
// The home folder the passwd database records for the current user, independent of HOME; it is
// empty when getpwuid finds no entry or the entry has no pw_dir.
std::string DatabaseHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The spawned program writes its file on its own time: wait for it, bounded.
std::string WaitForFile(const TempDir& dir, const std::string& name)
{
    // Polls every 10 ms, at most 1000 times (about ten seconds); the scripts touch "<name>.done"
    // only after writing <name>, so the marker means the content is complete, and on a timeout the
    // read simply fails the comparison instead of hanging.
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir.File(name + ".done")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return dir.Read(name);
}
} // namespace

TEST(GSystem, SaveInstallPathWritesTheConfigFile)
{
    TempDir dir;
    ScopedEnv env("XDG_CONFIG_HOME", dir.Path());
    EXPECT_EQ(InstallConfigFilePath(), dir.Path() + "/Quillomar/install.ini");
    // Before any save there is no file, so the loaded path is empty.
    EXPECT_EQ(LoadInstallPath(), "");
    ASSERT_TRUE(SaveInstallPath("/opt/quillomar game"));
    // The stored form is a section line, a "key = value" line and a blank line, with the space in
    // the path kept unquoted.
    EXPECT_EQ(dir.Read("Quillomar/install.ini"),
              "[software\\Veltrane Games]\nqlminstallpath = /opt/quillomar game\n\n");
    EXPECT_EQ(LoadInstallPath(), "/opt/quillomar game");
    // A second save replaces the value rather than adding a second one.
    ASSERT_TRUE(SaveInstallPath("/srv/q"));
    EXPECT_EQ(LoadInstallPath(), "/srv/q");
}

TEST(GSystem, SaveInstallPathRefusesLineBreaksAndUnwritableFolders)
{
    TempDir dir;
    ScopedEnv env("XDG_CONFIG_HOME", dir.Path());
    // A newline in the path would start a key line of its own in the file, so the save is refused
    // and no file is made at all.
    EXPECT_FALSE(SaveInstallPath("/a\nforged = 1"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Quillomar/install.ini")));
    dir.Write("blocked", "a file where a folder should be");
    // A regular file stands where the config folder must be created, so writing fails and the save
    // reports false.
    ScopedEnv env2("XDG_CONFIG_HOME", dir.File("blocked"));
    EXPECT_FALSE(SaveInstallPath("/srv/q"));
}

TEST(GSystem, ConfigFolderDefaultsToHome)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    // An empty XDG_CONFIG_HOME counts as unset: $HOME/.config is used.
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(InstallConfigFilePath(), dir.Path() + "/.config/Quillomar/install.ini");
}

TEST(GSystem, ARelativeXdgFolderIsIgnoredWithOneLine)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    // An empty QLM_USER_DIR makes ResolveUserFolder fall through to the XDG and HOME rules checked
    // here.
    ScopedEnv user("QLM_USER_DIR", "");
    ScopedErrorLog log;
    {
        // Relative: it would resolve against the folder the game started in.
        ScopedEnv config("XDG_CONFIG_HOME", "conf");
        ScopedEnv data("XDG_DATA_HOME", "./share");
        // Resolved twice so the counts below show each warning is logged once, not on every call.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(InstallConfigFilePath(), dir.Path() + "/.config/Quillomar/install.ini");
            EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), dir.Path() + "/.local/share/Quillomar");
        }
        EXPECT_EQ(log.Count("XDG_CONFIG_HOME = conf is not an absolute path: ignored, $HOME/.config used"), 1);
        EXPECT_EQ(log.Count("XDG_DATA_HOME = ./share is not an absolute path: ignored, $HOME/.local/share used"), 1);
    }
    // Absolute ones are taken as they are, without a word.
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/conf");
    ScopedEnv data("XDG_DATA_HOME", "/srv/share");
    EXPECT_EQ(InstallConfigFilePath(), "/srv/conf/Quillomar/install.ini");
    EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), "/srv/share/Quillomar");
    // Only the two relative-path warnings are in the log; the absolute values added nothing.
    EXPECT_EQ(log.Lines(), 2);
}

// Without HOME (or with a relative one) the folders must not be made where
// the game was started, its install folder: the user database names the home.
TEST(GSystem, WithoutAnAbsoluteHomeTheUserDatabasesHomeIsUsedWithOneLine)
{
    const std::string home = DatabaseHome();
    // The fallback can only be checked on a machine whose user database gives an absolute home.
    ASSERT_FALSE(home.empty()) << "the machine's user database has no home for this user";
    ASSERT_EQ(home[0], '/');
    ScopedEnv user("QLM_USER_DIR", "");
    ScopedUnset config("XDG_CONFIG_HOME");
    ScopedUnset data("XDG_DATA_HOME");
    {
        ScopedErrorLog log;
        ScopedUnset unset("HOME");
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(HomeFolder(), home);
            EXPECT_EQ(InstallConfigFilePath(), home + "/.config/Quillomar/install.ini");
            EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), home + "/.local/share/Quillomar");
        }
        EXPECT_EQ(log.Count("HOME is not set; the home folder of the user database, " + home + ", is used"), 1);
        EXPECT_EQ(log.Lines(), 1);
    }
    // A bare relative name, a dot-relative path and an empty string are each rejected like an
    // unset HOME, with a fresh log per case so each counts only its own line.
    for (const char* relative : {"games", "./x", ""}) {
        SCOPED_TRACE(relative);
        ScopedErrorLog log;
        ScopedEnv env("HOME", relative);
        EXPECT_EQ(HomeFolder(), home);
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), home + "/.local/share/Quillomar");
        EXPECT_EQ(InstallConfigFilePath(), home + "/.config/Quillomar/install.ini");
        // The empty case has its own wording, "HOME is empty", instead of the "not an absolute
        // path" phrase.
        const std::string why = *relative ? "HOME = " + std::string(relative) + " is not an absolute path: ignored"
                                          : std::string("HOME is empty");
        EXPECT_EQ(log.Count(why + "; the home folder of the user database, " + home + ", is used"), 1);
        EXPECT_EQ(log.Lines(), 1);
    }
    {
        // An absolute HOME is taken as it is, without a word.
        ScopedErrorLog log;
        ScopedEnv env("HOME", "/srv/player");
        EXPECT_EQ(HomeFolder(), "/srv/player");
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), "/srv/player/.local/share/Quillomar");
        EXPECT_EQ(log.Lines(), 0);
    }
}

TEST(GSystem, PercentEncodingAndTheMailLink)
{
    EXPECT_EQ(PercentEncode("aZ09-_.~"), "aZ09-_.~");
    // Only letters, digits and "-_.~" pass through; every other byte becomes '%' and two uppercase
    // hex digits, '%' itself, the newline (%0A) and 0xFF (%FF) included, so bytes are taken as
    // unsigned.
    EXPECT_EQ(PercentEncode("a b&c=d?e%\n\xff"), "a%20b%26c%3Dd%3Fe%25%0A%FF");
    // The report text goes encoded after "body=", its colons and commas included.
    EXPECT_EQ(BuildBugReportMailLink("Assertion failure:filename:x.cpp,linenum:3,build:1.0"),
              "mailto:support@quillomar.invalid?subject=bugreport&body="
              "Assertion%20failure%3Afilename%3Ax.cpp%2Clinenum%3A3%2Cbuild%3A1.0");
}

TEST(GSystem, SpawnPassesArgumentsWithoutAShell)
{
    TempDir dir;
    std::string out = dir.File("arg");
    // The argument holds ';', $(...) and backquotes; run through a shell, they would create the
    // "pwned" file checked below.
    std::string hostile = "x; touch " + dir.File("pwned") + " $(id) `id`";
    std::string error;
    // With sh -c the script comes first, then "sh" as $0, then $1 (the argument) and $2 (the
    // output file); the script prints $1 verbatim into $2.
    ASSERT_TRUE(SpawnDetached({"/bin/sh", "-c", "printf %s \"$1\" > \"$2\"; touch \"$2.done\"", "sh", hostile, out},
                              error))
        << error;
    EXPECT_EQ(WaitForFile(dir, "arg"), hostile);
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

TEST(GSystem, SpawnReportsAProgramThatCannotStart)
{
    std::string error;
    EXPECT_FALSE(SpawnDetached({"/nonexistent/opener"}, error));
    // A program that cannot be started fails, and error carries the system's message; an empty
    // argument list is refused too.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(SpawnDetached({}, error));
}

TEST(GSystem, OpenInShellHandsTheOpenerOneArgument)
{
    TempDir dir;
    // The opener script writes its first argument into "got", then touches "got.done".
    std::string opener = dir.Write("opener.sh", "#!/bin/sh\nprintf %s \"$1\" > \"" + dir.File("got") +
                                                    "\"\ntouch \"" + dir.File("got.done") + "\"\n");
    // owner_all makes the script executable so it can be run directly.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpenProgram(opener);
    // The space in the file name checks that the path reaches the opener as one argument.
    std::string doc = dir.Write("QLM Manual.pdf", "%PDF");
    EXPECT_TRUE(OpenInShell(doc));
    EXPECT_EQ(WaitForFile(dir, "got"), doc);
    // The old marker is removed so the next wait sees the new write, not the earlier one.
    std::filesystem::remove(dir.File("got.done"));
    EXPECT_TRUE(OpenBugReportMail("a&b"));
    // The mail link is encoded before it is handed on: '&' in the body arrives as %26.
    EXPECT_EQ(WaitForFile(dir, "got"), "mailto:support@quillomar.invalid?subject=bugreport&body=a%26b");
    SetShellOpenProgram("xdg-open");
}

TEST(GSystem, OpenInShellLogsFailures)
{
    TempDir dir;
    GDebugLog::GetInstance().Open(dir.Path());
    // With an opener that cannot start, the logged failure names the target in brackets, then the
    // opener's path and the system's message.
    SetShellOpenProgram("/nonexistent/opener");
    EXPECT_FALSE(OpenInShell("https://example.invalid/"));
    SetShellOpenProgram("xdg-open");
    // Back on xdg-open, a missing file, an option-like "-n" and an empty target all fail, each
    // logged with its target in brackets.
    EXPECT_FALSE(OpenInShell(dir.File("missing manual.pdf")));
    EXPECT_FALSE(OpenInShell("-n"));
    EXPECT_FALSE(OpenInShell(""));
    GDebugLog::GetInstance().Close();
    std::string errors = dir.Read("debug/errors.txt");
    EXPECT_NE(errors.find("Failed to open [https://example.invalid/]: /nonexistent/opener: No such file"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Failed to open [" + dir.File("missing manual.pdf") + "]: No such file"), std::string::npos);
    EXPECT_NE(dir.Read("debug/debug.txt").find("Failed to open [-n]"), std::string::npos);
}
