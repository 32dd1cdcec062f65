#include "campaign/gui/GUI_CampaignUIMemory.h"

#include "campaign/gui/GUI_CampaignFleetDetails.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_CampaignShipDetails.h"
#include "campaign/gui/GUI_Encounter.h"
#include "campaign/gui/GUI_EncounterDetails.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/gui/GUI_ShipsLog.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignSaveWriter.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {
const char* const kRectKeys[3][4] = {{"zoom_OrigLeft", "zoom_OrigTop", "zoom_OrigRight", "zoom_OrigBottom"},
                                     {"zoom_TargLeft", "zoom_TargTop", "zoom_TargRight", "zoom_TargBottom"},
                                     {"zoom_LastLeft", "zoom_LastTop", "zoom_LastRight", "zoom_LastBottom"}};

std::string SavePath()
{
    const std::string folder = SIM_CampaignProgress::GetInstance().GetSaveFolder();
    return folder.empty() ? std::string() : folder + "/" + kCampaignUIMemoryFile;
}

void Line(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += " = ";
    out += value;
    out += "\n";
}

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// Every key the game writes in [ui] beside the zoomer's rectangles.
const char* const kUiKeys[] = {"mapfocusx",   "mapfocusy",   "mapzoom",    "zoomencname", "shipyard_enc",
                               "shipyard_fleet", "bshipyard", "brecruit",  "recruitposx", "recruitposy",
                               "bincome",     "incomeposx",  "incomeposy", "bfleet",      "fleetposx",
                               "fleetposy",   "bship",       "shipid",     "shipposx",    "shipposy",
                               "blog",        "logid",       "logx",       "logy",        "stacking"};

bool IsUiKey(const std::string& key)
{
    const auto is = [&key](const char* k) { return key == k; };
    return std::any_of(std::begin(kUiKeys), std::end(kUiKeys), is) ||
           std::any_of(&kRectKeys[0][0], &kRectKeys[0][0] + 12, is);
}

// The file as read, and what is wrong with it: each kind of damage is one
// line naming the file, with the count and the first, told once the whole
// file has been read. Numbers and flags are read through it.
class MemoryRead {
public:
    // What the game writes: its [ui] keys and a window for each fleet it
    // keeps, with room to spare; lines past it are only counted.
    static constexpr size_t kMaxLines = std::size(kUiKeys) + 12 + 2 * SIM_CampaignProgress::kMaxFleets + 16;

    MemoryRead(std::string path, const std::string& text) : m_path(std::move(path))
    {
        std::vector<GIniFile> sections = GIniFile::ParseSections(text, nullptr, kMaxLines, &m_linesLeftOut);
        m_hasContent = GIniFile::HasContent(text);
        for (GIniFile& section : sections) {
            section.SetFileName(m_path);
            if (section.GetSection() == "ui" && !m_hasUi) {
                ui = std::move(section);
                m_hasUi = true;
            } else if (section.GetSection() == "fleetdetails" && !m_hasFleets) {
                fleets = std::move(section);
                m_hasFleets = true;
            } else if (m_otherSections++ == 0) {
                m_firstOther = section.GetSection().substr(0, 40);
            }
        }
        m_cutOff = !text.empty() && text.back() != '\n';
        // The section the cut fell in: the one whose header comes last.
        if (m_cutOff) {
            size_t header = text.rfind("\n[");
            header = header != std::string::npos ? header + 1 : (text.front() == '[' ? 0 : std::string::npos);
            if (header != std::string::npos) {
                const std::string last = text.substr(header, text.find('\n', header) - header);
                if (last.rfind("[ui]", 0) == 0)
                    m_lastSection = &ui;
                else if (last.rfind("[fleetdetails]", 0) == 0)
                    m_lastSection = &fleets;
            }
        }
    }

    bool HasUi() const { return m_hasUi; }

    // A stored number; a value that is not one (nan, text) is told, and the
    // screen keeps its own where no number could be read.
    float Number(const char* key, float keep)
    {
        const std::string value = ui.GetString(key);
        if (!ui.HasKey(key) || Cut(ui, key, value))
            return keep;
        float read = 0.0f;
        const FloatRead how = value.empty() ? FloatRead::NOT_A_NUMBER : ReadFloatValue(value, read);
        if (how == FloatRead::NUMBER)
            return read;
        Note(m_numbers, key, value);
        return how == FloatRead::NOT_FINITE || how == FloatRead::NOT_A_NUMBER ? keep : read;
    }

    // A stored id or position, a whole number; anything else is told and
    // reads as its leading integer (an id that is then nobody's).
    int Whole(const char* key)
    {
        const std::string value = ui.GetString(key);
        int read = 0;
        if (!ui.HasKey(key) || Cut(ui, key, value) || ParseWholeInt(value, read))
            return read;
        Note(m_numbers, key, value);
        return read;
    }

    // A window's flag, 0 or 1: anything else leaves the window closed.
    bool Flag(const char* key)
    {
        const GIniFile::FlagRead read = ui.GetFlag(key);
        if (read == GIniFile::FlagRead::NOT_A_FLAG && !Cut(ui, key, ui.GetString(key)))
            Note(m_flags, key, ui.GetString(key));
        return read == GIniFile::FlagRead::ON;
    }

    // The fleet windows' lines in file order, each "id,x,y"; a key given
    // again is left out (told with the others), a line of another form too.
    template <typename Each>
    void EachFleetWindow(Each each)
    {
        const std::vector<bool> again = fleets.EntriesGivenAgain();
        for (size_t i = 0; i < fleets.GetEntryCount(); ++i) {
            if (again[i])
                continue;
            const std::string& value = fleets.GetValueAt(i);
            const std::vector<std::string> fields = SplitTrimmedFields(value);
            int id = 0, x = 0, y = 0;
            if (fields.size() == 3 && ParseWholeInt(fields[0], id) && ParseWholeInt(fields[1], x) &&
                ParseWholeInt(fields[2], y)) {
                each(id, x, y);
                continue;
            }
            if (!(m_cutOff && m_lastSection == &fleets && i + 1 == fleets.GetEntryCount()))
                Note(m_fleetLines, fleets.GetKeyAt(i).c_str(), value);
        }
    }

    // Every kind of damage met, one line each; damage is a line telling what
    // is left out of the file, kept aside before the next save writes it
    // (LOG_DAMAGED).
    struct Line {
        std::string text;
        bool damage = false;
    };
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        if (!m_hasUi) {
            lines.push_back({m_path + ": no [ui] section (empty or damaged), the map keeps its own view and no window "
                                      "opens again",
                             m_hasContent});
            return lines;
        }
        if (m_linesLeftOut > 0)
            lines.push_back(Damage(StrFormat("%s: %zu lines past the first %zu left out (damaged)", m_path.c_str(),
                                             m_linesLeftOut, kMaxLines)));
        if (m_numbers.count > 0)
            lines.push_back({StrFormat("%s [ui]: %zu values not numbers as the game writes them (nan, text), the "
                                       "screen's own kept where none could be read (the first: %s)",
                                       m_path.c_str(), m_numbers.count, m_numbers.first.c_str())});
        if (m_flags.count > 0)
            lines.push_back({StrFormat("%s [ui]: %zu window flags neither 0 nor 1, those windows left closed (the "
                                       "first: %s)",
                                       m_path.c_str(), m_flags.count, m_flags.first.c_str())});
        if (m_fleetLines.count > 0)
            lines.push_back(
                Damage(StrFormat("%s [fleetdetails]: %zu lines not a fleet's id and place, left out (the first: "
                                 "%s)",
                                 m_path.c_str(), m_fleetLines.count, m_fleetLines.first.c_str())));
        size_t unknown = 0, again = 0;
        std::string firstUnknown, firstAgain;
        for (const GIniFile* section : {&ui, &fleets}) {
            const std::vector<bool> later = section->EntriesGivenAgain();
            // The last key of a file cut inside it may be part of one.
            const size_t whole = m_cutOff && section == m_lastSection && section->GetEntryCount() > 0
                                     ? section->GetEntryCount() - 1
                                     : section->GetEntryCount();
            for (size_t i = 0; i < whole; ++i) {
                const std::string& key = section->GetKeyAt(i);
                if (later[i]) {
                    if (again++ == 0)
                        firstAgain = key;
                } else if (section == &ui && !IsUiKey(key)) {
                    if (unknown++ == 0)
                        firstUnknown = key.substr(0, 40);
                }
            }
            for (std::string& line : section->CutEntriesLines())
                lines.push_back(Damage(std::move(line)));
        }
        if (again > 0)
            lines.push_back(Damage(StrFormat("%s: %zu keys not read, left out: %s", m_path.c_str(), again,
                                             GivenAgainText(again, firstAgain).c_str())));
        if (unknown > 0)
            lines.push_back(Damage(StrFormat("%s [ui]: %zu keys the game does not know, left out (the first: \"%s\")",
                                             m_path.c_str(), unknown, firstUnknown.c_str())));
        if (m_otherSections > 0)
            lines.push_back(Damage(StrFormat("%s: %zu sections the game does not know, left out (the first: [%s])",
                                             m_path.c_str(), m_otherSections, m_firstOther.c_str())));
        if (m_cutOff)
            lines.push_back({m_path + ": cut off inside its last line, read as it stands"});
        return lines;
    }
    static Line Damage(std::string text) { return {std::move(text), true}; }

    GIniFile ui;
    GIniFile fleets;

private:
    // The last value of a file cut inside it, or a value a NUL cut short:
    // told as the cut.
    bool Cut(const GIniFile& section, const char* key, const std::string& value) const
    {
        if (section.IsNulCut(key))
            return true;
        return m_cutOff && &section == m_lastSection && section.GetEntryCount() > 0 &&
               section.GetKeyAt(section.GetEntryCount() - 1) == key &&
               section.GetValueAt(section.GetEntryCount() - 1) == value;
    }

    static void Note(GIniFile::Repeats& kind, const char* key, const std::string& value)
    {
        if (kind.count++ == 0)
            kind.first = std::string(key).substr(0, 40) + " = " + value.substr(0, 40);
    }

    std::string m_path;
    size_t m_linesLeftOut = 0;
    bool m_hasUi = false;
    bool m_hasFleets = false;
    bool m_hasContent = false;
    bool m_cutOff = false;
    const GIniFile* m_lastSection = nullptr;
    size_t m_otherSections = 0;
    std::string m_firstOther;
    GIniFile::Repeats m_numbers;
    GIniFile::Repeats m_flags;
    GIniFile::Repeats m_fleetLines;
};

// The window moved to where it was, though never off a smaller screen.
void PlaceRestored(GUI_Dialog* window, float x, float y)
{
    if (!window)
        return;
    const D3DEngine& engine = D3DEngine::GetInstance();
    ClampOntoScreen(x, y, static_cast<float>(window->width), static_cast<float>(window->height),
                    static_cast<float>(engine.GetScreenWidth()), static_cast<float>(engine.GetScreenHeight()));
    window->MoveTo(x, y);
}

SIM_CampaignShip* RememberedShip(MemoryRead& read, const char* key)
{
    // A ship scrapped or lost since is simply not shown again.
    return SIM_CampaignShip::FindByID(read.Whole(key));
}

void ReopenShipyard(MemoryRead& read)
{
    SIM_CampaignEncounter* at = SIM_CampaignEncounter::FindByID(read.Whole("shipyard_enc"));
    if (!at)
        return;
    if (GUI_Shipyard::GetOpen() && GUI_Shipyard::GetOpen()->GetEncounter() == at)
        return;
    SIM_CampaignFleet* fleet = SIM_CampaignProgress::GetInstance().FindFleet(read.Whole("shipyard_fleet"));
    // The yard's own new fleet went with the yard when it closed empty.
    if (fleet && fleet->location == at)
        GUI_Shipyard::Open(at, fleet);
    else
        GUI_Shipyard::OpenWithNewFleet(at);
}

void ManagerLines(std::string& out, const std::string& kind, const GUI_Dialog* open)
{
    Line(out, ("b" + kind).c_str(), open ? "1" : "0");
    Line(out, (kind + "posx").c_str(), StrFormat("%.4f", open ? static_cast<float>(open->left) : 0.0f));
    Line(out, (kind + "posy").c_str(), StrFormat("%.4f", open ? static_cast<float>(open->top) : 0.0f));
}

template <typename Manager>
void ReopenManager(MemoryRead& read, const std::string& kind)
{
    if (!read.Flag(("b" + kind).c_str()))
        return;
    if (!Manager::GetOpen())
        Manager::Open();
    PlaceRestored(Manager::GetOpen(), read.Number((kind + "posx").c_str(), 0.0f),
                  read.Number((kind + "posy").c_str(), 0.0f));
}

} // namespace

std::vector<std::pair<std::string, GUI_WindowBase*>> RememberedCampaignWindows()
{
    std::vector<std::pair<std::string, GUI_WindowBase*>> out = {
        {"recruit", GUI_RecruitmentManager::GetOpen()}, {"income", GUI_IncomeManager::GetOpen()},
        {"fleet", GUI_CampaignFleetManager::GetOpen()}, {"shipyard", GUI_Shipyard::GetOpen()},
        {"ship", GUI_CampaignShipDetails::GetOpen()},   {"log", GUI_ShipsLog::GetOpen()}};
    for (GUI_CampaignFleetDetails* window : GUI_CampaignFleetDetails::GetAll())
        if (window->GetFleet())
            out.emplace_back(StrFormat("fleetdetails:%d", window->GetFleet()->id), window);
    return out;
}

namespace {

// The planet's window in the "stacking" line: it comes back with the map's
// close view ("zoomencname"), not by a flag of its own, and takes its place
// among the others as it opens.
constexpr const char* kPlanetWindow = "planet";

// The remembered windows with the planet's.
std::vector<std::pair<std::string, GUI_WindowBase*>> StackedWindows()
{
    auto out = RememberedCampaignWindows();
    out.emplace_back(kPlanetWindow, GUI_EncounterDetails::GetOpen());
    return out;
}

// The remembered windows from the back of the screen to the front.
std::string StackingText()
{
    const auto remembered = StackedWindows();
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    std::string out;
    for (const GUI_WindowBase* window : manager.GetTopLevelWindows()) {
        if (manager.IsQueuedForDelete(window))
            continue;
        for (const auto& [name, open] : remembered)
            if (open == window) {
                out += out.empty() ? "" : ",";
                out += name;
            }
    }
    // No longer than the reader keeps: the windows in front matter most.
    while (out.size() > GIniFile::kMaxValue) {
        const size_t comma = out.find(',');
        out.erase(0, comma == std::string::npos ? out.size() : comma + 1);
    }
    return out;
}

// The reopened windows raised in the order they stood, the front one last;
// a name of a window that did not come back is passed over. The planet's
// window opens as the map's zoom lands: it is placed where its name stands.
void RestoreStacking(const std::string& stacking)
{
    const auto remembered = StackedWindows();
    size_t start = 0;
    while (start <= stacking.size()) {
        const size_t comma = std::min(stacking.find(',', start), stacking.size());
        const std::string name = stacking.substr(start, comma - start);
        if (name == kPlanetWindow)
            if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
                map->GetZoomer().OpenWindowAsOfNow();
        for (const auto& [kept, window] : remembered)
            if (kept == name && window)
                GUI_WindowManager::GetInstance().RaiseIfListed(window);
        start = comma + 1;
    }
}

void ReopenRememberedWindows(MemoryRead& read)
{
    // Each opens over the one before: the shipyard comes second.
    ReopenManager<GUI_RecruitmentManager>(read, "recruit");
    if (read.Flag("bshipyard"))
        ReopenShipyard(read);
    ReopenManager<GUI_IncomeManager>(read, "income");
    ReopenManager<GUI_CampaignFleetManager>(read, "fleet");
    if (read.Flag("bship"))
        if (SIM_CampaignShip* ship = RememberedShip(read, "shipid"); ship && ship->design) {
            if (!GUI_CampaignShipDetails::GetOpen())
                GUI_CampaignShipDetails::Open(ship);
            PlaceRestored(GUI_CampaignShipDetails::GetOpen(), read.Number("shipposx", 0.0f),
                          read.Number("shipposy", 0.0f));
        }
    if (read.Flag("blog"))
        if (SIM_CampaignShip* ship = RememberedShip(read, "logid")) {
            if (!GUI_ShipsLog::GetOpen())
                GUI_ShipsLog::Open(ship);
            PlaceRestored(GUI_ShipsLog::GetOpen(), static_cast<float>(read.Whole("logx")),
                          static_cast<float>(read.Whole("logy")));
        }
    read.EachFleetWindow([](int id, int x, int y) {
        SIM_CampaignFleet* fleet = SIM_CampaignProgress::GetInstance().FindFleet(id);
        if (fleet && fleet->location && !fleet->GetShips().empty())
            PlaceRestored(GUI_CampaignFleetDetails::ShowForFleet(fleet), static_cast<float>(x), static_cast<float>(y));
    });
    // Each kind opened above in turn: the order they stood in comes back.
    RestoreStacking(std::string(read.ui.GetString("stacking")));
}

// What was last told of a damaged file (its path and text): the screen
// reads the file at each entry and from the turn's report, and the same
// damage is told once.
std::string& LastTold()
{
    static std::string told;
    return told;
}
} // namespace

void ClampOntoScreen(float& x, float& y, float width, float height, float screenWidth, float screenHeight)
{
    x = std::clamp(Finite(x, 0.0f), 0.0f, std::max(0.0f, screenWidth - width));
    y = std::clamp(Finite(y, 0.0f), 0.0f, std::max(0.0f, screenHeight - height));
}

std::string CampaignUIMemoryText()
{
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    QLM_ASSERT(map);
    if (!map)
        return std::string();
    const GUI_MapZoomer& zoomer = map->GetZoomer();
    std::string out = "[ui]\n";
    Line(out, "mapfocusx", StrFormat("%.4f", map->focusX));
    Line(out, "mapfocusy", StrFormat("%.4f", map->focusY));
    Line(out, "mapzoom", StrFormat("%.4f", map->zoom));
    std::string name;
    if (zoomer.state == GUI_MapZoomer::ZOOMED_IN && zoomer.targetElement)
        name = zoomer.targetElement->GetEncounter()->name;
    Line(out, "zoomencname", name);
    const GUI_MapZoomer::Rect* rects[3] = {&zoomer.saved, &zoomer.target, &zoomer.start};
    for (int r = 0; r < 3; ++r) {
        const float values[4] = {rects[r]->left, rects[r]->top, rects[r]->right, rects[r]->bottom};
        for (int k = 0; k < 4; ++k)
            Line(out, kRectKeys[r][k], StrFormat("%.4f", values[k]));
    }
    // A yard whose fleet has just gone is closing: it is not remembered.
    const GUI_Shipyard* yard = GUI_Shipyard::GetOpen();
    const bool yardShown = yard && yard->GetEncounter() && yard->GetFleet();
    if (yardShown) {
        Line(out, "shipyard_enc", StrFormat("%d", yard->GetEncounter()->encounterId));
        Line(out, "shipyard_fleet", StrFormat("%d", yard->GetFleet()->id));
    }
    Line(out, "bshipyard", yardShown ? "1" : "0");
    ManagerLines(out, "recruit", GUI_RecruitmentManager::GetOpen());
    ManagerLines(out, "income", GUI_IncomeManager::GetOpen());
    ManagerLines(out, "fleet", GUI_CampaignFleetManager::GetOpen());
    const GUI_CampaignShipDetails* ship = GUI_CampaignShipDetails::GetOpen();
    Line(out, "bship", ship && ship->GetShip() ? "1" : "0");
    if (ship && ship->GetShip()) {
        Line(out, "shipid", StrFormat("%d", ship->GetShip()->id));
        Line(out, "shipposx", StrFormat("%.4f", static_cast<float>(ship->left)));
        Line(out, "shipposy", StrFormat("%.4f", static_cast<float>(ship->top)));
    }
    const GUI_ShipsLog* log = GUI_ShipsLog::GetOpen();
    Line(out, "blog", log && log->GetShip() ? "1" : "0");
    if (log && log->GetShip()) {
        Line(out, "logid", StrFormat("%d", log->GetShip()->id));
        Line(out, "logx", StrFormat("%d", log->left));
        Line(out, "logy", StrFormat("%d", log->top));
    }
    Line(out, "stacking", StackingText());
    out += "\n[fleetdetails]\n";
    int index = 0;
    for (const GUI_CampaignFleetDetails* window : GUI_CampaignFleetDetails::GetAll()) {
        if (!window->GetFleet() || GUI_WindowManager::GetInstance().IsQueuedForDelete(window))
            continue;
        Line(out, StrFormat("%d", index++).c_str(),
             StrFormat("%d,%d,%d", window->GetFleet()->id, window->left, window->top));
    }
    return out;
}

void ApplyCampaignUIMemory(const std::string& text, const std::string& path)
{
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    QLM_ASSERT(map);
    if (!map)
        return;
    MemoryRead read(path, text);
    if (read.HasUi()) {
        map->focusX = Finite(read.Number("mapfocusx", map->focusX), map->focusX);
        map->focusY = Finite(read.Number("mapfocusy", map->focusY), map->focusY);
        const std::string name = read.ui.GetString("zoomencname");
        GUI_MapZoomer& zoomer = map->GetZoomer();
        if (name.empty() || !zoomer.RestoreTarget(name)) {
            // A zoom the wheel could never reach is brought back into its range.
            const float z = Finite(read.Number("mapzoom", map->zoom), map->zoom);
            map->zoom = std::clamp(z, map->minZoom, map->maxZoom);
        }
        GUI_MapZoomer::Rect* rects[3] = {&zoomer.saved, &zoomer.target, &zoomer.start};
        for (int r = 0; r < 3; ++r) {
            float* values[4] = {&rects[r]->left, &rects[r]->top, &rects[r]->right, &rects[r]->bottom};
            for (int k = 0; k < 4; ++k)
                *values[k] = Finite(read.Number(kRectKeys[r][k], *values[k]), *values[k]);
        }
        map->CameraChanged();
        ReopenRememberedWindows(read);
    }
    const auto lines = read.Lines();
    if (lines.empty())
        return;
    // The same file read again (the turn's report, a second entry) is not
    // told again; a file damaged anew is.
    const std::string told = path + '\n' + std::to_string(std::hash<std::string>()(text));
    if (LastTold() == told)
        return;
    LastTold() = told;
    for (const auto& line : lines) {
        if (line.damage)
            LOG_DAMAGED(path, line.text);
        else
            LOG_ERROR(line.text);
    }
}

bool SaveCampaignUIMemory()
{
    const std::string path = SavePath();
    if (path.empty() || !GUI_CampaignMap::Get())
        return false;
    return WriteFileAtomically(path, CampaignUIMemoryText(), nullptr,
                               StrFormat("Failed attempting to write file: [%s]", path.c_str()));
}

void RestoreCampaignUIMemory()
{
    const std::string path = SavePath();
    if (path.empty())
        return;
    const std::string folder = SIM_CampaignProgress::GetInstance().GetSaveFolder();
    // Like every file of the save: a link is not followed (it could lead out
    // of the save), and what cannot be read is moved aside, kept, so that the
    // next save writes the screen's memory in its place. Each said once, in
    // the line that moves it.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    std::string why;
    if (S_ISLNK(st.st_mode))
        why = "a link, not followed";
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > kMaxSaveFileBytes)
        why = StrFormat("larger than a file of its kind can be (at most %zu bytes)", kMaxSaveFileBytes);
    if (!why.empty()) {
        SIM_CampaignSaveWriter::SetAside(folder, path, why);
        return;
    }
    std::string text;
    const FileRead read = ReadWholeFile(path, text, kMaxSaveFileBytes);
    if (read.IsRefused())
        SIM_CampaignSaveWriter::SetAside(folder, path);
    if (!read)
        return;
    ApplyCampaignUIMemory(text, path);
}
