#include "sim/SIM_DeployedFleet.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/SaturatingMath.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Anomaly.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {
bool ScenarioForbids(const SIM_Scenario* scenario, const SIM_ShipDesign* design)
{
    if (!scenario)
        return false;
    const int hullClass = design->GetHull() ? design->GetHull()->GetClass() : -1;
    if (!scenario->IsHullClassAllowed(hullClass))
        return true;
    return scenario->GetAnomalyFlag(SIM_Anomaly::ENGINES_REQUIRED) &&
           design->CountModulesOfClass("SIM_EngineModule") == 0;
}
} // namespace

// A ship whose place did not read as two numbers, placed after the others.
struct SIM_DeployedFleet::Unplaced {
    SIM_DeployedShip* ship;
    bool readX, readY;
    std::string where; // "[section] "
    std::string written;
    const char* why;
};

bool SIM_DeployedFleet::Load(const std::string& filePath, const SIM_Scenario* scenario, bool ownRace, Rules rules)
{
    std::string race;
    if (ownRace)
        race = SIM_Options::GetInstance().GetRaceName();
    return LoadForRace(filePath, scenario, race, rules);
}

bool SIM_DeployedFleet::LoadForRace(const std::string& filePath, const SIM_Scenario* scenario,
                                    const std::string& ownRace, Rules rules)
{
    Clear();
    m_loadFault.clear();
    // Fresh lists, so only the names this file uses are taken out of them.
    SIM_ShipNameGenerator::GetInstance().LoadAll();
    // Read and split once: a fleet of hundreds of ships must not read the
    // file once per ship. A missing file is no fleet; one that is there but
    // cannot be read (a folder in its place, too long) is told by the reader
    // and is no fleet either, never an empty one.
    GIniFile::SectionTexts file;
    if (!GIniFile::SplitSections(filePath.c_str(), file)) {
        m_loadFault = GSafeFile::WasRefusedWhenRead(filePath) ? "could not be read" : "no such file";
        return false;
    }
    // Random bytes, another kind of file: nothing of a deployment is in it
    // (not a cut one), and the fleet is empty.
    if (file.names.empty()) {
        if (file.hasContent) {
            m_loadFault = "not a deployment (damaged)";
            LOG_DAMAGED(filePath, filePath + ": no [config] or ship section, " + m_loadFault + ": no ship read");
        }
        return true;
    }
    // Each kind of bad ship is told once for the file, with the count.
    GLogFileTally tally(filePath);
    std::vector<Unplaced> unplaced;
    // A section is a ship: one given again after its first is no second ship.
    // What is left out is kept aside before the fleet is written over it
    // (LOG_DAMAGED).
    if (file.repeated.count > 0)
        LOG_DAMAGED(filePath,
                    StrFormat("%s: %zu sections not read, left out: %s", filePath.c_str(), file.repeated.count,
                              GivenAgainText(file.repeated.count, file.repeated.first).c_str()));
    // What the ships' lines hold that is not read as written, in one line.
    ContentHold told(filePath, kNamedListValues, "values not read as written");
    for (const std::string& section : file.names) {
        GIniFile ini;
        ini.LoadFromSections(section.c_str(), file);
        if (section == "config") {
            m_fleetName = ini.GetString("fleetname");
            if (m_fleetName.empty())
                LOG_ERROR("Deployed fleet has an empty fleet name: " + filePath);
            ini.TellUnknownKeys();
            continue;
        }
        LoadShipSection(ini, scenario, rules, ownRace, told, unplaced);
        // A file cut inside its last line is told below: its last key may be part of one.
        if (file.cutOff && &section == &file.names.back())
            continue;
        // By name: a ship left out may not have read every key of its record.
        ini.TellUnknownKeys([](const std::string& key) {
            static const char* const kKeys[] = {"shipid", "name", "design", "pos", "quantity", "angle"};
            return key.find("behaviour") != std::string::npos ||
                   std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; });
        });
    }
    PlaceAmongFleet(unplaced, scenario, told);
    told.Tell();
    // Every line the game writes ends with its line end: without the last
    // one, the last ship's last value (an angle, an order) may be short.
    if (file.cutOff)
        LOG_ERROR(filePath + ": cut off inside its last line");
    return true;
}

// A ship whose place could not be read, for PlaceAmongFleet: which of its
// two numbers did not read, and what was written.
bool SIM_DeployedFleet::LoadShipSection(GIniFile& ini, const SIM_Scenario* scenario, Rules rules,
                                        const std::string& ownRace, ContentHold& told,
                                        std::vector<Unplaced>& unplaced)
{
    const std::string designName = ini.GetString("design");
    // A record always has these: one without them (or naming no design) was
    // cut or damaged, and is told with its file. A missing place is told
    // with where the ship was put instead (PlaceAmongFleet).
    for (const char* key : {"design", "pos", "quantity"})
        if (!ini.HasKey(key)) {
            const std::string line =
                StrFormat("%s [%s] %s: missing (cut or damaged)%s", ini.GetFileName().c_str(), ini.GetSection().c_str(),
                          key, key[0] == 'd' ? ", the ship left out" : "");
            if (key[0] == 'd')
                LOG_DAMAGED(ini.GetFileName(), line);
            else if (key[0] != 'p')
                LOG_ERROR(line);
            break;
        }
    const SIM_ShipDesign* design = SIM_ShipDesign::Find(designName, false);
    // A design left out at load for what it is was told with its reason then.
    if (!design && ini.HasKey("design")) {
        LOG_DAMAGED(ini.GetFileName(),
                    StrFormat("%s [%s] design = %s: %s, the ship left out", ini.GetFileName().c_str(),
                              ini.GetSection().c_str(), designName.substr(0, 40).c_str(),
                              SIM_ShipDesign::DroppedAsInvalid(designName) ? "a design left out as not valid"
                                                                           : "no such design"));
    }
    if (!design || !design->GetHull())
        return false;
    if (!ownRace.empty() && design->GetHull()->GetRaceName() != ownRace)
        return false;
    if (rules == Rules::MAP_AND_BANS && ScenarioForbids(scenario, design)) {
        LOG_DEBUG("Ship silently deleted due to scenario restrictions");
        return false;
    }

    auto ship = std::make_shared<SIM_DeployedShip>();
    // Whole numbers as the screen writes them: "1e-320" or "2,5" would read
    // as 1 and 2, another ship's id or count, without a word.
    const std::string where = "[" + ini.GetSection() + "] ";
    // A count that is not one is told once, with the count used: its
    // leading number held to what the ship may stand for (BoundQuantity then
    // has nothing more to say).
    ship->quantity = ReadBoundedInt(ini, "quantity");
    for (const char* key : {"shipid", "quantity"}) {
        int whole = 0;
        if (!ini.HasKey(key) || ParseWholeInt(ini.GetString(key), whole))
            continue;
        if (key[0] == 'q')
            ship->quantity = std::clamp(ship->quantity, 1, MaxQuantity(*design));
        told.Note(where + key, ini.GetString(key),
                  key[0] == 'q' ? StrFormat("not a whole number, %d used", ship->quantity)
                                : StrFormat("not a whole number, %d read", ReadBoundedInt(ini, key)));
    }
    ship->shipId = ReadBoundedInt(ini, "shipid");
    ship->name = ini.GetString("name");
    ship->design = designName;
    SIM_ShipNameGenerator::GetInstance().RemoveNameFromAll(ship->name);
    // A facing that is no number faces as a new ship does, told with the rest.
    if (ini.HasKey("angle")) {
        float angle = 0.0f;
        const FloatRead how = ReadFloatValue(ini.GetString("angle"), angle);
        const bool number = how == FloatRead::NUMBER || how == FloatRead::TOO_SMALL || how == FloatRead::TEXT_AFTER ||
                            how == FloatRead::DECIMAL_COMMA;
        if (number)
            ship->angle = angle;
        if (how != FloatRead::NUMBER)
            told.Note(where + "angle", ini.GetString("angle"), FloatReadText(how, ship->angle));
    } else {
        ship->angle = 0.0f;
    }
    // Degrees: the game writes a whole turn at most. A ship facing 1e20 could
    // never turn (a turn's step is lost against it), and the battle would not end.
    if (!(std::fabs(ship->angle) <= kMaxAngle)) {
        const float turned = std::fmod(ship->angle, 360.0f);
        LOG_ERROR(StrFormat("%s [%s] angle = %s: out of range -%g..%g, %g used", ini.GetFileName().c_str(),
                            ini.GetSection().c_str(), std::string(ini.GetString("angle")).substr(0, 40).c_str(),
                            kMaxAngle, kMaxAngle, turned));
        ship->angle = turned;
    }
    // A place is two numbers. One that is not there or is no number ("220"
    // alone, "abc,def", "nan") is never read as 0, the map's corner, where
    // the ship would sit out the battle: the ship keeps what did read and is
    // put among the fleet's other ships for the rest (PlaceAmongFleet).
    const std::string written = ini.GetString("pos");
    GTokenizer pos(written, ',');
    const std::string source = ini.GetFileName() + " [" + ini.GetSection() + "] pos";
    bool read[2];
    std::string leadingOnly;
    for (int axis = 0; axis < 2; ++axis) {
        float value = 0.0f;
        const FloatRead how = ReadFloatValue(pos.NextString(), value);
        read[axis] = how == FloatRead::NUMBER || how == FloatRead::TOO_SMALL || how == FloatRead::TEXT_AFTER;
        (axis == 0 ? ship->x : ship->y) = read[axis] ? value : 0.0f;
        if (how == FloatRead::TOO_SMALL || how == FloatRead::TEXT_AFTER)
            leadingOnly = FloatReadText(how, value);
    }
    // On the scenario's map, where the deployment screen places ships: one
    // placed far beyond it would take the battle out of reach. Without a
    // map, no map is larger than a challenge can carry.
    const float limit = SIM_ChallengeFile::kMaxMapSize;
    const bool onMap = scenario && scenario->HasPlayableMap();
    const float lowX = onMap ? 0.0f : -limit, highX = onMap ? scenario->GetMapSizeX() : limit;
    const float lowY = onMap ? 0.0f : -limit, highY = onMap ? scenario->GetMapSizeY() : limit;
    const bool within = ship->x >= lowX && ship->x <= highX && ship->y >= lowY && ship->y <= highY;
    ship->x = std::clamp(ship->x, lowX, highX);
    ship->y = std::clamp(ship->y, lowY, highY);
    // One value, one line: a place not read whole is told where the ship
    // was put in the end (PlaceAmongFleet); one beyond the map as moved
    // within, whatever else was wrong with it.
    if (!ini.HasKey("pos") || !read[0] || !read[1])
        unplaced.push_back({ship.get(), read[0], read[1], where, written,
                            ini.HasKey("pos") ? "not two numbers" : "missing (cut or damaged)"});
    else if (!within)
        LOG_ERROR(StrFormat("%s: %s out of range %g..%g, %g..%g, moved within", source.c_str(),
                            std::string(ini.GetString("pos")).substr(0, 40).c_str(), lowX, highX, lowY, highY));
    else if (!pos.AtEnd())
        told.Note(where + "pos", written, "more than the two numbers of a place (a decimal comma?), the first two read");
    else if (!leadingOnly.empty())
        told.Note(where + "pos", written, leadingOnly);
    ship->orders.Load(ini, &told);
    BoundQuantity(*ship, *design, ini.GetFileName() + " [" + ini.GetSection() + "]");
    return AddShip(std::move(ship));
}

void SIM_DeployedFleet::PlaceAmongFleet(const std::vector<Unplaced>& unplaced, const SIM_Scenario* scenario,
                                        ContentHold& told) const
{
    if (unplaced.empty())
        return;
    // The middle of the places read, each axis on its own: the ship stands
    // with its fleet, on its side of the map. With none read, the map's
    // middle (the origin without a map).
    // By record, once: a file of many ships is read in linear time.
    std::unordered_map<const SIM_DeployedShip*, const Unplaced*> byShip;
    for (const Unplaced& u : unplaced)
        byShip.emplace(u.ship, &u);
    double sum[2] = {0.0, 0.0};
    int count[2] = {0, 0};
    std::unordered_set<const SIM_DeployedShip*> kept;
    for (const ShipPtr& s : m_ships) {
        kept.insert(s.get());
        const auto it = byShip.find(s.get());
        const bool readX = it == byShip.end() || it->second->readX;
        const bool readY = it == byShip.end() || it->second->readY;
        if (readX) {
            sum[0] += s->x;
            ++count[0];
        }
        if (readY) {
            sum[1] += s->y;
            ++count[1];
        }
    }
    const bool onMap = scenario && scenario->HasPlayableMap();
    const float middleX = count[0] ? static_cast<float>(sum[0] / count[0]) : onMap ? scenario->GetMapSizeX() / 2 : 0.0f;
    const float middleY = count[1] ? static_cast<float>(sum[1] / count[1]) : onMap ? scenario->GetMapSizeY() / 2 : 0.0f;
    for (const Unplaced& u : unplaced) {
        // Left out for another reason (its design, its race): nothing to place.
        if (!kept.count(u.ship))
            continue;
        if (!u.readX)
            u.ship->x = std::round(middleX);
        if (!u.readY)
            u.ship->y = std::round(middleY);
        told.Note(u.where + "pos", u.written,
                  StrFormat("%s, placed at %g,%g among the fleet's ships", u.why, static_cast<double>(u.ship->x),
                            static_cast<double>(u.ship->y)));
    }
}

int SIM_DeployedFleet::MaxQuantity(const SIM_ShipDesign& design)
{
    const bool fighter = design.GetHull() && design.GetHull()->GetClass() == SIM_ShipHull::FIGHTER;
    return fighter ? SIM_DeployedShip::kMaxQuantity : 1;
}

bool SIM_DeployedFleet::BoundQuantity(SIM_DeployedShip& ship, const SIM_ShipDesign& design, const std::string& where)
{
    // A count below one would lower the fleet's cost and module totals; a
    // count in the millions would build millions of ships.
    const int bounded = std::clamp(ship.quantity, 1, MaxQuantity(design));
    if (bounded == ship.quantity)
        return false;
    LOG_ERROR(StrFormat("%s: quantity %d of %s is outside 1..%d, %d used", where.c_str(), ship.quantity,
                        design.GetName().c_str(), MaxQuantity(design), bounded));
    ship.quantity = bounded;
    return true;
}

bool SIM_DeployedFleet::AddShip(ShipPtr ship)
{
    if (!ship)
        return false;
    const SIM_ShipDesign* design = SIM_ShipDesign::Find(ship->design);
    if (!design)
        return false;
    BoundQuantity(*ship, *design, "deployed ship " + ship->name);
    m_totalShips = SaturatingAdd(m_totalShips, ship->quantity);
    m_totalCost += design->GetCost() * static_cast<float>(ship->quantity);
    AddModuleCounts(*ship);
    m_ships.push_back(std::move(ship));
    return true;
}

bool SIM_DeployedFleet::RemoveShip(const SIM_DeployedShip* ship)
{
    auto it = std::find_if(m_ships.begin(), m_ships.end(), [&](const ShipPtr& s) { return s.get() == ship; });
    if (it == m_ships.end()) {
        LOG_ERROR("Attempt to remove non-existant ship");
        return false;
    }
    ShipPtr keep = *it; // the caller may still hold the record
    m_ships.erase(it);
    if (const SIM_ShipDesign* design = SIM_ShipDesign::Find(keep->design))
        m_totalCost -= design->GetCost() * static_cast<float>(keep->quantity);
    m_totalShips = SaturatingAdd(m_totalShips, -keep->quantity);
    RemoveModuleCounts(*keep);
    return true;
}

int SIM_DeployedFleet::RemoveEmptyCampaignShips(const CampaignQuantity& quantityOf)
{
    QLM_ASSERT(quantityOf != nullptr);
    if (!quantityOf)
        return 0;
    std::vector<const SIM_DeployedShip*> empty;
    for (const ShipPtr& s : m_ships) {
        const int* quantity = quantityOf(s->shipId);
        QLM_ASSERT(quantity != nullptr);
        if (quantity && *quantity == 0)
            empty.push_back(s.get());
    }
    for (const SIM_DeployedShip* ship : empty)
        RemoveShip(ship);
    return static_cast<int>(empty.size());
}

SIM_DeployedShip* SIM_DeployedFleet::FindShip(int shipId) const
{
    for (const ShipPtr& s : m_ships)
        if (s->shipId == shipId)
            return s.get();
    return nullptr;
}

int SIM_DeployedFleet::GetHighestShipId() const
{
    int highest = 0;
    for (const ShipPtr& s : m_ships)
        highest = std::max(highest, s->shipId);
    return highest;
}

void SIM_DeployedFleet::CopyFrom(const SIM_DeployedFleet& other)
{
    if (this == &other)
        return;
    Clear();
    m_ships = other.m_ships;
    m_totalCost = other.m_totalCost;
    m_totalShips = other.m_totalShips;
}

void SIM_DeployedFleet::Clear()
{
    m_ships.clear();
    m_totalCost = 0.0f;
    m_totalShips = 0;
    m_moduleCounts.clear();
}

void SIM_DeployedFleet::RecalculateTotals()
{
    m_moduleCounts.clear();
    m_totalCost = 0.0f;
    m_totalShips = 0;
    for (const ShipPtr& s : m_ships) {
        const SIM_ShipDesign* design = SIM_ShipDesign::Find(s->design);
        if (!design)
            continue;
        m_totalCost += design->GetCost() * static_cast<float>(s->quantity);
        m_totalShips = SaturatingAdd(m_totalShips, s->quantity);
        AddModuleCounts(*s);
    }
}

void SIM_DeployedFleet::ChangeModuleCounts(const SIM_DeployedShip& ship, int sign)
{
    const SIM_ShipDesign* design = SIM_ShipDesign::Find(ship.design);
    if (!design)
        return;
    for (const SIM_ShipDesign::FittedModule& m : design->GetModules())
        AddModuleCount(m.typeName, sign * std::clamp(ship.quantity, 0, SIM_DeployedShip::kMaxQuantity));
}

void SIM_DeployedFleet::AddModuleCounts(const SIM_DeployedShip& ship)
{
    ChangeModuleCounts(ship, 1);
}

void SIM_DeployedFleet::RemoveModuleCounts(const SIM_DeployedShip& ship)
{
    ChangeModuleCounts(ship, -1);
}

void SIM_DeployedFleet::AddModuleCount(const std::string& moduleType, int delta)
{
    for (ModuleCount& c : m_moduleCounts)
        if (c.moduleType == moduleType) {
            c.count = SaturatingAdd(c.count, delta);
            return;
        }
    m_moduleCounts.push_back({moduleType, delta});
}

int SIM_DeployedFleet::CountModuleType(const std::string& moduleType) const
{
    for (const ModuleCount& c : m_moduleCounts)
        if (c.moduleType == moduleType)
            return c.count;
    return 0;
}

bool SIM_DeployedFleet::ExceedsSupplyLimits(const SIM_Scenario* scenario) const
{
    if (!scenario)
        return false;
    for (const ModuleCount& c : m_moduleCounts) {
        int limit = scenario->GetSupplyLimit(c.moduleType);
        if (limit != -1 && limit < c.count)
            return true;
    }
    return false;
}

bool SIM_DeployedFleet::HasDisabledModules(const SIM_Scenario* scenario) const
{
    if (!scenario)
        return false;
    std::set<std::string> seen;
    for (const ShipPtr& s : m_ships) {
        if (!seen.insert(s->design).second)
            continue;
        if (scenario->HasDisabledModule(SIM_ShipDesign::Find(s->design)))
            return true;
    }
    return false;
}
