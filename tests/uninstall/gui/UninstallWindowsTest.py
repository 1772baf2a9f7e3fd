"""The installed Uninstall.exe without switches, driven as a user drives it: a silent
installation first, then the prompt window confirmed, cancelled, or held up by the running
product; the relaunched copy's progress window to its end. Files are read through the
prefix's drive C, registry entries and shortcuts through uninstall_gui_helper."""

import os
import shutil
import subprocess

import quorgui
from quorgui import (ROLE_PROGRESSBAR, ROLE_PUSHBUTTON, ROLE_WINDOW, STATE_INVISIBLE, STATE_UNAVAILABLE,
                     GuiTestCase)

INSTALL_ROOT = "QuorGui"  # under drive C of the prefix
TITLE = "Quor8 卸载"
RUNNING_LINE = "QuorRunningChecker::run, Quor is running from"


class QuietApp:
    """A program started without pipes. The installer leaves the product's assistant
    running, and programs started by the uninstaller outlive it: handles they inherit
    would keep an output pipe open after the program itself has ended."""

    def __init__(self, session, path, args=(), cwd=None):
        self.name = os.path.basename(path)
        self.process = subprocess.Popen([session.env["WINELOADER"], path, *args], env=session.env, cwd=cwd,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired as error:
            raise AssertionError(f"{self.name} did not end within {timeout:g} s") from error

    def kill(self):
        if self.running():
            self.process.kill()
        self.process.wait()


class Installation:
    """A silent installation in C:\\QuorGui\\NAME, with a user's file beside it."""

    def __init__(self, session, name):
        self.session = session
        self.apps = []
        self.drive_c = os.path.join(session.env["WINEPREFIX"], "drive_c")
        self.root = os.path.join(self.drive_c, INSTALL_ROOT)
        self.linux = os.path.join(self.root, name)
        self.windows = f"C:\\{INSTALL_ROOT}\\{name}"
        shutil.rmtree(self.linux, ignore_errors=True)
        os.makedirs(self.root, exist_ok=True)
        setup = QuietApp(session, session.program("QuorSetup"), ["-silence", self.windows])
        code = setup.wait_exit(180)
        assert code == 0, f"the silent installation ended with {code}"
        assert os.path.isfile(self.file("Uninstall.exe")), "the installation brought its uninstaller"
        self.user_file = os.path.join(self.root, f"notes beside {name}.txt")
        with open(self.user_file, "w") as out:
            out.write("mine")
        entries = self.entries()
        self.data_dir = self.linux_path(entries["data-dir"])
        # What the product keeps of this installation: the installer's data files.
        self.kept = [os.path.join(self.data_dir, n) for n in ("lang.config", "ReleaseNotes.txt")]
        for path in self.kept:
            assert os.path.isfile(path), path
        self.log = os.path.join(os.path.dirname(self.data_dir), "unistV2.log")

    def file(self, relative):
        return os.path.join(self.linux, *relative.split("\\"))

    def linux_path(self, windows_path):
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.drive_c, *[p for p in windows_path[3:].split("\\") if p])

    def helper(self, *args):
        done = subprocess.run([self.session.env["WINELOADER"], self.session.program("uninstall_gui_helper"), *args],
                              env=self.session.env, capture_output=True, timeout=60)
        lines = done.stdout.decode("utf-8", errors="replace").splitlines()
        assert done.returncode == 0, lines
        return lines

    def entries(self):
        """{name: value}; links as "link PATH": value."""
        facts = {}
        for line in self.helper("entries", self.windows):
            name, _, value = line.partition(" ")
            if name == "link":
                flag, _, path = value.partition(" ")
                facts["link " + path] = flag
            else:
                facts[name] = value
        return facts

    def log_text(self):
        try:
            with open(self.log, "rb") as f:
                return f.read().decode("utf-16", errors="replace")
        except FileNotFoundError:
            return ""

    def start(self, relative):
        app = QuietApp(self.session, self.file(relative), cwd=self.linux)
        self.apps.append(app)
        return app

    def start_uninstaller(self):
        return self.start("Uninstall.exe")

    def start_product(self):
        return self.start("Quor.exe")


class UninstallWindowsTest(GuiTestCase):
    def install(self, name):
        installation = Installation(self.session, name)
        if os.path.exists(installation.log):
            os.remove(installation.log)
        self.addCleanup(shutil.rmtree, installation.linux, True)
        self.addCleanup(lambda: [app.kill() for app in installation.apps])
        return installation

    def prompt(self, app):
        return self.session.find("UninstPromptWindow", role=ROLE_WINDOW, app=app, timeout=30)

    def button(self, name, app=None, timeout=10):
        return self.session.find(name, role=ROLE_PUSHBUTTON, app=app, timeout=timeout)

    def expect_installed(self, installation):
        entries = installation.entries()
        wrong = {k: v for k, v in entries.items() if k != "data-dir" and k != "running" and v != "1"}
        self.assertEqual(wrong, {}, "the installation's registry entries and shortcuts are in place")
        self.assertTrue(os.path.isfile(installation.file("Quor.exe")))
        self.assertTrue(os.path.isfile(installation.file("Uninstall.exe")))

    def expect_uninstalled(self, installation):
        entries = installation.entries()
        left = {k: v for k, v in entries.items() if k != "data-dir" and v != "0"}
        self.assertEqual(left, {}, "no registry entry, shortcut or process of the installation is left")
        self.assertFalse(os.path.exists(installation.linux), "the install directory is gone completely")
        with open(installation.user_file) as f:
            self.assertEqual(f.read(), "mine", "the user's file beside the installation stays")
        for path in installation.kept:
            self.assertTrue(os.path.isfile(path), f"the product data the uninstaller keeps: {path}")

    def run_progress_window_to_its_end(self, installation, screenshot=None):
        """The relaunched copy (a new process): its progress window, then its end."""
        window = self.session.find("UninstMainWindow", role=ROLE_WINDOW, window=TITLE, timeout=30)
        sure = self.button("sureButton")
        self.session.wait_until(lambda: not sure.has_state(STATE_INVISIBLE), 60,
                                "the end of the deletion: the OK button shown")
        bar = self.session.find("progressBar", role=ROLE_PROGRESSBAR)
        self.assertTrue(bar.has_state(STATE_INVISIBLE), "the bar is hidden at the end")
        self.assertEqual(bar.value, "100", "the bar is full at the end")
        self.assertFalse(sure.has_state(STATE_UNAVAILABLE))
        if screenshot:
            x, y, w, h = sure.rect
            self.session.wait_screen(lambda shot: shot.pixel(x + w // 2, y + 3) != shot.pixel(x - 5, y + 3),
                                     message="the OK button painted")
            self.session.screenshot(self.session.screenshot_path(screenshot))
        self.session.click(sure)
        self.session.wait_gone("UninstMainWindow", role=ROLE_WINDOW, timeout=30)
        return window

    def test_confirm_relaunches_deletes_everything_of_the_installation_and_ends(self):
        installation = self.install("Confirm")
        self.expect_installed(installation)
        # An installation tool that stays up until it is closed holds the deletion at its
        # start, so the progress window is seen while it works.
        shutil.copyfile(installation.file("Quor.exe"), installation.file("8.17.0.0\\installstat.exe"))
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        ok = self.button("okButton", app=uninstaller)
        self.assertEqual(ok.value, "确定")
        self.session.click(ok)
        self.assertEqual(uninstaller.wait_exit(30), 0, "the first instance ends once the copy is started")

        window = self.session.find("UninstMainWindow", role=ROLE_WINDOW, window=TITLE, timeout=30)
        bar = self.session.find("progressBar", role=ROLE_PROGRESSBAR, window=TITLE)
        close = self.session.find("closeButton", role=ROLE_PUSHBUTTON, window=TITLE)
        sure = self.session.find("sureButton", role=ROLE_PUSHBUTTON, window=TITLE)
        self.assertTrue(sure.has_state(STATE_INVISIBLE))
        self.assertTrue(close.has_state(STATE_UNAVAILABLE), "no way out while deleting")
        self.assertFalse(bar.has_state(STATE_INVISIBLE))
        first = int(bar.value)
        self.session.wait_until(lambda: int(bar.value) > first, 10, "the bar moving on")
        # A click on the disabled close button changes nothing.
        self.session.click(close)
        self.assertTrue(window.child_count > 0)
        self.session.wait_until(lambda: installation.helper("close-product") != ["closed 0"], 10,
                                "the held-up tool closed")

        self.session.wait_until(lambda: not sure.has_state(STATE_INVISIBLE), 60,
                                "the end of the deletion: the OK button shown")
        self.assertFalse(close.has_state(STATE_UNAVAILABLE), "the close button works at the end")
        self.assertTrue(bar.has_state(STATE_INVISIBLE))
        self.assertEqual(bar.value, "100")
        self.session.click(sure)
        self.session.wait_gone("UninstMainWindow", role=ROLE_WINDOW, timeout=30)

        self.expect_uninstalled(installation)
        log = installation.log_text()
        for line in ("QuorUninstallControl::uninstall, run model is 0.", "para is -delete -path",
                     "QuorUninstallControl::uninstall, run model is 2.", "QuorFileCleaner::_startInstallstat",
                     "QuorFileCleaner::_startQuorRun", "End delete files.", "QuorUninstallCore::removeRegistry.",
                     "QuorUninstallCore::removeShortcuts.", "Clean finish, stop timer."):
            self.assertIn(line, log)

    def test_cancel_in_the_confirmation_window_deletes_nothing(self):
        installation = self.install("Cancel")
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("cancelButton", app=uninstaller))
        self.assertEqual(uninstaller.wait_exit(30), 0)
        self.assertNotIn("para is", installation.log_text(), "no copy was started")
        self.assertEqual(self.session.find_all("UninstMainWindow"), [])
        self.expect_installed(installation)
        self.assertEqual(installation.entries()["running"], "1", "the assistant the installation started runs on")

    def test_running_product_is_asked_for_then_cancel_leaves_everything(self):
        installation = self.install("RunningCancel")
        product = installation.start_product()
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("okButton", app=uninstaller))
        retry = self.session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30,
                                  where=lambda e: e.get("value") == "重试")
        self.assertEqual(retry.value, "重试", "the prompt asks to close the product and retry")
        self.session.click(self.button("cancelButton", app=uninstaller))
        self.assertEqual(uninstaller.wait_exit(30), 0)
        self.assertTrue(product.running(), "the product was not touched")
        self.assertNotIn("para is", installation.log_text())
        self.expect_installed(installation)

    def test_running_product_closed_by_the_user_then_retry_uninstalls(self):
        installation = self.install("RunningRetry")
        product = installation.start_product()
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("okButton", app=uninstaller))
        retry = self.session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30,
                                  where=lambda e: e.get("value") == "重试")
        # A retry while the product still runs asks again (the window hides before the
        # check runs, so the second report means it was hidden and is shown again).
        self.session.click(retry)
        self.session.wait_until(lambda: installation.log_text().count(RUNNING_LINE) == 2, 30,
                                "the check to find the product again")
        retry = self.session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30,
                                  where=lambda e: e.get("value") == "重试")
        self.assertEqual(installation.helper("close-product"), ["closed 1"])
        self.assertEqual(product.wait_exit(10), 0, "the user closed the product")
        self.session.click(retry)
        self.assertEqual(uninstaller.wait_exit(30), 0)
        self.run_progress_window_to_its_end(installation)
        self.expect_uninstalled(installation)


if __name__ == "__main__":
    quorgui.main()
