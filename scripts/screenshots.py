"""Takes the installer's screenshots for scripts/screenshots (see there)."""

import os
import shutil
import sys

from quorgui import ROLE_PUSHBUTTON, ROLE_WINDOW, GuiSession

CONFIRM = "\u786e\u5b9a"


def painted(shot, rect):
    """The window's content is on screen: pictures and text, hardly any black (a layered
    window shows black where nothing has been drawn yet)."""
    x, y, w, h = rect
    colours = shot.colors(rect)
    return len(colours) > 8 and colours.get((0, 0, 0), 0) < w * h // 50


def save_window(session, window, name, ready=lambda shot: True):
    rect = window.rect
    shot = session.wait_screen(lambda s: painted(s, rect) and ready(s), timeout=20,
                               message=f"the painted {name}")
    x, y, w, h = rect
    path = session.screenshot_path(name)
    shot.image.crop((x, y, x + w, y + h)).save(path)
    return path


def main(root, build):
    programs = {"msaa_probe": os.path.join(build, "tests", "msaa_probe.exe"),
                "QuorSetup": os.path.join(build, "bin", "QuorSetup.exe")}
    saved = []
    with GuiSession(build, programs, time_limit=180) as session:
        first = session.start("QuorSetup")
        main_window = session.find("SetupMainWindow", role=ROLE_WINDOW, app=first, timeout=60)
        session.wait_gone("SetupCheckWindow", app=first)
        session.move(5, 5)
        saved.append(save_window(session, main_window, "setup-main-window"))
        second = session.start("QuorSetup")
        check = session.find("SetupCheckWindow", role=ROLE_WINDOW, app=second, timeout=60)
        button = session.find("cancelButton", role=ROLE_PUSHBUTTON, app=second)
        session.wait_until(lambda: button.value == CONFIRM, 20, "the check window's notice")
        saved.append(save_window(session, check, "setup-check-window"))
    docs = os.path.join(root, "docs", "screenshots")
    os.makedirs(docs, exist_ok=True)
    for path in saved:
        shutil.copy(path, docs)
        print(f"{path} -> docs/screenshots/{os.path.basename(path)}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
