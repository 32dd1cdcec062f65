/*
 * Floating ship-name labels, at most one per ship through ForShip, held in two static registries:
 * a list of all live labels and a map from ship to label. ForShip creates a label on first request
 * and sizes it to the measured name. ShowAt marks the label to be drawn centred on a point.
 * DrawAll draws each marked label once and clears its mark, so a label must be shown again every
 * frame to stay on screen. ForgetShip and ForgetAll destroy labels, and each label's destructor
 * removes it from both registries.
 */
#include "battle/hud/GUI_ShipNameOverlay.h"

#include <algorithm>
#include <unordered_map>

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/LibText.h"
#include "gui/GUI_FrameDrawing.h"
#include "sim/SIM_Ship.h"

namespace {
GInstanceList<GUI_ShipNameOverlay>& Labels()
{
    static GInstanceList<GUI_ShipNameOverlay> labels;
    return labels;
}
std::unordered_map<const SIM_Ship*, GUI_ShipNameOverlay*>& ByShip()
{
    static std::unordered_map<const SIM_Ship*, GUI_ShipNameOverlay*> byShip;
    return byShip;
}
constexpr float kFontSize = 16.0f;
} // namespace

GUI_ShipNameOverlay::GUI_ShipNameOverlay(const SIM_Ship* ship) : m_ship(ship)
{
    // A null ship gives an empty name, which the width assertion below does not expect.
    m_text = ship ? ship->name : std::string();
    LibText& text = LibText::GetInstance();
    // The font is set before measuring, so the width matches the font DrawAll draws with.
    text.SetFont("zekton16.dds", kFontSize);
    const int measured = text.GetTextWidth(m_text);
    QLM_ASSERT(measured > 0);
    // The box is the text width plus padding: an 80 px name is 80 + kPadding wide.
    SetSize(static_cast<float>(measured + kPadding), static_cast<float>(kHeight));
    Labels().Add(this);
}

GUI_ShipNameOverlay::~GUI_ShipNameOverlay()
{
    Labels().Remove(this);
    auto it = ByShip().find(m_ship);
    // The entry is erased only if it points at this label, so a label that was never mapped leaves
    // another label's entry alone.
    if (it != ByShip().end() && it->second == this)
        ByShip().erase(it);
}

GUI_ShipNameOverlay* GUI_ShipNameOverlay::ForShip(const SIM_Ship* ship)
{
    if (!ship)
        return nullptr;
    auto it = ByShip().find(ship);
    if (it != ByShip().end())
        return it->second;
    // The registries own the new label. Only ForgetShip or ForgetAll deletes it.
    auto* label = new GUI_ShipNameOverlay(ship);
    ByShip()[ship] = label;
    return label;
}

void GUI_ShipNameOverlay::ShowAt(float x, float y)
{
    QLM_ASSERT(width > kPadding && height > 0);
    m_shown = true;
    // Centred on the point: a width of 100 at x = 500 gives left = 450.
    const int l = static_cast<int>(x) - width / 2;
    const int t = static_cast<int>(y) - height / 2;
    left = l;
    top = t;
    right = l + width;
    bottom = t + height;
}

void GUI_ShipNameOverlay::Draw()
{
    DrawNamedFrame("tooltip.dds", 8.0f, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    LibText& text = LibText::GetInstance();
    text.SetText(TEXT_ALIGN_CENTRE, m_text, static_cast<float>(left), static_cast<float>(top), 0xFFFFFFFFu,
                 static_cast<float>(width));
    text.Render(-1);
    // The mark lasts one frame, so an unrefreshed label disappears.
    m_shown = false;
}

void GUI_ShipNameOverlay::DrawAll()
{
    // The font is set once, and only if some label will be drawn. Draw relies on it being set.
    bool fontSet = false;
    for (GUI_ShipNameOverlay* label : Labels()) {
        if (!label->m_shown)
            continue;
        if (!fontSet) {
            LibText::GetInstance().SetFont("zekton16.dds", kFontSize);
            fontSet = true;
        }
        label->Draw();
    }
}

void GUI_ShipNameOverlay::ForgetAll()
{
    Labels().DestroyAll();
    // Clears any map entries left after DestroyAll.
    ByShip().clear();
}

void GUI_ShipNameOverlay::ForgetShip(const SIM_Ship* ship)
{
    // A null or unknown ship does nothing.
    auto it = ByShip().find(ship);
    if (it != ByShip().end())
        delete it->second; // its destructor leaves both lists
}

const std::vector<GUI_ShipNameOverlay*>& GUI_ShipNameOverlay::GetAll()
{
    return Labels().Items();
}
