"""Client of msaa_probe.exe, which reads other processes' accessible objects through oleacc."""

import collections
import json
import subprocess
import queue
import threading

from .wine import start_windows_program


class ProbeError(RuntimeError):
    pass


class Probe:
    """One resident probe process (msaa_probe.exe --serve) answering one command at a time.

    A probe that does not answer in time (a hung window blocks its cross-process
    calls) is ended and replaced by a fresh one on the next command.
    """

    def __init__(self, env, program):
        self._env = env
        self._program = program
        self._process = None
        self._answers = None
        self._errors = None
        self._error_reader = None

    def _start(self):
        self._process = start_windows_program(self._env, self._program, ["--serve"])
        self._answers = queue.Queue()
        threading.Thread(target=self._read, args=(self._process, self._answers), daemon=True).start()
        # Read all along: a full standard error pipe (Wine's messages under a WINEDEBUG
        # that lets them through) would block the probe in the middle of an answer.
        self._errors = collections.deque(maxlen=50)
        self._error_reader = threading.Thread(target=self._read_errors, args=(self._process, self._errors),
                                              daemon=True)
        self._error_reader.start()

    @staticmethod
    def _read_errors(process, errors):
        for raw in iter(process.stderr.readline, b""):
            errors.append(raw.decode("utf-8", errors="replace").rstrip("\r\n"))

    @staticmethod
    def _read(process, answers):
        for raw in iter(process.stdout.readline, b""):
            answers.put(raw.decode("utf-8", errors="replace"))
        answers.put(None)

    def command(self, *args, timeout=20.0):
        """Runs one command; returns its JSON objects, the closing "end" object last."""
        if self._process is None or self._process.poll() is not None:
            self._start()
        text = "\t".join(str(a) for a in args)
        if "\n" in text:
            raise ProbeError("a probe argument cannot hold a line end")
        try:
            self._process.stdin.write(text.encode("utf-8") + b"\n")
            self._process.stdin.flush()
        except OSError as error:
            self.close()
            raise ProbeError(f"the probe is gone: {error}") from error
        objects = []
        while True:
            try:
                line = self._answers.get(timeout=timeout)
            except queue.Empty:
                self.close()
                raise ProbeError(f"no answer from the probe to {args} within {timeout:g} s") from None
            if line is None:
                self._error_reader.join(1)  # its last lines are on their way
                errors = "\n".join(self._errors)
                self.close()
                raise ProbeError(f"the probe ended during {args}: {errors.strip()}")
            line = line.strip()
            if not line.startswith("{"):
                continue
            obj = json.loads(line)
            objects.append(obj)
            if obj.get("kind") == "end":
                return objects

    def close(self):
        if self._process is not None:
            if self._process.poll() is None:
                try:
                    self._process.stdin.close()
                    self._process.wait(2)
                except (OSError, subprocess.TimeoutExpired):
                    self._process.kill()
                    self._process.wait()
            for stream in (self._process.stdin, self._process.stdout):
                stream.close()
            # The wineserver that the probe started writes to the same standard error
            # until the prefix ends: closing the pipe under its reader would wait for
            # that, so the reader closes nothing and ends with the last writer.
            self._process = None
