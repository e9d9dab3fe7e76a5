#!/usr/bin/env python3
# Writes KelvoraReach.ttf, the tests' font whose glyphs reach far outside
# their cells: 1000 units to the em, ascent 800, descent 200; "a" is a plain
# box, "j" reaches 5 em below the baseline, "f" 5 em above it, "W" 4 em left
# of its start, "M" 5 em right of its advance and "V" 10 em left of its start,
# further than any glyph reaches another way (slant allowance included), so
# that a margin which misses the reach to the left falls short of it. Needs
# python3-fonttools.
# Made for the project's tests; free to use, change and share.
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def empty():
    return TTGlyphPen(None).glyph()


glyphs = {
    ".notdef": (box(50, 0, 450, 700), 500),
    "space": (empty(), 500),
    "a": (box(50, 0, 450, 500), 500),
    "j": (box(100, -5000, 300, 500), 400),
    "f": (box(100, 0, 300, 5000), 400),
    "W": (box(-4000, 0, 450, 600), 500),
    "M": (box(50, 0, 5500, 600), 500),
    "V": (box(-10000, 0, 450, 600), 500),
}
order = list(glyphs)
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({0x20: "space", ord("a"): "a", ord("j"): "j", ord("f"): "f", ord("W"): "W", ord("M"): "M",
                      ord("V"): "V"})
fb.setupGlyf({name: g for name, (g, _) in glyphs.items()})
metrics = {}
for name, (g, advance) in glyphs.items():
    metrics[name] = (advance, getattr(g, "xMin", 0))
fb.setupHorizontalMetrics(metrics)
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Kelvora Reach", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save("KelvoraReach.ttf")
