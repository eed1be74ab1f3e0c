// What the page keeps in the browser: the printouts, each as the printer's bytes with its
// title, in the order they were printed, and nothing else. Where the browser keeps nothing
// (storage turned off), the printouts live as long as the page.

const kDatabase = "lumivant";
const kPrintouts = "printouts";

function Done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

export class PrintoutStore {
  static async Open() {
    try {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(kPrintouts);
      };
      return new PrintoutStore(await Done(request));
    } catch (error) {
      return new PrintoutStore(null);
    }
  }

  constructor(database) {
    this.database = database;
  }

  get keeps() {
    return this.database !== null;
  }

  store(mode) {
    return this.database.transaction(kPrintouts, mode).objectStore(kPrintouts);
  }

  // The kept printouts in the order they were printed: { key, title, bytes }.
  async all() {
    if (!this.database) return [];
    const store = this.store("readonly");
    const [keys, values] = await Promise.all([Done(store.getAllKeys()), Done(store.getAll())]);
    return values.map((value, index) => ({ key: keys[index], ...value }));
  }

  // A key for a new printout: the time it began, so that the keys keep the printouts' order
  // across visits too.
  static NewKey() {
    return performance.timeOrigin + performance.now();
  }

  // Keeps a printout as it stands, at once: a page closed right after still has it written,
  // and the writes of one printout are done in the order they were asked for.
  keep(key, title, bytes) {
    if (!this.database) return Promise.resolve();
    return Done(this.store("readwrite").put({ title, bytes: Uint8Array.from(bytes) }, key));
  }

  async clear() {
    if (this.database) await Done(this.store("readwrite").clear());
  }
}
