/*
 * Checks the behaviour of a battle ship's on-screen visual: destruction explosions, warp-in, hit
 * effects and their sounds, draw-list layers, damage emitters and sprites, engine drones, damage
 * texts, turrets, repair bots and the ECM-shock lesson. Each test installs the GUI_Ship factory
 * before it builds a ship, so every SIM_Ship a test world makes gets a GUI_Ship, reached through
 * GUI_Ship::Of. Time moves only through the test worlds' SetFrame or Step calls, or through the
 * fixed frame that RunShipFrame runs. The effect log, draw lists, battle GUI, map, options and
 * tutorial are process-wide singletons. Any test that changes one therefore resets or restores it
 * before it ends, so later tests start clean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/GUI_Sounds.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_ECMShock.h"
#include "battle/GUI_EffectLog.h"
#include "battle/GUI_EscapePod.h"
#include "battle/GUI_ShockWave.h"
#include "battle/GUI_SmokeSprite.h"
#include "battle/GUI_Ship.h"
#include "battle/GUI_DamageSprite.h"
#include "battle/GUI_RepairBotSwarm.h"
#include "battle/GUI_ShipDrawLists.h"
#include "battle/GUI_ShipEffectHooks.h"
#include "battle/GUI_ShipEmmiter.h"
#include "battle/GUI_CamoflageShield.h"
#include "battle/GUI_Map.h"
#include "battle/EffectTestView.h"
#include "engine/QuadRunBatch.h"
#include "battle/GUI_ParticleEmmiter.h"
#include "battle/hud/GUI_DamageFeedbackManager.h"
#include "battle/hud/GUI_InspectorModuleIcon.h"
#include "battle/hud/GUI_ShipInspector.h"
#include "engine/CInput.h"
#include "engine/GHashTable.h"
#include "platform/NullSoundSystem.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_BattleStep.h"
#include "sim/SIM_Ship.h"
#include "sim/ShipTestWorld.h"
#include "sim/modules/MissileTestWorld.h"
#include "sim/modules/ModuleTestWorld.h"
#include "sim/modules/SIM_ECMBeamModule.h"
#include "sim/modules/SIM_Missile.h"
#include "sim/modules/SIM_PointDefenceModule.h"
#include "sim/modules/SIM_TargetedModule.h"
#include "sim/modules/SupportWorld.h"
#include "sim/modules/SIM_ArmourModule.h"
#include "sim/modules/SIM_RepairModule.h"
#include "sim/SIM_Options.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/TutorialDefinition.h"
#include "gui/GUI_WindowManager.h"
#include "support/TempDir.h"

namespace {

// Fixture for the tests that need only a ShipTestWorld. Its constructor and destructor bracket
// every such test with the visual factory and the effect log.
class ShipVisualTest : public ::testing::Test {
protected:
    // The member world is constructed before this body runs, but no ship exists until a test calls
    // Build, so the factory is always in place in time.
    ShipVisualTest()
    {
        GUI_Ship::InstallFactory();
        // Enabling the log makes sounds and explosions show up as records that tests count and
        // inspect.
        GUI_EffectLog::GetInstance().SetEnabled(true);
    }
    ~ShipVisualTest() override
    {
        // The destructor body runs before the member world is destroyed, so the factory is cleared
        // while the world's ships still exist.
        SIM_ShipVisual::SetFactory(nullptr);
        GUI_EffectLog::GetInstance().SetEnabled(false);
        // Shock waves, smoke sprites and escape pods live in global lists, not on the ship.
        // Without these clears, one test's final blast would show up in the next test's counts.
        ClearShockWaves();
        ClearSmokeSprites();
        ClearEscapePods();
    }

    // One world per test, because gtest builds a new fixture for each TEST_F.
    ShipTestWorld world;

    // The battle frame's part for the ship, then its drawing.
    static void RunFrames(SIM_Ship* ship, int frames)
    {
        // The simulation step goes first, so each Draw sees the state its own frame produced. Draw
        // also runs the visual's per-frame update, which is what advances warp-in and ECM shocks
        // in the tests below. Judging by the totals the tests give, each frame here is 12 ms: 45
        // frames make 540 ms.
        for (int i = 0; i < frames; ++i) {
            SIM_BattleStep::RunShipFrame(ship);
            GUI_Ship::Of(ship)->Draw();
        }
    }
};

// Explosion names from hull files map to type numbers. A leading space is tolerated, and any name
// that is not found, the empty one included, falls back to kDefaultExplosion rather than failing.
TEST_F(ShipVisualTest, ExplosionNamesMapToTypeNumbers)
{
    EXPECT_EQ(GUI_Ship::FindExplosionType("EXP_FRIGATE"), 0);
    EXPECT_EQ(GUI_Ship::FindExplosionType("EXP_MEDIUM2"), 8);
    EXPECT_EQ(GUI_Ship::FindExplosionType(" EXP_STARTBREAKUP"), GUI_Ship::kStartBreakup);
    EXPECT_EQ(GUI_Ship::FindExplosionType("EXP_CRUISER_PLUMECENTER"), 21);
    // The empty string takes the same fallback path as an unknown name.
    EXPECT_EQ(GUI_Ship::FindExplosionType("EXP_BOGUS"), GUI_Ship::kDefaultExplosion);
    EXPECT_EQ(GUI_Ship::FindExplosionType(""), GUI_Ship::kDefaultExplosion);
}

// The cruiser's destruction lines are read in file order. Each offset is scaled by the sprite
// size, so the same quarter offset gives -20 on an 80-high hull and -25 on a 100-wide one.
TEST_F(ShipVisualTest, DestructionLinesAreReadInHullOrderAndPlacedOnTheSprite)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    const auto& events = ship->GetVisual()->GetDestructionEvents();
    // cruiser_bare has four lines: two explosions timed at 300, one with an unknown name, and the
    // breakup at 600.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_FLOAT_EQ(events[0].time, 0.0f);
    EXPECT_FLOAT_EQ(events[0].x, 0.0f);
    EXPECT_FLOAT_EQ(events[0].y, -0.25f * 80.0f); // (64 - 128) / 256 of the height
    EXPECT_EQ(events[1].type, 8);
    // The x offset scales by the hull width of 100, just as the y offset scales by the height of
    // 80.
    EXPECT_FLOAT_EQ(events[1].x, -0.25f * 100.0f);
    EXPECT_EQ(events[2].type, GUI_Ship::kDefaultExplosion); // unknown name
    EXPECT_EQ(events[3].type, GUI_Ship::kStartBreakup);
    // The breakup line is the last one and the latest; until it fires, the ship stays DYING.
    EXPECT_FLOAT_EQ(events[3].time, 600.0f);
    for (const auto& e : events)
        EXPECT_FALSE(e.done);
}

// Elapsed dying time builds up across UpdateDestruction calls. After 10 ms the line at 0 fires,
// giving a count of 1. After 290 ms nothing more has fired. At 300 ms both lines at exactly 300
// fire in the same call, giving a count of 3.
TEST_F(ShipVisualTest, EventsFireByTimeAndEqualTimesInTheSameFrame)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    ship->StartDying();
    ShipTestWorld::SetFrame(10.0f);
    visual->UpdateDestruction();
    EXPECT_EQ(visual->firedExplosionCount, 1);
    ShipTestWorld::SetFrame(280.0f);
    visual->UpdateDestruction(); // 290 ms
    EXPECT_EQ(visual->firedExplosionCount, 1);
    ShipTestWorld::SetFrame(10.0f);
    visual->UpdateDestruction(); // 300 ms: both lines at 300 fire
    EXPECT_EQ(visual->firedExplosionCount, 3);
    // The breakup at 600 ms has not been reached, so the ship is still dying rather than
    // destroyed.
    EXPECT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::DYING));
}

// A 5000 ms frame passes every line time at once. The frigate's single explosion fires and the
// kill happens in that same call.
TEST_F(ShipVisualTest, ALongFrameFiresEverythingAndKillsOnce)
{
    SIM_Ship* ship = world.Build("frigate_bare", 0, 0);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    ship->StartDying();
    ShipTestWorld::SetFrame(5000.0f);
    visual->UpdateDestruction();
    EXPECT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
    EXPECT_EQ(visual->firedExplosionCount, 1);
    // A second update after the kill must not fire the line again or kill a second time, so the
    // count stays at 1.
    visual->UpdateDestruction();
    EXPECT_EQ(visual->firedExplosionCount, 1);
}

// A hull with no destruction lines is destroyed on its first update, whatever the frame time.
TEST_F(ShipVisualTest, NoDestructionLinesKillAtOnce)
{
    SIM_Ship* fighter = world.Build("fighter_bare", 0, 0);
    EXPECT_TRUE(fighter->GetVisual()->GetDestructionEvents().empty());
    fighter->StartDying();
    // Zero frame time proves the kill does not wait for any elapsed time.
    ShipTestWorld::SetFrame(0.0f); // even a paused frame ends it
    fighter->GetVisual()->UpdateDestruction();
    EXPECT_EQ(fighter->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
}

// An OFF_FIELD ship waits a delay and then plays a warp before it turns ACTIVE. The frame counts
// bracket the possible totals: 45 frames of 12 ms, or 540 ms, is below the shortest total, and 70
// frames, or 840 ms, is above the longest.
TEST_F(ShipVisualTest, OffFieldShipWarpsInAfterItsDelayAndDuration)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    ship->state = SIM_Ship::OFF_FIELD;
    GUI_Ship* visual = GUI_Ship::Of(ship);
    // After 540 ms the warp effect is already running, though the ship is not yet on the field.
    RunFrames(ship, 45); // 540 ms: shorter than any wait plus warp
    EXPECT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::OFF_FIELD));
    EXPECT_TRUE(visual->IsWarpEffectRunning());
    RunFrames(ship, 25); // 840 ms: longer than the longest
    EXPECT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::ACTIVE));
    EXPECT_FALSE(visual->IsWarpEffectRunning());
}

// A retreat jump also ends OFF_FIELD. The warp-in must not treat that as a ship waiting to arrive,
// so 100 frames leave it off the field.
TEST_F(ShipVisualTest, AShipJumpingOutDoesNotWarpBackIn)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    ship->StartRetreatJump();
    RunFrames(ship, 100);
    EXPECT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::OFF_FIELD));
}

// The ECM shock is used as a marker of the per-frame update. While the ship is docked the shock
// survives two frames; once undocked, two frames are enough for it to clear.
TEST_F(ShipVisualTest, DrawRunsThePerFrameUpdateOnlyInBattleOrDying)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    ship->ApplyECMShock(20.0f, 1.0f);
    // Docked ships are outside the "in battle or dying" case, so Draw neither draws them nor
    // updates them.
    ship->docked = 1;
    RunFrames(ship, 2); // a docked ship draws and updates nothing
    EXPECT_TRUE(ship->ecmShocked);
    ship->docked = 0;
    RunFrames(ship, 2);
    EXPECT_FALSE(ship->ecmShocked);
}

// The test cruiser has two damage locations, and only one of them has a sprite rectangle.
TEST_F(ShipVisualTest, CountsDamageLocationsWithASpriteRectangle)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    EXPECT_EQ(ship->GetVisual()->CountDamageLocations(), 1);
}

// The kill that ends the destruction sequence adds a final blast sized by hull class. A cruiser
// gets one shock wave of 1000 ms with a radius of three hull widths, 18 smoke puffs and a
// class-specific destruction sound. A fighter gets none of these.
TEST_F(ShipVisualTest, TheLastEventEndsInKillAndTheFinalBlastByClass)
{
    GUI_EffectLog& log = GUI_EffectLog::GetInstance();
    log.Clear();
    ClearShockWaves();
    ClearSmokeSprites();
    SIM_Ship* cruiser = world.Build("cruiser_bare", 0, 0);
    cruiser->StartDying();
    ShipTestWorld::SetFrame(5000.0f);
    cruiser->GetVisual()->UpdateDestruction();
    EXPECT_TRUE(cruiser->GetVisual()->IsKilled());
    EXPECT_EQ(cruiser->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
    // The global lists were cleared just above, so the counts here belong to this kill alone.
    ASSERT_EQ(GetShockWaves().size(), 1u);
    EXPECT_FLOAT_EQ(GetShockWaves()[0].lifetime, 1000.0f);
    EXPECT_FLOAT_EQ(GetShockWaves()[0].radius, 3.0f * cruiser->GetWidth());
    EXPECT_EQ(GetSmokeSprites().size(), 18u); // nine large puffs and nine small
    ASSERT_FALSE(log.GetRecords().empty());
    // rfind(prefix, 0) == 0 is a starts-with test: it allows any variant suffix after the class
    // part of the sound name.
    EXPECT_EQ(log.GetRecords().back().name.rfind("data/sounds/explosion_destruction_cruiser", 0), 0u);

    log.Clear();
    ClearShockWaves();
    ClearSmokeSprites();
    ClearEscapePods();
    // The fighter has no destruction lines, so a single update with no frame time kills it. Its
    // class adds no shock wave, smoke or escape pod.
    SIM_Ship* fighter = world.Build("fighter_bare", 0, 0);
    fighter->StartDying();
    fighter->GetVisual()->UpdateDestruction();
    EXPECT_EQ(fighter->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
    EXPECT_TRUE(GetShockWaves().empty());
    EXPECT_TRUE(GetSmokeSprites().empty());
    EXPECT_TRUE(GetEscapePods().empty());
}

// Each hit plays exactly one impact sound, chosen by hull class. The name starts with the class
// prefix and ends with .ogg, and a numbered variant sits between the two.
TEST_F(ShipVisualTest, HitsPlayTheImpactSoundOfTheHullClass)
{
    GUI_EffectLog& log = GUI_EffectLog::GetInstance();
    const struct {
        const char* design;
        const char* prefix;
    } cases[] = {{"cruiser_bare", "data/sounds/explosion_impact_cruiser"},
                 {"frigate_bare", "data/sounds/explosion_impact_frigate"},
                 {"fighter_bare", "data/sounds/explosion_impact_fighter"}};
    for (const auto& c : cases) {
        log.Clear();
        SIM_Ship* ship = world.Build(c.design, 0, 0);
        // A default Target with 5 damage is enough to trigger the sound. The spot and its position
        // play no part in which sound is chosen.
        ship->GetVisual()->ShowHitEffects(SIM_ShipHull::Target{}, 5.0f, 0.0f, 0.0f);
        ASSERT_EQ(log.Count("sound"), 1u) << c.design;
        const std::string& name = log.GetRecords().back().name;
        EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".ogg");
    }
    // The last case, the fighter, comes out as variant 1 in this setup, so its full name is pinned
    // exactly.
    EXPECT_EQ(log.GetRecords().back().name, "data/sounds/explosion_impact_fighter1.ogg");
}

// Ships are filed into draw lists by layer. SetLayer moves a ship from one list to another, and
// destroying the ship takes it out of every list.
TEST_F(ShipVisualTest, ShipsAreFiledByLayerAndLeaveTheListsWithTheirVisual)
{
    GUI_ShipDrawLists& lists = GUI_ShipDrawLists::GetInstance();
    lists.Clear();
    SIM_Ship* cruiser = world.Build("cruiser_bare", 0, 0);
    // large is a reference to the list itself, so it reflects the move made by SetLayer.
    const auto& large = lists.GetList(GUI_ShipDrawLists::ListForLayer(1));
    EXPECT_NE(std::find(large.begin(), large.end(), cruiser), large.end());
    cruiser->GetVisual()->SetLayer(2);
    EXPECT_EQ(std::find(large.begin(), large.end(), cruiser), large.end());
    // Layer 2 maps to list index 1, while layer 0 maps to list 0, as checked below.
    EXPECT_EQ(lists.GetList(1).back(), cruiser); // layer 2 is the second list
    EXPECT_EQ(GUI_ShipDrawLists::ListForLayer(0), 0);
    SIM_Ship* fighter = world.Build("fighter_bare", 0, 0);
    // The fighter's layer may be 0 or 2; the test accepts either.
    const int layer = fighter->GetVisual()->currentLayer;
    EXPECT_TRUE(layer == 0 || layer == 2);
    const size_t before = lists.CountShips();
    // Destroying the ship takes its visual with it, and the visual's removal drops the ship from
    // the lists.
    world.Destroy(fighter);
    EXPECT_EQ(lists.CountShips(), before - 1);
}

// The hover radius is a quarter of the hull width, with a floor of 20. Cruiser: 0.25 × 100 = 25,
// squared 625. Fighter: 0.25 × 20 = 5 is under the floor, so 20 squared = 400.
TEST_F(ShipVisualTest, HoverRadiusHasAFloorOfTwentyUnits)
{
    SIM_Ship* cruiser = world.Build("cruiser_bare", 0, 0);
    const float r = std::max(0.25f * cruiser->GetWidth(), 20.0f);
    EXPECT_FLOAT_EQ(GUI_Ship::Of(cruiser)->GetHoverRadiusSquared(), r * r);
    SIM_Ship* fighter = world.Build("fighter_bare", 0, 0);
    EXPECT_FLOAT_EQ(GUI_Ship::Of(fighter)->GetHoverRadiusSquared(), 400.0f);
}

} // namespace

namespace {

// Two hits on the same named spot with a rectangle leave six emitters and a single damage sprite.
// A thin spot without a rectangle adds two emitters and no sprite.
TEST_F(ShipVisualTest, ADamagedSpotBurnsOnceWhateverTheHitsAndFadesInItsSecondHalf)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    SIM_ShipHull::Target spot;
    spot.x = 10.0f;
    spot.named = 1;
    spot.name = "SHIP_EMMITER_LARGE";
    spot.hasRect = 1;
    // The last two arguments, 0 and 1, are the same as the ones the smoke test below passes.
    visual->ShowHitEffects(spot, 30.0f, 0.0f, 1.0f);
    visual->ShowHitEffects(spot, 30.0f, 0.0f, 1.0f);
    EXPECT_EQ(visual->GetShipEmmiters().size(), 6u);
    EXPECT_EQ(visual->GetDamageSprites().size(), 1u);
    SIM_ShipHull::Target thin = spot;
    thin.x = -10.0f;
    thin.name = "SHIP_EMMITER_THIN";
    thin.hasRect = 0;
    // hasRect is 0, so no damage sprite can be added. This is why the sprite count stays at 1.
    visual->ShowHitEffects(thin, 5.0f, 0.0f, 0.0f);
    EXPECT_EQ(visual->GetShipEmmiters().size(), 8u);
    EXPECT_EQ(visual->GetDamageSprites().size(), 1u);
    visual->DeleteShipEmmiters();
    EXPECT_TRUE(visual->GetShipEmmiters().empty());

    // Intensity is full for the first half of the life, then falls linearly to zero. At 11250 of
    // 15000, (15000 − 11250) / 7500 gives 0.5.
    EXPECT_FLOAT_EQ(GUI_ShipEmmiter::Intensity(7500.0f, 15000.0f), 1.0f);
    EXPECT_FLOAT_EQ(GUI_ShipEmmiter::Intensity(11250.0f, 15000.0f), 0.5f);
    EXPECT_FLOAT_EQ(GUI_ShipEmmiter::Intensity(15000.0f, 15000.0f), 0.0f);
}

// ShowExistingDamage is given the health fraction. The number of marked locations is the location
// count times the missing health, and only locations with a sprite rectangle can show a sprite.
TEST_F(ShipVisualTest, ExistingDamageMarksAShareOfTheFlaggedLocations)
{
    // The test cruiser has two locations, one with a damage sprite.
    GUI_Ship* whole = GUI_Ship::Of(world.Build("cruiser_bare", 0, 0));
    whole->ShowExistingDamage(1.0f);
    EXPECT_TRUE(whole->GetDamageSprites().empty());
    // At health 0.6, 2 × 0.4 = 0.8, which rounds down to no locations.
    whole->ShowExistingDamage(0.6f); // 2 x 0.4 = 0.8: less than one
    EXPECT_TRUE(whole->GetDamageSprites().empty());
    GUI_Ship* wrecked = GUI_Ship::Of(world.Build("cruiser_bare", 0, 0));
    // At health 0, 2 × 1 = 2 locations are marked. Only one of them has a rectangle, so one sprite
    // appears.
    wrecked->ShowExistingDamage(0.0f);
    EXPECT_EQ(wrecked->GetDamageSprites().size(), 1u);
}

// The smoke emitter's rate scale follows the ship's speed, with a lower bound. At speed 0 it sits
// at kMinSpeedInput, and at 0.24 it gives 0.25, so that floor is 0.25. At speed 1.75 it passes
// straight through.
TEST_F(ShipVisualTest, DamageSmokePuffsFasterAsTheShipMovesFasterButNeverBelowAQuarter)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 0, 0);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    SIM_ShipHull::Target spot;
    spot.named = 1;
    spot.name = "SHIP_EMMITER_SMALL";
    visual->ShowHitEffects(spot, 5.0f, 0.0f, 1.0f);
    ASSERT_EQ(visual->GetShipEmmiters().size(), 2u);
    GUI_ShipEmmiter& smoke = *visual->GetShipEmmiters().front();
    ASSERT_NE(smoke.emitter, nullptr);
    ShipTestWorld::SetFrame(12.0f);
    ship->speed = 0.0f;
    smoke.Draw();
    // Each Draw recomputes rateScale from the current speed, so the three checks do not depend on
    // each other.
    EXPECT_FLOAT_EQ(smoke.emitter->rateScale, GUI_ShipEmmiter::kMinSpeedInput);
    ship->speed = 0.24f;
    smoke.Draw();
    EXPECT_FLOAT_EQ(smoke.emitter->rateScale, 0.25f);
    ship->speed = 1.75f;
    smoke.Draw();
    EXPECT_FLOAT_EQ(smoke.emitter->rateScale, 1.75f);
    // An endless emitter burns at its own rate whatever the speed.
    smoke.life = GUI_ShipEmmiter::kEndless;
    // The scale is set to 1 by hand; an endless emitter's Draw must leave it as it is.
    smoke.emitter->rateScale = 1.0f;
    smoke.Draw();
    EXPECT_FLOAT_EQ(smoke.emitter->rateScale, 1.0f);
    visual->DeleteShipEmmiters();
}

// Engine drone level is the hull width over a per-class divisor: 256 for the cruiser drone, index
// 1, and 32 for the fighter drone, index 0. Cruiser: 100/256. Fighter: 20/32 = 0.625. Drones are
// still heard up to 300 units past the view's edge.
TEST_F(ShipVisualTest, EnginesOfferTheirDroneAShareOfTheHullWidthUnlessFarOffScreen)
{
    // NullSoundSystem with 64 channels, and a volume lookup that returns 1 for every sound, so
    // levels come only from the drone rule.
    GUI_Sounds sounds(std::make_unique<NullSoundSystem>(64), [](const std::string&) { return 1.0f; });
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    gui.SetSounds(&sounds);
    GUI_Map& map = GUI_Map::GetInstance();
    map.viewLeft = map.viewTop = 0.0f;
    map.viewRight = map.viewBottom = 1000.0f;
    // The view centred on (500, 500) at zoom 4: a ship there is heard in full.
    sounds.SetBattleInfoProvider([] {
        // inBattle must be true here; these values put the ship at the centre of the view.
        GUI_SoundBattleInfo info;
        info.inBattle = true;
        info.viewCentreX = info.viewCentreY = 500.0f;
        info.zoom = 4.0f;
        info.screenWidth = 1024.0f;
        return info;
    });
    GUI_EngineDrones& drones = gui.GetDrones();
    drones.level[0] = drones.level[1] = 0.0f;
    GUI_Ship* cruiser = GUI_Ship::Of(world.Build("cruiser_bare", 500, 500));
    GUI_Ship* fighter = GUI_Ship::Of(world.Build("fighter_bare", 500, 500));
    cruiser->UpdateEngineSound();
    // The cruiser feeds only drone 1, so drone 0 stays at zero until the fighter runs.
    EXPECT_FLOAT_EQ(drones.level[1], 100.0f / 256.0f) << "the cruiser drone, a 256th of the width";
    EXPECT_FLOAT_EQ(drones.level[0], 0.0f);
    fighter->UpdateEngineSound();
    EXPECT_FLOAT_EQ(drones.level[0], 20.0f / 32.0f) << "the fighter drone, a 32nd of the width";

    // 300 units past the view's edge is still heard (by distance); beyond it not.
    drones.level[0] = drones.level[1] = 0.0f;
    // The map view ends at 1000, so x = 1300 is exactly 300 units past its edge.
    SIM_Ship* far = world.Build("frigate_bare", 1300.0f, 500.0f);
    sounds.SetBattleInfoProvider([] {
        GUI_SoundBattleInfo info;
        info.inBattle = true;
        info.viewCentreX = 1300.0f;
        info.viewCentreY = 500.0f;
        info.zoom = 4.0f;
        return info;
    });
    GUI_Ship::Of(far)->UpdateEngineSound();
    // The frigate uses the large drone: its width of 60 over 256.
    EXPECT_FLOAT_EQ(drones.level[1], 60.0f / 256.0f);
    drones.level[1] = 0.0f;
    // One unit farther out, at 301 past the edge, the drone gets nothing at all.
    far->x = 1301.0f;
    GUI_Ship::Of(far)->UpdateEngineSound();
    EXPECT_FLOAT_EQ(drones.level[1], 0.0f);

    // The map and sounds are singletons; they are restored so later tests do not hear through this
    // setup.
    map.viewLeft = map.viewTop = map.viewRight = map.viewBottom = 0.0f;
    gui.SetSounds(nullptr);
}

// Damage texts: hits too weak for the armour show a text only when they get through by luck, and
// that text is flagged and suffixed. Hook calls pin the latest text at the impact point. A
// detonation labels the texts of the ships it damages.
TEST_F(ShipVisualTest, AHitsTextStaysAtTheImpactAndNotesLuckAndBlasts)
{
    GUI_DamageFeedbackManager& texts = GUI_DamageFeedbackManager::GetInstance();
    texts.Reset();
    // The lucky suffix is the localised DAMFEED_LUCKY string in parentheses.
    const std::string lucky = std::string("(") + GetString("DAMFEED_LUCKY") + ")";
    auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };

    // Shots too weak for the armour show a text only when one gets through
    // by luck, and every such text says so.
    SIM_Ship* armoured = world.Build("cruiser_armoured", 500, 500);
    // A positive average armour is needed so that a hit given 0 in the third argument is weaker
    // than the armour.
    ASSERT_GT(armoured->armourAverage, 0.0f);
    int luckyTexts = 0;
    // 400 tries: the test's comment gives about 3 in 100 getting through, which would be about 12.
    // The bounds only require more than 0 and fewer than 40.
    for (int i = 0; i < 400; ++i) {
        armoured->TakeHit(nullptr, 1.0f, 0.0f, 0.0f, nullptr, false, 0.0f, 1.0f);
        if (const GUI_DamageFeedback* text = texts.GetLatest()) {
            EXPECT_TRUE(text->lucky);
            EXPECT_TRUE(endsWith(text->text, lucky)) << text->text;
            ++luckyTexts;
            // Each lucky text is cleared after it is read, so GetLatest only ever shows the result
            // of the next hit.
            texts.Reset();
        }
    }
    EXPECT_GT(luckyTexts, 0);
    EXPECT_LT(luckyTexts, 40) << "about 3 in 100 get through";
    // One that beats the armour is no luck.
    armoured->TakeHit(nullptr, 1.0f, armoured->armourAverage + 1.0f, 0.0f, nullptr, false, 0.0f, 1.0f);
    // The third argument is raised to one above armourAverage. This hit beats the armour, so it
    // shows a text that is not lucky.
    ASSERT_NE(texts.GetLatest(), nullptr);
    EXPECT_FALSE(texts.GetLatest()->lucky);
    texts.Reset();

    // A projectile's hook pins the text where it struck: the ship moves on,
    // the text stays.
    SIM_Ship* ship = world.Build("cruiser_shielded", 1000, 1000);
    // The GUI hooks must be installed, or ProjectileHitPosition would not reach the damage texts.
    SIM_BattleEffects::Set(&GUI_ShipEffectHooks::GetInstance());
    ship->TakeHit(nullptr, 1.0f, 0.0f, 0.0f, nullptr, false, 0.0f, 1.0f);
    const GUI_DamageFeedback* text = texts.GetLatest();
    ASSERT_NE(text, nullptr);
    // The hook stores the world position on the latest text, so the text stays there after the
    // ship moves.
    SIM_BattleEffects::Get().ProjectileHitPosition(ship, 1040.0f, 990.0f);
    EXPECT_TRUE(text->pinned);
    EXPECT_FLOAT_EQ(text->pinnedX, 1040.0f);
    EXPECT_FLOAT_EQ(text->pinnedY, 990.0f);
    // Pinning also releases the text from being the latest. A later hook therefore cannot pin the
    // same text again.
    EXPECT_EQ(texts.GetLatest(), nullptr);
    // A missile on the bubble, and a beam crossing it, pin theirs too.
    ship->TakeHit(nullptr, 1.0f, 0.0f, 0.0f, nullptr, false, 0.0f, 1.0f);
    text = texts.GetLatest();
    // MissileHitShield pins the text as well as showing the shield effect.
    SIM_BattleEffects::Get().MissileHitShield(ship, 960.0f, 1000.0f, false);
    EXPECT_TRUE(text->pinned);
    EXPECT_FLOAT_EQ(text->pinnedX, 960.0f);
    ship->TakeHit(nullptr, 1.0f, 0.0f, 0.0f, nullptr, false, 0.0f, 1.0f);
    text = texts.GetLatest();
    // ShowShieldImpact on the visual, used for a beam crossing the bubble, pins at its own point.
    GUI_Ship::Of(ship)->ShowShieldImpact(1000.0f, 940.0f);
    EXPECT_TRUE(text->pinned);
    EXPECT_FLOAT_EQ(text->pinnedY, 940.0f);
    SIM_BattleEffects::Set(nullptr);
    texts.Reset();

    // A ship's detonation marks the texts of the ships it hurts.
    SIM_Ship* exploding = world.Build("cruiser_bare", 2000, 2000);
    // The victim stands 50 units from the exploding ship, inside the detonation's reach, so it
    // gets the text.
    SIM_Ship* victim = world.Build("cruiser_bare", 2050, 2000);
    // The exploding ship's own text is not the latest one; the victim's is.
    exploding->Detonate();
    ASSERT_NE(texts.GetLatest(), nullptr);
    // The detonation's shock-wave label sits after a space, following the amount.
    EXPECT_EQ(texts.GetLatest()->ship, victim);
    // A word apart from the amount: "Armour -7 (shock wave)".
    EXPECT_TRUE(endsWith(texts.GetLatest()->text, " " + texts.GetShockwaveText())) << texts.GetLatest()->text;
    EXPECT_EQ(texts.GetShockwaveText(), std::string("(") + GetString("DAMFEED_SHOCKWAVE") + ")");
    texts.Reset();
}

} // namespace

// Turret drawing: a turret in view turns toward its aim by a fixed step each drawn frame. Out of
// view it waits and adds up the idle time, then catches up by all of it at once. A shot snaps it
// onto the aim. A knocked-out turret stops turning and holds its angle relative to the ship.
TEST(ShipVisualTurrets, TurretsTurnWhereDrawnCatchUpOnTheTimeTheyWaitedMeetEachShotAndSettleOnTheShip)
{
    GUI_Ship::InstallFactory();
    {
        // The world and view live in this inner scope, so both are destroyed before the factory is
        // cleared at the end.
        ModuleTestWorld world;
        EffectTestView view;
        EffectTestView::Look(-400.0f, -300.0f, 1.0f); // the ship at the origin mid-screen
        GUI_BattleGUI::GetInstance().turretsOn = 1;
        SIM_Ship* ship = world.Build("turretship", 0, 0);
        ship->state = SIM_Ship::ACTIVE;
        GUI_Ship* visual = GUI_Ship::Of(ship);
        ASSERT_NE(visual, nullptr);
        ASSERT_EQ(visual->GetTurretDraws().size(), 1u);
        const GUI_Ship::TurretDraw& turret = visual->GetTurretDraws()[0];
        SIM_TargetedModule* weapon = turret.weapon;
        // Tracking speed 2 sets the step used below.
        ASSERT_FLOAT_EQ(weapon->GetTrackingSpeed(), 2.0f);
        // Aimed far off to the side (the turrets sit near the origin).
        weapon->SetTarget(world.Build("unarmed", 100000.0f, 0.0f, true));
        // The aim point is set directly, so the drawn turn does not depend on where the target
        // ship is.
        weapon->aimPoint = {100000.0f, 0.0f};
        ModuleTestWorld::SetFrame(24.0f);
        const float frame = SIM_BattleClock::GetInstance().scaledFrameTime;
        // The expected turn per drawn frame is the tracking speed over 1.5, times the scaled frame
        // over 12 ms. At a 24 ms frame that is 2/1.5 × 2.
        const float step = 2.0f / 1.5f * frame / 12.0f;
        visual->Draw();
        // The first Draw turns by exactly one step, and the second by two, so the rate is linear
        // and not eased.
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), ship->angle + step, 1e-3f);
        visual->Draw();
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), ship->angle + 2.0f * step, 1e-3f);
        for (int i = 0; i < 200; ++i)
            visual->Draw();
        // 200 more frames are far more than needed to cover the turn to 90, and the turret does
        // not overshoot.
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), 90.0f, 0.5f) << "on its aim, and it stays there";

        // Out of view a turret waits; back in view it has turned by all the
        // time it waited, this frame's included.
        weapon->aimPoint = {0.0f, 100000.0f};
        EffectTestView::Look(5000.0f, 5000.0f, 1.0f);
        // With the view moved to (5000, 5000) the ship is off screen, so these draws do not turn
        // the turret.
        for (int i = 0; i < 10; ++i)
            visual->Draw();
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), 90.0f, 0.5f);
        // The idle time adds up frame by frame while the turret is out of view: 10 frames.
        EXPECT_NEAR(visual->GetTurretIdleMs(), 10.0f * frame, 1e-3f);
        const float waited = turret.DrawnAngle(0, ship->angle);
        EffectTestView::Look(-400.0f, -300.0f, 1.0f);
        visual->Draw();
        // Back in view, the turret turns by 10 waited frames plus this one, 11 steps in a single
        // Draw, and the idle time resets to 0.
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), waited + 11.0f * step, 1e-3f);
        EXPECT_FLOAT_EQ(visual->GetTurretIdleMs(), 0.0f);

        // A shot puts the turrets on its aim at once, whatever they tracked.
        SIM_Ship* behind = world.Build("unarmed", -100000.0f, 0.0f, true);
        weapon->SetTarget(behind);
        // Firing sets the drawn angle of every turret to the module's own turret angle in that
        // same Draw, with no tracking.
        weapon->Fire();
        visual->Draw();
        for (size_t i = 0; i < weapon->GetTurretCount(); ++i)
            EXPECT_FLOAT_EQ(turret.DrawnAngle(i, ship->angle), weapon->GetTurretAngle(i)) << i;
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), 270.0f, 0.5f);

        // Knocked out: no more turning, and the turret keeps its bearing on
        // the turning ship while its working picture fades over the wreck.
        weapon->health = 0.0f;
        // With health at 0 and a settle timer running, the turret is in its settling state.
        weapon->turretSettleTimer = 0.5f;
        const float before = turret.DrawnAngle(0, ship->angle);
        weapon->aimPoint = {0.0f, 100000.0f};
        visual->Draw();
        // After the knockout the aim point is moved again, yet the drawn angle does not change.
        EXPECT_TRUE(turret.settling);
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), before, 1e-3f);
        ship->SetAngle(ship->angle + 30.0f);
        visual->Draw();
        // The ship turns by 30 and the drawn angle follows by exactly 30: the knocked-out turret
        // holds its angle relative to the ship.
        EXPECT_NEAR(turret.DrawnAngle(0, ship->angle), before + 30.0f, 1e-3f);
    }
    // The factory is global, and these plain TESTs have no fixture destructor to clear it.
    SIM_ShipVisual::SetFactory(nullptr);
}

// A point-defence or ECM module holding a missile names its own ship as target and turns its
// turrets toward the missile. Once the missile is gone, one ship frame clears the target.
TEST(ShipVisualTurrets, PointDefenceAndEcmBeamTurretsTurnTowardTheMissileTheyHold)
{
    GUI_Ship::InstallFactory();
    {
        MissileTestWorld world;
        world.AddModuleType("t_pd", "classname = SIM_PointDefenseModule\nslot_type = TURRET\ncategory = WEAPONS\n"
                                    "hitpoints = 20\nmax_range = 300\nfire_interval = 400\ntracking_speed = 6\n"
                                    "beam_duration = 150\nturretsize = 16\nturret_sprite = turret_laser\n");
        world.AddModuleType("t_ecm", "classname = SIM_ECMBeamModule\nslot_type = TURRET\ncategory = WEAPONS\n"
                                     "hitpoints = 20\nmax_range = 600\nbeam_duration = 1500\ntracking_speed = 6\n"
                                     "turretsize = 16\nturret_sprite = turret_laser\n");
        // The two designs differ only in the turret slot, so the same loop exercises both module
        // types.
        world.Design("pdturrets", "t_cruiser", {"engine", "crew", "", "t_pd"});
        world.Design("ecmturrets", "t_cruiser", {"engine", "crew", "", "t_ecm"});
        EffectTestView view;
        EffectTestView::Look(-400.0f, -300.0f, 1.0f);
        GUI_BattleGUI::GetInstance().turretsOn = 1;
        ModuleTestWorld::SetFrame(24.0f);
        // Missiles stand still below the ship: the turrets turn toward 180.
        SIM_Missile missile;
        // A missile at (0, 250) lies straight below the ship at the origin. The test's comment
        // gives 180 as the bearing the turrets head for.
        missile.x = 0.0f;
        missile.y = 250.0f;
        missile.SetAngle(0.0f);
        for (const char* design : {"pdturrets", "ecmturrets"}) {
            SIM_Ship* ship = world.Build(design, 0, 0);
            GUI_Ship* visual = GUI_Ship::Of(ship);
            ASSERT_EQ(visual->GetTurretDraws().size(), 1u) << design;
            const GUI_Ship::TurretDraw& turret = visual->GetTurretDraws()[0];
            SIM_TargetedModule* module = turret.weapon;
            auto* pd = dynamic_cast<SIM_PointDefenceModule*>(module);
            auto* ecm = dynamic_cast<SIM_ECMBeamModule*>(module);
            // Shots that outlast the test: the missile here is no real one.
            if (pd) {
                pd->state = SIM_PointDefenceModule::FIRING;
                pd->missile = &missile;
                // A huge beam duration keeps the shot going for all 100 frames, so the state
                // cannot end on its own partway through.
                pd->beamDuration = 1e9f;
            } else {
                ASSERT_NE(ecm, nullptr);
                ecm->state = SIM_ECMBeamModule::BEAMING;
                ecm->missile = &missile;
                ecm->beamDuration = 1e9f;
            }
            // 100 simulation and draw frames, at the 24 ms set above, give tracking speed 6 plenty
            // of time to reach the bearing. The 8 degree tolerance below allows for each turret's
            // offset from the ship's centre.
            for (int i = 0; i < 100; ++i) {
                SIM_BattleStep::RunShipFrame(ship);
                visual->Draw();
            }
            // While the module holds the missile, its target is its own ship. The turret drawing
            // therefore has a target to follow.
            EXPECT_EQ(module->GetTarget(), ship) << design << ": the own ship stands as target";
            for (size_t i = 0; i < module->GetTurretCount(); ++i)
                EXPECT_NEAR(turret.DrawnAngle(i, ship->angle), 180.0f, 8.0f) << design << " turret " << i;
            // Without a missile the target goes and the turrets swing back along the ship.
            if (pd) {
                pd->state = SIM_PointDefenceModule::RELOADING;
                pd->missile = nullptr;
            } else {
                ecm->state = SIM_ECMBeamModule::IDLE;
                ecm->missile = nullptr;
            }
            // One simulation frame, with no Draw, is enough to drop the target.
            SIM_BattleStep::RunShipFrame(ship);
            EXPECT_EQ(module->GetTarget(), nullptr) << design;
        }
    }
    SIM_ShipVisual::SetFactory(nullptr);
}

// The aim marker is drawn only for the module the open inspector highlights. That module is either
// the one with selected set or the one whose icon the mouse rests on. The module must also have a
// target.
TEST(ShipVisualTurrets, TheModuleTheInspectorHighlightsMarksItsAim)
{
    GUI_Ship::InstallFactory();
    {
        ModuleTestWorld world;
        EffectTestView view;
        EffectTestView::Look(-400.0f, -300.0f, 1.0f);
        SIM_Ship* ship = world.Build("turretship", 0, 0);
        GUI_Ship* visual = GUI_Ship::Of(ship);
        SIM_TargetedModule* weapon = visual->GetTurretDraws()[0].weapon;
        weapon->SetTarget(world.Build("unarmed", 300.0f, 0.0f, true));
        weapon->aimPoint = {150.0f, 100.0f};
        // The marker's vertices among the ship's quads.
        auto markers = [&] {
            // Each collection starts from an empty device, so the vertices found come from this
            // Draw alone.
            view.Device().ClearDraws();
            QuadRunBatch& batch = QuadRunBatch::Shared();
            batch.Begin(EffectTestView::kWidth, EffectTestView::kHeight);
            visual->Draw();
            batch.End();
            std::vector<ScreenVertex> found;
            for (const auto& draw : view.Device().GetDraws())
                for (const ScreenVertex& v : draw.vertices)
                    if (v.colour == ShipTurrets::kAimMarkerColour)
                        found.push_back(v);
            return found;
        };
        // selected is set but no inspector is open yet, so no marker appears.
        weapon->selected = 1;
        EXPECT_TRUE(markers().empty()) << "no inspector, no mark";
        GUI_ShipInspector::Open(ship);
        ASSERT_EQ(GUI_ShipInspector::GetInspectedShip(), ship);
        const std::vector<ScreenVertex> marked = markers();
        // Four vertices of the marker colour make one quad.
        ASSERT_EQ(marked.size(), 4u);
        // Each vertex weighs 0.25 in the average, which gives the quad's centre.
        float cx = 0.0f, cy = 0.0f;
        for (const ScreenVertex& v : marked) {
            cx += v.x * 0.25f;
            cy += v.y * 0.25f;
        }
        // Looking at (-400, -300) shifts world to screen by (+400, +300), so an aim at (150, 100)
        // lands at (550, 400).
        EXPECT_NEAR(cx, 150.0f + 400.0f, 0.5f) << "on the aim point";
        EXPECT_NEAR(cy, 100.0f + 300.0f, 0.5f);
        // Vertices 0 and 1 span one side of the marker, so their x difference is its size.
        EXPECT_NEAR(marked[1].x - marked[0].x, ShipTurrets::kAimMarkerSize, 0.5f);
        weapon->selected = 0;
        EXPECT_TRUE(markers().empty()) << "only the highlighted module";

        // The inspector highlights the module whose icon the mouse rests on.
        GUI_InspectorModuleIcon* icon = nullptr;
        // The inspector's icon for this weapon is found so the mouse can be rested on its centre.
        for (GUI_InspectorModuleIcon* each : GUI_ShipInspector::GetOpen()->GetIcons())
            if (each->GetModule() == weapon)
                icon = each;
        ASSERT_NE(icon, nullptr);
        CInput& input = CInput::GetInstance();
        // The cursor goes to the icon's centre; Poll and DrawWindows then let the inspector see
        // the hover.
        input.SetCursorPosition(static_cast<float>(icon->left + icon->right) / 2.0f,
                                static_cast<float>(icon->top + icon->bottom) / 2.0f);
        input.Poll();
        GUI_WindowManager::GetInstance().DrawWindows();
        EXPECT_EQ(markers().size(), 4u) << "the hovered weapon's aim";
        input.SetCursorPosition(5.0f, 5.0f);
        input.Poll();
        GUI_WindowManager::GetInstance().DrawWindows();
        EXPECT_TRUE(markers().empty()) << "and no more once the mouse leaves it";

        weapon->selected = 1;
        // Even with selected set, a module without a target draws no marker.
        weapon->SetTarget(nullptr);
        EXPECT_TRUE(markers().empty()) << "nor without a target";
        GUI_ShipInspector::Close();
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    }
    SIM_ShipVisual::SetFactory(nullptr);
}

// A repair module gets one bot swarm, but only while the REPAIRBOTS option is on. A repair through
// the hooks ends one long-shown damage patch when more patches show than the ship's health
// warrants.
TEST(ShipVisualRepairBots, ARepairModuleGetsItsSwarmAndItsWorkEndsLongShownPatches)
{
    GUI_Ship::InstallFactory();
    SIM_Options& options = SIM_Options::GetInstance();
    // The option is a process-wide setting, so its value is saved here and restored at the end.
    const float bots = options.GetValue("REPAIRBOTS");
    {
        SupportWorld world;
        EffectTestView view;
        options.SetValue("REPAIRBOTS", 0.0f);
        // The swarm is decided when the visual is built, so a ship built with the option off has
        // none.
        EXPECT_TRUE(GUI_Ship::Of(world.Build("repairship", 0, 0))->GetRepairSwarms().empty()) << "the option off";
        options.SetValue("REPAIRBOTS", 1.0f);
        SIM_Ship* ship = world.Build("repairship", 400.0f, 300.0f);
        GUI_Ship* visual = GUI_Ship::Of(ship);
        auto* repair = ModuleTestWorld::FindModule<SIM_RepairModule>(ship);
        ASSERT_NE(repair, nullptr);
        ASSERT_EQ(visual->GetRepairSwarms().size(), 1u);
        GUI_RepairBotSwarm& swarm = *visual->GetRepairSwarms()[0];
        EXPECT_EQ(swarm.GetModule(), repair);

        // Two patches shown for longer than 400 ms, bots over them.
        SIM_ShipHull::Target spots[2];
        for (int i = 0; i < 2; ++i) {
            spots[i].hasRect = 1;
            spots[i].rectWidth = spots[i].rectHeight = 10.0f;
            spots[i].rectCentreX = 12.0f * static_cast<float>(i);
            // AddDamageSpriteOnce adds one patch for each spot; the two rectangles are placed 12
            // units apart.
            visual->AddDamageSpriteOnce(spots[i], 0, 0);
            // Two updates, 200 then 401, take each patch past the 400 ms the test's comment
            // requires.
            visual->GetDamageSprites()[i]->Update(200.0f);
            visual->GetDamageSprites()[i]->Update(401.0f);
        }
        // A 16 ms step and a Draw get bots over the patches before the repair starts.
        EffectTestView::Step(16.0f);
        swarm.Draw();
        ASSERT_GT(swarm.GetActiveCount(), 0);
        auto fading = [&] {
            int n = 0;
            for (const auto& patch : visual->GetDamageSprites())
                n += patch->GetState() == GUI_DamageSprite::FADING_OUT ? 1 : 0;
            return n;
        };
        // The module mends a plate through the battle's hooks: a bot ends a
        // repair while more patches show than the ship's health warrants.
        SIM_BattleEffects::Set(&GUI_ShipEffectHooks::GetInstance());
        // Damaging the armour gives the repair module a plate to mend.
        ModuleTestWorld::FindModule<SIM_ArmourModule>(ship)->TakeDamage(25.0f);
        // Full health with two patches showing means more patches are shown than the health
        // warrants.
        ship->healthFraction = 1.0f;
        // Five thinks of 200 ms each give the module time to pick a target and finish a repair
        // through the hooks.
        SupportWorld::Think(ship, 200.0f, 5);
        ASSERT_NE(repair->GetRepairTarget(), nullptr) << "at work";
        // Exactly one of the two patches starts fading: one repair ends one patch.
        EXPECT_EQ(fading(), 1);
        SIM_BattleEffects::Set(nullptr);
        visual->DeleteDamageSprites();
    }
    // The saved option is put back so later tests see their usual bot setting.
    options.SetValue("REPAIRBOTS", bots);
    SIM_ShipVisual::SetFactory(nullptr);
}

// DrawIntoImage draws the hull at two pixels per unit, with the ship level. Each turret is placed
// at twice its offset from the image centre and turned as on screen, less the ship's heading. A
// turret of size 0 is drawn neither on screen nor into the image.
TEST(ShipVisualTurrets, TheShipsImageHoldsItsTurretsLevelAndATurretWithoutASizeShowsNone)
{
    GUI_Ship::InstallFactory();
    {
        ModuleTestWorld world;
        world.AddModuleType("t_sizeless", "classname = SIM_BeamWeaponModule\nslot_type = TURRET\ncategory = WEAPONS\n"
                                          "hitpoints = 20\nmax_range = 600\nfire_interval = 1000\ntracking_speed = 2\n"
                                          "damage = 40\nturretsize = 0\nturret_sprite = turret_laser\n"
                                          "texture = beam.dds\nbeamwidth = 6\nbeam_duration = 600\n");
        world.Design("sizeless", "t_cruiser", {"engine", "crew", "", "t_sizeless"});
        EffectTestView view;
        EffectTestView::Look(-400.0f, -300.0f, 1.0f);
        GUI_BattleGUI::GetInstance().turretsOn = 1;
        // Collects every vertex from one batch of drawing, so the counts include both hull and
        // turrets.
        auto collect = [&](const std::function<void(QuadRunBatch&)>& draw) {
            view.Device().ClearDraws();
            QuadRunBatch& batch = QuadRunBatch::Shared();
            batch.Begin(EffectTestView::kWidth, EffectTestView::kHeight);
            draw(batch);
            batch.End();
            std::vector<ScreenVertex> vertices;
            for (const auto& d : view.Device().GetDraws())
                vertices.insert(vertices.end(), d.vertices.begin(), d.vertices.end());
            return vertices;
        };
        // The turrets point along the ship as it heads 30 degrees; then it
        // turns to 80 and they keep their bearing: 50 degrees off its line.
        SIM_Ship* ship = world.Build("turretship", 0, 0);
        GUI_Ship* visual = GUI_Ship::Of(ship);
        ship->SetAngle(30.0f);
        // First draw at heading 30: the turrets point along the ship and take that bearing.
        collect([&](QuadRunBatch&) { visual->DrawWarping(1.0f); });
        ship->SetAngle(80.0f);
        const std::vector<ScreenVertex> screen = collect([&](QuadRunBatch&) { visual->DrawWarping(1.0f); });
        // An image side of twice the hull width gives two pixels per unit; left and top place it
        // off the origin.
        const float side = 2.0f * ship->GetWidth(), left = 10.0f, top = 20.0f;
        const std::vector<ScreenVertex> image =
            collect([&](QuadRunBatch& batch) { visual->DrawIntoImage(side, left, top, &batch); });
        const SIM_TargetedModule* weapon = visual->GetTurretDraws()[0].weapon;
        ASSERT_EQ(weapon->GetTurretCount(), 3u);
        // One hull quad plus one quad for each of the three turrets.
        ASSERT_EQ(screen.size(), 4u + 4u * 3u);
        ASSERT_EQ(image.size(), screen.size()) << "the hull and its three turrets";
        // Minus 80 degrees in radians: screen offsets turned by this rotation take away the ship's
        // heading.
        const float h = -80.0f * 0.01745329238474369f;
        for (size_t t = 0; t < 3; ++t) {
            SCOPED_TRACE(t);
            // Quad t starts after the hull's four vertices, at 4 + 4t.
            const ScreenVertex* on = &screen[4 + 4 * t];
            const ScreenVertex* in = &image[4 + 4 * t];
            auto centre = [](const ScreenVertex* q, bool y) {
                return 0.25f * (y ? q[0].y + q[1].y + q[2].y + q[3].y : q[0].x + q[1].x + q[2].x + q[3].x);
            };
            // At its place on the level ship, twice the size (the image is
            // two pixels a unit)...
            EXPECT_NEAR(centre(in, false), left + side * 0.5f + 2.0f * weapon->turretOffsets[t].x, 0.01f);
            // The turret's centre is the image centre plus twice its offset, as the level ship
            // would place it.
            EXPECT_NEAR(centre(in, true), top + side * 0.5f + 2.0f * weapon->turretOffsets[t].y, 0.01f);
            // ...and turned as on the screen less the ship's heading.
            for (int k = 0; k < 4; ++k) {
                const float dx = on[k].x - centre(on, false), dy = on[k].y - centre(on, true);
                // The screen offset from the quad's centre, rotated by −80 degrees, should equal
                // half the image offset.
                const float lx = dx * std::cos(h) - dy * std::sin(h), ly = dx * std::sin(h) + dy * std::cos(h);
                EXPECT_NEAR(in[k].x - centre(in, false), 2.0f * lx, 0.02f) << k;
                EXPECT_NEAR(in[k].y - centre(in, true), 2.0f * ly, 0.02f) << k;
            }
        }
        GUI_BattleGUI::GetInstance().turretsOn = 0;
        // With turrets switched off, DrawIntoImage draws only the hull's four vertices.
        EXPECT_EQ(collect([&](QuadRunBatch& batch) { visual->DrawIntoImage(side, left, top, &batch); }).size(), 4u)
            << "turrets switched off: the hull alone";
        GUI_BattleGUI::GetInstance().turretsOn = 1;

        // A turret of size 0 is drawn nowhere.
        SIM_Ship* bare = world.Build("sizeless", 0, 0);
        GUI_Ship* bareVisual = GUI_Ship::Of(bare);
        ASSERT_EQ(bareVisual->GetTurretDraws().size(), 1u);
        EXPECT_FLOAT_EQ(bareVisual->GetTurretDraws()[0].weapon->turretSize, 0.0f);
        // A turret of size 0 adds no vertices on screen or in the image.
        EXPECT_EQ(collect([&](QuadRunBatch&) { bareVisual->DrawWarping(1.0f); }).size(), 4u);
        EXPECT_EQ(collect([&](QuadRunBatch& batch) { bareVisual->DrawIntoImage(side, left, top, &batch); }).size(), 4u);
    }
    SIM_ShipVisual::SetFactory(nullptr);
}

// Turrets more than 32 units outside the view are culled one by one, while the hull is still
// drawn.
TEST(ShipVisualTurrets, ATurretMoreThan32UnitsOutsideTheViewIsNotDrawn)
{
    GUI_Ship::InstallFactory();
    {
        ModuleTestWorld world;
        EffectTestView view;
        EffectTestView::Look(0.0f, 0.0f, 1.0f);
        GUI_BattleGUI::GetInstance().turretsOn = 1;
        SIM_Ship* ship = world.Build("turretship", 400.0f, 300.0f);
        ship->SetAngle(0.0f);
        GUI_Ship* visual = GUI_Ship::Of(ship);
        const SIM_TargetedModule* weapon = visual->GetTurretDraws()[0].weapon;
        ASSERT_EQ(weapon->GetTurretCount(), 3u);
        // All three turrets share one y offset, so moving the ship moves the whole row across the
        // view edge together.
        const float oy = weapon->turretOffsets[0].y;
        for (size_t i = 1; i < 3; ++i)
            ASSERT_FLOAT_EQ(weapon->turretOffsets[i].y, oy) << "the turrets in one row";
        auto vertices = [&] {
            view.Device().ClearDraws();
            QuadRunBatch& batch = QuadRunBatch::Shared();
            batch.Begin(EffectTestView::kWidth, EffectTestView::kHeight);
            visual->DrawWarping(1.0f);
            batch.End();
            size_t n = 0;
            for (const auto& d : view.Device().GetDraws())
                n += d.vertices.size();
            return n;
        };
        // Their row 31 units above the view: drawn; 33: not, the hull still is.
        ship->y = -31.0f - oy;
        // y = −31 − oy puts the row at world y −31, 31 units above the view's top edge at 0:
        // within the margin, so it is drawn.
        EXPECT_EQ(vertices(), 4u + 4u * 3u);
        // At 33 units above the top edge, past the margin of 32, the turrets are culled and only
        // the hull's four vertices remain.
        ship->y = -33.0f - oy;
        EXPECT_EQ(vertices(), 4u);
    }
    SIM_ShipVisual::SetFactory(nullptr);
}

// While the ship warps in, its turrets are drawn with the hull. They take the hull's fade and its
// place along the warp path, not where the ship will finally stand.
TEST(ShipVisualTurrets, AWarpingShipBringsItsTurretsAtItsFade)
{
    GUI_Ship::InstallFactory();
    {
        ModuleTestWorld world;
        EffectTestView view;
        EffectTestView::Look(-400.0f, -300.0f, 1.0f);
        SIM_Ship* ship = world.Build("turretship", 0, 0);
        ship->state = SIM_Ship::OFF_FIELD;
        GUI_Ship* visual = GUI_Ship::Of(ship);
        ASSERT_EQ(visual->GetTurretDraws().size(), 1u);
        const size_t turrets = visual->GetTurretDraws()[0].weapon->GetTurretCount();
        ASSERT_EQ(turrets, 3u);
        // Every vertex the arriving ship draws at progress 0.5.
        auto drawn = [&] {
            view.Device().ClearDraws();
            QuadRunBatch& batch = QuadRunBatch::Shared();
            batch.Begin(EffectTestView::kWidth, EffectTestView::kHeight);
            visual->DrawWarping(0.5f);
            batch.End();
            std::vector<ScreenVertex> vertices;
            for (const auto& draw : view.Device().GetDraws())
                vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
            return vertices;
        };
        GUI_BattleGUI::GetInstance().turretsOn = 0;
        // With turrets off the warping ship draws only its hull quad, which gives the baseline
        // count.
        const size_t hullOnly = drawn().size();
        EXPECT_EQ(hullOnly, 4u);
        GUI_BattleGUI::GetInstance().turretsOn = 1;
        const std::vector<ScreenVertex> all = drawn();
        ASSERT_EQ(all.size(), hullOnly + 4 * turrets) << "the turrets come in with the hull";
        // At progress 0.5 the alpha byte is 127 for every vertex, hull and turrets: 0.5 × 255
        // rounded down.
        for (const ScreenVertex& v : all)
            EXPECT_EQ(v.colour >> 24, 127u) << "at the warp's fade";
        // Where the warp draws the hull, not where the ship will stand.
        float wx, wy;
        // PositionAt gives where the warp draws the hull at this progress.
        GUI_WarpEffect::PositionAt(0.5f, ship->x, ship->y, ship->angle, wx, wy);
        // The turret vertices lie within 80 units of that warp position on screen, offset by the
        // view's (400, 300).
        for (size_t i = hullOnly; i < all.size(); ++i)
            EXPECT_LT(std::hypot(all[i].x - (wx + 400.0f), all[i].y - (wy + 300.0f)), 80.0f) << i;
    }
    SIM_ShipVisual::SetFactory(nullptr);
}

// An ECM shock opens its tutorial lesson only after half a second has run, and centres the camera
// on the ship once. After the lesson has been shown, later shocks leave the camera alone.
TEST_F(ShipVisualTest, AnEcmShockOffersItsLessonHalfASecondInAndCentresTheCameraOnTheShip)
{
    TempDir dir;
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    tutorial.Clear();
    // A one-lesson definition file named ECMSHOCKED is written to a temporary directory and
    // loaded.
    tutorial.LoadDefinitionFile(dir.Write("lessons.csv", "heading\n#,ECMSHOCKED,ECM shock,-1,-1,1,0,,,\"Shocked.\"\n"));
    std::vector<std::pair<float, float>> centred;
    GUI_Tutorial::BattleLink link;
    // The link records each request to centre the camera instead of moving it.
    link.centreCamera = [&centred](float x, float y) { centred.emplace_back(x, y); };
    tutorial.SetBattleLink(link);

    // The shock's clock is set by hand: no frame time is added.
    float& frameTime = GUI_BattleGUI::GetInstance().scaledFrameTime;
    const float savedFrameTime = frameTime;
    // With a zero frame time, Draw does not move the shock's clock, so the times set by hand are
    // exactly what it sees.
    frameTime = 0.0f;
    SIM_Ship* ship = world.Build("cruiser_bare", 300, 200);
    ship->ApplyECMShock(5000.0f, 1.0f);
    GUI_ECMShock* shock = GUI_Ship::Of(ship)->GetECMShock();
    ASSERT_NE(shock, nullptr);
    // At exactly 500 ms nothing happens: the threshold has to be passed, not reached.
    shock->time = 500.0f;
    shock->Draw();
    EXPECT_TRUE(centred.empty()) << "not before half a second";
    // Half a millisecond past 500 is enough to centre the camera once and open the lesson.
    shock->time = 500.5f;
    shock->Draw();
    ASSERT_EQ(centred.size(), 1u);
    // The camera is centred on the ship's position at the moment of the shock.
    EXPECT_EQ(centred[0], std::make_pair(ship->x, ship->y));
    // The lesson that opens is the ECM shock's own, by its name.
    ASSERT_NE(GUI_TutorialWindow::GetFirst(), nullptr);
    EXPECT_EQ(GUI_TutorialWindow::GetFirst()->GetLessonName(), "ECMSHOCKED");
    // Once shown, a later shock leaves the camera where the player has it.
    if (TutorialDefinition* lesson = tutorial.FindPending("ECMSHOCKED"))
        lesson->shown = true;
    // A new shock after the lesson is marked shown; even at 600 ms it does not centre the camera
    // again.
    shock->Start();
    shock->time = 600.0f;
    shock->Draw();
    EXPECT_EQ(centred.size(), 1u);

    // The frame time, tutorial windows, battle link and tutorial are all shared, so each is
    // restored or cleared.
    frameTime = savedFrameTime;
    GUI_TutorialWindow::CloseAll();
    GUI_WindowManager::GetInstance().DeleteQueuedWindows();
    tutorial.SetBattleLink({});
    tutorial.Clear();
}
