// Starts the game and the bare window in turn under one private Xvfb and measures, from outside,
// the time from process start to the first frame on screen, the peak resident memory, and the
// CPU an untouched window uses; prints medians and the game's ratios to the bare window.
#include "ProcessCpu.h"
#include "XSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

namespace {

// Without a session bus address, Qt's accessibility set-up has the bus library launch a bus
// (about 8 ms of fork and exec, with the program waiting) where a desktop session would simply
// answer. An address that leads nowhere fails at once, for both programs alike.
const std::string NoSessionBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kladus-probe";

// A desktop session gives each program a private runtime directory; without one Qt warns on every
// start, and the warnings bury the table.
class TRuntimeDir {
public:
    TRuntimeDir() {
        char name[] = "/tmp/kladus-probe-XXXXXX";
        if (mkdtemp(name)) Path = name;
    }
    ~TRuntimeDir() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
    std::string Variable() const { return "XDG_RUNTIME_DIR=" + Path; }

private:
    std::string Path;
};

struct TFigures {
    double FirstFrameMs = 0;
    double PeakKiB = 0;
};

double PeakKiB(pid_t Pid) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

// Any cell colour where the game's first frame shows the next figure means a frame is on
// screen (the bare window is one colour all over). Only that corner is read: grabbing the whole
// window every millisecond kept the X server busy and slowed the very start-up it measured.
bool ShowsAFrame(Display* Dpy, XWindow Window) {
    const QImage shot = Grab(Dpy, Window, QRect(250, 0, 127, 101));
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsCellColour(shot.pixel(x, y))) return true;
    return false;
}

XWindow AnyWindowOf(Display* Dpy) {
    for (const char* title : {GameCaption, "bare window"})
        if (XWindow w = FindWindow(Dpy, title)) return w;
    return 0;
}

bool Measure(const TXServer& Server, const std::vector<std::string>& Environment,
             const std::string& Program, int IdleSeconds, TFigures& Out, double* IdleCpu) {
    // The last program's window may outlive it by a moment; it must not pass for this one's.
    if (!Eventually([&] { return AnyWindowOf(Server.Connection()) == 0; })) return false;
    const auto start = std::chrono::steady_clock::now();
    TProgram program(Program, Server.Name(), Environment);
    XWindow window = 0;
    const bool shown = Eventually(
        [&] {
            if (!window) window = AnyWindowOf(Server.Connection());
            return window && ShowsAFrame(Server.Connection(), window);
        },
        std::chrono::seconds(20), std::chrono::milliseconds(1));
    if (!shown) return false;
    Out.FirstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (IdleCpu) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // past start-up
        const double before = CpuSeconds(program.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
        *IdleCpu = 100.0 * (CpuSeconds(program.Pid()) - before) / IdleSeconds;
    }
    Out.PeakKiB = PeakKiB(program.Pid());
    return true;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5, idleSeconds = 10;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(arg);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--idle-seconds S] GAME BARE_WINDOW\n",
                     argv[0]);
        return 2;
    }

    // A window that goes while it is read fails that one read, not the whole run.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    TXServer server;
    const TRuntimeDir runtimeDir;
    const std::vector<std::string> environment = {NoSessionBus, runtimeDir.Variable()};
    std::vector<double> frame[2], peak[2];
    double idle[2] = {};
    // Alternating the two programs spreads the machine's noise over both.
    for (int round = 0; round < rounds; ++round) {
        for (int p = 0; p < 2; ++p) {
            TFigures figures;
            if (!Measure(server, environment, programs[p], idleSeconds, figures,
                         round == 0 ? &idle[p] : nullptr)) {
                std::fprintf(stderr, "%s showed no frame\n", programs[p].c_str());
                return 1;
            }
            frame[p].push_back(figures.FirstFrameMs);
            peak[p].push_back(figures.PeakKiB);
        }
    }
    const char* names[2] = {"game", "bare window"};
    std::printf("%-12s %16s %14s %14s\n", "program", "first frame ms", "peak RSS KiB",
                "idle CPU %");
    for (int p = 0; p < 2; ++p)
        std::printf("%-12s %16.1f %14.0f %14.2f\n", names[p], Median(frame[p]), Median(peak[p]),
                    idle[p]);
    std::printf("game / bare: first frame %.2f x, peak memory %.2f x (%d rounds, medians)\n",
                Median(frame[0]) / Median(frame[1]), Median(peak[0]) / Median(peak[1]), rounds);
    return 0;
}
