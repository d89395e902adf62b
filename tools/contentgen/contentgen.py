#!/usr/bin/env python3
"""Writes the shipped content tables (everything but the levels) and the two language tables.

    tools/contentgen/contentgen.py            write assets/Config/Json/*.json and data/CONTENT.md
    tools/contentgen/contentgen.py --check    exit 1 when a committed file differs from what would be written

The output depends only on content_data.py, texts.py and the committed level tables (constellation names
for the constellation achievements, golden-core count for the top golden-core target), so it is
reproducible. The script refuses to write content that breaks a rule the game relies on.
"""

import argparse
import json
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

import content_data as cd
import texts

ROOT = pathlib.Path(__file__).resolve().parents[2]
JSON_DIR = ROOT / "assets" / "Config" / "Json"
CONTENT_MD = ROOT / "data" / "CONTENT.md"

PLACEHOLDER = re.compile(r"\{(\d+)(?::[^}]*)?\}")


class ContentError(Exception):
    pass


def require(cond, message):
    if not cond:
        raise ContentError(message)


def table_text(rows, class_name=None):
    """One row per line: small diffs, still valid JSON."""
    lines = [json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in rows]
    head = "{" + (f'"class_name":{json.dumps(class_name)},' if class_name is not None else "") + '"dataMaps":['
    return head + "\n" + ",\n".join(lines) + "\n]}\n"


def load_level_table(name):
    path = JSON_DIR / f"{name}.json"
    if not path.exists():
        return None
    return json.loads(path.read_text(encoding="utf-8")).get("dataMaps", [])


# --------------------------------------------------------------------------------------------------------------
# Level facts the content depends on

def constellations():
    rows = load_level_table("ConstellationConfig")
    if not rows:
        print("contentgen: ConstellationConfig.json not found, naming constellations 1 to 8 generically",
              file=sys.stderr)
        return [{"id": i, "name_EN": f"Constellation {i}", "name_CN": f"第{i}星座", "count": 15} for i in range(1, 9)]
    result = []
    for r in rows:
        ids = [p for p in r.get("levelID", "").split(",") if p.strip()]
        result.append({"id": r["id"], "name_EN": r.get("name_EN", ""), "name_CN": r.get("name_CN", ""),
                       "count": len(ids)})
    return result


def golden_core_count():
    """Big levels of the constellations (bonus levels excluded) that end in a golden core."""
    cons = load_level_table("ConstellationConfig")
    levels = load_level_table("NewLevelConfig")
    if not cons or not levels:
        return None
    regular = set()
    for c in cons:
        regular.update(int(p) for p in c.get("levelID", "").split(",") if p.strip())
    return sum(1 for lv in levels if lv.get("id") in regular and lv.get("gold_center", 0) > 0)


def golden_core_top(count):
    if count is None:
        return 15
    top = min(15, count * 3 // 5)  # most, not all: a player need not win every golden core at once
    require(top > 5, f"only {count} golden-core levels: the golden-core achievements need at least 10")
    return top - top % 5 if top >= 10 else top


# --------------------------------------------------------------------------------------------------------------
# Tables

def game_data_rows():
    ids = [c[0] for c in cd.CONSTANTS]
    require(len(ids) == len(set(ids)), "duplicate constant id")
    for cid, value, _ in cd.CONSTANTS:
        float(value)  # every constant must at least be a number
    int_ids = {"SCORE_GOOD", "SCORE_COOL", "SCORE_PREFECT", "GOLDCENTER_LEVEL", "PROPCUBE_LEVEL", "PROPCUBE_NUM",
               "GOLDARC_LEVEL", "GOLDARC_NUM", "PRICE_REPLACE", "SCORE_BULLET", "GOLD_CUBEPROP",
               "GOLD_CENTERCIRCLE", "GOLD_ARC", "BULLET_CUBEPROP", "BULLET_ARC_COLOR", "BULLET_ARC_REPLACE"}
    values = {cid: value for cid, value, _ in cd.CONSTANTS}
    require(len(values) == 31, f"expected the 31 named constants, have {len(values)}")
    for cid in int_ids:
        require(re.fullmatch(r"-?\d+", values[cid]) is not None, f"{cid} must be a plain integer")
    for cid in ("PROPCUBE_LEVEL", "GOLDARC_LEVEL"):
        require(int(values[cid]) > 0, f"{cid} must be above 0")
    for cid in values:
        if cid.endswith("_USE_TIME"):
            require(float(values[cid]) > 0, f"{cid} must be above 0")
    require(float(values["STARSCORE_3"]) > float(values["STARSCORE_2"]) > float(values["STARSCORE_1"]) > 0,
            "star percentages must fall from three stars to one")
    require(int(float(values["SUCCESS_DOUBLE"])) >= 2 and int(float(values["SIGIN_DOUBLE"])) >= 2,
            "video multipliers must be at least 2")
    return [{"id": cid, "describe": note, "value": value} for cid, value, note in cd.CONSTANTS]


def score_rows():
    require([s[0] for s in cd.SCORES] == [0, 1, 2, 3, 4, 5], "score rows 0 to 5, in order")
    return [{"id": i, "score": s, "skillbar": b} for i, s, b in cd.SCORES]


def shop_rows():
    return [{"id": i, "price": p, "name_cn": cn, "name_en": en} for i, p, cn, en in cd.SHOP_GROUPS]


def skin_rows(achievement_of_skin):
    groups = {g[0]: g[1] for g in cd.SHOP_GROUPS}
    ids = [s[0] for s in cd.SKINS]
    require(ids == list(range(1, len(ids) + 1)), "skin ids run 1, 2, 3 ... in table order")
    sign_in_skins = sign_in_skin_ids()
    rows = []
    for sid, group, (name_en, name_cn), (desc_en, desc_cn), _ in cd.SKINS:
        require(group in groups, f"skin {sid}: group {group} is not a shop group")
        ach = achievement_of_skin.get(sid, "-1")
        if groups[group] < 0:
            require(ach != "-1" or sid in sign_in_skins,
                    f"skin {sid} is on a page that is not for sale but nothing grants it")
        rows.append({
            "id": sid, "res": f"ball_{sid:02d}", "resboom": f"boom_{sid:02d}", "type": group,
            "icon": f"skin_{sid:02d}", "effect_price": 0 if sid == 1 else cd.EFFECT_PRICE[group],
            "achievement_id": ach,
            "Desc_CN": f"{name_cn}——{desc_cn}", "Desc_EN": f"{name_en}: {desc_en}",
        })
    return rows


def sign_in_skin_ids():
    result = set()
    for _, items, _, _ in cd.SIGN_IN:
        for piece in items.split(","):
            kind, value = piece.split(":")
            if kind == "1":
                result.add(int(value))
    return result


def achievement_rows(cons, gold_top):
    """Rows in list order with numeric ids; also returns skin id -> achievement id."""
    entries = []
    for typ, target, reward, grade, names, skin, desc in cd.ACHIEVEMENTS:
        if target == "GOLD_CENTER_TOP":
            target = gold_top
        entries.append((typ, target, reward, grade, names, skin, desc))
    require(len(cons) == len(cd.CONSTELLATION_REWARDS),
            f"{len(cons)} constellations but {len(cd.CONSTELLATION_REWARDS)} constellation rewards")
    at = next(i for i, e in enumerate(entries) if e[0] == cd.SIGNIN)
    for pos, c in enumerate(cons):
        reward, grade = cd.CONSTELLATION_REWARDS[pos]
        skin = cd.LAST_CONSTELLATION_SKIN if pos == len(cons) - 1 else None
        names = (f"{c['name_EN']} Cleared", f"{c['name_CN']}通关")
        desc = (f"Clear all {c['count']} levels of {c['name_EN']}", f"通过{c['name_CN']}的全部{c['count']}个关卡")
        entries.insert(at + pos, (cd.PASS_CONSTELLATION, c["id"], reward, grade, names, skin, desc))

    require(sum(1 for e in entries if e[0] == cd.ALL_FINISHED) == 1, "exactly one all-finished row")
    require(entries[-1][0] == cd.ALL_FINISHED, "the all-finished row comes last")
    reported = {cd.BULLET_NUM, cd.GOLD_GET, cd.GOLD_SPEND, cd.BULLET_SKIN, cd.SKILL_USE, cd.CUBE_KILL,
                cd.GOLD_CENTER, cd.COLOR_ARC, cd.ALL_FINISHED, cd.ALL_STAR, cd.PASS_CONSTELLATION, cd.SIGNIN}
    days = len(cd.SIGN_IN)
    crown = next(e[5] for e in entries if e[0] == cd.ALL_FINISHED)
    # skins other than 1 that can be unlocked before the all-finished row completes
    unlockable = len(cd.SKINS) - 1 - (1 if crown else 0)
    rows, skin_of = [], {}
    for n, (typ, target, reward, grade, (name_en, name_cn), skin, desc) in enumerate(entries):
        aid = str(cd.ACHIEVEMENT_FIRST_ID + n)
        require(typ in reported, f"achievement {aid}: type {typ} is never reported by the game")
        if typ == cd.SIGNIN:
            require(target <= days, f"achievement {aid}: the calendar has only {days} days")
        if typ == cd.BULLET_SKIN:
            require(target <= unlockable, f"achievement {aid}: only {unlockable} skins can be unlocked")
        if typ == cd.ALL_STAR:
            require(target <= 3 * sum(c["count"] for c in cons), f"achievement {aid}: more stars than levels give")
        if desc is None:
            desc = cd.ACH_DESC[typ]
        if skin is not None:
            require(skin not in skin_of, f"skin {skin} is unlocked by two achievements")
            skin_of[skin] = aid
        rows.append({"id": aid, "name_ch": name_cn, "desc_ch": desc[1], "name_en": name_en, "desc_en": desc[0],
                     "icon": f"achieve_lv_{grade}", "type": typ, "param": target, "reward": reward})
    return rows, skin_of


def gold_store_rows():
    rows = []
    for i, pid, num, typ, price, ptype, icon, pname, pdesc in cd.GOLD_STORE:
        rows.append({"ID": i, "productID": pid, "num": num, "type": typ, "price": price, "productType": ptype,
                     "Icon": icon, "productName": pname, "productDesc": pdesc})
    types = [r["type"] for r in rows]
    require(types.count("2") == 1 and types.count("3") == 1, "one ad row and one share row")
    require(any(r["productID"] == "1" and r["type"] == "1" for r in rows), "product 1 is a money pack")
    pids = [r["productID"] for r in rows if r["productID"] != "0"]
    require(len(pids) == len(set(pids)), "product ids are unique")
    require(all(r["productID"] == "0" for r in rows if r["type"] in ("2", "3")),
            "ad and share rows are not products")
    return rows


def daily_rows():
    skins = {s[0] for s in cd.SKINS}
    rows = []
    for n, (day, items, icon, note) in enumerate(cd.SIGN_IN):
        require(day == n + 1, "sign-in days are 1, 2, 3 ... in order")
        for piece in items.split(","):
            kind, value = piece.split(":")
            require(kind in ("0", "1") and int(value) > 0, f"day {day}: bad item {piece}")
            if kind == "1":
                require(int(value) in skins, f"day {day}: skin {value} does not exist")
        rows.append({"ID": day, "Items": items, "Icon": icon, "DailyName": str(cd.DAY_TEXT_FIRST_ID + n),
                     "Des": note})
    return rows


def guide_rows():
    ids = [g[0] for g in cd.GUIDE]
    require(ids == list(range(1, 18)), "tutorial steps 1 to 17 in order")
    pre = {g[0]: g[1] for g in cd.GUIDE}
    for step in ids:  # prerequisites must end at 0, never loop
        seen, cur = set(), step
        while cur != 0:
            require(cur not in seen and cur in pre, f"tutorial step {step}: prerequisites loop or are missing")
            seen.add(cur)
            cur = pre[cur]
    return [{"id": i, "preid": p, "note": note, "des": str(cd.GUIDE_TEXT_FIRST_ID - 1 + i)}
            for i, p, note, _ in cd.GUIDE]


def battery_rows():
    return [{"id": i, "describe": d, "res": r, "type": t, "unlock": u} for i, d, r, t, u in cd.BATTERIES]


def language_texts():
    all_texts = {}

    def add(tid, pair):
        require(tid not in all_texts, f"text id {tid} defined twice")
        all_texts[tid] = pair

    for tid, pair in texts.GAME_TEXTS.items():
        add(tid, pair)
    for n, _ in enumerate(cd.SIGN_IN):
        add(cd.DAY_TEXT_FIRST_ID + n, (f"Day {n + 1}", f"第{n + 1}天"))
    for step, _, _, pair in cd.GUIDE:
        add(cd.GUIDE_TEXT_FIRST_ID - 1 + step, pair)
    for tid, pair in texts.TEMPLATE_TEXTS.items():
        add(tid, pair)
    for tid, (en, cn) in all_texts.items():
        require(en.strip() and cn.strip(), f"text {tid} is empty in a language")
        require(sorted(PLACEHOLDER.findall(en)) == sorted(PLACEHOLDER.findall(cn)),
                f"text {tid}: the two languages use different placeholders")
    return dict(sorted(all_texts.items()))


def language_rows(all_texts, which):
    return [{"id": str(tid), "value": pair[which]} for tid, pair in all_texts.items()]


# --------------------------------------------------------------------------------------------------------------
# Notes for the closing description

def content_md(out, all_texts, ach_rows, gold_top, gold_count):
    skins = out["BulletSkinConfig.json"]
    groups = {g[0]: g for g in cd.SHOP_GROUPS}
    lines = [
        "# Shipped content (everything but the levels)",
        "",
        "Written by `tools/contentgen/contentgen.py` from `content_data.py` and `texts.py`; run it again after a",
        "change (`--check` tells whether the committed files are current). The level tables are described in",
        "TABLES.md and written by the level generator.",
        "",
        "| file | rows | ids |",
        "|---|---|---|",
    ]
    id_key = {"GoldStoreConfig.json": "ID", "DailyRewardConfig.json": "ID"}
    for name, rows in out.items():
        key = id_key.get(name, "id")
        ids = [r[key] for r in rows]
        if all(isinstance(i, int) or str(i).isdigit() for i in ids):
            span = f"{min(int(i) for i in ids)}-{max(int(i) for i in ids)}"
        else:
            span = "named"
        lines.append(f"| {name} | {len(rows)} | {span} |")
    lines += [
        "",
        "## Named constants",
        "",
        "| id | value | use |",
        "|---|---|---|",
    ] + [f"| {c} | {v} | {n} |" for c, v, n in cd.CONSTANTS]
    lines += [
        "",
        "## Ball skins",
        "",
        f"{len(skins)} skins on {len(cd.SHOP_GROUPS)} pages. Lottery pages sell a random locked skin of the page for the",
        "page price; the last page is not for sale: its skins come from achievements and the sign-in calendar.",
        "Resources named per skin: sprite `skin_NN`, effect templates `effect/ball_NN_distance`,",
        "`effect/ball_NN_time` and impact `effect/boom_NN` (NN the two-digit skin id).",
        "",
        "| page | price | effect price | skins |",
        "|---|---|---|---|",
    ]
    for gid, price, cn, en in cd.SHOP_GROUPS:
        members = [s for s in cd.SKINS if s[1] == gid]
        lines.append(f"| {gid} {en} / {cn} | {price} | {cd.EFFECT_PRICE[gid]} | "
                     f"{members[0][0]}-{members[-1][0]} ({len(members)}) |")
    lines += ["", "| skin | name | look | unlocked by |", "|---|---|---|---|"]
    sign_in = {}
    for day, items, _, _ in cd.SIGN_IN:
        for piece in items.split(","):
            k, v = piece.split(":")
            if k == "1":
                sign_in[int(v)] = day
    ach_by_id = {r["id"]: r for r in ach_rows}
    for row, s in zip(skins, cd.SKINS):
        how = "owned from the start" if s[0] == 1 else f"lottery of page {s[1]}"
        if row["achievement_id"] != "-1":
            a = ach_by_id[row["achievement_id"]]
            how = f"achievement {a['id']} {a['name_en']}"
        elif s[0] in sign_in:
            how = f"sign-in day {sign_in[s[0]]}"
        lines.append(f"| {s[0]} | {s[2][0]} / {s[2][1]} | {s[4]} | {how} |")
    lines += [
        "",
        "## Achievements",
        "",
        f"{len(ach_rows)} rows, ids {ach_rows[0]['id']}-{ach_rows[-1]['id']}, only kinds the game reports. Grade",
        "sprites `achieve_lv_1` to `achieve_lv_3`; type icons `achieve_icon_<type>`. The top golden-core target is",
        f"{gold_top} ({gold_count if gold_count is not None else 'unknown'} levels end in a golden core).",
        "",
        "| id | type | target | reward | name |",
        "|---|---|---|---|---|",
    ] + [f"| {r['id']} | {r['type']} | {r['param']} | {r['reward']} | {r['name_en']} |" for r in ach_rows]
    lines += [
        "",
        "## Gold store, sign-in, tutorial, launchers",
        "",
        "- Gold store: " + ", ".join(
            f"{r['ID']} " + {"1": f"{r['num']} gold for ￥{r['price']} (product \"{r['productID']}\")",
                             "2": "free gold by video", "3": "share for gold",
                             "4": f"gift code product \"{r['productID']}\" worth {r['num']} gold"}[r["type"]]
            for r in out["GoldStoreConfig.json"]) + ". Product \"1\" pays double on its first purchase. Sprites",
        "  `store_gold_1` to `store_gold_4`, `store_gold_ad`, `store_gold_share`.",
        "- Sign-in: " + ", ".join(f"day {d}: {note}" for d, _, _, note in cd.SIGN_IN) +
        ". Sprites `sign_gold_1` to `sign_gold_3`, `sign_gift`, and the skin sprites.",
        f"- Tutorial: steps 1-17, texts {cd.GUIDE_TEXT_FIRST_ID}-{cd.GUIDE_TEXT_FIRST_ID + 16}. Big level 1 shows 3, 1, 2 on",
        "  stage 0, then 4 and 5 on stage 1, then 6 and 7 on stage 2; 15 (unbreakable arcs) waits for step 2; 14 and 17",
        "  come with the first charged power and the first rapid fire. Markers the scene must place: `guidePos_4`",
        "  (the launcher), `guidePos_5` (a child of the stage-progress group), `guidePos_6` (the power bar),",
        "  `guidePos_14` (the power buttons), `guidePos_16` (the Swap button).",
        f"- Launcher skins: {len(cd.BATTERIES)} rows (the table is loaded; no screen shows it).",
        "",
        "## Language tables",
        "",
        f"`LanguageConfig_English.json` and `LanguageConfig_Chinese.json`, {len(all_texts)} texts each, same ids:",
        "",
        f"- {min(texts.GAME_TEXTS)}-{max(texts.GAME_TEXTS)}: the {len(texts.GAME_TEXTS)} texts the game asks for by number;",
        f"- {cd.DAY_TEXT_FIRST_ID}-{cd.DAY_TEXT_FIRST_ID + len(cd.SIGN_IN) - 1}: sign-in day titles;",
        f"- {cd.GUIDE_TEXT_FIRST_ID}-{cd.GUIDE_TEXT_FIRST_ID + 16}: tutorial steps;",
        f"- {min(texts.TEMPLATE_TEXTS)}-{max(texts.TEMPLATE_TEXTS)}: labels for the screen templates:",
        "",
    ] + [f"  - {tid} {en}" for tid, (en, _) in texts.TEMPLATE_TEXTS.items()]
    return "\n".join(lines) + "\n"


def build():
    cons = constellations()
    gold_count = golden_core_count()
    gold_top = golden_core_top(gold_count)
    ach, skin_of = achievement_rows(cons, gold_top)
    all_texts = language_texts()
    out = {
        "GameDataConfig.json": game_data_rows(),
        "ScoreConfig.json": score_rows(),
        "BulletShopConfig.json": shop_rows(),
        "BulletSkinConfig.json": skin_rows(skin_of),
        "AchievementConfig.json": ach,
        "GoldStoreConfig.json": gold_store_rows(),
        "DailyRewardConfig.json": daily_rows(),
        "GuideConfig.json": guide_rows(),
        "BatteryConfig.json": battery_rows(),
    }
    files = {JSON_DIR / name: table_text(rows) for name, rows in out.items()}
    files[JSON_DIR / "LanguageConfig_English.json"] = table_text(language_rows(all_texts, 0), class_name="")
    files[JSON_DIR / "LanguageConfig_Chinese.json"] = table_text(language_rows(all_texts, 1), class_name="")
    # A device or override naming a Chinese variant finds its own table (the Chinese texts), never
    # an empty one.
    for variant in ("ChineseSimplified", "ChineseTraditional"):
        files[JSON_DIR / f"LanguageConfig_{variant}.json"] = table_text(language_rows(all_texts, 1), class_name="")
    files[CONTENT_MD] = content_md(out, all_texts, ach, gold_top, gold_count)
    for path, text in files.items():
        if path.suffix == ".json":
            json.loads(text)  # never write a file the game cannot parse
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    try:
        files = build()
    except ContentError as e:
        print(f"contentgen: {e}", file=sys.stderr)
        return 2
    stale = []
    for path, text in files.items():
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        if args.check:
            stale.append(path.relative_to(ROOT))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        print("contentgen: out of date: " + ", ".join(map(str, stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
