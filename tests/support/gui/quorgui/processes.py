"""Child processes that cannot outlive the test that started them."""

import ctypes
import signal

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """preexec_fn: the kernel ends the child when the harness process dies, even by SIGKILL.

    Strictly, when the thread that started it ends: start programs from the test's own
    (main) thread, never from a short-lived one."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
