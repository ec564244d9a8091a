#pragma once

// The frame's facts, each written once: the engine draws the frame by them, the screen reader's
// words (ui/GameFacts) tell by them, and the page's HTML is made from them at build time.
// cmake/web-page.py reads the lines `constexpr int Name = number;` and `constexpr char Name[] =
// "text";` of this file, so each of those stays whole on one line.
namespace FrameLayout {

// The window's client area: the frame and one column and row of the window colour.
constexpr int WindowWidth = 377;
constexpr int WindowHeight = 502;

// The side panel's lines, in reading order: a label and, but for the first, a counter's value,
// drawn Indent pixels right of the panel's left edge and Top pixels below the frame's top, in a
// line LineHeight pixels high.
struct TPanelLine {
    const char* Label;
    int Top;
};
enum TPanelLineIndex { NextLine, ScoreLine, LinesLine, LevelLine, PanelLineCount };
constexpr TPanelLine PanelLines[PanelLineCount] = {
    {"Next: ", 1}, {"Score: ", 175}, {"Lines: ", 200}, {"Level: ", 225}};
constexpr int PanelIndent = 5;
constexpr int PanelLineHeight = 20;

// The two lines over the field at the end of a game.
constexpr char GameOverTitle[] = "GAME OVER";
constexpr char NewGameHint[] = "Press enter or click mouse for new game";

} // namespace FrameLayout
