#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a small face out of an installed font: only the characters of a text file, under a
family name of our own, everything else of the face (metrics, hinting, layout tables,
copyright and licence) kept as it is, so the kept characters draw exactly as before. The
copyright notice gets a line saying what was changed and when, as the fonts' licences ask
of modified copies.

    make_font_subset.py FONT_FILE FACE_INDEX FAMILY TEXT_FILE OUT_FILE

FACE_INDEX picks the face inside a font collection (.ttc), 0 for a single font. Lines of
TEXT_FILE starting with '#' are comments; every other character counts, spaces included
(line breaks do not). The output is a TrueType or CFF OpenType file, as the source is.
Needs fontTools (Debian: python3-fonttools).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# FreeType's auto-hinter, which hints TrueType faces without hinting programs of their own
# (AR PL UKai is one), measures the whole face before it hints a glyph: the tops and bottoms
# of these ideographs (its blue zones) and the strokes of 田 and 囗 (its standard widths).
# A subset without them would be hinted differently and draw its glyphs a pixel off, so
# they are kept wherever the face has them. (FreeType's src/autofit/afblue.dat, CJK top and
# bottom, and afscript.h, the standard characters of the hani script.)
AUTOHINTER_REFERENCE = (
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
    "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说"
    "主些因它想意理生當看着置者自著裡过还进進過道還里面"
    "田囗"
)

# The notice added to a cut face's copyright record. The date is that of the last change to
# how faces are cut, not of the build, so every build makes the same bytes.
CHANGE_NOTICE = ("Cut down to the characters of a few captions and renamed by the Zentaro "
                 "developers on 2026-12-12.")

# Name records that carry the family: family, full name, PostScript name, typographic
# family, WWS family. The subfamily ("Regular", "Book") stays as it is.
FAMILY_NAME_IDS = (1, 4, 6, 16, 21)


def read_characters(path):
    chars = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            chars.update(line.rstrip("\n"))
    return "".join(sorted(chars))


def autohinted(font):
    """Whether FreeType hints this face with its auto-hinter: TrueType outlines and no
    hinting program (fpgm, prep) of its own."""
    return "glyf" in font and "fpgm" not in font and "prep" not in font


def rename(font, family):
    postscript = family.replace(" ", "")
    name = font["name"]
    subfamily = name.getDebugName(2) or "Regular"
    values = {1: family, 4: f"{family} {subfamily}", 6: f"{postscript}-{subfamily.replace(' ', '')}",
              16: family, 21: family}
    for record in list(name.names):
        if record.nameID in FAMILY_NAME_IDS:
            record.string = values[record.nameID]
        elif record.nameID == 0:
            record.string = f"{record.toUnicode()} {CHANGE_NOTICE}"
    # Fonts without a Windows English record get one, so every reader sees the new name.
    for name_id in (1, 4, 6):
        name.setName(values[name_id], name_id, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [f"{postscript}-{subfamily.replace(' ', '')}"]
        top = cff.topDictIndex[0]
        for key in ("FamilyName", "FullName"):
            if hasattr(top, key):
                setattr(top, key, values[1] if key == "FamilyName" else values[4])


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    font_file, face_index, family, text_file, out_file = argv[1:]
    text = read_characters(text_file)

    options = subset.Options()
    options.font_number = int(face_index)
    options.name_IDs = ["*"]          # keep copyright, licence and the rest
    options.name_languages = ["*"]
    options.hinting = True            # outlines and hints as they were
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = False     # metrics of the whole face, not of the few glyphs
    options.recalc_timestamp = False  # the same bytes at every build
    options.prune_unicode_ranges = False
    options.glyph_names = False

    font = subset.load_font(font_file, options, lazy=True)
    kept = text
    if autohinted(font):
        cmap = font.getBestCmap()
        kept += "".join(c for c in AUTOHINTER_REFERENCE if ord(c) in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=kept)
    subsetter.subset(font)
    rename(font, family)
    missing = [c for c in text if ord(c) not in font.getBestCmap()]
    if missing:
        sys.stderr.write(f"{font_file}: no glyph for {''.join(missing)!r}\n")
        return 1
    subset.save_font(font, out_file, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
