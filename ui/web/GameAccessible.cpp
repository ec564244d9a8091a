#include "GameAccessible.h"

#include <emscripten.h>

EM_JS(void, kladus_set_text, (const char* Id, const char* Text), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.textContent = UTF8ToString(Text);
});

EM_JS(void, kladus_set_label, (const char* Id, const char* Text), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.setAttribute('aria-label', UTF8ToString(Text));
});

EM_JS(void, kladus_show, (const char* Id, int Shown), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.hidden = !Shown;
});

// A new paragraph for each notice: a live region speaks what is added to it, the same words
// again too.
EM_JS(void, kladus_notice, (const char* Text), {
    var region = document.getElementById('kladus-status');
    if (!region) return;
    var line = document.createElement('p');
    line.textContent = UTF8ToString(Text);
    region.replaceChildren(line);
});

void ShowFacts(const TGameFacts& Before, const TGameFacts& Now) {
    kladus_set_label("kladus-frame", StateDescription(Now).c_str());
    kladus_set_text("kladus-next", TextOf(TFrameText::Next, Now).c_str());
    kladus_set_text("kladus-score", TextOf(TFrameText::Score, Now).c_str());
    kladus_set_text("kladus-lines", TextOf(TFrameText::Lines, Now).c_str());
    kladus_set_text("kladus-level", TextOf(TFrameText::Level, Now).c_str());
    kladus_show("kladus-game-over", Visible(TFrameText::GameOver, Now));
    const TNotice notice = TNotice::Of(Before, Now);
    if (!notice.Title.empty()) kladus_notice(notice.Text().c_str());
}
