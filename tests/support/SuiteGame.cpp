#include "support/SuiteGame.h"

#include "app/APP_SaveNotice.h"
#include "engine/GSafeFile.h"
#include "online/SIM_OnlineMessageManager.h"
#include "support/NoLessons.h"

#include <gtest/gtest.h>

#include <filesystem>

bool SuiteGame::Start(const GameStartOptions& options, const std::string& prefs, bool dropLessons)
{
    s_options = options;
    s_prefs = prefs;
    s_dropLessons = dropLessons;
    // Started for a suite (no test running) it is the next test's to meet;
    // a test that starts the game again itself still has it.
    if (!::testing::UnitTest::GetInstance()->current_test_info())
        s_met = false;
    if (!prefs.empty())
        WriteFileAtomically(options.userDir + "/prefs.ini", prefs);
    s_started = Game::GetInstance().Init(options);
    if (s_started && dropLessons)
        DropAllLessons();
    return s_started;
}

bool SuiteGame::Afresh()
{
    if (s_met) {
        Stop();
        // The folder stays (the suite names it); what the last test wrote goes.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(s_options.userDir, ec))
            std::filesystem::remove_all(entry.path(), ec);
        // What is kept for the process rather than a start: the online
        // messages read from the folder, the files refused and the save
        // failure told. None held from the last test's.
        SIM_OnlineMessageManager::GetInstance().ResetForTests(s_options.userDir + "/web/oldmessages.txt");
        GSafeFile::ForgetRefusedFiles();
        APP_SaveNotice::GetInstance().Reset();
        const GameStartOptions options = s_options;
        Start(options, s_prefs, s_dropLessons);
    }
    s_met = true;
    // As the first test meets it: just started, nothing run since.
    return s_started;
}

void SuiteGame::Stop()
{
    Game::GetInstance().Shutdown();
    Game::GetInstance().ResetForTests();
    s_started = false;
}
