#include "app/APP_ReadySignal.h"

#include "engine/GDebugLog.h"
#include "engine/StrFormat.h"

#include <cerrno>
#include <cstring>

const char* APP_ReadySignal::ScreenName(int modeId)
{
    switch (modeId) {
    case 1: return "designer";
    case 2: return "deployment";
    case 3: return "scenarios";
    case 4: return "online";
    case 6: return "challenges";
    case 7: return "options";
    case 8: return "hull editor";
    case 9: return "loading";
    case 10: return "unlock shop";
    case 11: return "race";
    case 12: return "messages";
    case 13: return "scenario editor";
    case 14: return "campaign";
    case 15: return "main menu";
    default: return "battle"; // as Game::ModeForId
    }
}

void APP_ReadySignal::AfterPresent(int modeId, bool settled, int modalWindows)
{
    if (!m_out || !settled)
        return;
    if (m_told && m_toldScreen == m_screen && m_toldInput == m_input && m_toldWindows == modalWindows)
        return;
    m_told = true;
    m_toldScreen = m_screen;
    m_toldInput = m_input;
    m_toldWindows = modalWindows;
    errno = 0;
    const bool written = std::fprintf(m_out, "ready: %s windows=%d input=%u\n", ScreenName(modeId), modalWindows,
                                      m_input) > 0 &&
                         // The driver reads it now, not when a buffer fills.
                         std::fflush(m_out) == 0;
    if (!written) {
        // The driver is gone (a closed pipe) or its place full: the game
        // goes on without it, said once.
        LOG_ERROR(StrFormat("Ready lines cannot be written any more (%s): no more are written this run",
                            errno ? std::strerror(errno) : "write failed"));
        m_out = nullptr;
    }
}
