/*
 * Loads radio lines from an ini file into one text pool per event kind plus a generic pool, then
 * queues messages raised during battle and turns them into spoken lines. AddMessage filters by
 * comms switch, inspected ship and a priority threshold; Update prunes old entries; PopMessage
 * takes the front entry, picks its pool's next line and fills in crew names. Each change to the
 * queue's front goes through RefreshThreshold, which resets the threshold to the front's priority.
 * Load must run before lines are popped; the singleton's constructor does that.
 */
#include "sim/SIM_CommsManager.h"

#include <algorithm>

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_Race.h"

namespace {
// Indexed by MessageId, so the order must match the enum; FindId maps ini section names back to
// ids through it.
const char* const kIdNames[SIM_CommsManager::COM_COUNT] = {
    "COM_TARGETSELECTED",
    "COM_TARGETDESTROYED",
    "COM_TAKINGHULLDAMAGE_NONFIGHTER",
    "COM_TAKINGHULLDAMAGE_FIGHTER",
    "COM_ECMSHOCKED",
    "COM_CAUGHTINTRACTOR",
    "COM_REPAIRSUPPLIESOUT",
    "COM_HITBYSHIPDETONATION",
    "COM_RETREATWEAPONSDESTROYED",
    "COM_SHIELDSTABILITYLOST",
    "COM_SHIELDSDOWN",
    "COM_STARTCAMOFLAGE",
    "COM_ARMORTOOSTRONG",
    "COM_OURMISSILESCRAMBLED",
    "COM_SHIELDSBELOW25PC",
    "COM_SHIELDSBELOW50PC",
    "COM_ABOUTTOEXPLODE",
    "COM_TRACTORATTACHED",
    "COM_REPAIRINITIATED",
    "COM_WINGMANKILLED",
    "COM_SHOCKEDBYFORCE",
    "COM_DOCKINGFORREPAIRS",
    "COM_HEADINGFORCARRIER",
    "COM_LIMPETATTACHED",
    "COM_RETREATING",
};
const char* const kCrewNameTag = "<CREWNAME>";
} // namespace

// Built on first call, which also loads "data/comms.ini".
SIM_CommsManager& SIM_CommsManager::GetInstance()
{
    static SIM_CommsManager instance;
    return instance;
}

SIM_CommsManager::SIM_CommsManager() : SIM_CommsManager("data/comms.ini") {}

SIM_CommsManager::SIM_CommsManager(const std::string& commsFile)
{
    Load(commsFile);
}

const char* SIM_CommsManager::GetIdName(int id)
{
    return (id >= 0 && id < COM_COUNT) ? kIdNames[id] : "";
}

int SIM_CommsManager::FindId(const std::string& name)
{
    for (int i = 0; i < COM_COUNT; ++i) {
        if (name == kIdNames[i])
            return i;
    }
    return -1;
}

const std::vector<std::string>& SIM_CommsManager::GetPool(int id) const
{
    static const std::vector<std::string> empty;
    // The static empty vector lets an out-of-range id still get a reference that stays valid.
    return (id >= 0 && id < COM_COUNT) ? m_pools[id].texts : empty;
}

bool SIM_CommsManager::Load(const std::string& commsFile)
{
    // Cursors are reset as well, so a reload never leaves one past the end of a shorter pool.
    for (auto& pool : m_pools) {
        pool.texts.clear();
        pool.cursor = 0;
    }
    m_generic = Pool();
    if (!FileExists(commsFile)) {
        LOG_ERROR("Comms texts missing: " + commsFile);
        return false;
    }
    // Read once, whatever the number of its sections and lines.
    std::string text;
    ReadWholeFile(commsFile, text);
    auto poolOf = [this](const std::string& section) -> Pool* {
        const int id = FindId(section);
        return id >= 0 ? &m_pools[id] : (section == kGenericSection ? &m_generic : nullptr);
    };
    size_t leftOut = 0;
    // Only sections naming an event or the generic section are kept; lines past kMaxLinesPerEvent
    // in a section are counted in leftOut rather than stored.
    const std::vector<GIniFile> sections = GIniFile::ParseWantedSections(
        text, [&poolOf](const std::string& section) { return poolOf(section) != nullptr; }, COM_COUNT + 1,
        kMaxLinesPerEvent, &leftOut);
    for (const GIniFile& section : sections) {
        Pool* pool = poolOf(section.GetSection());
        // poolOf cannot be null here, since the parse kept only sections it accepted.
        for (size_t i = 0; i < section.GetEntryCount(); ++i)
            pool->texts.push_back(section.GetValueAt(i));
    }
    if (leftOut > 0)
        LOG_ERROR(StrFormat("%s: %zu lines past the %zu a comms event keeps, left out", commsFile.c_str(), leftOut,
                            kMaxLinesPerEvent));
    std::vector<std::string> names;
    // Lists every section name, including those the parse skipped, so the unknown ones can be
    // counted.
    GIniFile::ListSections(names, commsFile.c_str());
    size_t unknown = 0;
    std::string firstUnknown;
    for (const std::string& section : names)
        if (!poolOf(section) && unknown++ == 0)
            firstUnknown = section;
    // A damaged or cut file: its lines are lost to every battle, said once.
    if (unknown > 0)
        LOG_ERROR(StrFormat("%s: %zu sections name no comms event (first [%s]), ignored", commsFile.c_str(), unknown,
                            firstUnknown.substr(0, 40).c_str()));
    const bool none = m_generic.texts.empty() && std::all_of(std::begin(m_pools), std::end(m_pools),
                                                             [](const Pool& p) { return p.texts.empty(); });
    if (none)
        LOG_ERROR(commsFile + ": no comms lines in it (empty, cut or damaged), battles run without them");
    // Cut inside a line: what is left of it is spoken as the whole line.
    else if (unknown == 0 && !text.empty() && text.back() != '\n')
        LOG_ERROR(commsFile + ": cut off inside its last line, its last line read as it stands");
    for (int id = 0; id < COM_COUNT && !none; ++id)
        if (m_pools[id].texts.empty())
            LOG_DEBUG(std::string("No comms lines for ") + kIdNames[id] + " in " + commsFile + ": generic lines stand in");
    for (auto& pool : m_pools) {
        // Shuffled once so each battle doesn't open with the same lines.
        for (size_t i = pool.texts.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(QlmRand()) % i;
            std::swap(pool.texts[i - 1], pool.texts[j]);
        }
        pool.cursor = 0;
    }
    return true;
}

void SIM_CommsManager::AddMessage(int id, float priority, SIM_Ship* sender)
{
    if (id < 0 || id >= COM_COUNT)
        return;
    if (!SIM_BattleClock::GetInstance().commsOn)
        return;
    if (m_inspected && sender != m_inspected)
        return;
    // A message is kept only if it reaches the current threshold, which then becomes its priority.
    // Example: threshold 0, priority 3 is queued and the threshold becomes 3; a later priority 2
    // is refused until a pop or prune moves the threshold back to the front's priority.
    if (priority < m_threshold)
        return;
    Message message;
    message.id = id;
    message.sender = sender;
    message.priority = priority;
    message.time = SIM_BattleClock::GetInstance().battleTime;
    m_queue.push_back(std::move(message));
    m_threshold = priority;
}

void SIM_CommsManager::Update()
{
    const SIM_BattleClock& clock = SIM_BattleClock::GetInstance();
    m_displayTimer += clock.scaledFrameTime;
    // The timer keeps growing while the queue is empty, so the first message after a quiet spell
    // is pruned at the next Update.
    if (m_queue.empty() || m_displayTimer <= kPruneInterval)
        return;
    m_displayTimer = 0.0f;
    const float now = clock.battleTime;
    // Example: a message stamped 500 is dropped at battle time 1600, since 1100 exceeds kMaxAge.
    m_queue.remove_if([now](const Message& m) { return now - m.time > kMaxAge; });
    RefreshThreshold();
}

// The id is in range: it comes only from queued messages, which AddMessage has checked.
std::string SIM_CommsManager::NextText(int id)
{
    // A kind the file has no lines for speaks a generic line, never its id.
    Pool& pool = !m_pools[id].texts.empty() ? m_pools[id] : m_generic;
    if (pool.texts.empty())
        return kFallbackLine;
    if (pool.cursor >= pool.texts.size())
        pool.cursor = 0;
    std::string text = pool.texts[pool.cursor];
    // Example: with three texts and cursor 2, text 2 is returned and the cursor wraps to 0.
    pool.cursor = (pool.cursor + 1) % pool.texts.size();
    return text;
}

namespace {
// Each crew-name tag of the text becomes the next name given.
template <typename NextName>
void ReplaceCrewTags(std::string& text, NextName next)
{
    const std::string tag = kCrewNameTag;
    for (size_t pos = text.find(tag); pos != std::string::npos;) {
        const std::string name = next();
        text.replace(pos, tag.size(), name);
        // The search resumes after the inserted name, so a name that itself contains the tag is
        // not replaced again.
        pos = text.find(tag, pos + name.size());
    }
}
} // namespace

std::string SIM_CommsManager::WithCrewName(const std::string& line, const std::string& name)
{
    std::string text = line;
    ReplaceCrewTags(text, [&name] { return name; });
    return text;
}

void SIM_CommsManager::ReplaceCrewName(std::string& text, SIM_Race* race)
{
    // Each tag calls GetNextCrewName afresh, so two tags in one line can name two crew members;
    // without a race the tags become empty.
    ReplaceCrewTags(text, [race] { return race ? race->GetNextCrewName() : std::string(); });
}

std::string SIM_CommsManager::PopMessageText()
{
    return PopMessage().text;
}

SIM_CommsManager::Message SIM_CommsManager::PopMessage()
{
    if (m_queue.empty())
        return Message();
    Message message = std::move(m_queue.front());
    m_queue.pop_front();
    message.text = NextText(message.id);
    // Crew names come from the player's race, whichever ship sent the message.
    ReplaceCrewName(message.text, SIM_Battle::GetInstance().GetPlayerRace());
    RefreshThreshold();
    return message;
}

void SIM_CommsManager::SetInspectedShip(SIM_Ship* ship)
{
    // Clearing the inspection keeps the queue as it is; only choosing a ship narrows it.
    if (!ship) {
        m_inspected = nullptr;
        return;
    }
    m_queue.remove_if([ship](const Message& m) { return m.sender != ship; });
    m_inspected = ship;
    RefreshThreshold();
}

void SIM_CommsManager::ForgetShip(const SIM_Ship* ship)
{
    if (!ship)
        return;
    m_queue.remove_if([ship](const Message& m) { return m.sender == ship; });
    if (m_inspected == ship)
        m_inspected = nullptr;
    RefreshThreshold();
}

// The text pools and their cursors are kept, so lines continue their rotation in the next battle.
void SIM_CommsManager::Reset()
{
    m_queue.clear();
    m_inspected = nullptr;
    m_displayTimer = 0.0f;
    m_threshold = 0.0f;
}

void SIM_CommsManager::RefreshThreshold()
{
    m_threshold = m_queue.empty() ? 0.0f : m_queue.front().priority;
}
