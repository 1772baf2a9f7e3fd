"""The interactive installer under Wine, driven from outside: its check window, the wizard,
the prompts for a running product, a second instance, quitting and a damaged payload.
The install directory of each case is set as the stored root path, which the installer
proposes; the wizard's install button starts the installation there."""

import os
import shutil

import quorgui
from quorgui import ROLE_PUSHBUTTON, ROLE_WINDOW, STATE_INVISIBLE, STATE_UNAVAILABLE, GuiTestCase
from setup_gui import (ALREADY_RUNNING, CANCEL, CONFIRM, EXTRACTION_FAILED, PRODUCT_RUNNING, PROMPT_COLOUR,
                       QUIT_QUESTION, ROOT_KEY, SetupGuiMixin)

PRODUCT_CLASS = "BELVANE SPEAK MAIN FRAME | 4D1BB563-E5FC-4771-AD17-6442A4147044"
CONTINUE = "\u7ee7\u7eed"  # the running product prompt's "go on"
EXIT_DECOMPRESS_FAILED = -5 & 0xFF  # the harness reads the low 8 bits
OK_FACE = (43, 124, 233)  # button_normal.png
CANCEL_FACE = (143, 154, 169)  # cancel_normal.png


def shown(element):
    return not element.has_state(STATE_INVISIBLE)


class SetupWindowsTest(SetupGuiMixin, GuiTestCase):
    def setUp(self):
        super().setUp()
        self.case_dir = None

    def tearDown(self):
        super().tearDown()
        self.reg("delete", ROOT_KEY, "/v", "RootPath", "/f")

    # --- the prefix -----------------------------------------------------------------------

    def install_directory(self, name):
        """An empty directory proposed to the installer as C:\\quor-gui\\NAME\\."""
        windows = "C:\\quor-gui\\" + name + "\\"
        linux = self.linux_path(windows)
        shutil.rmtree(linux, ignore_errors=True)
        self.assertEqual(self.reg("add", ROOT_KEY, "/v", "RootPath", "/t", "REG_SZ", "/d", windows.rstrip("\\"),
                                  "/f"), 0)
        return windows, linux

    def files_below(self, linux):
        found = []
        for folder, _, names in os.walk(linux):
            found += [os.path.relpath(os.path.join(folder, n), linux) for n in names]
        return sorted(found)

    # --- the installer --------------------------------------------------------------------

    def find_shown(self, name, app, timeout=30):
        return self.session.find(name, app=app, timeout=timeout, where=lambda info: not info["state"] & STATE_INVISIBLE)

    def start_product(self, linux_exe):
        product = self.session.start(linux_exe)
        self.session.wait_until(lambda: [w for w in self.session.probe.command("windows", "class=" + PRODUCT_CLASS)
                                         if w.get("kind") == "window"], 20, "the product's main window")
        return product

    # --- cases ----------------------------------------------------------------------------

    def test_check_window_hands_over_to_the_wizard(self):
        mark = self.log_mark()
        app = self.start_wizard()
        window = self.session.find("SetupMainWindow", role=ROLE_WINDOW, app=app)
        windows = self.session.windows(app=app)
        self.assertEqual(len(windows), 1, "the check window closed")
        x, y, w, h = windows[0]["rect"]
        self.assertEqual((w, h), (538, 342))
        self.assertEqual(windows[0]["title"], "Quor8 \u5b89\u88c5")
        close = self.session.find("closeButton", role=ROLE_PUSHBUTTON, app=app)
        self.assertTrue(shown(close))
        cx, cy, cw, ch = close.rect
        wx, wy, ww, wh = window.rect
        self.assertEqual((cx + cw, cy), (wx + ww, wy), "the close button sits in the top right corner")
        log = self.log_since(mark)
        # The path message reaches the main window only through the check window.
        steps = ["QuorSetupControl::startSetup, install model is 0.", "Async check environment.",
                 "Check step finish, return [CR_Success].",
                 "QuorSetupUI::onPrepareShowMainUI, post message MSG_SHOW_MAIN_UI to main window.",
                 "QuorSetupUI::showSetupMainUI, setup path is "]
        positions = [log.find(step) for step in steps]
        self.assertNotIn(-1, positions, log)
        self.assertEqual(positions, sorted(positions), log)
        self.assertNotIn("dropped", log)

    def test_closing_the_wizard_asks_and_quit_writes_nothing(self):
        windows_dir, linux_dir = self.install_directory("quit")
        app = self.start_wizard()
        self.session.click(self.session.find("closeButton", app=app))
        self.assertEqual(self.read_prompt(app), QUIT_QUESTION)
        cancel = self.find_shown("msgBoxCancelBtn", app)
        ok = self.find_shown("msgBoxOkBtn", app)
        self.assertEqual((ok.value, cancel.value), (CONFIRM, CANCEL))
        # Cancel keeps the wizard.
        self.session.click(cancel)
        self.session.wait_until(lambda: not self.session.find_all("msgBoxCancelBtn", app=app), 10,
                                "the prompt to go")
        self.assertTrue(app.running())
        # Asked again, quit ends the installer.
        self.session.click(self.session.find("closeButton", app=app))
        self.assertEqual(self.read_prompt(app), QUIT_QUESTION)
        ok = self.find_shown("msgBoxOkBtn", app)
        self.assertTrue(app.running())
        self.session.click(ok)
        self.assertEqual(app.wait_exit(20), 0)
        self.assertFalse(os.path.exists(linux_dir), self.files_below(linux_dir))

    def test_running_product_prompt_force_quit_goes_on(self):
        windows_dir, linux_dir = self.install_directory("force")
        os.makedirs(linux_dir)
        shutil.copy(self.session.program("Quor"), os.path.join(linux_dir, "Quor.exe"))
        product = self.start_product(os.path.join(linux_dir, "Quor.exe"))
        mark = self.log_mark()
        app = self.start_wizard()
        self.session.click(self.session.find("nextButton", app=app))
        self.assertEqual(self.read_prompt(app), PRODUCT_RUNNING)
        # Asked on the progress page: the installation has begun.
        self.assertTrue(shown(self.session.find("progressBar", app=app)))
        ok = self.find_shown("msgBoxOkBtn", app)
        self.assertEqual(ok.value, CONTINUE)
        self.assertEqual(self.find_shown("msgBoxCancelBtn", app).value, CANCEL)
        self.assertTrue(product.running())
        self.assertEqual(self.files_below(linux_dir), ["Quor.exe"], "nothing written while the prompt shows")
        # The system Close is ignored on the progress page: the window is still there
        # for the click that follows the keys.
        self.session.move(ok)
        self.session.key("alt+F4")
        self.session.click(ok)
        product.wait_exit(20)
        finish = self.find_shown("finishButton", app, timeout=120)
        self.assertTrue(shown(finish))
        self.assertIn("8.17.0.0", os.listdir(linux_dir))
        self.assertEqual(self.session.find("progressBar", app=app).value, "100")
        self.assertIn("QuorSetupControl::onDecompressFinish, success.", self.log_since(mark))
        windows = self.session.windows(app=app)
        self.assertEqual([tuple(w["rect"])[2:] for w in windows], [(538, 453)])
        self.reg("delete", ROOT_KEY, "/f")

    def test_running_product_prompt_cancel_leaves_it_running(self):
        windows_dir, linux_dir = self.install_directory("cancel")
        os.makedirs(linux_dir)
        shutil.copy(self.session.program("Quor"), os.path.join(linux_dir, "Quor.exe"))
        product = self.start_product(os.path.join(linux_dir, "Quor.exe"))
        app = self.start_wizard()
        self.session.click(self.session.find("nextButton", app=app))
        self.assertEqual(self.read_prompt(app), PRODUCT_RUNNING)
        cancel = self.find_shown("msgBoxCancelBtn", app)
        self.assertEqual(self.find_shown("msgBoxOkBtn", app).value, CONTINUE)
        self.session.click(cancel)
        self.assertEqual(app.wait_exit(20), 0)
        self.assertTrue(product.running())
        self.assertEqual(self.files_below(linux_dir), ["Quor.exe"])

    def start_second_instance(self):
        """A wizard, then a second installer whose check window says that one runs;
        returns (first app, its windows, second app, check window, its button)."""
        self.install_directory("second")
        first = self.start_wizard()
        before = self.session.windows(app=first)
        second = self.session.start("QuorSetup")
        check = self.session.find("SetupCheckWindow", role=ROLE_WINDOW, app=second, timeout=30)
        button = self.session.find("cancelButton", role=ROLE_PUSHBUTTON, app=second)
        self.session.find("closeButton", role=ROLE_PUSHBUTTON, app=second)
        self.session.wait_until(lambda: button.value == CONFIRM, 10, "the OK text on the check window's button")
        label = self.read_text("checkLabel", second, PROMPT_COLOUR)
        self.session.wait_until(lambda: label.value == ALREADY_RUNNING, 10, "the check window's notice")
        return first, before, second, check, button

    def test_second_instance_says_so_and_leaves_the_first_alone(self):
        first, before, second, check, button = self.start_second_instance()
        windows = self.session.windows(app=second)
        self.assertEqual([tuple(w["rect"])[2:] for w in windows], [(356, 216)])
        bx, by, bw, bh = button.rect
        face = (bx + 5, by + bh // 2)
        self.session.move(check.rect[0] + 20, check.rect[1] + check.rect[3] - 10)
        self.session.wait_screen(lambda shot: shot.pixel(*face) == OK_FACE, message="the OK button picture")
        self.assertEqual(self.session.windows(app=first), before)
        self.assertTrue(shown(self.session.find("nextButton", app=first)))
        self.session.click(button)
        self.assertEqual(second.wait_exit(20), 0)
        self.assertTrue(first.running())
        self.assertEqual(self.session.windows(app=first), before)

    def test_alt_f4_closes_the_check_window(self):
        first, before, second, check, button = self.start_second_instance()
        # Keys go to the window under the pointer.
        self.session.move(check)
        self.session.key("alt+F4")
        self.assertEqual(second.wait_exit(20), 0)
        self.assertTrue(first.running())
        self.assertEqual(self.session.windows(app=first), before)

    def test_damaged_payload_shows_the_failure_and_reports_it(self):
        windows_dir, linux_dir = self.install_directory("damaged")
        mark = self.log_mark()
        app = self.start_wizard("QuorSetupDamaged")
        self.session.click(self.session.find("nextButton", app=app))
        self.assertEqual(self.read_prompt(app, timeout=60), EXTRACTION_FAILED)
        ok = self.find_shown("msgBoxOkBtn", app)
        self.assertEqual(ok.value, CONFIRM)
        self.assertTrue(self.session.find("msgBoxCancelBtn", app=app).has_state(STATE_INVISIBLE))
        self.assertTrue(self.session.find("msgBoxCloseBtn", app=app).has_state(STATE_UNAVAILABLE))
        self.assertTrue(self.session.find("finishButton", app=app).has_state(STATE_INVISIBLE))
        self.session.click(ok)
        self.assertEqual(app.wait_exit(20), EXIT_DECOMPRESS_FAILED)
        log = self.log_since(mark)
        self.assertIn("QuorSetupControl::onDecompressFinish, fail.", log)
        self.assertNotIn("onDecompressFinish, success.", log)
        self.assertNotIn("exit code is 0", log)


if __name__ == "__main__":
    quorgui.main()
