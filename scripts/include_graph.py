#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the engine's include graph between its folders and checks it.

Each arrow is "folder -> folder it includes from", with the number of
includes. Fails (status 1) when a folder includes from one that its library
is not built on (engine/CMakeLists.txt), or when the arrows make a circle.
Usage: include_graph.py [ENGINE_DIR]
"""
import os
import re
import sys
from collections import Counter

engine = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "engine")
cmake = open(os.path.join(engine, "CMakeLists.txt")).read()

declared = {}
for name, body in re.findall(r"sorvel_engine_library\((\w+)(.*?)SOURCES", cmake, re.S):
    on = re.search(r"\bON\b(.*)", body, re.S)
    declared[name] = set(on.group(1).split()) if on else set()


def reachable(folder):
    seen, todo = set(), list(declared[folder])
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(declared.get(f, ()))
    return seen


arrows = Counter()
problems = []
for folder in sorted(declared):
    for file in sorted(os.listdir(os.path.join(engine, folder))):
        if not file.endswith((".h", ".cpp", ".cpp.in")):
            continue
        for line in open(os.path.join(engine, folder, file), encoding="utf-8"):
            m = re.match(r'#include "(\w+)/', line)
            if not m:
                continue
            target = m.group(1)
            if target == folder:
                continue
            arrows[(folder, target)] += 1
            if target not in reachable(folder):
                problems.append(f"{folder}/{file} includes from {target}/, which {folder} is not built on")

for (a, b), n in sorted(arrows.items()):
    print(f"{a} -> {b}  ({n})")

# A circle among the declared libraries would also be a circle of arrows.
for folder in declared:
    if folder in reachable(folder):
        problems.append(f"{folder} is built on itself through a circle")

for p in problems:
    print("error:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
