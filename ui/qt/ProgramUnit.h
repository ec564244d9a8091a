#pragma once

#include "GameAccessible.h"
#include "WindowCanvas.h"
#include "WindowCore.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>

namespace Ui {
class TKladusForm;
}
class TSetupForm;
class TCaptionBar;
class QTouchEvent;

// The game's window on Qt: its core plays the game; the window lends the engine its drawing
// surface, turns Qt's events into the core's calls and fits, places and confines itself.
class TKladusForm final : public QWidget {
    Q_OBJECT

public:
    explicit TKladusForm(QWidget* Parent = nullptr);
    ~TKladusForm() override;

    // The window the settings button shows; created after this one.
    void SetSetupForm(TSetupForm* Form) { SetupForm = Form; }

    TKladus& Game() { return Core.Game(); }
    // The game as the last frame showed it, for assistive technology.
    const TGameFacts& Shown() const { return Core.Told().Now(); }
    QWidget* SetupBtn() const;
    // Where the frame lies in the window: below the window's own title bar where it draws one.
    QPoint FrameOrigin() const { return Surface.Origin(); }

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // Arrows and Tab are game keys, never focus moves.
    bool focusNextPrevChild(bool Next) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    // A touch screen's touches, by the rule every system plays by; whether they were the game's.
    bool FormTouch(QTouchEvent& Event);
    void SetupBtnClick();
    void ReleasePointer();
    void PlacementChanged();
    void FrameArrived();
    void ShowCaption(bool Shown);
    // Draws the window at the largest factor up to the desktop's at which it fits its screen's
    // work area with a frame of these widths; whether the factor changed.
    bool FitToScreen(const QMargins& Frame);

    std::unique_ptr<Ui::TKladusForm> Form;
    TWindowCanvas Surface{*this, [this] { FrameArrived(); }};
    TWindowCore Core{Surface};
    TSetupForm* SetupForm = nullptr;
    TCaptionBar* Caption = nullptr; // where the window draws its own title bar
    QMargins SetupBtnMargins;       // to the right and bottom edges, as the form has them
    bool PlacementWatched = false;
    bool CentredWithFrame = false;
    bool FittedWithFrame = false;
    bool RecentringPending = false;
    bool ConfinedWithoutFrame = false;
    QPoint BeforeRecentring;        // the outer rectangle's top-left, in the window system's pixels
    QElapsedTimer SizeStateRefused; // since the window last asked to leave a whole-screen state
};
