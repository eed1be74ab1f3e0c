// The page's side of LUMIVANT's console: it shows the rows, the cursor and the picture the
// program hands over, keeps the keys typed until the program takes them, and shows each
// printout beside the console. It does nothing between keys: no timer, no polling.
"use strict";

(() => {
  const screenElement = document.getElementById("screen");
  const consoleElement = document.getElementById("console");
  const cursorElement = document.getElementById("cursor");
  const pictureElement = document.getElementById("picture");
  const keysElement = document.getElementById("keys");
  const endedElement = document.getElementById("ended");
  const printoutsElement = document.getElementById("printouts");

  const kRows = 25;
  const kColumns = 80;
  const kPictureWidth = 320;
  const kPictureHeight = 200;
  const kCursorShapes = ["hidden", "underline", "block"];

  const rowElements = [];
  for (let row = 0; row < kRows; ++row) {
    const element = document.createElement("div");
    element.textContent = " ".repeat(kColumns);
    rowElements.push(element);
    screenElement.append(element);
  }

  // What the program told the page at its start: each cell code's character, the picture's
  // colours and the names of its keys.
  let glyphs = null;
  let colours = null;
  let keyIndex = null;

  let cursor = { row: 1, column: 1, visible: false, shape: "underline" };
  let picture = null;  // the frame's colour numbers while the title picture is shown
  let endStatus = null;

  // --- Keys -----------------------------------------------------------------------------------

  // Keys typed and not yet taken, as typed: a key's name, or a character. They are read as the
  // program's keys when it takes them, since it names its keys when it starts.
  let typed = [];
  let takeWaiting = null;

  const kModifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                              "ScrollLock", "OS", "Fn", "Hyper", "Super"]);

  function isOneCharacter(text) {
    return [...text].length === 1;
  }

  // "Control+ArrowLeft", "Alt+x", "Shift+Tab", "Enter". With Ctrl or Alt a letter is named by
  // its key, whatever the keyboard layout makes of it.
  function keyName(event) {
    let key = event.key;
    const letter = /^Key([A-Z])$/.exec(event.code);
    if ((event.ctrlKey || event.altKey) && letter) key = letter[1].toLowerCase();
    if (event.ctrlKey && !event.altKey) return "Control+" + key;
    if (event.altKey && !event.ctrlKey) return "Alt+" + key;
    if (event.shiftKey && key === "Tab") return "Shift+Tab";
    return key;
  }

  // A key the program takes: -(its index + 1) for a named key, the character's code point for
  // a character, or null for a key that is not the program's.
  function programKey(entry) {
    if (entry.name !== undefined) {
      const index = keyIndex.get(entry.name);
      if (index !== undefined) return -(index + 1);
      return entry.character !== undefined ? entry.character : null;
    }
    return entry.character;
  }

  function takeKey() {
    while (typed.length > 0) {
      const key = programKey(typed.shift());
      if (key !== null) return key;
    }
    return null;
  }

  function keep(entry) {
    typed.push(entry);
    if (takeWaiting !== null && keyIndex !== null) {
      const key = takeKey();
      if (key !== null) {
        const resolve = takeWaiting;
        takeWaiting = null;
        resolve(key);
      }
    }
  }

  function onKeyDown(event) {
    if (endStatus !== null || event.metaKey) return;
    // A dead key, an input method at work, a phone's keyboard: the character comes as text.
    if (event.isComposing || event.keyCode === 229 || kModifiers.has(event.key) ||
        ["Dead", "Process", "Unidentified"].includes(event.key)) {
      return;
    }
    const name = keyName(event);
    // AltGr gives characters as Ctrl and Alt together.
    const plain = event.ctrlKey === event.altKey;
    const character = plain && isOneCharacter(event.key) ? event.key.codePointAt(0) : undefined;
    if (keyIndex !== null && !keyIndex.has(name) && character === undefined) return;
    event.preventDefault();
    keep({ name, character });
  }

  // The text area holds one selected character that no one types: a selection that is a range
  // shows no caret, so the browser has no caret to blink while the page waits, and whatever is
  // typed replaces it.
  const kPlaceholder = "\u200B";

  function emptyKeys() {
    keysElement.value = kPlaceholder;
    keysElement.setSelectionRange(0, kPlaceholder.length);
  }

  // What arrived as text (a dead key's accented letter, an input method's, a phone keyboard's):
  // each character a key, the text area emptied again.
  function takeText() {
    const text = keysElement.value.replaceAll(kPlaceholder, "");
    emptyKeys();
    if (endStatus !== null) return;
    for (const character of text) {
      if (character === "\n") keep({ name: "Enter" });
      else keep({ character: character.codePointAt(0) });
    }
  }

  keysElement.addEventListener("keydown", onKeyDown);
  keysElement.addEventListener("input", (event) => {
    if (!event.isComposing) takeText();
  });
  keysElement.addEventListener("compositionend", takeText);
  // A phone keyboard's Backspace and Delete often come only as the wish to delete.
  const kDeletions = { deleteContentBackward: "Backspace", deleteContentForward: "Delete" };
  keysElement.addEventListener("beforeinput", (event) => {
    const name = kDeletions[event.inputType];
    if (name === undefined) return;
    event.preventDefault();
    if (endStatus === null) keep({ name });
  });
  // A tap or a click puts a caret where it lands: the placeholder is selected again.
  for (const type of ["focus", "pointerup", "click"]) keysElement.addEventListener(type, emptyKeys);
  consoleElement.addEventListener("pointerdown", () => keysElement.focus());
  window.addEventListener("focus", () => keysElement.focus());
  emptyKeys();
  keysElement.focus();

  // --- The picture ------------------------------------------------------------------------------

  const pictureContext = pictureElement.getContext("2d");
  const pictureImage = pictureContext.createImageData(kPictureWidth, kPictureHeight);

  // Whole pixels only: the largest whole scale that fits the console.
  function scalePicture() {
    const scale = Math.max(1, Math.floor(Math.min(consoleElement.clientWidth / kPictureWidth,
                                                  consoleElement.clientHeight / kPictureHeight)));
    pictureElement.style.width = kPictureWidth * scale + "px";
    pictureElement.style.height = kPictureHeight * scale + "px";
  }
  window.addEventListener("resize", () => {
    if (picture !== null) scalePicture();
  });

  // --- Printouts --------------------------------------------------------------------------------

  const printouts = [];
  let printing = null;

  function printoutText(bytes) {
    let text = "";
    for (const byte of bytes) {
      if (byte === 13) continue;
      text += byte === 10 ? "\n" : glyphs[byte];
    }
    return text;
  }

  function fileName(title, number) {
    const words = (title || "LUMIVANT printout").toLowerCase().replace(/[^a-z0-9]+/g, "-");
    return words.replace(/^-|-$/g, "") + "-" + number + ".txt";
  }

  function download(printout) {
    const url = URL.createObjectURL(new Blob([new Uint8Array(printout.bytes)],
                                             { type: "text/plain" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName(printout.title, printout.number);
    link.click();
    // Once the download has taken the bytes.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  function printAlone(printout) {
    printoutsElement.classList.add("one");
    printout.element.classList.add("to-print");
    window.print();
  }
  window.addEventListener("afterprint", () => {
    printoutsElement.classList.remove("one");
    for (const printout of printouts) printout.element.classList.remove("to-print");
  });

  function newPrintout(title) {
    const printout = { title, number: printouts.length + 1, bytes: [] };
    const element = document.createElement("article");
    element.className = "printout";
    const header = document.createElement("header");
    const heading = document.createElement("h2");
    heading.textContent = (title || "Printout") + " (" + printout.number + ")";
    const downloadButton = document.createElement("button");
    downloadButton.type = "button";
    downloadButton.textContent = "Download";
    // The keys go back to the console after a button.
    downloadButton.addEventListener("click", () => {
      download(printout);
      keysElement.focus();
    });
    const printButton = document.createElement("button");
    printButton.type = "button";
    printButton.textContent = "Print";
    printButton.addEventListener("click", () => {
      printAlone(printout);
      keysElement.focus();
    });
    header.append(heading, downloadButton, printButton);
    const text = document.createElement("pre");
    element.append(header, text);
    printoutsElement.append(element);
    printout.element = element;
    printout.text = text;
    printouts.push(printout);
    return printout;
  }

  function hideCursor() {
    cursor = { ...cursor, visible: false };
    cursorElement.hidden = true;
  }

  // --- What the program calls (Module.page) -------------------------------------------------

  const page = {
    start(glyphCodes, pictureColours, keyNames) {
      glyphs = Array.from(glyphCodes, (code) => (code === 0 ? " " : String.fromCodePoint(code)));
      colours = pictureColours;
      keyIndex = new Map(keyNames.map((name, index) => [name, index]));
    },
    showRow(row, codes) {
      let text = "";
      for (const code of codes) text += glyphs[code];
      rowElements[row - 1].textContent = text;
    },
    showCursor(row, column, shape) {
      const visible = shape !== 0;
      const before = cursor;
      cursor = { row, column, visible, shape: visible ? kCursorShapes[shape] : cursor.shape };
      // Only what changed is touched, so that a key that leaves the cursor costs the page no
      // new layout.
      if (before.visible !== visible) cursorElement.hidden = !visible;
      if (before.shape !== cursor.shape) cursorElement.className = "cursor " + cursor.shape;
      if (before.column !== column) cursorElement.style.left = column - 1 + "ch";
      if (before.row !== row) cursorElement.style.top = (row - 1) * 1.2 + "em";
    },
    showPicture(pixels) {
      picture = Uint8Array.from(pixels);
      const data = pictureImage.data;
      for (let i = 0; i < picture.length; ++i) {
        const colour = 3 * picture[i];
        data[4 * i] = colours[colour];
        data[4 * i + 1] = colours[colour + 1];
        data[4 * i + 2] = colours[colour + 2];
        data[4 * i + 3] = 255;
      }
      pictureContext.putImageData(pictureImage, 0, 0);
      scalePicture();
      pictureElement.hidden = false;
      screenElement.hidden = true;
      hideCursor();
    },
    showText() {
      picture = null;
      pictureElement.hidden = true;
      screenElement.hidden = false;
    },
    beep() {
      consoleElement.classList.remove("flash");
      void consoleElement.offsetWidth;  // starts the flash again when it is already on
      consoleElement.classList.add("flash");
    },
    discardKeys() {
      typed = [];
    },
    keyWaiting() {
      while (typed.length > 0 && programKey(typed[0]) === null) typed.shift();
      return typed.length > 0;
    },
    nextKey() {
      const key = takeKey();
      if (key !== null) return Promise.resolve(key);
      return new Promise((resolve) => {
        takeWaiting = resolve;
      });
    },
    print(title, bytes) {
      if (printing === null) printing = newPrintout(title);
      for (const byte of bytes) printing.bytes.push(byte);
      printing.text.append(printoutText(bytes));
    },
    endPrintout() {
      printing = null;
    },
    ended(status, reasons) {
      endStatus = status;
      printing = null;
      typed = [];
      hideCursor();
      document.getElementById("ended-text").textContent =
        "LUMIVANT has ended" + (status === 0 ? "." : " (exit status " + status + ").");
      document.getElementById("ended-reasons").textContent = reasons;
      endedElement.hidden = false;
      document.getElementById("again").focus();
    },
  };
  consoleElement.addEventListener("animationend", () => consoleElement.classList.remove("flash"));

  // Keys typed before the program has loaded are kept for it, as a terminal keeps type-ahead.
  function startProgram() {
    endStatus = null;
    takeWaiting = null;
    picture = null;
    endedElement.hidden = true;
    for (const element of rowElements) element.textContent = " ".repeat(kColumns);
    page.showText();
    keysElement.focus();
    // The program and its WebAssembly are one script (lumivant.js) of the page's own folder.
    window.createLumivant({ page });
  }
  document.getElementById("again").addEventListener("click", startProgram);

  // For tests and the curious: the console as shown.
  window.lumivant = {
    rows: () => rowElements.map((element) => element.textContent),
    cursor: () => ({ ...cursor }),
    mode: () => (picture !== null ? "graphics" : "text"),
    pixels: () => (picture !== null ? Array.from(picture) : null),
    printouts: () => printouts.map((printout) => String.fromCharCode(...printout.bytes)),
    ended: () => endStatus,
  };

  // The program is loaded once the keys are already being kept.
  const script = document.createElement("script");
  script.src = "lumivant.js";
  script.addEventListener("load", startProgram);
  document.body.append(script);
})();
