#!/usr/bin/env python3
"""Fails when a file includes something its layer may not see.

What a file includes is what the compiler itself reads: every source and
header of src/, tools/, bench/, server/ and tests/ is preprocessed with its
own build flags (`-E -H`), and the files the compiler opened directly are
its includes. So every spelling of an include counts (indented, `#  include`,
`"../city/X.h"`, `<city/X.h>`), and so do SDL and curl headers, which only
the platform folders may include.

    scripts/check-layers.py [--build DIR] [--root DIR]
    scripts/check-layers.py --links BUILT_DIR [--root DIR]

DIR is a configured build directory (its compile_commands.json gives the
flags); without one the flags are the repository's include folders alone.
With --links the objects of a built tree are read instead: a symbol that a
layer's code uses but only a layer above it defines (a definition placed in
the wrong layer) fails the check.
"""
import argparse
import atexit
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The one table of allowed arrows: a layer and the layers it may include
# (itself included). The core is engine .. wiring; the platform folders sit
# above it; tools, benchmarks and tests on top.
CORE = ["engine", "scene", "rules", "save", "flow", "battle", "overworld", "hub", "city",
        "hero", "inventory", "companions", "activities", "online", "wiring"]
BELOW_FEATURES = ["engine", "scene", "rules", "save", "flow", "battle", "overworld", "hub"]
FEATURES = ["hero", "inventory", "companions", "activities", "online"]
ARROWS = {
    "engine": ["engine"],
    "scene": ["engine", "scene"],
    "rules": ["engine", "rules"],
    "save": ["engine", "rules", "save"],
    "flow": ["engine", "scene", "rules", "save", "flow"],
    "battle": ["engine", "scene", "rules", "save", "flow", "battle"],
    "overworld": ["engine", "scene", "rules", "save", "flow", "battle", "overworld"],
    "hub": BELOW_FEATURES,
    # The city hosts features through the hub; no feature folder sees the city.
    "city": BELOW_FEATURES + ["city"],
    **{f: BELOW_FEATURES + [f] for f in FEATURES},
    "wiring": BELOW_FEATURES + ["city"] + FEATURES + ["wiring"],
    # Platform code, each behind the interfaces of the core.
    "render": BELOW_FEATURES + ["city", "render", "sdl"],
    "audio": ["engine", "scene", "audio", "sdl"],
    "net": ["engine", "online", "net", "curl"],
    "app": CORE + ["render", "audio", "net", "app", "sdl", "curl"],
    "server": ["engine", "online", "server"],
    "tools": CORE + ["render", "audio", "net", "app", "tools", "sdl", "curl"],
    "bench": CORE + ["render", "audio", "net", "app", "server", "bench", "sdl", "curl"],
    "tests": CORE + ["render", "audio", "net", "app", "server", "tools", "tests", "sdl", "curl"],
}
# Headers a layer may see but some of its files may not: a feature screen is
# built with the narrow context of the hub, never the whole game (the online
# protocol client, which is no screen, holds the game).
NARROWER = {
    "src/flow/Game.h": (FEATURES, {"src/online/OnlineClient.cpp"}),
}
# Screens never ask for a save themselves: the rule that changed a saved
# structure says so (rules/RecordChanges.h), the save layer writes.
SCREENS = ["hub", "city"] + FEATURES
SAVE_WRITER = re.compile(r"\bbaocunshujv_(?:info|daojulan|zhuangbeilan|renwu)\b")
CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
TOPS = ["src", "tools", "bench", "server", "tests"]
SKIP = ("tests/e2e-web/", "tests/fuzz/corpus/", "node_modules/")


def layer_of(path, root):
    """The layer of a file the compiler read, or None for one no rule names."""
    if not os.path.isabs(path):
        path = os.path.normpath(os.path.join(root, path))
    rel = os.path.relpath(path, root)
    if not rel.startswith(".."):
        parts = rel.split(os.sep)
        if parts[0] == "src" and len(parts) > 2:
            return parts[1]
        if parts[0] in ("tools", "bench", "server", "tests"):
            return parts[0]
        return None
    if "/SDL2/" in path:
        return "sdl"
    if "/curl/" in path:
        return "curl"
    return None


def save_writer_calls(path):
    """Lines of a file's code (comments and texts left out) naming a save writer."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code = CODE_NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    return [code.count("\n", 0, m.start()) + 1 for m in SAVE_WRITER.finditer(code)]


def sources(root):
    out = []
    for top in TOPS:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(base, root) + "/"
            if any(s in rel for s in SKIP):
                dirs[:] = []
                continue
            for f in files:
                if f.endswith((".cpp", ".h")):
                    out.append(os.path.join(base, f))
    return sorted(out)


def flags_by_file(build, root):
    """Each compiled file's flags (includes, defines, standard) from the build."""
    flags = {}
    path = os.path.join(build, "compile_commands.json") if build else ""
    if path and os.path.exists(path):
        with open(path) as f:
            for entry in json.load(f):
                args = entry.get("arguments") or shlex.split(entry["command"])
                keep, i = [], 1
                while i < len(args):
                    a = args[i]
                    if a in ("-I", "-isystem", "-D", "-include"):
                        keep += [a, args[i + 1]]
                        i += 2
                        continue
                    if a.startswith(("-I", "-D", "-std=", "-isystem")):
                        keep.append(a)
                    i += 1
                flags[os.path.normpath(entry["file"])] = keep
    return flags


def fallback_flags(root, flags):
    """Flags for a file the build does not compile (a header, a benchmark):
    every include folder any compiled file uses, and the repository's own."""
    seen, out = set(), ["-std=c++20", "-I" + os.path.join(root, "src"),
                        "-I" + os.path.join(root, "tests"), "-I" + root]
    for keep in flags.values():
        i = 0
        while i < len(keep):
            a = keep[i]
            pair = [a, keep[i + 1]] if a in ("-I", "-isystem") else [a]
            i += len(pair)
            if pair[0].startswith(("-I", "-isystem")) and tuple(pair) not in seen:
                seen.add(tuple(pair))
                out += pair
    return out


# The browser's own headers are not on every machine: a file of the page is
# read against empty stand-ins of them (what it includes of ours still counts).
BROWSER_HEADERS = ("emscripten",)
STUBS = tempfile.mkdtemp(prefix="check-layers-")
atexit.register(shutil.rmtree, STUBS, True)


def direct_includes(path, args):
    """The files the compiler opened straight from `path` (depth one of -H)."""
    lang = ["-x", "c++"] if path.endswith(".h") else []
    for _ in range(8):
        cmd = ["c++", "-E", "-H", "-o", os.devnull, *lang, *args, "-idirafter", STUBS, path]
        run = subprocess.run(cmd, capture_output=True, text=True)
        missing = re.search(r"fatal error: ([^:\s]+): No such file", run.stderr)
        if run.returncode != 0 and missing and missing.group(1).startswith(BROWSER_HEADERS):
            stub = os.path.join(STUBS, missing.group(1))
            os.makedirs(os.path.dirname(stub), exist_ok=True)
            open(stub, "a").close()
            continue
        break
    out = [line[2:].strip() for line in run.stderr.splitlines() if line.startswith(". ")]
    return out, run.returncode != 0, run.stderr


def symbols(obj):
    """The symbols an object file defines (strongly) and the ones it needs."""
    run = subprocess.run(["nm", "-P", obj], capture_output=True, text=True)
    defined, needed = set(), set()
    for line in run.stdout.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            needed.add(name)
        elif kind in "TDBR":  # not weak (inline functions, templates) nor local
            defined.add(name)
    return defined, needed


def check_links(build, root):
    """A definition in the wrong layer: a symbol a layer's objects need that only
    a layer it may not see defines. Reads the objects of a built tree."""
    objects = {}
    for base, _, files in os.walk(build):
        for f in files:
            if not f.endswith(".cpp.o"):
                continue
            path = os.path.join(base, f)
            rel = path.split(".dir" + os.sep, 1)[-1][: -len(".o")]
            if not rel.startswith("src" + os.sep) or not os.path.exists(os.path.join(root, rel)):
                continue  # tests, tools, or a source that is gone
            layer = rel.split(os.sep)[1]
            if layer in ARROWS:
                objects.setdefault(layer, []).append((rel, path))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        read = {(layer, rel): pool.submit(symbols, path)
                for layer, objs in objects.items() for rel, path in objs}
    defined_in = {}
    for (layer, _), future in read.items():
        for name in future.result()[0]:
            defined_in.setdefault(name, set()).add(layer)
    problems = []
    for (layer, rel), future in sorted(read.items()):
        for name in sorted(future.result()[1]):
            where = defined_in.get(name)
            if where and not where & set(ARROWS[layer]):
                demangled = subprocess.run(["c++filt", name], capture_output=True,
                                           text=True).stdout.strip()
                problems.append(f"check-layers: {rel} uses {demangled}, defined in "
                                f"{', '.join(sorted(where))}/, which {layer}/ may not see")
    return problems, sum(len(v) for v in objects.values())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="")
    ap.add_argument("--links", default="", help="a built tree: check its objects' definitions")
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    if a.links:
        problems, count = check_links(os.path.abspath(a.links), root)
        for p in problems:
            print(p)
        if problems:
            return 1
        print(f"check-layers: every symbol {count} objects use is defined where they may see it")
        return 0
    flags = flags_by_file(a.build, root)
    fallback = fallback_flags(root, flags)
    files = sources(root)

    def check(path):
        layer = layer_of(path, root)
        rel = os.path.relpath(path, root)
        if layer not in ARROWS:
            return [f"check-layers: {rel} is in no layer (add {os.path.dirname(rel)} "
                    "to scripts/check-layers.py)"]
        includes, failed, err = direct_includes(path, flags.get(os.path.normpath(path), fallback))
        if failed:
            return [f"check-layers: {rel} could not be read by the compiler:\n{err.strip()}"]
        bad = []
        if layer in SCREENS:
            for line in save_writer_calls(path):
                bad.append(f"check-layers: {rel}:{line} calls a save writer (baocunshujv_*); "
                           "a screen calls the rule that changed the record, which marks it")
        for inc in includes:
            relInc = os.path.relpath(os.path.normpath(os.path.join(root, inc)), root)
            if relInc in NARROWER:
                layers, allowed = NARROWER[relInc]
                if layer in layers and rel not in allowed:
                    bad.append(f"check-layers: {rel} includes {relInc}, which {layer}/ screens "
                               "may not see (they are built with hub/FeatureContext.h)")
                    continue
            target = layer_of(inc, root)
            if target is None or target in ARROWS[layer]:
                continue
            what = {"sdl": "an SDL header", "curl": "a curl header"}.get(target, f"{target}/")
            shown = os.path.relpath(inc, root) if target not in ("sdl", "curl") else inc
            bad.append(f"check-layers: {rel} includes {what} ({shown}), which {layer}/ may not see")
        return bad

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        problems = [p for found in pool.map(check, files) for p in found]
    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"check-layers: every include of {len(files)} files points down or sideways")
    return 0


if __name__ == "__main__":
    sys.exit(main())
