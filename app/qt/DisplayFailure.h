#pragma once

// Where Qt cannot reach the display it was told or chose to use, it aborts with several lines
// and a crash report. While the program opens its window, this holds Qt's messages back; should
// Qt give up, the program says in one line which display it tried and why, and ends with status
// 1. Once the window is open, the held messages go out as Qt would have printed them.
class TDisplayFailure final {
public:
    TDisplayFailure();
    ~TDisplayFailure();
    TDisplayFailure(const TDisplayFailure&) = delete;
    TDisplayFailure& operator=(const TDisplayFailure&) = delete;

    // The window is open: nothing held back any more.
    void Opened();
};
