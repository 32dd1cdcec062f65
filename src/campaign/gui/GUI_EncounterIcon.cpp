/*
 * Draws one facility or fleet icon beside a planet view, fading between a small sprite-sheet icon
 * when zoomed out and a framed large picture when zoomed in. Draw reads the map's zoom each time
 * and derives both alphas from it, so no fade state carries over between frames. SetFacility must
 * run before a facility icon has pictures or a tooltip.
 */
#include "campaign/gui/GUI_EncounterIcon.h"

#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_WindowManager.h"
#include "gui/GUI_Tooltip.h"

#include <algorithm>

GUI_EncounterIcon::GUI_EncounterIcon()
{
    m_frame.SetTexture("encounter_icon.dds");
    swallowsClicks = false;
    raisesOnClick = false;
    claimsMouse = false;
}

GUI_EncounterIcon::~GUI_EncounterIcon() = default;

// Zero at or below kFadeStartZoom, then rising linearly to 1 over kFadeSpan of zoom; halfway
// through the span it is 0.5, and the small icon takes the rest.
float GUI_EncounterIcon::LargeAlpha(float zoom)
{
    if (zoom <= kFadeStartZoom)
        return 0.0f;
    return std::clamp((zoom - kFadeStartZoom) / kFadeSpan, 0.0f, 1.0f);
}

void GUI_EncounterIcon::SetFacility(SIM_CampaignFacility* facility)
{
    QLM_ASSERT(facility && facility->GetType());
    // Invalid input is asserted and then ignored, leaving the icon as it was.
    if (!facility || !facility->GetType())
        return;
    m_facility = facility;
    const SIM_CampaignFacilityType* type = facility->GetType();
    // "0" marks a type without a large picture: only its frame shows close up.
    if (!type->hideficon.empty() && type->hideficon != "0")
        m_large.SetTexture(type->hideficon);
    m_small.SetTexture("encounter_icons.dds");
    // Frames are clamped into the 16-frame sheet: an iconId of 20 uses frame 15, and a negative
    // one uses frame 0.
    m_small.SetFrame(std::clamp(type->iconId, 0, 15), 16);
    if (type->facilityClass == SIM_CampaignFacilityType::FACTORY)
        m_extraLine = GetString("CAMPAIGN_FACTORY_TOOLTIP_EXTRA");
    else if (type->facilityClass == SIM_CampaignFacilityType::ACADEMY)
        m_extraLine = GetString("CAMPAIGN_ACADEMY_TOOLTIP_EXTRA");
    // The tooltip starts as just the type's name; RefreshTooltip adds the extra line for factories
    // and academies.
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString(type->guiName.c_str()), 20);
    RefreshTooltip();
}

// Rebuilt from scratch on each call, and only for factory and academy facilities. The stock line
// appears only on the player's planets: current stock and per-turn yield, truncated to whole
// numbers, read like 12 / 5 followed by the extra text.
void GUI_EncounterIcon::RefreshTooltip()
{
    if (kind != FACILITY || !m_facility)
        return;
    const SIM_CampaignFacilityType* type = m_facility->GetType();
    const bool factory = type->facilityClass == SIM_CampaignFacilityType::FACTORY;
    if (!factory && type->facilityClass != SIM_CampaignFacilityType::ACADEMY)
        return;
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString(type->guiName.c_str()), 20);
    const SIM_CampaignEncounter* e = m_facility->GetEncounter();
    if (e && e->territory == SIM_CampaignEncounter::PLAYER) {
        const int current = static_cast<int>(factory ? m_facility->GetCurrentCash() : m_facility->GetCurrentCrew());
        const int perTurn = static_cast<int>(type->attributes.GetValue(factory ? "cash_per_turn" : "crew_per_turn"));
        m_tooltip->AddLine(StrFormat("%d / %d  %s", current, perTurn, m_extraLine.c_str()));
    }
}

bool GUI_EncounterIcon::IsPointed() const
{
    return HasPointer() && !GUI_Cursor::GetInstance().GetDraggedWindow();
}

void GUI_EncounterIcon::Update()
{
    GUI_WindowBase::Update();
    if (IsPointed()) {
        // Facility and fleet icons take a click (and fleets a drag).
        GUI_Cursor::GetInstance().SetHand();
        if (m_tooltip)
            m_tooltip->CheckShowTime(*this);
    }
}

// Follows the map's fleet or facility layer toggle; with no map the small icon always shows.
bool GUI_EncounterIcon::SmallShown() const
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    if (!map)
        return true;
    return map->show[kind == FLEET ? GUI_CampaignMap::LAYER_FLEETS : GUI_CampaignMap::LAYER_FACILITIES];
}

void GUI_EncounterIcon::Draw()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    const float z = map ? map->zoom : 1.0f;
    m_largeAlpha = LargeAlpha(z);
    m_smallAlpha = 1.0f - m_largeAlpha;
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    const float w = static_cast<float>(right - left);
    const float h = static_cast<float>(bottom - top);
    // Under the pointer the icon lights, as the hand says it takes a click.
    const bool lit = IsPointed();
    if (m_largeAlpha > 0.0f) {
        m_frame.SetSize(w, h);
        m_frame.PlaceCentred(cx, cy);
        if (m_frame.IsOnScreen()) {
            // An unselectable icon is capped at kUnselectableAlpha. The alpha goes into the top
            // byte over white, so 0.5 gives 127 and the colour 0x7FFFFFFF.
            const float a = selectable ? m_largeAlpha : std::min(m_largeAlpha, kUnselectableAlpha);
            const uint32_t colour = (static_cast<uint32_t>(a * 255.0f) << 24) | 0xFFFFFFu;
            m_frame.SetColour(colour);
            m_frame.Draw();
            if (lit)
                DrawSpriteLit(m_frame);
            if (showLargeIcon && !m_large.GetTextureName().empty()) {
                // The large picture fills three quarters of the frame and takes the same colour.
                m_large.SetSize(w * 0.75f, h * 0.75f);
                m_large.PlaceCentred(cx, cy);
                m_large.SetColour(colour);
                BeforeLargeIcon();
                m_large.Draw();
                AfterLargeIcon();
            }
        }
    }
    // With its layer hidden, neither the small icon nor the tooltip below it is drawn.
    if (!SmallShown())
        return;
    if (m_smallAlpha > 0.0f && showLargeIcon) {
        const float a = selectable ? m_smallAlpha : std::min(m_smallAlpha, kUnselectableAlpha);
        m_small.SetSize(w, h);
        m_small.PlaceCentred(cx, cy);
        m_small.SetColour((static_cast<uint32_t>(a * 255.0f) << 24) | 0xFFFFFFu);
        m_small.Draw();
        if (lit)
            DrawSpriteLit(m_small);
    } else if (m_tooltip) {
        m_tooltip->Draw();
    }
}
