"""The installed Uninstall.exe without switches, driven as a user drives it: a silent
installation first, then the prompt window confirmed, cancelled, or held up by the running
product; the relaunched copy's progress window to its end. Files are read through the
prefix's drive C, registry entries and shortcuts through uninstall_gui_helper."""

import os
import shutil

import quorgui
from quorgui import (ROLE_PROGRESSBAR, ROLE_PUSHBUTTON, ROLE_WINDOW, STATE_INVISIBLE, STATE_UNAVAILABLE,
                     GuiTestCase)
from uninstall_session import INSTALL_ROOT, RUNNING_LINE, TITLE, Installation

# What the progress window says when its deletion run removed nothing.
INSTALLER_RUNNING = "Quor安装程序正在运行，卸载无法继续！\n（未卸载任何文件，请在安装结束后\n重新卸载）"
NOT_AN_INSTALLATION = "该目录不是Quor的安装目录，\n未卸载任何文件。"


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

    def run_progress_window_to_its_end(self):
        """The relaunched copy (a new process): its progress window to its end, closed by OK."""
        self.session.find("UninstMainWindow", role=ROLE_WINDOW, window=TITLE, timeout=30)
        sure = self.session.find("sureButton", role=ROLE_PUSHBUTTON, window=TITLE)
        self.session.wait_until(lambda: not sure.has_state(STATE_INVISIBLE), 60,
                                "the end of the deletion: the OK button shown")
        bar = self.session.find("progressBar", role=ROLE_PROGRESSBAR, window=TITLE)
        self.assertTrue(bar.has_state(STATE_INVISIBLE), "the bar is hidden at the end")
        self.assertEqual(bar.value, "100", "the bar is full at the end")
        self.assertFalse(sure.has_state(STATE_UNAVAILABLE))
        self.session.click(sure)
        self.session.wait_gone("UninstMainWindow", role=ROLE_WINDOW, timeout=30)

    def test_confirm_relaunches_deletes_everything_of_the_installation_and_ends(self):
        installation = self.install("Confirm")
        self.expect_installed(installation)
        # An installation tool that stays up until it is closed holds the deletion at its
        # start, so the progress window is seen while it works.
        installation.hold_deletion()
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        ok = self.button("okButton", app=uninstaller)
        self.assertEqual(ok.value, "确定")
        self.session.click(ok)
        self.assertEqual(uninstaller.wait_exit(30), 0, "the first instance ends once the copy is started")

        self.session.find("UninstMainWindow", role=ROLE_WINDOW, window=TITLE, timeout=30)
        bar = self.session.find("progressBar", role=ROLE_PROGRESSBAR, window=TITLE)
        close = self.session.find("closeButton", role=ROLE_PUSHBUTTON, window=TITLE)
        sure = self.session.find("sureButton", role=ROLE_PUSHBUTTON, window=TITLE)
        self.assertTrue(sure.has_state(STATE_INVISIBLE))
        self.assertTrue(close.has_state(STATE_UNAVAILABLE), "no way out while deleting")
        self.assertFalse(bar.has_state(STATE_INVISIBLE))
        first = int(bar.value)
        self.session.wait_until(lambda: int(bar.value) > first, 10, "the bar moving on")
        # A click on the disabled close button changes nothing: the same window goes on
        # to its end below (a closed one would be gone).
        self.session.click(close)
        self.assertEqual(installation.close_product(), 1, "the held-up tool closed, not timed out")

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
        self.assertNotIn("runExeFile, WaitForSingleObject timeout.", log)

    def read_refusal(self, **scope):
        """The refusal prompt of the progress window: its message, once shown; the window
        shows neither the done picture's OK button nor a full bar."""
        self.session.find("UninstMainWindow", role=ROLE_WINDOW, timeout=30, **scope)
        text = self.session.find("msgBoxText", timeout=30, where=lambda e: not e["state"] & STATE_INVISIBLE,
                                 **scope)
        self.assertTrue(self.session.find("sureButton", role=ROLE_PUSHBUTTON, **scope).has_state(STATE_INVISIBLE),
                        "no OK of a finished uninstallation")
        bar = self.session.find("progressBar", role=ROLE_PROGRESSBAR, **scope)
        self.assertNotEqual(bar.value, "100", "no full bar")
        return text.value

    def test_a_running_installer_makes_the_deletion_refuse_and_say_so(self):
        installation = self.install("Refused")
        # An installer at its first page holds the installation's mutex.
        setup = self.session.start("QuorSetup")
        self.addCleanup(setup.kill)
        self.session.find("nextButton", role=ROLE_PUSHBUTTON, app=setup, timeout=30)
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("okButton", app=uninstaller))
        self.assertEqual(uninstaller.wait_exit(30), 0, "the first instance ends once the copy is started")

        self.assertEqual(self.read_refusal(window=TITLE), INSTALLER_RUNNING)
        ok = self.session.find("msgBoxOkBtn", role=ROLE_PUSHBUTTON, window=TITLE)
        self.assertEqual(ok.value, "确定")
        self.expect_installed(installation)
        self.session.click(ok)
        self.session.wait_gone("UninstMainWindow", role=ROLE_WINDOW, timeout=30)
        self.expect_installed(installation)
        self.assertTrue(setup.running(), "the installer was not touched")
        log = installation.log_text()
        self.assertIn("an installer is changing", log)
        self.assertIn("QuorMainWindow::showRefusal, nothing was uninstalled, reason 3.", log)
        self.assertNotIn("Clean finish, stop timer.", log)

    def test_a_folder_that_is_no_installation_is_refused_with_a_prompt(self):
        installation = self.install("Folder")
        # The copy the uninstaller makes of itself, started on a folder of the user's files.
        copy_dir = os.path.join(installation.root, "copy of the uninstaller")
        os.makedirs(copy_dir, exist_ok=True)
        self.addCleanup(shutil.rmtree, copy_dir, True)
        shutil.copyfile(installation.file("Uninstall.exe"), os.path.join(copy_dir, "Uninstall.exe"))
        folder = os.path.join(installation.root, "my folder")
        os.makedirs(folder, exist_ok=True)
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(folder, "letter.txt"), "w") as out:
            out.write("mine")
        copy = self.session.start(os.path.join(copy_dir, "Uninstall.exe"),
                                  ["-delete", "-path", f"C:\\{INSTALL_ROOT}\\my folder"])
        self.assertEqual(self.read_refusal(app=copy), NOT_AN_INSTALLATION)
        self.session.click(self.session.find("msgBoxOkBtn", role=ROLE_PUSHBUTTON, app=copy))
        self.assertEqual(copy.wait_exit(30), 0)
        with open(os.path.join(folder, "letter.txt")) as f:
            self.assertEqual(f.read(), "mine")
        self.expect_installed(installation)

    def test_a_copy_that_cannot_be_made_is_said_in_the_prompt(self):
        installation = self.install("NoCopy")
        # The copies go below the product data's "setup\\uninstall" folder: a file in
        # its place makes the copy, and so its start, fail.
        copies = os.path.join(os.path.dirname(installation.data_dir), "uninstall")
        shutil.rmtree(copies, ignore_errors=True)
        with open(copies, "w") as out:
            out.write("in the way")
        self.addCleanup(os.remove, copies)
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("okButton", app=uninstaller))
        label = self.session.find("relaunchFailedLabel", app=uninstaller, timeout=30,
                                  where=lambda e: not e["state"] & STATE_INVISIBLE)
        self.assertIn("未卸载任何文件", label.value)
        self.assertTrue(self.button("okButton", app=uninstaller).has_state(STATE_INVISIBLE))
        close = self.button("cancelButton", app=uninstaller)
        self.assertEqual(close.value, "关闭")
        # It stays until the user closes it.
        self.assertTrue(uninstaller.running())
        self.assertTrue(self.session.find_all("relaunchFailedLabel", app=uninstaller))
        self.session.click(close)
        self.assertEqual(uninstaller.wait_exit(30), 0)
        self.assertEqual(self.session.find_all("UninstMainWindow"), [], "no copy ran")
        self.expect_installed(installation)

    def test_cancel_or_close_in_the_confirmation_window_deletes_nothing(self):
        installation = self.install("Cancel")
        for button in ("cancelButton", "closeButton"):
            with self.subTest(button):
                uninstaller = installation.start_uninstaller()
                self.prompt(uninstaller)
                self.session.click(self.button(button, app=uninstaller))
                self.assertEqual(uninstaller.wait_exit(30), 0)
                self.assertNotIn("para is", installation.log_text(), "no copy was started")
                self.assertEqual(self.session.find_all("UninstMainWindow"), [])
                self.expect_installed(installation)
                self.assertEqual(installation.entries()["running"], "1",
                                 "the assistant the installation started runs on")

    def test_running_product_is_asked_for_then_cancel_leaves_everything(self):
        installation = self.install("RunningCancel")
        product = installation.start_product()
        uninstaller = installation.start_uninstaller()
        self.prompt(uninstaller)
        self.session.click(self.button("okButton", app=uninstaller))
        retry = self.session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30,
                                  where=lambda e: e.get("value") == "重试")
        self.assertEqual(retry.value, "重试", "the prompt asks to close the product and retry")
        # Minimised and restored, the prompt shows the same page.
        pid = str(self.session.windows(app=uninstaller)[0]["pid"])
        self.session.click(self.button("minimumButton", app=uninstaller))
        self.session.wait_until(lambda: installation.helper("iconic", pid) == ["visible 1 iconic 1"], 10,
                                "the prompt minimised")
        installation.helper("restore", pid)
        self.session.wait_until(lambda: installation.helper("iconic", pid) == ["visible 1 iconic 0"], 10,
                                "the prompt restored")
        retry = self.session.find("okButton", role=ROLE_PUSHBUTTON, app=uninstaller, timeout=30)
        self.assertEqual(retry.value, "重试")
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
        self.assertEqual(installation.close_product(), 1)
        self.assertEqual(product.wait_exit(10), 0, "the user closed the product")
        self.session.click(retry)
        self.assertEqual(uninstaller.wait_exit(30), 0)
        self.run_progress_window_to_its_end()
        self.expect_uninstalled(installation)


if __name__ == "__main__":
    quorgui.main()
