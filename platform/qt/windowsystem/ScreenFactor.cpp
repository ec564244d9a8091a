#include "Placement.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

namespace {

bool FactorIsOurs() {
    return QGuiApplication::platformName() == "xcb";
}

// The desktop's scale of each screen as Qt first drew it, before any DrawScreenAt: by name, as a
// screen's object may be made anew when it is unplugged and plugged in again.
double KnownScale(const QScreen& Screen) {
    static QHash<QString, double> known;
    auto found = known.find(Screen.name());
    if (found == known.end()) found = known.insert(Screen.name(), Screen.devicePixelRatio());
    return *found;
}

} // namespace

QRect WorkArea(const QScreen& Screen) {
    return Screen.handle() ? Screen.handle()->availableGeometry() : QRect();
}

double DesktopScale(const QScreen& Screen) {
    return FactorIsOurs() ? KnownScale(Screen) : Screen.devicePixelRatio();
}

bool DrawScreenAt(QScreen& Screen, int Factor) {
    if (!FactorIsOurs() || qRound(Screen.devicePixelRatio()) == Factor) return false;
    KnownScale(Screen);
    // Qt multiplies a screen's factor by its overall one (QT_SCALE_FACTOR, rounded at start-up).
    const qreal overall = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
    QHighDpiScaling::setScreenFactor(&Screen, Factor / overall);
    return true;
}
