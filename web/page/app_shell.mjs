// The app around the console: the parts of the page and the switch between them, and the
// service worker that keeps the site for use offline (only where the page is served: a page
// opened from disk has none).

// The page's parts: the console and whatever stands beside it, each a section of the main area
// with a button of its own in the header's navigation, shown once there is more than one.
// Parts may share a section (the kit's forms stand in one), which is shown for any of them.
export class Parts {
  constructor(nav, area) {
    this.nav = nav;
    this.area = area;
    this.parts = new Map();
  }

  // `element` is the part's section, in the main area already or not; `label` its button's text.
  add(id, label, element) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.dataset.part = id;
    button.addEventListener("click", () => this.show(id));
    this.nav.append(button);
    if (!this.area.contains(element)) this.area.append(element);
    this.parts.set(id, { button, element });
    this.nav.hidden = this.parts.size < 2;
    if (this.parts.size === 1) this.show(id);
    else element.hidden = this.parts.get(this.current).element !== element;
  }

  show(id) {
    const section = this.parts.get(id).element;
    for (const [name, part] of this.parts) {
      part.element.hidden = part.element !== section;
      if (name === id) part.button.setAttribute("aria-current", "page");
      else part.button.removeAttribute("aria-current");
    }
    this.current = id;
    this.area.dispatchEvent(new CustomEvent("part-shown", { detail: id }));
  }
}

// Asked for once the console is drawn, so that the program's start does not wait for it.
export function KeepSiteOffline() {
  if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register("service-worker.js").catch(() => {
    // The page runs as it is; only the offline copy is missing.
  });
}
