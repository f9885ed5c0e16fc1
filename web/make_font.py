#!/usr/bin/env python3
"""Makes the page's font: a free sans-serif cut down to the characters the page shows and a user
types in the common case (printable ASCII), as WOFF2, so that the window looks the same in every
browser and costs little to load. Other characters fall back to the browser's own sans-serif.

usage: make_font.py SOURCE.ttf OUTPUT.woff2

The source is Liberation Sans (fonts-liberation2), drawn to the metrics of the sans-serif the
window was laid out for. Its licence (SIL Open Font License 1.1) reserves the name "Liberation"
for the unmodified font, so the subset is renamed "Varnosk Sans"; the copyright and licence
records stay in the font.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Varnosk Sans"
CHARACTERS = [code for code in range(0x20, 0x7F)]

# Name records that carry the family's name: family, unique id, full name, PostScript name,
# typographic family.
RENAMED = {1: FAMILY, 3: FAMILY + " Regular", 4: FAMILY, 6: FAMILY.replace(" ", "") + "-Regular",
           16: FAMILY}


def make(source, output):
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.layout_features = ["kern"]
    options.hinting = False  # browsers draw it unhinted at these sizes anyway
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in RENAMED:
            names.setName(RENAMED[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    font.flavor = "woff2"
    font.save(output)


def main(argv):
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    make(argv[1], argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
