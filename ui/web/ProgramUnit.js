// The page's own listeners, beside emscripten's (ProgramUnit.cpp): the settings button, the
// fingers (Fingers.js), the context menu and the viewport (Viewport.js), each its own.
mergeInto(LibraryManager.library, {
    // The settings button's clicks (which a disabled button never gets).
    $kladusListenSetupButton: function(Form) {
        var button = document.getElementById('SetupBtn');
        if (!button) return;
        button.addEventListener('click', function() {
            _kladus_setup_pressed(Form);
        });
    },

    // No menu over the window, nor from a long press anywhere the fingers play.
    $kladusListenContextMenu__deps: ['$kladusTheGames'],
    $kladusListenContextMenu: function(fingers) {
        document.getElementById('kladus-window').addEventListener('contextmenu', function(event) {
            event.preventDefault();
        });
        document.addEventListener('contextmenu', function(event) {
            if (Object.keys(fingers).length && kladusTheGames(event)) event.preventDefault();
        });
    },

    kladus_listen__deps: ['$kladusListenSetupButton', '$kladusListenFingers',
                          '$kladusListenContextMenu', '$kladusListenViewport'],
    kladus_listen: function(Form) {
        kladusListenSetupButton(Form);
        kladusListenContextMenu(kladusListenFingers(Form));
        kladusListenViewport(Form);
    },

    // The window face, built into the program, for the page's own controls.
    kladus_load_window_face: function(Data, Size) {
        if (typeof FontFace == 'undefined') return;
        var face = new FontFace('Kladus Window', HEAPU8.slice(Data, Data + Size));
        document.fonts.add(face);
        face.load();
    },
});
