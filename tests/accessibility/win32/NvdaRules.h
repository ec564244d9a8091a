#pragma once

// What NVDA says of the Microsoft Active Accessibility events it hears, by the rules its own source
// follows (IAccessibleHandler, eventHandler, NVDAObjects), so that a test can count what a player
// with NVDA would hear while NVDA itself needs Windows:
//  - A window that claims a UI Automation provider of its own is read through UI Automation alone:
//    every event of its objects is dropped.
//  - Only the foreground window's events are heard.
//  - A focus event says the object's name and description, unless that object has the focus
//    already.
//  - An alert says its object's name and description when the object has the alert role, a name or
//    a description, and is neither the focus nor holds it.
//  - A change of name, description, value or state is said of the focus alone.
//  - Show, hide and every other event say nothing.
// The focus is taken as an event arrives, before anything is asked of the window: an event that
// arrives while an earlier one is being read is judged after it, as NVDA's queue would.
#include <ole2.h>
#include <oleacc.h>
#include <string>
#include <windows.h>

class TNvdaRules {
public:
    // What NVDA says of the event, as "focus: …", "alert: …" or "change: …"; empty for nothing,
    // and why in Silence.
    std::string Says(DWORD Event, HWND Window, LONG Object, LONG Child, std::string& Silence) {
        const bool focus = Event == EVENT_OBJECT_FOCUS;
        const bool change = Event == EVENT_OBJECT_NAMECHANGE ||
                            Event == EVENT_OBJECT_DESCRIPTIONCHANGE ||
                            Event == EVENT_OBJECT_VALUECHANGE || Event == EVENT_OBJECT_STATECHANGE;
        if (!focus && Event != EVENT_SYSTEM_ALERT && !change) return Silent(Silence, "not spoken");
        // Taken first, before any call that might let a later event in (seen under Wine); a window
        // that takes the focus is the foreground window's, and of a native UI Automation window
        // NVDA takes the focus through UI Automation instead.
        const TId id{Window, Object, Child};
        const bool wasFocus = id == Focus;
        if (focus) Focus = id;
        if (GetAncestor(Window, GA_ROOT) != GetForegroundWindow())
            return Silent(Silence, "background window");
        if (focus && wasFocus) return Silent(Silence, "the focus already");
        if (change && !wasFocus) return Silent(Silence, "not the focus");
        if (Event == EVENT_SYSTEM_ALERT && Window == Focus.Window && Object == Focus.Object &&
            (Child == Focus.Child || Child == CHILDID_SELF))
            return Silent(Silence, "the focus or holds it");
        if (ClaimsAutomationRoot(Window)) return Silent(Silence, "native UI Automation window");

        IAccessible* object = nullptr;
        VARIANT child;
        VariantInit(&child);
        if (AccessibleObjectFromEvent(Window, Object, Child, &object, &child) != S_OK || !object)
            return Silent(Silence, "unread");
        const std::string name = Text(*object, child, &IAccessible::get_accName);
        const std::string description = Text(*object, child, &IAccessible::get_accDescription);
        VARIANT role;
        VariantInit(&role);
        const bool alert = object->get_accRole(child, &role) == S_OK && role.vt == VT_I4 &&
                           role.lVal == ROLE_SYSTEM_ALERT;
        object->Release();
        if (Event == EVENT_SYSTEM_ALERT && !alert) return Silent(Silence, "not an alert");
        if (Event == EVENT_SYSTEM_ALERT && name.empty() && description.empty())
            return Silent(Silence, "an empty alert");
        const std::string kind = focus                         ? "focus: "
                                 : Event == EVENT_SYSTEM_ALERT ? "alert: "
                                                               : "change: ";
        if (Event == EVENT_OBJECT_NAMECHANGE) return kind + name;
        if (Event == EVENT_OBJECT_DESCRIPTIONCHANGE) return kind + description;
        return kind + name + (name.empty() || description.empty() ? "" : " ") + description;
    }

private:
    struct TId {
        HWND Window = nullptr;
        LONG Object = 0, Child = 0;
        bool operator==(const TId& Other) const {
            return Window == Other.Window && Object == Other.Object && Child == Other.Child;
        }
    };

    static std::string Silent(std::string& Silence, const char* Why) {
        Silence = Why;
        return {};
    }

    // NVDA asks UiaHasServerSideProvider, which under Wine 8 hangs on a window that claims a root
    // of its own: asking the window for that root, with a bound, asks the same.
    static bool ClaimsAutomationRoot(HWND Window) {
        constexpr LPARAM UiaRootObjectId = -25;
        DWORD_PTR root = 0;
        return SendMessageTimeoutW(Window, WM_GETOBJECT, 0, UiaRootObjectId, SMTO_BLOCK, 10000,
                                   &root) &&
               root != 0;
    }

    static std::string Text(IAccessible& Object, const VARIANT& Child,
                            HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) {
        BSTR text = nullptr;
        std::string utf8;
        if ((Object.*Get)(Child, &text) == S_OK && text) {
            const int length = static_cast<int>(SysStringLen(text));
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
            utf8.resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
        }
        SysFreeString(text);
        return utf8;
    }

    TId Focus;
};
