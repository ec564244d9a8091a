// Measures, from outside and on the X server, how long a key press takes to change what a window
// shows (XTest in, XDamage out), for the game and the bare window in turn under one private Xvfb;
// then how a drop's rows reach the server, and the CPU each program uses at 20 key presses a
// second. Prints medians and percentiles and the game's ratios to the bare window.
#include "ProcessCpu.h"
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

const char* const Titles[2] = {GameCaption, "bare window"};

double Ms(TClock::duration Span) {
    return std::chrono::duration<double, std::milli>(Span).count();
}

// A window under watch: each change of its content on the server comes as one damage event.
class TWatched {
public:
    TWatched(Display* Dpy, XWindow Window, int DamageEvent)
        : Dpy(Dpy), Window(Window), DamageEvent(DamageEvent),
          Watch(XDamageCreate(Dpy, Window, XDamageReportNonEmpty)) {}
    ~TWatched() { XDamageDestroy(Dpy, Watch); }

    // Forgets what has changed so far.
    void Settle() {
        XDamageSubtract(Dpy, Watch, None, None);
        XSync(Dpy, False);
        while (XPending(Dpy)) {
            XEvent event;
            XNextEvent(Dpy, &event);
        }
    }
    // Waits up to Bound for the next change; returns when it came, or nothing.
    bool NextChange(std::chrono::milliseconds Bound, TClock::time_point& At) {
        const auto end = TClock::now() + Bound;
        for (;;) {
            while (XPending(Dpy)) {
                XEvent event;
                XNextEvent(Dpy, &event);
                if (event.type == DamageEvent + XDamageNotify) {
                    At = TClock::now();
                    XDamageSubtract(Dpy, Watch, None, None);
                    XFlush(Dpy);
                    return true;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - TClock::now());
            if (left.count() <= 0) return false;
            pollfd connection{ConnectionNumber(Dpy), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()));
        }
    }

private:
    Display* Dpy;
    XWindow Window;
    int DamageEvent;
    Damage Watch;
};

double Percentile(std::vector<double> Values, double Share) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    return Values[std::min(Values.size() - 1, static_cast<size_t>(Share * Values.size()))];
}

// The lowest field row the figure covers, from the cell colours of the upper field; -1 if none.
int FigureBottomRow(Display* Dpy, XWindow Window) {
    const QImage shot = Grab(Dpy, Window, QRect(0, 0, 251, 300));
    int bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsCellColour(shot.pixel(x, y))) bottom = y;
    return bottom < 0 ? -1 : bottom / 25;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 400;
    bool windowManager = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--window-manager")
            windowManager = true;
        else
            programs.push_back(arg);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--window-manager] GAME BARE_WINDOW\n",
                     argv[0]);
        return 2;
    }
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    TXServer server;
    Display* dpy = server.Connection();
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no damage extension\n");
        return 1;
    }
    // Wine takes the input focus only from a window manager: there a program is given the keys
    // by the manager's activation, as a task switcher gives them.
    std::unique_ptr<TProgram> manager;
    if (windowManager) {
        manager = std::make_unique<TProgram>("openbox", server.Name(),
                                             std::vector<std::string>{"HOME=/nonexistent"});
        Eventually([&] { return WindowManagerRunning(dpy); });
    }
    // A manager's activation is a round of messages; keys come once it is done.
    const auto giveKeys = [&](XWindow Window) {
        windowManager ? Activate(dpy, Window) : Focus(dpy, Window);
        std::this_thread::sleep_for(std::chrono::milliseconds(windowManager ? 100 : 5));
    };
    const std::vector<std::string> environment = {
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kladus-probe"};
    TProgram game(programs[0], server.Name(), environment);
    TProgram bare(programs[1], server.Name(), environment);
    XWindow windows[2] = {};
    for (int p = 0; p < 2; ++p)
        if (!Eventually([&] { return (windows[p] = FindWindow(dpy, Titles[p])) != 0; },
                        std::chrono::seconds(20))) {
            std::fprintf(stderr, "%s showed no window\n", programs[p].c_str());
            return 1;
        }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // past start-up
    TWatched watched[2] = {{dpy, windows[0], damageEvent}, {dpy, windows[1], damageEvent}};

    // Key to screen, the two programs by turns so that the machine's noise falls on both.
    std::vector<double> latency[2];
    for (int round = 0; round < rounds; ++round)
        for (int p = 0; p < 2; ++p) {
            giveKeys(windows[p]);
            watched[p].Settle();
            const auto pressed = TClock::now();
            PressKey(dpy, round % 2 ? XK_Right : XK_Left);
            TClock::time_point shown;
            if (watched[p].NextChange(std::chrono::milliseconds(200), shown))
                latency[p].push_back(Ms(shown - pressed));
        }

    // A drop on an empty field: each row should reach the server as a frame of its own.
    giveKeys(windows[0]);
    PressKey(dpy, XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int startRow = FigureBottomRow(dpy, windows[0]);
    watched[0].Settle();
    PressKey(dpy, XK_space);
    std::vector<TClock::time_point> frames;
    for (TClock::time_point at; watched[0].NextChange(std::chrono::milliseconds(100), at);)
        frames.push_back(at);
    const int rowsMoved = 19 - startRow;
    std::vector<double> spacing;
    for (size_t i = 1; i < frames.size(); ++i) spacing.push_back(Ms(frames[i] - frames[i - 1]));

    // CPU at 20 key presses a second for 5 s, each program in turn.
    double busyCpu[2] = {};
    TProgram* processes[2] = {&game, &bare};
    for (int p = 0; p < 2; ++p) {
        giveKeys(windows[p]);
        const double before = CpuSeconds(processes[p]->Pid());
        for (int key = 0; key < 100; ++key) {
            PressKey(dpy, key % 2 ? XK_Right : XK_Left);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        busyCpu[p] = 100.0 * (CpuSeconds(processes[p]->Pid()) - before) / 5.0;
    }

    const char* names[2] = {"game", "bare window"};
    std::printf("%-12s %10s %10s %10s %12s\n", "key to screen", "median ms", "p90 ms", "p99 ms",
                "CPU % 20/s");
    for (int p = 0; p < 2; ++p)
        std::printf("%-13s %10.2f %10.2f %10.2f %12.2f\n", names[p], Percentile(latency[p], 0.5),
                    Percentile(latency[p], 0.9), Percentile(latency[p], 0.99), busyCpu[p]);
    std::printf("game / bare: median %.2f x, p99 %.2f x (%zu and %zu of %d presses changed the "
                "screen)\n",
                Percentile(latency[0], 0.5) / Percentile(latency[1], 0.5),
                Percentile(latency[0], 0.99) / Percentile(latency[1], 0.99), latency[0].size(),
                latency[1].size(), rounds);
    std::printf("drop of %d rows: %zu frames reached the server (one a row and the next figure's: "
                "%d), spaced %.1f ms (median)\n",
                rowsMoved, frames.size(), rowsMoved + 1, Percentile(spacing, 0.5));
    return 0;
}
