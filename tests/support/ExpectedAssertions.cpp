/*
 * Assertions are counted through two process-wide atomics: g_open counts the scopes open now and
 * g_taken the assertions taken, and each scope reports the growth since it began.
 */
#include "support/ExpectedAssertions.h"

#include <atomic>

namespace {
std::atomic<int> g_open{0};
std::atomic<int> g_taken{0};
} // namespace

ExpectedAssertions::ExpectedAssertions() : m_before(g_taken.load())
{
    ++g_open;
}

ExpectedAssertions::~ExpectedAssertions()
{
    --g_open;
}

int ExpectedAssertions::Count() const
{
    return g_taken.load() - m_before;
}

bool ExpectedAssertions::Take()
{
    if (g_open.load() == 0)
        return false;
    ++g_taken;
    return true;
}
