#include "WindowCanvas.h"

#include "Device.h"

#include <emscripten.h>

// The pixels are handed over where they lie in the program's memory: already in the order image
// data takes, so the browser copies them once.
EM_JS(void, kladus_put_frame, (const void* Pixels, int Width, int Height, int X, int Y), {
    var frame = Module.kladusFrame;
    if (!frame) {
        var canvas = document.getElementById('kladus-frame');
        if (!canvas) return;
        frame = Module.kladusFrame = canvas.getContext('2d', {alpha : false});
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4);
    frame.putImageData(new ImageData(bytes, Width, Height), X, Y);
});

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (Scale == 1) {
        kladus_put_frame(PixelsOf(Graphic), Graphic.Width(), Graphic.Height(), X, Y);
    } else {
        Blow(PixelsOf(Graphic), Graphic.Width(), Graphic.Height(), X, Y, Scale, Blocks);
        kladus_put_frame(Blocks.Pixels.data(), Blocks.Width, Blocks.Height, Blocks.X, Blocks.Y);
    }
    if (Arrived) Arrived();
}
