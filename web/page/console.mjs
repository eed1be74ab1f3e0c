// The page's side of LUMIVANT's console: it shows the rows, the cursor and the picture the
// program hands over, keeps the keys typed until the program takes them, and shows and keeps
// each printout. It does nothing between keys: no timer, no polling.

import { KeepSiteOffline, Parts } from "./app_shell.mjs";
import { KeyQueue } from "./key_queue.mjs";
import { KitParts } from "./kit_parts.mjs";
import { KeysIn } from "./keys_in.mjs";
import { Printouts } from "./printouts.mjs";
import { ScreenView } from "./screen_view.mjs";
import { PrintoutStore } from "./storage.mjs";
import { CopyText, WithoutTrailingBlanks } from "./clipboard.mjs";

const byId = (id) => document.getElementById(id);

const parts = new Parts(byId("parts"), byId("parts-area"));
parts.add("console", "Console", byId("console-part"));
// The kit's forms beside it, loaded when first shown.
const kit = new KitParts(parts, byId("kit-part"));

const view = new ScreenView({
  view: byId("console-view"), console: byId("console"), screen: byId("screen"),
  cursor: byId("cursor"), picture: byId("picture"), keys: byId("keys"),
});
const queue = new KeyQueue();
const keysIn = new KeysIn({
  keys: byId("keys"), console: byId("console"), screen: byId("screen"), keyBar: byId("key-bar"),
}, queue, view);

// What changed on the screen, for a screen reader: said when the program waits, without the
// rows of an entry being typed, which the text area itself holds.
const live = byId("live");
function Announce(text) {
  live.textContent = text;
}
function AnnounceChanges() {
  const entry = keysIn.entry;
  const typing = entry !== null && entry.announced ? { first: entry.start.row, last: view.cursor.row } : null;
  if (entry !== null) entry.announced = true;
  const changed = view.takeChangedRows().filter((row) => !typing || row < typing.first || row > typing.last);
  if (changed.length === 0) return;
  const rows = view.rowElements;
  const text = changed.map((row) => rows[row - 1].textContent.trim()).filter((line) => line !== "").join("\n");
  if (text !== "") Announce(text);
}

let glyphCodes = null;
let endStatus = null;
let drawn = false;

let printouts = null;
const printoutElements = {
  panel: byId("printouts"), list: byId("printout-list"), count: byId("printout-count"),
  clear: byId("clear-printouts"), keeping: byId("keeping"),
};
const storeReady = PrintoutStore.Open().then((store) => {
  printouts = new Printouts(printoutElements, store, {
    glyphs: () => glyphCodes, announce: Announce, backToConsole: () => keysIn.focus(),
  });
  return store.all().then((records) => printouts.restore(records), () => printouts.restore([]));
});
// Printing before the store has answered (keys typed ahead): the printer's calls wait for it
// in order.
let printing = Promise.resolve();
function WithPrintouts(action) {
  printing = printing.then(() => storeReady).then(action);
}

// --- What the program calls (Module.page) ---------------------------------------------------

const page = {
  start(glyphs, colours, keyNames, titleTexts) {
    glyphCodes = glyphs;
    view.start(glyphs, colours, titleTexts);
    queue.start(keyNames);
    WithPrintouts(() => printouts.started());
  },
  showRow: (row, codes) => view.showRow(row, codes),
  showCursor: (row, column, shape) => view.showCursor(row, column, shape),
  showPicture: (pixels) => view.showPicture(pixels),
  showText: () => view.showText(),
  beep: () => view.beep(),
  beginEntry: (number, prompt, row, column) => keysIn.beginEntry(number, prompt, row, column),
  discardKeys: () => queue.discard(),
  keyWaiting: () => queue.keyWaiting(),
  nextKey() {
    return queue.nextKey(() => {
      view.waiting();
      keysIn.waiting();
      AnnounceChanges();
      if (!drawn) {
        drawn = true;
        KeepSiteOffline();
      }
    });
  },
  print(title, bytes) {
    const copy = Uint8Array.from(bytes);
    WithPrintouts(() => printouts.print(title, copy));
  },
  endPrintout() {
    WithPrintouts(() => printouts.end());
  },
  ended(status, reasons) {
    endStatus = status;
    WithPrintouts(() => printouts.end());
    queue.close();
    view.hideCursor();
    byId("ended-text").textContent =
        "LUMIVANT has ended" + (status === 0 ? "." : " (exit status " + status + ").");
    byId("ended-reasons").textContent = reasons;
    byId("ended").hidden = false;
    byId("again").focus();
  },
};

function StartProgram() {
  endStatus = null;
  queue.open();
  byId("ended").hidden = true;
  view.clear();
  keysIn.focus();
  // The program and its WebAssembly are one script (lumivant.js) of the page's own folder, the
  // WebAssembly's bytes kept in it as a string.
  const create = window.createLumivant;
  create({ page, wasmBinary: create.wasmBinary() });
}
byId("again").addEventListener("click", StartProgram);

// Back at the console, the keys are its own again.
parts.area.addEventListener("part-shown", (event) => {
  if (event.detail === "console") keysIn.focus();
});
// A copied link opens the part it names.
kit.follow(location.hash);

byId("copy-screen").addEventListener("click", () => {
  CopyText(WithoutTrailingBlanks(view.rows().join("\n")));
});

// For tests and the curious: the console as shown, the parts of the page, and the kit's
// command lines.
window.lumivant = {
  rows: () => view.rows(),
  cursor: () => ({ ...view.cursor }),
  mode: () => (view.picture !== null ? "graphics" : "text"),
  pixels: () => (view.picture !== null ? Array.from(view.picture) : null),
  printouts: () => (printouts === null ? [] : printouts.all()),
  ended: () => endStatus,
  parts,
  run: (argv) => kit.run(argv),
};

// The program is loaded once the keys are already being kept.
const script = document.createElement("script");
script.src = "lumivant.js";
script.addEventListener("load", StartProgram);
document.body.append(script);
