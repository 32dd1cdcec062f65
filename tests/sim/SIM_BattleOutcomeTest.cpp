// One fixed-seed battle of every AI design on both sides (so every module
// class fights), stepped headless at fixed frame times, with its outcome
// pinned: the winner, the survivors, the hits and kills of every weapon
// class, the shots and hits of every module class, and a digest of every
// damage event and every ship's final place. Work on the simulation's speed
// must leave all of it exactly as it is; any drift in an order, a search or a
// random draw fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "ShippedBattleWorld.h"
#include "sim/SIM_Fleet.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_StatsDatabase.h"
#include "sim/ShipUpdateScheduler.h"
#include "sim/modules/SIM_CarrierModule.h"
#include "sim/modules/SIM_Missile.h"
#include "sim/modules/SIM_RepairModule.h"

namespace {

const char* const kPlayer[] = {"fed_ai_battlecruiser", "fed_ai_gunboat", "fed_ai_interceptor", "fed_ai_escort",
                               "fed_ai_raider", "fed_ai_missilecruiser", "fed_ai_striker", "fed_ai_bomber",
                               "fed_ai_siegecruiser", "fed_ai_carrier"};
const char* const kEnemy[] = {"kor_ai_battlecruiser", "kor_ai_gunboat", "kor_ai_interceptor", "kor_ai_escort",
                              "kor_ai_raider", "kor_ai_missilecruiser", "kor_ai_striker", "kor_ai_bomber",
                              "kor_ai_siegecruiser", "kor_ai_carrier"};
constexpr int kShipsASide = 30;
constexpr uint64_t kSeed = 29;
// 2 x 16.67 ms frames at speed 1 (x0.4), the longest a frame may be: 36 ms.
constexpr float kFrameMs[] = {13.336f, 36.0f, 6.668f};
constexpr float kLimitMs = 240000.0f;

// FNV-1a over the bits of what the battle produced.
class Digest {
public:
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 1469598103934665603ull;
};

int ShipKey(const SIM_Ship* ship)
{
    if (!ship || !ship->fleet)
        return -1;
    return (ship->fleet == SIM_Battle::GetInstance().GetEnemyFleet() ? 1000 : 0) + ship->shipId;
}

// Ship-frames in which each of the classes that land no hit of their own was
// at work: tractors holding, painters marking, support beams feeding, repair
// bays mending, carriers holding fighters, limpets stuck.
struct SupportTally {
    int held = 0, painted = 0, supported = 0, repairing = 0, docked = 0, limpeted = 0;

    void Count()
    {
        for (const SIM_Ship* ship : GetLiveShips()) {
            held += ship->IsHeldByTractor() ? 1 : 0;
            painted += ship->painterCount > 0 ? 1 : 0;
            supported += ship->supportedBy ? 1 : 0;
            limpeted += ship->GetLimpets().empty() ? 0 : 1;
            for (const SIM_RepairModule* repair : ship->GetRepairModules())
                repairing += repair->GetRepairTarget() ? 1 : 0;
            for (const SIM_CarrierModule* carrier : ship->GetCarrierModules())
                docked += static_cast<int>(carrier->GetDocked().size());
        }
    }
};

std::string RunAndDescribe(ShippedBattleWorld& world)
{
    SIM_DeployedFleet player, enemy;
    for (int i = 0; i < kShipsASide; ++i) {
        const float x = 40.0f * static_cast<float>(i / 10), y = 90.0f * static_cast<float>(i % 10);
        ShippedBattleWorld::Add(player, kPlayer[i % 10], 700.0f + x, 500.0f + y, 1, i + 1);
        ShippedBattleWorld::Add(enemy, kEnemy[i % 10], 1900.0f - x, 500.0f + y, 1, i + 1);
    }
    if (!world.Headless().StartCustom(SIM_Scenario::FindByName("scenario2"), player, enemy, kSeed))
        return "not started";
    // Frame times vary as a player's do; the pattern is part of the pin.
    size_t frames = 0, mostMissiles = 0;
    SupportTally support;
    while (!SIM_Battle::GetInstance().IsEnded() && SIM_HeadlessBattle::BattleTime() < kLimitMs) {
        SIM_HeadlessBattle::Frame(kFrameMs[frames % 3]);
        mostMissiles = std::max(mostMissiles, SIM_Missile::GetLiveMissiles().size());
        support.Count();
        ++frames;
    }
    std::ostringstream out;
    out << SIM_HeadlessBattle::OutcomeName() << " after " << frames << " frames, missiles up to " << mostMissiles
        << "\n";
    out << "held " << support.held << " painted " << support.painted << " supported " << support.supported
        << " repairing " << support.repairing << " docked " << support.docked << " limpeted " << support.limpeted
        << "\n";
    const SIM_HeadlessBattle::Totals totals = SIM_HeadlessBattle::CollectTotals();
    out << "lost " << totals.shipsLost[0] << " / " << totals.shipsLost[1] << " of " << totals.ships[0] << " / "
        << totals.ships[1] << ", shots " << totals.shots[0] << " / " << totals.shots[1] << "\n";
    for (const auto& w : SIM_HeadlessBattle::CollectWeaponClassTotals())
        out << "weapon " << w.className << " hits " << w.hits << " kills " << w.kills << "\n";
    for (const auto& m : SIM_HeadlessBattle::CollectModuleClassTotals())
        out << "module " << m.className << " shots " << m.shots << " hits " << m.hits << "\n";
    Digest events, places;
    for (const SIM_DamageEvent& e : SIM_StatsDatabase::GetInstance().GetEvents()) {
        for (float v : {e.time, e.damage, e.shieldBlocked, e.shieldAbsorbed, e.armourDeflected, e.armourAbsorbed,
                        e.moduleDamage})
            events.Add(v);
        events.Add(ShipKey(e.target));
        events.Add(ShipKey(e.attacker));
    }
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    for (const SIM_Fleet* fleet : {battle.GetPlayerFleet(), battle.GetEnemyFleet()})
        for (const SIM_Ship* ship : fleet->GetAllShips()) {
            places.Add(ship->x);
            places.Add(ship->y);
            places.Add(ship->angle);
            places.Add(ship->currentHitPoints);
            places.Add(static_cast<int>(ship->state));
        }
    out << "events " << SIM_StatsDatabase::GetInstance().GetEvents().size() << " digest " << std::hex
        << events.Value() << " places " << places.Value() << "\n";
    return out.str();
}

} // namespace

TEST(BattleOutcome, EveryModuleClassBattleEndsExactlyAsPinned)
{
    ShippedBattleWorld world;
    const std::string outcome = RunAndDescribe(world);
    // Taken from the tree before any work on the simulation's speed; taken
    // again when the ECM beams' lock was cut to 300 ms, so that they scramble
    // (before, 1 lock in 1020 did) and the last few ships hold out to the limit;
    // and again when wrecked modules stopped working (wrecked smart bombs no
    // longer fire, cloaks no longer hide, and so on): the battle now ends;
    // and again when shots met shields on the drawn bubble, not at the hull's
    // full size, and every weapon on a ship counted in its threat; and again
    // when cloaks, ECM shields, radiation and tractors were given numbers that
    // do what their texts say; and again when a cloak came to see an enemy
    // within its weapons' reach and the raiders' cloak hid for 20 s.
    const std::string pinned = R"(lost after 9428 frames, missiles up to 49
held 11785 painted 18596 supported 4520 repairing 54 docked 0 limpeted 1448
lost 29 / 22 of 30 / 30, shots 2521 / 2849
weapon SIM_BeamWeaponModule hits 442 kills 6
weapon SIM_BulletWeaponModule hits 840 kills 5
weapon SIM_KineticWeapon hits 182 kills 7
weapon SIM_LightningGunModule hits 463 kills 13
weapon SIM_MissileModule hits 46 kills 8
weapon SIM_PlasmaLauncherModule hits 79 kills 10
weapon detonation hits 0 kills 2
module SIM_BeamWeaponModule shots 640 hits 448
module SIM_BulletWeaponModule shots 1225 hits 840
module SIM_ECMBeamModule shots 957 hits 255
module SIM_ECMShockModule shots 40 hits 26
module SIM_KineticWeapon shots 277 hits 182
module SIM_LightningGunModule shots 657 hits 463
module SIM_LimpetLauncher shots 118 hits 6
module SIM_MissileModule shots 737 hits 56
module SIM_PlasmaLauncherModule shots 125 hits 79
module SIM_PointDefenseModule shots 583 hits 513
module SIM_SmartBombModule shots 11 hits 6
events 3368 digest f6b402f8281bfda0 places ba78123145370fe9
)";
    EXPECT_EQ(outcome, pinned);
}
