/*
 * Pushes the game's facts into the page through its script: the label, the texts and the game-over
 * mark are set from Now alone, and Before serves only to work out the notice.
 */
#include "GameAccessible.h"

// The page's own script (GameAccessible.js).
extern "C" {
void kladus_set_text(const char* Id, const char* Text);
void kladus_set_label(const char* Id, const char* Text);
void kladus_show(const char* Id, int Shown);
void kladus_notice(const char* Text);
}

void ShowFacts(const TGameFacts& Before, const TGameFacts& Now) {
    kladus_set_label("kladus-frame", StateDescription(Now).c_str());
    kladus_set_text("kladus-next", TextOf(TFrameText::Next, Now).c_str());
    kladus_set_text("kladus-score", TextOf(TFrameText::Score, Now).c_str());
    kladus_set_text("kladus-lines", TextOf(TFrameText::Lines, Now).c_str());
    kladus_set_text("kladus-level", TextOf(TFrameText::Level, Now).c_str());
    kladus_show("kladus-game-over", Visible(TFrameText::GameOver, Now));
    const TNotice notice = TNotice::Of(Before, Now);
    // A notice with an empty title is not sent, so such a frame announces nothing.
    if (!notice.Title.empty()) kladus_notice(notice.Text().c_str());
}
