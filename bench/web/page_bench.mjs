// The page's figures, each beside what it is measured against, in one run:
//  - everything the page loads, gzip-compressed;
//  - from navigation to the drawn main menu (the title skipped by keys typed at once), against
//    a page of the same toolchain that writes one line;
//  - a digit at a prompt, from the key event to the changed row shown, against a page that
//    echoes a key into a <pre>;
//  - what an idle page at a prompt does: timers set, and the processor time of its tasks.

import path from "node:path";

import { LaunchBrowser, PageSession, Serve, kRoot, kSite } from "../../tests/web/page_session.mjs";
import { GzipSize, PrintFigures, SiteFiles, TrimmedMean } from "./figures.mjs";

const kRuns = Number(process.env.WEB_BENCH_RUNS || 15);
const kDigits = 100;
const kIdleSeconds = 3;

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// When `text` first stands in the page, in milliseconds from the navigation's start.
function TimeOfText(text) {
  window.shownAt = null;
  new MutationObserver((changes, observer) => {
    if (document.body && document.body.textContent.includes(text)) {
      window.shownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// Opens `url`; its program's script is held back until `keys` are typed, so that they are typed
// ahead (for the one-line page too, so that both wait alike); gives when `text` was shown.
async function StartTime(browser, url, script, keys, text) {
  const session = await PageSession.Open(browser, url, {
    before: async (page) => {
      await page.evaluateOnNewDocument(TimeOfText, text);
      await page.setRequestInterception(true);
      page.on("request", async (request) => {
        if (!request.url().endsWith("/" + script)) return request.continue();
        await page.focus(script === "lumivant.js" ? "#keys" : "body");
        await page.keyboard.type(keys);
        request.continue();
      });
    },
  });
  await session.page.waitForFunction(() => window.shownAt !== null, { timeout: 15000 });
  const time = await session.page.evaluate(() => window.shownAt);
  await session.close();
  return time;
}

// Key event to the row changed, per digit: the event's own time stamp, and the time the row
// with the digit was changed in the page.
function KeyLatencyProbe() {
  window.latencies = [];
  let pressed = null;
  window.addEventListener("keydown", (event) => {
    if (/^[0-9]$/.test(event.key)) pressed = event.timeStamp;
  }, { capture: true });
  new MutationObserver(() => {
    if (pressed === null) return;
    window.latencies.push(performance.now() - pressed);
    pressed = null;
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// One digit's latency on a page, then Backspace, so that each digit is the same work (its own
// change is not timed).
async function DigitLatency(session, digit) {
  const before = await session.page.evaluate(() => window.latencies.length);
  await session.page.keyboard.press(digit);
  await session.page.waitForFunction((n) => window.latencies.length > n, { timeout: 5000 }, before);
  const latency = await session.page.evaluate(() => window.latencies[window.latencies.length - 1]);
  await session.page.keyboard.press("Backspace");
  await new Promise((resolve) => setTimeout(resolve, 20));
  return latency;
}

// The two pages a digit each in turn, so that both see the machine alike.
async function DigitLatencies(sessions, count) {
  const latencies = sessions.map(() => []);
  for (let i = 0; i < count; ++i) {
    for (const [index, session] of sessions.entries()) {
      latencies[index].push(await DigitLatency(session, String(i % 10)));
    }
  }
  return latencies;
}

// Counts the timers and frames the page asks for from now on.
function TimerCounter() {
  window.timersSet = 0;
  for (const name of ["setTimeout", "setInterval", "requestAnimationFrame",
                      "requestIdleCallback"]) {
    const original = window[name];
    if (!original) continue;
    window[name] = function (...args) {
      ++window.timersSet;
      return original.apply(this, args);
    };
  }
}

// The browser's task time for the page so far, in milliseconds, through one CDP session.
async function TaskMilliseconds(client) {
  const { metrics } = await client.send("Performance.getMetrics");
  return 1000 * metrics.find((metric) => metric.name === "TaskDuration").value;
}

const server = await Serve(kSite);
const bench = await Serve(path.join(kRoot, "build-web/bench-site"));
const browser = await LaunchBrowser();
const rows = [];
try {
  // What the page loads: every file of the site, the service worker (which fetches them all
  // once to keep them), the manifest and the icons included; and every request of a start
  // comes from that folder.
  const loading = await PageSession.Open(browser, server.url + "index.html");
  await loading.page.waitForFunction(() => window.lumivant && window.lumivant.mode() === "graphics",
                                     { timeout: 15000 });
  await loading.close();
  const outside = loading.requests.filter((url) => !url.startsWith(server.url) && !url.startsWith("data:"));
  if (outside.length > 0) throw new Error("requests outside the site: " + outside.join(", "));
  // The kit's folder too, which the service worker keeps with the rest.
  const files = SiteFiles(kSite);
  const size = GzipSize(kSite, files);
  rows.push(["everything the page loads, gzip -9", `${(size / 1000).toFixed(1)} kB`,
             `${files.join(", ")}; goal 250 kB`]);

  const menu = [];
  const oneLine = [];
  for (let run = 0; run < kRuns; ++run) {
    menu.push(await StartTime(browser, server.url + "index.html", "lumivant.js", "  ",
                              "Main Menu"));
    oneLine.push(await StartTime(browser, bench.url + "one_line.html", "one_line.js", "  ",
                                 "LUMIVANT"));
  }
  const menuTime = Median(menu);
  const oneLineTime = Median(oneLine);
  rows.push(["navigation to the drawn main menu (keys typed ahead)", `${menuTime.toFixed(1)} ms`,
             `one-line page ${oneLineTime.toFixed(1)} ms, ratio ${(menuTime / oneLineTime).toFixed(2)}` +
             ` (goal 2); medians of ${kRuns}`]);

  // A digit at the focal-length prompt of D, against the echo page.
  const prompt = await PageSession.Open(browser, server.url + "index.html", {
    before: (page) => page.evaluateOnNewDocument(KeyLatencyProbe),
  });
  await prompt.toMainMenu();
  await prompt.type("d");
  await prompt.untilText("Enter Focal Length");
  const echo = await PageSession.Open(browser, bench.url + "key_echo.html", {
    before: (page) => page.evaluateOnNewDocument(KeyLatencyProbe),
  });
  await echo.page.focus("#keys");
  const [digits, echoes] = await DigitLatencies([prompt, echo], kDigits);
  await echo.close();
  const digit = TrimmedMean(digits);
  const echoed = TrimmedMean(echoes);
  rows.push(["a digit at a prompt, key event to the row shown", `${(1000 * digit).toFixed(0)} us`,
             `key echo page ${(1000 * echoed).toFixed(0)} us, ratio ${(digit / echoed).toFixed(2)}` +
             ` (goal 1.5); means of the middle 80 % of ${kDigits}`]);

  // The same page left waiting at the prompt.
  await prompt.page.evaluate(TimerCounter);
  const client = await prompt.page.createCDPSession();
  await client.send("Performance.enable");
  const before = await TaskMilliseconds(client);
  await new Promise((resolve) => setTimeout(resolve, kIdleSeconds * 1000));
  const after = await TaskMilliseconds(client);
  await client.detach();
  const timers = await prompt.page.evaluate(() => window.timersSet);
  await prompt.close();
  rows.push([`idle at a prompt for ${kIdleSeconds} s`, `${timers} timers or frames asked for`,
             `browser task time ${(after - before).toFixed(2)} ms (the driver's own questions included)`]);
} finally {
  await browser.close();
  server.stop();
  bench.stop();
}

PrintFigures(rows);
