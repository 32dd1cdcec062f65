#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GChangeCount.h"
#include "sim/SIM_ShipOrder.h"

class ContentHold;
class GIniFile;
class GSafeFile;
class SIM_DeployedShip;
class SIM_Ship;
class SIM_ShipDesign;

// A ship's standing orders, at most one per behaviour, in insertion order.
// Every change of the list, and of a listed order's numbers or ship, goes
// through this class and is counted (GetChanges): a window showing the
// orders follows the count and is brought up to date whatever made the
// change (an order added, removed, aimed, dropped with the ship it named or
// left out by a save).
class SIM_ShipOrders {
public:
    SIM_ShipOrders() = default;
    virtual ~SIM_ShipOrders() = default;
    SIM_ShipOrders(const SIM_ShipOrders& other) { CopyFrom(other); }
    SIM_ShipOrders& operator=(const SIM_ShipOrders& other);

    // Applies the movement exclusions, then appends a new order. Returns the
    // list's order of that behaviour (the one already there when there was
    // one), or null when the behaviour is unknown.
    SIM_ShipOrder* AddOrder(const std::string& behaviour, float float1, float float2);
    // Takes the order unless one of the same behaviour is there; the order
    // that is in the list afterwards.
    SIM_ShipOrder* AppendOrder(std::unique_ptr<SIM_ShipOrder> order);

    // A listed order's numbers, or the ship it is aimed at (-1 for none).
    void SetNumbers(SIM_ShipOrder& order, float float1, float float2);
    void SetTarget(SIM_ShipOrder& order, int shipId);

    bool HasOrder(const std::string& behaviour) const;
    bool HasOrderWithValue(const std::string& behaviour, int value) const;
    SIM_ShipOrder* GetOrder(const std::string& behaviour) const;
    void RemoveOrder(const std::string& behaviour);
    void RemoveOrdersTargeting(int shipId);
    void RemoveOrdersTargeting(const SIM_DeployedShip& ship);
    void RemoveUntargetedShipOrders();
    void Clear();
    void CopyFrom(const SIM_ShipOrders& other);

    // Design defaults when the player saved some, else the hull class's.
    void SetDefaults(const SIM_ShipDesign* design);

    bool HasAttackOrderForClass(int hullClass) const;
    // Range and priority of the attack order against a hull class: 300 and 0
    // when the order is missing.
    float GetAttackRangeForClass(int hullClass) const;
    float GetAttackPriorityForClass(int hullClass) const;
    static const char* AttackBehaviourForClass(int hullClass);

    // Reads the "behaviour_N" lines of a ship section already loaded.
    // Battle start, for the ship that owns the list: links ship-linked
    // orders (dropping those whose ship is missing), takes the CAUTIOUS
    // level and places an escorting fighter beside the ship it escorts.
    void ApplyTacticalChecks(SIM_Ship* owner);

    // Each order line is "behaviour, ship id, number, number". What is not
    // read as written (a behaviour the table lacks, a ship id on an order
    // that takes none, a number a float cannot hold, more fields than four,
    // numbers past the behaviour's range, a behaviour given again) is noted
    // in `told`, the file's one line, named by section and key; without it
    // the section tells its own line.
    void Load(const GIniFile& ini, ContentHold* told = nullptr);
    // The "behaviour_N" lines, after dropping untargeted ship-linked orders.
    std::string SaveToText();
    void Save(GSafeFile& file);

    const std::vector<std::unique_ptr<SIM_ShipOrder>>& GetOrders() const { return m_orders; }
    size_t Count() const { return m_orders.size(); }
    float GetCautiousLevel() const { return m_cautiousLevel; }
    void SetCautiousLevel(float level) { m_cautiousLevel = level; }
    // Moves on at every change above; a copy of the list counts its own.
    const GChangeCount& GetChanges() const { return m_changes; }

private:
    static bool NeedsTarget(const std::string& behaviour);

    // Removes what the test holds for; counts a change when any went.
    template <typename Test>
    void RemoveIf(Test test);

    std::vector<std::unique_ptr<SIM_ShipOrder>> m_orders;
    float m_cautiousLevel = -1.0f;
    GChangeCount m_changes;
};
