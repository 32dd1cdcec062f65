#pragma once
#include <cstdint>

// The game's own seeded generator. Every random pick of the game comes from
// here (never from the C library's rand(), whose sequence differs between C
// libraries), so a seed and the same frame times replay a battle exactly.
class GRandom {
public:
    explicit GRandom(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // xorshift64*; inline, as particle births draw several a piece.
    uint32_t NextU32()
    {
        Advance();
        return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Moves on as n draws would, without making them. The step is linear
    // on the state's bits, so a power of two of steps is a table lookup a
    // nibble (Leap): a few hundred instructions, not several per draw.
    void Discard(unsigned n)
    {
        if (n < kLeapFrom) {
            for (unsigned i = 0; i < n; ++i)
                Advance();
            return;
        }
        for (unsigned k = 0; n != 0; ++k, n >>= 1)
            if (n & 1u)
                Leap(k);
    }
    // 0..32767, the range the game's formulas were written for.
    int Next15() { return static_cast<int>(NextU32() >> 17); }
    // [0, 1)
    float NextFloat() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

private:
    // Below this many draws the steps one by one cost less than the leaps.
    static constexpr unsigned kLeapFrom = 16;
    // Moves on 2^k draws.
    void Leap(unsigned k);

    void Advance()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
    }

    uint64_t m_state = 0;
};

// The process-wide generator that stands in for srand()/rand().
GRandom& GlobalRandom();
void QlmSrand(uint64_t seed);
int QlmRand(); // 0..32767
