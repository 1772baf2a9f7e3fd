"""A Windows program started by a session, with its output readable while it runs."""

import re
import subprocess
import threading

from .waiting import wait_until


class _LineReader(threading.Thread):
    """Collects a pipe's lines (UTF-8, line ends removed) as they come."""

    def __init__(self, stream):
        super().__init__(daemon=True)
        self._stream = stream
        self._lines = []
        self._lock = threading.Lock()
        self.ended = False
        self.start()

    def run(self):
        for raw in iter(self._stream.readline, b""):
            with self._lock:
                self._lines.append(raw.decode("utf-8", errors="replace").rstrip("\r\n"))
        self.ended = True

    def lines(self):
        with self._lock:
            return list(self._lines)


class App:
    """A running Windows program. `pid` is its Linux process id: Wine's X windows
    name it in _NET_WM_PID, which is how the session tells whose window is whose."""

    def __init__(self, name, popen):
        self.name = name
        self.process = popen
        self.pid = popen.pid
        self._out = _LineReader(popen.stdout)
        self._err = _LineReader(popen.stderr)

    def lines(self):
        """Every line the program printed to standard output so far."""
        return self._out.lines()

    def error_lines(self):
        return self._err.lines()

    def matching(self, pattern):
        """The output lines that match the regular expression `pattern` (re.search)."""
        return [line for line in self.lines() if re.search(pattern, line)]

    def wait_line(self, pattern, timeout=10.0, count=1):
        """Waits until `count` output lines match `pattern`; returns the matching lines."""
        def enough():
            found = self.matching(pattern)
            return found if len(found) >= count else None
        return wait_until(enough, timeout, lambda: f"{count} line(s) of {self.name} matching "
                          f"{pattern!r}; output so far: {self.lines()[-20:]}")

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired as error:
            raise AssertionError(f"{self.name} did not end within {timeout:g} s") from error

    def kill(self):
        if self.running():
            self.process.kill()
        self.process.wait()
        # Only standard input is ours to close. The readers own the output pipes and end
        # when the last writer does: a program the app started (the product's assistant,
        # say) may hold them open, and closing a pipe under a blocked reader would hang.
        if self.process.stdin:
            self.process.stdin.close()
