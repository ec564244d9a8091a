// The rules harness's drawing surface: images of the right size that nothing is drawn into, so
// that the fuzzer's time goes to the game's rules instead of to composing frames.
#include "Graphics.h"

struct TCanvas::TDevice {};

TCanvas::TCanvas() = default;
TCanvas::TCanvas(std::unique_ptr<TDevice> Device) : FDevice(std::move(Device)) {}
TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int, int, int, int) {}
void TCanvas::TextOut(int, int, const std::string&) {}
void TCanvas::PatBltWhiteness(int, int, int, int) {}
void TCanvas::SetPixel(int, int, TColor) noexcept {}
void TCanvas::Draw(int, int, const TBitmap&) {}

TBitmap::TBitmap(int Width, int Height) : FWidth(Width), FHeight(Height) {}

TColor TBitmap::Pixel(int, int) const {
    return clWhite;
}
