#include "sim/SIM_BehaviourType.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GSpreadsheet.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ContentFiles.h"

#include <algorithm>

namespace {
GInstanceList<SIM_BehaviourType>& AllTypes()
{
    static GInstanceList<SIM_BehaviourType> list;
    return list;
}
} // namespace

SIM_BehaviourType::SIM_BehaviourType(const std::string& row)
{
    GTokenizer tok(row, ',');
    tok.NextField(); // the '#' column
    name = tok.NextString();
    displayText = tok.NextString();
    secondText = tok.NextString();
    usesFloat1 = tok.NextInt() != 0;
    usesFloat2 = tok.NextInt() != 0;
    shipLinked = tok.NextInt() != 0;
    thirdText = tok.NextString();
    fourthText = tok.NextString();
    kind1 = tok.NextString();
    kind2 = tok.NextString();
    // Priorities and ranges: never negative, nan no number.
    const std::string where = std::string(kFileName) + " [" + name.substr(0, 40) + "]";
    auto number = [&](const char* column) {
        std::string field = tok.NextString();
        BoundContentValue(where, column, field, false);
        return ParseLeadingFloat(field.c_str());
    };
    min1 = number("min 1");
    max1 = number("max 1");
    min2 = number("min 2");
    max2 = number("max 2");
    default1 = number("default 1");
    default2 = number("default 2");
    AllTypes().Add(this);
}

SIM_BehaviourType::~SIM_BehaviourType()
{
    AllTypes().Remove(this);
}

void SIM_BehaviourType::LoadAll()
{
    FreeAll();
    GSpreadsheet sheet(kFileName, true);
    // Every order a ship can be given is a row here: without one, no design
    // or fleet can read its orders. Told once, however often it is reloaded.
    if (sheet.rows.empty())
        LOG_ERROR_ONCE(std::string(kFileName) + ": no behaviour rows (empty or damaged), ships keep no orders");
    size_t longer = 0;
    std::string firstLonger;
    for (const std::string& row : sheet.rows) {
        auto* type = new SIM_BehaviourType(row); // the global list owns it
        // A row cut short reads its missing columns as 0 and empty texts.
        const size_t columns = static_cast<size_t>(std::count(row.begin(), row.end(), ',')) + 1;
        if (columns < kColumns)
            LOG_ERROR(StrFormat("%s: the row of %s has %zu of its %zu columns (cut or damaged), the rest read as 0",
                                kFileName, type->name.c_str(), columns, kColumns));
        else if (columns > kColumns && longer++ == 0)
            firstLonger = type->name.substr(0, 40);
    }
    // Columns past the last are no column the game knows.
    if (longer > 0)
        LOG_ERROR(StrFormat("%s: %zu rows with more than %zu columns, the rest of each not read (the first: %s)",
                            kFileName, longer, kColumns, firstLonger.c_str()));
}

void SIM_BehaviourType::FreeAll()
{
    AllTypes().DestroyAll();
}

SIM_BehaviourType* SIM_BehaviourType::Find(const std::string& typeName, bool report)
{
    if (AllTypes().empty())
        LoadAll();
    for (SIM_BehaviourType* t : AllTypes())
        if (t->name == typeName)
            return t;
    if (report)
        LOG_ERROR_ONCE("Failed to find AI Behaviour Type " + typeName.substr(0, 40) + " in " + kFileName);
    return nullptr;
}

const std::vector<SIM_BehaviourType*>& SIM_BehaviourType::GetList()
{
    return AllTypes().Items();
}
