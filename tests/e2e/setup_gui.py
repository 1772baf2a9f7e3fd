"""What the installer's GUI tests share: its wizard started and shown, its prompts and
labels read on screen, its log read from a mark on, Wine programs run in the prefix."""

import glob
import os
import subprocess

from quorgui import ROLE_PUSHBUTTON, ROLE_STATICTEXT, STATE_INVISIBLE

# The installer's prompts, as the message box shows them.
INVALID_DIRECTORY = "安装路径不存在，请您重新选择。"
TOO_LITTLE_SPACE = "磁盘空间不足"
QUIT_QUESTION = "您确定要退出安装吗？"
EXTRACTION_FAILED = "解压文件失败"
PRODUCT_RUNNING = "检测到Quor正在运行，[继续]将关闭Quor，\n[取消]退出安装。"
# The check window of a second installer.
ALREADY_RUNNING = "Quor安装程序已经在运行。"
CANCEL = "\u53d6\u6d88"  # the cancel text
CONFIRM = "\u786e\u5b9a"  # the OK text

ROOT_KEY = r"HKCU\Software\belvane\quor"
# What an installation starts, or may have started when a case ends early.
PRODUCT_PROGRAMS = ["quorassistant.exe", "Quor.exe", "quorrun.exe", "installstat.exe", "quorwizard.exe",
                    "quordesktopshortcut_x86.exe"]

PROMPT_COLOUR = (66, 147, 210)  # the message text, and the check window's label
LABEL_COLOUR = (166, 178, 187)  # the space labels


def painted(shot, rect, colour, tolerance=3):
    """Whether a pixel of `rect` has the text colour: the text is drawn there, not only
    named in the accessible tree. Opaque text arrives with alpha 254, so allow a step."""
    return any(all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))
               for pixel in shot.colors(rect))

# The programs start a log larger than this afresh when they open it.
LOG_SIZE_CAP = 1048576


class SetupGuiMixin:
    """For a GuiTestCase: `start_wizard()` waits until the check window has given way to
    the wizard; `read_text()` and `read_prompt()` read texts as shown; `log_mark()` now,
    then `log_since(mark)` for what the installer wrote after it (setupV2.log is UTF-16LE).
    Cases of a class that `installs` end the product programs when they end."""

    installs = True

    def tearDown(self):
        # Product programs outlive the installer and would keep its output pipe open:
        # they end before the harness ends the installer.
        if self.installs:
            for image in PRODUCT_PROGRAMS:
                self.wine("taskkill", "/f", "/im", image)
        super().tearDown()

    def wine(self, *args):
        """Runs a Wine program in the session's prefix; its CompletedProcess."""
        return subprocess.run([self.session.env["WINELOADER"], *args], env=self.session.env,
                              capture_output=True, timeout=60)

    def reg(self, *args):
        return self.wine("reg", *args).returncode

    def linux_path(self, windows_path):
        """Where a path of drive C is in the prefix."""
        return os.path.join(self.session.prefix, "drive_c", *windows_path[3:].strip("\\").split("\\"))

    def start_wizard(self, program="QuorSetup"):
        app = self.session.start(program)
        self.session.find("nextButton", role=ROLE_PUSHBUTTON, app=app, timeout=30)
        self.session.wait_gone("SetupCheckWindow", app=app)
        return app

    def read_text(self, name, app, colour, timeout=30):
        """The shown text element `name`, once its pixels are on the screen."""
        text = self.session.find(name, role=ROLE_STATICTEXT, app=app, timeout=timeout,
                                 where=lambda info: not info["state"] & STATE_INVISIBLE)
        rect = text.rect
        self.session.wait_screen(lambda shot: painted(shot, rect, colour), rect=rect,
                                 message=f"the text of {name} painted")
        return text

    def read_prompt(self, app, timeout=30):
        """The message of the prompt that shows now."""
        return self.read_text("msgBoxText", app, PROMPT_COLOUR, timeout).value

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
