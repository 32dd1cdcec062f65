#include "sim/SIM_ContentFiles.h"

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "engine/ModSupport.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DefaultOrders.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

std::vector<std::string> FindContentFiles(const std::string& mask)
{
    GFileList list;
    list.FindFiles(mask);
    ModSupport::FindFiles(&list, mask.c_str());
    return list.names;
}

int ReadBoundedInt(const GIniFile& ini, const char* key)
{
    std::string text = ini.GetString(key);
    if (text.size() > 63)
        text.resize(63);
    return ParseLeadingInt(text.c_str());
}

namespace {
bool Listed(const std::vector<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Whether a value is meant as one number, and which: the whole value, or a
// number followed by stray text that holds no list, path or file name
// ("-5abc", not "128,60,STANDARD" or "-1.ogg").
bool ReadContentNumber(const std::string& value, double& number)
{
    const char* start = value.c_str();
    char* end = nullptr;
    errno = 0;
    number = std::strtod(start, &end);
    if (end == start)
        return false;
    const std::string rest(end);
    if (rest.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
        return true;
    // With text after it, only digits make a number: "nanite" and
    // "inferno" are words.
    const char* digits = start + (*start == '+' || *start == '-' ? 1 : 0);
    if (!(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
        return false;
    return rest.find_first_of(".,/\\") == std::string::npos;
}

std::string NumberText(double value)
{
    return StrFormat("%.9g", value);
}
} // namespace

bool BoundContentValue(const std::string& where, const std::string& key, std::string& value, bool isSigned)
{
    double number = 0.0;
    if (!ReadContentNumber(value, number))
        return false;
    const double high = kMaxContentNumber;
    const double low = isSigned ? -high : 0.0;
    // nan and inf are no number; one past a float's range is out of range.
    const bool finite = std::isfinite(number);
    const double used = finite ? std::clamp(number, low, high) : 0.0;
    if (finite && used == number)
        return false;
    const std::string shown = value.size() <= 40 ? value : value.substr(0, 40) + "...";
    if (!finite)
        LOG_ERROR(StrFormat("%s %s = %s: not a finite number, %s used", where.c_str(), key.c_str(), shown.c_str(),
                            NumberText(used).c_str()));
    else
        LOG_ERROR(StrFormat("%s %s = %s: out of range %s..%s, %s used", where.c_str(), key.c_str(), shown.c_str(),
                            NumberText(low).c_str(), NumberText(high).c_str(), NumberText(used).c_str()));
    value = NumberText(used);
    return true;
}

size_t BoundContentNumbers(GIniFile& ini, const ContentKeys& keys)
{
    const std::string where = ini.GetFileName() + " [" + ini.GetSection() + "]";
    size_t bounded = 0;
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        const std::string& key = ini.GetKeyAt(i);
        if (key == "name" || key == "guiname" || (!keys.checked.empty() && !Listed(keys.checked, key)))
            continue;
        std::string value = ini.GetValueAt(i);
        // A price left blank would read as free: said, like a price that is no number.
        if (key == "cost" && !GIniFile::HasContent(value)) {
            LOG_ERROR(StrFormat("%s cost = %s: not a number, 0 used", where.c_str(), value.c_str()));
            ini.SetValueAt(i, "0");
            ++bounded;
            continue;
        }
        if (BoundContentValue(where, key, value, Listed(keys.signedKeys, key))) {
            ini.SetValueAt(i, value);
            ++bounded;
        }
    }
    return bounded;
}

int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483520.0f) // the largest float below INT_MAX
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void LoadBattleContent()
{
    SIM_BehaviourType::LoadAll();
    SIM_Race::LoadAll();
    SIM_ShipModuleType::LoadAll();
    SIM_ShipHull::LoadAll();
    SIM_ShipDesign::LoadAll();
    SIM_Scenario::LoadAll();
}

void FreeBattleContent()
{
    SIM_DefaultOrders::FreeAll();
    SIM_ShipDesign::FreeAll();
    SIM_ShipHull::FreeAll();
    SIM_ShipModuleType::FreeAll();
    SIM_Race::FreeAll();
    SIM_BehaviourType::FreeAll();
    SIM_Scenario::FreeAll();
}

std::string OneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}
