// Any text loads; every row starts with '#', no row is longer than its line,
// no two rows share a name and no more than kMaxRows are kept.
#include "engine/GSpreadsheet.h"
#include "engine/GTokenizer.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    GSpreadsheet sheet("");
    sheet.LoadFromText(text);
    size_t total = 0;
    std::set<std::string> names;
    for (const std::string& row : sheet.rows) {
        if (row.empty() || row[0] != '#')
            abort();
        total += row.size();
        GTokenizer fields(row, ',');
        fields.NextField();
        const std::string name = fields.NextString();
        if (!name.empty() && !names.insert(name).second)
            abort();
    }
    if (total > text.size() || sheet.rows.size() > GSpreadsheet::kMaxRows)
        abort();
    return 0;
}
