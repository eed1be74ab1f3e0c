// The printouts: each shown beside (or below) the console as it is printed, with the printer's
// bytes kept in the browser, copied as text, downloaded in UTF-8 and printed alone.

import { CopyText } from "./clipboard.mjs";
import { PrintoutStore } from "./storage.mjs";

const kCarriageReturn = 13;
const kLineFeed = 10;

function FileName(title, number) {
  const words = (title || "LUMIVANT printout").toLowerCase().replace(/[^a-z0-9]+/g, "-");
  return words.replace(/^-|-$/g, "") + "-" + number + ".txt";
}

function Button(text, action) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = text;
  button.addEventListener("click", action);
  return button;
}

export class Printouts {
  // `glyphs()` gives the program's table of the code page's characters (null until it has
  // started), `announce` tells a screen reader, `backToConsole` gives the keys back.
  constructor(elements, store, { glyphs, announce, backToConsole }) {
    this.elements = elements;
    this.store = store;
    this.glyphs = glyphs;
    this.announce = announce;
    this.backToConsole = backToConsole;
    this.printouts = [];
    this.printing = null;
    this.restored = null;
    elements.clear.addEventListener("click", () => this.clear());
    elements.count.addEventListener("click", () => {
      const last = this.printouts[this.printouts.length - 1];
      if (!last) return;
      last.element.scrollIntoView({ block: "start" });
      last.element.querySelector("button").focus({ preventScroll: true });
    });
    window.addEventListener("afterprint", () => {
      elements.list.classList.remove("one");
      for (const printout of this.printouts) printout.element.classList.remove("to-print");
    });
    this.elements.keeping.textContent = store.keeps
        ? "This browser keeps your printouts until you clear them, and the last values of the " +
          "kit's forms; the page keeps nothing else."
        : "This browser keeps nothing for the page: the printouts go when it closes.";
    this.update();
  }

  // The text of printer bytes: the program's characters, each line end one line end.
  text(bytes, lineEnd) {
    const glyphs = this.glyphs();
    let text = "";
    for (const byte of bytes) {
      if (byte === kCarriageReturn) text += lineEnd === "\r\n" ? "\r" : "";
      else if (byte === kLineFeed) text += "\n";
      else text += String.fromCodePoint(glyphs[byte]);
    }
    return text;
  }

  // The kept printouts, shown before any printed since the page opened, once the program has
  // said what its characters are.
  restore(records) {
    this.restored = records;
    this.showRestored();
  }

  showRestored() {
    if (this.restored === null || this.glyphs() === null) return;
    const records = this.restored;
    this.restored = null;
    const shown = this.printouts;
    this.printouts = [];
    for (const record of records) {
      const printout = this.add(record.title, record.key);
      printout.bytes = Array.from(record.bytes);
      printout.text.textContent = this.text(printout.bytes, "\n");
    }
    for (const printout of shown) {
      this.elements.list.append(printout.element);
      this.printouts.push(printout);
    }
    this.renumber();
  }

  started() {
    this.showRestored();
  }

  add(title, key = PrintoutStore.NewKey()) {
    const printout = { title, key, bytes: [], saving: Promise.resolve() };
    const element = document.createElement("article");
    element.className = "printout";
    const header = document.createElement("header");
    const heading = document.createElement("h3");
    header.append(heading,
                  Button("Download", () => this.download(printout)),
                  Button("Print", () => this.printAlone(printout)),
                  Button("Copy", () => CopyText(this.text(printout.bytes, "\n"))));
    const text = document.createElement("pre");
    text.tabIndex = 0;  // a printout wider than its box scrolls by keyboard too
    element.append(header, text);
    this.elements.list.append(element);
    Object.assign(printout, { element, heading, text });
    this.printouts.push(printout);
    this.renumber();
    return printout;
  }

  renumber() {
    this.printouts.forEach((printout, index) => {
      printout.number = index + 1;
      printout.heading.textContent = (printout.title || "Printout") + " (" + printout.number + ")";
      printout.element.setAttribute("aria-label", printout.heading.textContent);
    });
    this.update();
  }

  update() {
    const count = this.printouts.length;
    this.elements.count.textContent = count === 0 ? "No printouts" : count === 1 ? "1 printout" : count + " printouts";
    this.elements.count.disabled = count === 0;
    this.elements.panel.classList.toggle("empty", count === 0);
    this.elements.clear.disabled = count === 0;
  }

  print(title, bytes) {
    if (this.printing === null) {
      this.printing = this.add(title);
      this.announce("Printout " + this.printing.number + ": " + (title || "Printout"));
    }
    const printout = this.printing;
    for (const byte of bytes) printout.bytes.push(byte);
    printout.text.append(this.text(bytes, "\n"));
    this.keep(printout);
  }

  // Each statement kept as soon as it is printed: a tab the browser discards loses none.
  keep(printout) {
    printout.saving = this.store.keep(printout.key, printout.title, printout.bytes).catch(() => {});
  }

  end() {
    this.printing = null;
  }

  // Asked of the store at once, after the writes already asked for.
  async clear() {
    this.printing = null;
    for (const printout of this.printouts) printout.element.remove();
    this.printouts = [];
    this.restored = null;
    this.update();
    const cleared = this.store.clear();
    this.announce("Printouts cleared");
    this.backToConsole();
    await cleared;
  }

  // The printer's bytes, one character each.
  all() {
    return this.printouts.map((printout) => String.fromCharCode(...printout.bytes));
  }

  // In UTF-8, with the printer's CR LF line ends.
  download(printout) {
    const text = this.text(printout.bytes, "\r\n");
    const url = URL.createObjectURL(new Blob([new TextEncoder().encode(text)],
                                             { type: "text/plain;charset=utf-8" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = FileName(printout.title, printout.number);
    link.click();
    // Once the download has taken the bytes.
    setTimeout(() => URL.revokeObjectURL(url), 0);
    this.backToConsole();
  }

  printAlone(printout) {
    this.elements.list.classList.add("one");
    printout.element.classList.add("to-print");
    window.print();
    this.backToConsole();
  }
}
