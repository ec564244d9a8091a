#include "WindowCanvas.h"

#include <QPainter>
#include <QWidget>

TWindowCanvas::TWindowCanvas(QWidget& Window) : TCanvas(nullptr), Window(Window) {}

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (Painter) {
        Painter->drawImage(X, Y, Graphic.Image());
        return;
    }
    // The paint event asks the engine for the same, unchanged frame.
    if (Window.isVisible()) Window.repaint(X, Y, Graphic.Width(), Graphic.Height());
}
