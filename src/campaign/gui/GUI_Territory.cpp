/*
 * Draws a tinted territory disc under each encounter on the campaign map, fading it out as the map
 * zooms in. Every instance joins one shared list on construction and leaves it on destruction,
 * which is how RefreshAllColours and DrawAll reach them all. Each disc's colour follows whether
 * its view is player-owned.
 */
#include "campaign/gui/GUI_Territory.h"

#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "engine/D3DEngine.h"
#include "engine/GInstanceList.h"

#include <algorithm>

namespace {
GInstanceList<GUI_Territory>& List()
{
    static GInstanceList<GUI_Territory> list;
    return list;
}
constexpr uint32_t kPlayerRGB = 0x5FFF5Fu;
constexpr uint32_t kOtherRGB = 0xFF5F5Fu;
} // namespace

GUI_Territory::GUI_Territory(const GUI_Encounter& view) : m_view(view)
{
    m_sprite.SetTexture("territory.dds");
    // The radius is fixed at construction, so a later change to the icon size is not picked up.
    m_radius = view.GetEncounter()->mapIconSize * kRadiusPerIconSize;
    List().Add(this);
    RefreshColour();
}

GUI_Territory::~GUI_Territory()
{
    List().Remove(this);
}

void GUI_Territory::RefreshColour()
{
    m_rgb = m_view.IsPlayerOwned() ? kPlayerRGB : kOtherRGB;
}

int GUI_Territory::AlphaAt(float zoom, bool selectable)
{
    const float f = std::clamp((zoom - kFadeStartZoom) * kFadePerZoom, 0.0f, 1.0f);
    // Linear fade: alpha is full below kFadeStartZoom and reaches zero once the clamped factor
    // hits 1.
    const int a = kFullAlpha - static_cast<int>(f * kFullAlpha);
    if (a <= 0)
        return 0;
    // Encounters that cannot be selected are drawn at half strength.
    return selectable ? a : a / 2;
}

void GUI_Territory::Draw()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    if (!map)
        return;
    const float f = std::clamp((map->zoom - kFadeStartZoom) * kFadePerZoom, 0.0f, 1.0f);
    // Same fade test as AlphaAt, done first so a fully faded disc skips sprite placement.
    if (kFullAlpha - static_cast<int>(f * kFullAlpha) <= 0)
        return;
    const float size = 2.0f * m_radius * map->zoom;
    m_sprite.SetSize(size, size);
    m_sprite.PlaceCentred(m_view.CentreX(), m_view.CentreY());
    if (!m_sprite.IsOnScreen())
        return;
    const uint32_t a = static_cast<uint32_t>(AlphaAt(map->zoom, m_view.selectable));
    // Alpha goes in the top byte, over the 24-bit owner colour.
    m_sprite.SetColour((a << 24) | m_rgb);
    m_sprite.Draw();
}

void GUI_Territory::RefreshAllColours()
{
    for (GUI_Territory* t : List())
        t->RefreshColour();
}

void GUI_Territory::DrawAll()
{
    // Blend state is set once for the whole pass rather than once per disc.
    D3DEngine::GetInstance().SetNormalBlend();
    for (GUI_Territory* t : List())
        t->Draw();
}
