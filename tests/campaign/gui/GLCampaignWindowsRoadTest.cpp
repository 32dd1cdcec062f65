// Campaign windows through the real window, with the mouse and keys alone:
// zoomed in on the homeworld, a fleet's window, Build, and the fleet's map
// icon then dropped on another fleet there while the shipyard shows it; and
// Escape taking the fleet, ship and log windows down one by one before it
// asks to quit; at 1024 x 768 and 1280 x 800, a carried fleet scrolling the
// map at every edge over the window there, and a merge carried out once the
// frame that saw its drop is drawn.
#include "CampaignBattleRoad.h"

#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_CampaignManagerStrip.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_CampaignShipIcon.h"
#include "campaign/gui/GUI_FleetRename.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/gui/GUI_ShipsLog.h"
#include "campaign/sim/SIM_Campaign.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_IconHoldButton.h"
#include "gui/GUI_Tooltip.h"
#include "engine/GHashTable.h"
#include "support/LessonPixels.h"
#include "support/DrawnOver.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Takes the map by empty space right of the shipyard's place and pulls it
// until the planet stands clear of the yard.
void PullPlanetRightOf(GUI_CampaignMap* map, const SIM_CampaignEncounter* e, int minX)
{
    const int height = D3DEngine::GetInstance().GetScreenHeight();
    for (int pull = 0; pull < 8 && map->FindView(e)->CentreX() < minX; ++pull) {
        int sx = -1, sy = -1;
        for (int y = height / 2 - 100; y < height / 2 + 100 && sx < 0; y += 20)
            for (int x = minX; x < minX + 200 && sx < 0; x += 20) {
                bool empty = true;
                for (const GUI_Encounter* v : map->GetEncounters())
                    empty = empty && !v->Contains(static_cast<float>(x), static_cast<float>(y));
                if (empty)
                    sx = x, sy = y;
            }
        ASSERT_GE(sx, 0) << "no empty space to take the map by";
        DragWithMouse(sx, sy, sx + 200, sy, 5);
        RunGameFrames(2);
    }
}

// A fleet's file in the save, as it stands on disk.
std::string Saved(const SIM_CampaignFleet* fleet)
{
    std::string text;
    ReadWholeFile(fleet->GetFilePath(), text);
    return text;
}

template <typename T>
void DragCentreTo(const T* from, const GUI_BaseElement* to)
{
    DragWithMouse((from->left + from->right) / 2, (from->top + from->bottom) / 2, (to->left + to->right) / 2,
                  (to->top + to->bottom) / 2, 6);
    RunGameFrames(2);
}

} // namespace

TEST(GLCampaignWindowsRoad, AFleetMergedOnTheMapTakesItsShipyardAlongAndEscapeClosesTheDialogs)
{
    CampaignWindowGame play(13);
    ASSERT_TRUE(play.Started());
    GUI_CampaignMap* map = CreateCampaignFromTitle("merge");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    ASSERT_NE(home, nullptr);
    // The shipyard's part: two warships at the homeworld, in fleets of their own.
    SIM_CampaignFleet* a = MakeTestFleet(home);
    SIM_CampaignFleet* b = MakeTestFleet(home);
    const int aId = a->id;
    RunGameFrames(2);
    // The wheel and a pull bring the homeworld's fleets clear of where the yard will stand.
    const int width = D3DEngine::GetInstance().GetScreenWidth();
    const int yardRight = GUI_Shipyard::LeftFor(width) + GUI_Shipyard::kWidth;
    WheelIn(width / 2, D3DEngine::GetInstance().GetScreenHeight() / 2, 6);
    PullPlanetRightOf(map, home, yardRight + 100);
    ASSERT_TRUE(FleetIconOf(a) && FleetIconOf(b));
    ASSERT_GT(FleetIconOf(a)->left, yardRight);

    // A's icon clicked: its window; Build: the yard for A, in the window's place.
    ClickCentre(FleetIconOf(a));
    RunGameFrames(2);
    GUI_CampaignFleetDetails* details = GUI_CampaignFleetDetails::FindForFleet(a);
    ASSERT_NE(details, nullptr);
    ClickCentre(details->GetBuildButton());
    ASSERT_NE(GUI_Shipyard::GetOpen(), nullptr);
    ASSERT_EQ(GUI_Shipyard::GetOpen()->GetFleet(), a);

    // A's icon dropped on B's: B takes A's ship, A goes, and its yard with it.
    DragCentreTo(FleetIconOf(a), FleetIconOf(b));
    RunGameFrames(2);
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(aId), nullptr);
    EXPECT_EQ(b->GetShips().size(), 2u);
    EXPECT_EQ(GUI_Shipyard::GetOpen(), nullptr);

    // Next Turn and its report: nothing reaches for the merged fleet.
    ClickCentre(map->GetBottomPanel()->GetNextTurnButton());
    Settle();
    ASSERT_NE(GUI_EndTurn::GetOpen(), nullptr);
    ASSERT_TRUE(GUI_EndTurn::GetOpen()->GetContinueButton()->enabled);
    ClickCentre(GUI_EndTurn::GetOpen()->GetContinueButton());
    Settle();
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().turn, 1);

    // B's window, a tile let go on its own window (the ship's details), the
    // log button: three dialogs, and Escape closes them newest first.
    ClickCentre(FleetIconOf(b));
    RunGameFrames(2);
    details = GUI_CampaignFleetDetails::FindForFleet(b);
    ASSERT_NE(details, nullptr);
    ASSERT_FALSE(details->GetIcons().empty());
    const GUI_CampaignShipIcon* tile = details->GetIcons()[0];
    DragWithMouse((tile->left + tile->right) / 2, (tile->top + tile->bottom) / 2, (tile->left + tile->right) / 2 + 20,
                  (tile->top + tile->bottom) / 2 + 10, 4);
    RunGameFrames(2);
    ASSERT_NE(GUI_CampaignShipDetails::GetOpen(), nullptr);
    ClickCentre(GUI_CampaignShipDetails::GetOpen()->GetLogButton());
    ASSERT_NE(GUI_ShipsLog::GetOpen(), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_ShipsLog::GetOpen(), nullptr);
    EXPECT_NE(GUI_CampaignShipDetails::GetOpen(), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen(), nullptr);
    EXPECT_NE(GUI_CampaignFleetDetails::FindForFleet(b), nullptr);
    // A quick click on a tile shows its ship as a held press does: press and
    // release reach the game before any frame sees the button held.
    details = GUI_CampaignFleetDetails::FindForFleet(b);
    ASSERT_NE(details, nullptr);
    ASSERT_FALSE(details->GetIcons().empty());
    tile = details->GetIcons()[0];
    const SIM_CampaignShip* clicked = tile->GetShip();
    ClickCentre(tile);
    RunGameFrames(2);
    // (The drop rebuilt the window's tiles.)
    ASSERT_NE(GUI_CampaignShipDetails::GetOpen(), nullptr);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen()->GetShip(), clicked);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_CampaignShipDetails::GetOpen(), nullptr);
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GUI_CampaignFleetDetails::FindForFleet(b), nullptr);
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);

    // Only now Escape asks; Yes leaves for the title.
    PressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_NE(GUI_ConfirmDialog::GetOpen(), nullptr);
    ClickCentre(GUI_ConfirmDialog::GetOpen()->GetYesButton());
    Settle();
    EXPECT_EQ(Game::GetInstance().GetModeId(), GUI_Campaign::kMainMenu);
}

// Two fleets' windows through the real window, B's opened over A's: a click
// on B's tile where it lies over A shows the ship and moves nothing, nor does
// a small slip of the mouse; a drop on what shows of A moves the ship there.
TEST(GLCampaignWindowsRoad, AClickOnATileOverAnotherFleetsWindowShowsTheShipAndMovesNothing)
{
    CampaignWindowGame play(14);
    ASSERT_TRUE(play.Started());
    GUI_CampaignMap* map = CreateCampaignFromTitle("stack");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    ASSERT_NE(home, nullptr);
    SIM_CampaignFleet* a = MakeTestFleet(home);
    SIM_CampaignFleet* b = MakeTestFleet(home);
    AddTestShip(b, "fed_ai_escort", "Second");
    ASSERT_TRUE(SIM_CampaignProgress::GetInstance().Save());
    RunGameFrames(2);
    const int width = D3DEngine::GetInstance().GetScreenWidth();
    const int height = D3DEngine::GetInstance().GetScreenHeight();
    WheelIn(width / 2, height / 2, 6);
    ASSERT_TRUE(FleetIconOf(a) && FleetIconOf(b));

    // A's window, taken by its title below the planet, where it leaves the
    // planet's icons in view; then B's, which opens over it.
    ClickCentre(FleetIconOf(a));
    RunGameFrames(2);
    GUI_CampaignFleetDetails* wa = GUI_CampaignFleetDetails::FindForFleet(a);
    ASSERT_NE(wa, nullptr);
    const int iconsBottom = std::max(FleetIconOf(a)->bottom, FleetIconOf(b)->bottom);
    DragWithMouse((wa->left + wa->right) / 2, wa->top + 15, width / 2, iconsBottom + 40, 6);
    RunGameFrames(2);
    ASSERT_GT(wa->top, iconsBottom);
    ASSERT_LT(wa->bottom + GUI_CampaignFleetDetails::kCascade, height);
    ClickCentre(FleetIconOf(b));
    RunGameFrames(2);
    GUI_CampaignFleetDetails* wb = GUI_CampaignFleetDetails::FindForFleet(b);
    ASSERT_NE(wb, nullptr);
    ASSERT_EQ(wb->left, wa->left + GUI_CampaignFleetDetails::kCascade);
    const GUI_CampaignShipIcon* tile = wb->GetIcons()[0];
    const SIM_CampaignShip* ship = tile->GetShip();
    const int x = (tile->left + tile->right) / 2, y = (tile->top + tile->bottom) / 2;
    ASSERT_TRUE(wa->Contains(static_cast<float>(x), static_cast<float>(y)));
    const std::string fleetsA = Saved(a);
    const std::string fleetsB = Saved(b);
    ASSERT_FALSE(fleetsB.empty());

    for (int slip : {0, 3}) {
        SCOPED_TRACE(slip);
        DragWithMouse(x, y, x + slip, y + slip, slip ? 2 : 0);
        RunGameFrames(2);
        GUI_CampaignShipDetails* details = GUI_CampaignShipDetails::GetOpen();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->GetShip(), ship);
        EXPECT_EQ(ship->fleet, b);
        EXPECT_EQ(a->GetShips().size(), 1u);
        EXPECT_EQ(b->GetShips().size(), 2u);
        EXPECT_EQ(Saved(b), fleetsB);
        EXPECT_EQ(Saved(a), fleetsA);
        // The ship's window is drawn over both.
        const TextureData shot = Screenshot(play.UserDir());
        EXPECT_GT(CountLitIn(shot, *details, 150), 50);
        PressKey(SDL_SCANCODE_ESCAPE);
        RunGameFrames(1);
        ASSERT_EQ(GUI_CampaignShipDetails::GetOpen(), nullptr);
        tile = wb->GetIcons()[0];
    }

    // Dropped on what shows of A: the ship moves there, and into the save.
    DragWithMouse(x, y, wa->left + 40, wa->top + 70, 6);
    RunGameFrames(2);
    EXPECT_EQ(ship->fleet, a);
    EXPECT_EQ(a->GetShips().size(), 2u);
    EXPECT_NE(Saved(a), fleetsA);
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

// The fleet manager through the real window: its button, a fleet's row, the
// fleet's Rename with a long name typed in, and the row the name changes at
// once, cut to leave the planet's name inside the window.
TEST(GLCampaignWindowsRoad, AFleetRenamedWhileTheManagerIsOpenShowsItsNewNameWithinTheRow)
{
    CampaignWindowGame play(15);
    ASSERT_TRUE(play.Started());
    GUI_CampaignMap* map = CreateCampaignFromTitle("renamed");
    ASSERT_NE(map, nullptr);
    SIM_CampaignFleet* fleet = MakeTestFleet(map->GetCampaign()->GetHomeworldEncounter());
    RunGameFrames(2);
    ClickCentre(map->GetBottomPanel()->GetManagerButton(0));
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetStrips().size(), 1u);
    ClickCentre(manager->GetStrips()[0].get());
    RunGameFrames(2);
    GUI_CampaignFleetDetails* details = GUI_CampaignFleetDetails::FindForFleet(fleet);
    ASSERT_NE(details, nullptr);
    ClickCentre(details->GetRenameButton());
    GUI_FleetRename* rename = GUI_FleetRename::GetOpen();
    ASSERT_NE(rename, nullptr);
    ClickCentre(rename->GetField());
    for (size_t i = rename->GetField()->GetText().size() + 2; i > 0; --i)
        PressKey(SDL_SCANCODE_BACKSPACE);
    const std::string typed = "The Unbroken Line Of The Outer Wormhole Watch Reserve";
    // Typed a few keys at a time, as a hand types.
    for (size_t at = 0; at < typed.size(); at += 8)
        TypeText(typed.substr(at, 8));
    ASSERT_EQ(rename->GetField()->GetText(), typed);
    ClickCentre(rename->GetOkButton());
    RunGameFrames(2);
    ASSERT_EQ(fleet->GetName(), typed);

    ASSERT_EQ(manager->GetStrips().size(), 1u);
    const GUI_CampaignManagerStrip* row = manager->GetStrips()[0].get();
    EXPECT_EQ(row->GetFirstText(), typed);
    const std::string& shown = row->GetShownFirstText();
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // Both names drawn inside the row: the fleet's from its text's place,
    // the planet's after it, neither past the row's right edge.
    LibText& text = LibText::GetInstance();
    text.SetFont(GUI_CampaignManagerStrip::kFont, GUI_CampaignManagerStrip::kFontSize);
    const int placeRight = row->left + row->GetPlaceLeft() + text.GetTextWidth(row->GetPlaceName());
    EXPECT_LE(placeRight, row->right);
    const TextureData shot = Screenshot(play.UserDir());
    EXPECT_GT(CountLit(shot, row->left + row->GetPlaceLeft(), row->top, placeRight, row->top + 22, 180), 10)
        << "the planet's name is drawn";
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

// At 1024 x 768 a fleet's row in the fleet manager zooms the map onto its
// planet and opens the fleet's window; the planet's window opens as the zoom
// ends. The fleet's window stands beside it, not under it, and stays in
// front of it wherever the two meet: moved over the planet's window, it is
// seen whole and its Build button takes the click there.
TEST(GLCampaignWindowsRoad, AFleetsRowOpensItsWindowBesideItsPlanetsWindowAndInFrontOfIt)
{
    CampaignWindowGame play(16);
    ASSERT_TRUE(play.Started());
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), 1024);
    GUI_CampaignMap* map = CreateCampaignFromTitle("apart");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    ASSERT_NE(home, nullptr);
    SIM_CampaignFleet* fleet = MakeTestFleet(home);
    RunGameFrames(2);
    ClickCentre(map->GetBottomPanel()->GetManagerButton(0));
    GUI_CampaignFleetManager* manager = GUI_CampaignFleetManager::GetOpen();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetStrips().size(), 1u);
    ClickCentre(manager->GetStrips()[0].get());
    ASSERT_TRUE(FramesUntil([] { return GUI_EncounterDetails::GetOpen() != nullptr; }, 600));
    RunGameFrames(2);
    GUI_CampaignFleetDetails* details = GUI_CampaignFleetDetails::FindForFleet(fleet);
    ASSERT_NE(details, nullptr);
    const GUI_EncounterDetails* planet = GUI_EncounterDetails::GetOpen();
    ASSERT_EQ(planet->GetEncounter(), home);

    // Side by side, on the screen.
    EXPECT_LE(details->right + GUI_CampaignFleetDetails::kColumnGap, planet->left)
        << "the fleet's window reaches to " << details->right << ", the planet's starts at " << planet->left;
    EXPECT_GE(details->left, 0);
    EXPECT_LE(planet->right, 1024);
    EXPECT_LE(PixelsDrawnOver(*details), 4) << "something is drawn over the fleet's window";

    // Moved over the planet's window (as the game moves it, raising nothing),
    // its Build button over the planet's rows: still seen whole, and Build
    // opens the yard.
    GUI_ButtonText* build = details->GetBuildButton();
    ASSERT_TRUE(build->enabled) << "no shipyard at the homeworld";
    const int dx = (planet->left + planet->right) / 2 - (build->left + build->right) / 2;
    details->MoveTo(static_cast<float>(details->left + dx), static_cast<float>(details->top));
    RunGameFrames(1);
    ASSERT_TRUE(build->left > planet->left && build->right < planet->right && build->top > planet->top &&
                build->bottom < planet->bottom)
        << "Build does not lie over the planet's window";
    EXPECT_LE(PixelsDrawnOver(*details), 4) << "the planet's window is drawn over the fleet's";
    ClickCentre(build);
    ASSERT_NE(GUI_Shipyard::GetOpen(), nullptr) << "the planet's window took the click on Build";
    EXPECT_EQ(GUI_Shipyard::GetOpen()->GetFleet(), fleet);
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

// At 1024 x 768 and the widest zoom: Zoom out is greyed and its tooltip
// says why, lit again once the map is nearer. A fleet's neighbour out of
// sight above it is reached in one drag: carried up to where the map meets
// the top bar, the fleet takes the map along until the neighbour shows, and
// is dropped on it there.
TEST(GLCampaignWindowsRoad, AtTheWidestZoomZoomOutIsGreyedAndACarriedFleetTakesTheMapAlong)
{
    CampaignWindowGame play(17);
    ASSERT_TRUE(play.Started());
    GUI_CampaignMap* map = CreateCampaignFromTitle("carried");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    SIM_CampaignFleet* fleet = MakeTestFleet(home);
    RunGameFrames(2);
    ASSERT_FLOAT_EQ(map->zoom, map->minZoom);

    GUI_IconHoldButton* zoomOut = map->GetBottomPanel()->GetZoomOutButton();
    const auto linesOf = [](const char* key) { return GUI_Tooltip(GetString(key), 60).GetLines(); };
    MoveMouse(map->width / 2, map->height / 2);
    const TextureData widest = NextFramePicture();
    EXPECT_FALSE(zoomOut->enabled);
    ASSERT_NE(zoomOut->GetTooltip(), nullptr);
    EXPECT_EQ(zoomOut->GetTooltip()->GetLines(), linesOf("CAMPAIGN_CPL_ZOOMOUT_LIMIT"));
    WheelIn(map->width / 2, map->height / 2, 1);
    RunGameFrames(1);
    const TextureData nearer = NextFramePicture();
    EXPECT_TRUE(zoomOut->enabled);
    EXPECT_EQ(zoomOut->GetTooltip()->GetLines(), linesOf("CAMPAIGN_CPL_ZOOMOUT"));
    const int cx = (zoomOut->left + zoomOut->right) / 2, cy = (zoomOut->top + zoomOut->bottom) / 2;
    EXPECT_GT(Brightness(nearer, cx, cy, 12), Brightness(widest, cx, cy, 12) + 10.0)
        << "Zoom out does not look greyed at the widest zoom";
    map->ZoomOutBy(1.0f);
    RunGameFrames(2);

    // A neighbour above the top bar, out of sight.
    SIM_CampaignEncounter* above = nullptr;
    for (SIM_CampaignEncounter* n : home->neighbours)
        if (map->FindView(n)->CentreY() < 0.0f)
            above = n;
    ASSERT_NE(above, nullptr) << "no neighbour of the homeworld out of sight above it";
    GUI_PlayerFleetIcon* icon = FleetIconOf(fleet);
    ASSERT_NE(icon, nullptr);
    const int fromX = (icon->left + icon->right) / 2, fromY = (icon->top + icon->bottom) / 2;
    const int topY = map->FreeTop() + 4 + (icon->bottom - icon->top) / 2;
    MoveMouse(fromX, fromY);
    SetMouseButton(fromX, fromY, true);
    for (int i = 1; i <= 8; ++i)
        MoveMouse(fromX, fromY + (topY - fromY) * i / 8);
    const GUI_Encounter* target = map->FindView(above);
    EXPECT_TRUE(FramesUntil([&] { return target->CentreY() > map->FreeTop() + 60.0f; }, 3000))
        << "the map did not follow the carried fleet";
    RunGameFrames(1);
    const int toX = static_cast<int>(target->CentreX()), toY = static_cast<int>(target->CentreY());
    for (int i = 1; i <= 8; ++i)
        MoveMouse(fromX + (toX - fromX) * i / 8, topY + (toY - topY) * i / 8);
    SetMouseButton(toX, static_cast<int>(target->CentreY()), false);
    RunGameFrames(2);
    EXPECT_EQ(fleet->location, above) << "the fleet did not go to the neighbour it was dropped on";
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

namespace {

// The campaign in a window of the given size, settled on the title.
class GLCampaignAtSize : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override
    {
        const auto [width, height] = GetParam();
        m_play = std::make_unique<WindowedGame>(WindowedGameSetup{.seed = 29, .windowWidth = width,
                                                                  .windowHeight = height, .desktopWidth = width,
                                                                  .desktopHeight = height, .unheldFrames = true,
                                                                  .noLessons = true});
        ASSERT_TRUE(m_play->Started());
        Settle();
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), width);
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenHeight(), height);
    }
    void TearDown() override { m_play.reset(); }

    std::unique_ptr<WindowedGame> m_play;
};

// The left button let go at the point, before the next frame runs.
void QueueLeftUp(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    PushSdlEvent(e);
}

} // namespace

// A fleet carried to any edge of the screen takes the map along whatever
// window stands there under the pointer: the counter bar at the top, the
// control bar at the bottom, a manager at either side. The camera moves and
// so does what the screen shows of the map between them; held over a
// manager clear of the edge, neither moves.
TEST_P(GLCampaignAtSize, ACarriedFleetTakesTheMapAlongAtEveryEdgeWhateverWindowStandsThere)
{
    const auto [width, height] = GetParam();
    GUI_CampaignMap* map = CreateCampaignFromTitle("edges");
    ASSERT_NE(map, nullptr);
    // A fleet at the planet nearest the map's middle, the camera on it: room
    // to scroll every way.
    SIM_CampaignEncounter* home = nullptr;
    float nearest = 0.0f;
    for (SIM_CampaignEncounter* e : map->GetCampaign()->GetEncounters()) {
        const float dx = map->EncounterX(e) - map->GetCampaign()->mapSizeX * 0.5f;
        const float dy = map->EncounterY(e) - map->GetCampaign()->mapSizeY * 0.5f;
        if (!home || dx * dx + dy * dy < nearest)
            home = e, nearest = dx * dx + dy * dy;
    }
    ASSERT_NE(home, nullptr);
    SIM_CampaignFleet* fleet = MakeTestFleet(home);
    map->focusX = map->EncounterX(home);
    map->focusY = map->EncounterY(home);
    map->CameraChanged();
    RunGameFrames(2);

    // The fleet and recruitment managers moved to the screen's sides, halfway down.
    ClickCentre(map->GetBottomPanel()->GetManagerButton(0));
    ClickCentre(map->GetBottomPanel()->GetManagerButton(2));
    GUI_WindowBase* leftSide = GUI_CampaignFleetManager::GetOpen();
    GUI_WindowBase* rightSide = GUI_RecruitmentManager::GetOpen();
    ASSERT_TRUE(leftSide && rightSide);
    leftSide->MoveTo(0.0f, static_cast<float>((height - leftSide->height) / 2));
    rightSide->MoveTo(static_cast<float>(width - rightSide->width), static_cast<float>((height - rightSide->height) / 2));
    RunGameFrames(2);
    GUI_PlayerFleetIcon* icon = FleetIconOf(fleet);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->left > leftSide->right && icon->right < rightSide->left) << "a manager covers the fleet";
    // The map between the windows and the bars, where the camera's moves show.
    const GRect ground{leftSide->right + 10, map->FreeTop() + 10, rightSide->left - 10, map->FreeBottom() - 10};

    int atX = (icon->left + icon->right) / 2, atY = (icon->top + icon->bottom) / 2;
    MoveMouse(atX, atY);
    SetMouseButton(atX, atY, true);
    constexpr int kHeld = 30;
    struct Held {
        float dx, dy; // how far the camera went, in map units
        int changed;  // pixels of the ground that changed meanwhile
    };
    // Carried in steps to (x, y), or to 100 pixels short of it along (sx, sy)
    // and from there to it in one move, as a quick hand takes it to an
    // edge: the last frame before the edge sees the fleet well clear of it.
    const auto holdAt = [&](int x, int y, int sx = 0, int sy = 0) {
        const int nearX = x - 100 * sx, nearY = y - 100 * sy;
        for (int i = 1; i <= 6; ++i)
            MoveMouse(atX + (nearX - atX) * i / 6, atY + (nearY - atY) * i / 6);
        MoveMouse(x, y);
        atX = x, atY = y;
        const float fx = map->focusX, fy = map->focusY;
        const TextureData before = NextFramePicture();
        RunGameFrames(kHeld);
        const TextureData after = NextFramePicture();
        return Held{map->focusX - fx, map->focusY - fy, DifferingPixels(before, after, ground, 60)};
    };
    const Held still = holdAt(leftSide->right - 60, (leftSide->top + leftSide->bottom) / 2);
    ASSERT_TRUE(icon->IsDragging());
    EXPECT_FLOAT_EQ(still.dx, 0.0f);
    EXPECT_FLOAT_EQ(still.dy, 0.0f);

    // At least half the edge's pace over the frames held.
    const float least = kHeld * GUI_CampaignMap::kScrollPixels / map->zoom * 0.5f;
    struct Edge {
        const char* name;
        int x, y;
        const GUI_WindowBase* under;
        int sx, sy;
    };
    const Edge edges[] = {
        {"the top edge over the counter bar", width / 2 + 60, 1, map->GetTopPanel(), 0, -1},
        {"the left edge over the fleet manager", 1, (leftSide->top + leftSide->bottom) / 2, leftSide, -1, 0},
        {"the bottom edge over the control bar", width / 2 + 60, height - 2, map->GetBottomPanel(), 0, 1},
        {"the right edge over the recruitment manager", width - 2, (rightSide->top + rightSide->bottom) / 2,
         rightSide, 1, 0},
    };
    for (const Edge& edge : edges) {
        ASSERT_TRUE(edge.under->visible && edge.under->Contains(static_cast<float>(edge.x), static_cast<float>(edge.y)))
            << edge.name << ": no window there";
        const Held held = holdAt(edge.x, edge.y, edge.sx, edge.sy);
        ASSERT_TRUE(icon->IsDragging()) << edge.name;
        EXPECT_GE(held.dx * static_cast<float>(edge.sx) + held.dy * static_cast<float>(edge.sy), least)
            << edge.name << ": the map did not follow the fleet (" << held.dx << ", " << held.dy << ")";
        EXPECT_FLOAT_EQ(edge.sx == 0 ? held.dx : held.dy, 0.0f) << edge.name;
        EXPECT_GT(held.changed, std::max(4 * still.changed, ground.Width() * ground.Height() / 20))
            << edge.name << ": the map on the screen stayed (" << held.changed << " pixels changed, "
            << still.changed << " without a scroll)";
    }

    // Let go on the planet it came from: it stays there.
    const GUI_Encounter* own = map->FindView(home);
    const int homeX = static_cast<int>(own->CentreX()), homeY = static_cast<int>(own->CentreY());
    for (int i = 1; i <= 6; ++i)
        MoveMouse(atX + (homeX - atX) * i / 6, atY + (homeY - atY) * i / 6);
    SetMouseButton(homeX, homeY, false);
    RunGameFrames(2);
    EXPECT_EQ(fleet->location, home);
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

// A fleet dropped on another is merged once the frame is drawn whole: the
// frame that sees the drop still shows the dropped fleet's window, and by
// the time that frame is shown the fleet has joined the other; the next
// frame no longer draws its window.
TEST_P(GLCampaignAtSize, AFleetDroppedOnAnotherIsMergedOnceTheFrameIsDrawn)
{
    GUI_CampaignMap* map = CreateCampaignFromTitle("mergeorder");
    ASSERT_NE(map, nullptr);
    SIM_CampaignEncounter* home = map->GetCampaign()->GetHomeworldEncounter();
    SIM_CampaignFleet* a = MakeTestFleet(home);
    SIM_CampaignFleet* b = MakeTestFleet(home);
    const int aId = a->id;
    RunGameFrames(2);
    ClickCentre(FleetIconOf(a));
    GUI_CampaignFleetDetails* details = GUI_CampaignFleetDetails::FindForFleet(a);
    ASSERT_NE(details, nullptr);
    // The window above the planet's fleets, clear of both.
    details->MoveTo(10.0f, static_cast<float>(map->FreeTop() + 5));
    RunGameFrames(2);
    const GUI_PlayerFleetIcon* from = FleetIconOf(a);
    const GUI_PlayerFleetIcon* onto = FleetIconOf(b);
    ASSERT_TRUE(from && onto);
    ASSERT_LT(details->bottom, std::min(from->top, onto->top)) << "the fleet's window covers the fleets";
    const GRect window{details->left, details->top, details->right, details->bottom};

    const int fx = (from->left + from->right) / 2, fy = (from->top + from->bottom) / 2;
    const int tx = (onto->left + onto->right) / 2, ty = (onto->top + onto->bottom) / 2;
    MoveMouse(fx, fy);
    SetMouseButton(fx, fy, true);
    for (int i = 1; i <= 8; ++i)
        MoveMouse(fx + (tx - fx) * i / 8, fy + (ty - fy) * i / 8);
    ASSERT_NE(SIM_CampaignProgress::GetInstance().FindFleet(aId), nullptr);

    QueueLeftUp(tx, ty);
    bool mergedWhenShown = false;
    const TextureData dropped = NextFramePicture(
        [&] { mergedWhenShown = SIM_CampaignProgress::GetInstance().FindFleet(aId) == nullptr; });
    const TextureData next = NextFramePicture();
    EXPECT_TRUE(mergedWhenShown) << "the merge waited past the frame that saw the drop";
    EXPECT_EQ(SIM_CampaignProgress::GetInstance().FindFleet(aId), nullptr);
    EXPECT_EQ(b->GetShips().size(), 2u);
    EXPECT_GT(DifferingPixels(dropped, next, window, 60), window.Width() * window.Height() / 10)
        << "the frame that saw the drop did not draw the dropped fleet's window, or the next frame still did";
    GUI_Campaign::QuitCampaignToMenu();
    Settle();
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLCampaignAtSize,
                         ::testing::Values(std::pair<int, int>{1024, 768}, std::pair<int, int>{1280, 800}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
