// What the page's tests and figures share: the site served on 127.0.0.1 by Python's
// http.server, Debian's chromium driven by puppeteer-core, and a page of LUMIVANT read through
// its hook (window.lumivant).

import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import path from "node:path";
import fs from "node:fs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const kRoot = path.resolve(here, "../..");
export const kSite = path.join(kRoot, "build-web/site");

// puppeteer-core as web/package-lock.json pins it, in web/node_modules.
const requireFromWeb = createRequire(path.join(kRoot, "web/package.json"));
const puppeteer = requireFromWeb("puppeteer-core");

export const kWait = 15000;

// Serves `folder` on 127.0.0.1 at a port the system picks; gives its address and a way to stop.
export async function Serve(folder = kSite) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                   "--directory", folder],
                       // Its log of every request goes nowhere: a pipe nobody reads would
                       // fill and stop the server in the middle of the tests.
                       { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (data) => {
      said += data;
      const match = /port (\d+)/.exec(said);
      if (match) resolve(Number(match[1]));
    });
    server.on("exit", (code) => reject(new Error("http.server ended with " + code)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => server.kill(),
  };
}

// The browser: CHROMIUM names it, else chromium on PATH. Its sandbox needs user namespaces,
// which root does not get: only as root it runs without.
export async function LaunchBrowser() {
  let executable = process.env.CHROMIUM;
  if (!executable) {
    executable = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  }
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  return puppeteer.launch({ executablePath: executable, headless: true, args });
}

export function Trimmed(rows) {
  return rows.map((row) => row.trimEnd());
}

// One page of LUMIVANT in a fresh browser context (no cookies, storage or cache shared).
export class PageSession {
  static async Open(browser, url, { before } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const session = new PageSession(context, page);
    page.on("request", (request) => session.requests.push(request.url()));
    page.on("pageerror", (error) => session.errors.push(error.message));
    if (before) await before(page);
    await page.goto(url);
    return session;
  }

  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.requests = [];
    this.errors = [];
  }

  async close() {
    await this.context.close();
  }

  rows() {
    return this.page.evaluate(() => window.lumivant.rows());
  }
  cursor() {
    return this.page.evaluate(() => window.lumivant.cursor());
  }
  mode() {
    return this.page.evaluate(() => window.lumivant.mode());
  }
  printouts() {
    return this.page.evaluate(() => window.lumivant.printouts());
  }
  ended() {
    return this.page.evaluate(() => window.lumivant.ended());
  }

  // Waits until `predicate(argument)` holds in the page, looked at whenever the page changes.
  async until(predicate, argument) {
    await this.page.waitForFunction(predicate, { timeout: kWait, polling: "mutation" }, argument);
  }

  // Waits until a row holds `text`.
  async untilText(text) {
    await this.until((value) => window.lumivant.rows().some((row) => row.includes(value)), text);
  }

  // Waits until the screen is `expected` (rows without their trailing blanks); a screen that
  // never becomes it fails with both screens side by side.
  async untilScreen(expected, first = 0) {
    try {
      await this.until((value) => {
        const rows = window.lumivant.rows().map((row) => row.trimEnd());
        return value.rows.every((row, i) => rows[value.first + i] === row);
      }, { rows: expected, first });
    } catch (error) {
      const shown = Trimmed(await this.rows()).slice(first, first + expected.length);
      return { shown, expected };
    }
    return null;
  }

  // The keys as typed on a keyboard: each character a key press ("\r" is Enter).
  async type(text) {
    await this.page.keyboard.type(text);
  }

  // A named key ("ArrowLeft"), with modifiers held ("Control+ArrowLeft").
  async press(chord) {
    const keys = chord.split("+");
    const key = keys.pop();
    for (const modifier of keys) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of keys.reverse()) await this.page.keyboard.up(modifier);
  }

  // From the title picture through the notice screen to the main menu.
  async toMainMenu() {
    await this.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    await this.type(" ");
    await this.untilText("press any key");
    await this.type(" ");
    await this.untilText("Main Menu");
  }
}

// The printout `number` (from 1) of a page's session becomes `bytes`: it is whole once the
// program waits again.
export async function AssertPrintout(session, number, bytes) {
  try {
    await session.until((value) => window.lumivant.printouts()[value.number - 1] === value.bytes,
                        { number, bytes });
  } catch (error) {
    assert.equal((await session.printouts())[number - 1], bytes);
  }
}

// What the native program writes: its printouts as a subcommand gives them, its title as PNG.
export function NativeOutput(...args) {
  return execFileSync(path.join(kRoot, "build/lumivant"), args, { encoding: "latin1" });
}

export function NativeTitlePng(file) {
  execFileSync(path.join(kRoot, "build/lumivant"), ["--title-png", file]);
  return fs.readFileSync(file);
}

// The screens and cursors the terminal program ends on for scripts of keys, as
// build/tests/web_terminal_screens reads them back from a pseudo-terminal.
export function TerminalScreens(scripts) {
  return JSON.parse(execFileSync(path.join(kRoot, "build/tests/web_terminal_screens"),
                                 [path.join(kRoot, "build/lumivant")],
                                 { input: JSON.stringify(scripts), encoding: "utf8" }));
}

// The screens the native tests hold, as build/tests/web_expected_screens writes them.
export function ExpectedScreens() {
  return JSON.parse(execFileSync(path.join(kRoot, "build/tests/web_expected_screens"),
                                 { encoding: "utf8" }));
}
