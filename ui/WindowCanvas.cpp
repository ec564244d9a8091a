#include "WindowCanvas.h"

#include <QPainter>
#include <QWidget>
#include <utility>

TWindowCanvas::TWindowCanvas(QWidget& Window, std::function<void()> FrameArrived)
    : TCanvas(nullptr), Window(Window), FrameArrived(std::move(FrameArrived)) {}

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (Painter) {
        Painter->drawImage(X, Y, Graphic.Image());
        return;
    }
    // The paint event asks the engine for the same, unchanged frame.
    if (Window.isVisible()) Window.repaint(X, Y, Graphic.Width(), Graphic.Height());
    FrameArrived();
}
