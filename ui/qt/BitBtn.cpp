/*
 * Draws a push button whose glyph and caption sit as one centred group. The setters store the
 * picture, its count of glyphs and the spacing; UpdateIcon cuts the picture into an icon with
 * normal and disabled looks, and paintEvent lets the style draw the bare button before placing
 * that icon and the text itself.
 */
#include "BitBtn.h"

#include <QIcon>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

TBitBtn::TBitBtn(QWidget* Parent) : QPushButton(Parent) {}

void TBitBtn::setGlyph(const QPixmap& Picture) {
    Glyph = Picture;
    UpdateIcon();
}

// At least 1, since UpdateIcon divides the picture's width by it.
void TBitBtn::setNumGlyphs(int Count) {
    NumGlyphs = Count < 1 ? 1 : Count;
    UpdateIcon();
}

void TBitBtn::setSpacing(int Pixels) {
    Spacing = Pixels;
    update();
}

// The old connection goes first, so setting bkClose twice still closes the window once per click.
// The disconnect drops every connection from clicked to this button itself, whoever made it.
void TBitBtn::setKind(TKind Value) {
    if (Kind == bkClose) disconnect(this, &QPushButton::clicked, this, nullptr);
    Kind = Value;
    if (Kind == bkClose) connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

// An icon already set through setGlyph is not null, and so stays in place of the platform's.
void TBitBtn::showEvent(QShowEvent* Event) {
    // The platform's close glyph is looked up when first seen: the look-up loads the icon
    // engines, which would otherwise delay the game's first frame.
    if (Kind == bkClose && icon().isNull())
        setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QPushButton::showEvent(Event);
}

// A picture 32 wide with two glyphs gives width 16: columns 0 to 15 are the normal look, 16 to 31
// the disabled one. Without a picture the present icon is left alone.
void TBitBtn::UpdateIcon() {
    if (Glyph.isNull()) return;
    const int width = Glyph.width() / NumGlyphs;
    QIcon icon(Glyph.copy(0, 0, width, Glyph.height()));
    if (NumGlyphs >= 2)
        icon.addPixmap(Glyph.copy(width, 0, width, Glyph.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, Glyph.height()));
}

QSize TBitBtn::sizeHint() const {
    const QSize base = QPushButton::sizeHint();
    return {base.width() + Spacing, base.height()};
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon glyph = option.icon;
    // With text and icon emptied, the style draws just the button's face, and neither appears
    // twice.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    // Glyph and caption are centred together, Spacing pixels apart.
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = glyph.pixmap(iconSize(), devicePixelRatio(), mode);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The mnemonic's ampersand is not drawn, so it must not count towards the width.
    const int textWidth = fontMetrics().horizontalAdvance(QString(caption).remove('&'));
    const int glyphWidth = picture.isNull() ? 0 : iconSize().width();
    const int gap = picture.isNull() || caption.isEmpty() ? 0 : Spacing;
    // In a content 100 wide, a glyph of 16, a gap of 4 and a text of 40 take 60: the glyph starts
    // 20 in, the caption 40 in.
    int x = content.x() + (content.width() - glyphWidth - gap - textWidth) / 2;
    if (!picture.isNull())
        painter.drawPixmap(x, content.y() + (content.height() - iconSize().height()) / 2, picture);
    x += glyphWidth + gap;
    // QRect's right() is the last pixel inside, hence the 1 added to reach the content's edge.
    const QRect textRect(x, content.y(), content.right() - x + 1, content.height());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         palette(), isEnabled(), caption, QPalette::ButtonText);
}
