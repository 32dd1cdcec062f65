#pragma once
#include <string>

// Told of every failed assertion (QLM_ASSERT) after its line is logged: the
// test programs fail the test that set it off. The game sets none and goes on.
using AssertHandler = void (*)(const char* file, int line, const std::string& text);
void SetAssertHandler(AssertHandler handler);
