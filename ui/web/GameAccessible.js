// What a screen reader reads on the page: the panel's texts, the frame's label, the game-over
// lines and the live region's notices (GameAccessible.cpp decides what they say).
mergeInto(LibraryManager.library, {
    kladus_set_text: function(Id, Text) {
        var element = document.getElementById(UTF8ToString(Id));
        if (element) element.textContent = UTF8ToString(Text);
    },

    kladus_set_label: function(Id, Text) {
        var element = document.getElementById(UTF8ToString(Id));
        if (element) element.setAttribute('aria-label', UTF8ToString(Text));
    },

    kladus_show: function(Id, Shown) {
        var element = document.getElementById(UTF8ToString(Id));
        if (element) element.hidden = !Shown;
    },

    // A new paragraph for each notice: a live region speaks what is added to it, the same words
    // again too.
    kladus_notice: function(Text) {
        var region = document.getElementById('kladus-status');
        if (!region) return;
        var line = document.createElement('p');
        line.textContent = UTF8ToString(Text);
        region.replaceChildren(line);
    },
});
