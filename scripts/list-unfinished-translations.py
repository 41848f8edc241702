#!/usr/bin/env python3
"""Lists the messages of a Qt .ts file that have no finished translation; exits 1 when there are any."""
import sys
import xml.etree.ElementTree as ET

path = sys.argv[1]
root = ET.parse(path).getroot()
missing = []
for context in root.iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        unfinished = translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete")
        if translation is not None and translation.get("type") in ("vanished", "obsolete"):
            continue
        if unfinished or not (translation.text or message.get("numerus")):
            missing.append((name, message.findtext("source")))
for name, source in missing:
    print(f"{path}: {name}: {source!r}")
if missing:
    print(f"{path}: {len(missing)} text(s) without a finished translation", file=sys.stderr)
sys.exit(1 if missing else 0)
