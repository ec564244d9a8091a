// Reads its input as a seed and a sequence of engine commands, as the window would send them,
// and checks the engine's invariants after every one.
#include "EngineInvariants.h"
#include "KladusUnit.h"
#include "Random.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A drop's steps without its 10 ms pauses, which would slow the fuzzer a hundredfold; Drop's own
// loop is covered by the tests. Like Drop, it acts only while a game runs.
void DropWithoutPauses(TKladus& Game) {
    if (Game.GameOver()) return;
    while (Game.MoveDown()) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kladus_engine_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv); // fonts for the frames
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
    TInput input(Data, Size);
    TBitmap screen(376, 501);
    TKladus game(&screen.Canvas());
    SetRandSeed(input.Take<std::uint32_t>());
    game.NewGame();
    while (!input.Empty()) {
        const std::uint8_t command = input.Take<std::uint8_t>();
        switch (command % 8) {
        case 0: {
            const auto key = input.Take<std::uint16_t>();
            if (key == 32)
                DropWithoutPauses(game);
            else
                game.ProcessKey(key);
            break;
        }
        case 1: {
            const auto x = input.Take<std::int32_t>();
            game.MouseMove(x, input.Take<std::int32_t>());
            break;
        }
        case 2:
            DropWithoutPauses(game);
            break;
        case 3:
            game.RightClick();
            break;
        case 4:
        case 5:
            if (game.Timer().Enabled()) game.TimerTick(); // ticks come only while the timer runs
            break;
        case 6:
            game.ProcessKey(command & 0x80 ? 37 : 39);
            break;
        case 7:
            if (game.GameOver())
                game.NewGame(); // a click at game over
            else
                game.ProcessKey(command & 0x80 ? 38 : 40);
            break;
        }
        const std::string broken = BrokenInvariant(game);
        if (!broken.empty()) {
            std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}
