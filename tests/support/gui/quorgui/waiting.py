"""Waiting for conditions: every wait of the harness polls a condition until a deadline."""

import time


class WaitTimeout(AssertionError):
    """A condition did not come true in time (fails the test like an assertion)."""


def wait_until(predicate, timeout=10.0, message=None, interval=0.02):
    """Polls `predicate` until it returns a true value, which is returned.

    Raises WaitTimeout after `timeout` seconds; `message` (a text, or a function
    giving one) says what was awaited and what was seen instead.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            text = message() if callable(message) else message
            raise WaitTimeout(f"not within {timeout:g} s: {text or predicate}")
        # Polling pace, not a guess at how long something takes.
        time.sleep(interval)
