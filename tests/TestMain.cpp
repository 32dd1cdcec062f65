// The main of every test program. The machines that run the tests have no
// sound card: sound goes to the drivers that play nothing, unless whoever
// started the program chose others. Set here rather than in each test's
// CTest environment, which the discovered tests can carry one variable of.
//
// Each program also gets a home of its own, so that nothing a test forgets to
// point at its temporary folder (the options, the install record, a library's
// cache) lands in the folders of whoever runs the suite; and none of the
// game's own variables (QLM_SERVER_URL, QLM_USER_DIR, the benchmark's, ...)
// that the shell running the suite may set.
//
// A failed assertion in the game's code fails the test that set it off (a
// test that means to, says so with ExpectedAssertions).
#include <gtest/gtest.h>

#include "engine/AssertHandler.h"
#include "platform/GameVariables.h"
#include "support/ExpectedAssertions.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const std::string* g_home = nullptr;
pid_t g_owner = 0;

void RemoveHome()
{
    // A death test's forked child that exits runs this too: the home is not its own.
    if (getpid() != g_owner)
        return;
    std::error_code ec;
    std::filesystem::remove_all(*g_home, ec);
}

void MakeOwnHome()
{
    // A death test's child runs this main again: it keeps its parent's.
    if (getenv("QLM_TEST_HOME"))
        return;
    std::error_code ec;
    std::string made = (std::filesystem::temp_directory_path(ec) / "qlmhome.XXXXXX").string();
    if (ec || !mkdtemp(made.data())) {
        fprintf(stderr, "cannot make a home folder for the tests\n");
        std::exit(1);
    }
    g_home = new std::string(made);
    g_owner = getpid();
    // The knobs the tests themselves read (pictures kept for a look, dumps)
    // stay, and so do those a CTest entry sets for its program.
    GameVariables::UnsetAllBut({"QLM_TEST_", "QLM_IMAGE_OUT", "QLM_KEEP_SHOTS", "QLM_SAVE_SHOTS", "QLM_TEXT_DUMP",
                                "QLM_TEXTFIT_DUMP", "QLM_LESSON_DUMP", "QLM_X11_CLOSE"});
    setenv("QLM_TEST_HOME", made.c_str(), 1);
    setenv("HOME", made.c_str(), 1);
    const struct {
        const char* name;
        const char* sub;
    } folders[] = {{"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_STATE_HOME", "/.local/state"},
                   {"XDG_RUNTIME_DIR", "/run"}};
    for (const auto& folder : folders) {
        std::filesystem::create_directories(made + folder.sub, ec);
        setenv(folder.name, (made + folder.sub).c_str(), 1);
    }
    std::filesystem::permissions(made + "/run", std::filesystem::perms::owner_all, ec);
    // Registered before any function's static exists, so it runs after they
    // are gone, whatever they write on the way out.
    atexit(RemoveHome);
}

// True while RUN_ALL_TESTS runs: a failure added then belongs to a test (or
// to its suite's set-up, which GoogleTest reports as failed too).
std::atomic<bool> g_testsRunning{false};

void FailOnAssertion(const char* file, int line, const std::string& text)
{
    if (ExpectedAssertions::Take())
        return;
    if (g_testsRunning.load()) {
        ADD_FAILURE_AT(file, line) << text;
        return;
    }
    // Before the tests or after them (a static's destructor): no test to
    // fail, so the program does.
    fprintf(stderr, "%s:%d: %s, outside any test\n", file, line, text.c_str());
    fflush(stderr);
    if (g_home)
        RemoveHome();
    _exit(1);
}

// The process's CPU time (user + system, all threads) so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// With QLM_TEST_CPU set, each test's CPU time is printed after it: the figure
// a loaded machine stretches least, read by scripts/whole-programs.
class CpuTimes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_start = CpuSeconds(); }
    void OnTestEnd(const testing::TestInfo& info) override
    {
        printf("[ CPU      ] %s.%s %.1f s\n", info.test_suite_name(), info.name(), CpuSeconds() - m_start);
        fflush(stdout);
    }
    double m_start = 0.0;
};
} // namespace

int main(int argc, char** argv)
{
    MakeOwnHome();
    // An error box would wait for a click nobody makes (the X runs).
    setenv("QLM_NO_ERROR_BOX", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    if (getenv("QLM_TEST_CPU"))
        testing::UnitTest::GetInstance()->listeners().Append(new CpuTimes);
    SetAssertHandler(FailOnAssertion);
    g_testsRunning = true;
    const int result = RUN_ALL_TESTS();
    g_testsRunning = false;
    return result;
}
