#pragma once
#include <string>
#include <vector>

class SIM_DeployedFleet;
class SIM_DeployedShip;

// Writers of the deployed-fleet file. The deployment screen calls them over
// its icons' ship records; fleets round-trip through SIM_DeployedFleet::Load.

// One ship section. Drops the ship's untargeted ship-linked orders first.
std::string FormatDeployedShipRecord(int index, SIM_DeployedShip& ship);

// The whole fleet, ships in list order (a "config" section only when the
// fleet has a name). Creates the file's folder; false when it can't be
// written, with the old file left whole.
bool WriteDeploymentFile(const std::string& filePath, SIM_DeployedFleet& fleet);
// The text of such a file, for ships in the caller's order.
std::string FormatDeploymentFile(const std::string& fleetName, const std::vector<SIM_DeployedShip*>& ships);
// The same for ships in the caller's order (the deployment screen's icons),
// with a "config" section only when fleetName is not empty. A failure is
// told as "Failed attempting to write file: [<path>]", or in the caller's
// words when given.
bool WriteDeploymentFile(const std::string& filePath, const std::string& fleetName,
                         const std::vector<SIM_DeployedShip*>& ships, const std::string& failureText = std::string());

// <user deployments folder>/<scenario name made safe>/<file name made safe>.
std::string GetDeploymentFilePath(const std::string& scenarioName, const std::string& fileName);
