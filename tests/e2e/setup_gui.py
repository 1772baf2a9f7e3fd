"""What the installer's GUI tests share: its wizard started and shown, its log read from a mark on."""

import glob
import os

from quorgui import ROLE_PUSHBUTTON

# The programs start a log larger than this afresh when they open it.
LOG_SIZE_CAP = 1048576


class SetupGuiMixin:
    """For a GuiTestCase: `start_wizard()` waits until the check window has given way to
    the wizard; `log_mark()` now, then `log_since(mark)` for what the installer wrote
    after it (setupV2.log is UTF-16LE)."""

    def start_wizard(self, program="QuorSetup"):
        app = self.session.start(program)
        self.session.find("nextButton", role=ROLE_PUSHBUTTON, app=app, timeout=30)
        self.session.wait_gone("SetupCheckWindow", app=app)
        return app

    def log_path(self):
        paths = glob.glob(os.path.join(self.session.prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                       "belvane", "quor", "setup", "setupV2.log"))
        return paths[0] if paths else None

    def log_mark(self):
        path = self.log_path()
        if not path:
            return 0
        if os.path.getsize(path) > LOG_SIZE_CAP:
            # The next program to open it would start it afresh and leave the mark
            # beyond its end: it starts afresh now, as the program would start it.
            with open(path, "wb") as log:
                log.write(b"\xff\xfe")
        return os.path.getsize(path)

    def log_since(self, mark):
        path = self.log_path()
        if not path:
            return ""
        with open(path, "rb") as log:
            log.seek(mark)
            return log.read().decode("utf-16-le", errors="replace")
