#pragma once

class QMargins;
class QWidget;

// Moves a top-level window so that its frame stands in the middle of its screen's work area (or,
// where it is larger, with its title bar at the top of that area): the frame Qt knows of, or the
// one of Frame's widths in device pixels, which the window system may know before Qt does.
void CentreOnScreen(QWidget& Window);
void CentreOnScreen(QWidget& Window, const QMargins& Frame);
