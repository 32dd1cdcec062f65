// Explosion types, the shipped explosion and particle configs, the warm-up of
// spare groups and what one explosion starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/Explosions.h"
#include "battle/GUI_BlastGlare.h"
#include "battle/GUI_DebrisPool.h"
#include "battle/GUI_EffectLog.h"
#include "battle/GUI_ExplosionPlume.h"
#include "battle/GUI_ExplosionConfig.h"
#include "battle/GUI_ParticleConfig.h"
#include "battle/GUI_ParticleEmmiter.h"
#include "battle/GUI_ParticleEmmiterGroup.h"
#include "battle/VisualRandom.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_ShipVisual.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {

// Each test gets freshly loaded particle and explosion configs, an empty emitter-group store, an
// enabled and emptied effect log, empty debris pools and a fixed visual random seed. cwd and log
// are members, so they are built before SetUp and destroyed after TearDown: the game folder stays
// current and errors stay captured for the whole test.
class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadParticleConfigs();
        LoadExplosionConfigs();
        // Groups left by an earlier test would change the spare and active counts these tests
        // assert.
        DeleteAllEmmiterGroups();
        GUI_EffectLog::GetInstance().SetEnabled(true);
        GUI_EffectLog::GetInstance().Clear();
        // The tests count an explosion's debris as the sum of CountAlive over both pools, so both
        // start empty.
        GetDebrisPools().first.Reset();
        GetDebrisPools().second.Reset();
        // A fixed seed makes random choices, such as the kSmall or kSmall2 split, repeat from run
        // to run.
        SeedVisualRandom(3);
    }
    void TearDown() override
    {
        GUI_EffectLog::GetInstance().SetEnabled(false);
        GetDebrisPools().first.Reset();
        GetDebrisPools().second.Reset();
        // Groups are deleted before the configs are cleared, the reverse of the loading order in
        // SetUp.
        DeleteAllEmmiterGroups();
        ClearExplosionConfigs();
        ClearParticleConfigs();
    }
    // Relative data paths such as data/explosions resolve against the built game folder while this
    // is alive.
    ScopedChdir cwd{QLM_GAME_DIR};
    ScopedErrorLog log;
};

TEST_F(ExplosionTest, HullNamesMapToTypesAndUnknownNamesFallBackToSmallOnce)
{
    EXPECT_EQ(FindExplosionType("EXP_FRIGATE"), 0);
    EXPECT_EQ(FindExplosionType(" EXP_FRIGATE"), 0) << "as written after a comma by hand";
    EXPECT_EQ(SIM_ShipVisual::FindExplosionType(" EXP_FRIGATE"), 0);
    EXPECT_EQ(FindExplosionType("EXP_SMALL_ANGLED_DEBRIS"), 16);
    EXPECT_EQ(FindExplosionType("EXP_CRUISER_PLUMECENTER"), 21);
    EXPECT_EQ(FindExplosionType("EXP_NOPE"), Explosions::kSmall);
    EXPECT_EQ(FindExplosionType("EXP_NOPE"), Explosions::kSmall);
    // EXP_NOPE was looked up twice above but is logged only once.
    EXPECT_EQ(log.Count("unknown explosion type"), 1);
    // An empty config name marks a type that starts no config explosion; the other tests skip such
    // types.
    EXPECT_STREQ(ExplosionConfigName(Explosions::kStartBreakup), "");
    EXPECT_STREQ(ExplosionConfigName(Explosions::kShieldImpact), "exp_shieldimpact_lod");
}

// Of all explosion types, sixteen name a config. Each such config exists and lists at least one
// emitter, and each emitter is a BURN or STANDARD particle config. No log lines means loading
// reported nothing.
TEST_F(ExplosionTest, EveryTypesConfigAndEveryEmitterItNamesShips)
{
    int configs = 0;
    for (int type = 0; type < Explosions::kTypeCount; ++type) {
        const std::string name = ExplosionConfigName(type);
        if (name.empty())
            continue;
        ++configs;
        const GUI_ExplosionConfig* config = FindExplosionConfig(name);
        ASSERT_NE(config, nullptr) << name;
        EXPECT_FALSE(config->emitterNames.empty()) << name;
        for (const std::string& emitter : config->emitterNames) {
            const GUI_ParticleConfig* particles = FindParticleConfig(emitter);
            ASSERT_NE(particles, nullptr) << emitter;
            EXPECT_TRUE(particles->Type == "BURN" || particles->Type == "STANDARD") << emitter;
        }
    }
    EXPECT_EQ(configs, 16);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

TEST_F(ExplosionTest, TheWarmUpBuilds216GroupsAndTheTopUpKeepsFourSparesPerConfig)
{
    EXPECT_EQ(PrewarmExplosionGroups(), 216);
    EXPECT_EQ(CountSpareEmmiterGroups("exp_small"), 80 + 16); // type 13 shares it
    EXPECT_EQ(CountSpareEmmiterGroups("exp_frigate"), 8);
    // The optional second argument caps the count: a cap of 4 stops at 4, while a cap of 9 returns
    // the real 8.
    EXPECT_EQ(CountSpareEmmiterGroups("exp_frigate", 4), 4) << "counting stops at the limit";
    EXPECT_EQ(CountSpareEmmiterGroups("exp_frigate", 9), 8);
    EXPECT_EQ(CountActiveEmmiterGroups(), 0);
    EXPECT_TRUE(IsEmmiterGroupReuseOn());

    int made = 0;
    while (TopUpExplosionGroups())
        ++made;
    // Eight configs have no spares after the warm-up: four each, one per call.
    EXPECT_EQ(made, 8 * 4);
    // After topping up, every type that names a config has at least four spares.
    for (int type = 0; type < Explosions::kTypeCount; ++type)
        if (*ExplosionConfigName(type)) {
            EXPECT_GE(CountSpareEmmiterGroups(ExplosionConfigName(type)), 4) << type;
        }
    // With every config at four or more spares, another call builds nothing and returns false.
    EXPECT_FALSE(TopUpExplosionGroups());

    // An explosion takes one spare; with three left the top-up works again.
    for (int i = 0; i < 4; ++i)
        SpawnExplosion(Explosions::kShieldImpact, nullptr, 0, 0, 0, 0);
    // Four shield impacts took the config's four spares, leaving none.
    EXPECT_EQ(CountSpareEmmiterGroups("exp_shieldimpact_lod"), 0);
    EXPECT_TRUE(TopUpExplosionGroups());
    // One call adds one group, not four, matching the one-per-call count of the loop above.
    EXPECT_EQ(CountSpareEmmiterGroups("exp_shieldimpact_lod"), 1);
}

TEST_F(ExplosionTest, TypeTenShowsNothingAndTypeFourIsTheSecondKindAboutHalfTheTime)
{
    SpawnExplosion(Explosions::kStartBreakup, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(CountAllEmmiterGroups(), 0);
    int second = 0;
    for (int i = 0; i < 200; ++i) {
        SpawnExplosion(Explosions::kSmall, nullptr, 0, 0, 0, 0);
        for (const GUI_EffectRecord& r : GUI_EffectLog::GetInstance().GetRecords())
            second += r.kind == "explosion" && r.type == Explosions::kSmall2 ? 1 : 0;
        GUI_EffectLog::GetInstance().Clear();
        ClearEmmiterGroupLists(); // back to the spares: two groups serve them all
    }
    // Bounds of 70 and 130 around the expected 100 of 200 accept the seeded draw without pinning
    // an exact count.
    EXPECT_GT(second, 70);
    EXPECT_LT(second, 130);
    EXPECT_EQ(CountAllEmmiterGroups(), 2);
    // Types 4 and 5 throw their six pieces of debris in code as well.
    GetDebrisPools().first.Reset();
    GetDebrisPools().second.Reset();
    SpawnExplosion(Explosions::kSmall, nullptr, 0, 0, 0, 0);
    // A single kSmall spawn after emptying both pools throws exactly six pieces.
    EXPECT_EQ(GetDebrisPools().first.CountAlive() + GetDebrisPools().second.CountAlive(), 6);
}

TEST_F(ExplosionTest, AConfigUsesAtMostEightEmittersAndAMissingOneKeepsTheCodePart)
{
    auto* nine = new GUI_ExplosionConfig();
    // The first argument holds the [config] text and the second holds nine emitter lines, indices
    // 0 to 8.
    nine->ReadText("ConfigName = nine\n", "0=exp_small_fire\n1=exp_small_fire\n2=exp_small_fire\n3=exp_small_fire\n"
                                          "4=exp_small_fire\n5=exp_small_fire\n6=exp_small_fire\n7=exp_small_fire\n"
                                          "8=exp_small_fire\n");
    GUI_ParticleEmmiterGroup* group = CreateExplosionEffect("nine", 0, 0, 0, 0);
    ASSERT_NE(group, nullptr);
    // Index 7 is the eighth emitter, the last one a config may use.
    EXPECT_NE(group->GetEmmiter(7), nullptr);
    EXPECT_FALSE(group->IsEmpty());

    // Without its config the small explosion still throws its debris, and the
    // missing name is logged once however often it is asked for.
    ClearExplosionConfigs();
    auto* other = new GUI_ExplosionConfig();
    other->ConfigName = "other";
    SpawnExplosion(Explosions::kDestructionPlaced, nullptr, 0, 0, 0, 0);
    SpawnExplosion(Explosions::kDestructionPlaced, nullptr, 0, 0, 0, 0);
    // Two kDestructionPlaced spawns give 24 pieces, twelve each, although their config is gone.
    EXPECT_EQ(GetDebrisPools().first.CountAlive() + GetDebrisPools().second.CountAlive(), 24);
    // Both spawns look up the missing exp_small, yet the failure is logged once.
    EXPECT_EQ(log.Count("Failed to find exp_small"), 1);
}

TEST_F(ExplosionTest, AnExplosionWithoutAParentPlaysOutAndReturnsToTheSpares)
{
    // The glare and the plumes follow a ship: without one they are skipped.
    SpawnExplosion(17, nullptr, 10, 10, 0, 0);
    SpawnExplosion(14, nullptr, 10, 10, 0, 0);
    EXPECT_TRUE(GetBlastGlares().empty());
    EXPECT_TRUE(GetPlumes().empty());
    SpawnExplosion(Explosions::kShieldImpact, nullptr, 10, 10, 0, 0);
    ASSERT_EQ(CountActiveEmmiterGroups(), 1);
    auto& clock = SIM_BattleClock::GetInstance();
    // Each frame sets a 16 frame time, draws the groups that have no parent and releases finished
    // ones. The 600-frame cap only ends the loop if the group never finishes, and the expectation
    // below then fails.
    for (int frame = 0; frame < 600 && CountActiveEmmiterGroups() > 0; ++frame) {
        clock.SetFrameTime(16.0f);
        DrawOrphanEmmiterGroups();
        ReleaseFinishedEmmiterGroups();
    }
    // The reset keeps the frame time set here from carrying into later tests.
    clock.ResetForBattle();
    EXPECT_EQ(CountActiveEmmiterGroups(), 0);
    // The finished group returns to the spares, so its config has exactly one again.
    EXPECT_EQ(CountSpareEmmiterGroups("exp_shieldimpact_lod"), 1);
}

} // namespace

// Explosion files that give no explosion (empty, random, UTF-16, without
// their name) are each named with what was wrong, and the explosion they
// should have held is missed with the files left out named.
TEST_F(ExplosionTest, ADamagedExplosionFileIsNamedWithWhatWasWrong)
{
    TempDir folder;
    // The temporary folder is made current so loading sees only the five files written here.
    ScopedChdir cwd(folder.Path());
    std::filesystem::create_directories("data/explosions");
    const std::string text = "[config]\r\nConfigName = exp_frigate\r\n[emmiters]\r\n0 = smallexp2_smoke\r\n";
    // FF FE followed by each character and a zero byte is UTF-16 little-endian for this ASCII
    // text.
    std::string utf16 = "\xFF\xFE";
    for (char c : text)
        utf16 += std::string(1, c) + '\0';
    std::string random(512, '\0');
    // Each byte falls in 1 to 251, so the file holds no zero byte, and the fixed formula gives the
    // same bytes on every run.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919u + 13u) % 251u + 1u);
    const std::pair<const char*, std::string> files[] = {
        {"data/explosions/exp_frigate.txt", utf16},
        {"data/explosions/empty.txt", ""},
        {"data/explosions/random.txt", random},
        {"data/explosions/nameless.txt", "[config]\nMinZoomLOD = 0\n"},
        {"data/explosions/exp_small.txt", "\xEF\xBB\xBF[config]\nConfigName = exp_small\n"},
    };
    for (const auto& [path, bytes] : files)
        std::ofstream(path, std::ios::binary) << bytes;
    LoadExplosionConfigs();
    EXPECT_EQ(log.Count("data/explosions/exp_frigate.txt: not plain text (UTF-16 or binary), it must be saved as "
                        "UTF-8, no explosion read from it"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("data/explosions/empty.txt: empty, no explosion read from it"), 1);
    EXPECT_EQ(log.Count("data/explosions/random.txt: no [config] section (damaged or not an explosion file)"), 1);
    EXPECT_EQ(log.Count("data/explosions/nameless.txt: no ConfigName in [config], nothing can name it"), 1);
    // exp_small.txt begins with the UTF-8 mark EF BB BF and must still load.
    EXPECT_NE(FindExplosionConfig("exp_small"), nullptr) << "a UTF-8 mark before the text is no damage";
    EXPECT_EQ(FindExplosionConfig("exp_frigate"), nullptr);
    // A later lookup of the dropped exp_frigate names the file that was left out and the reason.
    EXPECT_EQ(log.Count("Failed to find exp_frigate (data/explosions/exp_frigate.txt was left out at load: not plain "
                        "text (UTF-16 or binary)"),
              1)
        << log.Text();
    EXPECT_EQ(FindExplosionConfig("exp_other"), nullptr);
    // For a name no file gave, the message gives the number of files left out, four here (all but
    // exp_small), then the first of them.
    EXPECT_EQ(log.Count("Failed to find exp_other (explosion files left out at load: 4, the first: "), 1) << log.Text();
    ClearExplosionConfigs();
}

// A particle config no file has is told with the explosion file whose line
// named it, so that a modder knows where to look; once per name and file.
TEST_F(ExplosionTest, AParticleConfigNoFileHasIsToldWithTheExplosionFileThatNamedIt)
{
    TempDir folder;
    ScopedChdir cwd(folder.Path());
    folder.Write("data/explosions/exp_named.txt",
                 "[config]\nConfigName = exp_named\n[emmiters]\n0 = no_such_particles\n");
    LoadExplosionConfigs();
    // Both creations succeed although the particle config is missing; the two attempts must still
    // produce only one log line.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(CreateExplosionEffect("exp_named", 10.0f, 20.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(log.Count("Particle config not found: no_such_particles (named in data/explosions/exp_named.txt "
                        "[emmiters])"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("Particle config not found"), 1) << log.Text();
    // Groups are deleted before the configs are cleared, the same order as TearDown.
    DeleteAllEmmiterGroups();
    ClearExplosionConfigs();
}
