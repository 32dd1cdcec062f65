/*
 * Maps the anomaly keywords to indexes and to display names, and builds the text that describes an
 * anomaly to the player. The order of the keyword list fixes each index. Display names come from
 * the string table under "UI_" plus the keyword; they are built on the first lookup and cached in
 * a function-local static.
 */
#include "sim/SIM_Anomaly.h"

#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

namespace {
const char* const kKeywords[SIM_Anomaly::KEYWORD_COUNT] = {
    "SHIELD_STRENGTH_MULTIPLIER", "ENGINE_SPEED_MULTIPLIER", "WEAPON_RANGE_MULTIPLIER", "ENGINES_REQUIRED",
    "SHIELDS_INOPERABLE",         "FIGHTERS_INOPERABLE",     "CRUISERS_INOPERABLE",     "CLOAK_INOPERABLE",
    "TRACTOR_INOPERABLE",         "REPAIR_INOPERABLE",
};

struct AnomalyTable {
    std::string displayNames[SIM_Anomaly::KEYWORD_COUNT];
    bool built = false;
};

AnomalyTable& Table()
{
    static AnomalyTable table;
    return table;
}
} // namespace

const char* GetAnomalyKeyword(int index)
{
    if (index < 0 || index >= SIM_Anomaly::KEYWORD_COUNT)
        return "";
    return kKeywords[index];
}

// Linear search with an exact, case-sensitive match; returns -1 when no keyword matches.
int FindAnomalyIndex(const std::string& keyword)
{
    for (int i = 0; i < SIM_Anomaly::KEYWORD_COUNT; ++i)
        if (keyword == kKeywords[i])
            return i;
    return -1;
}

void BuildAnomalyTable()
{
    AnomalyTable& table = Table();
    for (int i = 0; i < SIM_Anomaly::KEYWORD_COUNT; ++i)
        table.displayNames[i] = GetString((std::string("UI_") + kKeywords[i]).c_str());
    table.built = true;
}

std::string FindAnomalyKeyword(const std::string& keyword)
{
    int index = FindAnomalyIndex(keyword);
    if (index < 0)
        return std::string();
    // Built once on first use; calling BuildAnomalyTable again refreshes the cached names.
    if (!Table().built)
        BuildAnomalyTable();
    return Table().displayNames[index];
}

std::string GetAnomalyDescription(const SIM_Anomaly& anomaly)
{
    if (!anomaly.hasAmount)
        return GetString(("ANOMALYDESC_" + anomaly.keyword).c_str());
    // A multiplier keeps that share of the figure: the text says what is
    // left, and says so plainly when nothing changes (1.0, the picker's start).
    const std::string percent = StrFormat("%.0f", static_cast<double>(anomaly.amount) * 100.0);
    // The choice rests on the rounded percent text. An amount of 0.996 prints "100" and reads as
    // unchanged, and 1.5 gives "150" and the raised text. An amount of 0.5 falls back to the
    // keyword's own description, with "50".
    const char* key = percent == "100" ? "ANOMALYDESC_UNCHANGED"
                      : anomaly.amount > 1.0f ? "ANOMALYDESC_RAISED"
                                              : nullptr;
    std::string text = GetString(key ? key : ("ANOMALYDESC_" + anomaly.keyword).c_str());
    ReplaceSubstring(text, "<NAME>", FindAnomalyKeyword(anomaly.keyword));
    ReplaceSubstring(text, "<AMOUNT>", percent);
    return text;
}
