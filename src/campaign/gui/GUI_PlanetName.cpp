/*
 * Draws a planet's name plate on the campaign map: a filled, framed box around the encounter's
 * name, centred on the planet view. The constructor measures the text once in the 16-point font.
 * Draw reads the map's zoom every frame and fades the plate as the map zooms out, but keeps it
 * fully opaque while the pointer is over the planet. Colours follow ownership: greenish for the
 * player's planets, reddish for others.
 */
#include "campaign/gui/GUI_PlanetName.h"

#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/GRect.h"
#include "engine/LibText.h"

#include <algorithm>

GUI_PlanetName::GUI_PlanetName(const GUI_Encounter& view) : m_view(view)
{
    m_text = GetString(view.GetEncounter()->guiname.c_str());
    LibText& text = LibText::GetInstance();
    if (text.IsInitialised()) {
        text.SetFont("zekton16.dds", 16.0f);
        // The extra 8 pixels give the plate 4 pixels of margin on each side of the text, since the
        // box starts 4 pixels left of x0.
        m_width = text.GetTextWidth(m_text) + 8;
    }
}

// Alpha stays full up to zoom 5, then falls linearly to zero at zoom 15; for example zoom 10 gives
// half of kFullAlpha. An unselectable planet is capped at kDimmedMaxAlpha, but a zero result stays
// zero so the plate is hidden.
int GUI_PlanetName::AlphaAt(float zoom, bool selectable)
{
    int a = kFullAlpha;
    if (zoom > 5.0f)
        a = static_cast<int>(std::clamp(1.0f - (zoom - 5.0f) / 10.0f, 0.0f, 1.0f) * kFullAlpha);
    if (a <= 0)
        return 0;
    return selectable ? a : std::min(a, kDimmedMaxAlpha);
}

void GUI_PlanetName::Draw()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    if (!map)
        return;
    // The planet under the pointer shows its plate lit, at any zoom.
    const bool lit = m_view.IsPointed();
    const auto a = static_cast<uint32_t>(lit ? kFullAlpha : AlphaAt(map->zoom, m_view.selectable));
    if (a == 0)
        return;
    const bool player = m_view.IsPlayerOwned();
    const uint32_t textColour = (a << 24) | (player ? 0xDCFFDCu : 0xFFDCDCu);
    // The colours are ARGB words with alpha in the top byte; the background and frame use half the
    // text's alpha unless the plate is lit.
    const uint32_t back = lit ? a : a / 2;
    const uint32_t fill = (back << 24) | (player ? 0x004200u : 0x420000u);
    const uint32_t edge = lit ? (player ? 0x30C030u : 0xC03030u) : (player ? 0x108410u : 0x841010u);
    const uint32_t frame = (back << 24) | edge;
    const float x0 = m_view.CentreX() - m_width * 0.5f;
    const float y0 = m_view.CentreY() - 12.0f;
    // The box reaches 4 pixels above the text top and 22 below it, enough for one 16-point line
    // with padding.
    GRect box{static_cast<int>(x0 - 4), static_cast<int>(y0 - 4), static_cast<int>(x0 - 4 + m_width),
              static_cast<int>(y0 + 22)};
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.FillRect(box, fill);
    engine.DrawRectFrame(box, frame);
    LibText::GetInstance().SetText(0, m_text, x0, y0, textColour, 0.0f);
}
