#include "Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <random>

namespace {

// A seed gives the same game on every system: the first draws for each range the game uses and
// more, as a uniform distribution of libstdc++ over std::mt19937 draws them (the Linux and
// Windows builds' library, whose draws the game has always made). The browser build's library,
// libc++, reduces the same numbers to a range in another way.
struct TDraws {
    std::uint32_t Seed;
    std::array<int, 12> First;
};

constexpr TDraws Known[] = {
    {0u, {0, 1, 5, 211, 301, 1842424188, 0, 1, 2, 156, 323, 825453432}},
    {5489u, {0, 0, 6, 209, 63, 2080627694, 0, 0, 4, 77, 48, 1175147281}},
    {20261216u, {0, 0, 1, 249, 372, 740875444, 0, 0, 0, 195, 41, 1959894607}},
    {4294967295u, {0, 0, 6, 141, 395, 1130266399, 0, 1, 0, 71, 485, 1083160892}},
};

TEST(Random, DrawsTheSameFromASeedOnEverySystem) {
    for (const TDraws& known : Known) {
        SetRandSeed(known.Seed);
        EXPECT_EQ(RandSeed(), known.Seed);
        for (int i = 0; i < 12; ++i) {
            const int n = std::array{1, 2, 7, 251, 501, INT_MAX}[i % 6];
            EXPECT_EQ(Random(n), known.First[i])
                << "seed " << known.Seed << ", draw " << i << ", n " << n;
        }
    }
}

#if defined(__GLIBCXX__)
// Beside libstdc++, many more draws: exactly what its uniform distribution over std::mt19937
// draws from any seed.
TEST(Random, DrawsWhatLibstdcxxDrawsOverTheStandardMersenneTwister) {
    for (const std::uint32_t seed : {0u, 5489u, 20261216u, 0xFFFFFFFFu}) {
        SetRandSeed(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 2000; ++i) {
            const int n = std::array{1, 2, 7, 251, 501, INT_MAX}[i % 6];
            ASSERT_EQ(Random(n), std::uniform_int_distribution<int>(0, n - 1)(standard))
                << "seed " << seed << ", draw " << i << ", n " << n;
        }
    }
}
#endif

// Every draw lies in its range, the smallest and the largest included.
TEST(Random, StaysInItsRange) {
    SetRandSeed(20261216);
    bool sawTop = false, sawZero = false;
    for (int i = 0; i < 20000; ++i) {
        const int draw = Random(7);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 7);
        sawTop = sawTop || draw == 6;
        sawZero = sawZero || draw == 0;
    }
    EXPECT_TRUE(sawTop && sawZero);
}

} // namespace
