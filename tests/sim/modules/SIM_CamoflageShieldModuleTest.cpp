/*
 * Drives the camouflage shield module's cloak by hand. Think decides from cloak power, enemies
 * within reach of the ship's weapons and the ship's health whether to start fading out or fading
 * in. Advance moves time through FADING_OUT, CLOAKED and FADING_IN, spending or recharging power
 * and changing visibility. The ship's beam weapon is disabled while the ship hides and enabled
 * again once it is visible.
 */
#include <gtest/gtest.h>

#include "sim/modules/ModuleTestWorld.h"
#include "sim/modules/SIM_BeamWeaponModule.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"

namespace {

using Cloak = SIM_CamoflageShieldModule;

class CloakTest : public ::testing::Test {
protected:
    // Each test starts from a cloakship at the origin with its cloak filled to maximum power, so
    // Think may cloak on its very first call.
    void SetUp() override
    {
        ship = world.Build("cloakship", 0, 0);
        cloak = ModuleTestWorld::FindModule<Cloak>(ship);
        laser = ModuleTestWorld::FindModule<SIM_BeamWeaponModule>(ship);
        ASSERT_NE(cloak, nullptr);
        ASSERT_NE(laser, nullptr);
        cloak->cloakPower = cloak->GetMaxCloakPower();
    }

    ModuleTestWorld world;
    SIM_Ship* ship = nullptr;
    Cloak* cloak = nullptr;
    SIM_BeamWeaponModule* laser = nullptr;
};

TEST_F(CloakTest, StartsVisibleWithPartOfItsPower)
{
    // Built straight from the cloak type rather than from a ship, to see its state before any
    // Think.
    Cloak fresh(SIM_ShipModuleType::Find("cloak"));
    EXPECT_EQ(fresh.GetCloakState(), Cloak::VISIBLE);
    EXPECT_FLOAT_EQ(fresh.GetVisibility(), 1.0f);
    EXPECT_GE(fresh.GetCloakPower(), 0.0f);
    EXPECT_LE(fresh.GetCloakPower(), 100.0f);
}

TEST_F(CloakTest, NeedsFullPowerToCloak)
{
    cloak->cloakPower = 99.0f;
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::VISIBLE);
}

TEST_F(CloakTest, FullPowerAndNothingInRangeFadesOut)
{
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::FADING_OUT);
    EXPECT_FALSE(laser->IsEnabled()); // weapons rest while cloaked

    // Halfway through the 3000 ms fade, visibility is 0.55, midway between 1.0 and 0.1, and
    // shimmer reads 1.0.
    cloak->Advance(1500.0f);
    EXPECT_NEAR(cloak->GetVisibility(), 0.55f, 1e-5f);
    EXPECT_NEAR(cloak->GetShimmer(), 1.0f, 1e-5f);

    cloak->Advance(1500.0f);
    EXPECT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    EXPECT_NEAR(cloak->GetVisibility(), 0.1f, 1e-5f);
}

TEST_F(CloakTest, WeaponsInRangeKeepTheShipVisible)
{
    // Weapons in range keep the cloak off until healthFraction drops to 0.2; then the ship cloaks
    // anyway.
    ship->weaponsInRange = 1;
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::VISIBLE);
    ship->healthFraction = 0.2f; // too hurt to stay and fight
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::FADING_OUT);
}

TEST_F(CloakTest, RunsOutOfPowerAndComesBack)
{
    cloak->Think();
    cloak->Advance(3000.0f);
    ASSERT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    // While cloaked, power drains 50 per 1000 ms. It falls from 100 to 50 after one second; after
    // the next second it is spent and the cloak fades in.
    cloak->Advance(1000.0f); // 50 power gone
    EXPECT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    EXPECT_NEAR(cloak->GetCloakPower(), 50.0f, 1e-3f);
    cloak->Advance(1000.0f);
    EXPECT_EQ(cloak->GetCloakState(), Cloak::FADING_IN);
    cloak->Advance(3000.0f);
    EXPECT_EQ(cloak->GetCloakState(), Cloak::VISIBLE);
    EXPECT_NEAR(cloak->GetVisibility(), 1.0f, 1e-5f);
    EXPECT_TRUE(laser->IsEnabled());
    cloak->Advance(1000.0f); // recharging
    EXPECT_GT(cloak->GetCloakPower(), 0.0f);
}

TEST_F(CloakTest, HurtShipStaysCloakedEvenWithATarget)
{
    cloak->Think();
    cloak->Advance(3000.0f);
    ship->weaponsInRange = 1;
    // At 0.25 health the ship stays hidden even with weapons in range; at 0.9 the same Think
    // starts fading in.
    ship->healthFraction = 0.25f;
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    ship->healthFraction = 0.9f;
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::FADING_IN);
}

// An enemy within the held laser's 600 is something to shoot at: no hiding,
// and a hidden ship fades in.
TEST_F(CloakTest, AnEnemyWithinItsWeaponsReachIsSomethingToShootAt)
{
    SIM_Ship* enemy = world.Build("gunship", 580.0f, 0.0f, true);
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::VISIBLE) << "no target chosen yet, but one within reach";
    // Moved to 620, past the laser's 600, nothing is within reach, so the cloak may hide.
    enemy->x = 620.0f;
    cloak->Think();
    ASSERT_EQ(cloak->GetCloakState(), Cloak::FADING_OUT);
    cloak->Advance(3000.0f);
    ASSERT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    ASSERT_FALSE(laser->IsEnabled());
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::CLOAKED);
    // Back at 580 the hidden ship fades in, even though its disabled laser has chosen no target.
    enemy->x = 580.0f;
    cloak->Think();
    EXPECT_EQ(cloak->GetCloakState(), Cloak::FADING_IN) << "the held laser could not have seen it";
}

TEST_F(CloakTest, DisabledCloakDoesNothing)
{
    // A disabled cloak neither starts fading on Think nor changes over 5000 ms of Advance.
    cloak->SetEnabled(false);
    cloak->Think();
    cloak->Advance(5000.0f);
    EXPECT_EQ(cloak->GetCloakState(), Cloak::VISIBLE);
}

} // namespace
