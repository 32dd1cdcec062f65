#include "sim/SIM_Options.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {
const char* const kToggleNames[SIM_Options::kToggleCount] = {
    "CONTRAILS",   "FANCYBEAMS", "DEBRIS",     "TURRETS",    "RUNNINGLIGHTS", "REPAIRBOTS",
    "ESCAPEPODS",  "SHADERS",    "CAMERASHAKE", "MOTIONBLUR", "HULKS",        "INVERTZOOM",
    "PITCHSHIFT",  "HARDWARESOUND", "COMMS",   "RUNINBACKGROUND", "TRANSITIONS",
};

struct Default {
    const char* name;
    float value;
};

// The non-toggle settings, in the order a fresh file lists them.
const Default kValueDefaults[] = {
    {"OPTIONS_SFX", 1.0f},
    {"OPTIONS_MUSIC", 1.0f},
    {"OPTIONS_MOUSESPEED", 0.5f},
    {"OPTIONS_MASTERVOLUME", 1.0f},
    {"OPTIONS_INTERFACE_VOLUME", 1.0f},
    {"OPTIONS_MINZOOM", 1.0f},
    {"CHALLENGES_SHOWLOCAL", 0.0f},
    {"CHALLENGES_SHOWPERSONAL", 0.0f},
    {"CHALLENGES_SHOWPOSTED", 0.0f},
    {"CHALLENGES_SHOWALL", 1.0f},
};

// The order in which keys missing from an existing file are appended.
const Default kFillOrder[] = {
    {"OPTIONS_SFX", 1.0f},
    {"OPTIONS_MUSIC", 1.0f},
    {"OPTIONS_MOUSESPEED", 0.5f},
    {"OPTIONS_MASTERVOLUME", 1.0f},
    {"OPTIONS_INTERFACE_VOLUME", 1.0f},
    {"PITCHSHIFT", 1.0f},
    {"HARDWARESOUND", 1.0f},
    {"COMMS", 1.0f},
    {"OPTIONS_MINZOOM", 1.0f},
    {"CHALLENGES_SHOWLOCAL", 0.0f},
    {"CHALLENGES_SHOWPERSONAL", 0.0f},
    {"CHALLENGES_SHOWPOSTED", 0.0f},
    {"CHALLENGES_SHOWALL", 1.0f},
    {"RUNINBACKGROUND", 0.0f},
    {"TRANSITIONS", 1.0f},
};

float ToggleDefault(const char* name)
{
    return std::string(name) == "RUNINBACKGROUND" ? 0.0f : 1.0f;
}

// A line telling the values that are no plain number names this many.
constexpr size_t kNamedValues = 8;

// The value a fresh file gives an option; false for a name it does not list.
bool DefaultFor(const std::string& name, float& value)
{
    for (const Default& d : kFillOrder)
        if (name == d.name) {
            value = d.value;
            return true;
        }
    for (const Default& d : kValueDefaults)
        if (name == d.name) {
            value = d.value;
            return true;
        }
    for (const char* toggle : kToggleNames)
        if (name == toggle) {
            value = ToggleDefault(toggle);
            return true;
        }
    return false;
}

// What each known option may hold: toggles and the challenge filters are off
// or on, volumes and the mouse speed run from silent (slowest) to full, and
// the battle map's least zoom stays within the map's own zoom range.
constexpr float kMostMapZoom = 4.0f;

struct Range {
    float low, high;
};

bool KnownRange(const std::string& name, Range& range)
{
    for (const char* toggle : kToggleNames)
        if (name == toggle) {
            range = {0.0f, 1.0f};
            return true;
        }
    if (name == "OPTIONS_MINZOOM") {
        range = {0.0f, kMostMapZoom};
        return true;
    }
    if (name == SIM_Options::kDifficultyName) {
        range = {0.0f, 2.0f};
        return true;
    }
    for (const Default& d : kValueDefaults)
        if (name == d.name) {
            range = {0.0f, 1.0f};
            return true;
        }
    return false;
}

// Whether the game reads or writes an option of this name.
bool IsKnownOption(const std::string& name)
{
    float value = 0.0f;
    return DefaultFor(name, value) || name == SIM_Options::kDifficultyName;
}

// Adds "key = value (what)" to a line naming at most kNamedValues of them.
void Name(std::string& named, size_t count, const std::string& key, const std::string& written, const std::string& what)
{
    if (count <= kNamedValues)
        named += StrFormat("%s%s = %s (%s)", named.empty() ? "" : "; ", key.c_str(), written.substr(0, 40).c_str(),
                           what.c_str());
}

// Options kept as written are in the file again when it is read again (a
// start reads it once more when the races are known, fewer of them once the
// first save left out those past the cap): told once a run for each file.
bool FirstTelling(const std::string& file)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> told;
    std::lock_guard<std::mutex> lock(mutex);
    return told.insert(file).second;
}

std::string AndMore(size_t count)
{
    return count > kNamedValues ? StrFormat("; and %zu more", count - kNamedValues) : std::string();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A name that would not read back as the same single key of config.txt.
bool IsUnsafeName(const std::string& name)
{
    if (name.empty() || name[0] == '[' || name[0] == '/' || IsBlank(name.front()) || IsBlank(name.back()))
        return true;
    if (name.size() > GIniFile::kMaxKey)
        return true;
    return name.find_first_of(std::string("=\r\n\0", 4)) != std::string::npos;
}

bool IsUnsafeRace(const std::string& race)
{
    return race.empty() || race.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
} // namespace

SIM_Options& SIM_Options::GetInstance()
{
    static SIM_Options instance;
    static const bool loaded = [] {
        std::string folder = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER);
        if (folder.empty())
            folder = APP_UserFolders::ResolveUserFolder("");
        instance.Reload(folder + "/config.txt");
        return true;
    }();
    (void)loaded;
    return instance;
}

SIM_Options::SIM_Options(const std::string& filePath)
{
    Reload(filePath);
}

void SIM_Options::Reload(const std::string& filePath)
{
    m_filePath = filePath;
    Load();
}

const char* SIM_Options::GetToggleName(int index)
{
    if (index < 0 || index >= kToggleCount)
        return "";
    return kToggleNames[index];
}

bool SIM_Options::GetToggle(int index)
{
    if (index < 0 || index >= kToggleCount)
        return false;
    return GetValue(kToggleNames[index]) != 0.0f;
}

SIM_Options::Record* SIM_Options::FindLoaded(const std::string& name)
{
    for (Record& r : m_options)
        if (r.name == name)
            return &r;
    return nullptr;
}

SIM_Options::Record* SIM_Options::Find(const std::string& name)
{
    // Load itself looks names up while the list is still empty; loading
    // again from there would never end.
    if (m_options.empty() && !m_loading)
        Load();
    return FindLoaded(name);
}

float SIM_Options::GetValue(const std::string& name)
{
    if (Record* r = Find(name))
        return r->value;
    LogDebug(StrFormat("Missing Global variable [%s]", name.c_str()), "SIM_Options", __LINE__);
    return 0.0f;
}

void SIM_Options::SetValue(const std::string& name, float value)
{
    if (Record* r = Find(name)) {
        r->value = value;
        r->written.clear();
        return;
    }
    LOG_DEBUG("Missing Global variable");
    AddValue(name, value);
}

int SIM_Options::GetDifficulty()
{
    const Record* r = Find(kDifficultyName);
    return r ? std::clamp(static_cast<int>(std::lround(r->value)), 0, 2) : 0;
}

void SIM_Options::SetDifficulty(int level)
{
    const float value = static_cast<float>(std::clamp(level, 0, 2));
    if (Record* r = Find(kDifficultyName)) {
        r->value = value;
        r->written.clear();
    } else
        AddValue(kDifficultyName, value);
    Save();
}

void SIM_Options::AddValue(const std::string& name, float value)
{
    if (IsUnsafeName(name)) {
        LOG_ERROR(StrFormat("Refused option name [%s]", name.c_str()));
        return;
    }
    m_options.push_back(Record{name, value, {}});
}

void SIM_Options::AddDefault(const char* name, float value)
{
    if (!name || FindLoaded(name))
        return;
    m_options.push_back(Record{name, value, {}});
}

void SIM_Options::FillDefaults()
{
    for (const Default& d : kFillOrder)
        AddDefault(d.name, d.value);
    // A file from an older build may lack display toggles; a missing one
    // would silently read as "off".
    for (const char* toggle : kToggleNames)
        AddDefault(toggle, ToggleDefault(toggle));
    for (const Default& d : kValueDefaults)
        AddDefault(d.name, d.value);
}

std::string SIM_Options::ChooseRace(const std::string& stored) const
{
    if (!IsUnsafeRace(stored) && (!m_raceValidator || m_raceValidator(stored)))
        return stored;
    LOG_DEBUG(StrFormat("Race [%s] not found, using %s", stored.c_str(), kDefaultRace));
    if (m_raceValidator && !m_raceValidator(kDefaultRace))
        LOG_ERROR(StrFormat("Default race %s not found", kDefaultRace));
    // The name is kept either way so that the file stays valid.
    return kDefaultRace;
}

void SIM_Options::Load()
{
    m_options.clear();
    std::string text;
    const FileRead read = ReadWholeFile(m_filePath, text, kMaxSettingsFileBytes);
    if (read.IsRefused()) {
        // The file is there (the refusal is logged): defaults for this run,
        // and the file stays as it is.
        LOG_DEBUG(StrFormat("Options kept in %s could not be read, defaults used", m_filePath.c_str()));
        SetDefaults();
        return;
    }
    if (!read) {
        WriteDefaults();
        return;
    }
    m_loading = true;
    GIniFile config;
    config.LoadFromText("config", text);
    // No option of this game in it (another program's file, or damaged): told
    // in one line, and kept aside whole before the defaults are saved; none
    // of its keys is kept as an option of a mod, to be told at every start.
    GIniFile race;
    race.LoadFromText("race", text);
    race.SetFileName(m_filePath);
    bool ours = race.HasKey("race");
    for (size_t i = 0; i < config.GetEntryCount() && !ours; ++i)
        ours = IsKnownOption(config.GetKeyAt(i));
    if (!GIniFile::HasContent(text)) {
        LOG_ERROR(StrFormat("%s is empty (damaged), defaults used", m_filePath.c_str()));
    } else if (!ours) {
        LOG_DAMAGED(m_filePath, StrFormat("%s holds no option of this game (another program's, or damaged), "
                                          "defaults used",
                                          m_filePath.c_str()));
        SetDefaults();
        m_loading = false;
        Save();
        return;
    } else if (config.GetEntryCount() == 0) {
        LOG_ERROR(StrFormat("%s is damaged (no options), defaults used", m_filePath.c_str()));
    }
    // A name given again (a block pasted twice) is read, and written back,
    // once: the first, which every lookup takes.
    config.SetFileName(m_filePath);
    config.LeaveOutKeysGivenAgain();
    config.TellCutEntries();
    // Values that are no plain number, values out of range and options this
    // game does not know are each told in one line for the file.
    size_t unread = 0, outOfRange = 0, unknown = 0, keptUnknown = 0, unknownLeftOut = 0, noValue = 0;
    std::string named, rangeNamed, firstUnknown, firstNoValue;
    for (size_t i = 0; i < config.GetEntryCount(); ++i) {
        const std::string& key = config.GetKeyAt(i);
        const std::string& written = config.GetValueAt(i);
        float value = 0.0f;
        const FloatRead read = ReadFloatValue(written, value);
        if (!IsKnownOption(key)) {
            // A line a NUL cut, or one with no value (no "="), holds no option
            // as it was written: left out, told as that, so that it is not
            // kept and told again at every start with a value of the game's.
            if (config.IsNulCutAt(i))
                continue;
            if (written.empty()) {
                if (noValue++ == 0)
                    firstNoValue = key;
                continue;
            }
            // A mod's option or a later version's: kept as written, for
            // whatever reads it, and written back so. One cut to the longest
            // key or value is not as written: told as cut (TellCutEntries).
            if (!config.IsCutAt(i) && unknown++ == 0)
                firstUnknown = key;
            if (keptUnknown == kMaxUnknownOptions) {
                ++unknownLeftOut;
                continue;
            }
            ++keptUnknown;
            m_options.push_back(Record{key, read == FloatRead::NOT_FINITE ? 0.0f : value, written});
            continue;
        }
        if (read == FloatRead::NUMBER) {
            m_options.push_back(Record{key, Bounded(key, value, written, outOfRange, rangeNamed), {}});
            continue;
        }
        // A value a NUL cut short is told as that line: no second word.
        if (config.IsNulCutAt(i)) {
            float fallback = 0.0f;
            DefaultFor(key, fallback);
            const bool number = read == FloatRead::DECIMAL_COMMA || read == FloatRead::TOO_SMALL;
            m_options.push_back(Record{key, number ? value : fallback, {}});
            continue;
        }
        // Every option is a fraction, a zoom or a level of a few steps: a
        // comma in one is a decimal comma ("0,30"), never a thousands one,
        // and one too small for a float is the 0 it is next to.
        std::string what;
        if (read == FloatRead::DECIMAL_COMMA || read == FloatRead::TOO_SMALL) {
            what = FloatReadText(read, value);
            m_options.push_back(Record{key, Bounded(key, value, written, outOfRange, rangeNamed), {}});
        } else {
            // A misreading ("0,3,0" as 0) would be written back over what the
            // player wrote: the option takes its default.
            const char* kind =
                read == FloatRead::NOT_FINITE ? "not a finite number a float holds" : "not a number";
            float fallback = 0.0f;
            DefaultFor(key, fallback);
            what = StrFormat("%s, the default %g used", kind, static_cast<double>(fallback));
            m_options.push_back(Record{key, fallback, {}});
        }
        Name(named, ++unread, key, written, what);
    }
    if (unread > 0)
        LOG_ERROR(StrFormat("%s [config]: %zu values not written as plain numbers: %s%s", m_filePath.c_str(), unread,
                            named.c_str(), AndMore(unread).c_str()));
    if (outOfRange > 0)
        LOG_ERROR(StrFormat("%s [config]: %zu values out of range, held to it: %s%s", m_filePath.c_str(), outOfRange,
                            rangeNamed.c_str(), AndMore(outOfRange).c_str()));
    if (noValue > 0)
        LOG_DAMAGED(m_filePath, StrFormat("%s [config]: %zu lines with no value, no option, left out (the first: "
                                          "\"%s\")",
                                          m_filePath.c_str(), noValue, firstNoValue.substr(0, 40).c_str()));
    // Options past the cap are lost at the save: told whenever met.
    const std::string unknownLine = StrFormat(
        "%s [config]: %zu options this game does not know, kept as written (the first: \"%s\")%s", m_filePath.c_str(),
        unknown, firstUnknown.substr(0, 40).c_str(),
        unknownLeftOut > 0 ? StrFormat("; %zu past the first %zu left out", unknownLeftOut, kMaxUnknownOptions).c_str()
                           : "");
    const bool firstTelling = (unknown > 0 || unknownLeftOut > 0) && FirstTelling(m_filePath);
    if (unknownLeftOut > 0)
        LOG_DAMAGED(m_filePath, unknownLine);
    else if (firstTelling)
        LOG_ERROR(unknownLine);
    FillDefaults();

    race.LeaveOutKeysGivenAgain();
    // The race is the file's last line: without it the file was cut, and the
    // options past the cut read as their defaults.
    if (config.GetEntryCount() > 0 && !race.HasKey("race"))
        LOG_ERROR(StrFormat("%s [race] race: missing (damaged or cut off), defaults used for what is missing",
                            m_filePath.c_str()));
    else if (!text.empty() && text.back() != '\n')
        LOG_ERROR(m_filePath + ": cut off inside its last line, read as it stands");
    m_raceName = ChooseRace(race.GetString("race"));
    // The chooser only knows a name; the file that held it is told here.
    if (race.HasKey("race") && m_raceName != race.GetString("race"))
        LOG_ERROR(StrFormat("%s [race] race = %s: no such race, %s used", m_filePath.c_str(),
                            std::string(race.GetString("race")).substr(0, 40).c_str(), m_raceName.c_str()));
    // The file is written again from the options and the race alone: what
    // else [race] holds, and what stands outside the two sections, is told
    // as left out.
    race.TellUnknownKeys();
    std::string firstOutside;
    // A last line cut short (told above as a missing race) is no line of its own.
    const std::string whole = !text.empty() && text.back() != '\n' ? text.substr(0, text.rfind('\n') + 1) : text;
    if (const size_t outside = GIniFile::CountLinesOutside(
            whole, [](const std::string& name) { return name == "config" || name == "race"; }, &firstOutside)) {
        LOG_DAMAGED(m_filePath, StrFormat("%s: %zu lines outside [config] and [race], which the game does not read, "
                                          "left out when it saves the file (the first: \"%s\")",
                                          m_filePath.c_str(), outside, firstOutside.c_str()));
    }
    m_loading = false;
    Save();
}

float SIM_Options::Bounded(const std::string& name, float value, const std::string& written, size_t& count,
                           std::string& told)
{
    Range range;
    if (!KnownRange(name, range) || (value >= range.low && value <= range.high))
        return value;
    const float bounded = value < range.low ? range.low : range.high;
    Name(told, ++count, name, written,
         StrFormat("%g..%g, %g used", static_cast<double>(range.low), static_cast<double>(range.high),
                   static_cast<double>(bounded)));
    return bounded;
}

void SIM_Options::SetDefaults()
{
    m_options.clear();
    for (const char* toggle : kToggleNames)
        m_options.push_back(Record{toggle, ToggleDefault(toggle), {}});
    for (const Default& d : kValueDefaults)
        m_options.push_back(Record{d.name, d.value, {}});
    m_raceName = ChooseRace(kDefaultRace);
}

void SIM_Options::WriteDefaults()
{
    LOG_DEBUG("Writing default options");
    SetDefaults();
    Save();
}

void SIM_Options::SetRaceName(const std::string& race)
{
    if (IsUnsafeRace(race)) {
        LOG_ERROR("Refused race name with line breaks");
        return;
    }
    m_raceName = race;
}

bool SIM_Options::Save() const
{
    std::string out = "[config]\n";
    for (const Record& r : m_options)
        out += r.written.empty() ? StrFormat("%s = %.2f\n", r.name.c_str(), static_cast<double>(r.value))
                                 : r.name + " = " + r.written + "\n";
    out += "\n[race]\n";
    out += StrFormat("race = %s\n", m_raceName.c_str());
    if (m_filePath.empty()) {
        LogDebug("Failed to save variables", "SIM_Options", __LINE__);
        return false;
    }
    return WriteFileAtomically(m_filePath, out, nullptr, "Failed to save variables");
}
