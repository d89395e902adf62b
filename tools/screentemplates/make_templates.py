#!/usr/bin/env python3
"""Writes the templates of the home screen, the in-game screen and the camera rig, and their clips.

Run from anywhere: python3 tools/screentemplates/make_templates.py
The templates are data the game loads; this script is only how they are kept tidy. Shared building
blocks live in kit.py; each further screen has its own module under panels/ with a build() run here.
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import *  # noqa: E402,F401,F403


# ---- home screen ----

def round_button(name, pos, icon, method=None, label_id=None, badge=None, extra=(), children=(), active=True):
    comps = [image("common/btn_round", raycast=True)]
    if method:
        comps += [button("#HomePanel", method, 0.9), click_sound()]
    comps += list(extra)
    kids = [node("Icon", rect(pos=(0, 4), size=(72, 72)), [image(icon, preserve=True)])]
    if label_id is not None:
        kids.append(node("Label", rect(pos=(0, -70), size=(150, 36)),
                         text("", 24, text_id=label_id, outline="#2B1B5A")))
    if badge:
        kids.append(node(badge, rect(pos=(36, 36), size=(30, 30)), [image("common/badge_dot")], active=False))
    kids += list(children)
    return node(name, rect((0.5, 0), pos=pos, size=(104, 104)), comps, kids, active)


def home_panel():
    title = node("Title", rect((0.5, 1), pos=(0, -205), size=(420, 262)), [],
                 [node("Logo", rect(size=(420, 262)), [image("logo/logo", preserve=True)])])
    play = node("BtnPlay", rect((0.5, 0), pos=(0, 300), size=(320, 128)),
                [image("home/btn_play", raycast=True), button("#HomePanel", "OnClickedPlay", 0.94), click_sound()])
    sign = round_button("BtnSign", (204, 150), "home/icon_signin",
                        extra=[{"type": "GameOpenPanel", "fields": {"panelname": "DailyRewardPanel"}},
                               {"type": "Button", "fields": {"pressScale": 0.9}}, click_sound()],
                        children=[node("Ready", rect(pos=(0, -70), size=(150, 36)),
                                       text("", 24, GOLD, text_id=507, outline="#5A3B00"), active=False),
                                  node("Tip", rect(pos=(36, 36), size=(30, 30)), [image("common/badge_dot")],
                                       active=False),
                                  node("Done", rect(pos=(0, -70), size=(150, 36)),
                                       text("", 24, "#B8B4D8", text_id=564, outline="#2B1B5A"), active=False)])
    bottom = node("Buttons", stretch(), [], [
        round_button("BtnLevels", (-204, 150), "home/icon_levels", "OnClickedlevel", 502),
        round_button("BtnSkin", (-68, 150), "home/icon_shop", "OnClickedSkin", 503, badge="Badge"),
        round_button("BtnAchievement", (68, 150), "home/icon_achievements", "OnClickedAchievement", 506,
                     badge="Badge"),
        sign,
    ])
    settings = node("BtnSettings", rect((1, 1), pos=(-62, -62), size=(88, 88)),
                    [image("ingame/btn_settings", raycast=True)] + opener("SettingPanel"))
    more = node("BtnMore", rect((1, 1), pos=(-62, -162), size=(88, 88)),
                [image("common/btn_round", raycast=True), {"type": "Button", "fields": {"pressScale": 0.9}},
                 click_sound()],
                [node("Icon", rect(size=(56, 56)), [image("settings/icon_more", preserve=True)])], active=False)
    fields = {
        "panel_name": "HomePanel",
        "animator_home": "#Animator",
        "obj_tip_achievement": "Buttons/BtnAchievement/Badge",
        "obj_tip_skin": "Buttons/BtnSkin/Badge",
        "BtnMore": "BtnMore",
        "obj_sign": "Buttons/BtnSign",
        "obj_SignTrue": "Buttons/BtnSign/Ready",
        "obj_signTip": "Buttons/BtnSign/Tip",
        "obj_signFalse": "Buttons/BtnSign/Done",
    }
    root = node("HomePanel", stretch(), [
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "HomePanel", "fields": fields},
        animator("home3d_idle", [state("home3d_idle", "Anim/home3d_idle", True),
                                 state("home3d_play", "Anim/home3d_play")]),
    ], [title, play, bottom, settings, more])
    write("Prefab/HomePanel.json", root)

    write("Anim/home3d_idle.json", clip(2.4, [
        alpha("", [key(0, 1)]),
        track("Title/Logo", "position", [key(0, [0, 0, 0], "smooth"), key(1.2, [0, 10, 0], "smooth"),
                                         key(2.4, [0, 0, 0])]),
        track("BtnPlay", "scale", [key(0, [1, 1, 1], "smooth"), key(1.2, [1.06, 1.06, 1], "smooth"),
                                   key(2.4, [1, 1, 1])]),
    ]))
    write("Anim/home3d_play.json", clip(0.5, [
        alpha("", [key(0, 1), key(0.45, 0)]),
        track("BtnPlay", "scale", [key(0, [1, 1, 1]), key(0.12, [1.12, 1.12, 1]), key(0.45, [0.6, 0.6, 1])]),
        track("Title", "scale", [key(0, [1, 1, 1]), key(0.45, [1.25, 1.25, 1])]),
    ]))


# ---- in-game screen ----

def ingame_button(name, amin, pos, size, sprite, method, icon=None, label_id=None, label_outline="#1D6B22",
                  active=True):
    kids = []
    if icon:
        kids.append(node("Icon", rect(pos=(0, 4), size=(56, 56)), [image(icon, preserve=True)]))
    if label_id is not None:
        kids.append(node("Label", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -10)),
                         text("", 30, text_id=label_id, outline=label_outline)))
    return node(name, rect(amin, pos=pos, size=size),
                [image(sprite, raycast=True, kind="Sliced"), button("#NewGamePanel", method), click_sound()],
                kids, active)


def prop_button(name, pos, sprite, method, label_id):
    return node(name, rect((1, 0), pos=pos, size=(88, 88)),
                [image(sprite, raycast=True), {"type": "Button", "fields": {
                    "onClick": [{"target": "HUD/Bottom/Props#GameProp_Break", "method": method}],
                    "pressScale": 0.9}}, click_sound()],
                [node("Label", rect(pos=(0, -54), size=(140, 30)), text("", 20, text_id=label_id,
                                                                          outline="#2B1B5A"))])


def replace_button():
    """The replace prop: a whole ring for a free prop or gold; the mark shows when gold is short."""
    icon = node("Icon", rect(size=(88, 88)),
                [image("ingame/prop_replace", raycast=True), {"type": "Button", "fields": {
                    "onClick": [{"target": "HUD/Bottom/Replace#GameProp_Replace", "method": "OnClickedUseProp"}],
                    "pressScale": 0.9}}, click_sound()],
                [node("Start", rect(size=(0, 0)))])
    price = node("Price", rect(pos=(0, -58), size=(110, 32)), [image("common/tooltip", kind="Sliced")], [
        node("Coin", rect((0, 0.5), pos=(18, 0), size=(26, 26)), [image("common/coin")]),
        node("Value", rect((0, 0.5), pos=(66, 0), size=(60, 30)), text("", 22, GOLD, outline="#5A3B00")),
        node("Short", rect((0, 0), (1, 1), size=(0, 0)), [image("common/dim", "#7A102080")], active=False)])
    group = node("Group", rect(size=(100, 100)), [
        animator("btn_idle", [state("btn_idle", "Anim/prop_idle", True), state("btn_tips", "Anim/prop_tips", True)])],
                 [icon, price, node("guidePos_16", rect(size=(0, 0)))])
    return node("Replace", rect((0, 0), pos=(66, 480), size=(100, 100)), [{"type": "GameProp_Replace", "fields": {
        "btn_replace": "HUD/Bottom/Replace/Group/Icon/Start", "text_replacenum": "HUD/Bottom/Replace/Group/Price/Value#LocalisedText",
        "obj_null": "HUD/Bottom/Replace/Group/Price/Short", "animator_btn": "HUD/Bottom/Replace/Group#Animator",
        "obj_replace": "HUD/Bottom/Replace/Group"}}], [group])


def hit_tips():
    """Streak words over the field and coin or ball pay-outs where they were paid; GameTips clones these."""
    word = node("Word", rect(pos=(0, 250), size=(400, 80)), [{"type": "GameTipsItem", "fields": {
        "text_value": "Tips/Word/Move/Text#LocalisedText", "rtran_move": "Tips/Word/Move"}}],
                [node("Move", rect(size=(400, 80)), [], [
                    node("Text", rect(size=(400, 80)), text("", 46, GOLD, outline="#8A2BB0", outline_width=3))])],
                active=False)
    color = node("Color", rect(size=(200, 60)), [{"type": "GameTipsItem", "fields": {
        "text_value": "Tips/Color/Move/Text#LocalisedText", "img_coin": "Tips/Color/Move/Icon#Image",
        "rtran_move": "Tips/Color/Move"}}],
                 [node("Move", rect(size=(200, 60)), [], [
                     node("Icon", rect(pos=(-34, 0), size=(40, 40)), [image("common/coin")]),
                     node("Text", rect((0.5, 0.5), pivot=(0, 0.5), pos=(-10, 0), size=(120, 50)),
                          text("", 34, WHITE, align="MiddleLeft", outline="#2B1B5A"))])], active=False)
    energy = node("Energy", rect(size=(100, 60)), [{"type": "GameTipsItem", "fields": {"rtran_move": "Tips/Energy/Move"}}],
                  [node("Move", rect(size=(100, 60)))], active=False)
    return node("Tips", stretch(), [{"type": "GameTips", "fields": {
        "obj_word": "Tips/Word", "obj_color": "Tips/Color", "obj_energy": "Tips/Energy",
        "spr_gold": "common/coin", "spr_bullet": "common/ball", "rectTrans": "Tips#RectTransform"}}],
                [word, color, energy])


def hud():
    # Top and Bottom fill the screen, so the open and close clips move them from their rest at the centre.
    top = node("Top", stretch(), [], [
        node("Level", rect((0.5, 1), pos=(0, -66), size=(300, 80)),
             text("", 28, line_spacing=1.05, outline="#2B1B5A"),
             # Tutorial marker: the tutorial shows a copy of this stage label.
             [node("guidePos_5", rect(size=(0, 0)))]),
        # The attempt's play time, shown at each start (the in-game timer resets it).
        node("Time", rect((1, 1), pos=(-62, -140), size=(110, 40)), text("00:00", 26, outline="#2B1B5A")),
        node("BtnSettings", rect((1, 1), pos=(-62, -62), size=(88, 88)),
             [image("ingame/btn_settings", raycast=True)] + opener("SettingPanel")),
        node("Score", rect((0.5, 1), pos=(0, -150), size=(320, 64)), [image("ingame/score_bar", kind="Sliced")], [
            node("Value", rect(pos=(0, 8), size=(300, 40)), text("0", 34, GOLD, outline="#5A3B00")),
            node("Best", rect(pos=(0, -46), size=(300, 30)), text("0", 20, "#C9C4FF")),
            node("Stars", rect(pos=(0, -22), size=(260, 14)),
                 [{"type": "Slider", "fields": {"fillRect": "HUD/Top/Score/Stars/Fill#RectTransform",
                                                "interactable": False, "value": 0}},
                  image("common/slider_track", kind="Sliced")],
                 [node("Fill", rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)),
                       [image("common/progress_fill_gold", kind="Sliced")]),
                  node("Star1", rect((0.4, 0.5), pos=(0, 0), size=(24, 24)), [image("common/star_filled")]),
                  node("Star2", rect((0.7, 0.5), pos=(0, 0), size=(24, 24)), [image("common/star_filled")]),
                  node("Star3", rect((1.0, 0.5), pos=(0, 0), size=(24, 24)), [image("common/star_filled")])]),
        ]),
    ])
    bottom = node("Bottom", stretch(), [], [
        node("Fire", rect((0.5, 0), pos=(0, 150), size=(196, 196)),
             [image("ingame/btn_fire", raycast=True), {"type": "GameFire", "fields": {}}]),
        node("Balls", rect((0.5, 0), pos=(-188, 150), size=(150, 64)),
             [image("ingame/ball_count_panel", kind="Sliced"),
              animator("", [state("bulletnum_play", "Anim/bulletnum_play")])],
             [node("Icon", rect((0, 0.5), pos=(34, 2), size=(40, 40)), [image("common/ball")]),
              node("Count", rect((0, 0.5), pos=(94, 2), size=(90, 48)), text("", 34, outline="#2B1B5A"))]),
        node("Expedite", rect((0.5, 0), pos=(190, 150), size=(100, 100)),
             [image("ingame/btn_speedup", raycast=True),
              {"type": "HoldButton", "fields": {
                  "onDown": [{"target": "#NewGamePanel", "method": "OnClickedExpediteDown"}],
                  "onUp": [{"target": "#NewGamePanel", "method": "OnClilckedExpediteUp"}]}}],
             active=False),
        node("Props", stretch(),
             [{"type": "GameProp_Break", "fields": {
                 "img_prop": "HUD/Bottom/Props/Power/Charge", "text_num": "HUD/Bottom/Props/Power/Num",
                 "btn_oneArc": "HUD/Bottom/Props/OneArc", "btn_oneCircle": "HUD/Bottom/Props/OneCircle",
                 "animator_handletips": "HUD/Bottom/Props/Power#Animator",
                 "obj_lightbg": "HUD/Bottom/Props/Power/Glow"}}],
             [node("Power", rect((0, 0), pos=(66, 330), size=(100, 100)),
                   [animator("btn_idle", [state("btn_idle", "Anim/prop_idle", True),
                                          state("btn_tips", "Anim/prop_tips", True)])],
                   [node("Glow", rect(size=(150, 150)), [image("common/panel_light", "#FF7BF0A0")], active=False),
                    node("Track", rect(size=(100, 100)), [image("ingame/prop_charge_ring_bg")]),
                    node("Charge", rect(size=(100, 100)),
                         [image("ingame/prop_charge_ring", kind="Filled", fillMethod="Radial360", fillAmount=0,
                                fillOrigin=2)]),
                    node("Icon", rect(size=(70, 70)),
                         [image("ingame/prop_break", raycast=True),
                          {"type": "Button", "fields": {"onClick": [
                              {"target": "HUD/Bottom/Props#GameProp_Break", "method": "OnClickedContinuous"}],
                              "pressScale": 0.9}}, click_sound()]),
                    node("Num", rect(pos=(34, 34), size=(40, 30)), text("", 22)),
                    node("Label", rect(pos=(0, -62), size=(140, 30)),
                         text("", 20, text_id=552, outline="#2B1B5A")),
                    # Tutorial markers: the power bar (stage 2) and the charged power.
                    node("guidePos_6", rect(size=(0, 0))),
                    node("guidePos_14", rect(size=(0, 0)))]),
              prop_button("OneArc", (-66, 330), "ingame/prop_break", "OnClickedOneArc", 550),
              prop_button("OneCircle", (-66, 460), "ingame/prop_replace", "OnClickedOneCircle", 551)]),
        replace_button(),
    ])
    return node("HUD", stretch(), [{"type": "CanvasGroup", "fields": {"alpha": 0}}], [top, bottom])


def win_view():
    panel = node("Panel", rect(pos=(0, 10), size=(500, 640)), [image("common/panel", kind="Sliced", raycast=True)], [
        node("Ribbon", rect(pos=(0, 318), size=(520, 150)), [image("ingame/win_ribbon")],
             [node("Title", rect(pos=(0, 14), size=(400, 60)), text("", 40, text_id=532, outline="#8A4B00"))]),
        label("LevelName", (0, 222), (420, 40), font=28, color="#C9C4FF"),
        label("LevelNumber", (0, 180), (420, 44), font=34, outline="#2B1B5A"),
        node("Stars", rect(pos=(0, 86), size=(360, 120)), [{"type": "StarItem", "fields": {
            "img_star": ["Win/Panel/Stars/S1/On", "Win/Panel/Stars/S2/On", "Win/Panel/Stars/S3/On"]}}],
             [node("S%d" % (i + 1), rect(pos=(x, y), size=(s, s)), [image("common/star_empty")],
                   [node("On", rect((0, 0), (1, 1), size=(0, 0)),
                         [image("common/star_filled"), animator("pop", [state("pop", "Anim/star_pop")])],
                         active=False)])
              for i, (x, y, s) in enumerate([(-110, -10, 96), (0, 10, 118), (110, -10, 96)])]),
        node("ScoreTitle", rect(pos=(0, -6), size=(300, 30)), text("", 24, "#C9C4FF", text_id=535)),
        node("Score", rect(pos=(0, -48), size=(360, 64)), text("0", 52, GOLD, outline="#5A3B00")),
        # The best-score line keeps its two texts centred on the panel; the widget's own centring moves an
        # empty marker instead.
        node("Best", rect(pos=(0, -98), size=(360, 34)), [{"type": "GameMaxScore", "fields": {
            "text_Title": "Win/Panel/Best/Title#LocalisedText",
            "text_score": "Win/Panel/Best/Value#LocalisedText",
            "trans_text": "Win/Panel/Best/Shift#RectTransform"}}], [
            node("Title", rect((0.5, 0.5), pivot=(1, 0.5), pos=(-6, 0), size=(170, 34)),
                 text("", 24, "#C9C4FF", align="MiddleRight")),
            node("Value", rect((0.5, 0.5), pivot=(0, 0.5), pos=(6, 0), size=(170, 34)),
                 text("", 24, WHITE, align="MiddleLeft")),
            node("Shift", rect(size=(0, 0)))]),
        node("BallFly", rect(pos=(-150, -46), size=(60, 60)),
             [animator("", [state("bullet_fly_donghua", "Anim/bullet_fly")])],
             [node("Icon", rect(size=(44, 44)), [image("common/ball")])], active=False),
        # The count-up ends by popping these to 1.2 times their size.
        ingame_button("BtnRestart", (0.5, 0.5), (-168, -228), (96, 80), "common/btn_blue", "OnClickedRestart",
                      icon="ingame/icon_restart"),
        ingame_button("BtnHome", (0.5, 0.5), (-52, -228), (96, 80), "common/btn_blue", "OnClickedHome",
                      icon="ingame/icon_home"),
        ingame_button("BtnNext", (0.5, 0.5), (110, -228), (160, 80), "common/btn_green", "OnClickedNext",
                      label_id=508),
        ingame_button("BtnSkin", (0.5, 0.5), (0, -370), (200, 64), "common/btn_orange", "OnClickedSkin",
                      label_id=503, label_outline="#8A4B00", active=False),
    ])
    rate = node("BtnRate", rect((0.5, 0.5), pos=(196, 214), size=(72, 72)),
                [image("common/btn_round", raycast=True)] + opener("RateTipPanel"),
                [node("Icon", rect(size=(46, 46)), [image("common/star_filled", preserve=True)])], active=False)
    panel["children"].append(rate)
    return node("Win", stretch(), [image(color=DIM, raycast=True)], [panel], active=False)


def fail_view():
    revive = node("BtnRevive", rect(pos=(0, 40), size=(440, 240)), [
        {"type": "GameFailAd", "fields": {
            "img": ["Fail/Panel/BtnRevive/Button/Icon#Image"],
            "text": ["Fail/Panel/BtnRevive/Button/Label#LocalisedText"],
            "bg": "Fail/Panel/BtnRevive/Button#Image", "btn_ad": "Fail/Panel/BtnRevive/Button#Button"}}], [
        node("Buy", rect(pos=(0, 66), size=(420, 90)),
             text("", 28, wrap=True, text_id=534, line_spacing=1.1)),
        node("Continue", rect(pos=(0, 66), size=(420, 90)), text("", 28, text_id=562), active=False),
        node("Button", rect(pos=(0, -46), size=(300, 110)),
             [image("common/btn_orange", raycast=True, kind="Sliced"),
              button("#NewGamePanel", "OnClickedPlayAD"), click_sound()],
             [node("Icon", rect((0, 0.5), pos=(62, 4), size=(78, 78)),
                   [image("ingame/icon_revive_video", preserve=True)]),
              node("Label", rect(pos=(46, 4), size=(180, 60)), text("", 36, text_id=511, outline="#8A4B00"))]),
    ])
    panel = node("Panel", rect(pos=(0, 10), size=(500, 560)),
                 [image("ingame/fail_panel", kind="Sliced", raycast=True)], [
        node("Ribbon", rect(pos=(0, 276), size=(520, 150)), [image("ingame/fail_ribbon")],
             [node("Title", rect(pos=(0, 14), size=(400, 60)), text("", 40, text_id=533, outline="#3F4654"))]),
        revive,
        node("Tip", rect(pos=(0, 60), size=(420, 160)), [{"type": "LocalisedText", "fields": {
            "text": "", "fontSize": 28, "color": "#C9C4FF", "alignment": "MiddleCenter", "wrap": True,
            "raycastTarget": False, "lineSpacing": 1.15}}, {"type": "GameWordTip", "fields": {}}], active=False),
        ingame_button("BtnRestart", (0.5, 0.5), (-96, -180), (170, 96), "common/btn_green", "OnClickedRestart",
                      label_id=509),
        ingame_button("BtnHome", (0.5, 0.5), (96, -180), (170, 96), "common/btn_blue", "OnClickedHome",
                      label_id=510, label_outline="#1D3E7A"),
    ])
    return node("Fail", stretch(), [image(color=DIM, raycast=True), {"type": "NewGameFail", "fields": {
        "objtip_buy": "Fail/Panel/BtnRevive/Buy", "objtip_continue": "Fail/Panel/BtnRevive/Continue"}}],
                [panel], active=False)


def score_widget():
    icon = node("BallIcon", rect(size=(40, 40)), [image("common/ball")], active=False)
    return node("ScoreFly", stretch(), [{"type": "GameScore", "fields": {
        "text_score": ["HUD/Top/Score/Value#LocalisedText", "Win/Panel/Score#LocalisedText"],
        "text_maxscore": ["HUD/Top/Score/Best#LocalisedText"],
        "slider_score": "HUD/Top/Score/Stars#Slider",
        "eff_star": [],
        "starItem": "Win/Panel/Stars#StarItem",
        "g_maxScore": "Win/Panel/Best#GameMaxScore",
        "ani_buttleFly": "Win/Panel/BallFly#Animator",
        "text_targetScore": "Win/Panel/Score",
        "btns": ["Win/Panel/BtnRestart", "Win/Panel/BtnHome", "Win/Panel/BtnNext", "Win/Panel/BtnSkin"],
        "ritem": "ScoreFly/BallIcon"}}], [icon])


def ingame_panel():
    fields = {
        "panel_name": "NewGamePanel",
        "text_LevelName": "Win/Panel/LevelName#LocalisedText",
        "Text_finishedLevel": "Win/Panel/LevelNumber#LocalisedText",
        "text_level": "HUD/Top/Level#LocalisedText",
        "text_bulletnum": ["HUD/Bottom/Balls/Count#LocalisedText"],
        "text_usetime": ["HUD/Top/Time#LocalisedText"],
        "obj_Expedite": "HUD/Bottom/Expedite",
        "obj_success": "Win",
        "obj_fail": "Fail",
        "obj_failTip": "Fail/Panel/Tip",
        "obj_btnnext": "Win/Panel/BtnNext",
        "obj_btnskin": "Win/Panel/BtnSkin",
        "obj_rate": "Win/Panel/BtnRate",
        "obj_score": "HUD/Top/Score",
        "animator_gamepanel": "#Animator",
        "animator_bulletnum": "HUD/Bottom/Balls#Animator",
        "gameScore": "ScoreFly#GameScore",
        "adState": "Fail/Panel/BtnRevive#GameFailAd",
        "text_price_replace": "HUD/Bottom/Replace/Group/Price/Value#LocalisedText",
    }
    root = node("NewGamePanel", stretch(), [
        {"type": "NewGamePanel", "fields": fields},
        animator("gamepanel_idle", [state("gamepanel_open", "Anim/gamepanel_open"),
                                    state("gamepanel_close", "Anim/gamepanel_close"),
                      state("gamepanel_idle", "Anim/gamepanel_idle")]),
    ], [hud(), hit_tips(), win_view(), fail_view(), score_widget()])
    write("Prefab/NewGamePanel.json", root)

    write("Anim/gamepanel_open.json", clip(0.45, [
        alpha("HUD", [key(0, 0), key(0.3, 1)]),
        track("HUD/Top", "position", [key(0, [0, 120, 0], "smooth"), key(0.35, [0, 0, 0])]),
        track("HUD/Bottom", "position", [key(0, [0, -260, 0], "smooth"), key(0.35, [0, 0, 0])]),
    ], [event(0.1, "OpenGameGold"), event(0.45, "OpenEnd")]))
    write("Anim/gamepanel_close.json", clip(0.35, [
        alpha("HUD", [key(0, 1), key(0.3, 0)]),
        track("HUD/Top", "position", [key(0, [0, 0, 0], "smooth"), key(0.35, [0, 120, 0])]),
        track("HUD/Bottom", "position", [key(0, [0, 0, 0], "smooth"), key(0.35, [0, -260, 0])]),
    ], [event(0.0, "CloseGameGold"), event(0.35, "Play", "gamepanel_idle")]))
    write("Anim/gamepanel_idle.json", clip(0.1, [alpha("HUD", [key(0, 0)])]))
    write("Anim/bulletnum_play.json", clip(0.3, [
        track("", "scale", [key(0, [1, 1, 1]), key(0.1, [1.18, 1.18, 1]), key(0.3, [1, 1, 1])])]))
    write("Anim/prop_idle.json", clip(1.0, [track("Icon", "scale", [key(0, [1, 1, 1])])]))
    write("Anim/prop_tips.json", clip(0.8, [
        track("Icon", "scale", [key(0, [1, 1, 1], "smooth"), key(0.4, [1.15, 1.15, 1], "smooth"),
                                key(0.8, [1, 1, 1])])]))
    write("Anim/star_pop.json", clip(0.35, [
        track("", "scale", [key(0, [0.2, 0.2, 1]), key(0.2, [1.25, 1.25, 1], "smooth"), key(0.35, [1, 1, 1])])]))
    write("Anim/bullet_fly.json", clip(0.5, [
        track("Icon", "scale", [key(0, [0.6, 0.6, 1]), key(0.25, [1.2, 1.2, 1]), key(0.5, [1, 1, 1])])]))




# ---- camera rig (3D, in the field rig's space: the launcher at the origin, the field centre at (0, 4, 0)) ----

FIELD = [0, 4.0, 0]
# The schemes' own colours, as their colour glass shows them: blue, teal, pink, amber.
SCHEME_TINTS = [[0.45, 0.55, 1.0, 0.85], [0.15, 0.92, 0.8, 0.85], [1.0, 0.35, 0.7, 0.85], [1.0, 0.65, 0.2, 0.85]]
GOLD_TINT = [1.0, 0.85, 0.35, 0.9]


def additive(name, tint, texture="effect/ring_glow"):
    write("Materials/%s.json" % name, {"shader": "Ringshot/Additive", "colors": {"_TintColor": tint},
                                        "textures": {"_MainTex": texture}})


# Backdrop lanes (in the backdrop's space, 24 units behind the play angle's camera): name, position, turn,
# length and scroll speed along the lane.
LANE_SHAPES = [("L0", [-7.2, 0, 0], 90, 34, 0.12), ("L1", [7.2, 0, 0], 90, 34, -0.12),
               ("L2", [0, -9.5, 0], 0, 18, 0.08), ("L3", [0, 11.5, 0], 0, 18, -0.08)]
# Background light trails: where each starts and ends its crossing.
TRAILS = [([-11, -4, 0], [11, 3, 0]), ([11, 7, 0], [-11, 1, 0]), ([-11, 10, 0], [11, 6, 0]),
          ([11, -7, 0], [-11, -2, 0])]


def camera_rig():
    for i, tint in enumerate(SCHEME_TINTS):
        additive("VortexSwirl%d" % i, [tint[0] * 0.45, tint[1] * 0.45, tint[2] * 0.45, 0.6])
        additive("CreateVortex%d" % i, tint)
    additive("CreateVortexGold", GOLD_TINT)
    additive("FieldBorder", [0.45, 0.6, 1.0, 0.55], "effect/particle_soft")
    write("Materials/HomeHalo.json", {"shader": "Ringshot/Fresnel", "colors": {"_FresnelTint": [0.55, 0.8, 1.0, 1.0]},
                                      "floats": {"_FresnelPower": 2.2}})
    glass = json.load(open(os.path.join(ROOT, "assets", "Materials", "GlassColour0.json")))
    for name in ("HomeGlass", "HomeCore"):
        write("Materials/%s.json" % name, glass)
    additive("BackdropSpinner", [0.35, 0.4, 0.8, 0.18])
    schemes = json.load(open(os.path.join(ROOT, "assets", "Config", "ColorScheme.json")))["fields"]
    # The field's sky, one per scheme in that scheme's tint; the camera starts on scheme 0's, and the scene
    # recolouring tints whichever is shown.
    for i, tint in enumerate(schemes["color_sky_normal"]):
        write("Materials/skybox/sky_%d.json" % i, {
            "shader": "Ringshot/Skybox", "keywords": ["SKYBOX_PANORAMA"], "colors": {"_Tint": tint},
            "textures": {"_MainTex": "skybox/sky_panorama", "_StarTex": "skybox/sky_stars"},
            "wrap": {"_MainTex": "repeat", "_StarTex": "repeat"}})
    # The glowing lanes of the backdrop: each scrolls its own copy, tinted like this one (the grid background the
    # schemes colour).
    write("Materials/GridLine.json", {"shader": "Ringshot/Additive", "colors": {"_TintColor": schemes["color_uvAnimation"][0]},
                                      "textures": {"_MainTex": "effect/scan_line"}, "wrap": {"_MainTex": "repeat"}})
    write("Materials/BackdropTrail.json", {"shader": "Ringshot/Particle", "textures": {"_MainTex": "effect/particle_soft"}})

    camera = obj("Main Camera", position=[0, 4.3, 10.5], comps=[
        {"type": "Camera", "fields": {"isMain": True, "fieldOfView": 60, "clearMode": 1, "skybox": "skybox/sky_0",
                                      "backgroundColour": "#0B0A24", "cullingMask": 4294967263, "depth": 0,
                                      "nearClip": 0.3, "farClip": 200}},
        {"type": "SkyRotate", "fields": {}}, {"type": "SkyColor", "fields": {}},
        {"type": "C3CameraControl", "fields": {
            "trans_homepoint": "HomePoint", "time_tohome": 0.5,
            "obj_togame": "Backdrop",
            "particle_gameenter": ["Main Camera/Warp#ParticleSystem"],
            "obj_createvortex": ["CreateVortex/V%d" % i for i in range(4)],
            "mat_createvortex_clip": ["CreateVortex%d" % i for i in range(4)] + ["CreateVortexGold"],
            "renderer_createvortex_clip": ["CreateVortex/V%d#MeshRenderer" % i for i in range(4)],
            "particle_createcortex_circle": ["CreateVortex/V%d/Sparks#ParticleSystem" % i for i in range(4)],
            "particle_createcircle": ["RingFx/R%d/Fx#ParticleSystem" % k for k in range(1, 6)],
            "animator_vortex": ["Vortex/X%d#Animator" % i for i in range(4)],
            "animator_border": "Border#Animator",
            "obj_homeModel": "HomeModel",
            "eff_homeclip": ["HomeModel/Clip%d#ParticleSystem" % i for i in range(4)],
            "newpoint_gameenter": "GameEnter", "newpoint_gamecenter": "GameCenter", "newtime_gamecenter": 1.0,
            "newpoint_gameangle": "GameAngle", "newtime_gameangle": 1.0,
            "newpoint_gamenext": "GameNext", "newtime_gamenext": 0.8,
            "newpoint_gamesettlement": "GameSettlement", "newtime_gamesettlement": 1.0,
            "mat_homemodel": ["HomeGlass"], "mat_homecenter": "HomeCore",
            "time_home_allchange": 10.0, "time_wait_change": 2.0,
            "mat_gridbg": "GridLine", "uvAnimation": ["Backdrop/Lanes/%s#UVAnimation" % lane[0] for lane in LANE_SHAPES]}}],
        children=[obj("Warp", position=[0, 0, -14], comps=[particles(
            None, shape=3, coneAngle=35, startSpeed=[14, 22], startLifetime=[0.5, 0.8], startSize=[0.05, 0.14],
            emissionRate=140, maxParticles=300, startColour=[0.7, 0.85, 1.0, 1.0],
            colourOverLifetimeEnd=[1, 1, 1, 0])])])

    markers = [
        obj("HomePoint", position=[0, 4.3, 10.5]),
        obj("GameEnter", position=[0, 4.0, 3.2]),
        obj("GameCenter", position=[0, 4.0, 3.2]),
        obj("GameAngle", position=[0, 3.45, 9.0]),
        obj("GameNext", position=[0, 13.0, 8.0]),
        obj("GameSettlement", position=[0, 3.6, 15.0]),
    ]

    home_clips = [obj("Clip%d" % i, comps=[particles(
        None, shape=[1, 2, 4, 1][i], shapeRadius=2.4, startSpeed=[0.1, 0.4], startLifetime=[1.5, 3.0],
        startSize=[0.06, 0.2], emissionRate=24, maxParticles=120,
        startColour=SCHEME_TINTS[i], colourOverLifetimeEnd=[1, 1, 1, 0])]) for i in range(4)]
    orbit = [obj("Bead%d" % i, position=[2.2 * math.cos(i * 0.7854), 2.2 * math.sin(i * 0.7854), 0],
                 scale=[0.42, 0.42, 0.42], comps=[mesh("Sphere", "HomeGlass" if i % 2 == 0 else
                                                       ["GlassColour1", "GlassColour2", "GlassColour3"][i // 2 % 3])])
             for i in range(8)]
    home_model = obj("HomeModel", position=FIELD, scale=[0.7, 0.7, 0.7], comps=[animator("spin", [state("spin", "Anim/home_model_spin", True)])],
                     children=[
                         obj("Core", scale=[1.5, 1.5, 1.5], comps=[mesh("Sphere", "HomeCore")]),
                         obj("Halo", scale=[2.1, 2.1, 2.1], comps=[mesh("Sphere", "HomeHalo")]),
                         obj("Orbit", rotation=[62, 0, 0], children=orbit),
                         obj("Orbit2", rotation=[-58, 30, 0], scale=[0.75, 0.75, 0.75],
                             children=[dict(b, name="Bead%d" % (i + 8)) for i, b in enumerate(orbit[::2])]),
                     ] + home_clips, active=False)

    vortex = obj("Vortex", position=[FIELD[0], FIELD[1], -0.8], children=[
        obj("X%d" % i, scale=[6.8, 6.8, 1], active=False, comps=[
            mesh("Quad", "VortexSwirl%d" % i),
            animator("xingyun_idle", [state("xingyun_idle", "Anim/xingyun_idle", True),
                                      state("xingyun_speed", "Anim/xingyun_speed", True),
                                      state("xingyun_close", "Anim/xingyun_close")])]) for i in range(4)])

    create = obj("CreateVortex", position=[FIELD[0], FIELD[1], 0.3], children=[
        obj("V%d" % i, scale=[0.01, 0.01, 1], active=False, comps=[
            mesh("Quad", "CreateVortex%d" % i),
            animator("create", [state("create", "Anim/createvortex")]),
            {"type": "C3CreateVortexAnimator", "fields": {}}],
            children=[obj("Sparks", comps=[particles(
                None, playOnAwake=True, looping=False, duration=0.6, shape=2, shapeRadius=0.4, startSpeed=[1.5, 3],
                startLifetime=[0.4, 0.8], startSize=[5, 5], emissionRate=60, maxParticles=80,
                startColour=SCHEME_TINTS[i], colourOverLifetimeEnd=[1, 1, 1, 0], sizeOverLifetimeEnd=0.02)])])
        for i in range(4)])

    ring_fx = obj("RingFx", position=FIELD, children=[
        obj("R%d" % k, children=[obj("Fx", active=False, comps=[particles(
            None, playOnAwake=True, shape=2, shapeRadius=0.8 + 0.4 * k, startSpeed=[0.05, 0.2],
            startLifetime=[0.3, 0.6], startSize=[0.08, 0.18], emissionRate=90, maxParticles=120,
            startColour=[0.75, 0.9, 1.0, 1.0], colourOverLifetimeEnd=[1, 1, 1, 0])])])
        for k in range(1, 6)])

    # Just outside the outer ring (radius 2.475 about the field centre at y 4).
    bars = [("Left", [-2.75, 2.65, -0.2], [0.05, 8.1, 0.05]), ("Right", [2.75, 2.65, -0.2], [0.05, 8.1, 0.05]),
            ("Top", [0, 6.75, -0.2], [5.5, 0.05, 0.05])]
    border = obj("Border", comps=[animator("", [state("border_open", "Anim/border_open"),
                                                state("border_close", "Anim/border_close")])],
                 children=[obj("Frame", scale=[0, 0, 0], children=[obj(n, position=p, scale=s,
                                                                      comps=[mesh("Cube", "FieldBorder")])
                                                                  for n, p, s in bars])])

    # The backdrop, in front of the turning sky, widens with screens wider than the reference (never narrower).
    # Behind the field a faint glow turns slowly, light runs along four lanes at the screen's edges, and now and
    # then a light trail crosses. The star grid is built at start and shown only by its editor commands.
    lanes = obj("Lanes", position=[0, 0, 0.3], children=[
        obj(n, position=p, rotation=[0, 0, r], scale=[length, 0.35, 1], comps=[
            mesh("Quad", "GridLine"),
            {"type": "UVAnimation", "fields": {"uvDefaultTiling": [length / 4.0, 1], "uvOffsetSpeed": [v, 0]}}])
        for n, p, r, length, v in LANE_SHAPES])
    trails = obj("Trails", position=[0, 0, 0.6], comps=[
        {"type": "GameTrailBG", "fields": {"alltrail": ["Backdrop/Trails/T%d#GameTrailItem" % i for i in range(len(TRAILS))],
                                           "waittime": 5.0}},
        animator("trails_start", [state("trails_start", "Anim/trails_start")])], children=[
        obj("T%d" % i, position=start, active=False, comps=[
            {"type": "TrailRenderer", "fields": {"material": "BackdropTrail", "time": 1.0, "startWidth": 0.3,
                                                 "endWidth": 0.0, "minVertexDistance": 0.1}},
            {"type": "GameTrailItem", "fields": {"trailrender": "Backdrop/Trails/T%d#TrailRenderer" % i}},
            animator("trail_%d" % i, [state("trail_%d" % i, "Anim/trail_%d" % i)])])
        for i, (start, _end) in enumerate(TRAILS)])
    grid = obj("StarGrid", position=[0, 0, 0.2], comps=[{"type": "C3GameGrid", "fields": {
        "parent_horizontal": "Backdrop/StarGrid/Horizontal", "parent_vertical": "Backdrop/StarGrid/Vertical",
        "obj_item": "Backdrop/StarGrid/Line", "parent_star": "Backdrop/StarGrid/Stars",
        "obj_star": "Backdrop/StarGrid/Star"}}], children=[
        obj("Horizontal", active=False), obj("Vertical", rotation=[0, 0, 90], active=False), obj("Stars"),
        obj("Line", active=False, children=[obj("Bar", scale=[20, 0.04, 1], comps=[mesh("Quad", "GridLine")])]),
        obj("Star", scale=[0.35, 0.35, 1], active=False, comps=[mesh("Quad", "ReplaceSpark")])])
    backdrop = obj("Backdrop", position=[0, 4.0, -14], comps=[
        {"type": "C3ChooseBG", "fields": {"to_x": True, "expand": True, "Min_One": True}}], children=[
        grid, lanes,
        obj("Spinner", position=[0, 0, 0.5], scale=[16, 16, 1], comps=[
            mesh("Quad", "BackdropSpinner"), {"type": "SceneWindmill", "fields": {"speed": 1.0, "vec3": [0, 0, 6]}}]),
        trails])

    rig = obj("CameraRig", comps=[{"type": "C3CameraRig", "fields": {"rigPath": "GameRoot/Rig"}}],
              children=[camera] + markers + [backdrop, home_model, vortex, create, ring_fx, border])
    write("Prefab/CameraRig.json", rig)

    write("Anim/home_model_spin.json", clip(12.0, [
        track("Orbit", "rotation", [key(0, [62, 0, 0]), key(12, [62, 0, 360])]),
        track("Orbit2", "rotation", [key(0, [-58, 30, 0]), key(12, [-58, 30, -360])]),
        track("Core", "rotation", [key(0, [0, 0, 0]), key(12, [20, 360, 0])]),
    ]))
    write("Anim/xingyun_idle.json", clip(8.0, [track("", "rotation", [key(0, [0, 0, 0]), key(8, [0, 0, 360])])]))
    write("Anim/xingyun_speed.json", clip(1.0, [track("", "rotation", [key(0, [0, 0, 0]), key(1, [0, 0, 360])])]))
    write("Anim/xingyun_close.json", clip(0.5, [
        track("", "scale", [key(0, [6.8, 6.8, 1]), key(0.5, [0.01, 0.01, 1])]),
        track("", "active", [key(0, True), key(0.5, False)]),
    ]))
    write("Anim/createvortex.json", clip(1.1, [
        track("", "scale", [key(0, [0.01, 0.01, 1], "smooth"), key(0.35, [7.5, 7.5, 1], "smooth"),
                            key(1.1, [0.01, 0.01, 1])]),
        track("", "rotation", [key(0, [0, 0, 0]), key(1.1, [0, 0, -540])]),
    ], [event(0.35, "OpenCircle"), event(1.0, "CloseEffect")]))
    write("Anim/trails_start.json", clip(0.1, [], [event(0.05, "Open")]))
    for i, (start, end) in enumerate(TRAILS):
        write("Anim/trail_%d.json" % i, clip(2.2, [track("", "position", [key(0, start), key(2.1, end)])],
                                             [event(2.1, "CloseSelf")]))
    write("Anim/border_open.json", clip(0.4, [
        track("Frame", "scale", [key(0, [1.15, 1.15, 1], "smooth"), key(0.4, [1, 1, 1])])]))
    write("Anim/border_close.json", clip(0.3, [
        track("Frame", "scale", [key(0, [1, 1, 1]), key(0.3, [0, 0, 0])])]))


# ---- field effects: the replace prop's flight and ring effects, the prop cubes ----

RING_RADII = [0.8 + 0.4 * k for k in range(5)]


def lit(name, colour, spec, emission, reflect):
    write("Materials/%s.json" % name, {"shader": "Ringshot/Lit", "colors": {
        "_Color": colour, "_SpecColor": spec, "_EmissionColor": emission, "_ReflectColor": reflect},
        "floats": {"_Glossiness": 0.85}})


def replace_effects(prefix):
    """One round effect per ring (its clip replaces the ring's arcs, then hides it) and one polygon effect per
    ring (moved along the ring's corners by the level controller, then hidden by its clip)."""
    rounds = [obj("R%d" % (k + 1), children=[obj("Fx", active=False, comps=[
        {"type": "GamePropReplaceEffect", "fields": {}},
        animator("replace_round_%d" % (k + 1), [state("replace_round_%d" % (k + 1), "Anim/replace_round_%d" % (k + 1))])],
        children=[obj("Glow", scale=[r * 2.6, r * 2.6, 1], comps=[mesh("Quad", "ReplaceGlow")]),
                  obj("Sparks", comps=[particles(
                      None, playOnAwake=True, looping=False, duration=0.3, shape=2, shapeRadius=r,
                      startSpeed=[0.1, 0.5], startLifetime=[0.3, 0.6], startSize=[0.06, 0.16], emissionRate=160,
                      maxParticles=120, startColour=[0.85, 0.95, 1.0, 1.0], colourOverLifetimeEnd=[1, 1, 1, 0])])])])
              for k, r in enumerate(RING_RADII)]
    polygons = [obj("P%d" % (k + 1), children=[obj("Fx", active=False, comps=[
        animator("replace_polygon", [state("replace_polygon", "Anim/replace_polygon")])],
        children=[obj("Head", scale=[0.5, 0.5, 1], comps=[mesh("Quad", "ReplaceSpark")]),
                  obj("Trail", comps=[particles(
                      None, playOnAwake=True, looping=True, space=1, shape=0, startSpeed=[0.0, 0.1],
                      startLifetime=[0.25, 0.4], startSize=[0.08, 0.18], emissionRate=220, maxParticles=150,
                      startColour=[0.85, 0.95, 1.0, 1.0], colourOverLifetimeEnd=[1, 1, 1, 0])])])])
                for k in range(5)]
    fields = {"effect_replace": [prefix + "ReplaceFx/R%d/Fx" % (k + 1) for k in range(5)],
              "effect_replace_polygon": [prefix + "ReplaceFx/P%d/Fx" % (k + 1) for k in range(5)]}
    return obj("ReplaceFx", children=rounds + polygons), fields


def field_effects():
    additive("ReplaceGlow", [0.7, 0.95, 1.0, 0.9])
    additive("ReplaceSpark", [0.85, 0.95, 1.0, 1.0], "effect/spark")
    lit("CubeGold", [1.0, 0.78, 0.25, 1.0], [1.0, 0.95, 0.7, 1.0], [0.45, 0.28, 0.02, 1.0], [1.0, 0.85, 0.4, 0.4])
    lit("CubeReplace", [0.55, 0.45, 1.0, 1.0], [0.9, 0.9, 1.0, 1.0], [0.25, 0.15, 0.55, 1.0], [0.7, 0.7, 1.0, 0.4])
    for k, r in enumerate(RING_RADII):
        g = r * 2.6
        write("Anim/replace_round_%d.json" % (k + 1), clip(0.6, [
            track("Glow", "scale", [key(0, [g * 0.7, g * 0.7, 1], "smooth"), key(0.3, [g * 1.05, g * 1.05, 1], "smooth"),
                                    key(0.6, [g, g, 1])]),
            track("Glow", "rotation", [key(0, [0, 0, 0]), key(0.6, [0, 0, -120])]),
        ], [event(0.3, "CircleReplace"), event(0.6, "CloseEffect")]))
    write("Anim/replace_polygon.json", clip(0.5, [
        track("Head", "scale", [key(0, [0.5, 0.5, 1]), key(0.3, [0.6, 0.6, 1]), key(0.5, [0.01, 0.01, 1])]),
        track("", "active", [key(0, True), key(0.5, False)]),
    ]))

    # The flight from the button (or a cube) to the chosen ring; it removes itself on arrival.
    write("Prefab/effect/effect_daoju_start.json", obj("effect_daoju_start", children=[
        obj("Head", scale=[0.55, 0.55, 1], comps=[mesh("Quad", "ReplaceSpark")]),
        obj("Trail", comps=[particles(
            None, playOnAwake=True, looping=True, space=1, shape=1, shapeRadius=0.05, startSpeed=[0.0, 0.2],
            startLifetime=[0.25, 0.45], startSize=[0.08, 0.2], emissionRate=200, maxParticles=150,
            startColour=[0.8, 0.95, 1.0, 1.0], colourOverLifetimeEnd=[1, 1, 1, 0])])]))
    # The burst where a replace cube was hit.
    write("Prefab/effect/effect_bao.json", obj("effect_bao", comps=[{"type": "ParticleDestroySelf", "fields": {"time": 1.0}}],
                                                children=[obj("Burst", comps=[particles(
                                                    None, playOnAwake=True, looping=False, duration=0.2, shape=1,
                                                    shapeRadius=0.1, startSpeed=[2, 5], startLifetime=[0.3, 0.7],
                                                    startSize=[0.06, 0.18], emissionRate=0, maxParticles=60,
                                                    bursts=[[0, 50]],
                                                    startColour=[0.7, 0.6, 1.0, 1.0], colourOverLifetimeEnd=[1, 1, 1, 0])])]))

    # The centre solid: one mesh per centre shape (sphere, four-sided, cube, twenty-sided); GameCenterItem shows
    # the level's one in the level's glass and fades it in.
    centre = json.load(open(os.path.join(ROOT, "assets", "Prefab", "centre.json")))
    hit = next(c for c in centre["children"] if c["name"] == "centeritem")
    shapes = [("Sphere", 0.84, [0, 0, 0]), ("Tetrahedron", 1.0, [20, 30, 0]), ("Cube", 0.6, [35, 45, 0]),
              ("Icosahedron", 0.92, [15, 25, 0])]
    hit["children"] = [obj("Solid%d" % i, scale=[k, k, k], rotation=r, active=i == 0, comps=[
        mesh(name, "GlassColour0"),
        animator("centereffect_idle", [state("centereffect_idle", "Anim/centereffect_idle", True),
                                       state("centereffect_end", "Anim/centereffect_end_%d" % i)])])
        for i, (name, k, r) in enumerate(shapes)]
    hit["components"] = [c for c in hit["components"] if c["type"] != "GameCenterItem"] + [
        {"type": "GameCenterItem", "fields": {
            "_all_qitai": ["centeritem/Solid%d#Animator" % i for i in range(4)],
            "mesh_centers": ["centeritem/Solid%d#MeshRenderer" % i for i in range(4)], "opentime": 1.0}}]
    write("Prefab/centre.json", centre)
    write("Anim/centereffect_idle.json", clip(6.0, [track("", "rotation", [key(0, [0, 0, 0]), key(6, [0, 360, 0])])]))
    for i, (name, k, r) in enumerate(shapes):
        write("Anim/centereffect_end_%d.json" % i, clip(0.4, [
            track("", "scale", [key(0, [k, k, k], "smooth"), key(0.15, [k * 1.25, k * 1.25, k * 1.25], "smooth"),
                                key(0.4, [0.01, 0.01, 0.01])])]))

    # The nested stage carries its own replace effects.
    nested = json.load(open(os.path.join(ROOT, "assets", "Prefab", "onelevel.json")))
    fx, fields = replace_effects("")
    nested["children"] = [c for c in nested.get("children", []) if c.get("name") != "ReplaceFx"] + [fx]
    nested["components"][0]["fields"].update(fields)
    write("Prefab/onelevel.json", nested)

    # The field rig: the replace effects, the prop cubes, the surface the button's ray meets and the launcher's
    # tutorial marker. The rest of the rig is kept by hand.
    root = json.load(open(os.path.join(ROOT, "assets", "Prefab", "GameRoot.json")))
    rig = next(c for c in root["children"] if c["name"] == "Rig")
    field = next(c for c in rig["children"] if c["name"] == "Field")
    mine = ("ReplaceFx", "PropCube", "ReplaceSurface")
    fx, fields = replace_effects("Rig/Field/")
    cubes = [obj(name, scale=[40, 40, 40], active=False, comps=[
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "GamePropCubeItem", "fields": {"curtype": kind}}],
        children=[obj("Model", rotation=[35, 45, 0], comps=[mesh("Cube", material)])])
        for kind, (name, material) in enumerate([("CubeGold", "CubeGold"), ("CubeBullet", "GlassColour0"),
                                                 ("CubeReplace", "CubeReplace")])]
    carrier = obj("PropCube", position=[0, -2.9, 0], scale=[0.01, 0.01, 0.01], comps=[{"type": "GamePropCube", "fields": {
        "allcube": ["Rig/Field/PropCube/%s" % c["name"] for c in cubes], "pos_from": [-360, 0, 0],
        "pos_to": [360, 0, 0], "movetime": 3.0}}], children=cubes)
    surface = dict(obj("ReplaceSurface", position=[0, 0, 0], comps=[
        {"type": "BoxCollider", "fields": {"size": [12, 16, 0.02], "isTrigger": True}}]), layer=2)
    field["children"] = [c for c in field["children"] if c["name"] not in mine] + [fx, carrier, surface]
    controller = next(c for c in root["children"] if c["name"] == "Controller")
    control_fields = controller["components"][0]["fields"]
    control_fields.update(fields)
    control_fields["propcube"] = "Rig/Field/PropCube"
    player_root = next(c for c in rig["children"] if c["name"] == "PlayerRoot")
    player = next(c for c in player_root["children"] if c["name"] == "Player")
    player["children"] = [c for c in player["children"] if c["name"] != "guidePos_4"] + [obj("guidePos_4")]
    write("Prefab/GameRoot.json", root)


def panel_modules():
    """Every module under panels/ writes one screen's templates through its build()."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels")
    if not os.path.isdir(folder):
        return []
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module("panels." + name) for name in names]


if __name__ == "__main__":
    home_panel()
    ingame_panel()
    camera_rig()
    field_effects()
    for module in panel_modules():
        module.build()
