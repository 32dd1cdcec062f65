#pragma once

// When the connection to the X display breaks (its server stopped, the
// session ended, a forwarded display dropped, the client killed from
// outside), Xlib calls its I/O error handler and then ends the process with
// exit, whose handlers would destroy the window over the dead connection
// and wait on it for ever. An X error nobody expected (the window destroyed
// from outside) ends the process through exit the same way by default. The
// game's own handlers run what was set here instead, which must touch
// neither the window nor GL, and then leave with _exit(kExitDisplayLost):
// they never return into Xlib.
namespace DisplayLoss {
constexpr int kExitDisplayLost = 4;
// Given what happened, for the line that says why the game ended.
using Handler = void (*)(const char* why);
void SetHandler(Handler handler);
// Puts the error handler in place: SdlWindow::Create calls it before SDL's
// video starts, so that SDL's own (which restores the desktop's mode) hands
// an error on to ours rather than to Xlib's exit. False without Xlib.
bool WatchX11Errors();
// Puts the I/O error handler in place, once the x11 driver has started.
bool WatchX11Connection();
// What the handlers do, without Xlib: the set handler, then _exit.
[[noreturn]] void Leave(const char* why);
} // namespace DisplayLoss
