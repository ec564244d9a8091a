#include "FrameScenes.h"

#include "GameOver.h"
#include "Input.h"
#include "KladusUnit.h"
#include "Random.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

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

// A step that works on a game of its own, prepared by Shape.
template <typename TShape, typename TStep>
std::function<std::function<void()>()> OnGame(TShape Shape, TStep Step) {
    return [Shape, Step] {
        auto bench = std::make_shared<TBench>();
        Shape(*bench);
        return std::function<void()>([bench, Step]() mutable { Step(*bench); });
    };
}

void Busy(TBench& Bench) {
    Bench.MakeBusy();
}
void Running(TBench&) {}

// A headless game of 1,000 figures steered by keys and pointer, every redraw included.
void ScriptedGame(TBench& Bench) {
    TKladus& game = Bench.Game;
    game.ProcessKey(VirtualKey::Enter);
    std::uint32_t roll = 7;
    for (int figures = 0; figures < 1000; ++figures) {
        roll = roll * 1664525u + 1013904223u;
        game.MouseMove(static_cast<int>(roll >> 8) % 250, 0);
        if (roll & 0x100) game.ProcessKey(VirtualKey::Up);
        while (game.MoveDown()) {
        }
        if (game.GameOver()) game.NewGame();
    }
}

} // namespace

const std::vector<TFrameScene>& FrameScenes() {
    static const std::vector<TFrameScene> scenes = {
        {"FrameMemcpy",
         [] {
             // A frame of 32-bit pixels, as a window shows it.
             const size_t bytes = 376 * 501 * sizeof(std::uint32_t);
             auto from = std::make_shared<std::vector<std::uint8_t>>(bytes, 1);
             auto to = std::make_shared<std::vector<std::uint8_t>>(bytes);
             return std::function<void()>([from, to] {
                 std::memcpy(to->data(), from->data(), from->size());
                 // The copy must happen although nothing reads it.
                 asm volatile("" : : "r"(to->data()) : "memory");
             });
         }},
        {"RedrawBusy", OnGame(Busy, [](TBench& b) { b.Game.Redraw(); })},
        {"RedrawGameOver",
         OnGame([](TBench& b) { EndGame(b.Game); }, [](TBench& b) { b.Game.Redraw(); })},
        {"Render", OnGame(Busy, [](TBench& b) { b.Game.Render(); })},
        {"Paint", OnGame(Running, [](TBench& b) { b.Game.Paint(); })},
        {"DrawCell", OnGame(Running,
                            [i = 0](TBench& b) mutable {
                                b.Game.DrawCell(static_cast<std::uint8_t>(1 + i % 7), i % 10,
                                                (i / 10) % 20);
                                ++i;
                            })},
        // Filling the four rows is part of each step; it is a small share of the removal.
        {"CheckLinesFourRows", OnGame(Running,
                                      [](TBench& b) {
                                          std::fill(b.Game.Field + 0, b.Game.Field + 200, 0);
                                          for (int col = 0; col < 10; ++col)
                                              for (int row = 16; row < 20; ++row)
                                                  b.Game.FieldCell(col, row) = 2;
                                          b.Game.CheckLines();
                                      })},
        // The engine as the window creates it: the backdrop speckled, the cell tiles prepared.
        {"Construction", [] { return std::function<void()>([] { TKladus game(nullptr); }); }},
        {"ScriptedGame", OnGame(Running, ScriptedGame)},
    };
    return scenes;
}

void PrintRatios(const std::map<std::string, double>& Median) {
    const auto baseline = Median.find("FrameMemcpy");
    if (baseline == Median.end() || baseline->second <= 0) return;
    std::printf("\n%-22s %14s %12s\n", "median", "ns", "x memcpy");
    for (const auto& [name, ns] : Median)
        std::printf("%-22s %14.0f %12.2f\n", name.c_str(), ns, ns / baseline->second);
}
