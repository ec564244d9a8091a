#pragma once

#include <QWidget>

// The window's title bar where no one else draws it (a Wayland compositor that leaves title bars
// to its clients): the caption, a minimise button, a maximise button drawn disabled as for any
// fixed window, and a close button. Dragged, it moves the window through the compositor.
class TCaptionBar final : public QWidget {
public:
    explicit TCaptionBar(QWidget& Window);

    static constexpr int Height = 18;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    enum TButton { btNone, btMinimise, btMaximise, btClose };

    QRect RectOf(TButton Button) const;
    TButton ButtonAt(QPoint Point) const;
    void DrawButton(QPainter& Painter, TButton Button) const;
    // The button's picture, drawn in Colour with its top-left corner at Origin.
    static void DrawGlyph(QPainter& Painter, TButton Which, QPoint Origin, const QColor& Colour);

    TButton Pressed = btNone; // held down by the left button, until it is released
    bool PressedInside = false;
};
