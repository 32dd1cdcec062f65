// Entry point: finds the install folder, then starts the game.
#include "app/APP_SaveNotice.h"
#include "app/GameArguments.h"
#include "app/Game.h"
#include "battle/BattleLauncher.h"
#include "battle/GUI_BattleGUI.h"
#include "engine/APP_UserFolders.h"
#include "engine/GCommandLine.h"
#include "engine/GDebugLog.h"
#include "engine/GSafeFile.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_Tutorial.h"
#include "platform/ErrorMessage.h"
#include "platform/HeapTrim.h"
#include "platform/LargePages.h"
#include "platform/QuitSignals.h"
#include "prep/GUI_DeploymentGUI.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_HeadlessBattle.h"
#include "sim/SIM_Scenario.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Before the first write: the debug log may meet a file-size limit at once.
    QuitSignals::IgnoreWriteSignals();
    LargePages::RestartWithLargePages(argv);
    HeapTrim::HoldThresholds();
    // The player folder is found before its log opens: lines about it wait.
    GDebugLog::GetInstance().HoldEarlyLines();
    GameArguments args;
    std::string wrong;
    switch (args.Parse(argc, argv, &wrong)) {
    case GameArguments::Outcome::WRONG:
        fprintf(stderr, "%s\n%s", wrong.c_str(), GameArguments::Usage().c_str());
        return GameArguments::kUsageStatus;
    case GameArguments::Outcome::VERSION:
        // The version the main menu shows.
        printf("Quillomar %s\n", Game::kVersionText);
        return 0;
    case GameArguments::Outcome::HELP:
        fputs(GameArguments::Usage().c_str(), stdout);
        return 0;
    case GameArguments::Outcome::RUN:
        break;
    }
    GameStartOptions& options = args.start;
    std::string& fleet = args.fleet;
    const std::string& battle = args.battle;

    // The game moves to its install folder below: a relative --user-dir,
    // QLM_USER_DIR or --fleet names a place seen from where it was started.
    // Started in a folder since removed, a relative path names nothing.
    char* start = getcwd(nullptr, 0);
    APP_UserFolders::SetStartFolder(start ? start : "");
    free(start);
    for (std::string* path : {&options.userDir, &fleet}) {
        const std::string given = *path;
        *path = APP_UserFolders::FromStartFolder(given);
        if (path->empty() && !given.empty()) {
            fprintf(stderr, "%s is a relative path and the folder the game was started in is gone\n",
                    ShownOnTerminal(given).c_str());
            return GameArguments::kUsageStatus;
        }
    }
    std::string install = APP_UserFolders::ResolveInstallFolder(args.dataDir, argv[0]);
    if (install.empty() || chdir(install.c_str()) != 0) {
        ShowErrorMessage("Quillomar", "Quillomar cannot find its data folder. Start it with ./play, or give "
                                      "--data-dir with the folder that holds data/.");
        return 1;
    }

    GCommandLine::GetInstance().ParseArgs(argc, argv);
    // Nobody can close a lesson in a headless run, and an open one pauses a
    // battle: lessons are off before the first screen or battle opens one.
    if (options.headless)
        GUI_Tutorial::GetInstance().SetLessonsOff(true);
    Game& game = Game::GetInstance();
    if (!game.Init(options)) {
        game.Shutdown();
        return 1;
    }
    // A line on stdout each time a screen settles, for the scripts that
    // drive the window (APP_ReadySignal).
    if (args.readySignal)
        game.GetReadySignal().SetStream(stdout);
    BattleLaunchRequest& request = args.battleRequest;
    request.seed = options.seed;
    // Fixed frame times make a run replay exactly (screenshots, checks).
    if (args.frameMs > 0.0f)
        GUI_BattleGUI::GetInstance().SetInjectedFrameTime(args.frameMs);
    // A scenario the command line names that is not there is a wrong option,
    // for --battle as for --deploy: the lookup logs it, the terminal hears it
    // once, and the status is the usage's.
    const char* const deployOption = args.editAIFleet ? "--edit-ai-fleet" : "--deploy";
    for (const auto& [option, name] : {std::pair<const char*, std::string>{"--battle", request.scenario},
                                       std::pair<const char*, std::string>{deployOption, args.deploy}}) {
        if (!name.empty() && !SIM_Scenario::FindByName(name)) {
            fprintf(stderr, "%s\n", BattleLauncher::NoSuchScenarioText(option, name).c_str());
            game.Shutdown();
            return GameArguments::kUsageStatus;
        }
    }
    std::string launchError;
    if (!battle.empty() && !BattleLauncher::Launch(request, fleet, &launchError)) {
        fprintf(stderr, "%s\n", launchError.c_str());
        game.Shutdown();
        return 1;
    }
    // The statistics' way back to the deployment opens this scenario with the
    // fleet that fought, as after the deployment's FIGHT, and leaves from
    // there to the scenario list (mode 3).
    if (!battle.empty())
        GUI_DeploymentGUI::PrepareAfterBattle(SIM_Scenario::FindByName(request.scenario),
                                              fleet.empty() ? std::string(BattleLauncher::kDefaultFleet) : fleet,
                                              3);
    if (!args.deploy.empty()) {
        SIM_Scenario* scenario = SIM_Scenario::FindByName(args.deploy);
        if (args.editAIFleet && !game.IsEditorEnabled()) {
            fprintf(stderr, "--edit-ai-fleet needs -editor\n");
            game.Shutdown();
            return GameArguments::kUsageStatus;
        }
        GUI_DeploymentGUI::Open(scenario, args.editAIFleet, 15);
    }
    // A headless battle has nobody to close its report: at the battle's end
    // it prints how the battle went, as qlm_battlerun does, and the game ends.
    // A battle stopped by --frames says how it stands at its last frame.
    const bool reportBattle = options.headless && !battle.empty();
    const int screenshotFrame = args.screenshotFrame;
    const int frames = args.frames;
    if (screenshotFrame >= 0 || reportBattle) {
        game.SetFrameHook([screenshotFrame, reportBattle, frames, &game](int frame) {
            if (frame == screenshotFrame) {
                // Presses Print Screen through the window system, as a player would.
                for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                    SDL_Event e{};
                    e.type = type;
                    e.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
                    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                    SDL_PushEvent(&e);
                }
            }
            const bool lastFrame = frames > 0 && frame == frames - 1;
            if (reportBattle && (SIM_Battle::GetInstance().IsEnded() || lastFrame)) {
                // Standard output closed or full: the run's result is told
                // as a failed save, and the exit status says so.
                errno = 0;
                if (fputs(SIM_HeadlessBattle::Summary().c_str(), stdout) < 0 || fflush(stdout) != 0)
                    GSafeFile::ReportFailedWrite("the battle's summary on standard output",
                                                 errno ? strerror(errno) : "write failed");
                game.Shutdown();
            }
        });
    }
    const int status = game.Run(frames);
    // After a failed save (a full disk) the exit status says so too, for
    // whoever started the game from a script.
    const int failed = APP_SaveNotice::GetInstance().GetFailureCount();
    if (status == 0 && failed > 0) {
        // The disk that refused the saves may have refused the error log too.
        fprintf(stderr, "%d file(s) could not be saved this run; the lines saying why are in %s\n", failed,
                GDebugLog::GetInstance().ErrorLinesPlace().c_str());
        return APP_SaveNotice::kExitSavesFailed;
    }
    return status;
}
