#include "engine/APP_UserFolders.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "engine/GFileHelpers.h"
#include "support/ErrorLog.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// A player folder that cannot be made names the folder once, so that the
// player knows which one to look at.
TEST(APP_UserFolders, AFolderThatCannotBeMadeIsNamed)
{
    TempDir dir;
    dir.Write("player/ships", "a file where the designs' folder goes");
    ScopedErrorLog log;
    APP_UserFolders folders;
    EXPECT_FALSE(folders.Create(dir.File("player")));
    EXPECT_EQ(log.Count("Cannot create the folder " + dir.File("player/ships") + " ("), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 1);

    ScopedErrorLog quiet;
    APP_UserFolders fine;
    EXPECT_TRUE(fine.Create(dir.File("other")));
    EXPECT_EQ(quiet.Lines(), 0);
}

// The game moves to its install folder before it makes the player folder: a
// relative QLM_USER_DIR, like a relative --user-dir, names a folder seen from
// where the game was started, never one inside the install folder.
TEST(APP_UserFolders, ARelativePlayerFolderIsSeenFromWhereTheGameStarted)
{
    TempDir dir;
    const std::string start = dir.File("start/sub");
    const std::string install = dir.File("install");
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(install);
    struct Started {
        explicit Started(const std::string& folder) { APP_UserFolders::SetStartFolder(folder); }
        ~Started() { APP_UserFolders::ForgetStartFolder(); }
    } started(start);
    ScopedChdir moved(install);
    {
        ScopedEnv env("QLM_USER_DIR", "player");
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), start + "/player");
        // The option goes first, seen from the same place.
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder("mine"), start + "/mine");
    }
    {
        ScopedEnv env("QLM_USER_DIR", "../../player");
        const std::string folder = APP_UserFolders::ResolveUserFolder("");
        EXPECT_EQ(folder, start + "/../../player");
        APP_UserFolders folders;
        ASSERT_TRUE(folders.Create(folder));
        EXPECT_TRUE(FolderExists(dir.File("player/ships")));
        EXPECT_TRUE(std::filesystem::is_empty(install));
    }
    {
        ScopedEnv env("QLM_USER_DIR", dir.File("elsewhere"));
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), dir.File("elsewhere"));
    }
    // A program that never says where it started reads from where it stands.
    APP_UserFolders::ForgetStartFolder();
    ScopedEnv env("QLM_USER_DIR", "player");
    EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), std::filesystem::current_path().string() + "/player");
}

// Started in a folder since removed, a relative QLM_USER_DIR names nothing:
// it is refused with a line and the default folder serves, never a folder
// seen from the install folder. An absolute one still serves.
TEST(APP_UserFolders, ARelativePlayerFolderFromAFolderSinceRemovedIsRefusedWithALine)
{
    TempDir dir;
    APP_UserFolders::SetStartFolder("");
    ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    {
        ScopedErrorLog log;
        ScopedEnv env("QLM_USER_DIR", "player");
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), dir.File("data") + "/Quillomar");
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder("mine"), "");
        EXPECT_EQ(log.Count("QLM_USER_DIR = player is relative and the folder the game was started in is gone"), 1)
            << log.Text();
    }
    {
        ScopedEnv env("QLM_USER_DIR", dir.File("elsewhere"));
        EXPECT_EQ(APP_UserFolders::ResolveUserFolder(""), dir.File("elsewhere"));
    }
    APP_UserFolders::ForgetStartFolder();
}
