"""Takes the installer's screenshots for scripts/screenshots (see there): a whole
interactive installation in a fresh prefix, one picture per page and state."""

import os
import shutil
import subprocess
import sys

from quorgui import ROLE_PUSHBUTTON, ROLE_WINDOW, STATE_INVISIBLE, GuiSession

CONFIRM = "\u786e\u5b9a"
PRODUCT_CLASS = "BELVANE SPEAK MAIN FRAME | 4D1BB563-E5FC-4771-AD17-6442A4147044"


def painted(shot, rect):
    """The window's content is on screen: pictures and text, hardly any black (a layered
    window shows black where nothing has been drawn yet)."""
    x, y, w, h = rect
    colours = shot.colors(rect)
    return len(colours) > 8 and colours.get((0, 0, 0), 0) < w * h // 50


def shown(info):
    return not info["state"] & STATE_INVISIBLE


def save_window(session, window, name, ready=lambda shot: True):
    rect = window.rect
    shot = session.wait_screen(lambda s: painted(s, rect) and ready(s), timeout=20,
                               message=f"the painted {name}")
    x, y, w, h = rect
    path = session.screenshot_path(name)
    shot.image.crop((x, y, x + w, y + h)).save(path)
    return path


def settle(session, window, name):
    """Saves the window once two screenshots in a row agree (a page switch or a resize
    is done painting)."""
    last = [None]

    def steady(shot):
        x, y, w, h = window.rect
        now = shot.image.crop((x, y, x + w, y + h)).tobytes()
        same = now == last[0]
        last[0] = now
        return same

    return save_window(session, window, name, steady)


def main(root, build):
    programs = {"msaa_probe": os.path.join(build, "tests", "msaa_probe.exe"),
                "QuorSetup": os.path.join(build, "bin", "QuorSetup.exe"),
                "Quor": os.path.join(build, "bin", "Quor.exe")}
    saved = []
    # A fresh prefix: nothing of an earlier installation shows.
    prefix = os.path.join(root, "build", "wineprefix-screenshots")
    shutil.rmtree(prefix, ignore_errors=True)
    try:
        with GuiSession(build, programs, prefix=prefix, time_limit=400) as session:
            def find(name, app, timeout=20):
                return session.find(name, app=app, timeout=timeout, where=shown)

            first = session.start("QuorSetup")
            window = session.find("SetupMainWindow", role=ROLE_WINDOW, app=first, timeout=90)
            session.wait_gone("SetupCheckWindow", app=first)
            session.move(5, 5)
            saved.append(settle(session, window, "setup-main-window"))

            second = session.start("QuorSetup")
            check = session.find("SetupCheckWindow", role=ROLE_WINDOW, app=second, timeout=60)
            button = session.find("cancelButton", role=ROLE_PUSHBUTTON, app=second)
            session.wait_until(lambda: button.value == CONFIRM, 20, "the check window's notice")
            saved.append(save_window(session, check, "setup-check-window"))
            session.click(button)
            second.wait_exit(20)

            # The licence link is text right of the agreement box, on its middle line.
            x, y, w, h = find("agreementCheckbox", first).rect
            session.click(x + w + 12, y + h // 2)
            find("licenceScollArea", first)
            session.move(5, 5)
            saved.append(settle(session, window, "setup-licence"))
            session.click(find("licenceButton", first))
            session.click(find("customizeInstallButton", first))
            edit = find("setupPathEdit", first)
            session.move(5, 5)
            saved.append(settle(session, window, "setup-customize"))

            # The product running in the install directory holds the progress page
            # behind the prompt that asks to close it.
            session.click(edit)
            session.key("ctrl+a")
            session.type("C:\\Quor Screens")
            linux_dir = os.path.join(prefix, "drive_c", "Quor Screens")
            os.makedirs(linux_dir, exist_ok=True)
            shutil.copy(session.program("Quor"), os.path.join(linux_dir, "Quor.exe"))
            product = session.start(os.path.join(linux_dir, "Quor.exe"))
            session.wait_until(lambda: [w for w in session.probe.command("windows", "class=" + PRODUCT_CLASS)
                                        if w.get("kind") == "window"], 30, "the product's main window")
            session.click(find("nextButton", first))
            ok = find("msgBoxOkBtn", first, timeout=60)
            session.move(5, 5)
            saved.append(settle(session, window, "setup-progress"))
            session.click(ok)
            product.wait_exit(20)
            find("finishButton", first, timeout=120)
            session.move(5, 5)
            saved.append(settle(session, window, "setup-finish"))
            session.click(find("runQuorCheckbox", first))
            session.click(find("finishButton", first))
            first.wait_exit(60)
            subprocess.run([session.env["WINELOADER"], "taskkill", "/f", "/im", "quorassistant.exe"],
                           env=session.env, capture_output=True, timeout=60)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    docs = os.path.join(root, "docs", "screenshots")
    os.makedirs(docs, exist_ok=True)
    for path in saved:
        shutil.copy(path, docs)
        print(f"{path} -> docs/screenshots/{os.path.basename(path)}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
