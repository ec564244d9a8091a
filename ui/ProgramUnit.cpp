/*
 * Hosts the engine in a fixed-size Qt window: the event overrides translate Qt's events and pass
 * them to the Form methods, which call the engine. The engine draws on Surface, which paintEvent
 * ties to a painter for the length of one paint. The engine lives from FormCreate to FormDestroy,
 * called by the constructor and destructor. While the window is active the pointer is confined to
 * its frame, and deactivating, hiding or destroying the window frees it.
 */
#include "ProgramUnit.h"

#include "ClipCursor.h"
#include "Faces.h"
#include "ScreenCentre.h"
#include "SetupUnit.h"
#include "VirtualKeys.h"
#include "ui_ProgramUnit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The pictures are compiled in: read from a file or resource, a picture makes Qt load every
// image-format plugin to ask whether it knows the format, which slowed the first frame.
#include "resources/kladus-icon.xpm"
#include "resources/setup-glyphs.xpm"

namespace {
constexpr int ButtonRightMargin = 14;
constexpr int ButtonBottomMargin = 2;
} // namespace

TKladusForm::TKladusForm(QWidget* Parent)
    : QWidget(Parent), Form(std::make_unique<Ui::TKladusForm>()) {
    Form->setupUi(this);
    setFont(FontFor(font()));
    setWindowIcon(QPixmap(kladus_icon));
    Form->SetupBtn->setGlyph(QPixmap(setup_glyphs));
    // A fixed window with a system menu and a minimise button, and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // Without tracking, Qt sends moves only while a button is held, and the engine would miss the
    // rest.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Comes after setupUi, as FormCreate connects the button that setupUi creates.
    FormCreate();
}

TKladusForm::~TKladusForm() {
    FormDestroy();
}

QWidget* TKladusForm::SetupBtn() const {
    return Form->SetupBtn;
}

void TKladusForm::FormCreate() {
    FGame = std::make_unique<TKladus>(&Surface);
    // The engine sets the window's size, so it has to exist before this.
    setFixedSize(FGame->Width() + 1, FGame->Height() + 1);
    connect(Form->SetupBtn, &QPushButton::clicked, this, &TKladusForm::SetupBtnClick);
    FGame->NewGame();
}

void TKladusForm::FormDestroy() {
    // The confinement is not tied to the window's lifetime, so it is lifted explicitly before the
    // window goes.
    ReleasePointer();
    FGame.reset();
}

void TKladusForm::FormActivate() {
    const QRect outer = frameGeometry();
    // Right and bottom lie one past the last pixel: a frame at left 100 and 300 wide ends at 400,
    // where QRect::right() would give 399.
    const TRect area{outer.left(), outer.top(), outer.left() + outer.width(),
                     outer.top() + outer.height()};
    ClipCursor(&area);
}

void TKladusForm::ReleasePointer() {
    ClipCursor(nullptr);
}

void TKladusForm::FormPaint() {
    FGame->Paint();
}

void TKladusForm::FormKeyDown(std::uint16_t Key) {
    FGame->ProcessKey(Key);
}

void TKladusForm::FormMouseMove(int X, int Y) {
    FGame->MouseMove(X, Y);
}

void TKladusForm::FormMouseDown(Qt::MouseButton Button) {
    // Tested before the buttons, so that after the end any button starts a new game and none drops
    // or turns a figure.
    if (FGame->GameOver()) {
        FGame->NewGame();
    } else if (Button == Qt::LeftButton) {
        FGame->LeftClick();
    } else if (Button == Qt::RightButton) {
        FGame->RightClick();
    }
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->exec();
}

void TKladusForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Surface.BeginPaint(painter);
    // Must stay between BeginPaint and EndPaint, because the painter is gone once this event
    // returns.
    FormPaint();
    Surface.EndPaint();
}

void TKladusForm::keyPressEvent(QKeyEvent* Event) {
    FormKeyDown(VirtualKeyOf(Event->key()));
}

void TKladusForm::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint at = Event->position().toPoint();
    FormMouseMove(at.x(), at.y());
}

void TKladusForm::mousePressEvent(QMouseEvent* Event) {
    FormMouseDown(Event->button());
}

void TKladusForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    CentreOnScreen(*this);
}

void TKladusForm::hideEvent(QHideEvent* Event) {
    ReleasePointer();
    QWidget::hideEvent(Event);
}

void TKladusForm::changeEvent(QEvent* Event) {
    // The confinement belongs to the active window: a window the user has left must not trap
    // the pointer.
    if (Event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            ReleasePointer();
    }
    QWidget::changeEvent(Event);
}

void TKladusForm::resizeEvent(QResizeEvent* Event) {
    QWidget* button = Form->SetupBtn;
    // Keeps the button in the bottom right corner: in a window 300 wide, a button 80 wide goes to
    // x = 300 - 14 - 80 = 206.
    button->move(width() - ButtonRightMargin - button->width(),
                 height() - ButtonBottomMargin - button->height());
    QWidget::resizeEvent(Event);
}

// Refusing the move keeps Tab from taking the keyboard focus from the game to the setup button.
bool TKladusForm::focusNextPrevChild(bool) {
    return false;
}
