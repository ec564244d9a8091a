/*
 * Plays the real game window through Qt's key, mouse, touch and accessibility events and checks
 * the engine's state, the picture shown and what a screen reader would hear. The base fixture
 * joins the window to its settings form and shows it; tests then set engine fields directly, send
 * input and read the fields back. One derived fixture adds a finger on a touch screen, another
 * records accessibility events in a list shared by the process. Fields written directly reach the
 * picture and the spoken texts only at the next redraw, so tests call Redraw before reading those.
 */
#include "Device.h"
#include "GameOver.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"
#include "TouchGestures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Shown and exposed before a test body starts, since input goes through the native window. A
    // constructor cannot use ASSERT, so a window that is not exposed is reported and the test goes
    // on.
    MainWindowTest() {
        Window.SetSetupForm(&Settings);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    TKladus& Game() { return Window.Game(); }

    // Whether the window shows the engine's last frame everywhere but under the settings button.
    bool ShowsTheLastFrame() {
        // The window is one pixel wider and higher than the frame, so the grab is cut to 376 x
        // 501. Both pictures are copies, because the loop below writes into them.
        QImage shown =
            Window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 376, 501);
        QImage frame = ImageOf(Game().Buffer()).copy();
        const QRect button = Window.SetupBtn()->geometry();
        // Blanks the button's place in both pictures, so its pixels compare equal. With the button
        // at (264, 475), 99 x 25, that is columns 264 to 362 and rows 475 to 499; the limits 375
        // and 500 keep setPixel inside the images.
        for (QImage* image : {&shown, &frame})
            for (int y = button.top(); y <= std::min(button.bottom(), 500); ++y)
                for (int x = button.left(); x <= std::min(button.right(), 375); ++x)
                    image->setPixel(x, y, 0);
        return shown == frame;
    }

    // The leading colons call the shared helper; without them this method would call itself. A
    // failed ASSERT here leaves this method only, not the test that called it.
    void EndGame() {
        ::EndGame(Game());
        ASSERT_TRUE(Game().GameOver());
    }

    // A move with no button held, as the window system reports it.
    void MovePointer(int X) { QTest::mouseMove(Window.windowHandle(), QPoint(X, 100)); }

    // Over field column 5, where the pointer keeps a figure at its entry column.
    void Click(Qt::MouseButton Button) {
        // Goes to the native window, not the widget, so Qt finds the receiver as it does for real
        // input.
        QTest::mouseClick(Window.windowHandle(), Button, {}, QPoint(135, 100));
    }

    TKladusForm Window;
    // Declared after Window because it takes its address; members are destroyed in reverse, so the
    // form goes before the window.
    TSetupForm Settings{&Window};
};

TEST_F(MainWindowTest, HasTheCaptionAndAFixedClientAreaOneLargerThanTheFrame) {
    EXPECT_EQ(Window.windowTitle(), "-=[KLADUS by moltrek]=-");
    EXPECT_EQ(Window.size(), QSize(377, 502));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(Window.minimumSize(), Window.maximumSize());
    const Qt::WindowFlags flags = Window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Window.windowIcon().isNull());
    EXPECT_EQ(Window.font().family(), "MS Sans Serif");
}

TEST_F(MainWindowTest, SettingsButtonIsAnchoredGreyedAndOpensNothing) {
    auto* button = qobject_cast<QPushButton*>(Window.SetupBtn());
    ASSERT_NE(button, nullptr);
    // The right edge is at 264 + 99 = 363, 14 pixels inside the 377 wide window, and the bottom at
    // 475 + 25 = 500, 2 above its lower edge.
    EXPECT_EQ(button->geometry(), QRect(264, 475, 99, 25));
    EXPECT_EQ(button->text(), QString::fromUtf8("&Настройки"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    const QIcon& glyph = button->icon();
    // The normal icon must be the first 18 x 18 square of the glyph strip. Both sides are
    // converted to one format so that the comparison turns on the pixels.
    EXPECT_EQ(
        glyph.pixmap(18, 18, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32),
        QPixmap(KLADUS_GLYPHS).copy(0, 0, 18, 18).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(glyph.pixmap(18, 18, QIcon::Disabled).toImage(),
              glyph.pixmap(18, 18, QIcon::Normal).toImage());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(Settings.isVisible());
}

TEST_F(MainWindowTest, FirstFrameIsShownWithTheWindow) {
    EXPECT_TRUE(ShowsTheLastFrame());
    EXPECT_EQ(Game().Level(), 1);
    EXPECT_EQ(Game().FigY, -1);
}

// One key and where the figure must stand after it. The figure enters at column 3, row -1, so a
// case that expects 3, -1 is a key that must move nothing.
struct TKeyCase {
    const char* Name;
    Qt::Key Key;
    int FigX, FigY;
};

class KeyReachesTheEngine : public MainWindowTest,
                            public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyReachesTheEngine, AsItsVirtualKeyCode) {
    // Choosing the next figure and then bringing it in gives a known start, whatever figure the
    // window opened with.
    Game().NextFigure = 3;
    Game().NewFigure();
    QTest::keyClick(&Window, GetParam().Key);
    EXPECT_EQ(Game().FigX, GetParam().FigX);
    EXPECT_EQ(Game().FigY, GetParam().FigY);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, KeyReachesTheEngine,
                         ::testing::Values(TKeyCase{"Left", Qt::Key_Left, 2, -1},
                                           TKeyCase{"Right", Qt::Key_Right, 4, -1},
                                           TKeyCase{"Down", Qt::Key_Down, 3, 0},
                                           TKeyCase{"Tab", Qt::Key_Tab, 3, -1},
                                           TKeyCase{"Letter", Qt::Key_A, 3, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, SpaceDropsUpTurnsAndEnterStartsAgain) {
    Game().NextFigure = 2;
    Game().NewFigure();
    QTest::keyClick(&Window, Qt::Key_Up);
    // Figure 2 is the straight bar, and its cells hold its number. Turned, it fills figure column
    // 2; entered at column 3 it therefore falls in field column 3 + 2 = 5, down to the bottom row,
    // 19.
    EXPECT_EQ(Game().FigureCell(2, 1), 2);
    QTest::keyClick(&Window, Qt::Key_Space);
    EXPECT_EQ(Game().FieldCell(5, 19), 2);
    QTest::keyClick(&Window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Game().FieldCell(5, 19), 0);
    // Drops again so that the score is above zero before Ctrl+Return; otherwise a score of 0 would
    // not show that this second way of starting again works.
    QTest::keyClick(&Window, Qt::Key_Space);
    QTest::keyClick(&Window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Game().Score, 0);
}

TEST_F(MainWindowTest, PointerMovesWithNoButtonHeldSteerTheFigure) {
    Game().NextFigure = 3;
    Game().NewFigure();
    // The pointer sets the column outright, not by steps: x 60 takes the figure from column 3 to
    // the left wall at once, and x 135 brings it back to 3.
    MovePointer(60);
    EXPECT_EQ(Game().FigX, 0);
    MovePointer(135);
    EXPECT_EQ(Game().FigX, 3);
}

TEST_F(MainWindowTest, ButtonsDropAndTurnWhileAGameRuns) {
    Game().NextFigure = 2;
    Game().NewFigure();
    Click(Qt::RightButton);
    EXPECT_EQ(Game().FigureCell(2, 1), 2);
    // The middle button does nothing while a game runs; the unchanged row shows that it did not
    // drop the figure.
    Click(Qt::MiddleButton);
    EXPECT_EQ(Game().FigY, -1);
    Click(Qt::LeftButton);
    EXPECT_EQ(Game().FieldCell(5, 19), 2);
}

// Qt hands the second press of a double click over as a double click alone.
TEST_F(MainWindowTest, DoubleClickActsAsTwoPresses) {
    // Each drop here scores 10, so 20 means that both presses dropped a figure; with the second
    // press lost the score would stay at 10.
    QTest::mouseDClick(Window.windowHandle(), Qt::LeftButton, {}, QPoint(135, 100));
    EXPECT_EQ(Game().Score, 20);
}

// Run for the middle button too: it is idle during a game but must start a new one after it.
class ClickAtGameOver : public MainWindowTest,
                        public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(ClickAtGameOver, StartsANewGameAndNothingElse) {
    EndGame();
    Click(GetParam());
    EXPECT_FALSE(Game().GameOver());
    EXPECT_EQ(Game().FigY, -1); // not dropped
    EXPECT_EQ(Game().Score, 0);
    EXPECT_TRUE(FigureUnturned(Game())) << "the new figure was turned";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClickAtGameOver,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

// One finger on a touch screen, through the path a window system's touches take into Qt.
// The touch screen's gestures through Qt's own touch events, from a touch screen device.
class TouchScreenPlay : public MainWindowTest, public TFingerDriver {
protected:
    // The base classes are built before Entry is set, so the window and its engine already exist
    // when the figure is brought in.
    TouchScreenPlay() : Entry(TouchGestures::EnterTheStraightFigure(Game())) {}

    // Made once and kept for the whole run, so the tests share one registered device.
    static QPointingDevice* TouchScreen() {
        static QPointingDevice* const device = QTest::createTouchDevice();
        return device;
    }
    // The sequence sends its touch event when it is destroyed, at the end of the caller's
    // statement. Press, Move and Release thus deliver one event each, before they return.
    QTest::QTouchEventSequence Touch() {
        return QTest::touchEvent(Window.windowHandle(), TouchScreen());
    }
    // Press, Move and Release all use finger 0, so Qt takes them as one touch going on.
    void Press(int X, int Y) override { Touch().press(0, {X, Y}); }
    void Move(int X, int Y) override { Touch().move(0, {X, Y}); }
    void Release(int X, int Y) override { Touch().release(0, {X, Y}); }
    // Qt cancels a whole sequence at once, naming no finger.
    void Cancel() override {
        // Synchronous delivery has the window handle the cancel before this returns, so a check
        // right after it sees the result.
        QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
            Window.windowHandle(), TouchScreen());
    }
    // The lift's time is its event's.
    void Hold(int Ms) override {
        // Waits in steps that keep Qt's events running, and until more than Ms has passed:
        // Hold(500) ends at 501 or later.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() <= Ms) QTest::qWait(10);
    }

    int Entry = 0;
};

KLADUS_TOUCH_GESTURE_TESTS(TouchScreenPlay);

// Held back from the window, as a touch on its own title bar is, a touch becomes mouse events of
// Qt's making; they reach the window's mouse handlers, and the mouse rule leaves them be.
TEST_F(TouchScreenPlay, MouseEventsQtMakesOfATouchMoveNoFigure) {
    struct TWithheld : QObject {
        int MouseEvents = 0;
        bool eventFilter(QObject*, QEvent* Event) override {
            const QEvent::Type type = Event->type();
            if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate ||
                type == QEvent::TouchEnd) {
                // Swallowed and left unaccepted, the touch has no taker, which is what leads Qt to
                // make mouse events from it. The other events are counted and passed on to the
                // window.
                Event->ignore();
                return true;
            }
            MouseEvents += type == QEvent::MouseButtonPress || type == QEvent::MouseMove;
            return false;
        }
    } withheld;
    Window.installEventFilter(&withheld);
    const QPoint column0(60, 100); // where the pointer keeps a figure at the left wall
    Press(column0.x(), column0.y());
    Move(column0.x(), column0.y() + 2);
    Release(column0.x(), column0.y() + 2);
    Window.removeEventFilter(&withheld);
    // At least a press and a move must have come, or the checks below would pass without testing
    // anything. Had the mouse rule acted on them, x 60 would have put the figure in column 0.
    EXPECT_GE(withheld.MouseEvents, 2) << "Qt made no mouse events of the touch";
    EXPECT_EQ(Game().FigX, Entry);
    EXPECT_TRUE(TouchGestures::NothingDropped(Game()));
    EXPECT_TRUE(FigureUnturned(Game()));
}

TEST_F(MainWindowTest, PaintEventShowsTheLastFrameWithoutComposingANewOne) {
    // Changes the bottom left cell behind the picture's back. The pixel read below lies in that
    // cell and would be red had the repaint composed a frame.
    Game().FieldCell(0, 19) = 7; // not yet redrawn
    Window.repaint();
    EXPECT_TRUE(ShowsTheLastFrame());
    EXPECT_NE(Game().Buffer().Pixel(12, 487), clRed);
}

TEST_F(MainWindowTest, SettingsWindowShowsModallyAndCloses) {
    // Queued before exec, which blocks: the checks run inside the dialog's own event loop, and the
    // click on its button is what lets exec return.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(Settings.isVisible());
        EXPECT_TRUE(Settings.isModal());
        Settings.findChild<QAbstractButton*>("BitBtn1")->click();
    });
    Settings.exec();
    EXPECT_FALSE(Settings.isVisible());
    EXPECT_TRUE(Window.isVisible());
}

// What assistive technology hears of the window: the events Qt would hand a screen reader.
struct THeard {
    QAccessible::Event Type;
    QAccessible::Role Role;
    QString Name, Description;
};
// Global because Qt takes a plain function as its handler, with no place for a fixture pointer. It
// outlives a test, so the fixture empties it.
std::vector<THeard> Heard;

void Hear(QAccessibleEvent* Event) {
    QAccessibleInterface* about = Event->accessibleInterface();
    // Texts are copied as the event arrives, since the object may have another name by the time a
    // test looks.
    Heard.push_back({Event->type(), about->role(), about->text(QAccessible::Name),
                     about->text(QAccessible::Description)});
}

class ScreenReaderView : public MainWindowTest {
protected:
    // Runs after the base fixture has shown the window, so the events of the first showing are not
    // in the list.
    ScreenReaderView() {
        Heard.clear();
        QAccessible::installUpdateHandler(Hear);
        ScreenReaderRunning(true);
    }
    // The handler and the active state belong to the process, so both are undone for the tests
    // that follow.
    ~ScreenReaderView() override {
        ScreenReaderRunning(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    // Qt hands on accessibility events only while its platform says assistive technology runs;
    // the offscreen platform has no bus to hear that from, so the test says it, as Qt's own do.
    static void ScreenReaderRunning(bool Running) {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(Running);
    }

    QAccessibleInterface* WindowView() { return QAccessible::queryAccessibleInterface(&Window); }
    // The window's label whose name starts with Word.
    QAccessibleInterface* Label(const QString& Word) {
        // Hidden labels are found as well, which lets tests ask whether one is invisible; null
        // means no label has that beginning.
        for (int i = 0; i < WindowView()->childCount(); ++i) {
            QAccessibleInterface* child = WindowView()->child(i);
            if (child->role() == QAccessible::StaticText &&
                child->text(QAccessible::Name).startsWith(Word))
                return child;
        }
        return nullptr;
    }

    // The notifications shown since the test began: what a screen reader speaks unasked.
    std::vector<QString> Notices() const {
        std::vector<QString> shown;
        for (const THeard& event : Heard)
            if (event.Type == QAccessible::ObjectShow && event.Role == QAccessible::Notification)
                shown.push_back(Sentences(event));
        return shown;
    }
    static QString Sentences(const THeard& Event) {
        return Event.Description.isEmpty() ? Event.Name : Event.Name + " / " + Event.Description;
    }
};

TEST_F(ScreenReaderView, NamesTheGameWindowAndReadsTheFramesTexts) {
    ASSERT_NE(WindowView(), nullptr);
    EXPECT_EQ(WindowView()->role(), QAccessible::Window);
    EXPECT_EQ(WindowView()->text(QAccessible::Name), "Kladus");
    Game().Score = 999999;
    Game().Lines = 9999;
    Game().SetLevel(12);
    Game().NextFigure = 2;
    // Brings the labels up to date with the fields set above.
    Game().Redraw();
    for (const char* text : {"Next: straight bar", "Score: 999999", "Lines: 9999", "Level: 12"}) {
        ASSERT_NE(Label(text), nullptr) << text;
        EXPECT_FALSE(Label(text)->state().invisible) << text;
        EXPECT_EQ(Label(text)->parent(), WindowView());
    }
    ASSERT_NE(Label("GAME OVER"), nullptr);
    EXPECT_TRUE(Label("GAME OVER")->state().invisible);
    EXPECT_EQ(WindowView()->indexOfChild(Label("Score:")), WindowView()->childCount() - 5);
}

TEST_F(ScreenReaderView, TellsOfAChangedCounterOnceAndOfAnUnchangedFrameNothing) {
    Game().Score = 120;
    Game().Redraw();
    // Exactly one event: a changed score alone renames its label and raises no notification.
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type, QAccessible::NameChanged);
    EXPECT_EQ(Heard[0].Name, "Score: 120");
    Heard.clear();
    Game().Redraw();
    // Moves the figure, so the picture changes while the counters stay as they are.
    Game().MoveDown();
    EXPECT_TRUE(Heard.empty()) << "a frame that changes no text is not announced";
}

TEST_F(ScreenReaderView, ShowsTheGameOverLinesAndHidesThePreviewAtGameOver) {
    EndGame();
    EXPECT_FALSE(Label("GAME OVER")->state().invisible);
    EXPECT_EQ(Label("GAME OVER")->text(QAccessible::Name),
              "GAME OVER. Press enter or click mouse for new game");
    EXPECT_EQ(Label("Next:")->text(QAccessible::Name), "Next: ");
    // The exact name picks out the notification: the label's own name goes on with the line about
    // the new game.
    const bool shownHeard = std::any_of(Heard.begin(), Heard.end(), [](const THeard& Event) {
        return Event.Type == QAccessible::ObjectShow && Event.Name == "GAME OVER";
    });
    EXPECT_TRUE(shownHeard);
    QTest::keyClick(&Window, Qt::Key_Return);
    EXPECT_TRUE(Label("GAME OVER")->state().invisible);
}

TEST_F(ScreenReaderView, NotifiesOfTheEndOfAGameAndOfTheNewOneOnceEach) {
    EndGame();
    // Redraws once more after each change, to show that a notice belongs to the change and is not
    // repeated with every frame.
    Game().Redraw();
    QTest::keyClick(&Window, Qt::Key_Return);
    Game().Redraw();
    EXPECT_EQ(Notices(),
              (std::vector<QString>{"GAME OVER / Press enter or click mouse for new game",
                                    "New game / Level: 1"}));
}

TEST_F(ScreenReaderView, NotifiesOfRemovedLinesOnceAndOfLaterFramesNothing) {
    Game().Score = 500;
    // The notice counts the lines gained since the last frame, here from 0 to 2, and gives the new
    // score with them.
    Game().Lines = 2;
    Game().Redraw();
    ASSERT_EQ(Notices(), std::vector<QString>{"2 lines removed / Score: 500"});
    Heard.clear();
    Game().Redraw();
    Game().MoveDown();
    EXPECT_TRUE(Notices().empty()) << "a frame that removes nothing notifies of nothing";
}

TEST_F(ScreenReaderView, TheWindowsDescriptionTellsTheWholeStateWhenAsked) {
    Game().Score = 340;
    Game().Lines = 12;
    Game().SetLevel(2);
    Game().NextFigure = 5;
    Game().Redraw();
    EXPECT_EQ(WindowView()->text(QAccessible::Description).toStdString(),
              "Falling-block puzzle. Score: 340. Lines: 12. Level: 2. Next: square");
    EndGame();
    // Set again so that the expected text does not depend on the level the helper leaves. At game
    // over the description puts the closing lines before the counters and drops the next figure.
    Game().SetLevel(2);
    Game().Redraw();
    EXPECT_EQ(WindowView()->text(QAccessible::Description).toStdString(),
              "Falling-block puzzle. GAME OVER. Press enter or click mouse for new game. "
              "Score: 340. Lines: 12. Level: 2");
}

} // namespace
