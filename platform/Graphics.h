#pragma once

#include "Colors.h"
#include "Object.h"

#include <memory>
#include <string>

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

// The same face, size and style: what a system makes one font of, whatever the colour.
inline bool SameFace(const TFont& A, const TFont& B) {
    return A.Name == B.Name && A.Size == B.Size && A.Style == B.Style;
}

// A drawing surface with a pen, a brush and a font. Over an image it draws into the image's pixels;
// a surface of a window derives from it and shows what is drawn on it.
class TCanvas : public TObject {
public:
    // What the system draws with: an image's pixels, or a window's device. Each system's folder
    // defines it; elsewhere it is only passed along.
    struct TDevice;

    // A canvas with no device draws nothing; a surface that only receives whole images through
    // Draw overrides it.
    TCanvas();
    explicit TCanvas(std::unique_ptr<TDevice> Device);
    ~TCanvas() override;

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
    // It never throws: a backdrop is speckled a pixel at a time, and the browser build pays for a
    // call that may throw with a trip through JavaScript.
    void SetPixel(int X, int Y, TColor Color) noexcept;
    // Copies a whole image with its top-left at X, Y.
    virtual void Draw(int X, int Y, const TBitmap& Graphic);

    TDevice* Device() const { return FDevice.get(); }

private:
    std::unique_ptr<TDevice> FDevice;
};

// An off-screen image with its own canvas, white at first. Only the 16 standard colours are ever
// drawn into it.
class TBitmap final : public TObject {
public:
    TBitmap(int Width, int Height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TCanvas& Canvas() { return Surface; }
    const TCanvas& Canvas() const { return Surface; }

    // The colour of one pixel inside the image.
    TColor Pixel(int X, int Y) const;

private:
    int FWidth;
    int FHeight;
    TCanvas Surface;
};
