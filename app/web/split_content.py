#!/usr/bin/env python3
"""Splits the built content folder for the page: what the start and the menu need is preloaded,
every other scene (and each file only such scenes name, like a tile's ground) is fetched when it
is first loaded.

split_content.py CONTENT_DIR PRELOAD_DIR REMOTE_DIR START_SCENE...

PRELOAD_DIR gets the content with an empty stand-in for each fetched file and the list the game
reads (remote-files.json); REMOTE_DIR gets the fetched files, served beside the page.
"""
import json
import os
import shutil
import sys

LIST_FILE = "remote-files.json"
# The content builder's own files, never part of the game's content.
BUILDER_FILES = (".a", ".cmake", ".ninja")


def content_files(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d != "CMakeFiles")
        for name in sorted(files):
            if name.endswith(BUILDER_FILES) or name.startswith("trayek_content") or name == LIST_FILE:
                continue
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def strings_in(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, list):
        for v in value:
            strings_in(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            strings_in(v, out)
    return out


def named_files(path, files):
    with open(path, encoding="utf-8") as f:
        return strings_in(json.load(f), set()) & files


def place(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: split_content.py CONTENT_DIR PRELOAD_DIR REMOTE_DIR START_SCENE...")
    content, preload, remote, starts = sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:])
    files = content_files(content)
    names = set(files)
    scenes = {f[len("scenes/"):-len(".json")]: f for f in files
              if f.startswith("scenes/") and f.endswith(".json") and f.count("/") == 1}
    missing = starts - scenes.keys()
    if missing:
        sys.exit(f"split_content: no start scene {', '.join(sorted(missing))} in {content}/scenes")
    # Files the preloaded part names stay preloaded, whoever else names them.
    kept = set()
    for f in files:
        if f.endswith(".json") and (f.startswith("templates/") or f in {scenes[s] for s in starts}):
            kept |= named_files(os.path.join(content, f), names)
    fetched = {}
    for scene, f in sorted(scenes.items()):
        if scene in starts:
            continue
        extra = sorted(n for n in named_files(os.path.join(content, f), names)
                       if n not in kept and not n.startswith(("scenes/", "templates/")))
        fetched[scene] = [f] + extra
    remote_files = {f for group in fetched.values() for f in group}

    for d in (preload, remote):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    for f in files:
        source = os.path.join(content, f)
        if f in remote_files:
            place(source, os.path.join(remote, f))
            os.makedirs(os.path.dirname(os.path.join(preload, f)), exist_ok=True)
            open(os.path.join(preload, f), "wb").close()
        else:
            place(source, os.path.join(preload, f))
    listing = {"scenes": {scene: [{"file": f, "size": os.path.getsize(os.path.join(content, f))}
                                  for f in group] for scene, group in fetched.items()}}
    with open(os.path.join(preload, LIST_FILE), "w", encoding="utf-8") as out:
        json.dump(listing, out, indent=1, sort_keys=True)
    preloaded = sum(os.path.getsize(os.path.join(content, f)) for f in files if f not in remote_files)
    later = sum(os.path.getsize(os.path.join(content, f)) for f in remote_files)
    print(f"split_content: {preloaded} bytes preloaded, {later} bytes in {len(fetched)} scenes "
          "fetched when loaded")


if __name__ == "__main__":
    main()
