#pragma once

// TERM, HUP and INT ask the game to quit. The handler only records the
// signal; the window hands it on as a quit at its next PumpEvents (as SDL
// hands on a close), so the quit runs on the main thread with its saves. A
// second signal that comes before the first was taken means the game is not
// pumping (blocked, or past its loop on the way out): the process ends at
// once with status 128 + the signal's number. The player's files are
// written whole or not at all (GSafeFile), so such an end loses no file.
namespace QuitSignals {
// Installs the handler for the three signals (again: harmless), in place of
// SDL's own, which would hold a second signal as well.
void Install();
// True once for the signals that came since the last Take.
bool Take();
// The number of the last signal taken or waiting, 0 when none came.
int LastSignal();
// A write past the file-size limit (ulimit -f) or into a pipe nobody reads
// any more (a closed standard output) would end the game by SIGXFSZ or
// SIGPIPE, without a word and without the quit's saves. Both are ignored:
// the write fails with EFBIG or EPIPE and its writer tells it (a failed save,
// the logs' own line when they cannot be written).
void IgnoreWriteSignals();
// In a child about to start another program: both back to their defaults,
// which an ignored signal would otherwise keep across the exec.
void RestoreWriteSignals();
} // namespace QuitSignals
