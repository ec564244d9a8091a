#pragma once

#include "GameFacts.h"

// The page as assistive technology sees it: the frame (a picture) labelled with the whole state,
// the frame's texts as text beside it, and a polite live region that says each notice once.
// Called for each frame that changed a counter or the state (TToldFacts::Step), Before what the
// page showed until then.
void ShowFacts(const TGameFacts& Before, const TGameFacts& Now);
