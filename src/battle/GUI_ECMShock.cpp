/*
 * Holds two masked-quad effects that share one helper, each quad in its own Begin/Add/End batch.
 * The ECM shock plays its sound once per Start, guarded by started. Its Draw advances time, offers
 * the tutorial after 500 ms, fits a square to the ship and shows a fresh random half-size tile of
 * the shock texture every kTileMs, masked by the hull sprite. The smart bomb flash starts with
 * Restart; its Draw swells and fades it over kDurationMs and then clears active.
 */
#include "battle/GUI_ECMShock.h"

#include <algorithm>
#include <cmath>

#include "app/GUI_Sounds.h"
#include "battle/EffectTextures.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/MaskedQuadBatch.h"
#include "battle/VisualRandom.h"
#include "engine/GDebugLog.h"
#include "gui/GUI_Tutorial.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipHull.h"

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
const char* const kSound = "data/sounds/ecmshock.ogg";

// Each call draws a single quad in a batch of its own.
void DrawMaskedQuad(TextureHandle mask, TextureHandle colour, ScreenVertex2 quad[4])
{
    MaskedQuadBatch& masked = MaskedQuadBatch::Shared();
    masked.Begin(MaskedQuadBatch::ColourFromStage1, false);
    masked.Add(mask, colour, quad);
    masked.End();
}

} // namespace

GUI_ECMShock::GUI_ECMShock(SIM_Ship* owner)
    : ship(owner)
{
    QLM_ASSERT(ship != nullptr);
    if (ship && ship->GetHull())
        hullSprite.SetTexture(ship->GetHull()->GetSprite());
    // The square's side is the larger of the ship's width and height.
    size = ship ? std::max(ship->GetWidth(), ship->GetHeight()) : 0.0f;
    // The timer starts at a random phase and NextFrame then lowers it by kTileMs, so the first
    // tile change comes after 25 to 50 ms. For example, 10 becomes -15, which gives 40 ms.
    frameTimer = VisualFloat() * kTileMs;
    NextFrame();
}

void GUI_ECMShock::NextFrame()
{
    // Subtracting instead of zeroing keeps the leftover time. Tile origins of 0..0.5 keep the
    // half-size window inside the texture.
    frameTimer -= kTileMs;
    tileLeft = VisualFloat() * 0.5f;
    tileTop = VisualFloat() * 0.5f;
}

void GUI_ECMShock::Start()
{
    if (started)
        return;
    started = 1;
    time = 0.0f;
    tutorialAsked = 0;
    GUI_Sounds* sounds = GUI_BattleGUI::GetInstance().GetSounds();
    // The throttled play remembers the sound itself.
    if (sounds)
        sounds->PlayBattleSound(kSound, GUI_Sounds::BANK_EXPLOSIONS, 1.0f, 64.0f, ship->x, ship->y);
}

void GUI_ECMShock::Draw()
{
    const float dt = GUI_BattleGUI::GetInstance().scaledFrameTime;
    time += dt;
    // Half a second into a shock the lesson about it is offered, once a shock.
    if (!tutorialAsked && time > 500.0f) {
        tutorialAsked = 1;
        GUI_Tutorial::GetInstance().LaunchECMShockTutorial(ship->x, ship->y);
    }
    const GUI_Map& map = GUI_Map::GetInstance();
    const float side = size * ZoomScale, h = side * 0.5f;
    const float sx = (ship->x - map.cameraX) * ZoomScale, sy = (ship->y - map.cameraY) * ZoomScale;
    hullSprite.SetSize(side, side);
    hullSprite.SetAngle(ship->angle);
    hullSprite.PlaceCentred(sx, sy);
    // Off screen, the tile timer stops, while time and the tutorial timer keep running.
    if (!hullSprite.IsOnScreen())
        return;
    frameTimer += dt;
    // After a long frame, the loop runs as many steps as it needs; only the last random tile is
    // used.
    while (frameTimer > kTileMs)
        NextFrame();
    const float s = ship->sine, c = ship->cosine;
    // The corner order is set by bits: k & 1 gives u = 1 and k & 2 gives v = 1. Corners are
    // rotated by the ship's sine and cosine.
    const float ox[4] = {-h, h, -h, h}, oy[4] = {-h, -h, h, h};
    ScreenVertex corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = {sx + ox[k] * c - oy[k] * s, sy + ox[k] * s + oy[k] * c, 0, 1, 0, (k & 1) ? 1.0f : 0.0f,
                      (k & 2) ? 1.0f : 0.0f};
    ScreenVertex2 quad[4];
    SetMaskedCorners(quad, corners, 255, tileLeft, tileTop, tileLeft + 0.5f, tileTop + 0.5f);
    // The hull texture is passed as the mask, so the crackle shows only inside the ship's
    // silhouette.
    DrawMaskedQuad(hullSprite.GetTextureForDraw(), EffectTextures::Get(EffectTextures::ECM_SHOCK), quad);
}

// ---- smart bomb ----------------------------------------------------------------

GUI_SmartBombEffect::GUI_SmartBombEffect(SIM_Ship* owner, float r)
    : ship(owner), radius(r)
{
}

void GUI_SmartBombEffect::Restart()
{
    // Restarting mid-flash starts the flash over from zero.
    time = 0.0f;
    active = 1;
}

float GUI_SmartBombEffect::Swell(float p)
{
    // The sine runs from -90 to 100 degrees, so the swell goes from 0.5 at p = 0 to about 0.77 at
    // p = 0.5 and about 0.996 at p = 1. It peaks near p = 0.95.
    return 0.5f + 0.5f * (std::sin((p * 190.0f - 90.0f) * kDegToRad) + 1.0f) / 2.0f;
}

float GUI_SmartBombEffect::AlphaFraction(float p)
{
    float f;
    // Alpha ramps up over the first quarter, holds until 0.8, then falls to 0 at 1. For example, p
    // = 0.9 gives 0.5.
    if (p < 0.25f)
        f = 4.0f * p;
    else if (p <= 0.8f)
        f = 1.0f;
    else
        f = 1.0f - (p - 0.8f) / 0.2f;
    return std::clamp(f, 0.0f, 1.0f);
}

void GUI_SmartBombEffect::Draw()
{
    if (!active)
        return;
    time += GUI_BattleGUI::GetInstance().scaledFrameTime;
    if (time >= kDurationMs) {
        active = 0;
        return;
    }
    const float p = std::clamp(time / kDurationMs, 0.0f, 1.0f);
    // With radius 100 and zoom 1, the side grows from 100 pixels to about 199.
    const float side = ZoomScale * 2.0f * radius * Swell(p);
    lastSide = side;
    float sx, sy;
    ship->GetScreenPosition(sx, sy);
    // The sprite exists only to compute the rotated corner positions used below.
    CTexturedSprite placement;
    BaseSprite& sprite = placement;
    sprite.SetSize(side, side);
    sprite.SetAngle(ship->angle);
    sprite.PlaceCentred(sx, sy);
    if (!sprite.IsOnScreen())
        return;
    // The mask window closes from the full picture at p = 0 to 0.41..0.59 at p = 1.
    const float m = kMaskZoom * p;
    const float mu[4] = {m, 1.0f - m, m, 1.0f - m}, mv[4] = {m, m, 1.0f - m, 1.0f - m};
    ScreenVertex corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = {sprite.m_vertices[k].x, sprite.m_vertices[k].y, 0, 1, 0, mu[k], mv[k]};
    ScreenVertex2 quad[4];
    SetMaskedCorners(quad, corners, static_cast<uint8_t>(std::lround(AlphaFraction(p) * 255.0f)), 0.0f, 0.0f, 1.0f,
                     1.0f);
    DrawMaskedQuad(EffectTextures::Get(EffectTextures::SMART_BOMB_ALPHA),
                   EffectTextures::Get(EffectTextures::SMART_BOMB_COLOUR), quad);
}
