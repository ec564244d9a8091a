#include "ScreenCentre.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentreOnScreen(QWidget& Window) {
    const QScreen* screen = Window.screen();
    if (!screen) return;
    QRect frame = Window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Window.move(frame.topLeft());
}

void CentreOnScreen(QWidget& Window, const QMargins& Frame) {
    const QScreen* screen = Window.screen();
    if (!screen || !Window.windowHandle()) return;
    // In device pixels, then placed by the client area's own position, which a window manager
    // takes as given, wherever Qt believes the frame to be.
    const qreal scale = Window.devicePixelRatioF();
    QRect frame(QPoint(), (Window.size() * scale).grownBy(Frame));
    frame.moveCenter(screen->availableGeometry().center() * scale);
    Window.windowHandle()->setPosition((frame.topLeft() + QPoint(Frame.left(), Frame.top())) /
                                       scale);
}
