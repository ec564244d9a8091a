mergeInto(LibraryManager.library, {
    // The pixels are handed over where they lie in the program's memory: already in the order
    // image data takes, so the browser copies them once.
    kladus_put_frame: function(Pixels, Width, Height, X, Y) {
        var frame = Module.kladusFrame;
        if (!frame) {
            var canvas = document.getElementById('kladus-frame');
            if (!canvas) return;
            frame = Module.kladusFrame = canvas.getContext('2d', {alpha: false});
        }
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4);
        frame.putImageData(new ImageData(bytes, Width, Height), X, Y);
    },
});
