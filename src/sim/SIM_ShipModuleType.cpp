#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GInstanceList.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "engine/ModSupport.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_Unlockable.h"
#include "sim/SIM_RadiationManager.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "sim/modules/SIM_ModuleFactory.h"

namespace {

GInstanceList<SIM_ShipModuleType>& TypeList()
{
    static GInstanceList<SIM_ShipModuleType> list;
    return list;
}

struct StatEntry {
    const char* name;
    int index;
};

std::vector<StatEntry>& StatTable()
{
    static std::vector<StatEntry> table;
    return table;
}

const char* const kStatNames[] = {
    "cost", "weight", "hitpoints", "powerconsumed", "crew_required", "damage",
    "shield_penetration", "armour_penetration", "max_range", "tracking_speed",
    "fire_interval", "optimum_range", "min_range", "fuel", "speed", "missilespeed",
    "maxdamageabsorbable", "crewsupply", "ecm_strength", "shock_duration", "thrust",
    "shieldpoints", "resistance", "recharge_rate", "repair_rate", "maxrepairsupplies",
    "scanner_accuracy", "powerproduced", "beamweight", "beampower", "targetboost",
    "has_decoys", "radiation_burn", "cloak_time", "cloak_refill_time", "shield_drain",
};

// Figures a module file does not hold but the designer shows: what the module
// does in the player's units, worked out from two keys by the module's own
// rule (shown where its class acts on both), or a key shown under the name of
// what it does there (shown where its class names the figure).
struct DerivedFigure {
    std::string_view key;
    const char* first;
    const char* second;
    float (*compute)(float, float);
};
const DerivedFigure kDerivedFigures[] = {
    {"cloak_time", "max_cloak_power", "cloak_consumptionrate", &SIM_CamoflageShieldModule::HiddenSeconds},
    {"cloak_refill_time", "max_cloak_power", "cloak_rechargerate", &SIM_CamoflageShieldModule::RefillSeconds},
    {"radiation_burn", "radiation_damage", "radiation_decay", &SIM_RadiationManager::BurnTotal},
    // A disruptor's hit drains the shield's stability by its damage (SIM_Shield::Drain).
    {"shield_drain", "damage", nullptr, [](float damage, float) { return damage; }},
};

const DerivedFigure* FindDerived(std::string_view key)
{
    for (const DerivedFigure& figure : kDerivedFigures)
        if (figure.key == key)
            return &figure;
    return nullptr;
}

constexpr double kMax = kMaxContentNumber;
constexpr double kRange = kMaxContentDistance;
constexpr double kPicture = kMaxPictureSize;
constexpr double kTurn = 360.0; // degrees a step

// Every key a module file may hold, of the type and of every module class
// (each class reads its own at each battle); data items name only keys
// their class acts on (SIM_ModuleFactory::ClassReadsKey).
const ContentKey kModuleKeys[] = {
    // Every module type.
    TextKey("name"), TextKey("guiname"), TextKey("classname"), TextKey("icon"), TextKey("description"),
    TextKey("restricted"), TextKey("category"), TextKey("slot_type"), TextKey("size"), TextKey("turret_sprite"),
    NumberKey("cost", 0, kMax), NumberKey("weight", 0, kMax), NumberKey("hitpoints", 0, kMax),
    NumberKey("powerconsumed", 0, kMax), WholeKey("crew_required", 0, kMax),
    // A share of each further module's effect: at most all of it.
    NumberKey("stack_effectiveness", 0, 1), FlagKey("hidden"), FlagKey("lockable"), WholeKey("unlockcost", 0, kMax),
    // A place in the lists, which may come before the first.
    WholeKey("uisortpos", -kMax, kMax),
    // Weapons: reach on the map, times in ms, turret turns in degrees a step.
    NumberKey("max_range", 0, kRange), NumberKey("optimum_range", 0, kRange), NumberKey("min_range", 0, kRange),
    NumberKey("fire_interval", 0, kMax), NumberKey("tracking_speed", 0, kTurn), NumberKey("damage", 0, kMax),
    NumberKey("shield_penetration", 0, kMax), NumberKey("armour_penetration", 0, kMax),
    NumberKey("turretsize", 0, kPicture), WholeKey("salvo_size", 0, kMax), NumberKey("salvo_interval", 0, kMax),
    TextKey("warhead"), TextKey("payload"), TextKey("sound"), NumberKey("soundvolume", 0, 1),
    // Beams.
    TextKey("texture"), TextKey("blasttexture"), TextKey("grain"), TextKey("beam_texture"), FlagKey("has_grain"),
    NumberKey("grainspeed", 0, kMax), FlagKey("convergence"), NumberKey("beam_duration", 0, kMax),
    NumberKey("firedelay", 0, kMax), NumberKey("beamwidth", 0, kPicture), NumberKey("beam_width", 0, kPicture),
    // Bullets, shells and torpedoes: speeds in map units a step; a colour
    // is one of the nine cells of the bullet picture, and 9 or more keeps
    // the picture's own cell.
    NumberKey("speed", 0, kRange), NumberKey("width", 0, kPicture), NumberKey("height", 0, kPicture),
    WholeKey("color", 0, 9), NumberKey("radiation_damage", 0, kMax),
    // The share of the dose kept from one think (200 ms) to the next: one or
    // more burns once.
    NumberKey("radiation_decay", 0, 1),
    // A shock's chance to stun (past 1 it always may), and an ECM shield's
    // strength, which divides that chance once it passes 1.
    NumberKey("ecm_strength", 0, kMax), NumberKey("shock_duration", 0, kMax),
    // Missiles: one of the four flares of the flare strip.
    NumberKey("missilespeed", 0, kRange), NumberKey("fuel", 0, kMax), NumberKey("turnspeed", 0, kTurn),
    NumberKey("missilewidth", 0, kPicture), NumberKey("missilelength", 0, kPicture),
    NumberKey("trail_fade_time", 0, kMax), NumberKey("decoy_release_range", 0, kRange), WholeKey("flareuvid", 0, 3),
    FlagKey("has_splines"), FlagKey("has_flare"), FlagKey("has_decoys"), FlagKey("submunitionslive"),
    // Limpets.
    NumberKey("limpetsize", 0, kPicture), NumberKey("limpet_weight", 0, kMax), NumberKey("launch_duration", 0, kMax),
    NumberKey("start_launch_speed", 0, kRange), NumberKey("end_launch_speed", 0, kRange),
    NumberKey("max_seek_speed", 0, kRange), NumberKey("seek_acceleration", 0, kRange),
    NumberKey("seek_range", 0, kRange), NumberKey("drift_decelleration", 0, 1),
    // Plasma torpedoes.
    NumberKey("spritesize", 0, kPicture), NumberKey("animationgap", 0, kMax), WholeKey("frames", 0, kMax),
    TextKey("style"),
    // Smart bombs: a chance.
    NumberKey("sb_trigger_percentage", 0, 1),
    // Tractors.
    NumberKey("range", 0, kRange), NumberKey("beamweight", 0, kMax), NumberKey("beampower", 0, kMax),
    NumberKey("powerusage", 0, kMax), NumberKey("powerrecharge", 0, kMax),
    // Repair and carrier bays.
    NumberKey("maxrepairsupplies", 0, kMax), NumberKey("repair_rate", 0, kMax), NumberKey("peace_interval", 0, kMax),
    TextKey("repair_type"),
    // Shields and cloaks.
    NumberKey("shieldpoints", 0, kMax), NumberKey("recharge_rate", 0, kMax), NumberKey("resistance", 0, kMax),
    NumberKey("max_cloak_power", 0, kMax), NumberKey("cloak_consumptionrate", 0, kMax),
    NumberKey("cloak_rechargerate", 0, kMax),
    // Shield support beams.
    NumberKey("ssb_beamrate", 0, kMax), NumberKey("ssb_rechargerate", 0, kMax), NumberKey("capacitorsize", 0, kMax),
    NumberKey("mincaptodischarge", 0, kMax), NumberKey("pulseduration", 0, kMax),
    // Armour, engines, power, crew and the ship-wide modules: a scanner's
    // accuracy is a chance, a booster's a share of the range added, as a
    // hull bonus is.
    NumberKey("maxdamageabsorbable", 0, kMax), NumberKey("thrust", 0, kMax), NumberKey("powerproduced", 0, kMax),
    WholeKey("crewsupply", 0, kMax), NumberKey("scanner_accuracy", 0, 1),
    NumberKey("targetboost", 0, SIM_ShipHull::kMaxBonus),
};

std::string NextTrimmed(GTokenizer& tok)
{
    std::string field = tok.NextString();
    const size_t start = field.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : field.substr(start);
}

int CategoryFromText(const std::string& text)
{
    if (text == "WEAPONS")
        return SIM_ShipModuleType::WEAPONS;
    if (text == "DEFENSES")
        return SIM_ShipModuleType::DEFENSES;
    if (text == "ENGINES")
        return SIM_ShipModuleType::ENGINES;
    return SIM_ShipModuleType::OTHER;
}

int SizeFromText(const std::string& text)
{
    if (text == "CRUISER")
        return SIM_ShipModuleType::CRUISER;
    if (text == "FRIGATE")
        return SIM_ShipModuleType::FRIGATE;
    return SIM_ShipModuleType::FIGHTER;
}

} // namespace

SIM_ShipModuleType::SIM_ShipModuleType(const std::string& fileName)
    : m_unlockable(std::make_unique<SIM_Unlockable>())
{
    TypeList().Add(this);
    Read(fileName);
}

SIM_ShipModuleType::~SIM_ShipModuleType()
{
    SIM_ShipDesign::UnbindModuleType(this);
    TypeList().Remove(this);
}

void SIM_ShipModuleType::Read(const std::string& fileName)
{
    m_fileName = fileName;
    // Both sections from one read of the file.
    GIniFile items;
    GIniFile::LoadSections(fileName.c_str(), {{"config", &m_config}, {"dataitems", &items}});
    // Every module file has these: one without was cut or damaged, and its
    // missing values read as 0 or empty.
    bool told = false;
    for (const char* key : {"name", "classname", "slot_type", "size", "cost", "weight", "hitpoints"})
        if (!m_config.HasKey(key)) {
            LOG_ERROR(StrFormat("%s [config] %s: missing (cut or damaged), it and what follows read as 0 or empty",
                                fileName.c_str(), key));
            told = true;
            break;
        }
    // Cut past those, inside a line: its value reads as what is left of it.
    if (!told && m_config.IsCutOff())
        LOG_ERROR(fileName + ": cut off inside its last line, its last value read as it stands");

    // The class first: it decides which data items are shown.
    m_className = m_config.GetString("classname");
    ReadDataItems(items);
    // Once here, for the common keys and every module class's own alike; a
    // key a data item names is shown by the designer as it stands.
    std::vector<std::string_view> shown;
    shown.reserve(m_dataItems.size());
    for (const DataItem& item : m_dataItems)
        shown.push_back(item.statName);
    std::sort(shown.begin(), shown.end());
    static const ContentKeyIndex keys(Keys());
    BoundContentNumbers(
        m_config, keys,
        [&shown](const std::string& key) {
            return std::binary_search(shown.begin(), shown.end(), std::string_view(key));
        },
        UnknownKeys::LEFT_OUT,
        [this](GIniFile& config, ContentHold& hold) {
            SIM_ModuleFactory::HoldClassNumbers(m_className, config, hold);
        });

    m_name = m_config.GetString("name");
    m_guiName = m_config.GetString("guiname");
    m_icon = m_config.GetString("icon");
    m_description = m_config.GetString("description");
    m_restricted = m_config.GetString("restricted");

    cost = m_config.GetFloat("cost", 0.0f);
    m_weight = m_config.GetFloat("weight", 0.0f);
    m_hitpoints = m_config.GetFloat("hitpoints", 0.0f);
    m_crewRequired = m_config.GetInt("crew_required");
    m_powerConsumed = m_config.GetFloat("powerconsumed", 0.0f);
    m_stackEffectiveness = m_config.GetFloat("stack_effectiveness", 1.0f);
    if (m_config.GetInt("hidden") != 0)
        m_visible = 0;
    m_unlockable->SetLockable(m_config.GetInt("lockable") != 0);
    m_unlockable->SetUnlockCost(m_config.GetInt("unlockcost"));

    m_category = CategoryFromText(m_config.GetString("category"));

    const std::string slotType = m_config.GetString("slot_type");
    if (slotType == "STANDARD")
        m_slotType = STANDARD;
    else if (slotType == "TURRET")
        m_slotType = TURRET;
    else
        LOG_ERROR(StrFormat("%s [config] slot_type = %s: unknown slot type for module", fileName.c_str(),
                            slotType.substr(0, 40).c_str()));

    m_size = SizeFromText(m_config.GetString("size"));
    m_sizeNamed = m_size != FIGHTER || std::string(m_config.GetString("size")) == "FIGHTER";
    if (m_config.HasKey("uisortpos"))
        m_uiSortPos = m_config.GetInt("uisortpos");

    m_unlockable->Init(m_name, SIM_Unlockable::MODULE_TYPE, this);
    m_unlockable->RefreshLocked();
}

void SIM_ShipModuleType::ReadDataItems(const GIniFile& items)
{
    const std::string& fileName = items.GetFileName();
    size_t unknownKinds = 0, unread = 0;
    std::string firstUnknown, firstUnread;
    for (size_t i = 0; i < items.GetEntryCount(); ++i) {
        GTokenizer tok(items.GetValueAt(i), ',');
        DataItem item;
        item.statName = NextTrimmed(tok);
        if (item.statName.empty())
            continue;
        // A number the class never acts on would tell the player something
        // the module does not do.
        if (!ReadsKey(item.statName)) {
            if (unread++ == 0)
                firstUnread = item.statName.substr(0, 40);
            continue;
        }
        const std::string kind = NextTrimmed(tok);
        if (kind == "INTEGER") {
            item.kind = INTEGER;
        } else if (kind == "DECIMAL") {
            item.kind = DECIMAL;
        } else if (kind == "BOOL") {
            item.kind = BOOL;
        } else if (kind == "DECIMAL_MULT") {
            item.kind = DECIMAL_MULT;
            item.multiplier = tok.NextFloat();
        } else if (kind == "STRING") {
            item.kind = STRING;
        } else {
            // Shown as a plain number rather than dropped, so the stat stays visible.
            if (unknownKinds++ == 0)
                firstUnknown = items.GetValueAt(i).substr(0, 40);
            item.kind = DECIMAL;
        }
        m_dataItems.push_back(item);
    }
    if (unknownKinds > 0)
        LOG_ERROR(StrFormat("Unrecognised data type for module data item: %s [dataitems], %zu items, shown as "
                            "numbers (the first: \"%s\")",
                            fileName.c_str(), unknownKinds, firstUnknown.c_str()));
    if (unread > 0)
        LOG_ERROR(StrFormat("%s [dataitems]: %zu items name keys that class \"%s\" does not act on, not shown (the "
                            "first: \"%s\")",
                            fileName.c_str(), unread, m_className.substr(0, 40).c_str(), firstUnread.c_str()));
    // In the stat table's order (looked up once an item, not at each
    // comparison), items of one place kept as the file gives them.
    std::vector<std::pair<int, size_t>> order;
    order.reserve(m_dataItems.size());
    for (size_t i = 0; i < m_dataItems.size(); ++i)
        order.emplace_back(StatIndex(m_dataItems[i].statName), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DataItem> sorted;
    sorted.reserve(order.size());
    for (const auto& [index, i] : order)
        sorted.push_back(std::move(m_dataItems[i]));
    m_dataItems = std::move(sorted);
}

bool SIM_ShipModuleType::ReadsKey(std::string_view key) const
{
    if (SIM_ModuleFactory::ClassReadsKey(m_className, m_config, key))
        return true;
    const DerivedFigure* figure = FindDerived(key);
    return figure && figure->second &&
           SIM_ModuleFactory::ClassReadsKey(m_className, m_config, figure->first) &&
           SIM_ModuleFactory::ClassReadsKey(m_className, m_config, figure->second);
}

bool SIM_ShipModuleType::IsDerivedFigure(std::string_view key)
{
    return FindDerived(key) != nullptr;
}

bool SIM_ShipModuleType::HasFigure(std::string_view key) const
{
    if (const DerivedFigure* figure = FindDerived(key))
        return m_config.HasKey(figure->first) && (!figure->second || m_config.HasKey(figure->second));
    return m_config.HasKey(std::string(key).c_str());
}

float SIM_ShipModuleType::GetFigure(std::string_view key) const
{
    if (const DerivedFigure* figure = FindDerived(key))
        return figure->compute(GetConfigFloat(figure->first),
                               figure->second ? GetConfigFloat(figure->second) : 0.0f);
    return static_cast<float>(StrToDecimal(m_config.GetString(std::string(key).c_str()), nullptr));
}

ContentTable SIM_ShipModuleType::Keys()
{
    return kModuleKeys;
}

float SIM_ShipModuleType::GetConfigFloat(const char* key, float defaultValue) const
{
    NoteKeyRead(key);
    return m_config.GetFloat(key, defaultValue);
}

const char* SIM_ShipModuleType::GetConfigString(const char* key) const
{
    NoteKeyRead(key);
    return m_config.GetString(key);
}

void SIM_ShipModuleType::NoteKeyRead([[maybe_unused]] const char* key)
{
#ifndef NDEBUG
    // A key read that the table leaves out is neither held to its meaning nor
    // known when a file carries it: the table is where it belongs.
    if (key && !FindContentKey(kModuleKeys, key))
        LOG_ERROR_ONCE(StrFormat("Module key \"%s\" is read but not in the module key table", key));
#endif
}

void SIM_ShipModuleType::FillStatTable()
{
    auto& table = StatTable();
    table.clear();
    int index = 0;
    for (const char* name : kStatNames)
        table.push_back({name, index++});
}

int SIM_ShipModuleType::StatIndex(const std::string& statName)
{
    if (StatTable().empty())
        FillStatTable();
    for (const StatEntry& entry : StatTable()) {
        if (statName == entry.name)
            return entry.index;
    }
    return kUnknownStat;
}

void SIM_ShipModuleType::LoadAll()
{
    FreeAll();
    FillStatTable();

    GFileList files;
    files.FindFiles("data/modules/*.txt");
    ModSupport::FindFiles(&files, "data/modules/*.txt");
    for (const std::string& file : files.names)
        new SIM_ShipModuleType(file); // owned by the static list

    SIM_ShipDesign::RebindModuleTypes();
}

void SIM_ShipModuleType::FreeAll()
{
    TypeList().DestroyAll();
}

SIM_ShipModuleType* SIM_ShipModuleType::Find(const std::string& name, bool report)
{
    if (TypeList().empty())
        LoadAll();
    for (SIM_ShipModuleType* type : TypeList()) {
        if (type->m_name == name)
            return type;
    }
    if (report)
        LOG_ERROR("Module Type not found ->" + name);
    return nullptr;
}

const std::vector<SIM_ShipModuleType*>& SIM_ShipModuleType::GetList()
{
    return TypeList().Items();
}

std::string SIM_ShipModuleType::GetIconForHull(const SIM_ShipHull* hull) const
{
    QLM_ASSERT(hull != nullptr);
    if (m_icon != "turret" || hull == nullptr)
        return m_icon;
    SIM_Race* race = SIM_Race::Find(hull->GetRaceName());
    if (race == nullptr)
        return m_icon;
    return race->GetTurretMapping(m_config.GetString("turret_sprite"));
}

std::string SIM_ShipModuleType::GetIcon() const
{
    if (m_icon != "turret")
        return m_icon;
    SIM_Race* race = SIM_Race::Find("federation");
    if (race == nullptr)
        return m_icon;
    return race->GetTurretMapping(m_config.GetString("turret_sprite"));
}
