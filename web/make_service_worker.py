#!/usr/bin/env python3
"""Writes the service worker of the page from its template: the list of files it keeps for use
without a server, and a cache name made from their contents, so that every build whose files
differ gets a cache of its own.

usage: make_service_worker.py TEMPLATE.js OUTPUT.js SITE_DIRECTORY FILE...

Each FILE is a path relative to SITE_DIRECTORY, as the page asks for it; "./" stands for the
page itself (index.html).
"""

import hashlib
import json
import os
import sys


def main(argv):
    if len(argv) < 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    template, output, site, files = argv[1], argv[2], argv[3], argv[4:]
    digest = hashlib.sha256()
    for name in files:
        path = os.path.join(site, "index.html" if name == "./" else name)
        with open(path, "rb") as content:
            digest.update(name.encode() + b"\0" + content.read())
    with open(template) as source:
        text = source.read()
    text = (text.replace("@VERSION@", digest.hexdigest()[:16])
                .replace("@FILES@", ", ".join(json.dumps(name) for name in files)))
    with open(output, "w") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
