// The shipped content carries every effect a battle draws: each hull has its
// engine, trail, light, damage and hulk lines, each race a debris range, and
// every picture, sound, particle config and explosion that a content file or
// the code names exists in the built game folder; a hull's picture is open
// where its structural bands run and opaque under every point its slots,
// turrets and targets sit on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Explosions.h"
#include "battle/GUI_ExplosionConfig.h"
#include "battle/GUI_ParticleConfig.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GTokenizer.h"
#include "engine/TextHelpers.h"
#include "platform/DdsImage.h"
#include "sim/SIM_HulkLine.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipHull.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EndsWithOneOf(const std::string& name, std::initializer_list<const char*> extensions)
{
    const std::string lower = ToLowerString(name);
    for (const char* e : extensions)
        if (lower.size() > std::strlen(e) && lower.compare(lower.size() - std::strlen(e), std::string::npos, e) == 0)
            return true;
    return false;
}

bool IsPicture(const std::string& name)
{
    return EndsWithOneOf(name, {".dds", ".png", ".jpg", ".jpeg", ".bmp", ".tga"});
}

bool IsSound(const std::string& name)
{
    return EndsWithOneOf(name, {".ogg", ".wav"});
}

// The files of a folder tree with one of the extensions.
std::vector<fs::path> FilesUnder(const fs::path& folder, std::initializer_list<const char*> extensions)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && EndsWithOneOf(entry.path().string(), extensions))
                files.push_back(entry.path());
    return files;
}

// A source file's text with its comments blanked out, strings kept.
std::string WithoutComments(const std::string& code)
{
    std::string out = code;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i)
                out[i] = out[i] == '\n' ? '\n' : ' ';
            --i;
        }
    }
    return out;
}

// Where the code or a content file names a thing, for messages.
using Named = std::map<std::string, std::string>;

class EffectContent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_cwd = new ScopedChdir(QLM_GAME_DIR);
        SIM_Race::LoadAll();
        SIM_ShipHull::LoadAll();
        for (const auto& entry : fs::recursive_directory_iterator("data/bitmaps"))
            if (entry.is_regular_file()) {
                s_bitmaps.insert(entry.path().filename().string());
                s_bitmapPaths[entry.path().filename().string()] = entry.path().string();
            }
    }
    static void TearDownTestSuite()
    {
        SIM_ShipHull::FreeAll();
        SIM_Race::FreeAll();
        delete s_cwd;
    }
    static std::vector<const SIM_ShipHull*> BandedHulls()
    {
        std::vector<const SIM_ShipHull*> hulls;
        for (const SIM_ShipHull* hull : SIM_ShipHull::GetList())
            if (!hull->GetBands().empty())
                hulls.push_back(hull);
        return hulls;
    }
    static void ReadPicture(const SIM_ShipHull& hull, TextureData& picture, std::vector<uint8_t>& rgba)
    {
        ASSERT_TRUE(s_bitmapPaths.count(hull.GetSprite())) << hull.GetSprite();
        std::string error;
        ASSERT_TRUE(ReadDdsFile(s_bitmapPaths[hull.GetSprite()], picture, &error)) << error;
        ASSERT_TRUE(DecodeToRGBA(picture, 0, rgba));
    }
    static ScopedChdir* s_cwd;
    static std::set<std::string> s_bitmaps;
    static std::map<std::string, std::string> s_bitmapPaths;
};

ScopedChdir* EffectContent::s_cwd = nullptr;
std::set<std::string> EffectContent::s_bitmaps;
std::map<std::string, std::string> EffectContent::s_bitmapPaths;

// Every picture, sound, particle config and explosion that a content file
// or the code names is in the built game: named by the content's files as a
// value, a hull's engine glow, damage, hulk and explosion lines and an
// explosion's emitters; by the code as a quoted file name, a config handed to
// the particle and explosion calls, or a name in the battle's and editors'
// tables. What a name is not found as draws a white box or nothing.
TEST_F(EffectContent, EveryPictureSoundConfigAndExplosionThatContentOrCodeNamesIsInTheBuiltGame)
{
    const fs::path source(QLM_SOURCE_DIR), game(QLM_GAME_DIR);
    Named pictures, sounds, configs, explosions;

    // What the built game has: pictures by name in the texture folders,
    // sounds by path and by name, configs and explosions by their own names.
    std::set<std::string> soundPaths, soundNames;
    for (const char* folder : {"data/sounds", "campaign/data/sounds"})
        for (const fs::path& file : FilesUnder(game / folder, {".ogg", ".wav"})) {
            soundPaths.insert(fs::relative(file, game).generic_string());
            soundNames.insert(file.filename().string());
        }
    LoadParticleConfigs();
    LoadExplosionConfigs();
    std::set<std::string> builtConfigs, builtExplosions;
    for (const GUI_ParticleConfig* c : GUI_ParticleConfig::GetList()) {
        builtConfigs.insert(c->Name);
        pictures.emplace(c->textureName, "particle config " + c->Name);
    }
    for (const GUI_ExplosionConfig* e : GUI_ExplosionConfig::GetList()) {
        builtExplosions.insert(e->ConfigName);
        for (const std::string& emitter : e->emitterNames)
            configs.emplace(emitter, "explosion " + e->ConfigName);
    }

    // The content's values: every field that is a picture or a sound.
    const std::regex field("[^,;()\\s\"=]+");
    std::set<std::string> contentKeys;
    for (const char* folder : {"data", "campaign/data"})
        for (const fs::path& file : FilesUnder(source / folder, {".txt", ".ini", ".csv"})) {
            const std::string text = ReadText(file), where = fs::relative(file, source).generic_string();
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                const size_t equals = line.find('=');
                if (equals != std::string::npos)
                    contentKeys.insert(TrimWhitespace(line.substr(0, equals)));
                for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it) {
                    const std::string value = it->str();
                    if (IsPicture(value))
                        pictures.emplace(value, where);
                    else if (IsSound(value))
                        sounds.emplace(value, where);
                }
            }
        }
    // The hulls' effect lines, read as the battle reads them.
    std::set<std::string> explosionTypes;
    for (int type = 0; type < Explosions::kTypeCount; ++type)
        explosionTypes.insert(ExplosionTypeName(type));
    for (const SIM_ShipHull* hull : SIM_ShipHull::GetList()) {
        const std::string where = hull->GetFileName();
        for (const std::string& line : hull->GetEngineGlows()) {
            GTokenizer tok(line, ',');
            for (int i = 0; i < 5; ++i)
                tok.NextString();
            const std::string debris = TrimWhitespace(tok.NextString());
            if (!debris.empty())
                configs.emplace(debris, where + " [engineglows]");
        }
        GIniFile targets;
        targets.Load("targets", hull->GetFileName().c_str());
        for (size_t i = 0; i < targets.GetEntryCount(); ++i) {
            GTokenizer tok(targets.GetValueAt(i), ',');
            for (std::string f = TrimWhitespace(tok.NextString()); !f.empty(); f = TrimWhitespace(tok.NextString())) {
                std::string config;
                float x = 0.0f, y = 0.0f;
                if (f.find('(') != std::string::npos && SIM_ShipHull::ParseEmitterField(f, config, x, y) &&
                    !config.empty())
                    configs.emplace(config, where + " [targets]");
            }
        }
        for (const std::string& line : hull->GetHulks()) {
            SIM_HulkLine piece;
            if (SIM_HulkLine::Parse(line, piece))
                for (const SIM_HulkLine::Emitter& e : piece.emitters)
                    configs.emplace(e.config, where + " [hulks]");
        }
        for (const std::string& line : hull->GetExplosions()) {
            GTokenizer tok(line, ',');
            for (int i = 0; i < 3; ++i)
                tok.NextString();
            const std::string type = TrimWhitespace(tok.NextString());
            EXPECT_TRUE(explosionTypes.count(type)) << where << " [explosions]: " << type << " is no explosion";
        }
    }

    // The code: quoted file names, configs handed to the particle and
    // explosion calls, and the snake_case names of the battle's and editors'
    // tables, each either a config, an explosion, a render target the code
    // makes or a key of the content's files.
    const std::regex quoted("\"([^\"\\\\\\n]*)\"");
    const std::regex plainFile("[a-z][a-z0-9_]*\\.[a-z]+|(campaign/)?data/[A-Za-z0-9_/.-]+\\.[a-z]+");
    const std::regex handed("(?:\\bCreate|SpawnParticleEmmiter|FindParticleConfig|FindExplosionConfig|"
                            "CreateExplosionEffect|SetConfig)\\(\\s*\"([^\"]+)\"");
    const std::regex target("CreateRenderTarget\\([^;]*?\"([a-z0-9_]+)\"");
    const std::regex snake("[a-z][a-z0-9]*(_[a-z0-9]+)+");
    std::set<std::string> renderTargets;
    Named tableNames;
    for (const fs::path& file : FilesUnder(source / "src", {".cpp", ".h"})) {
        const std::string code = WithoutComments(ReadText(file));
        const std::string where = fs::relative(file, source).generic_string();
        const bool drawsEffects = where.rfind("src/battle/", 0) == 0 || where.rfind("src/editors/", 0) == 0;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), quoted); it != std::sregex_iterator(); ++it) {
            const std::string literal = (*it)[1].str();
            if (std::regex_match(literal, plainFile) && IsPicture(literal))
                pictures.emplace(literal, where);
            else if (std::regex_match(literal, plainFile) && IsSound(literal))
                sounds.emplace(literal, where);
            else if (drawsEffects && std::regex_match(literal, snake))
                tableNames.emplace(literal, where);
        }
        for (auto it = std::sregex_iterator(code.begin(), code.end(), handed); it != std::sregex_iterator(); ++it)
            configs.emplace((*it)[1].str(), where);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), target); it != std::sregex_iterator(); ++it)
            renderTargets.insert((*it)[1].str());
    }
    for (const auto& [name, where] : tableNames)
        EXPECT_TRUE(builtConfigs.count(name) || builtExplosions.count(name) || renderTargets.count(name) ||
                    contentKeys.count(name))
            << name << " (" << where << ") names no particle config, explosion, render target or content key";
    for (int type = 0; type < Explosions::kTypeCount; ++type)
        if (*ExplosionConfigName(type))
            explosions.emplace(ExplosionConfigName(type), "explosion type " + std::string(ExplosionTypeName(type)));

    // The walk must see each kind where it is named, or it proves nothing.
    ASSERT_TRUE(pictures.count("engineglow.dds") && pictures.count("fed_frigate.dds") &&
                pictures.count("particles.dds"));
    ASSERT_TRUE(sounds.count("data/sounds/weapons/smartbomb.ogg") && sounds.count("data/sounds/ecmshock.ogg"));
    ASSERT_TRUE(configs.count("engine_trail_blue") && configs.count("hulk_smoke") && configs.count("exp_small_fire") &&
                configs.count("plume") && configs.count("damage_sprite_sparks"));
    ASSERT_TRUE(tableNames.count("engine_debris") && tableNames.count("hulk_emmiter_bluesparks"));
    ASSERT_TRUE(explosions.count("exp_frigate"));
    ASSERT_TRUE(renderTargets.count("rt_ship"));

    for (const auto& [name, where] : pictures) {
        const bool path = name.find('/') != std::string::npos;
        EXPECT_TRUE(path ? fs::exists(game / name) : s_bitmaps.count(name) > 0)
            << "picture " << name << " (" << where << ") is not in the built game";
    }
    for (const auto& [name, where] : sounds) {
        const bool path = name.find('/') != std::string::npos;
        EXPECT_TRUE(path ? soundPaths.count(name) > 0 : soundNames.count(name) > 0)
            << "sound " << name << " (" << where << ") is not in the built game";
    }
    for (const auto& [name, where] : configs)
        EXPECT_TRUE(builtConfigs.count(name)) << "particle config " << name << " (" << where << ") is not in the built game";
    for (const auto& [name, where] : explosions)
        EXPECT_TRUE(builtExplosions.count(name)) << "explosion " << name << " (" << where << ") is not in the built game";
    ClearExplosionConfigs();
    ClearParticleConfigs();
}

TEST_F(EffectContent, EveryHullCarriesItsEffectLines)
{
    ASSERT_GE(SIM_ShipHull::GetList().size(), 6u);
    int hulkEmitters = 0;
    for (const SIM_ShipHull* hull : SIM_ShipHull::GetList()) {
        SCOPED_TRACE(hull->GetName());
        EXPECT_FALSE(hull->GetEngineGlows().empty());
        EXPECT_FALSE(hull->GetContrails().empty());
        EXPECT_FALSE(hull->GetRunningLights().empty());
        EXPECT_FALSE(hull->GetHulkTexture().empty());
        if (hull->GetClass() != SIM_ShipHull::FIGHTER) {
            EXPECT_FALSE(hull->GetHulks().empty());
        }
        bool damage = false;
        for (const SIM_ShipHull::Target& t : hull->GetTargets())
            damage = damage || t.hasRect;
        EXPECT_TRUE(damage) << "no damage location with a patch";
        for (const std::string& line : hull->GetHulks()) {
            SIM_HulkLine piece;
            ASSERT_TRUE(SIM_HulkLine::Parse(line, piece)) << line;
            hulkEmitters += static_cast<int>(piece.emitters.size());
        }
    }
    EXPECT_GT(hulkEmitters, 0) << "the hulks' smoke and sparks are read from their lines";
    for (const SIM_Race* race : SIM_Race::GetList())
        EXPECT_GT(race->GetDebrisEndUV(), race->GetDebrisStartUV()) << race->GetName();
}

// A band is drawn under its hull: only where the hull's picture is open
// does it show, so the picture must be open along the whole band, and the
// band, drawn at its angle, must lie along the line its points give.
TEST_F(EffectContent, EveryStructuralBandRunsOverOpenSpaceInItsHullsPicture)
{
    int bands = 0;
    for (const SIM_ShipHull* hull : BandedHulls()) {
        SCOPED_TRACE(hull->GetName());
        TextureData picture;
        std::vector<uint8_t> rgba;
        ASSERT_NO_FATAL_FAILURE(ReadPicture(*hull, picture, rgba));
        for (const SIM_ShipHull::Band& band : hull->GetBands()) {
            ++bands;
            const float ax = (band.x1 + 0.5f) * picture.width, ay = (band.y1 + 0.5f) * picture.height;
            const float bx = (band.x2 + 0.5f) * picture.width, by = (band.y2 + 0.5f) * picture.height;
            const float heading = std::atan2(by - ay, bx - ax) * 57.29578f;
            const float off = std::fabs(std::remainder(heading - band.angle, 180.0f));
            EXPECT_LT(off, 1.0f) << "drawn at " << band.angle << " degrees along a line at " << heading;
            // Its line and, a fifth of its width to either side, the edges
            // of its bright core.
            const float length = std::hypot(bx - ax, by - ay);
            const float side = 0.2f * band.width * picture.width;
            const float nx = -(by - ay) / length * side, ny = (bx - ax) / length * side;
            constexpr int kSamples = 64;
            int open = 0, whole = 0, samples = 0;
            for (int i = 0; i < kSamples; ++i)
                for (int across = -1; across <= 1; ++across, ++samples) {
                    const float t = (i + 0.5f) / kSamples;
                    const int x = static_cast<int>(ax + (bx - ax) * t + nx * across);
                    const int y = static_cast<int>(ay + (by - ay) * t + ny * across);
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.width && y < picture.height) << x << "," << y;
                    const uint8_t alpha = rgba[(static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4 + 3];
                    open += alpha < 128 ? 1 : 0;
                    whole += alpha == 255 ? 1 : 0;
                }
            EXPECT_EQ(whole, 0) << "the picture hides the band somewhere along it";
            EXPECT_GE(open * 10, samples * 9) << "the band runs over open space";
        }
    }
    EXPECT_GT(bands, 0) << "a shipped hull is held together by bands";
}

// Cutting a hull open for its bands must leave every slot, turret and aim
// point on the hull: a turret over the gap floats, a slot shows over nothing
// in the designer and shots land on empty space.
TEST_F(EffectContent, EverySlotTurretAndTargetOfABandedHullLiesOnItsOpaquePicture)
{
    int points = 0;
    for (const SIM_ShipHull* hull : BandedHulls()) {
        SCOPED_TRACE(hull->GetName());
        TextureData picture;
        std::vector<uint8_t> rgba;
        ASSERT_NO_FATAL_FAILURE(ReadPicture(*hull, picture, rgba));
        // Hull offsets back to picture pixels; the hull file scales slot and
        // target heights by the width, turret heights by the height.
        const auto expectOpaque = [&](const char* what, float x, float y, float ySpan) {
            ++points;
            const float fx = (x / hull->GetWidth() + 0.5f) * picture.width;
            const float fy = (y / ySpan + 0.5f) * picture.height;
            const int px = static_cast<int>(std::floor(fx)), py = static_cast<int>(std::floor(fy));
            const float fileX = fx * 256.0f / picture.width, fileY = fy * 256.0f / picture.height;
            ASSERT_TRUE(px >= 0 && py >= 0 && px < picture.width && py < picture.height) << what << " " << fileX << "," << fileY;
            const uint8_t alpha = rgba[(static_cast<size_t>(py) * picture.width + static_cast<size_t>(px)) * 4 + 3];
            EXPECT_EQ(alpha, 255) << what << " at " << fileX << "," << fileY;
        };
        for (const SIM_ShipHull::Slot& slot : hull->GetSlots()) {
            expectOpaque("slot", slot.x, slot.y, hull->GetWidth());
            for (const SIM_ShipHull::Point& p : slot.turretPoints)
                expectOpaque("turret", p.x, p.y, hull->GetHeight());
        }
        for (const SIM_ShipHull::Target& t : hull->GetTargets()) {
            expectOpaque("target", t.x, t.y, hull->GetWidth());
            for (const SIM_ShipHull::Point& p : t.extraPoints)
                expectOpaque("target point", p.x, p.y, hull->GetWidth());
        }
    }
    EXPECT_GT(points, 0) << "a banded hull has slots and targets";
}

} // namespace
