#!/usr/bin/env python3
"""Writes a preference store for a scripted run: seed_store.py STORE_FILE SEED_JSON, where the JSON
object maps keys to integers, numbers or texts (the store's own three kinds)."""
import json
import os
import sqlite3
import sys


def main():
    store, seed = sys.argv[1], sys.argv[2]
    with open(seed, encoding="utf-8") as f:
        entries = json.load(f)
    os.makedirs(os.path.dirname(os.path.abspath(store)), exist_ok=True)
    db = sqlite3.connect(store)
    db.execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
               " WITHOUT ROWID")
    for key, value in entries.items():
        if key.startswith("#"):
            continue
        kind = "int" if isinstance(value, (int, bool)) else "float" if isinstance(value, float) else "text"
        db.execute("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?, ?, ?)", (key, kind, value))
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
