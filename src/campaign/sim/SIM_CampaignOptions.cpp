#include "campaign/sim/SIM_CampaignOptions.h"

#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <algorithm>
#include <iterator>

namespace {
std::string& DataFolder()
{
    static std::string folder = "campaign/data";
    return folder;
}
bool g_optionsLoaded = false;

// Every option the campaign reads, with what its value can mean: money and
// crew a save can hold, turns as a campaign counts them, chances,
// rates and per-turn changes of values that run 0..1, and factors.
struct OptionRange {
    const char* key;
    float low;
    float high;
};
constexpr float kMaxTurns = static_cast<float>(SIM_CampaignProgress::kMaxTurn);
// A start far beyond any campaign's, within what a save holds and exact as a
// float (the save's own cap is not: it rounds up past itself).
constexpr float kMaxMoney = 100000000.0f;
static_assert(static_cast<int>(kMaxMoney) <= SIM_CampaignProgress::kMaxCash);
constexpr float kMaxFactor = 1000.0f;
constexpr OptionRange kOptionRanges[] = {
    {"newgame_credits", 0.0f, kMaxMoney},
    {"newgame_crew", 0.0f, kMaxMoney},
    {"loyalty_boost_per_turn", 0.0f, 1.0f},
    {"loyalty_fall_per_turn", 0.0f, 1.0f},
    {"fleet_garrison_loyalty_multiplier", 0.0f, kMaxFactor},
    {"max_fleet_garrison_loyalty", 0.0f, 1.0f},
    {"connected_fleet_multiplier", 0.0f, kMaxFactor},
    {"threat_fall_per_turn", 0.0f, 1.0f},
    {"threat_rise_per_turn", 0.0f, 1.0f},
    {"enemy_attack_chance_multiplier", 0.0f, kMaxFactor},
    {"no_attack_window", 0.0f, kMaxTurns},
    {"no_attack_fadein", 0.0f, kMaxTurns},
    {"no_attack_homeworld", 0.0f, kMaxTurns},
    {"homeworld_attack_fadein", 0.0f, kMaxTurns},
    {"no_random_attack_window", 0.0f, kMaxTurns},
    {"random_attack_chance", 0.0f, 1.0f},
    {"ai_armsrace_fear_degrade", 0.0f, 1.0f},
    {"ai_armsrace_fear_growth", 0.0f, kMaxFactor},
    {"ai_armsrace_fear_spread_multiplier", 0.0f, kMaxFactor},
    {"futile_attacks_threshold", 0.0f, kMaxFactor},
    {"max_ai_attacks_per_turn", 0.0f, kMaxFactor},
    {"ai_homeworld_spam_freeze", 0.0f, kMaxTurns},
    {"ai_attack_spam_freeze", 0.0f, kMaxTurns},
    {"ai_new_conquered_attack_freeze", 0.0f, kMaxTurns},
    {"diff_game_length", 0.0f, kMaxTurns},
    {"diff_min_adjuster", 0.0f, kMaxFactor},
    {"diff_max_adjuster", 0.0f, kMaxFactor},
    {"repair_cost_multiplier", 0.0f, kMaxFactor},
    {"ai_repair_high_rate", 0.0f, 1.0f},
    {"ai_repair_low_rate", 0.0f, 1.0f},
};

const OptionRange* FindOptionRange(const std::string& key)
{
    for (const OptionRange& range : kOptionRanges)
        if (key == range.key)
            return &range;
    return nullptr;
}
} // namespace

GIniFile& GetCampaignOptions()
{
    static GIniFile options;
    if (!g_optionsLoaded) {
        g_optionsLoaded = true;
        const std::string path = CampaignDataPath("campaign_opt.ini");
        std::string text;
        const FileRead read = ReadWholeFile(path, text, GIniFile::kMaxFileBytes);
        options.LoadFromText("config", read ? text : std::string());
        options.SetFileName(path);
        // A refused file was told as it was refused.
        if (!read.IsRefused())
            TellMissingCampaignOptions(options, read ? &text : nullptr);
        BoundCampaignOptions(options);
    }
    return options;
}

size_t TellMissingCampaignOptions(const GIniFile& options, const std::string* text)
{
    size_t missing = 0;
    const char* first = "";
    for (const OptionRange& range : kOptionRanges)
        if (!options.HasKey(range.key) && missing++ == 0)
            first = range.key;
    // What is wrong with the file, when it shows: every option it lacks reads
    // 0, and a campaign started on those is not the one the file meant.
    std::string damage;
    if (!text)
        damage = "not found";
    else if (!GIniFile::HasContent(*text))
        damage = "empty";
    else {
        std::vector<std::string> signs;
        // UTF-16 text holds one in every other byte.
        if (text->find('\0') != std::string::npos)
            signs.push_back("holds NUL bytes");
        if (!GIniFile::FindSection(GIniFile::ParseSections(*text), "config"))
            signs.push_back("has no [config] section");
        else if (options.IsCutOff())
            signs.push_back("is cut off inside its last line");
        for (size_t i = 0; i < signs.size(); ++i)
            damage += (i == 0 ? "" : i + 1 == signs.size() ? " and " : ", ") + signs[i];
    }
    if (!damage.empty())
        LOG_ERROR(StrFormat("%s: %s%s, %zu of the %zu options the campaign reads are missing, read as 0%s",
                            options.GetFileName().c_str(), damage.c_str(), text ? " (damaged)" : "", missing,
                            std::size(kOptionRanges), missing > 0 ? StrFormat(" (the first: %s)", first).c_str() : ""));
    else if (missing > 0)
        LOG_ERROR(StrFormat("%s [config]: %zu of the %zu options the campaign reads are missing, read as 0 (the "
                            "first: %s)",
                            options.GetFileName().c_str(), missing, std::size(kOptionRanges), first));
    return missing;
}

size_t BoundCampaignOptions(GIniFile& options)
{
    size_t held = 0;
    std::string first;
    for (size_t i = 0; i < options.GetEntryCount(); ++i) {
        const OptionRange* range = FindOptionRange(options.GetKeyAt(i));
        if (!range)
            continue;
        // Read as config.txt reads its numbers (a decimal comma as meant, one
        // too small for a float as 0); not a number reads as 0, as a missing
        // option does, then held too.
        const std::string text = options.GetValueAt(i);
        float value = 0.0f;
        const FloatRead read = ReadFloatValue(text, value);
        const bool number = read == FloatRead::NUMBER || read == FloatRead::DECIMAL_COMMA ||
                            read == FloatRead::TOO_SMALL;
        if (!number)
            value = 0.0f;
        const float bounded = std::clamp(value, range->low, range->high);
        if (read == FloatRead::NUMBER && bounded == value)
            continue;
        // Every later read (as a number or as text) takes the value read.
        options.SetValueAt(i, StrFormat("%g", static_cast<double>(bounded)));
        if (held++ == 0)
            first = StrFormat("%s = %s, %sread as %g", range->key, text.substr(0, 40).c_str(),
                              read == FloatRead::DECIMAL_COMMA ? "a decimal comma, "
                              : read == FloatRead::TOO_SMALL   ? "too small for a float, "
                                                               : "",
                              static_cast<double>(bounded));
    }
    if (held > 0)
        LOG_ERROR(StrFormat("%s [%s]: %zu values not plain numbers or outside what they mean, held to it (the "
                            "first: %s)",
                            options.GetFileName().c_str(), options.GetSection().c_str(), held, first.c_str()));
    // Every key read is in the table: a look-up marks it, the rest is unknown.
    for (const OptionRange& range : kOptionRanges)
        options.HasKey(range.key);
    options.TellUnknownKeys();
    return held;
}

float CampaignOption(const char* key)
{
    return GetCampaignOptions().GetFloat(key, 0.0f);
}

int CampaignOptionInt(const char* key)
{
    return static_cast<int>(CampaignOption(key));
}

void SetCampaignDataFolder(const std::string& folder)
{
    DataFolder() = folder;
    g_optionsLoaded = false;
}

const std::string& GetCampaignDataFolder()
{
    return DataFolder();
}

std::string CampaignDataPath(const std::string& relative)
{
    return DataFolder() + "/" + relative;
}

void ReloadCampaignOptions()
{
    g_optionsLoaded = false;
}

void LoadCampaignStrings()
{
    GetStringTable().EnsureLoaded("data/strings.ini");
    GetStringTable().LoadSection(CampaignDataPath("campaign_strings.txt"), true);
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::string QuotedValue(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out.push_back(c == '"' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c);
    return out + "\"";
}
