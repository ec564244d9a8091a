#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a glyph beside its caption, a set distance between the two, and an
// optional standard kind whose glyph and action come from the platform.
class TBitBtn final : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(TKind kind READ kind WRITE setKind)

public:
    enum TKind { bkCustom, bkClose };
    Q_ENUM(TKind)

    explicit TBitBtn(QWidget* Parent = nullptr);

    QPixmap glyph() const { return Glyph; }
    // With two glyphs side by side in one picture, the second is the disabled look.
    void setGlyph(const QPixmap& Picture);
    int numGlyphs() const { return NumGlyphs; }
    void setNumGlyphs(int Count);
    int spacing() const { return Spacing; }
    void setSpacing(int Pixels);
    TKind kind() const { return Kind; }
    // A close button shows the platform's close glyph and closes its window when clicked.
    void setKind(TKind Value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void UpdateIcon();

    QPixmap Glyph;
    int NumGlyphs = 1;
    int Spacing = 4;
    TKind Kind = bkCustom;
};
