// What hangs on a ship's visual: engine glows, power glows and running
// lights, damage patches with their repair bots, splats, the cloak and the
// warp-in, structural bands, ECM and smart-bomb flashes, the break-up and
// the plumes of a blast, each against its own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "EffectTestView.h"
#include "app/GUI_Sounds.h"
#include "battle/CameraShake.h"
#include "battle/Explosions.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_BlastGlare.h"
#include "battle/GUI_Breakup.h"
#include "battle/GUI_CamoflageShield.h"
#include "battle/GUI_DamageSprite.h"
#include "battle/GUI_EffectLog.h"
#include "battle/GUI_ECMShock.h"
#include "battle/GUI_EngineGlow.h"
#include "battle/GUI_ExplosionPlume.h"
#include "battle/GUI_Hulk.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_PowerGlow.h"
#include "battle/GUI_RepairBotSwarm.h"
#include "battle/GUI_RunningLight.h"
#include "battle/GUI_Ship.h"
#include "battle/GUI_ShipEffectHooks.h"
#include "battle/GUI_SplatManager.h"
#include "battle/GUI_TractorBeam.h"
#include "battle/VisualRandom.h"
#include "engine/QuadRunBatch.h"
#include "sim/ShipTestWorld.h"
#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/modules/RecordingSounds.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_RepairModule.h"

namespace {

// Fixture shared by every test below. The constructor and destructor set and reset process-wide
// state (the ship visual factory, the visual random seed, the camera, the running-lights switch
// and the plume list), so each test starts from the same view whatever ran before it.
class ShipAttachments : public ::testing::Test {
protected:
    ShipAttachments()
    {
        // Installed before any ship is built, so the ships made by world.Build have a GUI_Ship
        // that GUI_Ship::Of returns; the destructor removes it again with SetFactory(nullptr).
        GUI_Ship::InstallFactory();
        // A fixed seed makes the random picks below (flicker target, warp delay and duration,
        // plume counts) repeat from run to run; the tests still check ranges rather than exact
        // values.
        SeedVisualRandom(9);
        // Camera at the origin at zoom 1: the tests below take x = 800 as the right edge of this
        // view.
        EffectTestView::Look(0.0f, 0.0f, 1.0f);
    }
    ~ShipAttachments() override
    {
        SIM_ShipVisual::SetFactory(nullptr);
        // Several tests switch running lights off; this restores the global switch for the next
        // test.
        GUI_BattleGUI::GetInstance().runningLights = 1;
        // Plumes live in a global list that outlives the ship that threw them.
        ClearPlumes();
    }
    EffectTestView view;
    ShipTestWorld world;
};

// Throttle is speed over maxSpeed, clamped to 1: with maxSpeed 2, speed 1 gives 0.5 and speed 5
// gives 1, not 2.5.
TEST_F(ShipAttachments, EngineGlowsFollowTheThrottleAndFlickerBetweenNinetyAndAHundredPercent)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    ship->maxSpeed = 2.0f;
    ship->speed = 0.0f;
    GUI_EngineGlow glow(ship, "glow.dds", "", false, 1.0f, 128.0f, 128.0f, 10.0f, 30.0f);
    EXPECT_FALSE(glow.Update()) << "a ship standing still shows no glow";
    ship->speed = 1.0f;
    ASSERT_TRUE(glow.Update());
    EXPECT_FLOAT_EQ(glow.GetThrottle(), 0.5f);
    // Glow positions are on a 256 grid over the hull, so 128,128 lands on the ship's own x of 400.
    EXPECT_FLOAT_EQ(glow.GetWorldX(), 400.0f) << "128, 128 is the ship's centre";
    EXPECT_FLOAT_EQ(glow.GetSprite().GetWidth(), 10.0f);
    ship->speed = 5.0f;
    glow.Update();
    EXPECT_FLOAT_EQ(glow.GetThrottle(), 1.0f);

    // 50 ms into the first 100 ms window the flicker has not yet picked a target, so the scale is
    // still 1.
    EffectTestView::Step(50.0f);
    glow.UpdateFlicker();
    EXPECT_FLOAT_EQ(glow.GetFlickerScale(), 1.0f);
    // 101 ms in total crosses the 100 ms window: the old target becomes flickerPrevious, a new one
    // is drawn from 0.9 to 1 and the timer restarts at 0.
    EffectTestView::Step(51.0f);
    glow.UpdateFlicker(); // past 100 ms: a new target
    EXPECT_FLOAT_EQ(glow.flickerPrevious, 1.0f);
    EXPECT_GE(glow.flickerTarget, 0.9f);
    EXPECT_LE(glow.flickerTarget, 1.0f);
    EXPECT_FLOAT_EQ(glow.flickerTimer, 0.0f);
    // Halfway through the window the scale is midway between previous and target: 0.5 × 1 + 0.5 ×
    // target.
    glow.flickerTimer = 50.0f;
    EXPECT_FLOAT_EQ(glow.GetFlickerScale(), 0.5f + 0.5f * glow.flickerTarget);
}

// A batched glow (the true argument) enrols itself in one of two layer lists, 0 or 2; 2 - layer
// swaps between them.
TEST_F(ShipAttachments, BatchedGlowsLeaveTheirLayerListWithADeadShip)
{
    SIM_Ship* ship = world.Build("fighter_bare", 400.0f, 300.0f);
    ship->maxSpeed = 1.0f;
    ship->speed = 1.0f;
    // Raw new and delete: the glow is deleted only after the batch has dropped it from every layer
    // list.
    auto* glow = new GUI_EngineGlow(ship, "glow.dds", "", true, 1.0f, 128.0f, 200.0f, 4.0f, 10.0f);
    const int layer = glow->GetDrawLayer();
    ASSERT_TRUE(layer == 0 || layer == 2);
    const auto& list = GUI_EngineGlow::GetLayerList(layer);
    EXPECT_EQ(std::count(list.begin(), list.end(), glow), 1);
    // Moving the glow to the other layer takes it out of the list it was in, so it is never drawn
    // twice.
    glow->SetLayer(2 - layer);
    EXPECT_EQ(std::count(list.begin(), list.end(), glow), 0);
    ship->deadFlag = 1;
    // Drawing the batch for the glow's new layer finds its ship dead, drops it from that list and
    // marks it -1, in no layer.
    GUI_EngineGlow::DrawLayerBatch(2 - layer);
    EXPECT_EQ(glow->GetDrawLayer(), -1);
    delete glow;
}

TEST_F(ShipAttachments, PowerGlowsPulseAndRunningLightsSwellAboveTwoPixels)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    // With a 1000 ms period the pulse peaks at 500 ms (alpha 255) and is back to 0 at 1000 ms.
    GUI_PowerGlow pulse(ship, 64.0f, 1000.0f, "pulse.dds", 128.0f, 128.0f);
    EffectTestView::Step(500.0f);
    view.Device().ClearDraws();
    pulse.Draw();
    // The quad sits in the shared batch until flushed; only then does it reach the device whose
    // draws are counted.
    QuadRunBatch::Shared().Flush();
    EXPECT_EQ(pulse.GetAlpha(), 255);
    // Blended over the hull as the hull is, not added to it.
    ASSERT_EQ(view.Device().GetDraws().size(), 1u);
    EXPECT_EQ(view.Device().GetDraws()[0].blend, BlendMode::Normal);
    EffectTestView::Step(500.0f);
    pulse.Draw();
    EXPECT_EQ(pulse.GetAlpha(), 0);

    // Size 4: at zoom 0.2 it never draws; at zoom 1 only while p > 0.5.
    GUI_RunningLight light("128,128,1000,4,0", ship, 0.0f);
    EffectTestView::Look(0.0f, 0.0f, 0.2f);
    for (int i = 0; i < 10; ++i) {
        EffectTestView::Step(100.0f);
        light.Draw();
        EXPECT_FALSE(light.drewLastFrame);
    }
    EffectTestView::Look(0.0f, 0.0f, 1.0f);
    // The clock restarts so that step i is i × 100 ms into the 1000 ms cycle.
    light.timer = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        EffectTestView::Step(100.0f);
        light.Draw();
        EXPECT_EQ(light.drewLastFrame, i > 5) << i;
    }
    GUI_BattleGUI::GetInstance().runningLights = 0;
    // At 900 ms the light would be near full size, so only the global switch keeps it dark.
    light.timer = 900.0f;
    light.Draw();
    EXPECT_FALSE(light.drewLastFrame);
    // 300 units beyond the view is too far to bother.
    GUI_BattleGUI::GetInstance().runningLights = 1;
    // Right edge 800 plus 301 puts the ship's centre one unit past the 300-unit margin.
    ship->x = 800.0f + 301.0f;
    light.timer = 900.0f;
    light.Draw();
    EXPECT_FALSE(light.drewLastFrame);
}

// The light is a child of the ship's visual; the ship's Draw clears the light's drewLastFrame flag
// when lights are off, rather than leaving the last frame's true in place.
TEST_F(ShipAttachments, TheShipsDrawPutsOutALightThatShoneOnceTheLightsAreTurnedOff)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    ASSERT_NE(visual, nullptr);
    GUI_RunningLight light("128,128,1000,40,0", ship, 0.0f);
    // The light is on the stack, so it is taken back off the visual before the test ends.
    visual->AddChild(&light);
    EffectTestView::Step(50.0f);
    light.timer = 900.0f;
    // Size 40 at 950 of 1000 ms is far above the 2-pixel floor, so the first draw shows it.
    visual->Draw();
    ASSERT_TRUE(light.drewLastFrame);
    GUI_BattleGUI::GetInstance().runningLights = 0;
    visual->Draw();
    EXPECT_FALSE(light.drewLastFrame);
    GUI_BattleGUI::GetInstance().runningLights = 1;
    visual->Draw();
    EXPECT_TRUE(light.drewLastFrame);
    visual->RemoveFromParent(&light);
}

// Layer-2 children are effects passing over the ship, and the test expects the ship's Draw to
// reach them on every frame wherever the ship is.
TEST_F(ShipAttachments, AShipFarOutOfViewStillDrawsAPassingEffectInItsTopLayerEveryFrame)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    ASSERT_NE(visual, nullptr);
    // Not one of the ship's own attachments: an explosion or a glare on it.
    struct Effect : GUI_RenderObject {
        int draws = 0;
        void Draw() override { ++draws; }
    } effect;
    effect.layer = 2;
    visual->AddChild(&effect);
    EffectTestView::Step(50.0f);
    // With the ship this far off, a child is drawn on all 8 frames only if the ship's Draw runs
    // its top layer regardless of culling.
    ship->x = 20400.0f; // far beyond the view, its lights' reach and the lazy margin
    for (int frame = 0; frame < 8; ++frame)
        visual->Draw();
    EXPECT_EQ(effect.draws, 8);
    visual->RemoveFromParent(&effect);
}

// The light, not the ship's centre, decides culling: with the hull at angle 0 the light sits half
// a width left of the centre.
TEST_F(ShipAttachments, ARunningLightAtTheHullsEdgeShowsWhileTheShipsCentreIsOffTheScreen)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    ship->SetAngle(0.0f);
    const float w = ship->GetWidth();
    ASSERT_GT(w, 40.0f);
    // 0 on the 256 grid: half the hull's width left of its centre.
    GUI_RunningLight light("0,128,1000,4,0", ship, 0.0f);
    EffectTestView::Step(50.0f);
    // The centre is a quarter width past 800, so the light is at 800 - 0.25w, still on screen.
    ship->x = 800.0f + 0.25f * w; // a quarter width past the right edge
    light.timer = 900.0f;         // 950 of 1000 ms: 3.8 pixels
    light.Draw();
    EXPECT_TRUE(light.drewLastFrame);
    // The light's own quad just past the edge.
    ship->x = 800.0f + 0.5f * w + 2.0f;
    light.timer = 900.0f;
    light.Draw();
    EXPECT_FALSE(light.drewLastFrame);
    // At 1.8 past, the near edge is at 799.9, just inside the view, so it draws.
    ship->x = 800.0f + 0.5f * w + 1.8f;
    light.timer = 900.0f;
    light.Draw();
    EXPECT_TRUE(light.drewLastFrame);
}

// AttachmentView::Of gives the same answer whether it reads the camera and switches on its own or
// from a FrameScope shared by a ship list's draw. The scope must not outlive the frame.
TEST_F(ShipAttachments, AShipListsViewsReadTheFrameAsEachViewWouldAloneAndLetGoAfter)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    const GUI_Map& map = GUI_Map::GetInstance();
    // The lights' cull edge: one float step beyond it, lights turn off.
    const float edge = map.viewRight + GUI_RunningLight::kCullMargin;
    const float past = std::nextafter(edge, edge + 1.0f);
    // Fields are compared by their bits, so a NaN, a signed zero or a last-bit difference between
    // the two paths is caught where == would hide it.
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (const float x : {400.0f, edge, past, -5000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ship->x = x;
        // Taken before the FrameScope opens, so it is the uncached reading.
        const AttachmentView alone = AttachmentView::Of(ship);
        AttachmentView::FrameScope frame;
        const AttachmentView shared = AttachmentView::Of(ship);
        EXPECT_EQ(bits(shared.outside), bits(alone.outside)) << x;
        EXPECT_EQ(shared.zoom, alone.zoom);
        EXPECT_EQ(shared.cameraX, alone.cameraX);
        EXPECT_EQ(shared.cameraY, alone.cameraY);
        EXPECT_EQ(shared.mapScreenWidth, alone.mapScreenWidth);
        EXPECT_EQ(shared.mapScreenHeight, alone.mapScreenHeight);
        EXPECT_EQ(shared.trailsOn, alone.trailsOn);
        EXPECT_EQ(shared.glowsOn, alone.glowsOn);
        EXPECT_EQ(shared.lightsOn, alone.lightsOn) << x;
        EXPECT_EQ(bits(shared.headingSine), bits(alone.headingSine));
        EXPECT_EQ(bits(shared.headingCosine), bits(alone.headingCosine));
        // The lights' margin holds its edge and no more.
        if (x == edge) {
            EXPECT_TRUE(shared.lightsOn);
        }
        if (x == past) {
            EXPECT_FALSE(shared.lightsOn);
        }
        // A NaN position gives the lowest float for outside.
        if (std::isnan(x)) {
            EXPECT_EQ(shared.outside, std::numeric_limits<float>::lowest());
        }
    }
    // Once the list is drawn, views read the camera and switches afresh.
    ship->x = 400.0f;
    {
        // A scope closed at the end of this block; views taken after it must not see values cached
        // inside it.
        AttachmentView::FrameScope frame;
        EXPECT_TRUE(AttachmentView::Of(ship).lightsOn);
    }
    GUI_BattleGUI::GetInstance().runningLights = 0;
    // Lights off and the camera moved to 100: a view taken now must show both changes.
    EffectTestView::Look(100.0f, 0.0f, 1.0f);
    const AttachmentView later = AttachmentView::Of(ship);
    EXPECT_FALSE(later.lightsOn);
    EXPECT_EQ(later.cameraX, map.cameraX);
    // The left edge is at 100, so a ship at 400 is 300 inside it and outside reads -300.
    EXPECT_EQ(later.outside, -300.0f); // 300 pixels in from the left edge
}

TEST_F(ShipAttachments, DamagePatchesFadeInStayAndFadeOutAfterARepair)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    // A 20 × 20 rect plus one extra point gives the patch two emitters, one for the rect and one
    // for the point.
    SIM_ShipHull::Target where;
    where.hasRect = 1;
    where.rectWidth = where.rectHeight = 20.0f;
    where.extraPoints.push_back({5.0f, 5.0f});
    auto* patch = new GUI_DamageSprite(where, ship, 0, false, 0.0f, 0.0f);
    ASSERT_EQ(patch->GetEmitters().size(), 2u);
    EXPECT_TRUE(patch->GetEmitters()[0].scalable);
    EXPECT_FALSE(patch->GetEmitters()[1].scalable) << "sparks keep their own rate";
    // The fade-in takes 200 ms: after 100 the fade is 0.5, and the vertex alpha byte is 0.5 × 255
    // rounded, 128.
    EXPECT_TRUE(patch->Update(100.0f));
    EXPECT_FLOAT_EQ(patch->GetFade(), 0.5f);
    EXPECT_EQ(patch->GetSprite().m_vertices[0].colour >> 24, 128u);
    // Another 100 ms completes the fade-in; the state turns SHOWN and its timer restarts at 0.
    patch->Update(100.0f);
    EXPECT_EQ(patch->GetState(), GUI_DamageSprite::SHOWN);
    EXPECT_FLOAT_EQ(patch->GetTimer(), 0.0f);

    patch->Update(400.0f);
    // After the repair the patch fades out over 200 ms: still alive after the first 100, gone
    // after the second.
    patch->FinishRepair();
    EXPECT_TRUE(patch->Update(100.0f));
    EXPECT_FALSE(patch->Update(100.0f)) << "200 ms after the repair it is gone";
    EXPECT_EQ(patch->GetState(), GUI_DamageSprite::GONE);
    delete patch;

    // A second hit at a location with a patch adds none.
    GUI_Ship* visual = GUI_Ship::Of(ship);
    // The second call at the same Target finds a patch already there and adds none.
    visual->AddDamageSpriteOnce(where, 0, 0);
    visual->AddDamageSpriteOnce(where, 0, 0);
    ASSERT_EQ(visual->GetDamageSpriteCount(), 1);
    // Bots only fly to fully shown patches, and forget a patch that is deleted.
    GUI_RepairBot bot(visual);
    // A patch still fading in is not a target.
    bot.PickTarget();
    EXPECT_EQ(bot.GetTarget(), nullptr);
    // 200 ms fades it in fully, so the next pick finds it.
    EXPECT_TRUE(visual->GetDamageSprites()[0]->Update(200.0f));
    bot.PickTarget();
    ASSERT_EQ(bot.GetTarget(), visual->GetDamageSprites()[0].get());
    // Deleting the patches clears the bot's target, so it holds no pointer to a freed patch.
    visual->DeleteDamageSprites();
    EXPECT_EQ(bot.GetTarget(), nullptr);
}

// Bots = twice the patches times efficiency, rounded down, at most 8: 3 patches give 6, 5 give 10
// capped to 8, 3 at 0.5 give 3, and 1 at 0.49 gives 0.98, so none.
TEST_F(ShipAttachments, RepairBotsCountTwicePatchesTimesEfficiencyUpToEight)
{
    EXPECT_EQ(GUI_RepairBotSwarm::ActiveBotCount(3, 1.0f), 6);
    EXPECT_EQ(GUI_RepairBotSwarm::ActiveBotCount(5, 1.0f), 8);
    EXPECT_EQ(GUI_RepairBotSwarm::ActiveBotCount(3, 0.5f), 3);
    EXPECT_EQ(GUI_RepairBotSwarm::ActiveBotCount(1, 0.49f), 0);
}

TEST_F(ShipAttachments, TheSwarmFollowsThePatchesWhileSuppliesLastAndEndsOnlyLongShownRepairs)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    // A repair module with no owner, used only for its supply numbers.
    SIM_RepairModule module(nullptr);
    module.maxSupplies = module.supplies = 10.0f;
    GUI_RepairBotSwarm swarm(visual, &module);
    SIM_ShipHull::Target spots[3];
    for (int i = 0; i < 3; ++i) {
        spots[i].hasRect = 1;
        spots[i].rectWidth = spots[i].rectHeight = 10.0f;
        spots[i].rectCentreX = 10.0f * static_cast<float>(i);
        visual->AddDamageSpriteOnce(spots[i], 0, 0);
        // 200 ms makes each patch fully shown with its shown-timer at 0, so the later 400 ms and 1
        // ms updates are the whole time shown.
        visual->GetDamageSprites()[i]->Update(200.0f); // fully shown, its clock at 0
    }
    EffectTestView::Step(16.0f);
    swarm.Draw();
    // Three patches give 6 bots; exactly the first 6 of kBots get targets and the rest stay idle.
    ASSERT_EQ(swarm.GetActiveCount(), 6);
    for (int i = 0; i < GUI_RepairBotSwarm::kBots; ++i)
        EXPECT_EQ(swarm.GetBot(i)->GetTarget() != nullptr, i < 6) << i;

    auto fading = [&] {
        int n = 0;
        for (const auto& patch : visual->GetDamageSprites())
            n += patch->GetState() == GUI_DamageSprite::FADING_OUT ? 1 : 0;
        return n;
    };
    // 400 ms shown is not enough to end a repair; one more ms (401) is, and each launch ends at
    // most one.
    for (const auto& patch : visual->GetDamageSprites())
        patch->Update(400.0f);
    swarm.LaunchBot();
    EXPECT_EQ(fading(), 0) << "shown for 400 ms is not yet enough";
    for (const auto& patch : visual->GetDamageSprites())
        patch->Update(1.0f);
    swarm.LaunchBot();
    EXPECT_EQ(fading(), 1) << "one repair ends at a time";

    // With supplies gone the active count drops to 0, but targets are left as they were for when
    // supplies return.
    module.supplies = 0.0f;
    swarm.Draw();
    EXPECT_EQ(swarm.GetActiveCount(), 0) << "no supplies, no swarm";
    EXPECT_NE(swarm.GetBot(0)->GetTarget(), nullptr) << "the bots keep their targets";
    // Patches deleted before the swarm, whose bots point at them, goes out of scope.
    visual->DeleteDamageSprites();
}

// The hooks singleton turns simulation events on a ship into effects on its visual: a smart bomb
// starts a flash, radiation adds a splat keyed at 4, 6, and a fighter repaired in its bay drops
// its damage patches.
TEST_F(ShipAttachments, TheSimulationsHooksReachTheShipsVisual)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    GUI_ShipEffectHooks& hooks = GUI_ShipEffectHooks::GetInstance();
    hooks.SmartBombDetonated(ship, 80.0f);
    ASSERT_NE(visual->GetSmartBomb(), nullptr);
    EXPECT_TRUE(visual->GetSmartBomb()->IsActive());
    hooks.ShowRadiation(ship, 4.0f, 6.0f, 0.0f, 0.0f, 3.0f);
    ASSERT_NE(visual->GetSplats(), nullptr);
    ASSERT_EQ(visual->GetSplats()->GetRadiation().size(), 1u);
    EXPECT_FLOAT_EQ(visual->GetSplats()->GetRadiation()[0].key.x, 4.0f);
    SIM_ShipHull::Target spot;
    spot.hasRect = 1;
    visual->AddDamageSpriteOnce(spot, 0, 0);
    hooks.FighterRepaired(ship);
    EXPECT_EQ(visual->GetDamageSpriteCount(), 0) << "mended in its bay: the marks go";
}

TEST_F(ShipAttachments, ARadiationBurnShowsAsAHitWhereTheGlowWasBeforeItMovesOn)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    GUI_EffectLog& log = GUI_EffectLog::GetInstance();
    log.Clear();
    log.SetEnabled(true);
    // Routes the ship's radiation events through the hooks; Unhook clears the route even if an
    // ASSERT ends the test early.
    SIM_BattleEffects::Set(&GUI_ShipEffectHooks::GetInstance());
    struct Unhook {
        ~Unhook() { SIM_BattleEffects::Set(nullptr); }
    } unhook;
    SIM_RadiationManager* radiation = ship->GetRadiationManager();
    // Each step burns half of what is left, by the figures here 4, 2, then 1.
    radiation->AddRadiation(8.0f, 0.5f); // burns 4, 2, then 1
    // Counts log entries of kind explosion from index from onward, and leaves x, y at the last one
    // found.
    const auto explosionsSince = [&log](size_t from, float& x, float& y) {
        int count = 0;
        for (size_t i = from; i < log.GetRecords().size(); ++i)
            if (log.GetRecords()[i].kind == "explosion") {
                x = log.GetRecords()[i].x;
                y = log.GetRecords()[i].y;
                ++count;
            }
        return count;
    };
    // Looks up a point's damage location on the hull and turns it into world coordinates with the
    // ship's current sine and cosine.
    const auto worldOf = [ship](const SIM_ShipModule::Point* p, float& x, float& y) {
        const SIM_ShipHull::Target& at = ship->DamageLocationAt(p);
        ship->LocalToWorld(at.x, at.y, ship->sine, ship->cosine, x, y);
    };

    radiation->Step();
    EXPECT_EQ(visual->hitEffectCount, 1) << "the first burn shows where its glow starts";
    const SIM_ShipModule::Point* first = radiation->GetLastEffectPoint();
    ASSERT_NE(first, nullptr);
    // Records logged from here on belong to the second burn.
    size_t before = log.GetRecords().size();
    radiation->Step();
    EXPECT_EQ(visual->hitEffectCount, 2);
    const SIM_ShipModule::Point* second = radiation->GetLastEffectPoint();
    ASSERT_NE(second, first) << "the glow moves to the next aim point";
    float ex = 0.0f, ey = 0.0f, fx = 0.0f, fy = 0.0f, sx = 0.0f, sy = 0.0f;
    // The second burn's hit logs at least 3 explosions, and the last one sits at the point the
    // glow left. The two points must be more than 1 apart, or that check proves nothing.
    ASSERT_GE(explosionsSince(before, ex, ey), 3) << "a hit's explosions";
    worldOf(first, fx, fy);
    worldOf(second, sx, sy);
    ASSERT_GT(std::hypot(fx - sx, fy - sy), 1.0f);
    EXPECT_NEAR(ex, fx, 1e-3f) << "at the point the glow left";
    EXPECT_NEAR(ey, fy, 1e-3f);
    ASSERT_NE(visual->GetSplats(), nullptr);
    ASSERT_FALSE(visual->GetSplats()->GetRadiation().empty());
    // The splat is keyed in hull coordinates, so it is compared with the point's own x, y and not
    // its world position.
    EXPECT_FLOAT_EQ(visual->GetSplats()->GetRadiation().back().key.x, second->x) << "the glow itself moved on";
    EXPECT_FLOAT_EQ(visual->GetSplats()->GetRadiation().back().key.y, second->y);

    // Spent doses show nothing.
    radiation->Step();
    const int hits = visual->hitEffectCount;
    radiation->Step();
    EXPECT_EQ(visual->hitEffectCount, hits);
    // Turned off by hand here: the log is a singleton that later tests also read.
    log.SetEnabled(false);
    log.Clear();
}

// An armour glow at a centre already lit restarts that glow instead of adding a second; the glow
// lives 250 ms and a radiation splat lives 900 ms.
TEST_F(ShipAttachments, SplatsRestartByCentreAndLiveTheirSpans)
{
    SIM_Ship* ship = world.Build("cruiser_armoured", 400.0f, 300.0f);
    GUI_SplatManager splats(ship);
    splats.AddArmourGlow(5.0f, -5.0f);
    splats.Update(200.0f);
    splats.AddArmourGlow(5.0f, -5.0f);
    ASSERT_EQ(splats.GetGlows().size(), 1u);
    EXPECT_FLOAT_EQ(splats.GetGlows()[0].time, 0.0f) << "the same centre restarts its glow";
    // Halfway through its 250 ms the glow is 0.5 × 48 + 2 = 26 units wide at alpha 0.5; at 250 it
    // is gone.
    splats.Update(125.0f);
    EXPECT_FLOAT_EQ(splats.GetGlows()[0].size, 0.5f * 48.0f + 2.0f);
    EXPECT_FLOAT_EQ(splats.GetGlows()[0].alpha, 0.5f);
    splats.Update(125.0f);
    EXPECT_TRUE(splats.GetGlows().empty());

    splats.AddRadiation(0.0f, 0.0f);
    // At 450 ms, halfway, a radiation splat is at full alpha with a size from 16 up to, not
    // including, 64.
    splats.Update(450.0f);
    ASSERT_EQ(splats.GetRadiation().size(), 1u);
    EXPECT_FLOAT_EQ(splats.GetRadiation()[0].alpha, 1.0f);
    EXPECT_GE(splats.GetRadiation()[0].size, 16.0f);
    EXPECT_LT(splats.GetRadiation()[0].size, 64.0f);
    // 449 more ms makes 899, still alive; 1 more makes 900 and removes it.
    splats.Update(449.0f);
    EXPECT_EQ(splats.GetRadiation().size(), 1u);
    splats.Update(1.0f);
    EXPECT_TRUE(splats.GetRadiation().empty());

    // Tile = the value × 4 rounded down, held to 3 at most: 0.74 gives 2.96, so 2, and 1.0 gives 3
    // rather than a fifth tile off the sheet.
    EXPECT_EQ(GUI_SplatManager::RadiationTile(1.0f), 3) << "a value of exactly 1 stays on the sheet";
    EXPECT_EQ(GUI_SplatManager::RadiationTile(0.0f), 0);
    EXPECT_EQ(GUI_SplatManager::RadiationTile(0.74f), 2);

    // A splat whose corners are all off screen is skipped.
    splats.AddArmourGlow(0.0f, 0.0f);
    // At -1000 every corner of the splat is off screen, so Draw skips it.
    ship->x = -1000.0f;
    splats.Draw();
    EXPECT_EQ(splats.GetLastDrawnCount(), 0);
    ship->x = 400.0f;
    // Same centre, so this restarts the glow added above rather than adding one: the list still
    // holds one splat, and it draws.
    splats.AddArmourGlow(0.0f, 0.0f);
    splats.Draw();
    EXPECT_EQ(splats.GetLastDrawnCount(), 1);
}

TEST_F(ShipAttachments, TheWarpSlidesInFromThreeHundredUnitsBehindAndThrowsOnlyTheDrawing)
{
    float x, y;
    // The offset is 300 × (1 - sin(progress × π/2)): 300 at 0, about 87.9 at 0.5, and 0 at 1,
    // where the ship's own x, y are returned whatever the angle.
    GUI_WarpEffect::PositionAt(0.0f, 0.0f, 0.0f, 0.0f, x, y);
    EXPECT_FLOAT_EQ(y, 300.0f);
    GUI_WarpEffect::PositionAt(0.5f, 0.0f, 0.0f, 0.0f, x, y);
    EXPECT_NEAR(y, 300.0f * (1.0f - std::sin(3.14159265f / 4.0f)), 0.01f);
    GUI_WarpEffect::PositionAt(1.0f, 10.0f, 20.0f, 90.0f, x, y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_NEAR(y, 20.0f, 1e-4f);

    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    // Off the field, as a ship is before it warps in.
    ship->state = SIM_Ship::OFF_FIELD;
    SIM_ShipVisual* visual = ship->GetVisual();
    visual->StartWarpEffect();
    // The warp waits 50 to 100 ms, then runs 500 to 700 ms; the seed fixes which.
    EXPECT_GE(visual->GetWarpDelay(), 50.0f);
    EXPECT_LE(visual->GetWarpDelay(), 100.0f);
    EXPECT_GE(visual->GetWarpDuration(), 500.0f);
    EXPECT_LE(visual->GetWarpDuration(), 700.0f);
    GUI_WarpEffect& warp = *GUI_Ship::Of(ship)->GetWarpEffect();
    EXPECT_FALSE(warp.Update()) << "waiting out the delay";
    // The delay plus half the duration puts progress at 0.5.
    EffectTestView::Step(visual->GetWarpDelay() + visual->GetWarpDuration() * 0.5f);
    visual->UpdateWarpIn();
    EXPECT_TRUE(warp.Update());
    EXPECT_NEAR(warp.GetProgress(), 0.5f, 1e-3f);
    // The slide is applied only when drawing; the simulation's x, y stay put.
    EXPECT_FLOAT_EQ(ship->x, 400.0f) << "the ship stays where the simulation has it";
    EXPECT_FLOAT_EQ(ship->y, 300.0f);
}

// At rest the grid points run from -0.5 to 0.5 in steps of 0.2. Animating moves each inner point
// equally in x and y, a diagonal move, and leaves rows and columns 0 and 5 fixed so the mesh keeps
// its outline.
TEST_F(ShipAttachments, TheCloakMeshMovesOnlyItsInnerPointsDiagonally)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_CamoflageShield cloak(GUI_Ship::Of(ship), ship);
    cloak.Update(123.0f);
    for (int r = 0; r < GUI_CamoflageShield::kGrid; ++r) {
        for (int c = 0; c < GUI_CamoflageShield::kGrid; ++c) {
            const float rx = c * 0.2f - 0.5f, ry = r * 0.2f - 0.5f;
            const float dx = cloak.GetPointX(c, r) - rx, dy = cloak.GetPointY(c, r) - ry;
            EXPECT_FLOAT_EQ(dx, dy);
            if (r == 0 || c == 0 || r == 5 || c == 5) {
                EXPECT_FLOAT_EQ(dx, 0.0f);
            }
        }
    }
    cloak.SetUVScale(0.5f);
    // The last scale handed over is kept in lastUVScale.
    EXPECT_FLOAT_EQ(cloak.lastUVScale, 0.5f);
}

TEST_F(ShipAttachments, TractorBandsAreMeasuredOnTheHullAndFadeInOverOneSecond)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    const float w = ship->GetWidth();
    // Ends at -0.5 and 0.5 of the hull width: the band is w long and 0.1 × w wide.
    GUI_TractorBeam band(ship, 0.1f, 0, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(band.GetLength(), w);
    EXPECT_FLOAT_EQ(band.GetWidth(), 0.1f * w);
    GUI_TractorBeam reverse(ship, 0.1f, 1, 350.0f, -0.5f, 0.0f, 0.5f, 0.0f);
    // The fourth argument changes the period: 0 gives 600 ms, 350 gives 500 ms.
    EXPECT_FLOAT_EQ(reverse.GetPeriod(), 500.0f);
    EXPECT_FLOAT_EQ(band.GetPeriod(), 600.0f);
    // 300 of 600 ms scrolls the band to 0.5; the reverse band runs from 1.0 down, so 250 of 500 ms
    // also leaves it at 0.5.
    band.Scroll(300.0f);
    reverse.Scroll(250.0f);
    EXPECT_FLOAT_EQ(band.GetScroll(), 0.5f);
    EXPECT_FLOAT_EQ(reverse.GetScroll(), 0.5f) << "from 1.0 the other way";
    ship->angle = 20.0f;
    reverse.Place();
    // With the ship at 20 the reverse band's angle is expected to be 10.
    EXPECT_FLOAT_EQ(reverse.GetAngle(), 10.0f);

    GUI_TractorBeamCollection bands;
    // The intensity rises over 1000 ms from the activation time: 0.5 at 1500, 1 at 2000. Once it
    // is full it stays full, so asking again at 1200 still gives 1.
    bands.Activate(1000.0f);
    EXPECT_FLOAT_EQ(bands.IntensityAt(1500.0f), 0.5f);
    EXPECT_FLOAT_EQ(bands.IntensityAt(2000.0f), 1.0f);
    EXPECT_FLOAT_EQ(bands.IntensityAt(1200.0f), 1.0f) << "faded in for good";

    // A ship farther off the screen than its bands reach places none of them;
    // nearer, its band may show and flows on.
    auto owned = std::make_unique<GUI_TractorBeam>(ship, 0.1f, 0, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f);
    GUI_TractorBeam* only = owned.get();
    const float reach = only->GetReach();
    // A centred band's reach is half the diagonal of its w × 0.1w rectangle.
    EXPECT_FLOAT_EQ(reach, 0.5f * std::sqrt(w * w + 0.01f * w * w)) << "a centred band reaches half its diagonal";
    GUI_TractorBeamCollection lit;
    lit.Add(std::move(owned));
    lit.Activate(0.0f);
    ship->state = SIM_Ship::ACTIVE;
    ship->angle = 0.0f;
    ship->sine = 0.0f;
    ship->cosine = 1.0f;
    ship->y = 300.0f;
    EffectTestView::Step(60.0f);
    // One unit beyond reach past the right edge: the band is not placed, so its scroll stays 0.
    ship->x = EffectTestView::kWidth + reach + 1.0f;
    GUI_TractorBeamCollection::DrawAll();
    EXPECT_FLOAT_EQ(only->GetScroll(), 0.0f);
    // One unit inside reach it is drawn, and 60 of its 600 ms period scrolls it to 0.1.
    ship->x = EffectTestView::kWidth + reach - 1.0f;
    GUI_TractorBeamCollection::DrawAll();
    EXPECT_FLOAT_EQ(only->GetScroll(), 0.1f);
}

// The bands lie under the hull and show exactly when it does: not from
// inside a carrier, not through a cloak, not over the pieces of a break-up,
// but over the hull fading out under its released wreck.
TEST_F(ShipAttachments, TractorBandsShowExactlyWhileTheHullDoes)
{
    // Builds a one-band collection on a ship, active from time 0.
    const auto bandsOf = [](SIM_Ship* ship) {
        auto lit = std::make_unique<GUI_TractorBeamCollection>();
        lit->Add(std::make_unique<GUI_TractorBeam>(ship, 0.1f, 0, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f));
        lit->Activate(0.0f);
        return lit;
    };
    // A band that is drawn flows on; one that is not stays where it was.
    const auto drawn = [](const GUI_TractorBeamCollection& bands) {
        // A drawn band scrolls on by 60 ms; one that is skipped keeps its scroll.
        const float before = bands.GetBeams().front()->GetScroll();
        EffectTestView::Step(60.0f);
        GUI_TractorBeamCollection::DrawAll();
        return bands.GetBeams().front()->GetScroll() != before;
    };

    SIM_Ship* cloaked = world.Build("cruiser_cloaked", 400.0f, 300.0f);
    ASSERT_FALSE(cloaked->GetCloaks().empty());
    SIM_CamoflageShieldModule* cloak = cloaked->GetCloaks().front();
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    const auto cloakedBands = bandsOf(cloaked);
    EXPECT_TRUE(drawn(*cloakedBands)) << "in battle, uncloaked";
    cloak->cloakState = SIM_CamoflageShieldModule::FADING_OUT;
    EXPECT_FALSE(drawn(*cloakedBands)) << "the cloak hides the hull and what lies under it";
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    cloaked->docked = 1;
    EXPECT_FALSE(drawn(*cloakedBands)) << "inside a carrier";
    cloaked->docked = 0;
    cloaked->state = SIM_Ship::RETREATED;
    EXPECT_FALSE(drawn(*cloakedBands)) << "gone from the field";
    cloaked->state = SIM_Ship::ACTIVE;
    EXPECT_TRUE(drawn(*cloakedBands));

    // Breaks up at once, dies a second later and leaves a wreck.
    GUI_BattleGUI::GetInstance().hulks = 1;
    SIM_Ship* breaker = world.Build("breaker_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(breaker);
    ASSERT_FALSE(visual->GetUnreleasedHulks().empty()) << "the hull leaves a wreck";
    const auto bands = bandsOf(breaker);
    breaker->StartDying();
    EXPECT_TRUE(drawn(*bands)) << "dying, before the hull cracks";
    // At frame 10 the break-up starts and the wreck is released while the ship is still DYING; the
    // hull is still fading out, so the bands still show.
    ShipTestWorld::SetFrame(10.0f);
    visual->UpdateDestruction();
    ASSERT_TRUE(visual->IsBreakupStarted());
    ASSERT_TRUE(visual->AreHulksReleased());
    ASSERT_EQ(breaker->state, static_cast<unsigned>(SIM_Ship::DYING));
    EXPECT_TRUE(drawn(*bands)) << "the hull fades out over its wreck";
    // Past the wreck's fade-in the pieces of the break-up are all there is.
    for (int i = 0; i < 40 && visual->GetHulkFade() < 1.0f; ++i)
        visual->Draw();
    ASSERT_GE(visual->GetHulkFade(), 1.0f);
    EXPECT_FALSE(drawn(*bands)) << "broken up";
    // Frame 2000 is past the second after the ship started dying, so it is DESTROYED.
    ShipTestWorld::SetFrame(2000.0f);
    visual->UpdateDestruction();
    ASSERT_EQ(breaker->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
    EXPECT_FALSE(drawn(*bands)) << "destroyed";
    // Wrecks are kept in a global list; cleared so later tests start with none.
    ClearHulks();
}

TEST_F(ShipAttachments, TheEcmCrackleSoundsAgainOnALaterShockAndTheSmartBombSwells)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    // What reaches the speakers, not what was asked for.
    auto recording = std::make_unique<RecordingSounds>();
    const RecordingSounds& rec = *recording;
    GUI_Sounds sounds(std::move(recording), [](const std::string&) { return 1.0f; });
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    gui.SetSounds(&sounds);
    // Declared after sounds, so it is destroyed first: the GUI lets go of the sound system before
    // that object goes away.
    struct Unplug {
        ~Unplug() { GUI_BattleGUI::GetInstance().SetSounds(nullptr); }
    } unplug;
    const auto crackles = [&rec] {
        return std::count_if(rec.played.begin(), rec.played.end(),
                             [](const std::string& file) { return file.ends_with("ecmshock.ogg"); });
    };
    GUI_ECMShock shock(ship);
    // A second Start while a shock runs does not replay the crackle; only Start after Stop does.
    shock.Start();
    shock.Start();
    EXPECT_EQ(crackles(), 1) << "heard once a shock";
    shock.Stop();
    shock.Start();
    EXPECT_EQ(crackles(), 2) << "the shock ended, so the next one is heard";
    EffectTestView::Step(26.0f);
    // Past the 25 ms tile time with frameTimer cleared, Draw must pick a new tile whose left edge
    // is at most 0.5.
    const float left = shock.tileLeft;
    shock.frameTimer = 0.0f;
    shock.Draw();
    EXPECT_NE(shock.tileLeft, left) << "a new tile every 25 ms";
    EXPECT_LE(shock.tileLeft, 0.5f);

    // Swell starts at 0.5, peaks at 1 at 90/95 of the flash and eases to about 0.996 at the end.
    EXPECT_FLOAT_EQ(GUI_SmartBombEffect::Swell(0.0f), 0.5f);
    EXPECT_NEAR(GUI_SmartBombEffect::Swell(90.0f / 95.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(GUI_SmartBombEffect::Swell(1.0f), 0.996f, 1e-3f);
    // AlphaFraction is 0.5 at 0.125, full at 0.5 and back to 0.5 at 0.9.
    EXPECT_FLOAT_EQ(GUI_SmartBombEffect::AlphaFraction(0.125f), 0.5f);
    EXPECT_FLOAT_EQ(GUI_SmartBombEffect::AlphaFraction(0.5f), 1.0f);
    EXPECT_NEAR(GUI_SmartBombEffect::AlphaFraction(0.9f), 0.5f, 1e-5f);
    GUI_SmartBombEffect bomb(ship, 50.0f);
    // The flash lasts 500 ms: still active at 250, over at 500.
    bomb.Restart();
    EffectTestView::Step(250.0f);
    bomb.Draw();
    EXPECT_TRUE(bomb.IsActive());
    EffectTestView::Step(250.0f);
    bomb.Draw();
    EXPECT_FALSE(bomb.IsActive()) << "500 ms a flash";
}

TEST_F(ShipAttachments, TheBreakUpCutsSixteenUnitPiecesThatAllGoWithinTheirDelays)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    // Under 16 units there is not one whole piece, so the grid is 0 and nothing breaks off.
    GUI_Breakup tiny(ship, "x.dds", 15.0f, 15.0f);
    EXPECT_EQ(tiny.GetGridSize(), 0);
    EXPECT_TRUE(tiny.GetPieces().empty());
    // 64 / 16 gives a 4 × 4 grid. The first piece's centre is 8 in from the -32 edge, at -24.
    GUI_Breakup breakup(ship, "x.dds", 64.0f, 64.0f);
    ASSERT_EQ(breakup.GetGridSize(), 4);
    ASSERT_EQ(breakup.GetPieces().size(), 16u);
    EXPECT_FLOAT_EQ(breakup.GetPieces()[0].offsetX, -24.0f);
    EXPECT_FLOAT_EQ(breakup.GetPieces()[0].baseWidth, 16.0f);
    breakup.Start();
    // Before breaking off a piece turns and moves with the ship.
    ship->angle = 90.0f;
    ship->sine = 1.0f;
    ship->cosine = 0.0f;
    breakup.Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(breakup.GetPieces()[0].heading, 90.0f);
    EXPECT_NEAR(breakup.GetPieces()[0].x, 400.0f + 24.0f, 1e-3f);
    // 250 ms releases every piece.
    breakup.Update(250.0f, 250.0f / 12.0f);
    for (const GUI_Breakup::Piece& p : breakup.GetPieces())
        EXPECT_TRUE(p.released);
    // 20 steps of 100 ms bound the wait for every piece to fade.
    for (int i = 0; i < 20 && breakup.GetState() == GUI_Breakup::BREAKING; ++i)
        breakup.Update(100.0f, 100.0f / 12.0f);
    EXPECT_EQ(breakup.GetState(), GUI_Breakup::FINISHED) << "all faded within 1800 ms more";
}

// A hull as wide as its bound breaks into at most 32 x 32 pieces, each as
// much larger as it must: what a break-up holds stays small whatever the
// width, and a width that is no number breaks into nothing.
TEST_F(ShipAttachments, TheBreakUpGridStopsAtItsCapWhateverTheWidth)
{
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    constexpr int kCap = GUI_Breakup::kMaxGrid;
    static_assert(kCap == 32);
    // 16 × 32 = 512 is exactly the cap; 511 rounds down to 31 pieces a side.
    const GUI_Breakup atCap(ship, "x.dds", 16.0f * kCap, 16.0f * kCap);
    EXPECT_EQ(atCap.GetGridSize(), kCap);
    const GUI_Breakup belowCap(ship, "x.dds", 16.0f * kCap - 1.0f, 16.0f);
    EXPECT_EQ(belowCap.GetGridSize(), kCap - 1);
    // Past the cap the grid stays 32 and each piece grows instead: 40000 gives pieces 1250 wide.
    for (const float width : {16.0f * kCap + 16.0f, 40000.0f, 1000000.0f, 3.0e38f}) {
        const GUI_Breakup wide(ship, "x.dds", width, width);
        EXPECT_EQ(wide.GetGridSize(), kCap) << width;
        ASSERT_EQ(wide.GetPieces().size(), static_cast<size_t>(kCap * kCap)) << width;
        EXPECT_FLOAT_EQ(wide.GetPieces()[0].baseWidth, width / kCap) << width;
    }
    // NaN, infinity and a negative width each give no pieces at all.
    for (const float width : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e6f})
        EXPECT_TRUE(GUI_Breakup(ship, "x.dds", width, width).GetPieces().empty()) << width;
}

TEST_F(ShipAttachments, PlumesComeByShipSizeAndAlternateUnderAndOverTheShip)
{
    // The base count is the hull width over 8, rounded down: 7.9 gives 0, 24 gives 3, 48 gives 6.
    EXPECT_EQ(PlumeBaseCount(7.9f), 0);
    EXPECT_EQ(PlumeBaseCount(24.0f), 3);
    EXPECT_EQ(PlumeBaseCount(48.0f), 6);
    SIM_Ship* ship = world.Build("cruiser_bare", 400.0f, 300.0f);
    GUI_Ship* visual = GUI_Ship::Of(ship);
    SpawnPlumes(visual, 400.0f, 300.0f);
    const auto& plumes = GetPlumes();
    const int base = PlumeBaseCount(visual->GetHullWidth());
    ASSERT_GE(static_cast<int>(plumes.size()), base);
    // The spawn adds fewer than max(1, base / 3) extra plumes on top of the base.
    EXPECT_LT(static_cast<int>(plumes.size()), base + std::max(1, base / 3));
    for (size_t i = 0; i < plumes.size(); ++i) {
        // Even plumes go under the ship (layer 0), odd ones over it (layer 2), all parented to its
        // visual.
        EXPECT_EQ(plumes[i]->layer, i % 2 == 0 ? 0 : 2);
        EXPECT_EQ(plumes[i]->GetParent(), visual);
        if (plumes[i]->scale < 1.0f) {
            // A small plume hides when zoomed out: minZoom = 4 - 4 × scale, so a scale of 0.5
            // shows only from zoom 2.
            EXPECT_FLOAT_EQ(plumes[i]->minZoom, 4.0f - plumes[i]->scale * 4.0f);
        }
    }
    // At the end of its life a plume stands still.
    GUI_ExplosionPlume& plume = *plumes[0];
    // Forced to the end of its life: a Draw must neither move it nor leave it any speed.
    plume.started = 1;
    plume.elapsed = plume.life;
    const float x = plume.x;
    EffectTestView::Step(16.0f);
    plume.Draw();
    EXPECT_FLOAT_EQ(plume.x, x);
    EXPECT_FLOAT_EQ(plume.speed, 0.0f);

    // An explosion of type 14 on the ship throws them, a 17 hangs a glare a
    // third of the ship wide on it, an 18 one an eighth wide at its point.
    ClearPlumes();
    SpawnExplosion(14, visual, 410.0f, 290.0f, 0.0f, 0.0f);
    ASSERT_GE(static_cast<int>(plumes.size()), base);
    EXPECT_EQ(plumes[0]->GetParent(), visual);
    EXPECT_FLOAT_EQ(plumes[0]->x, 410.0f);
    // Cleared first so the two glares spawned next are entries 0 and 1.
    ClearBlastGlares();
    SpawnExplosion(17, visual, 410.0f, 290.0f, 0.0f, 0.0f);
    SpawnExplosion(18, visual, 410.0f, 290.0f, 0.0f, 0.0f);
    const auto& glares = GetBlastGlares();
    ASSERT_EQ(glares.size(), 2u);
    EXPECT_EQ(glares[0]->GetParent(), visual);
    // Both glares are drawn at 3 times their base width: a third of the ship for type 17 at the
    // ship's centre, an eighth for type 18 at the explosion point.
    EXPECT_FLOAT_EQ(glares[0]->size, ship->GetWidth() / 3.0f * 3.0f);
    EXPECT_FLOAT_EQ(glares[0]->x, ship->x);
    EXPECT_FLOAT_EQ(glares[1]->size, ship->GetWidth() * 0.125f * 3.0f);
    EXPECT_FLOAT_EQ(glares[1]->x, 410.0f);
    ClearBlastGlares();
    // Resets the global camera shake so no shake carries into later tests.
    CameraShake::GetInstance().Reset();
}

} // namespace
