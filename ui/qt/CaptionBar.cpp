/*
 * Paints a title bar in the classic style and turns left-button presses on it into minimising,
 * closing or moving the window. RectOf is the one source of the buttons' places, for drawing and
 * hit-testing alike. Pressed and PressedInside carry a click from press through move to release,
 * and DrawButton reads them to show the button sunken; the action comes on release.
 */
#include "CaptionBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The sixteen colours' greys and the caption's blues, as a fixed window's title bar has them.
const QColor Black(0x00, 0x00, 0x00), White(0xFF, 0xFF, 0xFF), Grey(0x80, 0x80, 0x80),
    Face(0xC0, 0xC0, 0xC0), ActiveCaption(0x00, 0x00, 0x80);

constexpr int ButtonWidth = 16, ButtonHeight = 14, ButtonTop = 2, RightMargin = 2;
// The text starts at 21, clear of the icon, which covers pixels 1 to 16.
constexpr int IconSize = 16, TextLeft = 2 + IconSize + 3;

// A raised edge, or a sunken one for a button held down.
void DrawEdge(QPainter& Painter, const QRect& Rect, bool Sunken) {
    // Sunken swaps light and dark in both rings, so the light seems to fall from below.
    const QColor outerLight = Sunken ? Black : Face, outerDark = Sunken ? White : Black;
    const QColor innerLight = Sunken ? Grey : White, innerDark = Sunken ? Face : Grey;
    Painter.fillRect(Rect, Face);
    auto frame = [&](const QRect& R, const QColor& Light, const QColor& Dark) {
        Painter.fillRect(R.left(), R.top(), R.width(), 1, Light);
        Painter.fillRect(R.left(), R.top(), 1, R.height(), Light);
        // Drawn after the light lines, the dark ones take the top-right and bottom-left corners
        // they share.
        Painter.fillRect(R.left(), R.bottom(), R.width(), 1, Dark);
        Painter.fillRect(R.right(), R.top(), 1, R.height(), Dark);
    };
    frame(Rect, outerLight, outerDark);
    frame(Rect.adjusted(1, 1, -1, -1), innerLight, innerDark);
}

} // namespace

TCaptionBar::TCaptionBar(QWidget& Window) : QWidget(&Window) {
    setFocusPolicy(Qt::NoFocus);
    // Pointer and buttons over the bar are the bar's: the game hears none of them, as it hears
    // nothing of a title bar that a window manager draws.
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setGeometry(0, 0, Window.width(), Height);
}

// Counted from the right edge at each call, so the buttons follow a change of width. In a bar 200
// wide, close starts at 182, maximise at 164 and minimise at 148: the last two touch, and two
// pixels part them from close. btNone gets an empty rectangle, which contains no point.
QRect TCaptionBar::RectOf(TButton Button) const {
    const int closeLeft = width() - RightMargin - ButtonWidth;
    switch (Button) {
    case btClose:
        return {closeLeft, ButtonTop, ButtonWidth, ButtonHeight};
    case btMaximise:
        return {closeLeft - 2 - ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight};
    case btMinimise:
        return {closeLeft - 2 - 2 * ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight};
    default:
        return {};
    }
}

// The maximise button is found too, though it does nothing: a press on it is then not taken for
// one on the bare bar, which would start a move.
TCaptionBar::TButton TCaptionBar::ButtonAt(QPoint Point) const {
    for (TButton button : {btMinimise, btMaximise, btClose})
        if (RectOf(button).contains(Point)) return button;
    return btNone;
}

void TCaptionBar::DrawGlyph(QPainter& Painter, TButton Which, QPoint Origin, const QColor& Colour) {
    auto block = [&](int X, int Y, int W, int H) {
        Painter.fillRect(Origin.x() + X, Origin.y() + Y, W, H, Colour);
    };
    switch (Which) {
    case btMinimise: // a bar at the bottom
        block(4, 9, 6, 2);
        break;
    case btMaximise: // a window with a thick top
        block(3, 2, 9, 2);
        block(3, 4, 1, 7);
        block(11, 4, 1, 7);
        block(3, 10, 9, 1);
        break;
    case btClose: // a cross of two-pixel strokes
        // Seven rows, 3 to 9: one stroke runs from x 4 to 10, the other from 10 to 4, and they
        // cross at x 7 in row 6.
        for (int i = 0; i < 7; ++i) {
            block(4 + i, 3 + i, 2, 1);
            block(10 - i, 3 + i, 2, 1);
        }
        break;
    default:
        break;
    }
}

void TCaptionBar::DrawButton(QPainter& Painter, TButton Button) const {
    const QRect rect = RectOf(Button);
    // A held button rises again while the pointer is off it, showing that a release there does
    // nothing.
    const bool sunken = Button == Pressed && PressedInside;
    DrawEdge(Painter, rect, sunken);
    const QPoint at = rect.topLeft() + (sunken ? QPoint(1, 1) : QPoint());
    if (Button == btMaximise) {
        // Disabled, as a window that has one size shows it: etched in grey.
        DrawGlyph(Painter, Button, at + QPoint(1, 1), White);
        // Grey goes over the white copy, which stays visible one pixel to the right and below.
        DrawGlyph(Painter, Button, at, Grey);
    } else {
        DrawGlyph(Painter, Button, at, Black);
    }
}

void TCaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = window()->isActiveWindow();
    painter.fillRect(rect(), active ? ActiveCaption : Grey);
    window()->windowIcon().paint(&painter, 1, 1, IconSize, IconSize);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(active ? White : Face);
    // The caption ends two pixels short of the minimise button; a longer title is cut with an
    // ellipsis.
    const QRect text(TextLeft, 0, RectOf(btMinimise).left() - TextLeft - 2, height());
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
    for (TButton button : {btMinimise, btMaximise, btClose}) DrawButton(painter, button);
}

void TCaptionBar::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const TButton button = ButtonAt(Event->position().toPoint());
    // Pressing just marks the button; mouseReleaseEvent acts, so the player can still slide off to
    // cancel.
    if (button == btMinimise || button == btClose) {
        Pressed = button;
        PressedInside = true;
        update(RectOf(button));
    } else if (button == btNone && window()->windowHandle()) {
        // The compositor moves the window: a client on Wayland knows no place of its own.
        window()->windowHandle()->startSystemMove();
    }
}

// While a button is held, Qt sends the moves here even from outside the bar. A repaint is asked
// for only when the pointer crosses the button's edge.
void TCaptionBar::mouseMoveEvent(QMouseEvent* Event) {
    if (Pressed == btNone) return;
    const bool inside = RectOf(Pressed).contains(Event->position().toPoint());
    if (inside == PressedInside) return;
    PressedInside = inside;
    update(RectOf(Pressed));
}

void TCaptionBar::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton || Pressed == btNone) return;
    // Kept in a local, because Pressed is cleared before the window is minimised or closed: by
    // then the press is over and the button is due to be drawn raised. PressedInside may stay
    // true, as it counts for nothing without Pressed.
    const TButton released = Pressed;
    const bool inside = RectOf(released).contains(Event->position().toPoint());
    Pressed = btNone;
    update(RectOf(released));
    if (!inside) return;
    if (released == btMinimise) window()->showMinimized();
    if (released == btClose) window()->close();
}

void TCaptionBar::changeEvent(QEvent* Event) {
    // The bar's background and text colours depend on whether the window is active.
    if (Event->type() == QEvent::ActivationChange) update();
    QWidget::changeEvent(Event);
}
