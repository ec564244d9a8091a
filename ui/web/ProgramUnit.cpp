#include "ProgramUnit.h"

#include "ClipCursor.h"
#include "Density.h"
#include "Events.h"
#include "Faces.h"
#include "Pointer.h"
#include "SetupUnit.h"

#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

constexpr char WindowSelector[] = "#kladus-window";

// The keys the game answers: the page must not scroll by them.
bool GameKey(std::uint16_t Key) {
    return Key == 13 || Key == 32 || (Key >= 37 && Key <= 40);
}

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
    return GameKey(key);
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

EM_JS(void, kladus_listen, (void* Form), {
    var window_ = document.getElementById('kladus-window');
    window_.addEventListener(
        'contextmenu', function(event) { event.preventDefault(); });
    var button = document.getElementById('SetupBtn');
    if (button)
        button.addEventListener(
            'click', function() { _kladus_setup_pressed(Form); });
});

// The window face, built into the program, for the page's own controls.
EM_JS(void, kladus_load_window_face, (const unsigned char* Data, int Size), {
    if (typeof FontFace == 'undefined') return;
    var face = new FontFace('Kladus Window', HEAPU8.slice(Data, Data + Size));
    document.fonts.add(face);
    face.load();
});

EM_JS(double, kladus_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, kladus_viewport_width, (), { return document.documentElement.clientWidth; });
EM_JS(double, kladus_viewport_height, (), { return document.documentElement.clientHeight; });

// Places the window, each frame pixel Unit CSS pixels, its canvas Width x Height pixels: the
// frame at its top-left and the window colour in the rest. The canvas is filled every time, not
// only when its size changes: the page's own canvas already has the usual size, and an engine's
// fresh canvas is black in some and clear in others.
EM_JS(void, kladus_place_window, (double Unit, double Left, double Top, int Width, int Height), {
    var element = document.getElementById('kladus-window');
    element.style.setProperty('--u', Unit + 'px');
    element.style.left = Left + 'px';
    element.style.top = Top + 'px';
    element.style.setProperty('--width', Width);
    element.style.setProperty('--height', Height);
    var canvas = document.getElementById('kladus-frame');
    if (canvas.width != Width) canvas.width = Width;
    if (canvas.height != Height) canvas.height = Height;
    var frame = canvas.getContext('2d', {alpha : false});
    frame.fillStyle = getComputedStyle(element).backgroundColor;
    frame.fillRect(0, 0, Width, Height);
});

// The canvas's place in the page, for pointer positions in its pixels.
EM_JS(double, kladus_frame_left, (),
      { return document.getElementById('kladus-frame').getBoundingClientRect().left; });
EM_JS(double, kladus_frame_top, (),
      { return document.getElementById('kladus-frame').getBoundingClientRect().top; });
EM_JS(double, kladus_window_rect, (int Side), {
    var rect = document.getElementById('kladus-window').getBoundingClientRect();
    return [ rect.left, rect.top, rect.right, rect.bottom ][Side];
});

TKladusForm::TKladusForm() {
    const TFace& face = WindowFace();
    kladus_load_window_face(face.Data, static_cast<int>(face.Size));
    FormCreate();
}

TKladusForm::~TKladusForm() {
    FormDestroy();
}

void TKladusForm::FormCreate() {
    FGame = std::make_unique<TKladus>(&Surface);
    ViewportChanged();
    SetPointerTarget(WindowSelector);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, KeyDown);
    emscripten_set_mousemove_callback(WindowSelector, this, false, MouseMove);
    emscripten_set_mousedown_callback(WindowSelector, this, false, MouseDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, Resized);
    kladus_listen(this);
    FGame->NewGame();
}

void TKladusForm::FormDestroy() {
    ReleasePointer();
    FGame.reset();
}

void TKladusForm::KeyPressed(std::uint16_t Key) {
    PostEvent([this, Key] { FormKeyDown(Key); });
}

void TKladusForm::PointerMoved(double X, double Y) {
    // In frame pixels: the canvas's CSS pixels are Factor / ratio of them each.
    const double perCss = kladus_device_pixel_ratio() / Factor;
    const int x = static_cast<int>(std::floor((X - kladus_frame_left()) * perCss));
    const int y = static_cast<int>(std::floor((Y - kladus_frame_top()) * perCss));
    PostEvent([this, x, y] { FormMouseMove(x, y); });
}

void TKladusForm::ButtonPressed(int Button, double X, double Y) {
    // The pointer lock is asked for in the press's own handler, as the browser requires: a click
    // on the page is what activates the window here.
    if (!PointerHeld()) FormActivate();
    PointerMoved(X, Y);
    const TMouseButton button = Button == 2   ? TMouseButton::mbRight
                                : Button == 1 ? TMouseButton::mbMiddle
                                              : TMouseButton::mbLeft;
    PostEvent([this, button] { FormMouseDown(button); });
}

void TKladusForm::SetupBtnPressed() {
    PostEvent([this] { SetupBtnClick(); });
}

void TKladusForm::ViewportChanged() {
    FitTo(kladus_device_pixel_ratio(), kladus_viewport_width(), kladus_viewport_height());
}

void TKladusForm::FitTo(double DevicePixelRatio, double Width, double Height) {
    // The client area holds the frame and one column and row of the window colour.
    const int clientWidth = FGame->Width() + 1, clientHeight = FGame->Height() + 1;
    Factor = FactorOf(DevicePixelRatio, Width, Height, clientWidth, clientHeight);
    const double unit = Factor / DevicePixelRatio;
    // Centred, on whole CSS pixels: the browser snaps a box to them, and at a whole ratio they
    // are whole screen pixels, so that no frame pixel straddles two.
    auto whole = [](double Css) { return std::max(0.0, std::floor(Css)); };
    // The client area is the canvas, a pixel or two larger at some ratios.
    const int canvasWidth = WholeCssPixels(clientWidth, DevicePixelRatio, Factor);
    const int canvasHeight = WholeCssPixels(clientHeight, DevicePixelRatio, Factor);
    kladus_place_window(unit, whole((Width - canvasWidth * unit) / 2),
                        whole((Height - canvasHeight * unit) / 2), canvasWidth, canvasHeight);
    // A canvas of a new size has lost its frame: shown again, as a window repaints.
    if (FGame) FGame->Paint();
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
    // Most frames change nothing a screen reader reads: the comparison is all they cost.
    if (!FGame) return;
    const TGameFacts now = TGameFacts::Of(*FGame);
    if (now == Announced) return;
    const TGameFacts before = Announced;
    Announced = now;
    ShowFacts(before, now);
}

void TKladusForm::FormKeyDown(std::uint16_t Key) {
    FGame->ProcessKey(Key);
}

void TKladusForm::FormMouseMove(int X, int Y) {
    FGame->MouseMove(X, Y);
}

void TKladusForm::FormMouseDown(TMouseButton Button) {
    if (FGame->GameOver()) {
        FGame->NewGame();
    } else if (Button == TMouseButton::mbLeft) {
        FGame->LeftClick();
    } else if (Button == TMouseButton::mbRight) {
        FGame->RightClick();
    }
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->ShowModal();
}
