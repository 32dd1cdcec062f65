#include "engine/GRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The generator after n draws made one by one.
GRandom Drawn(uint64_t seed, unsigned n)
{
    GRandom g(seed);
    for (unsigned i = 0; i < n; ++i)
        g.NextU32();
    return g;
}

// The next few draws of each, which follow from their states alone.
void ExpectSameDraws(GRandom a, GRandom b, unsigned n)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(a.NextU32(), b.NextU32()) << "draw " << i << " after " << n;
}

} // namespace

TEST(GRandom, DiscardMovesOnAsTheDrawsItSkipsWould)
{
    // Both sides of the count where the steps one by one give way to the
    // leaps, every count a catch-up's births draw, each power of two and
    // its neighbours, and counts with many bits set.
    for (uint64_t seed : {1ull, 42ull, 0x9E3779B97F4A7C15ull}) {
        for (unsigned n = 0; n <= 600; ++n) {
            GRandom skipped(seed);
            skipped.Discard(n);
            ExpectSameDraws(skipped, Drawn(seed, n), n);
        }
        for (unsigned k = 10; k <= 20; ++k)
            for (unsigned n : {(1u << k) - 1, 1u << k, (1u << k) + 1}) {
                GRandom skipped(seed);
                skipped.Discard(n);
                ExpectSameDraws(skipped, Drawn(seed, n), n);
            }
        for (unsigned n : {0x5555u, 0xAAAAAu, 0x1FFFFFu}) {
            GRandom skipped(seed);
            skipped.Discard(n);
            ExpectSameDraws(skipped, Drawn(seed, n), n);
        }
    }
}

TEST(GRandom, DiscardsAddUpUpToTheLargestCount)
{
    // The leaps of the high bits, too long to draw one by one here: each is
    // two of the one below it, down to those checked against the draws.
    for (unsigned k = 21; k <= 31; ++k) {
        GRandom once(7), twice(7);
        once.Discard(1u << k);
        twice.Discard(1u << (k - 1));
        twice.Discard(1u << (k - 1));
        ExpectSameDraws(once, twice, 1u << k);
    }
    GRandom whole(3), parts(3);
    whole.Discard(0xFFFFFFFFu);
    parts.Discard(0x80000000u);
    parts.Discard(0x7FFFFFFFu);
    ExpectSameDraws(whole, parts, 0xFFFFFFFFu);
    // And a leap is not a no-op.
    GRandom moved(3), still(3);
    moved.Discard(1u << 31);
    EXPECT_NE(moved.NextU32(), still.NextU32());
}
