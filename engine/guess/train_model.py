#!/usr/bin/env python3
"""Trains the character model that scores a text as Russian or Ukrainian.

Usage: train_model.py [OUTPUT]   (default: cyrillic.model beside this script)

Each Windows-1251 byte becomes a symbol: one of the Russian and Ukrainian
letters (each case its own symbol), or a class: space, punctuation, digit,
Latin letter, other. For each language the model holds the cost of every
symbol after every symbol (a bigram), in eighths of a bit, smoothed towards
the symbol's own frequency. The build embeds the file; nothing is read at
run time.

File layout (all bytes):
  "SGM2", symbol count K, language count L, the space symbol, the symbol of
  a space after a sentence's end
  256 bytes: the symbol of each byte
  K bytes: flags of each symbol (1 ends a sentence, 2 Cyrillic letter, 4 Latin)
  per language: 2 bytes of name, K*K costs (row: previous symbol)
"""
import math
import sys
from pathlib import Path

import corpus

SPACE, PUNCT, DIGIT, LATIN, OTHER = range(5)
CLASS_NAMES = ["space", "punctuation", "digit", "Latin", "other"]
LOWER = "абвгдежзийклмнопрстуфхцчшщъыьэюяёіїєґ"
UPPER = LOWER.upper()
# Marks common in prose, each its own symbol: the letters they stand beside tell
# a right text from one whose capitals came out as quotes or dashes.
MARKS = ".,!?-:;\"'()«»–—“”„…№"
# A space after a sentence's end is a symbol of its own: a capital is likely
# after it, and unlikely after other spaces.
SENTENCE_SPACE = 5 + 2 * len(LOWER) + len(MARKS)
SENTENCE_ENDS = ".!?…"
SYMBOLS = SENTENCE_SPACE + 1
PUNCTUATION = set("!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~") | set("«»–—“”„‘’…№")
MAX_COST = 255  # eighths of a bit: about 32 bits


def symbol_of_char(ch):
    if ch in LOWER:
        return 5 + LOWER.index(ch)
    if ch in UPPER:
        return 5 + len(LOWER) + UPPER.index(ch)
    if ch in MARKS:
        return 5 + 2 * len(LOWER) + MARKS.index(ch)
    if ch in " \t\r\n\u00a0":
        return SPACE
    if ch.isascii() and ch.isdigit():
        return DIGIT
    if ch.isascii() and ch.isalpha():
        return LATIN
    if ch in PUNCTUATION:
        return PUNCT
    return OTHER


SENTENCE_END_SYMBOLS = {symbol_of_char(ch) for ch in SENTENCE_ENDS}


def byte_symbols():
    table = []
    for byte in range(256):
        ch = bytes([byte]).decode("cp1251", errors="replace")
        table.append(symbol_of_char(ch))
    return table


def symbol_flags():
    flags = [0] * SYMBOLS
    for symbol in SENTENCE_END_SYMBOLS:
        flags[symbol] |= 1
    for ch in LOWER + UPPER:
        flags[symbol_of_char(ch)] |= 2
    flags[LATIN] |= 4
    return flags


def count(texts):
    pairs = [[0] * SYMBOLS for _ in range(SYMBOLS)]
    chars = 0
    for text in texts:
        previous = SPACE  # a text starts as after a space
        for ch in text:
            symbol = symbol_of_char(ch)
            if symbol == SPACE and previous in SENTENCE_END_SYMBOLS:
                symbol = SENTENCE_SPACE
            pairs[previous][symbol] += 1
            previous = symbol
            chars += 1
        pairs[previous][SPACE] += 1
    return pairs, chars


def costs(pairs):
    # A class stands for several bytes, each taken as equally likely: the
    # cost of one byte of it includes its share.
    members = [0] * SYMBOLS
    for symbol in byte_symbols():
        members[symbol] += 1
    single = [sum(pairs[i][j] for i in range(SYMBOLS)) for j in range(SYMBOLS)]
    total = sum(single)
    background = [(c + 1) / (total + SYMBOLS) for c in single]
    weight = SYMBOLS  # how many pairs the background is worth in each row
    rows = []
    for i in range(SYMBOLS):
        row_total = sum(pairs[i])
        row = []
        for j in range(SYMBOLS):
            p = (pairs[i][j] + weight * background[j]) / (row_total + weight)
            share = math.log2(members[j]) if members[j] > 1 else 0.0
            row.append(min(MAX_COST, round((share - math.log2(p)) * 8)))
        rows.append(row)
    return rows


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent / "cyrillic.model"
    russian = [text for text, held_out in corpus.russian_sayings() if not held_out]
    ukrainian = list(corpus.ukrainian_messages())
    blob = bytearray(b"SGM2" + bytes([SYMBOLS, 2, SPACE, SENTENCE_SPACE]) + bytes(byte_symbols()))
    blob += bytes(symbol_flags())
    for name, texts in (("ru", russian), ("uk", ukrainian)):
        pairs, chars = count(texts)
        blob += name.encode()
        for row in costs(pairs):
            blob += bytes(row)
        print(f"{name}: {len(texts)} texts, {chars} characters", file=sys.stderr)
    out.write_bytes(bytes(blob))
    print(f"wrote {out}: {len(blob)} bytes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
