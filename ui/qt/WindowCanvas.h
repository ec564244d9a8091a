#pragma once

#include "Graphics.h"

#include <QPoint>
#include <functional>

class QPainter;
class QWidget;

// The drawing surface a window lends the engine: a frame drawn on it is on screen at once,
// through a synchronous repaint, so a drop is seen row by row while it holds the thread. Inside
// the window's paint event it draws through that event's painter instead, which breaks the loop
// draw -> repaint -> paint event -> draw. FrameArrived hears of every new frame, shown or not.
class TWindowCanvas final : public TCanvas {
public:
    TWindowCanvas(QWidget& AWindow, std::function<void()> AFrameArrived);

    void Draw(int X, int Y, const TBitmap& Graphic) override;

    void BeginPaint(QPainter& APainter) { Painter = &APainter; }
    void EndPaint() { Painter = nullptr; }

    // Where the frame's top-left corner lies in the window: below a title bar the window draws
    // itself, else the corner.
    QPoint Origin() const { return Corner; }
    void SetOrigin(QPoint ACorner) { Corner = ACorner; }

private:
    QWidget& Window;
    QPoint Corner;
    std::function<void()> FrameArrived;
    QPainter* Painter = nullptr;
};
