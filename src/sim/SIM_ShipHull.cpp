#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GRandom.h"
#include "engine/GTokenizer.h"
#include "engine/ModSupport.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_HulkLine.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_Unlockable.h"

namespace {

GInstanceList<SIM_ShipHull>& HullList()
{
    static GInstanceList<SIM_ShipHull> list;
    return list;
}

const char* const kBonusKeys[SIM_ShipHull::BONUS_KIND_COUNT] = {
    "ARMOURBOOST", "SHIELDBOOST", "SPEEDBOOST", "INTEGRITYBOOST", "POWERBOOST", "COSTBOOST",
};

const char* const kBonusDescKeys[SIM_ShipHull::BONUS_KIND_COUNT] = {
    "BONUS_DESC_ARMORBOOST", "BONUS_DESC_SHIELDBOOST", "BONUS_DESC_SPEEDBOOST",
    "BONUS_DESC_INTEGRITYBOOST", "BONUS_DESC_POWERBOOST", "BONUS_DESC_COSTBOOST",
};

// Fields may carry blanks after the commas.
std::string NextTrimmed(GTokenizer& tok)
{
    std::string field = tok.NextString();
    const size_t start = field.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : field.substr(start);
}

constexpr double kMax = kMaxContentNumber;
constexpr double kPicture = kMaxPictureSize;
constexpr double kGrid = SIM_ShipHull::kPictureSpan.high;
// Hulks and structural bands are placed on a grid twice as fine.
constexpr double kFineGrid = SIM_ShipHull::kFineSpan.high;

const ContentKey kHullKeys[] = {
    TextKey("name"), TextKey("guiname"), TextKey("sprite"), TextKey("damagetexture"), TextKey("hulktexture"),
    TextKey("classname"), TextKey("racename"),
    // Cells of the 4 x 4 hulk sheet, the end one past the last.
    WholeKey("hulkUVstart", 0, 16), WholeKey("hulkUVend", 0, 16),
    // The picture's size in world units: a ship narrower or shorter than a
    // pixel at zoom 1 is drawn as nothing, and no shot finds it.
    NumberKey("width", SIM_ShipHull::kMinSize, kPicture), NumberKey("height", SIM_ShipHull::kMinSize, kPicture),
    NumberKey("cost", 0, kMax),
    NumberKey("powerproduced", 0, kMax), FlagKey("lockable"), WholeKey("unlockcost", 0, kMax),
};

// The fields of the effect sections' lines, as the battle view reads them:
// a number held to what it means, or (none) a text kept as written (a
// texture or particle name).
using Field = ContentHold::Field;
constexpr std::optional<Field> kText;
constexpr std::optional<Field> kPlace = Field{0, kGrid, false};  // on the picture
constexpr std::optional<Field> kSize = Field{0, kPicture, false}; // of a drawn picture
constexpr std::optional<Field> kTime = Field{0, kMax, false};     // in ms
constexpr std::optional<Field> kFlag = Field{0, 1, true};
constexpr std::optional<Field> kFine = Field{0, kFineGrid, false};

struct ListLayout {
    std::span<const std::optional<Field>> fields;
    bool hulkEmitters = false;
};
// x, y, width, length, texture, particle config, batched, offset scale (a
// multiple of the glow's length).
constexpr std::optional<Field> kEngineGlowFields[] = {kPlace, kPlace, kSize, kSize, kText, kText, kFlag,
                                                      Field{-10, 10, false}};
// x, y, size, period, texture.
constexpr std::optional<Field> kPulseGlowFields[] = {kPlace, kPlace, kSize, kTime, kText};
// x, y, points (a trail holds at most 96), lifetime, width, segment length.
constexpr std::optional<Field> kContrailFields[] = {kPlace, kPlace, Field{0, 96, true}, kTime, kSize, kSize};
// x, y, period, size, frame of the four-frame light sheet.
constexpr std::optional<Field> kRunningLightFields[] = {kPlace, kPlace, kTime, kSize, Field{0, 3, true}};
// x1, y1, x2, y2, width, angle in degrees.
constexpr std::optional<Field> kBandFields[] = {kFine, kFine, kFine, kFine, kFine, Field{-360, 360, false}};
// Time after the break-up begins, x, y, type.
constexpr std::optional<Field> kExplosionFields[] = {kTime, kPlace, kPlace, kText};
// The piece's rectangle on the 512 x 512 hulk sheet; its emitters follow.
constexpr std::optional<Field> kHulkFields[] = {kFine, kFine, kFine, kFine};

// The lines of a list section, at most kMaxHullLines of them, told once when
// there were more.
std::vector<std::pair<std::string, std::string>> ReadListLines(const GIniFile& ini)
{
    std::vector<std::pair<std::string, std::string>> lines;
    size_t more = 0;
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        if (ini.GetValueAt(i).empty())
            continue;
        if (lines.size() >= SIM_ShipHull::kMaxHullLines) {
            ++more;
            continue;
        }
        lines.emplace_back(ini.GetKeyAt(i), ini.GetValueAt(i));
    }
    if (more > 0)
        LOG_ERROR(StrFormat("%s [%s]: %zu lines, the first %zu read (a hull holds at most %zu)",
                            ini.GetFileName().c_str(), ini.GetSection().c_str(), lines.size() + more,
                            SIM_ShipHull::kMaxHullLines, SIM_ShipHull::kMaxHullLines));
    return lines;
}

// A hulk piece's emitters lie on the hulk sheet too; a line with one moved
// is written again as the hull editor writes it.
std::string HoldHulkEmitters(const std::string& line, const std::string& key, ContentHold& hold)
{
    SIM_HulkLine hulk;
    if (!SIM_HulkLine::Parse(line, hulk))
        return line;
    bool moved = false;
    for (SIM_HulkLine::Emitter& e : hulk.emitters) {
        moved = hold.Hold(key + " emit x", e.x, 0, kFineGrid) || moved;
        moved = hold.Hold(key + " emit y", e.y, 0, kFineGrid) || moved;
    }
    return moved ? hulk.Format() : line;
}

void ReadTextList(const ListLayout& layout, const GIniFile& ini, std::vector<std::string>& out)
{
    ContentHold hold(ini.GetFileName() + " [" + ini.GetSection() + "]", kNamedListValues);
    for (const auto& [key, value] : ReadListLines(ini)) {
        std::string line = value;
        hold.HoldFields(key, line, [&layout](size_t field) {
            return field < layout.fields.size() && layout.fields[field] ? &*layout.fields[field] : nullptr;
        });
        if (layout.hulkEmitters)
            line = HoldHulkEmitters(line, key, hold);
        out.push_back(std::move(line));
    }
    hold.Tell();
}

std::string WithoutParentheses(const std::string& field)
{
    if (field.size() >= 2 && field.front() == '(' && field.back() == ')')
        return field.substr(1, field.size() - 2);
    return field;
}

// The unsigned number that ends text[0, end): its start, or npos when none.
size_t NumberStart(const std::string& text, size_t end)
{
    size_t start = end;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '.'))
        --start;
    return start == end ? std::string::npos : start;
}

// The last number of text[0, end) with its separating hyphen (and its minus
// sign, a second hyphen); end moves to where the rest ends. False when there
// is no number or no hyphen before it.
bool TakeLastNumber(const std::string& text, size_t& end, float& value)
{
    const size_t start = NumberStart(text, end);
    if (start == std::string::npos || start == 0 || text[start - 1] != '-')
        return false;
    value = ParseLeadingFloat(text.substr(start, end - start).c_str());
    end = start - 1;
    if (end > 0 && text[end - 1] == '-') {
        value = -value;
        --end;
    }
    return true;
}

int ClassFromName(const std::string& name)
{
    if (name == "cruiser")
        return SIM_ShipHull::CRUISER;
    if (name == "frigate")
        return SIM_ShipHull::FRIGATE;
    if (name == "fighter")
        return SIM_ShipHull::FIGHTER;
    return SIM_ShipHull::UNKNOWN_CLASS;
}

} // namespace

bool SIM_ShipHull::ParseEmitterField(const std::string& field, std::string& config, float& x, float& y)
{
    const std::string f = WithoutParentheses(field);
    size_t end = f.size();
    if (!TakeLastNumber(f, end, y))
        return false;
    // x's digits end where y's hyphens began.
    const size_t xStart = NumberStart(f, end);
    if (xStart == std::string::npos)
        return false;
    x = ParseLeadingFloat(f.substr(xStart, end - xStart).c_str());
    if (xStart == 0) {
        // Old files: "x-y" with no config at all.
        config.clear();
        return true;
    }
    if (f[xStart - 1] != '-')
        return false;
    size_t configEnd = xStart - 1;
    if (configEnd > 0 && f[configEnd - 1] == '-') {
        x = -x;
        --configEnd;
    }
    config = f.substr(0, configEnd);
    return true;
}

bool SIM_ShipHull::ParsePointField(const std::string& field, float& x, float& y)
{
    const std::string f = WithoutParentheses(field);
    size_t end = f.size();
    if (!TakeLastNumber(f, end, y) || end == 0)
        return false;
    char* stop = nullptr;
    const std::string first = f.substr(0, end);
    x = static_cast<float>(StrToDecimal(first.c_str(), &stop));
    return stop && *stop == '\0' && stop != first.c_str();
}

SIM_ShipHull::Band SIM_ShipHull::ParseBand(const std::string& line)
{
    GTokenizer tok(line, ',');
    float v[6];
    for (float& value : v)
        value = tok.NextFloat();
    Band band;
    band.x1 = v[0] / 512.0f - 0.5f;
    band.y1 = v[1] / 512.0f - 0.5f;
    band.x2 = v[2] / 512.0f - 0.5f;
    band.y2 = v[3] / 512.0f - 0.5f;
    band.width = v[4] / 512.0f;
    band.angle = v[5];
    return band;
}

std::vector<SIM_ShipHull::Band> SIM_ShipHull::GetBands() const
{
    std::vector<Band> bands;
    for (const std::string& line : m_tractorBeams)
        bands.push_back(ParseBand(line));
    return bands;
}

SIM_ShipHull::SIM_ShipHull()
    : m_unlockable(std::make_unique<SIM_Unlockable>())
{
    HullList().Add(this);
}

SIM_ShipHull::~SIM_ShipHull()
{
    SIM_ShipDesign::UnbindHull(this);
    HullList().Remove(this);
}

namespace {
// FNV-1a: the same name gives the same order on every machine.
uint64_t HashName(const std::string& name)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}
} // namespace

SIM_ShipHull::Span SIM_ShipHull::TargetYSpan(float width, float height)
{
    // A hull without a size has no proportions to go by.
    if (!(width > 0.0f) || !(height > 0.0f))
        return kPictureSpan;
    const float reach = 0.5f * kHullGrid * height / width;
    return {0.5f * kHullGrid - reach, 0.5f * kHullGrid + reach};
}

float SIM_ShipHull::ToHullX(float fileValue) const
{
    return (fileValue - 128.0f) / 256.0f * m_width;
}

float SIM_ShipHull::ToHullY(float fileValue) const
{
    return (fileValue - 128.0f) / 256.0f * m_height;
}

bool SIM_ShipHull::Read(const std::string& fileName)
{
    m_fileName = fileName;
    // Every section from one read of the file.
    GIniFile config, engineGlows, tractorBeams, pulseGlows, contrails, runningLights, targets, slots, explosions,
        hulks, bonuses;
    GIniFile::LoadSections(fileName.c_str(), {{"config", &config},
                                              {"engineglows", &engineGlows},
                                              {"tractorbeams", &tractorBeams},
                                              {"pulseglows", &pulseGlows},
                                              {"contrails", &contrails},
                                              {"runninglights", &runningLights},
                                              {"targets", &targets},
                                              {"slots", &slots},
                                              {"explosions", &explosions},
                                              {"hulks", &hulks},
                                              {"bonuses", &bonuses}});
    static const ContentKeyIndex keys(Keys());
    BoundContentNumbers(config, keys);
    ReadConfig(config);

    ReadTextList({kEngineGlowFields}, engineGlows, m_engineGlows);
    ReadTextList({kBandFields}, tractorBeams, m_tractorBeams);
    ReadTextList({kPulseGlowFields}, pulseGlows, m_pulseGlows);
    ReadTextList({kContrailFields}, contrails, m_contrails);
    ReadTextList({kRunningLightFields}, runningLights, m_runningLights);

    ReadTargets(targets);
    ReadSlots(slots);

    ReadTextList({kExplosionFields}, explosions, m_explosions);
    ReadTextList({kHulkFields, true}, hulks, m_hulks);

    ReadBonuses(bonuses);
    RecalculateBonuses();

    m_unlockable->Init(m_name, SIM_Unlockable::HULL, this);
    m_unlockable->RefreshLocked();

    if (m_class == UNKNOWN_CLASS) {
        LOG_ERROR(StrFormat("Ship hull [%s] has unknown class [%s]; hull ignored", fileName.c_str(),
                            m_className.c_str()));
        return false;
    }
    return true;
}

void SIM_ShipHull::ReadConfig(const GIniFile& ini)
{
    m_name = ini.GetString("name");
    m_guiName = ini.GetString("guiname");
    m_sprite = ini.GetString("sprite");
    m_damageTexture = ini.GetString("damagetexture");
    m_hulkTexture = ini.GetString("hulktexture");
    m_className = ini.GetString("classname");
    m_raceName = ini.GetString("racename");
    m_hulkUVStart = ini.GetInt("hulkUVstart");
    m_hulkUVEnd = ini.GetInt("hulkUVend");
    m_unlockable->SetLockable(ini.GetInt("lockable") != 0);
    m_unlockable->SetUnlockCost(ini.GetInt("unlockcost"));
    // Without its size (told below) a hull is the smallest a ship can be.
    m_height = ini.GetFloat("height", kMinSize);
    m_width = ini.GetFloat("width", kMinSize);
    cost = ini.GetFloat("cost", 0.0f);
    m_powerProduced = ini.GetFloat("powerproduced", 0.0f);

    // One line for all that is missing: a damaged file names itself once.
    std::string missing;
    for (const char* key : {"name", "guiname", "sprite", "damagetexture", "racename", "classname", "width", "height"})
        if (ini.GetString(key)[0] == '\0')
            missing += std::string(missing.empty() ? "" : ", ") + key;
    if (!missing.empty())
        LOG_ERROR(StrFormat("%s [config]: no %s", m_fileName.c_str(), missing.c_str()));

    m_class = ClassFromName(m_className);
}

void SIM_ShipHull::ReadTargets(const GIniFile& ini)
{
    // Every place of a target lies on the picture.
    ContentHold hold(ini.GetFileName() + " [" + ini.GetSection() + "]", kNamedListValues);
    const Span down = TargetYSpan();
    for (const auto& entry : ReadListLines(ini)) {
        // Named, not bound: a lambda below takes the key.
        const std::string& key = entry.first;
        const std::string& line = entry.second;
        GTokenizer tok(line, ',');
        tok.source = ini.GetFileName() + " [" + ini.GetSection() + "] " + key;
        auto place = [&](const char* what, Span span = kPictureSpan) {
            float value = tok.NextFloat();
            hold.Hold(key + " " + what, value, span.low, span.high);
            return value;
        };
        Target t;
        // Both offsets scale by the width, as the hull files have always been
        // laid out, so y reaches as far down the picture as the hull is high.
        t.x = ToHullX(place("x"));
        t.y = ToHullX(place("y", down));
        t.named = tok.NextInt() != 0 ? 1 : 0;
        t.hasRect = tok.NextInt() != 0 ? 1 : 0;
        if (t.hasRect) {
            t.left = place("left") / 256.0f;
            t.top = place("top") / 256.0f;
            t.right = place("right") / 256.0f;
            t.bottom = place("bottom") / 256.0f;
            t.rectCentreX = ((t.left + t.right) * 0.5f - 0.5f) * m_width;
            t.rectCentreY = ((t.top + t.bottom) * 0.5f - 0.5f) * m_height;
            t.rectWidth = (t.right - t.left) * m_width;
            t.rectHeight = (t.bottom - t.top) * m_height;
        }
        if (t.named)
            t.name = NextTrimmed(tok);
        for (std::string field = NextTrimmed(tok); !field.empty(); field = NextTrimmed(tok)) {
            float a = 0.0f, b = 0.0f;
            std::string config;
            if (ParseEmitterField(field, config, a, b)) {
                hold.Hold(key + " point x", a, 0, kGrid);
                hold.Hold(key + " point y", b, down.low, down.high);
                t.extraPoints.push_back({ToHullX(a), ToHullX(b)});
            }
        }
        m_targets.push_back(std::move(t));
    }
    hold.Tell();
    // Shuffled from the hull's own name, not from the game's generator: how
    // much of it the start-up had drawn before the hulls loaded would change
    // the aim points, and with them every battle, between the game and the
    // headless runner fighting the same seed.
    GRandom shuffle(HashName(m_name));
    for (size_t i = m_targets.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(shuffle.Next15()) % i;
        std::swap(m_targets[i - 1], m_targets[j]);
    }
    if (m_targets.empty())
        m_targets.emplace_back();
}

void SIM_ShipHull::ReadSlots(const GIniFile& ini)
{
    // A slot and its turrets lie on the picture: a module outside it would
    // stand off the ship.
    ContentHold hold(ini.GetFileName() + " [" + ini.GetSection() + "]", kNamedListValues);
    size_t unknownTypes = 0;
    std::string firstUnknown;
    for (const auto& entry : ReadListLines(ini)) {
        // Named, not bound: a lambda below takes the key.
        const std::string& key = entry.first;
        const std::string& line = entry.second;
        GTokenizer tok(line, ',');
        tok.source = ini.GetFileName() + " [" + ini.GetSection() + "] " + key;
        auto place = [&](const char* what) {
            float value = tok.NextFloat();
            hold.Hold(key + " " + what, value, 0, kGrid);
            return value;
        };
        Slot slot;
        slot.index = static_cast<int>(m_slots.size());
        slot.x = ToHullX(place("x"));
        slot.y = ToHullX(place("y"));
        const std::string type = NextTrimmed(tok);
        if (type == "STANDARD")
            slot.slotType = STANDARD;
        else if (type == "TURRET")
            slot.slotType = TURRET;
        else if (unknownTypes++ == 0)
            firstUnknown = type.substr(0, 40);
        bool capped = false;
        for (std::string field = NextTrimmed(tok); !field.empty(); field = NextTrimmed(tok)) {
            float a = 0.0f, b = 0.0f;
            if (!ParsePointField(field, a, b))
                continue;
            if (slot.turretPoints.size() >= kMaxTurretPoints) {
                capped = true;
                continue;
            }
            hold.Hold(key + " turret x", a, 0, kGrid);
            hold.Hold(key + " turret y", b, 0, kGrid);
            slot.turretPoints.push_back({ToHullX(a), ToHullY(b)});
        }
        if (capped)
            LOG_ERROR(StrFormat("Hull [%s] slot %d has more than %zu turret points; the rest are ignored",
                                m_name.c_str(), slot.index, kMaxTurretPoints));
        m_slots.push_back(std::move(slot));
    }
    hold.Tell();
    if (unknownTypes > 0)
        LOG_ERROR(StrFormat("Unknown ship slot type: %s [slots], %zu slots (the first: \"%s\"), read as STANDARD",
                            ini.GetFileName().c_str(), unknownTypes, firstUnknown.c_str()));
}

void SIM_ShipHull::ReadBonuses(const GIniFile& ini)
{
    for (const auto& [key, line] : ReadListLines(ini)) {
        GTokenizer tok(line, ',');
        tok.source = ini.GetFileName() + " [" + ini.GetSection() + "] " + key;
        Bonus bonus;
        bonus.kind = BonusKindFromName(NextTrimmed(tok));
        bonus.amount = tok.NextFloat();
        // A fraction of what it scales: below -1 it would turn a cost or an
        // armour negative.
        const float bounded = std::clamp(bonus.amount, kMinBonus, kMaxBonus);
        if (bounded != bonus.amount)
            LOG_ERROR(StrFormat("%s: bonus %g out of range %g..%g, %g used", tok.source.c_str(),
                                static_cast<double>(bonus.amount), static_cast<double>(kMinBonus),
                                static_cast<double>(kMaxBonus), static_cast<double>(bounded)));
        bonus.amount = bounded;
        m_bonuses.push_back(bonus);
    }
}

void SIM_ShipHull::RecalculateBonuses()
{
    std::fill(std::begin(m_bonusTotals), std::end(m_bonusTotals), 0.0f);
    for (const Bonus& bonus : m_bonuses) {
        if (bonus.kind >= 0 && bonus.kind < BONUS_KIND_COUNT)
            m_bonusTotals[bonus.kind] += bonus.amount;
    }
}

float SIM_ShipHull::GetBonusTotal(int kind) const
{
    if (kind < 0 || kind >= BONUS_KIND_COUNT)
        return 0.0f;
    return m_bonusTotals[kind];
}

int SIM_ShipHull::BonusKindFromName(const std::string& key)
{
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind) {
        if (key == kBonusKeys[kind])
            return kind;
    }
    LOG_ERROR("Unknown bonus value");
    return BONUS_KIND_COUNT;
}

std::string SIM_ShipHull::GetBonusDescription(const Bonus& bonus) const
{
    if (bonus.kind < 0 || bonus.kind >= BONUS_KIND_COUNT)
        return std::string();
    return StrFormat("%s  %.0f%%", GetString(kBonusDescKeys[bonus.kind]), bonus.amount * 100.0f);
}

int SIM_ShipHull::CountSlotsOfType(int slotType) const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [slotType](const Slot& s) { return s.slotType == slotType; }));
}

const SIM_ShipHull::Slot* SIM_ShipHull::GetSlot(int index) const
{
    if (index < 0 || index >= GetSlotCount())
        return nullptr;
    return &m_slots[static_cast<size_t>(index)];
}

ContentTable SIM_ShipHull::Keys()
{
    return kHullKeys;
}

void SIM_ShipHull::LoadAll()
{
    if (!HullList().empty())
        return;
    GFileList folders;
    folders.FindFolders("data/hulls/*.*");
    ModSupport::FindHullFiles(&folders);
    for (const std::string& folder : folders.names) {
        GFileList files;
        files.FindFiles(folder + "/*.txt");
        for (const std::string& file : files.names) {
            auto* hull = new SIM_ShipHull(); // owned by the global list
            if (!hull->Read(file))
                delete hull;
        }
    }
}

void SIM_ShipHull::FreeAll()
{
    HullList().DestroyAll();
}

SIM_ShipHull* SIM_ShipHull::Find(const std::string& name, bool report)
{
    LoadAll();
    for (SIM_ShipHull* hull : HullList()) {
        if (hull->m_name == name)
            return hull;
    }
    if (report)
        LOG_ERROR("Ship Hull not found ->" + name);
    return nullptr;
}

SIM_ShipHull* SIM_ShipHull::FindFirstForRace(const std::string& raceName)
{
    LoadAll();
    for (SIM_ShipHull* hull : HullList()) {
        if (hull->m_raceName == raceName)
            return hull;
    }
    LOG_ERROR("No ship hulls found");
    return nullptr;
}

const std::vector<SIM_ShipHull*>& SIM_ShipHull::GetList()
{
    return HullList().Items();
}
