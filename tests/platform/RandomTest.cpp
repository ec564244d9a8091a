#include "Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>

// The source is the Mersenne Twister on words of its own width: from any seed it draws exactly
// what a uniform distribution over std::mt19937 draws, for every range the game uses and more.
TEST(Random, DrawsWhatTheStandardMersenneTwisterDrawsFromTheSameSeed) {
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
