#!/usr/bin/python3
"""The web page in headless Chromium, served from 127.0.0.1 with compression, as a user meets it:
the caption as the page's heading, the 28 components at their places with their texts, in the
document in the form's tab order, the focus at start and the Tab order, the keys that press a
button and those that do not, a press before the core is in, or after it failed to load, the
error and domain-error boxes with every field kept, the worked examples' digits, the decimal
separator of the browser's language, the one-step undo, no accessibility fault that axe-core
finds, nothing loaded from another host, and the page working again after a reload with the
server stopped.

usage: page_test.py SITE_DIRECTORY FORM.ui AXE.js [TEST...]
(TEST as unittest names one: KeyboardTest, KeyboardTest.test_arrow_keys_move_between_buttons)
"""

import json
import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources"))
from page_session import Browser, StaticServer  # noqa: E402
from read_form import read_form  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

SITE = None
FORM = None
AXE = None  # axe-core's script (axe.min.js)
GPS_INPUTS = ["Edit1", "Edit2", "Edit11", "Edit12"]
GPS_RESULTS = ["Edit3", "Edit4"]
TRIANGLE_INPUTS = ["Edit5", "Edit6", "Edit7"]
TRIANGLE_RESULTS = ["Edit8", "Edit9", "Edit10"]
TAB_ORDER = ["Button1", "Button2"] + [f"Edit{n}" for n in range(1, 13)]
BROWSERS = {}  # language -> the Browser that the test classes of that language share


def shared_browser(language):
    if language not in BROWSERS:
        BROWSERS[language] = Browser(language=language)
    return BROWSERS[language]


class PageTestCase(unittest.TestCase):
    """One server for the class, one browser for the classes of a language (each class's server
    is another origin, so nothing one keeps reaches another); each test loads the page afresh."""

    language = "en-US"

    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(SITE, compress=True).start()
        cls.driver = shared_browser(cls.language).driver

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.load()

    def load(self):
        self.driver.get(self.server.url)
        self.wait_until(lambda d: d.execute_script(
            "return document.documentElement.dataset.ready === 'true'"), "the core to load")
        # Counts the presses whose results have been written.
        self.js("window.varnoskWritten = 0; document.addEventListener('varnosk-written', "
                "() => { window.varnoskWritten += 1; })")
        self.written = 0

    def wait_until(self, condition, what, seconds=10):
        WebDriverWait(self.driver, seconds).until(condition, f"waited for {what}")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def focused(self):
        return self.js("return document.activeElement.id")

    def value(self, name):
        return self.js("return document.getElementById(arguments[0]).value", name)

    def values(self, names):
        return [self.value(name) for name in names]

    def set_values(self, names, texts):
        for name, text in zip(names, texts):
            self.js("document.getElementById(arguments[0]).value = arguments[1]", name, text)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def box_state(self):
        """Whether the message box is open, and how many boxes have been shown."""
        return self.js("const box = document.getElementById('messageBox');"
                       "return [box.open, Number(box.dataset.shown || 0)]")

    def box_open(self):
        return self.box_state()[0]

    def box_text(self):
        self.wait_until(lambda d: self.box_open(), "a message box")
        return self.js("return document.getElementById('messageText').textContent")

    def close_box(self):
        shown = self.box_state()[1]
        self.driver.find_element(By.ID, "messageOk").click()
        # Closed, or closed and the next box of the same press shown in its place.
        self.wait_until(lambda d: self.box_state() != [True, shown], "the box to close")

    def boxes(self):
        """The texts of the boxes that the press opens, each closed with OK in turn, until none
        follows within a second."""
        texts = []
        self.wait_until(lambda d: self.box_open(), "a message box")
        while self.box_open():
            texts.append(self.box_text())
            self.close_box()
            self.js("return new Promise((settled) => setTimeout(settled, 100))")
        return texts

    def press(self, button):
        self.written = self.js("return window.varnoskWritten")
        self.driver.find_element(By.ID, button).click()

    def wait_written(self):
        self.wait_until(lambda d: self.js("return window.varnoskWritten") > self.written,
                        "the results")


class LayoutTest(PageTestCase):
    def test_caption_in_the_title_and_the_caption_bar_as_the_heading(self):
        self.assertEqual(self.driver.title, "Varnosk V1.0")
        caption = self.driver.find_element(By.CSS_SELECTOR, ".window > .caption .caption-text")
        self.assertEqual(caption.text, "Varnosk V1.0")
        self.assertEqual(caption.tag_name, "h1")
        self.assertEqual(self.js("return document.querySelectorAll('h1').length"), 1)
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "main").accessible_name,
                         "Varnosk V1.0")

    def test_the_document_holds_the_form_in_its_tab_order(self):
        # What Tab meets without the page's script, and a screen reader's reading order: each
        # field after its label, and no tabindex that would reorder them.
        order = self.js("""
            return [...document.getElementById('Form1').children].map(
                (e) => [e.id, e.getAttribute('tabindex')]);""")
        self.assertEqual([tabindex for _, tabindex in order], [None] * 28)
        names = [name for name, _ in order]
        self.assertEqual([n for n in names if n.startswith(("Button", "Edit"))], TAB_ORDER)
        for component in read_form(FORM).components:
            if component.buddy:
                with self.subTest(component.name):
                    self.assertEqual(names.index(component.buddy),
                                     names.index(component.name) + 1)

    def test_every_component_at_its_place_with_its_text(self):
        form = read_form(FORM)
        self.assertEqual(len(form.components), 28)
        placed = self.js("""
            const form = document.getElementById('Form1').getBoundingClientRect();
            const found = {};
            for (const element of document.getElementById('Form1').children) {
                const r = element.getBoundingClientRect();
                found[element.id] = {
                    box: [r.left - form.left, r.top - form.top, r.width, r.height],
                    text: element.tagName === 'INPUT' ? element.value : element.textContent};
            }
            return found;""")
        self.assertEqual(sorted(placed), sorted(c.name for c in form.components))
        for component in form.components:
            with self.subTest(component.name):
                self.assertEqual(placed[component.name]["box"], list(component.bounds))
                if component.kind != "image":
                    self.assertEqual(placed[component.name]["text"], component.text)
        # A few places as the desktop window has them, whatever the description says.
        self.assertEqual(placed["Edit1"]["box"], [304, 8, 121, 21])
        self.assertEqual(placed["Button1"]["box"], [344, 200, 75, 25])
        self.assertEqual(placed["Label11"]["box"], [8, 104, 414, 13])
        self.assertEqual(placed["Label11"]["text"], "-" * 138)
        self.assertEqual(placed["Edit3"]["text"], "?")

    def test_the_diagram_is_shown_at_its_size_and_described(self):
        size = self.js("const i = document.getElementById('Image1');"
                       "return [i.complete, i.naturalWidth, i.naturalHeight, i.alt.length > 0]")
        self.assertEqual(size, [True, 133, 76, True])

    def test_the_page_brings_its_own_font(self):
        # Inside the page, in use before the form is laid out, and not fetched as a file.
        faces = self.js("return [...document.fonts].map((face) => [face.family, face.status])")
        self.assertEqual(faces, [["Varnosk Sans", "loaded"]])
        fetched = self.js("return performance.getEntriesByType('resource').map((r) => r.name)")
        self.assertEqual([name for name in fetched if "woff" in name or "ttf" in name], [])

    def test_labels_are_tied_to_their_fields(self):
        tied = self.js("""
            const found = {};
            for (const label of document.querySelectorAll('#Form1 label')) {
                found[label.id] = label.control ? label.control.id : null;
            }
            return found;""")
        form = read_form(FORM)
        expected = {c.name: c.buddy for c in form.components if c.buddy}
        self.assertEqual(tied, expected)
        self.assertEqual(len(tied), 12)

    def test_fields_take_text_of_any_length(self):
        long_text = "1" * 40000
        self.set_values(["Edit5"], [long_text])
        self.assertEqual(self.value("Edit5"), long_text)
        self.assertEqual(self.js("return document.getElementById('Edit5').maxLength"), -1)


class KeyboardTest(PageTestCase):
    def test_gps_has_the_focus_at_start_and_enter_presses_it(self):
        self.assertEqual(self.focused(), "Button1")
        self.press_enter_on_focus()
        self.assertEqual(self.values(GPS_RESULTS), ["1119.7950070891", "172.801392194187"])
        self.assertEqual(self.values(TRIANGLE_RESULTS), ["?", "?", "?"])

    def test_enter_before_the_core_has_loaded_waits_for_it(self):
        # The core's loader and the core itself each held back, in a browser that takes the page
        # as opened once it is parsed (the loader holds up its load event); each time from a
        # server of its own, so that no service worker has kept the core yet.
        with Browser(page_load_strategy="eager") as eager:
            for slow_file in ("/varnosk-core.js", "/varnosk-core.wasm"):
                with self.subTest(slow_file), StaticServer(SITE, delays={slow_file: 1}) as slow:
                    eager.driver.get(slow.url)
                    page = eager.driver.execute_script
                    self.assertNotEqual(page("return document.documentElement.dataset.ready"),
                                        "true")
                    self.assertEqual(page("return document.activeElement.id"), "Button1")
                    ActionChains(eager.driver).send_keys(Keys.ENTER).perform()
                    WebDriverWait(eager.driver, 20).until(
                        lambda d: page("return document.getElementById('Edit4').value") != "?",
                        "waited for the results")
                    self.assertEqual(page("return [Edit3.value, Edit4.value, messageBox.open]"),
                                     ["1119.7950070891", "172.801392194187", False])

    def test_a_core_that_failed_to_load_is_loaded_again_by_the_next_press(self):
        with StaticServer(SITE, missing={"/varnosk-core.wasm"}) as broken:
            self.driver.get(broken.url)
            self.assertTrue(self.box_text().startswith("The calculator could not start: "))
            self.close_box()
            self.assertEqual(self.focused(), "Button1")
            broken.missing.clear()
            self.keys(Keys.ENTER)
            self.wait_until(lambda d: self.value("Edit4") != "?", "the results", 20)
            self.assertEqual(self.values(GPS_RESULTS), ["1119.7950070891", "172.801392194187"])

    def press_enter_on_focus(self):
        self.written = self.js("return window.varnoskWritten")
        self.keys(Keys.ENTER)
        self.wait_written()

    def test_tab_goes_round_the_form_order_and_selects_a_field(self):
        seen = []
        for _ in TAB_ORDER:
            self.keys(Keys.TAB)
            seen.append(self.focused())
            if seen[-1].startswith("Edit"):
                selection = self.js("const e = document.activeElement;"
                                    "return [e.selectionStart, e.selectionEnd, e.value.length]")
                self.assertEqual(selection[:2], [0, selection[2]], seen[-1])
        self.assertEqual(seen, TAB_ORDER[1:] + TAB_ORDER[:1])
        backwards = []
        for _ in range(3):
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB) \
                .key_up(Keys.SHIFT).perform()
            backwards.append(self.focused())
        self.assertEqual(backwards, ["Edit12", "Edit11", "Edit10"])

    def test_arrow_keys_move_between_buttons(self):
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.focused(), "Button2")
        self.keys(Keys.ARROW_LEFT)
        self.assertEqual(self.focused(), "Button1")
        self.keys(Keys.ARROW_UP)
        self.assertEqual(self.focused(), "Edit12")

    def test_space_presses_the_focused_button(self):
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), "Button2")
        self.written = self.js("return window.varnoskWritten")
        self.keys(Keys.SPACE)
        self.wait_written()
        self.assertEqual(self.values(TRIANGLE_RESULTS),
                         ["38.650249457423", "116.030345875717", "53.9696541242827"])

    def test_enter_and_esc_in_a_field_press_nothing(self):
        self.driver.find_element(By.ID, "Edit7").click()
        self.keys(Keys.ENTER, Keys.ESCAPE)
        self.js("return new Promise((settled) => setTimeout(settled, 200))")
        self.assertFalse(self.box_open())
        self.assertEqual(self.values(TRIANGLE_RESULTS + GPS_RESULTS), ["?"] * 5)
        self.assertEqual(self.focused(), "Edit7")

    def test_one_step_undo_swaps_the_last_change(self):
        field = self.driver.find_element(By.ID, "Edit5")
        field.click()
        self.keys(Keys.END, "75")
        self.assertEqual(self.value("Edit5"), "20075")
        self.control("z")
        self.assertEqual(self.value("Edit5"), "200")
        # What was put back is selected; a second undo swaps back.
        self.assertEqual(self.js("const e = document.activeElement;"
                                 "return [e.selectionStart, e.selectionEnd]"), [3, 3])
        self.control("z")
        self.assertEqual(self.value("Edit5"), "20075")
        # No redo beyond the swap.
        self.control("y")
        self.assertEqual(self.value("Edit5"), "20075")
        # Deleting in one run is one change: two Backspaces come back with one undo.
        self.keys(Keys.END, Keys.BACKSPACE, Keys.BACKSPACE)
        self.assertEqual(self.value("Edit5"), "200")
        self.control("z")
        self.assertEqual(self.value("Edit5"), "20075")
        # A text the program writes leaves nothing to undo.
        self.press("Button2")
        self.wait_written()
        self.driver.find_element(By.ID, "Edit8").click()
        self.control("z")
        self.assertEqual(self.value("Edit8"), "19897.7591544621")

    def control(self, key):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL) \
            .perform()


class CommandTest(PageTestCase):
    def test_worked_examples(self):
        rows = [
            ("Button1", GPS_INPUTS, ["22.5246", "113.92195167", "22.53458", "113.920587"],
             GPS_RESULTS, ["1119.7950070891", "352.801392194187"]),
            ("Button1", GPS_INPUTS, ["22.5", "113.9", "22.5", "113.9"], GPS_RESULTS, ["0", "90"]),
            ("Button2", TRIANGLE_INPUTS, ["200", "180", "60"], TRIANGLE_RESULTS,
             ["190.78784028339", "65.2087191028549", "54.7912808971447"]),
            ("Button2", TRIANGLE_INPUTS, ["100", "99.7", "4"], TRIANGLE_RESULTS,
             ["6.97587541596786", "89.5367169057047", "85.5367169057046"]),
            ("Button2", TRIANGLE_INPUTS, ["-200", "180", "10"], TRIANGLE_RESULTS,
             ["378.557998484881", "174.736173908027", "-4.73617390802684"]),
            ("Button2", TRIANGLE_INPUTS, [" 200 ", "180", " 10"], TRIANGLE_RESULTS,
             ["38.650249457423", "116.030345875717", "53.9696541242827"]),
            ("Button2", TRIANGLE_INPUTS, ["1E-100", "1E-100", "10"], TRIANGLE_RESULTS,
             ["1.74311485495317E-101", "180", "0"]),
        ]
        for button, inputs, texts, results, expected in rows:
            with self.subTest(texts=texts):
                self.set_values(inputs, texts)
                self.press(button)
                self.wait_written()
                self.assertEqual(self.values(results), expected)
                self.assertEqual(self.values(inputs), texts)

    def test_a_text_that_is_no_number_opens_the_error_box_and_keeps_every_field(self):
        self.set_values(GPS_INPUTS, ["22.5", "abc", "x", "1"])
        self.set_values(GPS_RESULTS, ["typed", ""])
        self.press("Button1")
        box = self.driver.find_element(By.ID, "messageBox")
        self.assertEqual(box.get_attribute("role"), "alertdialog")
        self.assertEqual(self.js("return document.getElementById('messageCaption').textContent"),
                         "varnosk")
        self.assertEqual(self.boxes(), ["'abc' is not a valid floating point value."])
        self.assertEqual(self.values(GPS_INPUTS), ["22.5", "abc", "x", "1"])
        self.assertEqual(self.values(GPS_RESULTS), ["typed", ""])
        # The page goes on working.
        self.set_values(GPS_INPUTS, ["22.53458", "113.920587", "22.5246", "113.92195167"])
        self.press("Button1")
        self.wait_written()
        self.assertEqual(self.values(GPS_RESULTS), ["1119.7950070891", "172.801392194187"])

    def test_faults_show_their_messages(self):
        rows = [
            (["1E400", "180", "10"], ["Floating point overflow."]),
            (["0", "180", "10"], ["Invalid floating point operation."]),
            (["2.9", "3.3", "90"], ["asin: DOMAIN error", "Invalid floating point operation."]),
            (["200", "180", "6e17"], ["asin: DOMAIN error"] * 3 +
             ["Invalid floating point operation."]),
        ]
        for texts, messages in rows:
            with self.subTest(texts=texts):
                self.set_values(TRIANGLE_INPUTS, texts)
                self.press("Button2")
                self.assertEqual(self.boxes(), messages)
                self.assertEqual(self.values(TRIANGLE_RESULTS), ["?", "?", "?"])
                self.assertEqual(self.values(TRIANGLE_INPUTS), texts)

    def test_a_domain_error_box_comes_first_and_the_press_goes_on(self):
        self.set_values(GPS_INPUTS, ["6e17", "0", "6e17", "1"])
        self.press("Button1")
        self.assertEqual(self.box_text(), "asin: DOMAIN error")
        self.assertEqual(self.values(GPS_RESULTS), ["?", "?"])  # written after the box closes
        self.close_box()
        self.wait_written()
        self.assertEqual(self.values(GPS_RESULTS), ["NAN", "90"])

    def test_a_box_keeps_the_focus_and_gives_it_back(self):
        self.set_values(TRIANGLE_INPUTS, ["x", "1", "1"])
        self.driver.find_element(By.ID, "Edit6").click()
        self.js("document.getElementById('Button2').click()")
        self.box_text()
        self.assertEqual(self.focused(), "messageOk")
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), "messageOk")
        self.keys(Keys.ENTER)
        self.wait_until(lambda d: not self.box_open(), "the box to close")
        self.assertEqual(self.focused(), "Edit6")


class AccessibilityTest(PageTestCase):
    def axe_violations(self):
        """What axe-core finds on the page as it stands, with its default rules (WCAG 2 A and AA
        and its best practices): each rule broken, with the elements that break it."""
        self.driver.set_script_timeout(60)
        if not self.js("return typeof axe === 'object'"):
            self.js(AXE)
        found = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document).then(
                (results) => done(results.violations.map((v) => [v.id, v.impact,
                    v.nodes.map((node) => node.target.join(' '))])),
                (error) => done(String(error)));""")
        self.assertIsInstance(found, list, found)
        return found

    def test_axe_finds_nothing_at_start_after_a_press_and_with_a_box_open(self):
        self.assertEqual(self.axe_violations(), [])
        self.press("Button1")
        self.wait_written()
        self.assertEqual(self.axe_violations(), [])
        self.set_values(TRIANGLE_INPUTS, ["2.9", "3.3", "90"])
        self.press("Button2")
        self.assertEqual(self.box_text(), "asin: DOMAIN error")
        self.assertEqual(self.axe_violations(), [])


class CommaLanguageTest(PageTestCase):
    language = "de-DE"

    def test_the_browser_languages_separator_both_ways(self):
        self.press("Button1")
        self.assertEqual(self.boxes(), ["'22.53458' is not a valid floating point value."])
        self.set_values(GPS_INPUTS, ["22,53458", "113,920587", "22,5246", "113,92195167"])
        self.press("Button1")
        self.wait_written()
        self.assertEqual(self.values(GPS_RESULTS), ["1119,7950070891", "172,801392194187"])


class OfflineTest(PageTestCase):
    def test_nothing_comes_from_another_host(self):
        origin = self.server.url.rstrip("/")
        self.press("Button1")
        self.wait_written()
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            # Every request of the page and of its service worker, not those of the browser's
            # own pages.
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL", "").startswith(origin + "/"):
                urls.append(message["params"]["request"]["url"])
        self.assertTrue(urls)
        others = [url for url in urls if not url.startswith(origin + "/")
                  and not url.startswith("data:")]
        self.assertEqual(others, [])

    def test_the_page_opens_and_computes_after_the_server_has_stopped(self):
        self.wait_until(lambda d: self.js("return !!navigator.serviceWorker.controller"),
                        "the service worker to take the page", 20)
        self.server.stop()
        try:
            self.load()
            self.assertEqual(self.driver.title, "Varnosk V1.0")
            self.set_values(TRIANGLE_INPUTS, ["3", "4", "90"])
            self.press("Button2")
            self.wait_written()
            self.assertEqual(self.values(TRIANGLE_RESULTS),
                             ["5.00000000000001", "36.8698976458439", "53.1301023541557"])
        finally:
            self.server.start()

    def test_a_browser_can_install_it(self):
        self.wait_until(lambda d: self.js("return !!navigator.serviceWorker.controller"),
                        "the service worker to take the page", 20)
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])


def main():
    global SITE, FORM, AXE
    if len(sys.argv) < 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    SITE, FORM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(sys.argv[3]) as axe:
        AXE = axe.read()
    module = sys.modules[__name__]
    loader = unittest.defaultTestLoader
    suite = (loader.loadTestsFromNames(sys.argv[4:], module) if len(sys.argv) > 4
             else loader.loadTestsFromModule(module))
    try:
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        for browser in BROWSERS.values():
            browser.close()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
