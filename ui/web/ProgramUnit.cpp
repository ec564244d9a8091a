#include "ProgramUnit.h"

#include "ClipCursor.h"
#include "Density.h"
#include "Events.h"
#include "Faces.h"
#include "Pointer.h"
#include "SetupUnit.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

constexpr char WindowSelector[] = "#kladus-window";

TKladusForm& FormOf(void* Data) {
    return *static_cast<TKladusForm*>(Data);
}

// The browser's key code is the virtual-key code the desktop systems give: Enter 13, Space 32,
// the arrows 37 to 40.
EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* Event, void* Data) {
    const auto key = static_cast<std::uint16_t>(Event->keyCode);
    // A key held with Ctrl or Alt is the browser's.
    if (Event->ctrlKey || Event->altKey || Event->metaKey) return false;
    FormOf(Data).KeyPressed(key);
    // The keys the game answers must not scroll the page.
    return IsGameKey(key);
}

EM_BOOL MouseMove(int, const EmscriptenMouseEvent* Event, void* Data) {
    const TPointerAt at = PointerMoved(*Event);
    FormOf(Data).PointerMoved(at.X, at.Y);
    return false;
}

EM_BOOL MouseDown(int, const EmscriptenMouseEvent* Event, void* Data) {
    const TPointerAt at = PointerMoved(*Event);
    FormOf(Data).ButtonPressed(Event->button, at.X, at.Y);
    // The page's own answer to a press (focus, selection) stays: the game's is only queued.
    return Event->button != 0;
}

EM_BOOL Resized(int, const EmscriptenUiEvent*, void* Data) {
    FormOf(Data).ViewportChanged();
    return false;
}

} // namespace

// The page's own listeners, beside emscripten's: no context menu over the window, and the
// settings button's clicks (which a disabled button never gets).
extern "C" EMSCRIPTEN_KEEPALIVE void kladus_setup_pressed(void* Form) {
    FormOf(Form).SetupBtnPressed();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kladus_touched(void* Form, int Phase, int Id, double X,
                                                    double Y, double Ms) {
    if (Phase < 0 || Phase > static_cast<int>(TFingerPhase::Taken)) return;
    FormOf(Form).Touched(static_cast<TFingerPhase>(Phase), TTouch{Id, X, Y, Ms});
}

extern "C" EMSCRIPTEN_KEEPALIVE void kladus_viewport_changed(void* Form) {
    FormOf(Form).ViewportChanged();
}

// The page's own script (ProgramUnit.js, Fingers.js, Viewport.js).
extern "C" {
void kladus_listen(void* Form);
void kladus_load_window_face(const unsigned char* Data, int Size);
double kladus_device_pixel_ratio();
double kladus_viewport_rect(int Side);
int kladus_touch_first();
void kladus_place_window(double Unit, double Left, double Top, int Width, int Height, double Pixel);
double kladus_frame_left();
double kladus_frame_top();
double kladus_window_rect(int Side);
}

TKladusForm::TKladusForm() {
    const TFace& face = WindowFace();
    kladus_load_window_face(face.Data, static_cast<int>(face.Size));
    FormCreate();
}

TKladusForm::~TKladusForm() {
    FormDestroy();
}

void TKladusForm::FormCreate() {
    // The first game's frame is drawn before the window is placed, and shown again there: placed
    // first, the window would show the empty image the game starts with, a frame early.
    Core.Start();
    ViewportChanged();
    SetPointerTarget(WindowSelector);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, KeyDown);
    emscripten_set_mousemove_callback(WindowSelector, this, false, MouseMove);
    emscripten_set_mousedown_callback(WindowSelector, this, false, MouseDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, Resized);
    kladus_listen(this);
}

void TKladusForm::FormDestroy() {
    ReleasePointer();
    Core.Stop();
}

void TKladusForm::KeyPressed(std::uint16_t Key) {
    PostEvent([this, Key] { Core.FormKeyDown(Key); });
}

void TKladusForm::PointerMoved(double X, double Y) {
    // In frame pixels: a CSS pixel is ratio / Scale of them.
    const double perCss = kladus_device_pixel_ratio() / Scale;
    const int x = static_cast<int>(std::floor((X - kladus_frame_left()) * perCss));
    const int y = static_cast<int>(std::floor((Y - kladus_frame_top()) * perCss));
    PostEvent([this, x, y] { Core.FormMouseMove(x, y); });
}

void TKladusForm::ButtonPressed(int Button, double X, double Y) {
    // The pointer lock is asked for in the press's own handler, as the browser requires: a click
    // on the page is what activates the window here.
    if (!PointerHeld()) FormActivate();
    PointerMoved(X, Y);
    const TMouseButton button = Button == 2   ? TMouseButton::mbRight
                                : Button == 1 ? TMouseButton::mbMiddle
                                              : TMouseButton::mbLeft;
    PostEvent([this, button] { Core.FormMouseDown(button); });
}

void TKladusForm::SetupBtnPressed() {
    PostEvent([this] { SetupBtnClick(); });
}

void TKladusForm::ViewportChanged() {
    FitTo(kladus_device_pixel_ratio(), kladus_viewport_rect(0), kladus_viewport_rect(1),
          kladus_viewport_rect(2), kladus_viewport_rect(3));
}

void TKladusForm::Touched(TFingerPhase Phase, const TTouch& Finger) {
    PostEvent([this, Phase, Finger] {
        // CSS pixels to a frame pixel, at the factor the window is shown at when it is handled.
        Core.FormTouch(Phase, Finger, Scale / kladus_device_pixel_ratio());
    });
}

void TKladusForm::FitTo(double DevicePixelRatio, double Left, double Top, double Width,
                        double Height) {
    // The client area holds the frame and one column and row of the window colour.
    const TExtent client{FrameLayout::WindowWidth, FrameLayout::WindowHeight};
    if (kladus_touch_first())
        FillScreen(client, DevicePixelRatio,
                   DeviceArea(DevicePixelRatio, Left, Top, Width, Height));
    else
        FitToDesktop(client, DevicePixelRatio, Left, Top, Width, Height);
    // A canvas of a new size has lost its frame: shown again, as a window repaints.
    Core.FormPaint();
}

void TKladusForm::FillScreen(TExtent Client, double DevicePixelRatio, const TArea& Room) {
    // Drawn in device pixels: the browser would smooth a canvas it stretched by a fraction, or
    // draw its pixels unevenly.
    Scale = FillingScale({Room.Width, Room.Height}, Client);
    // The canvas spans whole CSS pixels that are whole device pixels, as the room's edges are:
    // the window colour fills it out.
    const int step = std::max(1, RatioAsFraction(DevicePixelRatio).Device);
    const auto spanned = [step](int Pixels) { return (Pixels + step - 1) / step * step; };
    const TExtent canvas{spanned(BlockEdge(Client.Width, Scale)),
                         spanned(BlockEdge(Client.Height, Scale))};
    const auto centred = [step](int Start, int Length, int Size) {
        return Start + std::max(0, (Length - Size) / step / 2 * step);
    };
    Surface.DrawAt(Scale);
    kladus_place_window(Scale / DevicePixelRatio,
                        centred(Room.Left, Room.Width, canvas.Width) / DevicePixelRatio,
                        centred(Room.Top, Room.Height, canvas.Height) / DevicePixelRatio,
                        canvas.Width, canvas.Height, 1 / DevicePixelRatio);
}

void TKladusForm::FitToDesktop(TExtent Client, double DevicePixelRatio, double Left, double Top,
                               double Width, double Height) {
    const int factor = FactorOf(DevicePixelRatio, Width, Height, Client.Width, Client.Height);
    Scale = factor;
    const double unit = factor / DevicePixelRatio;
    Surface.DrawAt(1);
    // Centred, on whole CSS pixels: the browser snaps a box to them, and at a whole ratio they
    // are whole screen pixels, so that no frame pixel straddles two.
    auto whole = [](double Css) { return std::max(0.0, std::floor(Css)); };
    // The client area is the canvas, a pixel or two larger at some ratios.
    const int canvasWidth = WholeCssPixels(Client.Width, DevicePixelRatio, factor);
    const int canvasHeight = WholeCssPixels(Client.Height, DevicePixelRatio, factor);
    kladus_place_window(unit, whole(Left + std::max(0.0, (Width - canvasWidth * unit) / 2)),
                        whole(Top + std::max(0.0, (Height - canvasHeight * unit) / 2)), canvasWidth,
                        canvasHeight, unit);
}

void TKladusForm::FormActivate() {
    const TRect area{
        static_cast<int>(kladus_window_rect(0)), static_cast<int>(kladus_window_rect(1)),
        static_cast<int>(kladus_window_rect(2)), static_cast<int>(kladus_window_rect(3))};
    ClipCursor(&area);
}

void TKladusForm::ReleasePointer() {
    ClipCursor(nullptr);
}

void TKladusForm::FrameArrived() {
    if (Core.FrameArrived()) ShowFacts(Core.Told().Before(), Core.Told().Now());
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->ShowModal();
}
