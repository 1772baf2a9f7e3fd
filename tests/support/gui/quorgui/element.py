"""Accessible elements found through the probe, and the MSAA role and state numbers."""

# Roles (oleacc.h ROLE_SYSTEM_*) the tests name.
ROLE_TITLEBAR = 0x01
ROLE_WINDOW = 0x09
ROLE_CLIENT = 0x0A
ROLE_TEXT = 0x2A
ROLE_STATICTEXT = 0x29
ROLE_GRAPHIC = 0x28
ROLE_PUSHBUTTON = 0x2B
ROLE_CHECKBUTTON = 0x2C
ROLE_RADIOBUTTON = 0x2D
ROLE_PROGRESSBAR = 0x30
ROLE_SCROLLBAR = 0x03
ROLE_DIALOG = 0x12
ROLE_PANE = 0x10
ROLE_GROUPING = 0x14
ROLE_LINK = 0x1E

# States (oleacc.h STATE_SYSTEM_*).
STATE_UNAVAILABLE = 0x1
STATE_SELECTED = 0x2
STATE_FOCUSED = 0x4
STATE_PRESSED = 0x8
STATE_CHECKED = 0x10
STATE_READONLY = 0x40
STATE_HOTTRACKED = 0x80
STATE_INVISIBLE = 0x8000
STATE_OFFSCREEN = 0x10000
STATE_FOCUSABLE = 0x100000
STATE_LINKED = 0x400000


class ElementGone(AssertionError):
    """The element's window or its place in the tree is gone."""


class Element:
    """An accessible element, addressed by its top-level window and path of child indices.

    `info` is what the probe read when the element was found; the properties
    (name, role, value, state, rect...) query the live window again on every use.
    """

    def __init__(self, session, info, window):
        self._session = session
        self.hwnd = info["hwnd"]
        self.path = tuple(info["path"])
        self.info = info
        self.window = window  # the top-level window's "window" line of the probe

    def __repr__(self):
        return (f"Element({self.info.get('name')!r}, role={self.info.get('roleText')!r}, "
                f"hwnd={self.hwnd:#x}, path={list(self.path)})")

    def _path_text(self):
        return ".".join(str(i) for i in self.path) or "-"

    def refresh(self):
        """Reads the element again; returns the fresh probe object (also kept in `info`)."""
        answer = self._session.probe.command("get", self.hwnd, self._path_text())
        if not answer[-1]["ok"]:
            raise ElementGone(f"{self!r}: {answer[-1].get('error')}")
        self.info = answer[0]
        return self.info

    def _fresh(self, key):
        return self.refresh()[key]

    name = property(lambda self: self._fresh("name"))
    role = property(lambda self: self._fresh("role"))
    role_text = property(lambda self: self._fresh("roleText"))
    value = property(lambda self: self._fresh("value"))
    state = property(lambda self: self._fresh("state") or 0)
    default_action = property(lambda self: self._fresh("defaultAction"))
    child_count = property(lambda self: self._fresh("childCount"))

    @property
    def rect(self):
        """(x, y, width, height) in screen pixels, which are X root pixels here."""
        rect = self._fresh("rect")
        if rect is None:
            raise ElementGone(f"{self!r} has no location")
        return tuple(rect)

    def has_state(self, bit):
        return bool(self.state & bit)

    @property
    def checked(self):
        return self.has_state(STATE_CHECKED)

    @property
    def center(self):
        x, y, w, h = self.rect
        return x + w // 2, y + h // 2

    def do_default_action(self):
        """accDoDefaultAction; for what a test cannot do with real input, never instead of a click."""
        answer = self._session.probe.command("do", self.hwnd, self._path_text())
        if not answer[-1]["ok"]:
            raise AssertionError(f"{self!r}: accDoDefaultAction failed: {answer[-1].get('error')}")

    def set_value(self, text):
        """put_accValue."""
        answer = self._session.probe.command("setvalue", self.hwnd, self._path_text(), text)
        if not answer[-1]["ok"]:
            raise AssertionError(f"{self!r}: put_accValue failed: {answer[-1].get('error')}")
