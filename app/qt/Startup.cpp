#include "Startup.h"

#include "DisplayFailure.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"
#include "WindowFit.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

// A factor rounded as Qt's rounding policy rounds the screen's own, to a whole factor.
QString Rounded(const QString& Factor) {
    bool isNumber = false;
    const double factor = Factor.toDouble(&isNumber);
    return isNumber && factor > 0 ? QString::number(WholeFactor(factor)) : Factor;
}

// Qt's rounding policy leaves the factors a desktop sets through the environment alone (one for
// all, or one a screen as NAME=FACTOR;...); a fractional one would draw frame pixels one and two
// device pixels wide by turns.
void RoundScaleSettings() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", Rounded(qEnvironmentVariable("QT_SCALE_FACTOR")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) return;
    QStringList screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").split(';');
    for (QString& screen : screens) {
        const qsizetype named = screen.indexOf('=');
        screen = screen.left(named + 1) + Rounded(screen.mid(named + 1));
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", screens.join(';').toLocal8Bit());
}

} // namespace

int RunKladus(char* ProgramName) {
    TDisplayFailure displayFailure;
    // Frame pixels stay whole blocks of device pixels on every screen.
    RoundScaleSettings();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    int argc = 1;
    char* argv[] = {ProgramName, nullptr};
    QApplication application(argc, argv);
    // The desktop id names the window's class too, so that docks match it to its launcher.
    QApplication::setApplicationName("org.kladus.Kladus");
    QApplication::setDesktopFileName("org.kladus.Kladus");
    // The windows go before the application does.
    const int status = [&displayFailure] {
        TKladusForm kladusForm;
        TSetupForm setupForm(&kladusForm);
        kladusForm.SetSetupForm(&setupForm);
        kladusForm.show();
        displayFailure.Opened();
        return QApplication::exec();
    }();
    // Qt 6.4's Wayland client can hang for good while it closes its connection: its event thread
    // waits in a read that never completes (a plain Qt window closed on weston hangs so in about
    // a third of its closes). The windows are gone and the game keeps nothing: as a Wayland
    // client it ends here, and the compositor takes back what the connection held.
    if (QGuiApplication::platformName().startsWith("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
