#pragma once

#include "Colors.h"
#include "Object.h"

#include <QImage>
#include <string>
#include <vector>

class TBitmap;

enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle { fsNormal, fsBold };

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8; // points, at 96 dots per inch
    TColor Color = clBlack;
    TFontStyle Style = fsNormal;
};

// A drawing surface with a pen, a brush and a font. Over an image it draws into the image's pixels;
// a surface of a window derives from it and shows what is drawn on it.
class TCanvas : public TObject {
public:
    // Surface may be null for a canvas that only receives whole images through Draw.
    explicit TCanvas(QImage* Surface);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Outlined by the pen and, for a solid brush, filled by it; the right and bottom edges are
    // excluded.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    // X, Y is the top-left of the text's cell; a solid brush paints the box behind the text.
    void TextOut(int X, int Y, const std::string& Text);
    // Fills a rectangle with white, whatever pen and brush say.
    void PatBltWhiteness(int X, int Y, int Width, int Height);
    void SetPixel(int X, int Y, TColor Color);
    // Copies a whole image with its top-left at X, Y.
    virtual void Draw(int X, int Y, const TBitmap& Graphic);

private:
    // A text as drawn once with a font and brush: its pixels, transparent where neither ink nor
    // box is, with a margin for glyphs that reach outside their cell.
    struct TInk {
        TFont Font;
        TBrush Brush;
        std::string Text;
        QImage Picture;
    };

    void Fill(int X1, int Y1, int X2, int Y2, TColor Color);
    const QImage& InkOf(const std::string& Text);
    void Stamp(int X, int Y, const QImage& Picture);

    QImage* Surface;
    // A frame writes the same few texts again and again; shaping them each time would cost more
    // than the rest of the frame.
    std::vector<TInk> Inks;
};

// An off-screen image with its own canvas, white at first.
class TBitmap final : public TObject {
public:
    // 32-bit pixels, so that copies between such bitmaps are plain memory moves; only the 16
    // standard colours are ever drawn into them.
    TBitmap(int Width, int Height);

    int Width() const { return Pixels.width(); }
    int Height() const { return Pixels.height(); }
    TCanvas& Canvas() { return Surface; }
    const QImage& Image() const { return Pixels; }

private:
    QImage Pixels;
    TCanvas Surface{&Pixels};
};
