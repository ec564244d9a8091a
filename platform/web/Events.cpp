#include "Events.h"

#include <deque>
#include <emscripten.h>
#include <utility>

namespace {

std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

} // namespace

// The promise the pump sleeps on, kept where a callback can settle it.
EM_ASYNC_JS(void, kladus_wait_for_event, (),
            { await new Promise(function(resolve) { Module.kladusWake = resolve; }); });

EM_JS(void, kladus_wake, (), {
    var wake = Module.kladusWake;
    Module.kladusWake = null;
    if (wake) wake();
});

void PostEvent(std::function<void()> Event) {
    Queue().push_back(std::move(Event));
    kladus_wake();
}

void RunNextEvent() {
    // Woken by the first event posted, which the loop then finds.
    while (Queue().empty()) kladus_wait_for_event();
    std::function<void()> event = std::move(Queue().front());
    Queue().pop_front();
    event();
}

int RunWaitingEvents() {
    int ran = 0;
    for (size_t waiting = Queue().size(); waiting > 0 && !Queue().empty(); --waiting, ++ran) {
        std::function<void()> event = std::move(Queue().front());
        Queue().pop_front();
        event();
    }
    return ran;
}
