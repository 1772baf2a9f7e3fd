"""The progress page while the payload extracts, and the window ended from outside
("End task") in the middle of it. The sample payload extracts in a blink, so a test
holds the extraction at a chosen entry: before the installer starts, a FIFO stands
where that entry goes. The installer writes the entry into it in place, and its
worker blocks there (only that thread) once the pipe is full, until the test reads
the pipe empty."""

import fcntl
import glob
import os
import select
import shutil
import struct
import subprocess
import termios
import time

import quorgui
from quorgui import STATE_INVISIBLE, GuiTestCase
from setup_gui import SetupGuiMixin

HELD_ENTRY = "InstallDir/8.17.0.0/installstat.exe"
NEXT_ENTRY = "InstallDir/8.17.0.0/quorassistant.exe"
F_GETPIPE_SZ = 1032
# The bar picture's lower row and the bar background, as the artwork draws them.
BAR_COLOUR = (43, 124, 233)
TRACK_COLOUR = (230, 233, 238)
EXIT_DECOMPRESS_FAILED = -5 & 0xFF
STOP_REQUESTED = "QuorSetupDecompressor::stop, stop requested"
RUNTIME_INSTALLING = "pChe->InstallAssembly(0, manifest, &refot)"
RUNTIME_INSTALLED = "hr1(manifest)="
PRODUCT_ENTRY = "InstallDir/Quor.exe"
EARLIER_PRODUCT = b"an earlier installation's program"


def shown(info):
    return not info["state"] & STATE_INVISIBLE


def near(colour, expected, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Payload:
    """The entries of the installer's archive in archive order: (name, is folder, size)."""

    def __init__(self):
        self.archive = os.environ["QUOR_PAYLOAD"]
        self.tool = os.environ["QUOR_7ZZ"]
        listing = subprocess.run([self.tool, "l", "-slt", self.archive], capture_output=True, text=True,
                                 check=True).stdout
        self.entries = []
        for block in listing.split("----------\n", 1)[1].split("\n\n"):
            fields = dict(line.split(" = ", 1) for line in block.splitlines() if " = " in line)
            if "Path" in fields:
                self.entries.append((fields["Path"], fields["Attributes"].startswith("D"),
                                     int(fields["Size"] or 0)))

    def index(self, name):
        return [entry[0] for entry in self.entries].index(name)

    def bytes_of(self, name):
        return subprocess.run([self.tool, "x", "-so", self.archive, name], capture_output=True,
                              check=True).stdout


class HeldEntry:
    """A FIFO in place of one entry's file, open for reading before the installer starts
    (without a reader, opening it for writing would block Wine's server)."""

    def __init__(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.mkfifo(path)
        self.path = path
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.capacity = fcntl.fcntl(self.fd, F_GETPIPE_SZ)

    def queued(self):
        return struct.unpack("i", fcntl.ioctl(self.fd, termios.FIONREAD, b"\0\0\0\0"))[0]

    def full(self):
        """True once the writer has filled the pipe: it now waits inside its write."""
        return self.queued() == self.capacity

    def drain(self, timeout=30):
        """Reads until the writer closes the file and returns what it wrote."""
        data = bytearray()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(self.fd, 1 << 16)
            if not chunk:
                return bytes(data)
            data += chunk
        raise AssertionError(f"the installer did not finish writing {self.path} within {timeout} s")

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


class ExtractionProgressTest(SetupGuiMixin, GuiTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.payload = Payload()

    def install_path(self, directory, entry):
        """Where an entry under InstallDir lands."""
        return os.path.join(self.linux_path(directory), *entry.split("/")[1:])

    def hold(self, directory, *entries):
        shutil.rmtree(self.linux_path(directory), ignore_errors=True)
        held = []
        for entry in entries:
            fifo = HeldEntry(self.install_path(directory, entry))
            self.addCleanup(fifo.close)
            held.append(fifo)
        return held

    def start_install(self, directory):
        """The wizard with the directory typed into its path edit, its install button clicked."""
        app = self.start_wizard()
        self.session.click(self.session.find("customizeInstallButton", app=app, timeout=30, where=shown))
        edit = self.session.find("setupPathEdit", app=app, timeout=30, where=shown)
        self.session.click(edit)
        self.session.key("ctrl+a")
        self.session.type(directory)
        self.session.wait_until(lambda: edit.value == directory, 10, "the typed directory in the edit")
        self.session.click(self.session.find("nextButton", app=app, where=shown))
        return app

    def bar_value(self, bar):
        """The bar's value as it exposes it: hundredths, rounded."""
        return int(bar.value) / 100

    def install_entries(self, first, end):
        """Files under InstallDir among the entries first..end-1: (name, size)."""
        return [(name, size) for name, folder, size in self.payload.entries[first:end]
                if not folder and name.startswith("InstallDir/")]

    def assert_on_disk(self, directory, entries):
        for name, size in entries:
            path = self.install_path(directory, name)
            self.assertTrue(os.path.isfile(path), name)
            self.assertEqual(os.path.getsize(path), size, name)

    def assert_not_on_disk(self, directory, entries):
        for name, _ in entries:
            self.assertFalse(os.path.lexists(self.install_path(directory, name)), name)

    def test_progress_shows_the_entries_written_while_extracting(self):
        directory = "C:\\quor-held\\progress"
        fifo, = self.hold(directory, HELD_ENTRY)
        held = self.payload.index(HELD_ENTRY)
        count = len(self.payload.entries)
        mark = self.log_mark()
        app = self.start_install(directory)
        self.session.wait_until(fifo.full, 60, "the installer writing the held entry")

        # Every entry before the held one has reported its step; the bar shows at least
        # what the last of them reported (the creep adds to it), not yet the end.
        bar = self.session.find("progressBar", app=app, where=shown)
        floor = round((held - 1) * 0.9 / count, 2)
        value = self.session.wait_until(lambda: (v := self.bar_value(bar)) >= floor and v, 10,
                                        f"the bar at {floor} or more")
        self.assertLess(value, 0.9)
        self.assert_on_disk(directory, self.install_entries(0, held))
        self.assert_not_on_disk(directory, self.install_entries(held + 1, count))

        # The bar's fill covers the value's share of its width, the rest shows the track.
        x, y, width, height = bar.rect
        row = y + height - 1
        shot = self.session.wait_screen(
            lambda s: near(s.pixel(x, row), BAR_COLOUR) and near(s.pixel(x + width - 1, row), TRACK_COLOUR),
            rect=bar.rect, message="the bar partly filled")
        after = self.bar_value(bar)
        pixels = [shot.pixel(x + i, row) for i in range(width)]
        # The fill reaches from the left to the value's share of the width, the track
        # shows beyond it. It is measured by its last column: Wine's GDI+ leaves the first
        # column of a stretched picture unpainted, here the second column of the fill.
        self.assertTrue(near(pixels[0], BAR_COLOUR), pixels)
        filled = max((i + 1 for i, p in enumerate(pixels) if near(p, BAR_COLOUR)), default=0)
        self.assertTrue(all(near(p, TRACK_COLOUR) for p in pixels[filled:]), pixels)
        self.assertGreaterEqual(filled / width, value - 0.02)
        self.assertLessEqual(filled / width, after + 0.02)

        self.assertEqual(fifo.drain(), self.payload.bytes_of(HELD_ENTRY))
        self.session.find("finishButton", app=app, timeout=60, where=shown)
        self.assertEqual(self.session.find("progressBar", app=app).value, "100")
        self.assert_on_disk(directory, self.install_entries(held + 1, count))
        log = self.log_since(mark)
        self.assertIn("QuorSetupControl::onDecompressFinish, success.", log)

    def test_progress_never_goes_back_when_steps_report_less_than_the_creep(self):
        directory = "C:\\quor-held\\creep"
        first, second = self.hold(directory, HELD_ENTRY, NEXT_ENTRY)
        held = self.payload.index(HELD_ENTRY)
        self.assertEqual(self.payload.index(NEXT_ENTRY), held + 1)
        count = len(self.payload.entries)
        app = self.start_install(directory)
        self.session.wait_until(first.full, 60, "the installer writing the first held entry")
        bar = self.session.find("progressBar", app=app, where=shown)
        # The creep carries the bar past the step that the held entry reports once written.
        reported = held * 0.9 / count
        before = self.session.wait_until(lambda: (v := self.bar_value(bar)) > reported + 0.01 and v, 30,
                                         f"the creep past {reported:.3f}")
        self.assertEqual(first.drain(), self.payload.bytes_of(HELD_ENTRY))
        self.session.wait_until(second.full, 30, "the installer writing the second held entry")
        # The held entry's step was posted before the next entry began; timer ticks come
        # only when no posted message waits, so creep steps after this read show that the
        # window has handled it.
        seen = [self.bar_value(bar)]
        self.session.wait_until(lambda: seen.append(self.bar_value(bar)) or seen[-1] >= seen[0] + 0.02, 30,
                                "the creep going on after the step")
        self.assertGreaterEqual(seen[0], before)
        self.assertEqual(seen, sorted(seen))
        self.assertEqual(second.drain(), self.payload.bytes_of(NEXT_ENTRY))
        self.session.find("finishButton", app=app, timeout=60, where=shown)

    def test_end_task_during_extraction_stops_after_the_current_entry(self):
        # The second time over an earlier installation whose runtime the installer is
        # still installing when the window is ended: the process then ends without its
        # teardown, but only once the extraction has stopped.
        cases = (("C:\\quor-held\\ended", False), ("C:\\quor-held\\ended-runtime", True))
        for directory, runtime_busy in cases:
            with self.subTest(runtime_busy=runtime_busy):
                self.end_task_during_extraction(directory, runtime_busy)

    def hold_runtime_installation(self, directory):
        """An earlier product and a runtime whose manifest is a FIFO without data: the
        runtime installation, started with the extraction, waits in reading it."""
        root = self.linux_path(directory)
        with open(os.path.join(root, "Quor.exe"), "wb") as product:
            product.write(EARLIER_PRODUCT)
        runtime = os.path.join(root, "Microsoft.VC90.CRT")
        os.makedirs(runtime)
        with open(os.path.join(runtime, "held.policy"), "wb") as policy:
            policy.write(b"<assembly/>")
        manifest = os.path.join(runtime, "held.manifest")
        os.mkfifo(manifest)
        # Both ends, so that opening it to read does not wait for a writer.
        self.addCleanup(os.close, os.open(manifest, os.O_RDWR | os.O_NONBLOCK))

    def end_task_during_extraction(self, directory, runtime_busy):
        fifo, = self.hold(directory, HELD_ENTRY)
        if runtime_busy:
            self.hold_runtime_installation(directory)
        held = self.payload.index(HELD_ENTRY)
        count = len(self.payload.entries)
        self.clear_integration()
        mark = self.log_mark()
        app = self.start_install(directory)
        self.session.wait_until(fifo.full, 60, "the installer writing the held entry")
        if runtime_busy:
            self.session.wait_until(lambda: RUNTIME_INSTALLING in self.log_since(mark), 30,
                                    "the runtime installation under way")
            self.assertNotIn(RUNTIME_INSTALLED, self.log_since(mark))

        # What Task Manager's "End task" does: WM_CLOSE to the program's windows.
        window = self.session.wait_window(app=app)
        ended = self.wine("taskkill", "/pid", str(window["pid"]))
        self.assertEqual(ended.returncode, 0, ended.stdout + ended.stderr)
        # The window went, the program asked its extraction to stop and now waits for the
        # entry being written (its window is not asked: its thread waits).
        self.session.wait_until(lambda: STOP_REQUESTED in self.log_since(mark), 30, "the stop request")
        self.assertEqual(self.session.windows(app=app), [])
        self.assertTrue(app.running())
        self.assertEqual(fifo.drain(), self.payload.bytes_of(HELD_ENTRY))
        # An interrupted installation is not a finished one.
        self.assertEqual(app.wait_exit(60), EXIT_DECOMPRESS_FAILED)

        self.assert_on_disk(directory, self.install_entries(0, held))
        later = self.install_entries(held + 1, count)
        if runtime_busy:
            with open(self.install_path(directory, PRODUCT_ENTRY), "rb") as product:
                self.assertEqual(product.read(), EARLIER_PRODUCT)
            later = [entry for entry in later if entry[0] != PRODUCT_ENTRY]
        self.assert_not_on_disk(directory, later)
        self.assertEqual(glob.glob(os.path.join(self.linux_path(directory), "**", "~quor*.part"), recursive=True),
                         [])
        log = self.log_since(mark)
        self.assertIn("QuorSetupControl::onDecompressFinish, fail.", log)
        self.assertNotIn("QuorSetupControl::onDecompressFinish, success.", log)
        self.assertNotIn("doAfterDecompress", log)
        for name, _, _ in self.payload.entries[held + 1:]:
            self.assertNotIn("file is " + name.replace("/", "\\"), log.replace("/", "\\"))

        # No registry values and no shortcuts: the steps after the extraction did not run.
        report = self.session.start("install_report", [directory])
        self.assertEqual(report.wait_exit(120), 0, report.lines())
        lines = report.lines()
        values = lines[lines.index("Registry values:") + 1:lines.index("Shortcuts:")]
        self.assertTrue(values and all(line.endswith(": (not set)") for line in values), values)
        links = lines[lines.index("Shortcuts:") + 1:lines.index("Tools run (product journal, in the order written):")]
        self.assertEqual(links, [])

    def clear_integration(self):
        """No product registry values and no product shortcuts before the run."""
        for key, values in ((r"HKCU\Software\belvane\quor", None),
                            (r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quor8", None),
                            (r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run", ["Quor", "QuorAssistant"])):
            for value in values or [None]:
                self.reg("delete", key, *(["/v", value] if value else []), "/f")
        users = os.path.join(self.session.prefix, "drive_c", "users", "*")
        start_menu = os.path.join(users, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu")
        for pattern in (os.path.join(users, "Desktop", "*.lnk"), os.path.join(start_menu, "*.lnk"),
                        os.path.join(start_menu, "Programs", "Belvane", "*.lnk")):
            for link in glob.glob(pattern):
                os.remove(link)


if __name__ == "__main__":
    quorgui.main()
