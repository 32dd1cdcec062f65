/*
 * Turns deployed ships into the text of a deployed-fleet file and writes it. WriteDeploymentFile
 * joins an optional config section with one FormatDeployedShipRecord section per ship, through
 * FormatDeploymentFile, and writes the result through GSafeFile in one commit.
 */
#include "sim/SIM_DeploymentFile.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ContentFiles.h"
#include "sim/SIM_DeployedFleet.h"


std::string FormatDeployedShipRecord(int index, SIM_DeployedShip& ship)
{
    std::string text = StrFormat("[ship%d]\n", index);
    text += StrFormat("shipid = %d\n", ship.shipId);
    text += StrFormat("name = %s\n", OneLine(ship.name).c_str());
    text += StrFormat("design = %s\n", OneLine(ship.design).c_str());
    // The nearest whole unit: a place that came back from the screen as
    // 1879.9998 for 1880 would move a unit at every save if cut.
    text += StrFormat("pos = %d,%d\n", RoundToInt(ship.x), RoundToInt(ship.y));
    text += StrFormat("quantity = %d\n", ship.quantity);
    // The facing is rounded to whole degrees, so 45.6 is saved as 46.
    text += StrFormat("angle = %d\n", RoundToInt(ship.angle));
    text += ship.orders.SaveToText();
    text += "\n";
    return text;
}


bool WriteDeploymentFile(const std::string& filePath, SIM_DeployedFleet& fleet)
{
    // Plain pointers are enough here: the fleet keeps each record's shared pointer alive for the
    // length of the call.
    std::vector<SIM_DeployedShip*> ships;
    for (const SIM_DeployedFleet::ShipPtr& ship : fleet.GetShips())
        ships.push_back(ship.get());
    return WriteDeploymentFile(filePath, fleet.GetFleetName(), ships);
}

std::string FormatDeploymentFile(const std::string& fleetName, const std::vector<SIM_DeployedShip*>& ships)
{
    std::string text;
    // An empty name writes no config section, because the loader logs an error for a config
    // section with an empty fleet name.
    if (!fleetName.empty())
        text += StrFormat("[config]\nfleetname = %s\n\n", OneLine(fleetName).c_str());
    // The index counts only the ships written, so a null entry leaves no gap and every section
    // name is distinct. The loader leaves out a section that is given again.
    int index = 0;
    for (SIM_DeployedShip* ship : ships)
        if (ship)
            text += FormatDeployedShipRecord(index++, *ship);
    return text;
}

bool WriteDeploymentFile(const std::string& filePath, const std::string& fleetName,
                         const std::vector<SIM_DeployedShip*>& ships, const std::string& failureText)
{
    size_t slash = filePath.find_last_of('/');
    // A bare file name needs no folder, and slash > 0 skips a path whose only slash is its first
    // character.
    if (slash != std::string::npos && slash > 0)
        EnsureDirectoryExists(filePath.substr(0, slash));

    // A file that cannot be opened fails the commit, which tells it.
    GSafeFile file(filePath);
    file.SetFailureText(failureText.empty() ? StrFormat("Failed attempting to write file: [%s]", filePath.c_str())
                                            : failureText);
    file.Write(FormatDeploymentFile(fleetName, ships));
    return file.Commit();
}

std::string GetDeploymentFilePath(const std::string& scenarioName, const std::string& fileName)
{
    const std::string root = APP_UserFolders::GetInstance().Get(APP_UserFolders::DEPLOYMENTS);
    return root + "/" + SanitiseFileName(scenarioName) + "/" + SanitiseFileName(fileName);
}
