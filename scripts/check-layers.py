#!/usr/bin/env python3
"""Fails when an #include crosses a layer the wrong way.

Every source folder belongs to a layer; a layer may include its own headers
and those of the layers it uses (docs/architecture.md). Qt headers belong in
platform/qt and the cwm_* window, dialog and application classes; SDL and
FluidSynth in platform/audio. Tests, benchmarks and fuzz targets may use
everything and are not read.

With --libs BUILD it also reads the built libraries of the layers (nm): no
library may use a symbol that only a library of a layer above defines, which
catches a call upwards that a declaration of its own hid from the include
check.

Usage: check-layers.py [ROOT] [--libs BUILD]   (ROOT defaults to the repository)
"""

import os
import re
import subprocess
import sys

# Layer -> the layers it uses directly (what those use comes with them). The
# cwm_* files of a layer may use platform/qt besides.
USES = {
    "common": [],
    "resources": [],
    "format": ["common"],
    "platform/core": ["common"],
    "platform/audio": ["platform/core"],
    "platform/qt": ["platform/core"],
    "game/core": ["platform/core"],
    "game/media": ["game/core", "platform/audio", "format"],
    "game/data": ["game/media"],
    "game/creatures": ["game/data"],
    "game/process": ["game/creatures"],
    "game/screens": ["game/process", "resources"],
    "game/app": ["game/screens"],
    "editor/core": ["format"],
    "editor/app": ["editor/core", "platform/audio"],
    "tools": ["game/app", "editor/app"],
    "content/tools": ["format"],
    "content/levels": ["common"],
    "resources/icons": ["common"],
    "resources/assoc": ["editor/app"],
}

# Folders (relative to ROOT) and the layer of the files in them; the longest
# matching prefix wins.
FOLDERS = {
    "common": "common",
    "resources": "resources",
    "resources/icons": "resources/icons",
    "resources/assoc": "resources/assoc",
    "format": "format",
    "platform/core": "platform/core",
    "platform/audio": "platform/audio",
    "platform/qt": "platform/qt",
    "game/core": "game/core",
    "game/media": "game/media",
    "game/data": "game/data",
    "game/creatures": "game/creatures",
    "game/process": "game/process",
    "game/screens": "game/screens",
    "game/app": "game/app",
    "editor": "editor/app",
    "editor/document": "editor/core",
    "editor/compilers": "editor/core",
    "tools": "tools",
    "content/tools": "content/tools",
    "content/levels": "content/levels",
}

# The static library of each layer, as CMakeLists.txt defines them.
LIBRARIES = {
    "zcommon": "common",
    "zformat": "format",
    "zplatform_core": "platform/core",
    "zplatform_audio": "platform/audio",
    "zplatform_audio_silent": "platform/audio",
    "zplatform_qt": "platform/qt",
    "zgame_core": "game/core",
    "zgame_media": "game/media",
    "zgame_data": "game/data",
    "zgame_creatures": "game/creatures",
    "zgame_process": "game/process",
    "zgame_screens": "game/screens",
    "zgame": "game/app",
    "zeditor_core": "editor/core",
    "zeditor_app": "editor/app",
}

SKIPPED = ("tests", "bench", "fuzz", "run", "scripts", "docs")

# System headers that only some layers may include: a pattern of the header
# name and the layers (plus, with cwm, the cwm_* files anywhere) that may.
RESTRICTED = [
    ("Qt", re.compile(r"^Q[A-Za-z]*(/|$)|^Qt"), {"platform/qt"}, True),
    ("SDL", re.compile(r"^SDL"), {"platform/audio"}, False),
    ("FluidSynth", re.compile(r"^fluidsynth"), {"platform/audio"}, False),
]

# Includes known to cross, each with the change that removes it. A listed
# include that is gone is reported so that the entry goes too.
KNOWN: set = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def closure():
    reach = {}

    def visit(layer, seen):
        for used in USES[layer]:
            if used not in seen:
                seen.add(used)
                visit(used, seen)
        return seen

    for layer in USES:
        reach[layer] = visit(layer, {layer})
    return reach


def layer_of(rel):
    best = None
    for prefix, layer in FOLDERS.items():
        if rel == prefix or rel.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best[1] if best else None


def source_files(root):
    """The sources git knows of (tracked, or new and not ignored); in a folder
    outside git, every source below it but the build folders."""
    listed = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True)
    if listed.returncode == 0 and os.path.exists(os.path.join(root, ".git")):
        names = listed.stdout.splitlines()
    else:
        names = []
        for top, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith("build")]
            names += [os.path.relpath(os.path.join(top, f), root) for f in files]
    for name in names:
        name = name.replace(os.sep, "/")
        if name.endswith((".h", ".cpp", ".hpp", ".cc")) and name.split("/")[0] not in SKIPPED:
            yield name


def check(root):
    reach = closure()
    problems = []
    known_seen = set()
    for rel in sorted(source_files(root)):
        folder = rel.rsplit("/", 1)[0] if "/" in rel else ""
        layer = layer_of(rel)
        if layer is None:
            problems.append(f"{rel}: the folder {folder or '.'} has no layer (docs/architecture.md)")
            continue
        cwm = os.path.basename(rel).startswith("cwm_")
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{rel}:{number}"
                if kind == "<":
                    for what, pattern, layers, cwm_ok in RESTRICTED:
                        if pattern.search(name) and layer not in layers and not (cwm_ok and cwm):
                            problems.append(f"{where}: {what} header <{name}> outside {', '.join(sorted(layers))}"
                                            + (" and the cwm_* files" if cwm_ok else ""))
                    continue
                local = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
                target = local if os.path.exists(os.path.join(root, local)) else name
                used = layer_of(target)
                if used is None:
                    continue  # a generated or system header
                allowed = reach[layer] | (reach["platform/qt"] if cwm else set())
                if used not in allowed and (rel, target) in KNOWN:
                    known_seen.add((rel, target))
                elif used not in allowed:
                    problems.append(f"{where}: {layer} may not include {target} ({used})"
                                    + (" outside the cwm_* files" if used == "platform/qt" else ""))
    for rel, target in sorted(KNOWN - known_seen):
        if os.path.exists(os.path.join(root, rel)):
                print(f"note: {rel} no longer includes {target}; its entry in KNOWN can go")
    return problems


def symbols(archive, defined):
    args = ["nm", "-C", "-g", "--defined-only" if defined else "--undefined-only", archive]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if defined and len(parts) == 3 and parts[1] in "TDBR":
            names.add(parts[2])
        elif not defined and len(parts) == 2 and parts[0] == "U":
            names.add(parts[1])
    return names


def check_libraries(build):
    reach = closure()
    found = {}
    for top, _, files in os.walk(build):
        for f in files:
            name = f[3:-2] if f.startswith("lib") and f.endswith(".a") else None
            if name in LIBRARIES and name not in found:
                found[name] = os.path.join(top, f)
    defined = {lib: symbols(path, True) for lib, path in found.items()}
    problems = []
    for lib, path in sorted(found.items()):
        layer = LIBRARIES[lib]
        needed = symbols(path, False)
        for other, names in sorted(defined.items()):
            if LIBRARIES[other] in reach[layer]:
                continue
            for name in sorted(needed & names):
                problems.append(f"{lib}: uses {name} of {other} ({LIBRARIES[other]})")
    return problems


def main():
    args = sys.argv[1:]
    build = None
    if "--libs" in args:
        i = args.index("--libs")
        build = os.path.abspath(args[i + 1])
        del args[i : i + 2]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    if build:
        problems += check_libraries(build)
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} use(s) cross a layer the wrong way")
        return 1
    print("layer check: every include" + (" and every library" if build else "") + " keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
