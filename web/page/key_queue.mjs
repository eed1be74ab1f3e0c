// The keys typed and not yet taken, as typed: a key's name, or a character. They are read as
// the program's keys when it takes them, since it names its keys when it starts; keys typed
// before it has loaded are kept for it, as a terminal keeps type-ahead.

export class KeyQueue {
  constructor() {
    this.typed = [];
    this.takeWaiting = null;
    this.keyIndex = null;
    this.closed = false;
  }

  // The program's keys, by the names the page gives a key press.
  start(keyNames) {
    this.keyIndex = new Map(keyNames.map((name, index) => [name, index]));
  }

  // Whether a key of this name is the program's; before it has said, every key may be.
  has(name) {
    return this.keyIndex === null || this.keyIndex.has(name);
  }

  // A key the program takes: -(its index + 1) for a named key, the character's code point for
  // a character, or null for a key that is not the program's.
  programKey(entry) {
    if (entry.name !== undefined) {
      const index = this.keyIndex.get(entry.name);
      if (index !== undefined) return -(index + 1);
      return entry.character !== undefined ? entry.character : null;
    }
    return entry.character;
  }

  takeKey() {
    while (this.typed.length > 0) {
      const key = this.programKey(this.typed.shift());
      if (key !== null) return key;
    }
    return null;
  }

  keep(entry) {
    if (this.closed) return;
    this.typed.push(entry);
    if (this.takeWaiting !== null && this.keyIndex !== null) {
      const key = this.takeKey();
      if (key !== null) {
        const resolve = this.takeWaiting;
        this.takeWaiting = null;
        resolve(key);
      }
    }
  }

  discard() {
    this.typed = [];
  }

  keyWaiting() {
    while (this.typed.length > 0 && this.programKey(this.typed[0]) === null) this.typed.shift();
    return this.typed.length > 0;
  }

  // The next key, at once when one is waiting; `onWait` runs when the program must wait.
  nextKey(onWait) {
    const key = this.takeKey();
    if (key !== null) return Promise.resolve(key);
    onWait();
    return new Promise((resolve) => {
      this.takeWaiting = resolve;
    });
  }

  // The program has ended: keys typed from now on are not kept.
  close() {
    this.typed = [];
    this.takeWaiting = null;
    this.closed = true;
  }

  // The program starts (again), with what was typed while it loaded.
  open() {
    this.takeWaiting = null;
    this.closed = false;
  }
}
