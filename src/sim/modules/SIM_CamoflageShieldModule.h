#pragma once
#include "sim/modules/SIM_ShipModule.h"

class ContentHold;
class GIniFile;

// A cloak: with full power the ship fades out when it has nothing to shoot
// at (or is hurt or withdrawing), stays hidden while the power lasts and fades
// back in when the power runs out or its weapons find a target.
class SIM_CamoflageShieldModule : public SIM_ShipModule {
public:
    enum CloakState { FADING_OUT = 0, CLOAKED = 1, FADING_IN = 2, VISIBLE = 3 };
    static constexpr float kFadeTime = 3000.0f;

    explicit SIM_CamoflageShieldModule(const SIM_ShipModuleType* type);

    void Think() override;
    void Update() override;
    void ApplyScenarioRules() override;

    // Frame step with an explicit battle time (Update uses the battle screen's).
    void Advance(float frameTime);

    // A full charge in seconds of battle time (the rates are per millisecond):
    // how long the ship stays hidden, and how long in sight it takes to fill.
    static float HiddenSeconds(float maxPower, float consumptionRate)
    {
        return consumptionRate > 0.0f ? maxPower / consumptionRate / 1000.0f : 0.0f;
    }
    static float RefillSeconds(float maxPower, float rechargeRate)
    {
        return rechargeRate > 0.0f ? maxPower / rechargeRate / 1000.0f : 0.0f;
    }

    // A cloak's three numbers as a battle needs them together, held as its
    // type is read (each move noted in `hold`): a charge to hide on; a
    // refill of kMinRefillSeconds to kMaxRefillSeconds, so that it fills at
    // all and its weapons, which choose a target every 2 s, have found one in
    // sight before it can hide again; and a charge spent no slower than it
    // fills, so that it runs out and the ship is seen at least as long as it
    // hides. Otherwise a ship could hide for good with its weapons off, and
    // two such ships never fight.
    static constexpr float kLeastCharge = 1.0f;
    static constexpr float kMinRefillSeconds = 5.0f;
    static constexpr float kMaxRefillSeconds = 600.0f;
    static void HoldNumbers(GIniFile& config, ContentHold& hold);

    int GetCloakState() const { return cloakState; }
    float GetVisibility() const { return visibility; }
    float GetShimmer() const { return shimmer; }
    float GetCloakPower() const { return cloakPower; }
    float GetMaxCloakPower() const { return maxCloakPower; }

    float visibility = 1.0f;
    int cloakState = VISIBLE;
    float maxCloakPower = 0.0f;
    float cloakPower = 0.0f;
    float rechargeRate = 0.0f;
    float consumptionRate = 0.0f;
    float fadeTimer = 0.0f;
    float shimmer = 0.0f;

private:
    float FadeFraction(float frameTime);
};
