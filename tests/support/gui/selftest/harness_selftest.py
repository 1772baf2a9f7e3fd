"""The harness's own test: a window of standard controls in one Wine process, read by the
probe from another, driven by X input, checked in its output and in screen pixels."""

import re
import time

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
        self.session.wait_until(lambda: box.checked, message="the check box to read as checked")
        self.session.click(box)
        self.session.wait_until(lambda: not box.checked, message="the check box to read as unchecked")
        # The program prints after the state changed: wait for the line too.
        app.wait_line(r"^checked 0$")
        self.assertEqual(app.matching(r"^checked"), ["checked 1", "checked 0"])

    def test_typed_text_is_the_edit_value(self):
        app, _ = self.start_controls()
        edit = self.session.find("Your name:", role=ROLE_TEXT, app=app)
        self.session.click(edit)
        self.session.type("Hello, World 42")
        self.session.wait_until(lambda: edit.value == "Hello, World 42",
                                message=lambda: f"the edit's value; it reads {edit.value!r}")
        self.session.key("BackSpace", "BackSpace")
        self.session.wait_until(lambda: edit.value == "Hello, World ",
                                message=lambda: f"the edit's value after two BackSpaces; it reads {edit.value!r}")
        app.wait_line(r"^edit Hello, World $")

    def test_wheel_turns_arrive_with_their_direction(self):
        app, _ = self.start_controls()
        client = self.session.find(role=quorgui.ROLE_CLIENT, app=app, where=lambda e: e["path"] == [])
        x, y, w, h = client.rect
        self.session.wheel((x + w - 10, y + h - 10), 2)
        self.session.wheel((x + w - 10, y + h - 10), -1)
        app.wait_line(r"^wheel ", count=3)
        self.assertEqual(app.matching(r"^wheel "), ["wheel -120", "wheel -120", "wheel 120"])

    def test_the_cursor_changes_over_an_edit_control_and_back(self):
        # A click after each move, seen to arrive, shows that the program has taken the
        # move before it (and set its cursor); then the cursor is read.
        app, _ = self.start_controls()
        button = self.session.find("Press me", role=ROLE_PUSHBUTTON, app=app)
        edit = self.session.find("Your name:", role=ROLE_TEXT, app=app)
        self.session.click(button)
        app.wait_line(r"^clicked 1$")
        arrow = self.session.cursor()
        self.session.click(edit)
        self.session.wait_until(lambda: edit.has_state(quorgui.STATE_FOCUSED), message="the edit to take the focus")
        beam = self.session.cursor()
        self.session.click(button)
        app.wait_line(r"^clicked 2$")
        again = self.session.cursor()
        self.assertEqual((arrow["position"], beam["position"]), (list(button.center), list(edit.center)))
        self.assertTrue(arrow["shown"] and arrow["handle"])
        self.assertNotEqual(beam["handle"], arrow["handle"])
        self.assertEqual(again["handle"], arrow["handle"])

    def test_a_value_set_through_the_probe_arrives_whole(self):
        # Non-ASCII text travels UTF-8 to the probe and UTF-16 into the window, and back.
        app, _ = self.start_controls()
        edit = self.session.find("Your name:", role=ROLE_TEXT, app=app)
        edit.set_value("安装 Quor")
        app.wait_line(r"^edit 安装 Quor$")
        self.assertEqual(edit.value, "安装 Quor")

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
        top = self.session.wait_window(app=captioned)
        self.assertEqual(self.session.x_window_geometry(top["xid"]), tuple(client.rect))
        popup = self.session.start("gui_standard_controls", ["popup"])
        top = self.session.wait_window(app=popup, title="Harness Popup")
        self.assertEqual(self.session.x_window_geometry(top["xid"]), tuple(top["rect"]))

    def test_drag_on_a_caption_strip_moves_a_popup_window(self):
        app = self.session.start("gui_standard_controls", ["popup"])
        strip = self.session.find("Drag strip", app=app)
        start = self.session.wait_window(app=app)["rect"]
        x, y = strip.center
        self.session.drag((x, y), (x + 150, y + 100), steps=10)
        moved = [start[0] + 150, start[1] + 100, start[2], start[3]]
        top = self.session.wait_window(app=app, where=lambda w: w["rect"] == moved)
        # Wine moves the X window after the Windows one.
        self.session.wait_until(lambda: self.session.x_window_geometry(top["xid"]) == tuple(moved),
                                message=lambda: f"the X window at {moved}: {self.session.x_window_geometry(top['xid'])}")

    def test_finding_a_missing_name_fails_in_time(self):
        app, _ = self.start_controls()
        self.session.find("Press me", app=app)
        with self.assertRaises(quorgui.WaitTimeout):
            self.session.find("No such control", app=app, timeout=0.5)
        with self.assertRaises(quorgui.WaitTimeout):
            self.session.find(re.compile("^Press"), role=ROLE_CHECKBUTTON, app=app, timeout=0.5)

class LayeredWindowTest(GuiTestCase):
    """A layered window that answers WM_GETOBJECT itself, as the toolkit's windows do."""

    def test_own_accessible_children_are_found_clicked_and_seen(self):
        app = self.session.start("gui_layered_window")
        red = self.session.find("Red half", role=ROLE_PUSHBUTTON, app=app)
        green = self.session.find("Green half", role=ROLE_PUSHBUTTON, app=app)
        self.assertEqual(green.info["filled"], [])
        self.assertEqual(green.default_action, "Press")
        rx, ry, rw, rh = red.rect
        gx, gy, gw, gh = green.rect
        self.assertEqual((gx, gy), (rx + rw, ry))
        # Opaque pixels of UpdateLayeredWindow reach the screen exactly.
        shot = self.session.wait_screen(lambda shot: shot.dominant_color(green.info["rect"]) == (0, 255, 0),
                                        message="the green half on screen")
        self.assertEqual(shot.dominant_color((rx, ry, rw, rh)), (255, 0, 0))
        self.session.click(green)
        app.wait_line(r"^clicked green$")
        self.session.click(red)
        app.wait_line(r"^clicked red$")
        self.assertEqual(app.matching(r"^clicked"), ["clicked green", "clicked red"])

    def test_default_action_through_the_probe(self):
        app = self.session.start("gui_layered_window")
        self.session.find("Green half", app=app).do_default_action()
        app.wait_line(r"^action green$")
        self.assertEqual(app.matching(r"^(action|clicked)"), ["action green"])


class GermanKeyboardTest(GuiTestCase):
    """Wine's own edit control on a German keyboard: keys by place, held as a person holds them."""

    session_options = {"keyboard_layout": "de"}

    def test_altgr_and_q_type_an_at_sign_once_however_long_held(self):
        app = self.session.start("gui_standard_controls")
        edit = self.session.find("Your name:", role=ROLE_TEXT, app=app)
        self.session.click(edit)
        with self.session.hold("RALT", "AD01"):
            self.session.wait_until(lambda: edit.value == "@",
                                    message=lambda: f"AltGr+Q typed; the edit reads {edit.value!r}")
            # Held past the server's repeat delay (660 ms): the length of the press is
            # the input here, and the next key shows what it gave.
            time.sleep(1.0)
        with self.session.hold("AD06"):  # Y on a US keyboard
            self.session.wait_until(lambda: edit.value == "@z",
                                    message=lambda: f"one @, then Z; the edit reads {edit.value!r}")


if __name__ == "__main__":
    quorgui.main()
