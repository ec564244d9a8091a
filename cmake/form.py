"""The windows' form files (ui/qt/*.ui) read for the build's generators: what Qt Designer says of a
form and its controls, in the form's pixels, for the systems whose windows are not made by uic."""
import sys
import xml.etree.ElementTree as ET
from collections import namedtuple

Layout = namedtuple("Layout", "kind margins spacing items")


def read_form(path):
    """The form's own widget, its controls its children."""
    widget = ET.parse(path).getroot().find("widget")
    if widget is None:
        sys.exit(f"{path}: no form in it")
    return widget


def prop(widget, name):
    node = widget.find(f"property[@name='{name}']")
    return node[0] if node is not None and len(node) else None


def text_of(widget, name="text"):
    node = prop(widget, name)
    return node.text or "" if node is not None else ""


def number_of(widget, name, default):
    node = prop(widget, name)
    return int(node.text) if node is not None else default


def geometry(widget):
    """Left, top, width and height."""
    rect = prop(widget, "geometry")
    return tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))


def colour(widget, role):
    """The (red, green, blue) of a role of the active palette, None where the form sets none."""
    node = widget.find(f".//active/colorrole[@role='{role}']//color")
    if node is None:
        return None
    return tuple(int(node.find(k).text) for k in ("red", "green", "blue"))


def font(widget):
    """The family and point size the form sets."""
    node = prop(widget, "font")
    return node.find("family").text, int(node.find("pointsize").text)


def layout(widget):
    """A control's layout: its class, its margins (left, top, right, bottom), its spacing and the
    controls it lays out; None where the control has none."""
    node = widget.find("layout")
    if node is None:
        return None
    margins = tuple(number_of(node, f"{side}Margin", 0)
                    for side in ("left", "top", "right", "bottom"))
    items = [item.find("widget") for item in node.findall("item")]
    return Layout(node.get("class"), margins, number_of(node, "spacing", 0),
                  [item for item in items if item is not None])
