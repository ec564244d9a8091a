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
    FormOf(Form).Touched(Phase, TTouch{Id, X, Y, Ms});
}

extern "C" EMSCRIPTEN_KEEPALIVE void kladus_viewport_changed(void* Form) {
    FormOf(Form).ViewportChanged();
}

EM_JS(void, kladus_listen, (void* Form), {
    var window_ = document.getElementById('kladus-window');
    // Short listeners are named rather than written in the calls: clang-format 14 and 19 break
    // such a function among a call's arguments differently.
    var pressed = function() {
        _kladus_setup_pressed(Form);
    };
    var button = document.getElementById('SetupBtn');
    if (button) button.addEventListener('click', pressed);

    // Fingers anywhere on the page play, except on a control that takes them itself (an enabled
    // button, an open dialog): the page then neither scrolls, zooms, selects nor opens a menu,
    // and no mouse event is made from them (a touch's pointerdown and touchstart cancelled).
    function theGames(event) {
        if (document.querySelector('dialog[open]')) return false;
        var target = event.target;
        return !(target && target.closest && target.closest('button:enabled'));
    }
    var fingers = {};
    function tell(phase, event) {
        _kladus_touched(Form, phase, event.pointerId, event.clientX, event.clientY,
                        event.timeStamp);
    }
    var active = {passive : false};
    document.addEventListener(
        'pointerdown',
        function(event) {
            if (event.pointerType != 'touch' || !theGames(event)) return;
            event.preventDefault();
            fingers[event.pointerId] = true;
            tell(0, event);
        },
        active);
    document.addEventListener(
        'pointermove',
        function(event) {
            if (!fingers[event.pointerId]) return;
            event.preventDefault();
            tell(1, event);
        },
        active);
    // A finger lifted (phase 2) or taken by the browser (3) ends its touch.
    function ended(phase) {
        return function(event) {
            if (!fingers[event.pointerId]) return;
            delete fingers[event.pointerId];
            event.preventDefault();
            tell(phase, event);
        };
    }
    document.addEventListener('pointerup', ended(2), active);
    document.addEventListener('pointercancel', ended(3), active);
    [ 'touchstart', 'touchmove', 'touchend' ].forEach(function(kind) {
        document.addEventListener(
            kind,
            function(event) {
                if (theGames(event)) event.preventDefault();
            },
            active);
    });
    // No menu over the window, nor from a long press anywhere the fingers play.
    var noMenu = function(event) {
        event.preventDefault();
    };
    window_.addEventListener('contextmenu', noMenu);
    document.addEventListener(
        'contextmenu', function(event) {
            if (Object.keys(fingers).length && theGames(event)) event.preventDefault();
        });

    // The address bar showing or hiding and a turned phone change the visual viewport, which
    // does not always resize the window.
    function changed() {
        _kladus_viewport_changed(Form);
    }
    if (window.visualViewport) window.visualViewport.addEventListener('resize', changed);
    window.addEventListener('orientationchange', changed);
    if (window.screen && screen.orientation) screen.orientation.addEventListener('change', changed);
    // A mouse plugged into a tablet, or taken away, makes it a desktop or a tablet again.
    if (window.matchMedia) {
        var coarse = matchMedia('(pointer: coarse)');
        if (coarse.addEventListener) coarse.addEventListener('change', changed);
    }
    // And the safe area, whose insets may change with no resize at all.
    var safe = document.getElementById('kladus-safe-area');
    if (safe && window.ResizeObserver) new ResizeObserver(changed).observe(safe);
});

// The window face, built into the program, for the page's own controls.
EM_JS(void, kladus_load_window_face, (const unsigned char* Data, int Size), {
    if (typeof FontFace == 'undefined') return;
    var face = new FontFace('Kladus Window', HEAPU8.slice(Data, Data + Size));
    document.fonts.add(face);
    face.load();
});

EM_JS(double, kladus_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// The part of the viewport that is seen and clear of notches and rounded corners, in CSS
// pixels: the visual viewport (which the address bar shrinks) within the safe-area insets (a
// fixed box the page's style sets to them). Side 0 left, 1 top, 2 width, 3 height.
EM_JS(double, kladus_viewport_rect, (int Side), {
    var left = 0, top = 0;
    var right = document.documentElement.clientWidth,
        bottom = document.documentElement.clientHeight;
    var seen = window.visualViewport;
    // A page zoomed in (a touchpad's pinch on a desktop) keeps the window where it was.
    if (seen && Math.abs(seen.scale - 1) < 1e-3) {
        left = seen.offsetLeft;
        top = seen.offsetTop;
        right = left + seen.width;
        bottom = top + seen.height;
    }
    var safe = document.getElementById('kladus-safe-area');
    if (safe) {
        var rect = safe.getBoundingClientRect();
        left = Math.max(left, rect.left);
        top = Math.max(top, rect.top);
        right = Math.min(right, rect.right);
        bottom = Math.min(bottom, rect.bottom);
    }
    return [ left, top, Math.max(0, right - left), Math.max(0, bottom - top) ][Side];
});

// A touch-first device: its primary pointer a finger (a phone, a tablet, the installed app on
// one). A desktop with a touch screen beside its mouse is a desktop.
EM_JS(int, kladus_touch_first, (),
      { return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0; });

// Places the window, each frame pixel Unit CSS pixels, its canvas Width x Height pixels of Pixel
// CSS pixels each, which the window spans: the frame at its top-left and the window colour in
// the rest. The canvas is filled every time, not only when its size changes: the page's own
// canvas already has the usual size, and an engine's fresh canvas is black in some and clear in
// others.
EM_JS(void, kladus_place_window,
      (double Unit, double Left, double Top, int Width, int Height, double Pixel), {
          var element = document.getElementById('kladus-window');
          element.style.setProperty('--u', Unit + 'px');
          element.style.setProperty('--pixel', Pixel + 'px');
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
    // In frame pixels: a CSS pixel is ratio / Scale of them.
    const double perCss = kladus_device_pixel_ratio() / Scale;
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
    FitTo(kladus_device_pixel_ratio(), kladus_viewport_rect(0), kladus_viewport_rect(1),
          kladus_viewport_rect(2), kladus_viewport_rect(3));
}

void TKladusForm::Touched(int Phase, const TTouch& Touch) {
    PostEvent([this, Phase, Touch] { FormTouch(Phase, Touch); });
}

void TKladusForm::FitTo(double DevicePixelRatio, double Left, double Top, double Width,
                        double Height) {
    // The client area holds the frame and one column and row of the window colour.
    const TExtent client{FGame->Width() + 1, FGame->Height() + 1};
    if (kladus_touch_first())
        FillScreen(client, DevicePixelRatio,
                   DeviceArea(DevicePixelRatio, Left, Top, Width, Height));
    else
        FitToDesktop(client, DevicePixelRatio, Left, Top, Width, Height);
    // A canvas of a new size has lost its frame: shown again, as a window repaints.
    if (FGame) FGame->Paint();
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
    // Most frames change nothing a screen reader reads: the comparison is all they cost.
    if (FGame && Told.Step(TGameFacts::Of(*FGame))) ShowFacts(Told.Before(), Told.Now());
}

void TKladusForm::FormKeyDown(std::uint16_t Key) {
    FGame->ProcessKey(Key);
}

void TKladusForm::FormMouseMove(int X, int Y) {
    FGame->MouseMove(X, Y);
}

void TKladusForm::FormMouseDown(TMouseButton Button) {
    PressButton(*FGame, Button);
}

void TKladusForm::FormTouch(int Phase, const TTouch& Finger) {
    switch (Phase) {
    case 0:
        // A cell's side in CSS pixels, at the factor the window is shown at now.
        Touch.Began(Finger, 25.0 * Scale / kladus_device_pixel_ratio());
        break;
    case 1:
        Touch.Moved(*FGame, Finger);
        break;
    case 2:
        Touch.Ended(*FGame, Finger);
        break;
    default:
        Touch.Cancelled(Finger);
    }
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->ShowModal();
}
