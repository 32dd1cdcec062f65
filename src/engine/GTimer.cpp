/*
 * Measures frame time against a replaceable clock: each timer reads its own clock or the
 * process-wide default, and Update turns the milliseconds since the last reading into a total
 * scaled by the speed factor and a frame step in 12 ms units. Every reading goes through Now, so
 * swapping the default clock resets the reference. Pause settles pending time before freezing, and
 * Resume restarts the reference so the paused span is dropped.
 */
#include "engine/GTimer.h"

#include "platform/IClock.h"

#include <algorithm>

namespace {
const IClock* g_defaultClock = nullptr;
}

void GTimer::SetDefaultClock(const IClock* clock)
{
    g_defaultClock = clock;
}

GTimer::GTimer(const IClock* clock) : m_clock(clock)
{
    m_reference = Now();
}

const IClock& GTimer::Clock() const
{
    if (m_clock)
        return *m_clock;
    return g_defaultClock ? *g_defaultClock : SystemClock();
}

double GTimer::Now()
{
    const IClock& clock = Clock();
    const double now = clock.NowMs();
    // Readings of two clocks do not compare: the reference moves to the new one.
    if (m_readFrom != &clock) {
        m_readFrom = &clock;
        m_reference = now;
    }
    return now;
}

void GTimer::Start()
{
    m_total = 0.0;
    m_paused = false;
    m_lastElapsed = 0.0f;
    m_frameStep = 0.0f;
    m_reference = Now();
}

void GTimer::Update()
{
    if (m_paused)
        return;
    const double now = Now();
    // A reading earlier than the reference adds nothing rather than a negative span. For example,
    // 24 ms at speed 1.5 gives a step of 3.0 and adds 36 ms to the total.
    const double elapsed = std::max(0.0, now - m_reference);
    m_frameStep = static_cast<float>(elapsed / kStepMs * m_speedFactor);
    m_total += elapsed * m_speedFactor;
    m_reference = now;
    m_lastElapsed = std::min(static_cast<float>(elapsed), kMaxLastElapsedMs);
}

void GTimer::Pause()
{
    Update();
    m_paused = true;
    m_reference = Now();
    m_lastElapsed = 0.0f;
    // A stale step would keep moving whoever reads it while time stands still.
    m_frameStep = 0.0f;
}

void GTimer::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_reference = Now();
}
