#include "platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {
volatile sig_atomic_t g_waiting = 0;
volatile sig_atomic_t g_last = 0;

void OnSignal(int number)
{
    g_last = number;
    if (g_waiting)
        _exit(128 + number);
    g_waiting = 1;
}
} // namespace

namespace QuitSignals {

void Install()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits go on; the loop takes the signal after them.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
}

bool Take()
{
    if (!g_waiting)
        return false;
    g_waiting = 0;
    return true;
}

int LastSignal()
{
    return g_last;
}

void IgnoreWriteSignals()
{
    for (int number : {SIGXFSZ, SIGPIPE})
        signal(number, SIG_IGN);
}

void RestoreWriteSignals()
{
    // signal() is safe between fork and exec.
    for (int number : {SIGXFSZ, SIGPIPE})
        signal(number, SIG_DFL);
}

} // namespace QuitSignals
