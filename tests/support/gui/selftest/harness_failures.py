"""The harness fails cleanly: an X server or Wine prefix that cannot start raises at
once and leaves nothing running, and a test over its time limit is ended with
everything it started."""

import os
import subprocess
import sys
import time
import unittest

import quorgui
from quorgui import GuiTestCase
from quorgui.xserver import XServer


def children():
    """Process ids whose parent is this process (zombies excluded)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == os.getpid() and fields[0] != "Z":
            found.append(int(entry))
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


# Runs in a process of its own: a session whose limit ends it during a wait.
OVER_TIME = """
import sys, quorgui
session = quorgui.GuiSession(sys.argv[1], {"msaa_probe": sys.argv[2], "controls": sys.argv[3]}, time_limit=12)
app = session.start("controls")
print(session.display, app.pid, flush=True)
app.wait_line("never printed", timeout=300)
"""


class HarnessFailureTest(unittest.TestCase):
    def test_an_x_server_that_cannot_start_raises_at_once(self):
        began = time.monotonic()
        with self.assertRaisesRegex(quorgui.XServerError, "ended before it was ready"):
            XServer(depth=7)
        self.assertLess(time.monotonic() - began, 10)
        self.assertEqual(children(), [])

    def test_a_keyboard_layout_that_does_not_exist_fails_the_server_and_stops_it(self):
        with self.assertRaisesRegex(quorgui.XServerError, "setxkbmap .*-layout no-such-layout failed"):
            XServer(keyboard_layout="no-such-layout")
        self.assertEqual(children(), [])

    def test_a_prefix_that_cannot_be_made_fails_the_session_and_stops_its_x_server(self):
        with self.assertRaisesRegex(quorgui.WineError, "wine-prefix failed"):
            quorgui.GuiSession(GuiTestCase.build_dir, GuiTestCase.programs, prefix="/proc/no-such/prefix").close()
        self.assertEqual(children(), [])

    def test_a_missing_probe_fails_the_session(self):
        with self.assertRaisesRegex(quorgui.WineError, "no program"):
            quorgui.GuiSession(GuiTestCase.build_dir, {"msaa_probe": "/nonexistent/msaa_probe.exe"}).close()
        self.assertEqual(children(), [])

    def test_a_session_over_its_limit_ends_with_everything_it_started(self):
        programs = GuiTestCase.programs
        env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(quorgui.__file__)))
        child = subprocess.Popen([sys.executable, "-c", OVER_TIME, GuiTestCase.build_dir, programs["msaa_probe"],
                                  programs["gui_standard_controls"]], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        out, err = child.communicate(timeout=90)
        self.assertEqual(child.returncode, 124, err)
        self.assertIn("ran over its limit of 12 s", err)
        display, app_pid = out.split()
        self.assertFalse(alive(int(app_pid)), "the Windows program outlived its session")
        self.assertFalse(os.path.exists(f"/tmp/.X11-unix/X{display.lstrip(':')}"), "Xvfb outlived its session")

    def test_a_program_that_crashes_fails_its_test_with_the_backtrace(self):
        class Crashing(GuiTestCase):
            def test_crash(self):
                app = self.session.start("gui_standard_controls", ["crash"])
                self.assertEqual(app.wait_exit(60), 0xC0000005 & 0xFF)

        result = unittest.TestResult()
        unittest.defaultTestLoader.loadTestsFromTestCase(Crashing).run(result)
        self.assertEqual((result.testsRun, len(result.errors)), (1, 0), result.errors)
        self.assertEqual(len(result.failures), 1, "the crash fails the test that did not look for it")
        message = result.failures[0][1]
        self.assertIn("gui_standard_controls.exe crashed", message)
        self.assertIn("wine: Unhandled page fault on write access to 0000000000000010", message)
        self.assertIn("Unhandled exception: page fault on write access to 0x0000000000000010", message)
        self.assertRegex(message, r"Backtrace:\n=>0 0x[0-9a-f]+ .*gui_standard_controls")
        self.assertNotIn("Register dump:", message)
        self.assertEqual(children(), [])

    def test_a_wait_that_times_out_says_what_it_waited_for(self):
        began = time.monotonic()
        with self.assertRaisesRegex(quorgui.WaitTimeout, r"not within 0.2 s: the answer \(last: 41\)"):
            quorgui.wait_until(lambda: False, 0.2, lambda: "the answer (last: 41)")
        self.assertLess(time.monotonic() - began, 2)


if __name__ == "__main__":
    quorgui.main()
