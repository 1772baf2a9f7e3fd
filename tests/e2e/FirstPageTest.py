"""The wizard's first page under Wine, driven with real input: the agreement box and the
install button, the licence view, the install-directory area and its space labels,
unusable and too small install directories, the path edit typed into on a German
keyboard. Each case checks that nothing was installed."""

import os
import re

import quorgui
from quorgui import ROLE_LINK, ROLE_WINDOW, STATE_INVISIBLE, STATE_LINKED, STATE_UNAVAILABLE, GuiTestCase
from setup_gui import (CANCEL, CONFIRM, INVALID_DIRECTORY, LABEL_COLOUR, ROOT_KEY, TOO_LITTLE_SPACE,
                       SetupGuiMixin)

INSTALL_FACE = (43, 124, 233)  # install_normal.png
DISABLED_FACE = (196, 200, 206)  # install_disable.png
FREE_SPACE = re.compile(r"可用空间：(\d+\.\d\d)G")
REQUIRED_SPACE = "所需空间：%dM"


def free_gib(path):
    """What the free-space label should show for the drive whose folder is `path`."""
    stat = os.statvfs(path)
    return stat.f_bavail * stat.f_frsize / 2 ** 30


def required_mib(payload):
    """What the required-space label shows for a payload: four times its packed size."""
    return (os.path.getsize(payload) * 4 & 0xFFFFFFFF) >> 20


def shown(info):
    return not info["state"] & STATE_INVISIBLE


class FirstPageTest(SetupGuiMixin, GuiTestCase):
    installs = False  # every case checks that nothing was installed

    def find_shown(self, name, app, timeout=30):
        return self.session.find(name, app=app, timeout=timeout, where=shown)

    def is_shown(self, name, app):
        return shown(self.session.find(name, app=app).info)

    def face(self, button):
        """A point of the install button's disc away from its arrow."""
        x, y, w, h = button.rect
        return x + w // 2 - 60, y + h // 2

    def assert_not_started(self, app, mark):
        """Still on the first page, and the controller was never given a directory."""
        self.assertFalse(self.is_shown("progressBar", app))
        self.assertTrue(self.is_shown("nextButton", app))
        self.assertNotIn("setSetupPath", self.log_since(mark))

    def test_unchecking_the_agreement_disables_the_install_button(self):
        app = self.start_wizard()
        box = self.find_shown("agreementCheckbox", app)
        button = self.find_shown("nextButton", app)
        self.assertTrue(box.checked)
        self.assertFalse(button.has_state(STATE_UNAVAILABLE))
        face = self.face(button)
        self.session.wait_screen(lambda shot: shot.pixel(*face) == INSTALL_FACE, message="the install picture")

        self.session.click(box)
        self.session.wait_until(lambda: not box.checked, 10, "the agreement unchecked")
        self.assertTrue(button.has_state(STATE_UNAVAILABLE))
        mark = self.log_mark()
        self.session.click(button)
        self.session.move(5, 5)
        self.session.wait_screen(lambda shot: shot.pixel(*face) == DISABLED_FACE, message="the disabled picture")
        self.assertNotIn("onNextClicked", self.log_since(mark))
        self.assert_not_started(app, mark)

        self.session.click(box)
        self.session.wait_until(lambda: box.checked, 10, "the agreement checked again")
        self.assertFalse(button.has_state(STATE_UNAVAILABLE))
        self.session.wait_screen(lambda shot: shot.pixel(*face) == INSTALL_FACE, message="the install picture")

    def test_the_licence_opens_scrolls_and_closes(self):
        app = self.start_wizard()
        link = self.session.find("agreementLabel", role=ROLE_LINK, app=app, where=shown)
        self.assertEqual(link.value, "\u8bb8\u53ef\u534f\u8bae")  # the licence
        self.assertTrue(link.has_state(STATE_LINKED))
        self.session.click(link)
        area = self.find_shown("licenceScollArea", app)
        close = self.find_shown("licenceButton", app)
        self.assertFalse(self.is_shown("agreementCheckbox", app))
        self.assertFalse(self.is_shown("customizeInstallButton", app))
        self.assertTrue(self.covered(area, "nextButton", app), "the install button lies under the licence")
        self.session.move(5, 5)
        ax, ay, aw, ah = area.rect
        inside = (ax + 10, ay + 10, aw - 30, ah - 20)

        def view(shot):
            return shot.image.crop((inside[0], inside[1], inside[0] + inside[2], inside[1] + inside[3])).tobytes()

        before = view(self.session.wait_screen(lambda shot: len(shot.colors(inside)) > 2,
                                               message="the licence text"))
        # A click on the text gives the area the focus that the wheel goes to.
        self.session.click(area)
        self.session.wheel(area, 3)
        self.session.move(5, 5)
        self.session.wait_screen(lambda shot: view(shot) != before, message="the licence scrolled")
        self.session.click(close)
        self.session.wait_until(lambda: not self.is_shown("licenceScollArea", app), 10, "the licence closed")
        self.assertFalse(self.is_shown("licenceButton", app))
        self.assertTrue(self.is_shown("agreementCheckbox", app))
        self.assertTrue(self.is_shown("customizeInstallButton", app))

    def covered(self, area, name, app):
        """Whether the element lies inside the area's rectangle."""
        x, y, w, h = self.session.find(name, app=app).rect
        ax, ay, aw, ah = area.rect
        return ax <= x and ay <= y and x + w <= ax + aw + 3 and y + h <= ay + ah + 8

    def type_directory(self, app, text):
        if not self.is_shown("setupPathEdit", app):
            self.session.click(self.find_shown("customizeInstallButton", app))
        edit = self.find_shown("setupPathEdit", app)
        self.session.click(edit)
        self.session.key("ctrl+a")
        self.session.key("Delete")
        self.session.type(text)
        self.session.wait_until(lambda: edit.value == text, 10, "the typed directory")

    def test_alt_f4_asks_whether_to_quit(self):
        app = self.start_wizard()
        window = self.session.find("SetupMainWindow", role=ROLE_WINDOW, app=app)
        mark = self.log_mark()
        # Keys go to the window under the pointer. Cancel keeps the wizard; asked again,
        # OK ends the installer. Pressed twice, the keys still ask once: input arrives in
        # order, so a second box would be there when Cancel closed the first.
        for answer, exit_code, presses in (("msgBoxCancelBtn", None, 2), ("msgBoxOkBtn", 0, 1)):
            with self.subTest(answer):
                self.session.move(window)
                for _ in range(presses):
                    self.session.key("alt+F4")
                button = self.find_shown(answer, app)
                # The quit question's buttons, once.
                buttons = self.session.find_all(re.compile("^msgBox(Ok|Cancel)Btn$"), app=app, where=shown)
                boxes = [(e.info["name"], e.info["value"]) for e in buttons]
                self.assertEqual(sorted(boxes), [("msgBoxCancelBtn", CANCEL), ("msgBoxOkBtn", CONFIRM)])
                self.assertTrue(app.running())
                self.session.click(button)
                if exit_code is None:
                    self.session.wait_until(lambda: not self.session.find_all(answer, app=app, where=shown), 10,
                                            "the prompt closed")
                    self.assert_not_started(app, mark)
                else:
                    self.assertEqual(app.wait_exit(20), exit_code)
        self.assertNotIn("setSetupPath", self.log_since(mark))

    def test_unusable_directories_are_refused_on_the_page(self):
        app = self.start_wizard()
        cases = [
            ("quor-no-drive", "no drive"),
            ("C:\\quor*star\\x", "a star"),
            ("C:\\quor-gui\\  \\x", "a blank component"),
            ("C:\\quor-gui\\a<b", "a less-than sign"),
        ]
        for text, why in cases:
            with self.subTest(why):
                mark = self.log_mark()
                self.type_directory(app, text)
                self.session.click(self.find_shown("nextButton", app))
                self.assertEqual(self.read_prompt(app), INVALID_DIRECTORY)
                self.session.click(self.find_shown("msgBoxCancelBtn", app))
                self.session.wait_until(lambda: not self.session.find_all("msgBoxCancelBtn", app=app, where=shown),
                                        10, "the prompt closed")
                self.assertFalse(self.session.find_all("msgBoxText", app=app), "the prompt's text went with it")
                self.assert_not_started(app, mark)
        self.assertFalse(os.path.exists(os.path.join(self.session.prefix, "drive_c", "quor-gui", "  ")))

    def test_a_double_click_in_the_path_edit_selects_the_whole_path(self):
        app = self.start_wizard()
        self.session.click(self.find_shown("customizeInstallButton", app))
        edit = self.find_shown("setupPathEdit", app)
        self.assertGreater(len(edit.value), 2)
        # The pointer stands inside the path: a click alone would put the caret there.
        self.session.double_click(edit)
        self.session.type("QZ")
        self.session.wait_until(lambda: "Z" in edit.value, 10, "the typed letters in the edit")
        self.assertEqual(edit.value, "QZ")

    def test_browse_puts_the_chosen_folder_into_the_edit(self):
        app = self.start_wizard()
        self.session.click(self.find_shown("customizeInstallButton", app))
        edit = self.find_shown("setupPathEdit", app)
        before = edit.value
        self.session.click(self.find_shown("broswerButton", app))
        self.session.wait_until(lambda: len(self.session.windows(app=app)) == 2, 20, "the folder dialog")
        self.session.key("Return")
        self.session.wait_until(lambda: len(self.session.windows(app=app)) == 1, 20, "the folder dialog closed")
        self.session.wait_until(lambda: edit.value != before, 10, "the chosen folder in the edit")
        # Nothing chosen in the dialog: its first folder, the desktop, and "quor" below it.
        self.assertRegex(edit.value, r"^C:\\users\\[^\\]+\\Desktop\\quor$")

    def test_space_labels_show_the_payload_and_the_drive(self):
        drive_c = os.path.join(self.session.prefix, "drive_c")
        # Without a stored root the proposed directory lies on C: (an earlier
        # installation in this prefix may have stored one on another drive).
        self.reg("delete", ROOT_KEY, "/v", "RootPath", "/f")
        before = free_gib(drive_c)
        app = self.start_wizard("QuorSetupLarge")
        self.assertTrue(self.session.find("setupPathEdit", app=app).value.startswith("C:\\"))
        area = self.session.find("customizeArea", app=app)
        self.assertTrue(area.has_state(STATE_INVISIBLE))
        self.session.click(self.session.find("customizeInstallLabel", role=ROLE_LINK, app=app, where=shown))
        self.session.wait_until(lambda: not area.has_state(STATE_INVISIBLE), 10, "the install-directory area")
        require = self.read_text("requireLabel", app, LABEL_COLOUR)
        required = required_mib(os.environ["QUOR_LARGE_PAYLOAD"])
        self.assertGreater(required, 16)
        self.assertEqual(require.value, REQUIRED_SPACE % required)
        free = self.read_text("freeLabel", app, LABEL_COLOUR)
        match = FREE_SPACE.fullmatch(free.value)
        self.assertTrue(match, free.value)
        # C: lies on the build's file system, which other work fills and empties meanwhile.
        after = free_gib(drive_c)
        self.assertLessEqual(min(before, after) - 0.05, float(match.group(1)))
        self.assertLessEqual(float(match.group(1)), max(before, after) + 0.05)

    def test_a_drive_with_too_little_space_is_refused(self):
        if not os.path.exists(os.path.join(self.session.prefix, "dosdevices", "s:")):
            self.skipTest("no small drive S: in this prefix")
        # Its payload's packed size, taken four times, is more than the drive's 16 MiB.
        app = self.start_wizard("QuorSetupLarge")
        mark = self.log_mark()
        self.type_directory(app, "S:\\quor")
        # The labels tell why: the small drive's free space, below the space required.
        small = free_gib(os.path.join(self.session.prefix, "dosdevices", "s:"))
        free = self.find_shown("freeLabel", app)
        self.session.wait_until(lambda: free.value == "可用空间：%.2fG" % small, 10, "the small drive's free space")
        self.assertGreater(required_mib(os.environ["QUOR_LARGE_PAYLOAD"]), small * 1024)
        self.session.click(self.find_shown("nextButton", app))
        self.assertEqual(self.read_prompt(app), TOO_LITTLE_SPACE)
        self.session.click(self.find_shown("msgBoxCancelBtn", app))
        self.assert_not_started(app, mark)
        self.assertEqual(os.listdir(os.path.join(self.session.prefix, "dosdevices", "s:")), [])


# Keys held together on a German keyboard, by place, and what the path edit gains from
# them. AltGr is the key right of the space bar. Control and Alt held together type
# nothing here: under X they are no AltGr, and D has no AltGr character on the German
# layout of Windows either (where Control and Alt do make AltGr).
GERMAN_KEYS = [
    (("RALT", "AD01"), "@"),  # Q
    (("RALT", "AD03"), "\u20ac"),  # E: the euro sign
    (("RALT", "AE07"), "{"),  # 7
    (("RALT", "AE11"), "\\"),  # sharp s
    (("RALT", "AB07"), "\u00b5"),  # M: the micro sign
    (("RALT", "AD12"), "~"),  # plus
    (("RALT",), ""),
    (("LCTL", "LALT"), ""),
    (("LCTL", "LALT", "AC03"), ""),  # D
]
PLAIN_KEY, PLAIN_CHARACTER = "AB02", "x"  # X, typed after each row


class GermanKeyboardTest(SetupGuiMixin, GuiTestCase):
    installs = False
    session_options = {"keyboard_layout": "de"}

    def test_altgr_characters_go_into_the_path_edit(self):
        mark = self.log_mark()
        app = self.start_wizard()
        self.session.click(self.session.find("customizeInstallButton", app=app, timeout=30, where=shown))
        edit = self.session.find("setupPathEdit", app=app, where=shown)
        self.session.click(edit)
        self.session.key("ctrl+a")
        self.session.key("Delete")
        self.session.wait_until(lambda: not edit.value, 10, "the path deleted")
        typed = ""
        for keys, character in GERMAN_KEYS:
            def holds():
                return f"{character!r} typed with {'+'.join(keys)}; the edit holds {edit.value!r}"

            # Held until the edit shows the character: Wine takes the modifiers for a
            # key from the X events it has read by the time the program takes the key.
            with self.session.hold(*keys):
                if character:
                    self.session.wait_until(lambda: edit.value == typed + character, 10, holds)
            # Keys arrive in order: once the plain letter shows, the keys before it
            # have been taken and typed what they type, and nothing more.
            typed += character + PLAIN_CHARACTER
            with self.session.hold(PLAIN_KEY):
                self.session.wait_until(lambda: edit.value == typed, 10, holds)
        self.assertNotIn("setSetupPath", self.log_since(mark))


if __name__ == "__main__":
    quorgui.main()
