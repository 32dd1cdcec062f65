#pragma once
// The window sizes the tests that play through the real window run at (the
// smallest the game picks, a wide low one, a tall one), each named in the
// test's name ("1024x768"), and the game started in a window of that size.
#include "support/WindowedGame.h"

#include <gtest/gtest.h>

#include <string>

struct WindowSize {
    int width;
    int height;
};

inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The setup with its window (and the display, which the offscreen driver
// would otherwise keep at its own size) of that size.
inline WindowedGameSetup AtWindowSize(WindowSize size, WindowedGameSetup setup)
{
    setup.windowWidth = setup.desktopWidth = size.width;
    setup.windowHeight = setup.desktopHeight = size.height;
    return setup;
}
