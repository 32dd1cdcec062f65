// The windows over a running battle: the strip beside the mini-map, the
// mini-map itself, the score boxes and the floating damage texts.
#include "BattleHudFixture.h"

#include <algorithm>
#include <cmath>

#include "app/APP_UsageMetrics.h"
#include "battle/BattleSpeed.h"
#include "battle/hud/GUI_DamageFeedbackManager.h"
#include "battle/hud/GUI_MiniMap.h"
#include "battle/hud/GUI_Score.h"
#include "battle/hud/GUI_ShipNameOverlay.h"
#include "battle/hud/GUI_SurvivalScore.h"
#include "battle/hud/GUI_TopStrip.h"
#include "battle/hud/GUI_TopStripButton.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "sim/SIM_SurvivalMode.h"
#include "support/ExpectedAssertions.h"

namespace {

// Each pass opens the mini-map and the strip for one screen height and closes both through
// BattleHud::CloseLiveWindows, so the next height starts with nothing open.
TEST_F(BattleHudTest, StripEndsOnTheBottomEdgeAndSpeedButtonsSitOnTheMiniMap)
{
    const int heights[] = {768, 720, 1080};
    for (int h : heights) {
        SCOPED_TRACE(h);
        // The last argument is the ceiling BattleHud computes for this height. The 2400 by 1800
        // map gives the 4:3 plot worked out below.
        GUI_MiniMap::Open(2400.0f, 1800.0f, h, BattleHud::MiniMapCeiling(h));
        GUI_MiniMap* map = GUI_MiniMap::GetOpen();
        ASSERT_NE(map, nullptr);
        // 150 wide, 1800 / 2400 x 150 = 112.5 high, window 112 + 40 on the bottom edge.
        EXPECT_EQ(map->bottom, h);
        EXPECT_EQ(map->top, h - 152);
        EXPECT_EQ(map->right, 170);
        EXPECT_FLOAT_EQ(map->GetPlotHeight(), 112.5f);
        GUI_TopStrip::Open(h);
        GUI_TopStrip* strip = GUI_TopStrip::GetOpen();
        ASSERT_NE(strip, nullptr);
        // The damage button's top is rounded from a fractional offset. At h = 768: 768 - 135.71428
        // = 632.28572, which rounds to 632.
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::DAMAGE)->top, static_cast<int>(std::round(h - 135.71428f)));
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::OVERLAY)->bottom, h);
        // This walks every button from DAMAGE to OVERLAY by enum value, so it relies on those
        // buttons being numbered in a row.
        for (int b = GUI_TopStrip::DAMAGE; b <= GUI_TopStrip::OVERLAY; ++b)
            EXPECT_EQ(strip->GetButton(b)->left, 170);
        // The three speed buttons start left of the mini-map's right edge at 170. FASTER spans 145
        // to 165 and sits 3 below the map's top, so all three lie on the map itself.
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::SLOWER)->left, 2);
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::PAUSE)->left, 22);
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::FASTER)->left, 145);
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::FASTER)->top, map->top + 3);
        EXPECT_EQ(strip->GetButton(GUI_TopStrip::FASTER)->width, 20);
        // Pause is silent and grid is not, which shows that silence is set per button.
        EXPECT_TRUE(strip->GetButton(GUI_TopStrip::PAUSE)->silent);
        EXPECT_FALSE(strip->GetButton(GUI_TopStrip::GRID)->silent);
        BattleHud::CloseLiveWindows();
        EXPECT_EQ(GUI_TopStrip::GetOpen(), nullptr);
    }
    // A map without a size has no mini-map, and then the strip has no
    // place: the strip's assertion reports it.
    GUI_MiniMap::Open(0.0f, 1800.0f, 768, BattleHud::MiniMapCeiling(768));
    // A zero map width opens no mini-map. The strip's placement depends on the mini-map, so it has
    // nowhere to go.
    EXPECT_EQ(GUI_MiniMap::GetOpen(), nullptr);
    // The ExpectedAssertions guard counts the assertions raised while it is in scope. Exactly one
    // is expected: the strip's report of the missing mini-map.
    ExpectedAssertions noMap;
    GUI_TopStrip::Open(768);
    EXPECT_EQ(noMap.Count(), 1);
    EXPECT_EQ(GUI_TopStrip::GetOpen(), nullptr);
}

TEST_F(BattleHudTest, TheSpeedIsCaptionedAt16AndShrinksOnlyWhereItWouldTouchItsCaption)
{
    LibText& text = LibText::GetInstance();
    BattleHud::OpenLiveWindows(2400.0f, 1800.0f, kScreenW, kScreenH, false);
    GUI_MiniMap* map = GUI_MiniMap::GetOpen();
    ASSERT_NE(map, nullptr);
    // The label runs from 48 in to 30 short of the right edge; both texts
    // keep 5 from their edge and 4 between them.
    const int label = map->GetSpeedLabelWidth();
    // The label is 48 + 30 = 78 narrower than the window.
    ASSERT_EQ(label, GUI_MiniMap::kWindowWidth - 78);
    // The texts have 14 less room than the label: 5 at each edge plus 4 between them.
    const int room = label - 14;
    const std::string caption = GetString("MINIMAP_SPEED");
    EXPECT_FLOAT_EQ(map->GetSpeedLabelFontSize(), 16.0f) << "\"1x\" at the start";
    int speeds = 0;
    // Steps from 0.2 up through every speed NextBattleSpeed yields. The limit of 4.05 and the
    // break at 3.95 stop the loop at 4 without depending on exact float equality.
    for (float speed = 0.2f; speed < 4.05f; speed = NextBattleSpeed(speed, true)) {
        map->SetSpeedText(speed);
        const std::string shown = map->GetSpeedText();
        SCOPED_TRACE(shown);
        const float size = map->GetSpeedLabelFontSize();
        ++speeds;
        ASSERT_GE(size, 10.0f);
        // At any size above the floor of 10, the caption and the speed together must fit in the
        // room.
        if (size > 10.0f) {
            EXPECT_LE(text.MeasureText(caption, size) + text.MeasureText(shown, size), room);
        }
        // Below 16, one point larger must overflow the room. This proves the font shrinks no more
        // than it has to.
        if (size < 16.0f) {
            EXPECT_GT(text.MeasureText(caption, size + 1.0f) + text.MeasureText(shown, size + 1.0f), room);
        }
        if (speed >= 3.95f)
            break;
    }
    // Fifteen steps from 0.2 to 4 inclusive.
    EXPECT_EQ(speeds, 15);
    // Never below 10, however long the caption.
    EXPECT_FLOAT_EQ(GUI_MiniMap::SpeedLabelFontSize(text, std::string(40, 'W'), "1.6x", label), 10.0f);
    BattleHud::CloseLiveWindows();
}

TEST_F(BattleHudTest, StripButtonsFlipTheBattleFlagsAndShowTheirHoverIcon)
{
    BattleHud::OpenLiveWindows(2400.0f, 1800.0f, kScreenW, kScreenH, false);
    GUI_TopStrip* strip = GUI_TopStrip::GetOpen();
    ASSERT_NE(strip, nullptr);
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    // The flags are saved so that each click can be checked as a flip against its starting value.
    const unsigned char grid = gui.gridShown, damage = gui.damageTextsShown, overlay = gui.overlayShown;
    GUI_TopStripButton* gridButton = strip->GetButton(GUI_TopStrip::GRID);
    const float cx = static_cast<float>(gridButton->left + gridButton->right) / 2.0f;
    const float cy = static_cast<float>(gridButton->top + gridButton->bottom) / 2.0f;
    EXPECT_TRUE(ClickAt(cx, cy));
    EXPECT_NE(gui.gridShown, grid);
    EXPECT_TRUE(gridButton->ShowsHoverIcon());
    EXPECT_FALSE(strip->GetButton(GUI_TopStrip::OVERLAY)->ShowsHoverIcon());
    // After the click the grid button shows hover cell 0, and the overlay button shows no hover
    // icon.
    EXPECT_EQ(gridButton->GetCell(), 0);
    EXPECT_TRUE(ClickAt(cx, cy));
    EXPECT_EQ(gui.gridShown, grid) << "a second press restores the flag";
    // Pressing damage twice leaves the flag where it began. Pressing overlay once flips it, and
    // the second press at 402 restores it.
    GUI_TopStrip::OnDamageButton(0);
    GUI_TopStrip::OnDamageButton(0);
    GUI_TopStrip::OnOverlayButton(0);
    EXPECT_EQ(gui.damageTextsShown, damage);
    EXPECT_NE(gui.overlayShown, overlay);
    GUI_TopStrip::OnOverlayButton(0);
    GUI_TopStrip::OnCameraModeButton(0);
    GUI_TopStrip::OnCameraModeButton(0);
    EXPECT_EQ(gui.cameraFollowMode, 1) << "camera mode is set, never flipped";
    gui.cameraFollowMode = 0;

    // Faster, as clicked: the speed steps and the mini-map shows it.
    gui.paused = false;
    // From 1.0, one faster step gives 1.2, which the mini-map prints as "1.2x". Afterwards the
    // speed is set back and applied so the battle runs at 1x again.
    gui.battleSpeed = 1.0f;
    GUI_TopStripButton* faster = strip->GetButton(GUI_TopStrip::FASTER);
    EXPECT_TRUE(ClickAt(static_cast<float>(faster->left + 5), static_cast<float>(faster->top + 5)));
    EXPECT_NEAR(gui.battleSpeed, 1.2f, 1e-5f);
    EXPECT_EQ(GUI_MiniMap::GetOpen()->GetSpeedText(), "1.2x");
    gui.battleSpeed = 1.0f;
    gui.ApplyBattleSpeed();

    // Pause, as clicked: the same pause as the key, counted as a use.
    const APP_UsageEvent* counted = APP_UsageMetrics::GetInstance().FindEvent("pausetoggle");
    // The event may not exist yet, or may exist unflagged. Either way, the flag seen later can
    // only come from this click.
    ASSERT_TRUE(counted == nullptr || !counted->flag);
    GUI_TopStripButton* pause = strip->GetButton(GUI_TopStrip::PAUSE);
    EXPECT_TRUE(ClickAt(static_cast<float>(pause->left + 5), static_cast<float>(pause->top + 5)));
    EXPECT_TRUE(gui.paused);
    counted = APP_UsageMetrics::GetInstance().FindEvent("pausetoggle");
    ASSERT_NE(counted, nullptr);
    EXPECT_TRUE(counted->flag);
    // A second click on the same spot unpauses.
    EXPECT_TRUE(ClickAt(static_cast<float>(pause->left + 5), static_cast<float>(pause->top + 5)));
    EXPECT_FALSE(gui.paused);
}

TEST_F(BattleHudTest, MiniMapRefreshesAQuarterOfItsIconsPerFrameAndPansTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    GUI_Map& camera = GUI_Map::GetInstance();
    BattleHud::OpenLiveWindows(camera.mapWidth, camera.mapHeight, kScreenW, kScreenH, false);
    GUI_MiniMap* map = GUI_MiniMap::GetOpen();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSpeedText(), "1x");
    // This is a reference to the map's own list, so it reflects icons being added or removed by
    // later draws.
    const auto& icons = map->GetIcons();
    // The player's ships are still to warp in: they have icons all the same.
    size_t ships = 0;
    for (const SIM_Fleet* fleet : {SIM_Battle::GetInstance().GetPlayerFleet(), SIM_Battle::GetInstance().GetEnemyFleet()})
        ships += fleet->GetAllShips().size();
    // Every ship of both fleets gets an icon, including ships not yet warped in. At least five
    // icons guarantee that list 0 holds more than one and that index 1 falls in list 1.
    ASSERT_EQ(icons.size(), ships);
    ASSERT_GE(icons.size(), 5u);
    DrawFrame();
    EXPECT_FALSE(icons[0]->visible) << "not on the field yet";
    for (const GUI_MiniMap::Icon* icon : icons)
        icon->ship->state = SIM_Ship::ACTIVE;
    map->CreateShipIcons();
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(icons[i]->list, static_cast<int>(i % 4));

    DrawFrame(); // the first draw places every icon
    for (const GUI_MiniMap::Icon* icon : icons) {
        EXPECT_TRUE(icon->visible);
        // An icon's x is the ship's x times the map scale, offset by the plot's left edge.
        EXPECT_FLOAT_EQ(icon->x, icon->ship->x * map->GetScale() + static_cast<float>(map->GetPlot().left));
        // The batch is given the range of the icons' corners from each
        // one's first (least) and last (greatest) corner.
        for (const ScreenVertex& v : icon->quad) {
            EXPECT_LE(icon->quad[0].x, v.x);
            EXPECT_LE(icon->quad[0].y, v.y);
            EXPECT_GE(icon->quad[3].x, v.x);
            EXPECT_GE(icon->quad[3].y, v.y);
        }
        EXPECT_LT(icon->quad[0].x, icon->quad[3].x);
        EXPECT_LT(icon->quad[0].y, icon->quad[3].y);
    }
    // The full placement on the first draw leaves the turn at list 0.
    EXPECT_EQ(map->GetNextList(), 0);
    std::vector<float> before;
    for (const GUI_MiniMap::Icon* icon : icons) {
        before.push_back(icon->x);
        // Every ship moves 100 to the right, so any icon refreshed on the next draw must change
        // its x, and any icon not refreshed keeps it.
        icon->ship->x += 100.0f;
    }
    DrawFrame(); // list 0 only
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(icons[i]->x != before[i], icons[i]->list == 0) << i;
    EXPECT_EQ(map->GetNextList(), 1);
    // Off the map: the icon hides when its turn comes.
    icons[1]->ship->x = -10.0f;
    DrawFrame();
    EXPECT_FALSE(icons[1]->visible);
    // A destroyed ship's icon is gone after the next draw.
    const size_t count = icons.size();
    // A destroyed ship's icon is removed on the next draw, whichever list is due, and the icon
    // count drops by one.
    icons[0]->ship->state = SIM_Ship::DESTROYED;
    DrawFrame();
    EXPECT_EQ(map->GetIcons().size(), count - 1);

    // A click outside the camera's view jumps the camera there.
    const GRect view = map->ComputeViewRect();
    const GRect& plot = map->GetPlot();
    // The point 3 pixels inside the plot's bottom-right corner is asserted to lie outside the
    // current view before the click.
    const float px = static_cast<float>(plot.right - 3), py = static_cast<float>(plot.bottom - 3);
    ASSERT_FALSE(px >= view.left && px < view.right && py >= view.top && py < view.bottom);
    EXPECT_TRUE(ClickAt(px, py));
    // The click maps back to map coordinates by inverting the icon formula: (px - plot.left) /
    // scale.
    EXPECT_FLOAT_EQ(camera.centreX, (px - static_cast<float>(plot.left)) / map->GetScale());
    // The camera is moved back to the origin and clamped, so the drag below starts from a known
    // view.
    camera.SetCentre(0.0f, 0.0f);
    camera.ClampCamera();

    // Pressing inside the view and dragging pans; letting go ends it.
    DrawFrame();
    const GRect start = map->ComputeViewRect();
    // The left button is held before the press, so the press inside the view starts a drag rather
    // than a jump.
    SetLeftButton(true);
    EXPECT_TRUE(ClickAt(static_cast<float>(start.left + 2), static_cast<float>(start.top + 2)));
    EXPECT_TRUE(map->IsDragging());
    // The mouse moves 20 right and 12 down. Two frames then let the pan take effect on both axes.
    MoveMouse(static_cast<float>(start.left + 22), static_cast<float>(start.top + 12));
    DrawFrame();
    DrawFrame();
    EXPECT_GT(map->ComputeViewRect().left, start.left);
    EXPECT_GT(map->ComputeViewRect().top, start.top);
    SetLeftButton(false);
    MoveMouse(900.0f, 100.0f); // let go far outside the window
    DrawFrame();
    EXPECT_FALSE(map->IsDragging());
}

TEST_F(BattleHudTest, ASurvivalWaveReachesTheScoreWindowAndTheMiniMapShowsItsShips)
{
    ASSERT_TRUE(m_world.Headless().Start("survival1", kSampleFleet, 0, 7));
    GUI_Map& camera = GUI_Map::GetInstance();
    // Unlike the other tests, the last argument is true here, and the battle was started as
    // "survival1".
    BattleHud::OpenLiveWindows(camera.mapWidth, camera.mapHeight, kScreenW, kScreenH, true);
    GUI_MiniMap* map = GUI_MiniMap::GetOpen();
    ASSERT_NE(map, nullptr);
    DrawFrame();
    const size_t before = map->GetIcons().size();
    const SIM_Fleet* enemy = SIM_Battle::GetInstance().GetEnemyFleet();
    const size_t enemiesBefore = enemy->GetAllShips().size();
    EXPECT_FALSE(GetSurvivalScore().IsNewWave());

    SIM_SurvivalMode::GetInstance().NextWave();
    // The wave's ships are counted by how much the enemy fleet grew.
    const size_t arrived = enemy->GetAllShips().size() - enemiesBefore;
    ASSERT_GT(arrived, 0u) << "the next wave brings ships";
    EXPECT_TRUE(GetSurvivalScore().IsNewWave()) << "the score window is told";
    DrawFrame();
    // The icons for the new ships appear on the next draw.
    ASSERT_EQ(map->GetIcons().size(), before + arrived) << "every ship of the wave has its icon";
    const SIM_Ship* newest = enemy->GetAllShips().back();
    const auto& icons = map->GetIcons();
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(),
                            [newest](const GUI_MiniMap::Icon* icon) { return icon->ship == newest; }));
    // A further draw adds nothing, so each new ship gets its icon once.
    DrawFrame();
    EXPECT_EQ(map->GetIcons().size(), before + arrived) << "made once, not every frame";
}

TEST_F(BattleHudTest, ScoreBoxesAtATieAreBothGreenAndFiguresFreezeAtTheEnd)
{
    GUI_Score& score = GUI_Score::GetInstance();
    // In the two-box layout on a 1024-wide screen, the boxes are 140 wide with 4 of margin: box 1
    // starts at 1024 - 4 - 140 = 880.
    score.Layout(false, 1024);
    EXPECT_EQ(score.GetBox(0).left, 4);
    EXPECT_EQ(score.GetBox(1).left, 1024 - 4 - 140);
    EXPECT_EQ(score.GetBox(1).height, 80);
    SIM_Fleet player, enemy;
    // At full strength both fleets stand at 100% (200 of 200 and 300 of 300), so both boxes lead.
    player.SetStartingStrength(200.0f);
    enemy.SetStartingStrength(300.0f);
    score.UpdateFigures(&player, &enemy);
    EXPECT_TRUE(score.GetBox(1).leading) << "equal fractions: neither side trails";
    EXPECT_TRUE(score.GetBox(0).leading);
    EXPECT_EQ(GUI_Score::PercentText(score.GetFigures(0)), "100%");
    EXPECT_EQ(GUI_Score::StrengthText(score.GetFigures(1)), "300 / 300");
    // A fleet with no starting strength shows 0% and "0 / 0" and trails, while the side facing it
    // leads.
    SIM_Fleet empty;
    score.UpdateFigures(&player, &empty);
    EXPECT_TRUE(score.GetBox(0).leading);
    EXPECT_FALSE(score.GetBox(1).leading);
    EXPECT_EQ(GUI_Score::PercentText(score.GetFigures(1)), "0%");
    EXPECT_EQ(GUI_Score::StrengthText(score.GetFigures(1)), "0 / 0");
    score.UpdateFigures(&empty, &enemy);
    EXPECT_FALSE(score.GetBox(0).leading);
    EXPECT_TRUE(score.GetBox(1).leading);
    // With only one box shown, that box never leads.
    score.Layout(true, 1024);
    score.UpdateFigures(&player, &enemy);
    EXPECT_FALSE(score.ShowsSecondBox());
    EXPECT_FALSE(score.GetBox(0).leading) << "alone, the box is always red";

    ASSERT_NO_FATAL_FAILURE(StartBattle());
    score.Layout(false, 1024);
    // Drawing during the live battle takes the figures from the battle's fleets.
    score.Draw();
    SIM_Battle& battle = SIM_Battle::GetInstance();
    const float start = score.GetFigures(1).start;
    EXPECT_FLOAT_EQ(start, battle.GetEnemyFleet()->GetStartingStrength());
    // After Victory, doubling the enemy's starting strength and drawing again leaves the shown
    // start unchanged.
    battle.Victory();
    battle.GetEnemyFleet()->SetStartingStrength(start * 2.0f);
    score.Draw();
    EXPECT_FLOAT_EQ(score.GetFigures(1).start, start) << "after the end the figures stay";
}

TEST_F(BattleHudTest, DamageTextsRiseFadeAndEndWithTheirShip)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    GUI_DamageFeedbackManager& texts = GUI_DamageFeedbackManager::GetInstance();
    // Emptying the pool places the first text at item 0 and the second at item 1.
    texts.Reset();
    SIM_Ship* ship = SIM_Battle::GetInstance().GetPlayerFleet()->GetAllShips().front();
    SIM_Ship* other = SIM_Battle::GetInstance().GetEnemyFleet()->GetAllShips().front();
    // Both ships are made ACTIVE and the camera is centred on the first one, so the texts are
    // drawn on screen.
    ship->state = other->state = SIM_Ship::ACTIVE;
    GUI_Map::GetInstance().SetCentre(ship->x, ship->y);

    // The hit has 25.7 hull and 10 armour damage. The hull value is shown, with its fraction
    // dropped: "Hull -25".
    ASSERT_TRUE(texts.Add(ship, 25.7f, 10.0f, 0.0f, false, 0.0f, 0.0f));
    const GUI_DamageFeedback& hull = texts.GetItem(0);
    EXPECT_EQ(hull.text, "Hull -25") << "hull wins over armour, truncated";
    EXPECT_EQ(hull.green, 245);
    // No damage with the lucky flag set gives the "(lucky)" text.
    ASSERT_TRUE(texts.Add(other, 0.0f, 0.0f, 0.0f, true, 0.0f, 0.0f));
    EXPECT_EQ(texts.GetItem(1).text, "No damage(lucky)");

    // The latest belongs to `other`: a pin for another ship forgets it.
    texts.SetLatestHitPosition(ship, 5.0f, 5.0f);
    texts.SetLatestHitPosition(other, 5.0f, 5.0f);
    EXPECT_FALSE(texts.GetItem(1).pinned);

    texts.Draw(false, 250.0f);
    EXPECT_FLOAT_EQ(hull.age, 0.0f) << "switched off, the texts do not age";
    // One 250 ms step ages the text and places it. Its screen x is the ship's offset from the
    // camera times ZoomScale, and its y is 24 higher.
    texts.Draw(true, 250.0f);
    const float x0 = (ship->x - GUI_Map::GetInstance().cameraX) * ZoomScale;
    EXPECT_FLOAT_EQ(hull.screenX, x0);
    EXPECT_FLOAT_EQ(hull.screenY, (ship->y - GUI_Map::GetInstance().cameraY) * ZoomScale - 24.0f);
    EXPECT_EQ(hull.alpha, 255);
    EXPECT_EQ(GUI_DamageFeedback::AlphaAt(400.0f), 255);
    // The fade is linear over the last 100 ms: at 450, 255 × 50 / 100 = 127.5, which is shown as
    // 127.
    EXPECT_EQ(GUI_DamageFeedback::AlphaAt(450.0f), 127);
    EXPECT_EQ(GUI_DamageFeedback::AlphaAt(500.0f), 0);
    // The second step brings the age to 500, the last frame at which the text is active. One more
    // millisecond at 618 ends it.
    texts.Draw(true, 250.0f);
    EXPECT_TRUE(hull.active) << "500 ms is still its last frame";
    texts.Draw(true, 1.0f);
    EXPECT_FALSE(hull.active);

    // A ship that leaves the battle takes its text along at once.
    ASSERT_TRUE(texts.Add(ship, 1.0f, 0.0f, 0.0f, false, 0.0f, 0.0f));
    // A DYING ship removes its texts on the next draw, and its state is restored afterwards for
    // the rest of the test.
    ship->state = SIM_Ship::DYING;
    texts.Draw(true, 1.0f);
    EXPECT_EQ(texts.CountActive(), 0);
    ship->state = SIM_Ship::ACTIVE;

    // A full pool shows nothing more.
    texts.Reset();
    // Filling every slot makes the next Add fail. The final Reset leaves the pool empty for the
    // tests that follow.
    for (int i = 0; i < GUI_DamageFeedbackManager::kPoolSize; ++i)
        ASSERT_TRUE(texts.Add(ship, 1.0f, 0.0f, 0.0f, false, 0.0f, 0.0f));
    EXPECT_FALSE(texts.Add(ship, 1.0f, 0.0f, 0.0f, false, 0.0f, 0.0f));
    texts.Reset();
}

TEST_F(BattleHudTest, NameLabelsShowOnlyInFramesThatAskForThem)
{
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    SIM_Ship* ship = SIM_Battle::GetInstance().GetPlayerFleet()->GetAllShips().front();
    GUI_ShipNameOverlay* label = GUI_ShipNameOverlay::ForShip(ship);
    ASSERT_NE(label, nullptr);
    // A second ForShip call for the same ship returns the same label.
    EXPECT_EQ(GUI_ShipNameOverlay::ForShip(ship), label);
    LibText::GetInstance().SetFont("zekton16.dds", 16.0f);
    // The label is as wide as the ship's name at 16 points plus 36, and 22 high.
    EXPECT_EQ(label->width, LibText::GetInstance().GetTextWidth(ship->name) + 36);
    EXPECT_EQ(label->height, 22);
    label->ShowAt(300.0f, 200.0f);
    // ShowAt centres the label on the point: half its width to the left and half its height (11)
    // above.
    EXPECT_EQ(label->left, 300 - label->width / 2);
    EXPECT_EQ(label->top, 200 - 11);
    // Drawing clears the shown flag, so a label reappears only if it is asked for again.
    GUI_ShipNameOverlay::DrawAll();
    EXPECT_FALSE(label->IsShown()) << "drawn once, then it waits for the next ask";
    // ForgetAll drops every label, so the next ForShip call builds a new one.
    GUI_ShipNameOverlay::ForgetAll();
    EXPECT_TRUE(GUI_ShipNameOverlay::GetAll().empty());
}

} // namespace
