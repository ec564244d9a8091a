#include "Random.h"

#include <chrono>
#include <random>

namespace {

// The Mersenne Twister with std::mt19937's very parameters, on 32-bit words: std::mt19937 keeps
// its state in 64-bit words here, which made the backdrop's 62,874 draws twice as slow.
using TEngine =
    std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0df, 11, 0xffffffff, 7,
                                 0x9d2c5680, 15, 0xefc60000, 18, 1812433253>;

struct TRandomSource {
    std::uint32_t Seed = 0;
    TEngine Engine;
};

TRandomSource& Source() {
    static TRandomSource source;
    return source;
}

} // namespace

void Randomize() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    SetRandSeed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

int Random(int n) {
    std::uniform_int_distribution<int> range(0, n - 1);
    return range(Source().Engine);
}

void SetRandSeed(std::uint32_t Seed) {
    Source().Seed = Seed;
    Source().Engine.seed(Seed);
}

std::uint32_t RandSeed() {
    return Source().Seed;
}
