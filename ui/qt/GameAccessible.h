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

// What a screen reader says unasked of a step of the game: a title and what follows it.
struct TNotice {
    QString Title, Details;

    // The notice for the step from Before to Now; empty (no title) for a step no player need
    // hear of unasked: a figure that lands without removing rows, a new preview.
    static TNotice Of(const TGameFacts& Before, const TGameFacts& Now);
};

// The game window as assistive technology sees it (through Qt's accessibility, so AT-SPI on
// Linux): a window named for the game, whose description tells the whole state (read on request,
// as where-am-I does), holding the settings button, as labels the texts the frame shows (the next
// figure, the score, the rows, the level and, at game over, the game-over lines) and a
// notification, shown for each step a player hears of unasked: the end of a game, a new game, a
// new level, rows removed. Screen readers speak a shown notification but pass over a label's
// changes. The texts are made only when asked for; the window tells of a change only when a
// counter or the state has changed, not on every frame.
class TKladusFormAccessible final : public QAccessibleWidget {
public:
    // The labels in reading order, then the notification.
    enum TLabel {
        NextLabel,
        ScoreLabel,
        LinesLabel,
        LevelLabel,
        GameOverLabel,
        NoticeItem,
        LabelCount
    };

    explicit TKladusFormAccessible(TKladusForm& Form);
    ~TKladusFormAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text Kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;

    // Tells listeners which labels the step from Before to Now changed, and shows its notice.
    void Announce(const TGameFacts& Before, const TGameFacts& Now);

    // Makes Qt build this interface for the game window; once a process, however often called.
    static void Install();

private:
    class TLabelAccessible;

    TKladusForm& Form;
    // Registered with Qt, whose registry owns them and hands out their ids; deleted through it.
    TLabelAccessible* Labels[LabelCount] = {};
    QAccessible::Id LabelIds[LabelCount] = {};
    TNotice Notice; // the last one shown
};
