"""An Xvfb of the harness's own, and an opaque backdrop window of a known colour."""

import ctypes
import ctypes.util
import os
import select
import subprocess
import time

from .processes import die_with_parent


class XServerError(RuntimeError):
    pass


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so sessions never collide."""

    def __init__(self, width=1280, height=1024, depth=24, start_timeout=15.0):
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
        self._x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x = self._x11
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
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
