#!/usr/bin/python3
"""Makes the page's font for the nine letters: IPAPMincho cut down to their
glyphs. The IPA font licence asks a font made from one of its fonts to carry
a name of its own, so the cut font is called "Orvane Letters".

usage: letter-font.py SOURCE.ttf OUTPUT.ttf
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LETTERS = "ＡＢＣDＥＦＧＰＱ"
FAMILY = "Orvane Letters"


def main(source, output):
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=LETTERS)
    subsetter.subset(font)
    names = {1: FAMILY, 3: FAMILY, 4: FAMILY, 6: FAMILY.replace(" ", ""), 16: FAMILY}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.save(output)


if __name__ == "__main__":
    main(*sys.argv[1:])
