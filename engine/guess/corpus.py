# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts the guessing model learns from and is measured on.

Russian: the sayings of the fortunes-ru package, one text per saying, and the
translated messages of the installed programs (the ru .mo files).
Ukrainian: the translated messages of the installed programs (the uk .mo files).
A saying belongs to the held-out set by a hash of its text, a program's
Russian messages by a hash of its file's name (all of them or none, so that
measuring never meets a phrase the training saw in another message), so
training and measuring never share one, and the split is the same on every
machine. Of the Russian texts trained on, a quarter (a saying by its hash, a
program's messages by its file's) is the development part, and so is a
quarter of the Ukrainian programs' messages: a model trained without them
(train_model.py --development) measures settings on them
(bench/guess_development.py), so that the held-out texts stay unseen.
"""
import glob
import re
import struct
import zlib
from pathlib import Path

FORTUNES = "/usr/share/games/fortunes/ru"
MESSAGES = "/usr/share/locale/{}/LC_MESSAGES"
HELD_OUT_ONE_IN = 5  # one saying in five is kept for measuring
MESSAGES_HELD_OUT_ONE_IN = 2  # and one program's messages in two
DEVELOPMENT_ONE_IN = 4  # of the others, one in four is the development part


def _sayings(path):
    text = Path(path).read_text(encoding="utf-8", errors="replace")
    for saying in text.split("\n%\n"):
        lines = [line for line in saying.splitlines() if line.strip() and line.strip() != "%"]
        # The attribution line ("-- Author") is a name, not prose.
        lines = [line for line in lines if not line.strip().startswith("--")]
        saying = " ".join(" ".join(lines).split())
        if saying:
            yield saying


def russian_sayings():
    """Every distinct saying as (text, held_out)."""
    seen = set()
    for path in sorted(glob.glob(FORTUNES + "/*.u8")):
        for saying in _sayings(path):
            if saying in seen:
                continue
            seen.add(saying)
            held_out = zlib.crc32(saying.encode("utf-8")) % HELD_OUT_ONE_IN == 0
            yield saying, held_out


def _mo_strings(path):
    data = Path(path).read_bytes()
    if len(data) < 28:
        return
    order = "<" if data[:4] == b"\xde\x12\x04\x95" else ">"
    _, _, count, _, translations = struct.unpack(order + "5I", data[:20])
    for i in range(count):
        length, offset = struct.unpack(order + "2I", data[translations + 8 * i:translations + 8 * i + 8])
        for text in data[offset:offset + length].split(b"\0"):
            yield text.decode("utf-8", errors="replace")


def _messages(language):
    """(file, text) of a language's translations, format directives and
    accelerator marks dropped."""
    for path in sorted(glob.glob(MESSAGES.format(language) + "/*.mo")):
        for text in _mo_strings(path):
            text = re.sub(r"%[-+ #0-9.*lhqjzt]*[a-zA-Z%]|[_&](?=\w)", "", text)
            text = " ".join(text.split())
            if re.search("[А-Яа-яІіЇїЄєҐґ]", text):
                yield Path(path).name, text


def russian_messages():
    """Every Russian translation as (text, held_out)."""
    for name, text in _messages("ru"):
        yield text, zlib.crc32(name.encode()) % MESSAGES_HELD_OUT_ONE_IN == 0


def _development(key, held_out_one_in):
    # The hash's other digits than the held-out split's.
    return zlib.crc32(key.encode()) // held_out_one_in % DEVELOPMENT_ONE_IN == 0


def russian_development():
    """The Russian texts trained on, as (text, in the development part)."""
    for text, held_out in russian_sayings():
        if not held_out:
            yield text, _development(text, HELD_OUT_ONE_IN)
    for name, text in _messages("ru"):
        if zlib.crc32(name.encode()) % MESSAGES_HELD_OUT_ONE_IN:
            yield text, _development(name, MESSAGES_HELD_OUT_ONE_IN)


def ukrainian_messages():
    """The Ukrainian translations."""
    for _, text in _messages("uk"):
        yield text


def ukrainian_development():
    """The Ukrainian translations, as (text, in the development part)."""
    for name, text in _messages("uk"):
        yield text, zlib.crc32(name.encode()) % DEVELOPMENT_ONE_IN == 0
