#pragma once

#include "GameFacts.h"
#include "Input.h"
#include "KladusUnit.h"

#include <cstdint>
#include <memory>

// What the game window does with the game, the same on every system: it owns the engine, plays
// each key, pointer move, button and finger by the game's rules, and keeps what a screen reader
// was last told. Each system's TKladusForm owns one, turns its system's events into these calls
// and shows the frames the engine hands its canvas.
class TWindowCore final {
public:
    // Canvas receives every finished frame; not owned, it outlives the core.
    explicit TWindowCore(TCanvas& Canvas);
    TWindowCore(const TWindowCore&) = delete;
    TWindowCore& operator=(const TWindowCore&) = delete;

    TKladus& Game() { return *FGame; }
    // What assistive technology was last told of: the game as the last frame showed it.
    const TToldFacts& Told() const { return FTold; }

    // The first game, once the window can show it.
    void Start();
    // The window is going: the game ends with it, and no input reaches it any more.
    void Stop();

    void FormPaint();
    void FormKeyDown(std::uint16_t Key);
    // X and Y in frame pixels.
    void FormMouseMove(int X, int Y);
    void FormMouseDown(TMouseButton Button);
    // A finger in the touch rule's device-independent pixels, Unit of them to a frame pixel.
    void FormTouch(TFingerPhase Phase, const TTouch& Finger, double Unit);
    // The system took every finger at once, naming none.
    void FormTouchCancelled();
    // A new frame reached the canvas: whether it changed what a screen reader reads (the step is
    // then Told()'s last).
    bool FrameArrived();

private:
    std::unique_ptr<TKladus> FGame;
    TTouchRule Touch;
    TToldFacts FTold;
};
