/*
 * Loads every race file under data/races into one process-wide list and answers lookups by race
 * name. Each constructor registers its race in that list, then reads the bounded [config] keys,
 * the [turrets] table and the crew and message lists, shuffles the crew once and sets up the
 * race's unlock state. LoadAll fills the list once and sorts it by guiid, Find loads it on first
 * use, and FreeAll destroys the races it holds. Victory and defeat messages are not stored: each
 * pick reads the file again.
 */
#include "sim/SIM_Race.h"

#include "engine/CTexturedSprite.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Unlockable.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {
GInstanceList<SIM_Race>& AllRaces()
{
    static GInstanceList<SIM_Race> list;
    return list;
}

// A uniform pick in 0..bound from the 15-bit generator, widened as needed.
size_t RandomUpTo(size_t bound)
{
    size_t value = 0;
    size_t range = 0;
    // Each round appends 15 random bits until the reachable range covers bound: for bound 40000,
    // two rounds give a range of 0x3FFFFFFF and the result is value % 40001; for bound 0 the loop
    // never runs and the result is 0.
    while (range < bound) {
        value = (value << 15) | static_cast<size_t>(QlmRand());
        range = (range << 15) | 0x7FFF;
    }
    return value % (bound + 1);
}

std::string TrimLeading(const std::string& text)
{
    // Only spaces and tabs are skipped; a field of blanks alone becomes an empty string.
    size_t i = text.find_first_not_of(" \t");
    return i == std::string::npos ? std::string() : text.substr(i);
}

// Cells: the debris sheet holds 256 (the end is one past the last), the
// escape pod, repair bot, trail and shield collapse sheets four each.
const ContentKey kRaceKeys[] = {
    TextKey("name"), TextKey("guiname"), TextKey("description"), TextKey("music"), TextKey("logo"),
    TextKey("defaultnames"), TextKey("shield"), TextKey("unlock_texture"),
    WholeKey("debrisstartuv", 0, 255), WholeKey("debrisenduv", 0, 256), WholeKey("escapepodid", 0, 3),
    WholeKey("repairbotid", 0, 3), WholeKey("contrailid", 0, 3), WholeKey("shieldcollapseuv", 0, 3),
    // A place in the race list, which may come before the first.
    WholeKey("guiid", -kMaxContentNumber, kMaxContentNumber), FlagKey("lockable"),
    WholeKey("unlockcost", 0, kMaxContentNumber),
};

// The sections a race file has; its lists give one text a line, after '='.
const char* const kRaceSections[] = {"config", "turrets", "crew", "victory_messages", "defeat_messages"};
// The list sections are a subset of kRaceSections; their lines are texts rather than settings.
const char* const kListSections[] = {"crew", "victory_messages", "defeat_messages"};

bool IsListSection(const std::string& section)
{
    return std::any_of(std::begin(kListSections), std::end(kListSections),
                       [&section](const char* list) { return section == list; });
}

// The lists of a race file as the game reads them: the lines past the first
// kMaxListLines of a list are not kept, and a list given again adds its
// lines to the first's.
std::vector<GIniFile> ParseLists(const std::string& text, const std::function<bool(const std::string&)>& which,
                                size_t* leftOut = nullptr, GIniFile::Repeats* repeated = nullptr)
{
    // Both counters are optional, so a caller that only wants the texts, such as PickMessage,
    // passes neither.
    return GIniFile::ParseWantedSections(text, which, std::size(kListSections), SIM_Race::kMaxListLines, leftOut,
                                         repeated);
}

template <typename T>
void ShuffleInPlace(std::vector<T>& items)
{
    // Each item is swapped with a random item at or before its own position, working upward; a
    // list of fewer than two items is left as it is.
    for (size_t i = 1; i < items.size(); ++i)
        std::swap(items[i], items[RandomUpTo(i)]);
}
} // namespace

SIM_Race::SIM_Race(const std::string& fileName) : m_fileName(fileName), m_unlockable(std::make_unique<SIM_Unlockable>())
{
    // Registration comes before any reading, so even a race whose name is refused sits in the list
    // until LoadAll deletes it; the destructor removes it again.
    AllRaces().Add(this);
    ReadConfig();
    ReadTurrets();
    ReadLists();
    // The crew order is shuffled once per load, and GetNextCrewName walks it from the start.
    ShuffleInPlace(m_crew);
    m_crewCursor = 0;
    // Init needs m_name, so it follows ReadConfig; RefreshLocked follows the lockable flag and
    // cost set there.
    m_unlockable->Init(m_name, SIM_Unlockable::RACE, this);
    m_unlockable->RefreshLocked();
}

SIM_Race::~SIM_Race()
{
    AllRaces().Remove(this);
}

void SIM_Race::ReadConfig()
{
    GIniFile ini;
    // On a failed load the fields keep their initial values, and the turrets and lists are still
    // read.
    if (!ini.Load("config", m_fileName.c_str())) {
        LOG_ERROR("Failed to read race file: " + m_fileName);
        return;
    }
    // The key index is built on first use and shared by every race, and it is handed to the loaded
    // section before any value is read.
    static const ContentKeyIndex keys(Keys());
    BoundContentNumbers(ini, keys);
    m_name = ini.GetString("name");
    // Hulls, options, saves and unlocks name a race by it, and a player's
    // files keep it: a path or a control character is no race's name.
    if (!IsRaceName(m_name))
        LOG_ERROR(StrFormat("%s [config] name = %s: not a race's name (empty, a path or a control character), the "
                            "race left out",
                            m_fileName.c_str(), OneLine(m_name).substr(0, 40).c_str()));
    m_guiname = ini.GetString("guiname");
    m_description = ini.GetString("description");
    m_music = ini.GetString("music");
    m_logo = ini.GetString("logo");
    m_defaultnames = ini.GetString("defaultnames");
    m_shield = ini.GetString("shield");
    m_debrisstartuv = ReadBoundedInt(ini, "debrisstartuv");
    m_debrisenduv = ReadBoundedInt(ini, "debrisenduv");
    m_escapepodid = ReadBoundedInt(ini, "escapepodid");
    m_repairbotid = ReadBoundedInt(ini, "repairbotid");
    m_contrailid = ReadBoundedInt(ini, "contrailid");
    m_shieldcollapseuv = ReadBoundedInt(ini, "shieldcollapseuv");
    // Without the key, m_guiid keeps the value it already held.
    if (ini.HasKey("guiid"))
        m_guiid = ReadBoundedInt(ini, "guiid");
    bool lockable = ReadBoundedInt(ini, "lockable") != 0;
    m_unlockable->SetLockable(lockable);
    m_unlockable->SetUnlockCost(ReadBoundedInt(ini, "unlockcost"));
    // The unlock texture is read only for a lockable race.
    if (lockable)
        m_unlockable->SetTexture(ini.GetString("unlock_texture"));
}

void SIM_Race::ReadTurrets()
{
    GIniFile ini;
    // The load result is not checked: without the section there are no entries, and the race has
    // no turrets.
    ini.Load("turrets", m_fileName.c_str());
    // A working turret's frame of the 64-frame sheet: its wreck is 32 on.
    ContentHold hold(m_fileName + " [turrets]", kNamedListValues);
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        // Each turret line is "name = sprite, texture, frame".
        GTokenizer tok(ini.GetValueAt(i), ',');
        Turret t;
        t.name = ini.GetKeyAt(i);
        // blanks after the commas are common in hand-written files
        t.sprite = TrimLeading(tok.NextString());
        t.texture = TrimLeading(tok.NextString());
        std::string frame = TrimLeading(tok.NextString());
        // The frame is checked against 0..kWreckedTurretFrame-1 so that adding kWreckedTurretFrame
        // in CreateTurretSprite lands on its wreck frame.
        hold.Hold(t.name + " frame", frame, 0, kWreckedTurretFrame - 1, true);
        t.frame = ParseLeadingInt(frame.c_str());
        m_turrets.push_back(std::move(t));
    }
    hold.Tell();
}

void SIM_Race::ReadLists()
{
    std::string text;
    // The whole text is read because the list and outside-line counts work on raw text and not on
    // one section.
    if (!ReadWholeFile(m_fileName, text)) {
        LOG_ERROR("Race has no crew names: " + m_fileName);
        return;
    }
    const auto isRaceSection = [](const std::string& section) {
        return std::any_of(std::begin(kRaceSections), std::end(kRaceSections),
                           [&section](const char* known) { return section == known; });
    };
    std::string firstOutside;
    if (const size_t outside = GIniFile::CountLinesOutside(text, isRaceSection, &firstOutside))
        LOG_ERROR(StrFormat("%s: %zu lines outside the sections of a race file (the first: %s), not read",
                            m_fileName.c_str(), outside, firstOutside.c_str()));
    size_t leftOut = 0;
    GIniFile::Repeats repeated;
    // Every list is checked for lines without text, but only crew names are kept here.
    for (GIniFile& list : ParseLists(text, IsListSection, &leftOut, &repeated)) {
        size_t empty = 0;
        std::string first;
        for (size_t i = 0; i < list.GetEntryCount(); ++i) {
            const std::string& value = list.GetValueAt(i);
            if (value.empty()) {
                // Only the key of the first such line is remembered, cut to 40 characters for the
                // log.
                if (empty++ == 0)
                    first = list.GetKeyAt(i).substr(0, 40);
            } else if (list.GetSection() == "crew") {
                m_crew.push_back(value);
            }
        }
        // "Well fought" alone is a key without a text: it would be said as nothing.
        if (empty > 0)
            LOG_ERROR(StrFormat("%s [%s]: %zu lines without a text after '=', not read (the first: %s)",
                                m_fileName.c_str(), list.GetSection().c_str(), empty, first.c_str()));
        // The file name lets TellCutEntries say which file held the cut entries.
        list.SetFileName(m_fileName);
        list.TellCutEntries();
    }
    if (leftOut > 0)
        LOG_ERROR(StrFormat("%s: %zu lines past the first %zu of a list (crew or messages) left out",
                            m_fileName.c_str(), leftOut, kMaxListLines));
    if (repeated.count > 0)
        LOG_ERROR(StrFormat("%s: %zu lists given again after their first, their lines read with the first's (the "
                            "first: [%s])",
                            m_fileName.c_str(), repeated.count, repeated.first.c_str()));
    // With no crew, GetNextCrewName returns an empty string.
    if (m_crew.empty())
        LOG_ERROR("Race has no crew names: " + m_fileName);
}

ContentTable SIM_Race::Keys()
{
    return kRaceKeys;
}

bool SIM_Race::IsRaceName(const std::string& name)
{
    // For example "federation" passes, while "..", "a/b" or a name holding a tab fail.
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

void SIM_Race::LoadAll()
{
    // A second call while races exist does nothing; FreeAll has to empty the list first.
    if (!AllRaces().empty())
        return;
    for (const std::string& file : FindContentFiles("data/races/*.txt")) {
        auto* race = new SIM_Race(file); // the global list owns it
        // Told as it was read.
        if (!IsRaceName(race->m_name))
            delete race;
    }
    // The sort is stable, so races with equal guiid keep the order their files were found in.
    AllRaces().StableSort([](const SIM_Race* a, const SIM_Race* b) { return a->m_guiid < b->m_guiid; });
}

void SIM_Race::FreeAll()
{
    AllRaces().DestroyAll();
}

SIM_Race* SIM_Race::Find(const std::string& name, bool log)
{
    // If no race loads at all, the list stays empty and every Find tries LoadAll again.
    if (AllRaces().empty())
        LoadAll();
    for (SIM_Race* race : AllRaces())
        if (race->m_name == name)
            return race;
    // The error is logged once, however many names fail.
    if (log)
        LOG_ERROR_ONCE("Failed to find race");
    return nullptr;
}

SIM_Race* SIM_Race::FindOrDefault(const std::string& name)
{
    // An empty or unknown name falls back to kDefaultRace, logged if even that is missing, and the
    // result is null then.
    if (!name.empty())
        if (SIM_Race* race = Find(name, false))
            return race;
    return Find(kDefaultRace, true);
}

const std::vector<SIM_Race*>& SIM_Race::GetList()
{
    // After LoadAll the order is the guiid order.
    return AllRaces().Items();
}

std::string SIM_Race::DisplayName(const std::string& name)
{
    const SIM_Race* race = Find(name, false);
    // An unknown name is returned as given, so a removed race still shows something readable.
    return race ? GetString(race->GetGuiName().c_str()) : name;
}

int SIM_Race::CountSelectableRaces()
{
    int count = 0;
    // The races are counted as already loaded; this does not load them.
    for (const SIM_Race* race : AllRaces())
        if (!race->IsLocked())
            ++count;
    return count;
}

bool SIM_Race::IsLocked() const
{
    return m_unlockable->IsLocked();
}

const SIM_Race::Turret* SIM_Race::FindTurret(const std::string& turretName) const
{
    for (const Turret& t : m_turrets)
        if (t.name == turretName)
            return &t;
    return nullptr;
}

void SIM_Race::CreateTurretSprite(const std::string& turretName, CTexturedSprite& working,
                                  CTexturedSprite& wrecked) const
{
    const Turret* t = FindTurret(turretName);
    // For an unknown turret both sprites are left untouched.
    if (!t)
        return;
    working.SetTextureFromString(t->texture);
    working.SetFrame(t->frame, kTurretFrames);
    wrecked.SetTextureFromString(t->texture);
    // The wreck frame sits kWreckedTurretFrame cells after the working frame, on the same
    // kTurretFrames-cell sheet.
    wrecked.SetFrame(t->frame + kWreckedTurretFrame, kTurretFrames);
}

std::string SIM_Race::GetTurretMapping(const std::string& turretName) const
{
    if (const Turret* t = FindTurret(turretName))
        return t->sprite;
    // Callers get an empty sprite name for an unknown turret.
    LOG_ERROR(StrFormat("Turret mapping not found [%s] ==> [%s]", turretName.c_str(), m_name.c_str()));
    return std::string();
}

const std::string& SIM_Race::GetNextCrewName()
{
    static const std::string none;
    if (m_crew.empty())
        return none;
    // The cursor wraps around, so names repeat in the same shuffled order; the returned reference
    // stays valid while m_crew is not changed.
    if (m_crewCursor >= m_crew.size())
        m_crewCursor = 0;
    return m_crew[m_crewCursor++];
}

std::string SIM_Race::PickMessage(const char* section) const
{
    std::string text;
    // The file is read again at every pick; if it cannot be read, there is no message.
    if (!ReadWholeFile(m_fileName, text))
        return std::string();
    const std::vector<GIniFile> lists =
        ParseLists(text, [section](const std::string& name) { return name == section; });
    if (lists.empty())
        return std::string();
    // Repeated lists are already merged into the first, so the front list holds every kept line.
    const GIniFile& ini = lists.front();
    // One of the lines that have a message, among those the load kept (what
    // it did not was told then).
    std::vector<const std::string*> messages;
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        if (!ini.GetValueAt(i).empty())
            messages.push_back(&ini.GetValueAt(i));
    if (messages.empty())
        return std::string();
    // The pick is QlmRand modulo the number of messages, over the lines within kMaxListLines.
    return *messages[static_cast<size_t>(QlmRand()) % messages.size()];
}

std::string SIM_Race::GetVictoryMessages() const
{
    return PickMessage("victory_messages");
}

std::string SIM_Race::GetDefeatMessages() const
{
    return PickMessage("defeat_messages");
}
