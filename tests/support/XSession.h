#pragma once

#include <QImage>
#include <QRect>
#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's names clash with Qt's and GoogleTest's, so only its opaque types appear here.
struct _XDisplay;
using Display = _XDisplay;
using XWindow = unsigned long;

// The game window's caption, by which the tests and probes find it on the server.
inline const char* const GameCaption = "-=[KLADUS by moltrek]=-";

// A private X server for one test suite: Xvfb on a display that no one else uses.
class TXServer {
public:
    explicit TXServer(QSize Screen = {1600, 1200});
    ~TXServer();
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    const std::string& Name() const { return DisplayName; }
    Display* Connection() const { return Dpy; }

private:
    pid_t Server = -1;
    int Told = -1; // where Xvfb said its display number, open while it runs
    std::string DisplayName;
    Display* Dpy = nullptr;
};

// A program started on that server; ended at destruction if it is still running.
class TProgram {
public:
    // Environment holds NAME=VALUE settings added to the program's own.
    TProgram(const std::string& Path, const std::string& DisplayName,
             const std::vector<std::string>& Environment = {});
    // Command is the program and its arguments.
    TProgram(const std::vector<std::string>& Command, const std::string& DisplayName,
             const std::vector<std::string>& Environment = {});
    ~TProgram();
    pid_t Pid() const { return Child; }
    // The exit status, or -1 if it did not end within the bound.
    int WaitForExit(std::chrono::milliseconds Bound);

private:
    pid_t Child = -1;
};

// Polls Condition until it holds or Bound passes.
bool Eventually(const std::function<bool()>& Condition,
                std::chrono::milliseconds Bound = std::chrono::seconds(5),
                std::chrono::milliseconds Step = std::chrono::milliseconds(15));

// Whether a pixel has one of the colours of a cell's fill, not of the backdrop or an outline.
bool IsCellColour(unsigned Pixel);

// The screen's root window, as a window of the tests' own.
XWindow RootWindowOf(Display* Dpy);
// A top-level window with this title, mapped; 0 if none.
XWindow FindWindow(Display* Dpy, const std::string& Title);
// How many viewable windows, top-level or framed, have this size.
int ViewableWindowsOfSize(Display* Dpy, int Width, int Height);
// The outer rectangle of a program's window, the window manager's frame included.
QRect FrameOf(Display* Dpy, XWindow Window);
// Asks the window manager to activate the window, as a task switcher does.
void Activate(Display* Dpy, XWindow Window);
// A plain window of the test's own, for another window to activate.
XWindow OpenPlainWindow(Display* Dpy, const QRect& Where, const std::string& Title);
void PressButton(Display* Dpy, unsigned Button, bool Down);
bool WindowManagerRunning(Display* Dpy);
// Sets the server's resource database (RESOURCE_MANAGER), as a desktop's xrdb does.
void SetResources(Display* Dpy, const std::string& Resources);
// A panel along the screen's bottom edge, Height pixels high, that reserves its strut as a
// desktop's taskbar does; whether the window manager has left it out of the work area.
bool OpenPanel(Display* Dpy, int Height);
// The work area the window manager tells (_NET_WORKAREA); empty while it tells none.
QRect WorkAreaOf(Display* Dpy);
// Asks for the window's client area at X, Y, as another program may.
void MoveWindowTo(Display* Dpy, XWindow Window, int X, int Y);
// The class part of the window's WM_CLASS.
std::string WindowClass(Display* Dpy, XWindow Window);
// Asks the window manager to add an _NET_WM_STATE_... state to the window, as a user does.
void AskForState(Display* Dpy, XWindow Window, const char* State);
// The window's client area and where it lies on the screen.
struct TGeometry {
    int X, Y, Width, Height;
};
TGeometry GeometryOf(Display* Dpy, XWindow Window);
// What the window shows now, read from the server: all of it, or the part of Area inside it.
QImage Grab(Display* Dpy, XWindow Window, const QRect& Area = {});

void PressKey(Display* Dpy, unsigned long KeySym);
void MovePointerTo(Display* Dpy, int RootX, int RootY);
void MovePointerBy(Display* Dpy, int Dx, int Dy);
void PointerAt(Display* Dpy, int& RootX, int& RootY);
void Focus(Display* Dpy, XWindow Window);
void Unfocus(Display* Dpy);
// Asks the window to close, as a window manager's close button does.
void RequestClose(Display* Dpy, XWindow Window);
