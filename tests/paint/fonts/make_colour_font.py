#!/usr/bin/env python3
"""Writes the colour font the paint tests draw with: "Brisk Colour Test", whose U+25A0 (a black square) is a
COLR/CPAL colour glyph of two layers, a red left half and a blue right half, and whose "A" is a plain glyph
of the same square. Fonts are not committed; the build makes this one."""

import sys

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
# Each glyph a rectangle (left, bottom, right, top) in font units.
RECTANGLES = {
    ".notdef": (0, 0, 500, 700),
    "square": (100, 0, 900, 800),
    "square.left": (100, 0, 500, 800),
    "square.right": (500, 0, 900, 800),
    "plain": (100, 0, 900, 800),
}


def rectangle(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


def main(output):
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(list(RECTANGLES))
    builder.setupCharacterMap({0x25A0: "square", ord("A"): "plain"})
    builder.setupGlyf({name: rectangle(*box) for name, box in RECTANGLES.items()})
    # Each glyph's left side bearing is where its rectangle starts.
    builder.setupHorizontalMetrics({name: (UNITS_PER_EM, box[0]) for name, box in RECTANGLES.items()})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Brisk Colour Test", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.font["COLR"] = buildCOLR({"square": [("square.left", 0), ("square.right", 1)]})
    builder.font["CPAL"] = buildCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1.0)]])
    builder.save(output)


if __name__ == "__main__":
    main(sys.argv[1])
