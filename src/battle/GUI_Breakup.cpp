/*
 * Cracks a ship's hull sprite into a grid of pieces that ride with the ship until each piece's
 * random delay passes, then drift, spin, shrink and fade. The constructor cuts the grid and gives
 * each piece its hull cell, motion, timings and a cell of the mask sheet. Start arms the breakup.
 * Draw runs Update with the battle GUI's frame time and step, then draws every visible piece
 * through the shared masked batch. Update does nothing unless the state is BREAKING, so nothing
 * moves before Start, and once FINISHED nothing more is drawn.
 */
#include "battle/GUI_Breakup.h"

#include <algorithm>
#include <cmath>

#include "battle/EffectTextures.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/MaskedQuadBatch.h"
#include "battle/VisualRandom.h"
#include "sim/SIM_Ship.h"
#include "engine/GeometryHelpers.h"

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
} // namespace

GUI_Breakup::GUI_Breakup(SIM_Ship* owner, const std::string& texture, float width, float height)
    : ship(owner)
{
    hull.SetTexture(texture);
    // A piece about 16 world units wide; a picture past 512 units breaks
    // into larger ones rather than into millions.
    grid = std::isfinite(width) ? static_cast<int>(std::clamp(width * 0.0625f, 0.0f, float(kMaxGrid))) : 0;
    // A width under 16, or one that is not finite, leaves no pieces, and Start then goes straight
    // to FINISHED.
    if (grid < 1) {
        grid = 0;
        return;
    }
    const float n = static_cast<float>(grid);
    pieces.reserve(static_cast<size_t>(grid * grid));
    for (int row = 0; row < grid; ++row) {
        for (int col = 0; col < grid; ++col) {
            Piece p;
            // Each piece gets its cell of the hull texture and its offset from the sprite centre.
            // With grid 4 and width 200, column 1 spans u 0.25..0.5 and sits at offset (1.5/4 -
            // 0.5) * 200 = -25.
            p.u0 = col / n;
            p.u1 = (col + 1) / n;
            p.v0 = row / n;
            p.v1 = (row + 1) / n;
            p.offsetX = ((col + 0.5f) / n - 0.5f) * width;
            p.offsetY = ((row + 0.5f) / n - 0.5f) * height;
            p.baseWidth = p.width = width / n;
            p.baseHeight = p.height = height / n;
            // Spin is -4..4 degrees per step. Speed is 0.1..1.2 in a random direction, where angle
            // 0 points toward -y. The break delay is up to 250 ms and the fade time up to 1800 ms.
            p.spin = VisualFloat() * 8.0f - 4.0f;
            const float f = VisualFloat() * 1.1f + 0.1f;
            const float a = VisualFloat() * 360.0f * kDegToRad;
            p.vx = f * std::sin(a);
            p.vy = -f * std::cos(a);
            p.breakDelay = VisualFloat() * 250.0f;
            p.fadeTime = VisualFloat() * 1800.0f;
            const int cell = SheetCell(VisualFloat(), 4);
            // The cell picks a quarter of the 2x2 mask sheet; for example, cell 3 gives mu0 = mv0
            // = 0.5.
            p.mu0 = static_cast<float>(cell % 2) * 0.5f;
            p.mv0 = static_cast<float>(cell / 2) * 0.5f;
            pieces.push_back(p);
        }
    }
}

void GUI_Breakup::Start()
{
    // Start resets elapsed but leaves each piece's released flag and fade as they are.
    state = pieces.empty() ? FINISHED : BREAKING;
    elapsed = 0.0f;
}

void GUI_Breakup::Update(float ms, float d)
{
    if (state != BREAKING)
        return;
    elapsed += ms;
    bool anyLeft = false;
    for (Piece& p : pieces) {
        if (!p.released) {
            // Until it is released, a piece is re-placed at its offset on the ship and takes the
            // ship's heading on every update.
            ship->LocalToWorld(p.offsetX, p.offsetY, ship->sine, ship->cosine, p.x, p.y);
            p.heading = ship->angle;
            if (p.breakDelay < elapsed) {
                p.released = true;
                p.fadeElapsed = 0.0f;
            }
            anyLeft = true;
            continue;
        }
        p.fadeElapsed += ms;
        // f falls from 1 to 0 over fadeTime; a fadeTime of 0 makes the piece vanish at once. For
        // example, at 250 ms of a 1000 ms fade, f is 0.75.
        const float f = 1.0f - (p.fadeTime > 0.0f ? std::clamp(p.fadeElapsed / p.fadeTime, 0.0f, 1.0f) : 1.0f);
        p.width = p.baseWidth * f;
        p.height = p.baseHeight * f;
        p.alpha = f;
        // Spin decays by 2% of itself per step.
        p.spin -= d * p.spin * 0.02f;
        p.x += p.vx * d;
        p.y += p.vy * d;
        p.heading = FmodTurn(p.heading + p.spin * d);
        // A negative result from FmodTurn is raised by 360.
        if (p.heading < 0.0f)
            p.heading += 360.0f;
        // The breakup only finishes once every piece has been released and has faded to zero.
        anyLeft = anyLeft || p.alpha > 0.0f;
    }
    if (!anyLeft)
        state = FINISHED;
}

void GUI_Breakup::Draw()
{
    const GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    // Updating from Draw means a breakup that is not drawn does not advance.
    Update(gui.scaledFrameTime, gui.frameStep);
    if (state != BREAKING)
        return;
    const GUI_Map& map = GUI_Map::GetInstance();
    MaskedQuadBatch& masked = MaskedQuadBatch::Shared();
    masked.Begin(MaskedQuadBatch::ColourFromStage1, false, false);
    const TextureHandle mask = EffectTextures::Get(EffectTextures::BREAKUP_ALPHA);
    const TextureHandle colour = hull.GetTextureForDraw();
    for (const Piece& p : pieces) {
        // Written as !(alpha > 0), the test also skips a NaN alpha.
        if (!(p.alpha > 0.0f))
            continue;
        const float hw = p.width * ZoomScale * 0.5f, hh = p.height * ZoomScale * 0.5f;
        const float sx = (p.x - map.cameraX) * ZoomScale, sy = (p.y - map.cameraY) * ZoomScale;
        const float r = p.heading * kDegToRad, s = std::sin(r), c = std::cos(r);
        // The corners are top-left, top-right, bottom-left and bottom-right around the centre,
        // rotated by the heading. The mask coordinates cover the piece's quarter of the sheet in
        // the same order.
        const float cx[4] = {-hw, hw, -hw, hw}, cy[4] = {-hh, -hh, hh, hh};
        ScreenVertex corners[4];
        const float mu[4] = {p.mu0, p.mu0 + 0.5f, p.mu0, p.mu0 + 0.5f};
        const float mv[4] = {p.mv0, p.mv0, p.mv0 + 0.5f, p.mv0 + 0.5f};
        for (int k = 0; k < 4; ++k)
            corners[k] = {sx + cx[k] * c - cy[k] * s, sy + cx[k] * s + cy[k] * c, 0.0f, 1.0f, 0, mu[k], mv[k]};
        ScreenVertex2 quad[4];
        SetMaskedCorners(quad, corners, static_cast<uint8_t>(std::clamp(p.alpha, 0.0f, 1.0f) * 255.0f), p.u0, p.v0,
                         p.u1, p.v1);
        masked.Add(mask, colour, quad);
    }
    masked.End();
}
