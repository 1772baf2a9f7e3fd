"""GuiSession: an X server, Wine programs on it, and the probe, input and screenshots that test them."""

import contextlib
import os
import re
import signal
import subprocess
import sys
import threading
import time

from .app import App
from .element import Element
from .probe import Probe
from .screen import grab_screen
from .waiting import wait_until
from .wine import end_prefix, prefix_environment, start_windows_program
from .xinput import XInput
from .xserver import Backdrop, XServer

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
# The backdrop's colour: seen wherever no window is.
BACKDROP_COLOR = (0x20, 0x60, 0xA0)
# $QUOR_TEST_TIMEOUT limits the whole test process, however many sessions it opens.
_PROCESS_START = time.monotonic()


class GuiSession:
    """Owns one Xvfb, the Windows programs started on it and the probe reading their windows.

        with GuiSession(build_dir, programs={"name": path}) as session:
            app = session.start("name")
            button = session.find("Press me", role=ROLE_PUSHBUTTON)
            session.click(button)

    Everything the session started ends with close() (also on the time limit, on
    SIGTERM and when the test process dies): its programs, every process of the
    Wine prefix (wineserver -k) and the X server.
    """

    def __init__(self, build_dir, programs=None, prefix=None, screen=(1280, 1024), backdrop=BACKDROP_COLOR,
                 time_limit=None, screenshot_dir=None, keyboard_layout=None):
        """`time_limit` seconds from now, or what is left of $QUOR_TEST_TIMEOUT since the
        test process started; at the limit the session ends all and exits with 124.
        `keyboard_layout`: the X keyboard layout the programs get ("de"), default us."""
        self.build_dir = os.path.abspath(build_dir)
        self.programs = dict(programs or {})
        self.prefix = prefix or os.environ.get("QUOR_WINEPREFIX") or os.path.join(SOURCE_DIR, "build",
                                                                                  "wineprefix")
        self.screenshot_dir = screenshot_dir or os.environ.get("QUOR_SCREENSHOT_DIR") or os.path.join(
            SOURCE_DIR, "build", "screenshots")
        self.screen_size = screen
        self.backdrop_color = backdrop
        self.keyboard_layout = keyboard_layout
        self.apps = []
        self._closed = False
        self._pids = {}
        self.xserver = self.backdrop = self.probe = self.env = None
        self._watchdog = None
        left = time_limit
        if time_limit is None and os.environ.get("QUOR_TEST_TIMEOUT"):
            time_limit = float(os.environ["QUOR_TEST_TIMEOUT"])
            left = max(0.0, time_limit - (time.monotonic() - _PROCESS_START))
        if time_limit:
            self._watchdog = threading.Timer(left, self._over_time, args=(time_limit,))
            self._watchdog.daemon = True
            self._watchdog.start()
        self._previous_sigterm = None
        if threading.current_thread() is threading.main_thread():
            self._previous_sigterm = signal.signal(signal.SIGTERM, self._on_sigterm)
        try:
            self._open()
        except BaseException:
            self.close()
            raise

    def _open(self):
        self.xserver = XServer(*self.screen_size, keyboard_layout=self.keyboard_layout)
        self.display = self.xserver.display
        if self.backdrop_color:
            self.backdrop = Backdrop(self.display, *self.screen_size, self.backdrop_color)
        self.env = prefix_environment(SOURCE_DIR, self.prefix, self.display, os.environ)
        # Tests use the prefix one at a time: whatever still runs in it is left over from
        # an earlier run, perhaps tied to an X server that is gone.
        end_prefix(self.env)
        self.input = XInput(self.env)
        self.probe = Probe(self.env, self.program("msaa_probe"))
        # The first command starts Wine in the prefix: a Wine that cannot start fails here.
        self.probe.command("windows", timeout=120)

    # --- the session's end -------------------------------------------------------------

    def _over_time(self, limit):
        sys.stderr.write(f"GuiSession: the test ran over its limit of {limit:g} s; ending it\n")
        sys.stderr.flush()
        self.close()
        os._exit(124)

    def _on_sigterm(self, signum, frame):
        self.close()
        os._exit(128 + signum)

    def close(self):
        if self._closed:
            return
        self._closed = True
        if self._watchdog:
            self._watchdog.cancel()
        for app in self.apps:
            app.kill()
        if self.probe:
            self.probe.close()
        if self.env:
            end_prefix(self.env)
        if self.backdrop:
            self.backdrop.close()
        if self.xserver:
            self.xserver.stop()
        if self._previous_sigterm is not None and threading.current_thread() is threading.main_thread():
            signal.signal(signal.SIGTERM, self._previous_sigterm)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- programs -----------------------------------------------------------------------

    def program(self, name):
        """The path of a program the test was given (quor_gui_test DEPENDS), or `name` if a file."""
        if name in self.programs:
            return self.programs[name]
        if os.path.isfile(name):
            return os.path.abspath(name)
        raise KeyError(f"no program {name!r}; known: {sorted(self.programs)}")

    def start(self, exe, args=(), cwd=None, env=None):
        """Starts a Windows program in the background; returns its App."""
        path = self.program(exe)
        crash_reports = os.path.join(self.prefix, "drive_c", "quor-crash-reports.txt")
        app = App(os.path.basename(path), start_windows_program(self.env, path, list(args), cwd, env), crash_reports)
        self.apps.append(app)
        return app

    # --- windows and accessible elements -------------------------------------------------

    def x_window_pid(self, xid, hwnd=0):
        """The Linux process id that owns X window `xid` (_NET_WM_PID, which Wine sets), or None.
        A new X client reuses the ids of one that ended, so the answer is kept per window handle too."""
        if not xid:
            return None
        if (xid, hwnd) not in self._pids:
            done = subprocess.run(["xprop", "-id", str(xid), "_NET_WM_PID"], env=self.env,
                                  capture_output=True, text=True, timeout=30)
            match = re.search(r"=\s*(\d+)", done.stdout)
            if not match:
                return None
            self._pids[(xid, hwnd)] = int(match.group(1))
        return self._pids[(xid, hwnd)]

    def _window_filter(self, app, title):
        def accept(window):
            if app is not None and self.x_window_pid(window["xid"], window["hwnd"]) != app.pid:
                return False
            if title is not None and not _text_matches(window["title"], title):
                return False
            return True
        return accept

    def windows(self, app=None, title=None):
        """The visible top-level windows (probe "window" objects), of `app` or titled `title`."""
        accept = self._window_filter(app, title)
        return [w for w in self.probe.command("windows", "all")[:-1] if accept(w)]

    def wait_window(self, app=None, title=None, timeout=10.0, where=None):
        """Waits for a visible top-level window (of `app`, titled `title`, passing `where`)
        whose X window shows; returns the probe's window dict, read fresh."""
        def shown():
            for window in self.windows(app, title):
                if (where is None or where(window)) and (
                        not window["xid"] or self.x_window_info(window["xid"])["viewable"]):
                    return window
            return None
        return wait_until(shown, timeout, lambda: f"a window of {app and app.name} titled {title!r}; "
                                                  f"windows now: {self.describe_windows()}")

    def tree(self, app=None, title=None):
        """[(window, [element objects in pre-order])] of the visible top-level windows
        (of `app`, titled `title`); other programs' windows are not walked."""
        result = []
        for window in self.windows(app, title):
            answer = self.probe.command("tree", f"hwnd={window['hwnd']}")[:-1]
            # A window that closed meanwhile has no lines.
            if answer and answer[0]["kind"] == "window":
                result.append((answer[0], answer[1:]))
        return result

    def find_all(self, name=None, role=None, app=None, window=None, where=None):
        """Every element now matching: `name` exact text or compiled regex, `role` number,
        `app` owner, `window` title of its top-level window, `where(info)` any test."""
        found = []
        for top, elements in self.tree(app, window):
            for info in elements:
                if name is not None and not _text_matches(info["name"], name):
                    continue
                if role is not None and info["role"] != role:
                    continue
                if where is not None and not where(info):
                    continue
                found.append(Element(self, info, top))
        return found

    def find(self, name=None, role=None, timeout=10.0, app=None, window=None, where=None):
        """Waits for an element as find_all matches it, in a window that X shows already
        (Wine marks a window visible a moment before it maps its X window, and input
        sent before would miss it); returns the first one in tree order."""
        def shown():
            viewable = {}
            def is_viewable(xid):
                if xid not in viewable:
                    viewable[xid] = not xid or self.x_window_info(xid)["viewable"]
                return viewable[xid]
            return [e for e in self.find_all(name, role, app, window, where) if is_viewable(e.window["xid"])]
        found = wait_until(shown, timeout, lambda: f"an element named {name!r} with role {role!r}; "
                                                   f"windows now: {self.describe_windows()}")
        return found[0]

    def wait_gone(self, name=None, role=None, timeout=10.0, app=None, window=None):
        wait_until(lambda: not self.find_all(name, role, app, window), timeout,
                   f"the element named {name!r} to go")

    def wait_until(self, predicate, timeout=10.0, message=None):
        return wait_until(predicate, timeout, message)

    def cursor(self):
        """The mouse cursor as Windows has it now: {"position": [x, y], "shown": bool,
        "handle": N}. Under Wine another process can neither name nor read a cursor
        handle; compare handles (the same shape over two places has one handle)."""
        return self.probe.command("cursor")[0]

    def describe_windows(self):
        return [(w["title"], w["class"], w["rect"]) for w in self.windows()]

    def dump_tree(self, app=None):
        """The accessible trees as indented text, for failure reports."""
        lines = []
        for top, elements in self.tree(app):
            lines.append(f"window {top['hwnd']:#x} {top['title']!r} class={top['class']!r} rect={top['rect']}")
            for e in elements:
                state = f"{e['state']:#x}" if e["state"] is not None else None
                lines.append("  " * (len(e["path"]) + 1) + f"{e['name']!r} {e['roleText']} state={state} "
                             f"value={e['value']!r} rect={e['rect']} path={e['path']} filled={e['filled']}")
        return "\n".join(lines)

    def x_window_info(self, xid):
        """{"rect": (x, y, width, height) on the root, "viewable": bool} of X window `xid`
        from xwininfo; rect None and viewable False when the window is gone."""
        done = subprocess.run(["xwininfo", "-id", str(xid)], env=self.env, capture_output=True, text=True,
                              timeout=30)
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s*(\S+)", done.stdout, re.M))
        if done.returncode != 0 or "Width" not in fields:
            return {"rect": None, "viewable": False}
        rect = tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        return {"rect": rect, "viewable": fields.get("Map State") == "IsViewable"}

    def x_window_geometry(self, xid):
        """(x, y, width, height) of X window `xid` on the root."""
        return self.x_window_info(xid)["rect"]

    # --- input ---------------------------------------------------------------------------

    @staticmethod
    def _point(target, y=None):
        if isinstance(target, Element):
            return target.center
        if y is not None:
            return target, y
        return tuple(target)

    def click(self, target, y=None, button=1):
        """Clicks the centre of an element (its live location) or a screen point."""
        self.input.click(*self._point(target, y), button=button)

    def double_click(self, target, y=None, button=1):
        self.input.click(*self._point(target, y), button=button, repeat=2)

    def move(self, target, y=None):
        self.input.move(*self._point(target, y))

    def press(self, target=None, y=None, button=1):
        """Mouse button down, at the pointer or after moving to `target`."""
        if target is None:
            self.input.press(button=button)
        else:
            self.input.press(*self._point(target, y), button=button)

    def release(self, target=None, y=None, button=1):
        if target is None:
            self.input.release(button=button)
        else:
            self.input.release(*self._point(target, y), button=button)

    def drag(self, start, end, steps=10, button=1):
        """Press at `start`, move in `steps` steps, release at `end` (elements or points)."""
        self.input.drag(self._point(start), self._point(end), steps, button)

    def wheel(self, target, steps, y=None):
        """Turns the mouse wheel over a target: `steps` notches down (positive) or up (negative)."""
        self.input.wheel(*self._point(target, y), steps)

    def type(self, text):
        """Types ASCII text. Without a window manager the X focus follows the pointer:
        the keys reach the program whose window is under it, and its focused control."""
        self.input.type(text)

    def key(self, *keysyms):
        """Presses keys by X keysym name: "Return", "Tab", "ctrl+a", "BackSpace"."""
        self.input.key(*keysyms)

    @contextlib.contextmanager
    def hold(self, *keys):
        """Holds keys down, pressed in the order given, while the block runs; lets them go
        in reverse order after it, as fingers do:

            with session.hold("RALT", "AD01"):  # AltGr and the key right of Tab
                session.wait_until(lambda: edit.value == "@")

        Keys are named by place (XKB names: LCTL, LALT, RALT, AD01 ...); the session's
        layout says what they type. Wine translates a key when the program takes its
        press, with the modifiers of the last X event it has read by then: a key let go
        before the program took it may type as if AltGr were up already. Hold the keys
        until the program shows that it took them."""
        codes = [self.xserver.key_code(key) for key in keys]
        self.input.key_down(*codes)
        try:
            yield
        finally:
            self.input.key_up(*reversed(codes))

    # --- screenshots ---------------------------------------------------------------------

    def screenshot(self, path=None, rect=None):
        """The screen (or `rect`) as a Screenshot; saved as PNG when `path` is given
        (a bare name goes to build/screenshots/, ".png" added when missing)."""
        shot = grab_screen(self.env, rect)
        if path:
            shot.save(self.screenshot_path(path))
        return shot

    def wait_screen(self, predicate, rect=None, timeout=10.0, message=None):
        """Takes screenshots (of `rect`) until `predicate(shot)` holds; returns that shot.
        A window is painted a moment after it shows: wait for what a test reads."""
        shots = []
        def check():
            shots[:] = [self.screenshot(rect=rect)]
            return shots[0] if predicate(shots[0]) else None
        try:
            return wait_until(check, timeout, message or f"the screen to satisfy {predicate}")
        except AssertionError:
            if shots:
                sys.stderr.write(f"last screenshot: {shots[0].save(self.screenshot_path('wait-screen-timeout'))}\n")
            raise

    def screenshot_path(self, name):
        if not os.path.dirname(name):
            os.makedirs(self.screenshot_dir, exist_ok=True)
            name = os.path.join(self.screenshot_dir, name)
        return name if name.endswith(".png") else name + ".png"


def _text_matches(text, wanted):
    if text is None:
        return False
    if isinstance(wanted, re.Pattern):
        return wanted.search(text) is not None
    return text == wanted
