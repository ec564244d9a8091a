#!/usr/bin/env python3
"""The browser build's page: the windows' form files (ui/qt/*.ui) made into the page's HTML.

    web-page.py OUT.html TEMPLATE.html PROGRAM.ui SETUP.ui SETUP-GLYPHS.xpm CLOSE-GLYPH.xpm ICON.xpm
                FRAME-LAYOUT.h

The main form becomes the page's window, its controls at their places in the form's pixels
(scaled on the page by --u); the settings form becomes a hidden dialog. The glyphs are built
into the page as PNG pictures, so that nothing is fetched. The window's size and the game-over
lines come from the engine's own definition of the frame (engine/FrameLayout.h).
"""
import base64
import html
import re
import sys

from form import colour, geometry, read_form, text_of
from web_app import WINDOW_COLOUR
from xpm import png, read_xpm


def png_uri(pixels, left, width):
    """Columns left .. left + width of a picture as a data: URI of a PNG with transparency."""
    picture = png([row[left : left + width] for row in pixels])
    return "data:image/png;base64," + base64.b64encode(picture).decode("ascii")


def caption(text):
    """A caption with its & mnemonic shown underlined, as the desktop draws it."""
    out, i = "", 0
    while i < len(text):
        if text[i] == "&" and i + 1 < len(text):
            out += f"<u>{html.escape(text[i + 1])}</u>"
            i += 2
        else:
            out += html.escape(text[i])
            i += 1
    return out


def place(widget):
    x, y, w, h = geometry(widget)
    return (f"left:calc({x} * var(--u));top:calc({y} * var(--u));"
            f"width:calc({w} * var(--u));height:calc({h} * var(--u))")


def css_colour(widget, role):
    rgb = colour(widget, role)
    return "#%02x%02x%02x" % rgb if rgb else None


def bitbtn(widget, glyph):
    name = widget.get("name")
    disabled = text_of(widget, "enabled") == "false"
    label = html.escape(text_of(widget, "accessibleName"), quote=True)
    return (f'<button id="{name}" class="bitbtn" style="{place(widget)}" aria-label="{label}"'
            f'{" disabled" if disabled else ""}><img src="{glyph}" alt="">'
            f'<span>{caption(text_of(widget))}</span></button>')


def frame_layout(path):
    """The numbers and texts engine/FrameLayout.h defines, by name."""
    source = open(path, encoding="utf-8").read()
    facts = {name: int(value) for name, value in
             re.findall(r"^constexpr int (\w+) = (\d+);", source, re.M)}
    facts.update(re.findall(r'^constexpr char (\w+)\[\] = "([^"\\]*)";', source, re.M))
    return facts


def main():
    out, template, program_ui, setup_ui, setup_xpm, close_xpm, icon_xpm, layout = sys.argv[1:9]
    frame = frame_layout(layout)
    width, height, pixels = read_xpm(icon_xpm)
    icon = png_uri(pixels, 0, width)
    width, height, pixels = read_xpm(setup_xpm)
    # Two glyphs side by side, enabled and disabled; the button is disabled.
    setup_glyph = png_uri(pixels, width // 2, width // 2)
    width, height, pixels = read_xpm(close_xpm)
    close_glyph = png_uri(pixels, 0, width)

    program = read_form(program_ui)
    title = text_of(program, "windowTitle")
    controls = [bitbtn(w, setup_glyph) for w in program.findall("widget")
                if w.get("class") == "TBitBtn"]

    setup = read_form(setup_ui)
    parts = []
    for w in setup.findall("widget"):
        kind = w.get("class")
        if kind == "TShape":
            parts.append(f'<div class="shape" style="{place(w)}"></div>')
        elif kind == "TBitBtn":
            parts.append(bitbtn(w, close_glyph).replace('class="bitbtn"',
                                                        'class="bitbtn" value="close"'))
        elif kind == "QGroupBox":
            items = "".join(
                f'<label><input type="radio" name="{w.get("name")}">'
                f"{html.escape(text_of(item))}</label>"
                for item in w.iter("widget") if item.get("class") == "QRadioButton")
            parts.append(f'<fieldset style="{place(w)}"><legend>'
                         f"{html.escape(text_of(w, 'title'))}</legend>{items}</fieldset>")
        elif kind == "QLabel":
            style = place(w)
            fore, back = css_colour(w, "WindowText"), css_colour(w, "Window")
            if fore:
                style += f";color:{fore}"
            if back:
                style += f";background:{back}"
            parts.append(f'<div class="label" style="{style}">{html.escape(text_of(w))}</div>')
    dialog = (f'<dialog id="{setup.get("name")}" style="{place(setup)}">'
              f'<form method="dialog">{"".join(parts)}</form></dialog>')

    page = open(template, encoding="utf-8").read()
    page = page.replace("@KLADUS_TITLE@", html.escape(title))
    page = page.replace("@KLADUS_ICON@", icon)
    page = page.replace("@KLADUS_WINDOW_COLOUR@", WINDOW_COLOUR)
    page = page.replace("@KLADUS_CONTROLS@", "\n".join(controls))
    page = page.replace("@KLADUS_SETUP_FORM@", dialog)
    page = page.replace("@KLADUS_WINDOW_WIDTH@", str(frame["WindowWidth"]))
    page = page.replace("@KLADUS_WINDOW_HEIGHT@", str(frame["WindowHeight"]))
    page = page.replace("@KLADUS_GAME_OVER@", html.escape(frame["GameOverTitle"]))
    page = page.replace("@KLADUS_NEW_GAME_HINT@", html.escape(frame["NewGameHint"]))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
