#pragma once

#include "Graphics.h"

class QPainter;
class QWidget;

// The drawing surface a window lends the engine: a frame drawn on it is on screen at once,
// through a synchronous repaint, so a drop is seen row by row while it holds the thread. Inside
// the window's paint event it draws through that event's painter instead, which breaks the loop
// draw -> repaint -> paint event -> draw.
class TWindowCanvas final : public TCanvas {
public:
    explicit TWindowCanvas(QWidget& Window);

    void Draw(int X, int Y, const TBitmap& Graphic) override;

    void BeginPaint(QPainter& Painter) { this->Painter = &Painter; }
    void EndPaint() { Painter = nullptr; }

private:
    QWidget& Window;
    QPainter* Painter = nullptr;
};
