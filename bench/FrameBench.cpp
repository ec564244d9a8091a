// The frame path against the cost of copying one frame, measured in the same run by Google
// Benchmark.
#include "FrameScenes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Keeps the median of each benchmark so that the ratios can be printed after the run.
class TMedianReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Median; // nanoseconds per iteration

    void ReportRuns(const std::vector<Run>& Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& run : Runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                Median[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * TimeUnitToNs(run.time_unit);
    }

private:
    static double TimeUnitToNs(benchmark::TimeUnit Unit) {
        switch (Unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    for (const TFrameScene& scene : FrameScenes())
        benchmark::RegisterBenchmark(scene.Name, [&scene](benchmark::State& State) {
            const auto step = scene.Prepare();
            for (auto _ : State) step();
        });
    benchmark::Initialize(&argc, argv);
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.Median);
    benchmark::Shutdown();
    return 0;
}
