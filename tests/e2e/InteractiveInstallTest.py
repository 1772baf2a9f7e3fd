"""The whole interactive installation, driven from outside with real input: a directory
typed and pasted into the path edit (blanks and Chinese), the progress page, the finish
page's choices. What it leaves behind is compared with what the silent installation
leaves, both read by the same report program (install_report)."""

import os
import shutil

import quorgui
from quorgui import ROLE_PUSHBUTTON, STATE_INVISIBLE, GuiTestCase
from setup_gui import SetupGuiMixin

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
CHINESE = "\u5b89\u88c5\u76ee\u5f55"  # "install directory"
CLIPBOARD_TOOL = "clipboard_tool"


def hex_units(text):
    return "".join(f"{ord(c):04X}" for c in text)


def shown(info):
    return not info["state"] & STATE_INVISIBLE


class InteractiveInstallTest(SetupGuiMixin, GuiTestCase):
    def roaming(self):
        users = os.path.join(self.session.prefix, "drive_c", "users")
        for user in sorted(os.listdir(users)):
            path = os.path.join(users, user, "AppData", "Roaming")
            if user != "Public" and os.path.isdir(path):
                return path
        self.fail("no roaming folder in the prefix")

    def journal_path(self):
        return os.path.join(self.roaming(), "belvane", "quor", "product-journal.txt")

    def journal_lines(self):
        try:
            with open(self.journal_path(), encoding="utf-8") as journal:
                return [line.rstrip("\r\n") for line in journal if line.strip()]
        except FileNotFoundError:
            return []

    def fresh_directory(self, windows):
        shutil.rmtree(self.linux_path(windows), ignore_errors=True)
        try:
            os.remove(self.journal_path())
        except FileNotFoundError:
            pass
        self.reg("delete", RUN_KEY, "/v", "Quor", "/f")

    def report(self, directory, setup=None):
        """install_report's lines, the directory replaced by DIR; the journal sorted, as
        the tools run side by side."""
        args = (["--setup", "Z:" + setup.replace("/", "\\")] if setup else []) + [directory]
        tool = self.session.start("install_report", args)
        self.assertEqual(tool.wait_exit(240), 0, tool.lines())
        lines = [line.replace(directory, "DIR") for line in tool.lines() if not line.startswith("Running:")]
        cut = lines.index("Tools run (product journal, in the order written):") + 1
        return lines[:cut], sorted(lines[cut:])

    def set_clipboard(self, text):
        tool = self.session.start(CLIPBOARD_TOOL, ["set", hex_units(text)])
        self.assertEqual(tool.wait_exit(10), 0, tool.lines())

    def find_shown(self, name, app, timeout=30):
        return self.session.find(name, app=app, timeout=timeout, where=shown)

    def test_typed_directory_installs_what_the_silent_installation_does(self):
        silent_dir = "C:\\quor-gui\\sv " + CHINESE + " dir"
        typed_dir = "C:\\quor-gui\\my " + CHINESE + " dir"
        self.fresh_directory(silent_dir)
        expected, expected_tools = self.report(silent_dir, self.session.program("QuorSetup"))
        self.assertIn("QuorSetup.exe exit code: 0", expected)
        self.assertTrue(expected_tools and expected_tools != ["  (none)"], expected_tools)
        # The product's links point into the directory, Chinese included.
        targets = [line.split("target: ")[1] for line in expected if "target: " in line]
        self.assertTrue(any(target.startswith("DIR\\Quor.exe") for target in targets), expected)

        self.fresh_directory(typed_dir)
        app = self.session.start("QuorSetup")
        self.session.find("nextButton", role=ROLE_PUSHBUTTON, app=app, timeout=30)
        self.session.wait_gone("SetupCheckWindow", app=app)
        self.session.click(self.find_shown("customizeInstallButton", app))
        edit = self.find_shown("setupPathEdit", app)
        self.session.click(edit)
        self.session.key("ctrl+a")
        self.session.type("C:\\quor-gui\\my ")
        self.set_clipboard(CHINESE)
        self.session.key("ctrl+v")
        self.session.type(" dir")
        self.session.wait_until(lambda: edit.value == typed_dir, 10, "the typed directory in the edit")

        self.session.click(self.find_shown("nextButton", app))
        finish = self.find_shown("finishButton", app, timeout=180)
        self.assertEqual(self.session.find("progressBar", app=app).value, "100")
        auto_run = self.find_shown("autoRunCheckbox", app)
        game_box = self.find_shown("tesselCheckbox", app)
        for box in (auto_run, game_box):
            self.assertTrue(box.checked)
            self.session.click(box)
            self.session.wait_until(lambda: not box.checked, 10, "the box unchecked")
        self.assertTrue(self.find_shown("runQuorCheckbox", app).checked)
        self.session.click(finish)
        self.assertEqual(app.wait_exit(60), 0)

        # The started product adds its own line to the tools of the installation.
        quor_exe = typed_dir + "\\Quor.exe"
        self.session.wait_until(lambda: len(self.journal_lines()) >= len(expected_tools) + 1, 60,
                                "the tools' and the product's journal lines")
        product_lines = [line for line in self.journal_lines() if line.split("\t")[0] == quor_exe]
        self.assertEqual(len(product_lines), 1, self.journal_lines())
        program, command_line, working_dir = product_lines[0].split("\t")
        # Quoted, so that the blank in the directory does not split the program's path.
        self.assertEqual(command_line, '"' + quor_exe + '"')
        data_dir = "C:\\" + os.path.relpath(os.path.join(self.roaming(), "belvane", "quor"),
                                            os.path.join(self.session.prefix, "drive_c")).replace("/", "\\")
        self.assertEqual(working_dir.rstrip("\\").lower(), data_dir.lower())

        actual, actual_tools = self.report(typed_dir)
        self.assertEqual(actual, [line for line in expected if not line.startswith("QuorSetup.exe exit code")])
        self.assertIn("  HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run  Quor : (not set)", actual)
        product_reported = [line for line in actual_tools if line.split("\t")[0].strip() == "DIR\\Quor.exe"]
        self.assertEqual(len(product_reported), 1)
        self.assertEqual([line for line in actual_tools if line not in product_reported], expected_tools)


if __name__ == "__main__":
    quorgui.main()
