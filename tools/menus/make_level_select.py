#!/usr/bin/env python3
"""Writes assets/scenes/level_select.json: one carousel button per level scene present
(assets/scenes/level_N.json), so the selection always offers exactly the shipped levels.

Run from the repository root after adding or removing a level: tools/menus/make_level_select.py
The level selection test fails, naming this script, when the file and the levels disagree.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
import chapters  # noqa: E402
import scene_json  # noqa: E402
from scene_json import ev  # noqa: E402

SPACING = 230  # canvas units between neighbouring level buttons
ARROW_CLEARANCE = 150  # canvas units from each side kept for a step arrow (80 in, 110 wide)
WHITE = "#ffffff"


def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=None, anchor_max=None):
    r = {"kind": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max or anchor), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(t, size, colour=WHITE):
    return {"kind": "Text", "text": t, "fontSize": size, "color": colour}


def stars(count):
    """The object "star_<count>": three star places, `count` of them earned."""
    places = []
    for k in range(3):
        places.append({"name": "star%d" % (k + 1), "transform": {"position": [(k - 1) * 46, 0]},
                       "components": [rect(size=(44, 44)),
                                      {"kind": "Image", "sprite": "star" if k < count else "star_empty",
                                       "raycastTarget": False}]})
    return {"name": "star_%d" % count, "transform": {"position": [0, -52]},
            "components": [rect(size=(150, 44))], "children": places}


def level_button(n):
    path = "/Canvas/scrollView/content/level_%d" % n
    return {"name": "level_%d" % n, "transform": {"position": [(n - 1) * SPACING, 10]},
            "components": [rect(size=(180, 180)),
                           {"kind": "Image", "sprite": "level_tile"},
                           {"kind": "Button", "onClick": [ev(path, "selectButtonBehaviour", "action")]},
                           {"kind": "selectButtonBehaviour", "level": n, "buttonBlocked": "level_tile_locked"}],
            "children": [{"name": "number", "transform": {"position": [0, 22]},
                          "components": [rect(size=(160, 90)), text(str(n), 64)]}]
            + [stars(k) for k in range(4)]
            + [{"name": "Text", "transform": {"position": [0, -128]},
                "components": [rect(size=(200, 44)), text("--/--", 30)]}]}


# A chapter's name repeats every few buttons, so that one stands on screen wherever the carousel is.
LABEL_EVERY = 4


def chapter_labels(levels):
    """Over each chapter's run of buttons, its number and name, sliding with the buttons."""
    out = []
    for i, (title, first, last) in enumerate(chapters.CHAPTERS):
        shown = [n for n in levels if first <= n <= last]
        for k in range(0, len(shown), LABEL_EVERY):
            run = shown[k:k + LABEL_EVERY]
            # Left-aligned from the run's first button.
            x = (run[0] - 1) * SPACING - 90
            out.append({"name": "chapter_%d_%d" % (i + 1, k // LABEL_EVERY + 1),
                        "transform": {"position": [x, 160]},
                        "components": [rect(size=(SPACING * len(run) - 50, 40), pivot=(0, 0.5)),
                                       dict(text("Chapter %d: %s" % (i + 1, title), 28, "#f1faee"),
                                            align="Left")]})
    return out


def round_button(name, anchor, pos, icon, on_click):
    return {"name": name, "transform": {"position": list(pos)},
            "components": [rect(anchor, (110, 110)), {"kind": "Image", "sprite": "button_round"},
                           {"kind": "Button", "onClick": on_click}],
            "children": [{"name": "icon", "components": [rect((0, 0), (-30, -30), anchor_max=(1, 1)),
                                                         {"kind": "Image", "sprite": icon, "raycastTarget": False}]}]}


def scene(levels):
    carousel = "/carousel"
    buttons = [level_button(n) for n in levels]
    return {"name": "level_select", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"kind": "Camera", "orthographicSize": 5, "backgroundColor": "#1d3557"}]},
        {"name": "music", "components": [{"kind": "AudioSource", "clip": "music_loop", "loop": True, "volume": 0.6},
                                         {"kind": "MusicBehaviour"}]},
        {"name": "ads", "//": "Starts an interstitial loading early, so the first level finds one ready.",
         "components": [{"kind": "AdBehaviour", "adSystem": "AdmobManager"}]},
        {"name": "carousel", "components": [
            {"kind": "carouselBehaviour", "center": "/Canvas/center", "scrollPanel": "/Canvas/scrollView/content",
             "carouselElements": ["/Canvas/scrollView/content/level_%d" % n for n in levels]},
            {"kind": "carouselFocusBehaviour", "carousel": carousel},
            {"kind": "carouselArrowsBehaviour", "carousel": carousel,
             "previousArrow": "/Canvas/stepLeftButton", "nextArrow": "/Canvas/stepRightButton"}]},
        # The canvas sits in front of the camera at world z = 0, so that the carousel's world x = 0
        # is the middle of the screen.
        {"name": "Canvas", "components": [
            {"kind": "RectTransform"},
            {"kind": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
             "worldCamera": "/Main Camera", "planeDistance": 10}],
         "children": [
             {"name": "title", "transform": {"position": [0, -70]},
              "components": [rect((0.5, 1), (800, 100)), text("Choose a level", 64),
                             {"kind": "FadePanelBehaviour", "fadeTime": 0.6}]},
             {"name": "center", "components": [rect(size=(10, 10))]},
             # The view stops short of the step arrows and clips the tiles, so no tile passes
             # under an arrow.
             {"name": "scrollView", "components": [
                 rect((0, 0.5), (-2 * ARROW_CLEARANCE, 380), anchor_max=(1, 0.5)),
                 {"kind": "Image", "color": "#00000030"},
                 {"kind": "ScrollPanel", "content": "/Canvas/scrollView/content", "horizontal": True,
                  "clipContent": True,
                  "onBeginDrag": [ev(carousel, "carouselBehaviour", "beginDrag")],
                  "onEndDrag": [ev(carousel, "carouselBehaviour", "endDrag")]}],
              "children": [{"name": "content", "components": [rect(size=(0, 0))], "children": chapter_labels(levels) + buttons}]},
             round_button("stepLeftButton", (0, 0.5), (80, 0), "icon_arrow_left",
                          [ev(carousel, "carouselBehaviour", "decreaseIndex")]),
             round_button("stepRightButton", (1, 0.5), (-80, 0), "icon_arrow_right",
                          [ev(carousel, "carouselBehaviour", "increaseIndex")]),
             {"name": "backButton", "transform": {"position": [40, -40]},
              "components": [rect((0, 1), (200, 84), pivot=(0, 1)), {"kind": "Image", "sprite": "button_grey"},
                             {"kind": "Button", "onClick": [ev("/Canvas/backButton", "loadScene", "OnClick")]},
                             {"kind": "loadScene", "sceneName": "menu"}],
              "children": [{"name": "label", "components": [rect((0, 0), (0, 0), anchor_max=(1, 1)),
                                                            text("Back", 40)]}]},
             {"name": "hint", "transform": {"position": [0, 50]},
              "components": [rect((0.5, 0), (1200, 50)),
                             text("Drag, or use the arrows, Left/Right or the shoulder buttons", 26, "#a8dadc")]},
         ]},
    ]}


def shipped_levels(folder="assets/scenes"):
    found = []
    for name in os.listdir(folder):
        m = re.fullmatch(r"level_([0-9]+)\.json", name)
        if m:
            found.append(int(m.group(1)))
    return sorted(found)


def main():
    scene_json.write("assets/scenes/level_select.json", scene(shipped_levels()))


if __name__ == "__main__":
    main()
