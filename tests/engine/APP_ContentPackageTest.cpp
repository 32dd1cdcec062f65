/*
 * Tests APP_ContentPackage on package folders built in temporary directories. Load scans
 * data/packages relative to the current directory, so each test first moves there with
 * ScopedChdir. The tests cover which files count as packages, case-sensitive name lookup,
 * reloading, the empty case, and campaign strings joining the global string table.
 */
#include "engine/APP_ContentPackage.h"
#include "engine/GHashTable.h"
#include "support/ExpectedAssertions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(APP_ContentPackage, ListsPackagesWithoutCampaign)
{
    TempDir dir;
    dir.Write("data/packages/base.pkg", "[config]\nname = base\nuiname = Quillomar\n");
    dir.Write("data/packages/extra.pkg", "[config]\nname = extra\nuiname = Extra Ships\n");
    // It has no [config] section, so it is left out, while notes.txt is left out despite having
    // one because it is not a .pkg.
    dir.Write("data/packages/broken.pkg", "[other]\nname = nope\n");
    dir.Write("data/packages/notes.txt", "[config]\nname = notapackage\n");
    ScopedChdir cd(dir.Path());
    APP_ContentPackage packages;
    packages.Load();
    ASSERT_EQ(packages.GetPackages().size(), 2u);
    EXPECT_EQ(packages.GetPackages()[0].name, "base");
    EXPECT_EQ(packages.GetPackages()[0].uiName, "Quillomar");
    EXPECT_TRUE(packages.HasPackage("extra"));
    EXPECT_FALSE(packages.HasPackage("Extra"));
    EXPECT_FALSE(packages.HasPackage("nope"));
    EXPECT_FALSE(packages.HasCampaign());

    // A second Load replaces the list rather than appending to it, so the count stays 2, not 4.
    packages.Load();
    EXPECT_EQ(packages.GetPackages().size(), 2u) << "reloading starts afresh";
}

TEST(APP_ContentPackage, NoPackagesLeavesTheListEmpty)
{
    TempDir dir;
    ScopedChdir cd(dir.Path());
    APP_ContentPackage packages;
    // Content without a package is a fault the assertion reports.
    ExpectedAssertions noPackage;
    // Load runs inside the ExpectedAssertions scope so that the assertion it raises is counted
    // here.
    packages.Load();
    EXPECT_EQ(noPackage.Count(), 1);
    EXPECT_TRUE(packages.GetPackages().empty());
    EXPECT_FALSE(packages.HasPackage("base"));
}

TEST(APP_ContentPackage, CampaignStringsJoinTheStringTable)
{
    TempDir dir;
    dir.Write("data/packages/base.pkg", "[config]\nname = base\nuiname = Quillomar\n");
    dir.Write("data/strings.ini", "[strings]\nMENU_PLAY = Play\n");
    dir.Write("campaign/data/campaign_strings.txt", "[strings]\nCAMPAIGN_ONLY_KEY = Conquer the sector\n");
    ScopedChdir cd(dir.Path());
    // The string table is global, so it is reset so that keys loaded by earlier tests cannot
    // decide the lookups below.
    GetStringTable().Reset(); // whatever an earlier test loaded
    APP_ContentPackage packages;
    packages.Load();
    EXPECT_TRUE(packages.HasCampaign());
    EXPECT_STREQ(GetStringTable().Lookup("CAMPAIGN_ONLY_KEY"), "Conquer the sector");
    EXPECT_STREQ(GetStringTable().Lookup("MENU_PLAY"), "Play");
}

TEST(APP_ContentPackage, ShippedBasePackage)
{
    ScopedChdir cd(QLM_SOURCE_DIR);
    APP_ContentPackage packages;
    packages.Load();
    EXPECT_TRUE(packages.HasPackage("base"));
}
