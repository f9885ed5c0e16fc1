// The page's behaviour: the desktop window's keyboard, its message boxes, its one-step undo and
// its decimal separator, around the core compiled to WebAssembly (varnosk-core.js), which does
// every press: operand texts in, result texts or the error box's text out.
//
// The form paints without the core: the core is fetched once the first frame is drawn, or at
// once by a press that comes before that, and a press waits for it. The service worker starts
// only when the page and the core are in.
//
// A press reads the texts of the tool's operand fields in reading order and hands them to the
// core. Its domain-error reports are shown first, one box after the other, as the desktop shows
// them while it computes; then either the error box, or the result texts, each written into its
// field only when it differs from what the field shows. A failed press changes no field.
"use strict";

(() => {
    const form = document.getElementById("Form1");
    const messageBox = document.getElementById("messageBox");
    const messageText = document.getElementById("messageText");
    const messageOk = document.getElementById("messageOk");

    // Components that take the focus, in the form's tab order, which is the document's.
    const tabOrder = [...form.querySelectorAll("button, input")];

    // ---------------------------------------------------------------------------------------
    // The decimal separator: the browser language's, as the desktop takes the system's; "."
    // where that is more than one character or not ASCII. The browser's first number format
    // takes tens of milliseconds to make, so it is read when the page is idle once the core is
    // in (or by a press that comes first), and neither the first paint nor a press waits for it.

    let separator = null;

    function decimalSeparator() {
        if (separator === null) {
            try {
                const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
                const decimal = parts.find((part) => part.type === "decimal");
                const ok = decimal && decimal.value.length === 1 &&
                    decimal.value.charCodeAt(0) < 128;
                separator = ok ? decimal.value : ".";
            } catch (error) {
                separator = ".";
            }
        }
        return separator;
    }
    window.addEventListener("languagechange", () => {
        separator = null;
    });

    // ---------------------------------------------------------------------------------------
    // Message boxes: modal, one at a time, each closed by its OK button (or Enter, Space, Esc).

    let boxes = Promise.resolve();

    function showBox(text) {
        boxes = boxes.then(() => new Promise((closed) => {
            const focused = document.activeElement;
            messageText.textContent = text;
            messageBox.addEventListener("close", () => {
                if (focused && focused.focus) {
                    focused.focus();
                }
                closed();
            }, {once: true});
            messageBox.dataset.shown = Number(messageBox.dataset.shown || 0) + 1;
            messageBox.showModal();
            messageOk.focus();
        }));
        return boxes;
    }

    messageOk.addEventListener("click", () => messageBox.close());

    // ---------------------------------------------------------------------------------------
    // The core.

    const encoder = new TextEncoder();
    let core = null;  // the core loading or loaded: {module, tools}

    function loadScript(source) {
        return new Promise((loaded, failed) => {
            const script = document.createElement("script");
            script.src = source;
            script.addEventListener("load", loaded);
            script.addEventListener("error", () => failed(new Error(source + " did not load")));
            document.head.append(script);
        });
    }

    // Starts loading the core unless it is loading or loaded. A failure is shown once, and the
    // next press tries again.
    function loadCore() {
        if (core === null) {
            const script = typeof createVarnoskCore === "function"
                ? Promise.resolve() : loadScript("varnosk-core.js");
            core = script.then(() => createVarnoskCore()).then((module) => {
                const tools = JSON.parse(module.UTF8ToString(module._varnosk_tools()));
                return {module, tools};
            });
            core.then(() => {
                document.documentElement.dataset.ready = "true";
            }, (error) => {
                core = null;
                showBox("The calculator could not start: " + error);
            });
        }
        return core;
    }

    // Runs `work` once the next frame has been drawn; a hidden page draws none, so at once.
    function afterNextPaint(work) {
        if (document.visibilityState === "hidden") {
            work();
        } else {
            requestAnimationFrame(() => setTimeout(work, 0));
        }
    }

    // Settles when the first loading of the core has, whether it worked or not.
    const coreTried = new Promise((settled) => {
        afterNextPaint(() => loadCore().then(settled, settled));
    });
    coreTried.then(() => {
        if ("requestIdleCallback" in window) {
            requestIdleCallback(decimalSeparator, {timeout: 2000});
        } else {
            setTimeout(decimalSeparator, 0);
        }
    });

    function press(module, index, texts) {
        const bytes = texts.map((text) => encoder.encode(text));
        const total = bytes.reduce((sum, b) => sum + b.length, 0);
        const textsAt = module._malloc(Math.max(total, 1));
        const lengthsAt = module._malloc(4 * bytes.length);
        try {
            let at = textsAt;
            bytes.forEach((b, k) => {
                module.HEAPU8.set(b, at);
                module.HEAP32[(lengthsAt >> 2) + k] = b.length;
                at += b.length;
            });
            const answer = module._varnosk_press(index, textsAt, lengthsAt, bytes.length,
                                                 decimalSeparator().charCodeAt(0));
            return JSON.parse(module.UTF8ToString(answer));
        } finally {
            module._free(textsAt);
            module._free(lengthsAt);
        }
    }

    function writeField(field, text) {
        if (field.value === text) {
            return;  // caret, selection and undo step stay as they are
        }
        field.value = text;
        field.setSelectionRange(0, 0);
        field.scrollLeft = 0;
        undoSteps.delete(field);
    }

    // A press before the core has loaded waits for it; one while it fails to load does nothing
    // more than the box that says so.
    async function pressButton(button) {
        let loaded;
        try {
            loaded = await loadCore();
        } catch (error) {
            return;
        }
        const {module, tools} = loaded;
        // The button names its tool and the tool's fields (resources/Unit1.binding); the core
        // numbers its tools.
        const index = tools.findIndex((tool) => tool.name === button.dataset.tool);
        if (index < 0) {
            return;
        }
        const tool = tools[index];
        const fieldsOf = (names) => names.split(" ").map((name) => document.getElementById(name));
        const texts = fieldsOf(button.dataset.operands).map((field) => field.value);
        const outcome = press(module, index, texts);
        for (const report of outcome.reports) {
            await showBox(report);
        }
        if (outcome.error !== undefined) {
            await showBox(outcome.error);
            return;
        }
        fieldsOf(button.dataset.results).forEach((field, k) => {
            writeField(field, outcome.results[k]);
        });
        // For whoever watches the page (its tests and benchmarks): the results are written.
        document.dispatchEvent(new CustomEvent("varnosk-written", {detail: tool.name}));
    }

    for (const button of form.querySelectorAll("button")) {
        button.addEventListener("click", () => {
            if (!messageBox.open) {
                pressButton(button);
            }
        });
    }

    // ---------------------------------------------------------------------------------------
    // The keyboard: Tab and Shift+Tab go round the tab order, a field reached so has its whole
    // text selected; the arrow keys move on from a button; Enter and Space press the focused
    // button (the browser does that), and in a field Enter and Esc press nothing.

    function focusByKeyboard(component) {
        component.focus();
        if (component.tagName === "INPUT") {
            component.select();
        }
    }

    function neighbour(from, backwards) {
        const count = tabOrder.length;
        const position = tabOrder.indexOf(from);
        const start = position < 0 ? (backwards ? count : -1) : position;
        for (let step = 1; step <= count; ++step) {
            const candidate = tabOrder[(((start + (backwards ? -step : step)) % count) + count) % count];
            if (!candidate.disabled) {
                return candidate;
            }
        }
        return null;
    }

    const arrows = {ArrowLeft: true, ArrowUp: true, ArrowRight: false, ArrowDown: false};

    document.addEventListener("keydown", (event) => {
        if (messageBox.open) {
            if (event.key === "Tab") {
                event.preventDefault();  // the box's one button keeps the focus
            }
            return;
        }
        const focused = document.activeElement;
        if (event.key === "Tab") {
            event.preventDefault();
            if (!event.ctrlKey && !event.altKey && !event.metaKey) {
                const next = neighbour(focused, event.shiftKey);
                if (next) {
                    focusByKeyboard(next);
                }
            }
        } else if (event.key in arrows && focused && focused.tagName === "BUTTON" &&
                   form.contains(focused)) {
            event.preventDefault();
            const next = neighbour(focused, arrows[event.key]);
            if (next) {
                focusByKeyboard(next);
            }
        }
    });

    // ---------------------------------------------------------------------------------------
    // One-step undo, as the desktop's edit field has it. The field remembers its last change:
    // where it happened, the text it took away and how many characters it put there. Typing in
    // one run, or deleting in one run, is one change. Undo puts the text back, selects it and
    // remembers that as the change, so a second undo swaps back; there is no redo. A text that
    // the program writes forgets the change.

    const undoSteps = new WeakMap();  // field -> {start, removed, insertedLength}
    const before = new WeakMap();     // field -> its state just before the edit under way

    // The change that turned `old` into `now`: the selection replaced, or text put in at the
    // caret, where the two texts agree with that; otherwise the shortest change that explains
    // them, placed at the caret where a run of repeats leaves more than one place.
    function changeBetween(old, now, selectionStart, selectionEnd, caretAfter) {
        const from = selectionStart;
        const to = selectionEnd;
        const tail = old.length - to;
        if (now.length >= from + tail && now.slice(0, from) === old.slice(0, from) &&
            now.slice(now.length - tail) === old.slice(to)) {
            return {start: from, removed: old.slice(from, to), insertedLength: now.length - from - tail};
        }
        const shorter = Math.min(old.length, now.length);
        let prefix = 0;
        while (prefix < shorter && old[prefix] === now[prefix]) {
            ++prefix;
        }
        let suffix = 0;
        while (suffix < shorter - prefix &&
               old[old.length - 1 - suffix] === now[now.length - 1 - suffix]) {
            ++suffix;
        }
        const removedLength = old.length - prefix - suffix;
        const insertedLength = now.length - prefix - suffix;
        let start = prefix;
        if (removedLength === 0 || insertedLength === 0) {
            const longer = removedLength === 0 ? now : old;
            const length = removedLength + insertedLength;
            const wanted = removedLength === 0 ? caretAfter - insertedLength : caretAfter;
            while (start > wanted && start > 0 && longer[start - 1] === longer[start - 1 + length]) {
                --start;
            }
        }
        return {start, removed: old.slice(start, start + removedLength), insertedLength};
    }

    // Joins `change` to the remembered step where it carries on from it, or starts anew.
    function record(field, change) {
        const step = undoSteps.get(field) || {start: 0, removed: "", insertedLength: 0};
        if (change.removed.length > 0) {
            const deleting = step.insertedLength === 0 && step.removed.length > 0;
            const end = change.start + change.removed.length;
            if (deleting && change.start === step.start) {
                step.removed += change.removed;  // on to the right, as Delete does
            } else if (deleting && end === step.start) {
                step.removed = change.removed + step.removed;  // on to the left, as Backspace
                step.start = change.start;
            } else {
                step.removed = change.removed;
                step.start = change.start;
            }
            step.insertedLength = 0;
        }
        if (change.insertedLength > 0) {
            const carriesOn = change.start === step.start ||
                (step.insertedLength > 0 && change.start === step.start + step.insertedLength);
            if (carriesOn) {
                step.insertedLength += change.insertedLength;
            } else {
                step.start = change.start;
                step.removed = "";
                step.insertedLength = change.insertedLength;
            }
        }
        undoSteps.set(field, step);
    }

    function undo(field) {
        const step = undoSteps.get(field);
        if (!step || (step.removed.length === 0 && step.insertedLength === 0)) {
            return;
        }
        const text = field.value;
        const inserted = text.slice(step.start, step.start + step.insertedLength);
        field.value = text.slice(0, step.start) + step.removed +
            text.slice(step.start + step.insertedLength);
        field.setSelectionRange(step.start, step.start + step.removed.length);
        undoSteps.set(field, {start: step.start, removed: inserted,
                              insertedLength: step.removed.length});
    }

    for (const field of form.querySelectorAll("input")) {
        field.addEventListener("beforeinput", (event) => {
            if (event.inputType === "historyUndo" || event.inputType === "historyRedo") {
                event.preventDefault();
                if (event.inputType === "historyUndo") {
                    undo(field);
                }
                return;
            }
            before.set(field, {text: field.value, start: field.selectionStart,
                               end: field.selectionEnd});
        });
        field.addEventListener("input", () => {
            const old = before.get(field);
            if (old) {
                record(field, changeBetween(old.text, field.value, old.start, old.end,
                                            field.selectionStart));
                before.delete(field);
            }
        });
        field.addEventListener("keydown", (event) => {
            const key = event.key.toLowerCase();
            if ((event.ctrlKey || event.metaKey) && !event.altKey && (key === "z" || key === "y")) {
                event.preventDefault();
                if (key === "z" && !event.shiftKey) {
                    undo(field);
                }
            }
        });
    }

    // ---------------------------------------------------------------------------------------
    // Offline: once loaded, the page and everything it loads come from the service worker's
    // cache when there is no server. The worker is started when the page has loaded and the core
    // is in, so that its start and its fetching of every file do not hold up either.

    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        const pageLoaded = document.readyState === "complete" ? Promise.resolve()
            : new Promise((loaded) => window.addEventListener("load", loaded, {once: true}));
        Promise.all([pageLoaded, coreTried]).then(() => {
            navigator.serviceWorker.register("service-worker.js").catch(() => {});
        });
    }
})();
