#include "GameAccessible.h"

#include "ProgramUnit.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace {

// By the engine's figure numbers, 1 to 7; a screen reader says what the preview shows.
const char* const FigureNames[] = {"T shape", "straight bar", "J shape", "L shape",
                                   "square",  "S shape",      "Z shape"};

QString FigureName(int No) {
    return No >= 1 && No <= 7 ? QString::fromLatin1(FigureNames[No - 1]) : QString();
}

// Where each text is drawn in the frame, in the window's pixels: the side panel's lines from the
// panel's left edge to the frame's right one; the game-over lines over the whole field; the
// notices, which tell of the whole game, over the whole frame.
const QRect LabelAreas[] = {{251, 1, 125, 20},   {251, 175, 125, 20}, {251, 200, 125, 20},
                            {251, 225, 125, 20}, {0, 0, 251, 501},    {0, 0, 377, 502}};

const QString GameOverText = QStringLiteral("GAME OVER");
const QString NewGameHint = QStringLiteral("Press enter or click mouse for new game");

// The frame's texts, as the frame shows them.
QString NextText(const TGameFacts& Facts) {
    // As in the frame: no preview at game over.
    return QStringLiteral("Next: ") + (Facts.GameOver ? QString() : FigureName(Facts.NextFigure));
}
QString ScoreText(const TGameFacts& Facts) {
    return QStringLiteral("Score: %1").arg(Facts.Score);
}
QString LinesText(const TGameFacts& Facts) {
    return QStringLiteral("Lines: %1").arg(Facts.Lines);
}
QString LevelText(const TGameFacts& Facts) {
    return QStringLiteral("Level: %1").arg(Facts.Level);
}

// Sentences, as a screen reader pauses between them.
QString Sentences(const QStringList& Parts) {
    return Parts.join(QStringLiteral(". "));
}

} // namespace

TGameFacts TGameFacts::Of(const TKladus& Game) {
    return {Game.Score, Game.Lines, Game.Level(), Game.NextFigure, Game.GameOver()};
}

bool TGameFacts::operator==(const TGameFacts& Other) const {
    return Score == Other.Score && Lines == Other.Lines && Level == Other.Level &&
           NextFigure == Other.NextFigure && GameOver == Other.GameOver;
}

TNotice TNotice::Of(const TGameFacts& Before, const TGameFacts& Now) {
    // Before the first frame nothing was shown, and the window's focus tells of the game.
    if (Before.Level == 0) return {};
    if (Now.GameOver && !Before.GameOver) return {GameOverText, NewGameHint};
    if (Before.GameOver && !Now.GameOver) return {QStringLiteral("New game"), LevelText(Now)};
    const bool newLevel = Now.Level != Before.Level;
    if (Now.Lines > Before.Lines) {
        const int removed = Now.Lines - Before.Lines;
        QStringList details{ScoreText(Now)};
        if (newLevel) details << LevelText(Now);
        return {removed == 1 ? QStringLiteral("1 line removed")
                             : QStringLiteral("%1 lines removed").arg(removed),
                Sentences(details)};
    }
    if (newLevel) return {LevelText(Now), {}};
    return {};
}

// One of the frame's texts, as a label of the game window.
class TKladusFormAccessible::TLabelAccessible final : public QAccessibleInterface {
public:
    TLabelAccessible(TKladusFormAccessible& Window, TLabel Which) : Window(Window), Which(Which) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window.window(); }
    QAccessibleInterface* parent() const override { return &Window; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override {
        return Which == NoticeItem ? QAccessible::Notification : QAccessible::StaticText;
    }

    QString text(QAccessible::Text Kind) const override {
        if (Which == NoticeItem) {
            if (Kind == QAccessible::Name) return Window.Notice.Title;
            if (Kind == QAccessible::Description) return Window.Notice.Details;
            return {};
        }
        if (Kind != QAccessible::Name) return {};
        const TGameFacts& facts = Window.Form.Shown();
        switch (Which) {
        case NextLabel:
            return NextText(facts);
        case ScoreLabel:
            return ScoreText(facts);
        case LinesLabel:
            return LinesText(facts);
        case LevelLabel:
            return LevelText(facts);
        case GameOverLabel:
            // The hint in the label's own text, where a review of the window reads it.
            return Sentences({GameOverText, NewGameHint});
        case NoticeItem:
        case LabelCount:
            break;
        }
        return {};
    }

    QRect rect() const override {
        const TKladusForm& form = Window.Form;
        const QRect area = LabelAreas[Which];
        return {form.mapToGlobal(form.FrameOrigin() + area.topLeft()), area.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // The game-over lines are shown only while the game is over, a notice once there is one.
        const bool hidden = (Which == GameOverLabel && !Window.Form.Shown().GameOver) ||
                            (Which == NoticeItem && Window.Notice.Title.isEmpty());
        state.invisible = !Window.Form.isVisible() || hidden;
        return state;
    }

private:
    TKladusFormAccessible& Window;
    TLabel Which;
};

TKladusFormAccessible::TKladusFormAccessible(TKladusForm& Form)
    : QAccessibleWidget(&Form, QAccessible::Window), Form(Form) {
    for (int i = 0; i < LabelCount; ++i) {
        Labels[i] = new TLabelAccessible(*this, static_cast<TLabel>(i));
        LabelIds[i] = QAccessible::registerAccessibleInterface(Labels[i]);
    }
}

TKladusFormAccessible::~TKladusFormAccessible() {
    for (QAccessible::Id id : LabelIds) QAccessible::deleteAccessibleInterface(id);
}

QAccessible::Role TKladusFormAccessible::role() const {
    return QAccessible::Window;
}

QString TKladusFormAccessible::text(QAccessible::Text Kind) const {
    // The caption is the author's banner; a screen reader says the game's name.
    if (Kind == QAccessible::Name) return QStringLiteral("Kladus");
    // The whole state, as it is when asked for: a screen reader's where-am-I reads it.
    if (Kind == QAccessible::Description) {
        const TGameFacts& facts = Form.Shown();
        QStringList state{QStringLiteral("Falling-block puzzle")};
        if (facts.GameOver) state << GameOverText << NewGameHint;
        state << ScoreText(facts) << LinesText(facts) << LevelText(facts);
        if (!facts.GameOver) state << NextText(facts);
        return Sentences(state);
    }
    return QAccessibleWidget::text(Kind);
}

int TKladusFormAccessible::childCount() const {
    return QAccessibleWidget::childCount() + LabelCount;
}

QAccessibleInterface* TKladusFormAccessible::child(int Index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (Index < widgets) return QAccessibleWidget::child(Index);
    return Index - widgets < LabelCount ? Labels[Index - widgets] : nullptr;
}

int TKladusFormAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    for (int i = 0; i < LabelCount; ++i)
        if (Labels[i] == Child) return QAccessibleWidget::childCount() + i;
    return QAccessibleWidget::indexOfChild(Child);
}

void TKladusFormAccessible::Announce(const TGameFacts& Before, const TGameFacts& Now) {
    const bool changed[LabelCount] = {Before.NextFigure != Now.NextFigure ||
                                          Before.GameOver != Now.GameOver,
                                      Before.Score != Now.Score,
                                      Before.Lines != Now.Lines,
                                      Before.Level != Now.Level,
                                      false,
                                      false};
    for (int i = 0; i < LabelCount; ++i) {
        if (!changed[i]) continue;
        QAccessibleEvent event(Labels[i], QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // The game-over lines appear and go as the frame shows them.
    if (Before.GameOver != Now.GameOver) {
        QAccessibleEvent event(Labels[GameOverLabel],
                               Now.GameOver ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
    TNotice notice = TNotice::Of(Before, Now);
    if (notice.Title.isEmpty()) return;
    // Shown anew for each one: a screen reader speaks a notification when it appears. Orca 48
    // keeps what it last read of an object until told it changed, and would repeat the last.
    Notice = std::move(notice);
    for (QAccessible::Event kind :
         {QAccessible::NameChanged, QAccessible::DescriptionChanged, QAccessible::ObjectShow}) {
        QAccessibleEvent event(Labels[NoticeItem], kind);
        QAccessible::updateAccessibility(&event);
    }
}

void TKladusFormAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& Key, QObject* Object) -> QAccessibleInterface* {
                if (Key != QLatin1String("TKladusForm")) return nullptr;
                return new TKladusFormAccessible(*static_cast<TKladusForm*>(Object));
            });
        return true;
    }();
    (void)installed;
}
