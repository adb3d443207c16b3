#!/usr/bin/env python3
"""Writes assets/scenes/level_1.json to level_3.json.

The car and the on-screen controls are copied from the driving scene (assets/scenes/driving.json)
so that the levels drive exactly like it; everything else (slots, walls, flow wiring, panels) is
laid out here. Run from the repository root: scripts/make_levels.py assets/scenes/driving.json
After a change, retune assets/solutions/level_N.txt and run the level runner test.
"""
import copy
import json
import sys

def rect(anchorMin=(0.5,0.5), anchorMax=None, size=(0,0), pivot=None):
    r = {"kind": "RectTransform", "anchorMin": list(anchorMin), "anchorMax": list(anchorMax or anchorMin), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r

def text(t, size=40, color=None, align=None):
    c = {"kind": "Text", "text": t, "fontSize": size}
    if color: c["color"] = color
    if align: c["align"] = align
    return c

def ev(target, kind, call, arg=None):
    l = {"target": target, "kind": kind, "call": call}
    if arg is not None: l["arg"] = arg
    return l

def show(path, on): return ev(path, "GameObject", "SetActive", on)

def button(name, pos, label, onClick, active=True, size=(320, 110), anchor=(0.5, 0.5), pivot=None):
    return {"name": name, "active": active, "transform": {"position": list(pos)},
            "components": [rect(anchor, size=size, pivot=pivot), {"kind": "Image", "color": "#f4a259"},
                           {"kind": "Button", "onClick": onClick}],
            "children": [{"name": "label", "components": [rect((0,0),(1,1)), text(label, 40, "#1b1b1e")]}]}

def label(name, pos, t, size=40, box=(600, 80), anchor=(0.5,0.5), pivot=None, align=None, active=True):
    return {"name": name, "active": active, "transform": {"position": list(pos)},
            "components": [rect(anchor, size=box, pivot=pivot), text(t, size, align=align)]}

def wall(name, pos, size):
    return {"name": name, "tag": "enemy", "transform": {"position": list(pos)},
            "components": [{"kind": "SpriteRenderer", "sprite": "wall", "size": list(size)},
                           {"kind": "BoxCollider2D", "size": list(size)}]}

def slot(name, pos, rot, stars, size=(2.8, 1.8)):
    children = []
    for i, child in enumerate(["oneStar", "twoStars", "threeStars"]):
        n = i + 1
        children.append({"name": child, "active": False, "children": [
            {"name": "star%d" % (k + 1), "transform": {"position": [(k - (n - 1) / 2) * 0.9, 0]},
             "components": [{"kind": "SpriteRenderer", "sprite": "star", "size": [0.8, 0.8], "sortingOrder": 1}]}
            for k in range(n)]})
    return {"name": name, "tag": "Finish", "transform": {"position": list(pos), "rotation": rot},
            "components": [{"kind": "SpriteRenderer", "sprite": "slot", "size": list(size)},
                           {"kind": "BoxCollider2D", "size": list(size), "isTrigger": True},
                           {"kind": "parkingSlotBehaviour", "stars": stars,
                            "onAchivementCompleted": [ev("/winCheck", "checkDoorsBehaviour", "semaphore", True),
                                                      ev("/progress", "levelProgressBehaviour", "noteCompletedSlot")]}],
            "children": children}

def level(n, car_pos, car_rot, slots, walls, car_parts, controls, time_limit=None, check_time=2.0):
    key_time = "level_%d_time" % n
    game = {"kind": "gameBehaviour", "countDownDuration": 3, "gameOverDuration": 5,
            "countDownText": "/Canvas/countDownText",
            "eventOnGameInitialized": [show("/Canvas/winPanel", False), show("/Canvas/losePanel", False),
                                       show("/Canvas/pausePanel", False), show("/Canvas/readyButton", True),
                                       show("/Canvas/pauseButton", False)],
            "eventOnCountDownEnter": [show("/Canvas/readyButton", False), show("/Canvas/countDownText", True)],
            "eventOnCountDownEnd": [show("/Canvas/countDownText", False)],
            "eventOnGameStart": [show("/Canvas/pauseButton", True),
                                 ev("/results", "statsBehaviour", "setStartingTime")],
            "eventOnPlayerWin": [ev("/results", "statsBehaviour", "setEndingTime"),
                                 ev("/results", "statsBehaviour", "calculateAndSaveTime"),
                                 ev("/results", "statsBehaviour", "setScoreText"),
                                 ev("/progress", "levelProgressBehaviour", "saveProgress"),
                                 show("/Canvas/pauseButton", False), show("/Canvas/winPanel", True)],
            "eventOnPlayerLose": [show("/Canvas/pauseButton", False), show("/Canvas/losePanel", True)]}
    if time_limit:
        game["timeOutMission"] = True
        game["timeOutMissionDuration"] = time_limit
    car = copy.deepcopy(car_parts["car"])
    car["transform"] = {"position": list(car_pos), "rotation": car_rot}
    for c in car["components"]:
        if c["kind"] == "movementBehaviour":
            c["youLoseEvent"] = [ev("/game", "gameBehaviour", "SetTransition", "OnPlayerLose")]
            c.pop("accidentEvent", None)
    car["components"] += [
        {"kind": "carBehaviour", "chasisStyle": ["car_red", "car_blue", "car_green"]},
        {"kind": "parkingDetectorBehaviour", "checkTime": check_time}]
    car["children"] = [{"name": "shadow", "transform": {"position": [0, 0, 0.1]},
                        "components": [{"kind": "SpriteRenderer", "sprite": "car_shadow", "size": [4.4, 2.1], "sortingOrder": 4},
                                       {"kind": "carShadowBehaviour"}]}] + car.get("children", [])
    for c in car["components"]:
        if c["kind"] == "movementBehaviour":
            c["initialRotation"] = car_rot
    win_children = [label("title", (0, 160), "Parked!", 80, (800, 120)),
                    label("time", (0, -40), "0000", 56, (400, 80))]
    for k in range(3):
        x = (k - 1) * 110
        win_children.append({"name": "slotStar%d" % (k + 1), "transform": {"position": [x, 60]},
                             "components": [rect(size=(96, 96)), {"kind": "Image", "sprite": "star_empty", "raycastTarget": False}],
                             "children": [{"name": "star", "components": [rect((0,0),(1,1)), {"kind": "Image", "sprite": "star", "raycastTarget": False}]}]})
    canvas_children = [
        label("countDownText", (0, 80), "3", 160, (400, 200), active=False),
        {"name": "parkingIndicator", "transform": {"position": [0, -24]},
         "components": [rect((0.5, 1), size=(400, 16), pivot=(0.5, 1)),
                        {"kind": "Image", "color": "#f9c74f", "fillMethod": "Horizontal", "raycastTarget": False}]},
        button("readyButton", (0, -120), "Ready", [ev("/game", "gameBehaviour", "onReadyButtonPressed")]),
        button("pauseButton", (-24, -24), "Pause", [ev("/game", "gameBehaviour", "SetTransition", "OnPauseGame"),
                                                     show("/Canvas/pausePanel", True)], active=False, size=(160, 80),
               anchor=(1, 1), pivot=(1, 1)),
        {"name": "pausePanel", "active": False, "components": [rect((0,0),(1,1)), {"kind": "Image", "color": "#000000b0"}],
         "children": [label("title", (0, 120), "Paused", 80, (800, 120)),
                      button("resumeButton", (0, -80), "Resume", [ev("/game", "gameBehaviour", "SetTransition", "OnIdleGame"),
                                                                  show("/Canvas/pausePanel", False)])]},
        {"name": "winPanel", "active": False, "components": [rect((0,0),(1,1)), {"kind": "Image", "color": "#2a9d8fb0"}],
         "children": win_children},
        {"name": "losePanel", "active": False, "components": [rect((0,0),(1,1)), {"kind": "Image", "color": "#e76f51b0"}],
         "children": [label("title", (0, 120), "Crashed!", 80, (800, 120)),
                      button("retryButton", (0, -80), "Retry", [show("/Canvas/losePanel", False),
                                                                ev("/game", "gameBehaviour", "SetTransition", "OnResetGame")])]},
    ]
    if time_limit:
        canvas_children.insert(0, label("cronoText", (24, -24), "%05.2fs" % time_limit, 44, (300, 60), (0, 1), (0, 1), "Left"))
        canvas_children.insert(1, {"name": "cronoIndicator", "transform": {"position": [24, -90]},
                                   "components": [rect((0, 1), size=(300, 12), pivot=(0, 1)),
                                                  {"kind": "Image", "color": "#43aa8b", "fillMethod": "Horizontal", "raycastTarget": False}]})
    canvas_children += copy.deepcopy(controls)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"kind": "Camera", "orthographicSize": 12.5, "backgroundColor": [0.33, 0.35, 0.38]}]},
        {"name": "game", "components": [game]},
        {"name": "results", "components": [{"kind": "statsBehaviour", "statsVariableName": key_time,
                                             "score": "/Canvas/winPanel/time"}]},
        {"name": "progress", "components": [{"kind": "levelProgressBehaviour", "levelNumber": n, "detector": "/car",
                                              "starObjects": ["/Canvas/winPanel/slotStar%d/star" % (k + 1) for k in range(3)]}]},
        {"name": "winCheck", "components": [{"kind": "checkDoorsBehaviour", "waitSeconds": 0.5,
                                              "onPlayerWins": [ev("/game", "gameBehaviour", "SetTransition", "OnPlayerWin")]}]},
        {"name": "parking", "components": [{"kind": "parkingBehaviour", "targetWheels": 4}]},
    ] + slots + walls + [car] + [
        {"name": "Canvas", "components": [{"kind": "RectTransform"}, {"kind": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
         "children": canvas_children}]
    return {"name": "level_%d" % n, "objects": objects}

def border():
    return [wall("wallTop", (0, 11.5), (42, 1)), wall("wallBottom", (0, -11.5), (42, 1)),
            wall("wallLeft", (-20.5, 0), (1, 24)), wall("wallRight", (20.5, 0), (1, 24))]

def main():
    driving = json.load(open(sys.argv[1]))
    parts = {}
    for o in driving["objects"]:
        if o["name"] == "car": parts["car"] = o
        if o["name"] == "Canvas":
            parts["controls"] = [ch for ch in o["children"] if ch["name"] == "controls"]
    controls = parts["controls"]
    levels = {
        1: level(1, (-14, 0), 0, [slot("slot", (10, 0), 0, "threeStars", (5.2, 3.0))], border(), parts, controls),
        2: level(2, (-14, -7), 0,
                 [slot("slotEasy", (13, -7), 0, "oneStar", (5.2, 3.0)),
                  slot("slotTight", (TX, 6.5), 90, "threeStars", (5.0, 2.6))],
                 border() + [wall("pillarLeft", (TX - 3.6, 6.0), (1, 9)), wall("pillarRight", (TX + 3.6, 6.0), (1, 9))],
                 parts, controls, time_limit=40),
        3: level(3, (8, 0), 0,
                 [slot("slotBehind", (-12, 0), 0, "twoStars", (5.2, 3.0))],
                 border() + [wall("pillarTop", (-3, 6.6), (1, 9)), wall("pillarBottom", (-3, -6.6), (1, 9))],
                 parts, controls, time_limit=45),
    }
    for n, lv in levels.items():
        with open("assets/scenes/level_%d.json" % n, "w") as f:
            json.dump(lv, f, indent=2)
            f.write("\n")

TX = -3.5  # x of level 2's tight slot, reached by the left turn of its solution
main()
