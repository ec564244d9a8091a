// Reads its input as a seed, a prepared position and a sequence of engine commands, as the window
// would send them, and checks the engine's invariants after every one. One engine serves the
// whole process, as one serves the whole game, each input starting a new game.
#include "EngineInvariants.h"
#include "KladusUnit.h"
#include "Random.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class TInput {
public:
    TInput(const std::uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}
    bool Empty() const { return Size == 0; }
    template <typename T> T Take() {
        T value{};
        const size_t n = std::min(sizeof value, Size);
        std::memcpy(&value, Data, n);
        Data += n;
        Size -= n;
        return value;
    }

private:
    const std::uint8_t* Data;
    size_t Size;
};

// Up to four bottom rows filled but for one column, and a score close below a level's bound,
// so that row removal, every level and the fastest interval are a few commands away.
void Prepare(TKladus& Game, TInput& Input) {
    const auto rows = Input.Take<std::uint8_t>();
    const int gap = (rows / 5) % TKladus::FieldColumns;
    for (int r = 0; r < rows % 5; ++r)
        for (int col = 0; col < TKladus::FieldColumns; ++col)
            if (col != gap) Game.FieldCell(col, TKladus::FieldRows - 1 - r) = 1 + r % 7;
    const auto score = Input.Take<std::uint8_t>();
    if (score == 0) return;
    Game.Score = (score % 12) * 1000 + 1000 - 10 * (score / 12 % 8) - 10; // just below a bound
    Game.CheckLines(); // takes the level, and with it the interval, from the score
}

// One command; returns whether it may have started a new game.
bool Run(TKladus& Game, std::uint8_t Command, TInput& Input) {
    switch (Command % 8) {
    case 0: {
        const auto key = Input.Take<std::uint16_t>();
        Game.ProcessKey(key);
        return key == 13;
    }
    case 1: {
        const auto x = Input.Take<std::int32_t>();
        Game.MouseMove(x, Input.Take<std::int32_t>());
        return false;
    }
    case 2:
        Game.LeftClick();
        return false;
    case 3:
        Game.RightClick();
        return false;
    case 4:
    case 5:
        // A tick as the timer delivers it, and only while it runs.
        if (Game.Timer().Enabled()) Game.Timer().OnTimer();
        return false;
    case 6:
        Game.ProcessKey(Command & 0x80 ? 37 : 39);
        return false;
    default:
        if (Game.GameOver()) {
            Game.NewGame(); // a click at game over
            return true;
        }
        Game.ProcessKey(Command & 0x80 ? 38 : 40);
        return false;
    }
}

[[noreturn]] void Fail(const std::string& Broken) {
    std::fprintf(stderr, "invariant broken: %s\n", Broken.c_str());
    std::abort();
}

std::unique_ptr<TBitmap> Screen;
std::unique_ptr<TKladus> Game;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kladus_engine_fuzzer";
    static char* argv[] = {name, nullptr};
    // Fonts for the frames, a loop for the timer; it lives as long as the process, since Qt cannot
    // end it among the other statics at exit.
    static auto* application = new QGuiApplication(argc, argv);
    (void)application;
    Screen = std::make_unique<TBitmap>(376, 501);
    Game = std::make_unique<TKladus>(&Screen->Canvas());
    // Ended at exit, so that its destruction is fuzzed and counted too.
    std::atexit([] {
        Game.reset();
        Screen.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
    TInput input(Data, Size);
    SetRandSeed(input.Take<std::uint32_t>());
    Game->NewGame();
    Prepare(*Game, input);
    TGameProgress progress;
    progress.Broken(*Game, true);
    while (!input.Empty()) {
        const bool mayStartAGame = Run(*Game, input.Take<std::uint8_t>(), input);
        if (const std::string broken = BrokenInvariant(*Game); !broken.empty()) Fail(broken);
        if (const std::string broken = progress.Broken(*Game, mayStartAGame); !broken.empty())
            Fail(broken);
    }
    return 0;
}
