#include "Startup.h"

#include "FontPreload.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"

#include <QApplication>
#include <cstdlib>

#if !defined(_WIN32)
#include <xcb/xcb.h>
#endif

const char* MissingDisplay() {
#if defined(_WIN32)
    return "";
#else
    // Qt's own choice of platform stands; only its default, X11, is checked here, because Qt
    // aborts when it cannot reach the server.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((platform && *platform) || std::getenv("WAYLAND_DISPLAY")) return "";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no display to open a window on (DISPLAY is not set)";
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (!reached) return "cannot connect to the X display named by DISPLAY";
    return "";
#endif
}

int RunKladus(char* ProgramName) {
    TFontPreload fonts;
    int argc = 1;
    char* argv[] = {ProgramName, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName("kladus");
    QApplication::setDesktopFileName("org.kladus.Kladus");
    const auto fontDatabase = fonts.ReadDatabase();
    TKladusForm kladusForm;
    TSetupForm setupForm(&kladusForm);
    kladusForm.SetSetupForm(&setupForm);
    kladusForm.show();
    return QApplication::exec();
}
