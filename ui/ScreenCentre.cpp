/*
 * Centres by the frame, title bar included, since move() places a top-level window by its frame.
 */
#include "ScreenCentre.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& Window) {
    const QScreen* screen = Window.screen();
    if (!screen) return;
    QRect frame = Window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Window.move(frame.topLeft());
}
