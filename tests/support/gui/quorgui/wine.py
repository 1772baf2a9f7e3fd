"""Windows programs under wine64 in the build folder's prefix, prepared by scripts/wine-prefix."""

import os
import subprocess

from .processes import die_with_parent


class WineError(RuntimeError):
    pass


def prefix_environment(source_dir, prefix, display, base_env, timeout=180.0):
    """The environment that runs Windows programs in `prefix` on `display`.

    scripts/wine-prefix creates and prepares the prefix on first use, exactly as for
    scripts/wine-run, and names the variables.
    """
    env = dict(base_env, DISPLAY=display)
    try:
        done = subprocess.run([os.path.join(source_dir, "scripts", "wine-prefix"), "--prefix", prefix],
                              env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as error:
        raise WineError(f"preparing the Wine prefix {prefix} took over {timeout:g} s") from error
    if done.returncode != 0:
        raise WineError(f"scripts/wine-prefix failed ({done.returncode}): {done.stderr.strip()}")
    for line in done.stdout.splitlines():
        name, _, value = line.partition("=")
        env[name] = value
    return env


def start_windows_program(env, program, args=(), cwd=None, extra_env=None):
    """Starts `program` (a Linux path to an .exe) under wine64; output through pipes."""
    if not os.path.isfile(program):
        raise WineError(f"no program {program}")
    run_env = dict(env, **(extra_env or {}))
    return subprocess.Popen([env["WINELOADER"], program, *args], env=run_env, cwd=cwd,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=die_with_parent)


def end_prefix(env, timeout=30.0):
    """Ends every process of the prefix (wineserver -k) and waits for its server to go."""
    for args in (["-k"], ["-w"]):
        try:
            subprocess.run(["wineserver", *args], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            pass
