#include "ScreenCentre.h"

#include "WindowFit.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QPoint CentredIn(const QSize& Outer, const QRect& Room) {
    const TPlace at = CentredIn(TExtent{Outer.width(), Outer.height()},
                                TArea{Room.x(), Room.y(), Room.width(), Room.height()});
    return {at.X, at.Y};
}

} // namespace

void CentreOnScreen(QWidget& Window) {
    const QScreen* screen = Window.screen();
    if (!screen) return;
    Window.move(CentredIn(Window.frameGeometry().size(), screen->availableGeometry()));
}

void CentreOnScreen(QWidget& Window, const QMargins& Frame) {
    const QScreen* screen = Window.screen();
    if (!screen || !Window.windowHandle()) return;
    // In device pixels, then placed by the client area's own position, which a window manager
    // takes as given, wherever Qt believes the frame to be. The screen's factor, not the window's:
    // Qt 6.8 tells a window of its screen's new factor only at its next exposure.
    const qreal scale = screen->devicePixelRatio();
    const QSize outer = (Window.size() * scale).grownBy(Frame);
    const QRect work(screen->availableGeometry().topLeft() * scale,
                     screen->availableGeometry().size() * scale);
    Window.windowHandle()->setPosition(
        (CentredIn(outer, work) + QPoint(Frame.left(), Frame.top())) / scale);
}
