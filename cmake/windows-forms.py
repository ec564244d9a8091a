#!/usr/bin/env python3
"""The Windows build's windows made from the form files (ui/qt/*.ui), so that a form changed in
Qt Designer changes them too.

    windows-forms.py PROGRAM.ui SETUP.ui OUT-PROGRAM.h OUT-SETUP.rc

The main form gives a header of the game window's caption and settings button (its text, size
and distances to the window's right and bottom edges, in the form's pixels); the settings form
gives the settings window's dialog template, in dialog units, for the resource script.
"""
import os
import sys

from form import font, geometry, layout, number_of, read_form, text_of

# Dialog units are a quarter of the dialog face's average letter width and an eighth of its
# height: 6 x 13 pixels for MS Sans Serif 8 pt, the forms' face.
FACE = ("MS Sans Serif", 8)
BASE_X, BASE_Y = 6, 13

# Where a Windows group box keeps its items, in pixels from its left, top, right and bottom edges:
# below its title (a line of the face), inside its etched frame and, on the left, clear of it for
# the radio buttons' circles. The layout's own margins come on top.
GROUP_INSIDE = (4, 13, 2, 4)


def c_text(text):
    return 'L"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def rc_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""') + '"'


def made_from(path):
    name = os.path.basename(path)
    return f"// Made by cmake/windows-forms.py from {name}: edit the form, not this."


def program_header(path):
    form = read_form(path)
    _, _, form_width, form_height = geometry(form)
    button = form.find("widget[@name='SetupBtn']")
    if button is None:
        sys.exit(f"{path}: no SetupBtn")
    x, y, width, height = geometry(button)
    # Where the form leaves the glyphs' count and spacing, TBitBtn's own: one glyph, 4 pixels.
    return f"""{made_from(path)}
#pragma once

namespace ProgramForm {{
constexpr wchar_t Caption[] = {c_text(text_of(form, "windowTitle"))};

// The settings button, anchored to the window's right and bottom edges.
namespace SetupBtn {{
constexpr wchar_t Text[] = {c_text(text_of(button))};
constexpr bool Enabled = {"false" if text_of(button, "enabled") == "false" else "true"};
constexpr int Width = {width};
constexpr int Height = {height};
constexpr int RightMargin = {form_width - x - width};
constexpr int BottomMargin = {form_height - y - height};
constexpr int NumGlyphs = {number_of(button, "numGlyphs", 1)};
constexpr int Spacing = {number_of(button, "spacing", 4)};
}} // namespace SetupBtn
}} // namespace ProgramForm
"""


def units(left, top, width, height):
    """A control's place in dialog units: it starts no later and is no smaller than the form's."""
    return (int(left * 4 // BASE_X), int(top * 8 // BASE_Y),
            -int(-width * 4 // BASE_X), -int(-height * 8 // BASE_Y))


def control_id(name):
    return "IDC_" + name.upper()


def setup_template(path):
    form = read_form(path)
    if font(form) != FACE:
        sys.exit(f"{path}: the dialog units are measured for {FACE[0]} {FACE[1]} pt, "
                 f"not {font(form)[0]} {font(form)[1]} pt")
    _, _, width, height = geometry(form)
    # The window's own size comes out as the form's: the dialog manager rounds to the nearest.
    size = round(width * 4 / BASE_X), round(height * 8 / BASE_Y)
    lines = []
    group_follows = False  # the control after a run of radio buttons starts a new group

    def control(text, ident, kind, style, place):
        nonlocal group_follows
        if group_follows:
            style += " | WS_GROUP"
            group_follows = False
        lines.append(f"    CONTROL {rc_text(text)}, {ident}, {kind}, {style}, "
                     + ", ".join(str(n) for n in units(*place)))

    def group_box(text, ident, place):
        # Its own statement, which names the class by the system's number for it.
        nonlocal group_follows
        style = ", BS_GROUPBOX | WS_GROUP" if group_follows else ""
        group_follows = False
        lines.append(f"    GROUPBOX {rc_text(text)}, {ident}, "
                     + ", ".join(str(n) for n in units(*place)) + style)

    for widget in form.findall("widget"):
        kind, name = widget.get("class"), widget.get("name")
        if kind == "TShape":
            continue  # no window: the form paints it
        if kind == "TBitBtn":
            control(text_of(widget), control_id(name), '"Button"', "BS_OWNERDRAW | WS_TABSTOP",
                    geometry(widget))
        elif kind == "QGroupBox":
            group_box(text_of(widget, "title"), control_id(name), geometry(widget))
            items = layout(widget)
            if items is None:
                continue
            if items.kind != "QVBoxLayout":
                sys.exit(f"{path}: {name}'s items in a {items.kind}: only a QVBoxLayout")
            left, top, width, height = geometry(widget)
            margin_l, margin_t, margin_r, margin_b = items.margins
            inside_l, inside_t, inside_r, inside_b = GROUP_INSIDE
            left += inside_l + margin_l
            top += inside_t + margin_t
            width -= inside_l + margin_l + inside_r + margin_r
            height -= inside_t + margin_t + inside_b + margin_b
            # One row an item, the rows equal, as the form's vertical layout shares them.
            count = len(items.items)
            row = (height - items.spacing * (count - 1)) / max(count, 1)
            for i, item in enumerate(items.items):
                if item.get("class") != "QRadioButton":
                    sys.exit(f"{path}: {item.get('name')} in {name}: only radio buttons")
                # Arrows move among a group's radio buttons; Tab comes to the first.
                style = "BS_AUTORADIOBUTTON" + (" | WS_GROUP | WS_TABSTOP" if i == 0 else "")
                control(text_of(item), f"{control_id(name)}_ITEM{i}", '"Button"', style,
                        (left, top + i * (row + items.spacing), width, row))
            group_follows = count > 0
        elif kind == "QLabel":
            style = "SS_LEFT" + (" | WS_BORDER" if text_of(widget, "frameShape") == "QFrame::Box"
                                 else "")
            control(text_of(widget), control_id(name), '"Static"', style, geometry(widget))
        else:
            sys.exit(f"{path}: {name} is a {kind}, which the Windows build does not make")

    return "\n".join([
        made_from(path),
        f"IDD_{form.get('name').upper()} DIALOGEX 0, 0, {size[0]}, {size[1]}",
        "STYLE DS_SETFONT | DS_CENTER | WS_POPUP",
        f'FONT {FACE[1]}, "{FACE[0]}", 400, 0, 204 // RUSSIAN_CHARSET',
        "BEGIN", *lines, "END", ""])


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    program_ui, setup_ui, program_h, setup_rc = sys.argv[1:]
    header, template = program_header(program_ui), setup_template(setup_ui)
    with open(program_h, "w", encoding="utf-8") as f:
        f.write(header)
    with open(setup_rc, "w", encoding="utf-8") as f:
        f.write(template)


if __name__ == "__main__":
    main()
