"""A Windows program started by a session, with its output readable while it runs."""

import os
import re
import subprocess
import threading

from .waiting import WaitTimeout, wait_until

# What Wine writes to a program's standard error when an exception ends it; winedbg then
# appends its report to the prefix's crash report file (scripts/wine-prefix).
_CRASH_NOTICE = re.compile(r"^wine: Unhandled ")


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

    def __init__(self, name, popen, crash_reports=None):
        """`crash_reports`: the file where winedbg appends the reports of the prefix's crashes."""
        self.name = name
        self.process = popen
        self.pid = popen.pid
        self._out = _LineReader(popen.stdout)
        self._err = _LineReader(popen.stderr)
        self._crash_reports = crash_reports
        self._crash_reports_start = _size(crash_reports)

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

    def crashed(self):
        """True when Wine reported an unhandled exception of the program."""
        return any(_CRASH_NOTICE.search(line) for line in self.error_lines())

    def crash_report(self, timeout=10.0):
        """Where the program crashed: Wine's notice, the exception and winedbg's backtrace
        (module and offset, with function names and lines where the program has DWARF 4
        information); "" when it did not crash. winedbg writes the report while the
        program ends, so this waits for it a while."""
        notices = [line for line in self.error_lines() if _CRASH_NOTICE.search(line)]
        if not notices:
            return ""
        try:
            report = wait_until(self._own_crash_reports, timeout) if self._crash_reports else None
        except WaitTimeout:
            report = None
        return "\n".join(notices + (report or ["(no report of winedbg)"]))

    def _own_crash_reports(self):
        """The lines that count of the reports about this program written since it started;
        a report is complete once its thread list (which names the crashed process) is there."""
        try:
            with open(self._crash_reports, "rb") as reports:
                reports.seek(self._crash_reports_start)
                text = reports.read().decode("utf-8", errors="replace")
        except OSError:
            return None
        found = []
        for block in re.split(r"(?m)^(?=Unhandled exception:)", text)[1:]:
            lines = block.splitlines()
            crashed = [line for line in lines if " (D) " in line]
            if not crashed or not crashed[0].lower().endswith("\\" + self.name.lower()):
                continue
            backtrace = lines.index("Backtrace:") if "Backtrace:" in lines else len(lines)
            end = lines.index("Modules:") if "Modules:" in lines else len(lines)
            found += [lines[0]] + lines[backtrace:end]
        return found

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


def _size(path):
    try:
        return os.path.getsize(path) if path else 0
    except OSError:
        return 0
