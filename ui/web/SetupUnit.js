mergeInto(LibraryManager.library, {
    kladus_show_setup_form__deps: ['$Asyncify'],
    // Shows the settings window and returns once it is closed; the program waits meanwhile
    // (Asyncify: the function is among the link's ASYNCIFY_IMPORTS).
    kladus_show_setup_form: function() {
        return Asyncify.handleAsync(function() {
            var dialog = document.getElementById('SetupForm');
            if (!dialog || dialog.open) return Promise.resolve();
            return new Promise(function(resolve) {
                dialog.addEventListener('close', resolve, {once: true});
                dialog.showModal();
            });
        });
    },
});
