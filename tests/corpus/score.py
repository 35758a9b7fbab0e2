#!/usr/bin/env python3
"""Scores the modern form's reading of real description files against a hand-made answer key.

Runs the built program on each corpus folder named in the key (expected.jsonl beside this
script), matches every record to its expectation by the record's path ending in the file's
name, and counts the fields it gets right. A measure, not a gate: the exit status is 0 unless
--at-least is given and the total falls below it. Exit 77 means there was nothing to score.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

# The fields compared for every main description file, in the order they are reported.
FIELDS = [
    "title", "author", "email", "released", "iwad", "maps_claimed", "engine",
    "description_head", "description_tail", "credits", "bugs", "editors", "buildtime",
    "charset",
]
# The one field of a companion file: that it is attached to its add-on, not listed alone.
COMPANION = "companion_not_listed"
BOOLEANS = {"credits", "bugs", "editors", "buildtime"}
SKIP = 77


def collapse(text):
    return " ".join(text.split())


def given(value):
    """Whether a record's field holds something: text, a true flag, a list with entries."""
    if isinstance(value, str):
        return collapse(value) != ""
    if isinstance(value, (list, dict)):
        return len(value) > 0
    return bool(value)


def record_value(record, key):
    """The record's answer for one field of the key, a missing key read as null/false/[]."""
    if key in ("description_head", "description_tail"):
        if key in record:
            return None if record[key] is None else collapse(record[key])
        text = record.get("description")
        if not isinstance(text, str) or collapse(text) == "":
            return None
        text = collapse(text)
        return (text[:40] if key == "description_head" else text[-40:]).strip()
    value = record.get(key)
    if key in BOOLEANS:
        return given(value)
    if key == "maps_claimed":
        return sorted(value) if isinstance(value, list) else []
    if isinstance(value, str):
        value = collapse(value)
        return value if value else None
    return value


def expected_value(entry, key):
    value = entry.get(key)
    if key == "maps_claimed":
        return sorted(value or [])
    if key in BOOLEANS:
        return bool(value)
    if isinstance(value, str):
        return collapse(value)
    return value


def read_records(wadroll, folder):
    """The program's JSON lines for one folder, or raises with what went wrong."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "records.jsonl")
        try:
            run = subprocess.run([wadroll, folder, "--format", "jsonl", "-o", out],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        except OSError as error:
            raise RuntimeError("cannot run %s: %s" % (wadroll, error))
        if not os.path.exists(out):
            raise RuntimeError("%s wrote no catalogue (exit %d): %s"
                               % (wadroll, run.returncode, run.stderr.strip()))
        with open(out, encoding="utf-8") as lines:
            return [json.loads(line) for line in lines if line.strip()]


def find_record(records, name):
    for record in records:
        path = str(record.get("path") or "").replace("\\", "/")
        if path == name or path.endswith("/" + name):
            return record
    return None


def score(expectations, records_by_corpus):
    """Per-field tallies and the list of wrong fields, from the key and the records."""
    tally = {key: [0, 0] for key in FIELDS + [COMPANION]}
    wrong = []
    for entry in expectations:
        records = records_by_corpus.get(entry["corpus"])
        if records is None:
            continue
        record = find_record(records, entry["file"])
        label = "%s/%s" % (entry["corpus"], entry["file"])
        if entry.get("companion_of"):
            tally[COMPANION][1] += 1
            if record is None:
                tally[COMPANION][0] += 1
            else:
                wrong.append((label, COMPANION, "attached to " + entry["companion_of"],
                              "listed on its own"))
            continue
        for key in FIELDS:
            tally[key][1] += 1
            want = expected_value(entry, key)
            if record is None:
                wrong.append((label, key, want, "(no record)"))
                continue
            got = record_value(record, key)
            if got == want:
                tally[key][0] += 1
            else:
                wrong.append((label, key, want, got))
    return tally, wrong


def percent(right, total):
    return 100.0 * right / total if total else 100.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wadroll", required=True, help="the built program")
    parser.add_argument("--corpus", required=True,
                        help="the folder holding the corpus folders (more/, real/)")
    parser.add_argument("--expected", default=os.path.join(here, "expected.jsonl"),
                        help="the answer key, one JSON object a line")
    parser.add_argument("--at-least", type=float, metavar="P",
                        help="exit 1 when the total is below P per cent")
    parser.add_argument("--quiet", action="store_true", help="leave out the wrong fields")
    args = parser.parse_args()

    with open(args.expected, encoding="utf-8") as lines:
        expectations = [json.loads(line) for line in lines if line.strip()]
    records_by_corpus = {}
    for corpus in sorted({entry["corpus"] for entry in expectations}):
        folder = os.path.join(args.corpus, corpus)
        if not os.path.isdir(folder):
            print("no corpus folder %s: its files are not scored" % folder)
            continue
        try:
            records_by_corpus[corpus] = read_records(args.wadroll, folder)
        except RuntimeError as error:
            print(error)
            return 2
    if not records_by_corpus:
        print("skipped: no corpus folder under %s" % args.corpus)
        return SKIP

    tally, wrong = score(expectations, records_by_corpus)
    files = sum(1 for entry in expectations if entry["corpus"] in records_by_corpus)
    print("corpus %s: %d files checked" % (", ".join(sorted(records_by_corpus)), files))
    for key in FIELDS + [COMPANION]:
        right, total = tally[key]
        if total:
            print("  %-22s %4d of %4d (%5.1f %%)" % (key, right, total, percent(right, total)))
    right = sum(r for r, _ in tally.values())
    total = sum(t for _, t in tally.values())
    print("fields right: %d of %d (%.1f %%)" % (right, total, percent(right, total)))
    if not args.quiet and wrong:
        print("\nwrong fields (file, key, expected, got):")
        for label, key, want, got in wrong:
            print("  %s  %s  expected %s  got %s"
                  % (label, key, json.dumps(want, ensure_ascii=False),
                     got if got == "(no record)" else json.dumps(got, ensure_ascii=False)))
    if args.at_least is not None and percent(right, total) < args.at_least:
        print("below %.1f %%" % args.at_least)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
