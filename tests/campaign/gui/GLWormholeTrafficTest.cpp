// The ships that travel the wormholes, seen where a player meets them: a new
// campaign at 1024 x 768 (the lowest screen, where a planet's close view is
// farthest), a click on the home planet, and the tubes leaving it hold
// ships. The tube alone cannot make such a pixel: its colour (0x3F red at
// alpha 0xBE) lets at most a quarter of a white background through, under
// 120 in each channel, where the ships are drawn white at full alpha.
#include "CampaignBattleRoad.h"

#include "campaign/gui/GUI_CampaignControlPanelBttm.h"
#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignWormhole.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_WormholeTraffic.h"
#include "campaign/sim/SIM_Campaign.h"
#include "gui/GUI_WindowManager.h"
#include "support/ImageCompare.h"

#include <cmath>
#include <string>

namespace {

constexpr int kBright = 150;

bool InsideRect(const GUI_BaseElement& e, int x, int y)
{
    return x >= e.left && x < e.right && y >= e.top && y < e.bottom;
}

// Whether what stands over the map (a planet with its boxes, a window, a
// bar) hides the map's pixel there, or the pixel is off the picture.
bool Hidden(const TextureData& picture, GUI_CampaignMap* map, int x, int y)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(picture.width) || y >= static_cast<int>(picture.height))
        return true;
    for (const GUI_Encounter* view : map->GetEncounters())
        if (InsideRect(*view, x, y))
            return true;
    for (const GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows())
        if (w != map && w->visible && !w->MovesWithItsView() && InsideRect(*w, x, y))
            return true;
    return InsideRect(*map->GetTopPanel(), x, y) || InsideRect(*map->GetBottomPanel(), x, y);
}

// One map pixel the player sees (counted in `looked`): 1 when its colour
// is of the kind asked for.
template <typename Kind>
int Sample(const TextureData& picture, GUI_CampaignMap* map, int x, int y, int& looked, Kind kind)
{
    if (Hidden(picture, map, x, y))
        return 0;
    ++looked;
    int r = 0, g = 0, b = 0;
    PixelAt(picture, x, y, r, g, b);
    return kind(r, g, b) ? 1 : 0;
}

// A tube from planet a's centre towards b's on the screen: the point t
// along it and s across it.
struct TubeOnScreen {
    TubeOnScreen(GUI_CampaignMap* map, const SIM_CampaignEncounter* a, const SIM_CampaignEncounter* b)
    {
        ax = map->ToScreenX(map->EncounterX(a));
        ay = map->ToScreenY(map->EncounterY(a));
        const float dx = map->ToScreenX(map->EncounterX(b)) - ax, dy = map->ToScreenY(map->EncounterY(b)) - ay;
        length = std::hypot(dx, dy);
        ux = dx / length;
        uy = dy / length;
    }
    int X(float t, float s) const { return static_cast<int>(ax + ux * t - uy * s); }
    int Y(float t, float s) const { return static_cast<int>(ay + uy * t + ux * s); }

    float ax = 0, ay = 0, length = 0, ux = 0, uy = 0;
};

// Pixels of the wormhole's tube on the screen, between its planets' edges,
// that are brighter than the tube can be; what stands over the map is left
// out.
int BrightInTube(const TextureData& picture, GUI_CampaignMap* map, GUI_CampaignWormhole* hole, int& looked)
{
    const TubeOnScreen tube(map, hole->GetA(), hole->GetB());
    const float zoom = map->zoom;
    const float halfWidth = zoom * GUI_CampaignWormhole::kWidthPerZoom * 0.5f;
    const float from = zoom * hole->GetA()->mapIconSize * 0.5f;
    const float to = tube.length - zoom * hole->GetB()->mapIconSize * 0.5f;
    int bright = 0;
    for (float t = from; t < to; t += 1.0f)
        for (float s = -halfWidth; s <= halfWidth; s += 1.0f)
            bright += Sample(picture, map, tube.X(t, s), tube.Y(t, s), looked,
                             [](int r, int g, int b) { return r > kBright && g > kBright && b > kBright; });
    return bright;
}

// Of a tube just past its cap at planet a (the stretch a close view
// shows), sampled beside the ships' lanes: the pixels looked at and those
// in the tube's blue.
int BlueBesideCap(const TextureData& picture, GUI_CampaignMap* map, const SIM_CampaignEncounter* a,
                  const SIM_CampaignEncounter* b, int& looked)
{
    const TubeOnScreen tube(map, a, b);
    const float zoom = map->zoom;
    const float w = zoom * GUI_CampaignWormhole::kWidthPerZoom;
    const float from = zoom * a->mapIconSize * 0.5f + w + 2.0f;
    int blue = 0;
    for (float t = from; t < from + 120.0f; t += 1.0f)
        for (float s : {-w / 3.0f, w / 3.0f})
            blue += Sample(picture, map, tube.X(t, s), tube.Y(t, s), looked,
                           [](int r, int, int b) { return b > 90 && b > r + 40; });
    return blue;
}

} // namespace

TEST(GLWormholeTraffic, APlanetsCloseViewAtTheLowestScreenShowsShipsInItsWormholes)
{
    CampaignWindowGame play(11);
    ASSERT_TRUE(play.Started());
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenHeight(), 768);
    GUI_CampaignMap* map = CreateCampaignFromTitle("traffic");
    ASSERT_NE(map, nullptr);
    SIM_Campaign* campaign = map->GetCampaign();
    // Every shipped planet's close view is near enough for the whole traffic.
    for (const SIM_CampaignEncounter* e : campaign->GetEncounters())
        EXPECT_GE(GUI_MapZoomer::CloseUpSpan(768) / e->mapIconSize, GUI_WormholeTraffic::kFullZoom) << e->name;

    SIM_CampaignEncounter* home = campaign->GetHomeworldEncounter();
    ASSERT_NE(home, nullptr);
    std::vector<GUI_CampaignWormhole*> tubes;
    for (GUI_CampaignWormhole* hole : GUI_CampaignWormhole::GetAll())
        if (hole->GetA() == home || hole->GetB() == home)
            tubes.push_back(hole);
    ASSERT_FALSE(tubes.empty());

    // The map as it opens: the wheel's range, no ship drawn.
    int looked = 0, bright = 0;
    TextureData picture = Screenshot(play.UserDir());
    ASSERT_GT(picture.width, 0u);
    for (GUI_CampaignWormhole* hole : tubes)
        bright += BrightInTube(picture, map, hole, looked);
    EXPECT_GT(looked, 0);
    EXPECT_EQ(bright, 0) << "ships drawn at the map's opening zoom " << map->zoom;

    const GUI_Encounter* view = map->FindView(home);
    ClickAt(static_cast<int>(view->CentreX()), static_cast<int>(view->CentreY()));
    ASSERT_TRUE(FramesUntil([&] { return map->GetZoomer().state == GUI_MapZoomer::ZOOMED_IN; }, 600));
    RunGameFrames(3);
    ASSERT_LT(map->zoom, 10.0f) << "the close view this test is for";
    picture = Screenshot(play.UserDir());
    looked = 0;
    bright = 0;
    for (GUI_CampaignWormhole* hole : tubes)
        bright += BrightInTube(picture, map, hole, looked);
    EXPECT_GT(looked, 1000) << "too little of the tubes in view";
    EXPECT_GT(bright, 20) << "no ships in the tubes at zoom " << map->zoom << " (" << looked << " pixels looked at)";

    // The ships travel in a tube: every tube shows from the planet's edge on,
    // however far its other planet lies.
    int tubesSeen = 0;
    for (GUI_CampaignWormhole* hole : tubes) {
        const SIM_CampaignEncounter* other = hole->GetA() == home ? hole->GetB() : hole->GetA();
        int seen = 0;
        const int blue = BlueBesideCap(picture, map, home, other, seen);
        if (seen < 40)
            continue;
        ++tubesSeen;
        EXPECT_GT(blue * 10, seen * 9) << other->name << ": " << blue << " of " << seen << " pixels in the tube's blue";
    }
    EXPECT_GT(tubesSeen, 0);
}
