#pragma once

#include "Object.h"

#include <QTimer>
#include <functional>

// A periodic timer whose ticks arrive through the event loop of the program's thread, never
// during another handler.
class TTimer final : public TObject {
public:
    TTimer();

    bool Enabled() const { return Clock.isActive(); }
    void SetEnabled(bool Value);

    int Interval() const { return Clock.interval(); }
    // Changing the period of a running timer restarts its count.
    void SetInterval(int Milliseconds);

    // Milliseconds until the next tick, or -1 while stopped.
    int RemainingTime() const { return Clock.remainingTime(); }

    std::function<void()> OnTimer;

private:
    QTimer Clock;
};
