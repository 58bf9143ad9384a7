#!/usr/bin/python3
"""Cuts an IPA font down to the glyphs of some texts, under a name of its
own: the IPA font licence asks a font made from one of its fonts to carry
another name. Everything that sets the glyphs' pixels stays as it was: the
outlines, their hinting, the metrics and the font-wide bounds.

usage: cut-font.py SOURCE.ttf OUTPUT.ttf FAMILY [--text TEXT]
                   [--literals-of FILE...] [--text-only]

--text keeps the glyphs of TEXT and --literals-of those of the string
literals in the C++ files named; a cut keeps those of printable ASCII and
Latin-1 too, and the characters that set the hinting, unless --text-only
is given (the page's letters, for which the download counts more).
"""
import argparse
import re

from fontTools import subset
from fontTools.ttLib import TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')

# FreeType's autohinter, which hints the window's text, sets each script's
# heights and stems by what it measures on these characters (its blue
# strings and standard characters for Latin and for the CJK ideographs,
# which it applies to the kana too): a cut without them is hinted otherwise.
# Fontconfig counts a face as Latin only where it covers these, and Qt
# loads a face that is not Latin once for each script of a text, not once.
LATIN = "".join(map(chr, [*range(0x20, 0x7F), *range(0xA0, 0x100)]))

AUTOHINTER = (
    "THEZOCQSHEZLOCUSfijkdbhxzroescpqgjyoO0"
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说主些因它想意理生當看着置者自著裡过还进進過道還里面"
    "田囗"
)


def literals_of(path):
    with open(path, encoding="utf-8") as source:
        return "".join(LITERAL.findall(source.read()))


def cut(source, output, family, text, text_only=False):
    # The source's bounds are kept: Qt takes a face's largest glyph from them.
    font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.recalc_bounds = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text if text_only else text + LATIN + AUTOHINTER)
    subsetter.subset(font)
    names = {1: family, 3: family, 4: family, 6: family.replace(" ", ""), 16: family}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.save(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("family")
    parser.add_argument("--text", default="")
    parser.add_argument("--literals-of", nargs="*", default=[])
    parser.add_argument("--text-only", action="store_true")
    args = parser.parse_args()
    text = args.text + "".join(literals_of(path) for path in args.literals_of)

    cut(args.source, args.output, args.family, text, args.text_only)


if __name__ == "__main__":
    main()
