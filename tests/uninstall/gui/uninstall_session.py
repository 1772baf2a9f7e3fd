"""What the uninstaller's GUI tests and its screenshots share: a silent installation in
the session's prefix, the installed programs, and a helper
program that reads what Linux cannot see (registry entries, shortcuts, processes)."""

import os
import shutil
import subprocess

INSTALL_ROOT = "QuorGui"  # under drive C of the prefix
TITLE = "Quor8 卸载"
RUNNING_LINE = "QuorRunningChecker::run, Quor is running from"


class Installation:
    """A silent installation in C:\\QuorGui\\NAME, with a user's file beside it."""

    def __init__(self, session, name):
        self.session = session
        self.apps = []
        self.drive_c = os.path.join(session.env["WINEPREFIX"], "drive_c")
        self.root = os.path.join(self.drive_c, INSTALL_ROOT)
        self.linux = os.path.join(self.root, name)
        self.windows = f"C:\\{INSTALL_ROOT}\\{name}"
        shutil.rmtree(self.linux, ignore_errors=True)
        os.makedirs(self.root, exist_ok=True)
        setup = session.start("QuorSetup", ["-silence", self.windows])
        code = setup.wait_exit(180)
        assert code == 0, f"the silent installation ended with {code}"
        assert os.path.isfile(self.file("Uninstall.exe")), "the installation brought its uninstaller"
        self.user_file = os.path.join(self.root, f"notes beside {name}.txt")
        with open(self.user_file, "w") as out:
            out.write("mine")
        entries = self.entries()
        self.data_dir = self.linux_path(entries["data-dir"])
        # What the product keeps of this installation: the installer's data files.
        self.kept = [os.path.join(self.data_dir, n) for n in ("lang.config", "ReleaseNotes.txt")]
        for path in self.kept:
            assert os.path.isfile(path), path
        self.log = os.path.join(os.path.dirname(self.data_dir), "unistV2.log")

    def file(self, relative):
        return os.path.join(self.linux, *relative.split("\\"))

    def linux_path(self, windows_path):
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.drive_c, *[p for p in windows_path[3:].split("\\") if p])

    def helper(self, *args):
        done = subprocess.run([self.session.env["WINELOADER"], self.session.program("uninstall_gui_helper"), *args],
                              env=self.session.env, capture_output=True, timeout=60)
        lines = done.stdout.decode("utf-8", errors="replace").splitlines()
        assert done.returncode == 0, lines
        return lines

    def entries(self):
        """{name: value}; links as "link PATH": value."""
        facts = {}
        for line in self.helper("entries", self.windows):
            name, _, value = line.partition(" ")
            if name == "link":
                flag, _, path = value.partition(" ")
                facts["link " + path] = flag
            else:
                facts[name] = value
        return facts

    def log_text(self):
        try:
            with open(self.log, "rb") as f:
                return f.read().decode("utf-16", errors="replace")
        except FileNotFoundError:
            return ""

    def start(self, relative):
        app = self.session.start(self.file(relative), cwd=self.linux)
        self.apps.append(app)
        return app

    def hold_deletion(self):
        """Puts the product stand-in in place of the statistics tool: the deletion waits for
        it at its start (at most 10 s) until it is closed, so its window can be looked at."""
        shutil.copyfile(self.file("Quor.exe"), self.file("8.17.0.0\\installstat.exe"))

    def close_product(self):
        """Closes the product's windows (the stand-in's too) as the user would; how many."""
        lines = self.helper("close-product")
        assert len(lines) == 1 and lines[0].startswith("closed "), lines
        return int(lines[0].split()[1])

    def start_uninstaller(self):
        return self.start("Uninstall.exe")

    def start_product(self):
        return self.start("Quor.exe")
