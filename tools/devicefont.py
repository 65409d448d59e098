#!/usr/bin/env python3
"""Makes the font with which the Flash player draws the texts that movies write in the player's
own fonts ("device fonts"): the Simplified Chinese face of Noto Sans CJK, cut down to ASCII and
the characters of GB2312, one face in one small file. The player reads the whole font for every
movie, so it is kept small.

    devicefont.py SOURCE.ttc OUTPUT.otf
"""
import sys

from fontTools import subset, ttLib

FAMILY = 'Noto Sans CJK SC'


def characters():
    chars = set(range(0x20, 0x7f))
    for cp in range(0x80, 0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        try:
            chr(cp).encode('gb2312')
        except UnicodeEncodeError:
            continue
        chars.add(cp)
    return chars


def main():
    source, output = sys.argv[1], sys.argv[2]
    faces = ttLib.TTCollection(source).fonts if source.lower().endswith('.ttc') else [ttLib.TTFont(source)]
    number = next((i for i, f in enumerate(faces) if f['name'].getDebugName(1) == FAMILY), None)
    if number is None:
        sys.exit('devicefont: no face "%s" in %s' % (FAMILY, source))
    options = subset.Options()
    options.font_number = number
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters())
    subsetter.subset(font)
    subset.save_font(font, output, options)


if __name__ == '__main__':
    main()
