#!/usr/bin/python3
"""Makes docs/varnosk-web.png: the web page in headless Chromium after "Gps" and "Angle".

usage: docs/make-web-screenshot.py [BUILD_DIR]

BUILD_DIR is a build of the web preset (default build/web, configured and built first when no
directory is given). The page is served from 127.0.0.1 as the tests serve it, both buttons are
pressed with the keyboard (Enter on "Gps", which has the focus at start, then Tab and Space on
"Angle"), and the window, caption bar included, is taken as Chromium draws it.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUTPUT = os.path.join(HERE, "varnosk-web.png")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from page_session import Browser, StaticServer  # noqa: E402


def build():
    subprocess.run(["cmake", "--preset", "web"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "web", "--target", "varnosk_site"], cwd=ROOT,
                   check=True)
    return os.path.join(ROOT, "build", "web")


WAIT_FOR_RESULT = """
const [field, done] = [arguments[0], arguments[arguments.length - 1]];
const look = () => document.getElementById(field).value !== '?' ? done() : setTimeout(look, 20);
look();
"""


def main(argv):
    build_dir = os.path.abspath(argv[1]) if len(argv) > 1 else build()
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    with StaticServer(os.path.join(build_dir, "site")) as server, \
            Browser(width=560, height=600) as browser:
        driver = browser.driver
        driver.get(server.url)
        driver.execute_script("return new Promise((ready) => { const look = () => "
                              "document.documentElement.dataset.ready ? ready() : "
                              "setTimeout(look, 20); look(); })")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        driver.execute_async_script(WAIT_FOR_RESULT, "Edit4")
        ActionChains(driver).send_keys(Keys.TAB, Keys.SPACE).perform()
        driver.execute_async_script(WAIT_FOR_RESULT, "Edit10")
        driver.execute_script("return document.fonts.ready.then(() => true)")
        driver.find_element(By.CSS_SELECTOR, "main.window").screenshot(OUTPUT)
    print(OUTPUT)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
