#!/usr/bin/python3
"""Cuts the Noto fonts down to the characters the game can show, for the browser build.

The character set is every character of the game's texts: the language table
(content/lang/languages.json and the rows compiled into src/localisation), every
other content file, the texts written in the sources, and printable ASCII and
Latin-1 for names and numbers. Each family the text renderer asks for ("sans",
"arabic", "cjk-jp"...) gets a file of its own under the output folder; the
browser's text code opens them by those names. A second run with the same
characters does nothing.

usage: make-fonts.py SOURCE_DIR OUT_DIR
"""
import hashlib
import os
import pathlib
import subprocess
import sys

NOTO = "/usr/share/fonts/truetype/noto"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"

# (output name, source file, face number in a collection, which characters)
FONTS = [
    ("sans-regular.ttf", f"{NOTO}/NotoSans-Regular.ttf", 0, "latin"),
    ("sans-bold.ttf", f"{NOTO}/NotoSans-Bold.ttf", 0, "latin"),
    ("arabic-regular.ttf", f"{NOTO}/NotoSansArabic-Regular.ttf", 0, "arabic"),
    ("arabic-bold.ttf", f"{NOTO}/NotoSansArabic-Bold.ttf", 0, "arabic"),
    # The collection's faces: 0 = JP, 1 = KR, 2 = SC, 3 = TC. Bold CJK is drawn
    # by emboldening, which keeps four large files out of the download.
    ("cjk-jp-regular.otf", CJK, 0, "cjk"),
    ("cjk-kr-regular.otf", CJK, 1, "cjk"),
    ("cjk-sc-regular.otf", CJK, 2, "cjk"),
    ("cjk-tc-regular.otf", CJK, 3, "cjk"),
]

TEXT_SUFFIXES = {".json", ".inc", ".cpp", ".h", ".txt", ".zvs"}


def game_characters(source: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for folder in ("content", "src"):
        for path in sorted((source / folder).rglob("*")):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                chars |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in chars if c.isprintable() or c in "\u200c\u200d\u200e\u200f\u061c"}


def wanted(kind: str, c: str) -> bool:
    cp = ord(c)
    if kind == "cjk":  # Hangul, kana, ideographs and full-width forms
        return cp >= 0x1100 and not 0xFB50 <= cp <= 0xFEFF
    if kind == "arabic":
        return cp < 0x80 or 0x0600 <= cp <= 0x08FF or 0xFB50 <= cp <= 0xFEFF or 0x200C <= cp <= 0x200F
    return cp < 0x1100 or 0x1E00 <= cp <= 0x20CF  # Latin, Cyrillic, Vietnamese, punctuation, currency


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = game_characters(source)
    stamp = hashlib.sha256("".join(sorted(chars)).encode() + repr(FONTS).encode()).hexdigest()
    stamp_file = out / ".characters"
    if stamp_file.exists() and stamp_file.read_text() == stamp and all((out / f[0]).exists() for f in FONTS):
        stamp_file.touch()  # up to date for the build tool
        return 0
    for name, src, number, kind in FONTS:
        if not os.path.exists(src):
            print(f"make-fonts: {src} is missing (install fonts-noto-core and fonts-noto-cjk)", file=sys.stderr)
            return 1
        text = "".join(sorted(c for c in chars if wanted(kind, c)))
        (out / f"{name}.chars").write_text(text, encoding="utf-8")
        subprocess.run(["pyftsubset", src, f"--font-number={number}", f"--text-file={out / (name + '.chars')}",
                        "--layout-features=*", "--name-IDs=*", "--notdef-outline", f"--output-file={out / name}"],
                       check=True)
        (out / f"{name}.chars").unlink()
    # Characters no subset can draw (none of the Noto files has them) are named once.
    from fontTools.ttLib import TTFont
    drawn = set()
    for name, _, _, _ in FONTS:
        drawn |= set(TTFont(out / name).getBestCmap())
    missing = sorted(c for c in chars if ord(c) not in drawn and not c.isspace() and ord(c) >= 0x20)
    if missing:
        print(f"make-fonts: no font draws {len(missing)} character(s): {' '.join(f'U+{ord(c):04X}' for c in missing[:20])}")
    stamp_file.write_text(stamp)
    total = sum((out / f[0]).stat().st_size for f in FONTS)
    print(f"make-fonts: {len(chars)} characters, {len(FONTS)} fonts, {total // 1024} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
