// The battle's instruments through the real window, as a player uses them:
// a click on one of the player's ships opens the ship inspector, a click on
// a weapon's icon draws its range marker on the map (probed in screenshots),
// and admitting defeat answered with No leaves the pause as it was.
#include "app/Game.h"
#include "battle/BattleLauncher.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_DebrisPool.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_Ship.h"
#include "battle/hud/BattleHud.h"
#include "battle/hud/GUI_DamageFeedbackManager.h"
#include "battle/hud/GUI_BattleModuleStats.h"
#include "battle/hud/GUI_Comms.h"
#include "battle/hud/GUI_InspectorModuleIcon.h"
#include "battle/hud/GUI_LeaveBattle.h"
#include "battle/hud/GUI_MiniMap.h"
#include "battle/hud/GUI_RangeMarker.h"
#include "battle/hud/GUI_ShipInspector.h"
#include "battle/hud/GUI_StatsBrowser.h"
#include "battle/hud/GUI_SurvivalPostMortem.h"
#include "engine/GFileHelpers.h"
#include "engine/GRect.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Transition.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "sim/SIM_SurvivalMode.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_Ship.h"
#include "sim/modules/SIM_Bullet.h"
#include "sim/modules/SIM_BulletWeaponModule.h"
#include "sim/modules/SIM_TargetedModule.h"
#include "support/NoLessons.h"
#include "support/WindowInput.h"
#include "support/WindowedGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Where a damage text's green ink newly shows between two shots, within
// `area` (empty when none does).
GRect GreenInk(const TextureData& without, const TextureData& with, const GRect& area)
{
    GRect ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            int r0, g0, b0, r1, g1, b1;
            PixelAt(without, x, y, r0, g0, b0);
            PixelAt(with, x, y, r1, g1, b1);
            if (g1 > 150 && r1 < 140 && b1 < 140 && std::abs(g1 - g0) > 60) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    if (ink.right <= ink.left)
        return GRect{};
    return ink;
}

class GLBattleHudPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_game =
            std::make_unique<WindowedGame>(WindowedGameSetup{.seed = 5, .soundChannels = 32, .battleFrameMs = 16.0f});
        ASSERT_TRUE(m_game->Started());
    }
    void TearDown() override { m_game.reset(); }
    // The wipe from the screen left runs on the wall clock: a shot taken
    // during it shows the old screen over the battle. Waits for its end.
    static void WaitForTheWipe()
    {
        for (int i = 0; i < 2000 && GUI_Transition::GetInstance().IsActive(); ++i)
            RunGameFrames(1);
        ASSERT_FALSE(GUI_Transition::GetInstance().IsActive());
    }
    // A ship of the player's on the field, no fighter, with a turret weapon.
    static GUI_Ship* ArmedPlayerShip()
    {
        for (GUI_Ship* visual : GUI_Ship::GetAll()) {
            const SIM_Ship* ship = visual->GetShip();
            if (ship && ship->isPlayerShip && ship->state == SIM_Ship::ACTIVE && !ship->IsFighter() &&
                !ship->GetTurretWeapons().empty())
                return visual;
        }
        return nullptr;
    }
    template <typename T>
    static void Click(const T* e)
    {
        ClickAt((e->left + e->right) / 2, (e->top + e->bottom) / 2);
    }
    // Admit defeat, then No: the battle's pause must be what it was.
    void AdmitDefeatAndSayNo(bool pausedBefore)
    {
        GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
        ASSERT_EQ(gui.paused, pausedBefore);
        const GUI_LeaveBattle* leave = GUI_LeaveBattle::GetOpen();
        ASSERT_NE(leave, nullptr);
        Click(leave->GetButton());
        GUI_ConfirmDialog* question = GUI_ConfirmDialog::GetOpen();
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(gui.paused) << "held while asking";
        Click(question->GetNoButton());
        RunGameFrames(2);
        EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
        EXPECT_EQ(gui.paused, pausedBefore);
        EXPECT_EQ(gui.shipPicking, GUI_BattleGUI::STATE_RUNNING);
    }

    // scenario1's battle launched, paused, with an armed ship of ours
    // warped in and centred.
    GUI_Ship* LaunchAndCentreAnArmedShip()
    {
        BattleLaunchRequest request;
        request.scenario = "scenario1";
        request.seed = 5;
        if (!BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet))
            return nullptr;
        GUI_Ship* visual = nullptr;
        for (int i = 0; i < 60 && !visual; ++i) {
            RunGameFrames(5);
            visual = ArmedPlayerShip();
        }
        if (!visual)
            return nullptr;
        PressKey(SDL_SCANCODE_P);
        BattleHud::CentreCameraOn(*visual->GetShip());
        RunGameFrames(60);
        WaitForTheWipe();
        return visual;
    }

    // A survival battle given up with the mouse: its report, or null.
    GUI_SurvivalPostMortem* GiveUpSurvival(float score)
    {
        BattleLaunchRequest request;
        request.scenario = "survival1";
        request.seed = 5;
        if (!BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet))
            return nullptr;
        RunGameFrames(10);
        DropAllLessons(); // the survival lessons are another test's
        SIM_SurvivalMode::GetInstance().AddScore(score);
        const GUI_LeaveBattle* leave = GUI_LeaveBattle::GetOpen();
        if (!leave)
            return nullptr;
        Click(leave->GetButton());
        if (!GUI_ConfirmDialog::GetOpen())
            return nullptr;
        Click(GUI_ConfirmDialog::GetOpen()->GetYesButton());
        RunGameFrames(2);
        return GUI_SurvivalPostMortem::GetOpen();
    }

    std::unique_ptr<WindowedGame> m_game;
};

// A paused battle says so where its speed is shown: the mini-map's label
// reads "Paused" instead of "Speed", in the pixels on screen, and the speed
// the battle resumes at stays beside it. Resumed, the label is as it was.
TEST_F(GLBattleHudPlay, APausedBattleSaysSoWhereItsSpeedIsShown)
{
    BattleLaunchRequest request;
    request.scenario = "scenario1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet));
    RunGameFrames(5);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWipe());
    // The lessons are other tests' to look at: none comes up over the label
    // between the readings.
    DropAllLessons();
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    GUI_MiniMap* map = GUI_MiniMap::GetOpen();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 3; ++i)
        PressKey(SDL_SCANCODE_EQUALS);
    ASSERT_EQ(map->GetSpeedText(), "1.6x");
    ASSERT_FALSE(gui.paused);
    const GRect label = map->GetSpeedLabel();
    // The pointer away from the speed buttons beside the label.
    MoveMouse(600, 20);
    const TextureData running = Screenshot(m_game->UserDir());
    ASSERT_FALSE(running.levels.empty());
    const int shown = CountLit(running, label.left, label.top, label.right, label.bottom, 128);
    EXPECT_GT(shown, 20) << "the running battle's label is written";

    PressKey(SDL_SCANCODE_P);
    ASSERT_TRUE(gui.paused);
    const TextureData paused = Screenshot(m_game->UserDir());
    ASSERT_FALSE(paused.levels.empty());
    EXPECT_EQ(map->GetCaption(), GetString("MINIMAP_PAUSED"));
    EXPECT_EQ(map->GetSpeedText(), "1.6x") << "the speed it resumes at";
    int differ = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
            int r0, g0, b0, r1, g1, b1;
            PixelAt(running, x, y, r0, g0, b0);
            PixelAt(paused, x, y, r1, g1, b1);
            differ += std::abs(r0 - r1) + std::abs(g0 - g1) + std::abs(b0 - b1) > 60;
        }
    EXPECT_GT(differ, 40) << "paused and running look alike where the speed is shown";
    // The caption stands in amber: its pixels are more red than blue.
    int amber = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.left + label.Width() / 2; ++x) {
            int r, g, b;
            PixelAt(paused, x, y, r, g, b);
            amber += r > 150 && r - b > 80;
        }
    EXPECT_GT(amber, 10);

    PressKey(SDL_SCANCODE_P);
    ASSERT_FALSE(gui.paused);
    EXPECT_EQ(map->GetCaption(), GetString("MINIMAP_SPEED"));
    const TextureData resumed = Screenshot(m_game->UserDir());
    ASSERT_FALSE(resumed.levels.empty());
    int back = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
            int r0, g0, b0, r1, g1, b1;
            PixelAt(running, x, y, r0, g0, b0);
            PixelAt(resumed, x, y, r1, g1, b1);
            back += std::abs(r0 - r1) + std::abs(g0 - g1) + std::abs(b0 - b1) > 60;
        }
    EXPECT_LT(back, 5) << "resumed, the label reads as before";
}

TEST_F(GLBattleHudPlay, AShipThatDiesUnderTheInspectorTakesItAndItsWeaponFiguresAlong)
{
    GUI_Ship* visual = LaunchAndCentreAnArmedShip();
    ASSERT_NE(visual, nullptr);
    SIM_Ship* ship = visual->GetShip();
    ClickAt(static_cast<int>(visual->screenX), static_cast<int>(visual->screenY));
    ASSERT_EQ(GUI_ShipInspector::GetInspectedShip(), ship);
    const GUI_InspectorModuleIcon* weaponIcon = nullptr;
    for (const GUI_InspectorModuleIcon* icon : GUI_ShipInspector::GetOpen()->GetIcons())
        if (!weaponIcon && icon->GetKind() == GUI_InspectorModuleIcon::WEAPON)
            weaponIcon = icon;
    ASSERT_NE(weaponIcon, nullptr);
    Click(weaponIcon);
    ASSERT_NE(GUI_BattleModuleStats::GetOpen(), nullptr);
    ASSERT_NE(GetRangeMarker().GetModule(), nullptr);

    // It blows up while the battle runs on; wait for its end, not for frames.
    PressKey(SDL_SCANCODE_P);
    ship->StartDying();
    for (int i = 0; i < 600 && ship->state != SIM_Ship::DESTROYED; ++i)
        RunGameFrames(1);
    ASSERT_EQ(ship->state, static_cast<unsigned>(SIM_Ship::DESTROYED));
    RunGameFrames(2);
    EXPECT_EQ(GUI_ShipInspector::GetOpen(), nullptr);
    EXPECT_EQ(GUI_BattleModuleStats::GetOpen(), nullptr);
    EXPECT_EQ(GetRangeMarker().GetModule(), nullptr);
    EXPECT_EQ(SIM_CommsManager::GetInstance().GetInspectedShip(), nullptr);
}

TEST_F(GLBattleHudPlay, ABulletMeetsRestingDebrisInTheFramesSpareTime)
{
    ASSERT_NE(LaunchAndCentreAnArmedShip(), nullptr);
    // Close up: bullets meet scenery only while the zoom is above 1.
    GUI_Map& map = GUI_Map::GetInstance();
    map.zoomTarget = std::min(2.0f, map.maxZoom);
    for (int i = 0; i < 400 && ZoomScale != map.zoomTarget; ++i)
        RunGameFrames(1);
    ASSERT_GT(ZoomScale, 1.0f);
    ASSERT_FALSE(SIM_BulletWeaponModule::GetAll().empty());
    SIM_BulletWeaponModule* gun = SIM_BulletWeaponModule::GetAll().front();

    // A piece of debris at rest a quarter of the screen from the centre, and
    // a bullet standing on it (the battle is paused: neither moves).
    const float wx = map.cameraX + 256.0f / ZoomScale, wy = map.cameraY + 192.0f / ZoomScale;
    GUI_DebrisPool& pool = GetDebrisPools().second;
    GUI_Debris& piece = pool.Piece(pool.FindFreeSlot());
    piece.Birth(0.0f, 0.0f, 2.0f, 0, true, wx, wy);
    piece.resting = 1;
    SIM_Bullet& bullet = gun->bullets[0];
    bullet.live = true;
    bullet.x = wx;
    bullet.y = wy;
    bullet.speed = 0.0f;
    bullet.target = nullptr;
    bullet.guided = false;
    bullet.expiryDistance = bullet.fadeDistance = 1e6f;
    bullet.travelled = 0.0f;
    bullet.alpha = 1.0f;
    bullet.weapon = gun;
    gun->highWater = std::max(gun->highWater, 1);
    // The frame's spare time is the test's, as its frame time is: a loaded
    // frame has none, and the piece stays; the next, with its whole period
    // to spare, meets them.
    FramePacer& pacer = Game::GetInstance().GetFramePacer();
    pacer.SetInjectedSpareShare(0.0f);
    RunGameFrames(3);
    EXPECT_NE(piece.alive, 0) << "no spare time, no meeting";
    pacer.SetInjectedSpareShare(1.0f);
    RunGameFrames(1);
    EXPECT_EQ(piece.alive, 0) << "blown away by the bullet in the frame's spare time";
    bullet.live = false;
}

TEST_F(GLBattleHudPlay, ShipClickInspectsWeaponClickDrawsItsRangeAndNoKeepsThePause)
{
    Game& game = Game::GetInstance();
    BattleLaunchRequest request;
    request.scenario = "scenario1";
    request.seed = 5;
    ASSERT_TRUE(BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet));
    ASSERT_EQ(game.GetModeId(), 0);
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    GUI_Ship* visual = nullptr;
    for (int i = 0; i < 60 && !visual; ++i) {
        RunGameFrames(5);
        visual = ArmedPlayerShip();
    }
    ASSERT_NE(visual, nullptr) << "a ship of ours warped in";
    ASSERT_NE(GUI_LeaveBattle::GetOpen(), nullptr);

    // Paused with the ship in the middle of the screen, the camera settled.
    PressKey(SDL_SCANCODE_P);
    ASSERT_TRUE(gui.paused);
    BattleHud::CentreCameraOn(*visual->GetShip());
    RunGameFrames(60);
    const int sx = static_cast<int>(visual->screenX), sy = static_cast<int>(visual->screenY);
    ASSERT_GT(sx, 200);
    ASSERT_LT(sx, 820);
    ASSERT_GT(sy, 150);
    ASSERT_LT(sy, 600);
    ClickAt(sx, sy);
    GUI_ShipInspector* inspector = GUI_ShipInspector::GetOpen();
    ASSERT_NE(inspector, nullptr) << "a click on our ship opens the inspector";
    ASSERT_NE(GUI_ShipInspector::GetInspectedShip(), nullptr);
    EXPECT_TRUE(GUI_ShipInspector::GetInspectedShip()->isPlayerShip);

    const GUI_InspectorModuleIcon* weaponIcon = nullptr;
    for (const GUI_InspectorModuleIcon* icon : inspector->GetIcons())
        if (!weaponIcon && icon->GetKind() == GUI_InspectorModuleIcon::WEAPON)
            weaponIcon = icon;
    ASSERT_NE(weaponIcon, nullptr);
    MoveMouse(600, 20);
    const TextureData before = Screenshot(m_game->UserDir());
    ASSERT_FALSE(before.levels.empty());
    // The inspector itself is on the screen: its panel is not black.
    EXPECT_GT(Brightness(before, inspector->left + 250, inspector->top + 6, 3), 20.0);

    Click(weaponIcon);
    auto* weapon = static_cast<SIM_TargetedModule*>(weaponIcon->GetModule());
    ASSERT_EQ(GetRangeMarker().GetModule(), weapon);
    ASSERT_NE(GUI_BattleModuleStats::GetOpen(), nullptr);
    MoveMouse(600, 20);
    const TextureData after = Screenshot(m_game->UserDir());

    // The ring's dots that fall on open map light up where the marker says.
    const GUI_RangeMarker& marker = GetRangeMarker();
    const float radius = weapon->maxRange * ZoomScale;
    const int dots = GUI_RangeMarker::DotCount(radius);
    int probed = 0, lit = 0;
    for (int i = 0; i < dots; ++i) {
        const float a = static_cast<float>(i) * 360.0f / static_cast<float>(dots) * 3.14159265f / 180.0f;
        const int x = static_cast<int>(marker.GetCentreX() + std::cos(a) * radius);
        const int y = static_cast<int>(marker.GetCentreY() - std::sin(a) * radius);
        if (x < 60 || x > 960 || y < 100 || y > 600)
            continue; // clear of every window
        ++probed;
        if (Brightness(after, x, y, 1) > Brightness(before, x, y, 1) + 90.0)
            ++lit;
    }
    ASSERT_GT(probed, 0) << "part of the ring on open map (radius " << radius << ")";
    EXPECT_GE(lit * 4, probed * 3) << lit << " of " << probed << " dots";
    // Off the ring, half way to the centre on the diagonal, nothing changed.
    const int ox = static_cast<int>(marker.GetCentreX() + radius * 0.35f);
    const int oy = static_cast<int>(marker.GetCentreY() - radius * 0.35f);
    EXPECT_NEAR(Brightness(after, ox, oy, 1), Brightness(before, ox, oy, 1), 30.0);

    // The same icon again: the marker goes.
    Click(weaponIcon);
    EXPECT_EQ(GetRangeMarker().GetModule(), nullptr);

    AdmitDefeatAndSayNo(true);
    PressKey(SDL_SCANCODE_P);
    AdmitDefeatAndSayNo(false);
}

} // namespace

// A survival battle given up with the mouse, by a player without an online
// name: its report opens with the score, which becomes the best in sc.dat;
// the disabled Post says why when hovered, and a click on it does nothing.
// Escape then opens the statistics, and Escape again leaves them.
TEST_F(GLBattleHudPlay, AdmittingDefeatInSurvivalReportsTheScoreAndPostWantsAName)
{
    GUI_SurvivalPostMortem* report = GiveUpSurvival(2622.0f);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(SIM_Battle::GetInstance().IsEnded());
    EXPECT_EQ(GUI_ConfirmDialog::GetOpen(), nullptr);
    EXPECT_EQ(GUI_StatsBrowser::GetOpen(), nullptr);
    EXPECT_EQ(report->GetScoreText(), "2,622");
    EXPECT_EQ(report->GetBestText(), "2,622");
    EXPECT_NE(m_game->User().Read("sc.dat").find("best_survival_score = 2622"), std::string::npos);

    // The figures are drawn at the right of their lines, in the report.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const int figure = text.GetTextWidth("2,622");
    const TextureData shown = Screenshot(m_game->UserDir());
    EXPECT_GT(CountLit(shown, report->right - 20 - figure, report->top + 90, report->right - 20, report->bottom - 44, 200),
              2 * figure)
        << "both lines' figures";
    // Post is drawn disabled beside View statistics.
    const GUI_ButtonText* post = report->GetPostOnlineButton();
    EXPECT_FALSE(post->enabled);
    EXPECT_LT(CountLitIn(shown, *post, 200), CountLitIn(shown, *report->GetViewStatsButton(), 200));

    // Hovered, it says why; clicked, nothing is posted.
    MoveMouse((post->left + post->right) / 2, (post->top + post->bottom) / 2);
    RunGameFrames(GUI_ButtonBase::kTooltipDelay + 5);
    ASSERT_NE(post->GetTooltip(), nullptr);
    EXPECT_EQ(post->GetTooltip()->GetLines().front(), GetString("ONLINE_POST_NO_NAME"));
    EXPECT_GT(post->GetTooltip()->visibility, 0.0f);
    Click(post);
    EXPECT_FALSE(report->IsPosting());
    EXPECT_EQ(GUI_Message::GetOpen(), nullptr);
    EXPECT_EQ(GUI_SurvivalPostMortem::GetOpen(), report);
    // Given up, not fallen: the report says so.
    EXPECT_TRUE(report->IsGivenUp());
    EXPECT_EQ(report->GetBodyText().find("fallen"), std::string::npos) << report->GetBodyText();

    // Escape goes on to the statistics, never to a bare battle view; the
    // next Escape leaves them.
    PressKey(SDL_SCANCODE_ESCAPE);
    RunGameFrames(2);
    EXPECT_EQ(GUI_SurvivalPostMortem::GetOpen(), nullptr);
    ASSERT_NE(GUI_StatsBrowser::GetOpen(), nullptr);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 0);
    PressKey(SDL_SCANCODE_ESCAPE);
    RunGameFrames(2);
    EXPECT_EQ(GUI_StatsBrowser::GetOpen(), nullptr);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);
}

// The survival report leads out of the battle as the statistics do: its
// Main menu, drawn lit beside View statistics, takes the player to the
// main menu.
TEST_F(GLBattleHudPlay, TheSurvivalReportLeadsToTheMainMenu)
{
    GUI_SurvivalPostMortem* report = GiveUpSurvival(10.0f);
    ASSERT_NE(report, nullptr);
    const GUI_ButtonText* menu = report->GetMainMenuButton();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->enabled);
    EXPECT_EQ(menu->GetText(), GetString("STATS_MAINMENU"));
    // Inside the report, on the row of its other buttons, apart from them.
    EXPECT_GE(menu->left, report->left);
    EXPECT_LE(menu->right, report->right);
    EXPECT_EQ(menu->top, report->GetViewStatsButton()->top);
    for (const GUI_ButtonText* other : {report->GetViewStatsButton(), report->GetPostOnlineButton()})
        EXPECT_TRUE(menu->left >= other->right || menu->right <= other->left);
    MoveMouse(5, 5);
    const TextureData shown = Screenshot(m_game->UserDir());
    EXPECT_GT(CountLitIn(shown, *menu, 200), 20) << "its label is drawn";
    Click(menu);
    // The screen fades out first: wait for the switch, not for a count of frames.
    for (int i = 0; i < 2000 && Game::GetInstance().GetModeId() != 15; ++i)
        RunGameFrames(1);
    EXPECT_EQ(GUI_SurvivalPostMortem::GetOpen(), nullptr);
    EXPECT_EQ(Game::GetInstance().GetModeId(), 15);
}

namespace {
// A hit of that damage to the ship whose point shows at (x, y) on the screen.
void AddHitAt(SIM_Ship* ship, float damage, int x, int y)
{
    GUI_DamageFeedbackManager& texts = GUI_DamageFeedbackManager::GetInstance();
    const GUI_Map& map = GUI_Map::GetInstance();
    EXPECT_TRUE(texts.Add(ship, damage, 0.0f, 0.0f, false, 0.0f, 0.0f));
    texts.SetLatestHitPosition(ship, map.cameraX + static_cast<float>(x) / ZoomScale,
                               map.cameraY + static_cast<float>(y) / ZoomScale);
}
} // namespace

// Texts of hits near an edge keep the spacing they have anywhere else: two
// from one point, the second 300 ms later, stand the difference of their rise
// apart, never pinned together at the edge (the top, where they rise off it,
// and the bottom); two at once a little apart by the right edge stay that
// far apart. Those at the right and bottom stay whole on the screen.
TEST_F(GLBattleHudPlay, DamageTextsNearAnEdgeNeverStandAtOnePlace)
{
    GUI_Ship* visual = LaunchAndCentreAnArmedShip();
    ASSERT_NE(visual, nullptr);
    SIM_Ship* ship = visual->GetShip();
    GUI_DamageFeedbackManager& texts = GUI_DamageFeedbackManager::GetInstance();
    const GUI_Map& map = GUI_Map::GetInstance();
    const int w = map.GetScreenWidth(), h = map.GetScreenHeight();
    const auto hitAt = [&](int x, int y) { AddHitAt(ship, 36.0f, x, y); };
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", 16.0f);
    const float apart = GUI_DamageFeedback::RiseAt(450.0f) - GUI_DamageFeedback::RiseAt(150.0f);
    for (const int y : {4, h - 1}) {
        SCOPED_TRACE(y);
        texts.Reset();
        hitAt(w / 2, y);
        texts.Draw(true, 300.0f);
        hitAt(w / 2, y);
        texts.Draw(true, 150.0f);
        const GUI_DamageFeedback &first = texts.GetItem(0), &second = texts.GetItem(1);
        ASSERT_TRUE(first.active && second.active);
        EXPECT_FLOAT_EQ(second.screenY - first.screenY, apart);
        EXPECT_FLOAT_EQ(second.screenX, first.screenX);
        EXPECT_LE(second.screenY + lib.GetSize(), static_cast<float>(h)) << "the text runs past the bottom";
    }
    texts.Reset();
    hitAt(w - 12, h / 2);
    hitAt(w - 4, h / 2);
    texts.Draw(true, 1.0f);
    const GUI_DamageFeedback &left = texts.GetItem(0), &right = texts.GetItem(1);
    EXPECT_FLOAT_EQ(right.screenX - left.screenX, 8.0f);
    EXPECT_LE(right.screenX + static_cast<float>(lib.GetTextWidth(right.text)), static_cast<float>(w));
    texts.Reset();
}

// Damage texts at the screen's edge: a hit just inside it shows its text
// whole, laid out on the hit's other side rather than cut ("Hu"); hits just
// beyond it show none, where pinned to the edge two of them would stand at
// one place and print over each other ("Hull -36" over "Hull -34"). The same two
// hits mirrored just inside each edge both show.
TEST_F(GLBattleHudPlay, DamageTextsAtTheScreensEdgeShowWholeOrNotAtAll)
{
    GUI_Ship* visual = LaunchAndCentreAnArmedShip();
    ASSERT_NE(visual, nullptr);
    SIM_Ship* ship = visual->GetShip();
    GUI_DamageFeedbackManager& texts = GUI_DamageFeedbackManager::GetInstance();
    const GUI_Map& map = GUI_Map::GetInstance();
    const int w = map.GetScreenWidth(), h = map.GetScreenHeight();
    // The comms window covers the top edge's middle: out of the way, so the
    // texts just inside the top edge can be seen beside the leave button.
    GUI_Comms::Close();
    const int mx = w / 2 + 200, my = h / 2 + 60;
    // The green ink the hits at these screen points (36, then 34 to the
    // hull) add to the paused battle.
    auto shown = [&](std::initializer_list<std::pair<int, int>> hits) {
        texts.Reset();
        RunGameFrames(1);
        MoveMouse(w / 2, 5);
        const TextureData without = Screenshot(m_game->UserDir());
        float damage = 36.0f;
        for (const auto& [x, y] : hits) {
            AddHitAt(ship, damage, x, y);
            damage -= 2.0f;
        }
        const TextureData with = Screenshot(m_game->UserDir());
        return GreenInk(without, with, GRect{0, 0, w, h});
    };

    // 12 pixels in from the right edge: whole.
    const GRect whole = shown({{w - 12, my}});
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", 16.0f);
    const std::string text = texts.GetItem(0).text;
    const int textWidth = lib.GetTextWidth(text);
    ASSERT_GT(whole.Width(), 0) << "the text is drawn (" << text << ")";
    EXPECT_LE(whole.right, w);
    EXPECT_GE(whole.Width(), textWidth * 8 / 10)
        << "\"" << text << "\" shows " << whole.Width() << " of its " << textWidth << " pixels";

    // Two hits a little apart beyond each edge, then mirrored inside it.
    struct Pair {
        const char* edge;
        int x0, y0, x1, y1;
    };
    const Pair pairs[] = {
        {"left", -10, my, -25, my + 3}, {"right", w + 8, my, w + 25, my + 3},
        {"top", mx, -10, mx + 3, -25},  {"bottom", mx, h + 8, mx + 3, h + 25},
    };
    auto inside = [](int v, int size) { return v < 0 ? -v : v >= size ? 2 * size - v : v; };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.edge);
        const GRect off = shown({{p.x0, p.y0}, {p.x1, p.y1}});
        EXPECT_EQ(off.Width(), 0) << "ink at " << off.left << "," << off.top << " " << off.right << "," << off.bottom;
        const GRect in = shown({{inside(p.x0, w), inside(p.y0, h)}, {inside(p.x1, w), inside(p.y1, h)}});
        EXPECT_GT(in.Width(), 0) << "the same hits just inside show";
    }
    texts.Reset();
}
