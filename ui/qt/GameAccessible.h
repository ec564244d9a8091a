#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <cstdint>

class TKladus;
class TKladusForm;

// What a screen reader needs to follow a game, read off the engine in one go.
struct TGameFacts {
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    int Level = 0;
    int NextFigure = 0;
    bool GameOver = false;

    static TGameFacts Of(const TKladus& Game);
    bool operator==(const TGameFacts& Other) const;
};

// The game window as assistive technology sees it (through Qt's accessibility, so AT-SPI on
// Linux): a window named for the game, holding the settings button and, as labels, the texts the
// frame shows: the next figure, the score, the rows, the level and, at game over, the game-over
// lines. The texts are made only when asked for; the window tells of a change only when a counter
// or the state has changed, not on every frame.
class TKladusFormAccessible final : public QAccessibleWidget {
public:
    // The labels in reading order.
    enum TLabel { NextLabel, ScoreLabel, LinesLabel, LevelLabel, GameOverLabel, LabelCount };

    explicit TKladusFormAccessible(TKladusForm& Form);
    ~TKladusFormAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text Kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;

    // Tells listeners which labels the step from Before to Now changed.
    void Announce(const TGameFacts& Before, const TGameFacts& Now);

    // Makes Qt build this interface for the game window; once a process, however often called.
    static void Install();

private:
    class TLabelAccessible;

    TKladusForm& Form;
    // Registered with Qt, whose registry owns them and hands out their ids; deleted through it.
    TLabelAccessible* Labels[LabelCount] = {};
    QAccessible::Id LabelIds[LabelCount] = {};
};
