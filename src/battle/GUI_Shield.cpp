/*
 * Draws one ship's shield: a bubble that flashes when hit, blast arcs facing each hit, short-lived
 * impact sparks, and on collapse a shrinking bubble with a ring of sparks drawn in toward the
 * ship. Each shield joins a shared instance list when built and leaves it when destroyed; GetAll
 * reads that list. Draw picks the intact or collapse path from collapseState, which here only
 * moves forward from INTACT to COLLAPSING to COLLAPSED. Quads go into the shared QuadRunBatch
 * (arcs into the masked batch); while the engine is not initialised, timers still run but nothing
 * is added.
 */
#include "battle/GUI_Shield.h"

#include <algorithm>
#include <cmath>

#include "app/GUI_Sounds.h"
#include "battle/Explosions.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_Ship.h"
#include "battle/MaskedQuadBatch.h"
#include "gui/GUI_PreloadedTextures.h"
#include "battle/VisualRandom.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GeometryHelpers.h"
#include "engine/QuadRunBatch.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipVisual.h"

namespace {

// Multiplies degrees into radians (pi / 180); dividing by it turns radians back into degrees, as
// DrawBubble does.
constexpr float kDegToRad = 0.017453292519943295f;
constexpr const char* kArcTexture = "shield_blast2.dds";
constexpr const char* kScrollTexture = "shield_scroll.dds";

GInstanceList<GUI_Shield>& ShieldList()
{
    // Never destroyed: shields freed with the battle at exit still leave it.
    static auto* list = new GInstanceList<GUI_Shield>();
    return *list;
}

float FrameTime()
{
    // Every age and timer in this file grows by this scaled step, so shield effects slow or speed
    // up with the battle clock.
    return SIM_BattleClock::GetInstance().scaledFrameTime;
}

bool CanDraw()
{
    // False until the engine is up; callers test it after advancing their timers, so effects keep
    // ageing when nothing can be drawn.
    return D3DEngine::GetInstance().IsInitialised();
}

// Draws through the shared batch, opening it when the caller has not.
class BatchScope {
public:
    // own is set only when this scope opens the batch, so a nested scope leaves an already open
    // batch to its opener and only the outermost one ends it.
    BatchScope()
        : batch(QuadRunBatch::Shared())
        , own(CanDraw() && !batch.IsOpen())
    {
        if (own) {
            const GUI_Map& map = GUI_Map::GetInstance();
            batch.Begin(map.GetScreenWidth(), map.GetScreenHeight());
        }
    }
    ~BatchScope()
    {
        if (own)
            batch.End();
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
    QuadRunBatch& batch;

private:
    bool own;
};

void ToScreen(float wx, float wy, float& sx, float& sy)
{
    const GUI_Map& map = GUI_Map::GetInstance();
    // World to screen: subtract the camera, then scale by zoom; world x 150 with camera 100 and
    // zoom 2 gives screen x 100.
    sx = (wx - map.cameraX) * ZoomScale;
    sy = (wy - map.cameraY) * ZoomScale;
}

uint32_t White(int alpha)
{
    // Alpha is clamped to 0..255 and put in the top byte over white: 300 gives 0xFFFFFFFF, -5
    // gives 0x00FFFFFF.
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

} // namespace

// ---- impact sparks -----------------------------------------------------------

void GUI_ShieldImpact::Restart(float requestedSize, float x, float y)
{
    // Reuses the slot in place: the size is scaled by kSizeFactor and the age starts again.
    worldX = x;
    worldY = y;
    size = requestedSize * kSizeFactor;
    life = kLife;
    age = 0.0f;
    active = 1;
}

int GUI_ShieldImpact::AlphaByte() const
{
    // Fully opaque for the first 70% of life, then fading linearly to 0: at 85% of life f is 0.5
    // and the byte is 127.
    const float p = age / life;
    const float f = std::clamp((p - 0.7f) / 0.3f, 0.0f, 1.0f);
    return static_cast<int>(255.0f * (1.0f - f));
}

bool GUI_ShieldImpact::Draw(float dt, TextureHandle texture)
{
    // Returns false when the impact has expired or lies off screen, and true when it drew or
    // nothing can draw yet; an off-screen impact stays active and keeps ageing.
    age += dt;
    if (age / life >= 1.0f) {
        active = 0;
        return false;
    }
    if (!CanDraw())
        return true;
    // The sprite grows from nothing to full size over the first quarter of its life; at an eighth
    // of its life it is half size.
    const float g = std::clamp(age / (0.25f * life), 0.0f, 1.0f);
    const float side = ZoomScale * size * g;
    float sx, sy;
    ToScreen(worldX, worldY, sx, sy);
    sprite.SetSize(side, side);
    sprite.PlaceCentred(sx, sy);
    if (!sprite.IsOnScreen())
        return false;
    sprite.SetColour(White(AlphaByte()));
    QuadRunBatch::Shared().Add(texture, true, sprite.m_vertices);
    return true;
}

// ---- collapse sparks -----------------------------------------------------------

void GUI_ShieldCollapseParticle::Update(float dt, TextureHandle texture)
{
    // State 0 waits out delay, 1 flies and 2 is done; the overshoot past the delay is carried into
    // the flight.
    if (state == 0) {
        timer += dt;
        if (timer > delay) {
            state = 1;
            timer -= delay;
        }
        return;
    }
    if (state != 1)
        return;
    timer += dt;
    const float p = timer / kTravelMs;
    if (p > 1.0f) {
        state = 2;
        return;
    }
    if (!CanDraw())
        return;
    // Start minus the full travel is where the ship was at collapse, because travel equals the
    // spark's offset from it; on the way the spark shrinks to nothing and grows opaque (alpha p *
    // 255).
    const float wx = startX - travelX * p, wy = startY - travelY * p;
    const float side = baseSize * (1.0f - p) * ZoomScale;
    float sx, sy;
    ToScreen(wx, wy, sx, sy);
    sprite.SetSize(side, side);
    sprite.PlaceCentred(sx, sy);
    if (!sprite.IsOnScreen())
        return;
    sprite.SetColour(White(static_cast<int>(p * 255.0f)));
    QuadRunBatch::Shared().Add(texture, true, sprite.m_vertices);
}

// ---- the shield --------------------------------------------------------------

GUI_Shield::GUI_Shield(SIM_Ship* owner)
    : ship(owner)
{
    // The shield joins the list even with a null owner, so the destructor's Remove always finds
    // it.
    QLM_ASSERT(ship != nullptr);
    ShieldList().Add(this);
    if (!ship)
        return;
    radius = SIM_ShipVisual::ShieldBubbleRadius(ship->GetWidth(), ship->GetHeight());
    const SIM_Race* race = ship->race;
    // Falls back to the blue bubble when the ship has no race or its race names no shield texture.
    bubbleTexture.SetName(race && !race->GetShield().empty() ? race->GetShield() : "shield_blue.dds");
    arcTexture.SetName(kArcTexture);
    scrollTexture.SetName(kScrollTexture);

    // One spark per world unit of hull width, at most 256, evenly round the ring.
    sparkCount = static_cast<int>(std::clamp(ship->GetWidth() / 256.0f, 0.0f, 1.0f) * 256.0f);
    // The race picks one cell of a four-cell sheet for all sparks; out-of-range values are clamped
    // to 0..3.
    const int frame = race ? race->GetShieldCollapseUV() : 0;
    // Degrees between sparks, guarded against zero sparks: 90 sparks give 4 degrees, each spark
    // jittered by up to half a step either way.
    const float step = sparkCount > 0 ? 360.0f / static_cast<float>(sparkCount) : 0.0f;
    for (int i = 0; i < sparkCount; ++i) {
        GUI_ShieldCollapseParticle& spark = sparks[i];
        const float r = VisualFloat();
        const float angle = static_cast<float>(i) * step + (r - 0.5f) * step;
        // Delays spread the sparks' start over 0..500 and their sizes over 5..10.
        spark.delay = 500.0f * VisualFloat();
        spark.baseSize = 5.0f + 5.0f * VisualFloat();
        spark.sprite.SetFrame(std::clamp(frame, 0, 3), 4);
        // Angle 0 points up the screen (negative y) and 90 points to +x: radius 50 at 90 degrees
        // gives offset (50, 0).
        sparkOffsetX[i] = radius * std::sin(angle * kDegToRad);
        sparkOffsetY[i] = -radius * std::cos(angle * kDegToRad);
        spark.travelX = sparkOffsetX[i];
        spark.travelY = sparkOffsetY[i];
    }
}

GUI_Shield::~GUI_Shield()
{
    ShieldList().Remove(this);
}

const std::vector<GUI_Shield*>& GUI_Shield::GetAll()
{
    return ShieldList().Items();
}

float GUI_Shield::AngleApart(float a, float b)
{
    // Smallest angle between two headings, for any inputs: 350 and 10 differ by 340, which folds
    // to 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

void GUI_Shield::Flash()
{
    // A bubble that is down would show the flash when it came back up.
    if (!up)
        return;
    // A new hit restarts a flash that is already running.
    flashing = 1;
    flashTimer = 0.0f;
}

void GUI_Shield::AddBlast(float x, float y)
{
    if (!ship)
        return;
    // The arc faces the hit as seen from the ship's centre.
    const float a = AngleBetweenPoints(ship->x, ship->y, x, y);
    for (BlastArc& arc : arcs) {
        // A hit within kArcMergeDegrees of a live arc renews that arc instead of adding a second
        // one.
        if (arc.active && AngleApart(arc.angle, a) <= kArcMergeDegrees) {
            arc.age = 0.0f;
            return;
        }
    }
    // Otherwise the first free slot takes it; with every slot busy the hit shows no arc.
    for (BlastArc& arc : arcs) {
        if (!arc.active) {
            arc.angle = a;
            arc.age = 0.0f;
            arc.active = 1;
            return;
        }
    }
}

void GUI_Shield::AddImpact(float size, float x, float y)
{
    // The first empty or finished slot takes the impact and is allocated on first use; with all
    // slots busy the impact and its explosion are both dropped.
    for (auto& slot : impacts) {
        if (slot && slot->active)
            continue;
        if (slot)
            slot->Restart(size, x, y);
        else
            slot = std::make_unique<GUI_ShieldImpact>(size, x, y);
        impactsShowing = 1;
        SpawnExplosion(Explosions::kShieldImpact, GUI_Ship::Of(ship), x, y, 0.0f, 0.0f);
        return;
    }
}

void GUI_Shield::SetUp(bool on)
{
    // Once collapse has begun the bubble cannot come back up, since nothing here returns
    // collapseState to INTACT; turning it off also cancels any flash.
    up = on && collapseState == INTACT ? 1 : 0;
    if (!up)
        flashing = 0;
}

void GUI_Shield::Collapse()
{
    up = 0;
    // Spark start points are fixed at the ship's position now, so the ring closes on where the
    // ship was even if it moves on.
    if (collapseState == INTACT) {
        collapseTimer = 0.0f;
        collapseState = COLLAPSING;
        for (int i = 0; i < sparkCount; ++i) {
            sparks[i].startX = ship->x + sparkOffsetX[i];
            sparks[i].startY = ship->y + sparkOffsetY[i];
        }
    }
    // The fail sound plays on every call, also when the shield is already collapsing.
    PlayFailSound();
}

void GUI_Shield::PlayFailSound()
{
    // Ships farther off screen than kSoundMargin play no sound and are not counted; the count
    // rises before it is known whether a sound system exists.
    if (!ship || GUI_Map::GetInstance().IsOffScreen(ship->x, ship->y, kSoundMargin))
        return;
    ++failSoundsPlayed;
    if (GUI_Sounds* sounds = GUI_BattleGUI::GetInstance().GetSounds())
        sounds->PlayBattleSound(kFailSound, GUI_Sounds::BANK_SHIELDS, 1.0f, 64.0f, ship->x, ship->y);
}

void GUI_Shield::ShipScreenPoint(float& sx, float& sy) const
{
    ToScreen(ship->x, ship->y, sx, sy);
}

void GUI_Shield::Draw()
{
    if (!ship)
        return;
    const float dt = FrameTime();
    if (collapseState == INTACT)
        DrawIntact(dt);
    else if (collapseState == COLLAPSING)
        DrawCollapse(dt);
}

void GUI_Shield::DrawBubble(float sizeFactor, float t)
{
    if (!CanDraw())
        return;
    float sx, sy;
    ShipScreenPoint(sx, sy);
    // sizeFactor scales the full diameter (2 × radius), and t fades alpha from 64 at 0 to nothing
    // at 1; the bubble turns with the ship, and atan2 gives its heading back in degrees.
    bubble.SetSize(ZoomScale * 2.0f * radius * sizeFactor);
    bubble.SetAngle(std::atan2(ship->sine, ship->cosine) / kDegToRad);
    bubble.SetAlpha(static_cast<uint8_t>((1.0f - t) * 64.0f));
    bubble.Place(sx, sy);
    const TextureHandle texture = bubbleTexture.GetHandle();
    // The bubble is added as four quarter quads that share one texture, drawn additively.
    for (int i = 0; i < 4; ++i)
        QuadRunBatch::Shared().Add(texture, true, bubble.GetQuarter(i).m_vertices);
}

void GUI_Shield::DrawArcs(float dt)
{
    float sx, sy;
    ShipScreenPoint(sx, sy);
    const float side = ZoomScale * 2.0f * radius;
    const bool drawing = CanDraw();
    const TextureHandle blast = drawing ? arcTexture.GetHandle() : 0;
    const TextureHandle scroll = drawing ? scrollTexture.GetHandle() : 0;
    bool began = false;
    for (BlastArc& arc : arcs) {
        if (!arc.active)
            continue;
        // Arcs age even when they cannot be drawn, so they still expire on time.
        arc.age += dt;
        const float p = std::clamp(arc.age / kArcMs, 0.0f, 1.0f);
        if (p >= 1.0f) {
            arc.active = 0;
            continue;
        }
        if (!drawing)
            continue;
        arc.sprite.SetSize(side, side);
        arc.sprite.SetAngle(arc.angle);
        arc.sprite.PlaceCentred(sx, sy);
        if (!arc.sprite.IsOnScreen())
            continue;
        // The masked batch is opened only for the first visible arc, so a frame with none does no
        // Begin or End.
        if (!began) {
            MaskedQuadBatch::Shared().Begin(MaskedQuadBatch::ColourFromStage0, false);
            began = true;
        }
        ScreenVertex2 quad[4];
        float v0, v1;
        ArcSweepWindow(p, v0, v1);
        SetMaskedCorners(quad, arc.sprite.m_vertices, ArcAlphaByte(p), 0.0f, v0, 1.0f, v1);
        MaskedQuadBatch::Shared().Add(blast, scroll, quad);
    }
    if (began)
        MaskedQuadBatch::Shared().End();
}

void GUI_Shield::ArcSweepWindow(float p, float& v0, float& v1)
{
    // The bands of the scroll picture run outward through the arc as it
    // ages; the window stays inside the picture, which is not repeated.
    v0 = kSweepTravel * (1.0f - p);
    // The window keeps a height of 1 - kSweepTravel and slides from v0 = kSweepTravel at p = 0
    // down to v0 = 0 at p = 1.
    v1 = v0 + (1.0f - kSweepTravel);
}

uint8_t GUI_Shield::ArcAlphaByte(float p)
{
    // Linear fade: p of 0.5 gives 127.
    return static_cast<uint8_t>(std::clamp(1.0f - p, 0.0f, 1.0f) * 255.0f);
}

void GUI_Shield::ImpactSweep(float dt)
{
    const TextureHandle texture =
        CanDraw() ? GUI_PreloadedTextures::GetInstance().Get(GUI_PreloadedTextures::kShieldImpact)->GetHandle() : 0;
    bool drew = false;
    bool live = false;
    for (auto& impact : impacts) {
        if (!impact || !impact->active)
            continue;
        // Draw runs before the ||, so every live impact ages whatever the earlier ones returned.
        drew = impact->Draw(dt, texture) || drew;
        live = live || impact->active;
    }
    // When no impact drew or stays live, the flag drops and DrawIntact stops calling this.
    impactsShowing = (drew || live) ? 1 : 0;
}

void GUI_Shield::DrawIntact(float dt)
{
    BatchScope scope;
    bool arcsDrawn = false;
    // The flash draws only while the shield is up, and arcs join it only with shaders on.
    if (flashing && up) {
        flashTimer += dt;
        const float t = std::clamp(flashTimer / kFlashMs, 0.0f, 1.0f);
        if (t >= 1.0f) {
            flashing = 0;
        } else {
            DrawBubble(1.0f, t);
            if (GUI_BattleGUI::GetInstance().shadersOn) {
                DrawArcs(dt);
                arcsDrawn = true;
            }
        }
    }
    // Arcs age even while none shows, so an old one never comes back.
    if (!arcsDrawn) {
        for (BlastArc& arc : arcs)
            if (arc.active && (arc.age += dt) >= kArcMs)
                arc.active = 0;
    }
    if (impactsShowing)
        ImpactSweep(dt);
}

void GUI_Shield::DrawCollapse(float dt)
{
    collapseTimer += dt;
    // Past kCollapseMs the shield is COLLAPSED for good, and later frames draw nothing.
    if (collapseTimer > kCollapseMs) {
        collapseState = COLLAPSED;
        return;
    }
    const float t = std::clamp(collapseTimer / kCollapseMs, 0.0f, 1.0f);
    BatchScope scope;
    // The bubble shrinks while it fades: at half time it is half size with alpha 32.
    DrawBubble(1.0f - t, t);
    const TextureHandle texture =
        CanDraw() ? GUI_PreloadedTextures::GetInstance().Get(GUI_PreloadedTextures::kShieldCollapse)->GetHandle() : 0;
    // Every spark updates each frame; those still waiting, or done, draw nothing.
    for (int i = 0; i < sparkCount; ++i)
        sparks[i].Update(dt, texture);
}
