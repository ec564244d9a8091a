// The frame path against the cost of copying one frame, measured in the same run. Debian has no
// Google Benchmark for Windows, so the medians are taken here: each scene is run in rounds of
// about 20 ms, the scenes interleaved, and the median round kept.
#include "FrameScenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

double NanosecondsPerStep(const std::function<void()>& Step, long Steps) {
    const auto start = TClock::now();
    for (long i = 0; i < Steps; ++i) Step();
    return std::chrono::duration<double, std::nano>(TClock::now() - start).count() /
           static_cast<double>(Steps);
}

} // namespace

int main(int argc, char** argv) {
    // --rounds N: how many rounds each scene gets (9 unless told; 1 for a smoke run).
    int rounds = 9;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    const double roundNs = rounds == 1 ? 1e6 : 2e7;

    struct TRun {
        const TFrameScene* Scene;
        std::function<void()> Step;
        long Steps = 1;
        std::vector<double> Times;
    };
    std::vector<TRun> runs;
    for (const TFrameScene& scene : FrameScenes()) {
        TRun run{&scene, scene.Prepare(), 1, {}};
        const double once = NanosecondsPerStep(run.Step, 1);
        run.Steps = std::max(1L, static_cast<long>(roundNs / std::max(once, 1.0)));
        runs.push_back(std::move(run));
    }
    for (int round = 0; round < rounds; ++round)
        for (TRun& run : runs) run.Times.push_back(NanosecondsPerStep(run.Step, run.Steps));

    std::map<std::string, double> median;
    for (TRun& run : runs) {
        std::nth_element(run.Times.begin(), run.Times.begin() + run.Times.size() / 2,
                         run.Times.end());
        median[run.Scene->Name] = run.Times[run.Times.size() / 2];
    }
    std::printf("%d rounds of each scene\n", rounds);
    PrintRatios(median);
    return 0;
}
