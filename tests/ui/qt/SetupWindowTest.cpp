/*
 * Checks the settings window control by control: place, text, colours, tab order, and whether the
 * radio buttons keep their choice. Controls are looked up by object name, and tests that need the
 * window on screen run their checks inside its modal loop. The last test joins the form to a game
 * window and shows that the chosen mode changes neither key nor pointer play.
 */
#include "ProgramUnit.h"
#include "SetupUnit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SetupWindowTest : public ::testing::Test {
protected:
    // Gives null when no child has both this name and this type.
    template <typename T> T* Control(const char* Name) { return Settings.findChild<T*>(Name); }

    // Tests pick modes by place in this list: 0 is keyboard and mouse, 1 keyboard, 2 mouse.
    QList<QRadioButton*> Items() {
        return Control<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>();
    }

    // Shows the window modally, runs Inside while it is up, then closes it with its button.
    void WhileShown(const std::function<void()>& Inside) {
        // Must be queued before exec, which returns only once the window closes. Capturing by
        // reference holds because this call is still waiting when the timer fires. A failed ASSERT
        // in Inside leaves only Inside, so the closing click still follows.
        QTimer::singleShot(0, [&] {
            Inside();
            QTest::mouseClick(Control<QAbstractButton>("BitBtn1"), Qt::LeftButton);
        });
        Settings.exec();
    }

    TSetupForm Settings;
};

struct TControl {
    const char* Name;
    QRect Geometry;
    const char* Text;
};

class SetupControl : public SetupWindowTest, public ::testing::WithParamInterface<TControl> {};

TEST_P(SetupControl, StandsWhereTheFormPutsIt) {
    QWidget* control = Control<QWidget>(GetParam().Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), GetParam().Geometry);
    const QString text = QString::fromUtf8(GetParam().Text);
    // The control's type decides how its text is read. One that is none of these three has only
    // its place and accessible name checked.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        EXPECT_EQ(button->text(), text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        EXPECT_EQ(group->title(), text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        EXPECT_EQ(label->text(), text);
    }
    // A control needs a name for assistive technology unless its object name starts with Shape.
    EXPECT_FALSE(control->accessibleName().isEmpty() &&
                 !QString(GetParam().Name).startsWith("Shape"));
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, SetupControl,
    ::testing::Values(TControl{"Shape1", QRect(0, 0, 228, 213), ""},
                      TControl{"BitBtn1", QRect(48, 160, 105, 25), "&Закрыть"},
                      TControl{"RadioGroup1", QRect(16, 48, 137, 73), "[ Управление]"},
                      TControl{"StaticText1", QRect(8, 0, 58, 17), "StaticText1"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SetupWindowTest, IsABorderlessWhiteWindowOfItsOwnSize) {
    EXPECT_EQ(Settings.size(), QSize(228, 213));
    EXPECT_TRUE(Settings.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Settings.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(Settings.isVisible());
    auto* label = Control<QLabel>("StaticText1");
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(label->frameShape(), QFrame::Box);
}

// Laid out for an 8-point face of given widths: the face drawn must leave every text whole.
TEST_F(SetupWindowTest, EveryTextFitsItsControl) {
    // Measured while shown, with the fonts and style the user would see.
    WhileShown([&] {
        for (QRadioButton* item : Items()) {
            EXPECT_LE(item->sizeHint().width(), item->width()) << item->text().toStdString();
            EXPECT_LE(item->fontMetrics().height(), item->height()) << item->text().toStdString();
        }
        auto* group = Control<QGroupBox>("RadioGroup1");
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // Asks the style where it would draw the title, as the group box has no method that tells.
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        EXPECT_GE(title.left(), 0);
        // A QRect's right edge is its last pixel inside, so a group 137 wide allows 136 at most.
        EXPECT_LE(title.right(), group->width() - 1);
        EXPECT_GE(title.width(), group->fontMetrics().horizontalAdvance(group->title()));

        auto* label = Control<QLabel>("StaticText1");
        // The room inside the label's box frame, which is smaller than the label itself.
        const QRect room = label->contentsRect();
        EXPECT_GE(room.width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(room.height(), label->fontMetrics().height());

        auto* close = Control<QAbstractButton>("BitBtn1");
        EXPECT_LE(close->sizeHint().width(), close->width());
    });
}

TEST_F(SetupWindowTest, OffersThreeModesWithNoneChosen) {
    const auto items = Items();
    ASSERT_EQ(items.size(), 3);
    const char* texts[] = {"Клавиатура и мышь", "Клавиатура", "Мышь"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(texts[i]));
        EXPECT_FALSE(items[i]->isChecked());
    }
}

TEST_F(SetupWindowTest, CloseButtonComesFirstInTheTabOrderThenTheGroup) {
    auto* close = Control<QAbstractButton>("BitBtn1");
    EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
    WhileShown([&] { EXPECT_FALSE(close->icon().isNull()) << "the standard close glyph"; });
    // The focus chain also holds widgets that Tab passes over, so walk on to the next one that
    // takes it.
    QWidget* next = close->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, Items()[0]);
}

TEST_F(SetupWindowTest, ChoiceSurvivesClosingAndShowingAgain) {
    // Both showings use the same form object; the choice has to live through the first close.
    WhileShown([&] { Items()[2]->click(); });
    EXPECT_FALSE(Settings.isVisible());
    WhileShown([&] {
        EXPECT_TRUE(Items()[2]->isChecked());
        EXPECT_FALSE(Items()[0]->isChecked());
    });
}

// Builds a new window and form for each mode, so no figure or choice carries over from the round
// before.
TEST(SetupChoice, LeavesTheGamesInputAlone) {
    for (int mode = 0; mode < 3; ++mode) {
        TKladusForm window;
        TSetupForm settings(&window);
        window.SetSetupForm(&settings);
        settings.findChild<QGroupBox*>("RadioGroup1")
            ->findChildren<QRadioButton*>()[mode]
            ->setChecked(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Game().NextFigure = 3;
        window.Game().NewFigure();
        QTest::keyClick(&window, Qt::Key_Left);
        QTest::mouseMove(
            window.windowHandle(),
            QPoint(180 + 2 * mode,
                   10)); // a new place each time: Qt drops a move to where the pointer already is
        // The pointer sets column 5 whatever the first Left did: x is 180, 182 or 184 by mode, and
        // each falls in that column. The second Left then has to take the figure from 5 to 4,
        // which shows that keys still work after the pointer was used.
        EXPECT_EQ(window.Game().FigX, 5) << "mode " << mode;
        QTest::keyClick(&window, Qt::Key_Left);
        EXPECT_EQ(window.Game().FigX, 4) << "mode " << mode;
    }
}

} // namespace
