/*
 * Shows a short flash at a world point that grows, flickers and fades, and shakes the camera when
 * the point is near the middle of the screen. When the flash size is over 32, it also pushes
 * asteroids, both debris pools and hulks. Every glare joins one shared list, which GetBlastGlares
 * exposes. The constructor does the one-time effects. Draw advances the glare's timers and clears
 * alive once its lifetime is over. PurgeBlastGlares deletes glares that are no longer alive or
 * have lost their parent; the destructor takes each one out of its parent and the list.
 */
#include "battle/GUI_BlastGlare.h"

#include <algorithm>
#include <cmath>

#include "battle/CameraShake.h"
#include "battle/EffectDrawing.h"
#include "battle/EffectTextures.h"
#include "battle/GUI_AsteroidField.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_DebrisPool.h"
#include "battle/GUI_Hulk.h"
#include "battle/GUI_Map.h"
#include "battle/VisualStep.h"
#include "engine/QuadRunBatch.h"

namespace {

GInstanceList<GUI_BlastGlare>& List()
{
    // The list is created on first use and never deleted, with room for 64 glares reserved up
    // front.
    static auto* list = NewReservedInstanceList<GUI_BlastGlare>(64);
    return *list;
}

} // namespace

const std::vector<GUI_BlastGlare*>& GetBlastGlares()
{
    return List().Items();
}

// Strength is min(zoom/4, 1) times min(s/64, 1), less a falloff that is zero within 400 pixels of
// the screen centre and reaches 1 at 800. The result is clamped to 0..1 and scaled by 1024/width.
// For example, zoom 2, s 32 and a distance of 600 give 0.25 - 0.5, which clamps to 0; the same
// blast at 300 pixels gives 0.25.
float GUI_BlastGlare::ShakeStrength(float s, float px, float py)
{
    const GUI_Map& map = GUI_Map::GetInstance();
    if (!map.HasScreen() || map.IsOffScreen(px, py, 128.0f))
        return 0.0f;
    const float sx = (px - map.cameraX) * ZoomScale, sy = (py - map.cameraY) * ZoomScale;
    const float w = static_cast<float>(map.GetScreenWidth());
    const float h = static_cast<float>(map.GetScreenHeight());
    const float d = std::sqrt((sx - w * 0.5f) * (sx - w * 0.5f) + (sy - h * 0.5f) * (sy - h * 0.5f));
    const float fall = d <= 400.0f ? 0.0f : std::clamp((d - 400.0f) / 400.0f, 0.0f, 1.0f);
    return std::clamp(std::clamp(ZoomScale * 0.25f, 0.0f, 1.0f) * std::clamp(s / 64.0f, 0.0f, 1.0f) - fall, 0.0f,
                      1.0f) *
           (1024.0f / w);
}

GUI_BlastGlare::GUI_BlastGlare(float s, float px, float py)
    : x(px), y(py), size(s * 3.0f)
{
    layer = 2;
    maxZoom = -1.0f;
    minZoom = -1.0f;
    List().Add(this);
    const float k = ShakeStrength(s, px, py);
    // Shakes of 0.1 or less are dropped.
    if (k > 0.1f)
        CameraShake::GetInstance().Start(k);
    if (s > 32.0f) {
        // The push strength is s/256, capped at 1; for example, s = 128 pushes at 0.5.
        const float p = std::clamp(s / 256.0f, 0.0f, 1.0f);
        GUI_AsteroidField::GetInstance().ApplyBlast(p, px, py, GUI_BattleGUI::GetInstance().frameHoldSpare);
        GetDebrisPools().first.Shock(p, px, py);
        GetDebrisPools().second.Shock(p, px, py);
        PushHulks(p, px, py);
    }
    flickerLevel = 1.0f;
}

GUI_BlastGlare::~GUI_BlastGlare()
{
    if (parent)
        parent->RemoveFromParent(this);
    List().Remove(this);
}

void GUI_BlastGlare::Draw()
{
    const float ms = VisualStep::Current().ms;
    elapsed += ms;
    flickerTimer += ms;
    // The fmod keeps the leftover time past a period, but a frame flips the level at most once,
    // between 1.0 and 0.9.
    if (flickerTimer > kFlickerMs) {
        flickerTimer = std::fmod(flickerTimer, kFlickerMs);
        flickerFlag ^= 1;
        flickerLevel = flickerFlag ? 1.0f : 0.9f;
    }
    const float t = elapsed / lifetime;
    if (t >= 1.0f) {
        // The glare is not deleted here; PurgeBlastGlares deletes it once alive is 0.
        alive = 0;
        return;
    }
    // The flash reaches full size after a quarter of its lifetime.
    const float grow = std::clamp(elapsed / (lifetime * 0.25f), 0.0f, 1.0f);
    const GUI_Map& map = GUI_Map::GetInstance();
    flash.SetSize(size * grow * ZoomScale);
    // Alpha holds until 70% of the lifetime and then falls to 0. At t = 0.85, fade is 0.5, so
    // alpha is 127 at full flicker or 114 at 0.9.
    const float fade = std::clamp((t - 0.7f) / 0.3f, 0.0f, 1.0f);
    lastAlpha = static_cast<int>((255.0f - fade * 255.0f) * flickerLevel);
    flash.SetAlpha(static_cast<uint8_t>(std::clamp(lastAlpha, 0, 255)));
    flash.Place((x - map.cameraX) * ZoomScale, (y - map.cameraY) * ZoomScale);
    const TextureHandle texture = EffectTextures::Get(EffectTextures::BLAST_GLARE);
    // Only the quarters of the flash that are on screen go to the shared batch.
    for (int i = 0; i < 4; ++i)
        if (flash.GetQuarter(i).IsOnScreen())
            QuadRunBatch::Shared().Add(texture, true, flash.GetQuarter(i).m_vertices);
}

GUI_BlastGlare* SpawnBlastGlare(float size, float x, float y, GUI_RenderObject* parent)
{
    auto* glare = new GUI_BlastGlare(size, x, y);
    // Without a parent the glare is marked dead at once, so the next purge deletes it.
    if (parent)
        parent->AddChild(glare);
    else
        glare->alive = 0;
    return glare;
}

void PurgeBlastGlares()
{
    auto& list = List();
    // i advances only past glares that are kept, because a deleted glare leaves the list; size()
    // is re-read on every pass.
    for (size_t i = 0; i < list.size();) {
        GUI_BlastGlare* glare = list[i];
        // A glare whose ship visual is gone is never drawn again.
        if (!glare->alive || !glare->GetParent())
            delete glare; // leaves the list
        else
            ++i;
    }
}

void ClearBlastGlares()
{
    List().DestroyAll();
}
