// Every weapon class the content ships, fired on the battle screen (OpenGL,
// offscreen), leaves pixels where its shot is. Each shot is put in open
// space between its ship and its mark with the battle paused, and the still
// frame is compared with the same frame once the shot is gone: a class whose
// shot the screen never draws fails, and so does a shipped weapon class that
// this test does not know how to fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GLBattleFixture.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_ECMShock.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_Ship.h"
#include "battle/ShipTurrets.h"
#include "engine/GeometryHelpers.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Shield.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/ShippedBattleWorld.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_BulletWeaponModule.h"
#include "sim/modules/SIM_ECMBeamModule.h"
#include "sim/modules/SIM_ECMShockModule.h"
#include "sim/modules/SIM_KineticWeapon.h"
#include "sim/modules/SIM_LightningGunModule.h"
#include "sim/modules/SIM_Limpet.h"
#include "sim/modules/SIM_LimpetLauncherModule.h"
#include "sim/modules/SIM_Missile.h"
#include "sim/modules/SIM_MissileModule.h"
#include "sim/modules/SIM_ModuleFactory.h"
#include "sim/modules/SIM_Plasma.h"
#include "sim/modules/SIM_PlasmaLauncherModule.h"
#include "sim/modules/SIM_PointDefenceModule.h"
#include "sim/modules/SIM_ShieldModule.h"
#include "sim/modules/SIM_ShieldSupportBeam.h"
#include "sim/modules/SIM_SmartBombModule.h"
#include "sim/modules/SIM_TargetPainterModule.h"
#include "sim/modules/SIM_TractorModule.h"
#include "support/ImageCompare.h"

namespace {

// The fixture's screen size. Each frame is read as kWidth × kHeight pixels of four bytes, row by
// row, which is how ChangedNear and the smart-bomb check index into it.
constexpr int kWidth = GLBattleFixture::kWidth;
constexpr int kHeight = GLBattleFixture::kHeight;
// Our ships and their mark stand this far apart: the shot's middle lies
// clear of both hulls (cruisers are 140 across).
constexpr float kReach = 300.0f;

// Walks the ship's modules in order and returns the first one that dynamic_casts to T, or nullptr
// when none does. A ship with several modules of one class has only its first tested. Every shot
// below turns nullptr into a count of zero, which fails the more-than-8 check.
template <class T>
T* FindModule(const SIM_Ship* ship)
{
    for (SIM_ShipModule* m : ship->GetModules())
        if (auto* found = dynamic_cast<T*>(m))
            return found;
    return nullptr;
}

// Where a shot starts: the first turret's world position when the module has turrets, otherwise
// the module's own world position. Beam-like shots are measured halfway between this point and
// their target.
SIM_ShipModule::Point From(const SIM_TargetedModule& module)
{
    return module.GetTurretCount() > 0 ? module.GetTurretWorldPos(0) : module.GetWorldPos();
}

// The ships, `all` and `mark` fields are empty until StartBattle fills them, so every test calls
// it first.
class GLWeaponShots : public GLBattleFixture {
protected:
    GLWeaponShots() : GLBattleFixture("weapon shots") {}
    // StartBattle ends by toggling pause, and the GUI is a single shared instance. Un-pausing here
    // means the next test's toggle pauses rather than resumes. Un-pausing comes before Leave and
    // before the base fixture's own teardown.
    void TearDown() override
    {
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        if (gui.paused)
            gui.TogglePauseState();
        gui.Leave();
        GLBattleFixture::TearDown();
    }

    // Our battlecruiser, carrier, missile cruiser and siege cruiser far
    // apart, an enemy escort to fire at; held still once all have arrived,
    // then paused.
    void StartBattle()
    {
        // The four player ships stand 900 apart on each axis. The escort starts at (2200, 1700),
        // the spot MarkAway puts it back to.
        SIM_DeployedFleet player, enemy;
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_battlecruiser", 400.0f, 400.0f));
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_carrier", 400.0f, 1300.0f));
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_missilecruiser", 1300.0f, 400.0f));
        ASSERT_TRUE(ShippedBattleWorld::Add(player, "fed_ai_siegecruiser", 1300.0f, 1300.0f));
        ASSERT_TRUE(ShippedBattleWorld::Add(enemy, "kor_ai_escort", 2200.0f, 1700.0f));
        ASSERT_TRUE(SIM_Battle::GetInstance().Start(SIM_Scenario::FindByName("scenario1"), &player, &enemy, false));
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        // The GUI is entered only after Start succeeds. Clearing hudShown keeps the HUD out of the
        // frames that are compared.
        gui.Enter();
        gui.hudShown = 0;
        ships = SIM_Battle::GetInstance().GetPlayerFleet()->GetAllShips();
        // ASSERT_* inside a void helper returns only from the helper, so callers wrap StartBattle
        // in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(ships.size(), 4u);
        // The mark is the enemy fleet's first ship. Every shot that needs a target aims at it.
        mark = SIM_Battle::GetInstance().GetEnemyFleet()->GetAllShips().front();
        all = ships;
        all.push_back(mark);
        // True once all five ships report ACTIVE.
        auto arrived = [this] {
            return std::all_of(all.begin(), all.end(), [](const SIM_Ship* s) { return s->state == SIM_Ship::ACTIVE; });
        };
        // At most 120 frames wait for arrival. The ships are held still before each frame so none
        // drifts while the others arrive. If they still have not arrived, the assert below fails
        // the start.
        for (int frame = 0; frame < 120 && !arrived(); ++frame) {
            HoldStill();
            Frame(true);
        }
        ASSERT_TRUE(arrived());
        // Held still once more, then paused, so the frames that follow show only what each test
        // sets by hand.
        HoldStill();
        gui.TogglePauseState();
    }
    // Speed, its cap and turn rate are all zeroed on all five ships, including the mark.
    void HoldStill()
    {
        for (SIM_Ship* ship : all) {
            ship->speed = 0.0f;
            ship->maxSpeed = 0.0f;
            ship->turnRate = 0.0f;
        }
    }
    // The mark kReach to the right of the shooter.
    void MarkBeside(const SIM_Ship* shooter)
    {
        // Example: a shooter at (400, 400) puts the mark at (700, 400). The shot's middle, near
        // (550, 400), is 150 from either centre, clear of a 140-wide hull.
        mark->x = shooter->x + kReach;
        mark->y = shooter->y;
    }
    void MarkAway()
    {
        // Back to the escort's starting spot, so a shot class that does not move the mark finds it
        // away from every player ship.
        mark->x = 2200.0f;
        mark->y = 1700.0f;
    }
    // Close up on (x, y): the zoom eases to 2 over the frames.
    void Look(float x, float y)
    {
        // The zoom target is 2, or maxZoom if that is smaller. At least two frames are drawn.
        // Drawing goes on until ZoomScale reaches the target, stopping at 400 frames without
        // failing. The centre is set again on every frame so the point stays put while the zoom
        // eases.
        GUI_Map& map = GUI_Map::GetInstance();
        map.zoomTarget = std::min(2.0f, map.maxZoom);
        for (int frame = 0; frame < 2 || (ZoomScale != map.zoomTarget && frame < 400); ++frame) {
            map.SetCentre(x, y);
            Frame(true);
        }
    }
    // World to screen: the offset from the camera's corner, scaled by ZoomScale and truncated.
    // Example: cameraX 300, x 550, zoom 2 gives sx 500.
    static void ToScreen(float x, float y, int& sx, int& sy)
    {
        const GUI_Map& map = GUI_Map::GetInstance();
        sx = static_cast<int>((x - map.cameraX) * ZoomScale);
        sy = static_cast<int>((y - map.cameraY) * ZoomScale);
    }
    // Counts the pixels in the (2·half+1)-wide square around (cx, cy), clipped to the screen,
    // whose red+green+blue sum differs between the two frames by more than `by` in either
    // direction. Alpha is ignored. Example: half 6 checks up to 169 pixels. With by 30, a pixel
    // going from (100,100,100) to (90,90,90) differs by exactly 30 and is not counted.
    static size_t ChangedNear(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half,
                              int by)
    {
        size_t n = 0;
        for (int y = std::max(cy - half, 0); y <= std::min(cy + half, kHeight - 1); ++y)
            for (int x = std::max(cx - half, 0); x <= std::min(cx + half, kWidth - 1); ++x) {
                const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
                const int d = (a[i] + a[i + 1] + a[i + 2]) - (b[i] + b[i + 1] + b[i + 2]);
                n += d > by || -d > by ? 1 : 0;
            }
        return n;
    }

    // Looks at (x, y), shows the shot, draws, takes it away, draws again:
    // the pixels within `half` of the point that the shot changed.
    size_t ShotPixels(const std::string& name, float x, float y, int half, const std::function<void()>& show,
                      const std::function<void()>& hide)
    {
        // The camera settles first, so both frames are drawn from the same view and differ only by
        // what show and hide change.
        Look(x, y);
        show();
        const std::vector<uint8_t> with = Frame(true);
        hide();
        const std::vector<uint8_t> without = Frame(true);
        // When QLM_TEST_SHOTS names a directory, the frame with the shot is saved there as
        // shot_<name>.png.
        if (const char* dir = std::getenv("QLM_TEST_SHOTS"))
            SavePng(std::string(dir) + "/shot_" + name + ".png", kWidth, kHeight, with);
        int sx = 0, sy = 0;
        ToScreen(x, y, sx, sy);
        // Differences above 30 in the colour sum are counted in a square centred on the shot's
        // screen point.
        return ChangedNear(with, without, sx, sy, half, 30);
    }

    // In the order StartBattle adds them; the test indexes them 0 to 3 by that order.
    std::vector<SIM_Ship*> ships; // battlecruiser, carrier, missile cruiser, siege cruiser
    // The four player ships plus the mark, for the arrival check and for HoldStill.
    std::vector<SIM_Ship*> all;
    SIM_Ship* mark = nullptr;
};

// Builds a firing routine for each weapon class, lists the classes the shipped module types build,
// and requires every listed class to have a routine whose shot changes more than 8 pixels.
TEST_F(GLWeaponShots, EveryShippedWeaponClassFiredOnTheScreenLeavesPixelsWhereItsShotIs)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* const battlecruiser = ships[0];
    SIM_Ship* const carrier = ships[1];
    SIM_Ship* const missileCruiser = ships[2];
    SIM_Ship* const siege = ships[3];
    // Shared by the ECM-beam and point-defence routines. Each routine places it before use and
    // clears the module's pointer to it when hiding.
    SIM_Missile still; // a missile that does not fly, for the anti-missile beams

    // Per class: fire it and count the pixels its shot changed.
    std::map<std::string, std::function<size_t()>> shots;
    // Convergence is switched off after firing so the beam runs straight to the mark and the
    // measured midpoint lies on it. The window is 13 pixels across.
    shots["SIM_BeamWeaponModule"] = [&] {
        auto* laser = FindModule<SIM_BeamWeaponModule>(battlecruiser);
        if (!laser)
            return size_t{0};
        MarkBeside(battlecruiser);
        const SIM_ShipModule::Point from = From(*laser);
        return ShotPixels("beam", (from.x + mark->x) * 0.5f, (from.y + mark->y) * 0.5f, 6,
                          [&] {
                              laser->SetTarget(mark);
                              laser->Fire();
                              laser->convergence = false;
                              laser->converging = false;
                              laser->beamAge = laser->beamTime * 0.5f; // grown and faded in
                          },
                          [&] { laser->beamActive = false; });
    };
    // The arc runs from the siege cruiser's gun to the mark. The hide step only clears arcActive.
    shots["SIM_LightningGunModule"] = [&] {
        auto* gun = FindModule<SIM_LightningGunModule>(siege);
        if (!gun)
            return size_t{0};
        MarkBeside(siege);
        const SIM_ShipModule::Point from = From(*gun);
        return ShotPixels("lightning", (from.x + mark->x) * 0.5f, (from.y + mark->y) * 0.5f, 6,
                          [&] {
                              gun->SetTarget(mark);
                              gun->Fire();
                              gun->arcTimer = gun->arcDuration * 0.5f; // full strength
                          },
                          [&] { gun->arcActive = false; });
    };
    // The torpedo is moved to 150 right of the carrier's centre, not of the launcher, and hidden
    // by clearing its live flag.
    shots["SIM_PlasmaLauncherModule"] = [&] {
        auto* launcher = FindModule<SIM_PlasmaLauncherModule>(carrier);
        if (!launcher)
            return size_t{0};
        MarkBeside(carrier);
        const float x = carrier->x + kReach * 0.5f, y = carrier->y;
        return ShotPixels("plasma", x, y, 4,
                          [&] {
                              launcher->SetTarget(mark);
                              launcher->Fire();
                              launcher->torpedo.x = x;
                              launcher->torpedo.y = y;
                          },
                          [&] { launcher->torpedo.live = false; });
    };
    // After Fire, scans the bullet slots up to the high-water mark for the first live one. If Fire
    // left none live, show moves nothing and hide does nothing, so the count stays near zero and
    // the class fails. `bullet` is captured by reference so hide sees what show found.
    shots["SIM_BulletWeaponModule"] = [&] {
        auto* gun = FindModule<SIM_BulletWeaponModule>(battlecruiser);
        if (!gun)
            return size_t{0};
        MarkBeside(battlecruiser);
        const float x = battlecruiser->x + kReach * 0.5f, y = battlecruiser->y;
        SIM_Bullet* bullet = nullptr;
        return ShotPixels("bullet", x, y, 3,
                          [&] {
                              gun->SetTarget(mark);
                              gun->Fire();
                              for (int i = 0; i < gun->GetHighWater() && !bullet; ++i)
                                  if (gun->bullets[i].live)
                                      bullet = &gun->bullets[i];
                              if (!bullet)
                                  return;
                              bullet->x = x;
                              bullet->y = y;
                              bullet->atMuzzle = false;
                          },
                          [&] {
                              if (bullet)
                                  bullet->live = false;
                          });
    };
    // The muzzle itself is measured, so a gun without turrets counts as not drawn. The window's
    // half-width is four turret sizes in screen pixels: turretSize 10 gives half 40, an 81-pixel
    // square.
    shots["SIM_KineticWeapon"] = [&] {
        auto* gun = FindModule<SIM_KineticWeapon>(carrier);
        if (!gun || gun->GetTurretCount() == 0)
            return size_t{0};
        MarkBeside(carrier);
        const SIM_ShipModule::Point at = gun->GetTurretWorldPos(0);
        // The flash and its streak ahead of the muzzle, within a few turret sizes.
        const int half = static_cast<int>(2.0f * gun->turretSize * 2.0f);
        return ShotPixels("kinetic", at.x, at.y, half,
                          [&] {
                              gun->SetTarget(mark);
                              gun->Fire();
                          },
                          [&] {
                              // The hide step sets every turret's flash timer to a huge value.
                              for (float& timer : gun->turretFlash)
                                  timer = 1e9f;
                          });
    };
    // GetMissile returns the launcher's one missile by reference. The same object is moved after
    // Fire and cleared by hide.
    shots["SIM_MissileModule"] = [&] {
        auto* launcher = FindModule<SIM_MissileModule>(missileCruiser);
        if (!launcher)
            return size_t{0};
        MarkBeside(missileCruiser);
        const float x = missileCruiser->x + kReach * 0.5f, y = missileCruiser->y;
        SIM_Missile& missile = launcher->GetMissile();
        return ShotPixels("missile", x, y, 4,
                          [&] {
                              launcher->SetTarget(mark);
                              launcher->Fire();
                              missile.x = x;
                              missile.y = y;
                          },
                          [&] { missile.live = false; });
    };
    // Needs no target: limpet 0 is launched straight at the point 150 right of the siege cruiser
    // and set drifting. Setting it FREE is the hide step.
    shots["SIM_LimpetLauncher"] = [&] {
        auto* launcher = FindModule<SIM_LimpetLauncherModule>(siege);
        if (!launcher)
            return size_t{0};
        const float x = siege->x + kReach * 0.5f, y = siege->y;
        SIM_Limpet& limpet = launcher->GetLimpet(0);
        return ShotPixels("limpet", x, y, 3,
                          [&] {
                              limpet.Launch(x, y);
                              limpet.SetState(SIM_Limpet::DRIFTING);
                          },
                          [&] { limpet.SetState(SIM_Limpet::FREE); });
    };
    // The half-width works out to maxRange, taken as screen pixels without ZoomScale: maxRange 200
    // gives a 401-pixel square centred on the carrier.
    shots["SIM_SmartBombModule"] = [&] {
        auto* bomb = FindModule<SIM_SmartBombModule>(carrier);
        if (!bomb)
            return size_t{0};
        // Its blast swells around the whole ship.
        const int half = static_cast<int>(bomb->maxRange * 0.5f * 2.0f);
        return ShotPixels("smartbomb", carrier->x, carrier->y, half,
                          [&] {
                              bomb->Detonate();
                              // The effect is put at half its life while shown, and at its full
                              // duration while hidden. If the carrier's GUI holds no effect,
                              // neither time is set.
                              if (GUI_SmartBombEffect* effect = GUI_Ship::Of(carrier)->GetSmartBomb())
                                  effect->time = 0.5f * GUI_SmartBombEffect::kDurationMs;
                          },
                          [&] {
                              if (GUI_SmartBombEffect* effect = GUI_Ship::Of(carrier)->GetSmartBomb())
                                  effect->time = GUI_SmartBombEffect::kDurationMs;
                          });
    };
    // The beam's target is `still`, placed 300 right of the siege cruiser's centre. The beam is
    // held on with a huge beamDuration and the BEAMING state. Hiding returns the module to IDLE
    // with no missile.
    shots["SIM_ECMBeamModule"] = [&] {
        auto* ecm = FindModule<SIM_ECMBeamModule>(siege);
        if (!ecm)
            return size_t{0};
        const SIM_ShipModule::Point from = From(*ecm);
        still.x = siege->x + kReach;
        still.y = siege->y;
        return ShotPixels("ecm_beam", (from.x + still.x) * 0.5f, (from.y + still.y) * 0.5f, 6,
                          [&] {
                              ecm->beamDuration = 1e9f;
                              ecm->state = SIM_ECMBeamModule::BEAMING;
                              ecm->missile = &still;
                              ecm->pulseTime = ecm->pulsePeriod * 0.5f; // the pulse at its height
                          },
                          [&] {
                              ecm->state = SIM_ECMBeamModule::IDLE;
                              ecm->missile = nullptr;
                          });
    };
    // Unlike the ECM beam, `still` is placed relative to the turret, so the measured midpoint
    // shares the turret's y.
    shots["SIM_PointDefenseModule"] = [&] {
        auto* pd = FindModule<SIM_PointDefenceModule>(missileCruiser);
        if (!pd)
            return size_t{0};
        const SIM_ShipModule::Point from = From(*pd);
        still.x = from.x + kReach;
        still.y = from.y;
        return ShotPixels("point_defence", (from.x + still.x) * 0.5f, from.y, 6,
                          [&] {
                              pd->beamDuration = 1e9f;
                              pd->state = SIM_PointDefenceModule::FIRING;
                              pd->missile = &still;
                          },
                          [&] {
                              pd->state = SIM_PointDefenceModule::RELOADING;
                              pd->missile = nullptr;
                          });
    };
    // No Fire: the target, aim point and `showing` flag are set directly, and hide clears the flag
    // and the target.
    shots["SIM_ECMShockModule"] = [&] {
        auto* shock = FindModule<SIM_ECMShockModule>(siege);
        if (!shock)
            return size_t{0};
        MarkBeside(siege);
        const SIM_ShipModule::Point from = From(*shock);
        return ShotPixels("ecm_shock", (from.x + mark->x) * 0.5f, (from.y + mark->y) * 0.5f, 6,
                          [&] {
                              shock->SetTarget(mark);
                              shock->aimPoint = {mark->x, mark->y};
                              shock->showing = true;
                          },
                          [&] {
                              shock->showing = false;
                              shock->SetTarget(nullptr);
                          });
    };
    // Fire starts the painting and StopPainting ends it; nothing else is set by hand.
    shots["SIM_TargetPainterModule"] = [&] {
        auto* painter = FindModule<SIM_TargetPainterModule>(missileCruiser);
        if (!painter)
            return size_t{0};
        MarkBeside(missileCruiser);
        const SIM_ShipModule::Point from = From(*painter);
        return ShotPixels("painter", (from.x + mark->x) * 0.5f, (from.y + mark->y) * 0.5f, 6,
                          [&] {
                              painter->SetTarget(mark);
                              painter->Fire();
                          },
                          [&] { painter->StopPainting(); });
    };
    // Held in the HOLDING state with the beam's end on the mark. This window is wider than the
    // other beams', half 8 for 17 pixels across.
    shots["SIM_TractorModule"] = [&] {
        auto* tractor = FindModule<SIM_TractorModule>(carrier);
        if (!tractor)
            return size_t{0};
        MarkBeside(carrier);
        const SIM_ShipModule::Point from = From(*tractor);
        return ShotPixels("tractor", (from.x + mark->x) * 0.5f, (from.y + mark->y) * 0.5f, 8,
                          [&] {
                              tractor->SetTarget(mark);
                              tractor->tractorState = SIM_TractorModule::HOLDING;
                              tractor->beamEnd = {mark->x, mark->y};
                          },
                          [&] {
                              tractor->tractorState = SIM_TractorModule::IDLE;
                              tractor->SetTarget(nullptr);
                          });
    };
    // The support beam needs a friendly ship to serve. The battlecruiser stands in as its target,
    // and without a shield there is nothing to support.
    shots["SIM_ShieldSupportBeam"] = [&] {
        auto* support = FindModule<SIM_ShieldSupportBeam>(carrier);
        SIM_Shield* shield = battlecruiser->GetShield();
        if (!support || !shield)
            return size_t{0};
        // Our battlecruiser, its shield weakened, beside the carrier.
        battlecruiser->x = carrier->x + kReach;
        battlecruiser->y = carrier->y;
        // Each shield module is halved and Recalculate is called after the change. Both the
        // weakening and the restore below go through it.
        for (SIM_ShieldModule* m : shield->GetModules())
            m->points = m->maxPoints * 0.5f;
        shield->Recalculate();
        const SIM_ShipModule::Point from = From(*support);
        const size_t pixels =
            ShotPixels("shield_support", (from.x + battlecruiser->x) * 0.5f, (from.y + battlecruiser->y) * 0.5f, 6,
                       [&] {
                           support->SetTarget(battlecruiser);
                           support->Fire();
                       },
                       [&] { support->StopDischarge(); });
        // Full shield and the battlecruiser's start position restored, so routines run later find
        // it as it was.
        for (SIM_ShieldModule* m : shield->GetModules())
            m->points = m->maxPoints;
        shield->Recalculate();
        battlecruiser->x = 400.0f;
        battlecruiser->y = 400.0f;
        return pixels;
    };

    // The weapon classes the content ships: every module type whose class is
    // a targeted module.
    std::set<std::string> shipped;
    // Each module type is built with no ship. Only types whose module is a SIM_TargetedModule
    // count. The set keeps one entry per class name and iterates in name order, which is the order
    // the routines run in.
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        SIM_ModuleFactory::Built built = SIM_ModuleFactory::Create(type, nullptr);
        if (dynamic_cast<SIM_TargetedModule*>(built.module.get()))
            shipped.insert(type->GetClassName());
    }
    // The floor equals the 14 routines defined above.
    EXPECT_GE(shipped.size(), 14u);
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        auto shot = shots.find(name);
        // ASSERT ends the test at the first listed class without a routine. SCOPED_TRACE names it
        // in the failure.
        ASSERT_NE(shot, shots.end()) << "a shipped weapon class this test cannot fire";
        EXPECT_GT(shot->second(), 8u) << name << " fired, and its shot left no pixels";
        // Returns the mark after each routine, since several routines move it beside their
        // shooter.
        MarkAway();
    }
}

// Three frames are compared for each weapon: the shot while its ship lives, the same shot after
// the ship starts dying, and no shot. The dying frame must match the empty one.
TEST_F(GLWeaponShots, NoArcOrTorpedoOfADyingShipStaysOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* const carrier = ships[1];
    SIM_Ship* const siege = ships[3];
    auto* gun = FindModule<SIM_LightningGunModule>(siege);
    auto* launcher = FindModule<SIM_PlasmaLauncherModule>(carrier);
    ASSERT_TRUE(gun && launcher);

    // The siege cruiser's arc at full strength, then its ship starts dying
    // with the arc still on: the gun no longer runs, so the arc would stand
    // there, frozen, for the rest of the battle.
    MarkBeside(siege);
    const SIM_ShipModule::Point from = From(*gun);
    const float mx = (from.x + mark->x) * 0.5f, my = (from.y + mark->y) * 0.5f;
    Look(mx, my);
    gun->SetTarget(mark);
    gun->Fire();
    gun->arcTimer = gun->arcDuration * 0.5f;
    const std::vector<uint8_t> arc = Frame(true);
    siege->StartDying();
    // The arc flag and target still stand after StartDying, so a pass below comes from the
    // drawing, not from the gun clearing its own state.
    ASSERT_TRUE(gun->IsArcActive() && gun->GetTarget() == mark);
    const std::vector<uint8_t> dying = Frame(true);
    gun->arcActive = false;
    const std::vector<uint8_t> none = Frame(true);
    int sx = 0, sy = 0;
    ToScreen(mx, my, sx, sy);
    EXPECT_GT(ChangedNear(arc, none, sx, sy, 6, 30), 8u) << "the arc while its ship lives";
    // The arc-and-live frames must differ in more than 8 pixels; the dying-and-empty frames in
    // none.
    EXPECT_EQ(ChangedNear(dying, none, sx, sy, 6, 30), 0u) << "no arc once its ship is dying";

    // The carrier's torpedo in flight, then the carrier dies.
    MarkBeside(carrier);
    const float tx = carrier->x + kReach * 0.5f, ty = carrier->y;
    Look(tx, ty);
    launcher->SetTarget(mark);
    launcher->Fire();
    // Fire must have launched the torpedo, or the moves below would place a shot that is not live.
    ASSERT_TRUE(launcher->torpedo.live);
    launcher->torpedo.x = tx;
    launcher->torpedo.y = ty;
    const std::vector<uint8_t> flying = Frame(true);
    carrier->StartDying();
    const std::vector<uint8_t> orphan = Frame(true);
    launcher->torpedo.live = false;
    const std::vector<uint8_t> gone = Frame(true);
    ToScreen(tx, ty, sx, sy);
    EXPECT_GT(ChangedNear(flying, gone, sx, sy, 4, 30), 8u) << "the torpedo while its ship lives";
    EXPECT_EQ(ChangedNear(orphan, gone, sx, sy, 4, 30), 0u) << "no torpedo once its ship is dying";
}

// Checks each drawn turret's angle against where its beam goes, first with the beams meeting at a
// converge point and then aimed straight at the mark. It also checks that the turret pictures
// visibly change between the two.
TEST_F(GLWeaponShots, AConvergingBeamsTurretsPointWhereItsBeamsMeet)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* const battlecruiser = ships[0];
    auto* laser = FindModule<SIM_BeamWeaponModule>(battlecruiser);
    ASSERT_NE(laser, nullptr);
    ASSERT_TRUE(laser->convergence) << "the shipped cruiser laser converges";
    ASSERT_GE(laser->GetTurretCount(), 2u);
    const ShipTurrets::Turret* drawn = nullptr;
    // The drawing that belongs to this laser. Its DrawnAngle gives the angle each turret is shown
    // at.
    for (const GUI_Ship::TurretDraw& turret : GUI_Ship::Of(battlecruiser)->GetTurretDraws())
        if (turret.weapon == laser)
            drawn = &turret;
    ASSERT_NE(drawn, nullptr);
    // Two turrets far apart across the ship, so that their two aims part plainly.
    laser->turretOffsets.resize(2);
    laser->turretOffsets[0] = {-40.0f, 0.0f};
    laser->turretOffsets[1] = {40.0f, 0.0f};

    // The mark dead ahead, well past twice the hull size: the shot converges.
    const float ahead = 4.0f * battlecruiser->hullSize;
    // Straight ahead along the heading: x grows with sine and y shrinks with cosine. Example: sine
    // 0, cosine 1 puts the mark at (x, y − 4·hullSize).
    mark->x = battlecruiser->x + ahead * battlecruiser->sine;
    mark->y = battlecruiser->y - ahead * battlecruiser->cosine;
    Look(battlecruiser->x, battlecruiser->y);
    laser->SetTarget(mark);
    laser->Fire();
    ASSERT_TRUE(laser->IsBeamActive() && laser->converging);
    // One frame with the beams on, then the beams are hidden and the barrels are drawn alone.
    Frame(true);
    // Shown without its beams, so that only the barrels are compared.
    laser->beamActive = false;
    const std::vector<uint8_t> meeting = Frame(true);
    const SIM_ShipModule::Point aim = laser->GetAimPoint();
    size_t skewed = 0;
    // At most kMaxTurrets turrets are checked, even if more are reported.
    for (size_t i = 0; i < std::min(laser->GetTurretCount(), size_t{SIM_TargetedModule::kMaxTurrets}); ++i) {
        const SIM_ShipModule::Point p = laser->GetTurretWorldPos(i);
        const float toMeeting = AngleBetweenPoints(p.x, p.y, laser->convergePoint.x, laser->convergePoint.y);
        const float toMark = AngleBetweenPoints(p.x, p.y, aim.x, aim.y);
        EXPECT_LT(AngleDifference(drawn->DrawnAngle(i, battlecruiser->angle), toMeeting), 1.0f) << "turret " << i;
        // A turret counts as skewed when the direction to the meeting point and the direction to
        // the aim point differ by more than 10. With turrets 40 either side of the axis, both
        // should.
        skewed += AngleDifference(toMeeting, toMark) > 10.0f ? 1 : 0;
    }
    ASSERT_EQ(skewed, 2u) << "both turrets lie off the ship's axis, where the two aims part";

    // The next shot does not converge: the barrels point at the mark, and
    // the pictures of the turrets turn with them.
    laser->convergence = false;
    // Fires again on the same target with convergence off; the mark has not moved.
    laser->Fire();
    ASSERT_FALSE(laser->converging);
    Frame(true);
    laser->beamActive = false;
    const std::vector<uint8_t> straight = Frame(true);
    size_t turned = 0;
    for (size_t i = 0; i < std::min(laser->GetTurretCount(), size_t{SIM_TargetedModule::kMaxTurrets}); ++i) {
        const SIM_ShipModule::Point p = laser->GetTurretWorldPos(i);
        EXPECT_LT(AngleDifference(drawn->DrawnAngle(i, battlecruiser->angle),
                                  AngleBetweenPoints(p.x, p.y, laser->GetAimPoint().x, laser->GetAimPoint().y)),
                  1.0f)
            << "turret " << i;
        int sx = 0, sy = 0;
        ToScreen(p.x, p.y, sx, sy);
        // A square half a turret wide on screen around each turret. More than 6 changed pixels
        // between the converging and straight frames counts that turret's picture as turned.
        const int half = static_cast<int>(laser->turretSize * ZoomScale * 0.5f);
        turned += ChangedNear(meeting, straight, sx, sy, half, 30) > 6 ? 1 : 0;
    }
    EXPECT_EQ(turned, 2u) << "the turret pictures point elsewhere";
    // Convergence restored; the test had asserted it was on.
    laser->convergence = true;
}

TEST_F(GLWeaponShots, ABeamIsDrawnAtItsWidthWithItsGrainScrollingAndABlastWhereAShieldStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* const battlecruiser = ships[0];
    auto* laser = FindModule<SIM_BeamWeaponModule>(battlecruiser);
    ASSERT_NE(laser, nullptr);
    ASSERT_TRUE(laser->hasGrain) << "the shipped lasers have grain";
    MarkBeside(battlecruiser);
    laser->SetTarget(mark);
    laser->Fire();
    // Set by hand along with the age, since the battle is paused and the hit will not be rolled.
    laser->hit = true; // a shield stops only a hit
    laser->converging = false;
    laser->beamAge = laser->beamTime * 0.5f; // grown, faded in, its hit landed
    ASSERT_TRUE(laser->IsBeamActive());
    const SIM_ShipModule::Point from = From(*laser);
    // Measured between the turret and where the beam ends, not the mark's centre.
    const SIM_ShipModule::Point end = laser->BeamEndPoint();
    const float mx = (from.x + end.x) * 0.5f, my = (from.y + end.y) * 0.5f;
    Look(mx, my);
    int sx = 0, sy = 0;

    // The grain lies along the beam and moves with its offset: half a wrap
    // on, the grain's pattern along the beam has moved.
    const std::vector<uint8_t> grained = Frame(true);
    laser->hasGrain = false;
    const std::vector<uint8_t> plain = Frame(true);
    laser->hasGrain = true;
    laser->grainOffset += 0.5f * GUI_Ship::kGrainWrap;
    const std::vector<uint8_t> scrolled = Frame(true);
    ToScreen(mx, my, sx, sy);
    EXPECT_GT(ChangedNear(grained, plain, sx, sy, 40, 6), 8u) << "the grain along the beam";
    EXPECT_GT(ChangedNear(grained, scrolled, sx, sy, 40, 6), 8u) << "the grain scrolled";

    // A shield that stops the beam: the blast at its end once the hit has
    // landed, not while it is pending.
    Look(end.x, end.y);
    // Two frames at the beam's end, with and without the shield stopping it. The impact angle is
    // set by hand for the stopped case.
    laser->shieldStops = false;
    const std::vector<uint8_t> through = Frame(true);
    laser->shieldStops = true;
    laser->shieldImpactAngle = 10.0f;
    const std::vector<uint8_t> stopped = Frame(true);
    const float age = laser->beamAge;
    // Back to before fireDelay with damage pending on the mark. The stopped and not-stopped frames
    // must then be identical, so no blast is drawn early.
    laser->beamAge = laser->fireDelay * 0.5f; // the beam still reaching out, its hit pending
    laser->damagePending = true;
    laser->damageTarget = mark;
    const std::vector<uint8_t> pending = Frame(true);
    laser->shieldStops = false;
    const std::vector<uint8_t> pendingThrough = Frame(true);
    // The pending state and the beam's age are undone before the comparisons below.
    laser->damagePending = false;
    laser->beamAge = age;
    if (const char* dir = std::getenv("QLM_TEST_SHOTS"))
        SavePng(std::string(dir) + "/shot_beam_blast.png", kWidth, kHeight, stopped);
    ToScreen(end.x, end.y, sx, sy);
    // The blast window grows with beam width and zoom. For instance, if kBeamBlastWidths ×
    // beamWidth were 20 at zoom 2, half would be 20, a 41-pixel square.
    const int blast = static_cast<int>(GUI_Ship::kBeamBlastWidths * laser->beamWidth * ZoomScale * 0.5f);
    EXPECT_GT(ChangedNear(stopped, through, sx, sy, blast, 30), 20u) << "the blast where the shield stops it";
    EXPECT_EQ(ChangedNear(pending, pendingThrough, sx, sy, blast, 30), 0u) << "no blast before the hit lands";

    // The beam's quad is as wide as its "beamwidth", a narrow one too.
    laser->beamWidth = 2.0f;
    // The frame is drawn after the width change so the recorded beam drawing reflects it.
    Frame(true);
    const GUI_Ship::BeamDraw* drawn = nullptr;
    for (const GUI_Ship::BeamDraw& draw : GUI_Ship::Of(battlecruiser)->GetBeamDraws())
        if (draw.beam == laser)
            drawn = &draw;
    ASSERT_NE(drawn, nullptr);
    // The quad's width is the beam width scaled by the current zoom: 2 × ZoomScale.
    EXPECT_FLOAT_EQ(drawn->sprite.GetWidth(), 2.0f * ZoomScale);
}

// A smart bomb's flash is round all its life. Its mask is drawn through a
// window that closes in as the flash ages; whatever the window shows, the
// square the flash is drawn on keeps its corners dark, and the flash's lit
// edge lies as far out towards the corners as along the sides.
TEST_F(GLWeaponShots, ASmartBombFlashStaysRoundWithDarkCornersAllItsLife)
{
    // Carrier heading is zeroed so the flash's square is drawn axis-aligned, as the corner test
    // below assumes.
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* const carrier = ships[1];
    carrier->angle = 0.0f;
    GUI_Map& map = GUI_Map::GetInstance();
    // Zoomed out as far as the map allows, centred on the carrier, so the whole square fits on the
    // screen.
    map.zoomTarget = map.minZoom;
    for (int frame = 0; frame < 2 || (ZoomScale != map.zoomTarget && frame < 400); ++frame) {
        map.SetCentre(carrier->x, carrier->y);
        Frame(true);
    }
    GUI_Ship::Of(carrier)->ShowSmartBomb(100.0f);
    GUI_SmartBombEffect* flash = GUI_Ship::Of(carrier)->GetSmartBomb();
    ASSERT_NE(flash, nullptr);
    int cx = 0, cy = 0;
    ToScreen(carrier->x, carrier->y, cx, cy);

    constexpr int kLit = 30;  // a brightness change the eye sees (sum of red, green and blue)
    constexpr int kDark = 12; // what a corner may gain: filtering and rounding
    for (const float p : {0.3f, 0.5f, 0.7f, 0.85f, 0.95f}) {
        SCOPED_TRACE("at " + std::to_string(p) + " of its life");
        // Each life fraction starts from a restarted flash with its time set directly. Example: p
        // 0.5 puts the time at half of kDurationMs.
        flash->Restart();
        flash->time = p * GUI_SmartBombEffect::kDurationMs;
        const std::vector<uint8_t> with = Frame(true);
        // Read after drawing: lastSide is the side of the square drawn in this frame, and its half
        // sets every bound below.
        const float half = flash->lastSide * 0.5f;
        flash->time = GUI_SmartBombEffect::kDurationMs;
        const std::vector<uint8_t> without = Frame(true);
        if (const char* dir = std::getenv("QLM_TEST_SHOTS"))
            SavePng(std::string(dir) + "/smartbomb_" + std::to_string(static_cast<int>(p * 100)) + ".png", kWidth,
                    kHeight, with);
        // The square's vertical extent must fit on the screen before its pixels are read.
        ASSERT_LT(cy + half + 1.0f, static_cast<float>(kHeight)) << "the whole square is on the screen";
        ASSERT_GT(cy - half - 1.0f, 0.0f);
        // The signed rise in red+green+blue from the frame without the flash to the frame with it.
        const auto gain = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            return (with[i] + with[i + 1] + with[i + 2]) - (without[i] + without[i + 1] + without[i + 2]);
        };
        // Outside the circle the square's sides touch, nothing is lit.
        int cornerGain = 0;
        const int h = static_cast<int>(half);
        // Pixels in the square more than half+1 from the centre lie outside the inscribed circle.
        // Their largest gain must stay within kDark.
        for (int y = cy - h; y <= cy + h; ++y)
            for (int x = cx - h; x <= cx + h; ++x)
                if (std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) > half + 1.0f)
                    cornerGain = std::max(cornerGain, gain(x, y));
        EXPECT_LE(cornerGain, kDark) << "the corners of the flash's square are lit";
        // The farthest lit pixel along sixteen directions from the centre.
        float nearest = half * 2.0f, farthest = 0.0f;
        // Sixteen rays 22.5 apart. Each steps outward one pixel at a time to 1.42·half, just past
        // the corner's √2·half. Its reach is the last radius lit above kLit, not the first.
        for (int ray = 0; ray < 16; ++ray) {
            const float a = static_cast<float>(ray) * 3.14159265f / 8.0f;
            float reach = 0.0f;
            for (float r = 0.0f; r <= half * 1.42f; r += 1.0f) {
                const int x = cx + static_cast<int>(std::lround(r * std::cos(a)));
                const int y = cy + static_cast<int>(std::lround(r * std::sin(a)));
                if (gain(x, y) > kLit)
                    reach = r;
            }
            nearest = std::min(nearest, reach);
            farthest = std::max(farthest, reach);
        }
        // Up to 0.85 of its life, the flash must reach past 0.15·half on every ray, and its
        // farthest ray may exceed its nearest by at most 15% plus 2. Example: half 100 and nearest
        // 80 allow farthest up to 94. At every fraction, nothing lit may lie beyond the square's
        // inscribed circle.
        if (p <= 0.85f) {
            EXPECT_GT(nearest, half * 0.15f) << "the flash is seen";
            EXPECT_LE(farthest, nearest * 1.15f + 2.0f) << "the flash's edge is not round";
        }
        EXPECT_LE(farthest, half + 1.0f);
    }
}

} // namespace
