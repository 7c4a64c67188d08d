#!/usr/bin/env python3
"""Writes the menu scenes: "Title" (the title menu with its advertising-consent
and rating prompts), "Demo" (the demo map with its own menu and timer),
"Singleplayer menu" (enemy kinds, modes with their limit pickers and the map
page), "CampaignMenu" (the chain of four mission nodes, the campaign options
and the reset button), and the option and control rows that the lobby's
settings and the maps' pause screens share. Run from anywhere; the output is committed."""

import json
import math
from pathlib import Path
OUT = Path(__file__).resolve().parent

def rect(x, y, w, h, anchor=None):
    r = {"type": "RectTransform", "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    if anchor:
        r["anchorMin"] = r["anchorMax"] = anchor
    return r

# A full-screen backdrop of a canvas.
def backdrop(name, colour):
    return {"name": name, "components": [{"type": "Image", "color": colour, "raycastTarget": False}]}

def write(path, content):
    # Every canvas is laid out for 1280x720 and scaled to fit the window whole, and clicks when clicked.
    def scale(obj):
        comps = obj.get("components", [])
        if any(c["type"] == "Canvas" for c in comps) and not any(c["type"] == "CanvasScaler" for c in comps):
            comps.append({"type": "CanvasScaler"})
        for c in comps:
            if c["type"] == "Canvas":
                c.setdefault("clickSound", "sounds/ui/Click")
        for child in obj.get("children", []):
            scale(child)
    for obj in content.get("objects", [content]):
        scale(obj)
    path.write_text(json.dumps(content, indent=1) + "\n")

DARK = [0.06, 0.07, 0.09, 1]
PANEL = [0.1, 0.11, 0.14, 0.97]
PADLOCK = {"texture": "textures/hud/Padlock"}
TICK = {"texture": "textures/hud/Tick"}
LOADING_TEXTS = ["Loading", "Loading.", "Loading..", "Loading..."]

# A chosen button keeps its white label readable.
SELECTED = [0.3, 0.42, 0.6, 1]

# The offline maps in the order players meet them: scene name and the name players know.
OFFLINE_MAPS = [("SpEmpire", "Empire"), ("SpDocks", "Docks"), ("SpQuarry", "Quarry"), ("SpFarm", "Farm")]
MAP_NAMES = dict(OFFLINE_MAPS)

def label(name, text, size=20, at=None, alignment=4):
    graphic = {"type": "Text", "text": text, "fontSize": size, "alignment": alignment, "raycastTarget": False}
    return {"name": name, "components": ([rect(*at)] if at else []) + [graphic]}

def button(name, x, y, text, calls, w=200, h=44, extra=None, oid=None, children=()):
    obj = {"name": name, "components": [rect(x, y, w, h), {"type": "Image", "color": [0.25, 0.27, 0.32, 1]},
                                         {"type": "Button", "onClick": calls}] + (extra or []),
           "children": [label(name + " Label", text)] + list(children)}
    if oid:
        obj["id"] = oid
    return obj

def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c

def entry(kind, name, text, x, y, action, button_id=None):
    key = name.replace(" ", "")
    check = {"name": text + " Tick", "id": f"{kind}{key}Check", "active": False,
             "components": [rect(85, 0, 24, 24), {"type": "Image", "sprite": TICK, "raycastTarget": False}]}
    padlock = {"name": text + " Padlock", "id": f"{kind}{key}Padlock",
               "components": [rect(-85, 0, 24, 24), {"type": "Image", "sprite": PADLOCK, "raycastTarget": False}]}
    # The menu actions make the choice; the menu marks the last chosen enemy to click itself on start.
    mb = {"type": "MenuButton", "action": action, "SelectedColor": SELECTED}
    if kind == "enemy":
        mb["kind"] = "spEnemy"
    if button_id:
        mb["id"] = button_id
    obj = button(text + " Button", x, y, text, [], extra=[mb], oid=f"{kind}{key}", children=[check, padlock])
    record = {"name": name, "button": f"{kind}{key}", "check": f"{kind}{key}Check", "padlock": f"{kind}{key}Padlock"}
    return obj, record

def picker(name, oid, text_id, numbers, y, caption, kind="ListHandler", active=True):
    # The text starts at the first number, so the menu reads it before the picker has started. Each picker
    # writes its own number into the match settings (a campaign option through the campaign's set-up menu).
    arrows = []
    for arrow, x in (("Previous", -90), ("Next", 90)):
        arrows.append(button(f"{name} {arrow}", x, 0, "<" if arrow == "Previous" else ">", [call(oid, kind, arrow)], w=40))
    obj = {"name": name, "id": oid, "active": active, "components": [rect(0, y, 240, 44), {"type": kind, "text": text_id, "numbers": numbers}],
           "children": [{"name": name + " Number", "id": text_id, "components": [rect(0, 0, 80, 40), {"type": "Text", "text": str(numbers[0]), "fontSize": 22, "alignment": 4, "raycastTarget": False}]}] + arrows +
                        [label(name + " Caption", caption, 20, (-220, 0, 180, 40), 5)]}
    return obj

def map_slot(name, shown, x, first, slot_type="SingleplayerMapSlot"):
    # The map's preview over its name; the padlock covers the preview of a map not yet open.
    key = name
    return {"name": name + " Slot", "components": [rect(x, 0, 200, 150), {"type": "Image", "color": [0.3, 0.35, 0.3, 1]},
            {"type": slot_type, "mapName": name, "setSelectedOnStart": first, "lockIcon": f"{key}Lock", "tickIcon": f"{key}Tick"}],
            "children": [{"name": name + " Preview", "components": [rect(0, 14, 192, 108), {"type": "Image", "sprite": {"texture": f"textures/maps/{name}"},
                                                                                           "raycastTarget": False}]},
                         label(name + " Name", shown, 22, (0, -56, 192, 30)),
                         {"name": name + " Lock", "id": f"{key}Lock", "active": False, "components": [rect(0, 14, 48, 48), {"type": "Image", "sprite": PADLOCK, "raycastTarget": False}]},
                         {"name": name + " Tick", "id": f"{key}Tick", "active": False, "components": [rect(80, 54, 28, 28), {"type": "Image", "sprite": TICK, "raycastTarget": False}]}]}

def setup_menu():
    enemies, enemy_records = [], []
    for i, (name, text, action) in enumerate((("Zombies", "Zombies", "FightAgainstZombies"), ("Humans", "Humans", "FightAgainstSoldiers"),
                                              ("ImZombie", "Play a zombie", "ImZombie"))):
        o, r = entry("enemy", name, text, -250 + 250 * i, 200, action)
        enemies.append(o); enemy_records.append(r)
    modes, mode_records = [], []
    mode_ids = ["spObjectButton", "spKillsButton", "spTimeButton", "spWaveButton"]
    for i, (name, text, action) in enumerate((("SpFind Object", "Find objects", "FindObject"),
                                              ("SpKill a number of zombies", "Kill a number", "KillANumberOfZombies"),
                                              ("SpTime", "Survive a time", "TimeToSurvive"), ("SpWave", "Waves", "WaveSystem"))):
        o, r = entry("mode", name, text, -330 + 220 * i, 110, action, mode_ids[i])
        modes.append(o); mode_records.append(r)
    pickers = [picker("Objects Picker", "findPicker", "objectsToFindText", [3, 5, 8], 20, "Objects to find", "ListHandlerFindObjects"),
               picker("Kills Picker", "killsPicker", "zombiesToKillText", [10, 20, 30], 20, "Kills to win", "ListHandlerAiToKill", active=False),
               picker("Time Picker", "timePicker", "matchTimeText", [2, 5, 10], 20, "Minutes to survive", "ListHandlerTime", active=False),
               picker("Enemies Picker", "wavePicker", "maxAiPerPlayerText", [4, 8, 12], 20, "Enemies at once", "ListHandlerMaxAiSP",
                      active=False)]
    load = lambda scene: [call("sceneButtons", "LoadSceneManager", "LoadSceneName", scene)]
    main_page = {"name": "Main Page", "id": "mainPage", "components": [rect(0, 0, 900, 560)],
                 "children": [label("Title", "Single player", 34, (0, 270, 600, 50))] + enemies + modes + pickers +
                 [button("Maps Button", 0, -120, "Choose a map", [call("menu", "SingleplayerCreateMenu", "SetScreen", 1)]),
                  button("Campaign Button", -230, -190, "Campaign", load("CampaignMenu")),
                  button("Levels Button", 230, -190, "Levels", load("Level select")),
                  button("Lobby Button", 0, -260, "Back", load("Main"))]}
    maps_page = {"name": "Maps Page", "id": "mapsPage", "active": False, "components": [rect(0, 0, 900, 560)],
                 "children": [label("Maps Title", "Maps", 30, (0, 200, 600, 50)),
                              {"name": "Map List", "components": [rect(0, 40, 880, 160)],
                               "children": [map_slot(scene, shown, 215 * i - 107.5 * (len(OFFLINE_MAPS) - 1), i == 0)
                                            for i, (scene, shown) in enumerate(OFFLINE_MAPS)]},
                              button("Back Button", -120, -160, "Back", [call("menu", "SingleplayerCreateMenu", "SetScreen", 0)]),
                              button("Start Button", 120, -160, "Start", [], extra=[{"type": "MenuButton", "action": "LoadMapSp", "SelectedColor": SELECTED}])]}
    # A new player may hunt objects or fight to a kill count; the later modes are won.
    menu = {"type": "SingleplayerCreateMenu", "defaultUnlockedMode": "SpFind Object;SpKill a number of zombies;", "spObjectButton": "spObjectButton", "spKillsButton": "spKillsButton",
            "spTimeButton": "spTimeButton", "spWaveButton": "spWaveButton", "Main": "mainPage", "Maps": "mapsPage",
            "FindObjectModText": "findPicker", "GetNumberOfKillsModText": "killsPicker", "TimeModText": "timePicker",
            "WaveModText": "wavePicker", "objectsToFindText": "objectsToFindText", "zombiesToKillText": "zombiesToKillText",
            "matchTimeText": "matchTimeText", "maxAiPerPlayerText": "maxAiPerPlayerText",
            "singleplayerGameModes": mode_records, "singlePlayerEnemys": enemy_records}
    scene = {"objects": [
        {"name": "Scene Buttons", "id": "sceneButtons", "components": [{"type": "LoadSceneManager"}]},
        {"name": "Set-up", "components": [{"type": "Canvas"}], "children": [
            {"name": "Menu", "id": "menu", "components": [rect(0, 0, 900, 560), menu], "children": [main_page, maps_page]}]}]}
    write((OUT / "Singleplayer menu.json"), scene)

def level_select():
    # Eighty numbered levels over the offline maps in turn, played in the mode and against the kind chosen on
    # the set-up menu; the lock opens those up to the number of levels passed.
    columns, levels = 10, 80
    buttons, lock = [], {"type": "LevelManagerLock"}
    for n in range(1, levels + 1):
        row, column = divmod(n - 1, columns)
        scene = OFFLINE_MAPS[(n - 1) % len(OFFLINE_MAPS)][0]
        b = button(f"Level {n}", -405 + 90 * column, 200 - 56 * row, str(n),
                   [call("sceneButtons", "LoadSceneManager", "LoadSceneName", scene)], w=80, h=48)
        b["id"] = f"L{n}"
        b["components"][2]["interactable"] = False
        buttons.append(b)
        lock[f"L{n}"] = f"L{n}"
    scene = {"objects": [
        {"name": "Scene Buttons", "id": "sceneButtons", "components": [{"type": "LoadSceneManager"}]},
        {"name": "Level Select", "components": [{"type": "Canvas"}, lock], "children": [
            backdrop("Level Select Background", DARK),
            label("Level Select Title", "Levels", 34, (0, 280, 600, 50))] + buttons + [
            button("Level Select Back", 0, -270, "Back", [call("sceneButtons", "LoadSceneManager", "LoadSceneName", "Singleplayer menu")])]}]}
    write((OUT / "Level select.json"), scene)

MISSION_GOALS = {"SpFind": "Find the objects", "SpKill": "Kill {kills}", "SpTime": "Survive the time", "SpWave": "Survive the waves"}

def node(mid, nxt, scene, mode, enemy, state, default, x, kills=10, ai=4, folders="Zombies"):
    # What the mission asks, under its node, read before it is chosen.
    brief = "\n".join((MAP_NAMES.get(scene, scene), MISSION_GOALS[mode].format(kills=kills), enemy))
    return {"name": f"Mission {mid}", "id": f"mission{mid}", "components": [rect(x, 40, 120, 120), {"type": "Image", "id": f"icon{mid}"},
            {"type": "Mission", "m_id": mid, "m_nextMissionID": nxt, "m_state": state, "isDefault": default,
             "m_icon": f"icon{mid}", "m_unlockedIcon": {"texture": "textures/offline/MissionOpen"}, "m_lockedIcon": {"texture": "textures/offline/MissionLocked"},
             "m_completedIcon": {"texture": "textures/offline/MissionDone"}, "m_sceneToLoad": scene, "AIAllowed": folders,
             "TotalAiInMap": ai, "NumberAiToKill": kills, "PrinincipleMod": mode, "EnemyType": enemy,
             "rotateCircle": f"ring{mid}", "m_whiteCircle": f"hover{mid}"}],
            "children": [label(f"Mission {mid} Name", f"Mission {mid}", 18),
                         label(f"Mission {mid} Brief", brief, 17, (0, -110, 190, 72)),
                         {"name": f"Mission {mid} Ring", "id": f"ring{mid}", "active": False, "components": [rect(0, 0, 140, 140), {"type": "Image", "color": [1, 1, 1, 0.4], "raycastTarget": False}]},
                         {"name": f"Mission {mid} Hover", "id": f"hover{mid}", "active": False, "components": [rect(0, 0, 150, 150), {"type": "Image", "color": [1, 1, 1, 0.2], "raycastTarget": False}]}]}

def campaign():
    nodes = [node("1", "2", "SpEmpire", "SpFind", "Zombies", "Unlocked", True, -300),
             node("2", "3", "SpDocks", "SpKill", "Zombies", "Locked", False, -100, kills=12),
             node("3", "4", "SpQuarry", "SpTime", "Humans", "Locked", False, 100, folders="Humans"),
             node("4", "", "SpFarm", "SpWave", "Humans", "Locked", False, 300, folders="Humans")]
    # The set-up menu here only reads the option texts, so the options reach the match settings.
    reader = {"name": "Campaign Set-up", "components": [rect(0, 0, 10, 10), {"type": "SingleplayerCreateMenuSP",
              "objectsToFindText": "findOptionText", "matchTimeText": "timeOptionText"}]}
    options = {"name": "Options", "components": [rect(0, -150, 900, 120)], "children": [
        picker("Objects To Find", "findOption", "findOptionText", [3, 5, 8], 0, "Objects to find"),
        picker("Minutes To Survive", "timeOption", "timeOptionText", [2, 5, 10], -50, "Minutes to survive")]}
    scene = {"objects": [
        {"name": "Scene Buttons", "id": "sceneButtons", "components": [{"type": "LoadSceneManager"}]},
        {"name": "Campaign", "components": [{"type": "Canvas"}], "children": [label("Campaign Title", "Campaign", 34, (0, 200, 600, 50))] + nodes +
         [options, reader,
          button("Reset Button", 150, -270, "Reset missions", [call("mission1", "Mission", "ResetAllMissions")]),
          button("Campaign Back Button", -150, -270, "Back", [call("sceneButtons", "LoadSceneManager", "LoadSceneName", "Singleplayer menu")])]}]}
    write((OUT / "CampaignMenu.json"), scene)

TAGLINES = ["Hold the line, take the hill.", "Every round starts at the barrier.", "Bring a friend, or bring the bots.",
            "The docks are quiet. Too quiet."]
NEWS = ["New: the demo map is open from the title. Beat the clock to the exit.",
        "Tip: Tab shows the scoreboard in a match.",
        "Survival: hold out together, wave after wave.",
        "Tip: buy stations sell health, ammunition and grenades for match money.",
        "Rank up to unlock more guns for your loadouts."]

def hint_line(name, oid, text, extra=()):
    return {"name": name, "id": oid, "components": [rect(0, 110, 500, 30), {"type": "Text", "text": text, "fontSize": 18, "alignment": 4,
            "color": [0.55, 0.8, 0.55, 1], "raycastTarget": False}] + list(extra)}

def news_row():
    row = {"name": "News Row", "components": [rect(0, 0, 900, 24),
           {"type": "Text", "fontSize": 16, "alignment": 4, "color": [0.75, 0.78, 0.85, 1], "supportRichText": False, "raycastTarget": False}]}
    write(OUT.parent / "templates" / "frontend" / "NewsRow.json", row)

def title():
    # Nothing on screen reacts to the buttons under a prompt until it is answered.
    menu_canvas = {"name": "Title Canvas", "components": [{"type": "Canvas"}], "children": [
        backdrop("Title Background", DARK),
        label("Game Title", "BRACKENFALL", 64, (0, -110, 900, 90, [0.5, 1])),
        # A taste of what the game is, one line at random each time the title opens.
        {"name": "Title Taglines", "components": [rect(0, -175, 900, 30, [0.5, 1]), {"type": "EnableRandomChildTQ"}], "children": [
            dict(label(f"Tagline {i}", line, 20), active=False) for i, line in enumerate(TAGLINES)]},
        # The first-play hint goes with the first press of Play; from then on the title greets a returning player.
        hint_line("First Play Hint", "firstPlayHint", "New here? Press Play to sign in or to play as a guest.", [{"type": "templateObjectDisable"}]),
        dict(hint_line("Returning Player Line", "returningLine", "Welcome back. Your progress is kept on this computer."), active=False),
        button("Play Button", 0, 40, "Play", [call("titleMenu", "menu", "PlayGame"), call("firstPlayHint", "templateObjectDisable", "firstTimePlay"),
                                               call("titleMenu", "ActiveScriptGui", "activeTemplatePlay")], w=280, h=56),
        button("Demo Button", 0, -30, "Demo map", [call("sceneButtons", "LoadSceneManager", "LoadSceneName", "Demo")], w=280, h=56),
        button("Quit Button", 0, -100, "Quit", [call("sceneButtons", "ApplicationManager", "Quit")], w=280, h=56)]}
    consent = {"name": "Ads Consent Panel", "id": "adsConsentPanel", "components": [
        rect(0, 90, 1000, 150, [0.5, 0]), {"type": "Image", "color": PANEL}], "children": [
        label("Ads Consent Text", "May we show you advertising chosen for you? You can play either way.", 20, (0, 35, 960, 40)),
        button("Ads Consent Yes", -130, -30, "Yes, personalised", [call("adsConsent", "m_Privacy", "consetnsTrue")], w=240),
        button("Ads Consent No", 130, -30, "No, thank you", [call("adsConsent", "m_Privacy", "consetnsFalse")], w=240)]}
    rating = {"name": "Rating Panel", "id": "ratingPanel", "active": False, "components": [
        # Narrow enough to leave the highscores beside it readable.
        rect(0, 40, 500, 220), {"type": "Image", "color": PANEL}], "children": [
        label("Rating Text", "Enjoying Brackenfall? Rate it in the store!", 22, (0, 60, 480, 50)),
        button("Rate Now Button", -160, -40, "Rate now", [call("rating", "m_Rating", "OkRateNow")], w=145),
        button("Rate Later Button", 0, -40, "Later", [call("rating", "m_Rating", "OkAskLater")], w=145),
        button("Rate Never Button", 160, -40, "Never", [call("rating", "m_Rating", "OkNeverAsk")], w=145)]}
    # The portal's highscores beside the menu, with a plain line when the portal cannot be reached.
    highscores = {"name": "Highscores Panel", "components": [rect(430, 0, 340, 300), {"type": "Image", "color": PANEL}], "children": [
        label("Highscores Title", "Portal highscores", 22, (0, 125, 320, 36)),
        {"name": "Highscores Offline", "id": "highscoresOffline", "active": False, "components": [
            rect(0, 15, 320, 60), {"type": "Text", "text": "The highscore service cannot be reached right now.", "fontSize": 18,
                                   "alignment": 4, "raycastTarget": False}]},
        {"name": "Highscores List", "components": [rect(0, -35, 320, 220),
            {"type": "r_LeaderboardUIController", "m_Content": "highscoresContent", "m_ItemTemplate": "templates/frontend/HighscoreRow"}],
         "children": [{"name": "Highscores Content", "id": "highscoresContent", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "VerticalLayoutGroup", "spacing": 4}], "children": [
             label("Highscores Heading", "#   Player   Score", 16, (0, 0, 320, 24))]}]}]}
    menu_canvas["children"].append(highscores)
    # News along the bottom edge, two rows at a time, scrolling up one row every few seconds.
    menu_canvas["children"].append({"name": "News Ticker", "components": [
        rect(0, 70, 900, 48, [0.5, 0]), {"type": "GridLayoutGroup", "cellSize": [900, 24]},
        {"type": "BBCNewsReel", "news": NEWS, "template": "templates/frontend/NewsRow", "lifeTime": 5}]})
    menu_canvas["children"].append({"name": "Version Line", "id": "titleVersion", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-8, 4], "sizeDelta": [200, 20]},
        {"type": "Text", "text": "", "fontSize": 14, "alignment": 5, "color": [0.6, 0.6, 0.6, 1], "raycastTarget": False}]})
    prompts = {"name": "Prompts", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [consent, rating]}
    loading = {"name": "Loading Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
        {"name": "Title Loading", "id": "titleLoading", "components": [{"type": "Image", "color": DARK}], "children": [
            {"name": "Title Loading Text", "id": "titleLoadingText", "components": [
                rect(0, 0, 400, 50), {"type": "Text", "text": LOADING_TEXTS[0], "fontSize": 28, "alignment": 4, "raycastTarget": False},
                {"type": "LoadingAnimTxt", "LoadingText": "titleLoadingText", "texts": LOADING_TEXTS}]}]}]}
    scene = {"objects": [
        {"name": "Title Menu", "id": "titleMenu", "components": [{"type": "menu", "loading": "titleLoading"}, {"type": "TopInHierarchy"},
                                                                 {"type": "ActiveScriptGui", "toActivate": "returningLine"}]},
        # One of the title tunes, chosen each time the title opens.
        {"name": "Title Music", "components": [{"type": "AudioSource", "playOnAwake": False, "loop": True, "volume": 0.5},
                                               {"type": "PlayRandomSound", "audioClips": ["sounds/frontend/TitleTheme1", "sounds/frontend/TitleTheme2"]}]},
        {"name": "Scene Buttons", "id": "sceneButtons", "components": [{"type": "LoadSceneManager"}, {"type": "ApplicationManager"}]},
        {"name": "Ads Consent", "id": "adsConsent", "components": [{"type": "m_Privacy", "privacyPannel": "adsConsentPanel"}]},
        {"name": "Rating", "id": "rating", "components": [{"type": "m_Rating", "ratingPannel": "ratingPanel"}]},
        {"name": "Highscores", "components": [{"type": "r_HighscoreController", "notConnected": "highscoresOffline"}]},
        {"name": "Version", "components": [{"type": "VersionChecker", "versionText": "titleVersion"}]},
        menu_canvas, prompts, loading]}
    write((OUT / "Title.json"), scene)

def toggle(name, oid, x, y, text, calls):
    # The whole row answers a click, not only its box.
    return {"name": name, "id": oid, "components": [rect(x, y, 250, 32), {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "Toggle", "graphic": oid + "Check", "onValueChanged": calls}], "children": [
        {"name": name + " Box", "components": [rect(-109, 0, 28, 28), {"type": "Image", "color": [0.16, 0.17, 0.2, 1], "raycastTarget": False}]},
        {"name": name + " Check", "id": oid + "Check", "components": [rect(-109, 0, 16, 16), {"type": "Image", "color": [0.3, 0.8, 0.4, 1], "raycastTarget": False}]},
        label(name + " Label", text, 18, (22, 0, 200, 32), 3)]}

def slider(name, oid, x, y, w, low, high, calls, whole=False):
    return {"name": name, "id": oid, "components": [rect(x, y, w, 18), {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
            {"type": "Slider", "minValue": low, "maxValue": high, "wholeNumbers": whole, "fillRect": oid + "Fill", "onValueChanged": calls}],
            "children": [{"name": name + " Fill", "id": oid + "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0.3, 0.6, 0.9, 1], "raycastTarget": False}]}]}

def rain_switch():
    # Shows or hides the rain of a map that has some (its "RainManager"); elsewhere only the choice is kept.
    row = toggle("Options Rain", "optionsRain", -140, -20, "Rain", [call("optionsRain", "RainOn", "RainChangedboolean")])
    row["components"].append({"type": "RainOn", "Raintoggle": "optionsRain", "RainTrue": True})
    return row

def touch_switch():
    row = toggle("Options Touch Controls", "optionsTouch", -140, 20, "On-screen controls",
                 [call("optionsTouch", "TouchControls", "Switched")])
    row["components"].append({"type": "TouchControls", "toggle": "optionsTouch"})
    return row

# The on-screen controls, each a movable touch button holding the key or mouse button a player would press.
# They leave the HUD's corners free: health and money at the bottom left, under the pause screen's buttons, and
# the weapon's name, picture, money and ammunition at the bottom right.
TOUCH_BUTTONS = [
    # name, label, key, anchor, x, y, size
    ("Touch Fire", "Fire", "Mouse0", [1, 0], -110, 310, 130),
    ("Touch Aim", "Aim", "Mouse1", [1, 0], -255, 405, 90),
    ("Touch Jump", "Jump", "Space", [1, 0], -400, 75, 90),
    ("Touch Crouch", "Crouch", "C", [1, 0], -400, 185, 90),
    ("Touch Reload", "Reload", "R", [1, 0], -510, 75, 90),
    ("Touch Grenade", "Grenade", None, [1, 0], -255, 295, 90),
    ("Touch Knife", "Knife", "F", [1, 0], -510, 185, 90),
    ("Touch Weapon 1", "1", "Alpha1", [1, 0.5], -60, 180, 70),
    ("Touch Weapon 2", "2", "Alpha2", [1, 0.5], -60, 95, 70),
]

def touch_controls():
    buttons = []
    for name, text, key, anchor, x, y, size in TOUCH_BUTTONS:
        b = {"name": name, "components": [rect(x, y, size, size, anchor),
                                          {"type": "Image", "color": [1, 1, 1, 0.75], "sprite": {"texture": "textures/hud/TouchButton"}},
             {"type": "TouchButton", "key": key or ""}, {"type": "MoveButtonUI"}], "children": [label(name + " Label", text, 20)]}
        if key is None:
            # The grenade button throws from the gun in hand in every mode, gun game included, where the G key does not.
            b["id"] = "touchGrenade"
            b["components"] += [{"type": "Button", "onClick": [call("touchGrenade", "CrossPlatformNadeButton", "Throw")]},
                                {"type": "CrossPlatformNadeButton"}]
        buttons.append(b)
    stick = {"name": "Touch Joystick", "components": [rect(390, 120, 180, 180, [0, 0]),
                                                      {"type": "Image", "color": [1, 1, 1, 0.75], "sprite": {"texture": "textures/hud/TouchStick"}},
             {"type": "TouchButton"}, {"type": "TouchJoystick", "radius": 70}, {"type": "MoveButtonUI"}],
             "children": [{"name": "Touch Joystick Knob", "components": [rect(0, 0, 70, 70), {"type": "Image", "color": [1, 1, 1, 0.8],
                           "sprite": {"texture": "textures/hud/TouchKnob"}, "raycastTarget": False}]}]}
    template = {"name": "Touch Controls", "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "TouchControls", "controls": "touchPad"}],
                "children": [{"name": "Touch Pad", "id": "touchPad", "children": [stick] + buttons}]}
    write((OUT.parent / "templates" / "frontend" / "TouchControls.json"), template)

def volume_slider(calls):
    # The volume keeper's own slider, shown at the listener's volume and storing what the keeper reads.
    row = slider("Options Volume", "optionsVolume", 80, 100, 360, 0, 1, calls + [call("optionsVolume", "AudioSetting", "SetVolume")])
    row["components"].append({"type": "AudioSetting"})
    return row

def key_layout_button(name, x, text, modifier):
    return {"name": name, "components": [rect(x, 0, 80, 34), {"type": "Image", "color": [0.25, 0.27, 0.32, 1]},
            {"type": "MenuButton", "action": "None", "kind": "keyLayout", "SelectedColor": SELECTED},
            {"type": "SettingsModifier", "modifierType": modifier}], "children": [label(name + " Label", text, 18)]}

def controls():
    # The keyboard layout and the autorun and autofire switches, one row under the options.
    autorun = toggle("Controls Autorun", "controlsAutorun", 95, 0, "Autorun", [call("controlsAutorun", "AutorunToggle", "SetAutorun")])
    autorun["components"].append({"type": "AutorunToggle"})
    autofire = toggle("Controls Autofire", "controlsAutofire", 300, 0, "Autofire", [call("controlsAutofire", "AutofireToggle", "SetAutofire")])
    autofire["components"].append({"type": "AutofireToggle"})
    template = {"name": "Controls", "components": [rect(0, 0, 600, 36)], "children": [
        label("Controls Keys Caption", "Keys", 18, (-250, 0, 80, 34), 3),
        key_layout_button("Controls WASD", -170, "WASD", 3),
        key_layout_button("Controls ZQSD", -84, "ZQSD", 4),
        autorun, autofire]}
    write((OUT.parent / "templates" / "frontend" / "Controls.json"), template)

def options():
    # The options of the lobby's settings and of the maps' pause screens; a map with terrain switches on its rows.
    panel = "options"
    opt = lambda method: [call(panel, "PauseMenuSdkNew", method)]
    terrain_rows = []
    for i, (key, method, low, high) in enumerate((("grass", "GrasshCange", 0, 1), ("tree", "TreeDistanceCange", 0, 300),
                                                  ("grassDetailDistance", "GrassDetailDistanceCange", 0, 150),
                                                  ("textureBaseMapDistance", "TextureBaseMapDistanceCange", 0, 150))):
        y = -60 - 32 * i
        terrain_rows.append({"name": f"Options {key} Row", "id": f"{key}Row", "components": [rect(0, y, 560, 30)], "children": [
            {"name": f"Options {key} Text", "id": f"{key}Txt", "components": [rect(-110, 0, 340, 30),
                {"type": "Text", "text": "", "fontSize": 15, "alignment": 3, "supportRichText": True, "raycastTarget": False}]},
            slider(f"Options {key}", f"{key}Slider", 170, 0, 200, low, high, opt(method))]})
    fields = {"type": "PauseMenuSdkNew", "audioslider": "optionsVolume", "shadowstoggle": "optionsShadows", "fogtoggle": "optionsFog",
              "hideSettingMap": [f"{k}Row" for k in ("grass", "tree", "grassDetailDistance", "textureBaseMapDistance")]}
    for key in ("grass", "tree", "grassDetailDistance", "textureBaseMapDistance"):
        fields[key + "Slider"] = key + "Slider"
        fields[key + "Txt"] = key + "Txt"
    template = {"name": "Options", "id": panel, "components": [rect(0, 0, 560, 260), fields], "children": [
        label("Options Volume Caption", "Volume", 18, (-200, 100, 160, 32), 3),
        volume_slider(opt("ChangeVolume")),
        toggle("Options Shadows", "optionsShadows", -140, 60, "Shadows", opt("ShadowsChangedboolean")),
        toggle("Options Fog", "optionsFog", 140, 60, "Fog", opt("FogChangedboolean")),
        touch_switch(),
        rain_switch(),
        {"name": "Options Frame Rate", "id": "optionsFps", "components": [rect(140, 20, 250, 32),
            {"type": "Text", "text": "", "fontSize": 18, "alignment": 3, "raycastTarget": False},
            {"type": "FPSCounter", "fpsText": "optionsFps"}]}] + terrain_rows}
    (OUT.parent / "templates" / "frontend").mkdir(exist_ok=True)
    write((OUT.parent / "templates" / "frontend" / "Options.json"), template)

def highscore_row():
    row = {"name": "Highscore Row", "components": [rect(0, 0, 320, 26),
           {"type": "r_StatsItem", "m_IndexText": "rowIndex", "m_UsernameText": "rowName", "m_ScoreText": "rowScore"}], "children": [
        {"name": "Row Index", "id": "rowIndex", "components": [rect(-130, 0, 50, 26), {"type": "Text", "fontSize": 16, "alignment": 3, "supportRichText": False, "raycastTarget": False}]},
        {"name": "Row Name", "id": "rowName", "components": [rect(-10, 0, 180, 26), {"type": "Text", "fontSize": 16, "alignment": 3, "supportRichText": False, "raycastTarget": False}]},
        {"name": "Row Score", "id": "rowScore", "components": [rect(120, 0, 70, 26), {"type": "Text", "fontSize": 16, "alignment": 5, "supportRichText": False, "raycastTarget": False}]}]}
    write(OUT.parent / "templates" / "frontend" / "HighscoreRow.json", row)

def ad_rewards():
    # The lobby's rewarded videos, spawned by its ads glue over the lobby's top edge.
    right_top = [1, 1]
    def reward(name, x, text, component):
        b = button(name, x, -85, text, [call("adRewards", component, "ShowRewardedVideo")], w=250, h=40)
        b["components"][0]["anchorMin"] = b["components"][0]["anchorMax"] = right_top
        return b
    template = {"name": "Ad Rewards", "id": "adRewards", "components": [
        {"type": "Canvas", "sortingOrder": 1}, {"type": "r_XPRewarded"}, {"type": "Interstitial"}], "children": [
        reward("Reward XP Button", -420, "Video: +1000 reward XP", "r_XPRewarded"),
        reward("Reward Level Button", -150, "Video: one level up", "Interstitial")]}
    write((OUT.parent / "templates" / "frontend" / "AdRewards.json"), template)

def box(name, position, scale, colour, extra=()):
    return {"name": name, "position": position, "scale": scale, "components": [
        {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "material": {"color": colour}}] + list(extra)}

def crate(name, position, size):
    """A wooden crate of the given size, centred on its object: the unit crate model on a unit box, scaled."""
    return {"name": name, "tag": "Wood", "position": position, "scale": [size] * 3, "components": [
        {"type": "BoxCollider"}, {"type": "MeshRenderer", "model": "resources/Models/Props/Crate"}]}

def demo_text(name, text, size, y, extra=(), oid=None):
    """A line of the demo's screen, centred, `y` up from the bottom edge."""
    obj = {"name": name, "components": [rect(0, y, 900, 36, [0.5, 0]), {"type": "Text", "text": text, "fontSize": size,
           "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": False}] + list(extra)}
    if oid:
        obj["id"] = oid
    return obj

def demo_dressing():
    """What makes the yard less bare: a banner in a random camouflage, clouds turning overhead, one of three
    extra cover layouts and barrels brought in with the beacon over the exit."""
    banner = {"name": "Camo Banner", "id": "camoBanner", "position": [0, 2.5, 29.4], "scale": [10, 3, 0.1], "components": [
        {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [1, 1, 1, 1]}},
        {"type": "RandomImgObject", "_Object": "camoBanner",
         "_BackgroundImages": ["textures/camo/Desert", "textures/camo/Urban", "textures/camo/Woodland"]}]}
    clouds = {"name": "Clouds", "position": [0, 40, 10], "components": [{"type": "SCS", "CloudsSpeed": 4}], "children": [
        {"name": f"Cloud {i}", "position": [round(36 * math.cos(i * math.pi / 4), 2), 0, round(36 * math.sin(i * math.pi / 4), 2)],
         "scale": [14, 3, 8], "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
                                              "material": {"color": [0.95, 0.96, 1, 0.8]}}]} for i in range(8)]}
    layouts = [[(-14, 12), (14, 12)], [(-8, 0), (8, 24)], [(4, 8), (-14, 18)]]
    cover = {"name": "Cover Layouts", "components": [
        {"type": "EnableRandomObjectListBool", "ObjectsList": [f"cover{i}" for i in range(3)], "enableTrue": True}],
        "children": [{"name": f"Cover Layout {i}", "id": f"cover{i}", "active": False, "children": [
            crate(f"Cover {i} Crate {k}", [x, 1, z], 2) for k, (x, z) in enumerate(spots)]}
            for i, spots in enumerate(layouts)]}
    beacon = {"name": "Exit Beacon", "id": "exitBeacon", "active": False, "position": [0, 8, 27], "scale": [0.4, 12, 0.4],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": False, "material": {"color": [0.3, 1, 0.4, 0.6]}}]}
    arrivals = {"name": "Yard Arrivals", "components": [
        {"type": "ActiveObject", "activeThisObject": ["exitBeacon"], "spawnObjects": ["templates/frontend/DemoBarrels"]}]}
    return [banner, clouds, cover, beacon, arrivals]

def demo_barrels():
    barrels = {"name": "Demo Barrels", "position": [-12, 0, 4], "children": [
        {"name": f"Barrel {i}", "tag": "Metal", "position": [x, 0.6, z], "components": [
            {"type": "BoxCollider", "size": [0.8, 0.6, 0.8]}, {"type": "MeshRenderer", "model": "resources/Models/Props/Barrel"}]}
        for i, (x, z) in enumerate(((0, 0), (1, 0.4), (0.4, 1.1)))]}
    write(OUT.parent / "templates" / "frontend" / "DemoBarrels.json", barrels)

def demo_screen():
    """The demo's own lines: a label over the exit, the objective and slow-motion hints of the first seconds of
    play, and the fog switch of the yard."""
    exit_label = {"name": "Exit Label", "components": [rect(0, 0, 260, 32), {"type": "CanvasGroup"},
                  {"type": "FloatingImage", "anchorGo": "exit", "offset": [0, 3, 0]}], "children": [
        {"name": "Exit Label Text", "components": [{"type": "Text", "text": "EXIT - press F", "fontSize": 22, "alignment": 4,
                                                   "color": [0.5, 1, 0.6, 1], "raycastTarget": False}]}]}
    fog = toggle("Demo Fog", "demoFog", 0, 0, "Fog", [call("demoSky", "SkyDay", "FogChangedboolean")])
    fog["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [140, -30]})
    # The way back to the title, with an interstitial on the way out.
    back = button("Back To Title", 0, 0, "Back to title", [call("demoScreen", "InterstitialNotShow", "exitShowAds"),
                                                          call("demoScreen", "loadScene", "loadNextScene", "Title")], w=220, h=40)
    back["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [140, -80]})
    return {"name": "Demo Screen", "id": "demoScreen", "components": [{"type": "Canvas"}, {"type": "loadScene"}, {"type": "InterstitialNotShow"}],
            "children": [
        exit_label, back,
        demo_text("Objective Hint", "Reach the green exit at the far end of the yard", 24, 120, [{"type": "DisableAfterXSecondsV1", "lifeTime": 6}]),
        demo_text("Slow Motion Hint", "Q slows time down", 20, 84, [{"type": "DisableAfterXSecondsV3", "lifeTime": 6}]),
        fog]}

def demo():
    # A walled yard: the player runs the timer to the exit at its far end, which hands out more guns.
    walls = [box("North Wall", [0, 2, 30], [40, 4, 1], [0.5, 0.5, 0.55, 1]),
             box("South Wall", [0, 2, -10], [40, 4, 1], [0.5, 0.5, 0.55, 1]),
             box("East Wall", [20, 2, 10], [1, 4, 40], [0.5, 0.5, 0.55, 1]),
             box("West Wall", [-20, 2, 10], [1, 4, 40], [0.5, 0.5, 0.55, 1])]
    cover = [crate(f"Crate {i}", [x, 0.75, z], 1.5) for i, (x, z) in
             enumerate(((-6, 6), (4, 10), (-2, 16), (8, 20), (-10, 22)))]
    # Walking into the exit shows the guns, and with them a banner for a few seconds.
    guns = {"name": "Weaps", "id": "weaps", "active": False, "children": [
        {"template": "resources/Pickups/AssaultRifle", "position": [14, 0.5, 4]},
        {"template": "resources/Pickups/Shotgun", "position": [14, 0.5, 0]},
        {"template": "resources/Pickups/Sniper", "position": [14, 0.5, -4]},
        {"name": "Guns Banner", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
            demo_text("Guns Banner Text", "MORE GUNS! Walk over one to pick it up.", 28, 160, [{"type": "DisableSeconds", "lifeTime": 3}])]}]}
    # The green box is the whole zone that takes the player in.
    exit_zone = {"name": "Exit", "id": "exit", "position": [0, 1, 27], "scale": [6, 4, 4], "components": [
        {"type": "BoxCollider", "isTrigger": True},
        {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.2, 0.8, 0.3, 0.5]}},
        {"type": "TriggerActivate", "weaps": "weaps", "teleportPoint": "reward", "mm": "demoMenu"}]}
    scene = {"objects": [
        {"name": "Settings", "components": [{"type": "Settings"}]},
        {"template": "templates/GameResources"},
        {"name": "Room", "components": [{"type": "RoomMultiplayerMenu", "buyMenu": "buyMenu", "buyGunMenu": "buyGunMenu"}],
         "children": [{"name": "BuyMenu", "id": "buyMenu", "active": False}, {"name": "BuyGunMenu", "id": "buyGunMenu", "active": False}]},
        {"name": "Enabler", "tag": "EnableHelper"},
        # The yard's fog, as the player last chose it (on at first).
        {"name": "Demo Sky", "id": "demoSky", "components": [{"type": "SkyDay", "fogtoggle": "demoFog", "fogTrue": True,
                                                             "fogCollors": "#A6B0BA", "fogSDensity": 0.02}]},
        {"name": "Ground", "position": [0, -0.5, 10], "scale": [40, 1, 40], "components": [
            {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.35, 0.45, 0.3, 1]}}]}]
        + walls + cover + demo_dressing() + [
        {"template": "templates/player/Player", "position": [0, 0.1, -6]},
        {"name": "Demo Menu", "id": "demoMenu", "components": [{"type": "MainMenu", "objective": "Objective: reach the green exit at the far end of the yard"}]},
        exit_zone, guns,
        {"name": "Reward", "id": "reward", "position": [10, 0.1, 0], "rotation": [0, 90, 0]},
        {"name": "Slow Motion", "components": [{"type": "SlowMotionEffect"}]},
        demo_screen()]}
    write((OUT / "Demo.json"), scene)

if __name__ == "__main__":
    options()
    controls()
    touch_controls()
    ad_rewards()
    highscore_row()
    news_row()
    title()
    demo_barrels()
    demo()
    setup_menu()
    level_select()
    campaign()
