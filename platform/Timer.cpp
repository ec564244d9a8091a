#include "Timer.h"

TTimer::TTimer() {
    // A coarse timer may fire up to 5 % late, which would slow the fastest level (57 ms) visibly.
    Clock.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Clock, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer();
    });
}

void TTimer::SetEnabled(bool Value) {
    if (Value == Enabled()) return;
    if (Value)
        Clock.start();
    else
        Clock.stop();
}

void TTimer::SetInterval(int Milliseconds) {
    Clock.setInterval(Milliseconds);
}
