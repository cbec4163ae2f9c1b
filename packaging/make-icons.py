#!/usr/bin/python3
"""Draws the desktop icons of the installed game: the web page's emblem (the
title's Z over three lanes, web/make-icon.py) as a PNG at each of the icon
theme's usual sizes and as a scalable SVG, laid out as the hicolor theme wants
them: OUT_DIR/hicolor/SIZExSIZE/apps/NAME.png and OUT_DIR/hicolor/scalable/apps/NAME.svg.
Only the standard library.

usage: make-icons.py OUT_DIR NAME
"""
import importlib.machinery
import os
import sys
import types

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def load_emblem():
    here = os.path.dirname(os.path.abspath(__file__))
    # The drawer's file name has a hyphen, so it is loaded by path, not imported by name.
    loader = importlib.machinery.SourceFileLoader("make_icon", os.path.join(here, "..", "web", "make-icon.py"))
    module = types.ModuleType(loader.name)
    loader.exec_module(module)
    return module


def svg(emblem):
    """The same shapes as vectors in a 0..1 square, painted in the same order."""
    def polygon(points, colour, dy=0.0):
        path = " ".join(f"{x:.3f},{y + dy:.3f}" for x, y in points)
        return f'<polygon points="{path}" fill="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}"/>'
    n = emblem.NIGHT
    parts = [f'<rect width="1" height="1" rx="0.18" fill="#{n[0]:02x}{n[1]:02x}{n[2]:02x}"/>']
    parts += [polygon(lane, emblem.LANE) for lane in emblem.LANES]
    parts.append(polygon(emblem.ZED, emblem.SHADOW, 0.045))
    parts.append(polygon(emblem.ZED, emblem.YELLOW))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 1 1">\n'
            '<clipPath id="c"><rect width="1" height="1" rx="0.18"/></clipPath>\n<g clip-path="url(#c)">\n'
            + "\n".join(parts) + "\n</g>\n</svg>\n")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    out, name = sys.argv[1], sys.argv[2]
    emblem = load_emblem()
    for size in SIZES:
        # Large sizes need fewer samples per pixel for the same smooth edge (and
        # pure Python draws the 512 px one in seconds rather than a minute).
        samples = 4 if size <= 64 else 2
        png = emblem.png(size, samples)
        write(os.path.join(out, "hicolor", f"{size}x{size}", "apps", name + ".png"), png)
    write(os.path.join(out, "hicolor", "scalable", "apps", name + ".svg"), svg(emblem).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
