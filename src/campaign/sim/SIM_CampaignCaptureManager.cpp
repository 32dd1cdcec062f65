/*
 * Turns the enemy ships still alive after a won battle into captured campaign ships, which wait
 * until they are handed to one receiving fleet. CollectCaptures takes a battle's outcome, names
 * the receiving fleet and builds one waiting ship per surviving ship id through AddCapturedShip.
 * AddCapturedShipToFleet later moves the waiting ships into that fleet, saves their designs and
 * the statistic, and saves progress. m_waiting owns the ships until then, and m_taken holds the
 * ids already taken from the battle.
 */
#include "campaign/sim/SIM_CampaignCaptureManager.h"

#include "campaign/sim/GUI_DamageDescGenerator.h"
#include "campaign/sim/SIM_CampaignBattleOutcome.h"
#include "campaign/sim/SIM_CampaignDebugLog.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "sim/SIM_ShipDesign.h"

#include <algorithm>

SIM_CampaignCaptureManager& SIM_CampaignCaptureManager::GetInstance()
{
    static SIM_CampaignCaptureManager instance;
    return instance;
}

void SIM_CampaignCaptureManager::Clear()
{
    m_waiting.clear();
    m_taken.clear();
    m_receiving = nullptr;
}

void SIM_CampaignCaptureManager::CollectCaptures(SIM_CampaignFleet* receiving, const SIM_CampaignBattleOutcome& outcome)
{
    // Ids are only unique within one battle.
    m_taken.clear();
    // Ships still waiting from before are kept; only the receiving fleet changes.
    m_receiving = receiving;
    // Destroyed craft are skipped, and for each survivor the living craft sharing its id are
    // counted. Ids 4, 4 and 9 with one of the 4s destroyed give one ship 4 and one ship 9, each
    // with quantity 1.
    for (const SIM_BattleShipResult& r : outcome.enemyShips) {
        if (r.destroyed)
            continue;
        int living = 0;
        for (const SIM_BattleShipResult& other : outcome.enemyShips)
            if (other.shipId == r.shipId && !other.destroyed)
                ++living;
        AddCapturedShip(r, living);
    }
}

SIM_CampaignShip* SIM_CampaignCaptureManager::AddCapturedShip(const SIM_BattleShipResult& r, int livingCraft)
{
    // No living craft, or an id already taken, adds nothing.
    if (livingCraft < 1 || std::find(m_taken.begin(), m_taken.end(), r.shipId) != m_taken.end())
        return nullptr;
    SIM_ShipDesign* design = SIM_ShipDesign::Find(r.design);
    // An unknown design is logged, and its id is not marked as taken.
    if (!design) {
        LOG_ERROR("Captured ship has an unknown design: " + r.design);
        return nullptr;
    }
    m_taken.push_back(r.shipId);
    auto ship = std::make_unique<SIM_CampaignShip>();
    ship->SetDesign(design);
    ship->name = r.name;
    ship->quantity = livingCraft;
    ship->InitModuleStates();
    for (const SIM_BattleModuleResult& m : r.modules) {
        // Only modules that have a slot and are below full integrity get a damage description; the
        // ship's integrity is recomputed afterwards.
        if (m.slot < 0 || m.integrity >= 1.0f)
            continue;
        if (SIM_CampaignModuleState* state = ship->FindModuleBySlot(m.slot)) {
            GUI_DamageDescGenerator::GetInstance().Describe(*state, m.integrity);
            state->RecalculateIntegrity();
        }
    }
    ship->RecalculateIntegrity();
    // Ids come from the live list, which already holds the waiting ships.
    ship->id = SIM_CampaignShip::GetNextFreeID();
    m_waiting.push_back(std::move(ship));
    return m_waiting.back().get();
}

void SIM_CampaignCaptureManager::AddCapturedShipToFleet()
{
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // With no receiving fleet, the waiting ships are discarded.
    if (!m_receiving) {
        m_waiting.clear();
        return;
    }
    // Designs are saved only when the user folders exist; otherwise folder stays empty.
    const std::string folder = APP_UserFolders::GetInstance().IsCreated()
                                   ? APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_CAPTURED_DESIGNS)
                                   : std::string();
    for (auto& ship : m_waiting) {
        // Each ship is released from m_waiting before AddShip, so the clear below does not destroy
        // ships that are now in the fleet.
        SIM_CampaignShip* s = ship.release();
        m_receiving->AddShip(s);
        CampaignLog("Adding captured ship %d to fleet %d", s->id, m_receiving->id);
        s->log->AddCapturedEntry(m_receiving->location, s->integrity);
        if (!folder.empty() && s->design)
            SIM_ShipDesign::SaveCapturedDesign(s->design, folder);
        progress.GetStats().AddToStat("ships_captured", 1);
    }
    m_waiting.clear();
    m_receiving = nullptr;
    progress.Save();
}
