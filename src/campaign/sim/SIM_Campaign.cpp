/*
 * Loads, holds and saves the campaign definition: the config section, the list of encounter files
 * and the wormhole links between encounters. LoadEncounters rebuilds both the owning vector of
 * encounters and a raw-pointer list in the same order. It also marks the homeworld, links
 * wormholes once every encounter exists and then computes hop counts. Lookups and saving walk the
 * raw list.
 */
#include "campaign/sim/SIM_Campaign.h"

#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <algorithm>
#include <cstdlib>

SIM_Campaign::SIM_Campaign() = default;

SIM_Campaign::~SIM_Campaign()
{
    FreeEncounters();
}

void SIM_Campaign::FreeEncounters()
{
    // The links and the raw list hold pointers into the owned encounters, so they are emptied
    // before the encounters are destroyed.
    m_links.clear();
    m_encounterList.clear();
    m_encounters.clear();
    m_homeworldEncounter = nullptr;
}

std::unique_ptr<SIM_Campaign> SIM_Campaign::LoadDefinition()
{
    // Strings come first, then the config that names the encounter section, then the encounters,
    // and only then progress, which is given the finished campaign.
    LoadCampaignStrings();
    auto campaign = std::make_unique<SIM_Campaign>();
    campaign->LoadConfig(CampaignDataPath("campaign.txt"));
    campaign->LoadEncounters();
    SIM_CampaignProgress::GetInstance().Init(campaign.get());
    return campaign;
}

void SIM_Campaign::LoadConfig(std::string file)
{
    // The path is kept even when loading fails, so LoadEncounters reads the same file and the
    // config fields keep their earlier values.
    fileName = std::move(file);
    GIniFile config;
    if (!config.Load("config", fileName.c_str())) {
        LOG_ERROR("Missing campaign definition: " + fileName);
        return;
    }
    guiname = config.GetString("GUIName");
    description = config.GetString("Description");
    texture = config.GetString("Texture");
    name = config.GetString("Name");
    mapSizeX = config.GetFloat("MapSizeX", 0.0f);
    mapSizeY = config.GetFloat("MapSizeY", 0.0f);
    // Only the first 63 characters are parsed; text that is not a number gives 0.
    homeworld = atoi(std::string(config.GetString("Homeworld")).substr(0, 63).c_str());
}

// Encounter files are named relative to the campaign data folder; a name that
// could leave it is refused.
static bool IsSafeRelativeName(const std::string& n)
{
    // Refuses an empty name, a leading slash, any backslash and any "..", even inside a name such
    // as "a..b".
    return !n.empty() && n[0] != '/' && n.find("..") == std::string::npos && n.find('\\') == std::string::npos;
}

void SIM_Campaign::LoadEncounters()
{
    FreeEncounters();
    GIniFile section;
    section.Load("encounters", fileName.c_str());
    for (size_t i = 0; i < section.GetEntryCount(); ++i) {
        const std::string& value = section.GetValueAt(i);
        if (value.empty())
            continue;
        if (!IsSafeRelativeName(value)) {
            LOG_ERROR(fileName + ": encounter file name refused: " + value);
            continue;
        }
        auto e = std::make_unique<SIM_CampaignEncounter>(this);
        e->definitionFile = value;
        if (!e->Load(CampaignDataPath(value))) {
            // A planet without its file cannot be fought over or saved: drop it.
            LOG_ERROR("Failed to find encounter: " + value);
            continue;
        }
        // An encounter that loads but reports not loaded is skipped without a log line.
        if (!e->loaded)
            continue;
        // If several encounters share the homeworld id, all are marked, but the last one becomes
        // the stored pointer.
        if (e->encounterId == homeworld) {
            e->territory = SIM_CampaignEncounter::PLAYER;
            e->homeworld = 1;
            e->loyalty.value = 1.0f;
            m_homeworldEncounter = e.get();
        }
        m_encounters.push_back(std::move(e));
    }
    // The sort is stable, so encounters with equal planet names keep their file order.
    std::stable_sort(m_encounters.begin(), m_encounters.end(),
                     [](const auto& a, const auto& b) { return a->planetName < b->planetName; });
    for (auto& e : m_encounters)
        m_encounterList.push_back(e.get());
    // Linking runs only after every encounter is in the list, so any neighbour can be found.
    for (SIM_CampaignEncounter* e : m_encounterList)
        e->LinkWormholes();
    SIM_CampaignEncounter::LoadAllHopCounts();
}

SIM_CampaignEncounter* SIM_Campaign::FindEncounterByName(std::string scenarioName) const
{
    // Linear search; the first match in sorted order wins.
    for (SIM_CampaignEncounter* e : m_encounterList)
        if (e->name == scenarioName)
            return e;
    return nullptr;
}

SIM_CampaignEncounter* SIM_Campaign::FindEncounter(int encounterId) const
{
    for (SIM_CampaignEncounter* e : m_encounterList)
        if (e->encounterId == encounterId)
            return e;
    return nullptr;
}

bool SIM_Campaign::HasWormholeLink(const SIM_CampaignEncounter* a, const SIM_CampaignEncounter* b) const
{
    // The order of the pair does not matter; AddWormholeLink does not check for duplicates.
    for (const auto& l : m_links)
        if ((l.first == a && l.second == b) || (l.first == b && l.second == a))
            return true;
    return false;
}

void SIM_Campaign::AddWormholeLink(SIM_CampaignEncounter* a, SIM_CampaignEncounter* b)
{
    m_links.emplace_back(a, b);
}

bool SIM_Campaign::SaveDefinition() const
{
    std::string out = "[config]\n";
    out += "GUIName = " + guiname + "\n";
    out += "Description = " + description + "\n";
    out += "Texture = " + texture + "\n";
    out += "Name = " + name + "\n";
    out += StrFormat("Homeworld = %d\n", homeworld);
    out += StrFormat("MapSizeX = %.4f\nMapSizeY = %.4f\n", mapSizeX, mapSizeY);
    out += "\n[encounters]\n";
    int i = 0;
    // Written in sorted order with keys renumbered from 0, so the saved list may be ordered
    // differently from the loaded one.
    for (const SIM_CampaignEncounter* e : m_encounterList)
        out += StrFormat("%d = %s\n", i++, e->definitionFile.c_str());
    bool ok = WriteFileAtomically(fileName, out);
    // Save is called before the && so that every encounter is written even after an earlier
    // failure; any failure makes the result false.
    for (const SIM_CampaignEncounter* e : m_encounterList)
        ok = e->SaveDefinition() && ok;
    return ok;
}
