#include "GameAccessible.h"

#include "WindowCanvas.h"

#include <initializer_list>
#include <ole2.h>
#include <oleacc.h>
#include <string>

namespace {

// What an object handed out says once its window is gone.
constexpr HRESULT Gone = RPC_E_DISCONNECTED;

BSTR ToBstr(const std::string& Utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (text && length > 0)
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), text, length);
    return text;
}

// A button's caption as it is read: without the ampersand that marks its access key.
BSTR CaptionOf(HWND Button) {
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(Button)) + 1, L'\0');
    caption.resize(static_cast<size_t>(
        GetWindowTextW(Button, caption.data(), static_cast<int>(caption.size()))));
    std::wstring read;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i; // "&&" reads as one
        read += caption[i];
    }
    return SysAllocStringLen(read.data(), static_cast<UINT>(read.size()));
}

bool IsText(long Child) {
    return Child >= TGameAccessibility::FirstText && Child < TGameAccessibility::SetupButton;
}

TFrameText TextAt(long Child) {
    return static_cast<TFrameText>(Child - TGameAccessibility::FirstText);
}

// A child id the client object knows, itself included.
bool ChildOf(const VARIANT& Variant, long& Child) {
    if (Variant.vt != VT_I4 || Variant.lVal < 0 || Variant.lVal > TGameAccessibility::ChildCount)
        return false;
    Child = Variant.lVal;
    return true;
}

void SetChild(VARIANT* Variant, long Child) {
    Variant->vt = VT_I4;
    Variant->lVal = Child;
}

// One object of reference-counted COM: the interfaces it answers for and its count.
template <typename TInterface> class TComObject : public TInterface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&Refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&Refs);
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~TComObject() = default;
    HRESULT Answer(REFIID Id, void** Object, std::initializer_list<IID> Ids) {
        if (!Object) return E_POINTER;
        *Object = nullptr;
        for (const IID& known : Ids)
            if (IsEqualIID(Id, known)) {
                *Object = static_cast<TInterface*>(this);
                AddRef();
                return S_OK;
            }
        return E_NOINTERFACE;
    }

private:
    LONG Refs = 1;
};

} // namespace

// The window's client object, with its children as simple elements. Every answer is read off the
// window when asked for.
class TGameAccessibility::TClient final : public TComObject<IAccessible> {
public:
    explicit TClient(TGameAccessibility& Owner) : Owner(&Owner) {}
    void Disconnect() { Owner = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        return Answer(Id, Object, {IID_IUnknown, IID_IDispatch, __uuidof(IAccessible)});
    }

    // No type information: clients call the methods themselves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        if (!Count) return E_POINTER;
        *Count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** Info) override {
        if (Info) *Info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
        if (!Parent) return E_POINTER;
        *Parent = nullptr;
        if (!Owner) return Gone;
        // The window itself, as the system sees it.
        return AccessibleObjectFromWindow(Owner->Window(), static_cast<DWORD>(OBJID_WINDOW),
                                          IID_IDispatch, reinterpret_cast<void**>(Parent));
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override {
        if (!Count) return E_POINTER;
        *Count = 0;
        if (!Owner) return Gone;
        *Count = ChildCount;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Which, IDispatch** Child) override {
        if (!Child) return E_POINTER;
        *Child = nullptr;
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child) || child == Self) return E_INVALIDARG;
        return S_FALSE; // a simple element: its parent answers for it
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Which, BSTR* Name) override {
        if (!Name) return E_POINTER;
        *Name = nullptr;
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child)) return E_INVALIDARG;
        if (child == Self) {
            // The caption is the author's banner; a screen reader says the game's name.
            *Name = SysAllocString(L"Kladus");
        } else if (IsText(child)) {
            *Name = ToBstr(TextOf(TextAt(child), Owner->Shown()));
        } else if (child == SetupButton) {
            *Name = CaptionOf(Owner->SetupBtn());
        } else {
            if (Owner->Notice().Title.empty()) return S_FALSE;
            *Name = ToBstr(Owner->Notice().Text());
        }
        return *Name ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* Value) override {
        if (Value) *Value = nullptr;
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Which, BSTR* Description) override {
        if (!Description) return E_POINTER;
        *Description = nullptr;
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child)) return E_INVALIDARG;
        if (child != Self) return DISP_E_MEMBERNOTFOUND;
        // The whole state, as it is when asked for: where-am-I reads it.
        *Description = ToBstr(StateDescription(Owner->Shown()));
        return *Description ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Which, VARIANT* Role) override {
        if (!Role) return E_POINTER;
        VariantInit(Role);
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child)) return E_INVALIDARG;
        SetChild(Role, child == Self          ? ROLE_SYSTEM_CLIENT
                       : IsText(child)        ? ROLE_SYSTEM_STATICTEXT
                       : child == SetupButton ? ROLE_SYSTEM_PUSHBUTTON
                                              : ROLE_SYSTEM_ALERT);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Which, VARIANT* State) override {
        if (!State) return E_POINTER;
        VariantInit(State);
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child)) return E_INVALIDARG;
        HWND window = Owner->Window();
        long state = IsWindowVisible(window) ? 0 : STATE_SYSTEM_INVISIBLE;
        if (child == Self) {
            state |= STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
        } else if (IsText(child)) {
            state |= STATE_SYSTEM_READONLY;
            if (!Visible(TextAt(child), Owner->Shown())) state |= STATE_SYSTEM_INVISIBLE;
        } else if (child == SetupButton) {
            // The settings are not to be changed while the game runs, as the frame shows.
            if (!IsWindowEnabled(Owner->SetupBtn())) state |= STATE_SYSTEM_UNAVAILABLE;
        } else {
            state |= STATE_SYSTEM_READONLY;
            if (Owner->Notice().Title.empty()) state |= STATE_SYSTEM_INVISIBLE;
        }
        SetChild(State, state);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* Help) override {
        if (Help) *Help = nullptr;
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT, long* Topic) override {
        if (File) *File = nullptr;
        if (Topic) *Topic = 0;
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* Shortcut) override {
        if (Shortcut) *Shortcut = nullptr;
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override {
        if (!Focus) return E_POINTER;
        VariantInit(Focus);
        if (!Owner) return Gone;
        // The keys go to the window itself, never to a child.
        if (GetFocus() != Owner->Window()) return S_FALSE;
        SetChild(Focus, Self);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override {
        if (Selection) VariantInit(Selection);
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* Action) override {
        if (Action) *Action = nullptr;
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override {
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }

    HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height,
                                          VARIANT Which) override {
        if (!Left || !Top || !Width || !Height) return E_POINTER;
        *Left = *Top = *Width = *Height = 0;
        if (!Owner) return Gone;
        long child = 0;
        if (!ChildOf(Which, child)) return E_INVALIDARG;
        const RECT place = Owner->PlaceOf(child);
        *Left = place.left;
        *Top = place.top;
        *Width = place.right - place.left;
        *Height = place.bottom - place.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) override {
        if (!End) return E_POINTER;
        VariantInit(End);
        if (!Owner) return Gone;
        long from = 0;
        if (!ChildOf(Start, from)) return E_INVALIDARG;
        long to = Self;
        switch (Direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (from != Self) return E_INVALIDARG; // simple elements have no children
            to = Direction == NAVDIR_FIRSTCHILD ? FirstText : ChildCount;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The object's own siblings are its parent's to tell.
            if (from == Self) return S_FALSE;
            to = from + (Direction == NAVDIR_NEXT ? 1 : -1);
            if (to < FirstText || to > ChildCount) return S_FALSE;
            break;
        case NAVDIR_UP:
        case NAVDIR_DOWN:
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT:
            return E_NOTIMPL;
        default:
            return E_INVALIDARG;
        }
        SetChild(End, to);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accHitTest(long X, long Y, VARIANT* Found) override {
        if (!Found) return E_POINTER;
        VariantInit(Found);
        if (!Owner) return Gone;
        const POINT at{X, Y};
        const RECT client = Owner->PlaceOf(Self);
        if (!PtInRect(&client, at)) return S_FALSE;
        // What the frame shows there; the alert, which shows nothing, is never hit.
        long hit = Self;
        for (long child = FirstText; child <= SetupButton && hit == Self; ++child) {
            if (IsText(child) && !Visible(TextAt(child), Owner->Shown())) continue;
            const RECT place = Owner->PlaceOf(child);
            if (PtInRect(&place, at)) hit = child;
        }
        SetChild(Found, hit);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override {
        return Owner ? DISP_E_MEMBERNOTFOUND : Gone;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    TGameAccessibility* Owner;
};

TGameAccessibility::~TGameAccessibility() {
    Detach();
}

void TGameAccessibility::Attach(HWND Window, HWND SetupBtn, const TWindowCanvas& ASurface) {
    FWindow = Window;
    FSetupBtn = SetupBtn;
    Surface = &ASurface;
    // The objects handed out are called on this thread, through its messages.
    if (!ComStarted) ComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void TGameAccessibility::Detach() {
    if (Client) {
        Client->Disconnect();
        CoDisconnectObject(Client, 0);
        Client->Release();
        Client = nullptr;
    }
    // COM stays initialised until the thread ends: ending the apartment waits for the calls on
    // their way into it, and a reader's last call waits for this thread (seen under Wine, where
    // the game then never ended).
    FWindow = nullptr;
}

bool TGameAccessibility::AnswerGetObject(WPARAM W, LPARAM L, LRESULT& Result) {
    if (!FWindow) return false;
    // The object id comes as a 32-bit value, however wide the parameter.
    const LONG object = static_cast<LONG>(static_cast<DWORD>(L));
    // One tree for every reader: UI Automation's root is the system's, whose proxy reads this same
    // client object. A provider of the window's own would have NVDA read the window through UI
    // Automation alone and drop every event below.
    if (object != OBJID_CLIENT) return false;
    if (!Client) Client = new TClient(*this);
    Result = LresultFromObject(__uuidof(IAccessible), W, Client);
    return true;
}

void TGameAccessibility::Tell() {
    if (FWindow) Told.Tell(*this);
}

void TGameAccessibility::TextChanged(TFrameText Which) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, FWindow, OBJID_CLIENT,
                   FirstText + static_cast<long>(Which));
}

void TGameAccessibility::TextShown(TFrameText Which, bool Shown) {
    NotifyWinEvent(Shown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, FWindow, OBJID_CLIENT,
                   FirstText + static_cast<long>(Which));
}

void TGameAccessibility::Notify(const TNotice& Notice) {
    FNotice = Notice;
    // An alert is read whatever has the focus; it is the one telling. (A UI Automation
    // notification as well would be said twice by NVDA, which speaks one from the focused process
    // whatever raised it.)
    NotifyWinEvent(EVENT_SYSTEM_ALERT, FWindow, OBJID_CLIENT, Alert);
}

void TGameAccessibility::Focused() {
    if (FWindow) NotifyWinEvent(EVENT_OBJECT_FOCUS, FWindow, OBJID_CLIENT, CHILDID_SELF);
}

RECT TGameAccessibility::PlaceOf(long Child) const {
    RECT place{};
    if (!FWindow) return place;
    if (Child == SetupButton) {
        GetWindowRect(FSetupBtn, &place);
        return place;
    }
    POINT origin{0, 0};
    ClientToScreen(FWindow, &origin);
    if (Child == Self) {
        GetClientRect(FWindow, &place);
        OffsetRect(&place, origin.x, origin.y);
        return place;
    }
    const int f = Surface ? Surface->Factor() : 1;
    const TFrameArea area = IsText(Child) ? AreaOf(TextAt(Child)) : NoticeArea;
    return {origin.x + area.Left * f, origin.y + area.Top * f,
            origin.x + (area.Left + area.Width) * f, origin.y + (area.Top + area.Height) * f};
}
