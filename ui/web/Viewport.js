// The window's place in the viewport: what is seen of it clear of notches and rounded corners,
// and the window fitted to that again whenever it changes.
mergeInto(LibraryManager.library, {
    // The address bar showing or hiding and a turned phone change the visual viewport, which does
    // not always resize the window; and the safe area's insets may change with no resize at all.
    $kladusListenViewport: function(Form) {
        function changed() {
            _kladus_viewport_changed(Form);
        }
        if (window.visualViewport) window.visualViewport.addEventListener('resize', changed);
        window.addEventListener('orientationchange', changed);
        if (window.screen && screen.orientation) screen.orientation.addEventListener('change', changed);
        var safe = document.getElementById('kladus-safe-area');
        if (safe && window.ResizeObserver) new ResizeObserver(changed).observe(safe);
        // A mouse plugged into a tablet, or taken away, makes it a desktop or a tablet again.
        if (window.matchMedia) {
            var coarse = matchMedia('(pointer: coarse)');
            if (coarse.addEventListener) coarse.addEventListener('change', changed);
        }
    },

    // A touch-first device: its primary pointer a finger (a phone, a tablet, the installed app
    // on one). A desktop with a touch screen beside its mouse is a desktop.
    kladus_touch_first: function() {
        return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;
    },

    kladus_device_pixel_ratio: function() {
        return window.devicePixelRatio || 1;
    },

    // The part of the viewport that is seen and clear of notches and rounded corners, in CSS
    // pixels: the visual viewport (which the address bar shrinks) within the safe-area insets (a
    // fixed box the page's style sets to them). Side 0 left, 1 top, 2 width, 3 height.
    kladus_viewport_rect: function(Side) {
        var left = 0, top = 0;
        var right = document.documentElement.clientWidth;
        var bottom = document.documentElement.clientHeight;
        var seen = window.visualViewport;
        // A page zoomed in (a touchpad's pinch on a desktop) keeps the window where it was.
        if (seen && Math.abs(seen.scale - 1) < 1e-3) {
            left = seen.offsetLeft;
            top = seen.offsetTop;
            right = left + seen.width;
            bottom = top + seen.height;
        }
        var safe = document.getElementById('kladus-safe-area');
        if (safe) {
            var rect = safe.getBoundingClientRect();
            left = Math.max(left, rect.left);
            top = Math.max(top, rect.top);
            right = Math.min(right, rect.right);
            bottom = Math.min(bottom, rect.bottom);
        }
        return [left, top, Math.max(0, right - left), Math.max(0, bottom - top)][Side];
    },

    // Places the window, each frame pixel Unit CSS pixels, its canvas Width x Height pixels of
    // Pixel CSS pixels each, which the window spans: the frame at its top-left and the window
    // colour in the rest. The canvas is filled every time, not only when its size changes: the
    // page's own canvas already has the usual size, and an engine's fresh canvas is black in some
    // and clear in others.
    kladus_place_window: function(Unit, Left, Top, Width, Height, Pixel) {
        var element = document.getElementById('kladus-window');
        element.style.setProperty('--u', Unit + 'px');
        element.style.setProperty('--pixel', Pixel + 'px');
        element.style.left = Left + 'px';
        element.style.top = Top + 'px';
        element.style.setProperty('--width', Width);
        element.style.setProperty('--height', Height);
        var canvas = document.getElementById('kladus-frame');
        if (canvas.width != Width) canvas.width = Width;
        if (canvas.height != Height) canvas.height = Height;
        var frame = canvas.getContext('2d', {alpha: false});
        frame.fillStyle = getComputedStyle(element).backgroundColor;
        frame.fillRect(0, 0, Width, Height);
        // Shown once placed (the page's style keeps it out of the layout until then).
        element.style.display = 'block';
    },

    // The canvas's place in the page, for pointer positions in its pixels.
    kladus_frame_left: function() {
        return document.getElementById('kladus-frame').getBoundingClientRect().left;
    },
    kladus_frame_top: function() {
        return document.getElementById('kladus-frame').getBoundingClientRect().top;
    },
    kladus_window_rect: function(Side) {
        var rect = document.getElementById('kladus-window').getBoundingClientRect();
        return [rect.left, rect.top, rect.right, rect.bottom][Side];
    },
});
