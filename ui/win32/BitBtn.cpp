/*
 * Paints an owner-drawn push button from the state flags in its DRAWITEMSTRUCT: outline and frame
 * first, then glyph and caption centred as one group, the focus rectangle last. The caption is
 * read from the window at each drawing.
 */
#include "BitBtn.h"

#include <string>

namespace {

std::wstring CaptionOf(HWND Button) {
    // The reported length leaves out the terminating null, so one more place is made for it; the
    // count copied then trims the string.
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(Button)) + 1, L'\0');
    caption.resize(static_cast<size_t>(
        GetWindowTextW(Button, caption.data(), static_cast<int>(caption.size()))));
    return caption;
}

} // namespace

void DrawBitBtn(const DRAWITEMSTRUCT& Item, const TBitBtnLook& Look, int Scale) {
    HDC dc = Item.hDC;
    RECT face = Item.rcItem;
    const bool disabled = Item.itemState & ODS_DISABLED;
    const bool pressed = Item.itemState & ODS_SELECTED;
    const bool focused = Item.itemState & ODS_FOCUS;
    if (focused) {
        // The focused button is the default one, with the system's dark outline.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    const std::wstring caption = CaptionOf(Item.hwndItem);
    RECT text{};
    // Only measures: the caption's width and height land in text.right and text.bottom.
    DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    BITMAP picture{};
    GetObjectW(Look.Glyphs, sizeof picture, &picture);
    const int glyphWidth = picture.bmWidth / Look.Count;
    const int glyphHeight = picture.bmHeight;
    const int gap = caption.empty() ? 0 : Look.Spacing * Scale;
    const int shift = pressed ? 1 : 0;
    // In a face 100 wide, a 16 pixel glyph, gap 4 and text 40 leave 40 over: the glyph starts at
    // 20, the caption at 40.
    int x =
        face.left + (face.right - face.left - glyphWidth * Scale - gap - text.right) / 2 + shift;
    const int middle = (face.top + face.bottom) / 2 + shift;

    HDC glyphs = CreateCompatibleDC(dc);
    HGDIOBJ former = SelectObject(glyphs, Look.Glyphs);
    // With a single glyph, a disabled button shows the normal one.
    const int shown = disabled && Look.Count >= 2 ? 1 : 0;
    GdiTransparentBlt(dc, x, middle - glyphHeight * Scale / 2, glyphWidth * Scale,
                      glyphHeight * Scale, glyphs, shown * glyphWidth, 0, glyphWidth, glyphHeight,
                      RGB(255, 0, 255));
    // Deselected before the DC goes; the bitmap stays the caller's.
    SelectObject(glyphs, former);
    DeleteDC(glyphs);

    x += glyphWidth * Scale + gap;
    // Adding the full height back keeps an odd one whole: 13 gives 6 above the middle, 7 below.
    RECT place{x, middle - text.bottom / 2, x + text.right, middle - text.bottom / 2 + text.bottom};
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
        // Engraved, as the system draws a disabled caption.
        RECT light = place;
        OffsetRect(&light, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, caption.c_str(), -1, &light, DT_SINGLELINE);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, caption.c_str(), -1, &place, DT_SINGLELINE);
    if (focused && !(Item.itemState & ODS_NOFOCUSRECT)) {
        // The outline already took one pixel, so this lies four inside the item.
        InflateRect(&face, -3, -3);
        DrawFocusRect(dc, &face);
    }
}
