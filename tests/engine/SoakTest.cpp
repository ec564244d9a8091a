/*
 * Plays a long scripted session against the engine, starting the next game whenever one ends, and
 * looks for broken rules after each command. The script comes from its own fixed number sequence,
 * apart from the engine's random source, so a failing command number can be traced again.
 */
#include "EngineFixture.h"
#include "EngineInvariants.h"
#include "Input.h"

namespace {

// A long scripted game of every command, the invariants checked after each one.
TEST_F(EngineTest, LongGameOfRandomCommandsKeepsTheInvariants) {
    Game.NewGame();
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps at 2^32, which gives the generator its modulus.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    constexpr std::uint16_t keys[] = {VirtualKey::Enter, VirtualKey::Left, VirtualKey::Up,
                                      VirtualKey::Right, VirtualKey::Down, VirtualKey::Left,
                                      VirtualKey::Right, VirtualKey::Up,   VirtualKey::Down,
                                      VirtualKey::Down,  VirtualKey::Down, 65};
    int games = 0;
    TGameProgress progress;
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t roll = next();
        switch (roll % 8) {
        case 0:
            // Gives x from -20 to 379, beyond both sides of the 376-pixel frame.
            Game.MouseMove(static_cast<int>(next() % 400) - 20, 0);
            break;
        case 1:
            Game.RightClick();
            break;
        case 2:
            if (Game.Timer().Enabled()) Game.TimerTick();
            break;
        case 3:
            if (roll % 4096 == 3) Game.LeftClick();
            break; // a drop sleeps: keep them rare
        default: {
            const std::uint16_t key = keys[(roll >> 8) % 12];
            if (key == VirtualKey::Enter && roll % 32) break;
            Game.ProcessKey(key);
        }
        }
        if (Game.GameOver()) {
            ++games;
            Game.NewGame();
        }
        ASSERT_EQ(BrokenInvariant(Game), "") << "after command " << i;
        // Enter may start a new game at any command.
        ASSERT_EQ(progress.Broken(Game, true), "") << "after command " << i;
    }
    // Without one finished game the run would never have reached the end of play or the restart
    // after it.
    EXPECT_GT(games, 0);
}

} // namespace
