/*
 * Sends mouse input to a title bar inside a frameless window and checks what becomes of the
 * window. The fixture shows the host first, and points are in the bar's own coordinates. A press
 * the bar leaves unaccepted would go on to its parent, so the host's counter shows whether the bar
 * kept it.
 */
#include "CaptionBar.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window of the game's width that counts the presses it hears itself.
class THost final : public QWidget {
public:
    THost() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        resize(377, 520);
        Caption = new TCaptionBar(*this);
    }
    TCaptionBar* Caption;
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

class CaptionBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    }
    void Click(QPoint At) { QTest::mouseClick(Host.Caption, Qt::LeftButton, {}, At); }

    // The buttons' middles, from the bar's right end: close, maximise, minimise.
    const QPoint Close{377 - 10, 9}, Maximise{377 - 28, 9}, Minimise{377 - 46, 9};
    THost Host;
};

TEST_F(CaptionBarTest, CloseButtonClosesTheWindow) {
    Click(Close);
    EXPECT_FALSE(Host.isVisible());
}

TEST_F(CaptionBarTest, MinimiseButtonMinimisesTheWindow) {
    Click(Minimise);
    EXPECT_TRUE(Host.windowState() & Qt::WindowMinimized);
}

// The second click, at x 100, is on bare caption, left of the buttons, whose middles are at 331,
// 349 and 367.
TEST_F(CaptionBarTest, MaximiseButtonIsDisabledAndTheCaptionsPressesAreNotTheWindows) {
    Click(Maximise);
    Click({100, 9});
    EXPECT_TRUE(Host.isVisible());
    EXPECT_EQ(Host.windowState(), Qt::WindowNoState);
    EXPECT_EQ(Host.Presses, 0) << "the window heard a press on its title bar";
}

TEST_F(CaptionBarTest, AButtonLetGoOutsideItDoesNothing) {
    // Pressed at x 367 but released at 100, so the close must not come from the press alone.
    QTest::mousePress(Host.Caption, Qt::LeftButton, {}, Close);
    QTest::mouseMove(Host.Caption, {100, 9});
    QTest::mouseRelease(Host.Caption, Qt::LeftButton, {}, {100, 9});
    EXPECT_TRUE(Host.isVisible());
}

} // namespace
