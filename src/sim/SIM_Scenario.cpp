/*
 * Reads scenario files from "data/scenarios" into one global list sorted by gui_id, lets editors
 * change them, and writes them back. Load reads the [config], [variables] and [terrain] sections
 * in that order; ParseVariables turns each variable line into an anomaly or a supply limit.
 * Anomalies set the multipliers and flags that the design and module checks consult, and config
 * keys outside kScenarioKeys are carried along and written back. FindByName and GetFirst load the
 * list on first use; GetList does not, so before any load it is empty.
 */
#include "sim/SIM_Scenario.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_SurvivalMode.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

namespace {
// A function-local static, so the list exists on first use. Each constructor adds itself and each
// destructor removes itself.
GInstanceList<SIM_Scenario>& AllScenarios()
{
    static GInstanceList<SIM_Scenario> list;
    return list;
}

// Set at the start of LoadAll and cleared by FreeAll, so the next FindByName or GetFirst after a
// FreeAll loads everything again.
bool& LoadedFlag()
{
    static bool loaded = false;
    return loaded;
}

// The keys this version reads and writes itself; anything else in [config]
// is carried through untouched. Zones and the map lie within the largest map
// a challenge can carry; the asteroid band lies across the map (fractions of
// its width).
const ContentKey kScenarioKeys[] = {
    // A place in the list, which may come before the first.
    WholeKey("gui_id", -kMaxContentNumber, kMaxContentNumber), TextKey("backdrop"), TextKey("icon"), TextKey("name"),
    TextKey("guiname"), NumberKey("mapsizex", 0, kMaxContentDistance), NumberKey("mapsizey", 0, kMaxContentDistance),
    FlagKey("starfield"), WholeKey("fleetcostlimit", 0, kMaxContentNumber), WholeKey("pilotlimit", 0, kMaxContentNumber),
    TextKey("enemyrace"), TextKey("shader"), TextKey("size"), TextKey("unlocked_after"), TextKey("type"),
    // Each asteroid is drawn every frame.
    WholeKey("asteroidcount", 0, SIM_Scenario::kMaxAsteroids), NumberKey("asteroidtopx", 0, 1),
    NumberKey("asteroidbottomx", 0, 1), NumberKey("lightningintensity", 0, 1),
    NumberKey("lightninginterval", 0, kMaxContentNumber), NumbersKey("player_deployment", 0, kMaxContentDistance),
    NumbersKey("ai_deployment", 0, kMaxContentDistance),
    // A campaign planet's battle is a scenario file with its place on the
    // campaign map added; the campaign reads and checks these itself.
    TextKey("MapPosition.X"), TextKey("MapPosition.Y"), TextKey("EncounterID"), TextKey("wormholes"),
    TextKey("mapiconsize"), TextKey("enemyfleetcost"),
};

// Keys that fail this test are kept in m_extraConfig with their values, in file order.
bool IsKnownKey(const std::string& key)
{
    return FindContentKey(kScenarioKeys, key) != nullptr;
}

// Fields are read in the order left, top, right, bottom: "10,20,300,400" gives left 10, top 20,
// right 300, bottom 400.
SIM_Scenario::Zone ParseZone(const char* text)
{
    GTokenizer tok(text, ',');
    SIM_Scenario::Zone z;
    z.left = tok.NextInt();
    z.top = tok.NextInt();
    z.right = tok.NextInt();
    z.bottom = tok.NextInt();
    return z;
}

// Writes the fields in the order ParseZone reads them, so a zone survives a save and a load
// unchanged.
std::string ZoneText(const SIM_Scenario::Zone& z)
{
    return StrFormat("%d,%d,%d,%d", z.left, z.top, z.right, z.bottom);
}

// The match is exact and case-sensitive, so "survival" plays as a skirmish. m_typeText still keeps
// the word as written, so a save writes it back unchanged.
int TypeFromText(const std::string& text)
{
    if (text == "SURVIVAL")
        return SIM_Scenario::SURVIVAL;
    if (text == "TUTORIAL")
        return SIM_Scenario::TUTORIAL;
    return SIM_Scenario::SKIRMISH; // unknown words play as skirmishes
}
} // namespace

ContentTable SIM_Scenario::Keys()
{
    return kScenarioKeys;
}

// The global list deletes its entries in FreeAll. A scenario deleted earlier, as LoadAll does with
// rejected files, first takes itself out of the list.
SIM_Scenario::SIM_Scenario()
{
    AllScenarios().Add(this);
}

SIM_Scenario::~SIM_Scenario()
{
    AllScenarios().Remove(this);
}

// Nothing is touched when the path is not a regular file. m_filePath is set before ParseVariables,
// which labels its tokenizer with it. ReadVariables must run first because it fills
// m_variableLines.
bool SIM_Scenario::Load(const std::string& filePath)
{
    if (!FileExists(filePath)) {
        // A FIFO or a device in its place is never read (nor waited on).
        std::error_code error;
        LOG_ERROR("Missing scenario file: " + filePath +
                  (std::filesystem::exists(filePath, error) ? " (not a regular file, left out)" : std::string()));
        return false;
    }
    m_filePath = filePath;
    ReadConfig(filePath);
    ReadVariables(filePath);
    ParseVariables();
    ReadTerrain(filePath);
    OnLoaded();
    return true;
}

// Numbers are held to the ranges of kScenarioKeys, and unknown keys stay in the file. A missing
// map size reads as 0, which LoadAll then rejects.
void SIM_Scenario::ReadConfig(const std::string& filePath)
{
    GIniFile ini;
    ini.Load("config", filePath.c_str());
    // Built from the key table once, on the first call.
    static const ContentKeyIndex keys(Keys());
    BoundContentNumbers(ini, keys, nullptr, UnknownKeys::KEPT);
    // Every scenario file has a name: one without was cut or damaged (one
    // without its map size is skipped by LoadAll with its own line).
    if (!ini.HasKey("name"))
        LOG_ERROR(filePath + " [config] name: missing (cut or damaged), the scenario cannot be found by name");
    else if (ini.IsCutOff())
        LOG_ERROR(filePath + ": cut off inside its last line, its last value read as it stands");
    m_guiId = ReadBoundedInt(ini, "gui_id");
    m_backdrop = ini.GetString("backdrop");
    m_icon = ini.GetString("icon");
    name = ini.GetString("name");
    guiname = ini.GetString("guiname");
    m_mapsizex = ini.GetFloat("mapsizex", 0.0f);
    m_mapsizey = ini.GetFloat("mapsizey", 0.0f);
    m_starfield = ReadBoundedInt(ini, "starfield") != 0;
    m_fleetCostLimit = ReadBoundedInt(ini, "fleetcostlimit");
    m_pilotLimit = ReadBoundedInt(ini, "pilotlimit");
    m_enemyRace = ini.GetString("enemyrace");
    m_shader = ini.GetString("shader");
    m_size = ini.GetString("size");
    m_unlockedAfter = ini.GetString("unlocked_after");
    m_typeText = ini.GetString("type");
    // With no type given, the scenario is saved back with "SKIRMISH" as its type.
    if (m_typeText.empty())
        m_typeText = "SKIRMISH";
    m_type = TypeFromText(m_typeText);
    // These fields are read only when asteroidcount is present. Otherwise they keep their earlier
    // values and are not saved.
    m_hasAsteroids = ini.HasKey("asteroidcount");
    if (m_hasAsteroids) {
        m_asteroidCount = ReadBoundedInt(ini, "asteroidcount");
        m_asteroidTopX = ini.GetFloat("asteroidtopx", 0.0f);
        m_asteroidBottomX = ini.GetFloat("asteroidbottomx", 0.0f);
    }
    // lightninginterval is read only when lightningintensity is present.
    m_hasLightning = ini.HasKey("lightningintensity");
    if (m_hasLightning) {
        m_lightningIntensity = ini.GetFloat("lightningintensity", 0.0f);
        m_lightningInterval = ini.GetFloat("lightninginterval", 0.0f);
    }
    m_playerDeployment = ParseZone(ini.GetString("player_deployment"));
    m_aiDeployment = ParseZone(ini.GetString("ai_deployment"));

    // Cleared first, so reading the file again does not duplicate the carried keys.
    m_extraConfig.clear();
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        if (!IsKnownKey(ini.GetKeyAt(i)))
            m_extraConfig.push_back({ini.GetKeyAt(i), ini.GetValueAt(i)});
}

// Each whole line is kept as one key, for example "name,1.5". Save writes the lines back as keys
// with empty values.
void SIM_Scenario::ReadVariables(const std::string& filePath)
{
    GIniFile ini;
    ini.Load("variables", filePath.c_str());
    m_variableLines.clear();
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        m_variableLines.push_back(ini.GetKeyAt(i));
}

// Key and value pairs are kept in file order. GetTerrainLines and SetTerrainLine share these
// indices.
void SIM_Scenario::ReadTerrain(const std::string& filePath)
{
    GIniFile ini;
    ini.Load("terrain", filePath.c_str());
    m_terrain.clear();
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        m_terrain.push_back({ini.GetKeyAt(i), ini.GetValueAt(i)});
}

std::vector<std::string> SIM_Scenario::GetTerrainLines() const
{
    std::vector<std::string> lines;
    for (const Entry& e : m_terrain)
        lines.push_back(e.value);
    return lines;
}

// An index past the end is ignored, so this can only replace lines that were loaded.
void SIM_Scenario::SetTerrainLine(size_t index, const std::string& line)
{
    if (index < m_terrain.size())
        m_terrain[index].value = line;
}

// The neutral state: every multiplier 1 and no flag set.
void SIM_Scenario::ResetAnomalyValues()
{
    m_shieldMultiplier = 1.0f;
    m_engineMultiplier = 1.0f;
    m_weaponRangeMultiplier = 1.0f;
    for (bool& flag : m_flags)
        flag = false;
}

// A later multiplier of the same kind replaces an earlier one. An index of kFirstFlag or above
// sets its flag. Any other index leaves everything as it was.
void SIM_Scenario::ApplyAnomaly(const SIM_Anomaly& anomaly)
{
    int index = FindAnomalyIndex(anomaly.keyword);
    switch (index) {
    case SIM_Anomaly::SHIELD_STRENGTH_MULTIPLIER: m_shieldMultiplier = anomaly.amount; break;
    case SIM_Anomaly::ENGINE_SPEED_MULTIPLIER: m_engineMultiplier = anomaly.amount; break;
    case SIM_Anomaly::WEAPON_RANGE_MULTIPLIER: m_weaponRangeMultiplier = anomaly.amount; break;
    default:
        if (index >= SIM_Anomaly::kFirstFlag)
            m_flags[index - SIM_Anomaly::kFirstFlag] = true;
        break;
    }
}

// Whether an anomaly carries an amount follows from its keyword, not from the caller. Flags are
// stored with amount 0. Duplicates are kept and applied in turn.
void SIM_Scenario::AddAnomaly(const SIM_Anomaly& anomaly)
{
    int index = FindAnomalyIndex(anomaly.keyword);
    if (index < 0) {
        LOG_ERROR("Unknown anomaly keyword: " + anomaly.keyword);
        return;
    }
    SIM_Anomaly stored = anomaly;
    stored.hasAmount = index < SIM_Anomaly::kFirstFlag;
    if (!stored.hasAmount)
        stored.amount = 0.0f;
    ApplyAnomaly(stored);
    m_anomalies.push_back(stored);
    m_anomaliesPresent = true;
}

void SIM_Scenario::ClearAnomalies()
{
    m_anomalies.clear();
    m_anomaliesPresent = false;
    ResetAnomalyValues();
}

// The remaining anomalies are copied first, because ClearAnomalies empties the list. Re-adding
// them in order rebuilds the values: after shield multipliers 1.5 and then 2.0, removing the
// second leaves 1.5.
bool SIM_Scenario::RemoveAnomaly(size_t index)
{
    if (index >= m_anomalies.size())
        return false;
    std::vector<SIM_Anomaly> rest = m_anomalies;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
    // The multipliers and flags follow the list that remains.
    ClearAnomalies();
    for (const SIM_Anomaly& a : rest)
        AddAnomaly(a);
    return true;
}

// Each line is "name,value". Known anomaly names become anomalies. A "_sl_" prefix gives a supply
// limit for the type named after the prefix: "_sl_Laser,3" is the limit for "Laser". The
// tokenizer's source names the file, section and variable.
void SIM_Scenario::ParseVariables()
{
    ResetAnomalyValues();
    for (const std::string& line : m_variableLines) {
        // This loop appends to m_anomalies and m_supplyLimits and never clears them.
        GTokenizer tok(line, ',');
        tok.source = m_filePath + " [variables] " + line.substr(0, line.find(','));
        std::string varName = tok.NextString();
        float value = tok.NextFloat();
        int index = FindAnomalyIndex(varName);
        if (index >= 0)
            AddAnomaly(SIM_Anomaly(varName, value, index < SIM_Anomaly::kFirstFlag));
        else if (varName.compare(0, 4, "_sl_") == 0)
            m_supplyLimits.push_back({varName.substr(4), TruncateToInt(value)});
        else
            LOG_ERROR("Failed to find variable name in scenario");
    }
}

// Keywords outside the flag range, multiplier keywords included, read as false and never index
// past m_flags.
bool SIM_Scenario::GetAnomalyFlag(int keyword) const
{
    if (keyword < SIM_Anomaly::kFirstFlag || keyword >= SIM_Anomaly::KEYWORD_COUNT)
        return false;
    return m_flags[keyword - SIM_Anomaly::kFirstFlag];
}

// Rebuilds m_variableLines from the anomalies and then the supply limits, with amounts to two
// decimals: 1.5 becomes ",1.50". Save writes only m_variableLines, so edits need this call first.
// The editor form also writes ",0.00" after each flag.
void SIM_Scenario::FormatVariablesAs(bool flagsWithAmount)
{
    m_variableLines.clear();
    for (const SIM_Anomaly& a : m_anomalies) {
        if (a.hasAmount || flagsWithAmount)
            m_variableLines.push_back(StrFormat("%s,%.2f", a.keyword.c_str(), a.amount));
        else
            m_variableLines.push_back(a.keyword);
    }
    for (const SupplyLimit& s : m_supplyLimits)
        m_variableLines.push_back(StrFormat("_sl_%s,%d", s.moduleType.c_str(), s.limit));
}

void SIM_Scenario::FormatVariables()
{
    FormatVariablesAs(false);
}

void SIM_Scenario::FormatVariablesForEditor()
{
    FormatVariablesAs(true);
}

// -1 when the scenario names no limit for this module type.
int SIM_Scenario::GetSupplyLimit(const std::string& moduleTypeName) const
{
    for (const SupplyLimit& s : m_supplyLimits)
        if (s.moduleType == moduleTypeName)
            return s.limit;
    return -1;
}

// Replaces the limit of a type already listed, otherwise appends one. Types keep the order in
// which they first appeared.
void SIM_Scenario::SetSupplyLimit(const std::string& moduleTypeName, int limit)
{
    for (SupplyLimit& s : m_supplyLimits)
        if (s.moduleType == moduleTypeName) {
            s.limit = limit;
            return;
        }
    m_supplyLimits.push_back({moduleTypeName, limit});
}

// kTypeWords is indexed by the type value, so its words must stay in the enum's order from
// SKIRMISH to TUTORIAL. Values out of range become SKIRMISH.
void SIM_Scenario::SetType(int type)
{
    static const char* const kTypeWords[] = {"SKIRMISH", "SURVIVAL", "TUTORIAL"};
    if (type < SKIRMISH || type > TUTORIAL)
        type = SKIRMISH;
    m_type = type;
    m_typeText = kTypeWords[type];
}

// Turning on m_hasAsteroids makes ConfigText write the three asteroid keys.
void SIM_Scenario::SetAsteroids(int count, float topX, float bottomX)
{
    m_hasAsteroids = true;
    m_asteroidCount = count;
    m_asteroidTopX = topX;
    m_asteroidBottomX = bottomX;
}

void SIM_Scenario::SetLightning(float intensity, float interval)
{
    m_hasLightning = true;
    m_lightningIntensity = intensity;
    m_lightningInterval = interval;
}

// An empty enemyrace plays as SIM_Race::kDefaultRace.
std::string SIM_Scenario::GetEnemyRace() const
{
    return m_enemyRace.empty() ? std::string(SIM_Race::kDefaultRace) : m_enemyRace;
}

// Writes the keys it handles in a fixed order, with floats to four decimals, and then the carried
// keys. Asteroid and lightning keys appear only when present, so a file without them stays without
// them.
std::string SIM_Scenario::ConfigText() const
{
    GIniFile ini;
    ini.SetSection("config");
    ini.SetString("gui_id", StrFormat("%d", m_guiId));
    ini.SetString("backdrop", m_backdrop);
    ini.SetString("icon", m_icon);
    ini.SetString("name", name);
    ini.SetString("guiname", guiname);
    ini.SetString("mapsizex", StrFormat("%.4f", m_mapsizex));
    ini.SetString("mapsizey", StrFormat("%.4f", m_mapsizey));
    ini.SetString("starfield", StrFormat("%d", m_starfield ? 1 : 0));
    ini.SetString("fleetcostlimit", StrFormat("%d", m_fleetCostLimit));
    ini.SetString("pilotlimit", StrFormat("%d", m_pilotLimit));
    ini.SetString("enemyrace", m_enemyRace);
    ini.SetString("shader", m_shader);
    ini.SetString("size", m_size);
    ini.SetString("unlocked_after", m_unlockedAfter);
    ini.SetString("type", m_typeText);
    ini.SetString("player_deployment", ZoneText(m_playerDeployment));
    ini.SetString("ai_deployment", ZoneText(m_aiDeployment));
    if (m_hasAsteroids) {
        ini.SetString("asteroidcount", StrFormat("%d", m_asteroidCount));
        ini.SetString("asteroidtopx", StrFormat("%.4f", m_asteroidTopX));
        ini.SetString("asteroidbottomx", StrFormat("%.4f", m_asteroidBottomX));
    }
    if (m_hasLightning) {
        ini.SetString("lightningintensity", StrFormat("%.4f", m_lightningIntensity));
        ini.SetString("lightninginterval", StrFormat("%.4f", m_lightningInterval));
    }
    for (const Entry& e : m_extraConfig)
        ini.SetString(e.key.c_str(), e.value);
    return ini.SaveToText();
}

// Joins the config, the variables and, only when it has lines, the terrain into one text, written
// in a single call.
bool SIM_Scenario::Save(const std::string& filePath) const
{
    std::string text = ConfigText();

    GIniFile variables;
    variables.SetSection("variables");
    for (const std::string& line : m_variableLines)
        variables.Set(line.c_str(), "");
    text += variables.SaveToText();

    if (!m_terrain.empty()) {
        GIniFile terrain;
        terrain.SetSection("terrain");
        for (const Entry& e : m_terrain)
            terrain.SetString(e.key.c_str(), e.value);
        text += terrain.SaveToText();
    }

    return WriteFileAtomically(filePath, text);
}

// "data/scenarios/a.txt" gives "data/deployments/", and "data/custom_scenarios/a.txt" gives
// "data/custom_deployments/". "maps/a.txt" gives "maps/deployments/", and a bare "a.txt" gives
// "deployments/". Only '/' counts as a separator.
std::string SIM_Scenario::DeploymentFolderPrefix() const
{
    // Scenarios in ".../scenarios/" (or ".../custom_scenarios/") keep their
    // fleets in the sibling ".../deployments/" (".../custom_deployments/");
    // a scenario anywhere else keeps them in "deployments/" beside it.
    size_t slash = m_filePath.find_last_of('/');
    std::string folder = (slash == std::string::npos) ? std::string() : m_filePath.substr(0, slash);
    static const std::string kScenarios = "scenarios";
    if (folder.size() >= kScenarios.size() &&
        folder.compare(folder.size() - kScenarios.size(), kScenarios.size(), kScenarios) == 0)
        return folder.substr(0, folder.size() - kScenarios.size()) + "deployments/";
    return folder.empty() ? std::string("deployments/") : folder + "/deployments/";
}

// "data/scenarios/alpha.txt" gives "alpha". A name that is exactly ".txt" is kept whole.
std::string SIM_Scenario::FileStem() const
{
    size_t slash = m_filePath.find_last_of('/');
    std::string stem = (slash == std::string::npos) ? m_filePath : m_filePath.substr(slash + 1);
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".txt") == 0)
        stem.resize(stem.size() - 4);
    return stem;
}

// Survival fleets sit under the file stem, one per wave, and an empty wave name gives an empty
// path. Other fleets sit under the scenario's name, one per difficulty: HARD with name "Alpha"
// gives the prefix, the sanitised "Alpha", then "/aifleet_hard.txt". Any difficulty other than
// MEDIUM or HARD uses the easy file.
std::string SIM_Scenario::GetEnemyFleetPath(const std::string& survivalWaveName) const
{
    if (m_type == SURVIVAL) {
        // Without a name given, the wave survival mode is at.
        const std::string wave =
            survivalWaveName.empty() ? SIM_SurvivalMode::GetInstance().GetCurrentWaveName() : survivalWaveName;
        if (wave.empty())
            return std::string();
        return DeploymentFolderPrefix() + SanitiseFileName(FileStem()) + "/" + SanitiseFileName(wave);
    }
    const char* file = "aifleet_easy.txt";
    if (m_difficulty == MEDIUM)
        file = "aifleet_medium.txt";
    else if (m_difficulty == HARD)
        file = "aifleet_hard.txt";
    return DeploymentFolderPrefix() + SanitiseFileName(name) + "/" + file;
}

std::string SIM_Scenario::GetSurvivalWavesPath() const
{
    return DeploymentFolderPrefix() + SanitiseFileName(FileStem()) + "/waves.txt";
}

// Hull class 2 is refused under FIGHTERS_INOPERABLE and class 0 under CRUISERS_INOPERABLE. Every
// other class is always allowed.
bool SIM_Scenario::IsHullClassAllowed(int hullClass) const
{
    if (hullClass == 2 && GetAnomalyFlag(SIM_Anomaly::FIGHTERS_INOPERABLE))
        return false;
    if (hullClass == 0 && GetAnomalyFlag(SIM_Anomaly::CRUISERS_INOPERABLE))
        return false;
    return true;
}

// A missing design or hull is refused. Under ENGINES_REQUIRED a design needs at least one module
// of class SIM_EngineModule.
bool SIM_Scenario::IsDesignAllowed(const SIM_ShipDesign* design) const
{
    if (!design || !design->GetHull())
        return false;
    if (!IsHullClassAllowed(design->GetHull()->GetClass()))
        return false;
    if (GetAnomalyFlag(SIM_Anomaly::ENGINES_REQUIRED))
        return design->CountModulesOfClass("SIM_EngineModule") > 0;
    return true;
}

// Matches by class-name string, so a module class with any other name is never disabled here.
bool SIM_Scenario::IsModuleTypeDisabled(const SIM_ShipModuleType* type) const
{
    if (!type)
        return false;
    const std::string& cls = type->GetClassName();
    return (cls == "SIM_ShieldModule" && GetAnomalyFlag(SIM_Anomaly::SHIELDS_INOPERABLE)) ||
           (cls == "SIM_CamoflageShieldModule" && GetAnomalyFlag(SIM_Anomaly::CLOAK_INOPERABLE)) ||
           (cls == "SIM_TractorModule" && GetAnomalyFlag(SIM_Anomaly::TRACTOR_INOPERABLE)) ||
           (cls == "SIM_RepairModule" && GetAnomalyFlag(SIM_Anomaly::REPAIR_INOPERABLE));
}

bool SIM_Scenario::HasDisabledModule(const SIM_ShipDesign* design) const
{
    if (!design)
        return false;
    for (const SIM_ShipDesign::FittedModule& m : design->GetModules())
        if (IsModuleTypeDisabled(m.moduleType))
            return true;
    return false;
}

// Frees the old list first, so a reload replaces it rather than adding to it. The flag is set
// before the files are read.
void SIM_Scenario::LoadAll()
{
    FreeAll();
    LoadedFlag() = true;
    BuildAnomalyTable();
    for (const std::string& file : FindContentFiles("data/scenarios/*.txt")) {
        SIM_Scenario* scenario = new SIM_Scenario(); // the global list owns it
        // A path that is no regular file (a FIFO, a device, gone since it was
        // listed) holds no scenario: left out, as its line says, never a
        // nameless row. The camera, the mini-map and the deployment zones all
        // divide by the map's size: a map without one cannot be offered.
        if (!scenario->Load(file)) {
            delete scenario;
        } else if (!scenario->HasPlayableMap()) {
            LOG_ERROR(file + ": mapsizex and mapsizey must be above 0; scenario skipped");
            delete scenario;
        }
    }
    // The sort is stable, so scenarios with equal gui_id keep the order in which their files were
    // found. A negative gui_id sorts first.
    AllScenarios().StableSort(
        [](const SIM_Scenario* a, const SIM_Scenario* b) { return a->m_guiId < b->m_guiId; });
}

void SIM_Scenario::FreeAll()
{
    AllScenarios().DestroyAll();
    LoadedFlag() = false;
}

bool SIM_Scenario::IsLoaded()
{
    return LoadedFlag();
}

// The first exact match in gui_id order wins when two scenarios share a name.
SIM_Scenario* SIM_Scenario::FindByName(const std::string& scenarioName)
{
    if (!LoadedFlag())
        LoadAll();
    for (SIM_Scenario* s : AllScenarios())
        if (s->name == scenarioName)
            return s;
    // The name may come from a command line: no control byte reaches the log.
    LOG_ERROR(StrFormat("Failed to locate scenario:[ %s ]", ShownOnTerminal(scenarioName).c_str()));
    return nullptr;
}

// Scenarios with a challenge fleet are skipped, and null comes back when every scenario has one.
SIM_Scenario* SIM_Scenario::GetFirst()
{
    if (!LoadedFlag())
        LoadAll();
    for (SIM_Scenario* s : AllScenarios())
        if (!s->m_challengeFleet)
            return s;
    return nullptr;
}

bool SIM_Scenario::TakesChosenDifficulty() const
{
    return !m_challengeFleet && m_type != SURVIVAL && m_type != TUTORIAL;
}

// Reaches only loaded scenarios, because GetList never loads the list.
void SIM_Scenario::ApplyChosenDifficulty(int difficulty)
{
    for (SIM_Scenario* scenario : GetList())
        if (scenario->TakesChosenDifficulty())
            scenario->SetDifficulty(difficulty);
}

const std::vector<SIM_Scenario*>& SIM_Scenario::GetList()
{
    return AllScenarios().Items();
}
