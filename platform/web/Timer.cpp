#include "Timer.h"

#include "Events.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>

// The browser's interval timer only queues a tick; the pump runs it in its turn, never during
// another handler. One tick waits at most, as the desktop systems' timer messages do.
struct TTimer::TClock {
    struct TState : std::enable_shared_from_this<TState> {
        explicit TState(TTimer& Owner) : Owner(&Owner) {}
        TTimer* Owner;
        bool Enabled = false;
        bool TickWaiting = false;
        int Interval = 1000;
        long Id = 0;
        double Started = 0;
    };

    explicit TClock(TTimer& Owner) : State(std::make_shared<TState>(Owner)) {}
    ~TClock() { Stop(); }
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;

    void Start() {
        Stop();
        // Cleared before the state goes, so the callback never finds it gone.
        State->Id = emscripten_set_interval(Fire, State->Interval, State.get());
        State->Started = emscripten_get_now();
    }

    void Stop() {
        if (!State->Id) return;
        emscripten_clear_interval(State->Id);
        State->Id = 0;
    }

    static void Fire(void* Data) {
        TState* state = static_cast<TState*>(Data);
        if (!state->Enabled || state->TickWaiting) return;
        state->TickWaiting = true;
        // The tick may wait in the queue past the timer's end.
        PostEvent([weak = state->weak_from_this()] {
            const std::shared_ptr<TState> state = weak.lock();
            if (!state) return;
            state->TickWaiting = false;
            // A timer stopped after its tick was queued does not tick.
            if (state->Enabled && state->Owner->OnTimer) state->Owner->OnTimer();
        });
    }

    std::shared_ptr<TState> State;
};

TTimer::TTimer() : Clock(std::make_unique<TClock>(*this)) {}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const {
    return Clock->State->Enabled;
}

void TTimer::SetEnabled(bool Value) {
    if (Value == Clock->State->Enabled) return;
    Clock->State->Enabled = Value;
    if (Value)
        Clock->Start();
    else
        Clock->Stop();
}

int TTimer::Interval() const {
    return Clock->State->Interval;
}

void TTimer::SetInterval(int Milliseconds) {
    Clock->State->Interval = Milliseconds;
    if (Clock->State->Enabled) Clock->Start();
}

int TTimer::RemainingTime() const {
    const TClock::TState& state = *Clock->State;
    if (!state.Enabled) return -1;
    if (state.Interval <= 0) return 0;
    const long long elapsed = static_cast<long long>(emscripten_get_now() - state.Started);
    return state.Interval - static_cast<int>(elapsed % state.Interval);
}
