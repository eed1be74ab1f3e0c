// LUMIVANT's page as an app, in headless chromium, as a user meets it: on a phone and by touch,
// with the clipboard, by keyboard alone, installed and offline, with printouts that stay, and
// for those who use a screen reader or ask for less motion. The screens and printouts it must
// give are the terminal program's and the native program's.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

import {
  AssertPrintout, LaunchBrowser, NativeOutput, PageSession, Serve, TerminalScreens, Trimmed, kRoot,
} from "./page_session.mjs";

let server;
let browser;

before(async () => {
  server = await Serve();
  browser = await LaunchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true };
const kPhoneSideways = { width: 844, height: 390, isMobile: true, hasTouch: true };
const kDesktop = { width: 1280, height: 800 };
const kFocalPrompt = "Enter Focal Length of Lens in Milimeters:";

// A page at the main menu (or as `at` says), in a viewport of its own; nothing failed in it.
async function WithPage(body, { viewport, at = "menu", before: prepare } = {}) {
  const session = await PageSession.Open(browser, server.url + "index.html", {
    before: async (page) => {
      if (viewport) await page.setViewport(viewport);
      if (prepare) await prepare(page);
    },
  });
  try {
    if (at === "menu") await session.toMainMenu();
    await body(session);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
}

// The width of one cell of a row of text (the console's row `row`, or a printout's first line),
// from the text's own layout, and where the row stands.
function CellOf(selector) {
  const element = document.querySelector(selector);
  let probe = null;
  if (element.tagName === "PRE") {
    probe = document.createElement("span");
    probe.textContent = "M".repeat(80);
    element.append(probe);
  }
  const range = document.createRange();
  range.setStart((probe || element).firstChild, 0);
  range.setEnd((probe || element).firstChild, 80);
  const box = range.getBoundingClientRect();
  if (probe) probe.remove();
  return { cell: box.width / 80, left: box.left, right: box.right };
}

// Where the `index`-th character of `text` on the console stands, its middle.
async function PlaceOf(session, text, offset = 1) {
  return session.page.evaluate((wanted, shift) => {
    for (const row of document.getElementById("screen").children) {
      const at = row.textContent.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(row.firstChild, at + shift);
      range.setEnd(row.firstChild, at + shift + 1);
      const box = range.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }
    return null;
  }, text, offset);
}

test("on a phone every cell is 7 px wide or more, upright and sideways, and the view follows the cursor", async () => {
  for (const viewport of [kPhone, kPhoneSideways]) {
    await WithPage(async (session) => {
      const menu = await session.page.evaluate(CellOf, "#screen > div:nth-child(10)");
      assert.ok(menu.cell >= 7, `${viewport.width} x ${viewport.height}: a cell of ${menu.cell} px`);
      if (viewport === kPhoneSideways) {
        assert.ok(menu.left >= 0 && menu.right <= viewport.width, "a whole row in view: " + JSON.stringify(menu));
      }
      // Upright the console is wider than the screen: the cursor at the end of a long prompt
      // is in view.
      await session.type("d50");
      await session.untilText(kFocalPrompt + " 50");
      const cursor = await session.page.$eval("#cursor", (element) => element.getBoundingClientRect().toJSON());
      assert.ok(cursor.left >= 0 && cursor.right <= viewport.width, "the cursor in view: " + JSON.stringify(cursor));
      await session.type("\r1.8\r22\r120\rp");
      await session.until(() => window.lumivant.printouts().length === 1);
      const printout = await session.page.evaluate(CellOf, ".printout pre");
      assert.ok(printout.cell >= 7, "a printout's cell of " + printout.cell + " px");
      // A count of printouts says that it is there.
      assert.equal(await session.page.$eval("#printout-count", (element) => element.textContent), "1 printout");
    }, { viewport });
  }
});

test("on a desktop the first printout leaves the console its size", async () => {
  await WithPage(async (session) => {
    const width = () => session.page.$eval("#console", (element) => element.getBoundingClientRect().width);
    const before = await width();
    await session.type("cmain\r80\r100\rp");
    await session.until(() => window.lumivant.printouts().length === 1);
    const after = await width();
    assert.ok(after >= 0.95 * before, `the console from ${before} to ${after} px`);
  }, { viewport: kDesktop });
});

test("a tap on a menu line chooses it as its key does, and a tap on a press any key screen is a key", async () => {
  const terminal = TerminalScreens([{ name: "d", keys: [" ", "d"] }]);
  await WithPage(async (session) => {
    // The title picture, then the notice screen: a tap on each.
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    const title = await (await session.page.$("#picture")).boundingBox();
    await session.page.touchscreen.tap(title.x + title.width / 2, title.y + title.height / 2);
    await session.untilText("press any key");
    const notice = await PlaceOf(session, "press any key");
    // Beside the text: a tap anywhere on such a screen.
    await session.page.touchscreen.tap(notice.x, notice.y - 40);
    await session.untilText("Main Menu");
    const depth = await PlaceOf(session, "(D)epth of field charting", 5);
    await session.page.touchscreen.tap(depth.x, depth.y);
    const mismatch = await session.untilScreen(terminal.d.rows.map((row) => row.trimEnd()));
    assert.equal(mismatch, null, JSON.stringify(mismatch));
    await session.type("50\r1.8\r22\r120\r");
    await session.untilText("(P)rint out above chart");
    const print = await PlaceOf(session, "(P)rint out above chart", 3);
    await session.page.touchscreen.tap(print.x, print.y);
    await AssertPrintout(session, 1, NativeOutput("dof", "50", "1.8", "22", "120", "--crlf"));
    const back = await PlaceOf(session, "(R)eturn to main menu", 10);
    await session.page.touchscreen.tap(back.x, back.y);
    await session.untilText("Main Menu");
  }, { viewport: kPhoneSideways, at: "start" });
});

test("on a touch screen a key bar offers the keys a phone's keyboard lacks", async () => {
  await WithPage(async (session) => {
    const bar = await session.page.$$eval("#key-bar button", (buttons) => buttons.map((button) => {
      const box = button.getBoundingClientRect();
      return { width: box.width, height: box.height, shown: box.width > 0 };
    }));
    // Found by their accessible names, as a screen reader names them.
    for (const name of ["Enter", "Escape", "Backspace", "Left", "Right"]) {
      const button = await session.page.$(`aria/${name}[role="button"]`);
      assert.ok(button, "a key named " + name);
      const box = await button.boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, name + ": " + JSON.stringify(box));
    }
    for (const button of bar.filter((key) => key.shown)) {
      assert.ok(button.width >= 44 && button.height >= 44, JSON.stringify(button));
    }
    // At a number prompt: the signs a numeric keyboard lacks, and the bar's keys as keys.
    await session.type("d");
    await session.untilText(kFocalPrompt);
    const press = (name) => session.page.evaluate((wanted) => {
      [...document.querySelectorAll("#key-bar button")]
          .find((button) => (button.getAttribute("aria-label") || button.textContent) === wanted).click();
    }, name);
    for (const name of ["Minus", "E"]) await press(name);
    await session.type("12");
    for (const name of ["Left", "Left", "Backspace", "Right"]) await press(name);
    // "-E12" with the E taken out.
    await session.untilText(kFocalPrompt + " -12");
    await press("Enter");
    await session.untilText("Enter Maximum (widest) Aperture of Lens:");
  }, { viewport: kPhone });
});

test("the text area asks for a numeric keyboard at a number prompt and for letters at a text prompt", async () => {
  await WithPage(async (session) => {
    const keys = () => session.page.$eval("#keys", (element) => ({
      inputMode: element.inputMode, enterKeyHint: element.enterKeyHint }));
    await session.type("d");
    await session.untilText(kFocalPrompt);
    assert.deepEqual(await keys(), { inputMode: "decimal", enterKeyHint: "done" });
    await session.press("Escape");
    await session.type("50\r1.8\r22\r120\rr");
    await session.untilText("Main Menu");
    await session.type("g");
    await session.untilText("Enter a verbal description of your flash:");
    assert.deepEqual(await keys(), { inputMode: "text", enterKeyHint: "done" });
  });
});

test("text selected with the mouse is copied, and the clipboard's lines are pasted as keys", async () => {
  await WithPage(async (session) => {
    await session.context.overridePermissions(server.url.slice(0, -1),
                                              ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await session.toMainMenu();
    // A drag from the M of "Main Menu" to the end of the row below's "(D)epth of field charting".
    const from = await PlaceOf(session, "Main Menu", 0);
    const to = await PlaceOf(session, "(D)epth of field charting", 24);
    await session.page.mouse.move(from.x - 3, from.y);
    await session.page.mouse.down();
    await session.page.mouse.move(to.x + 3, to.y, { steps: 5 });
    await session.page.mouse.up();
    // Ctrl+C copies the selection, and does not end the program.
    await session.press("Control+c");
    const read = () => session.page.evaluate(() => navigator.clipboard.readText());
    assert.equal(await read(), "Main Menu\n\n" + " ".repeat(28) + "(D)epth of field charting");
    assert.equal(await session.ended(), null);
    await session.page.evaluate(() => navigator.clipboard.writeText(""));
    await session.page.keyboard.down("Control");
    await session.page.keyboard.down("Shift");
    await session.page.keyboard.press("KeyC");
    await session.page.keyboard.up("Shift");
    await session.page.keyboard.up("Control");
    assert.match(await read(), /^Main Menu\n/);
    // The lines of a paste, each ended by Enter: the chart for them.
    await session.type("d");
    await session.untilText(kFocalPrompt);
    await session.page.evaluate(() => navigator.clipboard.writeText("50\r\n1.8\n22\n120\n"));
    await session.page.keyboard.down("Control");
    await session.page.keyboard.press("v", { commands: ["paste"] });
    await session.page.keyboard.up("Control");
    await session.untilText("(P)rint out above chart");
    assert.ok(Trimmed(await session.rows()).some((row) => row.includes("LENS = 50 MILLIMETERS")));
    // Copy screen: the 25 rows without their padding.
    await session.page.click("#copy-screen");
    const screen = Trimmed(await session.rows()).join("\n");
    await session.until((value) => navigator.clipboard.readText().then((text) => text === value), screen);
  }, { at: "none" });
});

test("Shift+Tab leaves the console, Tab reaches Download with focus seen, and a key after a click outside reaches the program", async () => {
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\rp");
    await session.until(() => window.lumivant.printouts().length === 1);
    await session.press("Shift+Tab");
    const focused = () => session.page.evaluate(() => {
      const element = document.activeElement;
      return { id: element.id, name: element.getAttribute("aria-label") || element.textContent,
               outline: getComputedStyle(element).outlineStyle };
    });
    let now = await focused();
    assert.notEqual(now.id, "keys");
    for (let presses = 0; presses < 10 && now.name !== "Download"; ++presses) {
      assert.notEqual(now.id, "keys", "Tab went back into the console");
      assert.notEqual(now.outline, "none", "no focus seen on " + now.name);
      await session.press("Tab");
      now = await focused();
    }
    assert.equal(now.name, "Download");
    assert.notEqual(now.outline, "none");
    // A click on the page's margin, then a key: the program's.
    await session.page.mouse.click(2, 790);
    await session.type("r");
    await session.untilText("Main Menu");
  }, { viewport: kDesktop });
});

// clang-format off
const kBrowserKeys = ["F1", "F5", "F12", "Control+l", "Control+g", "Alt+d", "Control+Tab", "Control+Shift+KeyK"];
// clang-format on

test("the keys the program has no use for are the browser's: not one is taken from it", async () => {
  await WithPage(async (session) => {
    await session.page.evaluate(() => {
      window.prevented = {};
      window.addEventListener("keydown", (event) => {
        window.prevented[event.code] = event.defaultPrevented;
      });
    });
    const prevented = async (chord) => {
      await session.press(chord);
      const code = chord.split("+").pop();
      return session.page.evaluate((key) => {
        const found = Object.entries(window.prevented).find(([name]) => name.toLowerCase().endsWith(key.toLowerCase()));
        return found ? found[1] : "not seen";
      }, code);
    };
    for (const screen of ["menu", "prompt"]) {
      if (screen === "prompt") {
        await session.type("d");
        await session.untilText(kFocalPrompt);
      }
      for (const chord of kBrowserKeys) assert.equal(await prevented(chord), false, screen + ": " + chord);
      // The program's own keys are taken.
      assert.equal(await prevented("Control+k"), true, screen + ": Ctrl+K");
    }
    assert.equal(await session.ended(), null);
  });
});

test("the page is installable: its manifest and icons", async () => {
  // Not in a context of its own, which is a private window: no browser installs from those.
  const page = await browser.defaultBrowserContext().newPage();
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.lumivant && window.lumivant.mode() === "graphics");
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    // The manifest as the browser read it, and as written (with each icon's purpose).
    const { manifest, data, errors } = await client.send("Page.getAppManifest");
    await client.detach();
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, "LUMIVANT");
    assert.equal(manifest.display, "kStandalone");
    assert.equal(manifest.startUrl, server.url + "index.html");
    const icons = JSON.parse(data).icons.map((icon) => icon.sizes + " " + icon.purpose);
    assert.deepEqual(icons, ["192x192 any", "512x512 any", "512x512 maskable"]);
    const head = await page.evaluate(() => ({
      icon: !!document.querySelector("link[rel=icon]"), apple: !!document.querySelector("link[rel=apple-touch-icon]"),
      theme: document.querySelector("meta[name=theme-color]").content,
      description: document.querySelector("meta[name=description]").content.length > 0,
    }));
    assert.deepEqual(head, { icon: true, apple: true, theme: "#101010", description: true });
  } finally {
    await page.close();
  }
});

test("after one visit the page opens and runs with the network gone", async () => {
  // A server of its own, stopped after the visit: the browser's offline mode alone leaves the
  // service worker's own requests to the network.
  const own = await Serve();
  const session = await PageSession.Open(browser, own.url + "index.html");
  try {
    await session.toMainMenu();
    await session.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
      }
    });
    own.stop();
    await session.page.setOfflineMode(true);
    await session.page.reload();
    await session.toMainMenu();
    await session.type("cmain\r80\r100\r");
    await session.untilText("(P)rint above results");
    // The kit too, its files never fetched before the network went.
    await session.page.click("#parts button[data-part=card]");
    await session.page.waitForFunction(() =>
        document.querySelector(".kit-form[data-form=card]")?.dataset.state === "shown");
    const caches = await session.page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1);
    assert.match(caches[0], /^lumivant-[0-9a-f]{16}$/);
    await session.page.setOfflineMode(false);
    assert.deepEqual(session.errors, []);
  } finally {
    own.stop();
    await session.close();
  }
});

// How many printouts the browser has written: a reading of the store comes after the writes
// asked for before it.
function KeptPrintouts(session) {
  return session.page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("lumivant");
    request.onsuccess = () => {
      const keys = request.result.transaction("printouts").objectStore("printouts").getAllKeys();
      keys.onsuccess = () => resolve(keys.result.length);
      keys.onerror = () => reject(keys.error);
    };
  }));
}

test("printouts stay after a reload, in order, until Clear printouts", async () => {
  const chart = NativeOutput("dof", "50", "1.8", "22", "120", "--crlf");
  await WithPage(async (session) => {
    await session.type("d50\r1.8\r22\r120\rprr50\r60\r120\rp");
    await session.until(() => window.lumivant.printouts().length === 2);
    const printed = [chart, NativeOutput("aperture", "50", "60", "120", "--crlf")];
    await AssertPrintout(session, 1, printed[0]);
    await AssertPrintout(session, 2, printed[1]);
    assert.equal(await KeptPrintouts(session), 2);
    await session.page.reload();
    await session.toMainMenu();
    await session.until((count) => window.lumivant.printouts().length === count, 2);
    assert.deepEqual(await session.printouts(), printed);
    const shown = await session.page.$$eval(".printout h3", (headings) => headings.map((h) => h.textContent));
    assert.equal(shown.length, 2);
    await session.page.click("#clear-printouts");
    await session.until(() => window.lumivant.printouts().length === 0);
    assert.equal(await KeptPrintouts(session), 0);
    await session.page.reload();
    await session.toMainMenu();
    assert.deepEqual(await session.printouts(), []);
    assert.equal(await session.page.$$eval(".printout", (found) => found.length), 0);
  });
});

test("a download is the printout in UTF-8 with its CR LF line ends; the printer's bytes stay in printouts()", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lumivant-download-"));
  try {
    await WithPage(async (session) => {
      const client = await browser.target().createCDPSession();
      await client.send("Browser.setDownloadBehavior", {
        behavior: "allow", downloadPath: folder, browserContextId: session.context.id });
      await session.type("gCaf\u00E9\r80\r100\rc100\rp");
      await session.until(() => window.lumivant.printouts().length === 1);
      const bytes = (await session.printouts())[0];
      assert.ok(bytes.includes("Caf\x82"), "code page 437 for the printer");
      await session.page.click(".printout button");
      let files = [];
      for (let wait = 0; wait < 50 && files.length === 0; ++wait) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        files = fs.readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
      }
      await client.detach();
      assert.equal(files.length, 1);
      assert.match(files[0], /^.+-1\.txt$/);
      const text = new TextDecoder("utf-8", { fatal: true }).decode(fs.readFileSync(path.join(folder, files[0])));
      assert.equal(text, bytes.replaceAll("\x82", "\u00E9"));
      assert.ok(text.includes("Caf\u00E9") && text.includes("\r\n"));
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// axe-core as web/package-lock.json pins it.
const kAxe = fs.readFileSync(createRequire(path.join(kRoot, "web/package.json")).resolve("axe-core/axe.min.js"), "utf8");

test("axe-core finds nothing serious at the title, the menu, a chart, a printout and a kit form", async () => {
  await WithPage(async (session) => {
    const check = async (where) => {
      await session.page.evaluate(kAxe);
      const found = await session.page.evaluate(async () => {
        const results = await window.axe.run(document);
        return results.violations.filter((violation) => ["serious", "critical"].includes(violation.impact))
                                 .map((violation) => violation.id + ": " + violation.nodes.map((node) => node.target).join(" "));
      });
      assert.deepEqual(found, [], where);
    };
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    await check("title");
    await session.toMainMenu();
    await check("menu");
    await session.type("d50\r1.8\r22\r120\r");
    await session.untilText("(P)rint out above chart");
    await check("chart");
    await session.type("p");
    await session.until(() => window.lumivant.printouts().length === 1);
    await check("printout");
    await session.page.click("#parts button[data-part=dof]");
    await session.page.waitForFunction(() =>
        document.querySelector(".kit-form[data-form=dof]")?.dataset.state === "shown");
    await check("a form of the kit");
  }, { at: "none", before: (page) => page.setBypassCSP(true) });
});

// When the beep's flash begins, in milliseconds, and how often the steady sign changes, while
// keys are typed past the longest entry (255 characters) for over a second.
async function BeepSigns(session) {
  await session.type("g");
  await session.untilText("Enter a verbal description of your flash:");
  await session.page.evaluate(() => {
    window.flashes = [];
    window.steadyChanges = 0;
    const console = document.getElementById("console");
    let steady = false;
    // Each start of a flash, a flash started again while on too: the class as it was before
    // each change, then as it is.
    const has = (classes, name) => (classes || "").split(" ").includes(name);
    new MutationObserver((records) => {
      const states = [...records.map((record) => record.oldValue), console.className];
      for (let i = 1; i < states.length; ++i) {
        if (!has(states[i - 1], "flash") && has(states[i], "flash")) window.flashes.push(performance.now());
        if (has(states[i], "refused") !== steady) {
          steady = !steady;
          ++window.steadyChanges;
        }
      }
    }).observe(console, { attributes: true, attributeFilter: ["class"], attributeOldValue: true });
  });
  await session.page.keyboard.sendCharacter("x".repeat(255));
  await session.untilText("x".repeat(20));
  const started = await session.page.evaluate(() => performance.now());
  // Refused keys for over a second, so that a fourth flash within one second would show.
  while ((await session.page.evaluate(() => performance.now())) - started < 1200) {
    await session.page.keyboard.press("KeyY");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  // The last flash that was due.
  await new Promise((resolve) => setTimeout(resolve, 500));
  return session.page.evaluate((from) => ({
    flashes: window.flashes.map((time) => time - from), steadyChanges: window.steadyChanges,
    animation: getComputedStyle(document.getElementById("console")).animationName,
  }), started);
}

test("the beep's flash comes at most 3 times a second, and is a steady sign for less motion", async () => {
  await WithPage(async (session) => {
    const { flashes } = await BeepSigns(session);
    assert.ok(flashes.length >= 1, "a refused key shows");
    for (let i = 3; i < flashes.length; ++i) {
      assert.ok(flashes[i] - flashes[i - 3] >= 1000, "4 flashes within a second: " + flashes.join(", "));
    }
  });
  await WithPage(async (session) => {
    const { flashes, steadyChanges } = await BeepSigns(session);
    assert.deepEqual(flashes, []);
    // On at the first refused key, and so it stays.
    assert.equal(steadyChanges, 1);
    assert.equal(await session.page.$eval("#console", (element) => element.classList.contains("refused")), true);
    // A key taken ends it.
    await session.press("Backspace");
    await session.until(() => !document.getElementById("console").classList.contains("refused"));
  }, { before: (page) => page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]) });
});

test("for a screen reader: the title picture's texts, the entry field named by its prompt, and a live region", async () => {
  await WithPage(async (session) => {
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    const title = await session.page.$eval("#picture", (element) => element.getAttribute("aria-label"));
    await session.type(" ");
    await session.untilText("press any key");
    // The rights and author lines as the notice screen writes them.
    const rows = Trimmed(await session.rows()).map((row) => row.trim());
    assert.equal(title, ["LUMIVANT", rows[3], rows[4], "**press any key**"].join(", "));
    await session.type(" d");
    await session.untilText(kFocalPrompt);
    await session.page.evaluate(() => {
      window.liveChanges = 0;
      new MutationObserver(() => ++window.liveChanges)
          .observe(document.getElementById("live"), { childList: true, characterData: true, subtree: true });
    });
    assert.equal(await session.page.$eval("#live", (element) => element.textContent), kFocalPrompt);
    await session.type("50");
    await session.untilText(kFocalPrompt + " 50");
    const field = await session.page.$("aria/" + kFocalPrompt + "[role=\"textbox\"]");
    assert.ok(field, "a text box named by the prompt");
    await session.until(() => document.getElementById("keys").value === "50");
    // The keys typed are not read out with the prompt again.
    assert.equal(await session.page.evaluate(() => window.liveChanges), 0);
    await session.type("x\r");
    await session.untilText("Redo from start");
    await session.until(() => document.getElementById("live").textContent.includes("Redo from start"));
  }, { at: "none" });
});

test("the page's keys: AltGr's characters, a phone keyboard's Enter, and a printout's own lines", async () => {
  await WithPage(async (session) => {
    const client = await session.page.createCDPSession();
    // AltGr as Ctrl and Alt together: German Q is @, Polish A is ą (not in the code page: refused,
    // where Ctrl+A would type its symbol), German E is € (refused, where Ctrl+E would erase).
    const altGraph = async (code, key) => {
      for (const type of ["keyDown", "keyUp"]) {
        await client.send("Input.dispatchKeyEvent", { type, modifiers: 3, code, key, text: type === "keyDown" ? key : undefined,
                                                     windowsVirtualKeyCode: code.charCodeAt(3) });
      }
    };
    await session.type("gme");
    await session.untilText("Enter a verbal description of your flash: me");
    await session.press("Home");
    await altGraph("KeyQ", "@");
    await altGraph("KeyA", "\u0105");
    await altGraph("KeyE", "\u20AC");
    await session.untilText("Enter a verbal description of your flash: @e");
    const row = Trimmed(await session.rows()).find((text) => text.includes("description of your flash"));
    assert.equal(row.trim(), "Enter a verbal description of your flash: @e");
    // A phone keyboard's Enter comes as a line end in the text.
    await client.send("Input.insertText", { text: "\n" });
    await session.untilText("Enter a guide number for your flash:");
    await client.send("Input.insertText", { text: "80\n100\n" });
    await session.untilText("(C)alculate guide numbers");
    await session.type("c100\rp");
    await session.until(() => window.lumivant.printouts().length === 1);
    await client.detach();
    const bytes = (await session.printouts())[0];
    const shown = await session.page.$eval(".printout pre", (element) => element.textContent);
    assert.deepEqual(shown.split("\n"), bytes.replaceAll("\r", "").split("\n"));
  });
});
