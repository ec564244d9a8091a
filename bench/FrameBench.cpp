// The frame path against the cost of copying one frame, measured in the same run.
#include "GameOver.h"
#include "KladusUnit.h"
#include "Random.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct TBench {
    TBitmap Screen{376, 501};
    TKladus Game{&Screen.Canvas()};
    TBench() {
        SetRandSeed(1);
        Game.NewGame();
    }
    // Every one of the 200 cells filled in all seven colours, a figure falling, the preview shown.
    void MakeBusy() {
        for (int i = 0; i < 200; ++i) Game.Field[i] = static_cast<std::uint8_t>(1 + (i * 3) % 7);
        Game.Score = 123450;
        Game.Lines = 4321;
    }
};

void FrameMemcpy(benchmark::State& State) {
    const size_t bytes = 376 * 501 * sizeof(std::uint32_t);
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : State) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void RedrawBusy(benchmark::State& State) {
    TBench bench;
    bench.MakeBusy();
    for (auto _ : State) bench.Game.Redraw();
}

void RedrawGameOver(benchmark::State& State) {
    TBench bench;
    EndGame(bench.Game);
    for (auto _ : State) bench.Game.Redraw();
}

void Render(benchmark::State& State) {
    TBench bench;
    bench.MakeBusy();
    for (auto _ : State) bench.Game.Render();
}

void Paint(benchmark::State& State) {
    TBench bench;
    for (auto _ : State) bench.Game.Paint();
}

void DrawCell(benchmark::State& State) {
    TBench bench;
    int i = 0;
    for (auto _ : State) {
        bench.Game.DrawCell(static_cast<std::uint8_t>(1 + i % 7), i % 10, (i / 10) % 20);
        ++i;
    }
}

// The engine as the window creates it: the backdrop speckled, the cell tiles prepared.
void Construction(benchmark::State& State) {
    for (auto _ : State) {
        TKladus game(nullptr);
        benchmark::DoNotOptimize(&game);
    }
}

// Filling the four rows is part of each iteration; it is a small share of the removal.
void CheckLinesFourRows(benchmark::State& State) {
    TBench bench;
    for (auto _ : State) {
        std::fill(bench.Game.Field + 0, bench.Game.Field + 200, 0);
        for (int col = 0; col < 10; ++col)
            for (int row = 16; row < 20; ++row) bench.Game.FieldCell(col, row) = 2;
        bench.Game.CheckLines();
    }
}

// A headless game of 1,000 figures steered by keys and pointer, every redraw included.
void ScriptedGame(benchmark::State& State) {
    TBench bench;
    std::int64_t commands = 0;
    for (auto _ : State) {
        TKladus& game = bench.Game;
        game.ProcessKey(13);
        int figures = 0;
        std::uint32_t roll = 7;
        while (figures < 1000) {
            roll = roll * 1664525u + 1013904223u;
            game.MouseMove(static_cast<int>(roll >> 8) % 250, 0);
            if (roll & 0x100) game.ProcessKey(38);
            commands += 2;
            while (game.MoveDown()) ++commands;
            ++commands;
            ++figures;
            if (game.GameOver()) game.NewGame();
        }
    }
    State.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}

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

BENCHMARK(FrameMemcpy);
BENCHMARK(RedrawBusy);
BENCHMARK(RedrawGameOver);
BENCHMARK(Render);
BENCHMARK(Paint);
BENCHMARK(DrawCell);
BENCHMARK(CheckLinesFourRows);
BENCHMARK(Construction)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptedGame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto baseline = reporter.Median.find("FrameMemcpy");
    if (baseline == reporter.Median.end() || baseline->second <= 0) return 0;
    std::printf("\n%-22s %14s %12s\n", "median", "ns", "x memcpy");
    for (const auto& [name, ns] : reporter.Median)
        std::printf("%-22s %14.0f %12.2f\n", name.c_str(), ns, ns / baseline->second);
    benchmark::Shutdown();
    return 0;
}
