/*
 * Handles the enemy ships shown on the deployment map. CreateEnemyFleetIcons deletes any old
 * icons, then makes one per fleet ship, each with a random delay below kMaxDelayMs, and sorts the
 * shared list by texture name. Each icon adds itself to g_enemyIcons when constructed and removes
 * itself when destroyed, so the list tracks the live icons. Each Draw advances an icon's timer and
 * moves its state from WAITING through SLIDING to ARRIVED. GridCells lays out a squadron, and both
 * drawing and GetStandingRect use it.
 */
#include "prep/GUI_DeploymentAIIcon.h"

#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/RandomTables.h"
#include "engine/TextLayoutRecorder.h"
#include "prep/GUI_DeploymentMap.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_FleetLimits.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {
GInstanceList<GUI_DeploymentAIIcon> g_enemyIcons;
} // namespace

GUI_DeploymentAIIcon::GUI_DeploymentAIIcon(std::shared_ptr<SIM_DeployedShip> ship, float delayMs,
                                           const IClock* clock)
    : m_ship(std::move(ship)), m_timer(clock), m_delay(delayMs)
{
    g_enemyIcons.Add(this);
    const SIM_ShipDesign* design = m_ship ? SIM_ShipDesign::Find(m_ship->design) : nullptr;
    QLM_ASSERT(design);
    const GUI_DeploymentMap& map = GUI_DeploymentMap::GetInstance();
    if (design && design->GetHull()) {
        m_texture = design->GetHull()->GetSprite();
        // Size is the hull's size times the map scale. Any quantity other than 1 is drawn 1.5
        // times larger for each ship.
        m_width = design->GetHull()->GetWidth() * map.GetScale();
        m_height = design->GetHull()->GetHeight() * map.GetScale();
    }
    if (m_ship && m_ship->quantity != 1) {
        m_width *= 1.5f;
        m_height *= 1.5f;
    }
    m_sprite.SetTexture(m_texture);
    m_sprite.SetSize(m_width, m_height);
    if (m_ship) {
        m_sprite.SetAngle(m_ship->angle);
        // The target is converted to screen coordinates once, here, and Draw uses only these
        // stored values.
        m_targetX = map.MapToScreenX(m_ship->x);
        m_targetY = map.MapToScreenY(m_ship->y);
    }
    // The timer starts at construction, so the delay counts from creation.
    m_timer.Start();
}

GUI_DeploymentAIIcon::~GUI_DeploymentAIIcon()
{
    g_enemyIcons.Remove(this);
}

std::vector<std::pair<float, float>> GUI_DeploymentAIIcon::GridCells(int quantity, float x, float y, float w)
{
    std::vector<std::pair<float, float>> cells;
    if (quantity <= 1) {
        cells.emplace_back(x, y);
        return cells;
    }
    // A squadron never holds more than 16: a file that says otherwise is not
    // drawn ship by ship.
    quantity = std::min(quantity, SIM_FleetLimits::kMaxSquadron);
    // Columns k = int(sqrt(n)), at least 1; rows fill left to right and can run past k. Example: n
    // 5 and w 10 at (100, 100) give k 2, with cells (95,95), (105,95), (95,105), (105,105) and
    // (95,115).
    const int k = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(quantity))));
    const float firstX = x - static_cast<float>(k) * w / 2.0f + w / 2.0f;
    const float firstY = y - static_cast<float>(k) * w / 2.0f + w / 2.0f;
    for (int i = 0; i < quantity; ++i)
        cells.emplace_back(firstX + static_cast<float>(i % k) * w, firstY + static_cast<float>(i / k) * w);
    return cells;
}

GRect GUI_DeploymentAIIcon::GetStandingRect() const
{
    const float half = 0.5f * std::max(m_width, m_height);
    float l = m_targetX, t = m_targetY, r = m_targetX, b = m_targetY;
    for (const auto& [x, y] : GridCells(m_ship ? m_ship->quantity : 1, m_targetX, m_targetY, m_width)) {
        l = std::min(l, x - half);
        t = std::min(t, y - half);
        r = std::max(r, x + half);
        b = std::max(b, y + half);
    }
    // Floor and ceil round outward, so the integer rect never cuts into a ship.
    return {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)), static_cast<int>(std::ceil(r)),
            static_cast<int>(std::ceil(b))};
}

void GUI_DeploymentAIIcon::Draw()
{
    m_timer.Update();
    if (m_state != ARRIVED && TextLayoutRecorder::Active()) {
        // A lesson placed now stays clear of where the ship will stand.
        const float half = 0.5f * std::max(m_width, m_height);
        for (const auto& [x, y] : GridCells(m_ship ? m_ship->quantity : 1, m_targetX, m_targetY, m_width))
            TextLayoutRecorder::NoteFigure(x - half, y - half, x + half, y + half);
    }
    float t = 1.0f;
    // Nothing is drawn while waiting. Once the delay has passed, the timer restarts so the slide
    // counts from zero.
    if (m_state == WAITING) {
        if (m_timer.GetTotalMs() > m_delay) {
            m_timer.Start();
            m_state = SLIDING;
        }
        return;
    }
    if (m_state == SLIDING) {
        // t runs from 0 to 1 over kSlideMs. Example: 250 ms in gives t 0.5, alpha 128, and x
        // halfway between the map's right edge and the target.
        t = static_cast<float>(m_timer.GetTotalMs()) / kSlideMs;
        // ARRIVED is set before the clamp, so the frame that passes 1 already draws at the target.
        if (t >= 1.0f)
            m_state = ARRIVED;
        t = std::clamp(t, 0.0f, 1.0f);
    }
    const uint32_t alpha = static_cast<uint32_t>(std::lround(t * 255.0f));
    m_sprite.SetColour((alpha << 24) | 0xFFC8C8u);
    const float right = static_cast<float>(GUI_DeploymentMap::GetInstance().GetRect().right);
    // Only x slides; y stays at the target throughout.
    m_drawnX = t * m_targetX + (1.0f - t) * right;
    for (const auto& [x, y] : GridCells(m_ship ? m_ship->quantity : 1, m_drawnX, m_targetY, m_width)) {
        m_sprite.PlaceCentred(x, y);
        m_sprite.Draw();
    }
}

const std::vector<GUI_DeploymentAIIcon*>& GetEnemyDeploymentIcons()
{
    return g_enemyIcons.Items();
}

void CreateEnemyFleetIcons(const SIM_DeployedFleet& fleet, const IClock* clock)
{
    // Any icons from an earlier fleet are destroyed before the new ones are made.
    DeleteEnemyIcons();
    for (const SIM_DeployedFleet::ShipPtr& ship : fleet.GetShips())
        new GUI_DeploymentAIIcon(ship, RandomFloat() * GUI_DeploymentAIIcon::kMaxDelayMs, clock);
    // A stable sort keeps fleet order among icons that share a texture.
    g_enemyIcons.StableSort([](const GUI_DeploymentAIIcon* a, const GUI_DeploymentAIIcon* b) {
        return a->GetTextureName() < b->GetTextureName();
    });
}

void DeleteEnemyIcons()
{
    g_enemyIcons.DestroyAll();
}

void DrawEnemyDeploymentIcons()
{
    for (GUI_DeploymentAIIcon* icon : g_enemyIcons)
        icon->Draw();
}
