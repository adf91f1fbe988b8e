#!/usr/bin/env bash
# What a packager reads besides the game: the MIT licence at the root, a copyright file in
# Debian's machine-readable form (MIT for our own work, the OFL for the fonts), AppStream
# metainfo that validates and names the launcher entry, and a manual page that lists every
# flag the executable's --help lists.
# Usage: package_docs.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
source_dir=$(cd "$here/../.." && pwd)
"$binary" --help >"$work/help" 2>"$log" || fail "--help exited with $?"
SOURCE=$source_dir HELP=$work/help python3 - >>"$log" 2>&1 <<'PY' || fail "package documents"
import glob, os, re, xml.etree.ElementTree as ET
src = os.environ["SOURCE"]
read = lambda p: open(os.path.join(src, p), encoding="utf-8").read()

assert read("LICENSE").startswith("MIT License\n"), "LICENSE is not the MIT licence"
assert "Permission is hereby granted, free of charge" in read("LICENSE")

# Debian copyright format 1.0: paragraphs of fields; every licence a Files paragraph names
# has its text, there or in a License paragraph of its own.
paragraphs = []
for block in read("packaging/copyright").strip().split("\n\n"):
    fields, name = {}, None
    for line in block.split("\n"):
        if line.startswith(" "):
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            assert name and _ and name not in fields, f"bad copyright line: {line!r}"
            fields[name] = value.strip()
    paragraphs.append(fields)
header, *rest = paragraphs
assert header["Format"] == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", header
files = [p for p in rest if "Files" in p]
texts = {p["License"].split("\n")[0]: p for p in rest if "Files" not in p}
by_glob = {}
for p in files:
    assert p.get("Copyright"), p
    short = p["License"].split("\n")[0]
    assert "\n" in p["License"] or short in texts, f"no text for licence {short}"
    by_glob[p["Files"]] = short
assert by_glob.get("*") in ("Expat", "MIT"), f"our own files are under {by_glob.get('*')}"
assert "Permission is hereby granted" in texts.get(by_glob["*"], {}).get("License", ""), "no MIT text"
fonts = [g for g, short in by_glob.items() if short == "OFL-1.1"]
assert fonts, "no paragraph puts the fonts under the OFL"
for ttf in glob.glob(os.path.join(src, "assets/fonts/*.ttf")):
    rel = os.path.relpath(ttf, src)
    assert any(glob.fnmatch.fnmatch(rel, g) for g in fonts), f"{rel} is not under the OFL"

# The metainfo points at the launcher entry we ship and says the same licences.
metainfo = glob.glob(os.path.join(src, "packaging/*.metainfo.xml"))
assert len(metainfo) == 1, metainfo
root = ET.parse(metainfo[0]).getroot()
assert os.path.basename(metainfo[0]) == root.findtext("id") + ".metainfo.xml"
assert os.path.exists(os.path.join(src, "packaging", root.findtext("launchable")))
assert root.findtext("project_license") == "MIT AND OFL-1.1"

# Every flag of --help (and -h) has its entry in the manual page.
flags = set(re.findall(r"^  (--[a-z-]+)", open(os.environ["HELP"]).read(), re.M))
assert {"--help", "--version", "--headless"} <= flags, flags
page = read("packaging/quirnel.6").replace("\\-", "-")
entries = set(re.findall(r"^\.B[IR]? (--[a-z-]+)", page, re.M))
assert flags <= entries, f"the manual page lacks {sorted(flags - entries)}"
print(f"licence, copyright, metainfo and {len(flags)} flags in the manual page hold")
PY
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$source_dir"/packaging/*.metainfo.xml >>"$log" 2>&1 || fail "appstreamcli validate"
fi
echo "PASS: $(grep '^licence' "$log")"
