#include "sim/SIM_RadiationManager.h"

#include <algorithm>
#include <cmath>

#include "sim/SIM_BattleEffects.h"
#include "sim/SIM_Ship.h"
#include "sim/SIM_ShipVisual.h"

namespace {

// A dose burns only with damage and a decay above 0: one of 0 would burn
// nothing and go, and a negative decay would burn every other think.
bool Burns(float damage, float decay)
{
    return std::isfinite(damage) && std::isfinite(decay) && damage > 0.0f && decay > 0.0f;
}

} // namespace

void SIM_RadiationManager::AddRadiation(float damage, float decay)
{
    if (!Burns(damage, decay))
        return;
    doses.push_back({damage * decay, decay, true});
}

float SIM_RadiationManager::BurnTotal(float damage, float decay)
{
    if (!Burns(damage, decay))
        return 0.0f;
    float total = 0.0f;
    float amount = damage * decay;
    for (;;) {
        if (amount > 0.0f)
            total += amount;
        amount *= decay;
        if (amount < kMinDose || !(decay < 1.0f))
            return total;
    }
}

void SIM_RadiationManager::Step()
{
    if (!ship)
        return;
    float total = 0.0f;
    for (Dose& dose : doses) {
        if (!dose.active)
            continue;
        if (dose.amount > 0.0f && !ship->IsDead())
            ship->ApplyHullDamage(dose.amount);
        total += dose.amount;
        dose.amount *= dose.decay;
        // A decay of 1 or more would burn for ever.
        if (dose.amount < kMinDose || !(dose.decay < 1.0f))
            dose.active = false;
    }
    if (total > 0.0f) {
        const SIM_ShipModule::Point* point = ship->NextTargetPoint();
        if (!lastEffectPoint)
            lastEffectPoint = point;
        SIM_BattleEffects::Get().ShowRadiation(ship, point ? point->x : 0.0f, point ? point->y : 0.0f,
                                               lastEffectPoint->x, lastEffectPoint->y, total);
        // The burn shows as a hit without a direction where the glow was; the
        // battle decides its glare (and push) as for any hit, screen or not.
        if (SIM_ShipVisual* visual = ship->GetVisual())
            visual->ShowHitEffects(ship->DamageLocationAt(lastEffectPoint), total, 0.0f, 0.0f);
        lastEffectPoint = point;
    }
    doses.erase(std::remove_if(doses.begin(), doses.end(), [](const Dose& d) { return !d.active; }), doses.end());
}
