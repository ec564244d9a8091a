#include "Shape.h"

#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The corner radius is an eighth of the shorter side, like the platform's rounded shape.
    const int radius = std::min(width(), height()) / 8;
    painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), radius, radius);
}
