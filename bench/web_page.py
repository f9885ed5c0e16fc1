"""The web page's figures for bench/measure.py: what it costs to load, how soon it paints, and a
press to its last result.

- Size: every file the page loads (the service worker's list and the worker itself), each
  compressed with gzip -9 as a server would send it, against 100 KiB, the moonshot; the goal is
  1.5 (150 KiB).
- First paint: Chromium's "first-paint" time of the page, against that of a plain HTML page with
  the same 28 elements at the same places and no script, style sheet or font
  (web/generate_page.py --plain). Each round starts a fresh headless browser, loads a third,
  unmeasured page to have its renderer running, then loads the two pages in a random order,
  each from a local server of its own (so nothing of one is cached for the other, and the
  answers say "no-store"). A first paint is short and a fresh browser's varies widely, so it
  gets three times the rounds, at least 21.
- A press of "Gps" or "Angle" to its last result written (the page's event after writing), against
  the core's work for the same texts called directly, once the core is in and the service worker
  has kept the page's files (it starts only then, and fetches every file again); context, as for
  the window.
"""

import gzip
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

MOONSHOT_BYTES = 100 * 1024
PRESSES = 300  # a round's presses of each button, timed together


def loaded_files(site):
    with open(os.path.join(site, "service-worker.js")) as worker:
        names = re.search(r"const files = \[(.*?)\];", worker.read()).group(1)
    files = [name.strip().strip('"') for name in names.split(",")]
    return ["index.html" if name == "./" else name for name in files] + ["service-worker.js"]


def compressed_size(site):
    total = 0
    for name in loaded_files(site):
        with open(os.path.join(site, name), "rb") as content:
            total += len(gzip.compress(content.read(), 9))
    return total


def first_paint(driver, url):
    driver.get(url)
    return driver.execute_script("""
        return new Promise((found) => {
            const look = () => {
                const paint = performance.getEntriesByName('first-paint')[0];
                if (paint) { found(paint.startTime); } else { setTimeout(look, 20); }
            };
            look();
        });""")


PRESS_TIMING = """
const [button, presses, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
let left = presses;
const start = performance.now();
document.addEventListener('varnosk-written', function next() {
    if (--left === 0) {
        document.removeEventListener('varnosk-written', next);
        done((performance.now() - start) * 1000 / presses);
    } else {
        document.getElementById(button).click();
    }
});
document.getElementById(button).click();
"""

# The same texts through the core alone, as the page hands them over.
CORE_TIMING = """
const [tool, texts, presses, done] = [arguments[0], arguments[1], arguments[2],
                                      arguments[arguments.length - 1]];
createVarnoskCore().then((module) => {
    const encoder = new TextEncoder();
    const start = performance.now();
    for (let n = 0; n < presses; ++n) {
        const bytes = texts.map((text) => encoder.encode(text));
        const total = bytes.reduce((sum, b) => sum + b.length, 0);
        const at = module._malloc(total), lengths = module._malloc(4 * bytes.length);
        let p = at;
        bytes.forEach((b, k) => { module.HEAPU8.set(b, p); module.HEAP32[(lengths >> 2) + k] = b.length;
                                  p += b.length; });
        JSON.parse(module.UTF8ToString(module._varnosk_press(tool, at, lengths, bytes.length, 46)));
        module._free(at); module._free(lengths);
    }
    done((performance.now() - start) * 1000 / presses);
});
"""


def press_latency(url, session):
    """(Gps press, Gps core work, Angle press, Angle core work), in microseconds a press."""
    with session.Browser() as browser:
        driver = browser.driver
        driver.set_script_timeout(120)
        driver.get(url)
        driver.execute_script("return new Promise((ready) => { const look = () => "
                              "document.documentElement.dataset.ready ? ready() : "
                              "setTimeout(look, 20); look(); })")
        driver.execute_script("return Promise.race([navigator.serviceWorker.ready, "
                              "new Promise((late) => setTimeout(late, 20000))])")
        gps = driver.execute_async_script(PRESS_TIMING, "Button1", PRESSES)
        angle = driver.execute_async_script(PRESS_TIMING, "Button2", PRESSES)
        gps_core = driver.execute_async_script(
            CORE_TIMING, 0, ["22.53458", "113.920587", "22.5246", "113.92195167"], PRESSES)
        angle_core = driver.execute_async_script(CORE_TIMING, 1, ["200", "180", "10"], PRESSES)
    return gps, gps_core, angle, angle_core


def measure(web_build, rounds, add_row, note):
    site = os.path.join(web_build, "site")
    if not os.path.exists(os.path.join(site, "service-worker.js")):
        note(f"web: {site} is not built (the web preset)")
        return
    import page_session as session

    size = compressed_size(site)
    add_row("web page", "everything the page loads, gzip -9, vs 100 KiB (KB)", [size / 1024],
            [MOONSHOT_BYTES / 1024], "KB", 1.5)

    with tempfile.TemporaryDirectory(prefix="varnosk-plain-") as plain_site:
        subprocess.run([sys.executable, os.path.join(ROOT, "web", "generate_page.py"), "--plain",
                        os.path.join(ROOT, "resources", "Unit1.ui"),
                        os.path.join(plain_site, "index.html")], check=True)
        paint_rounds = max(3 * rounds, 21)
        note(f"web: first paint, {paint_rounds} interleaved rounds in fresh browsers")
        with session.StaticServer(site) as page_server, \
                session.StaticServer(plain_site) as plain_server, \
                session.StaticServer(plain_site) as warm_up:
            page, plain = [], []
            for _ in range(paint_rounds):
                with session.Browser() as browser:
                    first_paint(browser.driver, warm_up.url)
                    order = [(page_server, page), (plain_server, plain)]
                    random.shuffle(order)
                    for server, samples in order:
                        samples.append(first_paint(browser.driver, server.url))
            add_row("web page", "first paint in Chromium vs a plain page of the 28 elements (ms)",
                    page, plain, "ms", 1.2)

            note(f"web: presses, {rounds} rounds of {PRESSES}")
            samples = [press_latency(page_server.url, session) for _ in range(rounds)]
            for index, press in ((0, "Gps"), (2, "Angle")):
                add_row("web page", f"press of \"{press}\" to last result vs its core work (us)",
                        [s[index] for s in samples], [s[index + 1] for s in samples], "us", None)
