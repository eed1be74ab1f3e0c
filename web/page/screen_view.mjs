// The screen view: the 25 rows, the cursor and the title picture as the program hands them over,
// the beep's sign, and the view of a console wider than the window (a phone held upright),
// which follows the cursor. Nothing here runs between the program's calls.

export const kRows = 25;
export const kColumns = 80;
const kPictureWidth = 320;
const kPictureHeight = 200;
const kCursorShapes = ["hidden", "underline", "block"];
// The beep flashes at most 3 times in any second: a flash starts a third of a second after the
// last at the earliest, and a beep in between is shown by one flash at that time.
const kFlashInterval = 340;
// Columns kept in view on either side of the cursor when the view pans to it.
const kPanMargin = 4;

export class ScreenView {
  constructor(elements) {
    this.elements = elements;
    this.rowElements = [];
    for (let row = 0; row < kRows; ++row) {
      const element = document.createElement("div");
      element.textContent = " ".repeat(kColumns);
      this.rowElements.push(element);
      elements.screen.append(element);
    }
    this.glyphs = null;
    this.colours = null;
    this.cursor = { row: 1, column: 1, visible: false, shape: "underline" };
    this.picture = null;
    this.changedRows = new Set();
    this.lastFlash = -Infinity;
    this.pendingFlash = null;
    this.beeped = false;
    this.reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
    this.pannable = false;
    this.cellWidth = 0;

    const context = elements.picture.getContext("2d");
    this.pictureContext = context;
    this.pictureImage = context.createImageData(kPictureWidth, kPictureHeight);
    window.addEventListener("resize", () => {
      if (this.picture !== null) this.scalePicture();
    });
    elements.console.addEventListener("animationend", () => {
      elements.console.classList.remove("flash");
    });
    // Whether the console is wider than its view, learnt when the sizes change rather than at
    // each key, which then costs no layout.
    // The title picture drawn while another part was shown is scaled once the console is.
    new ResizeObserver(() => {
      this.measure();
      if (this.picture !== null) this.scalePicture();
    }).observe(elements.view);
  }

  // What the program tells at its start: each cell code's character, the picture's colours and
  // the picture's texts, which are its text alternative.
  start(glyphCodes, colours, titleTexts) {
    this.glyphs = Array.from(glyphCodes, (code) => (code === 0 ? " " : String.fromCodePoint(code)));
    this.colours = colours;
    this.elements.picture.setAttribute("aria-label", titleTexts.join(", "));
  }

  clear() {
    for (const element of this.rowElements) element.textContent = " ".repeat(kColumns);
    this.showText();
  }

  showRow(row, codes) {
    let text = "";
    for (const code of codes) text += this.glyphs[code];
    this.rowElements[row - 1].textContent = text;
    this.changedRows.add(row);
  }

  showCursor(row, column, shape) {
    const visible = shape !== 0;
    const before = this.cursor;
    const cursor = { row, column, visible, shape: visible ? kCursorShapes[shape] : before.shape };
    this.cursor = cursor;
    const element = this.elements.cursor;
    // Only what changed is touched, so that a key that leaves the cursor costs the page no new
    // layout.
    if (before.visible !== visible) element.hidden = !visible;
    if (before.shape !== cursor.shape) element.className = "cursor " + cursor.shape;
    // The text area goes with it, so that an input method shows its words at the cursor.
    const keys = this.elements.keys;
    if (before.column !== column) {
      element.style.left = column - 1 + "ch";
      keys.style.left = column - 1 + "ch";
    }
    if (before.row !== row) {
      element.style.top = (row - 1) * 1.2 + "em";
      keys.style.top = (row - 1) * 1.2 + "em";
    }
  }

  showPicture(pixels) {
    this.picture = Uint8Array.from(pixels);
    const data = this.pictureImage.data;
    const colours = this.colours;
    for (let i = 0; i < this.picture.length; ++i) {
      const colour = 3 * this.picture[i];
      data[4 * i] = colours[colour];
      data[4 * i + 1] = colours[colour + 1];
      data[4 * i + 2] = colours[colour + 2];
      data[4 * i + 3] = 255;
    }
    this.pictureContext.putImageData(this.pictureImage, 0, 0);
    this.scalePicture();
    this.elements.picture.hidden = false;
    this.elements.screen.hidden = true;
    this.hideCursor();
  }

  showText() {
    this.picture = null;
    this.elements.picture.hidden = true;
    this.elements.screen.hidden = false;
  }

  hideCursor() {
    this.cursor = { ...this.cursor, visible: false };
    this.elements.cursor.hidden = true;
  }

  // Whole pixels only: the largest whole scale that fits the console.
  scalePicture() {
    const console = this.elements.console;
    const scale = Math.max(1, Math.floor(Math.min(console.clientWidth / kPictureWidth,
                                                  console.clientHeight / kPictureHeight)));
    this.elements.picture.style.width = kPictureWidth * scale + "px";
    this.elements.picture.style.height = kPictureHeight * scale + "px";
  }

  rows() {
    return this.rowElements.map((element) => element.textContent);
  }

  // The rows changed since the last call, from 1.
  takeChangedRows() {
    if (this.changedRows.size === 0) return [];
    const rows = [...this.changedRows].sort((a, b) => a - b);
    this.changedRows.clear();
    return rows;
  }

  // --- The beep ---------------------------------------------------------------------------------

  beep() {
    this.beeped = true;
    const console = this.elements.console;
    // A steady sign, that stays while keys are refused, for those who ask for less motion.
    if (this.reducedMotion.matches) {
      console.classList.add("refused");
      return;
    }
    const wait = this.lastFlash + kFlashInterval - performance.now();
    if (wait <= 0) {
      this.flash();
    } else if (this.pendingFlash === null) {
      this.pendingFlash = setTimeout(() => {
        this.pendingFlash = null;
        this.flash();
      }, wait);
    }
  }

  flash() {
    const console = this.elements.console;
    // A flash due from an earlier beep whose timer is late is this one: it must not follow it.
    if (this.pendingFlash !== null) {
      clearTimeout(this.pendingFlash);
      this.pendingFlash = null;
    }
    this.lastFlash = performance.now();
    console.classList.remove("flash");
    void console.offsetWidth;  // starts the flash again when it is still on
    console.classList.add("flash");
  }

  // The program waits for a key: a key it took without a beep ends the steady sign.
  waiting() {
    if (!this.beeped && this.elements.console.classList.contains("refused")) {
      this.elements.console.classList.remove("refused");
    }
    this.beeped = false;
    if (this.pannable) this.pan();
  }

  // --- A console wider than its view --------------------------------------------------------

  measure() {
    const view = this.elements.view;
    this.pannable = view.scrollWidth > view.clientWidth + 1;
    this.cellWidth = this.elements.console.getBoundingClientRect().width / kColumns;
    if (this.pannable) this.pan();
  }

  // The cursor in view while an entry is typed; otherwise the screen's text in the middle of
  // the view when it fits, else its left edge. A swipe pans as the user likes in between.
  pan() {
    const view = this.elements.view;
    const columns = Math.floor(view.clientWidth / this.cellWidth);
    let first = view.scrollLeft / this.cellWidth;
    if (this.cursor.visible) {
      const column = this.cursor.column - 1;
      if (column < first + kPanMargin) first = column - kPanMargin;
      else if (column >= first + columns - kPanMargin) first = column - columns + kPanMargin + 1;
    } else {
      let start = kColumns;
      let end = 0;
      for (const text of this.rows()) {
        const trimmed = text.trimEnd();
        if (trimmed.trim() === "") continue;
        start = Math.min(start, trimmed.length - trimmed.trimStart().length);
        end = Math.max(end, trimmed.length);
      }
      first = end - start <= columns ? (start + end - columns) / 2 : 0;
    }
    view.scrollLeft = Math.max(0, first) * this.cellWidth;
  }
}
