/*
 * Keeps the global list of ship designs and handles their whole life: reading design files,
 * checking that they can fly, saving and deleting them, and making working copies. Every design
 * built with the default constructor joins DesignList and leaves it in its destructor, so list
 * membership follows the object's lifetime. The list is filled once by LoadAll and emptied by
 * FreeLoaded or FreeAll; those calls reset LoadedFlag so that the next LoadAll reads the files
 * again. Read resolves the hull and the module types by name and then calls CalculateTotals, whose
 * cached totals CheckFit and InvalidReason depend on. UnbindModuleType, UnbindHull and
 * RebindModuleTypes keep designs usable when hulls and module types are freed and loaded again.
 */
#include "sim/SIM_ShipDesign.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/GInstanceList.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/ModSupport.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

namespace {

GInstanceList<SIM_ShipDesign>& DesignList()
{
    // A function-local static is built on first use, so designs created during static
    // initialisation of other files still find a constructed list.
    static GInstanceList<SIM_ShipDesign> list;
    return list;
}

bool& LoadedFlag()
{
    // Set by LoadAll and cleared by FreeLoaded and FreeAll; while it is true, LoadAll does
    // nothing.
    static bool loaded = false;
    return loaded;
}

std::string FirstField(const std::string& value)
{
    // Only the text before the first comma counts, and leading blanks and tabs are dropped: "
    // laser, x" gives "laser". Input that is blank or only whitespace gives an empty string, and
    // Read takes that as an empty slot.
    GTokenizer tok(value, ',');
    std::string field = tok.NextString();
    const size_t start = field.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : field.substr(start);
}

std::vector<std::string> FindMatching(const std::string& mask, bool withMods)
{
    GFileList files;
    // Base folders are searched first and mod folders after them, so their files come later in the
    // list that LoadFiles reads in order.
    files.FindFiles(mask);
    if (withMods)
        ModSupport::FindFiles(&files, mask.c_str());
    return std::move(files.names);
}

// Indexed by hull class; CreateStarterDesign only indexes it after checking that the class is
// between 0 and 2.
const char* const kStarterArmour[3] = {"cruiser_armour", "frigate_armour", "fighter_armour"};

// A module's size and a hull's class are counted alike, and so are slot types.
constexpr bool SameNumber(int a, int b)
{
    return a == b;
}
// The build fails if the two sets of constants drift apart, so a hull class or slot type can be
// passed to the module type's checks without any conversion.
static_assert(SameNumber(SIM_ShipModuleType::CRUISER, SIM_ShipHull::CRUISER) &&
              SameNumber(SIM_ShipModuleType::FRIGATE, SIM_ShipHull::FRIGATE) &&
              SameNumber(SIM_ShipModuleType::FIGHTER, SIM_ShipHull::FIGHTER));
static_assert(SameNumber(SIM_ShipModuleType::TURRET, SIM_ShipHull::TURRET) &&
              SameNumber(SIM_ShipModuleType::STANDARD, SIM_ShipHull::STANDARD));

} // namespace

SIM_ShipDesign::SIM_ShipDesign()
{
    // Every default-built design is listed here, and FreeLoaded, FreeAll and the delete paths rely
    // on the list to find and destroy it.
    DesignList().Add(this);
}

SIM_ShipDesign::~SIM_ShipDesign()
{
    DesignList().Remove(this);
}

bool SIM_ShipDesign::Read(const std::string& fileName)
{
    // The name is stored before anything can fail, so the design can still be told apart by its
    // file during loading.
    m_fileName = fileName;
    GIniFile config;
    const FileRead read = config.Load("config", fileName.c_str());
    if (!read) {
        // A refused file was logged by the reader.
        if (read.IsMissing())
            LOG_ERROR("Ship design skipped, no such file: " + fileName);
        // Returns false without logging when the file exists but was refused, since the reader
        // already logged it.
        return false;
    }
    m_name = config.GetString("name");
    m_guiName = config.GetString("guiname");
    const std::string hullName = config.GetString("hull");
    // The hull is required: the slot count and slot types used below both come from it.
    m_hull = SIM_ShipHull::Find(hullName, false);
    if (m_hull == nullptr) {
        LOG_ERROR(StrFormat("Ship design skipped, its hull [%s] is not known : %s", hullName.c_str(), fileName.c_str()));
        return false;
    }
    config.TellUnknownKeys();

    GIniFile modules;
    modules.Load("modules", fileName.c_str());
    // Counting bad entries and keeping only the first keeps the log to two lines per file, however
    // many slots are broken.
    int unknown = 0, unfit = 0;
    std::string firstUnknown, firstUnfit;
    // Only keys 0 to slotCount-1 are read. Other keys are left for TellUnknownKeys to report.
    for (int i = 0; i < m_hull->GetSlotCount(); ++i) {
        const std::string typeName = FirstField(modules.GetString(std::to_string(i).c_str()));
        if (typeName.empty())
            continue;
        SIM_ShipModuleType* type = SIM_ShipModuleType::Find(typeName, false);
        if (type == nullptr) {
            if (unknown++ == 0)
                firstUnknown = typeName;
            continue;
        }
        // Only what the designer could have fitted there: a cruiser's gun on
        // a frigate, or a turret in a standard slot, is no design it makes.
        if (!type->FitsHullClass(m_hull->GetClass()) || !type->FitsSlotType(m_hull->GetSlot(i)->slotType)) {
            if (unfit++ == 0)
                firstUnfit = StrFormat("%d = %s", i, typeName.substr(0, 40).c_str());
            continue;
        }
        AddModule(type, i);
    }
    if (unknown > 0)
        LOG_ERROR(StrFormat("Ship design %s: %d modules not known (the first [%s]), their slots left empty",
                            fileName.c_str(), unknown, firstUnknown.c_str()));
    if (unfit > 0)
        LOG_ERROR(StrFormat("Ship design %s: %d modules their slots cannot take (another hull size's, or a turret "
                            "in a standard slot; the first: %s), their slots left empty",
                            fileName.c_str(), unfit, firstUnfit.c_str()));
    // Slots the hull does not have, or keys that are no slot.
    modules.TellUnknownKeys();
    // Every line the game writes ends with its line end: a design without
    // its last one was cut, and its slots past the cut stand empty.
    if (config.IsCutOff() || modules.IsCutOff())
        LOG_ERROR(StrFormat("Ship design %s: cut off inside its last line, the slots past the cut left empty",
                            fileName.c_str()));
    // Totals must be recomputed here because CheckFit reads only the cached values.
    CalculateTotals();
    return true;
}

bool SIM_ShipDesign::Write(const std::string& fileName) const
{
    // The layout matches what Read expects: a [config] section with name, guiname and hull, then a
    // [modules] section with one key per slot index.
    std::string text = "[config]\n";
    // Every value through the line guard: a name with a line break would
    // otherwise write sections and keys of its own.
    text += StrFormat("name = %s \n", OneLine(m_name).c_str());
    text += StrFormat("guiname = %s \n", OneLine(m_guiName).c_str());
    text += StrFormat("hull = %s \n", m_hull ? OneLine(m_hull->GetName()).c_str() : "");
    text += "\n[modules]\n";
    const int slotCount = m_hull ? m_hull->GetSlotCount() : 0;
    // Every slot is written, empty ones as "i = ", so the file lists the hull's full slot range.
    // With no hull, no slots are written and the hull value is empty.
    for (int i = 0; i < slotCount; ++i) {
        const SIM_ShipModuleType* type = GetModuleInSlot(i);
        if (type != nullptr)
            text += StrFormat("%d = %s,\n", i, OneLine(type->GetName()).c_str());
        else
            text += StrFormat("%d = \n", i);
    }
    // The whole text is built first and written in one atomic call, so a failed write is meant to
    // leave any existing file as it was.
    return WriteFileAtomically(fileName, text, nullptr, StrFormat("Failed to write ship design: [%s]", fileName.c_str()));
}

SIM_ShipModuleType* SIM_ShipDesign::GetModuleInSlot(int slotIndex) const
{
    // The last record for a slot wins, as the writer has always done.
    SIM_ShipModuleType* found = nullptr;
    // The scan is linear over all records. It returns null when the slot has no bound type,
    // including a record whose type was unbound.
    for (const FittedModule& m : m_modules) {
        if (m.slotIndex == slotIndex && m.moduleType != nullptr)
            found = m.moduleType;
    }
    return found;
}

bool SIM_ShipDesign::FitModule(int slotIndex, SIM_ShipModuleType* type)
{
    // A hull-less design or an out-of-range index is refused before any records change.
    const SIM_ShipHull::Slot* slot = m_hull ? m_hull->GetSlot(slotIndex) : nullptr;
    if (slot == nullptr)
        return false;
    // Passing null skips the slot-type check, so FitModule(i, nullptr) clears the slot: its
    // records are removed and AddModule adds nothing.
    if (type != nullptr && type->GetSlotType() != slot->slotType)
        return false;
    // Every record for the slot is removed first, so the slot ends up holding one module at most.
    m_modules.erase(std::remove_if(m_modules.begin(), m_modules.end(),
                                   [slotIndex](const FittedModule& m) { return m.slotIndex == slotIndex; }),
                    m_modules.end());
    AddModule(type, slotIndex);
    return true;
}

// Recomputes all cached totals from the hull and the bound modules. Records whose type is null add
// nothing.
void SIM_ShipDesign::CalculateTotals()
{
    auto b = [this](int kind) { return m_hull ? m_hull->GetBonusTotal(kind) : 0.0f; };

    cost = m_hull ? m_hull->GetCost() : 0.0f;
    m_powerProduced = m_hull ? m_hull->GetPowerProduced() : 0.0f;
    m_totalWeight = 0.0f;
    m_totalHitpoints = 0.0f;
    m_powerConsumed = 0.0f;
    m_crewRequired = 0;
    m_crewSupply = 0;
    float thrustSum = 0.0f;
    int engineCount = 0;
    float stackFactor = 1.0f;

    for (const FittedModule& m : m_modules) {
        const SIM_ShipModuleType* t = m.moduleType;
        if (t == nullptr)
            continue;
        m_totalWeight += t->GetWeight();
        // Only module costs are scaled by COSTBOOST; the hull's own cost is added unscaled. For
        // example, a module costing 100 with a boost of 0.1 adds 110.
        cost += t->GetCost() * (1.0f + b(SIM_ShipHull::COSTBOOST));
        const std::string& cls = t->GetClassName();
        if (cls == "SIM_EngineModule") {
            const float thrust = t->GetConfigFloat("thrust", 0.0f);
            ++engineCount;
            thrustSum += thrust + thrust * b(SIM_ShipHull::SPEEDBOOST);
            // The last engine in the list sets the stacking factor that is applied to all of them.
            stackFactor = t->GetStackEffectiveness();
        } else if (cls == "SIM_PowerModule") {
            const float p = t->GetConfigFloat("powerproduced", 0.0f);
            m_powerProduced += p + p * b(SIM_ShipHull::POWERBOOST);
        } else if (cls == "SIM_CrewModule") {
            m_crewSupply += ParseLeadingInt(t->GetConfigString("crewsupply"));
        }
        m_powerConsumed += t->GetPowerConsumed();
        m_crewRequired += t->GetCrewRequired();
    }
    m_totalHitpoints = SumHitpoints(b(SIM_ShipHull::INTEGRITYBOOST));
    // Worked example: three engines with thrust 10 and SPEEDBOOST 0.2 give 12 each, 36 in total;
    // with a stack factor of 0.9 this becomes 36 × 0.81 = 29.16. At weight 20 the speed is 1.458.
    if (engineCount > 1)
        thrustSum *= std::pow(stackFactor, static_cast<float>(engineCount - 1));
    // Weightless (or negatively weighted) fits would divide by zero below.
    if (!(m_totalWeight > 0.0f))
        m_totalWeight = 1.0f;
    m_speed = thrustSum / m_totalWeight;
}

SIM_ShipDesign::Unfit SIM_ShipDesign::CheckFit() const
{
    // The checks run in a fixed order, and only the first failure is reported: hull, then crew,
    // then power, then whether any module is fitted.
    if (m_hull == nullptr)
        return Unfit::NO_HULL;
    if (m_crewRequired > m_crewSupply)
        return Unfit::CREW;
    // Power is compared in hundredths after truncation, so gaps below 0.01 are ignored: consumed
    // 10.004 becomes 1000, the same as produced 10.0, and the design passes.
    const long long consumed = static_cast<long long>(m_powerConsumed * 100.0f);
    const long long produced = static_cast<long long>(m_powerProduced * 100.0f);
    if (consumed > produced)
        return Unfit::POWER;
    // Records whose type has been unbound do not count as fitted modules.
    if (std::none_of(m_modules.begin(), m_modules.end(), [](const FittedModule& m) { return m.moduleType != nullptr; }))
        return Unfit::NO_MODULE;
    return Unfit::NONE;
}

std::string SIM_ShipDesign::InvalidReason() const
{
    // Each reason is built from the same cached totals that CheckFit used, so the numbers shown
    // explain the verdict. A fit design gives an empty string.
    switch (CheckFit()) {
    case Unfit::NONE:
        break;
    case Unfit::NO_HULL:
        return "no hull";
    case Unfit::CREW:
        return StrFormat("needs %d crew, its quarters hold %d", m_crewRequired, m_crewSupply);
    case Unfit::POWER:
        return StrFormat("uses %.2f power, makes %.2f", static_cast<double>(m_powerConsumed),
                         static_cast<double>(m_powerProduced));
    case Unfit::NO_MODULE:
        return "no module fitted";
    }
    return std::string();
}

namespace {
// The names of designs dropped as not valid in this run, each told once.
std::unordered_set<std::string>& DroppedNames()
{
    static std::unordered_set<std::string> names;
    return names;
}
} // namespace

bool SIM_ShipDesign::RemoveIfInvalid(SIM_ShipDesign* design)
{
    // Returns true only when the design was deleted; a null or valid design is left alone.
    if (design == nullptr)
        return false;
    if (design->IsValid())
        return false;
    // Read again at every load of the designs: said once a run.
    if (DroppedNames().insert(design->m_name).second)
        LOG_ERROR(StrFormat("Design [%s] deleted because it was not valid with this version (%s: %s; its file "
                            "is kept)",
                            design->m_guiName.c_str(),
                            (design->m_fileName.empty() ? design->m_name : design->m_fileName).c_str(),
                            design->InvalidReason().c_str()));
    // The destructor takes the design out of DesignList, so callers must not use the pointer after
    // this returns true.
    delete design;
    return true;
}

bool SIM_ShipDesign::DroppedAsInvalid(const std::string& name)
{
    // Lets callers tell a design dropped as invalid in this run apart from one that never existed.
    // FreeAll resets this.
    return DroppedNames().count(name) > 0;
}

SIM_ShipDesign* SIM_ShipDesign::LoadFile(const std::string& fileName, bool playerFlag)
{
    // A design kept alive by its users through FreeLoaded is not read twice.
    for (SIM_ShipDesign* d : DesignList()) {
        // The match is exact and case-sensitive, unlike FindByFileName.
        if (d->m_fileName == fileName)
            return d;
    }
    // Returns null when the file cannot be read or the design is invalid.
    return ReadNewFile(fileName, playerFlag);
}

void SIM_ShipDesign::LoadFiles(const std::vector<std::string>& fileNames, bool playerFlag)
{
    // One look-up per file: a search of the list for each made loading
    // quadratic in the player's designs.
    std::unordered_set<std::string> known;
    // The set is seeded with designs already listed, such as those kept by FreeLoaded. A file
    // named twice in fileNames is read only once.
    known.reserve(DesignList().size() + fileNames.size());
    for (const SIM_ShipDesign* d : DesignList())
        known.insert(d->m_fileName);
    for (const std::string& file : fileNames)
        if (known.insert(file).second)
            ReadNewFile(file, playerFlag);
}

SIM_ShipDesign* SIM_ShipDesign::ReadNewFile(const std::string& fileName, bool playerFlag)
{
    // If Read fails, the object must be deleted here; otherwise an unreadable design would stay in
    // the list.
    auto* design = new SIM_ShipDesign(); // owned by the global list
    if (!design->Read(fileName)) {
        delete design;
        return nullptr;
    }
    // The player flag is set before the validity check, so the design carries it for as long as it
    // lives.
    design->SetPlayerFlag(playerFlag);
    if (RemoveIfInvalid(design))
        return nullptr;
    return design;
}

void SIM_ShipDesign::LoadAll()
{
    if (LoadedFlag())
        return;
    // The flag is set before loading begins, so a LoadAll reached from inside this load returns at
    // once.
    LoadedFlag() = true;
    // Load order decides which design Find returns for a shared name. Install content with mods
    // comes first, then the samples, the player's own ships and the captured designs. Only the
    // samples and the player's ships are flagged as player designs.
    LoadFiles(FindMatching("data/ships/*.txt", true), false);
    LoadFiles(FindMatching("data/sampleships/*.txt", false), true);
    APP_UserFolders& folders = APP_UserFolders::GetInstance();
    if (folders.IsCreated()) {
        LoadFiles(FindMatching(StrFormat("%s/*.txt", folders.Get(APP_UserFolders::SHIPS).c_str()), false), true);
        LoadFiles(FindMatching(StrFormat("%s/*.txt", folders.Get(APP_UserFolders::CAMPAIGN_CAPTURED_DESIGNS).c_str()),
                               false),
                  false);
    }
    // Ships and fleets name their design: of two files with one name, only
    // the first is ever found, and the player is told which.
    std::unordered_map<std::string, const SIM_ShipDesign*> first;
    // List order is load order, so the design recorded first here is the same one that Find
    // returns.
    for (const SIM_ShipDesign* d : DesignList()) {
        const auto [it, added] = first.emplace(d->m_name, d);
        if (!added)
            LOG_ERROR(StrFormat("%s [config] name = %s: already the name of %s, which is used", d->m_fileName.c_str(),
                                d->m_name.c_str(), it->second->m_fileName.c_str()));
    }
}

bool SIM_ShipDesign::Delete(SIM_ShipDesign* design)
{
    // Uses the player's ships folder as the only place from which files may be deleted.
    return Delete(design, APP_UserFolders::GetInstance().Get(APP_UserFolders::SHIPS));
}

bool SIM_ShipDesign::IsInsideFolder(const std::string& fileName, const std::string& folder)
{
    // An empty path or folder is never treated as inside.
    if (fileName.empty() || folder.empty())
        return false;
    std::error_code ec;
    // weakly_canonical resolves "." and ".." and the parts of the path that exist, so
    // "ships/../x.txt" is not taken as inside "ships".
    const std::filesystem::path file = std::filesystem::weakly_canonical(fileName, ec);
    if (ec)
        return false;
    const std::filesystem::path dir = std::filesystem::weakly_canonical(folder, ec);
    // Only a direct child matches; a file in a subfolder of the ships folder fails.
    return !ec && file.parent_path() == dir;
}

bool SIM_ShipDesign::Delete(SIM_ShipDesign* design, const std::string& shipsFolder)
{
    return TryDelete(design, shipsFolder) == DeleteResult::DELETED;
}

SIM_ShipDesign::DeleteResult SIM_ShipDesign::TryDelete(SIM_ShipDesign* design, const std::string& shipsFolder)
{
    // A pointer that is not in the list is rejected, so a freed design or a working copy is never
    // deleted here.
    if (design == nullptr || !DesignList().Contains(design)) {
        LOG_ERROR("Failed to delete design");
        return DeleteResult::NOT_FOUND;
    }
    // Ships and fleets hold plain pointers: never pull a design from under them.
    if (design->IsInUse()) {
        LOG_ERROR(StrFormat("Failed to delete design [%s]: it is in use", design->m_name.c_str()));
        return DeleteResult::IN_USE;
    }
    // Samples and content from install folders load as designs too, but only
    // the player's own files may go.
    if (!design->m_fileName.empty() && !IsInsideFolder(design->m_fileName, shipsFolder)) {
        LOG_ERROR(StrFormat("Failed to delete design [%s]: %s is not in the player's ships folder",
                            design->m_name.c_str(), design->m_fileName.c_str()));
        return DeleteResult::NOT_PLAYERS;
    }
    // The file is removed before the object is deleted, so a failed removal leaves both the file
    // and the design in place. A file that is already missing does not stop the delete.
    if (!design->m_fileName.empty() && FileExists(design->m_fileName) && std::remove(design->m_fileName.c_str()) != 0) {
        LOG_ERROR(StrFormat("Failed to delete design file %s: %s", design->m_fileName.c_str(), strerror(errno)));
        return DeleteResult::NOT_REMOVED;
    }
    delete design;
    return DeleteResult::DELETED;
}

void SIM_ShipDesign::FreeLoaded()
{
    // Retained and in-use designs survive. LoadFile and LoadFiles find them by file name on the
    // next load, and do not read them again.
    DesignList().DestroyIf([](const SIM_ShipDesign* d) { return !d->m_retain && !d->IsInUse(); });
    // DroppedNames is kept here, so designs dropped as invalid are not reported again when they
    // are reloaded in the same run.
    LoadedFlag() = false;
}

void SIM_ShipDesign::FreeAll()
{
    DesignList().DestroyAll();
    LoadedFlag() = false;
    // Content read afresh is told afresh.
    DroppedNames().clear();
}

// A linear search by design name that returns the first match in list order. The miss is logged
// only on request.
SIM_ShipDesign* SIM_ShipDesign::Find(const std::string& name, bool reportMissing)
{
    for (SIM_ShipDesign* d : DesignList()) {
        if (d->m_name == name)
            return d;
    }
    if (reportMissing)
        LOG_ERROR("Ship Design not found ->" + name);
    return nullptr;
}

SIM_ShipDesign* SIM_ShipDesign::FindByFileName(const std::string& fileName)
{
    // The comparison ignores case, so "Ships/A.txt" matches "ships/a.txt". A miss is always
    // logged.
    const std::string wanted = ToLowerString(fileName);
    for (SIM_ShipDesign* d : DesignList()) {
        if (ToLowerString(d->m_fileName) == wanted)
            return d;
    }
    LOG_ERROR("Ship Design not found ->" + fileName);
    return nullptr;
}

const std::vector<SIM_ShipDesign*>& SIM_ShipDesign::GetList()
{
    return DesignList().Items();
}

void SIM_ShipDesign::GetPlayerDesignsForRace(const std::string& raceName, std::vector<SIM_ShipDesign*>& out)
{
    out.clear();
    for (SIM_ShipDesign* d : DesignList()) {
        // Designs without a hull are skipped, since their race cannot be known.
        if (d->m_player && d->m_hull != nullptr && d->m_hull->GetRaceName() == raceName)
            out.push_back(d);
    }
    // Logs when no design matches, but still returns the empty vector.
    if (out.empty())
        LOG_ERROR("Every player ship design has been deleted");
}

void SIM_ShipDesign::GetPlayerDesignsWithFiles(std::vector<SIM_ShipDesign*>& out)
{
    out.clear();
    for (SIM_ShipDesign* d : DesignList()) {
        // Only designs whose file still exists on disk are included, so designs built in memory
        // without a saved file are left out.
        if (d->m_player && !d->m_fileName.empty() && FileExists(d->m_fileName))
            out.push_back(d);
    }
}

std::string SIM_ShipDesign::DesignFilePath(const std::string& folder, const std::string& designName)
{
    // Unlike PlayerDesignFilePath, the name is neither run through SanitiseDesignName nor
    // lowercased.
    return folder + "/" + SanitiseFileName(designName) + ".txt";
}

bool SIM_ShipDesign::SaveCapturedDesign(const SIM_ShipDesign* design, const std::string& folder)
{
    if (design == nullptr)
        return false;
    const std::string path = DesignFilePath(folder, design->m_name);
    // An existing file is never overwritten. A captured design whose name is already saved gives
    // false.
    if (FileExists(path))
        return false;
    return design->Write(path);
}

SIM_ShipDesign* SIM_ShipDesign::CreateStarterDesign()
{
    return CreateStarterDesign(SIM_Options::GetInstance().GetRaceName(),
                               APP_UserFolders::GetInstance().Get(APP_UserFolders::SHIPS));
}

SIM_ShipDesign* SIM_ShipDesign::CreateStarterDesign(const std::string& raceName, const std::string& shipsFolder)
{
    SIM_ShipHull* hull = SIM_ShipHull::FindFirstForRace(raceName);
    // The assert stops debug builds, while release builds log the problem and return null.
    QLM_ASSERT(hull != nullptr);
    if (hull == nullptr) {
        LOG_ERROR(StrFormat("No starter design: race [%s] has no hull", raceName.c_str()));
        return nullptr;
    }
    const int hullClass = hull->GetClass();
    // Classes outside 0 to 2 get no armour, and that makes creation fail below.
    SIM_ShipModuleType* armour =
        (hullClass >= 0 && hullClass <= 2) ? SIM_ShipModuleType::Find(kStarterArmour[hullClass], true) : nullptr;
    auto* design = new SIM_ShipDesign(); // owned by the global list
    design->m_hull = hull;
    design->m_name = hull->GetName();
    design->m_guiName = hull->GetGuiName();
    // FitModule also rejects armour whose slot type differs from slot 0. The design is already
    // listed, so it must be deleted on failure.
    if (armour == nullptr || hull->GetSlotCount() == 0 || !design->FitModule(0, armour)) {
        LOG_ERROR(StrFormat("No starter design: hull [%s] can't take its armour in slot 0", hull->GetName().c_str()));
        delete design;
        return nullptr;
    }
    design->CalculateTotals();
    const std::string path = DesignFilePath(shipsFolder, design->m_name);
    design->m_fileName = path;
    // The file name is set before writing, so the design can later be found, and deleted, by that
    // path.
    design->Write(path);
    return design;
}

void SIM_ShipDesign::UnbindModuleType(const SIM_ShipModuleType* type)
{
    for (SIM_ShipDesign* d : DesignList()) {
        for (FittedModule& m : d->m_modules) {
            // Only the pointer is cleared; typeName stays so RebindModuleTypes can find the type
            // again by name.
            if (m.moduleType == type)
                m.moduleType = nullptr;
        }
    }
}

void SIM_ShipDesign::UnbindHull(const SIM_ShipHull* hull)
{
    for (SIM_ShipDesign* d : DesignList()) {
        if (d->m_hull == hull)
            d->m_hull = nullptr;
    }
}

void SIM_ShipDesign::RebindModuleTypes()
{
    // With no types loaded, Find would start another load from inside this one.
    const bool haveTypes = !SIM_ShipModuleType::GetList().empty();
    for (SIM_ShipDesign* d : DesignList()) {
        for (FittedModule& m : d->m_modules) {
            if (haveTypes && m.moduleType == nullptr && !m.typeName.empty())
                m.moduleType = SIM_ShipModuleType::Find(m.typeName, true);
        }
        // Totals are recomputed for every design, even when nothing was rebound, so the cached
        // values match whatever is currently bound.
        d->CalculateTotals();
    }
}

int SIM_ShipDesign::CountModulesOfClass(const std::string& className) const
{
    // Modules are matched by their type's class name; unbound records are not counted.
    return static_cast<int>(std::count_if(m_modules.begin(), m_modules.end(), [&](const FittedModule& m) {
        return m.moduleType != nullptr && m.moduleType->GetClassName() == className;
    }));
}

int SIM_ShipDesign::CountModulesByTypeName(const std::string& typeName) const
{
    return static_cast<int>(std::count_if(m_modules.begin(), m_modules.end(), [&](const FittedModule& m) {
        return m.moduleType != nullptr && m.moduleType->GetName() == typeName;
    }));
}

// Each module's stat is scaled by (1 + hull bonus), and the sum is then scaled by the last
// module's stack effectiveness raised to (count - 1). Example: two armour modules of 50 with a
// bonus of 0.1 give 110; with a factor of 0.8 this becomes 88.
float SIM_ShipDesign::SumStackedStat(const char* className, const char* stat, int bonusKind) const
{
    QLM_ASSERT(m_hull != nullptr);
    if (m_hull == nullptr)
        return 0.0f;
    float sum = 0.0f;
    int count = 0;
    float stack = 1.0f;
    for (const FittedModule& m : m_modules) {
        if (m.moduleType == nullptr || m.moduleType->GetClassName() != className)
            continue;
        sum += m.moduleType->GetConfigFloat(stat, 0.0f) * (1.0f + m_hull->GetBonusTotal(bonusKind));
        stack = m.moduleType->GetStackEffectiveness();
        ++count;
    }
    if (count > 1)
        sum *= std::pow(stack, static_cast<float>(count - 1));
    return sum;
}

float SIM_ShipDesign::GetTotalArmour() const
{
    return SumStackedStat("SIM_ArmourModule", "maxdamageabsorbable", SIM_ShipHull::ARMOURBOOST);
}

float SIM_ShipDesign::GetTotalShieldPoints() const
{
    return SumStackedStat("SIM_ShieldModule", "shieldpoints", SIM_ShipHull::SHIELDBOOST);
}

// The strongest shield counts on its own, without stacking. A design with no shields gives 0.
float SIM_ShipDesign::GetShieldResistance() const
{
    float best = 0.0f;
    for (const FittedModule& m : m_modules) {
        if (m.moduleType != nullptr && m.moduleType->GetClassName() == "SIM_ShieldModule")
            best = std::max(best, m.moduleType->GetConfigFloat("resistance", 0.0f));
    }
    return best;
}

float SIM_ShipDesign::SumHitpoints(float boost) const
{
    float sum = 0.0f;
    for (const FittedModule& m : m_modules)
        if (m.moduleType != nullptr)
            sum += m.moduleType->GetHitpoints() + m.moduleType->GetHitpoints() * boost;
    return sum;
}

float SIM_ShipDesign::GetTotalHitpoints() const
{
    QLM_ASSERT(m_hull != nullptr);
    return SumHitpoints(m_hull ? m_hull->GetBonusTotal(SIM_ShipHull::INTEGRITYBOOST) : 0.0f);
}

float SIM_ShipDesign::GetModuleHitpoints() const
{
    return SumHitpoints(0.0f);
}

float SIM_ShipDesign::GetArmourPerModule() const
{
    QLM_ASSERT(m_hull != nullptr);
    // An empty design has no mean: none rather than NaN.
    if (m_hull == nullptr || m_modules.empty())
        return 0.0f;
    const float bonus = m_hull->GetBonusTotal(SIM_ShipHull::ARMOURBOOST);
    float sum = 0.0f;
    for (const FittedModule& m : m_modules)
        if (m.moduleType != nullptr && m.moduleType->GetClassName() == "SIM_ArmourModule")
            sum += m.moduleType->GetConfigFloat("maxdamageabsorbable", 0.0f) * (1.0f + bonus);
    // The divisor counts every record, including non-armour and unbound ones: two 50-point armour
    // modules among four records give 25.
    return sum / static_cast<float>(m_modules.size());
}

bool SIM_ShipDesign::IsFighter() const
{
    return m_hull != nullptr && m_hull->GetClass() == SIM_ShipHull::FIGHTER;
}

std::unique_ptr<SIM_ShipDesign> SIM_ShipDesign::MakeEmptyWorkingCopy()
{
    // Built through the tag constructor rather than the default one that adds itself to
    // DesignList. The returned pointer owns it.
    return std::unique_ptr<SIM_ShipDesign>(new SIM_ShipDesign(UnlistedTag{}));
}

std::unique_ptr<SIM_ShipDesign> SIM_ShipDesign::MakeWorkingCopy(const SIM_ShipDesign& source)
{
    // Module records are copied by value, so edits to the copy leave the source alone. m_retain is
    // not copied.
    std::unique_ptr<SIM_ShipDesign> copy = MakeEmptyWorkingCopy();
    copy->cost = source.cost;
    copy->m_modules = source.m_modules;
    copy->m_name = source.m_name;
    copy->m_guiName = source.m_guiName;
    copy->m_fileName = source.m_fileName;
    copy->m_hull = source.m_hull;
    copy->m_player = source.m_player;
    // Totals are recomputed, so the cost copied above is replaced with one based on the hull's
    // current bonuses.
    copy->CalculateTotals();
    return copy;
}

std::unique_ptr<SIM_ShipDesign> SIM_ShipDesign::ReadWorkingCopy(const std::string& fileName)
{
    std::unique_ptr<SIM_ShipDesign> copy = MakeEmptyWorkingCopy();
    copy->Read(fileName);
    return copy;
}

std::string SIM_ShipDesign::SanitiseDesignName(const std::string& typed)
{
    std::string out;
    // Only ASCII letters, digits, spaces, '-' and '_' are kept, so "  _My Ship!! " becomes "  _My
    // Ship ".
    for (unsigned char c : typed) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
            c == '_')
            out += static_cast<char>(c);
    }
    // Names starting with '_' are the game's own (temporary deployments).
    auto trim = [](std::string& s) {
        // Leading spaces and underscores are removed but only trailing spaces, so "  _My Ship "
        // becomes "My Ship".
        const size_t first = s.find_first_not_of(" _");
        if (first == std::string::npos) {
            s.clear();
            return;
        }
        s.erase(0, first);
        s.erase(s.find_last_not_of(' ') + 1);
    };
    trim(out);
    // Trimming again after the cut removes any space left at the new end of the string.
    if (out.size() > kMaxDesignNameLength) {
        out.resize(kMaxDesignNameLength);
        trim(out);
    }
    // A name with nothing usable, such as "!!!" or "__", becomes "unnamed", so a file path is
    // always non-empty.
    return out.empty() ? std::string("unnamed") : out;
}

std::string SIM_ShipDesign::PlayerDesignFilePath(const std::string& folder, const std::string& designName)
{
    // Lowercasing makes names that differ only in case map to the same file.
    return folder + "/" + ToLowerString(SanitiseDesignName(designName)) + ".txt";
}

void SIM_ShipDesign::AddModule(SIM_ShipModuleType* type, int slotIndex)
{
    const SIM_ShipHull::Slot* slot = m_hull ? m_hull->GetSlot(slotIndex) : nullptr;
    // An index the hull lacks, or a null type, adds nothing. FitModule relies on this to leave a
    // slot empty.
    if (slot == nullptr || type == nullptr)
        return;
    FittedModule fitted;
    fitted.moduleType = type;
    // The type name is stored so the record can be bound again after UnbindModuleType.
    fitted.typeName = type->GetName();
    fitted.slotIndex = slotIndex;
    fitted.x = slot->x;
    fitted.y = slot->y;
    // The slot's position and turret points are copied into the record, so a fitted module keeps
    // its geometry even after the type is unbound.
    for (const SIM_ShipHull::Point& p : slot->turretPoints)
        fitted.turretPoints.push_back({p.x, p.y});
    m_modules.push_back(std::move(fitted));
}
