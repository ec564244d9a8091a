#pragma once

#include <future>

// The first frame's texts need the system's font configuration and Qt's font database, and both
// take longer to read than the application and the windows take to build: they are read on
// threads of their own meanwhile.
class TFontPreload final {
public:
    // Starts on the configuration, which needs nothing of Qt; destruction waits for it.
    TFontPreload();
    // Waits for the configuration, then starts on the database (its functions are thread-safe),
    // which needs the application. Call it before anything draws a text; the caller keeps the
    // result within the application's lifetime, as its destruction waits.
    [[nodiscard]] std::future<void> ReadDatabase();

private:
    std::future<void> Configuration;
};
