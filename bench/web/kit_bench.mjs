// The kit's figures, each beside what it is measured against, in one run:
//  - what the kit loads at its first use, gzip-compressed (the whole site, the kit in it, is
//    the page's own figure);
//  - a recomputation, from a digit typed in a field to the form's new table shown, for dof over
//    third stops and for a stack of 30 frames, against a page that echoes a key into a <pre>
//    (the console's measure, which takes the key from the browser before any editing), and
//    against one whose text field the browser edits as it edits the form's, before the page
//    shows the field's value in a <pre> (like for like: the form's fields are real fields);
//    and for each, when a task posted at the table's change runs (what is left of the work
//    that change started before the page can do anything else).

import path from "node:path";

import { LaunchBrowser, PageSession, Serve, kRoot, kSite } from "../../tests/web/page_session.mjs";
import { GzipSize, PrintFigures, TrimmedMean } from "./figures.mjs";

const kDigits = Number(process.env.WEB_BENCH_DIGITS || 60);

// From a digit's key event to the change that shows its answer: a form's new table in place
// (its state "table", or "shown" at once where it draws no picture), or the echo page's
// changed text.
// Beside it, when a task posted at that change runs: what the page still does after the change
// before anything else can run, the drawing of a frame included where one falls due first.
function RecomputeProbe() {
  window.latencies = [];
  window.free = [];
  let pressed = null;
  window.addEventListener("keydown", (event) => {
    if (/^[0-9]$/.test(event.key)) pressed = event.timeStamp;
  }, { capture: true });
  new MutationObserver((changes) => {
    if (pressed === null) return;
    const form = document.querySelector(".kit-form:not([hidden])");
    if (form && !["table", "shown"].includes(form.dataset.state)) return;
    const start = pressed;
    window.latencies.push(performance.now() - start);
    setTimeout(() => window.free.push(performance.now() - start), 0);
    pressed = null;
  }).observe(document, { childList: true, subtree: true, characterData: true, attributes: true,
                         attributeFilter: ["data-state"] });
}

async function Latency(session, key, settle) {
  const before = await session.page.evaluate(() => window.latencies.length);
  await session.page.keyboard.press(key);
  await session.page.waitForFunction((n) => window.latencies.length > n, { timeout: 5000 }, before);
  const latency = await session.page.evaluate(() => window.latencies[window.latencies.length - 1]);
  await session.page.keyboard.press("Backspace");
  await settle();
  return latency;
}

async function FormAt(browser, url, label) {
  const session = await PageSession.Open(browser, url, {
    before: (page) => page.evaluateOnNewDocument(RecomputeProbe),
  });
  const shown = () => session.page.waitForFunction(() =>
      document.querySelector(".kit-form:not([hidden])")?.dataset.state === "shown", { timeout: 5000 });
  await shown();
  const id = await session.page.evaluate((wanted) =>
      [...document.querySelectorAll(".kit-form:not([hidden]) label")]
          .find((l) => l.textContent === wanted).htmlFor, label);
  await session.page.focus("#" + id);
  await session.page.evaluate((field) => {
    const input = document.getElementById(field);
    input.setSelectionRange(input.value.length, input.value.length);
  }, id);
  return { session, settle: shown };
}

const server = await Serve(kSite);
const bench = await Serve(path.join(kRoot, "build-web/bench-site"));
const browser = await LaunchBrowser();
const rows = [];
try {
  const loading = await PageSession.Open(browser, server.url + "index.html#dof");
  await loading.page.waitForFunction(() =>
      document.querySelector(".kit-form:not([hidden])")?.dataset.state === "shown");
  const loaded = loading.requests.filter((url) => url.startsWith(server.url + "kit/"))
                     .map((url) => url.slice(server.url.length));
  await loading.close();
  rows.push(["what the kit loads at its first use, gzip -9",
             `${(GzipSize(kSite, loaded) / 1000).toFixed(1)} kB`, loaded.join(", ")]);

  // A third digit of the distance (3 m to 3x m) over third stops, and the near limit of a 30
  // frame stack (0.42 m to 0.42x m).
  const dof = await FormAt(browser, server.url +
      "index.html#dof?focal=50&widest=1.8&smallest=22&distance=3&unit=m&sensor=full-frame" +
      "&coc=&stops=3&marked=0&thin=0", "Distance");
  const stack = await FormAt(browser, server.url +
      "index.html#stack?focal=100&fnumber=8&near=0.42&far=1&unit=m&sensor=full-frame&coc=",
      "Near limit");
  const echo = await PageSession.Open(browser, bench.url + "key_echo.html", {
    before: (page) => page.evaluateOnNewDocument(RecomputeProbe),
  });
  await echo.page.focus("#keys");
  const field = await PageSession.Open(browser, bench.url + "field_echo.html", {
    before: (page) => page.evaluateOnNewDocument(RecomputeProbe),
  });
  await field.page.focus("#keys");
  const echoSettle = () => new Promise((resolve) => setTimeout(resolve, 20));
  const times = { dof: [], stack: [], echo: [], field: [] };
  for (let i = 0; i < kDigits; ++i) {
    const digit = String(1 + (i % 9));
    times.dof.push(await Latency(dof.session, digit, dof.settle));
    times.stack.push(await Latency(stack.session, digit, stack.settle));
    times.echo.push(await Latency(echo, digit, echoSettle));
    times.field.push(await Latency(field, digit, echoSettle));
  }
  const free = {};
  for (const [name, session] of [["dof", dof.session], ["stack", stack.session],
                                 ["echo", echo], ["field", field]]) {
    free[name] = TrimmedMean(await session.page.evaluate(() => window.free));
  }
  const echoed = TrimmedMean(times.echo);
  const fieldEchoed = TrimmedMean(times.field);
  for (const [name, what] of [["dof", "dof over third stops (23 rows)"],
                              ["stack", "a stack of 30 frames"]]) {
    const mean = TrimmedMean(times[name]);
    rows.push([`a recomputation, digit to the table shown: ${what}`, `${mean.toFixed(2)} ms`,
               `key echo page ${echoed.toFixed(2)} ms, ratio ${(mean / echoed).toFixed(2)}` +
               ` (goal 1.5); field echo page ${fieldEchoed.toFixed(2)} ms, ratio` +
               ` ${(mean / fieldEchoed).toFixed(2)}; means of the middle 80 % of ${kDigits}`]);
    rows.push([`then a task posted at that change runs: ${what}`, `${free[name].toFixed(2)} ms`,
               `key echo page ${free.echo.toFixed(2)} ms, field echo page` +
               ` ${free.field.toFixed(2)} ms; from the digit, means of the middle 80 %`]);
  }
  await Promise.all([dof.session.close(), stack.session.close(), echo.close(), field.close()]);
} finally {
  await browser.close();
  server.stop();
  bench.stop();
}

PrintFigures(rows);
