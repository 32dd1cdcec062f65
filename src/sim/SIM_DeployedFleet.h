#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/SIM_DeployedShip.h"

class ContentHold;
class GIniFile;
class SIM_Scenario;
class SIM_ShipDesign;

// One side's fleet as placed before a battle, with the running totals the
// scenario's limits are checked against.
//
// Ship records are shared: a fleet filled by CopyFrom holds the same records
// as its source, and a record lives until the last fleet (or other holder)
// lets go of it, so clearing or destroying either fleet is always safe.
class SIM_DeployedFleet {
public:
    using ShipPtr = std::shared_ptr<SIM_DeployedShip>;

    struct ModuleCount {
        std::string moduleType;
        int count = 0;
    };

    SIM_DeployedFleet() = default;

    // The most a ship's angle read from a file may turn either way (degrees).
    static constexpr float kMaxAngle = 360.0f;

    // What a read takes from its scenario. Its map always: a ship whose place
    // did not read stands where a battle puts it, and no place lies off the
    // map. Its bans (hull classes, ships without engines) unless asked for
    // the map alone: the deployment screen shows and edits an AI fleet's
    // file with every ship it holds.
    enum class Rules { MAP_AND_BANS, MAP_ONLY };

    // Reads a deployed-fleet file. Ships of missing designs, of another race
    // than ownRace (when given) and ships the scenario forbids are dropped.
    // False when the file could not be read (the fleet is then empty).
    bool Load(const std::string& filePath, const SIM_Scenario* scenario, bool ownRace,
              Rules rules = Rules::MAP_AND_BANS);
    bool LoadForRace(const std::string& filePath, const SIM_Scenario* scenario, const std::string& ownRace,
                     Rules rules = Rules::MAP_AND_BANS);
    // Why the last load gave no fleet at all ("no such file", "not a
    // deployment (damaged)"); empty when the file was read as a deployment.
    // Every reason but "no such file" was logged by the load itself.
    const std::string& GetLoadFault() const { return m_loadFault; }

    // False (and nothing added) when the ship's design does not exist.
    // The ship's quantity is first brought within its bounds (logged).
    bool AddShip(ShipPtr ship);
    // 16 for a fighter design (a squadron), else 1.
    static int MaxQuantity(const SIM_ShipDesign& design);
    // Clamps the quantity to 1..MaxQuantity with one log line naming where
    // it came from; true when it had to change.
    static bool BoundQuantity(SIM_DeployedShip& ship, const SIM_ShipDesign& design, const std::string& where);
    bool RemoveShip(const SIM_DeployedShip* ship);
    // The campaign's count of each enemy ship by id: null when the campaign
    // fleet has no entry for it.
    using CampaignQuantity = std::function<const int*(int shipId)>;
    // Takes out every ship the campaign's enemy fleet has none of left. A
    // ship without an entry is reported and kept. Returns how many went.
    int RemoveEmptyCampaignShips(const CampaignQuantity& quantityOf);
    SIM_DeployedShip* FindShip(int shipId) const;
    int GetHighestShipId() const;

    void CopyFrom(const SIM_DeployedFleet& other);
    void Clear();
    void ClearModuleCounts() { m_moduleCounts.clear(); }
    void RecalculateTotals();
    void AddModuleCounts(const SIM_DeployedShip& ship);
    void RemoveModuleCounts(const SIM_DeployedShip& ship);
    void AddModuleCount(const std::string& moduleType, int delta);
    int CountModuleType(const std::string& moduleType) const;

    bool ExceedsSupplyLimits(const SIM_Scenario* scenario) const;
    bool HasDisabledModules(const SIM_Scenario* scenario) const;

    const std::vector<ShipPtr>& GetShips() const { return m_ships; }
    const std::string& GetFleetName() const { return m_fleetName; }
    void SetFleetName(const std::string& name) { m_fleetName = name; }
    float GetTotalCost() const { return m_totalCost; }
    int GetTotalShips() const { return m_totalShips; }
    const std::vector<ModuleCount>& GetModuleCounts() const { return m_moduleCounts; }

private:
    void ChangeModuleCounts(const SIM_DeployedShip& ship, int sign);
    struct Unplaced;
    bool LoadShipSection(GIniFile& ini, const SIM_Scenario* scenario, Rules rules, const std::string& ownRace,
                         ContentHold& told, std::vector<Unplaced>& unplaced);
    // Puts each ship whose place did not read among the fleet's others, told
    // in the file's line of values not read as written.
    void PlaceAmongFleet(const std::vector<Unplaced>& unplaced, const SIM_Scenario* scenario, ContentHold& told) const;

    std::vector<ShipPtr> m_ships;
    std::string m_fleetName;
    std::string m_loadFault;
    std::vector<ModuleCount> m_moduleCounts;
    float m_totalCost = 0.0f;
    int m_totalShips = 0;
};
