"""An Xvfb of the harness's own, and an opaque backdrop window of a known colour."""

import ctypes
import ctypes.util
import os
import re
import select
import subprocess
import time

from .processes import die_with_parent


class XServerError(RuntimeError):
    pass


def _xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return x


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so sessions never collide.

    `keyboard_layout` is an X layout by setxkbmap's name ("de"), given to the keyboard
    before any client connects; None keeps the server's own (us). The keys never repeat:
    a key a test holds down gives one press, however long the test waits meanwhile
    (the server would repeat it after 660 ms)."""

    def __init__(self, width=1280, height=1024, depth=24, start_timeout=15.0, keyboard_layout=None):
        self.width, self.height, self.depth = width, height, depth
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE, preexec_fn=die_with_parent)
        except OSError as error:
            os.close(read_end)
            os.close(write_end)
            raise XServerError(f"Xvfb cannot start: {error}") from error
        os.close(write_end)
        try:
            self.display = ":" + self._read_display_number(read_end, start_timeout)
        except XServerError:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self._key_codes = None
        try:
            if keyboard_layout:
                self._set_keyboard_layout(keyboard_layout)
            self._stop_key_repeat()
        except XServerError:
            self.stop()
            raise

    def _read_display_number(self, fd, timeout):
        # Xvfb writes its display number once it accepts clients.
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise XServerError(f"Xvfb gave no display within {timeout:g} s")
            chunk = os.read(fd, 64)
            if not chunk:
                error = self.process.stderr.read().decode(errors="replace") if self.process.poll() is not None else ""
                raise XServerError(f"Xvfb ended before it was ready: {error.strip()}")
            text += chunk
        return text.decode().strip()

    def _run(self, *args):
        done = subprocess.run(list(args), capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise XServerError(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def _set_keyboard_layout(self, layout):
        # Wine's X driver reads the keyboard when a program starts and takes the
        # Windows layout closest to it: the layout is in place before Wine is.
        self._run("setxkbmap", "-display", self.display, "-layout", layout)
        query = self._run("setxkbmap", "-display", self.display, "-query")
        if not re.search(rf"^layout:\s*{re.escape(layout)}$", query, re.M):
            raise XServerError(f"the keyboard layout {layout!r} did not take: {query.strip()}")

    def _stop_key_repeat(self):
        x = _xlib()
        display = x.XOpenDisplay(self.display.encode())
        if not display:
            raise XServerError(f"cannot open display {self.display} for the keyboard")
        x.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XAutoRepeatOff(display)
        x.XCloseDisplay(display)  # flushes the request, done before the next client's

    def key_code(self, name):
        """The keycode of a key by its XKB name ("RALT", "AD01"): the key's place on the
        keyboard, whichever character the layout gives it."""
        if self._key_codes is None:
            keymap = self._run("xkbcomp", "-xkb", self.display, "-")
            self._key_codes = {key: int(code) for key, code in re.findall(r"<(\w+)>\s*=\s*(\d+);", keymap)}
        if name not in self._key_codes:
            raise KeyError(f"no key named {name!r} on the keyboard of {self.display}")
        return self._key_codes[name]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process.stderr:
            self.process.stderr.close()


class Backdrop:
    """A full-screen opaque X window of one colour, below every window Wine maps.

    Screenshots do not see an xsetroot background on Xvfb; a window does. It lives
    as long as this connection to the server.
    """

    def __init__(self, display, width, height, rgb):
        self._x11 = _xlib()
        x = self._x11
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                          ctypes.c_ulong]
        for name in ("XMapWindow", "XLowerWindow"):
            getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._display = x.XOpenDisplay(display.encode())
        if not self._display:
            raise XServerError(f"cannot open display {display} for the backdrop")
        pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
        root = x.XDefaultRootWindow(self._display)
        self.window = x.XCreateSimpleWindow(self._display, root, 0, 0, width, height, 0, pixel, pixel)
        x.XMapWindow(self._display, self.window)
        self.lower()

    def lower(self):
        """Puts the backdrop below every other window again."""
        self._x11.XLowerWindow(self._display, self.window)
        self._x11.XSync(self._display, 0)

    def close(self):
        if self._display:
            self._x11.XCloseDisplay(self._display)
            self._display = None
