// LUMIVANT's page in headless chromium: real key presses, the console read back through the
// page's hook. The screens are the native tests' own (build/tests/web_expected_screens), the printouts
// the native program's (its subcommands write exactly what a feature prints), the title the PNG
// the native program writes.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import os from "node:os";
import path from "node:path";
import fs from "node:fs";
import { pathToFileURL } from "node:url";

import {
  AssertPrintout, ExpectedScreens, LaunchBrowser, NativeOutput, NativeTitlePng, PageSession, Serve,
  TerminalScreens, Trimmed, kSite,
} from "./page_session.mjs";

let server;
let browser;
let expected;

before(async () => {
  expected = ExpectedScreens();
  server = await Serve();
  browser = await LaunchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A page at the main menu; every test ends with nothing requested from outside the page's
// folder and nothing failed in the page.
async function WithPage(body, { atMenu = true, atTitle = false, url } = {}) {
  const session = await PageSession.Open(browser, url || server.url + "index.html");
  try {
    if (atTitle) {
      // The notice screen, where the terminal program without its title opens.
      await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
      await session.type(" ");
      await session.untilText("press any key");
    } else if (atMenu) {
      await session.toMainMenu();
    }
    await body(session);
    const base = url ? path.dirname(url) + "/" : server.url;
    for (const request of session.requests) {
      if (request.startsWith("data:")) continue;
      assert.ok(request.startsWith(base), "a request outside the page's folder: " + request);
    }
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
}

async function AssertScreen(session, rows, first = 0) {
  const mismatch = await session.untilScreen(rows, first);
  if (mismatch) assert.deepEqual(mismatch.shown, mismatch.expected);
}

// Where `line` stands on the screen, once it is shown.
async function RowOf(session, line) {
  await session.untilText(line.trim());
  return Trimmed(await session.rows()).indexOf(line);
}

test("the title picture is the frame the native program writes as PNG, pixel for pixel", async () => {
  const png = NativeTitlePng(path.join(os.tmpdir(), `lumivant-title-${process.pid}.png`));
  await WithPage(async (session) => {
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    const differences = await session.page.evaluate(async (pngBase64) => {
      const bytes = Uint8Array.from(atob(pngBase64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const png = context.getImageData(0, 0, image.width, image.height).data;
      // The page's own canvas, as drawn.
      const shown = document.getElementById("picture").getContext("2d")
                        .getImageData(0, 0, 320, 200).data;
      const pixels = window.lumivant.pixels();
      const colours = [[0x00, 0x00, 0x00], [0x2E, 0x6D, 0xB4], [0xF0, 0xA0, 0x30], [0xF4, 0xF1, 0xE6]];
      let count = 0;
      if (image.width !== 320 || image.height !== 200 || pixels.length !== 64000) return -1;
      for (let i = 0; i < 64000; ++i) {
        const colour = colours[pixels[i]];
        for (let c = 0; c < 3; ++c) {
          if (png[4 * i + c] !== colour[c] || shown[4 * i + c] !== colour[c]) ++count;
        }
      }
      return count;
    }, png.toString("base64"));
    assert.equal(differences, 0);
    const style = await session.page.evaluate(() => {
      const picture = document.getElementById("picture");
      return { rendering: getComputedStyle(picture).imageRendering,
               width: picture.getBoundingClientRect().width };
    });
    assert.ok(["pixelated", "crisp-edges"].includes(style.rendering), style.rendering);
    assert.equal(style.width % 320, 0, "scaled by whole pixels");
    // Any key: the notice screen in text mode, then the menu.
    await session.type("x");
    await session.untilText("press any key");
    assert.equal(await session.mode(), "text");
    assert.equal(await session.page.evaluate(() => window.lumivant.pixels()), null);
    assert.equal(Trimmed(await session.rows())[1], " ".repeat(24) + "LUMIVANT Ver. 1.0");
    await session.type(" ");
    await session.untilText("Main Menu");
  }, { atMenu: false });
});

test("the worked depth-of-field chart, its feet view and its printout", async () => {
  await WithPage(async (session) => {
    await session.type("d50\r1.8\r22\r120\r");
    const heading = await RowOf(session, expected.workedHeading[0]);
    await AssertScreen(session, [...expected.workedHeading, ...expected.workedRowsInches], heading);
    assert.equal((await session.cursor()).visible, false);
    await session.type("c");
    await AssertScreen(session, [...expected.workedHeading, ...expected.workedRowsFeet], heading);
    await session.type("p");
    await AssertPrintout(session, 1, NativeOutput("dof", "50", "1.8", "22", "120", "--feet",
                                                  "--crlf"));
    await session.type("r");
    await session.untilText("Main Menu");
  });
});

test("the required aperture and focus point, on the screen and on paper", async () => {
  const paper = NativeOutput("aperture", "50", "60", "120", "--crlf");
  await WithPage(async (session) => {
    await session.type("r50\r60\r120\r");
    await session.untilText("setting f/");
    const shown = Trimmed(await session.rows()).join("\n");
    for (const line of paper.split("\r\n").filter((line) => line.trim() !== "")) {
      assert.ok(shown.includes(line.trimEnd()), "not on the screen: " + line);
    }
    await session.type("p");
    await AssertPrintout(session, 1, paper);
  });
});

test("three flash units, their guide numbers and ALLFLASH at another film speed", async () => {
  await WithPage(async (session) => {
    await session.type("gmain\r80\r100\r");
    await AssertScreen(session, expected.flashUnitScreen);
    await session.type("efill\r40\r25\r" + "erim\r20\r100\r" + "c100\r");
    await AssertScreen(session, expected.flashTableScreen);
    await session.type("p");
    await AssertPrintout(session, 1, expected.flashTableCopy);
    assert.equal(expected.flashTableCopy,
                 NativeOutput("flash", "--film-speed", "100", "main:80:100", "fill:40:25",
                              "rim:20:100", "--crlf"));
  });
});

test("the chart of guide numbers at the thirty film speeds and its printout", async () => {
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\r");
    await AssertScreen(session, expected.guideChartScreen);
    await session.type("p");
    await AssertPrintout(session, 1, expected.guideChartCopy);
    await session.type("r");
    await session.untilText("Main Menu");
  });
});

// The focal-length prompt of D, row 10 from column 16; the entry follows it.
const kFocalPrompt = "Enter Focal Length of Lens in Milimeters: ";
const kEntryColumn = 16 + kFocalPrompt.length;

// clang-format off
const kEditCases = [
  { what: "left then a digit overtypes",    keys: ["123", "ArrowLeft", "ArrowLeft", "9"],       entry: "193",      cursor: 2, shape: "underline", value: "193" },
  { what: "home and end",                   keys: ["123", "Home", "End", "4"],                  entry: "1234",     cursor: 4, shape: "underline", value: "1234" },
  { what: "right at the end adds a blank",  keys: ["1", "ArrowRight", "2"],                     entry: "1 2",      cursor: 3, shape: "underline", value: "12" },
  { what: "insert mode inserts",            keys: ["123", "Home", "Insert", "9"],               entry: "9123",     cursor: 1, shape: "block",     value: "9123" },
  { what: "insert twice overtypes again",   keys: ["123", "Home", "Insert", "Insert", "9"],     entry: "923",      cursor: 1, shape: "underline", value: "923" },
  { what: "delete",                         keys: ["123", "Home", "Delete"],                    entry: "23",       cursor: 0, shape: "underline", value: "23" },
  { what: "backspace inside the entry",     keys: ["123", "ArrowLeft", "Backspace"],            entry: "13",       cursor: 1, shape: "underline", value: "13" },
  { what: "esc erases the entry",           keys: ["123", "Escape", "45"],                      entry: "45",       cursor: 2, shape: "underline", value: "45" },
  { what: "ctrl+end erases to the end",     keys: ["12345", "Home", "ArrowRight", "ArrowRight", "Control+End"], entry: "12", cursor: 2, shape: "underline", value: "12" },
  { what: "ctrl+left to the word's start",  keys: ["12 34", "Control+ArrowLeft", "9"],          entry: "12 94",    cursor: 4, shape: "underline", value: "1294" },
  { what: "ctrl+right to the next word",    keys: ["12 34 56", "Home", "Control+ArrowRight", "9"], entry: "12 94 56", cursor: 4, shape: "underline", value: "129456" },
  { what: "tab to the next multiple of 8",  keys: ["1", "Tab", "2"],                            entry: "1       2", cursor: 9, shape: "underline", value: "12" },
  { what: "ctrl+] moves back, ctrl+\\ on",  keys: ["123", "Control+]", "Control+]", "Control+\\", "9"], entry: "129", cursor: 3, shape: "underline", value: "129" },
  { what: "ctrl+k home, ctrl+r insert",     keys: ["123", "Control+k", "Control+r", "9"],       entry: "9123",     cursor: 1, shape: "block",     value: "9123" },
  { what: "typed text: an accented letter", keys: ["1", { text: "é" }],                         entry: "1é",       cursor: 2, shape: "underline", value: null },
];
// clang-format on

const kNamedKeys = new Set(["ArrowLeft", "ArrowRight", "Home", "End", "Insert", "Delete",
                            "Backspace", "Escape", "Tab", "Control+End", "Control+ArrowLeft",
                            "Control+ArrowRight", "Control+]", "Control+\\", "Control+k",
                            "Control+r"]);

test("the editing keys change the entry on the screen and the value read", async () => {
  await WithPage(async (session) => {
    for (const c of kEditCases) {
      await session.type("d");
      await session.untilText(kFocalPrompt.trim());
      for (const key of c.keys) {
        if (typeof key === "object") {
          // As an input method or a phone's keyboard gives it: text, without a key event.
          await session.page.focus("#keys");
          await session.page.keyboard.sendCharacter(key.text);
        } else if (kNamedKeys.has(key)) {
          await session.press(key);
        } else {
          await session.type(key);
        }
      }
      const row = " ".repeat(15) + kFocalPrompt + c.entry;
      const mismatch = await session.untilScreen([row.trimEnd()], 9);
      assert.equal(mismatch, null, c.what + ": " + JSON.stringify(mismatch));
      const cursor = await session.cursor();
      assert.deepEqual(cursor, { row: 10, column: kEntryColumn + c.cursor, visible: true,
                                 shape: c.shape }, c.what);
      // The cursor shows over its cell: the cell of the row's text at the cursor's column.
      const placed = await session.page.evaluate(() => {
        const { row, column } = window.lumivant.cursor();
        const line = document.getElementById("screen").children[row - 1];
        const range = document.createRange();
        range.setStart(line.firstChild, column - 1);
        range.setEnd(line.firstChild, column);
        const cell = range.getBoundingClientRect();
        const box = line.getBoundingClientRect();
        const shown = document.getElementById("cursor").getBoundingClientRect();
        return { left: Math.abs(shown.left - cell.left) < 1, width: Math.abs(shown.width - cell.width) < 1,
                 inside: shown.top >= box.top - 0.5 && shown.bottom <= box.bottom + 0.5 };
      });
      assert.deepEqual(placed, { left: true, width: true, inside: true }, c.what);
      if (c.value === null) {
        // The entry is not a number: Esc and a valid one.
        await session.press("Escape");
        await session.type("50");
      }
      await session.type("\r1.8\r22\r120\r");
      await session.untilText("Select:");
      const lens = " ".repeat(30) + "LENS = " + (c.value ?? "50") + " MILLIMETERS";
      assert.ok(Trimmed(await session.rows()).includes(lens), c.what + ": " + lens);
      await session.type("r");
      await session.untilText("Main Menu");
    }
  });
});

test("a tap on the console gives the keys to the page's text area, for a phone's keyboard", async () => {
  await WithPage(async (session) => {
    await session.page.evaluate(() => document.activeElement.blur());
    assert.notEqual(await session.page.evaluate(() => document.activeElement.id), "keys");
    // A blank part of the console: a tap on a menu line would choose it.
    const box = await (await session.page.$("#console")).boundingBox();
    await session.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 10);
    assert.equal(await session.page.evaluate(() => document.activeElement.id), "keys");
    // No caret of the text area's own, which the browser would blink while the page waits.
    const selection = () => session.page.$eval("#keys", (keys) => keys.selectionEnd - keys.selectionStart);
    assert.ok((await selection()) > 0);
    // A phone's keyboard: text, and a Backspace that comes only as the wish to delete.
    await session.page.keyboard.sendCharacter("d");
    await session.untilText(kFocalPrompt.trim());
    await session.page.keyboard.sendCharacter("123");
    await session.page.$eval("#keys", (keys) => keys.dispatchEvent(
        new InputEvent("beforeinput", { inputType: "deleteContentBackward", cancelable: true })));
    await AssertScreen(session, [" ".repeat(15) + kFocalPrompt + "12"], 9);
    assert.ok((await selection()) > 0);
  });
});

test("an input method's character counts once it is composed, not while it is", async () => {
  await WithPage(async (session) => {
    await session.type("gx");
    await session.untilText("Enter a verbal description of your flash: x");
    const client = await session.page.createCDPSession();
    // A dead key or an input method: the letter stands composing, then the accented one.
    await client.send("Input.imeSetComposition", { text: "\u00B4", selectionStart: 1, selectionEnd: 1 });
    await client.send("Input.imeSetComposition", { text: "\u00B4e", selectionStart: 2, selectionEnd: 2 });
    await client.send("Input.insertText", { text: "\u00E9" });
    await client.detach();
    await AssertScreen(session, [" ".repeat(9) + "Enter a verbal description of your flash: x\u00E9"], 9);
    await session.type("\r80\r100\r");
    await session.untilText("The ABSOLUTE LIGHT VALUE for your x\u00E9 flash is  64");
  });
});

test("an entry that is not a number is answered with Redo from start", async () => {
  await WithPage(async (session) => {
    await session.type("d5x\r");
    await session.untilText("Redo from start");
    const rows = Trimmed(await session.rows());
    const redo = rows.indexOf("Redo from start");
    assert.ok(redo >= 0, rows.join("\n"));
    assert.ok(rows[redo + 1].includes(kFocalPrompt.trim()), rows.join("\n"));
    await session.type("50\r1.8\r22\r120\r");
    await session.untilText(expected.workedRowsInches[0].trim());
  });
});

test("a character the program's character set lacks is refused with the beep's flash", async () => {
  await WithPage(async (session) => {
    await session.type("d");
    await session.untilText(kFocalPrompt.trim());
    await session.page.evaluate(() => {
      window.flashes = 0;
      const console = document.getElementById("console");
      new MutationObserver(() => {
        if (console.classList.contains("flash")) ++window.flashes;
      }).observe(console, { attributes: true, attributeFilter: ["class"] });
    });
    await session.type("€5");
    await session.untilScreen([(" ".repeat(15) + kFocalPrompt + "5").trimEnd()], 9);
    assert.equal(await session.page.evaluate(() => window.flashes), 1);
  });
});

test("a film speed of 0 abandons to the notice screen, then the menu", async () => {
  await WithPage(async (session) => {
    await session.type("gmain\r80\r0\r");
    await session.untilText("press any key");
    assert.equal(Trimmed(await session.rows())[1], " ".repeat(24) + "LUMIVANT Ver. 1.0");
    await session.type(" ");
    await session.untilText("Main Menu");
    await session.type("cmain\r80\r100\r");
    await AssertScreen(session, expected.guideChartScreen);
    // When the program ends, the page says why work was abandoned, as the terminal program
    // says it on standard error.
    await session.type("rq");
    await session.until(() => window.lumivant.ended() !== null);
    assert.equal(await session.page.$eval("#ended-reasons", (element) => element.textContent),
                 "lumivant: Division by zero, 1 time\n");
  });
});

test("Ctrl+C at a prompt ends the program, and the page offers to start again", async () => {
  await WithPage(async (session) => {
    await session.type("d12");
    await session.press("Control+c");
    await session.untilText("Hit any key to return to system");
    assert.ok(Trimmed(await session.rows()).some((row) => row.endsWith("*Break*")));
    assert.equal(await session.ended(), null);
    // A key typed within the short pause after the message is thrown away: keys until one ends
    // the program.
    for (let key = 0; key < 50 && (await session.ended()) === null; ++key) {
      await session.type(" ");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(await session.ended(), 0);
    assert.equal(await session.page.$eval("#ended", (element) => element.hidden), false);
  });
});

test("Q ends the program; a printout stays, and Start again opens the program anew", async () => {
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\rp");
    await AssertPrintout(session, 1, expected.guideChartCopy);
    await session.type("rq");
    await session.until(() => window.lumivant.ended() !== null);
    assert.equal(await session.ended(), 0);
    assert.ok(Trimmed(await session.rows()).every((row) => row === ""));
    assert.match(await session.page.$eval("#ended-text", (element) => element.textContent),
                 /ended/);
    await session.page.click("#again");
    await session.until(() => window.lumivant.mode() === "graphics");
    assert.equal(await session.ended(), null);
    await session.toMainMenu();
    assert.deepEqual(await session.printouts(), [expected.guideChartCopy]);
  });
});

test("a printout's Download holds its text, and the console sets no cookie and no web storage (its printouts go to IndexedDB)", async () => {
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\rp");
    await AssertPrintout(session, 1, expected.guideChartCopy);
    // What the Download button hands the browser: the file's name and its blob.
    const downloaded = await session.page.evaluate(async () => {
      const createObjectURL = URL.createObjectURL;
      const click = HTMLAnchorElement.prototype.click;
      let blob = null;
      URL.createObjectURL = (object) => {
        blob = object;
        return createObjectURL(object);
      };
      const link = await new Promise((resolve) => {
        HTMLAnchorElement.prototype.click = function () {
          resolve(this);
        };
        document.querySelector(".printout button").click();
      });
      URL.createObjectURL = createObjectURL;
      HTMLAnchorElement.prototype.click = click;
      const bytes = new Uint8Array(await blob.arrayBuffer());
      return { name: link.download, text: String.fromCharCode(...bytes) };
    });
    assert.equal(downloaded.text, expected.guideChartCopy);
    assert.match(downloaded.name, /\.txt$/);
    const stored = await session.page.evaluate(() => ({
      cookies: document.cookie, local: localStorage.length, session: sessionStorage.length,
    }));
    assert.deepEqual(stored, { cookies: "", local: 0, session: 0 });
  });
});

test("keys typed before the program is ready are kept for it, the title skipped", async () => {
  const session = await PageSession.Open(browser, server.url + "index.html", {
    before: async (page) => {
      // The program's script is held back until the keys have been typed.
      await page.setRequestInterception(true);
      page.on("request", async (request) => {
        if (!request.url().endsWith("/lumivant.js")) return request.continue();
        await page.waitForSelector("#keys");
        await page.focus("#keys");
        await page.keyboard.type("  d50\r");
        request.continue();
      });
    },
  });
  try {
    await session.untilText("Enter Maximum (widest) Aperture of Lens:");
    assert.equal(await session.mode(), "text");
  } finally {
    await session.close();
  }
});

test("the page opened from disk works the same", async () => {
  const url = pathToFileURL(path.join(kSite, "index.html")).href;
  assert.ok(fs.existsSync(path.join(kSite, "index.html")));
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\r");
    await AssertScreen(session, expected.guideChartScreen);
  }, { url });
});

test("Print puts that printout alone on paper, in 80 columns of a monospace font", async () => {
  await WithPage(async (session) => {
    await session.type("cmain\r80\r100\rp");
    await AssertPrintout(session, 1, expected.guideChartCopy);
    await session.type("rd50\r1.8\r22\r120\rp");
    await AssertPrintout(session, 2, NativeOutput("dof", "50", "1.8", "22", "120", "--crlf"));
    await session.page.evaluate(() => {
      window.printed = 0;
      window.print = () => ++window.printed;
    });
    const buttons = await session.page.$$(".printout:nth-child(2) button");
    const names = await Promise.all(buttons.map((button) => button.evaluate((b) => b.textContent)));
    const print = buttons[names.indexOf("Print")];
    assert.ok(print, "the second printout's Print: " + names);
    await print.click();
    assert.equal(await session.page.evaluate(() => window.printed), 1);
    await session.page.emulateMediaType("print");
    const paper = await session.page.evaluate(() => {
      const shown = (element) => getComputedStyle(element).display !== "none";
      const printouts = [...document.querySelectorAll(".printout")];
      const text = printouts[1].querySelector("pre");
      const style = getComputedStyle(text);
      // 80 characters as the paper's font sets them.
      const probe = document.createElement("span");
      probe.textContent = "M".repeat(80);
      text.append(probe);
      const width = probe.getBoundingClientRect().width;
      probe.remove();
      return { console: shown(document.querySelector("main")), printouts: printouts.map(shown),
               buttons: shown(printouts[1].querySelector("header")), font: style.fontSize,
               whiteSpace: style.whiteSpace, width };
    });
    await session.page.emulateMediaType(null);
    assert.deepEqual({ ...paper, width: undefined },
                     { console: false, printouts: [false, true], buttons: false, font: "13.3333px",
                       whiteSpace: "pre", width: undefined });
    // A4 less its margins of 15 mm, at 96 pixels to the inch.
    assert.ok(paper.width <= (210 - 30) / 25.4 * 96, "80 columns fit the paper: " + paper.width);
    await session.page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
    assert.equal(await session.page.$$eval(".printouts.one, .to-print", (found) => found.length), 0);
  });
});

// Scripts of keys that the terminal program and the page must answer with the same screen and
// cursor. Each begins at the notice screen; a key is typed text or a named key.
// clang-format off
const kScripts = [
  { name: "the main menu",                    keys: [" "] },
  { name: "a key the menu ignores",           keys: [" ", "x", { key: "ArrowDown" }, "\r"] },
  { name: "the chart for another distance",   keys: [" ", "d50\r1.8\r22\r120\re60\r"] },
  { name: "the chart converted to feet",      keys: [" ", "d35\r2.8\r16\r240\rc"] },
  { name: "an aperture out of the series",    keys: [" ", "d85\r1.4\r1.4\r36\r"] },
  { name: "the required aperture",            keys: [" ", "r50\r60\r120\r"] },
  { name: "the required aperture again",      keys: [" ", "r50\r60\r120\rs"] },
  { name: "a flash unit with a quoted name",  keys: [" ", "g\"main, left\"\r80\r100\r"] },
  { name: "two units at 400 ASA",             keys: [" ", "gmain\r80\r100\refill\r56\r50\rc400\r"] },
  { name: "the guide numbers of a unit",      keys: [" ", "cbounce\r45\r64\r"] },
  { name: "an entry too large",               keys: [" ", "d1E39\r"] },
  { name: "a type mark misused",              keys: [" ", "d7.5%\r"] },
  { name: "entries refused until it scrolls", keys: [" ", "d", ..."x\r".repeat(9).split(/(?<=\r)/)] },
  { name: "an entry longer than its line",    keys: [" ", "d" + "1234567890".repeat(5)] },
  { name: "editing by words in insert mode",  keys: [" ", "d12 34 56", { key: "Home" }, { key: "Control+ArrowRight" }, { key: "Insert" }, "9"] },
  { name: "Ctrl+C in an entry",               keys: [" ", "d12", { key: "Control+c" }] },
  { name: "an abandon to the notice",         keys: [" ", "gmain\r80\r0\r"] },
];
// clang-format on

test("the same keys give the page and the terminal program the same screens", async () => {
  const terminal = TerminalScreens(kScripts);
  for (const script of kScripts) {
    await WithPage(async (session) => {
      for (const key of script.keys) {
        if (typeof key === "string") await session.type(key);
        else await session.press(key.key);
      }
      const shown = terminal[script.name];
      const mismatch = await session.untilScreen(shown.rows.map((row) => row.trimEnd()));
      assert.equal(mismatch, null, script.name + ": " + JSON.stringify(mismatch, null, 1));
      const cursor = await session.cursor();
      assert.equal(cursor.visible, shown.cursor.visible, script.name);
      if (cursor.visible) assert.deepEqual(cursor, shown.cursor, script.name);
    }, { atTitle: true });
  }
});
