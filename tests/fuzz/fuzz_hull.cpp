// A mutated hull file through the hull reader.
#include "FuzzContent.h"
#include "FuzzFiles.h"
#include "sim/SIM_ShipHull.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shared content is loaded on the first input only.
    LoadContentOnce();
    const std::string path = FuzzFile("hull.txt", data, size);
    SIM_ShipHull hull;
    hull.Read(path);
    // Any NaN or infinity in the cost or size aborts.
    if (!std::isfinite(hull.cost) || !std::isfinite(hull.GetWidth()) || !std::isfinite(hull.GetHeight()))
        abort();
    // Every size and place within what it means, every list within its bound.
    if (hull.GetWidth() < 0.0f || hull.GetWidth() > kMaxPictureSize || hull.GetHeight() < 0.0f ||
        hull.GetHeight() > kMaxPictureSize || hull.GetSlotCount() > static_cast<int>(SIM_ShipHull::kMaxHullLines))
        abort();
    // Each of the six lists may hold at most kMaxHullLines entries.
    for (const auto* list : {&hull.GetEngineGlows(), &hull.GetPulseGlows(), &hull.GetContrails(),
                             &hull.GetRunningLights(), &hull.GetExplosions(), &hull.GetHulks()})
        if (list->size() > SIM_ShipHull::kMaxHullLines)
            abort();
    // Both coordinates of each slot are bounded by half the width: width 80 allows -40 to 40; the
    // negated test also aborts on NaN.
    const float half = hull.GetWidth() * 0.5f;
    for (int i = 0; i < hull.GetSlotCount(); ++i) {
        const SIM_ShipHull::Slot* slot = hull.GetSlot(i);
        if (!(std::fabs(slot->x) <= half) || !(std::fabs(slot->y) <= half))
            abort();
    }
    return 0;
}
