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
        request.result.createObjectStore(kPrintouts, { autoIncrement: true });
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

  // Keeps a printout as it stands; gives its key, for the next time it grows.
  async keep(key, title, bytes) {
    if (!this.database) return null;
    const record = { title, bytes: Uint8Array.from(bytes) };
    const store = this.store("readwrite");
    return Done(key === null ? store.add(record) : store.put(record, key));
  }

  async clear() {
    if (this.database) await Done(this.store("readwrite").clear());
  }
}
