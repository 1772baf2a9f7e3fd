"""Both programs' texts on screen in the test prefix, which has the fonts a user's
plain Wine has (no font replacement): the uninstaller's question and its two buttons'
captions, the installer's agreement line. Each is read as pixels of its text colour
(smoothed strokes count) inside the element's accessible rectangle, so a text that is
named in the tree but measures or draws as nothing fails."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "uninstall", "gui"))

import quorgui  # noqa: E402
from quorgui import (ROLE_LINK, ROLE_PUSHBUTTON, ROLE_STATICTEXT, ROLE_WINDOW,  # noqa: E402
                     STATE_INVISIBLE, GuiTestCase)
from uninstall_session import Installation  # noqa: E402

QUESTION_COLOUR = (66, 147, 210)
CAPTION_COLOUR = (255, 255, 255)
AGREEMENT_COLOUR = (32, 124, 187)
# Solid strokes of one character at 12 to 14 pixels cover far more than this.
PIXELS_PER_CHARACTER = 8


def text_pixels(shot, rect, colour, share=0.4):
    """How many pixels of `rect` are at least `share` of the way from its background (its
    most frequent colour) to the text colour: the strokes of smoothed text, which reach
    the full colour only where they are wide."""
    colours = shot.colors(rect)
    if not colours:
        return 0
    background = max(colours, key=colours.get)
    towards = [c - b for c, b in zip(colour, background)]
    length = sum(d * d for d in towards)
    if length == 0:
        return 0
    return sum(count for pixel, count in colours.items()
               if sum((p - b) * d for p, b, d in zip(pixel, background, towards)) >= share * length)


def middle(rect):
    """The middle half of a button, where its caption is centred: its picture's
    border and corners stay out."""
    x, y, w, h = rect
    return x + w // 4, y + h // 4, w // 2, h // 2


def shown(info):
    return not info["state"] & STATE_INVISIBLE


class TextPixelsTest(GuiTestCase):
    def expect_text(self, name, rect, colour, characters):
        self.assertTrue(rect[2] > 0 and rect[3] > 0, f"{name} has a size: {rect}")
        least = PIXELS_PER_CHARACTER * characters
        shot = self.session.wait_screen(lambda s: text_pixels(s, rect, colour) >= least, rect=rect, timeout=20,
                                        message=f"the text of {name} drawn")
        return text_pixels(shot, rect, colour)

    def test_the_prefix_replaces_no_font(self):
        done = subprocess.run([self.session.env["WINELOADER"], "reg", "query", r"HKCU\Software\Wine\Fonts\Replacements",
                               "/v", "Microsoft Sans Serif"], env=self.session.env, capture_output=True, timeout=60)
        self.assertNotEqual(done.returncode, 0, done.stdout.decode("utf-8", errors="replace"))

    def test_the_uninstallers_question_and_captions_are_drawn(self):
        installation = Installation(self.session, "Texts")
        self.addCleanup(shutil.rmtree, installation.linux, True)
        self.addCleanup(lambda: [app.kill() for app in installation.apps])
        uninstaller = installation.start_uninstaller()
        self.session.find("UninstPromptWindow", role=ROLE_WINDOW, app=uninstaller, timeout=30)
        question = self.session.find("uninstallLabel", role=ROLE_STATICTEXT, app=uninstaller)
        self.assertEqual(question.value, "确定卸载Quor吗？")
        self.expect_text("the question", question.rect, QUESTION_COLOUR, 8)
        for name in ("okButton", "cancelButton"):
            button = self.session.find(name, role=ROLE_PUSHBUTTON, app=uninstaller)
            self.assertEqual(len(button.value), 2, button.value)
            self.expect_text(name, middle(button.rect), CAPTION_COLOUR, 2)

    def test_the_installers_agreement_line_is_drawn(self):
        app = self.session.start("QuorSetup")
        self.addCleanup(app.kill)
        # The toolkit's check box speaks as a push button whose value is its state and text.
        box = self.session.find("agreementCheckbox", role=ROLE_PUSHBUTTON, app=app, timeout=30, where=shown)
        text = box.value.split(" ", 1)[1]
        self.assertEqual(text, "已阅读并同意Quor语音软件")
        link = self.session.find("agreementLabel", role=ROLE_LINK, app=app, where=shown)
        x, y, w, h = box.rect
        # The box's own picture stands left of its text.
        self.expect_text("the agreement", (x + h, y, w - h, h), AGREEMENT_COLOUR, len(text))
        self.expect_text("the licence link", link.rect, AGREEMENT_COLOUR, len(link.value))


if __name__ == "__main__":
    quorgui.main()
