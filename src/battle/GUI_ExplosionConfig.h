#pragma once
#include <string>
#include <vector>

#include "sim/SIM_ContentFiles.h"

// The particle configs one explosion starts (at most eight are used), with
// the zoom window and the on-screen test radius of its group. One file of
// data/explosions each, found by ConfigName (the file name plays no part).
class GUI_ExplosionConfig {
public:
    GUI_ExplosionConfig();
    virtual ~GUI_ExplosionConfig();
    GUI_ExplosionConfig(const GUI_ExplosionConfig&) = delete;
    GUI_ExplosionConfig& operator=(const GUI_ExplosionConfig&) = delete;

    // A group starts at most this many particle configs.
    static constexpr size_t kMaxEmitters = 8;

    // False when the file gives no explosion (empty, not text, without its
    // [config] or its ConfigName), with what was wrong in *damage.
    bool Read(const std::string& fileName, std::string* damage = nullptr);
    // Both sections from text in memory (tests).
    bool ReadText(const std::string& configSection, const std::string& emittersSection);

    float MinZoomLOD = 0.0f;
    float MaxZoomLOD = 0.0f;
    float VisibleCheckRadius = 0.0f;
    std::vector<std::string> emitterNames;
    std::string ConfigName;
    // The file it was read from (empty when read from text in memory).
    std::string fileName;

    static const std::vector<GUI_ExplosionConfig*>& GetList();
    // What every key of an explosion file's [config] means.
    static ContentTable Keys();
};

void LoadExplosionConfigs();
void ClearExplosionConfigs();
// Null (logged once per name) when no config has that name.
GUI_ExplosionConfig* FindExplosionConfig(const std::string& name);
