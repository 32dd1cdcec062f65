/*
 * Drives a timed zoom of the campaign map onto one planet and back. ZoomTo records the current
 * view as the start, and as the saved view when idle, then computes a target rectangle around the
 * planet. Update, called each frame, moves from start to target over kDurationMs and applies each
 * step to the map; landing opens the planet's details. ZoomOut goes from target back to saved and
 * closes the planet's windows. RestoreTarget and LandWithoutWindow skip the animation, by snapping
 * or by jumping straight to target.
 */
#include "campaign/gui/GUI_MapZoomer.h"

#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/sim/SIM_Campaign.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

GUI_MapZoomer::GUI_MapZoomer(GUI_CampaignMap& map, const IClock* clock) : m_map(map), m_timer(clock) {}

float GUI_MapZoomer::CloseUpSpan(int screenHeight)
{
    // A 768-line screen gives 768 - 340 = 428 pixels, while any screen of 852 or more gives 512.
    return screenHeight < kShortScreen ? static_cast<float>(screenHeight - kShortScreenMargin) : kCloseUpSpan;
}

void GUI_MapZoomer::ZoomTo(GUI_Encounter* element)
{
    QLM_ASSERT(element);
    if (!element)
        return;
    // Asking again for the planet already zoomed onto is ignored, so its timer and moment are not
    // reset.
    if (element == targetElement && (state == ZOOMING_IN || state == ZOOMED_IN))
        return;
    targetElement = element;
    m_askedAt = GUI_WindowManager::GetInstance().GetMoment();
    m_timer.Start();
    m_snap = false;
    const float w = m_map.ViewWidth();
    const float h = m_map.ViewHeight();
    // The view in map units is its pixel size divided by the zoom, starting at the map's origin.
    start = {m_map.originX, m_map.originY, m_map.originX + w / m_map.zoom, m_map.originY + h / m_map.zoom};
    // Only a zoom begun from idle records the view to return to, so going from planet to planet
    // still returns to the first view.
    if (state == IDLE)
        saved = start;
    state = ZOOMING_IN;
    const SIM_CampaignEncounter* e = element->GetEncounter();
    // A planet without a size would give an endless zoom; it is shown at the
    // largest zoom the wheel allows instead.
    const float span = CloseUpSpan(D3DEngine::GetInstance().GetScreenHeight());
    // A span of 512 over an icon size of 64 gives a zoom of 8.
    targetZoom = e->mapIconSize > 0.0f ? span / e->mapIconSize : m_map.maxZoom;
    const float cx = m_map.EncounterX(e);
    const float cy = m_map.EncounterY(e);
    const float hw = w * 0.5f / targetZoom;
    const float hh = h * 0.5f / targetZoom;
    // The target is centred on the planet, half a view wide and high each way at the target zoom.
    target = {cx - hw, cy - hh, cx + hw, cy + hh};
}

void GUI_MapZoomer::ZoomOut()
{
    // Only a finished zoom-in can zoom out; a call while zooming in is ignored.
    if (state != ZOOMED_IN)
        return;
    m_timer.Start();
    m_snap = false;
    state = ZOOMING_OUT;
    // It starts from target, where the zoomed-in state has held the view.
    start = target;
    target = saved;
    // The planet's windows go with the close-up: its details and its yard.
    CloseEncounterDetails();
    GUI_Shipyard::CloseOpen();
}

void GUI_MapZoomer::Apply(const Rect& r)
{
    m_map.ZoomToRect(r.left, r.top, r.right, r.bottom);
}

void GUI_MapZoomer::Update()
{
    if (state == IDLE)
        return;
    if (state == ZOOMED_IN) {
        // Re-applying the target each frame keeps the view locked on the planet.
        Apply(target);
        return;
    }
    m_timer.Update();
    // A snap takes t to 1, so this update lands at once.
    const double t = m_snap ? 1.0 : m_timer.GetTotalMs() / kDurationMs;
    if (t < 1.0) {
        const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
        Rect r;
        r.left = start.left + (target.left - start.left) * f;
        r.top = start.top + (target.top - start.top) * f;
        r.right = start.right + (target.right - start.right) * f;
        r.bottom = start.bottom + (target.bottom - start.bottom) * f;
        Apply(r);
        return;
    }
    Apply(target);
    m_snap = false;
    if (state == ZOOMING_IN) {
        state = ZOOMED_IN;
        // The details open with the moment the zoom was asked, so windows raised since then stay
        // in front of them.
        if (targetElement)
            ShowEncounterDetails(targetElement->GetEncounter(), m_askedAt);
    } else {
        state = IDLE;
    }
}

void GUI_MapZoomer::LandWithoutWindow()
{
    if (state != ZOOMING_IN)
        return;
    Apply(target);
    m_snap = false;
    state = ZOOMED_IN;
}

void GUI_MapZoomer::OpenWindowAsOfNow()
{
    if (state == ZOOMING_IN)
        m_askedAt = GUI_WindowManager::GetInstance().GetMoment();
}

bool GUI_MapZoomer::RestoreTarget(const std::string& encounterName)
{
    SIM_Campaign* campaign = m_map.GetCampaign();
    SIM_CampaignEncounter* e = campaign ? campaign->FindEncounterByName(encounterName) : nullptr;
    GUI_Encounter* view = m_map.FindView(e);
    if (!view)
        return false;
    // The same close view remembered again (the screen's entry, then the
    // load) is the zoom begun the first time: the windows reopened since
    // stay in front of the planet's window.
    const bool again = view == targetElement && (state == ZOOMING_IN || state == ZOOMED_IN);
    const uint64_t askedAt = m_askedAt;
    // Going idle first stops ZoomTo from ignoring the same planet. It also makes the current view
    // the one to return to.
    state = IDLE;
    ZoomTo(view);
    m_snap = true;
    if (again)
        m_askedAt = askedAt;
    return true;
}
