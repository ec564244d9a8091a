// What a screen reader on Windows hears of the game, recorded from another process as NVDA and
// JAWS hear it: the accessibility events of the game's window, through an out-of-context hook set
// before the game starts, and the objects they name, read through Microsoft Active Accessibility.
//   kladus_msaa_recorder events LOG   records events until ended
//   kladus_msaa_recorder nvda LOG     records them likewise, and what NVDA says of each by its
//                                     rules (NvdaRules.h)
//   kladus_msaa_recorder tree LOG     writes whether the game window claims a UI Automation
//                                     provider of its own, then its tree once
// Each line of LOG is written whole and flushed. Wine hands out-of-context events over like sent
// messages, so a callback can begin while an earlier one waits on the game: each event is logged
// on entry, with a number, and what is read of it follows later under the same number.
#include "NvdaRules.h"

#include <cstdio>
#include <cstdlib>
#include <oleacc.h>
#include <string>
#include <utility>
#include <windows.h>

namespace {

FILE* Log = nullptr;
// Set in the nvda mode.
TNvdaRules* Nvda = nullptr;

std::string Utf8(const wchar_t* Text, int Length = -1) {
    if (!Text) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Length, utf8.data(), size, nullptr, nullptr);
    if (Length < 0 && !utf8.empty()) utf8.pop_back(); // the terminating zero
    return utf8;
}

void Line(const std::string& Text) {
    std::fputs((Text + "\n").c_str(), Log);
    std::fflush(Log);
}

std::string Hex(long Value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(Value));
    return text;
}

// A text property, or how asking for it failed.
template <typename TGetter> std::string TextOf(TGetter Get) {
    BSTR text = nullptr;
    const HRESULT result = Get(&text);
    if (result != S_OK) return "<" + Hex(result) + ">";
    std::string utf8 = Utf8(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

VARIANT Child(long Id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = Id;
    return child;
}

// A child id an answer names: a number, "none" for an empty answer, else how it failed.
std::string IdIn(HRESULT Result, const VARIANT& Answer) {
    if (FAILED(Result)) return "<" + Hex(Result) + ">";
    if (Answer.vt == VT_I4) return std::to_string(Answer.lVal);
    return Answer.vt == VT_EMPTY ? "none" : "vt" + std::to_string(Answer.vt);
}

std::string NameOfEvent(DWORD Event) {
    switch (Event) {
    case EVENT_OBJECT_FOCUS:
        return "focus";
    case EVENT_SYSTEM_ALERT:
        return "alert";
    case EVENT_OBJECT_NAMECHANGE:
        return "namechange";
    case EVENT_OBJECT_SHOW:
        return "show";
    case EVENT_OBJECT_HIDE:
        return "hide";
    default:
        return Hex(static_cast<long>(Event));
    }
}

bool IsGameWindow(HWND Window) {
    wchar_t name[64] = {};
    return Window && GetClassNameW(Window, name, 64) && std::wstring(name) == L"TKladusForm";
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG ChildId, DWORD,
                    DWORD) {
    std::string reason;
    if (!IsGameWindow(Window)) {
        // Where the focus is elsewhere, NVDA tells of the game's next focus anew.
        if (Nvda && Event == EVENT_OBJECT_FOCUS) {
            // Logged unnumbered: of another window, it is none of the tests' events.
            wchar_t name[64] = {}, root[64] = {};
            GetClassNameW(Window, name, 64);
            GetClassNameW(GetAncestor(Window, GA_ROOT), root, 64);
            Line("- focus elsewhere " + Utf8(name) + " in " + Utf8(root));
            Nvda->Says(Event, Window, Object, ChildId, reason);
        }
        return;
    }
    static int count = 0;
    const std::string number = std::to_string(++count);
    Line(number + " " + NameOfEvent(Event) + " " + std::to_string(Object) + " " +
         std::to_string(ChildId));
    if (Nvda) {
        const std::string said = Nvda->Says(Event, Window, Object, ChildId, reason);
        Line(number + (said.empty() ? " silent " + reason : " says " + said));
    }
    if (Object != OBJID_CLIENT) return;
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    const HRESULT found = AccessibleObjectFromEvent(Window, Object, ChildId, &object, &child);
    if (found != S_OK || !object) {
        Line(number + " unread " + Hex(found));
        return;
    }
    Line(number + " name " + TextOf([&](BSTR* Text) { return object->get_accName(child, Text); }));
    if (Event == EVENT_OBJECT_FOCUS)
        Line(number + " description " +
             TextOf([&](BSTR* Text) { return object->get_accDescription(child, Text); }));
    object->Release();
}

int Record(bool AsNvda) {
    TNvdaRules rules;
    if (AsNvda) Nvda = &rules;
    // Set before the game starts, as a screen reader runs before it.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Heard, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) return 2;
    // Whether the system has UI Automation's notifications, which the game leaves alone, for a
    // reader of the log to know the case.
    HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
    Line(std::string("ready notifications ") +
         (uia && GetProcAddress(uia, "UiaRaiseNotificationEvent") ? "present" : "absent"));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    UnhookWinEvent(hook);
    Nvda = nullptr;
    return 0;
}

long Number(IAccessible& Object, long Id, HRESULT (IAccessible::*Get)(VARIANT, VARIANT*)) {
    VARIANT answer;
    VariantInit(&answer);
    return (Object.*Get)(Child(Id), &answer) == S_OK && answer.vt == VT_I4 ? answer.lVal : -1;
}

// Whether the window claims a UI Automation provider of its own, which makes NVDA read it through
// UI Automation alone: the window's answer for UI Automation's root ("none" where the window
// leaves it to the system), and then what NVDA itself asks, UiaHasServerSideProvider, where the
// system has it (Wine 8 has it as a stub that ends the process, and would hang on a window that
// answers for its root).
std::string AutomationRoot(HWND Window) {
    DWORD_PTR root = 0;
    if (!SendMessageTimeoutW(Window, WM_GETOBJECT, 0, static_cast<LPARAM>(-25), SMTO_BLOCK, 10000,
                             &root))
        return "root unanswered";
    if (root != 0) return "root answered";
    using TWineVersion = const char*(CDECL*)();
    const auto wineVersion = reinterpret_cast<TWineVersion>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    if (wineVersion && std::atoi(wineVersion()) < 9)
        return std::string("root none server-side unasked on Wine ") + wineVersion();
    using THasProvider = BOOL(WINAPI*)(HWND);
    HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
    const auto hasProvider = reinterpret_cast<THasProvider>(
        reinterpret_cast<void*>(uia ? GetProcAddress(uia, "UiaHasServerSideProvider") : nullptr));
    if (!hasProvider) return "root none server-side unasked without UI Automation";
    return std::string("root none server-side ") + (hasProvider(Window) ? "true" : "false");
}

// The window's name and help text as UI Automation's own client functions read them: through the
// system's proxy of the client object, as Narrator reads them.
std::string AutomationProperties(HWND Window) {
    using TNodeFromHandle = HRESULT(WINAPI*)(HWND, void**);
    using TGetProperty = HRESULT(WINAPI*)(void*, int, VARIANT*);
    using TRelease = BOOL(WINAPI*)(void*);
    HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
    if (!uia) return "absent";
    const auto nodeFromHandle = reinterpret_cast<TNodeFromHandle>(
        reinterpret_cast<void*>(GetProcAddress(uia, "UiaNodeFromHandle")));
    const auto getProperty = reinterpret_cast<TGetProperty>(
        reinterpret_cast<void*>(GetProcAddress(uia, "UiaGetPropertyValue")));
    const auto release =
        reinterpret_cast<TRelease>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaNodeRelease")));
    void* node = nullptr;
    if (!nodeFromHandle || !getProperty || !release) return "without a client";
    const HRESULT found = nodeFromHandle(Window, &node);
    if (found != S_OK || !node) return "unread " + Hex(found);
    std::string read;
    for (const auto& [name, id] : {std::pair<const char*, int>{"name", 30005}, {"help", 30013}}) {
        VARIANT value;
        VariantInit(&value);
        const HRESULT got = getProperty(node, id, &value);
        read += std::string(read.empty() ? "" : " ") + name + "=" +
                (got == S_OK && value.vt == VT_BSTR
                     ? Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)))
                     : "<" + Hex(got) + " vt" + std::to_string(value.vt) + ">");
        VariantClear(&value);
    }
    release(node);
    return read;
}

// The client object and each child: role, state, name, place, what a hit at its centre finds and
// its neighbours; then what asking for the unsupported says.
int WriteTree() {
    HWND window = FindWindowW(L"TKladusForm", nullptr);
    if (!window) return 3;
    IAccessible* object = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&object));
    if (found != S_OK || !object) {
        Line("unread " + Hex(found));
        return 4;
    }
    long count = -1;
    object->get_accChildCount(&count);
    VARIANT focus;
    VariantInit(&focus);
    const HRESULT focused = object->get_accFocus(&focus);
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Line("automation " + AutomationRoot(window));
    Line("automation " + AutomationProperties(window));
    Line("window " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " children " +
         std::to_string(count) + " focus " + IdIn(focused, focus));
    for (long id = 0; id <= count; ++id) {
        long x = 0, y = 0, w = 0, h = 0;
        object->accLocation(&x, &y, &w, &h, Child(id));
        VARIANT hit, next, previous;
        VariantInit(&hit);
        VariantInit(&next);
        VariantInit(&previous);
        const HRESULT hitFound = object->accHitTest(x + w / 2, y + h / 2, &hit);
        const HRESULT nextFound = object->accNavigate(NAVDIR_NEXT, Child(id), &next);
        const HRESULT previousFound = object->accNavigate(NAVDIR_PREVIOUS, Child(id), &previous);
        Line("child " + std::to_string(id) +
             " role=" + std::to_string(Number(*object, id, &IAccessible::get_accRole)) +
             " state=" + Hex(Number(*object, id, &IAccessible::get_accState)) +
             " place=" + std::to_string(x - origin.x) + "," + std::to_string(y - origin.y) + "," +
             std::to_string(w) + "," + std::to_string(h) + " hit=" + IdIn(hitFound, hit) +
             " next=" + IdIn(nextFound, next) + " previous=" + IdIn(previousFound, previous));
        Line("child " + std::to_string(id) +
             " name=" + TextOf([&](BSTR* Text) { return object->get_accName(Child(id), Text); }));
        Line("child " + std::to_string(id) + " description=" + TextOf([&](BSTR* Text) {
                 return object->get_accDescription(Child(id), Text);
             }));
    }
    VARIANT first, last, outside;
    VariantInit(&first);
    VariantInit(&last);
    VariantInit(&outside);
    const HRESULT firstFound = object->accNavigate(NAVDIR_FIRSTCHILD, Child(0), &first);
    const HRESULT lastFound = object->accNavigate(NAVDIR_LASTCHILD, Child(0), &last);
    const HRESULT outsideFound = object->accHitTest(origin.x - 50, origin.y - 50, &outside);
    Line("first=" + IdIn(firstFound, first) + " last=" + IdIn(lastFound, last) +
         " outside=" + IdIn(outsideFound, outside));
    BSTR ignored = nullptr;
    VARIANT any;
    VariantInit(&any);
    Line("value=" + Hex(object->get_accValue(Child(0), &ignored)) +
         " action=" + Hex(object->accDoDefaultAction(Child(0))) +
         " up=" + Hex(object->accNavigate(NAVDIR_UP, Child(1), &any)) +
         " unknown-child=" + Hex(object->get_accName(Child(count + 1), &ignored)) +
         " set-name=" + Hex(object->put_accName(Child(0), nullptr)));
    object->Release();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    const std::string mode = argv[1];
    Log = std::fopen(argv[2], "wb");
    if (!Log) return 1;
    // Aware of the screen's density, as screen readers are: the system gives a program that is not
    // its own places scaled down, while the game's objects tell theirs in the screen's pixels.
    SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = mode == "events" ? Record(false)
                       : mode == "nvda" ? Record(true)
                       : mode == "tree" ? WriteTree()
                                        : 1;
    CoUninitialize();
    std::fclose(Log);
    return status;
}
