#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains the character model that scores a text as Russian or Ukrainian.

Usage: train_model.py [--development] [OUTPUT]
  (default: cyrillic.model beside this script; --development leaves out the
  development part of the Russian and Ukrainian texts, for
  bench/guess_development.py)

Each Windows-1251 byte becomes a symbol: one of the Russian and Ukrainian
letters (each case its own symbol), or a class: space, punctuation, digit,
Latin letter, other, and the Cyrillic letters of other languages (Serbian,
Macedonian, Belarusian: ђ ѓ љ њ ќ ћ џ ў ј ѕ). Those never occur in the
training texts; they are scored as a rare small letter, so that a text in one
of those languages reads best as itself (and the choice can refuse it)
rather than through a table that turns its letters into capitals or marks.
For each language the model holds the cost of every
symbol after every symbol (a bigram), in eighths of a bit, smoothed towards
the symbol's own frequency. On top of it, over letters without case (and one
class for every other byte), what the letter two back adds: a trigram's cost
less the bigram's, smoothed towards the bigram. And for the third character
of a word (a letter, or the word's end), what knowing that the word starts
two letters back adds: the cost given the word's start less the trigram's,
smoothed towards the trigram; so a capital that makes a word start oddly
costs more than one that makes it start as words do. The build embeds the
file; nothing is read at run time.

File layout (all bytes):
  "SGM6", symbol count K, language count L, the space symbol, the symbol of
  a space after a sentence's end, letter count F of the trigram, 3 reserved
  256 bytes: the symbol of each byte
  256 bytes: the trigram letter of each byte (F - 1 for every non-letter)
  K bytes: flags of each symbol (1 ends a sentence, 2 Cyrillic letter, 4 Latin,
           8 Cyrillic letter of another language, 16 a sign that joins words
           in names, code and tables: digit, punctuation)
  K bytes: the symbol of each symbol's small letter (itself where it has no case)
  per language: 2 bytes of name, K*K costs (row: previous symbol),
                K costs of a text's first symbol where the text starts
                inside a word (after a letter, on average over the letters),
                F*F*F signed extra costs (first, second, next letter),
                F*F*F signed extra costs at a word's start (its first two
                letters, then the next letter or F - 1 for its end)
"""
import math
import sys
from pathlib import Path

import corpus

SPACE, PUNCT, DIGIT, LATIN, OTHER, FOREIGN = range(6)
CLASSES = 6
LOWER = "абвгдежзийклмнопрстуфхцчшщъыьэюяёіїєґ"
UPPER = LOWER.upper()
FOREIGN_LETTERS = "ђѓљњќћџўјѕ"
# How often a letter of another language stands where a small letter might:
# rare, but read as a letter. Chosen on the development texts
# (bench/guess_mixed.py --development --outside): from 1 in 500 to 1 in 4,000,
# file names whose capital another table turns into such a letter ("Њашина")
# are converted more often, and text in those languages is still refused; at
# 1 in 8,000 a Serbian piece that starts with ј is converted as "А".
FOREIGN_SHARE = 1 / 4000
# Marks common in prose, each its own symbol: the letters they stand beside tell
# a right text from one whose capitals came out as quotes or dashes. So are the
# single quotes ‘ ’: the texts hardly write them but as the Ukrainian
# apostrophe, and among the signs of code they would be as likely as "=".
MARKS = ".,!?-:;\"'()«»–—“”„…№‘’"
# A space after a sentence's end is a symbol of its own: a capital is likely
# after it, and unlikely after other spaces.
SENTENCE_SPACE = CLASSES + 2 * len(LOWER) + len(MARKS)
SENTENCE_ENDS = ".!?…"
QUOTES = "«»„“”\""
SYMBOLS = SENTENCE_SPACE + 1
PUNCTUATION = set("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") | set("«»–—“”„‘’…№")
MAX_COST = 255  # eighths of a bit: about 32 bits


def symbol_of_char(ch):
    if ch in LOWER:
        return CLASSES + LOWER.index(ch)
    if ch in UPPER:
        return CLASSES + len(LOWER) + UPPER.index(ch)
    if ch in MARKS:
        return CLASSES + 2 * len(LOWER) + MARKS.index(ch)
    if ch.lower() in FOREIGN_LETTERS:
        return FOREIGN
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
SMALL_SYMBOLS = {symbol_of_char(ch) for ch in LOWER}
CAPITAL_SYMBOLS = {symbol_of_char(ch) for ch in UPPER}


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
    flags[FOREIGN] |= 8
    for symbol in [DIGIT, PUNCT] + [symbol_of_char(ch) for ch in MARKS]:
        flags[symbol] |= 16
    return flags


def small_letters():
    """The symbol of each symbol's small letter."""
    small = list(range(SYMBOLS))
    for ch in UPPER:
        small[symbol_of_char(ch)] = symbol_of_char(ch.lower())
    return small


# Quotes by the side of a word they stand on: an opening one before a word,
# a closing one after it; " and “ serve as either, and count as all do.
OPENING_QUOTES = "«„"
CLOSING_QUOTES = "»”"


def quote_family(ch):
    """The quotes that stand where `ch` does."""
    for side in (OPENING_QUOTES, CLOSING_QUOTES):
        if ch in side:
            return list(side)
    return list(QUOTES)


def pool_quotes(pairs):
    """Each kind of double quote also counts as the quotes of its side do on
    average: how often „ or “ stands in a text is a matter of habit, not of
    language, but a word follows an opening one and a space a closing one."""
    rows, columns = {}, {}
    for ch in QUOTES:
        family = [symbol_of_char(q) for q in quote_family(ch)]
        rows[ch] = [sum(pairs[f][j] for f in family) / len(family) for j in range(SYMBOLS)]
        columns[ch] = [sum(pairs[i][f] for f in family) / len(family) for i in range(SYMBOLS)]
    for ch in QUOTES:
        f = symbol_of_char(ch)
        for j in range(SYMBOLS):
            pairs[f][j] += rows[ch][j]
        for i in range(SYMBOLS):
            pairs[i][f] += columns[ch][i]


def add_foreign(pairs):
    """Counts for the letters of other languages, which the texts lack: each
    as a small letter FOREIGN_SHARE times as often."""
    small = [symbol_of_char(ch) for ch in LOWER]
    for i in range(SYMBOLS):
        pairs[i][FOREIGN] = FOREIGN_SHARE * sum(pairs[i][s] for s in small)
    for j in range(SYMBOLS):
        pairs[FOREIGN][j] = FOREIGN_SHARE * sum(pairs[s][j] for s in small)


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
    pool_quotes(pairs)
    add_foreign(pairs)
    return pairs, chars


# A capital right after a small letter: the texts have a few, but in a garbled
# reading it is the commonest sign of a wrong table, so it costs at least this
# much, unless the texts write that pair often, as units do ("КиБ", "МіБ", "кБ").
CAPITAL_AFTER_SMALL_BITS = 24
CAPITAL_AFTER_SMALL_SEEN = 5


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
            cost = share - math.log2(p)
            rare = pairs[i][j] < CAPITAL_AFTER_SMALL_SEEN
            if i in SMALL_SYMBOLS and j in CAPITAL_SYMBOLS and rare:
                cost = max(cost, CAPITAL_AFTER_SMALL_BITS)
            row.append(min(MAX_COST, round(cost * 8)))
        rows.append(row)
    return rows


def after_a_letter(rows):
    """The cost of each symbol after a letter, on average over how often each
    letter occurs (what the bigram settles to): for a text that starts inside
    a word."""
    members = [max(1, n) for n in (byte_symbols().count(j) for j in range(SYMBOLS))]
    chances = []
    for row in rows:
        p = [members[j] * 2 ** (-row[j] / 8) for j in range(SYMBOLS)]
        chances.append([x / sum(p) for x in p])
    share = [1 / SYMBOLS] * SYMBOLS
    for _ in range(64):
        share = [sum(share[i] * chances[i][j] for i in range(SYMBOLS)) for j in range(SYMBOLS)]
    flags = symbol_flags()
    letters = [i for i in range(SYMBOLS) if flags[i] & (2 | 4 | 8)]
    total = sum(share[i] for i in letters)
    after = [sum(share[i] * chances[i][j] for i in letters) / total for j in range(SYMBOLS)]
    return [min(MAX_COST, max(0, round(-8 * math.log2(after[j] / members[j])))) for j in range(SYMBOLS)]


FOLDED = len(LOWER) + 1  # the letters without case and one class for the rest
TRIGRAM_WEIGHT = 5  # how many letter triples the bigram is worth in each context
WORD_START_WEIGHT = 5  # how many word starts the trigram is worth in each context


def folded_of_char(ch):
    ch = ch.lower()
    return LOWER.index(ch) if ch in LOWER else FOLDED - 1


def byte_folded():
    return [folded_of_char(bytes([b]).decode("cp1251", errors="replace")) for b in range(256)]


def signed_costs(values):
    return bytes(max(-128, min(127, v)) & 0xFF for v in values)


def trigram(texts):
    """The trigram's probability of each letter given two, smoothed towards the bigram."""
    f = FOLDED
    triples = [0] * (f * f * f)
    pairs = [0] * (f * f)
    for text in texts:
        a = b = f - 1
        for ch in text:
            c = folded_of_char(ch)
            triples[(a * f + b) * f + c] += 1
            pairs[b * f + c] += 1
            a, b = b, c
    single = [sum(pairs[b * f + c] for b in range(f)) for c in range(f)]
    total = sum(single)
    background = [(n + 1) / (total + f) for n in single]
    bigram = []
    for b in range(f):
        row = sum(pairs[b * f:(b + 1) * f])
        bigram.append([(pairs[b * f + c] + f * background[c]) / (row + f) for c in range(f)])
    probability = []
    for a in range(f):
        for b in range(f):
            context = sum(triples[(a * f + b) * f:(a * f + b + 1) * f])
            for c in range(f):
                p = (triples[(a * f + b) * f + c] + TRIGRAM_WEIGHT * bigram[b][c]) / (context + TRIGRAM_WEIGHT)
                probability.append(p)
    return bigram, probability


def trigram_extra(bigram, probability):
    """Signed cost of the next letter given two, less its cost given one."""
    f = FOLDED
    return signed_costs(round((math.log2(bigram[i // f % f][i % f]) - math.log2(p)) * 8)
                        for i, p in enumerate(probability))


def word_start_extra(texts, probability):
    """Signed cost of a word's third character given that the word starts with
    the two letters before it, less the trigram's cost of it."""
    f = FOLDED
    starts = [0] * (f * f * f)
    for text in texts:
        letters = [f - 1] + [folded_of_char(ch) for ch in text] + [f - 1]
        for i in range(1, len(letters) - 2):
            if letters[i - 1] == f - 1 and letters[i] != f - 1 and letters[i + 1] != f - 1:
                starts[(letters[i] * f + letters[i + 1]) * f + letters[i + 2]] += 1
    extra = [0] * (f * f * f)
    for context in range(f * f):
        row = starts[context * f:(context + 1) * f]
        if not any(row):
            continue  # no word starts so: the trigram alone
        for c in range(f):
            base = probability[context * f + c]
            p = (row[c] + WORD_START_WEIGHT * base) / (sum(row) + WORD_START_WEIGHT)
            extra[context * f + c] = round((math.log2(base) - math.log2(p)) * 8)
    return signed_costs(extra)


def main():
    args = sys.argv[1:]
    development = "--development" in args
    args = [a for a in args if a != "--development"]
    out = Path(args[0]) if args else Path(__file__).resolve().parent / "cyrillic.model"
    if development:
        russian = [text for text, kept in corpus.russian_development() if not kept]
    else:
        russian = [text for text, held_out in corpus.russian_sayings() if not held_out]
        russian += [text for text, held_out in corpus.russian_messages() if not held_out]
    if development:
        ukrainian = [text for text, kept in corpus.ukrainian_development() if not kept]
    else:
        ukrainian = list(corpus.ukrainian_messages())
    blob = bytearray(b"SGM6" + bytes([SYMBOLS, 2, SPACE, SENTENCE_SPACE, FOLDED, 0, 0, 0]))
    blob += bytes(byte_symbols()) + bytes(byte_folded()) + bytes(symbol_flags())
    blob += bytes(small_letters())
    for name, texts in (("ru", russian), ("uk", ukrainian)):
        pairs, chars = count(texts)
        blob += name.encode()
        rows = costs(pairs)
        for row in rows:
            blob += bytes(row)
        blob += bytes(after_a_letter(rows))
        bigram, probability = trigram(texts)
        blob += trigram_extra(bigram, probability)
        blob += word_start_extra(texts, probability)
        print(f"{name}: {len(texts)} texts, {chars} characters", file=sys.stderr)
    out.write_bytes(bytes(blob))
    print(f"wrote {out}: {len(blob)} bytes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
