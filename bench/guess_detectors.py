# SPDX-License-Identifier: GPL-3.0-or-later
"""The other detectors that bench/guess_accuracy.py compares with, each run on
many sample files at once: uchardet, enca, and Debian's python3-chardet and
python3-charset-normalizer (run by the system's Python, where apt puts them).
Each returns the charset it names for each file, or "" for none.
"""
import codecs
import shutil
import subprocess

from guess_samples import iconv

SYSTEM_PYTHON = "/usr/bin/python3"
_PYTHON_DETECT = r"""
import sys
kind = sys.argv[1]
if kind == "chardet":
    import chardet
    detect = lambda data: chardet.detect(data)["encoding"]
else:
    import charset_normalizer
    def detect(data):
        best = charset_normalizer.from_bytes(data).best()
        return best.encoding if best else None
for path in sys.stdin.read().split("\n"):
    if path:
        print(detect(open(path, "rb").read()) or "")
"""
BATCH = 200


def _by_file(command, paths):
    names = []
    for at in range(0, len(paths), BATCH):
        batch = [str(p) for p in paths[at:at + BATCH]]
        run = subprocess.run(command + batch, capture_output=True, text=True)
        found = {}
        for line in run.stdout.splitlines():
            path, _, name = line.rpartition(": ")
            found[path] = name.strip()
        names += [found.get(p, "") for p in batch]
    return names


def _python(kind, paths):
    run = subprocess.run([SYSTEM_PYTHON, "-c", _PYTHON_DETECT, kind],
                         input="\n".join(str(p) for p in paths), capture_output=True, text=True)
    names = run.stdout.split("\n")
    return [names[i] if i < len(names) else "" for i in range(len(paths))]


def available():
    """The detectors this machine has, by name."""
    found = {}
    if shutil.which("uchardet"):
        found["uchardet"] = lambda paths, language: _by_file(["uchardet"], paths)
    if shutil.which("enca"):
        found["enca"] = lambda paths, language: _by_file(
            ["enca", "-L", {"ru": "russian", "uk": "ukrainian"}[language], "-i"], paths)
    for kind, module in (("chardet", "chardet"), ("charset-normalizer", "charset_normalizer")):
        check = subprocess.run([SYSTEM_PYTHON, "-c", f"import {module}"], capture_output=True)
        if check.returncode == 0:
            found[kind] = lambda paths, language, kind=kind: _python(kind, paths)
    return found


def decodes_to(data, name, expected_cp1251):
    """Whether reading `data` as the charset `name` gives the expected text."""
    if not name or name.lower() in ("unknown", "binary", "???", "none"):
        return False
    got = iconv(data, name, "CP1251")
    if got is None:
        try:
            got = data.decode(codecs.lookup(name).name).encode("cp1251")
        except (LookupError, UnicodeError):
            return False
    return got == expected_cp1251
