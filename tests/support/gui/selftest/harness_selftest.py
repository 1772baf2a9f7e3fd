"""The harness's own test: a window of standard controls in one Wine process, read by the
probe from another, driven by X input, checked in its output and in screen pixels."""

import re

import quorgui
from quorgui import ROLE_CHECKBUTTON, ROLE_PUSHBUTTON, ROLE_TEXT, STATE_CHECKED, GuiTestCase


class StandardControlsTest(GuiTestCase):
    def start_controls(self):
        app = self.session.start("gui_standard_controls")
        face = app.wait_line(r"^face ")[0].split()[1:]
        return app, tuple(int(c) for c in face)

    def test_click_reaches_the_button_found_by_name(self):
        app, _ = self.start_controls()
        button = self.session.find("Press me", role=ROLE_PUSHBUTTON, app=app)
        self.session.click(button)
        app.wait_line(r"^clicked 1$")
        # A later action that the program answers: every event of the click is in by then.
        box = self.session.find("Check me", role=ROLE_CHECKBUTTON, app=app)
        self.session.click(box)
        app.wait_line(r"^checked 1$")
        self.assertEqual(app.matching(r"^clicked"), ["clicked 1"])

    def test_check_box_state_follows_clicks(self):
        app, _ = self.start_controls()
        box = self.session.find("Check me", role=ROLE_CHECKBUTTON, app=app)
        self.assertFalse(box.state & STATE_CHECKED)
        self.session.click(box)
        self.session.wait_until(lambda: box.checked, 5, "the check box to read as checked")
        self.session.click(box)
        self.session.wait_until(lambda: not box.checked, 5, "the check box to read as unchecked")
        self.assertEqual(app.matching(r"^checked"), ["checked 1", "checked 0"])

    def test_typed_text_is_the_edit_value(self):
        app, _ = self.start_controls()
        edit = self.session.find("Your name:", role=ROLE_TEXT, app=app)
        self.session.click(edit)
        self.session.type("Hello, World 42")
        self.session.wait_until(lambda: edit.value == "Hello, World 42", 5,
                                lambda: f"the edit's value; it reads {edit.value!r}")
        self.session.key("BackSpace", "BackSpace")
        self.session.wait_until(lambda: edit.value == "Hello, World ", 5,
                                lambda: f"the edit's value after two BackSpaces; it reads {edit.value!r}")
        app.wait_line(r"^edit Hello, World $")

    def test_screenshot_shows_the_button_face_where_the_button_is(self):
        app, face = self.start_controls()
        button = self.session.find("Press me", role=ROLE_PUSHBUTTON, app=app)
        x, y, w, h = button.rect
        # The face fills most of the button; text and border are a few pixels.
        shot = self.session.wait_screen(lambda shot: shot.dominant_color((x, y, w, h)) == face,
                                        message=f"the button face {face} at {(x, y, w, h)}")
        shot.save(self.session.screenshot_path("harness-selftest"))
        self.assertEqual(shot.pixel(x + 6, y + h // 2), face)
        # Around the window, the backdrop shows.
        self.assertEqual(shot.pixel(x, y - 40), quorgui.BACKDROP_COLOR)
        self.assertEqual(shot.pixel(2, self.session.screen_size[1] - 3), quorgui.BACKDROP_COLOR)

    def test_windows_coordinates_are_x_root_coordinates(self):
        # Without a window manager Wine shows a captioned window's client area alone,
        # and a captionless window whole, each at its Windows screen position.
        captioned, _ = self.start_controls()
        client = self.session.find(role=quorgui.ROLE_CLIENT, app=captioned, where=lambda e: e["path"] == [])
        top = self.session.windows(app=captioned)[0]
        self.assertEqual(self.session.x_window_geometry(top["xid"]), tuple(client.rect))
        popup = self.session.start("gui_standard_controls", ["popup"])
        self.session.find("Drag strip", app=popup)
        top = self.session.windows(app=popup)[0]
        self.assertEqual(self.session.x_window_geometry(top["xid"]), tuple(top["rect"]))

    def test_drag_on_a_caption_strip_moves_a_popup_window(self):
        app = self.session.start("gui_standard_controls", ["popup"])
        strip = self.session.find("Drag strip", app=app)
        start = self.session.windows(app=app)[0]["rect"]
        x, y = strip.center
        self.session.drag((x, y), (x + 150, y + 100), steps=10)
        moved = [start[0] + 150, start[1] + 100, start[2], start[3]]
        top = self.session.wait_until(lambda: self.session.windows(app=app)[0]["rect"] == moved and
                                      self.session.windows(app=app)[0], 5, "the window to follow the drag")
        self.assertEqual(self.session.x_window_geometry(top["xid"]), tuple(moved))

    def test_finding_a_missing_name_fails_in_time(self):
        app, _ = self.start_controls()
        self.session.find("Press me", app=app)
        with self.assertRaises(quorgui.WaitTimeout):
            self.session.find("No such control", app=app, timeout=0.5)
        with self.assertRaises(quorgui.WaitTimeout):
            self.session.find(re.compile("^Press"), role=ROLE_CHECKBUTTON, app=app, timeout=0.5)


if __name__ == "__main__":
    quorgui.main()
