/*
 * The window layer queues key events and hands mouse messages over as they come. Poll runs once
 * per frame: it first updates the mouse position and then delivers the queued key events to the
 * virtual handlers. Two key arrays are kept. m_liveState follows each event as it is queued, while
 * m_keyState is what the handlers see; it is replayed event by event during delivery and then set
 * to the live state. Mouse messages call their handlers at once rather than waiting for the poll.
 * Nothing is taken until Init has run.
 */
#include "engine/CBaseInputManager.h"

#include "engine/GDebugLog.h"

#include <cmath>

CBaseInputManager::CBaseInputManager()
{
    m_events.reserve(kBufferReserve);
    m_delivering.reserve(kBufferReserve);
}

bool CBaseInputManager::Init()
{
    LOG_DEBUG("Initialising Direct Input");
    // Events queued before Init are dropped, and both key arrays start with every key up.
    m_events.clear();
    for (int i = 0; i < kKeyCount; ++i) {
        m_keyState[i] = 0;
        m_liveState[i] = 0;
    }
    m_initialised = true;
    LOG_DEBUG("Finished Initialising Direct Input");
    return true;
}

void CBaseInputManager::Poll()
{
    UpdateMousePosition();
    // The mouse is updated before the keys, so key handlers read this frame's pointer position.
    GetKeyboardData();
    // The frame this poll starts sees the button as it stands.
    m_leftUpUnseen = false;
    m_pollFlag = false;
}

void CBaseInputManager::OnLeftButtonDown()
{
    m_leftButtonDown = true;
}

void CBaseInputManager::OnLeftButtonUp()
{
    m_leftButtonDown = false;
    m_letGoX = m_mouseX;
    m_letGoY = m_mouseY;
    ++m_letGoCount;
}

void CBaseInputManager::OnKeyPress(int)
{
}

void CBaseInputManager::PushEvent(int keyCode, uint8_t data, uint32_t timeMs)
{
    KeyEvent e;
    e.code = keyCode;
    e.data = data;
    e.timeStamp = timeMs;
    // Each event gets the next number in order; the count wraps past the top of uint32_t.
    e.sequence = m_sequence++;
    m_events.push_back(e);
}

void CBaseInputManager::QueueKeyDown(int keyCode, uint32_t timeMs, bool systemRepeat)
{
    // Code 0 and codes outside 1..255 are refused, so IsKeyDown(0) is always false.
    if (!m_initialised || systemRepeat || keyCode <= 0 || keyCode >= kKeyCount)
        return;
    m_liveState[keyCode] = 0x80;
    PushEvent(keyCode, 0x80, timeMs);
}

void CBaseInputManager::QueueKeyUp(int keyCode, uint32_t timeMs)
{
    if (!m_initialised || keyCode <= 0 || keyCode >= kKeyCount)
        return;
    m_liveState[keyCode] = 0;
    PushEvent(keyCode, 0, timeMs);
}

void CBaseInputManager::QueueText(const std::string& text)
{
    if (!m_initialised)
        return;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Only bytes 32 to 126 are kept. Every byte of a multi-byte UTF-8 character is at least
        // 128, so "é" is dropped whole. Typed characters carry time 0.
        if (u >= 32 && u < 127)
            PushEvent(u, KeyEvent::kTypedChar, 0);
    }
}

void CBaseInputManager::ReleaseAllKeys()
{
    // Queued events stay queued and are delivered next poll. After that delivery the keys fall
    // back to the live state, which stays up unless a new key-down arrives.
    for (int i = 0; i < kKeyCount; ++i)
        m_liveState[i] = m_keyState[i] = 0;
}

void CBaseInputManager::SetCursorPosition(float x, float y)
{
    // A non-finite position is ignored and the last one is kept.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_cursorX = x;
    m_cursorY = y;
}

void CBaseInputManager::GetKeyboardData()
{
    if (!m_initialised)
        return;
    // A poll from inside a handler leaves the new events for the next frame.
    if (!m_delivering.empty())
        return;
    // Taken out first: a handler may feed new events while we deliver these.
    m_delivering.swap(m_events);
    // Each press is handled with the keys as they stood when it was made: a
    // quick Shift+E whose Shift was let go before this frame is still one.
    for (const KeyEvent& e : m_delivering) {
        if (e.data & KeyEvent::kTypedChar) {
            OnTypedChar(static_cast<char>(e.code));
            continue;
        }
        // Take Shift down, E down, then Shift up, all in one frame. When E's press is handled,
        // Shift still reads down. The copy below then shows Shift up.
        m_keyState[e.code] = e.data & 0x80;
        if (e.data & 0x80)
            OnKeyPress(e.code);
    }
    m_delivering.clear();
    for (int i = 0; i < kKeyCount; ++i)
        m_keyState[i] = m_liveState[i];
}

void CBaseInputManager::UpdateMousePosition()
{
    // This compares the position from the last poll, since the mouse is updated after it, so the
    // count lags one poll behind. From an anchor of (100,100), (110,105) adds to the count;
    // (113,100) resets it and moves the anchor there.
    if (std::fabs(m_mouseX - m_anchorX) < kStationaryPixels && std::fabs(m_mouseY - m_anchorY) < kStationaryPixels) {
        ++m_stationaryCount;
    } else {
        m_stationaryCount = 0;
        m_pressedSinceMove = false;
        m_anchorX = m_mouseX;
        m_anchorY = m_mouseY;
    }
    m_mouseX = m_cursorX;
    m_mouseY = m_cursorY;
}

void CBaseInputManager::HoldHelp()
{
    // This has the same effect as a press, but is anchored at the raw cursor, which the next poll
    // copies into the mouse position.
    m_pressedSinceMove = true;
    ++m_helpHolds;
    m_anchorX = m_cursorX;
    m_anchorY = m_cursorY;
}

void CBaseInputManager::HandleMouseMessage(MouseMessage message, int wheelDelta)
{
    // Clicks before start-up finished would reach screens that do not exist yet.
    if (!m_initialised)
        return;
    const bool leftPress = message == MouseMessage::LeftDown || message == MouseMessage::LeftDoubleClick;
    if (leftPress && m_leftUpUnseen) {
        m_leftUpUnseen = false;
        OnLeftLetGoUnseen();
    }
    // A click acts where the button went down, even when the cursor moved
    // there since the last poll.
    if (message != MouseMessage::Wheel) {
        // A wheel turn leaves the position as the last poll saw it.
        m_mouseX = m_cursorX;
        m_mouseY = m_cursorY;
    }
    if (message == MouseMessage::LeftDown || message == MouseMessage::LeftDoubleClick ||
        message == MouseMessage::RightDown) {
        // Moving on is measured from the click.
        m_pressedSinceMove = true;
        ++m_helpHolds;
        m_anchorX = m_mouseX;
        m_anchorY = m_mouseY;
    }
    switch (message) {
    case MouseMessage::LeftDown:
        m_doubleClick = false;
        OnLeftButtonDown();
        break;
    case MouseMessage::LeftDoubleClick:
        m_doubleClick = true;
        OnLeftButtonDown();
        break;
    case MouseMessage::LeftUp:
        OnLeftButtonUp();
        m_leftUpUnseen = true;
        break;
    case MouseMessage::RightDown:
        OnRightButtonDown();
        break;
    case MouseMessage::RightUp:
        OnRightButtonUp();
        break;
    case MouseMessage::Wheel:
        // A delta of 0 counts as backward.
        if (wheelDelta > 0)
            OnWheelForward();
        else
            OnWheelBackward();
        break;
    }
}

bool CBaseInputManager::IsKeyDown(int keyCode) const
{
    if (keyCode < 0 || keyCode >= kKeyCount)
        return false;
    return (m_keyState[keyCode] & 0x80) != 0;
}

char DIKToAscii(int keyCode)
{
    // Each row is indexed from its first code, so code 2 gives '1' and code 12 gives '-'.
    static const char kDigitRow[] = "1234567890-";  // codes 2..12
    static const char kTopRow[] = "qwertyuiop";     // 16..25
    static const char kHomeRow[] = "asdfghjkl";     // 30..38
    static const char kBottomRow[] = "zxcvbnm,.";   // 44..52
    if (keyCode >= 2 && keyCode <= 12)
        return kDigitRow[keyCode - 2];
    if (keyCode >= 16 && keyCode <= 25)
        return kTopRow[keyCode - 16];
    if (keyCode >= 30 && keyCode <= 38)
        return kHomeRow[keyCode - 30];
    if (keyCode >= 44 && keyCode <= 52)
        return kBottomRow[keyCode - 44];
    // The keypad codes type the same digits and signs as the main rows; any unlisted code gives 0.
    switch (keyCode) {
    case 40: return '\'';
    case 57: return ' ';
    case 71: return '7';
    case 72: return '8';
    case 73: return '9';
    case 74: return '-';
    case 75: return '4';
    case 76: return '5';
    case 77: return '6';
    case 79: return '1';
    case 80: return '2';
    case 81: return '3';
    case 82: return '0';
    case 83: return '.';
    default: return 0;
    }
}
