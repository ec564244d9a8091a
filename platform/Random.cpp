#include "Random.h"

#include <chrono>
#include <random>

namespace {

// The Mersenne Twister with std::mt19937's very parameters, on 32-bit words: std::mt19937 keeps
// its state in 64-bit words here, and draws the backdrop's 62,874 numbers at half the speed.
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

int Random(int n) noexcept {
    // The reduction to 0 .. n - 1 is written out, not left to std::uniform_int_distribution, whose
    // method each standard library chooses: a seed gives the same game on every system. This is
    // the method libstdc++, the Linux and Windows builds' library, uses for a 32-bit engine
    // (Lemire's, a multiplication with a rare retry), so that a seed draws there what
    // std::uniform_int_distribution draws.
    const auto range = static_cast<std::uint32_t>(n);
    TEngine& engine = Source().Engine;
    std::uint64_t product = static_cast<std::uint64_t>(engine()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(engine()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

void SetRandSeed(std::uint32_t Seed) {
    Source().Seed = Seed;
    Source().Engine.seed(Seed);
}

std::uint32_t RandSeed() {
    return Source().Seed;
}
