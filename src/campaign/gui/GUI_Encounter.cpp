/*
 * Draws and handles each planet view on the campaign map. Every view adds itself to a shared list
 * on construction and leaves it on destruction. The static DrawAll walks that list once per frame
 * and draws pictures, indicators, icon rows and names in fixed layers. Position and size come from
 * the map's camera through Refresh and LayOut, which must run again after the zoom changes. Icon
 * rows are rebuilt from the encounter's facilities and fleets by RebuildIcons, deferred through
 * the dirty flag until DrawAll. A fleet icon let go over a planet reaches DropFleet, which turns
 * it into a move or attack order and saves progress.
 */
#include "campaign/gui/GUI_Encounter.h"

#include "sim/SIM_Options.h"
#include "campaign/gui/GUI_CampaignAttackArrow.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_EncounterIcon.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_PlanetIndicator.h"
#include "campaign/gui/GUI_PlanetName.h"
#include "campaign/gui/GUI_PlayerFleetIcon.h"
#include "campaign/gui/GUI_Territory.h"
#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignBattleManager.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/Effect.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GInstanceList.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_WindowManager.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"

#include <algorithm>
#include <cmath>

namespace {
// Built on first use, so it exists whenever a view is constructed; the constructor adds and the
// destructor removes each view, keeping the list equal to the live views.
GInstanceList<GUI_Encounter>& List()
{
    static GInstanceList<GUI_Encounter> list;
    return list;
}

// An encounter with no AI counts as threat 0, so the tooltip shows 0.00% instead of reading
// through a null pointer.
float Threat(const SIM_CampaignEncounter* e)
{
    return e->ai ? e->ai->threat.value : 0.0f;
}
} // namespace

// Shared by every view; null until SetPlanetShader is given an effect.
Effect* GUI_Encounter::s_planetShader = nullptr;

void GUI_Encounter::SetPlanetShader(Effect* effect)
{
    s_planetShader = effect;
}

Effect* GUI_Encounter::GetPlanetShader()
{
    return s_planetShader;
}

// Order matters here: the labels are read before RefreshTooltip, which formats them, and the empty
// tooltip must exist first because RefreshTooltip does nothing while it is null. The size is icon
// size times zoom, so 32 at zoom 2 gives a 64-pixel square; with no map the zoom counts as 1.
GUI_Encounter::GUI_Encounter(SIM_CampaignEncounter* encounter) : m_encounter(encounter)
{
    QLM_ASSERT(encounter);
    List().Add(this);
    UpdateTexture();
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    m_size = encounter->mapIconSize * (map ? map->zoom : 1.0f);
    SetSize(m_size, m_size);
    m_sprite.SetSize(m_size, m_size);
    RebuildIcons();
    LayOut();
    m_loyaltyLabel = GetString("ENCOUNTER_TOOLTIP_LOYALTY");
    m_threatLabel = GetString("ENCOUNTER_TOOLTIP_THREAT");
    m_tooltip = std::make_unique<GUI_Tooltip>("", 30);
    RefreshTooltip();
    m_territory = std::make_unique<GUI_Territory>(*this);
    m_name = std::make_unique<GUI_PlanetName>(*this);
    swallowsClicks = false;
    raisesOnClick = false;
    claimsMouse = false;
    SetName("CampaignEncounter");
}

// This view owns its icon windows through its two vectors and deletes them here; it then leaves
// the shared list, so Find and DrawAll no longer see it.
GUI_Encounter::~GUI_Encounter()
{
    DeleteIcons();
    List().Remove(this);
}

const std::vector<GUI_Encounter*>& GUI_Encounter::GetAll()
{
    return List().Items();
}

// Linear scan of the live views; the first view of that encounter wins.
GUI_Encounter* GUI_Encounter::Find(const SIM_CampaignEncounter* encounter)
{
    for (GUI_Encounter* v : List())
        if (v->m_encounter == encounter)
            return v;
    return nullptr;
}

bool GUI_Encounter::IsPlayerOwned() const
{
    return m_encounter->territory == SIM_CampaignEncounter::PLAYER;
}

void GUI_Encounter::UpdateTexture()
{
    // Runs every frame with the camera: the texture is looked up only when it changes.
    const bool player = IsPlayerOwned();
    // The player's planets always show their own picture, and so does every planet while a planet
    // shader is set. The texture is reloaded only when that choice flips or no texture is set yet,
    // as on the first call.
    const bool own = player || s_planetShader;
    if (own != m_showsOwnPicture || m_sprite.GetTextureName().empty()) {
        // Without the planet shader an unexplored world shows as the unknown picture.
        m_sprite.SetTexture(own ? m_encounter->GetIcon() : std::string("planet_unknown.dds"));
        m_showsOwnPicture = own;
    }
    // With the own picture, a selectable planet is opaque white, an unselectable player planet
    // half transparent and any other unselectable one dimmed. With the unknown picture, a
    // selectable planet is half transparent and an unselectable one dimmed.
    if (player || s_planetShader)
        m_sprite.SetColour(selectable ? 0xFFFFFFFFu : player ? 0x80FFFFFFu : kDimmed);
    else
        m_sprite.SetColour(selectable ? 0x80FFFFFFu : kDimmed);
}

// Empties both rows, so RebuildIcons and the destructor leave no stale pointers behind.
void GUI_Encounter::DeleteIcons()
{
    for (GUI_EncounterIcon* i : m_facilityIcons)
        delete i;
    m_facilityIcons.clear();
    for (GUI_PlayerFleetIcon* i : m_fleetIcons)
        delete i;
    m_fleetIcons.clear();
}

// Facility entries that are null or have no type get no icon, so the row may hold fewer icons than
// the encounter has entries. Every fleet here must already name this encounter as its location.
// LayOut runs at the end so the new icons take their places at once.
void GUI_Encounter::RebuildIcons()
{
    DeleteIcons();
    for (const auto& facility : m_encounter->facilities) {
        if (!facility || !facility->GetType())
            continue;
        auto* icon = new GUI_EncounterIcon();
        icon->SetFacility(facility.get());
        AddChild(icon);
        m_facilityIcons.push_back(icon);
    }
    for (SIM_CampaignFleet* fleet : m_encounter->fleets) {
        QLM_ASSERT(fleet->location == m_encounter);
        auto* icon = new GUI_PlayerFleetIcon(fleet);
        AddChild(icon);
        m_fleetIcons.push_back(icon);
    }
    LayOut();
}

void GUI_Encounter::LayOut()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    float cx = 0.0f;
    float cy = 0.0f;
    float z = 1.0f;
    if (map) {
        z = map->zoom;
        // The x centre is truncated to whole pixels while y is kept as it is; both are stored for
        // the disc test, the highlight and the picture's placement.
        cx = std::trunc(map->ToScreenX(map->EncounterX(m_encounter)));
        cy = map->ToScreenY(map->EncounterY(m_encounter));
    }
    m_centreX = cx;
    m_centreY = cy;
    // The square is built in whole pixels around the centre: a size of 64 at centre x 500 gives
    // left 468 and right 532.
    const int half = static_cast<int>(m_size) / 2;
    left = static_cast<int>(cx) - half;
    top = static_cast<int>(cy) - half;
    right = left + static_cast<int>(m_size);
    bottom = top + static_cast<int>(m_size);
    width = right - left;
    height = bottom - top;
    m_sprite.PlaceCentred((left + right) * 0.5f, (top + bottom) * 0.5f);

    // Facility icons are kFacilityIconPerZoom pixels per unit of zoom and fleet icons
    // kFleetIconScale times that. Each row is centred on the planet by starting half its total
    // width left of mid, so three facility icons of 16 start at mid - 24.
    const float s = z * kFacilityIconPerZoom;
    const float mid = (left + right) * 0.5f;
    // The facility row stands above the planet and the fleet row below it,
    // each moved in over the planet as far as a bar would cover it (a
    // planet the camera cannot centre, near the map's edge); a planet under
    // a bar takes its rows along.
    const float freeTop = map ? static_cast<float>(map->FreeTop()) : static_cast<float>(top) - s;
    // Without a map the facility row's band is exactly its natural place, so RowInBand leaves that
    // row above the planet.
    const float freeBottom = map ? static_cast<float>(map->FreeBottom()) : static_cast<float>(bottom) + s;
    const float facilityTop = RowInBand(static_cast<float>(top) - s, s, freeTop, freeBottom, top, bottom);
    float x = mid - m_facilityIcons.size() * s * 0.5f;
    for (GUI_EncounterIcon* icon : m_facilityIcons) {
        icon->SetRect(x, facilityTop, x + s, facilityTop + s);
        x += s;
    }
    const float f = s * kFleetIconScale;
    const float fleetTop = RowInBand(static_cast<float>(bottom), f, freeTop, freeBottom, top, bottom);
    x = mid - m_fleetIcons.size() * f * 0.5f;
    for (GUI_PlayerFleetIcon* icon : m_fleetIcons) {
        // The icon in the player's hand keeps its place in the row.
        if (!icon->IsDragging())
            icon->SetRect(x, fleetTop, x + f, fleetTop + f);
        // The slot advances even for a dragged icon, so the other icons do not close up in its
        // place.
        x += f;
    }
}

// Take rowTop 100, size 16, a free band from 120 to 700 and a planet from 110 to 174. The band
// pushes the row to 120, which lies within 94 to 174, so the row stands at 120, over the planet's
// top. With freeTop at 300 the band would give 300, which is clamped back to 174, just below the
// planet.
float GUI_Encounter::RowInBand(float rowTop, float size, float freeTop, float freeBottom, int planetTop,
                               int planetBottom)
{
    // Never further from its planet than just above or just below it.
    const float inBand = std::max(std::min(rowTop, freeBottom - size), freeTop);
    return std::clamp(inBand, static_cast<float>(planetTop) - size, static_cast<float>(planetBottom));
}

// Recomputes the size from the encounter's icon size and the current zoom, then redoes the layout,
// the territory colour and the picture.
void GUI_Encounter::Refresh()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    m_size = m_encounter->mapIconSize * (map ? map->zoom : 1.0f);
    m_sprite.SetSize(m_size, m_size);
    LayOut();
    if (m_territory)
        m_territory->RefreshColour();
    UpdateTexture();
}

// Builds a fresh tooltip titled with the planet's name; a view whose tooltip was never made stays
// without one. Loyalty and threat lines are added only for the player's planets, as percentages
// with two decimals, so loyalty 0.4567 reads 45.67%. The facility icons refresh their own tooltips
// as well.
void GUI_Encounter::RefreshTooltip()
{
    if (!m_tooltip)
        return;
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString(m_encounter->guiname.c_str()), 30);
    if (IsPlayerOwned()) {
        m_tooltip->AddLine(StrFormat("%s: %.2f%%", m_loyaltyLabel.c_str(), m_encounter->loyalty.value * 100.0f));
        m_tooltip->AddLine(StrFormat("%s: %.2f%%", m_threatLabel.c_str(), Threat(m_encounter) * 100.0f));
    }
    for (GUI_EncounterIcon* icon : m_facilityIcons)
        icon->RefreshTooltip();
}

// Only the facility icons follow this setting; the fleet icons keep their own selectable state.
void GUI_Encounter::SetSelectable(bool on)
{
    selectable = on;
    UpdateTexture();
    for (GUI_EncounterIcon* icon : m_facilityIcons)
        icon->selectable = on;
}

// A disc test, stricter than the square. With size 64, a pointer 30 pixels right of and 30 below
// the centre is 42.4 away, which is outside the radius of 32 though still inside the square.
bool GUI_Encounter::IsMouseOverPlanet() const
{
    const CInput& input = CInput::GetInstance();
    const float dx = input.GetMouseX() - m_centreX;
    const float dy = input.GetMouseY() - m_centreY;
    return std::sqrt(dx * dx + dy * dy) < m_size * 0.5f;
}

bool GUI_Encounter::IsPointed() const
{
    return visible && GUI_Cursor::GetInstance().GetDraggedWindow() == nullptr && HasPointer();
}

void GUI_Encounter::Update()
{
    if (!visible)
        return;
    if (IsPointed()) {
        // A click anywhere on the planet's square zooms: the hand says so
        // over all of it, not only over the disc.
        GUI_Cursor::GetInstance().SetHand();
        if (m_tooltip)
            m_tooltip->CheckShowTime(*this);
    }
    for (size_t i = 0; i < m_childWindows.size(); ++i)
        m_childWindows[i]->Update();
}

// Children get the click first. Once a click on the square gets past them it is always taken, even
// mid-zoom, when it starts no zoom: only an idle map zooms in and only a zoomed-in map zooms out.
bool GUI_Encounter::OnLeftClick(float x, float y)
{
    if (!visible)
        return false;
    for (size_t i = 0; i < m_childWindows.size(); ++i)
        if (m_childWindows[i]->OnLeftClick(x, y))
            return true;
    if (!Contains(x, y))
        return false;
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get()) {
        GUI_MapZoomer& zoomer = map->GetZoomer();
        if (zoomer.state == GUI_MapZoomer::IDLE)
            zoomer.ZoomTo(this);
        else if (zoomer.state == GUI_MapZoomer::ZOOMED_IN)
            zoomer.ZoomOut();
    }
    return true;
}

// Returns false, leaving the drop to others, unless the planet is selectable and the pointer is on
// its disc. A fleet that changes planet is moved, logged, given an origin, registered as an attack
// when the target is not the player's, shown as an arrow and saved at once. Both views are only
// marked dirty, and their rows are rebuilt in DrawAll rather than here, where the icon passed in
// may belong to one of those rows.
bool GUI_Encounter::DropFleet(GUI_PlayerFleetIcon* icon)
{
    QLM_ASSERT(m_territory);
    if (!selectable || !IsMouseOverPlanet() || !icon || !icon->GetFleet())
        return false;
    SIM_CampaignFleet* fleet = icon->GetFleet();
    // Ships that cannot move are split off from the fleet before the move, and the tutorial
    // explains this to the player.
    if (fleet->SplitOffImmobileShips())
        GUI_Tutorial::GetInstance().LaunchTutorial("CAMPAIGN_UNMOVABLE_FLEET_SPLIT");
    SIM_CampaignEncounter* from = fleet->location;
    if (from && from != m_encounter) {
        fleet->MarkMoved();
        fleet->SetLocation(m_encounter);
        fleet->LogWarp(from, m_encounter);
        const bool attack = !IsPlayerOwned();
        // Only an attack has a way back; a fleet that moved between planets
        // of ours falls back, if ever, to a planet of ours nearby.
        fleet->origin = attack ? from : nullptr;
        if (attack)
            SIM_CampaignBattleManager::GetInstance().AddPlayerAttack(m_encounter, fleet);
        GUI_CampaignAttackArrow::GetInstance().AddArrow(from, m_encounter,
                                                        attack ? GUI_CampaignAttackArrow::ATTACK
                                                               : GUI_CampaignAttackArrow::MOVE);
        dirty = true;
        if (GUI_Encounter* old = Find(from))
            old->dirty = true;
        // An order is kept as it is given: Quit, or a game closed, leaves it standing.
        SIM_CampaignProgress::GetInstance().Save();
    } else if (fleet->GetShips().empty() || icon->GetParent() != this) {
        dirty = true;
    }
    return true;
}

// A fleet icon being dragged is left out, so it is not drawn in its row slot.
void GUI_Encounter::DrawIcons()
{
    for (GUI_EncounterIcon* icon : m_facilityIcons)
        icon->Draw();
    for (GUI_PlayerFleetIcon* icon : m_fleetIcons)
        if (!icon->IsDragging())
            icon->Draw();
}

// Outlines the planet's square, and only while highlight is set.
void GUI_Encounter::DrawHighlight()
{
    if (!highlight)
        return;
    D3DEngine& engine = D3DEngine::GetInstance();
    const float h = m_size * 0.5f;
    const float cx = m_centreX;
    const float cy = m_centreY;
    engine.DrawLine(cx - h, cy - h, cx - h, cy + h, kHighlightColour);
    engine.DrawLine(cx + h, cy - h, cx + h, cy + h, kHighlightColour);
    engine.DrawLine(cx - h, cy - h, cx + h, cy - h, kHighlightColour);
    engine.DrawLine(cx - h, cy + h, cx + h, cy + h, kHighlightColour);
}

// The order of steps builds the layers: pictures and tooltips, then the close-up indicators of all
// planets, then highlights and map indicators, then icon rows, then names. Each layer lies over
// the one before it.
void GUI_Encounter::DrawAll()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetNormalBlend();
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    // Others' planets first, the player's on top of them.
    for (int pass = 0; pass < 2; ++pass) {
        // The planet shader applies only in the first pass, to other owners' planets, and only if
        // Begin succeeds; End is called only when Begin was.
        const bool shaded = pass == 0 && s_planetShader && s_planetShader->Begin();
        for (GUI_Encounter* v : List()) {
            if (v->IsPlayerOwned() != (pass == 1))
                continue;
            if (v->m_sprite.IsOnScreen())
                v->m_sprite.Draw();
            if (v->m_tooltip)
                v->m_tooltip->Draw();
        }
        if (shaded)
            s_planetShader->End();
    }
    for (GUI_Encounter* v : List())
        for (int side = 0; side < 2; ++side)
            GUI_PlanetIndicator::Draw(*v, side, GUI_PlanetIndicator::CLOSE_UP);
    for (GUI_Encounter* v : List()) {
        v->DrawHighlight();
        for (int side = 0; side < 2; ++side)
            GUI_PlanetIndicator::Draw(*v, side, GUI_PlanetIndicator::MAP);
    }
    engine.SetNormalBlend();
    for (GUI_Encounter* v : List()) {
        // Deferred rebuilds happen here, before the rows are drawn; clearing dirty afterwards
        // makes each rebuild happen once.
        if (v->dirty) {
            v->RebuildIcons();
            v->Refresh();
            v->dirty = false;
        }
        v->DrawIcons();
    }
    // All names are queued in the text engine and rendered in one call at the end.
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // A planet under the pointer shows its name even with the names hidden.
    const bool names = map && map->show[GUI_CampaignMap::LAYER_NAMES];
    for (GUI_Encounter* v : List())
        if (names || v->IsPointed())
            v->m_name->Draw();
    text.Render();
}

void GUI_Encounter::RefreshAll()
{
    for (GUI_Encounter* v : List())
        v->Refresh();
}

void GUI_Encounter::RefreshAllTooltips()
{
    for (GUI_Encounter* v : List())
        v->RefreshTooltip();
}
