// What a planet shows beside itself when the map is zoomed in on it, seen
// through the real window at the smallest size the game is played at
// (1024 x 768, where a close-up planet leaves the least room): every planet
// in turn holds a fleet and is zoomed in on; its fleet's box shows whole
// above the bottom bar (the screen differs from the one without the fleet
// down to the box's last rows) and its facilities' boxes stand below the
// top bar. The same rule at the other sizes: GUI_CampaignMapTest.
#include "CampaignBattleRoad.h"

#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_EncounterIcon.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/sim/SIM_Campaign.h"
#include "support/WindowedGame.h"

#include <cstdlib>
#include <string>

namespace {

// Pixels of the rows [top, bottom) of the box whose colour differs between the pictures.
int Differing(const TextureData& a, const TextureData& b, int left, int right, int top, int bottom)
{
    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(a, x, y, r1, g1, b1);
            PixelAt(b, x, y, r2, g2, b2);
            differing += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 12;
        }
    return differing;
}

} // namespace

TEST(GLCampaignPlanetBoxes, AZoomedPlanetShowsItsFleetAndFacilityBoxesWholeBetweenTheBars)
{
    WindowedGame play({.seed = 21, .unheldFrames = true, .noLessons = true});
    ASSERT_TRUE(play.Started());
    Settle();
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenHeight(), 768);
    GUI_CampaignMap* map = CreateCampaignFromTitle("boxes");
    ASSERT_NE(map, nullptr);
    const int barTop = map->GetBottomPanel()->top;
    const int barBottom = map->GetTopPanel()->bottom;
    SIM_Campaign* campaign = map->GetCampaign();
    SIM_CampaignEncounter* parking = campaign->GetEncounters().front();
    int reachedTheBar = 0;
    for (SIM_CampaignEncounter* e : campaign->GetEncounters()) {
        if (e == parking)
            continue;
        SCOPED_TRACE(e->name);
        SIM_CampaignFleet* fleet = MakeTestFleet(e);
        ASSERT_TRUE(map->GetZoomer().RestoreTarget(e->name));
        ASSERT_TRUE(FramesUntil([&] { return map->GetZoomer().state == GUI_MapZoomer::ZOOMED_IN; }, 200));
        CloseEncounterDetails();
        RunGameFrames(3);
        const GUI_Encounter* view = map->FindView(e);
        GUI_PlayerFleetIcon* icon = FleetIconOf(fleet);
        ASSERT_NE(icon, nullptr);
        // Just below the planet, the box would reach under the bar.
        reachedTheBar += view->bottom + icon->height > barTop;
        EXPECT_LE(icon->bottom, barTop) << "the fleet's box reaches under the bottom bar";
        EXPECT_GE(icon->top, barBottom);
        for (const GUI_EncounterIcon* facility : view->GetFacilityIcons())
            EXPECT_GE(facility->top, barBottom) << "a facility's box reaches under the top bar";

        // The screen with the fleet and with the fleet parked elsewhere: the
        // box's lowest rows show. (The icon is made again once the fleet
        // leaves: its box is kept.)
        const int left = icon->left, right = icon->right, top = icon->top, bottom = icon->bottom;
        const TextureData with = Screenshot(play.UserDir());
        ASSERT_GT(with.width, 0u);
        fleet->SetLocation(parking);
        for (GUI_Encounter* v : GUI_Encounter::GetAll())
            v->dirty = true;
        RunGameFrames(3);
        const TextureData without = Screenshot(play.UserDir());
        const int rows = std::max(2, (bottom - top) / 4);
        EXPECT_GT(Differing(with, without, left, right, bottom - rows, bottom), (right - left) * rows / 10)
            << "the bottom of the fleet's box does not show";
        fleet->ClearShips();
        fleet->DeleteIfEmpty();
        for (GUI_Encounter* v : GUI_Encounter::GetAll())
            v->dirty = true;
        RunGameFrames(2);
    }
    EXPECT_GT(reachedTheBar, 0) << "no planet met whose fleet's box the bar would cover";
}
