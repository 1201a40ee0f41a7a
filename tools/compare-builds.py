#!/usr/bin/python3
"""Usage: compare-builds.py FOLDER_A FOLDER_B

Compares the artifacts of two release builds (tools/release.sh) byte for byte. For each one that
differs it says where: the first differing offset and, in an executable, the section that holds
it; in a .deb or a ZIP, the members that differ. diffoscope, where installed, then shows what.
Exits 1 when anything differs."""

import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import zipfile


def first_difference(a, b):
    for offset, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return offset
    return min(len(a), len(b))


def section_at(path, offset):
    """The section of an ELF or PE file that holds the file offset, per objdump."""
    headers = subprocess.run(["objdump", "-h", path], capture_output=True, text=True).stdout
    for name, size, start in re.findall(
            r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)", headers, re.M):
        # A section without contents in the file (.bss) has the offset 0.
        if 0 < int(start, 16) <= offset < int(start, 16) + int(size, 16):
            return name
    return "the headers" if offset < 4096 else "no section"


def ar_members(data):
    members, position = {}, 8  # after "!<arch>\n"
    while position + 60 <= len(data):
        name = data[position:position + 16].decode().strip().rstrip("/")
        size = int(data[position + 48:position + 58])
        members[name] = data[position + 60:position + 60 + size]
        position += 60 + size + size % 2
    return members


def zip_members(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return {info.filename: (info.date_time, archive.read(info)) for info in archive.infolist()}


def where(path, a, b):
    if path.endswith(".deb"):
        members = ar_members(a), ar_members(b)
    elif path.endswith(".zip"):
        members = zip_members(a), zip_members(b)
    else:
        offset = first_difference(a, b)
        return [f"first at offset {offset:#x}, in {section_at(path, offset)}"]
    names = sorted(set(members[0]) | set(members[1]))
    return [f"member {name}" for name in names if members[0].get(name) != members[1].get(name)]


def main(first, second):
    names = sorted(set(os.listdir(first)) | set(os.listdir(second)))
    differing = 0
    for name in names:
        paths = os.path.join(first, name), os.path.join(second, name)
        if not all(os.path.isfile(path) for path in paths):
            print(f"{name}: only in one build")
            differing += 1
            continue
        a, b = (open(path, "rb").read() for path in paths)
        if a == b:
            print(f"{name}: identical, {len(a)} bytes, sha256 {hashlib.sha256(a).hexdigest()}")
            continue
        differing += 1
        print(f"{name}: DIFFERS ({len(a)} and {len(b)} bytes)")
        for place in where(paths[0], a, b):
            print(f"    {place}")
        if shutil.which("diffoscope"):
            subprocess.run(["diffoscope", "--max-report-size", "200000", *paths])
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
