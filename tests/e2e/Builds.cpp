#include "Builds.h"

#include <cstdlib>

namespace {

// Empty where the Linux build was configured without a Windows build to test.
const std::string WindowsProgram = KLADUS_WINDOWS_PROGRAM;
const std::string WinePrefix = KLADUS_WINE_PREFIX;
const std::string Wine64 = KLADUS_WINE64;

// The Wine server's own commands, for the prefix and the display, on streams of their own: Wine's
// services, started with the server, would otherwise hold the test's output open.
void Wine(const std::string& DisplayName, const std::string& Commands) {
    const std::string line = "env DISPLAY=" + DisplayName + " WINEPREFIX='" + WinePrefix +
                             "' WINEDEBUG=-all WINE='" + Wine64 + "' sh -c '" + Commands +
                             "' </dev/null >/dev/null 2>&1";
    (void)std::system(line.c_str());
}

} // namespace

std::vector<TBuild> BuildsToTest() {
    if (WindowsProgram.empty()) return {TBuild::Linux};
    return {TBuild::Linux, TBuild::Windows};
}

std::string NameOf(TBuild Build) {
    return Build == TBuild::Linux ? "Linux" : "Windows";
}

std::string LinuxProgram() {
    const char* installed = std::getenv("KLADUS_PROGRAM");
    return installed && *installed ? installed : KLADUS_PROGRAM_PATH;
}

TGameLauncher::TGameLauncher(TBuild Build, const std::string& DisplayName, int Percent)
    : Build(Build), DisplayName(DisplayName), Percent(Percent) {
    // Wine 10 takes the screen's density in when its server starts, so the server that set it
    // makes way for one that reads it.
    if (Build == TBuild::Windows)
        Wine(DisplayName, "wineserver -k; wineserver -w; wineserver -p && \"$WINE\" reg add "
                          "\"HKCU\\Control Panel\\Desktop\" /v LogPixels /t REG_DWORD /d " +
                              std::to_string(96 * Percent / 100) +
                              " /f; wineserver -k; wineserver -w; wineserver -p");
}

TGameLauncher::~TGameLauncher() {
    if (Build == TBuild::Windows) Wine(DisplayName, "wineserver -k");
}

std::unique_ptr<TProgram> TGameLauncher::Start() const {
    if (Build == TBuild::Windows) return StartWindowsProgram({WindowsProgram});
    return std::make_unique<TProgram>(
        LinuxProgram(), DisplayName,
        std::vector<std::string>{"QT_SCALE_FACTOR=" + std::to_string(Percent / 100) + "." +
                                 std::to_string(Percent % 100 / 10) +
                                 std::to_string(Percent % 10)});
}

std::unique_ptr<TProgram>
TGameLauncher::StartWindowsProgram(const std::vector<std::string>& Command) const {
    std::vector<std::string> line{Wine64};
    line.insert(line.end(), Command.begin(), Command.end());
    return std::make_unique<TProgram>(
        line, DisplayName, std::vector<std::string>{"WINEPREFIX=" + WinePrefix, "WINEDEBUG=-all"});
}
