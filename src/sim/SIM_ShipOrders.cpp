/*
 * Holds one ship's standing orders as owned SIM_ShipOrder objects, at most one per behaviour, and
 * notes every change through m_changes. Orders come from SetDefaults, from Load, or from AddOrder
 * and AppendOrder. SetDefaults uses the design's default-order entry, or failing that the attack
 * orders of its hull class. Load reads "behaviour_N = name,id,num1,num2" lines, and SaveToText
 * writes that same format back. At battle start ApplyTacticalChecks resolves each order's target
 * ship, drops the orders that fail and picks up the cautious level. After that the attack getters
 * give a priority and range per target class, with fixed fallbacks.
 */
#include "sim/SIM_ShipOrders.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DefaultOrders.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_Ship.h"
#include "engine/RandomTables.h"
#include "sim/SIM_ContentFiles.h"

#include <algorithm>

namespace {
// For one attacking hull class, the priority (first) and range (second) that SetDefaults gives to
// each ATTACK_* order as float1 and float2.
struct ClassDefault {
    float fighters1, fighters2, frigates1, frigates2, cruisers1, cruisers2;
};

// Attack priorities and ranges per hull class: cruiser, frigate, fighter.
const ClassDefault kClassDefaults[3] = {
    {0.1f, 300.0f, 0.5f, 400.0f, 0.8f, 800.0f},
    {0.3f, 500.0f, 0.7f, 500.0f, 0.5f, 500.0f},
    {0.8f, 200.0f, 0.4f, 200.0f, 0.2f, 200.0f},
};
} // namespace

// CopyFrom also ignores a copy onto itself, and it notes one change.
SIM_ShipOrders& SIM_ShipOrders::operator=(const SIM_ShipOrders& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool SIM_ShipOrders::NeedsTarget(const std::string& behaviour)
{
    // Only these three behaviours take a ship. Without one, Load skips them and
    // RemoveUntargetedShipOrders drops them.
    return behaviour == "FORMATION" || behaviour == "ESCORT" || behaviour == "PROTECTIVE";
}

SIM_ShipOrder* SIM_ShipOrders::AddOrder(const std::string& behaviour, float float1, float float2)
{
    // Create gives null for a behaviour missing from the table, so an unknown name removes no
    // other order.
    std::unique_ptr<SIM_ShipOrder> order = SIM_ShipOrder::Create(behaviour);
    if (!order)
        return nullptr;
    // Escorting, holding formation and roaming each exclude the other two.
    if (behaviour == "ESCORT") {
        RemoveOrder("FORMATION");
        RemoveOrder("KEEPMOVING");
    } else if (behaviour == "FORMATION") {
        RemoveOrder("ESCORT");
        RemoveOrder("KEEPMOVING");
    } else if (behaviour == "KEEPMOVING") {
        RemoveOrder("ESCORT");
        RemoveOrder("FORMATION");
    }
    order->float1 = float1;
    order->float2 = float2;
    // If the behaviour is already listed, AppendOrder keeps the existing order and drops these
    // numbers. The orders it excludes have still been removed above.
    return AppendOrder(std::move(order));
}

SIM_ShipOrder* SIM_ShipOrders::AppendOrder(std::unique_ptr<SIM_ShipOrder> order)
{
    QLM_ASSERT(order != nullptr);
    if (!order)
        return nullptr;
    // A duplicate returns the listed order and notes no change. This keeps the one-per-behaviour
    // rule that GetOrder and RemoveOrder rely on.
    if (SIM_ShipOrder* existing = GetOrder(order->behaviour))
        return existing;
    m_orders.push_back(std::move(order));
    m_changes.Note();
    return m_orders.back().get();
}

void SIM_ShipOrders::SetNumbers(SIM_ShipOrder& order, float float1, float float2)
{
    // The order must be this list's own. A change is noted only when a number actually differs.
    QLM_ASSERT(GetOrder(order.behaviour) == &order);
    if (order.float1 == float1 && order.float2 == float2)
        return;
    order.float1 = float1;
    order.float2 = float2;
    m_changes.Note();
}

void SIM_ShipOrders::SetTarget(SIM_ShipOrder& order, int shipId)
{
    QLM_ASSERT(GetOrder(order.behaviour) == &order);
    if (order.shipId == shipId)
        return;
    order.shipId = shipId;
    m_changes.Note();
}

bool SIM_ShipOrders::HasOrder(const std::string& behaviour) const
{
    return GetOrder(behaviour) != nullptr;
}

// This matches on secondInt, not on the ship id.
bool SIM_ShipOrders::HasOrderWithValue(const std::string& behaviour, int value) const
{
    for (const auto& o : m_orders)
        if (o->behaviour == behaviour && o->secondInt == value)
            return true;
    return false;
}

SIM_ShipOrder* SIM_ShipOrders::GetOrder(const std::string& behaviour) const
{
    for (const auto& o : m_orders)
        if (o->behaviour == behaviour)
            return o.get();
    return nullptr;
}

template <typename Test>
void SIM_ShipOrders::RemoveIf(Test test)
{
    // erase_if returns how many it removed, so a change is noted only when something went. Clear
    // on an empty list notes nothing.
    if (std::erase_if(m_orders, [&](const std::unique_ptr<SIM_ShipOrder>& o) { return test(*o); }) > 0)
        m_changes.Note();
}

void SIM_ShipOrders::RemoveOrder(const std::string& behaviour)
{
    // At most one order of a behaviour is listed.
    RemoveIf([&](const SIM_ShipOrder& o) { return o.behaviour == behaviour; });
}

void SIM_ShipOrders::RemoveOrdersTargeting(int shipId)
{
    // -1 is no ship: a record read with that id takes no one's orders with it.
    if (shipId == -1)
        return;
    RemoveIf([&](const SIM_ShipOrder& o) { return o.shipId == shipId; });
}

void SIM_ShipOrders::RemoveOrdersTargeting(const SIM_DeployedShip& ship)
{
    RemoveOrdersTargeting(ship.shipId);
}

void SIM_ShipOrders::RemoveUntargetedShipOrders()
{
    RemoveIf([](const SIM_ShipOrder& o) { return o.shipId == -1 && NeedsTarget(o.behaviour); });
}

void SIM_ShipOrders::Clear()
{
    RemoveIf([](const SIM_ShipOrder&) { return true; });
}

void SIM_ShipOrders::CopyFrom(const SIM_ShipOrders& other)
{
    if (this == &other)
        return;
    m_orders.clear();
    // Each order is copy-constructed, its target pointer included, so the copies are separate
    // objects owned by this list.
    for (const auto& o : other.m_orders)
        m_orders.push_back(std::make_unique<SIM_ShipOrder>(*o));
    m_changes.Note();
}

const char* SIM_ShipOrders::AttackBehaviourForClass(int hullClass)
{
    switch (hullClass) {
    // Class numbers follow the hull sizes: 0 cruiser, 1 frigate, and any other value is treated as
    // fighter.
    case 0: return "ATTACK_CRUISERS";
    case 1: return "ATTACK_FRIGATES";
    default: return "ATTACK_FIGHTERS";
    }
}

void SIM_ShipOrders::SetDefaults(const SIM_ShipDesign* design)
{
    Clear();
    if (!design)
        return;
    // A default-orders entry for the design's name replaces the class table completely, the
    // CAUTIOUS extra included.
    if (const SIM_DefaultOrders* defaults = SIM_DefaultOrders::FindForDesign(design->GetName())) {
        for (const SIM_DefaultOrders::Entry& e : defaults->GetEntries())
            AddOrder(e.behaviour, e.float1, e.float2);
        return;
    }
    const int hullClass = design->GetHull() ? design->GetHull()->GetClass() : -1;
    // A design without a hull, or with a class outside 0..2, keeps the empty list left by Clear.
    if (hullClass < 0 || hullClass > 2)
        return;
    // A frigate (class 1) gets ATTACK_FIGHTERS 0.3/500, ATTACK_FRIGATES 0.7/500 and
    // ATTACK_CRUISERS 0.5/500.
    const ClassDefault& d = kClassDefaults[hullClass];
    AddOrder("ATTACK_FIGHTERS", d.fighters1, d.fighters2);
    AddOrder("ATTACK_FRIGATES", d.frigates1, d.frigates2);
    AddOrder("ATTACK_CRUISERS", d.cruisers1, d.cruisers2);
    // Only cruisers and frigates carrying a repair module get CAUTIOUS, at 0.5.
    if (hullClass <= 1 && design->CountModulesOfClass("SIM_RepairModule") > 0)
        AddOrder("CAUTIOUS", 0.5f, 0.0f);
}

bool SIM_ShipOrders::HasAttackOrderForClass(int hullClass) const
{
    return HasOrder(AttackBehaviourForClass(hullClass));
}

float SIM_ShipOrders::GetAttackRangeForClass(int hullClass) const
{
    // A class outside 0..2, or no attack order for it, gives range 300. The priority getter below
    // gives 0 in those cases.
    if (hullClass < 0 || hullClass > 2)
        return 300.0f;
    const SIM_ShipOrder* order = GetOrder(AttackBehaviourForClass(hullClass));
    return order ? order->float2 : 300.0f;
}

float SIM_ShipOrders::GetAttackPriorityForClass(int hullClass) const
{
    if (hullClass < 0 || hullClass > 2)
        return 0.0f;
    const SIM_ShipOrder* order = GetOrder(AttackBehaviourForClass(hullClass));
    return order ? order->float1 : 0.0f;
}

void SIM_ShipOrders::Load(const GIniFile& ini, ContentHold* told)
{
    Clear();
    // Without a file's own line, the section's: told once when it is read.
    ContentHold own(ini.GetFileName() + " [" + ini.GetSection() + "]", kNamedListValues,
                    "order lines not read as written");
    // With a caller's hold, notes go into it and each key is prefixed with its section. Otherwise
    // the local hold gathers them and tells them at the end.
    ContentHold& hold = told ? *told : own;
    const std::string section = told ? "[" + ini.GetSection() + "] " : std::string();
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        const std::string& key = ini.GetKeyAt(i);
        // Any key containing "behaviour", such as "behaviour_0", is an order line. Every other key
        // is ignored.
        if (key.find("behaviour") == std::string::npos)
            continue;
        const std::string& line = ini.GetValueAt(i);
        auto tell = [&](const std::string& what) { hold.Note(section + key, line, what); };
        // "ESCORT,12,0.50,200.00" gives behaviour ESCORT, id text "12" and number texts "0.50" and
        // "200.00".
        GTokenizer tok(line, ',');
        const std::string behaviour = tok.NextString();
        const std::string idText = tok.NextString();
        const std::string text1 = tok.NextString();
        const std::string text2 = tok.NextString();
        // The file names the behaviour, not the table that lacks it.
        const SIM_BehaviourType* type = SIM_BehaviourType::Find(behaviour, false);
        if (!type) {
            tell("no such behaviour, the order left out");
            continue;
        }
        int shipId = -1;
        if (!ParseWholeInt(idText, shipId)) {
            tell("its ship id is missing or not a whole number, no ship used");
            // Resetting matters because a failed parse may have written to shipId.
            shipId = -1;
        } else if (shipId != -1 && !type->shipLinked) {
            // Resolved at battle start, an id the order has no use for would
            // drop the order when no ship has it.
            tell("an order that takes no ship, its ship id left out");
            shipId = -1;
        }
        // A behaviour that needs a ship is dropped without a note when it has none, as with
        // "ESCORT,-1,0.5,0.5" or an id that failed to parse.
        if (shipId == -1 && NeedsTarget(behaviour))
            continue;
        // The first line of a behaviour wins, and later ones are only noted.
        if (HasOrder(behaviour)) {
            tell("the behaviour given again after its first, which alone is read");
            continue;
        }
        // Name, ship id and two numbers: a decimal comma ("0,50") makes more
        // fields, and which of them are the numbers is then a guess.
        float float1 = type->default1, float2 = type->default2;
        if (!tok.AtEnd()) {
            // "CAUTIOUS,-1,0,50,0,00" has six fields, so both numbers keep the type's defaults.
            tell("more than the four fields of an order (a decimal comma?), its numbers not read, the "
                 "behaviour's defaults used");
        } else {
            // As every reader of a float reads it: one too small for a float
            // is the 0 it is next to.
            auto number = [&tell](const std::string& text, const char* which, float& out) {
                float value = 0.0f;
                // An empty field counts as not a number, so the default stays and the note says
                // "missing".
                const FloatRead read = text.empty() ? FloatRead::NOT_A_NUMBER : ReadFloatValue(text, value);
                if (read == FloatRead::NUMBER)
                    out = value;
                else if (read == FloatRead::TOO_SMALL) {
                    out = 0.0f;
                    tell(StrFormat("its %s number is too small for a float, read as 0", which));
                } else
                    tell(StrFormat("its %s number is %s, the behaviour's default used", which,
                                   text.empty() ? "missing" : "not a number a float holds"));
            };
            number(text1, "first", float1);
            number(text2, "second", float2);
        }
        std::unique_ptr<SIM_ShipOrder> order = SIM_ShipOrder::Create(behaviour);
        if (!order)
            continue;
        order->shipId = shipId;
        order->float1 = float1;
        order->float2 = float2;
        // The clamped numbers are compared with the ones read, to report a change. If max1 were 1
        // and the file held 1.5, float1 would become 1 and the note would list the limits.
        order->Clamp();
        if (order->float1 != float1 || order->float2 != float2)
            tell(StrFormat("numbers outside %g..%g and %g..%g, held to them", static_cast<double>(type->min1),
                           static_cast<double>(type->max1), static_cast<double>(type->min2),
                           static_cast<double>(type->max2)));
        // HasOrder was checked above, so this appends rather than returning an existing order.
        AppendOrder(std::move(order));
    }
    if (!told)
        own.Tell();
}

std::string SIM_ShipOrders::SaveToText()
{
    // Saving removes untargeted FORMATION, ESCORT and PROTECTIVE orders from the list itself,
    // which notes a change, before anything is written.
    RemoveUntargetedShipOrders();
    std::string text;
    int index = 0;
    // Lines are numbered from 0, for example "behaviour_0 = ATTACK_FIGHTERS,-1,0.30,500.00". The
    // numbers keep two decimals, so a reload can differ slightly from the values held.
    for (const auto& o : m_orders)
        text += StrFormat("behaviour_%d = %s,%d,%.2f,%.2f\n", index++, o->behaviour.c_str(), o->shipId,
                          static_cast<double>(o->float1), static_cast<double>(o->float2));
    return text;
}

void SIM_ShipOrders::Save(GSafeFile& file)
{
    QLM_ASSERT(file.IsOpen());
    file.Write(SaveToText());
}

void SIM_ShipOrders::ApplyTacticalChecks(SIM_Ship* owner)
{
    std::vector<std::string> unresolved;
    for (const auto& order : m_orders) {
        // Failed orders are collected and removed after the loop, because erasing from m_orders
        // while iterating it would invalidate the loop.
        if (!order->ResolveTarget(owner)) {
            unresolved.push_back(order->behaviour);
            continue;
        }
        // m_cautiousLevel changes only when a CAUTIOUS order resolves. Otherwise it keeps its
        // earlier value.
        if (order->behaviour == "CAUTIOUS")
            m_cautiousLevel = order->float1;
    }
    for (const std::string& behaviour : unresolved)
        RemoveOrder(behaviour);

    // Only a fighter with an ESCORT order is moved, and it is placed near the ship it escorts.
    if (!owner || !owner->IsFighter())
        return;
    const SIM_ShipOrder* escort = GetOrder("ESCORT");
    if (!escort)
        return;
    const SIM_Ship* escorted = escort->targetShip;
    QLM_ASSERT(escorted != nullptr);
    // The ESCORT order resolved above, so its target should be set. This guard covers builds where
    // the assert does nothing.
    if (!escorted)
        return;
    const SIM_ShipHull* hull = escorted->GetHull();
    // For a hull width of 300, r = 100, and a RandomFloat of 0.75 gives the offset -100 + 0.75 *
    // 200 = +50 on that axis.
    const float r = (hull ? hull->GetWidth() : 0.0f) / 3.0f;
    owner->x = escorted->x + (-r + RandomFloat() * 2.0f * r);
    owner->y = escorted->y + (-r + RandomFloat() * 2.0f * r);
}
