/*
 * Turns a --battle request into a running battle. ParseRequest reads the text; Launch finds the
 * scenario, starts the battle from the fleet file with a limits check on the fleet as it is read,
 * and only then enters the battle screen. CheckFleetFile runs that limits check alone.
 */
#include "battle/BattleLauncher.h"

#include "app/Game.h"
#include "engine/GDebugLog.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_FleetLimits.h"
#include "sim/SIM_Scenario.h"

bool BattleLauncher::ParseRequest(const std::string& text, BattleLaunchRequest& out)
{
    // Only the first colon splits: "alpha:hard" is alpha at HARD and "alpha" keeps difficulty 0,
    // while "alpha:" and "a:b:hard" fail on the level and ":hard" on the empty name.
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    if (name.empty())
        return false;
    int difficulty = 0;
    if (colon != std::string::npos) {
        const std::string level = text.substr(colon + 1);
        if (level == "easy")
            difficulty = SIM_Scenario::EASY;
        else if (level == "medium")
            difficulty = SIM_Scenario::MEDIUM;
        else if (level == "hard")
            difficulty = SIM_Scenario::HARD;
        else
            return false;
    }
    // out is written only once everything has been read, and its seed is never set here.
    out.scenario = name;
    out.difficulty = difficulty;
    return true;
}

std::string BattleLauncher::NoSuchScenarioText(const char* option, const std::string& name)
{
    return StrFormat("No such scenario for %s: %s", option, ShownOnTerminal(name).c_str());
}

std::string BattleLauncher::CheckFleetFile(SIM_Scenario* scenario, const std::string& fleetFile, int difficulty)
{
    if (!scenario)
        return "no scenario";
    SIM_DeployedFleet fleet;
    // Read as the deployment screen reads it: forbidden ships are dropped.
    if (!fleet.LoadForRace(fleetFile, scenario, std::string()))
        return "the fleet file " + fleetFile + " cannot be read";
    return SIM_FleetLimits::RefusalOf(*scenario, fleet, difficulty);
}

bool BattleLauncher::Launch(const BattleLaunchRequest& request, const std::string& fleetFile, std::string* error)
{
    // Logs and also tells the caller; it is used only for a refused fleet.
    auto fail = [error](const std::string& text) {
        LOG_ERROR(text);
        if (error)
            *error = text;
        return false;
    };
    // The lookup logs a name it cannot find: the caller is only told.
    SIM_Scenario* scenario = SIM_Scenario::FindByName(request.scenario);
    if (!scenario) {
        if (error)
            *error = NoSuchScenarioText("--battle", request.scenario);
        return false;
    }
    const std::string fleet = fleetFile.empty() ? std::string(kDefaultFleet) : fleetFile;
    // The file is read once, by the start: its faults are told once, and the
    // fleet checked is the fleet that fights.
    std::string refused;
    // The start calls this with the fleet it has read, and the refusal text stays in refused after
    // the start returns.
    const auto fits = [&](const SIM_DeployedFleet& read) {
        refused = SIM_FleetLimits::RefusalOf(*scenario, read, request.difficulty);
        return refused.empty();
    };
    std::string why;
    const bool started =
        request.seed
            ? StartSeededBattleFromDeploymentFile(scenario, fleet, request.difficulty, request.seed, fits, &why)
            : StartBattleFromDeploymentFile(scenario, fleet, request.difficulty, fits, &why);
    // Checked before started, so a refused fleet is reported with its reason rather than as a
    // battle that could not start.
    if (!refused.empty())
        return fail("Fleet refused for " + request.scenario + ": " + refused);
    if (!started) {
        // Logged where it was met: the caller gets the line, for the terminal.
        if (error)
            *error = why.empty() ? "The battle could not start: see " + GDebugLog::GetInstance().ErrorLinesPlace()
                                 : EscapeControlCharacters(why);
        return false;
    }
    // Entered only after a successful start, so a failed launch leaves the current screen as it
    // was.
    Game::GetInstance().SetMode(0);
    return true;
}
