#include "Random.h"

#include <chrono>
#include <random>

namespace {

struct TRandomSource {
    std::uint32_t Seed = 0;
    std::mt19937 Engine;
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
