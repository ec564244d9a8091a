#pragma once

#include "FrameLayout.h"

#include <cstdint>
#include <string>

class TKladus;

// What a screen reader needs to follow a game, read off the engine in one go. Every system's
// window tells the same words, in UTF-8, from here.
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

// What a screen reader says unasked of a step of the game: a title and what follows it.
struct TNotice {
    std::string Title, Details;

    // The notice for the step from Before to Now; empty (no title) for a step no player need
    // hear of unasked: a figure that lands without removing rows, a new preview.
    static TNotice Of(const TGameFacts& Before, const TGameFacts& Now);
    // Title and details as one text, for a reader that takes one.
    std::string Text() const;
};

// The frame's texts, in reading order: the panel's lines as FrameLayout numbers them, then the
// game-over lines.
enum class TFrameText { Next, Score, Lines, Level, GameOver, Count };

// A text as the frame shows it; the game-over one with its hint, where a review of the window
// reads it.
std::string TextOf(TFrameText Which, const TGameFacts& Facts);
// Whether the step from Before to Now changed what the text says.
bool Changed(TFrameText Which, const TGameFacts& Before, const TGameFacts& Now);
// Whether the frame shows the text at all: the game-over lines only while the game is over.
bool Visible(TFrameText Which, const TGameFacts& Facts);

// Where a text is drawn, in frame pixels: the side panel's lines from the panel's left edge to the
// frame's right one; the game-over lines over the whole field.
struct TFrameArea {
    int Left, Top, Width, Height;
};
TFrameArea AreaOf(TFrameText Which);
// The notices tell of the whole game: they lie over the whole frame.
constexpr TFrameArea NoticeArea{0, 0, FrameLayout::WindowWidth, FrameLayout::WindowHeight};

// The whole state, as it is when asked for: what a screen reader's where-am-I reads.
std::string StateDescription(const TGameFacts& Facts);

// How a window tells assistive technology of a step of the game, in its system's own events.
class TStepListener {
public:
    // A frame text's words changed.
    virtual void TextChanged(TFrameText Which) = 0;
    // A text came into view or left it (the game-over lines).
    virtual void TextShown(TFrameText Which, bool Shown) = 0;
    // Something a player hears of unasked.
    virtual void Notify(const TNotice& Notice) = 0;

protected:
    ~TStepListener() = default;
};

// What a window last told assistive technology of its game, and the step each new frame takes
// from there: every system's screen-reader code keeps one.
class TToldFacts final {
public:
    // The game as a new frame shows it, which is then what was told: whether that changed anything
    // a screen reader reads. Most frames change nothing, and the comparison is all they cost.
    bool Step(const TGameFacts& Now);
    // Tells Listener of the last step that changed something: each text whose words changed, in
    // reading order, each text that came or went, then the step's notice where it has one. Nothing
    // of the first frame: before it nothing was shown, and the window's focus tells of the game.
    void Tell(TStepListener& Listener) const;

    const TGameFacts& Before() const { return FBefore; }
    const TGameFacts& Now() const { return FNow; }

private:
    TGameFacts FBefore, FNow;
};
