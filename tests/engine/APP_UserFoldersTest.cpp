#include "engine/APP_UserFolders.h"

#include <gtest/gtest.h>

#include "support/ErrorLog.h"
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
