// Works the installer's pages through their controls, as its user would: reads a field, types into
// it, presses a button. Each call acts once on the installer's window as it is shown now.
//   SetupPages.exe text ID         prints the text of control ID
//   SetupPages.exe type ID TEXT    puts TEXT into control ID
//   SetupPages.exe press ID        presses button ID (1 Next, 2 Cancel, 3 Back)
//   SetupPages.exe list            prints every control: ID, class, text
// Exit code 0 done, 1 no such control on this page, 2 no installer window, 3 bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The installer's window, or a message box of its own: a dialog whose caption names the game.
HWND FindInstaller() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            char name[64] = {};
            char caption[256] = {};
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, caption, sizeof caption);
            if (!IsWindowVisible(window) || std::strcmp(name, "#32770") != 0 ||
                !std::strstr(caption, "Kladus"))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string Text(HWND control) {
    char text[1024] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The buttons are the window's own; the page's controls are in the page, a dialog inside it.
HWND FindControl(HWND installer, int id) {
    if (HWND own = GetDlgItem(installer, id)) return own;
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        installer,
        [](HWND child, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child)) return TRUE;
            search->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 3;
    const std::string command = argv[1];
    HWND installer = FindInstaller();
    if (!installer) return 2;
    if (command == "list") {
        EnumChildWindows(
            installer,
            [](HWND child, LPARAM) -> BOOL {
                char name[64] = {};
                GetClassNameA(child, name, sizeof name);
                std::printf("%d %s %s%s\n", GetDlgCtrlID(child), name, Text(child).c_str(),
                            IsWindowVisible(child) ? "" : " (hidden)");
                return TRUE;
            },
            0);
        return 0;
    }
    if (argc < 3) return 3;
    HWND control = FindControl(installer, std::atoi(argv[2]));
    if (!control || !IsWindowEnabled(control)) return 1;
    if (command == "text") {
        std::printf("%s\n", Text(control).c_str());
    } else if (command == "type" && argc == 4) {
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
    } else if (command == "press") {
        // Posted: a custom page runs a message loop of its own until it is left, so a sent click
        // on the button leading to one would return only then.
        PostMessageA(control, BM_CLICK, 0, 0);
    } else {
        return 3;
    }
    return 0;
}
