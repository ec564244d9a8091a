#pragma once

#include <cstdint>
#include <string>

class TKladus;

// What a screen reader needs to follow a game, read off the engine in one go.
struct TGameFacts {
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    int Level = 0;
    int NextFigure = 0;
    bool GameOver = false;

    static TGameFacts Of(const TKladus& Game);
    bool operator==(const TGameFacts& Other) const;
    bool operator!=(const TGameFacts& Other) const { return !(*this == Other); }
};

// What a screen reader says unasked of a step of the game: a title and what follows it; the
// same notices as the desktop builds give.
struct TNotice {
    std::string Title, Details;

    // The notice for the step from Before to Now; empty (no title) for a step no player need
    // hear of unasked: a figure that lands without removing rows, a new preview.
    static TNotice Of(const TGameFacts& Before, const TGameFacts& Now);
};

// The whole state in sentences, as the frame's label: what a screen reader reads on request.
std::string DescribeState(const TGameFacts& Facts);

// The page as assistive technology sees it: the frame (a picture) labelled with the whole state,
// the frame's texts as text beside it, and a polite live region that says each notice once.
// Called for every frame; only a changed counter or state touches the page.
void ShowFacts(const TGameFacts& Before, const TGameFacts& Now);
