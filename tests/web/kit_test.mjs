// The kit on the page in headless chromium: run() against the native program (build/lumivant)
// byte for byte, the forms as a user works them, and the console left as it was by the kit.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import path from "node:path";

import { ExpectedScreens, LaunchBrowser, PageSession, Serve, Trimmed, kRoot, kWait }
  from "./page_session.mjs";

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

// The native program with those words, in the locale the page's outputs are in.
function Native(argv) {
  const env = { ...process.env, LANG: "C.UTF-8" };
  delete env.LC_ALL;
  delete env.LC_CTYPE;
  const ran = spawnSync(path.join(kRoot, "build/lumivant"), argv, { env, encoding: "utf8" });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr };
}

// A page of the site in a fresh context; every test ends with nothing requested from outside
// the site and nothing failed in the page.
async function WithPage(file, body, options = {}) {
  const session = await PageSession.Open(browser, server.url + file, options);
  try {
    await body(session);
    for (const request of session.requests) {
      if (request.startsWith("data:") || request.startsWith("blob:")) continue;
      assert.ok(request.startsWith(server.url), "a request outside the site: " + request);
    }
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
}

// A command line through the page's hook.
function Run(session, argv) {
  return session.page.evaluate((words) => window.lumivant.run(words), argv);
}

// clang-format off
// Every subcommand and format, units, sensors, marked and third stops, thin lens, stacks, cards
// on both papers, the help texts and refusals; texts beyond ASCII and control characters too.
const kLines = [
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "full-frame", "--stops", "3", "--marked"],
  ["dof", "50", "1.8", "22", "120"],
  ["dof", "50", "1.8", "22", "120", "--feet"],
  ["dof", "50", "1.8", "22", "120", "--feet", "--crlf"],
  ["dof", "50", "2.8", "8", "120", "--stops", "2", "--format", "csv"],
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--format", "json"],
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--format=svg"],
  ["dof", "100", "8", "8", "0.3", "--unit", "m", "--coc", "0.03", "--thin-lens"],
  ["dof", "200", "4", "4", "240", "--coc", "0.03", "--format", "csv", "--crlf"],
  ["dof", "50", "1.8", "22", "300", "--unit", "cm", "--sensor", "aps-c", "--format", "csv"],
  ["dof", "35", "1.4", "16", "2000", "--unit", "mm", "--sensor", "m43", "--marked", "--stops", "2", "--format", "json"],
  ["dof", "2.5E1", "&H2", "16", "10", "--unit", "feet", "--sensor", "4x5"],
  ["aperture", "50", "1.5", "3", "--unit", "m"],
  ["aperture", "50", "60", "120", "--format", "csv"],
  ["aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.03", "--thin-lens", "--format", "json"],
  ["aperture", "50", "5", "10", "--unit", "ft", "--sensor", "6x6", "--crlf"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--sensor", "full-frame"],
  ["stack", "100", "8", "0.5", "--unit", "m", "--format", "csv"],
  ["stack", "60", "5.6", "0.3", "0.5", "--unit", "m", "--coc", "0.02", "--format", "json"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--format", "svg"],
  ["card", "50", "1.8", "22", "1", "2", "3", "5", "10", "--unit", "m", "--marked"],
  ["card", "50", "1.8", "22", "1", "2", "3", "5", "10", "--unit", "m", "--format", "svg"],
  ["card", "50", "1.8", "22", "1", "2", "3", "--unit", "m", "--paper", "letter", "--format", "svg"],
  ["card", "50", "1.8", "22", "1", "2", "3", "--unit", "m", "--stops", "3", "--thin-lens", "--format", "csv"],
  ["card", "85", "1.4", "16", "2", "4", "--unit", "m", "--paper", "a4", "--format", "json"],
  ["flash", "--film-speed", "400", "main:80:100", "fill:40:25"],
  ["flash", "--film-speed", "100", "Blitz \u00fc \u00b0:80:100", "--format", "json"],
  ["flash", "--film-speed", "200", "a:10:100", "=b:0:100", "--format", "csv"],
  ["chart", "main", "80", "100"],
  ["chart", "studio head", "45", "100", "--format", "csv"],
  ["chart", "\u00e9clair", "45", "100", "--format", "json"],
  ["chart", "\u00e9 \u2014 \ud83d\ude42 " + "\u95ea".repeat(40), "80", "100"],
  // The help texts.
  ["help"],
  ["help", "dof"],
  ["help", "sensors"],
  ["stack", "--help"],
  ["card", "-h"],
  ["--help"],
  ["dof", "--version"],
  // Refusals (status 2) and values that cannot be worked (status 1).
  ["dof", "x", "1.8", "22", "3"],
  ["dof", "", "1.8", "22", "3"],
  ["dof", "50", "30", "22", "3"],
  ["dof", "50", "1.8", "22", "0.01", "--unit", "m"],
  ["dof", "50", "1.8", "22", "3", "--sensor", "nope"],
  ["dof", "50", "1.8", "22", "3", "--sensor", "full-frame", "--coc", "0.03"],
  ["dof", "50", "1.8", "22", "3", "--coc", "0"],
  ["dof", "50", "1.8", "22", "3", "--format", "svg", "--crlf"],
  ["dof", "50", "1.8", "22", "3", "--printer", "--format", "csv"],
  ["dof", "50", "1.8", "22", "3", "--feet", "--unit", "m"],
  ["aperture", "50", "1.5", "3", "--format", "svg"],
  ["stack", "100", "8", "1", "0.5", "--unit", "m"],
  ["stack", "100", "8", "0.001", "1", "--unit", "m"],
  ["card", "50", "1.8", "22", "--unit", "m"],
  ["card", "50", "1.8", "22", "3", "--paper", "a5"],
  ["flash", "--film-speed", "400"],
  ["flash", "--film-speed", "400", "main:80"],
  ["flash", "main:80:100"],
  ["flash", "--film-speed", "400", "bell\u0007:80:100"],
  ["chart", "main", "80", "-1"],
  ["chart", "\u2603", "80", "100"],
  ["help", "nothing"],
  ["nosuch"],
  ["dof", "--no-title"],
  // Diffraction, overlapping stacks, blur, the stop to set, frames by their size, names in any case.
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "full-frame", "--diffraction", "--format", "csv"],
  ["dof", "100", "2.8", "32", "0.5", "--unit", "m", "--diffraction"],
  ["aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.03", "--marked", "--diffraction"],
  ["aperture", "50", "1.5", "3", "--unit", "m", "--marked", "--format", "csv"],
  ["aperture", "50", "1.5", "3", "--unit", "m", "--marked", "--diffraction", "--format", "json"],
  ["stack", "100", "5.6", "0.2", "0.21", "--unit", "m", "--coc", "0.03", "--overlap", "20"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--overlap", "20", "--diffraction", "--format", "csv"],
  ["stack", "100", "16", "0.3", "0.32", "--unit", "m", "--diffraction", "--format", "json"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--overlap", "50", "--format", "svg"],
  ["card", "50", "1.8", "22", "1", "2", "3", "--unit", "m", "--diffraction", "--format", "csv"],
  ["card", "50", "1.8", "22", "1", "2", "3", "--unit", "m", "--diffraction", "--format", "svg"],
  ["blur", "85", "1.8", "2", "10", "--unit", "m", "--sensor", "full-frame"],
  ["blur", "50", "1.8", "1.5", "--unit", "m", "--format", "csv"],
  ["blur", "85", "1.8", "2", "inf", "--unit", "m", "--sensor", "36x24", "--format", "json"],
  ["blur", "85", "1.8", "2", "1.5", "--unit", "m", "--coc", "0.03"],
  ["blur", "--help"],
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "23.5x15.6", "--format", "csv"],
  ["dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "Full-Frame"],
  ["aperture", "50", "1.5", "3", "--unit", "m", "--sensor", "APS-C", "--format", "json"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--overlap", "100"],
  ["stack", "100", "8", "0.5", "1", "--unit", "m", "--overlap", "x"],
  ["blur", "85", "1.8", "x", "10"],
  ["blur", "85", "1.8", "2", "10", "--format", "svg"],
  ["flash", "--film-speed", "400", "main:80:100", "--diffraction"],
];
// clang-format on

test("run() gives what the native program gives, byte for byte, line after line", async () => {
  await WithPage("index.html", async (session) => {
    assert.ok(kLines.length >= 30);
    for (const argv of kLines) {
      const native = Native(argv);
      assert.deepEqual(await Run(session, argv), native, "lumivant " + JSON.stringify(argv));
    }
    // The same words again after all the others: nothing of an earlier run is left over.
    for (const argv of [kLines[0], kLines[25]]) {
      assert.deepEqual(await Run(session, argv), Native(argv));
    }
  });
});

// What the page cannot do, refused with a message and status 2, after the checks the program
// makes first.
// clang-format off
const kPageRefusals = [
  { argv: ["dof", "50", "1.8", "22", "3", "--printer"],              message: /^lumivant dof: --printer: the page has no printer/ },
  { argv: ["card", "50", "1.8", "22", "3", "--printer=out.prn"],     message: /^lumivant card: --printer: the page has no printer/ },
  { argv: [],                                                        message: /^lumivant: the page runs the subcommands alone/ },
  { argv: ["--title-png", "title.png"],                              message: /^lumivant: the page runs the subcommands alone/ },
];
// clang-format on

test("what the page cannot do is refused with a message and status 2", async () => {
  await WithPage("index.html", async (session) => {
    for (const { argv, message } of kPageRefusals) {
      const result = await Run(session, argv);
      assert.equal(result.status, 2, JSON.stringify(argv));
      assert.equal(result.stdout, "");
      assert.match(result.stderr, message);
      assert.ok(result.stderr.endsWith("\n"));
    }
    // Before the printer, the refusals and the help the program gives are the program's own.
    for (const argv of [["dof", "50", "--printer"], ["dof", "--printer", "--help"]]) {
      assert.deepEqual(await Run(session, argv), Native(argv));
    }
    // What is no command line is no run.
    for (const argv of ["dof", ["dof", 50], ["dof", "a\0b"]]) {
      const failure = await session.page.evaluate(
          (words) => window.lumivant.run(words).then(() => "ran", (error) => error.name), argv);
      assert.equal(failure, "TypeError");
    }
  });
});

// --- The forms ------------------------------------------------------------------------------

// The form `name` once its result, or its refusal, is on the page for the values in its fields.
async function Settled(session, name) {
  await session.page.waitForFunction((form) => {
    const section = document.querySelector(`.kit-form[data-form="${form}"]`);
    return section && section.closest("[hidden]") === null &&
           ["shown", "refused"].includes(section.dataset.state);
  }, { timeout: kWait }, name);
  return session.page.evaluate((form) => {
    const section = document.querySelector(`.kit-form[data-form="${form}"]`);
    const visible = (element) => element && !element.hidden && element.offsetParent !== null;
    return {
      state: section.dataset.state,
      command: section.querySelector(".kit-command").textContent,
      cells: [...section.querySelectorAll(".kit-table td")].filter(visible)
                 .map((cell) => cell.textContent),
      summary: [...section.querySelectorAll(".kit-summary dd")].filter(visible)
                   .map((value) => value.textContent),
      pictures: [...section.querySelectorAll(".kit-picture svg")].filter(visible).length,
      messages: [...section.querySelectorAll(".kit-field-message, .kit-refusal")]
                    .filter(visible).map((message) => ({
                      field: message.closest(".kit-field")?.querySelector("label, legend")
                                 ?.textContent ?? null,
                      text: message.textContent })),
    };
  }, name);
}

// Types `text` into the field labelled `label` of the form shown, as a user replaces a value.
async function Enter(session, label, text) {
  const id = await session.page.evaluate((wanted) => {
    const shown = [...document.querySelectorAll(".kit-form")].find((form) => !form.hidden);
    const found = [...shown.querySelectorAll("label")].find((l) => l.textContent === wanted);
    return found.htmlFor;
  }, label);
  await session.page.click("#" + id, { clickCount: 3 });
  await session.page.keyboard.press("Backspace");
  await session.page.type("#" + id, text);
}

// Clicks the box labelled `label` of the form shown.
async function Check(session, label) {
  const id = await session.page.evaluate((wanted) => {
    const shown = [...document.querySelectorAll(".kit-form")].find((form) => !form.hidden);
    return [...shown.querySelectorAll("label")].find((l) => l.textContent === wanted).htmlFor;
  }, label);
  await session.page.click("#" + id);
}

async function Choose(session, label, value) {
  const id = await session.page.evaluate((wanted) => {
    const shown = [...document.querySelectorAll(".kit-form")].find((form) => !form.hidden);
    return [...shown.querySelectorAll("label")].find((l) => l.textContent === wanted).htmlFor;
  }, label);
  await session.page.select("#" + id, value);
}

// The fields of the native CSV that change from line to line, as the table shows them.
function NativeCells(words) {
  const csv = Native([...words, "--format", "csv"]);
  assert.equal(csv.status, 0, csv.stderr);
  const [header, ...lines] = csv.stdout.trimEnd().split("\r\n").map((line) => line.split(","));
  const varying = header.map((_, column) => lines.some((line) => line[column] !== lines[0][column]));
  // Where the chart says INFINITY, the CSV has nothing and the table the word.
  return lines.flatMap((line) => line.map((value, column) => value === "" &&
                                          ["far_limit", "background_distance"].includes(header[column])
                                          ? "infinity" : value)
                                     .filter((_, column) => varying[column]));
}

function WordsOf(command) {
  assert.ok(command.startsWith("lumivant "), command);
  return command.slice("lumivant ".length).split(" ");
}

test("a first visit shows the depth of field at 50 mm, f/1.8 to f/22, 3 m, full frame", async () => {
  await WithPage("index.html", async (session) => {
    await session.page.click("#parts button[data-part=dof]");
    const shown = await Settled(session, "dof");
    assert.equal(shown.command,
                 "lumivant dof 50 1.8 22 3 --unit m --sensor full-frame --stops 3 --marked");
    assert.deepEqual(shown.cells, NativeCells(WordsOf(shown.command)));
    assert.equal(shown.pictures, 1);
    assert.deepEqual(shown.messages, []);
  });
});

test("a changed field changes the command line and the numbers, the program's own", async () => {
  await WithPage("index.html", async (session) => {
    await session.page.click("#parts button[data-part=dof]");
    await Settled(session, "dof");
    await Enter(session, "Focal length (mm)", "85");
    await Choose(session, "Unit", "ft");
    await Enter(session, "Distance", "10");
    await Choose(session, "Stops", "2");
    await session.page.click(".kit-form[data-form=dof] .kit-check input");  // marked off
    let shown = await Settled(session, "dof");
    assert.equal(shown.command, "lumivant dof 85 1.8 22 10 --unit ft --sensor full-frame --stops 2");
    assert.deepEqual(shown.cells, NativeCells(WordsOf(shown.command)));

    // Every form, its changed field and the words it gives.
    // clang-format off
    const cases = [
      { form: "aperture", label: "Far limit",         value: "4",   command: "lumivant aperture 50 1.5 4 --unit m --sensor full-frame --marked" },
      { form: "stack",    label: "Far limit",         value: "",    command: "lumivant stack 100 8 0.5 --unit m --sensor full-frame" },
      { form: "card",     label: "Distances",         value: "2 4", command: "lumivant card 50 1.8 22 2 4 --unit m --sensor full-frame --stops 3 --marked" },
      { form: "stack",    label: "Overlap (%)",       value: "20",  command: "lumivant stack 100 8 0.5 --unit m --sensor full-frame --overlap 20" },
      { form: "blur",     label: "Background distance", value: "", command: "lumivant blur 85 1.8 2 --unit m --sensor full-frame" },
      { form: "blur",     label: "Subject distance",  value: "3",   command: "lumivant blur 85 1.8 3 --unit m --sensor full-frame" },
      { form: "flash",    label: "Guide number",      value: "56",  command: "lumivant flash --film-speed 400 main:56:100 fill:40:25" },
      { form: "chart",    label: "Guide number",      value: "45",  command: "lumivant chart main 45 100" },
    ];
    // clang-format on
    for (const c of cases) {
      await session.page.click(`#parts button[data-part=${c.form}]`);
      await Settled(session, c.form);
      await Enter(session, c.label, c.value);
      shown = await Settled(session, c.form);
      assert.equal(shown.command, c.command);
      const words = WordsOf(c.command);
      if (c.form === "aperture" || c.form === "blur") {
        // One line: a table of its fields, a value a row.
        const csv = Native([...words, "--format", "csv"]).stdout.split("\r\n");
        const names = csv[0].split(",");
        assert.deepEqual(shown.cells, csv[1].split(",").map((value, column) =>
            value === "" && names[column] === "background_distance" ? "infinity" : value));
      } else {
        assert.deepEqual(shown.cells, NativeCells(words), c.form);
      }
    }
    // The boxes: diffraction on each form that takes it.
    // clang-format off
    const boxes = [
      { form: "dof",      command: "lumivant dof 85 1.8 22 10 --unit ft --sensor full-frame --stops 2 --diffraction" },
      { form: "aperture", command: "lumivant aperture 50 1.5 4 --unit m --sensor full-frame --marked --diffraction" },
      { form: "stack",    command: "lumivant stack 100 8 0.5 --unit m --sensor full-frame --overlap 20 --diffraction" },
      { form: "card",     command: "lumivant card 50 1.8 22 2 4 --unit m --sensor full-frame --stops 3 --marked --diffraction" },
    ];
    // clang-format on
    for (const c of boxes) {
      await session.page.click(`#parts button[data-part=${c.form}]`);
      await Settled(session, c.form);
      await Check(session, "Diffraction");
      shown = await Settled(session, c.form);
      assert.equal(shown.command, c.command);
      if (c.form !== "aperture") assert.deepEqual(shown.cells, NativeCells(WordsOf(c.command)), c.form);
    }
    // The flash table's rows as the program gives them, a unit added.
    await session.page.click("#parts button[data-part=flash]");
    await session.page.$$eval(".kit-form[data-form=flash] button",
                              (buttons) => buttons.find((b) => b.textContent === "Add a unit").click());
    shown = await Settled(session, "flash");
    assert.equal(shown.command,
                 "lumivant flash --film-speed 400 main:56:100 fill:40:25 'unit 3:40:100'");
  });
});

test("a frame of its own size: its sides shown only when chosen, the words --sensor WxH", async () => {
  await WithPage("index.html", async (session) => {
    const sides = () => session.page.$$eval(".kit-form[data-form=dof] label", (labels) =>
        labels.filter((label) => label.textContent.startsWith("Frame ") &&
                                 label.offsetParent !== null).map((label) => label.textContent));
    await session.page.click("#parts button[data-part=dof]");
    await Settled(session, "dof");
    assert.deepEqual(await sides(), []);
    await Choose(session, "Sensor", "frame");
    let shown = await Settled(session, "dof");
    assert.deepEqual(await sides(), ["Frame width (mm)", "Frame height (mm)"]);
    assert.equal(shown.command, "lumivant dof 50 1.8 22 3 --unit m --sensor 36x24 --stops 3 --marked");
    await Enter(session, "Frame width (mm)", "23.5");
    await Enter(session, "Frame height (mm)", "15.6");
    shown = await Settled(session, "dof");
    assert.equal(shown.command,
                 "lumivant dof 50 1.8 22 3 --unit m --sensor 23.5x15.6 --stops 3 --marked");
    assert.deepEqual(shown.cells, NativeCells(WordsOf(shown.command)));
    // The address holds the frame, and a copied link opens it again.
    const hash = await session.page.evaluate(() => location.hash);
    assert.match(hash, /sensor=frame&frameWidth=23\.5&frameHeight=15\.6/);
    // A side the program refuses: its message beside the sensor.
    await Enter(session, "Frame height (mm)", "0");
    shown = await Settled(session, "dof");
    assert.equal(shown.state, "refused");
    assert.deepEqual(shown.messages, [{ field: "Sensor", text: Native([...WordsOf(shown.command)])
                                            .stderr.split("\nusage:")[0] }]);
    // A named sensor again: no sides, and none in the address.
    await Choose(session, "Sensor", "aps-c");
    shown = await Settled(session, "dof");
    assert.deepEqual(await sides(), []);
    assert.equal(shown.command, "lumivant dof 50 1.8 22 3 --unit m --sensor aps-c --stops 3 --marked");
    assert.doesNotMatch(await session.page.evaluate(() => location.hash), /frame/);
  });
  await WithPage("index.html#dof?focal=50&widest=1.8&smallest=22&distance=3&unit=m&sensor=frame" +
                 "&frameWidth=23.5&frameHeight=15.6&coc=&stops=3&marked=1&thin=0", async (session) => {
    const shown = await Settled(session, "dof");
    assert.equal(shown.command,
                 "lumivant dof 50 1.8 22 3 --unit m --sensor 23.5x15.6 --stops 3 --marked");
  });
});

test("a changed field's table comes first, its picture after the next frame, marked as coming", async () => {
  await WithPage("index.html", async (session) => {
    await session.page.click("#parts button[data-part=dof]");
    await Settled(session, "dof");
    // What the form's section and picture are at each change of either, and the frames drawn
    // since the new table was shown.
    await session.page.evaluate(() => {
      const section = document.querySelector(".kit-form[data-form=dof]");
      const picture = section.querySelector(".kit-picture");
      window.changes = [];
      let frames = 0;
      const counting = () => {
        ++frames;
        requestAnimationFrame(counting);
      };
      new MutationObserver(() => {
        const state = section.dataset.state;
        if (state === "table" && window.changes.at(-1)?.state !== "table") {
          frames = 0;
          requestAnimationFrame(counting);
        }
        window.changes.push({ state, frames, busy: picture.getAttribute("aria-busy"),
                              picture: picture.querySelector("code")?.textContent ?? null });
      }).observe(section, { attributes: true, attributeFilter: ["data-state"], subtree: true,
                            childList: true });
    });
    // A digit after the distance's 3.
    const id = await session.page.$$eval(".kit-form[data-form=dof] label", (labels) =>
        labels.find((label) => label.textContent === "Distance").htmlFor);
    await session.page.focus("#" + id);
    await session.page.keyboard.press("End");
    await session.page.keyboard.press("5");
    const shown = await Settled(session, "dof");
    const before = "lumivant dof 50 1.8 22 3 --unit m --sensor full-frame --stops 3 --marked";
    assert.equal(shown.command, "lumivant dof 50 1.8 22 35 --unit m --sensor full-frame --stops 3 --marked");
    const changes = await session.page.evaluate(() => window.changes);
    const table = changes.findIndex((change) => change.state === "table");
    assert.ok(table >= 0, JSON.stringify(changes));
    const atTable = changes[table];
    const last = changes.at(-1);
    // At the new table, the picture is the last one's and says a new one is coming.
    assert.equal(atTable.busy, "true", JSON.stringify(changes));
    assert.equal(atTable.picture, before + " --format svg");
    // The new picture comes after a frame has been drawn, and is no longer said to be coming.
    const drawn = changes.slice(table).find((change) => change.picture === shown.command + " --format svg");
    assert.ok(drawn && drawn.frames >= 1, JSON.stringify(changes.slice(table)));
    assert.equal(last.state, "shown");
    assert.equal(last.busy, null);
    assert.equal(shown.pictures, 1);
  });
});

test("a copied link opens the same form, command line and numbers; the values are kept", async () => {
  let link;
  let shown;
  await WithPage("index.html", async (session) => {
    await session.page.click("#parts button[data-part=stack]");
    await Settled(session, "stack");
    await Enter(session, "F-number", "11");
    await Choose(session, "Sensor", "aps-c");
    shown = await Settled(session, "stack");
    link = await session.page.evaluate(() => location.href);
    // Kept in the browser's storage: a visit without the link finds the last values.
    await session.page.goto(server.url + "index.html");
    await session.page.click("#parts button[data-part=stack]");
    assert.equal((await Settled(session, "stack")).command, shown.command);
    const kept = await session.page.$eval(".kit-form[data-form=stack] .kit-kept",
                                          (note) => note.textContent);
    assert.match(kept, /kept in this browser's storage/);
    // And beside what it says of the printouts.
    assert.match(await session.page.$eval("#keeping", (note) => note.textContent),
                 /printouts .* and the last values of the kit's forms; the page keeps nothing else/);
  });
  assert.equal(shown.command, "lumivant stack 100 11 0.5 1 --unit m --sensor aps-c");
  // Another browser context: nothing stored, the link alone.
  await WithPage(link.slice(server.url.length), async (session) => {
    const opened = await Settled(session, "stack");
    assert.equal(opened.command, shown.command);
    assert.deepEqual(opened.cells, shown.cells);
    assert.deepEqual(opened.cells, NativeCells(WordsOf(shown.command)));
  });
});

test("a refused value shows the program's message beside its field, and no result", async () => {
  // clang-format off
  const cases = [
    { form: "dof",   label: "Focal length (mm)",        value: "x",     field: "Focal length (mm)" },
    { form: "dof",   label: "Circle of confusion (mm)", value: "0.03",  field: "Sensor" },
    { form: "dof",   label: "Widest f-number",          value: "30",    field: "Widest f-number" },
    { form: "stack", label: "Near limit",               value: "0.001", field: "Near limit" },
    { form: "chart", label: "Film speed (ASA) of the guide number", value: "-1", field: "Film speed (ASA) of the guide number" },
    { form: "card",  label: "Distances",                value: "",      field: "Distances" },
  ];
  // clang-format on
  for (const c of cases) {
    await WithPage("index.html#" + c.form, async (session) => {
      const before = await Settled(session, c.form);
      assert.equal(before.state, "shown", c.form);
      const original = await session.page.evaluate((wanted) => {
        const shown = [...document.querySelectorAll(".kit-form")].find((form) => !form.hidden);
        return document.getElementById([...shown.querySelectorAll("label")]
            .find((l) => l.textContent === wanted).htmlFor).value;
      }, c.label);
      await Enter(session, c.label, c.value);
      const shown = await Settled(session, c.form);
      assert.equal(shown.state, "refused", JSON.stringify(c));
      const native = Native(WordsOf(shown.command));
      assert.notEqual(native.status, 0);
      assert.deepEqual(shown.messages,
                       [{ field: c.field, text: native.stderr.split("\nusage:")[0].trimEnd() }]);
      assert.deepEqual([shown.cells, shown.summary, shown.pictures], [[], [], 0], c.form);
      // Put right, the result is back and the message gone.
      await Enter(session, c.label, original);
      const again = await Settled(session, c.form);
      assert.deepEqual([again.state, again.messages, again.command], ["shown", [], before.command]);
      assert.deepEqual(again.cells, before.cells);
    });
  }
});

test("downloads hold what run() gives for the words, in each format", async () => {
  await WithPage("index.html#card", async (session) => {
    const shown = await Settled(session, "card");
    await session.page.evaluate(() => {
      window.downloaded = [];
      const original = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        window.downloaded.push(blob.text());
        return original(blob);
      };
      HTMLAnchorElement.prototype.click = function () {
        window.downloaded.push(this.download);
      };
    });
    const labels = await session.page.$$eval(".kit-form[data-form=card] .kit-actions button",
                                             (buttons) => buttons.map((b) => b.textContent));
    assert.deepEqual(labels, ["Download Text", "Download CSV", "Download JSON", "Download SVG",
                              "Print the card"]);
    const words = WordsOf(shown.command);
    const formats = [[], ["--format", "csv"], ["--format", "json"],
                     ["--paper", "a4", "--format", "svg"]];
    for (let i = 0; i < formats.length; ++i) {
      await session.page.evaluate((n) => {
        window.downloaded = [];
        document.querySelectorAll(".kit-form[data-form=card] .kit-actions button")[n].click();
      }, i);
      await session.page.waitForFunction(() => window.downloaded.length === 2);
      const [text, name] = await session.page.evaluate(
          () => Promise.all(window.downloaded));
      assert.equal(text, Native([...words, ...formats[i]]).stdout, formats[i].join(" "));
      assert.equal(name, "lumivant-card." + ["txt", "csv", "json", "svg"][i]);
    }
  });
});

// Counts the pages of a PDF and reads the first one's size, in points.
function PdfPages(pdf) {
  const text = pdf.toString("latin1");
  const pages = text.match(/\/Type\s*\/Page(?!s)/g) || [];
  const box = /\/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]/.exec(text);
  return { pages: pages.length, width: Math.round(Number(box[3]) - Number(box[1])),
           height: Math.round(Number(box[4]) - Number(box[2])) };
}

test("the lens card prints alone on one page of its paper, landscape", async () => {
  // clang-format off
  const papers = [
    { paper: "a4",     size: { width: 842, height: 595 } },  // 297 x 210 mm
    { paper: "letter", size: { width: 792, height: 612 } },  // 11 x 8.5 in
  ];
  // clang-format on
  await WithPage("index.html#card", async (session) => {
    await Settled(session, "card");
    await session.page.evaluate(() => {
      window.printed = 0;
      window.print = () => ++window.printed;
    });
    for (const { paper, size } of papers) {
      await Choose(session, "Paper", paper);
      await Settled(session, "card");
      await session.page.$$eval(".kit-form[data-form=card] .kit-actions button",
                                (buttons) => buttons.find((b) => b.textContent === "Print the card").click());
      await session.page.waitForFunction(() => window.printed > 0 &&
                                         document.querySelector(".kit-print-sheet svg"));
      await session.page.emulateMediaType("print");
      const alone = await session.page.evaluate(() => [...document.body.children]
          .filter((child) => getComputedStyle(child).display !== "none")
          .map((child) => child.tagName + "." + child.className));
      await session.page.emulateMediaType(null);
      assert.deepEqual(alone, ["DIV.kit-print-sheet kit-paper-" + paper]);
      const pdf = PdfPages(Buffer.from(await session.page.pdf({ preferCSSPageSize: true })));
      assert.deepEqual(pdf, { pages: 1, ...size }, paper);
      // After the print, the page as it was.
      await session.page.evaluate(() => {
        window.printed = 0;
        window.dispatchEvent(new Event("afterprint"));
      });
      assert.equal(await session.page.$$eval(".kit-print-sheet", (found) => found.length), 0);
    }
  });
});

test("on a phone 390 px wide every form fits without sideways scrolling", async () => {
  await WithPage("index.html", async (session) => {
    await session.page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    for (const name of await session.page.$$eval("#parts button", (buttons) =>
        buttons.map((button) => button.dataset.part).filter((part) => part !== "console"))) {
      await session.page.click(`#parts button[data-part=${name}]`);
      await Settled(session, name);
      const layout = await session.page.evaluate((form) => {
        const section = document.querySelector(`.kit-form[data-form="${form}"]`);
        // Every field of numbers; texts and the card's list of distances (apart by blanks)
        // take the whole keyboard.
        const numbers = [...section.querySelectorAll("input[type=text]")].filter((input) =>
            !/description|Distances/i.test(input.labels[0].textContent));
        return { width: document.documentElement.scrollWidth,
                 keyboards: [...new Set(numbers.map((input) => input.inputMode))] };
      }, name);
      assert.deepEqual(layout, { width: 390, keyboards: ["decimal"] }, name);
    }
  });
});

// --- The console beside the kit ----------------------------------------------------------

// The parts' buttons, by their names, and the address of the part shown.
async function PartsShown(session) {
  return session.page.evaluate(() => ({
    buttons: [...document.querySelectorAll("#parts button")].map((button) => button.textContent),
    current: document.querySelector("#parts button[aria-current=page]")?.textContent ?? null,
    consoleShown: !document.getElementById("console-part").hidden,
    kitShown: !document.getElementById("kit-part").hidden,
    hash: location.hash,
  }));
}

const kPartNames = ["Console", "Depth of field", "Required aperture", "Focus stack", "Lens card",
                    "Background blur", "Flash", "Guide-number chart"];

test("the console is the first part; the kit's files come when a form is first shown", async () => {
  await WithPage("index.html", async (session) => {
    await session.toMainMenu();
    assert.deepEqual(await PartsShown(session), {
      buttons: kPartNames, current: "Console", consoleShown: true, kitShown: false, hash: "" });
    const kitRequests = () => session.requests.filter((url) => url.includes("/kit/"));
    assert.deepEqual(kitRequests(), []);
    // The forms' titles are the buttons' names.
    await session.page.click("#parts button[data-part=card]");
    await Settled(session, "card");
    assert.deepEqual(
        await session.page.$$eval(".kit-form h2", (headings) => headings.map((h) => h.textContent)),
        kPartNames.slice(1));
    assert.deepEqual(kitRequests().map((url) => url.slice(server.url.length)).sort(),
                     ["kit/kit.css", "kit/kit_forms.js", "kit/kit_run.js", "kit/lumivant_kit.js"]);
    const shown = await PartsShown(session);
    assert.deepEqual([shown.current, shown.consoleShown, shown.kitShown],
                     ["Lens card", false, true]);
    assert.match(shown.hash, /^#card\?focal=50&/);
    // Back at the console: its address is the page's own, and a link to #console is it too.
    await session.page.click("#parts button[data-part=console]");
    assert.deepEqual(await PartsShown(session), {
      buttons: kPartNames, current: "Console", consoleShown: true, kitShown: false, hash: "" });
    await session.page.evaluate(() => {
      location.hash = "#flash";
    });
    await Settled(session, "flash");
    await session.page.evaluate(() => {
      location.hash = "#console";
    });
    await session.page.waitForFunction(() => !document.getElementById("console-part").hidden);
    assert.equal((await PartsShown(session)).current, "Console");
    assert.equal(await session.page.evaluate(() => document.activeElement.id), "keys");
  });
});

test("a console first hidden behind a linked form shows its title picture at its full size", async () => {
  const pictureSize = (session) => session.page.$eval("#picture", (canvas) =>
      [canvas.style.width, canvas.style.height]);
  let full;
  await WithPage("index.html", async (session) => {
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    full = await pictureSize(session);
  });
  await WithPage("index.html#dof", async (session) => {
    await Settled(session, "dof");
    await session.until(() => window.lumivant && window.lumivant.mode() === "graphics");
    await session.page.click("#parts button[data-part=console]");
    await session.page.waitForFunction((width) =>
        document.getElementById("picture").style.width === width, { timeout: kWait }, full[0]);
    assert.deepEqual(await pictureSize(session), full);
  });
  assert.notEqual(full[0], "320px");
});

test("a console waiting at a prompt is the same after 20 kit runs, and goes on to its chart", async () => {
  const expected = ExpectedScreens();
  await WithPage("index.html", async (session) => {
    await session.toMainMenu();
    await session.type("d5");
    await session.untilText("Enter Focal Length");
    const rows = await session.rows();
    const cursor = await session.cursor();
    // Every run the kit makes, counted from the first, which loads its entry.
    assert.deepEqual(await Run(session, ["help"]), Native(["help"]));
    await session.page.evaluate(() => {
      window.kitRuns = 1;
      const run = window.lumivantKit.run;
      window.lumivantKit.run = (argv) => {
        ++window.kitRuns;
        return run(argv);
      };
    });
    // Through the forms, and keys typed on no control of a form, which are not the console's.
    for (const [form, label, value] of [["dof", "Distance", "4"], ["stack", "Near limit", "0.4"],
                                        ["card", "Distances", "1 2"], ["dof", "Distance", "5"],
                                        ["flash", "Guide number", "56"]]) {
      await session.page.click(`#parts button[data-part=${form}]`);
      await Settled(session, form);
      await Enter(session, label, value);
      await Settled(session, form);
    }
    await session.page.click(".kit-form:not([hidden]) h2");
    await session.type("9\r");
    // Through the page's hook.
    const runs = () => session.page.evaluate(() => window.kitRuns);
    assert.ok(await runs() > 10);
    for (let i = 0; (await runs()) < 20; ++i) {
      const argv = kLines[i % kLines.length];
      assert.deepEqual(await Run(session, argv), Native(argv));
    }
    assert.deepEqual(await session.rows(), rows);
    await session.page.click("#parts button[data-part=console]");
    assert.deepEqual(await session.rows(), rows);
    assert.deepEqual(await session.cursor(), cursor);
    await session.type("0\r1.8\r22\r120\r");
    await session.untilText(expected.workedHeading[0].trim());
    const shown = Trimmed(await session.rows());
    const heading = shown.indexOf(expected.workedHeading[0]);
    assert.deepEqual(shown.slice(heading, heading + expected.workedHeading.length +
                                          expected.workedRowsInches.length),
                     [...expected.workedHeading, ...expected.workedRowsInches]);
    assert.deepEqual(await session.printouts(), []);
  });
});
