"""unittest glue: one GuiSession per test class, failure pictures, the ctest entry point."""

import argparse
import os
import sys
import unittest

from .session import GuiSession


class GuiTestCase(unittest.TestCase):
    """Test classes get `self.session` (one Xvfb and Wine per class, for speed). Programs a
    test starts end after the test; a failing test leaves a screenshot and the accessible
    trees in build/screenshots/failures/ (TEST.png, TEST.txt)."""

    build_dir = None
    programs = {}
    session_options = {}

    @classmethod
    def setUpClass(cls):
        if cls.build_dir is None:
            raise unittest.SkipTest("run through quorgui.main() (ctest passes --build-dir)")
        cls.session = GuiSession(cls.build_dir, cls.programs, **cls.session_options)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self._apps_before = len(self.session.apps)
        self._problems_before = self._problem_count()

    def _problems(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        return result.failures + result.errors if result is not None else []

    def _problem_count(self):
        return len(self._problems())

    def tearDown(self):
        apps = self.session.apps[self._apps_before:]
        # A program of ours that crashes fails its test, also when the test did not
        # look at its end: the report says where it crashed.
        crashes = [f"{app.name} crashed:\n{app.crash_report()}" for app in apps if app.crashed()]
        if crashes or self._problem_count() > self._problems_before:
            self._keep_failure_evidence()
        for app in apps:
            app.kill()
        if crashes:
            self.fail("\n\n".join(crashes))

    def _keep_failure_evidence(self):
        name = self.id().split(".", 1)[-1]
        try:
            folder = os.path.join(self.session.screenshot_dir, "failures")
            os.makedirs(folder, exist_ok=True)
            shot = os.path.join(folder, name + ".png")
            self.session.screenshot(shot)
            with open(os.path.join(folder, name + ".txt"), "w", encoding="utf-8") as out:
                # The record is read apart from ctest's output: it carries the failure too.
                for _, trace in self._problems()[self._problems_before:]:
                    out.write(trace + "\n")
                out.write(self.session.dump_tree() + "\n")
                for app in self.session.apps[self._apps_before:]:
                    out.write(f"\n{app.name} output:\n" + "\n".join(app.lines()) + "\n")
                    if app.error_lines():
                        out.write(f"{app.name} standard error:\n" + "\n".join(app.error_lines()) + "\n")
            sys.stderr.write(f"failure evidence: {shot}\n")
        except Exception as error:  # the failure itself matters more than its picture
            sys.stderr.write(f"no failure evidence: {error}\n")


class _Program(unittest.TestProgram):
    """unittest's program, running each selected test `repeat` times in a row (one session
    per class still)."""

    repeat = 1

    def createTests(self, *args, **kwargs):
        super().createTests(*args, **kwargs)
        if self.repeat > 1:
            self.test = unittest.TestSuite(test for test in _each_test(self.test) for _ in range(self.repeat))


def _each_test(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _each_test(item)
        else:
            yield item


def main():
    """Entry of a GUI test script: `--build-dir DIR --program NAME=PATH ...` (quor_gui_test
    passes them), then unittest's own arguments."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--program", action="append", default=[])
    # Runs each selected test this many times, to catch what fails now and then.
    parser.add_argument("--repeat", type=int, default=1)
    options, rest = parser.parse_known_args()
    GuiTestCase.build_dir = options.build_dir
    GuiTestCase.programs = dict(p.split("=", 1) for p in options.program)
    _Program.repeat = options.repeat
    _Program(argv=[sys.argv[0], *rest], verbosity=2)
