// Reads its input as a seed, a prepared position and a sequence of engine commands, as the window
// would send them (touch gestures through the windows' own touch rule), and checks the engine's
// invariants after every one. One engine serves the whole process, as one serves the whole game,
// each input starting a new game.
#include "EngineInvariants.h"
#include "Input.h"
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

// A mouse button as a window hands it on; returns whether it may have started a new game, as any
// button after the end does.
bool Press(TKladus& Game, TMouseButton Button) {
    const bool over = Game.GameOver();
    PressButton(Game, Button);
    return over;
}

// A touch gesture as a window hands it to the touch rule: a finger down, up to three moves of up
// to 127 pixels each way and 255 ms after the one before, then the lift, or now and then the
// system taking the finger back; a second finger, which the rule lets be, at times. Returns
// whether it may have started a new game, as a tap after the end does.
bool Touch(TKladus& Game, TInput& Input) {
    static TTouchRule rule;
    static double clock = 0;
    const bool over = Game.GameOver();
    const auto shape = Input.Take<std::uint8_t>();
    TTouch finger{1, 200.0 + Input.Take<std::int8_t>(), 300.0 + Input.Take<std::int8_t>(), clock};
    // A cell at the factors 1 and 2.
    rule.Began(finger, shape & 0x04 ? 50 : 25);
    const bool second = shape & 0x08;
    TTouch other{2, finger.X + 60, finger.Y, finger.Ms};
    if (second) rule.Began(other, 25);
    const auto step = [&Input](TTouch& Touch) {
        Touch.X += Input.Take<std::int8_t>();
        Touch.Y += Input.Take<std::int8_t>();
        Touch.Ms += Input.Take<std::uint8_t>();
    };
    for (int moves = shape & 0x03; moves > 0; --moves) {
        step(finger);
        rule.Moved(Game, finger);
        if (second) rule.Moved(Game, other);
    }
    step(finger);
    if (second) rule.Ended(Game, other);
    if ((shape & 0x70) == 0x70)
        rule.Cancelled(finger);
    else
        rule.Ended(Game, finger);
    clock = finger.Ms;
    return over;
}

// One command; returns whether it may have started a new game.
bool Run(TKladus& Game, std::uint8_t Command, TInput& Input) {
    switch (Command % 8) {
    case 0: {
        const auto key = Input.Take<std::uint16_t>();
        Game.ProcessKey(key);
        return key == VirtualKey::Enter;
    }
    case 1: {
        const auto x = Input.Take<std::int32_t>();
        Game.MouseMove(x, Input.Take<std::int32_t>());
        return false;
    }
    case 2:
        // The window's button rule, or the engine's own command, after the end too.
        if (Command & 0x40) return Press(Game, TMouseButton::mbLeft);
        Game.LeftClick();
        return false;
    case 3:
        // A tap turns the figure as a right click does.
        if (Command & 0x40) return Touch(Game, Input);
        Game.RightClick();
        return false;
    case 4:
    case 5:
        // A tick as the timer delivers it, and only while it runs.
        if (Game.Timer().Enabled()) Game.Timer().OnTimer();
        return false;
    case 6:
        Game.ProcessKey(Command & 0x80 ? VirtualKey::Left : VirtualKey::Right);
        return false;
    default:
        if (Game.GameOver())
            return Press(Game, Command & 0x80 ? TMouseButton::mbRight : TMouseButton::mbLeft);
        Game.ProcessKey(Command & 0x80 ? VirtualKey::Up : VirtualKey::Down);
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
