#!/usr/bin/env python3
"""Checks of the Debian packaging against the rest of the tree that need no package build.

  version TREE CMAKE_VERSION GAME  the game's one version: CMake's project version, what GAME
                                   --version prints, the newest AppStream release, the manual
                                   page's header and the newest debian/changelog entry agree
  dependencies TREE                debian/control's Build-Depends and the zarvo package's own
                                   Depends are, with build-essential, the packages
                                   scripts/install-deps installs for building and playing
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def check_version(tree, cmake_version, game):
    found = {"CMakeLists.txt project()": cmake_version}
    printed = subprocess.run([game, "--version"], capture_output=True, text=True, check=True).stdout
    match = re.match(r"zarvo (\S+)\n", printed)
    if not match:
        fail(f"{game} --version printed {printed!r}, not \"zarvo <version>\"")
    found["zarvo --version"] = match.group(1)
    metainfo = ElementTree.parse(tree / "data/io.github.zarvo.zarvo.metainfo.xml")
    releases = metainfo.findall("releases/release")
    if not releases:
        fail("the metainfo has no release")
    # AppStream lists the newest release first.
    found["the metainfo's newest release"] = releases[0].get("version")
    header = (tree / "docs/zarvo.6").read_text().splitlines()[0]
    match = re.match(r'\.TH ZARVO 6 "[^"]*" "Zarvo ([^"]+)"', header)
    if not match:
        fail(f"docs/zarvo.6 begins with {header!r}, not '.TH ZARVO 6 \"<date>\" \"Zarvo <version>\"'")
    found["the manual page"] = match.group(1)
    first = (tree / "debian/changelog").read_text().splitlines()[0]
    match = re.match(r"zarvo \(([^)]+)\) ", first)
    if not match:
        fail(f"debian/changelog begins with {first!r}, not \"zarvo (<version>) ...\"")
    found["debian/changelog"] = match.group(1)
    if len(set(found.values())) != 1:
        fail("the versions differ: " + "; ".join(f"{where} says {v}" for where, v in found.items()))
    print(f"version {cmake_version} everywhere: " + ", ".join(found))


def control_paragraphs(text):
    """debian/control as a list of {field: value}, comments left out, continuations joined."""
    paragraphs = [{}]
    field = None
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if paragraphs[-1]:
                paragraphs.append({})
            field = None
        elif line[0] in " \t":
            paragraphs[-1][field] += " " + line.strip()
        else:
            field, _, value = line.partition(":")
            paragraphs[-1][field] = value.strip()
    return [p for p in paragraphs if p]


def package_names(value):
    """The package names of a relationship field, alternatives each, versions and substitutions left out."""
    names = set()
    for item in re.split(r"[,|]", value):
        item = item.strip()
        if item and not item.startswith("${"):
            names.add(re.split(r"[\s(\[<]", item, maxsplit=1)[0])
    return names


def check_dependencies(tree):
    script = (tree / "scripts/install-deps").read_text()
    match = re.search(r"^play=\((.*?)^\)", script, re.S | re.M)
    if not match:
        fail("scripts/install-deps has no play=( ... ) list to compare with")
    play = set(re.sub(r"#.*", "", match.group(1)).split())

    source, *binaries = control_paragraphs((tree / "debian/control").read_text())
    build = package_names(source.get("Build-Depends", "")) - {"debhelper-compat"}
    game = next((p for p in binaries if p.get("Package") == "zarvo"), None)
    if game is None:
        fail("debian/control has no zarvo package")
    run = package_names(game.get("Depends", "")) - {"zarvo-data"}

    problems = []
    if missing := sorted(play - build - run - {"build-essential"}):
        problems.append(f"scripts/install-deps installs {', '.join(missing)}, which debian/control does not "
                        "name: a build dependency goes into Build-Depends, one the game needs at run time "
                        "into the zarvo package's Depends")
    if extra := sorted((build | run) - play):
        problems.append(f"debian/control names {', '.join(extra)}, which scripts/install-deps does not install")
    if both := sorted(build & run):
        problems.append(f"debian/control has {', '.join(both)} in both Build-Depends and Depends")
    if problems:
        fail("; ".join(problems))
    print(f"debian/control and scripts/install-deps agree: {len(build)} to build, {len(run)} at run time")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "version":
        check_version(Path(sys.argv[2]), sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 3 and sys.argv[1] == "dependencies":
        check_dependencies(Path(sys.argv[2]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
