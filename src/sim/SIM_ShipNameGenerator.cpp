/*
 * Keeps one name list per file of "data/shipnames" and hands names out at random. Each list holds
 * the keys of its file's [names] section. LoadAll empties the lists and reads every file again.
 * LoadFile reports each problem once and appends a list for every file it can read, even an empty
 * one. PickName, and GenerateName through the race of a hull, take the name they return out of its
 * list. RemoveNameFromAll strips a name that a loaded fleet already uses, so no name is handed out
 * twice until the next LoadAll.
 */
#include "sim/SIM_ShipNameGenerator.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

// The list cap equals the most ships a fleet file holds, so a full fleet can still take a distinct
// name from one list.
static_assert(SIM_ShipNameGenerator::kMaxNames == SIM_ChallengeFile::kMaxShips);

SIM_ShipNameGenerator& SIM_ShipNameGenerator::GetInstance()
{
    static SIM_ShipNameGenerator instance;
    return instance;
}

std::string SIM_ShipNameGenerator::ListNameFromFile(const std::string& fileName)
{
    // Either separator ends the folder part, so "x\\y.txt" gives "y".
    size_t slash = fileName.find_last_of("/\\");
    std::string base = (slash == std::string::npos) ? fileName : fileName.substr(slash + 1);
    size_t dot = base.find('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

void SIM_ShipNameGenerator::LoadAll()
{
    m_lists.clear();
    for (const std::string& file : FindContentFiles("data/shipnames/*.txt"))
        LoadFile(file);
}

void SIM_ShipNameGenerator::LoadFile(const std::string& fileName)
{
    std::string text;
    if (!ReadWholeFile(fileName, text, GIniFile::kMaxFileBytes)) {
        LOG_ERROR("Failed to read ship names: " + fileName);
        return;
    }
    size_t leftOut = 0;
    // Sections other than [names] are skipped. leftOut receives how many names fell past
    // kMaxNames, which is reported below.
    const std::vector<GIniFile> sections = GIniFile::ParseWantedSections(
        text, [](const std::string& section) { return section == "names"; }, 1, kMaxNames, &leftOut);
    const GIniFile none;
    // Without a [names] section, an empty ini gives an empty list, which PickRandom answers with
    // numbered names.
    const GIniFile& ini = sections.empty() ? none : sections.front();
    NameList list;
    list.name = ListNameFromFile(fileName);
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        list.names.push_back(ini.GetKeyAt(i)); // comment lines ("/...") never become entries
    if (leftOut > 0)
        LOG_ERROR_ONCE(StrFormat("%s [names]: %zu names past the %zu a list keeps, left out", fileName.c_str(),
                                 leftOut, kMaxNames));
    // The lists are read again for every fleet: a damaged one is told once.
    if (list.names.empty())
        LOG_ERROR_ONCE(fileName + " [names]: no names (empty or damaged), ships are given numbered names");
    else if (!text.empty() && text.back() != '\n')
        LOG_ERROR_ONCE(fileName + ": cut off inside its last line, its last name read as it stands");
    std::string firstOutside;
    // Lines outside [names] are only counted when the list has names, because an empty list has
    // already had its own message.
    if (const size_t outside = list.names.empty() ? 0 : GIniFile::CountLinesOutside(
            text, [](const std::string& section) { return section == "names"; }, &firstOutside))
        LOG_ERROR_ONCE(StrFormat("%s: %zu lines outside [names] (the first: %s), not read", fileName.c_str(), outside,
                                 firstOutside.c_str()));
    // An empty list is still added, so PickName finds it and gives a numbered name instead of
    // taking the not-found path.
    m_lists.push_back(std::move(list));
}

SIM_ShipNameGenerator::NameList* SIM_ShipNameGenerator::FindList(const std::string& listName)
{
    for (NameList& list : m_lists)
        if (list.name == listName)
            return &list;
    return nullptr;
}

std::string SIM_ShipNameGenerator::PickName(const std::string& listName)
{
    NameList* list = FindList(listName);
    if (!list) {
        LOG_DEBUG("Ship name List not found");
        return std::string();
    }
    return PickRandom(*list, true);
}

std::string SIM_ShipNameGenerator::PickRandom(NameList& list, bool remove)
{
    const int r = QlmRand();
    if (list.names.empty())
        return StrFormat("ship_%d", r % 9000);
    // With 3 names and r = 7, index 7 % 3 = 1 picks the second name.
    std::string picked = list.names[static_cast<size_t>(r) % list.names.size()];
    if (remove)
        RemoveName(list, picked);
    return picked;
}

std::string SIM_ShipNameGenerator::GenerateName(const SIM_ShipHull* hull)
{
    QLM_ASSERT(hull != nullptr);
    if (!hull)
        return std::string();
    const SIM_Race* race = SIM_Race::Find(hull->GetRaceName(), true);
    QLM_ASSERT(race != nullptr);
    if (!race)
        return std::string();
    // An empty name comes back when the race's default list was not loaded, because PickName then
    // finds no list.
    return PickName(race->GetDefaultNames());
}

void SIM_ShipNameGenerator::RemoveName(NameList& list, const std::string& name)
{
    std::erase(list.names, name);
}

void SIM_ShipNameGenerator::RemoveNameFromAll(const std::string& name)
{
    for (NameList& list : m_lists)
        RemoveName(list, name);
}
