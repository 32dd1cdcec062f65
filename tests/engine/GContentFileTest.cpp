#include "engine/GContentFile.h"

#include "engine/GFileList.h"
#include "engine/GSafeFile.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class ContentFile : public ::testing::Test {
protected:
    void SetUp() override { GContentFile::ForgetBackups(); }
    void TearDown() override
    {
        GSafeFile::InjectFailure(0);
        GContentFile::ForgetBackups();
    }
    TempDir m_dir;
    ScopedErrorLog m_log;
};

} // namespace

// The file a run replaces first is kept once beside it; later saves of the
// run keep that copy, and the next run's first save keeps what it replaces.
TEST_F(ContentFile, TheFileReplacedFirstInARunIsKeptOnceBesideIt)
{
    const std::string path = m_dir.Write("hulls/hull.txt", "shipped\n");
    GContentFile::Result first = GContentFile::Write(path, "edit one\n");
    ASSERT_TRUE(first.saved) << first.reason;
    EXPECT_EQ(first.backupPath, path + ".bak");
    EXPECT_EQ(m_dir.Read("hulls/hull.txt"), "edit one\n");
    EXPECT_EQ(m_dir.Read("hulls/hull.txt.bak"), "shipped\n");

    const GContentFile::Result second = GContentFile::Write(path, "edit two\n");
    ASSERT_TRUE(second.saved);
    EXPECT_EQ(second.backupPath, "") << "one copy a run";
    EXPECT_EQ(m_dir.Read("hulls/hull.txt"), "edit two\n");
    EXPECT_EQ(m_dir.Read("hulls/hull.txt.bak"), "shipped\n");

    // The next run (the game started again).
    GContentFile::ForgetBackups();
    const GContentFile::Result next = GContentFile::Write(path, "edit three\n");
    ASSERT_TRUE(next.saved);
    EXPECT_EQ(next.backupPath, path + ".bak");
    EXPECT_EQ(m_dir.Read("hulls/hull.txt.bak"), "edit two\n");

    // A file that was not there replaces nothing: no copy of it.
    const GContentFile::Result made = GContentFile::Write(m_dir.File("hulls/new.txt"), "new\n");
    ASSERT_TRUE(made.saved);
    EXPECT_EQ(made.backupPath, "");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("hulls/new.txt.bak")));

    // The copies are no content: the game's "*.txt" masks do not list them.
    GFileList list;
    list.FindFiles(m_dir.File("hulls/*.txt"));
    EXPECT_EQ(list.names.size(), 2u);
    for (const std::string& name : list.names)
        EXPECT_EQ(name.find(".bak"), std::string::npos) << name;
}

// A folder that refuses writing (an installed game's) is told as such and
// nothing changes, the copy included; any other failure gives its reason.
TEST_F(ContentFile, AFolderThatCannotBeWrittenIsToldAndNothingChanges)
{
    const std::string path = m_dir.Write("deployments/s/aifleet_easy.txt", "shipped\n");
    for (int error : {EACCES, EROFS, EPERM}) {
        GSafeFile::InjectFailure(error);
        const GContentFile::Result refused = GContentFile::Write(path, "edited\n");
        EXPECT_FALSE(refused.saved);
        EXPECT_TRUE(refused.folderNotWritable) << error;
        EXPECT_EQ(refused.backupPath, "");
        EXPECT_EQ(m_dir.Read("deployments/s/aifleet_easy.txt"), "shipped\n");
        EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    }
    GSafeFile::InjectFailure(ENOSPC);
    const GContentFile::Result full = GContentFile::Write(path, "edited\n");
    EXPECT_FALSE(full.saved);
    EXPECT_FALSE(full.folderNotWritable);
    EXPECT_EQ(full.reason, "No space left on device");
    EXPECT_EQ(m_dir.Read("deployments/s/aifleet_easy.txt"), "shipped\n");
    GSafeFile::InjectFailure(0);

    // The folder's own rights, as a player meets an installed game's (the
    // super-user writes anywhere, so only another user can see it refused).
    if (geteuid() != 0) {
        std::filesystem::permissions(m_dir.File("deployments/s"), std::filesystem::perms::owner_read |
                                                                      std::filesystem::perms::owner_exec);
        const GContentFile::Result locked = GContentFile::Write(path, "edited\n");
        std::filesystem::permissions(m_dir.File("deployments/s"), std::filesystem::perms::owner_all);
        EXPECT_FALSE(locked.saved);
        EXPECT_TRUE(locked.folderNotWritable);
        EXPECT_EQ(m_dir.Read("deployments/s/aifleet_easy.txt"), "shipped\n");
    }

    // Saved once the folder takes it, the shipped file kept.
    const GContentFile::Result saved = GContentFile::Write(path, "edited\n");
    ASSERT_TRUE(saved.saved) << saved.reason;
    EXPECT_EQ(m_dir.Read("deployments/s/aifleet_easy.txt.bak"), "shipped\n");
}

// A scenario's first AI fleet: its folder is made beside the others; a path
// whose parent folder is missing too makes nothing and says why.
TEST_F(ContentFile, AMissingFolderIsMadeOnlyWhereItsParentStands)
{
    m_dir.Write("deployments/shipped/aifleet_easy.txt", "shipped\n");
    const GContentFile::Result made = GContentFile::Write(m_dir.File("deployments/new1/aifleet_easy.txt"), "new\n");
    ASSERT_TRUE(made.saved) << made.reason;
    EXPECT_EQ(made.backupPath, "");
    EXPECT_EQ(m_dir.Read("deployments/new1/aifleet_easy.txt"), "new\n");

    const GContentFile::Result stray =
        GContentFile::Write(m_dir.File("deployments/missing/deeper/aifleet_easy.txt"), "new\n");
    EXPECT_FALSE(stray.saved);
    EXPECT_FALSE(stray.folderNotWritable);
    EXPECT_EQ(stray.reason, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("deployments/missing")));
    EXPECT_EQ(m_log.Count("its folder could not be made"), 1);
}

// What is in the file's place and cannot be read to keep is not replaced.
TEST_F(ContentFile, WhatCannotBeKeptIsNotReplaced)
{
    std::filesystem::create_directories(m_dir.File("hulls/hull.txt"));
    const GContentFile::Result result = GContentFile::Write(m_dir.File("hulls/hull.txt"), "edited\n");
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.File("hulls/hull.txt")));
}
