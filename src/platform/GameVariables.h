#pragma once
#include <initializer_list>

// Whoever starts the game steers it through variables that all begin with
// QLM_ (QLM_SERVER_URL, QLM_USER_DIR, QLM_DATA_DIR, ...). Test and benchmark
// programs start without them, so that the shell of whoever runs them steers
// nothing they check or measure.
namespace GameVariables {
// Unsets every QLM_ variable but those whose names begin with one of
// keptPrefixes (a program's own knobs).
void UnsetAllBut(std::initializer_list<const char*> keptPrefixes);
} // namespace GameVariables
