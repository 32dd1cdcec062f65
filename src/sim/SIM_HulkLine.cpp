/*
 * Reads and writes one comma-separated hulk value: four rectangle numbers, then emitters in either
 * the bracketed "(emit-x-y-config)" form or the older four-field "emit,x,y,config" form. Any other
 * field is kept verbatim, together with how many emitters came before it. Format writes every
 * emitter in the bracketed form and puts each kept field back before the emitter it preceded, so a
 * Parse followed by a Format keeps unknown entries in their place among the emitters.
 */
#include "sim/SIM_HulkLine.h"

#include <cstdint>

#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

bool SIM_HulkLine::Parse(const std::string& value, SIM_HulkLine& out)
{
    const std::vector<std::string> f = SplitTrimmedFields(value, ',');
    if (f.size() < 4)
        return false;
    auto number = [](const std::string& field) { return ParseLeadingFloat(field.c_str()); };
    // Resetting first keeps emitters or kept entries from an earlier Parse into the same object
    // out of the result.
    out = SIM_HulkLine();
    out.left = number(f[0]);
    out.top = number(f[1]);
    out.right = number(f[2]);
    out.bottom = number(f[3]);
    for (size_t i = 4; i < f.size(); ++i) {
        // The older form needs three more fields; a bare "emit" with fewer after it is not empty
        // and not bracketed, so it ends up kept as text.
        if (f[i] == "emit" && i + 3 < f.size()) {
            out.emitters.push_back({number(f[i + 1]), number(f[i + 2]), f[i + 3]});
            i += 3;
            continue;
        }
        if (f[i].empty())
            continue;
        const bool wrapped = f[i].size() >= 2 && f[i].front() == '(' && f[i].back() == ')';
        const std::vector<std::string> parts =
            wrapped ? SplitTrimmedFields(f[i].substr(1, f[i].size() - 2), '-') : std::vector<std::string>();
        if (parts.size() < 4 || parts[0] != "emit") {
            // before is the emitter count so far, so "a,(emit-1-2-c),b" records a with 0 and b
            // with 1.
            out.kept.push_back({out.emitters.size(), f[i]});
            continue;
        }
        // A config name may hold '-' itself: all after the position is the name.
        std::string config = parts[3];
        for (size_t p = 4; p < parts.size(); ++p)
            config += "-" + parts[p];
        out.emitters.push_back({number(parts[1]), number(parts[2]), config});
    }
    return true;
}

std::string SIM_HulkLine::Format() const
{
    std::string out = StrFormat("%.0f,%.0f,%.0f,%.0f,", left, top, right, bottom);
    size_t next = 0;
    // next carries over between calls, so each kept entry is written once; this relies on kept
    // being in nondecreasing before order, as Parse builds it.
    auto keptBefore = [&](size_t emitter) {
        for (; next < kept.size() && kept[next].before <= emitter; ++next)
            out += kept[next].text + ",";
    };
    for (size_t i = 0; i < emitters.size(); ++i) {
        keptBefore(i);
        out += StrFormat("(emit-%.0f-%.0f-", emitters[i].x, emitters[i].y) + emitters[i].config + "),";
    }
    // SIZE_MAX flushes the entries that stood after the last emitter, or all of them when there
    // are no emitters.
    keptBefore(SIZE_MAX);
    return out;
}
