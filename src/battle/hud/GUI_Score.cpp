/*
 * Draws the battle score boxes. Each box shows the share of a fleet's starting strength still left
 * as a percentage, with "current / start" beneath, on a green banner when that side is not behind
 * and a red one otherwise. Layout places the boxes at battle start and resets the figures. Draw
 * reads fresh figures until the battle ends, then draws backgrounds, frames, banners and texts in
 * layers across both boxes. TextsOf caches each box's formatted strings and remakes them only when
 * its figures change.
 */
#include "battle/hud/GUI_Score.h"

#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_Fleet.h"

namespace {
constexpr float kBannerWidth = 120.0f;
constexpr float kBannerHeight = 60.0f;
// Each banner texture is mapped over the top-left 15/16 of its sheet.
constexpr float kBannerUV = 0.9375f;
// Texel side of the background texture. Dividing the box size by it shows the texture at one texel
// per pixel, for example 140 / 1024 ≈ 0.137 of its width.
constexpr float kBackgroundTexels = 1024.0f;
constexpr float kMargin = 4.0f;

// A null fleet or a start of zero leaves all figures at zero, so the fraction never divides by
// zero. For example, start 200 and current 50 give fraction 0.25.
GUI_Score::Figures Read(const SIM_Fleet* fleet)
{
    GUI_Score::Figures f;
    f.start = fleet ? fleet->GetStartingStrength() : 0.0f;
    if (f.start > 0.0f) {
        f.current = fleet->GetCurrentStrength();
        f.fraction = f.current / f.start;
    }
    return f;
}
} // namespace

GUI_ScoreWindow::GUI_ScoreWindow()
{
    m_background.SetTexture("box_background.jpg");
    m_green.SetTexture("green_score.dds");
    m_red.SetTexture("red_score.dds");
    // Both banners share size and UV. DrawBanner draws only one of them per box.
    for (CTexturedSprite* banner : {&m_green, &m_red}) {
        banner->SetSize(kBannerWidth, kBannerHeight);
        banner->SetUV(0.0f, 0.0f, kBannerUV, kBannerUV);
    }
}

// (x, y) is the box's top left, and every sprite is centred on the box. A box at (4, 4) centres at
// (74, 44).
void GUI_ScoreWindow::Place(float x, float y)
{
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    GUI_BaseElement::MoveTo(x, y);
    const float cx = x + static_cast<float>(kWidth) / 2.0f;
    const float cy = y + static_cast<float>(kHeight) / 2.0f;
    m_green.PlaceCentred(cx, cy);
    m_red.PlaceCentred(cx, cy);
    m_background.SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    m_background.SetUV(0.0f, 0.0f, static_cast<float>(kWidth) / kBackgroundTexels,
                       static_cast<float>(kHeight) / kBackgroundTexels);
    m_background.PlaceCentred(cx, cy);
}

void GUI_ScoreWindow::DrawBackground()
{
    m_background.Draw();
}

void GUI_ScoreWindow::Draw()
{
    DrawNamedFrame("border_depth.dds", 32.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
}

void GUI_ScoreWindow::DrawBanner()
{
    (leading ? m_green : m_red).Draw();
}

GUI_Score& GUI_Score::GetInstance()
{
    static GUI_Score instance;
    return instance;
}

GRect GUI_Score::FirstBoxPlace()
{
    const int margin = static_cast<int>(kMargin);
    // The player's box is 4 px in from the top-left corner: {4, 4, 144, 84}.
    return GRect{margin, margin, margin + GUI_ScoreWindow::kWidth, margin + GUI_ScoreWindow::kHeight};
}

void GUI_Score::Layout(bool survival, int screenWidth)
{
    // A survival battle shows only the player's box.
    m_secondShown = !survival;
    const GRect first = FirstBoxPlace();
    m_first.Place(static_cast<float>(first.left), static_cast<float>(first.top));
    if (m_secondShown) {
        // The enemy box is right-aligned. On a 1920 px screen its left edge is at 1920 - 4 - 140 =
        // 1776.
        m_second.Place(static_cast<float>(screenWidth) - kMargin - static_cast<float>(GUI_ScoreWindow::kWidth), kMargin);
        // Enemy figures reset only when the second box is shown. Otherwise the old ones stay but
        // are never drawn.
        m_enemy = Figures{};
    }
    m_player = Figures{};
    // Both banners stay red until the first UpdateFigures.
    m_first.leading = m_second.leading = false;
}

void GUI_Score::UpdateFigures(const SIM_Fleet* player, const SIM_Fleet* enemy)
{
    if (m_secondShown)
        m_enemy = Read(enemy);
    m_player = Read(player);
    if (m_secondShown) {
        // At a tie neither side trails: both boxes are green.
        m_first.leading = m_enemy.fraction <= m_player.fraction;
        m_second.leading = m_player.fraction <= m_enemy.fraction;
    } else {
        // With no enemy box to compare against, the lone box's banner stays red.
        m_first.leading = false;
    }
}

std::string GUI_Score::PercentText(const Figures& f)
{
    // Rounds to a whole percent: fraction 0.254 gives "25%".
    return StrFormat("%.0f%%", f.fraction * 100.0f);
}

std::string GUI_Score::StrengthText(const Figures& f)
{
    // Both figures are truncated to whole numbers: 199.7 shows as 199.
    return StrFormat("%d / %d", static_cast<int>(f.current), static_cast<int>(f.start));
}

void GUI_Score::Draw()
{
    const SIM_Battle& battle = SIM_Battle::GetInstance();
    // Once the battle has ended, the boxes keep the last figures read.
    if (!battle.IsEnded())
        UpdateFigures(battle.GetPlayerFleet(), battle.GetEnemyFleet());
    // Each layer is drawn for both boxes before the next layer begins.
    m_first.DrawBackground();
    if (m_secondShown)
        m_second.DrawBackground();
    m_first.Draw();
    if (m_secondShown)
        m_second.Draw();
    m_first.DrawBanner();
    if (m_secondShown)
        m_second.DrawBanner();
    LibText& text = LibText::GetInstance();
    // Index i pairs box i with its figures. Index 1 is used only while the second box is shown.
    const GUI_ScoreWindow* boxes[2] = {&m_first, &m_second};
    const Figures* figures[2] = {&m_player, &m_enemy};
    const int shown = m_secondShown ? 2 : 1;
    text.SetFont("cwfont20.dds", 20.0f);
    // This loop calls TextsOf, which refreshes m_shown. The strength loop below reads m_shown
    // directly and relies on this refresh coming first.
    for (int i = 0; i < shown; ++i)
        text.SetText(TEXT_ALIGN_CENTRE, TextsOf(i, *figures[i]).percent, static_cast<float>(boxes[i]->left),
                     static_cast<float>(boxes[i]->top + 10), 0xFFFFFFFFu, static_cast<float>(boxes[i]->width));
    text.Render(-1);
    text.SetFont("zekton16.dds", 16.0f);
    for (int i = 0; i < shown; ++i)
        text.SetText(TEXT_ALIGN_CENTRE, m_shown[i].strength, static_cast<float>(boxes[i]->left),
                     static_cast<float>(boxes[i]->top + 32), 0xFFFFFFFFu, static_cast<float>(boxes[i]->width));
    text.Render(-1);
}

const GUI_Score::ShownTexts& GUI_Score::TextsOf(int box, const Figures& figures)
{
    ShownTexts& shown = m_shown[box];
    // The cache starts with every figure at -1, so the first call still builds the texts even for
    // the all-zero figures that Layout sets.
    if (shown.figures.start != figures.start || shown.figures.current != figures.current ||
        shown.figures.fraction != figures.fraction) {
        shown.figures = figures;
        shown.percent = PercentText(figures);
        shown.strength = StrengthText(figures);
    }
    return shown;
}
