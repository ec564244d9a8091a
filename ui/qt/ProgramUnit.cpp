#include "ProgramUnit.h"

#include "CaptionBar.h"
#include "FormFont.h"
#include "Placement.h"
#include "QtKeys.h"
#include "ScreenCentre.h"
#include "SetupUnit.h"
#include "WindowFit.h"
#include "ui_ProgramUnit.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTouchEvent>
#include <QWindow>

// The pictures are compiled in: read from a file or resource, a picture makes Qt load every
// image-format plugin to ask whether it knows the format, which slowed the first frame.
#include "kladus-icon.xpm"
#include "setup-glyphs.xpm"

namespace {
QSize SizeOf(const TRect& Rect) {
    return {Rect.Right - Rect.Left, Rect.Bottom - Rect.Top};
}

// The frame a window manager is likely to put around the window, in its own pixels, until it
// tells the real one: a title bar and thin borders.
const QMargins LikelyFrame(4, 30, 4, 4);

// Qt 6.8 takes a whole screen's size as given and keeps it once the state is left, and sway 1.10
// then keeps the window that large: once the state is gone, the window asks for its own size.
void AskForOwnSize(QWidget& Window) {
    QTimer::singleShot(0, &Window, [&Window] {
        const bool whole = Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (!whole && Window.windowHandle() && Window.size() != Window.minimumSize())
            Window.windowHandle()->resize(Window.minimumSize());
    });
}

// Qt makes mouse events of a touch the window did not take: a move to where it began, marked as
// Qt's own though from the mouse, then presses and moves from the touch screen. A touch has played
// by its own rule, or was not the game's; a pen's mouse events, from the pen, keep the mouse's.
bool MadeFromTouch(const QMouseEvent& Event) {
    using TDevice = QInputDevice::DeviceType;
    const TDevice device = Event.pointingDevice()->type();
    const bool pen =
        device == TDevice::Stylus || device == TDevice::Airbrush || device == TDevice::Puck;
    return device == TDevice::TouchScreen ||
           (Event.source() != Qt::MouseEventNotSynthesized && !pen);
}
} // namespace

TKladusForm::TKladusForm(QWidget* Parent)
    : QWidget(Parent), Form(std::make_unique<Ui::TKladusForm>()) {
    TKladusFormAccessible::Install();
    Form->setupUi(this);
    // The form's distances from the settings button to the window's right and bottom edges, kept
    // whatever the window's height.
    const QRect button = Form->SetupBtn->geometry();
    SetupBtnMargins = {0, 0, width() - button.x() - button.width(),
                       height() - button.y() - button.height()};
    KeepFormFont(*this);
    setWindowIcon(QPixmap(kladus_icon));
    Form->SetupBtn->setGlyph(QPixmap(setup_glyphs));
    // A fixed window with a system menu and a minimise button, and no maximise button. Where
    // the title bar would be the toolkit's, it would offer a maximise button, which a compositor
    // may answer with a state the window cannot take: the window draws its own. (Qt drops the
    // frameless hint beside any title bar hint.)
    if (TitleBarIsOurs()) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        Caption = new TCaptionBar(*this);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
    }
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    FormCreate();
}

TKladusForm::~TKladusForm() {
    FormDestroy();
}

QWidget* TKladusForm::SetupBtn() const {
    return Form->SetupBtn;
}

void TKladusForm::FormCreate() {
    ShowCaption(Caption != nullptr);
    connect(Form->SetupBtn, &QPushButton::clicked, this, &TKladusForm::SetupBtnClick);
    if (!Caption) FitToScreen(LikelyFrame);
    Core.Start();
}

bool TKladusForm::FitToScreen(const QMargins& Frame) {
    QScreen* shownOn = screen();
    if (!shownOn) return false;
    const QRect work = WorkArea(*shownOn);
    const int f = FittingFactor(WholeFactor(DesktopScale(*shownOn)),
                                {work.x(), work.y(), work.width(), work.height()}, [&](int f) {
                                    const QSize outer = (size() * f).grownBy(Frame);
                                    return TExtent{outer.width(), outer.height()};
                                });
    if (!DrawScreenAt(*shownOn, f)) return false;
    // To the window and its texts this is a screen of another scale, as a move to one would be.
    QEvent rescaled(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(this, &rescaled);
    update();
    return true;
}

void TKladusForm::ShowCaption(bool Shown) {
    Shown = Shown && Caption;
    if (Caption) Caption->setVisible(Shown);
    Surface.SetOrigin({0, Shown ? TCaptionBar::Height : 0});
    setFixedSize(FrameLayout::WindowWidth, FrameLayout::WindowHeight + Surface.Origin().y());
    update();
}

void TKladusForm::FormDestroy() {
    ReleasePointer();
    Core.Stop();
}

void TKladusForm::FormActivate() {
    const TRect area = OuterRect(*windowHandle());
    ConfinedWithoutFrame = SizeOf(area) == size() * devicePixelRatioF();
    ClipCursor(&area);
}

void TKladusForm::ReleasePointer() {
    ClipCursor(nullptr);
}

void TKladusForm::PlacementChanged() {
    // A window manager may tell the frame only after the window is shown and active: the centring
    // and the confinement of that activation are made again, once, with the frame. Qt may not
    // have read the frame yet, so its size comes from the window system.
    const TRect outer = OuterRect(*windowHandle());
    const bool framed = SizeOf(outer) != size() * devicePixelRatioF();
    // The frame told may leave the window another factor than the likely one did.
    if (framed && !FittedWithFrame) {
        FittedWithFrame = true;
        if (FitToScreen(FrameMargins(*windowHandle()))) CentredWithFrame = false;
    }
    if (!CentredWithFrame && framed) {
        CentredWithFrame = true;
        BeforeRecentring = {outer.Left, outer.Top};
        RecentringPending = true;
        CentreOnScreen(*this, FrameMargins(*windowHandle()));
    } else if (RecentringPending && QPoint(outer.Left, outer.Top) != BeforeRecentring) {
        // The game's own centring has landed, not a user's move: the confinement goes with it.
        RecentringPending = false;
        if (isActiveWindow()) FormActivate();
    }
    if (isActiveWindow() && ConfinedWithoutFrame && framed) FormActivate();
}

void TKladusForm::FrameArrived() {
    if (!Core.FrameArrived()) return;
    // Without assistive technology there is no one to tell, and no interface need be built.
    if (!QAccessible::isActive()) return;
    if (auto* window =
            dynamic_cast<TKladusFormAccessible*>(QAccessible::queryAccessibleInterface(this)))
        Core.Told().Tell(*window);
}

bool TKladusForm::FormTouch(QTouchEvent& Event) {
    // A touch pad's touches move the pointer, and the pointer has its own rule.
    if (Event.device()->type() != QInputDevice::DeviceType::TouchScreen) return false;
    const QPoint origin = Surface.Origin();
    // On the window's own title bar a finger moves or closes the window, as the pointer does.
    if (Event.type() == QEvent::TouchBegin && !Event.points().isEmpty() &&
        Event.point(0).position().y() < origin.y())
        return false;
    // The rule's pixels are the desktop's: where the window is drawn at less than the desktop's
    // factor to fit its screen, a cell is smaller under the finger, and a tap no looser.
    const double scale = devicePixelRatioF() / WholeFactor(DesktopScale(*screen()));
    // Qt cancels a whole sequence at once, naming no finger.
    if (Event.type() == QEvent::TouchCancel) {
        Core.FormTouchCancelled();
        return true;
    }
    for (const QEventPoint& point : Event.points()) {
        // A finger held still has nothing to tell.
        const auto state = point.state();
        if (state != QEventPoint::Pressed && state != QEventPoint::Updated &&
            state != QEventPoint::Released)
            continue;
        const QPointF at = (point.position() - origin) * scale;
        const TTouch finger{point.id(), at.x(), at.y(), static_cast<double>(Event.timestamp())};
        Core.FormTouch(state == QEventPoint::Pressed   ? TFingerPhase::Down
                       : state == QEventPoint::Updated ? TFingerPhase::Moved
                                                       : TFingerPhase::Lifted,
                       finger, scale);
    }
    return true;
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->exec();
}

bool TKladusForm::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Accepted, a touch is the game's alone: Qt then makes no mouse events of it.
        if (FormTouch(static_cast<QTouchEvent&>(*Event))) {
            Event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

void TKladusForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Surface.BeginPaint(painter);
    Core.FormPaint();
    Surface.EndPaint();
}

void TKladusForm::keyPressEvent(QKeyEvent* Event) {
    Core.FormKeyDown(VirtualKeyOf(Event->key()));
}

void TKladusForm::mouseMoveEvent(QMouseEvent* Event) {
    if (MadeFromTouch(*Event)) return;
    const QPoint at = Event->position().toPoint() - Surface.Origin();
    Core.FormMouseMove(at.x(), at.y());
}

void TKladusForm::mousePressEvent(QMouseEvent* Event) {
    if (MadeFromTouch(*Event)) return;
    const Qt::MouseButton button = Event->button();
    Core.FormMouseDown(button == Qt::RightButton  ? TMouseButton::mbRight
                       : button == Qt::LeftButton ? TMouseButton::mbLeft
                                                  : TMouseButton::mbMiddle);
}

void TKladusForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    CentreOnScreen(*this);
    CentredWithFrame = frameGeometry() != geometry();
    if (!PlacementWatched) {
        PlacementWatched = true;
        // Queued, so that Qt has taken in the new geometry before the window compares with it.
        WatchPlacement(*windowHandle(), [this] {
            QMetaObject::invokeMethod(this, &TKladusForm::PlacementChanged, Qt::QueuedConnection);
        });
        // On another screen the factor is chosen again, for that screen.
        connect(windowHandle(), &QWindow::screenChanged, this,
                [this] { FitToScreen(FrameMargins(*windowHandle())); });
    }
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
    // The window has one size: whatever a window manager or compositor offers, it asks to be
    // neither maximised nor shown full screen. A compositor that insists at once (a kiosk's,
    // which shows every window full screen, centred) is let be: asking again would only start
    // the same exchange again, thousands of times a second.
    constexpr Qt::WindowStates wholeScreen = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (Event->type() == QEvent::WindowStateChange && (windowState() & wholeScreen)) {
        const bool insisted = SizeStateRefused.isValid() && SizeStateRefused.elapsed() < 1000;
        if (!insisted) {
            SizeStateRefused.start();
            setWindowState(windowState() & ~wholeScreen);
            AskForOwnSize(*this);
        } else if (windowState() & Qt::WindowFullScreen) {
            // Full screen, a title bar has no place.
            ShowCaption(false);
        }
    } else if (Event->type() == QEvent::WindowStateChange && Caption && Caption->isHidden()) {
        ShowCaption(true);
    }
    QWidget::changeEvent(Event);
}

void TKladusForm::resizeEvent(QResizeEvent* Event) {
    // The compositor's answer to a refused state may bring that state's size back.
    if (SizeStateRefused.isValid() && SizeStateRefused.elapsed() < 1000) AskForOwnSize(*this);
    if (Caption) Caption->resize(width(), TCaptionBar::Height);
    QWidget* button = Form->SetupBtn;
    button->move(width() - SetupBtnMargins.right() - button->width(),
                 height() - SetupBtnMargins.bottom() - button->height());
    QWidget::resizeEvent(Event);
}

bool TKladusForm::focusNextPrevChild(bool) {
    return false;
}
