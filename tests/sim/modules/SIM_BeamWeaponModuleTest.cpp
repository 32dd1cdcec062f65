/*
 * Checks the beam weapon module on ships built by ModuleTestWorld. A beam reads its figures from
 * its type, ChooseTarget picks a target, and Fire rolls a hit or a miss. Each Update then advances
 * the beam, so pending damage lands after the fire delay, the beam fades out and ends, and
 * automatic targeting resumes. Separate tests cover shields, converging turrets, the miss wobble,
 * the shield glow reported through SIM_BattleEffects and the looping positional sound played
 * through GUI_Sounds. The tests count each Update as a 12 ms frame, so frame counts convert
 * directly to the beam's millisecond timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/GUI_Sounds.h"
#include "RecordingSounds.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_Shield.h"
#include "sim/modules/ModuleTestWorld.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"

namespace {

// Gives each test a fresh ModuleTestWorld; the helpers below only look up and step the modules of
// ships built in it.
class BeamWeaponTest : public ::testing::Test {
protected:
    // Looks up the beam weapon module of a built ship through ModuleTestWorld::FindModule.
    SIM_BeamWeaponModule* Beam(SIM_Ship* ship) { return ModuleTestWorld::FindModule<SIM_BeamWeaponModule>(ship); }

    // Steps only this beam, not the whole battle; at 12 ms a step, Frames(beam, 8) covers 96 ms.
    static void Frames(SIM_BeamWeaponModule* beam, int n)
    {
        for (int i = 0; i < n; ++i)
            beam->Update();
    }

    ModuleTestWorld world;
};

TEST_F(BeamWeaponTest, ReadsItsBeamFromTheType)
{
    SIM_BeamWeaponModule* beam = Beam(world.Build("gunship", 0, 0));
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->damage, 40.0f);
    EXPECT_FLOAT_EQ(beam->beamDuration, 600.0f);
    EXPECT_FLOAT_EQ(beam->fireDelay, 100.0f);
    EXPECT_FLOAT_EQ(beam->fadeTime, 100.0f);
    EXPECT_FLOAT_EQ(beam->grainSpeed, 1.0f); // absent key
    // The type's scale of 6 is multiplied by 0.015625, giving 0.09375.
    EXPECT_FLOAT_EQ(beam->grainScale, 6.0f * 0.015625f);
    EXPECT_EQ(beam->sound, "laser_fire");
    // Before any Fire the beam holds no sound channel.
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
}

TEST_F(BeamWeaponTest, HitDamageReachesTheTargetAfterTheFireDelay)
{
    SIM_Ship* ship = world.Build("gunship", 0, 0);
    SIM_Ship* target = world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    // The target is the only other ship, so the ASSERT below proves that ChooseTarget found it.
    beam->ChooseTarget(true);
    ASSERT_EQ(beam->GetTarget(), target);
    const float before = ModuleTestWorld::ModuleHitpoints(target);

    beam->Fire();
    ASSERT_TRUE(beam->IsHit()); // a 300-unit hull is never missed by a still turret
    EXPECT_TRUE(beam->IsBeamActive());
    EXPECT_FALSE(beam->IsAutoTarget());
    EXPECT_TRUE(beam->IsDamagePending());
    const SIM_ShipModule::Point from = beam->GetWorldPos();
    const float d = std::hypot(target->x - from.x, target->y - from.y);
    // Shot damage is fixed when Fire is called: the type's 40 scaled by RangeFactor of the
    // distance from the beam's world position to the target's centre.
    EXPECT_NEAR(beam->shotDamage, 40.0f * beam->RangeFactor(d), 1e-3f);
    EXPECT_FLOAT_EQ(beam->GetBeamTime(), 600.0f);

    // Eight frames reach 96 ms, short of the 100 ms fire delay, so the target's hitpoints are
    // still unchanged.
    Frames(beam, 8); // 96 ms
    EXPECT_TRUE(beam->IsDamagePending());
    EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(target), before);
    // The ninth frame reaches 108 ms, past the delay; the whole of shotDamage lands at once and
    // counts as a single hit.
    Frames(beam, 1); // 108 ms
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_NEAR(before - ModuleTestWorld::ModuleHitpoints(target), beam->shotDamage, 1e-3f);
    EXPECT_EQ(target->GetStats().hitsTaken, 1);

    // Fifty-one frames in all reach 612 ms, past the 600 ms beam time. The beam ends, its channel
    // goes back to kNoChannel, and IsAutoTarget is true again after being false while the beam
    // played.
    Frames(beam, 42); // 612 ms: the beam is gone and choice resumes
    EXPECT_FALSE(beam->IsBeamActive());
    EXPECT_TRUE(beam->IsAutoTarget());
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
}

// quickgun has no fire delay, so the damage lands in the first Update after Fire.
TEST_F(BeamWeaponTest, ZeroFireDelayHitsInTheFirstUpdate)
{
    SIM_Ship* ship = world.Build("quickgun", 0, 0);
    SIM_Ship* target = world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    const float before = ModuleTestWorld::ModuleHitpoints(target);
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    Frames(beam, 1);
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_LT(ModuleTestWorld::ModuleHitpoints(target), before);
}

// From 400 units away the shot drains the shield below 100 points and leaves the hull intact. With
// the gun inside the bubble, insideShield is set, and the hull takes the damage while the shield
// keeps its points.
TEST_F(BeamWeaponTest, ShieldTakesTheHitUnlessFiredFromInside)
{
    SIM_Ship* ship = world.Build("quickgun", 0, 0);
    SIM_Ship* target = world.Build("bigshielded", 400, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    const float hull = ModuleTestWorld::ModuleHitpoints(target);
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    EXPECT_FALSE(beam->insideShield);
    Frames(beam, 1);
    EXPECT_LT(target->GetShield()->currentPoints, 100.0f);
    EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(target), hull);

    // Inside the bubble the shot skips the shield.
    Frames(beam, 60);
    // The 60 frames (720 ms) above let the first beam end before the second Fire. Moving the hull
    // to 100 units is what makes insideShield true.
    target->x = 100.0f;
    // Saved so the second shot can be shown to leave the shield's points untouched.
    const float shieldPoints = target->GetShield()->currentPoints;
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    EXPECT_TRUE(beam->insideShield);
    Frames(beam, 1);
    EXPECT_FLOAT_EQ(target->GetShield()->currentPoints, shieldPoints);
    EXPECT_LT(ModuleTestWorld::ModuleHitpoints(target), hull);
}

// Counts the frames a beam tells the screen it plays on a ship.
class BeamGlowRecorder : public SIM_BattleEffects {
public:
    // Installs itself through SIM_BattleEffects::Set while alive and clears it on destruction, so
    // only updates made during a test that declares a recorder are counted.
    BeamGlowRecorder() { SIM_BattleEffects::Set(this); }
    ~BeamGlowRecorder() override { SIM_BattleEffects::Set(nullptr); }
    // Counts each call and remembers the latest target, so a test can tell how many frames
    // reported a glow and on which ship.
    void BeamPlaysOn(SIM_Ship* target) override
    {
        ++frames;
        last = target;
    }
    int frames = 0;
    SIM_Ship* last = nullptr;
};

// A hit reports BeamPlaysOn once per Update, from the first frame after Fire through frame 50 (600
// ms), including the frames before the damage lands. From frame 51 onward it reports nothing.
TEST_F(BeamWeaponTest, AHitKeepsItsTargetsShieldGlowingEveryFrameTheBeamPlaysAndNoLonger)
{
    BeamGlowRecorder glow;
    SIM_Ship* target = world.Build("bigshielded", 400, 0, true);
    SIM_BeamWeaponModule* beam = Beam(world.Build("gunship", 0, 0));
    beam->ChooseTarget(true);
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    ASSERT_FLOAT_EQ(beam->GetBeamTime(), 600.0f);
    // 12 ms frames: the beam plays up to 600 ms, frame 50, and is gone at 612.
    Frames(beam, 50);
    EXPECT_TRUE(beam->IsBeamActive());
    EXPECT_EQ(glow.frames, 50) << "every frame, before and after the hit lands";
    EXPECT_EQ(glow.last, target);
    Frames(beam, 1);
    EXPECT_FALSE(beam->IsBeamActive());
    EXPECT_EQ(glow.frames, 50);
    Frames(beam, 20);
    EXPECT_EQ(glow.frames, 50) << "the glow fades once the beam has gone";
}

// Neither a missed beam nor a hit from a ship whose cloak is FADING_OUT reports BeamPlaysOn. Once
// the cloak is set back to VISIBLE, the very next frame reports one.
TEST_F(BeamWeaponTest, AMissOrABeamOfACloakingShipKeepsNoShieldGlowing)
{
    BeamGlowRecorder glow;
    SIM_Ship* target = world.Build("bigshielded", 400, 0, true);
    SIM_BeamWeaponModule* beam = Beam(world.Build("gunship", 0, 0));
    beam->ChooseTarget(true);
    target->speed = 100.0f; // far beyond the tracking speed
    bool missed = false;
    // Hits are rolled anew on each Fire, so up to 200 tries find a miss without relying on any one
    // roll.
    for (int i = 0; i < 200 && !missed; ++i) {
        beam->Fire();
        missed = !beam->IsHit();
    }
    ASSERT_TRUE(missed);
    Frames(beam, 10);
    ASSERT_TRUE(beam->IsBeamActive());
    EXPECT_EQ(glow.frames, 0) << "a miss";

    // A hit from a ship on its way into its cloak shows nothing more.
    target->speed = 0.0f;
    // A second shooter with its own cloak module, so that cloak's state can be forced by hand.
    SIM_Ship* cloaked = world.Build("cloakship", 0, 200);
    SIM_BeamWeaponModule* hidden = Beam(cloaked);
    auto* cloak = ModuleTestWorld::FindModule<SIM_CamoflageShieldModule>(cloaked);
    ASSERT_NE(cloak, nullptr);
    hidden->ChooseTarget(true);
    hidden->Fire();
    ASSERT_TRUE(hidden->IsHit());
    // Set directly rather than through Think, so the state holds steady for the ten frames that
    // follow.
    cloak->cloakState = SIM_CamoflageShieldModule::FADING_OUT;
    Frames(hidden, 10);
    EXPECT_TRUE(hidden->IsBeamActive());
    EXPECT_EQ(glow.frames, 0) << "fading out";
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    Frames(hidden, 1);
    EXPECT_EQ(glow.frames, 1) << "visible again";
}

// A miss plays 300 ms, half the 600 ms of a hit, and schedules no damage. In every frame its end
// point stays within 6 units of missPoint on each axis.
TEST_F(BeamWeaponTest, MissShowsHalfAsLongAndWobblesNearItsPoint)
{
    SIM_Ship* ship = world.Build("gunship", 0, 0);
    SIM_Ship* target = world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    target->speed = 100.0f; // far beyond the tracking speed
    bool missed = false;
    for (int i = 0; i < 200 && !missed; ++i) {
        beam->Fire();
        missed = !beam->IsHit();
    }
    ASSERT_TRUE(missed);
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_FLOAT_EQ(beam->GetBeamTime(), 300.0f);
    EXPECT_GE(beam->CountMisses(target), 1);
    for (int i = 0; i < 20; ++i) {
        Frames(beam, 1);
        const SIM_ShipModule::Point end = beam->BeamEndPoint();
        EXPECT_LE(std::fabs(end.x - beam->missPoint.x), 6.0f + 1e-4f);
        EXPECT_LE(std::fabs(end.y - beam->missPoint.y), 6.0f + 1e-4f);
    }
    // Thirty frames in all make 360 ms, past the 300 ms a miss plays.
    Frames(beam, 10); // 360 ms in all
    EXPECT_FALSE(beam->IsBeamActive());
}

// Three turrets facing a target 500 units away converge. The beam plays 900 ms instead of 600, and
// the damage lands on frame 34 (408 ms) instead of frame 9 (108 ms).
TEST_F(BeamWeaponTest, ConvergingTurretsHitLaterAndShowLonger)
{
    SIM_Ship* ship = world.Build("turretship", 0, 0);
    ship->SetAngle(90.0f); // facing the target
    SIM_Ship* target = world.Build("bigtarget", 500, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    ASSERT_EQ(beam->GetTurretCount(), 3u);
    beam->ChooseTarget(true);
    const float before = ModuleTestWorld::ModuleHitpoints(target);
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    EXPECT_TRUE(beam->IsConverging());
    EXPECT_FLOAT_EQ(beam->GetBeamTime(), 900.0f);
    Frames(beam, 33); // 396 ms
    EXPECT_TRUE(beam->IsDamagePending());
    Frames(beam, 1); // 408 ms
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_LT(ModuleTestWorld::ModuleHitpoints(target), before);

    // One segment runs from each turret to convergePoint and a fourth from there to the target, so
    // segments[3] starts at convergePoint.
    SIM_BeamWeaponModule::BeamSegment segments[8];
    EXPECT_EQ(beam->GetBeamSegments(segments, 8), 4); // three turrets in, one beam out
    EXPECT_FLOAT_EQ(segments[3].start.x, beam->convergePoint.x);
    EXPECT_EQ(beam->GetBeamSegments(segments, 2), 2); // never past the caller's array
}

// At 190 units the turrets do not converge, so the beam time is the plain 600 ms on a hit or 300
// ms on a miss, whichever Fire rolled.
TEST_F(BeamWeaponTest, CloseTargetsNeverConverge)
{
    SIM_Ship* ship = world.Build("turretship", 0, 0);
    ship->SetAngle(90.0f);
    world.Build("bigtarget", 190, 0, true); // 1.9 hull sizes
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    beam->Fire();
    EXPECT_FALSE(beam->IsConverging());
    EXPECT_FLOAT_EQ(beam->GetBeamTime(), beam->IsHit() ? 600.0f : 300.0f);
}

// Routes the battle GUI's sounds through a GUI_Sounds backed by a RecordingSounds, so tests can
// read which files played, whether they loop, and which channels were stopped.
class BeamSoundTest : public BeamWeaponTest {
protected:
    // system is declared before sounds and so is initialised first, as the sounds initialiser
    // reads it. The unique_ptr handed to sounds holds system, so the test never deletes it. The
    // lambda returns 1.0 for any file name.
    BeamSoundTest()
        : system(new RecordingSounds()),
          sounds(std::unique_ptr<ISoundSystem>(system), [](const std::string&) { return 1.0f; })
    {
        GUI_BattleGUI::GetInstance().SetSounds(&sounds);
    }
    // Cleared on teardown so the GUI singleton keeps no pointer to this fixture's sounds once the
    // test ends.
    ~BeamSoundTest() override { GUI_BattleGUI::GetInstance().SetSounds(nullptr); }

    // A beam that has just fired at a target 300 units away.
    SIM_BeamWeaponModule* FiringBeam(float y)
    {
        SIM_Ship* ship = world.Build("gunship", 0, y);
        SIM_BeamWeaponModule* beam = Beam(ship);
        beam->ChooseTarget(true);
        beam->Fire();
        return beam;
    }

    RecordingSounds* system;
    GUI_Sounds sounds;
};

// Firing plays laser_fire once, looping, on a real channel. After 90 frames of 12 ms (1080 ms) the
// beam is over and that same channel has been stopped.
TEST_F(BeamSoundTest, FiringStartsALoopingPositionalSound)
{
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = FiringBeam(0);
    ASSERT_NE(beam->GetSoundChannel(), kNoChannel);
    ASSERT_EQ(system->files.size(), 1u);
    EXPECT_EQ(system->files[0], "laser_fire");
    EXPECT_TRUE(system->looping);
    // The beam ends (600 ms, 400 more converging): its loop stops.
    const SoundChannelId channel = beam->GetSoundChannel();
    // Fixes the frame at 12 ms so the 90 updates below cover 1080 ms.
    ModuleTestWorld::SetFrame(12.0f);
    Frames(beam, 90);
    EXPECT_FALSE(beam->IsBeamActive());
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
    EXPECT_TRUE(system->IsStopped(channel));
}

// Taking 1000 damage stops the module's loop at once and resets its channel.
TEST_F(BeamSoundTest, LoopStopsWhenTheModuleIsDestroyed)
{
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = FiringBeam(0);
    const SoundChannelId channel = beam->GetSoundChannel();
    ASSERT_NE(channel, kNoChannel);
    beam->TakeDamage(1000.0f);
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
    EXPECT_TRUE(system->IsStopped(channel));
}

// StartDying on one ship stops only the loop of that ship's beam; the beam on the other ship keeps
// playing.
TEST_F(BeamSoundTest, LoopsOfADyingShipStopAndOthersPlayOn)
{
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* dying = FiringBeam(0);
    SIM_BeamWeaponModule* other = FiringBeam(100);
    const SoundChannelId dyingChannel = dying->GetSoundChannel();
    ASSERT_NE(dyingChannel, kNoChannel);
    ASSERT_NE(other->GetSoundChannel(), kNoChannel);
    dying->GetShip()->StartDying();
    EXPECT_EQ(dying->GetSoundChannel(), kNoChannel);
    EXPECT_TRUE(system->IsStopped(dyingChannel));
    EXPECT_NE(other->GetSoundChannel(), kNoChannel);
    EXPECT_FALSE(system->IsStopped(other->GetSoundChannel()));
}

// SIM_Battle::Clear stops every beam loop and resets each channel to kNoChannel.
TEST_F(BeamSoundTest, ClearingTheBattleStopsEveryLoop)
{
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* first = FiringBeam(0);
    SIM_BeamWeaponModule* second = FiringBeam(100);
    const SoundChannelId a = first->GetSoundChannel();
    const SoundChannelId b = second->GetSoundChannel();
    SIM_Battle::GetInstance().Clear();
    EXPECT_TRUE(system->IsStopped(a));
    EXPECT_TRUE(system->IsStopped(b));
    EXPECT_EQ(first->GetSoundChannel(), kNoChannel);
    EXPECT_EQ(second->GetSoundChannel(), kNoChannel);
}

// With the view moved to 5000–6000, a beam at x 0 is off screen and gets no channel. After
// kRecentSlots recent plays of laser_fire, the sound is refused as well. In neither case does
// anything reach the sound system.
TEST_F(BeamSoundTest, OffScreenAndOverplayedBeamsStaySilent)
{
    world.Build("bigtarget", 300, 0, true);
    GUI_Map& map = GUI_Map::GetInstance();
    const float left = map.viewLeft, right = map.viewRight;
    map.viewLeft = 5000.0f;
    map.viewRight = 6000.0f;
    EXPECT_EQ(FiringBeam(0)->GetSoundChannel(), kNoChannel);
    // The view is restored before the second shot, so only the recent-slots limit can keep that
    // shot silent.
    map.viewLeft = left;
    map.viewRight = right;
    for (int i = 0; i < GUI_Sounds::kRecentSlots; ++i)
        sounds.RememberRecent("laser_fire");
    EXPECT_EQ(FiringBeam(100)->GetSoundChannel(), kNoChannel);
    EXPECT_TRUE(system->files.empty());
}

TEST_F(BeamWeaponTest, HeadlessBeamsAreSilent)
{
    // No graphics and no sound manager given: the beams fire without sound.
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(world.Build("gunship", 0, 0));
    beam->ChooseTarget(true);
    beam->Fire();
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
    // StartDying on a ship with no channel leaves the channel at kNoChannel.
    beam->GetShip()->StartDying();
    EXPECT_EQ(beam->GetSoundChannel(), kNoChannel);
}

// A target flagged dead before the delay runs out clears the pending damage without lowering its
// hitpoints.
TEST_F(BeamWeaponTest, DeadTargetTakesNoPendingDamage)
{
    SIM_Ship* ship = world.Build("gunship", 0, 0);
    SIM_Ship* target = world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    beam->Fire();
    ASSERT_TRUE(beam->IsDamagePending());
    const float before = ModuleTestWorld::ModuleHitpoints(target);
    target->deadFlag = 1;
    Frames(beam, 10);
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_FLOAT_EQ(ModuleTestWorld::ModuleHitpoints(target), before);
}

// A 50 ms beam ends within five frames (60 ms), before the 100 ms delay, yet the pending hit has
// still landed by then.
TEST_F(BeamWeaponTest, PendingHitLandsEvenWhenTheBeamEndsFirst)
{
    SIM_Ship* ship = world.Build("gunship", 0, 0);
    SIM_Ship* target = world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->beamDuration = 50.0f; // shorter than the 100 ms fire delay
    beam->ChooseTarget(true);
    const float before = ModuleTestWorld::ModuleHitpoints(target);
    beam->Fire();
    ASSERT_TRUE(beam->IsHit());
    Frames(beam, 5); // 60 ms: the beam is over
    EXPECT_FALSE(beam->IsBeamActive());
    EXPECT_FALSE(beam->IsDamagePending());
    EXPECT_LT(ModuleTestWorld::ModuleHitpoints(target), before);
}

// Alpha ramps over the 100 ms fadeTime at both ends. At 48 ms it is 0.48, at 300 ms it is 1.0, and
// at 552 ms, 48 ms before the 600 ms end, it is back to 0.48.
TEST_F(BeamWeaponTest, FadesInAndOut)
{
    SIM_Ship* ship = world.Build("gunship", 0, 0);
    world.Build("bigtarget", 300, 0, true);
    SIM_BeamWeaponModule* beam = Beam(ship);
    beam->ChooseTarget(true);
    beam->Fire();
    Frames(beam, 4); // 48 ms of a 100 ms fade
    EXPECT_NEAR(beam->GetBeamAlpha(), 0.48f, 1e-4f);
    Frames(beam, 21); // 300 ms
    EXPECT_FLOAT_EQ(beam->GetBeamAlpha(), 1.0f);
    Frames(beam, 21); // 552 ms: 48 ms from the end
    EXPECT_NEAR(beam->GetBeamAlpha(), 0.48f, 1e-4f);
}

} // namespace
