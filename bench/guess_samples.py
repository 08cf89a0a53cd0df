# SPDX-License-Identifier: GPL-3.0-or-later
"""Texts and samples for bench/guess_accuracy.py.

Held-out corpora (none of them is in the model's training texts, see
engine/guess/corpus.py): the Russian translations of the programs whose .mo
files the training leaves out, Russian and Ukrainian manual pages
(/usr/share/man/ru, uk),
and, as before, the fifth of the fortunes-ru sayings the training leaves out
(the thresholds were tuned on those, so it is no longer a fair measure).
Outside the model: Bulgarian, Belarusian, Serbian and Macedonian
translations. Not Cyrillic at all: Latin prose, Western and Central European,
Turkish, Japanese, Chinese and Korean translations in their 8-bit and
multi-byte sets and in UTF-8, random bytes and pieces of programs.
"""
import glob
import gzip
import html.parser
import random
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "engine" / "guess"))
import corpus  # noqa: E402

# iconv's name and Python's codec of each set the tables convert from.
ENCODINGS = {"KOI8-R": "koi8_r", "KOI8-U": "koi8_u", "CP866": "cp866",
             "ISO-8859-5": "iso8859_5", "MACCYRILLIC": "mac_cyrillic", "CP1251": "cp1251"}
# The sets each corpus is measured in: those that hold its letters.
CORPUS_ENCODINGS = {
    "ru": list(ENCODINGS),
    "uk": ["KOI8-U", "ISO-8859-5", "MACCYRILLIC", "CP1251"],
}
CYRILLIC = re.compile("[\u0400-\u04ff]")
DIRECTIVE = re.compile(r"%[-+ #0-9.*lhqjzt$]*[a-zA-Z%]|\$\{?\w+\}?|[_&](?=\w)|\\[nt]")
EMPTY_QUOTES = re.compile(r"„“|«»|»«|“”|‚‘|\"\"|''|‘’|\(\)")


def iconv(data, source, target):
    run = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return run.stdout if run.returncode == 0 else None


def _clean(text):
    text = DIRECTIVE.sub("", text)
    text = EMPTY_QUOTES.sub("", text)
    return " ".join(text.split())


def mo_texts(language):
    """The translations of one language, as separate texts."""
    texts = []
    for path in sorted(glob.glob(f"/usr/share/locale/{language}/LC_MESSAGES/*.mo")):
        for text in corpus._mo_strings(path):
            text = _clean(text)
            if len(text) > 1:
                texts.append(text)
    return texts


def man_texts(language):
    """The paragraphs of a language's manual pages that are mostly Cyrillic."""
    texts = []
    for path in sorted(glob.glob(f"/usr/share/man/{language}/man*/*.gz")):
        source = gzip.open(path).read()
        run = subprocess.run(["groff", "-k", "-Tutf8", "-man", "-P-c", "-P-b", "-P-u"],
                             input=source, capture_output=True)
        page = run.stdout.decode("utf-8", errors="replace")
        for paragraph in re.split(r"\n\s*\n", page):
            text = " ".join(paragraph.split())
            if _mostly_cyrillic(text):
                texts.append(text)
    return texts


def _mostly_cyrillic(text):
    letters = [ch for ch in text if ch.isalpha()]
    return bool(letters) and 2 * sum(1 for ch in letters if CYRILLIC.match(ch)) >= len(letters)


class _HtmlText(html.parser.HTMLParser):
    """The text of a page, a paragraph break at each block."""
    BLOCKS = {"p", "div", "li", "dt", "dd", "td", "tr", "br", "pre", "h1", "h2", "h3", "h4", "title"}

    def __init__(self):
        super().__init__()
        self.parts, self.hidden = [], 0

    def handle_starttag(self, tag, attrs):
        self.hidden += tag in ("script", "style")
        if tag in self.BLOCKS:
            self.parts.append("\n\n")

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.hidden:
            self.hidden -= 1

    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)


# Debian's Russian documentation: never trained on, and not among the
# corpora bench/guess_accuracy.py reports, so bench/guess_development.py may
# choose settings on it (Debian packages maint-guide-ru,
# developers-reference-ru, aptitude-doc-ru).
RUSSIAN_DOCUMENTATION = ["/usr/share/doc/maint-guide-ru/html/*.html",
                         "/usr/share/developers-reference/ru/*.html",
                         "/usr/share/doc/aptitude/html/ru/*.html"]
# Ukrainian documentation, never trained on either (Debian package
# ubuntu-packaging-guide-html-uk): the Ukrainian texts trained on are program
# messages only, and so is the Ukrainian development part.
UKRAINIAN_DOCUMENTATION = ["/usr/share/doc/ubuntu-packaging-guide-html-uk/*.html"]


def documentation_texts(patterns=RUSSIAN_DOCUMENTATION):
    """The paragraphs of the documentation (Debian's Russian by default) that
    are mostly Cyrillic."""
    texts = []
    for pattern in patterns:
        for path in sorted(glob.glob(pattern)):
            page = _HtmlText()
            page.feed(Path(path).read_text(encoding="utf-8", errors="replace"))
            for paragraph in re.split(r"\n\s*\n", "".join(page.parts)):
                text = " ".join(paragraph.split())
                if _mostly_cyrillic(text):
                    texts.append(text)
    return texts


def held_out_corpora():
    """name -> (language, text) of the measured corpora."""
    fortunes = " ".join(text for text, held in corpus.russian_sayings() if held)
    return {
        "ru .mo": ("ru", " ".join(_clean(t) for t, held in corpus.russian_messages() if held)),
        "ru man": ("ru", " ".join(man_texts("ru"))),
        "uk man": ("uk", " ".join(man_texts("uk"))),
        "fortunes (tuned on)": ("ru", fortunes),
    }


def encodable(text, codec):
    try:
        text.encode(codec)
        return True
    except UnicodeEncodeError:
        return False


def pieces(rng, text, length, count, codecs):
    """Pieces of `length` characters with a Cyrillic letter, that each codec holds."""
    found = []
    for _ in range(count * 200):
        if len(found) == count:
            break
        at = rng.randrange(len(text) - length)
        piece = text[at:at + length]
        if CYRILLIC.search(piece) and all(encodable(piece, codec) for codec in codecs):
            found.append(piece)
    return found


def outside_samples(rng, lengths, count):
    """(language, length, iconv set, piece) of languages the model does not know,
    each piece in every set that holds it."""
    samples = []
    for language in ("bg", "be", "sr", "mk"):
        text = " ".join(t for t in mo_texts(language) if CYRILLIC.search(t))
        for length in lengths:
            for piece in pieces(rng, text, length, count, ["cp1251"]):
                for charset, codec in ENCODINGS.items():
                    if encodable(piece, codec):
                        samples.append((language, length, charset, piece))
    return samples


# Languages written in Latin letters or other scripts, and sets they are kept in.
FOREIGN_SETS = [("en", "ASCII"), ("fr", "ISO-8859-1"), ("de", "CP1252"), ("es", "ISO-8859-15"),
                ("cs", "ISO-8859-2"), ("pl", "CP1250"), ("hu", "ISO-8859-2"), ("tr", "ISO-8859-9"),
                ("ja", "EUC-JP"), ("ja", "SHIFT_JIS"), ("zh_CN", "GBK"), ("zh_TW", "BIG5"),
                ("ko", "EUC-KR"), ("fr", "UTF-8"), ("ja", "UTF-8"), ("zh_CN", "UTF-8")]
LATIN_PROSE = "/usr/share/common-licenses/GPL-3"


def not_cyrillic_samples(rng, length, count):
    """(what, bytes) that no table makes Russian or Ukrainian text."""
    samples = []
    prose = " ".join(Path(LATIN_PROSE).read_text().split())
    for _ in range(count):
        at = rng.randrange(len(prose) - length)
        samples.append(("Latin prose", prose[at:at + length].encode()))
    for language, charset in FOREIGN_SETS:
        if language == "en":
            continue
        text = " ".join(t for t in mo_texts(language) if not CYRILLIC.search(t))
        codec = {"ISO-8859-1": "latin_1", "ISO-8859-15": "iso8859_15", "CP1252": "cp1252",
                 "ISO-8859-2": "iso8859_2", "CP1250": "cp1250", "ISO-8859-9": "iso8859_9",
                 "EUC-JP": "euc_jp", "SHIFT_JIS": "shift_jis", "GBK": "gbk", "BIG5": "big5",
                 "EUC-KR": "euc_kr", "UTF-8": "utf-8"}[charset]
        got = 0
        while got < count and text:
            at = rng.randrange(max(1, len(text) - length))
            data = text[at:at + length * 2].encode(codec, errors="ignore")[:length]
            if any(b >= 0x80 for b in data):
                samples.append((f"{language} in {charset}", data))
                got += 1
    for _ in range(count):
        samples.append(("random bytes", bytes(rng.randrange(256) for _ in range(length))))
    programs = sorted(p for p in glob.glob("/usr/bin/*") if Path(p).is_file())
    for _ in range(count):
        data = Path(rng.choice(programs)).read_bytes()
        at = rng.randrange(max(1, len(data) - length))
        samples.append(("pieces of programs", data[at:at + length]))
    return samples


def random_generator(seed):
    return random.Random(seed)


def _words(text):
    return [w for w in re.findall(r"[\u0400-\u04ff]+", text) if len(w) > 1]


def mixed_samples(rng, corpora, count):
    """(kind, language, text) of Cyrillic words among Latin text, digits and
    marks: file names, C code with comments, CSV rows, mail headers, lines of
    a Latin text that name something in Cyrillic."""
    samples = []
    for language in ("ru", "uk"):
        text = " ".join(t for lang, t in corpora.values() if lang == language)
        words = _words(text)

        def phrase(n):
            return " ".join(rng.choice(words) for _ in range(n))

        for _ in range(count):
            year, n = rng.randrange(1990, 2030), rng.randrange(1, 999)
            samples += [
                ("file name", language, f"{rng.choice(words).capitalize()}_{year}."
                                        f"{rng.choice(['doc', 'txt', 'pdf', 'xlsx'])}"),
                ("file name", language, f"{rng.choice(words)}-{rng.choice(words)}_{n:03}.odt"),
                ("C code", language, f"    int count = {n}; // {phrase(rng.randrange(2, 7))}\n"
                                     f"    /* {phrase(rng.randrange(3, 8))} */\n"
                                     f"    return read_block(fd, buf, {n});\n"),
                ("CSV", language, "".join(f"{i};{rng.choice(words).capitalize()};"
                                          f"{rng.choice(words)} {rng.choice(words)};{n * i}\r\n"
                                          for i in range(1, 4))),
                ("mail header", language, f"Subject: Re: {phrase(rng.randrange(2, 6))}\r\n"
                                          f"From: {rng.choice(words).capitalize()} "
                                          f"<user{n}@example.org>\r\n"),
                ("Latin line", language, f"See the {rng.choice(words)} section of "
                                         f"/usr/share/doc/package{n}/README for the "
                                         f"{rng.choice(words)} option.\n"),
            ]
    return samples


def mixed_samples_by_kind(rng, corpora, count):
    """The mixed samples in every set their language is written in, by kind:
    kind -> [(bytes, text, set)]."""
    by_kind = {}
    for kind, language, text in mixed_samples(rng, corpora, count):
        for charset in CORPUS_ENCODINGS[language]:
            try:
                sample = text.encode(ENCODINGS[charset])
            except UnicodeEncodeError:
                continue
            by_kind.setdefault(kind, []).append((sample, text, charset))
    return by_kind
