"""bench/run-startup-bench: time from process start to the first frame on screen."""

import os
import statistics
import subprocess
import sys
import time

from quorgui import GuiSession


SCREEN = (640, 480)
# Both programs centre their window, which is larger than this middle part of the screen.
MIDDLE = (SCREEN[0] // 2 - 90, SCREEN[1] // 2 - 55, 180, 110)


def first_frame_ms(session, program):
    """Starts `program` and returns the milliseconds until its window shows its content in
    the middle of the screen: at least 90 % of it neither black (what a layered window shows
    before its first picture) nor the backdrop. The screen is small, so that each look at it
    is quick."""
    # The previous program's window must be gone first, or it would count as this one's frame.
    session.wait_screen(lambda shot: set(shot.colors(MIDDLE)) == {session.backdrop_color}, rect=MIDDLE,
                        timeout=20, message="an empty screen")
    start = time.monotonic()
    app = session.start(program)
    try:
        while True:
            shot = session.screenshot(rect=MIDDLE)
            colours = shot.colors(MIDDLE)
            dark = colours.get((0, 0, 0), 0) + colours.get(session.backdrop_color, 0)
            if dark * 10 < sum(colours.values()):
                return (time.monotonic() - start) * 1000.0
            if time.monotonic() - start > 60:
                raise RuntimeError(f"{program} showed no frame within 60 s")
    finally:
        app.kill()


def font_family_count():
    try:
        listed = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return "unknown"
    return len({line for line in listed.stdout.splitlines() if line.strip()})


def main(build, runs):
    programs = {"msaa_probe": os.path.join(build, "tests", "msaa_probe.exe"),
                "QuorSetup": os.path.join(build, "bin", "QuorSetup.exe"),
                "minimal": os.path.join(build, "bench", "minimal_layered_window.exe")}
    times = {"QuorSetup": [], "minimal": []}
    with GuiSession(build, programs, screen=SCREEN, time_limit=60 + runs * 40) as session:
        # One unmeasured start each warms Wine's caches for both alike.
        for program in times:
            first_frame_ms(session, program)
        for _ in range(runs):
            for program in times:
                times[program].append(first_frame_ms(session, program))
    setup = statistics.median(times["QuorSetup"])
    minimal = statistics.median(times["minimal"])
    print(f"start to first frame, median of {runs} runs (ms)")
    print(f"{'program':<34}{'median':>8}{'min':>8}{'max':>8}")
    for label, key in (("QuorSetup.exe (check window)", "QuorSetup"), ("minimal layered window", "minimal")):
        values = times[key]
        print(f"{label:<34}{statistics.median(values):>8.0f}{min(values):>8.0f}{max(values):>8.0f}")
    print(f"ratio QuorSetup / minimal: {setup / minimal:.2f} (target at most 1.50)")
    # Both programs wait for the scheduler between their server calls: on a loaded machine the
    # ratio swings by more than the difference being measured, so the load goes with the table.
    print("load average (1, 5, 15 min): " + " ".join(f"{load:.2f}" for load in os.getloadavg()))
    # Before its first text GDI+ reads the metrics of every installed family, about 2 ms each
    # under Wine, which finds the machine's families through fontconfig: the count goes along.
    print(f"font families on this machine (fontconfig): {font_family_count()}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
