#!/usr/bin/env python3
"""The Wine session that the Windows build's tests run in.

usage: wine_session.py start SESSION_DIR [KEEPER_EXE]
       wine_session.py stop SESSION_DIR

start makes everything fresh inside SESSION_DIR (a folder of the build tree): an X server of its own
(Xvfb on a display number it picks itself, no window manager, so that Wine draws the frames and
places windows exactly where they ask to be), a new Wine prefix, and a wineserver that stays up
until stop, so that each program under test starts in a fraction of a second. KEEPER_EXE, when
given, is a Windows program started with the argument "hold" that stays until stop: while it runs
Wine keeps its desktop and services up between the tests, where otherwise each test would wait for
them to start again (ten seconds and more). It writes SESSION_DIR/environment, the variables in sh
syntax, for wine-run.sh and the test scripts.

stop ends the wineserver of that prefix (and with it every Windows process of the session) and the
X server, by the ids start recorded. Nothing else on the machine is touched: HOME and the XDG folders
point into SESSION_DIR, and Wine's menu builder is switched off, so no desktop entry or file lands
outside it.

A missing tool is a failure with the package to install, never a skip.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb_display import DisplayNotReported, wait_for_display  # noqa: E402

TOOLS = {"wine": "wine", "wineserver": "wine", "Xvfb": "xvfb"}

# Wine's own fonts (Debian: fonts-wine), "MS Sans Serif" among them. A Windows installation has them
# in its fonts folder, and only from there does this Wine load them.
WINE_FONTS = "/usr/share/wine/fonts"

# Wine draws the windows' frames and caption bars itself, as Windows does: there is no window
# manager on the session's X server to draw them.
SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"
"""

# Without these Wine offers to download Mono and Gecko in a dialog, and writes desktop entries for
# every Start menu shortcut into the user's home.
DLL_OVERRIDES = "mscoree,mshtml,winemenubuilder.exe="


class Failure(Exception):
    pass


def session_environment(session):
    home = os.path.join(session, "home")
    # One locale for every program of the session: Wine rewrites the user's regional settings in
    # the registry whenever a program starts under another one, and programs that start meanwhile
    # read them half-way. A test of another decimal separator sets it as a Windows user does
    # (set_decimal_separator).
    return {
        "LC_ALL": "C",
        "WINEPREFIX": os.path.join(session, "prefix"),
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": DLL_OVERRIDES,
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": os.path.join(session, "runtime"),
    }


def load_environment(session):
    """The variables that a program of the running session needs, for the test scripts: the
    process environment with them added. Fails when no session was started."""
    path = os.path.join(session, "environment")
    if not os.path.isfile(path):
        raise Failure(f"no Wine session in {session}; the test windows.session.start makes one")
    env = dict(os.environ)
    with open(path) as lines:
        for line in lines:
            name, value = line.strip().removeprefix("export ").split("=", 1)
            env[name] = value.strip("'")
    return env


def set_decimal_separator(env, separator):
    """Sets the user's decimal symbol as the Region settings do; programs started afterwards
    read it."""
    result = subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\International", "/v",
                             "sDecimal", "/d", separator, "/f"], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=60)
    if result.returncode != 0:
        raise Failure(f"could not set the decimal separator {separator!r}")


def state_path(session):
    return os.path.join(session, "state.json")


def is_running(pid, name):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return name.encode().lower() in cmdline.read().split(b"\0")[0].lower()
    except OSError:
        return False


def wait_gone(pid, name, timeout):
    deadline = time.monotonic() + timeout
    while is_running(pid, name) and time.monotonic() < deadline:
        time.sleep(0.1)
    return not is_running(pid, name)


def end_process(pid, name):
    if not is_running(pid, name):
        return
    os.kill(pid, signal.SIGTERM)
    if not wait_gone(pid, name, 5):
        os.kill(pid, signal.SIGKILL)
        wait_gone(pid, name, 5)


def stop(session):
    try:
        with open(state_path(session)) as state_file:
            state = json.load(state_file)
    except (OSError, ValueError):
        return
    env = dict(os.environ, **state["environment"])
    if shutil.which("wineserver") and os.path.isdir(env["WINEPREFIX"]):
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    if state.get("keeper"):
        end_process(state["keeper"], "wine")
    end_process(state["wineserver"], "wineserver")
    end_process(state["xvfb"], "Xvfb")
    os.remove(state_path(session))


def launch(argv, log_path, env, pass_fds=()):
    """A process of the session's own: its own process group, output into a log, and no
    descriptor of the caller's, so that ctest does not wait for it after the fixture ends."""
    with open(log_path, "ab") as log:
        return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env,
                                pass_fds=pass_fds, start_new_session=True)


def start_xvfb(session):
    read_end, write_end = os.pipe()
    try:
        xvfb = launch(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                       "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                      os.path.join(session, "Xvfb.log"), dict(os.environ), pass_fds=(write_end,))
    finally:
        os.close(write_end)
    try:
        return xvfb, wait_for_display(read_end)
    except DisplayNotReported as error:
        raise Failure(f"{error}; see Xvfb.log") from None


def start(session, keeper=None):
    missing = [f"{tool} (Debian package {package})" for tool, package in TOOLS.items()
               if shutil.which(tool) is None]
    if not os.path.isfile(os.path.join(WINE_FONTS, "sserife.fon")):
        missing.append(f"{WINE_FONTS} (Debian package fonts-wine)")
    if missing:
        raise Failure("missing: " + ", ".join(missing) + "; scripts/install-deps.sh test installs them")
    stop(session)
    os.makedirs(session, exist_ok=True)
    for leftover in ("prefix", "home", "runtime"):
        shutil.rmtree(os.path.join(session, leftover), ignore_errors=True)
    environment = session_environment(session)
    for folder in ("prefix", "home", "runtime"):
        os.makedirs(os.path.join(session, folder), mode=0o700)

    xvfb, display = start_xvfb(session)
    environment["DISPLAY"] = display
    env = dict(os.environ, **environment)
    for inherited in ("WAYLAND_DISPLAY", "XAUTHORITY", "WINEARCH", "WINELOADER", "WINESERVER"):
        env.pop(inherited, None)
    server = launch(["wineserver", "--foreground", "--persistent"],
                    os.path.join(session, "wineserver.log"), env)
    state = {"xvfb": xvfb.pid, "wineserver": server.pid, "environment": environment}
    with open(state_path(session), "w") as state_file:
        json.dump(state, state_file)

    # The prefix is made by the first program that runs in it.
    boot = launch(["wine", "wineboot", "--init"], os.path.join(session, "wineboot.log"), env)
    try:
        status = boot.wait(timeout=300)
    except subprocess.TimeoutExpired:
        boot.kill()
        raise Failure("wineboot did not finish within 300 s; see wineboot.log")
    if status != 0:
        raise Failure(f"wineboot failed ({status}); see wineboot.log")
    fonts = os.path.join(environment["WINEPREFIX"], "drive_c", "windows", "Fonts")
    for font in os.listdir(WINE_FONTS):
        target = os.path.join(fonts, font)
        if not os.path.exists(target):
            os.symlink(os.path.join(WINE_FONTS, font), target)
    settings = os.path.join(session, "settings.reg")
    with open(settings, "w") as out:
        out.write(SETTINGS)
    imported = launch(["wine", "regedit", "/S", settings],
                      os.path.join(session, "wineboot.log"), env)
    if imported.wait(timeout=60) != 0:
        raise Failure("regedit could not import the session's settings; see wineboot.log")

    if keeper:
        held = launch(["wine", keeper, "hold"], os.path.join(session, "keeper.log"), env)
        state["keeper"] = held.pid
        with open(state_path(session), "w") as state_file:
            json.dump(state, state_file)

    with open(os.path.join(session, "environment"), "w") as out:
        for name, value in environment.items():
            out.write(f"export {name}='{value}'\n")
    print(f"Wine session in {session}: display {display}, prefix {environment['WINEPREFIX']}")


def main(argv):
    if not (argv[1:2] == ["start"] and len(argv) in (3, 4) or argv[1:2] == ["stop"] and
            len(argv) == 3):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    session = os.path.abspath(argv[2])
    try:
        if argv[1] == "start":
            try:
                start(session, os.path.abspath(argv[3]) if len(argv) == 4 else None)
            except BaseException:
                stop(session)
                raise
        else:
            stop(session)
    except (Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"wine_session.py {argv[1]}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
