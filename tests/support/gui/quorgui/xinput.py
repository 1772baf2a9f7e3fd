"""Real X input through xdotool (XTEST), as a user's mouse and keyboard would give it."""

import subprocess


class XInput:
    """Each call is one xdotool process; its requests are done by the server when it ends
    (XCloseDisplay syncs), and one process's events arrive in order. No --sync: it waits
    for pointer motion, which never comes when the pointer is already at the target
    (seen: 15 s when a new window appeared under a still pointer)."""

    def __init__(self, env):
        self._env = env

    def run(self, *args):
        done = subprocess.run(["xdotool", *[str(a) for a in args]], env=self._env, capture_output=True,
                              text=True, timeout=30)
        if done.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))} failed: {done.stderr.strip()}")
        return done.stdout

    def move(self, x, y):
        self.run("mousemove", int(x), int(y))

    def click(self, x, y, button=1, repeat=1):
        self.run("mousemove", int(x), int(y), "click", "--repeat", repeat, button)

    def press(self, x=None, y=None, button=1):
        if x is not None:
            self.run("mousemove", int(x), int(y), "mousedown", button)
        else:
            self.run("mousedown", button)

    def release(self, x=None, y=None, button=1):
        if x is not None:
            self.run("mousemove", int(x), int(y), "mouseup", button)
        else:
            self.run("mouseup", button)

    def drag(self, start, end, steps=10, button=1):
        """Press at `start`, move through `steps` points on the line, release at `end`."""
        (x0, y0), (x1, y1) = start, end
        args = ["mousemove", int(x0), int(y0), "mousedown", button]
        for i in range(1, steps + 1):
            args += ["mousemove", round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)]
        args += ["mouseup", button]
        self.run(*args)

    def wheel(self, x, y, steps):
        """Turns the wheel `steps` notches at x, y: down (X button 5) when positive, up (4) when negative."""
        self.run("mousemove", int(x), int(y), "click", "--repeat", abs(steps), 5 if steps > 0 else 4)

    def type(self, text):
        self.run("type", "--delay", 0, "--", text)

    def key(self, *keysyms):
        self.run("key", "--delay", 0, "--", *keysyms)

    def key_down(self, *keycodes):
        self.run("keydown", "--delay", 0, "--", *_keycode_args(keycodes))

    def key_up(self, *keycodes):
        self.run("keyup", "--delay", 0, "--", *_keycode_args(keycodes))

    def pointer(self):
        """Where the pointer is: (x, y)."""
        fields = dict(part.split(":") for part in self.run("getmouselocation").split()[:2])
        return int(fields["x"]), int(fields["y"])


def _keycode_args(keycodes):
    # xdotool takes a number for a keycode only where it names no keysym: 8 and 9 are digits.
    for code in keycodes:
        if code < 10:
            raise ValueError(f"xdotool cannot press keycode {code}")
    return [str(code) for code in keycodes]
