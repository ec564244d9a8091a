#pragma once

#include "Object.h"

#include <functional>
#include <memory>

// A periodic timer whose ticks arrive through the event loop of the program's thread, never
// during another handler.
class TTimer final : public TObject {
public:
    TTimer();
    ~TTimer() override;

    bool Enabled() const;
    void SetEnabled(bool Value);

    int Interval() const;
    // Changing the period of a running timer restarts its count.
    void SetInterval(int Milliseconds);

    // Milliseconds until the next tick, or -1 while stopped.
    int RemainingTime() const;

    std::function<void()> OnTimer;

    // The system's clock behind the timer; each system's folder defines it.
    struct TClock;

private:
    std::unique_ptr<TClock> Clock;
};
