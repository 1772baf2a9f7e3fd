"""The text gallery driven from outside with real input: a path typed and pasted into the
line edit (accessible value, caret and scroll, the editing keys, the 120-unit width limit),
the blinking caret stopping when the focus leaves, the wrapped text in its scroll area
(wheel, track clicks, thumb drags, thumb size, re-wrapping on resize) and the progress bar's
fill."""

import re

import quorgui
from quorgui import ROLE_PROGRESSBAR, ROLE_PUSHBUTTON, ROLE_TEXT, GuiTestCase

EDIT_LINE = re.compile(r"^edit (\d+) (\d+) (\d+) (-?\d+) (.*)$")
SCROLL_LINE = re.compile(r"^scroll " + " ".join([r"(-?[\d.]+)"] * 7) + "$")
CARET = (0, 0, 0)  # the caret is black; the gallery draws text in another colour
TEXT_MARGIN = 2  # the edit text lies 2 pixels inside the edit
ROLE_SCROLLBAR = 3

ASCII_PATH = r"C:\Users\Public\Documents\Program Files\Quor"
CHINESE_PATH = "\\语音聊天\\下载目录"


def units(text):
    """Display width units: 1 below code 256, 2 above."""
    return sum(1 if ord(c) < 256 else 2 for c in text)


def hex_units(text):
    return "".join(f"{ord(c):04X}" for c in text)


class EditState:
    def __init__(self, match):
        self.keys, self.cursor, self.anchor, self.scroll = (int(g) for g in match.groups()[:4])
        self.text = match.group(5)

    def __repr__(self):
        return f"EditState(keys={self.keys}, cursor={self.cursor}, anchor={self.anchor}, " \
               f"scroll={self.scroll}, text={self.text!r})"


class TextGalleryCase(GuiTestCase):
    def start_gallery(self):
        app = self.session.start("ui_text_gallery")
        app.wait_line(r"^ready$")
        edit = self.session.find("pathEdit", role=ROLE_TEXT, app=app)
        return app, edit

    # --- the edit's state from the program's lines ------------------------------------

    def states(self, app):
        return [EditState(m) for m in (EDIT_LINE.match(line) for line in app.lines()) if m]

    def state(self, app):
        return self.states(app)[-1]

    def wait_keys(self, app, keys):
        """The state once the edit has handled `keys` key presses in all."""
        def reached():
            done = [s for s in self.states(app) if s.keys == keys]
            return done[-1] if done else None
        return self.session.wait_until(reached, 10, lambda: f"{keys} keys handled; last {self.state(app)}")

    def press_keys(self, app, *keysyms):
        """Presses keys (modifiers written as "shift+Left") and returns the state after them."""
        before = self.state(app).keys
        self.session.key(*keysyms)
        return self.wait_keys(app, before + len(keysyms))

    def type_text(self, app, text):
        before = self.state(app).keys
        self.session.type(text)
        return self.wait_keys(app, before + len(text))

    def focus_edit(self, app, edit):
        blinks = len(app.matching(r"^blink on$"))
        self.session.click(edit)
        app.wait_line(r"^blink on$", count=blinks + 1)

    def replace_text(self, app, text):
        """Select all and type over it."""
        self.press_keys(app, "ctrl+a")
        state = self.type_text(app, text)
        self.assertEqual(state.text, text)
        return state

    # --- the clipboard, from another program ------------------------------------------

    def set_clipboard(self, text):
        tool = self.session.start("clipboard_tool", ["set", hex_units(text)])
        self.assertEqual(tool.wait_exit(10), 0, tool.lines())

    def clipboard(self):
        tool = self.session.start("clipboard_tool", ["get"])
        self.assertEqual(tool.wait_exit(10), 0, tool.lines())
        line = tool.lines()[-1]
        if line == "empty":
            return None
        digits = line.split(" ", 1)[1]
        return "".join(chr(int(digits[i:i + 4], 16)) for i in range(0, len(digits), 4))

    # --- the caret on screen ----------------------------------------------------------

    def caret_columns(self, shot, edit):
        x, y, w, h = edit.rect
        columns = set()
        for px in range(x + TEXT_MARGIN, x + w - TEXT_MARGIN):
            dark = sum(1 for py in range(y + 4, y + h - 4) if shot.pixel(px, py) == CARET)
            if dark >= 8:
                columns.add(px)
        return columns

    def wait_caret(self, edit, message, where=lambda columns: True):
        """The first screenshot that shows the caret, and where `where(columns)` holds."""
        shot = self.session.wait_screen(lambda s: self.caret_columns(s, edit) and where(self.caret_columns(s, edit)),
                                        message=message)
        return shot, self.caret_columns(shot, edit)


class LineEditTest(TextGalleryCase):
    def test_typed_and_pasted_path_is_the_accessible_value_and_the_caret_follows(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        state = self.type_text(app, ASCII_PATH)
        self.assertEqual((state.text, state.cursor, state.anchor), (ASCII_PATH, len(ASCII_PATH), len(ASCII_PATH)))
        self.assertEqual(edit.value, ASCII_PATH)

        self.set_clipboard(CHINESE_PATH)
        self.session.move(edit)  # keys go to the window under the pointer
        state = self.press_keys(app, "ctrl+v")
        full = ASCII_PATH + CHINESE_PATH
        self.assertEqual((state.text, state.cursor, state.anchor), (full, len(full), len(full)))
        self.assertEqual(edit.value, full)

        # The text is wider than the edit: at the end it is scrolled left and the
        # caret stands just inside the right edge.
        self.assertLess(state.scroll, 0)
        x, y, w, h = edit.rect
        right = x + TEXT_MARGIN + (w - 2 * TEXT_MARGIN)
        shot, columns = self.wait_caret(edit, "the caret just inside the right edge",
                                        lambda columns: right - 4 <= max(columns) < right)
        shot.save(self.session.screenshot_path("text-edit-end"))
        self.assertEqual(len(columns), 1, "one caret line")

        state = self.press_keys(app, "Home")
        self.assertEqual((state.cursor, state.anchor, state.scroll), (0, 0, 0))
        shot, columns = self.wait_caret(edit, "the caret at the left edge",
                                        lambda columns: max(columns) <= x + TEXT_MARGIN + 3)
        shot.save(self.session.screenshot_path("text-edit-home"))
        self.assertEqual(len(columns), 1, "one caret line")

        state = self.press_keys(app, "End")
        self.assertEqual(state.cursor, len(full))
        self.assertLess(state.scroll, 0)

    # (keys, text before, expected text, cursor, anchor)
    KEY_CASES = [
        (["Home"], "abcdef", "abcdef", 0, 0),
        (["Home", "End"], "abcdef", "abcdef", 6, 6),
        (["Home", "shift+Right", "shift+Right"], "abcdef", "abcdef", 2, 0),
        (["shift+Left", "shift+Left", "shift+Left"], "abcdef", "abcdef", 3, 6),
        (["shift+Left", "shift+Left", "Left"], "abcdef", "abcdef", 4, 4),  # collapses to its left end
        (["Home", "shift+Right", "Right"], "abcdef", "abcdef", 1, 1),  # collapses to its right end
        (["shift+Home"], "abcdef", "abcdef", 0, 6),
        (["ctrl+a"], "abcdef", "abcdef", 6, 0),
        (["BackSpace"], "abcdef", "abcde", 5, 5),
        (["Home", "BackSpace"], "abcdef", "abcdef", 0, 0),  # nothing before the caret
        (["Home", "Delete"], "abcdef", "bcdef", 0, 0),
        (["Delete"], "abcdef", "abcdef", 6, 6),  # nothing after the caret
        (["shift+Left", "shift+Left", "BackSpace"], "abcdef", "abcd", 4, 4),
        (["Home", "shift+Right", "shift+Right", "Delete"], "abcdef", "cdef", 0, 0),
        (["ctrl+a", "Delete"], "abcdef", "", 0, 0),
        (["ctrl+a", "ctrl+c", "End", "ctrl+v"], "abcdef", "abcdefabcdef", 12, 12),
        (["Home", "shift+Right", "shift+Right", "ctrl+c", "End", "ctrl+v"], "abcdef", "abcdefab", 8, 8),
        (["Home", "ctrl+c", "ctrl+v"], "abcdef", "abcdefabcdef", 6, 6),  # nothing selected: the whole text
        (["ctrl+a", "ctrl+c", "ctrl+v"], "abcdef", "abcdef", 6, 6),  # pasted over the selection
    ]

    def test_editing_keys(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        for keys, before, text, cursor, anchor in self.KEY_CASES:
            with self.subTest(keys=keys):
                self.replace_text(app, before)
                state = self.press_keys(app, *keys)
                self.assertEqual((state.text, state.cursor, state.anchor), (text, cursor, anchor))
                self.assertEqual(edit.value or "", text)  # an empty text has no value

    def test_copy_puts_the_selection_on_the_clipboard(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        self.replace_text(app, r"D:\Quor")
        self.set_clipboard("-")
        self.press_keys(app, "shift+Left", "shift+Left", "shift+Left", "shift+Left", "ctrl+c")
        self.assertEqual(self.clipboard(), "Quor")
        self.press_keys(app, "End", "ctrl+c")
        self.assertEqual(self.clipboard(), r"D:\Quor", "nothing selected: the whole text")

    def test_width_limit_stops_mixed_input_at_exactly_120_units(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        start = r"C:\Users" + "\\"
        self.type_text(app, start)
        # A paste longer than the room left keeps the longest prefix that fits.
        self.set_clipboard("语音聊天软件下载目录" * 7)
        self.session.move(edit)
        state = self.press_keys(app, "ctrl+v")
        chinese = ("语音聊天软件下载目录" * 7)[:55]
        self.assertEqual(state.text, start + chinese)
        self.assertEqual(units(state.text), 119)
        # One unit is left: a wide character does not fit, a narrow one does, then nothing.
        self.set_clipboard("中")
        self.session.move(edit)
        state = self.press_keys(app, "ctrl+v")
        self.assertEqual(state.text, start + chinese)
        state = self.type_text(app, "xy")
        self.assertEqual(state.text, start + chinese + "x")
        self.assertEqual(units(state.text), 120)
        self.assertEqual(state.cursor, len(state.text))
        self.assertEqual(edit.value, start + chinese + "x")
        # Removing a wide character makes room for exactly two narrow ones.
        state = self.press_keys(app, "Left", "BackSpace")
        self.assertEqual(units(state.text), 118)
        state = self.type_text(app, "abc")
        self.assertEqual(state.text, start + chinese[:-1] + "abx")
        self.assertEqual(units(state.text), 120)

    def test_pasted_line_breaks_and_tabs_never_enter_the_line(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        self.set_clipboard("\r\nD:\\语音\tQuor\r\nsecond line")
        self.session.move(edit)
        state = self.press_keys(app, "ctrl+v")
        self.assertEqual(state.text, "D:\\语音 Quor")
        self.assertEqual(edit.value, "D:\\语音 Quor")


class CaretBlinkTest(TextGalleryCase):
    def test_the_blink_timer_stops_when_the_edit_loses_the_focus(self):
        app, edit = self.start_gallery()
        self.focus_edit(app, edit)
        self.type_text(app, "Quor")
        self.wait_caret(edit, "the caret while the edit has the focus")
        other = self.session.find("Other", role=ROLE_PUSHBUTTON, app=app)
        self.session.click(other)
        app.wait_line(r"^blink off$")
        self.assertEqual(app.matching(r"^blink "), ["blink on", "blink off"])
        # The caret is gone and stays gone: no tick repaints it.
        self.session.wait_screen(lambda s: not self.caret_columns(s, edit), message="no caret without the focus")
        self.focus_edit(app, edit)
        self.assertEqual(app.matching(r"^blink "), ["blink on", "blink off", "blink on"])


class ProgressBarTest(TextGalleryCase):
    def test_fill_pixels_and_accessible_value(self):
        app, _ = self.start_gallery()
        bar = self.session.find("progress", role=ROLE_PROGRESSBAR, app=app)
        x, y, w, h = bar.rect
        row = y + h // 2  # inside the fill, clear of its lighter top row
        inner = w - 4  # inner margins 2 and 2

        def blue(pixel):
            r, g, b = pixel
            return b - r > 100  # the bar picture's accent blue; the frame is white and grey

        def fill(shot):
            return [px - x - 2 for px in range(x + 2, x + w - 2) if blue(shot.pixel(px, row))]

        for button, value, width in (("100%", "100", inner), ("50%", "50", inner // 2), ("0%", "0", 0)):
            with self.subTest(button):
                self.session.click(self.session.find(button, role=ROLE_PUSHBUTTON, app=app))
                app.wait_line(rf"^progress .* {width}$")
                self.assertEqual(bar.value, value)
                # The fill runs from the left inner edge to the last column the value
                # gives. (Under Wine the stretched middle of a picture drawn in parts
                # misses its first column; frames show the same one-pixel gap.)
                shot = self.session.wait_screen(lambda s: fill(s)[-1:] == [width - 1] if width else not fill(s),
                                                message=f"a fill {width} pixels wide")
                shot.save(self.session.screenshot_path(f"text-progress-{value}"))
                if width:
                    self.assertEqual(fill(shot)[0], 0)
                    self.assertGreaterEqual(len(fill(shot)), width - 1)


class ScrollAreaTest(TextGalleryCase):
    def scroll(self, app):
        line = app.matching(r"^scroll ")[-1]
        value, content_y, content_w, content_h, area_h, thumb_y, thumb_h = map(float, SCROLL_LINE.match(line).groups())
        return dict(value=value, y=content_y, width=content_w, height=content_h, area=area_h, thumb_y=thumb_y,
                    thumb=thumb_h)

    def values(self, app):
        return [float(SCROLL_LINE.match(line).group(1)) for line in app.matching(r"^scroll ")]

    def wait_scroll(self, app, predicate, message):
        return self.session.wait_until(lambda: predicate(self.scroll(app)) and self.scroll(app), 10,
                                       lambda: f"{message}; last {self.scroll(app)}")

    def wait_value(self, app, value):
        state = self.wait_scroll(app, lambda s: abs(s["value"] - value) < 1e-9, f"the bar at {value}")
        # The content moves by the share of what does not fit.
        self.assertAlmostEqual(state["y"], (state["area"] - state["height"]) * value, places=4)
        return state

    def start_area(self):
        app, _ = self.start_gallery()
        area = self.session.find("licenceArea", app=app)
        bar = self.session.find("licenceScroll", role=ROLE_SCROLLBAR, app=app)
        thumb = self.session.find("licenceThumb", app=app)
        state = self.wait_scroll(app, lambda s: s["thumb"] > 0, "a thumb")
        return app, area, bar, thumb, state

    def test_wheel_track_clicks_and_thumb_drags_scroll_by_their_steps(self):
        app, area, bar, thumb, state = self.start_area()
        self.assertEqual(state["value"], 0)
        ax, ay, aw, ah = area.rect
        text_point = (ax + aw // 2, ay + ah // 2)
        # While a button outside the area has the focus the wheel does not reach it; a
        # click on the text gives the area (its bar) the focus, then one notch is one step.
        self.session.click(self.session.find("Other", role=ROLE_PUSHBUTTON, app=app))
        self.session.wheel(text_point, 2)
        self.session.click(text_point)
        self.session.wheel(text_point, 1)
        self.wait_value(app, 0.1)
        self.assertEqual([v for v in self.values(app) if v], [0.1], "no step while the button had the focus")
        self.session.wheel(text_point, 2)
        self.wait_value(app, 0.3)
        self.session.wheel(text_point, -1)
        self.wait_value(app, 0.2)

        # The track below the thumb steps forward, above it back.
        bx, by, bw, bh = bar.rect
        tx, ty, tw, th = thumb.rect
        self.session.click(bx + bw // 2, by + bh - 3)
        self.wait_value(app, 0.3)
        tx, ty, tw, th = thumb.rect
        self.session.click(bx + bw // 2, by + 2)
        self.wait_value(app, 0.2)

        # Dragging the thumb moves the value by the dragged share of the track.
        state = self.scroll(app)
        track = (bh - state["thumb"])
        tx, ty, tw, th = thumb.rect
        start = (tx + tw // 2, ty + th // 2)
        self.session.drag(start, (start[0], start[1] + 30), steps=3)
        state = self.wait_scroll(app, lambda s: abs(s["value"] - (0.2 + 30 / track)) < 1e-6,
                                 f"the value at 0.2 + 30/{track}")
        self.assertAlmostEqual(state["y"], (state["area"] - state["height"]) * state["value"], delta=0.01)
        self.assertAlmostEqual(thumb.rect[1], by + round(track * state["value"]), delta=1)

    def test_the_thumb_stays_50_pixels_long_and_a_resize_rewraps(self):
        app, area, bar, thumb, state = self.start_area()
        self.assertEqual(state["thumb"], 50)
        self.assertEqual(thumb.rect[3], 50)
        # Make the window wider and taller: the text re-wraps into fewer lines; the
        # thumb keeps its length.
        window = self.session.windows(app=app)[0]
        x, y, w, h = window["rect"]
        grip = (x + w - 13, y + h - 13)
        self.session.drag(grip, (grip[0] + 300, grip[1] + 200), steps=5)
        wider = self.wait_scroll(app, lambda s: s["width"] >= state["width"] + 290 and s["area"] >= state["area"] + 190,
                                 "the area and its text wider")
        self.assertLess(wider["height"], state["height"] * 0.8, "wider lines: fewer of them")
        self.assertEqual(wider["thumb"], 50)
        self.assertEqual(thumb.rect[3], 50)


if __name__ == "__main__":
    quorgui.main()
