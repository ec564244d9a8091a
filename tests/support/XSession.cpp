/*
 * Runs a private Xvfb server and the programs under test as child processes, then finds, watches
 * and drives their windows over one Xlib connection. Children are started by fork and exec, and
 * stopping one also reaps it. The server comes first, since its display name goes to each program
 * and its connection to the window helpers. Most requests are only flushed, so their effect shows
 * later and callers poll for it with a time bound. Synthetic input goes through XTest and lands
 * where the pointer or the focus is at that moment, so these must be placed beforehand.
 */
#include "XSession.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// Returns the child's id at once, or -1 if the fork failed; a command that can't be executed shows
// only later, as exit code 127. An empty DisplayName leaves the inherited environment as it is,
// which is how the server itself is started.
pid_t Spawn(const std::vector<std::string>& Args, const std::string& DisplayName,
            const std::vector<std::string>& Environment = {}) {
    const pid_t child = fork();
    if (child != 0) return child;
    std::vector<char*> argv;
    for (const auto& arg : Args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (!DisplayName.empty()) {
        // Qt would otherwise obey an inherited platform choice or Wayland session and open its
        // windows somewhere other than on the test's display.
        setenv("DISPLAY", DisplayName.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("WAYLAND_DISPLAY");
    }
    // Applied after the lines above, so a caller's setting wins over them. putenv keeps the
    // pointer rather than a copy; the strings live in the child's own memory until exec replaces
    // it.
    for (const auto& setting : Environment) putenv(const_cast<char*>(setting.c_str()));
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process, which must
    // not run a second time here.
    _exit(127);
}

// Has a side effect: the first call after the child ends also reaps it. Later calls get an error
// from waitpid, not 0, and so still answer false.
bool Running(pid_t Child) {
    return waitpid(Child, nullptr, WNOHANG) == 0;
}

void Stop(pid_t& Child) {
    // Keeps a failed fork or an already reaped child out of kill, where -1 would signal every
    // process the user may signal.
    if (Child <= 0) return;
    kill(Child, SIGTERM);
    // Grants about two seconds, 100 waits of 20 ms, to end on SIGTERM before SIGKILL, which can't
    // be ignored.
    for (int i = 0; i < 100 && Running(Child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Running(Child)) {
        kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
    }
    Child = -1;
}

} // namespace

// The top byte is masked off first, so 0xFFC0C0C0 counts as silver and gives false, while
// 0xFF0000FF gives true. Black, white and silver are the three colours ruled out.
bool IsCellColour(unsigned Pixel) {
    const unsigned rgb = Pixel & 0xFFFFFF;
    return rgb != 0x000000 && rgb != 0xFFFFFF && rgb != 0xC0C0C0;
}

// Condition runs at least once, even with a zero Bound, and may run many times, so any side effect
// in it repeats with every Step.
bool Eventually(const std::function<bool()>& Condition, std::chrono::milliseconds Bound,
                std::chrono::milliseconds Step) {
    const auto end = std::chrono::steady_clock::now() + Bound;
    do {
        if (Condition()) return true;
        std::this_thread::sleep_for(Step);
    } while (std::chrono::steady_clock::now() < end);
    // One last look, for a condition that came true during the final sleep.
    return Condition();
}

TXServer::TXServer(QSize Screen) {
    // Xvfb picks a display that is free, where no other server listens (some do in another mount
    // of /tmp, seen only through their abstract socket), and tells its number once it takes
    // connections. The pipe stays open while it runs: it would die writing to a closed one.
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
    const int number = fcntl(told[1], F_DUPFD, 3); // inherited by Xvfb, unlike the pipe's ends
    close(told[1]);
    Server = Spawn({"Xvfb", "-displayfd", std::to_string(number), "-screen", "0",
                    std::to_string(Screen.width()) + "x" + std::to_string(Screen.height()) + "x24",
                    "-nolisten", "tcp", "-noreset"},
                   "");
    // With this copy closed, Xvfb holds the only writing end, so its early death ends the read
    // below instead of leaving it to the timeout.
    close(number);
    Told = told[0];
    std::string said;
    pollfd ready{Told, POLLIN, 0};
    char digit = 0;
    // Reads up to the newline, waiting at most ten seconds for each byte. The bytes "12" and a
    // newline give the display name ":12"; a timeout or a closed pipe leaves no newline, and no
    // connection is tried.
    while (said.find('\n') == std::string::npos && poll(&ready, 1, 10000) == 1 &&
           read(Told, &digit, 1) == 1)
        said += digit;
    if (said.find('\n') != std::string::npos) {
        DisplayName = ":" + said.substr(0, said.find('\n'));
        Dpy = XOpenDisplay(DisplayName.c_str());
    }
    // The destructor doesn't run for a constructor that throws, so the child and the pipe are
    // released here.
    if (!Dpy) {
        Stop(Server);
        close(Told);
        throw std::runtime_error("could not start Xvfb on a free display");
    }
    // A window the program has just destroyed is no failure of the test's: its request fails and
    // says so in its result, instead of Xlib ending the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

TXServer::~TXServer() {
    // The connection goes before the server: Xlib by default ends the whole process when a server
    // vanishes under an open connection.
    if (Dpy) XCloseDisplay(Dpy);
    Stop(Server);
    close(Told);
}

TProgram::TProgram(const std::string& Path, const std::string& DisplayName,
                   const std::vector<std::string>& Environment)
    : Child(Spawn({Path}, DisplayName, Environment)) {}

TProgram::TProgram(const std::vector<std::string>& Command, const std::string& DisplayName,
                   const std::vector<std::string>& Environment)
    : Child(Spawn(Command, DisplayName, Environment)) {}

TProgram::~TProgram() {
    Stop(Child);
}

// Gives the exit code, 128 plus the signal's number for a killed program (SIGTERM, 15, gives 143),
// or -1 if it still runs after Bound. In that last case the child is kept, and the destructor
// stops it.
int TProgram::WaitForExit(std::chrono::milliseconds Bound) {
    int status = 0;
    pid_t ended = 0;
    Eventually([&] { return (ended = waitpid(Child, &status, WNOHANG)) != 0; }, Bound);
    if (ended != Child) return -1;
    // The child is reaped and its id may be reused, so the destructor must not signal it.
    Child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// A client message about Window of Type, sent to the window itself or, for the window manager,
// to the root window.
void SendClientMessage(Display* Dpy, Window About, const char* Type,
                       std::initializer_list<long> Data, bool ToWindowManager) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = About;
    event.xclient.message_type = XInternAtom(Dpy, Type, False);
    event.xclient.format = 32;
    // Format 32 has room for five longs, so Data may hold no more; those left out stay 0.
    std::copy(Data.begin(), Data.end(), event.xclient.data.l);
    if (ToWindowManager)
        XSendEvent(Dpy, DefaultRootWindow(Dpy), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    else
        XSendEvent(Dpy, About, False, NoEventMask, &event);
    XFlush(Dpy);
}

// Under a window manager a program's window is the child of a frame, or deeper.
XWindow FindBelow(Display* Dpy, Window Parent, const std::string& Title, int Depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XWindow found = 0;
    // Fails when the window has vanished since its parent listed it, which counts as finding
    // nothing.
    if (!XQueryTree(Dpy, Parent, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(Dpy, children[i], &name) && name) {
            if (Title == name && XGetWindowAttributes(Dpy, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        // Each window is tried before its descendants. From the root with Depth 3 the search
        // reaches four levels down.
        if (!found && Depth > 0) found = FindBelow(Dpy, children[i], Title, Depth - 1);
    }
    if (children) XFree(children);
    return found;
}

int CountBelow(Display* Dpy, Window Parent, int Width, int Height, int Depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(Dpy, Parent, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // An unmapped window hides its whole subtree, so skipping it loses no viewable window.
        if (!XGetWindowAttributes(Dpy, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        // Sizes exclude borders. A frame exactly as large as the window inside it is counted as
        // well.
        found += attributes.width == Width && attributes.height == Height;
        if (Depth > 0) found += CountBelow(Dpy, children[i], Width, Height, Depth - 1);
    }
    if (children) XFree(children);
    return found;
}

} // namespace

int ViewableWindowsOfSize(Display* Dpy, int Width, int Height) {
    return CountBelow(Dpy, DefaultRootWindow(Dpy), Width, Height, 3);
}

XWindow RootWindowOf(Display* Dpy) {
    return DefaultRootWindow(Dpy);
}

XWindow FindWindow(Display* Dpy, const std::string& Title) {
    return FindBelow(Dpy, DefaultRootWindow(Dpy), Title, 3);
}

// Climbs from Window to the ancestor directly below the root, which is the window manager's frame,
// or Window itself without one. The result is empty if a window vanishes on the way.
QRect FrameOf(Display* Dpy, XWindow Window) {
    ::Window top = Window;
    for (;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(Dpy, top, &root, &parent, &children, &count)) return {};
        if (children) XFree(children);
        if (parent == root) break;
        top = parent;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(Dpy, top, &attributes);
    // X gives the border's outer corner as position but leaves the border out of the size: 200
    // wide with a border of 1 covers 202 pixels.
    const int border = attributes.border_width;
    return {attributes.x, attributes.y, attributes.width + 2 * border,
            attributes.height + 2 * border};
}

void Activate(Display* Dpy, XWindow Window) {
    // As a pager or task switcher asks.
    SendClientMessage(Dpy, Window, "_NET_ACTIVE_WINDOW", {2, CurrentTime}, true);
}

XWindow OpenPlainWindow(Display* Dpy, const QRect& Where, const std::string& Title) {
    const ::Window window = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), Where.x(), Where.y(),
                                                Where.width(), Where.height(), 0, 0, 0xFFFFFF);
    XStoreName(Dpy, window, Title.c_str());
    XSizeHints hints{};
    // Marks place and size as the user's choice, which window managers tend to respect; set before
    // mapping, because that is when they read it.
    hints.flags = USPosition | USSize;
    hints.x = Where.x();
    hints.y = Where.y();
    hints.width = Where.width();
    hints.height = Where.height();
    XSetWMNormalHints(Dpy, window, &hints);
    XMapWindow(Dpy, window);
    XFlush(Dpy);
    return window;
}

// Opens a dock along the bottom edge and returns true once the work area excludes it. On an 800 x
// 600 screen a Height of 30 puts it at y 570 and expects a work area of 800 x 570. Without a
// window manager to publish that area it gives false after ten seconds.
bool OpenPanel(Display* Dpy, int Height) {
    const int width = DisplayWidth(Dpy, DefaultScreen(Dpy));
    const int height = DisplayHeight(Dpy, DefaultScreen(Dpy));
    const XWindow panel = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, height - Height,
                                              width, Height, 0, 0, 0x808080);
    XSizeHints place{};
    place.flags = USPosition | USSize;
    place.x = 0;
    place.y = height - Height;
    place.width = width;
    place.height = Height;
    XSetWMNormalHints(Dpy, panel, &place);
    const Atom dock = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(Dpy, panel, XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then each edge's extent along it: the bottom one, end inclusive
    const long strut[12] = {0, 0, 0, Height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(Dpy, panel, XInternAtom(Dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(Dpy, panel);
    XFlush(Dpy);
    // openbox tells that it runs before it takes over the windows it finds: a panel mapped in
    // between is never managed, and its strut never read. It is mapped again until it is.
    return Eventually(
        [&] {
            // Checked before remapping, so a panel already accounted for stays untouched; the 250
            // ms step gives the window manager time to react to each new mapping.
            if (WorkAreaOf(Dpy) == QRect(0, 0, width, height - Height)) return true;
            XUnmapWindow(Dpy, panel);
            XMapWindow(Dpy, panel);
            XFlush(Dpy);
            return false;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(250));
}

QRect WorkAreaOf(Display* Dpy) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), XInternAtom(Dpy, "_NET_WORKAREA", False), 0, 4,
                       False, XA_CARDINAL, &type, &format, &count, &after, &data);
    QRect area;
    // The property lists four numbers per desktop, and only the first desktop's are read. Without
    // them the result is a null rectangle.
    if (data && count >= 4) {
        const auto* told = reinterpret_cast<const long*>(data);
        area = QRect(int(told[0]), int(told[1]), int(told[2]), int(told[3]));
    }
    if (data) XFree(data);
    return area;
}

void MoveWindowTo(Display* Dpy, XWindow Window, int X, int Y) {
    XMoveWindow(Dpy, Window, X, Y);
    XFlush(Dpy);
}

void SetResources(Display* Dpy, const std::string& Resources) {
    XChangeProperty(Dpy, DefaultRootWindow(Dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Resources.data()),
                    static_cast<int>(Resources.size()));
    // Waits until the server has handled the change, so a program started next, over its own
    // connection, reads the new resources.
    XSync(Dpy, False);
}

bool WindowManagerRunning(Display* Dpy) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(Dpy, DefaultRootWindow(Dpy),
                       XInternAtom(Dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    // The type stays None when the root window lacks the property, so its presence alone decides.
    return type != None;
}

std::string WindowClass(Display* Dpy, XWindow Window) {
    XClassHint hint{};
    if (!XGetClassHint(Dpy, Window, &hint)) return {};
    const std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

// The message holds the action (1 adds), the state's atom, no second state, and 2 for a request
// from a pager.
void AskForState(Display* Dpy, XWindow Window, const char* State) {
    // Add the state, as a user asks.
    SendClientMessage(Dpy, Window, "_NET_WM_STATE",
                      {1, static_cast<long>(XInternAtom(Dpy, State, False)), 0, 2}, true);
}

// Acts wherever the pointer is now. A button pressed stays down until a second call releases it,
// which lets a caller move the pointer in between to drag.
void PressButton(Display* Dpy, unsigned Button, bool Down) {
    XTestFakeButtonEvent(Dpy, Button, Down ? True : False, CurrentTime);
    XFlush(Dpy);
}

TGeometry GeometryOf(Display* Dpy, XWindow Window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(Dpy, Window, &attributes);
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes' own position is relative to the parent, perhaps a frame, so the window's
    // origin is translated to root coordinates instead.
    XTranslateCoordinates(Dpy, Window, DefaultRootWindow(Dpy), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// Area is in the window's own pixels and is clipped to it; a null one means the whole window. The
// image is null when nothing is left after clipping or the server refuses, as it does for a window
// that isn't viewable.
QImage Grab(Display* Dpy, XWindow Window, const QRect& Area) {
    const TGeometry g = GeometryOf(Dpy, Window);
    const QRect whole(0, 0, g.Width, g.Height);
    const QRect area = Area.isNull() ? whole : Area & whole;
    if (area.isEmpty()) return {};
    XImage* shot =
        XGetImage(Dpy, Window, area.x(), area.y(), area.width(), area.height(), AllPlanes, ZPixmap);
    if (!shot) return {};
    QImage image(area.size(), QImage::Format_RGB32);
    // The start-up probe grabs as fast as it can, so the usual 32-bit layout is read in place
    // rather than a pixel at a time.
    const bool direct = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst &&
                        shot->red_mask == 0xFF0000 && shot->blue_mask == 0xFF;
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(shot->data + y * shot->bytes_per_line);
        // The fourth byte from the server carries no colour, so it is replaced by the opaque one
        // Format_RGB32 expects: 0x00C0C0C0 becomes 0xFFC0C0C0.
        for (int x = 0; x < area.width(); ++x)
            row[x] = 0xFF000000u | ((direct ? source[x] : XGetPixel(shot, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(shot);
    return image;
}

// Sends a press and release to whichever window has the focus. Only the key itself is struck,
// without Shift, so a symbol that needs Shift yields the key's plain one.
void PressKey(Display* Dpy, unsigned long KeySym) {
    const KeyCode code = XKeysymToKeycode(Dpy, KeySym);
    XTestFakeKeyEvent(Dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(Dpy, code, False, CurrentTime);
    XFlush(Dpy);
}

void MovePointerTo(Display* Dpy, int RootX, int RootY) {
    XTestFakeMotionEvent(Dpy, DefaultScreen(Dpy), RootX, RootY, CurrentTime);
    XFlush(Dpy);
}

void MovePointerBy(Display* Dpy, int Dx, int Dy) {
    XTestFakeRelativeMotionEvent(Dpy, Dx, Dy, CurrentTime);
    XFlush(Dpy);
}

void PointerAt(Display* Dpy, int& RootX, int& RootY) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(Dpy, DefaultRootWindow(Dpy), &root, &child, &RootX, &RootY, &x, &y, &mask);
}

// Sets the focus directly, without asking the window manager. The window must be viewable, or the
// server refuses and the error handler lets that pass silently.
void Focus(Display* Dpy, XWindow Window) {
    XSetInputFocus(Dpy, Window, RevertToParent, CurrentTime);
    XFlush(Dpy);
}

// With the focus on None the server discards key presses until a focus is set again.
void Unfocus(Display* Dpy) {
    XSetInputFocus(Dpy, None, RevertToNone, CurrentTime);
    XFlush(Dpy);
}

// Asks as a title bar's close button does: the program receives a message and closes by itself, so
// its exit has to be awaited separately.
void RequestClose(Display* Dpy, XWindow Window) {
    SendClientMessage(Dpy, Window, "WM_PROTOCOLS",
                      {static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False)), CurrentTime},
                      false);
}
