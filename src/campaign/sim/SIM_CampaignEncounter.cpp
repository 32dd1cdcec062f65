/*
 * Holds one campaign planet on top of its scenario: its map place, id, wormhole links, hop counts,
 * facilities, owner, loyalty and AI. Each instance enters a static registry on construction and
 * leaves it on destruction, and that registry is what FindByID, GetAll, LoadAllHopCounts and
 * ClearAllChangeLogs walk. OnLoaded reads the campaign keys from the scenario file. Hop counts and
 * wormhole neighbours turn ids into planets, so every planet's id must be loaded first. EndTurn
 * moves loyalty and collects facility yields, SaveState and LoadState carry the per-save values
 * within bounds, and DefinitionText rebuilds the definition file while keeping the sections it
 * does not own.
 */
#include "campaign/sim/SIM_CampaignEncounter.h"

#include "campaign/sim/SIM_Campaign.h"
#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignNames.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignScreenHooks.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ContentFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
GInstanceList<SIM_CampaignEncounter>& Registry()
{
    static GInstanceList<SIM_CampaignEncounter> list;
    return list;
}

// Returns the key of a "key = value" line, trimmed of spaces and tabs: "  name = x" gives "name".
// A line without '=' is trimmed whole, and an all-blank key gives an empty string.
std::string TrimKey(const std::string& line)
{
    const size_t eq = line.find('=');
    std::string key = line.substr(0, eq);
    const size_t a = key.find_first_not_of(" \t");
    const size_t b = key.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : key.substr(a, b - a + 1);
}

// atoi of at most the first 63 characters; a null text reads as 0.
int IntOf63(const char* text)
{
    return atoi(std::string(text ? text : "").substr(0, 63).c_str());
}
} // namespace

SIM_CampaignEncounter::SIM_CampaignEncounter(SIM_Campaign* owner)
    : SIM_Scenario(Unlisted{}), campaign(owner), ai(std::make_unique<SIM_CampaignAIManager>(this))
{
    // The planet stays in the registry until its destructor runs.
    Registry().Add(this);
}

SIM_CampaignEncounter::~SIM_CampaignEncounter()
{
    // Fleets outlive a definition that is rebuilt: they must not point here.
    for (SIM_CampaignFleet* f : fleets)
        if (f->location == this)
            f->location = nullptr;
    Registry().Remove(this);
}

const std::vector<SIM_CampaignEncounter*>& SIM_CampaignEncounter::GetAll()
{
    return Registry().Items();
}

void SIM_CampaignEncounter::OnLoaded()
{
    LoadCampaignData();
}

void SIM_CampaignEncounter::LoadCampaignData()
{
    const std::string& file = GetFilePath();
    GIniFile config;
    // A file that fails to load is logged and leaves every field as it was, loaded included.
    if (!config.Load("config", file.c_str())) {
        LOG_ERROR("Failed to find encounter: " + file);
        return;
    }
    loaded = true;
    mapPosition[0] = config.GetFloat("MapPosition.X", 0.0f);
    mapPosition[1] = config.GetFloat("MapPosition.Y", 0.0f);
    encounterId = IntOf63(config.GetString("EncounterID"));
    wormholeIds.clear();
    // Empty fields are skipped, so "3,5," gives ids 3 and 5.
    GTokenizer links(config.GetString("wormholes"), ',');
    while (!links.AtEnd()) {
        std::string field = links.NextString();
        if (!field.empty())
            wormholeIds.push_back(atoi(field.c_str()));
    }
    mapIconSize = config.GetFloat("mapiconsize", 0.0f);
    enemyFleetCost = IntOf63(config.GetString("enemyfleetcost"));
    // The AI's fleet starts at the file's fleet cost; LoadState overwrites it from a save.
    ai->currentFleet = static_cast<float>(enemyFleetCost);

    // homeworld is reset to 0 here and not set again by this method.
    homeworld = 0;
    const std::vector<std::string> terrain = GetTerrainLines();
    if (!terrain.empty()) {
        GTokenizer t(terrain[0], ',');
        std::vector<std::string> fields;
        while (!t.AtEnd())
            fields.push_back(t.NextString());
        // Fields 0 and 1 are the planet's position, field 3 its name and field 9 its size. A line
        // with fewer than ten fields is logged and leaves them unchanged.
        if (fields.size() >= 10) {
            planetPosition[0] = ParseLeadingFloat(fields[0].c_str());
            planetPosition[1] = ParseLeadingFloat(fields[1].c_str());
            planetName = fields[3];
            planetSize = ParseLeadingFloat(fields[9].c_str());
            // The battle draws this line, and its name field names the
            // planet, not a picture: the battle shows the map's picture.
            if (!GetIcon().empty()) {
                fields[3] = GetIcon();
                // The line is rebuilt with the icon in field 3 and the fields joined again by
                // commas in their order.
                std::string line;
                for (size_t i = 0; i < fields.size(); ++i)
                    line += (i ? "," : "") + fields[i];
                SetTerrainLine(0, line);
            }
        } else {
            LOG_ERROR(file + ": the planet line has too few fields");
        }
    }

    // Facilities are rebuilt from scratch on each load. Unknown type names are logged and skipped,
    // so the list may be shorter than the section.
    facilities.clear();
    GIniFile section;
    if (section.Load("facilities", file.c_str())) {
        for (size_t i = 0; i < section.GetEntryCount(); ++i) {
            const std::string& typeName = section.GetValueAt(i);
            SIM_CampaignFacilityType* type = SIM_CampaignFacilityType::FindByTypeName(typeName);
            if (!type) {
                LOG_ERROR(file + ": unknown facility type " + typeName);
                continue;
            }
            facilities.push_back(std::make_unique<SIM_CampaignFacility>(this, type));
        }
    }
}

void SIM_CampaignEncounter::LoadHopCounts()
{
    hopCounts.clear();
    GIniFile section;
    // Without a [hopcounts] section the list stays empty.
    if (!section.Load("hopcounts", GetFilePath().c_str()))
        return;
    for (size_t i = 0; i < section.GetEntryCount(); ++i) {
        const std::string& value = section.GetValueAt(i);
        // Each value is "id,hops". A value without a comma is skipped silently, and one naming an
        // unknown planet is logged.
        const size_t comma = value.find(',');
        if (comma == std::string::npos)
            continue;
        SIM_CampaignEncounter* other = FindByID(atoi(value.substr(0, comma).c_str()));
        if (!other) {
            LOG_ERROR(GetFilePath() + ": hop count for an unknown encounter: " + value);
            continue;
        }
        // The count after the comma is read with atoi, so "7,3" pairs planet 7 with 3 hops.
        hopCounts.emplace_back(other, atoi(value.c_str() + comma + 1));
    }
}

void SIM_CampaignEncounter::LoadAllHopCounts()
{
    for (SIM_CampaignEncounter* e : Registry())
        e->LoadHopCounts();
}

void SIM_CampaignEncounter::LinkWormholes()
{
    // Neighbours are rebuilt; with no campaign the planet has none.
    neighbours.clear();
    if (!campaign)
        return;
    auto names = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (SIM_CampaignEncounter* e : campaign->GetEncounters()) {
        if (e == this)
            continue;
        // A link named on either side counts: if planet 4 lists 5 and planet 5 lists nothing, each
        // still finds the other.
        if (names(wormholeIds, e->encounterId) || names(e->wormholeIds, encounterId))
            neighbours.push_back(e);
    }
    // The campaign's link for a pair is added only once, whichever of the two planets runs first.
    for (SIM_CampaignEncounter* n : neighbours)
        if (!campaign->HasWormholeLink(this, n))
            campaign->AddWormholeLink(this, n);
}

bool SIM_CampaignEncounter::IsLinkedTo(const SIM_CampaignEncounter* other) const
{
    return std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end();
}

int SIM_CampaignEncounter::GetHopCount(const SIM_CampaignEncounter* other) const
{
    for (const auto& h : hopCounts)
        if (h.first == other)
            return h.second;
    // -1 when no hop count names that planet.
    return -1;
}

SIM_CampaignEncounter* SIM_CampaignEncounter::FindByID(int id)
{
    // The first planet with that id, or null.
    for (SIM_CampaignEncounter* e : Registry())
        if (e->encounterId == id)
            return e;
    return nullptr;
}

void SIM_CampaignEncounter::ClearAllChangeLogs()
{
    // Clears the report of loyalty and threat changes on every registered planet.
    for (SIM_CampaignEncounter* e : Registry()) {
        ClearReasonedChanges(e->loyalty);
        ClearReasonedChanges(e->ai->threat);
    }
}

bool SIM_CampaignEncounter::HasFacilityOfType(const std::string& typeName) const
{
    for (const auto& f : facilities)
        if (f->GetType() && f->GetType()->typeName == typeName)
            return true;
    return false;
}

bool SIM_CampaignEncounter::HasRepairFacility() const
{
    // A repair yard or a shipyard of any of the three types can repair.
    return HasFacilityOfType("repairyard") || HasFacilityOfType("shipyarda") || HasFacilityOfType("shipyardb") ||
           HasFacilityOfType("shipyardc");
}

bool SIM_CampaignEncounter::CanBuildClass(int hullClass) const
{
    // Shipyard a builds all three classes, b builds classes 1 and 2, and c only class 2; any other
    // class is refused.
    switch (hullClass) {
    case 0:
        return HasFacilityOfType("shipyarda");
    case 1:
        return HasFacilityOfType("shipyarda") || HasFacilityOfType("shipyardb");
    case 2:
        return HasFacilityOfType("shipyarda") || HasFacilityOfType("shipyardb") || HasFacilityOfType("shipyardc");
    default:
        return false;
    }
}

float SIM_CampaignEncounter::GetGarrisonStrength() const
{
    // Sum of the stationed fleets' total cost. It is 0 with no fleet, which the battle manager
    // reads as no defence.
    float total = 0.0f;
    for (const SIM_CampaignFleet* f : fleets)
        total += f->totalCost;
    return total;
}

void SIM_CampaignEncounter::UpdateFacilityYields()
{
    // Only factories and academies update a yield; entries without a type are skipped.
    for (const auto& f : facilities) {
        if (!f || !f->GetType())
            continue;
        if (f->GetType()->facilityClass == SIM_CampaignFacilityType::FACTORY)
            f->UpdateCurrentCash();
        else if (f->GetType()->facilityClass == SIM_CampaignFacilityType::ACADEMY)
            f->UpdateCurrentCrew();
    }
}

void SIM_CampaignEncounter::SetTerritory(int owner)
{
    territory = owner;
    // Whenever the owner changes, yields are recomputed and the cash and crew counters are
    // refreshed.
    UpdateFacilityYields();
    SIM_CampaignScreenHooks& hooks = SIM_CampaignScreenHooks::Get();
    hooks.UpdateCashCounter();
    hooks.UpdateCrewCounter();
}

void SIM_CampaignEncounter::EndTurn()
{
    // Loyalty is updated before the facilities collect this turn's cash and crew.
    UpdateLoyalty();
    for (auto& f : facilities) {
        if (!f->GetType())
            continue;
        if (f->GetType()->facilityClass == SIM_CampaignFacilityType::FACTORY)
            f->CollectCash();
        else if (f->GetType()->facilityClass == SIM_CampaignFacilityType::ACADEMY)
            f->CollectCrew();
    }
    // A player planet lets its AI check for attacks; any other planet only updates its arms-race
    // fear.
    if (territory == PLAYER)
        ai->CheckForAttacks();
    else
        ai->UpdateArmsRaceFear();
}

void SIM_CampaignEncounter::UpdateLoyalty()
{
    if (territory == PLAYER)
        AddReasonedChange(CampaignOption("loyalty_boost_per_turn"), GetString("LOYALTY_REASON_CONTROLLED_BY_PLAYER"),
                          true, loyalty);
    else
        AddReasonedChange(CampaignOption("loyalty_fall_per_turn") * -1.0f,
                          GetString("LOYALTY_REASON_NOTCONTROLLED_BY_PLAYER"), false, loyalty);
    // A homeworld's loyalty value is zeroed and then given a change of 1, after the turn's rise or
    // fall above.
    if (homeworld == 1) {
        loyalty.value = 0.0f;
        AddReasonedChange(1.0f, GetString("LOYALTY_REASON_HOMEWORLD"), true, loyalty);
    }
    // The garrison bonus is added last, and only when it is positive.
    UpdateGarrisonLoyalty();
    if (garrisonLoyalty > 0.0f)
        AddReasonedChange(garrisonLoyalty, GetString("LOYALTY_REASON_FRIENDLYFLEET"), true, loyalty);
}

void SIM_CampaignEncounter::UpdateGarrisonLoyalty()
{
    // Example: a garrison of 2000 with a multiplier of 0.05 gives 0.1, which is cut to 0.08 if
    // that is the cap option.
    garrisonLoyalty = GetGarrisonStrength() / 1000.0f * CampaignOption("fleet_garrison_loyalty_multiplier");
    const float cap = CampaignOption("max_fleet_garrison_loyalty");
    if (garrisonLoyalty > cap)
        garrisonLoyalty = cap;
}

std::string SIM_CampaignEncounter::LoyaltyReasonNow(const std::string& reason) const
{
    // The reasons UpdateLoyalty gives for how the planet stood at the turn's
    // end, each with what must still hold for it to read as it was written.
    struct Standing {
        const char* key;
        const char* pastKey;
        bool holds;
    };
    // Each reason is compared with its localized string. A reason that no longer holds is swapped
    // for its past-tense text, so a report that the player controls a planet since lost reads as
    // control lost.
    const Standing standings[] = {
        {"LOYALTY_REASON_FRIENDLYFLEET", "LOYALTY_REASON_FRIENDLYFLEET_GONE", GetGarrisonStrength() > 0.0f},
        {"LOYALTY_REASON_CONTROLLED_BY_PLAYER", "LOYALTY_REASON_CONTROL_LOST", territory == PLAYER},
        {"LOYALTY_REASON_NOTCONTROLLED_BY_PLAYER", "LOYALTY_REASON_CONTROL_WON", territory != PLAYER},
    };
    for (const Standing& s : standings)
        if (reason == GetString(s.key))
            return s.holds ? reason : GetString(s.pastKey);
    // Reasons that are not in the table come back unchanged.
    return reason;
}

void SIM_CampaignEncounter::SaveState(std::string& out, int index) const
{
    out += StrFormat("\n[encounter_%d]\n", index);
    out += StrFormat("encounterid = %d\n", encounterId);
    // The owner is written by name, looked up with the territory value.
    out += StrFormat("territory = %s\n", SIM_CampaignProgress::GetInstance().ownerNames[territory].c_str());
    // Two decimals where they say it all, more where they do not: income is
    // loyalty times a factory's yield, cut to whole credits, so a loyalty
    // rounded on saving paid another sum after a reload.
    out += "threat = " + ExactFloatText(ai->threat.value, 2) + "\n";
    out += "loyalty = " + ExactFloatText(loyalty.value, 2) + "\n";
    out += "currentfleet = " + ExactFloatText(ai->currentFleet, 2) + "\n";
    out += "fleetboost = " + ExactFloatText(ai->fleetboost, 2) + "\n";
    // Freeze turns are written as a float with two decimals; LoadState reads them back as a float
    // and truncates.
    out += StrFormat("freeze = %.2f\n", static_cast<float>(ai->freezeTurns));
    // The turn's report of the planet, while it waits for the player.
    SaveChanges(out, "loyalty", loyalty);
    SaveChanges(out, "threat", ai->threat);
}

void SIM_CampaignEncounter::SaveChanges(std::string& out, const char* name, const SIM_ReasonedValue& value)
{
    // Nothing is written for a value without changes. At most kMaxSavedChanges lines follow, such
    // as "loyaltychange0 = 0.05,1,reason".
    if (!value.changed)
        return;
    out += StrFormat("%schanged = 1\n", name);
    for (size_t i = 0; i < value.changes.size() && i < kMaxSavedChanges; ++i) {
        const SIM_ReasonedChange& c = value.changes[i];
        out += StrFormat("%schange%zu = %s,%d,%s\n", name, i, ExactFloatText(c.amount, 2).c_str(), c.flag ? 1 : 0,
                         c.reason.c_str());
    }
}

void SIM_CampaignEncounter::LoadChanges(const GIniFile& section, const char* name, SIM_ReasonedValue& value)
{
    value.changes.clear();
    value.changed = section.GetInt(StrFormat("%schanged", name).c_str()) == 1;
    if (!value.changed)
        return;
    // Lines are read from index 0 until the first missing key; a bad line is skipped without
    // ending the loop.
    for (size_t i = 0; i < kMaxSavedChanges; ++i) {
        const std::string key = StrFormat("%schange%zu", name, i);
        if (!section.HasKey(key.c_str()))
            break;
        const std::string line = section.GetString(key.c_str());
        // "amount,flag,reason", the amount a decimal number as every number of a save.
        const char* text = line.c_str();
        char* afterAmount = nullptr;
        const double amount = StrToDecimal(text, &afterAmount);
        char* afterFlag = afterAmount;
        // The flag is parsed only when a comma follows the amount, and whole also needs digits
        // after that comma and a second comma after them. For "0.05,1,Held", the amount is 0.05,
        // the flag 1, used 7 and the reason "Held".
        const long flag = afterAmount != text && *afterAmount == ',' ? std::strtol(afterAmount + 1, &afterFlag, 10) : 0;
        const bool whole = afterAmount != text && afterFlag != afterAmount + 1 && *afterFlag == ',';
        const size_t used = whole ? static_cast<size_t>(afterFlag + 1 - text) : 0;
        // Amounts that are not finite, or whose size is over kMaxChange, are refused as well.
        if (!whole || !std::isfinite(amount) || std::fabs(amount) > kMaxChange) {
            // Not written back: kept aside before the next save. A line a
            // NUL cut is told as that line.
            if (!section.IsNulCut(key.c_str()))
                LOG_DAMAGED(section.GetFileName(),
                            StrFormat("%s [%s] %s: not a change of the turn's report, passed over",
                                      section.GetFileName().c_str(), section.GetSection().c_str(), key.c_str()));
            continue;
        }
        // The reason is cut to kMaxReasonLength and cleaned before it is kept.
        value.changes.push_back(
            {static_cast<float>(amount), CleanCampaignName(line.substr(used, kMaxReasonLength)), flag != 0});
    }
}

void SIM_CampaignEncounter::LoadState(const GIniFile& section)
{
    const std::string owner = section.GetString("territory");
    // A name that matches none of the first three owner names leaves the planet UNKNOWN.
    territory = UNKNOWN;
    const auto& names = SIM_CampaignProgress::GetInstance().ownerNames;
    for (int i = 0; i < 3; ++i) {
        if (owner == names[i]) {
            territory = i;
            break;
        }
    }
    // Bounded like every number of the save: an edited one could otherwise
    // pay absurd income or have the enemy attack every turn.
    const float maxStrength = static_cast<float>(SIM_CampaignProgress::kMaxCash);
    // Threat and loyalty are bounded to 0..1, fleet strengths by the cash limit and freeze by the
    // turn limit, with 0 as the default.
    ai->threat.value = section.GetFloatInRange("threat", 0.0f, 1.0f, 0.0f);
    ai->currentFleet = section.GetFloatInRange("currentfleet", 0.0f, maxStrength, 0.0f);
    ai->fleetboost = section.GetFloatInRange("fleetboost", 0.0f, maxStrength, 0.0f);
    ai->freezeTurns = TruncateToInt(
        section.GetFloatInRange("freeze", 0.0f, static_cast<float>(SIM_CampaignProgress::kMaxTurn), 0.0f));
    loyalty.value = section.GetFloatInRange("loyalty", 0.0f, 1.0f, 0.0f);
    // The saved turn's report comes back along with the values.
    LoadChanges(section, "loyalty", loyalty);
    LoadChanges(section, "threat", ai->threat);
}

std::string SIM_CampaignEncounter::DefinitionText() const
{
    // The campaign's own keys and sections are rewritten; every other key and
    // section of the scenario file (enemy race, zones, anomalies...) is kept
    // as it was, so a round trip loses nothing.
    std::vector<std::pair<std::string, std::string>> config = {
        {"MapPosition.X", StrFormat("%.4f", mapPosition[0])},
        {"MapPosition.Y", StrFormat("%.4f", mapPosition[1])},
        {"EncounterID", StrFormat("%d", encounterId)},
        {"wormholes", ""},
        {"name", name},
        {"guiname", guiname},
        {"mapiconsize", StrFormat("%.4f", mapIconSize)},
        {"enemyfleetcost", StrFormat("%d", enemyFleetCost)},
    };
    // Neighbour ids are joined with a trailing comma, as "3,5,"; LoadCampaignData skips the empty
    // field after it.
    for (const SIM_CampaignEncounter* n : neighbours)
        config[3].second += StrFormat("%d,", n->encounterId);

    std::string original;
    // The file on disk supplies every section and key that this method does not rewrite.
    ReadWholeFile(GetFilePath(), original);
    std::string out = "[config]\n";
    for (const auto& kv : config)
        out += kv.first + " = " + kv.second + "\n";
    std::string section;
    std::vector<std::string> terrainRest; // lines after the planet's
    bool planetLine = true;
    for (const std::string& line : SplitTextLines(original)) {
        if (!line.empty() && line[0] == '[') {
            const size_t close = line.find(']');
            section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            // Headers of the four owned sections are dropped here and written afresh below; the
            // headers of other sections are copied.
            if (section != "config" && section != "terrain" && section != "facilities" && section != "hopcounts")
                out += "\n" + line + "\n";
            continue;
        }
        // In [terrain], the first line that is neither empty nor a ';' comment is the planet line
        // and is replaced. Later lines are kept in order.
        if (section == "terrain" && !line.empty() && line[0] != ';') {
            if (!planetLine)
                terrainRest.push_back(line);
            planetLine = false;
            continue;
        }
        // Blank lines, and every other line of the owned sections, are not copied.
        if (section == "terrain" || section == "facilities" || section == "hopcounts" || line.empty())
            continue;
        // Config keys already written above are dropped from the old text, so each appears once.
        if (section == "config") {
            const std::string key = TrimKey(line);
            bool ours = false;
            for (const auto& kv : config)
                ours = ours || kv.first == key;
            if (ours)
                continue;
        }
        out += line + "\n";
    }
    if (!planetName.empty()) {
        // The planet line is rebuilt with the name in field 3 and the size in field 9, where
        // LoadCampaignData reads them, so planetName goes to the file rather than the icon put in
        // its place in memory.
        out += StrFormat("\n[terrain]\n0 = %.2f,%.2f,1.0,%s,0,0,0,1.0,1.0,%.2f,%.2f,0,1\n", planetPosition[0],
                         planetPosition[1], planetName.c_str(), planetSize, planetSize);
        for (const std::string& line : terrainRest)
            out += line + "\n";
    } else {
        LOG_DEBUG("No planet");
    }
    // Facilities and hop counts are written only when there are any, numbered from 0.
    if (!facilities.empty()) {
        out += "\n[facilities]\n";
        int i = 0;
        for (const auto& f : facilities)
            out += StrFormat("%d = %s\n", i++, f->GetType()->typeName.c_str());
    }
    if (!hopCounts.empty()) {
        out += "\n[hopcounts]\n";
        int i = 0;
        for (const auto& h : hopCounts)
            out += StrFormat("%d = %d,%d\n", i++, h.first->encounterId, h.second);
    }
    return out;
}

bool SIM_CampaignEncounter::SaveDefinition() const
{
    // A planet with no definition file name is not written and returns false.
    if (definitionFile.empty())
        return false;
    const std::string path = CampaignDataPath(definitionFile);
    // Written through WriteFileAtomically, and its result is returned.
    return WriteFileAtomically(path, DefinitionText());
}
