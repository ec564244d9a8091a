#pragma once

class QWidget;

// Gives a window the face drawn for the font its form file names, at the window's scale: now, and
// again whenever the window moves to a screen of another scale.
void KeepFormFont(QWidget& Window);
