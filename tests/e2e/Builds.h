#pragma once

#include "XSession.h"

#include <memory>
#include <string>
#include <vector>

// The builds of the game the end-to-end tests play: the Linux program, and the Windows program
// under Wine when the Windows build is there (KLADUS_WINDOWS_BUILD).
enum class TBuild { Linux, Windows };

std::vector<TBuild> BuildsToTest();
std::string NameOf(TBuild Build);
// The Linux program as built, or as installed (KLADUS_PROGRAM).
std::string LinuxProgram();

// Starts one build's game on one X server at a desktop scale, in per cent: the Linux build
// through Qt's scale factor, the Windows build through the screen's dots per inch (96 at 100 %),
// which Wine reads from its registry. For Windows it keeps a Wine server of the Windows build's
// prefix up while it lives: Wine's desktop process serves only the display it was first started on.
class TGameLauncher {
public:
    TGameLauncher(TBuild Build, const std::string& DisplayName, int Percent = 100);
    ~TGameLauncher();
    TGameLauncher(const TGameLauncher&) = delete;
    TGameLauncher& operator=(const TGameLauncher&) = delete;

    std::unique_ptr<TProgram> Start() const;
    // A Windows program of the Windows build, with its arguments, on the same server.
    std::unique_ptr<TProgram> StartWindowsProgram(const std::vector<std::string>& Command) const;

private:
    TBuild Build;
    std::string DisplayName;
    int Percent;
};
