// Fingers anywhere on the page play, except on a control that takes them itself (an enabled
// button, an open dialog): the page then neither scrolls, zooms, selects nor opens a menu, and no
// mouse event is made from them (a touch's pointerdown and touchstart cancelled).
mergeInto(LibraryManager.library, {
    // A finger's phases, numbered as TFingerPhase in ui/Input.h.
    $kladusFinger: {Down: 0, Moved: 1, Lifted: 2, Taken: 3},

    $kladusTheGames: function(event) {
        if (document.querySelector('dialog[open]')) return false;
        var target = event.target;
        return !(target && target.closest && target.closest('button:enabled'));
    },

    // Listens to the fingers on the page; returns the ones down now, by pointer id.
    $kladusListenFingers__deps: ['$kladusFinger', '$kladusTheGames'],
    $kladusListenFingers: function(Form) {
        var fingers = {};
        function tell(phase, event) {
            _kladus_touched(Form, phase, event.pointerId, event.clientX, event.clientY,
                            event.timeStamp);
        }
        function down(event) {
            if (event.pointerType != 'touch' || !kladusTheGames(event)) return;
            event.preventDefault();
            fingers[event.pointerId] = true;
            tell(kladusFinger.Down, event);
        }
        function moved(event) {
            if (!fingers[event.pointerId]) return;
            event.preventDefault();
            tell(kladusFinger.Moved, event);
        }
        // A finger lifted or taken by the browser ends its touch.
        function ended(phase) {
            return function(event) {
                if (!fingers[event.pointerId]) return;
                delete fingers[event.pointerId];
                event.preventDefault();
                tell(phase, event);
            };
        }
        function touched(event) {
            if (kladusTheGames(event)) event.preventDefault();
        }
        var active = {passive: false};
        document.addEventListener('pointerdown', down, active);
        document.addEventListener('pointermove', moved, active);
        document.addEventListener('pointerup', ended(kladusFinger.Lifted), active);
        document.addEventListener('pointercancel', ended(kladusFinger.Taken), active);
        ['touchstart', 'touchmove', 'touchend'].forEach(function(kind) {
            document.addEventListener(kind, touched, active);
        });
        return fingers;
    },
});
