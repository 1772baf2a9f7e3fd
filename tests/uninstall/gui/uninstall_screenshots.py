"""Screenshots of the uninstaller's windows, as a user meets them after a silent
installation: the question, the running-product notice, the deletion and its end,
saved as build/screenshots/uninstall-*.png (each window cut from the screen).

    scripts/screenshots-uninstall [--build-dir build/wine64]
"""

import argparse
import os
import shutil
import sys

from quorgui import ROLE_PROGRESSBAR, ROLE_PUSHBUTTON, ROLE_WINDOW, STATE_INVISIBLE, GuiSession
from uninstall_session import TITLE, Installation


def save_window(session, name, element):
    """Waits until the window's buttons are painted, then saves the window alone."""
    window = session.find(name, role=ROLE_WINDOW, window=TITLE)
    x, y, w, h = window.rect
    buttons = [b for b in session.find_all(role=ROLE_PUSHBUTTON, window=TITLE)
               if not b.has_state(STATE_INVISIBLE) and b.name in ("okButton", "sureButton", "cancelButton")]
    def painted(shot):
        return all(shot.pixel(bx + 4, by + bh // 2) != shot.pixel(x + 2, by + bh // 2)
                   for bx, by, bw, bh in (b.rect for b in buttons))
    shot = session.wait_screen(painted, message=f"{name} painted")
    path = session.screenshot_path(element)
    shot.image.crop((x, y, x + w, y + h)).save(path)
    print(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default="build/wine64")
    options = parser.parse_args()
    build = os.path.abspath(options.build_dir)
    programs = {"msaa_probe": os.path.join(build, "tests", "msaa_probe.exe"),
                "QuorSetup": os.path.join(build, "bin", "QuorSetup.exe"),
                "uninstall_gui_helper": os.path.join(build, "tests", "uninstall_gui_helper.exe")}
    for name, path in programs.items():
        if not os.path.isfile(path):
            sys.exit(f"screenshots-uninstall: {path} is missing; build the target {name} (preset wine64)")
    with GuiSession(build, programs, time_limit=300) as session:
        installation = Installation(session, "Screenshots")
        try:
            product = installation.start_product()
            uninstaller = installation.start_uninstaller()
            session.find("UninstPromptWindow", role=ROLE_WINDOW, app=uninstaller, timeout=30)
            save_window(session, "UninstPromptWindow", "uninstall-prompt")
            session.click(session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller))
            retry = session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30,
                                 where=lambda e: e.get("value") == "重试")
            save_window(session, "UninstPromptWindow", "uninstall-running")
            installation.close_product()
            product.wait_exit(10)
            installation.hold_deletion()
            session.click(retry)
            bar = session.find("progressBar", role=ROLE_PROGRESSBAR, window=TITLE, timeout=30)
            session.wait_until(lambda: int(bar.value or 0) >= 8, 10, "the bar grown a little")
            save_window(session, "UninstMainWindow", "uninstall-progress")
            installation.close_product()
            sure = session.find("sureButton", role=ROLE_PUSHBUTTON, window=TITLE)
            session.wait_until(lambda: not sure.has_state(STATE_INVISIBLE), 60, "the end of the deletion")
            save_window(session, "UninstMainWindow", "uninstall-finish")
            session.click(sure)
            session.wait_gone("UninstMainWindow", role=ROLE_WINDOW, timeout=30)
        finally:
            for app in installation.apps:
                app.kill()
            shutil.rmtree(installation.linux, ignore_errors=True)


if __name__ == "__main__":
    main()
