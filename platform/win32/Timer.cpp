/*
 * Runs a repeating timer on the thread's message loop. TTimer owns a TClock, whose address is kept
 * in its window's user data, so that the static Procedure can find it and call the owner's
 * OnTimer. Start notes the time in Started, from which RemainingTime reckons.
 */
#include "Timer.h"

#include "Gdi.h"

// Each timer has a message-only window of its own: WM_TIMER is posted to the thread's queue and
// reaches the timer only when the message loop dispatches it, never during another handler.
struct TTimer::TClock {
    explicit TClock(TTimer& Owner);
    ~TClock();
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;

    void Start();
    static LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L);

    TTimer& Owner;
    HWND Window;
    bool Enabled = false;
    int Interval = 1000;
    ULONGLONG Started = 0;
};

namespace {

constexpr UINT_PTR TickId = 1;
constexpr wchar_t ClassName[] = L"KladusTimer";

void RegisterOnce() {
    // Registering the same class name twice would fail, so the static's initialiser does it once
    // for all timers.
    static const bool registered = [] {
        WNDCLASSW timerClass{};
        timerClass.lpfnWndProc = TTimer::TClock::Procedure;
        timerClass.hInstance = GetModuleHandleW(nullptr);
        timerClass.lpszClassName = ClassName;
        return RegisterClassW(&timerClass) != 0;
    }();
    (void)registered;
}

} // namespace

TTimer::TClock::TClock(TTimer& Owner) : Owner(Owner) {
    RegisterOnce();
    Window = CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // Messages sent while CreateWindowExW runs arrive before this and find a null clock, which
    // Procedure passes over.
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TTimer::TClock::~TClock() {
    // The window's timer goes with it, so no later tick reaches a dead clock.
    DestroyWindow(Window);
}

void TTimer::TClock::Start() {
    // Setting the same timer again restarts its count.
    SetTimer(Window, TickId, static_cast<UINT>(Interval), nullptr);
    Started = GetTickCount64();
}

LRESULT CALLBACK TTimer::TClock::Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    auto* clock = reinterpret_cast<TClock*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    // KillTimer leaves a WM_TIMER already posted in the queue; the Enabled test drops it.
    if (Message == WM_TIMER && W == TickId && clock && clock->Enabled) {
        if (clock->Owner.OnTimer) clock->Owner.OnTimer();
        return 0;
    }
    return DefWindowProcW(Window, Message, W, L);
}

TTimer::TTimer() : Clock(std::make_unique<TClock>(*this)) {}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const {
    return Clock->Enabled;
}

void TTimer::SetEnabled(bool Value) {
    if (Value == Clock->Enabled) return;
    Clock->Enabled = Value;
    if (Value)
        Clock->Start();
    else
        KillTimer(Clock->Window, TickId);
}

int TTimer::Interval() const {
    return Clock->Interval;
}

void TTimer::SetInterval(int Milliseconds) {
    Clock->Interval = Milliseconds;
    // A running timer begins a full new interval, even if the value is unchanged.
    if (Clock->Enabled) Clock->Start();
}

int TTimer::RemainingTime() const {
    if (!Clock->Enabled) return -1;
    if (Clock->Interval <= 0) return 0;
    const ULONGLONG elapsed = GetTickCount64() - Clock->Started;
    // With an interval of 1000 and 2300 ms elapsed, 2300 % 1000 = 300 leaves 700; an exact
    // multiple gives the whole interval, not 0.
    return Clock->Interval - static_cast<int>(elapsed % static_cast<ULONGLONG>(Clock->Interval));
}
