#!/usr/bin/env python3
"""The Windows programs run alone: they import DLLs of Windows itself and nothing else.

usage: check_imports.py OBJDUMP PROGRAM...

The C and C++ run-times and the threads library are linked in statically; a DLL of MinGW's
(libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) among a program's imports would have to
be shipped beside it.
"""

import os
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll",
               "shell32.dll", "ole32.dll", "comctl32.dll"}


def imports(objdump, program):
    listing = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True)
    return [line.split("DLL Name:")[1].strip() for line in listing.stdout.splitlines()
            if "DLL Name:" in line]


def main(argv):
    if len(argv) < 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    failed = False
    for program in argv[2:]:
        names = imports(argv[1], program)
        foreign = [name for name in names if name.lower() not in SYSTEM_DLLS]
        print(f"{'FAIL' if foreign or not names else 'ok  '} {os.path.basename(program)} imports "
              f"{', '.join(names) or 'nothing'}" + (f"; not Windows' own: {foreign}" if foreign
                                                    else ""))
        failed = failed or bool(foreign) or not names
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
