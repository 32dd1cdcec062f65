/*
 * Tests how races are read from data/races: their order by gui id, lookup by name, crew names
 * handed out in turn, lock state, turret lines and sprites, and what the error log is told about
 * lines that are not read. Each fixture test writes its own race files into a temporary folder and
 * changes into it, because LoadAll and Find read the relative data/races path. The fixture frees
 * every race before and after each test, so no race read by one test is seen by the next. The last
 * test before the turret-frame test reads the shipped race files from the source folder instead.
 */
#include "sim/SIM_Race.h"
#include "engine/CTexturedSprite.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "sim/SIM_Unlockable.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include "engine/GRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {
class RaceFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes any shuffle draw the same numbers on every run.
        QlmSrand(1234);
        // Loading again does nothing while the list holds races, so the list must be emptied
        // before this test's files can be read.
        SIM_Race::FreeAll();
    }
    void TearDown() override
    {
        SIM_Race::FreeAll();
        // The query set in one test captures a local set by reference; clearing it keeps later
        // tests from calling into a set that no longer exists.
        SIM_Unlockable::SetUnlockedQuery(nullptr);
    }
    // extraConfig is pasted in directly after the name line, so each of its lines must end with a
    // newline; rest defaults to a single crew name.
    void WriteRace(const std::string& file, const std::string& name, const std::string& extraConfig,
                   const std::string& rest = "[crew]\nc = Solo\n")
    {
        m_dir.Write("data/races/" + file, "[config]\nname = " + name + "\n" + extraConfig + rest);
    }
    TempDir m_dir;
};
} // namespace

// Expected order is delta (-1), alpha and charlie (both 5, alpha kept first), bravo (no guiid,
// read as 99) and echo (150).
TEST_F(RaceFolder, SortsByGuiIdStablyWithMissingIdsAt99)
{
    WriteRace("a.txt", "alpha", "guiid = 5\n");
    WriteRace("b.txt", "bravo", "");
    WriteRace("c.txt", "charlie", "guiid = 5\n");
    WriteRace("d.txt", "delta", "guiid = -1\n");
    WriteRace("e.txt", "echo", "guiid = 150\n");
    ScopedChdir cd(m_dir.Path());
    SIM_Race::LoadAll();
    const auto& list = SIM_Race::GetList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->GetName(), "delta");
    EXPECT_EQ(list[1]->GetName(), "alpha");
    EXPECT_EQ(list[2]->GetName(), "charlie");
    EXPECT_EQ(list[3]->GetName(), "bravo");
    EXPECT_EQ(list[3]->GetGuiId(), 99);
    EXPECT_EQ(list[4]->GetName(), "echo");

    // Loading again while the list holds races changes nothing.
    SIM_Race::LoadAll();
    EXPECT_EQ(SIM_Race::GetList().size(), 5u);
}

// Find matches the name exactly, so "Korrath" is not "korrath"; FindOrDefault gives the race named
// federation for an empty or unknown name.
TEST_F(RaceFolder, FindIsExactAndFallsBackToTheDefaultRaceOnlyWhenAsked)
{
    WriteRace("f.txt", "federation", "");
    WriteRace("k.txt", "korrath", "");
    ScopedChdir cd(m_dir.Path());
    EXPECT_NE(SIM_Race::Find("korrath"), nullptr); // loads on first use
    EXPECT_EQ(SIM_Race::Find("Korrath", false), nullptr);
    EXPECT_EQ(SIM_Race::FindOrDefault("")->GetName(), "federation");
    EXPECT_EQ(SIM_Race::FindOrDefault("nobody")->GetName(), "federation");
    EXPECT_EQ(SIM_Race::FindOrDefault("korrath")->GetName(), "korrath");
}

// The first three calls give each name once; the next three repeat them in the same order.
TEST_F(RaceFolder, CrewNamesCycleInTheirShuffledOrder)
{
    WriteRace("a.txt", "alpha", "", "[crew]\nc = One\nc = Two\nc = Three\n");
    ScopedChdir cd(m_dir.Path());
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i)
        first.push_back(race->GetNextCrewName());
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"One", "Two", "Three"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(race->GetNextCrewName(), first[static_cast<size_t>(i)]);
}

// A file with no [crew] section still loads, and each call gives an empty name.
TEST_F(RaceFolder, RaceWithoutCrewGivesEmptyNamesInsteadOfFailing)
{
    WriteRace("a.txt", "alpha", "", "");
    ScopedChdir cd(m_dir.Path());
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetNextCrewName(), "");
    EXPECT_EQ(race->GetNextCrewName(), "");
}

// alpha has an unlock texture and cost in its file but lockable = 0, so its icon is empty and it
// is never locked; bravo is lockable and locked until the query says it is unlocked.
TEST_F(RaceFolder, UnlockFieldsComeFromTheFileAndTextureOnlyWhenLockable)
{
    WriteRace("a.txt", "alpha", "lockable = 0\nunlockcost = 7\nunlock_texture = a.dds\n");
    WriteRace("b.txt", "bravo", "lockable = 1\nunlockcost = 40\nunlock_texture = b.dds\n");
    std::set<std::string> unlocked;
    SIM_Unlockable::SetUnlockedQuery([&](const std::string& n) { return unlocked.count(n) > 0; });
    ScopedChdir cd(m_dir.Path());
    SIM_Race::LoadAll();
    SIM_Race* a = SIM_Race::Find("alpha");
    SIM_Race* b = SIM_Race::Find("bravo");
    EXPECT_EQ(a->GetUnlockable()->GetIconTexture(), "");
    EXPECT_FALSE(a->IsLocked());
    EXPECT_EQ(b->GetUnlockable()->GetIconTexture(), "b.dds");
    EXPECT_EQ(b->GetUnlockable()->GetUnlockCost(), 40);
    EXPECT_EQ(b->GetUnlockable()->GetKind(), SIM_Unlockable::RACE);
    EXPECT_TRUE(b->IsLocked());
    // Only unlocked races are counted, so bravo is left out here.
    EXPECT_EQ(SIM_Race::CountSelectableRaces(), 1);
    unlocked.insert("bravo");
    // The lock state changes only after RefreshAll asks the query again.
    SIM_Unlockable::RefreshAll();
    EXPECT_FALSE(b->IsLocked());
    EXPECT_EQ(SIM_Race::CountSelectableRaces(), 2);
}

TEST_F(RaceFolder, TurretMappingAndMessages)
{
    // A turret line reads as mapping, texture, frame split at commas, with the spaces around each
    // part dropped.
    WriteRace("a.txt", "alpha", "",
              "[turrets]\nturret_laser = laser_a  , sheet.dds , 3\n[crew]\nc = X\n"
              "[victory_messages]\nm = We won\n");
    ScopedChdir cd(m_dir.Path());
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetTurretMapping("turret_laser"), "laser_a");
    const SIM_Race::Turret* t = race->FindTurret("turret_laser");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, "sheet.dds");
    EXPECT_EQ(t->frame, 3);
    EXPECT_EQ(race->GetTurretMapping("turret_unknown"), "");
    // The working picture at the frame, the wrecked one 32 frames on, of 64.
    CTexturedSprite working, wrecked, frame3, frame35;
    race->CreateTurretSprite("turret_laser", working, wrecked);
    frame3.SetFrame(3, 64);
    frame35.SetFrame(35, 64);
    EXPECT_EQ(working.GetTextureName(), "sheet.dds");
    EXPECT_EQ(wrecked.GetTextureName(), "sheet.dds");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(working.m_vertices[i].u, frame3.m_vertices[i].u);
        EXPECT_FLOAT_EQ(working.m_vertices[i].v, frame3.m_vertices[i].v);
        EXPECT_FLOAT_EQ(wrecked.m_vertices[i].u, frame35.m_vertices[i].u);
        EXPECT_FLOAT_EQ(wrecked.m_vertices[i].v, frame35.m_vertices[i].v);
    }
    CTexturedSprite untouched, alsoUntouched;
    // An unknown turret leaves both sprites as they were, with no texture.
    race->CreateTurretSprite("turret_unknown", untouched, alsoUntouched);
    EXPECT_EQ(untouched.GetTextureName(), "");
    EXPECT_EQ(alsoUntouched.GetTextureName(), "");
    EXPECT_EQ(race->GetVictoryMessages(), "We won");
    // No [defeat_messages] section gives an empty text.
    EXPECT_EQ(race->GetDefeatMessages(), "");
}

// What a race file holds that no reader takes is told once, when the race
// is read: sections a race file does not have (a misspelt message section),
// and list lines without a text after '=', which would be said as nothing.
TEST_F(RaceFolder, LinesNoReaderTakesAreToldOnceAndNoEmptyMessageIsSaid)
{
    // In alpha the crew line NoText and the victory lines "Well fought" and "m =" have no text
    // after '='; [victory_mesages] and [extra] are sections a race file does not have.
    WriteRace("a.txt", "alpha", "",
              "[crew]\nc = Solo\nNoText\n"
              "[victory_messages]\nWell fought\nm = We won\nm =\n"
              "[defeat_messages]\nm = We lost\n"
              "[victory_mesages]\nm = Never said\n"
              "; a note for the modder\n"
              "[extra]\nx = 1\n");
    WriteRace("b.txt", "bravo", "", "[crew]\nc = Pair\n[victory_messages]\nm = Done\n");
    ScopedChdir cd(m_dir.Path());
    ScopedErrorLog log;
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    // Finding alpha a second time must not read the file again, or each warning would be counted
    // twice.
    ASSERT_NE(SIM_Race::Find("alpha"), nullptr);
    EXPECT_EQ(race->GetCrew(), (std::vector<std::string>{"Solo"}));
    // Twenty draws never give an empty message, so the empty "m =" was not kept.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(race->GetVictoryMessages(), "We won");
    EXPECT_EQ(race->GetDefeatMessages(), "We lost");
    EXPECT_EQ(log.Count("data/races/a.txt: 4 lines outside the sections of a race file (the first: "
                        "[victory_mesages]), not read"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("data/races/a.txt [crew]: 1 lines without a text after '=', not read (the first: NoText)"), 1)
        << log.Text();
    EXPECT_EQ(log.Count("data/races/a.txt [victory_messages]: 2 lines without a text after '=', not read (the "
                        "first: Well fought)"),
              1)
        << log.Text();
    // Three lines in all: one for the sections and one each for [crew] and [victory_messages].
    EXPECT_EQ(log.Lines(), 3) << "the whole file b.txt says nothing: " << log.Text();
}

// A race's name is what hulls, options and saves name it by: a path or a
// control character is none. A race so named is told with its file and
// left out; the others stay.
TEST_F(RaceFolder, ARaceNamedByAPathOrAControlCharacterIsLeftOutWithItsFile)
{
    // Spaces, dashes, dots and a trailing space are allowed; only "." and ".." are refused among
    // all-dot names.
    for (const char* name : {"korrath", "Kor-rath 2", "k.r", "...", "korrath "})
        EXPECT_TRUE(SIM_Race::IsRaceName(name)) << name;
    // Refused: the empty name, "." and "..", either slash, and the control characters 0x01, 0x1f
    // and 0x7f.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "../korrath", "k\x01r", "k\x1fr", "k\x7fr"})
        EXPECT_FALSE(SIM_Race::IsRaceName(name)) << name;
    // bravo is named by a path and charlie by nothing, so only alpha is kept and each of the other
    // two is logged once.
    WriteRace("a.txt", "alpha", "");
    WriteRace("b.txt", "../bravo", "");
    WriteRace("c.txt", "", "");
    ScopedChdir cd(m_dir.Path());
    ScopedErrorLog log;
    SIM_Race::LoadAll();
    ASSERT_EQ(SIM_Race::GetList().size(), 1u);
    EXPECT_EQ(SIM_Race::GetList().front()->GetName(), "alpha");
    EXPECT_EQ(log.Count("data/races/b.txt [config] name = ../bravo: not a race's name (empty, a path or a control "
                        "character), the race left out"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("data/races/c.txt [config] name = : not a race's name"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 2) << log.Text();
}

TEST_F(RaceFolder, BrokenNumbersReadAsZero)
{
    // "lots" reads as 0, "12abc" reads as its leading 12, and a number too large for an int is
    // held at a positive value.
    WriteRace("a.txt", "alpha", "guiid = lots\ndebrisenduv = 12abc\nescapepodid = " + std::string(200, '9') + "\n");
    ScopedChdir cd(m_dir.Path());
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetGuiId(), 0);
    EXPECT_EQ(race->GetDebrisEndUV(), 12);
    EXPECT_GT(race->GetEscapePodId(), 0); // saturated, not wrapped
}

// This test uses no fixture and no temporary folder, so it frees the races itself, reads the
// shipped files from the source folder and clears the ship name lists when done.
TEST(SIM_RaceContent, ShippedRacesAreCompleteAndNameTheirShipNameLists)
{
    SIM_Race::FreeAll();
    ScopedChdir cd(QLM_SOURCE_DIR);
    SIM_Race::LoadAll();
    // The ship name lists must be loaded before each race's default list can be looked up below.
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    const auto& list = SIM_Race::GetList();
    ASSERT_GE(list.size(), 2u);
    // The default race comes first in the list and cannot be locked; korrath can be, with a cost
    // above zero.
    EXPECT_EQ(list[0]->GetName(), SIM_Race::kDefaultRace);
    EXPECT_FALSE(list[0]->GetUnlockable()->IsLockable());
    SIM_Race* korrath = SIM_Race::Find("korrath");
    ASSERT_NE(korrath, nullptr);
    EXPECT_TRUE(korrath->GetUnlockable()->IsLockable());
    EXPECT_GT(korrath->GetUnlockable()->GetUnlockCost(), 0);
    for (SIM_Race* race : list) {
        EXPECT_FALSE(race->GetCrew().empty()) << race->GetName();
        EXPECT_FALSE(race->GetTurrets().empty()) << race->GetName();
        EXPECT_FALSE(race->GetVictoryMessages().empty()) << race->GetName();
        EXPECT_FALSE(race->GetDefeatMessages().empty()) << race->GetName();
        // A battle also ends with one side withdrawing or below the end-of-
        // battle share, ships still afloat: no message may say a fleet was
        // destroyed or lost.
        for (int draw = 0; draw < 64; ++draw)
            for (const std::string& message : {race->GetVictoryMessages(), race->GetDefeatMessages()})
                for (const char* claim : {"destroyed", "lost", "wiped out", "annihilated"})
                    EXPECT_EQ(message.find(claim), std::string::npos) << race->GetName() << ": " << message;
        // Each race's default names must name a list the ship name generator has loaded.
        EXPECT_NE(SIM_ShipNameGenerator::GetInstance().FindList(race->GetDefaultNames()), nullptr) << race->GetName();
    }
    SIM_ShipNameGenerator::GetInstance().Clear();
    SIM_Race::FreeAll();
}

// A turret's frame is one of the 32 working frames of its 64-frame sheet:
// 0 and 31 stay, past either end it is held there and told with the file,
// so the wreck 32 frames on stays on the sheet whatever the file says.
TEST_F(RaceFolder, ATurretFrameStaysAmongTheWorkingFramesAndIsToldWhereMoved)
{
    // Frames 0 and 31 stay as written; 32 and the int maximum are held to 31, and -1 to 0.
    WriteRace("a.txt", "alpha", "",
              "[turrets]\nt0 = s, sheet.dds, 0\nt31 = s, sheet.dds, 31\nt32 = s, sheet.dds, 32\n"
              "tlow = s, sheet.dds, -1\ntmax = s, sheet.dds, 2147483647\n[crew]\nc = X\n");
    ScopedChdir cd(m_dir.Path());
    ScopedErrorLog log;
    SIM_Race* race = SIM_Race::Find("alpha");
    ASSERT_NE(race, nullptr);
    const std::pair<const char*, int> frames[] = {{"t0", 0}, {"t31", 31}, {"t32", 31}, {"tlow", 0}, {"tmax", 31}};
    for (const auto& [name, frame] : frames) {
        const SIM_Race::Turret* t = race->FindTurret(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->frame, frame) << name;
    }
    // A single summary line counts the three moved values, and each moved value is also told with
    // the frame it was given.
    EXPECT_EQ(log.Count("data/races/a.txt [turrets]: 3 values outside what they mean, held to it: "), 1) << log.Text();
    for (const char* told : {"t32 frame = 32 (out of range 0..31, 31 used)", "tlow frame = -1 (out of range 0..31, 0 used)",
                             "tmax frame = 2147483647 (out of range 0..31, 31 used)"})
        EXPECT_EQ(log.Count(told), 1) << told << "\n" << log.Text();
    // The wreck of the last working frame is the sheet's last.
    CTexturedSprite working, wrecked, last;
    // tmax is held to frame 31, so its wreck is 31 + 32 = 63, the last frame of the sheet.
    race->CreateTurretSprite("tmax", working, wrecked);
    last.SetFrame(63, 64);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(wrecked.m_vertices[i].u, last.m_vertices[i].u);
}
