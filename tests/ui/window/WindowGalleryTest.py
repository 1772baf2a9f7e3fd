"""The window gallery driven from outside: its accessible tree read by another process,
real pointer input on its background, its edges and its buttons, and screen pixels."""

import re

import quorgui
from quorgui import (ROLE_PUSHBUTTON, ROLE_STATICTEXT, ROLE_WINDOW, STATE_CHECKED, STATE_FOCUSED,
                     STATE_UNAVAILABLE, GuiTestCase)

MARGIN = 8  # shadow around the content
ROLE_IMAGE_WIDGET = 53  # the role number the toolkit gives its image widget


def face(element):
    """A point of the button's face clear of its centred text."""
    x, y, w, h = element.rect
    return (x + 6, y + h // 2)


def picture_colours(app):
    colours = {}
    for line in app.matching(r"^picture "):
        _, state, r, g, b, _alpha = line.split()
        colours[state] = (int(r), int(g), int(b))
    return colours


class WindowGalleryTest(GuiTestCase):
    def start_gallery(self, *args):
        app = self.session.start("ui_window_gallery", list(args))
        app.wait_line(r"^ready$")
        window = self.session.find("Window Gallery", role=ROLE_WINDOW, app=app)
        return app, window, picture_colours(app)

    def window_rect(self, app):
        windows = self.session.windows(app=app)
        self.assertEqual(len(windows), 1)
        return tuple(windows[0]["rect"])

    def test_accessible_tree_matches_the_screen(self):
        app, window, colours = self.start_gallery()
        x, y, w, h = self.window_rect(app)
        self.assertEqual(window.rect, (x + MARGIN, y + MARGIN, w - 2 * MARGIN, h - 2 * MARGIN))
        self.assertEqual(window.child_count, 5)
        press = self.session.find("Press me", role=ROLE_PUSHBUTTON, app=app)
        disabled = self.session.find("Disabled", role=ROLE_PUSHBUTTON, app=app)
        box = self.session.find("Check me", role=ROLE_PUSHBUTTON, app=app)
        label = self.session.find("Gallery label", role=ROLE_STATICTEXT, app=app)
        logo = self.session.find("Logo", role=ROLE_IMAGE_WIDGET, app=app)
        self.assertEqual(press.default_action, "Press")
        self.assertEqual(box.value, "Unchecked Check me")
        self.assertEqual(label.value, "Gallery label")
        self.assertFalse(press.has_state(STATE_UNAVAILABLE))
        self.assertTrue(disabled.has_state(STATE_UNAVAILABLE))
        for element in (press, disabled, box, label, logo):
            ex, ey, ew, eh = element.rect
            self.assertTrue(x + MARGIN <= ex and ex + ew <= x + w - MARGIN, (element.name, element.rect))
            self.assertTrue(y + MARGIN <= ey and ey + eh <= y + h - MARGIN, (element.name, element.rect))
        # Where the tree puts the buttons, the screen shows their pictures.
        self.session.move(x + w // 2, y + h - 30)
        shot = self.session.wait_screen(
            lambda shot: shot.pixel(*face(press)) == colours["normal"]
            and shot.pixel(*face(disabled)) == colours["disabled"],
            message="the normal and disabled button pictures where the tree puts the buttons")
        shot.save(self.session.screenshot_path("window-gallery"))
        px, py, pw, ph = press.rect
        self.assertNotEqual(shot.pixel(px - 3, py + ph // 2), colours["normal"])

    def test_dragging_the_background_moves_the_window(self):
        app, window, _ = self.start_gallery()
        x, y, w, h = self.window_rect(app)
        start = (x + w - 60, y + h - 60)
        self.session.drag(start, (start[0] + 70, start[1] + 40))
        self.session.wait_until(lambda: self.window_rect(app) == (x + 70, y + 40, w, h), 5,
                                lambda: f"the window at {(x + 70, y + 40, w, h)}; it is at {self.window_rect(app)}")
        # The accessible location follows the window.
        self.assertEqual(window.rect, (x + 70 + MARGIN, y + 40 + MARGIN, w - 2 * MARGIN, h - 2 * MARGIN))

    def test_dragging_a_button_moves_nothing_and_does_not_click(self):
        app, _, _ = self.start_gallery()
        before = self.window_rect(app)
        press = self.session.find("Press me", app=app)
        rect = press.rect
        cx, cy = press.center
        self.session.drag((cx, cy), (cx + 150, cy + 120))
        self.assertEqual(self.window_rect(app), before)
        self.assertEqual(press.rect, rect)
        # A click afterwards is the first one the program reports.
        self.session.click(press)
        app.wait_line(r"^clicked 1$")
        self.assertEqual(app.matching(r"^clicked"), ["clicked 1"])

    def test_button_shows_hover_and_pressed_pictures_and_clicks_once(self):
        app, _, colours = self.start_gallery()
        press = self.session.find("Press me", app=app)
        centre = face(press)
        self.session.move(centre)
        self.session.wait_screen(lambda shot: shot.pixel(*centre) == colours["hover"],
                                 message="the hover picture under the pointer")
        self.session.press(centre)
        self.session.wait_screen(lambda shot: shot.pixel(*centre) == colours["pressed"],
                                 message="the pressed picture while the button is down")
        self.assertEqual(app.matching(r"^clicked"), [])
        self.session.release(centre)
        app.wait_line(r"^clicked 1$")
        self.session.wait_screen(lambda shot: shot.pixel(*centre) == colours["hover"],
                                 message="the hover picture after the release")
        # Everything of the first click is in once the second one is reported.
        self.session.click(press)
        app.wait_line(r"^clicked 2$")
        self.assertEqual(app.matching(r"^clicked"), ["clicked 1", "clicked 2"])

    def test_disabled_button_shows_its_picture_and_emits_nothing(self):
        app, _, colours = self.start_gallery()
        disabled = self.session.find("Disabled", app=app)
        self.assertTrue(disabled.has_state(STATE_UNAVAILABLE))
        centre = face(disabled)
        self.session.click(centre)
        self.session.wait_screen(lambda shot: shot.pixel(*centre) == colours["disabled"],
                                 message="the disabled picture under the pointer")
        press = self.session.find("Press me", app=app)
        self.session.click(press)
        app.wait_line(r"^clicked 1$")
        self.assertEqual(app.matching(r"^disabled clicked"), [])

    def test_check_box_click_toggles_its_accessible_value(self):
        app, _, _ = self.start_gallery()
        box = self.session.find("Check me", app=app)
        self.assertFalse(box.has_state(STATE_CHECKED))
        self.session.click(box)
        app.wait_line(r"^checked 1$")
        self.assertEqual(box.value, "Checked Check me")
        self.assertTrue(box.has_state(STATE_CHECKED))
        self.session.click(box)
        app.wait_line(r"^checked 0$")
        self.assertEqual(box.value, "Unchecked Check me")
        self.assertFalse(box.has_state(STATE_CHECKED))
        self.assertEqual(app.matching(r"^checked"), ["checked 1", "checked 0"])

    def test_tab_moves_focus_and_space_presses(self):
        app, _, _ = self.start_gallery()
        press = self.session.find("Press me", app=app)
        self.assertFalse(press.has_state(STATE_FOCUSED))
        # Keys go to the active window: a click on the picture activates it (and
        # focuses the picture, which takes no Tab focus).
        self.session.click(self.session.find("Logo", app=app))
        self.session.key("Tab")
        self.session.wait_until(lambda: press.has_state(STATE_FOCUSED), 5, "the first button to take the focus")
        self.session.key("space")
        app.wait_line(r"^clicked 1$")
        # The disabled button is passed over: Tab comes round to the same button.
        self.session.key("shift+Tab")
        self.session.key("space")
        app.wait_line(r"^clicked 2$")
        self.assertTrue(press.has_state(STATE_FOCUSED))
        self.assertEqual(app.matching(r"^(clicked|disabled)"), ["clicked 1", "clicked 2"])


class WindowEdgesTest(GuiTestCase):
    """The non-client hit test, by the pointer: a drag that starts on an edge or corner
    resizes the window on that side; on a fixed-size window it changes nothing."""

    # (name, point in the window from its size, change of (x, y, w, h) by a drag of (+20, +20)).
    # Points lie 3 pixels in: the shadow's outermost pixels are fully transparent, and a
    # layered window's fully transparent pixels let the pointer through. For the same
    # reason the 4-pixel corners of the shadow cannot be reached; the bottom-right grip,
    # which reaches into the opaque content, can.
    CASES = [
        ("left", lambda w, h: (3, h // 2), (20, 0, -20, 0)),
        ("right", lambda w, h: (w - 4, h // 2), (0, 0, 20, 0)),
        ("top", lambda w, h: (w // 2, 3), (0, 20, 0, -20)),
        ("bottom", lambda w, h: (w // 2, h - 4), (0, 0, 0, 20)),
        ("bottom-right grip", lambda w, h: (w - 13, h - 13), (0, 0, 20, 20)),
    ]

    def rect(self, app):
        return tuple(self.session.windows(app=app)[0]["rect"])

    def drag_from(self, app, point_of):
        x, y, w, h = self.rect(app)
        px, py = point_of(w, h)
        start = (x + px, y + py)
        self.session.drag(start, (start[0] + 20, start[1] + 20))
        return (x, y, w, h)

    def test_each_edge_and_corner_resizes_its_side(self):
        for name, point_of, change in self.CASES:
            with self.subTest(name):
                app = self.session.start("ui_window_gallery")
                app.wait_line(r"^ready$")
                before = self.drag_from(app, point_of)
                wanted = tuple(b + c for b, c in zip(before, change))
                self.session.wait_until(lambda: self.rect(app) == wanted, 5,
                                        lambda: f"{name}: the window at {wanted}; it is at {self.rect(app)}")
                app.kill()

    def test_fixed_window_edges_neither_resize_nor_move(self):
        app = self.session.start("ui_window_gallery", ["--fixed"])
        app.wait_line(r"^ready$")
        for name, point_of, _ in self.CASES[:4]:
            before = self.drag_from(app, point_of)
            self.assertEqual(self.rect(app), before, name)
        # The pointer still reaches the window: its background drags it.
        x, y, w, h = self.rect(app)
        self.session.drag((x + w - 60, y + h - 60), (x + w - 30, y + h - 50))
        self.session.wait_until(lambda: self.rect(app) == (x + 30, y + 10, w, h), 5, "the window moved by its background")


if __name__ == "__main__":
    quorgui.main()
