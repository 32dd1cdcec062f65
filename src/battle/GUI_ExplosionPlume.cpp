/*
 * Drives the burning plumes thrown out when a ship dies. SpawnPlumes fans a ring of plumes around
 * a point and makes each a child of the ship's visual. Each plume's Draw moves it along a curving
 * path that slows to a stop over its life, and feeds its position, rate and fading alpha to its
 * smoke and burn emitters. Every plume adds itself to a shared list when built and leaves it when
 * destroyed, so PurgeFinishedPlumes and ClearPlumes delete plumes straight from that list.
 */
#include "battle/GUI_ExplosionPlume.h"

#include <algorithm>
#include <cmath>

#include "battle/EffectDrawing.h"
#include "battle/GUI_ParticleEmmiter.h"
#include "battle/GUI_Ship.h"
#include "battle/VisualRandom.h"
#include "battle/VisualStep.h"

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

GInstanceList<GUI_ExplosionPlume>& List()
{
    // The list is made on first use and never deleted, so it outlives the static destructors.
    static auto* list = NewReservedInstanceList<GUI_ExplosionPlume>(64);
    return *list;
}

// Wraps by one turn only, so an input must lie in [-360, 720): 370 gives 10 and -10 gives 350.
float Wrap360(float a)
{
    if (a >= 360.0f)
        a -= 360.0f;
    if (a < 0.0f)
        a += 360.0f;
    return a;
}

} // namespace

const std::vector<GUI_ExplosionPlume*>& GetPlumes()
{
    return List().Items();
}

GUI_ExplosionPlume::GUI_ExplosionPlume(float f, float h, float px, float py)
    : x(px), y(py), heading(h)
{
    layer = 2;
    minZoom = 0.0f;
    // Smaller plumes need a closer zoom: a draw of 0.5 gives scale 0.725, below 1, so minZoom is 4
    // - 2.9 = 1.1.
    scale = VisualFloat() * 0.95f + 0.25f;
    if (scale < 1.0f)
        minZoom = 4.0f - scale * 4.0f;
    maxZoom = -1.0f;
    const float k = VisualFloat() * 0.8f + 0.4f;
    // startSpeed is kept so Draw can ease speed down linearly from it over the life.
    startSpeed = speed = k * f * scale;
    // turn is the total swing of the heading in degrees over the whole life, and it grows with the
    // same k as the speed.
    turn = VisualRange(-k * 69.5f, k * 69.5f);
    // Life in ms: a draw of 0.5 gives 2800, and at scale 0.725 that becomes 2030.
    life = (VisualFloat() * 1000.0f - 500.0f + 2800.0f) * scale;
    delay = VisualFloat() * 300.0f;
    smoke.reset(GUI_ParticleEmmiter::Create("plume", x, y, 0.0f, 0.0f));
    burn.reset(GUI_ParticleEmmiter::Create("plumeburn", x, y, 0.0f, 0.0f));
    smoke->scale = scale;
    burn->scale = scale;
    List().Add(this);
}

GUI_ExplosionPlume::~GUI_ExplosionPlume()
{
    List().Remove(this);
    if (parent)
        parent->RemoveFromParent(this);
}

// Only the smoke emitter decides the end; the burn emitter is not consulted.
bool GUI_ExplosionPlume::IsFinished() const
{
    return !smoke->IsActive();
}

void GUI_ExplosionPlume::Draw()
{
    const float ms = VisualStep::Current().ms;
    elapsed += ms;
    if (!started) {
        // Until the delay has passed nothing moves or draws. Subtracting it makes elapsed count
        // from the start of motion.
        if (!(elapsed > delay))
            return;
        started = 1;
        elapsed -= delay;
    }
    // t runs from 0 to 1 over the life; a life of zero or less jumps straight to the end.
    const float t = life > 0.0f ? std::clamp(elapsed / life, 0.0f, 1.0f) : 1.0f;
    speed = std::max(startSpeed * (1.0f - t), 0.0f);
    // The heading sweeps from heading to heading + turn. With x along sin and y against cos,
    // heading 0 points up the screen.
    const float h = Wrap360(heading + turn * t) * kDegToRad;
    x += std::sin(h) * speed * ms;
    y -= std::cos(h) * speed * ms;
    smoke->x = burn->x = x;
    smoke->y = burn->y = y;
    // When UpdateLodAlpha reports false the emitters are only updated, not drawn, so they keep
    // ageing towards IsFinished.
    if (!UpdateLodAlpha()) {
        smoke->Update();
        burn->Update();
        return;
    }
    // Emission rate and alpha both fall with t, so the plume has faded out by the end of its life.
    const float a = (1.0f - t) * lodAlpha;
    smoke->rateScale = burn->rateScale = 1.0f - t;
    smoke->alphaScale = burn->alphaScale = a;
    smoke->Draw();
    burn->Draw();
}

int PlumeBaseCount(float shipSize)
{
    // The width is truncated, then an eighth is taken and truncated again: 50 gives 6, and
    // anything under 8 gives 0.
    return static_cast<int>(static_cast<float>(static_cast<int>(shipSize)) * 0.125f);
}

void SpawnPlumes(GUI_Ship* parent, float x, float y)
{
    if (!parent || !parent->GetShip())
        return;
    const float size = parent->GetHullWidth();
    float b = VisualFloat() * 360.0f;
    const int base = PlumeBaseCount(size);
    // This adds from 0 to base/3 - 1 plumes; the max keeps the modulo off zero. A base of 6 gives
    // 6 or 7.
    const int count = base + VisualInt() % std::max(1, base / 3);
    // With a base of 0 the modulo by 1 adds nothing, so hulls narrower than 8 spawn no plumes.
    if (count < 1)
        return;
    // Plumes are spread evenly from a random start b, and each is jittered by up to two thirds of
    // a step either way.
    const float step = 360.0f / static_cast<float>(count);
    const float jitter = step / 1.5f;
    for (int i = 0; i < count; ++i) {
        const float h = Wrap360(b + VisualRange(-jitter, jitter));
        auto* plume = new GUI_ExplosionPlume(0.125f, h, x, y);
        // The ring is split between two of the parent's layers.
        plume->layer = (i % 2 == 0) ? 0 : 2;
        parent->AddChild(plume);
        b += step;
        if (b >= 360.0f)
            b -= 360.0f;
    }
    parent->UpdateEmptyLayers();
}

void PurgeFinishedPlumes()
{
    auto& list = List();
    // The index advances only for a kept plume, because deleting one removes it from the list and
    // shifts the later ones down.
    for (size_t i = 0; i < list.size();) {
        GUI_ExplosionPlume* plume = list[i];
        // A plume whose ship visual is gone is never drawn again.
        if (plume->IsFinished() || !plume->GetParent())
            delete plume; // leaves the list
        else
            ++i;
    }
}

void ClearPlumes()
{
    List().DestroyAll();
}
