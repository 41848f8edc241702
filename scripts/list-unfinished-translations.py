#!/usr/bin/env python3
"""Lists the messages of a Qt .ts file that have no usable translation and exits 1 when there are any:
no finished translation, a placeholder (%1, %2, ...) missing or added, or an accelerator (&) lost or
doubled."""
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(\d+)")


def accelerators(text):
    return len(re.findall(r"&(?!&)[^\s;]", text.replace("&&", "")))


def problem(source, translation):
    if translation is None or translation.get("type") == "unfinished" or not (translation.text or "").strip():
        return "no finished translation"
    text = translation.text
    if sorted(set(PLACEHOLDER.findall(source))) != sorted(set(PLACEHOLDER.findall(text))):
        return "placeholders differ"
    if accelerators(source) != accelerators(text):
        return "accelerators differ"
    return None


path = sys.argv[1]
root = ET.parse(path).getroot()
missing = []
for context in root.iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is not None and translation.get("type") in ("vanished", "obsolete"):
            continue
        source = message.findtext("source") or ""
        reason = problem(source, translation)
        if reason:
            missing.append((name, source, reason))
for name, source, reason in missing:
    print(f"{path}: {name}: {source!r}: {reason}")
if missing:
    print(f"{path}: {len(missing)} text(s) without a usable translation", file=sys.stderr)
sys.exit(1 if missing else 0)
