#include "engine/GRandom.h"

namespace {

// xorshift64's step as the matrix over the state's bits that it is: for each
// power of two of steps k and each nibble i of the state, the state after
// 2^k steps from each value v of that nibble alone (all other bits zero).
// The steps from a whole state are those of its nibbles xored together.
struct LeapTables {
    static constexpr int kPowers = 32, kNibbles = 16;
    uint64_t table[kPowers][kNibbles][16];

    static uint64_t Step(uint64_t s)
    {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s;
    }

    uint64_t Apply(int k, uint64_t s) const
    {
        uint64_t out = 0;
        for (int i = 0; i < kNibbles; ++i)
            out ^= table[k][i][(s >> (4 * i)) & 15u];
        return out;
    }

    LeapTables()
    {
        uint64_t column[64];
        for (int b = 0; b < 64; ++b)
            column[b] = Step(uint64_t{1} << b);
        for (int k = 0;; ++k) {
            for (int i = 0; i < kNibbles; ++i)
                for (unsigned v = 0; v < 16; ++v) {
                    uint64_t s = 0;
                    for (int j = 0; j < 4; ++j)
                        if (v & (1u << j))
                            s ^= column[4 * i + j];
                    table[k][i][v] = s;
                }
            if (k + 1 == kPowers)
                break;
            // 2^(k+1) steps are 2^k steps twice.
            for (int b = 0; b < 64; ++b)
                column[b] = Apply(k, column[b]);
        }
    }
};

const LeapTables& Leaps()
{
    static const LeapTables tables;
    return tables;
}

} // namespace

void GRandom::Leap(unsigned k)
{
    m_state = Leaps().Apply(static_cast<int>(k), m_state);
}

void GRandom::Seed(uint64_t seed)
{
    // splitmix64 spreads small seeds over the whole state
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    m_state = z ^ (z >> 31);
    if (m_state == 0)
        m_state = 0x853C49E6748FEA9Bull;
}

GRandom& GlobalRandom()
{
    static GRandom instance(1);
    return instance;
}

void QlmSrand(uint64_t seed)
{
    GlobalRandom().Seed(seed);
}

int QlmRand()
{
    return GlobalRandom().Next15();
}
