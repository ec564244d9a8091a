/*
 * Presents the game window to assistive technology as a window with its child widgets followed by
 * labels that have no widgets of their own. Install hooks a factory into Qt, which builds the
 * interface for the form. The labels hold no text: they read the form's present state, or the
 * stored notice, whenever they are asked. TextChanged, TextShown and Notify send the events that
 * prompt a reader to ask.
 */
#include "GameAccessible.h"

#include "ProgramUnit.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>

namespace {

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

} // namespace

// Labels are cast to TFrameText and frame texts index Labels, so the two enumerations must agree
// in number and order.
static_assert(TKladusFormAccessible::NoticeItem == static_cast<int>(TFrameText::Count),
              "a label for each of the frame's texts, in its order");

// One of the frame's texts, as a label of the game window.
class TKladusFormAccessible::TLabelAccessible final : public QAccessibleInterface {
public:
    TLabelAccessible(TKladusFormAccessible& Window, TLabel Which) : Window(Window), Which(Which) {}

    bool isValid() const override { return true; }
    // No QObject stands behind a label, so its window and parent come from the form's interface.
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
            if (Kind == QAccessible::Name) return Q(Window.Notice.Title);
            if (Kind == QAccessible::Description) return Q(Window.Notice.Details);
            return {};
        }
        // A frame text has a name and nothing else; other kinds come back empty.
        if (Kind != QAccessible::Name) return {};
        return Q(TextOf(static_cast<TFrameText>(Which), Window.Form.Shown()));
    }

    QRect rect() const override {
        const TKladusForm& form = Window.Form;
        const TFrameArea area =
            Which == NoticeItem ? NoticeArea : AreaOf(static_cast<TFrameText>(Which));
        // Areas are counted from the frame's corner, which lies below the window's own title bar
        // where that is shown; FrameOrigin adds that shift before the point is mapped to the
        // screen.
        return {form.mapToGlobal(form.FrameOrigin() + QPoint(area.Left, area.Top)),
                QSize(area.Width, area.Height)};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // The game-over lines are shown only while the game is over, a notice once there is one.
        const bool hidden = Which == NoticeItem
                                ? Window.Notice.Title.empty()
                                : !Visible(static_cast<TFrameText>(Which), Window.Form.Shown());
        // A label in a hidden window counts as invisible, whatever its own text would say.
        state.invisible = !Window.Form.isVisible() || hidden;
        return state;
    }

private:
    TKladusFormAccessible& Window;
    TLabel Which;
};

TKladusFormAccessible::TKladusFormAccessible(TKladusForm& Form)
    : QAccessibleWidget(&Form, QAccessible::Window), Form(Form) {
    // Registering hands each label to Qt's registry; the id is kept because the destructor deletes
    // by id.
    for (int i = 0; i < LabelCount; ++i) {
        Labels[i] = new TLabelAccessible(*this, static_cast<TLabel>(i));
        LabelIds[i] = QAccessible::registerAccessibleInterface(Labels[i]);
    }
}

TKladusFormAccessible::~TKladusFormAccessible() {
    // The labels hold references to this interface, so they must not outlive it.
    for (QAccessible::Id id : LabelIds) QAccessible::deleteAccessibleInterface(id);
}

QAccessible::Role TKladusFormAccessible::role() const {
    return QAccessible::Window;
}

QString TKladusFormAccessible::text(QAccessible::Text Kind) const {
    // The caption is the author's banner; a screen reader says the game's name.
    if (Kind == QAccessible::Name) return QStringLiteral("Kladus");
    // The whole state, as it is when asked for: a screen reader's where-am-I reads it.
    if (Kind == QAccessible::Description) return Q(StateDescription(Form.Shown()));
    return QAccessibleWidget::text(Kind);
}

// Widgets come first, then the labels. With one child widget there are seven children: index 0 is
// the widget, 1 to 5 the frame's texts and 6 the notification.
int TKladusFormAccessible::childCount() const {
    return QAccessibleWidget::childCount() + LabelCount;
}

QAccessibleInterface* TKladusFormAccessible::child(int Index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (Index < widgets) return QAccessibleWidget::child(Index);
    // An index past the last label gives null. A negative one has already gone to the base class.
    return Index - widgets < LabelCount ? Labels[Index - widgets] : nullptr;
}

// The labels are looked for first, since the base class knows just the widgets; their indexes must
// match those child takes.
int TKladusFormAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    for (int i = 0; i < LabelCount; ++i)
        if (Labels[i] == Child) return QAccessibleWidget::childCount() + i;
    return QAccessibleWidget::indexOfChild(Child);
}

// The event carries no text: a listener asks the label, which reads what the form shows by then.
void TKladusFormAccessible::TextChanged(TFrameText Which) {
    QAccessibleEvent event(Labels[static_cast<int>(Which)], QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TKladusFormAccessible::TextShown(TFrameText Which, bool Shown) {
    QAccessibleEvent event(Labels[static_cast<int>(Which)],
                           Shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

void TKladusFormAccessible::Notify(const TNotice& New) {
    // Shown anew for each one: a screen reader speaks a notification when it appears. Orca 48
    // keeps what it last read of an object until told it changed, and would repeat the last.
    Notice = New;
    // The notice is stored before the events go out, since text and state read it when a listener
    // asks. ObjectShow comes last, after the old name and description have been declared changed.
    for (QAccessible::Event kind :
         {QAccessible::NameChanged, QAccessible::DescriptionChanged, QAccessible::ObjectShow}) {
        QAccessibleEvent event(Labels[NoticeItem], kind);
        QAccessible::updateAccessibility(&event);
    }
}

// The static's initialiser runs once, on the first call, so later forms add no second factory.
void TKladusFormAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& Key, QObject* Object) -> QAccessibleInterface* {
                // Qt passes the class name as Key. Null leaves other classes to other factories,
                // and the match is what makes the cast below valid.
                if (Key != QLatin1String("TKladusForm")) return nullptr;
                return new TKladusFormAccessible(*static_cast<TKladusForm*>(Object));
            });
        return true;
    }();
    (void)installed;
}
