#!/usr/bin/python3
"""Lighthouse's audit of the page: served from 127.0.0.1 by a server that compresses, as a web
server would serve it, and loaded by Debian's Chromium (CHROME_PATH), headless, in a fresh
profile, with no network beyond 127.0.0.1. Every category (performance, accessibility, best
practices, search engines) must score 1; otherwise the audits that cost points are listed.

The page is the desktop window drawn in HTML, 447 by 259 pixels in an 11-pixel font, so it is
audited as a desktop page (Lighthouse's desktop preset): on a phone's profile Lighthouse counts
text under 12 pixels as illegible, and that is the window's own font.

Performance is scored from times measured on this machine, which other work slows down now and
then; when it alone falls short of 1, Lighthouse runs once more, and the second run decides.

usage: lighthouse_test.py [--node NODE] SITE_DIRECTORY LIGHTHOUSE_CLI.js
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import CHROMIUM, StaticServer  # noqa: E402

SITE = None
LIGHTHOUSE = None
NODE = "node"
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--disable-dev-shm-usage"]


def run_lighthouse(url):
    """Lighthouse's report of one run on `url`, as a dictionary."""
    with tempfile.TemporaryDirectory(prefix="varnosk-lighthouse-") as work:
        report = os.path.join(work, "report.json")
        command = [NODE, LIGHTHOUSE, url, "--preset=desktop", "--output=json",
                   f"--output-path={report}", "--quiet", "--no-enable-error-reporting",
                   "--chrome-flags=" + " ".join(CHROMIUM_FLAGS)]
        # Lighthouse's browser launcher makes a fresh profile folder (here, in `work`) and
        # removes it afterwards; a run that hangs is ended with the browser it started.
        environment = dict(os.environ, CHROME_PATH=CHROMIUM, TMPDIR=work)
        lighthouse = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True, start_new_session=True)
        try:
            output, _ = lighthouse.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            os.killpg(lighthouse.pid, signal.SIGKILL)
            output, _ = lighthouse.communicate()
            raise AssertionError(f"Lighthouse took more than 240 s:\n{output}")
        if lighthouse.returncode != 0 or not os.path.exists(report):
            raise AssertionError(f"Lighthouse failed ({lighthouse.returncode}):\n{output}")
        with open(report) as content:
            return json.load(content)


def points_lost(report):
    """Each audit that costs its category points: category, audit, score and what it says."""
    lost = []
    for name, category in report["categories"].items():
        for reference in category["auditRefs"]:
            audit = report["audits"][reference["id"]]
            if reference["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                lost.append(f"{name}: {audit['id']} scores {audit['score']}: {audit['title']} "
                            f"{audit.get('displayValue', '')}".rstrip())
    return lost


def scores_of(report):
    return {name: category["score"] for name, category in report["categories"].items()}


def only_performance_short(scores):
    return scores.get("performance") != 1 and all(
        score == 1 for name, score in scores.items() if name != "performance")


class LighthouseTest(unittest.TestCase):
    def test_every_category_scores_1_on_a_server_that_compresses(self):
        with StaticServer(SITE, compress=True) as server:
            for run in (1, 2):
                report = run_lighthouse(server.url)
                self.assertIsNone(report.get("runtimeError"), report.get("runtimeError"))
                scores = scores_of(report)
                metrics = {name: round(report["audits"][name]["numericValue"])
                           for name in ("first-contentful-paint", "largest-contentful-paint",
                                        "total-blocking-time", "speed-index")}
                print(f"Lighthouse {report['lighthouseVersion']}, run {run}: {scores}; "
                      f"ms: {metrics}; warnings: {report.get('runWarnings')}", flush=True)
                if not only_performance_short(scores):
                    break
        self.assertEqual(sorted(scores),
                         ["accessibility", "best-practices", "performance", "seo"])
        self.assertEqual(scores, dict.fromkeys(scores, 1), "\n".join(points_lost(report)))
        # Text sent compressed: the server does its part, and the page loads nothing that a
        # server would have to leave uncompressed.
        self.assertEqual(report["audits"]["uses-text-compression"]["score"], 1)


def main():
    global SITE, LIGHTHOUSE, NODE
    arguments = sys.argv[1:]
    if arguments[:1] == ["--node"] and len(arguments) > 1:
        NODE, arguments = arguments[1], arguments[2:]
    if len(arguments) != 2:
        print(__doc__.split("\n\n")[-1], file=sys.stderr)
        return 2
    SITE, LIGHTHOUSE = os.path.abspath(arguments[0]), os.path.abspath(arguments[1])
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
