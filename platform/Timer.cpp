#include "Timer.h"

TTimer::TTimer() {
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
