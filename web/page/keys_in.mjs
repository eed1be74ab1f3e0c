// Keys in: the keyboard, the text area a phone's keyboard and an input method type into, taps
// on the console, the key bar of a touch screen, and paste and copy as in a desktop terminal
// emulator. A key the program has no use for is left to the browser.

import { WithoutTrailingBlanks } from "./clipboard.mjs";

const kModifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                            "ScrollLock", "OS", "Fn", "Hyper", "Super"]);

// The text area holds the entry as typed, selected whole, or one selected character that no one
// types: a selection that is a range shows no caret, so the browser has no caret to blink while
// the page waits, and whatever is typed replaces it.
const kPlaceholder = "\u200B";
const kUnnamed = "Keys for LUMIVANT";

// A phone keyboard's Backspace and Delete often come only as the wish to delete.
const kDeletions = { deleteContentBackward: "Backspace", deleteContentForward: "Delete" };

function IsOneCharacter(text) {
  return [...text].length === 1;
}

// "Control+ArrowLeft", "Alt+x", "Control+Shift+x", "Shift+Tab", "Enter". With Ctrl or Alt a
// letter is named by its key, whatever the keyboard layout makes of it.
function KeyName(event) {
  let key = event.key;
  const letter = /^Key([A-Z])$/.exec(event.code);
  if ((event.ctrlKey || event.altKey) && letter) key = letter[1].toLowerCase();
  if (event.ctrlKey && !event.altKey) return (event.shiftKey && letter ? "Control+Shift+" : "Control+") + key;
  if (event.altKey && !event.ctrlKey) return "Alt+" + key;
  if (event.shiftKey && key === "Tab") return "Shift+Tab";
  return key;
}

// AltGr gives characters: as Ctrl and Alt together on some systems, as its own modifier on
// others. Either way the character is typed, not the letter's control code.
function IsAltGraph(event) {
  return event.getModifierState("AltGraph") || (event.ctrlKey && event.altKey);
}

// The choices of a menu line: each "(X)word" from its key letter in parentheses to the next.
function Choices(text) {
  const choices = [];
  const pattern = /\(([A-Za-z])\)/g;
  for (let match; (match = pattern.exec(text)) !== null;) {
    if (choices.length > 0) choices[choices.length - 1].end = match.index;
    choices.push({ key: match[1].toLowerCase(), start: match.index, end: text.length });
  }
  for (const choice of choices) {
    choice.end = choice.start + text.slice(choice.start, choice.end).trimEnd().length;
  }
  return choices;
}

function Focusable(element) {
  if (element.disabled || element.tabIndex < 0) return false;
  return element.getClientRects().length > 0;
}

export class KeysIn {
  constructor(elements, queue, view) {
    this.elements = elements;
    this.queue = queue;
    this.view = view;
    this.entry = null;  // the entry of the prompt the program waits at: its kind and where it starts
    this.mirroring = false;  // the entry's text is to be put in the text area
    const keys = elements.keys;

    document.addEventListener("keydown", (event) => this.onKeyDown(event));
    keys.addEventListener("input", (event) => {
      if (!event.isComposing) this.takeText();
    });
    keys.addEventListener("compositionend", () => this.takeText());
    keys.addEventListener("beforeinput", (event) => {
      const name = kDeletions[event.inputType];
      if (name === undefined) return;
      event.preventDefault();
      this.keep({ name });
    });
    // A tap or a click puts a caret where it lands: the entry is selected again.
    for (const type of ["focus", "pointerup", "click"]) keys.addEventListener(type, () => this.fillKeys());
    elements.console.addEventListener("click", (event) => this.onTap(event));
    document.addEventListener("paste", (event) => this.onPaste(event));
    document.addEventListener("copy", (event) => this.onCopy(event));
    // Back to the page from elsewhere: the keys go to the console unless a control has them.
    window.addEventListener("focus", () => {
      if (document.activeElement === document.body) this.focus();
    });
    for (const button of elements.keyBar.querySelectorAll("button[data-key], button[data-text]")) {
      // The keys stay in the text area, and a phone's keyboard stays open.
      button.addEventListener("pointerdown", (event) => event.preventDefault());
      button.addEventListener("click", () => {
        if (button.dataset.key) this.keep({ name: button.dataset.key });
        for (const character of button.dataset.text || "") this.keep({ character: character.codePointAt(0) });
        if (document.activeElement !== keys) this.focus();
      });
    }
    this.fillKeys();
    this.focus();
  }

  focus() {
    this.elements.keys.focus({ preventScroll: true });
  }

  keep(entry) {
    this.queue.keep(entry);
  }

  // Whether a key press on `target` is the console's: in the console, or on no control at all
  // (after a click on the page's margin) while the console is the part shown.
  isConsoleTarget(target) {
    if (this.elements.console.closest("[hidden]") !== null) return false;
    return target === this.elements.keys || target === document.body ||
           target === document.documentElement || this.elements.console.contains(target);
  }

  onKeyDown(event) {
    if (this.queue.closed || event.metaKey || !this.isConsoleTarget(event.target)) return;
    // A dead key, an input method at work, a phone's keyboard: the character comes as text.
    if (event.isComposing || event.keyCode === 229 || kModifiers.has(event.key) ||
        ["Dead", "Process", "Unidentified"].includes(event.key)) {
      return;
    }
    const name = KeyName(event);
    // The platform's paste and copy, as in a terminal emulator: Ctrl+V and Ctrl+Shift+V paste
    // (the paste event types the text); Ctrl+Shift+C copies, and Ctrl+C does when text is
    // selected.
    if (name === "Control+v" || name === "Control+Shift+v") return;
    if (name === "Control+Shift+c" || (name === "Control+c" && this.consoleSelection() !== "")) {
      if (name === "Control+Shift+c") {
        event.preventDefault();
        document.execCommand("copy");
      }
      return;
    }
    // Refused everywhere by the program: the way out of the console to the page's controls.
    if (name === "Shift+Tab") {
      event.preventDefault();
      this.focusAfterConsole();
      return;
    }
    const character = (event.ctrlKey === event.altKey || IsAltGraph(event)) && IsOneCharacter(event.key)
                          ? event.key.codePointAt(0) : undefined;
    if (IsAltGraph(event) && character !== undefined) {
      event.preventDefault();
      this.keep({ character });
    } else if (this.queue.has(name) || character !== undefined) {
      event.preventDefault();
      this.keep({ name, character });
    } else {
      return;  // the browser's
    }
    if (event.target !== this.elements.keys) this.focus();
  }

  // The first of the page's controls after the console, in the order Tab takes them.
  focusAfterConsole() {
    const keys = this.elements.keys;
    const controls = [...document.querySelectorAll("button, a[href], input, select, textarea, [tabindex]")]
                         .filter((element) => element !== keys && Focusable(element));
    const after = controls.find((element) =>
        keys.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING);
    const target = after || controls[0];
    if (target) target.focus();
  }

  // The text of a selection on the console, or "".
  consoleSelection() {
    const selection = window.getSelection();
    if (!selection || selection.isCollapsed || selection.rangeCount === 0) return "";
    const range = selection.getRangeAt(0);
    if (!this.elements.screen.contains(range.commonAncestorContainer) &&
        range.commonAncestorContainer !== this.elements.screen) {
      return "";
    }
    return selection.toString();
  }

  onCopy(event) {
    const text = this.consoleSelection();
    if (text === "") return;
    event.clipboardData.setData("text/plain", WithoutTrailingBlanks(text));
    event.preventDefault();
  }

  // Pasted text is typed: each character a key, each line end Enter, a tab Tab.
  onPaste(event) {
    if (this.queue.closed || !this.isConsoleTarget(event.target)) return;
    event.preventDefault();
    const text = event.clipboardData.getData("text/plain").replace(/\r\n?/g, "\n");
    this.typeText(text);
    this.focus();
  }

  typeText(text) {
    for (const character of text) {
      if (character === "\n") this.keep({ name: "Enter" });
      else if (character === "\t") this.keep({ name: "Tab" });
      else if (character >= " " && character !== "\x7F") this.keep({ character: character.codePointAt(0) });
    }
  }

  // What arrived as text (a dead key's accented letter, an input method's, a phone keyboard's,
  // whose Enter is a line end): each character a key, the text area filled again.
  takeText() {
    const keys = this.elements.keys;
    const text = keys.value.replaceAll(kPlaceholder, "");
    this.fillKeys();
    if (!this.queue.closed) this.typeText(text);
  }

  // --- The entry, as a screen reader and a phone's keyboard see it --------------------------

  // A prompt's entry begins: the text area is named by the prompt and asks for the keyboard
  // the entry needs; Enter ends the entry.
  beginEntry(number, prompt, row, column) {
    const keys = this.elements.keys;
    this.entry = { number, start: { row, column } };
    keys.setAttribute("aria-label", prompt.trim());
    keys.inputMode = number ? "decimal" : "text";
    keys.enterKeyHint = "done";
    this.elements.console.classList.toggle("number-entry", number);
  }

  // The entry as it stands on the screen: from where it began to the cursor's row.
  entryText() {
    if (this.entry === null) return "";
    const rows = this.view.rows();
    const { row, column } = this.entry.start;
    let text = rows[row - 1].slice(column - 1);
    for (let next = row + 1; next <= this.view.cursor.row; ++next) text += rows[next - 1];
    return text.trimEnd();
  }

  heldText() {
    return this.entry === null ? "" : this.elements.keys.dataset.entry || "";
  }

  fillKeys() {
    const keys = this.elements.keys;
    const text = this.heldText();
    keys.value = text === "" ? kPlaceholder : text;
    keys.setSelectionRange(0, keys.value.length);
  }

  // The program waits for a key: the entry, or the menu or pause that follows it.
  waiting() {
    const cursor = this.view.cursor;
    const keys = this.elements.keys;
    if (this.entry !== null && !cursor.visible) {
      this.entry = null;
      keys.setAttribute("aria-label", kUnnamed);
      keys.inputMode = "text";
      keys.enterKeyHint = "enter";
      keys.dataset.entry = "";
      this.elements.console.classList.remove("number-entry");
      this.fillKeys();
      return;
    }
    if (this.entry === null || this.mirroring) return;
    // After the key's own task, so that the row is shown first: filling a focused text area
    // costs a layout of its own. One task for however many keys came in between.
    this.mirroring = true;
    setTimeout(() => {
      this.mirroring = false;
      if (this.entry === null) return;
      const text = this.entryText();
      if (keys.dataset.entry === text) return;
      keys.dataset.entry = text;
      if (document.activeElement === keys) this.fillKeys();
    }, 0);
  }

  // --- Taps ---------------------------------------------------------------------------------

  // A tap (or click) that selects nothing: on a menu line its key, on a "press any key" screen
  // a key; in any case the keys go to the console.
  onTap(event) {
    if (this.consoleSelection() !== "" || this.queue.closed) return;
    const key = this.tappedKey(event);
    if (key !== null) this.keep({ character: key.codePointAt(0) });
    this.focus();
  }

  tappedKey(event) {
    if (this.view.picture !== null) return " ";
    if (this.view.cursor.visible) return null;
    const rows = this.view.rows();
    const row = this.view.rowElements.findIndex((element) => element.contains(event.target));
    if (row >= 0) {
      const place = document.caretRangeFromPoint(event.clientX, event.clientY);
      const column = place && this.view.rowElements[row].contains(place.startContainer) ? place.startOffset : -1;
      for (const choice of Choices(rows[row])) {
        if (column >= choice.start && column < choice.end) return choice.key;
      }
    }
    if (rows.some((text) => /any key/i.test(text))) return " ";
    return null;
  }
}
