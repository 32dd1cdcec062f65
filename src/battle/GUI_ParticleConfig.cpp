#include "battle/GUI_ParticleConfig.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ModSupport.h"
#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "battle/GUI_ParticleEmmiter.h"
#include "sim/SIM_ContentFiles.h"
#include "engine/GInstanceList.h"

namespace {

// The list owns the configs; what is left at exit is freed with it.
struct ConfigStore {
    GInstanceList<GUI_ParticleConfig> list;
    ~ConfigStore() { list.DestroyAll(); }
};

GInstanceList<GUI_ParticleConfig>& ConfigList()
{
    static ConfigStore store;
    return store.list;
}

bool g_loaded = false;

int IntText(const char* text)
{
    // At most 63 characters of the value are read.
    const std::string value = std::string(text).substr(0, 63);
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

constexpr double kSpeed = kMaxContentDistance; // map units a step
constexpr double kSize = kMaxPictureSize;
constexpr double kSpin = 360.0; // degrees a step
constexpr double kFrames = GUI_ParticleConfig::kSheetColumns * GUI_ParticleConfig::kSheetRows - 1;

const ContentKey kParticleKeys[] = {
    TextKey("Name"), TextKey("Type"),
    NumberKey("MinXVelocity", -kSpeed, kSpeed), NumberKey("MaxXVelocity", -kSpeed, kSpeed),
    NumberKey("MinYVelocity", -kSpeed, kSpeed), NumberKey("MaxYVelocity", -kSpeed, kSpeed),
    // Half the side of the drawn square.
    NumberKey("MinSize", 0, kSize), NumberKey("MaxSize", 0, kSize),
    // Alpha is 0..1: a step can take (or, below 0, give) all of it at most.
    NumberKey("AlphaFalloff", -1, 1), NumberKey("SizeFalloff", -kSize, kSize),
    // A share of the speed lost each step: more than all of it would turn
    // the particle round.
    NumberKey("SpeedFalloff", 0, 1), NumberKey("XScatter", 0, kSize), NumberKey("YScatter", 0, kSize),
    // Faster than every slot filled each millisecond, a birth finds no slot.
    NumberKey("ParticlesPerSecond", 0, GUI_ParticleEmmiter::kMaxParticles * 1000.0),
    NumberKey("InitialParticles", 0, GUI_ParticleEmmiter::kMaxParticles),
    // ms; below 0 the emitter never ends by itself.
    NumberKey("Lifetime", -kMaxContentNumber, kMaxContentNumber),
    NumberKey("MinSpinSpeed", -kSpin, kSpin), NumberKey("MaxSpinSpeed", -kSpin, kSpin),
    WholeKey("UVFrame", 0, kFrames), WholeKey("UVFrameLast", 0, kFrames), FlagKey("IsAngled"),
    // The bias push is this many times the particle's own speed.
    NumberKey("BiasScalar", -10, 10),
};

} // namespace

GUI_ParticleConfig::GUI_ParticleConfig()
{
    ConfigList().Add(this);
}

GUI_ParticleConfig::~GUI_ParticleConfig()
{
    ConfigList().Remove(this);
}

const std::vector<GUI_ParticleConfig*>& GUI_ParticleConfig::GetList()
{
    return ConfigList().Items();
}

bool GUI_ParticleConfig::Read(const std::string& fileName)
{
    GIniFile ini;
    if (!ini.Load("config", fileName.c_str()) || ini.GetEntryCount() == 0)
        return false;
    if (ini.IsCutOff())
        LOG_ERROR(fileName + ": cut off inside its last line, its last value read as it stands");
    ReadFrom(ini);
    return true;
}

bool GUI_ParticleConfig::ReadText(const std::string& text)
{
    GIniFile ini;
    if (!ini.LoadFromText("config", "[config]\n" + text))
        return false;
    ReadFrom(ini);
    return true;
}

ContentTable GUI_ParticleConfig::Keys()
{
    return kParticleKeys;
}

void GUI_ParticleConfig::ReadFrom(GIniFile& ini)
{
    static const ContentKeyIndex keys(kParticleKeys);
    BoundContentNumbers(ini, keys);
    Name = ini.GetString("Name");
    MinXVelocity = ini.GetFloat("MinXVelocity", 0.0f);
    MaxXVelocity = ini.GetFloat("MaxXVelocity", 0.0f);
    MinYVelocity = ini.GetFloat("MinYVelocity", 0.0f);
    MaxYVelocity = ini.GetFloat("MaxYVelocity", 0.0f);
    MinSize = ini.GetFloat("MinSize", 0.0f);
    MaxSize = ini.GetFloat("MaxSize", 0.0f);
    AlphaFalloff = ini.GetFloat("AlphaFalloff", 0.0f);
    SizeFalloff = ini.GetFloat("SizeFalloff", 0.0f);
    SpeedFalloff = ini.GetFloat("SpeedFalloff", 0.0f);
    XScatter = ini.GetFloat("XScatter", 0.0f);
    YScatter = ini.GetFloat("YScatter", 0.0f);
    ParticlesPerSecond = ini.GetFloat("ParticlesPerSecond", 0.0f);
    InitialParticles = static_cast<int>(ini.GetFloat("InitialParticles", 0.0f));
    Lifetime = ini.GetFloat("Lifetime", 0.0f);
    Type = ini.GetString("Type");
    UVFrame = IntText(ini.GetString("UVFrame"));
    UVFrameLast = IntText(ini.GetString("UVFrameLast"));
    UVFrameSpan = UVFrameLast - UVFrame;
    MinSpinSpeed = ini.GetFloat("MinSpinSpeed", 0.0f);
    MaxSpinSpeed = ini.GetFloat("MaxSpinSpeed", 0.0f);
    BiasScalar = ini.GetFloat("BiasScalar", 1.0f);
    IsAngled = IntText(ini.GetString("IsAngled")) != 0;
    if (Type.empty())
        LOG_ERROR("particle config without Type: " + ini.GetFileName());
    texture.SetName(textureName);
}

void ClearParticleConfigs()
{
    ConfigList().DestroyAll();
    g_loaded = false;
}

void LoadParticleConfigs()
{
    ClearParticleConfigs();
    GFileList files;
    files.FindFiles("data/particleconfigs/*.txt");
    ModSupport::FindFiles(&files, "data/particleconfigs/*.txt");
    for (const std::string& file : files.names) {
        auto* config = new GUI_ParticleConfig(); // owned by the list
        if (!config->Read(file)) {
            LOG_ERROR(file + ": no [config] section (empty, damaged or not a particle config), left out");
            delete config;
        }
    }
    g_loaded = true;
}

GUI_ParticleConfig* FindParticleConfig(const std::string& name, const std::string& askedBy)
{
    if (!g_loaded)
        LoadParticleConfigs();
    for (GUI_ParticleConfig* config : ConfigList())
        if (config->Name == name)
            return config;
    // Once per name: an explosion that names it may start every frame.
    LOG_ERROR_ONCE("Particle config not found: " + name + (askedBy.empty() ? "" : " (named in " + askedBy + ")"));
    return nullptr;
}
