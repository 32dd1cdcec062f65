// The shipped content, loaded the way the game loads it: everything must load
// without an error line, every design must be valid, and every scenario's AI
// fleets must resolve within the scenario's limits. Pictures and sounds the
// content names must exist in the built game folder; those the generator does
// not draw yet are printed as warnings.
#include "app/MusicTracks.h"
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_FleetLimits.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "sim/SIM_ShipOrders.h"
#include "sim/SIM_SurvivalMode.h"
#include "sim/SIM_Unlockable.h"
#include "sim/modules/SIM_ModuleFactory.h"
#include "sim/modules/SIM_StaticModule.h"
#include "support/TempDir.h"

#include "ModuleEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <map>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ContentCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_user = new TempDir;
        s_cwd = new ScopedChdir(QLM_GAME_DIR);
        APP_UserFolders::GetInstance().Create(s_user->Path());
        GDebugLog::GetInstance().Open(s_user->Path());
        s_errorsBefore = GDebugLog::GetInstance().GetErrorCount();
        SIM_Scenario::LoadAll();
        SIM_BehaviourType::LoadAll();
        SIM_ShipNameGenerator::GetInstance().LoadAll();
        SIM_Race::LoadAll();
        SIM_ShipModuleType::LoadAll();
        SIM_ShipHull::LoadAll();
        SIM_ShipDesign::LoadAll();
        s_loadErrors = GDebugLog::GetInstance().GetErrorCount() - s_errorsBefore;
    }

    static void TearDownTestSuite()
    {
        SIM_ShipDesign::FreeAll();
        SIM_ShipHull::FreeAll();
        SIM_ShipModuleType::FreeAll();
        SIM_Race::FreeAll();
        SIM_Scenario::FreeAll();
        SIM_BehaviourType::FreeAll();
        GDebugLog::GetInstance().Close();
        delete s_cwd;
        delete s_user;
    }

    // Every file name below data/bitmaps (textures are found by name in any sub-folder).
    static std::set<std::string> BitmapNames()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator("data/bitmaps"))
            if (entry.is_regular_file())
                names.insert(entry.path().filename().string());
        return names;
    }

    static TempDir* s_user;
    static ScopedChdir* s_cwd;
    static int s_errorsBefore;
    static int s_loadErrors;
};

TempDir* ContentCheck::s_user = nullptr;
ScopedChdir* ContentCheck::s_cwd = nullptr;
int ContentCheck::s_errorsBefore = 0;
int ContentCheck::s_loadErrors = 0;

} // namespace

TEST_F(ContentCheck, EverythingLoadsWithoutAnErrorLine)
{
    EXPECT_EQ(s_loadErrors, 0) << s_user->Read("debug/errors.txt");
    EXPECT_GE(SIM_Race::GetList().size(), 2u);
    EXPECT_NE(SIM_Race::Find("federation"), nullptr);
    EXPECT_GE(SIM_ShipHull::GetList().size(), 6u);
    EXPECT_FALSE(SIM_ShipModuleType::GetList().empty());
    EXPECT_FALSE(SIM_ShipDesign::GetList().empty());
    for (const char* name : {"tutorial1", "scenario1", "scenario2"})
        EXPECT_NE(SIM_Scenario::FindByName(name), nullptr) << name;
}

TEST_F(ContentCheck, EveryDesignIsValid)
{
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
        EXPECT_TRUE(design->IsValid()) << design->GetName() << " (" << design->GetFileName() << ")";
        EXPECT_NE(design->GetHull(), nullptr) << design->GetName();
    }
}

TEST_F(ContentCheck, EveryScenarioFleetResolvesWithinItsLimits)
{
    int errors = GDebugLog::GetInstance().GetErrorCount();
    for (SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        if (scenario->GetType() == 1)
            continue; // survival fleets come wave by wave
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            scenario->SetDifficulty(difficulty);
            std::string path = scenario->GetEnemyFleetPath();
            SCOPED_TRACE(scenario->GetName() + " " + path);
            ASSERT_TRUE(FileExists(path));
            SIM_DeployedFleet fleet;
            ASSERT_TRUE(fleet.Load(path, scenario, false));
            EXPECT_GT(fleet.GetTotalShips(), 0);
            for (const auto& ship : fleet.GetShips()) {
                EXPECT_NE(SIM_ShipDesign::Find(ship->design), nullptr) << ship->design;
            }
            if (scenario->GetFleetCostLimit() > 0) {
                EXPECT_LE(fleet.GetTotalCost(), static_cast<float>(scenario->GetFleetCostLimit()));
            }
            EXPECT_FALSE(fleet.ExceedsSupplyLimits(scenario));
            EXPECT_FALSE(fleet.HasDisabledModules(scenario));
        }
        scenario->SetDifficulty(0);
    }
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errors) << s_user->Read("debug/errors.txt");
}

// Every class of module our content offers flies in some AI fleet (a
// survival wave counts: the hard skirmish fleets are kept beatable, and the
// cruisers that carry the rarer modules come in the later waves), and every
// module of those fleets is built by the factory as its own class: nothing is
// left to a do-nothing stand-in, so a battle against our fleets exercises
// every class the player can buy.
TEST_F(ContentCheck, TheAIFleetsFlyEveryModuleClassAndTheFactoryBuildsEach)
{
    std::set<std::string> offered;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
        if (type->GetConfigFloat("hidden", 0.0f) <= 0.0f)
            offered.insert(type->GetClassName());
    EXPECT_GE(offered.size(), 25u);

    std::vector<std::pair<SIM_Scenario*, std::string>> fleets; // every AI fleet file with its scenario
    for (SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        if (scenario->GetType() == SIM_Scenario::SURVIVAL) {
            SIM_SurvivalMode& survival = SIM_SurvivalMode::GetInstance();
            ASSERT_TRUE(survival.LoadWaves(scenario->GetSurvivalWavesPath())) << scenario->GetName();
            for (const SIM_SurvivalMode::Wave& wave : survival.GetWaves())
                fleets.emplace_back(scenario, scenario->GetEnemyFleetPath(wave.name));
            continue;
        }
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            scenario->SetDifficulty(difficulty);
            fleets.emplace_back(scenario, scenario->GetEnemyFleetPath());
        }
        scenario->SetDifficulty(0);
    }

    std::map<std::string, std::string> flownBy; // class -> a fleet file that flies it
    SIM_ShipOrders orders;
    for (const auto& [scenario, path] : fleets) {
        SIM_DeployedFleet fleet;
        ASSERT_TRUE(fleet.Load(path, scenario, false)) << path;
        for (const auto& ship : fleet.GetShips()) {
            const SIM_ShipDesign* design = SIM_ShipDesign::Find(ship->design);
            ASSERT_NE(design, nullptr) << ship->design;
            for (const SIM_ShipDesign::FittedModule& fitted : design->GetModules()) {
                if (!fitted.moduleType)
                    continue;
                const std::string& cls = fitted.moduleType->GetClassName();
                if (flownBy.count(cls))
                    continue;
                SIM_ModuleFactory::Built built = SIM_ModuleFactory::Create(fitted.moduleType, &orders);
                ASSERT_NE(built.module, nullptr) << cls << " of " << design->GetName();
                const SIM_ShipModule& module = *built.module;
                EXPECT_NE(typeid(module), typeid(SIM_StaticModule)) << cls << " is a stand-in";
                flownBy[cls] = path;
            }
        }
    }
    for (const std::string& cls : offered)
        EXPECT_TRUE(flownBy.count(cls)) << "no AI fleet flies a " << cls;
}

// ---- what a new player owns and what the shop sells ----

namespace {

bool RaceLocked(const std::string& race)
{
    const SIM_Race* r = SIM_Race::Find(race, false);
    return r && r->IsLocked();
}

// Locked for a new player: lockable itself, or a hull of a race still for sale.
bool HullLocked(const SIM_ShipHull* hull)
{
    return hull->GetUnlockable()->IsLockable() || RaceLocked(hull->GetRaceName());
}

// The sample deployments' own scenario; "deployed" (the default one) has none.
SIM_Scenario* ScenarioNamed(const std::string& name)
{
    for (SIM_Scenario* scenario : SIM_Scenario::GetList())
        if (scenario->GetName() == name)
            return scenario;
    return nullptr;
}

std::string SampleDeployment(const std::string& scenario)
{
    return "data/sample deployment/" + scenario + ".txt";
}

} // namespace

TEST_F(ContentCheck, EveryLockableItemHasACostAndStartsLocked)
{
    int modules = 0, hulls = 0, races = 0;
    for (const SIM_Unlockable* item : SIM_Unlockable::GetList()) {
        if (!item->IsLockable())
            continue;
        EXPECT_GT(item->GetUnlockCost(), 0) << item->GetName();
        EXPECT_TRUE(item->IsLocked()) << item->GetName(); // the user folder is new
        modules += item->GetKind() == SIM_Unlockable::MODULE_TYPE;
        hulls += item->GetKind() == SIM_Unlockable::HULL;
        races += item->GetKind() == SIM_Unlockable::RACE;
    }
    // Every tab of the shop has something to sell.
    EXPECT_GE(modules, 20);
    EXPECT_GE(hulls, 1);
    EXPECT_GE(races, 1);
}

// The sample deployments (the tutorial's among them) fly only what a new
// player owns, so a first battle needs no purchase.
TEST_F(ContentCheck, SampleDeploymentsUseOnlyWhatANewPlayerOwns)
{
    int files = 0;
    for (const auto& entry : fs::directory_iterator("data/sample deployment")) {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        const std::string stem = entry.path().stem().string();
        SIM_DeployedFleet fleet;
        ASSERT_TRUE(fleet.Load(entry.path().string(), ScenarioNamed(stem), true)) << entry.path();
        ASSERT_GT(fleet.GetTotalShips(), 0) << entry.path();
        for (const auto& ship : fleet.GetShips()) {
            const SIM_ShipDesign* design = SIM_ShipDesign::Find(ship->design);
            ASSERT_NE(design, nullptr) << ship->design;
            EXPECT_FALSE(HullLocked(design->GetHull())) << stem << ": " << design->GetHull()->GetName();
            for (const SIM_ShipDesign::FittedModule& fitted : design->GetModules())
                if (fitted.moduleType) {
                    EXPECT_FALSE(fitted.moduleType->GetUnlockable()->IsLockable())
                        << stem << ": " << design->GetName() << " fits " << fitted.moduleType->GetName();
                }
        }
    }
    EXPECT_GE(files, 6);
    EXPECT_TRUE(fs::exists(SampleDeployment("tutorial1")));
}

// A win pays the budget the player's fleet leaves unspent, once per scenario
// and difficulty. With the sample deployments, a new player who wins the
// tutorial and the first skirmish can buy something in every tab, and after
// that every win or two buys something new (cheapest first) until the shop
// is empty.
TEST_F(ContentCheck, WinsBuySomethingInEveryTabAfterTwoAndSomethingNewEveryWinOrTwo)
{
    // The order the scenario list offers them: the first two open from the
    // start, the rest after the first skirmish; easy first, then medium. A
    // tutorial offers no difficulty: it is won on easy only, so the road
    // holds nine wins.
    const std::vector<std::string> road = {"tutorial1", "scenario1", "supply1", "nebula1", "scenario2"};
    std::vector<int> pay;
    for (int round = 0; round < 2; ++round)
        for (const std::string& name : road) {
            SIM_Scenario* scenario = ScenarioNamed(name);
            ASSERT_NE(scenario, nullptr) << name;
            if (round > 0 && scenario->GetType() == SIM_Scenario::TUTORIAL)
                continue;
            SIM_DeployedFleet fleet;
            ASSERT_TRUE(fleet.Load(SampleDeployment(name), scenario, true)) << name;
            pay.push_back(scenario->GetFleetCostLimit() - static_cast<int>(fleet.GetTotalCost()));
            EXPECT_GT(pay.back(), 0) << name;
        }

    struct Item {
        const SIM_Unlockable* unlock;
        std::string race; // a hull's race, which must be bought first
    };
    std::vector<Item> forSale;
    for (const SIM_Unlockable* item : SIM_Unlockable::GetList()) {
        if (!item->IsLockable())
            continue;
        std::string race;
        if (item->GetKind() == SIM_Unlockable::HULL)
            race = static_cast<const SIM_ShipHull*>(item->GetOwner())->GetRaceName();
        forSale.push_back({item, race});
    }
    std::sort(forSale.begin(), forSale.end(),
              [](const Item& a, const Item& b) { return a.unlock->GetUnlockCost() < b.unlock->GetUnlockCost(); });

    const int afterTwo = pay[0] + pay[1];
    for (int kind : {SIM_Unlockable::MODULE_TYPE, SIM_Unlockable::HULL, SIM_Unlockable::RACE}) {
        const bool affordable = std::any_of(forSale.begin(), forSale.end(), [&](const Item& i) {
            return i.unlock->GetKind() == kind && i.unlock->GetUnlockCost() <= afterTwo && !RaceLocked(i.race);
        });
        EXPECT_TRUE(affordable) << "tab " << kind << ": nothing for " << afterTwo << " points";
    }

    // Buys the cheapest affordable item after every win; returns what was bought.
    auto shopAlong = [&](const std::vector<int>& wins, const std::string& player) {
        std::set<std::string> bought;
        int points = 0, winsWithoutPurchase = 0;
        for (size_t win = 0; win < wins.size() && bought.size() < forSale.size(); ++win) {
            points += wins[win];
            bool boughtSomething = true;
            const size_t before = bought.size();
            while (boughtSomething) {
                boughtSomething = false;
                for (const Item& item : forSale) {
                    const bool raceOwned = item.race.empty() || !RaceLocked(item.race) || bought.count(item.race);
                    if (bought.count(item.unlock->GetName()) || !raceOwned || item.unlock->GetUnlockCost() > points)
                        continue;
                    points -= item.unlock->GetUnlockCost();
                    bought.insert(item.unlock->GetName());
                    boughtSomething = true;
                    break;
                }
            }
            winsWithoutPurchase = bought.size() > before ? 0 : winsWithoutPurchase + 1;
            EXPECT_LT(winsWithoutPurchase, 2)
                << player << ": wins " << win << " and " << win + 1 << " bought nothing new at " << points;
        }
        return bought;
    };
    const std::set<std::string> bought = shopAlong(pay, "sample deployments");
    // Not all at once: the shop lasts beyond the first few wins.
    EXPECT_EQ(pay.size(), 9u);
    EXPECT_LT(bought.size(), forSale.size()) << "nine wins bought the whole shop";

    // A newcomer who fills every fleet up to the cost limit keeps about 100
    // points a win (299 over the tutorial and two skirmishes, as tried). The
    // first win or two still buys something, and every later win or two the
    // next, along the same nine wins.
    const std::vector<int> filled(pay.size(), 100);
    const std::set<std::string> filledBought = shopAlong(filled, "fleets filled to the limit");
    EXPECT_GE(filledBought.size(), 4u);
    EXPECT_LE(forSale.front().unlock->GetUnlockCost(), 200);
}

// Each module class has pictures of its own and each size its own mark: no
// two module types of different classes or sizes share an icon name, and no
// two of different classes share an icon's picture either.
TEST_F(ContentCheck, ModuleIconsTellClassesAndSizesApart)
{
    std::map<std::string, const SIM_ShipModuleType*> byIcon;
    std::map<std::string, const SIM_ShipModuleType*> byPicture;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        if (!type->IsVisible())
            continue;
        const std::string& icon = type->GetIconName();
        EXPECT_NE(icon, "turret") << type->GetName() << " borrows the race's turret picture";
        auto [named, fresh] = byIcon.emplace(icon, type);
        if (!fresh) {
            EXPECT_EQ(named->second->GetClassName(), type->GetClassName())
                << type->GetName() << " and " << named->second->GetName() << " share " << icon;
            EXPECT_EQ(named->second->GetSize(), type->GetSize())
                << type->GetName() << " and " << named->second->GetName() << " share " << icon;
            continue;
        }
        std::ifstream in("data/bitmaps/icons/" + icon, std::ios::binary);
        ASSERT_TRUE(in) << icon;
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto [drawn, unique] = byPicture.emplace(bytes.str(), type);
        EXPECT_TRUE(unique || drawn->second->GetClassName() == type->GetClassName())
            << icon << " draws the same picture as " << drawn->second->GetIconName();
    }
    EXPECT_GE(byIcon.size(), 60u);
}

// A text a content file names for the screens (a name, a description, a
// tooltip, a message) is a key of a string table: the player never reads the
// raw key. Plain texts (a design's own name) are not keys and pass.
TEST_F(ContentCheck, EveryTextKeyTheContentNamesHasAText)
{
    GHashTable table;
    table.LoadSection("data/strings.ini", false);
    table.LoadSection("campaign/data/campaign_strings.txt", true);
    ASSERT_GT(table.GetRecordCount(), 1000u);
    const std::set<std::string> textFields = {"guiname", "description", "tooltip", "message", "title"};
    const auto isTextField = [&](std::string key) {
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto endsWith = [&](const std::string& tail) {
            return key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
        };
        return textFields.count(key) > 0 || endsWith("_tooltip") || endsWith("_message");
    };
    const auto isKey = [](const std::string& v) {
        return v.size() > 2 && std::isupper(static_cast<unsigned char>(v[0])) && v.find('_') != std::string::npos &&
               std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; });
    };
    int named = 0;
    std::set<std::string> facilityKeys;
    for (const char* root : {"data", "campaign/data"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file() || (ext != ".txt" && ext != ".ini") || file == "strings.ini" ||
                file == "campaign_strings.txt")
                continue;
            std::string text;
            ASSERT_TRUE(ReadWholeFile(entry.path().string(), text)) << entry.path();
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                const size_t eq = line.find('=');
                if (eq == std::string::npos || line.empty() || line[0] == ';' || line[0] == '[')
                    continue;
                const std::string key = TrimWhitespace(line.substr(0, eq));
                std::string value = TrimWhitespace(line.substr(eq + 1));
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                if (!isTextField(key) || !isKey(value))
                    continue;
                ++named;
                if (entry.path().parent_path().filename() == "facilities")
                    facilityKeys.insert(value);
                EXPECT_NE(std::string(table.Lookup(value.c_str())), "")
                    << entry.path().string() << ": " << key << " = " << value << " has no text";
            }
        }
    }
    // The modules' names and descriptions alone are well over a hundred.
    EXPECT_GE(named, 150);
    // Each facility's name and the description its tooltip shows.
    EXPECT_EQ(facilityKeys.size(), 12u);
}

TEST_F(ContentCheck, PicturesTheContentNamesExist)
{
    std::set<std::string> have = BitmapNames();
    std::set<std::string> wanted;
    for (const SIM_ShipHull* hull : SIM_ShipHull::GetList())
        wanted.insert(hull->GetSprite());
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList())
        // "turret" means the race's own turret picture, checked with the races
        if (!type->GetIconName().empty() && type->GetIconName() != "turret")
            wanted.insert(type->GetIconName());
    for (const SIM_Race* race : SIM_Race::GetList()) {
        if (!race->GetLogo().empty())
            wanted.insert(race->GetLogo());
        for (const auto& turret : race->GetTurrets())
            if (!turret.texture.empty())
                wanted.insert(turret.texture);
    }
    int missing = 0;
    for (const std::string& name : wanted) {
        if (have.count(name))
            continue;
        ++missing;
        std::cout << "warning: the generator does not draw " << name << " yet\n";
    }
    std::cout << wanted.size() - missing << " of " << wanted.size() << " named pictures are drawn\n";
    // The fonts and the interface art are always there.
    EXPECT_TRUE(have.count("zekton16.dds"));
    EXPECT_TRUE(have.count("cwfont20.dds"));
}

TEST_F(ContentCheck, SoundsTheGameNamesExist)
{
    for (const char* sound : {"data/sounds/cruiser_engine_drone.ogg",
                              "data/sounds/fighter_engine_drone.ogg", "data/sounds/explosion_impact_cruiser4.ogg",
                              "data/sounds/explosion_impact_frigate2.ogg", "data/sounds/explosion_impact_fighter1.ogg",
                              "data/sounds/explosion_destruction_cruiser2.ogg",
                              "data/sounds/explosion_destruction_frigate2.ogg",
                              "data/sounds/explosion_destruction_fighter3.ogg"})
        EXPECT_TRUE(FileExists(sound)) << sound;
    // Music: every track a screen or a race names (scenarios name none).
    std::set<std::string> music(std::begin(MusicTracks::kScreenTracks), std::end(MusicTracks::kScreenTracks));
    for (const SIM_Race* race : SIM_Race::GetList()) {
        EXPECT_FALSE(race->GetMusic().empty()) << race->GetName() << " names no music";
        music.insert(race->GetMusic());
    }
    EXPECT_GE(music.size(), 6u); // two races' themes besides the four screen tracks
    for (const std::string& name : music)
        EXPECT_TRUE(FileExists("data/sounds/music/" + name)) << name;
    // Weapons name their firing sounds by path.
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        std::string sound = type->GetConfigString("sound");
        if (!sound.empty()) {
            EXPECT_TRUE(FileExists(sound)) << type->GetName() << ": " << sound;
        }
    }
}

// ---- battle effects: their pictures, sounds and every damage-location kind ----

TEST_F(ContentCheck, BattleEffectPicturesAndSoundsExist)
{
    std::set<std::string> have = BitmapNames();
    std::set<std::string> wanted = {"particles.dds",   "shield_blast2.dds", "shield_scroll.dds", "bullets.dds",
                                    "missile.dds",     "shield_impact.dds", "shield_collapse.dds"};
    for (const SIM_Race* race : SIM_Race::GetList())
        wanted.insert(race->GetShield());
    // What guns and missiles show in flight.
    wanted.insert({"missile_flare.dds", "contrails.dds", "plasma.dds"});
    EXPECT_TRUE(FileExists("data/particleconfigs/fragmented_plasma_torpedo.txt")) << "a fragmented torpedo's trail";
    // The space around battles: rocks, stars, every scenario's terrain
    // pictures and shader; at least two scenarios bring shaders of their own.
    wanted.insert({"asteroids.dds", "star.dds"});
    std::set<std::string> shaders;
    for (const SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        for (const std::string& line : scenario->GetTerrainLines()) {
            std::string field = line;
            for (int i = 0; i < 3; ++i)
                field.erase(0, field.find(',') + 1);
            wanted.insert(field.substr(0, field.find(',')));
        }
        if (!scenario->GetShader().empty()) {
            shaders.insert(scenario->GetShader());
            EXPECT_TRUE(FileExists(scenario->GetShader() + ".frag")) << scenario->GetShader();
        }
    }
    EXPECT_GE(shaders.size(), 2u);
    for (const char* effect : {"shader", "motionblur", "depth", "stencil", "nebulalightning"})
        EXPECT_TRUE(FileExists(std::string("data/shaders/") + effect + ".fx.frag")) << effect;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        if (*type->GetConfigString("blasttexture"))
            wanted.insert(type->GetConfigString("blasttexture"));
    }
    for (const std::string& name : wanted)
        EXPECT_TRUE(have.count(name)) << name;
    EXPECT_TRUE(FileExists("data/sounds/shields_fail.ogg"));
    // Damage locations name an emitter kind the ship visual knows.
    for (const SIM_ShipHull* hull : SIM_ShipHull::GetList())
        for (const SIM_ShipHull::Target& target : hull->GetTargets())
            if (target.named) {
                EXPECT_TRUE(target.name == "SHIP_EMMITER_LARGE" || target.name == "SHIP_EMMITER_SMALL" ||
                            target.name == "SHIP_EMMITER_THIN")
                    << hull->GetName() << ": " << target.name;
            }
}

// The deployment screen offers each scenario's sample fleet: it must be one
// the player may fight with. A survival scenario's every wave must arrive.
TEST_F(ContentCheck, SampleFleetsFitTheirScenariosAndEverySurvivalWaveLoads)
{
    int samples = 0, waves = 0;
    for (SIM_Scenario* scenario : SIM_Scenario::GetList()) {
        SCOPED_TRACE(scenario->GetName());
        const std::string sample = "data/sample deployment/" + scenario->GetName() + ".txt";
        if (std::filesystem::exists(sample)) {
            SIM_DeployedFleet fleet;
            ASSERT_TRUE(fleet.Load(sample, scenario, true));
            const SIM_FleetLimits limits(*scenario, fleet);
            EXPECT_FALSE(limits.IsTooExpensive());
            EXPECT_FALSE(limits.HasTooManyPilots());
            ++samples;
        }
        if (scenario->GetType() != SIM_Scenario::SURVIVAL)
            continue;
        SIM_SurvivalMode& survival = SIM_SurvivalMode::GetInstance();
        ASSERT_TRUE(survival.LoadWaves(scenario->GetSurvivalWavesPath()));
        std::set<std::string> read = {std::filesystem::path(scenario->GetSurvivalWavesPath()).filename().string()};
        for (const SIM_SurvivalMode::Wave& wave : survival.GetWaves()) {
            SIM_DeployedFleet fleet;
            EXPECT_TRUE(fleet.Load(scenario->GetEnemyFleetPath(wave.name), scenario, false)) << wave.name;
            EXPECT_GT(fleet.GetTotalShips(), 0) << wave.name;
            read.insert(wave.name);
            ++waves;
        }
        // Survival opens on its first wave whatever the difficulty: its
        // folder (as the repository holds it) has the waves and nothing that
        // is never read.
        const std::filesystem::path folder = std::filesystem::path(QLM_SOURCE_DIR) /
                                             std::filesystem::path(scenario->GetSurvivalWavesPath()).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(read.count(entry.path().filename().string())) << entry.path() << " is never read";
    }
    EXPECT_GE(samples, 5);
    EXPECT_GE(waves, 3);
}

// ---- what every module does in battle ----

// Every shipped module is held to what its text promises, in what a player
// sees: each figure comes from running the battle's own code on the module
// (and on ships of the shipped designs where the ship matters), so a number
// in a module file that stops doing its job fails here, whatever its key
// says. Kinds whose job is damage are held to it by the module table's
// check (tools.module_worth); a new kind must be placed in one or the other.
TEST_F(ContentCheck, EveryModuleDoesWhatItsTextSays)
{
    const SIM_ShipDesign* heaviestFighter = ModuleEffect::HeaviestDesign(SIM_ShipHull::FIGHTER);
    const SIM_ShipDesign* heaviestFrigate = ModuleEffect::HeaviestDesign(SIM_ShipHull::FRIGATE);
    const SIM_ShipDesign* heaviestCruiser = ModuleEffect::HeaviestDesign(SIM_ShipHull::CRUISER);
    ASSERT_TRUE(heaviestFighter && heaviestFrigate && heaviestCruiser);
    const float shock = ModuleEffect::StrongestShockPower();
    const float unshielded = ModuleEffect::ShockShareUnshielded(shock);
    ASSERT_GT(unshielded, 0.0f);

    // Each kind's promise as a test on the figures measured: whether it
    // holds, and the figures (printed for every module, told when it fails).
    struct Kind {
        const char* promise;
        std::function<bool(const SIM_ShipModuleType&)> is;
        std::function<std::pair<bool, std::string>(const SIM_ShipModuleType&)> measure;
    };
    const auto ofClass = [](const char* cls) {
        return [cls](const SIM_ShipModuleType& t) { return t.GetClassName() == cls; };
    };
    const auto say = [](bool ok, const std::string& figures) { return std::make_pair(ok, figures); };
    const std::vector<Kind> kinds = {
        {"a cloak hides its ship for seconds, and is not back before it has been seen a while",
         ofClass("SIM_CamoflageShieldModule"),
         [&](const SIM_ShipModuleType& t) {
             const ModuleEffect::Cloak c = ModuleEffect::MeasureCloak(t);
             // A minute, as the measure steps it in 16 ms frames.
             return say(c.hiddenSeconds >= 5.0f && c.hiddenSeconds <= 30.0f &&
                            c.rechargeSeconds >= c.hiddenSeconds && c.rechargeSeconds <= 60.02f,
                        "hidden " + std::to_string(c.hiddenSeconds) + " s, full again after " +
                            std::to_string(c.rechargeSeconds) + " s");
         }},
        {"one ECM shield turns away at least a quarter of the strongest shocks, but not all",
         ofClass("SIM_ECMShieldModule"),
         [&](const SIM_ShipModuleType& t) {
             const float share = ModuleEffect::ShockShareWithShield(t, shock);
             return say(share <= 0.75f * unshielded && share >= 0.25f * unshielded,
                        std::to_string(share) + " of shocks of " + std::to_string(shock) + " land, " +
                            std::to_string(unshielded) + " without it");
         }},
        {"an ECM shock or ECM missile stuns an unshielded ship at least a third of the time, for a second or more",
         [](const SIM_ShipModuleType& t) {
             return t.GetClassName() == "SIM_ECMShockModule" || std::string(t.GetConfigString("warhead")) == "ECMSHOCK";
         },
         [&](const SIM_ShipModuleType& t) {
             const float share = ModuleEffect::ShockShareUnshielded(t.GetConfigFloat("ecm_strength", 0.0f));
             const float seconds = t.GetConfigFloat("shock_duration", 0.0f) / 1000.0f;
             return say(share >= 0.33f && seconds >= 1.0f,
                        std::to_string(share) + " land, for " + std::to_string(seconds) + " s");
         }},
        {"a radiation hit burns for two seconds or more, half to three times the hit's own damage, as the designer "
         "says",
         [](const SIM_ShipModuleType& t) { return ModuleEffect::HasRadiation(t); },
         [&](const SIM_ShipModuleType& t) {
             const ModuleEffect::Burn b = ModuleEffect::MeasureBurn(t);
             const float hit = t.GetConfigFloat("damage", 0.0f);
             const bool told = std::fabs(t.GetFigure("radiation_burn") - b.total) < 0.05f;
             return say(b.seconds >= 2.0f && b.total >= 0.5f * hit && b.total <= 3.0f * hit && told,
                        std::to_string(b.total) + " burnt in " + std::to_string(b.steps) + " thinks (" +
                            std::to_string(b.seconds) + " s), the hit does " + std::to_string(hit));
         }},
        {"a tractor slows a held frigate visibly (a cruiser's tractor a held cruiser too) and stops a fighter",
         ofClass("SIM_TractorModule"),
         [&](const SIM_ShipModuleType& t) {
             const float frigate = ModuleEffect::SpeedKeptHeld(t, *heaviestFrigate);
             const float fighter = ModuleEffect::SpeedKeptHeld(t, *heaviestFighter);
             const float cruiser = ModuleEffect::SpeedKeptHeld(t, *heaviestCruiser);
             const bool cruiserFelt = t.GetSize() != SIM_ShipModuleType::CRUISER || cruiser <= 0.9f;
             return say(frigate <= 0.85f && fighter <= 0.1f && cruiserFelt,
                        "held, the heaviest frigate keeps " + std::to_string(frigate) + " of its speed, fighter " +
                            std::to_string(fighter) + ", cruiser " + std::to_string(cruiser));
         }},
        {"one limpet weighs the heaviest fighter down by a fifth or more",
         ofClass("SIM_LimpetLauncher"),
         [&](const SIM_ShipModuleType& t) {
             const float kept = ModuleEffect::SpeedKeptWithLimpet(t, *heaviestFighter);
             return say(kept <= 0.8f, "the heaviest fighter keeps " + std::to_string(kept) + " of its speed");
         }},
        {"a shield generator fills from empty within ten seconds to two minutes",
         ofClass("SIM_ShieldModule"),
         [&](const SIM_ShipModuleType& t) {
             const float seconds = ModuleEffect::ShieldFillSeconds(t);
             return say(seconds >= 10.0f && seconds <= 120.0f, "full after " + std::to_string(seconds) + " s");
         }},
    };
    // Judged by their damage, reach or missiles stopped in tools.module_worth,
    // or a value the ship reads as it is (armour, thrust, power, crew).
    const std::set<std::string> judgedElsewhere = {
        "SIM_ArmourModule",       "SIM_BeamWeaponModule",    "SIM_BulletWeaponModule", "SIM_CarrierModule",
        "SIM_CrewModule",         "SIM_ECMBeamModule",       "SIM_EngineModule",       "SIM_KineticWeapon",
        "SIM_LightningGunModule", "SIM_MissileModule",       "SIM_PDScannerModule",    "SIM_PlasmaLauncherModule",
        "SIM_PointDefenseModule", "SIM_PowerModule",         "SIM_RepairModule",       "SIM_ShieldSupportBeam",
        "SIM_SmartBombModule",    "SIM_TacticalModule",      "SIM_TargetBoosterModule", "SIM_TargetPainterModule"};

    std::map<std::string, int> heldTo; // promise -> modules held to it
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        bool placed = judgedElsewhere.count(type->GetClassName()) > 0;
        for (const Kind& kind : kinds) {
            if (!kind.is(*type))
                continue;
            placed = true;
            ++heldTo[kind.promise];
            const auto [holds, figures] = kind.measure(*type);
            std::cout << type->GetName() << ": " << figures << "\n";
            EXPECT_TRUE(holds) << type->GetName() << ": " << kind.promise << "; " << figures;
        }
        EXPECT_TRUE(placed) << type->GetName() << ": no promise holds a " << type->GetClassName();
    }
    // Every promise holds some shipped module: a kind that none has is a
    // kind left out by a mistyped name.
    for (const Kind& kind : kinds)
        EXPECT_GE(heldTo[kind.promise], 1) << kind.promise;
    // Each missile row is held to what one landing of its warhead does: a
    // piercing row only where one point less is stopped.
    using Landing = ModuleEffect::Landing;
    std::set<std::string> warheads;
    for (const SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        if (type->GetClassName() != "SIM_MissileModule")
            continue;
        SCOPED_TRACE(type->GetName());
        warheads.insert(type->GetConfigString("warhead"));
        std::set<std::string> rows;
        for (const SIM_ShipModuleType::DataItem& item : type->GetDataItems())
            rows.insert(item.statName);
        const float shieldPiercing = type->GetConfigFloat("shield_penetration", 0.0f);
        const float armourPiercing = type->GetConfigFloat("armour_penetration", 0.0f);
        const auto bare = ModuleEffect::MeasureWarheadHit(*type, Landing{});
        const auto shielded = ModuleEffect::MeasureWarheadHit(*type, Landing{shieldPiercing, 0.0f, 0.0f, 0.0f});
        const auto shieldStops = ModuleEffect::MeasureWarheadHit(*type, Landing{shieldPiercing, 0.0f, -1.0f, 0.0f});
        const auto armoured = ModuleEffect::MeasureWarheadHit(*type, Landing{-1.0f, armourPiercing, 0.0f, 0.0f});
        const auto armourStops = ModuleEffect::MeasureWarheadHit(*type, Landing{-1.0f, armourPiercing, 0.0f, -1.0f});
        EXPECT_EQ(rows.count("damage"), bare.hull > 0.0f ? 1u : 0u) << bare.hull;
        if (rows.count("damage")) {
            EXPECT_NEAR(bare.hull, type->GetFigure("damage"), 0.01f);
        }
        EXPECT_EQ(rows.count("shield_drain"), shielded.stability > 0.0f ? 1u : 0u) << shielded.stability;
        if (rows.count("shield_drain")) {
            EXPECT_NEAR(shielded.stability, type->GetFigure("shield_drain"), 0.01f);
        }
        const bool shieldPiercingTells = shielded.shieldPoints + shielded.hull > 0.0f &&
                                         shieldStops.shieldPoints + shieldStops.hull <= 0.0f;
        EXPECT_EQ(rows.count("shield_penetration"), shieldPiercingTells ? 1u : 0u);
        const bool armourPiercingTells = armoured.deflected <= 0.0f && armourStops.deflected > 0.0f;
        EXPECT_EQ(rows.count("armour_penetration"), armourPiercingTells ? 1u : 0u);
        EXPECT_EQ(rows.count("ecm_strength") + rows.count("shock_duration"), bare.stunned > 0.0f ? 2u : 0u);
    }
    EXPECT_EQ(warheads.size(), 5u) << "every warhead shipped, and so held here";
}
