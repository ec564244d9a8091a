/*
 * Shifts frame coordinates by the window's origin, then either paints at once or has the window
 * repaint that rectangle.
 */
#include "WindowCanvas.h"

#include "Device.h"

#include <QPainter>
#include <QWidget>
#include <utility>

TWindowCanvas::TWindowCanvas(QWidget& AWindow, std::function<void()> AFrameArrived)
    : Window(AWindow), FrameArrived(std::move(AFrameArrived)) {}

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    X += Corner.x();
    Y += Corner.y();
    if (Painter) {
        Painter->drawImage(X, Y, ImageOf(Graphic));
        return;
    }
    // The paint event asks the engine for the same, unchanged frame.
    if (Window.isVisible()) Window.repaint(X, Y, Graphic.Width(), Graphic.Height());
    // Reached only with no painter set, so repainting a frame never reports it as new.
    FrameArrived();
}
