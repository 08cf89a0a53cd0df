# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs sorvel-recode --guess and --auto on many samples at once, for
bench/guess_accuracy.py, and applies the ready-made tables itself, so that a
guess is judged by what its first candidate makes of the sample (whatever
the lines of --guess show besides its name)."""
import os
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

TABLES_DIR = Path(__file__).resolve().parent.parent / "examples" / "tables"
WORKERS = min(6, os.cpu_count() or 1)


def load_table(path):
    data = Path(path).read_bytes()
    lines = data.split(b"\r\n")
    count = int(lines[0].split(b" ", 1)[0])
    table = list(range(256))
    for line in lines[1:1 + count]:
        table[line[0]] = line[1]
    return bytes(table)


class Tables:
    """The ready-made tables, by name."""

    def __init__(self):
        # The tables into UTF-8 give several bytes a byte and are no candidates of the guess.
        self.maps = {p.stem: load_table(p) for p in sorted(TABLES_DIR.glob("*.txt"))
                     if not p.stem.endswith("_to_utf-8")}

    def apply(self, chain, data):
        for name in chain.split(","):
            if name != "-":
                data = data.translate(self.maps[name])
        return data


class Tool:
    def __init__(self, path):
        self.path = path
        self.folder = tempfile.TemporaryDirectory()
        self.count = 0
        self.tables = Tables()

    def file(self, data):
        self.count += 1
        path = Path(self.folder.name) / f"s{self.count}"
        path.write_bytes(data)
        return path

    def files(self, samples):
        return [self.file(data) for data in samples]

    def remove(self, paths):
        """Sample files no longer needed: a long run makes some 100,000."""
        for path in paths:
            path.unlink()

    def _guess_one(self, args):
        path, options = args
        run = subprocess.run([self.path, "--guess", *options, str(path)], capture_output=True)
        top = run.stdout.split(b"\n", 1)[0].split(b"\t")
        return top[0].decode().split(" = ")[0] if run.returncode == 0 and top[0] else ""

    def top_names(self, paths, *options):
        """The name of the first candidate of --guess for each file."""
        with ThreadPoolExecutor(WORKERS) as pool:
            return list(pool.map(self._guess_one, [(p, options) for p in paths]))

    def top_results(self, samples, *options):
        """What the first candidate makes of each sample."""
        paths = self.files(samples)
        names = self.top_names(paths, *options)
        self.remove(paths)
        return [self.tables.apply(name, data) if name else None
                for name, data in zip(names, samples)]

    def _auto_one(self, args):
        path, options = args
        out = Path(str(path) + ".out")
        run = subprocess.run([self.path, "--auto", *options, "-o", str(out), str(path)],
                             capture_output=True)
        result = out.read_bytes() if out.exists() else None
        if out.exists():
            out.unlink()
        return run.returncode, result, run.stderr.decode(errors="replace")

    def auto(self, samples, *options, paths=None):
        """(status, output or None, standard error) of --auto for each sample."""
        paths = paths if paths is not None else self.files(samples)
        with ThreadPoolExecutor(WORKERS) as pool:
            return list(pool.map(self._auto_one, [(p, options) for p in paths]))


# Of --auto runs (status, output, error): right, refused and wrong against the expected outputs.
def auto_counts(results, expected):
    right = sum(s == 0 and out == e for (s, out, _), e in zip(results, expected))
    refused = sum(s == 1 and out is None for s, out, _ in results)
    return right, refused, len(results) - right - refused
