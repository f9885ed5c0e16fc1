#!/usr/bin/env python3
"""The Windows installer as a user runs it, under the tests' Wine session.

usage: check_installer.py --session DIR --installer SETUP_EXE --driver WINDOW_DRIVER_EXE

Installs silently (/S) and checks what is in place: both programs, the uninstaller, the Start menu
entry and the entry in the list of installed programs; runs the installed window (the window
driver's smoke run: it opens, Enter gives the distance, closing ends it with 0) and the installed
varnosk-calc.exe; then removes it all silently with the uninstaller and checks that every file
and folder of drive C: outside Windows' own folders and the temporary folders, and the registry
entry, are as before the installation.
"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "win32"))
from wine_session import Failure, load_environment  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnosk"
INSTALL_DIR = r"C:\Program Files\Varnosk"

failures = 0


def check(passed, what):
    global failures
    print(("ok   " if passed else "FAIL ") + what, flush=True)
    failures += 0 if passed else 1


def wine(env, work, name, *argv, timeout=120):
    """Runs a Windows program into files (no pipe of ours may outlive it); (exit code, output)."""
    out_path = os.path.join(work, name + ".out")
    with open(out_path, "wb") as out:
        status = subprocess.run(["wine", *argv], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, cwd=work, timeout=timeout).returncode
    with open(out_path, "rb") as out:
        return status, out.read().decode(errors="replace")


def snapshot(drive_c):
    """Every file and folder of drive C: but Windows' own folders and the temporary folders."""
    found = set()
    for folder, subfolders, files in os.walk(drive_c):
        relative = os.path.relpath(folder, drive_c)
        parts = relative.split(os.sep)
        if parts[0] == "windows" or "Temp" in parts:
            subfolders[:] = []
            continue
        found.add(relative + os.sep)
        found.update(os.path.join(relative, name) for name in files)
    return found


def key_exists(env, work):
    return wine(env, work, "reg-query", "reg", "query", UNINSTALL_KEY)[0] == 0


def main():
    parser = argparse.ArgumentParser()
    for option in ("--session", "--installer", "--driver"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    env = dict(load_environment(args.session), LC_ALL="C")
    work = os.path.join(args.session, "installer-check")
    os.makedirs(work, exist_ok=True)
    drive_c = os.path.join(env["WINEPREFIX"], "drive_c")
    installed = os.path.join(drive_c, "Program Files", "Varnosk")
    shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                            "Programs", "Varnosk.lnk")
    before = snapshot(drive_c)
    if os.path.exists(installed) or key_exists(env, work):
        raise Failure("Varnosk is installed in the session already")

    status, output = wine(env, work, "setup", args.installer, "/S")
    check(status == 0, f"the installer ends with 0 ({status}) {output.strip()}")
    for program in ("varnosk.exe", "varnosk-calc.exe", "uninstall.exe"):
        check(os.path.isfile(os.path.join(installed, program)), f"{INSTALL_DIR}\\{program}")
    check(os.path.isfile(shortcut), "the Start menu entry Varnosk")
    check(key_exists(env, work), "the entry in the list of installed programs")
    status, output = wine(env, work, "reg-name", "reg", "query", UNINSTALL_KEY, "/v",
                          "DisplayVersion")
    check("1.0" in output, "listed as version 1.0")

    status, output = wine(env, work, "smoke", args.driver, "smoke", INSTALL_DIR + r"\varnosk.exe")
    print(output.strip())
    check(status == 0, "the installed window runs")
    status, output = wine(env, work, "calc", INSTALL_DIR + r"\varnosk-calc.exe", "gps",
                          "22.53458", "113.920587", "22.5246", "113.92195167")
    check(status == 0 and output == "1119.7950070891\t172.801392194187\r\n",
          f"the installed varnosk-calc.exe computes ({output!r})")

    status, output = wine(env, work, "uninstall", INSTALL_DIR + r"\uninstall.exe", "/S")
    check(status == 0, f"the uninstaller ends with 0 ({status}) {output.strip()}")
    # The uninstaller runs on from a copy of itself, so that it can remove its own file.
    deadline = time.monotonic() + 60
    while os.path.exists(installed) and time.monotonic() < deadline:
        time.sleep(0.2)
    check(not os.path.exists(installed), f"{INSTALL_DIR} is gone")
    check(not os.path.exists(shortcut), "the Start menu entry is gone")
    check(not key_exists(env, work), "the entry in the list of installed programs is gone")
    left = sorted(snapshot(drive_c) - before)
    check(not left, "nothing else is left behind" + (f": {left}" if left else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"check_installer.py: {failure}", file=sys.stderr)
        sys.exit(1)
