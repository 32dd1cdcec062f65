/*
 * Feeds synthetic SDL events into the running game's queue, runs whole frames so the game reads
 * them, and inspects the screenshots the game writes to its user folder. Each input helper builds
 * a zero-initialised SDL_Event and pushes it through PushSdlEvent, which records a non-fatal
 * failure if SDL refuses it. Most helpers then call RunGameFrames, which pumps the window's events
 * before each Game::Frame. The Queue helpers only push, so their events wait for whatever frame
 * runs next. The picture helpers read the first level of a TextureData as four bytes a pixel, row
 * after row.
 */
#include "support/WindowInput.h"

#include "app/Game.h"
#include "platform/IWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

void RunGameFrames(int frames)
{
    Game& game = Game::GetInstance();
    // The window pumps its events before each frame, so events pushed before the call reach the
    // first of these frames.
    for (int i = 0; i < frames; ++i) {
        game.GetWindow()->PumpEvents();
        game.Frame();
    }
}

void PushSdlEvent(SDL_Event e)
{
    // SDL_PushEvent returns 1 when the event was queued; a filtered or failed push returns
    // something else and is reported with SDL's message.
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void MoveMouse(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    PushSdlEvent(e);
    // Two frames run, so the pointer's new place has gone through two complete frames before the
    // caller continues.
    RunGameFrames(2);
}

namespace {
// Builds a left-button press or release at a point; clicks is narrowed into SDL's Uint8 field, so
// 2 reads as a double click.
SDL_Event LeftButton(int x, int y, bool down, int clicks)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    return e;
}
} // namespace

void ClickAt(int x, int y, int clicks)
{
    // Moving first means the game has seen the pointer at the target before the press arrives.
    MoveMouse(x, y);
    PushSdlEvent(LeftButton(x, y, true, clicks));
    // Press and release are both queued before the frames below run.
    PushSdlEvent(LeftButton(x, y, false, clicks));
    RunGameFrames(2);
}

void RightClickAt(int x, int y)
{
    MoveMouse(x, y);
    // A right-button press and then its release, one click each, both queued before any frame
    // runs.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        PushSdlEvent(e);
    }
    RunGameFrames(2);
}

void SetMouseButton(int x, int y, bool down)
{
    // No motion is sent first, so a drag can be built from MoveMouse and two of these calls.
    PushSdlEvent(LeftButton(x, y, down, 1));
    RunGameFrames(2);
}

void QueueLetGoAndPress(int fromX, int fromY, int toX, int toY)
{
    // Nothing runs here: the three events stay queued, in this order, until the next
    // RunGameFrames.
    PushSdlEvent(LeftButton(fromX, fromY, false, 1));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = toX;
    move.motion.y = toY;
    PushSdlEvent(move);
    PushSdlEvent(LeftButton(toX, toY, true, 1));
}

void QueueKey(SDL_Scancode code, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    PushSdlEvent(e);
}

void SetKey(SDL_Scancode code, bool down)
{
    QueueKey(code, down);
    RunGameFrames(1);
}

void PressKey(SDL_Scancode code)
{
    QueueKey(code, true);
    // The down and up events are queued together before any frame runs.
    QueueKey(code, false);
    RunGameFrames(2);
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
        // The cast to unsigned char keeps std::tolower defined for bytes above 127. Only ASCII
        // letters and digits get a scancode, for example 'Q' lowers to 'q' and maps to
        // SDL_SCANCODE_A + 16. SDL orders the digit keys 1 to 9 and then 0, so '3' gives
        // SDL_SCANCODE_1 + 2 and '0' is handled on its own.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower >= 'a' && lower <= 'z')
            code = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
        else if (c >= '1' && c <= '9')
            code = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
        else if (c == '0')
            code = SDL_SCANCODE_0;
        // Each character becomes key down, text input, key up. This is the order SDL produces when
        // a key is typed. Other characters send the text event alone.
        SDL_Event e{};
        if (code != SDL_SCANCODE_UNKNOWN) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = code;
            e.key.state = SDL_PRESSED;
            PushSdlEvent(e);
        }
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        // Only the first byte is set; the zeroed rest ends the string, so each event carries one
        // byte.
        t.text.text[0] = c;
        PushSdlEvent(t);
        if (code != SDL_SCANCODE_UNKNOWN) {
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            PushSdlEvent(e);
        }
    }
    // All characters are queued before the two frames read them.
    RunGameFrames(2);
}

TextureData Screenshot(const std::string& userDir)
{
    // Old screenshots are deleted first, so any file found below can only be the one this key
    // press wrote.
    for (const auto& entry : std::filesystem::directory_iterator(userDir))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
            std::filesystem::remove(entry.path());
    PressKey(SDL_SCANCODE_PRINTSCREEN);
    TextureData picture;
    // If no file with the prefix appears, picture stays default-constructed with no levels, which
    // the readers below treat as empty.
    for (const auto& entry : std::filesystem::directory_iterator(userDir))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
            ReadImageFile(entry.path().string(), picture, nullptr);
    return picture;
}

double Brightness(const TextureData& picture, int cx, int cy, int half)
{
    // -1 marks a missing picture, and also a square lying wholly outside the picture.
    if (picture.levels.empty())
        return -1.0;
    const std::vector<uint8_t>& px = picture.levels[0];
    double sum = 0.0;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
                continue;
            // Four bytes a pixel, row after row: in a 1024-wide picture, pixel (10, 2) starts at
            // (2*1024+10)*4 = 8232.
            const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
            // The byte at i+3 is left out, so a white pixel counts 765.
            sum += px[i] + px[i + 1] + px[i + 2];
            ++n;
        }
    // Points off the picture are skipped, so the mean covers only the pixels inside; half 0
    // samples the single pixel.
    return n ? sum / n : -1.0;
}

void PixelAt(const TextureData& picture, int x, int y, int& red, int& green, int& blue)
{
    red = green = blue = 0;
    if (picture.levels.empty() || x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    const size_t i = (static_cast<size_t>(y) * picture.width + x) * 4;
    // Bytes run blue, green, red, so the red channel is read from offset 2.
    blue = picture.levels[0][i];
    green = picture.levels[0][i + 1];
    red = picture.levels[0][i + 2];
}

int CountLit(const TextureData& picture, int left, int top, int right, int bottom, int level)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int r, g, b;
            PixelAt(picture, x, y, r, g, b);
            // Right and bottom are exclusive. Pixels outside the picture read as zero, so they
            // count only when level is 0 or less.
            n += std::max({r, g, b}) >= level;
        }
    return n;
}
