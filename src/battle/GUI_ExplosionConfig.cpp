#include "battle/GUI_ExplosionConfig.h"

#include <algorithm>

#include "engine/ModSupport.h"
#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "battle/GUI_ParticleEmmiterGroup.h"
#include "engine/GInstanceList.h"
#include "sim/SIM_ContentFiles.h"

namespace {

// The list owns the configs; what is left at exit is freed with it.
struct ConfigStore {
    GInstanceList<GUI_ExplosionConfig> list;
    ~ConfigStore() { list.DestroyAll(); }
};

GInstanceList<GUI_ExplosionConfig>& ConfigList()
{
    static ConfigStore store;
    return store.list;
}

constexpr size_t kMaxNameLength = 127;
static_assert(GUI_ExplosionConfig::kMaxEmitters == GUI_ParticleEmmiterGroup::kSlots);

// The files read that gave no explosion, with what was wrong, for the line
// that finds an explosion missing.
struct LeftOutFile {
    std::string file;
    std::string damage;
};
std::vector<LeftOutFile>& LeftOut()
{
    static std::vector<LeftOutFile> files;
    return files;
}

// The file name without its folder and extension.
std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.substr(0, base.rfind('.'));
}

// A zoom window and the on-screen test's radius in map units.
const ContentKey kExplosionKeys[] = {
    NumberKey("MinZoomLOD", 0, kMaxContentNumber),
    NumberKey("MaxZoomLOD", 0, kMaxContentNumber),
    NumberKey("VisibleCheckRadius", 0, kMaxContentDistance),
    TextKey("ConfigName"),
};

void ReadEmitters(GUI_ExplosionConfig& config, const GIniFile& ini)
{
    size_t more = 0;
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        // "0 = name" or the name alone on its line.
        std::string name = ini.GetValueAt(i).empty() ? ini.GetKeyAt(i) : ini.GetValueAt(i);
        if (name.size() > kMaxNameLength)
            name.resize(kMaxNameLength);
        if (name.empty())
            continue;
        // A group holds this many; the rest would never be used.
        if (config.emitterNames.size() >= GUI_ExplosionConfig::kMaxEmitters) {
            ++more;
            continue;
        }
        config.emitterNames.push_back(name);
    }
    if (more > 0)
        LOG_ERROR(StrFormat("%s [emmiters]: %zu particle configs, the first %zu used", ini.GetFileName().c_str(),
                            config.emitterNames.size() + more, GUI_ExplosionConfig::kMaxEmitters));
}

void ReadConfig(GUI_ExplosionConfig& config, GIniFile& ini)
{
    static const ContentKeyIndex keys(kExplosionKeys);
    BoundContentNumbers(ini, keys);
    config.MinZoomLOD = ini.GetFloat("MinZoomLOD", 0.0f);
    config.MaxZoomLOD = ini.GetFloat("MaxZoomLOD", 0.0f);
    config.VisibleCheckRadius = ini.GetFloat("VisibleCheckRadius", 0.0f);
    config.ConfigName = ini.GetString("ConfigName");
}

// What keeps a file's text from being an explosion, or empty when nothing.
std::string Damage(const std::string& text, const GIniFile& ini)
{
    if (!GIniFile::HasContent(text))
        return "empty";
    const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                            (text[0] == '\xFE' && text[1] == '\xFF'));
    if (utf16 || text.find('\0') != std::string::npos)
        return "not plain text (UTF-16 or binary), it must be saved as UTF-8";
    if (ini.GetEntryCount() == 0)
        return "no [config] section (damaged or not an explosion file)";
    if (!GIniFile::HasContent(ini.GetString("ConfigName")))
        return "no ConfigName in [config], nothing can name it";
    return std::string();
}

} // namespace

GUI_ExplosionConfig::GUI_ExplosionConfig()
{
    ConfigList().Add(this);
}

GUI_ExplosionConfig::~GUI_ExplosionConfig()
{
    ConfigList().Remove(this);
}

ContentTable GUI_ExplosionConfig::Keys()
{
    return kExplosionKeys;
}

const std::vector<GUI_ExplosionConfig*>& GUI_ExplosionConfig::GetList()
{
    return ConfigList().Items();
}

bool GUI_ExplosionConfig::Read(const std::string& fileName, std::string* damage)
{
    this->fileName = fileName;
    std::string text;
    if (!ReadWholeFile(fileName, text)) {
        if (damage)
            *damage = "cannot be read";
        return false;
    }
    GIniFile ini;
    ini.LoadFromText("config", text);
    ini.SetFileName(fileName);
    const std::string why = Damage(text, ini);
    if (!why.empty()) {
        if (damage)
            *damage = why;
        return false;
    }
    ReadConfig(*this, ini);
    GIniFile emitters;
    emitters.LoadFromText("emmiters", text);
    emitters.SetFileName(fileName);
    ReadEmitters(*this, emitters);
    // An explosion named but without emitters, or ending inside its last
    // line, was cut or damaged: said once, here.
    if (emitterNames.empty())
        LOG_ERROR(fileName + " [emmiters]: no emitters (cut or damaged), the explosion " + ConfigName.substr(0, 40) +
                  " shows nothing");
    else if (ini.IsCutOff())
        LOG_ERROR(fileName + ": cut off inside its last line, its last value read as it stands");
    return true;
}

bool GUI_ExplosionConfig::ReadText(const std::string& configSection, const std::string& emittersSection)
{
    GIniFile ini;
    if (!ini.LoadFromText("config", "[config]\n" + configSection))
        return false;
    ReadConfig(*this, ini);
    GIniFile emitters;
    if (emitters.LoadFromText("emmiters", "[emmiters]\n" + emittersSection))
        ReadEmitters(*this, emitters);
    return true;
}

void ClearExplosionConfigs()
{
    ConfigList().DestroyAll();
}

void LoadExplosionConfigs()
{
    ClearExplosionConfigs();
    LeftOut().clear();
    GFileList files;
    files.FindFiles("data/explosions/*.txt");
    ModSupport::FindFiles(&files, "data/explosions/*.txt");
    for (const std::string& file : files.names) {
        auto* config = new GUI_ExplosionConfig(); // owned by the list
        std::string damage;
        if (!config->Read(file, &damage)) {
            LOG_ERROR(file + ": " + damage + ", no explosion read from it");
            LeftOut().push_back({file, damage});
            delete config;
        }
    }
}

GUI_ExplosionConfig* FindExplosionConfig(const std::string& name)
{
    if (ConfigList().empty())
        LoadExplosionConfigs();
    for (GUI_ExplosionConfig* config : ConfigList())
        if (config->ConfigName == name)
            return config;
    std::string message = "Failed to find " + name;
    if (message.size() > kMaxNameLength)
        message.resize(kMaxNameLength);
    // The file that should have held it is most likely one left out: the
    // one named after it, else the first.
    const auto& left = LeftOut();
    const auto named = std::find_if(left.begin(), left.end(), [&name](const LeftOutFile& f) { return Stem(f.file) == name; });
    if (named != left.end())
        message += " (" + named->file + " was left out at load: " + named->damage + ")";
    else if (!left.empty())
        message += StrFormat(" (explosion files left out at load: %zu, the first: %s, %s)", left.size(),
                             left.front().file.c_str(), left.front().damage.c_str());
    LOG_ERROR_ONCE(message);
    return nullptr;
}
