/*
 * Passes window events to the engine it owns, sending fingers through a touch rule first. Once
 * Stop has destroyed the engine, the event calls do nothing and FrameArrived reports no change.
 */
#include "WindowCore.h"

TWindowCore::TWindowCore(TCanvas& Canvas) : FGame(std::make_unique<TKladus>(&Canvas)) {}

void TWindowCore::Start() {
    if (FGame) FGame->NewGame();
}

// Game() must not be called after this, as it dereferences the pointer.
void TWindowCore::Stop() {
    FGame.reset();
}

void TWindowCore::FormPaint() {
    if (FGame) FGame->Paint();
}

void TWindowCore::FormKeyDown(std::uint16_t Key) {
    if (FGame) FGame->ProcessKey(Key);
}

void TWindowCore::FormMouseMove(int X, int Y) {
    if (FGame) FGame->MouseMove(X, Y);
}

void TWindowCore::FormMouseDown(TMouseButton Button) {
    if (FGame) PressButton(*FGame, Button);
}

void TWindowCore::FormTouch(TFingerPhase Phase, const TTouch& Finger, double Unit) {
    if (!FGame) return;
    switch (Phase) {
    case TFingerPhase::Down:
        // Converts a cell from frame pixels to the finger's units: a Unit of 0.5 halves CellPitch.
        Touch.Began(Finger, TKladus::CellPitch * Unit);
        break;
    case TFingerPhase::Moved:
        Touch.Moved(*FGame, Finger);
        break;
    case TFingerPhase::Lifted:
        Touch.Ended(*FGame, Finger);
        break;
    case TFingerPhase::Taken:
        Touch.Cancelled(Finger);
        break;
    }
}

void TWindowCore::FormTouchCancelled() {
    // A fresh rule forgets the tracked finger without needing its id.
    Touch = TTouchRule();
}

bool TWindowCore::FrameArrived() {
    // Most frames change nothing a screen reader reads: the comparison is all they cost.
    return FGame && FTold.Step(TGameFacts::Of(*FGame));
}
