// Beams and the team tint on the battle screen (OpenGL, offscreen), seen by
// their pixels: a hitting beam keeps its target's shield bubble lit for as
// long as it plays and the bubble fades only afterwards; a ship on its way
// into its cloak shows no beam; the team tint is a flat half-transparent
// wash of its colour over the hull, not the hull's shading tinted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/GLBattleFixture.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_Shield.h"
#include "battle/GUI_Ship.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/ShippedBattleWorld.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_TargetedModule.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

namespace {

// Taken from the fixture so that At and every bounds check below use the same 640 x 480 layout as
// the frames the fixture reads back.
constexpr int kWidth = GLBattleFixture::kWidth;
constexpr int kHeight = GLBattleFixture::kHeight;

// Returns the first module of the ship, in GetModules order, that is a T or derives from it, or
// nullptr when none is.
template <class T>
T* FindModule(const SIM_Ship* ship)
{
    for (SIM_ShipModule* m : ship->GetModules())
        if (auto* found = dynamic_cast<T*>(m))
            return found;
    return nullptr;
}

// Byte offset of a pixel's red value in a frame of RGBA rows, top row first; green and blue follow
// at +1 and +2. For example, (10, 2) gives (2 * 640 + 10) * 4 = 5160. It does no bounds check, so
// callers keep x and y on the screen.
size_t At(int x, int y)
{
    return (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
}

class GLBeamsAndTint : public GLBattleFixture {
protected:
    GLBeamsAndTint() : GLBattleFixture("beams and tint") {}
    // Unpauses before Leave, and leaves the battle screen before the base TearDown clears the
    // battle and the draw lists under it.
    void TearDown() override
    {
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        if (gui.paused)
            gui.TogglePauseState();
        gui.Leave();
        GLBattleFixture::TearDown();
    }

    // Our ship of the design against the scenario's enemy fleet, all
    // arrived and held still; the mark (an enemy with a shield when asked
    // for) is put `apart` to our ship's right.
    void StartBattle(const std::string& ours, bool shieldedMark, float apart)
    {
        // Both fleets are built here, but Start is given their addresses and the ships are read
        // back from SIM_Battle, so the ships used below come from the battle.
        SIM_DeployedFleet player, enemy;
        ASSERT_TRUE(ShippedBattleWorld::Add(player, ours, 800.0f, 800.0f));
        ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_escort", 2400.0f, 1600.0f));
        ASSERT_TRUE(SIM_Battle::GetInstance().Start(SIM_Scenario::FindByName("scenario1"), &player, &enemy, false));
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        gui.Enter();
        gui.hudShown = 0;
        gui.shadersOn = 0; // the bubble alone, without the blast arcs
        shooter = SIM_Battle::GetInstance().GetPlayerFleet()->GetAllShips().front();
        all = SIM_Battle::GetInstance().GetEnemyFleet()->GetAllShips();
        // Takes the first enemy in fleet order; when a shield is asked for, it takes the first one
        // whose GetShield is non-null.
        for (SIM_Ship* ship : all)
            if (!mark && (!shieldedMark || ship->GetShield()))
                mark = ship;
        ASSERT_NE(mark, nullptr);
        // The shooter joins `all`, so Arrived, HoldStill and HoldFire cover both sides.
        all.push_back(shooter);
        auto arrived = [this] {
            return std::all_of(all.begin(), all.end(), [](const SIM_Ship* s) { return Arrived(s); });
        };
        // Allows up to 120 frames (about 4 s at 33 ms) for every ship to become ACTIVE. Holding
        // still and holding fire are repeated before each frame, so no ship drifts or shoots on
        // the way in.
        for (int frame = 0; frame < 120 && !arrived(); ++frame) {
            HoldStill();
            HoldFire();
            Frame(true);
        }
        ASSERT_TRUE(arrived());
        HoldStill();
        // Placed only after the ships have arrived and been stopped: the mark sits on the
        // shooter's row, `apart` world units to its right (320 in the first test).
        mark->x = shooter->x + apart;
        mark->y = shooter->y;
    }
    static bool Arrived(const SIM_Ship* ship) { return ship->state == SIM_Ship::ACTIVE; }
    void HoldStill()
    {
        for (SIM_Ship* ship : all) {
            // maxSpeed and turnRate are zeroed as well as speed, so a ship can neither speed up
            // again nor turn.
            ship->speed = 0.0f;
            ship->maxSpeed = 0.0f;
            ship->turnRate = 0.0f;
        }
    }
    // No weapon fires by itself: only the shot the test makes.
    void HoldFire()
    {
        // Zeroes reloadProgress on every targeted module. It is called before each frame, since
        // frames let the reload run on.
        for (SIM_Ship* ship : all)
            for (SIM_ShipModule* m : ship->GetModules())
                if (auto* weapon = dynamic_cast<SIM_TargetedModule*>(m))
                    weapon->reloadProgress = 0.0f;
    }
    void Look(float x, float y)
    {
        GUI_Map& map = GUI_Map::GetInstance();
        // The zoom is capped at the map's maxZoom, so it can end below 2.
        map.zoomTarget = std::min(2.0f, map.maxZoom);
        // Draws at least two frames, then keeps going until ZoomScale reaches the target or 400
        // frames pass. The centre is set again each frame so the view stays on (x, y) while the
        // zoom eases.
        for (int frame = 0; frame < 2 || (ZoomScale != map.zoomTarget && frame < 400); ++frame) {
            map.SetCentre(x, y);
            HoldFire();
            Frame(true);
        }
    }
    static void ToScreen(float x, float y, int& sx, int& sy)
    {
        const GUI_Map& map = GUI_Map::GetInstance();
        // Screen point = (world - camera) * ZoomScale, truncated. For example, world x 1000 with
        // cameraX 900 at zoom 2 gives 200.
        sx = static_cast<int>((x - map.cameraX) * ZoomScale);
        sy = static_cast<int>((y - map.cameraY) * ZoomScale);
    }
    // Counts pixels in the square of side 2 * half + 1 around (cx, cy), clipped to the frame,
    // whose RGB sum differs by more than `by`. With half 8, that is up to 289 pixels.
    static size_t ChangedNear(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half,
                              int by)
    {
        size_t n = 0;
        for (int y = std::max(cy - half, 0); y <= std::min(cy + half, kHeight - 1); ++y)
            for (int x = std::max(cx - half, 0); x <= std::min(cx + half, kWidth - 1); ++x) {
                const size_t i = At(x, y);
                const int d = (a[i] + a[i + 1] + a[i + 2]) - (b[i] + b[i + 1] + b[i + 2]);
                n += d > by || -d > by ? 1 : 0;
            }
        return n;
    }
    static void Save(const char* name, const std::vector<uint8_t>& rgba)
    {
        // Writes a PNG only when QLM_TEST_SHOTS names a folder; otherwise the frame is dropped.
        if (const char* dir = std::getenv("QLM_TEST_SHOTS"))
            SavePng(std::string(dir) + "/" + name, kWidth, kHeight, rgba);
    }

    // Set by StartBattle: the shooter is the player's first ship, the mark is the chosen enemy,
    // and `all` holds every enemy plus the shooter.
    SIM_Ship* shooter = nullptr;
    SIM_Ship* mark = nullptr;
    std::vector<SIM_Ship*> all;
};

TEST_F(GLBeamsAndTint, AHittingBeamKeepsItsTargetsBubbleLitWhileItPlaysAndTheBubbleFadesAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle("fed_ai_battlecruiser", true, 320.0f));
    ASSERT_NE(GUI_Ship::Of(mark)->GetShield(), nullptr) << "the mark's shield is up";
    const GUI_Shield& shield = *GUI_Ship::Of(mark)->GetShield();
    auto* laser = FindModule<SIM_BeamWeaponModule>(shooter);
    ASSERT_NE(laser, nullptr);
    Look(mark->x, mark->y);
    // Quiet long enough for every flash of the way in to have faded.
    for (int frame = 0; frame < 45; ++frame) {
        HoldFire();
        Frame(true);
    }
    ASSERT_FALSE(shield.IsFlashing());
    // A frame of the map alone, used to find the rim points where the resting battle frame shows
    // nothing but the map.
    const std::vector<uint8_t> map = Frame(false);
    HoldFire();
    const std::vector<uint8_t> rest = Frame(true);

    // Rim probes where the frame at rest shows only the map, away from the
    // side the beam comes in by (from the left).
    int cx = 0, cy = 0;
    ToScreen(mark->x, mark->y, cx, cy);
    // The probe ring lies at 93% of the shield's radius, converted to screen pixels.
    const float rim = shield.GetRadius() * 0.93f * ZoomScale;
    std::vector<size_t> probes;
    // Tries 72 angles, 5 degrees apart, measured clockwise from straight up (x uses sin, y uses
    // -cos). It skips 205 to 335 degrees, the left side, and keeps a point only where the rest and
    // map frames differ by less than 12 in summed channels.
    for (int k = 0; k < 72; ++k) {
        const float degrees = static_cast<float>(k) * 5.0f;
        if (degrees > 200.0f && degrees < 340.0f)
            continue;
        const float a = degrees * 0.017453292f;
        const int x = static_cast<int>(cx + rim * std::sin(a)), y = static_cast<int>(cy - rim * std::cos(a));
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            continue;
        const size_t i = At(x, y);
        if (std::abs(rest[i] - map[i]) + std::abs(rest[i + 1] - map[i + 1]) + std::abs(rest[i + 2] - map[i + 2]) < 12)
            probes.push_back(i);
    }
    ASSERT_GT(probes.size(), 20u);
    // Mean rise in brightness (RGB sum) over the resting frame across the kept probes; a negative
    // value means darker.
    auto lift = [&](const std::vector<uint8_t>& rgba) {
        long sum = 0;
        for (size_t i : probes)
            sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) - (rest[i] + rest[i + 1] + rest[i + 2]);
        return static_cast<double>(sum) / static_cast<double>(probes.size());
    };

    // A hit: fired until the roll hits, the turrets not converging.
    bool hit = false;
    // Each Fire rolls for a hit; up to 50 tries are made before the test gives up.
    for (int i = 0; i < 50 && !hit; ++i) {
        laser->SetTarget(mark);
        laser->Fire();
        hit = laser->IsHit();
    }
    ASSERT_TRUE(hit);
    laser->converging = false;
    laser->beamTime = laser->beamDuration;
    // 66 ms is two 33 ms frames past the fire delay.
    const float settled = laser->fireDelay + 66.0f; // the hit landed, two frames ago
    // The beam age at which its own fade starts. `late` is overwritten on every frame before that
    // age, so it ends as the last such frame.
    const float ending = laser->beamTime - laser->fadeTime;
    std::vector<uint8_t> early, late;
    for (int frame = 0; frame < 100 && laser->IsBeamActive(); ++frame) {
        HoldFire();
        std::vector<uint8_t> rgba = Frame(true);
        if (early.empty() && laser->beamAge >= settled)
            early = rgba;
        // The last frame before the beam itself fades out.
        if (laser->beamAge < ending)
            late = std::move(rgba);
    }
    ASSERT_FALSE(laser->IsBeamActive());
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    Save("beam_glow_early.png", early);
    Save("beam_glow_late.png", late);
    const double shown = lift(early), held = lift(late);
    EXPECT_GT(shown, 8.0) << "the bubble lit once the hit landed";
    // For example, with shown at 20, held must exceed 17.
    EXPECT_GT(held, 0.85 * shown) << "lit as brightly at the beam's end (" << held << " of " << shown << ")";

    // Half a second of battle time after the beam went (the bubble's clock).
    std::vector<uint8_t> after;
    // Runs until the flash timer reaches 500 ms or the flash ends, with at most 300 frames. If the
    // timer is already at 500 ms, no frame runs and `after` stays empty.
    for (int frame = 0; frame < 300 && shield.IsFlashing() && shield.GetFlashTimer() < 500.0f; ++frame) {
        HoldFire();
        after = Frame(true);
    }
    ASSERT_FALSE(after.empty()) << "the bubble was half faded before the beam had gone";
    ASSERT_TRUE(shield.IsFlashing());
    ASSERT_GE(shield.GetFlashTimer(), 500.0f);
    Save("beam_glow_after.png", after);
    const double fading = lift(after);
    // Must fall below 70% of the early lift yet stay above zero. With shown at 20, that means
    // between 0 and 14.
    EXPECT_LT(fading, 0.7 * shown) << "fading once the beam has gone (" << fading << " of " << shown << ")";
    EXPECT_GT(fading, 0.0) << "fading, not cut off";
}

TEST_F(GLBeamsAndTint, AShipOnItsWayIntoItsCloakShowsNoBeam)
{
    // A frigate with a cloak and a laser, loaded beside the shipped designs.
    TempDir dir;
    // The design file is written to a temp folder and loaded by name before the battle, so
    // StartBattle can place it like a shipped design.
    const std::string file = dir.Write("cloaked_laser.txt", "[config]\nname = test_cloaked_laser\n"
                                                             "guiname = Cloaked Laser\nhull = fed_frigate\n\n"
                                                             "[modules]\n0 = frigate_engine,\n1 = frigate_reactor,\n"
                                                             "2 = frigate_crew,\n3 = frigate_armour,\n"
                                                             "4 = frigate_cloak,\n5 = frigate_laser,\n");
    ASSERT_NE(SIM_ShipDesign::LoadFile(file, true), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartBattle("test_cloaked_laser", false, 300.0f));
    auto* laser = FindModule<SIM_BeamWeaponModule>(shooter);
    ASSERT_NE(laser, nullptr);
    ASSERT_FALSE(shooter->GetCloaks().empty());
    SIM_CamoflageShieldModule* cloak = shooter->GetCloaks().front();
    // Paused, so the beam's age and the cloak state set below stay as set across the frames.
    GUI_BattleGUI::GetInstance().TogglePauseState();
    laser->SetTarget(mark);
    laser->Fire();
    laser->hit = true;
    laser->converging = false;
    laser->beamTime = laser->beamDuration;
    laser->beamAge = laser->beamTime * 0.5f; // grown and faded in
    ASSERT_TRUE(laser->IsBeamActive());
    // The beam starts at the first turret when there is one, otherwise at the module; the probe
    // sits midway to BeamEndPoint.
    const SIM_ShipModule::Point from =
        laser->GetTurretCount() > 0 ? laser->GetTurretWorldPos(0) : laser->GetWorldPos();
    const SIM_ShipModule::Point end = laser->BeamEndPoint();
    const float mx = (from.x + end.x) * 0.5f, my = (from.y + end.y) * 0.5f;
    Look(mx, my);
    int sx = 0, sy = 0;
    ToScreen(mx, my, sx, sy);

    // Draws one frame with the beam and one without, then restores beamActive to true. It counts
    // pixels within 8 of the midpoint (a 17 x 17 square) that changed by more than 30.
    auto beamPixels = [&](const char* name) {
        laser->beamActive = true;
        const std::vector<uint8_t> with = Frame(true);
        laser->beamActive = false;
        const std::vector<uint8_t> without = Frame(true);
        laser->beamActive = true;
        Save(name, with);
        return ChangedNear(with, without, sx, sy, 8, 30);
    };
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    ASSERT_FALSE(GUI_Ship::Of(shooter)->IsCamouflaged());
    EXPECT_GT(beamPixels("beam_visible.png"), 8u) << "in sight, the beam shows";
    // Fading out at 0.8 visibility already counts as camouflaged, and for this state the test
    // expects not one changed pixel.
    cloak->cloakState = SIM_CamoflageShieldModule::FADING_OUT;
    cloak->visibility = 0.8f;
    ASSERT_TRUE(GUI_Ship::Of(shooter)->IsCamouflaged());
    EXPECT_EQ(beamPixels("beam_cloaking.png"), 0u) << "fading into its cloak, the ship shows no beam";
    // Restored to a plain visible ship before TearDown.
    cloak->cloakState = SIM_CamoflageShieldModule::VISIBLE;
    cloak->visibility = 1.0f;
}

TEST_F(GLBeamsAndTint, TheTeamTintIsAFlatHalfTransparentWashOverTheHull)
{
    // The mark is put 1400 units away, well outside the view on the shooter, so only our hull is
    // under the probe square.
    ASSERT_NO_FATAL_FAILURE(StartBattle("fed_ai_battlecruiser", false, 1400.0f));
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    gui.TogglePauseState();
    Look(shooter->x, shooter->y);
    // The HUD is on for both frames, and only overlayShown differs between them, so the difference
    // is the tint alone.
    gui.hudShown = 1;
    gui.overlayShown = 0;
    const std::vector<uint8_t> plain = Frame(true);
    gui.overlayShown = 1;
    const std::vector<uint8_t> tinted = Frame(true);
    gui.overlayShown = 0;
    gui.hudShown = 0;
    Save("tint_plain.png", plain);
    Save("tint_green.png", tinted);

    // The middle of our hull, where its picture is opaque: each pixel is the
    // hull's own half-way to the flat green (32, 200, 32) at alpha 128.
    int cx = 0, cy = 0;
    ToScreen(shooter->x, shooter->y, cx, cy);
    // Half-side of the probe square is 12% of the ship's width in screen pixels; it must exceed 6,
    // giving at least a 15 x 15 square.
    const int half = static_cast<int>(shooter->GetWidth() * ZoomScale * 0.12f);
    ASSERT_GT(half, 6);
    // a = 128 / 255 ≈ 0.502. A plain red of 100 is expected at 100 * 0.498 + 32 * 0.502 ≈ 65.9,
    // within 4 per channel.
    const double a = 128.0 / 255.0;
    const int green[3] = {32, 200, 32};
    int checked = 0, flat = 0, dark = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const size_t i = At(x, y);
            ++checked;
            bool matches = true;
            for (int c = 0; c < 3; ++c) {
                const double expected = plain[i + c] * (1.0 - a) + green[c] * a;
                matches = matches && std::fabs(tinted[i + c] - expected) <= 4.0;
            }
            flat += matches ? 1 : 0;
            // A pixel counts as dark when its RGB sum is below 480, an average of 160 per channel.
            dark += plain[i] + plain[i + 1] + plain[i + 2] < 3 * 160 ? 1 : 0;
        }
    EXPECT_GT(dark, checked / 2) << "a hull darker than the wash, where shading would show";
    // More than 90% of the square must match the flat blend in every channel.
    EXPECT_GT(flat, checked * 9 / 10) << flat << " of " << checked << " pixels washed flat";
}

} // namespace
