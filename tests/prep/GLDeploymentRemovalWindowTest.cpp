// A ship that another escorts or follows in formation, taken off the
// deployment screen while the follower's order column is open, through the
// real window at the smallest screen the game picks and a wide one: by the
// ship menu's Delete, by a drop outside the zone and by the Delete key. The
// order leaves the follower's record and its row leaves the column as
// drawn; a click where the row stood opens nothing.
#include "DeploymentWindowRoad.h"

#include "engine/D3DEngine.h"
#include "prep/GUI_DeploymentIcon.h"
#include "support/OrderColumnRoad.h"
#include "support/WindowInput.h"
#include "support/WindowedGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using order_column::Removal;

struct Size {
    int width;
    int height;
};

std::string SizeName(const ::testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Three pairs side by side, each a frigate above the cruiser it follows
// (ship ids 1 to 6): the frigate's order is the one given for its pair.
std::string Fleet(const char* first, const char* second, const char* third)
{
    std::string text;
    const char* orders[] = {first, second, third};
    for (int pair = 0; pair < 3; ++pair) {
        const int x = 192 + 208 * pair;
        const int follower = 2 * pair + 1, target = 2 * pair + 2;
        text += "[ship" + std::to_string(2 * pair) + "]\nshipid = " + std::to_string(follower) + "\nname = Endeavour " +
                std::to_string(pair + 1) + "\ndesign = fed_sample_frigate\npos = " + std::to_string(x) +
                ",384\nquantity = 1\nangle = 90\nbehaviour_0 = " + orders[pair] + "," + std::to_string(target) +
                ",100.00,0.00\n\n";
        text += "[ship" + std::to_string(2 * pair + 1) + "]\nshipid = " + std::to_string(target) +
                "\nname = Intrepid " + std::to_string(pair + 1) + "\ndesign = fed_sample_cruiser\npos = " +
                std::to_string(x) + ",864\nquantity = 1\nangle = 90\n\n";
    }
    return text;
}

class GLDeploymentRemoval : public ::testing::TestWithParam<Size> {};

TEST_P(GLDeploymentRemoval, ARemovedShipTakesTheRowOfTheOrderAimedAtItOutOfTheColumn)
{
    WindowedGame play({.seed = 9,
                       .windowWidth = GetParam().width,
                       .windowHeight = GetParam().height,
                       .desktopWidth = GetParam().width,
                       .desktopHeight = GetParam().height,
                       .noLessons = true});
    ASSERT_TRUE(play.Started());
    // Each route meets an escort at one size and a formation at the other.
    const bool small = GetParam().width == 1024;
    const char* escortFirst[] = {"ESCORT", "FORMATION", "ESCORT"};
    const char* formationFirst[] = {"FORMATION", "ESCORT", "FORMATION"};
    const char* const* orders = small ? escortFirst : formationFirst;
    ASSERT_NO_FATAL_FAILURE(OpenFirstScenarioWith(Fleet(orders[0], orders[1], orders[2])));
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), GetParam().width);

    const Removal routes[] = {Removal::MENU, Removal::DROPPED_OUTSIDE, Removal::DELETE_KEY};
    for (int pair = 0; pair < 3; ++pair) {
        GUI_DeploymentIcon* follower = FindDeploymentIconByShipId(2 * pair + 1);
        GUI_DeploymentIcon* target = FindDeploymentIconByShipId(2 * pair + 2);
        ASSERT_TRUE(follower && target);
        ASSERT_NO_FATAL_FAILURE(
            order_column::ExpectRowGoesWithTheTarget(play.UserDir(), routes[pair], follower, target, orders[pair]));
        EXPECT_EQ(FindDeploymentIconByShipId(2 * pair + 2), nullptr) << "the target is still placed";
    }
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLDeploymentRemoval, ::testing::Values(Size{1024, 768}, Size{1280, 800}),
                         SizeName);

} // namespace
