#include "Timer.h"

#include <QTimer>

struct TTimer::TClock {
    QTimer Timer;
};

TTimer::TTimer() : Clock(std::make_unique<TClock>()) {
    // A coarse timer may fire up to 5 % late, which would slow the fastest level (57 ms) visibly.
    Clock->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Clock->Timer, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
    });
}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const {
    return Clock->Timer.isActive();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == Enabled()) return;
    if (Value)
        Clock->Timer.start();
    else
        Clock->Timer.stop();
}

int TTimer::Interval() const {
    return Clock->Timer.interval();
}

void TTimer::SetInterval(int Milliseconds) {
    Clock->Timer.setInterval(Milliseconds);
}

int TTimer::RemainingTime() const {
    return Clock->Timer.remainingTime();
}
