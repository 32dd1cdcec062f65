#include "sim/SIM_DefaultOrders.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_ShipOrders.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {
GInstanceList<SIM_DefaultOrders>& AllDefaults()
{
    static GInstanceList<SIM_DefaultOrders> list;
    return list;
}

bool& LoadedFlag()
{
    static bool loaded = false;
    return loaded;
}

// Sections and lines a file keeps: its [config] and the orders, each with its
// three keys and room for a few more.
constexpr size_t kMaxLines = (SIM_DefaultOrders::kMaxOrders + 1) * 8;

// What one damaged file holds, told in one line once it is read.
struct OrdersDamage {
    size_t zeroBytes = 0;
    bool cut = false;
    size_t linesLeftOut = 0;
    size_t repeatedSections = 0;
    size_t unknownKeys = 0;
    size_t unnamed = 0;
    size_t missingNumbers = 0;
    size_t unknownBehaviours = 0;
    size_t shipLinked = 0;
    size_t repeatedBehaviours = 0;
    size_t numbersHeld = 0;

    bool Any() const
    {
        return zeroBytes || cut || linesLeftOut || repeatedSections || unknownKeys || unnamed || missingNumbers ||
               unknownBehaviours || shipLinked || repeatedBehaviours || numbersHeld;
    }
    // " (what, what)" for what there is; orders only when they were read.
    std::string Describe(bool orders) const
    {
        std::vector<std::string> parts;
        const auto add = [&parts](size_t n, const char* what) {
            if (n > 0)
                parts.push_back(StrFormat("%zu %s", n, what));
        };
        add(zeroBytes, "zero bytes");
        if (cut)
            parts.push_back("cut off inside its last line");
        add(linesLeftOut, "lines past what an orders file holds left out");
        add(repeatedSections, "repeated sections read as one");
        if (orders) {
            add(unknownKeys, "keys the game does not know left out");
            add(unnamed, "order sections without a behaviour's name left out");
            add(missingNumbers, "missing numbers read as 0");
            add(unknownBehaviours, "orders of behaviours the game does not have left out");
            add(shipLinked, "orders that need a target ship (never a design's default) left out");
            add(repeatedBehaviours, "repeated orders of one behaviour left out");
            add(numbersHeld, "numbers outside what their order takes held to it");
        }
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? " (" : ", ") + part;
        return text.empty() ? text : text + ")";
    }
};

// Looks a behaviour up without the "not found" line: the file's line tells it.
const SIM_BehaviourType* FindBehaviourQuietly(const std::string& name)
{
    if (SIM_BehaviourType::GetList().empty())
        SIM_BehaviourType::LoadAll();
    for (const SIM_BehaviourType* type : SIM_BehaviourType::GetList())
        if (type->name == name)
            return type;
    return nullptr;
}

// A number of an order: within its behaviour's range when the behaviour uses
// its numbers (as a deployment's orders are held), else any number a content
// file may hold, 0 beyond. Read as every INI number is (ReadFloatValue: a
// decimal comma as meant, one too small for a float as 0); not a number
// reads as 0, then held the same way.
float ReadOrderNumber(const GIniFile& section, const char* key, float low, float high, bool used,
                      OrdersDamage& damage)
{
    float value = 0.0f;
    const std::string text = section.GetString(key);
    const FloatRead read = text.empty() ? FloatRead::NUMBER : ReadFloatValue(text, value);
    bool moved = read != FloatRead::NUMBER;
    if (read != FloatRead::NUMBER && read != FloatRead::DECIMAL_COMMA)
        value = 0.0f;
    float bounded = value;
    if (used)
        bounded = std::min(std::max(value, low), high);
    else if (std::fabs(value) > kMaxContentNumber)
        bounded = 0.0f;
    moved = moved || bounded != value;
    damage.numbersHeld += moved;
    return bounded;
}

} // namespace

SIM_DefaultOrders::SIM_DefaultOrders()
{
    AllDefaults().Add(this);
}

SIM_DefaultOrders::~SIM_DefaultOrders()
{
    AllDefaults().Remove(this);
}

std::string SIM_DefaultOrders::GetFolder()
{
    return APP_UserFolders::GetInstance().Get(APP_UserFolders::ORDERS);
}

std::string SIM_DefaultOrders::FilePathFor(const std::string& folder, const std::string& designName)
{
    return folder + "/" + SanitiseFileName(designName) + ".txt";
}

void SIM_DefaultOrders::LoadAll()
{
    if (LoadedFlag())
        return;
    LoadedFlag() = true;
    const std::string folder = GetFolder();
    if (folder.empty())
        return; // no user folder yet: nothing saved
    GFileList files;
    files.FindFiles(folder + "/*.txt");
    for (const std::string& file : files.names) {
        auto* defaults = new SIM_DefaultOrders(); // the global list owns it
        if (!defaults->Read(file))
            delete defaults;
    }
}

void SIM_DefaultOrders::FreeAll()
{
    AllDefaults().DestroyAll();
    LoadedFlag() = false;
}

SIM_DefaultOrders* SIM_DefaultOrders::FindForDesign(const std::string& designName)
{
    LoadAll();
    for (SIM_DefaultOrders* d : AllDefaults())
        if (d->m_designName == designName)
            return d;
    return nullptr;
}

bool SIM_DefaultOrders::Read(const std::string& filePath)
{
    m_entries.clear();
    m_designName.clear();
    std::string text;
    // A file that cannot be read was told by the reader.
    if (!ReadWholeFile(filePath, text))
        return false;
    if (!GIniFile::HasContent(text)) {
        LOG_ERROR(filePath + ": empty (damaged), no default orders read from it");
        return false;
    }
    OrdersDamage damage;
    damage.zeroBytes = static_cast<size_t>(std::count(text.begin(), text.end(), '\0'));
    damage.cut = text.back() != '\n';
    GIniFile::Repeats repeated;
    const std::vector<GIniFile> sections =
        GIniFile::ParseSections(text, &repeated, kMaxLines, &damage.linesLeftOut, kMaxOrders + 1);
    damage.repeatedSections = repeated.count;
    const GIniFile* config = GIniFile::FindSection(sections, "config");
    const std::string name = config ? config->GetString("designname") : "";
    if (name.empty()) {
        const std::string line = filePath +
                                 ": no [config] designname (damaged or cut), no default orders read from it" +
                                 damage.Describe(false);
        // A blank file has nothing to keep.
        if (GIniFile::HasContent(text))
            LOG_DAMAGED(filePath, line);
        else
            LOG_ERROR(line);
        return false;
    }
    // A design name is a name: a path or a control character (an escape
    // sequence) is no design's, whatever else the file holds.
    if (name.find_first_of("/\\") != std::string::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); })) {
        LOG_DAMAGED(filePath, StrFormat("%s: designname \"%s\" is a path or holds control characters, no design's "
                                        "name: no default orders read from it",
                                        filePath.c_str(), name.substr(0, 40).c_str()));
        return false;
    }
    m_designName = name;
    for (size_t i = 0; i < config->GetEntryCount(); ++i)
        damage.unknownKeys += config->GetKeyAt(i) != "designname";

    std::unordered_set<std::string> behaviours;
    for (const GIniFile& section : sections) {
        if (&section == config)
            continue;
        for (size_t i = 0; i < section.GetEntryCount(); ++i) {
            const std::string& key = section.GetKeyAt(i);
            damage.unknownKeys += key != "name" && key != "float1" && key != "float2";
        }
        Entry e;
        e.behaviour = section.GetString("name");
        const SIM_BehaviourType* type = FindBehaviourQuietly(e.behaviour);
        if (e.behaviour.empty()) {
            ++damage.unnamed;
            continue;
        }
        if (!type) {
            ++damage.unknownBehaviours;
            continue;
        }
        if (type->shipLinked) {
            ++damage.shipLinked;
            continue;
        }
        // A list holds one order of a behaviour: the first wins, as there.
        if (!behaviours.insert(e.behaviour).second) {
            ++damage.repeatedBehaviours;
            continue;
        }
        damage.missingNumbers += !section.HasKey("float1") + !section.HasKey("float2");
        e.float1 = ReadOrderNumber(section, "float1", type->min1, type->max1, type->usesFloat1, damage);
        e.float2 = ReadOrderNumber(section, "float2", type->min2, type->max2, type->usesFloat1, damage);
        m_entries.push_back(std::move(e));
    }
    // The orders are written again from what was read: the file as it was
    // is kept aside first.
    if (damage.Any())
        LOG_DAMAGED(filePath, filePath + ": damaged" + damage.Describe(true));
    return true;
}

bool SIM_DefaultOrders::SetFromShipOrders(const std::string& designName, const SIM_ShipOrders* orders)
{
    QLM_ASSERT(orders != nullptr);
    if (!orders)
        return false;
    SIM_DefaultOrders* defaults = FindForDesign(designName);
    if (!defaults) {
        defaults = new SIM_DefaultOrders(); // the global list owns it
        defaults->m_designName = designName;
    }
    defaults->Clear();
    for (const auto& order : orders->GetOrders()) {
        if (order->type && order->type->shipLinked)
            continue;
        // What the reader keeps (one order a behaviour holds far fewer).
        if (defaults->m_entries.size() >= kMaxOrders)
            break;
        defaults->m_entries.push_back({order->behaviour, order->float1, order->float2});
    }
    return defaults->Write();
}

std::string SIM_DefaultOrders::ToText() const
{
    std::string text = "[config]\n";
    text += StrFormat("designname = %s\n\n", OneLine(m_designName).c_str());
    int index = 0;
    for (const Entry& e : m_entries) {
        text += StrFormat("[order%d]\n", index++);
        text += StrFormat("name = \"%s\"\n", OneLine(e.behaviour).c_str());
        text += StrFormat("float1 = %.2f\n", static_cast<double>(e.float1));
        text += StrFormat("float2 = %.2f\n\n", static_cast<double>(e.float2));
    }
    return text;
}

bool SIM_DefaultOrders::Write() const
{
    const std::string folder = GetFolder();
    const std::string path = FilePathFor(folder, m_designName);
    if (folder.empty()) {
        LOG_ERROR(StrFormat("Failed to open %s", path.c_str()));
        return false;
    }
    // A folder that cannot be made fails the write, which tells it.
    EnsureDirectoryExists(folder);
    return WriteFileAtomically(path, ToText(), nullptr, StrFormat("Failed to open %s", path.c_str()));
}
