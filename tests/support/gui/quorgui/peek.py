"""Shows what a GUI test would see of a program: its accessible trees and a screenshot.

    scripts/gui-peek [--build-dir DIR] [--title TEXT] PROGRAM.exe [ARGS...]
"""

import argparse
import os
import sys

from .session import SOURCE_DIR, GuiSession
from .waiting import WaitTimeout


def main():
    parser = argparse.ArgumentParser(prog="gui-peek", description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE_DIR, "build", "wine64"))
    parser.add_argument("--title", help="wait for a window of this title")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("program")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    probe = os.path.join(options.build_dir, "tests", "msaa_probe.exe")
    with GuiSession(options.build_dir, {"msaa_probe": probe}, time_limit=options.timeout + 60) as session:
        app = session.start(os.path.abspath(options.program), options.args)
        try:
            session.wait_window(app=app, title=options.title, timeout=options.timeout)
            # Painting follows showing: take the picture once two in a row agree.
            last = []
            def settled(shot):
                same = bool(last) and last[0].image.tobytes() == shot.image.tobytes()
                last[:] = [shot]
                return same
            shot = session.wait_screen(settled, timeout=options.timeout, message="the screen to settle")
        except WaitTimeout as error:
            print(f"gui-peek: {error}", file=sys.stderr)
            shot = session.screenshot()
        print(session.dump_tree(app))
        name = "peek-" + os.path.splitext(os.path.basename(options.program))[0]
        print(f"screenshot: {shot.save(session.screenshot_path(name))}")
        print("output:\n" + "\n".join(app.lines()))
        return 0


if __name__ == "__main__":
    sys.exit(main())
