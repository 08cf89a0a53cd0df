# SPDX-License-Identifier: GPL-3.0-or-later
"""--auto on whole files of 64 KiB to 64 MiB, for bench/guess_accuracy.py:
held-out text from a random place on (repeated where the corpus is shorter),
in lines, in each set that holds its letters, with and without --depth 2."""
import guess_samples as gs

SIZES = [(64 << 10) + 1, 256 << 10, 4 << 20, 64 << 20]


def _text(corpora, language):
    text = " ".join(t for lang, t in corpora.values() if lang == language)
    codecs = [gs.ENCODINGS[c] for c in gs.CORPUS_ENCODINGS[language]]
    kept = "".join(ch if all(gs.encodable(ch, c) for c in codecs) and ch != "€" else "?"
                   for ch in set(text))
    table = str.maketrans("".join(set(text)), kept)
    words = text.translate(table).split(" ")
    return "".join(w + ("\n" if i % 12 == 11 else " ") for i, w in enumerate(words))


def whole_files(tool, corpora, rng, quick=False):
    print("## --auto on whole files\n")
    print("| language | size | set | depth | files | right | refused | wrong | refusals |")
    print("|---|---|---|---|---|---|---|---|---|")
    for language in ("ru", "uk"):
        text = _text({k: v for k, v in corpora.items() if "tuned" not in k}, language)
        for size in SIZES[:2] if quick else SIZES:
            files = 1 if quick else (2 if size > (4 << 20) else 5)
            contents = []
            for _ in range(files):
                at = rng.randrange(len(text))
                content = (text[at:] + text) * (size // len(text) + 1)
                contents.append(content[:size])
            for charset in gs.CORPUS_ENCODINGS[language]:
                codec = gs.ENCODINGS[charset]
                for depth in ("1", "2"):
                    right = refused = 0
                    reasons = set()
                    for content in contents:
                        path = tool.file(content.encode(codec))
                        status, out, err = tool.auto([None], "--depth", depth, paths=[path])[0]
                        path.unlink()
                        right += status == 0 and out == content.encode("cp1251")
                        if status == 1:
                            refused += 1
                            reasons.add(err.strip().split(": ", 2)[-1])
                    wrong = files - right - refused
                    print(f"| {language} | {size} | {charset} | {depth} | {files} | {right} | "
                          f"{refused} | {wrong} | {'; '.join(sorted(reasons))} |")
    print()
