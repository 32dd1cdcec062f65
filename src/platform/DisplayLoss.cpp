#include "platform/DisplayLoss.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#ifdef QLM_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {
std::atomic<DisplayLoss::Handler> g_handler{nullptr};
volatile sig_atomic_t g_leaving = 0;

#ifdef QLM_HAVE_X11
int OnIOError(Display*)
{
    DisplayLoss::Leave("its X server stopped or the connection to it broke");
}

// Errors a caller expects are caught by the handler it sets around its call
// (SDL does so); one that reaches here would have ended the game by default.
int OnError(Display* display, XErrorEvent* error)
{
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char why[400];
    snprintf(why, sizeof why, "X error \"%s\" for request %d.%d on resource 0x%lx", text,
             static_cast<int>(error->request_code), static_cast<int>(error->minor_code), error->resourceid);
    DisplayLoss::Leave(why);
}
#endif
} // namespace

namespace DisplayLoss {

void SetHandler(Handler handler)
{
    g_handler = handler;
}

bool WatchX11Errors()
{
#ifdef QLM_HAVE_X11
    XSetErrorHandler(OnError);
    return true;
#else
    return false;
#endif
}

bool WatchX11Connection()
{
#ifdef QLM_HAVE_X11
    XSetIOErrorHandler(OnIOError);
    return true;
#else
    return false;
#endif
}

void Leave(const char* why)
{
    // A second loss met while saving (another thread, or the saves reaching
    // the display after all) ends it there.
    if (g_leaving)
        _exit(kExitDisplayLost);
    g_leaving = 1;
    if (Handler handler = g_handler.load())
        handler(why);
    else
        fprintf(stderr, "The display was lost (%s)\n", why);
    fflush(stdout);
    fflush(stderr);
    _exit(kExitDisplayLost);
}

} // namespace DisplayLoss
