#pragma once

#include "GameFacts.h"

#include <QAccessibleWidget>
#include <QString>

class TKladusForm;

// The game window as assistive technology sees it (through Qt's accessibility, so AT-SPI on
// Linux): a window named for the game, whose description tells the whole state (read on request,
// as where-am-I does), holding the settings button, as labels the texts the frame shows (the next
// figure, the score, the rows, the level and, at game over, the game-over lines) and a
// notification, shown for each step a player hears of unasked: the end of a game, a new game, a
// new level, rows removed. Screen readers speak a shown notification but pass over a label's
// changes. The texts are made only when asked for; the window tells of a change only when a
// counter or the state has changed, not on every frame.
class TKladusFormAccessible final : public QAccessibleWidget, public TStepListener {
public:
    // The labels in reading order, as TFrameText has them, then the notification.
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

    // A step of the game, told to assistive technology as events of the labels; a notice is shown.
    void TextChanged(TFrameText Which) override;
    void TextShown(TFrameText Which, bool Shown) override;
    void Notify(const TNotice& Notice) override;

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
