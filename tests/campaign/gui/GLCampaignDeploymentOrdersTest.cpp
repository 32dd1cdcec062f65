// Orders in the campaign deployment through the real window, at the
// smallest screen the game picks and a wide one. A cruiser that a frigate
// escorts or follows in formation, taken off the map by the ship menu, by a
// drop outside the zone and by the Delete key, takes the order's row out of
// the frigate's column as drawn. While an order waits for its ship, FIGHT
// is grey and says why, and a click on it starts nothing; once the picks
// are over, the layout saved at FIGHT keeps the order that got its ship and
// leaves out the one dropped by a click off every ship, as the battle's
// deployment screen saves them.
#include "CampaignBattleRoad.h"
#include "CampaignTestFleet.h"

#include "campaign/gui/GUI_CampaignDeployment.h"
#include "campaign/gui/GUI_CampaignDeploymentPicker.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/sim/SIM_Campaign.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Tooltip.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentShipDetails.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_DeploymentZone.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipOrder.h"
#include "support/DrawnOver.h"
#include "support/LessonPixels.h"
#include "support/OrderColumnRoad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using order_column::Removal;

// Where a ship is put in the zone, as fractions of its width and height.
struct Spot {
    float across;
    float down;
};

// The ship's tile dragged from the list onto the zone: its placed icon, or null.
GUI_DeploymentIcon* Place(GUI_CampaignDeployment* deployment, const SIM_CampaignShip* ship, Spot spot)
{
    const GUI_CampaignShipIcon* tile = nullptr;
    for (const GUI_CampaignShipIcon* each : deployment->GetPicker()->GetAvailable())
        if (each->GetShip() == ship)
            tile = each;
    if (!tile)
        return nullptr;
    const GRect& zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    DragWithMouse((tile->left + tile->right) / 2, (tile->top + tile->bottom) / 2,
                  zone.left + static_cast<int>(spot.across * static_cast<float>(zone.Width())),
                  zone.top + static_cast<int>(spot.down * static_cast<float>(zone.Height())));
    RunGameFrames(2);
    return FindDeploymentIconByShipId(ship->id);
}

void ShiftKey(SDL_Scancode key)
{
    SetKey(SDL_SCANCODE_LSHIFT, true);
    SetKey(key, true);
    SetKey(key, false);
    SetKey(SDL_SCANCODE_LSHIFT, false);
}

// The ship clicked alone (the map clicked off every ship first, at offX,
// offY), the group order's key, and the pick: `target` clicked, or the map
// off every ship when null.
void GiveOrder(GUI_DeploymentIcon* ship, SDL_Scancode key, GUI_DeploymentIcon* target, int offX, int offY)
{
    ClickAt(offX, offY);
    ClickAt(order_column::CentreX(ship), order_column::CentreY(ship));
    ASSERT_EQ(GetSelectedDeploymentIcons(), std::vector<GUI_DeploymentIcon*>{ship});
    ShiftKey(key);
    ASSERT_TRUE(GUI_DeploymentTools::GetInstance().IsPicking());
    if (target)
        ClickAt(order_column::CentreX(target), order_column::CentreY(target));
    else
        ClickAt(offX, offY);
    ASSERT_FALSE(GUI_DeploymentTools::GetInstance().IsPicking());
}

// The section of the named ship in a deployment file's text.
std::string SectionOf(const std::string& text, const std::string& name)
{
    const size_t at = text.find("name = " + name + "\n");
    if (at == std::string::npos)
        return {};
    const size_t end = text.find("\n[", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class GLCampaignDeploymentOrders : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GLCampaignDeploymentOrders, ARemovedShipsOrderLeavesTheColumnAndFightWaitsForThePick)
{
    const auto [width, height] = GetParam();
    WindowedGame play({.seed = 23, .windowWidth = width, .windowHeight = height, .desktopWidth = width,
                       .desktopHeight = height, .unheldFrames = true, .noLessons = true});
    ASSERT_TRUE(play.Started());
    Settle();
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), width);
    GUI_CampaignMap* map = CreateCampaignFromTitle("orders");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    SIM_CampaignFleet* fleet = MakeTestFleet(home, "fed_ai_battlecruiser");
    SIM_CampaignShip* resolute = fleet->GetShips().front();
    SIM_CampaignShip* endeavour = AddTestShip(fleet, "fed_ai_escort", "Endeavour");
    SIM_CampaignShip* intrepid = AddTestShip(fleet, "fed_ai_battlecruiser", "Intrepid");
    GUI_CampaignDeployment* deployment = AttackANeighbourAndResolve(map, home, fleet);
    ASSERT_NE(deployment, nullptr);

    // The frigate above the cruiser it follows; the other cruiser apart.
    const Spot above{0.3f, 0.15f}, below{0.3f, 0.55f};
    GUI_DeploymentIcon* frigate = Place(deployment, endeavour, above);
    GUI_DeploymentIcon* cruiser = Place(deployment, resolute, {0.75f, 0.85f});
    ASSERT_TRUE(frigate && cruiser);
    const GRect& zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
    const auto at = [&zone](Spot spot) {
        return std::pair<int, int>{zone.left + static_cast<int>(spot.across * static_cast<float>(zone.Width())),
                                   zone.top + static_cast<int>(spot.down * static_cast<float>(zone.Height()))};
    };
    // Off every ship, in the zone.
    const auto [offX, offY] = at({0.75f, 0.25f});

    // Each route meets an escort at one size and a formation at the other.
    const bool small = width == 1024;
    const Removal routes[] = {Removal::MENU, Removal::DROPPED_OUTSIDE, Removal::DELETE_KEY};
    for (int n = 0; n < 3; ++n) {
        const bool escort = (n % 2 == 0) == small;
        // The frigate back above (a drop outside moved it down).
        const auto [ax, ay] = at(above);
        DragWithMouse(order_column::CentreX(frigate), order_column::CentreY(frigate), ax, ay, 4);
        RunGameFrames(2);
        GUI_DeploymentIcon* target = Place(deployment, intrepid, below);
        ASSERT_NE(target, nullptr);
        ASSERT_NO_FATAL_FAILURE(GiveOrder(frigate, escort ? SDL_SCANCODE_E : SDL_SCANCODE_F, target, offX, offY));
        ASSERT_NO_FATAL_FAILURE(order_column::ExpectRowGoesWithTheTarget(play.UserDir(), routes[n], frigate, target,
                                                                         escort ? "ESCORT" : "FORMATION"));
        EXPECT_EQ(FindDeploymentIconByShipId(intrepid->id), nullptr) << "the cruiser is still placed";
        ASSERT_EQ(deployment->GetPicker()->GetAvailable().size(), 1u) << "the cruiser is not back in the list";
    }

    // Every ship placed: FIGHT is lit until an order waits for its ship.
    GUI_DeploymentIcon* target = Place(deployment, intrepid, below);
    ASSERT_NE(target, nullptr);
    GUI_ButtonText* fight = deployment->GetFightButton();
    ASSERT_TRUE(fight->enabled);
    MoveMouse(offX, offY);
    const int litReady = CountLitIn(Screenshot(play.UserDir()), *fight, 200);

    ClickAt(offX, offY);
    ClickAt(order_column::CentreX(cruiser), order_column::CentreY(cruiser));
    ShiftKey(SDL_SCANCODE_E);
    GUI_DeploymentTools& tools = GUI_DeploymentTools::GetInstance();
    ASSERT_TRUE(tools.IsPicking());
    EXPECT_FALSE(fight->enabled);
    ASSERT_NE(fight->GetTooltip(), nullptr);
    EXPECT_EQ(fight->GetTooltip()->GetLines(), GUI_Tooltip(GetString("GUI_DEPLOYMENT_FIGHT_PICKING"), 60).GetLines());
    MoveMouse(offX, offY);
    const int litGrey = CountLitIn(Screenshot(play.UserDir()), *fight, 200);
    EXPECT_LT(litGrey * 3, litReady) << "FIGHT is not drawn grey while the pick waits";

    // A click on the grey FIGHT starts nothing; its reason shows under the
    // resting pointer.
    ClickCentre(fight);
    RunGameFrames(2);
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kModeId);
    EXPECT_EQ(GUI_CampaignDeployment::GetOpen(), deployment);
    EXPECT_FALSE(SIM_Battle::GetInstance().IsStarted());
    EXPECT_TRUE(tools.IsPicking()) << "the click on FIGHT ended the pick";
    const GUI_Tooltip* reason = fight->GetTooltip();
    // Shown in a frame: drawn whole, then half gone until it is asked again.
    EXPECT_TRUE(FramesUntil([reason] { return reason->visibility > 0.0f; }, 2000)) << "the reason never shows";
    // The frame as shown (a screenshot's key would stir the resting pointer).
    const TextureData shot = NextFramePicture();
    EXPECT_EQ(GUI_Tooltip::GetLastShown(), reason) << "another tooltip stands in the reason's place";
    EXPECT_GT(CountLit(shot, reason->left, reason->top, reason->right, reason->bottom, 200), 60)
        << "the reason is not drawn";

    // The pick made: the cruiser escorts the other; FIGHT lit again.
    ClickAt(order_column::CentreX(target), order_column::CentreY(target));
    EXPECT_FALSE(tools.IsPicking());
    EXPECT_TRUE(fight->enabled);
    // The frigate's escort dropped by a click off every ship: FIGHT waits meanwhile.
    ClickAt(offX, offY);
    ClickAt(order_column::CentreX(frigate), order_column::CentreY(frigate));
    ShiftKey(SDL_SCANCODE_E);
    ASSERT_TRUE(tools.IsPicking());
    EXPECT_FALSE(fight->enabled);
    ClickAt(offX, offY);
    EXPECT_FALSE(tools.IsPicking());
    EXPECT_FALSE(frigate->GetShip()->orders.HasOrder("ESCORT"));
    ASSERT_TRUE(fight->enabled);

    ClickCentre(fight);
    Settle();
    EXPECT_TRUE(SIM_Battle::GetInstance().IsFromCampaign());
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(GUI_CampaignDeployment::LastDeploymentPath(fleet->id), saved));
    const std::string kept = SectionOf(saved, "Resolute");
    EXPECT_NE(kept.find("= ESCORT," + std::to_string(intrepid->id) + ",100.00"), std::string::npos) << saved;
    const std::string dropped = SectionOf(saved, "Endeavour");
    ASSERT_FALSE(dropped.empty()) << saved;
    EXPECT_EQ(dropped.find("ESCORT"), std::string::npos) << saved;
}

// The column a placed ship's click opens and its box at the column's foot
// stand over the deployment dialog: a click on the dialog itself (an empty
// part of it, or the grey FIGHT) raises the dialog, and they come up with
// it, drawn over by nothing.
TEST_P(GLCampaignDeploymentOrders, AClickOnTheDialogLeavesTheColumnAndItsBoxInFront)
{
    const auto [width, height] = GetParam();
    WindowedGame play({.seed = 29, .windowWidth = width, .windowHeight = height, .desktopWidth = width,
                       .desktopHeight = height, .unheldFrames = true, .noLessons = true});
    ASSERT_TRUE(play.Started());
    Settle();
    GUI_CampaignMap* map = CreateCampaignFromTitle("companions");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    SIM_CampaignFleet* fleet = MakeTestFleet(home, "fed_ai_battlecruiser");
    SIM_CampaignShip* endeavour = AddTestShip(fleet, "fed_ai_escort", "Endeavour");
    GUI_CampaignDeployment* deployment = AttackANeighbourAndResolve(map, home, fleet);
    ASSERT_NE(deployment, nullptr);
    GUI_DeploymentIcon* cruiser = Place(deployment, fleet->GetShips().front(), {0.7f, 0.8f});
    GUI_DeploymentIcon* frigate = Place(deployment, endeavour, {0.3f, 0.3f});
    ASSERT_TRUE(cruiser && frigate);
    ClickAt(order_column::CentreX(frigate), order_column::CentreY(frigate));
    RunGameFrames(2);
    GUI_DeploymentDetails* column = GUI_DeploymentDetails::GetOpen();
    GUI_DeploymentShipDetails* box = GUI_DeploymentShipDetails::GetOpen();
    ASSERT_TRUE(column && box) << "a placed ship's click opens its column and box";
    GUI_ButtonText* fight = deployment->GetFightButton();

    // A part of the dialog that holds nothing: off the map, the list, the
    // column, its box and FIGHT.
    const int mapLeft = deployment->clientRight - (deployment->clientBottom - deployment->clientTop);
    const auto holds = [](const GUI_BaseElement& e, int x, int y) { return e.Contains(x, y); };
    int emptyX = -1, emptyY = -1;
    for (int y = deployment->clientTop + 4; y < deployment->clientBottom && emptyX < 0; y += 8)
        for (int x = deployment->clientLeft + 4; x < mapLeft - 4 && emptyX < 0; x += 8)
            if (!holds(*deployment->GetPicker(), x, y) && !holds(*column, x, y) && !holds(*box, x, y) &&
                !holds(*fight, x, y))
                emptyX = x, emptyY = y;
    ASSERT_GE(emptyX, 0) << "the dialog has no empty part";

    const GRect boxRect{box->left, box->top, box->right, box->bottom};
    const auto expectInFront = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(GUI_DeploymentDetails::GetOpen(), column);
        ASSERT_EQ(GUI_DeploymentShipDetails::GetOpen(), box);
        MoveMouse(emptyX, emptyY);
        EXPECT_LE(PixelsDrawnOver(*column, {boxRect}), 4) << "the dialog is drawn over the column";
        EXPECT_LE(PixelsDrawnOver(*box), 4) << "the dialog is drawn over the ship's box";
    };
    expectInFront("opened");
    ClickAt(emptyX, emptyY);
    RunGameFrames(2);
    expectInFront("an empty part of the dialog clicked");

    // FIGHT grey while an order waits for its ship, and clicked.
    ShiftKey(SDL_SCANCODE_E);
    ASSERT_TRUE(GUI_DeploymentTools::GetInstance().IsPicking());
    ASSERT_FALSE(fight->enabled);
    ClickCentre(fight);
    RunGameFrames(2);
    EXPECT_EQ(GUI_CampaignDeployment::GetOpen(), deployment);
    expectInFront("the grey FIGHT clicked");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GLCampaignDeploymentOrders,
                         ::testing::Values(std::pair<int, int>{1024, 768}, std::pair<int, int>{1280, 800}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
